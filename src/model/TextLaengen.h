#pragma once
// The widths of the text columns that the objects' text properties are stored in, in one place: the line edits
// of the frames and dialogs take their maximum length from here, and the model's validation refuses a longer
// text with a message naming the field, where text comes from elsewhere (imports, the tool, the converter).
// The server runs in a strict mode and would refuse such a text as well, but with its own message and without
// naming the record. A test compares every width with the schema.
#include <QtCore/QString>

#include <initializer_list>
#include <vector>

struct QMetaObject;
class TtiObject;
class TtiObjectErrors;

struct TTextSpalte {
    const QMetaObject* Klasse; // the model class whose objects are stored in the table
    const char* Eigenschaft; // its Q_PROPERTY
    const char* Tabelle;     // where it is stored
    const char* Spalte;
    int Laenge;
};

const std::vector<TTextSpalte>& TextSpalten();

// The width of the property's column for the class or one of its base classes; 0 when no width is known.
int MaxTextLaenge(const QMetaObject& klasse, const QString& eigenschaft);

// Adds an error naming the field for every text property of the object (not of what it owns) that is longer
// than its column: "<praefix>: Der Text im Feld "<property>" ist <n> Zeichen lang, erlaubt sind höchstens <m>
// Zeichen." Then adds the errors of SteuerzeichenPruefen (Steuerzeichen.h) for the same object, so that every
// road that checks the widths refuses control characters too. False when one was found.
bool TextLaengenPruefen(const TtiObject& objekt, const QString& praefix, TtiObjectErrors& errors);

// The prefix that names the record as the user finds it in its catalogue: the class, then in double quotes the
// first of `kennung` (the record's code or short name, then its designation) that holds a text within its column's
// width; the class alone when none holds a text. A text that is itself too long is shown by its first 20
// characters and "...", so the message stays readable and still points at the entry.
QString DatensatzPraefix(const TtiObject& objekt, const QString& klasse, std::initializer_list<const char*> kennung);
