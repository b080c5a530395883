/*
 * Gives dialogs a common way to find their owner and to end. Buttons from AddResultButton and
 * reject both end in done with a modal result, which exec returns. Escape clicks the cancel button
 * when that can be clicked, so its other slots run too; otherwise QDialog turns the key into
 * reject.
 */
#include "shell/ModalDialog.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

QWidget* DialogOwner(QWidget* wanted) {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A dialog that is not shown yet (its own checks warn before it opens) would put the message in a corner of
    // the screen: the message goes over the nearest shown window it belongs to.
    for (QWidget* w = wanted; w; w = w->parentWidget())
        if (w->isVisible())
            return w;
    // Reached when no window in the chain is visible; a null `wanted` stays null.
    return wanted;
}

void StayAboveOwner(QWidget* dialog) {
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

TModalDialog::TModalDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

QPushButton* TModalDialog::AddResultButton(const QString& caption, const QString& objectName, int result) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // Closes without any check; a button whose input must be checked first needs its own slot that
    // calls done.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

QHBoxLayout* TModalDialog::ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

void TModalDialog::SetDefaultButton(QPushButton* button) {
    if (FDefaultButton)
        FDefaultButton->setDefault(false);
    FDefaultButton = button;
    if (button)
        button->setDefault(true);
}

void TModalDialog::reject() {
    // QDialog's own rejected value is 0, which would read as mrNone here.
    done(mrCancel);
}

void TModalDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && FCancelButton &&
        FCancelButton->isVisible() && FCancelButton->isEnabled()) {
        FCancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TModalDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A hidden widget is skipped, and the focus stays where Qt put it.
    if (FInitialFocus && FInitialFocus->isVisible())
        FInitialFocus->setFocus(Qt::OtherFocusReason);
}
