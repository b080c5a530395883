#pragma once
// TDetailFrame: the standard behaviour of a frame hosted in the main window's detail area: taking a new content
// (settling the changes of the old one first), the comparison copy, saving, discarding, the remembered answer of
// the save question and the page memory. A frame class derives from it, names its model class and its question,
// and fills in the frame-specific steps.
//
// Ownership: the frame owns its comparison copy, and the shown object only while that object was never stored; every
// other object belongs to its list in the application data. The main window owns the frame.
#include "base/Exception.h"
#include "model/BaseObject.h"
#include "model/SpeicherErgebnis.h"
#include "shell/DetailEdit.h"
#include "shell/DetailModifiedHandling.h"
#include "shell/DetailView.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <memory>

class IUserInteraction;
class QTabWidget;
class TObjectAwarenessController;
class TtiObjectErrors;

// An object of another class than the frame's was handed to SetContent.
class EInvalidCast : public Exception {
public:
    EInvalidCast() : Exception(QStringLiteral("Ungültige Typumwandlung")) {}
};

class TDetailFrame : public QWidget, public IDetailView, public IDetailModifiedHandling, public IDetailEdit {
    Q_OBJECT

public:
    // `user` (not owned) asks the save question and shows the validation errors; null: message boxes on the frame.
    explicit TDetailFrame(IUserInteraction* user = nullptr);
    // Drops the comparison copy and a new object that was never stored, without asking or saving; the host
    // settles the content (SetContent(nullptr)) before it frees a frame.
    ~TDetailFrame() override;

    // IDetailView
    bool Speichern() override;
    bool IstGeaendert() override;
    void Zuruecksetzen() override;
    bool IstNeu() override;
    TtiObject* GetContent() override;
    void SetContent(TtiObject* value) override;
    IMainView* GetMainView() override { return FMainView; }
    void SetMainView(IMainView* mainView) override;
    int GetHelpContext() override;
    void CheckRechte() override {}

    // IDetailModifiedHandling
    int ShowMessageNewModified() override { return ShowMessageModified(true); }
    int ShowMessageModified(bool bRemember) override;
    void SetModifiedHandling(TModifiedHandling value) override { fModifiedHandling = value; }
    TModifiedHandling GetModifiedHandling() override { return fModifiedHandling; }
    void ResetModifiedHandling() override { fModifiedHandling = mhUnknown; }

    // IDetailEdit
    QWidget* RememberFocusedControl() override;
    void SetFocusToRememberedControl() override;

    TBaseObject* Content() const { return FContent; }
    // Binds the frame's object-aware controls to the shown object (a QObject of the frame).
    TObjectAwarenessController& ObjectAwarenessController() const { return *FObjectAwarenessController; }
    TBaseObject* ContentCopy() const { return FKopie.get(); }
    // The help context of the frame itself.
    void SetHelpContext(int value) { FHelpContext = value; }

protected:
    // The frame's model class; SetContent accepts it and its subclasses.
    virtual const QMetaObject& ContentClass() const = 0;
    // The frame's own save question ("Es wurden ... geändert. Wollen Sie die Änderungen speichern?").
    virtual QString ModifiedQuestion() const = 0;
    // The name the page memory keeps the active page under; the class name by default.
    virtual QString PageMemoryName() const;
    // The frame's page control, when it has one.
    virtual QTabWidget* PageControl() const { return nullptr; }
    // Binds the controls to the object (nullptr: unbinds them); called with nullptr before the frame changes its
    // object and with the object afterwards. The standard binding sets the controller's DataObject; a frame that
    // copies values into plain editors replaces it.
    virtual void BindControls(TBaseObject* object);
    // Frame-specific filling after a new content was stored (combo lists, labels, sub-frames).
    virtual void FillContent() {}
    // The old content is settled (saved or discarded) and the frame lets go of it next, freeing it when it was never
    // stored: whatever of the frame still holds parts of it lets go first.
    virtual void ReleaseContent() {}
    // The save's skeleton (Speichern): validate, ask, BeforeSave, SaveContent, renew the copy, AfterSave, notify the
    // host. A frame fills the hooks and overrides Speichern only for what comes around the whole save.
    //
    // The check before anything is asked or written; the object's own IsValid by default. A frame that stores other
    // records beside an unchanged object may leave the object's rules to the save that changes it.
    virtual bool ValidateContent(TtiObjectErrors& errors);
    // The frame's questions after the validation; false ends the save with nothing written.
    virtual bool ConfirmSave() { return true; }
    virtual void BeforeSave() {}
    // Writes the shown object and whatever the frame stores besides it; the object's own Save by default. A failure
    // of the object's own Save raises (to the host's save road); a failed follow-up step comes back in the outcome:
    // the object is stored then, and the steps left stay marked for the next save. A failed outcome that names
    // nothing stored ends the save as if nothing was written.
    virtual TSpeicherErgebnis SaveContent();
    // Runs once the object is stored, also when a follow-up step failed (a new object joins its owner's list).
    virtual void AfterSave() {}
    // Objects with owned lists that a discard must restore use Assign; the others AssignFlat.
    virtual bool RestoreOwnedLists() const { return false; }
    // True for a frame whose caller keeps the content (a dialog's object, a record of a list the caller holds):
    // taking a new content then neither asks about nor saves or discards the old one's changes, and neither that
    // nor the frame's end frees a new one.
    virtual bool ContentBelongsToCaller() const { return false; }

    IUserInteraction& User();

private:
    void SetContentObject(TBaseObject* value);
    void StorePageIndex();
    void RestorePageIndex();

    TObjectAwarenessController* FObjectAwarenessController; // a child of the frame
    // Guarded: a caller's content may go before the frame.
    QPointer<TBaseObject> FContent;
    // The hook's answer for the shown content, kept for the destructor, where it can no longer be asked.
    bool FFreesNewContent = true;
    std::unique_ptr<TBaseObject> FKopie;
    IMainView* FMainView = nullptr;
    TModifiedHandling fModifiedHandling = mhUnknown;
    QPointer<QWidget> fRemFocusControl;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
    int FHelpContext = 0;
    bool FPageSignalConnected = false;
};
