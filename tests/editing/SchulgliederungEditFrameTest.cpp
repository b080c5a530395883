// The school-branch frame on the test server: a save after shortening and moving courses with enrolments (the
// question, the enrolments' periods, cleared marks and row versions, written only after the branch's own save), a
// save refused as a concurrent change leaving the enrolments untouched, the level push, a course teacher joining
// the subject conference of the branch and, for an open course, of another branch, the group bodies and other
// branches written only after the branch with a refusal there told and owed, the lazy page reads, the school-form
// choices, and the registration with the main window's frame choice.
#include "EditingDbTest.h"
#include "Lesefolge.h"

#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareListTree.h"
#include "editing/EditingFrames.h"
#include "editing/SchulgliederungEditFrame.h"
#include "model/ApplicationData.h"
#include "model/Fach.h"
#include "model/Fachkonferenzteilnahme.h"
#include "model/FaecherListe.h"
#include "model/GruppenListe.h"
#include "model/Kurs.h"
#include "model/KurseListe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/ModelExceptions.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Person.h"
#include "model/Schule.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/Verantwortlicher.h"
#include "shell/DetailFrameFactories.h"
#include "shell/ModalDialog.h"
#include "support/ScriptedUserInteraction.h"

#include <QtWidgets/QTabWidget>

namespace verko::test {
namespace {

// The tests load a branch with Gliederung(), show it in the frame, change the model objects
// directly and call Speichern(). They then compare the database rows as one concatenated string,
// which shows a wrongly touched row as well as one that was not written.
class SchulgliederungEditFrameTest : public EditingDbTest {
protected:
    SchulgliederungEditFrameTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14), "
             "(15, 'Gymnasium', 'GY', 15), (16, 'Hauptschule', 'HS', 16)");
        // Presets exist for all three forms, but only 14 and 15 are used by a branch below. Form
        // 16 stays free, which the test of the school-form choices depends on.
        Exec("INSERT INTO schulformvorgaben (Id, Schulform) VALUES (20, 14), (21, 15), (22, 16)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (611, 0, 14, 600), "
             "(612, 0, 15, 600)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (621, '5a', 611, 5)");
        // Only Mathematik has a subject conference. A teacher set on a Deutsch course must
        // therefore not create a membership.
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl, Ausgewaehlt, Fachkonferenz) VALUES "
             "(701, 'Mathematik', 'MA', 1, 1), (702, 'Deutsch', 'DE', 1, 0)");
        // A pupil or teacher shares the Id of the person row, so the inserts into schueler and
        // lehrer below reuse these numbers.
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (1001, 'Meyer', 'Anna', 'w'), "
             "(1002, 'Brandt', 'Ben', 'm'), (2001, 'Lehmann', 'Lea', 'w')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002)");
        Exec("INSERT INTO lehrer (Id, Kuerzel) VALUES (2001, 'LEH')");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 621, 0), "
             "(5002, 1002, 621, 0)");
        // 801 runs the whole year, 802 the first half-year, 803 is an untouched course; each has enrolments.
        Exec("INSERT INTO kurs (Id, UpdateCount, Bezeichnung, Von, Bis, FachId, SchulgliederungId, Niveau) VALUES "
             "(801, 0, 'M1', 1, 2, 701, 611, 1), (802, 0, 'D1', 1, 1, 702, 611, 1), (803, 0, 'D2', 1, 2, 702, 611, 1)");
        // 9001 has marks for both half-years and 9002 only for the first, so clearing one
        // half-year can be told from clearing both. 9003 starts at row version 4: any write to it
        // would show as 5.
        Exec("INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId, KursId, FachId, Von, Bis, Niveau, "
             "BewertungsWert1, BewertungsWert2) VALUES (9001, 0, 5001, 801, 701, 1, 2, 1, 11, 12), "
             "(9002, 0, 5002, 802, 702, 1, 1, 1, 21, NULL), (9003, 4, 5001, 803, 702, 1, 2, 1, 31, 32)");
    }
    // The branch is taken off the frame before the members and the base fixture are torn down.
    ~SchulgliederungEditFrameTest() override { frame.SetContent(nullptr); }

    // Lists are read only while they are still posEmpty, so a repeated call returns the same
    // objects with their unsaved changes instead of loading them again. After FreeAppData() the
    // next call reads everything anew, and older pointers must not be used any more.
    TSchulgliederung* Gliederung(qint64 id = 611) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        return gliederungen->Find(TOID(id));
    }
    // Looks only in the list already loaded and reads nothing itself. For the shown branch
    // SetContent() has read the courses; for another branch the test has to read them first.
    TKurs* Kurs(TSchulgliederung& gliederung, qint64 id) {
        return qobject_cast<TKurs*>(gliederung.Kurse()->Find(TOID(id)));
    }
    // One entry per enrolment, as Id:UpdateCount:Von:Bis:Niveau:mark 1:mark 2. CONCAT_WS leaves
    // out NULL arguments, which would make a single mark ambiguous, so a NULL mark is written as
    // "-": row 9002 gives 9002:0:1:1:1:21:-.
    QString Belegungen() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, UpdateCount, Von, Bis, Niveau, IFNULL(BewertungsWert1, "
                      "'-'), IFNULL(BewertungsWert2, '-')) ORDER BY Id) FROM belegung");
    }

    // Declared before the frame, which keeps its address and must be destroyed first.
    ScriptedUserInteraction user;
    TSchulgliederungEditFrame frame{&user};
};

