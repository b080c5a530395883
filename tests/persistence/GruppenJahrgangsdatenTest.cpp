// A group's year records on the test server: the key-only list with and without hidden leavers and with the
// record filter active, the full list and the full read of a key-only record, the pupil-function lists and their
// function-only update, and the move of a group's records into other groups saved and read back.
#include "CatalogueDbTest.h"

#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/JGDSListeForKlassensprecher.h"
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"

namespace verko::test {
namespace {

// School year 20 (2015/16, running) with branch 21: groups 211 (7a, level 7), 212 (8a), 213 (8K, combined class).
// School year 30 (2016/17) with branch 31: group 311 (8K, combined class). In 7a: Anna (5001, current, class
// speaker, level NULL, 12.5 paid), Ben (5002, left) and Cem (5003, current, level 7, on an exchange today).
class GruppenJahrgangsdatenTest : public CatalogueDbTest {
protected:
    // The three pupils of 7a differ in what can hide them: Anna is current, Ben has status 4, and
    // Cem has status 0 but is away today. Each hiding rule therefore gives a list of its own.
    GruppenJahrgangsdatenTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1), "
             "(30, 0, '2016/17', 0)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20), "
             "(31, 0, 31, 30)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (211, 0, '7a', 7, 21, 0, 1), (212, 0, '8a', 8, 21, 0, 0), "
             "(213, 0, '8K', 8, 21, 1, 0), (311, 0, '8K', 8, 31, 1, 0)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Titel, AkadTitel, NamensZusatz) VALUES "
             "(1001, 'Anna', 'Aktiv', 'w', NULL, 'Dr.', NULL), (1002, 'Ben', 'Abgang', 'm', NULL, NULL, NULL), "
             "(1003, 'Cem', 'Austausch', 'm', 'von', NULL, 'jun.')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003)");
        // Anna's record fills the columns the later tests follow: version 3, class function 1,
        // council function 2, and the loan paid with 12.5. Her level is NULL while Cem's is 7,
        // which covers both ways a level is read and raised.
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, Jahrgangsstufe, "
             "Klassensprecher, Kreisschuelerrat, LehrmittelGezahlterBetrag, LehrmittelBezahlt) VALUES "
             "(5001, 3, 1001, 211, 0, NULL, 1, 2, 12.5, 1), (5002, 0, 1002, 211, 4, NULL, 0, 0, 0, 0), "
             "(5003, 0, 1003, 211, 0, 7, 0, 0, 0, 0)");
        // The dates are set around the server's current day, so the exchange is running whenever
        // the test is run.
        Exec("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES "
             "(6001, 'Schüleraustausch', CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 1 DAY, 1003)");
        // Marking the teacher list as read keeps teacher look-ups from reading it, which would
        // otherwise add statements to the log.
        AppData().LehrerListe()->SetObjectState(posClean);
        // The option belongs to the user and outlasts the test, so its value is kept here and put
        // back in the destructor, which also runs after a failed assertion.
        FAusblendenVorher = Options().AbgaengerAusblenden();
    }
    ~GruppenJahrgangsdatenTest() override {
        Options().SetAbgaengerAusblenden(FAusblendenVorher);
        AppData().SetFilterAktiv(false);
    }

    // Walks from year to branch to group and reads each list on first use. The group list is read
    // under the filter in force at that moment, and a list once read is reused, so a test that
    // switches the filter must mind when it first calls this. The year and the branch must exist.
    TGruppe* Gruppe(qint64 jahrId, qint64 gliederungId, qint64 id) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(jahrId))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        TGruppenListe* gruppen = gliederungen->Find(TOID(gliederungId))->Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        return gruppen->Find(TOID(id));
    }

    // A bare group object of that identifier, the owner its lists' readers ask for the group.
    static std::unique_ptr<TGruppe> GruppeMitId(qint64 id) {
        // The group is not part of the application data's tree, so its lists are read on their own
        // and not along with those of a branch. The caller owns it and must keep it alive while
        // using its records.
        auto gruppe = std::make_unique<TGruppe>();
        gruppe->OID() = TOID(id);
        return gruppe;
    }

    // "Id:Nachname" of each record, in list order.
    static QString Schueler(const TAktiveJahrgangsdatenListe& liste) {
        QStringList zeilen;
        for (const TAktiveJahrgangsdaten* jgd : liste)
            zeilen << jgd->OID().AsString() + QLatin1Char(':') + jgd->GetSchueler()->Nachname();
        // Sorted as text, so a comparison does not depend on the order in which the records were
        // read.
        zeilen.sort();
        return zeilen.join(' ');
    }

    bool FAusblendenVorher = false;
};

