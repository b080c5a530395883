// Photo deletion by kind of person and condition, the audit-log purge, the version-bound repairs after the login
// and the list of expiring certificates, against small fixtures of pupils and teachers.
#include "model/HelperFotos.h"
#include "model/HelperReparaturen.h"

#include "DirectSqlTestSupport.h"
#include "FilterTestSupport.h"
#include "base/StringList.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "model/VerkoLog.h"
#include "support/ScriptedUserInteraction.h"

namespace verko::test {
namespace {

// Compares the statement text alone, without a database. The ids the filter would yield are passed
// in as "4,7".
TEST(FotosLoeschenSQL, SelectionPerKindAndCondition) {
    struct Case {
        const char* name;
        TFotosLoeschenOptionen options;
        const char* sql; // "" refused
    };
    // The filter supplies only pupils' ids. Teachers by the filter are therefore refused, and all
    // persons by the filter give the same statement as pupils by the filter. For all persons who
    // left, the two selections by leaving date are joined by a union.
    const Case cases[] = {
        {"all pupils", {floSchueler, floAlle}, "Delete from Bild where id in (\r\nselect s.id from schueler s\r\n);"},
        {"pupils who left",
         {floSchueler, floAbgaenger},
         "Delete from Bild where id in (\r\nselect s.id from schueler s\r\nwhere s.Abgangsdatum < curdate() and "
         "s.Abgangsdatum is not null\r\n);"},
        {"pupils of the filter", {floSchueler, floFilter}, "Delete from Bild where id in (\r\n4,7\r\n);"},
        {"all teachers", {floLehrer, floAlle}, "Delete from Bild where id in (\r\nselect l.id from lehrer l\r\n);"},
        {"all persons who left",
         {floAllePersonen, floAbgaenger},
         "Delete from Bild where id in (\r\nselect p.id from person p\r\nwhere p.id in (\r\nselect l.id from lehrer "
         "l\r\nwhere l.Abgang < curdate() and l.Abgang is not null\r\nunion\r\nselect s.id from schueler s\r\nwhere "
         "s.Abgangsdatum < curdate() and s.Abgangsdatum is not null\r\n)\r\n);"},
        {"pupils without condition", {floSchueler}, ""},
        {"teachers by the filter", {floLehrer, floFilter}, ""},
        {"all persons by the filter: its pupils",
         {floAllePersonen, floFilter},
         "Delete from Bild where id in (\r\n4,7\r\n);"},
        {"no kind of person", {floAlle}, ""},
    };
    // The whole text must match, including the \r\n line ends.
    for (const Case& c : cases)
        EXPECT_EQ(FotosLoeschenSQL(c.options, QStringLiteral("4,7")).toStdString(), c.sql) << c.name;
}

// Pupils 1 (at school, with a current year record), 2 (left yesterday) and 3 (leaves tomorrow); teachers 11 (in
// service) and 12 (left last year). Everyone has a photo.
class FotosLoeschenTest : public ::testing::Test {
protected:
    FotosLoeschenTest() {
        // The log is set for the whole process, and a deletion writes its audit entry there, so it
        // must exist before the first case body runs.
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(db)));
        // The leaving dates are SQL expressions put into the statement unquoted. The server works
        // them out from its own current day, so the fixture holds on whatever day it runs.
        const struct {
            int id;
            const char* abgang;
        } schueler[] = {{1, "NULL"}, {2, "CURDATE() - INTERVAL 1 DAY"}, {3, "CURDATE() + INTERVAL 1 DAY"}};
        for (const auto& s : schueler) {
            AddPerson(s.id);
            db.Exec(QStringLiteral("INSERT INTO schueler (Id, Abgangsdatum) VALUES (%1, %2)")
                        .arg(s.id)
                        .arg(QString::fromLatin1(s.abgang)));
        }
        // The year record of pupil 1 hangs on a chain: record 101 belongs to group 303, that to
        // 302, and that to school year 301. The rows are inserted from the top of the chain down.
        db.Exec("INSERT INTO schuljahr (Id) VALUES (301)");
        db.Exec("INSERT INTO schulgliederung (Id, SchuljahrId) VALUES (302, 301)");
        db.Exec("INSERT INTO gruppe (Id, SchulgliederungId) VALUES (303, 302)");
        db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (101, 1, 303, 0)");
        AddPerson(11);
        AddPerson(12);
        db.Exec("INSERT INTO lehrer (Id, Lehrkraft, Abgang) VALUES (11, 1, NULL), (12, 1, CURDATE() - INTERVAL 1 "
                "YEAR)");
        ResetPhotos();
    }
    // Takes the log away before the database member is destroyed, so that nothing later in the
    // process logs to a database that is gone.
    ~FotosLoeschenTest() override { SetVerkoLog(nullptr); }

