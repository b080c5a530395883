#pragma once
// TKurzbefehlVorrang: keeps every key of a window unambiguous in every focus. A window's own commands answer
// their keys anywhere in the window (Ctrl+N: a new pupil), while a list or grid of a detail frame may carry a
// command of its own on the same key (Ctrl+N: a new address). Qt would see both, call the key ambiguous and run
// neither; so while the focus is inside such a control, the window's command gives that key up, and gets it back
// when the focus leaves it.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtGui/QKeySequence>

class QAction;
class QWidget;

class TKurzbefehlVorrang : public QObject {
public:
    // Watches the application's focus for the commands of `fenster` (its actions()).
    explicit TKurzbefehlVorrang(QWidget& fenster);

    // The keys of the window's commands for this focus widget (null: all keys given back).
    void Pruefen(QWidget* fokus);

private:
    QWidget& FFenster;
    // The commands that gave keys up, with all their keys.
    QHash<QAction*, QList<QKeySequence>> FOriginal;
};
