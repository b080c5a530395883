// The CSV import window's "Validieren" and "Import" on a pupil list against the test server's catalogues: the
// outcome dialogs with scripted answers, the message list shown or hidden, and the window's modal result.
#include "persistence/CatalogueDbTest.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"

#include "base/CodePage.h"
#include "exchange/CSVImport.h"
#include "exchange/ui/CSVImportForm.h"
#include "exchange/ui/CSVSchuelerSelectForm.h"
#include "exchange/ui/CSVTabellenModell.h"
#include "model/SchuelerOhneZuordnungListe.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTableView>

namespace verko::test {
namespace {

// Drives the CSV import window through validating and importing a small class list, with scripted
// user answers and the catalogues in a test database. The fixture writes the list and its mapping
// file in code page 1252 to a temporary folder and loads both into the window. Unticking rows then
// decides which messages can arise, and StarteImport runs the window's action, with false for
// validating and true for importing. The checks cover the dialogs raised, the shared message list
// form, the window's result and the pupils in the application's temporary list.
void Schreibe(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ToCp1252(text));
}

class CSVImportFensterDbTest : public CatalogueDbTest {
protected:
    CSVImportFensterDbTest() {
        qputenv("VERKO_DATA_DIR", QByteArray(VERKO_XSD_DIR));
        Exec("INSERT INTO ort (Id, Name, PLZ, Landkreis) VALUES (11, 'Celle', '29221', 'Celle')");
        // This list has no column for nationality or denomination. CSVImportDbTest shows that
        // empty values resolve to the ISO entry of country key 000 and to denomination key 0, and
        // these rows supply both.
        Exec("INSERT INTO land (Id, Bezeichnung, Kennzahl) VALUES (1, 'Deutschland', '000')");
        Exec("INSERT INTO landiso (Id, LandId, Code, Bezeichnung) VALUES (21, 1, 'DE', 'Deutschland')");
        Exec("INSERT INTO konfession (Id, Bezeichnung, Kennzahl) VALUES (6, 'ohne Bekenntnis', '0')");
        // Row 0 complete; row 1 without surname (an error); row 2 with a street but no place (skipped address).
        FCsv = FDir.filePath("Klasse 6c.csv");
        Schreibe(FCsv, "Name;Vorname;Sex;Geb;Strasse;PLZ;Ort\r\n"
                       "Muster;Anna;w;4.3.2010;Lindenweg 3;29221;Celle\r\n"
                       ";Ohne;m;01.01.2011;Weg 1;29221;Celle\r\n"
                       "Beispiel;Ben;m;1.2.2011;Am Markt 1;;\r\n");
        FMapping = FDir.filePath("Klasse 6c Zuordnung.txt");
        Schreibe(FMapping, "[Zuordnung_Verko_CSV]\r\nSchüler.Nachname=Name\r\nSchüler.Rufname=Vorname\r\n"
                           "Schüler.Geschlecht=Sex\r\nSchüler.Geburtsdatum=Geb\r\nSchüler.Adresse.Strasse=Strasse\r\n"
                           "Schüler.Adresse.PLZ=PLZ\r\nSchüler.Adresse.Ort=Ort\r\n"
                           "[Zuordnung_Geschlecht]\r\nm=gMaennlich\r\nw=gWeiblich\r\n");
        EXPECT_TRUE(FFenster.Lese(FCsv));
        FFenster.ZuordnungLaden(FMapping);
    }
    // The message list is reached through a static instance, so it is released here and cannot
    // stay open into the next test. The body runs before the members are destroyed, so FFenster
    // still exists at this point.
    ~CSVImportFensterDbTest() override {
        TCSVSchuelerSelectForm::DoRelease();
        qunsetenv("VERKO_DATA_DIR");
    }
    // Unticks a row through the table's model, using the check state in column 0. A failed
    // ASSERT_TRUE leaves only this helper, not the calling test.
    void Abwaehlen(int zeile) {
        auto* m = static_cast<TCSVTabellenModell*>(FFenster.findChild<QTableView*>("tvCSV")->model());
        ASSERT_TRUE(m->setData(m->index(zeile, 0), Qt::Unchecked, Qt::CheckStateRole));
    }
    static bool ListeSichtbar() {
        return TCSVSchuelerSelectForm::Instance() && TCSVSchuelerSelectForm::Instance()->isVisible();
    }

