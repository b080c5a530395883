#pragma once
// The program's window on the test server as the school office uses it: the stored options log the administrator
// in, a click on a node of the navigation tree shows its frame, a click on a page's tab opens the page, and Ctrl+S
// with the focus where the user left it runs the window's save road. Each case fills its own school before the
// window starts.
#include "base/TextEncryption.h"
#include "controls/ObjectTreeModel.h"
#include "controls/VirtualObjectTree.h"
#include "editing/BearbeitenDatenModul.h"
#include "editing/EditingFrames.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/DetailView.h"
#include "shell/DetailViewHost.h"
#include "shell/MainForm.h"
#include "support/AdminAnmeldung.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>
#include <memory>

namespace verko::test {

class HauptfensterTest : public ::testing::Test {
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
        AdminAnmeldungEinstellen(options, server, db.Name());
        options.SetFilterName(QString());
        options.SetAbgaengerAusblenden(false);
        db.Exec(AdminKennwortSQL());
    }

    void TearDown() override {
        form.reset();
        bearbeiten.reset();
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    // The window at the size of an office screen, logged in, with the catalogue commands of the Edit menu as the
    // program places them.
    void Starten() {
        bearbeiten = std::make_unique<TBearbeitenDatenModul>();
        form = std::make_unique<TMainForm>(Options(), &user);
        bearbeiten->SetMainForm(*form);
        form->SetBearbeitenModul(bearbeiten.get());
        form->resize(1580, 960);
        ShowActive(*form);
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->BenutzerActive()) << user.Transcript().toStdString();
    }

    // The window active again after a dialog or menu closed (the offscreen platform does not hand the activation
    // back to it by itself).
    void Aktivieren() { ShowActive(*form); }

    // A click on the menu bar's menu, then on the entry of that text (without "&").
    void Menue(const QString& menue, const QString& eintrag) {
        Aktivieren();
        QMenuBar* leiste = form->menuBar();
        QAction* oben = nullptr;
        for (QAction* a : leiste->actions())
            if (a->text().remove(u'&') == menue)
                oben = a;
        ASSERT_TRUE(oben && oben->isVisible()) << menue.toStdString();
        QTest::mouseClick(leiste, Qt::LeftButton, Qt::NoModifier, leiste->actionGeometry(oben).center());
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup) << menue.toStdString() << " opens no menu";
        for (QAction* a : popup->actions())
            if (a->isVisible() && a->text().remove(u'&') == eintrag) {
                ASSERT_TRUE(a->isEnabled()) << eintrag.toStdString() << " is disabled";
                QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(a).center());
                QCoreApplication::processEvents();
                return;
            }
        popup->close();
        FAIL() << menue.toStdString() << " has no entry " << eintrag.toStdString();
    }

    // A click on the tree's node of the object with that identifier; the frame it shows.
    IDetailView* Waehlen(qint64 id) {
        TVirtualObjectTree& tree = form->Tree();
        TObjectTreeNode* node =
            tree.FindNode([id](TObjectTreeNode* n) { return n->Object() && n->Object()->OID().AsInteger() == id; });
        EXPECT_TRUE(node) << "no node for " << id;
        if (!node)
            return nullptr;
        ClickCell(tree, tree.Model().IndexOf(node));
        QCoreApplication::processEvents();
        return form->DetailViewHost().DetailView();
    }

    // A click on the tab of that caption.
    static void Seite(QTabWidget& tabs, const QString& caption) {
        for (int i = 0; i < tabs.count(); ++i)
            if (tabs.tabText(i) == caption) {
                ASSERT_TRUE(tabs.isTabVisible(i)) << caption.toStdString();
                QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, Qt::NoModifier, tabs.tabBar()->tabRect(i).center());
                ASSERT_EQ(tabs.currentIndex(), i) << caption.toStdString();
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no page " << caption.toStdString();
    }

    // Ctrl+S where the focus is now, as the user presses it.
    void Speichern() {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "no control has the focus";
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    QString Scalar(const QString& sql) { return db.Scalar(sql).toString(); }

    TestDatabase db;
    ScriptedUserInteraction user;
    std::unique_ptr<TBearbeitenDatenModul> bearbeiten;
    std::unique_ptr<TMainForm> form;
};

} // namespace verko::test
