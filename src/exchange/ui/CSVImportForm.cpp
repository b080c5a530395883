/*
 * Builds the import window and turns menu clicks, buttons and drops into calls on FImport, which
 * holds the data and the rules. Opening a file runs from event() through tiStart to CSVOeffnen,
 * then Lese, then, if the user agrees, ZuordnungLaden. The mapping is held both in the grid sg and
 * in FImport, while lbCSVFields lists the columns still free, so a change has to reach them before
 * the table model is refreshed. Drops onto value-mapped fields finish in a second step,
 * NachAblegen. StarteImport runs the check or the import and turns its outcome into a message, the
 * message list or the end of the dialog.
 */
#include "exchange/ui/CSVImportForm.h"

#include "base/UserInteraction.h"
#include "exchange/CSVConst.h"
#include "exchange/CSVSchueler.h"
#include "exchange/ui/CSVHilfeForm.h"
#include "exchange/ui/CSVSchuelerSelectForm.h"
#include "exchange/ui/CSVTabellenModell.h"
#include "model/Options.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>

namespace {

// The hourglass while the view is rebuilt.
class TSanduhr {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // does it on exceptions too, and copying is deleted because a copy would restore a second
    // time.
    TSanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TSanduhr() { QApplication::restoreOverrideCursor(); }
    TSanduhr(const TSanduhr&) = delete;
    TSanduhr& operator=(const TSanduhr&) = delete;
};

// True for a target field with a computed value column. The range test comes first because callers
// pass -1 for "no row", which must not reach BerechnetesFeld.
bool IstWertFeld(int feld) {
    return feld >= 0 && feld < CSVZielfeldAnzahl && !BerechnetesFeld(feld).isEmpty();
}

} // namespace

TfoCSVImport::TfoCSVImport(QWidget* AOwner, IUserInteraction* ui)
    : QDialog(AOwner), FUI(ui), FWertDialog(this) {
    if (!FUI) {
        // Used only when the caller gave none. FEigeneUI owns the object and FUI merely points to
        // it, so the rest of the class uses FUI without caring who owns it.
        FEigeneUI = std::make_unique<TMessageBoxUserInteraction>(this);
        FUI = FEigeneUI.get();
    }
    setObjectName(QStringLiteral("foCSVImport"));
    setWindowFlags(Qt::Window);
    // FImport gets only the address, so the dialog has to be a member that stays in place as long
    // as the window.
    FImport.SetWertZuordnung(&FWertDialog);
    try {
        FImport.SetKonfigurationsOrdner(Options().GetLocalConfigPath());
    } catch (const Exception&) {
        // Without a configuration folder the default mapping file lies beside nothing; loading still works.
    }
    BaueFenster();
    setWindowTitle(QStringLiteral("CSV-Importer"));

    // Both timers are created before the window can be shown, because event() starts tiStart on
    // the first activation without testing it.
    tiStart = new QTimer(this);
    tiStart->setObjectName(QStringLiteral("tiStart"));
    tiStart->setSingleShot(true);
    tiStart->setInterval(1000);
    connect(tiStart, &QTimer::timeout, this, &TfoCSVImport::Starttimer);
    tiAfterDrop = new QTimer(this);
    tiAfterDrop->setObjectName(QStringLiteral("tiAfterDrop"));
    tiAfterDrop->setSingleShot(true);
    tiAfterDrop->setInterval(500);
    // NachAblegen passes failures on after undoing the drop; Sicher turns them into a message
    // here, as nothing above a timer slot would handle them.
    connect(tiAfterDrop, &QTimer::timeout, this, [this] { Sicher([this] { NachAblegen(); }); });
}

TfoCSVImport::~TfoCSVImport() {
    // Hidden while the import is still there: the dialog's own destructor would hide a shown window after the
    // members are gone, and the grid's header asks the import for its texts on the way.
    hide();
    tiStart->stop();
    tiAfterDrop->stop();
    // The message list may still hold the pointer to FImport's messages and the callback on this
    // window that StarteImport gave it, and both end with this object.
    TCSVSchuelerSelectForm::DoRelease();
}

int TfoCSVImport::ReadCSV(const QString& AFileName) {
    TfoCSVImport fenster;
    // The name has to be set before exec(): the file is opened from the event loop, one second
    // after activation, and an empty name opens nothing.
    fenster.SetFilename(AFileName);
    return fenster.exec();
}

