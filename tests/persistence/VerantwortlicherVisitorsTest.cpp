// Guardians and pupil-guardian links through the program's visitors on the test server. The fixture is a family
// written as rows: the siblings Tom (101) and Lisa (102) Meyer share their mother Anna (201); Tom also has his
// father Bernd (202); Lea Schulz (103) has her guardian Karl (203). Everyone but Karl lives at Am Markt 1, 30159.
// A pupil is stood in for by a person with the pupil's identifier, owning the pupil's link list.
#include "CatalogueDbTest.h"

#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/Ort.h"
#include "model/PersonenReferenzen.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/VerantwortlicheFindenListe.h"
#include "model/VerantwortlichenListe.h"
#include "model/VerantwortlicherReferenz.h"
#include "model/VerantwortlicherSchuelerRef.h"
#include "model/VorhandenenVerantwortlichenFindenListe.h"

namespace verko::test {
namespace {

class VerantwortlicherVisitorsTest : public CatalogueDbTest {
protected:
    // The identifiers are grouped by kind, and the tests use them as literals: 70 and 71 are
    // places, 101 to 103 pupils, 201 to 203 guardians, 301 to 304 links and 401 to 405 addresses.
    // Lea (103) is the one pupil with a leaving date, and Karl (203) the one guardian in Celle.
    VerantwortlicherVisitorsTest() {
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159'), (71, 'Celle', '29221')");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES "
             "(101, 'Meyer', 'Tom', 'm'), (102, 'Meyer', 'Lisa', 'w'), (103, 'Schulz', 'Lea', 'w'), "
             "(201, 'Meyer', 'Anna', 'w'), (202, 'Meyer', 'Bernd', 'm'), (203, 'Schulz', 'Karl', 'm')");
        Exec("INSERT INTO schueler (Id, Abgangsdatum) VALUES (101, NULL), (102, NULL), (103, '2024-07-31')");
        Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) VALUES "
             "(201, 1, 0, 0), (202, 1, 1, 1), (203, 0, 1, 8)");
        Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
             "(301, 101, 201), (302, 102, 201), (303, 101, 202), (304, 103, 203)");
        Exec("INSERT INTO adresse (Id, PersonId, Strasse, OrtId) VALUES (401, 201, 'Am Markt 1', 70), "
             "(402, 202, 'Am Markt 1', 70), (403, 101, 'Am Markt 1', 70), (404, 102, 'Am Markt 1', 70), "
             "(405, 203, 'Bahnhofstr. 2', 71)");
    }

    // The pupil's links, read as the pupil's read reads them.
    struct Pupil {
        // The list refers to the person as its owner. Both are held by pointer, so moving a Pupil
        // leaves the objects where they are, and the list, declared second, is destroyed before
        // its owner.
        std::unique_ptr<TPerson> person = std::make_unique<TPerson>();
        std::unique_ptr<TSchuelerVerantwortlicherListe> links = std::make_unique<TSchuelerVerantwortlicherListe>();
    };
    static Pupil ReadPupil(int id) {
        Pupil pupil;
        pupil.person->OID().SetAsInteger(id);
        pupil.person->SetObjectState(posClean);
        // The owner must be set before the read, because the pupil's identifier reaches the list
        // only through it.
        pupil.links->SetOwner(pupil.person.get());
        pupil.links->Read();
        return pupil;
    }
    // Keeps the order of the list, since the order is what the caller checks.
    static QString GuardianIds(const TSchuelerVerantwortlicherListe& links) {
        QStringList ids;
        for (const TSchuelerVerantwortlicher* link : links)
            ids << link->Verantwortlicher()->OID().AsString();
        return ids.join(',');
    }
    static QString Ids(const TtiObjectList& liste) {
        QStringList ids;
        for (const TtiObject* item : liste)
            ids << item->OID().AsString();
        // Sorted as text, which agrees with the numeric order as long as the identifiers have the
        // same number of digits.
        ids.sort();
        return ids.join(',');
    }
    // Carries an identifier and nothing else; the caller decides whether the rest is read.
    static std::unique_ptr<TVerantwortlicher> GuardianWithId(int id) {
        auto verantwortlicher = std::make_unique<TVerantwortlicher>();
        verantwortlicher->OID().SetAsInteger(id);
        return verantwortlicher;
    }
};

