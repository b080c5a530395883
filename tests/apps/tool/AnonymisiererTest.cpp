// The anonymised export: the file-name rule and the progress positions as tables; the run's roads with a
// scripted backup module on the test server, each step failing in turn; the anonymising statements and their
// rollback; and one whole export with the real backup module whose dump holds no original name while the live data
// are the same before and after.
#include "controls/ControlTestSupport.h"
#include "persistence/CatalogueDbTest.h"
#include "persistence/PersistenceTestSupport.h"
#include "shell/DialogTestSupport.h"
#include "support/ScriptedUserInteraction.h"

#include "base/Exception.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "tool/AnonymisiererFrame.h"
#include "tool/ToolDatenModul.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

TEST(AnonymisiererRegelnTest, TheTargetFileNameRule) {
    QTemporaryDir dir;
    const QString ordner = dir.path();
    const struct {
        QString name;
        bool gueltig;
    } faelle[] = {
        {ordner + "/ab", true},
        {ordner + "/Export_2026-12.16.zip", true},
        {ordner + "/a", false},
        {ordner + "/mit blank.zip", false},
        {ordner + QStringLiteral("/Schüler.zip"), false},
        {ordner + "/", false},
        {ordner + "/fehlt/export.zip", false},
        {"export.zip", false},
        {"", false},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(TAnonymisiererFrame::PruefeDateiname(fall.name), fall.gueltig) << fall.name.toStdString();
}

TEST(AnonymisiererRegelnTest, TheProgressPositionsDuringTheStatements) {
    // Start 25; n = 4 + the ticked boxes, so the last step always passes 60. Halves go to the even number.
    const struct {
        int n;
        std::vector<int> positionen;
    } faelle[] = {
        {4, {34, 42, 51, 60, 69}},
        {5, {32, 39, 46, 53, 60, 67}},
        {6, {31, 37, 42, 48, 54, 60, 66}},
    };
    for (const auto& fall : faelle) {
        std::vector<int> positionen;
        for (int k = 1; k <= int(fall.positionen.size()); ++k)
            positionen.push_back(TAnonymisiererFrame::Fortschritt(25, k, fall.n));
        EXPECT_EQ(positionen, fall.positionen) << "n = " << fall.n;
    }
}

// A pupil with everything the statements change, and the tool's module connected to the test database.
class AnonymisiererDbTest : public CatalogueDbTest {
protected:
    AnonymisiererDbTest() : options(npVerkoTool) {
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159')");
        Exec("INSERT INTO person (Id, UpdateCount, Nachname, Rufname, Vornamen, Geburtsdatum, IdentNummer) VALUES "
             "(101, 0, 'Abel', 'Anna', 'Anna Maria', '2012-05-17', '10001234520151'), "
             "(102, 0, 'Bode', 'Ben', 'Ben', NULL, '1000123452015678'), "
             "(103, 0, 'Cramer', 'Cem', 'Cem', '2011-12-31', '')");
        Exec("INSERT INTO adresse (Id, UpdateCount, PersonId, Strasse, OrtId, Hauptwohnsitz) VALUES "
             "(201, 0, 101, 'Hauptstr. 5', 70, 1)");
        Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES (301, 101, 0, '0511 4711'), "
             "(302, 102, 2, 'Kto 532013000 BLZ 37040044')");
        Exec("INSERT INTO bild (Id, Data) VALUES (101, UNHEX('FFD8FF'))");
        const TestServer& server = Db().Server();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(Db().Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        options.SetAutoLogon(true);
        daten.OnDBControl = [] {};
        EXPECT_TRUE(daten.ConnectToDatabase()) << user.Transcript().toStdString();
    }

    QString Personen() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Rufname, Vornamen, Nachname, IFNULL(DATE(Geburtsdatum), '-'), "
                      "IdentNummer) ORDER BY Id SEPARATOR '|') FROM person");
    }
    // Everything the statements change.
    QString Schuldaten() const {
        return Personen() + Scalar("SELECT GROUP_CONCAT(CONCAT(Id, Strasse)) FROM adresse") +
               Scalar("SELECT GROUP_CONCAT(CONCAT(Id, Adresse) ORDER BY Id) FROM kontakt") +
               Scalar("SELECT COUNT(*) FROM bild");
    }

    TOptions options;
    ScriptedUserInteraction user;
    TToolDatenModul daten{options, user};
};

