// The update search of the start offscreen against the test server: the main window finds the monthly search due,
// runs it once when it becomes active, through the manual proxy of the settings, and announces the new version.
#include "base/IniFile.h"
#include "base/TextEncryption.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/MainForm.h"
#include "shell/UpdaterModul.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "support/TestHttpServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The proxy of the settings, in the test; it answers for the invented update server.
TTestHttpServer* gUpdateProxy = nullptr;

class UpdateSucheStartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static TTestHttpServer proxy;
        gUpdateProxy = &proxy;
        proxy.Antwort(QStringLiteral("/"), 200);
        proxy.Antwort(QStringLiteral("/verko/verkoSetup23.exe"), 200);
        // The installation's global file, before the options are read: an update server, and the monthly search
        // due since long.
        const QString datei = TOptions(npVerko).GetGlobalConfigFilename();
        QDir().mkpath(QFileInfo(datei).path());
        TIniFile ini(datei);
        ini.WriteString(QStringLiteral("Updater"), QStringLiteral("WebUpdateLink"),
                        QStringLiteral("http://updates.verko.invalid/verko/"));
        ini.WriteDate(QStringLiteral("Updater"), QStringLiteral("NextCheck"), TDateTime::EncodeDate(2020, 1, 1));
        ini.UpdateFile();
        // Read again: an earlier test of the program may have read the options before the file had them.
        Options().Read();
        TtiPersistenceLayerDevartMySQL::Register();
    }

    static void TearDownTestSuite() {
        // The update server was this suite's: the tests after it start without one, as on a fresh installation.
        TIniFile ini(TOptions(npVerko).GetGlobalConfigFilename());
        ini.DeleteKey(QStringLiteral("Updater"), QStringLiteral("WebUpdateLink"));
        ini.DeleteKey(QStringLiteral("Updater"), QStringLiteral("NextCheck"));
        ini.UpdateFile();
        Options().Read();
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
                    .arg(gUpdateProxy->Port()));
    }

    void TearDown() override {
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    TestDatabase db;
};

TEST_F(UpdateSucheStartTest, TheDueSearchRunsOnceWhenTheWindowBecomesActiveThroughTheProxy) {
    ScriptedUserInteraction user;
    TMainForm form(Options(), &user);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    EXPECT_EQ(form.Updater().UpdateSucheArt(), usaMonatMitInfo);
    EXPECT_EQ(&UpdaterModul(), &form.Updater()) << "the window's updater is the program's";

    // Activated by the window system or here: the search runs once either way.
    form.FormActivate();
    QCoreApplication::processEvents();
    QStringList meldungen;
    for (const TUserCall& call : user.Calls())
        meldungen << call.caption + u'|' + call.text;
    EXPECT_TRUE(meldungen.contains(QStringLiteral("Programm-Update|Es liegt eine neue Version vor.")))
        << user.Transcript().toStdString();
    EXPECT_TRUE(meldungen.contains(QStringLiteral("Berichts-Update|Es liegen keine neuen Berichte vor.")))
        << user.Transcript().toStdString();
    ASSERT_FALSE(gUpdateProxy->Anfragen.isEmpty());
    EXPECT_EQ(gUpdateProxy->Anfragen[0].ziel, "http://updates.verko.invalid/verko/verkoSetup23.exe");
    EXPECT_EQ(user.Texts(TUserCallKind::Inform).count(QStringLiteral("Es liegt eine neue Version vor.")), 1);
    EXPECT_FALSE(form.findChild<QTimer*>(QStringLiteral("timerBerichteVersion"))->isActive());

    // Handled: the next activation searches nothing.
    const qsizetype anfragen = gUpdateProxy->Anfragen.size();
    form.FormActivate();
    EXPECT_EQ(gUpdateProxy->Anfragen.size(), anfragen);
}

} // namespace
} // namespace verko::test
