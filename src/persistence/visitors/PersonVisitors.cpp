// Persons, addresses, contacts and pictures. The person row of a teacher is deleted logically, that of a pupil or
// a guardian physically; a picture's row has its person's Id. The full person reader leaves the person posEmpty
// (or posDeleted), so that the reader of the pupil, teacher or guardian row, registered later in the group, takes
// it next; it also empties the address and contact lists, so that their readers fill them anew in the same run.
#include "persistence/visitors/PersonVisitors.h"

#include "model/AdressenListe.h"
#include "model/ApplicationData.h"
#include "model/Bild.h"
#include "model/BildHelper.h"
#include "model/KontakteListe.h"
#include "model/Lehrer.h"
#include "model/ModelExceptions.h"
#include "model/Person.h"
#include "persistence/VisListenweiseRead.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// The pupil and guardian classes belong to their own files; a person of theirs is known by its class name.
bool IstSchuelerOderVerantwortlicher(const TtiObject& object) {
    // Qt's inherits also answers true for a subclass of the named class. The names are plain text,
    // so a renamed model class still compiles here but stops matching, and
    // TVisPerson_DeletePhysical would then no longer accept its objects.
    return object.inherits("TSchueler") || object.inherits("TVerantwortlicher");
}

// The columns that the insert and the update of a person share. The insert trims every text; the update trims
// all but the place of birth.
void BindPerson(TtiQuery& query, const TPerson& person, bool geburtsortTrimmen) {
    // Each name here must have its placeholder in both TVisPerson_Create and TVisPerson_Update. A
    // new person column therefore needs a line here and a change to both statements. The key and
    // the version are bound by the callers.
    query.SetParamAsString(QStringLiteral("Rufname"), person.Rufname().trimmed());
    query.SetParamAsString(QStringLiteral("Vornamen"), person.Vornamen().trimmed());
    query.SetParamAsString(QStringLiteral("Nachname"), person.Nachname().trimmed());
    // The parameter is called AdelsTitel, but the column behind it is Titel. Both statements
    // assign one to the other, and the selects rename it back with Titel AS AdelsTitel.
    query.SetParamAsString(QStringLiteral("AdelsTitel"), person.AdelsTitel().trimmed());
    query.SetParamAsString(QStringLiteral("AkadTitel"), person.AkadTitel().trimmed());
    query.SetParamAsString(QStringLiteral("IdentNummer"), person.IdentNummer().trimmed());
    query.SetParamAsString(QStringLiteral("Namenszusatz"), person.Namenszusatz().trimmed());
    // With the flag true " Kassel " is bound as "Kassel", with false it is bound with its blanks.
    query.SetParamAsString(QStringLiteral("Geburtsort"),
                           geburtsortTrimmen ? person.Geburtsort().trimmed() : person.Geburtsort());
    SetDateParam(query, QStringLiteral("Geburtsdatum"), person.Geburtsdatum());
    // The readers decode the column with the same GeschlechtNamen() table, so a change to that
    // table affects stored rows as well as new ones.
    SetEnumParam(query, QStringLiteral("Geschlecht"), GeschlechtNamen(), person.Geschlecht());
    person.KonfessionId().AssignToTIQuery(query, QStringLiteral("KonfessionId"));
    person.StaatsangehoerigkeitID().AssignToTIQuery(query, QStringLiteral("StaatsangehoerigkeitId"));
}

// The identifier of the person that holds the list the item is in; NULL outside a person.
void BindPersonId(TtiQuery& query, const TtiObject& item) {
    // The key comes from the model's ownership at the moment of saving, so a new address or
    // contact must still be in its person's list when its insert runs. A row with a NULL PersonId
    // would not be found by the list readers, which select by PersonId.
    const TPerson* person = TPerson::OfListItem(item);
    if (person)
        person->OID().AssignToTIQuery(query, QStringLiteral("PersonId"));
    else
        query.SetParamIsNull(QStringLiteral("PersonId"), true);
}

// The identifier of the person that owns the list; NULL for a list without owner.
void BindListOwnerId(TtiQuery& query, const TtiObject& list) {
    // The list readers visit the list itself, so its direct owner is the person and no search
    // through the item is needed, unlike in BindPersonId. With NULL the comparison PersonId =
    // :PersonId is true for no row, so a list without owner gets no items.
    if (const TtiObject* person = list.Owner())
        person->OID().AssignToTIQuery(query, QStringLiteral("PersonId"));
    else
        query.SetParamIsNull(QStringLiteral("PersonId"), true);
}

