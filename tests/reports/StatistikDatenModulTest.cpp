// The statistics module's services: the dates of a day handed in, the four-digit school year, the running school
// year on the test server, the half-year dialog, the transfer folder and the rights of the menu "&Statistik".
#include "reports/ui/StatistikDatenModul.h"
#include "db/SqlTestConnection.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "shell/DialogTestSupport.h"
#include "shell/MainForm.h"
#include "support/QStringPrinter.h"
#include "support/SchulnummerOption.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QRadioButton>
#include <set>

namespace verko::test {
namespace {

// Checks the statistics module in two parts: the static date rules from tables, and an instance
// working on its own test database. The instance gets its user answers, connection parameters and
// folder choice from the test, so nobody has to sit at the screen. Handlers for modal dialogs are
// set up before the call that opens the dialog. The menu test also hangs the module into a main
// form and changes the user's rights.
TDateTime Tag(int year, int month, int day) {
    return TDateTime::EncodeDate(year, month, day);
}

TEST(StatistikDatenTest, DatesOfADay) {
    // The rows sit on both sides of each change: the school year turns on 1 July, the half-year on
    // 1 April and 1 November. On 31 March 2018 the half-year is 2 and the Stichtag 1 February
    // 2018, already past; a day later it is half-year 1 with 1 September 2018, and 1 February
    // becomes the last one. The turn of the calendar year changes nothing.
    struct {
        TDateTime heute;
        const char* schuljahr4;
        int halbjahr;
        TDateTime letzterStichtag, stichtag;
    } const cases[] = {
        {Tag(2018, 3, 15), "2017/2018", 2, Tag(2017, 9, 1), Tag(2018, 2, 1)},
        {Tag(2018, 3, 31), "2017/2018", 2, Tag(2017, 9, 1), Tag(2018, 2, 1)},
        {Tag(2018, 4, 1), "2017/2018", 1, Tag(2018, 2, 1), Tag(2018, 9, 1)},
        {Tag(2018, 6, 30), "2017/2018", 1, Tag(2018, 2, 1), Tag(2018, 9, 1)},
        {Tag(2018, 7, 1), "2018/2019", 1, Tag(2018, 2, 1), Tag(2018, 9, 1)},
        {Tag(2018, 10, 31), "2018/2019", 1, Tag(2018, 2, 1), Tag(2018, 9, 1)},
        {Tag(2018, 11, 1), "2018/2019", 2, Tag(2018, 9, 1), Tag(2019, 2, 1)},
        {Tag(2018, 11, 5), "2018/2019", 2, Tag(2018, 9, 1), Tag(2019, 2, 1)},
        {Tag(2018, 12, 31), "2018/2019", 2, Tag(2018, 9, 1), Tag(2019, 2, 1)},
        {Tag(2019, 1, 1), "2018/2019", 2, Tag(2018, 9, 1), Tag(2019, 2, 1)},
    };
    for (const auto& c : cases) {
        const std::string day = c.heute.ToGermanDate().toStdString();
        EXPECT_EQ(TStatistikDatenModul::GetSchuljahr4(c.heute), QString::fromLatin1(c.schuljahr4)) << day;
        EXPECT_EQ(TStatistikDatenModul::GetHalbjahr(c.heute), c.halbjahr) << day;
        EXPECT_EQ(TStatistikDatenModul::LetzterStichtag(c.heute).ToGermanDate(), c.letzterStichtag.ToGermanDate())
            << day;
        EXPECT_EQ(TStatistikDatenModul::Stichtag(c.heute).ToGermanDate(), c.stichtag.ToGermanDate()) << day;
    }
}

// A two-digit year needs its century: 17 becomes 2017, but 99 becomes 1999 and the 00 after it
// 2000. A name without years throws instead of yielding a guess.
TEST(StatistikDatenTest, FourDigitSchoolYearOfAName) {
    EXPECT_EQ(TStatistikDatenModul::Schuljahr4Von(QStringLiteral("17/18")), QStringLiteral("2017/2018"));
    EXPECT_EQ(TStatistikDatenModul::Schuljahr4Von(QStringLiteral("2017/18")), QStringLiteral("2017/2018"));
    EXPECT_EQ(TStatistikDatenModul::Schuljahr4Von(QStringLiteral("99/00")), QStringLiteral("1999/2000"));
    EXPECT_THROW(TStatistikDatenModul::Schuljahr4Von(QStringLiteral("Schuljahr")), EConvertError);
}

class StatistikDatenModulTest : public ::testing::Test {
protected:
    // The lambda reads FDb when it is called, not here. FModul is declared last, so it is built
    // after the school number, database and user it relies on and destroyed before them.
    StatistikDatenModulTest() : FModul(Options(), &FUser, [this] { return SqlParamsFor(FDb); }) {}

