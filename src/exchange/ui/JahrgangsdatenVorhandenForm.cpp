/*
 * Shows a modal question about year data that already exist and returns one of four treatments.
 * Execute is the way in: it builds the dialog on the stack, fills the read-only fields through the
 * setters, runs it and reads the outcome. The constructor makes one button and one explaining
 * label for each row of a table; Wahl ties a button to its treatment, which a click stores in
 * FAuswahl before it closes the dialog. The record itself is only read, so carrying out the choice
 * is left to the caller.
 */
#include "exchange/ui/JahrgangsdatenVorhandenForm.h"

#include "exchange/ui/VorhandenFormFelder.h"
#include "model/Gruppe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/Schulgliederung.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TJahrgangsdatenVorhandenForm::TJahrgangsdatenVorhandenForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("JahrgangsdatenVorhandenForm"));
    setWindowTitle(QStringLiteral("Jahrgangsdaten sind bereits vorhanden"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(VorhandenText(QStringLiteral("Die folgenden Jahrgangsdaten sind bereits vorhanden:")));
    // The form layout and its fields have no parent yet; addLayout below hands them to the dialog,
    // which then deletes them.
    auto* form = new QFormLayout;
    FName = VorhandenFeld(form, QStringLiteral("Schüler(in)"), QStringLiteral("edtName"));
    FSchule = VorhandenFeld(form, QStringLiteral("Schule"), QStringLiteral("edtSchule"));
    FSchulgliederung = VorhandenFeld(form, QStringLiteral("Schulgliederung"), QStringLiteral("edtSchulgliederung"));
    FKlasse = VorhandenFeld(form, QStringLiteral("Klasse"), QStringLiteral("edtKlasse"));
    layout->addLayout(form);
    layout->addWidget(
        VorhandenText(QStringLiteral("Bitte prüfen Sie die Sachlage und wählen Sie das weitere Vorgehen.")));
    struct Eintrag {
        const char* objectName;
        const char* button;
        TJahrgangsdatenBehandlung auswahl;
        const char* erklaerung;
    };
    // One row per choice, shown in this order. A further treatment needs only a row here, because
    // the loop below derives button, label and object names from it. The button and erklaerung
    // texts hold umlauts and are read as UTF-8, while the object names are plain ASCII.
    static const Eintrag eintraege[] = {
        {"btnUebergehen", "Übergehen", jdUeberspringen,
         "Die Jahrgangsdaten liegen bereits vor. Die neuen Daten werden nicht importiert, die vorliegenden Daten für "
         "diesen Jahrgang bleiben unverändert."},
        {"btnZusaetzlich", "Zusätzlich importieren", jdZusaetzlich,
         "Die Jahrgangsdaten werden zusätzlich zu den vorhandenen Daten importiert. Vorhandene Daten bleiben "
         "unverändert, für dieses Schuljahr liegen anschließend zwei Datensätze vor."},
        {"btnUeberschreiben", "Überschreiben", jdUeberschreiben,
         "Die zu importierenden Daten sind neuer oder besser als die vorliegenden. Die vorhandenen Daten werden mit "
         "den Importdaten überschrieben."},
        {"btnNurBelegungen", "Belegungen zufügen", jdNurBelegungen,
         "Die vorhandenen Jahrgangsdaten werden um die zu importierenden Belegungen ergänzt. Vorhandene Belegungen "
         "bleiben bestehen, andere Jahrgangsdaten bleiben unverändert."},
    };
    auto* wahl = new QGridLayout;
    wahl->setColumnStretch(1, 1);
    int zeile = 0;
    for (const Eintrag& e : eintraege) {
        QPushButton* button = Wahl(QString::fromLatin1(e.objectName), QString::fromUtf8(e.button), e.auswahl);
        auto* label = VorhandenText(QString::fromUtf8(e.erklaerung));
        // mid(3) drops the "btn" prefix, so "btnUebergehen" gives the label name "lblUebergehen".
        // Object names in the table must keep a three-letter prefix for this to work.
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(e.objectName).mid(3));
        wahl->addWidget(button, zeile, 0, Qt::AlignTop);
        wahl->addWidget(label, zeile, 1);
        ++zeile;
    }
    layout->addLayout(wahl);
    // The width is fixed at 560 and only the height follows the layout's hint, because the
    // wrapping labels have no natural width of their own.
    resize(560, sizeHint().height());
}

// Returns a button without a parent; the caller has to put it into a layout of the dialog, which
// then owns it. The treatment is captured by value, so each button keeps its own.
QPushButton* TJahrgangsdatenVorhandenForm::Wahl(const QString& objectName, const QString& text,
                                                TJahrgangsdatenBehandlung auswahl) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setMinimumWidth(160);
    connect(button, &QPushButton::clicked, this, [this, auswahl] {
        // Stored before accept(), so that FAuswahl is already valid when exec() returns in
        // Execute.
        FAuswahl = auswahl;
        accept();
    });
    return button;
}

void TJahrgangsdatenVorhandenForm::SetName(const QString& value) {
    FName->setText(value);
}
void TJahrgangsdatenVorhandenForm::SetSchule(const QString& value) {
    FSchule->setText(value);
}
void TJahrgangsdatenVorhandenForm::SetSchulgliederung(const QString& value) {
    FSchulgliederung->setText(value);
}
void TJahrgangsdatenVorhandenForm::SetKlasse(const QString& value) {
    FKlasse->setText(value);
}

// Blocks until the user has answered. With neither a parent nor an active window the dialog opens
// as a top-level window without an owner.
TJahrgangsdatenBehandlung TJahrgangsdatenVorhandenForm::Execute(const TJahrgangsdaten& AJahrgangsdaten,
                                                                QWidget* parent) {
    TJahrgangsdatenVorhandenForm form(parent ? parent : QApplication::activeWindow());
    // Without a pupil the name field stays empty and the question is still asked.
    if (const TSchueler* schueler = AJahrgangsdaten.GetSchueler())
        // Two blanks in a row when there is no name suffix.
        form.SetName(schueler->Rufname() + QLatin1Char(' ') + schueler->Namenszusatz() + QLatin1Char(' ') +
                     schueler->Nachname());
    // The cast gives null for any other kind of year record. A TSchuelerJahrgangsdaten supplies
    // its division and class names as texts itself; for the others they are taken from the linked
    // objects, and a missing link shows as an empty field.
    if (const auto* gespeichert = qobject_cast<const TSchuelerJahrgangsdaten*>(&AJahrgangsdaten)) {
        form.SetSchulgliederung(gespeichert->Schulgliederungbezeichnung());
        form.SetKlasse(gespeichert->Gruppenbezeichnung());
    } else {
        const TSchulgliederung* gliederung = AJahrgangsdaten.GetSchulgliederung();
        form.SetSchulgliederung(gliederung ? gliederung->GetBezeichnung() : QString());
        const TGruppe* gruppe = AJahrgangsdaten.GetGruppe();
        form.SetKlasse(gruppe ? gruppe->Bezeichnung() : QString());
    }
    form.SetSchule(AJahrgangsdaten.GetSchulname());
    form.exec();
    // Closed without a choice: the close box or Esc.
    return form.result() == QDialog::Accepted ? form.Auswahl() : jdUeberspringen;
}
