/*
 * Asks a three-way question through the shared dialog, hiding its bold question line, and returns
 * the result of exec.
 */
#include "shell/ZusatzFrageForm.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TZusatzFrageForm::TZusatzFrageForm(QWidget* parent) : TZusatzDialog(parent) {
    setObjectName("ZusatzFrageForm");
    FrageLabel()->hide();
    AddButton(QStringLiteral("Ja"), "btnJa", mrYes);
    AddButton(QStringLiteral("Nein"), "btnNein", mrNo);
    QPushButton* cancel = AddButton(QStringLiteral("Abbrechen"), "btnCancel", mrCancel);
    SetDefaultButton(cancel);
    SetCancelButton(cancel);
    SetInitialFocus(cancel);
}

int TZusatzFrageForm::ZeigeZusatzFrage(const QString& caption, const QString& text) {
    // Given no parent, the base constructor takes the owner from DialogOwner.
    TZusatzFrageForm form;
    form.Fill(caption, text);
    return form.exec();
}