// Shared by the insert and the update. The person's key is left to the insert, so an update never
// moves an address to another person.
void BindAdresse(TtiQuery& query, const TAdresse& adresse) {
    query.SetParamAsString(QStringLiteral("Strasse"), adresse.Strasse());
    // The column holds the number from WohnsitzNr(), not a yes or no, which is why it is bound and
    // read as an integer.
    query.SetParamAsInteger(QStringLiteral("Hauptwohnsitz"), adresse.WohnsitzNr());
    query.SetParamAsString(QStringLiteral("OPNV"), adresse.OPNV());
    adresse.OrtId().AssignToTIQuery(query, QStringLiteral("OrtId"));
}

// The columns are found by name because the two selects place them differently: Strasse is the
// second column when a single address is read and the third when a list is read. Key, version and
// object state remain the caller's task.
void MapAdresse(const TtiQuery& query, TAdresse& adresse) {
    adresse.SetStrasse(query.FieldAsString(QStringLiteral("Strasse")));
    adresse.SetWohnsitzNr(int(query.FieldAsInteger(QStringLiteral("Hauptwohnsitz"))));
    adresse.SetOPNV(query.FieldAsString(QStringLiteral("OPNV")));
    adresse.SetOrtId(IdField(query, QStringLiteral("OrtId")));
}

// Shared by the insert and the update. Art is missing on purpose, as only the insert writes it.
void BindKontakt(TtiQuery& query, const TKontakt& kontakt) {
    query.SetParamAsString(QStringLiteral("Adresse"), kontakt.Adresse());
    query.SetParamAsInteger(QStringLiteral("Berichtsstufe"), kontakt.Berichtsstufe());
    query.SetParamAsBoolean(QStringLiteral("NurIntern"), kontakt.NurIntern());
    query.SetParamAsBoolean(QStringLiteral("Hauptkontakt"), kontakt.Hauptkontakt());
}

// The level goes through its setter, which refuses a level outside 0 to 9.
void MapKontakt(const TtiQuery& query, TKontakt& kontakt) {
    // Reads by name, so it serves the selects with and without Id and Art in front. It does not
    // touch the kind, which must be settled before the object exists.
    kontakt.SetAdresse(query.FieldAsString(QStringLiteral("Adresse")));
    kontakt.SetBerichtsstufe(int(query.FieldAsInteger(QStringLiteral("Berichtsstufe"))));
    kontakt.SetNurIntern(query.FieldAsBoolean(QStringLiteral("NurIntern")));
    kontakt.SetHauptkontakt(query.FieldAsBoolean(QStringLiteral("Hauptkontakt")));
}

