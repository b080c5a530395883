// Year records. One table holds three kinds of rows, told apart by GruppeId: a stay in a group of this school, a
// stay at another school (NULL, with the stored texts) and a current record without group (-1). The pupil's list
// is read only as the object of a read of its own, never on the way in from the pupil. SchuelerId, GruppeId and
// the stored texts are fixed when the row is inserted; the update leaves them alone.
#include "persistence/visitors/JahrgangsdatenVisitors.h"

#include "base/Exception.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/ApplicationData.h"
#include "model/Foerderung.h"
#include "model/Lehrmittelausleihe.h"
#include "model/Profil.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schule.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

constexpr int cOhneGruppe = -1;

// A null identifier is written as NULL.
void SetIdParam(TtiQuery& query, const QString& name, const TOID& oid) {
    if (oid.IsNull())
        query.SetParamIsNull(name, true);
    else
        oid.AssignToTIQuery(query, name);
}

// The identifier of an entry that the catalogue still holds; NULL for one that no longer resolves.
void SetKatalogParam(TtiQuery& query, const QString& name, const TtiObject* eintrag) {
    SetIdParam(query, name, eintrag ? eintrag->OID() : TOID());
}

TOID IdField(const TtiQuery& query, const QString& name) {
    TOID oid;
    oid.AssignFromTIQuery(query, name);
    return oid;
}

QString UnbekannteArt(const TJahrgangsdaten& jgd) {
    return QStringLiteral("Unbekannte Jahrgangsdatenart %1.").arg(jgd.ClassName());
}

QString ArtUnbestimmt(const QString& id) {
    return QStringLiteral("Die Art der Jahrgangsdaten mit der Id %1 kann nicht eindeutig bestimmt werden.").arg(id);
}

// The columns every kind shares, from insert and full update alike.
void FillCommonParams(TtiQuery& query, const TJahrgangsdaten& jgd) {
    query.SetParamAsInteger(QStringLiteral("Klassensprecher"), jgd.Klassensprecher());
    query.SetParamAsInteger(QStringLiteral("Schuelersprecher"), jgd.Schuelersprecher());
    query.SetParamAsInteger(QStringLiteral("Stadtschuelerrat"), jgd.Stadtschuelerrat());
    query.SetParamAsInteger(QStringLiteral("Kreisschuelerrat"), jgd.Kreisschuelerrat());
    query.SetParamAsBoolean(QStringLiteral("Landesschuelerrat"), jgd.Landesschuelerrat());
    query.SetParamAsBoolean(QStringLiteral("LehrmittelBezahlt"), jgd.LehrmittelBezahlt());
    SetKatalogParam(query, QStringLiteral("FoerderungId"), jgd.Foerderung());
    SetKatalogParam(query, QStringLiteral("LehrmittelausleiheId"), jgd.Lehrmittelausleihe());
    SetKatalogParam(query, QStringLiteral("ProfilID"), jgd.Profil());
    SetKatalogParam(query, QStringLiteral("Profil2ID"), jgd.Profil2());
    query.SetParamAsFloat(QStringLiteral("LehrmittelGezahlterBetrag"), jgd.LehrmittelGezahlterBetrag().ToDouble());
    SetDateParam(query, QStringLiteral("LehrmittelausleiheDatum"), jgd.LehrmittelausleiheDatum());
    SetDateParam(query, QStringLiteral("FoerderungAb"), jgd.FoerderungAb());
    SetDateParam(query, QStringLiteral("FoerderbedarfDeutschAb"), jgd.FoerderbedarfDeutschAb());
    SetDateParam(query, QStringLiteral("EndDatum"), jgd.EndDatum());
    query.SetParamAsInteger(QStringLiteral("Status"), jgd.Status());
}

TDateTime DateField(const TtiQuery& query, const QString& name) {
    return query.FieldIsNull(name) ? TDateTime() : query.FieldAsDateTime(name);
}

