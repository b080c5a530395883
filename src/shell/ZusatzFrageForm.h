#pragma once
// TZusatzFrageForm: the three-way extra question "Ja" / "Nein" / "Abbrechen" in the extra warning's layout.
#include "shell/ZusatzDialog.h"

class TZusatzFrageForm : public TZusatzDialog {
    Q_OBJECT

public:
    explicit TZusatzFrageForm(QWidget* parent = nullptr);

    // mrYes, mrNo or mrCancel; "Abbrechen" is the default and the cancel button.
    static int ZeigeZusatzFrage(const QString& caption, const QString& text);
};
