#pragma once
// TVerantwortlicherEditForm: the modal guardian dialog around the guardian frame. It never saves: OK accepts valid
// data and sets Save, every other way out discards what was changed in it. Without right 3 it only shows the
// guardian ("Verantwortlichen anzeigen", no OK button; Ctrl+S closes it like cancelling).
#include "shell/ModalDialog.h"

#include <memory>

class IUserInteraction;
class QPushButton;
class TGruppe;
class TVerantwortlicher;
class TVerantwortlicherEditFrame;

class TVerantwortlicherEditForm : public TModalDialog {
    Q_OBJECT

public:
    // `user` (not owned) shows the validation error; null: message boxes on the dialog.
    explicit TVerantwortlicherEditForm(QWidget* owner = nullptr, IUserInteraction* user = nullptr);
    ~TVerantwortlicherEditForm() override;

    TVerantwortlicher* Verantwortlicher() const;
    // Shows the guardian (not owned) and makes the frame visible; before Gruppe and TabIndex.
    void SetVerantwortlicher(TVerantwortlicher* value);
    TGruppe* Gruppe() const;
    void SetGruppe(TGruppe* value);
    int TabIndex() const;
    void SetTabIndex(int value);
    bool Save() const { return FSave; }
    void SetSave(bool value) { FSave = value; }

    TVerantwortlicherEditFrame& Frame() const { return *FFrame; }
    // OK, its action and Ctrl+S.
    void btnOkClick();
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    IUserInteraction& User();

    TVerantwortlicherEditFrame* FFrame;
    QPushButton* btnOk;
    QPushButton* btnAbbrechen;
    bool FbInOK = false;
    bool FSave = false;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
};
