// Pupils and the pupil lists. The pupil row is written unguarded: the pupil's version is the person row's, which the
// person visitors guard in the same run, so a concurrent change rolls back both rows. A pupil is set clean only
// after the group run committed. Three dates are stored as NULL when empty, three others as the date-time 0
// (30 December 1899), as the rows of older installations hold them; both read back as 0.
#include "persistence/visitors/SchuelerVisitors.h"

#include "model/AlleSchuelerListe.h"
#include "model/ApplicationData.h"
#include "model/AttributWerteListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/Filter.h"
#include "model/OberstufenExportSchuelerListe.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/SchuelerReferenz.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "opf/VisitorUpdate.h"
#include "persistence/VisListenweiseRead.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// Serves both the update and the insert, as TVisSchueler_Create inherits FillParams. A new column
// needs a line here, a placeholder in both statements, and a place in the single and the list
// select.
void BindSchueler(TtiQuery& query, const TSchueler& schueler) {
    schueler.OID().AssignToTIQuery(query);
    // SetDateParam is used for FoerderbedarfAb, Aufnahmedatum and Abgangsdatum, the three dates
    // that become NULL when empty.
    SetDateParam(query, QStringLiteral("FoerderbedarfAb"), schueler.FoerderbedarfAb());
    SetDateParam(query, QStringLiteral("Aufnahmedatum"), schueler.Aufnahmedatum());
    query.SetParamAsString(QStringLiteral("VonSchule"), schueler.VonSchule());
    query.SetParamAsString(QStringLiteral("NachSchule"), schueler.NachSchule());
    query.SetParamAsInteger(QStringLiteral("TrendEmpfehlung"), schueler.TrendEmpfehlung());
    query.SetParamAsInteger(QStringLiteral("Empfehlung"), schueler.Empfehlung());
    // The columns ElternEntscheidung and Elternwunsch have no Id in their names but hold
    // identifiers, and are read back as such.
    schueler.ElternEntscheidungID().AssignToTIQuery(query, QStringLiteral("ElternEntscheidung"));
    schueler.ElternWunschID().AssignToTIQuery(query, QStringLiteral("Elternwunsch"));
    SetDateParam(query, QStringLiteral("Abgangsdatum"), schueler.Abgangsdatum());
    schueler.AbschlussId().AssignToTIQuery(query, QStringLiteral("AbschlussId"));
    query.SetParamAsInteger(QStringLiteral("ErstEinschulJahr"), schueler.ErstEinschulJahr());
    query.SetParamAsInteger(QStringLiteral("Zuzugsjahr"), schueler.Zuzugsjahr());
    query.SetParamAsString(QStringLiteral("Berufswunsch"), schueler.Berufswunsch());
    schueler.VerkehrsspracheId().AssignToTIQuery(query, QStringLiteral("VerkehrsspracheId"));
    schueler.GeburtslandId().AssignToTIQuery(query, QStringLiteral("GeburtslandId"));
    schueler.KrankenkasseId().AssignToTIQuery(query, QStringLiteral("KrankenkasseId"));
    query.SetParamAsBoolean(QStringLiteral("Fahrschueler"), schueler.Fahrschueler());
    query.SetParamAsString(QStringLiteral("Bemerkungen"), schueler.Bemerkungen());
    schueler.NachSchulformId().AssignToTIQuery(query, QStringLiteral("NachSchulformId"));
    schueler.HerkunftId().AssignToTIQuery(query, QStringLiteral("HerkunftId"));
    query.SetParamAsString(QStringLiteral("Wiederholer"), schueler.Wiederholer());
    query.SetParamAsInteger(QStringLiteral("LehrmittelBUT"), schueler.LehrmittelBUT());
    // From here on the dates are bound directly and not through SetDateParam, so an empty one is
    // written as the date-time 0 and not as NULL. Exchanging the call would change how these three
    // columns are stored.
    query.SetParamAsDateTime(QStringLiteral("LehrmittelBUTDatum"), schueler.LehrmittelBUTDatum());
    query.SetParamAsDateTime(QStringLiteral("GespraechsDatum"), schueler.GespraechsDatum());
    query.SetParamAsDateTime(QStringLiteral("GespraechsDatum2"), schueler.GespraechsDatum2());
}

