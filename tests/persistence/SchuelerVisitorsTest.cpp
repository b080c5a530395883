// Pupils through the program's visitors on the test server: the save of a new pupil in one transaction after its
// ident number was issued, the full read, change and delete, the pupil lists, the ident sequences and the person
// picker's lists over a small school.
#include "CatalogueDbTest.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "support/SchulnummerOption.h"

#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/AlleSchuelerListe.h"
#include "model/GruppenVerantwortlichenListe.h"
#include "model/Ident.h"
#include "model/IdentFactory.h"
#include "model/IdentListe.h"
#include "model/LehrerListe.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "model/PersonenInGruppeListe.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/SchuelerReferenz.h"
#include "model/VerantwortlichenListe.h"
#include "opf/OPFManager.h"

#include <QtCore/QDate>
#include <algorithm>
#include <thread>

namespace verko::test {
namespace {

// Two digits of the year by this machine's local date, "17" in 2017. The tests use it both inside
// expected numbers and as the JAHR value in ident, so it has to match the year that the number's
// issue uses.
QString DiesesJahr() {
    return QDate::currentDate().toString(QStringLiteral("yy"));
}

class SchuelerVisitorsTest : public CatalogueDbTest {
protected:
    // A member, so the number is set for the fixture's whole life. The 123 ends the nine
    // characters 100000123 that stand before the two-digit year and the five-digit count in the
    // numbers expected below.
    SchulnummerOption FSchulnummer{QStringLiteral("123")};

    // Returns a pupil that is not stored yet and belongs to the caller. The object already has its
    // OID but no issued ident number; that comes with the first save.
    static std::unique_ptr<TSchueler> NeuerSchueler(const QString& nachname) {
        auto schueler = TtiObject::CreateNew<TSchueler>();
        schueler->SetNachname(nachname);
        schueler->SetRufname(QStringLiteral("Tom"));
        schueler->SetGeschlecht(gMaennlich);
        schueler->SetGeburtsdatum(TDateTime::EncodeDate(2010, 3, 4));
        return schueler;
    }

