// The course assignment offscreen on the test server, on clones of the tree's objects: opening per class with its
// caption and lists, assignments that are new, widened or unchanged, a branch's course never for another branch's
// pupil, course mode with its visibility and the removal, and the copy of a course's enrolment (only the pupils
// the target lacks, a second copy inserting nothing, a failing row leaving nothing).
#include "operations/KurseZuweisenForm.h"
#include "OperationsTestSupport.h"
#include "persistence/CatalogueDbTest.h"

#include "model/Filter.h"
#include "model/FilterKlausel.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Kurs.h"
#include "model/KursbelegungKopie.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/VerkoLog.h"
#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <functional>

namespace verko::test {
namespace {

// Year 200 with branch 210 (Oberschule: group 6a with Anna, Ben and Dora, who left) and branch 220 (Gymnasium:
// group 6g with Cem). Courses of 210: D1 (whole year), M1 (half-year 1), D2 and D3 (whole year), the open AG;
// of 220: E1. Ben takes D1 for half-year 1, Anna M1; Dora took D1.
class KurseZuweisenFormTest : public CatalogueDbTest {
protected:
    // The log is installed first, because the copy cases count and read the rows it writes. Status
    // 4 marks Dora as having left, and OffenerKurs 1 makes AG the open course although it is
    // stored under branch 210. Ben's enrolment 6001 carries a mark, so a case can tell whether
    // changing the row keeps it.
    KurseZuweisenFormTest() {
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(Db())));
        umgebung.Ui = &ui;
        umgebung.Params = [this] { return SqlParamsFor(Db()); };
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS'), "
             "(11, 'Gymnasium', 'GYM')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (200, '23/24', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (210, 10, 200), (220, 11, 200)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (211, '6a', 6, 210), "
             "(221, '6g', 6, 220)");
        Exec("INSERT INTO kurs (Id, Bezeichnung, SchulgliederungId, Von, Bis, OffenerKurs) VALUES "
             "(701, 'D1', 210, 1, 2, 0), (702, 'M1', 210, 1, 1, 0), (703, 'E1', 220, 1, 2, 0), "
             "(704, 'AG', 210, 1, 2, 1), (705, 'D2', 210, 1, 2, 0), (706, 'D3', 210, 1, 2, 0)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Arndt', 'w'), "
             "(1002, 'Ben', 'Berg', 'm'), (1003, 'Cem', 'Celik', 'm'), (1004, 'Dora', 'Dorn', 'w')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003), (1004)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 211, 0), "
             "(5002, 1002, 211, 0), (5003, 1003, 221, 0), (5004, 1004, 211, 4)");
        Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, Von, Bis, BewertungsArt1, BewertungsWert1) VALUES "
             "(6001, 5002, 701, 1, 1, 1, 3), (6002, 5001, 702, 1, 1, 0, NULL), (6003, 5004, 701, 1, 2, 0, NULL)");
        // The tree is read after the inserts; rows a case adds to belegung later are seen by the
        // dialog opened afterwards.
        AppData().SchuljahrListe()->Read();
    }
    // The filter switch and the log are global, and the log was created with this test's database,
    // so both are taken back here.
    ~KurseZuweisenFormTest() override {
        AppData().SetFilterAktiv(false);
        // The test databases are reused; a trigger would outlive the case.
        Exec("DROP TRIGGER IF EXISTS keine_kopie");
        SetVerkoLog(nullptr);
    }

    TSchuljahr& Jahr() { return *AppData().SchuljahrListe()->Find(TOID(200)); }
    // The branches are loaded on first use and not read again, so references from earlier calls go
    // on naming the same objects; the filter case keeps pointers from several of these helpers
    // side by side. The id must exist, since the result is dereferenced.
    TSchulgliederung& Gliederung(qint64 id) {
        TSchulgliederungsListe* liste = Jahr().Schulgliederungen();
        if (liste->ObjectState() == posEmpty)
            liste->Read(true);
        return *liste->Find(TOID(id));
    }
    // Goes through Gliederung(210), which loads the branches first; the groups are then read once
    // in the same way.
    TGruppe& Gruppe6a() {
        TGruppenListe* gruppen = Gliederung(210).Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        return *gruppen->Find(TOID(211));
    }
    // Collects one column of the top-level rows in display order, so a comparison covers both
    // content and sorting. Column 0 is the name; in the course list column 6 names the branch.
    static QStringList Zeilen(QTreeWidget* liste, int spalte = 0) {
        QStringList zeilen;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            zeilen << liste->topLevelItem(i)->text(spalte);
        return zeilen;
    }
    static QTreeWidget* Schueler(QWidget& form) { return Child<QTreeWidget>(&form, "extSchueler"); }
    static QTreeWidget* Kurse(QWidget& form) { return Child<QTreeWidget>(&form, "extKurse"); }
    static QTreeWidget* Belegung(QWidget& form) { return Child<QTreeWidget>(&form, "extBelegung"); }
    // The course of that name in the list, focused.
    static TKurs* Kurs(TKurseZuweisenForm& form, const QString& name) {
        QTreeWidget* kurse = Kurse(form);
        for (int i = 0; i < kurse->topLevelItemCount(); ++i)
            if (kurse->topLevelItem(i)->text(0) == name) {
                // Making the row current is the point of the helper: the dialog then takes this
                // course as its own and fills the enrolment list. Many cases call it for that
                // effect and ignore the result.
                kurse->setCurrentItem(kurse->topLevelItem(i));
                return form.AktuellerKurs();
            }
        // A missing course is recorded as a failure, and null goes back to the caller, so the test
        // carries on with whatever course was current before.
        ADD_FAILURE() << "no course " << name.toStdString();
        return nullptr;
    }
    // The pupil rows whose names start with one of `namen` checked.
    static void Waehlen(QWidget& form, std::initializer_list<const char*> namen) {
        // Checks are added and none removed, so earlier ones stay. A name without a matching row
        // is passed over silently; "Arndt" matches the row "Arndt, Anna".
        QTreeWidget* liste = Schueler(form);
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            for (const char* name : namen)
                if (liste->topLevelItem(i)->text(0).startsWith(QLatin1String(name)))
                    liste->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    // "record:course:from-to:uc" of every enrolment, in key order.
    QString Belegungen() const {
        // A whole-year enrolment of Anna in D1 reads "5001:701:1-2". The fixed order by record and
        // course keeps the string independent of the order in which rows were inserted.
        return Scalar("SELECT GROUP_CONCAT(CONCAT(JahrgangsdatenId, ':', KursId, ':', Von, '-', Bis) ORDER BY "
                      "JahrgangsdatenId, KursId) FROM belegung");
    }

    ScriptedUserInteraction ui;
    TAssistentUmgebung umgebung;
};

