/*
 * Shows rich text on a push button by laying a label over it, and takes the button's size from
 * that layout instead of from the button's own text, which stays unset.
 */
#include "tool/FormatierterButton.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFormatierterButton::TFormatierterButton(const QString& caption, QWidget* parent) : QPushButton(parent) {
    FLabel = new QLabel(caption, this);
    FLabel->setObjectName("lblCaption");
    FLabel->setTextFormat(Qt::RichText);
    // Mouse events over the label go to the button beneath it.
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(FLabel);
    // Screen readers and tests read the caption as plain text.
    QTextDocument plain;
    plain.setHtml(caption);
    setAccessibleName(plain.toPlainText());
}

QString TFormatierterButton::Caption() const {
    return FLabel->text();
}

QSize TFormatierterButton::sizeHint() const {
    return layout()->sizeHint();
}

QSize TFormatierterButton::minimumSizeHint() const {
    return layout()->minimumSize();
}