    // The statements of the framework's log in order, one token each: START, COMMIT, ROLLBACK, IDENT for the call of
    // the stored function, and the first words of each changing statement; the identifier generator's runs and
    // runs that changed nothing are left out.
    static QStringList Laeufe(const CapturedOpfLog& log) {
        QStringList tokens;
        // Collects one run until its end is seen. Only then is it known whether the run holds
        // anything, so START cannot go into tokens earlier.
        QStringList lauf;
        bool inLauf = false;
        for (const QString& line : log.Of(lsSQL)) {
            if (line.contains(QStringLiteral("[Start Trans]"))) {
                // The end of a run does not empty lauf, so the next start has to; otherwise the
                // statements of the run before would be listed twice.
                lauf.clear();
                inLauf = true;
            } else if (line.contains(QStringLiteral("[Commit Trans]")) ||
                       line.contains(QStringLiteral("[RollBack Trans]"))) {
                // A run without a kept statement leaves neither START nor its end in the result.
                // That is how reads and the generator's runs disappear as a whole.
                if (!lauf.isEmpty())
                    tokens << QStringLiteral("START") << lauf
                           << (line.contains(QStringLiteral("Commit")) ? QStringLiteral("COMMIT")
                                                                       : QStringLiteral("ROLLBACK"));
                inLauf = false;
            } else if (line.contains(QStringLiteral("GetUniqueIdentCount"))) {
                // The number's statement runs in a read run, which commits it on its own.
                (inLauf ? lauf : tokens) << QStringLiteral("IDENT");
            } else if (inLauf && line.contains(QStringLiteral("[Prepare] "))) {
                // The 10 is the length of "[Prepare] " with its blank. simplified() turns line
                // breaks and indentation of the statement into single blanks, so that split yields
                // one word per entry.
                const QStringList words =
                    line.mid(line.indexOf(QStringLiteral("[Prepare] ")) + 10).simplified().split(' ');
                // The table is the second word in "UPDATE person" but the third in "INSERT INTO
                // person" and "DELETE FROM person". The index also decides how many words the
                // token keeps.
                const int tableWord =
                    words.value(0).compare(QStringLiteral("UPDATE"), Qt::CaseInsensitive) == 0 ? 1 : 2;
                // Changes of next_oid belong to the identifier generator. How often it runs
                // depends on its supply of identifiers, not on the save under test. value() gives
                // an empty string where a statement is too short.
                if (words.value(tableWord).compare(QStringLiteral("next_oid"), Qt::CaseInsensitive) != 0)
                    lauf << words.mid(0, tableWord + 1).join(' ');
            }
        }
        // A run still open when the log ends is not contained, since its tokens are added at
        // commit or rollback.
        return tokens;
    }
};

TEST_F(SchuelerVisitorsTest, ANewPupilWithAnAddressIsInsertedInOneTransactionAfterItsIdentNumber) {
    std::unique_ptr<TSchueler> schueler = NeuerSchueler(QStringLiteral("Meier"));
    // The address is created with the pupil's list and then moved into it. From there on the list
    // owns it, and saving the pupil saves it too.
    auto adresse = TtiObject::CreateNew<TAdresse>(schueler->Adressen());
    adresse->SetStrasse(QStringLiteral("Lindenweg 3"));
    schueler->Adressen()->Add(std::move(adresse));
    // Before the save the number is a placeholder: the fixed nine characters, then seven x for the
    // two digits of the year and the five of the count.
    EXPECT_EQ(schueler->IdentNummer(), "100000123xxxxxxx");

    CapturedOpfLog log;
    schueler->Save(false);
    EXPECT_EQ(Laeufe(log), QStringList({"IDENT", "START", "INSERT INTO person", "INSERT INTO schueler",
                                        "INSERT INTO adresse", "COMMIT"}))
        << "the number's run commits on its own; person row before pupil row before address row";
    // With no number issued yet this year the count starts at 1, padded to five digits: 100000123,
    // year, 00001, sixteen characters in all.
    const QString ident = QStringLiteral("100000123") + DiesesJahr() + QStringLiteral("00001");
    EXPECT_EQ(schueler->IdentNummer(), ident);
    EXPECT_EQ(Scalar("SELECT IdentNummer FROM person WHERE Id = " + schueler->OID().AsString()), ident);
    // No WHERE is needed, because this address is the only one in the table; a second row would
    // make the query ambiguous.
    EXPECT_EQ(Scalar("SELECT PersonId FROM adresse"), schueler->OID().AsString());
    EXPECT_FALSE(schueler->Dirty());
}

TEST_F(SchuelerVisitorsTest, ANumberIsLostWhenTheSaveFailsAndTheNextPupilGetsAnotherOne) {
    std::unique_ptr<TSchueler> erster = NeuerSchueler(QStringLiteral("Meier"));
    // Takes away the right to write. The number is issued before the refusal, so the sequence has
    // moved on although no row is written.
    FRechte.Granted = false;
    EXPECT_THROW(erster->Save(false), EBenutzerKeinSchreibrechtError);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person"), "0");
    // The state has to stay posCreate, otherwise the second save of the same object would not
    // insert it.
    EXPECT_EQ(erster->ObjectState(), posCreate);
    FRechte.Granted = true;
    // The object goes into this save with the number it already holds, 00001, and draws no further
    // one. The sequence therefore stands at 1 and the next pupil gets 00002.
    erster->Save(false);
    std::unique_ptr<TSchueler> zweiter = NeuerSchueler(QStringLiteral("Schulz"));
    zweiter->Save(false);

    const QString praefix = QStringLiteral("100000123") + DiesesJahr();
    EXPECT_EQ(erster->IdentNummer(), praefix + "00001") << "the number taken before the refused save is kept";
    EXPECT_EQ(zweiter->IdentNummer(), praefix + "00002");
    EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT IdentNummer) FROM person"), "2");
}

TEST_F(SchuelerVisitorsTest, TheNextNumberFollowsTheStoredSequence) {
    // The year goes in without quotes as a number. Starting from 41, the call has to store 42 and
    // return it padded as 00042.
    Exec("INSERT INTO ident (JAHR, SEQUENZ) VALUES (" + DiesesJahr() + ", 41)");
    EXPECT_EQ(TIdentFactory::GetUniqueIdent(), QStringLiteral("100000123") + DiesesJahr() + QStringLiteral("00042"));
    EXPECT_EQ(Scalar("SELECT SEQUENZ FROM ident"), "42");
}

TEST_F(SchuelerVisitorsTest, ImportedNumbersOfThisSchoolMoveTheSequenceUp) {
    struct Case {
        const char* name;
        const char* nummer;
        const char* sequenzen; // JAHR:SEQUENZ of every row afterwards
    } cases[] = {
        {"a higher number of year 17", "1000001231700050", "17:50"},
        {"a lower number", "1000001231700030", "17:42"},
        {"another school", "1000047111700050", "17:42"},
        {"school number without its leading zeros", "10001231700050xx", "17:42"},
        {"a year without row", "1000001231800050", "17:42,18:50"},
        {"a sequence that is no number", "10000012317000x0", "17:42"},
    };
    // The numbers split as 100000123, 17, 00050. For the own school and a known year the larger
    // count wins: 50 replaces 42, while 30 leaves 42. Year 18 has no row and gets one with 50. A
    // foreign or shifted school number and a count with a letter in it change nothing.
    for (const Case& c : cases) {
        // Each case starts again from the single row 17:42, so a raised sequence or an added year
        // does not reach the next case.
        Exec("DELETE FROM ident");
        Exec("INSERT INTO ident (JAHR, SEQUENZ) VALUES (17, 42)");
        TIdent::UpdateSequenceByIdentnummer(QString::fromLatin1(c.nummer));
        // The rows come back as one text in the order of the years, such as "17:42,18:50", so the
        // comparison also notices a row too many.
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(JAHR, ':', SEQUENZ) ORDER BY JAHR) FROM ident"),
                  QString::fromLatin1(c.sequenzen))
            << c.name;
    }
    // Reads what the last case left behind, which is the single row 17:42. A case appended to the
    // table has to leave the same row or these expectations change.
    TIdentListe liste;
    liste.Read();
    ASSERT_EQ(liste.Count(), 1);
    EXPECT_EQ(liste.Items(0)->Sequenz(), 42);
    EXPECT_EQ(liste.Items(0)->ObjectState(), posClean);
}

