// Courses, subjects and subject rules on the test server: a branch's course list with the open courses of the
// year and the enrolment counts, NULL for a subject that no longer resolves, the logical delete of subjects, the
// subject rules of a group, range errors in rows, and a branch with groups and courses copied into the next year
// and read back.
#include "CatalogueDbTest.h"

#include "base/Exception.h"
#include "model/FachVorgabenListe.h"
#include "model/FaecherListe.h"
#include "model/GruppenListe.h"
#include "model/KurseListe.h"
#include "model/LehrerListe.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "model/Schule.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"

namespace verko::test {
namespace {

// With leavers hidden (the default) Ben's enrolments are not counted, and Chor, whose only pupil he is, stays in
// the list with 0. Year 20 (2015/16) with branches 21 (Hauptschule, key 3) and 22 (Grundschule); year 10 (2014/15) with
// branch 11; year 30 (2016/17) without branches. Subjects 51 Deutsch, 52 Mathe, 53 Latein (deleted).
class KursFachDbTest : public CatalogueDbTest {
protected:
    // The rows must be in the database before a test touches the application data, because the
    // helpers below read a list on first use and then keep it. The tests compare against these ids
    // and counts, so a changed row shifts the expected strings further down.
    KursFachDbTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS'), "
             "(32, 'Grundschule', 1, 'GS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0), "
             "(20, 0, '2015/16', 1), (30, 0, '2016/17', 0)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10), "
             "(21, 0, 31, 20), (22, 0, 32, 20)");
        // Mathe starts with UpdateCount 3, which its logical delete has to raise to 4. The highest
        // Fachfolge, 3, sits on the deleted Latein, so MaxFachfolge shows whether deleted subjects
        // count.
        Exec("INSERT INTO fach (Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, Kategorie, Ausgewaehlt, StatRel, "
             "Fachfolge, Fachkonferenz) VALUES (51, 0, 0, 'Deutsch', 'DE', 0, 1, 1, 1, 1), "
             "(52, 3, 0, 'Mathe', 'MA', 0, 1, 0, 2, 0), (53, 0, 1, 'Latein', 'LA', 1, 0, 0, 3, 0)");
        // Bis stands before Von in the column list. Chor and Theater are both open, but Theater
        // hangs on branch 11 of year 10 and must not turn up in a list of year 20. Werken shares
        // Chor's branch without being open, so it must stay out of branch 21's list.
        Exec("INSERT INTO kurs (Id, UpdateCount, Bezeichnung, Bis, Von, FachId, Spezial, TypId, SchulgliederungId, "
             "LehrerId, Niveau, OffenerKurs, Art, GrWechsel, Wochentag) VALUES "
             "(211, 2, 'M1', 2, 1, 52, 'x', 0, 21, 901, 0, 0, 1, 1, 2), "
             "(212, 0, 'D1', 1, 1, 51, NULL, 0, 21, NULL, 5, 0, 0, 0, 0), "
             "(221, 0, 'Chor', 2, 1, NULL, NULL, 0, 22, NULL, 5, 1, 3, 0, 0), "
             "(222, 0, 'Werken', 2, 1, NULL, NULL, 0, 22, NULL, 5, 0, 0, 0, 0), "
             "(111, 0, 'Theater', 2, 1, NULL, NULL, 0, 11, NULL, 5, 1, 0, 0, 0)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (2101, '5a', 5, 21)");
        Exec("INSERT INTO person (Id, Rufname, Nachname) VALUES (1001, 'Anna', 'Da'), (1002, 'Ben', 'Weg')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002)");
        // Both pupils sit in a group of branch 21, so Ben's enrolment in Chor, a course of branch
        // 22, crosses branches.
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 2101, 0), "
             "(5002, 1002, 2101, 0)");
        // Ben is abroad today: with leavers hidden his enrolment is not counted.
        Exec("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES "
             "(6001, 'Auslandsaufenthalt', DATE_SUB(CURDATE(), INTERVAL 5 DAY), DATE_ADD(CURDATE(), INTERVAL 5 DAY), "
             "1002)");
        // M1 gets both pupils and Chor only Ben, which gives counts of 2 and 1 with leavers shown,
        // and 1 and 0 with them hidden. D1 and Werken have no enrolment.
        Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, FachId) VALUES (7001, 5001, 211, 52), "
             "(7002, 5002, 211, 52), (7003, 5002, 221, NULL)");
        // Declares the teacher list loaded without reading it, so a teacher id such as 902 does
        // not resolve through it. The state goes with the application data and has to be set again
        // after FreeAppData before courses are read.
        AppData().LehrerListe()->SetObjectState(posClean);
    }

    // Reads the list of years only while it is empty, so repeated calls hand out the same object
    // until FreeAppData. The callers use the result unchecked and must pass an id that exists.
    TSchuljahr* Jahr(qint64 id) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        return jahre->Find(TOID(id));
    }
    // The flag full counts only for the first call on a year, because a list that is no longer
    // posEmpty is not read again. A later call with another value returns what the first one
    // loaded; a test that needs a different read has to free the application data first.
    TSchulgliederung* Gliederung(qint64 jahrId, qint64 id, bool full) {
        TSchulgliederungsListe* liste = Jahr(jahrId)->Schulgliederungen();
        if (liste->ObjectState() == posEmpty)
            liste->Read(full);
        return liste->Find(TOID(id));
    }

    // "name:Belegungszahl:own|open" in list order.
    static QString Kurse(const TSchulgliederung& gliederung) {
        // The last part of each entry comes from the course's branch pointer: own if it is the
        // given branch, open if it is null, other if it is some different branch. Chor is
        // therefore open in the list of branch 21 but own in that of branch 22.
        QStringList kurse;
        for (const TKurs* kurs : *gliederung.Kurse())
            kurse << QStringLiteral("%1:%2:%3")
                         .arg(kurs->Bezeichnung())
                         .arg(kurs->Belegungszahl())
                         .arg(kurs->GetSchulgliederung() == &gliederung ? "own"
                              : kurs->GetSchulgliederung()              ? "other"
                                                                        : "open");
        return kurse.join(' ');
    }
};

