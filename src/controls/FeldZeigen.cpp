#include "controls/FeldZeigen.h"

#include <QtCore/QList>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

void FeldZeigen(QWidget& feld) {
    // Outermost page first: an inner page's stack only shows once the outer one does.
    QList<QWidget*> kette;
    for (QWidget* w = &feld; w && !w->isWindow(); w = w->parentWidget())
        kette.prepend(w);
    for (QWidget* seite : kette) {
        auto* stapel = qobject_cast<QStackedWidget*>(seite->parentWidget());
        if (!stapel)
            continue;
        // A tab widget's stack is its own: the tabs must follow it.
        if (auto* tabs = qobject_cast<QTabWidget*>(stapel->parentWidget()); tabs && tabs->indexOf(seite) >= 0)
            tabs->setCurrentWidget(seite);
        else
            stapel->setCurrentWidget(seite);
    }
    for (QWidget* w = feld.parentWidget(); w; w = w->parentWidget())
        if (auto* bereich = qobject_cast<QScrollArea*>(w);
            bereich && bereich->widget() && bereich->widget()->isAncestorOf(&feld))
            bereich->ensureWidgetVisible(&feld);
    feld.setFocus(Qt::OtherFocusReason);
}
