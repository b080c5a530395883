/*
 * Runs UpdateDatabase against a real test database and checks what remains in it afterwards. A
 * test writes scripts named after their version step into a temporary directory, queues the user's
 * answers, calls the update and then reads the info table, the asked texts and the recorded backup
 * accounts. Answers have to be queued before the call: the first goes to the offer of the update,
 * the second to the question about a backup. Two derived fixtures prepare a 2.11 database and run
 * the shipped scripts from db/update instead. Across the tests, a version of -1.-1 marks a
 * database whose update is running or was interrupted.
 */
#include "persistence/DatabaseUpdate.h"

#include "PersistenceTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

class DatabaseUpdateTest : public ::testing::Test {
protected:
    // Puts the database at the version that Update() claims to have read. The derived fixtures
    // override this without calling it and start at 2.11.
    void SetUp() override {
        db.Exec(QStringLiteral("UPDATE `%1`.info SET DBVersionMajor=2, DBVersionMinor=9").arg(db.Name()));
    }

    // ASSERT_TRUE needs a void function and leaves just this helper on failure, not the calling
    // test. The file is flushed and closed when it goes out of scope, so the script is complete
    // before the update reads it.
    void Script(const QString& name, const QString& text) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // The 2 and 9 are what this workstation believes the version to be, not a fresh look at the
    // database. The test with two workstations depends on that difference. The backup callback
    // starts nothing; it notes the user name it was given and drops the password.
    bool Update() {
        TDatabaseUpdateServices services{db.Options(), user, admin,
                                         [this](const QString& u, const QString&) { backupAccounts << u; }, dir.path()};
        return UpdateDatabase(2, 9, services);
    }
    // Reads the stored version back as text, for example "2.11", or "-1.-1" for a marked database.
    std::string Version() {
        int major = 0, minor = 0;
        db.Version(major, minor);
        return QStringLiteral("%1.%2").arg(major).arg(minor).toStdString();
    }

    OwnDatabase db;
    QTemporaryDir dir;
    // Keeps its calls for the whole test, so a second update in the same test appends to the first
    // one's calls.
    ScriptedUserInteraction user;
    ScriptedAdminLogin login;
    // Holds the address of login and takes the options from db, so both have to be declared before
    // it.
    TAdminConnectionFactory admin{db.Options(), &login};
    QStringList backupAccounts;
};

TEST_F(DatabaseUpdateTest, RunsTheChainEndsOtherConnectionsAndOffersTheBackup) {
    // Each script writes its own target version as its last statement. The next script is found by
    // that number: 2.9 leads to 2.10 and then 2.11, the minor part being a whole number and not a
    // decimal fraction.
    Script("ver2.9to2.10.sql",
           "CREATE TABLE upd_a (id INT);\nUPDATE info SET DBVersionMajor = 2, DBVersionMinor = 10;\n");
    // DELIMITER is a command of the client, not of the server, so the update has to interpret it
    // itself. Splitting at every semicolon would cut the procedure body in two. The 7 found in
    // upd_a later proves that the procedure was created whole and called.
    Script("ver2.10to2.11.sql",
           "DELIMITER //\nCREATE PROCEDURE upd_fill()\nBEGIN\n  INSERT INTO upd_a VALUES (7);\n"
           "END //\nDELIMITER ;\nCALL upd_fill();\nUPDATE info SET DBVersionMajor = 2, DBVersionMinor = 11;\n");
    // Has to be open before the update starts, as it plays the other program that is still
    // connected.
    TSqlConnection other;
    other.Open(db.Params(db.Name()));
    user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::Yes);

    EXPECT_TRUE(Update());

    EXPECT_EQ(Version(), "2.11");
    EXPECT_EQ(db.Column("SELECT id FROM upd_a"), QStringLiteral("7"));
    // An ASSERT, because the next lines index into the calls.
    ASSERT_EQ(user.Calls().size(), 2u);
    // The offer names the end of the chain, 2.11, and not the first step's 2.10.
    EXPECT_TRUE(user.Calls()[0].text.startsWith(
        "Eine Aktualisierung der Datenbank von Version 2.9 auf Version 2.11 steht für Sie zur Verfügung."));
    EXPECT_TRUE(user.Calls()[1].text.startsWith("Es ist dringend zu empfehlen, vorher eine Datensicherung"));
    // The options' account administers the schema: no login was asked, and the backup ran with it.
    EXPECT_TRUE(login.Schemas.isEmpty());
    EXPECT_EQ(backupAccounts, QStringList{db.Options().UserName()});
    // The client object still believes it is connected; the server's end of the session shows when
    // a query is sent.
    TSqlQuery query(other);
    query.SetSQL("SELECT 1");
    EXPECT_THROW(query.Open(), ESqlError) << "the other connection to the schema was not ended";
}