// Anna also has a record in 8K of the next year: the two groups' records hold two objects of her. A save through
// one leaves the other with the saved values and row version, so the next save through it is no stale change.
TEST_F(GruppenJahrgangsdatenTest, APupilSavedThroughOneGroupIsCurrentInTheOtherAndSavesFromThere) {
    // Gives Anna a second record, in a group of the next school year. Both groups' lists then
    // contain her, each with a pupil object of its own.
    Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, Jahrgangsstufe) VALUES "
         "(5011, 0, 1001, 311, 0, 8)");
    TGruppe* siebenA = Gruppe(20, 21, 211);
    TGruppe* achtK = Gruppe(30, 31, 311);
    siebenA->Jahrgangsdaten()->Read();
    achtK->Jahrgangsdaten()->Read();
    TSchueler* hier = siebenA->Jahrgangsdaten()->Find(TOID(5001))->GetSchueler();
    TSchueler* dort = achtK->Jahrgangsdaten()->Find(TOID(5011))->GetSchueler();
    TSchueler* ben = siebenA->Jahrgangsdaten()->Find(TOID(5002))->GetSchueler();
    ASSERT_TRUE(hier && dort && ben);
    // The test rests on these being two objects; with a shared one the values would agree
    // trivially.
    ASSERT_NE(hier, dort);
    // A pupil that has no more than its key, or nothing at all, has to be read in full before it
    // is changed, so that the save starts from the stored values and version.
    for (TSchueler* s : {hier, dort})
        if (s->ObjectState() == posEmpty || s->ObjectState() == posPK)
            s->Read();

    hier->SetBerufswunsch(QStringLiteral("Tischlerin"));
    hier->Save(false);
    EXPECT_EQ(Scalar("SELECT UpdateCount FROM person WHERE Id = 1001"), "1");
    // The other object takes over the saved value and the row version without being read again,
    // and stays posClean, so the takeover does not count as a change of its own. Ben, from the
    // same list, is untouched.
    EXPECT_EQ(dort->Berufswunsch(), QStringLiteral("Tischlerin"));
    EXPECT_EQ(dort->UpdateCount(), hier->UpdateCount());
    EXPECT_EQ(dort->ObjectState(), posClean);
    EXPECT_EQ(ben->Berufswunsch(), QString());

    dort->SetVonSchule(QStringLiteral("GS Mitte"));
    // Without the version taken over, this save would still carry the number from before the first
    // one and be refused as a stale change.
    EXPECT_NO_THROW(dort->Save(false));
    // The second save keeps the first one's value in the row: both fields are there, so the object
    // did not write back an old empty Berufswunsch.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Berufswunsch, VonSchule) FROM schueler WHERE Id = 1001"),
              "Tischlerin|GS Mitte");
    EXPECT_EQ(Scalar("SELECT UpdateCount FROM person WHERE Id = 1001"), "2");
    EXPECT_EQ(hier->VonSchule(), QStringLiteral("GS Mitte"));
    EXPECT_EQ(hier->UpdateCount(), dort->UpdateCount());
    hier->SetBemerkungen(QStringLiteral("wieder hier"));
    // Goes back through the first object, which shows that the exchange works in both directions
    // and not just from the first saved object to the second.
    EXPECT_NO_THROW(hier->Save(false));
    EXPECT_EQ(Scalar("SELECT Bemerkungen FROM schueler WHERE Id = 1001"), "wieder hier");
}

