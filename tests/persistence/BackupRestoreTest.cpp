#include "persistence/BackupDatenModul.h"

#include "PersistenceTestSupport.h"
#include "base/FileVersion.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "persistence/ZipArchive.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// A school database with its own data and its own program users.
void Fill(OwnDatabase& db, const QString& tag) {
    db.Exec(QStringLiteral("USE `%1`").arg(db.Name()));
    const QString use = QStringLiteral("`%1`.").arg(db.Name());
    db.Exec(QStringLiteral("CREATE TABLE %1testdaten (id INT PRIMARY KEY, name VARCHAR(50), bild BLOB) "
                           "DEFAULT CHARSET=utf8mb4")
                .arg(use));
    db.Exec(QStringLiteral("INSERT INTO %1testdaten VALUES (1, '%2 Grüße 😀', UNHEX('00FF0D0A27')), (2, 'it''s', NULL)")
                .arg(use, tag));
    db.Exec(QStringLiteral("INSERT INTO %1benutzer (Id, Deleted, Name, Passwort, RolleID) VALUES (50, 0, '%2User', "
                           "'x', 3)")
                .arg(use, tag));
    db.Exec(QStringLiteral("INSERT INTO %1konfig (Eigenschaft, Mitarbeiter, WertString) VALUES ('%2', 0, 'w')")
                .arg(use, tag));
}

class BackupRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(source, "Quelle");
        Fill(target, "Ziel");
    }
    std::unique_ptr<TBackupDatenModul> Module(OwnDatabase& db) {
        admins.push_back(std::make_unique<TAdminConnectionFactory>(db.Options(), &login));
        return std::make_unique<TBackupDatenModul>(db.Options(), user, *admins.back(), dialogs);
    }
    QString File(const QString& name) const { return QDir(dir.path()).filePath(name); }
    std::string Users(OwnDatabase& db) const { return db.Column("SELECT Name FROM benutzer ORDER BY Id").toStdString(); }
    std::string Version(OwnDatabase& db) const {
        int major = 0, minor = 0;
        db.Version(major, minor);
        return QStringLiteral("%1.%2").arg(major).arg(minor).toStdString();
    }
    int Tables(OwnDatabase& db, const QString& like) const {
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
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
    std::vector<std::unique_ptr<TAdminConnectionFactory>> admins;
};

TEST_F(BackupRestoreTest, ABackupRestoredIntoAnotherDatabaseKeepsTheTargetsUsers) {
    const std::string targetUsers = Users(target);
    for (TbdmSicherungsart kind : {bdmDevart, bdmExe}) {
        SCOPED_TRACE(SicherungsartText(kind).toStdString());
        const QString file = File(QStringLiteral("quelle%1.sql").arg(int(kind)));
        ASSERT_TRUE(Module(source)->DoBackup(kind, file, 1, false, QString(), QString()))
            << user.Transcript().toStdString();
        ASSERT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(TBackupDatenModul::DetectSicherungsart(file), bdmExe);

        EXPECT_TRUE(Module(target)->RestoreFile(bdmAuto, file, false)) << user.Transcript().toStdString();
        EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList());

        EXPECT_EQ(target.Column("SELECT CONCAT(id, ':', name, ':', IFNULL(HEX(bild), '-')) FROM testdaten ORDER BY id")
                      .toStdString(),
                  "1:Quelle Grüße 😀:00FF0D0A27,2:it's:-");
        EXPECT_EQ(Users(target), targetUsers) << "the target's program users were replaced by the backup's";
        EXPECT_EQ(target.Column("SELECT Eigenschaft FROM konfig").toStdString(), "Ziel");
        EXPECT_EQ(Version(target), "2.11");
        EXPECT_EQ(Tables(target, "%kopie") + Tables(target, "%\\_verko%"), 0) << "copies or swap tables were left";
        // The put-back keeps the tables' keys.
        EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() "
                                "AND table_name = 'rollerecht' AND index_name = 'Ix_IdRolle_IdRecht'")
                      .toInt(),
                  2);
    }
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM information_schema.routines WHERE routine_schema = DATABASE() AND "
                            "routine_name = 'GetUniqueIdentCount'")
                  .toInt(),
              1);
    EXPECT_EQ(dialogs.ProgressShown, dialogs.ProgressHidden);
    EXPECT_EQ(dialogs.WaitShown, dialogs.WaitHidden);
}

