// Groups. A branch's groups are read only as the object of a read of their own list: the list reader does not go
// from a branch into its group list. While the application's record filter is active the list runs the filter's
// script, which returns the same fourteen columns and takes the same parameter. A group row keeps its branch: the
// update does not write SchulgliederungId; the delete is physical.
#include "persistence/visitors/GruppeVisitors.h"

#include "base/Exception.h"
#include "base/Log.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/GruppeAuswahlListe.h"
#include "model/GruppeVonSchueler.h"
#include "model/GruppenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "persistence/VisListenweiseRead.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisitorFactoryRegistry.h"
#include "persistence/visitors/VisitorIds.h"

namespace {

// Reads and writes groups, and also finds the group of a pupil and collects the groups of a
// guardian's children. The reads of whole groups map columns by position, so the order in their
// SELECT lists is part of the contract with MapGruppeColumns; writing binds by name through
// FillGruppeParams. A branch's list can be filled by its own statement, by the record filter's, or
// together with the other branches of a school year. The two search visitors build on plain
// integer keys, and the selection list puts its statement together from lines joined with this
// line break.
const QString kCrLf = QStringLiteral("\r\n");

// Columns from `first` on: Bezeichnung, LehrerId1, LehrerId2, Ganztagsunterricht, Jahrgangsstufe, Eingangsstufe,
// Integrationsklasse, Sprachlernklasse, Raum, Kombiklasse, StandortID, Klassenverbandart.
void MapGruppeColumns(const TtiQuery& query, TGruppe& gruppe, int first) {
    // The read by Id passes 1, because UpdateCount comes first there, and the list read passes 2,
    // after Id and UpdateCount. The room, at first + 8, is thus column 9 in one and column 10 in
    // the other. A column inserted in the middle of a SELECT shifts those behind it without an
    // error in the SQL, so both statements, the year's statement and the filter script have to
    // change together with these offsets.
    gruppe.SetBezeichnung(query.FieldAsStringByIndex(first));
    gruppe.SetLehrer1Id(IdFieldOrNullByIndex(query, first + 1));
    gruppe.SetLehrer2Id(IdFieldOrNullByIndex(query, first + 2));
    gruppe.SetGanztagsunterricht(query.FieldAsBooleanByIndex(first + 3));
    gruppe.SetJahrgangsstufe(int(query.FieldAsIntegerByIndex(first + 4)));
    gruppe.SetEingangsstufe(query.FieldAsBooleanByIndex(first + 5));
    gruppe.SetIntegrationsklasse(query.FieldAsBooleanByIndex(first + 6));
    gruppe.SetSprachlernklasse(query.FieldAsBooleanByIndex(first + 7));
    gruppe.SetRaum(query.FieldAsStringByIndex(first + 8));
    gruppe.SetKombiklasse(query.FieldAsBooleanByIndex(first + 9));
    gruppe.SetStandortID(IdFieldOrNullByIndex(query, first + 10));
    // This is the last column used: index 12 in the read by Id and 13 in the list read. Anything
    // appended after it leaves the mapping intact.
    gruppe.SetKlassenverbandart(TKlassenverbandArt(query.FieldAsIntegerByIndex(first + 11)));
}

void FillGruppeParams(TtiQuery& query, const TGruppe& gruppe) {
    // Binding is by name, so the order here is free, unlike in the mapping above. Id, versions and
    // branch are left to the caller, as the update has no parameter for the branch.
    query.SetParamAsString(QStringLiteral("Bezeichnung"), gruppe.Bezeichnung());
    SetIdParamOrNull(query, QStringLiteral("LehrerId1"), gruppe.Lehrer1Id());
    SetIdParamOrNull(query, QStringLiteral("LehrerId2"), gruppe.Lehrer2Id());
    // The flags and the class kind are stored as they stand, while the teacher and location keys
    // may be NULL when nothing is assigned.
    query.SetParamAsBoolean(QStringLiteral("Ganztagsunterricht"), gruppe.Ganztagsunterricht());
    query.SetParamAsInteger(QStringLiteral("Jahrgangsstufe"), gruppe.Jahrgangsstufe());
    query.SetParamAsBoolean(QStringLiteral("Eingangsstufe"), gruppe.Eingangsstufe());
    query.SetParamAsBoolean(QStringLiteral("Integrationsklasse"), gruppe.Integrationsklasse());
    query.SetParamAsBoolean(QStringLiteral("Sprachlernklasse"), gruppe.Sprachlernklasse());
    query.SetParamAsString(QStringLiteral("Raum"), gruppe.Raum());
    query.SetParamAsBoolean(QStringLiteral("Kombiklasse"), gruppe.Kombiklasse());
    SetIdParamOrNull(query, QStringLiteral("StandortID"), gruppe.StandortID());
    query.SetParamAsInteger(QStringLiteral("Klassenverbandart"), int(gruppe.Klassenverbandart()));
}

} // namespace