TEST_F(VerantwortlicherVisitorsTest, APupilsLinksArriveInTheOrderOfTheGuardiansKindWithTheGuardiansRead) {
    // Anna's kind becomes 3, so the order by kind (202, 201, 203) differs from the order by
    // identifier and the two cannot be confused.
    Exec("UPDATE verantwortlicher SET Art = 3 WHERE Id = 201");
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (305, 101, 203), "
         "(306, 101, 299)");
    Pupil tom = ReadPupil(101);
    // Link 306 points to guardian 299, for whom there is no row. The link must still arrive, and
    // its missing kind sorts before the numbers.
    EXPECT_EQ(GuardianIds(*tom.links), "299,202,201,203") << "a missing guardian row first, then kinds 1, 3, 8";
    const TSchuelerVerantwortlicher* link = tom.links->Find(TOID(303));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->ObjectState(), posClean);
    const TVerantwortlicher& bernd = *link->Verantwortlicher();
    EXPECT_EQ(bernd.ObjectState(), posClean) << "the guardian's rows read in the same run";
    EXPECT_EQ(bernd.Caption(), "Meyer, Bernd");
    EXPECT_EQ(bernd.Art(), vaVater);
    EXPECT_TRUE(bernd.Umgangsberechtigt());
    // The link holds the guardian but is not entered as its owner.
    EXPECT_EQ(bernd.Owner(), nullptr);
    EXPECT_EQ(tom.links->Find(TOID(305))->Verantwortlicher()->Art(), vaVormund);
    // The guardian's addresses come with the same read: Karl has one, row 405.
    EXPECT_EQ(tom.links->Find(TOID(305))->Verantwortlicher()->Adressen()->Count(), 1);
}

TEST_F(VerantwortlicherVisitorsTest, AChangeOfASharedGuardianThroughOneSiblingShowsThroughTheOtherAfterARead) {
    Pupil tom = ReadPupil(101);
    Pupil lisa = ReadPupil(102);
    TVerantwortlicher& annaUeberTom = *tom.links->Find(TOID(301))->Verantwortlicher();
    TVerantwortlicher& annaUeberLisa = *lisa.links->Find(TOID(302))->Verantwortlicher();
    ASSERT_NE(&annaUeberTom, &annaUeberLisa) << "each link holds a guardian object of its own";
    annaUeberTom.SetNachname("Meyer-Lenz");
    annaUeberTom.SetUmgangsberechtigt(true);
    annaUeberTom.SetArt(vaPflegeMutter);
    // Empties the log, so that the comparison below sees nothing but the statements of this save.
    Writes();
    tom.links->Save();
    // Anna's name and her guardian data lie in two tables, hence two updates; the link itself is
    // unchanged and is not written.
    EXPECT_EQ(Writes(), QStringList({"UPDATE person", "UPDATE verantwortlicher"}));
    EXPECT_EQ(annaUeberTom.ObjectState(), posClean);
    // The first value is the 1 from the fixture, the second went from 0 to 1, and vaPflegeMutter
    // is stored as 11.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Erziehungsberechtigt, Umgangsberechtigt, Art) FROM verantwortlicher "
                     "WHERE Id = 201"),
              "1|1|11");

    EXPECT_EQ(annaUeberLisa.Nachname(), "Meyer") << "the other sibling's object is not touched";
    Pupil lisaNeu = ReadPupil(102);
    const TVerantwortlicher& anna = *lisaNeu.links->Find(TOID(302))->Verantwortlicher();
    EXPECT_EQ(anna.Nachname(), "Meyer-Lenz");
    EXPECT_TRUE(anna.Umgangsberechtigt());
    EXPECT_EQ(anna.Art(), vaPflegeMutter);
}

