// The texts of the course deletion question and the answers its buttons and keys give.
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "operations/FormKursLoeschen.h"
#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace verko::test {
namespace {

// Option and filter flag are reached through global accessors and would outlast a test. The option
// is remembered before each test and put back afterwards, while the filter flag is simply switched
// off, so a test here must not count on an earlier value of it.
class FormKursLoeschenTest : public ::testing::Test {
protected:
    FormKursLoeschenTest() : FAusblendenVorher(Options().AbgaengerAusblenden()) {}
    ~FormKursLoeschenTest() override {
        Options().SetAbgaengerAusblenden(FAusblendenVorher);
        AppData().SetFilterAktiv(false);
    }
    bool FAusblendenVorher;
};

TEST_F(FormKursLoeschenTest, TheNoteNamesTheEnrolmentsTheListLeavesOut) {
    // Hidden enrolments win over filtered ones: with both flags set the note says "ausgeblendete".
    // The option alone shows the note even for a count of 0, and without either flag it stays
    // hidden. The count 1 checks the singular.
    struct Fall {
        bool ausblenden, filter;
        int anzahl;
        const char* note; // nullptr: hidden
    } faelle[] = {
        {false, false, 0, nullptr},
        {false, true, 1, "Diese beinhalten 1 gefilterte Belegung."},
        {false, true, 3, "Diese beinhalten 3 gefilterte Belegungen."},
        {true, false, 0, "Diese beinhalten 0 ausgeblendete Belegungen."},
        {true, true, 2, "Diese beinhalten 2 ausgeblendete Belegungen."},
    };
    for (const Fall& fall : faelle) {
        Options().SetAbgaengerAusblenden(fall.ausblenden);
        AppData().SetFilterAktiv(fall.filter);
        // A new form for each case, built only after both flags are set, so no state carries over
        // from the case before.
        TFormKursLoeschen form;
        form.SetKurs(QStringLiteral("Mathe [Di]"));
        form.SetLB({QStringLiteral("5a: Muster, Max"), QStringLiteral("5b: Beispiel, Eva")});
        form.SetAnzAusgeblendet(fall.anzahl);
        auto* note = form.findChild<QLabel*>("lblAusgeblendet");
        // The form is never shown, so isVisible would be false in every case. isVisibleTo asks
        // whether the label would appear if the form did.
        EXPECT_EQ(note->isVisibleTo(&form), fall.note != nullptr) << fall.anzahl;
        if (fall.note) {
            EXPECT_EQ(note->text(), QString::fromUtf8(fall.note));
        }
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Kurs \"Mathe [Di]\" löschen"));
        // The 2 comes from the names given to SetLB; the count of hidden enrolments does not enter
        // into it.
        EXPECT_EQ(form.findChild<QLabel*>("lblAnzahl")->text(), QStringLiteral("(2 Schüler)"));
        EXPECT_EQ(form.findChild<QListWidget*>("lbBelegungen")->count(), 2);
        EXPECT_TRUE(form.findChild<QPushButton*>("btnNein")->isDefault());
    }
}

TEST_F(FormKursLoeschenTest, YesAndNoGiveTheirResults) {
    for (auto [knopf, ergebnis] : {std::pair{"btnJa", int(mrYes)}, std::pair{"btnNein", int(mrNo)}}) {
        TFormKursLoeschen form;
        form.show();
        // The form is shown without exec, so the click sets the result directly and no modal loop
        // has to be ended.
        form.findChild<QPushButton*>(knopf)->click();
        EXPECT_EQ(form.result(), ergebnis) << knopf;
    }
}

// The question as the user answers it with the keyboard: Enter on the default "Nein", Tab to "Ja" and Enter, and
// Esc, which keeps the course as "Nein" does.
TEST_F(FormKursLoeschenTest, TheKeysAnswerTheQuestion) {
    // Esc yields mrCancel, not the mrNo of the button, so a caller that deletes has to test for
    // mrYes rather than for "not mrNo". Each step asks for the focus widget anew, since Tab moves
    // it from btnNein to btnJa.
    struct Fall {
        const char* name;
        std::function<void(QWidget*)> tasten;
        int ergebnis;
    } faelle[] = {
        {"Enter", [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); }, int(mrNo)},
        {"Tab, Enter",
         [](QWidget* w) {
             QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
             EXPECT_EQ(w->focusWidget()->objectName(), QStringLiteral("btnJa"));
             QTest::keyClick(w->focusWidget(), Qt::Key_Return);
         },
         int(mrYes)},
        {"Esc", [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); }, int(mrCancel)},
    };
    for (const Fall& fall : faelle) {
        TFormKursLoeschen form;
        form.SetKurs(QStringLiteral("Mathe [Di]"));
        form.SetLB({QStringLiteral("5a: Muster, Max")});
        form.SetAnzAusgeblendet(0);
        // Registered anew before each exec, which blocks until the dialog closes. The reference to
        // the case stays valid, as exec ends within the same pass of the loop.
        OnModal([&fall](QDialog* dialog) {
            QApplication::setActiveWindow(dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << fall.name;
            // Checked before the pointer is used, here and in the key functions.
            ASSERT_TRUE(dialog->focusWidget()) << fall.name;
            EXPECT_EQ(dialog->focusWidget()->objectName(), QStringLiteral("btnNein")) << fall.name;
            Screenshot(*dialog, QStringLiteral("kurs-loeschen"));
            fall.tasten(dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << fall.name << " leaves the question open";
                // Closes a dialog that ignored its keys, because exec would otherwise wait without
                // end.
                dialog->reject();
            }
        });
        EXPECT_EQ(form.exec(), fall.ergebnis) << fall.name;
    }
}

} // namespace
} // namespace verko::test
