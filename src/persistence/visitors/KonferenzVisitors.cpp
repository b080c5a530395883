// Committee memberships. The base visitors hold what the four kinds share (the member, its dates and function);
// each kind adds its table and columns. A membership list and a reference list are read only when they are
// themselves the object of the read, never on the way through their branch, group, person or subject. A member
// is read as a person object of the right class carrying only its identifier (teacher before guardian before
// pupil when the identifier is in more than one table).
#include "persistence/visitors/KonferenzVisitors.h"

#include "base/Exception.h"
#include "model/Fach.h"
#include "model/FachFachkonferenzteilnahmeRefListe.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Lehrer.h"
#include "model/ObjectHelpers.h"
#include "model/PersonFachkonferenzteilnahmeRefListe.h"
#include "model/PersonGesamtkonferenzteilnahmeRefListe.h"
#include "model/PersonKlassenkonferenzteilnahmeRefListe.h"
#include "model/PersonSchulvorstandteilnahmeRefListe.h"
#include "model/Schueler.h"
#include "model/SchuelerKonferenzteilnahmen.h"
#include "model/Schulgliederung.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "model/VerantwortlicheKonferenzteilnahmen.h"
#include "model/Verantwortlicher.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// The member of a row: a new person of the class the row's LehrerId, VerantwortlicherId or SchuelerId names,
// holding only PersonId. A row without PersonId raises for a single read and gives no person in a list read.
void MapPerson(const TtiQuery& query, TKonferenzteilnahme& teilnahme, bool einzeln) {
    // PersonId is tested before the join columns because an empty PersonId matches no person
    // table. The two callers want different results: a single read asked for this one membership
    // and has nothing to show without its member, while a list read must not fail as a whole
    // because of one such row.
    if (query.FieldIsNull(QStringLiteral("PersonId"))) {
        if (einzeln)
            throw Exception(QStringLiteral("Der Teilnehmer einer Konferenz ist nicht mehr vorhanden."));
        // The entry still goes into the list with its dates and function, so code that walks a
        // list read from here has to expect a membership whose person is nullptr.
        teilnahme.SetPerson(nullptr);
        return;
    }
    std::unique_ptr<TPerson> person;
    // The three identifiers are not columns of the membership tables; they come from the outer
    // joins in cPersonJoins, so a value means that the person table holds a row with this
    // PersonId. With PersonId 12, no LehrerId and VerantwortlicherId 12 the result is a
    // TVerantwortlicher. If all three are empty the exception is raised in a list read too,
    // because the einzeln flag covers only the missing PersonId.
    if (!query.FieldIsNull(QStringLiteral("LehrerId")))
        person = std::make_unique<TLehrer>();
    else if (!query.FieldIsNull(QStringLiteral("VerantwortlicherId")))
        person = std::make_unique<TVerantwortlicher>();
    else if (!query.FieldIsNull(QStringLiteral("SchuelerId")))
        person = std::make_unique<TSchueler>();
    else
        throw Exception(QStringLiteral("Der Teilnehmer einer Konferenz mit der Id %1 ist nicht mehr vorhanden.")
                            .arg(IdField(query, QStringLiteral("PersonId")).AsString()));
    // Nothing but the identifier is filled in and no object state is set here. Names and other
    // person data have to come from a read of the person itself.
    person->OID() = IdField(query, QStringLiteral("PersonId"));
    teilnahme.SetPerson(std::move(person));
}

// Dates and function of a row, through the setters (the function with its range test).
void MapTeilnahme(const TtiQuery& query, TKonferenzteilnahme& teilnahme) {
    // The same three columns are selected by the single and the list statement of each kind, so
    // both reads share this mapping. A new kind has to deliver Von, Bis and Funktion under these
    // names.
    teilnahme.SetVon(DateField(query, QStringLiteral("Von")));
    teilnahme.SetBis(DateField(query, QStringLiteral("Bis")));
    teilnahme.SetFunktion(int(query.FieldAsInteger(QStringLiteral("Funktion"))));
}

// What the kinds hold beyond the base: the subject and the group a member of a branch committee came through.
void MapKindFields(const TtiQuery& query, TKonferenzteilnahme& teilnahme) {
    // The class of the object decides which columns are asked for, so each statement has to select
    // what its branch here reads: FachId and GruppeId for the subject conference, GruppeId alone
    // for the overall conference and the school board. A class-conference membership matches no
    // branch, and its list statement can therefore leave GruppeId out.
    if (auto* fach = qobject_cast<TFachkonferenzteilnahme*>(&teilnahme)) {
        fach->SetFachId(IdField(query, QStringLiteral("FachId")));
        // The group goes in by its identifier from the row, whereas HerkunftsGruppe gives it back
        // as a TGruppe pointer when the membership is written.
        fach->SetGruppeIdFromRow(IdField(query, QStringLiteral("GruppeId")));
    } else if (auto* gesamt = qobject_cast<TGesamtkonferenzTeilnahme*>(&teilnahme)) {
        gesamt->SetGruppeIdFromRow(IdField(query, QStringLiteral("GruppeId")));
    } else if (auto* vorstand = qobject_cast<TSchulvorstandTeilnahme*>(&teilnahme)) {
        vorstand->SetGruppeIdFromRow(IdField(query, QStringLiteral("GruppeId")));
    }
}

// The group a member of a branch committee came through; nullptr for a class-conference membership.
const TGruppe* HerkunftsGruppe(const TKonferenzteilnahme& teilnahme) {
    // The three classes are tested one after the other because the group is reached here through
    // each class's own GruppeID and not through the common base. A further kind that records such
    // a group needs a branch here and one in MapKindFields, otherwise its group is neither read
    // nor written.
    if (auto* fach = qobject_cast<const TFachkonferenzteilnahme*>(&teilnahme))
        return fach->GruppeID();
    if (auto* gesamt = qobject_cast<const TGesamtkonferenzTeilnahme*>(&teilnahme))
        return gesamt->GruppeID();
    if (auto* vorstand = qobject_cast<const TSchulvorstandTeilnahme*>(&teilnahme))
        return vorstand->GruppeID();
    return nullptr;
}

// The joins that tell the kind of a member.
constexpr const char* cPersonJoins = " LEFT OUTER JOIN lehrer l ON (f.PersonId = l.Id)"
                                     " LEFT OUTER JOIN verantwortlicher v ON (f.PersonId = v.Id)"
                                     " LEFT OUTER JOIN schueler s ON (f.PersonId = s.Id) ";

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Base visitors