TEST_F(KurseZuweisenFormTest, OpeningAGroupShowsItsCurrentPupilsAndItsBranchsCourses) {
    TKurseZuweisenForm form(nullptr, umgebung);
    TGruppe& gruppe = Gruppe6a();
    ASSERT_TRUE(form.Oeffnen(gruppe));
    EXPECT_NE(form.Objekt(), &gruppe) << "the dialog works on a clone";
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kurse zuweisen für: 6a (23/24)"));
    EXPECT_EQ(Zeilen(Schueler(form)), (QStringList{"Arndt, Anna", "Berg, Ben"})) << "Dora has left";
    EXPECT_EQ(Child<QGroupBox>(&form, "rgModus")->title(), QStringLiteral("Anzahl Schüler: 2/2"));
    // E1 is missing because it belongs to branch 220, while the open AG is offered.
    EXPECT_EQ(Zeilen(Kurse(form)), (QStringList{"AG", "D1", "D2", "D3", "M1"}));
    // Column 6 names the branch, which says nothing new when the list is limited to one branch;
    // the school year's dialog is checked for its texts below.
    EXPECT_TRUE(Kurse(form)->isColumnHidden(6));
    EXPECT_EQ(form.Modus(), zmVerteil);

    // Called for its effect: focusing D1 fills the enrolment list and the counts checked next.
    Kurs(form, QStringLiteral("D1"));
    // D1 runs the whole year but Ben is enrolled for half-year 1 only, hence the addition in
    // brackets. An enrolment over the course's full period has none.
    EXPECT_EQ(Zeilen(Belegung(form)), QStringList{QStringLiteral("Berg, Ben (1. Hj.)")}) << "Dora has left";
    EXPECT_EQ(Child<QLabel>(&form, "lblAnzahl")->text(), QStringLiteral("Anzahl Schüler: 1"));
    EXPECT_EQ(Child<QLabel>(&form, "lblMaennlich")->text(), QStringLiteral("1"));
    EXPECT_EQ(Child<QLabel>(&form, "lblWeiblich")->text(), QStringLiteral("0"));
    form.show();
    verko::test::Screenshot(form, QStringLiteral("KurseZuweisenForm"));

    TKurseZuweisenForm jahr(nullptr, umgebung);
    ASSERT_TRUE(jahr.Oeffnen(Jahr()));
    EXPECT_EQ(jahr.windowTitle(), QStringLiteral("Kurse zuweisen für:  23/24"));
    EXPECT_EQ(Zeilen(Kurse(jahr)), (QStringList{"AG", "D1", "D2", "D3", "E1", "M1"})) << "the open course once";
    // In the order of the names above: the open course shows "Offen", the others the short name of
    // their school type.
    EXPECT_EQ(Zeilen(Kurse(jahr), 6), (QStringList{"Offen", "OBS", "OBS", "OBS", "GYM", "OBS"}));
    EXPECT_EQ(Zeilen(Schueler(jahr)).size(), 3);

    TKurseZuweisenForm gliederung(nullptr, umgebung);
    ASSERT_TRUE(gliederung.Oeffnen(Gliederung(220)));
    EXPECT_EQ(gliederung.windowTitle(), QStringLiteral("Kurse zuweisen für: Gymnasium 23/24"));
    // AG is stored under branch 210 and still appears here, because an open course is offered in
    // each branch.
    EXPECT_EQ(Zeilen(Kurse(gliederung)), (QStringList{"AG", "E1"}));
}

