#pragma once
// The Delete key ("Entf") in the tree and in the lists runs the removal entry their popup menu offers, as a click on
// it would: the popup's preparation decides first whether the entry is enabled for the current row, and the entry
// asks its own questions. The entry gets no shortcut of its own: the key acts only through the list, never
// elsewhere in the window (an edit field keeps its Delete key), and the commands keep the keys they are given.
#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;

// Marks the entry as the popup's removal entry.
void EntfEintrag(QAction& eintrag);
// True for an entry marked so.
bool IstEntfEintrag(const QAction& eintrag);

// Runs the popup's removal entry (the entry marked by EntfEintrag) after the popup's own preparation (its
// aboutToShow handlers) without showing the popup; true when the entry was enabled and ran.
bool EntfAusPopup(QMenu& popup);

// The Delete key in the list, while no cell editor is open, runs `vorbereiten` (the list's popup preparation for
// the current row) and then the entry when it is enabled and visible.
void EntfTasteFuerListe(QAbstractItemView& liste, QAction& eintrag, std::function<void()> vorbereiten);
