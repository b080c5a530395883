#pragma once
// IUserInteraction: the way core code asks the user or tells them something, without Qt Widgets. The shell
// implements it with message boxes, tests script the answers, the tool and the converter bring their own.
#include <QtCore/QFlags>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A button of a question and the answer it gives (the dialog's modal result). None: closed without a button.
enum class TUserAnswer : unsigned {
    None = 0,
    Yes = 1u << 0,
    No = 1u << 1,
    Cancel = 1u << 2,
    NoToAll = 1u << 3,
    YesToAll = 1u << 4,
    Ok = 1u << 5,
    Abort = 1u << 6,
    Retry = 1u << 7,
    Ignore = 1u << 8,
    Close = 1u << 9,
};
Q_DECLARE_FLAGS(TUserButtons, TUserAnswer)
Q_DECLARE_OPERATORS_FOR_FLAGS(TUserButtons)

// The icon and tone of a question.
enum class TUserMessageKind { Confirmation, Information, Warning, Error };

class IUserInteraction {
public:
    virtual ~IUserInteraction() = default;

    // The button chosen, one of `buttons`; `defaultButton` is the one Enter presses.
    TUserAnswer Ask(const QString& caption, const QString& text, TUserButtons buttons, TUserAnswer defaultButton,
                    TUserMessageKind kind = TUserMessageKind::Confirmation) {
        return DoAsk(caption, text, buttons, defaultButton, kind);
    }
    // An empty caption stands for the program's title, as a plain message box shows.
    virtual void Inform(const QString& caption, const QString& text) = 0;
    virtual void Warn(const QString& caption, const QString& text) = 0;
    virtual void Error(const QString& caption, const QString& text) = 0;
    // The index of the item chosen, -1 when the user cancelled; `preselected` may be -1.
    virtual int PickItem(const QString& caption, const QString& prompt, const QStringList& items, int preselected) = 0;
    // `value` comes in as the proposal and holds the text entered when the result is true; unchanged on cancel.
    virtual bool AskText(const QString& caption, const QString& prompt, QString& value) = 0;

protected:
    virtual TUserAnswer DoAsk(const QString& caption, const QString& text, TUserButtons buttons,
                              TUserAnswer defaultButton, TUserMessageKind kind) = 0;
};