// Under the active record filter (first name "Anna") the dialog lists the pupils the tree shows, on each level, and
// "Alle auswählen" with ">>" assigns the course to those only.
TEST_F(KurseZuweisenFormTest, TheActiveFilterLimitsThePupilsOnEachLevel) {
    // A second Anna, in the group of branch 220, makes the levels differ: the school year must
    // list both, branch 210 and group 6a just the first.
    Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1005, 'Anna', 'Gerber', 'w')");
    Exec("INSERT INTO schueler (Id) VALUES (1005)");
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5005, 1005, 221, 0)");
    TFilter& filter = AppData().Filter();
    // The filter object is shared by the application, so clauses left from elsewhere are removed
    // before clause 0 is filled. It is switched on once the clause is complete.
    filter.Clear();
    filter.SetMitAbgaengern(true);
    TFilterKlausel& klausel = filter.GetFilterKlausel(0);
    klausel.SetFeldname(QStringLiteral("SchuelerRufname"));
    klausel.SetVergleich(opGleich);
    klausel.SetFeldTyp(fftString);
    klausel.SetInhalt(QStringLiteral("Anna"));
    AppData().SetFilterAktiv(true);
    struct Case {
        const char* name;
        TtiObject* objekt;
        QStringList schueler;
        const char* zugewiesen;
    };
    // AG is used for the assignment because it is open: on the year level it can go to 5001 and
    // 5005, who are in different branches.
    const Case cases[] = {
        {"school year", &Jahr(), {"Arndt, Anna", "Gerber, Anna"}, "5001,5005"},
        {"branch", &Gliederung(210), {"Arndt, Anna"}, "5001"},
        {"group", &Gruppe6a(), {"Arndt, Anna"}, "5001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous level assigned. Otherwise the second case would still find
        // 5005 in the table, and Anna would already be enrolled.
        Exec("DELETE FROM belegung WHERE KursId = 704");
        TKurseZuweisenForm form(nullptr, umgebung);
        ASSERT_TRUE(form.Oeffnen(*c.objekt));
        form.show();
        EXPECT_EQ(Zeilen(Schueler(form)), c.schueler);
        // The course list's own filtered view off, by a click, so that every course is offered.
        auto* kurseFiltern = Child<QPushButton>(&form, "btnKurseFiltern");
        // The button is a toggle, so it is clicked only while pressed; an unconditional click
        // could switch the filtered view on.
        if (kurseFiltern->isChecked())
            QTest::mouseClick(kurseFiltern, Qt::LeftButton);
        Kurs(form, QStringLiteral("AG"));
        // The menu action is looked up as a child of the pupil list and triggered directly,
        // without opening the menu. It checks the listed rows, and those are already limited by
        // the filter.
        Schueler(form)->findChild<QAction*>(QStringLiteral("miAlleAuswaehlen"))->trigger();
        QTest::mouseClick(Child<QPushButton>(&form, "btnZuweisen"), Qt::LeftButton);
        // Read from the table and not from the dialog, so that a write for a pupil who was not
        // listed, such as Ben, would show up.
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(JahrgangsdatenId ORDER BY JahrgangsdatenId) FROM belegung WHERE "
                         "KursId = 704"),
                  QString::fromLatin1(c.zugewiesen));
        form.close();
    }
    // The destructor switches the filter off but leaves its clauses, so they are cleared here.
    AppData().SetFilterAktiv(false);
    filter.Clear();
}

