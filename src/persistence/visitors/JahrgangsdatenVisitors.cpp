// Year records. One table holds three kinds of rows, told apart by GruppeId: a stay in a group of this school, a
// stay at another school (NULL, with the stored texts) and a current record without group (-1). A row with a group
// is read as TSchuelerJahrgangsdaten from the pupil's side and as TAktiveJahrgangsdaten (or the light TJGD of the
// pupil-function lists) from the group's or branch's side. The lists are read only as the object of a read of
// their own, never on the way in from their owner. SchuelerId, GruppeId and the stored texts are fixed when the
// row is inserted; the updates leave them alone, and the function-only update of a TJGD writes nothing else.
#include "persistence/visitors/JahrgangsdatenVisitors.h"

#include "base/Exception.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/BefristeterVorgang.h"
#include "model/ExportSchuelerListe.h"
#include "model/Filter.h"
#include "model/Foerderung.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/JGDSListeForKlassensprecher.h"
#include "model/Lehrmittelausleihe.h"
#include "model/ObjectHelpers.h"
#include "model/Profil.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "persistence/VisListenweiseRead.h"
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

QString UnbekannteArt(const TJahrgangsdaten& jgd) {
    return QStringLiteral("Unbekannte Jahrgangsdatenart %1.").arg(jgd.ClassName());
}

QString ArtUnbestimmt(const QString& id) {
    return QStringLiteral("Die Art der Jahrgangsdaten mit der Id %1 kann nicht eindeutig bestimmt werden.").arg(id);
}

// The functions of a row, the part of a record the function lists edit.
void ReadFunktionen(const TtiQuery& query, TJahrgangsdaten& jgd) {
    jgd.SetKlassensprecher(static_cast<TJGDKlassensprecher>(query.FieldAsInteger(QStringLiteral("Klassensprecher"))));
    jgd.SetSchuelersprecher(
        static_cast<TJGDSchuelersprecher>(query.FieldAsInteger(QStringLiteral("Schuelersprecher"))));
    jgd.SetStadtschuelerrat(
        static_cast<TJGDStadtschuelerrat>(query.FieldAsInteger(QStringLiteral("Stadtschuelerrat"))));
    jgd.SetKreisschuelerrat(
        static_cast<TJGDKreisschuelerrat>(query.FieldAsInteger(QStringLiteral("Kreisschuelerrat"))));
    jgd.SetLandesschuelerrat(query.FieldAsBoolean(QStringLiteral("Landesschuelerrat")));
}

void FillFunktionParams(TtiQuery& query, const TJahrgangsdaten& jgd) {
    query.SetParamAsInteger(QStringLiteral("Klassensprecher"), jgd.Klassensprecher());
    query.SetParamAsInteger(QStringLiteral("Schuelersprecher"), jgd.Schuelersprecher());
    query.SetParamAsInteger(QStringLiteral("Stadtschuelerrat"), jgd.Stadtschuelerrat());
    query.SetParamAsInteger(QStringLiteral("Kreisschuelerrat"), jgd.Kreisschuelerrat());
    query.SetParamAsBoolean(QStringLiteral("Landesschuelerrat"), jgd.Landesschuelerrat());
}

