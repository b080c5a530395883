/*
 * Answers the import's two conflict questions by handing the records to the Execute function of
 * the matching dialog and returning its answer unchanged; nothing is remembered between questions.
 */
#include "exchange/ui/DialogImportEntscheidung.h"

#include "exchange/ui/JahrgangsdatenVorhandenForm.h"
#include "exchange/ui/SchuelerVorhandenForm.h"

TVorhandenBehandlung TDialogImportEntscheidung::SchuelerVorhanden(const TSchueler& ASchueler,
                                                                  const TXMLSchueler& AXMLSchueler) {
    return TSchuelerVorhandenForm::Execute(ASchueler, AXMLSchueler);
}

TJahrgangsdatenBehandlung TDialogImportEntscheidung::JahrgangsdatenVorhanden(const TJahrgangsdaten& AJahrgangsdaten) {
    return TJahrgangsdatenVorhandenForm::Execute(AJahrgangsdaten);
}
