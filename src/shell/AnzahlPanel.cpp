/*
 * Builds a framed panel of count labels under names that the caller supplies, and later rewrites
 * only the numbers. The constructor creates the labels with the panel as their parent and keeps
 * pointers to the three number labels and to the outer row. Setze and AddRight work through these
 * pointers, so neither has to look up a label by name.
 */
#include "shell/AnzahlPanel.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel* Icon(const QString& name, const QString& symbol, int imageIndex, QWidget* parent) {
    QLabel* icon = NamedLabel(name, symbol, parent);
    // The index is only stored as a property of the label; the text it shows here is the symbol.
    icon->setProperty("ImageIndex", imageIndex);
    return icon;
}

} // namespace

TAnzahlPanel::TAnzahlPanel(const QString& name, const QString& caption, const QString& gesamt, const QString& weiblich,
                           const QString& maennlich, int bildWeiblich, int bildMaennlich, QWidget* parent)
    : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    QLabel* titel = NamedLabel(name + QStringLiteral("Caption"), caption, this);
    QFont small = titel->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    titel->setFont(small);
    FGesamt = NamedLabel(gesamt, QStringLiteral("0"), this);
    QFont gross = FGesamt->font();
    gross.setBold(true);
    gross.setPointSizeF(gross.pointSizeF() * 1.6);
    FGesamt->setFont(gross);
    FWeiblich = NamedLabel(weiblich, QStringLiteral("0"), this);
    FMaennlich = NamedLabel(maennlich, QStringLiteral("0"), this);
    // With "pnlSchueler" this gives "Schueler", and the icon becomes "imgWeiblichSchueler". The
    // name therefore needs a prefix of exactly three characters.
    const QString suffix = name.mid(3); // the panel's name without "pnl"
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(FGesamt);
    zeile->addSpacing(16);
    zeile->addWidget(Icon(QStringLiteral("imgWeiblich") + suffix, QString(QChar(0x2640)), bildWeiblich, this));
    zeile->addWidget(FWeiblich);
    zeile->addWidget(NamedLabel(QStringLiteral("lblSlash") + suffix, QStringLiteral("/"), this));
    zeile->addWidget(Icon(QStringLiteral("imgMaennlich") + suffix, QString(QChar(0x2642)), bildMaennlich, this));
    zeile->addWidget(FMaennlich);
    zeile->addStretch(1);
    // The caption and the counts form one column with stretch 1. Widgets that AddRight appends
    // have no stretch and so stay at the right edge.
    FAussen = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    layout->addWidget(titel);
    layout->addLayout(zeile);
    FAussen->addLayout(layout, 1);
}

void TAnzahlPanel::AddRight(QWidget* widget) {
    widget->setParent(this);
    FAussen->addWidget(widget);
}

void TAnzahlPanel::Setze(int gesamt, int weiblich, int maennlich) {
    FGesamt->setText(QString::number(gesamt));
    FWeiblich->setText(QString::number(weiblich));
    FMaennlich->setText(QString::number(maennlich));
}
