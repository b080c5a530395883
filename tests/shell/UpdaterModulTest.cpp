// The updater against an update server in the test: the addresses it probes, its messages by search kind, update
// right, server machine and "/config=", the switched-off connection, the manual proxy and the system's proxy, and
// the schedule it advances. No request leaves the machine.
#include "shell/UpdaterModul.h"
#include "base/IniFile.h"
#include "model/Options.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestHttpServer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Expected when a newer installer exists but this user cannot start the update here: no update
// right, another server machine, or a start with "/config=". The comparisons are exact, so the
// "\r\n" inside the sentence belongs to the expectation.
const QString kAlteVersion = QStringLiteral("Es liegt eine neue Version vor. Bitte informieren Sie \r\nIhren "
                                            "Verko-Administrator über die neue Version.");
const QString kNeueVersion = QStringLiteral("Es liegt eine neue Version vor.");
const QString kAktuell = QStringLiteral("Sie benutzen die aktuelle Verko-Version!");
// Takes the place of kNeueVersion when the ini's Installart is KHXInstaller, even with the update
// right on the server machine.
const QString kKHX =
    QStringLiteral("Es liegt eine neue Version vor. Bitte starten Sie den KHXInstaller zur Installation des Updates.");

// Listening on port 0 lets the system choose a free port. The socket closes when the function
// returns, so a connection to that number is refused. The port is not reserved afterwards, so ask
// for it right before use.
int UnbenutzterPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// An installation with program installer 23 and report installer 6 on the server of the test, or on the address
// given; "/config=" names a file of its own.
class UpdaterModulTest : public ::testing::Test {
protected:
    // The installation's global file is the test program's own for all its suites: what a case wrote there (an
    // installer version 23, a school number, an update server) is taken back, or a later suite's search would look
    // for the installer after 23.
    void SetUp() override {
        // A TOptions without arguments names the same file that Optionen() writes to when no
        // "/config=" is wanted.
        FGlobal = TOptions(npVerko).GetGlobalConfigFilename();
        QFile datei(FGlobal);
        // Existence is kept apart from the content because a missing file and an empty one both
        // leave FGlobalInhalt empty, yet TearDown has to remove the one and rewrite the other.
        FGlobalVorher = datei.exists();
        if (FGlobalVorher) {
            ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
            FGlobalInhalt = datei.readAll();
        }
    }
    void TearDown() override {
        if (!FGlobalVorher) {
            QFile::remove(FGlobal);
            return;
        }
        QFile datei(FGlobal);
        // Truncating matters when the old content is shorter than what the test wrote: otherwise
        // the test's last lines would stay behind it.
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(FGlobalInhalt);
    }

