#pragma once
// IBerichteMenuBauer: what a detail frame with a reports popup asks of the main window that shows it: the object of
// the tree's selected node, and the "Berichte" submenu rebuilt for the frame's object. The frames find it on their
// main view; a host without report menus (a frame's test double) has none.
#include "opf/Oid.h"

#include <QtCore/QString>

class QMenu;
class TSchuljahr;
class TtiObject;

class IBerichteMenuBauer {
public:
    virtual ~IBerichteMenuBauer() = default;
    // The object of the tree's first selected node, nullptr when none.
    virtual TtiObject* AusgewaehltesBaumObjekt() const = 0;
    // Rebuilds a "Berichte" submenu with the identifiers of the object (null: none).
    virtual void BuildBerichteMenuItem(QMenu* lMenuItem, const QString& StartVerz, const TSchuljahr* cSchuljahr,
                                       const TOID& AJahrgangsdatenId, const TOID& AGruppeId,
                                       const TOID& ASchulgliederungId, const TOID& ASchuljahrId,
                                       const QString& ExcludeVerz) = 0;
};

// The report menus of the frame's host, nullptr when it has none.
template <class TMainView> IBerichteMenuBauer* BerichteMenuBauerVon(TMainView* mainView) {
    return dynamic_cast<IBerichteMenuBauer*>(mainView);
}
