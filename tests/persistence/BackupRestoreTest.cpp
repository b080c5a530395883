/*
 * Runs backups and restores of a school database against real scratch databases, a source and a
 * target, and then compares contents, users, settings, version and messages. The fixture hands out
 * modules that share the scripted dialogs, user answers and administrator login, so what one step
 * recorded is still there for the next. A restore marks the database with version -1.-1 while it
 * runs, keeps the target's own accounts and settings in copies and puts them back. Later tests add
 * real database accounts, hand-written or cut dumps, a lock that holds a restore still, and child
 * processes that fail or are killed.
 */
#include "persistence/BackupDatenModul.h"

#include "PersistenceTestSupport.h"
#include "base/FileVersion.h"
#include "base/Log.h"
#include "base/ZielDatei.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "persistence/UserAdministration.h"
#include "persistence/ZipArchive.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <algorithm>
#include <future>
#include <thread>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <tuple>
#include <unistd.h>

namespace verko::test {
namespace {

// A school database with its own data and its own program users.
void Fill(OwnDatabase& db, const QString& tag) {
    // The tag goes into three places that the tests read after a restore: a data row, a program
    // user and a setting. Quelle or Ziel in a result therefore tells which database it came from.
    db.Exec(QStringLiteral("USE `%1`").arg(db.Name()));
    const QString use = QStringLiteral("`%1`.").arg(db.Name());
    db.Exec(QStringLiteral("CREATE TABLE %1testdaten (id INT PRIMARY KEY, name VARCHAR(50), bild BLOB) "
                           "DEFAULT CHARSET=utf8mb4")
                .arg(use));
    // The row is made of what a text dump can easily spoil: an umlaut, a character of four bytes
    // in UTF-8, and a BLOB with a zero byte, a high byte, a line break and a quote. The second row
    // adds a quote inside a text and a NULL BLOB.
    db.Exec(QStringLiteral("INSERT INTO %1testdaten VALUES (1, '%2 Grüße 😀', UNHEX('00FF0D0A27')), (2, 'it''s', NULL)")
                .arg(use, tag));
    db.Exec(QStringLiteral("INSERT INTO %1benutzer (Id, Deleted, Name, Passwort, RolleID) VALUES (50, 0, '%2User', "
                           "'x', 3)")
                .arg(use, tag));
    // Its settings alone, without the built-in ones every new database brings.
    db.Exec(QStringLiteral("DELETE FROM %1konfig").arg(use));
    db.Exec(QStringLiteral("INSERT INTO %1konfig (Eigenschaft, Mitarbeiter, WertString) VALUES ('%2', 0, 'w')")
                .arg(use, tag));
}

// What a restore that broke off after the database was marked shows.
const QString kRestoreAbgebrochen = QStringLiteral(
    "Bei der Datenwiederherstellung sind Fehler aufgetreten.\r\nDie Datenbank ist nicht vollständig "
    "wiederhergestellt und kann erst wieder benutzt werden, wenn eine Datenwiederherstellung vollständig "
    "abgeschlossen ist. Die genaue Fehlermeldung steht in der Log-Datei.");

class BackupRestoreTest : public ::testing::Test {
protected:
    // Both databases get the same tables and differ by their tag, so data, users and settings can
    // be told apart after a restore from source into target.
    void SetUp() override {
        Fill(source, "Quelle");
        Fill(target, "Ziel");
    }
    // Each call makes a new module with its own connection factory, as if the program had been
    // started again. The factories are held through unique_ptr, so a growing vector moves the
    // pointers and not the factories that earlier modules were given.
    std::unique_ptr<TBackupDatenModul> Module(OwnDatabase& db) {
        admins.push_back(std::make_unique<TAdminConnectionFactory>(db.Options(), &login));
        return std::make_unique<TBackupDatenModul>(db.Options(), user, *admins.back(), dialogs);
    }
    QString File(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Column joins the values of all rows with commas, so a single string comparison covers both
    // the names and their order by Id.
    std::string Users(OwnDatabase& db) const {
        return db.Column("SELECT Name FROM benutzer ORDER BY Id").toStdString();
    }
    // Gives the version as major.minor, for example 2.12. A database marked as being restored
    // reads -1.-1.
    std::string Version(OwnDatabase& db) const {
        int major = 0, minor = 0;
        db.Version(major, minor);
        return QStringLiteral("%1.%2").arg(major).arg(minor).toStdString();
    }
    // Counts the stored function in the current database: 1 if it stands, 0 if it was dropped.
    static int Function(OwnDatabase& db) {
        return db
            .Scalar("SELECT COUNT(*) FROM information_schema.routines WHERE routine_schema = DATABASE() AND "
                    "routine_name = 'GetUniqueIdentCount'")
            .toInt();
    }
    // Counts tables by a LIKE pattern. An underscore matches any single character there, so
    // callers that mean a real one write it with a backslash, as in %\_verko%.
    int Tables(OwnDatabase& db, const QString& like) const {
        return db
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                                   "DATABASE() AND table_name LIKE '%1'")
                        .arg(like))
            .toInt();
    }

    OwnDatabase source;
    OwnDatabase target;
    QTemporaryDir dir;
    ScriptedUserInteraction user;
    ScriptedAdminLogin login;
    ScriptedBackupDialogs dialogs;
    // Declared last and so destroyed first, while the login and the databases' options that the
    // factories were built from still exist.
    std::vector<std::unique_ptr<TAdminConnectionFactory>> admins;
};

TEST_F(BackupRestoreTest, ABackupRestoredIntoAnotherDatabaseKeepsTheTargetsUsers) {
    // Taken before any restore. The second pass of the loop starts from a target that was already
    // restored once, so the users have to survive two restores in a row.
    const std::string targetUsers = Users(target);
    for (TbdmSicherungsart kind : {bdmDevart, bdmExe}) {
        SCOPED_TRACE(SicherungsartText(kind).toStdString());
        const QString file = File(QStringLiteral("quelle%1.sql").arg(int(kind)));
        ASSERT_TRUE(Module(source)->DoBackup(kind, file, 1, false, QString(), QString()))
            << user.Transcript().toStdString();
        ASSERT_TRUE(QFileInfo::exists(file));
        // Whichever kind was asked for, the file written is recognised as bdmExe, so the automatic
        // choice on restore takes the same road for both.
        EXPECT_EQ(TBackupDatenModul::DetectSicherungsart(file), bdmExe);

        // Dropped beforehand, because a function that was there all along would prove nothing
        // about the restore.
        target.Exec(QStringLiteral("DROP FUNCTION `%1`.GetUniqueIdentCount").arg(target.Name()));
        EXPECT_TRUE(Module(target)->RestoreFile(bdmAuto, file, false)) << user.Transcript().toStdString();
        EXPECT_EQ(Function(target), 1) << "the restore did not make the stored function anew";
        EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList());

        // The BLOB is compared as hexadecimal text and NULL as a dash, so a changed byte or a NULL
        // turned into an empty BLOB shows up.
        EXPECT_EQ(target.Column("SELECT CONCAT(id, ':', name, ':', IFNULL(HEX(bild), '-')) FROM testdaten ORDER BY id")
                      .toStdString(),
                  "1:Quelle Grüße 😀:00FF0D0A27,2:it's:-");
        EXPECT_EQ(Users(target), targetUsers) << "the target's program users were replaced by the backup's";
        // The settings are kept from the target like the users. A restore that took the backup's
        // table would give Quelle here.
        EXPECT_EQ(target.Column("SELECT Eigenschaft FROM konfig").toStdString(), "Ziel");
        EXPECT_EQ(Version(target), "2.12");
        EXPECT_EQ(Tables(target, "%kopie") + Tables(target, "%\\_verko%"), 0) << "copies or swap tables were left";
        // The put-back keeps the tables' keys.
        EXPECT_EQ(target
                      .Scalar("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() "
                              "AND table_name = 'rollerecht' AND index_name = 'Ix_IdRolle_IdRecht'")
                      .toInt(),
                  2);
    }
    // Each window that was opened must be closed again. The counts are compared with each other,
    // so it does not matter how many a run shows.
    EXPECT_EQ(dialogs.ProgressShown, dialogs.ProgressHidden);
    EXPECT_EQ(dialogs.WaitShown, dialogs.WaitHidden);
}

