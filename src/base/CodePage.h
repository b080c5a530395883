#pragma once
// Text of the Windows world (INI files, bank-code file, DBF, CSV of the other program, ZIP comments, password
// cipher input) is Windows-1252; DOS files of the other program are CP850. Both tables cover all 256 bytes, so a
// round trip never loses a byte (the five bytes undefined in Windows-1252 map to U+0081, U+008D, U+008F, U+0090,
// U+009D). Characters a table cannot hold become '?'.
#include <QtCore/QByteArray>
#include <QtCore/QString>

QString FromCp1252(const QByteArray& bytes);
QByteArray ToCp1252(const QString& text);
// Whether ToCp1252 keeps every character of the text.
bool IsCp1252Text(const QString& text);
QString FromCp850(const QByteArray& bytes);
QByteArray ToCp850(const QString& text);