// The columns every kind shares, from insert and full update alike.
void FillCommonParams(TtiQuery& query, const TJahrgangsdaten& jgd) {
    FillFunktionParams(query, jgd);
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

// The functions, catalogue identifiers, loan, dates and status of a row; through the setters, so the caller ends
// with the state it needs.
void ReadCommonFields(const TtiQuery& query, TJahrgangsdaten& jgd) {
    ReadFunktionen(query, jgd);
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

// The group of an active record, read first when it is read by key only or not at all; the record's level then
// follows the group unless the group is a combined class or an entry stage.
TGruppe& GelesenGruppe(const TAktiveJahrgangsdaten& jgd) {
    TGruppe* gruppe = jgd.GetGruppe();
    if (!gruppe)
        throw Exception(QStringLiteral("Die Gruppe der Jahrgangsdaten ist nil."));
    ReadIfIncomplete(*gruppe);
    return *gruppe;
}

void SetKombiStufeParam(TtiQuery& query, const TAktiveJahrgangsdaten& jgd) {
    const TGruppe& gruppe = GelesenGruppe(jgd);
    if (gruppe.Kombiklasse() || gruppe.Eingangsstufe())
        query.SetParamAsInteger(QStringLiteral("Jahrgangsstufe"), jgd.JahrgangsstufeKombi());
    else
        query.SetParamIsNull(QStringLiteral("Jahrgangsstufe"), true);
}

// The pupil copy of an active record: its identifier only; the copy itself stays unread.
void SetSchuelerId(TAktiveJahrgangsdaten& jgd, const TtiQuery& query) {
    if (TSchueler* schueler = jgd.GetSchueler())
        schueler->OID() = IdField(query, QStringLiteral("SchuelerId"));
}

// The group-side lists the key-only and the full reader fill; the two function lists have readers of their own.
bool IstGruppenliste(const TtiObject* objekt) {
    return qobject_cast<const TAktiveJahrgangsdatenListe*>(objekt) &&
           !qobject_cast<const TJGDSListeForFunktionen*>(objekt) &&
           !qobject_cast<const TJGDSListeForKlassensprecher*>(objekt);
}

bool VonGruppeAus(const TtiObject* parent, const TtiObject* candidate) {
    return qobject_cast<const TGruppe*>(parent) && qobject_cast<const TAktiveJahrgangsdatenListe*>(candidate);
}

const QString kEinSatz = QStringLiteral(
    R"(SELECT   UpdateCount, SchuelerId, Klassensprecher,   Schuelersprecher, Stadtschuelerrat, Kreisschuelerrat,   FoerderungId, LehrmittelausleiheId, LehrmittelBezahlt,   LehrmittelGezahlterBetrag, LehrmittelausleiheDatum, FoerderungAb,   GruppeId, Schulname,   Schulgliederungbezeichnung, Gruppenbezeichnung, Jahrgangsstufe, Schulform,   Status, EndDatum, FoerderbedarfDeutschAb, ProfilID, Profil2ID, Landesschuelerrat FROM jahrgangsdaten WHERE   Id = :Id)");

} // namespace

class TVisJahrgangsdaten_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TJahrgangsdaten>({posEmpty, posPK}); }
    void PrepareStatement() override { Query().SetSQLText(kEinSatz); }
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
            SetSchuelerId(*aktiv, q);
            if (!stufeNull)
                aktiv->SetJahrgangsstufeKombi(stufe);
        } else {
            throw Exception(UnbekannteArt(jgd));
        }
        jgd.SetObjectState(posClean);
    }
};

namespace {

// The records of one pupil (:Id), or with `liste` of the pupils of an export list ({P}, the pupil as
// "ListenSchluessel"), in the single read's order: the open record last.
QString SchuelerJahrgangsdatenSQL(bool liste) {
    const QStringList zeilen = {
        QStringLiteral("SELECT"),
        QStringLiteral("  jahrgangsdaten.Id, jahrgangsdaten.UpdateCount UpdateCount, SchuelerId, Klassensprecher,"),
        QStringLiteral("  Schuelersprecher, Stadtschuelerrat, Kreisschuelerrat,"),
        QStringLiteral("  FoerderungId, LehrmittelausleiheId, LehrmittelBezahlt,"),
        QStringLiteral("  LehrmittelGezahlterBetrag, LehrmittelausleiheDatum, FoerderungAb,"),
        QStringLiteral("  Status, EndDatum, FoerderbedarfDeutschAb, GruppeId,"),
        QStringLiteral("  g.Bezeichnung KBezeichnung, g.Jahrgangsstufe KJahrgangsstufe, g.Kombiklasse KKombiklasse,"),
        QStringLiteral("  g.Eingangsstufe KEingangsstufe, g.SchulgliederungId KSchulgliederungId,"),
        QStringLiteral("  sg.SchuljahrId SGSchuljahrId, zs.Bezeichnung ZSBezeichnung, sg.SchulformId SGSchulformId,"),
        QStringLiteral("  Schulname, Schulgliederungbezeichnung, Gruppenbezeichnung,"),
        QStringLiteral("  jahrgangsdaten.Jahrgangsstufe, jahrgangsdaten.Schulform,"),
        QStringLiteral("  jahrgangsdaten.ProfilID, jahrgangsdaten.Profil2ID, Landesschuelerrat"),
        QStringLiteral("FROM jahrgangsdaten"),
        QStringLiteral("  LEFT JOIN gruppe g ON (jahrgangsdaten.GruppeId = g.Id)"),
        QStringLiteral("  LEFT JOIN schulgliederung sg ON (g.SchulgliederungId = sg.Id)"),
        QStringLiteral("  LEFT JOIN schuljahr zs ON (sg.SchuljahrId=zs.Id)"),
        QStringLiteral("WHERE"),
        liste ? QStringLiteral("  ( g.Bezeichnung <> :SKG or g.Bezeichnung is null)")
              : QStringLiteral("  SchuelerId = :Id and ( g.Bezeichnung <> :SKG or g.Bezeichnung is null)"),
        // For a set, each pupil's records stay together, and records that end on the same day keep the order
        // of the key the single read walks.
        liste ? QStringLiteral("order by SchuelerId, IFNULL(EndDatum, 999999), Status, jahrgangsdaten.Id")
              : QStringLiteral("order by IFNULL(EndDatum, 999999)"),
    };
    QString text = zeilen.join(QLatin1Char('\r'));
    if (liste) {
        text.replace(QStringLiteral("Landesschuelerrat\rFROM"),
                     QStringLiteral("Landesschuelerrat, jahrgangsdaten.SchuelerId ListenSchluessel\rFROM"));
        // From the pupils to their records: as "SchuelerId IN (...)" the server read every record ever kept (each
        // school year's) and joined its group for a block of a few hundred pupils. Each pupil once, as IN has it.
        text.replace(QStringLiteral("FROM jahrgangsdaten\r"),
                     QStringLiteral("FROM (SELECT DISTINCT k.Id FROM ({P}) k) ks STRAIGHT_JOIN jahrgangsdaten ON "
                                    "(jahrgangsdaten.SchuelerId = ks.Id)\r"));
    }
    return text;
}

} // namespace