TEST_F(KurseZuweisenFormTest, AssignmentsAreNewWidenedOrUnchanged) {
    TKurseZuweisenForm form(nullptr, umgebung);
    ASSERT_TRUE(form.Oeffnen(Gruppe6a()));
    Kurs(form, QStringLiteral("D1"));
    Waehlen(form, {"Arndt", "Berg"});
    form.Zuweisen();
    // Both get the course's own period. Anna had no D1 and receives a new row 1-2, Ben's 1-1
    // becomes 1-2, and Dora's row and Anna's M1 stay as they were.
    EXPECT_EQ(Belegungen(), QStringLiteral("5001:701:1-2,5001:702:1-1,5002:701:1-2,5004:701:1-2"))
        << "Anna new, Ben widened to the whole year";
    // Found under the old Id and with its mark, which shows that the row was widened and not
    // deleted and inserted anew.
    EXPECT_EQ(Scalar("SELECT BewertungsWert1 FROM belegung WHERE Id = 6001"), QStringLiteral("3"));
    EXPECT_EQ(Zeilen(Belegung(form)), (QStringList{"Arndt, Anna", "Berg, Ben"}));
    EXPECT_EQ(Zeilen(Schueler(form)), QStringList()) << "assigned pupils leave the distribution list";
    // Listed against total: both pupils have left the list but still count in the group.
    EXPECT_EQ(Child<QGroupBox>(&form, "rgModus")->title(), QStringLiteral("Anzahl Schüler: 0/2"));

    // Anna's M1 already covers the course's half-year: nothing is written.
    form.ModusSetzen(zmVerteil);
    Kurs(form, QStringLiteral("M1"));
    ASSERT_EQ(Zeilen(Schueler(form)).size(), 2);
    // The row version is the evidence here: an unneeded update with the same period would leave
    // the visible values alone but raise this number.
    const QString vorher = Scalar("SELECT UpdateCount FROM belegung WHERE Id = 6002");
    Waehlen(form, {"Arndt"});
    form.Zuweisen();
    EXPECT_EQ(Scalar("SELECT UpdateCount FROM belegung WHERE Id = 6002"), vorher);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung WHERE KursId = 702"), QStringLiteral("1"));
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

TEST_F(KurseZuweisenFormTest, ABranchsCourseIsNeverAssignedToAnotherBranchsPupil) {
    TKurseZuweisenForm form(nullptr, umgebung);
    ASSERT_TRUE(form.Oeffnen(Jahr()));
    Kurs(form, QStringLiteral("E1"));
    // Opened for the whole year, the list holds pupils of both branches, so Arndt and Berg of
    // branch 210 can be checked for a course of branch 220. The rule therefore has to be applied
    // during the assignment, and Cem's record 5003 is the one written.
    Waehlen(form, {"Arndt", "Berg", "Celik"});
    form.Zuweisen();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(JahrgangsdatenId) FROM belegung WHERE KursId = 703"),
              QStringLiteral("5003"));
    // The open course goes to both branches' pupils (Cem, assigned, is listed again first).
    form.ModusSetzen(zmVerteil);
    Kurs(form, QStringLiteral("AG"));
    Waehlen(form, {"Arndt", "Celik"});
    form.Zuweisen();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(JahrgangsdatenId ORDER BY JahrgangsdatenId) FROM belegung WHERE KursId = "
                     "704"),
              QStringLiteral("5001,5003"));
}

