#pragma once
// TNavigationTreeContent: the ten mappings of the main window's navigation tree and their handlers, in the order
// that decides which mapping creates and serves a node: the school, the pupils without group and their pupils,
// the teachers list and its teachers, the groups, the school-year list, the branches, the pupils' year records and
// the school years. The view mode of the options decides the root: the school (everything, or only the running
// school year), one school year, or one branch. The handlers read the objects of the application data lazily and
// talk to the window through INavigationTreeHost; the tree and the host outlive the content.
#include "controls/BaumZustand.h"
#include "controls/NavigationTreeHost.h"
#include "controls/TreeObjectMapping.h"

class QMenu;
class TSchuelerListe;
class TVirtualObjectTree;

// The mappings, in collection order.
enum TNavMapping : int {
    nmSchule,
    nmSchuelerListe,
    nmSchueler,
    nmLehrerListe,
    nmGruppe,
    nmLehrer,
    nmSchuljahrListe,
    nmSchulgliederung,
    nmJahrgangsdaten,
    nmSchuljahr,
};

class TNavigationTreeContent {
public:
    // Replaces the tree's mappings by the ten of the navigation tree.
    TNavigationTreeContent(TVirtualObjectTree& tree, INavigationTreeHost& host);

    TTreeObjectMapping* Mapping(TNavMapping mapping) const;
    // The popup menu of a mapping's nodes (not owned).
    void SetPopupMenu(TNavMapping mapping, QMenu* menu);

    // The list of pupils without group that the node below the school shows (not owned; nullptr: the node stays
    // empty). The window hands in the application data's list.
    void SetSchuelerOhneGruppe(TSchuelerListe* liste) { FSchuelerOhneGruppe = liste; }

    // 0 everything; 1 one school year (option Schuljahr); 2 one branch (options Schuljahr and Schulgliederung);
    // 3 the running school year only.
    static int ErmittleAnsicht();
    // Root count 1: the tree builds itself through the mappings. 0: every node goes, the objects stay.
    // Emptying keeps the open nodes and the current node of a filled tree; the next filling opens and selects them
    // again (the current one through the veto, so its frame shows), so that the office keeps her place across a
    // refresh, a catalogue dialog or a school-year operation.
    void OpenNavTree();
    void CloseNavTree();
    // The next filling starts from the top (after a log-off).
    void ZustandVergessen() { FGemerkt = TBaumZustand(); }

    // The handlers, named after their mapping and event.
    void SchuleMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                   bool& Accepted);
    void SchuleMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                               TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void SchuleMappingInitChildren(TObjectTreeNode* ANode, TtiObject* AObject, int& ChildCount);
    void SchuleMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void SchuelerListeMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                          bool& Accepted);
    void SchuelerListeMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                      TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void SchuelerListeMappingInitChildren(TObjectTreeNode* ANode, TtiObject* AObject, int& ChildCount);
    void SchuelerListeMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void SchuelerListeMappingLeaveNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void SchuelerMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                     bool& Accepted);
    void SchuelerMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                 TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void SchuelerMappingGetImageIndex(TObjectTreeNode* ANode, TtiObject* AObject, TObjectTreeImageKind Kind, int Column,
                                      bool& Ghosted, int& Index);
    void SchuelerMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void SchuelerMappingLeaveNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void LehrerListeMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                        bool& Accepted);
    void LehrerListeMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                    TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void LehrerListeMappingInitChildren(TObjectTreeNode* ANode, TtiObject* AObject, int& ChildCount);
    void LehrerListeMappingGetCaption(TObjectTreeNode* ANode, TtiObject* AObject, int Column, QString& Text);
    void LehrerListeMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void GruppeMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                   bool& Accepted);
    void GruppeMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                               TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void GruppeMappingInitChildren(TObjectTreeNode* ANode, TtiObject* AObject, int& ChildCount);
    void GruppeMappingGetCaption(TObjectTreeNode* ANode, TtiObject* AObject, int Column, QString& Text);
    void GruppeMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void LehrerMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                   bool& Accepted);
    void LehrerMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                               TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void LehrerMappingGetImageIndex(TObjectTreeNode* ANode, TtiObject* AObject, TObjectTreeImageKind Kind, int Column,
                                    bool& Ghosted, int& Index);
    void LehrerMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void LehrerMappingLeaveNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void PersonMappingGetCaption(TObjectTreeNode* ANode, TtiObject* AObject, int Column, QString& Text);
    void SchuljahrListeMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                           bool& Accepted);
    void SchuljahrListeMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                       TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void SchuljahrListeMappingInitChildren(TObjectTreeNode* ANode, TtiObject* AObject, int& ChildCount);
    void SchuljahrListeMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void SchulgliederungMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                            bool& Accepted);
    void SchulgliederungMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                        TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void SchulgliederungMappingInitChildren(TObjectTreeNode* ANode, TtiObject* AObject, int& ChildCount);
    void SchulgliederungMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void JahrgangsdatenMappingAcceptNode(TObjectTreeNode* ANode, TtiObject* AObject, TtiObject* AParentObject,
                                         bool& Accepted);
    void JahrgangsdatenMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                           bool& Accepted);
    void JahrgangsdatenMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                       TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void JahrgangsdatenMappingGetImageIndex(TObjectTreeNode* ANode, TtiObject* AObject, TObjectTreeImageKind Kind,
                                            int Column, bool& Ghosted, int& Index);
    void JahrgangsdatenMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void JahrgangsdatenMappingLeaveNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    void SchuljahrMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                      bool& Accepted);
    void SchuljahrMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                  TtiObject*& AObject, TObjectTreeInitStates& InitStates);
    void SchuljahrMappingInitChildren(TObjectTreeNode* ANode, TtiObject* AObject, int& ChildCount);
    void SchuljahrMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed);
    // ShortCaption of the object, for the school, school years, branches.
    void ShortCaptionMappingGetCaption(TObjectTreeNode* ANode, TtiObject* AObject, int Column, QString& Text);

    // The state image of a year record's status; -1 for none.
    static int StatusStateImage(int status);
    // The image of a pupil or teacher by gender; -1 for none.
    static int SchuelerImage(int geschlecht);
    static int LehrerImage(int geschlecht);

private:
    // The standard first step of every select handler: the frame settles its changes and the detail area closes.
    bool SettleAndClose(bool freeFrame);
    // The select road of the nodes whose frames have no quick reports: the report popup emptied, the frame
    // settled and closed, the frame of that kind shown, the quick reports emptied.
    void SelectOhneBerichte(TObjectTreeNode* node, TtiObject* object, TDetailFrameKind kind, bool freeFrame,
                            bool& allowed);
    // The stored school year or branch of a restricted view as root, open; the error text when it is gone.
    template <class T> T* GespeicherteWurzel(T* (*finde)(), const QString& fehlt, TObjectTreeInitStates& states);
    // The view was restricted to a school year or branch that is gone: the options forget it and the tree is
    // emptied and refilled (after the running tree event).
    void ResetAnsicht(const QString& info);
    // The position of the school-year list or the running school year below the school.
    int SchuljahrPosition() const;

    TVirtualObjectTree& FTree;
    INavigationTreeHost& FHost;
    TSchuelerListe* FSchuelerOhneGruppe = nullptr;
    TBaumZustand FGemerkt;
};
