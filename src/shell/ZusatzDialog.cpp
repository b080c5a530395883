#include "shell/ZusatzDialog.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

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
    FText->setFixedSize(305, 105);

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
    FButtons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(FButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* TZusatzDialog::AddButton(const QString& caption, const QString& objectName, int result) {
    QPushButton* button = AddResultButton(caption, objectName, result);
    FButtons->addWidget(button);
    return button;
}

void TZusatzDialog::Fill(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    FText->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
