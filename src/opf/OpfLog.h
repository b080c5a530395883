#pragma once
// The framework's log. Every framework message carries a severity and goes to the logger "OPF". Which severities
// are written and at which logging level is the persistence layer's choice: it replaces the route below once at
// start-up. Texts that cost something to build are built only when tiLogEnabled says they will be written.
#include <QtCore/QString>
#include <functional>

enum TtiLogSeverity {
    lsNormal,
    lsUserInfo,
    lsObjCreation,
    lsVisitor,
    lsConnectionPool,
    lsAcceptVisitor,
    lsQueryTiming,
    lsDebug,
    lsWarning,
    lsError,
    lsSQL,
};

struct TtiLogRoute {
    std::function<bool(TtiLogSeverity)> Enabled;
    std::function<void(TtiLogSeverity, const QString&)> Write;
};

// The default route writes every severity at debug level on "OPF", warnings and errors at their own levels.
TtiLogRoute DefaultLogRoute();
// Replaces the route; an empty function in the new route falls back to the default's.
void SetLogRoute(TtiLogRoute route);

bool tiLogEnabled(TtiLogSeverity severity);
void tiLog(TtiLogSeverity severity, const QString& message);
