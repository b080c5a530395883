// The pupil frame's school career on page 3 ("Schullaufbahn &4"): the pupil's year records read-only, and below
// them the enrolments of the focused record with the half-year marks.
#include "editing/SchuelerFrame.h"

#include "base/TextCase.h"
#include "controls/CxHelper.h"
#include "model/Belegung.h"
#include "model/BelegungenListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Profil.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schulform.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

// The order of these values is the column order of ViewJahrgang. The header labels and the item
// list in FillGridJahrgangsdaten are positional, so a column inserted here must be inserted at the
// same place in both. colJahrgangPtr stays last because colJahrgangPtr + 1 gives the model its ten
// columns.
enum TJahrgangSpalte {
    colJahrgangSchule,
    colJahrgangSchuljahr,
    colJahrgangKlasse,
    colJahrgangSchulform,
    colJahrgangProfil,
    colJahrgangProfil2,
    colJahrgangSonderpaed,
    colJahrgangStufe,
    colJahrgangStatus,
    colJahrgangPtr
};

// These positions hold for viewBelegung in the same way: labels and row items follow this order,
// and colBelegungPtr + 1 is the column count. FillGridBelegung also uses the half-year and type
// positions to pick the cells it greys.
enum TBelegungSpalte {
    colBelegungFach,
    colBelegungKurs,
    colBelegungVon,
    colBelegungBis,
    colBelegungArt,
    colBelegungHalbjahr1,
    colBelegungHalbjahr2,
    colBelegungTyp,
    colBelegungNiveau,
    colBelegungPtr
};

// A read-only grid of whole rows that says so when it is empty.
class TLaufbahnGrid : public QTableView {
public:
    explicit TLaufbahnGrid(QWidget* parent) : QTableView(parent) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setShowGrid(false);
        setSortingEnabled(false);
        setTabKeyNavigation(false);
        setWordWrap(false);
        verticalHeader()->hide();
        horizontalHeader()->setSectionsMovable(false);
        horizontalHeader()->setStretchLastSection(true);
    }

protected:
    // The base class paints first, so the notice lies on top of the empty grid. The test asks the
    // model, which counts hidden rows too; the notice therefore depends on the model being empty,
    // not on what is visible.
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        if (model() && model()->rowCount() > 0)
            return;
        // A table view paints its contents on the viewport, so the painter must be opened there
        // and not on the widget itself. The text starts four pixels inside the edge.
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("<Keine Daten zur Anzeige>"));
    }
};

// Builds a 20-pixel heading strip for a grid. The label needs the grid as its buddy, so callers
// create the grid before they ask for the heading. Panel, layout and label belong to the parent
// through Qt's ownership.
QWidget* LaufbahnKopf(const QString& text, QWidget* parent, QWidget* buddy) {
    auto* panel = new QWidget(parent);
    panel->setFixedHeight(20);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(7, 0, 7, 0);
    auto* label = new QLabel(text, panel);
    label->setBuddy(buddy);
    layout->addWidget(label);
    layout->addStretch();
    return panel;
}

// The half-year's mark as the grid shows it.
QString BewertungText(const TBewertung& bewertung) {
    // A half-year without a mark gives "--" and an exempted one gives "befreit". Any other kind
    // falls to the default and shows its number, so a value of 2 becomes "2".
    switch (bewertung.Art()) {
    case baKeine:
        return QStringLiteral("--");
    case baBefreit:
        return QStringLiteral("befreit");
    default:
        return QString::number(bewertung.Wert());
    }
}

// Joins the captions of the entries not marked deleted, for example two captions as "A, B". The
// list is read on demand first, because Count would otherwise miss entries not read yet. With no
// entries the result is an empty string and the cell stays blank.
QString SonderpaedCaptions(TJGDSonderpaedListe& liste) {
    ReadIfEmpty(liste);
    QStringList captions;
    for (int i = 0; i < liste.Count(); ++i)
        if (!liste.Items(i)->Deleted())
            captions << liste.Items(i)->Caption();
    return captions.join(QStringLiteral(", "));
}

// Other schools' years in the pale colour of an inactive caption.
const QColor kExternerJGD(191, 205, 219);
// Used as a cell background, unlike the colour above, which is a text colour. An external year's
// text and a cell that does not apply thus remain distinguishable.
const QColor kNichtZutreffend(192, 192, 192);

} // namespace

