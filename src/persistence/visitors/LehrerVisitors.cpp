// Teachers, their subject hours and deployments. The teacher row is written unguarded: the teacher's version is
// the person row's, which the person visitors guard. A teacher is set clean only after the group run committed,
// like every other object, so that a save that fails later in the run leaves it dirty for a retry. The deployment
// list is not published: only a read or save of the list itself reaches its visitors.
#include "persistence/visitors/LehrerVisitors.h"

#include "model/ApplicationData.h"
#include "model/EinsatzInListe.h"
#include "model/Fach.h"
#include "model/FachStundenListe.h"
#include "model/FaecherListe.h"
#include "model/LehrerListe.h"
#include "model/LehrerReferenz.h"
#include "model/Schule.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// Fills the parameters of both the insert and the update of `lehrer`, since TVisLehrer_Create
// inherits FillParams from TVisLehrer_Update. A column added to the table therefore needs its
// parameter here and its place in both statements as well as in the select and the mapping of
// TVisLehrer_Read.
void BindLehrer(TtiQuery& query, const TLehrer& lehrer) {
    lehrer.OID().AssignToTIQuery(query);
    query.SetParamAsFloat(QStringLiteral("ArbZeitKontoPlus"), lehrer.ArbZeitKontoPlus());
    // The three subjects are written by the identifier the teacher carries, without a look into
    // the school's subject list. BindFachStunden differs: it writes the identifier of a resolved
    // subject, or NULL.
    lehrer.FachId1().AssignToTIQuery(query, QStringLiteral("FachId1"));
    lehrer.FachId2().AssignToTIQuery(query, QStringLiteral("FachId2"));
    lehrer.FachId3().AssignToTIQuery(query, QStringLiteral("FachId3"));
    query.SetParamAsFloat(QStringLiteral("StdAndereSchule"), lehrer.StdAndereSchule());
    query.SetParamAsBoolean(QStringLiteral("Neuaufnahme"), lehrer.Neuaufnahme());
    // Only the bound value is trimmed: " Mu " goes to the row as "Mu", while the teacher, const
    // here, keeps the short name as it was until the next read.
    query.SetParamAsString(QStringLiteral("Kuerzel"), lehrer.Kuerzel().trimmed());
    lehrer.LehramtId().AssignToTIQuery(query, QStringLiteral("LehramtId"));
    query.SetParamAsFloat(QStringLiteral("StdUnterrichtHier"), lehrer.StdUnterrichtHier());
    query.SetParamAsFloat(QStringLiteral("ArbZeitKontoMinus"), lehrer.ArbZeitKontoMinus());
    query.SetParamAsFloat(QStringLiteral("Mehrunterricht"), lehrer.Mehrunterricht());
    query.SetParamAsString(QStringLiteral("AbgeordnetAn"), lehrer.AbgeordnetAn());
    query.SetParamAsString(QStringLiteral("Grund"), lehrer.Grund());
    lehrer.DienstbezeichnungId().AssignToTIQuery(query, QStringLiteral("DienstbezeichnungId"));
    SetDateParam(query, QStringLiteral("Zugang"), lehrer.Zugang());
    SetDateParam(query, QStringLiteral("Abgang"), lehrer.Abgang());
    query.SetParamAsFloat(QStringLiteral("Regelstunden"), lehrer.Regelstunden());
    query.SetParamAsBoolean(QStringLiteral("ZZBeurlaubt"), lehrer.ZZBeurlaubt());
    query.SetParamAsFloat(QStringLiteral("Ermaessigung"), lehrer.Ermaessigung());
    query.SetParamAsString(QStringLiteral("Personalnummer"), lehrer.Personalnummer());
    query.SetParamAsBoolean(QStringLiteral("Probezeit"), lehrer.Probezeit());
    query.SetParamAsBoolean(QStringLiteral("Beamter"), lehrer.Beamter());
    query.SetParamAsBoolean(QStringLiteral("Lehrkraft"), lehrer.Lehrkraft());
    query.SetParamAsString(QStringLiteral("Funktion"), lehrer.Funktion());
    query.SetParamAsString(QStringLiteral("Bemerkung"), lehrer.Bemerkung());
}

