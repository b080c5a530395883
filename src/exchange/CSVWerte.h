#pragma once
// TCSVWerte: a CSV file of 54 numbered columns for the lending export: a header line Feld1 to Feld54, then one
// line per record, filled value by value by column number (1 to 54) and written as a whole. ";" separates, a
// value with a double quote, a ";" or any character at or below the blank is quoted (inner quotes doubled).
// Lines end with CR LF; the file is UTF-8 with a byte-order mark, or Windows-1252 when Unicode is off. Decimals
// and dates use the German forms fixed in code, never the process locale.
#include "base/DateTime.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <memory>

class TCSVWerte {
public:
    static constexpr int cSpalten = 54;

    TCSVWerte();
    ~TCSVWerte();

    // Header names Feld1 to Feld54, every value empty.
    void Clear();

    QString Filename() const { return fFilename; }
    // Creates the file (an existing one is truncated); each line is written through at once. The lending export
    // hands it the private work file that replaces the target after the run. Exception "Die Datei %s kann nicht
    // angelegt werden."
    void SetFilename(const QString& value);
    QFile* Datei() const { return fFile.get(); }
    bool Unicode() const { return fUnicode; }
    void SetUnicode(bool value) { fUnicode = value; }

    // The byte-order mark in Unicode mode, then the header line. True, or Exception "Die Datei %s konnte nicht
    // geschrieben werden."
    bool SchreibeHeader();
    // The values as one line.
    void SchreibeWerte();

    // Column numbers outside 1 to 54 are ignored.
    void MyCSVSet(int spalte, const QString& wert);
    void MyCSVSet(int spalte, int wert);
    void MyCSVSet(int spalte, bool wert);
    void MyCSVSet(int spalte, TDateTime wert);       // "dd.mm.yy"
    void MyCSVSet(int spalte, double wert);          // "%8.2f" with the decimal comma
    void MyCSVSet(int spalte, const char*) = delete; // would silently take the Boolean form

    QString Wert(int spalte) const { return fstrWerte.value(spalte - 1); }
    // A line as written, without its end: the values joined and quoted.
    static QString Zeile(const QStringList& werte);

private:
    void SchreibeZeile(const QStringList& werte);

    QStringList fstrHeader;
    QStringList fstrWerte;
    QString fFilename;
    std::unique_ptr<QFile> fFile;
    bool fUnicode = true;
};
