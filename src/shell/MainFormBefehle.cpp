// The small commands of the menus "&Datei" and "E&xtras" that no other area brings.
#include "shell/MainForm.h"

#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "shell/BefehlsSchritte.h"
#include "shell/HolvanImportModul.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>

void TMainForm::BuildDateiBefehle() {
    // Kept in the catalogue without an effect; hidden.
    actBenutzerAbmelden = NewAction(QStringLiteral("actBenutzerAbmelden"), QStringLiteral("Benutzer abmelden"), 0);
    actBenutzerAbmelden->setVisible(false);
    QAction* holvanImport =
        NewAction(QStringLiteral("actHolvanImport"), QStringLiteral("&Daten von Holvan importieren..."), 7);
    holvanImport->setVisible(false);
    BefehlVerbinden(holvanImport, [this] { actHolvanImportExecute(); });
}

void TMainForm::actHolvanImportExecute() {
    if (!FHolvanImport || !AenderungenPruefen(*this))
        return;
    if (const QString hinweis = FHolvanImport->Voraussetzungen(); !hinweis.isEmpty()) {
        FUser->Inform(QString(), hinweis);
        return;
    }
    if (!DetailViewFreigeben(*this))
        return;
    CloseNavTree();
    // The refresh renews the program user and reopens the tree, also after a failed run.
    try {
        AppData().Flush(false);
        FHolvanImport->Importieren(this, *FUser);
    } catch (...) {
        Aktualisieren(true);
        throw;
    }
    Aktualisieren(true);
}

void TMainForm::BuildExtrasBefehle() {
    actVerknuefpung =
        NewAction(QStringLiteral("actVerknuefpung"), QStringLiteral("Verknüpfung generieren..."), 3);
    BefehlVerbinden(actVerknuefpung, [this] { actVerknuefpungExecute(); });
}

void TMainForm::actVerknuefpungExecute() {
    const QString datei = FOptions.VerknuepfungErstellen();
    if (!datei.isEmpty() && QFileInfo::exists(datei))
        FUser->Inform(QString(), QStringLiteral("Verknüpfung \"") + datei + QStringLiteral("\" angelegt."));
}