TEST_F(KursFachDbTest, ABranchsCourseListHoldsTheOpenCoursesOfTheYear) {
    for (bool ohneAbgaenger : {true, false}) {
        // The counts are fixed when the list is read, so the option has to be set before the read,
        // and the old lists have to go for the second pass to read at all.
        Options().SetAbgaengerAusblenden(ohneAbgaenger);
        FreeAppData();
        AppData().LehrerListe()->SetObjectState(posClean);
        TSchulgliederung* gliederung = Gliederung(20, 21, true);
        // Chor comes in from branch 22 because it is open; Werken (not open) and Theater (another
        // year) stay out. Showing leavers adds Ben to Chor and to M1, so 0 becomes 1 and 1 becomes
        // 2.
        EXPECT_EQ(Kurse(*gliederung), ohneAbgaenger ? "Chor:0:open D1:0:own M1:1:own" : "Chor:1:open D1:0:own M1:2:own")
            << ohneAbgaenger;
    }
    // The list is still the one from the last pass of the loop. In the expected state text the
    // first number is the row's UpdateCount, 2 for this course, and the second is one higher.
    const TKurs& m1 = *Gliederung(20, 21, true)->Kurse()->Find(TOID(211));
    EXPECT_EQ(State(m1), "posClean 2/3");
    // Course 211 has different values for Von and Bis, so exchanged columns would show here;
    // course 212 below has 1 for both and could not reveal that.
    EXPECT_EQ(std::pair(m1.Von(), m1.Bis()), std::pair(1, 2));
    EXPECT_EQ(m1.FachId(), TOID(52));
    EXPECT_EQ(m1.LehrerId(), TOID(901));
    EXPECT_EQ(m1.Spezial(), "x");
    EXPECT_EQ(m1.Niveau(), knGrundlegend);
    EXPECT_EQ(m1.Art(), baWahlpflicht);
    EXPECT_TRUE(m1.GrWechsel());
    EXPECT_EQ(m1.GetWochentag(), wtDi);
    EXPECT_EQ(m1.Caption(), "M1 [Di]");
    const TKurs& d1 = *Gliederung(20, 21, true)->Kurse()->Find(TOID(212));
    EXPECT_EQ(std::pair(d1.Von(), d1.Bis()), std::pair(1, 1));
    // Not full: the courses stay unread.
    FreeAppData();
    EXPECT_EQ(Gliederung(20, 22, false)->Kurse()->ObjectState(), posEmpty);
    // The option outlives FreeAppData, as the loop above relies on, so it is put back to its
    // default by hand.
    Options().SetAbgaengerAusblenden(true);
}

