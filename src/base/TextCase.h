#pragma once
// Two kinds of case handling that the program uses deliberately in different places:
// - UpperCase, LowerCase, SameText, CompareText change and fold only the ASCII letters a-z/A-Z ("ä" stays "ä") and
//   compare by character code;
// - the Ansi... functions fold every letter (umlauts included) and compare in German collation order, fixed in code,
//   never the process locale. Case mapping is one character to one character ("ß" stays "ß"), so lengths keep.
#include <QtCore/QString>

class QCollatorSortKey;

QString UpperCase(const QString& text);
QString LowerCase(const QString& text);
// < 0, 0 or > 0 by character codes after ASCII upper-casing.
int CompareText(const QString& a, const QString& b);
bool SameText(const QString& a, const QString& b);

QString AnsiUpperCase(const QString& text);
QString AnsiLowerCase(const QString& text);
// German collation, ignoring case ("Äpfel" == "äpfel", "a" < "Ä" < "b", "10" < "5").
int AnsiCompareText(const QString& a, const QString& b);
bool AnsiSameText(const QString& a, const QString& b);
// The collation key of AnsiCompareText's order: comparing two keys gives what comparing their texts gives, so a
// sort builds each text's key once instead of collating at every comparison.
QCollatorSortKey AnsiSortKey(const QString& text);
// German collation with case (lower case before upper case where the letters are the same).
int AnsiCompareStr(const QString& a, const QString& b);