    // Writes the settings to an ini file first and then lets a new TOptions read them, as a
    // program start would. With config the file is eigene.ini in FDir, handed over as
    // "/config=<path>"; without it the global file is used and there are no arguments. A second
    // call in the same test overwrites the same keys, so the last link written is the one a later
    // TOptions reads.
    std::unique_ptr<TOptions> Optionen(const QString& link, bool config = false, const QString& installArt = {}) {
        const QString datei = config ? FDir.filePath(QStringLiteral("eigene.ini")) : QString();
        // Serves only to ask for the global file's name; the object returned is built after the
        // file has been written.
        std::unique_ptr<TOptions> vorher = std::make_unique<TOptions>(npVerko);
        {
            const QString ziel = config ? datei : vorher->GetGlobalConfigFilename();
            QDir().mkpath(QFileInfo(ziel).path());
            TIniFile ini(ziel);
            ini.WriteString(QStringLiteral("Updater"), QStringLiteral("WebUpdateLink"), link);
            // The link ends in a slash, so this one ends in "/verko/log"; the logging search is
            // expected to append "/download.php" and its parameters to it.
            ini.WriteString(QStringLiteral("Updater"), QStringLiteral("WebUpdateMitLogLink"), link + "log");
            // The search asks for the next number, not the installed one: 23 here leads to
            // verkoSetup24.exe and to pv=24 in the logging address.
            ini.WriteInteger(QStringLiteral("Anwendung"), QStringLiteral("Version"), 23);
            ini.WriteString(QStringLiteral("Schule"), QStringLiteral("Schulnummer"), QStringLiteral("123456"));
            // An empty installArt stands for VerkoInstaller, so callers name the kind only when
            // they want another one.
            ini.WriteString(QStringLiteral("Install"), QStringLiteral("Installart"),
                            installArt.isEmpty() ? QStringLiteral("VerkoInstaller") : installArt);
            // The keys have to be in the file before options->Read() below, or the test would run
            // with whatever was there before.
            ini.UpdateFile();
        }
        auto options = std::make_unique<TOptions>(npVerko, config ? QStringList{QStringLiteral("/config=") + datei}
                                                                  : QStringList());
        options->Read();
        // The report version comes from a Berichte.ini in the report folder, which is why
        // SetReportPath points to FDir. Version 6 makes the report search ask for
        // verkoBerichte7.exe.
        TIniFile berichte(FDir.filePath(QStringLiteral("Berichte.ini")));
        berichte.WriteInteger(QStringLiteral("Berichte"), QStringLiteral("Version"), 6);
        berichte.UpdateFile();
        options->SetReportPath(FDir.path());
        // Makes this machine the server machine, the condition for offering the update instead of
        // referring to the administrator.
        options->SetServerName(QStringLiteral("localhost"));
        return options;
    }
    std::unique_ptr<TUpdaterModul> Updater(TOptions& options) {
        // The proxy settings are fetched through a function that reads FProxy at the time of the
        // call. It captures the fixture, so the updater must not outlive the test.
        auto updater = std::make_unique<TUpdaterModul>(options, FUi, [this] { return FProxy; });
        updater->SetZeitlimitMs(5000);
        return updater;
    }
    // The trailing slash is needed: the expected addresses put the installer's file name directly
    // behind the link.
    QString Link() const { return FServer.Basis() + QStringLiteral("/verko/"); }
    // One "caption|text" per recorded call, in the order shown. FUi is not emptied within a test,
    // so after a second search the list still begins with the messages of the first.
    QStringList Meldungen() const {
        QStringList result;
        for (const TUserCall& call : FUi.Calls())
            result << call.caption + u'|' + call.text;
        return result;
    }

    QString FGlobal;
    bool FGlobalVorher = false;
    QByteArray FGlobalInhalt;
    // Holds eigene.ini and Berichte.ini. Each test has a fixture object of its own, so folder,
    // server and recorded messages start afresh.
    QTemporaryDir FDir;
    TTestHttpServer FServer;
    ScriptedUserInteraction FUi;
    // ProxyArt picks the way out: -1 switches the connection off, 1 takes the system's proxy and 2
    // the one entered by hand. Cases that set nothing keep the record's default.
    tProxyRec FProxy;
};

