#pragma once
// Exceptions the object model declares; each carries only its message (EPersonBereitsInKonferenz also the name of
// the person).
#include "base/Exception.h"

// TBaseObject::Save without the write right.
class EBenutzerKeinSchreibrechtError : public Exception {
public:
    using Exception::Exception;
};

// A record whose text does not fit its column: the message names the record and the field; nothing was written.
class ETextZuLang : public Exception {
public:
    using Exception::Exception;
};

// The guarded update and logical-delete visitors when not exactly one row changed.
class EConcurrentDataModification : public Exception {
public:
    using Exception::Exception;
};

// The statistics export and the deletion of a school year when no current school year is set.
class EKeinLaufendesSchuljahrError : public Exception {
public:
    EKeinLaufendesSchuljahrError()
        : Exception(QStringLiteral("Es gibt kein laufendes Schuljahr!\nBitte legen sie das laufende Schuljahr fest.")) {
    }
};

// Conversion of a school-year designation.
class ESchulgliederungBezeichnungError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// The in-place mark editor when a typed mark lies outside the allowed range.
class ESchulnoteError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// Adding a person to a conference or board twice.
class EPersonBereitsInKonferenz : public Exception {
public:
    EPersonBereitsInKonferenz(const QString& message, const QString& personName)
        : Exception(message), FPersonName(personName) {}
    const QString& PersonName() const { return FPersonName; }

private:
    QString FPersonName;
};