TEST_F(BackupRestoreTest, ZipBackupsWithAndWithoutPasswordAndTheirComment) {
    const QString zip = File("quelle.zip");
    // The scripted results of the password question used in this test: 1 takes the password given,
    // 2 cancels, 5 goes on without a password.
    dialogs.PasswordResult = 1;
    dialogs.Password = "geheim1";
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, zip, IBackupDialogs::ZipFilter, false, QString(), QString()))
        << user.Transcript().toStdString();
    EXPECT_FALSE(QFileInfo::exists(File("quelle.sql"))) << "the plain dump was left beside the archive";
    // The archive holds one entry, the dump, and that entry is encrypted. The dump's own name is
    // checked further down, on the extracted file.
    EXPECT_EQ(TZipArchive::EntryCount(zip), 1);
    EXPECT_TRUE(TZipArchive::FirstEntryEncrypted(zip));
    // The comment is compared as a whole, with CR LF between its parts and none at the end. It can
    // be read without the password, unlike the entry itself.
    const QString comment = QStringLiteral("Verko-Datensicherung: quelle.sql\r\nVerko-Version=%1\r\nDB-Version=2.12\r\n"
                                           "Schulnummer=%2")
                                .arg(GetExeVersion(true), source.Options().Schulnummer());
    EXPECT_EQ(TZipArchive::ReadComment(zip), comment);

    QTemporaryDir out;
    EXPECT_THROW(TZipArchive::ExtractFirst(zip, out.path(), "falsch"), EZipError);
    // The entry is called quelle.sql although the archive is quelle.zip: the dump keeps the base
    // name and gets its own extension.
    const QString extracted = TZipArchive::ExtractFirst(zip, out.path(), "geheim1");
    EXPECT_EQ(QFileInfo(extracted).fileName(), QStringLiteral("quelle.sql"));
    EXPECT_TRUE(QFile(extracted).size() > 0);

    // A wrong password refuses the restore before the database is touched.
    dialogs.Password = "falsch";
    // The restore returns false and shows one error. Version and data are read afterwards to show
    // that the target still holds its own row.
    EXPECT_FALSE(Module(target)->RestoreFile(bdmAuto, zip, false));
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    const QString refusal = user.Texts(TUserCallKind::Error)[0];
    EXPECT_TRUE(refusal.startsWith("Es wurde ein falsches Passwort eingegeben.\r\n"));
    // The ZIP library's reason in German, not its own English text. The archive's check byte lets about one wrong
    // password in 256 through (its random header differs each time); the data it decrypts then fails to unpack or
    // to match its checksum.
    EXPECT_TRUE(refusal.endsWith("Das Passwort ist falsch") || refusal.endsWith("Die Prüfsumme stimmt nicht") ||
                refusal.endsWith("Fehler beim Entpacken der Daten"))
        << refusal.toStdString();
    EXPECT_EQ(Version(target), "2.12");
    EXPECT_EQ(target.Column("SELECT name FROM testdaten WHERE id = 1").toStdString(), "Ziel Grüße 😀");
    // Cancelling the question cancels quietly.
    dialogs.PasswordResult = 2;
    EXPECT_FALSE(Module(target)->RestoreFile(bdmAuto, zip, false));
    // Only the backup's success and the refusal of the wrong password.
    EXPECT_EQ(user.Calls().size(), 2u) << user.Transcript().toStdString();
    EXPECT_EQ(Version(target), "2.12");
    dialogs.PasswordResult = 1;
    dialogs.Password = "geheim1";
    // The same archive that was refused and cancelled before now restores, so neither attempt
    // harmed the file or left the target marked.
    EXPECT_TRUE(Module(target)->RestoreFile(bdmAuto, zip, false)) << user.Transcript().toStdString();
    EXPECT_EQ(target.Column("SELECT name FROM testdaten WHERE id = 1").toStdString(), "Quelle Grüße 😀");

    // "Kein Passwort": an archive that any tool opens as it is.
    const QString open = File("offen.zip");
    // With answer 5 the entry is not encrypted, and extraction works with an empty password.
    dialogs.PasswordResult = 5;
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, open, IBackupDialogs::ZipFilter, false, QString(), QString()));
    EXPECT_FALSE(TZipArchive::FirstEntryEncrypted(open));
    EXPECT_FALSE(TZipArchive::ExtractFirst(open, out.path(), QString()).isEmpty());
    // The ZIP filter with another extension gives the plain dump.
    ASSERT_TRUE(
        Module(source)->DoBackup(bdmDevart, File("plain.dat"), IBackupDialogs::ZipFilter, false, QString(), QString()));
    EXPECT_TRUE(QFileInfo::exists(File("plain.sql")));

    // Exports name their purpose; the comment is Windows-1252 in the archive.
    Module(source)->DoEnCryptZip(File("plain.sql"), File("export.zip"), "abcd", "Schülerexport", true);
    EXPECT_TRUE(TZipArchive::ReadComment(File("export.zip")).startsWith("Schülerexport: plain.sql\r\nVerko-Version="));
    // The file's raw bytes are searched instead of asking ReadComment, which returns decoded text.
    // In Windows-1252 the ü is the single byte FC, while UTF-8 would need two. The hexadecimal
    // escape ends before the l, which is no hexadecimal digit.
    QFile raw(File("export.zip"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains(QByteArray("Sch\xFClerexport: plain.sql")));
}

TEST_F(BackupRestoreTest, ARestoreThatBreaksOffStaysMarkedAndTheNextOnePutsTheFirstCopiesBack) {
    // A good backup is made first, because the second half of the test needs one to recover with.
    const QString good = File("quelle.sql");
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, good, 1, false, QString(), QString()));
    const std::string targetUsers = Users(target);

    // A dump that replaces the users, brings its version (in the alphabetical place of older backups, before
    // the data) and breaks off.
    const QString broken = File("abgebrochen.sql");
    {
        // The file lives in a block of its own so that it is flushed and closed before the restore
        // reads it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The dump swaps benutzer for a table with the single user Fremd and then sets version
        // 2.11 in info. Both happen before the failing statement, so each would be visible if the
        // restore let it count as finished.
        file.write("-- MariaDB dump 10.19\n"
                   "DROP TABLE IF EXISTS benutzer;\n"
                   "CREATE TABLE benutzer (Id INT NOT NULL, Deleted TINYINT(1) NOT NULL DEFAULT 0, Name VARCHAR(100), "
                   "Passwort VARCHAR(255), LastLogin DATETIME, RolleID INT, PRIMARY KEY (Id));\n"
                   "INSERT INTO benutzer (Id, Name) VALUES (99, 'Fremd');\n"
                   "DROP TABLE IF EXISTS `info`;\n"
                   "CREATE TABLE `info` (\n  `id` int NOT NULL,\n  `LetztesBackup` datetime DEFAULT NULL,\n"
                   "  `DBVersionMajor` int NOT NULL,\n  `DBVersionMinor` int NOT NULL,\n  PRIMARY KEY (`id`)\n);\n"
                   "INSERT INTO `info` VALUES (1,NULL,2,12);\n"
                   "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 11;\n");
        // A failing extended insert of a megabyte of pupil data.
        file.write("INSERT INTO no_such_table VALUES ");
        // Writes 20000 rows into one INSERT, with a comma before each row except the first. The
        // statement grows to about a megabyte, which is what the limit on the logged text is
        // measured against.
        for (int i = 0; i < 20000; ++i)
            file.write(QStringLiteral("%1(%2, 'Schüler %2 mit einem langen Namen')").arg(i ? "," : "").arg(i).toUtf8());
        // A whole file whose statement fails on the way.
        file.write(";\n-- Dump completed on 2024-03-07 13:15:00\n");
    }
    QString error;
    {
        // The log is read inside the block, while the log file object still exists, and the text
        // is kept for the checks below.
        LogFile log(dir);
        EXPECT_FALSE(Module(target)->RestoreFile(bdmAuto, broken, false));
        error = log.Text();
    }
    // The client's English text is for the log, cut to its error and the statement's beginning; the user reads
    // what it means.
    EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList{kRestoreAbgebrochen});
    // Three parts are looked for: the program's own heading, the server's error for a table that
    // does not exist, and the start of the statement that failed. The limit of 1000 characters
    // then shows that the rest was cut.
    EXPECT_TRUE(error.startsWith("Datenwiederherstellung fehlgeschlagen. ")) << error.toStdString();
    EXPECT_TRUE(error.contains("ERROR 1146 (42S02) at line ")) << error.toStdString();
    EXPECT_TRUE(error.contains("Anweisung: INSERT INTO no_such_table VALUES (0, 'Schüler 0")) << error.toStdString();
    EXPECT_LT(error.size(), 1000) << "the whole statement was logged";
    // The dump itself had set 2.11 before it failed. Reading -1.-1 shows that this did not replace
    // the mark.
    EXPECT_EQ(Version(target), "-1.-1") << "a broken restore must not look finished";
    EXPECT_EQ(Users(target), "Fremd");
    // The live table holds Fremd, and the target's real users now exist in benutzerkopie alone.
    // The next restore depends on these rows.
    EXPECT_EQ(target.Column("SELECT Name FROM benutzerkopie ORDER BY Id").toStdString(), targetUsers);

    // The next restore is told about the first, takes no new copies and puts the first ones back.
    user.Answer(TUserAnswer::Ok);
    // If this restore copied the users again, it would copy Fremd over the good rows and the
    // target's users would be lost. Getting them back shows that the first copies were used.
    EXPECT_TRUE(Module(target)->RestoreFile(bdmAuto, good, false)) << user.Transcript().toStdString();
    // The notice is searched among the calls of the whole test, because the recorder also holds
    // those of the backup and of the failed restore.
    EXPECT_TRUE(std::any_of(user.Calls().begin(), user.Calls().end(), [](const auto& call) {
        return call.text.startsWith("Es ist bereits eine Datenwiederherstellung aktiv. \r\n");
    })) << user.Transcript().toStdString();
    EXPECT_EQ(Users(target), targetUsers);
    EXPECT_EQ(Version(target), "2.12");
    EXPECT_EQ(Tables(target, "%kopie"), 0);
    EXPECT_EQ(target.Column("SELECT name FROM testdaten WHERE id = 1").toStdString(), "Quelle Grüße 😀");
}

