#pragma once
// Persistence layers by name (the MySQL layer registers "MySQL" at start-up), each with the factory of its
// TtiDatabase class and the connection pools of the databases connected through it. Layer names are compared
// without regard to case; database names exactly. The first layer registered is the default layer, the first
// database connected the default database; an empty name in any call means the default.
#include "opf/DatabasePool.h"

#include <QtCore/QString>
#include <map>
#include <memory>
#include <vector>

class TtiObject;

// What a layer proposes for a new connection (a login dialog's defaults) and what it can do.
struct TtiPersistenceLayerDefaults {
    QString PersistenceLayerName;
    QString DatabaseName;
    bool IsDatabaseNameFilePath = false;
    QString UserName;
    QString Password;
    bool CanCreateDatabase = false;
    bool CanSupportMultiUser = false;
    bool CanSupportSQL = false;
};

class TtiPersistenceLayer {
public:
    TtiPersistenceLayer(QString name, TtiDatabaseFactory factory)
        : FName(std::move(name)), FFactory(std::move(factory)) {}
    virtual ~TtiPersistenceLayer();
    TtiPersistenceLayer(const TtiPersistenceLayer&) = delete;
    TtiPersistenceLayer& operator=(const TtiPersistenceLayer&) = delete;

    // Default: the layer's name, nothing else.
    virtual void AssignPersistenceLayerDefaults(TtiPersistenceLayerDefaults& defaults) const;

    const QString& Name() const { return FName; }
    const TtiDatabaseFactory& Factory() const { return FFactory; }

    // How the message of a statement the server refused names the object it was for, as the subject of a German
    // sentence ("Der Datensatz "7c" (Id 211)"). Default: the object's caption and identifier (RecordText).
    virtual QString RecordName(const TtiObject& object) const;
    // kind, the caption in quotes (when it is more than the class name) and "(Id n)" (when the object has one).
    static QString RecordText(const QString& kind, const TtiObject& object);

    TtiDatabasePool* FindPool(const QString& databaseName) const;
    TtiDatabasePool& AddPool(const QString& databaseName, const QString& userName, const QString& password);
    // Removing a pool whose connection a group run holds raises EtiOPFProgrammerException.
    void RemovePool(const QString& databaseName);
    void RemoveAllPools();

private:
    QString FName;
    TtiDatabaseFactory FFactory;
    std::map<QString, std::unique_ptr<TtiDatabasePool>> FPools;
};

class TtiPersistenceLayers {
public:
    // A layer of the same name is replaced, its databases disconnected.
    void RegisterLayer(const QString& name, TtiDatabaseFactory factory);
    void RegisterLayer(std::unique_ptr<TtiPersistenceLayer> layer);
    void UnregisterLayer(const QString& name);
    bool IsRegistered(const QString& name) const;
    // EtiOPFException when no such layer is registered.
    TtiPersistenceLayer& Layer(const QString& name = QString()) const;

    QString DefaultLayerName() const;
    void SetDefaultLayerName(const QString& name) { FDefaultLayerName = name; }
    const QString& DefaultDatabaseName() const { return FDefaultDatabaseName; }
    void SetDefaultDatabaseName(const QString& name) { FDefaultDatabaseName = name; }

    // Opens a first connection of the database (so a failed login raises here) and keeps it in the database's
    // pool; a database connected again gets a new pool with the new user and password.
    void ConnectDatabase(const QString& databaseName, const QString& userName, const QString& password,
                         const QString& layerName = QString());
    bool IsConnected(const QString& databaseName = QString(), const QString& layerName = QString()) const;
    void DisconnectDatabase(const QString& databaseName = QString(), const QString& layerName = QString());
    // Every pool of every layer, and the default database name; the layers stay registered.
    void DisconnectAll();
    // EtiOPFException when the database is not connected.
    TtiDatabasePool& Pool(const QString& databaseName = QString(), const QString& layerName = QString()) const;

private:
    QString ResolveDatabaseName(const QString& databaseName) const {
        return databaseName.isEmpty() ? FDefaultDatabaseName : databaseName;
    }

    std::vector<std::unique_ptr<TtiPersistenceLayer>> FLayers;
    QString FDefaultLayerName;
    QString FDefaultDatabaseName;
};
