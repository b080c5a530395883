// The admission of pupils into an existing group and into a new group of a branch on the test server: the new
// year records the group saves and reads back, the placeholder record of a pupil without group deleted with its
// enrolment in the same save, and the admission data on the records' pupil copies.
#include "CatalogueDbTest.h"

#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/LehrerListe.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"

#include <QtCore/QDate>

namespace verko::test {
namespace {

// School year 20 (2015/16, running) with branch 21 and group 211 (1a, level 1).
class SchuelerAufnahmeTest : public CatalogueDbTest {
protected:
    // The rows form one chain, each pointing at the one before: school type 31, year 20, branch
    // 21, group 211. Gliederung() and the test look the last three up by these ids.
    // Ganztagsunterricht is not set here, so group 211 keeps the column's default, which the test
    // later expects to be 0.
    SchuelerAufnahmeTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (211, 0, '1a', 1, 21, 0, 0)");
        AppData().LehrerListe()->SetObjectState(posClean);
    }

    // Two pupils from id on: id+1 (first enrolment 2012) without group, its placeholder record id+1 holding the
    // loan and one enrolment (id+1); id+2 with two records from another school, the grade 5 not passed (2013) and
    // the grade 7 repeated (2014), the later its last.
    void ZweiSchueler(int id) {
        // Called with 1000 this gives Anna 1001 and Ben 1002. Ben's first record shares his id
        // 1002 and his second gets 1003, so one call uses up id + 1 to id + 3.
        const QString a = QString::number(id + 1), b = QString::number(id + 2), b2 = QString::number(id + 3);
        Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, 'Anna', 'Ohne', 'w'), "
                            "(%2, 'Ben', 'Extern', 'm')")
                 .arg(a, b));
        Exec(QStringLiteral("INSERT INTO schueler (Id, ErstEinschulJahr, Abgangsdatum, NachSchule) VALUES "
                            "(%1, 2012, NULL, ''), (%2, 2010, '2015-07-01', 'Gymnasium')")
                 .arg(a, b));
        // The first arg call fills %1 to %3 in one go, and the two single calls then take the
        // lowest marker left, %4 and then %5. Anna's record has GruppeId -1 and no EndDatum, while
        // both of Ben's have NULL as group and an end date.
        Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, "
                            "Jahrgangsstufe, LehrmittelBezahlt, LehrmittelGezahlterBetrag, Gruppenbezeichnung, "
                            "EndDatum) VALUES (%1, 0, %1, -1, 0, NULL, 1, 12.5, NULL, NULL), "
                            "(%2, 0, %2, NULL, %4, 5, 0, 0, '5b', '2013-07-01'), "
                            "(%3, 0, %2, NULL, %5, 7, 0, 0, '7b', '2014-07-01')")
                 .arg(a, b, b2)
                 .arg(int(jgdsNichtVersetzung))
                 .arg(int(jgdsWiederholung)));
        Exec(QStringLiteral("INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId) VALUES (%1, 0, %1)").arg(a));
    }

    // The OID has to be set before Read(), which has nothing else to tell it which pupil to load.
    // The list takes ownership and keeps the order of the ids.
    static std::unique_ptr<TSchuelerListe> Gelesen(std::initializer_list<int> ids) {
        auto liste = std::make_unique<TSchuelerListe>();
        for (int id : ids) {
            auto schueler = std::make_unique<TSchueler>();
            schueler->OID() = TOID(id);
            schueler->Read();
            liste->Add(std::move(schueler));
        }
        return liste;
    }

    // Year and branch lists are read only while still posEmpty. Later calls therefore find the
    // same loaded branch object, which the test needs when it compares the new group's Owner() by
    // address.
    TSchulgliederung& Gliederung() {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(20))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        return *gliederungen->Find(TOID(21));
    }
};