// Subject and preset as the school's lists know them: an identifier without entry reads as none. A school that
// cannot be read fails the read, so that no reference is lost on the next save.
void MapFachStunden(const TtiQuery& query, TFachStunden& stunden) {
    TSchule& schule = *AppData().Schule();
    const TOID fachId = IdField(query, QStringLiteral("FachId"));
    // A NULL column needs no search and gives no subject. The entry holds the found object and not
    // the identifier from the row, so what a later save writes depends on this search: with FachId
    // 17 in the row and no subject 17 in the list, GetFach() has nothing to give and
    // BindFachStunden binds NULL.
    stunden.SetFach(fachId.IsNull() ? nullptr : schule.Faecher()->Find(fachId));
    const TOID vorgabeId = IdField(query, QStringLiteral("SchulformVorgabeID"));
    stunden.SetSchulformVorgabe(vorgabeId.IsNull() ? nullptr : schule.SchulformVorgaben()->Find(vorgabeId));
    stunden.SetStunden(query.FieldAsFloat(QStringLiteral("Stunden")));
}

// The resolved subject and preset; NULL for one that does not resolve.
void BindFachStunden(TtiQuery& query, const TFachStunden& stunden) {
    // Subject and preset are optional, and each branch binds the parameter, so that a missing
    // reference is written as an explicit NULL instead of leaving the parameter unset. The teacher
    // is not bound here: only the insert writes LehrerId.
    if (const TFach* fach = stunden.GetFach())
        fach->OID().AssignToTIQuery(query, QStringLiteral("FachId"));
    else
        query.SetParamIsNull(QStringLiteral("FachId"), true);
    if (const TSchulformVorgaben* vorgabe = stunden.SchulformVorgabe())
        vorgabe->OID().AssignToTIQuery(query, QStringLiteral("SchulformVorgabeID"));
    else
        query.SetParamIsNull(QStringLiteral("SchulformVorgabeID"), true);
    query.SetParamAsFloat(QStringLiteral("Stunden"), stunden.Stunden());
}

// A list that only shows teachers of another list (the visible teachers) is not read into.
bool HaeltEigeneLehrer(const TtiObject& liste) {
    // The cast is unchecked, so the caller must already know that the object is a list. Both
    // callers test VisitedIs<TLehrerListe> first and rely on && to stop before this call for every
    // other object.
    return static_cast<const TtiObjectList&>(liste).OwnsObjects();
}

// The teacher that holds the list the entry is in, which gives the row its ID.
const TtiObject& EinsatzLehrer(const TEinsatzIn& eintrag) {
    // An entry outside a teacher's list stands in for its teacher. That works for an entry read
    // from the table, because TVisEinsatzInListe_Read gives it the ID column, which is the
    // teacher's identifier, as its own OID.
    if (const TLehrer* lehrer = eintrag.Lehrer())
        return *lehrer;
    return eintrag;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// lehrer

// A full read of the list: one unread teacher per row, read in full by the later visitors of the same run.
class TVisLehrerListe_Read : public TVisOwnedQrySelectAbs {
protected:
    // The order of the two tests matters: HaeltEigeneLehrer casts without checking. A list that
    // does not own its teachers is refused because MapRowToObject hands over newly created
    // objects, which need an owner.
    bool AcceptsObject() override { return VisitedIs<TLehrerListe>({posEmpty}) && HaeltEigeneLehrer(*Visited()); }
    // There is no join to `person`, so the rows of teachers whose person is marked deleted come
    // along too; TVisLehrerListe_ReadPK is the one that tells them apart.
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral(R"(SELECT   Id FROM   lehrer )")); }
    void MapRowToObject() override {
        // The teacher gets nothing but its identifier, and its state is left alone. Setting it
        // clean here would make TVisLehrer_Read pass it by, as that visitor takes only posEmpty
        // and posPK, and the teacher would stay without data.
        auto lehrer = std::make_unique<TLehrer>();
        lehrer->OID().AssignFromTIQuery(Query());
        VisitedAs<TLehrerListe>()->Add(std::move(lehrer));
    }
};

