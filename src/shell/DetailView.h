#pragma once
// IDetailView: what the main window asks of every frame it hosts in its detail area. Frames and the main window are
// not reference-counted: an IDetailView pointer never owns the frame; the main window that created the frame frees
// it. The reason a detail area is closed travels with every command that needs it closed.
#include <QtCore/QString>

class IMainView;
class TtiObject;

enum TCloseDetailViewArt : int { cdvSelect, cdvLeave, cdvExit, cdvAktualisieren, cdvModul, cdvOther, cdvVerkoTool };

class IDetailView {
public:
    virtual ~IDetailView() = default;

    // Validates and saves the shown object (and what the frame saves besides), renews the copy and tells the main
    // view; true when saved. Exceptions of the save reach the caller.
    virtual bool Speichern() = 0;
    // Unsaved changes of the shown object (or of a sub-frame's); false without an object.
    virtual bool IstGeaendert() = 0;
    // The object takes back the values of the copy; the controls show them.
    virtual void Zuruecksetzen() = 0;
    // The shown object was never stored (posCreate).
    virtual bool IstNeu() = 0;
    virtual TtiObject* GetContent() = 0;
    // Shows another object, or none for nullptr; settles the changes of the old one first. An object of another
    // class than the frame's raises EInvalidCast before anything changes.
    virtual void SetContent(TtiObject* value) = 0;
    virtual IMainView* GetMainView() = 0;
    virtual void SetMainView(IMainView* mainView) = 0;
    // The active page's help context when it has one, else the frame's; 0 for none.
    virtual int GetHelpContext() = 0;
    // Enables, disables or hides the frame's own controls by the user's rights; the frame calls it itself.
    virtual void CheckRechte() = 0;
};
