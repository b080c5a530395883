// The catalogues. The designation and code catalogues share generic visitors: the table comes from the class of
// the entry, or of the list's entries, through the class-to-table tables, and each statement joins fixed text with
// it. Their rows are deleted logically and read back as posDeleted entries; updating a code entry makes its row
// active again. The origins have no delete at all; neighbouring schools are deleted physically.
//
// The ISO-country writers check no row count and the update's condition has no row version. The update still
// moves the entry to the version it wrote, as every guarded update does: otherwise a delete of the same entry
// later in the session would look for the old version, find no row and pass without deleting anything.
#include "persistence/visitors/CatalogueVisitors.h"

#include "model/ApplicationData.h"
#include "model/BezeichnungenListe.h"
#include "model/Herkunft.h"
#include "model/KennzahlBezeichnungenListe.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/NachbarschulenListe.h"
#include "model/OrteListe.h"
#include "opf/OpfException.h"
#include "persistence/SimpleTableMapping.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// Id and UpdateCount of an insert: the object's current version.
void BindIdAndVersion(TtiQuery& query, const TBaseObject& object) {
    // Without a column name the key goes to the statement's :Id placeholder; BindLandIso passes
    // "LandId" as a second argument for the foreign key.
    object.OID().AssignToTIQuery(query);
    // An insert writes this value into the new row. TVisLandIso_Delete and
    // TVisNachBarSchule_Delete bind the same parameter into their WHERE clause, where it selects
    // the row only if it still has the version held in memory.
    query.SetParamAsInteger(QStringLiteral("UpdateCount"), object.UpdateCount());
}

// The kind of catalogue a generic visitor serves: designation classes, or code classes (kennzahl).
bool IstKatalogKlasse(const QMetaObject& cls, bool kennzahl) {
    // The flag picks the table that is asked, so a designation visitor and its code twin can run
    // over the same objects and each take its own entries. That holds as long as a class passes
    // just one of the two tests; a class passing both would be written by both visitors.
    return kennzahl ? IstKennzahlBezeichnungKlasse(cls) : IstBezeichnungKlasse(cls);
}

// An entry of a served class in the state.
bool IstKatalogEintrag(const TtiObject* object, TPerObjectState state, bool kennzahl) {
    // qobject_cast gives null for a null object as well as for an object of a foreign class, so
    // the chain stops before the state is read. The class test uses the dynamic class of the
    // entry, not TBezeichnung, because the subclass decides which table is meant.
    return qobject_cast<const TBezeichnung*>(object) && object->ObjectState() == state &&
           IstKatalogKlasse(*object->metaObject(), kennzahl);
}

// A list in posEmpty whose entries are of a served class.
bool IstKatalogListe(const TtiObject* object, bool kennzahl) {
    // Only a list still in posEmpty passes, so one that has left this state is not filled a second
    // time. GetItemClass is dereferenced without a test, so a list reaching this point must have
    // its entry class set.
    auto* liste = qobject_cast<const TBezeichnungenListe*>(object);
    return liste && liste->ObjectState() == posEmpty && IstKatalogKlasse(*liste->GetItemClass(), kennzahl);
}

// The table of the entry's class, or of a list's entry class.
QString KatalogTabelle(const TtiObject* object, bool kennzahl) {
    // For an entry its own dynamic class names the table. A list's class says nothing about the
    // table, so for lists it is replaced by the entry class. The flag has to match the one used in
    // AcceptsObject, since the two lookups use different class-to-table tables.
    const QMetaObject* cls = object->metaObject();
    if (auto* liste = qobject_cast<const TBezeichnungenListe*>(object))
        cls = liste->GetItemClass();
    // The name is joined into the SQL text because a table name cannot be bound as a parameter. It
    // comes from the class tables and not from data of the entry; values of the entry are bound.
    return kennzahl ? KennzahlBezeichnungTabellenname(*cls) : BezeichnungTabellenname(*cls);
}