// A newer version counts as found when the server answers a HEAD request for installer 24 with
// 200. Who hears of it depends on the kind: monthly and manual searches report every outcome,
// while the weekly one speaks only when the user can really update.
TEST_F(UpdaterModulTest, ProgramSearchMessagesByKindRightServerAndConfig) {
    struct Case {
        const char* name;
        TUpdateSucheArt art; // usaKeine: a manual search
        // recht is the user's update right, server means running on the server machine, config a
        // start with "/config=", neu that installer 24 exists, and khx the KHXInstaller kind.
        bool recht, server, config, neu, khx;
        // An empty list means that the search must stay silent.
        QStringList erwartet;
    };
    const QString pu = QStringLiteral("Programm-Update|");
    const Case cases[] = {
        {"monthly, new, right on the server machine",
         usaMonatMitInfo,
         true,
         true,
         false,
         true,
         false,
         {pu + kNeueVersion}},
        {"monthly, new, without right", usaMonatMitInfo, false, true, false, true, false, {pu + kAlteVersion}},
        {"monthly, new, other server machine", usaMonatMitInfo, true, false, false, true, false, {pu + kAlteVersion}},
        {"monthly, new, /config=", usaMonatMitInfo, true, true, true, true, false, {pu + kAlteVersion}},
        {"monthly, new, central installer", usaMonatMitInfo, true, true, false, true, true, {pu + kKHX}},
        {"monthly, up to date", usaMonatMitInfo, true, true, false, false, false, {pu + kAktuell}},
        {"weekly, new, right: the offer shows", usaWocheOhneInfo, true, true, false, true, false, {pu + kNeueVersion}},
        {"weekly, new, without right: silent", usaWocheOhneInfo, false, true, false, true, false, {}},
        {"weekly, up to date: silent", usaWocheOhneInfo, true, true, false, false, false, {}},
        {"manual, up to date: told", usaKeine, true, true, false, false, false, {pu + kAktuell}},
        {"manual, new, without right: told", usaKeine, false, true, false, true, false, {pu + kAlteVersion}},
    };
    for (const Case& c : cases) {
        TTestHttpServer server;
        // The root answers in every case, so a missing installer reads as "up to date" and not as
        // an unreachable server.
        server.Antwort(QStringLiteral("/"), 200);
        if (c.neu)
            server.Antwort(QStringLiteral("/verko/verkoSetup24.exe"), 200);
        const std::unique_ptr<TOptions> options = Optionen(server.Basis() + QStringLiteral("/verko/"), c.config,
                                                           c.khx ? QStringLiteral("KHXInstaller") : QString());
        // This address belongs to a block reserved for documentation, so it cannot be this
        // machine.
        if (!c.server)
            options->SetServerName(QStringLiteral("192.0.2.1"));
        ScriptedUserInteraction ui;
        TUpdaterModul updater(*options, ui, [] { return tProxyRec(); });
        updater.SetUpdateSucheArt(c.art);
        QString adresse;
        // The third argument is true for the automatic kinds and false for the manual search. The
        // result is false in every row, even where the update is offered, so the rows differ by
        // their messages alone.
        EXPECT_FALSE(updater.AktualisierungMelden(c.recht, adresse, c.art != usaKeine, false)) << c.name;
        // The address is filled in whether or not the installer exists.
        EXPECT_EQ(adresse, server.Basis() + QStringLiteral("/verko/verkoSetup24.exe")) << c.name;
        // value(0) yields an empty entry when no request arrived, so the comparison fails instead
        // of reading past the end.
        EXPECT_EQ(server.Anfragen.value(0).ziel, "/verko/verkoSetup24.exe") << c.name;
        EXPECT_EQ(server.Anfragen.value(0).methode, "HEAD") << c.name;
        QStringList meldungen;
        for (const TUserCall& call : ui.Calls())
            meldungen << call.caption + u'|' + call.text;
        // An empty list joins to an empty string, so any message in a silent case makes the
        // comparison fail.
        EXPECT_EQ(meldungen.join(u'\n').toStdString(), c.erwartet.join(u'\n').toStdString()) << c.name;
    }
}

// A closed port on this machine gives a refused connection without leaving it. The weekly search
// must swallow that error; the other two kinds show it once.
TEST_F(UpdaterModulTest, UnreachableServerIsToldInMonthlyAndManualSearchesOnly) {
    const int port = UnbenutzterPort();
    const std::unique_ptr<TOptions> options = Optionen(QStringLiteral("http://127.0.0.1:%1/verko/").arg(port));
    for (TUpdateSucheArt art : {usaMonatMitInfo, usaWocheOhneInfo, usaKeine}) {
        ScriptedUserInteraction ui;
        TUpdaterModul updater(*options, ui, [] { return tProxyRec(); });
        updater.SetUpdateSucheArt(art);
        QString adresse;
        updater.AktualisierungMelden(true, adresse, art != usaKeine, false);
        if (art == usaWocheOhneInfo) {
            EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
            continue;
        }
        // Ends the test before Calls()[0] is read from an empty list.
        ASSERT_EQ(ui.Calls().size(), 1u) << art;
        EXPECT_EQ(ui.Calls()[0].caption, QStringLiteral("Proxy-Test Fehler"));
        EXPECT_TRUE(ui.Calls()[0].text.startsWith(
            QStringLiteral("Verko kann keine Verbindung zum Server 127.0.0.1 herstellen!\r\nFehler: ")))
            << ui.Calls()[0].text.toStdString();
        // The fixed beginning checked above is 70 characters long, "\r\n" included. Anything
        // longer proves that a reason follows "Fehler: ", whose wording is left open.
        EXPECT_GT(ui.Calls()[0].text.size(), 70);
    }
}

