// The client's order of names against the server's: for every pair of the stored names of the awkward classes (and
// of a few scripts besides), the name comparison gives the sign that the server's collation gives them.
#include "support/AwkwardStoredData.h"

#include "base/NamensOrdnung.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <map>

namespace verko::test {
namespace {

// The server computes the expected sign for each pair itself, so no expected order is written down
// here.
TEST(NamensOrdnungTest, EveryPairOfNamesComparesAsOnTheServer) {
    TestDatabase db;
    awkward::Klasse(db);
    awkward::SeltsameKlasse(db);
    awkward::Namensvarianten(db);
    // The column's collation decides what STRCMP returns below, so it is fixed here and not left
    // to the database's default.
    db.Exec(QStringLiteral("CREATE TABLE namen (Id INT PRIMARY KEY, Name VARCHAR(100)) "
                           "DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_german2_ci"));
    // NULL names stay out: STRCMP would give NULL for them, which toInt() turns into 0, the sign
    // for equal.
    db.Exec(QStringLiteral("INSERT INTO namen SELECT Id, Nachname FROM person WHERE Nachname IS NOT NULL"));
    // The offset keeps both names of one person apart under the primary key: person 501 gives rows
    // 501 and 100501.
    db.Exec(QStringLiteral("INSERT INTO namen SELECT Id + 100000, Rufname FROM person WHERE Rufname IS NOT NULL"));
    // Beside the fixture's: trailing blanks, accents, letters of other alphabets, other scripts and a character
    // beyond the basic plane.
    const char* const weitere[] = {"Oz ",
                                   "Oz  ",
                                   "Öz",
                                   "oe",
                                   "Émile",
                                   "Emile",
                                   "Çelik",
                                   "Celik",
                                   "Łukasz",
                                   "Lukasz",
                                   "Søren",
                                   "Soren",
                                   "Ærø",
                                   "Aero",
                                   "Nguyễn",
                                   "Nguyen",
                                   "O’Neil",
                                   "O'Neil",
                                   "Παπαδόπουλος",
                                   "Иванов",
                                   "Ivanov",
                                   "כהן",
                                   "عباس",
                                   "王",
                                   "李",
                                   "Ab\xF0\x9F\x98\x80",
                                   "Ab\xF0\x9F\x8C\x88"};
    // Incremented before use, so the first extra name gets 900001, which must lie above the ids
    // copied from the fixture.
    int id = 900000;
    for (const char* name : weitere) {
        QSqlQuery insert(db.Raw());
        insert.prepare(QStringLiteral("INSERT INTO namen (Id, Name) VALUES (?, ?)"));
        insert.addBindValue(++id);
        // Bound as a value, so the apostrophe in O'Neil needs no escaping; the four escaped bytes
        // of the last two names decode to one character each.
        insert.addBindValue(QString::fromUtf8(name));
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }

    std::map<int, QString> namen;
    QSqlQuery lesen(db.Raw());
    ASSERT_TRUE(lesen.exec(QStringLiteral("SELECT Id, Name FROM namen")));
    while (lesen.next())
        namen[lesen.value(0).toInt()] = lesen.value(1).toString();
    // Keeps the pair loop from passing on too little data: 27 names come from the list above, so
    // the fixture must supply at least 34.
    ASSERT_GT(namen.size(), 60u);

    QSqlQuery paare(db.Raw());
    // The join has no condition, so 61 names give 3721 rows: each pair in both directions and each
    // name against itself.
    ASSERT_TRUE(paare.exec(QStringLiteral("SELECT a.Id, b.Id, STRCMP(a.Name, b.Name) FROM namen a JOIN namen b")));
    int abweichend = 0;
    while (paare.next()) {
        const QString& a = namen.at(paare.value(0).toInt());
        const QString& b = namen.at(paare.value(1).toInt());
        const int server = paare.value(2).toInt();
        // Compares the value, not just its sign, so the client must return exactly -1, 0 or 1 as
        // STRCMP does. The counter rises only on a mismatch, and just the first 20 are printed.
        if (NamensVergleich(a, b) != server && ++abweichend <= 20)
            ADD_FAILURE() << "\"" << a.toStdString() << "\" vs \"" << b.toStdString() << "\": client "
                          << NamensVergleich(a, b) << ", server " << server;
        EXPECT_EQ(NamenGleich(a, b), server == 0);
    }
    // Also counts the mismatches past the twentieth, so the failure shows their full number.
    EXPECT_EQ(abweichend, 0);
}

} // namespace
} // namespace verko::test
