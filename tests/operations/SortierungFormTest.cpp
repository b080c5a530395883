// The sort dialog over the report view of an empty school on the test server: the offered columns, the three
// criteria, the panels and "&Aufheben".
#include "operations/SortierungForm.h"
#include "OperationsTestSupport.h"
#include "shell/DialogTestSupport.h"
#include "support/UserInput.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

namespace verko::test {
namespace {

// Drives one dialog per test through its three list boxes and compares two outlets of the same
// choice: the panel labels, numbered 1 to 3, and GetKriterium, numbered 0 to 2. The dialog takes
// its columns from the report module, so `report` must stay declared before `form`: members are
// built in that order and destroyed in reverse.
class SortierungFormTest : public ::testing::Test {
protected:
    // Selects `name` in list 1 to 3, as a click does.
    void Waehle(int liste, const char* name) {
        // The temporary QByteArray behind constData() lives until the end of the full expression,
        // long enough for the lookup.
        auto* lb = Child<QListWidget>(&form, QStringLiteral("lbSortieren%1").arg(liste).toLatin1().constData());
        const QList<QListWidgetItem*> items = lb->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        // ASSERT leaves only this helper, not the calling test, and needs a function returning
        // void. It also keeps first() from being called on an empty list.
        ASSERT_EQ(items.size(), 1) << name;
        lb->setCurrentItem(items.first());
    }
    QString Panel(int nummer) {
        return Child<QLabel>(&form, QStringLiteral("pnlSortieren%1").arg(nummer).toLatin1().constData())->text();
    }

    OperationsReportModul report;
    TSortierungForm form{nullptr, report.modul};
};

TEST_F(SortierungFormTest, OffersTheVisibleColumnsOfTheViewInItsOrder) {
    // The expected names are derived from the module's columns by the same IsHiddenField rule, so
    // a new column in the view needs no change here.
    std::vector<QString> spalten;
    for (const TVerkoSpalte& s : report.modul.VerkoSpalten())
        spalten.push_back(s.Name);
    ASSERT_FALSE(spalten.empty());
    QStringList erwartet;
    int versteckt = 0;
    for (const QString& name : spalten) {
        if (TReportDatenModul::IsHiddenField(name))
            ++versteckt;
        else
            erwartet << name;
    }
    // Proves that the view has something to hide; with no hidden column the comparison below would
    // say nothing about the filter.
    EXPECT_GT(versteckt, 0);
    EXPECT_TRUE(erwartet.contains(QStringLiteral("SchuelerNachname")));
    EXPECT_FALSE(erwartet.contains(QStringLiteral("SchuelerBild")));
    for (int i = 1; i <= 3; ++i) {
        auto* lb = Child<QListWidget>(&form, QStringLiteral("lbSortieren%1").arg(i).toLatin1().constData());
        QStringList namen;
        for (int r = 0; r < lb->count(); ++r)
            namen << lb->item(r)->text();
        EXPECT_EQ(namen, erwartet) << i;
    }
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Individuelle Sortierung"));
}

TEST_F(SortierungFormTest, CriteriaPanelsAndAufheben) {
    form.show();
    // focusWidget() is null while no window of the program is active, so the focus check has to
    // wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.findChild<QWidget*>(QStringLiteral("lbSortieren1")));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.GetKriterium(i), QString()) << i;
    EXPECT_EQ(Panel(1), QStringLiteral("-"));

    // The second list alone; the same column in the third; indexes out of range give nothing.
    Waehle(2, "SchuelerNachname");
    Waehle(3, "SchuelerNachname");
    EXPECT_EQ(form.GetKriterium(0), QString());
    EXPECT_EQ(form.GetKriterium(1), QStringLiteral("SchuelerNachname"));
    EXPECT_EQ(form.GetKriterium(2), QStringLiteral("SchuelerNachname"));
    EXPECT_EQ(form.GetKriterium(3), QString());
    EXPECT_EQ(form.GetKriterium(-1), QString());
    EXPECT_EQ(Panel(1), QStringLiteral("-"));
    EXPECT_EQ(Panel(2), QStringLiteral("SchuelerNachname"));
    Waehle(1, "SchuelerVornamen");
    EXPECT_EQ(Panel(1), QStringLiteral("SchuelerVornamen"));
    OperationsScreenshot(form, "SortierungForm");

    // Clears all three choices at once and leaves the dialog open.
    Click(&form, "btnAufheben");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form.GetKriterium(i), QString()) << i;
        // Criterion i belongs to panel i + 1, and "-" is how a panel shows that its list has no
        // choice.
        EXPECT_EQ(Panel(i + 1), QStringLiteral("-")) << i;
    }
    EXPECT_TRUE(form.isVisible());

    // OK ends the dialog with its result; the choice stays for the next showing.
    Waehle(1, "SchuelerVornamen");
    Click(&form, "btnOk");
    EXPECT_EQ(form.result(), int(mrOk));
    EXPECT_EQ(form.GetKriterium(0), QStringLiteral("SchuelerVornamen"));
}

TEST_F(SortierungFormTest, ColumnsClickedInTheListsAreTheCriteriaOfOk) {
    ShowActive(form);
    auto* erste = Child<QListWidget>(&form, "lbSortieren1");
    auto* zweite = Child<QListWidget>(&form, "lbSortieren2");
    // Looks the row up by name, as it depends on which columns the view offers. value(0) gives a
    // null pointer when nothing matches, where first() would need a non-empty list.
    const auto zeile = [](QListWidget* liste, const char* name) {
        return liste->row(liste->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0));
    };
    // Goes through mouse clicks, while Waehle sets the current item directly.
    KlickeEintrag(*erste, zeile(erste, "SchuelerVornamen"));
    KlickeEintrag(*zweite, zeile(zweite, "SchuelerNachname"));
    EXPECT_EQ(Panel(1), QStringLiteral("SchuelerVornamen"));
    EXPECT_EQ(Panel(2), QStringLiteral("SchuelerNachname"));
    ClickButton(Child<QPushButton>(&form, "btnOk"));
    EXPECT_EQ(form.result(), int(mrOk));
    EXPECT_EQ(form.GetKriterium(0), QStringLiteral("SchuelerVornamen"));
    EXPECT_EQ(form.GetKriterium(1), QStringLiteral("SchuelerNachname"));
    // The third list was never clicked, so its criterion stays empty and the first two don't carry
    // over into it.
    EXPECT_EQ(form.GetKriterium(2), QString());
}

} // namespace
} // namespace verko::test
