// The course-wide enrolment changes and the level count on the test server: periods with the marks of the
// half-year a course no longer covers, the level, the raised row versions, the other course left alone, and the
// failures shown instead of read as success or as 0; and the texts of the course deletion question.
#include "operations/KursBelegungRoutinen.h"
#include "db/SqlTestConnection.h"
#include "model/ApplicationData.h"
#include "model/Kurs.h"
#include "model/Options.h"
#include "operations/FormKursLoeschen.h"
#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <functional>

namespace verko::test {
namespace {

// Runs the course-wide enrolment updates and the level count against a real belegung table, then
// puts the course deletion question through its texts, buttons and keys. Cases of the first
// fixture start from the three rows its constructor inserts, call one routine with an in-memory
// course and compare the table as a single string. The scripted user records the messages, so an
// empty record stands for silent success and the error texts for a failure that was shown. The
// second fixture needs no database but changes global options, which its destructor puts back.
class KursBelegungRoutinenTest : public ::testing::Test {
protected:
    KursBelegungRoutinenTest() {
        // Two enrolments of course 500 with marks in both half-years, one of course 501.
        db.Exec("INSERT INTO belegung (Id, UpdateCount, KursId, Von, Bis, Niveau, BewertungsArt1, BewertungsWert1, "
                "BewertungsArt2, BewertungsWert2) VALUES "
                "(1, 3, 500, 1, 2, 1, 1, 11, 1, 12), (2, 0, 500, 1, 2, 2, 1, 21, 1, 22), "
                "(3, 5, 501, 1, 2, 1, 1, 31, 1, 32)");
    }

    // Builds the course in memory, without a kurs row; the routines find its enrolments by this
    // id, which must therefore match KursId in the inserted rows. The level stays at its default
    // unless a case sets it.
    static std::unique_ptr<TKurs> Kurs(qint64 id, int von, int bis) {
        auto kurs = std::make_unique<TKurs>();
        kurs->OID().SetAsInteger(id);
        kurs->SetVon(von);
        kurs->SetBis(bis);
        return kurs;
    }

    // Renders the whole table as Id:UpdateCount:Von:Bis:Niveau:mark 1:mark 2, rows joined by
    // commas, so row 1 starts as "1:3:1:2:1:11:12". IFNULL is needed because CONCAT_WS skips NULL
    // arguments, and a cleared first mark would then look like a cleared second one.
    QString Zeilen() const {
        return db
            .Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, UpdateCount, Von, Bis, Niveau, "
                    "IFNULL(BewertungsWert1, '-'), IFNULL(BewertungsWert2, '-')) ORDER BY Id) FROM belegung")
            .toString();
    }

