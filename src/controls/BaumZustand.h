#pragma once
// TBaumZustand: where the office stands in the navigation tree, kept across an emptying and refilling of the tree
// (a refresh, a catalogue dialog, an admission, a promotion): the nodes she opened and the current node, each by the
// classes and identifiers of its path from the root, so that they are found again among the new nodes.
#include "controls/VirtualObjectTree.h"

#include <vector>

class TBaumZustand {
public:
    // The open nodes (parents before their children) and the current node of the tree; empty for an empty tree.
    static TBaumZustand Von(const TVirtualObjectTree& tree);
    bool Leer() const { return FOffen.empty() && FAktuell.empty(); }

    // Opens every kept node found again to the end of its path, then makes the kept current node current through
    // the tree's veto (which shows its frame). A node whose object has gone is skipped, and a current node that is
    // not found leaves the tree without one.
    void Herstellen(TVirtualObjectTree& tree) const;

private:
    std::vector<TObjectTreePath> FOffen;
    TObjectTreePath FAktuell;
};