    // The surname follows from the id, for example N1, and the filter cases select by it. One arg
    // call fills all three places, because QString::arg replaces each occurrence of the marker.
    // The same id is used for the person, the pupil or teacher row and the photo.
    void AddPerson(int id) {
        db.Exec(QStringLiteral("INSERT INTO person (Id, Nachname, Rufname, Geschlecht, Deleted) VALUES (%1, 'N%1', "
                               "'R%1', 'w', 0)")
                    .arg(id));
    }
    // Deletes first, so that it can be called after a deletion without meeting ids that are still
    // there.
    void ResetPhotos() {
        db.Exec("DELETE FROM bild");
        db.Exec("INSERT INTO bild (Id, Data) VALUES (1, 'x'), (2, 'x'), (3, 'x'), (11, 'x'), (12, 'x')");
    }
    QString Remaining() const { return Rows(db, "SELECT Id FROM bild ORDER BY Id").join(','); }

    TestDatabase db;
    ScriptedUserInteraction user;
    TFilter filter;
};

TEST_F(FotosLoeschenTest, LeaversAreThoseWhoLeftBeforeToday) {
    struct Case {
        const char* name;
        TFotosLoeschenOptionen options;
        int deleted;
        const char* remaining;
        QStringList report;
    };
    // The middle part common to all reports. Before it stands "ein Foto" for one and "3 Fotos" for
    // more, so the count also decides the wording.
    const QString was = QStringLiteral("der Personen mit folgenden Bedingungen gelöscht");
    // Pupil 1 has no leaving date and pupil 3 leaves only tomorrow, so pupil 2 is the one who
    // left; among the teachers it is 12. All persons who left are thus 2 and 12, which leaves 1, 3
    // and 11.
    const Case cases[] = {
        {"pupils who left",
         {floSchueler, floAbgaenger},
         1,
         "1,3,11,12",
         {"Es wurde ein Foto " + was + ":", "Schüler", "Abgänger"}},
        {"all pupils", {floSchueler, floAlle}, 3, "11,12", {"Es wurden 3 Fotos " + was + ":", "Schüler", "alle"}},
        {"teachers who left",
         {floLehrer, floAbgaenger},
         1,
         "1,2,3,11",
         {"Es wurde ein Foto " + was + ":", "Lehrer & Mitarbeiter", "Abgänger"}},
        {"all persons who left",
         {floAllePersonen, floAbgaenger},
         2,
         "1,3,11",
         {"Es wurden 2 Fotos " + was + ":", "Alle Personen", "Abgänger"}},
    };
    for (const Case& c : cases) {
        ResetPhotos();
        // Counted anew in each round because the entries pile up; each deletion must add exactly
        // one, however many photos it removes.
        const int logBefore = db.Scalar("SELECT COUNT(*) FROM log").toInt();
        // An earlier line that must still stand first afterwards: the report is added to, not
        // replaced.
        QStringList report{"vorher"};
        EXPECT_EQ(FotosLoeschen(c.options, report, filter, user, SqlParamsFor(db)), c.deleted) << c.name;
        EXPECT_EQ(Remaining().toStdString(), c.remaining) << c.name;
        EXPECT_EQ(report, QStringList{"vorher"} + c.report) << c.name;
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM log").toInt(), logBefore + 1) << c.name << ": no audit entry";
    }
    // The entry with the highest Id is the newest, so this looks at the last round's deletion and
    // checks that its statement was logged.
    EXPECT_TRUE(db.Scalar("SELECT Statment FROM log ORDER BY Id DESC LIMIT 1")
                    .toString()
                    .contains("Delete from Bild where id in ("));
    EXPECT_TRUE(user.Calls().empty());
}