class TVisGruppe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TGruppe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Bezeichnung, LehrerId1, LehrerId2, Ganztagsunterricht, Jahrgangsstufe, Eingangsstufe, Integrationsklasse, Sprachlernklasse, Raum, Kombiklasse, StandortID, Klassenverbandart FROM   gruppe WHERE Id = :Id )"));
        // Whether the visit goes on past the group is asked of the application data each time the
        // statement is prepared, so a change of that setting takes effect with the next group
        // read.
        FContinueVisiting = AppData().NachGruppeWeiter();
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TGruppe& gruppe = *VisitedAs<TGruppe>();
        gruppe.SetUpdateCount(Query().FieldAsIntegerByIndex(0));
        // Column 0 is the version, so the shared columns begin at 1.
        MapGruppeColumns(Query(), gruppe, 1);
        gruppe.SetObjectState(posClean);
    }
};

// Fills the group list of one branch. The choice between the standard statement and the filter's
// is made in PrepareStatement and tested again in FillParams, so the filter must not be switched
// between the two calls. Both statements go through the same mapping by position.
class TVisGruppen_Read : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TSchulgliederung*>(parent) && qobject_cast<TGruppenListe*>(candidate));
    }

protected:
    bool AcceptsObject() override { return VisitedIs<TGruppenListe>({posEmpty}); }
    void PrepareStatement() override {
        TApplicationData& appData = AppData();
        // The filter's statement replaces the standard one completely, including its condition on
        // the branch, and therefore has to restrict the rows to :SchulgliederungId itself.
        if (appData.FilterAktiv())
            Query().SetSQLText(appData.Filter().BuildFilterSQL(fbGruppe));
        else
            Query().SetSQLText(QStringLiteral(
                R"(SELECT   Id, UpdateCount, Bezeichnung, LehrerId1, LehrerId2, Ganztagsunterricht, Jahrgangsstufe, Eingangsstufe, Integrationsklasse, Sprachlernklasse, Raum, Kombiklasse, StandortID, Klassenverbandart FROM   gruppe WHERE SchulgliederungId = :SchulgliederungId )"));
    }
    void FillParams() override {
        TApplicationData& appData = AppData();
        // The filter binds the values of its own conditions. The branch parameter below is bound
        // in either case, since both statements contain it.
        if (appData.FilterAktiv())
            appData.Filter().BindParams(Query().SqlQuery());
        // A list without an owner binds NULL, which no row equals, and stays empty.
        const TtiObject* schulgliederung = Visited()->Owner();
        SetIdParamOrNull(Query(), QStringLiteral("SchulgliederungId"),
                         schulgliederung ? schulgliederung->OID() : TOID());
    }
    void MapRowToObject() override {
        auto gruppe = std::make_unique<TGruppe>();
        gruppe->OID() = IdFieldOrNullByIndex(Query(), 0);
        gruppe->SetUpdateCount(Query().FieldAsIntegerByIndex(1));
        // Id and UpdateCount occupy columns 0 and 1, so the shared columns start at 2.
        MapGruppeColumns(Query(), *gruppe, 2);
        gruppe->SetObjectState(posClean);
        VisitedAs<TGruppenListe>()->Add(std::move(gruppe));
    }
};

