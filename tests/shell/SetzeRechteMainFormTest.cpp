// The rights pass over the main window's commands, as a table of rights sets: which commands stay enabled and
// visible, the Extras menu hidden by identity, the tree-navigation and automatic-saving rules, the teachers-list
// caption, and the placeholder user who keeps only ending and the about box besides the sort commands. A later
// pass never shows again what an earlier one hid.
#include "controls/NavigationTreeContent.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "shell/MainForm.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <set>

namespace verko::test {
namespace {

class TRechte : public IRechteProvider {
public:
    explicit TRechte(std::set<int> rechte) : FRechte(std::move(rechte)) {}
    bool HatRecht(int recht) const override { return FRechte.count(recht) > 0; }

private:
    std::set<int> FRechte;
};

class SetzeRechteMainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        options =
            std::make_unique<TOptions>(npVerko, QStringList{QStringLiteral("/config=") + dir.filePath("Verko.ini")});
        QFile file(dir.filePath("Verko.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        options->Read();
    }

    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    ScriptedUserInteraction user;
};

struct TZustand {
    bool enabled, visible;
    bool operator==(const TZustand&) const = default;
};

TZustand Zustand(const QAction* action) {
    return {action->isEnabled(), action->isVisible()};
}

std::ostream& operator<<(std::ostream& out, const TZustand& z) {
    return out << "{enabled " << z.enabled << ", visible " << z.visible << "}";
}

TEST_F(SetzeRechteMainFormTest, TheRightsPassAsATableOfRightsSets) {
    // A hidden command reports itself disabled (Qt disables what it hides).
    const TZustand on{true, true}, hidden{false, false}, disabledShown{false, true};
    struct Case {
        const char* name;
        std::set<int> rechte;
        int benutzerId;
        TZustand aktualisieren, speichern, up, expand, autoSave, extras, beenden, ueber;
        bool showLehrer;
        const char* lehrerCaption;
    };
    const Case cases[] = {
        {"no rights",
         {},
         5,
         on,
         hidden,
         hidden,
         on,
         hidden,
         {true, false},
         on,
         on,
         false,
         "Lehrer & Mitarbeiter (Zugriff verweigert)"},
        {"writing", {3}, 5, on, on, on, on, on, on, on, on, true, "Lehrer & Mitarbeiter"},
        {"right 1 only: tags pass, the steps that ask for right 3 do not",
         {1},
         5,
         on,
         on,
         disabledShown,
         on,
         hidden,
         {true, false},
         on,
         on,
         false,
         "Lehrer & Mitarbeiter (Zugriff verweigert)"},
        {"placeholder with a writing role",
         {1, 3},
         999,
         hidden,
         hidden,
         hidden,
         hidden,
         {false, false},
         {true, false},
         on,
         on,
         false,
         "Lehrer & Mitarbeiter (Zugriff verweigert)"},
    };
    for (const Case& c : cases) {
        TMainForm form(*options, &user);
        const TRechte rechte(c.rechte);
        form.SetzeRechteFuer(&rechte, c.benutzerId);
        const auto action = [&form](const char* name) {
            auto* found = form.findChild<QAction*>(QLatin1String(name));
            EXPECT_TRUE(found) << name;
            return found;
        };
        EXPECT_EQ(Zustand(action("AktualisierenAction")), c.aktualisieren) << c.name;
        EXPECT_EQ(Zustand(action("actSpeichern")), c.speichern) << c.name;
        EXPECT_EQ(Zustand(action("actUp")), c.up) << c.name;
        EXPECT_EQ(Zustand(action("actExpand")), c.expand) << c.name;
        EXPECT_EQ(Zustand(action("actAutoSave")), c.autoSave) << c.name;
        EXPECT_EQ(form.findChild<QMenu*>("mnuExtras")->menuAction()->isVisible(), c.extras.visible) << c.name;
        EXPECT_EQ(Zustand(action("actProgrammBeenden")), c.beenden) << c.name;
        EXPECT_EQ(Zustand(action("actUeberVerko")), c.ueber) << c.name;
        // The sort commands' Tag is their sort code: they stay for everyone, the placeholder too.
        EXPECT_EQ(Zustand(action("acSortJM")), on) << c.name;
        EXPECT_EQ(form.ShowLehrerErlaubt(), c.showLehrer) << c.name;
        EXPECT_EQ(form.NavigationTree().Mapping(nmLehrerListe)->Caption, QString::fromUtf8(c.lehrerCaption)) << c.name;
    }
}

TEST_F(SetzeRechteMainFormTest, ALaterPassDoesNotShowWhatAnEarlierOneHid) {
    TMainForm form(*options, &user);
    const TRechte ohne({});
    const TRechte schreiben({3});
    form.SetzeRechteFuer(&ohne, 5);
    form.SetzeRechteFuer(&schreiben, 5);
    EXPECT_FALSE(form.findChild<QAction*>("actSpeichern")->isVisible());
    EXPECT_TRUE(form.findChild<QAction*>("actAutoSave")->isVisible()) << "the writing rule shows it by itself";
}

// A reader: the caption buttons of the commands the pass hid go with them, and a submenu the pass left without a
// visible entry is hidden after it; a writer with the backup rights keeps both.
TEST_F(SetzeRechteMainFormTest, AReadersCaptionButtonsAndEmptySubmenusAreHidden) {
    const struct {
        const char* name;
        std::set<int> rechte;
        bool knoepfe, sicherung;
    } faelle[] = {{"reader", {2}, false, false}, {"writer with backup rights", {3, 5, 6}, true, true}};
    for (const auto& f : faelle) {
        TMainForm form(*options, &user);
        const TRechte rechte(f.rechte);
        form.SetzeRechteFuer(&rechte, 5);
        form.show();
        for (const char* knopf : {"btnStore", "btnReset", "btBerichte"}) {
            auto* widget = form.findChild<QWidget*>(QLatin1String(knopf));
            ASSERT_TRUE(widget) << knopf;
            EXPECT_EQ(widget->isVisible(), f.knoepfe) << f.name << ": " << knopf;
        }
        auto* sicherung = form.findChild<QMenu*>("mnuDatensicherung");
        ASSERT_TRUE(sicherung);
        EXPECT_EQ(sicherung->menuAction()->isVisible(), f.sicherung) << f.name;
        form.hide();
    }
}

} // namespace
} // namespace verko::test
