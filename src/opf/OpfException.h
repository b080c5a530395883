#pragma once
// Exceptions of the persistence framework. Their texts are the framework's own (English), as callers and logs
// expect them; the user-facing German texts belong to the model and the persistence layer.
#include "base/Exception.h"

// Base of every exception the framework raises itself.
class EtiOPFException : public Exception {
public:
    using Exception::Exception;
};

// The framework was used against its rules (transaction misuse, an unknown visitor group, a visitor that lacks
// an operation it must override, an incompatible Assign).
class EtiOPFProgrammerException : public EtiOPFException {
public:
    using EtiOPFException::EtiOPFException;
};

// The framework found its own state broken (a transaction started twice, a commit without a transaction).
class EtiOPFInternalException : public EtiOPFException {
public:
    using EtiOPFException::EtiOPFException;
};