TEST_F(GruppenJahrgangsdatenTest, TheKeyListFollowsTheHiddenLeaversAndTheFilter) {
    const struct {
        const char* name;
        bool ausblenden;
        bool filter;
        const char* erwartet;
    } cases[] = {
        {"every record", false, false, "5001:Aktiv 5002:Abgang 5003:Austausch"},
        {"leavers hidden: the pupil away on an exchange is left out", true, false, "5001:Aktiv 5002:Abgang"},
        {"filter active: it admits current records only", false, true, "5001:Aktiv 5003:Austausch"},
    };
    // With leavers hidden the list drops Cem, who is away today, but keeps Ben with status 4. The
    // filter works the other way round: it admits status 0, so Ben goes and Cem stays. The two
    // settings are therefore not interchangeable.
    for (const auto& c : cases) {
        Options().SetAbgaengerAusblenden(c.ausblenden);
        AppData().SetFilterAktiv(c.filter);
        // A new group for each case, so that no list filled under the previous setting is reused.
        std::unique_ptr<TGruppe> gruppe = GruppeMitId(211);
        TAktiveJahrgangsdatenListe& liste = *gruppe->Jahrgangsdaten();
        liste.ReadPK();
        EXPECT_EQ(Schueler(liste), c.erwartet) << c.name;
        for (const TAktiveJahrgangsdaten* jgd : liste) {
            // The records and their pupils are known by key and name at this point; posPK marks
            // that the remaining columns still have to be read.
            EXPECT_EQ(jgd->ObjectState(), posPK) << c.name;
            EXPECT_EQ(jgd->GetSchueler()->ObjectState(), posPK) << c.name;
            // The bare group has just its identifier, so the kind of class cannot come from the
            // group object; the key read has to bring it along.
            EXPECT_EQ(jgd->Klassenverbandart(), kvaSEK2Klassenverband) << c.name << ": the group's kind of class";
        }
    }
    Options().SetAbgaengerAusblenden(false);
    AppData().SetFilterAktiv(false);
    std::unique_ptr<TGruppe> gruppe = GruppeMitId(211);
    gruppe->Jahrgangsdaten()->ReadPK();
    // Cem is the one pupil with a title and a name suffix, and the one with a level of his own, so
    // he shows which columns the key read fills beyond the identifiers.
    const TAktiveJahrgangsdaten& cem = *gruppe->Jahrgangsdaten()->Find(TOID(5003));
    const TSchueler& schueler = *cem.GetSchueler();
    EXPECT_EQ(schueler.OID(), TOID(1003));
    EXPECT_EQ(QStringList({schueler.Rufname(), schueler.AdelsTitel(), schueler.Namenszusatz()}).join('|'),
              "Cem|von|jun.");
    EXPECT_EQ(schueler.Geschlecht(), gMaennlich);
    EXPECT_EQ(cem.JahrgangsstufeKombi(), 7);
    EXPECT_EQ(cem.Status(), jgdsNormal);
    EXPECT_EQ(Writes(), QStringList());
}

