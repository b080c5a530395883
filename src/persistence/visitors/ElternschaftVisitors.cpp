// Parent-body memberships, one table for both levels: a row with SchulgliederungId belongs to that branch's
// council (GruppeId then names the group the member comes from), a row without to the body of the group in
// GruppeId. A body's list and a guardian's reference list are read only when they are themselves the object of
// the read, never on the way through their group, branch or guardian.
#include "persistence/visitors/ElternschaftVisitors.h"

#include "base/Log.h"
#include "model/Gruppe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/ModelExceptions.h"
#include "model/ObjectHelpers.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/Verantwortlicher.h"
#include "model/VerantwortlicherElternschaftRef.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// Loads and stores parent-body memberships as TElternschaft objects. A visitor here picks its
// object by type and persistence state, sets the SQL, binds the parameters by name and, when
// reading, turns rows into objects. The read by Id and the list read share MapElternschaft, while
// insert and update share BindElternschaft, so a new column has to go through both helpers and the
// SQL texts. The concrete class of a list or membership decides the level: it selects the SQL
// condition, the parameter, the item class and the key columns, and a class of neither level ends
// in an exception.
Exception UnbekannteListe(const TtiObject& liste) {
    return Exception(QStringLiteral("Unbekannte Elternschaftsart %1.").arg(liste.ClassName()));
}

// The row of either read, through the setters; the member arrives carrying only its identifier.
void MapElternschaft(const TtiQuery& query, TElternschaft& elternschaft) {
    // The version read here is the one a later update compares in its WHERE clause, so a
    // membership mapped without it could not be matched to its row.
    elternschaft.SetUpdateCount(query.FieldAsInt64(QStringLiteral("UpdateCount")));
    // A NULL date becomes a default-constructed TDateTime, so a missing start or end has one fixed
    // form in the object and the column is not read as a date when it holds none.
    elternschaft.SetVon(query.FieldIsNull(QStringLiteral("Von")) ? TDateTime()
                                                                 : query.FieldAsDateTime(QStringLiteral("Von")));
    elternschaft.SetBis(query.FieldIsNull(QStringLiteral("Bis")) ? TDateTime()
                                                                 : query.FieldAsDateTime(QStringLiteral("Bis")));
    elternschaft.SetFunktion(int(query.FieldAsInteger(QStringLiteral("Funktion"))));
    elternschaft.SetKreiselternrat(query.FieldAsBoolean(QStringLiteral("Kreiselternrat")));
    elternschaft.SetStadtelternrat(query.FieldAsBoolean(QStringLiteral("Stadtelternrat")));
    elternschaft.SetLandeselternrat(query.FieldAsBoolean(QStringLiteral("Landeselternrat")));
    // The insert needs no more than this identifier, since it binds VerantwortlicherId from the
    // guardian object. Ownership passes to the membership with the move.
    auto verantwortlicher = std::make_unique<TVerantwortlicher>();
    verantwortlicher->OID() = IdField(query, QStringLiteral("VerantwortlicherId"));
    elternschaft.SetVerantwortlicher(std::move(verantwortlicher));
    // At group level the two columns are selected as well but ignored, because there the group is
    // the parent of the membership. At branch level the parent is the branch, so the member's
    // group has to be kept separately.
    if (auto* schulelternschaft = qobject_cast<TSchulelternschaft*>(&elternschaft)) {
        schulelternschaft->SetGruppeIdFromRow(IdField(query, QStringLiteral("GruppeID")));
        schulelternschaft->SetGruppenBezeichnung(query.FieldAsString(QStringLiteral("Bezeichnung")));
    }
    // The state is set after the setters, so the object ends as posClean whatever they did to it.
    elternschaft.SetObjectState(posClean);
}

// Columns the insert and the update share.
void BindElternschaft(TtiQuery& query, const TElternschaft& elternschaft) {
    // Id, versions, guardian, branch and group are not bound here, because insert and update treat
    // them differently. A caller has to bind those its own statement names.
    SetDateParam(query, QStringLiteral("Von"), elternschaft.Von());
    SetDateParam(query, QStringLiteral("Bis"), elternschaft.Bis());
    query.SetParamAsInteger(QStringLiteral("Funktion"), elternschaft.Funktion());
    query.SetParamAsBoolean(QStringLiteral("Kreiselternrat"), elternschaft.Kreiselternrat());
    query.SetParamAsBoolean(QStringLiteral("Stadtelternrat"), elternschaft.Stadtelternrat());
    query.SetParamAsBoolean(QStringLiteral("Landeselternrat"), elternschaft.Landeselternrat());
}