TEST_F(FotosLoeschenTest, TheFilterChoosesPupilsAndAFilterOfNobodyDeletesNothing) {
    filter.SetMitAbgaengern(true);
    // Nobody has this surname, so the filter yields no ids. The result must be 0 and a report
    // saying "kein Foto", neither an error nor a deletion without a restriction.
    SetClause(filter, 0, "SchuelerNachname", opGleich, fftString, QStringLiteral("Niemand"));
    QStringList report;
    EXPECT_EQ(FotosLoeschen({floSchueler, floFilter}, report, filter, user, SqlParamsFor(db)), 0);
    EXPECT_EQ(report, (QStringList{"Es wurde kein Foto der Personen mit folgenden Bedingungen gelöscht:", "Schüler",
                                   "Filter"}));
    EXPECT_EQ(Remaining(), QStringLiteral("1,2,3,11,12"));

    // Takes the place of the clause at index 0; the filter now matches pupil 1 alone.
    SetClause(filter, 0, "SchuelerNachname", opGleich, fftString, QStringLiteral("N1"));
    EXPECT_EQ(FotosLoeschen({floSchueler, floFilter}, report, filter, user, SqlParamsFor(db)), 1);
    EXPECT_EQ(Remaining(), QStringLiteral("2,3,11,12"));
    // "Alle Personen" by the filter: the filter's pupils, no teacher.
    ResetPhotos();
    EXPECT_EQ(FotosLoeschen({floAllePersonen, floFilter}, report, filter, user, SqlParamsFor(db)), 1);
    EXPECT_EQ(Remaining(), QStringLiteral("2,3,11,12"));
    EXPECT_TRUE(user.Calls().empty());
}

TEST_F(FotosLoeschenTest, ACombinationWithoutADefinedGroupIsRefusedAndDeletesNothing) {
    QStringList report;
    // A refusal returns -1, which a caller can tell from 0, a valid run that found nothing. It
    // also leaves the report untouched and shows one message per call.
    EXPECT_EQ(FotosLoeschen({floLehrer, floFilter}, report, filter, user, SqlParamsFor(db)), -1);
    EXPECT_EQ(FotosLoeschen({floSchueler}, report, filter, user, SqlParamsFor(db)), -1);
    EXPECT_EQ(Remaining(), QStringLiteral("1,2,3,11,12"));
    EXPECT_TRUE(report.isEmpty());
    // Must stop the case on failure, as the next line reads the first call.
    ASSERT_EQ(user.Calls().size(), 2u);
    EXPECT_TRUE(user.Calls()[0].text.startsWith("Fehler in FotosLoeschen: "));

    TSqlConnectionParams unreachable = SqlParamsFor(db);
    unreachable.Port = 1;
    // These options are valid, as the first table shows, so the -1 and the third message come from
    // the failed connection on port 1.
    EXPECT_EQ(FotosLoeschen({floSchueler, floAlle}, report, filter, user, unreachable), -1);
    EXPECT_EQ(user.Calls().size(), 3u);
}

