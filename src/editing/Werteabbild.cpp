/*
 * Walks an object tree depth first and writes class, state, properties and list counts into one
 * flat list. The order is fixed by the property order and the order of the children, so two lists
 * can be compared entry by entry.
 */
#include "editing/Werteabbild.h"

#include "opf/Object.h"
#include "opf/ObjectList.h"

#include <QtCore/QMetaProperty>

namespace {

void Abbilden(const TtiObject& object, QVariantList& abbild) {
    const QMetaObject* meta = object.metaObject();
    abbild << QString::fromLatin1(meta->className()) << int(object.ObjectState());
    // Starting behind QObject's own properties leaves out objectName.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.metaType().flags() & QMetaType::PointerToQObject) {
            // Owned children follow below; a reference counts by its target.
            if (!property.isStored())
                abbild << quintptr(property.read(&object).value<QObject*>());
            // Pointer properties are not followed, so references that point back cannot cause
            // endless recursion.
            continue;
        }
        abbild << property.read(&object);
    }
    if (const auto* list = qobject_cast<const TtiObjectList*>(&object))
        abbild << list->Count();
    for (const TtiObject* child : object.Children())
        Abbilden(*child, abbild);
}

} // namespace

QVariantList Werteabbild(const TtiObject& object) {
    QVariantList abbild;
    Abbilden(object, abbild);
    return abbild;
}
