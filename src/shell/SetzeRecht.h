#pragma once
// The rights rule applied to the user interface: a control, command or menu item with the dynamic property "Tag"
// t stays enabled only when it was enabled before and RechtErlaubt(rights, t) holds (t 0, right 1 or right t); one
// that was disabled stays disabled. A command or menu item whose right is missing is disabled and hidden, whatever
// its enabled state was, so commands a user may not run disappear; controls keep their visibility. Nothing is ever enabled again here: whoever builds
// the items for a new login enables them first.
#include "model/RechteProvider.h"

#include <QtCore/QList>

class QAction;
class QObject;
class QMenu;
class QWidget;

// The rights default to the program's provider (the application data once it exists).
void SetzeRecht(QWidget& control, const IRechteProvider* rechte = RechteProvider());
void SetzeRecht(QAction& action, const IRechteProvider* rechte = RechteProvider());
// Every action of the list.
void SetzeRecht(const QList<QAction*>& actions, const IRechteProvider* rechte = RechteProvider());
// Every top-level item of the (popup) menu.
void SetzeRecht(QMenu& menu, const IRechteProvider* rechte = RechteProvider());

// Without right 3 nothing typed into a frame could be saved: its editors, choices, check boxes and grids become
// read-only (NurLesen.h: texts stay selectable and copyable, nothing takes a change, also after new data is
// bound). With the right nothing changes here.
void EditorenNurLesen(QWidget& bereich, const IRechteProvider* rechte = RechteProvider());

// The "Tag" of a control or command; 0 when it has none.
int RechtTag(const QObject& object);
