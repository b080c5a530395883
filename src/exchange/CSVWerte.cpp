/*
 * Collects one record at a time in memory and writes it as a CSV line to an open file. The order
 * is SetUnicode if wanted, SetFilename, SchreibeHeader once, then MyCSVSet and SchreibeWerte for
 * each record. Writing leaves the values in place, so a column not set again repeats the previous
 * record's value unless Clear runs in between.
 */
#include "exchange/CSVWerte.h"

#include "base/CodePage.h"
#include "base/Exception.h"

#include <QtCore/QDate>

TCSVWerte::TCSVWerte() {
    Clear();
}

TCSVWerte::~TCSVWerte() = default;

void TCSVWerte::Clear() {
    fstrHeader.clear();
    fstrWerte.clear();
    for (int i = 1; i <= cSpalten; ++i) {
        fstrHeader.append(QStringLiteral("Feld%1").arg(i));
        fstrWerte.append(QString());
    }
}

void TCSVWerte::SetFilename(const QString& value) {
    // Closes the previous file first; if the open below fails, fFile stays null and later writes
    // throw instead of going to the old file.
    fFile.reset();
    fFilename = value;
    auto datei = std::make_unique<QFile>(value);
    // Unbuffered, so that a full disk fails the write of its line and never a close that nobody checks.
    if (!datei->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Die Datei %1 kann nicht angelegt werden.").arg(value));
    fFile = std::move(datei);
}

QString TCSVWerte::Zeile(const QStringList& werte) {
    QStringList teile;
    teile.reserve(werte.size());
    for (const QString& wert : werte) {
        bool quoten = false;
        for (const QChar c : wert)
            if (c == QLatin1Char('"') || c == QLatin1Char(';') || c.unicode() <= 0x20) {
                quoten = true;
                break;
            }
        if (quoten) {
            QString innen = wert;
            innen.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            teile.append(QLatin1Char('"') + innen + QLatin1Char('"'));
        } else
            teile.append(wert);
    }
    return teile.join(QLatin1Char(';'));
}

void TCSVWerte::SchreibeZeile(const QStringList& werte) {
    if (!fFile)
        throw Exception(QStringLiteral("Die Datei %1 kann nicht angelegt werden.").arg(fFilename));
    const QString zeile = Zeile(werte);
    QByteArray bytes = fUnicode ? zeile.toUtf8() : ToCp1252(zeile);
    bytes.append("\r\n");
    if (fFile->write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(fFilename));
}

bool TCSVWerte::SchreibeHeader() {
    // Without a file this test is passed over and SchreibeZeile throws.
    if (fUnicode && fFile && fFile->write("\xEF\xBB\xBF", 3) != 3)
        throw Exception(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(fFilename));
    SchreibeZeile(fstrHeader);
    return true;
}

void TCSVWerte::SchreibeWerte() {
    SchreibeZeile(fstrWerte);
}

void TCSVWerte::MyCSVSet(int spalte, const QString& wert) {
    // Columns count from 1, the list from 0: column 54 is index 53.
    if (spalte >= 1 && spalte <= cSpalten)
        fstrWerte[spalte - 1] = wert;
}

void TCSVWerte::MyCSVSet(int spalte, int wert) {
    MyCSVSet(spalte, QString::number(wert));
}

void TCSVWerte::MyCSVSet(int spalte, bool wert) {
    MyCSVSet(spalte, wert ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCSVWerte::MyCSVSet(int spalte, TDateTime wert) {
    MyCSVSet(spalte, wert.ToDate().toString(QStringLiteral("dd.MM.yy")));
}

void TCSVWerte::MyCSVSet(int spalte, double wert) {
    // The width pads with blanks: 3.5 becomes four blanks and 3,50, and Zeile then quotes it
    // because of the blanks. asprintf uses the point in any locale, so the replacement finds it.
    MyCSVSet(spalte, QString::asprintf("%8.2f", wert).replace(QLatin1Char('.'), QLatin1Char(',')));
}