// A restore that broke off while the database was marked and no copies stood: before it had taken them, or once
// it had put them back (its swap tables still holding the users of the dump). The users in place are those from
// before it, and the next restore keeps them.
TEST_F(BackupRestoreTest, TheNextRestoreKeepsTheUsersOfOneThatBrokeOffWithoutCopies) {
    const QString good = File("quelle.sql");
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, good, 1, false, QString(), QString()));
    const std::string targetUsers = Users(target);
    // Two states are built by hand instead of breaking a restore at the right moment. The second
    // pass starts from the database that the first one restored.
    for (const bool putBack : {false, true}) {
        SCOPED_TRACE(putBack ? "after its put-back" : "before its copies");
        // Sets the mark and nothing else: the database looks like one in the middle of a restore,
        // yet has no copy tables.
        QString broken = QStringLiteral("USE `%1`; UPDATE info SET DBVersionMajor = -1, DBVersionMinor = -1;")
                             .arg(target.Name());
        if (putBack) {
            // Adds swap tables filled from the source, for all five tables that a restore keeps.
            // If the next restore took them for copies, the target would end up with the source's
            // users and settings.
            for (const char* table : {"benutzer", "rolle", "recht", "rollerecht", "konfig"})
                broken += QStringLiteral("CREATE TABLE %1_verkoalt LIKE `%2`.%1; INSERT INTO %1_verkoalt SELECT * "
                                         "FROM `%2`.%1;")
                              .arg(QLatin1String(table), source.Name());
        }
        target.Exec(broken);
        user.Answer(TUserAnswer::Ok);
        EXPECT_TRUE(Module(target)->RestoreFile(bdmAuto, good, false)) << user.Transcript().toStdString();
        // With no copies to put back, the users in place are the right ones. They have to be
        // copied before the dump replaces them, although the database is already marked.
        EXPECT_EQ(Users(target), targetUsers) << "the users from before the broken restore were lost";
        EXPECT_EQ(target.Column("SELECT Eigenschaft FROM konfig").toStdString(), "Ziel");
        EXPECT_EQ(Version(target), "2.12");
        EXPECT_EQ(Tables(target, "%kopie") + Tables(target, "%\\_verko%"), 0) << "copies or swap tables were left";
        EXPECT_EQ(target.Column("SELECT name FROM testdaten WHERE id = 1").toStdString(), "Quelle Grüße 😀");
    }
}

TEST_F(BackupRestoreTest, PutBackLeavesTheLiveTablesAloneWithoutAllCopies) {
    // The steps are called directly on one module here, without a restore around them.
    auto module = Module(target);
    ASSERT_TRUE(module->BackupBenutzer());
    // One of the copies is taken away and one live user is deleted. The deleted user then works as
    // a probe: it comes back exactly when the copies are put back.
    target.Exec(QStringLiteral("DROP TABLE `%1`.rollekopie").arg(target.Name()));
    target.Exec(QStringLiteral("DELETE FROM `%1`.benutzer WHERE Id = 50").arg(target.Name()));
    // Refused as a whole: the roles are still all there, and user 50 is still gone although the
    // copy of his table exists. Putting back the tables that do have a copy would mix old users
    // with newer roles.
    EXPECT_FALSE(module->RestoreBenutzer());
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM rolle").toInt(), 6);
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM benutzer WHERE Id = 50").toInt(), 0);
    // Supplies the missing copy, so that the set is complete and the same call now succeeds and
    // brings user 50 back.
    target.Exec(QStringLiteral("CREATE TABLE `%1`.rollekopie LIKE `%1`.rolle").arg(target.Name()));
    target.Exec(QStringLiteral("INSERT INTO `%1`.rollekopie SELECT * FROM `%1`.rolle").arg(target.Name()));
    EXPECT_TRUE(module->RestoreBenutzer());
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM benutzer WHERE Id = 50").toInt(), 1);
    // Putting back leaves the copies standing until this call, which removes them. No swap tables
    // remain either.
    EXPECT_TRUE(module->DeleteKopien());
    EXPECT_EQ(Tables(target, "%kopie") + Tables(target, "%\\_verko%"), 0);
}

// The server's clock one hour ahead of UTC, this machine's zone in Berlin (one hour ahead in March): this program's
// line, which says UTC, of 13:15 UTC is 14:15 server time; the client programs' line of 13:15 local time is 12:15
// UTC and 13:15 server time.
TEST_F(BackupRestoreTest, TheBackupTimeIsTheDumpsTimeInServerTime) {
    // The variable's value and whether it was set at all are kept apart, since an unset TZ reads
    // as an empty value and the two mean different things to the C library.
    const QByteArray zoneBefore = qgetenv("TZ");
    const bool zoneSet = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take over the new TZ value for its local time conversions.
    tzset();
    TSqlConnection connection;
    connection.Open(target.Params(target.Name()));
    TSqlQuery zone(connection);
    // The time zone is a setting of this one session, which is why this same connection is passed
    // on to ErmittleBackupZeitpunkt below. A different connection would count in the server's
    // default zone.
    zone.SetSQL("SET time_zone = '+01:00'");
    zone.ExecSQL();
    const struct {
        const char* name;
        const char* lastLine;
        const char* expected;
    } cases[] = {
        {"own dump", "-- Dump completed on 2024-03-07 13:15:00 UTC", "2024-03-07 14:15:00"},
        {"client program's dump", "-- Dump completed on 2024-03-07 13:15:00", "2024-03-07 13:15:00"},
    };
    // Both dumps carry the same digits and differ in the closing UTC alone, so the hour between
    // the two results comes from that word.
    for (const auto& c : cases) {
        const QString file = File("zeit.sql");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray("-- MariaDB dump 10.19\nSELECT 1;\n") + c.lastLine + "\n");
        out.close();
        const TDateTime time = Module(target)->ErmittleBackupZeitpunkt(file, connection);
        EXPECT_EQ(time.ToDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString(), c.expected) << c.name;
    }
    // Restores the earlier state for the tests that follow in this process, and calls tzset again
    // because the C library still works with Berlin time.
    if (zoneSet)
        qputenv("TZ", zoneBefore);
    else
        qunsetenv("TZ");
    tzset();
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM info WHERE id = 999").toInt(), 0) << "the scratch row was left";

    // A backup's own closing line is written in UTC.
    const QString dump = File("eigen.sql");
    // The dump's time has whole seconds. One second is taken off so that a backup made within the
    // same second still counts as later.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    ASSERT_TRUE(Module(target)->DoBackup(bdmDevart, dump, 1, false, QString(), QString()));
    const QString last = TBackupDatenModul::LeseLetzteZeile(dump);
    ASSERT_TRUE(last.endsWith(" UTC")) << last.toStdString();
    // Cuts off the four characters of the space and UTC. What remains has the form year-month-day
    // and time with leading zeros, so comparing the strings compares the times.
    const QString written = last.chopped(4);
    EXPECT_GE(written, before.toString("yyyy-MM-dd HH:mm:ss")) << last.toStdString();
    EXPECT_LE(written, QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss")) << last.toStdString();
}

// The accounts the account administration makes, on the school database of the test: an ordinary one and a
// schema administrator (an administrative account whose flag was taken away again).
class SchoolAccounts {
public:
    // Drops accounts of the same names first, in case an earlier run ended before its destructor.
    // Then it makes both accounts and checks what each may do, so a test does not start with
    // rights other than it expects.
    explicit SchoolAccounts(OwnDatabase& db) : FDb(db), FFactory(db.Options(), nullptr) {
        Drop();
        TUserAdministration admin(db.Options(), FFactory);
        admin.BenutzerAnlegen(Ordinary(), "%", Password(), false);
        // Created as an administrator and changed right afterwards. The loop fetches the account
        // as the administration lists it, because BenutzerAendern wants that object along with the
        // new settings.
        admin.BenutzerAnlegen(SchemaAdmin(), "%", Password(), true);
        for (const auto& account : admin.Users()) {
            if (account->UserName() == SchemaAdmin())
                admin.BenutzerAendern(*account, TUserAenderung{SchemaAdmin(), "%", false, QString(), false});
        }
        // These three checks define the two accounts: the schema administrator has rights on this
        // one database but is no full administrator, and the ordinary account is neither.
        EXPECT_TRUE(FFactory.CheckSubAdmin(SchemaAdmin(), Password(), db.Name()));
        EXPECT_FALSE(FFactory.CheckAdmin(SchemaAdmin(), Password()));
        EXPECT_FALSE(FFactory.CheckSubAdmin(Ordinary(), Password(), db.Name()));
    }
    // Database accounts belong to the server and not to the school database, so dropping the
    // database would leave them behind.
    ~SchoolAccounts() { Drop(); }
    // The names contain the database's name, so accounts made for different databases do not
    // collide on the server.
    QString Ordinary() const { return QStringLiteral("vko_") + FDb.Name(); }
    QString SchemaAdmin() const { return QStringLiteral("vks_") + FDb.Name(); }
    static QString Password() { return QStringLiteral("geheim1"); }

private:
    void Drop() {
        for (const QString& name : {Ordinary(), SchemaAdmin()})
            FDb.Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(name));
    }
    // A reference, so the database must outlive this object; the destructor still runs statements
    // on it. In the tests the object is a local variable and the database a member of the fixture.
    OwnDatabase& FDb;
    TAdminConnectionFactory FFactory;
};

