// The teacher routines on direct SQL against small fixtures: short-name proposals and checks (also through a
// teacher's own check), the reference check and the deletion that refuses a referenced teacher, the filling of
// the deployments with its audit-log entry, the removal of duplicate subject-conference memberships and the
// counts by sex; and what each answers after a failed statement.
#include "model/LehrerRoutinen.h"
#include "DirectSqlTestSupport.h"
#include "OptionsLogin.h"
#include "db/SqlError.h"
#include "db/SqlTestConnection.h"
#include "model/ApplicationData.h"
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/VerkoLog.h"
#include "support/ScriptedUserInteraction.h"

namespace verko::test {
namespace {

// Sets up small person and lehrer tables in a test database, calls the teacher routines on them
// and checks both the answer and the rows left behind. A teacher is one row in each table under
// the same id, which AddLehrer writes from this struct; the deleted mark sits on the person.
// ScriptedUserInteraction records messages, so a quiet run shows no calls. On a failed statement
// KuerzelVergeben raises ESqlError, while the routines that are handed a user object and tested
// for failure report one message and return false or 0.
struct TLehrerZeile {
    int id;
    const char* kuerzel;
    bool deleted = false;
};

// The first arg() fills each %1, so id 1 gives the surname 'N1' as well as the key. The same id in
// both tables is what ties the teacher to the person.
void AddLehrer(const TestDatabase& db, const TLehrerZeile& zeile) {
    db.Exec(QStringLiteral("INSERT INTO person (Id, Nachname, Rufname, Geschlecht, Deleted) VALUES (%1, 'N%1', 'R', "
                           "'w', %2)")
                .arg(zeile.id)
                .arg(zeile.deleted ? 1 : 0));
    db.Exec(QStringLiteral("INSERT INTO lehrer (Id, Kuerzel, Lehrkraft) VALUES (%1, '%2', 1)")
                .arg(zeile.id)
                .arg(QString::fromUtf8(zeile.kuerzel)));
}

// The default condition "1" is true for each row, so without a condition the whole table is
// counted.
int Count(const TestDatabase& db, const QString& table, const QString& where = QStringLiteral("1")) {
    return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

// The plain name is tried first, then numbers from 1 upwards: with MU, MU1 and MU3 taken the gap
// MU2 is proposed. The teacher's own short name does not block itself. One held by a deleted
// teacher is still avoided, and that teacher's id is handed back; -1 means there is none.
TEST(LehrerRoutinen, ProposesTheFirstFreeShortName) {
    struct Case {
        const char* name;
        std::vector<TLehrerZeile> lehrer;
        // Id of the teacher the proposal is for. 9 has no row in these fixtures, so each stored
        // short name belongs to somebody else.
        int fuer;
        const char* basis;
        const char* vorschlag;
        int geloeschterInhaber;
    } cases[] = {
        {"nobody begins with it", {{1, "AB"}}, 9, "MU", "MU", -1},
        {"MU, MU1 and MU3 taken", {{1, "MU"}, {2, "MU1"}, {3, "MU3"}}, 9, "MU", "MU2", -1},
        {"MU and MU1 taken: the number of rows", {{1, "MU"}, {2, "MU1"}}, 9, "MU", "MU2", -1},
        {"the teacher's own MU", {{1, "MU"}}, 1, "MU", "MU", -1},
        {"the teacher's own MU1", {{1, "MU"}, {2, "MU1"}}, 2, "MU", "MU1", -1},
        {"mu of another: case is ignored", {{1, "mu"}}, 9, "MU", "MU1", -1},
        {"held by a deleted teacher", {{1, "MU", true}}, 9, "MU", "MU1", 1},
    };
    for (const Case& c : cases) {
        // Each case starts with a fresh database, as the cases use the same ids again.
        TestDatabase db;
        for (const TLehrerZeile& zeile : c.lehrer)
            AddLehrer(db, zeile);
        ScriptedUserInteraction user;
        int geloescht = -1;
        QString vorschlag;
        GetUniqueKuerzel(c.fuer, QString::fromUtf8(c.basis), geloescht, vorschlag, user, SqlParamsFor(db));
        EXPECT_EQ(vorschlag, QString::fromUtf8(c.vorschlag)) << c.name;
        EXPECT_EQ(geloescht, c.geloeschterInhaber) << c.name;
        EXPECT_TRUE(user.Calls().empty()) << c.name << user.Transcript().toStdString();
    }
}

// KuerzelVergeben answers true when the short name may be used, so read the result as "free". A
// deleted holder does not block it here, whereas GetUniqueKuerzel passes such a name over. The id
// -1 stands for no particular teacher.
TEST(LehrerRoutinen, AShortNameIsTakenOnlyByAnotherTeacherNotDeleted) {
    TestDatabase db;
    AddLehrer(db, {1, "MU"});
    AddLehrer(db, {2, "XY", true});
    struct Case {
        const char* name;
        int lehrer;
        const char* kuerzel;
        bool frei;
    } cases[] = {
        {"held by another", -1, "MU", false},
        {"held by the teacher itself", 1, "MU", true},
        {"held by a deleted teacher", 7, "XY", true},
        {"held by nobody", -1, "ZZ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KuerzelVergeben(c.lehrer, QString::fromUtf8(c.kuerzel), SqlParamsFor(db)), c.frei) << c.name;

    // A failed statement does not make the short name free.
    db.Exec(QStringLiteral("DROP TABLE person"));
    EXPECT_THROW(KuerzelVergeben(-1, QStringLiteral("ZZ"), SqlParamsFor(db)), ESqlError);
}

// The calls on TLehrer and TLehrerListe take no connection parameters, so the login on the test
// database has to exist before them. It must also outlive them, as both query the stored short
// names.
TEST(LehrerRoutinen, TheTeachersCheckAndProposalAskTheDatabase) {
    TestDatabase db;
    AddLehrer(db, {1, "XY"});
    AddLehrer(db, {3, "M"});
    OptionsLogin login(db);
    FreeAppData();

    TLehrer lehrer;
    // Id 7 is not in the table, so "XY" belongs to somebody else, namely teacher 1.
    lehrer.OID().SetAsInteger(7);
    lehrer.SetNachname("M");
    lehrer.SetRufname("Anna");
    lehrer.SetGeschlecht(gWeiblich);
    lehrer.SetKuerzel("XY");
    TtiObjectErrors errors;
    EXPECT_FALSE(lehrer.IsValid(errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Items(0).ErrorProperty, QStringLiteral("Kürzel"));
    EXPECT_EQ(errors.Items(0).ErrorMessage, QStringLiteral("Lehrer: Das Kürzel \"XY\" ist schon vergeben."));
    // The object now has the id of the stored holder, and the unchanged short name passes.
    lehrer.OID().SetAsInteger(1);
    EXPECT_TRUE(lehrer.IsValid(errors)) << "the teacher's own short name";

    ScriptedUserInteraction user;
    TLehrerListe liste;
    // "M" is already held by teacher 3, so the number 1 is added.
    EXPECT_EQ(liste.GetGeneratedUniqueKuerzel(&lehrer, user), QStringLiteral("M1")) << "prefix of a short surname";
    lehrer.SetNachname("Müller");
    // A longer surname contributes its first two letters, and nobody holds "Mü".
    EXPECT_EQ(liste.GetGeneratedUniqueKuerzel(&lehrer, user), QStringLiteral("Mü"));
    FreeAppData();
}

TEST(LehrerRoutinen, SettingAShortNameReportsAFailedStatement) {
    TestDatabase db;
    AddLehrer(db, {1, "AB"});
    ScriptedUserInteraction user;
    // Starts from 4 so that the step to 5 is clearly the work of KuerzelSetzen. The count lies in
    // person although the short name lies in lehrer, so the routine has to write to both tables.
    db.Exec(QStringLiteral("UPDATE person SET UpdateCount = 4 WHERE Id = 1"));
    EXPECT_TRUE(KuerzelSetzen(1, QStringLiteral("CD"), user, SqlParamsFor(db)));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT Kuerzel FROM lehrer")), QStringList{"CD"});
    // Like every other write: a copy of the teacher read before can no longer save over the new initials.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT UpdateCount FROM person WHERE Id = 1")), QStringList{"5"});
    db.Exec(QStringLiteral("DROP TABLE lehrer"));
    // Unlike KuerzelVergeben this routine does not let the error through: it returns false and
    // tells the user once.
    EXPECT_FALSE(KuerzelSetzen(1, QStringLiteral("EF"), user, SqlParamsFor(db)));
    ASSERT_EQ(user.Texts(TUserCallKind::Inform).size(), 1);
    EXPECT_TRUE(user.Texts(TUserCallKind::Inform)[0].startsWith(QStringLiteral("Fehler beim Verbinden: ")));
}

// References from groups, in either teacher column, and from courses block the deletion. Rows in
// fachvorgabe and fachstunden do not: they exist in each case and go together with the teacher.
TEST(LehrerRoutinen, GroupsAndCoursesKeepATeacher) {
    struct Case {
        const char* name;
        const char* fixture; // "" for none
        bool frei;
    } cases[] = {
        {"no reference", "", true},
        {"first teacher of a group", "INSERT INTO gruppe (Id, LehrerId1) VALUES (50, 1)", false},
        {"second teacher of a group only", "INSERT INTO gruppe (Id, LehrerId2) VALUES (50, 1)", false},
        {"teacher of a course", "INSERT INTO kurs (Id, LehrerId) VALUES (60, 1)", false},
        {"another teacher's group", "INSERT INTO gruppe (Id, LehrerId1, LehrerId2) VALUES (50, 2, 3)", true},
    };
    for (const Case& c : cases) {
        TestDatabase db;
        AddLehrer(db, {1, "AB"});
        db.Exec(QStringLiteral("INSERT INTO fachvorgabe (Id, LehrerId) VALUES (70, 1)"));
        db.Exec(QStringLiteral("INSERT INTO fachstunden (Id, LehrerId) VALUES (71, 1)"));
        db.Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId) VALUES (72, 1)"));
        if (*c.fixture)
            db.Exec(QString::fromUtf8(c.fixture));
        ScriptedUserInteraction user;
        // Despite the count in its name, the routine answers yes or no: true means that no group
        // or course refers to the teacher.
        EXPECT_EQ(LehrerReferenzenZaehlen(1, user, SqlParamsFor(db)), c.frei) << c.name;
        // The deletion asks again itself: a referenced teacher is never deleted.
        EXPECT_EQ(LehrerLoeschen(1, user, SqlParamsFor(db)), c.frei) << c.name;
        // All four tables share one fate: after a refusal each keeps its row, after a deletion
        // each is empty.
        const int bleibt = c.frei ? 0 : 1;
        EXPECT_EQ(Count(db, "person"), bleibt) << c.name;
        EXPECT_EQ(Count(db, "lehrer"), bleibt) << c.name;
        EXPECT_EQ(Count(db, "fachvorgabe"), bleibt) << c.name;
        EXPECT_EQ(Count(db, "fachstunden"), bleibt) << c.name;
        EXPECT_EQ(Count(db, "adresse"), 1) << c.name << ": addresses are not the deletion's";
        EXPECT_TRUE(user.Calls().empty()) << c.name << user.Transcript().toStdString();
    }
}

TEST(LehrerRoutinen, AFailedStatementNeitherClearsNorHalfDeletesATeacher) {
    TestDatabase db;
    AddLehrer(db, {1, "AB"});
    db.Exec(QStringLiteral("INSERT INTO fachstunden (Id, LehrerId) VALUES (71, 1)"));
    ScriptedUserInteraction user;
    // Without this table the course check cannot give an answer. That counts as "not free", so the
    // deletion is refused before a row is touched.
    db.Exec(QStringLiteral("DROP TABLE kurs"));
    EXPECT_FALSE(LehrerReferenzenZaehlen(1, user, SqlParamsFor(db))) << "the course check failed";
    EXPECT_FALSE(LehrerLoeschen(1, user, SqlParamsFor(db)));
    EXPECT_EQ(Count(db, "lehrer"), 1);

    TestDatabase db2;
    AddLehrer(db2, {1, "AB"});
    db2.Exec(QStringLiteral("INSERT INTO fachstunden (Id, LehrerId) VALUES (71, 1)"));
    // The last of the four deletes fails: the three before it are undone.
    db2.Exec(QStringLiteral("RENAME TABLE person TO person_weg"));
    EXPECT_FALSE(LehrerLoeschen(1, user, SqlParamsFor(db2)));
    EXPECT_EQ(Count(db2, "lehrer"), 1);
    // This row had already been deleted when the statement on person failed; finding it again
    // shows that the deletes run in one transaction.
    EXPECT_EQ(Count(db2, "fachstunden"), 1);

    const QStringList meldungen = user.Texts(TUserCallKind::Inform);
    // One message each from the reference check, the refused deletion and the deletion that was
    // rolled back.
    ASSERT_EQ(meldungen.size(), 3) << user.Transcript().toStdString();
    for (const QString& meldung : meldungen)
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Fehler beim Verbinden: "))) << meldung.toStdString();
}

// Prepares two active teachers, one deleted teacher and a single school form in use. The log is a
// global object set up on the same database, so the tests can count its entries there.
class EinsatzInFuellenTest : public ::testing::Test {
protected:
    TestDatabase FDb;
    ScriptedUserInteraction FUser;

    EinsatzInFuellenTest() {
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(FDb)));
        AddLehrer(FDb, {1, "AB"});
        AddLehrer(FDb, {2, "CD", true});
        AddLehrer(FDb, {3, "EF"});
        // Form 11 is in use and 12 is deleted. Id and Schulform differ on purpose of the check:
        // the value 14, not the row id 11, is expected in einsatzin.
        FDb.Exec(QStringLiteral("INSERT INTO schulformvorgaben (Id, Schulform, Deleted) VALUES (11, 14, 0), "
                                "(12, 15, 1)"));
    }
    // The global log refers to FDb. A destructor body runs before the members are destroyed, so
    // the log is gone before its database.
    ~EinsatzInFuellenTest() override { SetVerkoLog(nullptr); }
};

TEST_F(EinsatzInFuellenTest, DeploysEveryTeacherNotDeletedInTheOnlyFormInUse) {
    EinsatzInFuellen(FUser, SqlParamsFor(FDb));
    // Teacher 2 is missing because the person row is marked as deleted.
    EXPECT_EQ(Rows(FDb, QStringLiteral("SELECT ID, SchulformID FROM einsatzin ORDER BY ID")),
              (QStringList{"1|14", "3|14"}));
    const QStringList log = Rows(FDb, QStringLiteral("SELECT Statment, Params FROM log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("insert into einsatzin select l.id, :SchulformID")))
        << log[0].toStdString();
    // Rows joins the columns with '|', so this checks that Params holds the bound value and
    // nothing after it.
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("|SchulformID := 14"))) << log[0].toStdString();

    // Once filled, a second run changes nothing.
    FDb.Exec(QStringLiteral("DELETE FROM einsatzin WHERE ID = 3"));
    EinsatzInFuellen(FUser, SqlParamsFor(FDb));
    // Teacher 3 is not added again: one row left in einsatzin is enough for the routine to do
    // nothing, and it writes no log entry either.
    EXPECT_EQ(Count(FDb, "einsatzin"), 1);
    EXPECT_EQ(Count(FDb, "log"), 1);
    EXPECT_TRUE(FUser.Calls().empty()) << FUser.Transcript().toStdString();
}

// With forms 14 and 15 both active there is no single form to assign, so the table stays empty and
// nothing is logged.
TEST_F(EinsatzInFuellenTest, TwoFormsInUseChangeNothing) {
    FDb.Exec(QStringLiteral("UPDATE schulformvorgaben SET Deleted = 0"));
    EinsatzInFuellen(FUser, SqlParamsFor(FDb));
    EXPECT_EQ(Count(FDb, "einsatzin"), 0);
    EXPECT_EQ(Count(FDb, "log"), 0);
}

// Rows belong together when person, subject and branch agree. One without a group goes if a row
// with a higher id follows: 1 and 2 give way to 3, and 10 gives way to 11 although that one has a
// group. Row 21 is the last of its set and stays, as does 20, which has a group. Row 30 is in
// another branch.
TEST(LehrerRoutinen, DuplicateSubjectConferenceMembershipsWithoutGroupGo) {
    TestDatabase db;
    db.Exec(QStringLiteral("INSERT INTO fachkonferenzteilnahme (Id, PersonId, FachId, SchulgliederungId, GruppeID) "
                           "VALUES (1, 5, 7, 3, NULL), (2, 5, 7, 3, NULL), (3, 5, 7, 3, NULL), "
                           "(10, 6, 7, 3, NULL), (11, 6, 7, 3, 40), "
                           "(20, 8, 7, 3, 41), (21, 8, 7, 3, NULL), "
                           "(30, 5, 7, 4, NULL)"));
    ScriptedUserInteraction user;
    DoppelteFachkonferenzteilnahmenLoeschen(user, SqlParamsFor(db));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT Id FROM fachkonferenzteilnahme ORDER BY Id")),
              (QStringList{"3", "11", "20", "21", "30"}));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

// Deleted persons (6) and those who have left (5) are not counted, which leaves 1 and 2 as women
// and 3 and 4 as men among the teaching staff. Without the absent, 2 drops out for leave and 4 for
// the secondment. An empty AbgeordnetAn, as in row 3, means not seconded. Row 8 has no sex and
// appears in neither number.
TEST(LehrerRoutinen, CountsPresentTeachersBySex) {
    TestDatabase db;
    db.Exec(QStringLiteral(
        "INSERT INTO person (Id, Geschlecht, Deleted) VALUES (1, 'w', 0), (2, 'w', 0), (3, 'm', 0), (4, 'm', 0), "
        "(5, 'w', 0), (6, 'm', 1), (7, 'w', 0), (8, NULL, 0)"));
    db.Exec(QStringLiteral(
        "INSERT INTO lehrer (Id, Lehrkraft, ZZBeurlaubt, AbgeordnetAn, Abgang) VALUES (1, 1, 0, NULL, NULL), "
        "(2, 1, 1, '', NULL), (3, 1, 0, '', NULL), (4, 1, 0, 'Celle', NULL), (5, 1, 0, NULL, '2020-07-31'), "
        "(6, 1, 0, NULL, NULL), (7, 0, 0, NULL, NULL), (8, 1, 0, NULL, NULL)"));
    struct Case {
        const char* name;
        bool lehrkraft, ohneAbwesende;
        int weiblich, maennlich;
    } cases[] = {
        {"teaching staff", true, false, 2, 2},
        {"teaching staff without the absent", true, true, 1, 1},
        {"other staff", false, false, 1, 0},
    };
    ScriptedUserInteraction user;
    for (const Case& c : cases) {
        // Starting at -1 shows that the routine writes both numbers, even when one of them is 0.
        int weiblich = -1, maennlich = -1;
        EXPECT_EQ(LehrerGeschlechter(weiblich, maennlich, c.lehrkraft, c.ohneAbwesende, user, SqlParamsFor(db)),
                  c.weiblich + c.maennlich)
            << c.name;
        EXPECT_EQ(weiblich, c.weiblich) << c.name;
        EXPECT_EQ(maennlich, c.maennlich) << c.name;
    }
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();

    TSqlConnectionParams falsch = SqlParamsFor(db);
    falsch.Password = QStringLiteral("falsch");
    int weiblich = -1, maennlich = -1;
    // A failed login gives 0, the same number as an empty staff; only the message tells the two
    // apart.
    EXPECT_EQ(LehrerGeschlechter(weiblich, maennlich, true, false, user, falsch), 0);
    ASSERT_EQ(user.Texts(TUserCallKind::Inform).size(), 1);
    EXPECT_TRUE(user.Texts(TUserCallKind::Inform)[0].startsWith(QStringLiteral("Fehler beim Verbinden: ")));
}

} // namespace
} // namespace verko::test
