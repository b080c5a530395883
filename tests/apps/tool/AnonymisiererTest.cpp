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
#include "base/TextEncryption.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "tool/AnonymisiererFrame.h"
#include "tool/ToolDatenModul.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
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
    // The pairs show the borders: "ab" passes and "a" doesn't, so a single character is too short.
    // Digits, underscore, hyphen and dot are accepted; a blank or an umlaut is not. The folder has
    // to exist and the path may not be relative.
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
        // The values follow 25 + 35 * k / n. For n = 4 a step is 8.75, so k = 2 gives 42.5 and is
        // rounded to the even 42, while k = 1 gives 33.75 and becomes 34. Step n lands on 60
        // exactly.
        int n;
        std::vector<int> positionen;
    } faelle[] = {
        {4, {34, 42, 51, 60, 69}},
        {5, {32, 39, 46, 53, 60, 67}},
        {6, {31, 37, 42, 48, 54, 60, 66}},
    };
    for (const auto& fall : faelle) {
        std::vector<int> positionen;
        // Each row holds n + 1 positions, so k runs one past n and covers the step beyond 60.
        for (int k = 1; k <= int(fall.positionen.size()); ++k)
            positionen.push_back(TAnonymisiererFrame::Fortschritt(25, k, fall.n));
        EXPECT_EQ(positionen, fall.positionen) << "n = " << fall.n;
    }
}

// A pupil, a teacher and a program user with everything the statements change, and the tool's module connected to
// the test database.
class AnonymisiererDbTest : public CatalogueDbTest {
protected:
    AnonymisiererDbTest() : options(npVerkoTool) {
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159')");
        // The four people differ on purpose: identification numbers of 14 and 16 characters, an
        // empty one and a NULL, and one missing birth date. The statements must keep the empty and
        // NULL cases apart and still mask the others.
        Exec("INSERT INTO person (Id, UpdateCount, Nachname, Rufname, Vornamen, Geburtsdatum, IdentNummer, Titel, "
             "AkadTitel, Namenszusatz, Geburtsort, guid) VALUES "
             "(101, 0, 'Abel', 'Anna', 'Anna Maria', '2012-05-17', '10001234520151', 'Frau', 'Dr.', 'von', "
             "'Gifhorn', '6f1c2a9e-0000-4000-8000-00000000a101'), "
             "(102, 0, 'Bode', 'Ben', 'Ben', NULL, '1000123452015678', NULL, NULL, NULL, NULL, NULL), "
             "(103, 0, 'Cramer', 'Cem', 'Cem', '2011-12-31', '', NULL, NULL, NULL, NULL, NULL), "
             "(104, 0, 'Dietz', 'Dora', 'Dora', '1970-03-03', NULL, NULL, NULL, NULL, 'Peine', NULL)");
        Exec("INSERT INTO schueler (Id, Bemerkungen, Berufswunsch) VALUES (101, 'Mutter Tel. 0511 998877', "
             "'Tierärztin'), (102, NULL, NULL), (103, NULL, NULL)");
        Exec("INSERT INTO lehrer (Id, Kuerzel, Personalnummer, Grund, Bemerkung) VALUES (104, 'DIE', 'P-4711', "
             "'Elternzeit Dietz', 'privat: 0171 123456')");
        Exec("INSERT INTO adresse (Id, UpdateCount, PersonId, Strasse, OrtId, Hauptwohnsitz, OPNV) VALUES "
             "(201, 0, 101, 'Hauptstr. 5', 70, 1, 'Haltestelle Abelweg')");
        Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES (301, 101, 0, '0511 4711'), "
             "(302, 102, 2, 'Kto 532013000 BLZ 37040044')");
        // The attribute type is inserted before the value that refers to it by TypId 401; the
        // pupil 101 it also names is already there.
        Exec("INSERT INTO attributtyp (Id, Bezeichnung) VALUES (401, 'Allergie')");
        Exec("INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES (402, 'Nüsse (Anna)', 401, 101)");
        Exec("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES (403, 'Attest Anna Abel', "
             "'2026-01-01', '2026-06-30', 101)");
        // Mitarbeiter 2 marks a user's own setting, 0 one that holds for the school. The
        // anonymisation has to tell them apart by this column.
        Exec("INSERT INTO konfig (Eigenschaft, Mitarbeiter, WertString) VALUES ('LetzteSuche', 2, 'Abel'), "
             "('Schulstempel', 0, 'global')");
        Exec("INSERT INTO benutzer (Id, Deleted, Name, Passwort, RolleID) VALUES (2, 0, 'Susanne Sekretariat', "
             "'geheimverschluesselt', 3)");
        Exec("INSERT INTO bild (Id, Data) VALUES (101, UNHEX('FFD8FF'))");
        Exec(
            "INSERT INTO filter (Bezeichnung, Text) VALUES ('Geschwister Abel', '<filter><wert>Abel</wert></filter>')");
        Exec("UPDATE schule SET Bank = 'Stadtsparkasse DE89370400440532013000' WHERE Id = 1");
        const TestServer& server = Db().Server();
        // The connection data must be complete before ConnectToDatabase below, which logs in with
        // these options and not with the fixture's own connection.
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(Db().Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        options.SetAutoLogon(true);
        daten.OnDBControl = [] {};
        EXPECT_TRUE(daten.ConnectToDatabase()) << user.Transcript().toStdString();
    }
    // This body runs before the members and the base class are destroyed, so the module can still
    // name the copy and the database connection still works. IF EXISTS covers the cases that never
    // made a copy or already dropped it.
    ~AnonymisiererDbTest() override {
        // The test server is shared: no copy outlives the case.
        Exec("DROP DATABASE IF EXISTS `" + daten.AnonymKopie() + "`");
    }