TEST_F(DatabaseUpdateTest, AFailingScriptStopsTheChainAndLeavesTheDatabaseMarked) {
    Script("ver2.9to2.10.sql", "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 10;\n");
    // Writes its version and fails afterwards: the database is half updated, whatever info says.
    // ... with a statement far too long to show whole.
    QString insert = QStringLiteral("INSERT INTO no_such_table VALUES (0)");
    // Appends ",(1)" to ",(19999)", which makes a statement of nearly 149,000 characters. The
    // limit of 1000 checked below therefore proves that the message was shortened.
    for (int i = 1; i < 20000; ++i)
        insert += QStringLiteral(",(%1)").arg(i);
    // The version is statement 1 and the failing INSERT statement 2, which is where the "Anweisung
    // 2" in the message comes from.
    Script("ver2.10to2.11.sql", "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 11;\n" + insert + ";\n");
    // A valid script behind the failing one. Its table is the evidence: if upd_never exists, the
    // chain went on after the error.
    Script("ver2.11to2.12.sql",
           "CREATE TABLE upd_never (id INT);\nUPDATE info SET DBVersionMajor = 2, DBVersionMinor = 12;\n");
    user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::No);
    try {
        Update();
        // FAIL() returns from the test and does not throw, so the handler below does not swallow
        // it.
        FAIL() << "the failing script was not reported";
    } catch (const EVerkoDBUpdateException& e) {
        EXPECT_EQ(e.Script(), QStringLiteral("ver2.10to2.11.sql"));
        EXPECT_TRUE(e.Message().contains("no_such_table' doesn't exist")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("Anweisung 2: INSERT INTO no_such_table VALUES (0),(1),")) << e.what();
        EXPECT_LT(e.Message().size(), 1000) << "the whole statement was shown";
    }
    // The failing script had already written 2.11. Reading -1.-1 shows that its number does not
    // stand, since the half-updated database would otherwise pass for a finished 2.11.
    EXPECT_EQ(Version(), "-1.-1");
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND "
                        "table_name = 'upd_never'")
                  .toInt(),
              0);
    // The backup was answered with No, so the callback must not have been reached.
    EXPECT_TRUE(backupAccounts.isEmpty());
}

