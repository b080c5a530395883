/*
 * Runs the modal dialog in which a user picks school branches, groups, a sort order and fields for
 * a report. ShowModal fills the lists from the options and the ids passed in, then opens the
 * window. The checked branches decide which groups are loaded, so code that changes them with
 * signals blocked has to call GruppenFuellen itself. OK hands filter and sort fields to the shared
 * data module, while test data and the export callbacks are other ways to finish. Filling is told
 * apart from user edits by the flag _inFillFeldList, by signal blockers, and by handlers that
 * listen to clicked, which setChecked does not emit.
 */
#include "reports/ui/ReportErstellenForm.h"

#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "model/ApplicationData.h"
#include "model/Config.h"
#include "model/ConfigStores.h"
#include "model/Filter.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "model/Schuljahr.h"
#include "operations/FilterEdit.h"
#include "operations/SortierungForm.h"
#include "opf/Oid.h"
#include "reports/ReportDatenModul.h"
#include "reports/ui/FileNameForm.h"
#include "reports/ui/KonfigListenWidgets.h"
#include "shell/HelperChecklistBox.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kReportErstellenTitel = QStringLiteral("Bericht erstellen");
const QString kFldList = QStringLiteral("FldList");
const QString kOhneGruppe = QStringLiteral("ohne Gruppenzugehörigkeit");
// Serves both as the default headline and as the mark of an untouched one: SetFotoExport replaces
// the headline only if it is empty or still equals a default text.
const QString kFreieListe = QStringLiteral("Freie Liste");
const QString kFotoExportTitel = QStringLiteral("Foto-Export");
// This and the next constant name stored field lists that ShowModal looks up by text in cbFldListe
// and that FeldListeLaden protects from deletion.
const QString kVerkehrsgemeinschaft = QStringLiteral("Verkehrsgemeinschaft-Dallmoor");
const QString kSchuelerbefoerderung = QStringLiteral("Schülerbeförderung-Export");
// Both right numbers are used in two ways: as the "Tag" property on actions and on the photo check
// box, and directly in the RechtErlaubt calls of the constructor.
constexpr int kRechtLoeschen = 3;
constexpr int kRechtAendern = 4;

// The first entries of the field list, before the other view columns.
const QStringList& ReportErstellenFesteFelder() {
    static const QStringList felder = {"SchulformKuerzel",   "SchuelerNachname",     "SchuelerRufname",
                                       "GruppeBezeichnung",  "SchuelerGeburtsdatum", "SchuelerGeburtsort",
                                       "SchuelerGeschlecht", "SchuelerKonfession",   "SchuelerStaatsangehoerigkeit",
                                       "SchuelerStrasse",    "SchuelerPlz",          "SchuelerOrtsname",
                                       "SchuelerOrtsteil",   "SchuelerTelefon1",     "SchuelerTelefon2"};
    return felder;
}

// One set of export callbacks for the whole process, created on first use and shared by all
// dialogs. The constructor tests the callbacks once to enable its actions, so they have to be
// registered through SetExporte before a dialog is built.
TReportErstellenExporte& ReportErstellenExporte_() {
    static TReportErstellenExporte exporte;
    return exporte;
}

// Wraps a text as a list with a single entry, but turns an empty text into an empty list, so that
// the filter never holds a blank condition or join.
QStringList ReportErstellenZeilen(const QString& text) {
    return text.isEmpty() ? QStringList() : QStringList{text};
}

// Gives -1 for a text that is not a number, which the callers treat as "not set". The ok flag is
// needed because toLongLong itself returns 0 on failure: " 12 " gives 12, "abc" gives -1 and not
// 0.
qint64 ReportErstellenOptionsId(const QString& text) {
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? id : -1;
}

// Adding the action to the owner makes its shortcut work in the dialog and puts it into actions(),
// the list the constructor passes to SetzeRecht. An action left out there would miss the rights
// check.
QAction* ReportErstellenAktion(QWidget* owner, const char* name, const QString& text, int tag) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Tag", tag);
    owner->addAction(action);
    return action;
}

// The icon and tooltip go on the action, and the button takes them over as its default action. The
// button also follows the action's enabled state, so callers switch only the action.
QToolButton* ReportErstellenKnopf(QWidget* owner, QAction* action, const char* name, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(owner);
    button->setObjectName(QString::fromLatin1(name));
    action->setIcon(owner->style()->standardIcon(icon));
    action->setToolTip(action->text());
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

} // namespace

TReportErstellenForm::TReportErstellenForm(QWidget* owner) : TReportErstellenForm(owner, ReportDatenModul()) {}

