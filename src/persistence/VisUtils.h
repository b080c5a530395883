#pragma once
// Parameter and field routines of the visitors for enumerations and dates. An enumeration is stored as the text
// of its name table (one entry per value, in the order of the enumeration; an empty entry is stored as NULL), a
// date of 0 (the model's empty date) as NULL.
#include "base/DateTime.h"
#include "opf/Oid.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class TtiObject;
class TtiQuery;

// TPerson.Geschlecht: not given (NULL), "m", "w".
const QStringList& GeschlechtNamen();

// Binds the entry of `value`; an empty entry binds NULL. A value outside the table raises ERangeError.
void SetEnumParam(TtiQuery& query, const QString& paramName, const QStringList& names, int value);
// The position of the field's text in the table: NULL gives the first empty entry; any other text the first
// non-empty entry equal to it (case matters). None raises EConvertError
// "Die Datenbank enthält den ungültigen Wert "<text>" für Feld "<field>".".
int GetEnumFieldIndex(const TtiQuery& query, const QString& fieldName, const QStringList& names);
// The same for the field at a position of the row; the message names the query's name of that field.
int GetEnumFieldIndexByIndex(const TtiQuery& query, int fieldIndex, const QStringList& names);
// The same read for a row that must load although its stored text fits no entry: such a text gives `neutral` and is
// noted for the read's message against `datensatz` (PersonDatensatz) and `feld` (the field's name when empty).
int EnumFeld(const TtiQuery& query, const QString& fieldName, const QStringList& names, const QString& datensatz,
             int neutral = 0);
int EnumFeldByIndex(const TtiQuery& query, int fieldIndex, const QStringList& names, const QString& datensatz,
                    const QString& feld = QString(), int neutral = 0);
// The same with the record's name made only for the note (a read of thousands of rows that fit).
int EnumFeldByIndex(const TtiQuery& query, int fieldIndex, const QStringList& names,
                    const std::function<QString()>& datensatz, const QString& feld = QString(), int neutral = 0);
// An enumeration stored as its position (first..last): another number gives `neutral`, noted as above.
int EnumZahlByIndex(const TtiQuery& query, int fieldIndex, int first, int last, const QString& datensatz,
                    const QString& feld = QString(), int neutral = 0);
// A person as such a note names it: "Nachname, Rufname (Id n)".
QString PersonDatensatz(const QString& nachname, const QString& rufname, const TOID& id);
// Binds the date-time; 0 binds NULL.
void SetDateParam(TtiQuery& query, const QString& paramName, TDateTime value);

// Identifier fields and parameters: NULL is the null identifier.
TOID IdField(const TtiQuery& query, const QString& name);
TOID IdFieldByIndex(const TtiQuery& query, int index);
void BindOid(TtiQuery& query, const TOID& oid, const QString& name);
// The object's identifier; no object, or one without identifier, binds NULL.
void BindId(TtiQuery& query, const TtiObject* object, const QString& name);
// The date-time of the field; NULL is the empty date 0.
TDateTime DateField(const TtiQuery& query, const QString& name);
