// Whole conversions against the test server's catalogues, offscreen: a CSV list and its mapping file converted to
// an exchange file (valid against verko.xsd by xmllint) and to a password-protected ZIP container (read back with
// unzip), and two CSV files opened one after the other, each keeping its own mapping file.
#include "persistence/CatalogueDbTest.h"
#include "persistence/PersistenceTestSupport.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"
#include "support/Xmllint.h"
#include "support/ZielDateiFaelle.h"

#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/FileVersion.h"
#include "base/IniFile.h"
#include "csvkonverter/KonverterForm.h"
#include "exchange/ui/CSVZuordnungsWidgets.h"
#include "model/Options.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// The text is written in code page 1252, so the ü in keys such as Schüler.Nachname is a single
// byte in the file. The CSV lists and the mapping files both go through here.
void Schreibe(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ToCp1252(text));
}

// Returns what unzip prints: entry names with -Z1, the archive comment with -z, an entry's content
// with -p. A non-zero exit code, such as for a wrong password, fails the test and shows unzip's
// own error text.
QString Unzip(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral("unzip"), argumente);
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class KonverterDbTest : public CatalogueDbTest {
protected:
    KonverterDbTest() {
        // The variable belongs to the whole test process, so the destructor takes it away again
        // for the tests that follow.
        qputenv("VERKO_DATA_DIR", QByteArray(VERKO_XSD_DIR));
        Exec("INSERT INTO ort (Id, Name, PLZ, Landkreis) VALUES (11, 'Celle', '29221', 'Celle')");
        Exec("INSERT INTO land (Id, Bezeichnung, Kennzahl) VALUES (1, 'Deutschland', '000')");
        Exec("INSERT INTO landiso (Id, LandId, Code, Bezeichnung) VALUES (21, 1, 'DE', 'Deutschland')");
        Exec("INSERT INTO konfession (Id, Bezeichnung, Kennzahl) VALUES (6, 'ohne Bekenntnis', '0')");
        FCsv = FDir.filePath("Klasse 6c.csv");
        // One heading line and two pupils, which is where the "2 Schüler(innen)" in the expected
        // messages comes from. Postcode and town are those of the ort row inserted above.
        Schreibe(FCsv, "Name;Vorname;Sex;Geb;Strasse;PLZ;Ort\r\n"
                       "Muster;Anna;w;4.3.2010;Lindenweg 3;29221;Celle\r\n"
                       "Beispiel;Ben;m;1.2.2011;Am Markt 1;29221;Celle\r\n");
        FMapping = FDir.filePath("fixture Zuordnung.txt");
        // Left of the equals sign stands the program's field, right of it the heading in the CSV
        // file. The second section translates the list's own values, so the w in the column Sex
        // becomes gWeiblich.
        Schreibe(FMapping, "[Zuordnung_Verko_CSV]\r\nSchüler.Nachname=Name\r\nSchüler.Rufname=Vorname\r\n"
                           "Schüler.Geschlecht=Sex\r\nSchüler.Geburtsdatum=Geb\r\nSchüler.Adresse.Strasse=Strasse\r\n"
                           "Schüler.Adresse.PLZ=PLZ\r\nSchüler.Adresse.Ort=Ort\r\n"
                           "[Zuordnung_Geschlecht]\r\nm=gMaennlich\r\nw=gWeiblich\r\n");
        // Stands in for the save dialog and confirms at once. It reads FZiel at the time of the
        // call, so a test has to set FZiel before it starts the conversion; the filter, 1 for .zip
        // and 2 otherwise, follows from that name.
        FForm.SpeicherDialog = [this](const QString& vorschlag, QString& datei, int& filter) {
            FVorschlaege << vorschlag;
            datei = FZiel;
            filter = FZiel.endsWith(".zip") ? 1 : 2;
            return true;
        };
    }
    ~KonverterDbTest() override { qunsetenv("VERKO_DATA_DIR"); }

    SchulnummerOption FSchulnummer{QStringLiteral("123")};
    QTemporaryDir FDir;
    QString FCsv, FMapping, FZiel;
    QStringList FVorschlaege;
    ScriptedUserInteraction FUI;
    // The order of these members matters: the backup module is given FUI and FBackupDialoge, and
    // the form is given FUI and the module, so each is built after what it refers to and destroyed
    // before it.
    ScriptedBackupDialogs FBackupDialoge;
    TBackupDatenModul FBackup{Options(), FUI, TAdminConnectionFactory::Default(), FBackupDialoge};
    TCSVKonverterForm FForm{&FUI, &FBackup};
};