// A new entry of the list's entry class with the row's identifier and version.
std::unique_ptr<TBezeichnung> NewKatalogEintrag(const TBezeichnungenListe& liste, const TtiQuery& query) {
    // The entry class is known only at run time, so Qt's meta-object creates the instance.
    // newInstance needs a constructor marked Q_INVOKABLE and returns null without a matching one;
    // the cast below turns that case, and a class not derived from TBezeichnung, into the
    // exception.
    std::unique_ptr<QObject> instance(liste.GetItemClass()->newInstance());
    auto* eintrag = qobject_cast<TBezeichnung*>(instance.get());
    if (!eintrag)
        throw EtiOPFProgrammerException(
            QStringLiteral("%1 cannot create entries of %2")
                .arg(liste.ClassName(), QString::fromLatin1(liste.GetItemClass()->className())));
    // Ownership moves from the QObject pointer to the typed one. The release comes after the
    // check, so an instance of the wrong class is still destroyed when the exception is thrown,
    // and no two smart pointers own the entry at the same time.
    instance.release();
    std::unique_ptr<TBezeichnung> result(eintrag);
    // Identifier and version are set here for both list readers, so their statements must select
    // Id and UpdateCount. The version is what the guarded update and delete later compare with the
    // row. The state is left to the caller, which sets it after filling the remaining fields.
    result->OID().AssignFromTIQuery(query);
    result->SetUpdateCount(query.FieldAsInteger(QStringLiteral("UpdateCount")));
    return result;
}

// Shared by the readers of the code catalogues and by the origins list. Each statement that feeds
// it has to select both Kennzahl and StatRel.
void MapKennzahl(const TtiQuery& query, TKennzahlBezeichnung& eintrag) {
    eintrag.SetKennzahl(query.FieldAsString(QStringLiteral("Kennzahl")));
    eintrag.SetStatRel(query.FieldAsBoolean(QStringLiteral("StatRel")));
}

// Counterpart of MapKennzahl for the inserts and updates. The parameter names must match the
// :Kennzahl and :StatRel placeholders in the statements of the code catalogues and of herkunft.
void BindKennzahl(TtiQuery& query, const TKennzahlBezeichnung& eintrag) {
    query.SetParamAsString(QStringLiteral("Kennzahl"), eintrag.Kennzahl());
    query.SetParamAsBoolean(QStringLiteral("StatRel"), eintrag.StatRel());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Designation catalogues: krankenkasse, foerderung, profil, sonderpaed. Each code twin below derives from its
// designation visitor, serves the code classes instead (Kennzahlen) and extends the statement.

class TVisBezeichnung_Read : public TVisOwnedQrySelectAbs {
protected:
    // The code twin overrides this hook alone to change which entries AcceptsObject takes; the
    // acceptance rule itself stays in one place.
    virtual bool Kennzahlen() const { return false; }
    bool AcceptsObject() override { return IstKatalogEintrag(Visited(), posEmpty, Kennzahlen()); }
    void PrepareStatement() override {
        // The flag is a fixed false because the twin replaces the whole statement with its own
        // columns and table lookup. Id selects the row, so the ORDER BY does not influence the
        // result.
        Query().SetSQLText(QStringLiteral("SELECT UpdateCount, Bezeichnung FROM ") + KatalogTabelle(Visited(), false) +
                           QStringLiteral(" WHERE Id = :Id ORDER BY Bezeichnung"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        MapRow(*VisitedAs<TBezeichnung>());
        // Leaving posEmpty means AcceptsObject refuses the entry on the next read. Deleted is not
        // among the selected columns, so unlike the list reader this one ends in posClean whether
        // or not the row is marked deleted.
        Visited()->SetObjectState(posClean);
    }
    // Split off from MapRowToObject so that the code twin can add its columns while the state
    // change stays in the base, after all fields are filled.
    virtual void MapRow(TBezeichnung& eintrag) {
        ReadVersion(eintrag);
        eintrag.SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
    }
};

// Fills a whole list from one statement, building an entry of the list's own entry class for each
// row. The statement has no WHERE clause, so rows marked deleted are loaded too, and no ORDER BY,
// so the order of the rows is left to the database.
class TVisBezeichnungen_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return IstKatalogListe(Visited(), false); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("SELECT   Id, UpdateCount, Deleted, Bezeichnung FROM ") +
                           KatalogTabelle(Visited(), false));
    }
    void MapRowToObject() override {
        auto& liste = *VisitedAs<TBezeichnungenListe>();
        std::unique_ptr<TBezeichnung> eintrag = NewKatalogEintrag(liste, Query());
        eintrag->SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        // The Deleted column selected above decides the state: a row marked deleted becomes a
        // posDeleted entry instead of being left out, so references to it can still be resolved.
        eintrag->SetObjectState(ItemStateFromRow(true));
        // The cast makes the compiler look up Add in TtiObjectList, so overloads declared in
        // TBezeichnungenListe are not considered. The move hands the entry to the list; the local
        // pointer is empty afterwards and must not be used. The state of the list itself is not
        // touched here, as the method handles a single row.
        static_cast<TtiObjectList&>(liste).Add(std::move(eintrag));
    }
};

