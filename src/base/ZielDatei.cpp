/*
 * Replaces a file on disk in one step: TZielDatei creates a hidden temporary file in the target's
 * folder, hands it out as a device or by path, and Commit flushes it and renames it over the
 * target. Before that file exists, a TVerwaisungsMarke records its path in a marker that stays
 * locked with flock while its owner lives. The lock is what the two sides share:
 * VerwaisteDateienEntfernen wipes what a marker names once it can take that lock itself. An object
 * destroyed without a successful Commit wipes its temporary file.
 */
#include "base/ZielDatei.h"

#include "base/Exception.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kEndung = QStringLiteral(".marke");

QString Fehler(const QString& pfad, const QString& grund) {
    return QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(QDir::toNativeSeparators(pfad), grund);
}

// Reads errno, so it has to run directly after the failed call, before another system call can
// change it.
QString SystemGrund() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString Zufall() {
    return QString::number(QRandomGenerator::system()->generate64(), 36);
}

bool AufPlatte(const QString& pfad, int flags) {
    const int fd = ::open(QFile::encodeName(pfad).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Overwritten before it goes: a leftover holds the personal data of the file it was to become.
void DateiTilgen(const QString& pfad) {
    QFile datei(pfad);
    const qint64 groesse = QFileInfo(pfad).size();
    // ReadWrite keeps the old length and contents; WriteOnly alone would truncate the file and
    // leave nothing to overwrite.
    if (groesse > 0 && datei.open(QIODevice::ReadWrite)) {
        const QByteArray nullen(qMin<qint64>(groesse, 65536), '\0');
        for (qint64 rest = groesse; rest > 0;) {
            // Pieces of at most 64 KiB: 150000 bytes go as 65536, 65536 and 18928.
            const qint64 teil = qMin<qint64>(rest, nullen.size());
            if (datei.write(nullen.constData(), teil) != teil)
                break;
            rest -= teil;
        }
        datei.flush();
        ::fsync(datei.handle());
        datei.close();
    }
    QFile::remove(pfad);
}

void Tilgen(const QString& pfad) {
    const QFileInfo info(pfad);
    // The link test comes first because isFile and isDir follow a link to its target.
    if (info.isSymLink()) {
        QFile::remove(pfad); // never what it points to
        return;
    }
    if (info.isFile()) {
        DateiTilgen(pfad);
        return;
    }
    // A path that names nothing ends here, as when a run was killed after listing its file but
    // before creating it.
    if (!info.isDir())
        return;
    QDirIterator it(pfad, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        DateiTilgen(it.next());
    QDir(pfad).removeRecursively();
}

} // namespace

class TZielDatei::TGeraet : public QFile {
public:
    using QFile::QFile;
    bool Fehlerhaft() const { return FFehlerhaft; }
    const QString& Grund() const { return FGrund; }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        const qint64 geschrieben = QFile::writeData(data, len);
        // Only the first failure is kept, since a later write could succeed or replace the error
        // text. A short count matters as much as -1: on a filling disk only 4096 of 10000 bytes
        // may arrive.
        if (geschrieben != len && !FFehlerhaft) {
            FFehlerhaft = true;
            FGrund = errorString();
        }
        return geschrieben;
    }

private:
    bool FFehlerhaft = false;
    QString FGrund;
};

QString VerwaisungsMarkenOrdner() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Verko/Zwischendateien");
}

TVerwaisungsMarke::TVerwaisungsMarke(const QString& pfad) {
    const QString ordner = VerwaisungsMarkenOrdner();
    if (!QDir().mkpath(ordner))
        throw Exception(Fehler(ordner, QStringLiteral("Der Ordner kann nicht angelegt werden.")));
    QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString name = ordner + QLatin1Char('/') + QString::number(::getpid()) + QLatin1Char('-') + Zufall();
    // Written and locked under a name the cleaning ignores, then renamed: a marker it sees is always whole and held.
    const QString entwurf = name + QStringLiteral(".neu");
    // O_CLOEXEC matters for the lock: a program started meanwhile would otherwise inherit the
    // descriptor and, if it outlived this process, keep the marker locked and its leftover
    // unwiped.
    FHandle = ::open(QFile::encodeName(entwurf).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (FHandle < 0)
        throw Exception(Fehler(entwurf, SystemGrund()));
    // Absolute, because the cleaning runs in another process with its own working folder and skips
    // relative paths.
    const QByteArray inhalt = QFile::encodeName(QFileInfo(pfad).absoluteFilePath()) + '\n';
    const bool ok = ::flock(FHandle, LOCK_EX) == 0 && ::write(FHandle, inhalt.constData(), size_t(inhalt.size())) ==
                                                          ssize_t(inhalt.size());
    if (!ok || ::rename(QFile::encodeName(entwurf).constData(), QFile::encodeName(name + kEndung).constData()) != 0) {
        // Taken before unlink and close, which may change errno. Both calls are needed here
        // because the destructor does not run for a constructor that throws.
        const QString grund = SystemGrund();
        ::unlink(QFile::encodeName(entwurf).constData());
        ::close(FHandle);
        throw Exception(Fehler(entwurf, grund));
    }
    FMarke = name + kEndung;
}

TVerwaisungsMarke::~TVerwaisungsMarke() {
    // Unlinked while still locked, so the cleaning never takes a marker of a live run for a dead one.
    ::unlink(QFile::encodeName(FMarke).constData());
    ::close(FHandle);
}

TZielDatei::TZielDatei(const QString& ziel) : FZiel(QFileInfo(ziel).absoluteFilePath()) {
    const QFileInfo info(FZiel);
    const QString ordner = info.absolutePath();
    // Only a name already taken leads to another try, and the marker of the failed try goes with
    // `marke`. For "/a/b.sql" the name is "/a/.b.sql.", random characters and ".tmp": the same
    // folder, since rename cannot cross file systems.
    for (int versuch = 0; versuch < 100 && FPfad.isEmpty(); ++versuch) {
        const QString pfad = ordner + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + Zufall() +
                             QStringLiteral(".tmp");
        // Listed before it exists: a kill between the two leaves a marker of nothing, never an unlisted file.
        auto marke = std::make_unique<TVerwaisungsMarke>(pfad);
        const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            throw Exception(Fehler(FZiel, SystemGrund()));
        }
        ::close(fd);
        FPfad = pfad;
        FMarke = std::move(marke);
    }
    if (FPfad.isEmpty())
        throw Exception(Fehler(FZiel, QStringLiteral("Es kann keine temporäre Datei angelegt werden.")));
}

