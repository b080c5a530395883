/*
 * Checks the about box by the texts and visibility of its labels, which are looked up by object
 * name. Info supplies fixed program and user data and leaves the two locales to the caller, so the
 * expected texts do not depend on the machine. The first two tests show a box built from that data
 * without blocking; the last one runs it modally with the data of the running program.
 */
#include "shell/AboutBox.h"
#include "DialogTestSupport.h"

#include <QtWidgets/QLabel>

namespace {

using verko::test::Child;
using verko::test::Click;
using verko::test::OnModal;

TAboutBoxInfo Info(const QString& systemLocale, const QString& userLocale) {
    TAboutBoxInfo info;
    info.Version = "Version 2.11.0.1";
    info.BenutzerName = "Anna Sekretariat";
    info.MySQLUserName = "verko";
    // Day and month have one digit each, to show that the label pads both to two.
    info.ProgramDate = QDate(2015, 3, 9);
    info.SystemLocale = systemLocale;
    info.UserLocale = userLocale;
    return info;
}

TEST(AboutBox, ShowsProgramAndUsers) {
    TAboutBox box(nullptr, Info("de_DE.UTF-8", "de_DE.UTF-8"));
    box.show();
    EXPECT_EQ(box.windowTitle(), "Info über");
    EXPECT_EQ(Child<QLabel>(&box, "ProductName")->text(), "Verko");
    EXPECT_EQ(Child<QLabel>(&box, "Version")->text(), "Version 2.11.0.1");
    EXPECT_EQ(Child<QLabel>(&box, "lblDatum")->text(), "Datum: 09.03.2015");
    EXPECT_EQ(Child<QLabel>(&box, "lblBenutzer")->text(), "Verko-Benutzer: Anna Sekretariat");
    EXPECT_EQ(Child<QLabel>(&box, "lblMySQLBenutzer")->text(), "MySQL-Benutzer: verko");
    EXPECT_EQ(Child<QLabel>(&box, "Comments")->text(),
              "Bei der Erstellung der Programms fanden die folgenden Komponenten und Technologien Verwendung:");
}

TEST(AboutBox, LocalesOnlyWhenTheyDiffer) {
    struct Case {
        const char* system;
        const char* user;
        bool shown;
    } cases[] = {
        {"de_DE.UTF-8", "de_DE.UTF-8", false},
        {"de_DE.UTF-8", "en_GB.UTF-8", true},
    };
    for (const Case& c : cases) {
        TAboutBox box(nullptr, Info(c.system, c.user));
        box.show();
        auto* sys = Child<QLabel>(&box, "lblSysLocale");
        auto* user = Child<QLabel>(&box, "lblUserLocale");
        EXPECT_EQ(sys->isVisible(), c.shown) << c.user;
        EXPECT_EQ(user->isVisible(), c.shown) << c.user;
        // The texts are filled in even while the labels are hidden; only the visibility depends on
        // whether the locales differ.
        EXPECT_EQ(sys->text(), QStringLiteral("SysLocale.DefaultLCID [%1]").arg(c.system));
        EXPECT_EQ(user->text(), QStringLiteral("GetUserDefaultLCID [%1]").arg(c.user));
    }
}

TEST(AboutBox, ExecuteReturnsOk) {
    // Registered before Execute, which blocks until the box is closed by this click.
    OnModal([](QDialog* d) {
        EXPECT_TRUE(Child<QPushButton>(d, "OKButton")->isDefault());
        Click(d, "OKButton");
    });
    EXPECT_EQ(TAboutBox::Execute(nullptr, TAboutBoxInfo::OfRunningProgram()), mrOk);
}

} // namespace
