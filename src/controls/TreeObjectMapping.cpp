#include "controls/TreeObjectMapping.h"

#include "opf/Object.h"

#include <QtCore/QMetaObject>

bool TTreeObjectMapping::MatchesClass(const TtiObject* object, const QString& className) {
    if (!object)
        return className.isEmpty();
    if (className.isEmpty())
        return false;
    // The meta-object chain names the class and every ancestor, so a class that was never registered anywhere is
    // served by the mapping of its own or of an ancestor's name just as a registered one.
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
        if (QLatin1String(meta->className()) == className)
            return true;
    return false;
}

bool TTreeObjectMapping::MatchesClass(TClassMatch& last, const TtiObject* object, const QString& className) {
    if (!object || className.isEmpty())
        return MatchesClass(object, className);
    const QMetaObject* meta = object->metaObject();
    // The name asked for is the mapping's own string each time, so the shared data usually answers before the text.
    const bool sameName =
        (className.constData() == last.ClassName.constData() && className.size() == last.ClassName.size()) ||
        className == last.ClassName;
    if (meta != last.Meta || !sameName) {
        last.Meta = meta;
        last.ClassName = className;
        last.Matches = MatchesClass(object, className);
    }
    return last.Matches;
}

bool TTreeObjectMapping::Serves(TObjectTreeNode* node, TtiObject* object, TtiObject* parentObject) const {
    if (OnAcceptNode) {
        bool accepted = false;
        OnAcceptNode(node, object, parentObject, accepted);
        return accepted;
    }
    if (!MatchesClass(FObjectMatch, object, ObjectClassName))
        return false;
    return ParentClassName.isEmpty() || MatchesClass(FParentMatch, parentObject, ParentClassName);
}
