#pragma once
// TStatistikFileReader: cuts the fields of a statistics file (the teacher file of the state's statistics program)
// out of its lines by 1-based columns. The whole file is loaded at once: a byte-order mark chooses UTF-8 or UTF-16,
// else Windows-1252; lines end at CR LF, LF or CR, and a line break at the very end adds no line.
#include "base/DateTime.h"
#include "base/Exception.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// A field of the current line does not hold what was asked for.
class EInvalidRecord : public Exception {
public:
    // `line` is the 0-based line index; the message counts from 1.
    EInvalidRecord(const QString& text, int column, int line);
};

class TStatistikFileReader {
public:
    // EFOpenError when the file cannot be read.
    explicit TStatistikFileReader(const QString& fileName);

    const QString& FileName() const { return FFileName; }
    int LineCount() const { return int(Lines.size()); }
    bool Eof() const { return FCurrentLine >= LineCount(); }
    void NextLine() { ++FCurrentLine; }
    int CurrentLine() const { return FCurrentLine; }

    // Columns start to end (1-based, inclusive) of the current line, without leading and trailing blanks and
    // control characters; columns past the line's end give what exists. ERangeError past the last line.
    QString ReadText(int start, int end) const;
    // ReadText as a decimal integer; EInvalidRecord (column start) for anything else, an empty field too.
    int ReadNumber(int start, int end) const;
    // DDMMYYYY from column start: day, month and year read in this order; EConvertError for no calendar date.
    TDateTime ReadDate(int start) const;

private:
    QString FFileName;
    QStringList Lines;
    int FCurrentLine = 0;
};