TEST_F(DatabaseUpdateTest, NothingChangesWhenDeclinedOrWithoutAnAdministrator) {
    Script("ver2.9to2.10.sql", "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 10;\n");
    // One answer is enough: declining the offer ends the update before the backup question.
    user.Answer(TUserAnswer::No);
    EXPECT_FALSE(Update());
    EXPECT_EQ(Version(), "2.9");

    // An options account without rights, and the login cancelled.
    const QString plain = QStringLiteral("verko_plain_%1").arg(getpid());
    // Accounts belong to the server and not to the test's schema, hence the process number in the
    // name. OR REPLACE takes over an account of the same name that an earlier run left behind.
    db.Exec(QStringLiteral("CREATE OR REPLACE USER '%1'@'%' IDENTIFIED BY 'plainpw'").arg(plain));
    // SELECT lets the account read the version but not change the schema, so the update has to ask
    // for an administrator.
    db.Exec(QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%'").arg(db.Name(), plain));
    db.Options().SetUserName(plain);
    db.Options().SetUserPassword(QStringLiteral("plainpw"));
    // No answer was queued for login, which counts as cancelling it. The backup question does not
    // come up either, so a single Yes suffices.
    user.Answer(TUserAnswer::Yes);
    EXPECT_FALSE(Update());
    // Exactly one login was asked, for this schema. The first update in this test was declined and
    // must not have asked for one.
    EXPECT_EQ(login.Schemas, QStringList{db.Name()});
    EXPECT_EQ(user.Texts(TUserCallKind::Warn),
              QStringList{"Da die Eingabe von Benutzername und Passwort abgebrochen wurde,\r\nkann keine "
                          "Aktualisierung durchgeführt werden."});
    EXPECT_EQ(Version(), "2.9");
    // Dropped by hand, because removing the schema leaves server accounts in place. The checks
    // above are EXPECTs, so a failed one still gets here.
    db.Exec(QStringLiteral("DROP USER '%1'@'%'").arg(plain));
}

// Two workstations read 2.9 and both offer the update; the second starts after the first (or meanwhile).
TEST_F(DatabaseUpdateTest, ASecondWorkstationNeverRunsAnUpdateAgainThatRanMeanwhile) {
    // The version this program needs. The second script leads straight from 2.10 to it, so the
    // test keeps its two-step chain when that version rises.
    const int major = db.Options().DBVersionMajor();
    const int minor = db.Options().DBVersionMinor();
    const QString expected = QStringLiteral("%1.%2").arg(major).arg(minor);
    // Each script fails when it runs a second time ("Duplicate column").
    Script("ver2.9to2.10.sql",
           "ALTER TABLE person ADD COLUMN upd_a INT;\nUPDATE info SET DBVersionMajor = 2, DBVersionMinor = 10;\n");
    Script(QStringLiteral("ver2.10to%1.sql").arg(expected),
           QStringLiteral("ALTER TABLE person ADD COLUMN upd_b INT;\nUPDATE info SET DBVersionMajor = %1, "
                          "DBVersionMinor = %2;\n")
               .arg(major)
               .arg(minor));
    // The doubled backslash reaches SQL as \_, a literal underscore; a bare _ in LIKE would match
    // any character.
    const QString columns = "SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE() AND "
                            "table_name = 'person' AND column_name LIKE 'upd\\_%'";
    const struct {
        // Shown by SCOPED_TRACE, so a failure tells which case it belongs to.
        const char* name;
        const char* meanwhile; // what the other workstation left
        // What the late Update() returns: true when the database ends at the needed version, even
        // if the other workstation did the work, and false while that one is still busy.
        bool result;
        std::string version;
        // May contain %1 for the needed version, which is known only at run time.
        const char* message;
        // How many of upd_a and upd_b exist at the end. 2 means each step ran once, wherever it
        // ran; 0 means that this workstation kept its hands off a running update.
        int columns;
        // Whether this workstation still had a step to run. Just then may it end other
        // connections.
        bool otherEnded;
    } cases[] = {
        {"the whole update ran", "", true, expected.toStdString(),
         "Die Datenbank wurde inzwischen an einem anderen Arbeitsplatz von Version 2.9 auf Version %1 aktualisiert.\r\n"
         "Die Aktualisierung wird hier nicht noch einmal ausgeführt.",
         2, false},
        {"an update is running", "UPDATE info SET DBVersionMajor = -1, DBVersionMinor = -1", false, "-1.-1",
         "Die Datenbank wird gerade an einem anderen Arbeitsplatz aktualisiert oder wiederhergestellt.\r\nDie "
         "Aktualisierung von Version 2.9 wird hier nicht ausgeführt.",
         0, false},
        {"the first step ran", "ALTER TABLE person ADD COLUMN upd_a INT; UPDATE info SET DBVersionMinor = 10", true,
         expected.toStdString(),
         "Die Datenbank wurde inzwischen an einem anderen Arbeitsplatz von Version 2.9 auf Version 2.10 "
         "aktualisiert.\r\nDie Aktualisierung wird hier nicht noch einmal ausgeführt.",
         2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each starts by removing what the previous one added. IF
        // EXISTS covers the first case, where neither column is there yet.
        db.Exec(QStringLiteral("USE `%1`; ALTER TABLE person DROP COLUMN IF EXISTS upd_a, DROP COLUMN IF EXISTS "
                               "upd_b; UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 9")
                    .arg(db.Name()));
        // Empty text means that the other workstation's update is a real, complete Update().
        // Otherwise the SQL imitates the state it left behind.
        if (*c.meanwhile) {
            db.Exec(QStringLiteral("USE `%1`; %2").arg(db.Name(), QLatin1String(c.meanwhile)));
        } else {
            user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::No);
            ASSERT_TRUE(Update()) << user.Transcript().toStdString();
        }
        // Opened after the other workstation's update, which would have ended it. What happens to
        // it from here on is the late update's doing.
        TSqlConnection other;
        other.Open(db.Params(db.Name()));
        // Calls from earlier cases and from the first Update() are still in the list, so this
        // call's texts are counted from here.
        const size_t first = user.Calls().size();
        user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::No);
        // In the third case the database is at 2.10 when the late update looks again. The
        // remaining step is a new offer with its own backup question, so four answers are needed.
        if (c.otherEnded) // the rest of the road is offered again
            user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::No);

        EXPECT_EQ(Update(), c.result) << user.Transcript().toStdString();

        EXPECT_EQ(Version(), c.version);
        EXPECT_EQ(db.Scalar(columns).toInt(), c.columns);
        // The offer is at first, the backup question at first + 1 and the notice at first + 2. The
        // notice coming third shows that the version is checked again after the user has answered,
        // which is the time in which another workstation can get ahead.
        ASSERT_GE(user.Calls().size(), first + 3);
        QString message = QString::fromUtf8(c.message);
        // The second and third texts have no %1, and arg() on such a string would print a warning.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(expected);
        EXPECT_EQ(user.Calls()[first + 2].text, message);
        TSqlQuery query(other);
        query.SetSQL("SELECT 1");
        if (c.otherEnded)
            EXPECT_THROW(query.Open(), ESqlError);
        else
            EXPECT_NO_THROW(query.Open()) << "a connection was ended for an update that did not run";
    }
}

