/*
 * Builds and fills the dialog that lists the groups of a school year and shows the counts for the
 * selected one. Anzeigen loads the group tree and selects its first row; that selection, like each
 * later one, runs through AuswahlGeaendert to FuelleSeiten, which has the counts opened for the
 * row and then rewrites the seven pages. The queries are held by FDaten and reopened per group, so
 * a page must not be filled before OeffneZaehlungen has run for that group. The dialog writes no
 * data itself; its two buttons only supply mrOk or mrCancel as the result.
 */
#include "reports/ui/KlimpDatenForm.h"

#include "base/UserInteraction.h"
#include "controls/TreeTableHelper.h"
#include "db/SqlQuery.h"
#include "reports/FSPList.h"
#include "reports/KlimpDaten.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The tree's text margin on either side of a title, as the table helper measures its columns.
constexpr int cFSPTextMargin = 4;
constexpr int cFSPBezeichnungBreite = 400;

// Shows the language list in the tree, one row each: "Schlüssel", "Anzahl" and "Weiblich" as wide as their titles,
// "Bezeichnung" 400 pixels.
void FSPListInBaum(const tFSPList& list, QTreeWidget& tree) {
    // Removes the old rows but not the header, so a refill for another group starts from an empty
    // list instead of appending to the previous one.
    tree.clear();
    tree.setRootIsDecorated(false);
    tree.setUniformRowHeights(true);
    const QStringList titles = {QStringLiteral("Schlüssel"), QStringLiteral("Anzahl"), QStringLiteral("Weiblich"),
                                QStringLiteral("Bezeichnung")};
    tree.setColumnCount(int(titles.size()));
    tree.setHeaderLabels(titles);
    // The name column keeps its width instead of filling the rest of the tree.
    tree.header()->setStretchLastSection(false);
    // Widths are measured in the header's font, because the titles decide them. A title 50 pixels
    // wide gives a column of 50 + 2 * 4 + 4 = 62 pixels.
    const QFontMetrics metrics(tree.header()->font());
    for (int i = 0; i < 3; ++i)
        tree.setColumnWidth(i, metrics.horizontalAdvance(titles.at(i)) + 2 * cFSPTextMargin + 4);
    tree.setColumnWidth(3, cFSPBezeichnungBreite);
    QList<QTreeWidgetItem*> items;
    for (int n = 0; n < list.Count(); ++n) {
        const tFSPData* data = list.Item(n);
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::number(data->fSchluessel));
        item->setText(1, QString::number(data->fAnzahl));
        item->setText(2, QString::number(data->fWeib));
        item->setText(3, data->fBezeichnung);
        // The three number columns are aligned right so that their digits stand under each other;
        // the name keeps the default alignment.
        for (int i = 0; i < 3; ++i)
            item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // Handing over all rows in one call gives the view a single insertion to process. From here on
    // the tree owns the items and deletes them with its next clear.
    tree.addTopLevelItems(items);
}

// The labels of the religion page with the subject codes they count; the last counts pupils in none of them.
const std::pair<const char*, const char*> cKlimpReligionZeilen[] = {
    {"Schüler/innen mit Teilnahme am ev. Religionsunterricht:", "RE"},
    {"Schüler/innen mit Teilnahme am kath. Religionsunterricht:", "RK"},
    {"Schüler/innen mit Teilnahme am Unterricht Werte und Normen:", "WN"},
    {"Schüler/innen mit Teilnahme am Unterricht Philosophie:", "PL"},
    {"Schüler/innen mit Teilnahme am islamischen Religionsunterricht:", "IS"},
    {"Schüler/innen mit Teilnahme am konfessionell-kooperativen Religionsunterricht:", "KR"},
    {"Schüler/innen ohne Teilnahme am Religionsunterricht:", nullptr},
};