// Runs a step and reports an Exception to the user instead of letting it leave a Qt slot. Other
// exception types pass through. The step is not rolled back, so each step has to leave grid and
// core matching by itself.
template <typename F> void TfoCSVImport::Sicher(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        FUI->Error(QString(), e.Message());
    }
}

void TfoCSVImport::BaueFenster() {
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* datei = MainMenu->addMenu(QStringLiteral("CSV-&Datei"));
    datei->setObjectName(QStringLiteral("mnuCSVDatei"));
    actOeffnen = datei->addAction(QStringLiteral("CSV-Datei öffnen..."));
    actOeffnen->setObjectName(QStringLiteral("actOeffnen"));
    actOeffnen->setVisible(false);
    mnuLetzteCSV = new QMenu(QStringLiteral("Letzte CSV-Dateien"), this);
    mnuLetzteCSV->setObjectName(QStringLiteral("mnuLetzteCSV"));
    actLetzteCSV = datei->addMenu(mnuLetzteCSV);
    actLetzteCSV->setEnabled(false); // never filled
    actLetzteCSV->setVisible(false);
    actCancel = datei->addAction(QStringLiteral("Abbrechen"));
    actCancel->setObjectName(QStringLiteral("actCancel"));
    connect(actCancel, &QAction::triggered, this, &QDialog::reject);

    QMenu* zuordnungen = MainMenu->addMenu(QStringLiteral("&Zuordnungen"));
    zuordnungen->setObjectName(QStringLiteral("mnuZuordnungen"));
    actZuordnungOeffnen = zuordnungen->addAction(QStringLiteral("Zuordnung öffnen..."));
    actZuordnungOeffnen->setObjectName(QStringLiteral("actZuordnungOeffnen"));
    connect(actZuordnungOeffnen, &QAction::triggered, this, &TfoCSVImport::ZuordnungOeffnenDialog);
    actZuordnungSpeichern = zuordnungen->addAction(QStringLiteral("Zuordnung speichern"));
    actZuordnungSpeichern->setObjectName(QStringLiteral("actZuordnungSpeichern"));
    connect(actZuordnungSpeichern, &QAction::triggered, this, [this] { Sicher([this] { ZuordnungSpeichern(); }); });
    actZuordnungZuruecksetzen = zuordnungen->addAction(QStringLiteral("Zuordnung zurücksetzen"));
    actZuordnungZuruecksetzen->setObjectName(QStringLiteral("actZuordnungZuruecksetzen"));
    connect(actZuordnungZuruecksetzen, &QAction::triggered, this,
            [this] { Sicher([this] { ZuordnungZuruecksetzen(); }); });
    mnuLetzteZuordnungen = new QMenu(QStringLiteral("Letzte Zuordnungen"), this);
    mnuLetzteZuordnungen->setObjectName(QStringLiteral("mnuLetzteZuordnungen"));
    QAction* letzte = zuordnungen->addMenu(mnuLetzteZuordnungen);
    letzte->setEnabled(false);
    letzte->setVisible(false);

    QMenu* optionen = MainMenu->addMenu(QStringLiteral("&Optionen"));
    optionen->setObjectName(QStringLiteral("mnuOptionen"));
    optionen->setToolTipsVisible(true);
    actUTF8Import = optionen->addAction(QStringLiteral("UTF8 Import"));
    actUTF8Import->setObjectName(QStringLiteral("actUTF8Import"));
    actUTF8Import->setCheckable(true);
    actUTF8Import->setChecked(true);
    // Connected after setChecked(true), since the handler uses FModell, which is created further
    // down in this method.
    connect(actUTF8Import, &QAction::toggled, this, [this](bool an) {
        FImport.SetUTF8Import(an);
        FModell->Neu();
    });
    actNeueOrte = optionen->addAction(QStringLiteral("Neue Orte ohne Rückfrage"));
    actNeueOrte->setObjectName(QStringLiteral("actNeueOrte"));
    actNeueOrte->setToolTip(QStringLiteral("Neue Orte ohne Rückfrage übernehmen"));
    actNeueOrte->setCheckable(true);
    actNeueOrte->setChecked(true);
    actHilfe = MainMenu->addAction(QStringLiteral("&Hilfe"));
    actHilfe->setObjectName(QStringLiteral("actHilfe"));
    connect(actHilfe, &QAction::triggered, this, [this] {
        TfoCSVHilfe hilfe(this);
        hilfe.exec();
    });

    // The mapping grid and the list of unmapped CSV columns.
    auto* links = new QWidget(this);
    auto* lbZuordnung = new QLabel(QStringLiteral("Zuordnung Verko-Felder <--> CSV-Felder "), links);
    sg = new TCSVZuordnungsGrid(links);
    sg->setObjectName(QStringLiteral("sg"));
    lbZuordnung->setBuddy(sg);
    sg->setHorizontalHeaderLabels({QStringLiteral("Verko-Feld"), QStringLiteral("CSV-Feld")});
    sg->setRowCount(CSVZielfeldAnzahl);
    for (int feld = 0; feld < CSVZielfeldAnzahl; ++feld) {
        auto* name = new QTableWidgetItem(CSVZielfelder()[feld].Name);
        // Enabled only: the name column can be neither edited nor selected.
        name->setFlags(Qt::ItemIsEnabled);
        // Required fields in red, the others in the window text colour.
        if (CSVZielfelder()[feld].IstPflichtfeld)
            name->setForeground(Qt::red);
        sg->setItem(feld, 0, name);
        sg->SetZelle(feld, QString());
    }
    sg->resizeColumnToContents(0);
    // The grid asks this while dragging and calls Abgelegt on the drop; it changes no mapping by
    // itself, so the drop rules stay in this class.
    sg->AkzeptiertAblage = [this](int feld) { return AkzeptiertAblage(feld); };
    sg->Abgelegt = [this](int feld, TCSVZiehQuelle quelle, int quellFeld, bool kopieren) {
        Sicher([&] { AufGridAblegen(feld, quelle, quellFeld, kopieren); });
    };
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg, &QWidget::customContextMenuRequested, this, &TfoCSVImport::GridKontextmenue);

    auto* lbCSVFieldsTitel = new QLabel(QStringLiteral("CSV-Felder"), links);
    lbCSVFields = new TCSVWerteListe(links);
    lbCSVFields->setObjectName(QStringLiteral("lbCSVFields"));
    lbCSVFieldsTitel->setBuddy(lbCSVFields);
    lbCSVFields->SetGrid(sg);
    // The way back: a mapped cell dropped on the list frees its column.
    lbCSVFields->ZelleAbgelegt = [this](int quellFeld) { Sicher([&] { AufListeAblegen(quellFeld); }); };

    auto* linksLayout = new QGridLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->addWidget(lbZuordnung, 0, 0);
    linksLayout->addWidget(lbCSVFieldsTitel, 0, 1);
    linksLayout->addWidget(sg, 1, 0);
    linksLayout->addWidget(lbCSVFields, 1, 1);
    linksLayout->setColumnStretch(0, 2);
    linksLayout->setColumnStretch(1, 1);

    pmZuordnung = new QMenu(this);
    pmZuordnung->setObjectName(QStringLiteral("pmZuordnung"));
    actWertZuordnungAnpassen = pmZuordnung->addAction(QString());
    actWertZuordnungAnpassen->setObjectName(QStringLiteral("actWertZuordnungAnpassen"));
    // The menu is opened without waiting, so the clicked row is read from fCell when the command
    // runs, not when it is connected.
    connect(actWertZuordnungAnpassen, &QAction::triggered, this, [this] { WertZuordnungAnpassen(fCell); });
    actWertZuordnungLeeren = pmZuordnung->addAction(QString());
    actWertZuordnungLeeren->setObjectName(QStringLiteral("actWertZuordnungLeeren"));
    actWertZuordnungLeeren->setVisible(false);
    connect(actWertZuordnungLeeren, &QAction::triggered, this,
            [this] { Sicher([this] { FImport.WertZuordnungLeeren(fCell); }); });

    // The CSV table, or the note that none is loaded.
    FAnsicht = new QStackedWidget(this);
    lbKeineDatei = new QLabel(QStringLiteral("Keine CSV Datei geladen"), FAnsicht);
    lbKeineDatei->setObjectName(QStringLiteral("lbKeineDatei"));
    lbKeineDatei->setAlignment(Qt::AlignCenter);
    lbKeineDatei->setAutoFillBackground(true);
    lbKeineDatei->setBackgroundRole(QPalette::Base);
    tvCSV = new QTableView(FAnsicht);
    tvCSV->setObjectName(QStringLiteral("tvCSV"));
    FModell = new TCSVTabellenModell(FImport, this);
    // The model looks up free columns in the list widget, so code that changes the list does so
    // first and refreshes the model afterwards.
    FModell->InListe = [this](const QString& spalte) { return InListe(spalte); };
    tvCSV->setModel(FModell);
    tvCSV->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvCSV->setSelectionMode(QAbstractItemView::SingleSelection);
    tvCSV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvCSV->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tvCSV->horizontalHeader()->setSectionsClickable(true);
    tvCSV->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(tvCSV->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Column 0 carries the row selection, so a click on its header toggles the selection;
        // other headers do nothing.
        if (section == 0)
            FModell->AuswahlUmschalten();
    });
    // The first widget added becomes the current one, so the note shows until Lese switches to the
    // table.
    FAnsicht->addWidget(lbKeineDatei);
    FAnsicht->addWidget(tvCSV);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(links);
    splitter->addWidget(FAnsicht);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({560, 540});

    // The settings exist for the mapping file's option, but are not shown.
    pnlEinstellungen = new QWidget(this);
    pnlEinstellungen->setObjectName(QStringLiteral("pnlEinstellungen"));
    auto* lbSeparator = new QLabel(QStringLiteral("Trennzeichen"), pnlEinstellungen);
    EdSeparator = new QLineEdit(pnlEinstellungen);
    EdSeparator->setObjectName(QStringLiteral("EdSeparator"));
    lbSeparator->setBuddy(EdSeparator);
    auto* gruppe = new QGroupBox(QStringLiteral("Verantwortliche"), pnlEinstellungen);
    cbVerantwAdresseKopieren = new QCheckBox(QStringLiteral("Identische Adresse, wenn leer"), gruppe);
    cbVerantwAdresseKopieren->setObjectName(QStringLiteral("cbVerantwAdresseKopieren"));
    // Set before connecting, so taking over the core's value does not write it back.
    cbVerantwAdresseKopieren->setChecked(FImport.SameAdress());
    connect(cbVerantwAdresseKopieren, &QCheckBox::toggled, this, [this](bool an) { FImport.SetSameAdress(an); });
    auto* gruppeLayout = new QVBoxLayout(gruppe);
    gruppeLayout->addWidget(cbVerantwAdresseKopieren);
    auto* einstellungen = new QHBoxLayout(pnlEinstellungen);
    einstellungen->addWidget(lbSeparator);
    einstellungen->addWidget(EdSeparator);
    einstellungen->addWidget(gruppe);
    pnlEinstellungen->setVisible(false);

    labMappingFilename = new QLabel(this);
    labMappingFilename->setObjectName(QStringLiteral("labMappingFilename"));
    labMappingFilename->setTextFormat(Qt::PlainText);
    btValidate = CSVKnopf(this, "btValidate", QStringLiteral("Validieren"));
    // Calls the virtual StarteImport through this, so a derived window's version runs for both
    // buttons.
    connect(btValidate, &QPushButton::clicked, this, [this] { StarteImport(false); });
    btImport = CSVKnopf(this, "btImport", QStringLiteral("Import"));
    connect(btImport, &QPushButton::clicked, this, [this] { StarteImport(true); });
    btCancel = CSVKnopf(this, "btCancel", QStringLiteral("Abbrechen"));
    // Goes through the action, so button and menu share one way to cancel.
    connect(btCancel, &QPushButton::clicked, actCancel, &QAction::trigger);

    auto* unten = new QHBoxLayout;
    unten->addWidget(labMappingFilename, 1);
    unten->addWidget(btValidate);
    unten->addWidget(btImport);
    unten->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    // Set through the layout, which then reserves the height of the menu bar above the splitter.
    layout->setMenuBar(MainMenu);
    layout->addWidget(splitter, 1);
    layout->addWidget(pnlEinstellungen);
    layout->addLayout(unten);
    setTabOrder(sg, lbCSVFields);
    setTabOrder(lbCSVFields, tvCSV);
    setTabOrder(tvCSV, btValidate);
    setTabOrder(btValidate, btImport);
    setTabOrder(btImport, btCancel);
    ZeigeMappingDatei();
    resize(1100, 700);
}

