/*
 * Asks in a modal dialog for a pupil's next school, its school form and the leaving date, with an
 * optional Abschluss. Anzeigen is the whole round trip: it fills the dialog from a
 * TZielSchuleAngaben, runs it and writes back only after OK. The constructor loads the choices
 * from the application data; the combo boxes refer to those objects without owning them. While the
 * dialog is open, the typed school name preselects the school form and the check box switches the
 * next-school fields. Closing goes through done(), which can refuse and keep the dialog open.
 */
#include "operations/ZielSchuleForm.h"

#include "controls/DateEdit.h"
#include "controls/SortedComboBox.h"
#include "model/AbschlussArt.h"
#include "model/ApplicationData.h"
#include "model/Nachbarschule.h"
#include "model/NachbarschulenListe.h"
#include "model/Schulform.h"
#include "model/SchulformenListe.h"
#include "shell/AustauschBefehle.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Gives null both for no selection (-1) and for the blank first entry, which carries no data.
// Entries must be stored as QObject*, the type read here, hence the casts where the lists are
// filled.
QObject* EintragObjekt(const QComboBox& combo, int index) {
    return index < 0 ? nullptr : combo.itemData(index).value<QObject*>();
}

// The entry (from the second on) whose object has the identifier; -1 when none has.
int EintragMitId(const QComboBox& combo, const TOID& id) {
    // Entry 0 is the blank choice. Comparing identifiers rather than pointers also finds the entry
    // when the caller holds another instance of the same object.
    for (int i = 1; i < combo.count(); ++i)
        if (const auto* objekt = qobject_cast<const TtiObject*>(EintragObjekt(combo, i)); objekt && objekt->OID() == id)
            return i;
    return -1;
}

} // namespace