// The unread group lists of all branches of a school year at once (the start is the year's branch list), for the
// tree that opens the branches one after the other with persons by key only: the list reader's columns for the
// year's groups, each row into its branch's list. While the record filter is active each branch runs the filter's
// statement.
class TVisListenGruppen_Read : public TVisListenweise_Read<TVisGruppen_Read> {
protected:
    // The branch key stands behind the fourteen columns of the list read, at index 14, so the
    // inherited mapping finds positions 0 to 13 unchanged; placed earlier, it would shift them. A
    // row with ListenSchluessel 3 goes to the list of branch 3. Here :Id is the school year, which
    // the subquery turns into its branches.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT   Id, UpdateCount, Bezeichnung, LehrerId1, LehrerId2, Ganztagsunterricht, Jahrgangsstufe, Eingangsstufe, Integrationsklasse, Sprachlernklasse, Raum, Kombiklasse, StandortID, Klassenverbandart, SchulgliederungId ListenSchluessel FROM   gruppe WHERE SchulgliederungId IN (SELECT Id FROM schulgliederung WHERE SchuljahrId = :Id) ORDER BY Id)");
    }
    // The empty string means that no statement for the whole year applies. That is the answer for
    // other lists and also while the filter is active, because the filter's statement is built for
    // a single branch.
    QString ListenSQLFuer(const TtiObjectList& liste) const override {
        return qobject_cast<const TSchulgliederungsListe*>(&liste) && !AppData().FilterAktiv() ? ListenSQL()
                                                                                               : QString();
    }
    void SammleZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele) const override {
        // The branch identifier is the counterpart of ListenSchluessel, and the second value is
        // the list that receives the rows. The static_cast holds because ListenSQLFuer accepts a
        // TSchulgliederungsListe and nothing else.
        for (TtiObject* gliederung : liste)
            ziele.emplace_back(gliederung->OID().AsInteger(), static_cast<TSchulgliederung*>(gliederung)->Gruppen());
    }
};

// Inserts a group in state posCreate. The branch is taken from the model object at this moment and
// written once, as the update statement leaves it out.
class TVisGruppe_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TGruppe>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(Insert into gruppe ( Id, UpdateCount, Bezeichnung, LehrerId1, LehrerId2, Ganztagsunterricht, Jahrgangsstufe, SchulgliederungId, Eingangsstufe, Integrationsklasse, Sprachlernklasse, Raum, Kombiklasse, StandortID, Klassenverbandart ) Values ( :Id, :UpdateCount, :Bezeichnung, :LehrerId1, :LehrerId2, :Ganztagsunterricht, :Jahrgangsstufe, :SchulgliederungId, :Eingangsstufe, :Integrationsklasse, :Sprachlernklasse, :Raum, :Kombiklasse, :StandortID, :Klassenverbandart ) )"));
    }
    void FillParams() override {
        const TGruppe& gruppe = *VisitedAs<TGruppe>();
        // A group row without its branch would belong nowhere and never be read again.
        const TSchulgliederung* schulgliederung = gruppe.GetSchulgliederung();
        // Checked before the first binding, so nothing is sent to the database for such a group.
        // The message gives the group's name, by which the user can find it.
        if (!schulgliederung)
            throw Exception(
                QStringLiteral("Die Gruppe \"%1\" gehört zu keiner Schulgliederung und kann nicht gespeichert werden.")
                    .arg(gruppe.Bezeichnung()));
        gruppe.OID().AssignToTIQuery(Query());
        // The starting version is stored with the row; later updates compare against it.
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), gruppe.UpdateCount());
        FillGruppeParams(Query(), gruppe);
        SetIdParamOrNull(Query(), QStringLiteral("SchulgliederungId"), schulgliederung->OID());
    }
};