// Counts activations and restarts the one-second wait. The first activation takes fLoadParam from
// 0 to 1, the only value at which Starttimer opens the file. The event still goes to QDialog,
// which needs it for its own handling.
bool TfoCSVImport::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        ++fLoadParam;
        tiStart->start();
    }
    return QDialog::event(e);
}

void TfoCSVImport::Starttimer() {
    tiStart->stop();
    // Lese raises the counter as well: after the first opening it is at least 2, so returning to
    // the window later, for example from another program, does not read the file again and lose
    // the mapping work.
    if (fLoadParam == 1 && !fFilename.isEmpty())
        Sicher([this] { CSVOeffnen(fFilename); });
}

QString TfoCSVImport::Titel(const QString& csvDatei) const {
    return QStringLiteral("CSV-Importer [%1]").arg(csvDatei);
}

// Sets the window to a file and offers the mapping stored for it. Failures while loading that
// mapping are passed on, so callers wrap this in Sicher; read failures are reported by Lese
// itself.
void TfoCSVImport::CSVOeffnen(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return;
    // A further file starts with its own mapping (the converter opens several in one window).
    if (!FImport.FileKopie().isEmpty() && QFileInfo(fileName) != QFileInfo(FImport.Filename())) {
        // Has to happen before Lese, which fills the list with the columns the core counts as
        // unmapped. Opening the same file again skips this block and keeps the mapping.
        FImport.ZuordnungVerwerfen();
        for (int feld = 0; feld < CSVZielfeldAnzahl; ++feld)
            sg->SetZelle(feld, QString());
        cbVerantwAdresseKopieren->setChecked(FImport.SameAdress());
        ZeigeMappingDatei();
    }
    fFilename = fileName;
    if (!Lese(fileName))
        return;
    // Asked for after reading, and only if reading worked.
    const QString mapping = FImport.StandardMappingFilename();
    if (QFileInfo::exists(mapping) &&
        FUI->Ask(QString(), QStringLiteral("Soll die vorhandene Zuordnung\r\n\"%1\" \r\ngeladen werden?").arg(mapping),
                 TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) == TUserAnswer::Yes)
        ZuordnungLaden(mapping);
}

