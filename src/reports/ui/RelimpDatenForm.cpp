/*
 * Builds the dialog that shows the query's rows before they are saved. The constructor creates the
 * widgets for both outcomes, a table with an export hint and a notice that starts hidden; Anzeigen
 * then fills the table and switches between them by the number of rows. It has to run before the
 * dialog is shown, because the notice gets its text there.
 */
#include "reports/ui/RelimpDatenForm.h"

#include "controls/TreeTableHelper.h"
#include "db/SqlQuery.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

TRelimpDatenForm::TRelimpDatenForm(QWidget* owner) : TModalDialog(owner) {
    setObjectName("RelimpDatenForm");
    setWindowTitle(QStringLiteral("Daten zum Religionsunterricht"));
    setProperty("HelpContext", 122);

    auto* keineDaten = new QFrame(this);
    keineDaten->setObjectName("pnlKeineDaten");
    keineDaten->setFrameShape(QFrame::StyledPanel);
    pnlKeineDaten = keineDaten;
    lbKeineDaten = new QLabel(pnlKeineDaten);
    lbKeineDaten->setObjectName("lbKeineDaten");
    lbKeineDaten->setAlignment(Qt::AlignCenter);
    auto* panelLayout = new QVBoxLayout(pnlKeineDaten);
    panelLayout->addWidget(lbKeineDaten);
    pnlKeineDaten->hide();

    vstRelimp = new QTreeWidget(this);
    vstRelimp->setObjectName("vstRelimp");
    vstRelimp->setSelectionMode(QAbstractItemView::SingleSelection);
    vstRelimp->setAlternatingRowColors(true);

    lbExportHint = new QLabel(
        QStringLiteral("Die obenstehenden Daten können nun für die Verwendung durch Quendra exportiert werden."), this);
    lbExportHint->setObjectName("lbExportHint");
    lbExportHint->setWordWrap(true);

    // The buttons close the dialog with mrOk or mrCancel; the saving itself is left to the caller.
    btnSpeichern = AddResultButton(QStringLiteral("Speichern"), QStringLiteral("btnSpeichern"), mrOk);
    btnAbbrechen = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    SetDefaultButton(btnSpeichern);
    SetCancelButton(btnAbbrechen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlKeineDaten);
    // The stretch of 1 gives the table the extra height when the dialog grows.
    layout->addWidget(vstRelimp, 1);
    layout->addWidget(lbExportHint);
    layout->addLayout(ButtonRow({btnSpeichern, btnAbbrechen}));
    setTabOrder(vstRelimp, btnSpeichern);
    setTabOrder(btnSpeichern, btnAbbrechen);
    resize(720, 420);
}

void TRelimpDatenForm::Anzeigen(TSqlQuery& query, const QString& schuljahr) {
    int anzahl = 0;
    TTreeTableHelper::Instance().SetupTree(*vstRelimp, query, anzahl);
    // This one flag drives all the widgets below, and each is set in both directions, so a second
    // call with another query leaves no trace of the first.
    const bool keineDaten = query.RecordCount() == 0;
    lbKeineDaten->setText(QStringLiteral("Keine Daten für das Schuljahr %1 vorhanden.").arg(schuljahr));
    pnlKeineDaten->setVisible(keineDaten);
    vstRelimp->setEnabled(!keineDaten);
    lbExportHint->setVisible(!keineDaten);
    btnSpeichern->setEnabled(!keineDaten);
    // Without rows the table and "Speichern" are disabled and cannot take the focus, so it goes to
    // "Abbrechen".
    SetInitialFocus(keineDaten ? static_cast<QWidget*>(btnAbbrechen) : vstRelimp);
}