// An unread list of the pupil, so that its reader later in the same run fills it anew.
void Leeren(TtiObjectList& liste) {
    // Both steps are needed. With the old items left in, the reader would add the same rows again;
    // without posEmpty it would not accept the list at all.
    liste.Clear();
    liste.SetObjectState(posEmpty);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// schueler

class TVisSchueler_Read : public TVisOwnedQrySelectAbs {
protected:
    // The person reader hands the pupil on as posEmpty, which is why this reader can take it in
    // the same run. A pupil whose person row is marked Deleted arrives as posDeleted and is left
    // alone.
    bool AcceptsObject() override { return VisitedIs<TSchueler>({posEmpty, posPK}) && AppData().PersonEditable(); }
    void PrepareStatement() override {
        // Most columns are read by position, 0 to 24, so their order is binding. ElternWunsch
        // stands before ElternEntscheidung here, at 6 and 7, while the insert lists them the other
        // way round.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT  FoerderbedarfAb, Aufnahmedatum, VonSchule, NachSchule,  TrendEmpfehlung, Empfehlung, ElternWunsch, ElternEntscheidung, Abgangsdatum,  AbschlussId, ErstEinschulJahr, Zuzugsjahr,  Berufswunsch, VerkehrsspracheId, GeburtslandId, KrankenkasseId,  Fahrschueler, Bemerkungen, NachSchulformId, HerkunftId, Wiederholer,  LehrmittelBUT, LehrmittelBUTDatum, GespraechsDatum, GespraechsDatum2 FROM  schueler WHERE  Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TSchueler& schueler = *VisitedAs<TSchueler>();
        const TtiQuery& q = Query();
        schueler.SetFoerderbedarfAb(q.FieldAsDateTimeByIndex(0));
        schueler.SetAufnahmedatum(q.FieldAsDateTimeByIndex(1));
        schueler.SetVonSchule(q.FieldAsStringByIndex(2));
        schueler.SetNachSchule(q.FieldAsStringByIndex(3));
        // The person's reader ran before: the pupil's name is known.
        const QString datensatz = PersonDatensatz(schueler.Nachname(), schueler.Rufname(), schueler.OID());
        // Both recommendations are read with empfKeine and empfIGS as limits instead of being cast
        // directly, and with the record's description so that a value can be traced to its pupil.
        schueler.SetTrendEmpfehlung(EnumZahlByIndex(q, 4, empfKeine, empfIGS, datensatz));
        schueler.SetEmpfehlung(EnumZahlByIndex(q, 5, empfKeine, empfIGS, datensatz));
        schueler.SetElternWunschID(IdFieldByIndex(q, 6));
        schueler.SetElternEntscheidungID(IdFieldByIndex(q, 7));
        schueler.SetAbgangsdatum(q.FieldAsDateTimeByIndex(8));
        schueler.SetAbschlussId(IdFieldByIndex(q, 9));
        schueler.SetErstEinschulJahr(int(q.FieldAsIntegerByIndex(10)));
        schueler.SetZuzugsjahr(int(q.FieldAsIntegerByIndex(11)));
        schueler.SetBerufswunsch(q.FieldAsStringByIndex(12));
        schueler.SetVerkehrsspracheId(IdFieldByIndex(q, 13));
        schueler.SetGeburtslandId(IdFieldByIndex(q, 14));
        schueler.SetKrankenkasseId(IdFieldByIndex(q, 15));
        schueler.SetFahrschueler(q.FieldAsBooleanByIndex(16));
        schueler.SetBemerkungen(q.FieldAsStringByIndex(17));
        schueler.SetNachSchulformId(IdFieldByIndex(q, 18));
        schueler.SetHerkunftId(IdFieldByIndex(q, 19));
        // Position 20, Wiederholer, is left out of this sequence because it is read by name
        // further down; the numbering goes on at 21.
        schueler.SetLehrmittelBUT(int(q.FieldAsIntegerByIndex(21)));
        schueler.SetLehrmittelBUTDatum(q.FieldAsDateTimeByIndex(22));
        schueler.SetGespraechsDatum(q.FieldAsDateTimeByIndex(23));
        schueler.SetGespraechsDatum2(q.FieldAsDateTimeByIndex(24));
        // These four lists may hold items from an earlier read. Emptied and marked posEmpty, they
        // are filled again by their own readers, which must therefore run after this one.
        Leeren(*schueler.Verantwortliche());
        Leeren(*schueler.Jahrgangsdaten());
        Leeren(*schueler.Attribute());
        Leeren(*schueler.BefristeteVorgaenge());
        schueler.SetWiederholer(q.FieldAsString(QStringLiteral("Wiederholer")));
        // The pupil is complete only now, with person row and pupil row both read. Being posClean,
        // it is not accepted by these readers again until something resets its state.
        schueler.SetObjectState(posClean);
    }
};

class TVisListenSchueler_Read : public TVisListenweise_Read<TVisSchueler_Read> {
protected:
    TPersonenZiele ZielArt() const override { return TPersonenZiele::Personen; }
    // The same columns in the same order as the single select, with ListenSchluessel added behind
    // them at position 25, so the inherited mapping by position stays valid. {P} alone is enough,
    // as guardians have no row in schueler.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT  FoerderbedarfAb, Aufnahmedatum, VonSchule, NachSchule,  TrendEmpfehlung, Empfehlung, ElternWunsch, ElternEntscheidung, Abgangsdatum,  AbschlussId, ErstEinschulJahr, Zuzugsjahr,  Berufswunsch, VerkehrsspracheId, GeburtslandId, KrankenkasseId,  Fahrschueler, Bemerkungen, NachSchulformId, HerkunftId, Wiederholer,  LehrmittelBUT, LehrmittelBUTDatum, GespraechsDatum, GespraechsDatum2, Id ListenSchluessel FROM  schueler WHERE  Id IN ({P}))");
    }
};

