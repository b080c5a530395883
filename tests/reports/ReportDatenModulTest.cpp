// The module's lookups that need no database, its state at creation and the program's one instance.
#include "reports/ReportDatenModul.h"
#include "ReportsTestSupport.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "reports/ReportExport.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace verko::test {
namespace {

TEST(ReportDatenModul, HiddenColumns) {
    // In these cases the free report hides less: whatever it hides, IsHiddenField hides too, but
    // not the reverse. SchuelerTelefon2 is hidden in general and visible there. An empty name
    // counts as visible.
    const struct {
        const char* name;
        bool hidden;
        bool hiddenFreierBericht;
    } cases[] = {
        {"Id", true, true},
        {"data", true, true},
        {"SchuelerVerkehrsspracheID", true, true}, // the eighth
        {"SchuelerTelefon2", true, false},         // the ninth
        {"verantw2ID", true, false},
        {"SerienBriefAnredeErz1", true, false},
        {"GruppeStandort", true, false},
        {"JahrgangsdatenProfil2", true, false},
        {"VerantwTelefon2", true, false},
        {"Verantw1Telefon2", true, false},
        {"Verantw1Telefon1", false, false},
        {"SchuelerNachname", false, false},
        {"EigenschaftHobby", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TReportDatenModul::IsHiddenField(QString::fromLatin1(c.name)), c.hidden) << c.name;
        EXPECT_EQ(TReportDatenModul::IsHiddenFieldFreierBericht(QString::fromLatin1(c.name)), c.hiddenFreierBericht)
            << c.name;
    }
}

TEST(ReportDatenModul, CatalogueNamesOfAViewColumn) {
    // Either name of a pair leads to both, whatever the letter case: verantwvorname gives
    // Verantw1Vorname and VerantwVorname in catalogue spelling. Verantw2Vorname has no partner, so
    // both calls return it unchanged.
    const struct {
        const char* name;
        const char* alias1;
        const char* alias2;
    } cases[] = {
        {"Verantw1Vorname", "Verantw1Vorname", "VerantwVorname"},
        {"verantwvorname", "Verantw1Vorname", "VerantwVorname"},
        {"SchuelerTelefon", "SchuelerTelefon1", "SchuelerTelefon"},
        {"SchuelerNachname", "SchuelerNachname", "SchuelerNachname"}, // no second name: the name given
        {"Verantw2Vorname", "Verantw2Vorname", "Verantw2Vorname"},
        {"EigenschaftHobby", "EigenschaftHobby", "EigenschaftHobby"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TReportDatenModul::GetVerkoAlias1(QString::fromLatin1(c.name)), QString::fromLatin1(c.alias1))
            << c.name;
        EXPECT_EQ(TReportDatenModul::GetVerkoAlias2(QString::fromLatin1(c.name)), QString::fromLatin1(c.alias2))
            << c.name;
    }
}

TEST(ReportDatenModul, StateAtCreationFilterAndPreviewName) {
    // Default parameters are enough because creating the module must not connect; the checks below
    // hold without a server.
    TReportDatenModul modul([] { return TSqlConnectionParams(); });
    EXPECT_FALSE(modul.TempTablesExists());
    EXPECT_FALSE(modul.MyConnection().Connected());
    EXPECT_TRUE(modul.SortFields().isEmpty());
    EXPECT_TRUE(modul.BerichtsFilter().isEmpty());
    EXPECT_EQ(modul.Ref(), nullptr);
    EXPECT_EQ(modul.Rep(), nullptr);
    EXPECT_EQ(modul.EigenschaftenListe().Count(), 0);

    // None set is the application filter; a dialog's own filter only while it is set.
    EXPECT_EQ(&modul.FilterD(), &AppData().Filter());
    // The module keeps the pointer, as the address check shows, so a dialog has to reset it with
    // nullptr before its filter goes away; here dialogFilter is destroyed before modul.
    TFilter dialogFilter(ffoReportErstellen);
    modul.SetFilterD(&dialogFilter);
    EXPECT_EQ(&modul.FilterD(), &dialogFilter);
    modul.SetFilterD(nullptr);
    EXPECT_EQ(&modul.FilterD(), &AppData().Filter());

    // A name ending in .fr3 loses its folder and that ending, while /srv/vorbereitet/Zeugnisse.FP3
    // keeps both. Only the last ending is cut, so Klassen.liste.fr3 becomes Klassen.liste.
    const struct {
        const char* given;
        const char* name;
    } names[] = {
        {"/srv/berichte/Klassenliste.fr3", "Klassenliste"},
        {"Klassen.liste.fr3", "Klassen.liste"},
        {"/srv/vorbereitet/Zeugnisse.FP3", "/srv/vorbereitet/Zeugnisse.FP3"},
        {"Liste", "Liste"},
        {"", ""},
    };
    for (const auto& n : names) {
        // Each new name clears the files the export filters would propose.
        for (TReportExportFilter* filter : ReportExportFilter())
            filter->FileName = QStringLiteral("letzte.datei");
        // The filters come from a free function and not from modul, so their FileName is shared
        // state; filling it anew in each round proves the clearing for every name, the empty one
        // included.
        modul.SetPreviewFilename(QString::fromLatin1(n.given));
        EXPECT_EQ(modul.PreviewFilename(), QString::fromLatin1(n.name)) << n.given;
        for (TReportExportFilter* filter : ReportExportFilter())
            EXPECT_EQ(filter->FileName, QString()) << filter->GetDescription().toStdString();
    }
}

TEST(ReportDatenModul, DebugCopyOfTheScriptInTheUsersCacheFolder) {
    QTemporaryDir cache;
    // The environment belongs to the whole process, so the old value is kept for the tests that
    // run after this one.
    const QByteArray previous = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    EXPECT_EQ(TReportDatenModul::DebugDateiName(), cache.path() + QStringLiteral("/Verko/SQL/Verko_Virtuell.sql"));
    // Ä and the CR LF pair check that the script is stored as UTF-8 with its line ends unchanged.
    const QString script = QStringLiteral("-- Verko-Version Ä\r\nSelect * from verko; ");
    // The temporary folder starts empty, so Verko/SQL has to be created on the way.
    TReportDatenModul::SchreibeDebugDatei(script);
    QFile file(TReportDatenModul::DebugDateiName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), script);
    file.close();
    // A cache folder that cannot hold it is no failure.
    QFile blocker(cache.path() + QStringLiteral("/datei"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file takes the place of the cache folder, so no subfolder can be created below it
    // and the call has to swallow the failure.
    qputenv("XDG_CACHE_HOME", blocker.fileName().toUtf8());
    EXPECT_NO_THROW(TReportDatenModul::SchreibeDebugDatei(QStringLiteral("x")));
    if (previous.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", previous);
}

TEST(ReportDatenModul, TheProgramsInstanceLivesWithItsScope) {
    EXPECT_FALSE(ReportDatenModulVorhanden());
    // Asking for the instance without a scope throws instead of creating one.
    EXPECT_ANY_THROW(ReportDatenModul());
    {
        // The scope object sets the instance's lifetime: it exists from here to the closing brace
        // and is gone for later tests.
        TReportDatenModulScope scope;
        EXPECT_TRUE(ReportDatenModulVorhanden());
        EXPECT_FALSE(ReportDatenModul().TempTablesExists());
    }
    EXPECT_FALSE(ReportDatenModulVorhanden());
}

} // namespace
} // namespace verko::test
