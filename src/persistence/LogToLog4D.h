#pragma once
// TtiLogToLog4D: routes the framework's log to the logger "OPF". The main window creates one at start-up and
// keeps it until the framework shuts down; while it lives, the framework writes the severities it was given
// (SetSeverities; the main window gives every severity but lsSQL) at these levels: normal and user information
// "info", warnings "warn", errors "error", every other severity "debug". Destroying it puts the framework's
// default route back.
#include "opf/OpfLog.h"

#include <QtCore/QSet>

class QObject;

enum TLog4DLevel {
    llDebug,
    llInfo,
    llWarn,
    llError,
};

class TtiLogToLog4D {
public:
    TtiLogToLog4D();
    ~TtiLogToLog4D();
    TtiLogToLog4D(const TtiLogToLog4D&) = delete;
    TtiLogToLog4D& operator=(const TtiLogToLog4D&) = delete;

    // At first every severity.
    void SetSeverities(const QSet<TtiLogSeverity>& severities) { FSeverities = severities; }
    const QSet<TtiLogSeverity>& Severities() const { return FSeverities; }
    static QSet<TtiLogSeverity> AllSeverities();
    static QSet<TtiLogSeverity> AllSeveritiesExceptSQL();

    static TLog4DLevel LevelOf(TtiLogSeverity severity);

private:
    bool Enabled(TtiLogSeverity severity) const;
    void Write(TtiLogSeverity severity, const QString& message) const;

    QSet<TtiLogSeverity> FSeverities;
};

// The text of an object in a log message: a framework object's debug text (class, state, identifier), for any
// other object its class name.
class TtiObjectRenderer {
public:
    static QString Render(const QObject* object);
};