TEST_F(KurseZuweisenFormTest, CourseModeHidesWholeYearPupilsAndRemovesEnrolments) {
    // Ben now covers all of D1 and Anna, through the added row, just half-year 2. That gives one
    // pupil for each side of the rule that course mode applies to its pupil list.
    Exec("UPDATE belegung SET Von = 1, Bis = 2 WHERE Id = 6001");
    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, Von, Bis) VALUES (6004, 5001, 701, 2, 2)");
    TKurseZuweisenForm form(nullptr, umgebung);
    ASSERT_TRUE(form.Oeffnen(Gruppe6a()));
    Kurs(form, QStringLiteral("D1"));
    form.ModusSetzen(zmKurs);
    EXPECT_EQ(Zeilen(Schueler(form)), QStringList{QStringLiteral("Arndt, Anna")})
        << "enrolled for half-year 2 only, Anna stays";
    // The enrolment list shows both, whether or not the pupil is hidden on the other side.
    EXPECT_EQ(Zeilen(Belegung(form)), (QStringList{"Arndt, Anna (2. Hj.)", "Berg, Ben"}));

    QTreeWidgetItem* ben = Belegung(form)->topLevelItem(1);
    // Made current and selected, as a click would do; the button check below confirms that the
    // dialog has noticed the selection before the removal is called.
    Belegung(form)->setCurrentItem(ben);
    ben->setSelected(true);
    EXPECT_TRUE(Child<QPushButton>(&form, "btnEntfernen")->isEnabled());
    form.Entfernen();
    // Looked up by Id: the enrolment is deleted and not merely shortened, and Anna's remains in
    // the list checked next.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung WHERE Id = 6001"), QStringLiteral("0"));
    EXPECT_EQ(Zeilen(Belegung(form)), QStringList{QStringLiteral("Arndt, Anna (2. Hj.)")});
    EXPECT_EQ(Zeilen(Schueler(form)), (QStringList{"Arndt, Anna", "Berg, Ben"})) << "Ben is back";

    // Without a course ">>" says so.
    Kurse(form)->setCurrentItem(nullptr);
    form.Zuweisen();
    EXPECT_EQ(ui.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Für die Zuordnung von Kursen muss ein Kurs ausgewählt sein.")});
}

