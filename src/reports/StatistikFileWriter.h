#pragma once
// TStatistikFileWriter: lays out the fixed-width fields of the statistics files that the state's statistics
// program reads (KLIMP.TXT, RELIMP.TXT, ABSOLIMP.TXT). Every text becomes Windows-1252, one character one byte, so
// widths count bytes; lines end with CR LF; the file has no byte-order mark. No Qt Widgets here: the overwrite
// question goes through IUserInteraction.
#include "base/DateTime.h"
#include "base/Exception.h"

#include <QtCore/QString>
#include <memory>

class IUserInteraction;
class QFile;
class TZielDatei;

// The user declined to overwrite an existing file.
class ECreationCancelled : public Exception {
public:
    ECreationCancelled() : Exception(QStringLiteral("Vorgang durch Anwender abgebrochen.")) {}
};

// The file cannot be created or written (folder missing, no permission, disk full); an existing file stays as it
// was.
class EStatistikFileError : public Exception {
public:
    using Exception::Exception;
};

class TStatistikFileWriter {
public:
    // Asks before overwriting an existing file (ECreationCancelled unless the answer is Yes); the bytes go into a
    // private temporary file beside it (TZielDatei), which replaces the file at the Close. EStatistikFileError
    // when it cannot be created.
    TStatistikFileWriter(const QString& fileName, IUserInteraction& ui);
    // Closes as Close does; while an exception unwinds, the temporary file is wiped and the file stays as it was.
    ~TStatistikFileWriter();
    TStatistikFileWriter(const TStatistikFileWriter&) = delete;
    TStatistikFileWriter& operator=(const TStatistikFileWriter&) = delete;

    const QString& FileName() const { return FFileName; }

    // The text with all its characters.
    void Write(const QString& text);
    void Write(const char* text) { Write(QString::fromUtf8(text)); }
    // Left-aligned in exactly `width` bytes: blanks behind a shorter text, a longer one cut.
    void Write(const QString& text, int width);
    // Right-aligned in `width`, padded with "0" or blanks; more digits than the width are all written.
    void Write(int number, int width, bool zeroPadded);
    // "J" or "N".
    void Write(bool flag);
    // "DDMMYYYY".
    void Write(TDateTime date);
    // The value in tenths (times 10, an exact half to the even neighbour), blank-padded to `width`.
    void Write(int width, double value);
    // Anything else (an int for a flag, a pointer) is a mistake of the caller, not a field.
    template <typename T> void Write(T) = delete;

    void Skip(int count);
    void NewLine();
    // Puts the written file in place (flushed to disk, 0600); every later write does nothing.
    void Close();

private:
    void WriteBytes(const QByteArray& bytes);

    QString FFileName;
    std::unique_ptr<TZielDatei> FZiel;
    QFile* OutStream = nullptr;
    int FAusnahmen = 0;
};
