#pragma once
// IDetailEdit: a hosted frame remembers the control the user worked in, so that the main window can give the focus
// back after a save or a question.
class QWidget;

class IDetailEdit {
public:
    virtual ~IDetailEdit() = default;

    // Remembers the main window's focused control when it is a live control of the frame; returns the remembered
    // control (possibly an older one, possibly none).
    virtual QWidget* RememberFocusedControl() = 0;
    // Focuses the remembered control when there is one, the main window exists and the frame is visible.
    virtual void SetFocusToRememberedControl() = 0;
};