// Fills an existing teacher from its `lehrer` row, found by the OID the teacher already has.
// Names, birth date and sex are not among the columns, for they belong to `person`. No version is
// read either, in contrast to the subject hours, whose rows have their own UpdateCount.
class TVisLehrer_Read : public TVisOwnedQrySelectAbs {
protected:
    // Besides the unread teacher this takes one known by key only, which is thereby completed. A
    // teacher in posDeleted is not accepted, and while PersonEditable() is false no teacher is
    // read, so each keeps the state it had.
    bool AcceptsObject() override { return VisitedIs<TLehrer>({posEmpty, posPK}) && AppData().PersonEditable(); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT  Id, ArbZeitKontoPlus, FachId1, FachId2, FachId3,  StdAndereSchule, Neuaufnahme, Kuerzel, LehramtId,  StdUnterrichtHier, ArbZeitKontoMinus, Mehrunterricht,  AbgeordnetAn, Grund, DienstbezeichnungId, Zugang, Abgang,  Regelstunden, ZZBeurlaubt, Ermaessigung,  Personalnummer, Probezeit, Beamter, Lehrkraft, Funktion, Bemerkung FROM  lehrer WHERE  Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TLehrer& lehrer = *VisitedAs<TLehrer>();
        const TtiQuery& q = Query();
        lehrer.SetArbZeitKontoPlus(q.FieldAsFloat(QStringLiteral("ArbZeitKontoPlus")));
        // The setter counts from 0 and the columns from 1: index 0 is FachId1, index 2 is FachId3.
        lehrer.SetFachId(0, IdField(q, QStringLiteral("FachId1")));
        lehrer.SetFachId(1, IdField(q, QStringLiteral("FachId2")));
        lehrer.SetFachId(2, IdField(q, QStringLiteral("FachId3")));
        lehrer.SetStdAndereSchule(q.FieldAsFloat(QStringLiteral("StdAndereSchule")));
        lehrer.SetNeuaufnahme(q.FieldAsBoolean(QStringLiteral("Neuaufnahme")));
        lehrer.SetKuerzel(q.FieldAsString(QStringLiteral("Kuerzel")));
        lehrer.SetLehramtId(IdField(q, QStringLiteral("LehramtId")));
        lehrer.SetStdUnterrichtHier(q.FieldAsFloat(QStringLiteral("StdUnterrichtHier")));
        lehrer.SetArbZeitKontoMinus(q.FieldAsFloat(QStringLiteral("ArbZeitKontoMinus")));
        lehrer.SetMehrunterricht(q.FieldAsFloat(QStringLiteral("Mehrunterricht")));
        lehrer.SetAbgeordnetAn(q.FieldAsString(QStringLiteral("AbgeordnetAn")));
        lehrer.SetGrund(q.FieldAsString(QStringLiteral("Grund")));
        lehrer.SetDienstbezeichnungId(IdField(q, QStringLiteral("DienstbezeichnungId")));
        lehrer.SetZugang(q.FieldAsDateTime(QStringLiteral("Zugang")));
        lehrer.SetAbgang(q.FieldAsDateTime(QStringLiteral("Abgang")));
        lehrer.SetRegelstunden(q.FieldAsFloat(QStringLiteral("Regelstunden")));
        lehrer.SetZZBeurlaubt(q.FieldAsBoolean(QStringLiteral("ZZBeurlaubt")));
        lehrer.SetErmaessigung(q.FieldAsFloat(QStringLiteral("Ermaessigung")));
        lehrer.SetPersonalnummer(q.FieldAsString(QStringLiteral("Personalnummer")));
        lehrer.SetProbezeit(q.FieldAsBoolean(QStringLiteral("Probezeit")));
        lehrer.SetBeamter(q.FieldAsBoolean(QStringLiteral("Beamter")));
        lehrer.SetLehrkraft(q.FieldAsBoolean(QStringLiteral("Lehrkraft")));
        lehrer.SetFunktion(q.FieldAsString(QStringLiteral("Funktion")));
        lehrer.SetBemerkung(q.FieldAsString(QStringLiteral("Bemerkung")));
        // Entries of an earlier read are dropped, because the list readers only append. If a
        // teacher with two subject-hour rows were read again without this, the list would end up
        // with four entries, each row twice.
        lehrer.FachStunden()->Clear();
        lehrer.EinsatzInListe()->Clear();
        // The state comes last, when every column is mapped. From here on AcceptsObject refuses
        // the teacher, so it is not read a second time until its state is set back.
        lehrer.SetObjectState(posClean);
    }
};