class TVisKonferenzteilnahme_Read : public TVisOwnedQrySelectAbs {
protected:
    // The object already carries its identifier before the read. It is bound as the :Id of the
    // derived statement, which is why the single-read statements do not select f.Id while the list
    // statements do.
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        auto& teilnahme = *VisitedAs<TKonferenzteilnahme>();
        ReadVersion(teilnahme);
        // The flag true marks a single read, so a membership without a person ends in an exception
        // before dates, function and kind fields are touched. The version has already been taken
        // over at that point, but the state is not yet clean.
        MapPerson(Query(), teilnahme, true);
        MapTeilnahme(Query(), teilnahme);
        MapKindFields(Query(), teilnahme);
        // The state is set last, after all setters have run, so that the object counts as clean
        // whatever the setters did to its state. The derived readers accept an object only in
        // posEmpty, hence a loaded membership is not read a second time by them.
        teilnahme.SetObjectState(posClean);
    }
};

// Common part of the four list reads. A derived class supplies the accepted list class, the
// statement, the parameter name of the owner and the class of the new entries; binding the owner
// and turning rows into entries happen here.
class TVisKonferenzteilnahmen_Read : public TVisOwnedQrySelectAbs {
public:
    // The answer is false only when both conditions hold: the parent is a group or a branch and
    // the candidate is a membership list. Both parents are named because a class-conference list
    // belongs to a group and the other lists to a branch. Everything else may be entered, and a
    // list that is itself the object of the read is not affected by this test.
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !((qobject_cast<TGruppe*>(parent) || qobject_cast<TSchulgliederung*>(parent)) &&
                 qobject_cast<TKonferenzteilnahmenListe*>(candidate));
    }

protected:
    // The owner's identifier under the kind's parameter name.
    void FillParams() override {
        // The list knows the object it belongs to, a branch or a group, and OwnerParam says under
        // which name the derived statement expects its identifier. The two have to agree: a
        // statement with :GruppeId needs an OwnerParam of GruppeId.
        auto& liste = *VisitedAs<TKonferenzteilnahmenListe>();
        BindId(Query(), liste.GetZuordnungsEbene(), OwnerParam());
    }
    // Has to return exactly the parameter name used in the WHERE clause of the derived
    // PrepareStatement, without the colon.
    virtual QString OwnerParam() const = 0;
    virtual std::unique_ptr<TKonferenzteilnahme> NewItem() const = 0;
    // Every row is appended, a second one of the same person too: the duplicate test is the model's.
    void MapRowToObject() override {
        // NewItem fixes the class of the entry before anything is mapped, and MapKindFields
        // depends on that class: with the wrong one the subject or the group would be left out
        // without any error.
        std::unique_ptr<TKonferenzteilnahme> teilnahme = NewItem();
        teilnahme->OID().AssignFromTIQuery(Query());
        ReadVersion(*teilnahme);
        // The flag false keeps a row without PersonId from ending the whole list read; the entry
        // is then appended with no person.
        MapPerson(Query(), *teilnahme, false);
        MapTeilnahme(Query(), *teilnahme);
        MapKindFields(Query(), *teilnahme);
        teilnahme->SetObjectState(posClean);
        // The static_cast is unchecked and relies on the derived AcceptsObject having let only a
        // list class through. Ownership of the entry passes to the list here, so teilnahme must
        // not be used after this line.
        static_cast<TtiObjectList*>(Visited())->Add(std::unique_ptr<TtiObject>(std::move(teilnahme)));
    }
};

// The columns the insert and the update share.
void BindTeilnahme(TtiQuery& query, const TKonferenzteilnahme& teilnahme) {
    // Binds exactly the columns that insert and update have in common. Id, version and owner are
    // left to the two callers, since the insert needs the owner and the update does not write it.
    BindId(query, teilnahme.Person(), QStringLiteral("PersonId"));
    SetDateParam(query, QStringLiteral("Von"), teilnahme.Von());
    SetDateParam(query, QStringLiteral("Bis"), teilnahme.Bis());
    query.SetParamAsInteger(QStringLiteral("Funktion"), teilnahme.Funktion());
    // Only the subject-conference statements contain :FachId, so the parameter is bound for that
    // class alone.
    if (auto* fach = qobject_cast<const TFachkonferenzteilnahme*>(&teilnahme))
        BindOid(query, fach->FachId(), QStringLiteral("FachId"));
    // For a class conference the group is the owner of the membership and not the way the member
    // came in. The insert binds GruppeId itself as the owner, and the class-conference update has
    // no such parameter, so nothing may be bound under that name here.
    if (qobject_cast<const TKlassenkonferenzTeilnahme*>(&teilnahme) == nullptr)
        BindId(query, HerkunftsGruppe(teilnahme), QStringLiteral("GruppeId"));
}

// Common part of the four inserts. The derived classes add only the accepted class and the
// statement, whose parameters must be the ones bound here: Id, UpdateCount, the shared columns and
// the owner.
class TVisKonferenzteilnahme_Create : public TtiVisitorUpdate {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    void FillParams() override {
        const auto& teilnahme = *VisitedAs<TKonferenzteilnahme>();
        // The identifier is taken from the object and not from the database, so the membership
        // must already have one when the insert runs.
        teilnahme.OID().AssignToTIQuery(Query());
        // The insert stores the object's present UpdateCount as the first version of the row.
        // NewUpdateCount plays a part only in updates.
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), teilnahme.UpdateCount());
        BindTeilnahme(Query(), teilnahme);
        // The branch or, for a class conference, the group whose list holds the membership.
        const QString owner = qobject_cast<const TKlassenkonferenzTeilnahme*>(&teilnahme)
                                  ? QStringLiteral("GruppeId")
                                  : QStringLiteral("SchulgliederungId");
        // The parameter name follows the class and the identifier comes from the object the
        // membership is assigned to. For a branch committee the row thus gets two references,
        // SchulgliederungId from here and GruppeId from BindTeilnahme; for a class conference
        // GruppeId is the only one.
        BindId(Query(), teilnahme.GetZuordnungsEbene(), owner);
    }
};

// Common part of the four updates. None of the derived statements writes the owner, so an update
// can change member, dates, function, subject and group of origin but cannot move a membership to
// another branch, nor a class-conference membership to another group.
class TVisKonferenzteilnahme_Update : public TVisOwnedQryUpdateCheck {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    void FillParams() override {
        // The base class binds first, so that the 64-bit bindings that follow are the ones that
        // stand when the statement runs.
        TVisOwnedQryUpdateCheck::FillParams();
        const auto& teilnahme = *VisitedAs<TKonferenzteilnahme>();
        // The version is a 64-bit column here.
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), teilnahme.UpdateCount());
        // The statements set the new version and look for the old one. With UpdateCount 4 and
        // NewUpdateCount 5 the row is changed only if it still holds 4; if another user has saved
        // in the meantime the WHERE clause matches no row and the other change is not overwritten.
        Query().SetParamAsInt64(QStringLiteral("NewUpdateCount"), teilnahme.NewUpdateCount());
        BindTeilnahme(Query(), teilnahme);
    }
};