// A group of a branch's group list reads its key-only list together with those of the branch's other unread
// groups, in one statement, each list as its own read gives it; while the filter is active each group reads alone.
// With leavers hidden a procedure without pupil hides nobody, one that has ended hides its pupil no longer, and a
// person without a pupil row is left out.
TEST_F(GruppenJahrgangsdatenTest, TheKeyListsOfABranchsGroupsAreReadTogether) {
    // Dora is a person without a row in schueler. Her record 5005 appears while nobody is hidden
    // and drops out once leavers are hidden.
    Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1004, 'Dora', 'Ohnezeile', 'w')");
    Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status) VALUES (5004, 0, 1003, 212, 0), "
         "(5005, 0, 1004, 212, 0)");
    // The first row has no pupil. In SQL a NOT IN over a set that holds a NULL is never true, so a
    // careless query would hide everybody because of it. The second row ended two days ago and
    // must not hide Anna any longer.
    Exec("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES "
         "(6002, 'Auslandsaufenthalt', CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 1 DAY, NULL), "
         "(6003, 'Beurlaubung', CURDATE() - INTERVAL 9 DAY, CURDATE() - INTERVAL 2 DAY, 1001)");
    const struct {
        const char* name;
        bool ausblenden;
        bool filter;
        int statements;
        QStringList erwartet; // per group 211, 212, 213; empty: as the single reads give them
    } cases[] = {
        {"every record",
         false,
         false,
         1,
         {"5001:Aktiv 5002:Abgang 5003:Austausch", "5004:Austausch 5005:Ohnezeile", ""}},
        {"leavers hidden", true, false, 1, {"5001:Aktiv 5002:Abgang", "", ""}},
        {"filter active", false, true, 3, {}},
    };
    for (const auto& c : cases) {
        Options().SetAbgaengerAusblenden(c.ausblenden);
        AppData().SetFilterAktiv(c.filter);
        QStringList einzeln;
        // The reference for each case: bare groups outside any branch list, each of which reads
        // its records by itself.
        for (qint64 id : {211, 212, 213}) {
            std::unique_ptr<TGruppe> gruppe = GruppeMitId(id);
            gruppe->Jahrgangsdaten()->ReadPK();
            einzeln << Schueler(*gruppe->Jahrgangsdaten());
        }
        // The group lists as the unfiltered tree holds them.
        AppData().SetFilterAktiv(false);
        // Drops the tree so that the lists are unread for each case. Pointers from the previous
        // pass are invalid after this, and the teacher list has to be marked as read again.
        FreeAppData();
        AppData().LehrerListe()->SetObjectState(posClean);
        // The groups are collected while the filter is off. With the filter on, a group without
        // admitted pupils, such as 213, would be missing from the list and could not be asked for
        // its records.
        const std::vector<TGruppe*> gruppen = {Gruppe(20, 21, 211), Gruppe(20, 21, 212), Gruppe(20, 21, 213)};
        TGruppe* andere = Gruppe(30, 31, 311);
        AppData().SetFilterAktiv(c.filter);
        // From here on the log counts the key reads alone and not the statements that built the
        // tree.
        ClearLog();
        QStringList zusammen;
        // The first read is expected to fill the lists of all three groups. The reads of the other
        // two then find their lists clean and send nothing, which the count below confirms.
        for (TGruppe* gruppe : gruppen) {
            gruppe->Jahrgangsdaten()->ReadPK();
            EXPECT_EQ(gruppe->Jahrgangsdaten()->ObjectState(), posClean) << c.name;
            zusammen << Schueler(*gruppe->Jahrgangsdaten());
        }
        EXPECT_EQ(zusammen, einzeln) << c.name;
        // The case with the active filter gives no texts of its own and is checked against the
        // single reads alone.
        if (!c.erwartet.isEmpty()) {
            EXPECT_EQ(einzeln, c.erwartet) << c.name;
        }
        int statements = 0;
        // A statement's parameters are logged on a line marked [Params], which is left out so that
        // a statement counts once. The condition is added as 0 or 1.
        for (const QString& line : SqlLog())
            statements += line.contains(QStringLiteral("jahrgangsdaten")) && !line.contains(QStringLiteral("[Params]"));
        EXPECT_EQ(statements, c.statements) << c.name;
        EXPECT_EQ(andere->Jahrgangsdaten()->ObjectState(), posEmpty) << "another branch waits";
    }
    EXPECT_EQ(Writes(), QStringList());
}