// Another workstation issues numbers on a connection of its own while this one issues numbers and pushes the
// sequence for imported pupils: the push only ever raises the sequence, so no number is issued twice.
TEST_F(SchuelerVisitorsTest, NumbersIssuedWhileAnImportPushesTheSequenceAreNeverIssuedTwice) {
    // Each side issues 150 numbers, so 300 are compared. The rounds only make an overlap likely;
    // the expectations hold for any interleaving.
    constexpr int kRunden = 150;
    // The stored function takes a shared lock before its exclusive one, so the server may end one of two
    // concurrent statements as a deadlock; that statement issued nothing and is tried again, as a user would.
    const auto Nochmals = [](const auto& schritt) {
        // Runs the step until it succeeds. Only error 1213, the server's deadlock error, is
        // repeated; another error or the twentieth deadlock in a row is passed on to the caller.
        for (int versuch = 1;; ++versuch) {
            try {
                schritt();
                return;
            } catch (const ESqlError& e) {
                if (versuch == 20 || e.ErrorNumber() != 1213)
                    throw;
            }
        }
    };
    // The thread opens a second connection to the same database. Over a shared connection the
    // statements would run one after the other in one session and could not compete for the row.
    TSqlConnectionParams params;
    params.Host = Db().Server().host;
    params.Port = Db().Server().port;
    params.User = Db().Server().user;
    params.Password = Db().Server().password;
    params.Database = Db().Name();
    // Both variables are written by the thread and read here only after join(), which is why they
    // need no lock.
    QStringList anderer;
    QString fehler;
    std::thread arbeitsplatz([&] {
        // An exception that leaves a thread's function ends the whole program. The text is kept
        // instead and checked after the join.
        try {
            TSqlConnection connection;
            connection.Open(params);
            TSqlQuery query(connection);
            query.SetSQL(QStringLiteral("SELECT GetUniqueIdentCount(:Jahr) AS Nummer"));
            for (int i = 0; i < kRunden; ++i) {
                query.SetParamAsString(QStringLiteral("Jahr"), DiesesJahr());
                Nochmals([&] { query.Open(); });
                // The function returns the bare count. Padded to five digits, 7 becomes 00007 and
                // can be compared as text with the last five characters of the numbers issued
                // here.
                anderer << query.FieldAsString(QStringLiteral("Nummer")).rightJustified(5, '0');
                query.Close();
            }
        } catch (const std::exception& e) {
            fehler = QString::fromUtf8(e.what());
        }
    });
    QStringList eigene;
    for (int i = 0; i < kRunden; ++i) {
        QString nummer;
        Nochmals([&] { nummer = TIdentFactory::GetUniqueIdent(); });
        eigene << nummer.right(5);
        // An imported pupil of this school whose number lies just above the last one issued here: the other
        // workstation may have gone past it between the push's read and its write.
        const QString sequenz = QString::number(nummer.right(5).toInt() + 1).rightJustified(5, '0');
        Nochmals([&] { TIdent::UpdateSequenceByIdentnummer(QStringLiteral("100000123") + DiesesJahr() + sequenz); });
    }
    // Has to come before the first look at anderer and fehler.
    arbeitsplatz.join();
    ASSERT_EQ(fehler, QString());
    QStringList alle = anderer + eigene;
    // All entries have five digits, so the order as text is the order as numbers, and equal ones
    // end up side by side for the loop below.
    alle.sort();
    for (int i = 1; i < alle.size(); ++i)
        EXPECT_NE(alle[i], alle[i - 1]) << "issued twice";
    // The sequence may lie above the highest issued number, because a push moves it past a count
    // that nobody was given.
    EXPECT_GE(Scalar("SELECT SEQUENZ FROM ident WHERE JAHR = " + DiesesJahr()).toInt(), alle.last().toInt());
}

