// The start steps the three programs share: a killed run's private files are wiped and a live run's stay, the
// options and log files an earlier version left readable become the user's alone, and the removed paths are logged.
#include "shell/ProgrammStart.h"
#include "base/Log.h"
#include "base/ZielDatei.h"
#include "model/Options.h"
#include "support/QStringPrinter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace verko::test {
namespace {

int Modus(const QString& pfad) {
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

void Schreiben(const QString& pfad, const QByteArray& inhalt, int modus) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly)) << pfad.toStdString();
    datei.write(inhalt);
    datei.close();
    ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), mode_t(modus)), 0);
}

QString Lesen(const QString& pfad) {
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? QString::fromUtf8(datei.readAll()) : QString();
}

// The user's folders, the school-wide one and the working folder (where "log4d.props" is looked up) of this case.
class ProgrammStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FHeim.isValid() && FArbeit.isValid());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "VERKO_MACHINE_CONFIG_DIR"})
            FAlt.append({name, qgetenv(name)});
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHeim.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(FHeim.filePath("data")));
        qputenv("VERKO_MACHINE_CONFIG_DIR", QFile::encodeName(FHeim.filePath("machine/Verko")));
        FAltesArbeitsverzeichnis = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(FArbeit.path()));
    }
    void TearDown() override {
        ConfigureLogging(QStringLiteral("no-such-file.props")); // closes the log, logging off again
        SetLogFailureHandler({});
        QDir::setCurrent(FAltesArbeitsverzeichnis);
        for (const auto& [name, wert] : FAlt)
            qputenv(name, wert);
    }
    QString Lokal() const { return FHeim.filePath("config/Verko/Verko.ini"); }
    QString Global() const { return FHeim.filePath("data/Verko/Verko.ini"); }

    QTemporaryDir FHeim;
    QTemporaryDir FArbeit;
    QList<std::pair<const char*, QByteArray>> FAlt;
    QString FAltesArbeitsverzeichnis;
};

TEST_F(ProgrammStartTest, AKilledRunsPrivateFilesAreWipedAndALiveRunsStay) {
    Schreiben(FArbeit.filePath("log4d.props"),
              "log4d.rootLogger=INFO,Datei\n"
              "log4d.appender.Datei=TLogFileAppender\n"
              "log4d.appender.Datei.fileName=verko.log\n"
              "log4d.appender.Datei.layout=TLogSimpleLayout\n",
              0644);
    QTemporaryDir privat;
    const QString tot = privat.filePath("tot");
    const QString lebend = privat.filePath("lebend");
    // A crashed run's plain dump of an encrypted backup, and a run that goes on with its client option file.
    Schreiben(tot + "/sicherung.sql", "INSERT INTO person VALUES (101, 'Abel');\n", 0600);
    Schreiben(lebend + "/client.cnf", "[client]\npassword=geheim\n", 0600);

    const pid_t getoetet = ::fork();
    if (getoetet == 0) {
        TVerwaisungsMarke marke(tot);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(getoetet, &status, 0), getoetet);
    ASSERT_TRUE(WIFSIGNALED(status));

    int bereit[2];
    int ende[2];
    ASSERT_EQ(::pipe(bereit), 0);
    ASSERT_EQ(::pipe(ende), 0);
    const pid_t laufend = ::fork();
    if (laufend == 0) {
        ::close(bereit[0]);
        ::close(ende[1]);
        {
            TVerwaisungsMarke marke(lebend);
            const char x = 'x';
            if (::write(bereit[1], &x, 1) != 1)
                ::_exit(2);
            char y;
            while (::read(ende[0], &y, 1) > 0) {
            }
        }
        ::_exit(0);
    }
    ::close(bereit[1]);
    ::close(ende[0]);
    char x = 0;
    ASSERT_EQ(::read(bereit[0], &x, 1), 1) << "the running child did not list its folder";
    ::close(bereit[0]);

    QStringList ausfaelle;
    EXPECT_EQ(ProgrammStart(true, [&ausfaelle](const QString& text) { ausfaelle << text; }), QStringList{tot});
    EXPECT_FALSE(QFileInfo::exists(tot));
    EXPECT_TRUE(QFileInfo::exists(lebend + "/client.cnf")) << "a live run's file was wiped";
    const QString log = Lesen(FArbeit.filePath("verko.log"));
    EXPECT_TRUE(log.contains("INFO - Zurückgelassene Datei eines abgebrochenen Laufs entfernt: " + tot))
        << log.toStdString();
    EXPECT_FALSE(log.contains(lebend)) << log.toStdString();
    EXPECT_FALSE(log.contains("Abel")) << "the log names paths only";
    EXPECT_EQ(ausfaelle, QStringList());

    // The run ends and takes its marker itself: the next start finds nothing and leaves its folder to it.
    ::close(ende[1]);
    ASSERT_EQ(::waitpid(laufend, &status, 0), laufend);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ProgrammStart(false), QStringList());
    EXPECT_TRUE(QFileInfo::exists(lebend + "/client.cnf"));
}

TEST_F(ProgrammStartTest, OptionsAndLogFilesAnEarlierVersionLeftReadableBecomePrivate) {
    Schreiben(Lokal(), "[Benutzer]\nPasswort=verschluesselt\n", 0644);
    Schreiben(Global(), "[Anmeldung]\nKennwort=verschluesselt\n", 0644);
    Schreiben(FArbeit.filePath("log4d.props"),
              "log4d.rootLogger=INFO,Datei\n"
              "log4d.appender.Datei=TLogFileAppender\n"
              "log4d.appender.Datei.fileName=sql.log\n",
              0644);
    Schreiben(FArbeit.filePath("sql.log"), "SELECT * FROM person WHERE Nachname = 'Abel'\n", 0644);

    // The tool and the converter do not log: their start tightens the files and leaves logging off.
    ProgrammStart(false);
    EXPECT_EQ(Modus(Lokal()), 0600);
    EXPECT_EQ(Modus(Global()), 0600);
    EXPECT_EQ(Modus(FArbeit.filePath("sql.log")), 0600);
    EXPECT_FALSE(TLogger::Get("Main").IsInfoEnabled());
    EXPECT_EQ(Lesen(Global()), "[Anmeldung]\nKennwort=verschluesselt\n") << "the content stays";

    // A school-wide installation shares its global file with the group its folder lets in, and no one else.
    const QString schulweit = FHeim.filePath("machine/Verko");
    ASSERT_TRUE(QDir().mkpath(schulweit));
    ASSERT_EQ(::chmod(QFile::encodeName(schulweit).constData(), 02775), 0);
    const struct {
        int vorher;
        int nachher;
    } faelle[] = {{0666, 0664}, {0644, 0644}, {0640, 0640}, {0777, 0664}};
    for (const auto& fall : faelle) {
        Schreiben(schulweit + "/Verko.ini", "[Anmeldung]\nKennwort=verschluesselt\n", fall.vorher);
        Schreiben(Lokal(), "[Benutzer]\n", 0664);
        ProgrammStart(false);
        EXPECT_EQ(Modus(schulweit + "/Verko.ini"), fall.nachher) << std::oct << fall.vorher;
        EXPECT_EQ(Modus(Lokal()), 0600) << std::oct << fall.vorher;
    }
}

} // namespace
} // namespace verko::test
