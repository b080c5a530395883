// Procedures are deleted physically. Empty dates are stored as NULL; the end is read through its setter, so a
// stored NULL or an end before the start reads as the start date. Both readers handle only the first object of a
// run: reading one pupil's procedures never reads another pupil's list met further down the same walk.
#include "persistence/visitors/BefristeterVorgangVisitors.h"

#include "model/BefristeteVorgaengeListe.h"
#include "model/Schueler.h"
#include "persistence/VisListenweiseRead.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"
#include "persistence/visitors/VisitorIds.h"

namespace {

// Shared by the single and the list read, whose SELECTs must both supply these four columns. The
// identifier is not set here: the single read already has it, and the list read assigns it
// beforehand.
void MapVorgang(const TtiQuery& query, TBefristeterVorgang& vorgang) {
    vorgang.SetUpdateCount(query.FieldAsInteger(QStringLiteral("UpdateCount")));
    vorgang.SetVorgang(query.FieldAsString(QStringLiteral("Vorgang")));
    // The start must be set before the end, because the setter of the end compares with it. With a
    // start on day 10, a stored end on day 5 or a NULL becomes day 10; in the other order the
    // comparison would use a start not yet read.
    vorgang.SetVon(DateField(query, QStringLiteral("Von")));
    vorgang.SetBis(DateField(query, QStringLiteral("Bis")));
    vorgang.SetObjectState(posClean);
}

// Binds what insert and update have in common. The end is written as the object holds it, so a
// procedure read with a NULL end, which then carries its start date, stores that date at its next
// update.
void FillVorgangParams(TtiQuery& query, const TBefristeterVorgang& vorgang) {
    query.SetParamAsString(QStringLiteral("Vorgang"), vorgang.Vorgang());
    SetDateParam(query, QStringLiteral("Von"), vorgang.Von());
    SetDateParam(query, QStringLiteral("Bis"), vorgang.Bis());
}

} // namespace

class TVisBefristeterVorgang_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TBefristeterVorgang>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(R"(SELECT   UpdateCount, Vorgang, Von, Bis FROM   befristetervorgang WHERE   Id = :Id )"));
        // Set while preparing and not while mapping a row, so the walk also ends after the first
        // object when the query returns no row.
        FContinueVisiting = false;
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override { MapVorgang(Query(), *VisitedAs<TBefristeterVorgang>()); }
};

class TVisBefristeteVorgaengeListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TBefristeteVorgaengeListe>({posEmpty}); }
    void PrepareStatement() override {
        // There is no ORDER BY, so the order of the procedures in the list is not fixed by the
        // query.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Vorgang, Von, Bis FROM   befristetervorgang WHERE   SchuelerId = :SchuelerId )"));
        FContinueVisiting = false;
    }
    // A list without an owner binds NULL, which matches no row, so nothing is added to it.
    void FillParams() override {
        const TtiObject* schueler = Visited()->Owner();
        SetIdParamOrNull(Query(), QStringLiteral("SchuelerId"), schueler ? schueler->OID() : TOID());
    }
    void MapRowToObject() override {
        // Each row becomes a new object that gets its identifier first and its content, ending in
        // posClean, second. The list then takes ownership, so the pointer is not to be used after
        // the move.
        auto vorgang = std::make_unique<TBefristeterVorgang>();
        vorgang->OID().AssignFromTIQuery(Query());
        MapVorgang(Query(), *vorgang);
        VisitedAs<TBefristeteVorgaengeListe>()->Add(std::move(vorgang));
    }
};

class TVisListenBefristeteVorgaengeListe_Read : public TVisListenweise_Read<TVisBefristeteVorgaengeListe_Read> {
protected:
    TPersonenZiele ZielArt() const override { return TPersonenZiele::BefristeteVorgaenge; }
    // Returns the columns of the single read plus the pupil's key, by which rows can be assigned
    // to their lists. IN does not multiply rows when a pupil occurs twice in the selection, and a
    // pupil without procedures yields no row.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT   Id, UpdateCount, Vorgang, Von, Bis, SchuelerId ListenSchluessel FROM   befristetervorgang WHERE   SchuelerId IN ({P}) )");
    }
};

class TVisBefristeterVorgang_Create : public TtiVisitorUpdate {
protected:
    // The exchange import saves a batch of pupils in one run: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TBefristeterVorgang>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO befristetervorgang ( Id, UpdateCount, Vorgang, Von, Bis, SchuelerId ) VALUES ( :Id, :UpdateCount, :Vorgang, :Von, :Bis, :SchuelerId ) )"));
    }
    void FillParams() override {
        const TBefristeterVorgang& vorgang = *VisitedAs<TBefristeterVorgang>();
        vorgang.OID().AssignToTIQuery(Query());
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), vorgang.UpdateCount());
        FillVorgangParams(Query(), vorgang);
        // The pupil is used without a test for absence, so a procedure must belong to a pupil
        // before it is saved.
        vorgang.Schueler().OID().AssignToTIQuery(Query(), QStringLiteral("SchuelerId"));
    }
};

// SchuelerId is not in the statement, so an update never moves a procedure to another pupil. The
// row is matched by Id and the version read earlier; a row changed in between does not match.
class TVisBefristeterVorgang_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TBefristeterVorgang>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE befristetervorgang SET   UpdateCount = :NewUpdateCount,   Vorgang = :Vorgang,   Von = :Von,  Bis = :Bis WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        // Binds Id and both version parameters, which FillVorgangParams leaves open.
        TVisOwnedQryUpdateCheck::FillParams();
        FillVorgangParams(Query(), *VisitedAs<TBefristeterVorgang>());
    }
};

// Matches by Id alone, so the version plays no part in a deletion.
class TVisBefristeterVorgang_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TBefristeterVorgang>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM befristetervorgang WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// The texts repeat the class names and have to be kept in step with them by hand; a visitor
// missing here is not known to the registry.
void RegisterBefristeterVorgangVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisListenBefristeteVorgaengeListe_Read>(QStringLiteral("TVisListenBefristeteVorgaengeListe_Read"));
    registry.Add<TVisBefristeterVorgang_Read>(QStringLiteral("TVisBefristeterVorgang_Read"));
    registry.Add<TVisBefristeteVorgaengeListe_Read>(QStringLiteral("TVisBefristeteVorgaengeListe_Read"));
    registry.Add<TVisBefristeterVorgang_Create>(QStringLiteral("TVisBefristeterVorgang_Create"));
    registry.Add<TVisBefristeterVorgang_Update>(QStringLiteral("TVisBefristeterVorgang_Update"));
    registry.Add<TVisBefristeterVorgang_Delete>(QStringLiteral("TVisBefristeterVorgang_Delete"));
}