// The functions, catalogue identifiers, loan, dates and status of a row; through the setters, so the caller ends
// with the state it needs.
void ReadCommonFields(const TtiQuery& query, TJahrgangsdaten& jgd) {
    jgd.SetKlassensprecher(static_cast<TJGDKlassensprecher>(query.FieldAsInteger(QStringLiteral("Klassensprecher"))));
    jgd.SetSchuelersprecher(
        static_cast<TJGDSchuelersprecher>(query.FieldAsInteger(QStringLiteral("Schuelersprecher"))));
    jgd.SetStadtschuelerrat(
        static_cast<TJGDStadtschuelerrat>(query.FieldAsInteger(QStringLiteral("Stadtschuelerrat"))));
    jgd.SetKreisschuelerrat(
        static_cast<TJGDKreisschuelerrat>(query.FieldAsInteger(QStringLiteral("Kreisschuelerrat"))));
    jgd.SetLandesschuelerrat(query.FieldAsBoolean(QStringLiteral("Landesschuelerrat")));
    jgd.SetKatalogIds(IdField(query, QStringLiteral("FoerderungId")),
                      IdField(query, QStringLiteral("LehrmittelausleiheId")),
                      IdField(query, QStringLiteral("ProfilID")), IdField(query, QStringLiteral("Profil2ID")));
    jgd.SetLehrmittelBezahlt(query.FieldAsBoolean(QStringLiteral("LehrmittelBezahlt")));
    // The column is a float; the model keeps four decimals.
    jgd.SetLehrmittelGezahlterBetrag(
        Currency::FromDouble(query.FieldAsFloat(QStringLiteral("LehrmittelGezahlterBetrag"))));
    jgd.SetLehrmittelausleiheDatum(DateField(query, QStringLiteral("LehrmittelausleiheDatum")));
    jgd.SetFoerderungAb(DateField(query, QStringLiteral("FoerderungAb")));
    jgd.SetStatus(static_cast<TJahrgangsdatenStatus>(query.FieldAsInteger(QStringLiteral("Status"))));
    jgd.SetEndDatum(DateField(query, QStringLiteral("EndDatum")));
    jgd.SetFoerderbedarfDeutschAb(DateField(query, QStringLiteral("FoerderbedarfDeutschAb")));
}

// The stored school form; the insert writes 0 for none, which reads back as none.
TOID SchulformField(const TtiQuery& query, const QString& name) {
    if (query.FieldIsNull(name) || query.FieldAsInteger(name) == 0)
        return TOID();
    return IdField(query, name);
}

// The pupil that owns the list holding the record; nullptr outside a pupil's list.
const TSchueler* SchuelerVon(const TJahrgangsdaten& jgd) {
    const TtiObject* liste = jgd.Owner();
    return liste ? qobject_cast<const TSchueler*>(liste->Owner()) : nullptr;
}

QString SchulnameDerSchule() {
    const TSchule* schule = AppData().Schule();
    return schule ? schule->Name() : QString();
}

} // namespace

class TVisJahrgangsdaten_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TJahrgangsdaten>({posEmpty, posPK}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   UpdateCount, SchuelerId, Klassensprecher,   Schuelersprecher, Stadtschuelerrat, Kreisschuelerrat,   FoerderungId, LehrmittelausleiheId, LehrmittelBezahlt,   LehrmittelGezahlterBetrag, LehrmittelausleiheDatum, FoerderungAb,   GruppeId, Schulname,   Schulgliederungbezeichnung, Gruppenbezeichnung, Jahrgangsstufe, Schulform,   Status, EndDatum, FoerderbedarfDeutschAb, ProfilID, Profil2ID, Landesschuelerrat FROM jahrgangsdaten WHERE   Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TJahrgangsdaten& jgd = *VisitedAs<TJahrgangsdaten>();
        const TtiQuery& q = Query();
        ReadVersion(jgd);
        jgd.SetUUpdateCount(static_cast<int>(jgd.UpdateCount()));
        ReadCommonFields(q, jgd);
        const bool stufeNull = q.FieldIsNull(QStringLiteral("Jahrgangsstufe"));
        const int stufe = stufeNull ? 0 : q.FieldAsInteger(QStringLiteral("Jahrgangsstufe"));
        if (auto* schuelerJgd = qobject_cast<TSchuelerJahrgangsdaten*>(&jgd)) {
            schuelerJgd->SetSchulname(q.FieldAsString(QStringLiteral("Schulname")));
            schuelerJgd->SetSchulgliederungbezeichnung(q.FieldAsString(QStringLiteral("Schulgliederungbezeichnung")));
            schuelerJgd->SetGruppenbezeichnung(q.FieldAsString(QStringLiteral("Gruppenbezeichnung")));
            schuelerJgd->SetJahrgangsstufe(stufe);
            schuelerJgd->SetSchulformId(SchulformField(q, QStringLiteral("Schulform")));
            schuelerJgd->SetJGStufeNull(stufeNull);
        } else if (auto* aktiv = qobject_cast<TAktiveJahrgangsdaten*>(&jgd)) {
            if (!stufeNull)
                aktiv->SetJahrgangsstufeKombi(stufe);
        } else {
            throw Exception(UnbekannteArt(jgd));
        }
        jgd.SetObjectState(posClean);
    }
};

