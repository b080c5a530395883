/*
 * Gives access to an object's Qt properties by name, with a check that the property is of the kind
 * the caller expects. The typed functions pass through Expect, which finds the property and
 * compares its kind, and then through Read or Write, which call the model's getter or setter.
 * Enumerations, dates, amounts and object pointers are packed into a QVariant of the property's
 * own type before a write. GetPropValueAsText accepts every kind and chooses the format from it.
 * No state is kept apart from the converters registered once with QMetaType.
 */
#include "opf/PropertyAccess.h"

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "opf/Object.h"

#include <QtCore/QMetaEnum>
#include <QtCore/QMetaProperty>
#include <QtCore/QVariant>
#include <cstring>
#include <mutex>

namespace {

QMetaType DateTimeType() {
    return QMetaType::fromType<TDateTime>();
}

QMetaType CurrencyType() {
    return QMetaType::fromType<Currency>();
}

bool IsDateTime(const QMetaType& type) {
    return type == DateTimeType();
}

bool IsCurrency(const QMetaType& type) {
    return type == CurrencyType();
}

// Returns the property's index in the meta-object, or -1. The exact lookup comes first, so of two
// names that differ only in case the exactly spelled one is found. Failing that, the lowest
// matching index wins, which puts a base class's properties before those of a derived class.
int FindIndex(const QMetaObject* meta, const QString& name) {
    const QByteArray latin = name.toLatin1();
    int index = meta->indexOfProperty(latin.constData());
    if (index < 0) {
        // Starts behind QObject's own properties, so "objectname" in any spelling finds nothing
        // here. The exact spelling "objectName" is found above and turned away by the test below.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
    }
    // QObject's own properties are not published by the model.
    if (index < QObject::staticMetaObject.propertyCount())
        return -1;
    return index;
}

// Raises EPropertyError in two cases: FindPublishedProp does so for an unknown name, and the end
// of this function for a property whose kind is not in the list.
QMetaProperty Expect(const QObject& object, const QString& name, std::initializer_list<TPropertyKind> kinds) {
    QMetaProperty property = FindPublishedProp(object, name);
    const TPropertyKind kind = PropertyKindOf(property);
    for (TPropertyKind k : kinds)
        if (k == kind)
            return property;
    throw EPropertyError(QStringLiteral("Eigenschaft %1 hat nicht die erwartete Art").arg(name));
}

QVariant Read(const QObject& object, const QMetaProperty& property) {
    return property.read(&object);
}

void Write(QObject& object, const QMetaProperty& property, const QVariant& value) {
    if (!property.isWritable())
        throw EPropertyError(QStringLiteral("Eigenschaft %1 ist schreibgeschützt").arg(property.name()));
    // The write converts a value of another type to the property's type, for instance a qint64 to
    // an int, and returns false when there is no such conversion. An exception from the setter
    // passes through.
    if (!property.write(&object, value))
        throw EPropertyError(QStringLiteral("Der Wert für die Eigenschaft %1 passt nicht").arg(property.name()));
}

// The integer in an enumeration's storage of its own size; sign-extended for signed enumerations.
qint64 EnumValue(const QVariant& value) {
    const QMetaType type = value.metaType();
    const void* data = value.constData();
    const bool isUnsigned = type.flags() & QMetaType::IsUnsignedEnumeration;
    // The storage must be read at its exact width and signedness. A single byte 0xFF is 255 for an
    // unsigned enumeration and -1 for a signed one.
    switch (type.sizeOf()) {
    case 1:
        return isUnsigned ? qint64(*static_cast<const quint8*>(data)) : qint64(*static_cast<const qint8*>(data));
    case 2:
        return isUnsigned ? qint64(*static_cast<const quint16*>(data)) : qint64(*static_cast<const qint16*>(data));
    case 4:
        return isUnsigned ? qint64(*static_cast<const quint32*>(data)) : qint64(*static_cast<const qint32*>(data));
    default:
        return *static_cast<const qint64*>(data);
    }
}

// Builds a value of the enumeration's own type by copying the ordinal into its storage, the
// reverse of EnumValue. Only the low bytes that fit are kept: 257 in a one-byte enumeration
// becomes 1. Signed integers serve for unsigned enumerations too, since the bytes are the same.
QVariant EnumVariant(const QMetaType& type, qint64 ordinal) {
    QVariant result(type);
    void* data = result.data();
    switch (type.sizeOf()) {
    case 1: {
        const qint8 v = static_cast<qint8>(ordinal);
        std::memcpy(data, &v, 1);
        break;
    }
    case 2: {
        const qint16 v = static_cast<qint16>(ordinal);
        std::memcpy(data, &v, 2);
        break;
    }
    case 4: {
        const qint32 v = static_cast<qint32>(ordinal);
        std::memcpy(data, &v, 4);
        break;
    }
    default:
        std::memcpy(data, &ordinal, 8);
        break;
    }
    return result;
}

QString EnumName(const QVariant& value) {
    const QMetaType type = value.metaType();
    const qint64 ordinal = EnumValue(value);
    // For an enumeration known to Qt's meta-object system this is the meta-object of the class or
    // namespace around it. Without one there are no names to look up and the number is returned.
    if (const QMetaObject* enclosing = type.metaObject()) {
        QByteArray name = type.name();
        // The type name is qualified, but indexOfEnumerator expects the bare one: "Model::State"
        // is cut to "State".
        const qsizetype colons = name.lastIndexOf("::");
        if (colons >= 0)
            name = name.mid(colons + 2);
        const int index = enclosing->indexOfEnumerator(name.constData());
        if (index >= 0)
            if (const char* key = enclosing->enumerator(index).valueToKey(static_cast<int>(ordinal)))
                return QString::fromLatin1(key);
    }
    return QString::number(ordinal);
}

} // namespace