// Group level: the parent group. Branch level: the group the member comes from, NULL for none.
const TtiObject* GruppeDerElternschaft(const TElternschaft& elternschaft) {
    // Taking the parent at branch level would put the identifier of a branch into GruppeId, so the
    // class is tested first.
    if (auto* schulelternschaft = qobject_cast<const TSchulelternschaft*>(&elternschaft))
        return schulelternschaft->GruppeID();
    return GetParent(elternschaft);
}

} // namespace

// Fills one existing membership by its Id. The object already has its concrete class and its
// identifier, so the statement does not select Id, and MapElternschaft finds out by a cast whether
// the group columns apply. An object that is not posEmpty is passed over, which keeps loaded or
// edited values from being overwritten.
class TVisElternschaft_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TElternschaft>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   e.UpdateCount, e.Von, e.Bis, e.Funktion, e.VerantwortlicherId, e.GruppeID,  e.Kreiselternrat, e.Stadtelternrat, e.Landeselternrat, g.Bezeichnung FROM   elternschaft e  left outer join gruppe g on g.id = GruppeID WHERE   e.Id = :Id ORDER BY   e.Bezeichnung, e.Von, e.Bis)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override { MapElternschaft(Query(), *VisitedAs<TElternschaft>()); }
};

// Fills the list of one branch or one group. The list's class is tested in three places, for the
// SQL condition, for the parameter and for the item class, and the three have to agree: a further
// kind of list needs a case in each.
class TVisElternschaften_Read : public TVisOwnedQrySelectAbs {
public:
    // Just the step from a group or branch into a membership list is refused; other pairs of
    // parent and candidate return true, so the walk through the rest of the tree is not affected.
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !((qobject_cast<TGruppe*>(parent) || qobject_cast<TSchulgliederung*>(parent)) &&
                 qobject_cast<TElternschaftenListe*>(candidate));
    }

protected:
    // The base list as well, so that a list of neither level fails instead of staying silently empty.
    bool AcceptsObject() override { return VisitedIs<TElternschaftenListe>({posEmpty}); }
    void PrepareStatement() override {
        // The common text ends with WHERE, so one of the conditions below must follow for the
        // statement to be complete.
        QString sql = QStringLiteral(
            "SELECT   e.Id, e.UpdateCount, e.Von, e.Bis, e.Funktion, e.VerantwortlicherId, e.GruppeID,   "
            "e.Kreiselternrat, e.Stadtelternrat, e.Landeselternrat, g.Bezeichnung FROM   elternschaft e  left outer "
            "join gruppe g on g.id = e.GruppeID WHERE \n");
        // The group condition also needs the NULL test, because branch rows can carry a group too.
        // A row with SchulgliederungId 3 and GruppeId 7 belongs to the list of branch 3; without
        // the test it would turn up in the list of group 7 as well.
        if (qobject_cast<TSchulelternschaftenListe*>(Visited()))
            sql += QStringLiteral("  e.SchulgliederungId = :SchulgliederungId \n");
        else if (qobject_cast<TGruppenelternschaftenListe*>(Visited()))
            sql += QStringLiteral("  ( e.GruppeId = :GruppeId )\n AND\n  (e.SchulgliederungID is null) \n");
        else
            throw UnbekannteListe(*Visited());
        Query().SetSQLText(sql);
    }
    void FillParams() override {
        // The owner is the branch or group whose memberships are wanted. The parameter name must
        // be the one that PrepareStatement put into the SQL for the same list class.
        const TtiObject* owner = Visited()->Owner();
        if (qobject_cast<TSchulelternschaftenListe*>(Visited()))
            BindId(Query(), owner, QStringLiteral("SchulgliederungId"));
        else if (qobject_cast<TGruppenelternschaftenListe*>(Visited()))
            BindId(Query(), owner, QStringLiteral("GruppeId"));
        else
            throw UnbekannteListe(*Visited());
    }
    // A second membership of a guardian is left out with a warning; any other failure ends the read.
    void MapRowToObject() override {
        auto& liste = *VisitedAs<TElternschaftenListe>();
        std::unique_ptr<TElternschaft> elternschaft;
        // The item class carries the level from here on: MapElternschaft fills the group fields
        // for TSchulelternschaft alone, and the insert chooses its key columns by the class.
        if (qobject_cast<TSchulelternschaftenListe*>(&liste))
            elternschaft = std::make_unique<TSchulelternschaft>();
        else if (qobject_cast<TGruppenelternschaftenListe*>(&liste))
            elternschaft = std::make_unique<TGruppenelternschaft>();
        else
            throw UnbekannteListe(liste);
        // MapElternschaft does not set the identifier, so it is taken from the row here. The
        // membership is complete before Add receives it, since Add takes it over and may refuse
        // it.
        elternschaft->OID().AssignFromTIQuery(Query());
        MapElternschaft(Query(), *elternschaft);
        try {
            // If two rows name the same guardian, say guardian 12, the one read first stays in the
            // list and the second is dropped from memory. Its row remains in the table, and the
            // read goes on with the next row.
            liste.Add(std::move(elternschaft));
        } catch (const EPersonBereitsInKonferenz& e) {
            TLogger::Get(QStringLiteral("ObjectModel")).Warn(e.Message());
        }
    }
};

