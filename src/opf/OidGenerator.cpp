/*
 * Hands out identifiers from blocks in memory and goes to next_oid only when a block is used up.
 * Both NextOID overloads look up their block in FBlocks, refill it through FetchBlock if needed
 * and take the next number. The number of blocks per fetch comes from a thread-wide setting that
 * TVorrat raises for its lifetime.
 */
#include "opf/OidGenerator.h"

#include "opf/OpfException.h"
#include "opf/PersistenceLayer.h"
#include "opf/Query.h"

#include <algorithm>

namespace {

thread_local int tBloecke = 1;

} // namespace

// The previous value is kept so that nested instances restore each other in reverse order; a count
// below 1 is taken as 1.
TOIDGenerator::TVorrat::TVorrat(int bloecke) : FVorher(tBloecke) {
    tBloecke = std::max(bloecke, 1);
}

TOIDGenerator::TVorrat::~TVorrat() {
    tBloecke = FVorher;
}

TOIDGenerator::TBlock TOIDGenerator::FetchBlock(TtiDatabase& database) {
    qint64 oid = 0;
    const qint64 bloecke = tBloecke;
    database.StartTransaction();
    try {
        std::unique_ptr<TtiQuery> query = database.CreateQuery();
        query->SetSQLText(bloecke == 1 ? QStringLiteral("UPDATE next_oid SET OID = OID + 1")
                                       : QStringLiteral("UPDATE next_oid SET OID = OID + %1").arg(bloecke));
        const qint64 rows = query->ExecSQL();
        query->SetSQLText(QStringLiteral("SELECT OID FROM next_oid"));
        query->Open();
        // Checked before the commit, so a missing or extra row rolls the update back.
        if (rows != 1 || query->Eof())
            throw EtiOPFException(QStringLiteral("Table next_oid must hold exactly one row"));
        oid = query->FieldAsInteger(QStringLiteral("OID"));
        query->Close();
        database.Commit();
    } catch (...) {
        database.RollBack();
        throw;
    }
    // With bloecke = 3 and OID going from 7 to 10, high is 7 and the block runs from 700 to 999.
    const qint64 high = oid - bloecke;
    return TBlock{high * BlockSize, high * BlockSize + bloecke * BlockSize - 1};
}

TOID TOIDGenerator::NextOID(const QString& databaseName, const QString& layerName) {
    const QString layer = layerName.isEmpty() ? FLayers.DefaultLayerName() : layerName;
    const QString database = databaseName.isEmpty() ? FLayers.DefaultDatabaseName() : databaseName;
    // Layer names differing only in case share a block; the database name is used as given.
    TBlock& block = FBlocks[layer.toLower() + QLatin1Char('\n') + database];
    // A new map entry starts with Next 0 and Last -1, so it counts as used up and is fetched at
    // once.
    if (block.Next > block.Last) {
        TtiDatabaseLock lock(FLayers.Pool(database, layer));
        block = FetchBlock(lock.Database());
    }
    return Take(block);
}

TOID TOIDGenerator::NextOID(TtiDatabase& database) {
    TBlock& block = FBlocks[QLatin1Char('\n') + database.DatabaseName()];
    if (block.Next > block.Last)
        block = FetchBlock(database);
    return Take(block);
}