// Links in the database are 301 and 302 for Anna (Tom and Lisa) and 303 for Bernd (Tom). Leaving
// out Tom therefore leaves Bernd without a pupil but Anna with Lisa, and leaving out Lisa changes
// nothing for Bernd.
TEST_F(VerantwortlicherVisitorsTest, WhetherAGuardianHasAnotherPupilIsJudgedFromTheDatabase) {
    // Only the identifiers are set; the question is answered from the link rows, without the
    // persons being read.
    TPerson tom, lisa;
    tom.OID().SetAsInteger(101);
    lisa.OID().SetAsInteger(102);
    struct Case {
        const char* name;
        int guardian;
        const TPerson* except;
        bool expected;
    } const cases[] = {
        {"one pupil, none given", 202, nullptr, true},
        {"one pupil, that one given", 202, &tom, false},
        {"one pupil, another given", 202, &lisa, true},
        {"two pupils, one of them given", 201, &tom, true},
        {"no pupil", 209, nullptr, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TVerantwortlicher> verantwortlicher = GuardianWithId(c.guardian);
        EXPECT_EQ(verantwortlicher->ExistsSchuelerExceptOf(c.except), c.expected) << c.name;
        // Asking must not fill the guardian's own list of pupils as a side effect.
        EXPECT_EQ(verantwortlicher->SchuelerReferenzen()->Count(), 0) << "a list of its own: " << c.name;
    }
}

TEST_F(VerantwortlicherVisitorsTest, ANewGuardianIsInsertedBeforeItsLinkAndAllBecomeCleanAfterTheCommit) {
    Pupil lea = ReadPupil(103);
    auto verantwortlicher = TtiObject::CreateNew<TVerantwortlicher>();
    verantwortlicher->SetNachname("Schulz");
    verantwortlicher->SetRufname("Petra");
    verantwortlicher->SetArt(vaStiefMutter);
    verantwortlicher->SetErziehungsberechtigt(false);
    // The identifier exists before the save, and it is noted here because the pointer is given
    // away to the link two steps further on.
    const QString gid = verantwortlicher->OID().AsString();
    auto link = TtiObject::CreateNew<TSchuelerVerantwortlicher>();
    link->SetVerantwortlicher(std::move(verantwortlicher));
    const QString lid = link->OID().AsString();
    // The list takes over the link, so a plain pointer is kept to look at its state after the
    // save.
    TSchuelerVerantwortlicher* neu = link.get();
    lea.links->Add(std::move(link));
    Writes();
    lea.links->Save();
    // The order matters: the guardian is a person row plus a guardian row, and the link refers to
    // both the guardian and the pupil, so it comes last.
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO person", "INSERT INTO verantwortlicher",
                                     "INSERT INTO schuelerverantwortlicher"}));
    EXPECT_EQ(
        Scalar("SELECT CONCAT_WS('|', SchuelerId, VerantwortlicherId) FROM schuelerverantwortlicher WHERE Id = " + lid),
        "103|" + gid);
    // The second 0 was not set in this test; a new guardian starts without that right.
    // vaStiefMutter is stored as 13.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Erziehungsberechtigt, Umgangsberechtigt, Art) FROM verantwortlicher "
                     "WHERE Id = " +
                     gid),
              "0|0|13");
    // Only the list was saved, so the link and the guardian inside it must both be marked clean by
    // that one call.
    EXPECT_EQ(neu->ObjectState(), posClean);
    EXPECT_EQ(neu->Verantwortlicher()->ObjectState(), posClean);
}

TEST_F(VerantwortlicherVisitorsTest, ADeletedLinkAndGuardianDeleteTheirRowsAndThePersonsDetails) {
    Pupil lea = ReadPupil(103);
    TSchuelerVerantwortlicher& link = *lea.links->Find(TOID(304));
    // Link 304 is Lea's only one, so Items(0) is the same link. Its guardian's details are loaded
    // while nothing is marked yet.
    lea.links->Items(0)->Verantwortlicher()->EnsureChildrenLoaded();
    // What the cascade does for a pupil: the link, then the guardian that has no other pupil.
    link.TtiObject::SetObjectState(posDelete);
    // The call above names TtiObject's own SetObjectState, so nothing that a derived class adds to
    // it runs; the guardian therefore has to be marked separately.
    link.Verantwortlicher()->SetDeleted(true);
    Writes();
    lea.links->Save();
    const QStringList writes = Writes();
    // The four deletions are looked for one by one, so their order and further statements are left
    // open.
    for (const char* expected : {"DELETE FROM schuelerverantwortlicher", "DELETE FROM verantwortlicher",
                                 "DELETE FROM person", "DELETE FROM adresse"})
        EXPECT_TRUE(writes.contains(expected)) << expected << " in " << writes.join("; ").toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schuelerverantwortlicher WHERE Id = 304"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM verantwortlicher WHERE Id = 203"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person WHERE Id = 203"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM adresse WHERE PersonId = 203"), "0");
    // The deletion must end at the guardian: Lea's own person row stays.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person WHERE Id = 103"), "1");
    // The link object still exists after the save and shows by its state that its row is gone.
    EXPECT_EQ(link.ObjectState(), posDeleted);
}