TEST_F(SchulgliederungEditFrameTest, ShortenedAndMovedCoursesReachTheirEnrolmentsAfterTheQuestion) {
    TSchulgliederung* gliederung = Gliederung();
    frame.SetContent(gliederung);
    // Pictures are taken only when the variable names a target directory. The first page is
    // selected again afterwards, so the rest of the test runs on the same page either way.
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT")) {
        auto* seiten = frame.findChild<QTabWidget*>("pcSchulgliederung");
        for (int i = 0; i < seiten->count(); ++i) {
            seiten->setCurrentIndex(i);
            frame.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT") +
                              QStringLiteral("/Schulgliederung%1.png").arg(i + 1));
        }
        seiten->setCurrentIndex(0);
    }
    TKurs* m1 = Kurs(*gliederung, 801);
    TKurs* d1 = Kurs(*gliederung, 802);
    ASSERT_TRUE(m1 && d1);
    EXPECT_EQ(m1->Belegungszahl(), 1);
    // M1 goes from 1-2 to 2-2 and is shortened; D1 goes from 1-1 to 2-2 and is moved. For D1 the
    // end is set first, so its start never lies after its end.
    m1->SetVon(2);
    d1->SetBis(2);
    d1->SetVon(2);

    user.Answer(TUserAnswer::No);
    EXPECT_FALSE(frame.Speichern());
    // Both courses share a single question. The assertion also guards the access to the first call
    // below.
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(
        user.Calls()[0].text,
        QStringLiteral("Mehrere Kurse wurden geändert.\r\nDer Kurs \"D1\" wurde vom 1. ins 2. Halbjahr "
                       "verschoben.\r\nDer Kurs \"M1\" wurde auf das 2. Halbjahr verkürzt.\r\nHierdurch werden evtl. "
                       "vorhandene Bewertungen des anderen Halbjahres gelöscht. \r\nWollen Sie das wirklich? "));
    EXPECT_EQ(frame.AnzAskAktBelegungen(), 2);
    EXPECT_EQ(Belegungen(), QStringLiteral("9001:0:1:2:1:11:12,9002:0:1:1:1:21:-,9003:4:1:2:1:31:32"))
        << "No writes nothing";
    // The course row is untouched as well: Von 1 and Bis 2 give "12". The answer No stops the
    // whole save, not only the part about the enrolments.
    EXPECT_EQ(Scalar("SELECT CONCAT(Von, Bis) FROM kurs WHERE Id = 801"), QStringLiteral("12"));

    // The changes are still pending after No, so the next save asks the same question again.
    user.Answer(TUserAnswer::Yes);
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Von, Bis) ORDER BY Id) FROM kurs"),
              QStringLiteral("801:22,802:22,803:12"));
    // M1 loses the mark 11 of the first half-year and keeps 12. D1 was moved, so its mark 21 is
    // dropped and not carried into the second half-year. Both rows go up by one version, while
    // 9003 stays at 4.
    EXPECT_EQ(Belegungen(), QStringLiteral("9001:1:2:2:1:-:12,9002:1:2:2:1:-:-,9003:4:1:2:1:31:32"));
    EXPECT_FALSE(m1->FBelUpdate);
    EXPECT_FALSE(frame.IstGeaendert());
}