TEST_F(SchuelerVisitorsTest, APupilIsCreatedReadChangedAndDeleted) {
    std::unique_ptr<TSchueler> neu = NeuerSchueler(QStringLiteral("Meier"));
    neu->SetAufnahmedatum(TDateTime::EncodeDate(2016, 8, 1));
    // The blanks on both sides are deliberate: they show that neither the write nor the read trims
    // the text.
    neu->SetVonSchule(QStringLiteral(" GS Celle "));
    neu->SetEmpfehlung(empfRealschule);
    neu->SetTrendEmpfehlung(empfGymnasium);
    neu->SetErstEinschulJahr(2012);
    neu->SetFahrschueler(true);
    neu->SetWiederholer(QStringLiteral("5,7"));
    neu->SetLehrmittelBUT(lmBUTBis);
    neu->SetHerkunftId(TOID(77));
    neu->Save(false);
    const QString id = neu->OID().AsString();
    // CONCAT_WS leaves out NULL arguments, so the columns expected to be NULL go through IFNULL to
    // keep their place in the text. The brackets make the blanks around the school's name visible.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', IFNULL(Abgangsdatum, 'NULL'), GespraechsDatum, Aufnahmedatum, "
                     "CONCAT('[', VonSchule, ']'), Empfehlung, TrendEmpfehlung, Fahrschueler, HerkunftId, "
                     "IFNULL(AbschlussId, 'NULL')) FROM schueler WHERE Id = " +
                     id),
              "NULL|1899-12-30 00:00:00|2016-08-01 00:00:00|[ GS Celle ]|2|3|1|77|NULL")
        << "the empty leaving date is NULL, the empty talk date the date-time 0, texts untrimmed";

    // A second object that knows nothing but the OID, so the values checked below can only come
    // from the database and not from the setters above.
    auto schueler = std::make_unique<TSchueler>();
    schueler->OID() = neu->OID();
    schueler->Read();
    EXPECT_EQ(State(*schueler), "posClean 0/1");
    EXPECT_EQ(schueler->Nachname(), "Meier");
    EXPECT_EQ(schueler->IdentNummer(), neu->IdentNummer());
    EXPECT_EQ(schueler->Aufnahmedatum(), TDateTime::EncodeDate(2016, 8, 1));
    EXPECT_TRUE(schueler->GespraechsDatum().IsEmpty()) << "the stored date-time 0 reads back as empty";
    EXPECT_TRUE(schueler->Abgangsdatum().IsEmpty());
    EXPECT_EQ(schueler->VonSchule(), " GS Celle ");
    EXPECT_EQ(schueler->Empfehlung(), empfRealschule);
    EXPECT_EQ(schueler->TrendEmpfehlung(), empfGymnasium);
    EXPECT_EQ(schueler->ErstEinschulJahr(), 2012);
    EXPECT_TRUE(schueler->Fahrschueler());
    EXPECT_EQ(schueler->Wiederholer(), "5,7");
    EXPECT_EQ(schueler->LehrmittelBUT(), lmBUTBis);
    EXPECT_EQ(schueler->HerkunftId(), TOID(77));

    schueler->SetAbgangsdatum(TDateTime::EncodeDate(2018, 7, 1));
    schueler->SetNachSchule(QStringLiteral("BBS"));
    // The result is dropped on purpose. The call uses up the statements logged so far, so that the
    // next one lists only those of the following save.
    Writes();
    schueler->Save(false);
    // Only pupil fields were changed, yet the person row is written too: it carries the
    // UpdateCount that guards the pupil, here raised from 0 to 1.
    EXPECT_EQ(Writes(), QStringList({"UPDATE person", "UPDATE schueler"}));
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Abgangsdatum, NachSchule) FROM schueler"), "2018-07-01 00:00:00|BBS");
    EXPECT_EQ(Scalar("SELECT UpdateCount FROM person"), "1");

    // The mark alone deletes nothing; the rows go with the save. The object itself lives on and
    // reports posDeleted.
    schueler->SetDeleted(true);
    schueler->Save(false);
    // The pupil's statement takes its year records' dependents, the records and attribute values with the row.
    EXPECT_EQ(Writes(), QStringList({"DELETE FROM belegung", "DELETE FROM person", "DELETE FROM bild"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schueler"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person"), "0");
    EXPECT_EQ(schueler->ObjectState(), posDeleted);
}

