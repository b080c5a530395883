/*
 * Stateless helpers for table grids, and a delegate that draws a picture before a cell's text.
 * SetzeBild stores the picture's index in the item under BildRolle, and
 * TBildVorTextDelegate::paint reads it back and looks it up in its own list. The EditEnde
 * overloads turn an editor's state into a value when its edit ends.
 */
#include "controls/CxHelper.h"

#include "controls/CurrEdit.h"
#include "controls/DateEdit.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

void TcxHelper::DeleteRecords(QStandardItemModel& model) {
    if (model.rowCount() > 0)
        model.removeRows(0, model.rowCount());
}

void TcxHelper::SetzeBild(QStandardItem& item, int index) {
    item.setData(index, BildRolle);
}

QString TcxHelper::EditEnde(const QLineEdit& edit) {
    return edit.text();
}

Currency TcxHelper::EditEnde(TCustomCurrEdit& edit) {
    // Value() knows nothing of text still being typed, so the text is committed first. If it is
    // refused, the amount held before is returned.
    edit.CommitText();
    return edit.Value();
}

TDateTime TcxHelper::EditEnde(const TDateEdit& edit) {
    // Date() would fall back to the last valid date for an empty text while ZeroDateIsValid is
    // false, so the empty text is tested here.
    return edit.text().trimmed().isEmpty() ? TDateTime() : edit.Date();
}

bool TcxHelper::EditEndeCBBoolean(const QComboBox& box) {
    return box.currentText() == QStringLiteral("ja");
}

bool TcxHelper::HandleKey(QTableView& view, const QKeyEvent& key) {
    if (key.key() != Qt::Key_Tab || key.modifiers() != Qt::NoModifier)
        return false;
    const QModelIndex current = view.currentIndex();
    if (!current.isValid())
        return false;
    const QHeaderView* header = view.horizontalHeader();
    // The search runs in visual order, because the header's sections may stand in another order
    // than the model's columns.
    const int visual = header->visualIndex(current.column());
    for (int v = visual + 1; v < header->count(); ++v) {
        const int column = header->logicalIndex(v);
        if (!view.isColumnHidden(column)) {
            view.setCurrentIndex(current.sibling(current.row(), column));
            return true;
        }
    }
    return false;
}

void TcxHelper::GridKurzbefehl(QAction& action, QWidget& grid) {
    action.setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid.addAction(&action);
}

TBildVorTextDelegate::TBildVorTextDelegate(QList<QIcon> bilder, QObject* parent)
    : QStyledItemDelegate(parent), FBilder(std::move(bilder)) {}

void TBildVorTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    bool ok = false;
    const int bild = index.data(TcxHelper::BildRolle).toInt(&ok);
    // An item without the role, an index of -1 or one beyond the list is painted as a plain cell.
    if (!ok || bild < 0 || bild >= FBilder.size()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A square that leaves one pixel above and below: in a row 20 high it is 18 wide, and the text
    // starts 22 to the right.
    const int seite = option.rect.height() - 2;
    QStyleOptionViewItem verschoben(option);
    verschoben.rect.setLeft(option.rect.left() + seite + 4);
    QStyledItemDelegate::paint(painter, verschoben, index);
    FBilder.at(bild).paint(painter, QRect(option.rect.left() + 1, option.rect.top() + 1, seite, seite));
}
