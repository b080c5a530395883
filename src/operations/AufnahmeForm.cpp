/*
 * Runs the admission of pupils as a modal wizard with two pages: the pupils are gathered on the
 * first, the branch and group on the second. Opening fills the pupil lists and shows a page;
 * entering the target page reads the school years, fills the branches and chooses the first.
 * SetButtons derives from both pages which buttons can be clicked. The final button asks for date
 * and origin, checks the target, builds the admission in memory and then saves it. Either outcome
 * of that run closes the wizard, whereas a cancelled question or a failed check leaves it open.
 */
#include "operations/AufnahmeForm.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/SchuelerListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/TextLaengen.h"
#include "operations/FormAufnahmeDatum.h"
#include "operations/VersetzungsRegeln.h"
#include "operations/ZweiListenAuswahl.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Writes the two results only after the dialog was confirmed, so the caller's values stay as they
// were on a cancel. Every result other than mrCancel counts as confirmed.
bool DatumMitDialog(QWidget* owner, TDateTime& datum, THerkunft*& herkunft) {
    TFormAufnahmeDatum dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Geben Sie Aufnahmedatum und Herkunft an:"));
    if (dialog.exec() == mrCancel)
        return false;
    datum = dialog.Datum();
    herkunft = dialog.Herkunft();
    return true;
}

