/*
 * Keeps the persistence layers in a list and, inside each layer, one connection pool per database
 * name. Finding, testing or disconnecting a database first resolves an empty name to the default,
 * then picks the layer through Layer, then works on that layer's pool map. Connecting creates the
 * pool first and opens a connection in it second. The registry owns its layers and each layer owns
 * its pools, so a pool reference or pointer is good only until its pool is replaced or removed or
 * its layer goes.
 */
#include "opf/PersistenceLayer.h"

#include "opf/Object.h"
#include "opf/OpfException.h"

TtiPersistenceLayer::~TtiPersistenceLayer() = default;

QString TtiPersistenceLayer::RecordName(const TtiObject& object) const {
    return RecordText(QStringLiteral("Der Datensatz"), object);
}

QString TtiPersistenceLayer::RecordText(const QString& kind, const TtiObject& object) {
    QString text = kind;
    const QString caption = object.Caption();
    // Each piece is filled in by its own arg call before it is appended, so a "%1" inside a
    // caption is not mistaken for the place of the identifier.
    if (!caption.isEmpty() && caption != object.ClassName())
        text += QStringLiteral(" \"%1\"").arg(caption);
    if (!object.OID().IsNull())
        text += QStringLiteral(" (Id %1)").arg(object.OID().AsString());
    return text;
}

void TtiPersistenceLayer::AssignPersistenceLayerDefaults(TtiPersistenceLayerDefaults& defaults) const {
    // Resets the whole struct first, so nothing that another layer filled in before survives.
    defaults = TtiPersistenceLayerDefaults();
    defaults.PersistenceLayerName = FName;
}

TtiDatabasePool* TtiPersistenceLayer::FindPool(const QString& databaseName) const {
    auto found = FPools.find(databaseName);
    return found == FPools.end() ? nullptr : found->second.get();
}

namespace {

// A pool whose connection a group run holds cannot go away under it.
void CheckIdle(const TtiDatabasePool* pool) {
    // A null pool passes, so callers can hand over the result of FindPool for a name that is not
    // connected.
    if (pool && pool->BusyCount() > 0)
        throw EtiOPFProgrammerException(
            QStringLiteral("Database \"%1\" is in use by a visitor group").arg(pool->DatabaseName()));
}

} // namespace

TtiDatabasePool& TtiPersistenceLayer::AddPool(const QString& databaseName, const QString& userName,
                                              const QString& password) {
    CheckIdle(FindPool(databaseName));
    // The new pool is complete before the map is touched: if its construction raises, a pool
    // already stored under the name stays in place. The assignment below then destroys that older
    // pool.
    auto pool = std::make_unique<TtiDatabasePool>(FFactory, databaseName, userName, password);
    TtiDatabasePool& result = *pool;
    FPools[databaseName] = std::move(pool);
    return result;
}

void TtiPersistenceLayer::RemovePool(const QString& databaseName) {
    CheckIdle(FindPool(databaseName));
    FPools.erase(databaseName);
}

void TtiPersistenceLayer::RemoveAllPools() {
    // Checks every pool before the first one is removed, so one busy pool leaves all of this
    // layer's pools in place.
    for (const auto& [name, pool] : FPools)
        CheckIdle(pool.get());
    FPools.clear();
}

void TtiPersistenceLayers::RegisterLayer(const QString& name, TtiDatabaseFactory factory) {
    RegisterLayer(std::make_unique<TtiPersistenceLayer>(name, std::move(factory)));
}

void TtiPersistenceLayers::RegisterLayer(std::unique_ptr<TtiPersistenceLayer> layer) {
    // The new layer goes to the end of the list, not to the place of the one it replaces. With A
    // and B registered, registering A again gives B, A, and B becomes the default unless a default
    // name was set.
    UnregisterLayer(layer->Name());
    FLayers.push_back(std::move(layer));
}

void TtiPersistenceLayers::UnregisterLayer(const QString& name) {
    for (auto it = FLayers.begin(); it != FLayers.end(); ++it)
        if ((*it)->Name().compare(name, Qt::CaseInsensitive) == 0) {
            FLayers.erase(it);
            // The erase invalidates the iterator, so the loop must not go on.
            return;
        }
}

bool TtiPersistenceLayers::IsRegistered(const QString& name) const {
    for (const auto& layer : FLayers)
        if (layer->Name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TtiPersistenceLayers::DefaultLayerName() const {
    if (!FDefaultLayerName.isEmpty())
        return FDefaultLayerName;
    return FLayers.empty() ? QString() : FLayers.front()->Name();
}

TtiPersistenceLayer& TtiPersistenceLayers::Layer(const QString& name) const {
    const QString wanted = name.isEmpty() ? DefaultLayerName() : name;
    for (const auto& layer : FLayers)
        if (layer->Name().compare(wanted, Qt::CaseInsensitive) == 0)
            return *layer;
    throw EtiOPFException(QStringLiteral("Persistence layer \"%1\" is not registered").arg(wanted));
}

void TtiPersistenceLayers::ConnectDatabase(const QString& databaseName, const QString& userName,
                                           const QString& password, const QString& layerName) {
    TtiPersistenceLayer& layer = Layer(layerName);
    TtiDatabasePool& pool = layer.AddPool(databaseName, userName, password);
    try {
        pool.ConnectFirst();
    } catch (...) {
        // Without this the pool of a failed login would stay in the map and IsConnected would
        // report true.
        layer.RemovePool(databaseName);
        throw;
    }
    if (FDefaultDatabaseName.isEmpty())
        FDefaultDatabaseName = databaseName;
}

bool TtiPersistenceLayers::IsConnected(const QString& databaseName, const QString& layerName) const {
    // Layer raises for an unknown name; testing first turns that case into a plain false.
    if (!IsRegistered(layerName.isEmpty() ? DefaultLayerName() : layerName))
        return false;
    return Layer(layerName).FindPool(ResolveDatabaseName(databaseName)) != nullptr;
}

void TtiPersistenceLayers::DisconnectDatabase(const QString& databaseName, const QString& layerName) {
    const QString name = ResolveDatabaseName(databaseName);
    Layer(layerName).RemovePool(name);
    // Reached only when the removal did not raise. No other connected database moves up as
    // default: the next successful ConnectDatabase sets it.
    if (name == FDefaultDatabaseName)
        FDefaultDatabaseName.clear();
}

void TtiPersistenceLayers::DisconnectAll() {
    for (const auto& layer : FLayers)
        layer->RemoveAllPools();
    FDefaultDatabaseName.clear();
}

TtiDatabasePool& TtiPersistenceLayers::Pool(const QString& databaseName, const QString& layerName) const {
    const QString name = ResolveDatabaseName(databaseName);
    TtiDatabasePool* pool = Layer(layerName).FindPool(name);
    if (!pool)
        throw EtiOPFException(QStringLiteral("Database \"%1\" is not connected").arg(name));
    return *pool;
}
