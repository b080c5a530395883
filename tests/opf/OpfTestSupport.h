#pragma once
// Connects the framework to a fresh test database through the plain TtiDatabase layer, and leaves the framework
// as at program start (no groups, no databases, no identifier blocks) when the case ends.
#include "opf/Database.h"
#include "opf/OPFManager.h"
#include "opf/OidPrinter.h"
#include "support/TestDatabase.h"

namespace verko::test {

class OpfTestDatabase {
public:
    OpfTestDatabase() {
        TtiOPFManager& manager = TtiOPFManager::Get();
        manager.Reset();
        manager.PersistenceLayers().RegisterLayer(QStringLiteral("Test"),
                                                  [] { return std::make_unique<TtiDatabase>(); });
        manager.PersistenceLayers().SetDefaultLayerName(QStringLiteral("Test"));
        manager.ConnectDatabase(DatabaseName(), FDb.Server().user, FDb.Server().password);
    }
    ~OpfTestDatabase() { TtiOPFManager::Get().Reset(); }
    OpfTestDatabase(const OpfTestDatabase&) = delete;
    OpfTestDatabase& operator=(const OpfTestDatabase&) = delete;

    // The framework's name of this database: "host:port:schema".
    QString DatabaseName() const {
        return QStringLiteral("%1:%2:%3").arg(FDb.Server().host).arg(FDb.Server().port).arg(FDb.Name());
    }
    const TestDatabase& Db() const { return FDb; }
    TtiDatabasePool& Pool() const { return TtiOPFManager::Get().PersistenceLayers().Pool(); }

private:
    TestDatabase FDb;
};

} // namespace verko::test