// A given `user` is only borrowed and must outlive the dialog; without one the form creates and
// owns a message box implementation. FUser points to whichever is in use.
TZielSchuleForm::TZielSchuleForm(QWidget* owner, IUserInteraction* user) : TModalDialog(owner) {
    setObjectName("ZielSchuleForm");
    setWindowTitle(QStringLiteral("XML Export"));
    if (!user) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        user = FOwnUser.get();
    }
    FUser = user;

    auto* gruppe = new QGroupBox(QStringLiteral("Informationen über die nächste Schule"), this);
    gruppe->setObjectName("gbNaechsteSchule");
    cbNachschule = new TSortedComboBox(gruppe);
    cbNachschule->setObjectName("cbNachschule");
    cbNachschule->SetSorted(true);
    cbNachschule->setEditable(true);
    cbNachschule->setMinimumContentsLength(30);
    lblNachschule = new QLabel(QStringLiteral("Name der Schule"), gruppe);
    lblNachschule->setBuddy(cbNachschule);
    cbNachSchulform = new QComboBox(gruppe);
    cbNachSchulform->setObjectName("cbNachSchulform");
    lblNachSchulform = new QLabel(QStringLiteral("Schulform der Schule"), gruppe);
    lblNachSchulform->setBuddy(cbNachSchulform);
    dtpAbgangsdatum = new TDateEdit(gruppe);
    dtpAbgangsdatum->setObjectName("dtpAbgangsdatum");
    DialogDatumEinrichten(*dtpAbgangsdatum);
    lblAbgangsdatum = new QLabel(QStringLiteral("Abgangsdatum"), gruppe);
    lblAbgangsdatum->setBuddy(dtpAbgangsdatum);
    cbWerteEintragen = new QCheckBox(
        QStringLiteral("Werte als nächste Schule, deren Schulform und das Datum des Wechsels als Abgangsdatum eintragen"),
        gruppe);
    cbWerteEintragen->setObjectName("cbWerteEintragen");
    cbAbschluss = new QComboBox(gruppe);
    cbAbschluss->setObjectName("cbAbschluss");
    auto* lblAbschluss = new QLabel(QStringLiteral("Abschluss (optional)"), gruppe);
    lblAbschluss->setBuddy(cbAbschluss);
    lblAbschlussHinweis = new QLabel(
        QStringLiteral("Der hier gewählte Abschluss wird nur bei den Schülern\neingetragen, bei denen das Feld leer ist."),
        gruppe);
    lblAbschlussHinweis->setObjectName("lblAbschlussHinweis");

    auto* felder = new QFormLayout;
    felder->addRow(lblNachschule, cbNachschule);
    felder->addRow(lblNachSchulform, cbNachSchulform);
    felder->addRow(lblAbgangsdatum, dtpAbgangsdatum);
    auto* gruppenLayout = new QVBoxLayout(gruppe);
    gruppenLayout->addLayout(felder);
    gruppenLayout->addWidget(cbWerteEintragen);
    auto* abschluss = new QFormLayout;
    abschluss->addRow(lblAbschluss, cbAbschluss);
    abschluss->addRow(QString(), lblAbschlussHinweis);
    gruppenLayout->addLayout(abschluss);

    QPushButton* btnOK = AddResultButton(QStringLiteral("OK"), QStringLiteral("btnOK"), mrOk);
    QPushButton* btnAbbrechen = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    SetDefaultButton(btnOK);
    SetCancelButton(btnAbbrechen);
    SetInitialFocus(cbNachschule);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gruppe);
    layout->addLayout(ButtonRow({btnOK, btnAbbrechen}));
    // Ties the window to its size hint: the user cannot resize it, and it shrinks to fit when
    // SetAbschluss hides the hint label.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    TApplicationData& daten = AppData();
    cbNachSchulform->addItem(QString());
    // Entries marked as deleted are not offered, so SetNachSchulform finds no match for such a
    // form.
    for (TSchulform* schulform : *daten.Schulformen())
        if (!schulform->Deleted())
            cbNachSchulform->addItem(schulform->Kuerzel(), QVariant::fromValue(static_cast<QObject*>(schulform)));
    dtpAbgangsdatum->SetDate(TDateTime::Today());
    cbNachSchulform->setCurrentIndex(0);
    cbWerteEintragen->setChecked(false);
    for (tNachbarschule* schule : *daten.NachbarschulenListe())
        cbNachschule->AddObject(schule->SchulFormName(), schule);
    // Adding entries can select one by itself, so selection and text are cleared for the dialog to
    // start without a school.
    cbNachschule->setCurrentIndex(-1);
    cbNachschule->clearEditText();
    cbAbschluss->addItem(QString());
    for (TAbschlussArt* art : *daten.Abschlussarten())
        if (!art->Deleted())
            cbAbschluss->addItem(art->Bezeichnung(), QVariant::fromValue(static_cast<QObject*>(art)));
    cbAbschluss->setCurrentIndex(0);

    // Connected only after the lists and defaults are in place, so that filling the combo box does
    // not run NachschuleGeaendert.
    connect(cbNachschule, &QComboBox::editTextChanged, this, &TZielSchuleForm::NachschuleGeaendert);
    connect(cbWerteEintragen, &QCheckBox::toggled, this, &TZielSchuleForm::WerteEintragenGeklickt);
}

TZielSchuleForm::~TZielSchuleForm() = default;

// The text counts, not the selected entry, so a school that is not in the list can be entered and
// returned.
QString TZielSchuleForm::NachSchuleBezeichnung() const {
    return cbNachschule->currentText();
}

// Setting a text fires editTextChanged and so may change the school form through
// NachschuleGeaendert. A caller with a form of its own must set it afterwards, as Anzeigen does.
void TZielSchuleForm::SetNachSchuleBezeichnung(const QString& value) {
    if (value.trimmed().isEmpty()) {
        cbNachschule->setCurrentIndex(-1);
        cbNachschule->clearEditText();
        return;
    }
    cbNachschule->setEditText(value);
}

TSchulform* TZielSchuleForm::NachSchulform() const {
    return qobject_cast<TSchulform*>(EintragObjekt(*cbNachSchulform, cbNachSchulform->currentIndex()));
}

// Null selects the blank entry. A form that is not in the list leaves the present selection
// standing, which may be one derived from the school name.
void TZielSchuleForm::SetNachSchulform(const TSchulform* value) {
    if (!value) {
        cbNachSchulform->setCurrentIndex(0);
        return;
    }
    if (const int index = EintragMitId(*cbNachSchulform, value->OID()); index >= 0)
        cbNachSchulform->setCurrentIndex(index);
}

TDateTime TZielSchuleForm::Abgangsdatum() const {
    return dtpAbgangsdatum->Date();
}

