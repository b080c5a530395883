/*
 * Builds the parts shared by the conflict dialogs; both functions return widgets without a parent,
 * which belong to a dialog once their layout is installed in it.
 */
#include "exchange/ui/VorhandenFormFelder.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

QLineEdit* VorhandenFeld(QFormLayout* form, const QString& label, const QString& objectName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    form->addRow(label, edit);
    return edit;
}

QLabel* VorhandenText(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}
