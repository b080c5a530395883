// The residence marks of the address grids, one table run through both grids (pupil and person) by their popup
// commands on the focused row, and the popup's states; a new address's mark and place, and the place choice that
// writes the option LetzterWohnort, against the test server.
#include "EditingDbTest.h"

#include "editing/AdressenGrid.h"
#include "model/WohnsitzRegeln.h"
#include "model/AdressenListe.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/Person.h"

#include <QtGui/QAction>
#include <QtWidgets/QHeaderView>

namespace verko::test {
namespace {

// Marks as text: one character per address in list order, "0", "1" or "2", "x" for an address marked deleted.
std::unique_ptr<TPerson> PersonMit(const QString& marks) {
    auto person = std::make_unique<TPerson>();
    person->Adressen()->SetObjectState(posClean);
    for (int i = 0; i < marks.size(); ++i) {
        auto adresse = std::make_unique<TAdresse>();
        // Each address gets its own id, 100 plus its position, so "1x0" holds 100, 101 and 102.
        adresse->OID().SetAsInteger(100 + i);
        adresse->SetStrasse(QStringLiteral("Weg %1").arg(i));
        adresse->SetObjectState(posClean);
        // An address marked "x" gets the deleted state and no mark, but it stays in the list.
        // Positions in the string and in the list therefore stay equal.
        if (marks[i] == QLatin1Char('x'))
            adresse->SetObjectState(posDelete);
        else
            adresse->SetWohnsitzNr(marks[i].digitValue());
        // The list takes over the address here, so its state and mark have to be set before the
        // move.
        person->Adressen()->Add(std::move(adresse));
    }
    return person;
}

// Reads the list back in the notation of PersonMit. Deletion is asked first, so a deleted address
// gives "x" whatever mark it still carries.
QString Marks(const TPerson& person) {
    QString marks;
    for (TAdresse* adresse : *person.Adressen())
        marks += adresse->Deleted() ? QStringLiteral("x") : QString::number(adresse->WohnsitzNr());
    return marks;
}

// Looks the row up by the address itself, because list index and row number part as soon as an
// address is deleted. In "1x0" the address at list index 2 has two undeleted addresses up to and
// including itself, so no row 2 exists for it.
void Fokussiere(TAdressenGrid& grid, int listIndex) {
    TAdresse* ziel = grid.Person()->Adressen()->Items(listIndex);
    for (int row = 0; row < grid.Zeilen(); ++row)
        if (grid.ZeilenAdresse(row) == ziel)
            grid.setCurrentIndex(grid.model()->index(row, 0));
    // A failed ASSERT leaves only this helper, and the calling test goes on. It also requires the
    // helper to return void.
    ASSERT_EQ(grid.FokussierteAdresse(), ziel);
}

TEST(WohnsitzRegeln, TheMarksMoveAlikeInBothGrids) {
    struct TFall {
        const char* name;
        const char* vorher;
        char befehl; // H main residence, Z second residence, E remove
        // An index into the address list with the deleted addresses counted, not a grid row.
        int fokus;
        // Has the same length as the marks before, since a removed address stays in the list as
        // "x". Removing index 0 of "1202" gives "x212": the address at index 2, the first without
        // a mark, becomes main and both second residences keep their 2.
        const char* nachher;
    } faelle[] = {
        {"an unmarked address made main takes the mark from the main residence", "10", 'H', 1, "01"},
        {"the second residence made main exchanges the marks", "120", 'H', 1, "210"},
        {"the main residence toggled loses its mark", "10", 'H', 0, "00"},
        {"a deleted address takes no part in the exchange", "1x0", 'H', 2, "0x1"},
        {"the main residence made second hands the main mark to the former second one", "102", 'Z', 0, "201"},
        {"the main residence made second without a second one: the first unmarked becomes main", "100", 'Z', 0,
         "210"},
        {"an unmarked address made second takes the mark from the second residence", "120", 'Z', 2, "102"},
        {"the second residence toggled loses its mark", "12", 'Z', 1, "10"},
        {"a single address cannot become the second residence", "1", 'Z', 0, "1"},
        {"a single second residence stays as it is", "2", 'Z', 0, "2"},
        {"removing the main residence: the first unmarked becomes main", "1202", 'E', 0, "x212"},
        {"removing the main residence without unmarked: the first second residence becomes main", "122", 'E', 0,
         "x12"},
        {"removing the last address leaves none", "1", 'E', 0, "x"},
        {"removing an unmarked address changes no mark", "10", 'E', 1, "1x"},
    };
    for (TAdressenGrid::TArt art : {TAdressenGrid::agSchueler, TAdressenGrid::agPerson}) {
        for (const TFall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.name) + (art == TAdressenGrid::agSchueler ? " (pupil)" : " (person)"));
            TAdressenGrid grid(art);
            // This test runs without the database fixture, so the transport values come from an
            // empty callback and the places from a local, empty list.
            grid.OPNVWerteLesen = [] { return QStringList(); };
            TOrteListe orte;
            grid.SetOrte(&orte);
            auto person = PersonMit(QString::fromLatin1(fall.vorher));
            grid.SetPerson(person.get());
            // The rows have to be filled before Fokussiere searches them, and the command acts on
            // the row focused there.
            grid.FillGridAdressen();
            Fokussiere(grid, fall.fokus);
            // Letters other than H and Z fall through to the remove command.
            QAction* action = fall.befehl == 'H'   ? grid.AdresseHauptwohnsitzAction
                              : fall.befehl == 'Z' ? grid.AdresseZweitwohnsitzAction
                                                   : grid.AdresseEntfernenAction;
            action->trigger();
            EXPECT_EQ(Marks(*person), QString::fromLatin1(fall.nachher));
            // The expected row count comes from the person's list after the command. Removing
            // index 0 of "1202" leaves four addresses in the list but three rows, and removing the
            // only address leaves none.
            int sichtbar = 0;
            for (TAdresse* adresse : *person->Adressen())
                sichtbar += adresse->Deleted() ? 0 : 1;
            EXPECT_EQ(grid.Zeilen(), sichtbar) << "the grid is filled again";
        }
    }
}

