#include "model/BildHelper.h"

namespace {

const QByteArray PngSignature("\x89PNG\r\n\x1A\n", 8);

// The kind by the first bytes; PNG and unknown data raise with the person's identifier when there is one.
TBildTyp Signature(const QByteArray& stream, const QString* personId) {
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
        try {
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

TDefekteBilderUebergehen::TDefekteBilderUebergehen() : FVorher(tDefekteBilderUebergehen) {
    tDefekteBilderUebergehen = true;
}

TDefekteBilderUebergehen::~TDefekteBilderUebergehen() {
    tDefekteBilderUebergehen = FVorher;
}

bool TDefekteBilderUebergehen::Aktiv() {
    return tDefekteBilderUebergehen;
}