// Writes the twelve group columns together, whichever of them changed, and only if the version in
// the row is still the one that was read.
class TVisGruppe_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TGruppe>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE gruppe SET   UpdateCount = :NewUpdateCount,   Bezeichnung = :Bezeichnung,  LehrerId1 = :LehrerId1,   LehrerId2 = :LehrerId2,   Ganztagsunterricht = :Ganztagsunterricht,   Jahrgangsstufe = :Jahrgangsstufe,   Eingangsstufe = :Eingangsstufe,   Integrationsklasse = :Integrationsklasse,   Sprachlernklasse = :Sprachlernklasse,   Raum = :Raum,   Kombiklasse = :Kombiklasse,   StandortID = :StandortID,   Klassenverbandart =:Klassenverbandart WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        // Supplies Id and the two versions, which FillGruppeParams does not bind; without it the
        // WHERE clause would have no values.
        TVisOwnedQryUpdateCheck::FillParams();
        FillGruppeParams(Query(), *VisitedAs<TGruppe>());
    }
};

// Deletes by Id without comparing the version, so a change saved by someone else in the meantime
// does not hold the delete back.
class TVisGruppe_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TGruppe>({posDelete}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral(R"(DELETE FROM gruppe WHERE Id = :Id)")); }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// With several rows the last one wins; without a row GruppeID stays as it is (-1).
class TVisGruppevonSchueler_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<tGruppeVonSchueler>({posEmpty}); }
    void PrepareStatement() override {
        // The joins are outer joins, but the condition on sj.aktuell discards rows in which no
        // school year was found. A pupil who is in no group of the running year therefore yields
        // no row.
        Query().SetSQLText(QStringLiteral(
            R"(select  g.id as GruppeID from schueler s          left outer join jahrgangsdaten           ja on ja.Schuelerid = s.id          left outer join gruppe                    g on g.id = ja.GruppeID          left outer join schulgliederung          sg on sg.id = g.SchulgliederungID          left outer join schuljahr                sj on sj.id = sg.schuljahrid where          sj.aktuell = 1 and s.id = :SchuelerID )"));
    }
    void FillParams() override {
        // The pupil is given as a plain integer and not as an OID, so it is bound directly.
        Query().SetParamAsInteger(QStringLiteral("SchuelerID"), VisitedAs<tGruppeVonSchueler>()->SchuelerID());
    }
    void MapRowToObject() override {
        auto& suche = *VisitedAs<tGruppeVonSchueler>();
        suche.SetGruppeID(int(Query().FieldAsInteger(QStringLiteral("GruppeID"))));
        // The state changes here and not before, so a search without a result remains posEmpty and
        // can be run again.
        suche.SetObjectState(posClean);
    }
};