    // The live tables' checksums: what a killed tool must leave as it was.
    QString Pruefsummen() const {
        QSqlQuery query(Db().Raw());
        EXPECT_TRUE(query.exec("CHECKSUM TABLE person, schueler, lehrer, adresse, kontakt, attributwert, "
                               "befristetervorgang, konfig, benutzer, bild, filter, schule"))
            << query.lastError().text().toStdString();
        QStringList summen;
        while (query.next())
            summen << query.value(1).toString();
        return summen.join(' ');
    }
    // A column of a table in `schema` (the live database when empty), "-" for NULL, ordered by the first column.
    QString Spalte(const QString& tabelle, const QString& spalte, const QString& schema = QString()) const {
        const QString quelle = schema.isEmpty() ? tabelle : "`" + schema + "`." + tabelle;
        const QString wert = "IFNULL(" + spalte + ", '-')";
        return Scalar("SELECT GROUP_CONCAT(" + wert + " ORDER BY " + wert + " SEPARATOR '|') FROM " + quelle);
    }
    QString Kopie(const QString& tabelle, const QString& spalte) const {
        return Spalte(tabelle, spalte, daten.AnonymKopie());
    }

    // The module is given the options and the scripted user, so both are declared before it and
    // outlive it.
    TOptions options;
    ScriptedUserInteraction user;
    TToolDatenModul daten{options, user};
};

TEST_F(AnonymisiererDbTest, TheCopyLosesEveryPersonalColumnAndTheLiveDataStay) {
    // Taken before the copy is made, so the comparison at the end covers the copying as well as
    // the anonymising.
    const QString vorher = Pruefsummen();
    daten.LegeAnonymKopieAn(false);
    EXPECT_TRUE(daten.AnonymKopieVorhanden());
    EXPECT_EQ(Kopie("person", "Nachname"), "Abel|Bode|Cramer|Dietz") << "the copy holds the live rows";
    QStringList status;
    // The two flags leave out photos and log; they add the last two status lines. The callback
    // reports each step once it is done, which makes the list a record of the order of the
    // statements.
    daten.AnonymisiereDaten(true, true, [&status](const QString& text) { status << text; });
    EXPECT_EQ(status, QStringList({"Namen anonymisiert.", "Geburtsdaten anonymisiert.", "Identnummern anonymisiert.",
                                   "Strassen anonymisiert.", "Kontakte anonymisiert.",
                                   "Weitere persönliche Angaben anonymisiert.", "Fotos nicht sichern.",
                                   "Log-Tabelle nicht sichern."}));
    // Each row names a column or an expression over several columns and the value expected in the
    // copy. Ids are put in front so that a value can't move unnoticed from one person to another;
    // a nullptr means that the table must be empty.
    const struct {
        const char* tabelle;
        const char* spalte;
        const char* danach;
    } spalten[] = {
        {"person", "CONCAT_WS(':', Id, Rufname, Vornamen, Nachname)",
         "101:R101:V101:N101|102:R102:V102:N102|103:R103:V103:N103|104:R104:V104:N104"},
        {"person", "DATE(Geburtsdatum)", "-|1970-01-01|2011-01-01|2012-01-01"},
        // The length stays; the last seven characters are the row's identifier.
        {"person", "CONCAT(Id, ':', IdentNummer)", "-|101:10001230000101|102:1000123450000102|103:"},
        {"person",
         "CONCAT_WS(':', Id, IFNULL(Titel, '-'), IFNULL(AkadTitel, '-'), IFNULL(Namenszusatz, '-'), "
         "IFNULL(Geburtsort, '-'), IFNULL(guid, '-'))",
         "101:-:-:-:-:-|102:-:-:-:-:-|103:-:-:-:-:-|104:-:-:-:-:-"},
        {"schueler", "CONCAT_WS(':', Id, IFNULL(Bemerkungen, '-'), IFNULL(Berufswunsch, '-'))",
         "101:-:-|102:-:-|103:-:-"},
        {"lehrer", "CONCAT_WS(':', Kuerzel, IFNULL(Personalnummer, '-'), IFNULL(Grund, '-'), IFNULL(Bemerkung, '-'))",
         "L104:-:-:-"},
        {"adresse", "CONCAT(Strasse, ':', IFNULL(OPNV, '-'))", "Straße 201:-"},
        {"kontakt", "Adresse", "301301301|302302302"},
        {"attributwert", "Wert", "-"},
        {"befristetervorgang", "Vorgang", "Vorgang 403"},
        {"benutzer", "CONCAT_WS(':', Name, Passwort)", "Benutzer1:|Benutzer2:"},
        {"bild", "Id", nullptr},
        {"filter", "Id", nullptr},
        {"schule", "Bank", "-"},
    };
    // For an empty table GROUP_CONCAT yields NULL, which is expected to arrive here as an empty
    // QString; that is how the nullptr rows are compared.
    for (const auto& s : spalten)
        EXPECT_EQ(Kopie(s.tabelle, s.spalte), s.danach ? QString::fromUtf8(s.danach) : QString())
            << s.tabelle << "." << s.spalte;
    // The users' own settings go, the school's stay.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM `" + daten.AnonymKopie() + "`.konfig WHERE Mitarbeiter <> 0"), "0");
    EXPECT_EQ(Scalar("SELECT WertString FROM `" + daten.AnonymKopie() + "`.konfig WHERE Eigenschaft = 'Schulstempel'"),
              "global");
    EXPECT_EQ(Pruefsummen(), vorher);
    EXPECT_EQ(Spalte("person", "Nachname"), "Abel|Bode|Cramer|Dietz");

    // The copy goes; a second copy starts from the live data again.
    daten.LoescheAnonymKopie();
    EXPECT_FALSE(daten.AnonymKopieVorhanden());
    daten.LegeAnonymKopieAn(false);
    EXPECT_EQ(Kopie("kontakt", "Adresse"), "0511 4711|Kto 532013000 BLZ 37040044");
}

