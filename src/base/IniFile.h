#pragma once
// INI files of the Windows world with the Windows rules: sections and keys compared without regard to case, the
// first of two equal sections or keys wins, keys and values trimmed, one enclosing pair of quotes taken off a value,
// CRLF line ends. Lines the class cannot read (comments, broken lines, foreign bytes) are kept as they are.
//
// Text: a file that starts with the UTF-8 byte-order mark and is valid UTF-8 after it is UTF-8, any other file
// Windows-1252 (the files of earlier installations). A file is written in Windows-1252 unless it holds a character Windows-1252 lacks or was UTF-8
// already; then it is written in UTF-8 with the mark, so no character is lost.
//
// Changes are held in memory until UpdateFile (or the destructor). UpdateFile reads the file again and applies
// only the keys this object changed, so another program writing other keys of the same file in the meantime loses
// nothing, and of two writers of one key the last one wins, as with the Windows functions that write key by key.
#include "base/DateTime.h"
#include "base/Exception.h"

#include <QtCore/QFileDevice>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class TIniFile {
public:
    explicit TIniFile(QString fileName); // a missing or unreadable file reads as empty
    ~TIniFile();                         // writes pending changes; failures are lost, so call UpdateFile first
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QString& FileName() const { return FFileName; }
    // The permissions a file that UpdateFile creates gets (not those of a file that exists); without a call, the
    // process's default for new files.
    void SetNewFilePermissions(QFileDevice::Permissions permissions);
    // A file of the user's alone (0600): created so, and an existing one loses every other bit at the next write.
    void SetPrivateFile();

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    // Decimal, "$1F" or "0x1F", with a sign; anything else, or a number beyond 32 bits, gives the default.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& ident, int value);
    // An integer other than 0 is true; "1" and "0" are written.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& ident, bool value);
    // German decimal comma ("1,5", "2,5E-3"), read and written by the German number helpers.
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;
    void WriteFloat(const QString& section, const QString& ident, double value);
    // German dates ("dd.MM.yyyy", read leniently); an unreadable text gives the default.
    TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const;
    void WriteDate(const QString& section, const QString& ident, TDateTime value);
    TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const;
    void WriteDateTime(const QString& section, const QString& ident, TDateTime value); // time only when not 0

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;       // the keys, in file order
    QStringList ReadSectionValues(const QString& section) const; // "key=value", in file order
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);

    // Writes the pending changes; EIniFileException when the file cannot be written (the changes stay pending).
    void UpdateFile();
    bool Modified() const { return !FChanges.empty(); }

private:
    enum class TChangeKind { Write, DeleteKey, EraseSection };
    struct TChange {
        TChangeKind Kind;
        QString Section;
        QString Ident;
        QString Value;
    };

    void Apply(const TChange& change);
    void Change(TChange change);
    // Where sections and keys are, built on the first lookup and kept while the lines stay, so that reading or
    // writing every key of a file of many lines takes time in proportion to its lines (mapping files hold tens
    // of thousands).
    struct TIndex;
    const TIndex& Index() const;
    qsizetype FindSection(const QString& section) const;
    qsizetype SectionEnd(qsizetype header) const;
    qsizetype FindKey(const QString& section, const QString& ident, QString* value = nullptr) const;
    void LinesChanged();

    QString FFileName;
    std::optional<QFileDevice::Permissions> FNewFilePermissions;
    bool FPrivate = false;
    QStringList FLines;
    std::vector<TChange> FChanges;
    mutable std::unique_ptr<TIndex> FIndex;
};
