// Texts of several statements: the last result set is the one read, rows affected add up, and a failure anywhere
// raises (the statement in the log) while the connection stays usable.
#include "SqlTestConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "support/CapturedLog.h"

#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Two sessions on one database: FDb prepares the data and checks the outcome through its own
// connection, while the queries under test run on FConnection. What a check reads through FDb has
// therefore really reached the table and is not just the tested session's view of it.
class SqlQueryScript : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests give id by hand and leave a to the server, so a generated key can be told
        // apart from the row's own id.
        FDb.Exec("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(20), a INT AUTO_INCREMENT UNIQUE) ENGINE=InnoDB");
        FDb.Exec("INSERT INTO t (id, v) VALUES (1, 'eins'), (2, 'zwei'), (3, 'drei')");
        FConnection.Open(SqlParamsFor(FDb));
    }

    // Reads through FDb's connection. A failing SELECT gives an empty list, which matches none of
    // the expected lists.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        QSqlQuery q(FDb.Raw());
        q.exec("SELECT id FROM t ORDER BY id");
        while (q.next())
            ids.push_back(q.value(0).toInt());
        return ids;
    }

    // Members are destroyed in reverse order, so FConnection goes before the database it was
    // opened on.
    TestDatabase FDb;
    TSqlConnection FConnection;
};

TEST_F(SqlQueryScript, ReadsTheLastResultSetOfATemporaryTableScript) {
    TSqlQuery query(FConnection);
    // The one value set for :s fills both of its places. The last statement, DO 0, returns no
    // rows, so the result set to read comes from the statement before it, and the earlier SELECT
    // must be passed over. With :min = 2, the rows (2, 'a') and (3, 'x') remain.
    query.SetSQL("DROP TEMPORARY TABLE IF EXISTS tmp;\n"
                 "CREATE TEMPORARY TABLE tmp (n INT, s VARCHAR(10));\n"
                 "INSERT INTO tmp VALUES (1, :s), (2, :s), (3, 'x');\n"
                 "SELECT 'not me' AS s;\n"
                 "SELECT n, s FROM tmp WHERE n >= :min ORDER BY n;\n"
                 "DO 0");
    query.SetParamAsString("s", "a");
    query.SetParamAsInteger("min", 2);
    query.Open();
    EXPECT_EQ(query.RecordCount(), 2);
    ASSERT_EQ(query.FieldCount(), 2);
    EXPECT_EQ(query.FieldName(0), "n");
    EXPECT_EQ(query.FieldAsInteger("n"), 2);
    EXPECT_EQ(query.FieldAsString("s"), "a");
    query.Next();
    EXPECT_EQ(query.FieldAsInteger("N"), 3);
    EXPECT_EQ(query.FieldAsString("S"), "x");
    query.Next();
    EXPECT_TRUE(query.Eof());
    // Past the last row there are no fields, though the result had two; column counts and names
    // have to be read while on a row.
    EXPECT_EQ(query.FieldCount(), 0);
    // Only the insert changed rows; the SELECTs do not count.
    EXPECT_EQ(query.RowsAffected(), 3);
}

TEST_F(SqlQueryScript, SumsRowsAffectedCountingMatchedRows) {
    TSqlQuery query(FConnection);
    // The first UPDATE sets the value the row already has: with CLIENT_FOUND_ROWS it counts.
    query.SetSQL("UPDATE t SET v = 'eins' WHERE id = 1; UPDATE t SET v = :v WHERE id IN (2, 3); "
                 "INSERT INTO t (id, v) VALUES (4, 'vier'); DELETE FROM t WHERE id = 99");
    query.SetParamAsString("v", "neu");
    // 1 matched row, 2 updated, 1 inserted and 0 deleted make 4; counting changed rows only would
    // give 3.
    EXPECT_EQ(query.ExecSQL(), 4);
    EXPECT_EQ(query.RowsAffected(), 4);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(FDb.Scalar("SELECT COUNT(*) FROM t WHERE v = 'neu'").toInt(), 2);
}

