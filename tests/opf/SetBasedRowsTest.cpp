// The joined statements of set-based save visitors on the test server: which statement texts join, and that a
// joined INSERT and a joined UPDATE store exactly what the rows' own statements store, for values of every kind a
// visitor binds (NULL first, texts with quotes, backslashes, colons and line breaks, floats, dates, 64-bit
// numbers, booleans), with the rows an UPDATE matched counted.
#include "opf/SetBasedRows.h"
#include "opf/OpfTestSupport.h"
#include "opf/Query.h"

#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace verko::test {
namespace {

// An INSERT joins when it has one row of values, where a function such as uuid() may stand beside
// the parameters. An UPDATE joins when its assigned values and its conditions are bare parameters
// and the conditions are linked by AND. So a constant, a text, an expression, OR, a subquery or a
// missing WHERE keeps an UPDATE out, and ON DUPLICATE KEY, a SELECT, a second row or a second
// statement keeps an INSERT out.
TEST(SetBasedRowsForm, OnlyOneRowInsertsAndUpdatesOfParametersJoin) {
    const struct {
        const char* name;
        const char* sql;
        bool joinable;
    } cases[] = {
        {"insert of parameters", "INSERT INTO t (  Id, UpdateCount, Name ) VALUES (  :Id, :UpdateCount, :Name )", true},
        {"insert with a function among the values", "INSERT INTO person ( Id, guid ) VALUES ( :Id, uuid())", true},
        {"insert that updates on a duplicate key",
         "INSERT INTO t (Id, Name) VALUES (:Id, :Name) ON DUPLICATE KEY UPDATE Name = :Name", false},
        {"insert from a select", "INSERT INTO t (Id, Name) SELECT :Id, Name FROM u", false},
        {"two statements", "INSERT INTO t (Id) VALUES (:Id); INSERT INTO u (Id) VALUES (:Id)", false},
        {"insert with a parameter before the values", "INSERT INTO t (Id) VALUES (:Id) , (:Id2)", false},
        {"guarded update",
         "UPDATE t SET   UpdateCount = :NewUpdateCount,  Name = :Name \n, Stufe = :Stufe \nWHERE  (Id = :Id) AND "
         "(UpdateCount = :UpdateCount) ",
         true},
        {"update by key", "UPDATE schueler SET   Name = :Name,   Art = :Art WHERE  Id = :Id", true},
        {"update of an expression", "UPDATE t SET UpdateCount = UpdateCount + 1 WHERE Id = :Id", false},
        {"update to a constant", "UPDATE person SET UpdateCount = :NewUpdateCount, Deleted = True WHERE Id = :Id",
         false},
        {"update with a text", "UPDATE t SET Name = :Name WHERE Id = :Id AND Art = 'x'", false},
        {"update of several rows at once", "UPDATE t SET Name = :Name WHERE Id = :Id OR Id = :Id2", false},
        {"update by a subquery", "UPDATE t SET Name = :Name WHERE Id IN (SELECT Id FROM u WHERE Art = :Art)", false},
        {"update without a condition", "UPDATE t SET Name = :Name", false},
        {"delete", "DELETE FROM t WHERE Id = :Id", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TtiSetBasedRows::Joinable(QString::fromUtf8(c.sql)), c.joinable) << c.name;
}

// One row's values; a missing one is bound as NULL.
struct TWerte {
    std::optional<QString> Text;
    std::optional<double> Zahl;
    std::optional<TDateTime> Datum;
    std::optional<qint64> Gross;
    std::optional<bool> Flag;
};

// Keeps two tables with the same columns: "einzeln" receives each row's own statement,
// "mengenweise" the joined one. Equal contents afterwards mean that joining changed nothing in the
// stored data.
class SetBasedRowsTest : public ::testing::Test {
protected:
    SetBasedRowsTest() {
        for (const char* tabelle : {"einzeln", "mengenweise"})
            FDb.Db().Exec(QStringLiteral("CREATE TABLE %1 (Id INT NOT NULL PRIMARY KEY, UpdateCount INT NOT NULL, "
                                         "Text VARCHAR(300) NULL, Zahl FLOAT NULL, Datum DATETIME NULL, Gross BIGINT "
                                         "NULL, Flag TINYINT(1) NULL)")
                              .arg(QLatin1String(tabelle)));
    }

    // Binds the key and the five nullable columns; the version parameters are left to the caller
    // because the INSERT and UPDATE templates differ in them.
    static void Binden(TtiQuery& query, int id, const TWerte& w) {
        query.SetParamAsInteger(QStringLiteral("Id"), id);
        const auto nichts = [&](const char* name) { query.SetParamIsNull(QString::fromLatin1(name), true); };
        // Asks whether a value is present, not whether it is empty: an empty text, a 0 or a false
        // still goes through its typed setter.
        w.Text ? query.SetParamAsString(QStringLiteral("Text"), *w.Text) : nichts("Text");
        w.Zahl ? query.SetParamAsFloat(QStringLiteral("Zahl"), *w.Zahl) : nichts("Zahl");
        w.Datum ? query.SetParamAsDateTime(QStringLiteral("Datum"), *w.Datum) : nichts("Datum");
        w.Gross ? query.SetParamAsInt64(QStringLiteral("Gross"), *w.Gross) : nichts("Gross");
        w.Flag ? query.SetParamAsBoolean(QStringLiteral("Flag"), *w.Flag) : nichts("Flag");
    }

    // Each row's statement on table "einzeln", the rows joined on "mengenweise"; the joined statement's rows
    // affected. Each row kept gives back its own statement (sent when the joined one is refused).
    qint64 Schreiben(const QString& vorlage, const std::vector<TWerte>& zeilen, int version) {
        TtiSetBasedRows menge;
        QStringList eigene;
        // Row i gets key i + 1, so five rows use Ids 1 to 5 and a later call addresses the same
        // rows. One query object serves both tables, so what the set needs has to be taken before
        // the next SetSQLText.
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            for (const char* tabelle : {"einzeln", "mengenweise"}) {
                FQuery->SetSQLText(vorlage.arg(QLatin1String(tabelle)));
                Binden(*FQuery, int(i) + 1, zeilen[i]);
                FQuery->SetParamAsInteger(QStringLiteral("UpdateCount"), version);
                // Just the UPDATE template has this parameter: it looks for version and writes
                // version + 1, for example 0 and then 1.
                if (FQuery->ParamNames().contains(QStringLiteral("NewUpdateCount"), Qt::CaseInsensitive))
                    FQuery->SetParamAsInteger(QStringLiteral("NewUpdateCount"), version + 1);
                if (QLatin1String(tabelle) == QLatin1String("einzeln")) {
                    FQuery->ExecSQL();
                } else {
                    EXPECT_TRUE(menge.Accepts(FQuery->SqlQuery())) << "row " << i;
                    menge.Add(FQuery->SqlQuery(), nullptr);
                    // The rendered text is kept now, while the query still holds this row's
                    // values, for the comparison with Statement() below.
                    eigene << FQuery->SqlQuery().RenderedSQL().trimmed();
                }
            }
        }
        EXPECT_EQ(menge.Count(), zeilen.size());
        // The joined text has to be fetched before Take, which hands out the rows and leaves the
        // set empty.
        FQuery->SetSQLText(menge.JoinedStatement());
        const qint64 betroffen = FQuery->ExecSQL();
        const std::vector<TtiSetBasedRows::TRow> genommen = menge.Take();
        EXPECT_TRUE(genommen.size() == zeilen.size() && menge.IsEmpty());
        // Both bounds are needed: a size mismatch has only been reported by the EXPECT_TRUE above,
        // which does not stop the method.
        for (std::size_t i = 0; i < genommen.size() && i < std::size_t(eigene.size()); ++i)
            EXPECT_EQ(genommen[i].Statement().trimmed().toStdString(), eigene[qsizetype(i)].toStdString())
                << "row " << i;
        return betroffen;
    }

    // Renders a table as one line per row, cells separated by a bar, so two tables compare with a
    // single EXPECT_EQ. The order by Id lines the rows up, and NULL is written out so that it
    // differs from an empty text.
    QStringList Inhalt(const char* tabelle) const {
        QSqlQuery query(FDb.Db().Raw());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(QLatin1String(tabelle))));
        QStringList zeilen;
        while (query.next()) {
            QStringList zellen;
            for (int i = 0; i < query.record().count(); ++i)
                zellen << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            zeilen << zellen.join(QLatin1Char('|'));
        }
        return zeilen;
    }

    OpfTestDatabase FDb;
    TtiDatabaseLock FLock{FDb.Pool()};
    std::unique_ptr<TtiQuery> FQuery = FLock.Database().CreateQuery();
};

