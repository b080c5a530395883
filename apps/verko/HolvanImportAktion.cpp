/*
 * Adds a hidden import command to the main window and, when it is triggered, runs the import
 * against that window through a small adapter. The import code thus sees only the
 * IHolvanImportHauptfenster interface, while the adapter forwards its calls to the window.
 */
#include "HolvanImportAktion.h"

#include "exchange/ui/HolvanImportAufruf.h"
#include "shell/MainForm.h"
#include "shell/ModalDialog.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

namespace {

class TMainFormHolvanImport : public IHolvanImportHauptfenster {
public:
    explicit TMainFormHolvanImport(TMainForm& mainForm) : FMainForm(mainForm) {}
    bool CheckDetailViewModified() override { return FMainForm.CheckDetailViewModified(); }
    void DetailUndBaumSchliessen() override {
        FMainForm.CloseDetailView(cdvModul);
        FMainForm.CloseNavTree();
    }
    void Aktualisieren() override { FMainForm.Aktualisieren(true); }
    QWidget* Fenster() override { return &FMainForm; }
    IUserInteraction& UI() override { return FMainForm.UserInteraction(); }

private:
    TMainForm& FMainForm;
};

} // namespace

void HolvanImportAktionEinrichten(TMainForm& mainForm) {
    auto* action = new QAction(QStringLiteral("&Daten von Holvan importieren..."), &mainForm);
    action->setObjectName(QStringLiteral("actHolvanImport"));
    action->setProperty("Tag", 7);
    action->setVisible(false);
    // The window as context object ends the connection with it, so the captured reference is not
    // used after its destruction. The adapter lives on the stack for one run of the command.
    QObject::connect(action, &QAction::triggered, &mainForm, [&mainForm] {
        TMainFormHolvanImport hauptfenster(mainForm);
        HolvanImportBefehl(hauptfenster, [](const QString& caption, const QString& text) {
            return TZusatzWarnungForm::ZeigeZusatzWarnung(caption, text) == mrOk;
        });
    });
    if (auto* datei = mainForm.findChild<QMenu*>(QStringLiteral("mnuDatei"))) {
        const QList<QAction*> eintraege = datei->actions();
        // A menu with A, B and C becomes A, B, import, C; in an empty menu the null position
        // appends.
        datei->insertAction(eintraege.isEmpty() ? nullptr : eintraege.last(), action);
    } else {
        mainForm.addAction(action);
    }
}
