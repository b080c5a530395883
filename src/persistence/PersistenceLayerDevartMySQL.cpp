/*
 * Supplies the framework with the MySQL persistence layer: a factory for its databases, the
 * connection defaults, and German names for records in messages. Register and Unregister work on
 * the layer list of the one TtiOPFManager, under the name cMySQLPersistenceLayerName. RecordName
 * climbs from an object through its owners until the table of kinds knows one of them.
 */
#include "persistence/PersistenceLayerDevartMySQL.h"

#include "opf/OPFManager.h"
#include "opf/Object.h"

namespace {

// The model's classes a user knows as records, with their German kind; a class is found through the classes it
// derives from (a pupil is a person, a kind of designation a catalogue entry).
struct TRecordKind {
    const char* ClassName;
    const char* Kind;
};
// The first matching row wins, so a derived class must stand above its base: with TPerson before
// TSchueler, a pupil would be called "Die Person".
constexpr TRecordKind cRecordKinds[] = {
    {"TSchueler", "Der Schüler"},
    {"TLehrer", "Der Lehrer"},
    {"TVerantwortlicher", "Der Erziehungsberechtigte"},
    {"TPerson", "Die Person"},
    {"TGruppe", "Die Gruppe"},
    {"TKurs", "Der Kurs"},
    {"TFach", "Das Fach"},
    {"TSchuljahr", "Das Schuljahr"},
    {"TSchulgliederung", "Die Schulgliederung"},
    {"TSchule", "Die Schule"},
    {"TStandort", "Der Standort"},
    {"TSchulform", "Die Schulform"},
    {"tBenutzer", "Der Benutzer"},
    {"tRolle", "Die Rolle"},
    {"TAttributTyp", "Das Attribut"},
    {"TOrt", "Der Ort"},
    {"tNachbarschule", "Die Nachbarschule"},
    {"TBezeichnung", "Der Katalogeintrag"},
};

const char* KindOf(const TtiObject& object) {
    // QObject::inherits compares class names along the meta-object chain, so a class renamed in
    // the model silently loses its row here.
    for (const TRecordKind& row : cRecordKinds)
        if (object.inherits(row.ClassName))
            return row.Kind;
    return nullptr;
}

} // namespace

// The factory captures check by value, so every database it makes later gets the same setting,
// long after this constructor has returned.
TtiPersistenceLayerDevartMySQL::TtiPersistenceLayerDevartMySQL(TMySQLProgramVersionCheck check)
    : TtiPersistenceLayer(cMySQLPersistenceLayerName, [check] { return std::make_unique<TtiDatabaseMySQL>(check); }) {}

void TtiPersistenceLayerDevartMySQL::AssignPersistenceLayerDefaults(TtiPersistenceLayerDefaults& defaults) const {
    // Starting from a fresh value clears whatever the caller had in fields that are not set below.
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
    // The pools go first, while the layer can still be looked up by its name.
    layers.Layer(cMySQLPersistenceLayerName).RemoveAllPools();
    layers.UnregisterLayer(cMySQLPersistenceLayerName);
}

QString TtiPersistenceLayerDevartMySQL::RecordName(const TtiObject& object) const {
    // Starts with the object itself. An address that has no row of its own but is owned by a pupil
    // ends at the pupil; a chain that runs out at a null owner falls back to the base class's
    // wording.
    for (const TtiObject* record = &object; record; record = record->Owner())
        if (const char* kind = KindOf(*record))
            return RecordText(QString::fromUtf8(kind), *record);
    return TtiPersistenceLayer::RecordName(object);
}