// Reads the file in the core, then brings separator, encoding action, model, column list, table
// and caption into line with it. On failure it returns before touching any of them, so the window
// keeps its former display.
bool TfoCSVImport::Lese(const QString& strFileName) {
    ++fLoadParam;
    try {
        FImport.Lese(strFileName);
    } catch (const Exception& e) {
        FUI->Error(QString(), e.Message());
        return false;
    }
    const QChar trenn = FImport.Trennzeichen();
    // A tab would be invisible in the edit field, so it is shown as the two characters \t; a
    // semicolon appears as itself.
    EdSeparator->setText(trenn == QLatin1Char('\t') ? QStringLiteral("\\t") : QString(trenn));
    {
        // Without the blocker, ticking the action would run its handler and call SetUTF8Import on
        // the file just read.
        const QSignalBlocker block(actUTF8Import);
        actUTF8Import->setChecked(true);
    }
    FModell->Neu();
    FModell->AuswahlZaehlen();
    // Before PrepareCSVView, because the refreshed model asks the list which columns are free.
    FillListBox();
    PrepareCSVView();
    FAnsicht->setCurrentWidget(tvCSV);
    setWindowTitle(Titel(QFileInfo(strFileName).absoluteFilePath()));
    return true;
}

// The one place that writes a single cell to both grid and core; setting only one of them would
// show a mapping that is not the one saved and imported. An empty column name clears the field.
void TfoCSVImport::SetzeMapping(int feld, const QString& csvSpalte) {
    sg->SetZelle(feld, csvSpalte);
    FImport.SetMappingZelle(feld, csvSpalte);
}

