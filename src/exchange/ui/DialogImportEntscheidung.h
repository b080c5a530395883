#pragma once
// The import's conflict questions as the two dialogs.
#include "exchange/ImportExportTypes.h"

class TDialogImportEntscheidung : public IImportEntscheidung {
public:
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler& ASchueler, const TXMLSchueler& AXMLSchueler) override;
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten& AJahrgangsdaten) override;
};
