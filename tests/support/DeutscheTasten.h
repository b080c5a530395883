#pragma once
// The keys of a window's commands as the user reads them, with Qt's German translation loaded: every key of an
// action or shortcut below the widget is a real key combination whose name reads as a German key name
// ("Strg+Umschalt+N", "Entf", "F5").
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace verko::test {

// Checks the actions and shortcuts of `widget` and its children not checked before (`geprueft` remembers them);
// `wo` names the window in the failures.
inline void DeutscheTastenPruefen(QWidget& widget, const QString& wo, std::set<QString>& geprueft) {
    // The modifiers as German keyboards name them, then one key: a letter, digit or sign, or a named key.
    static const QRegularExpression deutsch(QStringLiteral(
        R"(^((Strg|Umschalt|Alt|Meta)\+)*([!-~]|[A-Za-zÄÖÜäöü][0-9A-Za-zÄÖÜäöü]*( [A-Za-zÄÖÜäöü]+)*)$)"));
    std::vector<std::pair<QString, QList<QKeySequence>>> befehle;
    for (QAction* action : widget.findChildren<QAction*>())
        befehle.emplace_back(action->objectName() + QStringLiteral(" (") + action->text() + u')', action->shortcuts());
    for (QShortcut* shortcut : widget.findChildren<QShortcut*>())
        befehle.emplace_back(shortcut->objectName() + QStringLiteral(" (shortcut)"), shortcut->keys());
    for (const auto& [name, tasten] : befehle)
        for (const QKeySequence& taste : tasten) {
            if (!geprueft.insert(name + taste.toString(QKeySequence::PortableText)).second)
                continue;
            for (int i = 0; i < taste.count(); ++i) {
                const int key = taste[i].key();
                EXPECT_TRUE((key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) ||
                            (key >= Qt::Key_Escape && key <= Qt::Key_F35))
                    << wo.toStdString() << ": " << name.toStdString() << " has no real key (" << key << ")";
            }
            const QString text = taste.toString(QKeySequence::NativeText);
            EXPECT_TRUE(deutsch.match(text).hasMatch())
                << wo.toStdString() << ": " << name.toStdString() << " reads \"" << text.toStdString() << "\"";
        }
}

} // namespace verko::test