TEST_F(SchuelerVisitorsTest, AStaleChangeLeavesThePupilRowAndThePupilDirty) {
    std::unique_ptr<TSchueler> schueler = NeuerSchueler(QStringLiteral("Meier"));
    schueler->Save(false);
    // Plays another user's change. The object still holds the count 0 from its insert, so its
    // guarded update finds no matching row and the save throws.
    Exec("UPDATE person SET UpdateCount = 5");
    schueler->SetBemerkungen(QStringLiteral("neu"));
    EXPECT_THROW(schueler->Save(false), EConcurrentDataModification);
    // The brackets tell an empty text from NULL, for which CONCAT would return NULL. The pupil row
    // must not keep a change whose person row was refused.
    EXPECT_EQ(Scalar("SELECT CONCAT('[', Bemerkungen, ']') FROM schueler"), "[]");
    EXPECT_EQ(schueler->ObjectState(), posUpdate);
}

// ---- a small school: one running year, one branch, group 5a ---------------------------------------------------

class PersonenFixtureTest : public SchuelerVisitorsTest {
protected:
    // The identifiers show the kind: from 101 pupils, from 201 teachers, from 301 guardians, from
    // 401 links between pupil and guardian, from 901 year records. The expected texts of the tests
    // below are built on them.
    PersonenFixtureTest() {
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (1, '17/18', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (2, NULL, 1)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (3, '5a', 2, 5)");
        // Pupils: 101 without leaving date, 102 with the stored empty date, 103 left, 104 deleted, 105 in 5a, 106
        // without group (and an older record elsewhere).
        Person(101, "Anton", "m", 0);
        Person(102, "Berta", "w", 0);
        Person(103, "Carl", "m", 0);
        Person(104, "Dora", "w", 1);
        Person(105, "Emil", "m", 0);
        Person(106, "Frida", "w", 0);
        Exec("INSERT INTO schueler (Id, Abgangsdatum) VALUES (101, NULL), (102, '1899-12-30'), (103, '2017-07-01'), "
             "(104, NULL), (105, NULL), (106, NULL)");
        // Emil's record names group 3. Frida's two records name none, one with -1 and one with
        // NULL, so both ways of storing a missing group are covered.
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (901, 105, 3, 0), "
             "(902, 106, -1, 0), (903, 106, NULL, 4)");
        // Teachers: 201 present, 202 gone, 203 deleted; 301 is a teacher and Emil's guardian.
        Person(201, "Gerd", "m", 0);
        Person(202, "Hilde", "w", 0);
        Person(203, "Ida", "w", 1);
        Person(301, "Jan", "m", 0);
        Exec("INSERT INTO lehrer (Id, Kuerzel, Abgang) VALUES (201, 'GE', NULL), (202, 'HI', '2001-07-31'), "
             "(203, 'ID', NULL), (301, 'JA', NULL)");
        Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt) VALUES (301, 1)");
        Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (401, 105, 301)");
        // The tests switch this option, and it outlives the fixture. The value found here is put
        // back by the destructor.
        FAusblenden = Options().AbgaengerAusblenden();
    }
    ~PersonenFixtureTest() override { Options().SetAbgaengerAusblenden(FAusblenden); }

    // The id also makes the ident number unique: 102 is padded to 00102 and gives
    // 1000001231700102. UpdateCount 2 and the birth time 10:30 differ from the defaults, so a read
    // that ignores the count or keeps the time is noticed.
    void Person(int id, const char* rufname, const char* geschlecht, int deleted) {
        Exec(
            QStringLiteral("INSERT INTO person (Id, UpdateCount, Deleted, Rufname, Nachname, Geschlecht, "
                           "Geburtsdatum, IdentNummer) VALUES (%1, 2, %2, '%3', 'Muster', '%4', '2010-03-04 10:30:00', "
                           "'10000012317%5')")
                .arg(id)
                .arg(deleted)
                .arg(QString::fromLatin1(rufname), QString::fromLatin1(geschlecht))
                .arg(id, 5, 10, QLatin1Char('0')));
    }

    // "S101 L201 V301 ..." sorted: the kind of each listed person and its identifier.
    static QString Kinds(const TtiObjectList& liste) {
        QStringList kinds;
        for (const TtiObject* item : liste) {
            // The cast goes by the real class of the object, so a person listed both as teacher
            // and as guardian appears as L301 and V301. An object of no known class becomes "?"
            // and makes the comparison fail.
            const QString kind = qobject_cast<const TSchueler*>(item)           ? QStringLiteral("S")
                                 : qobject_cast<const TLehrer*>(item)           ? QStringLiteral("L")
                                 : qobject_cast<const TVerantwortlicher*>(item) ? QStringLiteral("V")
                                                                                : QStringLiteral("?");
            kinds << kind + item->OID().AsString();
        }
        // Sorting makes the text independent of the order in which the rows arrive. Duplicates are
        // kept, since some tests count them.
        std::sort(kinds.begin(), kinds.end());
        return kinds.join(' ');
    }

    // Starts the same visitor group for any list. Which persons it brings depends on the list's
    // class, its filters and the option for hiding leavers, so these have to be set before the
    // call.
    static void Aussuchen(TtiObjectList& liste) {
        TtiOPFManager::Get().ExecuteVisitorGroup(QStringLiteral("SelectTask_ReadPK"), liste);
    }

    bool FAusblenden = true;
};

