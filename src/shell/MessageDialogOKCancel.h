#pragma once
// TfoMessageDialogOKCancel: the message list with "Abbrechen" (mrCancel) and "Wechsel trotzdem durchführen" (mrOk).
#include "shell/MessageDialog.h"

class TfoMessageDialogOKCancel : public TfoMessageDialog {
    Q_OBJECT

public:
    explicit TfoMessageDialogOKCancel(QWidget* owner = nullptr);
};

int ZeigeMeldungslisteOKAbbrechen(QWidget* owner, const QStringList& lines, const QString& caption, int helpContext);
int ZeigeMeldungstextOKAbbrechen(QWidget* owner, const QString& text, const QString& caption, int helpContext);
