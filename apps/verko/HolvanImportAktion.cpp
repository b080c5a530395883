#include "HolvanImportAktion.h"

#include "exchange/ui/HolvanImportAufruf.h"
#include "shell/ModalDialog.h"
#include "shell/ZusatzWarnungForm.h"

QString THolvanImportModul::Voraussetzungen() {
    return HolvanImportVoraussetzungen();
}

void THolvanImportModul::Importieren(QWidget* hauptfenster, IUserInteraction& ui) {
    HolvanImportAusfuehren(hauptfenster, ui,
                           [](const QString& caption, const QString& text) {
                               return TZusatzWarnungForm::ZeigeZusatzWarnung(caption, text) == mrOk;
                           },
                           {});
}