// The order matters. Gaps in the environment are filled first, because FFeldListen keeps using the
// configuration and message objects chosen here. Aufbauen then creates the widgets, and only after
// that can the state of a new dialog, the rights and the report kind be applied to them.
TReportErstellenForm::TReportErstellenForm(QWidget* owner, TReportDatenModul& modul, TReportErstellenUmgebung umgebung)
    : TModalDialog(owner), FModul(modul), FUmgebung(std::move(umgebung)),
      FFilterR(std::make_unique<TFilter>(ffoReportErstellen)) {
    // The dialog makes and owns a message object only if the caller supplied none. FUi is a plain
    // pointer to whichever one applies, so a supplied object has to outlive the dialog.
    if (!FUmgebung.Ui)
        FEigeneMeldungen = std::make_unique<TMessageBoxUserInteraction>(this);
    FUi = FUmgebung.Ui ? FUmgebung.Ui : FEigeneMeldungen.get();
    if (!FUmgebung.Global)
        FUmgebung.Global = &GlobalConfig();
    if (!FUmgebung.Benutzer)
        FUmgebung.Benutzer = &AppData().ConfigMitarbeiter();
    if (!FUmgebung.Rechte)
        FUmgebung.Rechte = RechteProvider();
    if (!FUmgebung.LaufendesSchuljahrId) {
        // Without a current school year the result is -1, which GliederungenFuellen and Testdaten
        // both check for.
        FUmgebung.LaufendesSchuljahrId = [] {
            TSchuljahr* jahr = AppData().AktuellesSchuljahr();
            return jahr ? jahr->OID().AsInteger() : qint64(-1);
        };
    }
    if (!FUmgebung.Testdaten)
        FUmgebung.Testdaten = CurrentDirectConnectionParams;
    FFeldListen = std::make_unique<TKonfigListenPflege>(*FUmgebung.Global, *FUi, FUmgebung.Rechte, kFldList);
    // Refills the combo box and selects the given list, or the first entry for an empty name. The
    // flag is set again around setCurrentIndex because FeldListenComboFuellen has cleared it by
    // then. Without it the selection would run FeldListeLaden and overwrite the checks in fldList.
    FFeldListen->Fuellen = [this](const QString& auswahl) {
        FeldListenComboFuellen();
        _inFillFeldList = true;
        cbFldListe->setCurrentIndex(auswahl.isEmpty() ? 0 : cbFldListe->findText(auswahl));
        _inFillFeldList = false;
        _fbReadOnly = false;
    };
    FFeldListen->Schreiben = [this](const QString& name) { FeldListeSchreiben(name); };

    setObjectName("ReportErstellenForm");
    setWindowTitle(kReportErstellenTitel);
    setProperty("HelpContext", 110);
    Aufbauen();

    FSortierungForm = new TSortierungForm(this, FModul);
    const QString sortierung = TReportDatenModul::AktuelleSortierung(*FUmgebung.Benutzer);
    if (sortierung == QLatin1String("wm"))
        rbWeiblich->setChecked(true);
    else if (sortierung == QLatin1String("mw"))
        rbMaennlich->setChecked(true);
    else
        rbNachname->setChecked(true);

    // The state of a new dialog.
    cbAbgaenger->setChecked(!Options().AbgaengerAusblenden());
    // setChecked does not emit clicked, so Abgaenger does not run here and the filter has to be
    // given the value by hand.
    FFilterR->SetMitAbgaengern(cbAbgaenger->isChecked());
    FeldListenComboFuellen();
    cbFldListe->setCurrentIndex(0);
    SetzeRecht(actions(), FUmgebung.Rechte);
    SetzeRecht(*cbFotoExport, FUmgebung.Rechte);
    FRechtSpeichern = RechtErlaubt(FUmgebung.Rechte, kRechtAendern);
    FRechtLoeschen = RechtErlaubt(FUmgebung.Rechte, kRechtLoeschen);
    // Runs after SetzeRecht and keeps its result through the &&: the action stays enabled only if
    // the user's rights allow it and an export callback is registered. DatenBereitstellen relies
    // on this and calls the callback without testing it again.
    actDatenBereitstellen->setEnabled(actDatenBereitstellen->isEnabled() &&
                                      ReportErstellenExporte_().DatenBereitstellen != nullptr);
    actFotoExport->setEnabled(actFotoExport->isEnabled() && ReportErstellenExporte_().FotosExportieren != nullptr);
    fFotoExport = true; // so that the writer below sets the controls of the normal mode
    SetFotoExport(false);
    SetReportArt(raNormal);
    AktionenAktualisieren();
    FotoDateinameHinweis();
}

// Shows the configured photo file name as the button's tooltip, with a fixed text if none is set.
// It has to be called again after the name may have changed, as FotoDateinamen does.
void TReportErstellenForm::FotoDateinameHinweis() {
    const QString name = TConfigHelper(*FUmgebung.Global).GetFotoFileNameDesc();
    actFotoDateiname->setToolTip(name.isEmpty() ? QStringLiteral("Foto-Dateiname") : name);
}

TReportErstellenForm::~TReportErstellenForm() = default;

void TReportErstellenForm::SetExporte(TReportErstellenExporte exporte) {
    ReportErstellenExporte_() = std::move(exporte);
}

