// Attribute types are deleted logically and revived by a visitor of their own, which writes only the version and
// the Deleted column. A decimal default is written with a decimal comma (reading does not convert back). The
// pupil's value list is read as one row per type that is not deleted, so a type without a stored value yields a
// clean value with a null identifier and the type's default, which no save writes until its value is set.
#include "persistence/visitors/AttributVisitors.h"

#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/AttributTypenListe.h"
#include "model/AttributWerteListe.h"
#include "model/Schueler.h"
#include "persistence/VisListenweiseRead.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisitorFactoryRegistry.h"
#include "persistence/visitors/VisitorIds.h"

namespace {

// The result is false for a null object, for an object of another class and for a type that is not
// marked. The update and the undelete visitor both test posUpdate and differ only by this answer,
// so a changed type is accepted by one of them and not by both.
bool IstZuBeleben(const TtiObject* object) {
    const auto* typ = qobject_cast<const TAttributTyp*>(object);
    return typ && typ->fUndelete;
}

// Binds the three content columns that the insert and the update share. Id and the version
// parameters are left to the callers, because the two statements bind them differently.
void FillAttributTypParams(TtiQuery& query, const TAttributTyp& typ) {
    query.SetParamAsString(QStringLiteral("Bezeichnung"), typ.Bezeichnung());
    query.SetParamAsInteger(QStringLiteral("Typ"), typ.TypAsInt());
    // The replacement works on a local copy, so the type object keeps its text. For attFloat a
    // default of "1.5" is bound as "1,5"; for another type a text such as "a.b" goes through
    // unchanged.
    QString vorgabe = typ.Vorgabewert();
    if (typ.Typ() == attFloat)
        vorgabe.replace(QLatin1Char('.'), QLatin1Char(','));
    query.SetParamAsString(QStringLiteral("Vorgabewert"), vorgabe);
}

// Fills only the content columns, so both SELECTs must supply these three names. Identifier,
// version and object state are the caller's task, and both callers set the state after this call
// so that it overrides whatever the setters left behind.
void MapAttributTyp(const TtiQuery& query, TAttributTyp& typ) {
    typ.SetBezeichnung(query.FieldAsString(QStringLiteral("Bezeichnung")));
    typ.SetTyp(int(query.FieldAsInteger(QStringLiteral("Typ"))));
    typ.SetVorgabewert(query.FieldAsString(QStringLiteral("Vorgabewert")));
}

// A value is stored for its pupil and its type; without either the row would belong nowhere.
void FillAttributWertParams(TtiQuery& query, const TAttributWert& wert, bool mitSchueler) {
    query.SetParamAsString(QStringLiteral("Wert"), wert.Wert());
    const TAttributTyp* typ = wert.Typ();
    // The type is fetched as an object and not just as an identifier, so a value whose type cannot
    // be found is refused here, before TypId is bound.
    if (!typ)
        throw Exception(QStringLiteral("Der Attributwert %1 hat keinen Attributtyp der Schule und kann nicht "
                                       "gespeichert werden.")
                            .arg(wert.OID().AsString()));
    typ->OID().AssignToTIQuery(query, QStringLiteral("TypId"));
    // The update passes false because its statement has no :SchuelerId parameter; the insert
    // passes true and so also gets the check for a missing pupil.
    if (!mitSchueler)
        return;
    const TSchueler* schueler = wert.Schueler();
    if (!schueler)
        throw Exception(QStringLiteral("Der Attributwert %1 gehört zu keinem Schüler und kann nicht gespeichert "
                                       "werden.")
                            .arg(wert.OID().AsString()));
    schueler->OID().AssignToTIQuery(query, QStringLiteral("SchuelerId"));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// attributtyp

class TVisAttributTyp_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TAttributTyp>({posPK}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Bezeichnung, Typ, Vorgabewert FROM   attributtyp WHERE   Id = :Id ORDER BY   Typ, Bezeichnung )"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    // posClean comes last: set before the mapping, it could be changed again by the setters.
    void MapRowToObject() override {
        TAttributTyp& typ = *VisitedAs<TAttributTyp>();
        ReadVersion(typ);
        MapAttributTyp(Query(), typ);
        typ.SetObjectState(posClean);
    }
};

// Loads the whole table, logically deleted types included. They enter the list as posDeleted and
// not as posClean, so code that walks the list has to look at the state to tell them apart.
class TVisAttributTypListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TAttributTypenListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Deleted, Bezeichnung, Typ, Vorgabewert FROM   attributtyp ORDER by Typ, Bezeichnung )"));
    }
    void MapRowToObject() override {
        std::unique_ptr<TAttributTyp> typ = NewItemFromRow<TAttributTyp>();
        MapAttributTyp(Query(), *typ);
        // The state follows the mapping and precedes the Add, which takes over ownership; after
        // the move `typ` is empty and must not be used.
        typ->SetObjectState(Query().FieldAsBoolean(QStringLiteral("Deleted")) ? posDeleted : posClean);
        VisitedAs<TAttributTypenListe>()->Add(std::move(typ));
    }
};

