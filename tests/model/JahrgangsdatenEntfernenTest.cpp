// The removal of a pupil's newest year record and the take-back of a group change or an admission, straight on
// the database: a pupil with none to three year records in three school years, and a sibling sharing a guardian.
#include "model/HelperJahrgangsdaten.h"

#include "DirectSqlTestSupport.h"
#include "FilterTestSupport.h"
#include "db/SqlTestConnection.h"
#include "model/MyJGDList.h"
#include "model/VerkoLog.h"
#include "support/ScriptedUserInteraction.h"

namespace verko::test {
namespace {

// Three school years of one school form, a group each (and a second one in the last); pupil 1001 with
// guardian 2001, whom pupil 1002 shares.
const char* const kSchule[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS')",
    "INSERT INTO schuljahr (Id, Bezeichnung) VALUES (100, '22/23'), (200, '23/24'), (300, '24/25')",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (110, 10, 100), (210, 10, 200), (310, 10, 300)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '5a', 5, 110), "
    "(211, '6a', 6, 210), (311, '7a', 7, 310), (312, '7b', 7, 310)",
    "INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Alt', 'w'), "
    "(1002, 'Ben', 'Alt', 'm'), (2001, 'Vera', 'Alt', 'w')",
    "INSERT INTO schueler (Id, Abgangsdatum, NachSchule, NachSchulformId, Wiederholer) VALUES "
    "(1001, '2024-01-31', 'Anderswo', 10, 'alt'), (1002, NULL, NULL, NULL, NULL)",
    "INSERT INTO verantwortlicher (Id) VALUES (2001)",
    "INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (3001, 1001, 2001), "
    "(3002, 1002, 2001)",
};

// Pupil 1001's records, oldest first: the last one of a case is the current one (status 0, no end date).
struct TSatz {
    int id;
    int gruppe;
    int status; // when not the current one
    const char* ende;
};
// Records are taken from the front, so two records means 501 and 502, with 502 as the current one.
// Status 6 marks a repeated year. The null end date of 503 is never turned into text, because 503
// can only be the last record taken.
const TSatz kSaetze[] = {{501, 111, 1, "2023-07-31"}, {502, 211, 6, "2024-07-31"}, {503, 311, 0, nullptr}};

class JahrgangsdatenEntfernenTest : public ::testing::Test {
protected:
    JahrgangsdatenEntfernenTest() {
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(db)));
        for (const char* sql : kSchule)
            db.Exec(QString::fromUtf8(sql));
    }
    // The member db is destroyed after this body, so the log is gone before its connection is.
    ~JahrgangsdatenEntfernenTest() override { SetVerkoLog(nullptr); }

    // The first `anzahl` records, each with an enrolment and a special-needs row.
    void Saetze(int anzahl) {
        // The number has to lie between 0 and 3, the length of kSaetze; 0 inserts nothing.
        for (int k = 0; k < anzahl; ++k) {
            const TSatz& s = kSaetze[k];
            const bool aktuell = k == anzahl - 1;
            // Level 9 and name 'x' match none of the groups, so the results show which records had
            // these columns cleared and which were left alone. NULL goes in without quotes, a date
            // with them.
            db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum, "
                                   "Jahrgangsstufe, Gruppenbezeichnung) VALUES (%1, 1001, %2, %3, %4, 9, 'x')")
                        .arg(s.id)
                        .arg(s.gruppe)
                        .arg(aktuell ? 0 : s.status)
                        .arg(aktuell ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(QLatin1String(s.ende))));
            // The keys of the dependent rows follow from the record: 501 has enrolment 601 and
            // special-needs row 701, 502 has 602 and 702. An expected "b|602" can thus be traced
            // back to its record.
            db.Exec(QStringLiteral("INSERT INTO belegung (Id, JahrgangsdatenId) VALUES (%1, %2)")
                        .arg(s.id + 100)
                        .arg(s.id));
            db.Exec(QStringLiteral("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID) VALUES (%1, %2)")
                        .arg(s.id + 200)
                        .arg(s.id));
        }
    }

    QStringList Jahrgangsdaten() const {
        return Rows(db, QStringLiteral("SELECT Id, Status, GruppeId, Jahrgangsstufe, Gruppenbezeichnung FROM "
                                       "jahrgangsdaten WHERE SchuelerId = 1001 ORDER BY Id"));
    }
    // The letter tells the two tables apart. There is no filter by pupil, so a leftover row of a
    // deleted record would show up.
    QStringList Abhaengige() const {
        return Rows(db, QStringLiteral("SELECT 'b', Id FROM belegung UNION ALL SELECT 's', Id FROM jgdsonderpaed "
                                       "ORDER BY 1, 2"));
    }
    QString Schueler() const {
        // The value(0) yields an empty string instead of an invalid access should the pupil's row
        // be missing.
        return Rows(db, QStringLiteral("SELECT Abgangsdatum, NachSchule, NachSchulformId, Wiederholer FROM schueler "
                                       "WHERE Id = 1001"))
            .value(0);
    }

    TestDatabase db;
    ScriptedUserInteraction ui;
};

