// A streamed read (TSqlQuery::OpenStreamed) gives what the stored read gives for the same statement, leaves the
// connection in step whatever runs on it before its last row, and fails with the statement named in the log.
#include "SqlTestConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "support/CapturedLog.h"

#include <QtSql/QSqlQuery>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

constexpr int kZeilen = 3000;

class SqlQueryStream : public ::testing::Test {
protected:
    void SetUp() override {
        FDb.Exec("CREATE TABLE c (id INT PRIMARY KEY, ti TINYINT, tu TINYINT UNSIGNED, si SMALLINT, "
                 "su SMALLINT UNSIGNED, mi MEDIUMINT, i INT, iu INT UNSIGNED, bi BIGINT, bu BIGINT UNSIGNED, y YEAR, "
                 "b1 TINYINT(1), vc VARCHAR(40), vb8 VARCHAR(20) COLLATE utf8mb4_bin, ch CHAR(3), tx TEXT, bl BLOB, "
                 "vb VARBINARY(8), tm TIME, en ENUM('a', 'ä'), st SET('x', 'y')) ENGINE=InnoDB");
        FDb.Exec("INSERT INTO c VALUES "
                 "(1, -128, 0, -32768, 0, -8388608, -2147483648, 0, -9223372036854775808, 0, 1901, 0, '', '', '', '', "
                 "'', '', '-838:59:59', 'a', ''), "
                 "(2, 127, 255, 32767, 65535, 8388607, 2147483647, 4294967295, 9223372036854775807, "
                 "18446744073709551615, 2155, 1, 'Grüße 😀 \\'x\\'', 'Straße', 'ßä', REPEAT('Wörter ', 300), "
                 "X'00FF0A', X'0102', '838:59:59', 'ä', 'x,y'), "
                 "(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                 "NULL, NULL, NULL, NULL)");
        FDb.Exec("CREATE TABLE n (id INT PRIMARY KEY, text VARCHAR(40)) ENGINE=InnoDB");
        // 1 .. 3000 as 60 times 50 (the server stops a recursion at 1,000 steps).
        FDb.Exec("INSERT INTO n WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 60) "
                 "SELECT (a.i - 1) * 50 + b.i, CONCAT('Zeile ', (a.i - 1) * 50 + b.i) FROM r a JOIN r b ON b.i <= 50");
        FConnection.Open(SqlParamsFor(FDb));
    }

    // Rows of n from the current one on, checked to be the next ones in order; returns how many.
    static int ZeilenPruefen(TSqlQuery& query, int erste) {
        int zeilen = 0;
        for (; !query.Eof(); query.Next(), ++zeilen) {
            const int id = erste + zeilen;
            EXPECT_EQ(query.FieldRefByIndex(0), QVariant(id)) << "row " << zeilen;
            EXPECT_EQ(query.FieldAsString("text"), QStringLiteral("Zeile %1").arg(id)) << "row " << zeilen;
        }
        return zeilen;
    }

    TestDatabase FDb;
    TSqlConnection FConnection;
};

