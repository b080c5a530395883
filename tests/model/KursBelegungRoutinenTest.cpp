// The course-wide enrolment changes and the level count on the test server: periods with the marks of the
// half-year a course no longer covers, the level, the raised row versions, the other course left alone, and the
// failures raised instead of read as success or as 0.
#include "model/KursBelegungRoutinen.h"
#include "db/SqlError.h"
#include "db/SqlTestConnection.h"
#include "model/Kurs.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Runs the course-wide enrolment routines against a real test database and reads the table back as
// one string. The constructor inserts three enrolments, Kurs() builds the course object passed to
// a routine, and Zeilen() shows what the routine left behind. Course 501 has one row that has to
// stay unchanged, which shows that the routines are limited to the given course. Failures are
// provoked first with an unknown database name, then with a dropped table.
class KursBelegungRoutinenTest : public ::testing::Test {
protected:
    KursBelegungRoutinenTest() {
        // Two enrolments of course 500 with marks in both half-years, one of course 501.
        db.Exec("INSERT INTO belegung (Id, UpdateCount, KursId, Von, Bis, Niveau, BewertungsArt1, BewertungsWert1, "
                "BewertungsArt2, BewertungsWert2) VALUES "
                "(1, 3, 500, 1, 2, 1, 1, 11, 1, 12), (2, 0, 500, 1, 2, 2, 1, 21, 1, 22), "
                "(3, 5, 501, 1, 2, 1, 1, 31, 1, 32)");
    }

    // The course exists in memory only. The period setters clamp against each other, so setting
    // Von first relies on a new course having Bis 2; with Bis 1, a Von of 2 would be held at 1.
    static std::unique_ptr<TKurs> Kurs(qint64 id, int von, int bis) {
        auto kurs = std::make_unique<TKurs>();
        kurs->OID().SetAsInteger(id);
        kurs->SetVon(von);
        kurs->SetBis(bis);
        return kurs;
    }

    // Gives Id:UpdateCount:Von:Bis:Niveau:Wert1:Wert2 per row, joined by commas. A cleared mark
    // must become '-', because CONCAT_WS leaves out NULL and the two marks could no longer be told
    // apart.
    QString Zeilen() const {
        return db
            .Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, UpdateCount, Von, Bis, Niveau, "
                    "IFNULL(BewertungsWert1, '-'), IFNULL(BewertungsWert2, '-')) ORDER BY Id) FROM belegung")
            .toString();
    }

    TestDatabase db;
};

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
        // The cases share one database, so both rows of course 500 are reset. The expected counts
        // then are 3 to 4 and 0 to 1. Row 3 is not reset, so an unwanted change to it stays
        // visible.
        db.Exec("UPDATE belegung SET UpdateCount = 3, Von = 1, Bis = 2, BewertungsWert1 = 11, BewertungsWert2 = 12 "
                "WHERE Id = 1");
        db.Exec("UPDATE belegung SET UpdateCount = 0, Von = 1, Bis = 2, BewertungsWert1 = 21, BewertungsWert2 = 22 "
                "WHERE Id = 2");
        std::unique_ptr<TKurs> kurs = Kurs(500, fall.von, fall.bis);
        KursZeitraumInBelegungenSetzen(*kurs, SqlParamsFor(db));
        EXPECT_EQ(Zeilen(), QString::fromLatin1(fall.erwartet)) << fall.name;
    }
}

TEST_F(KursBelegungRoutinenTest, TheLevelIsWrittenForTheCourseAndCountedBeforehand) {
    std::unique_ptr<TKurs> k = Kurs(500, 1, 2);
    TKurs& kurs = *k;
    kurs.SetNiveau(TKursNiveau(2));
    // Row 1 has level 1 and row 2 already has level 2, so one enrolment differs from the course.
    EXPECT_EQ(AnzahlBelegungenMitAnderemNiveau(&kurs, SqlParamsFor(db)), 1);
    // Without a course the count is 0 and nothing is raised.
    EXPECT_EQ(AnzahlBelegungenMitAnderemNiveau(nullptr, SqlParamsFor(db)), 0);

    KursNiveauInBelegungenSetzen(kurs, SqlParamsFor(db));
    // Row 2 had level 2 before, yet its UpdateCount rises from 0 to 1: the write covers each row
    // of the course, not just those that differ.
    EXPECT_EQ(Zeilen(), QStringLiteral("1:4:1:2:2:11:12,2:1:1:2:2:21:22,3:5:1:2:1:31:32"));
    EXPECT_EQ(AnzahlBelegungenMitAnderemNiveau(&kurs, SqlParamsFor(db)), 0);
}

TEST_F(KursBelegungRoutinenTest, FailuresRaiseInsteadOfBeingReadAsSuccessOrAsZero) {
    TSqlConnectionParams falsch = SqlParamsFor(db);
    falsch.Database = QStringLiteral("gibt_es_nicht_i37b");
    std::unique_ptr<TKurs> k = Kurs(500, 1, 1);
    TKurs& kurs = *k;
    EXPECT_THROW(KursZeitraumInBelegungenSetzen(kurs, falsch), ESqlError);
    EXPECT_THROW(KursNiveauInBelegungenSetzen(kurs, falsch), ESqlError);
    EXPECT_THROW(KursFremdsprachentypInBelegungenSetzen(kurs, falsch), ESqlError);
    EXPECT_THROW(AnzahlBelegungenMitAnderemNiveau(&kurs, falsch), ESqlError) << "never read as 0";

    // A failing statement (the table gone) raises too.
    db.Exec("DROP TABLE belegung");
    // The connection works again here, so the error comes from the statement and not from
    // connecting.
    EXPECT_THROW(KursNiveauInBelegungenSetzen(kurs, SqlParamsFor(db)), ESqlError);
    EXPECT_THROW(KursZeitraumInBelegungenSetzen(kurs, SqlParamsFor(db)), ESqlError);
    EXPECT_THROW(AnzahlBelegungenMitAnderemNiveau(&kurs, SqlParamsFor(db)), ESqlError);
}

} // namespace
} // namespace verko::test