void RegisterPropertyValueConversions() {
    static std::once_flag once;
    // Converters are global to the process and QMetaType refuses a second one for the same pair of
    // types. call_once also makes other threads wait until all four are in place.
    std::call_once(once, [] {
        QMetaType::registerConverter<TDateTime, double>([](const TDateTime& d) { return d.Value(); });
        QMetaType::registerConverter<double, TDateTime>([](double d) { return TDateTime(d); });
        QMetaType::registerConverter<Currency, double>([](const Currency& c) { return c.ToDouble(); });
        QMetaType::registerConverter<double, Currency>([](double d) { return Currency::FromDouble(d); });
    });
}

bool IsPublishedProp(const QObject& object, const QString& name) {
    return FindIndex(object.metaObject(), name) >= 0;
}

QMetaProperty FindPublishedProp(const QObject& object, const QString& name) {
    // The typed functions, PropKind and GetPropValueAsText all come through here, so the
    // converters exist before any of them reads or writes a value.
    RegisterPropertyValueConversions();
    const QMetaObject* meta = object.metaObject();
    const int index = FindIndex(meta, name);
    if (index < 0)
        throw EPropertyError(QStringLiteral("Eigenschaft %1 existiert nicht").arg(name));
    return meta->property(index);
}

TPropertyKind PropertyKindOf(const QMetaProperty& property) {
    const QMetaType type = property.metaType();
    // Enumerations, object pointers, TDateTime and Currency are tested before the switch because
    // their type ids are not among the constants it can name.
    if (type.flags() & QMetaType::IsEnumeration)
        return pkEnumeration;
    if (type.flags() & QMetaType::PointerToQObject)
        return pkClass;
    if (IsDateTime(type) || IsCurrency(type))
        return pkFloat;
    switch (type.id()) {
    case QMetaType::Bool:
        return pkEnumeration;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return pkInteger;
    case QMetaType::Long:
    case QMetaType::ULong:
        // The size of long depends on the platform: 4 bytes on 64-bit Windows, 8 on 64-bit Linux.
        return type.sizeOf() <= 4 ? pkInteger : pkInt64;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return pkInt64;
    case QMetaType::Double:
    case QMetaType::Float:
        return pkFloat;
    case QMetaType::QString:
        return pkString;
    default:
        return pkOther;
    }
}

TPropertyKind PropKind(const QObject& object, const QString& name) {
    return PropertyKindOf(FindPublishedProp(object, name));
}

qint64 GetOrdProp(const QObject& object, const QString& name) {
    const QMetaProperty property = Expect(object, name, {pkInteger, pkEnumeration, pkInt64});
    const QVariant value = Read(object, property);
    // An enumeration is read straight from its storage. Integers and bool are converted, true
    // giving 1.
    if (value.metaType().flags() & QMetaType::IsEnumeration)
        return EnumValue(value);
    return value.toLongLong();
}