TEST_F(SqlQueryScript, LastInsertIdIsThatOfTheLastInsert) {
    TSqlQuery query(FConnection);
    // The script ends with an UPDATE, which generates no key, so the id has to be kept from the
    // INSERT before it.
    query.SetSQL("INSERT INTO t (id, v) VALUES (10, 'a'); INSERT INTO t (id, v) VALUES (11, 'b'); "
                 "UPDATE t SET v = 'c' WHERE id = 10");
    query.ExecSQL();
    EXPECT_EQ(query.LastInsertId().toLongLong(), FDb.Scalar("SELECT a FROM t WHERE id = 11").toLongLong());
}

TEST_F(SqlQueryScript, AFailingStatementRaisesLogsTheTextAndLeavesTheConnectionUsable) {
    struct TCase {
        const char* Name;
        const char* Sql;
        std::vector<int> IdsAfter; // what ran before the failure stays
    };
    // The cases share the table and build on each other in this order: the second leaves row 20,
    // which the third deletes as :Id before it deletes row 1, so {1, 2, 3, 20} becomes {2, 3}.
    const TCase cases[] = {
        {"first of one", "INSERT INTO missing_table VALUES (:Id)", {1, 2, 3}},
        {"second of three",
         "INSERT INTO t (id) VALUES (:Id); INSERT INTO missing_table VALUES (1); INSERT INTO t (id) VALUES (21)",
         {1, 2, 3, 20}},
        {"last of three",
         "DELETE FROM t WHERE id = :Id; DELETE FROM t WHERE id = 1; INSERT INTO missing_table VALUES (1)",
         {2, 3}},
    };
    for (const TCase& c : cases) {
        CapturedLog log;
        TSqlQuery query(FConnection);
        query.SetSQL(c.Sql);
        query.SetParamAsInteger("Id", 20);
        try {
            query.ExecSQL();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.Name << ": no exception";
        } catch (const ESqlError& e) {
            EXPECT_EQ(e.ErrorNumber(), 1146) << c.Name;
            EXPECT_TRUE(e.ServerText().contains("missing_table' doesn't exist")) << c.Name << ": " << e.what();
            // The server's text names the table, but the message must not; that detail belongs in
            // ServerText and the log.
            EXPECT_FALSE(e.Message().contains("missing_table")) << c.Name << ": " << e.what();
            // The log holds the whole script with its placeholders, whichever statement failed,
            // and the values after it.
            EXPECT_TRUE(
                log.Text().contains("missing_table' doesn't exist (Fehlernummer 1146)\r\n\r\nTSqlQuery: [Prepare] " +
                                    QString::fromUtf8(c.Sql) + "\r\n[Params]\r\nId := 20"))
                << c.Name << ": " << log.Text().toStdString();
        }
        EXPECT_EQ(Ids(), c.IdsAfter) << c.Name;
        // A new query on the same connection: results of the failed script left unread there would
        // make the server's client library refuse this statement.
        TSqlQuery next(FConnection);
        next.SetSQL("SELECT COUNT(*) AS n FROM t");
        next.Open();
        EXPECT_EQ(next.FieldAsInteger("n"), int(c.IdsAfter.size())) << c.Name;
    }
}

