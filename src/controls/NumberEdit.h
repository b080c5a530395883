#pragma once
// TCustomNumberEdit: the common behaviour of the integer, float and currency edits: a key filter that lets only
// what a number needs pass, the commit of the typed text on Enter and on exit (conversion, range test and the
// edit's messages), Escape showing the accepted value again, and the focus taken back after an error once the
// focus change is over. Each edit keeps an accepted Value of its own type.
//
// The messages go through one IUserInteraction that all number edits share: message boxes unless the program (or a
// test) sets another.
#include "base/Exception.h"

#include <QtWidgets/QLineEdit>

class IUserInteraction;

// A range violation of a number edit.
class EMinMaxError : public Exception {
public:
    using Exception::Exception;
};

class TCustomNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    // Not owned; nullptr: message boxes.
    static void SetUserInteraction(IUserInteraction* user);
    static IUserInteraction& UserInteraction();

    // Converts the typed text and passes it to the range test, focus back on error.
    virtual void CommitText() = 0;

Q_SIGNALS:
    void OnExit();

protected:
    explicit TCustomNumberEdit(QWidget* parent);

    // The text of the accepted value.
    virtual void ShowValue() = 0;
    // The float and currency edits also let "E", "e" and the decimal separator pass.
    virtual bool AcceptsCharacter(QChar c) const;
    // The exit processing after the commit: fires OnExit; the object-aware edits write after it.
    virtual void DoExit();

    // An error message dialog with one OK button.
    void ShowError(const QString& text);
    // Once the current focus change is over, the focus comes back into the edit.
    void FocusBack();
    // The range check of the float and currency edits: a value below or above the bounds (given as their texts)
    // shows its message and, with focusOnError, takes the focus back; false then.
    bool InRange(bool belowMin, bool aboveMax, const QString& minText, const QString& maxText, bool focusOnError);
    // The edit runs its exit processing (focus-out or exit event), or is inside the commit of an Enter key.
    void ExitProcessing();

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
};
