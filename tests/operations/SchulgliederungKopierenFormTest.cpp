// The copy of a school branch offscreen on the test server: into another year with all options and with each alone
// (courses and teachers' memberships read back), appended to the branch of the same school form there (only what
// it lacks), into its own year (refused with the failure text), without a year chosen, and the "No" to appending.
#include "operations/SchulgliederungKopierenForm.h"
#include "OperationsTestSupport.h"
#include "persistence/CatalogueDbTest.h"

#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/KurseListe.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

namespace verko::test {
namespace {

// Year 601 with branch 611 (Realschule): courses 701 "D1" and 702 "M1", teacher 101 in the subject conference of
// subject 301, in the overall conference and on the school board. Year 602 holds branch 612 of the same school form
// with course "D1" and teacher 101 in the overall conference already; year 603 has no branch.
class SchulgliederungKopierenFormTest : public CatalogueDbTest {
protected:
    // Each test builds its own fixture object, so this runs before every test body. The rows go in
    // from parent to child: school form, year, branch, subject and person come before the courses
    // and memberships that carry their ids.
    SchulgliederungKopierenFormTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (14, 'Realschule', 'RS')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (601, '2024/25', 1), (602, '2025/26', 0), "
             "(603, '2026/27', 0)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 601), (612, 14, 602)");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl, Fachkonferenz) VALUES (301, 'Deutsch', 'D', 1)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (101, 'Lehr', 'Lena', 'w')");
        Exec("INSERT INTO lehrer (Id) VALUES (101)");
        // Course 703 repeats the name, subject and span of 701 in the target branch, so an append
        // has one course to skip (D1) and one to add (M1). M1 has no subject, which makes the copy
        // handle a course without one as well.
        Exec("INSERT INTO kurs (Id, Bezeichnung, SchulgliederungId, FachId, Von, Bis) VALUES "
             "(701, 'D1', 611, 301, 1, 2), (702, 'M1', 611, NULL, 1, 1), (703, 'D1', 612, 301, 1, 2)");
        Exec("INSERT INTO fachkonferenzteilnahme (Id, PersonId, SchulgliederungId, FachId, Funktion) VALUES "
             "(951, 101, 611, 301, 0)");
        Exec("INSERT INTO gesamtkonferenz (Id, PersonId, SchulgliederungId) VALUES (954, 101, 611), "
             "(962, 101, 612)");
        Exec("INSERT INTO schulvorstand (Id, PersonId, SchulgliederungId, Funktion) VALUES (956, 101, 611, 2)");
        // The school and its subject are put together in memory under the id of the row in fach,
        // and all are marked posClean, the state of objects that agree with the database and have
        // nothing to save.
        auto schule = std::make_unique<TSchule>();
        schule->OID().SetAsInteger(1);
        schule->SetObjectState(posClean);
        auto fach = std::make_unique<TFach>();
        fach->OID().SetAsInteger(301);
        fach->SetBezeichnung(QStringLiteral("Deutsch"));
        fach->SetFachkonferenz(true);
        fach->SetObjectState(posClean);
        schule->Faecher()->Add(std::move(fach));
        schule->Faecher()->SetObjectState(posClean);
        // The unique_ptr is moved from here, so `schule` must not be used afterwards. The years
        // are read once the program's data holds this school.
        AppData().Uebernehmen(std::move(schule));
        AppData().SchuljahrListe()->Read();
    }

    // Returns branch 611 out of the program's own year list. The branches are read only while the
    // list is still posEmpty, so repeated calls give the same object and leave alone what a test
    // has changed in memory. The list owns the branch; the reference lasts as long as the branch
    // stays in it.
    TSchulgliederung& Quelle() {
        TSchulgliederungsListe* liste = AppData().SchuljahrListe()->Find(TOID(601))->Schulgliederungen();
        if (liste->ObjectState() == posEmpty)
            liste->Read(true);
        return *liste->Find(TOID(611));
    }
    // The form opened on branch 611 with `jahr` chosen and only the boxes named checked.
    void Waehlen(TSchulgliederungKopierenForm& form, const QString& jahr, std::initializer_list<const char*> boxen) {
        // Opening has to come first: it leaves the years listed with none chosen and all four
        // boxes checked, and the choices below are made on top of that state.
        form.Oeffnen(Quelle());
        auto* combo = Child<QComboBox>(&form, "cbSchuljahr");
        combo->setCurrentIndex(combo->findText(jahr));
        // All four boxes are set, the unnamed ones to unchecked, because they are checked after
        // opening. With {"cbKurse"} the search finds a match for cbKurse alone and the other three
        // get false.
        for (const char* name : {"cbKurse", "cbFachkonferenz", "cbGesamtkonferenz", "cbSchulvorstand"})
            Child<QCheckBox>(&form, name)->setChecked(std::find_if(boxen.begin(), boxen.end(), [name](const char* b) {
                                                          // Wrapped in QLatin1String so that the characters
                                                          // are compared; == on two const char* would compare
                                                          // addresses.
                                                          return QLatin1String(b) == QLatin1String(name);
                                                      }) != boxen.end());
    }
    // "Kurse|Fachkonferenz|Gesamtkonferenz|Schulvorstand" of the branches of a year, each part sorted.
    QString Inhalt(int jahr) const {
        // Going by year and not by branch id lets the helper reach a new branch whose id the test
        // doesn't know. With several branches in a year their contents are added together.
        const QString gliederung =
            QStringLiteral("(SELECT Id FROM schulgliederung WHERE SchuljahrId = %1)").arg(jahr);
        // GROUP_CONCAT over no rows is NULL, hence the IFNULL. Year 602 starts as "D1|0|1|0". A
        // year without a branch and a year with an empty branch both give "|0|0|0", so tests that
        // must tell them apart count the branches too.
        return Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(Bezeichnung ORDER BY Bezeichnung), '') FROM kurs "
                                     "WHERE SchulgliederungId IN %1")
                          .arg(gliederung)) +
               u'|' +
               Scalar(QStringLiteral("SELECT COUNT(*) FROM fachkonferenzteilnahme WHERE SchulgliederungId IN %1")
                          .arg(gliederung)) +
               u'|' +
               Scalar(QStringLiteral("SELECT COUNT(*) FROM gesamtkonferenz WHERE SchulgliederungId IN %1")
                          .arg(gliederung)) +
               u'|' +
               Scalar(QStringLiteral("SELECT COUNT(*) FROM schulvorstand WHERE SchulgliederungId IN %1")
                          .arg(gliederung));
    }

    // Shared by all forms of a test, which hold a pointer to it. It gives the prepared answers and
    // keeps every message, so the texts of earlier copies stay in it and a test that copies
    // several times looks at the last ones.
    ScriptedUserInteraction ui;
};

