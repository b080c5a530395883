// The school frame's comparison with the state school register, against a register and an update server in the
// test: taken-over values shown as unsaved changes, an up-to-date school, an unknown and the reserved school
// number, an error status, a refused connection, a failed connection check, a school with unsaved changes and the
// missing register address. Nothing leaves the machine.
#include "EditingDbTest.h"

#include "editing/SchuleEditFrame.h"
#include "exchange/JSONSchule.h"
#include "model/Options.h"
#include "model/Schule.h"
#include "network/WebDownload.h"
#include "shell/UpdaterModul.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestHttpServer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>

namespace verko::test {
namespace {

const QString kPfad = QStringLiteral("/db/schulen/schule_json.php");
const QByteArray kRegister = R"({"success":true,"schulnr":"00123","name":"Schule am Berg","strasse":"Bergweg 1",
    "plz":"30159","Ort":"Hannover","telefon":"","aSchulgliederung":["GS","HS"]})";

// Port 0 lets the system pick an unused port, and the socket closes again when the local server is
// destroyed on return. A connection to that number is then refused, as long as no other program
// has taken the port in the meantime.
int FreierSchulPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

class SchuleSchuldatenTest : public EditingDbTest {
protected:
    SchuleSchuldatenTest() {
        // Name, address, postcode and town all differ from kRegister, and the telephone number is
        // filled where the register's is empty. The row with Id 1 must already exist, because an
        // UPDATE adds none.
        Exec("UPDATE schule SET Name = 'Alte Schule', Adresse = 'Am Markt 1', PLZ = 29221, Ort = 'Celle', "
             "Telefon = '05141 9' WHERE Id = 1");
        server.Antwort(QStringLiteral("/"), 200);
        // JSONSchule() hands out a shared object that outlives a test, so an earlier answer is
        // cleared before it can be compared with this school.
        JSONSchule().JSONDocument().SetJsonText(QString());
        JSONSchule().ClearAll();
    }
    // The registered updater is a member of this fixture, so its pointer is withdrawn before the
    // member is destroyed. The frame is reset before its content is removed, so no unsaved changes
    // are left at that point; it is null when a test has released it already.
    ~SchuleSchuldatenTest() override {
        SetUpdaterModul(nullptr);
        if (frame) {
            frame->Zuruecksetzen();
            frame->SetContent(nullptr);
        }
    }

