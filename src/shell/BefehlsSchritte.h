#pragma once
// The steps that the main window's command handlers are built from:
// 1. the context object: the object of the tree node whose popup menu the command was triggered through (a popup
//    remembers itself until its triggered command has run); from the main menu, a shortcut or code there is none;
// 2. the changes check: the shown frame settles its changes, or the command ends;
// 3. the frame release: the frame gives up its content (and is freed), or the command ends;
// 4. the tree bracket: the tree emptied before work that changes what it shows and filled again afterwards, also
//    when the work fails;
// 5. the refresh: TMainForm::Aktualisieren;
// 6. the messages: the window's IUserInteraction (TMainForm::UserInteraction);
// 7. finding an entry of the menus by its object name, never by position or caption.
#include "shell/DetailView.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <exception>

class QAction;
class QMenu;
class TMainForm;
class TtiObject;

// Remembers the popup menu through which a command is being triggered. A popup counts from its opening until the
// command triggered through it has run; a popup closed without a command is forgotten once the event that closed
// it has been handled.
class TPopupKontext : public QObject {
public:
    explicit TPopupKontext(QObject* parent = nullptr) : QObject(parent) {}

    // Watches the popup's opening, closing and triggering.
    void Beobachten(QMenu* popup);
    // The popup a command is being triggered through; nullptr when none.
    QMenu* Popup() const { return FPopup; }
    // The popup when `action` is one of its entries (in it or in one of its submenus), else nullptr.
    QMenu* PopupVon(const QAction* action) const;

    // A command runs: the remembered popup stays until its end (a modal dialog of the command runs the event loop).
    class TLauf {
    public:
        explicit TLauf(TPopupKontext& kontext) : FKontext(kontext) { ++FKontext.FLaeufe; }
        ~TLauf() { --FKontext.FLaeufe; }
        TLauf(const TLauf&) = delete;
        TLauf& operator=(const TLauf&) = delete;

    private:
        TPopupKontext& FKontext;
    };

private:
    void Vergessen(QMenu* popup);

    QMenu* FPopup = nullptr;
    int FLaeufe = 0;
};

// Step 1: the object of the node the action's popup was opened for; nullptr when the action was not triggered
// through a popup of the window's tree.
TtiObject* KontextObjekt(TMainForm& form, const QAction* action);
// The same, only when the object is of class T.
template <class T> T* KontextObjekt(TMainForm& form, const QAction* action) {
    return qobject_cast<T*>(KontextObjekt(form, action));
}

// Step 2: false when the frame may not be left; the command ends then.
bool AenderungenPruefen(TMainForm& form);
// Step 3: cdvOther and `freeFrame` unless a command says otherwise; false when the frame kept its content.
bool DetailViewFreigeben(TMainForm& form, bool freeFrame = true, TCloseDetailViewArt art = cdvOther);

// Step 4: the tree is emptied on construction and filled again on destruction (also after an exception).
class TBaumKlammer {
public:
    explicit TBaumKlammer(TMainForm& form);
    ~TBaumKlammer();
    TBaumKlammer(const TBaumKlammer&) = delete;
    TBaumKlammer& operator=(const TBaumKlammer&) = delete;

private:
    TMainForm& FForm;
};

// Step 7: the action of that object name below the window, or the entry of the submenu of that name; nullptr when
// there is none.
QAction* FindeMenuEintrag(const QObject& fenster, const QString& name);