// The full read of a year's branch list reads the course lists of all its branches in one statement, each list
// with what its own read gives it; while a course-list read ends after its first list, the first list alone is read,
// as before.
TEST_F(KursFachDbTest, TheCourseListsOfAYearsBranchesAreReadInOneStatement) {
    // Counts the course statements logged since the last clearing and then clears the log, so two
    // calls in a row do not count the same read twice. Lines marked [Params] are left out, which
    // keeps a statement from counting once more through its parameter line.
    const auto kursStatements = [this] {
        int statements = 0;
        for (const QString& line : SqlLog())
            statements += line.contains(QStringLiteral("FROM kurs k")) && !line.contains(QStringLiteral("[Params]"));
        ClearLog();
        return statements;
    };
    const auto neu = [] {
        FreeAppData();
        AppData().LehrerListe()->SetObjectState(posClean);
    };
    for (bool ohneAbgaenger : {true, false}) {
        Options().SetAbgaengerAusblenden(ohneAbgaenger);
        neu();
        // The reference for the comparison: with full off the course lists arrive unread, and each
        // is then filled by its own Read.
        QStringList einzeln;
        for (qint64 id : {21, 22}) {
            TSchulgliederung* gliederung = Gliederung(20, id, false);
            gliederung->Kurse()->Read();
            einzeln << Kurse(*gliederung);
        }
        // The literal strings pin the single reads down first; otherwise the two ways of reading
        // could agree on the same wrong result.
        EXPECT_EQ(einzeln,
                  QStringList({ohneAbgaenger ? "Chor:0:open D1:0:own M1:1:own" : "Chor:1:open D1:0:own M1:2:own",
                               ohneAbgaenger ? "Chor:0:own Werken:0:own" : "Chor:1:own Werken:0:own"}));
        neu();
        // Loads the years and then drops the log, which still holds the course statements of the
        // single reads above. Without the clearing they would be added to the one statement
        // expected below.
        Jahr(20);
        ClearLog();
        QStringList zusammen;
        // The call for 21 triggers the full read of the whole year; the call for 22 finds the list
        // loaded. Both course lists must therefore be posClean after a single course statement.
        for (qint64 id : {21, 22}) {
            TSchulgliederung* gliederung = Gliederung(20, id, true);
            EXPECT_EQ(gliederung->Kurse()->ObjectState(), posClean) << ohneAbgaenger;
            zusammen << Kurse(*gliederung);
        }
        EXPECT_EQ(kursStatements(), 1) << ohneAbgaenger;
        EXPECT_EQ(zusammen, einzeln) << ohneAbgaenger;
    }
    Options().SetAbgaengerAusblenden(true);
    neu();
    Jahr(20);
    ClearLog();
    {
        // The reading mode holds for the lifetime of this object, so the read has to happen inside
        // the block.
        const TLesemodus nurKurse(ELesemodus::NachKursWeiter, false);
        Gliederung(20, 21, true);
    }
    EXPECT_EQ(kursStatements(), 1);
    // Outside the block the branch list is already loaded and is not read again, so these checks
    // see what the shortened read left behind: branch 21 complete, branch 22 without the two
    // courses its own read would give.
    EXPECT_EQ(Kurse(*Gliederung(20, 21, true)), "Chor:0:open D1:0:own M1:1:own");
    EXPECT_EQ(Gliederung(20, 22, true)->Kurse()->Count(), 0) << "the read ended after the first list";
    EXPECT_EQ(Writes(), QStringList());
}