// Builds two stacked grids in a splitter, year records above and enrolments below, and wires the
// two triggers that refill the lower one. No data is read here; FillGridJahrgangsdaten and
// FillGridBelegung do that later.
void TSchuelerFrame::BuildSchullaufbahn(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName("splSchullaufbahn");
    // Neither half can be dragged shut, so the upper grid that steers the lower one always stays
    // reachable.
    splitter->setChildrenCollapsible(false);

    auto* oben = new QWidget(splitter);
    auto* obenLayout = new QVBoxLayout(oben);
    obenLayout->setContentsMargins(0, 0, 0, 0);
    GridJahrgang = new TLaufbahnGrid(oben);
    GridJahrgang->setObjectName("GridJahrgang");
    GridJahrgang->setMinimumHeight(99);
    // The model is a child of its grid and is destroyed with it. It starts without rows and takes
    // its column count from the last enumerator.
    ViewJahrgang = new QStandardItemModel(0, colJahrgangPtr + 1, GridJahrgang);
    ViewJahrgang->setObjectName("ViewJahrgang");
    ViewJahrgang->setHorizontalHeaderLabels(
        {QStringLiteral("Schule"), QStringLiteral("Schuljahr"), QStringLiteral("Klasse"), QStringLiteral("Schulform"),
         QStringLiteral("Profil"), QStringLiteral("2. Profil"), QStringLiteral("Sonderpäd. Unterst."),
         QStringLiteral("Stufe"), QString(), QStringLiteral("Ptr")});
    GridJahrgang->setModel(ViewJahrgang);
    // Hiding a column works on the header sections the model provides, so it comes after setModel.
    // The hidden column stays readable through the model, which is how FillGridBelegung finds the
    // record of a row.
    GridJahrgang->setColumnHidden(colJahrgangPtr, true);
    obenLayout->addWidget(LaufbahnKopf(QStringLiteral("Jahrgangsdaten"), oben, GridJahrgang));
    auto* obenRand = new QVBoxLayout();
    obenRand->setContentsMargins(7, 7, 7, 7);
    obenRand->addWidget(GridJahrgang);
    obenLayout->addLayout(obenRand);

    auto* unten = new QWidget(splitter);
    auto* untenLayout = new QVBoxLayout(unten);
    untenLayout->setContentsMargins(0, 0, 0, 0);
    GridBelegung = new TLaufbahnGrid(unten);
    GridBelegung->setObjectName("GridBelegung");
    viewBelegung = new QStandardItemModel(0, colBelegungPtr + 1, GridBelegung);
    viewBelegung->setObjectName("viewBelegung");
    viewBelegung->setHorizontalHeaderLabels({QStringLiteral("Fach"), QStringLiteral("Kurs"), QStringLiteral("von"),
                                             QStringLiteral("bis"), QStringLiteral("Art"), QStringLiteral("1. HJ"),
                                             QStringLiteral("2. HJ"), QStringLiteral("Typ"), QStringLiteral("Niveau"),
                                             QString()});
    GridBelegung->setModel(viewBelegung);
    GridBelegung->setColumnHidden(colBelegungPtr, true);
    untenLayout->addWidget(LaufbahnKopf(QStringLiteral("Belegungen"), unten, GridBelegung));
    auto* untenRand = new QVBoxLayout();
    untenRand->setContentsMargins(7, 7, 7, 7);
    untenRand->addWidget(GridBelegung);
    untenLayout->addLayout(untenRand);
    // The order of these two calls fixes the splitter indexes that the stretch factors below refer
    // to: 0 is the upper half, 1 the lower. With factors 0 and 1, extra height goes to the
    // enrolments.
    splitter->addWidget(oben);
    splitter->addWidget(unten);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);

    // setModel gives the view a new selection model, so this connection must be made after it and
    // would be lost if another model were set. The handler stays quiet while the year grid is
    // being filled, and also while another page is shown, since opening page 3 fills the
    // enrolments anyway.
    connect(GridJahrgang->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!FJahrgangFuellen && pcSchueler->currentIndex() == 3)
            FillGridBelegung();
    });
    // Enrolments are read when page 3 comes into view, not on every change of pupil. This saves
    // the reads for pupils whose career page is never opened.
    connect(pcSchueler, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 3)
            FillGridBelegung();
    });
}

