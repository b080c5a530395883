/*
 * Runs a group change as a wizard: pupils, options, then the target group or the next school.
 * Oeffnen loads the source group into the form's own TSchuljahrListe, so the year records changed
 * here are not the caller's objects. Weiter and Zurueck switch pages and SetButtons derives the
 * enabled buttons from page and entries. Wechseln validates, then Durchfuehren changes the objects
 * and Speichern writes them in one run. The kind of change decides the path: a leaving kind skips
 * the target page, another kind needs a branch and a group there. VersetzungsEinstellungen carries
 * the choices to the next form.
 */
#include "operations/VersetzungsForm.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "controls/DateEdit.h"
#include "controls/SortedComboBox.h"
#include "model/AbschlussArt.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/HelperJahrgangsdaten.h"
#include "model/Herkunft.h"
#include "model/JahrgangsdatenGremien.h"
#include "model/JahrgangsdatenListe.h"
#include "model/Kurs.h"
#include "model/KurseListe.h"
#include "model/ModelHelpers.h"
#include "model/Nachbarschule.h"
#include "model/NachbarschulenListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/Schulform.h"
#include "model/SchulformenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/TextLaengen.h"
#include "operations/ZweiListenAuswahl.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/MessageDialog.h"
#include "shell/MessageDialogOKCancel.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kHilfeVersetzung = 97;
// The full name lies under this role, beside the school form object in the default user data and
// the short name as item text.
constexpr int kSchulformNameRolle = Qt::UserRole + 2;

// The text of a school-form entry: empty for the first, else "%s (%s)" with short name and name.
QString SchulformText(const QComboBox& combo, int index) {
    // Covers -1, no current entry, as well as the blank entry at index 0.
    if (index <= 0)
        return QString();
    // A form with the short name "GS" and the name "Grundschule" is drawn as "GS (Grundschule)".
    return QStringLiteral("%1 (%2)").arg(combo.itemText(index), combo.itemData(index, kSchulformNameRolle).toString());
}

// Replaces the text at drawing time only, so the model keeps the short names that
// NachschuleGeaendert compares with.
class TSchulformDelegate : public QStyledItemDelegate {
public:
    // The combo box is also the parent, so the delegate does not outlive the box it reads from.
    TSchulformDelegate(QComboBox* combo) : QStyledItemDelegate(combo), FCombo(combo) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call comes first because it fills option->text from the model and would
        // overwrite the text set below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = SchulformText(*FCombo, index.row());
    }

private:
    QComboBox* FCombo;
};

// The school forms of the next school, drawn as "%s (%s)" in the list and in the closed box; the item texts stay
// the short names, which the next-school text is matched against.
class TSchulformComboBox : public TSortedComboBox {
public:
    explicit TSchulformComboBox(QWidget* parent) : TSortedComboBox(parent) {
        setItemDelegate(new TSchulformDelegate(this));
    }

protected:
    // The delegate reaches only the open list. The closed box is painted here in the usual two
    // steps, frame and then label, with the combined text put into the style option in between.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText = SchulformText(*this, currentIndex());
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

TDateEdit* DatumFeld(const char* name, QWidget* parent) {
    auto* feld = new TDateEdit(parent);
    feld->setObjectName(QLatin1String(name));
    DialogDatumEinrichten(*feld);
    return feld;
}

QCheckBox* Haken(const QString& text, const char* name, QWidget* parent, bool an = false) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(an);
    return box;
}

TDateTime OderHeute(TDateTime datum) {
    // A default-constructed TDateTime stands for "not set" and becomes today's date; any other
    // value passes through unchanged.
    return datum == TDateTime() ? TDateTime::Today() : datum;
}

// Writes the wizard's tree to the debug log: class, state and identifier of every object, indented by depth.
void BaumProtokollieren(const TLogger& log, TtiObject& wurzel, const QString& titel) {
    // Leaves before the walk, so that the whole tree is not turned into text when nobody reads it.
    if (!log.IsDebugEnabled())
        return;
    QStringList zeilen{titel};
    // A std::function, because the lambda calls itself for the children. Each level adds two
    // blanks: an object at depth 3 is indented by six.
    const std::function<void(TtiObject&, int)> schreibe = [&](TtiObject& objekt, int tiefe) {
        zeilen << QString(tiefe * 2, QLatin1Char(' ')) + objekt.AsDebugString();
        for (TtiObject* kind : objekt.Children())
            schreibe(*kind, tiefe + 1);
    };
    schreibe(wurzel, 0);
    log.Debug(zeilen.join(QLatin1Char('\n')));
}

// The dirty courses of every branch read so far.
void DirtyKurse(TSchuljahrListe& jahre, std::vector<TtiObject*>& lauf) {
    for (TSchuljahr* jahr : jahre) {
        // A year whose branches were not read has no course the run could have changed, so it is
        // passed over without loading anything.
        if (jahr->Schulgliederungen()->ObjectState() == posEmpty)
            continue;
        for (TSchulgliederung* gliederung : *jahr->Schulgliederungen())
            for (TKurs* kurs : *gliederung->Kurse())
                if (kurs->Dirty())
                    lauf.push_back(kurs);
    }
}

} // namespace

TVersetzungsForm::TVersetzungsForm(QWidget* owner, TAssistentUmgebung umgebung)
    : TModalDialog(owner), FUmgebung(std::move(umgebung)), FSchuljahrListe(std::make_unique<TSchuljahrListe>()) {
    // Ui() dereferences either the given object or this one without a further check, so one of the
    // two must exist from here on.
    if (!FUmgebung.Ui)
        FEigeneMeldungen = std::make_unique<TMessageBoxUserInteraction>(this);
    // Creates the widgets the rest of the constructor fills, and therefore has to precede it.
    Aufbauen();

    dtpWechselDatum->SetDate(OderHeute(AppData().GlobalWechseldatum()));
    dtpAbgangsdatum->SetDate(OderHeute(AppData().GlobalAbgangsdatum()));
    // Relies on the kinds lying next to each other in the enumeration. The code is stored as item
    // data, so the alphabetical order of the box does not matter to GewaehlteArt.
    for (int code = jgdsVersetzung; code <= jgdsUeberweisungInnerhalbSchule; ++code)
        cbUebergangsArt->AddItem(JahrgangsdatenStatusCaption(TJahrgangsdatenStatus(code)), code);
    TVersetzungsEinstellungen& einstellungen = VersetzungsEinstellungen();
    // -1 means that no kind has been remembered yet. What is remembered is a position in the
    // sorted box, which fits the next form because the box is filled with the same kinds again.
    if (einstellungen.ArtIndex == -1)
        einstellungen.ArtIndex = cbUebergangsArt->findData(int(jgdsVersetzung));
    // The blank first entry means "no Abschluss"; Durchfuehren takes an object only from index 1
    // on.
    cbAbschluss->addItem(QString());
    for (TAbschlussArt* abschluss : *AppData().Abschlussarten())
        if (!abschluss->Deleted())
            cbAbschluss->addItem(abschluss->Bezeichnung(), QVariant::fromValue(static_cast<QObject*>(abschluss)));
    for (tNachbarschule* schule : *AppData().NachbarschulenListe())
        cbNachschule->AddItem(schule->SchulFormName());
    // Leaves the name without a preset, since Durchfuehren writes the text of this box into the
    // pupils as their next school.
    cbNachschule->setCurrentIndex(-1);
    // Comes last because it selects by index, which needs the filled list of kinds.
    EinstellungenWiederherstellen();
}

TVersetzungsForm::~TVersetzungsForm() = default;

IUserInteraction& TVersetzungsForm::Ui() {
    return FUmgebung.Ui ? *FUmgebung.Ui : *FEigeneMeldungen;
}

