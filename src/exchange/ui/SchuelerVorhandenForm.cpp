/*
 * Shows a stored pupil and the pupil to be imported side by side and asks how the import shall go
 * on. Execute is the way in: it builds the dialog on the stack, fills both groups of read-only
 * fields, runs it modally and returns the treatment. The constructor creates the fields and, from
 * a table, one button with an explaining label per treatment. A click stores the treatment in
 * FAuswahl and accepts the dialog; every other way of closing it counts as aborting the import.
 */
#include "exchange/ui/SchuelerVorhandenForm.h"

#include "base/DateTime.h"
#include "exchange/VerkoXML.h"
#include "exchange/ui/VorhandenFormFelder.h"
#include "model/Schueler.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TSchuelerVorhandenForm::TSchuelerVorhandenForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("SchuelerVorhandenForm"));
    setWindowTitle(QStringLiteral("Schueler(in) bereits vorhanden"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        VorhandenText(QStringLiteral("Der folgende Schüler / die folgende Schülerin ist bereits vorhanden:")));

    // Both groups carry the same four rows in the same order, so that the user can compare them
    // line by line. A field added to one side belongs on the other as well.
    auto* gruppen = new QHBoxLayout;
    auto* vorhanden = new QGroupBox(QStringLiteral("vorhandene(r) Schüler(in)"));
    vorhanden->setObjectName(QStringLiteral("gbVorhanden"));
    // Passing the group box to the constructor installs the layout there at once, so the fields
    // become children of the box, not of the dialog. The boxes themselves go to the dialog when
    // gruppen is added to the main layout.
    auto* formVorhanden = new QFormLayout(vorhanden);
    FNachname = VorhandenFeld(formVorhanden, QStringLiteral("Nachname"), QStringLiteral("edtNachname"));
    FRufname = VorhandenFeld(formVorhanden, QStringLiteral("Rufname"), QStringLiteral("edtRufname"));
    FGeburtsdatum = VorhandenFeld(formVorhanden, QStringLiteral("Geburtsdatum"), QStringLiteral("edtGeburtsdatum"));
    FIdentNummer = VorhandenFeld(formVorhanden, QStringLiteral("IdentNummer"), QStringLiteral("edtIdentNummer"));
    auto* importiert = new QGroupBox(QStringLiteral("zu importierende(r) Schüler(in)"));
    importiert->setObjectName(QStringLiteral("gbImport"));
    auto* formImport = new QFormLayout(importiert);
    FXMLNachname = VorhandenFeld(formImport, QStringLiteral("Nachname"), QStringLiteral("edtXMLNachname"));
    FXMLRufname = VorhandenFeld(formImport, QStringLiteral("Rufname"), QStringLiteral("edtXMLRufname"));
    FXMLGeburtsdatum = VorhandenFeld(formImport, QStringLiteral("Geburtsdatum"), QStringLiteral("edtXMLGeburtsdatum"));
    FXMLIdentNummer = VorhandenFeld(formImport, QStringLiteral("IdentNummer"), QStringLiteral("edtXMLIdentNummer"));
    gruppen->addWidget(vorhanden);
    gruppen->addWidget(importiert);
    layout->addLayout(gruppen);

    layout->addWidget(
        VorhandenText(QStringLiteral("Bitte prüfen Sie, ob es sich tatsächlich um den selben Schüler / die "
                                     "selbe Schülerin handelt und wählen Sie das weitere Vorgehen.")));
    struct Eintrag {
        const char* objectName;
        const char* button;
        TVorhandenBehandlung auswahl;
        const char* erklaerung;
    };
    // One row per choice, shown in this order; the loop below makes the widgets from it. The last
    // row returns vbAbort, the same value as closing the window, so the caller cannot tell the two
    // apart and need not.
    static const Eintrag eintraege[] = {
        {"btnUeberschreiben", "Überschreiben", vbUeberschreiben,
         "Der Schüler / die Schülerin ist identisch mit dem / der gefundenen.  Die vorhandenen Daten werden mit den "
         "Importdaten überschrieben."},
        {"btnNurJahrgangsdaten", "Nur Jahrgangsdaten", vbNurJahrgangsdaten,
         "Der Schüler / die Schülerin ist identisch mit dem / der gefundenen.  Es werden nur die Jahrgangsdaten "
         "importiert, die vorhandenen Stammdaten bleiben unverändert."},
        {"btnUeberspringen", "Überspringen", vbUeberspringen,
         "Der Schüler / die Schülerin wird nicht importiert, z.B. weil er / sie tatsächlich bereits im System erfasst "
         "ist, oder weil erst noch Klärungsbedarf besteht."},
        {"btnNeuerSchueler", "Neuer Schüler", vbNeuerSchueler,
         "Der zu importierende Schüler / die Schülerin wird als neuer Schüler / neue Schülerin  importiert. Dieses "
         "wird erreicht durch Vergabe einer neuen IdentNummer."},
        {"btnAbbrechen", "Import Abbrechen", vbAbort,
         "Der laufende Importvorgang wird abgebrochen. Es werden keine weiteren Daten importiert."},
    };
    auto* wahl = new QGridLayout;
    wahl->setColumnStretch(1, 1);
    int zeile = 0;
    for (const Eintrag& e : eintraege) {
        // Object names are ASCII and read as Latin-1, while the visible texts contain umlauts and
        // must be read as UTF-8, or "Überschreiben" would show garbled.
        QPushButton* button = Wahl(QString::fromLatin1(e.objectName), QString::fromUtf8(e.button), e.auswahl);
        auto* label = VorhandenText(QString::fromUtf8(e.erklaerung));
        // The label takes the button's name with "btn" replaced: "btnNeuerSchueler" gives
        // "lblNeuerSchueler".
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(e.objectName).mid(3));
        wahl->addWidget(button, zeile, 0, Qt::AlignTop);
        wahl->addWidget(label, zeile, 1);
        ++zeile;
    }
    layout->addLayout(wahl);
    // Fixed width, with the height taken from the layout, which must therefore be complete at this
    // point.
    resize(620, sizeHint().height());
}