TEST_F(SetBasedRowsTest, JoinedRowsStoreWhatTheRowsOwnStatementsStore) {
    // The first row is all NULL, so the joined statement opens with a row without typed values.
    // The second holds a number above 32 bits and a text containing :Text, which must stay text
    // and not turn into a parameter. The fourth has 280 characters outside ASCII, within the
    // column's 300.
    const std::vector<TWerte> zeilen = {
        {},
        {QStringLiteral("O'Neill \\ Groß: \"zwei\"\r\nZeile :Text"), 12.35, TDateTime::EncodeDate(2016, 8, 1),
         (qint64(1) << 40) + 3, true},
        {QString(), 1e-7, TDateTime::EncodeDate(1899, 12, 30), -1, false},
        {QString(280, QChar(0x00e4)), -123456.75, TDateTime(TDateTime::EncodeDate(2024, 2, 29).Value() + 0.5), 0, {}},
        {QStringLiteral("kurz"), {}, {}, {}, true},
    };
    const QString einfuegen = QStringLiteral("INSERT INTO %1 (Id, UpdateCount, Text, Zahl, Datum, Gross, Flag) "
                                             "VALUES (:Id, :UpdateCount, :Text, :Zahl, :Datum, :Gross, :Flag)");
    EXPECT_EQ(Schreiben(einfuegen, zeilen, 0), qint64(zeilen.size()));
    EXPECT_EQ(Inhalt("mengenweise"), Inhalt("einzeln"));
    EXPECT_EQ(Inhalt("einzeln").size(), qsizetype(zeilen.size()));

    // Each row gets the values of the one after it, the first row's NULLs last.
    std::vector<TWerte> gedreht(zeilen.begin() + 1, zeilen.end());
    gedreht.push_back(zeilen.front());
    const QString aendern = QStringLiteral("UPDATE %1 SET UpdateCount = :NewUpdateCount, Text = :Text, Zahl = :Zahl, "
                                           "Datum = :Datum, Gross = :Gross, Flag = :Flag WHERE (Id = :Id) AND "
                                           "(UpdateCount = :UpdateCount)");
    // The rows were inserted with version 0, so 0 matches all five and leaves each at 1. As the
    // version changes in each matched row, matched and changed rows are the same number.
    EXPECT_EQ(Schreiben(aendern, gedreht, 0), qint64(gedreht.size())) << "every row's key and version matched";
    EXPECT_EQ(Inhalt("mengenweise"), Inhalt("einzeln"));
    // This is row 1 as inserted; the two tables would also be equal if neither had been updated,
    // so the change itself is checked.
    EXPECT_NE(Inhalt("einzeln").first(), QStringLiteral("1|0|NULL|NULL|NULL|NULL|NULL")) << "changed";

    // A row whose version moved on is not matched, and the rows affected say so.
    FDb.Db().Exec(QStringLiteral("UPDATE mengenweise SET UpdateCount = 7 WHERE Id = 3"));
    // The same change goes to both tables, or the comparison below would differ for a reason of
    // its own.
    FDb.Db().Exec(QStringLiteral("UPDATE einzeln SET UpdateCount = 7 WHERE Id = 3"));
    // Ids 1, 2, 4 and 5 stand at version 1 and match; Id 3 stands at 7 and keeps its values, so 4
    // of 5 rows are affected.
    EXPECT_EQ(Schreiben(aendern, zeilen, 1), qint64(zeilen.size()) - 1);
    EXPECT_EQ(Inhalt("mengenweise"), Inhalt("einzeln"));
}