    SchulnummerOption FSchulnummer{QStringLiteral("4711")};
    TestDatabase FDb;
    ScriptedUserInteraction FUser;
    TStatistikDatenModul FModul;
};

TEST_F(StatistikDatenModulTest, RunningSchoolYearFromTheServer) {
    FDb.Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (10, '16/17', 0), (20, '17/18', 0)");
    try {
        FModul.GetLaufendesSchuljahr();
        FAIL() << "no error";
    } catch (const EKeinLaufendesSchuljahrError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Es gibt kein laufendes Schuljahr!\nBitte legen sie das laufende Schuljahr fest."));
    }
    // The same module is asked again, so a failed lookup must not be remembered.
    FDb.Exec("UPDATE schuljahr SET Aktuell = 1 WHERE Id = 20");
    EXPECT_EQ(FModul.GetLaufendesSchuljahr(), QStringLiteral("17/18"));
    FModul.CloseConnection();
}

TEST_F(StatistikDatenModulTest, TheCommandClosesTheConnectionAlsoOnAnError) {
    // CONNECTION_ID() leaves out the session that asks, so the count covers the other sessions on
    // this database.
    const QString sitzungen = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1' AND "
                                             "ID <> CONNECTION_ID()")
                                  .arg(FDb.Name());
    // The server drops a session a moment after the client has quit it: the sessions of the copy's last holder
    // (a case before this one) may still be listed.
    const auto ohneAndereSitzungen = [&] {
        // Polls every 20 ms for about 30 seconds at most; the count taken after the loop decides,
        // so a session that stays open gives false rather than an endless wait.
        QDeadlineTimer frist(30000);
        while (FDb.Scalar(sitzungen).toInt() != 0 && !frist.hasExpired())
            QThread::msleep(20);
        return FDb.Scalar(sitzungen).toInt() == 0;
    };
    ASSERT_TRUE(ohneAndereSitzungen());
    // Opens the module's session, so that the zero at the end proves a close and not a connection
    // that never existed.
    FModul.MyConnection();
    ASSERT_EQ(FDb.Scalar(sitzungen).toInt(), 1);
    // No running year: the command fails, and the module's session ends.
    EXPECT_THROW(FModul.actRelimp->trigger(), EKeinLaufendesSchuljahrError);
    EXPECT_TRUE(ohneAndereSitzungen());
}

TEST_F(StatistikDatenModulTest, ARunningYearWithoutNameAsksNothing) {
    FDb.Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (20, NULL, 1)");
    bool gezeigt = false;
    // A zero-interval timer fires whenever an event loop runs. Were a dialog opened, its own loop
    // would let the timer record and reject it, so the test would fail instead of hanging.
    QTimer wache;
    QObject::connect(&wache, &QTimer::timeout, [&gezeigt] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            gezeigt = true;
            dialog->reject();
        }
    });
    wache.start(0);
    QString sj, sj4;
    int h = 0;
    EXPECT_FALSE(FModul.SchuljahrUndHalbjahr(sj, sj4, h));
    EXPECT_FALSE(gezeigt);
    EXPECT_EQ(sj, QString());
}