TEST_F(PersonenFixtureTest, ThePickerListsTheCandidatesOfEachListClass) {
    // With leavers shown, Hilde (202) is expected among the teachers although her leaving date
    // lies in the past.
    Options().SetAbgaengerAusblenden(false);
    struct Case {
        const char* name;
        std::unique_ptr<TPersonenListe> liste;
        const char* erwartet;
    };
    // Of the pupils, 103 has left, 104 is deleted and 105 sits in 5a. 102 stays, because her
    // stored empty date does not count as leaving. 106 is not expected here although she has no
    // real group; the list of pupils without assignment finds her in a later test.
    Case cases[] = {
        {"pupils without group and without leaving", std::make_unique<TSchuelerListe>(), "S101 S102"},
        {"teachers", std::make_unique<TLehrerListe>(), "L201 L202 L301"},
        {"guardians of the running year", std::make_unique<TVerantwortlichenListe>(), "V301"},
        {"guardians of the group", std::make_unique<TGruppenVerantwortlichenListe>(TOID(3)), "V301"},
        {"persons of the group", std::make_unique<TPersonenInGruppeListe>(TOID(3)), "L201 L202 L301 S105 V301"},
        {"all persons: the teacher and guardian twice", std::make_unique<TPersonenListe>(), "L201 L202 L301 S105 V301"},
    };
    for (Case& c : cases) {
        Aussuchen(*c.liste);
        EXPECT_EQ(Kinds(*c.liste), QString::fromLatin1(c.erwartet)) << c.name;
    }

    // The cast relies on the pupil list being the first case.
    TSchuelerListe& schueler = static_cast<TSchuelerListe&>(*cases[0].liste);
    TSchueler* berta = schueler.Find(TOID(102));
    ASSERT_NE(berta, nullptr);
    // Only the key data have been read, hence posPK; the count 2 comes from the row that Person()
    // wrote. Name, sex, birth date and ident number are present all the same.
    EXPECT_EQ(State(*berta), "posPK 2/3");
    EXPECT_EQ(berta->Rufname(), "Berta");
    EXPECT_EQ(berta->Geschlecht(), gWeiblich);
    EXPECT_EQ(berta->Geburtsdatum(), TDateTime::EncodeDate(2010, 3, 4)) << "the time of day cut off";
    EXPECT_EQ(berta->IdentNummer(), "1000001231700102");
}