// A default-constructed TDateTime stands for no date and is replaced by today.
void TZielSchuleForm::SetAbgangsdatum(TDateTime value) {
    dtpAbgangsdatum->SetDate(value == TDateTime() ? TDateTime::Today() : value);
}

// Extends the current title, giving "XML Export (name)"; a second call would append a second name,
// so call it once per dialog.
void TZielSchuleForm::SetSchuelerName(const QString& value) {
    setWindowTitle(QStringLiteral("%1 (%2)").arg(windowTitle(), value));
}

void TZielSchuleForm::SetAbschluss(const TAbschlussArt* value) {
    if (!value)
        cbAbschluss->setCurrentIndex(0);
    else if (const int index = EintragMitId(*cbAbschluss, value->OID()); index >= 0)
        cbAbschluss->setCurrentIndex(index);
    // The hint speaks of several pupils whose field is empty; it goes as soon as an Abschluss is
    // set for the dialog, even a null one.
    lblAbschlussHinweis->hide();
}

bool TZielSchuleForm::WerteEintragen() const {
    return cbWerteEintragen->isChecked();
}

// Returns false on anything but OK and then leaves `angaben` untouched. After OK all four values
// are copied whether or not the box is ticked, so the caller has to look at WerteEintragen before
// using the others. With the box ticked, done() has made sure that a school form is selected.
bool TZielSchuleForm::Anzeigen(QWidget* owner, TZielSchuleAngaben& angaben, IUserInteraction* user) {
    TZielSchuleForm dialog(owner, user);
    dialog.SetNachSchuleBezeichnung(angaben.NachSchule);
    dialog.SetAbgangsdatum(angaben.Abgangsdatum);
    dialog.SetNachSchulform(angaben.NachSchulform);
    dialog.SetSchuelerName(angaben.SchuelerName);
    dialog.SetAbschluss(angaben.Abschluss);
    if (dialog.exec() != mrOk)
        return false;
    angaben.WerteEintragen = dialog.WerteEintragen();
    angaben.NachSchule = dialog.NachSchuleBezeichnung();
    angaben.NachSchulform = dialog.NachSchulform();
    angaben.Abgangsdatum = dialog.Abgangsdatum();
    return true;
}

// Example: "GY Nord" gives "GY", and "GY" alone gives itself. A text that starts with a blank
// gives an empty prefix.
QString TZielSchuleForm::SchulformPraefix(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

// Runs on each change of the text, so also while the user types. The prefix must equal a Kuerzel
// exactly, including case; without a match the form chosen so far stays, which keeps a manual
// choice alive for freely typed names.
void TZielSchuleForm::NachschuleGeaendert(const QString& text) {
    const QString kuerzel = SchulformPraefix(text);
    for (int i = 1; i < cbNachSchulform->count(); ++i)
        if (cbNachSchulform->itemText(i) == kuerzel) {
            cbNachSchulform->setCurrentIndex(i);
            return;
        }
}

// The labels are switched along with their fields. Disabling the date field also takes it out of
// the check in done(). The list type is spelled out because the pointers have different widget
// types.
void TZielSchuleForm::WerteEintragenGeklickt(bool checked) {
    for (QWidget* w : std::initializer_list<QWidget*>{cbNachschule, dtpAbgangsdatum, cbNachSchulform, lblNachschule,
                                                      lblNachSchulform, lblAbgangsdatum})
        w->setEnabled(checked);
}

// QDialog's accept() and reject() both end here, so returning without calling the base class keeps
// the dialog open with its entries.
void TZielSchuleForm::done(int result) {
    // Index 0 is the blank entry and -1 no selection; both count as no school form chosen.
    if (cbWerteEintragen->isChecked() && cbNachSchulform->currentIndex() <= 0) {
        FUser->Warn(QString(), QStringLiteral("Bitte Schulform der nächsten Schule festlegen!"));
        cbNachSchulform->setFocus();
        return;
    }
    // OK takes the date as typed; a bad one keeps the dialog open.
    if (result == mrOk && dtpAbgangsdatum->isEnabled() &&
        !DatumPruefen(*dtpAbgangsdatum, lblAbgangsdatum->text(), *FUser))
        return;
    TModalDialog::done(result);
}
