// School forms and their presets, both deleted logically. The readers and the writers of school forms (not the
// delete) leave alone every form whose parent is a teacher: a teacher's school forms are his deployments, which
// his own visitors store. The preset statements have one column per grade level, LAS1 to LAS13, and are built
// line by line. The preset update writes only the first changed preset of a group run; the others stay posUpdate
// and are written by later saves, one per save.
#include "persistence/visitors/SchulformVisitors.h"

#include "model/Lehrer.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisitorFactoryRegistry.h"

#include <QtCore/QStringList>

namespace {

// The framework's parent: the owner, or the owner of the list that holds the object.
const TtiObject* Parent(const TtiObject& object) {
    // A form held in a teacher's list has that list as its owner, so the list's owner, the
    // teacher, is returned; a form held directly returns its holder. Only one list level is
    // skipped.
    const TtiObject* owner = object.Owner();
    // qobject_cast of null gives null, so an object without an owner falls through and the result
    // is null.
    if (auto* liste = qobject_cast<const TtiObjectList*>(owner))
        return liste->Owner();
    return owner;
}

bool ParentIstLehrer(const TtiObject& object) {
    // A null parent makes this cast null as well, so a form or list without an owner counts as not
    // belonging to a teacher and is handled by the visitors here.
    return qobject_cast<const TLehrer*>(Parent(object)) != nullptr;
}

// Shared by the insert and the update, so a parameter added here has to appear in both statements.
// Id, the version and Deleted are left to the callers, because the two statements treat them
// differently.
void BindSchulform(TtiQuery& query, const TSchulform& form) {
    query.SetParamAsString(QStringLiteral("Bezeichnung"), form.Bezeichnung());
    query.SetParamAsInteger(QStringLiteral("Kennzahl"), form.Kennzahl());
    query.SetParamAsString(QStringLiteral("Kuerzel"), form.Kuerzel());
    query.SetParamAsBoolean(QStringLiteral("StatRel"), form.StatRel());
}

// The lines of a preset statement: first, then one line per grade level made from the pattern, then the rest.
QString Zeilen(const QStringList& vorher, const QString& jeStufe, const QStringList& nachher) {
    QStringList zeilen = vorher;
    // For n = 3 the pattern "  LAS%d = :LAS%d, " becomes "  LAS3 = :LAS3, ", since replace changes
    // every occurrence. It works on a copy because QString::replace edits in place and the pattern
    // must keep its %d for the next level.
    for (int n = 1; n <= 13; ++n)
        zeilen << QString(jeStufe).replace(QStringLiteral("%d"), QString::number(n));
    // Each generated line keeps the comma of its pattern, the one for LAS13 included. The first
    // entry of nachher therefore has to be a further column, not FROM, WHERE or a closing
    // parenthesis.
    zeilen << nachher;
    return zeilen.join(QStringLiteral("\r\n"));
}

// Maps what both preset readers have in common, so both SELECTs must return the version,
// Schulform, LAS1 to LAS13 and the two flags. The identifier and the object state stay with the
// caller, because the single read already knows its identifier and the list read derives the state
// from the row.
void MapVorgaben(const TtiQuery& query, TSchulformVorgaben& vorgaben) {
    vorgaben.SetUpdateCount(query.FieldAsInteger(QStringLiteral("UpdateCount")));
    TOID schulform;
    schulform.AssignFromTIQuery(query, QStringLiteral("Schulform"));
    vorgaben.SetSchulformId(schulform);
    for (int n = 1; n <= 13; ++n)
        vorgaben.SetLehrmittelausleiheSatz(n, query.FieldAsFloat(QStringLiteral("LAS%1").arg(n)));
    vorgaben.SetStellVInSchulElternRat(query.FieldAsBoolean(QStringLiteral("StellVInSchulElternRat")));
    vorgaben.SetStellVInSchuelerRat(query.FieldAsBoolean(QStringLiteral("StellVInSchuelerRat")));
}

// The counterpart of MapVorgaben for the insert and the update. Both statements must contain all
// of these parameters; Id and the version are bound by the callers or their base class.
void BindVorgaben(TtiQuery& query, const TSchulformVorgaben& vorgaben) {
    vorgaben.SchulformId().AssignToTIQuery(query, QStringLiteral("Schulform"));
    for (int n = 1; n <= 13; ++n)
        query.SetParamAsFloat(QStringLiteral("LAS%1").arg(n), vorgaben.GetLehrmittelausleiheSatz(n));
    query.SetParamAsBoolean(QStringLiteral("StellVInSchulElternRat"), vorgaben.StellVInSchulElternRat());
    query.SetParamAsBoolean(QStringLiteral("StellVInSchuelerRat"), vorgaben.StellVInSchuelerRat());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// schulform

class TVisSchulform_Read : public TVisOwnedQrySelectAbs {
protected:
    // Only an object in posEmpty is read. The mapping ends in posClean, so a second run passes
    // over the form until its state is set back.
    bool AcceptsObject() override { return VisitedIs<TSchulform>({posEmpty}) && !ParentIstLehrer(*Visited()); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, Bezeichnung, Kennzahl, Kuerzel, StatRel FROM   schulform WHERE   Id = :Id ORDER BY   Bezeichnung)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TSchulform& form = *VisitedAs<TSchulform>();
        form.SetStatRel(Query().FieldAsBoolean(QStringLiteral("StatRel")));
        // The version read here is what a later update or delete compares with the stored row, so
        // a SELECT without UpdateCount would break the guard of those statements.
        ReadVersion(form);
        form.SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        form.SetKennzahl(int(Query().FieldAsInteger(QStringLiteral("Kennzahl"))));
        form.SetKuerzel(Query().FieldAsString(QStringLiteral("Kuerzel")));
        // Set after the fields, so that the form ends clean whatever the setters do to its state.
        form.SetObjectState(posClean);
    }
};

// Fills the school's catalogue of forms. The statement has no WHERE, so rows marked as deleted are
// fetched too, and no ORDER BY, so the order of the list is whatever the server delivers.
class TVisSchulformListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchulformenListe>({posEmpty}) && !ParentIstLehrer(*Visited()); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, Kuerzel, StatRel FROM   schulform )"));
    }
    void MapRowToObject() override {
        // Id and UpdateCount are selected but not assigned below; they are left to NewItemFromRow.
        std::unique_ptr<TSchulform> form = NewItemFromRow<TSchulform>();
        form->SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        form->SetKennzahl(int(Query().FieldAsInteger(QStringLiteral("Kennzahl"))));
        form->SetKuerzel(Query().FieldAsString(QStringLiteral("Kuerzel")));
        form->SetStatRel(Query().FieldAsBoolean(QStringLiteral("StatRel")));
        // The state comes from the row and is not simply posClean, because this SELECT also
        // returns Deleted and the list receives deleted rows as well.
        form->SetObjectState(ItemStateFromRow(true));
        VisitedAs<TSchulformenListe>()->Add(std::move(form));
    }
};

