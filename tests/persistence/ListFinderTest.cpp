// The catalogue lookup helpers on the test server: the finder's match rules, what it creates, saves and asks, the
// key-catalogue store's check, and the type-ahead search over a column.
#include "CatalogueDbTest.h"
#include "support/ScriptedUserInteraction.h"

#include "model/DistinctItems.h"
#include "model/Konfession.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/ListFinder.h"
#include "model/OrteListe.h"
#include "model/SchluessStore.h"

namespace verko::test {
namespace {

// Runs the lookup helpers against a real test database and checks both what they return and what
// ends up in the tables. The constructor seeds two denominations and one town, then reads them
// into the in-memory lists that the finder searches and extends. The scripted user interaction
// hands out queued answers and records each call, so a test can prove that a question was asked,
// or that none was.
class ListFinderTest : public CatalogueDbTest {
protected:
    ListFinderTest() {
        Exec("INSERT INTO konfession (Id, Bezeichnung, Kennzahl) VALUES (31, 'evangelisch', 'EV'), "
             "(32, 'katholisch', '5')");
        Exec("INSERT INTO ort (Id, Name, Ortsteil, PLZ, Landkreis) VALUES (41, 'Celle', 'Altstadt', '29221', "
             "'Celle')");
        // The lists must be read after the inserts: the finder searches these objects, and the
        // later counts start from the two rows loaded here.
        FKonfessionen.Read();
        FOrte.Read();
    }
    TKonfessionenListe FKonfessionen;
    TOrteListe FOrte;
    ScriptedUserInteraction FUi;
};

TEST_F(ListFinderTest, CatalogueEntriesAreFoundByCodeThenDesignationAndCreatedOnlyWithACode) {
    // The rows share one list, so a row that wrongly created an entry would show up in the count
    // after the loop. In the first row the code EV wins although the designation given, irgendwas,
    // matches nothing.
    struct Case {
        const char* name;
        const char* kennzahl;
        const char* bezeichnung;
        bool ignoreCase;
        TNotFoundOptions options;
        const char* gefunden; // designation found, "" for none
    } cases[] = {
        {"by code", "EV", "irgendwas", false, nfoCreate, "evangelisch"},
        {"by code in other case", "ev", "", true, nfoCreate, "evangelisch"},
        {"code case matters", "ev", "", false, nfoIgnore, ""},
        {"by designation", "", "katholisch", false, nfoCreate, "katholisch"},
        {"designation case matters", "", "Katholisch", false, nfoCreate, ""},
        {"nothing given", "", "", true, nfoCreate, ""},
        {"unknown without code", "", "neuapostolisch", true, nfoCreate, ""},
        {"unknown without code, asking", "", "neuapostolisch", true, nfoAskWithNoToAll, ""},
    };
    for (const Case& c : cases) {
        TBezeichnung* eintrag = TListFinder::Find(QString::fromLatin1(c.kennzahl), QString::fromLatin1(c.bezeichnung),
                                                  c.options, c.ignoreCase, FKonfessionen, FUi);
        // A miss is a null pointer and becomes a null QString, which compares equal to the empty
        // string in the table.
        EXPECT_EQ(eintrag ? eintrag->Bezeichnung() : QString(), QString::fromLatin1(c.gefunden)) << c.name;
    }
    // The last row allows asking, yet without a code there is neither a new entry nor a question.
    EXPECT_EQ(FKonfessionen.Count(), 2) << "nothing created without a code";
    EXPECT_TRUE(FUi.Calls().empty());

    // The cast gives access to the denomination's own type and yields null for any other class,
    // which the assertion below catches.
    auto* neu = qobject_cast<TKonfession*>(
        TListFinder::Find(QStringLiteral("NA"), QStringLiteral("neuapostolisch"), nfoCreate, true, FKonfessionen, FUi));
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->Kennzahl(), "NA");
    EXPECT_EQ(neu->ObjectState(), posClean) << "the list was saved";
    // Querying by the new object's id shows that the row reached the table and that the object
    // carries its key.
    EXPECT_EQ(Scalar("SELECT CONCAT(Kennzahl, ':', Bezeichnung) FROM konfession WHERE Id = " + neu->OID().AsString()),
              "NA:neuapostolisch");
    // The fixture has no entry with code A; the lookup translates it to 5 and so reaches row 32.
    EXPECT_EQ(
        TListFinder::FindCodeText(QStringLiteral("A"), QString(), FKonfessionen, nfoIgnore, false, FUi)->Bezeichnung(),
        "katholisch")
        << "a denomination's code A is 5";
}

TEST_F(ListFinderTest, TheQuestionDecidesAndNoToAllStopsTheAsking) {
    // Answers are used up in this order, one for each question: No returns null, No to all throws,
    // Yes creates the entry.
    FUi.Answer(TUserAnswer::No).Answer(TUserAnswer::NoToAll).Answer(TUserAnswer::Yes);
    EXPECT_EQ(TListFinder::Find(QStringLiteral("X1"), QStringLiteral("x"), nfoAskWithNoToAll, true, FKonfessionen, FUi),
              nullptr);
    EXPECT_THROW(
        TListFinder::Find(QStringLiteral("X1"), QStringLiteral("x"), nfoAskWithNoToAll, true, FKonfessionen, FUi),
        EDontAskAgain);
    // The two refusals before this left the list unchanged, so X1 is still unknown and is asked
    // about a third time.
    EXPECT_NE(TListFinder::Find(QStringLiteral("X1"), QStringLiteral("x"), nfoAskUser, true, FKonfessionen, FUi),
              nullptr);
    ASSERT_EQ(FUi.Calls().size(), 3u);
    EXPECT_EQ(FUi.Calls()[0].text, "Der folgende Listeneintrag kann nicht zugeordnet werden:\r   Typ:         "
                                   "Konfessionen\r   Kennzahl:    X1\r   Bezeichnung: x\rSoll der Eintrag angelegt "
                                   "werden?");
    // The option decides the buttons: nfoAskWithNoToAll offers the third one, nfoAskUser only Yes
    // and No.
    EXPECT_EQ(FUi.Calls()[1].buttons, TUserAnswer::Yes | TUserAnswer::No | TUserAnswer::NoToAll);
    EXPECT_EQ(FUi.Calls()[2].buttons, TUserAnswer::Yes | TUserAnswer::No);
    EXPECT_EQ(FKonfessionen.Count(), 3);
}

TEST_F(ListFinderTest, TownsMatchOnEveryPartAndLoanKindsAskBeforeTheyAreCreated) {
    // With case ignored, celle matches Celle. The pointer comparison shows that the list's own
    // entry is returned, not a copy. After the list come the district and then the town part, the
    // reverse of their order in the question below.
    EXPECT_EQ(TListFinder::Find(QStringLiteral("29221"), QStringLiteral("celle"), nfoIgnore, true, FOrte,
                                QStringLiteral("Celle"), QStringLiteral("Altstadt"), FUi),
              FOrte.Items(0));
    FUi.Answer(TUserAnswer::No);
    EXPECT_EQ(TListFinder::Find(QStringLiteral("29221"), QStringLiteral("Celle"), nfoAskUser, false, FOrte,
                                QStringLiteral("Celle"), QStringLiteral("Neustadt"), FUi),
              nullptr)
        << "another town part is a miss";
    EXPECT_EQ(FUi.Texts(TUserCallKind::Ask).value(0),
              "Der folgende Ortseintrag kann nicht zugeordnet werden:\r\r   PLZ:\t\t29221\r   Name:\tCelle\r   "
              "Ortsteil:\tNeustadt\r   Landkreis:\tCelle\r\rSoll der Eintrag angelegt werden?");
    // The text at index 1 checked further down belongs to the loan kind, which would not hold if
    // this call had asked a question.
    EXPECT_EQ(TListFinder::Find(QStringLiteral("29221"), QStringLiteral("Celle"), nfoAskWithNoToAll, false, FOrte,
                                QStringLiteral("Celle"), QStringLiteral("Neustadt"), FUi),
              nullptr)
        << "no question and nothing created with No to all";

    TLehrmittelausleihenListe arten;
    FUi.Answer(TUserAnswer::Yes);
    TLehrmittelausleihe* art = TListFinder::Find(QStringLiteral("halb"), arten, nfoAskUser, false, FUi);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(FUi.Texts(TUserCallKind::Ask).value(1), "Der folgende Lehrmittelausleiheart kann nicht zugeordnet "
                                                      "werden:\r   Bezeichnung:    halb\rSoll der Eintrag angelegt "
                                                      "werden?");
    // Only the designation was passed in; the percentage 100 and the lending flag 1 are filled in
    // on creation.
    EXPECT_EQ(Scalar("SELECT CONCAT(Bezeichnung, ':', Prozent, ':', LeihtAus) FROM lehrmittelausleihe WHERE Id = " +
                     art->OID().AsString()),
              "halb:100:1");
}

TEST_F(ListFinderTest, TheKeyCatalogueStoreRefusesChangesToItsCodes) {
    auto eintrag = std::make_unique<TKonfession>();
    eintrag->SetKennzahl(QStringLiteral("ev"));
    TKonfessionenListe* schluess = SchluessStore().Konfessionen();
    EXPECT_NO_THROW(TSchluessStore::PruefeObAusSchluess(eintrag.get(), schluess)) << "the store is empty";
    auto imSchluessel = std::make_unique<TKonfession>();
    imSchluessel->SetKennzahl(QStringLiteral("EV"));
    // The list takes ownership here. The codes ev and EV differ only in case, so the refusal below
    // also shows that the check ignores case.
    schluess->Add(std::move(imSchluessel));
    // Caught by hand because the message is compared as well, including its trailing space.
    try {
        TSchluessStore::PruefeObAusSchluess(eintrag.get(), schluess);
        ADD_FAILURE() << "no refusal";
    } catch (const ESchluessException& e) {
        EXPECT_EQ(e.Message(), "Relevant für Statistik ");
    }
    EXPECT_NO_THROW(TSchluessStore::PruefeObAusSchluess(nullptr, schluess));
    // Freeing the store ends the life of the list behind schluess; the next access builds a new,
    // empty store.
    FreeSchluessStore();
    EXPECT_EQ(SchluessStore().Konfessionen()->Count(), 0);
    // The store outlives a single test, so it is freed again to leave nothing behind for the next
    // one.
    FreeSchluessStore();
}

TEST_F(ListFinderTest, TheSearchHighlightsTheMatchAndNeedsTheMinimumLength) {
    Exec("INSERT INTO person (Id, Nachname, Rufname) VALUES (1, 'Tannenweg', 'Ann'), (2, 'Annabell', 'Bo'), "
         "(3, 'Meier', 'Jo')");
    const TestDatabase& db = Db();
    TDistinctItems suche;
    // The search fetches its connection parameters through this callback. It captures db by
    // reference, so the database must outlive the search object.
    suche.SetConnectionSource([&db] {
        TSqlConnectionParams params;
        params.Host = db.Server().host;
        params.Port = db.Server().port;
        params.Database = db.Name();
        params.User = db.Server().user;
        params.Password = db.Server().password;
        return params;
    });
    suche.SetTable(QStringLiteral("person"));
    suche.SetFieldname(QStringLiteral("Nachname"));
    QStringList ziel{QStringLiteral("alt")};
    // One character is too short although it occurs in two surnames; the target list is still
    // emptied of its old entry. Two characters, as in ei below, are enough.
    EXPECT_EQ(suche.FindItems(QStringLiteral("a"), ziel, FUi), 0);
    EXPECT_TRUE(ziel.isEmpty());
    EXPECT_EQ(suche.FindItems(QStringLiteral("ann"), ziel, FUi), 2);
    ziel.sort();
    // The highlighted part is the text as typed, so Annabell comes back with a lower-case ann.
    EXPECT_EQ(ziel,
              QStringList({"<font color=\"#ff0000\">ann</font>abell", "T<font color=\"#ff0000\">ann</font>enweg"}));
    std::vector<TDistinctItem> zeilen;
    // This overload fills records with the plain column value and a display name, without markup.
    EXPECT_EQ(suche.FindItems(QStringLiteral("ei"), zeilen, FUi), 1);
    EXPECT_EQ(zeilen.at(0).Wert, "Meier");
    EXPECT_EQ(zeilen.at(0).Name, "Meier, Jo");
    EXPECT_TRUE(suche.FromCache());

    suche.SetTable(QStringLiteral("gibtsnicht"));
    // Changing the table discards the cached state, so the next search has to query again.
    EXPECT_FALSE(suche.FromCache());
    EXPECT_EQ(suche.FindItems(QStringLiteral("ei"), ziel, FUi), 0);
    // A failed query gives zero hits and one message instead of an exception. Only the prefix is
    // compared, since the rest depends on the error.
    ASSERT_EQ(FUi.Texts(TUserCallKind::Inform).size(), 1);
    EXPECT_TRUE(FUi.Texts(TUserCallKind::Inform)[0].startsWith("Fehler beim Verbinden: "));
}

} // namespace
} // namespace verko::test