// Pupils with their year records, photos and audit-log entries (dated before the backup, which the restore
// keeps); the CHECKSUM TABLE of each school table.
class AccountBackupTest : public BackupRestoreTest {
protected:
    // The base class goes first, because it creates testdaten and the marker rows that the
    // checksums below include.
    void SetUp() override {
        BackupRestoreTest::SetUp();
        // The stamp of the last backup writes the options' files.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            // Stores the old values before they are replaced, so that TearDown can put back
            // exactly what was there.
            FSavedEnv.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, FHome.path().toLocal8Bit());
        }
        QStringList personen, schueler, jahrgaenge, bilder, log;
        // Pupils get the ids 1001 to 1040. The same id links person, schueler and bild, and the
        // year records 5001 to 5040 point to it.
        for (int i = 1; i <= 40; ++i) {
            // The names hold doubled quotes and an umlaut, and the remarks below a line break, so
            // that the escaping of a dump is tried on ordinary text columns too.
            personen << QStringLiteral("(%1, 'Rufname%1', 'Nachname ''%1'' Müller', 'w')").arg(1000 + i);
            schueler << QStringLiteral("(%1, 'Bemerkung\\n%1')").arg(1000 + i);
            jahrgaenge << QStringLiteral("(%1, %2, -1, 0)").arg(5000 + i).arg(1000 + i);
            bilder
                << QStringLiteral("(%1, REPEAT(UNHEX('FFD8000D0A27%2'), 500))").arg(1000 + i).arg(i, 2, 16, QChar('0'));
            log << QStringLiteral("(0, 'Verko-Anmeldung Benutzer \"%1\"', '', '2020-01-01 10:00:00')").arg(i);
        }
        // The rows are sent as one INSERT per table. The persons come first, since the other
        // tables refer to their ids.
        Run(source, "INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES " + personen.join(','));
        Run(source, "INSERT INTO schueler (Id, Bemerkungen) VALUES " + schueler.join(','));
        Run(source, "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES " + jahrgaenge.join(','));
        Run(source, "INSERT INTO bild (Id, Data) VALUES " + bilder.join(','));
        Run(source, "INSERT INTO log (BenutzerId, Statment, Params, DateTime) VALUES " + log.join(','));
        // Without this option the log table is left out of the dump, and the checksum of log could
        // not match after a restore.
        source.Options().SetLogMitsichern(true);
    }
    // A variable that was not set before is removed and not set to an empty value.
    void TearDown() override {
        for (const TSavedEnv& e : FSavedEnv) {
            if (e.set)
                qputenv(e.name, e.value);
            else
                qunsetenv(e.name);
        }
    }
    // Puts a USE in front, so the statements may name tables without the database. The text may
    // hold several statements separated by semicolons.
    static void Run(OwnDatabase& db, const QString& sql) { db.Exec(QStringLiteral("USE `%1`; ").arg(db.Name()) + sql); }
    // Returns the sums as table=sum, joined by spaces. The server names tables as database.table;
    // the part up to the first point is cut off so that source and target can be compared with
    // each other.
    static QString Checksums(OwnDatabase& db) {
        TSqlConnection connection;
        connection.Open(db.Params(db.Name()));
        TSqlQuery query(connection);
        query.SetSQL("CHECKSUM TABLE person, schueler, jahrgangsdaten, bild, log, testdaten");
        query.Open();
        QStringList sums;
        for (; !query.Eof(); query.Next())
            sums << query.FieldValueByIndex(0).toString().section('.', 1) + '=' + query.FieldValueByIndex(1).toString();
        return sums.join(' ');
    }
    // The options' account as a school office sets it up.
    static void UseAccount(OwnDatabase& db, const QString& user) {
        // From here on the modules built on this database log in with the given account, since
        // they are built from its options. Preparations that need more rights must come before
        // this call.
        db.Options().SetUserName(user);
        db.Options().SetUserPassword(SchoolAccounts::Password());
    }

    // The flag tells an unset variable from an empty one, which the value alone cannot. The name
    // is a plain pointer, so it has to be a string literal or something else that lives as long as
    // the test.
    struct TSavedEnv {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<TSavedEnv> FSavedEnv;
    QTemporaryDir FHome;
};

TEST_F(AccountBackupTest, AnOrdinaryAccountBacksUpAndASchemaAdministratorRestores) {
    SchoolAccounts accounts(source);
    // Taken while the data are as the backup will hold them. Each pass ends in this state again,
    // so both kinds are tested from the same start.
    const QString before = Checksums(source);
    UseAccount(source, accounts.Ordinary());
    // The daily account may back up, but the restore needs more rights. When the module asks for
    // an administrator, the scripted login answers with the schema administrator.
    login.Give = true;
    login.UserName = accounts.SchemaAdmin();
    login.Password = SchoolAccounts::Password();
    for (TbdmSicherungsart kind : {bdmDevart, bdmExe}) {
        SCOPED_TRACE(SicherungsartText(kind).toStdString());
        const QString file = File(QStringLiteral("konto%1.zip").arg(int(kind)));
        dialogs.PasswordResult = 1;
        dialogs.Password = "geheim1";
        ASSERT_TRUE(Module(source)->DoBackup(kind, file, IBackupDialogs::ZipFilter, true, QString(), QString()))
            << user.Transcript().toStdString();
        // The stamp is read as NULL or not NULL. That it could be written at all also shows that
        // the ordinary account is enough for the backup.
        EXPECT_FALSE(source.Scalar("SELECT LetztesBackup FROM info").isNull()) << "the last backup was not stamped";

        // The school's data change after the backup, and the function is lost.
        Run(source, "DELETE FROM bild WHERE Id > 1020; UPDATE person SET Nachname = 'anders'; DELETE FROM log");
        Run(source, "DROP FUNCTION GetUniqueIdentCount");
        // Shows that the changes really reach the checksums. Otherwise the equality after the
        // restore would hold even if nothing had been restored.
        ASSERT_NE(Checksums(source), before);

        EXPECT_TRUE(Module(source)->RestoreFile(bdmAuto, file, false)) << user.Transcript().toStdString();
        EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList());
        EXPECT_EQ(Checksums(source), before);
        EXPECT_EQ(Version(source), "2.12");
        EXPECT_EQ(Function(source), 1);
        EXPECT_EQ(Tables(source, "verko\\_rechtepruefung%"), 0) << "the rights check left its table";
        // Each request for an administrator adds an entry, so 1 means that the user was asked once
        // in the whole restore. The list is emptied for the next pass.
        EXPECT_EQ(login.Schemas.size(), 1) << "the schema administrator was not asked for";
        login.Schemas.clear();
    }
}

TEST_F(AccountBackupTest, ARestoreRefusedForLackOfRightsLeavesTheDatabaseAsItWas) {
    SchoolAccounts accounts(source);
    const QString file = File("voll.sql");
    // Made before the account is switched, because this backup serves just as a complete and valid
    // file for the refusal.
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, file, 1, false, QString(), QString()));
    // Moves the data away from what the backup holds. A restore that ran after all, even in part,
    // would change the checksums taken next.
    Run(source, "UPDATE person SET Nachname = 'nach der Sicherung'");
    const QString before = Checksums(source);
    UseAccount(source, accounts.Ordinary());
    // An account that may not drop tables, given at the administrator login.
    login.Give = true;
    login.UserName = accounts.Ordinary();
    login.Password = SchoolAccounts::Password();
    EXPECT_FALSE(Module(source)->RestoreFile(bdmAuto, file, false));
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    const QString error = user.Texts(TUserCallKind::Error)[0];
    // The message names the account, the database and the missing right. DROP is what the ordinary
    // account lacks, and this is found out before the first table of the school is dropped.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Bei der Datenwiederherstellung sind Fehler aufgetreten.\r\nDer "
                                                "MySQL-Benutzer \"%1\" hat nicht alle Rechte, die die "
                                                "Datenwiederherstellung in der Datenbank \"%2\" braucht (DROP):")
                                     .arg(accounts.Ordinary(), source.Name())))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith("Die Datenbank wurde nicht verändert.")) << error.toStdString();
    EXPECT_EQ(Version(source), "2.12");
    EXPECT_EQ(Checksums(source), before);
    // Neither the copies of the users nor the table of the rights check may stay behind after a
    // refusal.
    EXPECT_EQ(Tables(source, "%kopie") + Tables(source, "verko\\_rechtepruefung%"), 0);
}