// Inserts an entry in posCreate. Deleted is not in the column list, so the database fills it with
// the column's default. The version written is the one the object already holds, so object and row
// agree and a later guarded update finds the row.
class TVisBezeichnung_Create : public TtiVisitorUpdate {
protected:
    virtual bool Kennzahlen() const { return false; }
    bool AcceptsObject() override { return IstKatalogEintrag(Visited(), posCreate, Kennzahlen()); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("INSERT INTO ") + KatalogTabelle(Visited(), false) +
                           QStringLiteral(" (Id, UpdateCount, Bezeichnung) VALUES (:Id, :UpdateCount, :Bezeichnung)"));
    }
    void FillParams() override {
        const TBezeichnung& eintrag = *VisitedAs<TBezeichnung>();
        BindIdAndVersion(Query(), eintrag);
        Query().SetParamAsString(QStringLiteral("Bezeichnung"), eintrag.Bezeichnung());
    }
};

// Writes under a version guard: an entry read at version 4 matches its row only while that row is
// still at 4. If another session has saved it since, the WHERE clause finds no row, and the base
// class's check of the row count is there to notice it. Deleted is not written, so here, unlike in
// the code twin, the update leaves the mark as it is.
class TVisBezeichnung_Update : public TVisOwnedQryUpdateCheck {
protected:
    virtual bool Kennzahlen() const { return false; }
    bool AcceptsObject() override { return IstKatalogEintrag(Visited(), posUpdate, Kennzahlen()); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("UPDATE ") + KatalogTabelle(Visited(), false) +
                           QStringLiteral(" SET UpdateCount = :NewUpdateCount, Bezeichnung = :Bezeichnung "
                                          "WHERE (Id = :Id) AND (UpdateCount = :UpdateCount)"));
    }
    void FillParams() override {
        // Has to be called first or at least once: the base supplies :Id, :UpdateCount and
        // :NewUpdateCount, and only the columns of the entry are added here.
        TVisOwnedQryUpdateCheck::FillParams();
        Query().SetParamAsString(QStringLiteral("Bezeichnung"), VisitedAs<TBezeichnung>()->Bezeichnung());
    }
};

// Marks the row instead of removing it, so foreign keys that point to it stay valid. The version
// is raised along with the mark, which makes a save from another session that still holds the old
// version miss the row. No FillParams is needed, since the three parameters are those of the base
// class.
class TVisBezeichnung_Delete : public TVisOwnedQryUpdateCheck {
protected:
    virtual bool Kennzahlen() const { return false; }
    bool AcceptsObject() override { return IstKatalogEintrag(Visited(), posDelete, Kennzahlen()); }
    void PrepareStatement() override {
        // Passes Kennzahlen() instead of a fixed flag, because the statement is the same for both
        // kinds of catalogue. Only the table differs, so the code twin needs no statement of its
        // own.
        Query().SetSQLText(QStringLiteral("UPDATE ") + KatalogTabelle(Visited(), Kennzahlen()) +
                           QStringLiteral(" SET UpdateCount = :NewUpdateCount, Deleted = True "
                                          "WHERE (Id = :Id) AND (UpdateCount = :UpdateCount)"));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Code catalogues: land, konfession, sprache, dienstbezeichnung, abschlussart, lehramt.

class TVisKennzahlBezeichnung_Read : public TVisBezeichnung_Read {
protected:
    bool Kennzahlen() const override { return true; }
    // Replaces the statement of the base completely. It must keep UpdateCount and Bezeichnung,
    // which the inherited part of MapRow reads, and add the two columns for MapKennzahl.
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("SELECT UpdateCount, Bezeichnung, Kennzahl, StatRel FROM ") +
                           KatalogTabelle(Visited(), true) + QStringLiteral(" WHERE Id = :Id ORDER BY Bezeichnung"));
    }
    void MapRow(TBezeichnung& eintrag) override {
        TVisBezeichnung_Read::MapRow(eintrag);
        // The cast is not checked at run time. It relies on AcceptsObject having let through code
        // classes only, which in turn requires every class in the code table to derive from
        // TKennzahlBezeichnung.
        MapKennzahl(Query(), static_cast<TKennzahlBezeichnung&>(eintrag));
    }
};

