// The rights rule on controls, commands and menus, offscreen: Tag 0 always passes, right 1 opens every tag, a
// disabled item stays disabled, and a command without its right disappears whatever its enabled state.
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <set>

namespace verko::test {
namespace {

// Stands in for the user's rights with a fixed set. It answers only for the numbers it holds; that
// right 1 opens the other tags has to come from SetzeRecht itself.
class TFesteRechte : public IRechteProvider {
public:
    explicit TFesteRechte(std::set<int> rechte) : FRechte(std::move(rechte)) {}
    bool HatRecht(int recht) const override { return FRechte.count(recht) > 0; }

private:
    std::set<int> FRechte;
};

// One table serves commands, menu entries and controls. The column sichtbar applies only to the
// first two, since controls stay visible.
struct Case {
    const char* name;
    std::set<int> rechte;
    int tag;
    bool vorherAktiv;
    bool aktiv;
    bool sichtbar;
};

// Being disabled and being hidden are separate outcomes: an item that was already disabled but has
// its right stays visible, and only the missing right hides it.
const Case cCases[] = {
    {"tag 0 without rights", {}, 0, true, true, true},
    {"tag 3 without rights", {}, 3, true, false, false},
    {"tag 3 with right 3", {3}, 3, true, true, true},
    {"tag 3 with right 1 only", {1}, 3, true, true, true},
    {"tag 5 with right 3", {3}, 5, true, false, false},
    {"disabled before, right 1", {1}, 3, false, false, true},
    {"disabled before, tag 0", {}, 0, false, false, true},
    // The idle update may have disabled it a moment ago: without its right it goes all the same.
    {"disabled before, tag 3 without rights", {}, 3, false, false, false},
};

TEST(SetzeRecht, ActionsAndMenuItemsThatTheRuleDisablesDisappear) {
    for (const Case& c : cCases) {
        const TFesteRechte rechte(c.rechte);
        QAction action(QStringLiteral("Befehl"));
        action.setProperty("Tag", c.tag);
        // The state before the call is part of the input, because the rule may take away the
        // enabled state but never give it back.
        action.setEnabled(c.vorherAktiv);
        SetzeRecht(action, &rechte);
        EXPECT_EQ(action.isEnabled(), c.aktiv) << c.name;
        EXPECT_EQ(action.isVisible(), c.sichtbar) << c.name;

        QMenu menu;
        QAction* eintrag = menu.addAction(QStringLiteral("Eintrag"));
        eintrag->setProperty("Tag", c.tag);
        eintrag->setEnabled(c.vorherAktiv);
        // Has no Tag property at all, which must count the same as Tag 0.
        QAction* frei = menu.addAction(QStringLiteral("Frei"));
        SetzeRecht(menu, &rechte);
        EXPECT_EQ(eintrag->isEnabled(), c.aktiv) << c.name;
        EXPECT_EQ(eintrag->isVisible(), c.sichtbar) << c.name;
        EXPECT_TRUE(frei->isEnabled() && frei->isVisible()) << c.name << ": an item without tag";
    }
}

TEST(SetzeRecht, ControlsKeepTheirVisibility) {
    for (const Case& c : cCases) {
        const TFesteRechte rechte(c.rechte);
        QWidget fenster;
        auto* feld = new QLineEdit(&fenster);
        feld->setObjectName(QStringLiteral("edtNachname"));
        feld->setProperty("Tag", c.tag);
        feld->setEnabled(c.vorherAktiv);
        // isVisible() is true only in a shown window, so the check below needs this.
        fenster.show();
        SetzeRecht(*fenster.findChild<QLineEdit*>(QStringLiteral("edtNachname")), &rechte);
        EXPECT_EQ(feld->isEnabled(), c.aktiv) << c.name;
        EXPECT_TRUE(feld->isVisible()) << c.name;
    }
}

// isEnabled() is also false when only the parent is disabled. A rule that relied on it would take
// the field for already disabled and leave its own flag alone, and the field would come back with
// its parent.
TEST(SetzeRecht, AControlDisabledOnlyWithItsParentIsJudgedByItsOwnFlag) {
    const TFesteRechte rechte({3});
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    feld->setProperty("Tag", 5);
    fenster.setEnabled(false);
    SetzeRecht(*feld, &rechte);
    // Lifts the parent's part, so what remains is the field's own flag: tag 5 is not covered by
    // right 3.
    fenster.setEnabled(true);
    EXPECT_FALSE(feld->isEnabled()) << "the rule disabled it, not only its parent";
}

// A null provider counts as a user without rights, so even tag 1 is refused. This also runs the
// overload that takes a list of commands.
TEST(SetzeRecht, WithoutAProviderOnlyTagZeroPasses) {
    QAction frei(QStringLiteral("Frei")), gesperrt(QStringLiteral("Gesperrt"));
    gesperrt.setProperty("Tag", 1);
    SetzeRecht(QList<QAction*>{&frei, &gesperrt}, nullptr);
    EXPECT_TRUE(frei.isEnabled());
    EXPECT_FALSE(gesperrt.isEnabled());
    EXPECT_FALSE(gesperrt.isVisible());
}

} // namespace
} // namespace verko::test