// Read only when the list itself is read, never on the way through its guardian.
class TVisVerantwortlicherElternschaftRefs_Read : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TVerantwortlicher*>(parent) &&
                 qobject_cast<TVerantwortlicherElternschaftRefListe*>(candidate));
    }

protected:
    bool AcceptsObject() override { return VisitedIs<TVerantwortlicherElternschaftRefListe>({posEmpty}); }
    void PrepareStatement() override {
        // The outer joins keep rows that lack a branch or a group: a group-level row has no
        // SchulgliederungId and therefore a NULL branch name. A branch is shown by the name of its
        // schulform. The two aliases are needed because both names come from a column called
        // Bezeichnung.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   e.Id, e.UpdateCount, sf.Bezeichnung SchulgliederungBezeichnung, g.Bezeichnung GruppenBezeichnung FROM elternschaft e LEFT OUTER JOIN schulgliederung sgl ON (e.SchulgliederungId=sgl.Id)                     LEFT OUTER JOIN schulform sf ON (sgl.SchulformId=sf.Id)                     LEFT OUTER JOIN gruppe g ON (e.GruppeId=g.Id) WHERE   (e.VerantwortlicherId = :VerantwortlicherId))"));
    }
    void FillParams() override { BindId(Query(), Visited()->Owner(), QStringLiteral("VerantwortlicherId")); }
    void MapRowToObject() override {
        auto referenz = std::make_unique<TVerantwortlicherElternschaftRef>();
        // The reference takes the identifier of the membership row itself, not of the guardian,
        // which is what lets TVisElternschaft_Delete remove the row through the reference.
        referenz->OID().AssignFromTIQuery(Query());
        referenz->SetUpdateCount(Query().FieldAsInt64(QStringLiteral("UpdateCount")));
        referenz->SetGruppenBezeichnung(Query().FieldAsString(QStringLiteral("GruppenBezeichnung")));
        referenz->SetSchulgliederungBezeichnung(Query().FieldAsString(QStringLiteral("SchulgliederungBezeichnung")));
        referenz->SetObjectState(posClean);
        VisitedAs<TVerantwortlicherElternschaftRefListe>()->Add(std::move(referenz));
    }
};