TEST_F(SqlQueryScript, ErrorTextShowsNoStatementAndTheLogNoPasswordAndForOpenNoParameters) {
    const QString sql = QStringLiteral("UPDATE benutzer_fehlt SET pw = :NeuesPasswort, pw2 = :password WHERE id = :Id");
    TSqlQuery query(FConnection);
    query.SetSQL(sql);
    query.SetParamAsString("NeuesPasswort", "geheim1");
    // Set as Password but written :password in the statement: parameter names match regardless of
    // case, and the log shows the statement's spelling.
    query.SetParamAsString("Password", "geheim2");
    query.SetParamAsInteger("Id", 5);
    {
        // The block ends this capture before the one for Open begins.
        CapturedLog log;
        try {
            query.ExecSQL();
            ADD_FAILURE() << "no exception";
        } catch (const ESqlError& e) {
            EXPECT_EQ(e.Message().toStdString(), "Die Daten wurden nicht gespeichert: der Datenbankserver hat die "
                                                 "Anweisung abgelehnt (Fehlernummer 1146).");
        }
        EXPECT_TRUE(log.Text().contains((
            "Table '" + FDb.Name() + ".benutzer_fehlt' doesn't exist (Fehlernummer 1146)\r\n\r\nTSqlQuery: [Prepare] " +
            sql + "\r\n[Params]\r\nNeuesPasswort := ***\r\npassword := ***\r\nId := 5")))
            << log.Text().toStdString();
        // Both password values begin with this text, so one check covers them.
        EXPECT_FALSE(log.Text().contains("geheim")) << log.Text().toStdString();
    }
    CapturedLog log;
    query.SetSQL("SELECT * FROM benutzer_fehlt WHERE pw = :Passwort");
    query.SetParamAsString("Passwort", "geheim");
    try {
        query.Open();
        ADD_FAILURE() << "no exception";
    } catch (const ESqlError& e) {
        EXPECT_EQ(e.Message().toStdString(), "Die Daten wurden nicht gelesen: der Datenbankserver hat die Anweisung "
                                             "abgelehnt (Fehlernummer 1146).");
    }
    // The line feed directly after the statement is what proves that no parameters follow: before
    // a [Params] block a carriage return would stand there.
    EXPECT_TRUE(log.Text().contains("\r\n\r\nTSqlQuery: [Prepare] SELECT * FROM benutzer_fehlt WHERE pw = :Passwort\n"))
        << log.Text().toStdString();
    EXPECT_FALSE(log.Text().contains("geheim")) << log.Text().toStdString();
}

TEST_F(SqlQueryScript, FieldsByNameIgnoreCaseAndTakeTheFirstMatch) {
    TSqlQuery query(FConnection);
    // Two columns differ only in the case of their names: by name, the first (2) is found in any
    // spelling, and the second (20) can be reached only by index.
    query.SetSQL("SELECT t.id AS Id, t.id * 10 AS ID, NULL AS Leer, v FROM t WHERE t.id = 2");
    query.Open();
    ASSERT_EQ(query.FieldCount(), 4);
    EXPECT_EQ(query.FieldIndex("id"), 0);
    EXPECT_EQ(query.FieldAsInteger("ID"), 2);
    EXPECT_EQ(query.FieldValueByIndex(1).toInt(), 20);
    EXPECT_TRUE(query.FieldIsNull("LEER"));
    // NULL reads as an empty text, so only FieldIsNull tells the two apart.
    EXPECT_EQ(query.FieldAsString("leer"), "");
    EXPECT_EQ(query.FieldAsString("V"), "zwei");
    // Looking up an unknown name gives -1, while reading its value raises.
    EXPECT_EQ(query.FieldIndex("fehlt"), -1);
    EXPECT_THROW(query.FieldValue("fehlt"), ESqlError);
    query.Next();
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.FieldCount(), 0);
    // The rows are still held after the end was reached: First returns to the row, and its fields
    // are back.
    query.First();
    EXPECT_EQ(query.FieldAsInteger("id"), 2);

    // The same object takes a new text while its earlier result is still open. An empty result is
    // active and at its end at once, and shows no fields although the SELECT names one.
    query.SetSQL("SELECT id FROM t WHERE id = 99");
    query.Open();
    EXPECT_TRUE(query.Active());
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecordCount(), 0);
    EXPECT_EQ(query.FieldCount(), 0);
}

} // namespace
} // namespace verko::test
