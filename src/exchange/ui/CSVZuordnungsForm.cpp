/*
 * Lets the user assign program values to the values found in a CSV column, by dragging, by menu or
 * by automatic matching. The mapping is a list of "CSV value=program value" entries in fmapping,
 * and the grid is its visible side. Manual edits change a grid cell first and then store that row
 * with SpeichereZeile; automatic matchings change fmapping first and then redraw with
 * ZeigeMapping. Init must run before SetMapping, since it creates the rows that the mapping fills.
 * The caller's mapping is replaced only when the dialog is accepted.
 */
#include "exchange/ui/CSVZuordnungsForm.h"

#include "exchange/CSVConst.h"
#include "exchange/CSVPhonetik.h"
#include "exchange/ui/CSVZuordnungsWidgets.h"
#include "exchange/ui/ZarvHeader.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

// Builds the widgets and connects them; the lists stay empty until Init. The grid and the value
// list report drops through callbacks, so the rules for what a drop does stay in this class.
TfoCSVZuordnung::TfoCSVZuordnung(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("foCSVZuordnung"));
    setWindowTitle(QStringLiteral("CSVZuordnung"));
    // No caption-bar icons: no system menu, minimise, maximise or help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    ZarvHeader1 = new TZarvHeader(this);
    ZarvHeader1->setObjectName(QStringLiteral("ZarvHeader1"));
    ZarvHeader1->setMinimumHeight(81);

    lbZuordnung = new QLabel(this);
    lbZuordnung->setObjectName(QStringLiteral("lbZuordnung"));
    // Plain text, so that the "<->" and any angle brackets in field names appear as they are.
    lbZuordnung->setTextFormat(Qt::PlainText);
    sg = new TCSVZuordnungsGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->AkzeptiertAblage = [this](int zeile) { return AkzeptiertAblage(zeile); };
    // A drop from the value list uses that list's current item and ignores quellZeile; any other
    // drop comes from a grid cell and moves or copies its value.
    sg->Abgelegt = [this](int zeile, TCSVZiehQuelle quelle, int quellZeile, bool kopieren) {
        if (quelle == TCSVZiehQuelle::Liste) {
            if (lbVerkoWerte->currentItem())
                WertAblegen(zeile, lbVerkoWerte->currentItem()->data(Qt::UserRole).toString());
        } else {
            ZelleAblegen(quellZeile, zeile, kopieren);
        }
    };
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg, &QWidget::customContextMenuRequested, this, &TfoCSVZuordnung::GridKontextmenue);

    auto* lbVerkoWerteTitel = new QLabel(QStringLiteral("Verko-Werte"), this);
    lbVerkoWerte = new TCSVWerteListe(this);
    lbVerkoWerte->setObjectName(QStringLiteral("lbVerkoWerte"));
    lbVerkoWerteTitel->setBuddy(lbVerkoWerte);
    lbVerkoWerte->SetGrid(sg);
    // Dragging a cell back onto the value list removes its assignment.
    lbVerkoWerte->ZelleAbgelegt = [this](int quellZeile) { ZelleEntfernen(quellZeile); };
    lbVerkoWerte->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbVerkoWerte, &QWidget::customContextMenuRequested, this, &TfoCSVZuordnung::ListenKontextmenue);

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    QAction* entfernen = pmGrid->addAction(QStringLiteral("Entfernen"));
    entfernen->setObjectName(QStringLiteral("actEntfernen"));
    // Reads fCell when the action runs, so it acts on the row that GridKontextmenue stored just
    // before the menu opened.
    connect(entfernen, &QAction::triggered, this, [this] { ZelleEntfernen(fCell); });

    pmListe = new QMenu(this);
    pmListe->setObjectName(QStringLiteral("pmListe"));
    QAction* autom = pmListe->addAction(QStringLiteral("Autom. Zuordnung"));
    autom->setObjectName(QStringLiteral("actAutomZuordnung"));
    connect(autom, &QAction::triggered, this, &TfoCSVZuordnung::AutomZuordnen);
    QAction* aehnlich = pmListe->addAction(QStringLiteral("Autom. Zurordnung (Ähnlichkeitssuche)"));
    aehnlich->setObjectName(QStringLiteral("actAehnlichkeitssuche"));
    connect(aehnlich, &QAction::triggered, this, &TfoCSVZuordnung::AehnlichkeitsZuordnen);
    actAllenZuordnen = pmListe->addAction(QStringLiteral("Verko-Wert allen CSV-Werten zuordnen"));
    actAllenZuordnen->setObjectName(QStringLiteral("actAllenZuordnen"));
    connect(actAllenZuordnen, &QAction::triggered, this, &TfoCSVZuordnung::WertAllenZuordnen);
    // Assigning one value to all rows needs a current item in the value list, so the action is
    // greyed out without one.
    connect(pmListe, &QMenu::aboutToShow, this,
            [this] { actAllenZuordnen->setEnabled(lbVerkoWerte->currentItem() != nullptr); });

    btReset = CSVKnopf(this, "btReset", QStringLiteral("Zurücksetzen"));
    connect(btReset, &QPushButton::clicked, this, &TfoCSVZuordnung::Zuruecksetzen);
    btLeeren = CSVKnopf(this, "btLeeren", QStringLiteral("Leeren"));
    connect(btLeeren, &QPushButton::clicked, this, &TfoCSVZuordnung::Leeren);
    btAutoZuordnung = CSVKnopf(this, "btAutoZuordnung", QStringLiteral("Auto..."));
    btAutoZuordnung->setToolTip(QStringLiteral("Automatische Zuordnung..."));
    // The button offers the automatic matchings of the list's menu.
    connect(btAutoZuordnung, &QPushButton::clicked, this, [this] {
        actAllenZuordnen->setEnabled(lbVerkoWerte->currentItem() != nullptr);
        pmListe->popup(btAutoZuordnung->mapToGlobal(QPoint(0, btAutoZuordnung->height())));
    });
    btOK = CSVKnopf(this, "btOK", QStringLiteral("Übernehmen"));
    btOK->setDefault(true);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    btCancel = CSVKnopf(this, "btCancel", QStringLiteral("Abbrechen"));
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // "Übernehmen" is the default here: a button reached by Tab answers Enter itself, so that Enter on "Abbrechen"
    // does not take the mapping over.
    for (QPushButton* b : {btReset, btLeeren, btAutoZuordnung, btOK, btCancel})
        b->setAutoDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(lbZuordnung, 0, 0);
    grid->addWidget(lbVerkoWerteTitel, 0, 1);
    grid->addWidget(sg, 1, 0);
    grid->addWidget(lbVerkoWerte, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {btReset, btLeeren, btAutoZuordnung})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    knoepfe->addWidget(btOK);
    knoepfe->addWidget(btCancel);
    auto* inhalt = new QVBoxLayout;
    inhalt->setContentsMargins(9, 6, 9, 9);
    inhalt->addLayout(grid, 1);
    inhalt->addLayout(knoepfe);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    aussen->addWidget(ZarvHeader1);
    aussen->addLayout(inhalt, 1);
    // The order follows the layout: grid, value list, then the buttons from left to right.
    setTabOrder(sg, lbVerkoWerte);
    setTabOrder(lbVerkoWerte, btReset);
    setTabOrder(btReset, btLeeren);
    setTabOrder(btLeeren, btAutoZuordnung);
    setTabOrder(btAutoZuordnung, btOK);
    setTabOrder(btOK, btCancel);
    resize(640, 480);
}

