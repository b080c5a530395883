/*
 * Turns script names into version steps and finds the best chain among them. Assign grows the tree
 * entry by entry from the sorted list; FindBestPath then walks it depth first, keeping the current
 * chain and the best one so far.
 */
#include "persistence/FileNode.h"

#include <QtCore/QRegularExpression>
#include <algorithm>
#include <limits>

bool TFileEntry::ParseFileName(const QString& fileName, TVersionRec& from, TVersionRec& to) {
    static const QRegularExpression pattern(QStringLiteral("^ver([0-9]+).([0-9]+)to([0-9]+).([0-9]+).sql$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return false;
    qint32 numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // The pattern admits digits of any length, so a number above 2147483647 is caught here.
        numbers[i] = match.captured(i + 1).toInt(&ok);
        if (!ok)
            return false;
    }
    from = {numbers[0], numbers[1]};
    to = {numbers[2], numbers[3]};
    return true;
}

void TFileEntryList::Sort() {
    std::stable_sort(begin(), end(),
                     [](const TFileEntry& a, const TFileEntry& b) { return a.VersionFrom() < b.VersionFrom(); });
}

// Subtrees already past the from-version are skipped. One script may be inserted several times:
// with 1.0 to 1.2 and 1.0 to 1.1 to 1.2 present, 1.2 to 1.3 hangs below both 1.2 nodes.
void TFileNode::InsertInTree(const QString& fileName, TVersionRec from, TVersionRec to) {
    for (const auto& child : FSubNodes) {
        if (child->VersionTo() <= from)
            child->InsertInTree(fileName, from, to);
    }
    if (FVersionTo == from)
        FSubNodes.push_back(std::make_unique<TFileNode>(fileName, from, to));
}

void TFileNode::Assign(const TFileEntryList& entries) {
    for (const TFileEntry& entry : entries)
        InsertInTree(entry.Filename(), entry.VersionFrom(), entry.VersionTo());
}

void TFileNode::FindBestPathRec(TFileEntryList& chain, TBest& best) const {
    chain.emplace_back(FFilename, FVersionFrom, FVersionTo);
    for (const auto& child : FSubNodes)
        child->FindBestPathRec(chain, best);
    // The strict comparison of lengths keeps the first of equal chains.
    if (FVersionTo > best.Version || (FVersionTo == best.Version && chain.size() < best.Length)) {
        best.Version = FVersionTo;
        best.Length = chain.size();
        best.Path = chain;
    }
    chain.pop_back();
}

void TFileNode::FindBestPath(TFileEntryList& path) const {
    // With this start the root becomes the first best, a chain of length 1, which yields an empty
    // path below.
    TBest best{FVersionTo, std::numeric_limits<std::size_t>::max(), {}};
    TFileEntryList chain;
    FindBestPathRec(chain, best);
    path.clear();
    if (best.Path.size() > 1)
        path.assign(best.Path.begin() + 1, best.Path.end());
}
