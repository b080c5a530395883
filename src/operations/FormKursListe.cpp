/*
 * Offers courses by text and hands back the one picked. The caller adds the entries with
 * Hinzufuegen before showing the dialog and asks Item for the course after mrOk. The course
 * pointer travels in the entry itself, so neither sorting nor equal texts can mix courses up.
 */
#include "operations/FormKursListe.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

TFormKursListe::TFormKursListe(QWidget* owner) : TModalDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("FormKursListe");
    auto* label = new QLabel(QStringLiteral("Belegungen einfügen in:"), this);
    label->setObjectName("lblEinfuegen");
    lbKurse = new QListWidget(this);
    lbKurse->setObjectName("lbKurse");
    // Rows are placed by text as they are added, so a row number says nothing about the order of
    // the Hinzufuegen calls.
    lbKurse->setSortingEnabled(true);
    label->setBuddy(lbKurse);
    QPushButton* ok = AddResultButton(QStringLiteral("&OK"), "btnOK", mrOk);
    QPushButton* abbruch = AddResultButton(QStringLiteral("&Abbruch"), "btnAbbruch", mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(abbruch);
    connect(lbKurse, &QListWidget::itemDoubleClicked, ok, &QPushButton::click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lbKurse, 1);
    layout->addLayout(ButtonRow({ok, abbruch}));
    resize(260, 240);
}

void TFormKursListe::Hinzufuegen(const QString& text, TKurs* kurs) {
    auto* eintrag = new QListWidgetItem(text);
    eintrag->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(kurs)));
    lbKurse->addItem(eintrag);
}

QStringList TFormKursListe::Liste() const {
    QStringList texte;
    for (int i = 0; i < lbKurse->count(); ++i)
        texte << lbKurse->item(i)->text();
    return texte;
}

TKurs* TFormKursListe::Item() const {
    // The current entry can be deselected and still be current, hence the second test.
    const QListWidgetItem* eintrag = lbKurse->currentItem();
    return eintrag && eintrag->isSelected() ? static_cast<TKurs*>(eintrag->data(Qt::UserRole).value<void*>())
                                            : nullptr;
}

void TFormKursListe::showEvent(QShowEvent* event) {
    TModalDialog::showEvent(event);
    // After the base class, so that the list ends up with the focus; each showing starts again at
    // the first sorted entry.
    lbKurse->setFocus();
    if (lbKurse->count() > 0)
        lbKurse->setCurrentRow(0);
}
