#pragma once
// TFormSuchenErsetzen ("Suchen und Ersetzen"): asks what to look for in the pupils' remarks and what to put in its
// place. It only collects the input; the pupil frame runs the replacement after "&Start".
#include "shell/ModalDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TFormSuchenErsetzen : public TModalDialog {
    Q_OBJECT

public:
    explicit TFormSuchenErsetzen(QWidget* owner = nullptr);

    // mrOk for "&Start", mrCancel for "&Abbruch".
    int ShowModal() { return exec(); }

    QString Suchtext() const;
    QString ErsetzenText() const;
    // Empty remarks are the target; the search text is kept all the same, the caller decides what it uses.
    bool LeerText() const;

private:
    void LeerTextGeaendert();

    QLabel* lblSuchen;
    QLineEdit* edtSuchen;
    QLineEdit* edtErsetzen;
    QCheckBox* cbLeertext;
};