TEST_F(AnonymisiererDbTest, AFailingStepRollsEveryStepOfTheCopyBack) {
    daten.LegeAnonymKopieAn(false);
    const QString kopie = daten.AnonymKopie();
    // The trigger exists in the copy alone and makes the first update of kontakt fail. Contacts
    // are the fifth step, so four steps have already changed data by then and there is something
    // to roll back.
    Exec("CREATE TRIGGER `" + kopie + "`.kontakt_gesperrt BEFORE UPDATE ON `" + kopie + "`.kontakt FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kontakte gesperrt'");
    QStringList status;
    // ADD_FAILURE records the failure without throwing, so a run that wrongly passes goes on to
    // the checks below and is not caught here.
    try {
        daten.AnonymisiereDaten(true, false, [&status](const QString& text) { status << text; });
        ADD_FAILURE() << "the failing step passed";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("Kontakte gesperrt")) << e.Message().toStdString();
    }
    EXPECT_EQ(status.size(), 4) << "the steps before the failing one ran";
    // The names step had already run, so the original surnames show that it was undone along with
    // the later ones. The photo is still there too: its removal comes after the step that failed.
    EXPECT_EQ(Kopie("person", "Nachname"), "Abel|Bode|Cramer|Dietz");
    EXPECT_EQ(Kopie("bild", "Id"), "101");
}

