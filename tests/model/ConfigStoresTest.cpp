// The three stores of a process: a later user in the same process, the role mapping, a store that cannot
// connect, and the deletion of the users' proxy rows.
#include "model/ConfigStores.h"
#include "DirectSqlTestSupport.h"
#include "db/SqlError.h"
#include "db/SqlTestConnection.h"
#include "support/ScriptedUserInteraction.h"

namespace verko::test {
namespace {

// The stores get their parameters through a function that reads FParams when it is called, so a
// case can change them between two calls. FStores is declared last and so destroyed first, while
// the database and the user object it refers to still exist.
class ConfigStoresTest : public ::testing::Test {
protected:
    // Without the built-in settings a new database brings, so that the rows are the case's own.
    ConfigStoresTest() : FStores([this] { return FParams; }, &FUser) { FDb.Exec(QStringLiteral("DELETE FROM konfig")); }

    // Writes past the stores, as another program would. REPLACE lets a case set the same row a
    // second time with a new value.
    void PutRow(const QString& name, int mitarbeiter, const QString& value) {
        QSqlQuery query(FDb.Raw());
        query.prepare(QStringLiteral("REPLACE INTO konfig (Eigenschaft, Mitarbeiter, WertString, WertLong) "
                                     "VALUES (?, ?, ?, '')"));
        query.addBindValue(name);
        query.addBindValue(mitarbeiter);
        query.addBindValue(value);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    // Gives each row as "user|name|value", sorted by user and then name, so that whole tables can
    // be compared in a fixed order.
    QStringList KonfigRows() {
        return Rows(FDb, QStringLiteral("SELECT Mitarbeiter, Eigenschaft, WertString FROM konfig "
                                        "ORDER BY Mitarbeiter, Eigenschaft"));
    }

    TestDatabase FDb;
    TSqlConnectionParams FParams = SqlParamsFor(FDb);
    ScriptedUserInteraction FUser;
    TConfigStores FStores;
};

TEST_F(ConfigStoresTest, ALaterUserInTheSameProcessWorksOnHisOwnRows) {
    PutRow(QStringLiteral("SortOrder"), 101, QStringLiteral("1"));
    // This read makes the store hold the value 1 for user 101 before the user changes.
    EXPECT_EQ(FStores.MitarbeiterConfig(101).GetAsInteger(QStringLiteral("SortOrder")), 1);

    // User 202 logs in: he has no row, and his first write of the same value must create it.
    tConfig& store = FStores.MitarbeiterConfig(202);
    EXPECT_EQ(store.GetAsInteger(QStringLiteral("SortOrder")), 0);
    // The same value that was read for user 101. Were it still held after the change of user, the
    // write would count as unchanged and user 202 would get no row.
    store.SetAsInteger(QStringLiteral("SortOrder"), 1);
    store.SetAsInteger(QStringLiteral("MainTreeWidth"), 300);
    EXPECT_EQ(&FStores.MitarbeiterConfig(-1), &store);
    EXPECT_EQ(store.Mitarbeiter(), 202) << "a negative identifier leaves the store as it is";

    // Back to user 101, whose width was never set.
    EXPECT_EQ(FStores.MitarbeiterConfig(101).Read(QStringLiteral("MainTreeWidth"), 200), 200);
    FStores.MitarbeiterConfig(101).SetAsInteger(QStringLiteral("SortOrder"), 2);

    // The default of 200 read for user 101 is missing here because defaults are not written, and
    // the 2 did not touch the row of user 202.
    EXPECT_EQ(KonfigRows(), (QStringList{"101|SortOrder|2", "202|MainTreeWidth|300", "202|SortOrder|1"}));
}

TEST_F(ConfigStoresTest, OnlyTheAdministratorsRoleHasRowsOfItsOwn) {
    PutRow(QStringLiteral("Proxy.Art"), 0, QStringLiteral("0"));
    PutRow(QStringLiteral("Proxy.Art"), 1, QStringLiteral("2"));
    // The order goes back and forth between the two sets of rows, so a value held over from the
    // previous role would show. Role 1 reads its own row with 2; roles 2 and 3 both read row 0
    // with 0.
    struct TCase {
        int rolle, mitarbeiter, proxyArt;
    } const calls[] = {{3, 0, 0}, {1, 1, 2}, {3, 0, 0}, {2, 0, 0}, {1, 1, 2}};
    for (const TCase& c : calls) {
        tConfig& store = FStores.RolleConfig(c.rolle);
        EXPECT_EQ(store.Mitarbeiter(), c.mitarbeiter) << "role " << c.rolle;
        EXPECT_EQ(store.GetAsInteger(QStringLiteral("Proxy.Art")), c.proxyArt) << "role " << c.rolle;
    }

    // A second set of stores is needed, since the error belongs to the call that creates the role
    // store and FStores already has one.
    TConfigStores other([this] { return FParams; }, nullptr);
    try {
        other.RolleConfig(999);
        // Reached only when nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the message text is checked too.
        ADD_FAILURE() << "the call that creates the store with role 999 succeeded";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Rollen-Einstellungen können nicht geladen werden"));
    }
    // The same role is accepted once the failed first call is over, and it falls back to the rows
    // of 0.
    EXPECT_EQ(other.RolleConfig(999).Mitarbeiter(), 0);
}

TEST_F(ConfigStoresTest, AStoreThatCannotConnectIsTriedAgainOnTheNextCall) {
    FParams.Password = QStringLiteral("falsch");
    EXPECT_THROW(FStores.GlobalConfig(), ESqlError);
    // Only the parameters are put right; FStores stays the same object, so it must ask for them
    // again and not keep the failed attempt.
    FParams = SqlParamsFor(FDb);
    PutRow(QStringLiteral("Schluessel"), 0, QStringLiteral("da"));
    EXPECT_EQ(FStores.GlobalConfig().GetAsString(QStringLiteral("Schluessel")), QStringLiteral("da"));
}

TEST_F(ConfigStoresTest, ProxyDeleteRemovesTheUsersProxyRowsAndFreesTheStores) {
    // Rows of 0 and 1 must survive the deletion, while 4711 and 4712 stand for users whose proxy
    // rows go.
    for (int mitarbeiter : {0, 1, 4711, 4712}) {
        PutRow(QStringLiteral("Proxy.Art"), mitarbeiter, QStringLiteral("2"));
        PutRow(QStringLiteral("ProxyManuell.ProxyIP"), mitarbeiter, QStringLiteral("10.0.0.1"));
        PutRow(QStringLiteral("ProxyManuell.ProxyPort"), mitarbeiter, QStringLiteral("8080"));
    }
    // A user's row that has nothing to do with the proxy, to show that the deletion goes by name
    // and not by user alone.
    PutRow(QStringLiteral("MainTreeWidth"), 4711, QStringLiteral("250"));
    EXPECT_EQ(FStores.GlobalConfig().GetAsString(QStringLiteral("ProxyManuell.ProxyIP")), QStringLiteral("10.0.0.1"));

    FStores.ProxyEinstellungenLoeschen();

    EXPECT_EQ(KonfigRows(),
              (QStringList{"0|Proxy.Art|2", "0|ProxyManuell.ProxyIP|10.0.0.1", "0|ProxyManuell.ProxyPort|8080",
                           "1|Proxy.Art|2", "1|ProxyManuell.ProxyIP|10.0.0.1", "1|ProxyManuell.ProxyPort|8080",
                           "4711|MainTreeWidth|250"}));
    // Changes the row past the stores, so a store that still held its values would answer
    // 10.0.0.1.
    PutRow(QStringLiteral("ProxyManuell.ProxyIP"), 0, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(FStores.GlobalConfig().GetAsString(QStringLiteral("ProxyManuell.ProxyIP")), QStringLiteral("10.0.0.2"))
        << "the stores are read anew";

    // A failure is shown as a plain message; the stores are freed all the same.
    FDb.Exec(QStringLiteral("RENAME TABLE konfig TO konfig_weg"));
    FStores.ProxyEinstellungenLoeschen();
    // Exactly one message also means that the successful deletion above showed none. Error 1146 is
    // MySQL's number for a table that does not exist, which the renaming brings about.
    ASSERT_EQ(FUser.Texts(TUserCallKind::Inform).size(), 1) << FUser.Transcript().toStdString();
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform).first(),
              QStringLiteral("Die Daten wurden nicht gelöscht: der Datenbankserver hat die Anweisung abgelehnt "
                             "(Fehlernummer 1146)."))
        << "in German, without the statement";
}

} // namespace
} // namespace verko::test
