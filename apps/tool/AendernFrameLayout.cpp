/*
 * Builds the two stacked groups and the button row, and leaves both form layouts empty for the
 * caller's rows. Every widget gets a parent, so the frame owns them and the struct merely holds
 * pointers, valid as long as the frame lives.
 */
#include "tool/AendernFrameLayout.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TAendernFrameLayout::TAendernFrameLayout(QWidget& frame) {
    AktuellerWert = new QGroupBox(QStringLiteral("Aktueller Wert"), &frame);
    AktuellerWert->setObjectName("gbAktuellerWert");
    AktuellerWertZeilen = new QFormLayout(AktuellerWert);
    AendernIn = new QGroupBox(QStringLiteral("ändern in"), &frame);
    AendernIn->setObjectName("gbAendernIn");
    auto* aendernLayout = new QVBoxLayout(AendernIn);
    AendernInZeilen = new QFormLayout;
    aendernLayout->addLayout(AendernInZeilen);
    btnAendern = new QPushButton(QStringLiteral("Ändern"), AendernIn);
    btnAendern->setObjectName("btnAendern");
    btnAendern->setDefault(true);
    // Starts disabled; nothing here enables it, that is up to the frame's owner.
    btnAendern->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAendern);
    aendernLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(&frame);
    layout->addWidget(AktuellerWert);
    layout->addWidget(AendernIn);
    layout->addStretch();
}

void TAendernFrameLayout::AendernBeiEnter(QLineEdit& edit) const {
    // The lambda copies the button's pointer and not this, so the connection does not depend on
    // the struct's lifetime.
    QPushButton* button = btnAendern;
    QObject::connect(&edit, &QLineEdit::returnPressed, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}