// Rebuilds the year grid from the pupil's records, selects the last visible row and, with page 3
// open, fills the enrolments once at the end. FJahrgangFuellen is held during the rebuild so that
// the row changes it causes do not each refill the lower grid.
void TSchuelerFrame::FillGridJahrgangsdaten() {
    // Rows point at year records: without a pupil none stays behind.
    FJahrgangFuellen = true;
    TcxHelper::DeleteRecords(*ViewJahrgang);
    TcxHelper::DeleteRecords(*viewBelegung);
    TSchueler* schueler = GetSchueler();
    if (!schueler) {
        // The flag must be released on this way out too; left set, it would make the grid ignore
        // later row changes.
        FJahrgangFuellen = false;
        return;
    }
    TSchuelerJahrgangsdatenListe* liste = schueler->Jahrgangsdaten();
    // The copy's list is assigned only when ReadIfEmpty returns true. An Assign on each fill would
    // overwrite the copy's earlier state with the pupil's present one, and the difference between
    // the two would be lost.
    if (ReadIfEmpty(*liste)) {
        if (auto* kopie = Kopie())
            kopie->Jahrgangsdaten()->Assign(*liste);
    }
    // Keeps the highest row that was not hidden, -1 for none. With rows 0, 1 and 2, of which 2 is
    // hidden, row 1 gets selected.
    int letzteSichtbare = -1;
    for (int i = 0; i < liste->Count(); ++i) {
        TSchuelerJahrgangsdaten* jgd = liste->Items(i);
        // Skipping deleted records makes grid rows and list indexes drift apart. A row must
        // therefore be traced to its record through the pointer column, never by its number.
        if (jgd->Deleted())
            continue;
        TSchulform* schulform = jgd->GetSchulform();
        TProfil* profil = jgd->Profil();
        TProfil* profil2 = jgd->Profil2();
        const QString stufe = QString::number(jgd->GetJahrgangsstufe());
        // A normal year leaves the status blank. Any other status shows its caption, " am " and
        // the end date.
        const QString status = jgd->Status() == jgdsNormal ? QString()
                                                           : JahrgangsdatenStatusCaption(jgd->Status()) +
                                                                 QStringLiteral(" am ") + jgd->EndDatum().ToGermanDate();
        // The items stand in the order of TJahrgangSpalte. School form and both profiles may be
        // null and then give an empty cell.
        QList<QStandardItem*> zeile{new QStandardItem(jgd->GetSchulname()),
                                    new QStandardItem(jgd->GetSchulgliederungbezeichnung()),
                                    new QStandardItem(jgd->GetGruppenbezeichnung()),
                                    new QStandardItem(schulform ? schulform->Kuerzel() : QString()),
                                    new QStandardItem(profil ? profil->Bezeichnung() : QString()),
                                    new QStandardItem(profil2 ? profil2->Bezeichnung() : QString()),
                                    new QStandardItem(SonderpaedCaptions(*jgd->JGDSonderpaedListe())),
                                    new QStandardItem(stufe),
                                    new QStandardItem(status),
                                    new QStandardItem()};
        // Stored as a plain QObject pointer, the type FillGridBelegung asks the variant for. The
        // row does not own the record, which can disappear before the row does.
        zeile[colJahrgangPtr]->setData(QVariant::fromValue<QObject*>(jgd), Qt::UserRole);
        for (QStandardItem* item : zeile) {
            item->setEditable(false);
            if (jgd->External())
                item->setForeground(kExternerJGD);
        }
        // The model takes over the items here. The row has to exist before setRowHidden below can
        // act on it.
        ViewJahrgang->appendRow(zeile);
        // A row with a grade level is shown only outside the pseudo class of the pupils without group.
        const int row = ViewJahrgang->rowCount() - 1;
        // Both conditions are needed: a record in "OhneGruppe" whose grade level is null stays
        // visible, and so does a record with a grade level in any other group. The name is
        // compared without regard to case.
        const bool verborgen = !jgd->JGStufeNull() && jgd->GetGruppenbezeichnung().compare(
                                                          QStringLiteral("OhneGruppe"), Qt::CaseInsensitive) == 0;
        GridJahrgang->setRowHidden(row, verborgen);
        if (!verborgen)
            letzteSichtbare = row;
    }
    GridJahrgang->resizeColumnsToContents();
    // The row is selected while the flag is still set, so the handler does nothing. The explicit
    // call below then fills the enrolments once.
    if (letzteSichtbare >= 0)
        GridJahrgang->setCurrentIndex(ViewJahrgang->index(letzteSichtbare, 0));
    FJahrgangFuellen = false;
    if (pcSchueler->currentIndex() == 3)
        FillGridBelegung();
}

