// The main window's command catalogue as it is built: the commands with their captions, rights, help ids, images
// and keys, the menus in their order with their help ids, and the popups' entries in order, found by object name.
#include "model/Options.h"
#include "shell/BefehlsSchritte.h"
#include "shell/MainForm.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Each test builds its own TMainForm from Options() and the scripted user, and then looks up
// commands and menus by object name. The window is never shown, so the checks read the properties
// of the objects and not what is drawn. The suite's setup has to run before the first form exists,
// as it redirects the folders for settings and data.
class BefehlsKatalogTest : public ::testing::Test {
protected:
    // Googletest runs this once before the first test of the suite. The variables stay set for the
    // rest of the process, and the static folder lives until the program ends, so the paths stay
    // valid for every form built here.
    static void SetUpTestSuite() {
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    }

    // The object names of a menu's entries, "-" for a separator.
    static QStringList Eintraege(const QMenu& menu) {
        // QMenu::actions() gives the entries in display order, so comparing the whole list checks
        // order and completeness together. A submenu would appear under the object name of its
        // menuAction(), not under the name of the QMenu itself.
        QStringList namen;
        for (const QAction* action : menu.actions())
            namen << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return namen;
    }

    // The forms get the address of this member. They are locals of the test bodies and are
    // destroyed before the fixture, so the pointer outlives them.
    ScriptedUserInteraction user;
};

TEST_F(BefehlsKatalogTest, TheCommandsCarryTheirCaptionsRightsHelpIdsImagesAndKeys) {
    TMainForm form(Options(), &user);
    // One expected command. A null caption means that the text is not compared, while an empty key
    // means that the action must have no shortcut at all. tag, help and image are compared with
    // the dynamic properties Tag, HelpContext and ImageIndex.
    struct TZeile {
        const char* name;
        const char* caption;
        int tag, help, image;
        QKeySequence key;
    };
    const TZeile zeilen[] = {
        {"actProgrammBeenden", "&Beenden", 0, 0, 6, {}},
        {"actBenutzerAbmelden", "Benutzer abmelden", 0, 0, -1, {}},
        {"acSchuljahrLoeschen", "Ältestes Schuljahr &löschen", 12, 0, -1, {}},
        {"actLernmittel", "&Lernmittellausleihen der Schüler...", 3, 0, -1, {}},
        {"acSortAlphabetisch", "A&lphabetisch", 0, 0, 34, {}},
        {"acSortMJ", "Mä&dchen/Jungen", 1, 0, 10, {}},
        {"acSortJM", "&Jungen/Mädchen", 2, 0, 11, {}},
        {"acFilterAktiv", nullptr, 0, 0, -1, QKeySequence(Qt::CTRL | Qt::Key_1)},
        {"acFilterInaktiv", "&Filter deaktivieren", 0, 0, -1, QKeySequence(Qt::CTRL | Qt::Key_0)},
        {"actAutoSave", "Au&to-Speichern", 0, 7, -1, {}},
        {"actVerknuefpung", "Verknüpfung generieren...", 3, 0, -1, {}},
        {"actNeuerSchueler", "Neue(r) Schüler(in)...", 3, 0, -1, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"actAufnahme", "Aufnahme...", 3, 35, -1, {}},
        {"acSchuelerEntfernen", "Schüler(in) entfernen", 3, 88, -1, {}},
        {"actGruppenwechsel", "Gruppenwechsel...", 3, 0, -1, {}},
        {"acAusgewaehlteSchuelerLoeschen", "Ausgewählte Schüler entfernen...", 3, 88, -1, {}},
        {"actKurseZuweisen", "Kurse zuweisen...", 3, 62, -1, {}},
        {"actSchulgliederungKopieren", "Kopie erzeugen...", 3, 68, -1, {}},
        {"actKlassenverbandartenReset", "Klassenverbandarten aktualisieren", 7, 44, -1, {}},
        {"actSEK2Klassenverband", "EPhase als SEK2-Klassenverband festlegen", 7, 44, -1, {}},
        {"acDebugAlleBerichte", "Alle Berichte (Debug)", 0, 0, -1, {}},
        {"actAlleExportieren", "&Alle Schüler exportieren...", 7, 0, -1, {}},
        {"actSchuelerDatenImport", "&Schülerdaten importieren ...", 7, 0, -1, {}},
        {"actSchuelerDatenImportCSV", "S&chülerdaten importieren (CSV) ...", 7, 0, -1, {}},
        {"actTirasolExport", "Schüler für Oberstufenverwaltung exportieren...", 7, 44, -1, {}},
        {"actHolvanExport", "Schulgliederung im DBF-Format (Holvan) exportieren...", 7, 0, -1, {}},
        {"actHolvanLehrmittelExport", "Lernmittel (ausleihe.csv/.dbf) exportieren...", 7, 0, -1, {}},
    };
    // A missing command ends the whole test through the ASSERT, because the checks below
    // dereference the pointer; the rows after it are then not looked at. Other mismatches are
    // collected, and the trace adds the command's name to each failure.
    for (const TZeile& z : zeilen) {
        SCOPED_TRACE(z.name);
        QAction* action = form.findChild<QAction*>(QLatin1String(z.name));
        ASSERT_TRUE(action);
        if (z.caption) {
            EXPECT_EQ(action->text(), QString::fromUtf8(z.caption));
        }
        // An unset property reads as 0 through toInt(), so a row with 0 accepts both an absent Tag
        // or HelpContext and an explicit 0.
        EXPECT_EQ(action->property("Tag").toInt(), z.tag);
        EXPECT_EQ(action->property("HelpContext").toInt(), z.help);
        // The value -1 cannot come from an unset property, which would read as 0. The rows without
        // an image therefore need ImageIndex to be set explicitly to -1.
        EXPECT_EQ(action->property("ImageIndex").toInt(), z.image);
        EXPECT_EQ(action->shortcut(), z.key);
    }
    // Both names are also rows of the table above, so the lookups are known to succeed here.
    // QAction keeps a visible flag of its own, which can be read although the form is not shown.
    for (const char* hidden : {"actBenutzerAbmelden", "acDebugAlleBerichte"})
        EXPECT_FALSE(form.findChild<QAction*>(QLatin1String(hidden))->isVisible()) << hidden;
    // Ctrl+N belongs to the window, whichever control has the focus.
    EXPECT_TRUE(form.actions().contains(form.findChild<QAction*>("actNeuerSchueler")));
}