// The %s is expected literally: JahrgangsdatenEntfernen returns the text with the place for the
// name still open.
const QString kOhneGruppe = QStringLiteral("\"%s\" ist nun in der Liste der \"Schüler ohne Gruppenzuordnung\"");
// Leaving date and new school form become NULL, while the new school and the repeat text become
// empty strings.
const QString kGeleert = QStringLiteral("NULL||NULL|");

TEST_F(JahrgangsdatenEntfernenTest, EachModeWithNoneToThreeRecords) {
    struct Case {
        const char* name;
        int anzahl;
        // jeaGruppenwechsel deletes the newest record and reopens the one before it; jeaAufnahme
        // keeps the newest record and takes away its group and its enrolment.
        TJahrgangsdatenEntfernenArt art;
        bool wiederholen;
        QStringList jahrgangsdaten;
        QStringList abhaengige;
        QString schueler;
        QString meldung;
    };
    const QString in5a = QStringLiteral("\"%s\" ist nun in der Gruppe 5a [22/23 - OBS]");
    // With three records, a group change deletes 503 with 603 and 703 and gives 502 status 0, so
    // no repeat is left and the text is empty. An admission keeps 503 and its special-needs row
    // 703 but drops 603; 502 keeps status 6, so the repeat text is "6". That is the level of its
    // group 6a, not the 9 in the record.
    const Case cases[] = {
        // Nothing to remove: the repetition ends after its first pass, which finds no record.
        {"repeating, no record", 0, jeaGruppenwechsel, true, {}, {}, kGeleert, kOhneGruppe},
        {"group change, no record", 0, jeaGruppenwechsel, false, {}, {}, kGeleert, kOhneGruppe},
        // The only record stays, without group and without its enrolment; its special needs stay.
        {"repeating, one record", 1, jeaGruppenwechsel, true, {"501|0|-1|NULL|NULL"}, {"s|701"}, kGeleert, kOhneGruppe},
        // The previous record that does not exist changes nothing, but the leaving data are cleared.
        {"group change, one record", 1, jeaGruppenwechsel, false, {}, {}, kGeleert, kOhneGruppe},
        {"admission, one record", 1, jeaAufnahme, false, {"501|0|-1|NULL|NULL"}, {"s|701"}, kGeleert, kOhneGruppe},
        // The repetition removes from the newest down until the oldest is left, without group.
        {"repeating, two records",
         2,
         jeaGruppenwechsel,
         true,
         {"501|0|-1|NULL|NULL"},
         {"s|701"},
         kGeleert,
         kOhneGruppe},
        {"repeating, three records",
         3,
         jeaGruppenwechsel,
         true,
         {"501|0|-1|NULL|NULL"},
         {"s|701"},
         kGeleert,
         kOhneGruppe},
        // The previous record is current again in its group, its grade level cleared (no combined class).
        {"group change, two records",
         2,
         jeaGruppenwechsel,
         false,
         {"501|0|111|NULL|x"},
         {"b|601", "s|701"},
         kGeleert,
         in5a},
        // The reopened record was a repeat of level 6: that level leaves the repeat text.
        {"group change, three records",
         3,
         jeaGruppenwechsel,
         false,
         {"501|1|111|9|x", "502|0|211|NULL|x"},
         {"b|601", "b|602", "s|701", "s|702"},
         kGeleert,
         QStringLiteral("\"%s\" ist nun in der Gruppe 6a [23/24 - OBS]")},
        {"admission, three records",
         3,
         jeaAufnahme,
         false,
         {"501|1|111|9|x", "502|6|211|9|x", "503|0|-1|NULL|NULL"},
         {"b|601", "b|602", "s|701", "s|702", "s|703"},
         QStringLiteral("NULL||NULL|6"),
         kOhneGruppe},
    };
    for (const Case& c : cases) {
        // Saetze() inserts the same keys in each pass, so the tables have to be emptied before it
        // runs.
        db.Exec("DELETE FROM jahrgangsdaten");
        db.Exec("DELETE FROM belegung");
        db.Exec("DELETE FROM jgdsonderpaed");
        // The leaving data are filled again, otherwise the values cleared by the case before would
        // pass as cleared by this one.
        db.Exec("UPDATE schueler SET Abgangsdatum = '2024-01-31', NachSchule = 'Anderswo', NachSchulformId = 10, "
                "Wiederholer = 'alt' WHERE Id = 1001");
        Saetze(c.anzahl);
        QString meldung = QStringLiteral("vorher");

        // Success is also expected where there is no record to remove.
        EXPECT_TRUE(
            JahrgangsdatenEntfernen(QStringLiteral("1001"), c.art, c.wiederholen, meldung, ui, SqlParamsFor(db)))
            << c.name;

        EXPECT_EQ(Jahrgangsdaten(), c.jahrgangsdaten) << c.name;
        EXPECT_EQ(Abhaengige(), c.abhaengige) << c.name;
        EXPECT_EQ(Schueler(), c.schueler) << c.name;
        EXPECT_EQ(meldung, c.meldung) << c.name;
    }
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

TEST_F(JahrgangsdatenEntfernenTest, ALeavingRecordIsSetBackNotDeleted) {
    Saetze(1);
    // The only record becomes an ended one with status 4. With status 0 the same call takes
    // enrolment 601 away, as the table above shows; here it stays.
    db.Exec("UPDATE jahrgangsdaten SET Status = 4, EndDatum = '2024-01-31' WHERE Id = 501");
    QString meldung;

    ASSERT_TRUE(JahrgangsdatenEntfernen(QStringLiteral("1001"), jeaAufnahme, false, meldung, ui, SqlParamsFor(db)));

    EXPECT_EQ(Jahrgangsdaten(), QStringList{"501|0|-1|NULL|NULL"});
    EXPECT_EQ(Abhaengige(), (QStringList{"b|601", "s|701"})) << "no enrolment goes";
    EXPECT_EQ(meldung, kOhneGruppe);
}

TEST_F(JahrgangsdatenEntfernenTest, RepeatedLevelsAreSortedAsTextBeforeTheLastIsDropped) {
    Saetze(3);
    // Records 501 (level 10, a repeat) and 502 (level 5, a repeat) before the current one.
    db.Exec("UPDATE gruppe SET Jahrgangsstufe = 10 WHERE Id = 111");
    // The repeat text takes its levels from the group, so it is the groups that change here and
    // not the 9 in the records.
    db.Exec("UPDATE gruppe SET Jahrgangsstufe = 5 WHERE Id = 211");
    db.Exec("UPDATE jahrgangsdaten SET Status = 6 WHERE Id IN (501, 502)");
    QString meldung;

    ASSERT_TRUE(
        JahrgangsdatenEntfernen(QStringLiteral("1001"), jeaGruppenwechsel, false, meldung, ui, SqlParamsFor(db)));

    // The call deletes 503 and reopens 502. The repeats 10 and 5 sort as "10,5", and dropping the
    // last entry leaves "10"; sorted as numbers they would be "5,10", and 5 would be left.
    EXPECT_EQ(Schueler(), QStringLiteral("NULL||NULL|10")) << "\"10\" sorts before \"5\", so 5 is dropped";
}

// The memberships of the group the pupil leaves: pupil's and guardian's rows in group 311, a guardian's row of
// branch 310 without group, and memberships of group 211 that ended with the record that is reopened (502, ended
// on 2024-07-31) and one day before.
class MitgliedschaftenTest : public JahrgangsdatenEntfernenTest {
protected:
    // The base constructor has already inserted school, persons and guardian, on which these rows
    // depend.
    MitgliedschaftenTest() { Aufbauen(); }

    // This can be called again at any time before a removal: it empties the tables and inserts the
    // same keys. The pupil's own row in schueler is not reset.
    void Aufbauen() {
        for (const char* tabelle :
             {"jahrgangsdaten", "belegung", "jgdsonderpaed", "elternschaft", "klassenkonferenz", "schulvorstand"})
            db.Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabelle)));
        // This makes 503 in group 311 the record to be removed and 502 in group 211 the one to be
        // reopened.
        Saetze(3);
        db.Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, SchulgliederungId, Bis) VALUES "
                "(801, 2001, 311, NULL, NULL), (802, 2001, NULL, 310, NULL), "
                "(803, 2001, 211, NULL, '2024-07-31'), (804, 2001, 211, NULL, '2024-07-30')");
        // Both the pupil (811) and the guardian (812) sit in the conference of group 311, so a
        // sibling can save one row but not the other.
        db.Exec("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId, Bis) VALUES (811, 1001, 311, NULL), "
                "(812, 2001, 311, NULL), (813, 1001, 211, '2024-07-31')");
        db.Exec("INSERT INTO schulvorstand (Id, PersonId, GruppeId, SchulgliederungId) VALUES (821, 2001, NULL, 310)");
    }

    QStringList Mitgliedschaften() const {
        // The letters name the table: e for elternschaft, k for klassenkonferenz, v for
        // schulvorstand.
        return Rows(db, QStringLiteral("SELECT 'e', Id, Bis FROM elternschaft UNION ALL SELECT 'k', Id, Bis FROM "
                                       "klassenkonferenz UNION ALL SELECT 'v', Id, Bis FROM schulvorstand ORDER BY 1, "
                                       "2"));
    }
};