TEST_F(SchulgliederungEditFrameTest, ARefusedSaveLeavesTheEnrolmentsUntouched) {
    TSchulgliederung* gliederung = Gliederung();
    frame.SetContent(gliederung);
    TKurs* m1 = Kurs(*gliederung, 801);
    // Two kinds of enrolment changes are pending at once, the shorter period and the level, and
    // neither may be written when the branch's own save fails.
    m1->SetBis(1);
    m1->SetNiveau(TKursNiveau(2));
    m1->fNiveauInBelegungen = true;
    // The course was loaded with version 0. Raising the stored version past the model makes the
    // save find a row changed by someone else.
    Exec("UPDATE kurs SET UpdateCount = 9 WHERE Id = 801");
    // Yes lets the save get past the question, so that the exception comes from the version
    // conflict.
    user.Answer(TUserAnswer::Yes);
    EXPECT_THROW(frame.Speichern(), EConcurrentDataModification);
    EXPECT_EQ(Belegungen(), QStringLiteral("9001:0:1:2:1:11:12,9002:0:1:1:1:21:-,9003:4:1:2:1:31:32"));
    // Discards the pending changes before the destructor takes the branch off the frame.
    frame.Zuruecksetzen();
}

TEST_F(SchulgliederungEditFrameTest, TheLevelOfAMarkedCourseReachesItsEnrolments) {
    TSchulgliederung* gliederung = Gliederung();
    frame.SetContent(gliederung);
    TKurs* d2 = Kurs(*gliederung, 803);
    // This changes the course alone; enrolment 9003 stays at level 1 until the menu command marks
    // the course.
    d2->SetNiveau(TKursNiveau(2));
    // "Kursniveau ... setzen" from the popup, for the selected course.
    for (int row = 0; row < frame.vstKurse->RootNodeCount(); ++row)
        if (frame.KursVon(frame.vstKurse->GetNodeAt(row)) == d2)
            frame.vstKurse->SetSelected(frame.vstKurse->GetNodeAt(row), true);
    // The popup takes its texts and enabled states from the selection, so the course has to be
    // selected before this call.
    frame.KursPopupVorbereiten();
    EXPECT_TRUE(frame.miKursniveauReset->isEnabled());
    EXPECT_EQ(frame.miKursniveauReset->text(),
              QStringLiteral("Kursniveau von 1 Belegungen auf Niveau des Kurses setzen"));
    EXPECT_EQ(frame.miKursKopieren->text(), QStringLiteral("Kurs kopieren"));
    // The command only marks the course. The enrolments are written by the next Speichern(), after
    // the branch itself.
    frame.miKursniveauReset->trigger();
    ASSERT_TRUE(frame.Speichern());
    // Only 9003 changes: its level goes from 1 to 2 and its version from 4 to 5, while period and
    // marks stay. As no half-year is lost, no question needs an answer.
    EXPECT_EQ(Belegungen(), QStringLiteral("9001:0:1:2:1:11:12,9002:0:1:1:1:21:-,9003:5:1:2:2:31:32"));
    EXPECT_FALSE(d2->fNiveauInBelegungen);
}

