#pragma once
// TListenFrame: the read-only summary frames of the list nodes of the navigation tree (pupils without group, the
// teachers list). They follow the detail-view contract with nothing to edit: never changed, never new, saving
// does nothing and succeeds, the questions answer Yes without asking. The shown list is not owned; a frame class
// names its list class and fills its numbers after each new content.
#include "shell/DetailEdit.h"
#include "shell/DetailModifiedHandling.h"
#include "shell/DetailView.h"

#include <QtWidgets/QWidget>

class TListenFrame : public QWidget, public IDetailView, public IDetailModifiedHandling, public IDetailEdit {
    Q_OBJECT

public:
    explicit TListenFrame(QWidget* parent = nullptr);
    // The content goes to nothing first (errors ignored).
    ~TListenFrame() override;

    // IDetailView
    bool Speichern() override { return true; }
    bool IstGeaendert() override { return false; }
    void Zuruecksetzen() override {}
    bool IstNeu() override { return false; }
    TtiObject* GetContent() override { return FListe; }
    // An object of another class than the frame's list raises EInvalidCast before anything changes.
    void SetContent(TtiObject* value) override;
    IMainView* GetMainView() override { return FMainView; }
    void SetMainView(IMainView* mainView) override { FMainView = mainView; }
    // The frame's own help id is 0: the main window then uses the list class's.
    int GetHelpContext() override { return 0; }
    void CheckRechte() override {}

    // IDetailModifiedHandling
    int ShowMessageNewModified() override;
    int ShowMessageModified(bool) override;
    void SetModifiedHandling(TModifiedHandling) override {}
    TModifiedHandling GetModifiedHandling() override { return fModifiedHandling; }
    void ResetModifiedHandling() override {}

    // IDetailEdit: nothing is remembered.
    QWidget* RememberFocusedControl() override { return this; }
    void SetFocusToRememberedControl() override {}

protected:
    virtual const QMetaObject& ListenKlasse() const = 0;
    // Fills the numbers for the list (nullptr: none shown).
    virtual void Fuellen(TtiObject* liste) = 0;

private:
    TtiObject* FListe = nullptr;
    IMainView* FMainView = nullptr;
    TModifiedHandling fModifiedHandling = mhNothing;
};