// A database as the previous schema made it: the same tables with the server's accent-blind default collation,
// at version 2.11; the shipped update script converts it.
class CollationUpdateTest : public DatabaseUpdateTest {
protected:
    void SetUp() override {
        // The three spellings tell the collations apart. The old one treats ü as u, so Müller
        // finds Ids 1 and 2; german2 treats ü as ue, so it finds 1 and 3.
        db.Exec(db.AlteSortierung() + "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 11; "
                      "INSERT INTO person (Id, Nachname, Geschlecht) VALUES (1, 'Müller', 'w'), (2, 'Muller', 'm'), "
                      "(3, 'Mueller', 'w')");
    }
    // The backup is declined, so no callback is needed and nullptr is passed.
    bool UpdateFrom211() {
        user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::No);
        TDatabaseUpdateServices services{db.Options(), user, admin, nullptr, SourcePath("db/update")};
        return UpdateDatabase(2, 11, services);
    }
    // "<not german2 columns>/<not german2 tables>/<database's collation>"
    std::string Collations() {
        // Columns without a collation, such as numbers, have NULL there and drop out of the
        // comparison. The table count is limited to base tables because views have no collation of
        // their own. A fully converted database gives "0/0/utf8mb4_german2_ci".
        return QStringLiteral("%1/%2/%3")
            .arg(db.Scalar("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE() AND "
                           "collation_name <> 'utf8mb4_german2_ci'")
                     .toInt())
            .arg(db.Scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND "
                           "table_type = 'BASE TABLE' AND table_collation <> 'utf8mb4_german2_ci'")
                     .toInt())
            .arg(db.Scalar("SELECT @@collation_database").toString())
            .toStdString();
    }
    // The literal takes on the column's collation, so the Ids returned show how the stored column
    // compares.
    QString Muellers() { return db.Column("SELECT Id FROM person WHERE Nachname = 'Müller' ORDER BY Id"); }
};

TEST_F(CollationUpdateTest, TheShippedScriptConvertsTheDatabaseAndEveryTextColumn) {
    ASSERT_EQ(Muellers(), QStringLiteral("1,2")) << "the previous collation took Muller for Müller";
    // Checks that there is something to convert: the first two characters are "0/" only if no
    // column has another collation.
    ASSERT_NE(Collations().substr(0, 2), "0/");

    EXPECT_TRUE(UpdateFrom211()) << user.Transcript().toStdString();
    // The chain runs on to the version the program needs, which may lie beyond the script that
    // converts.
    EXPECT_EQ(QString::fromStdString(Version()),
              QStringLiteral("%1.%2").arg(db.Options().DBVersionMajor()).arg(db.Options().DBVersionMinor()));
    EXPECT_EQ(Collations(), "0/0/utf8mb4_german2_ci");
    EXPECT_EQ(Muellers(), QStringLiteral("1,3"));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM information_schema.routines WHERE routine_schema = DATABASE() AND "
                        "routine_name LIKE 'verko\\_kollation%'")
                  .toInt(),
              0)
        << "the script's procedures were left";
    // The counts above look at tables and columns. Calling a stored function shows that it still
    // runs on the converted data.
    EXPECT_EQ(db.Scalar("SELECT GetUniqueIdentCount('26')").toString(), QStringLiteral("1"));
}

