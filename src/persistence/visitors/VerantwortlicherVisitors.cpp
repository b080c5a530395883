// Guardians, the pupil-guardian links and what is searched about guardians. The person row a guardian shares with
// every person is the person visitors' business; here only the guardian's own row and the link row. The guardian
// row has no version of its own (the person row's guards it) and is written unguarded. Save visitors leave the
// state alone: the link and the guardian become clean only after the group run committed.
#include "persistence/visitors/VerantwortlicherVisitors.h"

#include <QtCore/QStringList>
#include <limits>
#include <unordered_map>

#include "model/ApplicationData.h"
#include "model/ObjectHelpers.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/VerantwortlicheFindenListe.h"
#include "model/VerantwortlichenListe.h"
#include "model/VerantwortlicherReferenz.h"
#include "model/VerantwortlicherSchuelerRef.h"
#include "model/VorhandenenVerantwortlichenFindenListe.h"
#include "opf/VisitorUpdate.h"
#include "persistence/VisListenweiseRead.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

// The identifier of the object that owns the list; NULL for a list without owner.
void BindListOwnerId(TtiQuery& query, const TtiObject& list, const QString& name) {
    if (const TtiObject* owner = list.Owner())
        owner->OID().AssignToTIQuery(query, name);
    else
        query.SetParamIsNull(name, true);
}

// One guardian per identifier: the finders' rows repeat a guardian once per address and link.
void AddFoundGuardian(TtiObjectList& liste, const TtiQuery& query) {
    auto verantwortlicher = std::make_unique<TVerantwortlicher>();
    verantwortlicher->OID().AssignFromTIQuery(query);
    if (!liste.Find(verantwortlicher->OID()))
        liste.Add(std::unique_ptr<TtiObject>(std::move(verantwortlicher)));
}

void BindVerantwortlicher(TtiQuery& query, const TVerantwortlicher& verantwortlicher) {
    verantwortlicher.OID().AssignToTIQuery(query);
    query.SetParamAsBoolean(QStringLiteral("Erziehungsberechtigt"), verantwortlicher.Erziehungsberechtigt());
    query.SetParamAsBoolean(QStringLiteral("Umgangsberechtigt"), verantwortlicher.Umgangsberechtigt());
    query.SetParamAsInteger(QStringLiteral("Art"), verantwortlicher.Art());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// the finders

class TVisVerantwortlicherFinden_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TVerantwortlicheFindenListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(SELECT p3.Id, p3.Nachname, p3.Rufname, a3.Strasse, o3.PLZ
FROM person p3
  LEFT OUTER JOIN adresse a3 ON (p3.Id=a3.PersonId)
  LEFT OUTER JOIN ort o3 ON (a3.OrtId=o3.Id)
  LEFT OUTER JOIN verantwortlicher v3 ON (p3.Id=v3.Id)
  LEFT OUTER JOIN schuelerverantwortlicher sv3 ON (p3.Id=sv3.VerantwortlicherId)
WHERE (v3.Id IS NOT NULL) AND (sv3.SchuelerId IS NOT NULL) AND sv3.SchuelerId IN (
  SELECT p2.Id
  FROM person p2
    LEFT OUTER JOIN adresse a2 ON (p2.Id=a2.PersonId)
    LEFT OUTER JOIN ort o2 ON (a2.OrtId=o2.Id)
    LEFT OUTER JOIN schueler s2 ON (p2.Id=s2.Id)
    LEFT OUTER JOIN schuelerverantwortlicher sv2 ON (p2.Id=sv2.SchuelerId)
  WHERE (s2.Id IS NOT NULL) AND (sv2.VerantwortlicherId IS NOT NULL) AND sv2.VerantwortlicherId IN (
    SELECT p1.Id
    FROM person p1
      LEFT OUTER JOIN adresse a1 ON (p1.Id=a1.PersonId)
      LEFT OUTER JOIN ort o1 ON (a1.OrtId=o1.Id)
      LEFT OUTER JOIN verantwortlicher v1 ON (p1.Id=v1.Id)
    WHERE (v1.Id IS NOT NULL) AND (p1.Nachname=:Nachname) AND (a1.Strasse=:Strasse) AND (o1.PLZ=:PLZ)));)"));
    }
    void FillParams() override {
        const auto& liste = *VisitedAs<TVerantwortlicheFindenListe>();
        Query().SetParamAsString(QStringLiteral("Nachname"), liste.Nachname());
        Query().SetParamAsString(QStringLiteral("Strasse"), liste.Strasse());
        Query().SetParamAsString(QStringLiteral("PLZ"), liste.PLZ());
    }
    void MapRowToObject() override { AddFoundGuardian(*VisitedAs<TtiObjectList>(), Query()); }
};

