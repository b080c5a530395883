// The pupil frame's rules without a window: the photo's export name, the attribute value texts read and written,
// and the flowing layout of the attribute controls.
#include "editing/SchuelerFrameRegeln.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(SchuelerFotoDateinameTest, JoinsTheNamePartsWithDashesAndCleansThem) {
    struct Fall {
        const char* titel;
        const char* zusatz;
        const char* nachname;
        const char* rufname;
        TDateTime geburt;
        TGeschlecht geschlecht;
        const char* erwartet;
    };
    // 3 February 2009 comes out as 03-02-09 in the rows below: day, month and a two-digit year,
    // each padded to two digits. The gender letter follows as the last part, w, m or u.
    const TDateTime geburt = TDateTime::EncodeDate(2009, 2, 3);
    // An empty title or affix drops out together with its dash, but an empty surname keeps its
    // place, so the last row starts with a dash. In the surname a slash becomes an underscore,
    // while an underscore already typed becomes a dash, as the two rows with Meier and Schulz
    // show.
    const Fall faelle[] = {
        {"Dr.", "", "Meier", "Eva", geburt, gWeiblich, "Dr.-Meier-Eva-03-02-09-w"},
        {"", "", "Meier", "Eva", geburt, gMaennlich, "Meier-Eva-03-02-09-m"},
        {"", "", "Meier", "Eva", geburt, gUnbestimmt, "Meier-Eva-03-02-09-u"},
        {"Prof. Dr.", "von", "Berg", "Jan", geburt, gMaennlich, "Prof. Dr.-von-Berg-Jan-03-02-09-m"},
        // Parts with blanks are quoted as delimited text, and the cleaning drops the quotes.
        {"", "", "van Dijk", "Eva", geburt, gWeiblich, "van Dijk-Eva-03-02-09-w"},
        {"", "", "Meier/Schulz", "Eva", geburt, gWeiblich, "Meier_Schulz-Eva-03-02-09-w"},
        {"", "", "Meier_Schulz", "Eva", geburt, gWeiblich, "Meier-Schulz-Eva-03-02-09-w"},
        {"", "", "O\"Neil", "Eva", geburt, gWeiblich, "ONeil-Eva-03-02-09-w"},
        {"", "", "Meier", "Eva?", geburt, gWeiblich, "Meier-Eva_-03-02-09-w"},
        // Without birth date the zero date's day shows.
        {"", "", "Meier", "Eva", TDateTime(), gWeiblich, "Meier-Eva-30-12-99-w"},
        {"", "", "", "Eva", geburt, gWeiblich, "-Eva-03-02-09-w"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(SchuelerFotoDateiname(QString::fromUtf8(f.titel), QString::fromUtf8(f.zusatz),
                                        QString::fromUtf8(f.nachname), QString::fromUtf8(f.rufname), f.geburt,
                                        f.geschlecht),
                  QString::fromUtf8(f.erwartet))
            << f.erwartet;
}

TEST(AttributWertTextTest, ReadsStoredValuesLenientlyAndWritesFixedTexts) {
    struct Fall {
        const char* wert;
        bool wahr;
        int ganz;
        double dezimal;
    };
    // Each text is read in three ways. A true word has no numeric value, and a non-zero number
    // counts as true. The integer reading does not cut off a fraction: "1,5" gives 0, not 1, while
    // the decimal reading accepts comma and point alike. An unreadable text such as "ja" gives
    // false and zero.
    const Fall faelle[] = {
        {"True", true, 0, 0},   {"true", true, 0, 0},     {"-1", true, -1, -1}, {"1", true, 1, 1},
        {"0", false, 0, 0},     {"False", false, 0, 0},   {"", false, 0, 0},    {"ja", false, 0, 0},
        {"1,5", true, 0, 1.5},  {"1.5", true, 0, 1.5},    {" 7 ", true, 7, 7},  {"abc", false, 0, 0},
    };
    for (const Fall& f : faelle) {
        const QString wert = QString::fromUtf8(f.wert);
        EXPECT_EQ(AttributWertWahr(wert), f.wahr) << f.wert;
        EXPECT_EQ(AttributWertGanzzahl(wert), f.ganz) << f.wert;
        EXPECT_DOUBLE_EQ(AttributWertDezimal(wert), f.dezimal) << f.wert;
    }
    EXPECT_EQ(AttributBoolText(true), QStringLiteral("True"));
    EXPECT_EQ(AttributBoolText(false), QStringLiteral("False"));
    // Decimals in the German format fixed in code, whatever the process locale.
    EXPECT_EQ(AttributDezimalText(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(AttributDezimalText(2), QStringLiteral("2"));
    EXPECT_EQ(AttributDezimalText(-0.25), QStringLiteral("-0,25"));

    EXPECT_EQ(AttributOhneRaute(QStringLiteral("Mittag#essen#")), QStringLiteral("Mittagessen"));
    // Positions count from 1, which leaves 0 free to mean no hash: "Mittagessen" has 11 letters,
    // so its hash stands at 12.
    EXPECT_EQ(AttributRautePosition(QStringLiteral("Mittagessen#")), 12);
    EXPECT_EQ(AttributRautePosition(QStringLiteral("#Bus")), 1);
    EXPECT_EQ(AttributRautePosition(QStringLiteral("Bus")), 0);
}

TEST(AttributeAnordnenTest, FlowsTheControlsIntoLinesBrokenByWidthAndHash) {
    const auto ja = [](int breite, bool raute = false, bool vorhanden = true) {
        TAttributPlatz p;
        p.JaNein = true;
        p.Vorhanden = vorhanden;
        p.Breite = breite;
        p.Hoehe = 20;
        p.Raute = raute;
        return p;
    };
    // A field is 64 wide and 22 high, against 20 for a box. Centring a 16 high label beside it
    // moves the label down by (22 - 16) / 2 = 3.
    const auto feld = [](int labelBreite, bool raute = false) {
        TAttributPlatz p;
        p.Breite = 64;
        p.Hoehe = 22;
        p.LabelBreite = labelBreite;
        p.Raute = raute;
        return p;
    };
    struct Fall {
        const char* name;
        QList<TAttributPlatz> plaetze;
        int breite;
        QList<QPoint> controls;
        QList<QPoint> labels; // per value; yes/no ones unused
    };
    // The expected points follow from a margin of 10 and a gap of 18. Boxes 80 wide start at 10,
    // 108 and 206, so a client width of 200 has room for two and the third goes to y = 10 + 20 +
    // 18 = 48. A label 50 wide puts its field at 10 + 50 + 10 = 70; that field ends at 134 and the
    // next label starts at 152.
    const Fall faelle[] = {
        {"check boxes wrap at the client width",
         {ja(80), ja(80), ja(80)},
         200,
         {{10, 10}, {108, 10}, {10, 48}},
         {{}, {}, {}}},
        {"wider: one line", {ja(80), ja(80), ja(80)}, 400, {{10, 10}, {108, 10}, {206, 10}}, {{}, {}, {}}},
        {"a hash breaks the line after its box (Bus, Mittagessen#, Schwimmer)",
         {ja(40), ja(100, true), ja(80)},
         400,
         {{10, 10}, {68, 10}, {10, 48}},
         {{}, {}, {}}},
        {"the others start below the boxes, labels centred beside their fields",
         {ja(80), feld(50), feld(50)},
         200,
         {{10, 10}, {70, 48}, {70, 88}},
         {{}, {10, 51}, {10, 91}}},
        {"without yes/no values the fields start at the top",
         {feld(50), feld(30, true), feld(30)},
         400,
         {{70, 10}, {192, 10}, {50, 50}},
         {{10, 13}, {152, 13}, {10, 53}}},
        {"a value without control is skipped and breaks nothing",
         {ja(80), ja(80, true, false), ja(80)},
         400,
         {{10, 10}, {}, {108, 10}},
         {{}, {}, {}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QList<TAttributPosition> positionen =
            AttributeAnordnen(f.plaetze, f.breite, QList<int>(f.plaetze.size(), 16));
        // Fatal, because the loop uses one index for the results and the expected lists.
        ASSERT_EQ(positionen.size(), f.plaetze.size());
        for (int i = 0; i < positionen.size(); ++i) {
            // The position of a value without control is left unchecked; its entry in the table
            // only keeps the indexes aligned.
            if (!f.plaetze[i].Vorhanden)
                continue;
            EXPECT_EQ(positionen[i].Control, f.controls[i]) << i;
            if (!f.plaetze[i].JaNein) {
                EXPECT_EQ(positionen[i].Label, f.labels[i]) << i;
            }
        }
    }
}

} // namespace
} // namespace verko::test
