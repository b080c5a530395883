// Program users, roles and rights on the test server: the rights a login gives (right 1 only, right 3, none), the
// program-user login against the user table, the users' read and save with the password in its stored form, the
// rights read through the stored role, a save that fails part-way, and changes made meanwhile by another program.
#include "MySQLTestSupport.h"
#include "support/QStringPrinter.h"

#include "base/TextEncryption.h"
#include "model/ApplicationData.h"
#include "model/BenutzerListe.h"
#include "model/Krankenkasse.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "model/RechteListe.h"
#include "model/RechteProvider.h"
#include "model/RollenListe.h"
#include "persistence/RegVisitors.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Roles 7 (right 1 only), 8 (right 3 only) and 9 (none) besides the schema's; users Anna (7), Bernd (8) and
// Clara (9) with the password "geheim", and the schema's Admin (role 1, no password yet).
class BenutzerDbTest : public ::testing::Test {
protected:
    // FDb and FLog are constructed before this body runs, so Exec already has its database. The
    // provider and the application data outlive a single case and are therefore reset first,
    // before any row is written. Besides the three active users the body adds 104 "Alt", marked
    // deleted.
    BenutzerDbTest() {
        SetRechteProvider(nullptr);
        FreeAppData();
        RegisterVisitors();
        Exec("INSERT INTO rolle (Id, Bezeichnung) VALUES (7, 'Nur Recht 1'), (8, 'Nur Schreiben'), "
             "(9, 'Ohne Rechte')");
        // Role 9 gets no pair here, which is what leaves Clara without rights.
        Exec("INSERT INTO rollerecht (IdRolle, IdRecht) VALUES (7, 1), (8, 3)");
        // QString::arg replaces every %1, so all four rows share one encrypted password. Alt has
        // Bernd's role and password, so a refused login can only come from the Deleted mark.
        Exec(QStringLiteral("INSERT INTO benutzer (Id, Deleted, Name, Passwort, LastLogin, RolleID) VALUES "
                            "(101, 0, 'Anna', '%1', NULL, 7), (102, 0, 'Bernd', '%1', NULL, 8), "
                            "(103, 0, 'Clara', '%1', NULL, 9), (104, 1, 'Alt', '%1', NULL, 8)")
                 .arg(EncryptString(QStringLiteral("geheim"))));
    }
    // The body runs before the members are destroyed, so the application data goes while the test
    // database still exists. Login writes into the options, which outlive the case; -1 is the user
    // id the login test expects when nobody is logged in.
    ~BenutzerDbTest() override {
        FreeAppData();
        Options().SetBenutzerName(QString());
        Options().SetBenutzerPassword(QString());
        Options().SetBenutzerID(-1);
    }

    void Exec(const QString& sql) const { FDb.Db().Exec(sql); }
    QString Scalar(const QString& sql) const { return FDb.Db().Scalar(sql).toString(); }

    // The credentials travel through the options because ConnectBenutzer takes no arguments. The
    // result is the user's Id on success, 0 for a refused login and -2 when the stored password is
    // empty, as the cases of ProgramUserLogsInAgainstTheUserTable show.
    static int Login(const QString& name, const QString& passwort) {
        Options().SetBenutzerName(name);
        Options().SetBenutzerPassword(passwort);
        return AppData().ConnectBenutzer();
    }

    // The ids are sorted as text, which makes the result independent of the read order but puts
    // "10" before "2": the ids 1 to 12 come out as "1,10,11,12,2,3" and so on.
    static QString Ids(const TtiObjectList& liste) {
        QStringList ids;
        for (const TtiObject* item : liste)
            ids << item->OID().AsString();
        ids.sort();
        return ids.join(',');
    }

    // The statements since the last ClearLog that read from the table.
    int ReadsOf(const QString& table) const {
        // The closing word boundary keeps similar names apart: counting "rolle" does not match
        // "from rollerecht". Only a name directly after FROM matches, so a table that is merely
        // joined is not counted.
        const QRegularExpression from(QStringLiteral("\\bfrom\\s+%1\\b").arg(table),
                                      QRegularExpression::CaseInsensitiveOption);
        int reads = 0;
        // Parameter lines are skipped, and a line counts once even if it names the table twice.
        for (const QString& line : FLog.Of(lsSQL))
            if (!line.contains(QStringLiteral("[Params]")) && line.contains(from))
                ++reads;
        return reads;
    }
    void ClearLog() { FLog.Lines.clear(); }

private:
    // The order matters: FDb is constructed before FLog and destroyed after it.
    MySQLTestDatabase FDb;
    CapturedOpfLog FLog;
};