TEST_F(UpdaterModulTest, LoggingScriptAndTestInstallerAddresses) {
    FServer.Antwort(QStringLiteral("/"), 200);
    // Registered without the query; the request for the script with its parameters is still
    // answered by this entry.
    FServer.Antwort(QStringLiteral("/verko/log/download.php"), 200);
    const std::unique_ptr<TOptions> options = Optionen(Link());
    const auto updater = Updater(*options);
    updater->SetUpdateSucheArt(usaMonatMitInfo);
    QString adresse;
    updater->AktualisierungMeldenMitLog(true, adresse, true, false);
    // sn is the Schulnummer from the ini, and pv the version looked for, 23 + 1 = 24.
    EXPECT_EQ(adresse, Link() + QStringLiteral("log/download.php?sn=123456&pn=verko&pv=24"));
    EXPECT_EQ(FServer.Anfragen.value(0).ziel, "/verko/log/download.php?sn=123456&pn=verko&pv=24");
    EXPECT_EQ(Meldungen(), QStringList{QStringLiteral("Programm-Update|") + kNeueVersion});

    // The test asks for installer 1 and, with the connection, says so; it never reports a version.
    FServer.Anfragen.clear();
    // The last argument turns the search into a connection test. Installer 1 has no answer on the
    // server, yet the test succeeds because the root replies.
    updater->AktualisierungMelden(true, adresse, false, true);
    EXPECT_EQ(adresse, Link() + QStringLiteral("verkoSetup1.exe"));
    // last() skips the message that the logging search above left in FUi.
    EXPECT_EQ(Meldungen().last(),
              QStringLiteral("Proxy-Test OK|Verko kann Verbindung zum Server 127.0.0.1 herstellen!"));
}

// The weekly kind is set for every row, and still one message is expected each time: unlike the
// program search, the report search does not go silent in that kind.
TEST_F(UpdaterModulTest, ReportSearchMessagesInEveryKind) {
    struct Case {
        const char* name;
        bool recht, neu, erreichbar;
        QString erwartet;
    };
    const QString bu = QStringLiteral("Berichts-Update|");
    const Case cases[] = {
        {"new with right", true, true, true, bu + QStringLiteral("Es liegen neue Berichte vor (Version 7).")},
        {"new without right", false, true, true,
         bu + QStringLiteral("Es liegen neue Berichte vor. Bitte informieren Sie Ihren Verko-Administrator.")},
        {"none new", true, false, true, bu + QStringLiteral("Es liegen keine neuen Berichte vor.")},
        {"unreachable", true, false, false,
         bu + QStringLiteral("Verko kann keine Verbindung zum Server 127.0.0.1 herstellen")},
    };
    for (const Case& c : cases) {
        TTestHttpServer server;
        server.Antwort(QStringLiteral("/"), 200);
        if (c.neu)
            server.Antwort(QStringLiteral("/verko/verkoBerichte7.exe"), 200);
        // The unreachable row swaps in a closed port; the server created above then receives
        // nothing.
        const QString basis =
            c.erreichbar ? server.Basis() : QStringLiteral("http://127.0.0.1:%1").arg(UnbenutzterPort());
        const std::unique_ptr<TOptions> options = Optionen(basis + QStringLiteral("/verko/"));
        ScriptedUserInteraction ui;
        TUpdaterModul updater(*options, ui, [] { return tProxyRec(); });
        updater.SetUpdateSucheArt(usaWocheOhneInfo);
        QString adresse;
        EXPECT_FALSE(updater.AktualisierungBerichteMelden(c.recht, adresse, true)) << c.name;
        EXPECT_EQ(adresse, basis + QStringLiteral("/verko/verkoBerichte7.exe")) << c.name;
        ASSERT_EQ(ui.Calls().size(), 1u) << c.name;
        // Compared as a whole: for an unreachable server the report search names the host but,
        // unlike the program search, adds no error reason.
        EXPECT_EQ(ui.Calls()[0].caption + u'|' + ui.Calls()[0].text, c.erwartet) << c.name;
    }
}