// The identifier is the only parameter, and every object has one in OID. This is what lets the
// derived deletes take a membership as well as a reference to it.
class TVisKonferenzteilnahme_Delete : public TtiVisitorUpdate {
protected:
    // The version is not bound, so the derived statements select the row by Id alone.
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// Common part of the four reference lists of a person. A reference is a light view of a
// membership: it has the identifier and version of the membership row and otherwise only texts for
// display, no dates, no function and no person object.
class TVisPersonKonferenzteilnahmeRefs_Read : public TVisOwnedQrySelectAbs {
public:
    // Keeps the reference lists out of a read that starts at the person or comes through it. They
    // are filled only by a read that has the list itself as its object.
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TPerson*>(parent) && qobject_cast<TPersonKonferenzteilnahmeRefListe*>(candidate));
    }

protected:
    // The person is the owner of the list, so the list must hang on its person before it is read;
    // the list holds no identifier of its own that could be used instead.
    void FillParams() override { BindId(Query(), Visited()->Owner(), QStringLiteral("PersonId")); }
    virtual std::unique_ptr<TPersonKonferenzteilnahmeRef> NewItem() const = 0;
    void MapRowToObject() override {
        std::unique_ptr<TPersonKonferenzteilnahmeRef> referenz = NewItem();
        // The identifier is that of the membership row, not of the person. Deleting the reference
        // therefore deletes the membership.
        referenz->OID().AssignFromTIQuery(Query());
        ReadVersion(*referenz);
        // What this text names depends on the statement: the three branch committees deliver the
        // name of the school year, the class conference that of the group.
        referenz->SetZugehoerigkeitsEbeneBezeichnung(
            Query().FieldAsString(QStringLiteral("ZugehoerigkeitsEbeneBezeichnung")));
        referenz->SetNachname(Query().FieldAsString(QStringLiteral("Nachname")));
        referenz->SetRufname(Query().FieldAsString(QStringLiteral("Rufname")));
        // Only the subject-conference statement selects FachBezeichnung. The test on the class
        // keeps the other three kinds from asking for a column that their rows do not have.
        if (auto* fach = qobject_cast<TPersonFachkonferenzteilnahmeRef*>(referenz.get()))
            fach->SetFachBezeichnung(Query().FieldAsString(QStringLiteral("FachBezeichnung")));
        referenz->SetObjectState(posClean);
        static_cast<TtiObjectList*>(Visited())->Add(std::unique_ptr<TtiObject>(std::move(referenz)));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Subject conference

class TVisFachkonferenzteilnahme_Read : public TVisKonferenzteilnahme_Read {
protected:
    // Limited to memberships in posEmpty, so that an object that is already loaded, changed or
    // marked for deletion is not overwritten from the table.
    bool AcceptsObject() override { return VisitedIs<TFachkonferenzteilnahme>({posEmpty}); }
    // The membership table must have the alias f, because cPersonJoins refers to f.PersonId and
    // itself uses the aliases l, v and s. The joins text begins and ends with a blank, so the
    // WHERE can follow it directly.
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(SELECT   f.UpdateCount, f.FachId, f.PersonId, f.Von, f.Bis, f.Funktion,   l.Id AS LehrerId, v.Id AS VerantwortlicherId, s.Id AS SchuelerId, f.GruppeID FROM   fachkonferenzteilnahme f)") +
            QLatin1String(cPersonJoins) + QStringLiteral("WHERE   f.Id = :Id"));
    }
};

// Reads all subject-conference memberships of a branch at once, whatever the subject; the subject
// of each entry comes from its FachId column.
class TVisFachkonferenzteilnahmen_Read : public TVisKonferenzteilnahmen_Read {
protected:
    bool AcceptsObject() override { return VisitedIs<TFachkonferenzteilnahmenListe>({posEmpty}); }
    // Selects f.Id in addition to the columns of the single read, since here each new entry has to
    // get its identifier from the row. No order is asked for, so the entries come in the order the
    // database delivers them.
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(SELECT   f.Id, f.UpdateCount, f.FachId, f.PersonId, f.Von, f.Bis, f.Funktion,   l.Id AS LehrerId, v.Id AS VerantwortlicherId, s.Id AS SchuelerId, f.GruppeID FROM   fachkonferenzteilnahme f)") +
            QLatin1String(cPersonJoins) + QStringLiteral("WHERE   f.SchulgliederungId = :SchulgliederungId"));
    }
    QString OwnerParam() const override { return QStringLiteral("SchulgliederungId"); }
    std::unique_ptr<TKonferenzteilnahme> NewItem() const override {
        return std::make_unique<TFachkonferenzteilnahme>();
    }
};

class TVisFachkonferenzteilnahme_Create : public TVisKonferenzteilnahme_Create {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFachkonferenzteilnahme>({posCreate}); }
    // The column is spelled GruppeID here, but the parameter stays :GruppeId, the name that
    // BindTeilnahme uses. FachId is found in the statements of this kind only.
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO fachkonferenzteilnahme   ( Id, UpdateCount, FachId, PersonId, SchulgliederungId, Von, Bis, Funktion, GruppeID ) VALUES   ( :Id, :UpdateCount, :FachId, :PersonId, :SchulgliederungId, :Von, :Bis, :Funktion, :GruppeId ) )"));
    }
};

class TVisFachkonferenzteilnahme_Update : public TVisKonferenzteilnahme_Update {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TFachkonferenzteilnahme>({posUpdate}); }
    // SchulgliederungId is missing from the SET list on purpose of the shared scheme: the base
    // update binds no owner, so adding the column here would leave its parameter without a value.
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE   fachkonferenzteilnahme SET   UpdateCount = :NewUpdateCount,   FachId = :FachId,   PersonId = :PersonId,   Von = :Von,  Bis = :Bis,  Funktion = :Funktion,   GruppeID = :GruppeId WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
};

class TVisFachkonferenzteilnahme_Delete : public TVisKonferenzteilnahme_Delete {
protected:
    // Three classes lead to the same row: the membership, the reference held at the person and the
    // one held at the subject. Both reference reads take fk.Id as identifier, so the one statement
    // fits them all.
    bool AcceptsObject() override {
        return AcceptsOnly<TFachkonferenzteilnahme, TPersonFachkonferenzteilnahmeRef, TFachFachkonferenzteilnahmeRef>(
            {posDelete});
    }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM fachkonferenzteilnahme WHERE Id = :Id)"));
    }
};

