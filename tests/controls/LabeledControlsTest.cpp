// The labelled controls: where the label sits for each position, that it moves with the control, follows its
// enabled state, visibility and direction, focuses it by its accelerator, and re-places itself after a caption
// change only where it should.
#include "controls/LabeledControls.h"
#include "controls/ControlTestSupport.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Sets labelled controls to fixed pixel positions and states, and compares their bound labels with
// values worked out by hand. The label is a sibling of its control under the same parent, so Qt
// itself does not move, hide or disable it together with the control; the control has to pass such
// changes on. The geometry tests read the label right after a change without running the event
// loop, so the update must happen at once.
TEST(LabeledControls, TheLabelSitsOnTheSideItsPositionNames) {
    QWidget parent;
    TLabeledElEdit edit(&parent);
    parent.show(); // moves and resizes of hidden widgets wait for their show
    TBoundLabel* label = edit.EditLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->parentWidget(), &parent) << "beside the control";
    EXPECT_EQ(edit.LabelPosition(), lpAbove);
    EXPECT_EQ(edit.LabelSpacing(), 3);

    edit.setGeometry(100, 50, 120, 21);
    label->resize(40, 13);
    // Beside the control the label is centred vertically: 50 + (21 - 13) / 2 = 54. Above and below
    // it starts at the control's left edge, 100, and the spacing of 3 lies between the two.
    const struct {
        TLabelPosition position;
        QPoint topLeft;
    } cases[] = {
        {lpAbove, {100, 50 - 13 - 3}},
        {lpBelow, {100, 50 + 21 + 3}},
        {lpLeft, {100 - 40 - 3, 54}},
        {lpRight, {100 + 120 + 3, 54}},
    };
    for (const auto& c : cases) {
        edit.SetLabelPosition(c.position);
        EXPECT_EQ(label->pos(), c.topLeft) << c.position;
    }
    EXPECT_EQ(label->geometry().right() + 1, 100 + 120 + 3 + 40);

    edit.SetLabelPosition(lpLeft);
    edit.SetLabelSpacing(8);
    EXPECT_EQ(label->x(), 100 - 40 - 8);
    edit.move(200, 80);
    EXPECT_EQ(label->pos(), QPoint(200 - 40 - 8, 84)) << "moving the control moves the label";
    // Only the height changes, from 21 to 31, so the centred label moves down by half of that: 80
    // + (31 - 13) / 2 = 89.
    edit.resize(120, 31);
    EXPECT_EQ(label->pos(), QPoint(200 - 40 - 8, 89)) << "so does resizing it";
}

TEST(LabeledControls, TheLabelFollowsTheControl) {
    TActiveWindow window;
    TLabeledIntEdit edit(&window);
    QLineEdit other(&window);
    edit.show();
    other.show();
    TBoundLabel* label = edit.EditLabel();
    label->setText(QStringLiteral("&Anzahl"));
    EXPECT_TRUE(label->isVisible());

    edit.setEnabled(false);
    EXPECT_FALSE(label->isEnabled());
    edit.setEnabled(true);
    EXPECT_TRUE(label->isEnabled());
    edit.hide();
    EXPECT_FALSE(label->isVisible());
    edit.show();
    EXPECT_TRUE(label->isVisible());
    edit.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft);

    EXPECT_EQ(label->buddy(), &edit);
    other.setFocus();
    // The key goes to the window, not to the edit. Qt finds the label's mnemonic for "&A" and
    // gives the focus to its buddy, which needs an active window.
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(edit.hasFocus()) << "the accelerator focuses the control";

    TLabeledLabel display(&window);
    EXPECT_EQ(display.EditLabel()->buddy(), nullptr) << "a display label takes no focus";
}

TEST(LabeledControls, ACaptionChangeReplacesTheLabelOfComboBoxesAndNumberEditsOnly) {
    QWidget parent;
    TLabeledCombobox box(&parent);
    TLabeledElEdit edit(&parent);
    parent.show();
    for (QWidget* control : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&edit)})
        control->setGeometry(200, 40, 100, 21);
    box.SetLabelPosition(lpLeft);
    edit.SetLabelPosition(lpLeft);
    // Taken after the label was put on the left, because the check below compares the edge before
    // and after the caption change.
    const int left = edit.EditLabel()->x();
    box.EditLabel()->setText(QStringLiteral("Ein längerer Text"));
    edit.EditLabel()->setText(QStringLiteral("Ein längerer Text"));
    EXPECT_EQ(box.EditLabel()->geometry().right() + 1, 200 - 3) << "ends at the spacing again";
    EXPECT_EQ(edit.EditLabel()->x(), left) << "keeps its left edge";
    EXPECT_GT(edit.EditLabel()->geometry().right() + 1, 200 - 3) << "and grows to the right";
}

TEST(LabeledControls, AControlWhoseLabelWentFirstIgnoresTheLabel) {
    QWidget parent;
    auto* edit = new TLabeledMemo(&parent);
    // The label belongs to the parent, so it can be destroyed before its control. The control must
    // notice this and return null instead of a dangling pointer.
    delete edit->EditLabel();
    EXPECT_EQ(edit->EditLabel(), nullptr);
    edit->SetLabelPosition(lpBelow);
    EXPECT_EQ(edit->LabelPosition(), lpAbove) << "nothing is stored without a label";
    edit->move(10, 10);
    delete edit;
}

} // namespace
} // namespace verko::test
