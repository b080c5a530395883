/*
 * Carries drags between the list of offered values and the two-column grid, and reports each
 * finished drop through a callback. A drag packs either a list value or a grid row number into its
 * own MIME format. The grid finds the target row with ZielZeile on each move and again at the
 * drop, and the list tests its drops with NimmtAn in the same way. Neither widget changes a cell
 * on a drop: the move or copy happens only in the handlers set in Abgelegt and ZelleAbgelegt.
 */
#include "exchange/ui/CSVZuordnungsWidgets.h"

#include "exchange/CSVImport.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

// The list format carries the value as UTF-8, though the grid only checks that the format is
// present. The cell format carries the source row as decimal text, so row 12 travels as "12".
const QString TCSVZuordnungsGrid::cMimeListe = QStringLiteral("application/x-verko-csv-listenwert");
const QString TCSVZuordnungsGrid::cMimeZelle = QStringLiteral("application/x-verko-csv-zelle");

namespace {
// Within this distance of the top or bottom edge a drag scrolls.
constexpr int cRandScrollen = 5;
} // namespace

// Qt makes push buttons in a QDialog auto-default, so a focused one would take Enter; turning that
// off leaves Enter to the default button.
QPushButton* CSVKnopf(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Reads the modifiers of the event passed in, so pressing or releasing Ctrl during a drag changes
// the result from one event to the next.
bool CSVZiehenKopiert(const QDropEvent* event) {
    return event->modifiers().testFlag(Qt::ControlModifier);
}

TCSVZuordnungsGrid::TCSVZuordnungsGrid(QWidget* parent) : QTableWidget(parent) {
    setColumnCount(2);
    setAcceptDrops(true);
    setDragEnabled(false); // drags start in mousePressEvent, at once
    setAutoScroll(false);  // our own: one line per drag-over event near the edges
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
}

// Returns the stored value, not the displayed text, which may differ. A missing item or a row
// outside the table gives an empty string, which the drop checks read as "nothing assigned".
QString TCSVZuordnungsGrid::Zelle(int zeile) const {
    const QTableWidgetItem* i = item(zeile, 1);
    return i ? i->data(Qt::UserRole).toString() : QString();
}

void TCSVZuordnungsGrid::SetZelle(int zeile, const QString& text) {
    if (zeile < 0 || zeile >= rowCount())
        return;
    // The item for column 1 is created on the first write; setItem hands it to the table. Value
    // and display text are set together so that they cannot drift apart.
    QTableWidgetItem* i = item(zeile, 1);
    if (!i) {
        i = new QTableWidgetItem;
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(zeile, 1, i);
    }
    i->setData(Qt::UserRole, text);
    i->setText(CSVWertAnzeige(text));
}

// The base class runs first so that selection works as usual; other buttons, column 0 and empty
// cells end there.
void TCSVZuordnungsGrid::mousePressEvent(QMouseEvent* event) {
    QTableWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || index.column() != 1 || Zelle(index.row()).isEmpty())
        return;
    setCurrentCell(index.row(), 1);
    FGezogen = index.row();
    auto* mime = new QMimeData;
    mime->setData(cMimeZelle, QByteArray::number(index.row()));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec blocks until the drag ends, so FGezogen names the source row during the whole drag and
    // is reset afterwards. The result is not used, because the drop handler has already been told
    // whether to move or copy.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    FGezogen = -1;
}

// Gives the row under the pointer if it may take the drop, otherwise -1. The window's own check is
// asked last and is optional; without it, any empty cell of column 1 will do.
int TCSVZuordnungsGrid::ZielZeile(const QPoint& pos, const QMimeData* mime) const {
    if (!mime->hasFormat(cMimeListe) && !mime->hasFormat(cMimeZelle))
        return -1;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || index.column() != 1 || !Zelle(index.row()).isEmpty())
        return -1;
    if (AkzeptiertAblage && !AkzeptiertAblage(index.row()))
        return -1;
    return index.row();
}