TEST_F(SqlQueryStream, GivesTheStoredReadsNamesTypesAndCells) {
    for (const char* sql :
         {"SELECT id, ti, tu, si, su, mi, i, iu, bi, bu, y, b1, vc, vb8, ch, tx, bl, vb, tm, en, st, id * 2 AS doppelt, "
          "CONCAT(vc, '!') AS mehr, (SELECT COUNT(*) FROM c) AS anzahl, NULL AS nichts FROM c ORDER BY id",
          "SELECT id, vc FROM c WHERE id < 0",
          // Dates, decimals and floating-point numbers read as the stored read's driver reads them.
          "SELECT id, DATE('2026-02-28') + INTERVAL id DAY AS heute, TIMESTAMP('2026-01-02 03:04:05') AS jetzt, "
          "1.5 * id AS anteil, CAST(id AS DOUBLE) / 3 AS drittel, IF(id = 3, NULL, CURDATE()) AS manchmal FROM c "
          "ORDER BY id"}) {
        SCOPED_TRACE(sql);
        TSqlQuery stored(FConnection);
        stored.SetSQL(QString::fromUtf8(sql));
        stored.Open();
        TSqlQuery streamed(FConnection);
        streamed.SetSQL(QString::fromUtf8(sql));
        streamed.OpenStreamed();
        ASSERT_TRUE(streamed.Active());
        ASSERT_EQ(streamed.ColumnCount(), stored.ColumnCount());
        for (int i = 0; i < stored.ColumnCount(); ++i) {
            const std::string column = stored.FieldName(i).toStdString();
            EXPECT_EQ(streamed.FieldName(i), stored.FieldName(i));
            EXPECT_EQ(streamed.FieldType(i).MetaTypeId, stored.FieldType(i).MetaTypeId) << column;
            EXPECT_EQ(streamed.FieldType(i).NativeType, stored.FieldType(i).NativeType) << column;
            EXPECT_EQ(streamed.FieldType(i).Length, stored.FieldType(i).Length) << column;
            EXPECT_EQ(streamed.FieldType(i).Precision, stored.FieldType(i).Precision) << column;
        }
        int rows = 0;
        for (; !stored.Eof(); stored.Next(), streamed.Next(), ++rows) {
            ASSERT_FALSE(streamed.Eof()) << "row " << rows;
            for (int i = 0; i < stored.ColumnCount(); ++i) {
                const std::string where = "row " + std::to_string(rows) + ", column " + stored.FieldName(i).toStdString();
                EXPECT_EQ(streamed.FieldRefByIndex(i).metaType(), stored.FieldRefByIndex(i).metaType()) << where;
                EXPECT_EQ(streamed.FieldRefByIndex(i), stored.FieldRefByIndex(i)) << where;
            }
        }
        EXPECT_TRUE(streamed.Eof());
        EXPECT_EQ(streamed.RecordCount(), rows);
        EXPECT_EQ(streamed.FieldCount(), 0);
    }
}

// Whatever else runs on the connection after two rows of the stream, the stream goes on with all its rows as they
// were when it began, and the other statement gets its own result.
TEST_F(SqlQueryStream, AnotherStatementOnTheConnectionTakesTheRestFirst) {
    struct TFall {
        const char* Name;
        std::function<void(TSqlConnection&)> Run;
    };
    const std::vector<TFall> faelle = {
        {"a query's Open",
         [](TSqlConnection& connection) {
             TSqlQuery query(connection);
             query.SetSQL("SELECT COUNT(*) AS anzahl FROM n WHERE id > :von");
             query.SetParamAsInteger("von", 10);
             query.Open();
             EXPECT_EQ(query.FieldAsInteger("anzahl"), kZeilen - 10);
         }},
        {"an UPDATE of the rows still to come",
         [](TSqlConnection& connection) {
             TSqlQuery query(connection);
             query.SetSQL("UPDATE n SET text = 'neu' WHERE id > 100");
             EXPECT_EQ(query.ExecSQL(), kZeilen - 100);
         }},
        {"a transaction",
         [](TSqlConnection& connection) {
             connection.StartTransaction();
             TSqlQuery query(connection);
             query.SetSQL("UPDATE n SET text = 'neu' WHERE id = 1");
             query.ExecSQL();
             connection.Rollback();
         }},
        {"the server's version and the session's id",
         [](TSqlConnection& connection) {
             EXPECT_FALSE(connection.ServerVersion().isEmpty());
             EXPECT_GT(connection.ConnectionId(), 0);
         }},
        {"another streamed read",
         [](TSqlConnection& connection) {
             TSqlQuery query(connection);
             query.SetSQL("SELECT id, text FROM n WHERE id > 2990 ORDER BY id");
             query.OpenStreamed();
             EXPECT_EQ(ZeilenPruefen(query, 2991), 10);
         }},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        FDb.Exec("UPDATE n SET text = CONCAT('Zeile ', id)");
        TSqlQuery stream(FConnection);
        stream.SetSQL("SELECT id, text FROM n ORDER BY id");
        stream.OpenStreamed();
        ASSERT_EQ(stream.FieldAsInteger("id"), 1);
        stream.Next();
        fall.Run(FConnection);
        EXPECT_EQ(ZeilenPruefen(stream, 2), kZeilen - 1);
        EXPECT_EQ(stream.RecordCount(), kZeilen);
        EXPECT_THROW(stream.First(), ESqlError);
    }
}

