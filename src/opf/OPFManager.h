#pragma once
// TtiOPFManager: the framework's one point of entry for the model: the persistence layers with their connection
// pools, the visitor groups, the identifier generator, and the standard groups that Read, ReadPK, ReadThis and
// Save of an object run. Process-wide; tests call Reset between cases.
#include "opf/OidGenerator.h"
#include "opf/PersistenceLayer.h"
#include "opf/VisitorManager.h"

#include <QtCore/QString>

inline const QString cStandardTaskRead = QStringLiteral("StandardTask_Read");
inline const QString cStandardTaskReadPK = QStringLiteral("StandardTask_ReadPK");
inline const QString cStandardTaskReadThis = QStringLiteral("StandardTask_ReadThis");
inline const QString cStandardTaskSave = QStringLiteral("StandardTask_Save");

class TtiOPFManager {
public:
    static TtiOPFManager& Get();

    TtiPersistenceLayers& PersistenceLayers() { return FLayers; }
    TtiVisitorManager& VisitorManager() { return FVisitorManager; }
    TOIDGenerator& OIDGenerator() { return FOIDGenerator; }

    void ConnectDatabase(const QString& databaseName, const QString& userName, const QString& password,
                         const QString& layerName = QString()) {
        FLayers.ConnectDatabase(databaseName, userName, password, layerName);
    }

    template <class T> void RegReadVisitor() { FVisitorManager.RegisterVisitor<T>(cStandardTaskRead); }
    template <class T> void RegReadPKVisitor() { FVisitorManager.RegisterVisitor<T>(cStandardTaskReadPK); }
    template <class T> void RegReadThisVisitor() { FVisitorManager.RegisterVisitor<T>(cStandardTaskReadThis); }
    template <class T> void RegSaveVisitor() { FVisitorManager.RegisterVisitor<T>(cStandardTaskSave); }

    void ExecuteVisitorGroup(const QString& groupName, TtiObject& object, const QString& databaseName = QString(),
                             const QString& layerName = QString()) {
        FVisitorManager.Execute(groupName, object, databaseName, layerName);
    }
    void Read(TtiObject& object) { ExecuteVisitorGroup(cStandardTaskRead, object); }
    void ReadPK(TtiObject& object) { ExecuteVisitorGroup(cStandardTaskReadPK, object); }
    void ReadThis(TtiObject& object) { ExecuteVisitorGroup(cStandardTaskReadThis, object); }
    void Save(TtiObject& object) { ExecuteVisitorGroup(cStandardTaskSave, object); }
    // One save run over several objects: all of them are written in one transaction or none is.
    void Save(const std::vector<TtiObject*>& objects) { FVisitorManager.Execute(cStandardTaskSave, objects); }

    // As at program start: no visitor groups, no connected databases, no identifier blocks at hand. Registered
    // persistence layers stay (a layer registers itself once at start-up), as does the log route.
    void Reset();

private:
    TtiOPFManager() = default;

    TtiPersistenceLayers FLayers;
    TtiVisitorManager FVisitorManager{FLayers};
    TOIDGenerator FOIDGenerator{FLayers};
};