TEST_F(MitgliedschaftenTest, SiblingsKeepTheGuardiansMemberships) {
    struct Case {
        const char* name;
        int geschwisterGruppe; // the sibling's current record
        QStringList bleiben;
    };
    // Reopened with record 502: the memberships that ended with it are open again, 804 stays ended.
    const QString e803 = QStringLiteral("e|803|NULL"), e804 = QStringLiteral("e|804|2024-07-30T00:00:00.000"),
                  k813 = QStringLiteral("k|813|NULL");
    // Row 811 is the pupil's own and goes in each case. A sibling in 311 holds the guardian's
    // group rows 801 and 812 and the branch rows 802 and 821. A sibling in 312 shares only branch
    // 310, so 801 and 812 go. Group 211 belongs to branch 210, so nothing holds the guardian in
    // 310 and 802 and 821 go too.
    const Case cases[] = {
        {"sibling in the group: only the pupil's own rows go",
         311,
         {"e|801|NULL", "e|802|NULL", e803, e804, "k|812|NULL", k813, "v|821|NULL"}},
        {"sibling elsewhere in the branch: the group rows go, the branch rows stay",
         312,
         {"e|802|NULL", e803, e804, k813, "v|821|NULL"}},
        {"no sibling in the branch: group and branch rows go", 211, {e803, e804, k813}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also deletes the sibling's record 901 of the previous case, so its key is free for
        // the insert below.
        Aufbauen();
        db.Exec(
            QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (901, 1002, %1, 0)")
                .arg(c.geschwisterGruppe));
        QString meldung;

        ASSERT_TRUE(
            JahrgangsdatenEntfernen(QStringLiteral("1001"), jeaGruppenwechsel, false, meldung, ui, SqlParamsFor(db)));

        EXPECT_EQ(Mitgliedschaften(), c.bleiben);
    }
}

// The reopened record is current again: its end date goes, and the memberships that ended on that date (read
// before it went) are open again.
TEST_F(MitgliedschaftenTest, TheReopenedRecordLosesItsEndDate) {
    QString meldung;

    ASSERT_TRUE(
        JahrgangsdatenEntfernen(QStringLiteral("1001"), jeaGruppenwechsel, false, meldung, ui, SqlParamsFor(db)));

    // Record 501 keeps its end date, as only the record directly before the removed one is
    // reopened.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT Id, Status, EndDatum FROM jahrgangsdaten ORDER BY Id")),
              (QStringList{"501|1|2023-07-31T00:00:00.000", "502|0|NULL"}));
    // The date has to match exactly: 803 ended on the same day as record 502 and is open again,
    // 804 ended one day earlier and stays ended.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT Id, Bis FROM elternschaft WHERE Id IN (803, 804) ORDER BY Id")),
              (QStringList{"803|NULL", "804|2024-07-30T00:00:00.000"}));
}

