/*
 * Checks that a target file is replaced whole or not at all: the writer fills a temporary file
 * beside it, and only the commit puts that in its place, readable and writable by the owner alone.
 * A marker lists the file while it is written, and VerwaisteDateienEntfernen goes by the markers
 * to remove what a dead process left. Failures and kills run in a forked child, whose exit status
 * and leftover files the parent then inspects. The cases share the marker folder, so SetUp cleans
 * up first.
 */
#include "base/ZielDatei.h"

#include "base/Exception.h"
#include "support/QStringPrinter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace verko::test {
namespace {

QByteArray Inhalt(const QString& pfad) {
    QFile datei(pfad);
    // A missing file gives a text of its own, so it cannot be taken for an empty one.
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
}

QFileDevice::Permissions Rechte(const QString& pfad) {
    // Qt reports the owner's bits twice (as owner and as user).
    return QFileInfo(pfad).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

const QFileDevice::Permissions kPrivat = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Every entry of the folder but the target: the temporary files a writer left.
QStringList Reste(const QTemporaryDir& ordner, const QString& ziel) {
    QStringList namen = QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden);
    namen.removeAll(QFileInfo(ziel).fileName());
    return namen;
}

QStringList Marken() {
    return QDir(VerwaisungsMarkenOrdner()).entryList(QDir::Files | QDir::Hidden);
}

// Runs `schreiben` in a child process, as a program that dies or hits a limit does; its exit status.
int ImKind(const std::function<void()>& schreiben, rlim_t dateiGrenze = RLIM_INFINITY) {
    // The child works on a copy of this process's memory, so its results reach the parent only
    // through files and the wait status: exit code 0 for done, 3 for an Exception, or the signal
    // that killed it.
    const pid_t kind = ::fork();
    if (kind == 0) {
        // By default SIGXFSZ would kill the child at the limit, before the writer could report the
        // failed write.
        if (dateiGrenze != RLIM_INFINITY) {
            // A full disk without mounting one: writes past the limit fail with EFBIG.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit grenze{dateiGrenze, dateiGrenze};
            ::setrlimit(RLIMIT_FSIZE, &grenze);
        }
        // Leaving through _exit skips the fixture's destructors, one of which would delete the
        // temporary folder the parent still uses. Objects local to the callback are destroyed
        // before that, so their own cleaning is part of what is tested.
        try {
            schreiben();
        } catch (const Exception&) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    // The raw wait status, to be read with WIFSIGNALED and WEXITSTATUS; a killed child has no exit
    // code.
    return status;
}

class ZielDateiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The markers of earlier cases are gone with their processes' cleaning.
        VerwaisteDateienEntfernen();
        ziel = ordner.filePath("sicherung.sql");
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alte Sicherung");
        alt.close();
        // The target starts at 0644, so finding 0600 later shows that the commit narrowed the
        // mode.
        QFile::setPermissions(ziel, kPrivat | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    QTemporaryDir ordner;
    QString ziel;
};

TEST_F(ZielDateiTest, ACommitReplacesTheTargetWholeAndPrivately) {
    const QStringList markenVorher = Marken();
    {
        TZielDatei datei(ziel);
        EXPECT_EQ(QFileInfo(datei.Pfad()).absolutePath(), QFileInfo(ziel).absolutePath()) << "beside the target";
        EXPECT_EQ(Rechte(datei.Pfad()), kPrivat);
        EXPECT_EQ(Marken().size(), markenVorher.size() + 1) << "listed while it is written";
        datei.Datei().write("neue Sicherung");
        EXPECT_EQ(Inhalt(ziel), "alte Sicherung") << "the target is untouched until the commit";
        datei.Commit();
    }
    EXPECT_EQ(Inhalt(ziel), "neue Sicherung");
    EXPECT_EQ(Rechte(ziel), kPrivat) << "a file that existed gets 0600";
    EXPECT_EQ(Reste(ordner, ziel), QStringList());
    EXPECT_EQ(Marken(), markenVorher);

    const QString neu = ordner.filePath("neu.csv");
    ZielDateiSchreiben(neu, "a;b\r\n");
    EXPECT_EQ(Inhalt(neu), "a;b\r\n");
    EXPECT_EQ(Rechte(neu), kPrivat);
}

TEST_F(ZielDateiTest, AWriterThatPutsItsOwnFileAtThePathIsCommittedPrivatelyToo) {
    TZielDatei datei(ziel);
    // As the ZIP library does: its own file renamed over the path, with the mode it chose.
    const QString eigene = ordner.filePath("eigene");
    QFile f(eigene);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK");
    f.close();
    QFile::setPermissions(eigene, kPrivat | QFileDevice::ReadOther);
    // The rename puts another file at the path, while a handle opened earlier still belongs to the
    // replaced one. The commit therefore has to take what lies at the path, and to narrow its
    // mode, 0604 here.
    ASSERT_EQ(::rename(QFile::encodeName(eigene).constData(), QFile::encodeName(datei.Pfad()).constData()), 0);
    datei.Commit();
    EXPECT_EQ(Inhalt(ziel), "PK");
    EXPECT_EQ(Rechte(ziel), kPrivat);
}

TEST_F(ZielDateiTest, AFailureOrAKilledWriterLeavesTheEarlierFileAndTheNextStartWipesWhatWasLeft) {
    // 1 MiB, 16 times the 64 KiB limit of the full-disk cases.
    const QByteArray gross(1 << 20, 'x');
    const struct {
        const char* name;
        std::function<void()> schreiben;
        rlim_t grenze;
        bool reste; // a leftover for the next start to wipe
    } cases[] = {
        {"an error before the commit",
         [&] {
             TZielDatei datei(ziel);
             datei.Datei().write("halb");
             throw Exception(QStringLiteral("abgebrochen"));
         },
         RLIM_INFINITY, false},
        {"a full disk",
         [&] {
             TZielDatei datei(ziel);
             datei.Datei().write(gross);
             datei.Commit();
         },
         64 * 1024, false},
        {"a full disk, seen when the bytes go to disk before the commit",
         [&] {
             TZielDatei datei(ziel);
             datei.Datei().write(gross);
             datei.Sichern();
         },
         64 * 1024, false},
        {"killed while writing",
         [&] {
             TZielDatei datei(ziel);
             datei.Datei().write(gross);
             // Pushes the buffered bytes out before the kill, so that the leftover has content.
             datei.Datei().flush();
             ::raise(SIGKILL);
         },
         RLIM_INFINITY, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = ImKind(c.schreiben, c.grenze);
        if (c.reste) {
            EXPECT_TRUE(WIFSIGNALED(status));
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 3) << "the writer was told";
        }
        EXPECT_EQ(Inhalt(ziel), "alte Sicherung");
        EXPECT_EQ(Reste(ordner, ziel).size(), c.reste ? 1 : 0) << Reste(ordner, ziel).join(',').toStdString();
        // Taken before the cleaning, which removes the file whose name the comparison needs.
        const QStringList rest = Reste(ordner, ziel);
        const QStringList entfernt = VerwaisteDateienEntfernen();
        if (c.reste) {
            EXPECT_EQ(entfernt, QStringList{ordner.filePath(rest.value(0))});
        }
        EXPECT_EQ(Reste(ordner, ziel), QStringList());
        EXPECT_EQ(Marken(), QStringList());
        EXPECT_EQ(Inhalt(ziel), "alte Sicherung");
    }
}

TEST_F(ZielDateiTest, TheCleaningLeavesTheFilesOfALiveRun) {
    QTemporaryDir privat;
    QFile geheim(privat.filePath("optionen.cnf"));
    ASSERT_TRUE(geheim.open(QIODevice::WriteOnly));
    geheim.write("[client]\npassword=x\n");
    geheim.close();
    {
        TVerwaisungsMarke marke(privat.path());
        // Another program's start while this run goes.
        const int status = ImKind([] {
            // Exit code 4 tells a wrong removal from an Exception, which ImKind turns into 3.
            if (!VerwaisteDateienEntfernen().isEmpty())
                ::_exit(4);
        });
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a live run's folder was taken for a leftover";
        EXPECT_TRUE(QFileInfo::exists(geheim.fileName()));
    }
    EXPECT_EQ(Marken(), QStringList()) << "the run's end takes its marker";

    // The same folder after a run that died: wiped at the next start.
    const int status = ImKind([&] {
        // SIGKILL runs no destructor, so the marker stays behind with no live process to own it,
        // and the cleaning has to take the whole folder it names.
        TVerwaisungsMarke marke(privat.path());
        ::raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(VerwaisteDateienEntfernen(), QStringList{privat.path()});
    EXPECT_FALSE(QFileInfo::exists(geheim.fileName()));
    EXPECT_EQ(Marken(), QStringList());
}

} // namespace
} // namespace verko::test