void SetOrdProp(QObject& object, const QString& name, qint64 value) {
    const QMetaProperty property = Expect(object, name, {pkInteger, pkEnumeration, pkInt64});
    const QMetaType type = property.metaType();
    // An enumeration gets a value of exactly its own type, so the write needs no conversion. A
    // plain integer goes in as qint64 and is converted by the write to the declared type.
    if (type.flags() & QMetaType::IsEnumeration)
        Write(object, property, EnumVariant(type, value));
    else if (type.id() == QMetaType::Bool)
        Write(object, property, QVariant(value != 0));
    else
        Write(object, property, QVariant(value));
}

qint64 GetInt64Prop(const QObject& object, const QString& name) {
    // Narrower than GetOrdProp: an int property raises here, as its kind is pkInteger.
    return Read(object, Expect(object, name, {pkInt64})).toLongLong();
}

void SetInt64Prop(QObject& object, const QString& name, qint64 value) {
    Write(object, Expect(object, name, {pkInt64}), QVariant(value));
}

double GetFloatProp(const QObject& object, const QString& name) {
    const QMetaProperty property = Expect(object, name, {pkFloat});
    const QVariant value = Read(object, property);
    if (IsDateTime(property.metaType()))
        return value.value<TDateTime>().Value();
    if (IsCurrency(property.metaType()))
        return value.value<Currency>().ToDouble();
    return value.toDouble();
}

void SetFloatProp(QObject& object, const QString& name, double value) {
    const QMetaProperty property = Expect(object, name, {pkFloat});
    // The value is built in the property's type before the setter is called, so an amount that
    // Currency::FromDouble refuses raises while the property is still unchanged.
    if (IsDateTime(property.metaType()))
        Write(object, property, QVariant::fromValue(TDateTime(value)));
    else if (IsCurrency(property.metaType()))
        Write(object, property, QVariant::fromValue(Currency::FromDouble(value)));
    else
        Write(object, property, QVariant(value));
}

QString GetStrProp(const QObject& object, const QString& name) {
    return Read(object, Expect(object, name, {pkString})).toString();
}

void SetStrProp(QObject& object, const QString& name, const QString& value) {
    Write(object, Expect(object, name, {pkString}), QVariant(value));
}

QObject* GetObjectProp(const QObject& object, const QString& name) {
    return Read(object, Expect(object, name, {pkClass})).value<QObject*>();
}

void SetObjectProp(QObject& object, const QString& name, QObject* value) {
    const QMetaProperty property = Expect(object, name, {pkClass});
    const QMetaObject* target = property.metaType().metaObject();
    // The copy below moves a bare pointer and checks nothing, so this test is what keeps an object
    // of the wrong class from the setter. nullptr passes and is written as a null pointer.
    if (value && target && !value->metaObject()->inherits(target))
        throw EPropertyError(QStringLiteral("Der Wert für die Eigenschaft %1 passt nicht").arg(property.name()));
    // A QVariant of the property's own pointer type: the write needs no conversion.
    QVariant variant(property.metaType());
    // Copies the pointer, not the object. This relies on QObject being the first base of the
    // property's class, as moc requires, so that both pointer types hold the same address.
    std::memcpy(variant.data(), &value, sizeof(value));
    Write(object, property, variant);
}

QString GetPropValueAsText(const QObject& object, const QString& name) {
    const QMetaProperty property = FindPublishedProp(object, name);
    const QVariant value = Read(object, property);
    const QMetaType type = property.metaType();
    switch (PropertyKindOf(property)) {
    case pkEnumeration:
        // Bool shares its kind with the enumerations but has no declared names; EnumName would
        // give "1" or "0".
        if (type.id() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return EnumName(value);
    case pkInteger:
    case pkInt64:
        return value.toString();
    case pkFloat: {
        if (IsDateTime(type)) {
            const TDateTime date = value.value<TDateTime>();
            return date.TimePart().IsEmpty() ? date.ToGermanDate() : date.ToGermanDateTime();
        }
        if (IsCurrency(type))
            return value.value<Currency>().ToString();
        return FloatToStrGerman(value.toDouble());
    }
    case pkString:
        return value.toString();
    case pkClass: {
        QObject* target = value.value<QObject*>();
        // Must come before the cast and the objectName call, the second of which would use the
        // null pointer.
        if (!target)
            return QString();
        if (auto* tiObject = qobject_cast<TtiObject*>(target))
            return tiObject->Caption();
        return target->objectName();
    }
    // Leaves the switch for the general conversion at the end, which gives an empty text for a
    // type that Qt cannot turn into a string.
    case pkOther:
        break;
    }
    return value.toString();
}