// A full read of the list: one unread pupil per row, read in full by the person and pupil readers of the same run.
class TVisSchuelerListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchuelerListe>({posEmpty}); }
    void PrepareStatement() override {
        // Finds the pupils without any year record in a group. A pupil with one record in a group
        // and another without is left out; a pupil with no record at all is included. NOT IN
        // relies on the inner SchuelerId being filled: a single NULL there would make the
        // condition true for no row.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id FROM   schueler WHERE  Id NOT IN (SELECT SchuelerId FROM jahrgangsdaten WHERE (NOT (GruppeId IS NULL))))"));
    }
    // Only the key is known here. The new pupil is added as posEmpty, the state that
    // TVisPerson_Read and then TVisSchueler_Read wait for.
    void MapRowToObject() override {
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID().AssignFromTIQuery(Query());
        schueler->SetObjectState(posEmpty);
        VisitedAs<TSchuelerListe>()->Add(std::move(schueler));
    }
};

class TVisSchueler_Update : public TtiVisitorUpdate {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TSchueler>({posUpdate}); }
    void PrepareStatement() override {
        // All columns are written, whether changed or not, and the WHERE clause names the key
        // only. Without the person row's version check in the same run, an old copy would silently
        // replace newer values.
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE schueler SET   FoerderbedarfAb = :FoerderbedarfAb,   Aufnahmedatum = :Aufnahmedatum,   VonSchule = :VonSchule,   NachSchule = :NachSchule,   TrendEmpfehlung = :TrendEmpfehlung,   Empfehlung = :Empfehlung,   ElternEntscheidung = :ElternEntscheidung,   Elternwunsch = :Elternwunsch,   Abgangsdatum = :Abgangsdatum,   AbschlussId = :AbschlussId,   ErstEinschulJahr = :ErstEinschulJahr,   Zuzugsjahr = :Zuzugsjahr,   Berufswunsch = :Berufswunsch,   VerkehrsspracheId = :VerkehrsspracheId,   GeburtslandId = :GeburtslandId,   KrankenkasseId = :KrankenkasseId,   Fahrschueler = :Fahrschueler,   Bemerkungen = :Bemerkungen,   NachSchulformId = :NachSchulformId,   HerkunftId = :HerkunftId,   Wiederholer = :Wiederholer,   LehrmittelBUT = :LehrmittelBUT,   LehrmittelBUTDatum = :LehrmittelBUTDatum,   GespraechsDatum = :GespraechsDatum,   GespraechsDatum2 = :GespraechsDatum2 WHERE  Id = :Id)"));
    }
    // Also binds for TVisSchueler_Create, which works because the insert and the update use the
    // same set of placeholders.
    void FillParams() override { BindSchueler(Query(), *VisitedAs<TSchueler>()); }
};

