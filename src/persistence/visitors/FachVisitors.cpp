// Subjects and subject rules. A subject row is never removed: the delete sets Deleted, the list read keeps deleted
// subjects (posDeleted), and an update writes Deleted false. A group's subject rules are read on request and only
// while persons are read editable; a rule row keeps its group (the update does not write GruppeId) and its delete
// is physical.
#include "persistence/visitors/FachVisitors.h"

#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/FachVorgabenListe.h"
#include "model/FaecherListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Schulgliederung.h"
#include "persistence/VisListenweiseRead.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisitorFactoryRegistry.h"
#include "persistence/visitors/VisitorIds.h"

namespace {

// Reads and writes subjects and the subject rules of groups. Each of the two tables has a pair of
// helpers, one mapping columns to setters and one binding parameters, so reads by Id and list
// reads fill an object alike, and insert and update write the same values. Identifier, version and
// object state stay with the visitors. A group's rules can arrive in two ways, by a statement for
// that group or by one for a whole branch that shares out its rows. Updates and the logical delete
// of a subject compare versions; inserts and the delete of a rule do not.
void MapFachColumns(const TtiQuery& q, TFach& fach) {
    fach.SetBezeichnung(q.FieldAsString(QStringLiteral("Bezeichnung")));
    fach.SetKennzahl(q.FieldAsString(QStringLiteral("Kennzahl")));
    fach.SetKategorie(TFachKategorie(q.FieldAsInteger(QStringLiteral("Kategorie"))));
    fach.SetAusgewaehlt(q.FieldAsBoolean(QStringLiteral("Ausgewaehlt")));
    fach.SetStatRel(q.FieldAsBoolean(QStringLiteral("StatRel")));
    fach.SetFachfolge(int(q.FieldAsInteger(QStringLiteral("Fachfolge"))));
    fach.SetFachkonferenz(q.FieldAsBoolean(QStringLiteral("Fachkonferenz")));
}

// Binds the seven columns that insert and update have in common. Id, the versions and Deleted are
// left to the caller, because the two statements differ in them.
void FillFachParams(TtiQuery& query, const TFach& fach) {
    query.SetParamAsString(QStringLiteral("Bezeichnung"), fach.Bezeichnung());
    query.SetParamAsString(QStringLiteral("Kennzahl"), fach.Kennzahl());
    // The category is stored as the integer value of its enumerator and cast back when read, so
    // renumbering TFachKategorie would change the meaning of rows already stored.
    query.SetParamAsInteger(QStringLiteral("Kategorie"), int(fach.Kategorie()));
    query.SetParamAsBoolean(QStringLiteral("Ausgewaehlt"), fach.Ausgewaehlt());
    query.SetParamAsBoolean(QStringLiteral("StatRel"), fach.StatRel());
    query.SetParamAsInteger(QStringLiteral("Fachfolge"), fach.Fachfolge());
    query.SetParamAsBoolean(QStringLiteral("Fachkonferenz"), fach.Fachkonferenz());
}

void MapFachVorgabeColumns(const TtiQuery& q, TFachVorgabe& vorgabe) {
    // Just the key is kept; the subject itself is looked up when GetFach is called.
    vorgabe.SetFachId(IdFieldOrNull(q, QStringLiteral("FachId")));
    // Bis first: a rule starts as 1 to 2, so Von is never clamped by a Bis about to change.
    vorgabe.SetBis(int(q.FieldAsInteger(QStringLiteral("Bis"))));
    // For a row 3 to 5 read into a new rule of 1 to 2, Bis becomes 5 first and Von 3 then fits
    // below it. In the other order Von 3 would meet the old Bis 2 and be clamped.
    vorgabe.SetVon(int(q.FieldAsInteger(QStringLiteral("Von"))));
    vorgabe.SetLehrerId(IdFieldOrNull(q, QStringLiteral("LehrerId")));
    vorgabe.SetFremdsprachenTyp(TFremdsprachenTyp(q.FieldAsInteger(QStringLiteral("FremdsprachenTyp"))));
}

// The subject as it resolves; a rule whose subject is no longer in the school's list is written with NULL.
void FillFachVorgabeParams(TtiQuery& query, const TFachVorgabe& vorgabe) {
    const TFach* fach = vorgabe.GetFach();
    // The bound key comes from the resolved subject and not from the stored FachId. A rule that
    // was read with a FachId which no longer resolves therefore loses that key in the table the
    // next time it is saved.
    SetIdParamOrNull(query, QStringLiteral("FachId"), fach ? fach->OID() : TOID());
    query.SetParamAsInteger(QStringLiteral("Von"), vorgabe.Von());
    query.SetParamAsInteger(QStringLiteral("Bis"), vorgabe.Bis());
    // Unlike the subject, the teacher is not resolved first: the key goes back as the rule holds
    // it.
    SetIdParamOrNull(query, QStringLiteral("LehrerId"), vorgabe.LehrerId());
    query.SetParamAsInteger(QStringLiteral("FremdsprachenTyp"), int(vorgabe.FremdsprachenTyp()));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// fach

class TVisFach_Read : public TVisOwnedQrySelectAbs {
protected:
    // A subject that is already loaded or edited is not posEmpty and so keeps its values.
    bool AcceptsObject() override { return VisitedIs<TFach>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Bezeichnung, Kennzahl, Kategorie, Ausgewaehlt, StatRel, Fachfolge, Fachkonferenz FROM   fach WHERE   Id = :Id ORDER BY   Bezeichnung)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TFach& fach = *VisitedAs<TFach>();
        // The version is read apart from the shared columns, because MapFachColumns does not touch
        // it and the update and delete statements compare it.
        ReadVersion(fach);
        MapFachColumns(Query(), fach);
        // Deleted is not selected by this statement, so the state is posClean whatever the row
        // holds there. The list read is the one that tells deleted subjects apart.
        fach.SetObjectState(posClean);
    }
};

// Reads the whole subject table into the list. The statement has no condition and no parameters,
// hence no FillParams here, and it requests no order.
class TVisFachListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TFaecherListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, Kategorie, Ausgewaehlt, StatRel, Fachfolge, Fachkonferenz FROM   fach )"));
    }
    void MapRowToObject() override {
        // MapFachColumns sets neither identifier nor version, so the item has to start from
        // NewItemFromRow, for which Id and UpdateCount are in the SELECT.
        std::unique_ptr<TFach> fach = NewItemFromRow<TFach>();
        MapFachColumns(Query(), *fach);
        // The state follows the row's Deleted column instead of being fixed at posClean, which is
        // why this statement selects that column and the read by Id does not.
        fach->SetObjectState(ItemStateFromRow(true));
        VisitedAs<TFaecherListe>()->Add(std::move(fach));
    }
};