TEST(LoescheAlteLogEintraege, DeletesRowsOlderThanTheMonthsAndLogsTheDeletion) {
    TestDatabase db;
    // The purge writes its own entry through this log, into the very table it empties.
    SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(db)));
    ScriptedUserInteraction user;
    // Clears the table so that the counts below rest on the three rows that follow and the purge's
    // own entries.
    db.Exec("DELETE FROM log");
    db.Exec("INSERT INTO log (Statment, DateTime) VALUES ('heute', NOW()), ('vor 2 Monaten', NOW() - INTERVAL 2 "
            "MONTH), ('vor 30 Monaten', NOW() - INTERVAL 30 MONTH)");
    // With 24 months only the row of 30 months ago is old enough, and the row of 2 months ago
    // stays.
    EXPECT_EQ(LoescheAlteLogEintraege(24, true, user, SqlParamsFor(db)), 1);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM log WHERE Statment LIKE '%delete from log%'").toInt(), 1);
    // Nothing old is left, so the result is 0 and the number of purge entries must stay at 1.
    EXPECT_EQ(LoescheAlteLogEintraege(24, true, user, SqlParamsFor(db)), 0);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM log WHERE Statment LIKE '%delete from log%'").toInt(), 1)
        << "a purge that deleted nothing was logged";
    // 0 months: everything before today.
    EXPECT_EQ(LoescheAlteLogEintraege(0, false, user, SqlParamsFor(db)), 1);
    // Purge entries are left out of the comparison, since they are of today and survive. The row
    // of 2 months ago was the one deleted by the call with 0 months.
    EXPECT_EQ(Rows(db, "SELECT Statment FROM log WHERE Statment NOT LIKE '%delete from log%'"), QStringList{"heute"});

    TSqlConnectionParams unreachable = SqlParamsFor(db);
    unreachable.Port = 1;
    EXPECT_EQ(LoescheAlteLogEintraege(24, true, user, unreachable), -1);
    // One message in all: the purges that succeeded, with or without rows to delete, showed none.
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_TRUE(user.Calls()[0].text.startsWith("Fehler in Log-Löschen: "));
    SetVerkoLog(nullptr);
}

TEST(ReparaturenNachAnmeldung, RunOnlyForTheExpectedVersionsTheyBelongTo) {
    TestDatabase db;
    ScriptedUserInteraction user;
    // Serves as a probe: a repair that tried to connect would show an error, so no message means
    // it did not try.
    TSqlConnectionParams unreachable = SqlParamsFor(db);
    unreachable.Port = 1;
    // This program expects 2.12: nothing connects, so the unreachable server shows nothing.
    EXPECT_FALSE(LoescheSpalteStandortIDInGruppe(2, 11, user, unreachable));
    EXPECT_FALSE(PruefeAufStaatenlosLandISO(2, 11, user, unreachable));
    EXPECT_FALSE(PruefeAufUngeklaerteLandISO(2, 11, user, unreachable));
    EXPECT_TRUE(user.Calls().empty());
    // 2.5: only the column drop, which a repaired table answers with an error that is ignored.
    EXPECT_TRUE(LoescheSpalteStandortIDInGruppe(2, 5, user, SqlParamsFor(db)));
    // The server can be reached here, so false means that these two do not apply to version 2.5.
    EXPECT_FALSE(PruefeAufStaatenlosLandISO(2, 5, user, SqlParamsFor(db)));
    EXPECT_FALSE(PruefeAufUngeklaerteLandISO(2, 5, user, SqlParamsFor(db)));
    EXPECT_TRUE(user.Calls().empty());

    // 2.8: the ISO fixes too.
    db.Exec("DELETE FROM landiso WHERE Id = 1998");
    // The entry was deleted just before, so the repair has to insert it again with its text.
    EXPECT_TRUE(PruefeAufStaatenlosLandISO(2, 8, user, SqlParamsFor(db)));
    EXPECT_EQ(Rows(db, "SELECT Bezeichnung FROM landiso WHERE Id = 1998"), QStringList{"Staatenlos"});
    // A person who uses entry 9999 keeps the repair from deleting it. Lehrkraft is 0 in the row
    // that follows, and the message names the person as "Mitarbeiter".
    db.Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht, Deleted, StaatsangehoerigkeitId) VALUES (5, "
            "'Ohneland', 'Ada', 'w', 0, 9999)");
    db.Exec("INSERT INTO lehrer (Id, Lehrkraft) VALUES (5, 0)");
    // Returns true although the entry has to stay: the persons who still use it are shown to the
    // user to be corrected by hand.
    EXPECT_TRUE(PruefeAufUngeklaerteLandISO(2, 8, user, SqlParamsFor(db)));
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Bitte folgende Personen anpassen!"));
    EXPECT_TRUE(user.Calls()[0].text.endsWith("\r\n\r\nMitarbeiter \"Ohneland, Ada\" (ISO-Staatsangehörigkeit nicht "
                                              "geklärt)"))
        << user.Calls()[0].text.toStdString();
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM landiso WHERE Id = 9999").toInt(), 1) << "a used entry was deleted";
    // Once nobody refers to the entry, the next run deletes it and shows no further message.
    db.Exec("UPDATE person SET StaatsangehoerigkeitId = NULL WHERE Id = 5");
    EXPECT_TRUE(PruefeAufUngeklaerteLandISO(2, 8, user, SqlParamsFor(db)));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM landiso WHERE Id = 9999").toInt(), 0);
    // Returns true even though the connection fails. The result therefore says that the repair
    // belongs to this version, not that it succeeded; the failure shows only in the message.
    EXPECT_TRUE(LoescheSpalteStandortIDInGruppe(2, 8, user, unreachable));
    ASSERT_EQ(user.Calls().size(), 2u);
    EXPECT_TRUE(user.Calls()[1].text.startsWith("Fehler beim Verbinden: "));
}