// The alias f stands for the subject table here and fk for the membership, unlike in the
// membership reads, where f is the membership. cPersonJoins can therefore not be added to this
// statement.
class TVisPersonFachkonferenzteilnahmeRefs_Read : public TVisPersonKonferenzteilnahmeRefs_Read {
protected:
    bool AcceptsObject() override { return VisitedIs<TPersonFachkonferenzteilnahmeRefListe>({posEmpty}); }
    // All joins are inner ones: a membership whose subject, branch, school year or person row is
    // missing does not appear in the list. The level shown is the school year, reached by way of
    // the branch.
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   fk.Id, fk.UpdateCount, f.Bezeichnung AS FachBezeichnung, z.Bezeichnung AS ZugehoerigkeitsEbeneBezeichnung, p.Nachname, p.Rufname FROM   fachkonferenzteilnahme fk   INNER JOIN fach f ON (fk.FachId = f.Id)   INNER JOIN schulgliederung s ON (fk.SchulgliederungId = s.Id)   INNER JOIN schuljahr z ON (s.SchuljahrId = z.Id)   INNER JOIN person p ON (fk.PersonId = p.Id) WHERE   fk.PersonId = :PersonId)"));
    }
    std::unique_ptr<TPersonKonferenzteilnahmeRef> NewItem() const override {
        return std::make_unique<TPersonFachkonferenzteilnahmeRef>();
    }
};

// Read in every state, the list emptied first, so that each read brings it up to date; never on the way through
// the subject.
class TVisFachFachkonferenzteilnahmeRefs_Read : public TVisOwnedQrySelectAbs {
public:
    // The subject takes the place of the person here, so this class has its own test and does not
    // build on the person's reference base.
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TFach*>(parent) && qobject_cast<TFachFachkonferenzteilnahmeRefListe*>(candidate));
    }

protected:
    // Only the class is tested and no state, in contrast to the other reads here, which require
    // posEmpty.
    bool AcceptsObject() override { return VisitedAs<TFachFachkonferenzteilnahmeRefListe>() != nullptr; }
    // The school form is joined with an outer join, so a membership in a branch without one is
    // kept and merely lacks the text for SchulgliederungBezeichnung, which is the short form
    // sf.Kuerzel. The other joins are inner ones and drop a row that has no partner. Names come as
    // Nachname and Vornamen, not with the Rufname used in the person's lists.
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   fk.Id, fk.UpdateCount, sj.Bezeichnung AS SchuljahrBezeichnung, sf.Kuerzel AS SchulgliederungBezeichnung, p.Nachname, p.Vornamen FROM   fachkonferenzteilnahme fk   INNER JOIN fach f ON (fk.FachId = f.Id)   INNER JOIN schulgliederung sgl ON (fk.SchulgliederungId = sgl.Id)   INNER JOIN schuljahr sj ON (sgl.SchuljahrId = sj.Id)   INNER JOIN person p ON (fk.PersonId = p.Id)   LEFT OUTER JOIN schulform sf ON (sgl.SchulformId = sf.Id) WHERE   fk.FachId = :FachId)"));
    }
    void FillParams() override {
        auto& liste = *VisitedAs<TFachFachkonferenzteilnahmeRefListe>();
        // Emptying the list belongs before the rows arrive. Because the list is accepted in every
        // state, a second read would otherwise append the same references again: 3 references
        // would become 6.
        liste.Clear();
        BindId(Query(), liste.Owner(), QStringLiteral("FachId"));
    }
    void MapRowToObject() override {
        auto referenz = std::make_unique<TFachFachkonferenzteilnahmeRef>();
        // As in the person's lists this is the identifier of the membership row, which the
        // subject-conference delete relies on.
        referenz->OID().AssignFromTIQuery(Query());
        ReadVersion(*referenz);
        referenz->SetSchuljahr(Query().FieldAsString(QStringLiteral("SchuljahrBezeichnung")));
        referenz->SetSchulgliederung(Query().FieldAsString(QStringLiteral("SchulgliederungBezeichnung")));
        referenz->SetNachname(Query().FieldAsString(QStringLiteral("Nachname")));
        referenz->SetVornamen(Query().FieldAsString(QStringLiteral("Vornamen")));
        referenz->SetObjectState(posClean);
        VisitedAs<TFachFachkonferenzteilnahmeRefListe>()->Add(std::move(referenz));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Overall conference and school board: one table each, built alike.

class TVisGesamtkonferenzteilnahme_Read : public TVisKonferenzteilnahme_Read {
protected:
    // Kind and state are tested together; a membership of another committee goes past this visitor
    // even when it is empty, because its row lies in another table.
    bool AcceptsObject() override { return VisitedIs<TGesamtkonferenzTeilnahme>({posEmpty}); }
    // The person is resolved by the same joins as in the subject conference, so the table has to
    // be called f here as well. There is no FachId, and MapKindFields does not ask for one for
    // this class.
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(SELECT   f.UpdateCount, f.PersonId, f.SchulgliederungId, f.Von, f.Bis, f.Funktion,   l.Id AS LehrerId, v.Id AS VerantwortlicherId, s.Id AS SchuelerId, f.GruppeId FROM   gesamtkonferenz f)") +
            QLatin1String(cPersonJoins) + QStringLiteral("WHERE   f.Id = :Id"));
    }
};

// Filters by the branch of the list; OwnerParam and the parameter in the statement have to be
// changed together.
class TVisGesamtkonferenzTeilnahmen_Read : public TVisKonferenzteilnahmen_Read {
protected:
    bool AcceptsObject() override { return VisitedIs<TGesamtkonferenzTeilnahmenListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(SELECT   f.Id, f.UpdateCount, f.PersonId, f.Von, f.Bis, f.Funktion,   l.Id AS LehrerId, v.Id AS VerantwortlicherId, s.Id AS SchuelerId, f.GruppeId FROM   gesamtkonferenz f)") +
            QLatin1String(cPersonJoins) + QStringLiteral("WHERE   f.SchulgliederungId = :SchulgliederungId"));
    }
    QString OwnerParam() const override { return QStringLiteral("SchulgliederungId"); }
    std::unique_ptr<TKonferenzteilnahme> NewItem() const override {
        return std::make_unique<TGesamtkonferenzTeilnahme>();
    }
};

// The base binds the branch as SchulgliederungId and the group of origin as GruppeId, both of
// which appear in the statement. FachId is not bound for this class, so the statement must not
// name it.
class TVisGesamtkonferenzteilnahme_Create : public TVisKonferenzteilnahme_Create {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TGesamtkonferenzTeilnahme>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO gesamtkonferenz   ( Id, UpdateCount, PersonId, SchulgliederungId, Von, Bis, Funktion, GruppeId ) VALUES   ( :Id, :UpdateCount, :PersonId, :SchulgliederungId, :Von, :Bis, :Funktion, :GruppeId ) )"));
    }
};

// Succeeds only on the version that was read, by way of the two UpdateCount parameters of the
// base, and leaves the branch of the membership as it is.
class TVisGesamtkonferenzteilnahme_Update : public TVisKonferenzteilnahme_Update {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TGesamtkonferenzTeilnahme>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE   gesamtkonferenz SET   UpdateCount = :NewUpdateCount,   PersonId = :PersonId,   Von = :Von,  Bis = :Bis,  Funktion = :Funktion,   GruppeId = :GruppeId WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
};