TEST_F(CollationUpdateTest, ValuesThatWouldCollideAreNamedAndNothingIsChanged) {
    // The old collation accepts all five rows. Under german2, ß equals ss and ö equals oe, so
    // Straße meets Strasse and Größe meets Groesse. The key includes Mitarbeiter, so the Strasse
    // of 7 collides with nothing.
    db.Exec(QStringLiteral("INSERT INTO `%1`.konfig (Eigenschaft, Mitarbeiter, WertString) VALUES ('Straße', 0, 'a'), "
                           "('Strasse', 0, 'b'), ('Strasse', 7, 'c'), ('Größe', 0, 'd'), ('Groesse', 0, 'e')")
                .arg(db.Name()));
    // Taken after the insert and before the update, for comparison once the script has refused.
    const std::string before = Collations();
    try {
        UpdateFrom211();
        FAIL() << "the colliding values were not reported";
    } catch (const EVerkoDBUpdateException& e) {
        EXPECT_EQ(e.Script(), QStringLiteral("ver2.11to2.12.sql"));
        EXPECT_TRUE(e.Message().startsWith("Die Datenbank wurde nicht umgestellt: diese Einträge wären im deutschen "
                                           "Vergleich gleich, müssen aber eindeutig sein.\r\nTabelle konfig, Index "
                                           "PRIMARY: "))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("\"Groesse/0\" = \"Größe/0\"")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("\"Strasse/0\" = \"Straße/0\"")) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains("Strasse/7")) << e.Message().toStdString();
    }
    EXPECT_EQ(Version(), "2.11") << "a refusal of the script's own check must not mark the database interrupted";
    // ALTER TABLE commits implicitly and cannot be rolled back, so unchanged collations mean that
    // the check came before the first conversion.
    EXPECT_EQ(Collations(), before);
    EXPECT_EQ(Muellers(), QStringLiteral("1,2"));
}

// A 2.11 database whose catalogues lack the entries the statistics files look up; the shipped script adds them
// by key and leaves the school's own rows alone.
class KatalogUpdateTest : public DatabaseUpdateTest {
protected:
    void SetUp() override {
        db.Exec(QStringLiteral("USE `%1`; DELETE FROM sonderpaed; DELETE FROM abschlussart; DELETE FROM herkunft; "
                               "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 11")
                    .arg(db.Name()));
    }
    // Sets the version back itself, so a test can run the script a second time on a database that
    // has already been updated.
    bool UpdateFrom211() {
        db.Exec(QStringLiteral("UPDATE `%1`.info SET DBVersionMajor = 2, DBVersionMinor = 11").arg(db.Name()));
        user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::No);
        TDatabaseUpdateServices services{db.Options(), user, admin, nullptr, SourcePath("db/update")};
        return UpdateDatabase(2, 11, services);
    }
    // Every row of the three catalogues, "table|Id|UpdateCount|Deleted|Kennzahl|Bezeichnung|StatRel" in Id order.
    static QString Kataloge(const OwnDatabase& d) {
        // Takes the database as a parameter so that an updated and a new one go through the same
        // query. The empty literals fill the fields sonderpaed does not have. ORDER BY 1 sorts the
        // whole union by the joined text, which gives both databases the same order.
        return d.Column(
            "SELECT CONCAT_WS('|', 'sonderpaed', Id, UpdateCount, Deleted, '', Bezeichnung, '') FROM sonderpaed "
            "UNION ALL SELECT CONCAT_WS('|', 'abschlussart', Id, UpdateCount, Deleted, Kennzahl, Bezeichnung, "
            "StatRel) FROM abschlussart UNION ALL SELECT CONCAT_WS('|', 'herkunft', Id, UpdateCount, Deleted, "
            "Kennzahl, Bezeichnung, StatRel) FROM herkunft ORDER BY 1");
    }
    // The next free block of identifiers. A block covers a hundred Ids, as the expected oid * 100
    // + 3 below shows.
    int NextOid() { return db.Scalar("SELECT OID FROM next_oid").toInt(); }
};

