// The school and its sites. The school read has no WHERE clause: the table holds one row, and should it hold more,
// each is mapped into the same object and the last one wins. The logo is stored as the bytes of its own file
// format; a PNG or anything else in the column makes the read fail. Sites have no delete statement: a site
// marked deleted keeps its row.
#include "persistence/visitors/SchuleVisitors.h"

#include "model/BildHelper.h"
#include "model/Schule.h"
#include "model/StandortListe.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

#include <QtGui/QImage>

namespace {

// A null identifier, and 0, are written as NULL.
void SetIdParam(TtiQuery& query, const QString& name, const TOID& oid) {
    // The null test stands first, so AsInteger is not called on a null identifier. An identifier
    // of 7 is bound as it is, while 0 takes the same branch as null.
    if (oid.IsNull() || oid.AsInteger() == 0)
        query.SetParamIsNull(name, true);
    else
        oid.AssignToTIQuery(query, name);
}

// Binds the columns that insert and update share. Id and UpdateCount are left out because the two
// statements get them in different ways, so each caller has to bind them itself. A new column must
// be added here, in both statements, and in the SELECT and MapRowToObject of the read.
void FillSchuleParams(TtiQuery& query, const TSchule& schule) {
    query.SetParamAsString(QStringLiteral("IdentNummer"), schule.IdentNummer());
    query.SetParamAsString(QStringLiteral("Land"), schule.Land());
    query.SetParamAsString(QStringLiteral("Name"), schule.Name());
    query.SetParamAsString(QStringLiteral("Adresse"), schule.Adresse());
    query.SetParamAsInteger(QStringLiteral("PLZ"), schule.PLZ());
    query.SetParamAsString(QStringLiteral("Ort"), schule.Ort());
    query.SetParamAsString(QStringLiteral("Telefon"), schule.Telefon());
    query.SetParamAsString(QStringLiteral("Fax"), schule.Fax());
    query.SetParamAsString(QStringLiteral("EMail"), schule.Email());
    query.SetParamAsString(QStringLiteral("Homepage"), schule.Homepage());
    query.SetParamAsString(QStringLiteral("Bank"), schule.Bank());
    // Only JPG and BMP bytes reach the column; a picture of any other type is written as NULL,
    // just like a missing one. Since the update always sets Logo, saving a school without a logo
    // also clears the bytes stored before.
    if (schule.HatLogo() && (schule.LogoTyp() == btJPG || schule.LogoTyp() == btBMP))
        query.SetParamAsBlob(QStringLiteral("Logo"), schule.Logo());
    else
        query.SetParamIsNull(QStringLiteral("Logo"), true);
    // The number comes from the school object as it stands; the rows of standort are not counted
    // here.
    query.SetParamAsInteger(QStringLiteral("AnzahlStandorte"), schule.AnzahlStandorte());
    SetIdParam(query, QStringLiteral("SchulleiterID"), schule.SchulleiterID());
    query.SetParamAsString(QStringLiteral("Schultraeger"), schule.Schultraeger());
    SetIdParam(query, QStringLiteral("StandardLehrmittelausleiheID"), schule.StandardLehrmittelausleiheID());
}

// Shared by the single read and the list read. It copies the plain columns of the current row and
// leaves identifier, version and object state to the caller, so both SELECT lists must contain
// each column named here.
void MapStandort(const TtiQuery& q, TStandort& standort) {
    standort.SetNr(int(q.FieldAsInteger(QStringLiteral("Nr"))));
    standort.SetName(q.FieldAsString(QStringLiteral("Name")));
    standort.SetAdresse(q.FieldAsString(QStringLiteral("Adresse")));
    standort.SetPLZ(int(q.FieldAsInteger(QStringLiteral("PLZ"))));
    standort.SetOrt(q.FieldAsString(QStringLiteral("Ort")));
    standort.SetTelefon(q.FieldAsString(QStringLiteral("Telefon")));
    standort.SetFax(q.FieldAsString(QStringLiteral("Fax")));
    standort.SetEmail(q.FieldAsString(QStringLiteral("Email")));
}

// Counterpart of MapStandort for insert and update. As with the school, Id and UpdateCount must be
// bound by the caller.
void FillStandortParams(TtiQuery& query, const TStandort& standort) {
    query.SetParamAsInteger(QStringLiteral("Nr"), standort.Nr());
    query.SetParamAsString(QStringLiteral("Name"), standort.Name());
    query.SetParamAsString(QStringLiteral("Adresse"), standort.Adresse());
    query.SetParamAsInteger(QStringLiteral("PLZ"), standort.PLZ());
    query.SetParamAsString(QStringLiteral("Ort"), standort.Ort());
    query.SetParamAsString(QStringLiteral("Telefon"), standort.Telefon());
    query.SetParamAsString(QStringLiteral("Fax"), standort.Fax());
    query.SetParamAsString(QStringLiteral("EMail"), standort.Email());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// schule

class TVisSchule_Read : public TVisOwnedQrySelectAbs {
protected:
    // Only a school still in state posEmpty is read. MapRowToObject ends by setting posClean, so
    // visiting a loaded school again does not overwrite its values.
    bool AcceptsObject() override { return VisitedIs<TSchule>({posEmpty}); }
    // The statement has no parameters, which is why this class, unlike the read of a single site,
    // does not override FillParams.
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, IdentNummer, Land, Name, Adresse, PLZ, Ort, Telefon, Fax, EMail, Homepage, Bank, Logo, AnzahlStandorte, SchulleiterID, Schultraeger, StandardLehrmittelausleiheID FROM   schule )"));
    }
    // Fills the visited school itself instead of creating an object. The logo comes after the
    // plain fields, so if its bytes are refused those fields are already set, but the school is
    // not marked posClean.
    void MapRowToObject() override {
        TSchule& schule = *VisitedAs<TSchule>();
        TtiQuery& q = Query();
        schule.OID().AssignFromTIQuery(q);
        ReadVersion(schule);
        schule.SetIdentNummer(q.FieldAsString(QStringLiteral("IdentNummer")));
        schule.SetLand(q.FieldAsString(QStringLiteral("Land")));
        schule.SetName(q.FieldAsString(QStringLiteral("Name")));
        schule.SetAdresse(q.FieldAsString(QStringLiteral("Adresse")));
        schule.SetTelefon(q.FieldAsString(QStringLiteral("Telefon")));
        schule.SetFax(q.FieldAsString(QStringLiteral("Fax")));
        schule.SetEmail(q.FieldAsString(QStringLiteral("Email")));
        schule.SetHomepage(q.FieldAsString(QStringLiteral("Homepage")));
        schule.SetBank(q.FieldAsString(QStringLiteral("Bank")));
        schule.SetPLZ(int(q.FieldAsInteger(QStringLiteral("PLZ"))));
        schule.SetOrt(q.FieldAsString(QStringLiteral("Ort")));
        schule.SetAnzahlStandorte(int(q.FieldAsInteger(QStringLiteral("AnzahlStandorte"))));
        schule.SetSchulleiterID(IdField(q, QStringLiteral("SchulleiterID")));
        schule.SetStandardLehrmittelausleiheID(IdField(q, QStringLiteral("StandardLehrmittelausleiheID")));
        schule.SetSchultraeger(q.FieldAsString(QStringLiteral("Schultraeger")));

        // Clears the logo before looking at the column. Without this, a NULL or refused logo would
        // leave the object with the picture it held before, for example one from a previous row.
        schule.SetLogo(QByteArray(), btLeer);
        // NULL is what FillSchuleParams writes for a school without logo, so it is an ordinary
        // case and skips the decoding.
        if (!q.FieldIsNull(QStringLiteral("Logo"))) {
            const QByteArray daten = q.FieldAsBlob(QStringLiteral("Logo"));
            // Raises for PNG, for unknown bytes (an empty field included) and for a picture that cannot be
            // decoded; the school then has no logo.
            QImage bild;
            // The picture is decoded only to check the bytes and learn their type; the image
            // itself is dropped at the end of the block.
            const TBildTyp typ = TBildHelper::ReadFromStream(daten, bild);
            // Keeps the bytes as read, not the decoded picture, so a later save writes the same
            // bytes back without encoding them again. The type is kept with them because
            // FillSchuleParams decides by it whether to write them.
            schule.SetLogo(daten, typ);
        }
        schule.SetObjectState(posClean);
    }
};