// Takes the membership or the person's reference to it. There is no reference from a subject,
// since this committee has none.
class TVisGesamtkonferenzteilnahme_Delete : public TVisKonferenzteilnahme_Delete {
protected:
    bool AcceptsObject() override {
        return AcceptsOnly<TGesamtkonferenzTeilnahme, TPersonGesamtkonferenzteilnahmeRef>({posDelete});
    }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM gesamtkonferenz WHERE Id = :Id)"));
    }
};

// The statement has no subject column, and the base does not ask for one because the entries are
// not of the subject-conference class. School year and person are joined with inner joins, so rows
// without them are left out.
class TVisPersonGesamtkonferenzteilnahmeRefs_Read : public TVisPersonKonferenzteilnahmeRefs_Read {
protected:
    bool AcceptsObject() override { return VisitedIs<TPersonGesamtkonferenzteilnahmeRefListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   k.Id, k.UpdateCount, z.Bezeichnung AS ZugehoerigkeitsEbeneBezeichnung, p.Nachname, p.Rufname FROM   gesamtkonferenz k   INNER JOIN schulgliederung s ON (k.SchulgliederungId = s.Id)   INNER JOIN schuljahr z ON (s.SchuljahrId = z.Id)   INNER JOIN person p ON (k.PersonId = p.Id) WHERE   k.PersonId = :PersonId)"));
    }
    std::unique_ptr<TPersonKonferenzteilnahmeRef> NewItem() const override {
        return std::make_unique<TPersonGesamtkonferenzteilnahmeRef>();
    }
};

// Does for the table schulvorstand what the reader of the overall conference does for
// gesamtkonferenz. The two statements have the same columns, so a column added for one mapping has
// to be added to both.
class TVisSchulvorstandteilnahme_Read : public TVisKonferenzteilnahme_Read {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchulvorstandTeilnahme>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(SELECT   f.UpdateCount, f.PersonId, f.SchulgliederungId, f.Von, f.Bis, f.Funktion,   l.Id AS LehrerId, v.Id AS VerantwortlicherId, s.Id AS SchuelerId, f.GruppeId FROM   schulvorstand f)") +
            QLatin1String(cPersonJoins) + QStringLiteral("WHERE   f.Id = :Id"));
    }
};

// List read by branch, with the same columns as the overall conference list. The class made by
// NewItem is what leads MapKindFields to the school-board branch.
class TVisSchulvorstandTeilnahmen_Read : public TVisKonferenzteilnahmen_Read {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchulvorstandTeilnahmenListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(SELECT   f.Id, f.UpdateCount, f.PersonId, f.Von, f.Bis, f.Funktion,   l.Id AS LehrerId, v.Id AS VerantwortlicherId, s.Id AS SchuelerId, f.GruppeId FROM   schulvorstand f)") +
            QLatin1String(cPersonJoins) + QStringLiteral("WHERE   f.SchulgliederungId = :SchulgliederungId"));
    }
    QString OwnerParam() const override { return QStringLiteral("SchulgliederungId"); }
    std::unique_ptr<TKonferenzteilnahme> NewItem() const override {
        return std::make_unique<TSchulvorstandTeilnahme>();
    }
};

// The parameters are the same as for the overall conference, so the shared binding fits without
// change; only the table and the accepted class differ.
class TVisSchulvorstandteilnahme_Create : public TVisKonferenzteilnahme_Create {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchulvorstandTeilnahme>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO schulvorstand   ( Id, UpdateCount, PersonId, SchulgliederungId, Von, Bis, Funktion, GruppeID ) VALUES   ( :Id, :UpdateCount, :PersonId, :SchulgliederungId, :Von, :Bis, :Funktion, :GruppeId ) )"));
    }
};

// As with the other branch committees the group of origin can be changed by an update, the branch
// cannot.
class TVisSchulvorstandteilnahme_Update : public TVisKonferenzteilnahme_Update {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchulvorstandTeilnahme>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE   schulvorstand SET   UpdateCount = :NewUpdateCount,   PersonId = :PersonId,   Von = :Von,  Bis = :Bis,  Funktion = :Funktion,   GruppeID = :GruppeId WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
};

// The accepted reference class matters here: identifiers of the other kinds' references belong to
// other tables, so each kind's delete takes only its own.
class TVisSchulvorstandteilnahme_Delete : public TVisKonferenzteilnahme_Delete {
protected:
    bool AcceptsObject() override {
        return AcceptsOnly<TSchulvorstandTeilnahme, TPersonSchulvorstandteilnahmeRef>({posDelete});
    }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM schulvorstand WHERE Id = :Id)"));
    }
};

// Level and names are delivered under the same aliases as in the other person lists, which the
// shared mapping reads by name.
class TVisPersonSchulvorstandteilnahmeRefs_Read : public TVisPersonKonferenzteilnahmeRefs_Read {
protected:
    bool AcceptsObject() override { return VisitedIs<TPersonSchulvorstandteilnahmeRefListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   k.Id, k.UpdateCount, z.Bezeichnung AS ZugehoerigkeitsEbeneBezeichnung, p.Nachname, p.Rufname FROM   schulvorstand k   INNER JOIN schulgliederung s ON (k.SchulgliederungId = s.Id)   INNER JOIN schuljahr z ON (s.SchuljahrId = z.Id)   INNER JOIN person p ON (k.PersonId = p.Id) WHERE   k.PersonId = :PersonId)"));
    }
    std::unique_ptr<TPersonKonferenzteilnahmeRef> NewItem() const override {
        return std::make_unique<TPersonSchulvorstandteilnahmeRef>();
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Class conference

class TVisKlassenkonferenzteilnahme_Read : public TVisKonferenzteilnahme_Read {
protected:
    // Only class-conference memberships are taken, the one kind whose owner is a group and not a
    // branch.
    bool AcceptsObject() override { return VisitedIs<TKlassenkonferenzTeilnahme>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(SELECT   f.UpdateCount, f.PersonId, f.GruppeId, f.Von, f.Bis, f.Funktion,   l.Id AS LehrerId, v.Id AS VerantwortlicherId, s.Id AS SchuelerId FROM   klassenkonferenz f)") +
            QLatin1String(cPersonJoins) + QStringLiteral("WHERE   f.Id = :Id"));
    }
};

// The filter is the group that owns the list. GruppeId is not selected because it would be the
// same in every row and no mapping step reads it for this class.
class TVisKlassenkonferenzTeilnahmen_Read : public TVisKonferenzteilnahmen_Read {
protected:
    bool AcceptsObject() override { return VisitedIs<TKlassenkonferenzTeilnahmenListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(SELECT   f.Id, f.UpdateCount, f.PersonId, l.Id AS LehrerId, f.Von, f.Bis, f.Funktion,   v.Id AS VerantwortlicherId, s.Id AS SchuelerId FROM   klassenkonferenz f)") +
            QLatin1String(cPersonJoins) + QStringLiteral("WHERE   f.GruppeId = :GruppeId"));
    }
    QString OwnerParam() const override { return QStringLiteral("GruppeId"); }
    std::unique_ptr<TKonferenzteilnahme> NewItem() const override {
        return std::make_unique<TKlassenkonferenzTeilnahme>();
    }
};