class TVisSchuelerJahrgangsdatenListe_Read : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TSchueler*>(parent) && qobject_cast<TSchuelerJahrgangsdatenListe*>(candidate));
    }

protected:
    bool AcceptsObject() override { return VisitedIs<TSchuelerJahrgangsdatenListe>({posEmpty}); }
    void PrepareStatement() override { Query().SetSQLText(SchuelerJahrgangsdatenSQL(false)); }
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

// The records of all pupils of an export list, one statement for the set. The pupil's reader empties its records'
// list, so only pupils already read are targets: the export list reads its records in a second run.
class TVisListenSchuelerJahrgangsdatenListe_Read : public TVisListenweise_Read<TVisSchuelerJahrgangsdatenListe_Read> {
protected:
    QString ListenSQL() const override { return SchuelerJahrgangsdatenSQL(true); }
    QString ListenSQLFuer(const TtiObjectList& liste) const override {
        return qobject_cast<const TExportSchuelerListe*>(&liste) ? ListenPersonenSQL(liste, ListenSQL()) : QString();
    }
    void SammleZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele) const override {
        for (TtiObject* schueler : liste)
            if (schueler->ObjectState() != posEmpty)
                ziele.emplace_back(schueler->OID().AsInteger(), static_cast<TSchueler*>(schueler)->Jahrgangsdaten());
    }
    void FillParams() override {
        TVisListenweise_Read::FillParams();
        Query().SetParamAsString(QStringLiteral("SKG"), QStringLiteral("0"));
    }
};

// The records of a group: every column but the pupil-side texts' school form. A row without group would be no stay in
// this group: the read fails rather than guess.
class TVisSchulgliederungenKlassenJahrgangsdatenListe_Read : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override { return !VonGruppeAus(parent, candidate); }

protected:
    bool AcceptsObject() override { return IstGruppenliste(Visited()) && Visited()->ObjectState() == posEmpty; }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   Id, UpdateCount, SchuelerId, Klassensprecher,   Schuelersprecher, Stadtschuelerrat, Kreisschuelerrat,   FoerderungId, LehrmittelausleiheId, LehrmittelBezahlt,   LehrmittelGezahlterBetrag, LehrmittelausleiheDatum, FoerderungAb,   GruppeId, Schulname, Jahrgangsstufe,   Schulgliederungbezeichnung, Gruppenbezeichnung,   Status, EndDatum, FoerderbedarfDeutschAb, ProfilID, Profil2ID, Landesschuelerrat FROM jahrgangsdaten WHERE   GruppeId = :Id )"));
    }
    void FillParams() override {
        const TtiObject* gruppe = Visited()->Owner();
        SetIdParam(Query(), QStringLiteral("Id"), gruppe ? gruppe->OID() : TOID());
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        std::unique_ptr<TAktiveJahrgangsdaten> jgd = NewItemFromRow<TAktiveJahrgangsdaten>();
        if (q.FieldIsNull(QStringLiteral("GruppeId")))
            throw Exception(ArtUnbestimmt(jgd->OID().AsString()));
        jgd->SetUUpdateCount(static_cast<int>(jgd->UpdateCount()));
        SetSchuelerId(*jgd, q);
        if (!q.FieldIsNull(QStringLiteral("Jahrgangsstufe")))
            jgd->SetJahrgangsstufeKombiGelesen(q.FieldAsInteger(QStringLiteral("Jahrgangsstufe")));
        ReadCommonFields(q, *jgd);
        jgd->SetObjectState(posClean);
        VisitedAs<TAktiveJahrgangsdatenListe>()->Add(std::move(jgd), false);
    }
};

// The records of a group by key, with what the tree shows of the pupil. While the application's record filter is
// active its statement (same columns, same parameter) replaces this one; with leavers hidden the pupils away under
// a time-limited procedure are left out. The row version is not read: the record's full read fills it.
class TVisAktiveJahrgangsdatenListe_ReadPK : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override { return !VonGruppeAus(parent, candidate); }