// The new button has no parent until the caller's grid is added to the dialog's layout. The
// connection uses the dialog as context and so ends with it.
QPushButton* TSchuelerVorhandenForm::Wahl(const QString& objectName, const QString& text,
                                          TVorhandenBehandlung auswahl) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setMinimumWidth(140);
    connect(button, &QPushButton::clicked, this, [this, auswahl] {
        // Has to come before accept(), because Execute reads FAuswahl as soon as exec() returns.
        // The abort button takes this path too and therefore ends as Accepted with vbAbort.
        FAuswahl = auswahl;
        accept();
    });
    return button;
}

void TSchuelerVorhandenForm::SetNachname(const QString& value) {
    FNachname->setText(value);
}
void TSchuelerVorhandenForm::SetRufname(const QString& value) {
    FRufname->setText(value);
}
// Takes the date itself and formats it here; SetXMLGeburtsdatum uses the same format, so equal
// dates look equal in both groups.
void TSchuelerVorhandenForm::SetGeburtsdatum(TDateTime value) {
    FGeburtsdatum->setText(value.ToGermanDate());
}
void TSchuelerVorhandenForm::SetIdentNummer(const QString& value) {
    FIdentNummer->setText(value);
}
void TSchuelerVorhandenForm::SetXMLNachname(const QString& value) {
    FXMLNachname->setText(value);
}
void TSchuelerVorhandenForm::SetXMLRufname(const QString& value) {
    FXMLRufname->setText(value);
}
void TSchuelerVorhandenForm::SetXMLGeburtsdatum(TDateTime value) {
    FXMLGeburtsdatum->setText(value.ToGermanDate());
}
void TSchuelerVorhandenForm::SetXMLIdentNummer(const QString& value) {
    FXMLIdentNummer->setText(value);
}

// Blocks until the user has decided. It changes neither pupil; overwriting, skipping or giving a
// new ident number is up to the caller.
TVorhandenBehandlung TSchuelerVorhandenForm::Execute(const TSchueler& ASchueler, const TXMLSchueler& AXMLSchueler,
                                                     QWidget* parent) {
    // A given parent wins; otherwise the dialog sits over the active window, or has no owner if
    // there is none.
    TSchuelerVorhandenForm form(parent ? parent : QApplication::activeWindow());
    form.SetRufname(ASchueler.Rufname());
    form.SetNachname(ASchueler.Nachname());
    form.SetGeburtsdatum(ASchueler.Geburtsdatum());
    form.SetIdentNummer(ASchueler.IdentNummer());
    // The person part may be missing. Then name and birth date of the imported pupil stay empty,
    // and the dialog still opens.
    if (IXMLPerson person = AXMLSchueler.Person()) {
        form.SetXMLRufname(person->Rufname());
        form.SetXMLNachname(person->Nachname());
        form.SetXMLGeburtsdatum(person->Geburtsdatum());
    }
    // Outside the condition because the ident number comes from the pupil element, not from its
    // person, and can be shown without one.
    form.SetXMLIdentNummer(AXMLSchueler.Identnummer());
    form.exec();
    // Closed without a choice: the close box or Esc.
    return form.result() == QDialog::Accepted ? form.Auswahl() : vbAbort;
}
