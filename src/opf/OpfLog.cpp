#include "opf/OpfLog.h"

#include "base/Log.h"

namespace {

TtiLogRoute& Route() {
    static TtiLogRoute route = DefaultLogRoute();
    return route;
}

} // namespace

TtiLogRoute DefaultLogRoute() {
    TtiLogRoute route;
    // Warnings and errors are cheap to build and filtered by the logger itself.
    // The logger looked up once: the framework asks before every statement, and the lookup by name takes the
    // logging library's lock; a configuration read later changes the same logger's level.
    route.Enabled = [](TtiLogSeverity severity) {
        // Never freed: the logging library's own objects may be gone when statics are destroyed.
        static const TLogger* const opf = new TLogger(TLogger::Get(QStringLiteral("OPF")));
        return severity == lsError || severity == lsWarning || opf->IsDebugEnabled();
    };
    route.Write = [](TtiLogSeverity severity, const QString& message) {
        const TLogger logger = TLogger::Get(QStringLiteral("OPF"));
        switch (severity) {
        case lsError:
            logger.Error(message);
            break;
        case lsWarning:
            logger.Warn(message);
            break;
        default:
            logger.Debug(message);
            break;
        }
    };
    return route;
}

void SetLogRoute(TtiLogRoute route) {
    TtiLogRoute defaults = DefaultLogRoute();
    if (!route.Enabled)
        route.Enabled = defaults.Enabled;
    if (!route.Write)
        route.Write = defaults.Write;
    Route() = std::move(route);
}

bool tiLogEnabled(TtiLogSeverity severity) {
    return Route().Enabled(severity);
}

void tiLog(TtiLogSeverity severity, const QString& message) {
    if (Route().Enabled(severity))
        Route().Write(severity, message);
}
