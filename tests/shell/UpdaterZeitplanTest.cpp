// The schedule of the automatic update search at start, as a table of days against the two check dates and the
// switched-off internet connection.
#include "shell/UpdaterZeitplan.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(UpdaterZeitplanTest, TheSearchThatIsDue) {
    const TDateTime heute = TDateTime::EncodeDate(2026, 12, 16) + 0.75; // the time of day does not count
    const TDateTime gestern = TDateTime::EncodeDate(2026, 12, 15);
    const TDateTime morgen = TDateTime::EncodeDate(2026, 12, 17);
    const TDateTime heuteTag = TDateTime::EncodeDate(2026, 12, 16);
    struct Case {
        const char* name;
        TDateTime monat, woche;
        bool internetAus;
        TUpdateSucheArt expected;
    };
    const Case cases[] = {
        {"monthly day today", heuteTag, morgen, false, usaMonatMitInfo},
        {"monthly day passed, weekly too: monthly first", gestern, gestern, false, usaMonatMitInfo},
        {"weekly day today", morgen, heuteTag, false, usaWocheOhneInfo},
        {"nothing due", morgen, morgen, false, usaKeine},
        {"never set: both due, monthly", TDateTime(), TDateTime(), false, usaMonatMitInfo},
        {"internet switched off", gestern, gestern, true, usaKeine},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoAktualisierung(heute, c.monat, c.woche, c.internetAus), c.expected) << c.name;
    EXPECT_EQ(AutoAktualisierung(heute, morgen, morgen, false, usaWocheOhneInfo), usaWocheOhneInfo)
        << "nothing due keeps the kind already set";
}

} // namespace
} // namespace verko::test