    // The frame on options with that school number and register, the updater checking the update server of the
    // test; the school shown.
    void Zeige(const QString& schulnummer, const QString& register_) {
        QFile ini(dir.filePath("Verko.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // arg() with several strings replaces %1 to %3 in a single pass, so a percent sign inside
        // an address is not taken for another placeholder.
        ini.write(QStringLiteral("[Schule]\r\nSchulnummer=%1\r\nSchulregisterAdresse=%2\r\n[Updater]\r\n"
                                 "WebUpdateLink=%3\r\n")
                      .arg(schulnummer, register_, updateLink)
                      .toUtf8());
        ini.close();
        optionen = std::make_unique<TOptions>(npVerko, QStringList{QStringLiteral("/config=") + ini.fileName()});
        optionen->Read();
        updater = std::make_unique<TUpdaterModul>(*optionen, user, [] { return tProxyRec(); });
        updater->SetZeitlimitMs(5000);
        // On a second call the assignment above has destroyed the updater registered until now, so
        // the new one has to be registered before a comparison runs.
        SetUpdaterModul(updater.get());
        frame = std::make_unique<TSchuleEditFrame>(&user);
        frame->SetOptionen(*optionen);
        frame->Download().SetZeitlimitMs(5000);
        schule = AppData().Schule();
        frame->SetContent(schule);
    }
    // The tests look at the outcome directly after this call, so the download and the comparison
    // have to be finished when trigger() returns.
    void Aktualisieren() { frame->findChild<QAction*>("actSorvoDatenUebernehmen")->trigger(); }
    QString Angezeigt(const char* name) const { return frame->findChild<QLineEdit*>(name)->text(); }
    // The update server of the test is the same server, so only targets beginning with kPfad
    // count; each test of a target adds 0 or 1.
    int RegisterAnfragen() const {
        int anzahl = 0;
        for (const THttpAnfrage& anfrage : server.Anfragen)
            anzahl += anfrage.ziel.startsWith(kPfad.toUtf8());
        return anzahl;
    }

    QTemporaryDir dir;
    TTestHttpServer server;
    // Members are initialised in the order they are declared, so server has to stand above this
    // line.
    QString updateLink = server.Basis() + QStringLiteral("/verko/");
    ScriptedUserInteraction user;
    std::unique_ptr<TOptions> optionen;
    std::unique_ptr<TUpdaterModul> updater;
    // Declared after the user interaction and the options it is given, so it is destroyed before
    // them.
    std::unique_ptr<TSchuleEditFrame> frame;
    TSchule* schule = nullptr;
};

TEST_F(SchuleSchuldatenTest, TheRegistersValuesAreShownAsUnsavedChanges) {
    server.Antwort(kPfad, 200, kRegister);
    Zeige(QStringLiteral("123"), server.Basis());
    Aktualisieren();

    ASSERT_EQ(RegisterAnfragen(), 1);
    // The number 123 from the ini file is padded to five digits in the query.
    EXPECT_TRUE(server.Anfragen.last().ziel.endsWith("?schulnr=00123"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    EXPECT_TRUE(frame->IstGeaendert());
    EXPECT_EQ(Angezeigt("oaeName"), QStringLiteral("Schule am Berg"));
    EXPECT_EQ(Angezeigt("oaleAdresse"), QStringLiteral("Bergweg 1"));
    EXPECT_EQ(Angezeigt("oaleOrt"), QStringLiteral("Hannover"));
    EXPECT_EQ(Angezeigt("oaleTelefon"), QStringLiteral("05141 9")) << "an empty value clears nothing";
    EXPECT_EQ(schule->PLZ(), 30159);
    EXPECT_EQ(Scalar("SELECT Name FROM schule WHERE Id = 1"), QStringLiteral("Alte Schule")) << "saving is the user's";

    // With the changes unsaved a second comparison takes nothing over and says nothing.
    Aktualisieren();
    EXPECT_EQ(RegisterAnfragen(), 2);
    EXPECT_TRUE(user.Calls().empty());

    ASSERT_TRUE(frame->Speichern());
    EXPECT_EQ(Scalar("SELECT CONCAT(Name, '|', Adresse, '|', PLZ, '|', Ort) FROM schule WHERE Id = 1"),
              QStringLiteral("Schule am Berg|Bergweg 1|30159|Hannover"));
    // Now the school holds the register's values.
    Aktualisieren();
    // The register's empty telephone still differs from the stored 05141 9, yet the school counts
    // as up to date: an empty value is no difference.
    EXPECT_EQ(user.Texts(TUserCallKind::Inform), QStringList({"Die Schuldaten sind aktuell."}));
    EXPECT_FALSE(frame->IstGeaendert());
}

TEST_F(SchuleSchuldatenTest, OutcomesThatChangeNothing) {
    struct Case {
        const char* name;
        const char* schulnummer;
        int status; // the register's answer; 0: its address refuses the connection
        QByteArray antwort;
        bool verbindung; // the updater's connection check succeeds
        int anfragen;    // requests to the register
        QStringList meldungen;
    };
    // The last three cases hold the valid kRegister, so a name taken over by mistake would show.
    // An error status counts as a failure whatever the body holds, and the reserved number gets
    // its message even with an answer that is no JSON.
    const Case cases[] = {
        {"unknown school number",
         "123",
         200,
         R"({"success":false})",
         true,
         1,
         {"Die Schulnummer 00123 ist auf dem Sorvo-Server nicht bekannt. Bitte korrigieren Sie ihre Schulnummer."}},
        {"the reserved school number",
         "44404",
         200,
         "<html>nicht gefunden</html>",
         true,
         1,
         {"Die Schulnummer 44404 ist reserviert für Testinstallationen bzw. Auslandsschulen. Daher ist kein Abgleich "
          "mit den Schuldaten auf dem Sorvo-Server möglich."}},
        {"an error status", "123", 500, kRegister, true, 1, {}},
        {"a refused connection", "123", 0, kRegister, true, 0, {}},
        {"the connection check fails", "123", 200, kRegister, false, 0, {}},
    };
    for (const Case& c : cases) {
        // The server is shared by the cases, so its list is emptied to let the count start at 0
        // for each.
        server.Anfragen.clear();
        server.Antwort(kPfad, c.status ? c.status : 200, c.antwort);
        updateLink = c.verbindung ? server.Basis() + QStringLiteral("/verko/")
                                  : QStringLiteral("http://127.0.0.1:%1/verko/").arg(FreierSchulPort());
        const QString register_ =
            c.status ? server.Basis() : QStringLiteral("http://127.0.0.1:%1").arg(FreierSchulPort());
        const size_t vorher = user.Calls().size();
        Zeige(QString::fromUtf8(c.schulnummer), register_);
        Aktualisieren();
        EXPECT_EQ(RegisterAnfragen(), c.anfragen) << c.name;
        QStringList meldungen;
        for (size_t i = vorher; i < user.Calls().size(); ++i)
            meldungen << user.Calls()[i].text;
        EXPECT_EQ(meldungen, c.meldungen) << c.name;
        EXPECT_FALSE(frame->IstGeaendert()) << c.name;
        EXPECT_EQ(Angezeigt("oaeName"), QStringLiteral("Alte Schule")) << c.name;
        // The frame goes before the next Zeige replaces the options and the updater. It holds no
        // changes here, so no reset is needed.
        frame->SetContent(nullptr);
        frame.reset();
    }
}

TEST_F(SchuleSchuldatenTest, WithoutARegisterAddressNothingIsAsked) {
    // The register would answer, so the zero requests below come from the empty address alone.
    server.Antwort(kPfad, 200, kRegister);
    Zeige(QStringLiteral("123"), QString());
    EXPECT_FALSE(frame->findChild<QAction*>("actSorvoDatenUebernehmen")->isEnabled());
    // Started all the same (as the main window does): the download fails and nothing changes.
    TSchuleEditFrame::SchuldatenUebernehmen(frame->Download(), *optionen);
    EXPECT_EQ(RegisterAnfragen(), 0);
    EXPECT_TRUE(user.Calls().empty());
    EXPECT_FALSE(frame->IstGeaendert());
}

TEST_F(SchuleSchuldatenTest, TheFrameAtItsDefaultSize) {
    server.Antwort(kPfad, 200, kRegister);
    Zeige(QStringLiteral("123"), server.Basis());
    frame->show();
    EXPECT_TRUE(verko::test::Screenshot(*frame, QStringLiteral("SchuleEditFrame")));
    auto* button = frame->findChild<QWidget*>("btnSorvoDatenUebernehmen");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
}

} // namespace
} // namespace verko::test