// With PersonEditable off, Read returns without courses and leaves the list posEmpty instead of
// posClean. That keeps it open for a later read, and the same call after the block brings D1, M1
// and the open Chor.
TEST_F(KursFachDbTest, WithoutPersonEditableNoCourseListIsRead) {
    TSchulgliederung* gliederung = Gliederung(20, 21, false);
    {
        const TLesemodus nurSchluessel(ELesemodus::PersonEditable, false);
        gliederung->Kurse()->Read();
        EXPECT_EQ(gliederung->Kurse()->Count(), 0);
        EXPECT_EQ(gliederung->Kurse()->ObjectState(), posEmpty);
    }
    gliederung->Kurse()->Read();
    EXPECT_EQ(gliederung->Kurse()->Count(), 3);
}

TEST_F(KursFachDbTest, ACourseIsWrittenWithTheSubjectAndTeacherThatResolve) {
    TSchulgliederung* gliederung = Gliederung(20, 22, true);
    std::unique_ptr<TKurs> neu = TtiObject::CreateNew<TKurs>();
    neu->SetBezeichnung(QStringLiteral("Sport"));
    neu->SetFachId(TOID(4711));  // not in the school's subject list
    neu->SetLehrerId(TOID(902)); // not in the teacher list
    neu->SetBis(1);
    neu->SetNiveau(knEKurs);
    neu->SetWochentag(wtFr);
    // Add takes over ownership, so the plain pointer is kept beforehand for the rest of the test.
    TKurs* kurs = neu.get();
    gliederung->Kurse()->Add(std::move(neu));
    // Discards the writes logged so far, so that the next call shows those of the save alone.
    Writes();
    kurs->Save();
    EXPECT_EQ(Writes(), QStringList{"INSERT INTO kurs"});
    const QString id = kurs->OID().AsString();
    // CONCAT_WS skips NULL values, hence ISNULL for the two ids that did not resolve; both must
    // give 1. Branch 22 was never set on the course but comes from the list it was added to, and
    // Von 1 is the value of a new course.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', SchulgliederungId, Bezeichnung, Von, Bis, Niveau, Wochentag, "
                     "ISNULL(FachId), ISNULL(LehrerId)) FROM kurs WHERE Id = " +
                     id),
              "22|Sport|1|1|3|5|1|1");

    // A subject taken from the school's list resolves, so its id 51 is now written where NULL
    // stood, and the update raises UpdateCount from 0 to 1.
    kurs->SetFach(AppData().Schule()->Faecher()->Find(TOID(51)));
    kurs->SetOffenerKurs(true);
    kurs->Save();
    EXPECT_EQ(Writes(), QStringList{"UPDATE kurs"});
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, FachId, OffenerKurs) FROM kurs WHERE Id = " + id), "1|51|1");

    // Simulates another user's change: the row goes to 9 while the object still holds 1. The save
    // must be refused and the course must stay posUpdate, so that the change still counts as
    // unsaved.
    Exec("UPDATE kurs SET UpdateCount = 9 WHERE Id = " + id);
    kurs->SetSpezial(QStringLiteral("neu"));
    EXPECT_THROW(kurs->Save(), EConcurrentDataModification);
    EXPECT_EQ(kurs->ObjectState(), posUpdate);

    // The row still carries 9, and yet the delete is expected to go through: unlike the update it
    // is not held to the count. The row really disappears, whereas a deleted subject keeps its
    // row.
    kurs->SetDeleted(true);
    kurs->Save();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM kurs WHERE Id = " + id), "0");
}

// The other rows use levels up to 5, so 6 is the first value beyond them. Both ways to a course
// are covered, the full read of the year's branches and the read of a single course by its id, and
// neither may turn the value into a level.
TEST_F(KursFachDbTest, ACourseRowOutsideTheLevelsFailsTheRead) {
    Exec("UPDATE kurs SET Niveau = 6 WHERE Id = 212");
    TSchulgliederungsListe* liste = Jahr(20)->Schulgliederungen();
    EXPECT_THROW(liste->Read(true), ERangeError);
    TKurs kurs;
    kurs.OID().SetAsInteger(212);
    EXPECT_THROW(kurs.Read(), ERangeError);
}

