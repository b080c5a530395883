// The main window offscreen against the test server, with the update server and the state school register of the
// installation answered by a proxy in the test: the key file among the program's data brings the catalogues up to
// date at the login; the monthly search compares the school with the register and, as the data differ, says that
// a comparison is due and selects the school's node, leaving the school unchanged; the Extras command tells an
// up-to-date school, and an error status says nothing. No request leaves the machine.
#include "base/CodePage.h"
#include "base/IniFile.h"
#include "base/TextEncryption.h"
#include "controls/VirtualObjectTree.h"
#include "exchange/JSONSchule.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "model/Schule.h"
#include "network/WebDownload.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/MainForm.h"
#include "shell/UpdaterModul.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "support/TestHttpServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <gtest/gtest.h>
#include <memory>

namespace verko::test {
namespace {

const QString kRegisterPfad = QStringLiteral("/db/schulen/schule_json.php");

// The proxy of the settings; it answers for the invented update server and register. It lives as long as the
// suite: a later suite whose settings still named it would otherwise get this suite's register answers.
std::unique_ptr<TTestHttpServer> gProxy;

class SchuldatenabgleichStartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gProxy = std::make_unique<TTestHttpServer>();
        gProxy->Antwort(QStringLiteral("/"), 200);
        const QString datei = TOptions(npVerko).GetGlobalConfigFilename();
        QDir().mkpath(QFileInfo(datei).path());
        TIniFile ini(datei);
        ini.WriteString(QStringLiteral("Updater"), QStringLiteral("WebUpdateLink"),
                        QStringLiteral("http://updates.verko.invalid/verko/"));
        ini.WriteDate(QStringLiteral("Updater"), QStringLiteral("NextCheck"), TDateTime::EncodeDate(2020, 1, 1));
        ini.WriteString(QStringLiteral("Schule"), QStringLiteral("Schulnummer"), QStringLiteral("123"));
        ini.WriteString(QStringLiteral("Schule"), QStringLiteral("SchulregisterAdresse"),
                        QStringLiteral("http://register.verko.invalid"));
        ini.UpdateFile();
        // Read again: an earlier test of the program may have read the options before the file had them.
        Options().Read();
        TtiPersistenceLayerDevartMySQL::Register();
    }

    static void TearDownTestSuite() {
        // The update server and the register were this suite's: the tests after it run without them.
        TIniFile ini(TOptions(npVerko).GetGlobalConfigFilename());
        ini.DeleteKey(QStringLiteral("Updater"), QStringLiteral("WebUpdateLink"));
        ini.DeleteKey(QStringLiteral("Updater"), QStringLiteral("NextCheck"));
        ini.DeleteKey(QStringLiteral("Schule"), QStringLiteral("Schulnummer"));
        ini.DeleteKey(QStringLiteral("Schule"), QStringLiteral("SchulregisterAdresse"));
        ini.UpdateFile();
        Options().Read();
        gProxy.reset();
    }

