// School years and their branches. Reading the years (or one year) never reads a year's branch list: the list
// reader does not go from a year into its list, so the list is read only as the object of a read of its own.
// While the application's record filter is active the branch list runs the filter's script, which returns the
// same three columns and takes the same parameter. A branch row keeps its school year: the update does not
// write SchuljahrId.
#include "persistence/visitors/SchuljahrVisitors.h"

#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// A null identifier is written as NULL.
void SetIdParam(TtiQuery& query, const QString& name, const TOID& oid) {
    // The check has to come first, so that a null identifier reaches the statement as SQL NULL and
    // not as some value of its own.
    if (oid.IsNull())
        query.SetParamIsNull(name, true);
    else
        oid.AssignToTIQuery(query, name);
}

// Shared by the insert and the update; both bind Id and the version themselves or through their
// base class.
void FillSchuljahrParams(TtiQuery& query, const TSchuljahr& schuljahr) {
    query.SetParamAsString(QStringLiteral("Bezeichnung"), schuljahr.Bezeichnung());
    query.SetParamAsBoolean(QStringLiteral("Aktuell"), schuljahr.Aktuell());
}

// The stored identifier: the school form need not be looked up in its catalogue to be written.
void FillSchulgliederungParams(TtiQuery& query, const TSchulgliederung& schulgliederung) {
    // Used by the insert and the update alike. The school year is left out on purpose: the update
    // statement has no SchuljahrId parameter, so only the insert binds it. A branch without a
    // school form is written with NULL.
    SetIdParam(query, QStringLiteral("SchulformId"), schulgliederung.SchulformId());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// schuljahr

class TVisSchuljahr_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchuljahr>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(R"(SELECT   UpdateCount, Bezeichnung, Aktuell FROM schuljahr WHERE Id = :Id )"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TSchuljahr& schuljahr = *VisitedAs<TSchuljahr>();
        // Keeps the stored version for the WHERE clause of a later update.
        ReadVersion(schuljahr);
        schuljahr.SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        schuljahr.SetAktuell(Query().FieldAsBoolean(QStringLiteral("Aktuell")));
        schuljahr.SetObjectState(posClean);
    }
};

class TVisSchuljahrListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchuljahrListe>({posEmpty}); }
    void PrepareStatement() override {
        // The row with the identifier -1 is kept out of the list. The single read has no such
        // condition and would still load it by its identifier.
        Query().SetSQLText(
            QStringLiteral(R"(Select   Id, UpdateCount, Bezeichnung, Aktuell From schuljahr where id <> -1)"));
    }
    void MapRowToObject() override {
        std::unique_ptr<TSchuljahr> schuljahr = NewItemFromRow<TSchuljahr>();
        schuljahr->SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        schuljahr->SetAktuell(Query().FieldAsBoolean(QStringLiteral("Aktuell")));
        // The state is fixed here, not derived from the row, because this table is selected
        // without a Deleted column; years are removed physically.
        schuljahr->SetObjectState(posClean);
        VisitedAs<TSchuljahrListe>()->Add(std::move(schuljahr));
    }
};

class TVisSchuljahr_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchuljahr>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(Insert into schuljahr ( Id, UpdateCount, Bezeichnung, Aktuell) Values ( :Id, :UpdateCount, :Bezeichnung, :Aktuell ) )"));
    }
    void FillParams() override {
        const TSchuljahr& schuljahr = *VisitedAs<TSchuljahr>();
        schuljahr.OID().AssignToTIQuery(Query());
        // A new year is stored with the count the object already holds; the update then compares
        // against that number.
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), schuljahr.UpdateCount());
        FillSchuljahrParams(Query(), schuljahr);
    }
};

// Writes only the first changed year its walk meets, then ends its walk; TSchuljahr::Save saves each year on its
// own.
class TVisSchuljahr_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchuljahr>({posUpdate}); }
    void PrepareStatement() override {
        // The row is hit only while it still has the version that was read. With 2 in the object
        // and 3 in the table no row matches, so a newer change is not overwritten.
        Query().SetSQLText(QStringLiteral(
            R"(Update schuljahr set   UpdateCount = :NewUpdateCount,   Bezeichnung = :Bezeichnung,   Aktuell = :Aktuell WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
        FContinueVisiting = false;
    }
    void FillParams() override {
        // The base class binds NewUpdateCount, Id and UpdateCount; the line after it adds the two
        // data columns.
        TVisOwnedQryUpdateCheck::FillParams();
        FillSchuljahrParams(Query(), *VisitedAs<TSchuljahr>());
    }
};

// Removes the row itself, unlike the logical delete of the school forms. The condition names only
// Id, so the version plays no part, and the visitor derives from the plain update class and binds
// the key itself.
class TVisSchuljahr_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchuljahr>({posDelete}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral(R"(Delete from schuljahr where Id = :Id)")); }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// ---------------------------------------------------------------------------------------------------------------
// schulgliederung

class TVisSchulgliederung_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchulgliederung>({posEmpty}); }
    void PrepareStatement() override {
        // SchuljahrId is not selected here, nor by the list statement below; a branch reaches its
        // year through the model, as GetSchuljahr in the insert does.
        Query().SetSQLText(QStringLiteral(R"(SELECT   UpdateCount, SchulformId FROM schulgliederung WHERE Id = :Id )"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TSchulgliederung& schulgliederung = *VisitedAs<TSchulgliederung>();
        ReadVersion(schulgliederung);
        TOID schulformId;
        schulformId.AssignFromTIQuery(Query(), QStringLiteral("SchulformId"));
        schulgliederung.SetSchulformId(schulformId);
        // Set after the setters have run, so the branch ends clean whatever they do to its state.
        schulgliederung.SetObjectState(posClean);
    }
};

class TVisSchulgliederungen_Read : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        // Both casts must succeed to stop the walk. From a year to its branch list the result is
        // false; from the list of years to a single year the second cast is null, so the walk goes
        // on.
        return !(qobject_cast<TSchuljahr*>(parent) && qobject_cast<TSchulgliederungsListe*>(candidate));
    }