TEST_F(UpdaterModulTest, SwitchedOffConnectionRefusesSearchesAndIsNeverDue) {
    FProxy.ProxyArt = -1;
    const std::unique_ptr<TOptions> options = Optionen(Link());
    const auto updater = Updater(*options);
    QString adresse;
    // Caught by hand because the text matters as well as the type; FAIL() ends the test if no
    // exception comes.
    try {
        updater->AktualisierungMelden(true, adresse, false, false);
        FAIL() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Die Verko-Internetverbindung ist deaktiviert!"));
    }
    EXPECT_THROW(updater->AktualisierungBerichteMelden(true, adresse, false), Exception);
    QString ergebnis;
    // The connection check does not throw like the searches: it returns false and hands the same
    // sentence back in ergebnis.
    EXPECT_FALSE(updater->PruefeInternetVerbindung(ergebnis));
    EXPECT_EQ(ergebnis, QStringLiteral("Die Verko-Internetverbindung ist deaktiviert!"));
    EXPECT_FALSE(updater->PruefeInternetVerbindungFuerSchuldatenAbgleich());
    // 1 January lies before 15 March, so the monthly search would be due; usaKeine can then come
    // only from the switched-off connection.
    options->SetWebNextCheck(TDateTime::EncodeDate(2026, 1, 1));
    EXPECT_EQ(updater->AutoAktualisierung(TDateTime::EncodeDate(2026, 3, 15)), usaKeine);
    // Proves that the refusals come before any network access, and without a message of the
    // updater's own.
    EXPECT_TRUE(FServer.Anfragen.isEmpty());
    EXPECT_TRUE(FUi.Calls().empty());
}

TEST_F(UpdaterModulTest, NoSearchIsDueWithoutUpdateServer) {
    const std::unique_ptr<TOptions> options = Optionen(QString());
    const auto updater = Updater(*options);
    options->SetWebNextCheck(TDateTime::EncodeDate(2026, 1, 1));
    EXPECT_EQ(updater->AutoAktualisierung(TDateTime::EncodeDate(2026, 3, 15)), usaKeine);
    // The proxy test and the options' test buttons say that no server is set, instead of a host without a name.
    const QString keinServer =
        QStringLiteral("Es ist kein Update-Server eingerichtet. Die Suche nach Updates ist daher nicht möglich.");
    // This overload shows the outcome as a message; the one below with a QString returns it to the
    // caller without showing it.
    EXPECT_FALSE(updater->PruefeInternetVerbindung(true));
    EXPECT_EQ(Meldungen(), QStringList{QStringLiteral("Proxy-Test Fehler|") + keinServer});
    QString ergebnis;
    EXPECT_FALSE(updater->PruefeInternetVerbindung(ergebnis));
    EXPECT_EQ(ergebnis, keinServer);
    EXPECT_TRUE(FServer.Anfragen.isEmpty());
    // The counterpart: the same two dates with a server entered make the monthly search due, so
    // the usaKeine above is owed to the empty link.
    const std::unique_ptr<TOptions> mitServer = Optionen(Link());
    const auto updater2 = Updater(*mitServer);
    mitServer->SetWebNextCheck(TDateTime::EncodeDate(2026, 1, 1));
    EXPECT_EQ(updater2->AutoAktualisierung(TDateTime::EncodeDate(2026, 3, 15)), usaMonatMitInfo);
    // AutoAktualisierung also stores the kind it returns, and AutoSuche, which takes no kind,
    // depends on that.
    EXPECT_EQ(updater2->UpdateSucheArt(), usaMonatMitInfo);
}

