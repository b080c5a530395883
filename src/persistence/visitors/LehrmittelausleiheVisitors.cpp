// Loan kinds are deleted logically; the list keeps deleted kinds (posDeleted), so year records that refer to one
// still show it.
#include "persistence/visitors/LehrmittelausleiheVisitors.h"

#include "model/LehrmittelausleihenListe.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// Shared by the single read and the list read, so both SELECTs must name each column fetched here.
// Id and Deleted are left to the callers, because the two reads treat them differently.
// UpdateCount is kept in the object since a later update or delete compares it with the row.
void MapLehrmittelausleihe(const TtiQuery& query, TLehrmittelausleihe& art) {
    art.SetUpdateCount(query.FieldAsInteger(QStringLiteral("UpdateCount")));
    art.SetBezeichnung(query.FieldAsString(QStringLiteral("Bezeichnung")));
    art.SetProzent(query.FieldAsFloat(QStringLiteral("Prozent")));
    art.SetLeihtAus(query.FieldAsBoolean(QStringLiteral("LeihtAus")));
}

// Binds just the three values that INSERT and UPDATE have in common; the key and the counters
// differ between the two statements and are bound by each visitor's FillParams.
void FillLehrmittelausleiheParams(TtiQuery& query, const TLehrmittelausleihe& art) {
    query.SetParamAsString(QStringLiteral("Bezeichnung"), art.Bezeichnung());
    query.SetParamAsFloat(QStringLiteral("Prozent"), art.Prozent());
    query.SetParamAsBoolean(QStringLiteral("LeihtAus"), art.LeihtAus());
}

} // namespace

class TVisLehrmittelausleihe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TLehrmittelausleihe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Deleted, Bezeichnung, Prozent, LeihtAus FROM   lehrmittelausleihe WHERE Id = :Id)"));
    }
    // The key comes from the visited object itself, so its OID must be set before the visit.
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TLehrmittelausleihe& art = *VisitedAs<TLehrmittelausleihe>();
        MapLehrmittelausleihe(Query(), art);
        art.SetObjectState(posClean);
    }
};

// Builds the whole list from one statement without parameters, hence no FillParams. With no WHERE
// clause, logically deleted rows arrive too and are told apart by their object state.
class TVisLehrmittelausleihenListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TLehrmittelausleihenListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Deleted, Bezeichnung, Prozent, LeihtAus FROM   lehrmittelausleihe)"));
    }
    void MapRowToObject() override {
        auto art = std::make_unique<TLehrmittelausleihe>();
        art->OID().AssignFromTIQuery(Query());
        MapLehrmittelausleihe(Query(), *art);
        // A row with Deleted = True enters the list as posDeleted, any other as posClean.
        art->SetObjectState(Query().FieldAsBoolean(QStringLiteral("Deleted")) ? posDeleted : posClean);
        // Ownership moves to the list here, so key, values and state have to be set beforehand.
        VisitedAs<TLehrmittelausleihenListe>()->Add(std::move(art));
    }
};

class TVisLehrmittelausleihe_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TLehrmittelausleihe>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO lehrmittelausleihe   ( Id, UpdateCount, Bezeichnung, Prozent, LeihtAus ) VALUES   ( :Id, :UpdateCount, :Bezeichnung, :Prozent, :LeihtAus ) )"));
    }
    // The insert stores the object's own UpdateCount as the starting value for later comparisons.
    // Deleted is not among the columns, so the table's default decides it.
    void FillParams() override {
        const TLehrmittelausleihe& art = *VisitedAs<TLehrmittelausleihe>();
        art.OID().AssignToTIQuery(Query());
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), art.UpdateCount());
        FillLehrmittelausleiheParams(Query(), art);
    }
};

// The UPDATE matches on Id and UpdateCount together: if the object was read with count 4 and the
// row now holds 5, no row matches and the newer data stays.
class TVisLehrmittelausleihe_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TLehrmittelausleihe>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE lehrmittelausleihe SET   UpdateCount = :NewUpdateCount,   Bezeichnung = :Bezeichnung,   Prozent = :Prozent,   LeihtAus = :LeihtAus WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        // The inherited call has to stay: the helper below binds neither :Id nor :UpdateCount nor
        // :NewUpdateCount.
        TVisOwnedQryUpdateCheck::FillParams();
        FillLehrmittelausleiheParams(Query(), *VisitedAs<TLehrmittelausleihe>());
    }
};

// Needs no FillParams of its own, as the statement has only the key and the two counters, which
// the base class binds. The row stays in the table, and the count check works as in the update.
class TVisLehrmittelausleihe_Delete : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TLehrmittelausleihe>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE lehrmittelausleihe SET   UpdateCount = :NewUpdateCount, Deleted = True WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
};

// The header declares only this function, so a new visitor class also needs a line here to be
// reachable by its name.
void RegisterLehrmittelausleiheVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisLehrmittelausleihe_Read>(QStringLiteral("TVisLehrmittelausleihe_Read"));
    registry.Add<TVisLehrmittelausleihenListe_Read>(QStringLiteral("TVisLehrmittelausleihenListe_Read"));
    registry.Add<TVisLehrmittelausleihe_Create>(QStringLiteral("TVisLehrmittelausleihe_Create"));
    registry.Add<TVisLehrmittelausleihe_Update>(QStringLiteral("TVisLehrmittelausleihe_Update"));
    registry.Add<TVisLehrmittelausleihe_Delete>(QStringLiteral("TVisLehrmittelausleihe_Delete"));
}
