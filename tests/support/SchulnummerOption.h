#pragma once
// The program's options with a school number of the test's choosing: while it lives, HOME and the XDG folders point
// into a temporary folder whose global options file holds only that number, and Options() has read it. Afterwards
// the folders are restored and Options() reads them again.
#include "model/Options.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <vector>

namespace verko::test {

class SchulnummerOption {
public:
    explicit SchulnummerOption(const QString& schulnummer) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            FSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", FHome.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (FHome.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (FHome.path() + QStringLiteral("/data")).toLocal8Bit());
        QDir().mkpath(FHome.path() + QStringLiteral("/data/Verko"));
        QFile global(FHome.path() + QStringLiteral("/data/Verko/Verko.ini"));
        if (global.open(QIODevice::WriteOnly))
            global.write("[Schule]\r\nSchulnummer=" + schulnummer.toLatin1() + "\r\n");
        global.close();
        Options().Read();
    }
    ~SchulnummerOption() {
        for (const Saved& s : FSaved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        Options().Read();
    }
    SchulnummerOption(const SchulnummerOption&) = delete;
    SchulnummerOption& operator=(const SchulnummerOption&) = delete;

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QTemporaryDir FHome;
    std::vector<Saved> FSaved;
};

} // namespace verko::test
