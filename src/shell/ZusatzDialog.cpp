/*
 * Builds the window that the extra question and the extra warning share. The constructor lays out
 * picture, text and question line above a button row that starts empty. Derived constructors
 * append their buttons with AddButton, and their static show functions call Fill before exec to
 * set the texts and fit the label's width.
 */
#include "shell/ZusatzDialog.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

#include <algorithm>

TZusatzDialog::TZusatzDialog(QWidget* parent) : TModalDialog(DialogOwner(parent)) {
    StayAboveOwner(this);
    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    FText = new QLabel(this);
    FText->setObjectName("lblText");
    FText->setWordWrap(true);
    FText->setTextFormat(Qt::PlainText);
    FText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    FText->setMinimumSize(305, 105);

    FFrage = new QLabel(QStringLiteral("Wollen Sie das wirklich?"), this);
    FFrage->setObjectName("lblFrage");
    QFont bold = FFrage->font();
    bold.setBold(true);
    FFrage->setFont(bold);

    auto* texts = new QVBoxLayout;
    texts->addWidget(FText);
    texts->addWidget(FFrage);
    auto* top = new QHBoxLayout;
    top->addWidget(image);
    top->addLayout(texts, 1);

    FButtons = new QHBoxLayout;
    // The stretch comes first and takes the spare width, so later buttons sit at the right in the
    // order they are added.
    FButtons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(FButtons);
    // Ties the window to the layout's size hint: it follows the width that Fill sets, and the user
    // can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* TZusatzDialog::AddButton(const QString& caption, const QString& objectName, int result) {
    QPushButton* button = AddResultButton(caption, objectName, result);
    FButtons->addWidget(button);
    return button;
}

void TZusatzDialog::Fill(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    // CR LF must go first; replacing a lone CR before it would turn one break into two.
    const QString zeilen = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    FText->setText(zeilen);
    // The texts come with their own line breaks: the label takes the longest line's width, so that no word is
    // wrapped onto a line of its own; only a line wider than the widest label wraps.
    constexpr int cBreiteste = 560;
    int laengste = 0;
    for (const QString& zeile : zeilen.split(u'\n'))
        laengste = std::max(laengste, FText->fontMetrics().horizontalAdvance(zeile));
    // For example, 200 pixels give the minimum 305, 400 give 404, and 700 give 560 with wrapping
    // on.
    FText->setWordWrap(laengste + 4 > cBreiteste);
    FText->setFixedWidth(std::clamp(laengste + 4, 305, cBreiteste));
}
