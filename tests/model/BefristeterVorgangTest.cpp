// Time-limited procedures: which make a pupil currently absent, the words they name, the pupil's absence text,
// and the end date that never falls before the start.
#include "model/BefristeteVorgaengeListe.h"
#include "model/Schueler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace verko::test {
namespace {

// Midnight of the current day, taken once at program start; the offsets in the tests are days
// added to it, so 0.75 is 18:00 today.
const TDateTime kHeute = TDateTime::Today();

std::unique_ptr<TBefristeterVorgang> Vorgang(const QString& text, TDateTime von, TDateTime bis) {
    auto vorgang = std::make_unique<TBefristeterVorgang>();
    // A stored procedure: a new one would take an identifier from the database on its first change.
    vorgang->SetObjectState(posClean);
    vorgang->SetVorgang(text);
    // The start is set before the end because the end is limited by the start. Passing an earlier
    // end is allowed: it comes out as the start day.
    vorgang->SetVon(von);
    vorgang->SetBis(bis);
    return vorgang;
}

// A procedure is relevant when its text contains a listed word, and current when today also lies
// within its days. Without an end date it covers its start day alone: started today it is current,
// started yesterday it is not. Case is ignored for plain letters, but a capital Ü does not match
// ü.
TEST(BefristeterVorgangTest, CurrentAbsenceNeedsAnAbsenceWordAndTodayWithinTheDays) {
    struct Case {
        const char* name;
        const char* text;
        double von; // days from today
        double bis; // days from today; NAN: no end date
        bool relevant;
        bool aktuell;
    } cases[] = {
        {"the word inside a longer word", "Auslandsaufenthalt", -1, 1, true, true},
        {"exchange without an absence word", "Austausch", -1, 1, false, false},
        {"the exchange word at the start", "Schüleraustausch USA", -1, 1, true, true},
        {"small letters", "ausland", -1, 1, true, true},
        {"capital umlaut is another letter", "SCHÜLERAUSTAUSCH", -1, 1, false, false},
        {"ending today", "Beurlaubung", -5, 0, true, true},
        {"starting today without end", "Abwesenheit", 0, NAN, true, true},
        {"started yesterday without end", "Abwesenheit", -1, NAN, true, false},
        {"ended yesterday", "Ausland", -5, -1, true, false},
        {"starting tomorrow", "Ausland", 1, 3, true, false},
        {"time of day does not count", "Ausland", 0.75, 0.75, true, true},
    };
    for (const Case& c : cases) {
        // NaN cannot be found with ==, hence isnan. It becomes an empty TDateTime, which stands
        // for no end date.
        auto vorgang =
            Vorgang(QString::fromUtf8(c.text), kHeute + c.von, std::isnan(c.bis) ? TDateTime() : kHeute + c.bis);
        EXPECT_EQ(vorgang->IstAbgaengerRelevant(), c.relevant) << c.name;
        EXPECT_EQ(vorgang->IstAktuellAbgaengerRelevant(), c.aktuell) << c.name;
    }
}

TEST(BefristeterVorgangTest, ANewProcedureIsEmptyAndNeverRelevant) {
    TBefristeterVorgang neu;
    EXPECT_EQ(neu.Von(), kHeute);
    EXPECT_TRUE(neu.Bis().IsEmpty());
    EXPECT_TRUE(neu.IsEmpty());
    EXPECT_FALSE(neu.IstAbgaengerRelevant());
    EXPECT_FALSE(neu.IstAktuellAbgaengerRelevant());

    auto markiert = Vorgang(QStringLiteral("Ausland"), kHeute - 1, kHeute + 1);
    // Checked first so that the result after SetDeleted is known to come from the deletion and not
    // from the text or the dates.
    ASSERT_TRUE(markiert->IstAktuellAbgaengerRelevant());
    markiert->SetDeleted(true);
    EXPECT_FALSE(markiert->IstAktuellAbgaengerRelevant()) << "marked for deletion";
}

TEST(BefristeterVorgangTest, TheEndNeverFallsBeforeTheStart) {
    // The end lies three days before the start and is raised to the start, today. A later end, as
    // set next, is kept as given.
    auto vorgang = Vorgang(QStringLiteral("Ausland"), kHeute, kHeute - 3);
    EXPECT_EQ(vorgang->Bis(), kHeute);
    vorgang->SetBis(kHeute + 2);
    EXPECT_EQ(vorgang->Bis(), kHeute + 2);
}

TEST(BefristeterVorgangTest, WordsFollowTheWordListAndTheReasonNamesThem) {
    // The words come in the order of the word list, not of the text: "Beurlaubung" stands first in
    // the text but second in the result. A text without a listed word gives an empty string.
    EXPECT_EQ(Vorgang(QStringLiteral("Beurlaubung wegen Ausland"), kHeute, kHeute)->BefristungsWort(),
              "Ausland/Beurlaubung");
    EXPECT_EQ(Vorgang(QStringLiteral("Krankheit"), kHeute, kHeute)->BefristungsWort(), "");

    TSchueler schueler;
    TBefristeteVorgaengeListe& liste = *schueler.BefristeteVorgaenge();
    EXPECT_FALSE(liste.IstAktuellAbgaenger());
    EXPECT_EQ(schueler.IstAktuellAbgaengerAsString(), "");
    liste.Add(Vorgang(QStringLiteral("Ausland"), kHeute - 1, kHeute + 1));
    // Ended eight days ago, so it has a listed word but is left out of the reason.
    liste.Add(Vorgang(QStringLiteral("Beurlaubung"), kHeute - 9, kHeute - 8));
    EXPECT_TRUE(liste.IstAktuellAbgaenger());
    EXPECT_EQ(liste.AktuellAbgaengerGrund(), " (Befr. Vorgang:  Ausland)");
    EXPECT_EQ(schueler.IstAktuellAbgaengerAsString(), " (Befr. Vorgang:  Ausland)");
    // Now two of the three procedures are current, which turns the heading into the plural. Commas
    // separate procedures, slashes the words within one.
    liste.Add(Vorgang(QStringLiteral("Abwesenheit und Beurlaubung"), kHeute, kHeute));
    EXPECT_EQ(liste.AktuellAbgaengerGrund(), " (Befr. Vorgänge:  Ausland,Abwesenheit/Beurlaubung)");
}

} // namespace
} // namespace verko::test