class TVisAttributTyp_Update : public TVisOwnedQryUpdateCheck {
protected:
    // The negated test keeps types marked for revival away from this statement. Without it such a
    // type would match two visitors, and both of their statements depend on the same UpdateCount.
    bool AcceptsObject() override { return AcceptsAtMost<TAttributTyp>({posUpdate}) && !IstZuBeleben(Visited()); }
    void PrepareStatement() override {
        // The WHERE clause holds the version check: if the object was read with UpdateCount 4 and
        // the row meanwhile stands at 5, no row matches and nothing is overwritten.
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE attributtyp SET   UpdateCount = :NewUpdateCount, Bezeichnung = :Bezeichnung, Typ = :Typ, Vorgabewert = :Vorgabewert WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        // The base call binds Id, UpdateCount and NewUpdateCount. Leaving it out would leave the
        // WHERE clause and the new version without values, as the function below fills only the
        // content columns.
        TVisOwnedQryUpdateCheck::FillParams();
        FillAttributTypParams(Query(), *VisitedAs<TAttributTyp>());
    }
};

class TVisAttributTyp_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TAttributTyp>({posCreate}); }
    void PrepareStatement() override {
        // Deleted is not among the columns, so a new row gets the default that the table defines
        // for it.
        Query().SetSQLText(QStringLiteral(
            R"(Insert into attributtyp ( Id, UpdateCount, Bezeichnung, Typ, Vorgabewert ) Values ( :Id, :UpdateCount, :Bezeichnung, :Typ, :Vorgabewert ) )"));
    }
    void FillParams() override {
        const TAttributTyp& typ = *VisitedAs<TAttributTyp>();
        typ.OID().AssignToTIQuery(Query());
        // The insert stores the object's version as it stands; there is no earlier row to compare
        // with, hence no NewUpdateCount.
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), typ.UpdateCount());
        FillAttributTypParams(Query(), typ);
    }
};

// Needs no FillParams of its own, since the statement has just the three parameters that the base
// class binds. Name, kind and default stay in the row, and the pupils' values in attributwert are
// not touched; the value lists leave them out through their condition on Deleted.
class TVisAttributTyp_Delete : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TAttributTyp>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE attributtyp SET   UpdateCount = :NewUpdateCount, Deleted = True WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
};

// The counterpart of the update visitor for types with fUndelete set. As Bezeichnung, Typ and
// Vorgabewert are not in the statement, changes to them on the same object are not stored by this
// visitor.
class TVisAttributTyp_UnDelete : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsAtMost<TAttributTyp>({posUpdate}) && IstZuBeleben(Visited()); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE attributtyp SET   UpdateCount = :NewUpdateCount, Deleted = FALSE WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// attributwert

