// The school-year name parser, the start years derived from it and the checks of a year's name; the running year
// and the oldest year of a list.
#include "CatalogueTestSupport.h"
#include "model/ModelExceptions.h"
#include "model/SchuljahrListe.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// An empty Fehler means Jahr is compared; otherwise the name must raise with that message and Jahr
// is not looked at.
struct TNameCase {
    const char* Name;
    int Jahr;           // the start year, when Fehler is empty
    const char* Fehler; // the message of ESchulgliederungBezeichnungError
};

const char* const kSchraegstrich =
    "Das Anfangs- und das Endjahr eines Jahrgangs müssen durch einen Schrägstrich getrennt sein.";
const char* const kEndjahr = "Es ist kein zwei- oder mehrstelliges Endjahr vorhanden.";

TEST(SchuljahrNameTest, TranslateBezeichnungGivesTheStartYearOrSaysWhatIsWrong) {
    // A start year of two digits gets a century: 69 becomes 2069, 70 becomes 1970. Three or four
    // digits are taken as written, so "0017/18" gives 17 and not 2017. Blanks before the slash are
    // skipped, a tab is not, and text after the end year is ignored. "SJ 17/18" has no leading
    // digits, so its message begins with the blank that would follow the number. 99999999999 is
    // too large for a 32-bit int.
    const TNameCase cases[] = {
        {"17/18", 2017, ""},
        {"17 / 18", 2017, ""},
        {"2017/2018", 2017, ""},
        {"  17/18\t\r\n", 2017, ""},
        {"69/70", 2069, ""},
        {"70/71", 1970, ""},
        {"99/00", 1999, ""},
        {"201/202", 201, ""},
        {"0017/18", 17, ""},
        {"17/18 (Nachtrag)", 2017, ""},
        {"17/8", 0, kEndjahr},
        {"2017/", 0, kEndjahr},
        {"2017/ x", 0, kEndjahr},
        {"2017-2018", 0, kSchraegstrich},
        {"2017", 0, kSchraegstrich},
        {"17\t/18", 0, kSchraegstrich},
        {"7/08", 0, "7 ist kein zwei- oder mehrstelliges Anfangsjahr."},
        {"SJ 17/18", 0, " ist kein zwei- oder mehrstelliges Anfangsjahr."},
        {"", 0, " ist kein zwei- oder mehrstelliges Anfangsjahr."},
        {"99999999999/12", 0, "Das Anfangsjahr ist keine gültige Zahl."},
        {"17/99999999999", 0, "Das Endjahr ist keine gültige Zahl."},
    };
    for (const TNameCase& c : cases) {
        const QString name = QString::fromUtf8(c.Name);
        if (*c.Fehler == 0) {
            EXPECT_EQ(TSchuljahr::TranslateBezeichnung(name), c.Jahr) << c.Name;
            continue;
        }
        try {
            TSchuljahr::TranslateBezeichnung(name);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const ESchulgliederungBezeichnungError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Fehler)) << c.Name;
        }
    }
}

// The getters report a bad name by value, -1 from GetSchuljahr and 0 from GetSchuljahr4. They
// differ on "201/202" too: it parses to 201, which has no four-digit form.
TEST(SchuljahrNameTest, StartYearsOfTheYearNeverRaise) {
    const struct {
        const char* Name;
        int Schuljahr;
        int Schuljahr4;
    } cases[] = {{"", -1, 0},           {"17/18", 2017, 2017}, {"2017/18", 2017, 2017}, {"201/202", 201, 0},
                 {"Altbestand", -1, 0}, {"17-18", -1, 0},      {"70/71", 1970, 1970}};
    for (const auto& c : cases) {
        TSchuljahr jahr;
        jahr.SetObjectState(posClean);
        jahr.SetBezeichnung(QString::fromUtf8(c.Name));
        EXPECT_EQ(jahr.GetSchuljahr(), c.Schuljahr) << c.Name;
        EXPECT_EQ(jahr.GetSchuljahr4(), c.Schuljahr4) << c.Name;
        EXPECT_EQ(jahr.Caption(), QString::fromUtf8(c.Name));
    }
    EXPECT_EQ(TSchuljahr::Jahr4Stellen(-1), 0);
    EXPECT_EQ(TSchuljahr::Jahr4Stellen(5), 2005);
    EXPECT_EQ(TSchuljahr::Jahr4Stellen(100), 0);
}

TEST(SchuljahrNameTest, IsValidNamesTheMissingOrMalformedName) {
    const struct {
        const char* Name;
        TPerObjectState State;
        const char* Fehler;
    } cases[] = {
        {"   ", posUpdate, "Schuljahr: Es wurde keine Bezeichnung angegeben."},
        {"Schuljahr 17", posCreate,
         "Schuljahr: Die Bezeichnung entspricht nicht dem vorgegebenen Format (JJ[JJ]/JJ[JJ])"},
        {"17/18", posUpdate, ""},
        {"", posDelete, ""},
    };
    for (const auto& c : cases) {
        TSchuljahr jahr;
        jahr.SetObjectState(posClean);
        jahr.SetBezeichnung(QString::fromUtf8(c.Name));
        // Replaces the state the name setter left behind, because the outcome depends on it: an
        // empty name passes in posDelete, while a blank one in posUpdate is refused.
        jahr.SetObjectState(c.State);
        TtiObjectErrors errors;
        EXPECT_EQ(jahr.IsValid(errors), *c.Fehler == 0) << c.Name;
        if (*c.Fehler == 0) {
            EXPECT_EQ(errors.Count(), 0) << c.Name;
            continue;
        }
        // Fatal, because Items(0) below needs an entry. Exactly one error also means that a
        // missing name does not bring the format error as well.
        ASSERT_EQ(errors.Count(), 1) << c.Name;
        EXPECT_EQ(errors.Items(0).ErrorMessage, QString::fromUtf8(c.Fehler));
        EXPECT_EQ(errors.Items(0).ErrorProperty, QStringLiteral("Bezeichnung"));
    }
}

