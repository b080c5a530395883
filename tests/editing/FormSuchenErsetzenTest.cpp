// The search-and-replace dialog offscreen: empty fields on creation, "Leertext" hiding the search field while
// keeping its text, and the results of "&Start" and "&Abbruch" with the values the caller reads.
#include "editing/FormSuchenErsetzen.h"

#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"
#include "support/UserInput.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace verko::test {
namespace {

TEST(FormSuchenErsetzenTest, LeertextHidesTheSearchFieldButKeepsItsText) {
    TFormSuchenErsetzen form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Suchen und Ersetzen"));
    auto* suchen = Child<QLineEdit>(&form, "edtSuchen");
    EXPECT_TRUE(suchen->text().isEmpty());
    EXPECT_TRUE(Child<QLineEdit>(&form, "edtErsetzen")->text().isEmpty());
    EXPECT_EQ(Child<QLabel>(&form, "lblLeertext")->text(), QStringLiteral("(Leere Bemerkung ersetzen)"));
    // The text is set before the box is ticked, so that the case can show it survives the hiding.
    suchen->setText(QStringLiteral("alt"));
    auto* leer = Child<QCheckBox>(&form, "cbLeertext");
    leer->setChecked(true);
    EXPECT_FALSE(suchen->isVisible());
    // The label has to disappear together with its field.
    EXPECT_FALSE(Child<QLabel>(&form, "lblSuchen")->isVisible());
    EXPECT_TRUE(form.LeerText());
    // The text can still be read while its field is hidden, so a caller has to ask LeerText() to
    // learn which kind of search was meant.
    EXPECT_EQ(form.Suchtext(), QStringLiteral("alt"));
    verko::test::Screenshot(form, QStringLiteral("FormSuchenErsetzen-leer"));
    leer->setChecked(false);
    EXPECT_TRUE(suchen->isVisible());
    EXPECT_FALSE(form.LeerText());
}

TEST(FormSuchenErsetzenTest, StartAndAbbruchGiveTheirResults) {
    struct Case {
        const char* knopf;
        int ergebnis;
    };
    // A new dialog is made for each button, so no text or result carries over from the one before.
    for (const Case c : {Case{"btnStart", mrOk}, Case{"btnAbbruch", mrCancel}}) {
        TFormSuchenErsetzen form;
        // The handler has to be registered before ShowModal(), which returns only after the dialog
        // has closed. The filling and the click therefore happen inside that call.
        OnModal([&](QDialog* dialog) {
            verko::test::Screenshot(*dialog, QStringLiteral("FormSuchenErsetzen"));
            Child<QLineEdit>(dialog, "edtSuchen")->setText(QStringLiteral("Mathe"));
            Child<QLineEdit>(dialog, "edtErsetzen")->setText(QStringLiteral("Deutsch"));
            Click(dialog, c.knopf);
        });
        EXPECT_EQ(form.ShowModal(), c.ergebnis) << c.knopf;
        // The texts are readable after a cancel too, so the result alone tells the caller whether
        // to use them.
        EXPECT_EQ(form.Suchtext(), QStringLiteral("Mathe"));
        EXPECT_EQ(form.ErsetzenText(), QStringLiteral("Deutsch"));
    }
    // Escape is "&Abbruch".
    TFormSuchenErsetzen form;
    OnModal([](QDialog* dialog) { PressKey(dialog, Qt::Key_Escape); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(FormSuchenErsetzenTest, TypedTextsAndEnterStartTheRun) {
    TFormSuchenErsetzen form;
    OnModal([](QDialog* dialog) {
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("suchenersetzen"));
        // The keys below go to whichever widget has the focus, so the starting field is checked
        // first.
        ASSERT_EQ(QApplication::focusWidget(), Child<QLineEdit>(dialog, "edtSuchen")) << "the search field first";
        TypeIntoFocus(QStringLiteral("Mathe"));
        // Tab has to lead straight from the search field to the replacement field, or the second
        // word would land elsewhere.
        KeyIntoFocus(Qt::Key_Tab);
        TypeIntoFocus(QStringLiteral("Deutsch"));
        KeyIntoFocus(Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), mrOk) << "Enter is \"&Start\"";
    EXPECT_EQ(form.Suchtext(), QStringLiteral("Mathe"));
    EXPECT_EQ(form.ErsetzenText(), QStringLiteral("Deutsch"));
    EXPECT_FALSE(form.LeerText());

    // A click on "Leertext" hides the search field; the run replaces empty remarks.
    TFormSuchenErsetzen leer;
    // No text is typed in this run: ticking the box is enough for the start button to be accepted.
    OnModal([](QDialog* dialog) {
        ShowActive(*dialog);
        ClickButton(Child<QCheckBox>(dialog, "cbLeertext"));
        EXPECT_FALSE(Child<QLineEdit>(dialog, "edtSuchen")->isVisible());
        ClickButton(Child<QPushButton>(dialog, "btnStart"));
    });
    EXPECT_EQ(leer.ShowModal(), mrOk);
    EXPECT_TRUE(leer.LeerText());
}

} // namespace
} // namespace verko::test