TZielDatei::~TZielDatei() {
    if (FDatei)
        FDatei->close();
    // The marker outlives the wiping: FMarke is a member, destroyed only after this body, so a
    // kill in between still leaves the file listed.
    if (!FFertig)
        DateiTilgen(FPfad);
}

QFile& TZielDatei::Datei() {
    // FDatei stays null for writers that use Pfad themselves; Sichern then does nothing and Commit
    // skips the device checks. Unbuffered sends each write straight to writeData, where failures
    // are noticed.
    if (!FDatei) {
        FDatei = std::make_unique<TGeraet>(FPfad);
        if (!FDatei->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw Exception(Fehler(FZiel, FDatei->errorString()));
    }
    return *FDatei;
}

void TZielDatei::Sichern() {
    if (!FDatei)
        return;
    if (!FDatei->flush() || FDatei->Fehlerhaft())
        throw Exception(Fehler(FZiel, FDatei->Fehlerhaft() ? FDatei->Grund() : FDatei->errorString()));
    if (::fsync(FDatei->handle()) != 0)
        throw Exception(Fehler(FZiel, SystemGrund()));
}

void TZielDatei::Commit() {
    if (FDatei) {
        const bool geschrieben = FDatei->flush() && !FDatei->Fehlerhaft();
        // Read before close, which clears the device's error text.
        const QString grund = FDatei->Fehlerhaft() ? FDatei->Grund() : FDatei->errorString();
        FDatei->close();
        if (!geschrieben)
            throw Exception(Fehler(FZiel, grund));
    }
    // From here on by name, not by descriptor: the file at FPfad may be another one than Datei
    // opened.
    const QByteArray pfad = QFile::encodeName(FPfad);
    // A writer that replaced the file (the ZIP library renames its own) may have left other permissions.
    if (::chmod(pfad.constData(), 0600) != 0 || !AufPlatte(FPfad, O_RDONLY))
        throw Exception(Fehler(FZiel, SystemGrund()));
    if (::rename(pfad.constData(), QFile::encodeName(FZiel).constData()) != 0)
        throw Exception(Fehler(FZiel, SystemGrund()));
    // Until here a throw leaves FFertig false, and the destructor wipes the temporary file.
    FFertig = true;
    // The rename itself reaches the disk with its folder.
    AufPlatte(QFileInfo(FZiel).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void ZielDateiSchreiben(const QString& ziel, const QByteArray& inhalt) {
    TZielDatei datei(ziel);
    QFile& f = datei.Datei();
    if (f.write(inhalt) != inhalt.size())
        throw Exception(Fehler(ziel, f.errorString()));
    datei.Commit();
}

bool DateiPrivat(const QString& pfad) {
    return ::chmod(QFile::encodeName(pfad).constData(), 0600) == 0;
}

QStringList VerwaisteDateienEntfernen() {
    QStringList entfernt;
    const QDir ordner(VerwaisungsMarkenOrdner());
    if (!ordner.exists())
        return entfernt;
    for (const QString& name : ordner.entryList({QStringLiteral("*") + kEndung}, QDir::Files)) {
        const QByteArray marke = QFile::encodeName(ordner.filePath(name));
        const int fd = ::open(marke.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Locked: its run still goes. Unlinked meanwhile: that run ended and cleaned up itself.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        QByteArray inhalt;
        char puffer[4096];
        for (ssize_t n; (n = ::read(fd, puffer, sizeof puffer)) > 0;)
            inhalt.append(puffer, n);
        const QString pfad = QFile::decodeName(inhalt.trimmed());
        // An empty or relative path would be resolved against the working folder of this process
        // and could hit an unrelated file.
        if (!pfad.isEmpty() && QFileInfo(pfad).isAbsolute()) {
            // exists is false for a link whose target is gone, hence the second test.
            if (QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink())
                entfernt << pfad;
            // The marker goes last and stays locked meanwhile: a kill during the wiping leaves it
            // for the next start, and a second cleaning running at the same time passes it over.
            Tilgen(pfad);
        }
        ::unlink(marke.constData());
        ::close(fd);
    }
    // Drafts of a marker that a killed run never renamed name nothing yet.
    for (const QString& name : ordner.entryList({QStringLiteral("*.neu")}, QDir::Files)) {
        const QByteArray entwurf = QFile::encodeName(ordner.filePath(name));
        const int fd = ::open(entwurf.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entwurf.constData());
        ::close(fd);
    }
    return entfernt;
}
