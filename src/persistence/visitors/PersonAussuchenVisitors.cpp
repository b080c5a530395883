// The person picker. Its statement depends on the class of the visited list, tested from the most special class
// on; each row becomes a pupil, a teacher or a guardian by the first of its three kind columns that is not NULL,
// and a row without any is skipped. Teachers on leave, seconded or gone are left out while the application hides
// leavers.
#include "persistence/visitors/PersonAussuchenVisitors.h"

#include "model/ApplicationData.h"
#include "model/GruppenVerantwortlichenListe.h"
#include "model/LehrerListe.h"
#include "model/PersonenInGruppeListe.h"
#include "model/SchuelerListe.h"
#include "model/VerantwortlichenListe.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisUtils.h"
#include "persistence/VisitorFactoryRegistry.h"

namespace {

const QString cPersonSpalten = QStringLiteral(
    "Rufname, Nachname, Titel AS AdelsTitel, AkadTitel, Geburtsdatum, Geschlecht, Namenszusatz, Identnummer");

const QString cLehrerFilter = QStringLiteral(
    " and (not l.zzbeurlaubt) and ((l.abgeordnetan = '') or (l.abgeordnetan is null)) and ((Abgang is null) or "
    "(Abgang > :LehrerAbgangsdatum))");

const QString cSchuelerSQL = QStringLiteral(
    R"(SELECT   NULL as VerantwortlicherId, s.Id as SchuelerId, NULL as LehrerId, p.Id, p.Deleted, p.UpdateCount,   Rufname, Nachname, Titel AS AdelsTitel, AkadTitel, Geburtsdatum, Geschlecht, Namenszusatz, Identnummer FROM person p   INNER JOIN schueler s ON (p.Id=s.Id) WHERE  s.Id NOT IN (SELECT SchuelerId FROM jahrgangsdaten WHERE GruppeId IS NOT NULL AND Status = 0) AND   NOT p.Deleted AND (s.Abgangsdatum IS NULL OR s.Abgangsdatum = '1899-12-30'))");

const QString cLehrerSQL = QStringLiteral(
    R"(SELECT   NULL as VerantwortlicherId, NULL as SchuelerId, l.Id as LehrerId, p.Id, p.Deleted, p.UpdateCount,   Rufname, Nachname, Titel AS AdelsTitel, AkadTitel, Geburtsdatum, Geschlecht, Namenszusatz, Identnummer FROM person p   INNER JOIN lehrer l ON (p.Id=l.Id)   WHERE   NOT p.Deleted)");

const QString cGruppenVerantwortlicheSQL = QStringLiteral(
    R"(SELECT DISTINCT   p.Id as VerantwortlicherId, NULL as SchuelerId, NULL as LehrerId, p.Id, p.Deleted, p.UpdateCount,   p.Rufname, p.Nachname, p.Titel AS AdelsTitel, p.AkadTitel, p.Geburtsdatum, p.Geschlecht, p.Namenszusatz, Identnummer FROM   gruppe g INNER JOIN jahrgangsdaten j ON (g.Id=j.GruppeId  AND j.Status=0)            INNER JOIN schuelerverantwortlicher sv ON (j.SchuelerId=sv.SchuelerId)            INNER JOIN person p ON (sv.VerantwortlicherId=p.Id) WHERE (g.Id = :GruppeId) AND (NOT p.Deleted))");

// The join of the branch: every branch for -1, else only the list's.
QString SchulgliederungJoin(int schulgliederungId) {
    if (schulgliederungId == -1)
        return QStringLiteral("  left outer join schulgliederung sg on sg.id = g.schulgliederungid");
    return QStringLiteral("  inner join schulgliederung sg on sg.id = g.schulgliederungid  and sg.ID = :SgID");
}

// Statement A: the guardians of the pupils of the running school year.
QString VerantwortlicheSQL(int schulgliederungId) {
    return QStringLiteral("SELECT v.id, v.Id as VerantwortlicherId, NULL as SchuelerId, NULL as LehrerId, p.Id, "
                          "p.Deleted, p.UpdateCount, ") +
           cPersonSpalten +
           QStringLiteral(
               " FROM person p INNER JOIN verantwortlicher v ON (p.Id=v.Id) left outer join schuelerverantwortlicher "
               "sv on sv.verantwortlicherID = v.id left outer join schueler s on s.id = sv.schuelerID left outer "
               "join jahrgangsdaten ja on (ja.schuelerid = sv.schuelerid AND ja.Status=0) left outer join gruppe g on "
               "g.id = ja.gruppeid") +
           SchulgliederungJoin(schulgliederungId) +
           QStringLiteral(" left outer join schuljahr sj on sj.id = sg.schuljahrID WHERE NOT p.Deleted and sj.Aktuell "
                          "= 1");
}

// Statement B: the guardians of the group's pupils, the group's pupils and every teacher.
QString PersonenInGruppeSQL() {
    const QString spalten = QStringLiteral(" p.Nachname, p.Rufname, p.Titel AS AdelsTitel, p.AkadTitel, "
                                           "p.Geburtsdatum, p.Geschlecht, p.Namenszusatz, p.Identnummer, p.Id, "
                                           "p.Deleted, p.UpdateCount, ");
    return QStringLiteral(" SELECT ") + spalten +
           QStringLiteral(
               "v.Id as VerantwortlicherId, NULL as SchuelerId, NULL as LehrerId, g.Bezeichnung as GruppeBezeichnung, "
               "j.GruppeId FROM gruppe g INNER JOIN jahrgangsdaten j ON (g.Id=j.GruppeId AND g.Id=:GruppeId AND "
               "j.Status=0) LEFT JOIN schueler s ON (s.Id=j.SchuelerId) LEFT JOIN schuelerverantwortlicher sv ON "
               "(sv.SchuelerId=s.Id) LEFT JOIN verantwortlicher v ON (v.Id=sv.VerantwortlicherId) LEFT JOIN person p "
               "ON (p.Id=v.Id)") +
           QStringLiteral(" UNION SELECT ") + spalten +
           QStringLiteral("NULL as VerantwortlicherId, j.SchuelerId as SchuelerId, NULL as LehrerId, g.Bezeichnung "
                          "as GruppeBezeichnung, j.GruppeId FROM gruppe g INNER JOIN jahrgangsdaten j ON "
                          "(g.Id=j.GruppeId AND g.Id=:GruppeId AND j.Status=0) LEFT JOIN person p ON "
                          "(p.Id=j.SchuelerId)") +
           QStringLiteral(" UNION SELECT ") + spalten +
           QStringLiteral("NULL as VerantwortlicherId, NULL as SchuelerId, l.Id as LehrerId, NULL as "
                          "GruppeBezeichnung, NULL as GruppeId FROM person p  INNER JOIN lehrer l ON (p.Id=l.Id)  "
                          "WHERE   NOT p.Deleted");
}

// Statement C: the teachers, the guardians and the pupils of the running school year. A guardian comes once per
// link to a pupil and group of that year, a pupil once per group. Each part finds its keys from the running year
// down (year, branches, groups, their normal year records), in that order (the optimiser would start from the
// year records of every year kept), and reads the persons by key afterwards: the parts cannot share a row (each
// fills another kind column), so they need no duplicate pass over the whole result, only over their own keys.
QString AllePersonenSQL(int schulgliederungId, bool lehrerFilter) {
    const QString zweig = schulgliederungId == -1 ? QString() : QStringLiteral(" and sg.ID = :SgID");
    const QString jahrgaenge =
        QStringLiteral(" FROM schuljahr sj inner join schulgliederung sg on sg.schuljahrID = sj.id") + zweig +
        QStringLiteral(" inner join gruppe g on g.schulgliederungid = sg.id inner join jahrgangsdaten ja on "
                       "(ja.gruppeid = g.id and ja.status = 0) inner join schueler s on s.id = ja.schuelerid");
    return QStringLiteral("SELECT  NULL as VerantwortlicherId, Null as SchuelerId, l.Id as LehrerId, p.Id, "
                          "p.Deleted, p.UpdateCount,  ") +
           cPersonSpalten +
           // A person without a teacher row would give a row of no kind, which becomes nobody.
           QStringLiteral(",  Null as SchulgliederungID, Null as GruppeID FROM person p   INNER JOIN lehrer l ON "
                          "(p.Id=l.Id)   WHERE   NOT p.Deleted") +
           (lehrerFilter ? cLehrerFilter : QString()) +
           QStringLiteral(" UNION ALL SELECT  k.VerantwortlicherId, NULL as SchuelerId, Null as LehrerId, p.Id, "
                          "p.Deleted, p.UpdateCount, ") +
           cPersonSpalten +
           QStringLiteral(
               ", k.SchulgliederungID, k.GruppeID FROM (SELECT DISTINCT STRAIGHT_JOIN v.Id as "
               "VerantwortlicherId, v.VerantwortlicherId as PersonId, sg.ID as SchulgliederungID, g.id as GruppeID") +
           jahrgaenge +
           QStringLiteral(" inner join schuelerverantwortlicher v on v.SchuelerID = s.Id WHERE sj.aktuell = 1) k "
                          "INNER JOIN person p ON p.Id = k.PersonId WHERE NOT p.Deleted") +
           QStringLiteral(" UNION ALL SELECT null as VerantwortlicherId, k.SchuelerId, Null as LehrerId, p.Id, "
                          "p.Deleted, p.UpdateCount, ") +
           cPersonSpalten +
           QStringLiteral(", k.SchulgliederungID, k.GruppeID FROM (SELECT DISTINCT STRAIGHT_JOIN s.Id as SchuelerId, "
                          "sg.ID as SchulgliederungID, g.id as GruppeID") +
           jahrgaenge +
           QStringLiteral(" WHERE sj.aktuell = 1) k INNER JOIN person p ON p.Id = k.SchuelerId WHERE NOT p.Deleted");
}

std::unique_ptr<TPerson> PersonDerZeile(const TtiQuery& q) {
    if (!q.FieldIsNull(QStringLiteral("SchuelerId")))
        return std::make_unique<TSchueler>();
    if (!q.FieldIsNull(QStringLiteral("LehrerId")))
        return std::make_unique<TLehrer>();
    if (!q.FieldIsNull(QStringLiteral("VerantwortlicherId")))
        return std::make_unique<TVerantwortlicher>();
    return nullptr;
}

} // namespace