void TfoCSVImport::FillListBox() {
    lbCSVFields->clear();
    lbCSVFields->addItems(FImport.UnmappedCSVSpalten());
}

bool TfoCSVImport::InListe(const QString& spalte) const {
    return !lbCSVFields->findItems(spalte, Qt::MatchExactly).isEmpty();
}

void TfoCSVImport::ListeEntfernen(const QString& spalte) {
    // Deleting an item takes it out of the widget. The loop runs over the separate list returned
    // by findItems, so the removal does not disturb it.
    for (QListWidgetItem* i : lbCSVFields->findItems(spalte, Qt::MatchExactly))
        delete i;
}

void TfoCSVImport::ListeEinfuegen(const QString& spalte) {
    // At its place in the table's column order; not twice, and not when the table has no such column.
    const QStringList spalten = FImport.CSVSpalten();
    const qsizetype pos = spalten.indexOf(spalte);
    if (pos < 0 || InListe(spalte))
        return;
    // Looks for the first entry that stands later in the table. With columns Name, Vorname, Ort,
    // PLZ and a list of Name, PLZ, adding Ort (position 2) passes Name (0), stops at PLZ (3) and
    // inserts at index 1. Adding Vorname (1) would stop there too. If nothing stands later, the
    // column goes to the end.
    for (int i = 0; i < lbCSVFields->count(); ++i)
        if (spalten.indexOf(lbCSVFields->item(i)->text()) > pos) {
            lbCSVFields->insertItem(i, spalte);
            return;
        }
    lbCSVFields->addItem(spalte);
}

