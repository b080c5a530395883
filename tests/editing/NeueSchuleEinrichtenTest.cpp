// A new school set up from an empty database through the program's commands alone, as a school office does it:
// the window, its frames and the Edit-menu module as the program's start joins them, the user clicking the tree
// and typing into the frames: the school's name, the first school year (its designation proposed and typed), and
// a branch refused with the name of the menu entry that makes the school forms it needs.
#include "controls/ObjectAwareEdit.h"
#include "controls/VirtualObjectTree.h"
#include "editing/BearbeitenDatenModul.h"
#include "editing/EditingFrames.h"
#include "editing/SchuljahrEditFrame.h"
#include "base/TextEncryption.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/BenutzerEditForm.h"
#include "shell/DetailViewHost.h"
#include "shell/MainForm.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace verko::test {
namespace {

class NeueSchuleEinrichtenTest : public ::testing::Test {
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
    }

    void TearDown() override {
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    TObjectTreeNode* Knoten(TMainForm& form, const char* klasse) {
        return form.Tree().FindNode([klasse](TObjectTreeNode* node) {
            return node->Object() && node->Object()->ClassName() == QLatin1String(klasse);
        });
    }
    // A left click on the node's row, as the user selects it.
    void Klick(TMainForm& form, TObjectTreeNode* node) {
        ASSERT_TRUE(node);
        TVirtualObjectTree& tree = form.Tree();
        tree.scrollTo(tree.Model().IndexOf(node));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree.visualRect(tree.Model().IndexOf(node)).center());
        QCoreApplication::processEvents();
    }
    // The node's popup as a right click opens it, the entry chosen with Return.
    void Popup(TMainForm& form, TObjectTreeNode* node, const char* eintrag) {
        ASSERT_TRUE(node) << eintrag;
        TVirtualObjectTree& tree = form.Tree();
        tree.scrollTo(tree.Model().IndexOf(node));
        Q_EMIT tree.customContextMenuRequested(tree.visualRect(tree.Model().IndexOf(node)).center());
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup) << eintrag;
        QAction* action = popup->findChild<QAction*>(QLatin1String(eintrag));
        if (!action)
            action = form.findChild<QAction*>(QLatin1String(eintrag));
        ASSERT_TRUE(action && popup->actions().contains(action) && action->isEnabled()) << eintrag;
        popup->setActiveAction(action);
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Types into the frame's object-aware edit, ends the entry with Return and clicks "Speichern".
    static void TippenUndSpeichern(QWidget* frame, const char* feld, const QString& text) {
        auto* edit = frame->findChild<TObjectAwareLabeledEdit*>(QLatin1String(feld));
        ASSERT_TRUE(edit) << feld;
        ASSERT_TRUE(edit->isEnabled()) << feld;
        // A closed popup leaves the window inactive offscreen; the user's window is the active one.
        frame->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->window()));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        auto* speichern = frame->window()->findChild<QPushButton*>(QStringLiteral("btnStore"));
        ASSERT_TRUE(speichern);
        // The button follows the frame's state in the window's idle update.
        for (int i = 0; i < 20 && !speichern->isEnabled(); ++i)
            QTest::qWait(50);
        ASSERT_TRUE(speichern->isEnabled()) << feld;
        QTest::mouseClick(speichern, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QString Wert(const char* sql) { return db.Scalar(QString::fromUtf8(sql)).toString(); }

    TestDatabase db;
    ScriptedUserInteraction user;
};

TEST_F(NeueSchuleEinrichtenTest, ANewSchoolIsSetUpThroughTheCommandsAlone) {
    TBearbeitenDatenModul bearbeiten;
    bearbeiten.BenutzerDialog = &TBenutzerEditForm::BenutzerBearbeiten;
    TMainForm form(Options(), &user);
    bearbeiten.SetMainForm(form);
    form.SetBearbeitenModul(&bearbeiten);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();

    // The school's name in its frame.
    Klick(form, Knoten(form, "TSchule"));
    QWidget* frame = form.DetailViewHost().Frame();
    ASSERT_TRUE(frame) << "the school's frame";
    TippenUndSpeichern(frame, "oaeName", QStringLiteral("Grundschule am See"));
    EXPECT_EQ(Wert("SELECT Name FROM schule WHERE Id = 1"), QStringLiteral("Grundschule am See"))
        << user.Transcript().toStdString();

    // The first school year: proposed from today's date, the user types the year he wants and saves.
    Popup(form, Knoten(form, "TSchuljahrListe"), "miNeuesSchuljahr");
    frame = form.DetailViewHost().Frame();
    ASSERT_TRUE(qobject_cast<TSchuljahrEditFrame*>(frame)) << user.Transcript().toStdString();
    EXPECT_EQ(frame->findChild<TObjectAwareLabeledEdit*>("oaeBezeichnung")->text(),
              TSchuljahrEditFrame::VorgeschlageneBezeichnung(nullptr, QDate::currentDate()));
    TippenUndSpeichern(frame, "oaeBezeichnung", QStringLiteral("2026/27"));
    EXPECT_EQ(Wert("SELECT CONCAT(Bezeichnung, ':', Aktuell) FROM schuljahr WHERE Id > 0"), QStringLiteral("2026/27:1"))
        << user.Transcript().toStdString();

    // A branch needs a school form of the school: the refusal says where they are made.
    Popup(form, Knoten(form, "TSchuljahr"), "miNeueSchulgliederung");
    ASSERT_FALSE(user.Texts(TUserCallKind::Inform).isEmpty());
    EXPECT_TRUE(user.Texts(TUserCallKind::Inform).last().contains(QStringLiteral("\"Schulformen bearbeiten...\"")))
        << user.Transcript().toStdString();

    user.Answer(TUserAnswer::Yes);
    form.close();
}

} // namespace
} // namespace verko::test
