/*
 * Keeps picture bytes in one temporary file that grows only at its end. Ablegen creates folder and
 * file on first use, writes at FEnde and hands out the start and length that Lesen later needs to
 * fetch the same bytes. FEnde counts only completely written pictures, so it is both the next
 * write position and the limit for reads.
 */
#include "reports/BildAblage.h"

#include "persistence/FileUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString SystemGrund(int fehler) {
    return QString::fromLocal8Bit(std::strerror(fehler));
}

} // namespace

// Defined here because the unique_ptr member needs the complete TPrivaterOrdner, which the header
// only declares.
TBildAblage::TBildAblage() = default;

TBildAblage::~TBildAblage() {
    // Removed at once: overwriting the photos of a whole school on every close of a preview would cost more than
    // the report; the folder goes after it.
    if (FHandle >= 0) {
        ::close(FHandle);
        ::unlink(QFile::encodeName(FDatei).constData());
    }
}

TBildAblage::TStelle TBildAblage::Ablegen(const QByteArray& bytes) {
    // A failed attempt leaves FHandle at -1, so the next call tries again and reuses a folder
    // already made.
    if (FHandle < 0) {
        try {
            if (!FOrdner)
                FOrdner = std::make_unique<TPrivaterOrdner>();
        } catch (const Exception& e) {
            throw EBildAblageFehler(
                QStringLiteral("Die temporäre Bilddatei lässt sich nicht anlegen (%1).").arg(e.Message()));
        }
        const QString datei = FOrdner->DateiPfad(QStringLiteral("bilder"));
        // O_EXCL refuses a file that already exists under the name, and O_CLOEXEC keeps the handle
        // out of programs started later.
        const int handle = ::open(QFile::encodeName(datei).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (handle < 0)
            throw EBildAblageFehler(QStringLiteral("Die temporäre Bilddatei %1 lässt sich nicht anlegen (%2).")
                                        .arg(QDir::toNativeSeparators(datei), SystemGrund(errno)));
        // Set only after the open succeeded, so DateiName and the destructor never name a file
        // this object did not create.
        FDatei = datei;
        FHandle = handle;
    }
    // Written at the end by position: reading back moves no shared offset.
    const TStelle stelle{FEnde, bytes.size()};
    qint64 geschrieben = 0;
    // pwrite may take fewer bytes than asked, so the loop goes on behind those already written.
    while (geschrieben < bytes.size()) {
        const ssize_t n = ::pwrite(FHandle, bytes.constData() + geschrieben, std::size_t(bytes.size() - geschrieben),
                                   off_t(FEnde + geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved before ftruncate, which may change errno. A write of 0 bytes sets no errno and
            // is reported as a full disk.
            const int fehler = n < 0 ? errno : ENOSPC;
            // What was written of these bytes goes again: the file holds whole pictures only.
            (void)::ftruncate(FHandle, off_t(FEnde));
            throw EBildAblageFehler(QStringLiteral("Die temporäre Bilddatei %1 nimmt keine weiteren Bilder auf (%2).")
                                        .arg(QDir::toNativeSeparators(FDatei), SystemGrund(fehler)));
        }
        geschrieben += n;
    }
    FEnde += bytes.size();
    return stelle;
}

QByteArray TBildAblage::Lesen(TStelle stelle) const {
    // With FEnde 150 the place {100, 50} just fits; a place reaching further, or one of length 0,
    // gives empty bytes.
    if (FHandle < 0 || stelle.Laenge <= 0 || stelle.Anfang + stelle.Laenge > FEnde)
        return {};
    QByteArray bytes(stelle.Laenge, Qt::Uninitialized);
    qint64 gelesen = 0;
    while (gelesen < stelle.Laenge) {
        const ssize_t n = ::pread(FHandle, bytes.data() + gelesen, std::size_t(stelle.Laenge - gelesen),
                                  off_t(stelle.Anfang + gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        // An error or an early end of file drops the part already read: the caller gets the whole
        // picture or nothing.
        if (n <= 0)
            return {};
        gelesen += n;
    }
    return bytes;
}

QString TBildAblage::DateiName() const {
    return FDatei;
}