// Builds the widgets, then the layouts and tab order, and connects the signals last, so that
// setting initial values triggers no handler. The actions come first because the tool buttons take
// them as default actions.
void TReportErstellenForm::Aufbauen() {
    AktionenAnlegen();

    // Left: headline and field chooser (free lists and exports only).
    FLinks = new QWidget(this);
    FLinks->setObjectName("pnlFeldauswahl");
    lblUeberschrift = new QLabel(QStringLiteral("Überschrift"), FLinks);
    lblUeberschrift->setObjectName("lblUeberschrift");
    edUeberschrift = new QLineEdit(kFreieListe, FLinks);
    edUeberschrift->setObjectName("edUeberschrift");
    lblUeberschrift->setBuddy(edUeberschrift);

    gbFeldauswahl = new QGroupBox(QStringLiteral("Feldauswahl"), FLinks);
    gbFeldauswahl->setObjectName("gbFeldauswahl");
    cbFldListe = new QComboBox(gbFeldauswahl);
    cbFldListe->setObjectName("cbFldListe");
    cbFldListe->setMinimumWidth(200);
    fldList = new QListWidget(gbFeldauswahl);
    fldList->setObjectName("fldList");
    fldList->setMinimumSize(240, 300);
    auto* btnSpeichern = ReportErstellenKnopf(gbFeldauswahl, actFeldlisteSpeichern, "btnFeldlisteSpeichern",
                                              QStyle::SP_DialogSaveButton);
    auto* btnLoeschen =
        ReportErstellenKnopf(gbFeldauswahl, actFeldlisteLoeschen, "btnFeldlisteLoeschen", QStyle::SP_TrashIcon);
    auto* btnHoch = ReportErstellenKnopf(gbFeldauswahl, actNachOben, "btnNachOben", QStyle::SP_ArrowUp);
    auto* btnRunter = ReportErstellenKnopf(gbFeldauswahl, actNachUnten, "btnNachUnten", QStyle::SP_ArrowDown);
    auto* btnMarkierte =
        ReportErstellenKnopf(gbFeldauswahl, actMarkierteNachOben, "btnMarkierteNachOben", QStyle::SP_ArrowUp);
    // Has to follow ReportErstellenKnopf, which sets the icon-only style and takes the text from
    // the action.
    btnMarkierte->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnMarkierte->setText(QStringLiteral("✓↑"));
    auto* feldGrid = new QGridLayout(gbFeldauswahl);
    auto* comboZeile = new QHBoxLayout;
    comboZeile->addWidget(cbFldListe, 1);
    comboZeile->addWidget(btnSpeichern);
    comboZeile->addWidget(btnLoeschen);
    feldGrid->addLayout(comboZeile, 0, 0, 1, 2);
    feldGrid->addWidget(fldList, 1, 0);
    auto* knopfSpalte = new QVBoxLayout;
    knopfSpalte->addWidget(btnHoch);
    knopfSpalte->addWidget(btnRunter);
    knopfSpalte->addWidget(btnMarkierte);
    knopfSpalte->addStretch();
    feldGrid->addLayout(knopfSpalte, 1, 1);
    auto* links = new QVBoxLayout(FLinks);
    links->setContentsMargins(0, 0, 0, 0);
    links->addWidget(lblUeberschrift);
    links->addWidget(edUeberschrift);
    links->addWidget(gbFeldauswahl, 1);

    // Right: branches, groups, order.
    auto* gbSchulgliederungen = new QGroupBox(QStringLiteral("Schulgliederungsauswahl"), this);
    gbSchulgliederungen->setObjectName("gbSchulgliederungen");
    clbSchulgliederungen = new QListWidget(gbSchulgliederungen);
    clbSchulgliederungen->setObjectName("clbSchulgliederungen");
    clbSchulgliederungen->setMinimumSize(280, 120);
    (new QVBoxLayout(gbSchulgliederungen))->addWidget(clbSchulgliederungen);

    auto* gbGruppen = new QGroupBox(QStringLiteral("Gruppenauswahl"), this);
    gbGruppen->setObjectName("gbGruppen");
    clbGruppen = new QListWidget(gbGruppen);
    clbGruppen->setObjectName("clbGruppen");
    clbGruppen->setMinimumSize(280, 140);
    cbAlleGruppen = new QCheckBox(QStringLiteral("Alle &Gruppen"), gbGruppen);
    cbAlleGruppen->setObjectName("cbAlleGruppen");
    auto* gruppenLayout = new QVBoxLayout(gbGruppen);
    gruppenLayout->addWidget(clbGruppen);
    gruppenLayout->addWidget(cbAlleGruppen);

    auto* gbSortierung = new QGroupBox(QStringLiteral("&Sortierung"), this);
    gbSortierung->setObjectName("gbSortierung");
    rbNachname = new QRadioButton(QStringLiteral("Gruppe, &Nachname"), gbSortierung);
    rbNachname->setObjectName("rbNachname");
    rbVorname = new QRadioButton(QStringLiteral("Gruppe, &Vorname"), gbSortierung);
    rbVorname->setObjectName("rbVorname");
    rbWeiblich = new QRadioButton(QStringLiteral("Gruppe, &weiblich"), gbSortierung);
    rbWeiblich->setObjectName("rbWeiblich");
    rbMaennlich = new QRadioButton(QStringLiteral("Gruppe, &männlich"), gbSortierung);
    rbMaennlich->setObjectName("rbMaennlich");
    rbIndividuell = new QRadioButton(QStringLiteral("&Individuell"), gbSortierung);
    rbIndividuell->setObjectName("rbIndividuell");
    cbGruppenWechsel = new QCheckBox(QStringLiteral("Je Gruppe eine Seite"), gbSortierung);
    cbGruppenWechsel->setObjectName("cbGruppenWechsel");
    cbVerzProGruppe = new QCheckBox(QStringLiteral("Je Gruppe ein Verz."), gbSortierung);
    cbVerzProGruppe->setObjectName("cbVerzProGruppe");
    // Hidden in normal mode. SetFotoExport shows it in place of cbGruppenWechsel when photos are
    // exported.
    cbVerzProGruppe->setVisible(false);
    auto* sortGrid = new QGridLayout(gbSortierung);
    sortGrid->addWidget(rbNachname, 0, 0);
    sortGrid->addWidget(rbVorname, 1, 0);
    sortGrid->addWidget(rbWeiblich, 0, 1);
    sortGrid->addWidget(rbMaennlich, 1, 1);
    sortGrid->addWidget(rbIndividuell, 2, 0);
    sortGrid->addWidget(cbGruppenWechsel, 2, 1);
    sortGrid->addWidget(cbVerzProGruppe, 3, 1);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(gbSchulgliederungen, 1);
    rechts->addWidget(gbGruppen, 1);
    rechts->addWidget(gbSortierung);

    // Bottom: switches and buttons.
    cbFotoExport = new QCheckBox(QStringLiteral("Fotos exportieren"), this);
    cbFotoExport->setObjectName("cbFotoExport");
    // A check box is not part of actions(), so the constructor passes it to SetzeRecht separately,
    // and it needs its own right number for that.
    cbFotoExport->setProperty("Tag", kRechtLoeschen);
    btnFotoDateiname = new QToolButton(this);
    btnFotoDateiname->setObjectName("btnFotoDateiname");
    btnFotoDateiname->setDefaultAction(actFotoDateiname);
    btnFotoDateiname->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cbAbgaenger = new QCheckBox(QStringLiteral("Abgänger berücksicht."), this);
    cbAbgaenger->setObjectName("cbAbgaenger");
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    btnTestdaten = new QPushButton(QStringLiteral("&Testdaten"), this);
    btnTestdaten->setObjectName("btnTestdaten");
    btnDatenBereitstellen = new QPushButton(QStringLiteral("Daten bereitstellen"), this);
    btnDatenBereitstellen->setObjectName("btnDatenBereitstellen");
    btnAbbrechen = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    // Push buttons in a dialog are auto-default, so a focused one would take the Enter key.
    // Switching this off for these two leaves Enter with OK.
    for (QPushButton* button : {btnTestdaten, btnDatenBereitstellen})
        button->setAutoDefault(false);
    SetDefaultButton(btnOK);
    SetCancelButton(btnAbbrechen);

    auto* schalter = new QHBoxLayout;
    schalter->addWidget(cbFotoExport);
    schalter->addWidget(btnFotoDateiname);
    schalter->addSpacing(12);
    schalter->addWidget(cbAbgaenger);
    schalter->addStretch();

    auto* oben = new QHBoxLayout;
    oben->addWidget(FLinks, 1);
    oben->addLayout(rechts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben, 1);
    layout->addLayout(schalter);
    layout->addLayout(ButtonRow({btnOK, btnTestdaten, btnDatenBereitstellen, btnAbbrechen}));

    setTabOrder(edUeberschrift, cbFldListe);
    setTabOrder(cbFldListe, fldList);
    setTabOrder(fldList, clbSchulgliederungen);
    setTabOrder(clbSchulgliederungen, clbGruppen);
    setTabOrder(clbGruppen, cbAlleGruppen);
    setTabOrder(cbAlleGruppen, rbNachname);
    setTabOrder(rbNachname, cbGruppenWechsel);
    setTabOrder(cbGruppenWechsel, cbFotoExport);
    setTabOrder(cbFotoExport, cbAbgaenger);
    setTabOrder(cbAbgaenger, btnOK);
    setTabOrder(btnOK, btnTestdaten);
    setTabOrder(btnTestdaten, btnDatenBereitstellen);
    setTabOrder(btnDatenBereitstellen, btnAbbrechen);

    // Events.
    connect(btnOK, &QPushButton::clicked, this, &TReportErstellenForm::OK);
    connect(btnTestdaten, &QPushButton::clicked, this, &TReportErstellenForm::Testdaten);
    connect(btnDatenBereitstellen, &QPushButton::clicked, actDatenBereitstellen, &QAction::trigger);
    // A QPushButton has no default action to follow, so its enabled state is copied by hand each
    // time the action changes.
    connect(actDatenBereitstellen, &QAction::changed, this,
            [this] { btnDatenBereitstellen->setEnabled(actDatenBereitstellen->isEnabled()); });
    // Picking the list that is shown already reloads it too, dropping the checks made since (a changed pick loads
    // twice, which changes nothing).
    connect(cbFldListe, &QComboBox::currentIndexChanged, this, [this] { FeldListeLaden(); });
    connect(cbFldListe, &QComboBox::activated, this, [this] { FeldListeLaden(); });
    connect(fldList, &QListWidget::itemChanged, this, [this] {
        // itemChanged also fires while a stored list is being loaded. Only changes outside of
        // filling count as edits that can be saved.
        if (!_inFillFeldList) {
            _fldListModified = true;
            AktionenAktualisieren();
        }
    });
    connect(clbSchulgliederungen, &QListWidget::itemChanged, this, [this] {
        // A change of the checked branches reloads the groups. The list is rebuilt from scratch,
        // so group checks made before are not carried over.
        Geaendert();
        GruppenFuellen();
    });
    connect(clbGruppen, &QListWidget::itemChanged, this, [this] { Geaendert(); });
    // rbIndividuell is left out because it has its own handler, which opens the sort dialog and
    // does not reload the groups.
    for (QRadioButton* radio : {rbNachname, rbVorname, rbWeiblich, rbMaennlich}) {
        connect(radio, &QRadioButton::clicked, this, [this] {
            Geaendert();
            GruppenFuellen();
        });
    }
    connect(rbIndividuell, &QRadioButton::clicked, this, &TReportErstellenForm::Individuell);
    // Listens to toggled so that the list is also disabled when ShowModal or SetReportArt sets the
    // box. The Geaendert call below listens to clicked instead, so only the user's own click
    // counts as a change. clearSelection removes the row highlight, not the check marks.
    connect(cbAlleGruppen, &QCheckBox::toggled, this, [this](bool alle) {
        if (alle)
            clbGruppen->clearSelection();
        clbGruppen->setEnabled(!alle);
    });
    connect(cbAlleGruppen, &QCheckBox::clicked, this, [this] { Geaendert(); });
    connect(cbAbgaenger, &QCheckBox::clicked, this, &TReportErstellenForm::Abgaenger);
    connect(cbFotoExport, &QCheckBox::toggled, this, [this](bool checked) { SetFotoExport(checked); });
}

