#pragma once
// TfoMessageDialog: a list of messages in a read-only memo above a bottom panel with "OK". A short list gives a
// low dialog, a long one keeps 600 x 384 and scrolls.
#include "shell/ModalDialog.h"

#include <QtCore/QStringList>

class QPlainTextEdit;
class QWidget;

class TfoMessageDialog : public TModalDialog {
    Q_OBJECT

public:
    explicit TfoMessageDialog(QWidget* owner = nullptr);

    QPlainTextEdit* Memo() const { return FMemo; }
    QWidget* Panel() const { return FPanel; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int context) { FHelpContext = context; }

    void SetText(const QString& text);
    // Fills the dialog and shows it modally; the modal result.
    int Execute(const QString& text, const QString& caption, int helpContext);
    // For a dialog already shown: each call repaints at once.
    void AddLine(const QString& line);
    void AddLines(const QStringList& lines);
    void Clear();

protected:
    // The bottom panel without buttons, for dialogs that bring their own.
    TfoMessageDialog(QWidget* owner, bool withOkButton);
    void showEvent(QShowEvent* event) override;
    void AddPanelButton(QPushButton* button);

private:
    void Build(bool withOkButton);

    QPlainTextEdit* FMemo = nullptr;
    QWidget* FPanel = nullptr;
    int FHelpContext = 0;
};

// The lines joined into one text, shown by ZeigeMeldungstext.
int ZeigeMeldungsliste(QWidget* owner, const QStringList& lines, const QString& caption, int helpContext);
// Shows the text in a TfoMessageDialog (client 600 x 384 at most); mrOk.
int ZeigeMeldungstext(QWidget* owner, const QString& text, const QString& caption, int helpContext);