class TVisSchuelerJahrgangsdatenListe_Read : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TSchueler*>(parent) && qobject_cast<TSchuelerJahrgangsdatenListe*>(candidate));
    }

protected:
    bool AcceptsObject() override { return VisitedIs<TSchuelerJahrgangsdatenListe>({posEmpty}); }
    void PrepareStatement() override {
        const QStringList zeilen = {
            QStringLiteral("SELECT"),
            QStringLiteral("  jahrgangsdaten.Id, jahrgangsdaten.UpdateCount UpdateCount, SchuelerId, Klassensprecher,"),
            QStringLiteral("  Schuelersprecher, Stadtschuelerrat, Kreisschuelerrat,"),
            QStringLiteral("  FoerderungId, LehrmittelausleiheId, LehrmittelBezahlt,"),
            QStringLiteral("  LehrmittelGezahlterBetrag, LehrmittelausleiheDatum, FoerderungAb,"),
            QStringLiteral("  Status, EndDatum, FoerderbedarfDeutschAb, GruppeId,"),
            QStringLiteral(
                "  g.Bezeichnung KBezeichnung, g.Jahrgangsstufe KJahrgangsstufe, g.Kombiklasse KKombiklasse,"),
            QStringLiteral("  g.Eingangsstufe KEingangsstufe, g.SchulgliederungId KSchulgliederungId,"),
            QStringLiteral(
                "  sg.SchuljahrId SGSchuljahrId, zs.Bezeichnung ZSBezeichnung, sg.SchulformId SGSchulformId,"),
            QStringLiteral("  Schulname, Schulgliederungbezeichnung, Gruppenbezeichnung,"),
            QStringLiteral("  jahrgangsdaten.Jahrgangsstufe, jahrgangsdaten.Schulform,"),
            QStringLiteral("  jahrgangsdaten.ProfilID, jahrgangsdaten.Profil2ID, Landesschuelerrat"),
            QStringLiteral("FROM jahrgangsdaten"),
            QStringLiteral("  LEFT JOIN gruppe g ON (jahrgangsdaten.GruppeId = g.Id)"),
            QStringLiteral("  LEFT JOIN schulgliederung sg ON (g.SchulgliederungId = sg.Id)"),
            QStringLiteral("  LEFT JOIN schuljahr zs ON (sg.SchuljahrId=zs.Id)"),
            QStringLiteral("WHERE"),
            QStringLiteral("  SchuelerId = :Id and ( g.Bezeichnung <> :SKG or g.Bezeichnung is null)"),
            QStringLiteral("order by IFNULL(EndDatum, 999999)"),
        };
        Query().SetSQLText(zeilen.join(QLatin1Char('\r')));
    }
    void FillParams() override {
        const TtiObject* schueler = Visited()->Owner();
        SetIdParam(Query(), QStringLiteral("Id"), schueler ? schueler->OID() : TOID());
        Query().SetParamAsString(QStringLiteral("SKG"), QStringLiteral("0"));
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        std::unique_ptr<TSchuelerJahrgangsdaten> jgd = NewItemFromRow<TSchuelerJahrgangsdaten>();
        jgd->SetUUpdateCount(static_cast<int>(jgd->UpdateCount()));
        const bool ohneGruppenzeile = q.FieldIsNull(QStringLiteral("GruppeId"));
        jgd->SetExternal(ohneGruppenzeile);
        const bool stufeNull = q.FieldIsNull(QStringLiteral("Jahrgangsstufe"));
        const int stufe = stufeNull ? 0 : q.FieldAsInteger(QStringLiteral("Jahrgangsstufe"));
        if (!ohneGruppenzeile && !q.FieldIsNull(QStringLiteral("KSchulgliederungId")) &&
            !q.FieldIsNull(QStringLiteral("SGSchuljahrId"))) {
            // A stay in a group of this school: the designations come from the school structure.
            jgd->SetSchulname(SchulnameDerSchule());
            jgd->SetSchulgliederungbezeichnung(q.FieldAsString(QStringLiteral("ZSBezeichnung")));
            jgd->SetGruppenbezeichnung(q.FieldAsString(QStringLiteral("KBezeichnung")));
            jgd->SetJGStufeNull(stufeNull);
            jgd->SetJahrgangsstufe(stufe != 0 ? stufe : q.FieldAsInteger(QStringLiteral("KJahrgangsstufe")));
            jgd->SetSchulformId(IdField(q, QStringLiteral("SGSchulformId")));
        } else if (ohneGruppenzeile) {
            jgd->SetSchulname(q.FieldAsString(QStringLiteral("Schulname")));
            jgd->SetSchulgliederungbezeichnung(q.FieldAsString(QStringLiteral("Schulgliederungbezeichnung")));
            jgd->SetGruppenbezeichnung(q.FieldAsString(QStringLiteral("Gruppenbezeichnung")));
            jgd->SetJahrgangsstufe(stufe);
            jgd->SetSchulformId(SchulformField(q, QStringLiteral("Schulform")));
        } else if (q.FieldAsInteger(QStringLiteral("GruppeId")) == cOhneGruppe) {
            // The pupil's current record without group (a new pupil's first record, or one whose group change
            // was taken back): a record of this school that has no group, branch or school year to name.
            jgd->SetSchulname(SchulnameDerSchule());
            jgd->SetJGStufeNull(stufeNull);
            jgd->SetJahrgangsstufe(stufe);
            jgd->SetSchulformId(SchulformField(q, QStringLiteral("Schulform")));
        } else {
            throw Exception(ArtUnbestimmt(jgd->OID().AsString()));
        }
        ReadCommonFields(q, *jgd);
        jgd->SetObjectState(posClean);
        VisitedAs<TSchuelerJahrgangsdatenListe>()->Add(std::move(jgd));
    }
};