// Stands beside TVisBezeichnungen_Read instead of deriving from it, so a change to the way lists
// are filled has to be made in both classes. The test for the entry class keeps the two apart when
// they visit the same list.
class TVisKennzahlBezeichnungen_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return IstKatalogListe(Visited(), true); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("SELECT   Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, StatRel FROM ") +
                           KatalogTabelle(Visited(), true));
    }
    void MapRowToObject() override {
        auto& liste = *VisitedAs<TBezeichnungenListe>();
        std::unique_ptr<TBezeichnung> eintrag = NewKatalogEintrag(liste, Query());
        eintrag->SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        // Relies on the same rule as the reader of a single entry: IstKatalogListe with true
        // admits just lists whose entry class is a code class, so the unchecked cast fits the
        // instance that NewKatalogEintrag made.
        MapKennzahl(Query(), static_cast<TKennzahlBezeichnung&>(*eintrag));
        eintrag->SetObjectState(ItemStateFromRow(true));
        static_cast<TtiObjectList&>(liste).Add(std::move(eintrag));
    }
};

// Keeps the state test and the binding of the base and adds two columns. The inherited FillParams
// binds Id, version and Bezeichnung, so their placeholders must stay in the statement.
class TVisKennzahlBezeichnung_Create : public TVisBezeichnung_Create {
protected:
    bool Kennzahlen() const override { return true; }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("INSERT INTO ") + KatalogTabelle(Visited(), true) +
                           QStringLiteral(" (Id, UpdateCount, Bezeichnung, Kennzahl, StatRel) "
                                          "VALUES (:Id, :UpdateCount, :Bezeichnung, :Kennzahl, :StatRel)"));
    }
    void FillParams() override {
        TVisBezeichnung_Create::FillParams();
        BindKennzahl(Query(), *VisitedAs<TKennzahlBezeichnung>());
    }
};

// Writes Deleted false: updating a code entry always makes its row active again.
class TVisKennzahlBezeichnung_Update : public TVisBezeichnung_Update {
protected:
    bool Kennzahlen() const override { return true; }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("UPDATE ") + KatalogTabelle(Visited(), true) +
                           QStringLiteral(" SET UpdateCount = :NewUpdateCount, Bezeichnung = :Bezeichnung, "
                                          "Kennzahl = :Kennzahl, Deleted = :MyDeleted, StatRel = :StatRel "
                                          "WHERE (Id = :Id) AND (UpdateCount = :UpdateCount)"));
    }
    void FillParams() override {
        // The call runs down two levels: TVisBezeichnung_Update binds Bezeichnung after
        // TVisOwnedQryUpdateCheck has bound the key and the versions. What follows belongs to the
        // code columns.
        TVisBezeichnung_Update::FillParams();
        BindKennzahl(Query(), *VisitedAs<TKennzahlBezeichnung>());
        // The parameter is called MyDeleted, while the column is Deleted; the name has to match
        // the placeholder in the statement above.
        Query().SetParamAsBoolean(QStringLiteral("MyDeleted"), false);
    }
};

// The hook is all that differs: it switches both the acceptance test and the table lookup of the
// inherited delete to the code classes.
class TVisKennzahlBezeichnung_Delete : public TVisBezeichnung_Delete {
protected:
    bool Kennzahlen() const override { return true; }
};

// ---------------------------------------------------------------------------------------------------------------
// herkunft: read in code order, never deleted. The list reader also serves "BezeichnungTask_Read", which the
// origins list runs; the writers answer only to "StandardTask_Save".

class TVisHerkunft_Read : public TVisOwnedQrySelectAbs {
protected:
    // The class is fixed here, so neither the class tables nor a table name built at run time is
    // needed, as with the other catalogues below.
    bool AcceptsObject() override { return VisitedIs<THerkunft>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Kennzahl, Bezeichnung, StatRel FROM   herkunft WHERE   Id = :Id ORDER BY   Kennzahl)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        THerkunft& herkunft = *VisitedAs<THerkunft>();
        herkunft.SetStatRel(Query().FieldAsBoolean(QStringLiteral("StatRel")));
        ReadVersion(herkunft);
        herkunft.SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        herkunft.SetKennzahl(Query().FieldAsString(QStringLiteral("Kennzahl")));
        // The statement does not read Deleted, so the origin ends in posClean even if its row is
        // marked. The list reader below does tell the two apart.
        herkunft.SetObjectState(posClean);
    }
};

// Returns origins marked deleted as well, with their state taken from the row. The order by
// Kennzahl is the order in which they enter the list, because each row is appended as it is read.
class TVisHerkuenfteListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<THerkuenfteListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Deleted, Kennzahl, Bezeichnung, StatRel FROM   herkunft order by Kennzahl)"));
    }
    void MapRowToObject() override {
        std::unique_ptr<THerkunft> herkunft = NewItemFromRow<THerkunft>();
        herkunft->SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        // THerkunft is accepted as a TKennzahlBezeichnung, so the helper of the generic code
        // catalogues fills its two fields too.
        MapKennzahl(Query(), *herkunft);
        herkunft->SetObjectState(ItemStateFromRow(true));
        VisitedAs<THerkuenfteListe>()->Add(std::move(herkunft));
    }
};

