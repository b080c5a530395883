// The main window's exchange commands offscreen against the test server, over scripted file and password dialogs
// and a scripted module for the windows above the shell: the import roads by extension, a password-protected ZIP
// export that unzip and 7z open and its import with the password asked, archives without entries or with an entry
// that names a parent folder, the one-pupil exports with the next school written, the upper-school export, the
// branch's selection, the CSV command over the CSV import core, and the clipboard dialog.
#include "shell/AustauschBefehle.h"
#include "shell/FormZipPassword.h"
#include "shell/DialogTestSupport.h"
#include "support/AdminAnmeldung.h"
#include "support/ScriptedUserInteraction.h"
#include "support/SchulnummerOption.h"
#include "support/TestDatabase.h"

#include "base/CodePage.h"
#include "base/TextEncryption.h"
#include "controls/VirtualObjectTree.h"
#include "exchange/CSVImport.h"
#include "exchange/ImportExportTypes.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "model/Schulform.h"
#include "model/SchulformenListe.h"
#include "model/Schulgliederung.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "persistence/ZipArchive.h"
#include "shell/MainForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>

#include <deque>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Overwrites the pupils stored already and their year records.
class TUeberschreiben : public IImportEntscheidung {
public:
    // Counts the question and lets the import overwrite the pupil stored already, so a run never
    // stops to ask.
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler&, const TXMLSchueler&) override {
        ++Fragen;
        return vbUeberschreiben;
    }
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten&) override { return jdUeberschreiben; }
    int Fragen = 0;
};

// Takes the place of the windows above the shell: each method records what the command hands over
// and answers from the public fields, which a test sets before it triggers the command. The main
// window is given a pointer to it, so it must outlive the form.
class TAustauschSkript : public IAustauschModul {
public:
    // Notes the branch's id and calls the export routine back at once with the ids the test
    // prepared, as if the user had picked these pupils in the window.
    void ExportAuswahl(QWidget*, TSchulgliederung& gliederung, const TExportieren& exportieren) override {
        Auswahl << int(gliederung.OID().AsInteger());
        exportieren(AuswahlIds, QString());
    }
    bool ZielSchule(QWidget*, TZielSchuleAngaben& angaben) override {
        // The copy is taken before anything is filled in, so Gefragt shows what the command
        // proposed and not what the script answered.
        Gefragt.push_back(angaben);
        // A cancelled dialog leaves angaben untouched; the command has to stop on the false alone.
        if (!ZielOk)
            return false;
        // With ZielOk set and Eintragen not, the dialog is confirmed without changes, so the
        // export goes on with the values as the command passed them.
        if (Eintragen) {
            angaben.WerteEintragen = true;
            angaben.NachSchule = NachSchule;
            // Id 31 is the Hauptschule that kAustauschSchule inserts. The lookup has to wait until
            // the call, because the list of school forms comes from the application data.
            angaben.NachSchulform = AppData().Schulformen()->Find(TOID(31));
            angaben.Abgangsdatum = TDateTime::EncodeDate(2016, 7, 31);
        }
        return true;
    }
    bool CSVImport(QWidget*, const QString& datei) override {
        CSVDateien << datei;
        // An unset function counts as an import that did not happen; a test that wants rows
        // imported must assign CSV first.
        return CSV ? CSV(datei) : false;
    }
    // Hands out a reference to a member, as Fortschritt does, so both objects live exactly as long
    // as the script.
    IImportEntscheidung& Entscheidung() override { return FEntscheidung; }
    IExportProgress& Fortschritt() override { return FFortschritt; }

    QList<int> Auswahl;
    std::vector<TOID> AuswahlIds;
    std::vector<TZielSchuleAngaben> Gefragt;
    bool ZielOk = true;
    bool Eintragen = false;
    QString NachSchule;
    QStringList CSVDateien;
    std::function<bool(const QString&)> CSV;
    TUeberschreiben FEntscheidung;
    TNoExportProgress FFortschritt;
};

// The file and password dialogs answer from queues; a dialog without a queued answer fails the test.
class TDialogSkript : public IAustauschDialoge {
public:
    // Runs when the fixture is destroyed, after TearDown. An answer still queued means that a
    // dialog the test counted on was not shown, which would otherwise go unnoticed.
    ~TDialogSkript() override {
        EXPECT_TRUE(Oeffnungen.empty() && Ziele.empty() && Passwoerter.empty()) << "answers left over";
    }
    bool Oeffnen(const QString& titel, const QString& filter, QString& datei) override {
        // Recorded before the queue is looked at, so an unexpected dialog is listed too. Title and
        // filter are joined by a bar, and the filter has bars of its own: "Schüler
        // exportieren|Zip-Datei|*.zip|XML-Datei|*.xml".
        Titel << titel + u'|' + filter;
        if (Oeffnungen.empty()) {
            ADD_FAILURE() << "open dialog not expected";
            return false;
        }
        // A queued empty string plays the cancelled dialog: it is taken from the queue like any
        // answer, but the result is false.
        datei = Oeffnungen.front();
        Oeffnungen.pop_front();
        return !datei.isEmpty();
    }
    bool Speichern(const QString& titel, TExportDateiDialog& dialog) override {
        Titel << titel + u'|' + dialog.Filter;
        // At this point Dateiname still holds the command's proposal; further down it is
        // overwritten with the chosen path.
        Vorschlaege << dialog.Dateiname;
        if (Ziele.empty()) {
            ADD_FAILURE() << "save dialog not expected";
            return false;
        }
        // The pair is copied, not bound by reference, because pop_front destroys the element
        // before its values are used.
        const auto [datei, filter] = Ziele.front();
        Ziele.pop_front();
        dialog.Dateiname = datei;
        // The index counts from 1: in the pupil export 1 is the ZIP filter and 2 the XML filter.
        dialog.FilterIndex = filter;
        return !datei.isEmpty();
    }
    int Passwort(TZipModus modus, const QString& zweck, QString& passwort) override {
        // Keeps the mode as its number in front of the purpose, so an export reads "0
        // Schülerexport" and an import "1 Schülerimport".
        Zwecke << QStringLiteral("%1 %2").arg(int(modus)).arg(zweck);
        if (Passwoerter.empty()) {
            ADD_FAILURE() << "password dialog not expected";
            // 2 is the result the tests also queue for a cancelled password dialog, so the command
            // ends here instead of going on with an empty password.
            return 2;
        }
        const auto [ergebnis, wert] = Passwoerter.front();
        Passwoerter.pop_front();
        passwort = wert;
        return ergebnis;
    }
    std::deque<QString> Oeffnungen;
    std::deque<std::pair<QString, int>> Ziele;
    std::deque<std::pair<int, QString>> Passwoerter;
    QStringList Titel, Vorschlaege, Zwecke;
};

