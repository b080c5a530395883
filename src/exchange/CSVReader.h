#pragma once
// The reader of CSV pupil lists: separator detection, record splitting with double quotes (a quoted cell may hold
// line breaks), decoding, and the working copy with the selection and value columns. One reader serves the table
// reading (always Windows-1252) and the text reading (a byte-order mark selects UTF-8 or UTF-16; without one, bytes
// that are valid UTF-8 and not plain ASCII are UTF-8, otherwise Windows-1252); lines of any length read whole.
#include "base/Exception.h"

#include <QtCore/QByteArray>
#include <QtCore/QChar>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class ECSVException : public Exception {
public:
    using Exception::Exception;
};

enum class TCSVKodierung { Cp1252, Utf8, Utf16LE, Utf16BE };

struct TCSVText {
    QStringList Zeilen;
    QList<int> StartZeilen; // the line of the file (1-based) on which each record starts
    TCSVKodierung Kodierung = TCSVKodierung::Cp1252;
    QChar Trennzeichen = ';'; // the one the records were split with
    int OffeneZeile = 0;      // the line of a quoted cell that is never closed, 0 when none
};

// The candidate ";", ",", ":" or tab that occurs most often in the line, the earlier one winning a tie; ";" when
// none occurs.
QChar TrennzeichenAusZeile(const QString& zeile);
// The separator of the file's first line; ";" for a missing or empty file.
QChar ErkenneTrennzeichen(const QString& dateiName);

// Records split at CR LF, LF or CR outside quoted cells; a final line end gives no empty last record. A quote opens
// a quoted cell only at a cell's start (the record's or after the separator); elsewhere it is text. Without a
// separator the first physical line's (TrennzeichenAusZeile) is taken.
TCSVText DekodiereCSV(const QByteArray& bytes, bool nachByteOrderMark, QChar trennzeichen = QChar());
// The lines in the encoding (with its mark for UTF-8 and UTF-16), each ended by CR LF.
QByteArray KodiereCSV(const QStringList& zeilen, TCSVKodierung kodierung);

// The cells of one line: split at the separator outside quoted cells, the quotes taken off and a doubled quote
// inside quotes read as one. A quote opens a quoted cell only at the cell's start; a quote elsewhere is text, and
// text after a quoted cell's closing quote is appended as it stands (as Python's csv module reads it).
QStringList SplitCSVZeile(const QString& zeile, QChar trennzeichen);

// The cells joined by the separator, a cell quoted (its quotes doubled) when it holds a quote, the separator or a
// line break.
QString VerbindeCSVZellen(const QStringList& zellen, QChar trennzeichen);
// Refuses a record with more cells than the header, naming its line: ECSVException "Die Zeile %d der CSV-Datei
// "%s" hat %d Spalten, die Kopfzeile nur %d. Die Datei wurde nicht eingelesen.", so that no cell slips into
// another column. Empty cells after the last column are dropped.
void PruefeZeilenlaengen(TCSVText& text, QChar trennzeichen, const QString& csvDatei);

// Puts "CheckBox_" in front of the header and "ja" in front of every data line unless the header holds
// "CheckBox_" already, and appends each value column the header does not contain as text.
void AddCalcFields(QStringList& zeilen, QChar trennzeichen);

// Copies the CSV file to the working copy with the selection and value columns added, in the encoding it was read
// in; result the detected separator. ECSVException when the file cannot be read, holds no line, holds a record
// longer than the header (PruefeZeilenlaengen), holds a quoted cell that is never closed ("In Zeile %d der
// CSV-Datei "%s" beginnt ein Feld in Anführungszeichen, das nicht geschlossen wird. Die Datei wurde nicht
// eingelesen."), or the copy cannot be written.
QChar ErstelleArbeitskopie(const QString& csvDatei, const QString& kopie);

// A file read whole: the header's column names and the data rows, split at the separator.
struct TCSVTabelle {
    QStringList Spalten;
    QList<QStringList> Zeilen;
    int SpaltenIndex(const QString& name) const { return Spalten.indexOf(name); }
    QString Zelle(int zeile, int spalte) const;
};

TCSVTabelle LeseCSVTabelle(const QString& dateiName, QChar trennzeichen, bool nachByteOrderMark);
