#pragma once
// TFotoDaten: the loading of a picture file into a person's photo and the writing of a photo to a file, both gated by
// the write right (right 3) of the rights provider it is given. TApplicationData owns one for its own rights and
// offers its two functions under the same names.
#include <QtCore/QString>
#include <functional>

class IBildKomprimierung;
class IRechteProvider;
class IUserInteraction;
class QImage;
class TPerson;

class TFotoDaten {
public:
    explicit TFotoDaten(const IRechteProvider& rechte) : FRechte(rechte) {}

    // Loads a picture file into the person's picture (right 3 needed, else the warning and nothing changes):
    // ".jpg"/".jpeg" under 200 KB (204800 bytes) as they are, larger ones and ".bmp" files through `komprimierung`
    // (may be null: nothing is compressed); a bitmap the user does not compress stays a bitmap when it is under
    // 200 KB, anything else over the limit is refused with a message and leaves the person without picture.
    // Other formats Qt reads become JPEG; an unreadable file raises "Unbekanntes Grafikformat." with the formats
    // and changes nothing; later failures empty the picture and are raised. `anzeigen` (may be empty) gets it.
    void LoadFoto(const QString& datei, TPerson& person, IUserInteraction& ui, IBildKomprimierung* komprimierung,
                  const std::function<void(const QImage&)>& anzeigen = {}) const;
    // Writes the person's picture to `pfadOhneEndung` + ".jpg" or ".bmp" after asking before overwriting; needs
    // right 3 for a person with a picture; a person without one gives nothing. A file that cannot be written
    // raises.
    void ExportFoto(const QString& pfadOhneEndung, const TPerson& person, IUserInteraction& ui) const;

private:
    const IRechteProvider& FRechte;
};
