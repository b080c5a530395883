#pragma once
// The layout that the extra warning and the extra question share: a picture on the left, the word-wrapped text
// (305 x 105), a bold question line below it and a row of buttons.
#include "shell/ModalDialog.h"

class QHBoxLayout;
class QLabel;

class TZusatzDialog : public TModalDialog {
    Q_OBJECT

public:
    QLabel* TextLabel() const { return FText; }
    QLabel* FrageLabel() const { return FFrage; }
    // The caption and the text; line breaks may be written CR LF.
    void Fill(const QString& caption, const QString& text);

protected:
    explicit TZusatzDialog(QWidget* parent);
    // Adds a button at the right end of the button row.
    QPushButton* AddButton(const QString& caption, const QString& objectName, int result);

private:
    QLabel* FText = nullptr;
    QLabel* FFrage = nullptr;
    QHBoxLayout* FButtons = nullptr;
};