// Dumps of other programs name the definer of the stored function; a schema administrator restores them.
TEST_F(AccountBackupTest, DefinerClausesOfOtherDumpsAreLeftOut) {
    // The clause is tried in several spellings: plain, split over version comments, with a quoted
    // account that contains a space, with blanks around the equals sign, and without quotes. In
    // the split form the emptied comment stays. The last case is an INSERT whose text merely
    // contains the word, and it must come back unchanged.
    const struct {
        const char* statement;
        const char* expected;
    } cases[] = {
        {"CREATE DEFINER=`root`@`localhost` FUNCTION `f`() RETURNS INT RETURN 1",
         "CREATE FUNCTION `f`() RETURNS INT RETURN 1"},
        {"/*!50003 CREATE*/ /*!50020 DEFINER=`root`@`%`*/ /*!50003 FUNCTION f() RETURNS INT RETURN 1 */",
         "/*!50003 CREATE*/ /*!50020 */ /*!50003 FUNCTION f() RETURNS INT RETURN 1 */"},
        {"/*!50013 DEFINER='a b'@'pc-1' SQL SECURITY DEFINER */", "/*!50013 SQL SECURITY DEFINER */"},
        {"create definer = CURRENT_USER() trigger t", "create trigger t"},
        {"CREATE DEFINER=verwalter@localhost PROCEDURE p()", "CREATE PROCEDURE p()"},
        {"INSERT INTO schueler (Id, Bemerkungen) VALUES (1, 'DEFINER=`x`@`y`')",
         "INSERT INTO schueler (Id, Bemerkungen) VALUES (1, 'DEFINER=`x`@`y`')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBackupDatenModul::OhneDefiner(c.statement).toStdString(), c.expected);

    SchoolAccounts accounts(source);
    const QString file = File("fremd.sql");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // A small dump in the manner of another program. It has the info table with a version, a
        // data row that contains the text of a definer clause, and a function with a real one,
        // written with a changed DELIMITER.
        out.write("-- MySQL dump 10.13\n"
                  "DROP TABLE IF EXISTS `info`;\n"
                  "CREATE TABLE `info` (`id` int NOT NULL, `LetztesBackup` datetime, `DBVersionMajor` int NOT NULL, "
                  "`DBVersionMinor` int NOT NULL, PRIMARY KEY (`id`));\n"
                  "INSERT INTO `info` VALUES (1,NULL,2,11);\n"
                  "DROP TABLE IF EXISTS `testdaten`;\n"
                  "CREATE TABLE `testdaten` (`id` int NOT NULL, `name` varchar(50), `bild` blob, PRIMARY KEY (`id`));\n"
                  "INSERT INTO `testdaten` VALUES (1,'DEFINER=`root`@`localhost` bleibt',NULL);\n"
                  "/*!50003 DROP FUNCTION IF EXISTS `GetUniqueIdentCount` */;\n"
                  "DELIMITER ;;\n"
                  "CREATE DEFINER=`root`@`localhost` FUNCTION `GetUniqueIdentCount`(Ajahr CHAR(2)) RETURNS char(5)\n"
                  "    DETERMINISTIC\n"
                  "RETURN 'alt' ;;\n"
                  "DELIMITER ;\n"
                  "-- Dump completed on 2024-03-07 13:15:00\n");
    }
    UseAccount(source, accounts.Ordinary());
    // The schema administrator may not create functions in the name of root, so the restore would
    // fail at the function if its clause were passed on to the server.
    login.Give = true;
    login.UserName = accounts.SchemaAdmin();
    login.Password = SchoolAccounts::Password();
    EXPECT_TRUE(Module(source)->RestoreFile(bdmAuto, file, false)) << user.Transcript().toStdString();
    // The words stand inside a value here and are the school's data, so they must arrive unchanged
    // although a real clause in the same file is left out.
    EXPECT_EQ(source.Column("SELECT name FROM testdaten").toStdString(), "DEFINER=`root`@`localhost` bleibt");
    // A function created without the clause belongs to the account that creates it, so the schema
    // administrator has to appear here and not root.
    EXPECT_EQ(source.Column("SELECT DEFINER FROM information_schema.routines WHERE routine_schema = DATABASE() AND "
                            "routine_name = 'GetUniqueIdentCount'"),
              accounts.SchemaAdmin() + "@%");
    EXPECT_EQ(Version(source), "2.11"); // the version the foreign dump brings
}

// The restore looks for the word in dumps of hundreds of megabytes, read in blocks of 1 MiB: the word counts
// wherever it stands, across a block's border too, and nothing else does.
TEST(DefinerSearchTest, FindsTheWordAnywhereInTheFileAndNothingElse) {
    // One block is 1048576 bytes. The positions below are given relative to it, so this has to
    // match the block size that the search uses.
    constexpr qsizetype border = 1 << 20;
    // Hexadecimal BLOB data with the Ns of "NULL" and near-misses that share the word's letters.
    QByteArray filler;
    // Appends the pattern until there are at least three blocks and then cuts to exactly three.
    // The fixed length is what puts the last cases at the true end of the file. The mixed
    // spellings in it show that the word counts in all capitals or all small letters.
    while (filler.size() < 3 * border)
        filler += "0xDEF01ABC9E,NULL,DEFINE,EFINER,DEFINEr,Definer,DEF1NER,";
    filler.truncate(3 * border);
    // The positions walk over the first border: the word ends right before it, straddles it with
    // six, four or one byte in front, and starts right after it. The first case is the proof that
    // the filler alone gives no hit.
    const struct {
        qsizetype at; // -1: the filler alone
        const char* word;
        bool found;
    } cases[] = {
        {-1, "", false},
        {0, "DEFINER", true},
        {12345, "definer", true},
        {border - 7, "DEFINER", true}, // ends just before the border
        {border - 4, "DEFINER", true}, // across it, the N the first byte after it
        {border - 6, "definer", true},
        {border - 1, "DEFINER", true},
        {border, "DEFINER", true},
        {2 * border - 3, "definer", true},
        {3 * border - 7, "DEFINER", true}, // the file's last bytes
        {3 * border - 6, "DEFINE", false}, // cut off by the end
        {border - 4, "DeFiNeR", false},
    };
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("dump.sql");
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, so a word placed by an earlier case cannot cause the
        // hit. The replacement has the same length as what it covers, so the file stays three
        // blocks long.
        QByteArray content = filler;
        if (c.at >= 0)
            content.replace(c.at, qstrlen(c.word), c.word);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(content), content.size());
        out.close();
        EXPECT_EQ(TBackupDatenModul::HatDefiner(file), c.found) << c.word << " at " << c.at;
    }
    // A file that cannot be opened counts as one without the word; the call returns false and does
    // not throw.
    EXPECT_FALSE(TBackupDatenModul::HatDefiner(QDir(dir.path()).filePath("fehlt.sql")));
}

// The CHECKSUM of every table of the database, so that any change a refused restore made would show.
QString AllChecksums(OwnDatabase& db) {
    // The table list comes from the database itself, so tables that a restore added or removed
    // change the result as well. The fixed order makes two results comparable as strings.
    const QString tables = db.Column("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                     "DATABASE() ORDER BY table_name");
    TSqlConnection connection;
    connection.Open(db.Params(db.Name()));
    TSqlQuery query(connection);
    query.SetSQL("CHECKSUM TABLE " + tables.split(',').join(", "));
    query.Open();
    QStringList sums;
    for (; !query.Eof(); query.Next())
        sums << query.FieldValueByIndex(0).toString().section('.', 1) + '=' + query.FieldValueByIndex(1).toString();
    return sums.join(' ');
}

// The old component's dumps are UTF-16 with its name in their first line.
QByteArray AsComponentDump(const QByteArray& clientDump) {
    // The extra first line is what marks the text as the old component's. The rest is the client
    // dump as it was, so both forms carry the same statements.
    const QString text = QStringLiteral("-- MyDAC version: 8.1\r\n") + QString::fromUtf8(clientDump);
    // FF FE is the mark for UTF-16 with the low byte first. The length is given because the bytes
    // are no ordinary text.
    QByteArray bytes("\xFF\xFE", 2);
    // Each UTF-16 unit has two bytes, hence the factor. A character outside the basic plane takes
    // two units, and size counts units, so nothing is cut off.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

TEST_F(AccountBackupTest, ADumpThatWasCutIsRefusedBeforeTheDatabaseIsTouched) {
    const QString whole = File("ganz.sql");
    // One second earlier, because the stamp read from the database later has whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, whole, 1, false, QString(), QString()))
        << user.Transcript().toStdString();
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Die Datensicherung wurde in der Datei \"%1\" gespeichert.").arg(whole)});
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray dump = in.readAll();
    // The cuts are made in a real dump. If one of the two statements were not found, the position
    // would be -1, which the assertions catch before it is used to cut.
    const qsizetype table = dump.indexOf("CREATE TABLE `person`");
    const qsizetype insert = dump.indexOf("INSERT INTO `person`");
    ASSERT_GT(table, 0);
    ASSERT_GT(insert, 0);
    // Points just behind the end of the CREATE statement. A dump cut here consists of complete
    // statements and would run without an error, so the absent closing line is the one sign that
    // something is gone.
    const qsizetype afterTable = dump.indexOf(";\n", table) + 2;

    const struct {
        const char* name;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"client dump cut after a table", dump.left(afterTable), false},
        {"client dump cut inside an INSERT", dump.left(insert + 60), false},
        {"empty file", QByteArray(), false},
        {"component dump cut after a table", AsComponentDump(dump.left(afterTable)), false},
        {"component dump cut inside an INSERT", AsComponentDump(dump.left(insert + 60)), false},
        {"whole component dump", AsComponentDump(dump), true},
        {"whole client dump", dump, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder collects the calls of all cases. Remembering the count lets the lambda
        // below pick out the messages of this case alone.
        const size_t first = user.Calls().size();
        const auto texts = [&](TUserCallKind kind) {
            QStringList result;
            for (size_t i = first; i < user.Calls().size(); ++i) {
                if (user.Calls()[i].kind == kind)
                    result << user.Calls()[i].text;
            }
            return result;
        };
        const QString file = File("fall.sql");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        // Cleared so that the stamp checked at the end can only come from this restore and not
        // from an earlier case.
        target.Exec(QStringLiteral("UPDATE `%1`.info SET LetztesBackup = NULL").arg(target.Name()));
        // Taken after the reset above, so that this change of the test itself does not count as
        // one made by the restore.
        const QString checksums = AllChecksums(target);
        const QString version = QString::fromStdString(Version(target));

        EXPECT_EQ(Module(target)->RestoreFile(bdmAuto, file, false), c.whole) << user.Transcript().toStdString();
        if (!c.whole) {
            EXPECT_EQ(texts(TUserCallKind::Error),
                      QStringList{QStringLiteral("Bei der Datenwiederherstellung sind Fehler aufgetreten.\r\nDie "
                                                 "Sicherungsdatei \"%1\" ist nicht vollständig: ihre letzte Zeile "
                                                 "\"-- Dump completed\" fehlt. Die Datenbank wurde nicht verändert.")
                                      .arg(file)});
            EXPECT_EQ(AllChecksums(target), checksums) << "a table changed";
            EXPECT_EQ(QString::fromStdString(Version(target)), version);
            EXPECT_TRUE(texts(TUserCallKind::Inform).isEmpty()) << "a refused restore reported success";
            // A refused file ends its case here; the checks below belong to the whole dumps.
            continue;
        }
        EXPECT_EQ(texts(TUserCallKind::Error), QStringList());
        // The target now holds the source's pupils, photos and log, where the refused cases had
        // left its own data in place.
        EXPECT_EQ(Checksums(target), Checksums(source));
        EXPECT_EQ(texts(TUserCallKind::Inform),
                  QStringList{QStringLiteral("Die Daten wurden aus der Datei \"%1\" wiederhergestellt.").arg(file)});
        // The restored database knows when the backup it came from was made (server time, which is this
        // machine's): the close-time warning compares with that.
        const QDateTime stamp = target.Scalar("SELECT LetztesBackup FROM info").toDateTime();
        EXPECT_GE(stamp, before.addSecs(-1)) << stamp.toString().toStdString();
        EXPECT_LE(stamp, QDateTime::currentDateTime()) << stamp.toString().toStdString();
    }
}