class TVisFach_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFach>({posCreate}); }
    void PrepareStatement() override {
        // Deleted is not among the inserted columns, so a new row receives the default that the
        // table defines for it.
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO fach (   Id, UpdateCount, Bezeichnung, Kennzahl, Kategorie, Ausgewaehlt, StatRel, Fachfolge, Fachkonferenz ) VALUES (   :Id, :UpdateCount, :Bezeichnung, :Kennzahl, :Kategorie, :Ausgewaehlt, :StatRel, :Fachfolge, :Fachkonferenz ))"));
    }
    void FillParams() override {
        const TFach& fach = *VisitedAs<TFach>();
        fach.OID().AssignToTIQuery(Query());
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), fach.UpdateCount());
        FillFachParams(Query(), fach);
    }
};

// Saves a changed subject if its row still has the version that was read; after another save the
// WHERE clause finds no row.
class TVisFach_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFach>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE fach SET   UpdateCount = :NewUpdateCount,   Bezeichnung = :Bezeichnung,  Kennzahl = :Kennzahl,  StatRel = :StatRel,  Kategorie = :Kategorie,   Ausgewaehlt = :Ausgewaehlt,   Deleted = :Deleted,   Fachfolge = :Fachfolge,   Fachkonferenz = :Fachkonferenz WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        // The base call provides Id and both version parameters, which nothing else in this class
        // binds.
        TVisOwnedQryUpdateCheck::FillParams();
        FillFachParams(Query(), *VisitedAs<TFach>());
        // Saving a subject through this statement also brings it back if its row was marked as
        // deleted.
        Query().SetParamAsBoolean(QStringLiteral("Deleted"), false);
    }
};

