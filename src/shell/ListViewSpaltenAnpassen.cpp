/*
 * Measures the caption and the top-level entries of each column in the list's own font and sets
 * the bounded width.
 */
#include "shell/ListViewSpaltenAnpassen.h"

#include <QtWidgets/QTreeWidget>

namespace {

constexpr int MinWidth = 30;
constexpr int MaxWidth = 300;
constexpr int FirstColumnExtra = 50;
constexpr int MissingEntry = 30;
constexpr int Margin = 20;

} // namespace

void ListViewSpaltenAnpassen(QTreeWidget* listView) {
    const QFontMetrics metrics = listView->fontMetrics();
    const int columns = listView->columnCount();
    for (int c = 0; c < columns; ++c) {
        const QTreeWidgetItem* header = listView->headerItem();
        int width = header ? metrics.horizontalAdvance(header->text(c)) : 0;
        // Once a text exceeds 300 the upper bound decides the width, so the remaining rows need no
        // measuring.
        for (int i = 0; i < listView->topLevelItemCount() && width <= MaxWidth; ++i) {
            const QTreeWidgetItem* item = listView->topLevelItem(i);
            int measured;
            if (c == 0)
                measured = metrics.horizontalAdvance(item->text(0)) + FirstColumnExtra;
            else
                measured = item->columnCount() > c ? metrics.horizontalAdvance(item->text(c)) : MissingEntry;
            width = qMax(width, measured);
        }
        // A first-column text 260 wide counts as 310, is cut to 300 and gives a column of 320.
        width = qBound(MinWidth, width, MaxWidth);
        listView->setColumnWidth(c, width + Margin);
    }
}
