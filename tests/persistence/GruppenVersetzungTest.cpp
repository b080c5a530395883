// The promotion of a group's year records into an existing group and into a new group of the next school year on
// the test server, under several option sets: the new records, their enrolments and the target's subject rules as
// saved by the target group and read back.
#include "CatalogueDbTest.h"

#include "model/AktiveJahrgangsdatenListe.h"
#include "model/FachVorgabenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/LehrerListe.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"

namespace verko::test {
namespace {

// School year 20 (2015/16, running) with branch 21 and group 211 (7a): rule German (41), Anna (1001) with an
// enrolment in German without course, Ben (1002) without enrolment. School year 30 with branch 31 and the
// existing groups 311 and 312 (8a, 8b), each with the rule Maths (42).
class GruppenVersetzungTest : public CatalogueDbTest {
protected:
    GruppenVersetzungTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1), "
             "(30, 0, '2016/17', 0)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20), "
             "(31, 0, 31, 30)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (211, 0, '7a', 7, 21, 0, 0), (311, 0, '8a', 8, 31, 0, 0), "
             "(312, 0, '8b', 8, 31, 0, 0)");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (41, 'Deutsch', 'D'), (42, 'Mathematik', 'M')");
        Exec("INSERT INTO fachvorgabe (Id, FachId, Von, Bis, GruppeId) VALUES (801, 41, 1, 2, 211), "
             "(802, 42, 1, 2, 311), (803, 42, 1, 2, 312)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'A', 'w'), "
             "(1002, 'Ben', 'B', 'm')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002)");
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status) VALUES "
             "(5001, 0, 1001, 211, 0), (5002, 0, 1002, 211, 0)");
        Exec("INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId, Von, Bis, FachId) VALUES "
             "(7001, 0, 5001, 1, 2, 41)");
        AppData().LehrerListe()->SetObjectState(posClean);
    }

    TSchulgliederung& Gliederung(qint64 jahrId, qint64 gliederungId) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(jahrId))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        return *gliederungen->Find(TOID(gliederungId));
    }
    TGruppe& Gruppe(qint64 jahrId, qint64 gliederungId, qint64 id) {
        TGruppenListe* gruppen = Gliederung(jahrId, gliederungId).Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        return *gruppen->Find(TOID(id));
    }
};

TEST_F(GruppenVersetzungTest, APromotedGroupSavesRecordsEnrolmentsAndRulesByTheOptions) {
    const struct {
        const char* name;
        qint64 ziel; // 0: a new group 8c of branch 31
        TVersetzungsOptionen optionen;
        const char* belegungen; // SchuelerId:FachId of the target's enrolments
        const char* vorgaben;   // FachId of the target's rules
    } cases[] = {
        {"existing group, no options: the target's rule only", 311, {}, "1001:42 1002:42", "42"},
        {"existing group, enrolments without course: they come along with the source's rules",
         312,
         {voBelegungenOhneKursUebernehmen},
         "1001:41 1001:42 1002:41 1002:42",
         "41 42"},
        {"new group, no options: nothing", 0, {}, "", ""},
        {"new group, rules taken over", 0, {voFaechervorgabenInNeueGruppeUebernehmen}, "1001:41 1002:41", "41"},
        {"new group, rules and enrolments: the copied enrolment covers the rule, nothing twice",
         0,
         {voFaechervorgabenInNeueGruppeUebernehmen, voBelegungenOhneKursUebernehmen},
         "1001:41 1002:41",
         "41"},
    };
    TGruppe& quelle = Gruppe(20, 21, 211);
    quelle.Jahrgangsdaten()->Read();
    quelle.FachVorgaben()->Read();
    for (const auto& c : cases) {
        std::unique_ptr<TGruppe> neu;
        TGruppe* ziel = nullptr;
        if (c.ziel == 0) {
            neu = quelle.Versetzung(*quelle.Jahrgangsdaten(), Gliederung(30, 31), QStringLiteral("8c"), jgdsVersetzung,
                                    8, false, false, false, false, false, c.optionen, 0);
            ziel = neu.get();
            EXPECT_EQ(ziel->ObjectState(), posCreate) << c.name;
        } else {
            ziel = &Gruppe(30, 31, c.ziel);
            ziel->Jahrgangsdaten()->Read();
            quelle.Versetzung(*quelle.Jahrgangsdaten(), *ziel, jgdsVersetzung, c.optionen, 0);
        }
        ASSERT_EQ(ziel->Jahrgangsdaten()->Count(), 2) << c.name;
        for (const TAktiveJahrgangsdaten* jgd : *ziel->Jahrgangsdaten()) {
            EXPECT_EQ(jgd->ObjectState(), posCreate) << c.name;
            EXPECT_EQ(jgd->Status(), jgdsNormal) << c.name << ": the new stay is current";
        }

        ziel->Save();
        const QString id = ziel->OID().AsString();
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(SchuelerId, ':', Status) ORDER BY SchuelerId SEPARATOR ' ') "
                         "FROM jahrgangsdaten WHERE GruppeId = " +
                         id),
                  "1001:0 1002:0")
            << c.name;
        EXPECT_EQ(Scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT(j.SchuelerId, ':', b.FachId) ORDER BY j.SchuelerId, "
                         "b.FachId SEPARATOR ' '), '') FROM belegung b JOIN jahrgangsdaten j ON "
                         "(b.JahrgangsdatenId = j.Id) WHERE j.GruppeId = " +
                         id),
                  c.belegungen)
            << c.name;
        EXPECT_EQ(Scalar("SELECT IFNULL(GROUP_CONCAT(FachId ORDER BY FachId SEPARATOR ' '), '') FROM fachvorgabe "
                         "WHERE GruppeId = " +
                         id),
                  c.vorgaben)
            << c.name;

        auto gelesen = std::make_unique<TGruppe>();
        gelesen->OID() = ziel->OID();
        gelesen->Jahrgangsdaten()->Read();
        QStringList schueler;
        for (const TAktiveJahrgangsdaten* jgd : *gelesen->Jahrgangsdaten())
            schueler << jgd->GetSchueler()->OID().AsString();
        schueler.sort();
        EXPECT_EQ(schueler.join(' '), "1001 1002") << c.name << ": read back";
    }
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Status) ORDER BY Id SEPARATOR ' ') FROM jahrgangsdaten "
                     "WHERE GruppeId = 211"),
              "5001:0 5002:0")
        << "the source records stay as they are; the caller ends them";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung WHERE JahrgangsdatenId = 5001"), "1");
}

} // namespace
} // namespace verko::test
