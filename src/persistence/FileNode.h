#pragma once
// The chains of update scripts: each script "ver<M>.<m>to<N>.<n>.sql" leads the database from one version to
// another. The tree's root is the database's version; a script hangs below every node whose to-version is its
// from-version, so every sequence of scripts whose versions join end to start is a path from the root.
#include <QtCore/QString>
#include <compare>
#include <memory>
#include <vector>

struct TVersionRec {
    qint32 Major = 0;
    qint32 Minor = 0;
    // Ordered by Major, then Minor.
    friend auto operator<=>(const TVersionRec&, const TVersionRec&) = default;
};

class TFileEntry {
public:
    TFileEntry() = default;
    TFileEntry(QString fileName, TVersionRec from, TVersionRec to)
        : FFilename(std::move(fileName)), FVersionFrom(from), FVersionTo(to) {}

    const QString& Filename() const { return FFilename; }
    TVersionRec VersionFrom() const { return FVersionFrom; }
    TVersionRec VersionTo() const { return FVersionTo; }

    // The versions of a script's file name ("^ver([0-9]+).([0-9]+)to([0-9]+).([0-9]+).sql$", any case, the dots
    // matching any character); false when it does not match or a number does not fit.
    static bool ParseFileName(const QString& fileName, TVersionRec& from, TVersionRec& to);

private:
    QString FFilename;
    TVersionRec FVersionFrom;
    TVersionRec FVersionTo;
};

class TFileEntryList : public std::vector<TFileEntry> {
public:
    // By from-version, ascending; entries of the same from-version keep their order.
    void Sort();
};

class TFileNode {
public:
    TFileNode(QString fileName, TVersionRec from, TVersionRec to)
        : FFilename(std::move(fileName)), FVersionFrom(from), FVersionTo(to) {}
    // The root: the database's version, no file.
    explicit TFileNode(TVersionRec current) : FVersionFrom(current), FVersionTo(current) {}

    const QString& Filename() const { return FFilename; }
    TVersionRec VersionFrom() const { return FVersionFrom; }
    TVersionRec VersionTo() const { return FVersionTo; }
    const std::vector<std::unique_ptr<TFileNode>>& SubNodes() const { return FSubNodes; }

    void InsertInTree(const QString& fileName, TVersionRec from, TVersionRec to);
    // Every entry of the (sorted) list, in order.
    void Assign(const TFileEntryList& entries);
    // The chain to the highest version with the fewest scripts (the first found among equals), without the root;
    // empty when no chain leads above the root's version.
    void FindBestPath(TFileEntryList& path) const;

private:
    struct TBest {
        TVersionRec Version;
        std::size_t Length;
        TFileEntryList Path;
    };
    void FindBestPathRec(TFileEntryList& chain, TBest& best) const;

    QString FFilename;
    TVersionRec FVersionFrom;
    TVersionRec FVersionTo;
    std::vector<std::unique_ptr<TFileNode>> FSubNodes;
};
