// The commands that cannot do their work in a situation say so in German instead of doing nothing: a table of
// the command, the situation and what the user is told (or that the work was done without a word). The window is
// not logged in; each case has options of its own in a folder of its own.
#include "model/ConfigStores.h"
#include "model/DirectConnection.h"
#include "model/Options.h"
#include "shell/MainForm.h"
#include "shell/UpdaterModul.h"
#include "shell/WartungsBefehle.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <functional>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The user's folders of the case: the options read and written there, the process's restored afterwards. The
// window is not logged in, so the process's settings stores, which the downloads ask for the proxy, name no
// database either: an earlier test's login and stores would hand the case that database's proxy rows.
class TEigeneOrdner {
public:
    TEigeneOrdner() : FAnmeldung(CurrentDirectConnectionParams()) {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            FAlt.emplace_back(name, qgetenv(name));
            qputenv(name, FOrdner.filePath(QLatin1String(name)).toUtf8());
        }
        FAltServer = Options().ServerName();
        FreeConfigs();
        Anmelden(TSqlConnectionParams());
        Options().SetServerName(QString());
    }
    ~TEigeneOrdner() {
        FreeConfigs();
        Anmelden(FAnmeldung);
        Options().SetServerName(FAltServer);
        for (const auto& [name, wert] : FAlt)
            qputenv(name, wert);
    }

private:
    static void Anmelden(const TSqlConnectionParams& p) {
        Options().SetServerPort(p.Port);
        Options().SetDatabaseName(p.Database);
        Options().SetUserName(p.User);
        Options().SetUserPassword(p.Password);
    }

    QTemporaryDir FOrdner;
    std::vector<std::pair<const char*, QByteArray>> FAlt;
    const TSqlConnectionParams FAnmeldung;
    QString FAltServer;
};

TEST(BefehlsVoraussetzungenTest, EachCommandDoesItsWorkOrSaysWhyItCannot) {
    struct TFall {
        const char* befehl;
        const char* situation;
        std::function<void(TOptions&, TMainForm&)> einrichten;
        const char* meldung; // nullptr: the work is done without a message
    };
    const TFall faelle[] = {
        {"actAnmelden", "automatic logon", [](TOptions& o, TMainForm&) { o.SetAutoLogon(true); },
         "Die Anmeldung an die Datenbank erfolgt automatisch. Eine andere Anmeldung ist nicht möglich."},
        {"acZeichentabelle", "no character-map program",
         [](TOptions&, TMainForm& f) {
             f.WartungsBefehle().SetZeichentabellen({QStringLiteral("verko-ohne-tabelle")});
         },
         "Es ist kein Programm für die Zeichentabelle installiert (verko-ohne-tabelle)."},
        {"acZeichentabelle", "a character-map program",
         [](TOptions&, TMainForm& f) { f.WartungsBefehle().SetZeichentabellen({QStringLiteral("true")}); }, nullptr},
        {"actBenutzerverwaltung", "the program's own local server",
         [](TOptions& o, TMainForm&) {
             o.SetDatabaseIsService(false);
             o.SetServerName(QStringLiteral("localhost"));
         },
         "Der lokale Datenbankserver von Verko gehört allein diesem Benutzer; er hat keine Datenbankbenutzer zu "
         "verwalten."},
        {"actWebUpdateMitLog", "no update server", [](TOptions&, TMainForm&) {},
         "Es ist kein Update-Server eingerichtet. Die Suche nach Updates ist daher nicht möglich."},
        {"actWebBerichtUpdate", "no update server", [](TOptions&, TMainForm&) {},
         "Es ist kein Update-Server eingerichtet. Die Suche nach Updates ist daher nicht möglich."},
        {"actSchuldatenAbgleich", "no register address", [](TOptions&, TMainForm&) {},
         "Der Schuldatenabgleich ist nicht möglich: Es ist keine Adresse des Schulregisters eingerichtet."},
        {"actSchuldatenAbgleich", "a register that does not answer",
         [](TOptions& o, TMainForm&) {
             // A port on this machine where nothing listens.
             QDir().mkpath(QFileInfo(o.GetGlobalConfigFilename()).path());
             QFile global(o.GetGlobalConfigFilename());
             ASSERT_TRUE(global.open(QIODevice::WriteOnly));
             global.write("[Schule]\nSchulregisterAdresse=http://127.0.0.1:9\n");
             global.close();
             o.Read();
         },
         "Der Schuldatenabgleich ist nicht möglich: Das Schulregister (http://127.0.0.1:9) ist nicht erreichbar."},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.befehl) + " with " + fall.situation);
        TEigeneOrdner ordner;
        TOptions options(npVerko);
        ScriptedUserInteraction user;
        TMainForm form(options, &user);
        fall.einrichten(options, form);
        QAction* befehl = form.findChild<QAction*>(QLatin1String(fall.befehl));
        ASSERT_TRUE(befehl);
        ASSERT_TRUE(befehl->isEnabled());
        befehl->trigger();
        if (fall.meldung) {
            ASSERT_FALSE(user.Calls().empty());
            EXPECT_EQ(user.Calls().back().text, QString::fromUtf8(fall.meldung));
        } else {
            EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
        }
    }
}

