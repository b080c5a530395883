// The main window's backup and restore commands against the test server with scripted dialogs: the backup leaves
// and reopens the tree and renews the status bar; the restore keeping the current users reconnects without a
// login dialog, brings the backup's data back, reopens the tree and gives back the chosen filter name while a
// stored filter of that name exists.
#include "base/TextEncryption.h"
#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "opf/OPFManager.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "persistence/PersistenceTestSupport.h"
#include "shell/MainForm.h"
#include "shell/WartungsBefehle.h"
#include "support/AdminAnmeldung.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The file dialogs answer with one file; the warning is confirmed; every call is written down.
class TSicherungsDialoge : public IBackupDialogs {
public:
    bool SaveBackupFile(const QString&, const QString&, QString& fileName, int& filterIndex) override {
        Aufrufe << QStringLiteral("speichern");
        fileName = Datei;
        filterIndex = 1; // SQL
        return true;
    }
    bool OpenBackupFile(const QString&, QString& fileName) override {
        Aufrufe << QStringLiteral("öffnen");
        fileName = Datei;
        return true;
    }
    int InputPassword(TZipModus, const QString&, QString&) override { return 5; }
    bool ZeigeZusatzWarnung(const QString& caption, const QString&) override {
        Aufrufe << caption;
        return true;
    }
    void ShowProgress(TProgressStep) override {}
    void SetProgress(int, int) override {}
    void HideProgress() override {}
    void ShowWait(const QString&) override {}
    void HideWait() override {}

    QString Datei;
    QStringList Aufrufe;
};

class DatensicherungBefehleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
    }

    void SetUp() override {
        const TestServer& server = TestServer::Get();
        TOptions& options = Options();
        AdminAnmeldungEinstellen(options, server, db.Name());
        options.SetFilterName(QString());
        options.SetBackupPath(dir.path());
        Sql(AdminKennwortSQL(QStringLiteral("%db.benutzer")));
        Sql("INSERT INTO %db.schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2015/16', 1)");
        Sql("INSERT INTO %db.filter (Id, Bezeichnung, Text) VALUES (40, 'Klasse 5', '<filter/>')");
        dialoge.Datei = QDir(dir.path()).filePath(QStringLiteral("sicherung.sql"));
    }

    // The database has no session of its own: its tables are named with it (%db).
    void Sql(const QString& text) { db.Exec(QString(text).replace(QStringLiteral("%db"), "`" + db.Name() + "`")); }
    int Zahl(const QString& text) {
        return db.Scalar(QString(text).replace(QStringLiteral("%db"), "`" + db.Name() + "`")).toInt();
    }

    void TearDown() override {
        Options().SetFilterName(QString());
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    QTemporaryDir dir;
    OwnDatabase db;
    ScriptedUserInteraction user;
    TSicherungsDialoge dialoge;
};

TEST_F(DatensicherungBefehleTest, BackupThenRestoreKeepingTheUsersBringsTheDataAndTheFilterNameBack) {
    TMainForm form(Options(), &user);
    form.SetBackupDialogs(dialoge);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    TWartungsBefehle& w = form.WartungsBefehle();

    w.actDatensicherungDevart->trigger();
    EXPECT_EQ(dialoge.Aufrufe.value(0), "speichern");
    ASSERT_TRUE(QFileInfo(dialoge.Datei).size() > 0) << user.Transcript().toStdString();
    EXPECT_EQ(form.Tree().RootNodeCount(), 1) << "the tree is back";
    auto* panel5 = form.findChild<QLabel*>(QStringLiteral("sbMainPanel5"));
    ASSERT_TRUE(panel5);
    EXPECT_EQ(panel5->text(), "") << "just backed up";
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("sbMainPanel0"))->text(), "Admin");

    // Changed after the backup: a year more, and the chosen filter.
    Sql("INSERT INTO %db.schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2016/17', 0)");
    Options().SetFilterName(QStringLiteral("Klasse 5"));
    dialoge.Aufrufe.clear();
    w.DatenWiederherstellen(false);
    EXPECT_EQ(dialoge.Aufrufe.join(u'|'), "öffnen|Datenwiederherstellung") << user.Transcript().toStdString();
    EXPECT_TRUE(form.Active());
    EXPECT_TRUE(form.BenutzerActive()) << "reconnected without a login dialog";
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM %db.schuljahr WHERE Id > 0"), 1) << user.Transcript().toStdString();
    EXPECT_EQ(form.Tree().RootNodeCount(), 1);
    EXPECT_EQ(Options().FilterName(), "Klasse 5") << "the stored filter still exists";

    // A chosen name without a stored filter is not given back.
    Options().SetFilterName(QStringLiteral("Weg"));
    w.DatenWiederherstellen(false);
    EXPECT_TRUE(Options().FilterName().isEmpty());
}

} // namespace
} // namespace verko::test
