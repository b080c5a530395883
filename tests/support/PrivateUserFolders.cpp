#include "support/PrivateUserFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>
#include <cstdlib>

namespace verko::test {

PrivateUserFolders::PrivateUserFolders() : FRoot(QDir::tempPath() + QStringLiteral("/verko-test-home-XXXXXX")) {
    if (!FRoot.isValid()) {
        // Running on with the user's own folders is exactly what must not happen.
        std::fprintf(stderr, "no private home folder for the test program: %s\n", qPrintable(FRoot.errorString()));
        std::exit(2);
    }
    const QString root = FRoot.path();
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_STATE_HOME", "/.local/state"},
    };
    qputenv("HOME", QFile::encodeName(root));
    for (const auto& f : folders) {
        QDir().mkpath(root + QLatin1String(f.folder));
        qputenv(f.variable, QFile::encodeName(root + QLatin1String(f.folder)));
    }
    // The school-wide folder does not exist here, so the global file is the one below XDG_DATA_HOME.
    qputenv("VERKO_MACHINE_CONFIG_DIR", QFile::encodeName(root + QStringLiteral("/machine/Verko")));
}

} // namespace verko::test
