/*
 * Keeps one program-wide pointer to the provider and applies the gating rule to whichever provider
 * the caller passes in.
 */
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

// Tag 0 passes before the provider is touched; tag 7 needs right 1 or right 7.
bool RechtErlaubt(const IRechteProvider* provider, int tag) {
    return tag == 0 || (provider && (provider->HatRecht(1) || provider->HatRecht(tag)));
}