// Contrasts two questions: HatRecht asks for exactly the given right, while RechtErlaubt also says
// yes to a holder of right 1. Anna shows the difference: RechtErlaubt(3) is true for her,
// HatRecht(3) is false, and her save is refused.
TEST_F(BenutzerDbTest, RightsOfTheLoggedInUser) {
    struct Case {
        const char* name;
        const char* benutzer;
        bool recht1, recht3, erlaubt3, speichern;
    } cases[] = {
        // Right 1 opens every command, but the rights check itself compares numbers: no save.
        {"right 1 only", "Anna", true, false, true, false},
        {"right 3", "Bernd", false, true, true, true},
        {"none", "Clara", false, false, false, false},
    };
    for (const Case& c : cases) {
        // Drops the previous case's user together with the rights cached for him.
        FreeAppData();
        // Asserted, because the checks below say nothing about the user unless the login worked.
        ASSERT_GT(Login(QString::fromLatin1(c.benutzer), QStringLiteral("geheim")), 0) << c.name;
        // The login itself installs the application data as provider; the fixture had set it to
        // null.
        EXPECT_EQ(RechteProvider(), &AppData()) << c.name;
        EXPECT_EQ(AppData().HatRecht(1), c.recht1) << c.name;
        EXPECT_EQ(AppData().HatRecht(3), c.recht3) << c.name;
        EXPECT_FALSE(AppData().HatRecht(2)) << c.name;
        EXPECT_EQ(AppData().RechtErlaubt(3), c.erlaubt3) << c.name;
        // Right 0 stands for no requirement: even Clara, who holds nothing, is allowed.
        EXPECT_TRUE(AppData().RechtErlaubt(0)) << c.name;
        // A bare object is enough, since the outcome depends on the user's rights and not on any
        // data to be saved.
        TBaseObject objekt;
        if (c.speichern)
            EXPECT_NO_THROW(objekt.Save()) << c.name;
        else
            EXPECT_THROW(objekt.Save(), EBenutzerKeinSchreibrechtError) << c.name;
    }
}

TEST_F(BenutzerDbTest, WithoutALoginNobodyHoldsARight) {
    // Covers the schema's rights 1 to 12 and also 0, which nobody holds as a right even though
    // RechtErlaubt(0) is true for a logged-in user.
    for (int recht = 0; recht <= 12; ++recht)
        EXPECT_FALSE(AppData().HatRecht(recht)) << recht;
    EXPECT_FALSE(AppData().RechtErlaubt(3));
    EXPECT_EQ(AppData().Rechte(), nullptr);
    TBaseObject objekt;
    EXPECT_THROW(objekt.Save(), EBenutzerKeinSchreibrechtError);
}

TEST_F(BenutzerDbTest, RightsAreCachedUntilTheUserListIsReadAgain) {
    ASSERT_EQ(Login(QStringLiteral("Bernd"), QStringLiteral("geheim")), 102);
    // This first question has to come before the table changes, because it fills the cache with
    // role 8's rights, here just 3.
    EXPECT_FALSE(AppData().HatRecht(5));
    Exec("INSERT INTO rollerecht (IdRolle, IdRecht) VALUES (8, 5)");
    Exec("DELETE FROM rollerecht WHERE IdRolle = 8 AND IdRecht = 3");
    EXPECT_FALSE(AppData().HatRecht(5)) << "answered from the cache";
    EXPECT_TRUE(AppData().HatRecht(3)) << "answered from the cache";
    // Reading the user list again drops the cached rights but not the login: the answers now
    // follow the changed table, with 5 gained and 3 lost.
    AppData().LeseBenutzerliste();
    EXPECT_TRUE(AppData().HatRecht(5));
    EXPECT_FALSE(AppData().HatRecht(3));
}