// While persons are read by key only (the tree opening its branches), the first group list of a school year that is
// read brings those of the year's other branches in the same statement; once every branch of the year has its
// groups, a group's key-only list is read with those of all the year's groups in one statement. Each list holds
// what its own read gives it. With persons editable each branch reads its groups alone, and another school year
// waits for its own reads.
TEST_F(GruppenJahrgangsdatenTest, TheGroupsAndKeyListsOfASchoolYearAreReadTogether) {
    // Branch 22 gives the running year a second branch, whose groups 221 and 222 differ in
    // version, room, kind of class and combined flag, so that mixed-up rows show in the text.
    Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (22, 0, 31, 20)");
    Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
         "Klassenverbandart, Raum, LehrerId1) VALUES (221, 4, '9b', 9, 22, 0, 2, 'R 9', NULL), "
         "(222, 0, '10b', 10, 22, 1, 0, NULL, NULL)");
    Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status) VALUES "
         "(5006, 0, 1001, 221, 0), (5007, 0, 1003, 222, 0), (5008, 0, 1002, 311, 0)");
    const auto gliederung = [](qint64 jahrId, qint64 id) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* liste = jahre->Find(TOID(jahrId))->Schulgliederungen();
        if (liste->ObjectState() == posEmpty)
            liste->Read(false);
        return liste->Find(TOID(id));
    };
    // Writes the groups in list order and does not sort them, so the later comparison covers the
    // order as well as the columns and the object state.
    const auto gruppenText = [](const TGruppenListe& liste) {
        QStringList zeilen;
        for (const TGruppe* g : liste)
            zeilen << QStringList{g->OID().AsString(),
                                  g->Bezeichnung(),
                                  QString::number(g->Jahrgangsstufe()),
                                  QString::number(g->UpdateCount()),
                                  g->Raum(),
                                  QString::number(int(g->Klassenverbandart())),
                                  g->Kombiklasse() ? "K" : "-",
                                  ObjectStateAsString(g->ObjectState())}
                          .join(':');
        return zeilen.join(' ');
    };
    // Counts the logged statements that contain the text and then clears the log, so each call
    // covers what has happened since the last one.
    const auto anzahl = [this](const QString& teil) {
        int statements = 0;
        for (const QString& line : SqlLog())
            statements += line.contains(teil) && !line.contains(QStringLiteral("[Params]"));
        ClearLog();
        return statements;
    };
    // Starts with an unread tree. Branch and group pointers obtained before the call must not be
    // used after it.
    const auto neu = [] {
        FreeAppData();
        AppData().LehrerListe()->SetObjectState(posClean);
    };
    const std::vector<qint64> gruppenIds = {211, 212, 213, 221, 222};

    for (bool ausblenden : {false, true}) {
        const std::string name = ausblenden ? "leavers hidden" : "every record";
        Options().SetAbgaengerAusblenden(ausblenden);
        // Each branch alone, as with persons editable.
        neu();
        QStringList gruppenEinzeln;
        ClearLog();
        for (qint64 id : {21, 22}) {
            TGruppenListe& gruppen = *gliederung(20, id)->Gruppen();
            gruppen.Read();
            gruppenEinzeln << gruppenText(gruppen);
            // After branch 21 has read its groups, those of branch 22 must still be waiting.
            // Otherwise the reference below would already come from a joint read.
            if (id == 21) {
                EXPECT_EQ(gliederung(20, 22)->Gruppen()->ObjectState(), posEmpty) << name;
            }
        }
        // The three spaces belong to the searched text and have to match the layout of the
        // statement in the reader. Changing the spacing there would make this count 0.
        EXPECT_EQ(anzahl(QStringLiteral("FROM   gruppe")), 2) << name;
        QStringList einzeln;
        for (qint64 id : gruppenIds) {
            std::unique_ptr<TGruppe> gruppe = GruppeMitId(id);
            gruppe->Jahrgangsdaten()->ReadPK();
            einzeln << Schueler(*gruppe->Jahrgangsdaten());
        }

        // As the tree reads them.
        neu();
        // The branch lists of both years are read before the log is cleared, so the count that
        // follows contains no statement of theirs.
        TSchulgliederung* andere = gliederung(30, 31);
        gliederung(20, 21);
        ClearLog();
        {
            // The inner block limits the key-only mode to this one read; the checks after it run
            // under the normal mode again.
            const TLesemodus nurSchluessel(ELesemodus::PersonEditable, false);
            gliederung(20, 21)->Gruppen()->Read();
        }
        EXPECT_EQ(anzahl(QStringLiteral("FROM   gruppe")), 1) << name;
        QStringList gruppenZusammen;
        // Branch 22 was not asked to read anything, yet its list is clean and equals the one it
        // read by itself.
        for (qint64 id : {21, 22}) {
            EXPECT_EQ(gliederung(20, id)->Gruppen()->ObjectState(), posClean) << name;
            gruppenZusammen << gruppenText(*gliederung(20, id)->Gruppen());
        }
        EXPECT_EQ(gruppenZusammen, gruppenEinzeln) << name;
        EXPECT_EQ(andere->Gruppen()->ObjectState(), posEmpty) << name << ": another school year waits";

        // The other year's groups are read before the log is cleared. Group 311 is then present
        // with an unread record list, so the check at the end shows that even a loaded group of
        // another year is not drawn into the joint read.
        andere->Gruppen()->Read();
        ClearLog();
        QStringList zusammen;
        for (qint64 id : gruppenIds) {
            // The group numbers are chosen so that a division by ten gives the branch: 211 / 10 is
            // 21 and 222 / 10 is 22.
            TAktiveJahrgangsdatenListe& liste = *gliederung(20, id / 10)->Gruppen()->Find(TOID(id))->Jahrgangsdaten();
            liste.ReadPK();
            EXPECT_EQ(liste.ObjectState(), posClean) << name;
            zusammen << Schueler(liste);
        }
        EXPECT_EQ(anzahl(QStringLiteral("jahrgangsdaten")), 1) << name;
        EXPECT_EQ(zusammen, einzeln) << name;
        // Positions 3 and 4 belong to groups 221 and 222. Anna stays visible in the first; Cem is
        // the only pupil of the second, so it becomes empty when leavers are hidden.
        EXPECT_EQ(einzeln[3], "5006:Aktiv") << name;
        EXPECT_EQ(einzeln[4], ausblenden ? "" : "5007:Austausch") << name;
        EXPECT_EQ(andere->Gruppen()->Find(TOID(311))->Jahrgangsdaten()->ObjectState(), posEmpty)
            << name << ": another school year waits";
    }
    EXPECT_EQ(Writes(), QStringList());
}

