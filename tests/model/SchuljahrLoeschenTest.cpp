// The deletion of the oldest school year, on a school of two years: who goes, who stays, and that a failure half
// way leaves everything as it was.
#include "DirectSqlTestSupport.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/DataQueries.h"
#include "model/VerkoLog.h"

#include <map>

namespace verko::test {
namespace {

// School year 10 (2014/15, to be deleted) and 20 (2015/16), one branch and one group each.
// Teachers: 501 departed, only in the old year; 502 departed, sits in a class conference of the new year;
//           503 active; 504 departed, teaches a course of the new year.
// Pupils:   601 only in the old year; 602 (sibling of 601) in both years; 603 only in the new year;
//           604 and 605 taken over from other schools with the branch texts "15" (2015) and "95" (95).
// Guardians: 701 of 601 and 602; 702 of 601 only; 703 of 603.
const char* const kSchule[] = {
    "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (10, '2014/15', 0), (20, '2015/16', 1)",
    "INSERT INTO schulgliederung (Id, SchuljahrId) VALUES (11, 10), (21, 20)",
    "INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, LehrerId1) VALUES (111, '5a', 11, 501), "
    "(211, '6a', 21, 503)",
    "INSERT INTO person (Id, Nachname) VALUES (501, 'Alt'), (502, 'Konferenz'), (503, 'Aktiv'), (504, 'Kurs'), "
    "(601, 'Abgang'), (602, 'Geschwister'), (603, 'Neu'), (604, 'Extern15'), (605, 'Extern95'), "
    "(701, 'Eltern beider'), (702, 'Eltern Abgang'), (703, 'Eltern Neu')",
    "INSERT INTO lehrer (Id, Abgang) VALUES (501, '2015-07-31'), (502, '2015-07-31'), (503, NULL), "
    "(504, '2015-07-31')",
    "INSERT INTO schueler (Id) VALUES (601), (602), (603), (604), (605)",
    "INSERT INTO verantwortlicher (Id) VALUES (701), (702), (703)",
    "INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (7011, 601, 701), "
    "(7012, 602, 701), (7021, 601, 702), (7031, 603, 703)",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Schulgliederungbezeichnung) VALUES "
    "(6011, 601, 111, NULL), (6021, 602, 111, NULL), (6022, 602, 211, NULL), (6031, 603, 211, NULL), "
    "(6041, 604, NULL, '15'), (6051, 605, NULL, '95')",
    "INSERT INTO kurs (Id, SchulgliederungId, LehrerId) VALUES (1101, 11, 501), (2101, 21, 504)",
    "INSERT INTO belegung (Id, JahrgangsdatenId, KursId) VALUES (60111, 6011, 1101), (60221, 6022, 2101)",
    "INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID) VALUES (60112, 6011), (60222, 6022)",
    "INSERT INTO elternschaft (Id, VerantwortlicherId, SchulgliederungId, GruppeId) VALUES "
    "(8001, 701, NULL, 111), (8002, 701, NULL, 211), (8003, 701, 21, 211), (8004, 702, 11, NULL)",
    "INSERT INTO schulvorstand (Id, PersonId, SchulgliederungId) VALUES (8101, 503, 11), (8102, 503, 21)",
    "INSERT INTO fachkonferenzteilnahme (Id, PersonId, SchulgliederungId) VALUES (8201, 501, 11), (8202, 503, 21)",
    "INSERT INTO gesamtkonferenz (Id, PersonId, SchulgliederungId) VALUES (8301, 501, 11), (8302, 503, 21)",
    "INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (9001, 501, 111), (9002, 502, 211)",
    "INSERT INTO fachvorgabe (Id, GruppeId, LehrerId) VALUES (9101, 111, 501), (9102, 211, 503)",
    "INSERT INTO fachstunden (Id, LehrerId) VALUES (9201, 501), (9203, 503)",
    "INSERT INTO einsatzin (ID, SchulformID) VALUES (501, 1), (503, 1)",
    "INSERT INTO adresse (Id, PersonId) VALUES (5011, 501), (6012, 601), (6023, 602), (7013, 701), (7022, 702)",
    "INSERT INTO kontakt (Id, PersonId) VALUES (5012, 501), (6013, 601), (7023, 702), (7033, 703)",
    "INSERT INTO bild (Id) VALUES (501), (601), (702)",
    "INSERT INTO attributwert (Id, TypId, SchuelerId) VALUES (6014, 1, 601), (6024, 1, 602)",
    "INSERT INTO befristetervorgang (Id, SchuelerId) VALUES (6015, 601), (6055, 605)",
    "INSERT INTO log (Id, Statment, DateTime) VALUES (1, 'vor dem Stichtag', '2015-07-31 10:00:00'), "
    "(2, 'am Stichtag', '2015-08-01 09:00:00')",
};

using TSnapshot = std::map<QString, QStringList>;

// The keys of every table the deletion touches (the schema's placeholder rows -1 included).
TSnapshot Snapshot(const TestDatabase& db) {
    // These tables share the key column Id and can be read in one loop. The log is part of the
    // snapshot too, so the failure test also notices entries that were added or purged.
    const QStringList tables = QStringLiteral("schuljahr schulgliederung gruppe person lehrer schueler "
                                              "verantwortlicher schuelerverantwortlicher jahrgangsdaten kurs belegung "
                                              "jgdsonderpaed elternschaft schulvorstand fachkonferenzteilnahme "
                                              "gesamtkonferenz klassenkonferenz fachvorgabe fachstunden adresse "
                                              "kontakt bild attributwert befristetervorgang")
                                   .split(' ');
    TSnapshot snapshot;
    for (const QString& table : tables)
        snapshot[table] = Rows(db, QStringLiteral("SELECT Id FROM %1 ORDER BY Id").arg(table));
    snapshot["einsatzin"] = Rows(db, QStringLiteral("SELECT ID FROM einsatzin ORDER BY ID"));
    snapshot["log"] = Rows(db, QStringLiteral("SELECT Id FROM log ORDER BY Id"));
    return snapshot;
}

// Gives one line per table in the sorted order of the map, so a failed comparison shows which
// table differs. A table without rows keeps its line with nothing after the colon.
QString Describe(const TSnapshot& snapshot) {
    QString text;
    for (const auto& [table, ids] : snapshot)
        text += table + QStringLiteral(": ") + ids.join(' ') + '\n';
    return text;
}

// Each test starts with its own filled database, an open connection for the deletion and a log
// with a user signed in.
class SchuljahrLoeschenTest : public ::testing::Test {
protected:
    SchuljahrLoeschenTest() : FLog(SqlParamsFor(FDb)) {
        for (const char* sql : kSchule)
            FDb.Exec(QString::fromUtf8(sql));
        FConnection.Open(SqlParamsFor(FDb));
        // Signing in writes log row 3, after the two inserted by the school data, and supplies the
        // user line that heads the entries of the deletion.
        FLog.WriteLogBenutzerAnmeldung(QStringLiteral("Admin"), 1);
    }

