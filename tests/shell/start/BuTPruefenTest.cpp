// The certificate check of the main window against the test server: after the list of the pupils whose
// education-and-participation certificate has (nearly) run out, a user with the write right is asked whether the
// overview is to be printed; yes runs the overview template of the report folder with the current school year, or
// says that it is missing.
#include "base/TextEncryption.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "persistence/PersistenceTestSupport.h"
#include "shell/BerichtMenuModul.h"
#include "shell/BerichteMenu.h"
#include "shell/DialogTestSupport.h"
#include "shell/MainForm.h"
#include "shell/WartungsBefehle.h"
#include "support/AdminAnmeldung.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Writes down the report commands asked for and how often they ran.
class TUebersichtModul : public IBerichtMenuModul {
public:
    QList<QAction*> BerichtMenuActions() const override { return {}; }
    void CheckRechte(const IRechteProvider*) override {}
    // The text is fixed when the action is created, but it is added to Gelaufen only on
    // triggering, so an action that is built and never run leaves no trace. The lambda holds this
    // without a context object, so the module has to outlive its actions.
    QAction* CreateAction(QObject* owner, const TBerichtEintrag& eintrag) override {
        auto* action = new QAction(eintrag.Caption, owner);
        // File name without folder, school year id and report kind, separated by blanks:
        // Schülerlisten/BuTUebersicht.fr3 with year 10 and kind 0 gives "BuTUebersicht.fr3 10 0".
        const QString text = QFileInfo(eintrag.Datei).fileName() + QLatin1Char(' ') +
                             QString::number(eintrag.SchuljahrId.AsInteger()) + QLatin1Char(' ') +
                             QString::number(eintrag.ReportArt);
        QObject::connect(action, &QAction::triggered, [this, text] { Gelaufen << text; });
        return action;
    }
    QStringList Gelaufen;
};

class BuTPruefenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so that the folder behind both variables lasts until the process ends and not
        // just until this function returns.
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
    }

    void SetUp() override {
        const TestServer& server = TestServer::Get();
        TOptions& options = Options();
        AdminAnmeldungEinstellen(options, server, db.Name());
        options.SetReportPath(berichte.path());
        Sql(AdminKennwortSQL(QStringLiteral("%db.benutzer")));
        // The only year inserted here, marked as current; its id 10 is the number expected in the
        // recorded report text.
        Sql("INSERT INTO %db.schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2015/16', 1)");
        Sql("INSERT INTO %db.person (Id, Nachname, Rufname, Geschlecht, Deleted) VALUES (2, 'Abel', 'Ida', 'w', 0)");
        // The date is counted from the server's own day, so the certificate has five days left
        // whenever the test runs.
        Sql("INSERT INTO %db.schueler (Id, LehrmittelBUT, LehrmittelBUTDatum) VALUES "
            "(2, 2, DATE_ADD(CURRENT_DATE(), INTERVAL 5 DAY))");
    }
    // Also called by the test at the start of each case, so it has to cope with there being
    // nothing left to free.
    void TearDown() override {
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    // Puts the backquoted name of this test's database in place of each %db, so %db.person becomes
    // `name`.person.
    void Sql(const QString& text) { db.Exec(QString(text).replace(QStringLiteral("%db"), "`" + db.Name() + "`")); }
    // Opening for writing creates the file with no content: the cases only need the template to
    // exist, as the recording module never reads it.
    void VorlageAnlegen() {
        ASSERT_TRUE(QDir(berichte.path()).mkpath(QStringLiteral("Schülerlisten")));
        QFile f(QDir(berichte.path()).filePath(QStringLiteral("Schülerlisten/BuTUebersicht.fr3")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir berichte;
    OwnDatabase db;
};

const QString kFrage = QStringLiteral("Soll die Liste der fast abgelaufenen BUT-Bescheinigungen gedruckt werden?");

TEST_F(BuTPruefenTest, ThePrintQuestionRunsTheOverviewWithTheCurrentYear) {
    struct TFall {
        const char* name;
        bool schreibrecht;
        TUserAnswer antwort; // None: no question expected
        bool vorlage;
        QStringList gelaufen;
        QString meldung; // the information after the list, if any
    };
    // The cases share one database and one report folder, so each sets the template and the right
    // explicitly, whichever state the case before left.
    const TFall faelle[] = {
        {"ja", true, TUserAnswer::Yes, true, {"BuTUebersicht.fr3 10 0"}, QString()},
        {"ja ohne Vorlage", true, TUserAnswer::Yes, false, {},
         QStringLiteral("Der Bericht \"BuTUebersicht.fr3\" wurde nicht gefunden!")},
        {"nein", true, TUserAnswer::No, true, {}, QString()},
        {"ohne Schreibrecht", false, TUserAnswer::None, true, {}, QString()},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Drops the application data and the connection of the case before, so that the new window
        // logs in afresh after the right has been changed.
        TearDown();
        if (fall.vorlage)
            VorlageAnlegen();
        else
            QDir(QDir(berichte.path()).filePath(QStringLiteral("Schülerlisten"))).removeRecursively();
        // The second and third case find the row of the first still there; IGNORE lets the
        // repeated insert pass.
        Sql(fall.schreibrecht ? "INSERT IGNORE INTO %db.rollerecht (IdRolle, IdRecht) VALUES (1, 3)"
                              : "DELETE FROM %db.rollerecht WHERE IdRolle = 1 AND IdRecht = 3");
        // The user and the module are declared before the form and so are destroyed after it, as
        // the form keeps pointers to both.
        ScriptedUserInteraction user;
        TUebersichtModul modul;
        TMainForm form(Options(), &user);
        form.SetBerichtModul(&modul);
        form.show();
        // Lets the events queued by showing the window run, so the login can be checked next.
        QCoreApplication::processEvents();
        ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
        if (fall.antwort != TUserAnswer::None)
            user.Answer(fall.antwort);
        QString liste;
        // Set up before the command, which does not return while the modal list is open. If no
        // dialog appears, liste stays empty and the title comparison fails.
        OnModal([&liste](QDialog* dialog) {
            liste = dialog->windowTitle();
            dialog->accept();
        });
        form.WartungsBefehle().DoBUTpruefen();
        EXPECT_EQ(liste, "Bildung-und-Teilhabe-Bescheinigungen");
        EXPECT_EQ(modul.Gelaufen, fall.gelaufen);
        const QString transcript = user.Transcript();
        // Checks both directions: the question must appear where an answer was prepared and must
        // be absent without the write right.
        EXPECT_EQ(transcript.contains(kFrage), fall.antwort != TUserAnswer::None) << transcript.toStdString();
        if (!fall.meldung.isEmpty()) {
            EXPECT_TRUE(transcript.contains(fall.meldung)) << transcript.toStdString();
        }
        form.SetBerichtModul(nullptr);
    }
}

} // namespace
} // namespace verko::test