// After the start's login the database administrator leaves the menu on the program's own local server (one
// user's server with no accounts to administer); on a server run as a service it stays.
TEST(BefehlsVoraussetzungenTest, TheDatabaseAdministratorIsHiddenOnTheProgramsOwnLocalServerOnly) {
    for (const bool dienst : {false, true}) {
        SCOPED_TRACE(dienst ? "a service" : "the program's own local server");
        TEigeneOrdner ordner;
        TOptions options(npVerko);
        ScriptedUserInteraction user;
        TMainForm form(options, &user);
        options.SetDatabaseIsService(dienst);
        options.SetServerName(QStringLiteral("localhost"));
        form.WartungsBefehle().LokalenServerBeachten();
        EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("actBenutzerverwaltung"))->isVisible(), dienst);
    }
}

TEST(BefehlsVoraussetzungenTest, TheLegacyUpdateSearchStaysHiddenAndTheToolbarShowsPicturesWithHints) {
    TEigeneOrdner ordner;
    TOptions options(npVerko);
    ScriptedUserInteraction user;
    TMainForm form(options, &user);
    form.UpdateAktionenFreigeben(nullptr);
    EXPECT_FALSE(form.findChild<QAction*>(QStringLiteral("actWebUpdate"))->isVisible());

    auto* leiste = form.findChild<QToolBar*>(QStringLiteral("atbAnsicht"));
    ASSERT_TRUE(leiste);
    EXPECT_EQ(leiste->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Not shown: showing the window would start the logins. The layouts are asked for their sizes instead.
    leiste->setVisible(true);
    form.SetzeStatusleiste({QStringLiteral("Admin"), QString(), QStringLiteral("DB: verko"),
                            QStringLiteral("DB-Verb.: /home/sekretariat/.local/share/Verko/Datenbank"),
                            QStringLiteral("Versionen: Verko 1.0 / DB 2.9 / Ber. 0"),
                            QStringLiteral("Noch keine Sicherung erstellt.")});
    int leistenBreite = 0;
    for (QAction* action : leiste->actions()) {
        QWidget* knopf = leiste->widgetForAction(action);
        ASSERT_TRUE(knopf);
        leistenBreite += knopf->sizeHint().width() + leiste->layout()->spacing();
        if (action->isSeparator())
            continue;
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_FALSE(action->icon().isNull()) << "a picture";
        EXPECT_FALSE(action->toolTip().isEmpty()) << "a hint";
        EXPECT_TRUE(qobject_cast<QToolButton*>(knopf));
    }
    EXPECT_LE(leistenBreite, form.width()) << "every entry fits the default width, none behind the extension";
    // Every panel is at least as wide as its whole text, and all of them fit the default width together.
    int panelBreite = 0;
    for (QLabel* panel : form.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        panelBreite += panel->minimumWidth() + 8;
        if (panel->text().isEmpty())
            continue;
        SCOPED_TRACE(panel->text().toStdString());
        EXPECT_GE(panel->minimumWidth(), panel->fontMetrics().horizontalAdvance(panel->text()));
    }
    EXPECT_LE(panelBreite, form.width());
    // A long home path: the connection's panel is shortened in the middle, its hint keeps the whole folder, and the
    // panels still fit side by side.
    const QString langerOrdner =
        QStringLiteral("DB-Verb.: /home/sekretariat-grundschule-am-lindenhof/.local/share/Verko/Datenbank");
    form.SetzeStatusleiste({QStringLiteral("Admin"), QString(), QStringLiteral("DB: verko"), langerOrdner,
                            QStringLiteral("Versionen: Verko 1.0 / DB 2.9 / Ber. 0"),
                            QStringLiteral("Noch keine Sicherung erstellt.")});
    int langeBreite = 0;
    bool gefunden = false;
    for (QLabel* panel : form.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        langeBreite += panel->minimumWidth() + 8;
        if (panel->toolTip() != langerOrdner)
            continue;
        gefunden = true;
        EXPECT_NE(panel->text(), langerOrdner);
        EXPECT_TRUE(panel->text().startsWith(QStringLiteral("DB-Verb.: /home/"))) << panel->text().toStdString();
        EXPECT_TRUE(panel->text().endsWith(QStringLiteral("Datenbank"))) << panel->text().toStdString();
        EXPECT_GE(panel->minimumWidth(), panel->fontMetrics().horizontalAdvance(panel->text()));
    }
    EXPECT_TRUE(gefunden);
    EXPECT_LE(langeBreite, form.width());
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR")) {
        form.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/hauptfenster.png"));
        leiste->grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/ansichtsleiste.png"));
    }
}

} // namespace
} // namespace verko::test