    // The order of the members matters: the log is constructed from the parameters of FDb, so the
    // database must be declared first. Destruction runs the other way round, so the connection and
    // the log go before the database does.
    TestDatabase FDb;
    TSqlConnection FConnection;
    tVerkoLog FLog;
};

// A person stays when something outside the old year still refers to him. Teacher 502 is held by
// conference 9002 and 504 by course 2101, while 501 has only rows of the old year. Guardian 701
// stays through pupil 602, and 702 goes with 601.
TEST_F(SchuljahrLoeschenTest, RemovesTheYearAndWhatOnlyItNamed) {
    DataQueries().SchuljahrLoeschen(FConnection, 10, 2014, FLog);

    // Pupils 604 and 605 have no group, so the year in their branch text decides: "15" is read as
    // 2015 and lies after 2014, while 95 does not. Rows hanging on a person go with him, which
    // empties bild and befristetervorgang, as all their rows belong to persons who are removed.
    TSnapshot expected = {
        {"schuljahr", {"-1", "20"}},
        {"schulgliederung", {"-1", "21"}},
        {"gruppe", {"-1", "211"}},
        {"person", {"502", "503", "504", "602", "603", "604", "701", "703"}},
        {"lehrer", {"502", "503", "504"}},
        {"schueler", {"602", "603", "604"}},
        {"verantwortlicher", {"701", "703"}},
        {"schuelerverantwortlicher", {"7012", "7031"}},
        {"jahrgangsdaten", {"6022", "6031", "6041"}},
        {"kurs", {"2101"}},
        {"belegung", {"60221"}},
        {"jgdsonderpaed", {"60222"}},
        {"elternschaft", {"8002", "8003"}},
        {"schulvorstand", {"8102"}},
        {"fachkonferenzteilnahme", {"8202"}},
        {"gesamtkonferenz", {"8302"}},
        {"klassenkonferenz", {"9002"}},
        {"fachvorgabe", {"9102"}},
        {"fachstunden", {"9203"}},
        {"einsatzin", {"503"}},
        {"adresse", {"6023", "7013"}},
        {"kontakt", {"7033"}},
        {"bild", {}},
        {"attributwert", {"6024"}},
        {"befristetervorgang", {}},
    };
    TSnapshot actual = Snapshot(FDb);
    // The log is compared below with its texts and parameters, so its keys are left out here.
    actual.erase("log");
    EXPECT_EQ(Describe(actual).toStdString(), Describe(expected).toStdString());

    // The entry before 1 August 2015 is purged; the login, the script and the purge are logged.
    const QString benutzer = QStringLiteral("Benutzer: Admin [ID=1]\r\n");
    // The cut-off is 1 August of the year after the start year, 2014 + 1 = 2015. Entry 1 of 31
    // July goes, and entry 2 of 1 August, 9:00, stays. Its parameters read NULL because the insert
    // did not set them, while the login has an empty text. The script is logged before the purge,
    // each with the parameters it ran with.
    const QStringList expectedLog{
        QStringLiteral("2|am Stichtag|NULL"),
        QStringLiteral("3|Verko-Anmeldung Benutzer \"Admin\"|"),
        QStringLiteral("4|") + benutzer + DataQueries().quJahrgangLoeschen() +
            QStringLiteral("|SchuljahrID := 10\r\nJahr := 2014"),
        QStringLiteral("5|") + benutzer + DataQueries().quLogLoeschen() +
            QStringLiteral("|Loeschdatum := '2015-08-01 00:00:00'"),
    };
    EXPECT_EQ(Rows(FDb, QStringLiteral("SELECT Id, Statment, Params FROM log ORDER BY Id")).join('\n').toStdString(),
              expectedLog.join('\n').toStdString());
}

TEST_F(SchuljahrLoeschenTest, AFailureHalfWayLeavesTheDatabaseAsItWas) {
    // Fails at the guardians, after year records, pupils and memberships have been deleted in the script.
    FDb.Exec(QStringLiteral("CREATE TRIGGER verantwortlicher_halt BEFORE DELETE ON verantwortlicher FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Abbruch im Test'"));
    // Taken after the trigger is in place and before the deletion starts, so the comparison below
    // covers just what the failed run did.
    const TSnapshot before = Snapshot(FDb);

    // Only ESqlError is caught, and its message must carry the text of the trigger. A failure for
    // some other reason would otherwise pass as the expected one. FAIL leaves the test at once if
    // the deletion raises nothing.
    try {
        DataQueries().SchuljahrLoeschen(FConnection, 10, 2014, FLog);
        FAIL() << "the deletion reported success";
    } catch (const ESqlError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Abbruch im Test"))) << e.what();
    }

    // The rows deleted before the trigger fired must be back, and the log must hold the same
    // entries as before.
    EXPECT_EQ(Describe(Snapshot(FDb)).toStdString(), Describe(before).toStdString());
    // Equal data alone would not show that the transaction was ended. One left open would still be
    // pending when the same connection is used again below.
    EXPECT_FALSE(FConnection.InTransaction());

    // The connection is left clean: the same deletion runs once the cause is gone.
    FDb.Exec(QStringLiteral("DROP TRIGGER verantwortlicher_halt"));
    // Runs on the same connection object, without opening it again.
    DataQueries().SchuljahrLoeschen(FConnection, 10, 2014, FLog);
    EXPECT_EQ(Rows(FDb, QStringLiteral("SELECT Id FROM schuljahr ORDER BY Id")), (QStringList{"-1", "20"}));
}

TEST_F(SchuljahrLoeschenTest, SiblingCountAndBranchMembershipDeleteOfAGroupChange) {
    // Counts, for a pupil and a target group, the children of his guardians who have a current
    // record in the branch of that group. Every call uses a fresh query, so no parameters carry
    // over between the cases.
    const auto count = [&](int schueler, int zielgruppe) {
        TSqlQuery query(FConnection);
        query.SetSQL(DataQueries().qryGeschwisterCountSG());
        query.SetParamAsInteger(QStringLiteral("Zielgruppe"), zielgruppe);
        query.SetParamAsInteger(QStringLiteral("schuelerid"), schueler);
        query.Open();
        return query.FieldAsInteger(QStringLiteral("Anz"));
    };
    // Pupil 601 shares guardian 701 with 602, and both have records in group 111, which gives 2.
    // He has a second guardian, 702, but is still counted once. Against group 211 only 602 is
    // left, as 601 has no record in branch 21. Pupil 604 gets 0 because even the pupil himself is
    // found only through a guardian.
    struct TCase {
        const char* name;
        int schueler, zielgruppe, anzahl;
    } const cases[] = {
        {"himself and his sibling in the branch", 601, 111, 2},
        {"himself only: the sibling is not in the branch", 602, 211, 1},
        {"another family", 603, 211, 1},
        {"no guardian", 604, 211, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(count(c.schueler, c.zielgruppe), c.anzahl) << c.name;
    // Record 6021 is what places 602 in the old branch. Once it has ended, 601 is the only one
    // left to count there.
    FDb.Exec(QStringLiteral("UPDATE jahrgangsdaten SET Status = 1 WHERE Id = 6021"));
    EXPECT_EQ(count(601, 111), 1) << "a record that has ended does not count";

    // 602 moves into 211: the branch-level rows of branch 21 of his guardian 701 go, the rest stays.
    FDb.Exec(QStringLiteral("INSERT INTO elternschaft (Id, VerantwortlicherId, SchulgliederungId, GruppeId) VALUES "
                            "(8005, 701, 21, NULL), (8006, 703, 21, NULL)"));
    // Both rows belong to guardian 701 and differ in the branch only: 8103 in branch 21 is to go,
    // 8104 in branch 11 is to stay.
    FDb.Exec(QStringLiteral("INSERT INTO schulvorstand (Id, PersonId, SchulgliederungId) VALUES (8103, 701, 21), "
                            "(8104, 701, 11)"));
    FDb.Exec(QStringLiteral("INSERT INTO fachkonferenzteilnahme (Id, PersonId, SchulgliederungId) VALUES "
                            "(8203, 701, 21)"));
    // Here the group makes the difference: 8303 has none and counts as a branch-level row, while
    // 8304 is tied to group 211 and must survive.
    FDb.Exec(QStringLiteral("INSERT INTO gesamtkonferenz (Id, PersonId, SchulgliederungId, GruppeId) VALUES "
                            "(8303, 701, 21, NULL), (8304, 701, 21, 211)"));
    TSqlQuery remove(FConnection);
    remove.SetSQL(DataQueries().qryTeilnahmenSGDelete());
    remove.SetParamAsInteger(QStringLiteral("schuelerid"), 602);
    remove.SetParamAsInteger(QStringLiteral("zielgruppe"), 211);
    // One statement clears four tables and returns the sum: 8005, 8103, 8203 and 8303. Row 8203 is
    // not read back afterwards, so this total is what shows its removal.
    EXPECT_EQ(remove.ExecSQL(), 4);
    // Of the rows of guardian 701, 8002 and 8003 name a group and therefore stay. 8006 is a
    // branch-level row of branch 21 as well, but belongs to 703, who is no guardian of pupil 602.
    EXPECT_EQ(Rows(FDb, QStringLiteral("SELECT Id FROM elternschaft WHERE Id >= 8002 ORDER BY Id")),
              (QStringList{"8002", "8003", "8004", "8006"}));
    // The lower bound leaves out the rows of the school data and keeps to those inserted by this
    // test.
    EXPECT_EQ(Rows(FDb, QStringLiteral("SELECT Id FROM schulvorstand WHERE Id >= 8103 ORDER BY Id")),
              QStringList{"8104"});
    EXPECT_EQ(Rows(FDb, QStringLiteral("SELECT Id FROM gesamtkonferenz WHERE Id >= 8303 ORDER BY Id")),
              QStringList{"8304"});
}

} // namespace
} // namespace verko::test
