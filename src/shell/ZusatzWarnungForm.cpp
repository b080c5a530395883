#include "shell/ZusatzWarnungForm.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TZusatzWarnungForm::TZusatzWarnungForm(QWidget* parent) : TZusatzDialog(parent) {
    setObjectName("ZusatzWarnungForm");
    FOk = AddButton(QStringLiteral("Ok"), "btnOk", mrOk);
    FCancel = AddButton(QStringLiteral("Abbrechen"), "btnCancel", mrCancel);
    SetDefaultButton(FCancel);
    SetCancelButton(FCancel);
    SetInitialFocus(FCancel);
}

void TZusatzWarnungForm::AlsInfo(const QString& frage) {
    FCancel->hide();
    FrageLabel()->setText(frage);
    SetDefaultButton(FOk);
    SetInitialFocus(FOk);
}

int TZusatzWarnungForm::ZeigeZusatzWarnung(const QString& caption, const QString& text) {
    TZusatzWarnungForm form;
    form.Fill(caption, text);
    return form.exec();
}

int TZusatzWarnungForm::ZeigeZusatzInfo(const QString& caption, const QString& text, const QString& frage) {
    TZusatzWarnungForm form;
    form.Fill(caption, text);
    form.AlsInfo(frage);
    return form.exec();
}
