#include "model/RechteProvider.h"

namespace {
const IRechteProvider* gRechteProvider = nullptr;
}

void SetRechteProvider(const IRechteProvider* provider) {
    gRechteProvider = provider;
}

const IRechteProvider* RechteProvider() {
    return gRechteProvider;
}