TEST_F(StatistikDatenModulTest, HalfYearDialog) {
    QString caption;
    bool erstesGewaehlt = false;
    // The handler must be in place before WaehleHalbjahr, which returns only after the choice. 1
    // April 2018 falls in half-year 1, so that button starts checked; picking the other one shows
    // that the result follows the buttons and not the date.
    OnModal([&](QDialog* dialog) {
        caption = dialog->windowTitle();
        erstesGewaehlt = Child<QRadioButton>(dialog, "rbHalbjahr1")->isChecked();
        verko::test::Screenshot(*dialog, QStringLiteral("i60_halbjahr"));
        Child<QRadioButton>(dialog, "rbHalbjahr2")->setChecked(true);
        Click(dialog, "btOK");
    });
    EXPECT_EQ(FModul.WaehleHalbjahr(QStringLiteral("2017/2018"), Tag(2018, 4, 1)), 2);
    EXPECT_EQ(caption, QStringLiteral("Halbjahr 2017/2018"));
    EXPECT_TRUE(erstesGewaehlt);

    // 5 November preselects half-year 2 and Return accepts it as it stands. erstesGewaehlt is
    // still true from the first dialog, so the false expected below also proves that this handler
    // ran.
    OnModal([&](QDialog* dialog) {
        erstesGewaehlt = Child<QRadioButton>(dialog, "rbHalbjahr1")->isChecked();
        PressKey(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(FModul.WaehleHalbjahr(QStringLiteral("2017/2018"), Tag(2018, 11, 5)), 2);
    EXPECT_FALSE(erstesGewaehlt);

    // Escape gives -1, which is no half-year, so a caller can tell cancelling from a choice.
    OnModal([&](QDialog* dialog) { PressKey(dialog, Qt::Key_Escape); });
    EXPECT_EQ(FModul.WaehleHalbjahr(QStringLiteral("2017/2018"), Tag(2018, 4, 1)), -1);
}

TEST_F(StatistikDatenModulTest, TransferFolderIsStoredOnlyWhenItChanged) {
    QTemporaryDir transfer;
    const QString iniFile = QDir::homePath() + QStringLiteral("/config/Verko/Verko.ini");
    QString caption, start;
    // Replaces the folder dialog and records what it was given. The path is returned without a
    // slash at the end; the module has to add it before storing and returning the folder.
    FModul.FolderDialog = [&](const QString& c, const QString& s) {
        caption = c;
        start = s;
        return transfer.path();
    };
    EXPECT_EQ(FModul.WaehleTransferverzeichnis(), transfer.path() + u'/');
    EXPECT_EQ(caption, QStringLiteral("Bitte wählen Sie das Transferverzeichnis von Quendra aus:"));
    EXPECT_EQ(start, QDir::homePath() + QStringLiteral("/EXC04711/"));
    EXPECT_EQ(Options().StatistikExportDir(), transfer.path() + u'/');
    ASSERT_TRUE(QFileInfo::exists(iniFile));

    // The same folder again: the options file is not written.
    QFile::remove(iniFile);
    EXPECT_EQ(FModul.WaehleTransferverzeichnis(), transfer.path() + u'/');
    EXPECT_EQ(start, transfer.path() + u'/');
    EXPECT_FALSE(QFileInfo::exists(iniFile));

    // An empty path stands for a cancelled dialog: the result is empty and the stored folder
    // stays.
    FModul.FolderDialog = [](const QString&, const QString&) { return QString(); };
    EXPECT_EQ(FModul.WaehleTransferverzeichnis(), QString());
    EXPECT_EQ(Options().StatistikExportDir(), transfer.path() + u'/');
}

TEST_F(StatistikDatenModulTest, SchoolNumberHasFiveDigits) {
    EXPECT_EQ(FModul.GetSchulnummer(), QStringLiteral("04711"));
}

class TRechte : public IRechteProvider {
public:
    explicit TRechte(std::set<int> rechte) : FRechte(std::move(rechte)) {}
    bool HatRecht(int recht) const override { return FRechte.count(recht) > 0; }

private:
    std::set<int> FRechte;
};

TEST_F(StatistikDatenModulTest, MenuShowsTheCommandsByRights) {
    // The form gets a bare pointer to FModul; as a local it is gone before the fixture destroys
    // the module.
    TMainForm mainForm(Options(), &FUser);
    mainForm.SetStatistikModul(&FModul);
    auto* menu = mainForm.menuBar()->findChild<QMenu*>(QStringLiteral("mnuStatistik"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Statistik"));
    QStringList eintraege;
    for (QAction* action : menu->actions())
        eintraege << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(eintraege,
              QStringList({"Daten der &Gruppen exportieren...", "Daten zum &Religionsunterricht exportieren...",
                           "Daten der &Absolventen exportieren...", "-", "Lehrerverzeichnisdaten importieren..."}));
    for (QAction* action : FModul.alStatistik()) {
        EXPECT_EQ(action->property("Tag").toInt(), 8) << action->objectName().toStdString();
        EXPECT_EQ(action->property("Category").toString(), QStringLiteral("Statistik"));
        EXPECT_EQ(action->property("HelpContext").toInt(), action == FModul.actLvexp ? 121 : 120);
    }

    // Commands and menu follow different rights: 8 or 1 shows the commands, 7 the menu itself. So
    // {8} leaves visible commands in a hidden menu, and {3, 7} a visible menu with hidden
    // commands. The first set returns at the end to show that hiding is undone on the same form.
    struct {
        const char* name;
        std::set<int> rechte;
        bool befehle; // the commands visible (the group and religious-education ones also enabled)
        bool menu;
    } const cases[] = {
        {"right 8 and 7", {7, 8}, true, true},   {"right 1 (the menu needs right 7)", {1}, true, false},
        {"right 8 without 7", {8}, true, false}, {"neither", {3, 7}, false, true},
        {"right 8 again", {7, 8}, true, true},
    };
    for (const auto& c : cases) {
        const TRechte rechte(c.rechte);
        mainForm.SetzeRechteFuer(&rechte, 5);
        EXPECT_EQ(menu->menuAction()->isVisible(), c.menu) << c.name;
        for (QAction* action : FModul.alStatistik())
            EXPECT_EQ(action->isVisible(), c.befehle) << c.name << " " << action->objectName().toStdString();
        EXPECT_EQ(FModul.actKlimp->isEnabled(), c.befehle) << c.name;
        EXPECT_EQ(FModul.actRelimp->isEnabled(), c.befehle) << c.name;
        EXPECT_EQ(FModul.actAbsolventen->isEnabled(), c.befehle) << c.name;
        EXPECT_EQ(FModul.actLvexp->isEnabled(), c.befehle) << c.name;
    }
    // The placeholder user gets none of them.
    const TRechte alle({1, 7, 8});
    // This set holds each right that mattered above, so only the user number, 999 in place of 5,
    // can be what hides the commands.
    mainForm.SetzeRechteFuer(&alle, 999);
    for (QAction* action : FModul.alStatistik())
        EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
}

} // namespace
} // namespace verko::test
