// The main window's command "&Daten von Holvan importieren..." offscreen against the test server, over a scripted
// import module: the hidden entry with right 7, the information that ends it, and a run between the emptied tree
// and the refresh that shows what the run stored.
#include "support/AdminAnmeldung.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include "base/TextEncryption.h"
#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/HolvanImportModul.h"
#include "shell/MainForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>

#include <functional>

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Hinweis is the answer about the preconditions, and empty means that they are met. Lauf is called
// in the middle of an import, so a test can look at the window and change the database at that
// moment.
class THolvanImportSkript : public IHolvanImportModul {
public:
    QString Voraussetzungen() override { return Hinweis; }
    void Importieren(QWidget* hauptfenster, IUserInteraction&) override {
        ++Laeufe;
        Fenster = hauptfenster;
        // Calling an empty std::function would throw, so a run without a Lauf is only counted.
        if (Lauf)
            Lauf();
    }
    QString Hinweis;
    int Laeufe = 0;
    QWidget* Fenster = nullptr;
    std::function<void()> Lauf;
};

class HolvanImportBefehlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
    }

    void SetUp() override {
        const TestServer& server = db.Server();
        TOptions& options = Options();
        AdminAnmeldungEinstellen(options, server, db.Name());
        // Options() is shared by the whole process; a filter name left by an earlier test must not
        // reach this window.
        options.SetFilterName(QString());
        db.Exec(AdminKennwortSQL());
        // Year 10 is the test's probe: in the tree before the run, gone while it goes on.
        db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES "
                               "(10, 0, '2015/16', 1)"));
    }

    // Data first, then the connection; db itself is destroyed with the fixture only after this.
    void TearDown() override {
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    static bool BaumZeigtSchuljahr(TMainForm& form, int id) {
        return form.Tree().FindNode([id](TObjectTreeNode* node) {
            return node->Object() && node->Object()->ClassName() == QLatin1String("TSchuljahr") &&
                   node->Object()->OID().AsInteger() == id;
        }) != nullptr;
    }

    TestDatabase db;
};

TEST_F(HolvanImportBefehlTest, TheHiddenCommandRunsTheImportBetweenTheEmptiedTreeAndTheRefresh) {
    ScriptedUserInteraction user;
    THolvanImportSkript modul;
    TMainForm form(Options(), &user);
    form.SetHolvanImportModul(&modul);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    auto* befehl = form.findChild<QAction*>(QStringLiteral("actHolvanImport"));
    ASSERT_NE(befehl, nullptr);
    EXPECT_EQ(befehl->text(), QStringLiteral("&Daten von Holvan importieren..."));
    EXPECT_EQ(befehl->property("Tag").toInt(), 7);
    EXPECT_FALSE(befehl->isVisible());

    // The preconditions' information ends the command.
    modul.Hinweis = QStringLiteral("Um Schüler importieren zu können, müssen die zu importierenden Schulformen "
                                   "ausgewählt werden.");
    // trigger() reaches the action although its entry is hidden. A text in Hinweis must be passed
    // on unchanged and keep Importieren from being called.
    befehl->trigger();
    EXPECT_EQ(modul.Laeufe, 0);
    // Compared with a list of exactly one text, so the login before it must not have shown an
    // information either.
    EXPECT_EQ(user.Texts(TUserCallKind::Inform), QStringList{modul.Hinweis});

    // A run: the tree is empty while it goes on; the refresh afterwards shows the year it stored.
    modul.Hinweis.clear();
    bool baumLeer = false;
    // Called inside trigger(), while the import goes on, so the captured references are still
    // valid. It notes whether year 10 has left the tree and then stores year 20, which only a read
    // after this point can bring into the tree.
    modul.Lauf = [&] {
        baumLeer = !BaumZeigtSchuljahr(form, 10);
        db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES "
                               "(20, 0, '2017/18', 0)"));
    };
    // Year 10 must be visible first, or baumLeer would become true without the tree having been
    // emptied.
    ASSERT_TRUE(BaumZeigtSchuljahr(form, 10));
    befehl->trigger();
    EXPECT_EQ(modul.Laeufe, 1);
    // The import gets the main window itself as its window.
    EXPECT_EQ(modul.Fenster, &form);
    EXPECT_TRUE(baumLeer);
    EXPECT_TRUE(BaumZeigtSchuljahr(form, 20));
    EXPECT_TRUE(form.BenutzerActive());
}

} // namespace
} // namespace verko::test
