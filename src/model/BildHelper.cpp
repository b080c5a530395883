/*
 * Turns stored bytes or a photo file into picture data the program can keep. Stored bytes pass
 * Signature, which tells the kind, and then Decode, which proves that Qt can read them; only then
 * does a TBild receive them. Refusals travel as EInvalidGraphic, and a switch per thread decides
 * whether the TBild overload passes them on or records them in the picture. Photo files take their
 * own path: DateiAlsJpeg decodes them and encodes the pixels anew as JPEG.
 */
#include "model/BildHelper.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

namespace {

const QByteArray PngSignature("\x89PNG\r\n\x1A\n", 8);

// The kind by the first bytes; PNG and unknown data raise with the person's identifier when there is one.
TBildTyp Signature(const QByteArray& stream, const QString* personId) {
    // The casts matter where char is signed: the byte 0xFF would then compare as -1 and never
    // match. The size test guards the two index accesses.
    if (stream.size() >= 2 && static_cast<unsigned char>(stream[0]) == 0xFF &&
        static_cast<unsigned char>(stream[1]) == 0xD8)
        return btJPG;
    if (stream.startsWith("BM"))
        return btBMP;
    if (stream.startsWith(PngSignature))
        throw EInvalidGraphic(
            personId ? QStringLiteral("Bildtyp PNG für Person mit der Id %1 wird nicht unterstützt.").arg(*personId)
                     : QStringLiteral("Bildtyp PNG wird nicht unterstützt."));
    throw EInvalidGraphic(personId ? QStringLiteral("Unbekannter Bildtyp für Person mit der Id %1.").arg(*personId)
                                   : QStringLiteral("Unbekannter Bildtyp"));
}

void Decode(const QByteArray& stream, TBildTyp typ, QImage& graphic) {
    if (!graphic.loadFromData(stream, typ == btJPG ? "JPG" : "BMP")) {
        graphic = QImage();
        throw EInvalidGraphic(typ == btJPG ? QStringLiteral("Das JPEG-Bild ist ungültig.")
                                           : QStringLiteral("Die Bitmap ist ungültig."));
    }
}

} // namespace

TBildTyp TBildHelper::ReadFromStream(const QByteArray& stream, QImage& graphic) {
    graphic = QImage();
    const TBildTyp typ = Signature(stream, nullptr);
    Decode(stream, typ, graphic);
    return typ;
}

TBildTyp TBildHelper::ReadFromStream(const QByteArray& stream, TBild& bild, const QString& personId) {
    bild.SetLeseFehler(QString());
    try {
        const TBildTyp typ = Signature(stream, &personId);
        // Signature stays outside this inner try, so only a decoding failure empties the picture
        // here.
        try {
            // Decoded only as a test and then dropped; the picture keeps the original bytes, not a
            // new encoding.
            QImage graphic;
            Decode(stream, typ, graphic);
        } catch (...) {
            bild.SetData(QByteArray());
            bild.SetBildTyp(btLeer);
            throw;
        }
        bild.SetData(stream);
        bild.SetBildTyp(typ);
        return typ;
    } catch (const EInvalidGraphic& e) {
        // Reached by both refusals, that of Signature and that of Decode. With the switch on, the
        // picture is emptied here in either case, since the inner block did not run for a refused
        // signature.
        if (!TDefekteBilderUebergehen::Aktiv())
            throw;
        bild.SetData(QByteArray());
        bild.SetBildTyp(btLeer);
        bild.SetLeseFehler(e.Message());
        return btLeer;
    }
}

namespace {
thread_local bool tDefekteBilderUebergehen = false;
} // namespace

// Remembers the earlier value so that these objects can be nested: the inner one puts back true,
// and the switch goes off only when the outer one restores false.
TDefekteBilderUebergehen::TDefekteBilderUebergehen() : FVorher(tDefekteBilderUebergehen) {
    tDefekteBilderUebergehen = true;
}

TDefekteBilderUebergehen::~TDefekteBilderUebergehen() {
    tDefekteBilderUebergehen = FVorher;
}

bool TDefekteBilderUebergehen::Aktiv() {
    return tDefekteBilderUebergehen;
}

QStringList TBildHelper::FotoEndungen() {
    QStringList endungen{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp")};
    // PNG, the most common of the others, first of them; it is read whenever Qt runs.
    endungen << QStringLiteral("png");
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString endung = QString::fromLatin1(format).toLower();
        // Qt's list can name the endings above again; the test on the lower-case form keeps one of
        // each, and the fixed ones stay in front.
        if (!endungen.contains(endung))
            endungen << endung;
    }
    return endungen;
}

QString TBildHelper::FotoMuster() {
    QStringList muster;
    for (const QString& endung : FotoEndungen())
        muster << QStringLiteral("*.") + endung;
    return muster.join(u' ');
}

QStringList TBildHelper::FotoDateiFilter() {
    return {QStringLiteral("Alle Bilder (%1)").arg(FotoMuster()), QStringLiteral("JPEG-Grafikdatei (*.jpg *.jpeg)"),
            QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("PNG-Grafikdatei (*.png)")};
}

QByteArray TBildHelper::DateiAlsJpeg(const QString& datei) {
    QImageReader reader(datei);
    // Applies the rotation or mirroring noted in the file's metadata. Only pixels are drawn into
    // the new image, so without this a photo taken with a turned camera would come out on its
    // side.
    reader.setAutoTransform(true);
    const QImage gelesen = reader.read();
    if (gelesen.isNull())
        throw EInvalidGraphic(QStringLiteral("Unbekanntes Grafikformat.\r\nDie Datei \"%1\" kann nicht als Foto "
                                             "übernommen werden. Möglich sind Bilder der Formate %2.")
                                  .arg(QDir::toNativeSeparators(datei), FotoMuster()));
    // JPEG has no transparency: what shows through is the white of a passport photo's background.
    QImage bild(gelesen.size(), QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        // The surrounding block destroys the painter, and so finishes the drawing, before the
        // writer reads the image.
        QPainter painter(&bild);
        painter.drawImage(0, 0, gelesen);
    }
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    // The format is given by name because a buffer has no file extension to derive it from.
    QImageWriter writer(&puffer, "JPG");
    writer.setQuality(90);
    if (!writer.write(bild))
        throw EInvalidGraphic(QStringLiteral("Das Bild der Datei \"%1\" kann nicht als JPEG gespeichert werden.")
                                  .arg(QDir::toNativeSeparators(datei)));
    return jpeg;
}