// The file bytes of a JPEG or a bitmap; NULL for a picture without one.
void BindBildData(TtiQuery& query, const TBild& bild) {
    // Both tests count: a picture that has bytes but another type, such as btLeer, is also written
    // as NULL. The type itself is not stored in the row, so reading has only the bytes to go by.
    if (bild.HasData() && (bild.BildTyp() == btJPG || bild.BildTyp() == btBMP))
        query.SetParamAsBlob(QStringLiteral("Data"), bild.Data());
    else
        query.SetParamIsNull(QStringLiteral("Data"), true);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// person

class TVisPerson_Read : public TVisOwnedQrySelectAbs {
protected:
    // posPK is accepted too, so a person loaded in short form by TVisPerson_ReadPK can be
    // completed later. While PersonEditable() is false nobody is accepted and the person keeps its
    // state.
    bool AcceptsObject() override { return VisitedIs<TPerson>({posEmpty, posPK}) && AppData().PersonEditable(); }
    void PrepareStatement() override {
        // The left join keeps a person without a picture and gives NULL for the three picture
        // columns. Most columns are mapped by position, from Deleted at 0 to Geburtsort at 12, so
        // inserting or moving a column means changing the indexes below and the two list selects
        // as well.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   p.Deleted, p.UpdateCount, p.Rufname, p.Vornamen, p.Nachname, p.Titel AS AdelsTitel, p.AkadTitel,   p.Geburtsdatum, p.Geschlecht, p.IdentNummer, p.Namenszusatz, p.KonfessionId, p.Geburtsort,   p.StaatsangehoerigkeitId, b.Id BildId, b.UpdateCount BUpdateCount, b.Data FROM person p LEFT JOIN bild b ON (p.Id = b.Id) WHERE p.Id = :Id ORDER BY   Rufname, Vornamen, Nachname)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TPerson& person = *VisitedAs<TPerson>();
        const TtiQuery& q = Query();
        // The picture's version is selected under the alias BUpdateCount, so that it cannot be
        // mistaken for the person's version read here.
        ReadVersion(person);
        person.SetRufname(q.FieldAsStringByIndex(2));
        person.SetVornamen(q.FieldAsStringByIndex(3));
        person.SetNachname(q.FieldAsStringByIndex(4));
        person.SetAdelsTitel(q.FieldAsStringByIndex(5));
        person.SetAkadTitel(q.FieldAsStringByIndex(6));
        // Only the day is kept; a time of day in the column is dropped.
        person.SetGeburtsdatum(q.FieldAsDateTimeByIndex(7).DatePart());
        // The description of the record is built from the surname, the Rufname and the key, so
        // this must stay below the name setters. Moved up, it would describe the record with the
        // old or empty names.
        person.SetGeschlecht(EnumFeldByIndex(q, 8, GeschlechtNamen(),
                                             PersonDatensatz(person.Nachname(), person.Rufname(), person.OID())));
        person.SetIdentNummer(q.FieldAsStringByIndex(9));

        TBild& bild = *person.Bild();
        // The key is set even when there is no picture row yet, so a picture added later is
        // inserted under the person's Id, where the join of this select finds it.
        bild.OID() = person.OID();
        // A person read again may still hold the bytes of the earlier read. A NULL in Data would
        // not overwrite them, so they are removed first.
        if (bild.HasData())
            bild.SetBild(QByteArray(), btLeer);
        // Without a picture row the version starts at 0.
        bild.SetUpdateCount(
            q.FieldIsNull(QStringLiteral("BUpdateCount")) ? 0 : q.FieldAsInteger(QStringLiteral("BUpdateCount")));
        // A picture row may exist with NULL in Data; the picture then stays without bytes but
        // still counts as an existing row below.
        if (!q.FieldIsNull(QStringLiteral("Data")))
            TBildHelper::ReadFromStream(q.FieldAsBlob(QStringLiteral("Data")), bild, person.OID().AsString());
        // BildId, not Data, decides whether a row exists. No row gives posEmpty; a row with NULL
        // in Data gives posClean, because its Id and version are real and an update can match
        // them.
        if (q.FieldIsNull(QStringLiteral("BildId"))) {
            bild.SetBildTyp(btLeer);
            bild.SetObjectState(posEmpty);
        } else {
            bild.SetObjectState(posClean);
        }

        person.SetNamenszusatz(q.FieldAsStringByIndex(10));
        person.SetKonfessionId(IdField(q, QStringLiteral("KonfessionId")));
        person.SetGeburtsort(q.FieldAsStringByIndex(12));
        person.SetStaatsangehoerigkeitID(IdField(q, QStringLiteral("StaatsangehoerigkeitId")));
        // The list readers only add items, so without emptying the lists a second read would put
        // each address and contact in twice.
        person.Adressen()->Clear();
        person.Kontakte()->Clear();
        // Setting posClean here would make TVisSchueler_Read skip the pupil, since it accepts only
        // posEmpty and posPK. A person marked Deleted becomes posDeleted and is passed over by it
        // for the same reason.
        person.SetObjectState(q.FieldAsBooleanByIndex(0) ? posDeleted : posEmpty);
    }
};

// Registered after the guardian readers, so that guardians created during the same read get their person row.
class TVisPersonVerantwortlicher_Read : public TVisPerson_Read {};

// The same readers for the persons of a whole list (VisListenweiseRead.h).
class TVisListenPerson_Read : public TVisListenweise_Read<TVisPerson_Read> {
protected:
    TPersonenZiele ZielArt() const override { return TPersonenZiele::Personen; }
    // ListenSchluessel stands last so that the positions used by the inherited MapRowToObject
    // still fit. The ORDER BY of the single read is not needed, as each row carries the key of the
    // person it belongs to.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT   p.Deleted, p.UpdateCount, p.Rufname, p.Vornamen, p.Nachname, p.Titel AS AdelsTitel, p.AkadTitel,   p.Geburtsdatum, p.Geschlecht, p.IdentNummer, p.Namenszusatz, p.KonfessionId, p.Geburtsort,   p.StaatsangehoerigkeitId, b.Id BildId, b.UpdateCount BUpdateCount, b.Data, p.Id ListenSchluessel FROM person p LEFT JOIN bild b ON (p.Id = b.Id) WHERE p.Id IN ({P}))");
    }
};