// Creates the actions with their right numbers and connects them. The tool buttons, the shortcuts
// and the rights check all work on these same objects, so disabling an action blocks both its
// button and its shortcut.
void TReportErstellenForm::AktionenAnlegen() {
    actNachOben = ReportErstellenAktion(this, "actNachOben", QStringLiteral("Nach oben verschieben"), kRechtAendern);
    actNachOben->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    actNachUnten = ReportErstellenAktion(this, "actNachUnten", QStringLiteral("Nach unten verschieben"), kRechtAendern);
    actNachUnten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    actMarkierteNachOben =
        ReportErstellenAktion(this, "actMarkierteNachOben", QStringLiteral("Markierte nach oben"), kRechtAendern);
    actFeldlisteSpeichern =
        ReportErstellenAktion(this, "actFeldlisteSpeichern", QStringLiteral("Feldliste speichern"), kRechtAendern);
    actFeldlisteLoeschen =
        ReportErstellenAktion(this, "actFeldlisteLoeschen", QStringLiteral("Feldliste löschen"), kRechtLoeschen);
    actDatenBereitstellen =
        ReportErstellenAktion(this, "actDatenBereitstellen", QStringLiteral("Daten bereitstellen"), kRechtLoeschen);
    actFotoExport = ReportErstellenAktion(this, "actFotoExport", QStringLiteral("Fotos exportieren"), 0);
    actFotoDateiname = ReportErstellenAktion(this, "actFotoDateiname", QStringLiteral("..."), 0);
    actFotoDateiname->setIconText(QStringLiteral("...")); // Qt drops a trailing "..." from the text a button shows
    actFotoDateiname->setToolTip(QStringLiteral("Foto-Dateiname"));

    connect(actNachOben, &QAction::triggered, this, [this] {
        tHelperChecklistBox::MoveUp(fldList);
        fldList->setFocus();
    });
    connect(actNachUnten, &QAction::triggered, this, [this] {
        tHelperChecklistBox::MoveDown(fldList);
        fldList->setFocus();
    });
    connect(actMarkierteNachOben, &QAction::triggered, this, [this] {
        tHelperChecklistBox::SortCheckListBox(fldList);
        if (fldList->count() > 0)
            fldList->setCurrentRow(0);
        fldList->setFocus();
    });
    connect(actFeldlisteSpeichern, &QAction::triggered, this, [this] {
        FFeldListen->Speichern(cbFldListe);
        AktionenAktualisieren();
    });
    connect(actFeldlisteLoeschen, &QAction::triggered, this, [this] {
        // After a successful deletion the edits belong to no list any more, so the flag is dropped
        // before the buttons are worked out again.
        if (FFeldListen->Loeschen(cbFldListe))
            _fldListModified = false;
        AktionenAktualisieren();
    });
    connect(actDatenBereitstellen, &QAction::triggered, this, &TReportErstellenForm::DatenBereitstellen);
    connect(actFotoExport, &QAction::triggered, this, &TReportErstellenForm::FotosExportieren);
    connect(actFotoDateiname, &QAction::triggered, this, &TReportErstellenForm::FotoDateinamen);
}

// --- Properties ---

void TReportErstellenForm::SetFilterName(const QString& value) {
    // The name is kept even if the table has no such filter. In that case the filter object and
    // the check box stay as they were.
    fFilterName = value;
    TFilterTabelle& tabelle = FModul.tblFilter();
    tabelle.Open();
    try {
        if (tabelle.Locate(value)) {
            FFilterR->Conditions().clear();
            GespeichertenFilterLaden(tabelle, value, *FFilterR, Ui());
            // Brings the check box in line with the loaded filter. clicked is not emitted, so
            // Abgaenger does not write the value back.
            cbAbgaenger->setChecked(FFilterR->MitAbgaengern());
            FFilterR->Conditions() = ReportErstellenZeilen(FFilterR->GetFeldConditions(false));
        }
    } catch (...) {
        // The table has to be closed on an exception too. The error is then passed on unchanged.
        tabelle.Close();
        throw;
    }
    tabelle.Close();
}