TSqlConnectionParams TVersetzungsForm::Params() const {
    // The callback is asked at each use, so the login is fetched when a statement needs it and is
    // not kept in the form.
    return FUmgebung.Params ? FUmgebung.Params() : CurrentDirectConnectionParams();
}

void TVersetzungsForm::Aufbauen() {
    setObjectName("VersetzungsForm");
    setWindowTitle(QStringLiteral("Gruppenwechsel"));
    setProperty("HelpContext", kHilfeVersetzung);

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName("PageControl");
    // The order of the pages must match the TSeite values, because Seite and ZeigeSeite use the
    // page index as TSeite and back.
    PageControl->addWidget(SeiteSchueler());
    PageControl->addWidget(SeiteOptionen());
    PageControl->addWidget(SeiteZiel());
    PageControl->addWidget(SeiteNaechsteSchule());

    btnZurueck = new QPushButton(QStringLiteral("Zurück"), this);
    btnZurueck->setObjectName("btnZurueck");
    btnWeiter = new QPushButton(QStringLiteral("Weiter"), this);
    btnWeiter->setObjectName("btnWeiter");
    btnAbbrechen = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    // Like Zurück and Weiter an ordinary button without a modal result: the run closes the dialog
    // itself, and a failed check leaves it open.
    btnWechseln = new QPushButton(QStringLiteral("Wechseln"), this);
    btnWechseln->setObjectName("btnWechseln");
    // Keeps Enter on the default button Weiter, whichever of these buttons has the focus.
    for (QPushButton* button : {btnZurueck, btnWeiter, btnAbbrechen, btnWechseln})
        button->setAutoDefault(false);
    connect(btnZurueck, &QPushButton::clicked, this, &TVersetzungsForm::Zurueck);
    connect(btnWeiter, &QPushButton::clicked, this, &TVersetzungsForm::Weiter);
    connect(btnWechseln, &QPushButton::clicked, this, &TVersetzungsForm::Wechseln);
    SetDefaultButton(btnWeiter);
    SetCancelButton(btnAbbrechen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(ButtonRow({btnZurueck, btnWeiter, btnAbbrechen, btnWechseln}));
    resize(640, 440);
}

QWidget* TVersetzungsForm::SeiteSchueler() {
    auto* seite = new QWidget;
    seite->setObjectName("TabSheet1");
    FAuswahl = new TZweiListenAuswahl(
        TZweiListenAuswahl::frVersetzung,
        {QStringLiteral("     Name"), QStringLiteral("Bemerkungen"), QStringLiteral("J.")}, 3, seite);
    // Moving pupils between the two lists changes whether Weiter is allowed, which depends on the
    // number of target entries.
    connect(FAuswahl, &TZweiListenAuswahl::Geaendert, this, &TVersetzungsForm::SetButtons);
    auto* layout = new QVBoxLayout(seite);
    layout->addWidget(FAuswahl);
    return seite;
}

QWidget* TVersetzungsForm::SeiteOptionen() {
    auto* seite = new QWidget;
    seite->setObjectName("tsOptionen");
    cbUebergangsArt = new TSortedComboBox(seite);
    cbUebergangsArt->setObjectName("cbUebergangsArt");
    cbUebergangsArt->SetSorted(true);
    cbUebergangsArt->setMaxVisibleItems(13);
    // Connected before the box is filled, so ArtGewaehlt may already run during the filling. The
    // widgets it touches exist by then, since the constructor fills the box after Aufbauen.
    connect(cbUebergangsArt, &QComboBox::currentIndexChanged, this, &TVersetzungsForm::ArtGewaehlt);
    dtpWechselDatum = DatumFeld("dtpWechselDatum", seite);
    lblWechselDatum = new QLabel(QStringLiteral("Datum des Wechsels"), seite);
    lblWechselDatum->setBuddy(dtpWechselDatum);
    auto* lblArt = new QLabel(QStringLiteral("Art des Wechsels"), seite);
    lblArt->setBuddy(cbUebergangsArt);

    cbSchuelerfunktionen =
        Haken(QStringLiteral("Funktionen von Schülern übernehmen"), "cbSchuelerfunktionen", seite, true);
    cbKurse = Haken(QStringLiteral("gewählte Kurse übernehmen"), "cbKurse", seite, true);
    cbFachbelegungen = Haken(QStringLiteral("Fachbelegungen übernehmen"), "cbFachbelegungen", seite, true);
    cbVerantwortliche =
        Haken(QStringLiteral("Funktionen von Verantwortlichen übernehmen"), "cbVerantwortliche", seite, true);
    // Read by no step of the run; kept hidden as the form has it.
    cbGremienBelassen = Haken(QStringLiteral("vorh. Gremienzugehörigkeiten belassen"), "cbGremienBelassen", seite);
    cbGremienBelassen->hide();

    cbAbschluss = new TSortedComboBox(seite);
    cbAbschluss->setObjectName("cbAbschluss");
    lblAbschluss = new QLabel(QStringLiteral("Ab&schluss (optional)"), seite);
    lblAbschluss->setObjectName("lblAbschluss");
    lblAbschluss->setBuddy(cbAbschluss);
    lblAbschlussHinweis = new QLabel(
        QStringLiteral(
            "Der hier gewählte Abschluss wird nur bei den Schülern\neingetragen, bei denen das Feld leer ist"),
        seite);
    lblAbschlussHinweis->setObjectName("lblAbschlussHinweis");

    auto* lblPruefen = new QLabel(
        QStringLiteral("Prüfen, ob Wechseldatum jünger als in \nden vorhandenen Einträgen der Schüler."), seite);
    btnPruefenOptionen = new QPushButton(QStringLiteral("Prüfen"), seite);
    btnPruefenOptionen->setObjectName("btnPruefenOptionen");
    btnPruefenOptionen->setAutoDefault(false);
    // A trial run of the check Wechseln makes later: with true it only reports and changes
    // nothing. The date is validated first, as the comparison needs a usable one.
    connect(btnPruefenOptionen, &QPushButton::clicked, this, [this] {
        if (DatumGueltig(GewaehlteArt()))
            PruefeSchullaufbahn(GewaehlteArt(), true);
    });

    auto* form = new QFormLayout;
    form->addRow(lblArt, cbUebergangsArt);
    form->addRow(lblWechselDatum, dtpWechselDatum);
    auto* layout = new QVBoxLayout(seite);
    layout->addLayout(form);
    for (QCheckBox* box : {cbSchuelerfunktionen, cbKurse, cbFachbelegungen, cbVerantwortliche, cbGremienBelassen})
        layout->addWidget(box);
    auto* abschluss = new QFormLayout;
    abschluss->addRow(lblAbschluss, cbAbschluss);
    abschluss->addRow(QString(), lblAbschlussHinweis);
    layout->addLayout(abschluss);
    auto* pruefen = new QHBoxLayout;
    pruefen->addWidget(lblPruefen, 1);
    pruefen->addWidget(btnPruefenOptionen);
    layout->addLayout(pruefen);
    layout->addStretch();
    return seite;
}

QWidget* TVersetzungsForm::SeiteZiel() {
    auto* seite = new QWidget;
    seite->setObjectName("tsZiel");
    gbWechselnIn = new QGroupBox(QStringLiteral("Wechseln in"), seite);
    gbWechselnIn->setObjectName("gbWechselnIn");

    cbHoehereSchuljahre =
        Haken(QStringLiteral("Schulglied. in höheren Schuljahren "), "cbHoehereSchuljahre", seite, true);
    cbAktuellesSchuljahr = Haken(QStringLiteral("Schulglied. im aktuellen Schuljahr "), "cbAktuellesSchuljahr", seite);
    // clicked, not toggled: ZielBetreten ticks a box in code and refills the list itself, and
    // setChecked does not emit clicked, so the list is not filled twice.
    for (QCheckBox* box : {cbHoehereSchuljahre, cbAktuellesSchuljahr})
        connect(box, &QCheckBox::clicked, this, [this] {
            FuelleSchulgliederungen();
            SetButtons();
        });
    // TZielListen supplies the branch list, the group list and the panel for combined classes;
    // this page only places them in its layouts.
    FZiel = new TZielListen(seite);
    connect(FZiel, &TZielListen::Geaendert, this, &TVersetzungsForm::SetButtons);
    QListWidget* SchulgliederungListe = FZiel->Schulgliederungen();
    QListWidget* GruppenListe = FZiel->Gruppen();

    rbNeueGruppe = new QRadioButton(QStringLiteral("eine neue Gruppe"), gbWechselnIn);
    rbNeueGruppe->setObjectName("rbNeueGruppe");
    rbVorhandeneGruppe = new QRadioButton(QStringLiteral("eine bereits vorhandene Gruppe"), gbWechselnIn);
    rbVorhandeneGruppe->setObjectName("rbVorhandeneGruppe");
    rbVorhandeneGruppe->setChecked(true);
    // One connection serves both radio buttons. They share a parent and exclude each other, so
    // choosing the existing group switches this one off and emits toggled(false).
    connect(rbNeueGruppe, &QRadioButton::toggled, this, &TVersetzungsForm::NeueGruppeFreigeben);

    auto* lblGruppen = new QLabel(QStringLiteral("Vorhandene Gruppen"), seite);
    lblGruppen->setBuddy(GruppenListe);

    gbNeueGruppe = new QGroupBox(QStringLiteral("Neue Gruppe"), seite);
    gbNeueGruppe->setObjectName("gbNeueGruppe");
    edtNeuerName = new QLineEdit(gbNeueGruppe);
    edtNeuerName->setObjectName("edtNeuerName");
    // Takes the limit from the text length of the group's Bezeichnung, so the input cannot grow
    // longer than the field.
    edtNeuerName->setMaxLength(MaxTextLaenge(TGruppe::staticMetaObject, QStringLiteral("Bezeichnung")));
    edtJahrgangsstufe = new QLineEdit(gbNeueGruppe);
    edtJahrgangsstufe->setObjectName("edtJahrgangsstufe");
    connect(edtNeuerName, &QLineEdit::textChanged, this, &TVersetzungsForm::SetButtons);
    connect(edtJahrgangsstufe, &QLineEdit::textChanged, this, &TVersetzungsForm::SetButtons);
    cbFaechervorgaben = Haken(QStringLiteral("Fächervorgaben übernehmen"), "cbFaechervorgaben", gbNeueGruppe);
    cbLehrkraft = Haken(QStringLiteral("Lehrkraft Übernehmen"), "cbLehrkraft", gbNeueGruppe);
    cbGanztagsunterricht = Haken(QStringLiteral("Ganztagsunterricht"), "cbGanztagsunterricht", gbNeueGruppe);
    cbEingangsstufe = Haken(QStringLiteral("Eingangsstufe"), "cbEingangsstufe", gbNeueGruppe);
    cbIntegrationsklasse = Haken(QStringLiteral("Integrationsklasse"), "cbIntegrationsklasse", gbNeueGruppe);
    cbSprachlernklasse = Haken(QStringLiteral("Sprachlernklasse"), "cbSprachlernklasse", gbNeueGruppe);
    cbKombiklasse = Haken(QStringLiteral("Kombiklasse"), "cbKombiklasse", gbNeueGruppe);
    auto* neuForm = new QFormLayout;
    neuForm->addRow(QStringLiteral("Neuer Name"), edtNeuerName);
    neuForm->addRow(QStringLiteral("Jahrgangsstufe"), edtJahrgangsstufe);
    auto* neuLayout = new QGridLayout(gbNeueGruppe);
    neuLayout->addLayout(neuForm, 0, 0, 1, 2);
    neuLayout->addWidget(cbFaechervorgaben, 1, 0);
    neuLayout->addWidget(cbLehrkraft, 1, 1);
    neuLayout->addWidget(cbGanztagsunterricht, 2, 0);
    neuLayout->addWidget(cbEingangsstufe, 2, 1);
    neuLayout->addWidget(cbIntegrationsklasse, 3, 0);
    neuLayout->addWidget(cbSprachlernklasse, 3, 1);
    neuLayout->addWidget(cbKombiklasse, 4, 0);
    // Matches the preselected existing group, for which toggled has not fired. A disabled box also
    // disables the ticks inside it, and Durchfuehren counts ticks only where they are enabled.
    gbNeueGruppe->setEnabled(false);

    pnlKombi = FZiel->Kombi();

    auto* wechselnLayout = new QGridLayout(gbWechselnIn);
    wechselnLayout->addWidget(cbHoehereSchuljahre, 0, 0);
    wechselnLayout->addWidget(cbAktuellesSchuljahr, 0, 1);
    wechselnLayout->addWidget(SchulgliederungListe, 1, 0, 1, 2);
    wechselnLayout->addWidget(rbVorhandeneGruppe, 2, 0);
    wechselnLayout->addWidget(rbNeueGruppe, 2, 1);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(lblGruppen);
    rechts->addWidget(GruppenListe, 1);
    rechts->addWidget(pnlKombi);
    auto* oben = new QHBoxLayout;
    oben->addWidget(gbWechselnIn, 1);
    oben->addLayout(rechts, 1);
    auto* layout = new QVBoxLayout(seite);
    layout->addLayout(oben, 1);
    layout->addWidget(gbNeueGruppe);

    setTabOrder(cbHoehereSchuljahre, cbAktuellesSchuljahr);
    setTabOrder(cbAktuellesSchuljahr, SchulgliederungListe);
    setTabOrder(SchulgliederungListe, rbVorhandeneGruppe);
    setTabOrder(rbVorhandeneGruppe, rbNeueGruppe);
    setTabOrder(rbNeueGruppe, GruppenListe);
    setTabOrder(GruppenListe, edtNeuerName);
    return seite;
}

QWidget* TVersetzungsForm::SeiteNaechsteSchule() {
    auto* seite = new QWidget;
    seite->setObjectName("tsNaechsteSchule");
    auto* box = new QGroupBox(QStringLiteral("Informationen über die nächste Schule"), seite);
    cbNachschule = new TSortedComboBox(box);
    cbNachschule->setObjectName("cbNachschule");
    cbNachschule->SetSorted(true);
    cbNachschule->setEditable(true);
    // Fires for typed text and for a name picked from the list, so the school form follows in both
    // cases.
    connect(cbNachschule, &QComboBox::editTextChanged, this, &TVersetzungsForm::NachschuleGeaendert);
    cbNachSchulform = new TSchulformComboBox(box);
    cbNachSchulform->setObjectName("cbNachSchulform");
    dtpAbgangsdatum = DatumFeld("dtpAbgangsdatum", box);
    cbWerteEintragen =
        Haken(QStringLiteral(
                  "Werte als nächste Schule, deren Schulform und das Datum des Wechsels als Abgangsdatum eintragen"),
              "cbWerteEintragen", box, true);
    // Fixed on as a statement to the user: for a leaving kind Durchfuehren writes these values
    // without asking this box.
    cbWerteEintragen->setEnabled(false);
    btnPruefenAbgang = new QPushButton(QStringLiteral("Prüfen"), box);
    btnPruefenAbgang->setObjectName("btnPruefenAbgang");
    btnPruefenAbgang->setAutoDefault(false);
    // The same trial check as on the options page. For a leaving kind DatumGueltig looks at the
    // leaving date on this page.
    connect(btnPruefenAbgang, &QPushButton::clicked, this, [this] {
        if (DatumGueltig(GewaehlteArt()))
            PruefeSchullaufbahn(GewaehlteArt(), true);
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name der Schule"), cbNachschule);
    form->addRow(QStringLiteral("Schulform der Schule"), cbNachSchulform);
    form->addRow(QStringLiteral("Abgangsdatum"), dtpAbgangsdatum);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(form);
    boxLayout->addWidget(cbWerteEintragen);
    auto* pruefen = new QHBoxLayout;
    pruefen->addStretch();
    pruefen->addWidget(btnPruefenAbgang);
    boxLayout->addLayout(pruefen);
    auto* layout = new QVBoxLayout(seite);
    layout->addWidget(box);
    layout->addStretch();
    return seite;
}

// ---------------------------------------------------------------------------------------------------------------
// Opening

TGruppe& TVersetzungsForm::FindeGruppe(const TOID& schuljahrId, const TOID& gliederungId, const TOID& gruppeId) {
    // Looks the group up again by its identifiers in the form's own list, reading one level at a
    // time: years, branches, groups, then the year records. The reference returned belongs to
    // FSchuljahrListe and lives as long as the form. A level that is not found throws, as the
    // later steps have nothing to work on without it.
    ReadIfEmpty(*FSchuljahrListe);
    TSchuljahr* jahr = FSchuljahrListe->Find(schuljahrId);
    if (!jahr)
        throw Exception(QStringLiteral("Der Schuljahr der jahrgangsbezogenen Daten konnte nicht gefunden werden."));
    if (jahr->Schulgliederungen()->ObjectState() == posEmpty)
        jahr->Schulgliederungen()->Read(true);
    TSchulgliederung* gliederung = jahr->Schulgliederungen()->Find(gliederungId);
    if (!gliederung)
        throw Exception(
            QStringLiteral("Das Schulgliederung der jahrgangsbezogenen Daten konnte nicht gefunden werden."));
    ReadIfEmpty(*gliederung->Gruppen());
    TGruppe* gruppe = gliederung->Gruppen()->Find(gruppeId);
    if (!gruppe)
        throw Exception(QStringLiteral("Die Gruppe der jahrgangsbezogenen Daten konnte nicht gefunden werden."));
    // The callers go through the group's fields and its year records at once, so both are loaded
    // before the group is handed out.
    ReadIfIncomplete(*gruppe);
    ReadIfEmpty(*gruppe->Jahrgangsdaten());
    return *gruppe;
}

void TVersetzungsForm::AbschlussZeigen(int jahrgangsstufe) {
    // Shown from grade 9 on: grade 8 hides the three widgets, grade 9 shows them. Durchfuehren
    // asks isHidden, so a choice in a hidden box has no effect.
    const bool sichtbar = jahrgangsstufe > 8;
    cbAbschluss->setVisible(sichtbar);
    lblAbschluss->setVisible(sichtbar);
    lblAbschlussHinweis->setVisible(sichtbar);
}

void TVersetzungsForm::EintragHinzu(TJahrgangsdaten& jgd, bool ziel) {
    TSchueler* schueler = jgd.GetSchueler();
    // FGruppe must be set before the first entry is added. The cast holds because both callers
    // pass records taken from the group's own list. Outside a combined class the grade column
    // stays empty.
    const QString kombi = FGruppe->Kombiklasse()
                              ? QString::number(static_cast<TAktiveJahrgangsdaten&>(jgd).JahrgangsstufeKombi())
                              : QString();
    const QString caption = schueler ? schueler->Caption() : jgd.Caption();
    const QStringList spalten{schueler ? schueler->Bemerkungen() : QString(), kombi};
    const QIcon bild = SchuelerBild(schueler ? int(schueler->Geschlecht()) : 0);
    // The record itself goes along as the entry's object; ZielObjekte hands it back to the check
    // and to the run.
    if (ziel)
        FAuswahl->AddZiel(caption, spalten, bild, &jgd);
    else
        FAuswahl->AddQuelle(caption, spalten, bild, &jgd);
}

void TVersetzungsForm::FuelleNachSchulformen() {
    // Runs at each opening, so the old entries are removed first to avoid doubled ones.
    cbNachSchulform->clear();
    cbNachSchulform->addItem(QString());
    for (TSchulform* schulform : *AppData().Schulformen()) {
        if (schulform->Deleted())
            continue;
        cbNachSchulform->addItem(schulform->Kuerzel(), QVariant::fromValue(static_cast<QObject*>(schulform)));
        // The last entry is the one just added, which holds because this box appends and is not
        // sorted.
        cbNachSchulform->setItemData(cbNachSchulform->count() - 1, schulform->Bezeichnung(), kSchulformNameRolle);
    }
    cbNachSchulform->setCurrentIndex(0);
}

void TVersetzungsForm::Oeffnen(TGruppe& gruppe) {
    // The given group serves for its identifiers, its name and its grade; the entries below come
    // from the form's own copy.
    TSchulgliederung* gliederung = gruppe.GetSchulgliederung();
    TSchuljahr* jahr = gliederung ? gliederung->GetSchuljahr() : nullptr;
    if (!jahr)
        throw Exception(QStringLiteral("Der Schuljahr der jahrgangsbezogenen Daten konnte nicht gefunden werden."));
    setWindowTitle(QStringLiteral("Gruppenwechsel \"%1\"").arg(gruppe.Bezeichnung()));
    // For grade 1 jgdsAufruecken is preset in place of the remembered kind. It goes through the
    // shared settings because EinstellungenWiederherstellen selects from there.
    if (gruppe.Jahrgangsstufe() == 1) {
        VersetzungsEinstellungen().ArtIndex = cbUebergangsArt->findData(int(jgdsAufruecken));
        EinstellungenWiederherstellen();
    }
    FGruppe = &FindeGruppe(jahr->OID(), gliederung->OID(), gruppe.OID());
    AbschlussZeigen(FGruppe->Jahrgangsstufe());

    // Lets the user come back from the options to the pupil page; SetButtons reads this flag.
    FEinSchueler = false;
    FAuswahl->Leeren();
    FAuswahl->FuellungBeginnen();
    // Only records still in the normal state are offered. Durchfuehren gives a moved record the
    // status of the chosen kind, so it does not turn up here a second time.
    for (TAktiveJahrgangsdaten* jgd : *FGruppe->Jahrgangsdaten())
        if (!jgd->Deleted() && jgd->Status() == jgdsNormal)
            EintragHinzu(*jgd, false);
    FAuswahl->FuellungBeenden();
    // In grade 4 the remarks column is headed as the parents' decision; the contents are the
    // pupil's remarks in either case.
    FAuswahl->SetSpaltenTitel(1, FGruppe->Jahrgangsstufe() == 4 ? QStringLiteral("Elternentscheidung")
                                                                : QStringLiteral("Bemerkung"));
    FAuswahl->SpaltenAnpassen();
    FuelleNachSchulformen();
    ZeigeSeite(sSchueler);
    FAuswahl->Betreten();
}

void TVersetzungsForm::Oeffnen(TJahrgangsdaten& jahrgangsdaten) {
    TGruppe* gruppe = jahrgangsdaten.GetGruppe();
    TSchulgliederung* gliederung = gruppe ? gruppe->GetSchulgliederung() : nullptr;
    TSchuljahr* jahr = gliederung ? gliederung->GetSchuljahr() : nullptr;
    if (!jahr)
        throw Exception(QStringLiteral("Der Schuljahr der jahrgangsbezogenen Daten konnte nicht gefunden werden."));
    setWindowTitle(QStringLiteral("Gruppenwechsel \"%1\"").arg(jahrgangsdaten.Caption()));
    FGruppe = &FindeGruppe(jahr->OID(), gliederung->OID(), gruppe->OID());
    // The caller's record is looked up again in the form's own group, so that the run changes and
    // saves the object in the private tree.
    TAktiveJahrgangsdaten* eigene = FGruppe->Jahrgangsdaten()->Find(jahrgangsdaten.OID());
    if (!eigene)
        throw Exception(QStringLiteral("Die Gruppe der jahrgangsbezogenen Daten konnte nicht gefunden werden."));
    ReadIfIncomplete(*eigene);

    AbschlussZeigen(FGruppe->Jahrgangsstufe());
    // Starts from the blank entry, so that an earlier choice does not stay when the pupil has
    // none.
    cbAbschluss->setCurrentIndex(0);
    const TSchueler* schueler = eigene->GetSchueler();
    // Depends on AbschlussZeigen having run just before, as isHidden reflects what it set.
    // isHidden also answers correctly while another page is in front, where isVisible would be
    // false.
    if (!cbAbschluss->isHidden() && schueler && !schueler->AbschlussId().IsNull())
        for (int i = 1; i < cbAbschluss->count(); ++i)
            if (static_cast<TtiObject*>(cbAbschluss->ItemObject(i))->OID() == schueler->AbschlussId()) {
                cbAbschluss->setCurrentIndex(i);
                break;
            }

    // Set before ZeigeSeite, whose SetButtons then locks Zurück on the options page: with one
    // pupil there is no selection to return to.
    FEinSchueler = true;
    FAuswahl->Leeren();
    // Goes straight to the target side, where the check and the run look for their pupils.
    EintragHinzu(*eigene, true);
    FuelleNachSchulformen();
    ZeigeSeite(sOptionen);
}

int TVersetzungsForm::ShowModal(TGruppe& gruppe) {
    Oeffnen(gruppe);
    return exec();
}

int TVersetzungsForm::ShowModal(TJahrgangsdaten& jahrgangsdaten) {
    Oeffnen(jahrgangsdaten);
    return exec();
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

TVersetzungsForm::TSeite TVersetzungsForm::Seite() const {
    return TSeite(PageControl->currentIndex());
}

void TVersetzungsForm::ZeigeSeite(TSeite seite) {
    PageControl->setCurrentIndex(seite);
    // The enabled buttons depend on the page, so they are worked out again after each switch.
    SetButtons();
}

int TVersetzungsForm::GewaehlteArt() const {
    // 0 means that no kind is chosen; PruefeSchullaufbahn and Wechseln treat it as nothing to
    // check.
    return cbUebergangsArt->currentIndex() < 0 ? 0 : cbUebergangsArt->currentData().toInt();
}

void TVersetzungsForm::Weiter() {
    // Keeps a direct call from passing a state in which SetButtons has locked the button.
    if (!btnWeiter->isEnabled())
        return;
    if (Seite() == sSchueler) {
        ZeigeSeite(sOptionen);
    } else if (Seite() == sOptionen) {
        // The date of the change stands on this page and is checked before leaving it. The leaving
        // date stands on the next page, so for a leaving kind Wechseln checks it later.
        if (!IstAbgangsArt(GewaehlteArt()) && !DatumGueltig(GewaehlteArt()))
            return;
        if (IstAbgangsArt(GewaehlteArt())) {
            ZeigeSeite(sNaechsteSchule);
        } else {
            // The title takes at most 22 characters of the kind, so a long name does not widen the
            // box.
            gbWechselnIn->setTitle(QStringLiteral("Wechseln in [%1]").arg(cbUebergangsArt->currentText().left(22)));
            ZeigeSeite(sZiel);
            // Fills the target page afresh on each entry, so a name or grade typed on an earlier
            // visit gives way to the presets.
            ZielBetreten();
        }
    }
}

void TVersetzungsForm::Zurueck() {
    if (!btnZurueck->isEnabled())
        return;
    if (Seite() == sOptionen) {
        ZeigeSeite(sSchueler);
        // Follows the page switch, as in Oeffnen, so the selection is entered while its page is in
        // front.
        FAuswahl->Betreten();
    } else if (Seite() == sZiel || Seite() == sNaechsteSchule) {
        ZeigeSeite(sOptionen);
    }
}

void TVersetzungsForm::SetButtons() {
    const TSeite seite = Seite();
    // On the pupil page at least one pupil must be chosen; from the options there is always a next
    // page.
    btnWeiter->setEnabled((seite == sSchueler && FAuswahl->ZielAnzahl() > 0) || seite == sOptionen);
    // Going back ends at the first page of the run, which for a single pupil is the options page.
    btnZurueck->setEnabled(seite != sSchueler && !(FEinSchueler && seite == sOptionen));
    bool wechseln = seite == sNaechsteSchule;
    if (seite == sZiel && FZiel->Schulgliederung()) {
        bool zahl = false;
        // The flag says whether the whole text is a number: "6" passes, "6a" and an empty text do
        // not.
        edtJahrgangsstufe->text().toInt(&zahl);
        // A new group needs a name and a numeric grade, an existing one a selected group. This
        // keeps out plainly incomplete input; whether the name is taken is checked in Wechseln.
        wechseln = rbNeueGruppe->isChecked() ? !edtNeuerName->text().isEmpty() && zahl
                                             : rbVorhandeneGruppe->isChecked() && FZiel->Gruppe();
    }
    btnWechseln->setEnabled(wechseln);
}

void TVersetzungsForm::ArtGewaehlt() {
    // For a leaving kind nothing is carried over into a new group, so these fields are locked.
    // Ticks stay visible, but Durchfuehren ignores them while their box is disabled.
    const bool ziel = !IstAbgangsArt(GewaehlteArt());
    for (QWidget* feld :
         std::initializer_list<QWidget*>{cbSchuelerfunktionen, cbKurse, cbFachbelegungen, cbVerantwortliche,
                                         cbGremienBelassen, dtpWechselDatum, lblWechselDatum, btnPruefenOptionen})
        feld->setEnabled(ziel);
}

// ---------------------------------------------------------------------------------------------------------------
// Target page

void TVersetzungsForm::FuelleSchulgliederungen() {
    // The years are measured against the source year. With 2020 as source the first box lists 2021
    // and later, the second 2020, both together 2020 and later. With neither ticked there is no
    // filter, and earlier years appear too.
    const int quellJahr = FGruppe->GetSchulgliederung()->GetSchuljahr()->GetSchuljahr4();
    const bool hoeher = cbHoehereSchuljahre->isChecked();
    const bool aktuell = cbAktuellesSchuljahr->isChecked();
    QList<TSchuljahr*> jahre;
    for (TSchuljahr* jahr : *FSchuljahrListe) {
        const int jahr4 = jahr->GetSchuljahr4();
        if ((hoeher && jahr4 > quellJahr) || (aktuell && jahr4 == quellJahr) || (!hoeher && !aktuell))
            jahre << jahr;
    }
    FZiel->SchulgliederungenFuellen(jahre);
}

void TVersetzungsForm::ZielBetreten() {
    // The first target pupil's group is left out unless it is a combined class; the source group is the current one.
    FZiel->SetzeGruppenRegel(
        [this]() -> const TGruppe* {
            const QList<TtiObject*> ziel = FAuswahl->ZielObjekte();
            return ziel.isEmpty() ? nullptr : static_cast<TJahrgangsdaten*>(ziel.first())->GetGruppe();
        },
        FGruppe);
    FuelleSchulgliederungen();
    // When no higher year offers a branch, for instance because the source year is the latest, the
    // current year is added so that the list does not stay empty.
    if (FZiel->Schulgliederungen()->count() == 0 && !cbAktuellesSchuljahr->isChecked()) {
        cbAktuellesSchuljahr->setChecked(true);
        FuelleSchulgliederungen();
    }
    FZiel->ErsteSchulgliederungWaehlen();
    // The presets for a new group come from the source group. They are set even while the existing
    // group is chosen, so they are ready when the user switches over.
    cbGanztagsunterricht->setChecked(FGruppe->Ganztagsunterricht());
    cbEingangsstufe->setChecked(FGruppe->Eingangsstufe());
    cbIntegrationsklasse->setChecked(FGruppe->Integrationsklasse());
    cbSprachlernklasse->setChecked(FGruppe->Sprachlernklasse());
    cbKombiklasse->setChecked(FGruppe->Kombiklasse());
    // Proposes the next grade, 6 for a group of grade 5, and lets the name follow from the old
    // name, the old grade and the new one. Both remain editable, also for kinds in which the grade
    // stays the same.
    const QString neueStufe = QString::number(FGruppe->Jahrgangsstufe() + 1);
    edtJahrgangsstufe->setText(neueStufe);
    edtNeuerName->setText(NeuerGruppenname(FGruppe->Bezeichnung(), FGruppe->Jahrgangsstufe(), neueStufe));
    // Passes on how many pupils are moving, a number that may differ at each entry of the page.
    pnlKombi->SetzeAnzahl(FAuswahl->ZielAnzahl());
    SetButtons();
}

int TVersetzungsForm::GetJahrgangsstufeBeiKombi() const {
    return FZiel->KombiStufe(FGruppe->Jahrgangsstufe());
}

void TVersetzungsForm::NeueGruppeFreigeben(bool an) {
    // Runs for both directions of the switch, so the input fields and the target lists stay in
    // step with the radio buttons.
    gbNeueGruppe->setEnabled(an);
    FZiel->SetzeNeueGruppe(an);
    if (an)
        edtNeuerName->setFocus();
}

void TVersetzungsForm::NachschuleGeaendert(const QString& text) {
    // The school form is taken from the part before the first blank: "IGS Nord" looks for "IGS". A
    // text without a blank is compared as a whole.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString kuerzel = blank < 0 ? text : text.left(blank);
    // Starts behind the blank entry, so an empty text selects nothing. Without a match the school
    // form chosen before stays as it is.
    for (int i = 1; i < cbNachSchulform->count(); ++i)
        if (cbNachSchulform->itemText(i) == kuerzel) {
            cbNachSchulform->setCurrentIndex(i);
            return;
        }
}

// ---------------------------------------------------------------------------------------------------------------
// Settings of the program run

void TVersetzungsForm::EinstellungenMerken() {
    // Writes to the settings shared by the forms of this program run. The leaving date is not
    // among them; Wechseln hands it to the application data.
    TVersetzungsEinstellungen& e = VersetzungsEinstellungen();
    e.ArtIndex = cbUebergangsArt->currentIndex();
    e.Schuelerfunktionen = cbSchuelerfunktionen->isChecked();
    e.Kurse = cbKurse->isChecked();
    e.Fachbelegungen = cbFachbelegungen->isChecked();
    e.Verantwortliche = cbVerantwortliche->isChecked();
    e.WechselDatum = dtpWechselDatum->Date();
}

void TVersetzungsForm::EinstellungenWiederherstellen() {
    const TVersetzungsEinstellungen& e = VersetzungsEinstellungen();
    cbUebergangsArt->setCurrentIndex(e.ArtIndex);
    cbSchuelerfunktionen->setChecked(e.Schuelerfunktionen);
    cbKurse->setChecked(e.Kurse);
    cbFachbelegungen->setChecked(e.Fachbelegungen);
    cbVerantwortliche->setChecked(e.Verantwortliche);
    dtpWechselDatum->SetDate(OderHeute(e.WechselDatum));
    // Called directly because setCurrentIndex emits nothing when the index stays the same, and the
    // fields would then keep a state that does not fit the kind.
    ArtGewaehlt();
}

// ---------------------------------------------------------------------------------------------------------------
// The run

void TVersetzungsForm::Warnung(const QString& text) {
    Ui().Warn(QString(), text);
}

// Compares the date of the change with the latest end dates the pupils already have. The result is
// 0 without a conflict or without a kind, 1 when conflicts were merely shown, 2 when the user
// cancelled at the list and 3 when the user accepted it.
int TVersetzungsForm::PruefeSchullaufbahn(int art, bool nurAnzeige) {
    if (art <= 0)
        return 0;
    QStringList namen;
    QList<int> ids;
    for (TtiObject* objekt : FAuswahl->ZielObjekte()) {
        auto* jgd = static_cast<TJahrgangsdaten*>(objekt);
        // Read before the pupil is asked for, because an incomplete record may not yet know its
        // pupil.
        ReadIfIncomplete(*jgd);
        TSchueler* schueler = jgd->GetSchueler();
        if (!schueler)
            continue;
        ReadIfEmpty(*schueler);
        // Names and identifiers are appended together, so equal positions in the two lists mean
        // the same pupil. The loop that builds the entries depends on it.
        namen << schueler->ShortCaption();
        ids << int(schueler->OID().AsInteger());
    }
    // One read for the whole selection: a year of a school is too many pupils for a statement each.
    const QHash<int, TDateTime> endDaten = GetLetzteEndDaten(ids, Params());
    QList<TEnddatumEintrag> eintraege;
    // A pupil for whom no end date was found gets a default TDateTime, the value that stands for
    // "not set".
    for (qsizetype i = 0; i < ids.size(); ++i)
        eintraege.append({namen[i], endDaten.value(ids[i])});
    const TDateTime wechsel = dtpWechselDatum->Date();
    const TDateTime abgang = dtpAbgangsdatum->Date();
    const QStringList zeilen = SchullaufbahnKonflikte(eintraege, art, wechsel, abgang);
    const QString titel = QStringLiteral("Schullaufbahn prüfen auf Enddatum");
    if (zeilen.isEmpty()) {
        // The good news is shown only for the check buttons; during the run the wizard simply goes
        // on.
        if (nurAnzeige)
            Ui().Inform(QString(),
                        IstAbgangsArt(art)
                            ? QStringLiteral("OK, das Abgangsdatum ist jünger als alle vorhandenen Einträge.")
                            : QStringLiteral("OK, das Wechseldatum ist jünger als alle vorhandenen Einträge."));
        return 0;
    }
    if (nurAnzeige) {
        if (FUmgebung.Meldungsliste)
            FUmgebung.Meldungsliste(this, zeilen, titel, kHilfeVersetzung);
        else
            ZeigeMeldungsliste(this, zeilen, titel, kHilfeVersetzung);
        return 1;
    }
    const int antwort = FUmgebung.MeldungslisteOKAbbrechen
                            ? FUmgebung.MeldungslisteOKAbbrechen(this, zeilen, titel, kHilfeVersetzung)
                            : ZeigeMeldungslisteOKAbbrechen(this, zeilen, titel, kHilfeVersetzung);
    // Closing the list in any way other than OK counts as cancelling.
    return antwort == mrOk ? 3 : 2;
}

bool TVersetzungsForm::DatumGueltig(int art) {
    // The kind decides which of the two dates the run takes: the leaving date for a leaving kind.
    const bool abgang = IstAbgangsArt(art);
    TDateEdit& feld = abgang ? *dtpAbgangsdatum : *dtpWechselDatum;
    if (feld.IsValidDate())
        return true;
    // Brings up the page that holds the date first, so the user can see the field that
    // DatumPruefen reports on.
    ZeigeSeite(abgang ? sNaechsteSchule : sOptionen);
    return DatumPruefen(feld, abgang ? QStringLiteral("Abgangsdatum") : lblWechselDatum->text(), Ui());
}

void TVersetzungsForm::Wechseln() {
    const int art = GewaehlteArt();
    if (!DatumGueltig(art))
        return;
    // Stored before the remaining checks, so the dates serve as presets for later forms even if
    // this run is cancelled.
    AppData().SetGlobalWechseldatum(dtpWechselDatum->Date());
    AppData().SetGlobalAbgangsdatum(dtpAbgangsdatum->Date());
    if (art > 0) {
        // With false the answer is 0, 2 or 3. After 2 the wizard stays open and nothing has been
        // changed; 3 continues in spite of the conflicts.
        const int pruefung = PruefeSchullaufbahn(art, false);
        if (pruefung == 1 || pruefung == 2)
            return;
    }
    // A leaving kind has no target, so the checks of branch and group below do not apply to it.
    if (IstAbgangsArt(art)) {
        FuehreGruppenwechselDurch();
        EinstellungenMerken();
        return;
    }
    TSchulgliederung* gliederung = FZiel->Schulgliederung();
    if (!gliederung) {
        Warnung(QStringLiteral("Es ist keine Schulgliederung ausgewählt, in dass die Schüler versetzt werden sollen."));
        EinstellungenMerken();
        return;
    }
    if (rbNeueGruppe->isChecked()) {
        QStringList namen;
        // The groups are read first, since an unread list would have no names to compare and a
        // name already in use would pass.
        ReadIfEmpty(*gliederung->Gruppen());
        for (const TGruppe* gruppe : *gliederung->Gruppen())
            namen << gruppe->Bezeichnung();
        bool zahl = false;
        // A text that is not a number gives 0 and goes into the check as grade 0.
        const int stufe = edtJahrgangsstufe->text().toInt(&zahl);
        const TNeueGruppePruefung pruefung = PruefeNeueGruppe(namen, edtNeuerName->text(), stufe, 1);
        if (pruefung != ngOk) {
            Warnung(NeueGruppeMeldung(pruefung, edtNeuerName->text(), 1));
            // These two errors can be corrected on the page in front, so the field at fault is
            // selected and focused for retyping.
            if (pruefung == ngNameVorhanden) {
                edtNeuerName->selectAll();
                edtNeuerName->setFocus();
            } else if (pruefung == ngStufeFalsch) {
                edtJahrgangsstufe->selectAll();
                edtJahrgangsstufe->setFocus();
            } else {
                EinstellungenMerken();
            }
            return;
        }
    } else if (!FZiel->Gruppe()) {
        Warnung(QStringLiteral("Es ist keine Gruppe ausgewählt, in die die Schüler versetzt werden sollen."));
        EinstellungenMerken();
        return;
    }
    {
        // The inner block limits the wait display to the run: its object is destroyed at the
        // closing brace, also when an exception passes through.
        TWarteanzeigeAn warten(FUmgebung.Warteanzeige);
        FuehreGruppenwechselDurch();
    }
    EinstellungenMerken();
}

void TVersetzungsForm::FuehreGruppenwechselDurch() {
    try {
        Durchfuehren(GewaehlteArt());
    } catch (const std::exception& e) {
        Ui().Error(QString(),
                   QStringLiteral("Bei dem Gruppenwechsel ist ein Fehler aufgetreten.\r\n") + ExceptionText(e));
        // The objects of the private tree may be half changed at this point, so the form closes
        // and does not offer the run again on them.
        done(mrAbort);
        throw;
    }
}

// Works in a fixed order: collect the chosen records, derive the options, let the source group
// carry the data into the target, close the old records and update the pupils, then save. Nothing
// is written by Speichern unless all steps before it came through without an exception.
void TVersetzungsForm::Durchfuehren(int art) {
    const TJahrgangsdatenStatus status = TJahrgangsdatenStatus(art);
    TAbschlussArt* abschluss = nullptr;
    // The box counts only if AbschlussZeigen has shown it and a real entry is chosen; otherwise
    // the pupils' own value is left alone.
    if (!cbAbschluss->isHidden() && cbAbschluss->currentIndex() > 0)
        abschluss = static_cast<TAbschlussArt*>(cbAbschluss->ItemObject(cbAbschluss->currentIndex()));

    TJahrgangsdatenListe liste;
    // The records belong to the source group. A list that owned them would delete them at the end
    // of this method, while the tree still refers to them.
    liste.SetOwnsObjects(false);
    for (TtiObject* objekt : FAuswahl->ZielObjekte()) {
        ReadIfIncomplete(*objekt);
        static_cast<TtiObjectList&>(liste).Add(objekt);
    }

    const bool abgang = IstAbgangsArt(art);
    TUebernahmeHaken haken;
    // A tick counts only while its box is enabled. With an existing target group the whole box for
    // the new group is disabled, so a tick at Fächervorgaben or Lehrkraft does not count there.
    const auto zaehlt = [](const QCheckBox* box) { return box->isChecked() && box->isEnabled(); };
    haken.Faechervorgaben = zaehlt(cbFaechervorgaben);
    haken.Verantwortliche = zaehlt(cbVerantwortliche);
    haken.Lehrkraft = zaehlt(cbLehrkraft);
    haken.Kurse = zaehlt(cbKurse);
    haken.Fachbelegungen = zaehlt(cbFachbelegungen);
    haken.Schuelerfunktionen = zaehlt(cbSchuelerfunktionen);

    TSchulgliederung* quellGliederung = FGruppe->GetSchulgliederung();
    const int quellJahr = quellGliederung->GetSchuljahr()->GetSchuljahr4();
    TVersetzungsZiel ziel;
    TGruppe* zielGruppe = nullptr;
    TSchulgliederung* zielGliederung = nullptr;
    if (!abgang) {
        ziel.NeueGruppe = rbNeueGruppe->isChecked();
        // A new group is not there yet, so the source group decides whether the grade of a
        // combined class matters. For an existing group it is the panel, which is shown or hidden
        // by then.
        if (ziel.NeueGruppe) {
            zielGliederung = FZiel->Schulgliederung();
            ziel.JahrgangsstufeBeiKombi = FGruppe->Kombiklasse();
        } else {
            zielGruppe = FZiel->Gruppe();
            ReadIfIncomplete(*zielGruppe);
            zielGliederung = zielGruppe->GetSchulgliederung();
            ziel.JahrgangsstufeBeiKombi = !pnlKombi->isHidden();
        }
        // Source and target are compared by group, branch and year. A new group has no identifier
        // here yet and goes in as 0.
        ziel.Beziehung =
            ZielBeziehung(FGruppe->OID().AsInteger(), quellGliederung->OID().AsInteger(), quellJahr,
                          zielGruppe ? zielGruppe->OID().AsInteger() : 0, zielGliederung->OID().AsInteger(),
                          zielGliederung->GetSchuljahr()->GetSchuljahr4());
    }
    const TVersetzungsOptionen optionen = VersetzungsOptionen(art, haken, ziel);

    int zielStufe = 0;
    if (!abgang) {
        if (zielGruppe) {
            // The target's year records are loaded before pupils are added, so that the group is
            // not extended while its list is still unread.
            ReadIfEmpty(*zielGruppe->Jahrgangsdaten());
            FGruppe->Versetzung(liste, *zielGruppe, status, optionen, GetJahrgangsstufeBeiKombi());
            zielStufe = zielGruppe->Jahrgangsstufe();
        } else {
            // Wechseln has already put this text through PruefeNeueGruppe, so the conversion needs
            // no second check.
            zielStufe = edtJahrgangsstufe->text().toInt();
            std::unique_ptr<TGruppe> neu = FGruppe->Versetzung(
                liste, *zielGliederung, edtNeuerName->text(), status, zielStufe, cbGanztagsunterricht->isChecked(),
                cbEingangsstufe->isChecked(), cbIntegrationsklasse->isChecked(), cbSprachlernklasse->isChecked(),
                cbKombiklasse->isChecked(), optionen, zielStufe);
            // The branch takes over the new group. It thereby hangs in the form's own tree and is
            // saved along with the school years.
            zielGliederung->Gruppen()->Add(std::move(neu));
        }
        ZielVersionenPruefen(zielGruppe, zielGliederung);
    }

    const TDateTime wechselDatum = dtpWechselDatum->Date();
    const TDateTime abgangsDatum = dtpAbgangsdatum->Date();
    TSchulform* nachSchulform =
        cbNachSchulform->currentIndex() > 0
            ? static_cast<TSchulform*>(cbNachSchulform->itemData(cbNachSchulform->currentIndex()).value<QObject*>())
            : nullptr;
    QHash<int, QString> wiederholer;
    bool wiederholerGelesen = false;
    // Repeated grades are looked up only for kinds that count as promoted or not promoted. For the
    // others wiederholerGelesen stays false and the loop below leaves the pupils' entries
    // untouched.
    if (IstVersetztArt(art) || IstNichtVersetztArt(art)) {
        QList<int> ids;
        for (TJahrgangsdaten* jgd : liste)
            ids << int(static_cast<TAktiveJahrgangsdaten&>(*jgd).GetSchueler()->OID().AsInteger());
        // A failed read keeps what the pupils' records of repeated grades say.
        wiederholerGelesen = GetWiederholteJahrgangsstufen(ids, IstNichtVersetztArt(art) ? zielStufe : 0,
                                                           wiederholer, Ui(), Params());
    }
    QList<TtiObject*> schuelerListe;
    for (TJahrgangsdaten* jgd : liste) {
        auto& aktive = static_cast<TAktiveJahrgangsdaten&>(*jgd);
        TSchueler& schueler = *aktive.GetSchueler();
        // Closes the old record: it no longer has the normal state, so neither Oeffnen nor
        // GruppenwechselStarten accepts it for another change.
        aktive.SetStatus(status);
        // An Abschluss the pupil already has is kept; the choice fills only an empty field, as the
        // hint on the options page says.
        if (abschluss && schueler.AbschlussId().IsNull())
            schueler.SetAbschluss(abschluss);
        // For a leaving kind the record and the pupil receive the same leaving date, and the next
        // school goes into the pupil. Otherwise just the record ends, on the date of the change.
        if (abgang) {
            aktive.SetEndDatum(abgangsDatum);
            schueler.SetNachSchule(cbNachschule->currentText());
            schueler.SetAbgangsdatum(abgangsDatum);
            schueler.SetNachSchulform(nachSchulform);
        } else {
            aktive.SetEndDatum(wechselDatum);
        }
        TJahrgangsdatenGremien gremien(aktive, schueler);
        gremien.GruppenelternschaftenEndDatumSetzen(optionen);
        gremien.SchulelternschaftenEndDatumSetzen(optionen);
        gremien.FachkonferenzenEndDatumSetzen(optionen);
        gremien.GesamtkonferenzEndDatumSetzen(optionen);
        gremien.SchulvorstandEndDatumSetzen(optionen);
        gremien.KlassenkonferenzEndDatumSetzen(optionen);

        if (const TSchulform* schulform = aktive.GetSchulform()) {
            const QString kennzahl = HerkunftKennzahlNachWechsel(art, schulform->Kennzahl());
            // An empty number means that this kind leaves the pupil's origin as it is. Otherwise
            // the first origin with that number is taken, and without a match nothing changes.
            if (!kennzahl.isEmpty())
                for (THerkunft* herkunft : *AppData().Herkuenfte())
                    if (herkunft->Kennzahl() == kennzahl) {
                        schueler.SetHerkunft(herkunft);
                        break;
                    }
        }
        // After a successful read the result replaces the entry: a pupil missing from the hash
        // gets an empty text, which clears what stood there.
        if (wiederholerGelesen)
            schueler.SetWiederholer(wiederholer.value(int(schueler.OID().AsInteger())));
        schuelerListe << &schueler;
    }
    Speichern(schuelerListe);

    // The request to check the functions appears only when the target was flagged as a problem and
    // functions of pupils or guardians were taken over at all.
    const bool pruefen =
        optionen.Enthaelt(voZielProblem) && (optionen.Enthaelt(voVerantwortlichenfunktionenUebernehmen) ||
                                             optionen.Enthaelt(voSchuelerfunktionenUebernehmen));
    Ui().Inform(QString(), pruefen
                               ? QStringLiteral("Der Gruppenwechsel wurde erfolgreich durchgeführt. Bitte überprüfen "
                                                "Sie die Funktionen der Schüler und deren Verantwortlichen auf "
                                                "Korrektheit!")
                               : QStringLiteral("Der Gruppenwechsel wurde erfolgreich durchgeführt."));
    // Reached only after saving; an error on the way ends in FuehreGruppenwechselDurch with
    // mrAbort instead.
    done(mrOk);
}

void TVersetzungsForm::Speichern(const QList<TtiObject*>& schueler) {
    // The tree is logged before and after saving, so a debug log shows how states and identifiers
    // changed in the run.
    BaumProtokollieren(FUmgebung.Log, *FSchuljahrListe, QStringLiteral("Gruppenwechsel: vor dem Speichern"));
    // One save run, one transaction: the courses the run copied first (the groups' enrolments refer to them), then
    // the school years, then the pupils, whose changes a year record's save never writes.
    std::vector<TtiObject*> lauf;
    DirtyKurse(*FSchuljahrListe, lauf);
    lauf.push_back(FSchuljahrListe.get());
    for (TtiObject* s : schueler)
        lauf.push_back(s);
    TBaseObject::Save(lauf);
    BaumProtokollieren(FUmgebung.Log, *FSchuljahrListe, QStringLiteral("Gruppenwechsel: nach dem Speichern"));
}

// ---------------------------------------------------------------------------------------------------------------

int GruppenwechselStarten(QWidget* owner, TtiObject* objekt, const TAssistentUmgebung& umgebung) {
    // A group opens the wizard at its pupil selection, a single year record directly at the
    // options.
    if (auto* gruppe = dynamic_cast<TGruppe*>(objekt)) {
        TVersetzungsForm form(owner, umgebung);
        return form.ShowModal(*gruppe);
    }
    auto* jgd = dynamic_cast<TJahrgangsdaten*>(objekt);
    // Reached by nullptr and by objects of another type: no dialog opens, and mrNone tells this
    // apart from a cancelled one.
    if (!jgd)
        return mrNone;
    // A record that has left the normal state was already moved. It is turned away here, because
    // the single-record Oeffnen does not look at the status.
    if (jgd->Status() != jgdsNormal) {
        IUserInteraction* ui = umgebung.Ui;
        TMessageBoxUserInteraction boxen(owner);
        (ui ? *ui : boxen)
            .Inform(QString(), QStringLiteral("Der Schüler oder die Schülerin hat bereits die Gruppe gewechselt.\r\n"
                                              "Eine nochmaliger Gruppenwechsel ist nicht möglich."));
        return mrCancel;
    }
    TVersetzungsForm form(owner, umgebung);
    return form.ShowModal(*jgd);
}
