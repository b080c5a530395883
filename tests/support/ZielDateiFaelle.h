#pragma once
// The checks every writer of a file for the user must pass, one table of cases per test program: a new file is
// 0600; an existing file (0644, other content) is replaced whole, keeps its path and ends 0600; a full disk
// (a file-size limit in a child process, SIGXFSZ ignored) fails the writer and leaves the old file byte for byte
// and nothing else in the folder; a writer killed at the limit (SIGXFSZ's default action) leaves the old file too,
// and what it left is gone after the next start's cleaning.
#include "base/ZielDatei.h"
#include "support/QStringPrinter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace verko::test {

struct TZielDateiFall {
    const char* name;
    // Writes the file at the path (the writer's whole road, as the program runs it); a failure the writer only
    // reports is raised by the case.
    std::function<void(const QString& ziel)> schreiben;
    // The file-size limit of the failing runs: below the file's size, above the marker's and any template's.
    rlim_t grenze = 4096;
    // Files the writer puts beside the target by design (the photos beside the photo list): private too.
    QStringList beiseite = {};
};

inline QByteArray ZielDateiInhalt(const QString& pfad) {
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
}

// The permission bits as the file system has them.
inline int ZielDateiModus(const QString& pfad) {
    const QFileDevice::Permissions p = QFileInfo(pfad).permissions();
    int modus = 0;
    const std::pair<QFileDevice::Permission, int> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    for (const auto& [bit, wert] : bits)
        if (p & bit)
            modus |= wert;
    return modus;
}

// Every entry of the target's folder but the target and the files beside it by design.
inline QStringList ZielDateiReste(const QString& ziel, const QStringList& beiseite = {}) {
    QStringList namen = QFileInfo(ziel).dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    namen.removeAll(QFileInfo(ziel).fileName());
    for (const QString& name : beiseite)
        namen.removeAll(name);
    return namen;
}

// Runs the writer in a child under the file-size limit; its wait status. Exit 3: the writer raised.
inline int ZielDateiImKind(const std::function<void()>& schreiben, rlim_t grenze, bool signalIgnorieren) {
    const pid_t kind = ::fork();
    if (kind == 0) {
        const rlimit keinKern{0, 0};
        ::setrlimit(RLIMIT_CORE, &keinKern);
        ::signal(SIGXFSZ, signalIgnorieren ? SIG_IGN : SIG_DFL);
        const rlimit limit{grenze, grenze};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            schreiben();
        } catch (const std::exception&) {
            ::_exit(3);
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    return status;
}

inline void AlteDateiAnlegen(const QString& ziel, const QByteArray& inhalt) {
    QFile alt(ziel);
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    alt.write(inhalt);
    alt.close();
    ASSERT_TRUE(QFile::setPermissions(ziel, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
}

// The four checks of one writer on a target in a folder of its own (only the target may stand there).
inline void PruefeZielDatei(const TZielDateiFall& fall, const QString& ziel) {
    SCOPED_TRACE(fall.name);
    VerwaisteDateienEntfernen(); // leftovers of earlier runs are not this case's
    QFile::remove(ziel);
    const QByteArray alt = "die alte Datei\r\n";

    // (a) A new file.
    ASSERT_NO_THROW(fall.schreiben(ziel));
    const QByteArray neu = ZielDateiInhalt(ziel);
    EXPECT_EQ(ZielDateiModus(ziel), 0600) << "a new file";
    for (const QString& name : fall.beiseite)
        EXPECT_EQ(ZielDateiModus(QFileInfo(ziel).dir().filePath(name)), 0600) << name.toStdString();
    EXPECT_EQ(ZielDateiReste(ziel, fall.beiseite), QStringList());
    ASSERT_GT(quint64(neu.size()), quint64(fall.grenze)) << "the failing runs must stop inside the file";

    // (b) An existing file of others' mode and other content.
    AlteDateiAnlegen(ziel, alt);
    ASSERT_NO_THROW(fall.schreiben(ziel));
    const QByteArray ersetzt = ZielDateiInhalt(ziel);
    EXPECT_EQ(ersetzt.size(), neu.size()) << "replaced whole";
    EXPECT_FALSE(ersetzt.startsWith(alt));
    EXPECT_EQ(ZielDateiModus(ziel), 0600) << "an existing file";
    EXPECT_EQ(ZielDateiReste(ziel, fall.beiseite), QStringList());

    // (c) A full disk, then a writer killed at the limit.
    for (const bool voll : {true, false}) {
        SCOPED_TRACE(voll ? "full disk" : "killed while writing");
        AlteDateiAnlegen(ziel, alt);
        const int status = ZielDateiImKind([&] { fall.schreiben(ziel); }, fall.grenze, voll);
        if (voll) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the writer was told: " << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        }
        EXPECT_EQ(ZielDateiInhalt(ziel), alt) << "the old file as it was";
        if (voll) {
            EXPECT_EQ(ZielDateiReste(ziel, fall.beiseite), QStringList()) << "no temporary file";
        }
        VerwaisteDateienEntfernen();
        EXPECT_EQ(ZielDateiReste(ziel, fall.beiseite), QStringList()) << "nothing left after the next start";
        EXPECT_EQ(ZielDateiInhalt(ziel), alt);
    }
}

} // namespace verko::test
