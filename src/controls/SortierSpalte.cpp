/*
 * Hands the chosen column and direction to the tree's sort; with the column cleared the rows keep
 * their order.
 */
#include "controls/SortierSpalte.h"

#include "controls/ObjectAwareListTree.h"

void TSortierSpalte::Klick(TObjectAwareVirtualIdTree& tree, int column) {
    if (column < 0) {
        // Absteigend may stay set: the next sortable column differs from -1 and so starts
        // ascending.
        Spalte = -1;
    } else if (Spalte != column) {
        Spalte = column;
        Absteigend = false;
    } else {
        Absteigend = !Absteigend;
    }
    Anwenden(tree);
    tree.viewport()->update();
}

void TSortierSpalte::Anwenden(TObjectAwareVirtualIdTree& tree) const {
    if (Spalte >= 0)
        tree.SortTree(Spalte, Absteigend ? sdDescending : sdAscending);
}
