#include "db/SqlScript.h"

#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "support/TestDatabase.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(SqlStatementSplitterTest, SplitsAsTheCommandLineClientReads) {
    struct Case {
        const char* name;
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"two statements", "SELECT 1;\nSELECT 2;\n", {"SELECT 1", "SELECT 2"}},
        {"last without delimiter", "SELECT 1;\nSELECT 2", {"SELECT 1", "SELECT 2"}},
        {"delimiter inside quotes", "INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`);", {"INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`)"}},
        {"escaped and doubled quotes", "SELECT 'it''s;', 'x\\';y';SELECT 2;", {"SELECT 'it''s;', 'x\\';y'", "SELECT 2"}},
        {"quote over several lines", "INSERT INTO t VALUES ('line1;\nline2');\nSELECT 1;",
         {"INSERT INTO t VALUES ('line1;\nline2')", "SELECT 1"}},
        {"comments are no statements", "-- head; comment\n# other;\n/* block; */\nSELECT 1; -- tail;\n",
         {"-- head; comment\n# other;\n/* block; */\nSELECT 1"}},
        {"double dash without blank is an operator", "SELECT 1--1;", {"SELECT 1--1"}},
        {"conditional comment is a statement", "/*!40101 SET NAMES utf8 */;\n/*M!100616 SET @x=1 */;\n",
         {"/*!40101 SET NAMES utf8 */", "/*M!100616 SET @x=1 */"}},
        {"DELIMITER for a routine",
         "DELIMITER $$\nCREATE FUNCTION f() RETURNS INT\nBEGIN\n  DECLARE x INT;\n  RETURN 1;\nEND$$\ndelimiter ;\n"
         "SELECT f();\n",
         {"CREATE FUNCTION f() RETURNS INT\nBEGIN\n  DECLARE x INT;\n  RETURN 1;\nEND", "SELECT f()"}},
        {"delimiter inside block comment", "/* a;\n b; */ SELECT 1;", {"/* a;\n b; */ SELECT 1"}},
        {"CR LF line ends", "SELECT 1;\r\nSELECT 2;\r\n", {"SELECT 1", "SELECT 2"}},
        {"colon is no parameter", "SELECT ':x', 1 AS a;", {"SELECT ':x', 1 AS a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TSqlStatementSplitter::Split(QString::fromUtf8(c.text)), c.expected) << c.name;
        // The same text fed one character at a time, as blocks of a large file cut it.
        QStringList pieces;
        TSqlStatementSplitter splitter([&pieces](const QString& s) { pieces << s; });
        const QString text = QString::fromUtf8(c.text);
        for (QChar ch : text)
            splitter.Feed(QStringView(&ch, 1));
        splitter.Finish();
        EXPECT_EQ(pieces, c.expected) << c.name << " (fed in pieces)";
    }
}

class SqlScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSqlConnectionParams params;
        params.Host = db.Server().host;
        params.Port = db.Server().port;
        params.User = db.Server().user;
        params.Password = db.Server().password;
        params.Database = db.Name();
        connection.Open(params);
    }
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TestDatabase db;
    TSqlConnection connection;
    QTemporaryDir dir;
};

// The old program's dumps are UTF-16 LE with a byte-order mark; update scripts are UTF-8 with or without one.
TEST_F(SqlScriptTest, RunsFilesInEveryEncodingWithRoutines) {
    const QString script = QStringLiteral(
        "-- Skript\nCREATE TABLE scripttest (id INT PRIMARY KEY, name VARCHAR(40)) DEFAULT CHARSET=utf8mb4;\n"
        "INSERT INTO scripttest VALUES (1, 'Grüße; ŁÓDŹ'), (2, 'it''s');\n"
        "DELIMITER //\nCREATE FUNCTION scripttest_count() RETURNS INT\nBEGIN\n  DECLARE n INT;\n"
        "  SELECT COUNT(*) INTO n FROM scripttest;\n  RETURN n;\nEND //\nDELIMITER ;\n"
        "INSERT INTO scripttest VALUES (3, CAST(scripttest_count() AS CHAR));\n");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray utf16;
    utf16.append("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(script.utf16()), script.size() * 2);
    const Case cases[] = {
        {"utf8", script.toUtf8()},
        {"utf8 with mark", QByteArray("\xEF\xBB\xBF") + script.toUtf8()},
        {"utf16le with mark", utf16},
    };
    for (const Case& c : cases) {
        db.Exec("DROP TABLE IF EXISTS scripttest");
        db.Exec("DROP FUNCTION IF EXISTS scripttest_count");
        WriteFile("script.sql", c.bytes);
        TSqlScript runner(connection);
        runner.ExecuteFile(dir.filePath("script.sql"));
        EXPECT_EQ(runner.StatementsExecuted(), 4) << c.name;
        EXPECT_EQ(db.Scalar("SELECT name FROM scripttest WHERE id = 1").toString(), QStringLiteral("Grüße; ŁÓDŹ"))
            << c.name;
        EXPECT_EQ(db.Scalar("SELECT name FROM scripttest WHERE id = 3").toString(), QStringLiteral("2")) << c.name;
    }
}

TEST_F(SqlScriptTest, StopsAtTheFirstFailingStatementAndKeepsTheEarlierOnes) {
    TSqlScript runner(connection);
    try {
        runner.ExecuteText("CREATE TABLE scriptfail (id INT);\nINSERT INTO scriptfail VALUES (1);\n"
                           "INSERT INTO no_such_table VALUES (2);\nINSERT INTO scriptfail VALUES (3);\n");
        FAIL() << "the failing statement was not reported";
    } catch (const ESqlError& e) {
        EXPECT_EQ(e.ErrorNumber(), 1146);
        EXPECT_TRUE(e.Message().contains("Anweisung 3: INSERT INTO no_such_table")) << e.Message().toStdString();
    }
    EXPECT_EQ(runner.StatementsExecuted(), 2);
    EXPECT_EQ(db.Scalar("SELECT GROUP_CONCAT(id) FROM scriptfail").toString(), QStringLiteral("1"));
}

} // namespace
} // namespace verko::test
