/*
 * Wipes files before deleting them and provides a private temporary folder that does the same to
 * its contents. The folder's constructor registers a path and then creates it; its destructor
 * sends each file through DateiSicherLoeschen before removing the tree. Long overwrites let the
 * application handle its events in between, so other code may run during a deletion.
 */
#include "persistence/FileUtils.h"

#include "base/Exception.h"
#include "base/ZielDatei.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kBlockSize = 4096;

void PumpMessages() {
    // Programs without an application object can use these functions too.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void Overwrite(QFile& file, qint64 size, int runs) {
    QByteArray buffer(kBlockSize, '\0');
    for (int run = runs; run > 0; --run) {
        // The run number counts down from an even value, so one pass means run 2 with 0x3E and
        // then run 1 with 0xC1.
        buffer.fill(run % 2 == 1 ? char(0xC1) : char(0x3E));
        if (!file.seek(0))
            return;
        PumpMessages();
        // A file of 10000 bytes takes 2 full blocks and a rest of 1808.
        qint64 blocks = size / kBlockSize;
        while (blocks > 0) {
            if (file.write(buffer) != kBlockSize)
                return;
            --blocks;
            if (blocks % 50 == 0)
                PumpMessages();
        }
        const qint64 rest = size % kBlockSize;
        if (rest > 0 && file.write(buffer.constData(), rest) != rest)
            return;
        // Flushing empties Qt's buffer and fsync then forces the data to disk. Without both in
        // each run, the system could merge the runs and write only the last pattern.
        file.flush();
        ::fsync(file.handle());
    }
}

} // namespace

qint64 DateiGroesse(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.size() : -1;
}

bool DateiSicherLoeschen(const QString& path, int passes) {
    const qint64 size = DateiGroesse(path);
    if (size > 0 && passes != 0) {
        const int runs = passes < 0 ? 2 : 2 * passes;
        QFile file(path);
        if (file.open(QIODevice::ReadWrite))
            Overwrite(file, size, runs);
    }
    QFile::remove(path);
    // A file that was never there also gives true.
    return !QFileInfo::exists(path);
}

bool DateiPrivatMachen(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TPrivaterOrdner::TPrivaterOrdner() {
    for (int versuch = 0; versuch < 100 && FPfad.isEmpty(); ++versuch) {
        const QString pfad = QDir::tempPath() + QStringLiteral("/verko-") +
                             QString::number(QRandomGenerator::system()->generate64(), 36);
        // Listed before it exists: a kill between the two leaves a marker of nothing, never an unlisted folder.
        auto marke = std::make_unique<TVerwaisungsMarke>(pfad);
        // Creating the folder with mkdir fails on any existing name, so a folder made by someone
        // else is never adopted. The mode applies from the start, leaving no moment with wider
        // access.
        if (::mkdir(QFile::encodeName(pfad).constData(), 0700) != 0) {
            // Only a taken name is worth another try; the unused marker is released with this
            // round.
            if (errno == EEXIST)
                continue;
            throw Exception(QStringLiteral("Temporäres Verzeichnis kann nicht angelegt werden: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
        FPfad = pfad;
        FMarke = std::move(marke);
    }
    if (FPfad.isEmpty())
        throw Exception(QStringLiteral("Temporäres Verzeichnis kann nicht angelegt werden."));
}

TPrivaterOrdner::~TPrivaterOrdner() {
    QDirIterator it(FPfad, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        DateiSicherLoeschen(it.next(), 1);
    // Takes the subfolders and whatever the loop above left.
    QDir(FPfad).removeRecursively();
}

QString TPrivaterOrdner::DateiPfad(const QString& name) const {
    return FPfad + QLatin1Char('/') + name;
}