TEST_F(KursFachDbTest, SubjectsAreDeletedLogicallyAndComeBackDeleted) {
    TFaecherListe* faecher = AppData().Schule()->Faecher();
    ASSERT_EQ(faecher->Count(), 3);
    EXPECT_EQ(faecher->Find(TOID(53))->ObjectState(), posDeleted);
    const TFach& deutsch = *faecher->Find(TOID(51));
    EXPECT_EQ(State(deutsch), "posClean 0/1");
    EXPECT_EQ(deutsch.Kennzahl(), "DE");
    EXPECT_TRUE(deutsch.StatRel());
    EXPECT_TRUE(deutsch.Fachkonferenz());
    // The deleted Latein holds the 3, so deleted subjects keep their place in the order and the
    // new subject below gets 3 + 1 = 4.
    EXPECT_EQ(faecher->MaxFachfolge(), 3);

    std::unique_ptr<TFach> neu = TtiObject::CreateNew<TFach>();
    neu->SetBezeichnung(QStringLiteral("Englisch"));
    neu->SetKennzahl(QStringLiteral("EN"));
    neu->SetKategorie(fkFremdsprache);
    neu->SetFachfolge(faecher->MaxFachfolge() + 1);
    TFach* englisch = neu.get();
    faecher->Add(std::move(neu));
    englisch->Save();
    const QString id = englisch->OID().AsString();
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Deleted, Kennzahl, Kategorie, Ausgewaehlt, Fachfolge) FROM fach WHERE "
                     "Id = " +
                     id),
              "0|EN|1|1|4");

    // Deleting a subject is an UPDATE that sets Deleted and raises the count from 3 to 4. The
    // object ends as posDeleted, and courses or rules that refer to the subject can still find it.
    TFach* mathe = faecher->Find(TOID(52));
    mathe->SetDeleted(true);
    Writes();
    mathe->Save();
    EXPECT_EQ(Writes(), QStringList{"UPDATE fach"});
    EXPECT_EQ(mathe->ObjectState(), posDeleted);
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Deleted, UpdateCount) FROM fach WHERE Id = 52"), "1|4");

    // An update makes a deleted row active again.
    Exec("UPDATE fach SET Deleted = 1 WHERE Id = 51");
    // The direct statement left UpdateCount alone, so the object's count still matches the row and
    // the save is accepted.
    faecher->Find(TOID(51))->SetBezeichnung(QStringLiteral("Deutsch!"));
    faecher->Find(TOID(51))->Save();
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Deleted, Bezeichnung) FROM fach WHERE Id = 51"), "0|Deutsch!");

    // Read singly, the deleted Mathe comes back posClean, while the list read gave the deleted
    // Latein as posDeleted. The state of a subject read this way does not tell whether its row is
    // deleted.
    TFach einzeln;
    einzeln.OID().SetAsInteger(52);
    einzeln.Read();
    EXPECT_EQ(State(einzeln), "posClean 4/5");
    EXPECT_EQ(einzeln.Bezeichnung(), "Mathe");
}