// Free lists and photo exports show the left panel and allow a page per group; the other kinds
// hide the panel and disable that box. raWegmatrix also checks "all groups", and a later switch to
// another kind does not undo this. adjustSize comes last so that the window fits the panels that
// are left.
void TReportErstellenForm::SetReportArt(TReportArt value) {
    fReportArt = value;
    const bool felder = value == raFreieListe || value == raFotoExport;
    FLinks->setVisible(felder);
    if (value == raFreieListe)
        edUeberschrift->setText(kFreieListe);
    cbGruppenWechsel->setEnabled(felder);
    if (value == raWegmatrix)
        cbAlleGruppen->setChecked(true);
    adjustSize();
}

// Switches between normal and photo mode and returns early if nothing changes. It does not touch
// cbFotoExport: if the mode was set from code, ShowModal checks the box later, and the toggled
// signal then ends here because the value is already the same.
void TReportErstellenForm::SetFotoExport(bool value) {
    if (_incbxFotoexport || value == fFotoExport)
        return;
    _incbxFotoexport = true;
    fFotoExport = value;
    const QString text = edUeberschrift->text();
    // Only a default headline is exchanged. "Freie Liste" becomes "Foto-Export" and back again on
    // leaving the mode, while a headline the user typed, such as "Klasse 5a", survives both
    // switches.
    if (value && (text.isEmpty() || text == kFreieListe))
        edUeberschrift->setText(kFotoExportTitel);
    if (!value && (text.isEmpty() || text == kFotoExportTitel))
        edUeberschrift->setText(kFreieListe);
    cbGruppenWechsel->setVisible(!value);
    cbVerzProGruppe->setVisible(value);
    actFotoDateiname->setEnabled(value);
    btnTestdaten->setEnabled(!value);
    _incbxFotoexport = false;
}

QString TReportErstellenForm::ReportUeberschrift() const {
    return edUeberschrift->text();
}

QStringList TReportErstellenForm::FeldListe() const {
    return TFeldCheckListBox::Markierte(fldList);
}

QString TReportErstellenForm::FeldListenName() const {
    return cbFldListe->currentText();
}

// A checked but disabled box counts as off.
bool TReportErstellenForm::VerzProGruppe() const {
    return cbVerzProGruppe->isEnabled() && cbVerzProGruppe->isChecked();
}

bool TReportErstellenForm::GruppenWechsel() const {
    return cbGruppenWechsel->isChecked();
}

void TReportErstellenForm::SetGruppenWechsel(bool value) {
    cbGruppenWechsel->setChecked(value);
}

// Collects the row texts as displayed, so a checked row for pupils without a group is included
// under its own caption.
QString TReportErstellenForm::GetSchulgliederungenAsString() const {
    QStringList texte;
    for (int i = 0; i < clbSchulgliederungen->count(); ++i) {
        if (clbSchulgliederungen->item(i)->checkState() == Qt::Checked)
            texte << clbSchulgliederungen->item(i)->text();
    }
    return SchulgliederungenAsString(texte);
}

// --- Showing ---

int TReportErstellenForm::ShowModal(const TOID* ASchuljahrId, const TOID* ASchulgliederungId, const TOID* AGruppeId,
                                    const TOID* AJahrgangsdatenId, const QString& strReportName,
                                    bool bZweiterDurchlauf) {
    // On the first pass the dialog is set up from the options and the ids passed in. A second pass
    // skips this whole block, so the user's earlier choices are still there when the window opens
    // again.
    Q_UNUSED(AJahrgangsdatenId);
    fModified = false;
    if (!bZweiterDurchlauf) {
        // 1. The report's name and help.
        if (!strReportName.isEmpty() && strReportName != QLatin1String("!%nofile")) {
            // Only the bare file name goes into the caption and the help lookup, so the folder of
            // the report plays no part.
            const QString datei = QFileInfo(strReportName).fileName();
            // From the dialog's own caption, so that a first pass repeated after an export names the report once.
            setWindowTitle(QStringLiteral("%1 (%2)").arg(kReportErstellenTitel, datei));
            const int hilfeId = AppData().FindBerichtsHilfeID(datei);
            const QString hilfeDatei =
                QDir(Options().ReportPath()).filePath(QStringLiteral("Berichtsbeschreibungen.chm"));
            // The report's own help is used only if an id was found and the help file exists.
            // Otherwise the dialog's current help properties stay in place.
            if (hilfeId > 0 && QFileInfo::exists(hilfeDatei)) {
                setProperty("HelpFile", hilfeDatei);
                setProperty("HelpContext", hilfeId);
            }
        }
        // 2. The view columns.
        FeldListeFuellen();
        // 3. The options' school year and branch.
        FSJahrIdOpt = -1;
        FSGLIdOpt = -1;
        // The branch option is read only together with a school year; without a year both ids stay
        // at -1 and no branch is checked in advance.
        if (!Options().Schuljahr().isEmpty()) {
            FSJahrIdOpt = ReportErstellenOptionsId(Options().Schuljahr());
            if (!Options().Schulgliederung().isEmpty())
                FSGLIdOpt = ReportErstellenOptionsId(Options().Schulgliederung());
        }
        // 4. and 5. The branches and their groups.
        GliederungenFuellen();
        // 6. The run's objects.
        const auto idText = [](const TOID* id) { return id ? id->AsString() : QString(); };
        // The most specific id wins: group, then branch, then school year. If none is given, the
        // checks made from the options remain. A group id without a branch id gives an empty text
        // that matches no row, so no branch is checked and the group list stays empty.
        if (AGruppeId) {
            const QString gliederung = idText(ASchulgliederungId);
            MarkiereGliederungen([&](const TDataHelper& h) { return QString::number(h.GliederungId) == gliederung; });
            for (int i = 0; i < clbSchulgliederungen->count(); ++i) {
                if (clbSchulgliederungen->item(i)->checkState() == Qt::Checked)
                    clbSchulgliederungen->setCurrentRow(i);
            }
            // MarkiereGliederungen blocks the list's signals, so the groups have to be loaded here
            // before one of them can be checked.
            GruppenFuellen();
            const QString gruppe = idText(AGruppeId);
            // Checking the group from code must not reach the itemChanged handler, which would
            // call Geaendert as if the user had done it.
            const QSignalBlocker blocker(clbGruppen);
            for (int i = 0; i < clbGruppen->count(); ++i) {
                QListWidgetItem* item = clbGruppen->item(i);
                item->setCheckState(QString::number(item->data(Qt::UserRole).toLongLong()) == gruppe ? Qt::Checked
                                                                                                     : Qt::Unchecked);
            }
        } else if (ASchulgliederungId) {
            const QString gliederung = idText(ASchulgliederungId);
            MarkiereGliederungen([&](const TDataHelper& h) { return QString::number(h.GliederungId) == gliederung; });
            GruppenFuellen();
            // The toggled handler disables the group list as a result. The same holds for the
            // school year case below.
            cbAlleGruppen->setChecked(true);
        } else if (ASchuljahrId) {
            const QString jahr = idText(ASchuljahrId);
            MarkiereGliederungen([&](const TDataHelper& h) { return QString::number(h.SchuljahrId) == jahr; });
            GruppenFuellen();
            cbAlleGruppen->setChecked(true);
        }
        // 7. Photo mode.
        if (fFotoExport && (fReportArt == raFreieListe || fReportArt == raFotoExport)) {
            // Selecting the entry loads its fields through FeldListeLaden. If the list does not
            // exist, the current selection stays and photo mode goes on without it.
            const int index = cbFldListe->findText(kVerkehrsgemeinschaft);
            if (index >= 0)
                cbFldListe->setCurrentIndex(index);
            cbFotoExport->setChecked(true);
            FUmgebung.Global->SetAsString(QStringLiteral("FotoFilename_Selected"),
                                          QStringLiteral("FotoFilename_") + kVerkehrsgemeinschaft);
        }
        // 8. The pupil-transport export's field list.
        if (fReportArt == raWegmatrix) {
            // This export cannot run without its field list, so a missing one ends the call with
            // an error before anything is exported.
            const int index = cbFldListe->findText(kSchuelerbefoerderung);
            if (index < 0) {
                Ui().Error(QString(), QStringLiteral("\"%1\"-Feldliste nicht gefunden!").arg(kSchuelerbefoerderung));
                return mrCancel;
            }
            cbFldListe->setCurrentIndex(index);
        }
    }
    if (fReportArt == raWegmatrix) {
        // This kind never opens the window: the export runs at once, on a second pass as well. The
        // caller gets mrCancel whether or not it succeeded, so the result does not show the
        // outcome.
        DatenBereitstellen();
        return mrCancel;
    }
    return exec();
}