TEST_F(MitgliedschaftenTest, AFailingStepUndoesTheWholeRemovalAndIsNotLogged) {
    // Both states are read before the call, as the expected values after the rollback.
    const QStringList mitgliedschaften = Mitgliedschaften();
    const QStringList jahrgangsdaten = Jahrgangsdaten();
    // The memberships go first; the deletion of the record's special needs then fails.
    db.Exec("RENAME TABLE jgdsonderpaed TO jgdsonderpaed_weg");
    // The second pass needs no new setup, because the first must have left the rows as they were.
    for (const bool wiederholen : {false, true}) {
        SCOPED_TRACE(wiederholen ? "repeating" : "once");
        QString meldung = QStringLiteral("vorher");

        EXPECT_FALSE(JahrgangsdatenEntfernen(QStringLiteral("1001"), jeaGruppenwechsel, wiederholen, meldung, ui,
                                             SqlParamsFor(db)));

        // On failure the message is emptied, so the caller gets neither a report of success nor
        // its own old text.
        EXPECT_EQ(meldung, QString());
        EXPECT_EQ(Mitgliedschaften(), mitgliedschaften);
        EXPECT_EQ(Jahrgangsdaten(), jahrgangsdaten);
        // The leaving data and the repeat text are part of the same rollback.
        EXPECT_EQ(Schueler(), QStringLiteral("2024-01-31T00:00:00.000|Anderswo|10|alt"));
        // The calls add up over both passes, one error each: the repeating mode stops at its first
        // failure instead of trying again.
        ASSERT_EQ(ui.Calls().size(), wiederholen ? 2u : 1u);
        EXPECT_TRUE(ui.Calls().back().text.startsWith(QStringLiteral("Fehler beim Verbinden: ")))
            << ui.Transcript().toStdString();
    }
    // The membership statements ran before the failing one, yet they leave no log row either.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM log").toInt(), 0);
}