// Makes an empty table without columns; these come with the rows when the table is filled. The
// parent passed as `page` owns it.
QTreeWidget* NeueKlimpTabelle(const char* name, QWidget* page) {
    auto* tree = new QTreeWidget(page);
    tree->setObjectName(QLatin1String(name));
    tree->setRootIsDecorated(false);
    tree->setAlternatingRowColors(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

// The notice a page shows instead of its empty table.
QWidget* NeuesKlimpLeerPanel(const char* name, const QString& text, QWidget* page) {
    auto* panel = new QFrame(page);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* label = new QLabel(text, panel);
    // The label's name is derived from the panel's: "pnlKeineHerkunft" gives
    // "pnlKeineHerkunftText".
    label->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(label);
    // Hidden explicitly, so that showing the parent does not bring the notice up. It appears only
    // when a fill finds no rows.
    panel->hide();
    return panel;
}

// A table page, optionally with its notice for no rows.
QTreeWidget* NeueKlimpSeite(QWidget* page, const char* name, QWidget** panel = nullptr, const char* panelName = nullptr,
                            const QString& leerText = {}) {
    auto* layout = new QVBoxLayout(page);
    QTreeWidget* tree = NeueKlimpTabelle(name, page);
    layout->addWidget(tree);
    // Table and notice share one layout, and only one of them is visible after a fill. A page
    // created without `panel` keeps its table in sight even when that has no rows.
    if (panel) {
        *panel = NeuesKlimpLeerPanel(panelName, leerText, page);
        layout->addWidget(*panel);
    }
    return tree;
}

// Switches between table and notice. A hidden widget takes no room in the layout, so the visible
// one gets the whole page.
void ZeigeKlimpLeer(QTreeWidget& tree, QWidget& panel, bool leer) {
    tree.setVisible(!leer);
    panel.setVisible(leer);
}

} // namespace

TKlimpDatenForm::TKlimpDatenForm(TKlimpDaten& daten, IUserInteraction& user, QWidget* owner)
    : TModalDialog(owner), FDaten(daten), FUser(user), fspList(std::make_unique<tFSPList>()) {
    setObjectName("KlimpDatenForm");
    setWindowTitle(QStringLiteral("Statistik-Daten der Gruppen"));
    setProperty("HelpContext", 122);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    // This notice is created without text, since the school year it names is known only in
    // Anzeigen. Its label is looked up as the panel's only QLabel and then gets a name of its own.
    pnlKeineKlassen = NeuesKlimpLeerPanel("pnlKeineKlassen", QString(), this);
    lbKeineKlassen = pnlKeineKlassen->findChild<QLabel*>();
    lbKeineKlassen->setObjectName("lbKeineKlassen");

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName("splitter");
    // Keeps the user from dragging the divider so far that the group list or the details vanish.
    splitter->setChildrenCollapsible(false);
    vstKlassen = NeueKlimpTabelle("vstKlassen", splitter);
    // Mouse, keyboard and setCurrentItem all arrive here, so the details follow the current row
    // whichever way it changes.
    connect(vstKlassen, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { AuswahlGeaendert(current); });

    pcKlassenDetails = new QTabWidget(splitter);
    pcKlassenDetails->setObjectName("pcKlassenDetails");
    // Every page's tab stays in sight; the dialog is as wide as the tabs need.
    pcKlassenDetails->setUsesScrollButtons(false);
    // The pages are children of the tab widget from the start but become tabs only through addTab
    // below, where the order of the calls sets the order of the tabs.
    const auto seite = [this](const char* name) {
        auto* page = new QWidget(pcKlassenDetails);
        page->setObjectName(QLatin1String(name));
        return page;
    };
    tsReligion = seite("tsReligion");
    tsWeitereJahrgangsdaten = seite("tsWeitereJahrgangsdaten");
    tsHerkunft = seite("tsHerkunft");
    tsStaatsangehoerigkeiten = seite("tsStaatsangehoerigkeiten");
    tsFremdsprachen = seite("tsFremdsprachen");
    tsGeburtsjahrgaenge = seite("tsGeburtsjahrgaenge");
    tsZusaetzlicheJahrgangsdaten = seite("tsZusaetzlicheJahrgangsdaten");

    auto* religion = new QGridLayout(tsReligion);
    int zeile = 0;
    // One row per entry of the table, with `zeile` running from 0 to 6. lbReligion has exactly
    // seven places, so a new entry in the table needs a larger array, and the fixed index 6 in
    // FuelleSeiten has to move with it.
    for (const auto& [text, fach] : cKlimpReligionZeilen) {
        auto* label = new QLabel(QString::fromUtf8(text), tsReligion);
        auto* wert = new QLabel(QStringLiteral("0"), tsReligion);
        // The subject code becomes part of the object name, "RE" giving "lbReligionRE". The last
        // entry has no code and gets its own name.
        wert->setObjectName(fach ? QStringLiteral("lbReligion") + QLatin1String(fach)
                                 : QStringLiteral("lbKeinReligion"));
        wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wert->setMinimumWidth(40);
        label->setBuddy(wert);
        religion->addWidget(label, zeile, 0);
        religion->addWidget(wert, zeile, 1);
        lbReligion[zeile] = wert;
        ++zeile;
    }
    // The empty third column and the empty row below the last entry take up the spare space, which
    // keeps the numbers beside their labels and the rows at the top.
    religion->setColumnStretch(2, 1);
    religion->setRowStretch(zeile, 1);

    vstWeitereJahrgangsdaten = NeueKlimpSeite(tsWeitereJahrgangsdaten, "vstWeitereJahrgangsdaten");
    vstHerkunft = NeueKlimpSeite(
        tsHerkunft, "vstHerkunft", &pnlKeineHerkunft, "pnlKeineHerkunft",
        QStringLiteral("(Für die Schüler/innen dieser Gruppe können keine Herkunftsinformationen ermittelt werden)"));
    vstStaatsangehoerigkeiten =
        NeueKlimpSeite(tsStaatsangehoerigkeiten, "vstStaatsangehoerigkeiten", &pnlKeineStaatsangehoerigkeiten,
                       "pnlKeineStaatsangehoerigkeiten",
                       QStringLiteral("(Keine Staatsangehörigkeiten außer Deutsch [000] in dieser Gruppe)"));
    vstFremdsprachen =
        NeueKlimpSeite(tsFremdsprachen, "vstFremdsprachen", &pnlKeineFremdsprachen, "pnlKeineFremdsprachen",
                       QStringLiteral("(Kein Fremdsprachenunterricht in dieser Gruppe)"));
    vstGeburtsjahrgaenge = NeueKlimpSeite(tsGeburtsjahrgaenge, "vstGeburtsjahrgaenge");
    vstZusaetzlicheJahrgangsdaten = NeueKlimpSeite(tsZusaetzlicheJahrgangsdaten, "vstZusaetzlicheJahrgangsdaten");

    pcKlassenDetails->addTab(tsReligion, QStringLiteral("&Religionsunterricht"));
    pcKlassenDetails->addTab(tsWeitereJahrgangsdaten, QStringLiteral("&Weitere Jahrgangsdaten"));
    pcKlassenDetails->addTab(tsHerkunft, QStringLiteral("&Herkunfts-Schulformen"));
    pcKlassenDetails->addTab(tsStaatsangehoerigkeiten, QStringLiteral("&Staatsangehörigkeiten"));
    pcKlassenDetails->addTab(tsFremdsprachen, QStringLiteral("&Fremdsprachen"));
    pcKlassenDetails->addTab(tsGeburtsjahrgaenge, QStringLiteral("&Geburtsjahrgänge"));
    pcKlassenDetails->addTab(tsZusaetzlicheJahrgangsdaten, QStringLiteral("Zusätzliche Jahrgangsdaten"));
    // Both widgets are already children of the splitter; adding them again moves each to the end
    // in turn, which puts the group list above the details.
    splitter->addWidget(vstKlassen);
    splitter->addWidget(pcKlassenDetails);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    lbExportHint = new QLabel(this);
    lbExportHint->setObjectName("lbExportHint");
    lbExportHint->setWordWrap(true);

    btnSpeichern = AddResultButton(QStringLiteral("Speichern"), QStringLiteral("btnSpeichern"), mrOk);
    btnAbbrechen = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    SetDefaultButton(btnSpeichern);
    SetCancelButton(btnAbbrechen);

    // Only the splitter has a stretch factor, so it takes the extra height when the dialog grows,
    // while notice, hint and buttons keep theirs.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlKeineKlassen);
    layout->addWidget(splitter, 1);
    layout->addWidget(lbExportHint);
    layout->addLayout(ButtonRow({btnSpeichern, btnAbbrechen}));
    setTabOrder(vstKlassen, pcKlassenDetails);
    setTabOrder(pcKlassenDetails, btnSpeichern);
    setTabOrder(btnSpeichern, btnAbbrechen);
    resize(1120, 680);
}

// Defined here because the header only forward-declares tFSPList, and the unique_ptr needs the
// complete type to delete it.
TKlimpDatenForm::~TKlimpDatenForm() = default;

void TKlimpDatenForm::Anzeigen(const QString& schuljahr) {
    pcKlassenDetails->setCurrentWidget(tsReligion);
    // Forgets the row shown last, as the rebuild replaces the rows. A new item could get the
    // address of the old one, and AuswahlGeaendert would then take it for the row already shown
    // and skip the refill.
    LastSelectedNode = nullptr;
    TSqlQuery& gruppen = FDaten.qryKlimpMain();
    {
        // Signals stay blocked while the rows are replaced, so that no change of the current row
        // loads details from a half-built tree. The block ends with this scope, before the first
        // row is selected below.
        const QSignalBlocker blocker(vstKlassen);
        TTreeTableHelper::Instance().SetupTree(*vstKlassen, gruppen, fRelFehlerCount);
    }
    if (fRelFehlerCount > 0) {
        // The message is put together with line breaks, which are then turned into spaces; the
        // label wraps the text to its own width.
        lbExportHint->setText(
            QStringLiteral("Die Religionsstatistik wird fehlerhaft sein.\r\nBei %1 Schüler(n) muss die "
                           "Religionszugehörigkeit noch geklärt werden,\r\nda \"Keine Angabe\" gewählt bzw. nichts "
                           "eingetragen wurde!\r\n Vgl. zusätzliche rot markierte Spalten.")
                .arg(fRelFehlerCount)
                .replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        lbExportHint->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    } else {
        lbExportHint->setText(
            QStringLiteral("Die obenstehenden Daten können nun für die Verwendung durch Quendra  exportiert werden."));
        lbExportHint->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    }

    // Without a group there is nothing to export: list, details and save button are disabled, the
    // hint is hidden and the focus goes to the cancel button.
    const bool keine = vstKlassen->topLevelItemCount() == 0;
    lbKeineKlassen->setText(QStringLiteral("Keine Gruppendaten für das Schuljahr %1 vorhanden.").arg(schuljahr));
    pnlKeineKlassen->setVisible(keine);
    vstKlassen->setEnabled(!keine);
    pcKlassenDetails->setEnabled(!keine);
    lbExportHint->setVisible(!keine);
    btnSpeichern->setEnabled(!keine);
    if (keine) {
        SetInitialFocus(btnAbbrechen);
        return;
    }
    QTreeWidgetItem* erste = vstKlassen->topLevelItem(0);
    // Making the row current emits currentItemChanged and thereby fills the pages; no direct call
    // to FuelleSeiten is needed.
    vstKlassen->setCurrentItem(erste);
    erste->setSelected(true);
    SetInitialFocus(vstKlassen);
}

// Takes the group's number from column 0 and its grade from column 3, so it depends on the column
// order of the group tree. A null item, as Qt reports when no row is current, leaves the pages as
// they are.
void TKlimpDatenForm::AuswahlGeaendert(QTreeWidgetItem* item) {
    if (!item || item == LastSelectedNode)
        return;
    // An empty or non-numeric grade reads as no grade condition.
    FuelleSeiten(item->text(0).toInt(), item->text(3).toInt());
    LastSelectedNode = item;
}

void TKlimpDatenForm::FuelleSeiten(int gruppeId, int abwStufe) {
    // The list is emptied per group, so a course already reported is reported again when the user
    // returns to its group.
    fFehlerListe.clear();
    // Opens the counts for this group and grade. It has to come first, since all the pages below
    // read from these queries.
    FDaten.OeffneZaehlungen(gruppeId, abwStufe);

    TSqlQuery& religion = FDaten.qryReligionsunterricht();
    // Covers the six entries with a subject code and leaves out the last. The query is walked from
    // the start for each code, and a code without a row shows 0: with rows for RE and RK only, the
    // other four labels read 0.
    for (std::size_t i = 0; i + 1 < std::size(cKlimpReligionZeilen); ++i) {
        int anzahl = 0;
        for (religion.First(); !religion.Eof(); religion.Next()) {
            if (religion.FieldAsString(QStringLiteral("Fach")) == QLatin1String(cKlimpReligionZeilen[i].second))
                anzahl = religion.FieldAsInteger(QStringLiteral("Anzahl"));
        }
        lbReligion[i]->setText(QString::number(anzahl));
    }
    TSqlQuery& keinReligion = FDaten.qryKeinReligionsunterricht();
    keinReligion.First();
    lbReligion[6]->setText(QString::number(keinReligion.FieldAsInteger(QStringLiteral("Anzahl"))));

    // SetupTree asks for a counter that only the group list evaluates, so the detail tables pass
    // this one and ignore it.
    int unbenutzt = 0;
    TTreeTableHelper::Instance().SetupTree(*vstWeitereJahrgangsdaten, FDaten.qryWeitereJahrgangsdaten(), unbenutzt);

    // The origin keys as the file counts them, after the four stages of the pupils' data.
    vstHerkunft->clear();
    vstHerkunft->setColumnCount(3);
    vstHerkunft->setHeaderLabels({QStringLiteral("Schlüssel"), QStringLiteral("Anzahl"), QStringLiteral("Weiblich")});
    for (const TKlimpEintrag& e : FDaten.Herkuenfte()) {
        // Passing the tree as parent appends the item and gives the tree ownership.
        auto* item = new QTreeWidgetItem(vstHerkunft);
        item->setText(0, e.Schluessel);
        item->setText(1, QString::number(e.Anzahl));
        item->setText(2, QString::number(e.Weiblich));
    }
    ZeigeKlimpLeer(*vstHerkunft, *pnlKeineHerkunft, vstHerkunft->topLevelItemCount() == 0);

    TTreeTableHelper::Instance().SetupTree(*vstStaatsangehoerigkeiten, FDaten.qryStaatsangehoerigkeiten(), unbenutzt);
    ZeigeKlimpLeer(*vstStaatsangehoerigkeiten, *pnlKeineStaatsangehoerigkeiten,
                   vstStaatsangehoerigkeiten->topLevelItemCount() == 0);

    FuelleFremdsprachen();

    TTreeTableHelper::Instance().SetupTree(*vstGeburtsjahrgaenge, FDaten.qryGeburtsjahrgaenge(), unbenutzt,
                                           TKlimpDaten::GeburtsjahrgaengeLabels());
    TTreeTableHelper::Instance().SetupTree(*vstZusaetzlicheJahrgangsdaten, FDaten.qryZusaetzlicheJahrgangsdaten(),
                                           unbenutzt);
}

// Merges two sources in fspList before the table is drawn: the rows of qryFremdsprachen with ready
// counts, then the language courses of qryFremdsprachen1 one by one. The list is emptied first,
// otherwise the previous group's numbers would stay in it.
void TKlimpDatenForm::FuelleFremdsprachen() {
    vstFremdsprachen->clear();
    fspList->Clear();
    TSqlQuery& fach = FDaten.qryFremdsprachen();
    for (fach.First(); !fach.Eof(); fach.Next())
        fspList->Add(fach.FieldAsString(QStringLiteral("Schluessel")).toInt(),
                     fach.FieldAsInteger(QStringLiteral("Anzahl")), fach.FieldAsString(QStringLiteral("Bezeichnung")),
                     fach.FieldAsInteger(QStringLiteral("Weiblich")));
    TSqlQuery& kurs = FDaten.qryFremdsprachen1();
    for (kurs.First(); !kurs.Eof(); kurs.Next()) {
        // A course row without a subject key cannot be counted and is left out. The user is warned
        // once per course text: three such rows with the same text give one message, though all
        // three are skipped.
        if (kurs.FieldIsNull(QStringLiteral("Schluessel"))) {
            const QString text = FDaten.SprachkursText(kurs.FieldAsInteger(QStringLiteral("BelegungId")));
            if (!fFehlerListe.contains(text)) {
                fFehlerListe << text;
                FUser.Warn(QString(), QStringLiteral("Die Fremdsprachenstatistik wird fehlerhaft sein.\r\nFür den "
                                                     "Sprachkurs \"%1\" wurde nachträglich ein ungültiges Fach "
                                                     "gewählt.")
                                          .arg(text));
            }
            continue;
        }
        fspList->Add(1, kurs.FieldAsString(QStringLiteral("Schluessel")).toInt(),
                     kurs.FieldAsString(QStringLiteral("Bezeichnung")),
                     kurs.FieldAsInteger(QStringLiteral("FremdsprachenTyp")),
                     kurs.FieldAsInteger(QStringLiteral("Art")), kurs.FieldAsInteger(QStringLiteral("Weiblich")), 1);
    }
    FSPListInBaum(*fspList, *vstFremdsprachen);
    ZeigeKlimpLeer(*vstFremdsprachen, *pnlKeineFremdsprachen, fspList->Count() == 0);
}

void TKlimpDatenForm::showEvent(QShowEvent* event) {
    // Centred on the main window, else on the screen.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Frame rectangles are used on both sides because move() places the window including its title
    // bar. For an area of 1920 by 1080 at the origin, a frame of 1120 by 680 ends up at 400, 200.
    // With neither owner nor screen the rectangle is invalid and the dialog stays where it is.
    const QRect bereich = owner ? owner->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (bereich.isValid()) {
        QRect frame = frameGeometry();
        frame.moveCenter(bereich.center());
        move(frame.topLeft());
    }
    TModalDialog::showEvent(event);
}