// Takes the two value lists and rebuilds the widgets from them. It does not touch fmapping, so
// SetMapping has to follow to show existing assignments.
void TfoCSVZuordnung::Init(const QStringList& cVerkoWerte, const QStringList& cCSVWerte, const QString& cVerkoFeld,
                           const QString& cCSVFeld) {
    fVerkoWerte = cVerkoWerte;
    fCSVWerte = cCSVWerte;
    sg->setHorizontalHeaderLabels({cCSVFeld, cVerkoFeld});
    // The header takes markup, so the names are escaped: a column called "A<B" would otherwise be
    // read as the start of a tag. The label below gets the names unescaped because it shows plain
    // text.
    ZarvHeader1->SetHeaderText(
        {QStringLiteral("Zuordnung %1 &lt;-&gt; %2").arg(cCSVFeld.toHtmlEscaped(), cVerkoFeld.toHtmlEscaped())});
    lbZuordnung->setText(QStringLiteral("Zuordnung %1 <-> %2").arg(cCSVFeld, cVerkoFeld));
    ZarvHeader1->SetCaptionText(
        {QStringLiteral("Bitte die möglichen Verko-Werte <font color=\"#8080FF\"><b>(%1)</b></font><br> den "
                        "vorkommenden Werten der CSV-Spalte <font color=\"#ff0000\">%2</font> zuordnen!")
             .arg(cVerkoFeld.toHtmlEscaped(), cCSVFeld.toHtmlEscaped())});
    FuelleListen();
}

