// The small commands of the menus "&Datei", "B&ericht" and "E&xtras" that no other area brings.
#include "shell/MainForm.h"

#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "shell/BefehlsSchritte.h"
#include "shell/HolvanImportModul.h"
#include "shell/ResDataModule.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>

// Both commands are made although they stay hidden, because BuildMenus looks its entries up by
// object name and records a name without an action as unknown. This therefore has to run before
// BuildMenus.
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
    // A missing module, a refused change check, an unmet prerequisite or a detail view that is not
    // released ends the import here or below, while the navigation tree is still open.
    if (!FHolvanImport || !AenderungenPruefen(*this))
        return;
    if (const QString hinweis = FHolvanImport->Voraussetzungen(); !hinweis.isEmpty()) {
        FUser->Inform(QString(), hinweis);
        return;
    }
    if (!DetailViewFreigeben(*this))
        return;
    // Past this point both ways out go through Aktualisieren(true). The returns above need no
    // refresh because they come before the tree is closed.
    CloseNavTree();
    // The refresh renews the program user and reopens the tree, also after a failed run.
    try {
        // Flush stands inside the try so that an error in it also leads to the refresh before the
        // exception goes on to the caller.
        AppData().Flush(false);
        FHolvanImport->Importieren(this, *FUser);
    } catch (...) {
        Aktualisieren(true);
        throw;
    }
    Aktualisieren(true);
}

// No member keeps this action; BuildMenus finds it by its object name. Being hidden, it does not
// count in AktualisiereBefehle, so it alone cannot bring the report menu into view.
void TMainForm::BuildBerichtBefehle() {
    // Kept in the catalogue without an effect; hidden.
    auto* debug = NewAction(QStringLiteral("acDebugAlleBerichte"), QStringLiteral("Alle Berichte (Debug)"), 0);
    debug->setVisible(false);
}

void TMainForm::BuildExtrasBefehle() {
    actVerknuefpung =
        NewAction(QStringLiteral("actVerknuefpung"), QStringLiteral("Verknüpfung generieren..."), 3);
    BefehlVerbinden(actVerknuefpung, [this] { actVerknuefpungExecute(); });
}

void TMainForm::actVerknuefpungExecute() {
    const QString datei = FOptions.VerknuepfungErstellen();
    // Success is reported only for a returned path that exists on disk; an empty path or a file
    // that is not there ends the command without a message.
    if (!datei.isEmpty() && QFileInfo::exists(datei))
        FUser->Inform(QString(), QStringLiteral("Verknüpfung \"") + datei + QStringLiteral("\" angelegt."));
}

void TMainForm::KatalogEigenschaften() {
    // What the catalogue says of the window's basic commands, which were made before it.
    struct TEigenschaft {
        const char* name;
        const char* category;
        int helpContext;
        int imageIndex;
    };
    // An image index of -1 means no picture from the list: the property is still set, but the
    // action keeps the icon it has.
    const TEigenschaft eigenschaften[] = {
        {"actProgrammBeenden", "Datei", 0, 6},  {"actUeberVerko", "Hilfe", 0, -1},
        {"AktualisierenAction", "Ansicht", 0, -1}, {"acSortAlphabetisch", "Ansicht", 0, 34},
        {"acSortMJ", "Ansicht", 0, 10},         {"acSortJM", "Ansicht", 0, 11},
        {"acToolbarShow", "Ansicht", 0, -1},    {"acFilterAktiv", "Ansicht", 0, -1},
        {"acFilterInaktiv", "Ansicht", 0, -1},  {"acFilterSelect", "Ansicht", 0, -1},
        {"actAutoSave", "Extras", 7, -1},       {"actSpeichern", "Detailview", 0, -1},
        {"actZuruecksetzen", "Detailview", 0, -1},
    };
    for (const TEigenschaft& e : eigenschaften) {
        QAction* action = findChild<QAction*>(QLatin1String(e.name));
        if (!action)
            continue;
        action->setProperty("Category", QLatin1String(e.category));
        action->setProperty("HelpContext", e.helpContext);
        action->setProperty("ImageIndex", e.imageIndex);
        // The upper bound guards against a list shorter than the table expects: index 34 of
        // acSortAlphabetisch needs at least 35 pictures, otherwise the icon is left alone.
        if (e.imageIndex >= 0 && e.imageIndex < TResDataModule::ilCommon().size())
            action->setIcon(TResDataModule::ilCommon().at(e.imageIndex));
    }
    // Unlike the table's names, these two are reached through members and without a test, so both
    // actions must exist before this method runs.
    acFilterAktiv->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    acFilterInaktiv->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
}
