// The check for the stored function of the ident numbers: created once when missing, nothing done when present,
// and the failures the caller sees.
#include "model/PruefeDBFunktion.h"
#include "DirectSqlTestSupport.h"
#include "db/SqlTestConnection.h"
#include "support/ScriptedUserInteraction.h"

namespace verko::test {
namespace {

// The search is limited to the current database, so a function of the same name in another
// database on the server is not counted. Rows gives one entry per row, which makes the size the
// count.
int FunctionCount(const TestDatabase& db) {
    return Rows(db, QStringLiteral("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                   "DATABASE() AND ROUTINE_NAME = 'GetUniqueIdentCount'"))
        .size();
}

TEST(PruefeDBFunktionTest, CreatesAMissingFunctionOnceAndItNumbersPerYear) {
    TestDatabase db;
    ScriptedUserInteraction user;
    // The new test database already contains the function, so it has to be removed to get the
    // missing case.
    db.Exec(QStringLiteral("DROP FUNCTION GetUniqueIdentCount"));
    EXPECT_FALSE(PruefeDBFunktion(QStringLiteral("EineAndereFunktion"), SqlParamsFor(db), user))
        << "only GetUniqueIdentCount is created";
    // Stops the test here if the function exists, because the next call would then no longer prove
    // that it creates anything.
    ASSERT_EQ(FunctionCount(db), 0);

    EXPECT_TRUE(PruefeDBFunktion(QStringLiteral("GetUniqueIdentCount"), SqlParamsFor(db), user));
    EXPECT_EQ(FunctionCount(db), 1);
    // Present now: a second creation would fail with "already exists" and raise.
    EXPECT_TRUE(PruefeDBFunktion(QStringLiteral("GetUniqueIdentCount"), SqlParamsFor(db), user));
    EXPECT_EQ(FunctionCount(db), 1);

    // Each call draws the next number of its year: '24' gives 1 and then 2, while '25' starts
    // again at 1. Rows joins the columns of a row with a bar.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT GetUniqueIdentCount('24'), GetUniqueIdentCount('24'), "
                                      "GetUniqueIdentCount('25')")),
              QStringList{"1|2|1"});
    // The table keeps the last number given out for each year, so year 24 stands at 2 and year 25
    // at 1.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT JAHR, SEQUENZ FROM ident ORDER BY JAHR")), (QStringList{"24|2", "25|1"}));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

// A login that may use the database but not create routines in it.
class TNoRoutineUser {
public:
    // Accounts belong to the whole server, so the database name is part of the login to keep
    // parallel test databases apart. The same name is created for both hosts because MySQL treats
    // them as separate accounts and prefers 'localhost' over '%' for a local connection.
    explicit TNoRoutineUser(const TestDatabase& db) : FDb(db), FName(QStringLiteral("nr_") + db.Name()) {
        FDb.Exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'geheim'").arg(FName));
        FDb.Exec(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY 'geheim'").arg(FName));
        // Only rights on the data are granted. Without CREATE ROUTINE the server refuses to create
        // the function, although the login itself works.
        for (const char* host : {"%", "localhost"})
            FDb.Exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO '%2'@'%3'")
                         .arg(FDb.Name(), FName, QString::fromUtf8(host)));
    }
    // Dropping the database would not remove the accounts, so this does. It needs the database's
    // connection, so the object must be destroyed before the TestDatabase.
    ~TNoRoutineUser() {
        FDb.Exec(QStringLiteral("DROP USER '%1'@'%'").arg(FName));
        FDb.Exec(QStringLiteral("DROP USER '%1'@'localhost'").arg(FName));
    }
    TSqlConnectionParams Params() const {
        TSqlConnectionParams params = SqlParamsFor(FDb);
        params.User = FName;
        params.Password = QStringLiteral("geheim");
        return params;
    }

private:
    // Only a reference is held, so the database must outlive this object.
    const TestDatabase& FDb;
    QString FName;
};

TEST(PruefeDBFunktionTest, FailuresReachTheCaller) {
    TestDatabase db;
    db.Exec(QStringLiteral("DROP FUNCTION GetUniqueIdentCount"));
    ScriptedUserInteraction user;
    {
        TNoRoutineUser login(db);
        try {
            // The connection succeeds and the function is missing, but creating it fails. That
            // must raise an exception, not return false.
            PruefeDBFunktion(QStringLiteral("GetUniqueIdentCount"), login.Params(), user);
            ADD_FAILURE() << "a function that could not be created was reported as present";
        } catch (const EVerkoDBFunctionNotExist& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Die Funktion \"GetUniqueIdentCount\" wurde in der Datenbank nicht "
                                                  "gefunden und konnte nicht neu angelegt werden.\r\n"));
        }
    }
    EXPECT_EQ(FunctionCount(db), 0);

    TSqlConnectionParams wrong = SqlParamsFor(db);
    wrong.Password = QStringLiteral("falsch");
    // A failed connection is handled differently: the result is false and the user is informed,
    // with no exception.
    EXPECT_FALSE(PruefeDBFunktion(QStringLiteral("GetUniqueIdentCount"), wrong, user));
    // Both failures share one scripted user, so a single message also shows that the failed
    // creation above informed nobody. The test stops if the count is wrong, because first() needs
    // an entry.
    ASSERT_EQ(user.Texts(TUserCallKind::Inform).size(), 1) << user.Transcript().toStdString();
    EXPECT_TRUE(user.Texts(TUserCallKind::Inform).first().startsWith(QStringLiteral("Fehler beim Verbinden: ")));
}

} // namespace
} // namespace verko::test
