#pragma once
// TModalDialog: a QDialog whose result is a modal result of the Windows world (mrOk = 1 ... mrNo = 7), so that
// callers and the rest of the program compare the numbers they know. Buttons carry their result; the cancel
// button is the one Escape presses; closing the window by its border gives mrCancel.
#include <QtWidgets/QDialog>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;

enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};

// The window a new dialog belongs to: the modal dialog that runs right now, when there is one, so that a message
// raised over it (an always-on-top login dialog) is not hidden behind it; else `wanted`.
QWidget* DialogOwner(QWidget* wanted);
// A dialog over an always-on-top window is kept on top as well (call before it is shown).
void StayAboveOwner(QWidget* dialog);

class TModalDialog : public QDialog {
    Q_OBJECT

public:
    explicit TModalDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // A push button that ends the dialog with `result` when clicked.
    QPushButton* AddResultButton(const QString& caption, const QString& objectName, int result);
    // The dialog's buttons right-aligned in one row, in the order given.
    static QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);
    // The button that Escape presses while it is visible and enabled.
    void SetCancelButton(QPushButton* button) { FCancelButton = button; }
    QPushButton* CancelButton() const { return FCancelButton; }
    // The button that Enter presses unless another button has the focus (which then answers Enter itself).
    void SetDefaultButton(QPushButton* button);
    // The control that has the focus when the dialog is shown.
    void SetInitialFocus(QWidget* widget) { FInitialFocus = widget; }

    void reject() override; // mrCancel

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* FCancelButton = nullptr;
    QPushButton* FDefaultButton = nullptr;
    QWidget* FInitialFocus = nullptr;
};
