// Keys of the main window against a list's own command on the same key: with the focus in the list the list's
// command runs, elsewhere the window's, and never neither (Qt's "ambiguous shortcut").
#include "shell/KurzbefehlVorrang.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(KurzbefehlVorrangTest, TheFocusedListsOwnCommandWinsAndTheWindowsRunsElsewhere) {
    QWidget fenster;
    auto* layout = new QVBoxLayout(&fenster);
    auto* liste = new QListWidget(&fenster);
    auto* feld = new QLineEdit(&fenster);
    layout->addWidget(liste);
    layout->addWidget(feld);
    int fensterBefehl = 0, listenBefehl = 0, fensterTaste = 0;
    auto* neu = new QAction(&fenster);
    neu->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_J)});
    neu->setShortcutContext(Qt::WindowShortcut);
    fenster.addAction(neu);
    QObject::connect(neu, &QAction::triggered, [&] { ++fensterBefehl; });
    auto* andere = new QAction(&fenster);
    andere->setShortcut(QKeySequence(Qt::Key_F5));
    fenster.addAction(andere);
    QObject::connect(andere, &QAction::triggered, [&] { ++fensterTaste; });
    auto* hinzufuegen = new QAction(liste);
    hinzufuegen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    hinzufuegen->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    liste->addAction(hinzufuegen);
    QObject::connect(hinzufuegen, &QAction::triggered, [&] { ++listenBefehl; });
    new TKurzbefehlVorrang(fenster);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));

    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(listenBefehl, 1) << "the list's own command";
    EXPECT_EQ(fensterBefehl, 0);
    QTest::keyClick(liste, Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(liste, Qt::Key_F5);
    EXPECT_EQ(fensterBefehl, 1) << "the window keeps its other key";
    EXPECT_EQ(fensterTaste, 1);

    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(fensterBefehl, 2) << "outside the list the window's command";
    EXPECT_EQ(listenBefehl, 1);
    EXPECT_EQ(neu->shortcuts().size(), 2) << "the window's keys are whole again";

    // A list command that is switched off leaves the key to the window.
    hinzufuegen->setEnabled(false);
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(fensterBefehl, 3);
    // Qt Test leaves the Ctrl state behind; the next test must not see a held key.
    QTest::keyRelease(liste, Qt::Key_Control, Qt::NoModifier);
}

} // namespace
} // namespace verko::test