// The program's save dialog shown for real; the open and password dialogs from the script.
class TEchterSpeicherDialog : public IAustauschDialoge {
public:
    // Only the script is held by reference; its queues stay shared with the fixture, whose check
    // for leftover answers therefore covers this class too.
    TEchterSpeicherDialog(QWidget* owner, TDialogSkript& skript) : FEcht(owner), FSkript(skript) {}
    bool Oeffnen(const QString& titel, const QString& filter, QString& datei) override {
        return FSkript.Oeffnen(titel, filter, datei);
    }
    bool Speichern(const QString& titel, TExportDateiDialog& dialog) override { return FEcht.Speichern(titel, dialog); }
    int Passwort(TZipModus modus, const QString& zweck, QString& passwort) override {
        return FSkript.Passwort(modus, zweck, passwort);
    }

private:
    TAustauschDialogeQt FEcht;
    TDialogSkript& FSkript;
};

// The running year 20 with branch 21 and its group 211 "6a" (grade 6): Dora and Emil; Gerd has no group.
const char* const kAustauschSchule[] = {
    "UPDATE schule SET Name = 'Testschule' WHERE Id = 1",
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')",
    "INSERT INTO schulformvorgaben (Id, Schulform) VALUES (41, 31)",
    "INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (21, 31, 20)",
    "INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (211, '6a', 21, 6)",
    "INSERT INTO person (Id, Nachname, Vornamen, Rufname, Geschlecht, Geburtsdatum, Identnummer) VALUES "
    "(602, 'Wechsel', 'Dora', 'Dora', 'w', '2004-03-01', 'I602'), (603, 'Neu', 'Emil', 'Emil', 'm', '2004-05-02', "
    "'I603'), (606, 'Ohne', 'Gerd', 'Gerd', 'm', '2003-01-09', 'I606')",
    "INSERT INTO schueler (Id) VALUES (602), (603), (606)",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Jahrgangsstufe, Gruppenbezeichnung) VALUES "
    "(6022, 602, 211, 0, 6, '6a'), (6031, 603, 211, 0, 6, '6a'), (6061, 606, -1, 0, 0, NULL)",
};

// The temporary folders the commands left in the temporary location.
QStringList AustauschOrdner() {
    // QDir::tempPath follows TMPDIR, which SetUp points at the case's own folder, so leftovers of
    // other runs on the same machine are not counted.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("verko-austausch-*")}, QDir::Dirs);
}

