#pragma once
// TKatalogEditForm: the modal dialog of a catalogue: its frame above the buttons "Speichern", "Zurücksetzen" and
// "Schließen" (Escape, modal result OK), Ctrl+S (actSpeichernShortcut) and F5 (actRefresh). Every command and the
// closing first move the focus to "Schließen" and end a running in-place edit, so that its value is stored before
// the save, the reset or the close. A member names its frame and may change where the focus goes.
#include "shell/ModalDialog.h"

class IUserInteraction;
class QAction;
class QPushButton;
class TKatalogEditFrame;

class TKatalogEditForm : public TModalDialog {
    Q_OBJECT

public:
    // `user` (not owned) shows the concurrency warning; null: message boxes on the dialog.
    explicit TKatalogEditForm(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TKatalogEditForm() override;

    TKatalogEditFrame& Frame() const { return *FFrame; }
    // The enabled states of "Speichern" (changed and right 3) and "Zurücksetzen" (changed).
    void AktualisiereBefehle();
    // The changes of the list are settled (the question of the list switch, errors dropped) and the frame lets
    // go of it: what a closing dialog does before its caller goes on.
    void InhaltAbschliessen();

    QPushButton* btnSpeichern;
    QPushButton* btnZuruecksetzen;
    QPushButton* btnClose;
    QAction* actSpeichernShortcut;
    QAction* actRefresh;

protected:
    // The member's frame; called once by SetFrame.
    void SetFrame(TKatalogEditFrame* frame);
    // The four commands (the two buttons, Ctrl+S and F5) carry Tag 3 and get the rights rule each time the dialog
    // is shown: a user without right 3 gets neither buttons nor shortcuts to save or reset.
    void SetBefehleMitRecht();
    // Where the focus goes: after "Zurücksetzen" (to the button by default) and after Ctrl+S (the tree).
    virtual bool ZuruecksetzenFokusAufButton() const { return true; }
    virtual bool SpeichernShortcutFokusZurueck() const { return true; }
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

    void SpeichernClick();
    void ZuruecksetzenClick();
    void SpeichernShortcut();
    void Refresh();

    IUserInteraction& User();

private:
    void FokusAufSchliessen();

    TKatalogEditFrame* FFrame = nullptr;
    bool FBefehleMitRecht = false;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
};