// Row r of the grid always belongs to fCSVWerte.at(r), and the other methods rely on that, so the
// grid must not be sorted on its own. All assignments disappear from the cells, but fmapping keeps
// its entries.
void TfoCSVZuordnung::FuelleListen() {
    lbVerkoWerte->clear();
    for (const QString& wert : fVerkoWerte) {
        auto* eintrag = new QListWidgetItem(CSVWertAnzeige(wert), lbVerkoWerte);
        // The shown text may differ from the value, so the value itself is kept as item data and
        // read from there when it is assigned.
        eintrag->setData(Qt::UserRole, wert);
    }
    // Going through zero rows discards the old items before the new rows are made.
    sg->setRowCount(0);
    sg->setRowCount(static_cast<int>(fCSVWerte.size()));
    for (int r = 0; r < fCSVWerte.size(); ++r) {
        auto* wert = new QTableWidgetItem(fCSVWerte.at(r));
        // Leaves out the editable flag: the CSV values are the keys of the mapping and must not be
        // changed by typing.
        wert->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        sg->setItem(r, 0, wert);
        sg->SetZelle(r, QString());
    }
    sg->resizeColumnToContents(0);
}

void TfoCSVZuordnung::SetMapping(const TStringList& value) {
    fmapping = value;
    ZeigeMapping();
}

// Writes the entries into the rows whose CSV value is exactly the same, including case. Entries
// without a matching row stay in fmapping unseen. It never clears a cell, so a caller that needs
// empty cells must run FuelleListen first. If a name occurs twice, the later entry is the one
// shown.
void TfoCSVZuordnung::ZeigeMapping() {
    for (int i = 0; i < fmapping.Count(); ++i)
        for (int r = 0; r < fCSVWerte.size(); ++r)
            if (fCSVWerte.at(r) == fmapping.Names(i))
                sg->SetZelle(r, fmapping.ValueFromIndex(i));
}

// Brings fmapping in line with one grid row: old entries for its CSV value go, and the cell's
// value is added at the end. Every manual change must end here, because the dialog returns
// fmapping and not the grid.
void TfoCSVZuordnung::SpeichereZeile(int zeile) {
    // One row at a time, so that a value removed from the grid leaves the map too.
    if (zeile < 0 || zeile >= fCSVWerte.size())
        return;
    const QString name = fCSVWerte.at(zeile);
    const QString wert = sg->Zelle(zeile);
    // Runs backwards because a deletion moves the later entries down: after entry 2 is deleted,
    // entry 3 becomes 2, and it has been checked already.
    for (int i = fmapping.Count() - 1; i >= 0; --i)
        if (fmapping.Names(i) == name)
            fmapping.Delete(i);
    // An empty cell leaves no entry at all, rather than one with an empty value.
    if (!wert.isEmpty())
        fmapping.Add(name + QLatin1Char('=') + wert);
}

// Only an empty cell takes a value, so a drop never overwrites an assignment; the old one has to
// be removed first. The range is tested before the cell is read.
bool TfoCSVZuordnung::AkzeptiertAblage(int zeile) const {
    return zeile >= 0 && zeile < sg->rowCount() && sg->Zelle(zeile).isEmpty();
}

// Repeats the drop check, so a call that did not ask AkzeptiertAblage first cannot overwrite a
// cell either.
void TfoCSVZuordnung::WertAblegen(int zeile, const QString& verkoWert) {
    if (!AkzeptiertAblage(zeile) || verkoWert.isEmpty())
        return;
    sg->SetZelle(zeile, verkoWert);
    SpeichereZeile(zeile);
}