// Writes the whole row by Id, every column whether changed or not. It is also the base of
// TVisLehrer_Create, so a change to FillParams here changes the insert as well.
class TVisLehrer_Update : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TLehrer>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE lehrer SET   ArbZeitKontoPlus = :ArbZeitKontoPlus,   FachId1 = :FachId1,   FachId2 = :FachId2,   FachId3 = :FachId3,   StdAndereSchule = :StdAndereSchule,   Neuaufnahme = :Neuaufnahme,   Kuerzel = :Kuerzel,   LehramtId = :LehramtId,   StdUnterrichtHier = :StdUnterrichtHier,   ArbZeitKontoMinus = :ArbZeitKontoMinus,   Mehrunterricht = :Mehrunterricht,   AbgeordnetAn = :AbgeordnetAn,   Grund = :Grund,   DienstbezeichnungId = :DienstbezeichnungId,   Zugang = :Zugang,   Abgang = :Abgang,   Regelstunden = :Regelstunden,   ZZBeurlaubt = :ZZBeurlaubt,   Ermaessigung = :Ermaessigung,   Personalnummer = :Personalnummer,   Probezeit = :Probezeit,   Beamter = :Beamter,   Lehrkraft = :Lehrkraft,   Funktion = :Funktion,   Bemerkung =:Bemerkung WHERE  Id = :Id)"));
    }
    void FillParams() override { BindLehrer(Query(), *VisitedAs<TLehrer>()); }
};

// Differs from the update only in the accepted state and the statement; the values come from the
// inherited FillParams. The Id is the one of the person row, as the joins over p.Id = l.Id show,
// and is not generated here.
class TVisLehrer_Create : public TVisLehrer_Update {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TLehrer>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO lehrer (   Id, ArbZeitKontoPlus, FachId1, FachId2, FachId3,   StdAndereSchule, Neuaufnahme, Kuerzel, LehramtId,   StdUnterrichtHier, ArbZeitKontoMinus, Mehrunterricht,   AbgeordnetAn, Grund, DienstbezeichnungId, Zugang, Abgang,   Regelstunden, ZZBeurlaubt, Ermaessigung,  Personalnummer, Probezeit, Beamter, Lehrkraft, Funktion, Bemerkung ) VALUES (   :Id, :ArbZeitKontoPlus, :FachId1, :FachId2, :FachId3,   :StdAndereSchule, :Neuaufnahme, :Kuerzel, :LehramtId,   :StdUnterrichtHier, :ArbZeitKontoMinus, :Mehrunterricht,   :AbgeordnetAn, :Grund, :DienstbezeichnungId, :Zugang, :Abgang,   :Regelstunden, :ZZBeurlaubt, :Ermaessigung,   :Personalnummer, :Probezeit, :Beamter, :Lehrkraft, :Funktion, :Bemerkung ))"));
    }
};