TEST_F(UpdaterModulTest, MonthlySearchFindingAllCurrentAdvancesTheSchedule) {
    // Only the root answers, so neither installer 24 nor report installer 7 is found.
    FServer.Antwort(QStringLiteral("/"), 200);
    const std::unique_ptr<TOptions> options = Optionen(Link());
    const TDateTime heute = TDateTime::EncodeDate(2026, 3, 15);
    options->SetWebNextCheck(TDateTime::EncodeDate(2026, 3, 1));
    options->SetWebNextSilentCheck(TDateTime::EncodeDate(2026, 3, 2));
    const auto updater = Updater(*options);
    // Has to run before AutoSuche, since it sets the kind of search. Both dates have passed here,
    // and the monthly search wins.
    ASSERT_EQ(updater->AutoAktualisierung(heute), usaMonatMitInfo);
    EXPECT_FALSE(updater->AutoSuche(true, heute));
    // The program search reports first, the report search second.
    EXPECT_EQ(Meldungen(), (QStringList{QStringLiteral("Programm-Update|") + kAktuell,
                                        QStringLiteral("Berichts-Update|Es liegen keine neuen Berichte vor.")}));
    // From 15 March the monthly date moves to the first of the next month, and the weekly one to
    // six days after that, 7 April, so that no weekly search follows right behind the monthly one.
    EXPECT_EQ(options->WebNextCheck(), TDateTime::EncodeDate(2026, 4, 1));
    EXPECT_EQ(options->WebNextSilentCheck(), TDateTime::EncodeDate(2026, 4, 7));
    // Written to the file: a new start reads the dates.
    TOptions neu(npVerko);
    neu.Read();
    EXPECT_EQ(neu.WebNextCheck(), TDateTime::EncodeDate(2026, 4, 1));

    // December runs into January; a later weekly date stays.
    options->SetWebNextCheck(TDateTime::EncodeDate(2026, 12, 1));
    options->SetWebNextSilentCheck(TDateTime::EncodeDate(2027, 1, 20));
    // Called directly, without a search. Six days after 1 January would be 7 January; the weekly
    // date of 20 January is later and must not be pulled back.
    updater->UpdateAutoAktualisierung(TDateTime::EncodeDate(2026, 12, 16));
    EXPECT_EQ(options->WebNextCheck(), TDateTime::EncodeDate(2027, 1, 1));
    EXPECT_EQ(options->WebNextSilentCheck(), TDateTime::EncodeDate(2027, 1, 20));
}

TEST_F(UpdaterModulTest, MonthlySearchFindingANewVersionKeepsTheSchedule) {
    FServer.Antwort(QStringLiteral("/"), 200);
    // The program is up to date and only the reports are new: one find is enough to hold the date.
    FServer.Antwort(QStringLiteral("/verko/verkoBerichte7.exe"), 200);
    const std::unique_ptr<TOptions> options = Optionen(Link());
    options->SetWebNextCheck(TDateTime::EncodeDate(2026, 3, 1));
    const auto updater = Updater(*options);
    updater->AutoAktualisierung(TDateTime::EncodeDate(2026, 3, 15));
    updater->AutoSuche(true, TDateTime::EncodeDate(2026, 3, 15));
    // The date stays at 1 March, already past, so the monthly search is due again at the next
    // start.
    EXPECT_EQ(options->WebNextCheck(), TDateTime::EncodeDate(2026, 3, 1));
}

TEST_F(UpdaterModulTest, WeeklySearchIsSilentAndMovesTheWeeklyDate) {
    FServer.Antwort(QStringLiteral("/"), 200);
    const std::unique_ptr<TOptions> options = Optionen(Link());
    // The monthly date is still ahead and the weekly one has passed, which leaves the weekly
    // search as the one due.
    options->SetWebNextCheck(TDateTime::EncodeDate(2026, 4, 1));
    options->SetWebNextSilentCheck(TDateTime::EncodeDate(2026, 3, 10));
    const auto updater = Updater(*options);
    const TDateTime heute = TDateTime::EncodeDate(2026, 3, 15);
    ASSERT_EQ(updater->AutoAktualisierung(heute), usaWocheOhneInfo);
    updater->AutoSuche(true, heute);
    EXPECT_TRUE(FUi.Calls().empty()) << FUi.Transcript().toStdString();
    // Six days after the day of the search: 15 + 6 = 21 March. The monthly date is left alone.
    EXPECT_EQ(options->WebNextSilentCheck(), TDateTime::EncodeDate(2026, 3, 21));
    EXPECT_EQ(options->WebNextCheck(), TDateTime::EncodeDate(2026, 4, 1));
    // Only the program installer was probed, and the server itself.
    ASSERT_EQ(FServer.Anfragen.size(), 2);
    EXPECT_EQ(FServer.Anfragen[0].ziel, "/verko/verkoSetup24.exe");
    EXPECT_EQ(FServer.Anfragen[1].ziel, "/");
}