TEST_F(BackupRestoreTest, ZipBackupsWithAndWithoutPasswordAndTheirComment) {
    const QString zip = File("quelle.zip");
    dialogs.PasswordResult = 1;
    dialogs.Password = "geheim1";
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, zip, IBackupDialogs::ZipFilter, false, QString(), QString()))
        << user.Transcript().toStdString();
    EXPECT_FALSE(QFileInfo::exists(File("quelle.sql"))) << "the plain dump was left beside the archive";
    EXPECT_EQ(TZipArchive::EntryCount(zip), 1);
    EXPECT_TRUE(TZipArchive::FirstEntryEncrypted(zip));
    const QString comment = QStringLiteral("Verko-Datensicherung: quelle.sql\r\nVerko-Version=%1\r\nDB-Version=2.11\r\n"
                                           "Schulnummer=%2")
                                .arg(GetExeVersion(true), source.Options().Schulnummer());
    EXPECT_EQ(TZipArchive::ReadComment(zip), comment);

    QTemporaryDir out;
    EXPECT_THROW(TZipArchive::ExtractFirst(zip, out.path(), "falsch"), EZipError);
    const QString extracted = TZipArchive::ExtractFirst(zip, out.path(), "geheim1");
    EXPECT_EQ(QFileInfo(extracted).fileName(), QStringLiteral("quelle.sql"));
    EXPECT_TRUE(QFile(extracted).size() > 0);

    // A wrong password refuses the restore before the database is touched.
    dialogs.Password = "falsch";
    EXPECT_FALSE(Module(target)->RestoreFile(bdmAuto, zip, false));
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    EXPECT_TRUE(user.Texts(TUserCallKind::Error)[0].startsWith("Es wurde ein falsches Passwort eingegeben.\r\n"));
    EXPECT_EQ(Version(target), "2.11");
    EXPECT_EQ(target.Column("SELECT name FROM testdaten WHERE id = 1").toStdString(), "Ziel Grüße 😀");
    dialogs.Password = "geheim1";
    EXPECT_TRUE(Module(target)->RestoreFile(bdmAuto, zip, false)) << user.Transcript().toStdString();
    EXPECT_EQ(target.Column("SELECT name FROM testdaten WHERE id = 1").toStdString(), "Quelle Grüße 😀");

    // "Kein Passwort": an archive that any tool opens as it is.
    const QString open = File("offen.zip");
    dialogs.PasswordResult = 5;
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, open, IBackupDialogs::ZipFilter, false, QString(), QString()));
    EXPECT_FALSE(TZipArchive::FirstEntryEncrypted(open));
    EXPECT_FALSE(TZipArchive::ExtractFirst(open, out.path(), QString()).isEmpty());
    // The ZIP filter with another extension gives the plain dump.
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, File("plain.dat"), IBackupDialogs::ZipFilter, false, QString(),
                                         QString()));
    EXPECT_TRUE(QFileInfo::exists(File("plain.sql")));

    // Exports name their purpose; the comment is Windows-1252 in the archive.
    Module(source)->DoEnCryptZip(File("plain.sql"), File("export.zip"), "abcd", "Schülerexport", true);
    EXPECT_TRUE(TZipArchive::ReadComment(File("export.zip")).startsWith("Schülerexport: plain.sql\r\nVerko-Version="));
    QFile raw(File("export.zip"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains(QByteArray("Sch\xFClerexport: plain.sql")));
}

TEST_F(BackupRestoreTest, ARestoreThatBreaksOffStaysMarkedAndTheNextOnePutsTheFirstCopiesBack) {
    const QString good = File("quelle.sql");
    ASSERT_TRUE(Module(source)->DoBackup(bdmDevart, good, 1, false, QString(), QString()));
    const std::string targetUsers = Users(target);

    // A dump that replaces the users, writes its version and breaks off.
    const QString broken = File("abgebrochen.sql");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("-- MariaDB dump 10.19\n"
                   "DROP TABLE IF EXISTS benutzer;\n"
                   "CREATE TABLE benutzer (Id INT NOT NULL, Deleted TINYINT(1) NOT NULL DEFAULT 0, Name VARCHAR(100), "
                   "Passwort VARCHAR(255), LastLogin DATETIME, RolleID INT, PRIMARY KEY (Id));\n"
                   "INSERT INTO benutzer (Id, Name) VALUES (99, 'Fremd');\n"
                   "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 11;\n"
                   "INSERT INTO no_such_table VALUES (1);\n");
    }
    EXPECT_FALSE(Module(target)->RestoreFile(bdmAuto, broken, false));
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    EXPECT_TRUE(user.Texts(TUserCallKind::Error)[0].startsWith("Bei der Datenwiederherstellung sind Fehler "
                                                               "aufgetreten.\r\n"));
    EXPECT_EQ(Version(target), "-1.-1") << "a broken restore must not look finished";
    EXPECT_EQ(Users(target), "Fremd");
    EXPECT_EQ(target.Column("SELECT Name FROM benutzerkopie ORDER BY Id").toStdString(), targetUsers);

    // The next restore is told about the first, takes no new copies and puts the first ones back.
    user.Answer(TUserAnswer::Ok);
    EXPECT_TRUE(Module(target)->RestoreFile(bdmAuto, good, false)) << user.Transcript().toStdString();
    EXPECT_TRUE(user.Calls().back().text.startsWith("Es ist bereits eine Datenwiederherstellung aktiv. \r\n"));
    EXPECT_EQ(Users(target), targetUsers);
    EXPECT_EQ(Version(target), "2.11");
    EXPECT_EQ(Tables(target, "%kopie"), 0);
    EXPECT_EQ(target.Column("SELECT name FROM testdaten WHERE id = 1").toStdString(), "Quelle Grüße 😀");
}

