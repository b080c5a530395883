#pragma once
// TcxHelper: what the frames' table grids share: emptying a grid, a picture before a cell's text, the value an
// editor holds when its edit ends, Tab to the next cell, and shortcuts that act only in their grid (several grids
// of one page offer Ctrl+N).
#include "base/Currency.h"
#include "base/DateTime.h"

#include <QtCore/QList>
#include <QtGui/QIcon>
#include <QtWidgets/QStyledItemDelegate>

class QAction;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class TCustomCurrEdit;
class TDateEdit;

class TcxHelper {
public:
    // The item role that holds a cell's picture index (-1 or none: no picture).
    static constexpr int BildRolle = Qt::UserRole + 100;

    // Removes every row of the grid's model in one update.
    static void DeleteRecords(QStandardItemModel& model);
    // The picture of `index` in the delegate's list before the cell's text.
    static void SetzeBild(QStandardItem& item, int index);
    // The editor's value when its edit ends: the text; the amount (0 when empty); the date (0 when empty).
    static QString EditEnde(const QLineEdit& edit);
    static Currency EditEnde(TCustomCurrEdit& edit);
    static TDateTime EditEnde(const TDateEdit& edit);
    // True exactly when the box shows "ja".
    static bool EditEndeCBBoolean(const QComboBox& box);
    // Tab in the last visible column but one and before: the next cell takes the focus, and the key is taken.
    static bool HandleKey(QTableView& view, const QKeyEvent& key);
    // The action's shortcut acts while the focus is in the widget (or its children) only.
    static void GridKurzbefehl(QAction& action, QWidget& grid);
};

// Paints the cell's picture (TcxHelper::BildRolle) one pixel right of and below the cell's corner and moves the
// text right by the picture's width plus 4.
class TBildVorTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TBildVorTextDelegate(QList<QIcon> bilder, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QList<QIcon> FBilder;
};