// The guardians only: the list's own persons were read by the reader before (a pupil's row would be fetched
// twice, its photo too, and dropped).
class TVisListenPersonVerantwortlicher_Read : public TVisListenweise_Read<TVisPersonVerantwortlicher_Read> {
protected:
    TPersonenZiele ZielArt() const override { return TPersonenZiele::Personen; }
    // Differs from the select of TVisListenPerson_Read only in the placeholder {V} instead of {P}.
    // A changed column must be changed in both and in TVisPerson_Read, since one mapping serves
    // all three.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT   p.Deleted, p.UpdateCount, p.Rufname, p.Vornamen, p.Nachname, p.Titel AS AdelsTitel, p.AkadTitel,   p.Geburtsdatum, p.Geschlecht, p.IdentNummer, p.Namenszusatz, p.KonfessionId, p.Geburtsort,   p.StaatsangehoerigkeitId, b.Id BildId, b.UpdateCount BUpdateCount, b.Data, p.Id ListenSchluessel FROM person p LEFT JOIN bild b ON (p.Id = b.Id) WHERE p.Id IN ({V}))");
    }
};

// Reads a short form of the person, without picture, IdentNummer and the keys to other tables, and
// leaves it posPK. TVisPerson_Read accepts that state, so the full data can still follow.
class TVisPerson_ReadPK : public TVisOwnedQrySelectAbs {
protected:
    // Only an unread person is taken; one that already has its short or full data is not
    // overwritten.
    bool AcceptsObject() override { return VisitedIs<TPerson>({posEmpty}); }
    void PrepareStatement() override {
        // Ends the walk at this person, so nothing below it is visited in this run.
        SetContinueVisiting(false);
        // The positions agree with the full select only up to Geschlecht at 8. Position 9 is
        // Namenszusatz here but IdentNummer there, so the two mappings cannot be exchanged.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Deleted, UpdateCount,   Rufname, Vornamen, Nachname, Titel AS AdelsTitel, AkadTitel, Geburtsdatum, Geschlecht, Namenszusatz FROM person WHERE  Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TPerson& person = *VisitedAs<TPerson>();
        const TtiQuery& q = Query();
        // The version is taken over in the short form too, so the object knows which state of the
        // row it shows.
        person.SetUpdateCount(q.FieldAsIntegerByIndex(1));
        person.SetRufname(q.FieldAsStringByIndex(2));
        person.SetVornamen(q.FieldAsStringByIndex(3));
        person.SetNachname(q.FieldAsStringByIndex(4));
        person.SetAdelsTitel(q.FieldAsStringByIndex(5));
        person.SetAkadTitel(q.FieldAsStringByIndex(6));
        person.SetGeburtsdatum(q.FieldAsDateTimeByIndex(7));
        person.SetGeschlecht(EnumFeldByIndex(q, 8, GeschlechtNamen(),
                                             PersonDatensatz(person.Nachname(), person.Rufname(), person.OID())));
        person.SetNamenszusatz(q.FieldAsStringByIndex(9));
        // Set after all values are in. A row marked Deleted is still mapped completely, so its
        // name can be shown although the person is posDeleted.
        person.SetObjectState(q.FieldAsBooleanByIndex(0) ? posDeleted : posPK);
    }
};

// Inserts the common row for a new person of whichever class; the rows of the special tables are
// written by their own visitors under the same Id.
class TVisPerson_Create : public TtiVisitorUpdate {
protected:
    // The exchange import saves a batch of pupils in one run: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TPerson>({posCreate}); }
    void PrepareStatement() override {
        // The guid comes from the database's uuid() and is neither bound nor read back here. The
        // Titel column is filled from :AdelsTitel, the name that BindPerson uses.
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO person (   Id, UpdateCount, Vornamen, Rufname, Nachname, Titel, AkadTitel, Geburtsdatum,  Geschlecht, IdentNummer, Namenszusatz, KonfessionId, Geburtsort, StaatsangehoerigkeitId , guid ) VALUES (  :Id, :UpdateCount, :Vornamen, :Rufname, :Nachname, :AdelsTitel, :AkadTitel, :Geburtsdatum,  :Geschlecht, :IdentNummer, :Namenszusatz, :KonfessionId, :Geburtsort, :StaatsangehoerigkeitId , uuid()))"));
    }
    void FillParams() override {
        const TPerson& person = *VisitedAs<TPerson>();
        person.OID().AssignToTIQuery(Query());
        // The version stored is the one the object carries, so the guarded update that follows
        // later compares against the same number.
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), person.UpdateCount());
        BindPerson(Query(), person, true);
    }
};