// The backup module as the run sees it: each call recorded with the database it dumps and what the live data and
// the option were at that moment; the backups write a file; one can fail.
class ScriptedSicherung : public IAnonymisiererSicherung {
public:
    // The callback is asked on each call and not once here, so the record shows the live surname
    // at the very moment of the backup.
    explicit ScriptedSicherung(std::function<QString()> namen, TOptions& options)
        : FNamen(std::move(namen)), FOptions(options) {}
    QString Backup(TbdmSicherungsart kind, const QString& datenbank, const QString& path, bool zip,
                   const QString& password, const QString& userName) override {
        // Without ZIP the extension is replaced by .sql: a path ending in hand.zip gives hand.sql
        // in the same folder. The name is returned because the frame has to report the file that
        // was written and not the one asked for.
        const QString file = zip ? path : QFileInfo(path).path() + "/" + QFileInfo(path).completeBaseName() + ".sql";
        // The record reads like "Backup anonym.sql 2 zip=0 log=0 ... live:Abel". A database equal
        // to the option's is written as "live", so a dump of the school's own data would stand
        // out; a copy is shown by the last ten characters of its name.
        Calls << QStringLiteral("Backup %1 %2 zip=%3 log=%4 %5 live:%6")
                     .arg(QFileInfo(file).fileName())
                     .arg(int(kind))
                     .arg(zip)
                     .arg(FOptions.LogMitsichern())
                     .arg(datenbank == FOptions.DatabaseName() ? QStringLiteral("live") : datenbank.right(10))
                     .arg(FNamen());
        Konten << userName + "/" + password;
        // The failure comes after the call is recorded and before the file is created, so the test
        // sees that the step was reached and still expects an empty output folder.
        if (Fehler)
            throw Exception(QStringLiteral("Datenträger voll"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("-- dump\n");
        return file;
    }
    void Restore(TbdmSicherungsart, const QString& datenbank, const QString& path, const QString&,
                 const QString&) override {
        // Restoring does nothing but leave an entry. The runs on a copy expect no such entry,
        // since the live data never need putting back there.
        Calls << QStringLiteral("Restore %1 %2").arg(QFileInfo(path).fileName(), datenbank.right(10));
    }

    bool Fehler = false;
    QStringList Calls;
    QStringList Konten;

private:
    std::function<QString()> FNamen;
    TOptions& FOptions;
};

class AnonymisiererFrameTest : public AnonymisiererDbTest {
protected:
    // An empty file called Verko is enough for the check that the tool lies beside the main
    // program. GlobalChanged is cleared last, so that no setting made before counts as a change
    // caused by the run.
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
    // The name goes in as key strokes and the export starts with a real click, so the field's rule
    // and the button's state take part. The callers check results straight afterwards, which
    // relies on the run ending within the click.
    void Exportiere(const QString& ziel) {
        auto* feld = Child<QLineEdit>(&frame, "ledDateiname");
        feld->clear();
        feld->setFocus();
        QTest::keyClicks(feld, ziel);
        auto* export_ = Child<QPushButton>(&frame, "btnExport");
        ASSERT_TRUE(export_->isEnabled());
        QTest::mouseClick(export_, Qt::LeftButton);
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
    // The surname is read over the fixture's connection to the live database, not from the copy.
    // The frame below refers to this object and to the dialogs, so it is declared last.
    ScriptedSicherung sicherung{[this] { return Scalar("SELECT Nachname FROM person WHERE Id = 101"); }, options};
    TAnonymisiererFrame frame{daten, options, user, dialogs, sicherung};
};

TEST_F(AnonymisiererFrameTest, EveryEndOfTheRunLeavesTheLiveDataAndNoCopy) {
    const QString ziel = Ziel("anonym.sql");
    const QString ok = QStringLiteral("Die anonymisierten Daten wurden erfolgreich nach %1 exportiert.").arg(ziel);
    const QString vorher = Pruefsummen();
    const QString kopie = daten.AnonymKopie();
    // Each row makes one stage fail and lists the backup calls and the message that must come of
    // it. Whatever the row, the checks after the run are the same: live data unchanged, no copy,
    // options put back, button usable again.
    const struct {
        const char* name;
        bool nachKopieFehler;  // a failure right after the copy
        bool anonymFehler;     // a trigger in the copy stops the anonymisation
        bool abbruch;          // the run breaks off after the anonymisation, where a killed tool would stop
        bool exportFehler;     // the backup module fails
        QStringList calls;     // "<file> <kind> ..., the database dumped, the live surname at that moment"
        QStringList meldungen; // "Kind: text"
    } faelle[] = {
        {"all well", false, false, false, false,
         {"Backup anonym.sql 2 zip=0 log=0 " + kopie.right(10) + " live:Abel"}, {"Inform: " + ok}},
        {"right after the copy", true, false, false, false, {}, {"Error: Server weg"}},
        {"the anonymisation", false, true, false, false, {},
         {"Error: Beim Anonymisieren ist ein Fehler mit der folgenden Meldung aufgetreten:\r"}},
        {"broken off after the anonymisation", false, false, true, false, {}, {"Error: abgebrochen"}},
        {"the export", false, false, false, true,
         {"Backup anonym.sql 2 zip=0 log=0 " + kopie.right(10) + " live:Abel"}, {"Error: Datenträger voll"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        sicherung.Calls.clear();
        sicherung.Fehler = fall.exportFehler;
        QStringList beimAbbruch;
        // Both hooks capture this round's row by reference, so they are set anew in each round
        // before the export starts.
        frame.NachKopie = [&] {
            if (fall.nachKopieFehler)
                throw Exception(QStringLiteral("Server weg"));
            // The trigger can be created just here: before this hook the copy doesn't exist, and
            // after it the statements begin.
            if (fall.anonymFehler)
                Exec("CREATE TRIGGER `" + kopie + "`.person_gesperrt BEFORE UPDATE ON `" + kopie + "`.person FOR EACH "
                     "ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kopie gesperrt'");
        };
        frame.NachAnonymisierung = [&] {
            // What a tool killed here leaves: the live data as they were, the anonymised copy beside them.
            beimAbbruch << Pruefsummen() << Kopie("person", "Nachname");
            if (fall.abbruch)
                throw Exception(QStringLiteral("abgebrochen"));
        };
        // The scripted user keeps the messages of earlier rounds, so this round's messages start
        // at this index.
        const size_t vorherMeldungen = user.Calls().size();

        Exportiere(ziel);
        EXPECT_EQ(sicherung.Calls, fall.calls);
        QStringList meldungen;
        for (size_t i = vorherMeldungen; i < user.Calls().size(); ++i)
            meldungen << QStringLiteral("%1: %2").arg(KindName(user.Calls()[i].kind), user.Calls()[i].text);
        EXPECT_EQ(meldungen.size(), fall.meldungen.size()) << meldungen.join("\n").toStdString();
        // The expected texts are beginnings, because the server adds its own wording after them.
        // std::min keeps the index inside both lists when their lengths differ, which the line
        // above has already reported.
        for (int i = 0; i < std::min(meldungen.size(), fall.meldungen.size()); ++i)
            EXPECT_TRUE(meldungen[i].startsWith(fall.meldungen[i])) << meldungen[i].toStdString();
        // In the two excluded rows the run ends before the anonymisation is finished, so the
        // second hook is not reached and its list stays empty.
        if (!fall.nachKopieFehler && !fall.anonymFehler) {
            EXPECT_EQ(beimAbbruch, QStringList({vorher, "N101|N102|N103|N104"}));
        }
        // Checked after every road: the checksums cover the listed live tables, and the copy must
        // be gone even when an exception ended the run.
        EXPECT_EQ(Pruefsummen(), vorher);
        EXPECT_FALSE(daten.AnonymKopieVorhanden());
        EXPECT_FALSE(options.LogMitsichern()) << "the option was not put back";
        EXPECT_FALSE(options.GlobalChanged()) << "the options were marked changed";
        EXPECT_TRUE(Child<QPushButton>(&frame, "btnExport")->isEnabled());
        EXPECT_FALSE(Child<QProgressBar>(&frame, "ProgressBar")->isVisible());
        // No plain dump of the live data lies anywhere beside the target.
        EXPECT_EQ(QDir(ausgabe.path()).entryList(QDir::Files), fall.calls.isEmpty() || fall.exportFehler
                                                                   ? QStringList()
                                                                   : QStringList{"anonym.sql"});
        // The target is removed so that the next round's folder check can't find a file from this
        // one.
        QFile::remove(ziel);
    }
    // The backup must run under the account of the options, the one the tool is logged in with.
    EXPECT_EQ(sicherung.Konten.first(), options.UserName() + "/" + options.UserPassword());
    // The status lines of the last road, the failed export.
    EXPECT_EQ(Status(), QStringList({"Initialisieren...", QStringLiteral("Original-Daten kopieren nach \"%1\"...").arg(kopie),
                                     "Original-Daten kopiert.", "Kopie anonymisieren...", "Namen anonymisiert.",
                                     "Geburtsdaten anonymisiert.", "Identnummern anonymisiert.",
                                     "Strassen anonymisiert.", "Kontakte anonymisiert.",
                                     "Weitere persönliche Angaben anonymisiert.", "Fotos nicht sichern.",
                                     "Log-Tabelle nicht sichern.", "Anonymisierung durchgeführt.",
                                     "anonymisierte Daten exportieren...",
                                     QStringLiteral("Kopie \"%1\" löschen...").arg(kopie), "Fertig.",
                                     "Datenträger voll"}));
}

TEST_F(AnonymisiererFrameTest, TheRunsSettingsTheZipChoiceAndTheMainProgramsFile) {
    // Photos stay out unless asked for.
    EXPECT_TRUE(Child<QCheckBox>(&frame, "cbxFotosLoeschen")->isChecked());
    // "Log-Tabelle nicht sichern " off: the log goes into the export, the option is put back all the same.
    auto* log = Child<QCheckBox>(&frame, "cbxLogNichtSichern");
    // The click goes 8 pixels from the left edge at half height, where the box itself is drawn;
    // the middle of a wide check box may lie beside its text.
    QTest::mouseClick(log, Qt::LeftButton, {}, QPoint(8, log->height() / 2));
    EXPECT_FALSE(Child<QCheckBox>(&frame, "cbxLogNichtSichern")->isChecked());
    // A ".zip" name typed by hand is a plain dump, and the message names the file written.
    Exportiere(Ziel("hand.zip"));
    // The unticked box shows as log=1 during the backup, while LogMitsichern is false again after
    // the run. The option is thus switched for the run alone.
    EXPECT_EQ(sicherung.Calls.value(0), "Backup hand.sql 2 zip=0 log=1 " + daten.AnonymKopie().right(10) + " live:Abel");
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{"Die anonymisierten Daten wurden erfolgreich nach " + Ziel("hand.sql") + " exportiert."});
    EXPECT_FALSE(options.LogMitsichern());

    // One chosen with the ZIP filter is an archive.
    dialogs.SaveFile = Ziel("dialog.zip");
    // The chosen filter, and not the extension, makes the difference: the typed hand.zip gave
    // zip=0, while dialog.zip picked with ZipFilter gives zip=1.
    dialogs.SaveFilter = IBackupDialogs::ZipFilter;
    Child<QPushButton>(&frame, "btnLoockup")->click();
    EXPECT_EQ(Child<QLineEdit>(&frame, "ledDateiname")->text(), Ziel("dialog.zip"));
    sicherung.Calls.clear();
    Child<QPushButton>(&frame, "btnExport")->click();
    EXPECT_EQ(sicherung.Calls.value(0), "Backup dialog.zip 2 zip=1 log=1 " + daten.AnonymKopie().right(10) + " live:Abel");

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

TEST_F(AnonymisiererDbTest, AWholeExportHoldsNoPersonalValueAndLeavesTheLiveDataAsTheyWere) {
    // The log row names a pupil in free text. Photos and log are left out by default, so the table
    // must not appear in the dump at all.
    Exec("INSERT INTO log (Id, BenutzerId, Statment) VALUES (1, 1, 'Anmeldung Abel')");
    const QString vorher = Pruefsummen();
    QTemporaryDir programm;
    // The temporary QFile creates an empty file and closes it at the end of the statement; its
    // content plays no part.
    QFile(QDir(programm.path()).filePath("Verko")).open(QIODevice::WriteOnly);
    QTemporaryDir ausgabe;
    ScriptedAdminLogin login;
    TAdminConnectionFactory admin(options, &login);
    ScriptedBackupDialogs dialogs;
    // Unlike the frame tests this one uses the real backup module, so the file checked below is an
    // actual dump of the copy.
    TAnonymisiererSicherung sicherung(options, user, admin, dialogs);
    TAnonymisiererFrame frame(daten, options, user, dialogs, sicherung);
    frame.SetProgrammOrdner(programm.path());
    frame.resize(640, 480);
    frame.show();
    QTemporaryDir shots;
    EXPECT_TRUE(frame.grab().save(shots.filePath("anonymisierer.png")));

    const QString ziel = QDir(ausgabe.path()).filePath("anonym.sql");
    Child<QLineEdit>(&frame, "ledDateiname")->setText(ziel);
    Child<QPushButton>(&frame, "btnExport")->click();
    // An error message would explain a missing file, so it is checked first and printed with the
    // whole transcript.
    EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList()) << user.Transcript().toStdString();
    ASSERT_TRUE(QFileInfo::exists(ziel));
    EXPECT_EQ(QDir(ausgabe.path()).entryList(QDir::Files), QStringList{"anonym.sql"});
    QFile dump(ziel);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(dump.readAll());
    // The values as the dump quotes them.
    for (const char* original : {"'Abel'",
                                 "'Anna'",
                                 "'Anna Maria'",
                                 "'Bode'",
                                 "'Cramer'",
                                 "'Dietz'",
                                 "'Hauptstr. 5'",
                                 "'0511 4711'",
                                 "'Kto 532013000 BLZ 37040044'",
                                 "10001234520151",
                                 "1000123452015678",
                                 "2012-05-17",
                                 "'Frau'",
                                 "'Dr.'",
                                 "'von'",
                                 "'Gifhorn'",
                                 "'Peine'",
                                 "6f1c2a9e",
                                 "0511 998877",
                                 "Tierärztin",
                                 "'DIE'",
                                 "P-4711",
                                 "Elternzeit",
                                 "0171 123456",
                                 "Abelweg",
                                 "Nüsse",
                                 "Attest Anna",
                                 "'LetzteSuche'",
                                 "Susanne",
                                 "geheimverschluesselt",
                                 "FFD8FF",
                                 "Geschwister Abel",
                                 "DE89370400440532013000"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(original))) << original;
    // An empty or broken dump would pass every search above; finding an anonymised name shows that
    // the data really are in the file.
    EXPECT_TRUE(text.contains("'N101'")) << "the dump holds the anonymised names";
    EXPECT_FALSE(text.contains("CREATE TABLE `log`")) << "the log was exported";
    EXPECT_EQ(Pruefsummen(), vorher);
    EXPECT_FALSE(daten.AnonymKopieVorhanden());
    EXPECT_TRUE(frame.grab().save(shots.filePath("anonymisierer-fertig.png")));
}

// Every password the tables hold leaves with the export neither plain nor in the program's reversible encryption:
// program users' (table benutzer), the proxy's for all, for the administrators and for one user (konfig), and the
// database account's with which the export ran.
TEST_F(AnonymisiererDbTest, TheExportHoldsNoStoredPasswordPlainOrEncrypted) {
    // Four different passwords are used so that a failure names the place a value leaked from.
    const QString benutzerPasswort = QStringLiteral("Sekretariat!2026");
    const QString proxyPasswort = QStringLiteral("Proxy#Schule7");
    const QString adminProxyPasswort = QStringLiteral("Proxy#Admin8");
    const QString eigenesProxyPasswort = QStringLiteral("Proxy#Eigen9");
    Exec("INSERT INTO benutzer (Id, Deleted, Name, Passwort, RolleID) VALUES (3, 0, 'Karl Kasse', '" +
         EncryptString(benutzerPasswort) + "', 3)");
    // The proxy password is stored three times under one key: for Mitarbeiter 0, 1 and 3. Removing
    // the users' own settings alone would leave the row of Mitarbeiter 0, so that one needs its
    // own treatment in the copy.
    Exec("INSERT INTO konfig (Eigenschaft, Mitarbeiter, WertString) VALUES "
         "('Proxy.Art', 0, '2'), ('ProxyManuell.ProxyIP', 0, '10.1.2.3'), "
         "('ProxyManuell.ProxyPasswort', 0, '" +
         EncryptString(proxyPasswort) + "'), ('ProxyManuell.ProxyPasswort', 1, '" + EncryptString(adminProxyPasswort) +
         "'), ('ProxyManuell.ProxyPasswort', 3, '" + EncryptString(eigenesProxyPasswort) + "')");
    // contains finds an empty string in any text, so with an empty password the search below would
    // fail without telling anything about the export.
    ASSERT_FALSE(options.UserPassword().isEmpty()) << "the test server's account has no password to look for";
    QTemporaryDir programm;
    QFile(QDir(programm.path()).filePath("Verko")).open(QIODevice::WriteOnly);
    QTemporaryDir ausgabe;
    ScriptedAdminLogin login;
    TAdminConnectionFactory admin(options, &login);
    ScriptedBackupDialogs dialogs;
    TAnonymisiererSicherung sicherung(options, user, admin, dialogs);
    TAnonymisiererFrame frame(daten, options, user, dialogs, sicherung);
    frame.SetProgrammOrdner(programm.path());
    const QString ziel = QDir(ausgabe.path()).filePath("anonym.sql");
    Child<QLineEdit>(&frame, "ledDateiname")->setText(ziel);
    Child<QPushButton>(&frame, "btnExport")->click();
    EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList()) << user.Transcript().toStdString();
    QFile dump(ziel);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(dump.readAll());
    // This setting lies in the same table under Mitarbeiter 0, so finding it shows that konfig was
    // exported and that the missing passwords are not due to a missing table.
    ASSERT_TRUE(text.contains("'10.1.2.3'")) << "the installation's other proxy settings stay";
    for (const QString& geheim :
         {benutzerPasswort, proxyPasswort, adminProxyPasswort, eigenesProxyPasswort, options.UserPassword()}) {
        EXPECT_FALSE(text.contains(geheim)) << geheim.toStdString();
        // The stored form is searched as well, because a reversible encryption would let a reader
        // of the dump get the password back.
        EXPECT_FALSE(text.contains(EncryptString(geheim))) << geheim.toStdString() << " encrypted";
    }
    // Not even the key may be left, so a row kept with an emptied value would fail here.
    EXPECT_FALSE(text.contains("ProxyPasswort"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM konfig WHERE Eigenschaft = 'ProxyManuell.ProxyPasswort'"), "3")
        << "the live settings stay";
}

// The road of an account that may not create databases: the export anonymises the school database itself,
// under the mark, with the real backup module. A second login meanwhile is told that the export runs; a tool killed
// after the anonymisation leaves the mark and the 0600 dump, and the next start restores from it when asked.
class AnonymisiererOhneKopieTest : public AnonymisiererDbTest {
protected:
    // Exceptions of this kind are no std::exception: they leave the run as a killed tool would, with nothing after.
    struct TGetoetet {};

    // A backup module whose restore can fail.
    class TSicherungMitFehler : public IAnonymisiererSicherung {
    public:
        explicit TSicherungMitFehler(IAnonymisiererSicherung& echt) : FEcht(echt) {}
        QString Backup(TbdmSicherungsart kind, const QString& datenbank, const QString& path, bool zip,
                       const QString& password, const QString& userName) override {
            return FEcht.Backup(kind, datenbank, path, zip, password, userName);
        }
        void Restore(TbdmSicherungsart kind, const QString& datenbank, const QString& path, const QString& password,
                     const QString& userName) override {
            // The failure comes before the real module is called, so neither the database nor the
            // dump has been touched by a restore that had begun.
            if (RestoreFehler)
                throw Exception(QStringLiteral("Server nicht erreichbar"));
            FEcht.Restore(kind, datenbank, path, password, userName);
        }
        bool RestoreFehler = false;

    private:
        IAnonymisiererSicherung& FEcht;
    };

    // The rights end at the school database, so the account can't create the database for the copy
    // and the export has to take the other road. In MySQL an account is a name together with a
    // host, hence both hosts: a local login may match either.
    AnonymisiererOhneKopieTest() {
        // May do everything in the school database, nothing beside it.
        for (const char* host : {"%", "localhost"}) {
            Exec(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY 'geheim'").arg(Konto(), QLatin1String(host)));
            Exec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%3'")
                     .arg(Db().Name(), Konto(), QLatin1String(host)));
        }
        // Server and database are those of the fixture; just the account differs. The fixture's
        // own connection can therefore look at what the restricted tool does to the data.
        beschraenkt.SetServerName(options.ServerName());
        beschraenkt.SetServerPort(options.ServerPort());
        beschraenkt.SetDatabaseName(options.DatabaseName());
        beschraenkt.SetUserName(Konto());
        beschraenkt.SetUserPassword(QStringLiteral("geheim"));
        beschraenkt.SetAutoLogon(true);
        beschraenkt.SetLogMitsichern(false);
        QFile(QDir(programm.path()).filePath("Verko")).open(QIODevice::WriteOnly);
    }
    // Accounts belong to the server and not to the test database, so they would stay behind when
    // that database goes.
    ~AnonymisiererOhneKopieTest() override {
        for (const char* host : {"%", "localhost"})
            Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(Konto(), QLatin1String(host)));
    }
    // Taken from the database's name, so that tests with their own databases don't share an
    // account. At most 23 characters long, which stays within MySQL's limit of 32 for user names.
    QString Konto() const { return QStringLiteral("an_") + Db().Name().right(20); }
    // A tool module of the restricted account, logged in.
    std::unique_ptr<TToolDatenModul> Modul() {
        // Every call makes a module with a login of its own. The tests use this to play a second
        // workstation or a later start of the tool beside the first one.
        auto modul = std::make_unique<TToolDatenModul>(beschraenkt, user);
        modul->OnDBControl = [] {};
        EXPECT_TRUE(modul->ConnectToDatabase()) << user.Transcript().toStdString();
        return modul;
    }
    std::unique_ptr<TAnonymisiererFrame> Frame(TToolDatenModul& modul) {
        // The frame keeps working with the module passed in, so a test has to release the frame
        // first. It gets the wrapper fehlerbar, so that a test can make the restore fail later on.
        auto frame = std::make_unique<TAnonymisiererFrame>(modul, beschraenkt, user, dialogs, fehlerbar);
        frame->SetProgrammOrdner(programm.path());
        return frame;
    }
    // The file the database's mark names, "-" without a mark.
    QString Marke() const {
        // The table is there just while a mark is set, and a query on a missing table would be an
        // error; so information_schema is asked first. MAX makes one value of the column.
        if (Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + Db().Name() +
                   "' AND TABLE_NAME = 'anonymisierung_offen'") == "0")
            return QStringLiteral("-");
        return Scalar("SELECT MAX(Datei) FROM anonymisierung_offen");
    }
    QString Ziel() const { return QDir(ausgabe.path()).filePath("anonym.sql"); }
    // The dump of the original data lies beside the target, under the target's name with Temp_ in
    // front.
    QString Dump() const { return QDir(ausgabe.path()).filePath("Temp_anonym.sql"); }

    TOptions beschraenkt{npVerkoTool};
    QTemporaryDir programm;
    QTemporaryDir ausgabe;
    ScriptedAdminLogin login;
    TAdminConnectionFactory admin{beschraenkt, &login};
    // From here on each member is given the ones before it: the real module gets the factory and
    // the dialogs, and the wrapper gets the real module.
    ScriptedBackupDialogs dialogs;
    TAnonymisiererSicherung sicherung{beschraenkt, user, admin, dialogs};
    TSicherungMitFehler fehlerbar{sicherung};
};

TEST_F(AnonymisiererOhneKopieTest, TheWholeRunOnTheLiveDataEndsWithTheOriginalDataAndNoMark) {
    const QString vorher = Pruefsummen();
    auto modul = Modul();
    auto frame = Frame(*modul);
    QStringList beimAbbruch;
    // This is the one moment at which the live tables hold anonymised names; without the hook the
    // run would look the same from outside as one on a copy.
    frame->NachAnonymisierung = [&] { beimAbbruch << Spalte("person", "Nachname") << Marke(); };
    frame->Exportiere(Ziel());
    EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList()) << user.Transcript().toStdString();
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{"Die anonymisierten Daten wurden erfolgreich nach " + Ziel() + " exportiert."});
    // Between anonymisation and restore the live data were anonymised, under the mark naming the dump.
    EXPECT_EQ(beimAbbruch, QStringList({"N101|N102|N103|N104", Dump()}));
    EXPECT_EQ(Pruefsummen(), vorher);
    EXPECT_EQ(Marke(), "-");
    // The dump holds the original data in plain text, so it may not stay beside the finished
    // export.
    EXPECT_EQ(QDir(ausgabe.path()).entryList(QDir::Files), QStringList{"anonym.sql"}) << "the dump was wiped";
    QFile exportiert(Ziel());
    ASSERT_TRUE(exportiert.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(exportiert.readAll());
    // The last entry is the name of the mark's table. The export is made while the mark is set, so
    // the table has to be kept out of it; a database restored from the export would otherwise look
    // like one with an interrupted run.
    for (const char* original : {"'Abel'", "'Hauptstr. 5'", "Susanne", "Geschwister Abel", "anonymisierung_offen"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(original))) << original;
    EXPECT_TRUE(text.contains("'N101'"));
    EXPECT_FALSE(modul->AnonymKopieVorhanden());
}

TEST_F(AnonymisiererOhneKopieTest, AKilledRunLeavesTheMarkAndTheNextStartRestoresWhenAsked) {
    // A fixed time is set so that the end of the test can tell whether making the dump was
    // recorded as a backup.
    Exec("UPDATE info SET LetztesBackup = '2026-01-02 03:04:05'");
    const QString vorher = Pruefsummen();
    auto modul = Modul();
    auto frame = Frame(*modul);
    // An ordinary Exception would be caught by the run and followed by its clean-up. This type
    // passes through, so the data, the mark and the dump stay as they are at this point.
    frame->NachAnonymisierung = [] { throw TGetoetet{}; };
    EXPECT_THROW(frame->Exportiere(Ziel()), TGetoetet);
    EXPECT_EQ(Spalte("person", "Nachname"), "N101|N102|N103|N104");
    EXPECT_EQ(Marke(), Dump());
    ASSERT_TRUE(QFileInfo::exists(Dump()));
    // Qt also reports what the current user may do, in the User flags, which repeat the owner's
    // rights here. They are masked out; what is left must be read and write for the owner, and a
    // right for group or others would break the equality.
    EXPECT_EQ(QFileInfo(Dump()).permissions() &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // While the tool still runs, another login is told so and offered nothing.
    {
        // The first module is still logged in at this point, and that is how the second login can
        // tell a running export from an abandoned one. The callback must not be called, and no
        // question may be asked.
        auto zweites = Modul();
        EXPECT_FALSE(zweites->PruefeAnonymMarke([](const QString&) { ADD_FAILURE() << "restored while running"; }));
        // The first 54 characters are the fixed beginning of the warning; what follows is not
        // compared.
        EXPECT_EQ(user.Texts(TUserCallKind::Warn).value(0).left(54),
                  "Ein anonymisierter Daten-Export dieser Datenbank läuft");
        EXPECT_TRUE(user.Texts(TUserCallKind::Ask).isEmpty());
    }
    // The tool dies: its session ends.
    frame.reset();
    modul.reset();

    // The next start: No keeps everything and says so; Yes restores and wipes the dump.
    user.Answer(TUserAnswer::No);
    {
        auto start = Modul();
        EXPECT_FALSE(start->PruefeAnonymMarke([](const QString&) { ADD_FAILURE() << "restored after No"; }));
    }
    // Exactly one question has been asked so far, so the second login above really got none. It
    // names the dump, which tells the user what would be restored.
    ASSERT_EQ(user.Texts(TUserCallKind::Ask).size(), 1);
    EXPECT_TRUE(user.Texts(TUserCallKind::Ask)[0].contains("\"" + Dump() + "\"")) << user.Transcript().toStdString();
    // After No the mark has to stay, otherwise the following start would no longer offer the
    // restore.
    EXPECT_EQ(Marke(), Dump());

    user.Answer(TUserAnswer::Yes);
    TBackupDatenModul backup(beschraenkt, user, admin, dialogs);
    auto start = Modul();
    // The module decides whether to restore and passes the file named by the mark; the callback
    // does the restoring. True comes back once the data are in place again, and by then the mark
    // and the dump are gone.
    EXPECT_TRUE(start->PruefeAnonymMarke(
        [&](const QString& datei) { backup.Restore(bdmAuto, datei, QString(), QString(), QString()); }));
    EXPECT_EQ(user.Texts(TUserCallKind::Inform).value(0),
              QStringLiteral("Die Daten wurden aus der Datei \"%1\" wiederhergestellt.").arg(Dump()));
    EXPECT_EQ(Pruefsummen(), vorher);
    EXPECT_EQ(Marke(), "-");
    EXPECT_FALSE(QFileInfo::exists(Dump()));
    // The dump no longer exists, so a newer time here would point the school to a backup it
    // doesn't have.
    EXPECT_EQ(Scalar("SELECT DATE_FORMAT(LetztesBackup, '%Y-%m-%d %H:%i:%s') FROM info"), "2026-01-02 03:04:05")
        << "the wiped dump is no backup";
}

TEST_F(AnonymisiererOhneKopieTest, AFailedRestoreNeverEndsInTheSuccessBoxAndKeepsDumpAndMark) {
    auto modul = Modul();
    auto frame = Frame(*modul);
    // Set after the frame is built, which works because the wrapper reads the flag at the moment
    // of the restore.
    fehlerbar.RestoreFehler = true;
    frame->Exportiere(Ziel());
    // The export file itself was written by then, but success may not be reported while the live
    // data are still anonymised.
    EXPECT_TRUE(user.Texts(TUserCallKind::Inform).isEmpty()) << user.Transcript().toStdString();
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    const QString fehler = user.Texts(TUserCallKind::Error)[0];
    EXPECT_TRUE(fehler.startsWith("Das automatische Herstellen Ihrer Daten nach der Anonymisierung ist mit folgender "
                                  "Meldung fehlgeschlagen:\r\rServer nicht erreichbar"))
        << fehler.toStdString();
    // The message has to name the dump, since at this point it holds the only original data this
    // test leaves.
    EXPECT_TRUE(fehler.contains(Dump()));
    // Dump and mark are kept together: the mark leads the next start to the file, and the file is
    // what it restores from.
    EXPECT_TRUE(QFileInfo::exists(Dump()));
    EXPECT_EQ(Marke(), Dump());
    EXPECT_EQ(Spalte("person", "Nachname"), "N101|N102|N103|N104");
    // The dump is whole: the next start's restore puts the data back.
    frame.reset();
    modul.reset();
    user.Answer(TUserAnswer::Yes);
    // This module is used directly and not through the wrapper, so the failure set above doesn't
    // reach the second attempt.
    TBackupDatenModul backup(beschraenkt, user, admin, dialogs);
    auto start = Modul();
    EXPECT_TRUE(start->PruefeAnonymMarke(
        [&](const QString& datei) { backup.Restore(bdmAuto, datei, QString(), QString(), QString()); }));
    EXPECT_EQ(Spalte("person", "Nachname"), "Abel|Bode|Cramer|Dietz");
    EXPECT_EQ(Marke(), "-");
}

} // namespace
} // namespace verko::test