class TVisAttributWert_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TAttributWert>({posPK}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(R"(Select   UpdateCount, Wert, TypId FROM   attributwert WHERE   Id = :Id )"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    // The value gets its type by identifier only, through SetTypId. The state is set after the
    // setters, so that a value just read does not count as changed.
    void MapRowToObject() override {
        TAttributWert& wert = *VisitedAs<TAttributWert>();
        ReadVersion(wert);
        wert.SetWert(Query().FieldAsString(QStringLiteral("Wert")));
        wert.SetTypId(IdFieldOrNull(Query(), QStringLiteral("TypId")));
        wert.SetObjectState(posClean);
    }
};

class TVisAttributWertListe_Read : public TVisOwnedQrySelectAbs {
protected:
    // posCreate is accepted as well, so the list of a new pupil is also filled with one value per
    // type.
    bool AcceptsObject() override { return VisitedIs<TAttributWerteListe>({posEmpty, posCreate}); }
    void PrepareStatement() override {
        // The pupil is filtered inside the sub-select and not in the outer WHERE, which would drop
        // the types without a value. With three types and one stored value the result is three
        // rows, two of them with NULL in Id, UpdateCount and Wert.
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   subSel.Id, subSel.UpdateCount, subsel.Wert, at.Id TypId, at.Vorgabewert Vorgabewert FROM   attributtyp at LEFT JOIN   (SELECT      aw.Id, aw.UpdateCount, aw.Wert, aw.TypId    FROM      attributwert aw    WHERE      aw.SchuelerId = :SchuelerId) subSel ON (at.Id = subSel.TypId)   WHERE      not at.Deleted)"));
    }
    void FillParams() override {
        const TtiObject* schueler = Visited()->Owner();
        // Without an owner the parameter is NULL. The comparison with NULL matches no stored
        // value, so every row then stands for a type without a value.
        SetIdParamOrNull(Query(), QStringLiteral("SchuelerId"), schueler ? schueler->OID() : TOID());
    }
    void MapRowToObject() override {
        if (Query().FieldIsNull(QStringLiteral("TypId")))
            return;
        auto* liste = VisitedAs<TAttributWerteListe>();
        auto wert = std::make_unique<TAttributWert>();
        // In posCreate the value setter does not make the value a new object.
        wert->SetObjectState(posCreate);
        // For a new list neither identifier nor version is taken from the row; otherwise a NULL in
        // Id gives the null identifier that the choice between default and stored text below
        // relies on.
        if (liste->ObjectState() == posCreate) {
            wert->SetUpdateCount(0);
        } else {
            wert->OID() = IdFieldOrNull(Query(), QStringLiteral("Id"));
            wert->SetUpdateCount(Query().FieldAsInteger(QStringLiteral("UpdateCount")));
        }
        // Has to precede the call of Typ(), which looks the type up by this identifier.
        wert->SetTypId(IdFieldOrNull(Query(), QStringLiteral("TypId")));
        if (const TAttributTyp* typ = wert->Typ()) {
            // The identifier decides, not the text: with a default of "5", a stored empty value
            // stays empty, while a type without a stored row gives "5".
            wert->SetWert(wert->OID().IsNull() ? typ->Vorgabewert() : Query().FieldAsString(QStringLiteral("Wert")));
            wert->SetObjectState(posClean);
            liste->Add(std::move(wert));
        } else {
            // The value is not added and is freed with its unique_ptr; the stored row stays as it
            // is, and the remaining rows are still read.
            AppData().Log().Error(
                QStringLiteral("attributwert (Id%1) wurde ignoriert, weil der Typ (Id%2) nicht gefunden werden konnte.")
                    .arg(wert->OID().AsString(), wert->TypId().AsString()));
        }
    }
};

