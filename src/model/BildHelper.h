#pragma once
// Reading a picture from bytes: JPEG and BMP are told apart by their signature; PNG and anything else are refused.
// Photo files of the other formats Qt reads are converted to JPEG, the form photos are stored in.
#include "base/Exception.h"
#include "model/Bild.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

// Picture data of a kind the program does not take, or that cannot be decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

class TBildHelper {
public:
    // The kind of the data and the decoded picture. Raises EInvalidGraphic ("Bildtyp PNG wird nicht
    // unterstützt.", "Unbekannter Bildtyp", or a decoding failure); `graphic` is then null.
    static TBildTyp ReadFromStream(const QByteArray& stream, QImage& graphic);
    // Loads the data into the person's picture: its Data becomes the bytes and its kind btJPG or btBMP. The
    // messages name the person ("... für Person mit der Id %s ..."). PNG and unknown data leave the picture as it
    // was; data that cannot be decoded leaves it empty (no data, btLeer). The exception passes on.
    // While a TDefekteBilderUebergehen lives on this thread, the exception is not raised: the picture is left
    // empty (btLeer) with the message in its LeseFehler, and the result is btLeer.
    static TBildTyp ReadFromStream(const QByteArray& stream, TBild& bild, const QString& personId);

    // The extensions (lower case, without dot) of the files a photo is loaded from: "jpg", "jpeg" and "bmp", kept
    // as they are, then "png" and every other format the installed Qt reads, converted to JPEG.
    static QStringList FotoEndungen();
    // The same as patterns for a file dialog: "*.jpg *.jpeg *.bmp *.png ...".
    static QString FotoMuster();
    // The name filters of a file dialog that picks a photo: all of them first, then JPEG, bitmaps and PNG.
    static QStringList FotoDateiFilter();
    // The picture of the file as JPEG bytes (transparent parts white). A file Qt cannot read raises
    // EInvalidGraphic: "Unbekanntes Grafikformat.", the file, and the formats a photo may have.
    static QByteArray DateiAlsJpeg(const QString& datei);
};

// For the export of pupils: while one lives (on this thread), a stored picture that cannot be taken does not fail
// the read of its person; the picture reads as empty with its reason, and the export leaves it out and says so.
class TDefekteBilderUebergehen {
public:
    TDefekteBilderUebergehen();
    ~TDefekteBilderUebergehen();
    TDefekteBilderUebergehen(const TDefekteBilderUebergehen&) = delete;
    TDefekteBilderUebergehen& operator=(const TDefekteBilderUebergehen&) = delete;
    static bool Aktiv();

private:
    bool FVorher;
};