// Runs a program of the system; its exit code and output.
std::pair<int, QString> Programm(const QString& programm, const QStringList& argumente) {
    QProcess p;
    // Error output is merged in, so that a failed expectation can print what unzip or 7z
    // complained about.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    // False comes back after 30 seconds and also when the program could not be started; both give
    // -1, which no test takes for success.
    if (!p.waitForFinished(30000))
        return {-1, QStringLiteral("timeout")};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// Gives every case a test database with the small school above, a logged-in main window and the
// two scripts in place of its dialogs. The tests trigger actions or popup entries and then look at
// the scripts' records, the files written and the database.
class AustauschBefehleTest : public ::testing::Test {
protected:
    // Runs once before the first case of the suite, so the persistence layer is known by the time
    // a form connects.
    static void SetUpTestSuite() { TtiPersistenceLayerDevartMySQL::Register(); }

    void SetUp() override {
        qputenv("VERKO_DATA_DIR", SourcePath(QStringLiteral("xsd")).toUtf8());
        // A temporary location of the case's own, so that what the commands leave there is seen.
        FAlterTemp = qgetenv("TMPDIR");
        // Has to be set before the form exists. The folders temp and ordner were made earlier,
        // with the members, so they lie outside the location that is checked for leftovers.
        qputenv("TMPDIR", temp.path().toUtf8());
        const TestServer& server = db.Server();
        TOptions& options = Options();
        // Login and database settings go into the options before the window is built, since
        // TMainForm is constructed from them.
        AdminAnmeldungEinstellen(options, server, db.Name());
        options.SetFilterName(QString());
        options.SetAbgaengerAusblenden(false);
        // The password and the school's rows are written before the window is created, so its
        // first fill of the tree already shows them.
        db.Exec(AdminKennwortSQL());
        for (const char* sql : kAustauschSchule)
            db.Exec(QString::fromUtf8(sql));
        form = std::make_unique<TMainForm>(Options(), &user);
        // Module and dialogs are exchanged before the window is shown, so that no command can
        // reach a real dialog and block the run.
        form->AustauschBefehle().SetModul(&modul);
        form->AustauschBefehle().SetDialoge(&dialoge);
        form->show();
        QCoreApplication::processEvents();
        // Without a logged-in user the commands have nothing to work on; the transcript in the
        // message tells which prompt the login stopped at.
        ASSERT_TRUE(form->BenutzerActive()) << user.Transcript().toStdString();
    }

    void TearDown() override {
        // Checked while TMPDIR still names the case's folder; once the variable is restored, the
        // search would look in the wrong place.
        EXPECT_EQ(AustauschOrdner(), QStringList{}) << "a temporary folder was left";
        // Queued ahead of close(), so that a question asked on closing finds its answer.
        user.Answer(TUserAnswer::Yes);
        form->close();
        // The window goes first, then the application data, then the connection, so that nothing
        // is taken down while the step before it could still be using it.
        form.reset();
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
        qunsetenv("VERKO_DATA_DIR");
        // qgetenv returns an empty array for an unset variable as well, so an empty value is
        // restored by removing the variable.
        if (FAlterTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", FAlterTemp);
    }

    // Finds an action by its object name anywhere below the form. A missing one is reported by
    // name, which the null pointer alone would not tell.
    QAction* Befehl(const char* name) {
        auto* action = form->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // Compares class and id together, as ids are unique only within a table, and skips nodes
    // without an object. Commands may refill the tree, so the tests look a node up again after a
    // command instead of keeping the pointer.
    TObjectTreeNode* Knoten(const char* klasse, int id) {
        return form->Tree().FindNode([klasse, id](TObjectTreeNode* node) {
            return node->Object() && node->Object()->ClassName() == QLatin1String(klasse) &&
                   node->Object()->OID().AsInteger() == id;
        });
    }
    // Opens the node's popup as a right click does and chooses the entry with Return.
    void PopupBefehl(TObjectTreeNode* node, const char* eintrag) {
        // An ASSERT in this helper leaves only the helper: the test records a failure but carries
        // on with its next statement.
        ASSERT_TRUE(node) << eintrag;
        TVirtualObjectTree& tree = form->Tree();
        // The node is brought into view first, because the click position is the centre of its
        // visible rectangle.
        tree.scrollTo(tree.Model().IndexOf(node));
        const QModelIndex index = tree.Model().IndexOf(node);
        Q_EMIT tree.customContextMenuRequested(tree.visualRect(index).center());
        // The popup must already be open when the signal returns; a menu that ran its own event
        // loop would not let this line be reached.
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup) << eintrag;
        // An entry may belong to the popup itself or be an action of the form that the popup
        // merely shows. The second lookup could find an action that is not in this menu, hence the
        // contains check below.
        QAction* action = popup->findChild<QAction*>(QLatin1String(eintrag));
        if (!action)
            action = form->findChild<QAction*>(QLatin1String(eintrag));
        ASSERT_TRUE(action && popup->actions().contains(action)) << eintrag;
        // A disabled or hidden entry could not be chosen by a user, so it fails here with its name
        // instead of silently doing nothing.
        ASSERT_TRUE(action->isEnabled() && action->isVisible()) << eintrag;
        popup->setActiveAction(action);
        // Return chooses the active entry as the keyboard would; the events processed afterwards
        // let queued follow-up work finish before the test looks at the results.
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The surnames of all pupils in one sorted string, "Neu,Ohne,Wechsel" for the untouched
    // school. Without pupils the aggregate is NULL and the string empty.
    QString Pupils() {
        return db.Scalar(QStringLiteral("SELECT GROUP_CONCAT(p.Nachname ORDER BY p.Nachname) FROM person p JOIN "
                                        "schueler s ON s.Id = p.Id"))
            .toString();
    }

    // Members are destroyed in reverse order. The form stands last because it refers to user,
    // modul and dialoge, which must still exist when it goes.
    SchulnummerOption schulnummer{QStringLiteral("12345")};
    TestDatabase db;
    ScriptedUserInteraction user;
    TAustauschSkript modul;
    TDialogSkript dialoge;
    QTemporaryDir ordner;
    QTemporaryDir temp;
    QByteArray FAlterTemp;
    std::unique_ptr<TMainForm> form;
};

TEST(AustauschWege, TheImportRoadFollowsTheExtensionWithoutRegardToCase) {
    // The column alle is the road with every kind allowed, nurCSV the one with the second argument
    // true. They differ for unknown or missing extensions: "f.dat" falls back to CSV in the first
    // and is refused in the second.
    const struct {
        const char* datei;
        TImportWeg alle, nurCSV;
    } faelle[] = {
        {"a.zip", iwZip, iwZip}, {"B.ZIP", iwZip, iwZip}, {"c.Xml", iwXml, iwXml}, {"d.csv", iwCsv, iwCsv},
        {"e.TXT", iwCsv, iwCsv}, {"f.dat", iwCsv, iwKeiner}, {"ohne", iwCsv, iwKeiner},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(ImportWegFuer(QString::fromLatin1(f.datei), false), f.alle) << f.datei;
        EXPECT_EQ(ImportWegFuer(QString::fromLatin1(f.datei), true), f.nurCSV) << f.datei;
    }
    // Slash, colon and quotes each become an underscore, while blanks and umlauts stay, so a
    // school's name can serve as a file name.
    EXPECT_EQ(ExportDateinameAus(QStringLiteral("RS Nord/Süd: \"A\"")), "RS Nord_Süd_ _A_");
}

TEST(AustauschWege, TheFirstEntryComesOutByItsBaseNameOnlyAndAnEmptyArchiveGivesNothing) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("quelle/sub"));
    QFile boese(dir.filePath("quelle/boese.xml"));
    ASSERT_TRUE(boese.open(QIODevice::WriteOnly));
    boese.write("<verko/>");
    boese.close();
    const QString zip = dir.filePath("slip.zip");
    // Packing from quelle/sub with a path that climbs out gives an archive whose entry is named
    // "../boese.xml".
    TZipArchive::PackFiles(dir.filePath("quelle/sub"), {QStringLiteral("../boese.xml")}, zip, QString(), QString());
    QDir().mkpath(dir.filePath("ziel/innen"));
    // Unpacks into ziel/innen. Following the entry's name literally would write ziel/boese.xml one
    // folder higher; the checks below want the base name inside the target and nothing beside it.
    const QString datei = TAustauschBefehle::EntpackeErsteDatei(zip, dir.filePath("ziel/innen"), QString());
    EXPECT_EQ(datei, dir.filePath("ziel/innen/boese.xml"));
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_FALSE(QFile::exists(dir.filePath("ziel/boese.xml")));

    const QString leer = dir.filePath("leer.zip");
    QFile f(leer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The smallest valid ZIP: the end record's signature of 4 bytes and 18 zero bytes, 22 in all,
    // which declares no entries.
    f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    f.close();
    EXPECT_EQ(TAustauschBefehle::EntpackeErsteDatei(leer, dir.filePath("ziel/innen"), QString()), "");
}

TEST_F(AustauschBefehleTest, ThePasswordZipOfAllPupilsOpensInUnzipAnd7zAndImportsWithThePasswordAsked) {
    EXPECT_EQ(Befehl("actAlleExportieren")->text(), "&Alle Schüler exportieren...");
    EXPECT_EQ(Befehl("actAlleExportieren")->property("Tag").toInt(), 7);
    EXPECT_FALSE(Befehl("actSchuelerDatenImportCSV")->isVisible());
    const QString zip = ordner.filePath("schueler.zip");
    // Filter 1 and the extension both say ZIP, so a password dialog follows; result 1 confirms the
    // password queued for it.
    dialoge.Ziele.push_back({zip, 1});
    dialoge.Passwoerter.push_back({1, QStringLiteral("Ge#heim16")});
    Befehl("actAlleExportieren")->trigger();
    EXPECT_EQ(dialoge.Titel, QStringList{"Schüler exportieren|Zip-Datei|*.zip|XML-Datei|*.xml"});
    EXPECT_EQ(dialoge.Vorschlaege,
              QStringList{"Schueler_Testschule_" + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + ".zip"});
    EXPECT_EQ(dialoge.Zwecke, QStringList{"0 Schülerexport"});
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{"Export abgeschlossen. Es wurden 3 Schüler(innen) exportiert."});
    // The XML that goes into the archive must not be left beside it.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList{"schueler.zip"});

    // Takes the entry by name: it is called after the archive, schueler.zip giving schueler.xml.
    // The option -p writes the content to the output, where the surnames are then looked for.
    const auto [unzipCode, xml] = Programm("unzip", {"-P", "Ge#heim16", "-p", zip, "schueler.xml"});
    EXPECT_EQ(unzipCode, 0) << xml.toStdString();
    // "Ohne" is Gerd, who has no group; the export of all pupils must include him as well.
    for (const char* name : {"Wechsel", "Neu", "Ohne"})
        EXPECT_TRUE(xml.contains(QLatin1String(name))) << name;
    // Proves that the content is really encrypted, as the right password alone would also succeed
    // on an open archive.
    EXPECT_NE(Programm("unzip", {"-P", "falsch", "-p", zip}).first, 0);
    const auto [sevenCode, sevenOut] = Programm("7z", {"t", "-pGe#heim16", zip});
    EXPECT_EQ(sevenCode, 0) << sevenOut.toStdString();
    // The option -z prints the archive's comment, which names the entry.
    EXPECT_TRUE(Programm("unzip", {"-z", zip}).second.contains("Verko-Datensicherung: schueler.xml"));

    // The import: the pupils are gone from the database, the file's extension is in capitals.
    db.Exec("DELETE FROM jahrgangsdaten");
    // Rows that refer to others go first: year records, then pupils, then persons. Only the three
    // pupils' persons are removed, so other rows of that table stay.
    db.Exec("DELETE FROM schueler");
    db.Exec("DELETE FROM person WHERE Id IN (602, 603, 606)");
    const QString gross = ordner.filePath("SCHUELER.ZIP");
    ASSERT_TRUE(QFile::rename(zip, gross));
    dialoge.Oeffnungen.push_back(gross);
    dialoge.Passwoerter.push_back({1, QStringLiteral("Ge#heim16")});
    Befehl("actSchuelerDatenImport")->trigger();
    EXPECT_EQ(dialoge.Titel.last(), "Schüler importieren|Schüler-Dateien|*.zip;*.xml;*.csv;*.txt|ZIP-Datei|*.zip|XML-"
                                    "Datei|*.xml|CSV-Dateien|*.csv;*.txt");
    EXPECT_EQ(dialoge.Zwecke.last(), "1 Schülerimport");
    EXPECT_EQ(Pupils(), "Neu,Ohne,Wechsel") << user.Transcript().toStdString();
    // The import must leave the user logged in and the tree filled, so that work can go on without
    // a restart.
    EXPECT_TRUE(form->BenutzerActive());
    EXPECT_TRUE(Knoten("TSchuljahr", 20)) << "the tree is open again";
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList{"SCHUELER.ZIP"});
}

