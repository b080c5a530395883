#pragma once
// Moving and sorting the items of a check list (a QListWidget of checkable items): the field selections of the
// report and file-name dialogs. Only texts and check marks move; other item data does not travel.
#include <QtCore/QStringList>

class QListWidget;

class tHelperChecklistBox {
public:
    // The current item one place up (not the first) and still current.
    static void MoveUp(QListWidget* listBox);
    // The current item one place down (not the last) and still current.
    static void MoveDown(QListWidget* listBox);
    // The checked items to the top, in their current order.
    static void SortCheckListBox(QListWidget* listBox);
    // Removes every checked item and puts the texts of `fields` at the top in their order, all checked.
    static void SortCheckListbox(QListWidget* listBox, const QStringList& fields);
    // Swaps texts and check marks of two items.
    static void Tausche(QListWidget* listBox, int from, int to);
};
