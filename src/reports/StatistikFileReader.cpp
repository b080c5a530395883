/*
 * Cuts fixed columns out of the current line of a text file held in memory. ReadNumber and
 * ReadDate both go through ReadText and so share its range check and trimming. Reading leaves the
 * position alone; the caller steps with NextLine.
 */
#include "reports/StatistikFileReader.h"

#include "base/FileHelpers.h"

EInvalidRecord::EInvalidRecord(const QString& text, int column, int line)
    : Exception(QStringLiteral("Ungültiges Datenformat in Zeile %1, Spalte %2:\r%3\rDer Datensatz wird nicht "
                               "importiert.")
                    .arg(line + 1)
                    .arg(column)
                    .arg(text)) {}

TStatistikFileReader::TStatistikFileReader(const QString& fileName)
    : FFileName(fileName), Lines(ReadTextFileLines(fileName)) {}

QString TStatistikFileReader::ReadText(int start, int end) const {
    // NextLine moves on without a bound, so the index is checked here before Lines.at uses it.
    if (FCurrentLine < 0 || FCurrentLine >= LineCount())
        throw ERangeError(QStringLiteral("Zeilenindex außerhalb des gültigen Bereichs (%1)").arg(FCurrentLine));
    const QString& line = Lines.at(FCurrentLine);
    const int from = qMax(start, 1) - 1;
    if (from >= line.size() || end < start)
        return QString();
    // Columns 3 to 5 give from 2 and a length of 3; mid stops at the line's end.
    QString text = line.mid(from, end - from);
    // Blanks and control characters, as Trim takes them (everything up to U+0020).
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

int TStatistikFileReader::ReadNumber(int start, int end) const {
    const QString text = ReadText(start, end);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw EInvalidRecord(QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert").arg(text), start, FCurrentLine);
    return value;
}

TDateTime TStatistikFileReader::ReadDate(int start) const {
    // With start 1, "01022024" is read from columns 1-2, 3-4 and 5-8 as 1, 2 and 2024.
    const int day = ReadNumber(start, start + 1);
    const int month = ReadNumber(start + 2, start + 3);
    const int year = ReadNumber(start + 4, start + 7);
    return TDateTime::EncodeDate(year, month, day);
}