// The persons of that name are few; the addresses of that place are all of a town's. The server is told to start
// from the name: from the place its plans walked every address there, for every guardian an import looks for.
class TVisVorhandenenVerantwortlichenFinden_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TVorhandenenVerantwortlichenFindenListe>({posEmpty}); }
    // Several searches (TVorhandenenVerantwortlichenFindenListe::AlleFinden) in one statement: the searches as a
    // table of their own, joined as the single statement joins, and for each the least identifier found. The
    // single statement takes the first row in the order of the name index, whose entries of equal names follow
    // their identifiers: the same guardian. The table is one list of rows: as a union of one SELECT per search the
    // server spent several milliseconds on each batch's statement before it looked at a row.
    const std::vector<TVorhandenenVerantwortlichenFindenListe::TSuche>& Suchen() {
        return VisitedAs<TVorhandenenVerantwortlichenFindenListe>()->Suchen();
    }
    void PrepareStatement() override {
        if (Suchen().empty()) {
            Query().SetSQLText(QStringLiteral(
                R"(SELECT STRAIGHT_JOIN p.Id, p.Nachname, p.Rufname, a.Strasse, o.PLZ FROM   person p   INNER JOIN verantwortlicher v ON (p.Id=v.Id)   LEFT OUTER JOIN adresse a ON (p.Id=a.PersonId)   LEFT OUTER JOIN ort o ON (a.OrtId=o.Id) WHERE   p.Nachname=:Nachname AND   p.Rufname=:Rufname AND   a.Strasse=:Strasse AND   o.PLZ=:PLZ LIMIT 1)"));
            return;
        }
        QStringList zeilen;
        for (std::size_t i = 0; i < Suchen().size(); ++i)
            zeilen << QStringLiteral(R"((:Nr%1, :Nachname%1, :Rufname%1, :Strasse%1, :PLZ%1))").arg(i);
        Query().SetSQLText(
            QStringLiteral(
                R"(WITH t (Nr, Nachname, Rufname, Strasse, PLZ) AS (VALUES %1) SELECT STRAIGHT_JOIN t.Nr, MIN(p.Id) AS Id FROM t   INNER JOIN person p ON (p.Nachname=t.Nachname AND p.Rufname=t.Rufname)   INNER JOIN verantwortlicher v ON (p.Id=v.Id)   INNER JOIN adresse a ON (p.Id=a.PersonId AND a.Strasse=t.Strasse)   INNER JOIN ort o ON (a.OrtId=o.Id AND o.PLZ=t.PLZ) GROUP BY t.Nr)")
                .arg(zeilen.join(QLatin1Char(','))));
    }
    void FillParams() override {
        const auto& liste = *VisitedAs<TVorhandenenVerantwortlichenFindenListe>();
        if (Suchen().empty()) {
            Query().SetParamAsString(QStringLiteral("Rufname"), liste.Rufname());
            Query().SetParamAsString(QStringLiteral("Nachname"), liste.Nachname());
            Query().SetParamAsString(QStringLiteral("Strasse"), liste.Strasse());
            Query().SetParamAsString(QStringLiteral("PLZ"), liste.PLZ());
            return;
        }
        for (std::size_t i = 0; i < Suchen().size(); ++i) {
            const auto& suche = Suchen()[i];
            const QString nr = QString::number(i);
            Query().SetParamAsInteger(QStringLiteral("Nr") + nr, qint64(i));
            Query().SetParamAsString(QStringLiteral("Rufname") + nr, suche.Rufname);
            Query().SetParamAsString(QStringLiteral("Nachname") + nr, suche.Nachname);
            Query().SetParamAsString(QStringLiteral("Strasse") + nr, suche.Strasse);
            Query().SetParamAsString(QStringLiteral("PLZ") + nr, suche.PLZ);
        }
    }
    void MapRowToObject() override {
        if (Suchen().empty()) {
            AddFoundGuardian(*VisitedAs<TtiObjectList>(), Query());
            return;
        }
        TOID id;
        id.AssignFromTIQuery(Query());
        VisitedAs<TVorhandenenVerantwortlichenFindenListe>()->SetTreffer(
            std::size_t(Query().FieldAsInteger(QStringLiteral("Nr"))), id);
    }
};

