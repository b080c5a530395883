#pragma once
// Control characters (U+0000..U+001F) in the objects' texts. None of them belongs in a name, a designation or any
// other one-line field: a tab or line break there is a paste gone wrong, U+0001 and the like come from broken
// files, and an exchange file cannot hold them at all (XML 1.0 has no way to write U+0001, and a NUL would cut the
// text in the XML library). A remark is text of several lines: its line breaks and tabs are text and stay; the
// other control characters are refused there too. The validation of the objects refuses such a text naming the
// field (through TextLaengenPruefen, which every entry road runs), the tool checks its texts with the same rule,
// and the exchange export leaves the characters out of what stored data already holds.
#include <QtCore/QString>
#include <QtCore/QStringList>

struct QMetaObject;
class TtiObject;
class TtiObjectErrors;

// Whether the class's property (or its base class's) is a remark of several lines.
bool MehrzeiligerText(const QMetaObject& klasse, const QString& eigenschaft);

// The index of the first character the field cannot take; -1 when there is none.
qsizetype SteuerzeichenStelle(const QString& text, bool mehrzeilig);

// The message for a field whose text holds a character it cannot take: "<praefix>: Der Text im Feld "<feld>"
// enthält an Stelle <n> ein Steuerzeichen (<name>), das nicht gespeichert werden kann."; empty when there is none.
QString SteuerzeichenMeldung(const QString& praefix, const QString& feld, const QString& text, bool mehrzeilig);

// Adds that message for every writable text property of the object (not of what it owns) that holds such a
// character. False when one was found.
bool SteuerzeichenPruefen(const TtiObject& objekt, const QString& praefix, TtiObjectErrors& errors);

// The text without the characters the field cannot take; everything else (also what follows a NUL) stays.
QString OhneSteuerzeichen(const QString& text, bool mehrzeilig);

// Takes those characters out of every writable text property of the object (not of what it owns) and returns the
// names of the properties it changed, in declaration order.
QStringList SteuerzeichenEntfernen(TtiObject& objekt);
