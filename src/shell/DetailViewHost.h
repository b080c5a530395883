#pragma once
// TDetailViewHost: the main window's detail area: at most one hosted frame, which the host creates elsewhere, takes
// over and frees itself; the node whose object the frame shows and the node under which it lives; and the save
// road: whether the frame may be left (CheckDetailViewModified), the save with its validation and the handling of
// a concurrent change, and the discard.
//
// Ownership: the host owns the frame it was given (QWidget without parent until placed in the client panel);
// interface pointers to the frame never own it. Nodes are the tree's; the window clears them when the tree goes.
//
// A frame's save that fails (Speichern returns false) is never counted as saved: the user stays on the object.
#include "model/ModelTypes.h"
#include "shell/DetailView.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class IDetailEdit;
class IMainView;
class IDetailModifiedHandling;
class IUserInteraction;
class QWidget;
class TObjectTreeNode;
class TtiObject;

// What the detail area needs of the window around it.
class IDetailViewHostUmgebung {
public:
    virtual ~IDetailViewHostUmgebung() = default;
    // Exactly this right of the logged-in user.
    virtual bool HatRecht(int recht) const = 0;
    // The command "Auto-Speichern" is checked (the right is tested here).
    virtual bool AutoSaveGewaehlt() const = 0;
    virtual IUserInteraction& User() = 0;
    // The caption line: a blank, the text and, for pupils and their year records, the current leaver text.
    virtual void SetClientCaption(const QString& text, TtiObject* object) = 0;
    virtual QString GetClientCaption() = 0;
    // The report module's auxiliary tables must be rebuilt.
    virtual void TempTablesVeraltet() = 0;
    // The selected node shows the saved object anew.
    virtual void AusgewaehltenKnotenNeuZeichnen() = 0;
    // A saved pupil has just become a leaver while leavers are hidden: the view shows them again.
    virtual void AbgaengerEinblenden() = 0;
};

class TDetailViewHost {
public:
    // `clientPanel` (not owned) receives the frames in its layout.
    TDetailViewHost(QWidget& clientPanel, IDetailViewHostUmgebung& umgebung, IMainView* mainView);
    ~TDetailViewHost();

    QWidget* Frame() const { return FFrame.get(); }
    IDetailView* DetailView() const { return FView; }
    TObjectTreeNode* CurrentNode() const { return FCurrentNode; }
    TObjectTreeNode* CurrentParentNode() const { return FCurrentParentNode; }
    // The tree went: its nodes are no longer referred to.
    void KnotenVergessen();
    // After a first save: the new node (or none when the view hides it) and its parent.
    void SetzeKnoten(TObjectTreeNode* node, TObjectTreeNode* parentNode) {
        FCurrentNode = node;
        FCurrentParentNode = parentNode;
    }

    // Shows the content in the frame: the hosted frame is reused when `frame` is it, otherwise the hosted one is
    // freed and `frame` taken over (it must implement IDetailView). A frame of nullptr leaves the area empty.
    void ShowDetailView(TtiObject* content, QWidget* frame, TObjectTreeNode* node, TObjectTreeNode* parentNode);
    // The frame gives up its content (and is freed with `freeFrame`); false when it keeps its content.
    bool CloseDetailView(TCloseDetailViewArt art, bool freeFrame);
    TModifiedHandling CheckDetailViewModified2();
    // True when the frame may be left: nothing to settle, saved or discarded.
    bool CheckDetailViewModified();
    // The save road of the Save command and of the question.
    TModifiedHandling SpeichereDetailView();
    // The discard of the Reset command.
    void Zuruecksetzen();
    // The enabled states of the Save and Reset commands.
    bool SpeichernMoeglich() const;
    bool ZuruecksetzenMoeglich() const;
    // The frame takes the focus and gives it to its remembered control.
    void FokussiereDetailView();
    // The caption line from the frame's object, or empty without one.
    void CaptionAusInhalt();

private:
    TModifiedHandling Speichern(TtiObject* content);
    void Platzieren(QWidget* frame);
    IDetailModifiedHandling* Modified() const;

    QWidget& FClientPanel;
    IDetailViewHostUmgebung& FUmgebung;
    IMainView* FMainView;
    std::unique_ptr<QWidget> FFrame;
    IDetailView* FView = nullptr;
    TObjectTreeNode* FCurrentNode = nullptr;
    TObjectTreeNode* FCurrentParentNode = nullptr;
    bool FImSpeichern = false;
};
