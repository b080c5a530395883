#pragma once
// TBildKomprimierungDialog: the shell's side of the model's picture compression: a picture that is too large goes
// to the compression dialog ("Bild komprimieren"), and what the user takes over there comes back as JPEG bytes.
#include "model/BildKomprimierung.h"

class QWidget;

class TBildKomprimierungDialog : public IBildKomprimierung {
public:
    // `owner` (not owned) is the dialog's owner.
    explicit TBildKomprimierungDialog(QWidget* owner) : FOwner(owner) {}

    // False when the user closed the dialog without OK, or the bytes are no picture the dialog can show.
    bool Komprimieren(const QByteArray& bild, QByteArray& jpeg) override;

private:
    QWidget* FOwner;
};
