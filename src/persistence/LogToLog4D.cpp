/*
 * Connects the framework's log to a logger through two callbacks, one that says whether a severity
 * is wanted and one that writes the text. Both turn the severity into a level with LevelOf, so the
 * question and the write agree. The route is shared by the whole framework and holds the address
 * of this object, which is why the destructor has to replace it before the object is gone.
 */
#include "persistence/LogToLog4D.h"

#include "base/Log.h"
#include "opf/Object.h"

namespace {

const QString cLoggerName = QStringLiteral("OPF");

} // namespace

TtiLogToLog4D::TtiLogToLog4D() : FSeverities(AllSeverities()) {
    TtiLogRoute route;
    // Capturing this is sound because the class can be neither copied nor moved, so the address
    // stays the same while the route is set.
    route.Enabled = [this](TtiLogSeverity severity) { return Enabled(severity); };
    route.Write = [this](TtiLogSeverity severity, const QString& message) { Write(severity, message); };
    SetLogRoute(std::move(route));
}

TtiLogToLog4D::~TtiLogToLog4D() {
    SetLogRoute(DefaultLogRoute());
}

QSet<TtiLogSeverity> TtiLogToLog4D::AllSeverities() {
    QSet<TtiLogSeverity> all;
    // Needs the severities to be consecutive values from lsNormal to lsSQL; one declared outside
    // that range would be missing from the default set.
    for (int s = lsNormal; s <= lsSQL; ++s)
        all.insert(TtiLogSeverity(s));
    return all;
}

QSet<TtiLogSeverity> TtiLogToLog4D::AllSeveritiesExceptSQL() {
    QSet<TtiLogSeverity> all = AllSeverities();
    all.remove(lsSQL);
    return all;
}

TLog4DLevel TtiLogToLog4D::LevelOf(TtiLogSeverity severity) {
    switch (severity) {
    case lsNormal:
    case lsUserInfo:
        return llInfo;
    case lsWarning:
        return llWarn;
    case lsError:
        return llError;
    default:
        return llDebug;
    }
}

// Texts that cost something to build (statements, debug texts of objects) are built only when they will be written.
bool TtiLogToLog4D::Enabled(TtiLogSeverity severity) const {
    if (!FSeverities.contains(severity))
        return false;
    const TLogger logger = TLogger::Get(cLoggerName);
    switch (LevelOf(severity)) {
    case llDebug:
        return logger.IsDebugEnabled();
    case llInfo:
        return logger.IsInfoEnabled();
    // Warnings and errors depend on FSeverities alone; the logger's own level is asked only for
    // debug and info.
    default:
        return true;
    }
}

// Does not look at FSeverities itself, so a severity is filtered only when Enabled is asked first.
void TtiLogToLog4D::Write(TtiLogSeverity severity, const QString& message) const {
    const TLogger logger = TLogger::Get(cLoggerName);
    switch (LevelOf(severity)) {
    case llDebug:
        logger.Debug(message);
        break;
    case llInfo:
        logger.Info(message);
        break;
    case llWarn:
        logger.Warn(message);
        break;
    case llError:
        logger.Error(message);
        break;
    }
}

QString TtiObjectRenderer::Render(const QObject* object) {
    if (const auto* tiObject = qobject_cast<const TtiObject*>(object))
        return tiObject->AsDebugString();
    // A null object also arrives here, since qobject_cast of null gives null, and yields an empty
    // string.
    return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}