// Every pupil of the list with a row per attribute type, as the single read gives one pupil.
class TVisListenAttributWertListe_Read : public TVisListenweise_Read<TVisAttributWertListe_Read> {
protected:
    TPersonenZiele ZielArt() const override { return TPersonenZiele::Attribute; }
    // The column names match those of the single read, so its row mapping fits here too. DISTINCT
    // keeps a pupil who occurs twice in the selection from getting double rows. Two pupils and
    // three types give six rows, whatever is stored, and ListenSchluessel comes from the pupil
    // side so that it is filled even without a value.
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT   subSel.Id, subSel.UpdateCount, subSel.Wert, at.Id TypId, at.Vorgabewert Vorgabewert, s.Id ListenSchluessel FROM   (SELECT DISTINCT pp.Id FROM ({P}) pp) s   CROSS JOIN attributtyp at   LEFT JOIN attributwert subSel ON (at.Id = subSel.TypId AND subSel.SchuelerId = s.Id)   WHERE      not at.Deleted)");
    }
};

class TVisAttributWert_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TAttributWert>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO attributwert   ( Id, UpdateCount, Wert, TypId, SchuelerId ) VALUES   ( :Id,  :UpdateCount, :Wert, :TypId, :SchuelerId ) )"));
    }
    // Passing true makes both links mandatory: a value without type or without pupil ends in an
    // exception instead of a row.
    void FillParams() override {
        const TAttributWert& wert = *VisitedAs<TAttributWert>();
        wert.OID().AssignToTIQuery(Query());
        Query().SetParamAsInt64(QStringLiteral("UpdateCount"), wert.UpdateCount());
        FillAttributWertParams(Query(), wert, true);
    }
};

// TypId is written again along with the text, while the pupil of a stored value cannot be changed
// through this statement.
class TVisAttributWert_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TAttributWert>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE   attributwert SET   UpdateCount = :NewUpdateCount, Wert = :Wert, TypId = :TypId WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        const TAttributWert& wert = *VisitedAs<TAttributWert>();
        // The statement has no pupil column, but a value without pupil is refused here as in the insert.
        if (!wert.Schueler())
            throw Exception(QStringLiteral("Der Attributwert %1 gehört zu keinem Schüler und kann nicht gespeichert "
                                           "werden.")
                                .arg(wert.OID().AsString()));
        FillAttributWertParams(Query(), wert, false);
    }
};

// Unlike a type, a value is removed physically. The row is matched by Id alone, without comparing
// the version.
class TVisAttributWert_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TAttributWert>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM attributwert WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// Each visitor is registered under its class name as text. The compiler does not tie the two
// together, so a new or renamed visitor needs its line here changed by hand.
void RegisterAttributVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisListenAttributWertListe_Read>(QStringLiteral("TVisListenAttributWertListe_Read"));
    registry.Add<TVisAttributTyp_Read>(QStringLiteral("TVisAttributTyp_Read"));
    registry.Add<TVisAttributTypListe_Read>(QStringLiteral("TVisAttributTypListe_Read"));
    registry.Add<TVisAttributTyp_Update>(QStringLiteral("TVisAttributTyp_Update"));
    registry.Add<TVisAttributTyp_Create>(QStringLiteral("TVisAttributTyp_Create"));
    registry.Add<TVisAttributTyp_Delete>(QStringLiteral("TVisAttributTyp_Delete"));
    registry.Add<TVisAttributTyp_UnDelete>(QStringLiteral("TVisAttributTyp_UnDelete"));
    registry.Add<TVisAttributWert_Read>(QStringLiteral("TVisAttributWert_Read"));
    registry.Add<TVisAttributWertListe_Read>(QStringLiteral("TVisAttributWertListe_Read"));
    registry.Add<TVisAttributWert_Create>(QStringLiteral("TVisAttributWert_Create"));
    registry.Add<TVisAttributWert_Update>(QStringLiteral("TVisAttributWert_Update"));
    registry.Add<TVisAttributWert_Delete>(QStringLiteral("TVisAttributWert_Delete"));
}