// Writes the row only if it still has the version that was read. If the person was read at version
// 4 and another workstation has since raised the row to 5, the WHERE clause matches no row and the
// foreign change is not overwritten.
class TVisPerson_Update : public TVisOwnedQryUpdateCheck {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TPerson>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE person SET   UpdateCount = :NewUpdateCount,   Vornamen = :Vornamen, Rufname = :Rufname, Nachname = :Nachname,   Titel = :AdelsTitel, AkadTitel = :AkadTitel,   Geburtsdatum = :Geburtsdatum, Geschlecht = :Geschlecht,   IdentNummer = :IdentNummer,   Namenszusatz = :Namenszusatz,   KonfessionId = :KonfessionId,   Geburtsort = :Geburtsort,   StaatsangehoerigkeitId = :StaatsangehoerigkeitId WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        // The base call supplies Id, UpdateCount and NewUpdateCount, and BindPerson the remaining
        // columns. Without either of them placeholders would stay unbound.
        TVisOwnedQryUpdateCheck::FillParams();
        BindPerson(Query(), *VisitedAs<TPerson>(), false);
    }
};

// Removes the person row of a pupil or a guardian. The statement names the table person only, so
// addresses, contacts and the picture depend on their own delete visitors.
class TVisPerson_DeletePhysical : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override {
        // The class test keeps teachers out, whose rows TVisPerson_DeleteLogical marks instead. A
        // person that is neither pupil, guardian nor teacher is taken by neither of the two
        // visitors.
        return AcceptsAtMost<TPerson>({posDelete}) && IstSchuelerOderVerantwortlicher(*Visited());
    }
    // A pupil's row goes only at the version read, so that a deletion decided on an old copy ends the whole run.
    bool Bewacht() { return Visited()->inherits("TSchueler"); }
    // Two texts are possible within one run, depending on the visited person. The parameters and
    // the row check below ask Bewacht() again and must come to the same answer.
    void PrepareStatement() override {
        Query().SetSQLText(Bewacht() ? QStringLiteral(R"(DELETE FROM person WHERE Id = :Id AND UpdateCount = :UpdateCount)")
                                     : QStringLiteral(R"(DELETE FROM person WHERE Id = :Id)"));
    }
    void FillParams() override {
        Visited()->OID().AssignToTIQuery(Query());
        // The statement for a guardian has no :UpdateCount, so the version is bound only for a
        // pupil.
        if (Bewacht())
            Query().SetParamAsInt64(QStringLiteral("UpdateCount"), VisitedAs<TBaseObject>()->UpdateCount());
    }
    // A pupil read at version 7 whose row is now at 8 matches no row, and the exception stops the
    // run before anything is kept. For a guardian the count is not looked at, so a row that is
    // already gone is no error.
    void CheckRowsAffected(qint64 rowsAffected) override {
        if (Bewacht() && rowsAffected != 1)
            throw EConcurrentDataModification(cConcurrentDataModificationText);
    }
};