void TfoCSVImport::PrepareCSVView() {
    TSanduhr sanduhr;
    FModell->Neu();
    tvCSV->resizeColumnsToContents();
}

void TfoCSVImport::ZeigeMappingDatei() {
    const QString datei = FImport.MappingFilename();
    labMappingFilename->setText(QStringLiteral("Zuordnung: ") + (datei.isEmpty() ? QStringLiteral("<Neu>") : datei));
}

// Copies the core's mapping into the grid and takes mapped columns off the list. It reads from
// FImport only, so the core has to be loaded first.
void TfoCSVImport::LoadMapping() {
    TSanduhr sanduhr;
    for (int feld = 0; feld < CSVZielfeldAnzahl; ++feld) {
        const QString spalte = FImport.MappingZelle(feld);
        sg->SetZelle(feld, spalte);
        if (!spalte.isEmpty())
            ListeEntfernen(spalte);
    }
    FModell->Neu();
    tvCSV->resizeColumnsToContents();
}

void TfoCSVImport::ZuordnungLaden(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return;
    // The core loads the lists and computes the value columns (which may ask); the window then shows them.
    try {
        FImport.ZuordnungLaden(fileName);
    } catch (...) {
        // The core may have changed before it failed, so the window shows whatever it holds now;
        // the caller then reports the error.
        LoadMapping();
        ZeigeMappingDatei();
        cbVerantwAdresseKopieren->setChecked(FImport.SameAdress());
        throw;
    }
    cbVerantwAdresseKopieren->setChecked(FImport.SameAdress());
    ZeigeMappingDatei();
    LoadMapping();
}

void TfoCSVImport::ZuordnungSpeichern() {
    FImport.ZuordnungSpeichern();
    // Saving can give a new mapping its file name, so the label is read again.
    ZeigeMappingDatei();
}

void TfoCSVImport::ZuordnungZuruecksetzen() {
    for (int feld = 0; feld < CSVZielfeldAnzahl; ++feld)
        sg->SetZelle(feld, QString());
    // Before FillListBox, which asks the core for the unmapped columns and would otherwise leave
    // out those just freed.
    FImport.ZuordnungZuruecksetzen();
    FillListBox();
    ZeigeMappingDatei();
    PrepareCSVView();
}