// The real save dialog of "Alle Schüler exportieren..." proposes a named file in the documents folder (made when the
// account has none); Return saves it there. It proposed the documents folder itself, which Return saved as a file
// beside it ("Documents.zip").
TEST_F(AustauschBefehleTest, TheExportOfAllPupilsProposesANamedFileInTheDocumentsFolderThatReturnSaves) {
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(dokumente.isEmpty());
    QDir(dokumente).removeRecursively();
    // The file dialog is the real one, while the password answer still comes from the fixture's
    // queue.
    TEchterSpeicherDialog echt(form.get(), dialoge);
    form->AustauschBefehle().SetDialoge(&echt);
    dialoge.Passwoerter.push_back({TFormZipPassword::mrKeinPasswort, QString()});
    // This ordner hides the fixture's folder of the same name; here it takes the folder that the
    // dialog proposes.
    QString ordner, name;
    bool offenGeblieben = false;
    // Once the dialog shows: read what it proposes, then Return in its name field as the office presses it.
    QTimer wache;
    // trigger() does not return while the modal dialog is open, so the dialog has to be served
    // from a timer that fires inside its event loop.
    wache.setInterval(10);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Not shown yet: the next tick looks again.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the key is sent, since handling it may run further events and would enter
        // this handler a second time.
        wache.stop();
        auto* feld = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(feld);
        ordner = dialog->directory().absolutePath();
        name = feld->text();
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_Return);
        // Return on a name that does not save, such as a folder, leaves the dialog open. It is
        // then closed here, because trigger() would otherwise wait forever.
        if (dialog->isVisible()) {
            offenGeblieben = true;
            dialog->reject();
        }
    });
    wache.start();
    Befehl("actAlleExportieren")->trigger();
    // The local dialog object ends with this test, but the form lives until TearDown, so the
    // fixture's script is put back.
    form->AustauschBefehle().SetDialoge(&dialoge);
    const QString erwartet =
        "Schueler_Testschule_" + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + ".zip";
    EXPECT_EQ(ordner, QDir(dokumente).absolutePath());
    EXPECT_EQ(name, erwartet);
    EXPECT_FALSE(offenGeblieben);
    EXPECT_EQ(QDir(dokumente).entryList(QDir::Files), QStringList{erwartet});
    EXPECT_FALSE(QFileInfo::exists(dokumente + ".zip"));
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{"Export abgeschlossen. Es wurden 3 Schüler(innen) exportiert."});
    QDir(dokumente).removeRecursively();
}