// The name is matched without regard to case, the password exactly, including a trailing blank. An
// empty stored password gives -2 whatever was typed, so it can be told apart from a plain refusal.
TEST_F(BenutzerDbTest, ProgramUserLogsInAgainstTheUserTable) {
    struct Case {
        const char* name;
        const char* benutzer;
        const char* passwort;
        int ergebnis;
    } cases[] = {
        {"name in other case", "bERND", "geheim", 102},
        {"password in other case", "Bernd", "GEHEIM", 0},
        {"password with a blank", "Bernd", "geheim ", 0},
        {"unknown user", "Zora", "geheim", 0},
        {"user marked deleted", "Alt", "geheim", 0},
        {"empty stored password, none typed", "Admin", "", -2},
        {"empty stored password, one typed", "admin", "geheim", -2},
    };
    for (const Case& c : cases) {
        // All three resets are needed: the first case succeeds, and its user, its id 102 in the
        // options and its LastLogin stamp would otherwise make the refused cases after it fail.
        FreeAppData();
        Options().SetBenutzerID(-1);
        Exec("UPDATE benutzer SET LastLogin = NULL");
        EXPECT_EQ(Login(QString::fromLatin1(c.benutzer), QString::fromLatin1(c.passwort)), c.ergebnis) << c.name;
        if (c.ergebnis > 0) {
            ASSERT_NE(AppData().Benutzer(), nullptr) << c.name;
            // The name comes from the table, not from what was typed: "bERND" gives "Bernd". The
            // literal is enough because only that case succeeds.
            EXPECT_EQ(AppData().Benutzer()->Name(), "Bernd") << c.name;
            EXPECT_EQ(AppData().BenutzerPasswort(), "geheim") << c.name;
            EXPECT_EQ(Options().BenutzerID(), c.ergebnis) << c.name;
            // A NULL LastLogin is not greater than anything in SQL, so an unstamped row would give
            // "0".
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM benutzer WHERE LastLogin > NOW() - INTERVAL 1 DAY "
                                            "AND Id = %1")
                                 .arg(c.ergebnis)),
                      "1")
                << c.name << ": the login is stamped";
            // Stamping the login must not leave the user waiting for a save.
            EXPECT_EQ(AppData().Benutzer()->ObjectState(), posClean) << c.name;
            EXPECT_TRUE(AppData().HatRecht(3)) << c.name;
        } else {
            EXPECT_EQ(AppData().Benutzer(), nullptr) << c.name;
            EXPECT_EQ(Options().BenutzerID(), -1) << c.name;
            EXPECT_FALSE(AppData().HatRecht(3)) << c.name;
            // Looks at all rows, so a refused login may not stamp another user either.
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM benutzer WHERE LastLogin IS NOT NULL"), "0") << c.name;
        }
    }
}

TEST_F(BenutzerDbTest, UsersRolesAndRightsAreReadWithTheirPasswordsInClearText) {
    tBenutzerListe liste;
    liste.Read();
    EXPECT_EQ(Ids(liste), "1,101,102,103") << "the user marked deleted is not read";
    EXPECT_EQ(liste.ObjectState(), posClean);
    const tBenutzer* bernd = liste.Find(TOID(102));
    ASSERT_NE(bernd, nullptr);
    EXPECT_EQ(bernd->ObjectState(), posClean);
    EXPECT_EQ(bernd->Passwort(), "geheim");
    EXPECT_EQ(bernd->PasswortWdh(), "geheim");
    // The column is NULL here and is read as date 0.
    EXPECT_EQ(bernd->LastLogin().Value(), 0.0);
    EXPECT_EQ(bernd->RolleOID(), TOID(8));
    // Compares pointers: the user refers to the role object in the application data's shared list,
    // not to a copy of it.
    EXPECT_EQ(bernd->Rolle(), AppData().Rollen()->Find(TOID(8)));
    EXPECT_EQ(bernd->Rolle()->Bezeichnung(), "Nur Schreiben");
    EXPECT_EQ(bernd->Rechte()->ObjectState(), posEmpty) << "rights are read on demand";
    TtiObjectErrors errors;
    EXPECT_TRUE(bernd->IsValid(errors));
    EXPECT_EQ(liste.Find(TOID()), nullptr);

    // A single object is read by its OID alone, without a list, and gets the same clear-text
    // password and role.
    tBenutzer einer;
    einer.OID().SetAsInteger(101);
    einer.Read();
    EXPECT_EQ(einer.ObjectState(), posClean);
    EXPECT_EQ(einer.Name(), "Anna");
    EXPECT_EQ(einer.PasswortWdh(), "geheim");
    EXPECT_EQ(einer.RolleOID(), TOID(7));

    tRollenListe* rollen = AppData().Rollen();
    // The schema brings roles 0 to 5 and the fixture adds 7, 8 and 9.
    EXPECT_EQ(Ids(*rollen), "0,1,2,3,4,5,7,8,9");
    EXPECT_EQ(rollen->Find(TOID(1))->Bezeichnung(), "Administrator");
    EXPECT_EQ(rollen->Find(TOID()), nullptr);
    tRolle rolle;
    rolle.OID().SetAsInteger(5);
    rolle.Read();
    EXPECT_EQ(rolle.ObjectState(), posClean);
    EXPECT_EQ(rolle.Bezeichnung(), "Hauptbenutzer");
    tRecht recht;
    recht.OID().SetAsInteger(3);
    recht.Read();
    EXPECT_EQ(recht.ObjectState(), posClean);
    EXPECT_EQ(recht.Bezeichnung(), "Schreiben");
    EXPECT_EQ(recht.Beschreibung(), "Daten ändern und speichern");
}