// Inserts one membership in state posCreate. The columns common to both levels come from
// BindElternschaft, and the class then decides how the branch and group keys are filled.
class TVisElternschaft_Create : public TtiVisitorUpdate {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TElternschaft>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO elternschaft   ( Id, UpdateCount, Von, Bis, Funktion, VerantwortlicherId, SchulgliederungId, GruppeId,  Kreiselternrat, Stadtelternrat, Landeselternrat) VALUES   ( :Id, :UpdateCount, :Von, :Bis, :Funktion, :VerantwortlicherId, :SchulgliederungId, :GruppeId,  :Kreiselternrat, :Stadtelternrat, :Landeselternrat) )"));
    }
    void FillParams() override {
        const TElternschaft& elternschaft = *VisitedAs<TElternschaft>();
        elternschaft.OID().AssignToTIQuery(Query());
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), elternschaft.UpdateCount());
        BindElternschaft(Query(), elternschaft);
        BindId(Query(), elternschaft.Verantwortlicher(), QStringLiteral("VerantwortlicherId"));
        // A branch membership under branch 3 whose member comes from group 7 is written with
        // SchulgliederungId 3 and GruppeId 7. A group membership under group 7 is written with
        // GruppeId 7 and SchulgliederungId NULL.
        if (qobject_cast<const TSchulelternschaft*>(&elternschaft)) {
            BindId(Query(), GetParent(elternschaft), QStringLiteral("SchulgliederungId"));
            BindId(Query(), GruppeDerElternschaft(elternschaft), QStringLiteral("GruppeId"));
        } else if (qobject_cast<const TGruppenelternschaft*>(&elternschaft)) {
            BindId(Query(), GruppeDerElternschaft(elternschaft), QStringLiteral("GruppeId"));
            // NULL is what marks the row as group level; the group's list read selects on exactly
            // this.
            Query().SetParamIsNull(QStringLiteral("SchulgliederungId"), true);
        } else {
            // AcceptsObject lets the base class through, so an object of neither level gets this
            // far and is stopped before a row without a recognisable level is written.
            throw Exception(QStringLiteral("Unbekannte Art \"%1\" der elternschaft mit der Id %2.")
                                .arg(elternschaft.ClassName(), elternschaft.OID().AsString()));
        }
    }
};

// The guardian and the branch are never changed by an update.
class TVisElternschaft_Update : public TVisOwnedQryUpdateCheck {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TElternschaft>({posUpdate}); }
    void PrepareStatement() override {
        // The WHERE clause names the version that was read, so no row matches once another save
        // has raised it.
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE elternschaft SET   UpdateCount = :NewUpdateCount,   Von = :Von,  Bis = :Bis,  Funktion = :Funktion,   GruppeID = :GruppeID,   Kreiselternrat = :Kreiselternrat,   Stadtelternrat = :Stadtelternrat,   Landeselternrat = :Landeselternrat WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        // The base call comes first: it supplies Id, which nothing below binds, and the 64-bit
        // versions bound afterwards replace whatever it set for them.
        TVisOwnedQryUpdateCheck::FillParams();
        const TElternschaft& elternschaft = *VisitedAs<TElternschaft>();
        // The version is a 64-bit column here.
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), elternschaft.UpdateCount());
        Query().SetParamAsInt64(QStringLiteral("NewUpdateCount"), elternschaft.NewUpdateCount());
        BindElternschaft(Query(), elternschaft);
        // At group level this writes the parent group, at branch level the member's current group,
        // so a changed origin of a council member is stored by an update.
        BindId(Query(), GruppeDerElternschaft(elternschaft), QStringLiteral("GruppeID"));
    }
};

// A membership, or a guardian's reference to one when the guardian is deleted.
class TVisElternschaft_Delete : public TtiVisitorUpdate {
protected:
    // Both classes carry the Id of an elternschaft row, so one statement serves them. No version
    // is compared, and the row goes whatever its UpdateCount is.
    bool AcceptsObject() override { return AcceptsOnly<TElternschaft, TVerantwortlicherElternschaftRef>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM elternschaft WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// Enters the visitors into the registry under the text given here. The text is independent of the
// class identifier, so renaming a class does not change the name it is registered under.
void RegisterElternschaftVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisElternschaft_Read>(QStringLiteral("TVisElternschaft_Read"));
    registry.Add<TVisElternschaften_Read>(QStringLiteral("TVisElternschaften_Read"));
    registry.Add<TVisVerantwortlicherElternschaftRefs_Read>(
        QStringLiteral("TVisVerantwortlicherElternschaftRefs_Read"));
    registry.Add<TVisElternschaft_Create>(QStringLiteral("TVisElternschaft_Create"));
    registry.Add<TVisElternschaft_Update>(QStringLiteral("TVisElternschaft_Update"));
    registry.Add<TVisElternschaft_Delete>(QStringLiteral("TVisElternschaft_Delete"));
}