TEST_F(SchulgliederungEditFrameTest, ARefusedLevelOfTheEnrolmentsIsToldKeptAndWrittenByTheNextSave) {
    TSchulgliederung* gliederung = Gliederung();
    frame.SetContent(gliederung);
    TKurs* d2 = Kurs(*gliederung, 803);
    d2->SetNiveau(TKursNiveau(2));
    for (int row = 0; row < frame.vstKurse->RootNodeCount(); ++row)
        if (frame.KursVon(frame.vstKurse->GetNodeAt(row)) == d2)
            frame.vstKurse->SetSelected(frame.vstKurse->GetNodeAt(row), true);
    frame.KursPopupVorbereiten();
    frame.miKursniveauReset->trigger();
    // The trigger refuses updates of belegung only. The course row can still be stored, and the
    // failure comes in the step after it.
    Exec("CREATE TRIGGER sperre BEFORE UPDATE ON belegung FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
         "'gesperrt'");

    // A failure after the branch has been stored is reported to the user and returned as false. A
    // failure of the branch's own save leaves Speichern() as an exception instead.
    EXPECT_FALSE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT Niveau FROM kurs WHERE Id = 803"), QStringLiteral("2")) << "the course is stored";
    EXPECT_EQ(Belegungen(), QStringLiteral("9001:0:1:2:1:11:12,9002:0:1:1:1:21:-,9003:4:1:2:1:31:32"));
    const QStringList fehler = user.Texts(TUserCallKind::Error);
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].startsWith(QStringLiteral("Niveau des Kurses \"D2\" in seinen Belegungen konnte nicht "
                                                    "gespeichert werden: eine Prüfung in der Datenbank hat die "
                                                    "Änderung abgelehnt (\"gesperrt\")")))
        << fehler[0].toStdString();
    EXPECT_FALSE(fehler[0].contains(QStringLiteral("KursID"), Qt::CaseInsensitive)) << "no statement";
    // The mark survives the refusal, and it is what makes the next save try again although the
    // course's own level is already stored.
    EXPECT_TRUE(d2->fNiveauInBelegungen);
    EXPECT_TRUE(frame.IstGeaendert()) << "what is owed keeps the frame changed";

    Exec("DROP TRIGGER sperre");
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Belegungen(), QStringLiteral("9001:0:1:2:1:11:12,9002:0:1:1:1:21:-,9003:5:1:2:2:31:32"));
    EXPECT_FALSE(frame.IstGeaendert());
    // The list still holds the first error only, so the successful save added none.
    EXPECT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
}

TEST_F(SchulgliederungEditFrameTest, ACourseTeacherJoinsTheSubjectConferenceHereAndForAnOpenCourseInTheOtherBranch) {
    TSchulgliederung* gliederung = Gliederung();
    frame.SetContent(gliederung);
    TKurs* m1 = Kurs(*gliederung, 801);
    TKurs* d2 = Kurs(*gliederung, 803);
    // The teachers are looked up in the loaded list, so it has to be read before Find().
    AppData().ReadLehrerListe();
    TLehrer* lehrer = qobject_cast<TLehrer*>(AppData().LehrerListe()->Find(TOID(2001)));
    ASSERT_TRUE(lehrer);
    m1->SetLehrer(lehrer);
    m1->SetOffenerKurs(true);
    d2->SetLehrer(lehrer); // Deutsch has no subject conference
    ASSERT_TRUE(frame.Speichern());
    // M1 is open, so its teacher joins the conference for Mathematik in 611 and in 612. The
    // Deutsch course would show up here as subject 702.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(SchulgliederungId, ':', FachId, ':', PersonId) ORDER BY "
                     "SchulgliederungId) FROM fachkonferenzteilnahme"),
              QStringLiteral("611:701:2001,612:701:2001"));

    // The subject page reads the list again and shows the new member under its subject.
    frame.findChild<QTabWidget*>("pcSchulgliederung")->setCurrentIndex(2);
    QStringList zeilen;
    // A row without Teilnahme is a subject heading and gives its name; a row with one is a member
    // and gives the indented person Id.
    for (const auto& zeile : frame.FachkonferenzZeilen())
        zeilen << (zeile.Teilnahme
                       ? QStringLiteral("  ") + QString::number(zeile.Teilnahme->Person()->OID().AsInteger())
                       : zeile.Fach->Bezeichnung());
    EXPECT_EQ(zeilen.join(QLatin1Char('|')), QStringLiteral("Mathematik|  2001"));
}

TEST_F(SchulgliederungEditFrameTest, EachPageReadsItsListWhenFirstShown) {
    TSchulgliederung* gliederung = Gliederung();
    auto* seiten = frame.findChild<QTabWidget*>("pcSchulgliederung");
    frame.SetContent(gliederung);
    EXPECT_EQ(frame.GeleseneListen(), 1) << "the courses of the first page";
    // The second round over the same pages must not read again: one list from SetContent() plus
    // one each for pages 2, 3 and 4 makes 4. The loop ends on page 0, so the next branch reads its
    // courses at once and nothing else.
    for (int seite : {2, 3, 4, 0, 2, 3, 4, 0})
        seiten->setCurrentIndex(seite);
    EXPECT_EQ(frame.GeleseneListen(), 4) << "each page once";
    frame.SetContent(Gliederung(612));
    EXPECT_EQ(frame.GeleseneListen(), 5) << "the other branch's courses";
    frame.SetContent(gliederung);
    EXPECT_EQ(frame.GeleseneListen(), 6) << "the courses again for a branch set anew";
    // Setting a branch makes its own pages due for reading again, so page 2 adds one to the 6.
    // Page 4 was read before and keeps its list although the branch was set anew.
    seiten->setCurrentIndex(2);
    seiten->setCurrentIndex(4);
    EXPECT_EQ(frame.GeleseneListen(), 7) << "the subject conferences again, the school board not";
}

