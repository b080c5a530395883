#pragma once
// Fits the columns of a report-style list (QTreeWidget) to their texts: each column as wide as its caption or
// its widest entry (the first column's item text plus 50, an item without that column counting 30), at least 30
// and at most 300 pixels, plus 20.
class QTreeWidget;

void ListViewSpaltenAnpassen(QTreeWidget* listView);
