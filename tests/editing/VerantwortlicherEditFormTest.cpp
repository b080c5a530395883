// The guardian dialog's ways out under the rights of the user: OK with valid and with invalid data, cancelling,
// Escape, the window's close box and Ctrl+S; what the guardian keeps, the modal result, the Save flag, the caption
// and which buttons the user has. Offscreen, with scripted messages.
#include "EditingDbTest.h"

#include "editing/VerantwortlicherEditForm.h"

#include "editing/VerantwortlicherEditFrame.h"
#include "model/RechteProvider.h"
#include "model/Verantwortlicher.h"
#include "shell/DialogTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtGui/QShortcut>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <set>

namespace verko::test {
namespace {

// The tests open the guardian dialog under different sets of rights and check what is left in the
// guardian once it is closed. A small rights provider answers from a fixed set and is installed
// globally before the form is built, then removed after the form is gone. The first test runs a
// table of ways to leave the modal dialog, the second presses a mnemonic in a dialog that is
// merely shown. The guardian lives outside the form in both, so it can be examined afterwards.
class TRechteMenge : public IRechteProvider {
public:
    explicit TRechteMenge(std::set<int> rechte) : FRechte(std::move(rechte)) {}
    // Plain membership, with no right implying another. The case with right 1 alone therefore
    // proves that its wider meaning is applied outside this provider.
    bool HatRecht(int recht) const override { return FRechte.count(recht) > 0; }

private:
    std::set<int> FRechte;
};

// Invalid data do not close the dialog, so that way needs a cancel as its second step; otherwise
// exec() would not return.
enum class TWeg { OkGueltig, OkUngueltigDannAbbrechen, Abbrechen, Escape, Schliessen, StrgS };

// On the test server, for the places of the address grid.
class VerantwortlicherEditFormTest : public EditingDbTest {};

TEST_F(VerantwortlicherEditFormTest, TheWaysOutByTheUsersRights) {
    // Each row pairs rights and a way out with everything expected from them. Without right 3 the
    // caption says anzeigen and OK is hidden; without right 4 the cancel button is disabled; right
    // 1 alone gives both.
    struct TFall {
        const char* name;
        std::set<int> rechte;
        TWeg weg;
        int ergebnis;
        bool save;
        bool behalten; // the change made in the dialog stays
        const char* caption;
        bool okSichtbar;
        bool abbrechenEnabled;
    } faelle[] = {
        {"a writer's OK accepts", {3, 4}, TWeg::OkGueltig, mrOk, true, true, "Verantwortlichen bearbeiten", true, true},
        {"invalid data keep the dialog open", {3, 4}, TWeg::OkUngueltigDannAbbrechen, mrCancel, false, false,
         "Verantwortlichen bearbeiten", true, true},
        {"cancel discards", {3, 4}, TWeg::Abbrechen, mrCancel, false, false, "Verantwortlichen bearbeiten", true, true},
        {"Escape discards", {3, 4}, TWeg::Escape, mrCancel, false, false, "Verantwortlichen bearbeiten", true, true},
        {"the close box discards", {3, 4}, TWeg::Schliessen, mrCancel, false, false, "Verantwortlichen bearbeiten",
         true, true},
        {"a reader's Ctrl+S closes like cancelling", {4}, TWeg::StrgS, mrCancel, false, false,
         "Verantwortlichen anzeigen", false, true},
        {"without right 4 the close box is the way out", {3}, TWeg::Schliessen, mrCancel, false, false,
         "Verantwortlichen bearbeiten", true, false},
        {"right 1 stands for every right", {1}, TWeg::OkGueltig, mrOk, true, true, "Verantwortlichen bearbeiten", true,
         true},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        TRechteMenge rechte(f.rechte);
        // The provider is a local of this loop pass and is installed by address, so it has to be
        // taken out again before the pass ends.
        SetRechteProvider(&rechte);
        ScriptedUserInteraction user;
        TVerantwortlicher v;
        v.OID().SetAsInteger(700);
        v.SetNachname(QStringLiteral("Meyer"));
        v.SetRufname(QStringLiteral("Anna"));
        // The state is set after the names, so the guardian enters the dialog as clean and the
        // only changes are those made inside it.
        v.SetObjectState(posClean);
        {
            TVerantwortlicherEditForm form(nullptr, &user);
            form.SetVerantwortlicher(&v);
            EXPECT_EQ(form.windowTitle(), QString::fromUtf8(f.caption));
            // exec() blocks until the dialog closes, so the steps to be taken inside it must be
            // handed over beforehand.
            OnModal([&](QDialog* dialog) {
                EXPECT_EQ(Child<QPushButton>(dialog, "btnOk")->isVisibleTo(dialog), f.okSichtbar);
                EXPECT_EQ(Child<QPushButton>(dialog, "btnAbbrechen")->isEnabled(), f.abbrechenEnabled);
                // The change goes straight to the guardian, not through a field. Discarding must
                // therefore bring back Anna in the object itself, and not just drop typed text.
                v.SetRufname(QStringLiteral("Anne"));
                switch (f.weg) {
                case TWeg::OkGueltig:
                    Click(dialog, "btnOk");
                    break;
                case TWeg::OkUngueltigDannAbbrechen:
                    // The empty surname makes the data invalid. Cancelling must then restore two
                    // values, the first name and the surname.
                    v.SetNachname(QString());
                    form.btnOkClick();
                    EXPECT_TRUE(dialog->isVisible());
                    EXPECT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
                    EXPECT_TRUE(user.Texts(TUserCallKind::Error).value(0).startsWith(
                        QStringLiteral("Die Daten des Verantwortlichen sind nicht korrekt.\r\n")));
                    Click(dialog, "btnAbbrechen");
                    break;
                case TWeg::Abbrechen:
                    Click(dialog, "btnAbbrechen");
                    break;
                case TWeg::Escape:
                    PressKey(dialog, Qt::Key_Escape);
                    break;
                case TWeg::Schliessen:
                    // With cancel disabled, Escape has to leave the dialog open. The close box
                    // must work all the same, or a user without right 4 could not get out.
                    if (!f.abbrechenEnabled) {
                        PressKey(dialog, Qt::Key_Escape);
                        EXPECT_TRUE(dialog->isVisible()) << "Escape is Abbrechen's, which is disabled";
                    }
                    dialog->close();
                    break;
                case TWeg::StrgS:
                    // The shortcut's signal is emitted directly, so the result does not depend on
                    // which widget has the focus.
                    dialog->findChild<QShortcut*>()->activated();
                    break;
                }
            });
            EXPECT_EQ(form.exec(), f.ergebnis);
            EXPECT_EQ(form.Save(), f.save);
        }
        // Only an accepted dialog leaves Anne. The surname is Meyer in every case, even where it
        // was emptied on the way.
        EXPECT_EQ(v.Rufname(), f.behalten ? QStringLiteral("Anne") : QStringLiteral("Anna"));
        EXPECT_EQ(v.Nachname(), QStringLiteral("Meyer"));
        SetRechteProvider(nullptr);
    }
}

// Alt+E, the mnemonic of "Erziehungsberechtigt": a writer's key ticks the box and the guardian takes it; a
// reader's only moves the focus there.
TEST_F(VerantwortlicherEditFormTest, TheCustodyMnemonicChangesNothingForAReader) {
    // Right 3 is the only difference between the two cases, so it alone decides whether the key
    // may tick the box.
    const struct {
        const char* name;
        std::set<int> rechte;
        bool erziehungsberechtigt;
    } faelle[] = {{"writer", {3, 4}, true}, {"reader", {4}, false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        TRechteMenge rechte(f.rechte);
        SetRechteProvider(&rechte);
        ScriptedUserInteraction user;
        TVerantwortlicher v;
        v.OID().SetAsInteger(700);
        v.SetNachname(QStringLiteral("Meyer"));
        // The box starts unticked, so a tick afterwards can only come from the key.
        v.SetErziehungsberechtigt(false);
        v.SetObjectState(posClean);
        {
            TVerantwortlicherEditForm form(nullptr, &user);
            form.SetVerantwortlicher(&v);
            // The form is shown without exec(), so the test can send keys and check the focus in
            // plain sequence.
            ShowActive(form);
            auto* box = Child<QCheckBox>(&form, "oacbErziehungsberechtigt");
            ASSERT_FALSE(box->isChecked());
            // The key goes to the form and not to the box, so the mnemonic itself has to find its
            // target.
            QTest::keyClick(&form, Qt::Key_E, Qt::AltModifier);
            // A mnemonic presses the box and clicks it once it comes up again.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isDown(); }));
            EXPECT_EQ(box->isChecked(), f.erziehungsberechtigt);
            // The box and the guardian are compared separately: for the writer the tick must reach
            // the object, for the reader neither may change.
            EXPECT_EQ(v.Erziehungsberechtigt(), f.erziehungsberechtigt);
            EXPECT_EQ(QApplication::focusWidget(), box) << "the mnemonic leads to the box";
            form.reject();
        }
        SetRechteProvider(nullptr);
    }
}

} // namespace
} // namespace verko::test
