/*
 * Asks the user to confirm after reading a list of messages; the list function joins its lines and
 * goes through the text function.
 */
#include "shell/MessageDialogOKCancel.h"

#include <QtWidgets/QPushButton>

TfoMessageDialogOKCancel::TfoMessageDialogOKCancel(QWidget* owner) : TfoMessageDialog(owner, false) {
    setObjectName("foMessageDialogOKCancel");
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), "btnAbbrechen", mrCancel);
    QPushButton* ok = AddResultButton(QStringLiteral("Wechsel trotzdem durchführen"), "btnOK", mrOk);
    AddPanelButton(cancel);
    AddPanelButton(ok);
    SetCancelButton(cancel);
    // No default button is set; with the focus on this one, a hasty Enter answers mrCancel and
    // going ahead takes a deliberate choice.
    SetInitialFocus(cancel);
}

int ZeigeMeldungslisteOKAbbrechen(QWidget* owner, const QStringList& lines, const QString& caption, int helpContext) {
    return ZeigeMeldungstextOKAbbrechen(owner, lines.join(QLatin1Char('\n')), caption, helpContext);
}

int ZeigeMeldungstextOKAbbrechen(QWidget* owner, const QString& text, const QString& caption, int helpContext) {
    TfoMessageDialogOKCancel dialog(owner);
    return dialog.Execute(text, caption, helpContext);
}