TEST_F(SchulgliederungKopierenFormTest, OpeningOffersEveryYearWithAllOptionsChecked) {
    TSchulgliederungKopierenForm form(nullptr, &ui);
    form.Oeffnen(Quelle());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kopie von Schulgliederung"));
    auto* combo = Child<QComboBox>(&form, "cbSchuljahr");
    ASSERT_EQ(combo->count(), 3) << "the branch's own year included";
    // No year is preselected, which is what leads Kopieren into the warning at the end of this
    // test.
    EXPECT_EQ(combo->currentIndex(), -1);
    const TSchulgliederungKopieOptionen optionen = form.Optionen();
    EXPECT_EQ(optionen.AsByte(), TSchulgliederungKopieOptionen({skoKurse, skoFachkonferenz, skoGesamtkonferenz,
                                                                 skoSchulvorstand})
                                     .AsByte());
    // This option has no box among the four that the tests set, and opening the dialog doesn't
    // switch it on.
    EXPECT_FALSE(optionen.Enthaelt(skoElternschaften));
    form.show();
    verko::test::Screenshot(form, QStringLiteral("SchulgliederungKopierenForm"));

    // Without a year the dialog warns and stays.
    form.Kopieren();
    EXPECT_EQ(ui.Texts(TUserCallKind::Warn), QStringList{QStringLiteral("Es wurde kein Schuljahr ausgewählt.")});
    EXPECT_EQ(form.result(), 0);
}

