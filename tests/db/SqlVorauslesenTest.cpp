// Reading ahead: the next block's statement, sent ahead on connections of its own, answers the caller's query with
// the rows and column types its own statement reads. A text that differs, a change on the connection, a
// transaction, a connection ahead that cannot be had or a mark the statement writes otherwise leave the caller to
// send its statement itself, and it reads what is stored then.
#include "db/SqlVorauslesen.h"
#include "SqlTestConnection.h"
#include "db/SqlQuery.h"

#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

class SqlVorauslesenTest : public ::testing::Test {
public: // the cases' steps (lambdas) act on the fixture
    SqlVorauslesenTest() {
        FDb.Exec("CREATE TABLE zeile (id INT PRIMARY KEY, name VARCHAR(40), wert DECIMAL(8,2), tag DATE, "
                 "daten BLOB, leer INT)");
        // Each row's cells differ, so that a row of another statement shows.
        FDb.Exec("INSERT INTO zeile SELECT seq, CONCAT('Zeile ', seq, ' Größe'), seq / 4, "
                 "DATE_ADD('2024-01-01', INTERVAL seq DAY), REPEAT(CHAR(65 + seq % 26), seq), NULL FROM seq_1_to_40");
        FConnection.Open(SqlParamsFor(FDb));
    }

    // The rows of the identifiers `json` as the caller's query reads them, each with its cells and their types.
    QStringList Lesen(const QString& json) {
        TSqlQuery query(FConnection);
        query.SetSQL("SELECT z.* FROM zeile z WHERE z.id IN (SELECT j.Id FROM JSON_TABLE(:Ids, '$[*]' COLUMNS "
                     "(Id INT PATH '$')) j) ORDER BY z.id");
        query.SetParamAsString("Ids", json);
        query.Open();
        QStringList zeilen;
        for (; !query.Eof(); query.Next()) {
            QString zeile;
            for (int i = 0; i < query.ColumnCount(); ++i)
                zeile +=
                    QStringLiteral("%1=%2:%3:%4;")
                        .arg(query.FieldName(i), query.FieldIsNullByIndex(i) ? QStringLiteral("NULL")
                                                                             : query.FieldValueByIndex(i).toString())
                        .arg(query.FieldType(i).MetaTypeId)
                        .arg(query.FieldType(i).NativeType);
            zeilen << zeile;
        }
        return zeilen;
    }

    void Aendern(const QString& sql) {
        TSqlQuery query(FConnection);
        query.SetSQL(sql);
        query.ExecSQL();
    }

    TestDatabase FDb;
    TSqlConnection FConnection;
};

TEST_F(SqlVorauslesenTest, TheNextBlocksReadIsTakenFromWhatWasReadAheadWithTheRowsOfItsOwnStatement) {
    const QStringList zweiter = Lesen("[4,5,6]");
    const QStringList dritter = Lesen("[40,7,8]");
    ASSERT_EQ(zweiter.size(), 3);
    ASSERT_EQ(dritter.size(), 3);

    TSqlVorauslesen voraus;
    voraus.Merkmal("[1,2,3]");
    EXPECT_EQ(Lesen("[1,2,3]").size(), 3);
    const std::uint64_t vorher = TSqlVorauslesen::Genommen();
    voraus.Vorauslesen("[4,5,6]");
    EXPECT_EQ(Lesen("[4,5,6]"), zweiter);
    EXPECT_EQ(TSqlVorauslesen::Genommen(), vorher + 1);
    // The text taken counts as the block's own for the block after it.
    voraus.Vorauslesen("[40,7,8]");
    EXPECT_EQ(Lesen("[40,7,8]"), dritter);
    EXPECT_EQ(TSqlVorauslesen::Genommen(), vorher + 2);
}

