// Program users, roles and rights. They run only in their own groups, "BenutzerTask_Read" and
// "BenutzerTask_Write". The tables have no version column, so nothing here is guarded and no row count is checked:
// an update of a user row that another program removed changes nothing and passes. Users are deleted logically
// (the row stays with Deleted set and is no longer read); the password is written in its encrypted text form and
// decrypted into the user on reading, the repeated password set to it.
//
// A user's rights are read through the role stored in the user's row, so an unsaved change of the role does not
// count until the user is saved and the rights are read again. The program writes users only; the writers of roles
// and rights exist for completeness and are never reached by it.
#include "persistence/visitors/BenutzerVisitors.h"

#include "base/TextEncryption.h"
#include "model/BenutzerListe.h"
#include "model/RechteListe.h"
#include "model/RollenListe.h"
#include "opf/VisitorUpdate.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// The clear-text password and, equal to it, the repeated one, so that an unchanged user passes IsValid.
void MapPasswort(const TtiQuery& query, tBenutzer& benutzer) {
    // Decrypted once and handed to both setters, so that the two cannot differ. When a user is
    // saved, only Passwort is written; the repeated one has no column.
    const QString passwort = DecryptString(query.FieldAsString(QStringLiteral("Passwort")));
    benutzer.SetPasswort(passwort);
    benutzer.SetPasswortWdh(passwort);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// benutzer

class TVisBenutzer_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<tBenutzer>({posEmpty, posPK}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("SELECT  Id, Deleted, Name, Passwort, LastLogin, RolleID\n"
                                          "FROM  benutzer WHERE  Id = :Id"));
    }
    // The key must already be in the object, since it is what the row is looked up by;
    // MapRowToObject does not set it again.
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        tBenutzer& benutzer = *VisitedAs<tBenutzer>();
        benutzer.SetName(Query().FieldAsString(QStringLiteral("Name")));
        MapPasswort(Query(), benutzer);
        // Only the identifier of the role is taken over. Neither the role object nor the rights
        // are loaded with the user; the rights have their own reader, TVisRechteListe_Read.
        benutzer.SetRolleOID(IdField(Query(), QStringLiteral("RolleID")));
        benutzer.SetObjectState(posClean);
    }
};

// Builds the list of users who are not logically deleted. It has no parameters and the statement
// no ORDER BY, so the order of the rows is up to the database.
class TVisBenutzerListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<tBenutzerListe>({posEmpty}); }
    void PrepareStatement() override {
        // A Deleted of NULL does not satisfy this condition either. As the INSERT of
        // TVisBenutzer_Create does not name the column, a new user appears here only if the
        // database fills it with 0 by default.
        Query().SetSQLText(QStringLiteral("SELECT *FROM benutzer \n"
                                          "WHERE DELETED = 0"));
    }
    void MapRowToObject() override {
        auto benutzer = std::make_unique<tBenutzer>();
        // The user was created a line earlier and has no identity yet. Later updates and deletes
        // find the row by this key.
        benutzer->OID().AssignFromTIQuery(Query());
        benutzer->SetName(Query().FieldAsString(QStringLiteral("Name")));
        MapPasswort(Query(), *benutzer);
        benutzer->SetLastLogin(Query().FieldAsDateTime(QStringLiteral("LastLogin")));
        benutzer->SetRolleOID(IdField(Query(), QStringLiteral("RolleID")));
        benutzer->SetObjectState(ItemStateFromRow(true));
        // The list takes ownership, so everything has to be set on the user before this line.
        VisitedAs<tBenutzerListe>()->Add(std::move(benutzer));
    }
};