// A list as a read leaves it: years with identifiers 1, 2, ... in the given order; "*" marks the running year.
std::unique_ptr<TSchuljahrListe> Jahre(std::initializer_list<const char*> namen) {
    auto liste = std::make_unique<TSchuljahrListe>();
    qint64 oid = 1;
    for (const char* name : namen) {
        QString text = QString::fromUtf8(name);
        // Read before the mark is taken out: "16/17*" becomes the name "16/17" with the flag set.
        const bool aktuell = text.endsWith('*');
        text.remove('*');
        liste->Add(Gelesen<TSchuljahr>(oid++, [&](TSchuljahr& jahr) {
            jahr.SetBezeichnung(text);
            jahr.SetAktuell(aktuell);
        }));
    }
    liste->SetObjectState(posClean);
    return liste;
}

// Jahre numbers its years from 1, so 0 can stand for "no year" and a null result fails the
// comparison instead of crashing.
qint64 Id(const TSchuljahr* jahr) {
    return jahr ? jahr->OID().AsInteger() : 0;
}

// A flag beats age: with "16/17*" the answer is 1 although 18/19 is younger. Without a flag the
// latest start year counts, and on a tie the earlier entry wins, so "18/19" before "2018/19" gives
// 1. If no name parses, the first entry is returned; an empty list gives null.
// SchuljahrAktuellGesetzt has no such fallback: without a flag it gives null.
TEST(SchuljahrListeTest, RunningYearIsTheFlaggedOneElseTheYoungest) {
    const struct {
        std::initializer_list<const char*> Namen;
        qint64 Laufend;
        qint64 Gesetzt;
    } cases[] = {
        {{"16/17", "18/19", "17/18"}, 2, 0},   {{"16/17*", "18/19", "17/18"}, 1, 1},
        {{"16/17", "18/19*", "17/18*"}, 2, 2}, {{"18/19", "2018/19", "17/18"}, 1, 0},
        {{"Altbestand", "Archiv"}, 1, 0},      {{}, 0, 0},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<TSchuljahrListe> liste = Jahre(c.Namen);
        EXPECT_EQ(Id(liste->LaufendesSchuljahr()), c.Laufend) << "case with running year " << c.Laufend;
        EXPECT_EQ(Id(liste->SchuljahrAktuellGesetzt()), c.Gesetzt) << "case with running year " << c.Laufend;
    }
}

using AppDataSchuljahrTest = AppDataTest;

TEST_F(AppDataSchuljahrTest, AktuellesSchuljahrAnswersFromTheListOnceRead) {
    TSchuljahrListe* liste = AppData().SchuljahrListe();
    ASSERT_EQ(liste->ObjectState(), posEmpty);
    std::unique_ptr<TSchuljahrListe> jahre = Jahre({"16/17", "17/18"});
    liste->Assign(*jahre);
    EXPECT_EQ(Id(AppData().AktuellesSchuljahr()), 2);
    EXPECT_EQ(AppData().SchuljahrAktuellGesetzt(), nullptr);
    // Changed in place, without a new Assign: the next lookup must see the flag, so the null
    // answer above must not have been remembered.
    liste->Items(0)->SetAktuell(true);
    EXPECT_EQ(Id(AppData().SchuljahrAktuellGesetzt()), 1);
    AppData().Flush();
    EXPECT_EQ(liste->Count(), 0);
    EXPECT_EQ(liste->ObjectState(), posEmpty);
}

// The data-protection command deletes the oldest year with everything on it: a year whose start year has no
// four-digit form is never taken for it.
TEST(SchuljahrListeTest, OldestYearIsTheOldestParsableOne) {
    // On a tie the later entry wins, the reverse of the running year: "17/18" and "2017/18" both
    // start in 2017 and the answer is 2. "201/202" parses, but its four-digit form is 0, so 18/19
    // is taken. If no year qualifies, the result is null, not the first entry as with
    // LaufendesSchuljahr.
    const struct {
        std::initializer_list<const char*> Namen;
        qint64 Aeltestes;
    } cases[] = {
        {{"18/19", "16/17", "17/18"}, 2}, {{"17/18", "2017/18", "18/19"}, 2}, {{"Altbestand", "18/19", "17/18"}, 3},
        {{"201/202", "18/19"}, 2},        {{"Altbestand", "Archiv"}, 0},      {{}, 0},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<TSchuljahrListe> liste = Jahre(c.Namen);
        EXPECT_EQ(Id(liste->GetAeltesteSchuljahr()), c.Aeltestes) << "case with oldest year " << c.Aeltestes;
    }
}

} // namespace
} // namespace verko::test