TEST_F(KatalogUpdateTest, EmptyCataloguesGetTheEntriesOfANewDatabase) {
    ASSERT_EQ(Kataloge(db), QString());
    const int oid = NextOid();

    EXPECT_TRUE(UpdateFrom211()) << user.Transcript().toStdString();

    OwnDatabase neu;
    // The comparison includes Ids and update counts, so the script has to produce the very rows a
    // new database has.
    EXPECT_EQ(Kataloge(db), Kataloge(neu));
    EXPECT_EQ(NextOid(), oid) << "an identifier block was taken though every Id was free";
    // The script's working table must be gone again.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND "
                        "table_name = 'verko_katalog'")
                  .toInt(),
              0);
}

TEST_F(KatalogUpdateTest, TheSchoolsOwnRowsAreKeptAndASecondRunChangesNothing) {
    // " le " and "GB" (renamed to "GE" on reading) stand for LE and GE; 99103 is the Id of the seeded "ES";
    // " 01", "hs" and the deleted "ABI" hold their codes.
    db.Exec(QStringLiteral(
                "USE `%1`; INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (5, ' le '), (6, 'GB'), (99103, 'Eigene'); "
                "INSERT INTO herkunft (Id, Kennzahl, Bezeichnung) VALUES (7, ' 01', 'GS am Ort'); "
                "INSERT INTO abschlussart (Id, Bezeichnung, Kennzahl, StatRel, Deleted) VALUES (8, 'HS alt', 'hs', "
                "0, 0), (9, 'Abi', 'ABI', 1, 1)")
                .arg(db.Name()));
    const int oid = NextOid();

    EXPECT_TRUE(UpdateFrom211()) << user.Transcript().toStdString();

    EXPECT_EQ(NextOid(), oid + 1);
    // The seeded Id 99103 is taken by 'Eigene', so ES moves to the same last two digits in a new
    // block: with oid 1000 it would get 100003. No LE or GE is added, and " le " keeps its blanks.
    EXPECT_EQ(db.Column("SELECT CONCAT(Id, '=', Bezeichnung) FROM sonderpaed ORDER BY Id"),
              QStringLiteral("5= le ,6=GB,99102=SR,99103=Eigene,99104=HÖ,99105=SE,99106=KM,%1=ES").arg(oid * 100 + 3));
    // 99202 and 99207 are absent, as rows 8 and 9 already hold two of the codes; the deleted row
    // counts too.
    EXPECT_EQ(db.Column("SELECT CONCAT_WS('|', Id, Kennzahl, Bezeichnung, StatRel, Deleted) FROM abschlussart "
                        "ORDER BY Id"),
              QStringLiteral("8|hs|HS alt|0|0,9|ABI|Abi|1|1,99201|ohne|keiner|1|0,"
                             "99203|S1H|Sekundarabschluss I - Hauptschulabschluss|1|0,"
                             "99204|S1R|Sekundarabschluss I - Realschulabschluss|1|0,"
                             "99205|EWS|Erweiterter Sekundarabschluss I|1|0,99206|FHR|Fachhochschulreife|1|0,"
                             "99208|SFL|Abschluss der Förderschule Lernen|1|0,"
                             "99209|41|Abschluss der Förderschule Geistige Entwicklung (41)|1|0,"
                             "99210|42|Abschluss der Förderschule Geistige Entwicklung (42)|1|0"));
    // Finds a second entry for code 01 under any Id, and any seeded row at 99001. Just the
    // school's own row may appear.
    EXPECT_EQ(db.Column("SELECT CONCAT(Id, '=', Kennzahl) FROM herkunft WHERE Kennzahl LIKE '%01' OR Id < 99002 "
                        "ORDER BY Id"),
              QStringLiteral("7= 01"));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM herkunft WHERE Id > 99000").toInt(), 22);

    const QString nachErstem = Kataloge(db);
    // The version goes back to 2.11 but the rows stay, so the script meets its own entries and has
    // to recognise them.
    EXPECT_TRUE(UpdateFrom211()) << user.Transcript().toStdString();
    EXPECT_EQ(Kataloge(db), nachErstem);
    // Still one block, the one taken by the first run.
    EXPECT_EQ(NextOid(), oid + 1);
}

} // namespace
} // namespace verko::test