// Teachers stay in the table, marked deleted.
class TVisPerson_DeleteLogical : public TVisOwnedQryUpdateCheck {
protected:
    // TVisPerson_DeletePhysical leaves out teachers, so a teacher's row is handled here alone.
    bool AcceptsObject() override { return AcceptsOnly<TLehrer>({posDelete}); }
    void PrepareStatement() override {
        // The three placeholders are the ones the base class binds, so no FillParams is needed.
        // The other columns keep their values, and a later read of the row yields posDeleted.
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE person SET   UpdateCount = :NewUpdateCount, Deleted = True WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// adresse

class TVisAdresse_Read : public TVisOwnedQrySelectAbs {
protected:
    // Loads a single address whose key is already known. Addresses that came through the list
    // reader are posClean and are not fetched a second time.
    bool AcceptsObject() override { return VisitedIs<TAdresse>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Strasse, Hauptwohnsitz, OPNV, OrtId FROM   adresse WHERE  Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TAdresse& adresse = *VisitedAs<TAdresse>();
        ReadVersion(adresse);
        MapAdresse(Query(), adresse);
        // Left posEmpty, the address would be accepted again by the next run.
        adresse.SetObjectState(posClean);
    }
};

// A teacher's addresses are read only when the list itself is read.
class TVisAdressenListe_Read : public TVisOwnedQrySelectAbs {
public:
    // False for one pair only: a teacher as parent and an address list as candidate. qobject_cast
    // gives null for other classes, so a pupil's or guardian's list is entered as usual.
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TLehrer*>(parent) && qobject_cast<TAdressenListe*>(candidate));
    }

protected:
    // While AdressenKontakte() is off the list is not accepted and stays posEmpty, so it can still
    // be read once the switch is on.
    bool AcceptsObject() override { return VisitedIs<TAdressenListe>({posEmpty}) && AppData().AdressenKontakte(); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Strasse, Hauptwohnsitz, OPNV, OrtId FROM adresse WHERE   PersonId = :PersonId)"));
    }
    void FillParams() override { BindListOwnerId(Query(), *Visited()); }
    // Runs once per row and appends one address. Key and version come with NewItemFromRow, since
    // MapAdresse sets neither.
    void MapRowToObject() override {
        std::unique_ptr<TAdresse> adresse = NewItemFromRow<TAdresse>();
        MapAdresse(Query(), *adresse);
        adresse->SetObjectState(posClean);
        // The list takes over ownership; the local pointer is empty afterwards and must not be
        // used again.
        VisitedAs<TAdressenListe>()->Add(std::move(adresse));
    }
};

class TVisListenAdressenListe_Read : public TVisListenweise_Read<TVisAdressenListe_Read> {
protected:
    TPersonenZiele ZielArt() const override { return TPersonenZiele::Adressen; }
    // The list key is PersonId, not the address's Id, because a row must find the address list of
    // its person. The columns are mapped by name, so the extra one does no harm to the inherited
    // mapping.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT   Id, UpdateCount, Strasse, Hauptwohnsitz, OPNV, OrtId, PersonId ListenSchluessel FROM adresse WHERE   PersonId IN ({PV}))");
    }
};

// Inserts a new address. This is the one address statement that writes PersonId, so the tie to the
// person is settled here for good.
class TVisAdresse_Create : public TtiVisitorUpdate {
protected:
    // The exchange import saves a batch of pupils in one run: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TAdresse>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO adresse (  Id, UpdateCount, Strasse, Hauptwohnsitz, OPNV, OrtId, PersonId ) VALUES (  :Id, :UpdateCount, :Strasse, :Hauptwohnsitz, :OPNV, :OrtId, :PersonId ))"));
    }
    void FillParams() override {
        const TAdresse& adresse = *VisitedAs<TAdresse>();
        adresse.OID().AssignToTIQuery(Query());
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), adresse.UpdateCount());
        BindAdresse(Query(), adresse);
        BindPersonId(Query(), adresse);
    }
};

// Guarded by the address's own version, independently of the person's: two addresses of one person
// can be changed at two workstations without a conflict between them.
class TVisAdresse_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TAdresse>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE adresse SET   UpdateCount = :NewUpdateCount,   Strasse = :Strasse,   Hauptwohnsitz = :Hauptwohnsitz,   OPNV = :OPNV, OrtId = :OrtId WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        BindAdresse(Query(), *VisitedAs<TAdresse>());
    }
};

// Deletes by key alone. No version is compared, so an address changed elsewhere since it was read
// is deleted as well.
class TVisAdresse_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TAdresse>({posDelete}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral(R"(DELETE FROM adresse WHERE Id = :Id)")); }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// ---------------------------------------------------------------------------------------------------------------
// kontakt

class TVisKontakt_Read : public TVisOwnedQrySelectAbs {
protected:
    // Reads one known contact again. Art is not selected, since the object's kind was fixed when
    // it was created.
    bool AcceptsObject() override { return VisitedIs<TKontakt>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT  UpdateCount, Adresse, Berichtsstufe, NurIntern, Hauptkontakt FROM  kontakt WHERE  Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TKontakt& kontakt = *VisitedAs<TKontakt>();
        ReadVersion(kontakt);
        MapKontakt(Query(), kontakt);
        kontakt.SetObjectState(posClean);
    }
};

