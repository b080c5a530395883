#pragma once
// INavigationTreeHost: what the navigation tree's mappings need of the window that embeds the tree: settling and
// closing the shown detail frame, showing the frame of a selected node, the quick-report menu, the wait display,
// the user's rights and the messages. The main window implements it; tests script it.
#include "opf/Oid.h"

#include <QtCore/QString>

class IUserInteraction;
class TObjectTreeNode;
class TtiObject;

// The detail frame a selected node shows.
enum TDetailFrameKind : int {
    dfkKeiner,             // none: the caption line shows a single blank
    dfkSchule,             // TSchuleEditFrame
    dfkSchuelerOhneGruppe, // TSchuelerOhneGruppeFrame
    dfkSchueler,           // TSchuelerFrame (pupils and their year records)
    dfkLehrerListe,        // TLehrerListeFrame
    dfkGruppe,             // TGruppeEditFrame
    dfkLehrer,             // TLehrerEditFrame
    dfkSchulgliederung,    // TSchulgliederungEditFrame
    dfkSchuljahr,          // TSchuljahrEditFrame
};

// The arguments of BuildQuickBerichteMenu; Leeren alone empties the menu.
struct TQuickBerichte {
    bool Leeren = false;
    QString StartOrdner;
    QString Ausschluss; // folder names separated by ";"
    QString Einschluss;
    TtiObject* Objekt = nullptr;
    TOID SchuljahrId, SchulgliederungId, GruppeId, JahrgangsdatenId;
};

class INavigationTreeHost {
public:
    virtual ~INavigationTreeHost() = default;

    // The shown frame settles its changes; false keeps the focus where it is.
    virtual bool CheckDetailViewModified() = 0;
    // Closes the detail area for a new selection (cdvSelect), freeing the frame when asked; false when the frame
    // refused to give up its object.
    virtual bool CloseDetailView(bool freeFrame) = 0;
    // Closes the detail area for leaving a node (cdvLeave) without freeing the frame.
    virtual bool LeaveDetailView() = 0;
    // Shows the frame of that kind with the object (reusing the hosted frame of that kind); the node becomes the
    // current node of the detail view.
    virtual void ShowDetailView(TtiObject* object, TDetailFrameKind kind, TObjectTreeNode* node) = 0;
    // Rebuilds (or empties) the quick reports of the caption line.
    virtual void BuildQuickBerichteMenu(const TQuickBerichte& berichte) = 0;
    // Empties the report popup of the caption line.
    virtual void ClearBerichtePopup() = 0;
    // The wait display while a handler runs; nested calls pair up.
    virtual void SetzeWarteanzeige(bool on) = 0;
    // The logged-in user holds exactly this right.
    virtual bool HatRecht(int recht) const = 0;
    // The rights pass let the user see teachers.
    virtual bool ShowLehrer() const = 0;
    virtual IUserInteraction& UserInteraction() = 0;
};