class TVisPersonAussuchen_ReadPK : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override {
        bAbgangsdatum = false;
        return VisitedIs<TPersonenListe>({posEmpty});
    }
    void PrepareStatement() override {
        const TtiObject* liste = Visited();
        const int sgId = VisitedAs<TPersonenListe>()->SchulgliederungID();
        const bool ausblenden = AppData().AbgaengerAusblenden();
        QString sql;
        if (qobject_cast<const TSchuelerListe*>(liste)) {
            sql = cSchuelerSQL;
        } else if (qobject_cast<const TLehrerListe*>(liste)) {
            sql = cLehrerSQL;
            bAbgangsdatum = ausblenden;
        } else if (qobject_cast<const TGruppenVerantwortlichenListe*>(liste)) {
            sql = cGruppenVerantwortlicheSQL;
        } else if (qobject_cast<const TVerantwortlichenListe*>(liste)) {
            sql = VerantwortlicheSQL(sgId);
        } else if (qobject_cast<const TPersonenInGruppeListe*>(liste)) {
            sql = PersonenInGruppeSQL();
            bAbgangsdatum = ausblenden;
        } else {
            // The teacher filter stands inside, after the teachers' part.
            Query().SetSQLText(AllePersonenSQL(sgId, ausblenden));
            bAbgangsdatum = ausblenden;
            SetContinueVisiting(false);
            return;
        }
        if (bAbgangsdatum)
            sql += cLehrerFilter;
        Query().SetSQLText(sql);
        SetContinueVisiting(false);
    }
    void FillParams() override {
        const TtiObject* liste = Visited();
        if (auto* inGruppe = qobject_cast<const TPersonenInGruppeListe*>(liste))
            inGruppe->GruppeId().AssignToTIQuery(Query(), QStringLiteral("GruppeId"));
        else if (auto* gruppenVerantwortliche = qobject_cast<const TGruppenVerantwortlichenListe*>(liste))
            gruppenVerantwortliche->GruppeId().AssignToTIQuery(Query(), QStringLiteral("GruppeId"));
        else if (const int sgId = VisitedAs<TPersonenListe>()->SchulgliederungID(); sgId >= 0 && BenutztSgID())
            Query().SetParamAsInteger(QStringLiteral("SgID"), sgId);
        if (bAbgangsdatum)
            Query().SetParamAsDateTime(QStringLiteral("LehrerAbgangsdatum"), TDateTime::Now());
    }
    void MapRowToObject() override {
        const TtiQuery& q = Query();
        std::unique_ptr<TPerson> person = PersonDerZeile(q);
        if (!person)
            return;
        person->OID().AssignFromTIQuery(q);
        ReadVersion(*person);
        person->SetRufname(q.FieldAsString(QStringLiteral("Rufname")));
        person->SetNachname(q.FieldAsString(QStringLiteral("Nachname")));
        person->SetAdelsTitel(q.FieldAsString(QStringLiteral("AdelsTitel")));
        person->SetAkadTitel(q.FieldAsString(QStringLiteral("AkadTitel")));
        person->SetGeburtsdatum(q.FieldAsDateTime(QStringLiteral("Geburtsdatum")).DatePart());
        person->SetGeschlecht(EnumFeld(q, QStringLiteral("Geschlecht"), GeschlechtNamen(),
                                       PersonDatensatz(person->Nachname(), person->Rufname(), person->OID())));
        person->SetNamenszusatz(q.FieldAsString(QStringLiteral("Namenszusatz")));
        person->SetIdentNummer(q.FieldAsString(QStringLiteral("Identnummer")));
        person->SetObjectState(q.FieldAsString(QStringLiteral("Deleted")) == QStringLiteral("1") ? posDeleted : posPK);
        static_cast<TtiObjectList*>(Visited())->Add(std::unique_ptr<TtiObject>(std::move(person)));
    }

private:
    // Only the statements with a branch join name the branch.
    bool BenutztSgID() const { return Query().ParamNames().contains(QStringLiteral("SgID"), Qt::CaseInsensitive); }
    bool bAbgangsdatum = false;
};

void RegisterPersonAussuchenVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisPersonAussuchen_ReadPK>(QStringLiteral("TVisPersonAussuchen_ReadPK"));
}