TEST(PruefeBUTBescheinigungen, ListsCertificatesRunningOutWithinTheDays) {
    TestDatabase db;
    ScriptedUserInteraction user;
    // With a limit of 28 days, pupil 1 (ended yesterday) and pupil 2 (10 days left) are listed.
    // Pupil 3 ends exactly on day 28 and is not, so the limit itself is outside. Pupil 4 has run
    // out too but left the school a month ago.
    const struct {
        int id;
        const char* datum;
        const char* abgang;
    } schueler[] = {
        {1, "CURDATE() - INTERVAL 1 DAY", "NULL"},
        {2, "CURDATE() + INTERVAL 10 DAY", "NULL"},
        {3, "CURDATE() + INTERVAL 28 DAY", "NULL"},
        {4, "CURDATE() - INTERVAL 5 DAY", "CURDATE() - INTERVAL 1 MONTH"},
    };
    for (const auto& s : schueler) {
        db.Exec(QStringLiteral("INSERT INTO person (Id, Nachname, Rufname, Geschlecht, Deleted) VALUES (%1, 'N%1', "
                               "'R%1', 'w', 0)")
                    .arg(s.id));
        // The id is filled in first, and then both date expressions in one call; they go in
        // unquoted so that the server evaluates them.
        db.Exec(QStringLiteral("INSERT INTO schueler (Id, LehrmittelBUT, LehrmittelBUTDatum, Abgangsdatum) VALUES "
                               "(%1, 2, %2, %3)")
                    .arg(s.id)
                    .arg(QString::fromLatin1(s.datum), QString::fromLatin1(s.abgang)));
    }
    // Two current year records of one pupil.
    db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, Status) VALUES (101, 2, 0), (102, 2, 0)");
    // The server formats the expected dates, so they rest on the same CURDATE() as the rows.
    const QString gestern = db.Scalar("SELECT DATE_FORMAT(CURDATE() - INTERVAL 1 DAY, '%d.%m.%Y')").toString();
    const QString in10 = db.Scalar("SELECT DATE_FORMAT(CURDATE() + INTERVAL 10 DAY, '%d.%m.%Y')").toString();
    TStringList liste;
    // An old entry that must be gone: the list is refilled, not added to, as the count of 2 shows.
    liste.Add("alt");
    EXPECT_EQ(PruefeBUTBescheinigungen(liste, 28, user, SqlParamsFor(db)), 2);
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_EQ(liste[0], "N1, R1 hat BUT bis \"" + gestern + "\"  [Gültigkeitsdauer abgelaufen seit \"1\" Tage(n)]");
    // The object beside each text is the pupil's id, which lets a caller get from a line to the
    // pupil.
    EXPECT_EQ(liste.Objects(0).toInt(), 1);
    // Pupil 2 has two current year records and must still appear only once. The wording differs
    // from that of a certificate that has already run out.
    EXPECT_EQ(liste[1], "N2, R2 hat BUT bis \"" + in10 + "\"  [restl. Gültigkeitsdauer \"10\" Tage]");
    EXPECT_EQ(liste.Objects(1).toInt(), 2);
    EXPECT_TRUE(user.Calls().empty());
}

} // namespace
} // namespace verko::test