TEST_F(KursFachDbTest, AGroupsSubjectRulesAreReadOnlyWhilePersonsAreEditable) {
    Exec("INSERT INTO fachvorgabe (Id, UpdateCount, FachId, Von, Bis, LehrerId, GruppeId, FremdsprachenTyp) VALUES "
         "(8001, 1, 51, 2, 2, NULL, 2101, 0), (8002, 0, 52, 1, 2, 901, 2101, 2)");
    TSchulgliederung* gliederung = Gliederung(20, 21, false);
    TGruppe* gruppe = nullptr;
    {
        // The mode holds back only the rules: the group itself is read and found, and its rule
        // list stays posEmpty until the explicit read after the block.
        const TLesemodus nurSchluessel(ELesemodus::PersonEditable, false);
        gliederung->Gruppen()->Read();
        gruppe = gliederung->Gruppen()->Find(TOID(2101));
        ASSERT_NE(gruppe, nullptr);
        EXPECT_EQ(gruppe->FachVorgaben()->ObjectState(), posEmpty);
    }
    gruppe->FachVorgaben()->Read();
    ASSERT_EQ(gruppe->FachVorgaben()->Count(), 2);
    const TFachVorgabe& zweites = *gruppe->FachVorgaben()->Find(TOID(8001));
    EXPECT_EQ(State(zweites), "posClean 1/2");
    EXPECT_EQ(std::pair(zweites.Von(), zweites.Bis()), std::pair(2, 2));
    EXPECT_TRUE(zweites.LehrerId().IsNull());
    const TFachVorgabe& mathe = *gruppe->FachVorgaben()->Find(TOID(8002));
    EXPECT_EQ(mathe.LehrerId(), TOID(901));
    EXPECT_EQ(mathe.FremdsprachenTyp(), fstZweite);
    EXPECT_EQ(mathe.GetGruppe(), gruppe);

    // Bis is not set here, yet the row must hold 2 like Von; the group id 2101 comes from the list
    // the rule is added to.
    std::unique_ptr<TFachVorgabe> neu = TtiObject::CreateNew<TFachVorgabe>();
    neu->SetFach(AppData().Schule()->Faecher()->Find(TOID(53))); // deleted subjects still resolve
    neu->SetVon(2);
    TFachVorgabe* vorgabe = neu.get();
    gruppe->FachVorgaben()->Add(std::move(neu));
    gruppe->FachVorgaben()->Find(TOID(8002))->SetBis(1);
    gruppe->FachVorgaben()->Find(TOID(8001))->SetDeleted(true);
    Writes();
    // Saving the group reaches its rules, and as the group itself has not changed, no statement
    // for its own row may appear.
    gruppe->Save();
    EXPECT_EQ(Writes(), (QStringList{"INSERT INTO fachvorgabe", "UPDATE fachvorgabe", "DELETE FROM fachvorgabe"}));
    // Rule 8001 is gone and 8002 has its Bis lowered from 2 to 1. The rows are sorted by id and
    // the new rule is expected last, so its generated id has to lie above 8002.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', Id, FachId, Von, Bis, GruppeId) ORDER BY Id) FROM "
                     "fachvorgabe"),
              QStringLiteral("8002|52|1|1|2101,%1|53|2|2|2101").arg(vorgabe->OID().AsString()));
}

// The copy takes the courses along, as new courses in the new year's scheme; the groups stay in their year.
TEST_F(KursFachDbTest, ABranchWithGroupsAndCoursesCopiedIntoTheNextYearIsReadBack) {
    TSchulgliederung* quelle = Gliederung(20, 21, true);
    // The groups are loaded on purpose: the copy has to leave them behind even when they are there
    // to be copied, not merely because they were unread.
    quelle->Gruppen()->Read();
    ASSERT_EQ(quelle->Gruppen()->Count(), 1);
    TSchuljahr* ziel = Jahr(30);
    ziel->Schulgliederungen()->Read(true);
    std::unique_ptr<TSchulgliederung> kopie = quelle->KopieErzeugen(*ziel, {skoKurse});
    // The id exists before the save and has to be noted now, because the copy is moved into the
    // target list below.
    const qint64 kopieId = kopie->OID().AsInteger();
    kopie->Save();
    ziel->Schulgliederungen()->Add(std::move(kopie));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM kurs WHERE SchulgliederungId = 21"), "2");

    // Everything has to come from the database again, so the lists are dropped; the pointers to
    // the source and to the target year must not be used after this.
    FreeAppData();
    AppData().LehrerListe()->SetObjectState(posClean);
    TSchulgliederung* gelesen = Gliederung(30, kopieId, true);
    ASSERT_NE(gelesen, nullptr);
    // Enrolments are not copied, so M1 falls from 1 to 0. Chor is missing because it belongs to
    // another branch and is open only within year 20.
    EXPECT_EQ(Kurse(*gelesen), "D1:0:own M1:0:own");
    const TKurs& m1 = *gelesen->Kurse()->Items(1);
    // The source course had level 0, knGrundlegend, so the level is converted during the copy
    // rather than carried over.
    EXPECT_EQ(m1.Niveau(), knGKurs) << "2016/17 Hauptschule uses the new scheme";
    EXPECT_EQ(m1.GetWochentag(), wtDi);
    EXPECT_EQ(m1.FachId(), TOID(52));
    EXPECT_NE(m1.OID(), TOID(211));
    gelesen->Gruppen()->Read();
    EXPECT_EQ(gelesen->Gruppen()->Count(), 0);
}

} // namespace
} // namespace verko::test
