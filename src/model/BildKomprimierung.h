#pragma once
// IBildKomprimierung: how the model hands a picture that is too large to the user's compression dialog without
// knowing the dialog; the shell implements it with TCompressImageForm, tests script it.
#include <QtCore/QByteArray>

// A picture is stored as it is only below this size (200 KB); the compression dialog offers OK only below it too.
constexpr qint64 cBildGrenze = 200 * 1024;

class IBildKomprimierung {
public:
    virtual ~IBildKomprimierung() = default;
    // Offers `bild` (the bytes of a JPEG or bitmap file). True when the user took a compressed picture, whose
    // JPEG bytes (fewer than cBildGrenze) are then in `jpeg`; false when he closed the dialog without.
    virtual bool Komprimieren(const QByteArray& bild, QByteArray& jpeg) = 0;
};