// ---------------------------------------------------------------------------------------------------------------
// schuelerverantwortlicher

// Each link arrives clean with a guardian that carries only its identifier; the later readers of the same run read
// the guardian's rows. Guardians of the same kind come in the order of their links, not as the server happens to
// hand them over.
class TVisSchuelerVerantwortlicherListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TSchuelerVerantwortlicherListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(SELECT sv.Id, sv.VerantwortlicherId
FROM schuelerverantwortlicher sv
  LEFT OUTER JOIN verantwortlicher v ON (sv.VerantwortlicherID = v.ID)
WHERE sv.SchuelerId = :SchuelerId
ORDER BY v.Art, sv.Id)"));
    }
    void FillParams() override { BindListOwnerId(Query(), *Visited(), QStringLiteral("SchuelerId")); }
    void MapRowToObject() override {
        auto link = std::make_unique<TSchuelerVerantwortlicher>();
        link->OID().AssignFromTIQuery(Query());
        auto verantwortlicher = std::make_unique<TVerantwortlicher>();
        verantwortlicher->OID().AssignFromTIQuery(Query(), QStringLiteral("VerantwortlicherId"));
        link->SetVerantwortlicher(std::move(verantwortlicher));
        link->SetObjectState(posClean);
        VisitedAs<TSchuelerVerantwortlicherListe>()->Add(std::move(link));
    }
};

// The order of the single read. The server leaves the order alone: ordered by the guardian's kind, it read every
// link stored and every guardian of them before it looked at the pupils asked for. Each pupil's list is put in that
// order once its links are read.
class TVisListenSchuelerVerantwortlicherListe_Read
    : public TVisListenweise_Read<TVisSchuelerVerantwortlicherListe_Read> {
protected:
    TPersonenZiele ZielArt() const override { return TPersonenZiele::Verantwortliche; }
    QString ListenSQL() const override {
        return QStringLiteral(R"(SELECT sv.Id, sv.VerantwortlicherId, sv.SchuelerId ListenSchluessel, v.Art VArt
FROM schuelerverantwortlicher sv
  LEFT OUTER JOIN verantwortlicher v ON (sv.VerantwortlicherID = v.ID)
WHERE sv.SchuelerId IN ({P}))");
    }
    void MapRowToObject() override {
        const TtiQuery& query = Query();
        const int art = query.FieldIndex(QStringLiteral("VArt"));
        // As the server orders: a link without a guardian (no kind) first.
        FArtJeLink[query.FieldAsInteger(QStringLiteral("Id"))] =
            query.FieldIsNullByIndex(art) ? std::numeric_limits<qint64>::min() : query.FieldAsIntegerByIndex(art);
        TVisListenweise_Read::MapRowToObject();
    }
    void CleanUp() override {
        const auto art = [this](const TtiObject* link) {
            const auto it = FArtJeLink.find(link->OID().AsInteger());
            return it == FArtJeLink.end() ? std::numeric_limits<qint64>::min() : it->second;
        };
        for (const QPointer<TtiObject>& ziel : Ziele())
            if (auto* links = qobject_cast<TSchuelerVerantwortlicherListe*>(ziel.data()))
                links->Sort([&](const TtiObject* a, const TtiObject* b) {
                    const qint64 artA = art(a), artB = art(b);
                    return artA != artB ? artA < artB : a->OID().AsInteger() < b->OID().AsInteger();
                });
        FArtJeLink.clear();
        TVisListenweise_Read::CleanUp();
    }

private:
    std::unordered_map<qint64, qint64> FArtJeLink; // the guardian's kind of each link read, by the link's key
};