class TVisJahrgangsdaten_Create : public TtiVisitorUpdate {
protected:
    // The group's records come with the group side of the year records.
    bool AcceptsObject() override { return VisitedIs<TSchuelerJahrgangsdaten>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO jahrgangsdaten (  Id, UpdateCount, SchuelerId, Klassensprecher,   Schuelersprecher, Stadtschuelerrat, Kreisschuelerrat,   FoerderungId, LehrmittelausleiheId, LehrmittelBezahlt,   LehrmittelGezahlterBetrag, LehrmittelausleiheDatum, FoerderungAb,   GruppeId, Schulname,   Schulgliederungbezeichnung, Gruppenbezeichnung, Jahrgangsstufe, Schulform,   Status, EndDatum, FoerderbedarfDeutschAb, ProfilID, Profil2ID, Landesschuelerrat ) VALUES ( :Id, :UpdateCount, :SchuelerId, :Klassensprecher,   :Schuelersprecher, :Stadtschuelerrat, :Kreisschuelerrat,   :FoerderungId, :LehrmittelausleiheId, :LehrmittelBezahlt,   :LehrmittelGezahlterBetrag, :LehrmittelausleiheDatum, :FoerderungAb,   :GruppeId, :Schulname,   :Schulgliederungbezeichnung, :Gruppenbezeichnung, :Jahrgangsstufe, :Schulform,   :Status, :EndDatum, :FoerderbedarfDeutschAb, :ProfilID, :Profil2ID, :Landesschuelerrat ))"));
    }
    void FillParams() override {
        const auto& jgd = *VisitedAs<TSchuelerJahrgangsdaten>();
        TtiQuery& q = Query();
        // A row without its pupil would belong to nobody and never be read again.
        const TSchueler* schueler = SchuelerVon(jgd);
        if (!schueler)
            throw Exception(QStringLiteral("Die Jahrgangsdaten %1 gehören zu keinem Schüler und können nicht "
                                           "gespeichert werden.")
                                .arg(jgd.OID().AsString()));
        jgd.OID().AssignToTIQuery(q);
        q.SetParamAsInteger(QStringLiteral("UpdateCount"), jgd.UpdateCount());
        FillCommonParams(q, jgd);
        SetIdParam(q, QStringLiteral("SchuelerId"), schueler->OID());
        q.SetParamAsString(QStringLiteral("Schulname"), jgd.Schulname());
        q.SetParamAsString(QStringLiteral("Schulgliederungbezeichnung"), jgd.Schulgliederungbezeichnung());
        q.SetParamAsString(QStringLiteral("Gruppenbezeichnung"), jgd.Gruppenbezeichnung());
        q.SetParamAsInteger(QStringLiteral("Jahrgangsstufe"), jgd.Jahrgangsstufe());
        if (jgd.SchulformId().IsNull())
            q.SetParamAsInteger(QStringLiteral("Schulform"), 0);
        else
            jgd.SchulformId().AssignToTIQuery(q, QStringLiteral("Schulform"));
        if (jgd.Jahrgangsstufe() == 0 && jgd.Gruppenbezeichnung().isEmpty())
            q.SetParamAsInteger(QStringLiteral("GruppeId"), cOhneGruppe);
        else
            q.SetParamIsNull(QStringLiteral("GruppeId"), true);
    }
};