// The columns match those of TVisKennzahlBezeichnung_Create, with the table written into the text.
// Deleted is left to the column's default.
class TVisHerkunft_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<THerkunft>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO herkunft (   Id, UpdateCount, Bezeichnung, Kennzahl, StatRel ) VALUES (   :Id, :UpdateCount, :Bezeichnung, :Kennzahl, :StatRel ))"));
    }
    void FillParams() override {
        const THerkunft& herkunft = *VisitedAs<THerkunft>();
        BindIdAndVersion(Query(), herkunft);
        Query().SetParamAsString(QStringLiteral("Bezeichnung"), herkunft.Bezeichnung());
        BindKennzahl(Query(), herkunft);
    }
};

class TVisHerkunft_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<THerkunft>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE herkunft SET   UpdateCount = :NewUpdateCount,   Bezeichnung = :Bezeichnung,  Kennzahl = :Kennzahl,  StatRel  = :StatRel,   Deleted = :Deleted WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        const THerkunft& herkunft = *VisitedAs<THerkunft>();
        Query().SetParamAsString(QStringLiteral("Bezeichnung"), herkunft.Bezeichnung());
        BindKennzahl(Query(), herkunft);
        // Only origins in posUpdate are accepted, so the comparison yields false here and the
        // update clears the mark, as it does for the code catalogues.
        Query().SetParamAsBoolean(QStringLiteral("Deleted"), herkunft.ObjectState() == posDeleted);
    }
};

// ---------------------------------------------------------------------------------------------------------------
// ort

namespace {

// Used by both readers of ort, so a new column has to be added to both SELECT statements as well
// as here. A column missing from one of them would only show when that reader runs, since names
// are looked up at run time.
void MapOrt(const TtiQuery& query, TOrt& ort) {
    ort.SetName(query.FieldAsString(QStringLiteral("Name")));
    ort.SetOrtsteil(query.FieldAsString(QStringLiteral("Ortsteil")));
    ort.SetPLZ(query.FieldAsString(QStringLiteral("PLZ")));
    ort.SetLandkreis(query.FieldAsString(QStringLiteral("Landkreis")));
}

// Binds the same four columns for insert and update. Id and version are left out because the two
// statements get them from different places: the insert from BindIdAndVersion, the update from the
// base class.
void BindOrt(TtiQuery& query, const TOrt& ort) {
    query.SetParamAsString(QStringLiteral("Name"), ort.Name());
    query.SetParamAsString(QStringLiteral("Ortsteil"), ort.Ortsteil());
    query.SetParamAsString(QStringLiteral("PLZ"), ort.PLZ());
    query.SetParamAsString(QStringLiteral("Landkreis"), ort.Landkreis());
}

} // namespace

// Reads one place by its key. Deleted is not selected, so the place ends in posClean in any case;
// the list reader is the one that yields posDeleted places.
class TVisOrt_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TOrt>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(R"(SELECT   UpdateCount, Name, Ortsteil, PLZ, Landkreis FROM   ort WHERE   Id = :Id )"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TOrt& ort = *VisitedAs<TOrt>();
        ReadVersion(ort);
        MapOrt(Query(), ort);
        ort.SetObjectState(posClean);
    }
};

class TVisOrteListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TOrteListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(R"(SELECT   Id, UpdateCount, Deleted, Name, Ortsteil, PLZ, Landkreis FROM   ort )"));
    }
    void MapRowToObject() override {
        // The class of the items is known at compile time, so the template takes the place of
        // NewKatalogEintrag and its run-time creation.
        std::unique_ptr<TOrt> ort = NewItemFromRow<TOrt>();
        MapOrt(Query(), *ort);
        ort->SetObjectState(ItemStateFromRow(true));
        VisitedAs<TOrteListe>()->Add(std::move(ort));
    }
};

// The version is written explicitly here, unlike in the insert into landiso, so the row starts
// with the version the object holds.
class TVisOrt_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TOrt>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO ort (   Id, UpdateCount, Name, Ortsteil, PLZ, Landkreis ) VALUES (   :Id, :UpdateCount, :Name, :Ortsteil, :PLZ, :Landkreis ))"));
    }
    void FillParams() override {
        const TOrt& ort = *VisitedAs<TOrt>();
        BindIdAndVersion(Query(), ort);
        BindOrt(Query(), ort);
    }
};