// Marks the row instead of removing it. From then on TVisBenutzerListe_Read leaves the user out,
// while TVisBenutzer_Read, which does not test the flag, can still find the row by its key.
class TVisBenutzer_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<tBenutzer>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("UPDATE benutzer SET   Deleted = True WHERE   (Id = :Id) "));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// Writes all editable columns of a user at once, not just the changed ones. The create visitor
// below derives from it and shares its parameters. Deleted is not among the columns, so an update
// does not bring a logically deleted user back.
class TVisBenutzer_Update : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<tBenutzer>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("UPDATE benutzer SET   Name = :Name,   Passwort = :Passwort,   LastLogin = "
                                          ":LastLogin,   RolleID = :RolleID \n"
                                          "WHERE  Id = :Id"));
    }
    // The object keeps its state: the step after the commit makes it clean, so a failed save leaves it dirty.
    void FillParams() override {
        const tBenutzer& benutzer = *VisitedAs<tBenutzer>();
        benutzer.OID().AssignToTIQuery(Query());
        Query().SetParamAsString(QStringLiteral("Name"), benutzer.Name());
        // The counterpart of the decryption in MapPasswort: the object holds clear text, the table
        // the encrypted form. Both sides have to change together, or stored passwords can no
        // longer be read.
        Query().SetParamAsString(QStringLiteral("Passwort"), EncryptString(benutzer.Passwort()));
        // 0 is written as the date 0, not as NULL.
        Query().SetParamAsDateTime(QStringLiteral("LastLogin"), benutzer.LastLogin());
        // A user without a role is stored with RolleID NULL. The join in TVisRechteListe_Read then
        // finds nothing, and the user has no rights.
        if (benutzer.RolleOID().IsNull())
            Query().SetParamIsNull(QStringLiteral("RolleID"), true);
        else
            benutzer.RolleOID().AssignToTIQuery(Query(), QStringLiteral("RolleID"));
    }
};

// Replaces the accepted state and the statement and inherits FillParams from the update. The
// INSERT must therefore use exactly the same five placeholders; a parameter added for one
// statement concerns the other too.
class TVisBenutzer_Create : public TVisBenutzer_Update {
protected:
    bool AcceptsObject() override { return VisitedIs<tBenutzer>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("INSERT INTO benutzer (   Id, Name, Passwort, LastLogin, RolleID) VALUES (   "
                                          ":Id, :Name, :Passwort, :LastLogin, :RolleID )"));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// recht

class TVisRecht_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<tRecht>({posEmpty, posPK}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("SELECT  Id, Bezeichnung, Beschreibung\n"
                                          "FROM  recht WHERE  Id = :Id"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        // Fills the right in place. The selected Id is not mapped, since the object was found by
        // it.
        tRecht& recht = *VisitedAs<tRecht>();
        recht.SetBeschreibung(Query().FieldAsString(QStringLiteral("Beschreibung")));
        recht.SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        recht.SetObjectState(posClean);
    }
};

// The rights of the list's owner, through the role in the owner's stored row.
class TVisRechteListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<tRechteListe>({posEmpty}); }
    void PrepareStatement() override {
        // Leads from the user's row over its RolleID to the assignments in rollerecht and from
        // there to the rights. If user 7 has role 2 and rollerecht links role 2 with the rights 1
        // and 5, those two are returned. Selecting r.* alone keeps Id unambiguous: it is the
        // right's key and not the user's.
        Query().SetSQLText(QStringLiteral("SELECT   r.* FROM recht r \n"
                                          "  INNER JOIN rollerecht rr ON (rr.IdRecht= r.Id) \n"
                                          "  INNER JOIN benutzer b ON (b.RolleID=rr.IdRolle) \n"
                                          "  WHERE   b.ID = :BenutzerID"));
    }
    void FillParams() override {
        // The list itself has no key to ask with; the user is its owner. Without an owner, or with
        // one that has no identifier yet, NULL is bound. The comparison then matches no row and
        // the list stays without rights instead of raising an error.
        const TtiObject* benutzer = Visited()->Owner();
        if (benutzer && !benutzer->OID().IsNull())
            benutzer->OID().AssignToTIQuery(Query(), QStringLiteral("BenutzerID"));
        else
            Query().SetParamIsNull(QStringLiteral("BenutzerID"), true);
    }
    void MapRowToObject() override {
        auto recht = std::make_unique<tRecht>();
        // The key comes from the row, as the right has just been created. The same right read for
        // two users gives two separate objects with equal keys.
        recht->OID().AssignFromTIQuery(Query());
        recht->SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        recht->SetBeschreibung(Query().FieldAsString(QStringLiteral("Beschreibung")));
        recht->SetObjectState(posClean);
        VisitedAs<tRechteListe>()->Add(std::move(recht));
    }
};

// Removes the right physically. The statement touches the table recht alone; assignments in
// rollerecht that refer to the right are not removed by it.
class TVisRecht_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<tRecht>({posDelete}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral("Delete From recht WHERE   (Id = :Id) ")); }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// Changes the texts of a right, found by its key. Nothing here touches the object's state, which
// stays posUpdate after the statement, as with the user.
class TVisRecht_Update : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<tRecht>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            "UPDATE recht SET   Bezeichnung = :Bezeichnung,   Beschreibung = :Beschreibung WHERE  Id = :Id"));
    }
    void FillParams() override {
        const tRecht& recht = *VisitedAs<tRecht>();
        recht.OID().AssignToTIQuery(Query());
        Query().SetParamAsString(QStringLiteral("Bezeichnung"), recht.Bezeichnung());
        Query().SetParamAsString(QStringLiteral("Beschreibung"), recht.Beschreibung());
    }
};