    TestDatabase db;
    ScriptedUserInteraction user;
};

// The expected strings also pin the row versions: each update raises those of course 500 by one (3
// to 4, 0 to 1), even when the period stays 1 to 2, while row 3 of course 501 keeps its 5.
TEST_F(KursBelegungRoutinenTest, APeriodReachesTheEnrolmentsOfTheCourseAndClearsTheMarksOfTheHalfYearLeft) {
    struct Fall {
        const char* name;
        int von, bis;
        const char* erwartet;
    } faelle[] = {
        {"first half-year only: the second's marks go", 1, 1, "1:4:1:1:1:11:-,2:1:1:1:2:21:-,3:5:1:2:1:31:32"},
        {"second half-year only: the first's marks go", 2, 2, "1:4:2:2:1:-:12,2:1:2:2:2:-:22,3:5:1:2:1:31:32"},
        {"whole year: both marks stay", 1, 2, "1:4:1:2:1:11:12,2:1:1:2:2:21:22,3:5:1:2:1:31:32"},
    };
    for (const Fall& fall : faelle) {
        // Both rows go back to their starting values, because the previous case has narrowed the
        // period and cleared marks. Row 3 and the levels are not reset, since no case may change
        // them.
        db.Exec("UPDATE belegung SET UpdateCount = 3, Von = 1, Bis = 2, BewertungsWert1 = 11, BewertungsWert2 = 12 "
                "WHERE Id = 1");
        db.Exec("UPDATE belegung SET UpdateCount = 0, Von = 1, Bis = 2, BewertungsWert1 = 21, BewertungsWert2 = 22 "
                "WHERE Id = 2");
        std::unique_ptr<TKurs> kurs = Kurs(500, fall.von, fall.bis);
        EXPECT_TRUE(KursZeitraumInBelegungenSetzen(nullptr, *kurs, user, SqlParamsFor(db))) << fall.name;
        EXPECT_EQ(Zeilen(), QString::fromLatin1(fall.erwartet)) << fall.name;
    }
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST_F(KursBelegungRoutinenTest, TheLevelIsWrittenOnlyForAMarkedCourseAndCountedBeforehand) {
    std::unique_ptr<TKurs> k = Kurs(500, 1, 2);
    TKurs& kurs = *k;
    kurs.SetNiveau(TKursNiveau(2));
    // Rows 1 and 3 have level 1 and differ from 2, but row 3 belongs to course 501, so the count
    // is 1.
    EXPECT_EQ(AnzahlBelegungenMitAnderemNiveau(&kurs, user, SqlParamsFor(db)), 1);
    // No course counts as 0, which stays distinct from the -1 of a failed query.
    EXPECT_EQ(AnzahlBelegungenMitAnderemNiveau(nullptr, user, SqlParamsFor(db)), 0);

    // True means that nothing failed, not that rows were written: the course is not marked yet,
    // and the next line finds the table as it was.
    EXPECT_TRUE(KursNiveauInBelegungenSetzen(kurs, user, SqlParamsFor(db)));
    EXPECT_EQ(Zeilen(), QStringLiteral("1:3:1:2:1:11:12,2:0:1:2:2:21:22,3:5:1:2:1:31:32")) << "unmarked: nothing";

    // This mark releases the write. Row 2 has level 2 already and still goes from version 0 to 1,
    // so the update covers all enrolments of the course and not just the differing ones.
    kurs.fNiveauInBelegungen = true;
    EXPECT_TRUE(KursNiveauInBelegungenSetzen(kurs, user, SqlParamsFor(db)));
    EXPECT_EQ(Zeilen(), QStringLiteral("1:4:1:2:2:11:12,2:1:1:2:2:21:22,3:5:1:2:1:31:32"));
    EXPECT_EQ(AnzahlBelegungenMitAnderemNiveau(&kurs, user, SqlParamsFor(db)), 0);
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST_F(KursBelegungRoutinenTest, FailuresAreShownAndAnsweredWithTheFailureValue) {
    // A copy with another database name makes connecting fail, while the fixture's own connection
    // remains usable for the second half of the case.
    TSqlConnectionParams falsch = SqlParamsFor(db);
    falsch.Database = QStringLiteral("gibt_es_nicht_i37b");
    std::unique_ptr<TKurs> k = Kurs(500, 1, 1);
    TKurs& kurs = *k;
    // Without the mark the level routine has nothing to write and may answer true, so its failure
    // path would not be reached.
    kurs.fNiveauInBelegungen = true;
    EXPECT_FALSE(KursZeitraumInBelegungenSetzen(nullptr, kurs, user, falsch));
    EXPECT_FALSE(KursNiveauInBelegungenSetzen(kurs, user, falsch));
    EXPECT_EQ(AnzahlBelegungenMitAnderemNiveau(&kurs, user, falsch), -1) << "never read as 0";
    const QStringList fehler = user.Texts(TUserCallKind::Error);
    // One message for each of the three calls; ASSERT stops here if the number is wrong.
    ASSERT_EQ(fehler.size(), 3);
    for (const QString& text : fehler)
        EXPECT_TRUE(text.startsWith(QStringLiteral("Fehler beim Verbinden: "))) << text.toStdString();

    // A failing statement (the table gone) is shown too.
    db.Exec("DROP TABLE belegung");
    EXPECT_FALSE(KursNiveauInBelegungenSetzen(kurs, user, SqlParamsFor(db)));
    EXPECT_EQ(AnzahlBelegungenMitAnderemNiveau(&kurs, user, SqlParamsFor(db)), -1);
    // The record is cumulative: three connection errors from above plus the two failed statements.
    EXPECT_EQ(user.Texts(TUserCallKind::Error).size(), 5);
}

// The option and the filter switch are application-wide, so the destructor runs even after a
// failed assertion and keeps later tests unaffected. The option returns to its saved value, the
// filter to off.
class FormKursLoeschenTest : public ::testing::Test {
protected:
    FormKursLoeschenTest() : FAusblendenVorher(Options().AbgaengerAusblenden()) {}
    ~FormKursLoeschenTest() override {
        Options().SetAbgaengerAusblenden(FAusblendenVorher);
        AppData().SetFilterAktiv(false);
    }
    bool FAusblendenVorher;
};

// The hiding option decides before the filter: with both on, the note says "ausgeblendete". With
// the option on it appears even for 0, and with neither on it is hidden. Just the count 1 takes
// the singular.
TEST_F(FormKursLoeschenTest, TheNoteNamesTheEnrolmentsTheListLeavesOut) {
    struct Fall {
        bool ausblenden, filter;
        int anzahl;
        const char* note; // nullptr: hidden
    } faelle[] = {
        {false, false, 0, nullptr},
        {false, true, 1, "Diese beinhalten 1 gefilterte Belegung."},
        {false, true, 3, "Diese beinhalten 3 gefilterte Belegungen."},
        {true, false, 0, "Diese beinhalten 0 ausgeblendete Belegungen."},
        {true, true, 2, "Diese beinhalten 2 ausgeblendete Belegungen."},
    };
    for (const Fall& fall : faelle) {
        // Both switches are set before the form is built, so the outcome does not depend on when
        // the form reads them.
        Options().SetAbgaengerAusblenden(fall.ausblenden);
        AppData().SetFilterAktiv(fall.filter);
        TFormKursLoeschen form;
        form.SetKurs(QStringLiteral("Mathe [Di]"));
        form.SetLB({QStringLiteral("5a: Muster, Max"), QStringLiteral("5b: Beispiel, Eva")});
        form.SetAnzAusgeblendet(fall.anzahl);
        auto* note = form.findChild<QLabel*>("lblAusgeblendet");
        // The form is not shown here, so isVisible() would be false in each case; isVisibleTo
        // tells whether the label would appear together with the form.
        EXPECT_EQ(note->isVisibleTo(&form), fall.note != nullptr) << fall.anzahl;
        if (fall.note) {
            EXPECT_EQ(note->text(), QString::fromUtf8(fall.note));
        }
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Kurs \"Mathe [Di]\" löschen"));
        // This number comes from the two entries given to SetLB, not from the count of left-out
        // enrolments.
        EXPECT_EQ(form.findChild<QLabel*>("lblAnzahl")->text(), QStringLiteral("(2 Schüler)"));
        EXPECT_EQ(form.findChild<QListWidget*>("lbBelegungen")->count(), 2);
        EXPECT_TRUE(form.findChild<QPushButton*>("btnNein")->isDefault());
    }
}

TEST_F(FormKursLoeschenTest, YesAndNoGiveTheirResults) {
    for (auto [knopf, ergebnis] : {std::pair{"btnJa", int(mrYes)}, std::pair{"btnNein", int(mrNo)}}) {
        TFormKursLoeschen form;
        // Shown without exec(), so click() returns at once and the result can be read from the
        // form directly.
        form.show();
        form.findChild<QPushButton*>(knopf)->click();
        EXPECT_EQ(form.result(), ergebnis) << knopf;
    }
}

// The question as the user answers it with the keyboard: Enter on the default "Nein", Tab to "Ja" and Enter, and
// Esc, which keeps the course as "Nein" does.
TEST_F(FormKursLoeschenTest, TheKeysAnswerTheQuestion) {
    struct Fall {
        const char* name;
        std::function<void(QWidget*)> tasten;
        int ergebnis;
    } faelle[] = {
        {"Enter", [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); }, int(mrNo)},
        {"Tab, Enter",
         [](QWidget* w) {
             QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
             // Checked before Enter is sent, so a changed tab order is reported as such and not
             // merely as a wrong answer.
             EXPECT_EQ(w->focusWidget()->objectName(), QStringLiteral("btnJa"));
             QTest::keyClick(w->focusWidget(), Qt::Key_Return);
         },
         int(mrYes)},
        {"Esc", [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); }, int(mrCancel)},
    };
    for (const Fall& fall : faelle) {
        TFormKursLoeschen form;
        form.SetKurs(QStringLiteral("Mathe [Di]"));
        form.SetLB({QStringLiteral("5a: Muster, Max")});
        form.SetAnzAusgeblendet(0);
        // Registered before exec(), which blocks in its own event loop until the dialog closes;
        // the keys have to be sent from within that loop.
        OnModal([&fall](QDialog* dialog) {
            QApplication::setActiveWindow(dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << fall.name;
            ASSERT_TRUE(dialog->focusWidget()) << fall.name;
            EXPECT_EQ(dialog->focusWidget()->objectName(), QStringLiteral("btnNein")) << fall.name;
            Screenshot(*dialog, QStringLiteral("kurs-loeschen"));
            fall.tasten(dialog);
            // A dialog still open here would keep exec() from returning and hang the run, so it is
            // closed by hand after the failure is recorded.
            if (dialog->isVisible()) {
                ADD_FAILURE() << fall.name << " leaves the question open";
                dialog->reject();
            }
        });
        EXPECT_EQ(form.exec(), fall.ergebnis) << fall.name;
    }
}

} // namespace
} // namespace verko::test