// All persons with a history: a year gone by, a second branch of the running year, a guardian of two pupils of
// 5a, a pupil with a second normal record in 5a, and deleted persons among the linked ones.
TEST_F(PersonenFixtureTest, AllPersonsAreThoseOfTheRunningYearAGuardianOncePerPupilAndGroup) {
    Options().SetAbgaengerAusblenden(false);
    // Year 11 with branch 12 and group 13 is over. Branch 22 with group 23 belongs to the running
    // year, beside branch 2 with 5a.
    Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (11, '16/17', 0)");
    Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (12, NULL, 11), (22, NULL, 1)");
    Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (13, '4a', 12, 4), "
         "(23, '6b', 22, 6)");
    Person(107, "Kai", "m", 0);
    Person(108, "Lotte", "w", 0);
    Person(109, "Mats", "m", 0);
    Person(110, "Nele", "w", 1);
    Person(302, "Olga", "w", 0);
    Person(303, "Piet", "m", 0);
    Person(304, "Rita", "w", 1);
    Exec("INSERT INTO schueler (Id) VALUES (107), (108), (109), (110)");
    // 107 in 5a (twice normal) and 4a a year before; 108 only a year before; 109 in 6b; 110 deleted, in 5a.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (904, 107, 3, 0), (905, 107, 3, 0), "
         "(906, 107, 13, 0), (907, 108, 13, 0), (908, 109, 23, 0), (909, 110, 3, 0), (910, 105, 3, 4)");
    Exec("INSERT INTO verantwortlicher (Id) VALUES (302), (303), (304)");
    // Olga for 105 and 107, Piet for 108 (gone by) and the deleted 110, the deleted Rita for 109.
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (402, 105, 302), "
         "(403, 107, 302), (404, 108, 303), (405, 110, 303), (406, 109, 304)");
    struct TFall {
        int zweig;
        const char* erwartet;
    } faelle[] = {
        {-1, "L201 L202 L301 S105 S107 S109 V301 V302 V302 V303"},
        {2, "L201 L202 L301 S105 S107 V301 V302 V302 V303"},
        {22, "L201 L202 L301 S109"},
    };
    for (const TFall& f : faelle) {
        TPersonenListe alle;
        alle.SetSchulgliederungID(f.zweig);
        Aussuchen(alle);
        EXPECT_EQ(Kinds(alle), QString::fromLatin1(f.erwartet)) << "branch " << f.zweig;
        for (const TtiObject* item : alle) {
            // For branch 22 pupil 107 is not in the list, and the check is simply passed over; the
            // comparison above has already covered who is listed.
            if (item->OID() == TOID(107)) {
                EXPECT_EQ(static_cast<const TPerson*>(item)->Rufname(), "Kai") << "the person's row read";
            }
        }
    }
}

// Only 202 has a leaving date among the teachers and drops out, in the pure teacher list as well
// as in the two mixed ones. 201 and 301 have none and remain.
TEST_F(PersonenFixtureTest, TheTeacherPickerHidesLeaversWhileTheApplicationDoes) {
    Options().SetAbgaengerAusblenden(true);
    TLehrerListe lehrer;
    Aussuchen(lehrer);
    EXPECT_EQ(Kinds(lehrer), "L201 L301");
    TPersonenListe alle;
    Aussuchen(alle);
    EXPECT_EQ(Kinds(alle), "L201 L301 S105 V301");
    TPersonenInGruppeListe inGruppe(TOID(3));
    Aussuchen(inGruppe);
    EXPECT_EQ(Kinds(inGruppe), "L201 L301 S105 V301");
}