// :GruppeId is filled by the owner binding of the base insert, not by BindTeilnahme, which skips
// it for this class. There is no SchulgliederungId; the branch follows from the group.
class TVisKlassenkonferenzteilnahme_Create : public TVisKonferenzteilnahme_Create {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TKlassenkonferenzTeilnahme>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO klassenkonferenz   ( Id, UpdateCount, PersonId, GruppeId, Von, Bis, Funktion ) VALUES   ( :Id, :UpdateCount, :PersonId, :GruppeId, :Von, :Bis, :Funktion ) )"));
    }
};

// The statement names no GruppeId, in line with BindTeilnahme, which binds none for this class.
// The membership therefore stays in its group.
class TVisKlassenkonferenzteilnahme_Update : public TVisKonferenzteilnahme_Update {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TKlassenkonferenzTeilnahme>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE   klassenkonferenz SET   UpdateCount = :NewUpdateCount,   PersonId = :PersonId,   Von = :Von,  Bis = :Bis,  Funktion = :Funktion WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
};

// Works for the membership in the group's list and for the person's reference, both of which carry
// the Id of the same row.
class TVisKlassenkonferenzteilnahme_Delete : public TVisKonferenzteilnahme_Delete {
protected:
    bool AcceptsObject() override {
        return AcceptsOnly<TKlassenkonferenzTeilnahme, TPersonKlassenkonferenzteilnahmeRef>({posDelete});
    }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM klassenkonferenz WHERE Id = :Id)"));
    }
};

// The level shown here is the group and not the school year. Branch and school year are joined
// without contributing a column, but being inner joins they leave out memberships whose group has
// no branch or whose branch has no school year.
class TVisPersonKlassenkonferenzteilnahmeRefs_Read : public TVisPersonKonferenzteilnahmeRefs_Read {
protected:
    bool AcceptsObject() override { return VisitedIs<TPersonKlassenkonferenzteilnahmeRefListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   k.Id, k.UpdateCount, g.Bezeichnung AS ZugehoerigkeitsEbeneBezeichnung, p.Nachname, p.Rufname FROM   klassenkonferenz k   INNER JOIN gruppe g ON (k.GruppeId = g.Id)   INNER JOIN schulgliederung sgl ON (g.SchulgliederungId = sgl.Id)   INNER JOIN schuljahr sj ON (sgl.SchuljahrId = sj.Id)   INNER JOIN person p ON (k.PersonId = p.Id) WHERE   k.PersonId = :PersonId)"));
    }
    std::unique_ptr<TPersonKonferenzteilnahmeRef> NewItem() const override {
        return std::make_unique<TPersonKlassenkonferenzteilnahmeRef>();
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Summaries

namespace {

// The numbers mark the parts of the two UNION statements. They go in as parameters, come back in
// the column KonferenzTyp and are told apart in MapRowToObject, so they are never compared with
// stored data. They must differ from each other, and a new kind needs the value, its binding, its
// part of the UNION and its case.
enum TKonferenzTyp : int {
    ktKlassenkonferenz = 0,
    ktGesamtkonferenz = 1,
    ktSchulvorstand = 2,
    ktFachkonferenz = 3,
    ktKlassenelternschaft = 4,
    ktSchulelternschaft = 5,
    ktExterneElternfunktionen = 6
};

} // namespace

// A branch committee counts when the pupil has a year record in the given group and the group lies in the
// committee's branch; the membership dates are not looked at.
class TVisSchuelerKonferenzteilnamen_Read : public TVisOwnedQrySelectAbs {
protected:
    // The summary is filled once, while it is still empty; it must know its person and its group
    // before the read, since both are parameters.
    bool AcceptsObject() override { return VisitedIs<TSchuelerKonferenzteilnahmen>({posEmpty}); }
    // Each part yields rows of one committee type for the one pupil and group. The class
    // conference is looked up directly by group, without the year record. UNION drops equal rows,
    // and empty values count as equal there: two overall-conference periods give one row of type
    // 1. A pupil in the class conference and in two subject conferences gives three rows, types 0,
    // 3 and 3 with different FachId. The subject is joined with an outer join, so its row is not
    // required.
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   NULL AS FachId, NULL AS FachBezeichnung, :Klassenkonferenz AS KonferenzTyp FROM   schueler s   INNER JOIN klassenkonferenz kk ON (kk.PersonId = s.Id AND s.Id = :PersonId) WHERE   kk.GruppeId = :GruppeId
UNION
SELECT   NULL AS FachId, NULL AS FachBezeichnung, :Gesamtkonferenz AS KonferenzTyp FROM   schueler s   INNER JOIN gesamtkonferenz gk ON (gk.PersonId = s.Id AND s.Id = :PersonId)   INNER JOIN gruppe g ON (gk.SchulgliederungId = g.SchulgliederungId)   INNER JOIN jahrgangsdaten j ON (j.SchuelerId = s.Id AND j.GruppeId = g.Id) WHERE   j.GruppeId = :GruppeId
UNION
SELECT   NULL AS FachId, NULL AS FachBezeichnung, :Schulvorstand AS KonferenzTyp FROM   schueler s   INNER JOIN schulvorstand sk ON (sk.PersonId = s.Id AND s.Id = :PersonId)   INNER JOIN gruppe g ON (sk.SchulgliederungId = g.SchulgliederungId)   INNER JOIN jahrgangsdaten j ON (j.SchuelerId = s.Id AND j.GruppeId = g.Id) WHERE   j.GruppeId = :GruppeId
UNION
SELECT   fk.FachId, f.Bezeichnung AS FachBezeichnung, :Fachkonferenz AS KonferenzTyp FROM   schueler s   INNER JOIN fachkonferenzteilnahme fk ON (fk.PersonId = s.Id AND s.Id = :PersonId)   INNER JOIN gruppe g ON (fk.SchulgliederungId = g.SchulgliederungId)   INNER JOIN jahrgangsdaten j ON (j.SchuelerId = s.Id AND j.GruppeId = g.Id)   LEFT OUTER JOIN fach f ON (fk.FachId = f.Id) WHERE   j.GruppeId = :GruppeId)"));
    }
    void FillParams() override {
        auto& summe = *VisitedAs<TSchuelerKonferenzteilnahmen>();
        BindOid(Query(), summe.PersonId(), QStringLiteral("PersonId"));
        BindId(Query(), summe.Gruppe(), QStringLiteral("GruppeId"));
        // The rows can only switch a flag on; a committee without a row is never mentioned by the
        // result. The flags and the subject list are therefore reset before the rows come in, and
        // what stays false means no membership.
        summe.SetKlassenkonferenz(false);
        summe.SetGesamtkonferenz(false);
        summe.SetSchulvorstand(false);
        summe.Fachkonferenz()->Clear();
        Query().SetParamAsInteger(QStringLiteral("Klassenkonferenz"), ktKlassenkonferenz);
        Query().SetParamAsInteger(QStringLiteral("Gesamtkonferenz"), ktGesamtkonferenz);
        Query().SetParamAsInteger(QStringLiteral("Schulvorstand"), ktSchulvorstand);
        Query().SetParamAsInteger(QStringLiteral("Fachkonferenz"), ktFachkonferenz);
    }
    void MapRowToObject() override {
        auto& summe = *VisitedAs<TSchuelerKonferenzteilnahmen>();
        // The type from the row decides what it says: for the first three its mere presence is the
        // information, for the subject conference the FachId matters too.
        switch (Query().FieldAsInteger(QStringLiteral("KonferenzTyp"))) {
        case ktKlassenkonferenz:
            summe.SetKlassenkonferenz(true);
            break;
        case ktGesamtkonferenz:
            summe.SetGesamtkonferenz(true);
            break;
        case ktSchulvorstand:
            summe.SetSchulvorstand(true);
            break;
        // One row stands for one subject, so the references add up instead of replacing each
        // other. Each holds only the identifier of the subject, and the list takes it over.
        case ktFachkonferenz: {
            auto fach = std::make_unique<TFachRef>();
            fach->OID() = IdField(Query(), QStringLiteral("FachId"));
            fach->SetObjectState(posClean);
            summe.Fachkonferenz()->Add(std::move(fach));
            break;
        }
        default:
            break;
        }
    }
};

