/*
 * Fits the columns of a tree widget with two rows and compares each width with one worked out from
 * the widget's own font metrics, so the expectations hold whatever font the platform picks.
 */
#include "shell/ListViewSpaltenAnpassen.h"

#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ListViewSpaltenAnpassen, ColumnsBetween30And300PlusMargin) {
    QTreeWidget list;
    list.setHeaderLabels({"Name", "", "Klasse", "Bemerkung"});
    const QFontMetrics fm = list.fontMetrics();
    const QString longText(400, QLatin1Char('W'));
    // The first item has every column, the second only the first two.
    new QTreeWidgetItem(&list, QStringList({"Muster, Max", "i", "5a", longText}));
    new QTreeWidgetItem(&list, QStringList({"Ab", "ii"}));
    // Without these two guards a very wide or narrow font could leave the limits of 30 and 300
    // untested.
    ASSERT_LT(fm.horizontalAdvance("ii"), 30);
    ASSERT_GT(fm.horizontalAdvance(longText), 300);

    ListViewSpaltenAnpassen(&list);
    // The extra 50 goes to the item text and not to the header: widths of 40 and 80 give max(40,
    // 130) + 20 = 150.
    EXPECT_EQ(list.columnWidth(0), qMax(fm.horizontalAdvance("Name"), fm.horizontalAdvance("Muster, Max") + 50) + 20);
    EXPECT_EQ(list.columnWidth(1), 30 + 20) << "narrow texts count at least 30";
    EXPECT_EQ(list.columnWidth(2), std::max({fm.horizontalAdvance("Klasse"), fm.horizontalAdvance("5a"), 30}) + 20)
        << "a missing entry counts 30";
    EXPECT_EQ(list.columnWidth(3), 300 + 20);
}

} // namespace