protected:
    bool AcceptsObject() override { return IstGruppenliste(Visited()) && Visited()->ObjectState() == posEmpty; }
    void PrepareStatement() override {
        TApplicationData& appData = AppData();
        FGefiltert = appData.FilterAktiv();
        if (FGefiltert) {
            Query().SetSQLText(appData.GetFilterJahrgangsdaten());
            return;
        }
        QString sql = QStringLiteral(
            R"(SELECT   j.Id, j.Status, j.Jahrgangsstufe, g.Klassenverbandart,   p.Id PersonId, p.Rufname, p.Nachname, p.Titel AS AdelsTitel, p.AkadTitel, p.NamensZusatz, p.Geschlecht FROM jahrgangsdaten j INNER JOIN person p ON (j.SchuelerId=p.Id) INNER JOIN gruppe g on g.id = GruppeID WHERE   GruppeId = :Id )");
        if (appData.AbgaengerAusblenden())
            sql += QStringLiteral("\r\n") + TApplicationData::GetFilterBefristeteVorgaenge_Gruppe();
        Query().SetSQLText(sql);
    }
    void FillParams() override {
        // The filter's statement carries the clause values as parameters of their own.
        if (FGefiltert)
            AppData().Filter().BindParams(Query().SqlQuery());
        const TtiObject* gruppe = Visited()->Owner();
        SetIdParam(Query(), QStringLiteral("Id"), gruppe ? gruppe->OID() : TOID());
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        const TSpalten& s = Spalten(q);
        auto jgd = std::make_unique<TAktiveJahrgangsdaten>(TZumLesen{});
        jgd->OID() = IdFieldByIndex(q, s.Id);
        jgd->SetStatus(static_cast<TJahrgangsdatenStatus>(q.FieldAsIntegerByIndex(s.Status)));
        if (!q.FieldIsNullByIndex(s.Jahrgangsstufe))
            jgd->SetJahrgangsstufeKombiGelesen(int(q.FieldAsIntegerByIndex(s.Jahrgangsstufe)));
        TSchueler& schueler = *jgd->GetSchueler();
        schueler.OID() = IdFieldByIndex(q, s.PersonId);
        schueler.SetRufname(q.FieldAsStringByIndex(s.Rufname));
        schueler.SetNachname(q.FieldAsStringByIndex(s.Nachname));
        schueler.SetAdelsTitel(q.FieldAsStringByIndex(s.AdelsTitel));
        schueler.SetAkadTitel(q.FieldAsStringByIndex(s.AkadTitel));
        schueler.SetNamenszusatz(q.FieldAsStringByIndex(s.NamensZusatz));
        schueler.SetGeschlecht(EnumFeldByIndex(
            q, s.Geschlecht, GeschlechtNamen(),
            [&schueler] { return PersonDatensatz(schueler.Nachname(), schueler.Rufname(), schueler.OID()); },
            QStringLiteral("Geschlecht")));
        schueler.SetObjectState(posPK);
        jgd->SetKlassenverbandart(static_cast<TKlassenverbandArt>(q.FieldAsIntegerByIndex(s.Klassenverbandart)));
        jgd->SetObjectState(posPK);
        VisitedAs<TAktiveJahrgangsdatenListe>()->Add(std::move(jgd), false);
    }

private:
    // The positions of the columns in the current result, found by name once per result (the filter's statement
    // has the same columns, maybe elsewhere); a column that is missing fails as a lookup by name would.
    struct TSpalten {
        const TtiQuery* Query = nullptr;
        quint64 Open = 0;
        int Id = -1, Status = -1, Jahrgangsstufe = -1, PersonId = -1, Rufname = -1, Nachname = -1, AdelsTitel = -1,
            AkadTitel = -1, NamensZusatz = -1, Geschlecht = -1, Klassenverbandart = -1;
    };
    const TSpalten& Spalten(const TtiQuery& q) {
        if (FSpalten.Query == &q && FSpalten.Open == q.OpenCount())
            return FSpalten;
        const auto index = [&q](const QString& name) {
            const int i = q.FieldIndex(name);
            if (i < 0)
                q.FieldIsNull(name); // raises the unknown field's error
            return i;
        };
        TSpalten s;
        s.Id = index(QStringLiteral("Id"));
        s.Status = index(QStringLiteral("Status"));
        s.Jahrgangsstufe = index(QStringLiteral("Jahrgangsstufe"));
        s.PersonId = index(QStringLiteral("PersonId"));
        s.Rufname = index(QStringLiteral("Rufname"));
        s.Nachname = index(QStringLiteral("Nachname"));
        s.AdelsTitel = index(QStringLiteral("AdelsTitel"));
        s.AkadTitel = index(QStringLiteral("AkadTitel"));
        s.NamensZusatz = index(QStringLiteral("NamensZusatz"));
        s.Geschlecht = index(QStringLiteral("Geschlecht"));
        s.Klassenverbandart = index(QStringLiteral("Klassenverbandart"));
        s.Query = &q;
        s.Open = q.OpenCount();
        FSpalten = s;
        return FSpalten;
    }

    bool FGefiltert = false;
    TSpalten FSpalten;
};

