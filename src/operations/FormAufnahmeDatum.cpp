/*
 * Asks for one admission date and one origin before pupils are taken in. The constructor fills the
 * origins from the application's catalogue and the date from the application-wide value; a caller
 * reads the choice back through Datum and Herkunft. Only the date flows back into the application,
 * by way of done.
 */
#include "operations/FormAufnahmeDatum.h"

#include "controls/DateEdit.h"
#include "model/ApplicationData.h"
#include "model/Herkunft.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormAufnahmeDatum::TFormAufnahmeDatum(QWidget* owner) : TModalDialog(owner) {
    setObjectName("FormAufnahmeDatum");
    setWindowTitle(QStringLiteral("Schülerdaten XML-Import"));

    DateEdit1 = new TDateEdit(this);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit1->SetZeroDateIsValid(true);
    DateEdit1->SetUseOSDateFormat(true);
    auto* lblDatum = new QLabel(QStringLiteral("Geben Sie das Aufnahmedatum der zu importierenden Schüler an:"), this);
    lblDatum->setBuddy(DateEdit1);
    cbHerkuenfte = new QComboBox(this);
    cbHerkuenfte->setObjectName("cbHerkuenfte");
    auto* lblHerkunft = new QLabel(QStringLiteral("Herkunft der Schüler:"), this);
    lblHerkunft->setBuddy(cbHerkuenfte);
    // Each entry carries its catalogue object as a QObject pointer, and Herkunft reads it back as
    // that same type before casting it down. The combo box does not own these objects, so the
    // catalogue has to keep them while the dialog is in use.
    for (THerkunft* herkunft : *AppData().Herkuenfte())
        cbHerkuenfte->addItem(QStringLiteral("%1 - %2").arg(herkunft->Kennzahl(), herkunft->Bezeichnung()),
                              QVariant::fromValue(static_cast<QObject*>(herkunft)));
    // With an empty catalogue the index is -1, which Herkunft turns into nullptr.
    cbHerkuenfte->setCurrentIndex(cbHerkuenfte->count() > 0 ? 0 : -1);
    SetDatum(AppData().GlobalAufnahmeDatum());

    QPushButton* btnOk = AddResultButton(QStringLiteral("&OK"), QStringLiteral("btnOK"), mrOk);
    QPushButton* btnAbbruch = AddResultButton(QStringLiteral("&Abbruch"), QStringLiteral("btnAbbruch"), mrCancel);
    SetDefaultButton(btnOk);
    SetCancelButton(btnAbbruch);
    SetInitialFocus(DateEdit1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDatum);
    layout->addWidget(DateEdit1);
    layout->addWidget(lblHerkunft);
    layout->addWidget(cbHerkuenfte);
    layout->addLayout(ButtonRow({btnOk, btnAbbruch}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TDateTime TFormAufnahmeDatum::Datum() const {
    return DateEdit1->Date();
}

void TFormAufnahmeDatum::SetDatum(TDateTime value) {
    DateEdit1->SetDate(value);
}

THerkunft* TFormAufnahmeDatum::Herkunft() const {
    const int index = cbHerkuenfte->currentIndex();
    return index < 0 ? nullptr : static_cast<THerkunft*>(cbHerkuenfte->itemData(index).value<QObject*>());
}

void TFormAufnahmeDatum::done(int result) {
    // Stored before the base class ends the dialog, so the new date is in place when the caller
    // goes on; any other result leaves the old one.
    if (result == mrOk)
        AppData().SetGlobalAufnahmeDatum(Datum());
    TModalDialog::done(result);
}