TEST_F(AnonymisiererDbTest, TheStatementsReplaceNamesDatesIdentNumbersStreetsContactsAndPhotos) {
    QStringList status;
    daten.AnonymisiereDaten(true, true, [&status](const QString& text) { status << text; });
    EXPECT_EQ(status, QStringList({"Namen anonymisiert.", "Geburtsdaten anonymisiert.", "Identnummern anonymisiert.",
                                   "Strassen anonymisiert.", "Kontakte anonymisiert.", "Fotos nicht sichern.",
                                   "Log-Tabelle nicht sichern."}));
    // The first nine characters stay; the last seven, as a number, are combined with the mask. The two overlap
    // in a 14-character number, whose result is then longer.
    const auto ident = [](const QString& alt) {
        return alt.left(9) + QString::number(alt.right(7).toLongLong() ^ TToolDatenModul::cIdentNummerXOR);
    };
    EXPECT_EQ(Personen(), QStringLiteral("101:R101:V101:N101:2012-01-01:%1|102:R102:V102:N102:-:%2|"
                                         "103:R103:V103:N103:2011-01-01:")
                              .arg(ident("10001234520151"), ident("1000123452015678")));
    EXPECT_GT(ident("10001234520151").size(), 14);
    EXPECT_EQ(Scalar("SELECT Strasse FROM adresse"), QStringLiteral("Straße 201"));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Adresse ORDER BY Id) FROM kontakt"), "301301301,302302302");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM bild"), "0");

    // Without the two boxes: the photos stay, and there is no step for the log.
    Exec("INSERT INTO bild (Id, Data) VALUES (102, UNHEX('FFD8FF'))");
    status.clear();
    daten.AnonymisiereDaten(false, false, [&status](const QString& text) { status << text; });
    EXPECT_EQ(status.size(), 5);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM bild"), "1");
}

TEST_F(AnonymisiererDbTest, AFailingStepRollsEveryStepBack) {
    const QString vorher = Schuldaten();
    Exec("CREATE TRIGGER kontakt_gesperrt BEFORE UPDATE ON kontakt FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kontakte gesperrt'");
    QStringList status;
    try {
        daten.AnonymisiereDaten(true, false, [&status](const QString& text) { status << text; });
        ADD_FAILURE() << "the failing step passed";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("Kontakte gesperrt")) << e.Message().toStdString();
    }
    EXPECT_EQ(status.size(), 4) << "the steps before the failing one ran";
    EXPECT_EQ(Schuldaten(), vorher);
    EXPECT_FALSE(daten.MyConnection().InTransaction());
    // The test database is handed on with its tables: the trigger must go.
    Exec("DROP TRIGGER kontakt_gesperrt");
}