TEST_F(JahrgangsdatenEntfernenTest, TheStatementsAreLoggedWithTheirParameters) {
    Saetze(2);
    QString meldung;

    ASSERT_TRUE(
        JahrgangsdatenEntfernen(QStringLiteral("1001"), jeaGruppenwechsel, false, meldung, ui, SqlParamsFor(db)));

    const QStringList params = Rows(db, QStringLiteral("SELECT Params FROM log ORDER BY Id"));
    // The group's memberships, the branch's memberships, the deletion, the reset and the reopened memberships.
    ASSERT_EQ(params.size(), 5) << params.join('\n').toStdString();
    EXPECT_EQ(params[2], QStringLiteral("ID := 502"));
    // Numbers are logged bare, text in quotes, with one parameter per line. The repeat text is
    // empty because 501, the only record left, has status 1 and is no repeat.
    EXPECT_EQ(params[3], QStringLiteral("ID := 501\r\nWiederholer := ''\r\nSchuelerID := '1001'"));
    // The offset 2 picks the third log row, the same one as params[2].
    EXPECT_TRUE(db.Scalar("SELECT Statment FROM log ORDER BY Id LIMIT 2, 1")
                    .toString()
                    .contains(QStringLiteral("Delete from jahrgangsdaten where id = :ID;")));
}