// Asks the rules directly, without a grid. In these cases the main entry is enabled unless the
// address is already main. The second entry is enabled when two undeleted addresses exist or the
// address already is the second residence, so "1x" with its one undeleted address leaves it off.
TEST(WohnsitzRegeln, PopupStatesFollowTheFocusedAddress) {
    struct TFall {
        const char* name;
        const char* marks;
        int fokus;
        bool hauptEnabled, hauptChecked, zweitEnabled, zweitChecked;
    } faelle[] = {
        {"main residence among two", "10", 0, false, true, true, false},
        {"unmarked among two", "10", 1, true, false, true, false},
        {"second residence", "12", 1, true, false, true, true},
        {"a single main residence", "1", 0, false, true, false, false},
        {"a single second residence", "2", 0, true, false, true, true},
        {"one of two besides a deleted one", "1x", 0, false, true, false, false},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto person = PersonMit(QString::fromLatin1(fall.marks));
        const TWohnsitzRegeln::TPopupZustand z =
            TWohnsitzRegeln::PopupZustand(*person->Adressen(), person->Adressen()->Items(fall.fokus));
        EXPECT_EQ(z.HauptwohnsitzEnabled, fall.hauptEnabled);
        EXPECT_EQ(z.HauptwohnsitzChecked, fall.hauptChecked);
        EXPECT_EQ(z.ZweitwohnsitzEnabled, fall.zweitEnabled);
        EXPECT_EQ(z.ZweitwohnsitzChecked, fall.zweitChecked);
        EXPECT_TRUE(z.EntfernenEnabled);
    }
    // No address stands for no focused row. The temporary person lives until the end of this
    // statement, so its list is valid throughout the call.
    const TWohnsitzRegeln::TPopupZustand keine = TWohnsitzRegeln::PopupZustand(*PersonMit("1")->Adressen(), nullptr);
    EXPECT_FALSE(keine.HauptwohnsitzEnabled || keine.ZweitwohnsitzEnabled || keine.EntfernenEnabled);
}

TEST(WohnsitzRegeln, ThePupilGridAloneShowsTheTransportColumn) {
    TAdressenGrid schueler(TAdressenGrid::agSchueler);
    TAdressenGrid person(TAdressenGrid::agPerson);
    EXPECT_FALSE(schueler.isColumnHidden(TAdressenGrid::colAdrOEPNV));
    EXPECT_TRUE(person.isColumnHidden(TAdressenGrid::colAdrOEPNV));
    EXPECT_TRUE(schueler.isColumnHidden(TAdressenGrid::colAdrPtr));
    EXPECT_EQ(schueler.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("       Straße"));
    EXPECT_EQ(schueler.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("ÖPNV"));
    // With tab key navigation off, Tab leaves the grid for the next widget instead of moving from
    // cell to cell.
    EXPECT_FALSE(schueler.tabKeyNavigation());
    EXPECT_TRUE(person.tabKeyNavigation());
}