TEST_F(KonverterDbTest, TheWindowCarriesTheConvertersTexts) {
    EXPECT_EQ(FForm.windowTitle(), "CSV-Konverter");
    EXPECT_EQ(FForm.findChild<QAction*>("actCancel")->text(), "Beenden");
    EXPECT_EQ(FForm.findChild<QPushButton*>("btCancel")->text(), "Beenden");
    EXPECT_EQ(FForm.findChild<QPushButton*>("btImport")->text(), "Konvertieren...");
    EXPECT_TRUE(FForm.findChild<QAction*>("actOeffnen")->isVisible());
    EXPECT_TRUE(FForm.findChild<QMenu*>("mnuLetzteCSV")->menuAction()->isVisible());
    // The menu of recent files is shown although it has no entry yet; the fixture has opened no
    // list at this point.
    EXPECT_TRUE(FForm.findChild<QMenu*>("mnuLetzteCSV")->isEmpty());
    ASSERT_TRUE(FForm.Lese(FCsv));
    EXPECT_EQ(FForm.windowTitle(), "CSV-Konverter [" + FCsv + "]");
    FForm.ZuordnungLaden(FMapping);
    QTemporaryDir shots;
    EXPECT_TRUE(FForm.grab().save(shots.filePath(QStringLiteral("CSVKonverter.png"))));
}

TEST_F(KonverterDbTest, AListBecomesAnExchangeFileAndAPasswordProtectedZip) {
    ASSERT_TRUE(FForm.Lese(FCsv));
    FForm.ZuordnungLaden(FMapping);

    FZiel = FDir.filePath("ausgabe.xml");
    FForm.StarteImport(true);
    ASSERT_EQ(FUI.Texts(TUserCallKind::Inform).size(), 1) << FUI.Transcript().toStdString();
    EXPECT_TRUE(FUI.Texts(TUserCallKind::Inform)[0].startsWith("Die XML-Datei \"" + FZiel + "\" wurde generiert:\r\n"
                                                                "Export abgeschlossen. Es wurden 2 Schüler(innen)"));
    // The schema check covers the structure of the whole file; the checks after it look at single
    // values, which a valid file could still have wrong.
    const XmllintResult lint = RunXmllint(FZiel, QStringLiteral(VERKO_XSD_DIR "/verko.xsd"));
    EXPECT_TRUE(lint.Valid()) << lint.Output.toStdString();
    QFile xml(FZiel);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(xml.readAll());
    EXPECT_TRUE(text.contains("programmversion=\"" + GetExeVersion(false) + "\"")) << text.left(400).toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schueler"), "0") << "the converter imports nothing";

    FZiel = FDir.filePath("ausgabe.zip");
    // The password step is replaced just before the ZIP run, as the XML run above has no use for
    // it. The answer 1 means that a password was given.
    FForm.Ausgabe().Passwort = [](QString& passwort) {
        passwort = QStringLiteral("Geheim-12");
        return 1;
    };
    FForm.StarteImport(true);
    // The scripted messages add up over both runs, so the second conversion's message is the one
    // at index 1.
    ASSERT_EQ(FUI.Texts(TUserCallKind::Inform).size(), 2) << FUI.Transcript().toStdString();
    EXPECT_TRUE(FUI.Texts(TUserCallKind::Inform)[1].startsWith("Die ZIP-Datei \"" + FZiel + "\" wurde generiert:"));
    // The first suggestion comes from the CSV file's name. The second is made before the dialog
    // returns ausgabe.zip, so its name comes from the ausgabe.xml chosen in the run before, with
    // the extension changed.
    EXPECT_EQ(FVorschlaege, (QStringList{"Klasse 6c.zip", "ausgabe.zip"}));
    EXPECT_TRUE(Unzip({"-Z1", FZiel}).split('\n', Qt::SkipEmptyParts) == QStringList{"ausgabe.xml"});
    EXPECT_TRUE(Unzip({"-z", FZiel}).contains("Verko-Datensicherung: ausgabe.xml"));
    const QString entpackt = Unzip({"-p", "-P", "Geheim-12", FZiel, "ausgabe.xml"});
    EXPECT_TRUE(entpackt.contains("Beispiel")) << entpackt.left(200).toStdString();
    EXPECT_EQ(QFileInfo(FDir.filePath("ausgabe.xml")).size(), xml.size()) << "the XML beside it is not touched";
}

