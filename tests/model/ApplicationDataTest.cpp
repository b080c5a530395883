// The application data's report help ids from a help file of its own, the filter texts per list kind, and the
// version text read from the database.
#include "DirectSqlTestSupport.h"
#include "db/SqlTestConnection.h"
#include "support/QStringPrinter.h"

#include "base/Exception.h"
#include "base/FileVersion.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/Options.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Gives each test fresh application data and puts the report path back afterwards, since both are
// shared by the whole process and would otherwise carry over into the next test.
class ApplicationDataTest : public ::testing::Test {
protected:
    // The path is saved in the initialiser list, before any test body can change it.
    ApplicationDataTest() : FReportPath(Options().ReportPath()) { FreeAppData(); }
    ~ApplicationDataTest() override {
        // Goes first, so the data built on the test's temporary folder does not outlive the path
        // setting it came from.
        FreeAppData();
        Options().SetReportPath(FReportPath);
    }

private:
    QString FReportPath;
};

TEST_F(ApplicationDataTest, ReportHelpIdsComeFromTheHelpFileOfTheReportFolder) {
    QTemporaryDir dir;
    QFile datei(dir.filePath(QStringLiteral("BerichtshilfeID.txt")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    // One "name=number" per line. The second key is in lower case, the third has a value that is
    // no number and the fourth has none, one line for each case in the table below.
    datei.write("HELP_SchulListeA=4711\r\nhelp_zeugnis=12\r\nHELP_Klassenliste=abc\r\nHELP_Leer=\r\n");
    // Closing flushes the buffer; before that the bytes might not be in the file when it is read.
    datei.close();
    Options().SetReportPath(dir.path());

    // A report name loses its extension and its "-" and "_", then is looked up behind the prefix
    // HELP_: "Schul-Liste_A.fr3" becomes "SchulListeA" and finds 4711.
    struct Case {
        const char* bericht;
        int id;
    } const cases[] = {
        {"Schul-Liste_A.fr3", 4711}, // "-" and "_" dropped
        {"ZEUGNIS.fr3", 12},         // names without regard to case
        {"Klassenliste.fr3", 0},     // a value that is no integer
        {"Leer.fr3", 0},             // an empty value
        {"Fehlt.fr3", 0},            // no line
        {"Schul_Liste-A", 4711},     // without extension
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppData().FindBerichtsHilfeID(QString::fromLatin1(c.bericht)), c.id) << c.bericht;
    // The six lookups of the loop are counted here: both spellings of the Schul-Liste and ZEUGNIS
    // are found. A line with an unusable value counts as not found, just like a missing line.
    // Another lookup added above would shift these numbers.
    EXPECT_EQ(AppData().BerichtsHilfeGefunden(), 3);
    EXPECT_EQ(AppData().BerichtsHilfeNichtGefunden(), 3);
    AppData().ResetBerichtsHilfeZaehler();
    EXPECT_EQ(AppData().BerichtsHilfeGefunden() + AppData().BerichtsHilfeNichtGefunden(), 0);

    // Without the file every report has none.
    QTemporaryDir leer;
    Options().SetReportPath(leer.path());
    // Drops the data already used with the first folder, so the next lookup starts anew with the
    // empty one.
    FreeAppData();
    EXPECT_EQ(AppData().FindBerichtsHilfeID(QStringLiteral("Schul-Liste_A.fr3")), 0);
}

TEST_F(ApplicationDataTest, FilterTextsAreTheFiltersStatementsOnlyWhileItIsActive) {
    using TGetter = QString (TApplicationData::*)() const;
    // Pairs each getter with the list kind it has to use. The getters are called through member
    // pointers, so one loop serves them all, and a new getter needs only a new row.
    struct Case {
        const char* name;
        TGetter getter;
        tFilterBereich bereich;
    } const cases[] = {
        {"Schulgliederung", &TApplicationData::GetFilterSchulgliederung, fbSchulgliederung},
        {"Gruppen", &TApplicationData::GetFilterGruppen, fbGruppe},
        {"GruppeNull", &TApplicationData::GetFilterGruppeNull, fbGruppeNull},
        {"Jahrgangsdaten", &TApplicationData::GetFilterJahrgangsdaten, fbJahrgangsdaten},
        {"SchuelerOhnegruppe", &TApplicationData::GetFilterSchuelerOhnegruppe, fbSchuelerOhneGruppe},
        {"KursJahrgangsdaten", &TApplicationData::GetFilterKursJahrgangsdaten, fbKursJahrgangsdaten},
        {"KursBelegungCount", &TApplicationData::GetFilterKursBelegungCount, fbKursBelegungCount},
        {"KursBelegungCount2", &TApplicationData::GetFilterKursBelegungCount2, fbKursBelegungCount2},
        {"SchuelerFotosLoeschen", &TApplicationData::GetFilterSchuelerFotosLoeschen, fbSchuelerFotoLoeschen},
    };
    TApplicationData& appData = AppData();
    // Set while the filter is still inactive: the empty texts below show that a setting alone has
    // no effect without the active flag.
    appData.Filter().SetMitAbgaengern(true);
    ASSERT_FALSE(appData.FilterAktiv());
    for (const Case& c : cases)
        EXPECT_TRUE((appData.*c.getter)().isEmpty()) << c.name;

    appData.SetFilterAktiv(true);
    // The switch on the application data reaches the filter object itself.
    EXPECT_TRUE(appData.Filter().Active());
    QStringList verschieden;
    for (const Case& c : cases) {
        const QString sql = (appData.*c.getter)();
        EXPECT_FALSE(sql.isEmpty()) << c.name;
        EXPECT_EQ(sql, appData.Filter().BuildFilterSQL(c.bereich)) << c.name;
        verschieden << sql;
    }
    // The comparison in the loop would also pass if two kinds built the same statement. Dropping
    // duplicates and still having as many texts as cases rules that out.
    verschieden.removeDuplicates();
    EXPECT_EQ(verschieden.size(), std::size(cases)) << "each getter gives its own list kind";

    // The fixed fragments do not depend on the filter.
    appData.SetFilterAktiv(false);
    // Static functions, called without an object, so neither the filter nor its active flag can
    // play a part.
    EXPECT_EQ(TApplicationData::GetFilterBefristeteVorgaenge_Gruppe(),
              TFilter::BuildFilterBefristeteVorgaenge_Gruppe());
    EXPECT_FALSE(TApplicationData::GetFilterBefristeteVorgaenge_Kurs2().isEmpty());
}

TEST_F(ApplicationDataTest, FlushEmptiesThePupilListsForTheNextRead) {
    for (TSchuelerOhneZuordnungListe* liste : {AppData().SchuelerListe(), AppData().SchuelerListeTemp()}) {
        // The qualified name calls the Add of the base list directly. Together with posClean this
        // gives a list that looks as if it had been read, without a database.
        liste->TtiObjectList::Add(std::make_unique<TSchueler>());
        liste->SetObjectState(posClean);
    }
    AppData().Flush();
    for (TSchuelerOhneZuordnungListe* liste : {AppData().SchuelerListe(), AppData().SchuelerListeTemp()}) {
        // Both matter: the pupils have to be gone, and the state has to be posEmpty again and not
        // posClean, the state of a list already read.
        EXPECT_EQ(liste->Count(), 0);
        EXPECT_EQ(liste->ObjectState(), posEmpty);
    }
}

// A read mode set in a scope is back at the value it found when the scope ends, whether the scope ends normally,
// through an exception, or inside another scope of the same mode.
TEST_F(ApplicationDataTest, AReadModeScopeRestoresTheValueItFoundAlsoNestedAndOnAnException) {
    // Ties a mode to the getter that shows its current value.
    struct Fall {
        const char* name;
        ELesemodus modus;
        bool (TApplicationData::*lesen)() const;
    };
    const Fall faelle[] = {
        {"PersonEditable", ELesemodus::PersonEditable, &TApplicationData::PersonEditable},
        {"NachKursWeiter", ELesemodus::NachKursWeiter, &TApplicationData::NachKursWeiter},
        {"NachGruppeWeiter", ELesemodus::NachGruppeWeiter, &TApplicationData::NachGruppeWeiter},
        {"AdressenKontakte", ELesemodus::AdressenKontakte, &TApplicationData::AdressenKontakte},
    };
    TApplicationData& app = AppData();
    for (const Fall& fall : faelle) {
        // Calls the getter anew each time, so every check sees the value at that moment.
        const auto wert = [&] { return (app.*fall.lesen)(); };
        // The nesting below begins with false and would prove nothing if the mode did not start as
        // true.
        ASSERT_TRUE(wert()) << fall.name;
        {
            // The object must have a name: an unnamed temporary would be destroyed at the end of
            // the statement and the old value would be back at once.
            const TLesemodus aussen(fall.modus, false);
            EXPECT_FALSE(wert()) << fall.name;
            {
                // Alternating false, true, false tells restoring apart from resetting: after the
                // innermost scope the value must be true, after this one false, so no fixed
                // default could satisfy both checks.
                const TLesemodus innen(fall.modus, true);
                EXPECT_TRUE(wert()) << fall.name;
                {
                    const TLesemodus nochmals(fall.modus, false);
                    EXPECT_FALSE(wert()) << fall.name;
                }
                EXPECT_TRUE(wert()) << fall.name << " after the innermost scope";
            }
            EXPECT_FALSE(wert()) << fall.name << " after the inner scope";
            // The destructor of innen runs while the exception leaves the block, so the value is
            // already back when EXPECT_THROW has caught it.
            EXPECT_THROW(
                {
                    const TLesemodus innen(fall.modus, true);
                    throw Exception(QStringLiteral("Lesefehler"));
                },
                Exception);
            EXPECT_FALSE(wert()) << fall.name << " after a scope left by an exception";
        }
        EXPECT_TRUE(wert()) << fall.name << " after the outer scope";
        // The other modes are left alone.
        for (const Fall& anderer : faelle)
            if (anderer.modus != fall.modus) {
                // Switches one mode off and checks that each of the other three still reads true,
                // so the modes do not share a flag.
                const TLesemodus nurDieser(fall.modus, false);
                EXPECT_TRUE((app.*anderer.lesen)()) << fall.name << " switched " << anderer.name;
            }
    }
}

TEST_F(ApplicationDataTest, VersionTextNamesProgramAndDatabaseVersion) {
    TestDatabase db;
    const TSqlConnectionParams params = SqlParamsFor(db);
    const QString programm = QStringLiteral("Version ") + GetExeVersion(true);
    // The row in info of a new test database gives 2.12, which follows the program version after a
    // slash.
    EXPECT_EQ(AppData().VersionAsString(params), programm + QStringLiteral("/2.12"));
    db.Exec(QStringLiteral("UPDATE info SET DBVersionMajor = -1, DBVersionMinor = -1"));
    // Negative numbers are printed as they are and not taken as a sign that the version is
    // missing.
    EXPECT_EQ(AppData().VersionAsString(params), programm + QStringLiteral("/-1.-1"));

    // Reading fails: no row, no connection.
    db.Exec(QStringLiteral("DELETE FROM info"));
    // Without a row the slash goes too and only the program part is left; no exception reaches the
    // caller.
    EXPECT_EQ(AppData().VersionAsString(params), programm);
    TSqlConnectionParams falsch = params;
    // Changes only the copy: a password one character too long makes the login fail, while host
    // and database stay right.
    falsch.Password += QStringLiteral("x");
    EXPECT_EQ(AppData().VersionAsString(falsch), programm);
}

} // namespace
} // namespace verko::test
