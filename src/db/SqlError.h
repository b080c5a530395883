#pragma once
#include "base/Exception.h"

// A failed connect or statement; ErrorNumber is the server's (or client library's) error number, 0 when unknown.
class ESqlError : public Exception {
public:
    ESqlError(const QString& message, int errorNumber = 0) : Exception(message), FErrorNumber(errorNumber) {}
    int ErrorNumber() const { return FErrorNumber; }

private:
    int FErrorNumber;
};