void TfoCSVImport::ZuordnungOeffnenDialog() {
    // Starts in the folder of the default mapping file, or with an empty path when there is no
    // such name.
    QFileDialog dialog(this, QStringLiteral("Zuordnung öffnen ..."), FImport.StandardMappingFilename().isEmpty()
                                                                          ? QString()
                                                                          : QFileInfo(FImport.StandardMappingFilename()).path(),
                       QStringLiteral("Zuordnungsdateien (*.txt)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(QStringLiteral("*Zuordnung*"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString datei = dialog.selectedFiles().constFirst();
        Sicher([&] { ZuordnungLaden(datei); });
    }
}

// Only an empty cell takes a drop, so an existing mapping is not overwritten: its column has to be
// moved away first.
bool TfoCSVImport::AkzeptiertAblage(int feld) const {
    return feld >= 0 && feld < CSVZielfeldAnzahl && sg->Zelle(feld).isEmpty();
}

// First step of a drop. A plain field is finished and saved here; for a value-mapped field only
// the cells are set, and NachAblegen decides whether they stay.
void TfoCSVImport::AufGridAblegen(int zielFeld, TCSVZiehQuelle quelle, int quellFeld, bool kopieren) {
    // Tested again although the grid asks while dragging, because this method can also be called
    // directly.
    if (!AkzeptiertAblage(zielFeld))
        return;
    QString text;
    if (quelle == TCSVZiehQuelle::Liste) {
        if (!lbCSVFields->currentItem())
            return;
        text = lbCSVFields->currentItem()->text();
    } else {
        text = sg->Zelle(quellFeld);
        if (text.isEmpty() || quellFeld == zielFeld)
            return;
        // A move empties the source cell, a copy keeps it, so one CSV column can serve several
        // fields.
        if (!kopieren)
            SetzeMapping(quellFeld, QString());
    }
    SetzeMapping(zielFeld, text);
    // Brings the core's mapping up to date before the value columns are calculated from it.
    FImport.FillMapping();
    if (IstWertFeld(zielFeld)) {
        // The value mapping dialog opens once the drag operation has ended.
        FAblage = TAblage{quelle, quellFeld, zielFeld, text, kopieren};
        // Nothing is saved yet and a column from the list stays listed until the dialog is
        // confirmed. The filled target cell already refuses another drop.
        tiAfterDrop->start();
        return;
    }
    if (quelle == TCSVZiehQuelle::Liste)
        ListeEntfernen(text);
    ZuordnungSpeichern();
    PrepareCSVView();
}

// Second step of a drop onto a value-mapped field: calculates its values, which may ask the user,
// and keeps the drop only for result 1. Say a column moves from row 5 to value-mapped row 9: row 5
// is already empty, and on cancel it gets the column back while row 9 is cleared. After a copy
// only row 9 is cleared.
void TfoCSVImport::NachAblegen() {
    // On a direct call the timer may still be running and would fire again later.
    tiAfterDrop->stop();
    if (!FAblage)
        return;
    // Copied and cleared before CalcFields, whose dialog can run an event loop: a repeated call
    // then finds nothing pending, and a failure leaves no old drop behind.
    const TAblage a = *FAblage;
    FAblage.reset();
    int ergebnis = 2;
    try {
        ergebnis = FImport.CalcFields(a.ZielFeld);
    } catch (...) {
        ergebnis = 2;
        // Undo the drop as for a cancelled dialog, then report.
        if (a.Quelle == TCSVZiehQuelle::Grid && !a.Kopiert)
            SetzeMapping(a.QuellFeld, a.CSVFeld);
        SetzeMapping(a.ZielFeld, QString());
        FImport.FillMapping();
        PrepareCSVView();
        throw;
    }
    if (ergebnis != 1) {
        if (a.Quelle == TCSVZiehQuelle::Grid && !a.Kopiert)
            SetzeMapping(a.QuellFeld, a.CSVFeld);
        SetzeMapping(a.ZielFeld, QString());
    } else if (a.Quelle == TCSVZiehQuelle::Liste) {
        // Only now is the column used up; after a cancel it is still in the list, so nothing has
        // to be put back.
        ListeEntfernen(a.CSVFeld);
    }
    ZuordnungSpeichern();
    PrepareCSVView();
}

// Frees a mapped column: it returns to the list at its place in the table, the cell is emptied and
// the result is saved. An empty cell has nothing to give back.
void TfoCSVImport::AufListeAblegen(int quellFeld) {
    const QString text = sg->Zelle(quellFeld);
    if (quellFeld < 0 || text.isEmpty())
        return;
    ListeEinfuegen(text);
    SetzeMapping(quellFeld, QString());
    if (IstWertFeld(quellFeld))
        FImport.FillMapping();
    // After the cell has been cleared, so the calculation finds the field without a column.
    FImport.CalcFields(quellFeld);
    ZuordnungSpeichern();
    PrepareCSVView();
}

void TfoCSVImport::GridKontextmenue(const QPoint& pos) {
    const QModelIndex index = sg->indexAt(pos);
    // A click beside the rows gives -1, which IstWertFeld rejects, so no menu opens. The row is
    // kept in a member because popup() returns at once and the command runs later.
    fCell = index.isValid() ? index.row() : -1;
    if (!IstWertFeld(fCell))
        return;
    const QTableWidgetItem* zelle = sg->item(index.row(), index.column());
    const QString text = zelle ? zelle->text() : QString();
    actWertZuordnungAnpassen->setText(QStringLiteral("Wert-Zuordnung [%1] anpassen...").arg(text));
    actWertZuordnungLeeren->setText(QStringLiteral("Wert-Zuordnung [%1] leeren").arg(text));
    pmZuordnung->popup(sg->viewport()->mapToGlobal(pos));
}

void TfoCSVImport::WertZuordnungAnpassen(int feld) {
    Sicher([&] {
        FImport.FillMapping();
        // Only a confirmed dialog (1) changes what is shown; otherwise label and table stay as
        // they are.
        if (FImport.WertZuordnungAnpassen(feld) == 1) {
            ZeigeMappingDatei();
            PrepareCSVView();
        }
    });
}

void TfoCSVImport::StarteImport(bool bImport) {
    // The message list shows the run's list again afterwards; while the run refills it, it shows nothing.
    TCSVSchuelerSelectForm::Loesen();
    // Stays empty when the run throws. The model and the message list are still refreshed below,
    // and only then does the method leave.
    std::optional<TCSVLaufErgebnis> ergebnis;
    try {
        ergebnis = FImport.StarteImport(bImport, actNeueOrte->isChecked());
    } catch (const Exception& e) {
        FUI->Error(QString(), e.Message());
    }
    FModell->Neu();
    // An open message list shows this run's messages, also when the outcome does not show it.
    TCSVSchuelerSelectForm::NeuBinden(&FImport.Meldungen());
    if (!ergebnis)
        return;
    // Handed to the message list so that choosing a message there can lead to its row in this
    // window's table.
    auto selektieren = [this](const TCSVSchueler* m) { SelectCSVSchueler(m); };
    switch (*ergebnis) {
    case TCSVLaufErgebnis::ImportFehler:
        FUI->Error(QString(), TCSVImport::cImportFehler);
        break;
    case TCSVLaufErgebnis::ImportFrage:
        if (FUI->Ask(QString(), TCSVImport::cImportFrage, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                     TUserMessageKind::Information) == TUserAnswer::Yes) {
            // accept() comes after the takeover in the same step: if the takeover fails, the error
            // is shown and the window stays open. Answering No also leaves it open.
            Sicher([this] {
                FImport.ImportUebernehmen();
                accept();
            });
        }
        break;
    case TCSVLaufErgebnis::Meldungsliste:
        TCSVSchuelerSelectForm::MyDoShow(this, &FImport.Meldungen(), selektieren);
        break;
    case TCSVLaufErgebnis::ValidierungOhneFehler:
        FUI->Inform(QString(), TCSVImport::cValidierungOhneFehler);
        TCSVSchuelerSelectForm::MyDoClose();
        break;
    case TCSVLaufErgebnis::ImportOK:
        // Ends exec() with 1, the result ReadCSV returns to its caller.
        accept();
        return;
    }
}

void TfoCSVImport::AnsichtAktualisieren() {
    FModell->Neu();
}

bool TfoCSVImport::NeueOrteOhneRueckfrage() const {
    return actNeueOrte->isChecked();
}

void TfoCSVImport::SelectCSVSchueler(const TCSVSchueler* cSchueler) {
    // The upper bound matters because a message's row is just a number and need not exist in the
    // table now shown.
    if (!cSchueler || cSchueler->Zeile < 0 || cSchueler->Zeile >= FModell->rowCount())
        return;
    const QModelIndex index = FModell->index(cSchueler->Zeile, 0);
    // Making the cell current also selects its whole row, as the table selects by rows; scrollTo
    // then brings it into view.
    tvCSV->setCurrentIndex(index);
    tvCSV->scrollTo(index);
}