TEST_F(GruppenJahrgangsdatenTest, TheGroupCountsItsPupilsWithAndWithoutLeavers) {
    const struct {
        const char* name;
        bool ausblenden;
        int alle, maennlich, weiblich;
    } cases[] = {
        {"every record counts", false, 3, 2, 1},
        {"hidden leavers: neither the one who left nor the one away today", true, 1, 0, 1},
    };
    // The count hides more than the key-only list does: there Ben with status 4 stays, here he is
    // left out as well as Cem. With leavers hidden, Anna alone remains, giving 1 in total, 0 male
    // and 1 female.
    for (const auto& c : cases) {
        Options().SetAbgaengerAusblenden(c.ausblenden);
        std::unique_ptr<TGruppe> gruppe = GruppeMitId(211);
        EXPECT_EQ(gruppe->AnzahlSchueler(), c.alle) << c.name;
        EXPECT_EQ(gruppe->AnzahlSchuelerMaennlich(), c.maennlich) << c.name;
        EXPECT_EQ(gruppe->AnzahlSchuelerWeiblich(), c.weiblich) << c.name;
    }
}

TEST_F(GruppenJahrgangsdatenTest, TheFullListAndTheFullReadOfAKeyRecordFillEveryField) {
    std::unique_ptr<TGruppe> gruppe = GruppeMitId(211);
    gruppe->Jahrgangsdaten()->Read();
    ASSERT_EQ(gruppe->Jahrgangsdaten()->Count(), 3);
    const TAktiveJahrgangsdaten& anna = *gruppe->Jahrgangsdaten()->Find(TOID(5001));
    EXPECT_EQ(State(anna), "posClean 3/4");
    // The version read from the row, 3, is checked separately from the state text, which also
    // shows the number above it.
    EXPECT_EQ(anna.UUpdateCount(), 3);
    EXPECT_EQ(anna.GetSchueler()->OID(), TOID(1001)) << "the pupil copy gets its identifier";
    EXPECT_EQ(anna.GetSchueler()->Nachname(), "Aktiv") << "by which the pupil's own readers of the run read it";
    EXPECT_EQ(anna.Klassensprecher(), jgkKlassensprecher);
    EXPECT_EQ(anna.Kreisschuelerrat(), jskrStellvertreter);
    EXPECT_TRUE(anna.LehrmittelBezahlt());
    // The raw value counts ten-thousandths, so 12.5 is 125000. Comparing raw values avoids any
    // rounding.
    EXPECT_EQ(anna.LehrmittelGezahlterBetrag(), Currency::FromRaw(125000));
    EXPECT_EQ(anna.JahrgangsstufeKombi(), 0) << "a NULL level reads as none";
    EXPECT_EQ(gruppe->Jahrgangsdaten()->Find(TOID(5003))->JahrgangsstufeKombi(), 7);

    std::unique_ptr<TGruppe> schluessel = GruppeMitId(211);
    // The second way to a full record: first the keys of the list, then a single record read in
    // place, with the pupil and the list around it left as they are.
    schluessel->Jahrgangsdaten()->ReadPK();
    TAktiveJahrgangsdaten& pk = *schluessel->Jahrgangsdaten()->Find(TOID(5001));
    ASSERT_EQ(pk.ObjectState(), posPK);
    pk.ReadThis();
    EXPECT_EQ(State(pk), "posClean 3/4") << "the full read of a key record fills the version";
    EXPECT_EQ(pk.Klassensprecher(), jgkKlassensprecher);
    EXPECT_EQ(pk.GetSchueler()->Nachname(), "Aktiv") << "the names of the key read stay";
    EXPECT_EQ(Writes(), QStringList());
}