TEST_F(UpdaterModulTest, ManualProxyCarriesTheSearchWithItsLogin) {
    // A second test server plays the proxy. Names under .invalid do not resolve, so the search can
    // succeed only if it really goes through it.
    TTestHttpServer proxy;
    proxy.ProxyLogin("verwaltung", "s3cret");
    proxy.Antwort(QStringLiteral("/verko/verkoSetup24.exe"), 200);
    FProxy.ProxyArt = 2;
    FProxy.ProxyIP = QStringLiteral("127.0.0.1");
    FProxy.ProxyPort = proxy.Port();
    FProxy.ProxyBenutzer = QStringLiteral("verwaltung");
    FProxy.ProxyPasswort = QStringLiteral("s3cret");
    const std::unique_ptr<TOptions> options = Optionen(QStringLiteral("http://updates.verko.invalid/verko/"));
    options->SetWebNextCheck(TDateTime::EncodeDate(2026, 3, 1));
    const auto updater = Updater(*options);
    updater->AutoAktualisierung(TDateTime::EncodeDate(2026, 3, 15));
    updater->AutoSuche(true, TDateTime::EncodeDate(2026, 3, 15));
    EXPECT_EQ(updater->UpdaterComp(), ucIndy);
    ASSERT_FALSE(Meldungen().isEmpty());
    EXPECT_EQ(Meldungen().first(), QStringLiteral("Programm-Update|") + kNeueVersion);
    ASSERT_FALSE(proxy.Anfragen.isEmpty());
    // One request with the login is enough, since an HTTP client may ask without it first and
    // repeat the request after the proxy's challenge.
    bool mitLogin = false;
    for (const THttpAnfrage& anfrage : proxy.Anfragen) {
        // A client sends a proxy the full address instead of the bare path, which shows that the
        // request was meant for the proxy.
        EXPECT_TRUE(anfrage.ziel.startsWith("http://updates.verko.invalid/")) << anfrage.ziel.constData();
        mitLogin = mitLogin ||
                   anfrage.kopf.value("proxy-authorization") == "Basic " + QByteArray("verwaltung:s3cret").toBase64();
    }
    EXPECT_TRUE(mitLogin);
}

TEST_F(UpdaterModulTest, SystemSettingsReachTheServerThroughHttpProxy) {
    TTestHttpServer proxy;
    proxy.Antwort(QStringLiteral("/"), 200);
    FProxy.ProxyArt = 1;
    // The variable applies to the whole process, so its old value is kept and put back once the
    // check has run.
    const QByteArray vorher = qgetenv("http_proxy");
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.Port()).toLatin1());
    const std::unique_ptr<TOptions> options = Optionen(QStringLiteral("http://updates.verko.invalid/verko/"));
    const auto updater = Updater(*options);
    QString ergebnis;
    const bool ok = updater->PruefeInternetVerbindung(ergebnis);
    // Comes before the expectations because the ASSERT further down can leave the test early. An
    // empty old value is treated as not set.
    vorher.isEmpty() ? qunsetenv("http_proxy") : qputenv("http_proxy", vorher);
    EXPECT_TRUE(ok) << ergebnis.toStdString();
    EXPECT_EQ(ergebnis, QStringLiteral("OK."));
    EXPECT_EQ(updater->UpdaterComp(), ucIE);
    // The connection check needs a single request, for the server's root, and asks for no
    // installer.
    ASSERT_EQ(proxy.Anfragen.size(), 1);
    EXPECT_EQ(proxy.Anfragen[0].ziel, "http://updates.verko.invalid/");
}

} // namespace
} // namespace verko::test