// Inserts a new form. Deleted is not among the columns, so a new row gets the default the table
// defines for it.
class TVisSchulform_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsAtMost<TSchulform>({posCreate}) && !ParentIstLehrer(*Visited()); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO schulform (   Id, UpdateCount, Bezeichnung, Kennzahl, Kuerzel, StatRel ) VALUES (   :Id, :UpdateCount, :Bezeichnung, :Kennzahl, :Kuerzel, :StatRel ))"));
    }
    void FillParams() override {
        const TSchulform& form = *VisitedAs<TSchulform>();
        form.OID().AssignToTIQuery(Query());
        // The object's own count is stored unchanged as the first version; there is no earlier row
        // to compare it with, hence no check base class.
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), form.UpdateCount());
        BindSchulform(Query(), form);
    }
};

// The WHERE clause guards against lost changes. If the form was read with UpdateCount 4 and
// another save has since moved the row to 5, the condition UpdateCount = 4 matches no row and the
// other change is not overwritten.
class TVisSchulform_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsAtMost<TSchulform>({posUpdate}) && !ParentIstLehrer(*Visited()); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE schulform SET   UpdateCount = :NewUpdateCount,   Bezeichnung = :Bezeichnung,  Kennzahl = :Kennzahl,  Kuerzel  = :Kuerzel,   StatRel  = :StatRel,   Deleted = :Deleted WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
    void FillParams() override {
        // The base call supplies NewUpdateCount, Id and UpdateCount, which nothing in this class
        // binds. Without it the statement would lack its key and its guard.
        TVisOwnedQryUpdateCheck::FillParams();
        const TSchulform& form = *VisitedAs<TSchulform>();
        BindSchulform(Query(), form);
        Query().SetParamAsBoolean(QStringLiteral("Deleted"), form.ObjectState() == posDeleted);
    }
};