// The key-only lists of every unread group of a branch at once (the start is the branch's group list), or of every
// group of a school year whose branches have their groups read (the start is the year's branch list), for the tree
// that captions them all: the key reader's columns for the groups of the branch or year, with leavers hidden the
// single read's condition said for all the rows. While the record filter is active each group runs the filter's
// statement.
class TVisListenAktiveJahrgangsdatenListe_ReadPK : public TVisListenweise_Read<TVisAktiveJahrgangsdatenListe_ReadPK> {
protected:
    // The records of a whole year (thousands of rows, whole numbers and texts): each is made while the server still
    // joins the later ones, instead of after the last.
    bool StreamsRows() const override { return true; }
    // "{G}": the keys of the groups whose lists are read (see PrepareStatement).
    QString ListenSQL() const override {
        // The single read's condition keeps a row whose pupil is among the group's pupils (with a pupil row) that
        // are not away today; for a row of the group's own that is: a pupil row and not away. Said so directly: the
        // pupil row joined by its key (one at most per person), and the pupils away today gathered once for the
        // statement instead of once per row (a list without NULL, so that NOT IN means "not among them").
        const QString auswahl = QStringLiteral(
            R"(SELECT   j.Id, j.Status, j.Jahrgangsstufe, g.Klassenverbandart,   p.Id PersonId, p.Rufname, p.Nachname, p.Titel AS AdelsTitel, p.AkadTitel, p.NamensZusatz, p.Geschlecht, j.GruppeId ListenSchluessel FROM jahrgangsdaten j INNER JOIN person p ON (j.SchuelerId=p.Id) INNER JOIN gruppe g on g.id = GruppeID)");
        if (!AppData().AbgaengerAusblenden())
            return auswahl + QStringLiteral(" WHERE   j.GruppeId IN ({G}) ");
        return auswahl + QStringLiteral(R"( INNER JOIN schueler s ON s.Id = p.Id WHERE   j.GruppeId IN ({G})
and p.id not in ( select bv.schuelerid from befristetervorgang bv where bv.schuelerid is not null and %1 ))")
                             .arg(TBefristeterVorgang::AktuellAbgaengerRelevantSQL(QStringLiteral("bv")));
    }
    QString ListenSQLFuer(const TtiObjectList& liste) const override {
        if (AppData().FilterAktiv())
            return QString();
        if (qobject_cast<const TGruppenListe*>(&liste) || qobject_cast<const TSchulgliederungsListe*>(&liste))
            return ListenSQL();
        return QString();
    }
    void SammleZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele) const override {
        const auto gruppenDazu = [&ziele](const TGruppenListe& gruppen) {
            for (TtiObject* gruppe : gruppen)
                ziele.emplace_back(gruppe->OID().AsInteger(), static_cast<TGruppe*>(gruppe)->Jahrgangsdaten());
        };
        if (qobject_cast<const TSchulgliederungsListe*>(&liste)) {
            for (TtiObject* gliederung : liste)
                gruppenDazu(*static_cast<TSchulgliederung*>(gliederung)->Gruppen());
            return;
        }
        gruppenDazu(static_cast<const TGruppenListe&>(liste));
    }
    // The groups named by their keys (numbers the lists hold, never text): the server then weighs the year
    // records' group index against a scan by what it knows of these groups, where a condition on the groups'
    // branch made it read every record by the index (a second lookup each) even when they are all of the year.
    void PrepareStatement() override {
        QStringList gruppen;
        for (const qint64 schluessel : ZielSchluessel())
            gruppen << QString::number(schluessel);
        QString sql = ListenSQL();
        sql.replace(QLatin1String("{G}"), gruppen.join(QLatin1Char(',')));
        Query().SetSQLText(sql);
    }
    void FillParams() override {}
};

// The full read of one active record (also of a TJGD) that a key-only list holds.
class TVisAktiveJahrgangsdaten_ReadThis : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TAktiveJahrgangsdaten>({posEmpty, posPK}); }
    void PrepareStatement() override { Query().SetSQLText(kEinSatz); }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TAktiveJahrgangsdaten& jgd = *VisitedAs<TAktiveJahrgangsdaten>();
        const TtiQuery& q = Query();
        ReadVersion(jgd);
        jgd.SetUUpdateCount(static_cast<int>(jgd.UpdateCount()));
        ReadCommonFields(q, jgd);
        SetSchuelerId(jgd, q);
        jgd.SetJahrgangsstufeKombi(
            q.FieldIsNull(QStringLiteral("Jahrgangsstufe")) ? 0 : q.FieldAsInteger(QStringLiteral("Jahrgangsstufe")));
        jgd.SetObjectState(posClean);
    }
};