TEST_F(PersonenFixtureTest, ThePupilListsReadByKeyOrInFull) {
    TSchuelerOhneZuordnungListe ohneGruppe;
    ohneGruppe.ReadPK();
    // ASSERT instead of EXPECT, because the lines below access the first entry.
    ASSERT_EQ(Kinds(ohneGruppe), "S106");
    EXPECT_EQ(ohneGruppe.Items(0)->JgdCount(), 2) << "every year record of the pupil counts";
    EXPECT_EQ(ohneGruppe.Items(0)->ObjectState(), posPK);
    EXPECT_EQ(ohneGruppe.Caption(), "Schüler (ohne Gruppenzuordnung)");

    // This list applies no filter: 103, who has left, and the deleted 104 are in it as well.
    TAlleSchuelerListe alle;
    alle.ReadPK();
    EXPECT_EQ(Kinds(alle), "S101 S102 S103 S104 S105 S106");
    // This list does not count year records, and -1 says so; 0 would claim that Emil has none.
    EXPECT_EQ(alle.Find(TOID(105))->JgdCount(), -1);

    // The same class as in the picker test, but filled by Read(). Here leaving and deletion do not
    // matter, so 103 and 104 join 101 and 102.
    TSchuelerListe ohneGruppenJahrgang;
    ohneGruppenJahrgang.Read();
    EXPECT_EQ(Kinds(ohneGruppenJahrgang), "S101 S102 S103 S104") << "no pupil with a record that names a group";
    TSchueler* carl = ohneGruppenJahrgang.Find(TOID(103));
    EXPECT_EQ(carl->ObjectState(), posClean) << "read in full in the same run";
    EXPECT_EQ(carl->Rufname(), "Carl");
    EXPECT_EQ(carl->Abgangsdatum(), TDateTime::EncodeDate(2017, 7, 1));
}

TEST_F(PersonenFixtureTest, TheSearchListShowsEachPupilWithItsNewestRecord) {
    Exec("UPDATE gruppe SET LehrerId1 = 201, LehrerId2 = 202");
    Exec("UPDATE person SET AkadTitel = 'Dr.' WHERE Id = 202");
    // Two closed records in the same group, ended in 2017 and 2016, compete with Emil's record
    // 901, which has no end date. He must still appear once, and with 901.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) VALUES (904, 105, 3, 1, "
         "'2017-07-31'), (905, 105, 3, 1, '2016-07-31')");
    Options().SetAbgaengerAusblenden(false);
    auto lesen = [](TSchuelerReferenzListe& liste) {
        TtiOPFManager::Get().ExecuteVisitorGroup(QStringLiteral("FindenSchuelerTask_Read"), liste);
    };
    TSchuelerReferenzListe alle;
    lesen(alle);
    ASSERT_EQ(alle.Count(), 1) << "only pupils with a record in a group of a branch and year";
    const TSchuelerReferenz& emil = *alle.Items(0);
    EXPECT_EQ(emil.OID(), TOID(105));
    EXPECT_EQ(emil.JahrgangsdatenId(), TOID(901)) << "the open record is the newest";
    EXPECT_EQ(emil.Rufname(), "Emil");
    EXPECT_EQ(emil.GruppeBezeichnung(), "5a");
    EXPECT_EQ(emil.SchuljahrBezeichnung(), "17/18");
    EXPECT_EQ(emil.Jahrgangsstufe(), 5);
    EXPECT_EQ(emil.KlassenLehrer(), "Muster , Dr. Muster") << "each part followed by a blank, then the second joined";
    EXPECT_EQ(emil.ObjectState(), posClean);

    // Takes the running year away. The list of current pupils becomes empty, while the plain list
    // used further down still finds Emil.
    Exec("UPDATE schuljahr SET Aktuell = 0");
    TSchuelerReferenzAktuellListe aktuell;
    lesen(aktuell);
    EXPECT_EQ(aktuell.Count(), 0) << "no running school year";

    // The dates are counted from the server's current day, yesterday to tomorrow, so the absence
    // covers today whenever the test runs.
    Exec("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES (601, 'Auslandsaufenthalt', "
         "CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 1 DAY, 105)");
    Options().SetAbgaengerAusblenden(true);
    TSchuelerReferenzListe ohneAbwesende;
    lesen(ohneAbwesende);
    EXPECT_EQ(ohneAbwesende.Count(), 0) << "a pupil abroad today is hidden";
    // The option stays on. Only the end moves to yesterday, which shows that the absence hid Emil
    // and not the missing running year.
    Exec("UPDATE befristetervorgang SET Bis = CURDATE() - INTERVAL 1 DAY");
    TSchuelerReferenzListe wieder;
    lesen(wieder);
    EXPECT_EQ(wieder.Count(), 1) << "back the day after the end";
}

} // namespace
} // namespace verko::test