// Derived from the update only to share its FillParams; state and statement are replaced below.
class TVisSchueler_Create : public TVisSchueler_Update {
protected:
    // New pupils of a run (the exchange import saves a batch in one) go set-based, as their person rows do.
    bool SetBased() const override { return true; }
    // This override is essential: with the inherited test the insert would run for changed pupils
    // instead of new ones.
    bool AcceptsObject() override { return AcceptsOnly<TSchueler>({posCreate}); }
    void PrepareStatement() override {
        // The Id is the one of the person row, and the list selects join the two tables by it.
        // Column list and value list are matched by position, so a new column must go to the same
        // place in both.
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO schueler (  Id, FoerderbedarfAb, Aufnahmedatum, VonSchule, NachSchule,  TrendEmpfehlung, Empfehlung, ElternEntscheidung, Elternwunsch, Abgangsdatum,  AbschlussId, ErstEinschulJahr, Zuzugsjahr,  Berufswunsch, VerkehrsspracheId, GeburtslandId, KrankenkasseId,  Fahrschueler, Bemerkungen, NachSchulformId, HerkunftId, Wiederholer,  LehrmittelBUT, LehrmittelBUTDatum, GespraechsDatum, GespraechsDatum2 ) VALUES (  :Id, :FoerderbedarfAb, :Aufnahmedatum, :VonSchule, :NachSchule,  :TrendEmpfehlung, :Empfehlung, :ElternEntscheidung, :Elternwunsch, :Abgangsdatum,  :AbschlussId, :ErstEinschulJahr, :Zuzugsjahr,  :Berufswunsch, :VerkehrsspracheId, :GeburtslandId, :KrankenkasseId,  :Fahrschueler, :Bemerkungen, :NachSchulformId, :HerkunftId, :Wiederholer,  :LehrmittelBUT, :LehrmittelBUTDatum, :GespraechsDatum, :GespraechsDatum2 ))"));
    }
};

