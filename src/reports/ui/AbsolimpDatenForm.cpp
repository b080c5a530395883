/*
 * Shows query results in a dialog with an aggregate tree on top and three tabbed lists below, and
 * offers mrOk and mrCancel without writing anything itself. The constructor only builds the
 * widgets; Anzeigen must follow to fill them. From then on a change of the aggregate row reaches
 * AuswahlGeaendert, which reruns the query kept in FAbsolventen and refills the third list.
 * LastSelectedNode keeps the same row from being queried twice in a row. Header clicks on the
 * three lists go to Sortiere, which reorders the finished rows without touching a query.
 */
#include "reports/ui/AbsolimpDatenForm.h"

#include "controls/TreeTableHelper.h"
#include "db/SqlQuery.h"

#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

const char* const cSortierungAbsteigend = "SortierungAbsteigend";
const char* const cSortierSpalte = "SortierSpalte";

// Column -1 marks the freshly filled tree as unsorted. The direction property is left alone, so
// after a refill the next header click goes on alternating from the last one.
void Fuelle(QTreeWidget& tree, TSqlQuery& query) {
    int anzahl = 0;
    TTreeTableHelper::Instance().SetupTree(tree, query, anzahl);
    tree.setProperty(cSortierSpalte, -1);
}

// The pupil lists show names and qualifications whole, not cut at the width of the column title.
void FuelleListe(QTreeWidget& tree, TSqlQuery& query) {
    Fuelle(tree, query);
    tree.header()->resizeSections(QHeaderView::ResizeToContents);
}

} // namespace

TAbsolimpDatenForm::TAbsolimpDatenForm(QWidget* owner) : TModalDialog(owner) {
    setObjectName("AbsolimpDatenForm");
    setWindowTitle(QStringLiteral("Statistik-Daten der Absolventen"));
    setProperty("HelpContext", 120);

    panHinweisKeinGarantie =
        new QLabel(QStringLiteral("Plausibilitätsprüfung der Statistik erfolgt nicht. Hier ein Überblick über die "
                                  "Auswertung der eingetragenen Absolventen:"),
                   this);
    panHinweisKeinGarantie->setObjectName("panHinweisKeinGarantie");
    panHinweisKeinGarantie->setWordWrap(true);

    // The local QFrame pointer is needed because the member is a plain QWidget, which has no
    // setFrameShape. The panel stays hidden until Anzeigen finds no aggregate rows.
    auto* keine = new QFrame(this);
    keine->setObjectName("pnlKeineAbsolventen");
    keine->setFrameShape(QFrame::StyledPanel);
    pnlKeineAbsolventen = keine;
    lbKeineAbsolventen = new QLabel(pnlKeineAbsolventen);
    lbKeineAbsolventen->setObjectName("lbKeineAbsolventen");
    lbKeineAbsolventen->setAlignment(Qt::AlignCenter);
    auto* panelLayout = new QVBoxLayout(pnlKeineAbsolventen);
    panelLayout->addWidget(lbKeineAbsolventen);
    pnlKeineAbsolventen->hide();

    vstAbsolventen = new QTreeWidget(this);
    vstAbsolventen->setObjectName("vstAbsolventen");
    vstAbsolventen->setSelectionMode(QAbstractItemView::SingleSelection);
    vstAbsolventen->setAlternatingRowColors(true);
    vstAbsolventen->setRootIsDecorated(false);
    // The signal follows keyboard moves as well as clicks. It can deliver null, which
    // AuswahlGeaendert ignores.
    connect(vstAbsolventen, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { AuswahlGeaendert(current); });

    pcAbsolventen = new QTabWidget(this);
    pcAbsolventen->setObjectName("pcAbsolventen");
    tsProblemfaelle = new QWidget(pcAbsolventen);
    tsProblemfaelle->setObjectName("tsProblemfaelle");
    tsAlle = new QWidget(pcAbsolventen);
    tsAlle->setObjectName("tsAlle");
    tsAuswahl = new QWidget(pcAbsolventen);
    tsAuswahl->setObjectName("tsAuswahl");
    vstAbsolventenNamenOhneCode = NeueListe("vstAbsolventenNamenOhneCode", tsProblemfaelle);
    vstAbsolventenNamen = NeueListe("vstAbsolventenNamen", tsAlle);
    vstAbsolventenFilter = NeueListe("vstAbsolventenFilter", tsAuswahl);
    pcAbsolventen->addTab(tsProblemfaelle, QStringLiteral("Problemfälle bzgl. Statistik"));
    pcAbsolventen->addTab(tsAlle, QStringLiteral("Gesamte Absolventenliste"));
    pcAbsolventen->addTab(tsAuswahl, QStringLiteral("Absolventenliste nach Auswahl"));

    lbExportHint = new QLabel(
        QStringLiteral("Die obenstehenden Daten können nun für die Verwendung durch Quendra  exportiert werden."),
        this);
    lbExportHint->setObjectName("lbExportHint");
    lbExportHint->setWordWrap(true);

    btnSpeichern = AddResultButton(QStringLiteral("Speichern"), QStringLiteral("btnSpeichern"), mrOk);
    btnAbbrechen = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    SetDefaultButton(btnSpeichern);
    SetCancelButton(btnAbbrechen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panHinweisKeinGarantie);
    layout->addWidget(pnlKeineAbsolventen);
    layout->addWidget(vstAbsolventen, 2);
    layout->addWidget(pcAbsolventen, 3);
    layout->addWidget(lbExportHint);
    layout->addLayout(ButtonRow({btnSpeichern, btnAbbrechen}));
    setTabOrder(vstAbsolventen, pcAbsolventen);
    setTabOrder(pcAbsolventen, btnSpeichern);
    setTabOrder(btnSpeichern, btnAbbrechen);
    resize(900, 640);
}