TEST_F(SchulgliederungKopierenFormTest, ACopyIntoAnotherYearTakesWhatTheOptionsAskFor) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> boxen;
        QString inhalt;
    };
    // The parts of `inhalt` stand in the order Inhalt returns them: "|0|0|1" is no course, no
    // subject conference, no overall conference and one seat on the board.
    const Case cases[] = {
        {"all", {"cbKurse", "cbFachkonferenz", "cbGesamtkonferenz", "cbSchulvorstand"}, "D1,M1|1|1|1"},
        {"courses", {"cbKurse"}, "D1,M1|0|0|0"},
        {"subject conference", {"cbFachkonferenz"}, "|1|0|0"},
        {"overall conference", {"cbGesamtkonferenz"}, "|0|1|0"},
        {"school board", {"cbSchulvorstand"}, "|0|0|1"},
        {"none", {}, "|0|0|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases copy into year 603, so what the previous case made is removed first. Rows that
        // point to a branch go before the branch; the fixture's own branches 611 and 612 stay.
        Exec("DELETE FROM kurs WHERE SchulgliederungId NOT IN (611, 612)");
        Exec("DELETE FROM fachkonferenzteilnahme WHERE SchulgliederungId NOT IN (611, 612)");
        Exec("DELETE FROM gesamtkonferenz WHERE SchulgliederungId NOT IN (611, 612)");
        Exec("DELETE FROM schulvorstand WHERE SchulgliederungId NOT IN (611, 612)");
        Exec("DELETE FROM schulgliederung WHERE Id NOT IN (611, 612)");
        // The list in memory has to forget the previous copy as well. Otherwise it would still
        // hold a branch whose rows are gone, and the count of one below would not speak for this
        // case alone.
        TSchulgliederungsListe* ziel = AppData().SchuljahrListe()->Find(TOID(603))->Schulgliederungen();
        ziel->Clear();
        ziel->SetObjectState(posEmpty);

        TSchulgliederungKopierenForm form(nullptr, &ui);
        Waehlen(form, QStringLiteral("2026/27"), c.boxen);
        form.Kopieren();

        EXPECT_EQ(form.result(), int(mrOk));
        // Needed for the case "none", where Inhalt would read "|0|0|0" even if no branch had been
        // created.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schulgliederung WHERE SchuljahrId = 603 AND SchulformId = 14"), "1");
        EXPECT_EQ(Inhalt(603), c.inhalt);
        ASSERT_EQ(ziel->Count(), 1) << "the new branch joins the year's list";
        EXPECT_EQ(ui.Texts(TUserCallKind::Inform).last(),
                  QStringLiteral("Das neue Schulgliederung \"%1\" wurde erfolgreich erzeugt.")
                      .arg(ziel->Items(0)->Caption()));
    }
    EXPECT_EQ(Inhalt(601), QStringLiteral("D1,M1|1|1|1")) << "the source is left as it was";
}

TEST_F(SchulgliederungKopierenFormTest, AppendingAddsOnlyWhatTheBranchLacks) {
    TSchulgliederungKopierenForm form(nullptr, &ui);
    Waehlen(form, QStringLiteral("2025/26"), {"cbKurse", "cbFachkonferenz", "cbGesamtkonferenz", "cbSchulvorstand"});
    // The answer is prepared before the call because Kopieren asks its question while it runs.
    ui.Answer(TUserAnswer::No);
    form.Kopieren();
    EXPECT_EQ(form.result(), 0) << "No keeps the dialog open";
    EXPECT_EQ(Inhalt(602), QStringLiteral("D1|0|1|0"));

    // The same form is used again without opening it anew, so the year and boxes chosen above must
    // have survived the No.
    ui.Answer(TUserAnswer::Yes);
    form.Kopieren();
    // The success message is the last call and the question comes just before it, hence size() -
    // 2.
    const TUserCall& frage = ui.Calls().at(ui.Calls().size() - 2);
    EXPECT_EQ(frage.text, QStringLiteral("Ein Schulgliederung dieser Schulform ist im ausgewählten Schuljahr schon "
                                         "vorhanden.\r\nMöchten sie die bestehende Schulgliederung ergänzen?"));
    EXPECT_EQ(frage.messageKind, TUserMessageKind::Warning);
    EXPECT_EQ(form.result(), int(mrOk));
    // D1 would appear twice and the overall conference would count 2 if the append copied without
    // looking at what is there.
    EXPECT_EQ(Inhalt(602), QStringLiteral("D1,M1|1|1|1")) << "course D1 and the overall conference were there";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schulgliederung WHERE SchuljahrId = 602"), "1");
    EXPECT_TRUE(ui.Texts(TUserCallKind::Inform).last().startsWith(QStringLiteral("Schulgliederung an \"")));
    EXPECT_TRUE(ui.Texts(TUserCallKind::Inform).last().endsWith(QStringLiteral("\" erfolgreich angehängt.")));
}