// Every teacher by key: names, sex, birth date, leave, arrival, leaving, secondment and short name; the deleted
// ones as posDeleted.
class TVisLehrerListe_ReadPK : public TVisOwnedQrySelectAbs {
protected:
    // The condition is the same as in TVisLehrerListe_Read, so whichever of the two fills the list
    // first leaves the other nothing to do once the list is no longer posEmpty.
    bool AcceptsObject() override { return VisitedIs<TLehrerListe>({posEmpty}) && HaeltEigeneLehrer(*Visited()); }
    void PrepareStatement() override {
        // The read ends with this list. The walk does not go on to the teachers it adds, which
        // keeps the read to one statement for the whole list.
        SetContinueVisiting(false);
        // The inner join leaves out persons who are not teachers. Deleted is selected but not used
        // as a condition, because the state of each item is taken from it. Columns without a
        // prefix must exist in only one of the two tables; a column of the same name added to the
        // other would make the statement ambiguous.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   p.Id, p.Deleted, p.UpdateCount,   Rufname, Nachname, Titel AS AdelsTitel, AkadTitel, Geburtsdatum, Geschlecht, Namenszusatz,   zzBeurlaubt, Zugang, Abgang, AbgeordnetAn,   Kuerzel FROM person p   INNER JOIN lehrer l ON (p.Id=l.Id) )"));
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        std::unique_ptr<TLehrer> lehrer = NewItemFromRow<TLehrer>();
        lehrer->SetRufname(q.FieldAsString(QStringLiteral("Rufname")));
        lehrer->SetNachname(q.FieldAsString(QStringLiteral("Nachname")));
        lehrer->SetAdelsTitel(q.FieldAsString(QStringLiteral("AdelsTitel")));
        lehrer->SetAkadTitel(q.FieldAsString(QStringLiteral("AkadTitel")));
        lehrer->SetGeburtsdatum(q.FieldAsDateTime(QStringLiteral("Geburtsdatum")));
        // The names and the OID have to be set before this call, since PersonDatensatz builds the
        // description of the record from them. Moved further up, it would describe a person
        // without a name.
        lehrer->SetGeschlecht(EnumFeld(q, QStringLiteral("Geschlecht"), GeschlechtNamen(),
                                       PersonDatensatz(lehrer->Nachname(), lehrer->Rufname(), lehrer->OID())));
        lehrer->SetNamenszusatz(q.FieldAsString(QStringLiteral("Namenszusatz")));
        lehrer->SetZZBeurlaubt(q.FieldAsBoolean(QStringLiteral("zzBeurlaubt")));
        lehrer->SetZugang(q.FieldAsDateTime(QStringLiteral("Zugang")));
        lehrer->SetAbgang(q.FieldAsDateTime(QStringLiteral("Abgang")));
        lehrer->SetAbgeordnetAn(q.FieldAsString(QStringLiteral("AbgeordnetAn")));
        lehrer->SetKuerzel(q.FieldAsString(QStringLiteral("Kuerzel")));
        // The state depends on the row and is not simply posClean: the teacher holds only part of
        // its columns, and a deleted one must be recognisable. It has to be set before the item is
        // moved into the list, after which the pointer is empty.
        lehrer->SetObjectState(ItemStateFromRow(false));
        VisitedAs<TLehrerListe>()->Add(std::move(lehrer));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// fachstunden

class TVisFachStunden_Read : public TVisOwnedQrySelectAbs {
protected:
    // Reads a single entry again by its own identifier. Entries that come through
    // TVisFachStundenListe_Read are already clean and are not accepted here.
    bool AcceptsObject() override { return VisitedIs<TFachStunden>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, FachId, Stunden, SchulformvorgabeID FROM   fachstunden WHERE   Id = :Id )"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TFachStunden& stunden = *VisitedAs<TFachStunden>();
        // The version must be taken together with the values: TVisFachStunden_Update compares it
        // with the row, and a stale one would make the next save miss its row.
        ReadVersion(stunden);
        MapFachStunden(Query(), stunden);
        stunden.SetObjectState(posClean);
    }
};

class TVisFachStundenListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TFachStundenListe>({posEmpty}) && AppData().PersonEditable(); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT Id, UpdateCount, FachId, Stunden, SchulformVorgabeID FROM fachstunden WHERE LehrerId = :LehrerId )"));
    }
    void FillParams() override {
        // A list without an owner binds NULL. In SQL a comparison with NULL is never true, so the
        // statement returns no rows and the list stays empty instead of the read failing.
        if (const TtiObject* lehrer = Visited()->Owner())
            lehrer->OID().AssignToTIQuery(Query(), QStringLiteral("LehrerId"));
        else
            Query().SetParamIsNull(QStringLiteral("LehrerId"), true);
    }
    void MapRowToObject() override {
        // Neither Id nor UpdateCount is mapped below, so NewItemFromRow has to take them from the
        // row. Both must therefore stay in the select list, although no line here names them.
        std::unique_ptr<TFachStunden> stunden = NewItemFromRow<TFachStunden>();
        MapFachStunden(Query(), *stunden);
        // Set clean, the entry counts as read and unchanged: neither TVisFachStunden_Read nor the
        // create, update and delete visitors accept it until its state changes.
        stunden->SetObjectState(posClean);
        VisitedAs<TFachStundenListe>()->Add(std::move(stunden));
    }
};

