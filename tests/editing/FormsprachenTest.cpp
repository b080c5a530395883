// The languages dialog on the test server: the rows built from countries and languages (no row for the country
// "0", the school's own languages after the countries, a language's designation before its country's), the save
// mapping (a checked country row becomes a language, a cleared stored language is deleted, a new row's code and
// designation), the refused empty designation, the reset after a save that returns to the stored state, and the
// closing that leaves no unsaved language in the list.
#include "EditingDbTest.h"

#include "editing/Formsprachen.h"
#include "model/Sprache.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace verko::test {
namespace {

class FormsprachenTest : public EditingDbTest {
protected:
    FormsprachenTest() {
        Exec("DELETE FROM land");
        Exec("INSERT INTO land (Id, UpdateCount, Bezeichnung, Kennzahl) VALUES (71, 0, 'Türkei', '163'), "
             "(72, 0, 'Polen', '152'), (73, 0, 'ohne Angabe', '0')");
        Exec("INSERT INTO sprache (Id, UpdateCount, Bezeichnung, Kennzahl) VALUES (81, 0, 'Türkisch', '163'), "
             "(82, 0, 'Plattdeutsch', 'PL')");
    }
    // "[x] code designation" per row, top to bottom.
    static QStringList Zeilen(const TFormsprachen& form) {
        QStringList zeilen;
        for (int row = 0; row < form.View().rowCount(); ++row)
            zeilen << QStringLiteral("%1 %2 %3")
                          .arg(form.View().item(row, 0)->checkState() == Qt::Checked ? "[x]" : "[ ]")
                          .arg(form.View().item(row, 1)->text(), form.View().item(row, 2)->text());
        return zeilen;
    }
    static int Zeile(const TFormsprachen& form, const QString& kennzahl) {
        for (int row = 0; row < form.View().rowCount(); ++row)
            if (form.View().item(row, 1)->text() == kennzahl)
                return row;
        return -1;
    }
    QString Gespeichert() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT(Kennzahl, ' ', Bezeichnung) ORDER BY Kennzahl) FROM sprache "
                      "WHERE Deleted = 0");
    }

    ScriptedUserInteraction user;
};

TEST_F(FormsprachenTest, RowsSaveMappingAndReset) {
    TFormsprachen form(nullptr, nullptr, &user);
    form.show();
    EXPECT_EQ(Zeilen(form), (QStringList{"[x] PL Plattdeutsch", "[ ] 152 Polen", "[x] 163 Türkisch"}));
    EXPECT_FALSE(form.btnSpeichern->isEnabled());

    // Poland becomes a language, Turkish is given up, a new row adds Low Saxon's neighbour.
    form.View().item(Zeile(form, "152"), 0)->setCheckState(Qt::Checked);
    ASSERT_TRUE(form.SpracheInZeile(Zeile(form, "152")));
    form.View().item(Zeile(form, "163"), 0)->setCheckState(Qt::Unchecked);
    form.NeuerEintrag();
    const int neu = form.View().rowCount() - 1;
    form.Grid().setCurrentIndex(form.View().index(neu, 1));
    form.View().item(neu, 1)->setText(QStringLiteral("FRSX"));
    form.View().item(neu, 2)->setText(QStringLiteral("Friesisch"));
    EXPECT_TRUE(form.btnSpeichern->isEnabled());

    // An empty designation is refused.
    form.View().item(neu, 2)->setText(QStringLiteral("  "));
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Ein leerer Wert ist nicht zulässig."));
    EXPECT_EQ(form.View().item(neu, 2)->text(), QStringLiteral("Friesisch"));

    form.btnSpeichern->click();
    EXPECT_EQ(Gespeichert(), QStringLiteral("152 Polen,FRSX Friesisch,PL Plattdeutsch"));
    EXPECT_EQ(Zeilen(form),
              (QStringList{"[x] FRSX Friesisch", "[x] PL Plattdeutsch", "[x] 152 Polen", "[ ] 163 Türkisch"}));
    EXPECT_FALSE(form.btnSpeichern->isEnabled());

    // A reset after the save returns to what is stored, not to the state before the dialog.
    form.View().item(Zeile(form, "PL"), 0)->setCheckState(Qt::Unchecked);
    form.btnZuruecksetzen->click();
    EXPECT_EQ(Zeilen(form),
              (QStringList{"[x] FRSX Friesisch", "[x] PL Plattdeutsch", "[x] 152 Polen", "[ ] 163 Türkisch"}));

    // Closing drops what was not saved.
    form.View().item(Zeile(form, "163"), 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(AppData().Sprachen()->Dirty());
    form.btnClose->click();
    EXPECT_FALSE(AppData().Sprachen()->Dirty());
    EXPECT_EQ(Gespeichert(), QStringLiteral("152 Polen,FRSX Friesisch,PL Plattdeutsch"));
}

TEST_F(FormsprachenTest, ACheckBoxClickedAndANewRowTypedAreSavedByTheButton) {
    TFormsprachen form(nullptr, nullptr, &user);
    ShowActive(form);
    SaveShot(form, QStringLiteral("sprachen"));
    ClickCheckBox(form.Grid(), form.View().index(Zeile(form, "152"), 0));
    EXPECT_EQ(form.View().item(Zeile(form, "152"), 0)->checkState(), Qt::Checked) << "the click checks Poland";
    KeyIntoFocus(Qt::Key_N, Qt::ControlModifier);
    RetypeIntoFocus(QStringLiteral("FRSX"));
    KeyIntoFocus(Qt::Key_Tab);
    TypeIntoFocus(QStringLiteral("Friesisch"));
    KeyIntoFocus(Qt::Key_Return);
    ClickButton(form.btnSpeichern);
    EXPECT_EQ(Gespeichert(), QStringLiteral("152 Polen,163 Türkisch,FRSX Friesisch,PL Plattdeutsch"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    ClickButton(form.btnClose);
}

} // namespace
} // namespace verko::test