// Guardian's counterpart to the pupil summary. It keeps the function held in each committee
// instead of a yes or no, and covers the parents' bodies from the table elternschaft as well. No
// year record is consulted: the given group and its branch decide alone.
class TVisVerantwortlicheKonferenzteilnamen_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TVerantwortlicheKonferenzteilnahmen>({posEmpty}); }
    // The first part names the result columns, so the later ones need no aliases but must keep the
    // same number and order; FALSE and NULL fill what a part does not have. The table elternschaft
    // serves three parts: rows of the group without a branch are type 4, rows of the group's
    // branch are type 5, and the same branch rows come again as type 6 with their three flags. One
    // branch row thus gives two result rows. Subjects are joined with an inner join here.
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   FALSE AS Kreiselternrat, FALSE AS Stadtelternrat, FALSE AS Landeselternrat, NULL AS FachId, NULL AS FachBezeichnung, e.Funktion, :Klassenelternschaft AS KonferenzTyp, e.GruppeID FROM   verantwortlicher v   INNER JOIN elternschaft e ON (e.VerantwortlicherId = v.Id) WHERE   v.Id = :PersonId AND e.GruppeId = :GruppeId AND e.SchulgliederungId IS NULL
UNION
SELECT   FALSE, FALSE, FALSE, NULL, NULL, kk.Funktion, :Klassenkonferenz, kk.GruppeID FROM   verantwortlicher v   INNER JOIN klassenkonferenz kk ON (kk.PersonId = v.Id) WHERE   v.Id = :PersonId AND kk.GruppeId = :GruppeId
UNION
SELECT   FALSE, FALSE, FALSE, NULL, NULL, e.Funktion, :Schulelternschaft, e.GruppeID FROM   verantwortlicher v   INNER JOIN elternschaft e ON (e.VerantwortlicherId = v.Id)   INNER JOIN gruppe g ON (e.SchulgliederungId = g.SchulgliederungId) WHERE   v.Id = :PersonId AND g.Id = :GruppeId
UNION
SELECT   FALSE, FALSE, FALSE, NULL, NULL, gk.Funktion, :Gesamtkonferenz, gk.GruppeID FROM   verantwortlicher v   INNER JOIN gesamtkonferenz gk ON (gk.PersonId = v.Id)   INNER JOIN gruppe g ON (gk.SchulgliederungId = g.SchulgliederungId) WHERE   v.Id = :PersonId AND g.Id = :GruppeId
UNION
SELECT   FALSE, FALSE, FALSE, NULL, NULL, sv.Funktion, :Schulvorstand, sv.GruppeID FROM   verantwortlicher v   INNER JOIN schulvorstand sv ON (sv.PersonId = v.Id)   INNER JOIN gruppe g ON (sv.SchulgliederungId = g.SchulgliederungId) WHERE   v.Id = :PersonId AND g.Id = :GruppeId
UNION
SELECT   FALSE, FALSE, FALSE, fkt.FachId, f.Bezeichnung, fkt.Funktion, :Fachkonferenz, fkt.GruppeID FROM   verantwortlicher v   INNER JOIN fachkonferenzteilnahme fkt ON (fkt.PersonId = v.Id)   INNER JOIN gruppe g ON (fkt.SchulgliederungId = g.SchulgliederungId)   INNER JOIN fach f ON (f.Id = fkt.FachId) WHERE   v.Id = :PersonId AND g.Id = :GruppeId
UNION
SELECT   e.Kreiselternrat, e.Stadtelternrat, e.Landeselternrat, NULL, NULL, NULL, :ExterneElternfunktionen, :GruppeId FROM   verantwortlicher v   INNER JOIN elternschaft e ON (e.VerantwortlicherId = v.Id)   INNER JOIN gruppe g ON (e.SchulgliederungId = g.SchulgliederungId) WHERE   v.Id = :PersonId AND g.Id = :GruppeId)"));
    }
    void FillParams() override {
        auto& summe = *VisitedAs<TVerantwortlicheKonferenzteilnahmen>();
        BindOid(Query(), summe.PersonId(), QStringLiteral("PersonId"));
        BindOid(Query(), summe.GruppeId(), QStringLiteral("GruppeId"));
        // A committee without a row never reaches its setter, so efKeine set here is what remains
        // and means that the guardian holds no function in it.
        summe.SetKlassenelternschaft(efKeine);
        summe.SetKlassenkonferenz(efKeine);
        summe.SetSchulelternschaft(efKeine);
        summe.SetGesamtkonferenz(efKeine);
        summe.SetSchulvorstand(efKeine);
        summe.Fachkonferenz()->Clear();
        // All seven types are needed here, and each name has to match its placeholder in the
        // statement, as the parts of the UNION return the bound number as their type.
        Query().SetParamAsInteger(QStringLiteral("Klassenelternschaft"), ktKlassenelternschaft);
        Query().SetParamAsInteger(QStringLiteral("Klassenkonferenz"), ktKlassenkonferenz);
        Query().SetParamAsInteger(QStringLiteral("Schulelternschaft"), ktSchulelternschaft);
        Query().SetParamAsInteger(QStringLiteral("Gesamtkonferenz"), ktGesamtkonferenz);
        Query().SetParamAsInteger(QStringLiteral("Schulvorstand"), ktSchulvorstand);
        Query().SetParamAsInteger(QStringLiteral("Fachkonferenz"), ktFachkonferenz);
        Query().SetParamAsInteger(QStringLiteral("ExterneElternfunktionen"), ktExterneElternfunktionen);
    }
    void MapRowToObject() override {
        auto& summe = *VisitedAs<TVerantwortlicheKonferenzteilnahmen>();
        // Evaluated only in the cases that need it. The rows of type 6 have no Funktion, so the
        // column must not be read ahead of the switch for every row.
        const auto funktion = [this] {
            return static_cast<TZuordnungsListenFunktion>(Query().FieldAsInteger(QStringLiteral("Funktion")));
        };
        // The flags arrive as numbers through FieldAsInteger, and only 1 counts as set; every
        // other value gives false.
        const auto istGesetzt = [this](const char* feld) {
            return Query().FieldAsInteger(QString::fromLatin1(feld)) == 1;
        };
        switch (Query().FieldAsInteger(QStringLiteral("KonferenzTyp"))) {
        case ktKlassenelternschaft:
            summe.SetKlassenelternschaft(funktion());
            break;
        case ktKlassenkonferenz:
            summe.SetKlassenkonferenz(funktion());
            break;
        case ktSchulelternschaft:
            summe.SetSchulelternschaft(funktion());
            break;
        case ktGesamtkonferenz:
            summe.SetGesamtkonferenz(funktion());
            break;
        case ktSchulvorstand:
            summe.SetSchulvorstand(funktion());
            break;
        // Only the subject is kept for a subject conference. The function in the row is not taken
        // over, unlike for the other committees.
        case ktFachkonferenz: {
            auto fach = std::make_unique<TFachRef>();
            fach->OID() = IdField(Query(), QStringLiteral("FachId"));
            fach->SetObjectState(posClean);
            summe.Fachkonferenz()->Add(std::move(fach));
            break;
        }
        // One row carries three independent flags, so all of them are set together, and a row
        // whose flags are all unset is delivered as well.
        case ktExterneElternfunktionen:
            summe.SetKreiselternrat(istGesetzt("Kreiselternrat"));
            summe.SetStadtelternrat(istGesetzt("Stadtelternrat"));
            summe.SetLandeselternrat(istGesetzt("Landeselternrat"));
            break;
        default:
            break;
        }
    }
};