// Inserts one entry with the version it carries, which is the value the first guarded update will
// compare with.
class TVisFachStunden_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFachStunden>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO fachstunden ( Id, UpdateCount, FachId, Stunden, LehrerId, SchulformVorgabeID ) VALUES ( :Id, :UpdateCount, :FachId, :Stunden, :LehrerId, :SchulformVorgabeID ) )"));
    }
    void FillParams() override {
        const TFachStunden& stunden = *VisitedAs<TFachStunden>();
        stunden.OID().AssignToTIQuery(Query());
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), stunden.UpdateCount());
        BindFachStunden(Query(), stunden);
        // The teacher's key comes from the list the entry is in, so an entry must have been added
        // to a teacher's subject hours before it is saved.
        stunden.Lehrer()->OID().AssignToTIQuery(Query(), QStringLiteral("LehrerId"));
    }
};

// The update is guarded by the version: with UpdateCount 3 in the object, the row is written only
// if it still has 3. If another save has raised it in the meantime, the WHERE clause matches no
// row and the other values stay. LehrerId is not written, so an entry cannot move to another
// teacher this way.
class TVisFachStunden_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFachStunden>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE fachstunden SET UpdateCount = :NewUpdateCount, FachId = :FachId, Stunden = :Stunden, SchulformvorgabeID = :SchulformvorgabeID WHERE (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        // The base call must stay: BindFachStunden binds only subject, preset and hours, so Id,
        // the old version and NewUpdateCount have to come from the base class.
        TVisOwnedQryUpdateCheck::FillParams();
        BindFachStunden(Query(), *VisitedAs<TFachStunden>());
    }
};

// The row is removed physically and by Id alone, without comparing the version. An entry changed
// elsewhere in the meantime is deleted all the same.
class TVisFachStunden_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFachStunden>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM fachstunden WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// ---------------------------------------------------------------------------------------------------------------
// einsatzin: teacher and school form identify a row.

class TVisEinsatzInListe_Read : public TVisOwnedQrySelectAbs {
protected:
    // The cast also answers null for a list without an owner. FillParams depends on this test, as
    // it uses the owner without checking it again.
    bool AcceptsObject() override {
        return VisitedIs<TEinsatzInListe>({posEmpty}) && qobject_cast<TLehrer*>(Visited()->Owner());
    }
    void PrepareStatement() override {
        SetContinueVisiting(false);
        // ID is the teacher's identifier and not one of the row, so a teacher has as many rows as
        // school forms. Teacher 12 in the forms 3 and 5 has the rows (12, 3) and (12, 5).
        Query().SetSQLText(QStringLiteral(R"(Select ID, SchulformID from einsatzin where ID = :ID)"));
    }
    void FillParams() override { Visited()->Owner()->OID().AssignToTIQuery(Query(), QStringLiteral("ID")); }
    void MapRowToObject() override {
        auto eintrag = std::make_unique<TEinsatzIn>();
        // All entries of one list get the same OID, the teacher's. They can be told apart only by
        // SchulformID, so a search by OID cannot pick out a particular entry.
        eintrag->OID().AssignFromTIQuery(Query(), QStringLiteral("ID"));
        eintrag->SetSchulformID(IdField(Query(), QStringLiteral("SchulformID")));
        eintrag->SetObjectState(posClean);
        VisitedAs<TEinsatzInListe>()->Add(std::move(eintrag));
    }
};

// The two columns are the key and the whole content of the row. There is no version to bind, and
// the visitors here insert and delete such rows but do not update them.
class TVisEinsatzIn_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TEinsatzIn>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(R"(INSERT INTO einsatzin (   Id, SchulformID ) VALUES (   :Id, :SchulformID ))"));
    }
    void FillParams() override {
        const TEinsatzIn& eintrag = *VisitedAs<TEinsatzIn>();
        // The key is taken from the teacher and not from the entry, since the OID of a newly
        // created entry need not be the teacher's.
        EinsatzLehrer(eintrag).OID().AssignToTIQuery(Query(), QStringLiteral("ID"));
        eintrag.SchulformID().AssignToTIQuery(Query(), QStringLiteral("SchulformID"));
    }
};

// Inherits FillParams, because the row is found by the same two values it was inserted with.
class TVisEinsatzIn_Delete : public TVisEinsatzIn_Create {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TEinsatzIn>({posDelete}); }
    void PrepareStatement() override {
        // Both conditions are needed. With ID alone, removing form 3 from teacher 12 would delete
        // the row (12, 5) as well.
        Query().SetSQLText(QStringLiteral(R"(Delete from einsatzin where ID = :ID and SchulformID = :SchulformID)"));
    }
};

