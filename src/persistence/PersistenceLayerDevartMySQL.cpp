#include "persistence/PersistenceLayerDevartMySQL.h"

#include "opf/OPFManager.h"

TtiPersistenceLayerDevartMySQL::TtiPersistenceLayerDevartMySQL(TMySQLProgramVersionCheck check)
    : TtiPersistenceLayer(cMySQLPersistenceLayerName, [check] { return std::make_unique<TtiDatabaseMySQL>(check); }) {}

void TtiPersistenceLayerDevartMySQL::AssignPersistenceLayerDefaults(TtiPersistenceLayerDefaults& defaults) const {
    defaults = TtiPersistenceLayerDefaults();
    defaults.PersistenceLayerName = cMySQLPersistenceLayerName;
    defaults.DatabaseName = QStringLiteral("Demo");
    defaults.IsDatabaseNameFilePath = false;
    defaults.UserName = QStringLiteral("root");
    defaults.Password.clear();
    defaults.CanCreateDatabase = true;
    defaults.CanSupportMultiUser = true;
    defaults.CanSupportSQL = true;
}

void TtiPersistenceLayerDevartMySQL::Register(TMySQLProgramVersionCheck check) {
    TtiOPFManager::Get().PersistenceLayers().RegisterLayer(std::make_unique<TtiPersistenceLayerDevartMySQL>(check));
}

void TtiPersistenceLayerDevartMySQL::Unregister() {
    TtiPersistenceLayers& layers = TtiOPFManager::Get().PersistenceLayers();
    if (!layers.IsRegistered(cMySQLPersistenceLayerName))
        return;
    layers.Layer(cMySQLPersistenceLayerName).RemoveAllPools();
    layers.UnregisterLayer(cMySQLPersistenceLayerName);
}