// Dumps, archives and what a restore extracts hold the school's data: the user's alone, also where a file of the
// same name existed readable for all.
TEST_F(BackupRestoreTest, BackupFilesAreTheUsersAlone) {
    // Owner, group and others (Qt's "user" bits repeat the owner's for the running user).
    const auto bits = [](const QString& path) { return int(QFile(path).permissions()) & 0x7077; };
    // In Qt's numbers this is 0x6000, read and write for the owner, and the open mode below is
    // 0x6044, which adds reading for the group and for others.
    const int ownerOnly = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const int open = ownerOnly | int(QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Lays down two files that everyone may read under the names of later backups. Opening an
    // existing file for writing normally keeps its mode, so these would stay readable if the
    // backup simply wrote into them.
    for (const char* name : {"alt.sql", "alt.zip"}) {
        QFile old(File(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        ASSERT_TRUE(QFile::setPermissions(File(name), QFileDevice::Permissions(open)));
    }
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, File("neu.sql"), 1, false, QString(), QString()));
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, File("alt.sql"), 1, false, QString(), QString()));
    dialogs.PasswordResult = 1;
    dialogs.Password = "geheim1";
    ASSERT_TRUE(
        Module(source)->DoBackup(bdmDevart, File("neu.zip"), IBackupDialogs::ZipFilter, false, QString(), QString()));
    // The archive replaces a file that was open to others, the harder of the two cases; a new name
    // is covered by the backup just before.
    ASSERT_TRUE(
        Module(source)->DoBackup(bdmDevart, File("alt.zip"), IBackupDialogs::ZipFilter, false, QString(), QString()));
    for (const char* name : {"neu.sql", "alt.sql", "neu.zip", "alt.zip"})
        EXPECT_EQ(bits(File(name)), ownerOnly) << name;
    QTemporaryDir out;
    // The extracted dump is plain text even if the archive was encrypted, so it needs the same
    // narrow mode.
    EXPECT_EQ(bits(TZipArchive::ExtractFirst(File("alt.zip"), out.path(), "geheim1")), ownerOnly);
}

TEST(BackupFileTest, NamesKindsAndTheDumpsLastLine) {
    TOptions options(npVerko);
    options.SetDatabaseName("verko");
    options.SetBenutzerName("Admin");
    ScriptedUserInteraction user;
    TAdminConnectionFactory admin(options, nullptr);
    ScriptedBackupDialogs dialogs;
    TBackupDatenModul module(options, user, admin, dialogs);
    // The date counts as whole days and the time as a fraction of a day, so the sum is 7 March
    // 2024, 09:05. The name must show the leading zeros of month, day and hour.
    const TDateTime when = TDateTime::EncodeDate(2024, 3, 7) + TDateTime::FromTime(QTime(9, 5)).Value();
    EXPECT_EQ(module.ProposedFileName(bdmExe, when), QStringLiteral("verko_20240307_0905"));
    // Same moment, other kind: here the program user's name is added at the end.
    EXPECT_EQ(module.ProposedFileName(bdmDevart, when), QStringLiteral("verko_20240307_0905_Admin"));
    // The last extension decides, and its case does not matter. In the second name zip stands in
    // the middle, so the file is not taken for an archive.
    EXPECT_TRUE(TBackupDatenModul::IsFileZipped("a/b.ZiP"));
    EXPECT_FALSE(TBackupDatenModul::IsFileZipped("b.zip.sql"));
    // Four of the six names drop out: the log, because its option is off, the table in capital
    // letters, unterrichtsgruppen and the copy of the settings table. The order of the others is
    // kept.
    EXPECT_EQ(module.DumpTableNames({"benutzer", "log", "LAUFBAHNDATEN", "unterrichtsgruppen", "konfigkopie", "info"}),
              (QStringList{"benutzer", "info"}));
    // Turning the option on brings the log back in; the same module follows the changed options
    // without being built anew.
    options.SetLogMitsichern(true);
    EXPECT_EQ(module.DumpTableNames({"benutzer", "log"}), (QStringList{"benutzer", "log"}));

    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        TbdmSicherungsart kind;
        const char* lastLine;
    };
    // The same text is used twice, once as UTF-16 and once as UTF-8, so the detection must not
    // depend on the encoding.
    const QString component =
        QStringLiteral("-- MyDAC version: 8.1\r\nSELECT 1;\r\n-- Dump completed on 2024-03-07 13:15:00\r\n");
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(component.utf16()), component.size() * 2);
    // The last case carries the component's name too far along its line to count, so it is taken
    // for a client dump. Its last line is no completion line and is therefore returned whole,
    // while the others give the time alone.
    const Case cases[] = {
        {"component dump in UTF-16", utf16, bdmDevart, "2024-03-07 13:15:00"},
        {"component dump in UTF-8", component.toUtf8(), bdmDevart, "2024-03-07 13:15:00"},
        {"client program dump", "-- MariaDB dump 10.19\n\n-- Dump completed on 2024-03-07 13:15:00\n", bdmExe,
         "2024-03-07 13:15:00"},
        {"marker after 30 bytes", "-- ............................ MyDAC\n", bdmExe,
         "-- ............................ MyDAC"},
    };
    for (const Case& c : cases) {
        // The same file name is used for each case, and opening with Truncate removes the rest of
        // a longer predecessor.
        const QString file = dir.filePath("dump.sql");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        EXPECT_EQ(TBackupDatenModul::DetectSicherungsart(file), c.kind) << c.name;
        EXPECT_EQ(TBackupDatenModul::LeseLetzteZeile(file).toStdString(), c.lastLine) << c.name;
    }
}