// Gives the page its layout and one tree, so it may be called only once per page. The page owns
// the tree; the caller just keeps a pointer.
QTreeWidget* TAbsolimpDatenForm::NeueListe(const char* name, QWidget* page) {
    auto* tree = new QTreeWidget(page);
    tree->setObjectName(QLatin1String(name));
    tree->setRootIsDecorated(false);
    tree->setAlternatingRowColors(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A header sends sectionClicked only for clickable sections. Qt's own sorting is not switched
    // on, so Sortiere alone decides the order.
    tree->header()->setSectionsClickable(true);
    tree->header()->setSortIndicatorShown(true);
    connect(tree->header(), &QHeaderView::sectionClicked, tree, [tree](int column) { Sortiere(*tree, column); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(tree);
    return tree;
}

void TAbsolimpDatenForm::Anzeigen(TSqlQuery& aggregat, TSqlQuery& ohneCode, TSqlQuery& alle, TSqlQuery& absolventen,
                                  const QString& schuljahr) {
    // Only the address is kept, so the query must live as long as rows can be selected in this
    // dialog.
    FAbsolventen = &absolventen;
    // Closing first makes Open run the query again, so a second call of Anzeigen shows current
    // data.
    ohneCode.Close();
    ohneCode.Open();
    alle.Close();
    alle.Open();
    FuelleListe(*vstAbsolventenNamenOhneCode, ohneCode);
    FuelleListe(*vstAbsolventenNamen, alle);
    pcAbsolventen->setTabVisible(pcAbsolventen->indexOf(tsProblemfaelle), ohneCode.RecordCount() > 0);
    pcAbsolventen->setCurrentWidget(ohneCode.RecordCount() > 0 ? tsProblemfaelle : tsAlle);

    // A refilled tree has new items, and one of them may lie at the address of an old one. Without
    // the reset AuswahlGeaendert could take it for the row already shown and skip the query.
    LastSelectedNode = nullptr;
    {
        // Rows that become current during the filling must not start a query of their own.
        const QSignalBlocker blocker(vstAbsolventen);
        Fuelle(*vstAbsolventen, aggregat);
    }
    const bool keine = aggregat.RecordCount() == 0;
    lbKeineAbsolventen->setText(QStringLiteral("Keine Absolventen für das Schuljahr %1 vorhanden.").arg(schuljahr));
    pnlKeineAbsolventen->setVisible(keine);
    vstAbsolventen->setEnabled(!keine);
    lbExportHint->setVisible(!keine);
    btnSpeichern->setEnabled(!keine);
    if (keine) {
        // No row will be selected to refill this list, so rows from an earlier call have to go
        // here.
        vstAbsolventenFilter->clear();
        // The tree and the save button are disabled in this case and could not take the focus.
        SetInitialFocus(btnAbbrechen);
    } else {
        QTreeWidgetItem* erste = vstAbsolventen->topLevelItem(0);
        vstAbsolventen->setCurrentItem(erste);
        // setCurrentItem stays silent if the first row already became current while the signals
        // were blocked, and this call covers that case. If the signal did arrive, LastSelectedNode
        // equals the row and the call returns at once.
        AuswahlGeaendert(erste);
        SetInitialFocus(vstAbsolventen);
    }
}

void TAbsolimpDatenForm::AuswahlGeaendert(QTreeWidgetItem* item) {
    if (!item || item == LastSelectedNode || !FAbsolventen)
        return;
    LastSelectedNode = item;
    TSqlQuery& query = *FAbsolventen;
    query.Close();
    // Columns 0 and 1 of the aggregate must carry the values for these two parameters, in this
    // order. Text that is no number becomes 0.
    query.SetParamAsInteger(QStringLiteral("SGKennzahl"), item->text(0).toInt());
    query.SetParamAsString(QStringLiteral("Code"), item->text(1));
    query.Open();
    FuelleListe(*vstAbsolventenFilter, query);
    query.Close();
}

void TAbsolimpDatenForm::Sortiere(QTreeWidget& tree, int column) {
    // The direction alternates from click to click, also between columns.
    const bool absteigend = tree.property(cSortierungAbsteigend).toBool();
    // An unset property reads as false, so the very first click sorts ascending. A click on column
    // 0 and then one on column 2 sorts by 0 ascending and then by 2 descending.
    tree.setProperty(cSortierungAbsteigend, !absteigend);
    tree.setProperty(cSortierSpalte, column);
    QList<QTreeWidgetItem*> items;
    // Taking an item hands its ownership over, so until addTopLevelItems the local list alone
    // holds the rows.
    while (tree.topLevelItemCount() > 0)
        items << tree.takeTopLevelItem(0);
    // Rows with equal text in this column keep their previous order, in both directions.
    std::stable_sort(items.begin(), items.end(), [column, absteigend](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        // Numbers are compared as text too: "10" comes before "9".
        const int vergleich = QString::compare(a->text(column), b->text(column), Qt::CaseInsensitive);
        return absteigend ? vergleich > 0 : vergleich < 0;
    });
    tree.addTopLevelItems(items);
    tree.header()->setSortIndicator(column, absteigend ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Centres the dialog at each show event, so a position the user dragged it to does not last beyond
// hiding it.
void TAbsolimpDatenForm::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    TModalDialog::showEvent(event);
}