TEST_F(KurseZuweisenFormTest, TheCopyInsertsOnlyThePupilsTheTargetLacksAndOnlyOnce) {
    // Anna joins D1, so the source holds Anna, Ben and the departed Dora, while D2 already has
    // Ben. Copying D1 into D2 therefore leaves one row to insert, Anna's.
    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, Von, Bis) VALUES (6005, 5001, 701, 1, 2), "
         "(6006, 5002, 705, 1, 2)");
    TKurseZuweisenForm form(nullptr, umgebung);
    ASSERT_TRUE(form.Oeffnen(Gruppe6a()));
    Kurs(form, QStringLiteral("D1"));
    QStringList ziele;
    for (const TKurs* kurs : form.KopierZiele())
        ziele << kurs->Caption();
    // Sorted here so that the comparison does not depend on the order in which KopierZiele returns
    // the courses. D1 itself is missing as the source and E1 as a course of another branch.
    ziele.sort();
    EXPECT_EQ(ziele, (QStringList{"AG", "D2", "D3", "M1"}));

    TKurs* d2 = nullptr;
    // The target is taken from the form's own list and not from the tree, because the dialog works
    // on clones. The Id is compared since it does not depend on the caption.
    for (TKurs* kurs : form.KopierZiele())
        if (kurs->OID().AsInteger() == 705)
            d2 = kurs;
    ASSERT_NE(d2, nullptr);
    const int logVorher = Scalar("SELECT COUNT(*) FROM log").toInt();
    form.BelegungKopieren(*d2);
    // Shows what a copied row starts with: the period 1-2, version 0, and neither mark nor
    // subject. NULLs are spelled out because CONCAT gives NULL as soon as one argument is NULL,
    // and GROUP_CONCAT would then drop the row.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(JahrgangsdatenId, ':', Von, '-', Bis, ':', UpdateCount, ':', "
                     "IFNULL(BewertungsWert1, 'null'), ':', IFNULL(FachId, 'null')) ORDER BY JahrgangsdatenId) FROM "
                     "belegung WHERE KursId = 705"),
              QStringLiteral("5001:1-2:0:null:null,5002:1-2:0:null:null"))
        << "Anna copied; Ben was there; Dora has left";
    // Compared with the count taken before the copy, since it is the increase by one inserted row
    // that matters.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM log").toInt(), logVorher + 1);
    EXPECT_TRUE(Scalar("SELECT Statment FROM log ORDER BY Id DESC LIMIT 1").contains("INSERT INTO belegung"));
    // The newest entry must name Anna's record, so the logged parameters are those of the row
    // really inserted.
    EXPECT_TRUE(Scalar("SELECT Params FROM log ORDER BY Id DESC LIMIT 1").contains("JahrgangsdatenId := 5001"));

    form.BelegungKopieren(*d2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung WHERE KursId = 705"), QStringLiteral("2"))
        << "a second copy inserts nothing";
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

TEST_F(KurseZuweisenFormTest, AFailingRowOfTheCopyLeavesNothing) {
    // Gives the source two pupils to copy, Anna and Ben. The trigger below refuses Ben's record
    // alone, so Anna's insert could succeed by itself, and an empty target shows that the copy is
    // taken as a whole.
    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, Von, Bis) VALUES (6005, 5001, 701, 1, 2)");
    Exec("CREATE TRIGGER keine_kopie BEFORE INSERT ON belegung FOR EACH ROW BEGIN IF NEW.JahrgangsdatenId = 5002 "
         "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'; END IF; END");
    TKurseZuweisenForm form(nullptr, umgebung);
    ASSERT_TRUE(form.Oeffnen(Gruppe6a()));
    Kurs(form, QStringLiteral("D1"));
    TKurs* d3 = nullptr;
    for (TKurs* kurs : form.KopierZiele())
        if (kurs->OID().AsInteger() == 706)
            d3 = kurs;
    ASSERT_NE(d3, nullptr);
    const QString logVorher = Scalar("SELECT COUNT(*) FROM log");
    form.BelegungKopieren(*d3);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung WHERE KursId = 706"), QStringLiteral("0"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM log"), logVorher) << "nothing is logged";
    ASSERT_EQ(ui.Texts(TUserCallKind::Error).size(), 1) << "one message for the whole copy";
    // The text raised by the trigger reaches the user, so the database's reason is not replaced by
    // a general message.
    EXPECT_TRUE(ui.Texts(TUserCallKind::Error).at(0).contains(QStringLiteral("gesperrt")));
}

