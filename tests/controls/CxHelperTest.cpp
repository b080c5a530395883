// The grid helpers on a small table: emptying it, Tab to the next visible cell (not beyond the last), the values
// editors hand on, and a shortcut that acts in its own grid only.
#include "controls/CxHelper.h"

#include "controls/DateEdit.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

// Calls the static functions of TcxHelper directly on small widgets and models that are never
// shown, so the key events are built by hand and handed to HandleKey without an event loop. The
// tests share no state. Within the first one the order counts, because each Tab starts from the
// cell the one before it made current.
TEST(CxHelperTest, TabMovesToTheNextVisibleCellAndTheGridEmpties) {
    QStandardItemModel model(2, 4);
    QTableView view;
    view.setModel(&model);
    view.setColumnHidden(2, true);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Tab, Qt::ShiftModifier);
    view.setCurrentIndex(model.index(1, 0));
    EXPECT_TRUE(TcxHelper::HandleKey(view, tab));
    EXPECT_EQ(view.currentIndex().column(), 1);
    EXPECT_TRUE(TcxHelper::HandleKey(view, tab)) << "the hidden column is passed over";
    EXPECT_EQ(view.currentIndex().column(), 3);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_FALSE(TcxHelper::HandleKey(view, tab)) << "the last column lets the key go on";
    EXPECT_FALSE(TcxHelper::HandleKey(view, backtab));
    TcxHelper::DeleteRecords(model);
    EXPECT_EQ(model.rowCount(), 0);
    // A second call on the model that is already empty must do no harm, and the four columns stay
    // because only the rows go.
    TcxHelper::DeleteRecords(model);
    EXPECT_EQ(model.columnCount(), 4);
}

TEST(CxHelperTest, EditorsHandOnTheirValues) {
    QLineEdit text;
    text.setText(QStringLiteral("Vorgang"));
    EXPECT_EQ(TcxHelper::EditEnde(text), QStringLiteral("Vorgang"));
    TDateEdit datum;
    datum.SetDate(TDateTime());
    EXPECT_TRUE(TcxHelper::EditEnde(datum).IsEmpty()) << datum.text().toStdString();
    datum.SetDate(TDateTime::EncodeDate(2024, 2, 29));
    EXPECT_EQ(TcxHelper::EditEnde(datum), TDateTime::EncodeDate(2024, 2, 29));
    QComboBox box;
    box.addItems({QStringLiteral("ja"), QStringLiteral("nein")});
    // Filling an empty combo box makes index 0 current, so "ja" counts as true without a
    // selection. Index 1 and index -1, where nothing is selected, both give false.
    EXPECT_TRUE(TcxHelper::EditEndeCBBoolean(box));
    box.setCurrentIndex(1);
    EXPECT_FALSE(TcxHelper::EditEndeCBBoolean(box));
    box.setCurrentIndex(-1);
    EXPECT_FALSE(TcxHelper::EditEndeCBBoolean(box));
}

TEST(CxHelperTest, AGridShortcutActsInItsGridOnly) {
    QWidget page;
    auto* eins = new QTableView(&page);
    auto* zwei = new QTableView(&page);
    QAction neu(QStringLiteral("Neu"));
    neu.setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    TcxHelper::GridKurzbefehl(neu, *eins);
    // With this context Qt triggers the shortcut only while the focus is in a widget holding the
    // action or in one of its children, so the action must also be added to the grid.
    EXPECT_EQ(neu.shortcutContext(), Qt::WidgetWithChildrenShortcut);
    EXPECT_TRUE(eins->actions().contains(&neu));
    EXPECT_FALSE(zwei->actions().contains(&neu));
}

} // namespace
