#pragma once
// TZusatzWarnungForm: the one extra confirmation before a destructive or expert step ("Wollen Sie das wirklich?",
// "Ok" / "Abbrechen"), and the same window as an information with only "Ok" and a question line of the caller's.
#include "shell/ZusatzDialog.h"

class TZusatzWarnungForm : public TZusatzDialog {
    Q_OBJECT

public:
    explicit TZusatzWarnungForm(QWidget* parent = nullptr);

    // mrOk or mrCancel; "Abbrechen" is the default and the cancel button, so Enter and Escape cancel.
    static int ZeigeZusatzWarnung(const QString& caption, const QString& text);
    // Only "Ok"; `frage` replaces "Wollen Sie das wirklich?". mrOk, or mrCancel when closed by the border.
    static int ZeigeZusatzInfo(const QString& caption, const QString& text, const QString& frage);
    // The notice of the program-user logins (program and tool) for an account without a valid password.
    static void ZeigeKeinGueltigesPasswort();

    // Turns the dialog into the information that ZeigeZusatzInfo shows.
    void AlsInfo(const QString& frage);

private:
    QPushButton* FOk;
    QPushButton* FCancel;
};