// "Kursbelegung kopieren" through its pick list: the other courses of the branch and the open one, sorted; OK
// with a course copies, "&Abbruch" does not.
TEST_F(KurseZuweisenFormTest, ThePickListOffersTheTargetsAndCopiesIntoTheChosenOne) {
    TKurseZuweisenForm form(nullptr, umgebung);
    ASSERT_TRUE(form.Oeffnen(Gruppe6a()));
    Kurs(form, QStringLiteral("D1"));
    // Filled inside the modal dialog and compared after it has closed, so it has to live outside
    // the callback.
    QStringList angeboten;
    // Prepares the answer to the next pick list: which course to choose and which button to press.
    // It has to be called before each KopierenWaehlen, which returns only when the dialog has
    // closed.
    const auto waehlen = [&angeboten](const char* kurs, const char* knopf) {
        OnModal([&angeboten, kurs, knopf](QDialog* dialog) {
            auto* liste = Child<QListWidget>(dialog, "lbKurse");
            // The same list serves both openings; without clearing, the second would append to the
            // entries of the first.
            angeboten.clear();
            for (int i = 0; i < liste->count(); ++i)
                angeboten << liste->item(i)->text();
            EXPECT_EQ(liste->currentRow(), 0) << "the first entry is selected on showing";
            EXPECT_EQ(Child<QLabel>(dialog, "lblEinfuegen")->text(), QStringLiteral("Belegungen einfügen in:"));
            // value(0) yields null when nothing matches, instead of reading past the end of an
            // empty result.
            liste->setCurrentItem(liste->findItems(QLatin1String(kurs), Qt::MatchExactly).value(0));
            Click(dialog, knopf);
        });
    };
    // D3 is chosen before cancelling, so the case shows that a selection alone writes nothing.
    waehlen("D3", "btnAbbruch");
    form.KopierenWaehlen();
    EXPECT_EQ(angeboten, (QStringList{"AG", "D2", "D3", "M1"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung WHERE KursId = 706"), QStringLiteral("0"));
    waehlen("D3", "btnOK");
    form.KopierenWaehlen();
    // Ben is the one source pupil still present: Dora has left, and Anna is not in D1 in this
    // case.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(JahrgangsdatenId) FROM belegung WHERE KursId = 706"),
              QStringLiteral("5002"));
}

// The rows the copy reads and builds, without a window: the null marks of a source row, the evaluations and
// subject of a copy, and the rows the target holds dropped.
TEST_F(KurseZuweisenFormTest, TheCopyRowsFollowTheTargetCourse) {
    // Gives Anna's source row a subject and a course name, values that must not travel into the
    // copy, in contrast to Ben's row with its NULLs.
    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, Von, Bis, FachId, KursBezeichnung) VALUES "
         "(6005, 5001, 701, 1, 2, 301, 'x')");
    const std::unique_ptr<TSqlConnection> verbindung = OpenDirectConnection(SqlParamsFor(Db()));
    tMyBelegungList quelle;
    // With true the list is filled with the enrolments of the course. The later call with false
    // works the other way and takes out of a filled list the pupils that the named course already
    // has.
    ReadBelegung(*verbindung, quelle, 701, true, -1);
    ASSERT_EQ(quelle.Count(), 2) << "Dora has left";
    // The order of the rows is not relied on: Ben is at 0 if the first row carries his record
    // 5002, otherwise at 1.
    const tMyBelegung* ben = quelle.GetBelegung(quelle.GetBelegung(0)->JahrgangsdatenId == 5002 ? 0 : 1);
    // NULL is read as -1, and in a text field as the string "-1", so code using these rows has to
    // treat both as missing. Ben's real mark 3 comes through unchanged.
    EXPECT_EQ(ben->FachId, -1);
    EXPECT_EQ(ben->KursBezeichnung, QStringLiteral("-1"));
    EXPECT_EQ(ben->BewertungsWert1, 3);

    tMyBelegungList kopien;
    int naechste = 9000;
    // The ids come from the passed function, here 9000 and 9001, so no database is needed for
    // them. The target is course 705 with half-year 2 only, which differs from the periods of both
    // source rows.
    KopienErzeugen(quelle, kopien, TKursbelegungZiel{705, 2, 2, 1, 3, 1}, [&naechste] { return naechste++; });
    ASSERT_EQ(kopien.Count(), 2);
    const tMyBelegung& kopie = *kopien.GetBelegung(0);
    EXPECT_EQ(kopie.id, 9000);
    EXPECT_EQ(kopie.KursId, 705);
    // Joined in the order period, level, language type and kind; "2-2/1/3/1" repeats the values of
    // the target course and none of the source's period.
    EXPECT_EQ(QStringLiteral("%1-%2/%3/%4/%5").arg(kopie.Von).arg(kopie.Bis).arg(kopie.Niveau).arg(
                  kopie.FremdsprachenTyp).arg(kopie.Art),
              QStringLiteral("2-2/1/3/1"));
    // Subject and mark are back at the -1 that stands for NULL, and the evaluation type is 0: a
    // copy starts without an assessment.
    EXPECT_EQ(kopie.FachId, -1);
    EXPECT_EQ(kopie.BewertungsWert1, -1);
    EXPECT_EQ(kopie.Bewertungsart1(), 0);

    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId) VALUES (6007, 5002, 705)");
    // Ben's record 5002 has just been enrolled in 705, so his copy is dropped from the two in the
    // list and Anna's remains.
    ReadBelegung(*verbindung, kopien, 705, false, -1);
    ASSERT_EQ(kopien.Count(), 1);
    EXPECT_EQ(kopien.GetBelegung(0)->JahrgangsdatenId, 5001);
}