    void SetUp() override {
        const TestServer& server = db.Server();
        TOptions& options = Options();
        options.SetServerName(QStringLiteral("localhost"));
        options.SetServerPort(server.port);
        options.SetDatabaseName(db.Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        options.SetDatabaseIsService(true);
        options.SetAutoLogon(true);
        options.SetBenutzerName(QStringLiteral("Admin"));
        options.SetBenutzerPassword(QStringLiteral("geheim12"));
        options.SetBenutzerAutoLogon(true);
        db.Exec(QStringLiteral("UPDATE benutzer SET Passwort = '%1' WHERE Id = 1")
                    .arg(EncryptString(QStringLiteral("geheim12"))));
        db.Exec(QStringLiteral("INSERT INTO konfig (Eigenschaft, Mitarbeiter, WertString) VALUES ('Proxy.Art', 0, "
                               "'2'), ('ProxyManuell.ProxyIP', 0, '127.0.0.1'), ('ProxyManuell.ProxyPort', 0, '%1')")
                    .arg(gProxy->Port()));
        db.Exec(QStringLiteral("UPDATE schule SET Name = 'Alte Schule', Ort = 'Celle', PLZ = 29221 WHERE Id = 1"));
        db.Exec(QStringLiteral("INSERT INTO konfession (Id, Bezeichnung, Kennzahl, StatRel) VALUES (5, "
                               "'evangelisch', '1', 0)"));
        // The key file lies with the program's data, its name in capitals.
        qputenv("VERKO_DATA_DIR", daten.path().toUtf8());
        QFile schluess(daten.filePath(QStringLiteral("SCHLUESS.TXT")));
        ASSERT_TRUE(schluess.open(QIODevice::WriteOnly));
        schluess.write(ToCp1252(QStringLiteral("Kopf\r\nKON  1         evangelisch\r\nKON  3         islamisch\r\n")));
        schluess.close();
        JSONSchule().JSONDocument().SetJsonText(QString());
        JSONSchule().ClearAll();
    }

    void TearDown() override {
        // The register's answer is the comparison's state of the process: the next test starts without it.
        JSONSchule().JSONDocument().SetJsonText(QString());
        JSONSchule().ClearAll();
        qunsetenv("VERKO_DATA_DIR");
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    static void Register(int status, const QByteArray& antwort) { gProxy->Antwort(kRegisterPfad, status, antwort); }
    static int RegisterAnfragen() {
        int anzahl = 0;
        for (const THttpAnfrage& anfrage : gProxy->Anfragen)
            anzahl += anfrage.ziel == "http://register.verko.invalid/db/schulen/schule_json.php?schulnr=00123";
        return anzahl;
    }
    QStringList Meldungen(size_t ab = 0) const {
        QStringList texte;
        for (size_t i = ab; i < user.Calls().size(); ++i)
            if (user.Calls()[i].caption.isEmpty())
                texte << user.Calls()[i].text;
        return texte;
    }

    TestDatabase db;
    QTemporaryDir daten;
    ScriptedUserInteraction user;
};

TEST_F(SchuldatenabgleichStartTest, TheLoginImportsTheKeyFileAndTheSchoolIsComparedWithTheRegister) {
    Register(200, R"({"success":true,"schulnr":"00123","name":"Schule am Berg","Ort":"Hannover"})");
    TMainForm form(Options(), &user);
    form.Download().SetZeitlimitMs(5000);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();

    // The key file at the login.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Kennzahl, ':', Bezeichnung, ':', StatRel) ORDER "
                                       "BY Kennzahl SEPARATOR '|') FROM konfession"))
                  .toString(),
              QStringLiteral("1:evangelisch:1|3:islamisch:1"));
    ASSERT_TRUE(user.Texts(TUserCallKind::Inform)
                    .value(0)
                    .startsWith(QStringLiteral("Die Schlüsseldatei SCHLUESS.TXT wurde verarbeitet.")))
        << user.Transcript().toStdString();

    // The monthly search (activated by the window system or here), then the comparison: due, and the school's
    // node is selected.
    form.FormActivate();
    QCoreApplication::processEvents();
    EXPECT_EQ(RegisterAnfragen(), 1) << user.Transcript().toStdString();
    EXPECT_EQ(form.Abgleichergebnis(), ajsKonflikt);
    EXPECT_TRUE(Meldungen().contains(QStringLiteral("Bitte führen Sie einen Schuldatenabgleich durch!")))
        << user.Transcript().toStdString();
    ASSERT_TRUE(form.Tree().CurrentObject());
    EXPECT_EQ(form.Tree().CurrentObject()->ClassName(), QStringLiteral("TSchule"));
    EXPECT_EQ(AppData().Schule()->Name(), QStringLiteral("Alte Schule")) << "only a copy was compared";
    EXPECT_FALSE(AppData().Schule()->Dirty());

    auto* befehl = form.findChild<QAction*>(QStringLiteral("actSchuldatenAbgleich"));
    ASSERT_TRUE(befehl);
    EXPECT_EQ(befehl->text(), QStringLiteral("&Schuldatenabgleich mit Sorvo"));
    ASSERT_TRUE(befehl->isEnabled());

    // The register agrees now: the command says so, the silent comparison does not.
    Register(200, R"({"success":true,"schulnr":"00123","name":"Alte Schule","Ort":"Celle","plz":"29221"})");
    size_t ab = user.Calls().size();
    befehl->trigger();
    EXPECT_EQ(form.Abgleichergebnis(), ajsIstAktuell);
    EXPECT_EQ(Meldungen(ab), QStringList({"Die Schuldaten sind aktuell."}));
    ab = user.Calls().size();
    form.Schuldatenabgleich(false);
    EXPECT_EQ(form.Abgleichergebnis(), ajsIstAktuell);
    EXPECT_EQ(Meldungen(ab), QStringList());

    // An error status: nothing is compared and nothing shown.
    Register(500, "Fehler");
    ab = user.Calls().size();
    befehl->trigger();
    EXPECT_EQ(RegisterAnfragen(), 4);
    EXPECT_EQ(form.Abgleichergebnis(), ajsKeinAbgleich);
    EXPECT_EQ(Meldungen(ab), QStringList());

    // A conflict while the tree shows no school node: the user is told where to compare.
    Register(200, R"({"success":true,"schulnr":"00123","name":"Schule am Berg"})");
    form.CloseNavTree();
    ab = user.Calls().size();
    befehl->trigger();
    EXPECT_EQ(Meldungen(ab),
              QStringList({"Bitte führen Sie einen Schuldatenabgleich durch!",
                           "\"Bitte wechseln Sie in die Ansicht \"Alles anzeigen\". Gehen Sie auf die Seite mit den "
                           "Schuldaten und führen Sie dort einen Schuldatenabgleich durch."}));
}

} // namespace
} // namespace verko::test