TEST_F(VerantwortlicherVisitorsTest, TheFamilySearchProposesTheSiblingsGuardiansOnceAndNoneAlreadyLinked) {
    // A new sibling at the family's address, and a second address where nobody lives.
    TPerson ben;
    // Ben has no rows in the database. The search has to work from the object in memory, as for a
    // pupil who is just being entered.
    ben.OID().SetAsInteger(104);
    ben.SetNachname("Meyer");
    for (const auto& [strasse, ort] : {std::pair{"Am Markt 1", 70}, std::pair{"Am Markt 1", 71}}) {
        auto adresse = std::make_unique<TAdresse>();
        // Gives the identifiers 560 and 561, apart from those of the stored addresses.
        adresse->OID().SetAsInteger(490 + ort);
        adresse->SetStrasse(strasse);
        adresse->SetOrt(AppData().FindOrt(TOID(ort)));
        ben.Adressen()->Add(std::move(adresse));
    }
    // Stands for a pupil without any guardian yet, so nothing is left out of the proposals.
    TSchuelerVerantwortlicherListe keine;
    std::unique_ptr<TVerantwortlicheFindenListe> fuerBen = TVerantwortlicheFindenListe::ErzeugenFuer(ben, keine);
    // Anna is reachable through both Tom and Lisa and would appear twice if the proposals were
    // simply collected per sibling. The second address, the same street in Celle, adds nobody.
    EXPECT_EQ(Ids(*fuerBen), "201,202") << "both guardians of Tom, each once";

    Pupil lisa = ReadPupil(102);
    // ReadPupil reads the links but not the person, so the surname and the addresses the search
    // needs are supplied here.
    lisa.person->SetNachname("Meyer");
    lisa.person->Adressen()->Assign(*ben.Adressen());
    std::unique_ptr<TVerantwortlicheFindenListe> fuerLisa =
        TVerantwortlicheFindenListe::ErzeugenFuer(*lisa.person, *lisa.links);
    // The same family is found as for Ben, less the guardian who is already in Lisa's links.
    EXPECT_EQ(Ids(*fuerLisa), "202") << "Anna is Lisa's already";

    TPerson ohneAdresse;
    ohneAdresse.SetNachname("Meyer");
    // The surname alone is not enough: without an address there is nothing to propose, although
    // other Meyers are stored.
    EXPECT_EQ(TVerantwortlicheFindenListe::ErzeugenFuer(ohneAdresse, keine)->Count(), 0);
}