// Shares FillParams with the update, so both statements need the same three placeholders: Id,
// Bezeichnung and Beschreibung.
class TVisRecht_Create : public TVisRecht_Update {
protected:
    bool AcceptsObject() override { return VisitedIs<tRecht>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("INSERT INTO recht (   Id, Bezeichnung, Beschreibung) VALUES (   :Id, "
                                          ":Bezeichnung, :Beschreibung )"));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// rolle

class TVisRolle_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<tRolle>({posEmpty, posPK}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("SELECT  Id, Bezeichnung \n"
                                          "FROM  rolle WHERE  Id = :Id"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        // The role receives its designation only; which rights belong to it is not read here.
        tRolle& rolle = *VisitedAs<tRolle>();
        rolle.SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        rolle.SetObjectState(posClean);
    }
};

// Reads all roles without a condition, since the list depends on no owner and so needs no
// FillParams.
class TVisRollenListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<tRollenListe>({posEmpty}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral("Select * from rolle")); }
    void MapRowToObject() override {
        auto rolle = std::make_unique<tRolle>();
        // Gives the new role the stored key. This is the number a user's RolleID refers to, so it
        // is what links a user to an entry of this list.
        rolle->OID().AssignFromTIQuery(Query());
        rolle->SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        rolle->SetObjectState(posClean);
        VisitedAs<tRollenListe>()->Add(std::move(rolle));
    }
};

// A physical delete: the role table has no deleted flag.
class TVisRolle_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<tRolle>({posDelete}); }
    // Deletes the role's row alone. Users whose RolleID names this role and its rows in rollerecht
    // are left as they are by this statement.
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral("Delete From rolle WHERE   (Id = :Id) ")); }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

class TVisRolle_Update : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<tRolle>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("UPDATE rolle SET   Bezeichnung = :Bezeichnung WHERE  Id = :Id"));
    }
    void FillParams() override {
        // These two parameters also serve the INSERT of TVisRolle_Create, which inherits the
        // method.
        const tRolle& rolle = *VisitedAs<tRolle>();
        rolle.OID().AssignToTIQuery(Query());
        Query().SetParamAsString(QStringLiteral("Bezeichnung"), rolle.Bezeichnung());
    }
};

// Differs from the update in state and statement alone. The key is supplied by the object, so it
// must be assigned before the role is saved.
class TVisRolle_Create : public TVisRolle_Update {
protected:
    bool AcceptsObject() override { return VisitedIs<tRolle>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("INSERT INTO rolle (   Id, Bezeichnung) VALUES (   :Id, :Bezeichnung )"));
    }
};

// Makes the visitors of all three tables obtainable by name. The derived create visitors need
// entries of their own, since being derived from a registered update visitor does not register
// them.
void RegisterBenutzerVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisBenutzer_Read>(QStringLiteral("TVisBenutzer_Read"));
    registry.Add<TVisBenutzerListe_Read>(QStringLiteral("TVisBenutzerListe_Read"));
    registry.Add<TVisRecht_Read>(QStringLiteral("TVisRecht_Read"));
    registry.Add<TVisRechteListe_Read>(QStringLiteral("TVisRechteListe_Read"));
    registry.Add<TVisRolle_Read>(QStringLiteral("TVisRolle_Read"));
    registry.Add<TVisRollenListe_Read>(QStringLiteral("TVisRollenListe_Read"));
    registry.Add<TVisBenutzer_Delete>(QStringLiteral("TVisBenutzer_Delete"));
    registry.Add<TVisBenutzer_Update>(QStringLiteral("TVisBenutzer_Update"));
    registry.Add<TVisBenutzer_Create>(QStringLiteral("TVisBenutzer_Create"));
    registry.Add<TVisRecht_Delete>(QStringLiteral("TVisRecht_Delete"));
    registry.Add<TVisRecht_Update>(QStringLiteral("TVisRecht_Update"));
    registry.Add<TVisRecht_Create>(QStringLiteral("TVisRecht_Create"));
    registry.Add<TVisRolle_Delete>(QStringLiteral("TVisRolle_Delete"));
    registry.Add<TVisRolle_Update>(QStringLiteral("TVisRolle_Update"));
    registry.Add<TVisRolle_Create>(QStringLiteral("TVisRolle_Create"));
}
