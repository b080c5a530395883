#include "persistence/FileUtils.h"

#include "base/Exception.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <unistd.h>

namespace {

constexpr qint64 kBlockSize = 4096;

void PumpMessages() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void Overwrite(QFile& file, qint64 size, int runs) {
    QByteArray buffer(kBlockSize, '\0');
    for (int run = runs; run > 0; --run) {
        buffer.fill(run % 2 == 1 ? char(0xC1) : char(0x3E));
        if (!file.seek(0))
            return;
        PumpMessages();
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
    return !QFileInfo::exists(path);
}

bool DateiPrivatMachen(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void PrivateDateiAnlegen(const QString& path) {
    QFile file(path);
    const QFileDevice::Permissions privat = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // An existing file is tightened before it is emptied, so that what is written next is never readable by others.
    if (file.exists() && !file.setPermissions(privat))
        throw Exception(QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(path, file.errorString()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, privat) || !file.setPermissions(privat))
        throw Exception(QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(path, file.errorString()));
}
