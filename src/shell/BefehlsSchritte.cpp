#include "shell/BefehlsSchritte.h"

#include "base/Exception.h"
#include "controls/VirtualObjectTree.h"
#include "shell/DetailViewHost.h"
#include "shell/MainForm.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

void TPopupKontext::Beobachten(QMenu* popup) {
    connect(popup, &QMenu::aboutToShow, this, [this, popup] { FPopup = popup; });
    // The menu closes before its command runs; what closed it without a command has been handled when the queued
    // call comes, and a command still running keeps its popup.
    connect(popup, &QMenu::aboutToHide, this,
            [this, popup] { QTimer::singleShot(0, this, [this, popup] { Vergessen(popup); }); });
    // Emitted after the triggered command has run.
    connect(popup, &QMenu::triggered, this, [this, popup] {
        if (FPopup == popup && FLaeufe == 0)
            FPopup = nullptr;
    });
}

void TPopupKontext::Vergessen(QMenu* popup) {
    if (FPopup == popup && FLaeufe == 0 && !popup->isVisible())
        FPopup = nullptr;
}

namespace {

bool EnthaeltAktion(const QMenu* menu, const QAction* action) {
    for (const QAction* eintrag : menu->actions()) {
        if (eintrag == action)
            return true;
        if (const QMenu* sub = eintrag->menu(); sub && EnthaeltAktion(sub, action))
            return true;
    }
    return false;
}

} // namespace

QMenu* TPopupKontext::PopupVon(const QAction* action) const {
    if (!FPopup || !action || !EnthaeltAktion(FPopup, action))
        return nullptr;
    return FPopup;
}

TtiObject* KontextObjekt(TMainForm& form, const QAction* action) {
    QMenu* popup = form.PopupKontext().PopupVon(action);
    return popup ? form.Tree().GetPopupObject(popup) : nullptr;
}

bool AenderungenPruefen(TMainForm& form) {
    return form.CheckDetailViewModified();
}

bool DetailViewFreigeben(TMainForm& form, bool freeFrame, TCloseDetailViewArt art) {
    return form.DetailViewHost().CloseDetailView(art, freeFrame);
}

TBaumKlammer::TBaumKlammer(TMainForm& form) : FForm(form) {
    FForm.CloseNavTree();
}

TBaumKlammer::~TBaumKlammer() {
    try {
        FForm.OpenNavTree();
    } catch (...) {
        // The failure of the work is the one the user hears of.
    }
}

QAction* FindeMenuEintrag(const QObject& fenster, const QString& name) {
    if (auto* action = fenster.findChild<QAction*>(name))
        return action;
    if (auto* menu = fenster.findChild<QMenu*>(name))
        return menu->menuAction();
    return nullptr;
}