TEST_F(BenutzerDbTest, RightsFollowTheStoredRole) {
    tBenutzerListe liste;
    liste.Read();
    tBenutzer* admin = liste.Find(TOID(1));
    admin->Rechte()->Read();
    EXPECT_EQ(Ids(*admin->Rechte()), "1,10,11,12,2,3,4,5,6,7,8,9") << "role 1 holds every right";

    tBenutzer* bernd = liste.Find(TOID(102));
    bernd->Rechte()->Read();
    EXPECT_EQ(Ids(*bernd->Rechte()), "3");
    EXPECT_EQ(bernd->Rechte()->Items(0)->Bezeichnung(), "Schreiben");
    EXPECT_EQ(bernd->Rechte()->Items(0)->ObjectState(), posClean);

    // Setting a role changes only the object. The rights are read through the role stored in the
    // user's row, so until the save they are still those of role 8.
    bernd->SetRolle(AppData().Rollen()->Find(TOID(7)));
    EXPECT_EQ(bernd->ObjectState(), posUpdate);
    EXPECT_EQ(bernd->Rechte()->ObjectState(), posEmpty) << "a new role empties the rights";
    bernd->Rechte()->Read();
    EXPECT_EQ(Ids(*bernd->Rechte()), "3") << "unsaved, the stored role still counts";
    liste.Save();
    // The list still holds the rights read before the save. Setting the role once more precedes
    // the new read, which now finds role 7 in the table and returns right 1.
    bernd->SetRolle(AppData().Rollen()->Find(TOID(7)));
    bernd->Rechte()->Read();
    EXPECT_EQ(Ids(*bernd->Rechte()), "1");

    // No role must be stored as NULL and not as 0, because the schema has a role with Id 0.
    bernd->SetRolle(nullptr);
    EXPECT_TRUE(bernd->RolleOID().IsNull());
    EXPECT_EQ(bernd->Rolle(), nullptr);
    liste.Save();
    EXPECT_EQ(Scalar("SELECT RolleID IS NULL FROM benutzer WHERE Id = 102"), "1");
    bernd->Rechte()->Read();
    EXPECT_EQ(bernd->Rechte()->Count(), 0);

    tBenutzer* clara = liste.Find(TOID(103));
    clara->Rechte()->Read();
    EXPECT_EQ(clara->Rechte()->Count(), 0) << "a role without pairs gives no rights";
    // Clean with a count of 0 means read and nothing found, whereas posEmpty means not read yet.
    EXPECT_EQ(clara->Rechte()->ObjectState(), posClean);
}