// Files that hold no Verko backup are refused before the database is touched, on both roads and through the
// restore without dialogs: every table and the version stay as they were.
TEST_F(AccountBackupTest, AFileWithoutTheVerkoInfoTableIsRefusedBeforeAnythingIsTouched) {
    const QString whole = File("ganz.sql");
    // Needed for the last case alone, which cuts a real backup in half. The other three files are
    // written by hand.
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, whole, 1, false, QString(), QString()));
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray dump = in.readAll();
    const QByteArray closing = "-- Dump completed on 2024-03-07 13:15:00\n";
    // Complete, with a closing line, but without an info table. Its first statements would drop
    // testdaten and benutzer, so even a short run would show in the checksums.
    const QByteArray foreign = "-- MariaDB dump 10.19\n"
                               "DROP TABLE IF EXISTS `testdaten`;\n"
                               "CREATE TABLE `testdaten` (`id` int NOT NULL, `name` varchar(50), PRIMARY KEY (`id`));\n"
                               "INSERT INTO `testdaten` VALUES (1,'fremd');\n"
                               "DROP TABLE IF EXISTS `benutzer`;\n" +
                               closing;
    // Has a table called info, but without the version columns. The name alone must not be enough
    // to accept the file.
    const QByteArray otherInfo = "-- MariaDB dump 10.19\n"
                                 "DROP TABLE IF EXISTS `info`;\n"
                                 "CREATE TABLE `info` (`id` int NOT NULL, `Text` varchar(50), PRIMARY KEY (`id`));\n"
                                 "INSERT INTO `info` VALUES (1,'Wiki');\n"
                                 "DROP TABLE IF EXISTS `testdaten`;\n" +
                                 closing;
    const QString noVerko = QStringLiteral("Die Datei \"%1\" ist keine Verko-Datensicherung: ihr fehlt die Tabelle "
                                           "\"info\" mit der Datenbankversion. Die Datenbank wurde nicht verändert.");
    const QString cut = QStringLiteral("Die Sicherungsdatei \"%1\" ist nicht vollständig: ihre letzte Zeile \"-- Dump "
                                       "completed\" fehlt. Die Datenbank wurde nicht verändert.");
    // The reason is held as a reference to one of the two texts above, which live until the end of
    // the test. The placeholder in them is filled in later with the file's path.
    const struct {
        const char* name;
        QByteArray bytes;
        const QString& reason;
    } cases[] = {
        {"dump of another database", foreign, noVerko},
        {"the completion line alone", closing, noVerko},
        {"an info table of another program", otherInfo, noVerko},
        {"cut dump", dump.left(dump.size() / 2), cut},
    };
    const QString file = File("fall.sql");
    for (const auto& c : cases) {
        // Each content is tried as a client dump and as a component dump, since the two are read
        // on different roads and both have to refuse.
        for (const bool component : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (component ? " (component dump)" : " (client dump)"));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(component ? AsComponentDump(c.bytes) : c.bytes);
            out.close();
            const QString checksums = AllChecksums(target);
            const std::string version = Version(target);

            const size_t first = user.Calls().size();
            EXPECT_FALSE(Module(target)->RestoreFile(bdmAuto, file, false));
            // All calls are collected, whatever their kind. The comparison with a single text thus
            // also rules out a success message or a question beside the error.
            QStringList shown;
            for (size_t i = first; i < user.Calls().size(); ++i)
                shown << user.Calls()[i].text;
            EXPECT_EQ(shown, QStringList{QStringLiteral("Bei der Datenwiederherstellung sind Fehler aufgetreten.\r\n") +
                                         c.reason.arg(file)});
            EXPECT_EQ(AllChecksums(target), checksums) << "a table changed";
            EXPECT_EQ(Version(target), version);

            // The restore without dialogs (the anonymised export's) refuses alike.
            EXPECT_THROW(Module(target)->Restore(bdmAuto, file, QString(), QString(), QString()), Exception);
            EXPECT_EQ(AllChecksums(target), checksums) << "a table changed";
            EXPECT_EQ(Version(target), version);
        }
    }
}

// A dump in the order of older backups, `info` (alphabetically) before the data, whose run waits on a lock this
// test holds before its last statement: meanwhile the data of the dump are in, but `info` still carries the mark,
// so a crash there leaves no database that opens as current. Released, the restore ends with the dump's version;
// with the restore's connection killed (a lost server or client) the mark stays and the user reads what it means.
TEST_F(BackupRestoreTest, TheDumpsVersionReachesInfoOnlyAfterItsLastStatement) {
    // Named locks are shared by the whole server, so the database's name is part of it to keep
    // parallel runs apart.
    const QString lock = QStringLiteral("verko_test_%1").arg(target.Name());
    // The order matters: info with version 2.12 first, then the data, then the wait for the lock,
    // then one more row. While the dump waits, its version has already been given but its end has
    // not been reached. The wait is 60 seconds, longer than the 30 the observer allows itself.
    const QByteArray dump = "-- MariaDB dump 10.19\n"
                            "DROP TABLE IF EXISTS `info`;\n"
                            "CREATE TABLE `info` (\n  `id` int NOT NULL,\n  `LetztesBackup` datetime DEFAULT NULL,\n"
                            "  `DBVersionMajor` int NOT NULL,\n  `DBVersionMinor` int NOT NULL,\n  PRIMARY KEY (`id`)\n"
                            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
                            "LOCK TABLES `info` WRITE;\n"
                            "/*!40000 ALTER TABLE `info` DISABLE KEYS */;\n"
                            "INSERT INTO `info` (`id`, `LetztesBackup`, `DBVersionMajor`, `DBVersionMinor`) VALUES "
                            "(1,'2024-03-07 10:00:00',2,12);\n"
                            "/*!40000 ALTER TABLE `info` ENABLE KEYS */;\n"
                            "UNLOCK TABLES;\n"
                            "DROP TABLE IF EXISTS `testdaten`;\n"
                            "CREATE TABLE `testdaten` (`id` int NOT NULL, `name` varchar(50), `bild` blob, "
                            "PRIMARY KEY (`id`));\n"
                            "INSERT INTO `testdaten` VALUES (1,'wiederhergestellt',NULL);\n"
                            "DO GET_LOCK('" +
                            lock.toUtf8() +
                            "', 60);\n"
                            "INSERT INTO `testdaten` VALUES (2,'Ende',NULL);\n"
                            "-- Dump completed on 2024-03-07 13:15:00\n";
    const QString file = File("alt.sql");
    for (const bool component : {false, true}) {
        for (const bool killed : {false, true}) {
            SCOPED_TRACE(std::string(component ? "component dump" : "client dump") + (killed ? ", killed" : ""));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(component ? AsComponentDump(dump) : dump);
            out.close();
            // Brings the database back to a normal version, because a pass with a killed
            // connection leaves it marked, and the next restore would then start as the successor
            // of a broken one.
            target.Exec(QStringLiteral("UPDATE `%1`.info SET DBVersionMajor = 2, DBVersionMinor = 12").arg(target.Name()));
            // Makes sure that the value the observer reads later was written by this pass and not
            // left by the one before.
            target.Exec(QStringLiteral("UPDATE `%1`.testdaten SET name = 'vorher'").arg(target.Name()));

            // Without a default schema: the restore ends every other connection to the school's database.
            std::promise<void> held;
            // Written by the observer thread and read here after join, so they need no lock of
            // their own.
            QString seenVersion, seenData, observerError;
            // A second thread is needed because RestoreFile blocks until the lock is free. The
            // observer takes the lock, waits until the restore hangs on it, looks at the database
            // and then lets the restore go on or kills its connection.
            std::thread observer([&] {
                try {
                    TSqlConnection connection;
                    connection.Open(target.Params(QString()));
                    TSqlQuery query(connection);
                    query.SetSQL(QStringLiteral("SELECT GET_LOCK('%1', 0)").arg(lock));
                    query.Open();
                    // Signals that the lock is taken. If the restore started earlier, its dump
                    // could get the lock itself and run through without stopping.
                    held.set_value();
                    QString waiting;
                    // Asks every 10 milliseconds until the waiting connection is found, for at
                    // most 30 seconds. The clock is started in the first round, so the time counts
                    // from there.
                    for (QElapsedTimer clock; waiting.isEmpty();) {
                        if (!clock.isValid())
                            clock.start();
                        if (clock.elapsed() > 30000)
                            throw Exception("the restore never reached the lock");
                        // The pattern is tied to the start of the statement, so the observer's own
                        // query, which contains the same words but begins with SELECT, does not
                        // match. The state makes sure that the statement is already waiting.
                        query.SetSQL(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                                    "'DO GET_LOCK(''%1''%%' AND STATE = 'User lock'")
                                         .arg(lock));
                        query.Open();
                        if (!query.Eof())
                            waiting = query.FieldValueByIndex(0).toString();
                        else
                            QThread::msleep(10);
                    }
                    // Read between the dump's data and its last statement, while the restore
                    // cannot move. These two values are what the test is about.
                    query.SetSQL(QStringLiteral("SELECT CONCAT(DBVersionMajor, '.', DBVersionMinor) FROM `%1`.info")
                                     .arg(target.Name()));
                    query.Open();
                    seenVersion = query.FieldValueByIndex(0).toString();
                    query.SetSQL(QStringLiteral("SELECT name FROM `%1`.testdaten WHERE id = 1").arg(target.Name()));
                    query.Open();
                    seenData = query.FieldValueByIndex(0).toString();
                    // KILL CONNECTION ends the whole session of the restore and not just the
                    // waiting statement, as a lost connection would.
                    query.SetSQL(killed ? QStringLiteral("KILL CONNECTION %1").arg(waiting)
                                        : QStringLiteral("DO RELEASE_LOCK('%1')").arg(lock));
                    query.ExecSQL();
                } catch (const std::exception& e) {
                    // An exception must not leave a thread, since that would end the program. It
                    // is kept as text and checked after join.
                    observerError = QString::fromUtf8(e.what());
                    try {
                        // If the failure came before the lock was taken, the main thread is still
                        // waiting for this signal and would hang. If the signal was already given,
                        // setting it again throws future_error, which is ignored.
                        held.set_value();
                    } catch (const std::future_error&) {
                    }
                }
            });
            // Blocks until the observer has the lock or has failed, so the restore cannot overtake
            // it.
            held.get_future().wait();
            const size_t first = user.Calls().size();
            const bool restored = Module(target)->RestoreFile(bdmAuto, file, false);
            // Joined before the first assertion that can leave the test: a thread that is still
            // joinable when it is destroyed ends the program.
            observer.join();
            ASSERT_EQ(observerError, QString());
            EXPECT_EQ(seenData, QStringLiteral("wiederhergestellt")) << "the data were not in yet";
            EXPECT_EQ(seenVersion, QStringLiteral("-1.-1")) << "the dump's version stood before its end";
            QStringList errors;
            for (size_t i = first; i < user.Calls().size(); ++i) {
                if (user.Calls()[i].kind == TUserCallKind::Error)
                    errors << user.Calls()[i].text;
            }
            // Checked in both cases, after the normal end and after the killed connection.
            EXPECT_EQ(Tables(target, "info\\_verko%"), 0) << "the staging table was left";
            if (killed) {
                EXPECT_FALSE(restored);
                EXPECT_EQ(errors, QStringList{kRestoreAbgebrochen});
                EXPECT_EQ(Version(target), "-1.-1");
            } else {
                EXPECT_TRUE(restored) << user.Transcript().toStdString();
                EXPECT_EQ(errors, QStringList());
                EXPECT_EQ(Version(target), "2.12");
                // The second row stands behind the lock in the dump, so finding it shows that the
                // restore really went on to the end after the release.
                EXPECT_EQ(target.Column("SELECT name FROM testdaten ORDER BY id").toStdString(),
                          "wiederhergestellt,Ende");
                // The restored database dates from the dump's closing line, not from the stamp inside it.
                EXPECT_NE(target.Scalar("SELECT LetztesBackup FROM info").toDateTime().toString("yyyy-MM-dd HH:mm"),
                          QStringLiteral("2024-03-07 10:00"));
            }
        }
    }
}


