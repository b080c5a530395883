/*
 * Runs every comparison in two steps: the ASCII functions upper-case copies of both texts and
 * compare those, the Ansi ones ask a collator that each thread owns. Sign then reduces the result
 * to -1, 0 or 1, and the Same functions test it for 0.
 */
#include "base/TextCase.h"

#include <QtCore/QCollator>
#include <QtCore/QLocale>

namespace {

// The shift is added to each character inside from..to: 'A' - 'a' is 65 - 97 = -32, so "b" (98)
// becomes "B" (66).
QString MapAscii(const QString& text, char from, char to, int shift) {
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char(from) && c <= QLatin1Char(to))
            c = QChar(c.unicode() + shift);
    return result;
}

// QCollator is not safe to share between threads; one per thread, German fixed.
const QCollator& Collator(Qt::CaseSensitivity sensitivity) {
    // Both collators are built at a thread's first call, whichever is asked for; the reference
    // returned must stay on that thread.
    thread_local const QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    thread_local const QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return sensitivity == Qt::CaseInsensitive ? insensitive : sensitive;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

QString UpperCase(const QString& text) {
    return MapAscii(text, 'a', 'z', 'A' - 'a');
}

QString LowerCase(const QString& text) {
    return MapAscii(text, 'A', 'Z', 'a' - 'A');
}

int CompareText(const QString& a, const QString& b) {
    // Folding to upper case decides where the characters between the two alphabets sort: "_" (95)
    // comes after "A" (65).
    return Sign(UpperCase(a).compare(UpperCase(b)));
}

bool SameText(const QString& a, const QString& b) {
    return CompareText(a, b) == 0;
}

QString AnsiUpperCase(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        c = c.toUpper();
    return result;
}

QString AnsiLowerCase(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        c = c.toLower();
    return result;
}

int AnsiCompareText(const QString& a, const QString& b) {
    return Sign(Collator(Qt::CaseInsensitive).compare(a, b));
}

QCollatorSortKey AnsiSortKey(const QString& text) {
    return Collator(Qt::CaseInsensitive).sortKey(text);
}

bool AnsiSameText(const QString& a, const QString& b) {
    return AnsiCompareText(a, b) == 0;
}

int AnsiCompareStr(const QString& a, const QString& b) {
    return Sign(Collator(Qt::CaseSensitive).compare(a, b));
}