TEST_F(BenutzerDbTest, SaveStoresTheEncryptedPasswordThenUpdatesAndMarksDeleted) {
    tBenutzerListe liste;
    liste.Read();
    std::unique_ptr<tBenutzer> neu = TtiObject::CreateNew<tBenutzer>();
    neu->SetName(QStringLiteral("Dora"));
    neu->SetPasswort(QStringLiteral("Pass wort"));
    neu->SetPasswortWdh(QStringLiteral("Pass wort"));
    neu->SetRolle(AppData().Rollen()->Find(TOID(8)));
    // The plain pointer is taken before the move; the list owns the object from then on and keeps
    // it alive for the rest of the case.
    tBenutzer* dora = neu.get();
    liste.Add(std::move(neu));
    const QString id = dora->OID().AsString();
    liste.Save();
    EXPECT_EQ(dora->ObjectState(), posClean);
    const QString row = QStringLiteral(" FROM benutzer WHERE Id = ") + id;
    EXPECT_EQ(Scalar("SELECT Passwort" + row), EncryptString(QStringLiteral("Pass wort")));
    // Guards the line above, which would also hold if EncryptString returned its input unchanged.
    EXPECT_NE(Scalar("SELECT Passwort" + row), "Pass wort");
    // CONCAT_WS leaves out NULL values, so a NULL LastLogin would show as "Dora|0|8". Date 0 is
    // 1899-12-30 and reads back as 0.0, just as NULL does.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Name, Deleted, LastLogin, RolleID)" + row),
              "Dora|0|1899-12-30 00:00:00|8")
        << "LastLogin 0 is stored as the date 0";

    tBenutzerListe wieder;
    wieder.Read();
    const tBenutzer* gelesen = wieder.Find(dora->OID());
    ASSERT_NE(gelesen, nullptr);
    EXPECT_EQ(gelesen->Passwort(), "Pass wort");
    EXPECT_EQ(gelesen->PasswortWdh(), "Pass wort");
    EXPECT_EQ(gelesen->LastLogin().Value(), 0.0);
    EXPECT_EQ(gelesen->RolleOID(), TOID(8));

    // Only the password is set, not its repetition, and the object is saved directly instead of
    // through its list.
    dora->SetPasswort(QStringLiteral("neu"));
    dora->SetLastLogin(TDateTime::EncodeDate(2024, 8, 1));
    dora->Save();
    EXPECT_EQ(dora->ObjectState(), posClean);
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Name, LastLogin)" + row), "Dora|2024-08-01 00:00:00");
    EXPECT_EQ(Scalar("SELECT Passwort" + row), EncryptString(QStringLiteral("neu")));

    // SetDeleted only marks the object as posDelete; the save then writes the mark and moves it on
    // to posDeleted.
    dora->SetDeleted(true);
    EXPECT_EQ(dora->ObjectState(), posDelete);
    liste.Save();
    EXPECT_EQ(dora->ObjectState(), posDeleted);
    EXPECT_EQ(Scalar("SELECT Deleted" + row), "1") << "the row stays, marked";
    tBenutzerListe danach;
    danach.Read();
    EXPECT_EQ(danach.Find(dora->OID()), nullptr);
}

// The tables have no row versions: what another program changed meanwhile is overwritten, and a row it removed is
// updated without notice.
TEST_F(BenutzerDbTest, ChangesMadeMeanwhileByAnotherProgram) {
    tBenutzerListe liste;
    liste.Read();
    Exec("UPDATE benutzer SET Name = 'Berndt', RolleID = 9 WHERE Id = 102");
    Exec("DELETE FROM benutzer WHERE Id = 103");
    // Only the password changes here, yet the save writes the whole row from memory: "Berndt" and
    // role 9 turn back into "Bernd" and 8.
    liste.Find(TOID(102))->SetPasswort(QStringLiteral("anders"));
    // The update for 103 matches no row. That raises no error and inserts nothing, and the object
    // still ends up clean.
    liste.Find(TOID(103))->SetName(QStringLiteral("Clarissa"));
    EXPECT_NO_THROW(liste.Save());
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Name, RolleID) FROM benutzer WHERE Id = 102"), "Bernd|8");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM benutzer WHERE Id = 103"), "0");
    EXPECT_EQ(liste.Find(TOID(103))->ObjectState(), posClean);
}

// A save that fails part-way writes nothing and leaves every object dirty, so that a retry writes them all.
TEST_F(BenutzerDbTest, FailedSaveKeepsEveryUserDirty) {
    tBenutzerListe liste;
    liste.Read();
    tBenutzer* bernd = liste.Find(TOID(102));
    bernd->SetName(QStringLiteral("Bernhard"));
    std::unique_ptr<tBenutzer> neu = TtiObject::CreateNew<tBenutzer>();
    // Keeps the unused id that CreateNew assigned, for the retry below.
    const TOID frei = neu->OID();
    neu->OID().SetAsInteger(101); // taken: the insert fails after the update ran
    neu->SetName(QStringLiteral("Doppelt"));
    tBenutzer* doppelt = neu.get();
    liste.Add(std::move(neu));
    EXPECT_ANY_THROW(liste.Save());
    EXPECT_EQ(bernd->ObjectState(), posUpdate);
    EXPECT_EQ(doppelt->ObjectState(), posCreate);
    EXPECT_EQ(Scalar("SELECT Name FROM benutzer WHERE Id = 102"), "Bernd") << "rolled back";

    // With a free id the same list can be saved again; both objects kept their pending state, so
    // the update and the insert both run.
    doppelt->OID() = frei;
    liste.Save();
    EXPECT_EQ(bernd->ObjectState(), posClean);
    EXPECT_EQ(doppelt->ObjectState(), posClean);
    EXPECT_EQ(Scalar("SELECT Name FROM benutzer WHERE Id = 102"), "Bernhard");
    EXPECT_EQ(Scalar("SELECT Name FROM benutzer WHERE Id = " + frei.AsString()), "Doppelt");
}