// Marks the row instead of removing it, so FachId values in fachvorgabe still point to an existing
// row. The statement uses just Id, UpdateCount and NewUpdateCount, the parameters bound by the
// base class, and so needs no FillParams of its own. The version is raised here too, so a later
// save based on the old version finds no row.
class TVisFach_Delete : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFach>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE fach SET   UpdateCount = :NewUpdateCount, Deleted = True WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// fachvorgabe

class TVisFachvorgabe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TFachVorgabe>({posEmpty}); }
    void PrepareStatement() override {
        // GruppeId is not selected: the group of a rule follows from where the object sits in the
        // model, not from a field filled here.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT    UpdateCount, FachId, Von, Bis, LehrerId, FremdsprachenTyp FROM   fachvorgabe WHERE   Id = :Id )"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TFachVorgabe& vorgabe = *VisitedAs<TFachVorgabe>();
        ReadVersion(vorgabe);
        MapFachVorgabeColumns(Query(), vorgabe);
        vorgabe.SetObjectState(posClean);
    }
};

class TVisFachvorgaben_Read : public TVisOwnedQrySelectAbs {
protected:
    // While persons are not editable the list is not accepted at all. It stays posEmpty, so a read
    // after the switch can still fill it.
    bool AcceptsObject() override { return AppData().PersonEditable() && VisitedIs<TFachVorgabenListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, FachId, Von, Bis, LehrerId, FremdsprachenTyp FROM   fachvorgabe WHERE   GruppeId = :GruppeId )"));
    }
    void FillParams() override {
        // A list without an owner binds NULL. In SQL a comparison with NULL is not true for any
        // row, so such a list simply receives no rules.
        const TtiObject* gruppe = Visited()->Owner();
        SetIdParamOrNull(Query(), QStringLiteral("GruppeId"), gruppe ? gruppe->OID() : TOID());
    }
    void MapRowToObject() override {
        // As with subjects, the identifier and version come with the new item, and the shared
        // mapper adds the remaining columns.
        std::unique_ptr<TFachVorgabe> vorgabe = NewItemFromRow<TFachVorgabe>();
        MapFachVorgabeColumns(Query(), *vorgabe);
        vorgabe->SetObjectState(posClean);
        VisitedAs<TFachVorgabenListe>()->Add(std::move(vorgabe));
    }
};

// The subject rules of all groups of a branch at once, when the branch's group list is read: the list reader's
// columns for every group of the branch, each row into its group's rules, ordered as each group's own read returns
// them. A group list the run starts on and that belongs to a branch is the start; its groups' rules count as read.
class TVisListenFachvorgaben_Read : public TVisListenweise_Read<TVisFachvorgaben_Read> {
protected:
    // The columns repeat those of TVisFachvorgaben_Read because its row mapping is reused.
    // ListenSchluessel adds the key that assigns a row: a row with GruppeId 7 goes to the rules of
    // group 7. Here :Id is the branch, and the subquery turns it into that branch's groups.
    // Sorting by GruppeId keeps the rows of a group together, and Id fixes their order within it.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT   Id, UpdateCount, FachId, Von, Bis, LehrerId, FremdsprachenTyp, GruppeId ListenSchluessel FROM   fachvorgabe WHERE   GruppeId IN (SELECT Id FROM gruppe WHERE SchulgliederungId = :Id) ORDER BY GruppeId, Id)");
    }
    // The statement needs the identifier of a branch, so a group list with another owner is not a
    // start. The empty string says that no list statement applies to the given list.
    QString ListenSQLFuer(const TtiObjectList& liste) const override {
        return qobject_cast<const TGruppenListe*>(&liste) && qobject_cast<const TSchulgliederung*>(liste.Owner())
                   ? ListenSQL()
                   : QString();
    }
    void SammleZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele) const override {
        // Pairs the key that ListenSQL returns as ListenSchluessel with the rule list to be
        // filled. Groups in posCreate are left out, since they have yet to be inserted. The
        // static_cast relies on ListenSQLFuer having admitted nothing but a TGruppenListe.
        for (TtiObject* gruppe : liste)
            if (gruppe->ObjectState() != posCreate)
                ziele.emplace_back(gruppe->OID().AsInteger(), static_cast<TGruppe*>(gruppe)->FachVorgaben());
    }
};

