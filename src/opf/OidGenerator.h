#pragma once
// New object identifiers, unique across all tables and across every program that shares the database. They are
// handed out in blocks of 100 from the one-row table next_oid: one short transaction of the generator's own runs
// "UPDATE next_oid SET OID = OID + 1" and reads OID; with high = OID - 1 the block is high*100 .. high*100+99.
// The next block is fetched when one is used up. The transaction runs on a pooled connection of its own, never on
// the connection of a group run, so a rollback of that run does not give a block back twice.
#include "opf/Oid.h"

#include <QtCore/QString>
#include <map>

class TtiDatabase;
class TtiPersistenceLayers;

class TOIDGenerator {
public:
    static constexpr qint64 BlockSize = 100;

    explicit TOIDGenerator(TtiPersistenceLayers& layers) : FLayers(layers) {}

    // The next identifier of the database (empty names: the defaults).
    TOID NextOID(const QString& databaseName = QString(), const QString& layerName = QString());
    // The same with blocks fetched on the given connection, which must not be in a transaction.
    TOID NextOID(TtiDatabase& database);
    // Forgets the blocks at hand.
    void Reset() { FBlocks.clear(); }

    // While one lives on the thread, a fetch takes `bloecke` blocks at once ("OID = OID + bloecke"): the same
    // identifiers as that many fetches one after the other, in one short transaction, for a run that makes
    // thousands of objects. What is left of them at its end stays handed out, as a block does.
    class TVorrat {
    public:
        explicit TVorrat(int bloecke);
        ~TVorrat();
        TVorrat(const TVorrat&) = delete;
        TVorrat& operator=(const TVorrat&) = delete;

    private:
        int FVorher;
    };

private:
    struct TBlock {
        qint64 Next = 0;
        qint64 Last = -1;
    };
    static TBlock FetchBlock(TtiDatabase& database);
    static TOID Take(TBlock& block) { return TOID(block.Next++); }

    TtiPersistenceLayers& FLayers;
    std::map<QString, TBlock> FBlocks;
};
