#include "persistence/DatabaseUpdate.h"

#include "PersistenceTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

class DatabaseUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Exec(QStringLiteral("UPDATE `%1`.info SET DBVersionMajor=2, DBVersionMinor=9").arg(db.Name()));
    }

    void Script(const QString& name, const QString& text) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    bool Update() {
        TDatabaseUpdateServices services{db.Options(), user, admin,
                                         [this](const QString& u, const QString&) { backupAccounts << u; }, dir.path()};
        return UpdateDatabase(2, 9, services);
    }
    std::string Version() {
        int major = 0, minor = 0;
        db.Version(major, minor);
        return QStringLiteral("%1.%2").arg(major).arg(minor).toStdString();
    }

    OwnDatabase db;
    QTemporaryDir dir;
    ScriptedUserInteraction user;
    ScriptedAdminLogin login;
    TAdminConnectionFactory admin{db.Options(), &login};
    QStringList backupAccounts;
};

TEST_F(DatabaseUpdateTest, RunsTheChainEndsOtherConnectionsAndOffersTheBackup) {
    Script("ver2.9to2.10.sql",
           "CREATE TABLE upd_a (id INT);\nUPDATE info SET DBVersionMajor = 2, DBVersionMinor = 10;\n");
    Script("ver2.10to2.11.sql",
           "DELIMITER //\nCREATE PROCEDURE upd_fill()\nBEGIN\n  INSERT INTO upd_a VALUES (7);\n"
           "END //\nDELIMITER ;\nCALL upd_fill();\nUPDATE info SET DBVersionMajor = 2, DBVersionMinor = 11;\n");
    TSqlConnection other;
    other.Open(db.Params(db.Name()));
    user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::Yes);

    EXPECT_TRUE(Update());

    EXPECT_EQ(Version(), "2.11");
    EXPECT_EQ(db.Column("SELECT id FROM upd_a"), QStringLiteral("7"));
    ASSERT_EQ(user.Calls().size(), 2u);
    EXPECT_TRUE(user.Calls()[0].text.startsWith(
        "Eine Aktualisierung der Datenbank von Version 2.9 auf Version 2.11 steht für Sie zur Verfügung."));
    EXPECT_TRUE(user.Calls()[1].text.startsWith("Es ist dringend zu empfehlen, vorher eine Datensicherung"));
    // The options' account administers the schema: no login was asked, and the backup ran with it.
    EXPECT_TRUE(login.Schemas.isEmpty());
    EXPECT_EQ(backupAccounts, QStringList{db.Options().UserName()});
    TSqlQuery query(other);
    query.SetSQL("SELECT 1");
    EXPECT_THROW(query.Open(), ESqlError) << "the other connection to the schema was not ended";
}

TEST_F(DatabaseUpdateTest, AFailingScriptStopsTheChainAndLeavesTheDatabaseMarked) {
    Script("ver2.9to2.10.sql", "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 10;\n");
    // Writes its version and fails afterwards: the database is half updated, whatever info says.
    // ... with a statement far too long to show whole.
    QString insert = QStringLiteral("INSERT INTO no_such_table VALUES (0)");
    for (int i = 1; i < 20000; ++i)
        insert += QStringLiteral(",(%1)").arg(i);
    Script("ver2.10to2.11.sql", "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 11;\n" + insert + ";\n");
    Script("ver2.11to2.12.sql",
           "CREATE TABLE upd_never (id INT);\nUPDATE info SET DBVersionMajor = 2, DBVersionMinor = 12;\n");
    user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::No);
    try {
        Update();
        FAIL() << "the failing script was not reported";
    } catch (const EVerkoDBUpdateException& e) {
        EXPECT_EQ(e.Script(), QStringLiteral("ver2.10to2.11.sql"));
        EXPECT_TRUE(e.Message().contains("no_such_table' doesn't exist")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("Anweisung 2: INSERT INTO no_such_table VALUES (0),(1),")) << e.what();
        EXPECT_LT(e.Message().size(), 1000) << "the whole statement was shown";
    }
    EXPECT_EQ(Version(), "-1.-1");
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND "
                        "table_name = 'upd_never'")
                  .toInt(),
              0);
    EXPECT_TRUE(backupAccounts.isEmpty());
}

TEST_F(DatabaseUpdateTest, NothingChangesWhenDeclinedOrWithoutAnAdministrator) {
    Script("ver2.9to2.10.sql", "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 10;\n");
    user.Answer(TUserAnswer::No);
    EXPECT_FALSE(Update());
    EXPECT_EQ(Version(), "2.9");

    // An options account without rights, and the login cancelled.
    const QString plain = QStringLiteral("verko_plain_%1").arg(getpid());
    db.Exec(QStringLiteral("CREATE OR REPLACE USER '%1'@'%' IDENTIFIED BY 'plainpw'").arg(plain));
    db.Exec(QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%'").arg(db.Name(), plain));
    db.Options().SetUserName(plain);
    db.Options().SetUserPassword(QStringLiteral("plainpw"));
    user.Answer(TUserAnswer::Yes);
    EXPECT_FALSE(Update());
    EXPECT_EQ(login.Schemas, QStringList{db.Name()});
    EXPECT_EQ(user.Texts(TUserCallKind::Warn),
              QStringList{"Da die Eingabe von Benutzername und Passwort abgebrochen wurde,\r\nkann keine "
                          "Aktualisierung durchgeführt werden."});
    EXPECT_EQ(Version(), "2.9");
    db.Exec(QStringLiteral("DROP USER '%1'@'%'").arg(plain));
}

} // namespace
} // namespace verko::test