TEST_F(VerantwortlicherVisitorsTest, AnExistingGuardianIsFoundOnlyWithTheSameNameStreetAndPostcode) {
    Exec("INSERT INTO person (Id, Nachname, Rufname) VALUES (204, 'Meyer', 'Olga'), (205, 'Schulz', 'Karl')");
    Exec("INSERT INTO verantwortlicher (Id) VALUES (204), (205)");
    // Karl Schulz lives in two places; his namesake 205 only at the second. Many addresses in Celle.
    Exec("INSERT INTO adresse (Id, PersonId, Strasse, OrtId) VALUES (406, 203, 'Am Markt 1', 70), "
         "(407, 205, 'Bahnhofstr. 3', 71)");
    // Forty rows, 500 to 539, put the pupil Lea at Karl's street and place, so the search has to
    // pick the guardian out of many addresses that match but belong to someone else.
    for (int i = 0; i < 40; ++i)
        Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse, OrtId) VALUES (%1, 103, 'Bahnhofstr. 2', 71)")
                 .arg(500 + i));
    // Karl (203) and his namesake (205) share both names, so only the address tells them apart.
    // Olga has no address, and an empty street and postcode must not count as matching that. The
    // spelling case relies on the server's comparison, which ignores capitals and the trailing
    // blank.
    struct Case {
        const char* name;
        const char* nachname;
        const char* rufname;
        const char* strasse;
        const char* plz;
        int expected; // 0: none
    } const cases[] = {
        {"all match", "Meyer", "Bernd", "Am Markt 1", "30159", 202},
        {"another street", "Meyer", "Bernd", "Am Markt 2", "30159", 0},
        {"another postcode", "Meyer", "Bernd", "Am Markt 1", "29221", 0},
        {"a pupil is no guardian", "Meyer", "Tom", "Am Markt 1", "30159", 0},
        {"a guardian without address", "Meyer", "Olga", "", "", 0},
        {"the second of two addresses", "Schulz", "Karl", "Am Markt 1", "30159", 203},
        {"the first of two addresses", "Schulz", "Karl", "Bahnhofstr. 2", "29221", 203},
        {"the namesake's address", "Schulz", "Karl", "Bahnhofstr. 3", "29221", 205},
        {"a pupil's address in the same place", "Schulz", "Lea", "Bahnhofstr. 2", "29221", 0},
        {"spelt as the server takes it for the same", "MEYER", "bernd", "am markt 1 ", "30159", 202},
        {"nothing given", "", "", "", "", 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TVerantwortlicher> found =
            TVorhandenenVerantwortlichenFindenListe::Finden(c.nachname, c.rufname, c.strasse, c.plz);
        // Cases without a hit end here, so the checks below can rely on an object.
        if (!c.expected) {
            EXPECT_EQ(found, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->OID(), TOID(c.expected)) << c.name;
        // The guardian found belongs to the caller alone and not to the list that was searched.
        EXPECT_EQ(found->Owner(), nullptr) << c.name;
    }
    // Asked together, each search twice, each gets the guardian its own search gets.
    std::vector<TVorhandenenVerantwortlichenFindenListe::TSuche> suchen;
    // Adds the eleven cases twice over, 22 searches, so that repeated searches within one call are
    // covered as well.
    for (int lauf = 0; lauf < 2; ++lauf)
        for (const Case& c : cases)
            suchen.push_back({QString::fromUtf8(c.nachname), QString::fromUtf8(c.rufname),
                              QString::fromUtf8(c.strasse), QString::fromUtf8(c.plz)});
    const std::vector<TOID> treffer = TVorhandenenVerantwortlichenFindenListe::AlleFinden(suchen);
    // The answers are matched to the searches by position, so a differing size has to stop the
    // test before the loop.
    ASSERT_EQ(treffer.size(), suchen.size());
    for (std::size_t i = 0; i < suchen.size(); ++i) {
        // The remainder leads back to the case: with eleven cases, search 13 is the second run of
        // the case at index 2.
        const Case& c = cases[i % std::size(cases)];
        // A search without a hit keeps its place in the result and holds a default TOID there.
        EXPECT_EQ(treffer[i], c.expected ? TOID(c.expected) : TOID()) << c.name;
    }
}

TEST_F(VerantwortlicherVisitorsTest, TheGuardianListAndAGuardiansPupilsAreRead) {
    TVerantwortlichenListe alle;
    alle.Read();
    EXPECT_EQ(Ids(alle), "201,202,203");

    std::unique_ptr<TVerantwortlicher> karl = GuardianWithId(203);
    karl->Read();
    // The pupils are left unread here; the caption asked for next needs them and brings about the
    // read.
    EXPECT_EQ(karl->SchuelerReferenzen()->ObjectState(), posEmpty) << "not read on the way through the guardian";
    // The caption leaves out pupils who have left, but the list keeps them: Lea is counted below
    // with her leaving date.
    EXPECT_EQ(karl->CaptionMitSchueler(), "Schulz, Karl") << "Lea has left";
    ASSERT_EQ(karl->SchuelerReferenzen()->Count(), 1);
    EXPECT_EQ(karl->SchuelerReferenzen()->Items(0)->Abgangsdatum(), TDateTime::EncodeDate(2024, 7, 31));

    std::unique_ptr<TVerantwortlicher> anna = GuardianWithId(201);
    anna->Read();
    // Pupils who have not left are added by first name in brackets, separated by a slash.
    EXPECT_EQ(anna->CaptionMitSchueler(), "Meyer, Anna (Tom/Lisa)");
}

// A stored kind outside the range is not replaced by a neutral value: the read stops with
// ERangeError, and 17 is the first value for which this must happen.
TEST_F(VerantwortlicherVisitorsTest, AStoredKindAboveSixteenFailsTheRead) {
    Exec("UPDATE verantwortlicher SET Art = 17 WHERE Id = 202");
    std::unique_ptr<TVerantwortlicher> bernd = GuardianWithId(202);
    EXPECT_THROW(bernd->Read(), ERangeError);
}

TEST_F(VerantwortlicherVisitorsTest, ThePersonSearchGivesOneGuardianReferencePerLinkAndYearRecordInAGroup) {
    Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (14, 'Realschule', 'RS')");
    Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (601, '2023/24', 0), (602, '2024/25', 1)");
    Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 601), (612, 14, 602)");
    Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId) VALUES (621, '5a', 611), (622, '6a', 612)");
    // Tom has a record in each of two years, Lisa one without a group and Lea one in the current
    // year. Tom's two links thus give 2 x 2 references, Lisa's link none and Lea's one, five in
    // all.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (631, 101, 621, 1), "
         "(632, 101, 622, 0), (633, 102, NULL, 0), (634, 103, 622, 4)");
    TPersonenReferenzen referenzen;
    referenzen.DoReadVerantwortliche();
    TVerantwortlichenReferenzListe& liste = *referenzen.VerantwortlicherReferenzen();
    QStringList rows;
    // Writes each reference as text, for example "301:201>101 5a 2023/24/RS alt": link, guardian
    // and pupil, then group, year, school form and whether the year is the current one.
    for (const TVerantwortlicherReferenz* r : liste)
        rows << QStringLiteral("%1:%2>%3 %4 %5/%6 %7")
                    .arg(r->OID().AsString(), r->VerantwortlicherID().AsString(), r->SchuelerID().AsString(),
                         r->Gruppe(), r->Schuljahr(), r->SchulformKuerzel(), r->Aktuell() ? "aktuell" : "alt");
    // The statement orders by guardian and pupil only; the year records of one link come in any order.
    QStringList links;
    // Keeps the part before the first blank, "301:201>101", so the order can be checked without
    // the year records.
    for (const QString& row : rows)
        links << row.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(links, QStringList({"301:201>101", "301:201>101", "303:202>101", "303:202>101", "304:203>103"}))
        << "ordered by guardian, then pupil";
    // Sorted only now, after the order has been checked, so that the complete rows can be compared
    // in a fixed sequence.
    rows.sort();
    EXPECT_EQ(rows, QStringList({"301:201>101 5a 2023/24/RS alt", "301:201>101 6a 2024/25/RS aktuell",
                                 "303:202>101 5a 2023/24/RS alt", "303:202>101 6a 2024/25/RS aktuell",
                                 "304:203>103 6a 2024/25/RS aktuell"}))
        << "Lisa's record without group gives none";
    // Guardian 203 has the highest identifier, so Karl's single reference is the last one. The
    // checks that follow make sure that the values of guardian and pupil are not mixed up.
    const TVerantwortlicherReferenz& karl = *liste.Last();
    EXPECT_EQ(karl.Nachname(), "Schulz");
    EXPECT_EQ(karl.Rufname(), "Karl");
    EXPECT_EQ(karl.Geschlecht(), gMaennlich);
    EXPECT_EQ(karl.SchuelerRufname(), "Lea");
    EXPECT_EQ(karl.SchuelerGeschlecht(), gWeiblich);
    EXPECT_EQ(karl.SchuelerStatus(), jgdsAbgang);
    EXPECT_EQ(karl.GruppeID(), TOID(622));
    EXPECT_EQ(karl.JahrgangsdatenID(), TOID(634));
    EXPECT_EQ(karl.SchulgliederungID(), TOID(612));
    EXPECT_EQ(karl.SchuljahrID(), TOID(602));
    EXPECT_TRUE(karl.StatusNormal()) << "not filled by the read";

    referenzen.DoReadVerantwortliche();
    // A second read must neither append the rows again nor replace them.
    EXPECT_EQ(liste.Count(), 5) << "read only while unread";
    // Record 631 counted once for each of Tom's two links, so the five references drop to three,
    // but only when the list is really read again.
    Exec("DELETE FROM jahrgangsdaten WHERE Id = 631");
    referenzen.DoClear();
    // The reference to the list stays usable across DoClear, which sets the list back to unread;
    // that state is what lets the next call read.
    EXPECT_EQ(liste.ObjectState(), posEmpty);
    referenzen.DoReadVerantwortliche();
    EXPECT_EQ(liste.Count(), 3) << "read again after DoClear";
}

} // namespace
} // namespace verko::test
