/*
 * Opens the warning, info and question dialogs through their static calls and ends each one the
 * way a user can: by button, key or window border. OnModal is given the checks and the ending
 * before the dialog is opened, because the static call returns only once the dialog has closed.
 * Inside the callback the texts, the focus and the buttons are checked, then the ending is carried
 * out; afterwards the value returned is compared with the one expected for that ending.
 */
#include "DialogTestSupport.h"
#include "shell/ZusatzFrageForm.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtWidgets/QLabel>

namespace {

using verko::test::Child;
using verko::test::Click;
using verko::test::OnModal;
using verko::test::PressKey;

// How the user ends the dialog.
struct TEnding {
    const char* name;
    std::function<void(QDialog*)> act;
    // What the static call must return after this ending.
    int result;
};

// The returned function keeps the pointer, not a copy of the name, so pass a string literal.
std::function<void(QDialog*)> ClickOn(const char* button) {
    return [button](QDialog* d) { Click(d, button); };
}

std::function<void(QDialog*)> Key(int key) {
    return [key](QDialog* d) { PressKey(d, key); };
}

// A dangerous action must not be confirmed by a hasty key: Enter, Escape and closing the window
// all have to count as cancelling.
TEST(ZusatzWarnungForm, EnterAndEscapeCancelOnlyOkConfirms) {
    const TEnding endings[] = {
        {"Ok", ClickOn("btnOk"), mrOk},
        {"Abbrechen", ClickOn("btnCancel"), mrCancel},
        {"Enter", Key(Qt::Key_Return), mrCancel},
        {"Escape", Key(Qt::Key_Escape), mrCancel},
        {"closed by the border", [](QDialog* d) { d->close(); }, mrCancel},
    };
    for (const TEnding& e : endings) {
        // Capturing e by reference is fine here, as the dialog opens and closes within the same
        // pass of the loop.
        OnModal([&e](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Schuljahr löschen") << e.name;
            // The caller passes "\r\n", while the label is expected to hold a plain "\n".
            EXPECT_EQ(Child<QLabel>(d, "lblText")->text(), "Das Schuljahr wird gelöscht.\nAlle Daten gehen verloren.")
                << e.name;
            // The call below does not pass this question, so it is the dialog's own default line.
            EXPECT_EQ(Child<QLabel>(d, "lblFrage")->text(), "Wollen Sie das wirklich?") << e.name;
            EXPECT_TRUE(Child<QLabel>(d, "lblFrage")->font().bold()) << e.name;
            // Focus and default button are checked separately, since both influence which button
            // Enter presses.
            EXPECT_EQ(d->focusWidget(), Child<QPushButton>(d, "btnCancel")) << e.name;
            EXPECT_TRUE(Child<QPushButton>(d, "btnCancel")->isDefault()) << e.name;
            // Stays last: it closes the dialog, and the waiting call goes on.
            e.act(d);
        });
        EXPECT_EQ(TZusatzWarnungForm::ZeigeZusatzWarnung("Schuljahr löschen",
                                                         "Das Schuljahr wird gelöscht.\r\nAlle Daten gehen verloren."),
                  e.result)
            << e.name;
    }
}

// With a single button Enter confirms. Closing by the border still returns mrCancel, so a caller
// cannot take mrOk for granted.
TEST(ZusatzWarnungForm, InfoShowsOnlyOkAndTheCallersQuestionLine) {
    const TEnding endings[] = {
        {"Ok", ClickOn("btnOk"), mrOk},
        {"Enter", Key(Qt::Key_Return), mrOk},
        {"closed by the border", [](QDialog* d) { d->close(); }, mrCancel},
    };
    for (const TEnding& e : endings) {
        OnModal([&e](QDialog* d) {
            // The button exists but is hidden, which is why it can still be looked up by name.
            EXPECT_FALSE(Child<QPushButton>(d, "btnCancel")->isVisible()) << e.name;
            EXPECT_TRUE(Child<QPushButton>(d, "btnOk")->isVisible()) << e.name;
            EXPECT_EQ(Child<QLabel>(d, "lblFrage")->text(), "Bitte melden Sie sich neu an.") << e.name;
            e.act(d);
        });
        EXPECT_EQ(TZusatzWarnungForm::ZeigeZusatzInfo("Hinweis", "Die Datenbank wurde wiederhergestellt.",
                                                      "Bitte melden Sie sich neu an."),
                  e.result)
            << e.name;
    }
}

TEST(ZusatzFrageForm, ThreeAnswersCancelIsTheDefault) {
    const TEnding endings[] = {
        {"Ja", ClickOn("btnJa"), mrYes},
        {"Nein", ClickOn("btnNein"), mrNo},
        {"Abbrechen", ClickOn("btnCancel"), mrCancel},
        {"Enter", Key(Qt::Key_Return), mrCancel},
        {"Escape", Key(Qt::Key_Escape), mrCancel},
    };
    for (const TEnding& e : endings) {
        OnModal([&e](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Frage") << e.name;
            // This dialog has no separate question line; the question is in the text itself.
            EXPECT_FALSE(Child<QLabel>(d, "lblFrage")->isVisible()) << e.name;
            const auto* ja = Child<QPushButton>(d, "btnJa");
            const auto* nein = Child<QPushButton>(d, "btnNein");
            const auto* abbrechen = Child<QPushButton>(d, "btnCancel");
            EXPECT_EQ(ja->text(), "Ja");
            EXPECT_EQ(nein->text(), "Nein");
            EXPECT_EQ(abbrechen->text(), "Abbrechen");
            // Compares positions and not just captions, so the order from left to right is fixed
            // as Ja, Nein, Abbrechen.
            EXPECT_LT(ja->x(), nein->x()) << e.name;
            EXPECT_LT(nein->x(), abbrechen->x()) << e.name;
            EXPECT_EQ(d->focusWidget(), abbrechen) << e.name;
            e.act(d);
        });
        EXPECT_EQ(TZusatzFrageForm::ZeigeZusatzFrage("Frage", "Sollen die Noten übernommen werden?"), e.result)
            << e.name;
    }
}

// The restore question keeps its own line breaks: no word goes onto a line of its own, and a lone "\r" breaks
// the line as well.
TEST(ZusatzFrageForm, TheTextKeepsItsLinesWhole) {
    OnModal([](QDialog* d) {
        auto* text = Child<QLabel>(d, "lblText");
        const QStringList zeilen = text->text().split(u'\n');
        // Four "\r\n" and one lone "\r" make five breaks, hence six lines. The places where the
        // source splits the literal add none.
        ASSERT_EQ(zeilen.size(), 6);
        // The blank before the first break is kept, so the text is not trimmed.
        EXPECT_EQ(zeilen[0], QStringLiteral("Bei der Datenwiederherstellung würden auch die alten "));
        EXPECT_EQ(zeilen[5], QStringLiteral("Ende"));
        EXPECT_FALSE(text->wordWrap());
        // Without word wrap a line that is too long would be cut off, so each one has to fit the
        // label's inner width.
        for (const QString& zeile : zeilen)
            EXPECT_LE(text->fontMetrics().horizontalAdvance(zeile), text->contentsRect().width()) << zeile.toStdString();
        // Saves a picture only if the variable names a folder; the checks do not depend on it.
        if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
            d->grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/zusatzfrage.png"));
        Click(d, "btnCancel");
    });
    // The answer is ignored, as this test is about the layout of the text.
    TZusatzFrageForm::ZeigeZusatzFrage(
        QStringLiteral("Benutzerdaten behalten"),
        QStringLiteral("Bei der Datenwiederherstellung würden auch die alten \r\nBenutzerdaten wiederhergestellt "
                       "werden.\r\nSollen die Benutzer und Passwörter der gerade\r\ngeöffneten Installation erhalten "
                       "bleiben statt\r\ndiejenigen der Sicherung einzuspielen?\rEnde"));
}

} // namespace