// The pick list as the user drives it: the course clicked in the list, "Kursbelegung kopieren" clicked, an entry
// clicked and moved on with Down, Enter; Esc copies nothing; a double click on an entry copies into it.
TEST_F(KurseZuweisenFormTest, ThePickListFollowsClicksAndKeys) {
    TKurseZuweisenForm form(nullptr, umgebung);
    ASSERT_TRUE(form.Oeffnen(Gruppe6a()));
    form.show();
    // The clicks below use item rectangles, which are dependable only once the window has been
    // laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidget* kurse = Kurse(form);
    QTreeWidgetItem* d1 = kurse->findItems(QStringLiteral("D1"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(d1);
    // Scrolling comes before the rectangle is taken, because a row outside the visible part could
    // not be hit by the click.
    kurse->scrollToItem(d1);
    // The viewport is the target because visualItemRect gives its coordinates and it is the widget
    // that receives the mouse events of the list.
    QTest::mouseClick(kurse->viewport(), Qt::LeftButton, Qt::NoModifier, kurse->visualItemRect(d1).center());
    ASSERT_EQ(kurse->currentItem(), d1);
    ASSERT_TRUE(form.AktuellerKurs());
    auto* kopieren = Child<QPushButton>(&form, "btnKopieren");
    // The button is usable once a course is current; on a disabled one the later clicks would open
    // no pick list.
    ASSERT_TRUE(kopieren->isEnabled());
    const auto klickeEintrag = [](QListWidget* liste, const char* text, bool doppelt) {
        QListWidgetItem* item = liste->findItems(QLatin1String(text), Qt::MatchExactly).value(0);
        ASSERT_TRUE(item) << text;
        const QPoint mitte = liste->visualItemRect(item).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
        // The double click follows an ordinary click at the same point, as it does with a real
        // mouse, so the entry is already current when it arrives.
        if (doppelt)
            QTest::mouseDClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    };
    // The cases build on each other and the table is not reset: the first puts Ben into 706, Esc
    // must leave exactly that, and the double click adds 705. Their order therefore belongs to the
    // expected values.
    struct Fall {
        const char* name;
        std::function<void(QDialog*, QListWidget*)> waehlen;
        const char* sql;
        const char* erwartet;
    } faelle[] = {
        {"D2 clicked, Down, Enter",
         [&](QDialog*, QListWidget* liste) {
             klickeEintrag(liste, "D2", false);
             QTest::keyClick(liste, Qt::Key_Down);
             // Down moves on from D2 to the next entry in the sorted list AG, D2, D3, M1. The
             // check before Enter separates a wrong selection from a wrong copy.
             EXPECT_EQ(liste->currentItem()->text(), QStringLiteral("D3"));
             QTest::keyClick(liste, Qt::Key_Return);
         },
         "SELECT GROUP_CONCAT(KursId, ':', JahrgangsdatenId ORDER BY KursId) FROM belegung WHERE KursId IN (705, 706)",
         "706:5002"},
        {"Esc",
         [](QDialog*, QListWidget* liste) { QTest::keyClick(liste, Qt::Key_Escape); },
         "SELECT GROUP_CONCAT(KursId, ':', JahrgangsdatenId ORDER BY KursId) FROM belegung WHERE KursId IN (705, 706)",
         "706:5002"},
        {"D2 double-clicked",
         [&](QDialog*, QListWidget* liste) { klickeEintrag(liste, "D2", true); },
         "SELECT GROUP_CONCAT(KursId, ':', JahrgangsdatenId ORDER BY KursId) FROM belegung WHERE KursId IN (705, 706)",
         "705:5002,706:5002"},
    };
    for (const Fall& f : faelle) {
        // Registered before the button is clicked, because that click does not return until the
        // pick list has closed.
        OnModal([&f](QDialog* dialog) {
            QApplication::setActiveWindow(dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << f.name;
            auto* liste = Child<QListWidget>(dialog, "lbKurse");
            // The keys of the first two cases are sent to the list directly, so this is the check
            // that a user could type without clicking into it first.
            EXPECT_TRUE(liste->hasFocus()) << f.name << ": the list takes the focus";
            Screenshot(*dialog, QStringLiteral("kursliste"));
            f.waehlen(dialog, liste);
            // If neither key nor double click has closed the dialog, it is rejected after
            // recording the failure; otherwise the click below would wait for good.
            if (dialog->isVisible()) {
                ADD_FAILURE() << f.name << ": the pick list stays open";
                dialog->reject();
            }
        });
        QTest::mouseClick(kopieren, Qt::LeftButton);
        EXPECT_EQ(Scalar(f.sql), QString::fromLatin1(f.erwartet)) << f.name;
    }
    form.close();
}

} // namespace
} // namespace verko::test