// The program never writes roles or rights; their writers still do what their statements say.
TEST_F(BenutzerDbTest, RoleAndRightWriters) {
    // CreateNew leaves the object in the create state, so the first save inserts; the later ones
    // update and then delete. Id 20 is used by no schema or fixture row.
    std::unique_ptr<tRolle> rolle = TtiObject::CreateNew<tRolle>();
    rolle->OID().SetAsInteger(20);
    rolle->SetBezeichnung(QStringLiteral("Gast"));
    rolle->Save();
    EXPECT_EQ(Scalar("SELECT Bezeichnung FROM rolle WHERE Id = 20"), "Gast");
    rolle->SetBezeichnung(QStringLiteral("Besucher"));
    rolle->Save();
    EXPECT_EQ(Scalar("SELECT Bezeichnung FROM rolle WHERE Id = 20"), "Besucher");
    rolle->SetDeleted(true);
    rolle->Save();
    EXPECT_EQ(rolle->ObjectState(), posDeleted);
    // Unlike a user, whose row stays with a mark, a deleted role is removed from the table.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM rolle WHERE Id = 20"), "0");

    std::unique_ptr<tRecht> recht = TtiObject::CreateNew<tRecht>();
    recht->OID().SetAsInteger(20);
    recht->SetBezeichnung(QStringLiteral("Test"));
    recht->SetBeschreibung(QStringLiteral("Nur zum Test"));
    recht->Save();
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Bezeichnung, Beschreibung) FROM recht WHERE Id = 20"),
              "Test|Nur zum Test");
    recht->SetBeschreibung(QStringLiteral("Geändert"));
    recht->Save();
    EXPECT_EQ(Scalar("SELECT Beschreibung FROM recht WHERE Id = 20"), "Geändert");
    recht->SetDeleted(true);
    recht->Save();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM recht WHERE Id = 20"), "0");
}

// Each catalogue list is read by its first use only; lookups go through the index, not the database.
TEST_F(BenutzerDbTest, CatalogueListsAndRolesAreReadOnce) {
    Exec("INSERT INTO krankenkasse (Id, UpdateCount, Bezeichnung) VALUES (21, 0, 'AOK'), (22, 0, 'BKK')");
    // Starts the count here, so that statements from the set-up are not included.
    ClearLog();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AppData().Krankenkassen()->Count(), 2);
        EXPECT_EQ(AppData().FindKrankenkasse(TOID(22))->Caption(), "BKK");
        // A lookup that finds nothing must not trigger another read either; three rounds with
        // three accesses to the list still make one read.
        EXPECT_EQ(AppData().FindKrankenkasse(TOID(23)), nullptr);
        EXPECT_EQ(AppData().Rollen()->Count(), 9);
    }
    EXPECT_EQ(ReadsOf(QStringLiteral("krankenkasse")), 1);
    EXPECT_EQ(ReadsOf(QStringLiteral("rolle")), 1);

    ClearLog();
    AppData().Flush();
    // The results are not needed: these two calls only give each list the occasion to be read
    // again.
    AppData().FindKrankenkasse(TOID(21));
    AppData().Rollen();
    EXPECT_EQ(ReadsOf(QStringLiteral("krankenkasse")), 1) << "read again after Flush";
    EXPECT_EQ(ReadsOf(QStringLiteral("rolle")), 0) << "Flush without users keeps the roles";

    ClearLog();
    AppData().Flush(true);
    AppData().Rollen();
    EXPECT_EQ(ReadsOf(QStringLiteral("rolle")), 1) << "read again after Flush with users";
}

} // namespace
} // namespace verko::test