// Only the format counts here, since the pointer may enter over a filled cell and move on to an
// empty one. Without this acceptance Qt would send no move events.
void TCSVZuordnungsGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(cMimeListe) || event->mimeData()->hasFormat(cMimeZelle))
        event->acceptProposedAction();
}

void TCSVZuordnungsGrid::dragMoveEvent(QDragMoveEvent* event) {
    const QPoint pos = event->position().toPoint();
    QScrollBar* bar = verticalScrollBar();
    // Scrolling comes before the row lookup, so the target is the row under the pointer after the
    // scroll. In a viewport 200 high, y from 0 to 4 scrolls up and from 196 on down.
    if (pos.y() < cRandScrollen)
        bar->setValue(bar->value() - 1);
    else if (pos.y() > viewport()->height() - cRandScrollen)
        bar->setValue(bar->value() + 1);
    const int zeile = ZielZeile(pos, event->mimeData());
    if (zeile < 0) {
        event->ignore();
        return;
    }
    // Only a list drag moves the current cell along; a cell drag leaves it on the source row that
    // mousePressEvent selected.
    if (event->mimeData()->hasFormat(cMimeListe))
        setCurrentCell(zeile, 1);
    event->setDropAction(CSVZiehenKopiert(event) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void TCSVZuordnungsGrid::dropEvent(QDropEvent* event) {
    const int zeile = ZielZeile(event->position().toPoint(), event->mimeData());
    if (zeile < 0 || !Abgelegt) {
        event->ignore();
        return;
    }
    const bool kopieren = CSVZiehenKopiert(event);
    event->setDropAction(kopieren ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    // A row number means something only in the grid it came from, hence the source check.
    if (event->mimeData()->hasFormat(cMimeZelle) && event->source() == this)
        Abgelegt(zeile, TCSVZiehQuelle::Grid, event->mimeData()->data(cMimeZelle).toInt(), kopieren);
    else if (event->mimeData()->hasFormat(cMimeListe))
        Abgelegt(zeile, TCSVZiehQuelle::Liste, -1, kopieren);
}

TCSVWerteListe::TCSVWerteListe(QWidget* parent) : QListWidget(parent) {
    setAcceptDrops(true);
    setDragEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The base class makes the pressed item current, which mouseMoveEvent later drags; the press point
// is the start for measuring the distance.
void TCSVWerteListe::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    FDruckPunkt = event->position().toPoint();
}

void TCSVWerteListe::mouseMoveEvent(QMouseEvent* event) {
    // A drag starts only after the pointer has moved far enough, so a plain click still selects.
    // With a start distance of 10, a move by (6, 5) counts 11 and starts it, one by (5, 4) counts
    // 9 and does not.
    if (!(event->buttons() & Qt::LeftButton) || !currentItem() ||
        (event->position().toPoint() - FDruckPunkt).manhattanLength() < QApplication::startDragDistance()) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(TCSVZuordnungsGrid::cMimeListe, currentItem()->data(Qt::UserRole).toString().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

// Takes only filled cells of the connected grid; until SetGrid has been called, everything is
// refused.
bool TCSVWerteListe::NimmtAn(const QDropEvent* event) const {
    if (!FGrid || event->source() != FGrid || !event->mimeData()->hasFormat(TCSVZuordnungsGrid::cMimeZelle))
        return false;
    const int zeile = event->mimeData()->data(TCSVZuordnungsGrid::cMimeZelle).toInt();
    return zeile >= 0 && !FGrid->Zelle(zeile).isEmpty();
}

void TCSVWerteListe::dragEnterEvent(QDragEnterEvent* event) {
    if (NimmtAn(event))
        event->acceptProposedAction();
}

void TCSVWerteListe::dragMoveEvent(QDragMoveEvent* event) {
    if (NimmtAn(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCSVWerteListe::dropEvent(QDropEvent* event) {
    if (!NimmtAn(event) || !ZelleAbgelegt) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    ZelleAbgelegt(event->mimeData()->data(TCSVZuordnungsGrid::cMimeZelle).toInt());
}
