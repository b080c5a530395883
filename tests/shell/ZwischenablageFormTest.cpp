/*
 * Drives the clipboard dialog through its modal loop and checks that the edited memo text, not the
 * lines first set, reaches the clipboard. The callback is handed to OnModal before exec() is
 * called, because exec() blocks until that callback has closed the dialog. Both callbacks
 * therefore end in a cancel, by button or by Escape, and exec() then returns mrCancel. The last
 * test needs no modal loop and reads the scroll bar policy directly.
 */
#include "shell/ZwischenablageForm.h"
#include "DialogTestSupport.h"
#include "support/UserInput.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QPlainTextEdit>

namespace {

using verko::test::Child;
using verko::test::Click;
using verko::test::OnModal;

TEST(ZwischenablageForm, EditedLinesAreCopiedAndTheDialogStaysOpen) {
    const QStringList address = {"Familie Muster", "Lindenweg 3", "50667 Köln"};
    OnModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Zwischenablage");
        auto* memo = Child<QPlainTextEdit>(d, "ElMemo");
        EXPECT_EQ(memo->toPlainText(), "Familie Muster\nLindenweg 3\n50667 Köln");
        memo->setPlainText("Herrn Max Muster\nLindenweg 3\n50667 Köln");
        Click(d, "btnKopieren");
        EXPECT_TRUE(d->isVisible());
        // Read while the dialog is still open, so the copy has to happen on the click and not on
        // closing.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Herrn Max Muster\nLindenweg 3\n50667 Köln");
        Click(d, "btnAbbruch");
    });
    TZwischenablageForm form;
    form.SetText(address);
    EXPECT_EQ(form.exec(), mrCancel);
}

TEST(ZwischenablageForm, ALineTypedIntoTheTextIsCopiedByTheClickedButton) {
    OnModal([](QDialog* d) {
        verko::test::ShowActive(*d);
        verko::test::SaveShot(*d, QStringLiteral("zwischenablage"));
        auto* memo = Child<QPlainTextEdit>(d, "ElMemo");
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        // Ctrl+Home makes the start position independent of where the click landed, so the typed
        // line stands ahead of "Familie Muster".
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral("Herrn Max Muster"));
        QTest::keyClick(memo, Qt::Key_Return);
        verko::test::ClickButton(Child<QPushButton>(d, "btnKopieren"));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Herrn Max Muster\nFamilie Muster\nLindenweg 3");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    TZwischenablageForm form;
    form.SetText({"Familie Muster", "Lindenweg 3"});
    EXPECT_EQ(form.exec(), mrCancel);
}

TEST(ZwischenablageForm, ScrollBarOnlyWhenTheLinesDoNotFit) {
    TZwischenablageForm form;
    form.show();
    form.SetText({"eine Zeile"});
    EXPECT_EQ(form.Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Forty equal lines after a single one: the policy has to be worked out again on each SetText,
    // also when the form is already visible.
    form.SetText(QStringList(40, "Zeile"));
    EXPECT_EQ(form.Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

} // namespace