// The focus is set when the window appears. With the default headline selected, the user can type
// a new one straight over it.
void TReportErstellenForm::showEvent(QShowEvent* event) {
    TModalDialog::showEvent(event);
    if (!fFotoExport && fReportArt == raFreieListe) {
        edUeberschrift->setFocus();
        edUeberschrift->selectAll();
    }
}

void TReportErstellenForm::done(int result) {
    // Runs for any result, so the module receives the filter description on cancel too. It is set
    // before the base class ends the dialog, so it is ready when ShowModal returns.
    FModul.SetFilterString(FFilterR->Beschreibung());
    TModalDialog::done(result);
}

// --- Lists ---

void TReportErstellenForm::FeldListeFuellen() {
    // The fixed fields come first, in their own order, followed by the view's columns. Hidden
    // columns are skipped, and so are names already present in any spelling of case: "schuelerplz"
    // would not be added after "SchuelerPlz". The hidden check is not applied to the fixed fields.
    _inFillFeldList = true;
    fldList->clear();
    QStringList namen = ReportErstellenFesteFelder();
    // The module's column list is built only if it is still empty; later dialogs reuse it.
    if (FModul.VerkoSpalten().empty())
        FModul.InitVerkoSQLView();
    for (const TVerkoSpalte& spalte : FModul.VerkoSpalten()) {
        if (TReportDatenModul::IsHiddenFieldFreierBericht(spalte.Name))
            continue;
        if (!namen.contains(spalte.Name, Qt::CaseInsensitive))
            namen << spalte.Name;
    }
    for (const QString& name : namen)
        TFeldCheckListBox::AddItem(fldList, name);
    _inFillFeldList = false;
}

void TReportErstellenForm::FeldListenComboFuellen() {
    // Filling the box changes its current index, which would otherwise load a list for each
    // change. The flag is a plain bool and is false on return, so a caller that needs it for
    // longer has to set it again.
    _inFillFeldList = true;
    TKonfigComboBox combo(cbFldListe);
    TConfigHelper(*FUmgebung.Global).KonfigList_FillCombobox(combo, kFldList, TKonfigListenPflege::Neu());
    _inFillFeldList = false;
}

void TReportErstellenForm::FeldListeLaden() {
    if (_inFillFeldList)
        return;
    const QString name = cbFldListe->currentText();
    // These two lists are needed by name in ShowModal. The flag keeps the delete action disabled
    // for them, whatever case the name is written in.
    _fbReadOnly = name.compare(kVerkehrsgemeinschaft, Qt::CaseInsensitive) == 0 ||
                  name.compare(kSchuelerbefoerderung, Qt::CaseInsensitive) == 0;
    // The entry for a new list has nothing stored to load. The current checks stay, so a new list
    // can start from the one shown before.
    if (name != TKonfigListenPflege::Neu()) {
        _inFillFeldList = true;
        TFeldCheckListBox liste(fldList);
        TConfigHelper(*FUmgebung.Global).FeldList_Felder_Laden(name, liste, kFldList);
        _inFillFeldList = false;
        _fldListModified = false;
    }
    AktionenAktualisieren();
}

void TReportErstellenForm::FeldListeSchreiben(const QString& name) {
    TFeldCheckListBox liste(fldList);
    TConfigHelper(*FUmgebung.Global).FeldList_Felder_Speichern(name, liste, kFldList);
    // What is on screen now matches what is stored, so the save action has nothing left to offer
    // until the next edit.
    _fldListModified = false;
}

void TReportErstellenForm::AktionenAktualisieren() {
    // Saving needs the user's right plus either the entry for a new list or an edited list that
    // may be written. An unchanged existing list therefore cannot be saved, but a new one can be,
    // even without edits. Deleting needs its own right and a writable list that is neither the new
    // entry nor one of the protected two.
    const bool neu = cbFldListe->currentText() == TKonfigListenPflege::Neu();
    const bool recht3 = FFeldListen->DarfSchreiben();
    actFeldlisteSpeichern->setEnabled(FRechtSpeichern && ((recht3 && _fldListModified) || neu));
    actFeldlisteLoeschen->setEnabled(FRechtLoeschen && recht3 && !neu && !_fbReadOnly);
}

