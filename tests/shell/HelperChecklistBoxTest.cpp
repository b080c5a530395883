/*
 * Checks how tHelperChecklistBox moves, swaps and sorts the rows of a checkable QListWidget. Each
 * test fills the list, lets the helper change it in place and compares it written out as strings.
 * Because the check mark is part of those strings, a row that moved without its mark fails too.
 */
#include "shell/HelperChecklistBox.h"

#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>

namespace {

// "A" .. "E"; the letters in `checked` are checked.
void Fill(QListWidget& list, const QString& checked) {
    list.clear();
    for (const char* text : {"A", "B", "C", "D", "E"}) {
        // Created with the list as parent, the item is appended to it and owned by it; clear()
        // deletes it.
        auto* item = new QListWidgetItem(text, &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(text) ? Qt::Checked : Qt::Unchecked);
    }
}

// The items as "A", checked ones as "[A]".
QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items.append(list.item(i)->checkState() == Qt::Checked ? "[" + list.item(i)->text() + "]"
                                                               : list.item(i)->text());
    return items;
}

TEST(HelperChecklistBox, MoveUpAndDownKeepTheItemCurrent) {
    struct Case {
        const char* name;
        int row;
        bool up;
        QStringList items;
        int current;
    } cases[] = {
        {"up", 2, true, {"A", "[C]", "B", "D", "E"}, 1},
        {"down", 2, false, {"A", "B", "D", "[C]", "E"}, 3},
        {"up on the first changes nothing", 0, true, {"A", "B", "[C]", "D", "E"}, 0},
        {"down on the last changes nothing", 4, false, {"A", "B", "[C]", "D", "E"}, 4},
        {"nothing current", -1, false, {"A", "B", "[C]", "D", "E"}, -1},
    };
    QListWidget list;
    for (const Case& c : cases) {
        Fill(list, "C");
        list.setCurrentRow(c.row);
        if (c.up)
            tHelperChecklistBox::MoveUp(&list);
        else
            tHelperChecklistBox::MoveDown(&list);
        EXPECT_EQ(Items(list), c.items) << c.name;
        EXPECT_EQ(list.currentRow(), c.current) << c.name;
    }
}

TEST(HelperChecklistBox, CheckedItemsMoveToTheTopInTheirOrder) {
    QListWidget list;
    Fill(list, "AC");
    tHelperChecklistBox::Tausche(&list, 0, 2); // C above A
    ASSERT_EQ(Items(list), QStringList({"[C]", "B", "[A]", "D", "E"}));
    list.item(1)->setText("B");
    // Rows 1 and 3 trade places, leaving D before B, so that the sort below cannot pass by
    // ordering alphabetically.
    tHelperChecklistBox::Tausche(&list, 1, 3);
    ASSERT_EQ(Items(list), QStringList({"[C]", "D", "[A]", "B", "E"}));

    tHelperChecklistBox::SortCheckListBox(&list);
    EXPECT_EQ(Items(list), QStringList({"[C]", "[A]", "D", "B", "E"}));

    // The checked rows take the given texts in order: [C] becomes [E] and [A] becomes [Name]. The
    // unchecked E stays, so E appears twice.
    tHelperChecklistBox::SortCheckListbox(&list, {"E", "Name"});
    EXPECT_EQ(Items(list), QStringList({"[E]", "[Name]", "D", "B", "E"}));
}

} // namespace