TEST_F(SchulgliederungEditFrameTest, ACourseWithEnrolmentsGoesOnlyAfterTheQuestionAndAForeignOneStaysLocked) {
    // An open course of the other branch shows in this branch's list.
    Exec("INSERT INTO kurs (Id, Bezeichnung, Von, Bis, FachId, SchulgliederungId, OffenerKurs) VALUES "
         "(804, 'Chor', 1, 2, 702, 612, 1), (805, 'Leer', 1, 2, 702, 611, 0)");
    TSchulgliederung* gliederung = Gliederung();
    frame.SetContent(gliederung);
    // Gives nullptr for a course the list does not show, and passes over rows that carry no
    // course.
    auto zeileVon = [&](qint64 id) -> TVirtualNode* {
        for (int row = 0; row < frame.vstKurse->RootNodeCount(); ++row)
            if (TKurs* kurs = frame.KursVon(frame.vstKurse->GetNodeAt(row)); kurs && kurs->OID().AsInteger() == id)
                return frame.vstKurse->GetNodeAt(row);
        return nullptr;
    };
    // The old selection is cleared first, so the popup and the delete command work on this one
    // course. The course must be listed.
    auto waehle = [&](qint64 id) {
        frame.vstKurse->ClearSelection();
        frame.vstKurse->SetSelected(zeileVon(id), true);
    };
    TVirtualNode* chor = zeileVon(804);
    ASSERT_TRUE(chor) << "the foreign open course is listed";
    for (int spalte = 0; spalte <= 8; ++spalte)
        EXPECT_FALSE(frame.vstKurse->CanEdit(chor, spalte)) << spalte;
    waehle(804);
    frame.KursPopupVorbereiten();
    EXPECT_FALSE(frame.miKursLoeschen->isEnabled());
    EXPECT_EQ(frame.miKursKopieren->text(), QStringLiteral("Kurs in diese Schulgliederung kopieren"));
    frame.KursFlagUmschalten(frame.KursVon(chor), 10);
    EXPECT_TRUE(frame.KursVon(chor)->OffenerKurs()) << "a foreign course's flags stay";

    std::vector<std::pair<QString, QStringList>> gefragt;
    // Replaces the dialog for the question: it records the course name and the enrolment lines,
    // then answers No the first time and Yes from then on. The record is added before the size is
    // tested, so the first call sees size 1.
    frame.KursLoeschenFragen = [&gefragt](const QString& kurs, const QStringList& zeilen, int) {
        gefragt.emplace_back(kurs, zeilen);
        return gefragt.size() == 1 ? int(mrNo) : int(mrYes);
    };
    waehle(805);
    frame.KursLoeschen();
    EXPECT_TRUE(gefragt.empty()) << "a course without enrolments goes without a question";
    // Course 801 has one enrolment. The first call is answered No and leaves the course and its
    // selection in place, so the second call can ask about it again and gets Yes.
    waehle(801);
    frame.KursLoeschen();
    frame.KursLoeschen();
    ASSERT_EQ(gefragt.size(), 2u);
    EXPECT_EQ(gefragt[0].first, QStringLiteral("M1"));
    EXPECT_EQ(gefragt[0].second, QStringList{QStringLiteral("5a: Meyer, Anna")});
    ASSERT_TRUE(frame.Speichern());
    // The query has no filter on deleted rows, so 801 and 805 are really gone from the table and
    // not just marked.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Id ORDER BY Id) FROM kurs"), QStringLiteral("802,803,804"));
}

