/*
 * Checks how picture data is recognised by its first bytes and what becomes of the target when the
 * data is refused. Real JPEG and bitmap data is produced through Qt, and each sample goes through
 * both forms of ReadFromStream, the one that fills a QImage and the one that fills a TBild and
 * names the person in its messages. A refused kind leaves the TBild as it was, whereas data with
 * an accepted signature that cannot be decoded empties it.
 */
#include "model/BildHelper.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

// The size of 8 by 6 is what the tests compare after decoding, so both places have to change
// together. Saving depends on Qt being able to write the format; if it cannot, the expectation
// here reports it before the odd data confuses a later check.
QByteArray Encoded(const char* format) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

TEST(BildHelper, TellsThePictureKindBySignature) {
    struct Case {
        const char* name;
        QByteArray data;
        TBildTyp typ;    // btUnbekannt: refused
        const char* own; // message without a person
        const char* person;
    } cases[] = {
        {"JPEG", Encoded("JPG"), btJPG, nullptr, nullptr},
        {"bitmap", Encoded("BMP"), btBMP, nullptr, nullptr},
        {"PNG signature alone", QByteArray("\x89PNG\r\n\x1A\n", 8), btUnbekannt, "Bildtyp PNG wird nicht unterstützt.",
         "Bildtyp PNG für Person mit der Id 4711 wird nicht unterstützt."},
        {"one byte", QByteArray("\xFF", 1), btUnbekannt, "Unbekannter Bildtyp",
         "Unbekannter Bildtyp für Person mit der Id 4711."},
        {"empty", QByteArray(), btUnbekannt, "Unbekannter Bildtyp", "Unbekannter Bildtyp für Person mit der Id 4711."},
        {"GIF", QByteArray("GIF89a", 6), btUnbekannt, "Unbekannter Bildtyp",
         "Unbekannter Bildtyp für Person mit der Id 4711."},
    };
    for (const Case& c : cases) {
        QImage graphic;
        TBild bild;
        if (c.typ != btUnbekannt) {
            EXPECT_EQ(TBildHelper::ReadFromStream(c.data, graphic), c.typ) << c.name;
            EXPECT_EQ(graphic.size(), QSize(8, 6)) << c.name;
            EXPECT_EQ(TBildHelper::ReadFromStream(c.data, bild, "4711"), c.typ) << c.name;
            EXPECT_EQ(bild.BildTyp(), c.typ) << c.name;
            // The picture keeps the bytes exactly as they came in; they are not encoded anew after
            // decoding.
            EXPECT_EQ(bild.Data(), c.data) << c.name;
            continue;
        }
        try {
            TBildHelper::ReadFromStream(c.data, graphic);
            ADD_FAILURE() << c.name << ": taken";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.own)) << c.name;
            EXPECT_TRUE(graphic.isNull()) << c.name;
        }
        // A refused kind leaves the person's picture as it was.
        bild.SetData(Encoded("JPG"));
        bild.SetBildTyp(btJPG);
        try {
            TBildHelper::ReadFromStream(c.data, bild, "4711");
            ADD_FAILURE() << c.name << ": taken for the person";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.person)) << c.name;
        }
        EXPECT_EQ(bild.BildTyp(), btJPG) << c.name;
        EXPECT_TRUE(bild.HasData()) << c.name;
    }
}

// Both samples start like an accepted kind, with FF D8 or "BM", so they pass the signature check
// and fail only at decoding. The bitmap set beforehand must then be gone, both data and kind.
TEST(BildHelper, DataThatCannotBeDecodedEmptiesThePicture) {
    const QByteArray broken[] = {QByteArray("\xFF\xD8 kein JPEG", 13), QByteArray("BM kein Bitmap")};
    for (const QByteArray& data : broken) {
        TBild bild;
        bild.SetData(Encoded("BMP"));
        bild.SetBildTyp(btBMP);
        EXPECT_THROW(TBildHelper::ReadFromStream(data, bild, "1"), EInvalidGraphic) << data.toStdString();
        EXPECT_EQ(bild.BildTyp(), btLeer);
        EXPECT_FALSE(bild.HasData());
    }
}

} // namespace
