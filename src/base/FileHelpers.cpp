/*
 * Reads files as text, either as lines or as records of a fixed length. Line reading takes the
 * whole input, decodes it in one go and splits it; record reading decodes each record on its own,
 * by different rules. The functions that take a file name open the file first and throw
 * EFOpenError if that fails, before any content is read.
 */
#include "base/FileHelpers.h"

#include "base/CodePage.h"
#include "base/StringList.h"

#include <QtCore/QFile>
#include <QtCore/QStringDecoder>

namespace {

const QByteArray BomUtf8("\xEF\xBB\xBF", 3);
const QByteArray BomUtf16LE("\xFF\xFE", 2);
const QByteArray BomUtf16BE("\xFE\xFF", 2);

QString Decode(QStringConverter::Encoding encoding, const QByteArray& bytes) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

void OpenForReading(QFile& file) {
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Datei %1 kann nicht geöffnet werden. %2").arg(file.fileName(), file.errorString()));
}

QString DecodeRecord(const QByteArray& record) {
    // Cut to an even number of bytes, as a UTF-16 unit needs two: a record of 81 bytes is decoded
    // from its first 80.
    if (record.startsWith(BomUtf16LE) || record.contains('\0'))
        return Decode(QStringConverter::Utf16LE, record.left(record.size() / 2 * 2));
    return Decode(QStringConverter::Utf8, record);
}

} // namespace

QString DecodeWindowsText(const QByteArray& bytes) {
    if (bytes.startsWith(BomUtf8))
        return Decode(QStringConverter::Utf8, bytes.mid(BomUtf8.size()));
    if (bytes.startsWith(BomUtf16LE))
        return Decode(QStringConverter::Utf16LE, bytes.mid(BomUtf16LE.size()));
    if (bytes.startsWith(BomUtf16BE))
        return Decode(QStringConverter::Utf16BE, bytes.mid(BomUtf16BE.size()));
    return FromCp1252(bytes);
}

QStringList SplitTextLines(const QString& text) {
    TStringList lines;
    lines.SetText(text);
    return lines.Items();
}

QStringList ReadTextFileLines(const QString& fileName) {
    QFile file(fileName);
    OpenForReading(file);
    return SplitTextLines(DecodeWindowsText(file.readAll()));
}

void ReadFixedRecords(QStringList& list, QIODevice& stream, int recordLength, int maximum) {
    // `maximum` plays no part in this branch: all lines are taken.
    if (recordLength <= 0) {
        list = SplitTextLines(DecodeWindowsText(stream.readAll()));
        return;
    }
    list.clear();
    while (maximum <= 0 || list.size() < maximum) {
        // A short read ends the list and its bytes are dropped: 250 bytes in records of 100 give
        // two records.
        const QByteArray record = stream.read(recordLength);
        if (record.size() < recordLength)
            break;
        list.append(DecodeRecord(record));
    }
}

void ReadFixedRecordsFromFile(QStringList& list, const QString& fileName, int recordLength, int maximum) {
    // Linux has no share modes that keep other writers out; a dump that changes under us reads as it reads.
    QFile file(fileName);
    OpenForReading(file);
    ReadFixedRecords(list, file, recordLength, maximum);
}

QString ReadFileHeader(const QString& fileName, int recordLength, int maximum) {
    QStringList records;
    // With `recordLength` 0 the file is split into lines instead, so the result is its first line.
    ReadFixedRecordsFromFile(records, fileName, recordLength, maximum);
    return records.isEmpty() ? QString() : records.first();
}
