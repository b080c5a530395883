#pragma once
// Published properties read and written by name: what the object-aware controls, the in-place editors of the list
// trees and other by-name users need of a model class. A published property is a Q_PROPERTY of the object's class
// (QObject's own objectName is none). Every read and write goes through QMetaProperty, so the model's own getter
// and setter run: a setter marks the object changed, and one that refuses a value raises, which reaches the caller
// unchanged.
//
// The kind of a property follows from its Q_PROPERTY type:
//   bool and enumerations (QMetaType::IsEnumeration)      pkEnumeration
//   integers up to 32 bits                                pkInteger
//   qint64, quint64                                       pkInt64
//   double, float, TDateTime, Currency                    pkFloat
//   QString                                               pkString
//   a pointer to a QObject class                          pkClass
//   anything else (QByteArray, QDate ...)                 pkOther
#include "base/Exception.h"

#include <QtCore/QString>

class QMetaProperty;
class QObject;

enum TPropertyKind { pkOther, pkInteger, pkEnumeration, pkFloat, pkString, pkClass, pkInt64 };

// A name the object's class does not publish, a property that cannot be written, or a typed access that does not
// fit the property's kind.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

// Registers the conversions of TDateTime and Currency to and from double with QMetaType (QVariant::toDouble,
// QVariant::convert). Runs once; every function below calls it.
void RegisterPropertyValueConversions();

// Whether the object's class publishes a property of that name. Names are looked up exactly first, then ignoring
// case, as the by-name users of the model expect.
bool IsPublishedProp(const QObject& object, const QString& name);
// The property; EPropertyError "Eigenschaft %s existiert nicht" for a name the class does not publish.
QMetaProperty FindPublishedProp(const QObject& object, const QString& name);

TPropertyKind PropertyKindOf(const QMetaProperty& property);
TPropertyKind PropKind(const QObject& object, const QString& name);

// Typed reads and writes. EPropertyError when the kind does not fit:
// - ordinal: pkInteger, pkEnumeration (bool: 0 or 1; a write of anything but 0 sets true) and pkInt64;
// - float: pkFloat (a TDateTime as its days, a Currency as its amount; ERangeError for an amount out of range);
// - string: pkString; object: pkClass (a write checks that the object is of the property's class).
qint64 GetOrdProp(const QObject& object, const QString& name);
void SetOrdProp(QObject& object, const QString& name, qint64 value);
qint64 GetInt64Prop(const QObject& object, const QString& name);
void SetInt64Prop(QObject& object, const QString& name, qint64 value);
double GetFloatProp(const QObject& object, const QString& name);
void SetFloatProp(QObject& object, const QString& name, double value);
QString GetStrProp(const QObject& object, const QString& name);
void SetStrProp(QObject& object, const QString& name, const QString& value);
QObject* GetObjectProp(const QObject& object, const QString& name);
void SetObjectProp(QObject& object, const QString& name, QObject* value);

// The value as text, as the in-place editors show it: integers in decimal; bool "True" or "False"; other
// enumerations by name when the type declares its names to Qt (Q_ENUM), else in decimal; floating point as
// FloatToStrGerman, a Currency as its German amount, a TDateTime as a German date (with the time of day when it
// has one; the empty date gives ""); strings as they are; objects by their Caption (TtiObject) or object name,
// nullptr as "". pkOther: what QVariant::toString gives.
QString GetPropValueAsText(const QObject& object, const QString& name);
