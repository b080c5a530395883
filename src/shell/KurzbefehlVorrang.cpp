/*
 * On a focus change, recomputes from the full key lists which shortcuts the window's actions may
 * hold; the full list of an action that gave something up stays in FOriginal until it has
 * everything back.
 */
#include "shell/KurzbefehlVorrang.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

TKurzbefehlVorrang::TKurzbefehlVorrang(QWidget& fenster) : QObject(&fenster), FFenster(fenster) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* neu) {
        // A focus in another window (a dialog) leaves the window's keys as they are.
        if (!neu || neu->window() == &FFenster)
            Pruefen(neu);
    });
}

void TKurzbefehlVorrang::Pruefen(QWidget* fokus) {
    const QList<QAction*> befehle = FFenster.actions();
    // The keys the focused control and its parents answer themselves.
    QList<QKeySequence> eigene;
    for (QWidget* w = fokus; w && w != &FFenster; w = w->parentWidget())
        for (QAction* action : w->actions()) {
            // A window command that was also added to a control is no rival to itself, and a
            // disabled action claims no key.
            if (befehle.contains(action) || !action->isEnabled())
                continue;
            const Qt::ShortcutContext kontext = action->shortcutContext();
            if (kontext == Qt::WidgetWithChildrenShortcut || (kontext == Qt::WidgetShortcut && w == fokus))
                eigene << action->shortcuts();
        }
    for (QAction* action : befehle) {
        // With Ctrl+N and F5 on a command and Ctrl+N claimed by the focused grid, F5 stays set and
        // both are stored; the next pass starts from both again, so Ctrl+N can return.
        const QList<QKeySequence> alle = FOriginal.value(action, action->shortcuts());
        QList<QKeySequence> frei;
        for (const QKeySequence& taste : alle)
            if (!eigene.contains(taste))
                frei << taste;
        if (frei != action->shortcuts())
            action->setShortcuts(frei);
        if (frei.size() == alle.size())
            FOriginal.remove(action);
        else
            FOriginal.insert(action, alle);
    }
}
