// A query's rows as a table in a tree widget: titles, hidden and wide columns, the red columns with their sum, and
// truth values; the rows come from real result sets of the test server.
#include "controls/TreeTableHelper.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "support/QStringPrinter.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Runs the helper against real result sets of one small table and reads back what the widget then
// shows. A test inserts rows and calls Fill, which opens a select on the shared connection, hands
// it to the helper and returns the number the helper reports. FTree outlives a single Fill, so a
// second call within a test also shows what becomes of the earlier rows.
class TreeTableHelperTest : public ::testing::Test {
protected:
    TreeTableHelperTest() {
        FDb.Exec("CREATE TABLE t (Id INT, Bezeichnung VARCHAR(40), Aktiv TINYINT(1), `Keine Angabe` INT, leer INT, "
                 "Anzahl INT)");
        FConnection.Open(SqlParamsFor(FDb));
    }

    // The tree filled from a select on table t.
    int Fill(const QString& where) {
        TSqlQuery query(FConnection);
        query.SetSQL(QStringLiteral("SELECT * FROM t ") + where + QStringLiteral(" ORDER BY Id"));
        query.Open();
        // No test expects -1, so a helper that leaves count unwritten is noticed.
        int count = -1;
        TTreeTableHelper::Instance().SetupTree(FTree, query, count);
        return count;
    }

    QStringList Row(int index) const {
        QStringList texts;
        for (int i = 0; i < FTree.columnCount(); ++i)
            texts << FTree.topLevelItem(index)->text(i);
        return texts;
    }

    // Declared before FConnection and so destroyed after it: the connection goes away while its
    // database still exists.
    TestDatabase FDb;
    TSqlConnection FConnection;
    QTreeWidget FTree;
};

TEST_F(TreeTableHelperTest, ShowsRowsWithTheColumnRules) {
    FDb.Exec("INSERT INTO t VALUES (1, 'Klasse 5a', 1, 2, 1, 20), (2, 'Klasse 6b', 0, 0, 0, 18), "
             "(3, NULL, NULL, 0, NULL, 0)");
    // The 3 is the sum over the two red columns: 2 + 1 from the first row, 0 + 0 from the second,
    // 0 and a NULL that adds nothing from the third. Anzahl stays out of it.
    EXPECT_EQ(Fill(QString()), 3);

    ASSERT_EQ(FTree.columnCount(), 6);
    QStringList titles;
    for (int i = 0; i < 6; ++i)
        titles << FTree.headerItem()->text(i);
    EXPECT_EQ(titles, QStringList({"Id", "Bezeichnung", "Aktiv", "Keine Angabe", "leer", "Anzahl"}));
    ASSERT_EQ(FTree.topLevelItemCount(), 3);
    EXPECT_EQ(Row(0), QStringList({"1", "Klasse 5a", "Ja", "2", "1", "20"}));
    EXPECT_EQ(Row(1), QStringList({"2", "Klasse 6b", "Nein", "0", "0", "18"}));
    // NULL gives an empty text, also in the truth column, where 0 reads "Nein".
    EXPECT_EQ(Row(2), QStringList({"3", "", "", "0", "", "0"}));

    EXPECT_TRUE(FTree.isColumnHidden(0));
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(FTree.isColumnHidden(i)) << i;
    EXPECT_EQ(FTree.columnWidth(1), 400);
    const QFontMetrics metrics(FTree.header()->font());
    EXPECT_EQ(FTree.columnWidth(5), metrics.horizontalAdvance(QStringLiteral("Anzahl")) + 12);
    for (int column : {3, 4})
        EXPECT_EQ(FTree.topLevelItem(0)->foreground(column).color(), QColor(Qt::red)) << column;
    EXPECT_NE(FTree.topLevelItem(0)->foreground(5).color(), QColor(Qt::red));
}

TEST_F(TreeTableHelperTest, HidesTheRedColumnsWhenTheirSumIsZeroAndClearsEarlierContent) {
    FDb.Exec("INSERT INTO t VALUES (1, 'Klasse 5a', 1, 2, 1, 20), (2, 'Klasse 6b', 0, 0, 0, 18)");
    // Two rows still give 3 (2 + 1 + 0 + 0), so the result is the sum and not the number of rows.
    EXPECT_EQ(Fill(QString()), 3);
    // Only the row with 0 in both red columns is left, so the sum is 0 and both get hidden.
    EXPECT_EQ(Fill(QStringLiteral("WHERE Id = 2")), 0);
    ASSERT_EQ(FTree.topLevelItemCount(), 1);
    EXPECT_TRUE(FTree.isColumnHidden(3));
    EXPECT_TRUE(FTree.isColumnHidden(4));
    EXPECT_FALSE(FTree.isColumnHidden(5));

    // No row: the columns still have their titles.
    EXPECT_EQ(Fill(QStringLiteral("WHERE Id = 99")), 0);
    EXPECT_EQ(FTree.topLevelItemCount(), 0);
    EXPECT_EQ(FTree.columnCount(), 6);
}

} // namespace
} // namespace verko::test
