// Ctrl+S pressed in the pupil frame's birth date while the program's window shows it, as the program's start joins
// window and frames: the window's shortcut runs the host's save with the focus still in the field. A half-typed
// or out-of-range date is refused with the field's name and nothing is written; a good one is taken and saved.
#include "base/TextEncryption.h"
#include "controls/DateEdit.h"
#include "controls/VirtualObjectTree.h"
#include "editing/EditingFrames.h"
#include "editing/SchuelerFrame.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/DetailViewHost.h"
#include "shell/MainForm.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

namespace verko::test {
namespace {

class HauptfensterSpeichernTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
        RegisterEditingFrames();
    }

    void SetUp() override {
        const TestServer& server = db.Server();
        TOptions& options = Options();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(db.Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        options.SetDatabaseIsService(true);
        options.SetAutoLogon(true);
        options.SetBenutzerName(QStringLiteral("Admin"));
        options.SetBenutzerPassword(QStringLiteral("geheim12"));
        options.SetBenutzerAutoLogon(true);
        options.SetSchuljahr(QString());
        options.SetNurLaufendesSchuljahr(false);
        options.SetFilterName(QString());
        options.SetAbgaengerAusblenden(false);
        db.Exec(QStringLiteral("UPDATE benutzer SET Passwort = '%1' WHERE Id = 1")
                    .arg(EncryptString(QStringLiteral("geheim12"))));
        db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (212, '5b', 5, 21)");
        db.Exec("INSERT INTO person (Id, Rufname, Nachname, Vornamen, Geschlecht, Geburtsdatum) VALUES "
                "(601, 'Ole', 'Christ', 'Ole', 'm', '2013-05-04')");
        db.Exec("INSERT INTO schueler (Id) VALUES (601)");
        db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (7001, 601, 212, 0)");
    }

    void TearDown() override {
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    TestDatabase db;
    ScriptedUserInteraction user;
};

TEST_F(HauptfensterSpeichernTest, CtrlSInATypedDateRunsTheHostsSaveAndRefusesABadDate) {
    TMainForm form(Options(), &user);
    form.resize(1580, 960);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    TVirtualObjectTree& tree = form.Tree();
    TObjectTreeNode* ole = tree.FindNode(
        [](TObjectTreeNode* node) { return node->Object() && node->Object()->OID().AsInteger() == 7001; });
    ASSERT_TRUE(ole);
    tree.scrollTo(tree.Model().IndexOf(ole));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree.visualRect(tree.Model().IndexOf(ole)).center());
    QCoreApplication::processEvents();
    auto* frame = dynamic_cast<TSchuelerFrame*>(form.DetailViewHost().DetailView());
    ASSERT_TRUE(frame) << user.Transcript().toStdString();
    frame->findChild<QTabWidget*>(QStringLiteral("pcSchueler"))->setCurrentIndex(0);
    auto* datum = frame->findChild<TDateEdit*>(QStringLiteral("edGeburtsdatum"));
    ASSERT_TRUE(datum);

    struct TFall {
        const char* tippen;
        const char* gespeichert; // nullptr: refused
    } faelle[] = {{"14.05.2o13", nullptr}, {"01.01.2031", nullptr}, {"14.05.2014", "2014-05-14"}};
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.tippen);
        const QString vorher = db.Scalar("SELECT Geburtsdatum FROM person WHERE Id = 601").toString();
        const qsizetype fehlerVorher = user.Texts(TUserCallKind::Error).size();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        datum->setFocus();
        datum->selectAll();
        QTest::keyClick(datum, Qt::Key_Delete);
        QTest::keyClicks(datum, QString::fromLatin1(f.tippen));
        const QString getippt = datum->text();
        QTest::keyClick(datum, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const QStringList fehler = user.Texts(TUserCallKind::Error).mid(fehlerVorher);
        const QString gespeichert = db.Scalar("SELECT Geburtsdatum FROM person WHERE Id = 601").toString().left(10);
        if (f.gespeichert) {
            EXPECT_TRUE(fehler.isEmpty()) << fehler.join('|').toStdString();
            EXPECT_EQ(gespeichert, QString::fromLatin1(f.gespeichert));
            EXPECT_FALSE(frame->IstGeaendert());
        } else {
            EXPECT_EQ(fehler, QStringList{QStringLiteral("Geburtsdatum: Ungültiges Datum: \"%1\"").arg(getippt)})
                << user.Transcript().toStdString();
            EXPECT_EQ(gespeichert, vorher.left(10)) << "nothing written";
            EXPECT_EQ(datum->text(), getippt) << "the field keeps the text to be mended";
            frame->Zuruecksetzen();
        }
    }
}

} // namespace
} // namespace verko::test
