// The list report on a query of the server: the texts of its values (truth values, dates, course levels, NULL),
// the abbreviated heads, and the query left as the report found it (closed again when the report opened it).
#include "FreierReportTestSupport.h"
#include "ReportsTestSupport.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "reports/FreierReport.h"

#include <gtest/gtest.h>

using namespace verko::test;

// The same path as in the layout tests, but with values as the server delivers them, so the types
// of the fields decide how a value is printed. The table is temporary and exists only on its
// connection, so setup and query must share one.
TEST(FreierReportQueryTest, PrintsTheRowsOfAServerQueryAsTheReportViewShowsThem) {
    TestDatabase db;
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    TSqlQuery setup(connection);
    // The second row has 0 as truth value and NULL in the date and the level. This keeps a false
    // value, printed as "Falsch", apart from a missing one, printed as nothing.
    setup.SetSQL(QStringLiteral(
        "CREATE TEMPORARY TABLE liste (GruppeID int, SchuelerNachname varchar(30), SchuelerBildVorhanden tinyint(1), "
        "Geburtsdatum date, Niveau int);"
        "INSERT INTO liste VALUES (5, 'Meier', 1, '2011-04-03', 3), (5, 'Özdemir', 0, NULL, NULL)"));
    setup.ExecSQL();

    TSqlQuery query(connection);
    // The query selects GruppeID as well, which the report needs though it is not printed. The
    // ORDER BY fixes the order of the rows, on which the expected list depends.
    query.SetSQL(QStringLiteral("SELECT * FROM liste ORDER BY SchuelerNachname"));
    TTestDrucker drucker;
    // "Fehlt" is not in the table and gives a heading with empty cells.
    const QStringList spalten = {QStringLiteral("SchuelerNachname"), QStringLiteral("SchuelerBildVorhanden"),
                                 QStringLiteral("Geburtsdatum"), QStringLiteral("Niveau"), QStringLiteral("Fehlt")};
    {
        // The block ends the first report before the query is opened again below.
        tFreierReport report(QStringLiteral("Liste"), false, spalten, query, nullptr, &drucker);
        report.Datum = QDate(2026, 12, 16);
        report.Execute();
        ASSERT_EQ(report.Seiten().Count(), 1);
        // School and year were not set, hence the empty first and third texts. Then come five
        // headings, five texts for each row and the total. The three empty texts after "Falsch"
        // are the two NULL values and the missing column.
        EXPECT_EQ(Texte(report.Seiten().GetSeite(0)), (QStringList{"",
                                                                   "16.12.2026",
                                                                   "",
                                                                   "Liste",
                                                                   "ShNachname",
                                                                   "ShBildVorhanden",
                                                                   "Geburtsdatum",
                                                                   "Niveau",
                                                                   "Fehlt",
                                                                   "Meier",
                                                                   "Wahr",
                                                                   "03.04.2011",
                                                                   "E-Kurs",
                                                                   "",
                                                                   QString::fromUtf8("Özdemir"),
                                                                   "Falsch",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "Summe: 2",
                                                                   "Seite: 1/1"}));
        EXPECT_FALSE(query.Active()); // opened by the report, so closed by it
    }

    // An open query stays open, and is read from its first row whatever row it stood on.
    query.Open();
    // Moves past Meier, the first row. The name can appear on the page only if the report goes
    // back to the start before it reads.
    query.Next();
    tFreierReport report(QStringLiteral("Liste"), false, {QStringLiteral("SchuelerNachname")}, query, nullptr,
                         &drucker);
    report.Execute();
    // The report did not open this query, so it must not close it: the caller may still be working
    // with it.
    EXPECT_TRUE(query.Active());
    EXPECT_TRUE(Texte(report.Seiten().GetSeite(0)).contains(QStringLiteral("Meier")));
}