class TVisSchule_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchule>({posCreate}); }
    // Values are bound by name, but the column list and the VALUES list match by position, so a
    // new column must go to the same place in both.
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO schule   ( Id, UpdateCount, IdentNummer, Land, Name, Adresse, PLZ, Ort, Telefon, Fax, Email, Homepage, Bank, Logo,  AnzahlStandorte, SchulleiterID, Schultraeger, StandardLehrmittelausleiheID) VALUES   ( :Id, :UpdateCount, :IdentNummer, :Land, :Name, :Adresse, :PLZ, :Ort, :Telefon, :Fax, :Email, :Homepage, :Bank, :Logo,  :AnzahlStandorte, :SchulleiterID, :Schultraeger, :StandardLehrmittelausleiheID ) )"));
    }
    // Id and UpdateCount come from the object, and no key is read back after the insert. The
    // school must therefore have its identifier before this visitor runs.
    void FillParams() override {
        const TSchule& schule = *VisitedAs<TSchule>();
        schule.OID().AssignToTIQuery(Query());
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), schule.UpdateCount());
        FillSchuleParams(Query(), schule);
    }
};

// The WHERE clause asks for the version as well as the key. If the school was loaded with
// UpdateCount 4 and the row has since moved to 5, the statement matches no row and changes
// nothing.
class TVisSchule_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchule>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE schule SET   UpdateCount = :NewUpdateCount,   IdentNummer = :IdentNummer,   Land = :Land,   Name = :Name,   Adresse = :Adresse,   PLZ = :PLZ,   Ort = :Ort,   Telefon = :Telefon,   Fax = :Fax,   EMail = :EMail,   Homepage = :Homepage,   Bank = :Bank,   Logo = :Logo,  AnzahlStandorte = :AnzahlStandorte,  SchulleiterID = :SchulleiterID,  Schultraeger = :Schultraeger,  StandardLehrmittelausleiheID = :StandardLehrmittelausleiheID WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        // FillSchuleParams does not bind Id, UpdateCount or NewUpdateCount, so these are left to
        // the base class. Without this call the WHERE clause and the new version would have no
        // values.
        TVisOwnedQryUpdateCheck::FillParams();
        FillSchuleParams(Query(), *VisitedAs<TSchule>());
    }
};

