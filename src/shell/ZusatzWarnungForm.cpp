/*
 * Shows one dialog in two modes. The constructor builds the warning, with two buttons and
 * cancelling as the default; ZeigeZusatzInfo turns it into a notice through AlsInfo before exec.
 * Both modes use a fresh form and block until it closes, so no state passes between calls.
 */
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

// The constructor gave default and focus to the cancel button, and a hidden widget can't take the
// focus, so both must move to Ok.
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

void TZusatzWarnungForm::ZeigeKeinGueltigesPasswort() {
    ZeigeZusatzInfo(QStringLiteral("Datensicherheit"),
                    QStringLiteral("Der angegebene Verko-Benutzer hat kein gültiges oder ein korruptes Passwort. Vor "
                                   "der Anmeldung muß Ihnen der Verko-Admnistrator ein Passwort vergeben und Ihnen "
                                   "mitteilen."),
                    QStringLiteral("Bitte informieren Sie Ihren Administrator!"));
}

int TZusatzWarnungForm::ZeigeZusatzInfo(const QString& caption, const QString& text, const QString& frage) {
    TZusatzWarnungForm form;
    form.Fill(caption, text);
    form.AlsInfo(frage);
    return form.exec();
}
