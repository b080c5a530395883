#pragma once
// TTreeObjectMapping: how the object tree treats one kind of node: which object class and which parent class it
// serves, its fixed caption, image and popup menu, and the events that create, fill, caption, picture, select and
// leave its nodes. A node holds one model object that the tree never owns; the events receive it as it is.
#include <QtCore/QString>
#include <functional>

class QMenu;
struct QMetaObject;
class TObjectTreeNode;
class TtiObject;

// The image kinds a caption may ask for.
enum TObjectTreeImageKind : int { ikNormal, ikSelected, ikState, ikOverlay };

// The initial states InitNode may give a new node.
enum TObjectTreeInitState : unsigned {
    ivsNone = 0,
    ivsHasChildren = 1, // children are created when the node is first expanded or walked
    ivsExpanded = 2,    // the node starts open
    ivsDisabled = 4,    // shown greyed, cannot take the focus
    ivsHidden = 8,      // kept (and counted in its parent's positions) but not shown
};
using TObjectTreeInitStates = unsigned;

using TOTGetCaptionEvent = std::function<void(TObjectTreeNode* ANode, TtiObject* AObject, int Column, QString& Text)>;
using TOTGetImageIndexEvent = std::function<void(TObjectTreeNode* ANode, TtiObject* AObject, TObjectTreeImageKind Kind,
                                                 int Column, bool& Ghosted, int& Index)>;
using TOTInitChildren = std::function<void(TObjectTreeNode* ANode, TtiObject* AObject, int& ChildCount)>;
using TOTInitNode = std::function<void(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                       TtiObject*& AObject, TObjectTreeInitStates& InitStates)>;
using TOTAcceptParent =
    std::function<void(TObjectTreeNode* AParent, TObjectTreeNode* ANode, TtiObject* AParentObject, bool& Accepted)>;
using TOTAcceptNode =
    std::function<void(TObjectTreeNode* ANode, TtiObject* AObject, TtiObject* AParentObject, bool& Accepted)>;
using TOTInsertNode = std::function<void(TObjectTreeNode* ANode, TtiObject* AObject)>;
using TOTDeleteNode = std::function<void(TObjectTreeNode* ANode, TtiObject* AObject)>;
using TOTSelectNode = std::function<void(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed)>;
using TOTLeaveNode = std::function<void(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed)>;

class TTreeObjectMapping {
public:
    QString Caption;
    // Empty: serves only nodes without an object.
    QString ObjectClassName;
    // Empty: any parent; otherwise the parent node must hold an object of that class.
    QString ParentClassName;
    // Not owned; nullptr: the tree's own popup menu.
    QMenu* PopupMenu = nullptr;
    TOTGetCaptionEvent OnGetCaption;
    TOTGetImageIndexEvent OnGetImageIndex;
    TOTInitChildren OnInitChildren;
    TOTInitNode OnInitNode;
    // Kept for the callers that set them; the tree raises neither.
    TOTInsertNode OnInsertNode;
    TOTDeleteNode OnDeleteNode;
    TOTSelectNode OnSelectNode;
    TOTLeaveNode OnLeaveNode;
    TOTAcceptParent OnAcceptParent;
    // When set, decides alone whether the mapping serves an existing node; the class names are not looked at.
    TOTAcceptNode OnAcceptNode;
    // -1: no image.
    int ImageIndex = -1;

    // The object class name followed by "Mapping" ("Mapping" alone without one).
    QString DisplayName() const { return ObjectClassName + QStringLiteral("Mapping"); }

    // Whether the mapping serves a node with this object under a parent with that object (either may be null).
    bool Serves(TObjectTreeNode* node, TtiObject* object, TtiObject* parentObject) const;

    // Whether the object's class is className or derives from it; a null object matches only an empty name.
    static bool MatchesClass(const TtiObject* object, const QString& className);

    // True only where Serves would surely say no for an object of this class: the mapping decides by class names
    // and its last answer for the same class and the same name was no. The tree asks this of every mapping before
    // the one that serves a node, without a call, for each caption and image.
    bool RejectsClass(const QMetaObject* objectMeta) const {
        return !OnAcceptNode && objectMeta && objectMeta == FObjectMatch.Meta && !FObjectMatch.Matches &&
               ObjectClassName.constData() == FObjectMatch.ClassName.constData() &&
               ObjectClassName.size() == FObjectMatch.ClassName.size();
    }

private:
    // The last answer of MatchesClass for the object side and the parent side: a tree asks for thousands of nodes of
    // one class in a row (every caption and image finds its node's mapping), and the answer depends only on the
    // class and the name asked for.
    struct TClassMatch {
        const QMetaObject* Meta = nullptr;
        QString ClassName;
        bool Matches = false;
    };
    static bool MatchesClass(TClassMatch& last, const TtiObject* object, const QString& className);
    mutable TClassMatch FObjectMatch;
    mutable TClassMatch FParentMatch;
};