// Matches by Id alone. Unlike the update, it does not compare UpdateCount, so the row goes even if
// its version has changed since loading.
class TVisSchule_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchule>({posDelete}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral(R"(DELETE FROM schule WHERE Id = :Id)")); }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// ---------------------------------------------------------------------------------------------------------------
// standort

class TVisStandort_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TStandort>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Nr, Name, Adresse, PLZ, Ort, Telefon, Fax, EMail FROM   standort WHERE  ID = :Id;)"));
    }
    // The key must already be in the visited site, since it selects the row to load.
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TStandort& standort = *VisitedAs<TStandort>();
        standort.OID().AssignFromTIQuery(Query());
        ReadVersion(standort);
        MapStandort(Query(), standort);
        // Set last, once all fields are filled. This class marks a site posClean nowhere else, so
        // an Id that finds no row does not get the state from here.
        standort.SetObjectState(posClean);
    }
};

// Loads all rows of standort, with neither filter nor ORDER BY. The order of the list is whatever
// the database returns, so code that needs the sites by Nr has to sort them.
class TVisStandortListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TStandortListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, Nr, Name, Adresse, PLZ, Ort, Telefon, Fax, EMail FROM   standort;)"));
    }
    void MapRowToObject() override {
        // The unique_ptr owns the new site until it is handed over. If mapping a field throws, the
        // site is freed and the list never sees a half-filled item.
        std::unique_ptr<TStandort> standort = NewItemFromRow<TStandort>();
        MapStandort(Query(), *standort);
        // The state has to be set before the move in the next statement, because the local pointer
        // is empty afterwards.
        standort->SetObjectState(posClean);
        VisitedAs<TStandortListe>()->Add(std::move(standort));
    }
};

class TVisStandort_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TStandort>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO standort   ( Id, UpdateCount, Nr, Name, Adresse, PLZ, Ort, Telefon, Fax, Email ) VALUES   ( :Id, :UpdateCount, :Nr, :Name, :Adresse, :PLZ, :Ort, :Telefon, :Fax, :Email ) )"));
    }
    // As with the school, key and version are taken from the object, so the site needs its
    // identifier before the insert.
    void FillParams() override {
        const TStandort& standort = *VisitedAs<TStandort>();
        standort.OID().AssignToTIQuery(Query());
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), standort.UpdateCount());
        FillStandortParams(Query(), standort);
    }
};

// Uses the same version check as the school update: the row changes only while its UpdateCount is
// still the one bound from the site.
class TVisStandort_Update : public TVisOwnedQryUpdateCheck {
protected:
    // Create takes posCreate and this class posUpdate, so a site in state posDelete is accepted by
    // no visitor here and causes no statement.
    bool AcceptsObject() override { return AcceptsOnly<TStandort>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE standort SET   UpdateCount = :NewUpdateCount,   Nr = :Nr,   Name = :Name,   Adresse = :Adresse,   PLZ = :PLZ,   Ort = :Ort,   Telefon = :Telefon,   Fax = :Fax,   EMail = :EMail WHERE   (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        // Binds the key and the old and new version, which FillStandortParams leaves out.
        TVisOwnedQryUpdateCheck::FillParams();
        FillStandortParams(Query(), *VisitedAs<TStandort>());
    }
};

// Makes the visitors available by name. The names are plain strings that the compiler does not
// check against the classes, so renaming a class leaves its registered name as it was, and a new
// visitor needs its own line here.
void RegisterSchuleVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisSchule_Read>(QStringLiteral("TVisSchule_Read"));
    registry.Add<TVisSchule_Create>(QStringLiteral("TVisSchule_Create"));
    registry.Add<TVisSchule_Update>(QStringLiteral("TVisSchule_Update"));
    registry.Add<TVisSchule_Delete>(QStringLiteral("TVisSchule_Delete"));
    registry.Add<TVisStandort_Read>(QStringLiteral("TVisStandort_Read"));
    registry.Add<TVisStandortListe_Read>(QStringLiteral("TVisStandortListe_Read"));
    registry.Add<TVisStandort_Create>(QStringLiteral("TVisStandort_Create"));
    registry.Add<TVisStandort_Update>(QStringLiteral("TVisStandort_Update"));
}