// The pupil's year records with their enrolments and special-needs entries, and its attribute values, go in the
// same run as the pupil, by the pupil's key: also a record another workstation added after the pupil was read, and
// none when the run fails (the person row's delete is guarded by the pupil's version).
class TVisSchueler_Delete : public TtiVisitorUpdate {
protected:
    // Runs for the same posDelete state as TVisPerson_DeletePhysical, so pupil row and person row
    // go together.
    bool AcceptsObject() override { return AcceptsOnly<TSchueler>({posDelete}); }
    void PrepareStatement() override {
        // The order matters. belegung and jgdsonderpaed are found only through jahrgangsdaten, so
        // they must go first; once the year records are gone, the inner selects would find nothing
        // and their rows would remain. The pupil's own row goes last. The text holds five
        // statements, so the connection must allow several in one call.
        Query().SetSQLText(QStringLiteral(
            R"(DELETE FROM belegung WHERE JahrgangsdatenID IN (SELECT Id FROM jahrgangsdaten WHERE SchuelerID = :Id);
DELETE FROM jgdsonderpaed WHERE JahrgangsdatenID IN (SELECT Id FROM jahrgangsdaten WHERE SchuelerID = :Id);
DELETE FROM jahrgangsdaten WHERE SchuelerID = :Id;
DELETE FROM attributwert WHERE SchuelerID = :Id;
DELETE FROM schueler WHERE Id = :Id)"));
    }
    // One assignment is meant for every :Id in the text, since all five statements start from the
    // same pupil.
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// ---------------------------------------------------------------------------------------------------------------
// the key readers: only the visited list is read.

class TVisSchuelerListe_ReadPK : public TVisOwnedQrySelectAbs {
protected:
    // Shared by the key readers derived from this class. The columns are found by name, so each
    // select may order them as it likes and return more, but must deliver all those named here.
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        std::unique_ptr<TSchueler> schueler = NewItemFromRow<TSchueler>();
        schueler->SetRufname(q.FieldAsString(QStringLiteral("Rufname")));
        schueler->SetNachname(q.FieldAsString(QStringLiteral("Nachname")));
        // Comes after the two names, because the record's description is built from them.
        schueler->SetGeschlecht(EnumFeld(q, QStringLiteral("Geschlecht"), GeschlechtNamen(),
                                         PersonDatensatz(schueler->Nachname(), schueler->Rufname(), schueler->OID())));
        schueler->SetGeburtsdatum(q.FieldAsDateTime(QStringLiteral("Geburtsdatum")).DatePart());
        schueler->SetIdentNummer(q.FieldAsString(QStringLiteral("Identnummer")));
        // -1 means that the year records were not counted, which differs from 0, a pupil who has
        // none.
        schueler->SetJgdCount(MitJgdCount() ? int(q.FieldAsInteger(QStringLiteral("_jgdCount"))) : -1);
        // posPK marks the pupil as partly loaded. TVisPerson_Read and TVisSchueler_Read both
        // accept that state, so opening the pupil later fetches the rest.
        schueler->SetObjectState(posPK);
        VisitedAs<TSchuelerListe>()->Add(std::move(schueler));
    }
    // May return true only where the select delivers a column _jgdCount, since the mapping then
    // reads it for each row.
    virtual bool MitJgdCount() const { return false; }
};

// While the application filter is active its script for the pupils without group runs, whose last select gives the
// same columns.
class TVisSchuelerOhneZuordnungListe_ReadPK : public TVisSchuelerListe_ReadPK {
protected:
    // The concrete list class is tested, so each key reader of this family serves one kind of list
    // with its own select.
    bool AcceptsObject() override { return VisitedIs<TSchuelerOhneZuordnungListe>({posEmpty}); }
    void PrepareStatement() override {
        // Stops the walk after this list; the pupils just added are not visited and remain in
        // their short form.
        SetContinueVisiting(false);
        TApplicationData& appData = AppData();
        // In the fixed select the IN condition yields each pupil once, however many matching
        // records exist, while _jgdCount counts all year records of the pupil. With one matching
        // record and one in a group, the pupil appears once with a count of 2.
        if (appData.FilterAktiv())
            Query().SetSQLText(appData.Filter().BuildFilterSQL(fbSchuelerOhneGruppe));
        else
            Query().SetSQLText(QStringLiteral(
                R"(SELECT   p.Id, p.UpdateCount,   Rufname, Nachname, Geschlecht, Geburtsdatum, Identnummer,  (select count(jxx.id) FROM jahrgangsdaten jxx where (jxx.schuelerid = s.Id)) as _jgdCount FROM   schueler s INNER JOIN person p ON (s.Id=p.Id) WHERE   p.Id IN (SELECT SchuelerId FROM jahrgangsdaten WHERE ( (GruppeID = -1 ) and status = 0)))"));
    }
    void FillParams() override {
        TApplicationData& appData = AppData();
        // The fixed select has no placeholders, so there is something to bind only for the
        // filter's script. The filter must not be switched between PrepareStatement and here, or
        // text and parameters would not belong together.
        if (appData.FilterAktiv())
            appData.Filter().BindParams(Query().SqlQuery());
    }
    // Holds for both branches above, so the last select of the filter's script must also name its
    // count _jgdCount.
    bool MitJgdCount() const override { return true; }
};

class TVisAlleSchuelerListe_ReadPK : public TVisSchuelerListe_ReadPK {
protected:
    bool AcceptsObject() override { return VisitedIs<TAlleSchuelerListe>({posEmpty}); }
    void PrepareStatement() override {
        SetContinueVisiting(false);
        // The inner join picks out the pupils, as teachers and guardians have no row in schueler.
        // There is no _jgdCount column, so the inherited MitJgdCount() stays false and the pupils
        // get -1.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   p.Id, p.UpdateCount,   Rufname, Nachname, Geschlecht, Geburtsdatum, Identnummer FROM   schueler s INNER JOIN person p ON (s.Id=p.Id))"));
    }
};

// Two columns are named UpdateCount; the year record's, the first, becomes the pupil's version, as the field is
// found by its first occurrence. The list serves the export only, which saves nothing.
class TVisOberstufenExportSchuelerListe_ReadPK : public TVisSchuelerListe_ReadPK {
protected:
    bool AcceptsObject() override { return VisitedIs<TOberstufenExportSchuelerListe>({posEmpty}); }
    void PrepareStatement() override {
        SetContinueVisiting(false);
        // Gives one row per year record with status 0 in the wanted school branch and grade, not
        // one per pupil. The further columns, such as Schuljahr and SGL, are not used by the
        // inherited mapping.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT    j.UpdateCount,    j.SchuelerId,    sj.Bezeichnung AS Schuljahr,    sf.Kennzahl AS SGL,    g.Jahrgangsstufe AS Jahrgangsstufe,    j.Status AS Status,    j.EndDatum AS EndDatum,    p.ID, p.UpdateCount, p.Rufname, p.Nachname, p.Geschlecht, p.Geburtsdatum, p.Identnummer  FROM ((((jahrgangsdaten j    JOIN gruppe g      ON ((j.GruppeId = g.Id)))    JOIN schulgliederung sgl      ON ((g.SchulgliederungId = sgl.Id AND sgl.id = :SchulgliederungID)))    JOIN schulform sf      ON ((sgl.SchulformId = sf.Id)))    JOIN schuljahr sj      ON ((sgl.SchuljahrId = sj.Id)))    INNER JOIN person p ON (p.Id=j.SchuelerId)  WHERE j.status = 0 AND g.Jahrgangsstufe = :Jahrgangsstufe;)"));
    }
    void FillParams() override {
        // The two conditions come from different places: the grade from the application data, the
        // school branch from the visited list. Both must be set before the list is read.
        Query().SetParamAsInteger(QStringLiteral("Jahrgangsstufe"), AppData().OberstufenExportJahrgang());
        const auto* liste = VisitedAs<TOberstufenExportSchuelerListe>();
        Query().SetParamAsInteger(QStringLiteral("SchulgliederungID"), liste ? liste->SchulgliederungID() : 0);
    }
};

// ---------------------------------------------------------------------------------------------------------------
// the person search: each pupil with its newest year record in a group (an open record counts as newest, ties by
// the higher identifier).

namespace {

const QString cCrLf = QStringLiteral("\r\n");

// Assembles the search text from a fixed part and two switches. The result has at most one row per
// pupil, because the inner select keeps a single year record for each.
QString SchuelerFindenSQL(bool nurAktuellesSchuljahr, bool abgaengerAusblenden) {
    // The newest record is chosen among all records of the pupil, before group and status are
    // tested. If the newest has no group, the pupil drops out instead of falling back to an older
    // record. The parenthesis opened for subSel is closed only in the branches below, so this part
    // cannot run alone.
    QStringList zeilen{
        QStringLiteral("SELECT p.Id SchuelerId, Nachname, Rufname, Geschlecht, subSel.* FROM person p"),
        QStringLiteral("  INNER JOIN schueler s ON (p.Id=s.Id)"),
        QStringLiteral("  LEFT OUTER JOIN ("),
        QStringLiteral("    SELECT sj.Bezeichnung SchuljahrBezeichnung, sj.Id SchuljahrId, sg.Id SchulgliederungId, "
                       "sf.Kuerzel SchulformKuerzel, g.Bezeichnung GruppeBezeichnung, g.Id GruppeId, g.Jahrgangsstufe, "
                       "j.Id JahrgangsdatenId, j.GruppeId JGruppeID, j.SchuelerId, j.Status,"),
        QStringLiteral("      l1.NachName Lehrer1NachName, l1.AkadTitel Lehrer1AkadTitel, l1.Titel Lehrer1Titel, "
                       "l1.NamensZusatz Lehrer1NamensZusatz,"),
        QStringLiteral("      l2.NachName Lehrer2NachName, l2.AkadTitel Lehrer2AkadTitel, l2.Titel Lehrer2Titel, "
                       "l2.NamensZusatz Lehrer2NamensZusatz"),
        QStringLiteral("    FROM jahrgangsdaten j"),
        QStringLiteral("      LEFT OUTER JOIN gruppe g ON (j.GruppeId=g.Id)"),
        QStringLiteral("      LEFT OUTER JOIN schulgliederung sg ON (g.SchulgliederungId=sg.Id)"),
        QStringLiteral("      LEFT OUTER JOIN schuljahr sj ON (sg.SchuljahrId=sj.Id)"),
        QStringLiteral("      LEFT OUTER JOIN schulform sf ON (sg.SchulformId=sf.Id)"),
        QStringLiteral("      LEFT OUTER JOIN person l1 ON (g.LehrerID1=l1.Id)"),
        QStringLiteral("      LEFT OUTER JOIN person l2 ON (g.LehrerID2=l2.Id)"),
        QStringLiteral("    WHERE (NOT sj.Id IS NULL) AND (NOT sg.Id IS NULL) AND (NOT g.Id IS NULL)"),
        QStringLiteral("       and j.Status IN (:jgdsNormal, :jgdsAbgang, :jgdsUebergang, :jgdsUeberweisung, "
                       ":jgdsUebergangInnerhalbSchule, :jgdsUeberweisungInnerhalbSchule)"),
        QStringLiteral(
            "       and j.id = (select jj.id from jahrgangsdaten jj where jj.schuelerid = j.schuelerid order "
            "by IFNULL(jj.enddatum, 999999) desc, jj.id desc Limit 1)"),
    };
    // The test for the current school year applies to the newest record only: a pupil whose newest
    // record lies in an earlier year is not found. The WHERE clause then removes the pupils for
    // whom the left join found nothing, and does the same in the other branch.
    if (nurAktuellesSchuljahr) {
        zeilen << QStringLiteral("       and sj.Aktuell = 1 ")
               << QStringLiteral("    ) subSel ON (p.Id=subSel.SchuelerId) ")
               << QStringLiteral("WHERE not ( subSel.schuljahrid is Null)");
    } else {
        zeilen << QStringLiteral("    ) subSel ON (p.Id=subSel.SchuelerId) ")
               << QStringLiteral("WHERE SchuljahrBezeichnung is not NULL ");
    }
    // Starts with "and", which works because both branches above have already opened a WHERE
    // clause. The alias bv is handed to AktuellAbgaengerRelevantSQL so that its condition refers
    // to the table of this inner select.
    if (abgaengerAusblenden)
        zeilen << QStringLiteral("and p.id not in ( ")
               << QStringLiteral("  SELECT distinct bv.schuelerid FROM befristetervorgang bv WHERE ")
               << QStringLiteral("     ") + TBefristeterVorgang::AktuellAbgaengerRelevantSQL(QStringLiteral("bv"))
               << QStringLiteral("     and bv.schuelerid = p.ID") << QStringLiteral(") ");
    return zeilen.join(cCrLf);
}

// Academic title, title, name affix and surname of one class teacher, each that is not empty followed by a blank.
QString LehrerText(const TtiQuery& q, const QString& lehrer) {
    QString text;
    // The column name is put together from the prefix and the part, so "Lehrer1" and "AkadTitel"
    // give Lehrer1AkadTitel. The aliases in SchuelerFindenSQL must keep to this pattern. The order
    // of the parts is their order in the text: "Dr.", nothing, "von" and "Berg" become "Dr. von
    // Berg ".
    for (const char* teil : {"AkadTitel", "Titel", "NamensZusatz", "NachName"}) {
        const QString wert = q.FieldAsString(lehrer + QLatin1String(teil));
        if (!wert.isEmpty())
            text += wert + QLatin1Char(' ');
    }
    // Stays empty when the group has no such teacher, which the caller uses as its test for a
    // second one.
    return text;
}

} // namespace

// Fills the result list of the pupil search with light references instead of pupils: the data to
// show, plus the keys of the pupil, year record, group, school branch and school year.
class TVisSchuelerFindenListe_Read : public TVisOwnedQrySelectAbs {
public:
    TVisSchuelerFindenListe_Read() { SetIterationStyle(isTopDownSinglePass); }

protected:
    bool AcceptsObject() override { return VisitedIs<TSchuelerReferenzListe>({posEmpty}); }
    void PrepareStatement() override {
        // The class of the list is the first switch: a TSchuelerReferenzAktuellListe is limited to
        // the current school year, another reference list is not. The second switch is a setting
        // of the application.
        Query().SetSQLText(
            SchuelerFindenSQL(VisitedAs<TSchuelerReferenzAktuellListe>() != nullptr, AppData().AbgaengerAusblenden()));
    }
    // The status values are bound from the enumeration and not written into the text, so the
    // statement follows its numbers. A pupil whose newest record has a status outside these six
    // does not appear.
    void FillParams() override {
        TtiQuery& q = Query();
        q.SetParamAsInteger(QStringLiteral("jgdsNormal"), jgdsNormal);
        q.SetParamAsInteger(QStringLiteral("jgdsAbgang"), jgdsAbgang);
        q.SetParamAsInteger(QStringLiteral("jgdsUebergang"), jgdsUebergang);
        q.SetParamAsInteger(QStringLiteral("jgdsUeberweisung"), jgdsUeberweisung);
        q.SetParamAsInteger(QStringLiteral("jgdsUebergangInnerhalbSchule"), jgdsUeberganginnerhalbSchule);
        q.SetParamAsInteger(QStringLiteral("jgdsUeberweisungInnerhalbSchule"), jgdsUeberweisungInnerhalbSchule);
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        auto referenz = std::make_unique<TSchuelerReferenz>();
        // The reference takes the pupil's key as its own. SchuelerId occurs twice in the result,
        // once from person and once through subSel.*, but the join makes both equal.
        referenz->OID().AssignFromTIQuery(q, QStringLiteral("SchuelerId"));
        referenz->JahrgangsdatenId().AssignFromTIQuery(q, QStringLiteral("JahrgangsdatenId"));
        referenz->SetNachname(q.FieldAsString(QStringLiteral("Nachname")));
        referenz->SetRufname(q.FieldAsString(QStringLiteral("Rufname")));
        // Surname and Rufname must be set before this, as they describe the record here.
        referenz->SetGeschlecht(static_cast<TGeschlecht>(
            EnumFeld(q, QStringLiteral("Geschlecht"), GeschlechtNamen(),
                     PersonDatensatz(referenz->Nachname(), referenz->Rufname(), referenz->OID()))));
        // The number can be cast directly, because the select lets through only the six statuses
        // bound in FillParams.
        referenz->SetStatus(static_cast<TJahrgangsdatenStatus>(q.FieldAsInteger(QStringLiteral("Status"))));
        referenz->SetGruppeBezeichnung(q.FieldAsString(QStringLiteral("GruppeBezeichnung")));
        referenz->GruppeId().AssignFromTIQuery(q, QStringLiteral("GruppeId"));
        referenz->SetSchulformKuerzel(q.FieldAsString(QStringLiteral("SchulformKuerzel")));
        referenz->SchulgliederungId().AssignFromTIQuery(q, QStringLiteral("SchulgliederungId"));
        referenz->SetSchuljahrBezeichnung(q.FieldAsString(QStringLiteral("SchuljahrBezeichnung")));
        referenz->SchuljahrId().AssignFromTIQuery(q, QStringLiteral("SchuljahrId"));
        // With NULL in the column the reference keeps its initial grade, so a missing grade is not
        // turned into the number 0 by the conversion.
        if (!q.FieldIsNull(QStringLiteral("Jahrgangsstufe")))
            referenz->SetJahrgangsstufe(int(q.FieldAsInteger(QStringLiteral("Jahrgangsstufe"))));
        QString klassenlehrer = LehrerText(q, QStringLiteral("Lehrer1"));
        const QString lehrer2 = LehrerText(q, QStringLiteral("Lehrer2"));
        if (!lehrer2.isEmpty())
            klassenlehrer += QStringLiteral(", ") + lehrer2;
        // Trimming removes the blank that LehrerText leaves behind the last part; without any
        // teacher the text is empty.
        referenz->SetKlassenLehrer(klassenlehrer.trimmed());
        // The reference is complete after this one row, so it is posClean at once and no later
        // reader has to finish it.
        referenz->SetObjectState(posClean);
        VisitedAs<TSchuelerReferenzListe>()->Add(std::move(referenz));
    }
};

// TVisSchuelerListe_ReadPK has no entry, as it is only the common base of the three key readers
// and brings neither a statement nor a test of its own.
void RegisterSchuelerVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisListenSchueler_Read>(QStringLiteral("TVisListenSchueler_Read"));
    registry.Add<TVisSchueler_Read>(QStringLiteral("TVisSchueler_Read"));
    registry.Add<TVisSchuelerListe_Read>(QStringLiteral("TVisSchuelerListe_Read"));
    registry.Add<TVisSchueler_Create>(QStringLiteral("TVisSchueler_Create"));
    registry.Add<TVisSchueler_Update>(QStringLiteral("TVisSchueler_Update"));
    registry.Add<TVisSchueler_Delete>(QStringLiteral("TVisSchueler_Delete"));
    registry.Add<TVisSchuelerOhneZuordnungListe_ReadPK>(QStringLiteral("TVisSchuelerOhneZuordnungListe_ReadPK"));
    registry.Add<TVisAlleSchuelerListe_ReadPK>(QStringLiteral("TVisAlleSchuelerListe_ReadPK"));
    registry.Add<TVisOberstufenExportSchuelerListe_ReadPK>(QStringLiteral("TVisOberstufenExportSchuelerListe_ReadPK"));
    registry.Add<TVisSchuelerFindenListe_Read>(QStringLiteral("TVisSchuelerFindenListe_Read"));
}