class TVisKontakte_Read : public TVisOwnedQrySelectAbs {
protected:
    // Two switches must be on here, PersonEditable() and AdressenKontakte(), whereas the address
    // list asks only for the second. If one is off the list stays posEmpty.
    bool AcceptsObject() override {
        return VisitedIs<TKontakteListe>({posEmpty}) && AppData().PersonEditable() && AppData().AdressenKontakte();
    }
    void PrepareStatement() override {
        // Rows are appended as they arrive, so this ORDER BY is what puts the contacts into the
        // list by rising level.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT  Id, UpdateCount, Art, Adresse, Berichtsstufe, NurIntern, Hauptkontakt FROM kontakt WHERE  PersonId = :PersonId ORDER BY   Berichtsstufe)"));
    }
    void FillParams() override { BindListOwnerId(Query(), *Visited()); }
    void MapRowToObject() override {
        // The kind must be known before the object is made, because CreateKontakt builds the
        // contact from it. The general NewItemFromRow cannot do that, so key and version are set
        // by hand below.
        std::unique_ptr<TKontakt> kontakt = CreateKontakt(int(Query().FieldAsInteger(QStringLiteral("Art"))),
                                                          Query().FieldAsString(QStringLiteral("Adresse")));
        kontakt->OID().AssignFromTIQuery(Query());
        ReadVersion(*kontakt);
        MapKontakt(Query(), *kontakt);
        kontakt->SetObjectState(posClean);
        VisitedAs<TKontakteListe>()->Add(std::move(kontakt));
    }
};

// Contacts of the same level in the order of the key the single read walks (the person's kind, then the contact).
class TVisListenKontakte_Read : public TVisListenweise_Read<TVisKontakte_Read> {
protected:
    TPersonenZiele ZielArt() const override { return TPersonenZiele::Kontakte; }
    // Rows of different persons arrive mixed and are told apart by ListenSchluessel. Of two
    // contacts at level 2, one of kind 3 with Id 4 and one of kind 1 with Id 9, the one of kind 1
    // comes first.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT  Id, UpdateCount, Art, Adresse, Berichtsstufe, NurIntern, Hauptkontakt, PersonId ListenSchluessel FROM kontakt WHERE  PersonId IN ({PV}) ORDER BY   Berichtsstufe, Art, Id)");
    }
};

class TVisKontakt_Create : public TtiVisitorUpdate {
protected:
    // The exchange import saves a batch of pupils in one run: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TKontakt>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO kontakt (  Id, UpdateCount, Art, Adresse, PersonId, Berichtsstufe, NurIntern, Hauptkontakt ) VALUES (  :Id, :UpdateCount, :Art, :Adresse, :PersonId, :Berichtsstufe, :NurIntern, :Hauptkontakt ))"));
    }
    // Besides the shared columns the insert binds the kind and the person, neither of which is
    // written again later.
    void FillParams() override {
        const TKontakt& kontakt = *VisitedAs<TKontakt>();
        kontakt.OID().AssignToTIQuery(Query());
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), kontakt.UpdateCount());
        Query().SetParamAsInteger(QStringLiteral("Art"), kontakt.GetArt());
        BindKontakt(Query(), kontakt);
        BindPersonId(Query(), kontakt);
    }
};

// The kind is never changed by an update.
class TVisKontakt_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TKontakt>({posUpdate}); }
    void PrepareStatement() override {
        // Art and PersonId are missing from the SET list, so a contact keeps its kind and its
        // person. To change the kind, the contact has to be deleted and created anew.
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE kontakt SET  UpdateCount = :NewUpdateCount,  Adresse = :Adresse,  Berichtsstufe = :Berichtsstufe,  NurIntern = :NurIntern,  Hauptkontakt = :Hauptkontakt WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        BindKontakt(Query(), *VisitedAs<TKontakt>());
    }
};

// As with addresses the key alone decides, without a look at the version.
class TVisKontakt_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TKontakt>({posDelete}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral(R"(DELETE FROM kontakt WHERE Id = :Id)")); }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// ---------------------------------------------------------------------------------------------------------------
// bild: the row's Id is the person's.