TEST_F(SchulgliederungEditFrameTest, ANewCouncilMemberJoinsTheParentBodyOfTheGroupHeComesFrom) {
    Exec("INSERT INTO person (Id, Nachname, Rufname) VALUES (3001, 'Meyer', 'Jana')");
    Exec("INSERT INTO verantwortlicher (Id) VALUES (3001)");
    TSchulgliederung* gliederung = Gliederung();
    frame.SetContent(gliederung);
    frame.findChild<QTabWidget*>("pcSchulgliederung")->setCurrentIndex(1);
    // The group is looked up by its Id below, so the list must be loaded; it is read only if
    // showing the page has not done so.
    if (gliederung->Gruppen()->ObjectState() == posEmpty)
        gliederung->Gruppen()->Read();
    auto v = std::make_unique<TVerantwortlicher>();
    v->OID().SetAsInteger(3001);
    // posPK says that only the key is known, which lets Read() load the rest of the object.
    v->SetObjectState(posPK);
    v->Read();
    // The list takes over ownership of the new member. The group passed along decides which parent
    // body the member joins as well.
    gliederung->Elternschaften()->AddVerantwortlichen(std::move(v), gliederung->Gruppen()->Find(TOID(621)), user);
    ASSERT_TRUE(frame.Speichern());
    // One joining makes two rows: one for the group's parent body, without a branch, and one for
    // the branch's council, which also names the group. Ordering NULL as 0 puts the group's row
    // first.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(VerantwortlicherId, ':', IFNULL(SchulgliederungId, '-'), ':', "
                     "IFNULL(GruppeId, '-')) ORDER BY IFNULL(SchulgliederungId, 0)) FROM elternschaft"),
              QStringLiteral("3001:-:621,3001:611:621"));
    EXPECT_EQ(Scalar("SELECT CONCAT(SchulgliederungId, ':', Bezeichnung) FROM gruppe WHERE Id = 621"),
              QStringLiteral("611:5a"))
        << "the group the member joined keeps its branch";
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST_F(SchulgliederungEditFrameTest, GroupBodiesAndOtherBranchesAreWrittenOnlyAfterTheBranchAndARefusalStaysOwed) {
    Exec("INSERT INTO person (Id, Nachname, Rufname) VALUES (3001, 'Meyer', 'Jana')");
    Exec("INSERT INTO verantwortlicher (Id) VALUES (3001)");
    // Describes both tables in one string: the parent-body rows as branch:group, a space, then the
    // branches of the conference memberships. CONCAT returns NULL as soon as one argument is NULL,
    // so an empty table is turned into an empty text and two empty tables give a single space.
    const auto stand = [this] {
        return Scalar("SELECT CONCAT(IFNULL((SELECT GROUP_CONCAT(CONCAT(IFNULL(SchulgliederungId, '-'), ':', GruppeId) "
                      "ORDER BY IFNULL(SchulgliederungId, 0)) FROM elternschaft), '') , ' ', IFNULL((SELECT "
                      "GROUP_CONCAT(SchulgliederungId ORDER BY SchulgliederungId) FROM fachkonferenzteilnahme), ''))");
    };
    const QString gruppe = QStringLiteral("in der Elternschaft der Gruppe \"5a\"");
    const QString andere = QStringLiteral("Lehrkraft des offenen Kurses \"M1\" in den Fachkonferenzen der anderen "
                                          "Schulgliederungen");
    // The trigger text is the part between ON and THEN of the statement built below, so each case
    // refuses one kind of insert. The expected states also fix the order of writing: a refused
    // group body leaves the other branch's conference untried, while a refused conference finds
    // the group body already stored.
    struct Fall {
        const char* name;
        const char* trigger;
        bool wirft; // the branch's own save fails: nothing is stored
        QString fehlgeschlagen, offen; // in the office's message
        const char* stand;
    } faelle[] = {
        {"the branch's own member", "elternschaft FOR EACH ROW IF NEW.SchulgliederungId IS NOT NULL", true, {}, {},
         " "},
        {"the group's parent body", "elternschaft FOR EACH ROW IF NEW.SchulgliederungId IS NULL", false, gruppe,
         andere, "611:621 611"},
        {"the other branch's conference", "fachkonferenzteilnahme FOR EACH ROW IF NEW.SchulgliederungId = 612", false,
         andere, {}, "-:621,611:621 611"},
    };
    for (const Fall& fall : faelle) {
        // FreeAppData() destroys the branch the frame is showing, so the frame has to let go of it
        // first. The tables are emptied so that a case does not start with the rows of the one
        // before.
        frame.SetContent(nullptr);
        Exec("DELETE FROM elternschaft");
        Exec("DELETE FROM fachkonferenzteilnahme");
        FreeAppData();
        TSchulgliederung* gliederung = Gliederung();
        frame.SetContent(gliederung);
        ReadIfEmpty(*gliederung->Gruppen());
        gliederung->Elternschaften()->AddVerantwortlichen(NachKennungGelesen<TVerantwortlicher>(TOID(3001)),
                                                          gliederung->Gruppen()->Find(TOID(621)), user);
        AppData().ReadLehrerListe();
        TKurs* m1 = Kurs(*gliederung, 801);
        m1->SetLehrer(qobject_cast<TLehrer*>(AppData().LehrerListe()->Find(TOID(2001))));
        // Being open makes M1 bring its teacher into the conference of 612 too, which is the work
        // done last in a save.
        m1->SetOffenerKurs(true);
        Exec(QStringLiteral("CREATE TRIGGER sperre BEFORE INSERT ON %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT "
                            "= 'gesperrt'; END IF")
                 .arg(QString::fromLatin1(fall.trigger)));
        // The user calls pile up over the cases, so the checks count from this number.
        const size_t meldungen = user.Calls().size();
        if (fall.wirft) {
            // When the branch's own save fails, the exception goes to the caller and the frame
            // shows no message of its own.
            EXPECT_ANY_THROW(frame.Speichern()) << fall.name;
            EXPECT_EQ(user.Calls().size(), meldungen) << fall.name;
        } else {
            EXPECT_FALSE(frame.Speichern()) << fall.name;
            ASSERT_EQ(user.Calls().size(), meldungen + 1) << fall.name;
            // The message has three lines: what failed and why, what is stored, and what is still
            // owed.
            const QStringList zeilen = user.Calls().back().text.split(QLatin1Char('\n'));
            ASSERT_EQ(zeilen.size(), 3) << fall.name << ": " << user.Calls().back().text.toStdString();
            EXPECT_TRUE(zeilen[0].endsWith(fall.fehlgeschlagen +
                                           QStringLiteral(" konnte nicht gespeichert werden: eine Prüfung in der "
                                                          "Datenbank hat die Änderung abgelehnt (\"gesperrt\")")))
                << fall.name << ": " << zeilen[0].toStdString();
            EXPECT_TRUE(zeilen[1].startsWith(QStringLiteral("Gespeichert ist: Schulgliederung "))) << fall.name;
            EXPECT_TRUE(zeilen[2].contains(fall.fehlgeschlagen)) << fall.name;
            // The conference of the other branches is owed both when it was refused itself and
            // when a refused group body kept it from being tried. In the second case offen names
            // it, in the third it equals fehlgeschlagen.
            EXPECT_EQ(zeilen[2].contains(andere), !fall.offen.isEmpty() || fall.fehlgeschlagen == andere)
                << fall.name;
        }
        EXPECT_EQ(stand(), QString::fromLatin1(fall.stand)) << fall.name;
        EXPECT_TRUE(frame.IstGeaendert()) << fall.name << ": what is left stays owed";

        Exec("DROP TRIGGER sperre");
        EXPECT_TRUE(frame.Speichern()) << fall.name << ": " << user.Transcript().toStdString();
        // Whichever step was refused, the second save ends in the same state. It adds just what
        // was left, since a repeated insert would show here as a second entry.
        EXPECT_EQ(stand(), QStringLiteral("-:621,611:621 611,612")) << fall.name;
        EXPECT_FALSE(frame.IstGeaendert()) << fall.name;
    }
}