// Shows the enrolments of the year record in the current row, sorted by subject. The grid is
// cleared first, so it stays empty when there is no pupil, no current row or no matching record.
void TSchuelerFrame::FillGridBelegung() {
    TcxHelper::DeleteRecords(*viewBelegung);
    TSchueler* schueler = GetSchueler();
    if (!schueler)
        return;
    TSchuelerJahrgangsdatenListe* liste = schueler->Jahrgangsdaten();
    ReadIfEmpty(*liste);
    const QModelIndex current = GridJahrgang->currentIndex();
    QStandardItem* ptr = current.isValid() ? ViewJahrgang->item(current.row(), colJahrgangPtr) : nullptr;
    // The row's record is taken only when the pupil still holds it (a reset re-creates the records).
    const QObject* zeiger = ptr ? ptr->data(Qt::UserRole).value<QObject*>() : nullptr;
    // The stored pointer is only compared with the list's entries and never followed; the record
    // used below comes from the list itself. Without a stored pointer the loop does not start.
    TSchuelerJahrgangsdaten* jgd = nullptr;
    for (int i = 0; zeiger && i < liste->Count() && !jgd; ++i)
        if (liste->Items(i) == zeiger)
            jgd = liste->Items(i);
    if (!jgd)
        return;
    TBelegungenListe* belegungen = jgd->Belegungen();
    ReadIfEmpty(*belegungen);
    // The sorting works on a separate list of pointers, so the order inside the year record is
    // left alone. Deleted enrolments do not enter it.
    QList<TBelegung*> sortiert;
    for (int i = 0; i < belegungen->Count(); ++i)
        if (!belegungen->Items(i)->Deleted())
            sortiert.append(belegungen->Items(i));
    // The sort is stable: two enrolments in the same subject keep the order they have in the
    // record.
    std::stable_sort(sortiert.begin(), sortiert.end(), [](const TBelegung* a, const TBelegung* b) {
        return AnsiCompareText(a->GetFachbezeichnung(), b->GetFachbezeichnung()) < 0;
    });
    for (TBelegung* belegung : sortiert) {
        const bool fremdsprache = belegung->GetFachKategorie() == fkFremdsprache;
        // Von and Bis decide which marks appear. From 1 to 1 shows Bewertung(0) and leaves the
        // second half-year empty; 2 to 2 leaves the first empty and shows Bewertung(1); 1 to 2
        // shows both. The type is filled for foreign languages only.
        QList<QStandardItem*> zeile{
            new QStandardItem(belegung->GetFachbezeichnung()),
            new QStandardItem(belegung->GetKursbezeichnung()),
            new QStandardItem(QString::number(belegung->Von())),
            new QStandardItem(QString::number(belegung->Bis())),
            new QStandardItem(BelegungsArtCaption(belegung->Art())),
            new QStandardItem(belegung->Von() <= 1 ? BewertungText(belegung->Bewertung(0)) : QString()),
            new QStandardItem(belegung->Bis() > 1 ? BewertungText(belegung->Bewertung(1)) : QString()),
            new QStandardItem(fremdsprache ? FremdsprachenTypCaption(belegung->FremdsprachenTyp()) : QString()),
            new QStandardItem(belegung->NiveauBezeichnungKurz()),
            new QStandardItem()};
        zeile[colBelegungPtr]->setData(QVariant::fromValue<QObject*>(belegung), Qt::UserRole);
        // Grey where the half-year or the type does not apply.
        if (belegung->Von() > 1)
            zeile[colBelegungHalbjahr1]->setBackground(kNichtZutreffend);
        // The exact opposite of the condition that fills the cell above; if one changes, the other
        // must follow, or a mark would stand on grey.
        if (belegung->Bis() <= 1)
            zeile[colBelegungHalbjahr2]->setBackground(kNichtZutreffend);
        if (!fremdsprache)
            zeile[colBelegungTyp]->setBackground(kNichtZutreffend);
        for (QStandardItem* item : zeile)
            item->setEditable(false);
        viewBelegung->appendRow(zeile);
    }
    GridBelegung->resizeColumnsToContents();
    // A current row is set only if there is one, since an empty model has no index 0.
    if (viewBelegung->rowCount() > 0)
        GridBelegung->setCurrentIndex(viewBelegung->index(0, 0));
}