// Guarded by the version like the designation update, and likewise without touching Deleted:
// saving a place does not make a row marked deleted active again.
class TVisOrt_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TOrt>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE ort SET   UpdateCount = :NewUpdateCount,   Name = :Name,  Ortsteil = :Ortsteil,  PLZ = :PLZ,   Landkreis = :Landkreis WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        BindOrt(Query(), *VisitedAs<TOrt>());
    }
};

// Sets the mark and the new version in one statement; all of its parameters come from the
// inherited FillParams.
class TVisOrt_Delete : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TOrt>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE ort SET   UpdateCount = :NewUpdateCount, Deleted = True WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// landiso

namespace {

// The country of a row: a NULL LandId counts as the country "998", an identifier that is not in the countries
// catalogue as none.
TLand* LandFromRow(const TtiQuery& query) {
    // The test for NULL has to come before the identifier is read, because the two cases end
    // differently: NULL leads to the country with Kennzahl "998", while an identifier that is set
    // but unknown leads to no country.
    if (query.FieldIsNull(QStringLiteral("LandId")))
        return static_cast<TLand*>(AppData().Laender()->FindByKennzahl(QStringLiteral("998"), false));
    TOID landId;
    landId.AssignFromTIQuery(query, QStringLiteral("LandId"));
    // The result is a plain pointer into the shared countries catalogue. The ISO entry refers to
    // that country and does not get a copy of its own, and what is found depends on the
    // catalogue's contents at the time of reading.
    return AppData().FindLand(landId);
}

void MapLandIso(const TtiQuery& query, TLandIso& iso) {
    iso.SetCode(query.FieldAsString(QStringLiteral("Code")));
    iso.SetBezeichnung(query.FieldAsString(QStringLiteral("Bezeichnung")));
    iso.SetBezeichnung2(query.FieldAsString(QStringLiteral("Bezeichnung2")));
    iso.SetLand(LandFromRow(query));
}

void BindLandIso(TtiQuery& query, const TLandIso& iso) {
    iso.OID().AssignToTIQuery(query);
    // Reading and writing are not mirror images. An entry whose NULL was read as country "998" has
    // that country's identifier written on its next update, and an entry without a country is
    // stored as NULL, which LandFromRow then reads as "998".
    if (const TLand* land = iso.GetLand())
        land->OID().AssignToTIQuery(query, QStringLiteral("LandId"));
    else
        query.SetParamIsNull(QStringLiteral("LandId"), true);
    query.SetParamAsString(QStringLiteral("Code"), iso.Code());
    query.SetParamAsString(QStringLiteral("Bezeichnung"), iso.Bezeichnung());
    query.SetParamAsString(QStringLiteral("Bezeichnung2"), iso.Bezeichnung2());
}

} // namespace

class TVisLandIso_Read : public TVisOwnedQrySelectAbs {
protected:
    // Unlike the other single readers, it also accepts posPK, so an entry that has no more than
    // its key loaded can be completed by the same statement.
    bool AcceptsObject() override { return VisitedIs<TLandIso>({posEmpty, posPK}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("SELECT  LandId, UpdateCount, Deleted, Code, Bezeichnung, Bezeichnung2\r\n"
                                          "FROM  landiso WHERE  Id = :Id"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TLandIso& iso = *VisitedAs<TLandIso>();
        ReadVersion(iso);
        MapLandIso(Query(), iso);
        // This statement selects Deleted, so a single entry can end in posDeleted too, whereas the
        // other single readers always set posClean.
        iso.SetObjectState(ItemStateFromRow(true));
    }
};

// Reads all rows, marked ones included. Each row needs its country, which is looked up in memory
// by MapLandIso instead of being joined in the statement.
class TVisLaenderIsoListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TLaenderIsoListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral("SELECT  Id, LandId, UpdateCount, Deleted, Code, Bezeichnung, Bezeichnung2\r\n"
                           "FROM  landiso; "));
    }
    void MapRowToObject() override {
        std::unique_ptr<TLandIso> iso = NewItemFromRow<TLandIso>();
        MapLandIso(Query(), *iso);
        iso->SetObjectState(ItemStateFromRow(true));
        VisitedAs<TLaenderIsoListe>()->Add(std::move(iso));
    }
};

