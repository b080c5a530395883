#include "support/AwkwardStoredData.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <iterator>

using verko::test::TestDatabase;

// Two test databases are independent copies of the template: a change in one does not reach the other.
TEST(TestDatabase, CopiesAreIndependentAndCarryTheTemplateRows) {
    TestDatabase a;
    TestDatabase b;
    EXPECT_EQ(a.Scalar("SELECT CONCAT(DBVersionMajor, '.', DBVersionMinor) FROM info").toString(), "2.12");
    a.Exec("UPDATE next_oid SET OID = OID + 1");
    EXPECT_NE(a.Scalar("SELECT OID FROM next_oid").toInt(), b.Scalar("SELECT OID FROM next_oid").toInt());
}

namespace {

// The server's id of a copy's table: a new one whenever the table was created anew (copy rebuilt or truncated).
qlonglong TableId(const TestDatabase& db, const QString& table) {
    return db.Scalar("SELECT TABLE_ID FROM information_schema.INNODB_SYS_TABLES WHERE NAME = '" + db.Name() + "/" +
                     table + "'")
        .toLongLong();
}

// A pool of this program's own: no other test program claims its copies between two claims here.
const QString kEigenerPool = QStringLiteral("verko_pool_ruecksetzen");

} // namespace

// A copy claimed again is reset, not rebuilt: tables a case left as they were stay, the changed one comes back with
// the template's rows, and a view reads the copy with the template's collations.
TEST(TestDatabase, AClaimedCopyIsResetInPlace) {
    QString name;
    qlonglong schule = 0, person = 0;
    int personen = 0;
    {
        TestDatabase first(kEigenerPool);
        name = first.Name();
        schule = TableId(first, "schule");
        person = TableId(first, "person");
        ASSERT_NE(schule, 0);
        personen = first.Scalar("SELECT COUNT(*) FROM person").toInt();
        first.Exec("INSERT INTO person (Id, Nachname) VALUES (987654, 'Zusatz')");
    }
    TestDatabase again(kEigenerPool);
    ASSERT_EQ(again.Name(), name);
    EXPECT_EQ(TableId(again, "schule"), schule);
    EXPECT_NE(TableId(again, "person"), person);
    EXPECT_EQ(again.Scalar("SELECT COUNT(*) FROM person").toInt(), personen);
    EXPECT_EQ(again.Scalar("SELECT COLLATION_NAME FROM information_schema.columns WHERE table_schema = DATABASE() "
                           "AND table_name = 'unterrichtsgruppen' AND column_name = 'Art'")
                  .toString(),
              again.Scalar("SELECT COLLATION_NAME FROM information_schema.columns WHERE table_schema = '" +
                           verko::test::TestServer::Get().templateDb +
                           "' AND table_name = 'unterrichtsgruppen' AND column_name = 'Art'")
                  .toString());
}

// A trigger that a failed case left on its copy is gone when the copy is claimed again.
TEST(TestDatabase, ATriggerLeftOnACopyIsGoneOnTheNextClaim) {
    QString name;
    {
        TestDatabase first(kEigenerPool);
        name = first.Name();
        first.Exec("CREATE TRIGGER liegen_geblieben BEFORE INSERT ON person FOR EACH ROW SIGNAL SQLSTATE '45000'");
    }
    TestDatabase again(kEigenerPool);
    ASSERT_EQ(again.Name(), name);
    EXPECT_EQ(again.Scalar("SELECT COUNT(*) FROM information_schema.triggers WHERE trigger_schema = DATABASE()").toInt(),
              0);
    again.Exec("INSERT INTO person (Id, Nachname) VALUES (987655, 'Nach dem Trigger')");
}

// The fixture of awkward stored data holds what it promises, as the server stores it: the tests that build on it
// would pass for the wrong reason if a NUL, a zero date or an empty enumeration text were lost on the way in.
TEST(TestDatabase, TheAwkwardFixtureStoresItsOddValuesUnchanged) {
    TestDatabase db;
    verko::test::awkward::Klasse(db);
    verko::test::awkward::SeltsameKlasse(db);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = 212").toInt(),
              int(std::size(verko::test::awkward::kSeltsame)));
    EXPECT_EQ(db.Scalar("SELECT HEX(Nachname) FROM person WHERE Id = 1114").toString(), "4E756C6C0062797465");
    EXPECT_EQ(db.Scalar("SELECT CAST(Geburtsdatum AS CHAR) FROM person WHERE Id = 1103").toString(),
              "0000-00-00 00:00:00");
    EXPECT_EQ(db.Scalar("SELECT CONCAT('[', Geschlecht, ']') FROM person WHERE Id = 1101").toString(), "[]");
    EXPECT_EQ(db.Scalar("SELECT HEX(Rufname) FROM person WHERE Id = 1104").toString(), "566F72096E616D65");
    EXPECT_EQ(db.Scalar("SELECT Nachname FROM person WHERE Id = 1205").toString(), "O\"Neil");
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM schuelerverantwortlicher WHERE SchuelerId = 1105").toInt(), 2);
}