TEST_F(SqlVorauslesenTest, WhatCannotBeTakenIsSentByTheCallerAndReadsWhatIsStoredThen) {
    const struct {
        const char* Name;
        const char* Merkmal;
        const char* Naechstes;
        // Between reading ahead and the caller's read; returns the identifiers the caller reads.
        std::function<QString(SqlVorauslesenTest&)> Dazwischen;
        const char* Erwartet; // a part of the second row the caller reads
    } faelle[] = {
        {"another text", "[1,2,3]", "[4,5,6]", [](SqlVorauslesenTest&) { return QStringLiteral("[4,5,9]"); },
         "name=Zeile 5 Größe"},
        {"a change on the connection", "[1,2,3]", "[4,5,6]",
         [](SqlVorauslesenTest& t) {
             t.Aendern("UPDATE zeile SET name = 'geändert' WHERE id = 5");
             return QStringLiteral("[4,5,6]");
         },
         "name=geändert"},
        {"a transaction", "[1,2,3]", "[4,5,6]",
         [](SqlVorauslesenTest& t) {
             t.FConnection.StartTransaction();
             return QStringLiteral("[4,5,6]");
         },
         "name=Zeile 5 Größe"},
        {"no connection ahead", "[1,2,3]", "[4,5,6]", [](SqlVorauslesenTest&) { return QStringLiteral("[4,5,6]"); },
         "name=Zeile 5 Größe"},
        // Numbers as JSON strings: their quotes are written escaped in the statement.
        {"a mark written otherwise", "[\"1\",\"2\",\"3\"]", "[\"4\",\"5\",\"6\"]",
         [](SqlVorauslesenTest&) { return QStringLiteral("[\"4\",\"5\",\"6\"]"); }, "name=Zeile 5 Größe"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        Aendern("UPDATE zeile SET name = 'Zeile 5 Größe' WHERE id = 5");
        const QString passwort = FConnection.Params().Password;
        {
            if (QByteArray(f.Name) == "no connection ahead")
                FConnection.Params().Password = QStringLiteral("falsch"); // the open connection stays as it is
            TSqlVorauslesen voraus;
            voraus.Merkmal(QString::fromUtf8(f.Merkmal));
            EXPECT_EQ(Lesen(QString::fromUtf8(f.Merkmal)).size(), 3);
            const std::uint64_t vorher = TSqlVorauslesen::Genommen();
            voraus.Vorauslesen(QString::fromUtf8(f.Naechstes));
            const QStringList zeilen = Lesen(f.Dazwischen(*this));
            ASSERT_EQ(zeilen.size(), 3);
            EXPECT_TRUE(zeilen[1].contains(QString::fromUtf8(f.Erwartet))) << zeilen[1].toStdString();
            EXPECT_EQ(TSqlVorauslesen::Genommen(), vorher);
        }
        FConnection.Params().Password = passwort;
        FConnection.Rollback();
    }
}

// The connections ahead are killed on the server after they have answered one block: the next block's statements
// fail there, and the caller sends them itself.
TEST_F(SqlVorauslesenTest, ConnectionsAheadLostOnTheWayLeaveTheReadsToTheCaller) {
    const QStringList dritter = Lesen("[7,8,9]");
    TSqlVorauslesen voraus;
    voraus.Merkmal("[1,2,3]");
    Lesen("[1,2,3]");
    voraus.Vorauslesen("[4,5,6]");
    const std::uint64_t vorher = TSqlVorauslesen::Genommen();
    Lesen("[4,5,6]");
    ASSERT_EQ(TSqlVorauslesen::Genommen(), vorher + 1) << "the connections ahead were not there";

    // Every session of this database but the caller's and the fixture's own, once all of them have logged in.
    const qint64 eigene = FDb.Scalar("SELECT CONNECTION_ID()").toLongLong();
    const QString andere = QStringLiteral("FROM information_schema.PROCESSLIST WHERE DB = '%1' AND ID NOT IN (%2, %3)")
                               .arg(FDb.Name())
                               .arg(eigene)
                               .arg(FConnection.ConnectionId());
    for (int i = 0; i < 2000 && FDb.Scalar("SELECT COUNT(*) " + andere).toInt() < TSqlVorauslesen::kVerbindungen; ++i)
        QThread::msleep(5);
    QSqlQuery sitzungen(FDb.Raw());
    ASSERT_TRUE(sitzungen.exec("SELECT ID " + andere));
    int getoetet = 0;
    while (sitzungen.next()) {
        FDb.Exec(QStringLiteral("KILL CONNECTION %1").arg(sitzungen.value(0).toLongLong()));
        ++getoetet;
    }
    EXPECT_EQ(getoetet, TSqlVorauslesen::kVerbindungen);

    voraus.Vorauslesen("[7,8,9]");
    EXPECT_EQ(Lesen("[7,8,9]"), dritter);
    EXPECT_EQ(TSqlVorauslesen::Genommen(), vorher + 1);
}

} // namespace
} // namespace verko::test