void TReportErstellenForm::GliederungenFuellen() {
    // Adding checked rows could otherwise fire itemChanged and reload the groups for each row.
    // With signals blocked, they are loaded once at the end.
    const QSignalBlocker blocker(clbSchulgliederungen);
    clbSchulgliederungen->clear();
    FHelpers.clear();
    const auto neu = [this](const QString& text, qint64 jahr, qint64 gliederung, bool checked) {
        // FHelpers owns the helper and the row keeps only a raw pointer to it. Growing the
        // container moves the unique_ptr but not the helper, so the pointers stay valid until the
        // next refill, which clears the rows before the helpers.
        FHelpers.push_back(std::make_unique<TDataHelper>(jahr, gliederung));
        TFeldCheckListBox::AddItem(clbSchulgliederungen, text, checked);
        clbSchulgliederungen->item(clbSchulgliederungen->count() - 1)
            ->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(FHelpers.back().get())));
    };
    // The first row is not from the database and stands for pupils without a group. It uses the
    // same special number as school year and branch id, and the rest of the code treats it like
    // any other branch.
    neu(kOhneGruppe, kOhneGruppenzugehoerigkeit, kOhneGruppenzugehoerigkeit, false);

    const bool nurLaufendes = Options().NurLaufendesSchuljahr();
    // If only the current school year is wanted but there is none, the id is -1 and the loop below
    // skips each database row. Just the row without a group remains.
    const qint64 laufendes = nurLaufendes ? FUmgebung.LaufendesSchuljahrId() : -1;
    TSqlQuery& query = FModul.qrySchulgliederungen();
    FModul.OpenSchulgliederungen();
    for (; !query.Eof(); query.Next()) {
        const qint64 jahr = query.FieldAsInt64(QStringLiteral("SchuljahrId"));
        const qint64 gliederung = query.FieldAsInt64(QStringLiteral("SchulgliederungId"));
        if (nurLaufendes && (laufendes < 0 || laufendes != jahr))
            continue;
        // The number is padded to two digits, so a Kennzahl of 7 appears as "[07]".
        const QString text = QStringLiteral("%1 [%2] %3")
                                 .arg(query.FieldAsString(QStringLiteral("Bezeichnung")))
                                 .arg(query.FieldAsInteger(QStringLiteral("Kennzahl")), 2, 10, QLatin1Char('0'))
                                 .arg(query.FieldAsString(QStringLiteral("Kuerzel")));
        // With school year 12 and no branch in the options, all branches of year 12 are checked.
        // With branch 5 set as well, only branch 5 is.
        const bool check = (FSGLIdOpt == -1 && jahr == FSJahrIdOpt) || gliederung == FSGLIdOpt;
        neu(text, jahr, gliederung, check);
    }
    query.Close();
    // Without a checked branch the groups of an earlier pass go as well.
    GruppenFuellen();
}

namespace {
// Every row has a helper because GliederungenFuellen attaches one when it adds the row. The
// pointer must not be kept beyond the next refill.
const TDataHelper* ReportErstellenHelper(const QListWidgetItem* item) {
    return static_cast<const TDataHelper*>(item->data(Qt::UserRole).value<void*>());
}
} // namespace

void TReportErstellenForm::MarkiereGliederungen(const std::function<bool(const TDataHelper&)>& regel) {
    // Sets each row, so earlier checks that do not fit the rule are removed. The signals are
    // blocked, and the caller has to run GruppenFuellen afterwards.
    const QSignalBlocker blocker(clbSchulgliederungen);
    for (int i = 0; i < clbSchulgliederungen->count(); ++i) {
        QListWidgetItem* item = clbSchulgliederungen->item(i);
        item->setCheckState(regel(*ReportErstellenHelper(item)) ? Qt::Checked : Qt::Unchecked);
    }
}

QList<qint64> TReportErstellenForm::MarkierteGliederungen() const {
    QList<qint64> ids;
    for (int i = 0; i < clbSchulgliederungen->count(); ++i) {
        const QListWidgetItem* item = clbSchulgliederungen->item(i);
        if (item->checkState() == Qt::Checked)
            ids << ReportErstellenHelper(item)->GliederungId;
    }
    return ids;
}

bool TReportErstellenForm::EineGliederungMarkiert() const {
    return !MarkierteGliederungen().isEmpty();
}

void TReportErstellenForm::GruppenFuellen() {
    // Clears the list before looking at the branches, so that no groups of an unchecked branch
    // remain if nothing is checked. Each row stores its group id under Qt::UserRole, where
    // ShowModal and BerichtsFilterErstellen read it.
    const QSignalBlocker blocker(clbGruppen);
    clbGruppen->clear();
    const QList<qint64> gliederungen = MarkierteGliederungen();
    if (gliederungen.isEmpty())
        return;
    TSqlQuery& query = FModul.qryGruppen();
    FModul.OpenGruppen(gliederungen);
    for (; !query.Eof(); query.Next()) {
        TFeldCheckListBox::AddItem(clbGruppen, query.FieldAsString(QStringLiteral("Bezeichnung")));
        clbGruppen->item(clbGruppen->count() - 1)->setData(Qt::UserRole, query.FieldAsInt64(QStringLiteral("Id")));
    }
    query.Close();
}

// --- Selection ---

TBerichtsSortierung TReportErstellenForm::Sortierung() const {
    if (rbVorname->isChecked())
        return bsVorname;
    if (rbNachname->isChecked())
        return bsNachname;
    if (rbWeiblich->isChecked())
        return bsWeiblich;
    if (rbMaennlich->isChecked())
        return bsMaennlich;
    if (rbIndividuell->isChecked())
        return bsIndividuell;
    return bsKeine;
}

QString TReportErstellenForm::SortFieldsErstellen() const {
    // All three criteria of the sort dialog are passed along, whichever radio button is chosen.
    QStringList kriterien;
    for (int i = 0; i < 3; ++i)
        kriterien << FSortierungForm->GetKriterium(i);
    return BerichtsSortFields(Sortierung(), kriterien);
}

bool TReportErstellenForm::BerichtsFilterErstellen(QStringList& zeilen) {
    // Checked groups are collected even if "all groups" is on, and BerichtsFilterZeilen gets both.
    // If it cannot build a filter, the user sees the message and the caller has to stop.
    QList<qint64> gruppen;
    for (int i = 0; i < clbGruppen->count(); ++i) {
        const QListWidgetItem* item = clbGruppen->item(i);
        if (item->checkState() == Qt::Checked)
            gruppen << item->data(Qt::UserRole).toLongLong();
    }
    if (BerichtsFilterZeilen(MarkierteGliederungen(), cbAlleGruppen->isChecked(), gruppen, zeilen))
        return true;
    Ui().Error(QString(), QStringLiteral("Es muss mindestens eine Gruppe ausgewählt sein."));
    return false;
}