TEST_F(BackupRestoreTest, PutBackLeavesTheLiveTablesAloneWithoutAllCopies) {
    auto module = Module(target);
    ASSERT_TRUE(module->BackupBenutzer());
    target.Exec(QStringLiteral("DROP TABLE `%1`.rollekopie").arg(target.Name()));
    target.Exec(QStringLiteral("DELETE FROM `%1`.benutzer WHERE Id = 50").arg(target.Name()));
    EXPECT_FALSE(module->RestoreBenutzer());
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM rolle").toInt(), 6);
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM benutzer WHERE Id = 50").toInt(), 0);
    target.Exec(QStringLiteral("CREATE TABLE `%1`.rollekopie LIKE `%1`.rolle").arg(target.Name()));
    target.Exec(QStringLiteral("INSERT INTO `%1`.rollekopie SELECT * FROM `%1`.rolle").arg(target.Name()));
    EXPECT_TRUE(module->RestoreBenutzer());
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM benutzer WHERE Id = 50").toInt(), 1);
    EXPECT_TRUE(module->DeleteKopien());
    EXPECT_EQ(Tables(target, "%kopie") + Tables(target, "%\\_verko%"), 0);
}

// The server's clock one hour ahead of UTC: a dump completed at 13:15 UTC was made at 14:15 server time.
TEST_F(BackupRestoreTest, TheBackupTimeIsTheDumpsUtcTimeInServerTime) {
    const QString file = File("zeit.sql");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("-- MariaDB dump 10.19\nSELECT 1;\n-- Dump completed on 2024-03-07 13:15:00\n");
    out.close();
    TSqlConnection connection;
    connection.Open(target.Params(target.Name()));
    TSqlQuery zone(connection);
    zone.SetSQL("SET time_zone = '+01:00'");
    zone.ExecSQL();
    const TDateTime time = Module(target)->ErmittleBackupZeitpunkt(file, connection);
    EXPECT_EQ(time.ToDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString(), "2024-03-07 14:15:00");
    EXPECT_EQ(target.Scalar("SELECT COUNT(*) FROM info WHERE id = 999").toInt(), 0) << "the scratch row was left";
}

TEST(BackupFileTest, NamesKindsAndTheDumpsLastLine) {
    TOptions options(npVerko);
    options.SetDatabaseName("verko");
    options.SetBenutzerName("Admin");
    ScriptedUserInteraction user;
    TAdminConnectionFactory admin(options, nullptr);
    ScriptedBackupDialogs dialogs;
    TBackupDatenModul module(options, user, admin, dialogs);
    const TDateTime when = TDateTime::EncodeDate(2024, 3, 7) + TDateTime::FromTime(QTime(9, 5)).Value();
    EXPECT_EQ(module.ProposedFileName(bdmExe, when), QStringLiteral("verko_20240307_0905"));
    EXPECT_EQ(module.ProposedFileName(bdmDevart, when), QStringLiteral("verko_20240307_0905_Admin"));
    EXPECT_TRUE(TBackupDatenModul::IsFileZipped("a/b.ZiP"));
    EXPECT_FALSE(TBackupDatenModul::IsFileZipped("b.zip.sql"));
    EXPECT_EQ(module.DumpTableNames({"benutzer", "log", "LAUFBAHNDATEN", "unterrichtsgruppen", "konfigkopie", "info"}),
              (QStringList{"benutzer", "info"}));
    options.SetLogMitsichern(true);
    EXPECT_EQ(module.DumpTableNames({"benutzer", "log"}), (QStringList{"benutzer", "log"}));

    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        TbdmSicherungsart kind;
        const char* lastLine;
    };
    const QString component = QStringLiteral("-- MyDAC version: 8.1\r\nSELECT 1;\r\n-- Dump completed on 2024-03-07 13:15:00\r\n");
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(component.utf16()), component.size() * 2);
    const Case cases[] = {
        {"component dump in UTF-16", utf16, bdmDevart, "2024-03-07 13:15:00"},
        {"component dump in UTF-8", component.toUtf8(), bdmDevart, "2024-03-07 13:15:00"},
        {"client program dump", "-- MariaDB dump 10.19\n\n-- Dump completed on 2024-03-07 13:15:00\n", bdmExe,
         "2024-03-07 13:15:00"},
        {"marker after 30 bytes", "-- ............................ MyDAC\n", bdmExe, "-- ............................ MyDAC"},
    };
    for (const Case& c : cases) {
        const QString file = dir.filePath("dump.sql");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        EXPECT_EQ(TBackupDatenModul::DetectSicherungsart(file), c.kind) << c.name;
        EXPECT_EQ(TBackupDatenModul::LeseLetzteZeile(file).toStdString(), c.lastLine) << c.name;
    }
}

} // namespace
} // namespace verko::test
