/*
 * Runs the modal compression dialog on one picture and fills jpeg only after OK with a size the
 * form accepts; otherwise jpeg stays untouched.
 */
#include "shell/BildKomprimierungDialog.h"

#include "base/Exception.h"
#include "shell/CompressImageForm.h"

bool TBildKomprimierungDialog::Komprimieren(const QByteArray& bild, QByteArray& jpeg) {
    TCompressImageForm dialog(FOwner);
    try {
        dialog.SetJPEGSource(bild);
    } catch (const Exception&) {
        return false;
    }
    if (dialog.exec() != mrOk || !TCompressImageForm::OkErlaubt(dialog.NewFileSize()))
        return false;
    jpeg = dialog.JPEGImage();
    return true;
}