// The teachers of the person search: light references, never saved.
class TVisLehrerFindenListe_Read : public TVisOwnedQrySelectAbs {
public:
    // One pass from the top is enough: each reference is complete and clean when it is added, so
    // nothing is left for another pass. The style is set in the constructor so that it is in place
    // before the walk begins.
    TVisLehrerFindenListe_Read() { SetIterationStyle(isTopDownSinglePass); }

protected:
    bool AcceptsObject() override { return VisitedIs<TLehrerReferenzListe>({posEmpty}); }
    void PrepareStatement() override {
        // Deleted persons are left out by the statement itself, unlike in TVisLehrerListe_ReadPK,
        // so the references need no deleted state. The alias LehrerId is the name under which
        // MapRowToObject fetches the identifier; the two must change together.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   p.Id LehrerId, p.Nachname, p.Rufname, p.Geschlecht,   l.zzBeurlaubt, l.Zugang, l.Abgang, l.AbgeordnetAn,   l.DienstbezeichnungId  FROM   person p INNER JOIN lehrer l ON (p.Id=l.Id) WHERE (deleted=0) )"));
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        auto referenz = std::make_unique<TLehrerReferenz>();
        referenz->OID().AssignFromTIQuery(q, QStringLiteral("LehrerId"));
        referenz->SetNachname(q.FieldAsString(QStringLiteral("Nachname")));
        referenz->SetRufname(q.FieldAsString(QStringLiteral("Rufname")));
        // As in the list read by key, names and OID come first because the description of the
        // record is built from them.
        referenz->SetGeschlecht(static_cast<TGeschlecht>(
            EnumFeld(q, QStringLiteral("Geschlecht"), GeschlechtNamen(),
                     PersonDatensatz(referenz->Nachname(), referenz->Rufname(), referenz->OID()))));
        referenz->SetZugang(q.FieldAsDateTime(QStringLiteral("Zugang")));
        referenz->SetAbgang(q.FieldAsDateTime(QStringLiteral("Abgang")));
        referenz->SetzzBeurlaubt(q.FieldAsBoolean(QStringLiteral("zzBeurlaubt")));
        referenz->SetAbgeordnetAn(q.FieldAsString(QStringLiteral("AbgeordnetAn")));
        // This identifier is filled in place through the reference the accessor returns, not
        // through a setter like the other values.
        referenz->DienstbezeichnungId().AssignFromTIQuery(q, QStringLiteral("DienstbezeichnungId"));
        referenz->SetObjectState(posClean);
        VisitedAs<TLehrerReferenzListe>()->Add(std::move(referenz));
    }
};

// Each visitor is added under its class name as text. The text is the key in the registry, so
// renaming a class does not change it, and a new visitor class stays out of the registry until it
// is added here.
void RegisterLehrerVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisLehrerListe_Read>(QStringLiteral("TVisLehrerListe_Read"));
    registry.Add<TVisLehrer_Read>(QStringLiteral("TVisLehrer_Read"));
    registry.Add<TVisLehrer_Create>(QStringLiteral("TVisLehrer_Create"));
    registry.Add<TVisLehrer_Update>(QStringLiteral("TVisLehrer_Update"));
    registry.Add<TVisLehrerListe_ReadPK>(QStringLiteral("TVisLehrerListe_ReadPK"));
    registry.Add<TVisFachStunden_Read>(QStringLiteral("TVisFachStunden_Read"));
    registry.Add<TVisFachStundenListe_Read>(QStringLiteral("TVisFachStundenListe_Read"));
    registry.Add<TVisFachStunden_Create>(QStringLiteral("TVisFachStunden_Create"));
    registry.Add<TVisFachStunden_Update>(QStringLiteral("TVisFachStunden_Update"));
    registry.Add<TVisFachStunden_Delete>(QStringLiteral("TVisFachStunden_Delete"));
    registry.Add<TVisEinsatzInListe_Read>(QStringLiteral("TVisEinsatzInListe_Read"));
    registry.Add<TVisEinsatzIn_Create>(QStringLiteral("TVisEinsatzIn_Create"));
    registry.Add<TVisEinsatzIn_Delete>(QStringLiteral("TVisEinsatzIn_Delete"));
    registry.Add<TVisLehrerFindenListe_Read>(QStringLiteral("TVisLehrerFindenListe_Read"));
}