TEST_F(SchuelerAufnahmeTest, AdmittedPupilsAreSavedInTheGroupAndTheirPlaceholderRecordsGo) {
    // The first enrolment year expected for a first grade is the year in which the test runs, not
    // 2015 from the admission date, so it cannot be a constant.
    const int diesesJahr = QDate::currentDate().year();
    const struct {
        const char* name;
        int id;
        bool neueGruppe;
        const char* bezeichnung;
        int ersteinschulungAnna; // Ben's follows the same rule from 2010
    } cases[] = {
        {"into the existing first-grade group 1a", 1000, false, "1a", diesesJahr},
        {"into a new group 11b: no first grade, the enrolment year stays", 2000, true, "11b", 2012},
    };
    // Both cases run on the same database and AppData. The start ids 1000 and 2000 keep their
    // pupils and records apart, and the check on group 211 at the end of the loop depends on the
    // first case having run before the second.
    for (const auto& c : cases) {
        ZweiSchueler(c.id);
        const QString anna = QString::number(c.id + 1), ben = QString::number(c.id + 2);
        std::unique_ptr<TSchuelerListe> schueler = Gelesen({c.id + 1, c.id + 2});
        const TDateTime datum = TDateTime::EncodeDate(2015, 9, 1);

        // In the second case neu owns the group until the end of the pass. In the first the group
        // belongs to the branch's list, so gruppe is just a pointer to either.
        std::unique_ptr<TGruppe> neu;
        TGruppe* gruppe = nullptr;
        if (c.neueGruppe) {
            neu = TSchuelerListe::Aufnahme(*schueler, Gliederung(), 0, nullptr, datum, 0, 0, false, false, true, 11,
                                           QString::fromLatin1(c.bezeichnung));
            gruppe = neu.get();
            EXPECT_EQ(gruppe->ObjectState(), posCreate) << c.name;
            EXPECT_EQ(gruppe->Owner(), &Gliederung()) << c.name;
            EXPECT_EQ(gruppe->Jahrgangsstufe(), 11) << c.name;
            EXPECT_TRUE(gruppe->Ganztagsunterricht()) << c.name;
        } else {
            TGruppenListe& gruppen = *Gliederung().Gruppen();
            if (gruppen.ObjectState() == posEmpty)
                gruppen.Read();
            gruppe = gruppen.Find(TOID(211));
            ASSERT_NE(gruppe, nullptr);
            // Group 211 has no stored records yet, so once its list is loaded the two admitted
            // pupils are the only entries counted below.
            if (gruppe->Jahrgangsdaten()->ObjectState() == posEmpty)
                gruppe->Jahrgangsdaten()->Read();
            TSchuelerListe::Aufnahme(*schueler, *gruppe, 0, nullptr, datum);
        }
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE Id = " + anna), "1")
            << c.name << ": the placeholder record waits for the admission's save";
        // This has to be counted before the save, which adds Ben's record in the new group as a
        // third.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE SchuelerId = " + ben), "2")
            << c.name << ": records that have ended stay";

        // An assertion, since Items(0) and Items(1) are dereferenced next. They follow the order
        // of the admitted list: Anna, then Ben.
        ASSERT_EQ(gruppe->Jahrgangsdaten()->Count(), 2) << c.name;
        const TSchueler& kopieAnna = *gruppe->Jahrgangsdaten()->Items(0)->GetSchueler();
        const TSchueler& kopieBen = *gruppe->Jahrgangsdaten()->Items(1)->GetSchueler();
        EXPECT_EQ(kopieAnna.OID(), TOID(c.id + 1)) << c.name;
        EXPECT_EQ(kopieAnna.ErstEinschulJahr(), c.ersteinschulungAnna) << c.name;
        EXPECT_EQ(kopieBen.ErstEinschulJahr(), c.neueGruppe ? 2010 : diesesJahr) << c.name;
        EXPECT_EQ(kopieAnna.Wiederholer(), "") << c.name;
        EXPECT_EQ(kopieBen.Wiederholer(), "5,7") << c.name << ": the grades not passed and repeated";
        // Ben was stored with a leaving date of 2015-07-01 and 'Gymnasium' as his next school;
        // being admitted again clears both on the copy.
        EXPECT_TRUE(kopieBen.Abgangsdatum().IsEmpty()) << c.name;
        EXPECT_EQ(kopieBen.NachSchule(), "") << c.name;
        EXPECT_EQ(kopieAnna.Aufnahmedatum(), datum) << c.name;

        // The result is dropped on purpose: the call empties the collected writes, so the list
        // taken after the save holds that save's statements alone. Without it the second case
        // would count the first case's INSERT as well.
        Writes();
        TSchuelerListe::AufnahmeSpeichern(*gruppe, *schueler);
        const QStringList writes = Writes();
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE Id = " + anna), "0")
            << c.name << ": the placeholder record is deleted with the admission";
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung WHERE Id = " + anna), "0") << c.name << ": with its enrolment";
        EXPECT_EQ(writes.count(QStringLiteral("INSERT INTO jahrgangsdaten")), 1)
            << c.name << ": the two records in one statement: " << writes.join(", ").toStdString();
        // CONCAT_WS skips NULL but keeps an empty string. Anna's part ends in a bar,
        // "1001|2015-09-01|", only if her Wiederholer is stored as '' and not as NULL.
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', Id, DATE(Aufnahmedatum), Wiederholer) ORDER BY Id "
                         "SEPARATOR ' ') FROM schueler WHERE Id IN (" +
                         anna + ", " + ben + ")"),
                  anna + "|2015-09-01| " + ben + "|2015-09-01|5,7")
            << c.name << ": the admission data of the pupil copies are written with the group";
        const QString gruppeId = gruppe->OID().AsString();
        EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Bezeichnung, Jahrgangsstufe, SchulgliederungId, Ganztagsunterricht) "
                         "FROM gruppe WHERE Id = " +
                         gruppeId),
                  c.neueGruppe ? "11b|11|21|1" : "1a|1|21|0")
            << c.name;
        // For the first case this gives "1001:0:1:12.5 1002:0:0:0". Anna's 1 and 12.5 come from
        // her placeholder, Ben's zeros from his 2014 record. His older records have no group, so
        // the filter leaves them out.
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', SchuelerId, Status, LehrmittelBezahlt, "
                         "LehrmittelGezahlterBetrag) ORDER BY SchuelerId SEPARATOR ' ') FROM jahrgangsdaten WHERE "
                         "GruppeId = " +
                         gruppeId),
                  anna + ":0:1:12.5 " + ben + ":0:0:0")
            << c.name << ": the placeholder's loan comes along; Ben's last record has none";

        // A fresh group object carrying nothing but the id makes the records come from the
        // database instead of the lists already in memory.
        auto gelesen = std::make_unique<TGruppe>();
        gelesen->OID() = gruppe->OID();
        gelesen->Jahrgangsdaten()->Read();
        QStringList ids;
        for (const TAktiveJahrgangsdaten* jgd : *gelesen->Jahrgangsdaten())
            ids << jgd->GetSchueler()->OID().AsString();
        ids.sort();
        EXPECT_EQ(ids.join(' '), anna + ' ' + ben) << c.name << ": read back";
        // Two after the first case, and still two after the second, whose pupils 2001 and 2002
        // went into the new group.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = 211"), "2")
            << c.name << ": the existing group holds the pupils of the first case only";
    }
}

} // namespace
} // namespace verko::test
