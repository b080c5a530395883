/*
 * Builds a dialog with a fixed warning, a list of records and an OK button. The caller fills the
 * list through Add, once per group, before showing it.
 */
#include "shell/FormDoppelteDatensaetze.h"

#include "base/StringList.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

TFormDoppelteDatensaetze::TFormDoppelteDatensaetze(QWidget* owner) : TModalDialog(owner) {
    setObjectName("FormDoppelteDatensaetze");
    setWindowTitle(QStringLiteral("Vorsicht: Doppelte Datensätze"));
    auto* hinweis = new QLabel(
        QStringLiteral("Folgende Datensätze können zu Fehlern im Ausdruck und in der Statistik  führen."), this);
    hinweis->setObjectName("lblHinweis");
    hinweis->setWordWrap(true);
    FListe = new QListWidget(this);
    FListe->setObjectName("lbDatensaetze");
    QPushButton* ok = AddResultButton(QStringLiteral("&OK"), "btnOK", mrOk);
    SetDefaultButton(ok);
    // The one button is both default and cancel button, as there is nothing to decide.
    SetCancelButton(ok);
    SetInitialFocus(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hinweis);
    layout->addWidget(FListe, 1);
    layout->addLayout(ButtonRow({ok}));
    resize(520, 360);
}

void TFormDoppelteDatensaetze::Add(const QString& cBereich, const TStringList& cItems) {
    if (cItems.Count() == 0)
        return;
    // The heading is the first row, so a group with two entries adds three rows. They go below the
    // rows of earlier calls.
    QStringList zeilen{cBereich};
    for (const QString& eintrag : cItems.Items())
        zeilen << QStringLiteral("  - ") + eintrag;
    FListe->addItems(zeilen);
}