TEST_F(BefehlsKatalogTest, TheMenusStandInTheirOrderWithTheirHelpIdsAndThePopupsHoldTheirEntries) {
    TMainForm form(Options(), &user);
    // Caption and help id are joined into one string, for example "&Datei:38". A single list
    // comparison thus covers order, mnemonics and ids, and a menu without the property would show
    // up as "&Datei:" with nothing after the colon.
    QStringList oben;
    for (const QAction* action : form.menuBar()->actions())
        oben << action->text() + u':' + action->property("HelpContext").toString();
    EXPECT_EQ(oben, QStringList({"&Datei:38", "&Bearbeiten:14", "&Ansicht:93", "B&ericht:98", "&Statistik:120",
                                 "E&xtras:6", "&Hilfe:124"}));
    EXPECT_EQ(Eintraege(*form.findChild<QMenu*>("mnuDatenschutz")),
              QStringList({"acSchuljahrLoeschen", "actFotosLoeschen"}));
    EXPECT_EQ(Eintraege(*form.findChild<QMenu*>("mnuLernmittelausleihe")),
              QStringList({"actButPruefen", "actLernmittel"}));
    // The actions named act... here are commands of the window, and the same command may stand in
    // several menus: actLernmittel is also expected in mnuLernmittelausleihe, and actKurseZuweisen
    // in pmSchuljahr and pmJahrgangsdaten.
    EXPECT_EQ(Eintraege(*form.findChild<QMenu*>("pmGruppe")),
              QStringList({"miGruppeBerichte", "miGruppeEntfernen", "-", "actKurseZuweisen", "actLernmittel",
                           "miFachvorgabenZuweisen", "miFachvorgabenKopieren", "miFachvorgabenEinfuegen", "-",
                           "miGruppenwechselZuruecknehmenGruppenweise", "actGruppenwechsel"}));
    EXPECT_EQ(Eintraege(*form.findChild<QMenu*>("pmSchuljahr")),
              QStringList({"miNeueSchulgliederung", "miLaufendesSchuljahr", "miSchuljahrEntfernen",
                           "miSchuljahrBerichte", "actKurseZuweisen", "-", "actHolvanExport",
                           "actHolvanLehrmittelExport"}));
    // The first eight entries, separators counted, are not compared. The rest matches only if
    // exactly eight stand before actTirasolExport, so adding or removing an entry further up means
    // adjusting this number.
    EXPECT_EQ(Eintraege(*form.findChild<QMenu*>("pmSchulgliederung")).mid(8),
              QStringList({"actTirasolExport", "actKlassenverbandartenReset", "actSEK2Klassenverband", "-",
                           "actHolvanExport", "actHolvanLehrmittelExport"}));
    EXPECT_EQ(Eintraege(*form.findChild<QMenu*>("pmJahrgangsdaten")),
              QStringList({"miJahrgangsdatenBerichte", "miJahrgangsdatenEntfernen", "miExportSchuelerAusJahrgang",
                           "miGruppenwechselZuruecknehmen", "actGruppenwechsel", "actKurseZuweisen", "-",
                           "miJahrgangsdatenZwischenablage"}));
    EXPECT_EQ(Eintraege(*form.findChild<QMenu*>("pmSchuelerOhneGruppeListe")),
              QStringList({"actNeuerSchueler", "actAufnahme", "miSchuelerOhneGruppeBerichte",
                           "acAusgewaehlteSchuelerLoeschen"}));
    EXPECT_EQ(Eintraege(*form.findChild<QMenu*>("pmSchueler")),
              QStringList({"acSchuelerEntfernen", "miSchuelerExportieren", "actAufnahme", "miSchuelerBerichte", "-",
                           "miSchuelerZwischenablage"}));
    EXPECT_EQ(form.findChild<QMenu*>("pmGruppe")->property("HelpContext").toInt(), 76);
    EXPECT_EQ(form.findChild<QMenu*>("pmSchulgliederung")->property("HelpContext").toInt(), 64);
    EXPECT_EQ(form.findChild<QMenu*>("pmSchueler")->property("HelpContext").toInt(), 86);
    // Entries found by object name, submenus by theirs.
    EXPECT_EQ(FindeMenuEintrag(form, QStringLiteral("acSchuljahrLoeschen")),
              form.findChild<QAction*>("acSchuljahrLoeschen"));
    // A submenu's name resolves to its menuAction(), the QAction that represents it in the parent
    // menu, so callers get a QAction for commands and submenus alike. An unknown name gives null,
    // as the next check shows.
    EXPECT_EQ(FindeMenuEintrag(form, QStringLiteral("mnuLernmittelausleihe")),
              form.findChild<QMenu*>("mnuLernmittelausleihe")->menuAction());
    EXPECT_FALSE(FindeMenuEintrag(form, QStringLiteral("actGibtEsNicht")));
}

TEST_F(BefehlsKatalogTest, EveryNameTheMenusPopupsAndToolbarListIsACommandOfTheWindow) {
    TMainForm form(Options(), &user);
    EXPECT_EQ(form.UnbekannteMenuEintraege(), QStringList()) << "names without a command are left out of the menus";
    // The two exports to the other programs, once missing, stand in both popups as the window's commands.
    for (const char* popup : {"pmSchuljahr", "pmSchulgliederung"})
        for (const char* name : {"actHolvanExport", "actHolvanLehrmittelExport"}) {
            // The lookup gives one action per name, and contains() compares pointers. A popup
            // holding a separate action with the same name and caption would therefore fail; both
            // popups must hold the window's own object.
            QAction* action = FindeMenuEintrag(form, QLatin1String(name));
            ASSERT_TRUE(action) << name;
            EXPECT_TRUE(form.findChild<QMenu*>(QLatin1String(popup))->actions().contains(action)) << popup << name;
        }
}

} // namespace
} // namespace verko::test