class WohnsitzDbTest : public EditingDbTest {
protected:
    WohnsitzDbTest() {
        // The ids 21 and 22 are what the option holds as text and what the tests pass as place
        // ids.
        Exec("INSERT INTO ort (Id, UpdateCount, Deleted, PLZ, Name, Ortsteil, Landkreis) VALUES "
             "(21, 0, 0, '30159', 'Hannover', '', ''), (22, 0, 0, '37073', 'Göttingen', '', '')");
        // The option is cleared before and after each test, so a place chosen in one test can't
        // decide the place of a new address in another.
        Options().SetLetzterWohnort(QString());
    }
    ~WohnsitzDbTest() override { Options().SetLetzterWohnort(QString()); }
};

TEST_F(WohnsitzDbTest, NewAddressesTakeTheMarkAndTheLastPlace) {
    TAdressenGrid grid(TAdressenGrid::agPerson);
    // An empty string gives a person with an empty address list, so the first address added has no
    // main residence beside it.
    auto person = PersonMit("");
    grid.SetPerson(person.get());
    grid.FillGridAdressen();

    Options().SetLetzterWohnort(QStringLiteral("22"));
    grid.AdresseHinzufuegenAction->trigger();
    ASSERT_EQ(person->Adressen()->Count(), 1);
    TAdresse* erste = person->Adressen()->Items(0);
    EXPECT_TRUE(erste->Hauptwohnsitz()) << "the first address is the main residence";
    EXPECT_EQ(erste->ObjectState(), posCreate);
    // An ASSERT, because the next line dereferences the place.
    ASSERT_TRUE(erste->Ort());
    EXPECT_EQ(erste->Ort()->Name(), QStringLiteral("Göttingen"));
    EXPECT_EQ(grid.FokussierteAdresse(), erste);

    // The fixture stores no place 99, so the lookup finds nothing and the address must still be
    // created.
    Options().SetLetzterWohnort(QStringLiteral("99"));
    grid.AdresseHinzufuegenAction->trigger();
    TAdresse* zweite = person->Adressen()->Items(1);
    EXPECT_EQ(zweite->WohnsitzNr(), 0) << "beside a main residence a new address has no mark";
    EXPECT_EQ(zweite->Ort(), nullptr) << "an option naming no stored place gives no place";
    EXPECT_EQ(grid.FokussierteAdresse(), zweite) << "the new row is focused";
}

TEST_F(WohnsitzDbTest, ChoosingAPlaceWritesTheOptionOnlyWhenItDiffers) {
    TAdressenGrid grid(TAdressenGrid::agSchueler);
    grid.OPNVWerteLesen = [] { return QStringList{QStringLiteral("Linie 5")}; };
    auto person = PersonMit("1");
    grid.SetPerson(person.get());
    grid.FillGridAdressen();
    ASSERT_EQ(grid.OrtItems().size(), 2u);

    // The option already names place 21, so the choice in the grid and the repeated choice below
    // both meet an equal value.
    Options().SetLetzterWohnort(QStringLiteral("21"));
    grid.OrtGewaehlt(0, 21);
    EXPECT_EQ(person->Adressen()->Items(0)->OrtId(), TOID(21));
    EXPECT_FALSE(TWohnsitzRegeln::OrtGewaehlt(*person->Adressen()->Items(0), *AppData().Orte()->Find(TOID(21)),
                                              Options()))
        << "the same place writes nothing";
    // The return value tells whether the option was written: place 22 differs from the stored
    // "21", so this call gives true and leaves "22" behind.
    EXPECT_TRUE(TWohnsitzRegeln::OrtGewaehlt(*person->Adressen()->Items(0), *AppData().Orte()->Find(TOID(22)),
                                             Options()));
    EXPECT_EQ(Options().LetzterWohnort(), QStringLiteral("22"));
    EXPECT_EQ(grid.model()->index(0, TAdressenGrid::colAdrOrt).data().toString().isEmpty(), false);
    EXPECT_EQ(grid.OPNVWerte(), QStringList{QStringLiteral("Linie 5")});

    // The places dialog's choice goes to the focused address without touching the option.
    grid.OrteDialog = [](TOrteListe* orte) { return orte->Find(TOID(21)); };
    // The dialog is replaced by a function that picks place 21 while the option holds "22". The
    // two differ, so a write to the option would show in the check below.
    grid.OrtBearbeitenAction->trigger();
    EXPECT_EQ(person->Adressen()->Items(0)->OrtId(), TOID(21));
    EXPECT_EQ(Options().LetzterWohnort(), QStringLiteral("22"));
    EXPECT_EQ(grid.model()->index(0, TAdressenGrid::colAdrOrt).data().toString(), QStringLiteral("30159 Hannover"));
}

} // namespace
} // namespace verko::test