// The append's save fails at the school board (a trigger of the test): nothing is written, and nothing of the
// failed append is left in the existing branch for its next save to write.
TEST_F(SchulgliederungKopierenFormTest, AFailedAppendLeavesNothingForTheNextSaveOfTheBranch) {
    // Branch 612 has no seat on the board, so the append must insert one and runs into this
    // trigger. The fixture's own board row is already stored by now.
    Exec("CREATE TRIGGER kein_vorstand BEFORE INSERT ON schulvorstand FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'gesperrt'");
    TSchulgliederungKopierenForm form(nullptr, &ui);
    Waehlen(form, QStringLiteral("2025/26"), {"cbKurse", "cbFachkonferenz", "cbGesamtkonferenz", "cbSchulvorstand"});
    ui.Answer(TUserAnswer::Yes);
    form.Kopieren();
    // Dropped before the checks: an ASSERT may leave the test early, and the Save below must be
    // free to write a leftover board row, or the trigger would hide it.
    Exec("DROP TRIGGER kein_vorstand");
    EXPECT_EQ(form.result(), 0) << "the dialog stays open";
    ASSERT_EQ(ui.Texts(TUserCallKind::Error).size(), 1);
    EXPECT_TRUE(ui.Texts(TUserCallKind::Error).first().contains(QStringLiteral("Die Kopie wurde nicht erzeugt.")));
    EXPECT_EQ(Inhalt(602), QStringLiteral("D1|0|1|0"));

    // The branch object in the program's data, not a fresh read, since leftovers of the append
    // would sit in memory.
    TSchulgliederung& ziel = *AppData().SchuljahrListe()->Find(TOID(602))->Schulgliederungen()->Find(TOID(612));
    EXPECT_EQ(ziel.Kurse()->Count(), 1) << "the appended course M1 is gone again";
    ziel.Save();
    EXPECT_EQ(Inhalt(602), QStringLiteral("D1|0|1|0")) << "the next save of the branch writes nothing of the append";
}

TEST_F(SchulgliederungKopierenFormTest, TheBranchsOwnYearFindsTheBranchAndRefusesTheAppend) {
    TSchulgliederungKopierenForm form(nullptr, &ui);
    Waehlen(form, QStringLiteral("2024/25"), {"cbKurse", "cbFachkonferenz", "cbGesamtkonferenz", "cbSchulvorstand"});
    // Branch 611 itself is the branch of this school form in 2024/25, so the Yes is for the
    // question about appending. The refusal then arrives as an error.
    ui.Answer(TUserAnswer::Yes);
    form.Kopieren();
    EXPECT_EQ(form.result(), 0) << "the dialog stays open";
    EXPECT_EQ(ui.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Beim Kopieren eines Schulgliederungs ist ein Fehler aufgetreten.\r\nDie "
                                         "Kopie wurde nicht erzeugt.Eine Schulgliederung kann nicht an sich selbst "
                                         "angehängt werden.")});
    EXPECT_EQ(Inhalt(601), QStringLiteral("D1,M1|1|1|1"));
}

TEST_F(SchulgliederungKopierenFormTest, TheYearTypedAndTheBoxesClickedOffAreWhatOkCopies) {
    TSchulgliederungKopierenForm form(nullptr, &ui);
    // Set up before ShowModal, which returns only when the dialog is closed; the steps run while
    // it is open.
    OnModal([](QDialog* dialog) {
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("schulgliederungkopieren"));
        auto* jahr = Child<QComboBox>(dialog, "cbSchuljahr");
        jahr->setFocus(Qt::TabFocusReason);
        // Only "2026/27" begins with 2026, so the four typed characters are enough for the combo
        // box to complete the year.
        QTest::keyClicks(jahr, QStringLiteral("2026"));
        EXPECT_EQ(jahr->currentText(), QStringLiteral("2026/27"));
        // A click toggles, and the boxes start checked, so one click each switches these three off
        // and leaves the courses.
        for (const char* name : {"cbFachkonferenz", "cbGesamtkonferenz", "cbSchulvorstand"})
            ClickButton(Child<QCheckBox>(dialog, name));
        ClickButton(Child<QPushButton>(dialog, "btnOk"));
        // Without the reject a dialog that stayed open would keep ShowModal from returning, and
        // the test would hang instead of failing.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Ok did not close";
            dialog->reject();
        }
    });
    EXPECT_EQ(form.ShowModal(Quelle()), int(mrOk));
    EXPECT_EQ(Inhalt(603), QStringLiteral("D1,M1|0|0|0"));
    EXPECT_EQ(Inhalt(601), QStringLiteral("D1,M1|1|1|1"));
}

} // namespace
} // namespace verko::test