// Makes the visitors known under their class names, which are the keys they are registered with. A
// name has to stay in step with the place that asks for it, including the spelling
// Konferenzteilnamen of the two summaries. The shared base visitors are not registered, because
// they have no statement of their own; a new concrete visitor has to be added here to be found by
// name.
void RegisterKonferenzVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisFachkonferenzteilnahme_Read>(QStringLiteral("TVisFachkonferenzteilnahme_Read"));
    registry.Add<TVisFachkonferenzteilnahmen_Read>(QStringLiteral("TVisFachkonferenzteilnahmen_Read"));
    registry.Add<TVisGesamtkonferenzteilnahme_Read>(QStringLiteral("TVisGesamtkonferenzteilnahme_Read"));
    registry.Add<TVisGesamtkonferenzTeilnahmen_Read>(QStringLiteral("TVisGesamtkonferenzTeilnahmen_Read"));
    registry.Add<TVisSchuelerKonferenzteilnamen_Read>(QStringLiteral("TVisSchuelerKonferenzteilnamen_Read"));
    registry.Add<TVisVerantwortlicheKonferenzteilnamen_Read>(
        QStringLiteral("TVisVerantwortlicheKonferenzteilnamen_Read"));
    registry.Add<TVisSchulvorstandteilnahme_Read>(QStringLiteral("TVisSchulvorstandteilnahme_Read"));
    registry.Add<TVisSchulvorstandTeilnahmen_Read>(QStringLiteral("TVisSchulvorstandTeilnahmen_Read"));
    registry.Add<TVisKlassenkonferenzteilnahme_Read>(QStringLiteral("TVisKlassenkonferenzteilnahme_Read"));
    registry.Add<TVisKlassenkonferenzTeilnahmen_Read>(QStringLiteral("TVisKlassenkonferenzTeilnahmen_Read"));
    registry.Add<TVisPersonFachkonferenzteilnahmeRefs_Read>(
        QStringLiteral("TVisPersonFachkonferenzteilnahmeRefs_Read"));
    registry.Add<TVisFachFachkonferenzteilnahmeRefs_Read>(QStringLiteral("TVisFachFachkonferenzteilnahmeRefs_Read"));
    registry.Add<TVisPersonGesamtkonferenzteilnahmeRefs_Read>(
        QStringLiteral("TVisPersonGesamtkonferenzteilnahmeRefs_Read"));
    registry.Add<TVisPersonSchulvorstandteilnahmeRefs_Read>(
        QStringLiteral("TVisPersonSchulvorstandteilnahmeRefs_Read"));
    registry.Add<TVisPersonKlassenkonferenzteilnahmeRefs_Read>(
        QStringLiteral("TVisPersonKlassenkonferenzteilnahmeRefs_Read"));
    // Inserts and updates of a kind are separate visitors told apart by object state, posCreate or
    // posUpdate, so both have to be registered for a kind to be saved completely.
    registry.Add<TVisFachkonferenzteilnahme_Create>(QStringLiteral("TVisFachkonferenzteilnahme_Create"));
    registry.Add<TVisFachkonferenzteilnahme_Update>(QStringLiteral("TVisFachkonferenzteilnahme_Update"));
    registry.Add<TVisGesamtkonferenzteilnahme_Create>(QStringLiteral("TVisGesamtkonferenzteilnahme_Create"));
    registry.Add<TVisGesamtkonferenzteilnahme_Update>(QStringLiteral("TVisGesamtkonferenzteilnahme_Update"));
    registry.Add<TVisSchulvorstandteilnahme_Create>(QStringLiteral("TVisSchulvorstandteilnahme_Create"));
    registry.Add<TVisSchulvorstandteilnahme_Update>(QStringLiteral("TVisSchulvorstandteilnahme_Update"));
    registry.Add<TVisKlassenkonferenzteilnahme_Create>(QStringLiteral("TVisKlassenkonferenzteilnahme_Create"));
    registry.Add<TVisKlassenkonferenzteilnahme_Update>(QStringLiteral("TVisKlassenkonferenzteilnahme_Update"));
    // Each delete also serves the references of its kind, so no separate entries are needed for
    // removing a membership from a person's or a subject's list.
    registry.Add<TVisFachkonferenzteilnahme_Delete>(QStringLiteral("TVisFachkonferenzteilnahme_Delete"));
    registry.Add<TVisGesamtkonferenzteilnahme_Delete>(QStringLiteral("TVisGesamtkonferenzteilnahme_Delete"));
    registry.Add<TVisSchulvorstandteilnahme_Delete>(QStringLiteral("TVisSchulvorstandteilnahme_Delete"));
    registry.Add<TVisKlassenkonferenzteilnahme_Delete>(QStringLiteral("TVisKlassenkonferenzteilnahme_Delete"));
}