// Also the base of the insert, which shares the binding helper and Final. It derives from
// TtiVisitorUpdate, so the parameters that TVisOwnedQryUpdateCheck would supply have to be bound
// here. The WHERE clause holds only the Id, so the last save wins, whatever version the row has.
class TVisLandIso_Update : public TtiVisitorUpdate {
public:
    // The version the row now holds; the insert keeps the entry's version (the column's default).
    void Final(TtiObject* visited) override {
        TtiVisitorUpdate::Final(visited);
        if (AdvancesVersion())
            if (auto* iso = qobject_cast<TLandIso*>(visited))
                iso->SetUpdateCount(iso->NewUpdateCount());
    }

protected:
    // Lets the insert inherit Final without the version step: its statement writes no version, so
    // moving the object on would leave it ahead of its row.
    virtual bool AdvancesVersion() const { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TLandIso>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE landiso SET   UpdateCount = :NewUpdateCount,   LandId = :LandId,   Code = :Code,   Bezeichnung = :Bezeichnung,   Bezeichnung2 = :Bezeichnung2 WHERE  Id = :Id)"));
    }
    void FillParams() override {
        const TLandIso& iso = *VisitedAs<TLandIso>();
        BindLandIso(Query(), iso);
        Query().SetParamAsInteger(QStringLiteral("NewUpdateCount"), iso.NewUpdateCount());
    }
};

// Leaves out UpdateCount and Deleted, so both columns start with their defaults. The entry's own
// version has to equal that default, because a delete in the same session compares the two.
class TVisLandIso_Create : public TVisLandIso_Update {
protected:
    bool AdvancesVersion() const override { return false; }
    bool AcceptsObject() override { return AcceptsOnly<TLandIso>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO landiso (   Id, LandId, Code, Bezeichnung, Bezeichnung2) VALUES (   :Id, :LandId, :Code, :Bezeichnung, :Bezeichnung2 ))"));
    }
    // Calls the helper directly and not the inherited FillParams, which would also bind
    // :NewUpdateCount, a placeholder this statement does not have.
    void FillParams() override { BindLandIso(Query(), *VisitedAs<TLandIso>()); }
};

// The only ISO-country writer with a version in its condition. If the versions differ, the
// statement changes no row and no error is raised, so the entry's version has to be kept in step
// by TVisLandIso_Update::Final.
class TVisLandIso_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TLandIso>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(Update landiso SET   UpdateCount = :NewUpdateCount, Deleted = True WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        const TLandIso& iso = *VisitedAs<TLandIso>();
        // Supplies the key and the old version for the WHERE clause; the new version is bound
        // separately because the helper is made for inserts, which have just one.
        BindIdAndVersion(Query(), iso);
        Query().SetParamAsInteger(QStringLiteral("NewUpdateCount"), iso.NewUpdateCount());
    }
};

// ---------------------------------------------------------------------------------------------------------------
// nachbarschulen: no Deleted column; the delete removes the row, guarded by its version.

namespace {

// The insert and the update share these two columns. The key and the versions are bound by the
// callers, as with BindOrt.
void BindNachbarschule(TtiQuery& query, const tNachbarschule& schule) {
    query.SetParamAsString(QStringLiteral("Schulformname"), schule.SchulFormName());
    query.SetParamAsString(QStringLiteral("VonNach"), schule.VonNach());
}

} // namespace

class TVisNachBarSchule_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<tNachbarschule>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Schulformname, VonNach FROM   nachbarschulen WHERE   Id = :Id ORDER BY   Schulformname)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        tNachbarschule& schule = *VisitedAs<tNachbarschule>();
        schule.SetSchulFormName(Query().FieldAsString(QStringLiteral("Schulformname")));
        schule.SetVonNach(Query().FieldAsString(QStringLiteral("VonNach")));
        ReadVersion(schule);
        // The table has no mark to read, so posClean is the only state a loaded row can have; the
        // list reader below sets it for the same reason.
        schule.SetObjectState(posClean);
    }
};

// The order clause spells the column SchulformName while the select list has Schulformname; SQL
// does not distinguish case in unquoted column names.
class TVisNachBarSchuleListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TNachbarschulenListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Schulformname, VonNach FROM   nachbarschulen order by SchulformName )"));
    }
    void MapRowToObject() override {
        std::unique_ptr<tNachbarschule> schule = NewItemFromRow<tNachbarschule>();
        schule->SetSchulFormName(Query().FieldAsString(QStringLiteral("Schulformname")));
        schule->SetVonNach(Query().FieldAsString(QStringLiteral("VonNach")));
        schule->SetObjectState(posClean);
        VisitedAs<TNachbarschulenListe>()->Add(std::move(schule));
    }
};

class TVisNachBarSchule_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<tNachbarschule>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO nachbarschulen (   Id, UpdateCount, Schulformname, VonNach ) VALUES (   :Id, :UpdateCount, :Schulformname, :VonNach ))"));
    }
    void FillParams() override {
        const tNachbarschule& schule = *VisitedAs<tNachbarschule>();
        BindIdAndVersion(Query(), schule);
        BindNachbarschule(Query(), schule);
    }
};

