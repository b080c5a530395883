#include "controls/BaumZustand.h"

#include <functional>

namespace {

// The node at the end of the path, or nullptr when the path breaks off before it.
TObjectTreeNode* GanzerPfad(TVirtualObjectTree& tree, const TObjectTreePath& path) {
    if (path.empty())
        return nullptr;
    TObjectTreeNode* node = tree.FindPath(path);
    return node && tree.PathOf(node).size() == path.size() ? node : nullptr;
}

} // namespace

TBaumZustand TBaumZustand::Von(const TVirtualObjectTree& tree) {
    TBaumZustand zustand;
    TObjectTreeModel& model = tree.Model();
    // Only nodes made already: an open node's children exist, a closed one's are of no interest.
    std::function<void(TObjectTreeNode*)> merke = [&](TObjectTreeNode* node) {
        if (!tree.isExpanded(model.IndexOf(node)))
            return;
        zustand.FOffen.push_back(tree.PathOf(node));
        for (int i = 0; i < node->ChildCount(); ++i)
            merke(node->Child(i));
    };
    for (int row = 0; row < model.rowCount(); ++row)
        merke(model.NodeOf(model.index(row, 0)));
    if (const TObjectTreeNode* aktuell = tree.CurrentNode())
        zustand.FAktuell = tree.PathOf(aktuell);
    return zustand;
}

void TBaumZustand::Herstellen(TVirtualObjectTree& tree) const {
    for (const TObjectTreePath& pfad : FOffen)
        if (TObjectTreeNode* node = GanzerPfad(tree, pfad))
            tree.expand(tree.Model().IndexOf(node));
    if (TObjectTreeNode* node = GanzerPfad(tree, FAktuell)) {
        tree.SetCurrentNode(node);
        tree.scrollTo(tree.Model().IndexOf(node));
    }
}
