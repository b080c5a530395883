#pragma once
// TSortierSpalte: the sort state of a list tree that a left click on a header sorts: a click on a sortable column
// makes it the sort column ascending, or reverses the direction when it is the sort column already; a click on a
// column that does not sort clears the sort column. The frames tint the sort column's cells (16250871).
class TObjectAwareVirtualIdTree;

struct TSortierSpalte {
    int Spalte = -1;
    bool Absteigend = false;

    // The header click on `column` (-1: not sortable), then the tree sorted and repainted.
    void Klick(TObjectAwareVirtualIdTree& tree, int column);
    // Sorts the tree again by the state (after its rows were rebuilt); nothing without a sort column.
    void Anwenden(TObjectAwareVirtualIdTree& tree) const;
};