// The typed extension decides the kind with either filter; another extension gets the filter's appended. A ZIP named
// ".xml" by an older export still imports as a ZIP.
TEST_F(AustauschBefehleTest, TheTypedExtensionGivesTheKindOfTheExportAndTheImportKnowsAZipByItsBytes) {
    const struct {
        const char* getippt;
        int filter;
        const char* datei;
        bool zip;
    } faelle[] = {
        {"alle.xml", 1, "alle.xml", false},     {"alle.zip", 2, "alle.zip", true},
        {"alle.ZIP", 1, "alle.ZIP", true},      {"alle.XML", 2, "alle.XML", false},
        {"alle.dat", 1, "alle.dat.zip", true},  {"alle.dat", 2, "alle.dat.xml", false},
    };
    for (const auto& f : faelle) {
        QTemporaryDir ziel;
        // A fresh folder for each case, so that the listing below shows this export's file and
        // nothing from the case before.
        dialoge.Ziele.push_back({ziel.filePath(QString::fromLatin1(f.getippt)), f.filter});
        // Only a ZIP asks for a password. An answer queued for an XML export would be left over
        // and fail the test at its end.
        if (f.zip)
            dialoge.Passwoerter.push_back({TFormZipPassword::mrKeinPasswort, QString()});
        Befehl("actAlleExportieren")->trigger();
        EXPECT_EQ(QDir(ziel.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(f.datei)}) << f.getippt;
        QFile datei(ziel.filePath(QString::fromLatin1(f.datei)));
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << f.getippt;
        // Five bytes are enough for both kinds: a ZIP with entries starts with a signature of four
        // bytes, and "<?xml" is exactly five long.
        const QByteArray anfang = datei.read(5);
        EXPECT_EQ(anfang.startsWith("PK\x03\x04"), f.zip) << f.getippt;
        EXPECT_EQ(anfang == "<?xml", !f.zip) << f.getippt;
    }

    const QString zip = ordner.filePath("alt.zip");
    dialoge.Ziele.push_back({zip, 1});
    dialoge.Passwoerter.push_back({TFormZipPassword::mrKeinPasswort, QString()});
    Befehl("actAlleExportieren")->trigger();
    const QString alsXml = ordner.filePath("alt.xml");
    ASSERT_TRUE(QFile::rename(zip, alsXml));
    // The file has to exist for this: its first bytes overrule the extension. The table of
    // AustauschWege uses bare names, where the extension alone decides.
    EXPECT_EQ(ImportWegFuer(alsXml, false), iwZip);
    db.Exec("DELETE FROM jahrgangsdaten");
    db.Exec("DELETE FROM schueler");
    db.Exec("DELETE FROM person WHERE Id IN (602, 603, 606)");
    // No password answer is queued, so the import also fails the test if it asks for one on an
    // archive that has none.
    dialoge.Oeffnungen.push_back(alsXml);
    Befehl("actSchuelerDatenImport")->trigger();
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    EXPECT_EQ(Pupils(), "Neu,Ohne,Wechsel");
}