// The two pupil-function lists: each item a TJGD with the functions, its pupil's names and its group's level and
// kind of class. Each reader reads only the first list its walk accepts (the one the run was started on).
class TVisJGDListe_ReadAbs : public TVisOwnedQrySelectAbs {
protected:
    virtual bool MitGruppenbezeichnung() const = 0;
    void FillParams() override {
        const TtiObject* owner = Visited()->Owner();
        SetIdParam(Query(), QStringLiteral("ID"), owner ? owner->OID() : TOID());
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        std::unique_ptr<TJGD> jgd = NewItemFromRow<TJGD>();
        if (MitGruppenbezeichnung() && q.FieldIsNull(QStringLiteral("GruppeId")))
            throw Exception(ArtUnbestimmt(jgd->OID().AsString()));
        jgd->SetUUpdateCount(static_cast<int>(jgd->UpdateCount()));
        ReadFunktionen(q, *jgd);
        TSchueler& schueler = *jgd->GetSchueler();
        schueler.OID() = IdField(q, QStringLiteral("SchuelerId"));
        schueler.SetNachname(q.FieldAsString(QStringLiteral("Nachname")));
        schueler.SetRufname(q.FieldAsString(QStringLiteral("Rufname")));
        // Never read on their own: the lists edit functions only.
        schueler.SetObjectState(posClean);
        schueler.Verantwortliche()->SetObjectState(posClean);
        if (MitGruppenbezeichnung())
            jgd->SetGruppenbezeichnung(q.FieldAsString(QStringLiteral("Klassenbezeichnung")));
        jgd->SetKlassenverbandart(
            static_cast<TKlassenverbandArt>(q.FieldAsInteger(QStringLiteral("Klassenverbandart"))));
        jgd->SetJGDStufe(q.FieldAsInteger(QStringLiteral("JGDStufe")));
        jgd->SetStatus(static_cast<TJahrgangsdatenStatus>(q.FieldAsInteger(QStringLiteral("Status"))));
        jgd->SetObjectState(posClean);
        VisitedAs<TJGDListe>()->Add(std::move(jgd));
    }
};

class TVisSchulgliederungenJGDListe_Read : public TVisJGDListe_ReadAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !((qobject_cast<TGruppe*>(parent) || qobject_cast<TSchulgliederung*>(parent)) &&
                 qobject_cast<TJGDSListeForFunktionen*>(candidate));
    }

protected:
    bool MitGruppenbezeichnung() const override { return true; }
    bool AcceptsObject() override { return VisitedIs<TJGDSListeForFunktionen>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   p.Nachname, p.Rufname,   j.Id, j.UpdateCount, j.SchuelerId, j.Klassensprecher,   j.Schuelersprecher, j.Stadtschuelerrat, j.Kreisschuelerrat,   j.FoerderungId, j.LehrmittelausleiheId, j.LehrmittelBezahlt,   j.LehrmittelGezahlterBetrag, j.LehrmittelausleiheDatum, j.FoerderungAb,   j.GruppeId, j.Schulname,   j.Schulgliederungbezeichnung, j.Gruppenbezeichnung,   j.Status, j.EndDatum, j.FoerderbedarfDeutschAb, j.ProfilID, j.Profil2ID, j.Landesschuelerrat,   g.Bezeichnung Klassenbezeichnung, g.Klassenverbandart, g.Jahrgangsstufe as JGDStufe FROM jahrgangsdaten j inner join gruppe g on (g.ID = j.gruppeID /*and g.Bezeichnung <> '0' and g.Jahrgangsstufe > 0*/)inner join person p on (p.id = j.Schuelerid) WHERE   g.SchulgliederungID = :ID)"));
        FContinueVisiting = false;
    }
};

class TVisGruppenJGDListe_Read : public TVisJGDListe_ReadAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TGruppe*>(parent) && qobject_cast<TJGDSListeForKlassensprecher*>(candidate));
    }

