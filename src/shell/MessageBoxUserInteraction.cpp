/*
 * Puts questions, notices and small input prompts to the user through modal Qt dialogs with German
 * button texts. Each call builds its dialog on the stack, blocks in exec() and reads the result
 * before the dialog is destroyed. Captions and texts first pass through shared helpers that fill
 * in a missing caption and unify line breaks. The application title is one value for the whole
 * process, so setting it affects the dialogs of every instance opened afterwards.
 */
#include "shell/MessageBoxUserInteraction.h"

#include "shell/ModalDialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

// One table row drives both directions: DoAsk adds buttons from it and later maps the clicked
// button back to its answer. An answer without a row can be neither offered nor returned.
struct TButtonText {
    TUserAnswer answer;
    QMessageBox::StandardButton button;
    const char* text;
};

// In the order the Windows world's message dialogs place them.
const TButtonText ButtonTexts[] = {
    {TUserAnswer::Yes, QMessageBox::Yes, "&Ja"},
    {TUserAnswer::No, QMessageBox::No, "&Nein"},
    {TUserAnswer::Ok, QMessageBox::Ok, "OK"},
    {TUserAnswer::Cancel, QMessageBox::Cancel, "Abbrechen"},
    {TUserAnswer::Abort, QMessageBox::Abort, "&Abbrechen"},
    {TUserAnswer::Retry, QMessageBox::Retry, "&Wiederholen"},
    {TUserAnswer::Ignore, QMessageBox::Ignore, "&Ignorieren"},
    {TUserAnswer::NoToAll, QMessageBox::NoToAll, "N&ein für alle"},
    {TUserAnswer::YesToAll, QMessageBox::YesToAll, "J&a für alle"},
    {TUserAnswer::Close, QMessageBox::Close, "&Schließen"},
};

// Returns a reference to a function-local static, so callers assign the title through it, and it
// is constructed on first use.
QString& Title() {
    static QString title;
    return title;
}

// The caller's caption wins, then the title that was set, then Qt's application name. The last is
// looked up anew each time and not stored here.
QString Caption(const QString& caption) {
    if (!caption.isEmpty())
        return caption;
    return Title().isEmpty() ? QCoreApplication::applicationName() : Title();
}

QMessageBox::Icon IconOf(TUserMessageKind kind) {
    switch (kind) {
    case TUserMessageKind::Confirmation:
        return QMessageBox::Question;
    case TUserMessageKind::Information:
        return QMessageBox::Information;
    case TUserMessageKind::Warning:
        return QMessageBox::Warning;
    case TUserMessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Windows line breaks become Qt's; a lone carriage return breaks the line as well (Qt's labels would run the two
// lines together).
QString Text(const QString& text) {
    // The pair must be replaced first: "a\r\nb" becomes "a\nb", whereas replacing the lone '\r'
    // first would give "a\n\nb". The copy is needed because replace() changes the string in place.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, Caption(caption), Text(text), QMessageBox::Ok, DialogOwner(parent));
    StayAboveOwner(&box);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

} // namespace

void TMessageBoxUserInteraction::SetApplicationTitle(const QString& title) {
    Title() = title;
}

const QString& TMessageBoxUserInteraction::ApplicationTitle() {
    // Unlike Caption, this stores the application name once it is asked for, so a later change of
    // that name no longer shows in the dialogs.
    if (Title().isEmpty())
        Title() = QCoreApplication::applicationName();
    return Title();
}

TUserAnswer TMessageBoxUserInteraction::DoAsk(const QString& caption, const QString& text, TUserButtons buttons,
                                              TUserAnswer defaultButton, TUserMessageKind kind) {
    // Starts without buttons, as the loop below adds just the requested ones.
    QMessageBox box(IconOf(kind), Caption(caption), Text(text), QMessageBox::NoButton, DialogOwner(FParent));
    StayAboveOwner(&box);
    for (const TButtonText& b : ButtonTexts) {
        if (!buttons.testFlag(b.answer))
            continue;
        QPushButton* button = box.addButton(b.button);
        // The table holds narrow literals with umlauts, so they are decoded explicitly as UTF-8.
        button->setText(QString::fromUtf8(b.text));
        if (b.answer == defaultButton)
            box.setDefaultButton(button);
    }
    // Escape answers as in the Windows world's message dialogs: Cancel, else No, else OK; Qt's own guess leaves
    // Escape dead when two buttons decline (No and No to all).
    for (const QMessageBox::StandardButton escape : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
        // button() yields null for a button that was not added, so the first one present wins:
        // with Yes, No and NoToAll, Escape means No. With Abort, Retry and Ignore none matches and
        // Qt's own choice stands.
        if (QAbstractButton* button = box.button(escape)) {
            box.setEscapeButton(button);
            break;
        }
    }
    box.exec();
    for (const TButtonText& b : ButtonTexts) {
        // The null check matters: without a clicked button, comparing null with the null of a
        // button not offered would match and return a wrong answer.
        if (box.clickedButton() && box.clickedButton() == box.button(b.button))
            return b.answer;
    }
    return TUserAnswer::None;
}

void TMessageBoxUserInteraction::Inform(const QString& caption, const QString& text) {
    ShowMessage(FParent, QMessageBox::Information, caption, text);
}

void TMessageBoxUserInteraction::Warn(const QString& caption, const QString& text) {
    ShowMessage(FParent, QMessageBox::Warning, caption, text);
}

void TMessageBoxUserInteraction::Error(const QString& caption, const QString& text) {
    ShowMessage(FParent, QMessageBox::Critical, caption, text);
}

int TMessageBoxUserInteraction::PickItem(const QString& caption, const QString& prompt, const QStringList& items,
                                         int preselected) {
    QInputDialog dialog(DialogOwner(FParent));
    StayAboveOwner(&dialog);
    dialog.setWindowTitle(Caption(caption));
    dialog.setLabelText(Text(prompt));
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // An index outside the list, such as -1, leaves the combo's own initial selection.
    if (preselected >= 0 && preselected < items.size())
        dialog.setTextValue(items.at(preselected));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // The combo's index, so that of two equal texts the one chosen counts.
    if (const auto* combo = dialog.findChild<QComboBox*>())
        return combo->currentIndex();
    return static_cast<int>(items.indexOf(dialog.textValue()));
}

// The value is both the initial text and the result. It stays untouched on cancel; an accepted
// empty text still returns true.
bool TMessageBoxUserInteraction::AskText(const QString& caption, const QString& prompt, QString& value) {
    QInputDialog dialog(DialogOwner(FParent));
    StayAboveOwner(&dialog);
    dialog.setWindowTitle(Caption(caption));
    dialog.setLabelText(Text(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}