// A stream left before its last row (closed, its query gone, the connection closed) leaves the connection ready for
// the next statement.
TEST_F(SqlQueryStream, LeftEarlyTheConnectionStaysInStep) {
    const auto naechsteAnweisung = [this] {
        if (!FConnection.IsOpen())
            FConnection.Open();
        TSqlQuery query(FConnection);
        query.SetSQL("SELECT text FROM n WHERE id = 7");
        query.Open();
        EXPECT_EQ(query.FieldAsString("text"), QStringLiteral("Zeile 7"));
    };
    const std::vector<std::pair<const char*, std::function<void(std::unique_ptr<TSqlQuery>&)>>> wege = {
        {"closed", [](std::unique_ptr<TSqlQuery>& query) { query->Close(); }},
        {"a new statement set", [](std::unique_ptr<TSqlQuery>& query) { query->SetSQL("SELECT 1"); }},
        {"destroyed", [](std::unique_ptr<TSqlQuery>& query) { query.reset(); }},
        {"the connection closed", [this](std::unique_ptr<TSqlQuery>&) { FConnection.Close(); }},
    };
    for (const auto& [name, verlassen] : wege) {
        SCOPED_TRACE(name);
        auto stream = std::make_unique<TSqlQuery>(FConnection);
        stream->SetSQL("SELECT id, text FROM n ORDER BY id");
        stream->OpenStreamed();
        for (int i = 0; i < 5; ++i)
            stream->Next();
        EXPECT_EQ(stream->FieldAsInteger("id"), 6);
        verlassen(stream);
        naechsteAnweisung();
    }
}

TEST_F(SqlQueryStream, FailuresNameTheStatementAndLeaveTheConnectionInStep) {
    const quint64 vorher = FConnection.SentTexts();
    struct TFall {
        const char* Sql;
        int Nummer;
        const char* Text;
    };
    for (const TFall& fall : {
             TFall{"SELECT id FROM gibtsnicht", 1146, "Die Daten wurden nicht gelesen"},
             TFall{"SELECT id FROM n WHERE id < 3; SELECT 2", 0, "takes one statement"},
         }) {
        SCOPED_TRACE(fall.Sql);
        CapturedLog log;
        TSqlQuery query(FConnection);
        query.SetSQL(QString::fromUtf8(fall.Sql));
        try {
            query.OpenStreamed();
            while (!query.Eof())
                query.Next();
            ADD_FAILURE() << "no error";
        } catch (const ESqlError& e) {
            EXPECT_EQ(e.ErrorNumber(), fall.Nummer);
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(fall.Text))) << e.Message().toStdString();
            EXPECT_FALSE(e.Message().contains(QString::fromUtf8(fall.Sql))) << e.Message().toStdString();
            EXPECT_TRUE(log.Text().contains(QStringLiteral("TSqlQuery: [Prepare] ") + QString::fromUtf8(fall.Sql)))
                << log.Text().toStdString();
        }
        TSqlQuery danach(FConnection);
        danach.SetSQL("SELECT COUNT(*) AS anzahl FROM n");
        danach.Open();
        EXPECT_EQ(danach.FieldAsInteger("anzahl"), kZeilen);
    }
    // Each text was sent once, and each following count.
    EXPECT_EQ(FConnection.SentTexts() - vorher, 4u);
}

} // namespace
} // namespace verko::test
