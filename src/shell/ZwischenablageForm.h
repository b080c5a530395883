#pragma once
// TZwischenablageForm: lines the user may edit before copying them to the clipboard (a pupil's postal address).
#include "shell/ModalDialog.h"

#include <QtCore/QStringList>

class QPlainTextEdit;

class TZwischenablageForm : public TModalDialog {
    Q_OBJECT

public:
    explicit TZwischenablageForm(QWidget* owner = nullptr);

    QPlainTextEdit* Memo() const { return FMemo; }
    // Puts the lines into the memo; the caller then shows the form modally.
    void SetText(const QStringList& lines);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The vertical scroll bar only when the lines (plus two) no longer fit the memo's height.
    void RenewScrollBar();
    void Kopieren();

    QPlainTextEdit* FMemo;
};