protected:
    bool AcceptsObject() override { return VisitedIs<TSchulgliederungsListe>({posEmpty}); }
    // Whichever statement is chosen, MapRowToObject reads it by position. A filter script must
    // therefore return Id, UpdateCount and SchulformId in this order, whatever it calls the
    // columns.
    void PrepareStatement() override {
        TApplicationData& appData = AppData();
        if (appData.FilterAktiv())
            Query().SetSQLText(appData.GetFilterSchulgliederung());
        else
            Query().SetSQLText(QStringLiteral(
                R"(Select   Id, UpdateCount, SchulformId From   schulgliederung WHERE   SchuljahrId = :SchuljahrId)"));
    }
    void FillParams() override {
        TApplicationData& appData = AppData();
        // The same question as in PrepareStatement, and it must get the same answer: the filter's
        // parameters belong to the filter's script and do not exist in the built-in statement.
        if (appData.FilterAktiv())
            appData.Filter().BindParams(Query().SqlQuery());
        // The list's owner is taken as the school year without a cast. If there is no owner or its
        // identifier is null, the parameter becomes NULL, and since SchuljahrId = NULL is never
        // true in SQL, the built-in statement then returns no branches.
        const TtiObject* schuljahr = Visited()->Owner();
        SetIdParam(Query(), QStringLiteral("SchuljahrId"), schuljahr ? schuljahr->OID() : TOID());
    }
    void MapRowToObject() override {
        auto schulgliederung = std::make_unique<TSchulgliederung>();
        // Position 0 is the identifier, 1 the version and 2 the school form. Reordering the
        // columns of the built-in SELECT would mix them up without any error about a missing name.
        schulgliederung->OID() = IdFieldByIndex(Query(), 0);
        schulgliederung->SetUpdateCount(Query().FieldAsIntegerByIndex(1));
        schulgliederung->SetSchulformId(IdFieldByIndex(Query(), 2));
        schulgliederung->SetObjectState(posClean);
        VisitedAs<TSchulgliederungsListe>()->Add(std::move(schulgliederung));
    }
};

// The only visitor that writes SchuljahrId, so the year a branch is inserted under is the one its
// row keeps.
class TVisSchulgliederung_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchulgliederung>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(Insert into schulgliederung ( Id, UpdateCount, SchulformId, SchuljahrId) Values ( :Id, :UpdateCount, :SchulformId, :SchuljahrId ) )"));
    }
    void FillParams() override {
        const TSchulgliederung& schulgliederung = *VisitedAs<TSchulgliederung>();
        // A branch row without its school year would belong nowhere and never be read again.
        const TSchuljahr* schuljahr = schulgliederung.GetSchuljahr();
        // Checked before the first parameter is bound, so the exception leaves before any values
        // are filled in. The check also protects the use of schuljahr at the end of the method.
        if (!schuljahr)
            throw Exception(QStringLiteral("Die Schulgliederung %1 gehört zu keinem Schuljahr und kann nicht "
                                           "gespeichert werden.")
                                .arg(schulgliederung.OID().AsString()));
        schulgliederung.OID().AssignToTIQuery(Query());
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), schulgliederung.UpdateCount());
        FillSchulgliederungParams(Query(), schulgliederung);
        SetIdParam(Query(), QStringLiteral("SchuljahrId"), schuljahr->OID());
    }
};

// Changes nothing but the school form and the version. Unlike the update of the years it does not
// end the walk, so several changed branches can be written in one run.
class TVisSchulgliederung_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchulgliederung>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(Update schulgliederung set   UpdateCount = :NewUpdateCount,   SchulformId = :SchulformId WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        // Must stay, because the key and the version guard of the WHERE clause are bound there.
        TVisOwnedQryUpdateCheck::FillParams();
        FillSchulgliederungParams(Query(), *VisitedAs<TSchulgliederung>());
    }
};

// A physical delete by key alone, like that of the years: no version is compared and no mark is
// left behind.
class TVisSchulgliederung_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchulgliederung>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(Delete from schulgliederung where Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// The strings are the keys under which the visitors are found, independent of the class names they
// repeat. A new visitor in this file also needs an entry here, since this is where the file's
// classes are made known to the registry.
void RegisterSchuljahrVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisSchuljahr_Read>(QStringLiteral("TVisSchuljahr_Read"));
    registry.Add<TVisSchuljahrListe_Read>(QStringLiteral("TVisSchuljahrListe_Read"));
    registry.Add<TVisSchuljahr_Create>(QStringLiteral("TVisSchuljahr_Create"));
    registry.Add<TVisSchuljahr_Update>(QStringLiteral("TVisSchuljahr_Update"));
    registry.Add<TVisSchuljahr_Delete>(QStringLiteral("TVisSchuljahr_Delete"));
    registry.Add<TVisSchulgliederung_Read>(QStringLiteral("TVisSchulgliederung_Read"));
    registry.Add<TVisSchulgliederungen_Read>(QStringLiteral("TVisSchulgliederungen_Read"));
    registry.Add<TVisSchulgliederung_Create>(QStringLiteral("TVisSchulgliederung_Create"));
    registry.Add<TVisSchulgliederung_Update>(QStringLiteral("TVisSchulgliederung_Update"));
    registry.Add<TVisSchulgliederung_Delete>(QStringLiteral("TVisSchulgliederung_Delete"));
}