// The backup module as the run sees it: each call recorded with what the live data and the option were at that
// moment; the backups write a file; one step can fail.
class ScriptedSicherung : public IAnonymisiererSicherung {
public:
    explicit ScriptedSicherung(std::function<QString()> namen, TOptions& options)
        : FNamen(std::move(namen)), FOptions(options) {}
    QString Backup(TbdmSicherungsart kind, const QString& path, bool zip, const QString& password,
                   const QString& userName) override {
        const QString file = zip ? path : QFileInfo(path).path() + "/" + QFileInfo(path).completeBaseName() + ".sql";
        Calls << QStringLiteral("Backup %1 %2 zip=%3 log=%4 %5")
                     .arg(QFileInfo(file).fileName())
                     .arg(int(kind))
                     .arg(zip)
                     .arg(FOptions.LogMitsichern())
                     .arg(FNamen());
        Konten << userName + "/" + password;
        if (Fehler == int(Calls.size()))
            throw Exception(QStringLiteral("Datenträger voll"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("-- dump\n");
        return file;
    }
    void Restore(TbdmSicherungsart kind, const QString& path, const QString& password,
                 const QString& userName) override {
        Calls << QStringLiteral("Restore %1 %2 %3").arg(QFileInfo(path).fileName()).arg(int(kind)).arg(FNamen());
        Konten << userName + "/" + password;
        if (Fehler == int(Calls.size()))
            throw Exception(QStringLiteral("Server weg"));
    }

    int Fehler = 0; // the call (1-based) that fails
    QStringList Calls;
    QStringList Konten;

private:
    std::function<QString()> FNamen;
    TOptions& FOptions;
};

class AnonymisiererFrameTest : public AnonymisiererDbTest {
protected:
    AnonymisiererFrameTest() {
        QFile verko(QDir(programm.path()).filePath("Verko"));
        verko.open(QIODevice::WriteOnly);
        frame.SetProgrammOrdner(programm.path());
        frame.resize(640, 480);
        frame.show();
        options.SetLogMitsichern(false);
        options.SetGlobalChanged(false);
    }
    QString Ziel(const char* name) const { return QDir(ausgabe.path()).filePath(QLatin1String(name)); }
    void Exportiere(const QString& ziel) {
        Child<QLineEdit>(&frame, "ledDateiname")->setText(ziel);
        auto* export_ = Child<QPushButton>(&frame, "btnExport");
        ASSERT_TRUE(export_->isEnabled());
        export_->click();
    }
    QStringList Status() const {
        QStringList lines;
        auto* list = frame.findChild<QListWidget*>("lbStatus");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    QTemporaryDir programm;
    QTemporaryDir ausgabe;
    ScriptedBackupDialogs dialogs;
    ScriptedSicherung sicherung{[this] { return Scalar("SELECT Nachname FROM person WHERE Id = 101"); }, options};
    TAnonymisiererFrame frame{daten, options, user, dialogs, sicherung};
};

TEST_F(AnonymisiererFrameTest, EachStepFailingInTurn) {
    const QString ziel = Ziel("anonym.sql");
    const QString temp = Ziel("Temp_anonym.sql");
    const QString gesperrt = "CREATE TRIGGER person_gesperrt BEFORE UPDATE ON person FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Personen gesperrt'";
    const QString ok = QStringLiteral("Die anonymisierten Daten wurden erfolgreich nach %1 exportiert.").arg(ziel);
    const QString restoreFehler =
        QStringLiteral("Das automatische Herstellen Ihrer Daten nach der Anonymisierung ist mit folgender Meldung "
                       "fehlgeschlagen:\r\rServer weg\r\rEin Backup Ihrer Daten befindet sich in der Datei %1\r\r"
                       "Bitte laden Sie diese Daten selbst mittels der üblichen Verko-Datenwiederherstellung.")
            .arg(temp);
    const struct {
        const char* name;
        int fehler;            // the backup module's call that fails
        bool anonymFehler;     // a trigger stops the anonymisation
        QStringList calls;     // "<file> <kind> ..., the live surname at that moment"
        QStringList meldungen; // "Kind: text"
        bool tempBleibt;
    } faelle[] = {
        {"all well", 0, false,
         {"Backup Temp_anonym.sql 2 zip=0 log=0 Abel", "Backup anonym.sql 2 zip=0 log=0 N101",
          "Restore Temp_anonym.sql 0 N101"},
         {"Inform: " + ok},
         false},
        {"the first backup", 1, false, {"Backup Temp_anonym.sql 2 zip=0 log=0 Abel"}, {"Error: Datenträger voll"},
         false},
        {"the anonymisation", 0, true,
         {"Backup Temp_anonym.sql 2 zip=0 log=0 Abel", "Restore Temp_anonym.sql 0 Abel"},
         {"Error: Beim Anonymisieren ist ein Fehler mit der folgenden Meldung aufgetreten:\r"},
         true},
        // The data are back before the failure is told, and the originals' file is wiped as after a success.
        {"the export", 2, false,
         {"Backup Temp_anonym.sql 2 zip=0 log=0 Abel", "Backup anonym.sql 2 zip=0 log=0 N101",
          "Restore Temp_anonym.sql 0 N101"},
         {"Error: Datenträger voll"},
         false},
        {"the restore", 3, false,
         {"Backup Temp_anonym.sql 2 zip=0 log=0 Abel", "Backup anonym.sql 2 zip=0 log=0 N101",
          "Restore Temp_anonym.sql 0 N101"},
         {"Error: " + restoreFehler, "Inform: " + ok},
         true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Exec("DROP TRIGGER IF EXISTS person_gesperrt");
        Exec("UPDATE person SET Nachname = 'Abel' WHERE Id = 101");
        if (fall.anonymFehler)
            Exec(gesperrt);
        QFile::remove(temp);
        sicherung.Calls.clear();
        sicherung.Fehler = fall.fehler;
        const size_t vorher = user.Calls().size();

        Exportiere(ziel);
        EXPECT_EQ(sicherung.Calls, fall.calls);
        QStringList meldungen;
        for (size_t i = vorher; i < user.Calls().size(); ++i)
            meldungen << QStringLiteral("%1: %2").arg(KindName(user.Calls()[i].kind), user.Calls()[i].text);
        EXPECT_EQ(meldungen.size(), fall.meldungen.size()) << meldungen.join("\n").toStdString();
        for (int i = 0; i < std::min(meldungen.size(), fall.meldungen.size()); ++i)
            EXPECT_TRUE(meldungen[i].startsWith(fall.meldungen[i])) << meldungen[i].toStdString();
        EXPECT_EQ(QFileInfo::exists(temp), fall.tempBleibt);
        EXPECT_FALSE(options.LogMitsichern()) << "the option was not put back";
        EXPECT_FALSE(options.GlobalChanged()) << "the options were marked changed";
        EXPECT_TRUE(Child<QPushButton>(&frame, "btnExport")->isEnabled());
        EXPECT_FALSE(Child<QProgressBar>(&frame, "ProgressBar")->isVisible());
    }
    Exec("DROP TRIGGER IF EXISTS person_gesperrt");
    EXPECT_EQ(sicherung.Konten.first(), options.UserName() + "/" + options.UserPassword());
    // The roads' status lines, last the failed restore's: no line says it is back, and nothing is wiped.
    EXPECT_EQ(Status(), QStringList({"Initialisieren...", QStringLiteral("Original-Daten sichern in \"%1\"...").arg(temp),
                                     "Original-Daten gesichert.", "Original-Daten anonymisieren...",
                                     "Namen anonymisiert.", "Geburtsdaten anonymisiert.", "Identnummern anonymisiert.",
                                     "Strassen anonymisiert.", "Kontakte anonymisiert.", "Log-Tabelle nicht sichern.",
                                     "Anonymisierung durchgeführt.", "anonymisierte Daten exportieren...",
                                     "anonymisierte Daten gesichert.", "Original-Daten wiederherstellen...", "Fertig.",
                                     "Die anonymisierten Daten wurden erfolgreich nach ", ziel + " exportiert."}));
}

TEST_F(AnonymisiererFrameTest, TheRunsSettingsTheZipChoiceAndTheMainProgramsFile) {
    // "Fotos nicht sichern" and "Log-Tabelle nicht sichern " off: the log goes into the export, the option is
    // put back all the same.
    Child<QCheckBox>(&frame, "cbxLogNichtSichern")->setChecked(false);
    Child<QCheckBox>(&frame, "cbxFotosLoeschen")->setChecked(true);
    // A ".zip" name typed by hand is a plain dump; one chosen with the ZIP filter is an archive.
    Exportiere(Ziel("hand.zip"));
    EXPECT_EQ(sicherung.Calls.value(1), "Backup hand.sql 2 zip=0 log=1 N101");
    EXPECT_FALSE(options.LogMitsichern());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM bild"), "0") << "the scripted restore brings nothing back";

    dialogs.SaveFile = Ziel("dialog.zip");
    dialogs.SaveFilter = IBackupDialogs::ZipFilter;
    Child<QPushButton>(&frame, "btnLoockup")->click();
    EXPECT_EQ(Child<QLineEdit>(&frame, "ledDateiname")->text(), Ziel("dialog.zip"));
    sicherung.Calls.clear();
    Child<QPushButton>(&frame, "btnExport")->click();
    EXPECT_EQ(sicherung.Calls.value(1), "Backup dialog.zip 2 zip=1 log=1 N101");

    // Without the main program beside the tool nothing runs.
    QFile::remove(QDir(programm.path()).filePath("Verko"));
    sicherung.Calls.clear();
    Child<QPushButton>(&frame, "btnExport")->click();
    EXPECT_TRUE(sicherung.Calls.isEmpty());
    EXPECT_EQ(user.Calls().back().text,
              "Diese Anwendung muss im Verzeichnis liegen, in der auch die Verko.exe liegt. \r\nBitte verschieben sie "
              "diese Anwendung und starten das Programm erneut.");

    // The field's rule decides the button.
    Child<QLineEdit>(&frame, "ledDateiname")->setText(Ziel("a"));
    EXPECT_FALSE(Child<QPushButton>(&frame, "btnExport")->isEnabled());
}

TEST_F(AnonymisiererDbTest, AWholeExportLeavesTheLiveDataAsTheyWere) {
    Exec("INSERT INTO log (Id, BenutzerId, Statment) VALUES (1, 1, 'Anmeldung Abel')");
    const QString vorher = Schuldaten();
    QTemporaryDir programm;
    QFile(QDir(programm.path()).filePath("Verko")).open(QIODevice::WriteOnly);
    QTemporaryDir ausgabe;
    ScriptedAdminLogin login;
    TAdminConnectionFactory admin(options, &login);
    ScriptedBackupDialogs dialogs;
    TBackupDatenModul backup(options, user, admin, dialogs);
    TAnonymisiererSicherung sicherung(backup);
    TAnonymisiererFrame frame(daten, options, user, dialogs, sicherung);
    frame.SetProgrammOrdner(programm.path());
    frame.resize(640, 480);
    frame.show();
    QDir().mkpath("/tmp/shots-i66");
    frame.grab().save("/tmp/shots-i66/anonymisierer.png");

    const QString ziel = QDir(ausgabe.path()).filePath("anonym.sql");
    Child<QLineEdit>(&frame, "ledDateiname")->setText(ziel);
    Child<QPushButton>(&frame, "btnExport")->click();
    EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList()) << user.Transcript().toStdString();
    ASSERT_TRUE(QFileInfo::exists(ziel));
    EXPECT_FALSE(QFileInfo::exists(QDir(ausgabe.path()).filePath("Temp_anonym.sql")));
    QFile dump(ziel);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(dump.readAll());
    // The values as the dump quotes them.
    for (const char* original : {"'Abel'", "'Anna'", "'Anna Maria'", "'Bode'", "'Cramer'", "'Hauptstr. 5'",
                                 "'0511 4711'", "'Kto 532013000 BLZ 37040044'", "'10001234520151'", "2012-05-17"})
        EXPECT_FALSE(text.contains(QLatin1String(original))) << original;
    EXPECT_TRUE(text.contains("'N101'")) << "the dump holds the anonymised names";
    EXPECT_FALSE(text.contains("CREATE TABLE `log`")) << "the log was exported";
    EXPECT_EQ(Schuldaten(), vorher);
    frame.grab().save("/tmp/shots-i66/anonymisierer-fertig.png");
}

} // namespace
} // namespace verko::test