TEST_F(SchulgliederungEditFrameTest, AMemberWhoLeftAfterARefusedGroupBodyIsNotAddedThereLater) {
    Exec("INSERT INTO person (Id, Nachname, Rufname) VALUES (3001, 'Meyer', 'Jana')");
    Exec("INSERT INTO verantwortlicher (Id) VALUES (3001)");
    TSchulgliederung* gliederung = Gliederung();
    frame.SetContent(gliederung);
    ReadIfEmpty(*gliederung->Gruppen());
    gliederung->Elternschaften()->AddVerantwortlichen(NachKennungGelesen<TVerantwortlicher>(TOID(3001)),
                                                      gliederung->Gruppen()->Find(TOID(621)), user);
    Exec("CREATE TRIGGER sperre BEFORE INSERT ON elternschaft FOR EACH ROW IF NEW.SchulgliederungId IS NULL THEN "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'; END IF");
    // The branch's row is stored and the one for the group's parent body is still owed.
    EXPECT_FALSE(frame.Speichern());
    Exec("DROP TRIGGER sperre");
    ASSERT_EQ(gliederung->Elternschaften()->Count(), 1);
    // The member leaves while the group entry is still owed. Unless the removal cancels that entry
    // too, the next save would add a person to the group who is no longer in the council.
    gliederung->Elternschaften()->RemoveVerantwortlichen(*gliederung->Elternschaften()->Items(0)->Verantwortlicher());
    EXPECT_TRUE(frame.Speichern()) << user.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM elternschaft"), QStringLiteral("0"));
    EXPECT_FALSE(frame.IstGeaendert());
}

TEST_F(SchulgliederungEditFrameTest, AnOpenCourseHeldByTheOtherBranchTakesTheSavedValues) {
    // The flag has to be stored before any list is read, because the other branch lists the course
    // only when it is open.
    Exec("UPDATE kurs SET OffenerKurs = 1 WHERE Id = 801");
    TSchulgliederung* andere = Gliederung(612);
    andere->Kurse()->Read();
    TKurs* fremd = Kurs(*andere, 801);
    ASSERT_TRUE(fremd) << "the other branch lists the open course";
    // Remembered to show that taking over the values does not move the object into another list.
    TtiObject* fremdOwner = fremd->Owner();
    TSchulgliederung* gliederung = Gliederung();
    frame.SetContent(gliederung);
    TKurs* eigener = Kurs(*gliederung, 801);
    // Each branch holds its own object for the same row, so a change to one does not reach the
    // other by itself.
    ASSERT_NE(eigener, fremd);
    eigener->SetBezeichnung(QStringLiteral("M1 neu"));
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(fremd->Bezeichnung(), QStringLiteral("M1 neu"));
    EXPECT_EQ(fremd->Owner(), fremdOwner);
    // The copy must end up clean; otherwise the other branch would count as changed and could
    // write the row again.
    EXPECT_EQ(fremd->ObjectState(), posClean);
}

TEST_F(SchulgliederungEditFrameTest, TheSchoolFormComboOffersOnlyFormsNoOtherBranchUses) {
    frame.SetContent(Gliederung());
    auto* combo = frame.findChild<TObjectAwareLabeledComboBox*>("oacbSchulform");
    QStringList angeboten;
    for (int i = 0; i < combo->count(); ++i)
        angeboten << combo->itemText(i);
    angeboten.sort();
    // Branch 611 uses RS itself, so its own form has to stay on offer or the combo could not show
    // the current value. GY belongs to 612 and is left out, HS is free. The entries are sorted
    // because their order is not what is tested.
    EXPECT_EQ(angeboten, (QStringList{QStringLiteral("HS"), QStringLiteral("RS")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("RS"));
}

TEST_F(SchulgliederungEditFrameTest, BranchNodesShowTheBranchFrame) {
    RegisterEditingFrames();
    const TDetailFrameFactory* factory = DetailFrameFactory(dfkSchulgliederung);
    ASSERT_TRUE(factory);
    // Each class has one static meta object, so comparing the addresses is enough to identify the
    // frame class.
    EXPECT_EQ(factory->Klasse, &TSchulgliederungEditFrame::staticMetaObject);
    // The factory returns a raw pointer without a parent to delete it here, so the test takes
    // ownership.
    std::unique_ptr<QWidget> erzeugt(factory->Erzeugen(user));
    EXPECT_TRUE(qobject_cast<TSchulgliederungEditFrame*>(erzeugt.get()));
}

// At the program's default window size every page shows all its controls and Tab follows the reading order; a
// walk that types nothing leaves the branch unchanged, so leaving it asks nothing.
TEST_F(SchulgliederungEditFrameTest, TabFollowsTheReadingOrderOnEveryPage) {
    frame.SetContent(Gliederung());
    frame.resize(1280, 800);
    frame.show();
    // The walk moves the keyboard focus, which needs a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* seiten = frame.findChild<QTabWidget*>(QStringLiteral("pcSchulgliederung"));
    ASSERT_TRUE(seiten);
    // The callback lets the walk ask for the changed state on its way. The findings come back as
    // texts, so an empty list means success and the others are printed with the failure.
    const QStringList fehler =
        LesefolgeFehler(frame, *seiten, QStringLiteral("schulgliederung"), [&] { return frame.IstGeaendert(); });
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
    EXPECT_FALSE(frame.IstGeaendert()) << "Tab changes nothing";
}

} // namespace
} // namespace verko::test