class TVisJahrgangsdaten_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchuelerJahrgangsdaten>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(UPDATE jahrgangsdaten SET  UpdateCount = :NewUpdateCount,  Klassensprecher = :Klassensprecher,  Schuelersprecher = :Schuelersprecher,  Stadtschuelerrat = :Stadtschuelerrat,  Kreisschuelerrat = :Kreisschuelerrat,  FoerderungId = :FoerderungId,  LehrmittelausleiheId = :LehrmittelausleiheId,  LehrmittelBezahlt = :LehrmittelBezahlt,  LehrmittelGezahlterBetrag = :LehrmittelGezahlterBetrag,  LehrmittelausleiheDatum = :LehrmittelausleiheDatum,  FoerderungAb = :FoerderungAb,  Status = :Status,  EndDatum = :EndDatum,  FoerderbedarfDeutschAb = :FoerderbedarfDeutschAb,  ProfilID = :ProfilID,  Profil2ID = :Profil2ID,  Landesschuelerrat = :Landesschuelerrat )") +
            QLatin1Char('\n') + QStringLiteral(R"(, Jahrgangsstufe = :Jahrgangsstufe )") + QLatin1Char('\n') +
            QStringLiteral(R"(WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount) )"));
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        const auto& jgd = *VisitedAs<TSchuelerJahrgangsdaten>();
        FillCommonParams(Query(), jgd);
        // A stored NULL stays NULL: the level shown keeps following the group.
        if (jgd.JGStufeNull())
            Query().SetParamIsNull(QStringLiteral("Jahrgangsstufe"), true);
        else
            Query().SetParamAsInteger(QStringLiteral("Jahrgangsstufe"), jgd.Jahrgangsstufe());
    }
};

class TVisJahrgangsdaten_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<TJahrgangsdaten>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM jahrgangsdaten WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

void RegisterJahrgangsdatenVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisJahrgangsdaten_Read>(QStringLiteral("TVisJahrgangsdaten_Read"));
    registry.Add<TVisSchuelerJahrgangsdatenListe_Read>(QStringLiteral("TVisSchuelerJahrgangsdatenListe_Read"));
    registry.Add<TVisJahrgangsdaten_Create>(QStringLiteral("TVisJahrgangsdaten_Create"));
    registry.Add<TVisJahrgangsdaten_Update>(QStringLiteral("TVisJahrgangsdaten_Update"));
    registry.Add<TVisJahrgangsdaten_Delete>(QStringLiteral("TVisJahrgangsdaten_Delete"));
}