TEST_F(AustauschBefehleTest, AnArchiveWithoutEntriesImportsNothingAndAPasswordCancelledNeither) {
    const QString leer = ordner.filePath("leer.zip");
    QFile f(leer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    f.close();
    dialoge.Oeffnungen.push_back(leer);
    Befehl("actSchuelerDatenImport")->trigger();
    EXPECT_EQ(Pupils(), "Neu,Ohne,Wechsel");
    // The archive without entries ends the import before a password is asked for.
    EXPECT_TRUE(dialoge.Zwecke.isEmpty());
    EXPECT_TRUE(Knoten("TSchuljahr", 20));

    // An encrypted container whose password dialog is cancelled imports nothing either.
    QFile xml(ordner.filePath("a.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // Broken XML on purpose: an import that went on despite the cancelled password would have to
    // stumble over it, and the check for error messages would show that.
    xml.write("<kaputt");
    xml.close();
    TZipArchive::Pack(xml.fileName(), ordner.filePath("a.zip"), QStringLiteral("pw"), QString());
    dialoge.Oeffnungen.push_back(ordner.filePath("a.zip"));
    dialoge.Passwoerter.push_back({2, QString()});
    Befehl("actSchuelerDatenImport")->trigger();
    EXPECT_EQ(dialoge.Zwecke, QStringList{"1 Schülerimport"});
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty());

    // A school without a name imports nothing.
    db.Exec("UPDATE schule SET Name = '' WHERE Id = 1");
    // The window must read the school again, otherwise the command would still see the old name.
    form->Aktualisieren(true);
    // No file is queued, so the test also requires the school's name to be checked before the open
    // dialog appears. The list compared below holds this one message, which means the two imports
    // above informed of nothing.
    Befehl("actSchuelerDatenImport")->trigger();
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{"Um Schüler importieren zu können, muss für die Schule ein Name festgelegt werden."});
}

TEST_F(AustauschBefehleTest, OnePupilIsExportedWithTheNextSchoolWrittenWhenTheDialogSaysSo) {
    modul.Eintragen = true;
    modul.NachSchule = QStringLiteral("RS Nord/Süd");
    const QString xml = ordner.filePath("gerd.xml");
    // With an XML target no password dialog is expected, hence none is queued.
    dialoge.Ziele.push_back({xml, 2});
    PopupBefehl(Knoten("TSchueler", 606), "miSchuelerExportieren");
    ASSERT_EQ(modul.Gefragt.size(), 1u);
    EXPECT_EQ(modul.Gefragt[0].NachSchule, "");
    // The proposal comes from the next school just entered, with the slash replaced, and carries
    // no extension.
    EXPECT_EQ(dialoge.Vorschlaege, QStringList{"RS Nord_Süd"});
    EXPECT_TRUE(QFile::exists(xml));
    // CONCAT gives NULL as soon as one part is NULL, so a single comparison proves that all three
    // columns were written.
    EXPECT_EQ(db.Scalar("SELECT CONCAT(NachSchule, '|', NachSchulformId, '|', DATE(Abgangsdatum)) FROM schueler WHERE "
                        "Id = 606")
                  .toString(),
              "RS Nord/Süd|31|2016-07-31");

    // From the year record: the record becomes a leaving one; the proposal is surname and first name.
    dialoge.Ziele.push_back({QString(), 1});
    // The save dialog queued above is cancelled. The next school and the leaving record are
    // expected in the database all the same, so they do not depend on a file being written.
    modul.NachSchule = QStringLiteral("HS Bach");
    TObjectTreeNode* gruppe = Knoten("TGruppe", 211);
    ASSERT_TRUE(gruppe);
    // The group is expanded before the search, so that the nodes of its year records are there to
    // be found.
    form->Tree().expand(form->Tree().Model().IndexOf(gruppe));
    QCoreApplication::processEvents();
    TObjectTreeNode* jgd = form->Tree().FindNode([](TObjectTreeNode* node) {
        return node->Object() && node->Object()->OID().AsInteger() == 6031;
    });
    PopupBefehl(jgd, "miExportSchuelerAusJahrgang");
    EXPECT_EQ(dialoge.Vorschlaege.last(), "NeuEmil");
    // Emil's record started with status 0; it now has status 4 and ends on the leaving date that
    // the script entered.
    EXPECT_EQ(db.Scalar("SELECT CONCAT(Status, '|', DATE(EndDatum)) FROM jahrgangsdaten WHERE Id = 6031").toString(),
              "4|2016-07-31");
    EXPECT_EQ(db.Scalar("SELECT NachSchule FROM schueler WHERE Id = 603").toString(), "HS Bach");

    // Cancelling the dialog exports nothing and writes nothing.
    modul.ZielOk = false;
    PopupBefehl(Knoten("TSchueler", 606), "miSchuelerExportieren");
    // Still the two proposals from before: with the next-school dialog cancelled, the save dialog
    // is not reached.
    EXPECT_EQ(dialoge.Vorschlaege.size(), 2);
}

TEST_F(AustauschBefehleTest, TheUpperSchoolExportAsksForTheGradeAndSaysWhenItHasNoPupils) {
    TObjectTreeNode* gliederung = Knoten("TSchulgliederung", 21);
    // No pupil is in grade 12, so the command has to say so and stop before the save dialog, for
    // which nothing is queued.
    user.EnterText(QStringLiteral("12"));
    PopupBefehl(gliederung, "actTirasolExport");
    EXPECT_EQ(user.Texts(TUserCallKind::Inform), QStringList{"Keine Schüler der Jahrgansstufe 12 zum Export vorhanden."});
    ASSERT_FALSE(user.Calls().empty());
    // Text that is no number ends the command quietly: the question is still the last recorded
    // call afterwards, and no save dialog appears.
    user.EnterText(QStringLiteral("zehn"));
    PopupBefehl(Knoten("TSchulgliederung", 21), "actTirasolExport");
    EXPECT_EQ(user.Texts(TUserCallKind::AskText).size(), 2);
    EXPECT_EQ(user.Calls().back().caption, "Welchen Jahrgang exportieren?");
    EXPECT_EQ(user.Calls().back().proposal, "10");

    const QString xml = ordner.filePath("oberstufe.xml");
    dialoge.Ziele.push_back({xml, 2});
    // Grade 6 covers Dora and Emil of group 6a. Gerd's year record has grade 0, so his name must
    // be missing from the file.
    user.EnterText(QStringLiteral("6"));
    PopupBefehl(Knoten("TSchulgliederung", 21), "actTirasolExport");
    QFile datei(xml);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromUtf8(datei.readAll());
    EXPECT_TRUE(inhalt.contains("Wechsel") && inhalt.contains("Neu") && !inhalt.contains("Ohne"));
}

TEST_F(AustauschBefehleTest, TheBranchsSelectionWindowExportsThroughTheSameRoutineAndTheTreeIsRefreshed) {
    // Only Emil is selected; Dora is in the same branch and shows whether the selection is
    // respected.
    modul.AuswahlIds = {TOID(603)};
    dialoge.Ziele.push_back({ordner.filePath("auswahl.zip"), 1});
    dialoge.Passwoerter.push_back({TFormZipPassword::mrKeinPasswort, QString()});
    PopupBefehl(Knoten("TSchulgliederung", 21), "AusgewaelteSchlerexportieren");
    EXPECT_EQ(modul.Auswahl, QList<int>{21});
    // Exporting without a password must give an archive that opens without one, as the unzip call
    // below does.
    EXPECT_FALSE(TZipArchive::FirstEntryEncrypted(ordner.filePath("auswahl.zip")));
    const auto [code, xml] = Programm("unzip", {"-p", ordner.filePath("auswahl.zip"), "auswahl.xml"});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(xml.contains("Neu") && !xml.contains("Wechsel"));
    EXPECT_TRUE(Knoten("TSchulgliederung", 21));
}

TEST_F(AustauschBefehleTest, TheCSVCommandImportsTheListThatTheWindowBuilt) {
    const QString csv = ordner.filePath("Klasse 7b.txt");
    QFile liste(csv);
    ASSERT_TRUE(liste.open(QIODevice::WriteOnly));
    // Written in code page 1252, where the ß of "Groß" is one byte; the surname read back from the
    // database shows whether the decoding is right.
    liste.write(ToCp1252(QStringLiteral("Name;Vorname;Sex;Geb\r\nKlein;Lea;w;4.3.2010\r\nGroß;Max;m;1.2.2011\r\n")));
    liste.close();
    const QString mapping = ordner.filePath("Klasse 7b Zuordnung.txt");
    QFile zuordnung(mapping);
    ASSERT_TRUE(zuordnung.open(QIODevice::WriteOnly));
    // The first section assigns a column of the list to each field, such as Name to
    // Schüler.Nachname; the second translates the list's own values, here m and w, for the sex.
    zuordnung.write(ToCp1252(QStringLiteral("[Zuordnung_Verko_CSV]\r\nSchüler.Nachname=Name\r\nSchüler.Rufname="
                                            "Vorname\r\nSchüler.Geschlecht=Sex\r\nSchüler.Geburtsdatum=Geb\r\n"
                                            "[Zuordnung_Geschlecht]\r\nm=gMaennlich\r\nw=gWeiblich\r\n")));
    zuordnung.close();
    // Does the work of the import window without showing it: read the list, load the assignment,
    // run, and accept if the import asks.
    modul.CSV = [&](const QString& datei) {
        TCSVImport imp;
        imp.SetKonfigurationsOrdner(ordner.path() + QStringLiteral("/"));
        imp.Lese(datei);
        imp.ZuordnungLaden(mapping);
        const TCSVLaufErgebnis ergebnis = imp.StarteImport(true, true);
        // Two results lead on: ImportOK is done already, ImportFrage still waits to be confirmed.
        // Any other result is reported to the command as no import.
        if (ergebnis != TCSVLaufErgebnis::ImportFrage && ergebnis != TCSVLaufErgebnis::ImportOK)
            return false;
        if (ergebnis == TCSVLaufErgebnis::ImportFrage)
            imp.ImportUebernehmen();
        // Left switched on deliberately: the command has to reset it after the window, which the
        // last check of this test looks at.
        AppData().SetOrtNeuAutoAnlegen(true);
        return true;
    };

    // The hidden command imports nothing from a file of another kind.
    dialoge.Oeffnungen.push_back(ordner.filePath("Klasse 7b Zuordnung.dat"));
    QFile::copy(mapping, ordner.filePath("Klasse 7b Zuordnung.dat"));
    Befehl("actSchuelerDatenImportCSV")->trigger();
    // This command allows CSV files only, so for ".dat" the road is iwKeiner and the module is
    // never called.
    EXPECT_TRUE(modul.CSVDateien.isEmpty());
    EXPECT_EQ(dialoge.Titel.last(), "Schülerdaten importieren (CSV)...|CSV-Dateien|*.csv;*.txt");

    dialoge.Oeffnungen.push_back(csv);
    Befehl("actSchuelerDatenImportCSV")->trigger();
    EXPECT_EQ(modul.CSVDateien, QStringList{csv});
    // The two new pupils join the three stored ones; an import of the list does not replace the
    // school's pupils.
    EXPECT_EQ(Pupils(), "Groß,Klein,Neu,Ohne,Wechsel") << user.Transcript().toStdString();
    EXPECT_FALSE(AppData().OrtNeuAutoAnlegen());
}

TEST_F(AustauschBefehleTest, TheExportsToTheOtherProgramsRunFromTheYearAndBranchPopups) {
    // The lending export of the branch as CSV into the folder the dialog names.
    const QString ausleihe = ordner.filePath(QStringLiteral("ausleihe.csv"));
    dialoge.Ziele.push_back({ausleihe, 1});
    PopupBefehl(Knoten("TSchulgliederung", 21), "actHolvanLehrmittelExport");
    ASSERT_EQ(dialoge.Titel.size(), 1);
    EXPECT_TRUE(dialoge.Titel[0].contains(QStringLiteral("CSV-Dateien|*.csv")));
    // The proposal is the bare name, without an extension.
    EXPECT_EQ(dialoge.Vorschlaege[0], QStringLiteral("ausleihe"));
    QFile datei(ausleihe);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << user.Transcript().toStdString();
    // The lending file is read as code page 1252, not as UTF-8 like the XML exports.
    const QString inhalt = FromCp1252(datei.readAll());
    EXPECT_TRUE(inhalt.contains(QStringLiteral("Wechsel")) && inhalt.contains(QStringLiteral("Neu"))) << inhalt.toStdString();

    // The school year's table for the other program: its save dialog asks for "S_2015.DBF"; cancelled, nothing
    // is written and nothing is said.
    dialoge.Ziele.push_back({QString(), 1});
    PopupBefehl(Knoten("TSchuljahr", 20), "actHolvanExport");
    ASSERT_EQ(dialoge.Titel.size(), 2);
    EXPECT_EQ(dialoge.Vorschlaege[1], QStringLiteral("S_2015.DBF"));
    // Only the lending file from the first part is there, so the cancelled export wrote nothing.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList({QStringLiteral("ausleihe.csv")}));
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    EXPECT_TRUE(Knoten("TSchuljahr", 20)) << "the tree is filled again after the export";
}

TEST_F(AustauschBefehleTest, TheClipboardDialogShowsThePupilsAddressBlock) {
    db.Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz) VALUES (7001, 606, 'Lindenweg 3', 1)");
    // The address was inserted behind the running window's back; without the refresh the dialog
    // would work from the data loaded before.
    form->Aktualisieren(true);
    QString text;
    // The handler is set up before the popup command, because the modal dialog holds that call
    // until the handler rejects it.
    OnModal([&text](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Zwischenablage");
        text = d->findChild<QPlainTextEdit*>()->toPlainText();
        d->reject();
    });
    PopupBefehl(Knoten("TSchueler", 606), "miSchuelerZwischenablage");
    // The block puts the first name before the surname, unlike the export's proposal "NeuEmil".
    EXPECT_TRUE(text.contains("Gerd Ohne")) << text.toStdString();

    // The year record's entry shows its pupil's block.
    form->Tree().expand(form->Tree().Model().IndexOf(Knoten("TGruppe", 211)));
    QCoreApplication::processEvents();
    TObjectTreeNode* jgd = form->Tree().FindNode([](TObjectTreeNode* node) {
        return node->Object() && node->Object()->OID().AsInteger() == 6022;
    });
    // Emptied so that the text of the first dialog cannot satisfy the second check.
    text.clear();
    OnModal([&text](QDialog* d) {
        text = d->findChild<QPlainTextEdit*>()->toPlainText();
        d->reject();
    });
    // Record 6022 belongs to Dora, so her name shows that the entry went from the year record to
    // its pupil.
    PopupBefehl(jgd, "miJahrgangsdatenZwischenablage");
    EXPECT_TRUE(text.contains("Dora Wechsel")) << text.toStdString();
}

} // namespace
} // namespace verko::test