// The groups of a guardian's children (or of one pupil): with a branch every year record of that branch counts,
// without one only the normal-status records of the running school year. No order is requested, and a group
// appears once per child placed in it.
class tVisGruppeAuswahlListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<tGruppeAuswahlListe>({posEmpty}); }
    void PrepareStatement() override {
        // Builds the statement from two independent choices, each marked by -1 for not given:
        // guardian or pupil as the start, and a branch or the running school year as the limit.
        // FillParams repeats both tests, and a change to one method has to be made in the other.
        const auto& liste = *VisitedAs<tGruppeAuswahlListe>();
        const bool mitGliederung = liste.fSchulgliederung != -1;
        // With a branch given, records of every status count and the condition is empty. Otherwise
        // it is appended to the join line further down and limits the year records before the
        // group is looked up.
        const QString jahrgangsdatenBedingung = mitGliederung ? QString() : QStringLiteral(" AND ja.Status = 0");
        QStringList zeilen;
        // For fVerantwortlicher 12 and fSchulgliederung -1 the statement starts at
        // verantwortlicher, reaches the children through schuelerverantwortlicher, joins their
        // records with Status 0 and ends with v.id = :PersonID and sj.aktuell = 1.
        if (liste.fVerantwortlicher != -1) {
            zeilen << QStringLiteral("select v.id, sv.SchuelerID, g.id as GruppeID, g.Bezeichnung")
                   << QStringLiteral("from verantwortlicher v")
                   << QStringLiteral("left outer join schuelerverantwortlicher sv on sv.VerantwortlicherID = v.id")
                   << QStringLiteral("left outer join schueler s on s.id = sv.SchuelerID");
        } else {
            // For a pupil the link through the guardian is dropped. The alias s, GruppeID and
            // Bezeichnung stay the same in both forms, because the joins below and the row mapping
            // depend on them.
            zeilen << QStringLiteral("select s.id, g.id as GruppeID, g.Bezeichnung")
                   << QStringLiteral("from schueler s");
        }
        // The plus binds more tightly than the stream operator, so the status condition becomes
        // part of this join line and not a line of its own.
        zeilen << QStringLiteral("left outer join jahrgangsdaten ja on ja.SchuelerID = s.id") + jahrgangsdatenBedingung
               << QStringLiteral("left outer join gruppe g on g.id = ja.GruppeID")
               << QStringLiteral("left outer join schulgliederung sg on sg.id = g.SchulgliederungID")
               << QStringLiteral("left outer join schuljahr sj on sj.id = sg.SchuljahrID");
        zeilen << (liste.fVerantwortlicher != -1 ? QStringLiteral("where v.id = :PersonID")
                                                 : QStringLiteral("where s.id = :PersonID"));
        // Either condition tests a table at the far end of the outer joins, so children without a
        // matching group drop out although the joins themselves would keep them.
        zeilen << (mitGliederung ? QStringLiteral("and sg.id = :SchulgliederungID")
                                 : QStringLiteral("and sj.aktuell = 1"));
        // The break between the lines is needed as a separator; without it the end of one clause
        // would run into the beginning of the next.
        Query().SetSQLText(zeilen.join(kCrLf));
    }
    void FillParams() override {
        const auto& liste = *VisitedAs<tGruppeAuswahlListe>();
        // The guardian takes precedence when both are set: with fVerantwortlicher 12 and fSchueler
        // 40 the value bound is 12, matching the WHERE line chosen above.
        Query().SetParamAsInteger(QStringLiteral("PersonID"),
                                  liste.fVerantwortlicher != -1 ? liste.fVerantwortlicher : liste.fSchueler);
        // The parameter exists in the statement only when a branch is given, so it is bound under
        // the same test.
        if (liste.fSchulgliederung != -1)
            Query().SetParamAsInteger(QStringLiteral("SchulgliederungID"), liste.fSchulgliederung);
    }
    void MapRowToObject() override {
        // A failure is caught row by row: the row is logged as a warning and left out, and the
        // remaining groups still reach the list. The group list of a branch has no such handler in
        // its mapping.
        try {
            auto gruppe = std::make_unique<TGruppe>();
            // Just the identifier and name are filled, enough for a choice. Version, teachers,
            // room and the rest keep their initial values, so such an object is no basis for
            // TVisGruppe_Update, which writes all group columns and compares the version.
            gruppe->OID().SetAsInteger(Query().FieldAsInteger(QStringLiteral("GruppeId")));
            gruppe->SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
            gruppe->SetObjectState(posClean);
            VisitedAs<tGruppeAuswahlListe>()->Add(std::move(gruppe));
        } catch (const Exception& e) {
            TLogger::Get(QStringLiteral("ObjectModel")).Warn(e.Message());
        } catch (const std::exception& e) {
            TLogger::Get(QStringLiteral("ObjectModel")).Warn(ExceptionText(e));
        }
    }
};

// Registers the group visitors and the two searches. The names are kept as text exactly as
// written, including the small t at the start of the last one, so a request has to use the same
// spelling.
void RegisterGruppeVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisGruppe_Read>(QStringLiteral("TVisGruppe_Read"));
    registry.Add<TVisGruppen_Read>(QStringLiteral("TVisGruppen_Read"));
    registry.Add<TVisListenGruppen_Read>(QStringLiteral("TVisListenGruppen_Read"));
    registry.Add<TVisGruppe_Create>(QStringLiteral("TVisGruppe_Create"));
    registry.Add<TVisGruppe_Update>(QStringLiteral("TVisGruppe_Update"));
    registry.Add<TVisGruppe_Delete>(QStringLiteral("TVisGruppe_Delete"));
    registry.Add<TVisGruppevonSchueler_Read>(QStringLiteral("TVisGruppevonSchueler_Read"));
    registry.Add<tVisGruppeAuswahlListe_Read>(QStringLiteral("tVisGruppeAuswahlListe_Read"));
}