class TVisFachvorgabe_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFachVorgabe>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO fachvorgabe ( Id, UpdateCount, FachId, Von, Bis, LehrerId, GruppeId, FremdsprachenTyp ) Values ( :Id, :UpdateCount, :FachId, :Von, :Bis, :LehrerId, :GruppeId, :FremdsprachenTyp ) )"));
    }
    void FillParams() override {
        const TFachVorgabe& vorgabe = *VisitedAs<TFachVorgabe>();
        // A rule row without its group would belong nowhere and never be read again.
        const TGruppe* gruppe = vorgabe.GetGruppe();
        // The test stands before the first binding, so a rule without a group ends here and no
        // statement is run for it.
        if (!gruppe)
            throw Exception(QStringLiteral("Die Fachvorgabe %1 gehört zu keiner Gruppe und kann nicht gespeichert "
                                           "werden.")
                                .arg(vorgabe.OID().AsString()));
        vorgabe.OID().AssignToTIQuery(Query());
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), vorgabe.UpdateCount());
        FillFachVorgabeParams(Query(), vorgabe);
        // This is the one place where the group of a rule is written, so the value bound here
        // stays with the row for its lifetime.
        SetIdParamOrNull(Query(), QStringLiteral("GruppeId"), gruppe->OID());
    }
};

class TVisFachvorgabe_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFachVorgabe>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE fachvorgabe SET   UpdateCount = :NewUpdateCount,   FachId = :FachId,  Von = :Von,  Bis = :Bis,   LehrerId = :LehrerId,   FremdsprachenTyp = :FremdsprachenTyp WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        // As with subjects, the base call must stay: Id and the versions in the WHERE clause and
        // the new version come from it.
        TVisOwnedQryUpdateCheck::FillParams();
        FillFachVorgabeParams(Query(), *VisitedAs<TFachVorgabe>());
    }
};

// Removes the row itself, by Id alone. No version is compared, so a rule that was changed
// elsewhere in the meantime is deleted as well.
class TVisFachvorgabe_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFachVorgabe>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM fachvorgabe WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// Registers the visitors of both tables under their names. The two readers of rule lists are
// separate entries, so the read for a whole branch has to be registered in addition to the read
// for one group that it builds on.
void RegisterFachVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisFach_Read>(QStringLiteral("TVisFach_Read"));
    registry.Add<TVisFachListe_Read>(QStringLiteral("TVisFachListe_Read"));
    registry.Add<TVisFach_Create>(QStringLiteral("TVisFach_Create"));
    registry.Add<TVisFach_Update>(QStringLiteral("TVisFach_Update"));
    registry.Add<TVisFach_Delete>(QStringLiteral("TVisFach_Delete"));
    registry.Add<TVisFachvorgabe_Read>(QStringLiteral("TVisFachvorgabe_Read"));
    registry.Add<TVisFachvorgaben_Read>(QStringLiteral("TVisFachvorgaben_Read"));
    registry.Add<TVisListenFachvorgaben_Read>(QStringLiteral("TVisListenFachvorgaben_Read"));
    registry.Add<TVisFachvorgabe_Create>(QStringLiteral("TVisFachvorgabe_Create"));
    registry.Add<TVisFachvorgabe_Update>(QStringLiteral("TVisFachvorgabe_Update"));
    registry.Add<TVisFachvorgabe_Delete>(QStringLiteral("TVisFachvorgabe_Delete"));
}