TEST_F(JahrgangsdatenEntfernenTest, SchuelerJahrgangsdatenLoeschenTakesRecordsDependentsAndAttributes) {
    Saetze(3);
    // The rows of pupil 1002 here and in the next statement have to survive, which shows that the
    // deletion keeps to the given pupil.
    db.Exec("INSERT INTO attributwert (Id, TypId, SchuelerId) VALUES (951, 1, 1001), (952, 1, 1002)");
    db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (901, 1002, 211, 0)");

    ASSERT_TRUE(SchuelerJahrgangsdatenLoeschen(QStringLiteral("1001"), ui, SqlParamsFor(db)));

    EXPECT_EQ(Rows(db, "SELECT Id FROM jahrgangsdaten"), QStringList{"901"});
    EXPECT_EQ(Abhaengige(), QStringList{});
    EXPECT_EQ(Rows(db, "SELECT Id FROM attributwert"), QStringList{"952"});
    // The records are deleted one by one from the newest to the oldest, with a log row each, and
    // the attributes follow in one statement for the pupil.
    EXPECT_EQ(Rows(db, "SELECT Params FROM log ORDER BY Id"),
              (QStringList{"ID := 503", "ID := 502", "ID := 501", "SchuelerID := '1001'"}));
}

TEST_F(JahrgangsdatenEntfernenTest, ReadsForThePromotionAndTheTakeBack) {
    Saetze(3);
    db.Exec("UPDATE jahrgangsdaten SET Status = 6 WHERE Id = 501");
    // These two have no group and end before the others, so they come last in the list read below.
    db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) VALUES "
            "(500, 1001, NULL, 1, '2020-07-31'), (499, 1001, NULL, 1, '2019-07-31')");
    // The group name '0' is what sets bGruppe0 for record 502 in the list below.
    db.Exec("UPDATE gruppe SET Bezeichnung = '0' WHERE Id = 211");

    struct Case {
        const char* name;
        const char* schueler;
        int stufe;
        const char* ergebnis;
    };
    const Case cases[] = {
        {"repeats and a new level", "1001", 7, "5,6,7"},
        {"the given level already there", "1001", 5, "5,6"},
        {"no repeats, level 7", "1002", 7, "7"},
        {"no repeats, level 0", "1002", 0, ""},
    };
    // Status 5 counts as a repeat just like 6: record 502 now has it, and its level 6 is still
    // expected in the text.
    db.Exec("UPDATE jahrgangsdaten SET Status = 5 WHERE Id = 502");
    for (const Case& c : cases) {
        QString ergebnis = QStringLiteral("vorher");
        // The given level is added to the repeated ones unless it is already there or is 0. For
        // level 7 the repeats 5 and 6 give "5,6,7", for level 5 they stay "5,6".
        GetWiederholteJahrgangsstufen(QString::fromLatin1(c.schueler), c.stufe, ergebnis, ui, SqlParamsFor(db));
        EXPECT_EQ(ergebnis, QString::fromLatin1(c.ergebnis)) << c.name;
    }

    // The current record 503 has no end date, so the latest one comes from 502.
    EXPECT_EQ(GetLetztesEndDatum(1001, SqlParamsFor(db)).ToGermanDate(), QStringLiteral("31.07.2024"));
    // A pupil without year records gets the date value 0, not an error.
    EXPECT_EQ(GetLetztesEndDatum(1002, SqlParamsFor(db)).Value(), 0.0);

    TMyJGDList liste;
    GetMyJGDList(1001, liste, ui, SqlParamsFor(db));
    // The list has to hold the three records with a group and the two without one before its items
    // are read.
    ASSERT_EQ(liste.MyCount(), 5);
    QStringList gelesen;
    for (int i = 0; i < liste.MyCount(); ++i) {
        const TMyJGD* j = liste.Items(i);
        gelesen << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(j->jgdID)
                       .arg(j->GruppeID)
                       .arg(int(j->bExtern))
                       .arg(int(j->bGruppe0))
                       .arg(int(j->Status));
    }
    // The newest record comes first. A group that is NULL in the database is read as -2 and marks
    // the record as external, which keeps it apart from the -1 that a taken-back admission writes.
    EXPECT_EQ(gelesen,
              (QStringList{"503|311|0|0|0", "502|211|0|1|5", "501|111|0|0|6", "500|-2|1|0|1", "499|-2|1|0|1"}));
    EXPECT_EQ(liste.CountExtern(), 2);
    EXPECT_EQ(liste.CountGruppe0(), 1);
    ASSERT_NE(liste.LastExtern(), nullptr);
    // Last means last in the order of the list, so it is 499 and not 500.
    EXPECT_EQ(liste.LastExtern()->jgdID, 499) << "the oldest record without group";
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