QCheckBox* AufnahmeHaken(const QString& text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TAufnahmeForm::TAufnahmeForm(QWidget* owner, TAssistentUmgebung umgebung)
    : TModalDialog(owner), FUmgebung(std::move(umgebung)), FSchuljahrListe(std::make_unique<TSchuljahrListe>()),
      FDatumFrage(&DatumMitDialog) {
    // Own message boxes exist exactly when the caller gave no Ui. Ui() dereferences them under the
    // same condition, so the two tests must stay in step.
    if (!FUmgebung.Ui)
        FEigeneMeldungen = std::make_unique<TMessageBoxUserInteraction>(this);
    Aufbauen();
}

// Defined here because the header only forward-declares TSchuljahrListe, and its unique_ptr needs
// the complete type to delete it.
TAufnahmeForm::~TAufnahmeForm() = default;

IUserInteraction& TAufnahmeForm::Ui() {
    return FUmgebung.Ui ? *FUmgebung.Ui : *FEigeneMeldungen;
}

void TAufnahmeForm::Aufbauen() {
    setObjectName("AufnahmeForm");
    setWindowTitle(QStringLiteral("Aufnahme"));
    setProperty("HelpContext", 54);

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName("PageControl");
    // The pages must be added in the order of TSeite, since Seite() and ZeigeSeite use the enum
    // value as the page index: sAuswahl is 0, sZiel is 1. Both are built before the buttons exist,
    // so nothing in their construction may trigger SetButtons, which goes through the button
    // pointers.
    PageControl->addWidget(SeiteAuswahl());
    PageControl->addWidget(SeiteZiel());

    btnZurueck = new QPushButton(QStringLiteral("Zurück"), this);
    btnZurueck->setObjectName("btnZurueck");
    btnWeiter = new QPushButton(QStringLiteral("Weiter"), this);
    btnWeiter->setObjectName("btnWeiter");
    btnAbbrechen = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    btnAufnehmen = new QPushButton(QStringLiteral("Aufnehmen"), this);
    btnAufnehmen->setObjectName("btnAufnehmen");
    // With auto-default on, a push button that has the focus would take the Enter key away from
    // the default button.
    for (QPushButton* button : {btnZurueck, btnWeiter, btnAbbrechen, btnAufnehmen})
        button->setAutoDefault(false);
    connect(btnZurueck, &QPushButton::clicked, this, &TAufnahmeForm::Zurueck);
    connect(btnWeiter, &QPushButton::clicked, this, &TAufnahmeForm::Weiter);
    connect(btnAufnehmen, &QPushButton::clicked, this, &TAufnahmeForm::Aufnehmen);
    SetDefaultButton(btnWeiter);
    SetCancelButton(btnAbbrechen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(ButtonRow({btnZurueck, btnWeiter, btnAbbrechen, btnAufnehmen}));
    resize(600, 420);
    // Has to come after the pages and all buttons are built, because it ends in SetButtons.
    ZeigeSeite(sAuswahl);
}

QWidget* TAufnahmeForm::SeiteAuswahl() {
    auto* seite = new QWidget;
    seite->setObjectName("tsAuswahl");
    FAuswahl = new TZweiListenAuswahl(TZweiListenAuswahl::frAufnahme,
                                      {QStringLiteral("     Name"), QStringLiteral("Bemerkungen")}, 1, seite);
    connect(FAuswahl, &TZweiListenAuswahl::Geaendert, this, &TAufnahmeForm::SetButtons);
    auto* layout = new QVBoxLayout(seite);
    layout->addWidget(FAuswahl);
    return seite;
}

QWidget* TAufnahmeForm::SeiteZiel() {
    auto* seite = new QWidget;
    seite->setObjectName("tsZiel");
    gbAufnahmeIn = new QGroupBox(QStringLiteral("Aufnahme in"), seite);
    gbAufnahmeIn->setObjectName("gbAufnahmeIn");
    FZiel = new TZielListen(seite);
    connect(FZiel, &TZielListen::Geaendert, this, &TAufnahmeForm::SetButtons);
    QListWidget* SchulgliederungListe = FZiel->Schulgliederungen();
    QListWidget* GruppenListe = FZiel->Gruppen();
    rbNeueGruppe = new QRadioButton(QStringLiteral("eine neue Gruppe"), gbAufnahmeIn);
    rbNeueGruppe->setObjectName("rbNeueGruppe");
    rbVorhandeneGruppe = new QRadioButton(QStringLiteral("eine bereits vorhandene Gruppe"), gbAufnahmeIn);
    rbVorhandeneGruppe->setObjectName("rbVorhandeneGruppe");
    rbVorhandeneGruppe->setChecked(true);
    // The two radio buttons exclude each other, so this one signal reports both directions: true
    // for a new group, false for an existing one.
    connect(rbNeueGruppe, &QRadioButton::toggled, this, &TAufnahmeForm::NeueGruppeFreigeben);

    auto* lblGruppen = new QLabel(QStringLiteral("Vorhandene Gruppen"), seite);
    lblGruppen->setBuddy(GruppenListe);

    gbNeueGruppe = new QGroupBox(QStringLiteral("Neue Gruppe"), seite);
    gbNeueGruppe->setObjectName("gbNeueGruppe");
    edtNeuerName = new QLineEdit(gbNeueGruppe);
    edtNeuerName->setObjectName("edtNeuerName");
    // The limit is looked up by the property's name, a plain string the compiler does not check; a
    // renamed property in TGruppe must be followed here.
    edtNeuerName->setMaxLength(MaxTextLaenge(TGruppe::staticMetaObject, QStringLiteral("Bezeichnung")));
    edtJahrgangsstufe = new QLineEdit(gbNeueGruppe);
    edtJahrgangsstufe->setObjectName("edtJahrgangsstufe");
    connect(edtNeuerName, &QLineEdit::textChanged, this, &TAufnahmeForm::SetButtons);
    connect(edtJahrgangsstufe, &QLineEdit::textChanged, this, &TAufnahmeForm::SetButtons);
    cbGanztagsunterricht = AufnahmeHaken(QStringLiteral("Ganztagsunterricht"), "cbGanztagsunterricht", gbNeueGruppe);
    cbEingangsstufe = AufnahmeHaken(QStringLiteral("Eingangsstufe"), "cbEingangsstufe", gbNeueGruppe);
    cbIntegrationsklasse = AufnahmeHaken(QStringLiteral("Integrationsklasse"), "cbIntegrationsklasse", gbNeueGruppe);
    cbSprachlernklasse = AufnahmeHaken(QStringLiteral("Sprachlernklasse"), "cbSprachlernklasse", gbNeueGruppe);
    cbKombiklasse = AufnahmeHaken(QStringLiteral("Kombiklasse"), "cbKombiklasse", gbNeueGruppe);
    auto* neuForm = new QFormLayout;
    neuForm->addRow(QStringLiteral("Neuer Name"), edtNeuerName);
    neuForm->addRow(QStringLiteral("Jahrgangsstufe"), edtJahrgangsstufe);
    auto* neuLayout = new QGridLayout(gbNeueGruppe);
    neuLayout->addLayout(neuForm, 0, 0, 1, 2);
    neuLayout->addWidget(cbGanztagsunterricht, 1, 0);
    neuLayout->addWidget(cbEingangsstufe, 1, 1);
    neuLayout->addWidget(cbIntegrationsklasse, 2, 0);
    neuLayout->addWidget(cbSprachlernklasse, 2, 1);
    neuLayout->addWidget(cbKombiklasse, 3, 0);
    // Matches the starting choice of an existing group; NeueGruppeFreigeben switches the box from
    // then on.
    gbNeueGruppe->setEnabled(false);

    pnlKombi = FZiel->Kombi();

    auto* inLayout = new QVBoxLayout(gbAufnahmeIn);
    // The list was created as a child of the page; adding it to this layout makes it a child of
    // the box.
    inLayout->addWidget(SchulgliederungListe, 1);
    inLayout->addWidget(rbVorhandeneGruppe);
    inLayout->addWidget(rbNeueGruppe);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(lblGruppen);
    rechts->addWidget(GruppenListe, 1);
    rechts->addWidget(pnlKombi);
    auto* oben = new QHBoxLayout;
    oben->addWidget(gbAufnahmeIn, 1);
    oben->addLayout(rechts, 1);
    auto* layout = new QVBoxLayout(seite);
    layout->addLayout(oben, 1);
    layout->addWidget(gbNeueGruppe);
    setTabOrder(SchulgliederungListe, rbVorhandeneGruppe);
    setTabOrder(rbVorhandeneGruppe, rbNeueGruppe);
    setTabOrder(rbNeueGruppe, GruppenListe);
    setTabOrder(GruppenListe, edtNeuerName);
    return seite;
}

// Puts a pupil into the chosen or the available list. The caption and the one further text must
// match the two columns set up in SeiteAuswahl, and the entry carries the pupil itself, which the
// run later gets back through ZielObjekte.
void TAufnahmeForm::EintragHinzu(TSchueler& schueler, bool ziel) {
    const QIcon bild = SchuelerBild(int(schueler.Geschlecht()));
    if (ziel)
        FAuswahl->AddZiel(schueler.Caption(), {schueler.Bemerkungen()}, bild, &schueler);
    else
        FAuswahl->AddQuelle(schueler.Caption(), {schueler.Bemerkungen()}, bild, &schueler);
}

void TAufnahmeForm::Oeffnen() {
    // The list is read by key; each pupil is read in full before it is shown.
    TSchuelerOhneZuordnungListe& liste = *AppData().SchuelerListe();
    // A list that was read before is used as it stands; only an empty state leads to a read of the
    // keys.
    if (liste.ObjectState() == posEmpty)
        liste.ReadPK();
    FEinSchueler = false;
    FAuswahl->Leeren();
    for (TSchueler* schueler : liste) {
        ReadIfIncomplete(*schueler);
        // Pupils marked deleted may still be in the application's list and must not be offered.
        if (!schueler->Deleted())
            EintragHinzu(*schueler, false);
    }
    FAuswahl->SpaltenAnpassen();
    ZeigeSeite(sAuswahl);
    FAuswahl->Betreten();
}

// The pupil goes straight into the chosen list, so the run finds one pupil there just as after a
// choice on the first page, which is skipped.
void TAufnahmeForm::Oeffnen(TSchueler& schueler) {
    // Must be set before ZeigeSeite, whose SetButtons uses it to keep the way back to the unused
    // first page closed.
    FEinSchueler = true;
    FAuswahl->Leeren();
    ReadIfEmpty(schueler);
    EintragHinzu(schueler, true);
    ZeigeSeite(sZiel);
    ZielBetreten();
}

int TAufnahmeForm::ShowModal() {
    Oeffnen();
    return exec();
}

int TAufnahmeForm::ShowModal(TSchueler& schueler) {
    Oeffnen(schueler);
    return exec();
}

TAufnahmeForm::TSeite TAufnahmeForm::Seite() const {
    return TSeite(PageControl->currentIndex());
}

void TAufnahmeForm::ZeigeSeite(TSeite seite) {
    PageControl->setCurrentIndex(seite);
    SetButtons();
}

// Can be called without a click, so the button's state serves as the precondition: at least one
// pupil is chosen and the first page is showing.
void TAufnahmeForm::Weiter() {
    if (!btnWeiter->isEnabled())
        return;
    ZeigeSeite(sZiel);
    ZielBetreten();
}

// Leaves the target page's input alone, but the next Weiter refills the branches and sets the
// grade back to 1, while a typed group name stays.
void TAufnahmeForm::Zurueck() {
    if (!btnZurueck->isEnabled())
        return;
    ZeigeSeite(sAuswahl);
}

void TAufnahmeForm::SetButtons() {
    const TSeite seite = Seite();
    btnWeiter->setEnabled(seite == sAuswahl && FAuswahl->ZielAnzahl() > 0);
    btnZurueck->setEnabled(seite == sZiel && !FEinSchueler);
    bool aufnehmen = false;
    if (seite == sZiel && FZiel->Schulgliederung()) {
        bool zahl = false;
        edtJahrgangsstufe->text().toInt(&zahl);
        // A new group needs a name and a whole number as grade: "1a" with grade 1 enables the
        // button, grade "1a" does not. Whether the name is taken or the grade is wrong is checked
        // in Aufnehmen, where the user gets a message.
        aufnehmen = rbNeueGruppe->isChecked() ? !edtNeuerName->text().isEmpty() && zahl
                                              : rbVorhandeneGruppe->isChecked() && FZiel->Gruppe();
    }
    btnAufnehmen->setEnabled(aufnehmen);
}

void TAufnahmeForm::ZielBetreten() {
    // Reads the wizard's own school years on the first entry; later entries reuse them.
    ReadIfEmpty(*FSchuljahrListe);
    FuelleZielSchulgliederungen();
    // Filling leaves no branch chosen, so the first is chosen here, which also brings up its
    // groups.
    FZiel->ErsteSchulgliederungWaehlen();
    edtJahrgangsstufe->setText(QStringLiteral("1"));
    // The number of pupils is settled once the first page is left; one pupil gives the singular
    // caption, two or more the plural.
    pnlKombi->SetzeAnzahl(FAuswahl->ZielAnzahl());
    SetButtons();
}

void TAufnahmeForm::FuelleZielSchulgliederungen() {
    // From the current school year on, when one is marked; else every year.
    int start = -1;
    bool markiert = false;
    // The first pass looks for the mark, the second compares, so the list needs no particular
    // order. With 2022, 2023 (marked) and 2024, start becomes 2023 and the years 2023 and 2024 are
    // kept. If several are marked, the last in the list counts.
    for (const TSchuljahr* jahr : *FSchuljahrListe)
        if (jahr->Aktuell()) {
            start = jahr->GetSchuljahr();
            markiert = true;
        }
    QList<TSchuljahr*> jahre;
    for (TSchuljahr* jahr : *FSchuljahrListe)
        if (!markiert || jahr->GetSchuljahr() >= start)
            jahre << jahr;
    FZiel->SchulgliederungenFuellen(jahre);
}

// Gives 0 while the panel is hidden, which is the value the admission into an existing group then
// gets as its level.
int TAufnahmeForm::GetJahrgangsstufeBeiKombi() const {
    return FZiel->KombiStufe(0);
}

void TAufnahmeForm::NeueGruppeFreigeben(bool an) {
    gbNeueGruppe->setEnabled(an);
    // Emptying the group list also drops the chosen group, so an earlier choice cannot remain the
    // target of a new group's admission.
    FZiel->SetzeNeueGruppe(an);
    if (an)
        edtNeuerName->setFocus();
}

// Asks for date and origin first and checks the target afterwards. The checks repeat part of what
// SetButtons requires because this method can be called without the button; each failure shows a
// message and leaves the wizard open for a correction.
void TAufnahmeForm::Aufnehmen() {
    TDateTime datum;
    THerkunft* herkunft = nullptr;
    if (!FDatumFrage(this, datum, herkunft))
        return;
    fAufnahmeDatum = datum;
    fHerkunft = herkunft;
    TSchulgliederung* gliederung = FZiel->Schulgliederung();
    if (!gliederung) {
        Ui().Warn(
            QString(),
            QStringLiteral("Es ist keine Schulgliederung ausgewählt, in dass die Schüler aufgenommen werden sollen."));
        return;
    }
    if (rbNeueGruppe->isChecked()) {
        // The names have to be loaded before the comparison, or an unread list would let a name
        // through that the branch already has.
        ReadIfEmpty(*gliederung->Gruppen());
        QStringList namen;
        for (const TGruppe* gruppe : *gliederung->Gruppen())
            namen << gruppe->Bezeichnung();
        // Text that is no number arrives here as grade 0.
        const TNeueGruppePruefung pruefung =
            PruefeNeueGruppe(namen, edtNeuerName->text(), edtJahrgangsstufe->text().toInt(), 0);
        if (pruefung != ngOk) {
            Ui().Warn(QString(), NeueGruppeMeldung(pruefung, edtNeuerName->text(), 0));
            // The focus goes to the field that caused the refusal, with its text selected for
            // overtyping; other results have no field to go to.
            QLineEdit* feld = pruefung == ngNameVorhanden ? edtNeuerName
                              : pruefung == ngStufeFalsch ? edtJahrgangsstufe
                                                          : nullptr;
            if (feld) {
                feld->selectAll();
                feld->setFocus();
            }
            return;
        }
    } else if (!FZiel->Gruppe()) {
        Ui().Warn(QString(),
                  QStringLiteral("Es ist keine Gruppe ausgewählt, in die die Schüler aufgenommen werden sollen."));
        return;
    }
    FuehreAufnahmeDurch();
}

// Collects the chosen pupils, admits them in memory and saves. An exception from any of these
// steps ends in one message and closes the wizard with mrAbort, so the run is not repeated on
// objects it may already have changed.
void TAufnahmeForm::FuehreAufnahmeDurch() {
    try {
        TSchuelerListe liste;
        // The pupils belong to someone else; an owning list would delete them when it goes out of
        // scope at the end of the block.
        liste.SetOwnsObjects(false);
        for (TtiObject* objekt : FAuswahl->ZielObjekte()) {
            ReadIfIncomplete(*objekt);
            // The cast reaches the base class's Add, which takes the generic object pointers that
            // ZielObjekte gives.
            static_cast<TtiObjectList&>(liste).Add(objekt);
        }
        // Ends with the try block, on an exception before the handler runs, so the wait display is
        // off again when either message appears.
        TWarteanzeigeAn warten(FUmgebung.Warteanzeige);
        TSchulgliederung* gliederung = FZiel->Schulgliederung();
        TGruppe* ziel = nullptr;
        if (rbNeueGruppe->isChecked()) {
            const int stufe = edtJahrgangsstufe->text().toInt();
            // The typed grade goes in twice, as the third argument and beside the name, so both
            // places agree.
            std::unique_ptr<TGruppe> neu = TSchuelerListe::Aufnahme(
                liste, *gliederung, stufe, fHerkunft, fAufnahmeDatum, cbKombiklasse->isChecked(),
                cbSprachlernklasse->isChecked(), cbIntegrationsklasse->isChecked(), cbEingangsstufe->isChecked(),
                cbGanztagsunterricht->isChecked(), stufe, edtNeuerName->text());
            ziel = neu.get();
            // Ownership passes to the branch's list. ziel was taken before the move and still
            // points to the same group.
            gliederung->Gruppen()->Add(std::move(neu));
        } else {
            ziel = FZiel->Gruppe();
            ReadIfEmpty(*ziel->Jahrgangsdaten());
            TSchuelerListe::Aufnahme(liste, *ziel, GetJahrgangsstufeBeiKombi(), fHerkunft, fAufnahmeDatum);
        }
        if (FUmgebung.Log.IsDebugEnabled())
            FUmgebung.Log.Debug(QStringLiteral("Aufnahme in ") + ziel->AsDebugString());
        // The guards must be in place before the save starts, or this run would not be covered by
        // them.
        ZielVersionenPruefen(ziel, gliederung);
        TSchuelerListe::AufnahmeSpeichern(*ziel, liste);
    } catch (const std::exception& e) {
        Ui().Error(QString(), QStringLiteral("Bei der Aufnahme ist ein Fehler aufgetreten.\r\n") + ExceptionText(e));
        done(mrAbort);
        return;
    }
    // Stands outside the try block and is reached only when the save came back without an
    // exception.
    Ui().Inform(QString(), QStringLiteral("Die Aufnahme wurde erfolgreich durchgeführt."));
    done(mrOk);
}

int AufnahmeStarten(QWidget* owner, TtiObject* objekt, const TAssistentUmgebung& umgebung) {
    // The object's type only picks the mode; the wizard then reads the application's list itself
    // instead of the one passed in.
    if (dynamic_cast<TSchuelerOhneZuordnungListe*>(objekt)) {
        std::unique_ptr<TAufnahmeForm> form;
        {
            // The inner block switches the wait display off before ShowModal; without it the
            // display would stay on as long as the wizard is open.
            TWarteanzeigeAn warten(umgebung.Warteanzeige);
            form = std::make_unique<TAufnahmeForm>(owner, umgebung);
        }
        return form->ShowModal();
    }
    if (auto* schueler = dynamic_cast<TSchueler*>(objekt)) {
        TAufnahmeForm form(owner, umgebung);
        return form.ShowModal(*schueler);
    }
    return mrNone;
}
