// A sorted combo box of names (places, persons) against the server: the surnames of the awkward classes, added one
// by one and sorted afterwards, stand as the server's ORDER BY puts them (Öztürk before Oz, Ueckermann beside
// Ückermann); names the server takes for equal may stand in either order.
#include "support/AwkwardStoredData.h"

#include "controls/SortedComboBox.h"

#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <map>

namespace verko::test {
namespace {

TEST(SortedComboBoxNamenTest, NamesStandInTheServersOrder) {
    TestDatabase db;
    awkward::Klasse(db);
    awkward::SeltsameKlasse(db);
    awkward::Namensvarianten(db);
    std::map<QString, int> rang; // surname -> the server's rank (equal names share one)
    QStringList namen;           // in the order the rows come, which is not the sorted one
    QSqlQuery lesen(db.Raw());
    ASSERT_TRUE(lesen.exec(QStringLiteral("SELECT Nachname, DENSE_RANK() OVER (ORDER BY Nachname) FROM person "
                                          "WHERE Nachname IS NOT NULL ORDER BY Id DESC")));
    while (lesen.next()) {
        namen << lesen.value(0).toString();
        rang[namen.last()] = lesen.value(1).toInt();
    }
    ASSERT_GT(namen.size(), 20);
    ASSERT_LT(rang.at(QStringLiteral("Öztürk")), rang.at(QStringLiteral("Oz")));

    TSortedComboBox eingefuegt;
    eingefuegt.SetSorted(true);
    TSortedComboBox sortiert;
    for (const QString& name : namen) {
        eingefuegt.AddItem(name);
        sortiert.AddItem(name);
    }
    sortiert.SetSorted(true);
    for (const TSortedComboBox* box : {&eingefuegt, &sortiert}) {
        ASSERT_EQ(box->count(), namen.size());
        QStringList reihe;
        int vorher = 0;
        for (int i = 0; i < box->count(); ++i) {
            const int r = rang.at(box->itemText(i));
            reihe << QStringLiteral("%1 %2").arg(r).arg(box->itemText(i));
            EXPECT_LE(vorher, r) << "item " << i << (box == &sortiert ? " (sorted afterwards)" : " (added)");
            vorher = r;
        }
        EXPECT_FALSE(HasFailure()) << reihe.join('|').toStdString();
    }
}

} // namespace
} // namespace verko::test