class TVisSchuelerVerantwortlicher_Create : public TtiVisitorUpdate {
protected:
    // The exchange import saves a batch of pupils in one run: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TSchuelerVerantwortlicher>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO schuelerverantwortlicher (  Id, SchuelerId, VerantwortlicherId ) VALUES (  :Id, :SchuelerId, :VerantwortlicherId ))"));
    }
    void FillParams() override {
        const auto& link = *VisitedAs<TSchuelerVerantwortlicher>();
        link.OID().AssignToTIQuery(Query());
        if (const TtiObject* schueler = GetParent(link))
            schueler->OID().AssignToTIQuery(Query(), QStringLiteral("SchuelerId"));
        else
            Query().SetParamIsNull(QStringLiteral("SchuelerId"), true);
        if (const TVerantwortlicher* verantwortlicher = link.Verantwortlicher())
            verantwortlicher->OID().AssignToTIQuery(Query(), QStringLiteral("VerantwortlicherId"));
        else
            Query().SetParamIsNull(QStringLiteral("VerantwortlicherId"), true);
    }
};

class TVisSchuelerVerantwortlicher_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TSchuelerVerantwortlicher>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM schuelerverantwortlicher WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// ---------------------------------------------------------------------------------------------------------------
// verantwortlicher

class TVisVerantwortliche_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TVerantwortlichenListe>({posEmpty}); }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral(R"(SELECT  Id FROM  verantwortlicher )")); }
    void MapRowToObject() override {
        auto verantwortlicher = std::make_unique<TVerantwortlicher>();
        verantwortlicher->OID().AssignFromTIQuery(Query());
        VisitedAs<TVerantwortlichenListe>()->Add(std::move(verantwortlicher));
    }
};

// The kind goes through its setter, which refuses a number above 16.
class TVisVerantwortlicher_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override {
        return VisitedIs<TVerantwortlicher>({posEmpty, posPK}) && AppData().PersonEditable();
    }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT  Erziehungsberechtigt, Umgangsberechtigt, Art FROM  verantwortlicher WHERE  Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        TVerantwortlicher& verantwortlicher = *VisitedAs<TVerantwortlicher>();
        verantwortlicher.SetErziehungsberechtigt(Query().FieldAsBoolean(QStringLiteral("Erziehungsberechtigt")));
        verantwortlicher.SetUmgangsberechtigt(Query().FieldAsBoolean(QStringLiteral("Umgangsberechtigt")));
        verantwortlicher.SetArt(int(Query().FieldAsInteger(QStringLiteral("Art"))));
        verantwortlicher.SetObjectState(posClean);
    }
};

class TVisListenVerantwortlicher_Read : public TVisListenweise_Read<TVisVerantwortlicher_Read> {
protected:
    TPersonenZiele ZielArt() const override { return TPersonenZiele::Personen; }
    QString ListenSQL() const override {
        return QStringLiteral(
            R"(SELECT  Erziehungsberechtigt, Umgangsberechtigt, Art, Id ListenSchluessel FROM  verantwortlicher WHERE  Id IN ({PV}))");
    }
};

class TVisVerantwortlicher_Create : public TtiVisitorUpdate {
protected:
    // The exchange import saves a batch of pupils in one run: the rows of a run go set-based.
    bool SetBased() const override { return true; }
    bool AcceptsObject() override { return AcceptsOnly<TVerantwortlicher>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO verantwortlicher (  Id, Erziehungsberechtigt, Umgangsberechtigt, Art ) VALUES (  :Id, :Erziehungsberechtigt, :Umgangsberechtigt, :Art ))"));
    }
    void FillParams() override { BindVerantwortlicher(Query(), *VisitedAs<TVerantwortlicher>()); }
};

class TVisVerantwortlicher_Update : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TVerantwortlicher>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(UPDATE verantwortlicher SET   Erziehungsberechtigt = :Erziehungsberechtigt,   Umgangsberechtigt = :Umgangsberechtigt,   Art = :Art WHERE   Id = :Id)"));
    }
    void FillParams() override { BindVerantwortlicher(Query(), *VisitedAs<TVerantwortlicher>()); }
};

