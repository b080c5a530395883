/*
 * Moves photos between files and a person's TBild. Loading checks the right, brings the file into
 * JPEG or bitmap form, then either stores it directly or sends it through decoding, optional
 * compression and the size limit before showing it. Export takes the extension from the stored
 * picture type and asks before replacing a file. Both report a missing right through the user
 * interface and raise exceptions for file errors.
 */
#include "model/FotoDaten.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/Bild.h"
#include "model/BildHelper.h"
#include "model/BildKomprimierung.h"
#include "model/Person.h"
#include "model/RechteProvider.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

namespace {

// One limit for photos stored as they are: under 200 KB, in bytes.
constexpr qint64 kFotoGrenze = cBildGrenze;
// The same limit for the message text: 204800 / 1024 = 200.
constexpr int kFotoGrenzeKB = int(cBildGrenze / 1024);
constexpr int kRechtSchreiben = 3;

} // namespace

namespace {

QByteArray LiesDatei(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Die Datei %1 kann nicht geöffnet werden.").arg(pfad));
    return datei.readAll();
}

} // namespace

void TFotoDaten::LoadFoto(const QString& datei, TPerson& person, IUserInteraction& ui,
                                IBildKomprimierung* komprimierung, const std::function<void(const QImage&)>& anzeigen) const {
    if (!FRechte.HatRecht(kRechtSchreiben)) {
        ui.Warn(QString(), QStringLiteral("Sie haben keine Berechtigung zum Ändern des Bildes."));
        return;
    }
    TBild& bild = *person.Bild();
    const QString personId = person.OID().AsString();
    const QString endung = QFileInfo(datei).suffix().toLower();
    bool jpeg = endung == QLatin1String("jpg") || endung == QLatin1String("jpeg");
    // Photos are stored as JPEG or bitmap: a file of another format Qt reads becomes a JPEG; one it cannot read
    // is refused before the person's picture is touched.
    QByteArray umgewandelt;
    // Runs before the try block, whose handler empties the picture; a failed conversion therefore
    // leaves the old photo in place. Converted data then takes the JPEG path.
    if (!jpeg && endung != QLatin1String("bmp")) {
        umgewandelt = TBildHelper::DateiAlsJpeg(datei);
        jpeg = true;
    }
    try {
        bild.Clear();
        // Non-empty converted bytes replace the file's own content; otherwise the file is read as
        // it is.
        const QByteArray daten = umgewandelt.isEmpty() ? LiesDatei(datei) : umgewandelt;
        // The limit itself is excluded: 204799 bytes are stored directly, 204800 go through the
        // branch below.
        if (jpeg && daten.size() < kFotoGrenze) {
            TBildHelper::ReadFromStream(daten, bild, personId);
        } else {
            // Decoded first, so that a file that is no picture (or a PNG under another name) never reaches the
            // dialog.
            TBild geladen;
            // The type comes from the decoded data, not from the extension, and decides below
            // whether the file may stay a bitmap.
            const TBildTyp typ = TBildHelper::ReadFromStream(daten, geladen, personId);
            QByteArray komprimiert;
            // With no compressor, or when it returns false, the original data is judged by the
            // next branch.
            if (komprimierung && komprimierung->Komprimieren(daten, komprimiert)) {
                TBildHelper::ReadFromStream(komprimiert, bild, personId);
            } else if (typ == btBMP && daten.size() + 1 < kFotoGrenze) {
                bild.SetBild(daten, btBMP);
            } else {
                ui.Inform(QString(), QStringLiteral("Ihre Ausgewählte Datei hat eine Größe von %1 Kilobyte.\r\nIhr "
                                                    "Bild darf die Grenze von %2 Kilobyte jedoch nicht "
                                                    "überschreiten.\r\nDas gewählte Bild wird wieder entfernt.")
                                         .arg((daten.size() + 1) / 1024)
                                         .arg(kFotoGrenzeKB));
                bild.Clear();
                // The null image tells the caller to blank its display; the call further down is
                // skipped, because the picture holds no data any more.
                if (anzeigen)
                    anzeigen(QImage());
            }
        }
        if (bild.HasData() && anzeigen)
            anzeigen(bild.Image());
    } catch (...) {
        // Covers failures of the display callback too: the person ends up without a picture rather
        // than with a half-loaded one, and the caller still gets the exception.
        bild.Clear();
        throw;
    }
}

void TFotoDaten::ExportFoto(const QString& pfadOhneEndung, const TPerson& person, IUserInteraction& ui) const {
    // Tested before the right, so a person without a photo causes no warning even for a user who
    // lacks the right.
    const TBild* bild = person.Bild();
    if (!bild || !bild->HasData())
        return;
    if (!FRechte.HatRecht(kRechtSchreiben)) {
        ui.Warn(QString(), QStringLiteral("Sie haben keine Berechtigung zum Exportieren des Bildes."));
        return;
    }
    QString pfad = pfadOhneEndung;
    if (bild->BildTyp() == btJPG)
        pfad += QStringLiteral(".jpg");
    else if (bild->BildTyp() == btBMP)
        pfad += QStringLiteral(".bmp");
    else
        return;
    // The question appears only for an existing file, and any answer but Yes leaves that file
    // untouched.
    if (QFile::exists(pfad) &&
        ui.Ask(QString(),
               QStringLiteral("Eine Foto-Datei mit dem Namen \r\n%1\r\nexistiert bereits. Wollen Sie die Datei "
                              "überschreiben?")
                   .arg(pfad),
               TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) != TUserAnswer::Yes)
        return;
    // A photo that did not reach the disk must not look exported.
    QFile datei(pfad);
    // Comparing the written count catches a partial write; flush() brings out errors of buffered
    // data, which the closing in the destructor would not report.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(bild->Data()) != bild->Data().size() ||
        !datei.flush())
        throw Exception(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(pfad));
}