protected:
    bool MitGruppenbezeichnung() const override { return false; }
    bool AcceptsObject() override { return VisitedIs<TJGDSListeForKlassensprecher>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   p.Nachname, p.Rufname,   j.Id, j.UpdateCount, j.SchuelerId, j.Klassensprecher,   j.Schuelersprecher, j.Stadtschuelerrat, j.Kreisschuelerrat,   j.FoerderungId, j.LehrmittelausleiheId, j.LehrmittelBezahlt,   j.LehrmittelGezahlterBetrag, j.LehrmittelausleiheDatum, j.FoerderungAb,   j.GruppeId, j.Schulname,   j.Schulgliederungbezeichnung, j.Gruppenbezeichnung,   j.Status, j.EndDatum, j.FoerderbedarfDeutschAb, j.ProfilID, j.Profil2ID, j.Landesschuelerrat,   g.Klassenverbandart, g.Jahrgangsstufe as JGDStufe FROM jahrgangsdaten j inner join gruppe g on (g.ID = j.gruppeID /*and g.Bezeichnung <> '0'*/)inner join person p on (p.id = j.Schuelerid) WHERE   g.ID = :ID)"));
        FContinueVisiting = false;
    }
};

class TVisJahrgangsdaten_Create : public TtiVisitorUpdate {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TJahrgangsdaten>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO jahrgangsdaten (  Id, UpdateCount, SchuelerId, Klassensprecher,   Schuelersprecher, Stadtschuelerrat, Kreisschuelerrat,   FoerderungId, LehrmittelausleiheId, LehrmittelBezahlt,   LehrmittelGezahlterBetrag, LehrmittelausleiheDatum, FoerderungAb,   GruppeId, Schulname,   Schulgliederungbezeichnung, Gruppenbezeichnung, Jahrgangsstufe, Schulform,   Status, EndDatum, FoerderbedarfDeutschAb, ProfilID, Profil2ID, Landesschuelerrat ) VALUES ( :Id, :UpdateCount, :SchuelerId, :Klassensprecher,   :Schuelersprecher, :Stadtschuelerrat, :Kreisschuelerrat,   :FoerderungId, :LehrmittelausleiheId, :LehrmittelBezahlt,   :LehrmittelGezahlterBetrag, :LehrmittelausleiheDatum, :FoerderungAb,   :GruppeId, :Schulname,   :Schulgliederungbezeichnung, :Gruppenbezeichnung, :Jahrgangsstufe, :Schulform,   :Status, :EndDatum, :FoerderbedarfDeutschAb, :ProfilID, :Profil2ID, :Landesschuelerrat ))"));
    }
    void FillParams() override {
        const auto& jgd = *VisitedAs<TJahrgangsdaten>();
        TtiQuery& q = Query();
        jgd.OID().AssignToTIQuery(q);
        q.SetParamAsInteger(QStringLiteral("UpdateCount"), jgd.UpdateCount());
        FillCommonParams(q, jgd);
        if (const auto* schuelerJgd = qobject_cast<const TSchuelerJahrgangsdaten*>(&jgd))
            FillSchuelerParams(q, *schuelerJgd);
        else if (const auto* aktiv = qobject_cast<const TAktiveJahrgangsdaten*>(&jgd))
            FillAktiveParams(q, *aktiv);
        else
            throw Exception(UnbekannteArt(jgd));
    }

private:
    static void FillSchuelerParams(TtiQuery& q, const TSchuelerJahrgangsdaten& jgd) {
        // A row without its pupil would belong to nobody and never be read again.
        const TSchueler* schueler = SchuelerVon(jgd);
        if (!schueler)
            throw Exception(QStringLiteral("Die Jahrgangsdaten %1 gehören zu keinem Schüler und können nicht "
                                           "gespeichert werden.")
                                .arg(jgd.OID().AsString()));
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
    static void FillAktiveParams(TtiQuery& q, const TAktiveJahrgangsdaten& jgd) {
        // The same for a record whose pupil copy has no identifier.
        const TSchueler* schueler = jgd.GetSchueler();
        if (!schueler || schueler->OID().IsNull())
            throw Exception(QStringLiteral("Die Jahrgangsdaten %1 gehören zu keinem Schüler und können nicht "
                                           "gespeichert werden.")
                                .arg(jgd.OID().AsString()));
        SetIdParam(q, QStringLiteral("SchuelerId"), schueler->OID());
        for (const char* name : {"Schulname", "Schulgliederungbezeichnung", "Gruppenbezeichnung", "Schulform"})
            q.SetParamIsNull(QString::fromLatin1(name), true);
        SetKombiStufeParam(q, jgd);
        SetIdParam(q, QStringLiteral("GruppeId"), GelesenGruppe(jgd).OID());
    }
};

