#pragma once
// The user's mouse and keyboard on real widgets: a window shown and active so that clicks land and the focus
// moves, a cell clicked or double-clicked at its visual rectangle, a text typed key by key into the control that
// has the focus, and a button pressed with the mouse.
#include <QtCore/QDir>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QStyleOptionViewItem>
#include <gtest/gtest.h>

namespace verko::test {

// Shows `window` and makes it the active window, as the user sees it before acting.
inline void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << window.metaObject()->className();
}

// The centre of the cell's visual rectangle, scrolled into view first.
inline QPoint CellCenter(QAbstractItemView& view, const QModelIndex& index) {
    EXPECT_TRUE(index.isValid());
    view.scrollTo(index);
    const QRect rect = view.visualRect(index);
    EXPECT_FALSE(rect.isEmpty()) << "the cell is not shown";
    return rect.center();
}

inline void ClickCell(QAbstractItemView& view, const QModelIndex& index,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, CellCenter(view, index));
}

inline void DoubleClickCell(QAbstractItemView& view, const QModelIndex& index) {
    const QPoint at = CellCenter(view, index);
    // As the platform delivers it: press and release, the double click, its release.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The right mouse button on the cell: the context menu event the platform sends after the click.
inline void ContextMenuOnCell(QAbstractItemView& view, const QModelIndex& index) {
    const QPoint at = CellCenter(view, index);
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
}

// A click on the entry of the popup menu that is open now.
inline void ClickMenuEntry(const QString& text) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "no popup menu is open";
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            ASSERT_TRUE(action->isVisible() && action->isEnabled()) << text.toStdString() << " cannot be chosen";
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return;
        }
    }
    ADD_FAILURE() << "the menu has no entry " << text.toStdString();
    menu->close();
}

// A click on the header section of the column (a horizontal header).
inline void ClickHeader(QHeaderView& header, int section) {
    ASSERT_FALSE(header.isSectionHidden(section)) << section;
    const QPoint at(header.sectionViewportPosition(section) + header.sectionSize(section) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A click on the check box of the cell, where the style draws it.
inline void ClickCheckBox(QAbstractItemView& view, const QModelIndex& index) {
    CellCenter(view, index);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    option.text = index.data(Qt::DisplayRole).toString();
    if (!option.text.isEmpty())
        option.features |= QStyleOptionViewItem::HasDisplay;
    option.widget = &view;
    const QRect box = view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// The text typed key by key into the widget: QTest's own typing takes ASCII only, so the other characters
// (umlauts, the euro sign) go as the key of their letter with their text, as a German keyboard sends them.
inline void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
        }
    }
}

// The text typed key by key into the control that has the focus now (an editor the tree just opened).
inline void TypeIntoFocus(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "no control has the focus";
    TypeKeys(focus, text);
}

// Replaces the text of the control with the focus as the user does: select all, then type.
inline void RetypeIntoFocus(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "no control has the focus";
    // Ctrl+A with the control character the platform gives it as its text, not QTest's letter.
    QTest::sendKeyEvent(QTest::Press, focus, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, focus, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    TypeKeys(focus, text);
}

// A click into the field, then its text replaced key by key.
inline void ClickAndType(QWidget* field, const QString& text) {
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->isVisible() && field->isEnabled()) << field->objectName().toStdString();
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()))
        << field->objectName().toStdString() << " takes no focus from a click";
    RetypeIntoFocus(text);
}

inline void KeyIntoFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "no control has the focus";
    QTest::keyClick(focus, key, modifiers);
}

// A left click on the button: in its middle, on the box of a check box or radio button (whose width may reach
// far beyond its text, where a click does nothing). A disabled or hidden button fails the test, as it takes no
// click.
inline void ClickButton(QAbstractButton* button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString() << " is not shown";
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString() << " is disabled";
    QPoint at = button->rect().center();
    const bool box = qobject_cast<QCheckBox*>(button) != nullptr;
    if (box || qobject_cast<QRadioButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        at = button->style()
                 ->subElementRect(box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button)
                 .center();
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// A picture of the window at its size, for a look at it: written only when VERKO_SCREENSHOT_DIR names a folder.
inline void SaveShot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("VERKO_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace verko::test