TEST_F(GruppenJahrgangsdatenTest, TheFunctionListsReadTheirGroupsAndWriteOnlyTheFunctions) {
    TGruppe& gruppe = *Gruppe(20, 21, 211);
    // This list belongs to the same group but is separate from its year records, and its items are
    // of type TJGD. It is saved through its own Save, which writes the functions.
    TJGDSListeForKlassensprecher& liste = *gruppe.JGDSListeForKlassensprecher();
    liste.Read();
    ASSERT_EQ(liste.Count(), 3);
    TJGD& cem = *liste.Find(TOID(5003));
    EXPECT_EQ(cem.ObjectState(), posClean);
    EXPECT_EQ(cem.GetSchueler()->Nachname(), "Austausch");
    EXPECT_EQ(cem.GetSchueler()->ObjectState(), posClean) << "the pupil of a function list is never read";
    EXPECT_EQ(cem.JGDStufe(), 7);
    EXPECT_EQ(cem.Klassenverbandart(), kvaSEK2Klassenverband);

    TSchulgliederung& gliederung = *gruppe.GetSchulgliederung();
    gliederung.GetJGDSListeForFunktionen()->Read();
    // The branch list gathers the records of all its groups. Groups 212 and 213 have none, so the
    // three of 7a are the whole of it.
    ASSERT_EQ(gliederung.GetJGDSListeForFunktionen()->Count(), 3);
    EXPECT_EQ(gliederung.GetJGDSListeForFunktionen()->Find(TOID(5002))->GetGruppenbezeichnung(), "7a")
        << "a branch's item keeps its group's name";

    // Two fields are changed, but only the first is a function. The row afterwards reads 1|2|0:
    // version raised from 0 to 1, function 2 for the deputy, and LehrmittelBezahlt still 0.
    cem.SetKlassensprecher(jgkStellvertreter);
    cem.SetLehrmittelBezahlt(true);
    Writes();
    liste.Save();
    EXPECT_EQ(Writes(), QStringList({"UPDATE jahrgangsdaten"}));
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Klassensprecher, LehrmittelBezahlt) FROM jahrgangsdaten "
                     "WHERE Id = 5003"),
              "1|2|0")
        << "the function update leaves every other column alone";
    EXPECT_EQ(cem.ObjectState(), posClean);
}