    SchulnummerOption FSchulnummer{QStringLiteral("123")};
    QTemporaryDir FDir;
    QString FCsv, FMapping;
    // Declared before FFenster, which receives its address: it is built first and destroyed last.
    ScriptedUserInteraction FUI;
    TfoCSVImport FFenster{nullptr, &FUI};
};

// Row 1 stays selected without a surname. Validating shows the messages and raises no dialog,
// while importing raises one error dialog and leaves the window unaccepted.
TEST_F(CSVImportFensterDbTest, ErrorsShowTheListOnValidierenAndStopImport) {
    FFenster.StarteImport(false);
    ASSERT_TRUE(ListeSichtbar()) << FUI.Transcript().toStdString();
    EXPECT_TRUE(FUI.Calls().empty()) << FUI.Transcript().toStdString();
    EXPECT_EQ(TCSVSchuelerSelectForm::Instance()->windowTitle(),
              QStringLiteral("CSV-Validierung: Meldungen (%1)").arg(FFenster.Import().Meldungen().Count()));
    EXPECT_GE(FFenster.Import().Meldungen().CountFehler(), 1);

    FFenster.StarteImport(true);
    EXPECT_EQ(FUI.Texts(TUserCallKind::Error), QStringList{TCSVImport::cImportFehler});
    EXPECT_NE(FFenster.result(), QDialog::Accepted);
    EXPECT_EQ(TCSVSchuelerSelectForm::Instance()->Modell().rowCount(), FFenster.Import().Meldungen().Count())
        << "the open list shows the last run's messages";
}

TEST_F(CSVImportFensterDbTest, SkipMessagesOnlyAskBeforeImportAndYesAcceptsTheWindow) {
    // Without row 1, only row 2's incomplete address is left to report, hence 0 errors and 1 skip
    // message.
    Abwaehlen(1);
    FFenster.StarteImport(false);
    EXPECT_TRUE(ListeSichtbar());
    EXPECT_TRUE(FUI.Calls().empty()) << "Validieren with skip messages asks nothing";
    EXPECT_EQ(FFenster.Import().Meldungen().CountFehler(), 0);
    EXPECT_EQ(FFenster.Import().Meldungen().CountUebergehen(), 1);

    // The answers are consumed in order, so the first import gets No and the second Yes.
    FUI.Answer(TUserAnswer::No).Answer(TUserAnswer::Yes);
    FFenster.StarteImport(true);
    EXPECT_NE(FFenster.result(), QDialog::Accepted) << "No leaves the window open";
    FFenster.StarteImport(true);
    ASSERT_EQ(FUI.Calls().size(), 2u);
    EXPECT_EQ(FUI.Calls()[1].text, TCSVImport::cImportFrage);
    EXPECT_EQ(FUI.Calls()[1].messageKind, TUserMessageKind::Information);
    EXPECT_EQ(FFenster.result(), QDialog::Accepted);
    // Rows 0 and 2 are built, since a skipped address does not cost the pupil. The count is still
    // 2 after three runs, so a run does not add to the one before.
    EXPECT_EQ(AppData().SchuelerListeTemp()->Count(), 2);
}

TEST_F(CSVImportFensterDbTest, WithoutMessagesValidierenSaysSoAndHidesTheList) {
    // This run with messages opens the list first, so that the later check can show it being
    // hidden again.
    FFenster.StarteImport(false);
    ASSERT_TRUE(ListeSichtbar());
    Abwaehlen(1);
    Abwaehlen(2);
    FFenster.StarteImport(false);
    EXPECT_EQ(FUI.Texts(TUserCallKind::Inform), QStringList{"Validierung ohne Fehler durchgeführt!"});
    EXPECT_FALSE(ListeSichtbar());
    FFenster.StarteImport(true);
    EXPECT_EQ(FUI.Calls().size(), 1u) << "Import without messages asks nothing";
    EXPECT_EQ(FFenster.result(), QDialog::Accepted);
    EXPECT_EQ(AppData().SchuelerListeTemp()->Count(), 1);
}

} // namespace
} // namespace verko::test