bool TReportErstellenForm::AuswahlUebernehmen() {
    // Both checks come before the first write to the module, so a refused selection leaves the
    // module's filter and sort order as they were.
    if (!EineGliederungMarkiert()) {
        Ui().Error(QString(), QStringLiteral("Es muss mindestens eine Schulgliederung ausgewählt sein."));
        return false;
    }
    QStringList zeilen;
    if (!BerichtsFilterErstellen(zeilen))
        return false;
    FModul.SetBerichtsFilter(zeilen.join(QStringLiteral("\r\n")));
    FModul.SetSortFields(SortFieldsErstellen());
    FFilterR->Conditions() = ReportErstellenZeilen(FFilterR->GetFeldConditions(false));
    return true;
}

void TReportErstellenForm::OK() {
    if (cbFotoExport->isChecked()) {
        FotosExportieren();
        return;
    }
    // AuswahlUebernehmen makes the same test again. It is done here first so that a missing branch
    // is reported before a missing field.
    if (!EineGliederungMarkiert()) {
        Ui().Error(QString(), QStringLiteral("Es muss mindestens eine Schulgliederung ausgewählt sein."));
        return;
    }
    if (fReportArt == raFreieListe && FeldListe().isEmpty()) {
        Ui().Error(QString(), QStringLiteral("Es muss mindestens ein Feld ausgewählt sein."));
        return;
    }
    if (!AuswahlUebernehmen())
        return;
    // Set only once the selection has been accepted, and before done hands the filter description
    // to the module.
    FFilterR->WhereJoins() = ReportErstellenZeilen(FFilterR->GetFeldJoins());
    done(mrOk);
}

void TReportErstellenForm::Testdaten() {
    // Finishes the dialog with a small sample and ignores the checked branches and groups. A known
    // current school year replaces the one from the options, and this lasts for the dialog's later
    // calls too.
    const qint64 laufendes = FUmgebung.LaufendesSchuljahrId();
    if (laufendes >= 0)
        FSJahrIdOpt = laufendes;
    QList<qint64> gliederungen;
    // A branch from the options decides alone. Otherwise all listed branches of the school year
    // are taken, or every row if no year is known.
    if (FSGLIdOpt != -1) {
        gliederungen << FSGLIdOpt;
    } else {
        for (const auto& helper : FHelpers) {
            if (FSJahrIdOpt == -1 || helper->SchuljahrId == FSJahrIdOpt)
                gliederungen << helper->GliederungId;
        }
    }

    QList<qint64> jahrgangsdaten;
    {
        // The sample is read over a connection of its own that lives only in this block. The
        // queries are declared after it and are therefore destroyed before it.
        const std::unique_ptr<TSqlConnection> verbindung = OpenDirectConnection(FUmgebung.Testdaten());
        TSqlQuery gruppen(*verbindung);
        gruppen.SetSQL(QStringLiteral("SELECT g.Id  FROM gruppe g WHERE (SchulgliederungId=:SchulgliederungId);"));
        TSqlQuery datensaetze(*verbindung);
        // At most three records are taken per group, so a branch with 4 groups gives up to 12.
        datensaetze.SetSQL(QStringLiteral("SELECT jh.Id  FROM jahrgangsdaten jh WHERE (GruppeId=:GruppeId) LIMIT 3;"));
        const auto oeffne = [](TSqlQuery& query) {
            try {
                query.Open();
            } catch (const ESqlError& e) {
                // Puts the context in front of the message but keeps the error number, so callers
                // can still tell the errors apart.
                throw ESqlError(QStringLiteral("Fehler beim Öffnen der Query. ") + e.Message(), e.ErrorNumber());
            }
        };
        for (const qint64 gliederung : gliederungen) {
            gruppen.SetParamAsInt64(QStringLiteral("SchulgliederungId"), gliederung);
            oeffne(gruppen);
            // The group ids are read completely and the query is closed before the records are
            // fetched, so only one result set is open on the connection at a time.
            QList<qint64> gruppenIds;
            for (; !gruppen.Eof(); gruppen.Next())
                gruppenIds << gruppen.FieldAsInt64(QStringLiteral("Id"));
            gruppen.Close();
            for (const qint64 gruppe : gruppenIds) {
                datensaetze.SetParamAsInt64(QStringLiteral("GruppeId"), gruppe);
                oeffne(datensaetze);
                for (; !datensaetze.Eof(); datensaetze.Next())
                    jahrgangsdaten << datensaetze.FieldAsInt64(QStringLiteral("Id"));
                datensaetze.Close();
            }
        }
    }
    FModul.SetBerichtsFilter(TestdatenFilter(jahrgangsdaten));
    FModul.SetSortFields(SortFieldsErstellen());
    FFilterR->Conditions() = ReportErstellenZeilen(FFilterR->GetFeldConditions(false));
    done(mrOk);
}

void TReportErstellenForm::DatenBereitstellen() {
    // ShowModal and the photo branch of the export call methods directly, past the disabled
    // action, so the state is tested here. An enabled action also means that the callback exists.
    if (!actDatenBereitstellen->isEnabled())
        return;
    if (cbFotoExport->isChecked()) {
        FotosExportieren();
        return;
    }
    // done is called only after a successful export. For raWegmatrix it is skipped because
    // ShowModal calls this without having opened the window.
    if (ReportErstellenExporte_().DatenBereitstellen(*this) && fReportArt != raWegmatrix)
        done(mrExportFertig);
}

void TReportErstellenForm::FotosExportieren() {
    if (!actFotoExport->isEnabled())
        return;
    // If the export reports failure, the dialog stays open with its selection unchanged.
    if (ReportErstellenExporte_().FotosExportieren(*this))
        done(mrExportFertig);
}

// --- Other events ---

void TReportErstellenForm::Individuell() {
    // The sort dialog opens on each click, even if the button was already chosen, so the criteria
    // can be changed again. They stay in FSortierungForm, where SortFieldsErstellen reads them.
    Geaendert();
    if (rbIndividuell->isChecked())
        FSortierungForm->exec();
}

void TReportErstellenForm::Abgaenger() {
    Geaendert();
    FFilterR->SetMitAbgaengern(cbAbgaenger->isChecked());
}

void TReportErstellenForm::FotoDateinamen() {
    TFormFileName dialog(this, *FUmgebung.Global, FUi, FUmgebung.Rechte);
    dialog.Init(TFeldCheckListBox::Texte(fldList));
    dialog.exec();
    // The tooltip is refreshed however the file name dialog was closed, so its result does not
    // need to be checked.
    FotoDateinameHinweis();
}