class TVisVerantwortlicher_Delete : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return AcceptsOnly<TVerantwortlicher>({posDelete}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(DELETE FROM verantwortlicher WHERE Id = :Id)"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
};

// ---------------------------------------------------------------------------------------------------------------
// a guardian's pupils

// Read only when the list itself is read, never on the way through its guardian.
class TVisVerantwortlicherSchuelerRefListe_Read : public TVisOwnedQrySelectAbs {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return !(qobject_cast<TVerantwortlicher*>(parent) &&
                 qobject_cast<TVerantwortlicherSchuelerRefListe*>(candidate));
    }

protected:
    bool AcceptsObject() override { return VisitedIs<TVerantwortlicherSchuelerRefListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(SELECT   p.Id, p.Nachname, p.Rufname, p.Namenszusatz, s.Abgangsdatum FROM person p INNER JOIN schuelerverantwortlicher sv ON (p.Id=sv.SchuelerId) INNER JOIN schueler s ON (s.ID = p.ID) WHERE   (sv.VerantwortlicherId = :VerantwortlicherId))"));
    }
    void FillParams() override { BindListOwnerId(Query(), *Visited(), QStringLiteral("VerantwortlicherId")); }
    void MapRowToObject() override {
        auto schueler = std::make_unique<TVerantwortlicherSchuelerRef>();
        schueler->OID().AssignFromTIQuery(Query());
        schueler->SetNachname(Query().FieldAsString(QStringLiteral("Nachname")));
        schueler->SetRufname(Query().FieldAsString(QStringLiteral("Rufname")));
        schueler->SetNamenszusatz(Query().FieldAsString(QStringLiteral("Namenszusatz")));
        schueler->SetAbgangsdatum(Query().FieldIsNull(QStringLiteral("Abgangsdatum"))
                                      ? TDateTime()
                                      : Query().FieldAsDateTime(QStringLiteral("Abgangsdatum")));
        schueler->SetObjectState(posClean);
        VisitedAs<TVerantwortlicherSchuelerRefListe>()->Add(std::move(schueler));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// the guardian references of the person search: one per link and year record of the pupil in a group

class TVisVerantwortlichenListe_Read : public TVisOwnedQrySelectAbs {
public:
    TVisVerantwortlichenListe_Read() { SetIterationStyle(isTopDownSinglePass); }

protected:
    bool AcceptsObject() override { return VisitedIs<TVerantwortlichenReferenzListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(SELECT v.id, v.schuelerid, v.VerantwortlicherId as VerantwortlicherID,
  pv.Nachname, pv.Rufname, pv.Geschlecht,
  ps.nachname as SchuelerNachname, ps.Rufname as SchuelerRufname, ps.Vornamen as SchuelerVornamen,
  ps.Geschlecht as SchuelerGeschlecht, j.Status as SchuelerStatus, g.Bezeichnung as Gruppe,
  sj.Bezeichnung SchuljahrBezeichnung, sf.Kuerzel, sj.id as SchuljahrID, sg.id as SchulgliederungID,
  g.id as GruppeID, j.id as JahrgangsdatenID, sj.Aktuell
FROM schuelerverantwortlicher v
  LEFT OUTER JOIN person pv ON (pv.id = v.verantwortlicherID)
  LEFT OUTER JOIN person ps ON (ps.id = v.schuelerid)
  LEFT OUTER JOIN jahrgangsdaten j ON (j.schuelerid = ps.id)
  LEFT OUTER JOIN gruppe g ON (g.id = j.gruppeid)
  LEFT OUTER JOIN schulgliederung sg ON (g.SchulgliederungId=sg.Id)
  LEFT OUTER JOIN schuljahr sj ON (sg.SchuljahrId=sj.Id)
  LEFT OUTER JOIN schulform sf ON (sg.SchulformId=sf.Id)
WHERE NOT ((sg.SchuljahrId IS NULL) OR (g.SchulgliederungId IS NULL) OR (j.GruppeId IS NULL))
ORDER BY pv.Nachname, pv.Rufname, v.VerantwortlicherID, ps.Nachname, ps.Rufname)"));
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        auto referenz = std::make_unique<TVerantwortlicherReferenz>();
        referenz->OID() = IdFieldByIndex(q, 0);
        referenz->SchuelerID() = IdFieldByIndex(q, 1);
        referenz->VerantwortlicherID() = IdFieldByIndex(q, 2);
        referenz->SetNachname(q.FieldAsStringByIndex(3));
        referenz->SetRufname(q.FieldAsStringByIndex(4));
        referenz->SetGeschlecht(static_cast<TGeschlecht>(EnumFeldByIndex(
            q, 5, GeschlechtNamen(),
            PersonDatensatz(referenz->Nachname(), referenz->Rufname(), referenz->VerantwortlicherID()))));
        referenz->SetSchuelerNachname(q.FieldAsStringByIndex(6));
        referenz->SetSchuelerRufname(q.FieldAsStringByIndex(7));
        referenz->SetSchuelerVornamen(q.FieldAsStringByIndex(8));
        referenz->SetSchuelerGeschlecht(static_cast<TGeschlecht>(EnumFeldByIndex(
            q, 9, GeschlechtNamen(),
            PersonDatensatz(referenz->SchuelerNachname(), referenz->SchuelerRufname(), referenz->SchuelerID()),
            QStringLiteral("Geschlecht"))));
        referenz->SetSchuelerStatus(static_cast<TJahrgangsdatenStatus>(q.FieldAsIntegerByIndex(10)));
        referenz->SetGruppe(q.FieldAsStringByIndex(11));
        referenz->SetSchuljahr(q.FieldAsStringByIndex(12));
        referenz->SetSchulformKuerzel(q.FieldAsStringByIndex(13));
        referenz->SchuljahrID() = IdFieldByIndex(q, 14);
        referenz->SchulgliederungID() = IdFieldByIndex(q, 15);
        referenz->GruppeID() = IdFieldByIndex(q, 16);
        referenz->JahrgangsdatenID() = IdFieldByIndex(q, 17);
        referenz->SetAktuell(q.FieldAsBooleanByIndex(18));
        VisitedAs<TVerantwortlichenReferenzListe>()->Add(std::move(referenz));
    }
};

void RegisterVerantwortlicherVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisListenVerantwortlicher_Read>(QStringLiteral("TVisListenVerantwortlicher_Read"));
    registry.Add<TVisListenSchuelerVerantwortlicherListe_Read>(
        QStringLiteral("TVisListenSchuelerVerantwortlicherListe_Read"));
    registry.Add<TVisVerantwortlicherFinden_Read>(QStringLiteral("TVisVerantwortlicherFinden_Read"));
    registry.Add<TVisSchuelerVerantwortlicherListe_Read>(QStringLiteral("TVisSchuelerVerantwortlicherListe_Read"));
    registry.Add<TVisVerantwortliche_Read>(QStringLiteral("TVisVerantwortliche_Read"));
    registry.Add<TVisVerantwortlicher_Read>(QStringLiteral("TVisVerantwortlicher_Read"));
    registry.Add<TVisVerantwortlicherSchuelerRefListe_Read>(
        QStringLiteral("TVisVerantwortlicherSchuelerRefListe_Read"));
    registry.Add<TVisVorhandenenVerantwortlichenFinden_Read>(
        QStringLiteral("TVisVorhandenenVerantwortlichenFinden_Read"));
    registry.Add<TVisVerantwortlicher_Create>(QStringLiteral("TVisVerantwortlicher_Create"));
    registry.Add<TVisSchuelerVerantwortlicher_Create>(QStringLiteral("TVisSchuelerVerantwortlicher_Create"));
    registry.Add<TVisVerantwortlicher_Update>(QStringLiteral("TVisVerantwortlicher_Update"));
    registry.Add<TVisSchuelerVerantwortlicher_Delete>(QStringLiteral("TVisSchuelerVerantwortlicher_Delete"));
    registry.Add<TVisVerantwortlicher_Delete>(QStringLiteral("TVisVerantwortlicher_Delete"));
    registry.Add<TVisVerantwortlichenListe_Read>(QStringLiteral("TVisVerantwortlichenListe_Read"));
}