// Follows the guarded pattern of the other updates: the base binds key and versions, the helper
// the two columns, and an outdated version matches no row.
class TVisNachBarSchule_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<tNachbarschule>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE nachbarschulen SET   UpdateCount = :NewUpdateCount,   Schulformname = :Schulformname,  VonNach = :VonNach WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        BindNachbarschule(Query(), *VisitedAs<tNachbarschule>());
    }
};

// Still derives from the checking base although it binds its own parameters, so that a delete with
// an outdated version is noticed by the row count. A version of 2 in memory does not remove a row
// that has meanwhile moved to 3.
class TVisNachBarSchule_Delete : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<tNachbarschule>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(R"(Delete from nachbarschulen WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    // The statement has no new version to bind.
    void FillParams() override { BindIdAndVersion(Query(), VisitedBaseObject()); }
};

// Makes the visitors above available under their class names. The name is a plain string that the
// compiler does not compare with the template argument, so both must be changed together. A new
// visitor class has no effect until it is added here, and each code twin needs its own entry,
// because the designation visitor refuses code classes.
void RegisterCatalogueVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisBezeichnung_Read>(QStringLiteral("TVisBezeichnung_Read"));
    registry.Add<TVisBezeichnungen_Read>(QStringLiteral("TVisBezeichnungen_Read"));
    registry.Add<TVisBezeichnung_Create>(QStringLiteral("TVisBezeichnung_Create"));
    registry.Add<TVisBezeichnung_Update>(QStringLiteral("TVisBezeichnung_Update"));
    registry.Add<TVisBezeichnung_Delete>(QStringLiteral("TVisBezeichnung_Delete"));
    registry.Add<TVisKennzahlBezeichnung_Read>(QStringLiteral("TVisKennzahlBezeichnung_Read"));
    registry.Add<TVisKennzahlBezeichnungen_Read>(QStringLiteral("TVisKennzahlBezeichnungen_Read"));
    registry.Add<TVisKennzahlBezeichnung_Create>(QStringLiteral("TVisKennzahlBezeichnung_Create"));
    registry.Add<TVisKennzahlBezeichnung_Update>(QStringLiteral("TVisKennzahlBezeichnung_Update"));
    registry.Add<TVisKennzahlBezeichnung_Delete>(QStringLiteral("TVisKennzahlBezeichnung_Delete"));
    registry.Add<TVisHerkunft_Read>(QStringLiteral("TVisHerkunft_Read"));
    registry.Add<TVisHerkuenfteListe_Read>(QStringLiteral("TVisHerkuenfteListe_Read"));
    registry.Add<TVisHerkunft_Create>(QStringLiteral("TVisHerkunft_Create"));
    registry.Add<TVisHerkunft_Update>(QStringLiteral("TVisHerkunft_Update"));
    registry.Add<TVisOrt_Read>(QStringLiteral("TVisOrt_Read"));
    registry.Add<TVisOrteListe_Read>(QStringLiteral("TVisOrteListe_Read"));
    registry.Add<TVisOrt_Create>(QStringLiteral("TVisOrt_Create"));
    registry.Add<TVisOrt_Update>(QStringLiteral("TVisOrt_Update"));
    registry.Add<TVisOrt_Delete>(QStringLiteral("TVisOrt_Delete"));
    registry.Add<TVisLandIso_Read>(QStringLiteral("TVisLandIso_Read"));
    registry.Add<TVisLaenderIsoListe_Read>(QStringLiteral("TVisLaenderIsoListe_Read"));
    registry.Add<TVisLandIso_Create>(QStringLiteral("TVisLandIso_Create"));
    registry.Add<TVisLandIso_Update>(QStringLiteral("TVisLandIso_Update"));
    registry.Add<TVisLandIso_Delete>(QStringLiteral("TVisLandIso_Delete"));
    registry.Add<TVisNachBarSchule_Read>(QStringLiteral("TVisNachBarSchule_Read"));
    registry.Add<TVisNachBarSchuleListe_Read>(QStringLiteral("TVisNachBarSchuleListe_Read"));
    registry.Add<TVisNachBarSchule_Create>(QStringLiteral("TVisNachBarSchule_Create"));
    registry.Add<TVisNachBarSchule_Update>(QStringLiteral("TVisNachBarSchule_Update"));
    registry.Add<TVisNachBarSchule_Delete>(QStringLiteral("TVisNachBarSchule_Delete"));
}