// A backup into the file of an earlier one, on a full disk (a file-size limit on the child that runs it) or killed
// with its client program (SIGKILL to the process group while the dump waits for a table): the earlier backup
// stays byte for byte. What a killed run left (the temporary file beside the target, the private folder with the
// plain dump of the archive and the client option file) is wiped by the next start's clean-up.
TEST_F(BackupRestoreTest, AFailedOrKilledBackupLeavesTheEarlierBackupByteForByte) {
    // Markers and private folders of this test alone.
    QTemporaryDir data, temp;
    // Both variables are changed for this process and for the children it starts, so value and
    // presence are saved for the end of the test.
    const QByteArray dataBefore = qgetenv("XDG_DATA_HOME"), tempBefore = qgetenv("TMPDIR");
    const bool dataSet = qEnvironmentVariableIsSet("XDG_DATA_HOME"), tempSet = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    // A dump far beyond the limit.
    source.Exec(QStringLiteral("INSERT INTO `%1`.testdaten VALUES (3, 'groß', REPEAT(UNHEX('00FF'), 30000)), "
                               "(4, 'groß', REPEAT(UNHEX('00FF'), 30000)), (5, 'groß', REPEAT(UNHEX('00FF'), 30000))")
                    .arg(source.Name()));
    // The limit is 65536 bytes. The three rows added above hold 60000 bytes each, 180000 together,
    // before the dump writes them as text.
    constexpr rlim_t kLimit = 64 * 1024;
    // Hidden and system entries are listed too, since a temporary file may have a name that an
    // ordinary listing leaves out.
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    dialogs.PasswordResult = 1;
    dialogs.Password = "geheim1";
    for (const bool zip : {false, true}) {
        for (const bool killed : {false, true}) {
            // Four combinations: plain dump or archive, each once with a write that fails and once
            // with a process that is killed.
            SCOPED_TRACE(std::string(zip ? "archive" : "plain dump") + (killed ? ", killed" : ", full disk"));
            // Beside the test's other files, outside the temporary folder that is watched.
            const QString folder = File(QStringLiteral("ziel%1%2").arg(int(zip)).arg(int(killed)));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString file = QDir(folder).filePath(zip ? "sicherung.zip" : "sicherung.sql");
            const int filter = zip ? IBackupDialogs::ZipFilter : 1;
            ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, file, filter, false, QString(), QString()))
                << user.Transcript().toStdString();
            QFile earlierFile(file);
            ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
            // The bytes are kept in memory and not as a second file, so the folder holds exactly
            // one entry that is expected to stay.
            const QByteArray earlier = earlierFile.readAll();
            earlierFile.close();
            // Guards against an empty or tiny first file, with which the later comparison would
            // say little.
            ASSERT_GT(earlier.size(), 1000);

            // The dump waits for the table while this connection holds it.
            TSqlConnection locker;
            locker.Open(source.Params(source.Name()));
            if (killed) {
                // A write lock on one table makes the dump stop there, which gives a moment at
                // which it has surely begun and surely not finished. The lock belongs to this
                // connection and lasts until the UNLOCK below.
                TSqlQuery lock(locker);
                lock.SetSQL("LOCK TABLES testdaten WRITE");
                lock.ExecSQL();
            }
            auto module = Module(source);
            // The backup runs in a child process, because the size limit and the kill must not hit
            // the test program itself. The module was made before and exists in both processes.
            const pid_t child = ::fork();
            if (child == 0) {
                ::setpgid(0, 0);
                // By default the signal for exceeding the size limit would end the process.
                // Ignored, the write fails with an error, as on a full disk. The limit and the
                // ignored signal also pass to programs that the child starts.
                if (!killed) {
                    ::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{kLimit, kLimit};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                }
                // The result goes out as the exit code. The child leaves with _exit, so no
                // destructors run in it; they would remove temporary folders and close connections
                // that the parent still uses.
                const bool done = module->DoBackup(bdmDevart, file, filter, false, QString(), QString());
                ::_exit(done ? 0 : 1);
            }
            // The process group is set by the child and by the parent, because it is open which of
            // them runs first. Either way the group exists before the kill, which addresses the
            // group and so also reaches the dump program.
            ASSERT_GT(child, 0);
            ::setpgid(child, child);
            int status = 0;
            if (killed) {
                // The connection that holds the lock watches the process list until another one of
                // this database waits for the table. After 30 seconds the loop ends in any case,
                // and the checks that follow decide.
                TSqlQuery waiting(locker);
                waiting.SetSQL(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1' "
                                              "AND STATE LIKE 'Waiting for table metadata lock%'")
                                   .arg(source.Name()));
                QElapsedTimer clock;
                clock.start();
                for (;;) {
                    waiting.Open();
                    if (waiting.FieldValueByIndex(0).toInt() > 0 || clock.elapsed() > 30000)
                        break;
                    QThread::msleep(10);
                }
                ::kill(-child, SIGKILL);
                ::waitpid(child, &status, 0);
                // Ended by a signal and not by itself: the backup was still under way when the
                // kill came.
                EXPECT_TRUE(WIFSIGNALED(status));
                TSqlQuery unlock(locker);
                unlock.SetSQL("UNLOCK TABLES");
                unlock.ExecSQL();
                // Something must have been written beside the earlier backup or in the temporary
                // folder. Otherwise the clean-up would have nothing to do and the checks after it
                // would hold without it.
                EXPECT_FALSE(entries(folder).size() == 1 && entries(temp.path()).isEmpty())
                    << "the run was killed before it wrote anything";
                // Plays the next start of the program. The killed run had no chance to tidy up, so
                // the files it left have to be found through the marks it made.
                const QStringList wiped = VerwaisteDateienEntfernen();
                EXPECT_FALSE(wiped.isEmpty());
            } else {
                ::waitpid(child, &status, 0);
                // Here the child must have ended by itself, with 1 for a backup that reported
                // failure. It also has to have removed its own files, so the clean-up finds
                // nothing left to do.
                EXPECT_TRUE(WIFEXITED(status));
                EXPECT_EQ(WEXITSTATUS(status), 1) << "the backup did not fail on the full disk";
                EXPECT_EQ(VerwaisteDateienEntfernen(), QStringList()) << "a failed run left its files listed";
            }
            // Opened anew after the failed run, so the content is read from whatever file stands
            // under that name now.
            earlierFile.open(QIODevice::ReadOnly);
            EXPECT_TRUE(earlierFile.readAll() == earlier) << "the earlier backup changed";
            EXPECT_EQ(entries(folder), QStringList{QFileInfo(file).fileName()});
            EXPECT_EQ(entries(temp.path()), QStringList()) << "a plain dump or an option file was left";
            // The folder of marks must be empty as well: a mark that stayed would have later
            // starts look for files that are already gone.
            EXPECT_EQ(entries(VerwaisungsMarkenOrdner()), QStringList());
        }
    }
    // Puts both variables back as they were, removing one that had not been set, since later tests
    // in the same process would otherwise use folders that no longer exist.
    for (const auto& [name, value, set] : {std::tuple{"XDG_DATA_HOME", dataBefore, dataSet},
                                           std::tuple{"TMPDIR", tempBefore, tempSet}}) {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
}

} // namespace
} // namespace verko::test
