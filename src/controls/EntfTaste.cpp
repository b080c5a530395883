/*
 * Runs a marked menu entry on the Delete key, either from an event filter on a list view or
 * straight from a popup menu that stays closed. Both paths let a preparation step settle the
 * entry's state first and trigger it only if it is then enabled and visible. The mark is a dynamic
 * property on the action, so no separate register of removal entries is kept.
 */
#include "controls/EntfTaste.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <utility>

namespace {

constexpr char kEntfEintrag[] = "EntfEintrag";

bool IstEntf(const QKeyEvent& taste) {
    // The numeric pad's Delete key carries KeypadModifier, so that bit is masked out; Shift+Delete
    // and Ctrl+Delete do not count.
    return taste.key() == Qt::Key_Delete && (taste.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class TEntfFilter : public QObject {
public:
    TEntfFilter(QAbstractItemView& liste, QAction& eintrag, std::function<void()> vorbereiten)
        : QObject(&liste), FListe(liste), FEintrag(&eintrag), FVorbereiten(std::move(vorbereiten)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key an open cell editor left to its parents is not the list's.
        if (watched != &FListe || event->type() != QEvent::KeyPress || !FEintrag ||
            !IstEntf(*static_cast<QKeyEvent*>(event)) || QApplication::focusWidget() != &FListe)
            return false;
        if (FVorbereiten)
            FVorbereiten();
        // Tested again because the preparation may have deleted the action; the QPointer is null
        // then.
        if (FEintrag && FEintrag->isEnabled() && FEintrag->isVisible())
            FEintrag->trigger();
        // Consumed even when the entry did not run, so the press does not go on to the view.
        return true;
    }

private:
    QAbstractItemView& FListe;
    QPointer<QAction> FEintrag;
    std::function<void()> FVorbereiten;
};

} // namespace

void EntfEintrag(QAction& eintrag) {
    eintrag.setProperty(kEntfEintrag, true);
}

bool IstEntfEintrag(const QAction& eintrag) {
    return eintrag.property(kEntfEintrag).toBool();
}

bool EntfAusPopup(QMenu& popup) {
    QAction* eintrag = nullptr;
    // No break: of several marked entries the last one wins.
    for (QAction* action : popup.actions())
        if (IstEntfEintrag(*action))
            eintrag = action;
    if (!eintrag)
        return false;
    Q_EMIT popup.aboutToShow();
    const bool laeuft = eintrag->isEnabled() && eintrag->isVisible();
    if (laeuft)
        eintrag->trigger();
    Q_EMIT popup.aboutToHide();
    return laeuft;
}

void EntfTasteFuerListe(QAbstractItemView& liste, QAction& eintrag, std::function<void()> vorbereiten) {
    EntfEintrag(eintrag);
    liste.installEventFilter(new TEntfFilter(liste, eintrag, std::move(vorbereiten)));
}
