#include "reports/BildAblage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString SystemGrund(int fehler) {
    return QString::fromLocal8Bit(std::strerror(fehler));
}

} // namespace

TBildAblage::TBildAblage() = default;

TBildAblage::~TBildAblage() = default;

TBildAblage::TStelle TBildAblage::Ablegen(const QByteArray& bytes) {
    if (!FDatei) {
        auto datei = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/verko-bilder-XXXXXX"));
        if (!datei->open())
            throw EBildAblageFehler(
                QStringLiteral("Die temporäre Bilddatei lässt sich nicht anlegen (%1).").arg(datei->errorString()));
        // Photos are personal data: the owner alone reads them, whatever the umask.
        datei->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        FDatei = std::move(datei);
    }
    // Written at the end by position: reading back moves no shared offset.
    const int fd = int(FDatei->handle());
    const TStelle stelle{FEnde, bytes.size()};
    qint64 geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + geschrieben, std::size_t(bytes.size() - geschrieben),
                                   off_t(FEnde + geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int fehler = n < 0 ? errno : ENOSPC;
            // What was written of these bytes goes again: the file holds whole pictures only.
            (void)::ftruncate(fd, off_t(FEnde));
            throw EBildAblageFehler(QStringLiteral("Die temporäre Bilddatei %1 nimmt keine weiteren Bilder auf (%2).")
                                        .arg(QDir::toNativeSeparators(FDatei->fileName()), SystemGrund(fehler)));
        }
        geschrieben += n;
    }
    FEnde += bytes.size();
    return stelle;
}

QByteArray TBildAblage::Lesen(TStelle stelle) const {
    if (!FDatei || stelle.Laenge <= 0 || stelle.Anfang + stelle.Laenge > FEnde)
        return {};
    QByteArray bytes(stelle.Laenge, Qt::Uninitialized);
    const int fd = int(FDatei->handle());
    qint64 gelesen = 0;
    while (gelesen < stelle.Laenge) {
        const ssize_t n =
            ::pread(fd, bytes.data() + gelesen, std::size_t(stelle.Laenge - gelesen), off_t(stelle.Anfang + gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        gelesen += n;
    }
    return bytes;
}

QString TBildAblage::DateiName() const {
    return FDatei ? FDatei->fileName() : QString();
}