TEST_F(KonverterDbTest, TwoFilesOpenedOneAfterTheOtherKeepTheirOwnMappingFiles) {
    const QString zweite = FDir.filePath("Klasse 7a.csv");
    Schreibe(zweite, "Nachname;Rufname\r\nZweite;Zora\r\n");
    auto* liste = FForm.findChild<QListWidget*>("lbCSVFields");
    auto* grid = FForm.findChild<TCSVZuordnungsGrid*>("sg");

    FForm.CSVOeffnen(FCsv);
    // The drop takes the list's selected entry, so the row is selected first. Dropping on grid row
    // 0 maps Schüler.Nachname, on row 1 Schüler.Rufname, as the mapping files read back below
    // show.
    liste->setCurrentRow(0); // Name
    FForm.AufGridAblegen(0, TCSVZiehQuelle::Liste, -1, false);
    // The name is kept now because opening the second list clears MappingFilename; it is needed
    // later to read the first file and to compare after reopening.
    const QString ersteDatei = FForm.MappingFilename();
    EXPECT_EQ(QFileInfo(ersteDatei).fileName(), "Klasse 6c Zuordnung.txt");

    FForm.CSVOeffnen(zweite);
    EXPECT_EQ(grid->Zelle(0), "") << "the second file starts without mapping";
    EXPECT_TRUE(FForm.MappingFilename().isEmpty());
    liste->setCurrentRow(1); // Rufname
    FForm.AufGridAblegen(1, TCSVZiehQuelle::Liste, -1, false);
    EXPECT_EQ(QFileInfo(FForm.MappingFilename()).fileName(), "Klasse 7a Zuordnung.txt");

    TIniFile erste(ersteDatei);
    // The whole section is compared, so a line carried over from the other list's mapping would
    // show up here.
    EXPECT_EQ(erste.ReadSectionValues("Zuordnung_Verko_CSV"), QStringList{"Schüler.Nachname=Name"});
    TIniFile zweiteDatei(FForm.MappingFilename());
    EXPECT_EQ(zweiteDatei.ReadSectionValues("Zuordnung_Verko_CSV"), QStringList{"Schüler.Rufname=Rufname"});

    // The answer has to be waiting before CSVOeffnen, since the scripted user can't be asked to
    // reply later. After the Yes, row 0 is mapped again from the first file and row 1 is empty.
    FUI.Answer(TUserAnswer::Yes);
    FForm.CSVOeffnen(FCsv);
    EXPECT_EQ(grid->Zelle(0), "Name");
    EXPECT_EQ(grid->Zelle(1), "");
    EXPECT_EQ(FForm.MappingFilename(), ersteDatei);
    // Both mapping files are deleted by name; the second is expected in the folder of the first.
    // Left behind, they could change the next run, which opens lists of the same names.
    QFile::remove(ersteDatei);
    QFile::remove(QFileInfo(ersteDatei).absolutePath() + "/Klasse 7a Zuordnung.txt");
}

TEST_F(KonverterDbTest, TheClickedButtonConvertsTheListIntoTheChosenFile) {
    // The window connects to the database of the options when it first shows, as at the converter's start.
    TOptions& options = Options();
    // The five values are read back by position in the guard below, so both places must keep the
    // same order. The port travels as text.
    const QStringList vorher{options.ServerName(), QString::number(options.ServerPort()), options.DatabaseName(),
                             options.UserName(), options.UserPassword()};
    // A failed ASSERT returns from the test at once. The guard puts the options back on that way
    // out too, so later tests don't inherit this database.
    const auto zurueck = qScopeGuard([&] {
        options.SetServerName(vorher[0]);
        options.SetServerPort(vorher[1].toInt());
        options.SetDatabaseName(vorher[2]);
        options.SetUserName(vorher[3]);
        options.SetUserPassword(vorher[4]);
    });
    const TestServer& server = Db().Server();
    options.SetServerName(server.host);
    options.SetServerPort(server.port);
    options.SetDatabaseName(Db().Name());
    options.SetUserName(server.user);
    options.SetUserPassword(server.password);
    ASSERT_TRUE(FForm.Lese(FCsv));
    FForm.ZuordnungLaden(FMapping);
    ShowActive(FForm);
    SaveShot(FForm, QStringLiteral("csvkonverter"));
    // The chosen name must be in place before the click, as the scripted save dialog answers
    // during it.
    FZiel = FDir.filePath("geklickt.xml");
    ClickButton(FForm.findChild<QPushButton*>("btImport"));
    ASSERT_EQ(FUI.Texts(TUserCallKind::Inform).size(), 1) << FUI.Transcript().toStdString();
    EXPECT_TRUE(FUI.Texts(TUserCallKind::Inform)[0].startsWith("Die XML-Datei \"" + FZiel + "\" wurde generiert:"));
    QFile xml(FZiel);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(xml.readAll()).contains("Muster"));
    EXPECT_EQ(FVorschlaege.size(), 1) << "the save dialog was asked once";
}

// The converter's exchange file: private and whole, or the old file stays.
TEST_F(KonverterDbTest, TheConvertersFileIsPrivateAndWholeOrTheOldOneStays) {
    ASSERT_TRUE(FForm.Lese(FCsv));
    FForm.ZuordnungLaden(FMapping);
    const TZielDateiFall fall{"the converter's exchange file",
                              [&](const QString& ziel) {
                                  // The form reports a failure as a message and doesn't throw,
                                  // while the shared check needs an exception to notice one.
                                  // Messages add up over several calls, so the number before the
                                  // run is compared with the number after it.
                                  const qsizetype fehler = FUI.Texts(TUserCallKind::Error).size();
                                  FZiel = ziel;
                                  FForm.StarteImport(true);
                                  if (FUI.Texts(TUserCallKind::Error).size() > fehler)
                                      throw Exception(FUI.Texts(TUserCallKind::Error).last());
                              },
                              1024};
    // The target gets an empty folder of its own, so the CSV list and the mapping file in FDir
    // can't be taken for leftovers of the writing.
    const QString ordner = FDir.filePath("ziel");
    ASSERT_TRUE(QDir().mkpath(ordner));
    PruefeZielDatei(fall, QDir(ordner).filePath("ausgabe.xml"));
}

} // namespace
} // namespace verko::test
