// The rules by which the tree's popups enable their entries, as one table over the rights 3 and 7, a running school
// year or not, and the counts 0, 1 and a count that failed (-1).
#include "shell/PopupRegeln.h"

#include <gtest/gtest.h>

namespace {

struct TFall {
    bool r3, r7, aktuell;
    int anzahl;
    const char* gruppe;
    bool sek2, statusNormal;
    // Expected:
    bool laufend, entfernen, gruppeEntfernen, sek2Frei, sek2Sichtbar, gruppenwechsel;
};

const TFall kFaelle[] = {
    // r3     r7     aktuell anz  gruppe sek2   normal | laufend entf   grEntf sek2F  sek2S  wechsel
    {true, true, true, 0, "5a", true, true, false, true, true, true, true, true},
    {true, true, true, 1, "5a", true, true, false, false, false, true, true, true},
    {true, true, true, -1, "5a", false, false, false, false, false, false, false, false},
    {true, true, true, 1, "0", false, true, false, false, true, false, false, true},
    {true, true, true, -1, "0", false, true, false, false, true, false, false, true},
    {true, false, false, 0, "5a", true, true, true, false, false, false, false, true},
    {true, false, false, 1, "0", true, true, true, false, false, false, false, true},
    {false, true, true, 0, "0", true, true, false, false, false, false, true, false},
    {false, false, false, 0, "5a", true, false, false, false, false, false, false, false},
};

TEST(PopupRegeln, TheEntriesAsATableOfRightsYearStateAndCounts) {
    int zeile = 0;
    for (const TFall& f : kFaelle) {
        SCOPED_TRACE(testing::Message() << "row " << zeile++);
        EXPECT_EQ(PopupRegeln::LaufendesSchuljahr(f.r3, f.aktuell), f.laufend);
        EXPECT_EQ(PopupRegeln::Entfernen(f.r3, f.aktuell, f.anzahl), f.entfernen);
        EXPECT_EQ(PopupRegeln::GruppeEntfernen(f.r3, f.aktuell, f.anzahl, QString::fromLatin1(f.gruppe)),
                  f.gruppeEntfernen);
        EXPECT_EQ(PopupRegeln::Sek2Frei(f.r3, f.sek2, f.aktuell), f.sek2Frei);
        EXPECT_EQ(PopupRegeln::Sek2Sichtbar(f.r7, f.sek2), f.sek2Sichtbar);
        EXPECT_EQ(PopupRegeln::GruppenwechselJahrgangsdaten(f.r3, f.statusNormal), f.gruppenwechsel);
    }
}

} // namespace