// Deleting is an UPDATE: the row stays and only its mark and its version change. Because the
// version moves on, a later save that still holds the old count finds no row. FillParams is not
// overridden, since the statement needs only the three parameters of the base class.
class TVisSchulform_Delete : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchulform>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE schulform SET   UpdateCount = :NewUpdateCount, Deleted = True WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// schulformvorgaben

class TVisSchulformVorgaben_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchulformVorgaben>({posEmpty}); }
    void PrepareStatement() override {
        // The generated part ends with "LAS13, " and runs straight on into StellVInSchulElternRat,
        // so that column or another one must stay between the levels and FROM.
        Query().SetSQLText(Zeilen({QStringLiteral("SELECT   UpdateCount,   Schulform, ")}, QStringLiteral("LAS%d, "),
                                  {QStringLiteral("StellVInSchulElternRat, "), QStringLiteral("StellVInSchuelerRat "),
                                   QStringLiteral("FROM   schulformvorgaben WHERE   Id = :Id ")}));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TSchulformVorgaben& vorgaben = *VisitedAs<TSchulformVorgaben>();
        MapVorgaben(Query(), vorgaben);
        vorgaben.SetObjectState(posClean);
    }
};

// Reads the presets of all forms at once, deleted rows included. In contrast to the single read it
// needs Id and Deleted from the row, the first to identify each new object and the second for its
// state.
class TVisSchulformVorgabensListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchulformVorgabensListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(Zeilen({QStringLiteral("SELECT   Id, UpdateCount, Deleted, Schulform, ")},
                                  QStringLiteral("LAS%d, "),
                                  {QStringLiteral("StellVInSchulElternRat, "), QStringLiteral("StellVInSchuelerRat "),
                                   QStringLiteral("FROM   schulformvorgaben ")}));
    }
    void MapRowToObject() override {
        auto vorgaben = std::make_unique<TSchulformVorgaben>();
        // Only the identifier has to be taken here; MapVorgaben sets the version along with the
        // other fields.
        vorgaben->OID().AssignFromTIQuery(Query());
        MapVorgaben(Query(), *vorgaben);
        vorgaben->SetObjectState(ItemStateFromRow(true));
        VisitedAs<TSchulformVorgabensListe>()->Add(std::move(vorgaben));
    }
};