// An update of the same key twice is not joined with the first: the second is a change of what the first wrote.
TEST_F(SetBasedRowsTest, TheSameKeyTwiceStartsANewSet) {
    TtiSetBasedRows menge;
    for (int i = 0; i < 2; ++i) {
        FQuery->SetSQLText(QStringLiteral("UPDATE einzeln SET Text = :Text WHERE Id = :Id"));
        FQuery->SetParamAsString(QStringLiteral("Text"), QString::number(i));
        FQuery->SetParamAsInteger(QStringLiteral("Id"), 1);
        // The empty set takes the first update of Id 1; the second has the same text but a key
        // already held, so it is refused and not added.
        EXPECT_EQ(menge.Accepts(FQuery->SqlQuery()), i == 0) << i;
        if (i == 0)
            menge.Add(FQuery->SqlQuery(), nullptr);
    }
    FQuery->SetSQLText(QStringLiteral("UPDATE einzeln SET Text = :Text WHERE Id = :Id"));
    FQuery->SetParamAsString(QStringLiteral("Text"), QStringLiteral("x"));
    FQuery->SetParamAsInteger(QStringLiteral("Id"), 2);
    EXPECT_TRUE(menge.Accepts(FQuery->SqlQuery())) << "another key joins";
    FQuery->SetSQLText(QStringLiteral("UPDATE mengenweise SET Text = :Text WHERE Id = :Id"));
    FQuery->SetParamAsString(QStringLiteral("Text"), QStringLiteral("x"));
    FQuery->SetParamAsInteger(QStringLiteral("Id"), 2);
    // Id 2 was accepted above but never added, so the key is free and only the other table name
    // causes the refusal.
    EXPECT_FALSE(menge.Accepts(FQuery->SqlQuery())) << "another statement text does not";
}

} // namespace
} // namespace verko::test