const QString kUpdateSet = QStringLiteral(
    R"(UPDATE jahrgangsdaten SET  UpdateCount = :NewUpdateCount,  Klassensprecher = :Klassensprecher,  Schuelersprecher = :Schuelersprecher,  Stadtschuelerrat = :Stadtschuelerrat,  Kreisschuelerrat = :Kreisschuelerrat,  FoerderungId = :FoerderungId,  LehrmittelausleiheId = :LehrmittelausleiheId,  LehrmittelBezahlt = :LehrmittelBezahlt,  LehrmittelGezahlterBetrag = :LehrmittelGezahlterBetrag,  LehrmittelausleiheDatum = :LehrmittelausleiheDatum,  FoerderungAb = :FoerderungAb,  Status = :Status,  EndDatum = :EndDatum,  FoerderbedarfDeutschAb = :FoerderbedarfDeutschAb,  ProfilID = :ProfilID,  Profil2ID = :Profil2ID,  Landesschuelerrat = :Landesschuelerrat )");
const QString kUpdateWhere = QStringLiteral(R"(WHERE  (Id = :Id) AND (UpdateCount = :UpdateCount) )");

class TVisJGD_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TJGD>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(
                R"(UPDATE jahrgangsdaten SET  UpdateCount = :NewUpdateCount,  Klassensprecher = :Klassensprecher,  Schuelersprecher = :Schuelersprecher,  Stadtschuelerrat = :Stadtschuelerrat,  Kreisschuelerrat = :Kreisschuelerrat,  Landesschuelerrat = :Landesschuelerrat )") +
            QLatin1Char('\n') + kUpdateWhere);
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        FillFunktionParams(Query(), *VisitedAs<TJGD>());
    }
};

class TVisJahrgangsdaten_Update : public TVisOwnedQryUpdateCheck {
protected:
    // A group's change writes one row per pupil here: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsAtMost<TJahrgangsdaten>({posUpdate}) && !VisitedAs<TJGD>(); }
    void PrepareStatement() override {
        Query().SetSQLText(kUpdateSet + QLatin1Char('\n') + QStringLiteral(R"(, Jahrgangsstufe = :Jahrgangsstufe )") +
                           QLatin1Char('\n') + kUpdateWhere);
    }
    void FillParams() override {
        TVisOwnedQryUpdateCheck::FillParams();
        const auto& jgd = *VisitedAs<TJahrgangsdaten>();
        FillCommonParams(Query(), jgd);
        if (const auto* schuelerJgd = qobject_cast<const TSchuelerJahrgangsdaten*>(&jgd)) {
            // A stored NULL stays NULL: the level shown keeps following the group.
            if (schuelerJgd->JGStufeNull())
                Query().SetParamIsNull(QStringLiteral("Jahrgangsstufe"), true);
            else
                Query().SetParamAsInteger(QStringLiteral("Jahrgangsstufe"), schuelerJgd->Jahrgangsstufe());
        } else if (const auto* aktiv = qobject_cast<const TAktiveJahrgangsdaten*>(&jgd)) {
            SetKombiStufeParam(Query(), *aktiv);
        } else {
            throw Exception(UnbekannteArt(jgd));
        }
    }
};

class TVisJahrgangsdaten_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TJahrgangsdaten>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM jahrgangsdaten WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

void RegisterJahrgangsdatenVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisListenAktiveJahrgangsdatenListe_ReadPK>(
        QStringLiteral("TVisListenAktiveJahrgangsdatenListe_ReadPK"));
    registry.Add<TVisJahrgangsdaten_Read>(QStringLiteral("TVisJahrgangsdaten_Read"));
    registry.Add<TVisListenSchuelerJahrgangsdatenListe_Read>(
        QStringLiteral("TVisListenSchuelerJahrgangsdatenListe_Read"));
    registry.Add<TVisSchuelerJahrgangsdatenListe_Read>(QStringLiteral("TVisSchuelerJahrgangsdatenListe_Read"));
    registry.Add<TVisSchulgliederungenKlassenJahrgangsdatenListe_Read>(
        QStringLiteral("TVisSchulgliederungenKlassenJahrgangsdatenListe_Read"));
    registry.Add<TVisSchulgliederungenJGDListe_Read>(QStringLiteral("TVisSchulgliederungenJGDListe_Read"));
    registry.Add<TVisGruppenJGDListe_Read>(QStringLiteral("TVisGruppenJGDListe_Read"));
    registry.Add<TVisAktiveJahrgangsdatenListe_ReadPK>(QStringLiteral("TVisAktiveJahrgangsdatenListe_ReadPK"));
    registry.Add<TVisAktiveJahrgangsdaten_ReadThis>(QStringLiteral("TVisAktiveJahrgangsdaten_ReadThis"));
    registry.Add<TVisJahrgangsdaten_Create>(QStringLiteral("TVisJahrgangsdaten_Create"));
    registry.Add<TVisJGD_Update>(QStringLiteral("TVisJGD_Update"));
    registry.Add<TVisJahrgangsdaten_Update>(QStringLiteral("TVisJahrgangsdaten_Update"));
    registry.Add<TVisJahrgangsdaten_Delete>(QStringLiteral("TVisJahrgangsdaten_Delete"));
}
