// The small commands of the menus "&Datei" and "E&xtras" that no other area brings.
#include "shell/MainForm.h"

#include "base/UserInteraction.h"
#include "model/Options.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>

void TMainForm::BuildDateiBefehle() {
    // Kept in the catalogue without an effect; hidden.
    actBenutzerAbmelden = NewAction(QStringLiteral("actBenutzerAbmelden"), QStringLiteral("Benutzer abmelden"), 0);
    actBenutzerAbmelden->setVisible(false);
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
