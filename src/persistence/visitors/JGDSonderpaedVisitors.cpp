// Entries are inserted and deleted physically, never updated; the table has no version column. An entry whose kind
// is no longer in the catalogue reads with a null kind.
#include "persistence/visitors/JGDSonderpaedVisitors.h"

#include "base/Exception.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/ExportSchuelerListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Sonderpaed.h"
#include "opf/VisitorUpdate.h"
#include "persistence/VisListenweiseRead.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisitorFactoryRegistry.h"
#include "persistence/visitors/VisitorIds.h"

// Moves the special-needs entries of year records between the table and their lists in memory. A
// read starts at an empty list, takes the key from the year record that owns it and adds one
// finished entry per row. The set-based reader inherits that row mapping and replaces the
// statement, pairing each target list with its year record's key. Writes go by the state of the
// single entry: posCreate leads to an insert, posDelete to a delete.
class TVisJGDSonderpaedListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TJGDSonderpaedListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT I.Id, I.JahrgangsdatenID, I.SonderpaedID from jgdsonderpaed I WHERE  I.JahrgangsdatenID = :JahrgangsdatenID ORDER By I.SonderpaedID)"));
    }
    void FillParams() override {
        // The list has no key of its own, so its owner's is used; a list without owner passes a
        // null identifier, and in SQL a comparison with NULL matches no row.
        const TtiObject* jgd = Visited()->Owner();
        SetIdParamOrNull(Query(), QStringLiteral("JahrgangsdatenID"), jgd ? jgd->OID() : TOID());
    }
    void MapRowToObject() override {
        auto eintrag = std::make_unique<TJGDSonderpaed>();
        eintrag->OID().AssignFromTIQuery(Query());
        const qint64 key = Query().FieldAsInteger(QStringLiteral("SonderpaedID"));
        // The row holds just the key of the kind, so the entry gets whatever the application's
        // catalogue finds for it at this moment.
        eintrag->SetSonderpaed(AppData().SonderpaedListe()->Find(key));
        // Set after the fields, so that the entry ends clean whatever the setters did to its
        // state; the insert and delete visitors then pass it over.
        eintrag->SetObjectState(posClean);
        VisitedAs<TJGDSonderpaedListe>()->Add(std::move(eintrag));
    }
};

// The special-needs lists of a group's year records, for all records of the list at once; or of the year records
// of all pupils of an export list.
class TVisListenJGDSonderpaedListe_Read : public TVisListenweise_Read<TVisJGDSonderpaedListe_Read> {
protected:
    // ListenSchluessel repeats the year record's key and has to match the keys from SammleZiele.
    // With records 11 and 12 in the group, their rows may come interleaved, yet within each record
    // they keep the single read's order by kind.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT I.Id, I.JahrgangsdatenID, I.SonderpaedID, I.JahrgangsdatenID ListenSchluessel from jgdsonderpaed I WHERE  I.JahrgangsdatenID IN (SELECT Id FROM jahrgangsdaten WHERE GruppeId = :Id) ORDER By I.SonderpaedID)");
    }
    QString ListenSQLFuer(const TtiObjectList& liste) const override {
        if (qobject_cast<const TExportSchuelerListe*>(&liste))
            return ListenPersonenSQL(
                liste,
                QStringLiteral(
                    R"(SELECT I.Id, I.JahrgangsdatenID, I.SonderpaedID, I.JahrgangsdatenID ListenSchluessel from jgdsonderpaed I WHERE  I.JahrgangsdatenID IN (SELECT j.Id FROM jahrgangsdaten j WHERE j.SchuelerId IN ({P})) ORDER By I.JahrgangsdatenID, I.SonderpaedID, I.Id)"));
        // The exact class is compared: a list class derived from TAktiveJahrgangsdatenListe gets
        // an empty text here, where qobject_cast would have let it through.
        return liste.metaObject() == &TAktiveJahrgangsdatenListe::staticMetaObject ? ListenSQL() : QString();
    }
    void SammleZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele) const override {
        // Two levels deep: the targets are the year records each pupil holds by now, so a pupil
        // whose records are not read yet contributes none.
        if (const auto* export_ = qobject_cast<const TExportSchuelerListe*>(&liste)) {
            for (const TSchueler* schueler : *export_)
                for (TSchuelerJahrgangsdaten* jgd : *schueler->Jahrgangsdaten())
                    ziele.emplace_back(jgd->OID().AsInteger(), jgd->JGDSonderpaedListe());
            return;
        }
        // The cast is unchecked and relies on the items being TAktiveJahrgangsdaten, as in the one
        // other list class that ListenSQLFuer serves.
        for (TtiObject* jgd : liste)
            ziele.emplace_back(jgd->OID().AsInteger(), static_cast<TAktiveJahrgangsdaten*>(jgd)->JGDSonderpaedListe());
    }
};

class TVisJGDSonderpaed_Create : public TtiVisitorUpdate {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TJGDSonderpaed>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO jgdsonderpaed (  Id, JahrgangsdatenId, SonderpaedID ) VALUES (  :Id, :JahrgangsdatenId, :SonderpaedID ))"));
    }
    void FillParams() override {
        const TJGDSonderpaed& eintrag = *VisitedAs<TJGDSonderpaed>();
        // The entry's parent is the year record that holds its list.
        const TtiObject* liste = eintrag.Owner();
        const TtiObject* jgd = liste ? liste->Owner() : nullptr;
        // Checked before anything is bound, so an entry outside a list, or in a list without
        // owner, ends in an error naming its Id.
        if (!jgd)
            throw Exception(QStringLiteral("Der Förderbedarf %1 gehört zu keinen Jahrgangsdaten und kann nicht "
                                           "gespeichert werden.")
                                .arg(eintrag.OID().AsString()));
        eintrag.OID().AssignToTIQuery(Query());
        jgd->OID().AssignToTIQuery(Query(), QStringLiteral("JahrgangsdatenId"));
        SetIdParamOrNull(Query(), QStringLiteral("SonderpaedID"), eintrag.SonderpaedID());
    }
};

class TVisJGDSonderpaed_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TJGDSonderpaed>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM jgdsonderpaed WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

void RegisterJGDSonderpaedVisitorFactories(TVisitorFactoryRegistry& registry) {
    // The names are separate texts: renaming a class leaves its registered name as it was.
    registry.Add<TVisListenJGDSonderpaedListe_Read>(QStringLiteral("TVisListenJGDSonderpaedListe_Read"));
    registry.Add<TVisJGDSonderpaedListe_Read>(QStringLiteral("TVisJGDSonderpaedListe_Read"));
    registry.Add<TVisJGDSonderpaed_Create>(QStringLiteral("TVisJGDSonderpaed_Create"));
    registry.Add<TVisJGDSonderpaed_Delete>(QStringLiteral("TVisJGDSonderpaed_Delete"));
}