class TVisBild_Create : public TtiVisitorUpdate {
protected:
    // The exchange import saves a batch of pupils in one run: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TBild>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(R"(INSERT INTO bild ( Id, UpdateCount, Data ) Values ( :Id, :UpdateCount, :Data ))"));
    }
    // The Id bound is the picture's own and must equal the person's, because the person reader
    // joins the tables by Id. Under another Id the picture would be stored but not found with its
    // person.
    void FillParams() override {
        const TBild& bild = *VisitedAs<TBild>();
        bild.GetOID().AssignToTIQuery(Query());
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), bild.UpdateCount());
        // A picture without usable bytes still gets a row, with NULL in Data. The person reader
        // then reports it as posClean without bytes.
        BindBildData(Query(), bild);
    }
};

// Replaces the bytes, or clears them with NULL, if the picture row still has the version read. The
// picture has a version of its own, so a new photo does not raise that of the person.
class TVisBild_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TBild>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE bild SET   UpdateCount = :NewUpdateCount,   Data = :Data WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        const TBild& bild = *VisitedAs<TBild>();
        bild.GetOID().AssignToTIQuery(Query());
        BindBildData(Query(), bild);
    }
};

class TVisBild_Delete : public TtiVisitorUpdate {
protected:
    // Removes the row itself, so the next read finds no BildId and leaves the picture posEmpty.
    // Clearing the bytes by an update would keep the row and its version.
    bool AcceptsObject() override { return AcceptsOnly<TBild>({posDelete}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral(R"(DELETE FROM bild WHERE Id = :Id)")); }
    void FillParams() override { VisitedAs<TBild>()->GetOID().AssignToTIQuery(Query()); }
};

// Makes each visitor available under a text name. The compiler does not check that the text agrees
// with the class, so a renamed or new visitor needs both parts of its line looked after.
void RegisterPersonVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisListenAdressenListe_Read>(QStringLiteral("TVisListenAdressenListe_Read"));
    registry.Add<TVisListenKontakte_Read>(QStringLiteral("TVisListenKontakte_Read"));
    registry.Add<TVisListenPerson_Read>(QStringLiteral("TVisListenPerson_Read"));
    registry.Add<TVisListenPersonVerantwortlicher_Read>(QStringLiteral("TVisListenPersonVerantwortlicher_Read"));
    registry.Add<TVisPerson_Read>(QStringLiteral("TVisPerson_Read"));
    // Behaves exactly like TVisPerson_Read; the second name lets the same reader stand at a
    // second, later place in a run.
    registry.Add<TVisPersonVerantwortlicher_Read>(QStringLiteral("TVisPersonVerantwortlicher_Read"));
    registry.Add<TVisPerson_ReadPK>(QStringLiteral("TVisPerson_ReadPK"));
    registry.Add<TVisPerson_Create>(QStringLiteral("TVisPerson_Create"));
    registry.Add<TVisPerson_Update>(QStringLiteral("TVisPerson_Update"));
    registry.Add<TVisPerson_DeletePhysical>(QStringLiteral("TVisPerson_DeletePhysical"));
    registry.Add<TVisPerson_DeleteLogical>(QStringLiteral("TVisPerson_DeleteLogical"));
    registry.Add<TVisAdresse_Read>(QStringLiteral("TVisAdresse_Read"));
    registry.Add<TVisAdressenListe_Read>(QStringLiteral("TVisAdressenListe_Read"));
    registry.Add<TVisAdresse_Create>(QStringLiteral("TVisAdresse_Create"));
    registry.Add<TVisAdresse_Update>(QStringLiteral("TVisAdresse_Update"));
    registry.Add<TVisAdresse_Delete>(QStringLiteral("TVisAdresse_Delete"));
    registry.Add<TVisKontakt_Read>(QStringLiteral("TVisKontakt_Read"));
    registry.Add<TVisKontakte_Read>(QStringLiteral("TVisKontakte_Read"));
    registry.Add<TVisKontakt_Create>(QStringLiteral("TVisKontakt_Create"));
    registry.Add<TVisKontakt_Update>(QStringLiteral("TVisKontakt_Update"));
    registry.Add<TVisKontakt_Delete>(QStringLiteral("TVisKontakt_Delete"));
    registry.Add<TVisBild_Create>(QStringLiteral("TVisBild_Create"));
    registry.Add<TVisBild_Update>(QStringLiteral("TVisBild_Update"));
    registry.Add<TVisBild_Delete>(QStringLiteral("TVisBild_Delete"));
}
