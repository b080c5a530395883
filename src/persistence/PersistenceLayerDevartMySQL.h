#pragma once
// TtiPersistenceLayerDevartMySQL: the persistence layer "MySQL" of the program, whose connections are
// TtiDatabaseMySQL and whose queries are TtiQueryMySQL. The program registers it once at start-up (before its
// first ConnectDatabase) and unregisters it at the end; tests do the same around their cases.
#include "opf/PersistenceLayer.h"
#include "persistence/DatabaseMySQL.h"

inline const QString cMySQLPersistenceLayerName = QStringLiteral("MySQL");

class TtiPersistenceLayerDevartMySQL : public TtiPersistenceLayer {
public:
    explicit TtiPersistenceLayerDevartMySQL(TMySQLProgramVersionCheck check = pvcCompareAndRecord);

    static QString GetPersistenceLayerName() { return cMySQLPersistenceLayerName; }
    // Layer "MySQL", database "Demo" (not a file path), user "root", empty password; can create databases,
    // supports several users and SQL.
    void AssignPersistenceLayerDefaults(TtiPersistenceLayerDefaults& defaults) const override;
    // The record a user knows: the object itself or the nearest of its owners that is a pupil, teacher, guardian,
    // group, course, subject, school year ... ("Der Schüler "Müller, Anna" (Id 1004)" also for the pupil's address),
    // else the object as a "Datensatz".
    QString RecordName(const TtiObject& object) const override;

    // Registers the layer with the framework (replacing an earlier "MySQL" layer and its connections).
    static void Register(TMySQLProgramVersionCheck check = pvcCompareAndRecord);
    // Disconnects its databases and removes it; nothing when it is not registered.
    static void Unregister();
};
