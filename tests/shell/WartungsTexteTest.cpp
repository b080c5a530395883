// The status bar's texts, the help ids of the tree's object kinds and the help pages, and the leavers command's
// caption with the tree's colour.
#include "model/AktiveJahrgangsdaten.h"
#include "model/Gruppe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/Schueler.h"
#include "model/Schule.h"
#include "model/Schuljahr.h"
#include "shell/AnsichtBefehle.h"
#include "shell/ResDataModule.h"
#include "shell/WartungsBefehle.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Builds one complete set of status data and changes a single value per row, so a wrong text
// points to the value that caused it.
TEST(StatusleisteTest, PanelsByLoginConnectionVersionsAndBackupAge) {
    TStatusleistenDaten basis;
    // The id decides whether somebody is logged in: with 999 the panel asks for a login although
    // BenutzerName is still filled.
    basis.BenutzerId = 4;
    basis.BenutzerName = QStringLiteral("Sekretariat");
    basis.DatenbankName = QStringLiteral("verko");
    basis.DatenbankPfad = QStringLiteral("/var/lib/verko/db");
    basis.DatenbankBenutzer = QStringLiteral("schule");
    basis.ServerName = QStringLiteral("srv1");
    basis.ProgrammVersion = QStringLiteral("3.2");
    basis.DBMajor = 2;
    basis.DBMinor = 11;
    basis.BerichtVersion = 7;
    basis.Recht5 = true;
    // A fixed noon instead of the clock, so the backup ages below come out the same on any day.
    // TDateTime counts in days, and 0.5 is half a day.
    basis.Jetzt = TDateTime::EncodeDate(2026, 3, 20) + 0.5;

    // Changes a copy, so basis stays the same for the next row, and returns the texts of all six
    // panels.
    const auto mit = [&](auto aendern) {
        TStatusleistenDaten d = basis;
        aendern(d);
        return StatusleistenTexte(d);
    };
    struct TFall {
        const char* name;
        std::array<QString, 6> texte;
        // Index into texte of the one panel the row checks.
        int panel;
        QString erwartet;
    };
    // The backup's age counts in whole days and is shown from 15 on: 14.9 gives 14 and an empty
    // panel, 15.0 gives the warning, 40.2 is shown as 40. The last row has no backup either, but
    // without right 5 the panel stays empty.
    const TFall faelle[] = {
        {"user", mit([](auto&) {}), 0, "Sekretariat"},
        {"nobody logged in", mit([](auto& d) { d.BenutzerId = 999; }), 0, "Bitte anmelden!"},
        {"database", mit([](auto&) {}), 2, "DB: verko"},
        {"server elsewhere", mit([](auto&) {}), 3, "DB-Verb.: schule@srv1"},
        {"server here", mit([](auto& d) { d.IsServer = true; }), 3, "DB-Verb.: /var/lib/verko/db"},
        {"versions", mit([](auto&) {}), 4, "Versionen: Verko 3.2 / DB 2.11 / Ber. 7"},
        {"no backup", mit([](auto&) {}), 5, "Noch keine Sicherung erstellt."},
        {"14 days", mit([](auto& d) { d.LetztesBackup = d.Jetzt - 14.9; }), 5, ""},
        {"15 days", mit([](auto& d) { d.LetztesBackup = d.Jetzt - 15.0; }), 5, "Letzte Sicherung vor 15 Tagen"},
        {"40 days", mit([](auto& d) { d.LetztesBackup = d.Jetzt - 40.2; }), 5, "Letzte Sicherung vor 40 Tagen"},
        {"without right 5", mit([](auto& d) { d.Recht5 = false; }), 5, ""},
    };
    for (const TFall& f : faelle)
        EXPECT_EQ(f.texte[size_t(f.panel)], f.erwartet) << f.name;
    EXPECT_TRUE(mit([](auto&) {})[1].isEmpty()) << "panel 1 is the wait display's";
}

TEST(HilfeTest, HelpIdsOfTheTreesObjectKindsAndThePagesOfTheHelp) {
    TSchule schule;
    TSchueler schueler;
    TLehrer lehrer;
    TLehrerListe lehrerListe;
    TSchuljahr jahr;
    TGruppe gruppe;
    TAktiveJahrgangsdaten jgd;
    // A teacher and the list of teachers share page 36, and no object gives 0, the id that opens
    // the index page below.
    EXPECT_EQ(HilfeKontextFuerObjekt(&schule), 34);
    EXPECT_EQ(HilfeKontextFuerObjekt(&schueler), 35);
    EXPECT_EQ(HilfeKontextFuerObjekt(&lehrer), 36);
    EXPECT_EQ(HilfeKontextFuerObjekt(&lehrerListe), 36);
    EXPECT_EQ(HilfeKontextFuerObjekt(&jahr), 37);
    EXPECT_EQ(HilfeKontextFuerObjekt(&gruppe), 71);
    EXPECT_EQ(HilfeKontextFuerObjekt(&jgd), 78);
    EXPECT_EQ(HilfeKontextFuerObjekt(nullptr), 0);

    QTemporaryDir daten;
    // Points the search for the help at an empty folder. The setting applies to the whole process
    // and is removed at the end of the test.
    qputenv("VERKO_DATA_DIR", daten.path().toUtf8());
    // Has to be asked before the folder "hilfe" is created below.
    EXPECT_TRUE(HilfeSeite(71).isEmpty()) << "without the help installed";
    QDir(daten.path()).mkdir(QStringLiteral("hilfe"));
    for (const char* name : {"hilfe/index.html", "hilfe/71.html"}) {
        QFile datei(QDir(daten.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("<html></html>");
    }
    EXPECT_EQ(HilfeSeite(71), QDir(daten.path()).filePath(QStringLiteral("hilfe/71.html")));
    EXPECT_EQ(HilfeSeite(0), QDir(daten.path()).filePath(QStringLiteral("hilfe/index.html")));
    // A missing page gives an empty path and does not fall back to the index, although index.html
    // exists by now.
    EXPECT_TRUE(HilfeSeite(72).isEmpty());
    qunsetenv("VERKO_DATA_DIR");
}

TEST(AbgaengerAnzeigeTest, CaptionAndTreeColourByFilterAndLeavers) {
    // The ordinary tree background is read from the palette, so the expectation follows the
    // desktop's colours.
    const QColor fenster = QApplication::palette().color(QPalette::Base);
    struct TFall {
        bool filterAktiv, ausblenden;
        QColor farbe;
    };
    // All four combinations: an active filter sets the colour whatever the leavers setting is, and
    // the leavers' colour appears only without a filter while they are shown.
    const TFall faelle[] = {
        {false, true, fenster},
        {false, false, TResDataModule::AbgaengerBaumColor()},
        {true, true, TResDataModule::FilterColor()},
        {true, false, TResDataModule::FilterColor()},
    };
    for (const TFall& f : faelle)
        EXPECT_EQ(TAnsichtBefehle::BaumFarbe(f.filterAktiv, f.ausblenden), f.farbe) << f.filterAktiv << f.ausblenden;
    // The caption names what the next click does, not the present state: while leavers are hidden
    // it offers to show them. The "&" marks the shortcut letter.
    EXPECT_EQ(TAnsichtBefehle::AbgaengerCaption(true), "Nicht Aktive ein&blenden");
    EXPECT_EQ(TAnsichtBefehle::AbgaengerCaption(false), "Nur Aktive ein&blenden");
}

} // namespace
} // namespace verko::test
