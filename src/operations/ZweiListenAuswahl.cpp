/*
 * Lets entries change sides between a source and a target tree and keeps focus, buttons, counts
 * and column widths in step. The lists only report keys and drops as signals; the constructor
 * wires these, the buttons and the double clicks to the four moves, which all run through
 * Verschieben. That takes the rows out, appends them to the other list and calls NachVerschieben
 * for the focus, which ends in Aktualisieren and its signal Geaendert. Sorting runs apart from
 * this path: a header click rearranges the rows present, and rows arriving later are appended at
 * the end.
 */
#include "operations/ZweiListenAuswahl.h"

#include "operations/VersetzungsRegeln.h"

#include <QtGui/QDragEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The object pointer lies in column 0 under this role, so it stays with its entry through moves
// and sorting.
constexpr int kObjektRolle = Qt::UserRole + 1;

// Reverses the cast in NeuerEintrag; an entry stored with a null object, or without this data,
// gives nullptr.
TtiObject* ObjektVon(const QTreeWidgetItem* item) {
    return reinterpret_cast<TtiObject*>(item->data(0, kObjektRolle).value<quintptr>());
}

} // namespace

TAuswahlListe::TAuswahlListe(bool nachRechts, QWidget* parent) : QTreeWidget(parent), FNachRechts(nachRechts) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt's own sorting stays off because it would compare in its own way and slot added rows in;
    // Sortieren orders the rows instead.
    setSortingEnabled(false);
    // With sorting off the header has to be made clickable explicitly, or sectionClicked would not
    // arrive.
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    // Each column as wide as its texts (a long remark scrolls instead of cutting or hiding the columns beside it).
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last section would override the sizing to contents for that column.
    header()->setStretchLastSection(false);
    // Entries travel only between the two lists, and the lists move them themselves: a drop answers "copy", so
    // the view the drag started in never removes rows on its own.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void TAuswahlListe::keyPressEvent(QKeyEvent* event) {
    const bool ohneUmschalt =
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
        Qt::NoModifier;
    // Enter moves with or without modifiers, the arrow key only without Shift, Ctrl, Alt or Meta.
    // The keypad modifier is not in the mask, so keypad arrows count too. The opposite arrow goes
    // on to the tree.
    const int pfeil = FNachRechts ? Qt::Key_Right : Qt::Key_Left;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || (event->key() == pfeil && ohneUmschalt)) {
        Q_EMIT TastenUebertragen();
        // Accepting keeps Enter from travelling on to a surrounding dialog, where it could press
        // the default button.
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TAuswahlListe::dragEnterEvent(QDragEnterEvent* event) {
    // The source is null for a drag from another program, so without the test of FPartner a list
    // with no partner would take such a drag. A drag from a list onto itself is refused as well.
    if (FPartner && event->source() == FPartner) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TAuswahlListe::dragMoveEvent(QDragMoveEvent* event) {
    if (FPartner && event->source() == FPartner) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Neither reads the dragged data nor calls the base class, which would insert copies. The owner
// moves the partner's selected rows itself, so the place of the drop does not matter.
void TAuswahlListe::dropEvent(QDropEvent* event) {
    if (!FPartner || event->source() != FPartner) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT VomPartnerAbgelegt();
}

TZweiListenAuswahl::TZweiListenAuswahl(TFokusRegel regel, const QStringList& spalten, int zielSpalten, QWidget* parent)
    : QWidget(parent), FRegel(regel) {
    FQuelle = new TAuswahlListe(true, this);
    FQuelle->setObjectName("SrcList");
    FQuelle->setHeaderLabels(spalten);
    FZiel = new TAuswahlListe(false, this);
    FZiel->setObjectName("DstList");
    FZiel->setHeaderLabels(spalten.mid(0, zielSpalten));
    FQuelle->SetPartner(FZiel);
    FZiel->SetPartner(FQuelle);

    const auto knopf = [this](const char* text, const char* name) {
        auto* button = new QPushButton(QLatin1String(text), this);
        button->setObjectName(QLatin1String(name));
        // Inside a dialog a push button is auto-default; switched off, Enter elsewhere in the
        // dialog does not trigger a move.
        button->setAutoDefault(false);
        // Measured on "<<" for each button, so that the four come out equally wide whatever their
        // own text.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("<<")) * 3);
        return button;
    };
    btnHinzufuegen = knopf(">", "btnHinzufuegen");
    btnAlleHinzufuegen = knopf(">>", "btnAlleHinzufuegen");
    btnEntfernen = knopf("<", "btnEntfernen");
    btnAlleEntfernen = knopf("<<", "btnAlleEntfernen");
    connect(btnHinzufuegen, &QPushButton::clicked, this, &TZweiListenAuswahl::Hinzufuegen);
    connect(btnAlleHinzufuegen, &QPushButton::clicked, this, &TZweiListenAuswahl::AlleHinzufuegen);
    connect(btnEntfernen, &QPushButton::clicked, this, &TZweiListenAuswahl::Entfernen);
    connect(btnAlleEntfernen, &QPushButton::clicked, this, &TZweiListenAuswahl::AlleEntfernen);

    // The clicked item is not passed on: the move takes the whole selection, not just that row.
    connect(FQuelle, &QTreeWidget::itemDoubleClicked, this, &TZweiListenAuswahl::Hinzufuegen);
    connect(FZiel, &QTreeWidget::itemDoubleClicked, this, &TZweiListenAuswahl::Entfernen);
    connect(FQuelle, &TAuswahlListe::TastenUebertragen, this, &TZweiListenAuswahl::Hinzufuegen);
    connect(FZiel, &TAuswahlListe::TastenUebertragen, this, &TZweiListenAuswahl::Entfernen);
    // The receiving list reports a drop, so the directions are crossed compared with the keys: a
    // drop on the target adds, a drop on the source removes.
    connect(FZiel, &TAuswahlListe::VomPartnerAbgelegt, this, &TZweiListenAuswahl::Hinzufuegen);
    connect(FQuelle, &TAuswahlListe::VomPartnerAbgelegt, this, &TZweiListenAuswahl::Entfernen);
    connect(FQuelle->header(), &QHeaderView::sectionClicked, this, [this](int spalte) { Sortieren(FQuelle, spalte); });
    connect(FZiel->header(), &QHeaderView::sectionClicked, this, [this](int spalte) { Sortieren(FZiel, spalte); });

    auto* lblQuelle = new QLabel(QStringLiteral("Quell-Liste:"), this);
    lblQuelle->setObjectName("lblQuelle");
    lblQuelle->setBuddy(FQuelle);
    auto* lblZiel = new QLabel(QStringLiteral("Ziel-Liste:"), this);
    lblZiel->setObjectName("lblZiel");
    lblZiel->setBuddy(FZiel);

    auto* knoepfe = new QVBoxLayout;
    knoepfe->addStretch();
    for (QPushButton* button : {btnHinzufuegen, btnAlleHinzufuegen, btnEntfernen, btnAlleEntfernen})
        knoepfe->addWidget(button);
    knoepfe->addStretch();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblQuelle, 0, 0);
    layout->addWidget(lblZiel, 0, 2);
    layout->addWidget(FQuelle, 1, 0);
    layout->addLayout(knoepfe, 1, 1);
    layout->addWidget(FZiel, 1, 2);
    // Under the other rule both labels stay null, which Aktualisieren tests before writing the
    // counts.
    if (FRegel == frVersetzung) {
        lblAnzahlQuelle = new QLabel(this);
        lblAnzahlQuelle->setObjectName("lblAnzahlQuelle");
        lblAnzahlZiel = new QLabel(this);
        lblAnzahlZiel->setObjectName("lblAnzahlZiel");
        layout->addWidget(lblAnzahlQuelle, 2, 0);
        layout->addWidget(lblAnzahlZiel, 2, 2);
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);

    setTabOrder(FQuelle, btnHinzufuegen);
    setTabOrder(btnHinzufuegen, btnAlleHinzufuegen);
    setTabOrder(btnAlleHinzufuegen, btnEntfernen);
    setTabOrder(btnEntfernen, btnAlleEntfernen);
    setTabOrder(btnAlleEntfernen, FZiel);
    // Needs the buttons and labels to exist; starts with all four buttons disabled, as both lists
    // are still empty.
    Aktualisieren();
}

void TZweiListenAuswahl::Leeren() {
    FQuelle->clear();
    FZiel->clear();
    Aktualisieren();
}

void TZweiListenAuswahl::FuellungBeginnen() {
    ++FFuellungen;
}

// Fillings may nest: after two beginnings the first end lowers the count from 2 to 1 and does
// nothing more, the second reaches 0 and updates. An end without a beginning is ignored.
void TZweiListenAuswahl::FuellungBeenden() {
    if (FFuellungen > 0 && --FFuellungen == 0)
        Aktualisieren();
}

// The entry belongs to nobody until the caller adds it to a list, which then owns it. The caption
// fills column 0, `spalten` the columns from 1 on.
QTreeWidgetItem* TZweiListenAuswahl::NeuerEintrag(const QString& caption, const QStringList& spalten, const QIcon& bild,
                                                  TtiObject* objekt) const {
    auto* item = new QTreeWidgetItem(QStringList{caption} + spalten);
    item->setIcon(0, bild);
    item->setData(0, kObjektRolle, QVariant::fromValue(reinterpret_cast<quintptr>(objekt)));
    return item;
}

void TZweiListenAuswahl::AddQuelle(const QString& caption, const QStringList& spalten, const QIcon& bild,
                                   TtiObject* objekt) {
    FQuelle->addTopLevelItem(NeuerEintrag(caption, spalten, bild, objekt));
    Aktualisieren();
}

void TZweiListenAuswahl::AddZiel(const QString& caption, const QStringList& spalten, const QIcon& bild,
                                 TtiObject* objekt) {
    // The caption takes one column, hence the minus one: a target with 3 columns keeps the first 2
    // of the further texts.
    FZiel->addTopLevelItem(NeuerEintrag(caption, spalten.mid(0, FZiel->columnCount() - 1), bild, objekt));
    Aktualisieren();
}

// Follows the rows as they stand now, so a header click on the target list changes the order of
// the result.
QList<TtiObject*> TZweiListenAuswahl::ZielObjekte() const {
    QList<TtiObject*> objekte;
    for (int i = 0; i < FZiel->topLevelItemCount(); ++i)
        objekte << ObjektVon(FZiel->topLevelItem(i));
    return objekte;
}

int TZweiListenAuswahl::ZielAnzahl() const {
    return FZiel->topLevelItemCount();
}

int TZweiListenAuswahl::QuellAnzahl() const {
    return FQuelle->topLevelItemCount();
}

// A column that only the wider source list has is changed there alone; without the bound, setting
// the text would add a column to the target's header.
void TZweiListenAuswahl::SetSpaltenTitel(int spalte, const QString& titel) {
    for (TAuswahlListe* liste : {FQuelle, FZiel})
        if (spalte < liste->columnCount())
            liste->headerItem()->setText(spalte, titel);
}

void TZweiListenAuswahl::SpaltenAnpassen() {
    for (TAuswahlListe* liste : {FQuelle, FZiel})
        for (int i = 0; i < liste->columnCount(); ++i)
            liste->resizeColumnToContents(i);
}

void TZweiListenAuswahl::Hinzufuegen() {
    Verschieben(FQuelle, FZiel, false);
}

void TZweiListenAuswahl::AlleHinzufuegen() {
    Verschieben(FQuelle, FZiel, true);
}

void TZweiListenAuswahl::Entfernen() {
    Verschieben(FZiel, FQuelle, false);
}

void TZweiListenAuswahl::AlleEntfernen() {
    Verschieben(FZiel, FQuelle, true);
}

void TZweiListenAuswahl::Verschieben(TAuswahlListe* von, TAuswahlListe* nach, bool alle) {
    const int zielVorher = FZiel->topLevelItemCount();
    std::vector<int> zeilen;
    for (int i = 0; i < von->topLevelItemCount(); ++i)
        if (alle || von->topLevelItem(i)->isSelected())
            zeilen.push_back(i);
    // With nothing to move, focus and selection stay as they are and Geaendert is not sent.
    if (zeilen.empty())
        return;
    von->setUpdatesEnabled(false);
    nach->setUpdatesEnabled(false);
    // Rows still selected here from before would otherwise go along with the next move back.
    nach->clearSelection();
    QList<QTreeWidgetItem*> items;
    // Taking from the last row up keeps the smaller indices valid, and prepending restores the
    // order: for rows 1 and 3, row 3 is taken first, then row 1 is put before it.
    for (auto it = zeilen.rbegin(); it != zeilen.rend(); ++it)
        items.prepend(von->takeTopLevelItem(*it));
    // The target list may show fewer columns than the source; what it hides travels along.
    for (QTreeWidgetItem* item : items) {
        item->setSelected(false);
        nach->addTopLevelItem(item);
    }
    von->setUpdatesEnabled(true);
    nach->setUpdatesEnabled(true);
    NachVerschieben(von, zielVorher);
}

void TZweiListenAuswahl::ErstenFokussieren(TAuswahlListe* liste) {
    if (liste->topLevelItemCount() == 0)
        return;
    liste->setFocus();
    liste->setCurrentItem(liste->topLevelItem(0));
    liste->topLevelItem(0)->setSelected(true);
}

void TZweiListenAuswahl::NachVerschieben(TAuswahlListe* von, int zielVorher) {
    const int ziel = FZiel->topLevelItemCount();
    const int quelle = FQuelle->topLevelItemCount();
    if (FRegel == frVersetzung) {
        // Once rows are gone the view makes a remaining row current; selecting it lets a repeated
        // key press carry on with that entry. An emptied list has none.
        if (QTreeWidgetItem* fokus = von->currentItem())
            fokus->setSelected(true);
        if (ziel > 0 && quelle == 0) {
            FZiel->setFocus();
            if (!FZiel->currentItem())
                ErstenFokussieren(FZiel);
        } else if (ziel > 0 && !FZiel->currentItem()) {
            // Gives the target a current row without calling setFocus, so the keyboard stays with
            // the list being worked on.
            FZiel->setCurrentItem(FZiel->topLevelItem(0));
            FZiel->topLevelItem(0)->setSelected(true);
        }
        // Comparing with the count before the move limits this to the move that emptied the
        // target, such as "<<" taking it from 3 to 0.
        if (ziel == 0 && zielVorher > 0 && quelle > 0)
            ErstenFokussieren(FQuelle);
    } else if (von == FQuelle) {
        if (quelle == 0)
            ErstenFokussieren(FZiel);
    } else if (ziel == 0) {
        ErstenFokussieren(FQuelle);
    }
    // Comes after the focus changes: this may disable the button just clicked, and Qt would pass
    // the focus on by itself if the button still held it.
    Aktualisieren();
}

void TZweiListenAuswahl::Aktualisieren() {
    // Holds back Geaendert too, so listeners hear of a bracketed filling once, at its end.
    if (FFuellungen > 0)
        return;
    const int quelle = FQuelle->topLevelItemCount();
    const int ziel = FZiel->topLevelItemCount();
    btnHinzufuegen->setEnabled(quelle > 0);
    btnAlleHinzufuegen->setEnabled(quelle > 0);
    btnEntfernen->setEnabled(ziel > 0);
    btnAlleEntfernen->setEnabled(ziel > 0);
    SpaltenAnpassen();
    if (lblAnzahlQuelle) {
        // Own count over the sum of both lists: 5 source and 20 target entries show 5/25 and
        // 20/25.
        lblAnzahlQuelle->setText(QStringLiteral("%1/%2 Schüler").arg(quelle).arg(quelle + ziel));
        lblAnzahlZiel->setText(QStringLiteral("%1/%2 Schüler").arg(ziel).arg(quelle + ziel));
    }
    Q_EMIT Geaendert();
}

void TZweiListenAuswahl::Betreten() {
    if (FQuelle->topLevelItemCount() > 0)
        ErstenFokussieren(FQuelle);
}

void TZweiListenAuswahl::Sortieren(TAuswahlListe* liste, int spalte) {
    TSortierung& sortierung = liste == FQuelle ? FSortierungQ : FSortierungZ;
    // The remembered column starts at -1, so a first click sorts ascending. Clicks on columns 2,
    // 2, 1 give ascending, descending, ascending.
    sortierung.Absteigend = sortierung.Spalte == spalte ? !sortierung.Absteigend : false;
    sortierung.Spalte = spalte;
    std::vector<QTreeWidgetItem*> items;
    while (liste->topLevelItemCount() > 0)
        items.push_back(liste->takeTopLevelItem(0));
    const bool absteigend = sortierung.Absteigend;
    // Stable, so rows equal in this column keep the order of an earlier sort. Descending turns the
    // comparison round instead of the finished list, which preserves this there as well.
    std::stable_sort(items.begin(), items.end(), [spalte, absteigend](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int ergebnis = VergleicheEintraege(spalte, a->text(spalte), b->text(spalte));
        return absteigend ? ergebnis > 0 : ergebnis < 0;
    });
    for (QTreeWidgetItem* item : items)
        liste->addTopLevelItem(item);
    // Only display: with sorting disabled in the constructor, setting the indicator does not
    // reorder the rows.
    liste->header()->setSortIndicatorShown(true);
    liste->header()->setSortIndicator(spalte, absteigend ? Qt::DescendingOrder : Qt::AscendingOrder);
}
