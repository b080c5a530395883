#pragma once
// Reading text files of the Windows world and files of fixed-length records.
#include "base/Exception.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QIODevice;

// A file that cannot be opened: "Datei <name> kann nicht geöffnet werden. <reason>".
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A byte-order mark decides the encoding (UTF-8, UTF-16 LE or BE) and is dropped; without one the text is
// Windows-1252.
QString DecodeWindowsText(const QByteArray& bytes);
// Lines split at CR LF, CR or LF; a line end at the very end adds no empty line.
QStringList SplitTextLines(const QString& text);
// The lines of a text file, decoded as DecodeWindowsText does; EFOpenError when it cannot be opened.
QStringList ReadTextFileLines(const QString& fileName);

// With `recordLength` 0: the rest of the stream as lines (DecodeWindowsText). Otherwise clears `list` and adds
// one line per whole record of `recordLength` bytes from the current position, at most `maximum` records when
// that is above 0. A record is UTF-16 LE when it starts with that byte-order mark or holds a zero byte (ASCII in
// UTF-16), else UTF-8 (with or without its mark); a UTF-16 record gives recordLength / 2 characters.
void ReadFixedRecords(QStringList& list, QIODevice& stream, int recordLength, int maximum);
// The same on a file; EFOpenError when it cannot be opened.
void ReadFixedRecordsFromFile(QStringList& list, const QString& fileName, int recordLength, int maximum);
// The first record of the file as ReadFixedRecordsFromFile reads it, empty when the file holds no whole record.
QString ReadFileHeader(const QString& fileName, int recordLength, int maximum);