TEST_F(GruppenJahrgangsdatenTest, MovedRecordsAreSavedInTheTargetGroupAndReadBack) {
    const TVersetzungsOptionen optionen = {voSchuelerfunktionenUebernehmen, voSchuelervertreterGruppe, voVersetzt};
    const struct {
        const char* name;
        qint64 jahr, gliederung, gruppe;
        const char* erwartet; // SchuelerId:Jahrgangsstufe per new row, by pupil
    } cases[] = {
        {"a combined class of the next year: two levels up when skipping", 30, 31, 311, "1001:2 1002:2 1003:9"},
        {"a combined class of the same year: one level up", 20, 21, 213, "1001:1 1002:1 1003:8"},
        {"a group that is no combined class: no level", 20, 21, 212, "1001:NULL 1002:NULL 1003:NULL"},
    };
    TGruppe& quelle = *Gruppe(20, 21, 211);
    quelle.Jahrgangsdaten()->Read();
    // Cem's level 7 becomes 9 in the next year, since skipping adds two, and 8 within the same
    // year. Anna and Ben have a NULL level, which reads as 0, so they get 2 and 1. A target that
    // is no combined class stores NULL for all three.
    for (const auto& c : cases) {
        // The source is shared by all cases but each case has a target of its own, which has no
        // records yet, so exactly the three moved ones are expected there.
        TGruppe& ziel = *Gruppe(c.jahr, c.gliederung, c.gruppe);
        ziel.Jahrgangsdaten()->Read();
        quelle.Versetzung(*quelle.Jahrgangsdaten(), ziel, jgdsUeberspringen, optionen, 0);
        ASSERT_EQ(ziel.Jahrgangsdaten()->Count(), 3) << c.name;
        // Clears the log, so that the next check sees what saving the target group writes.
        Writes();
        ziel.Save();
        EXPECT_EQ(Writes(), QStringList{QStringLiteral("INSERT INTO jahrgangsdaten")})
            << c.name << ": the records only (the three in one statement), never the pupils";
        const QString id = QString::number(c.gruppe);
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(SchuelerId, ':', IFNULL(Jahrgangsstufe, 'NULL')) ORDER BY "
                         "SchuelerId SEPARATOR ' ') FROM jahrgangsdaten WHERE GruppeId = " +
                         id),
                  c.erwartet)
            << c.name;
        // Anna's source record has class function 1 and council function 2; the copy keeps the
        // first and has 0 for the second. The paid loan of 12.5 goes along. IFNULL keeps the two
        // empty columns visible, because CONCAT_WS would leave them out.
        EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Status, Klassensprecher, Kreisschuelerrat, LehrmittelBezahlt, "
                         "LehrmittelGezahlterBetrag, IFNULL(Schulname, 'NULL'), IFNULL(Schulform, 'NULL')) FROM "
                         "jahrgangsdaten WHERE SchuelerId = 1001 AND GruppeId = " +
                         id),
                  "0|1|0|1|12.5|NULL|NULL")
            << c.name << ": a new current record with the class function and the loan, not the council";
        for (const TAktiveJahrgangsdaten* jgd : *ziel.Jahrgangsdaten())
            EXPECT_EQ(jgd->ObjectState(), posClean) << c.name;

        // A fresh group outside the tree reads the rows from the database, so the check does not
        // rest on the objects that were just saved.
        std::unique_ptr<TGruppe> gelesen = GruppeMitId(c.gruppe);
        gelesen->Jahrgangsdaten()->Read();
        QStringList schueler;
        for (const TAktiveJahrgangsdaten* jgd : *gelesen->Jahrgangsdaten())
            schueler << jgd->GetSchueler()->OID().AsString();
        schueler.sort();
        EXPECT_EQ(schueler.join(' '), "1001 1002 1003") << c.name << ": read back";
    }
    // The move copies records instead of taking them away: after three moves, group 211 still has
    // its own three.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = 211"), "3") << "the sources stay";
}

} // namespace
} // namespace verko::test
