/*
 * Filters the keys of a number edit and turns typed text into a committed value at two moments:
 * Enter, and leaving the edit. Enter only commits; a focus loss that counts as an exit, or a
 * control exit event, goes through ExitProcessing, which commits and then fires OnExit. Conversion
 * and display belong to the derived edits through CommitText and ShowValue. A rejected value comes
 * back here to InRange, which shows the message and can fetch the focus back. All edits share the
 * message receiver in gUser.
 */
#include "controls/NumberEdit.h"

#include "base/UserInteraction.h"
#include "controls/ControlExit.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace {

// The error dialog without a program-wide user interaction: one OK button on the active window.
class TNumberEditMessages : public IUserInteraction {
public:
    void Inform(const QString& caption, const QString& text) override { Show(QMessageBox::Information, caption, text); }
    void Warn(const QString& caption, const QString& text) override { Show(QMessageBox::Warning, caption, text); }
    void Error(const QString& caption, const QString& text) override { Show(QMessageBox::Critical, caption, text); }
    // There is no dialog behind the questions: they return at once as if nothing had been chosen,
    // so only the three message calls reach the user.
    int PickItem(const QString&, const QString&, const QStringList&, int) override { return -1; }
    bool AskText(const QString&, const QString&, QString&) override { return false; }

protected:
    TUserAnswer DoAsk(const QString&, const QString&, TUserButtons, TUserAnswer, TUserMessageKind) override {
        return TUserAnswer::None;
    }

private:
    static void Show(QMessageBox::Icon icon, const QString& caption, const QString& text) {
        // ShowError passes an empty caption, so its box carries the application's display name.
        QMessageBox box(icon, caption.isEmpty() ? QApplication::applicationDisplayName() : caption,
                        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.exec();
    }
};

IUserInteraction* gUser = nullptr;

} // namespace

void TCustomNumberEdit::SetUserInteraction(IUserInteraction* user) {
    gUser = user;
}

// The fallback is built on first use. A receiver that was set is not owned, so it has to be reset
// to nullptr before it is destroyed.
IUserInteraction& TCustomNumberEdit::UserInteraction() {
    static TNumberEditMessages messages;
    return gUser ? *gUser : messages;
}

TCustomNumberEdit::TCustomNumberEdit(QWidget* parent) : QLineEdit(parent) {}

// Signs pass at any position, so "5-3" gets through the filter; whether the text is a number is
// decided in CommitText.
bool TCustomNumberEdit::AcceptsCharacter(QChar c) const {
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

void TCustomNumberEdit::ShowError(const QString& text) {
    UserInteraction().Error(QString(), text);
}

bool TCustomNumberEdit::InRange(bool belowMin, bool aboveMax, const QString& minText, const QString& maxText,
                                bool focusOnError) {
    if (!belowMin && !aboveMax)
        return true;
    // The lower bound is reported first, so a value never gives two messages.
    ShowError(belowMin ? QStringLiteral("Wert muss größer oder gleich %1 sein.").arg(minText)
                       : QStringLiteral("Wert muss kleiner oder gleich %1 sein.").arg(maxText));
    if (focusOnError)
        FocusBack();
    return false;
}

void TCustomNumberEdit::FocusBack() {
    // Queued, because the focus change may still be running; with the edit as context, the call is
    // dropped if the edit is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void TCustomNumberEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The commit comes before the base handler, which emits returnPressed, so its slots run
        // after the conversion.
        CommitText();
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Escape: {
        // QLineEdit::setText clears the modified flag, so the flag is kept across the redisplay.
        const bool modified = isModified();
        ShowValue();
        setModified(modified);
        QLineEdit::keyPressEvent(event);
        return;
    }
    case Qt::Key_Backspace:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // Navigation and control keys (no printable character) keep their editing function.
    if (typed.isEmpty() || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7f) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepting the event without passing it on stops a refused key from travelling to the parent
    // widget. Pasting from the context menu does not come through here, so CommitText must cope
    // with other characters.
    if (!AcceptsCharacter(typed.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TCustomNumberEdit::ExitProcessing() {
    // CommitText reports no result, so OnExit also follows a rejected text unless the commit
    // throws.
    CommitText();
    DoExit();
}

void TCustomNumberEdit::DoExit() {
    Q_EMIT OnExit();
}

void TCustomNumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (IsExit(*this, event->reason()))
        ExitProcessing();
}

bool TCustomNumberEdit::event(QEvent* event) {
    if (event->type() == ControlExitEventType()) {
        ExitProcessing();
        return true;
    }
    return QLineEdit::event(event);
}