// Moves or copies a value between rows. With "x" in row 0 and row 2 empty, a move leaves "x" only
// in row 2, while a copy leaves it in both. A drop on a filled row or from an empty one changes
// nothing.
void TfoCSVZuordnung::ZelleAblegen(int quellZeile, int zielZeile, bool kopieren) {
    const QString wert = sg->Zelle(quellZeile);
    if (wert.isEmpty() || quellZeile == zielZeile || !AkzeptiertAblage(zielZeile))
        return;
    sg->SetZelle(zielZeile, wert);
    if (!kopieren) {
        sg->SetZelle(quellZeile, QString());
        // SpeichereZeile handles a single row, so a move has to store the source as well as the
        // target; otherwise the old entry would remain in fmapping.
        SpeichereZeile(quellZeile);
    }
    sg->setCurrentCell(zielZeile, 1);
    SpeichereZeile(zielZeile);
}

// The range check also covers fCell at -1, the state after a right click outside the rows.
void TfoCSVZuordnung::ZelleEntfernen(int zeile) {
    if (zeile < 0 || zeile >= sg->rowCount())
        return;
    sg->SetZelle(zeile, QString());
    SpeichereZeile(zeile);
}

// The matching works on the value lists and fmapping, not on the grid, so its result becomes
// visible only through ZeigeMapping.
void TfoCSVZuordnung::AutomZuordnen() {
    AutomZuordnung(fCSVWerte, fVerkoWerte, fmapping);
    ZeigeMapping();
}

// Takes the same path as AutomZuordnen, but matches by sound.
void TfoCSVZuordnung::AehnlichkeitsZuordnen() {
    PhonetischeZuordnung(fCSVWerte, fVerkoWerte, fmapping);
    ZeigeMapping();
}

// The call needs the leading "::", because inside the class the plain name means this method,
// which hides the free function. Without a current value nothing is assigned.
void TfoCSVZuordnung::WertAllenZuordnen() {
    if (!lbVerkoWerte->currentItem())
        return;
    ::WertAllenZuordnen(fCSVWerte, lbVerkoWerte->currentItem()->data(Qt::UserRole).toString(), fmapping);
    ZeigeMapping();
}

void TfoCSVZuordnung::Zuruecksetzen() {
    FuelleListen();
    ZeigeMapping();
}

// Clearing the cells alone would not be enough: accepting the dialog would still return the old
// entries of fmapping.
void TfoCSVZuordnung::Leeren() {
    FuelleListen();
    fmapping.Clear();
}

// Either column of a row counts as a hit, and fCell remembers the row for the menu action. The
// menu opens only where there is a value to remove.
void TfoCSVZuordnung::GridKontextmenue(const QPoint& pos) {
    const QModelIndex index = sg->indexAt(pos);
    fCell = index.isValid() ? index.row() : -1;
    // The position refers to the viewport below the header, so it must be converted from there and
    // not from the grid itself.
    if (fCell >= 0 && !sg->Zelle(fCell).isEmpty())
        pmGrid->popup(sg->viewport()->mapToGlobal(pos));
}

// A right click selects the value under the pointer first, so that the menu acts on it. A click on
// the empty area keeps the current value.
void TfoCSVZuordnung::ListenKontextmenue(const QPoint& pos) {
    if (QListWidgetItem* i = lbVerkoWerte->itemAt(pos))
        lbVerkoWerte->setCurrentItem(i);
    actAllenZuordnen->setEnabled(lbVerkoWerte->currentItem() != nullptr);
    pmListe->popup(lbVerkoWerte->viewport()->mapToGlobal(pos));
}

// Runs the dialog modally for one field and returns whether the user accepted. The index feld must
// be valid in CSVZielfelder, since at() does not tolerate one out of range. After a cancel,
// mapping has not been assigned.
bool TCSVWertZuordnungDialog::WertZuordnung(int feld, const QString& csvSpalte, const QStringList& verkoWerte,
                                            const QStringList& csvWerte, TStringList& mapping) {
    TfoCSVZuordnung dialog(FOwner);
    dialog.Init(verkoWerte, csvWerte, CSVZielfelder().at(feld).Name, csvSpalte);
    dialog.SetMapping(mapping);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    mapping = dialog.Mapping();
    return true;
}