class TVisSchulformVorgaben_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchulformVorgaben>({posCreate}); }
    void PrepareStatement() override {
        // Columns and values come from two separate calls, and SQL pairs them by position. Both
        // lists hold 3 + 13 + 2 = 18 entries in the same order, so LAS1 and :LAS1 are each fourth.
        // A column added to one list must be added to the other at the same place.
        const QString spalten =
            Zeilen({QStringLiteral("INSERT INTO schulformvorgaben (   Id, UpdateCount, Schulform, ")},
                   QStringLiteral("LAS%d, "),
                   {QStringLiteral("StellVInSchulElternRat, "), QStringLiteral("StellVInSchuelerRat ")});
        // The first entry closes the column list that the previous call left open.
        const QString werte =
            Zeilen({QStringLiteral(") VALUES (   :Id, :UpdateCount, :Schulform, ")}, QStringLiteral(":LAS%d, "),
                   {QStringLiteral(":StellVInSchulElternRat, "), QStringLiteral(":StellVInSchuelerRat "),
                    QStringLiteral(")")});
        Query().SetSQLText(spalten + QStringLiteral("\r\n") + werte);
    }
    void FillParams() override {
        const TSchulformVorgaben& vorgaben = *VisitedAs<TSchulformVorgaben>();
        vorgaben.OID().AssignToTIQuery(Query());
        // Bound by hand because the insert does not go through the base class that handles
        // versions.
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), vorgaben.UpdateCount());
        BindVorgaben(Query(), vorgaben);
    }
};

class TVisSchulformVorgaben_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchulformVorgaben>({posUpdate}); }
    // The walk is ended here and not in AcceptsObject, so unchanged presets that come before the
    // first changed one do not stop it.
    void PrepareStatement() override {
        // Only the first preset in posUpdate of a run is written.
        SetContinueVisiting(false);
        Query().SetSQLText(Zeilen({QStringLiteral("UPDATE schulformvorgaben SET   UpdateCount = :NewUpdateCount,   "
                                                  "Schulform = :Schulform,   Deleted = :Deleted, ")},
                                  QStringLiteral("  LAS%d = :LAS%d, "),
                                  {QStringLiteral("  StellVInSchulElternRat = :StellVInSchulElternRat, "),
                                   QStringLiteral("  StellVInSchuelerRat = :StellVInSchuelerRat "),
                                   QStringLiteral("WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount) ")}));
    }
    void FillParams() override {
        // Supplies the key and both version parameters; BindVorgaben knows none of them.
        TVisOwnedQryUpdateCheck::FillParams();
        const TSchulformVorgaben& vorgaben = *VisitedAs<TSchulformVorgaben>();
        BindVorgaben(Query(), vorgaben);
        Query().SetParamAsBoolean(QStringLiteral("Deleted"), vorgaben.ObjectState() == posDeleted);
    }
};

// Marks the preset as deleted under the same version guard as the update. The grade level values
// stay in the row, and the list reader still fetches it.
class TVisSchulformVorgaben_Delete : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchulformVorgaben>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE schulformvorgaben SET   UpdateCount = :NewUpdateCount, Deleted = True WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount))"));
    }
};

// Each visitor is registered under its class name as a plain string. Renaming a class does not
// change that key, so code that asks for a visitor by name depends on the strings here.
void RegisterSchulformVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisSchulform_Read>(QStringLiteral("TVisSchulform_Read"));
    registry.Add<TVisSchulformListe_Read>(QStringLiteral("TVisSchulformListe_Read"));
    registry.Add<TVisSchulform_Create>(QStringLiteral("TVisSchulform_Create"));
    registry.Add<TVisSchulform_Update>(QStringLiteral("TVisSchulform_Update"));
    registry.Add<TVisSchulform_Delete>(QStringLiteral("TVisSchulform_Delete"));
    registry.Add<TVisSchulformVorgaben_Read>(QStringLiteral("TVisSchulformVorgaben_Read"));
    registry.Add<TVisSchulformVorgabensListe_Read>(QStringLiteral("TVisSchulformVorgabensListe_Read"));
    registry.Add<TVisSchulformVorgaben_Create>(QStringLiteral("TVisSchulformVorgaben_Create"));
    registry.Add<TVisSchulformVorgaben_Update>(QStringLiteral("TVisSchulformVorgaben_Update"));
    registry.Add<TVisSchulformVorgaben_Delete>(QStringLiteral("TVisSchulformVorgaben_Delete"));
}
