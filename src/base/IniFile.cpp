#include "base/IniFile.h"

#include "base/CodePage.h"
#include "base/Format.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QStringDecoder>

#include <limits>

namespace {

bool IsSectionLine(const QString& line, QString* name = nullptr) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

// A key line is "key=value" outside comments; the key must not be empty.
bool IsKeyLine(const QString& line, QString* key = nullptr, QString* value = nullptr) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || IsSectionLine(t))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return false;
    const QString k = t.left(eq).trimmed();
    if (k.isEmpty())
        return false;
    if (key)
        *key = k;
    if (value) {
        QString v = t.mid(eq + 1).trimmed();
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

// The key of a section or key name in the index: the case the Windows rules ignore taken off.
QString Folded(const QString& name) {
    return name.toCaseFolded();
}

const char kUtf8Mark[] = "\xEF\xBB\xBF";

// How a file was stored, so that writing it back keeps its form.
enum class TForm { Cp1252, Utf8, MarkedCp1252 };

// The file's text by its byte-order mark. Bytes after the mark that are no UTF-8 (a Windows-1252 file an editor
// marked by mistake) are read as Windows-1252, and the mark is kept for the write, so no byte is lost.
QString DecodeFile(const QByteArray& bytes, TForm& form) {
    form = TForm::Cp1252;
    if (!bytes.startsWith(kUtf8Mark))
        return FromCp1252(bytes);
    const QByteArrayView rest = QByteArrayView(bytes).sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(rest);
    if (!decoder.hasError()) {
        form = TForm::Utf8;
        return text;
    }
    form = TForm::MarkedCp1252;
    return FromCp1252(rest.toByteArray());
}

QStringList LoadLines(const QString& fileName, TForm* form = nullptr) {
    TForm read = TForm::Cp1252;
    QStringList lines;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        lines = DecodeFile(file.readAll(), read).split(u'\n');
    if (form)
        *form = read;
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

bool ParseInteger(const QString& text, int& result) {
    QString t = text;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    bool ok = false;
    qint64 value = 0;
    if (t.startsWith(u'$') || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(t.front() == u'$' ? 1 : 2);
        if (digits.isEmpty() || digits.startsWith(u'-') || digits.startsWith(u'+'))
            return false;
        value = digits.toLongLong(&ok, 16);
        // Hexadecimal fills 32 bits, as the Windows world reads it: $FFFFFFFF is -1.
        if (!ok || value > 0xFFFFFFFFLL)
            return false;
        value = qint32(quint32(value));
    } else {
        if (t.isEmpty() || !t.front().isDigit())
            return false;
        value = t.toLongLong(&ok, 10);
        if (!ok)
            return false;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return false;
    result = int(value);
    return true;
}

} // namespace

struct TIniFile::TIndex {
    struct TSection {
        qsizetype End = 0;                // the line after the section's last
        QHash<QString, qsizetype> Keys;   // folded key -> line of its first occurrence
    };
    QHash<QString, qsizetype> Sections;   // folded name -> header line of its first section
    QHash<qsizetype, TSection> ByHeader;  // header line -> its section
    qsizetype Last = -1;                  // the last header or key line
    qsizetype LastHeader = -1;            // the header of the last section
};

const TIniFile::TIndex& TIniFile::Index() const {
    if (FIndex)
        return *FIndex;
    auto index = std::make_unique<TIndex>();
    TIndex::TSection* current = nullptr;
    QString name;
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        if (IsSectionLine(FLines[i], &name)) {
            if (current)
                current->End = i;
            const QString key = Folded(name);
            if (!index->Sections.contains(key)) // the first of two equal sections wins
                index->Sections.insert(key, i);
            current = &index->ByHeader[i];
            index->Last = i;
            index->LastHeader = i;
        } else if (current && IsKeyLine(FLines[i], &name)) {
            const QString key = Folded(name);
            if (!current->Keys.contains(key))
                current->Keys.insert(key, i);
            index->Last = i;
        }
    }
    if (current)
        current->End = FLines.size();
    FIndex = std::move(index);
    return *FIndex;
}

void TIniFile::LinesChanged() {
    FIndex.reset();
}

qsizetype TIniFile::FindSection(const QString& section) const {
    return Index().Sections.value(Folded(section), -1);
}

qsizetype TIniFile::SectionEnd(qsizetype header) const {
    return Index().ByHeader.value(header).End;
}

qsizetype TIniFile::FindKey(const QString& section, const QString& ident, QString* value) const {
    const qsizetype header = FindSection(section);
    if (header < 0)
        return -1;
    const qsizetype line = Index().ByHeader.value(header).Keys.value(Folded(ident), -1);
    if (line >= 0 && value)
        IsKeyLine(FLines[line], nullptr, value);
    return line;
}

TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)), FLines(LoadLines(FFileName)) {}

TIniFile::~TIniFile() {
    try {
        UpdateFile();
    } catch (...) {
        // A destructor must not throw; callers that care call UpdateFile themselves.
    }
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const {
    QString value;
    if (FindKey(section, ident, &value) < 0)
        return defaultValue;
    return value;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    // A line break would end the line and start a key of its own in the file.
    QString v = value;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    Change({TChangeKind::Write, section, ident, v});
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
    int result = defaultValue;
    if (!ParseInteger(ReadString(section, ident, QString()), result))
        return defaultValue;
    return result;
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const {
    double result = defaultValue;
    if (!TryStrToFloatGerman(ReadString(section, ident, QString()), result))
        return defaultValue;
    return result;
}

void TIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, FloatToStrGerman(value));
}

TDateTime TIniFile::ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const {
    TDateTime result;
    if (!TDateTime::TryParseGermanDate(ReadString(section, ident, QString()), result))
        return defaultValue;
    return result.DatePart();
}

void TIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, value.ToGermanDate());
}

TDateTime TIniFile::ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const {
    TDateTime result;
    if (!TDateTime::TryParseGermanDate(ReadString(section, ident, QString()), result))
        return defaultValue;
    return result;
}

void TIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, value.TimePart().IsEmpty() ? value.ToGermanDate() : value.ToGermanDateTime());
}

bool TIniFile::SectionExists(const QString& section) const {
    return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
    return FindKey(section, ident) >= 0;
}

QStringList TIniFile::ReadSections() const {
    QStringList result;
    QString name;
    QSet<QString> seen;
    for (const QString& line : FLines)
        if (IsSectionLine(line, &name) && !seen.contains(Folded(name))) {
            seen.insert(Folded(name));
            result.append(name);
        }
    return result;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList result;
    const qsizetype header = FindSection(section);
    if (header < 0)
        return result;
    const qsizetype end = SectionEnd(header);
    QSet<QString> seen;
    QString key;
    for (qsizetype i = header + 1; i < end; ++i)
        if (IsKeyLine(FLines[i], &key) && !seen.contains(Folded(key))) {
            seen.insert(Folded(key));
            result.append(key);
        }
    return result;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    QStringList result;
    for (const QString& key : ReadSection(section))
        result.append(key + u'=' + ReadString(section, key, QString()));
    return result;
}

void TIniFile::EraseSection(const QString& section) {
    Change({TChangeKind::EraseSection, section, QString(), QString()});
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
    Change({TChangeKind::DeleteKey, section, ident, QString()});
}

void TIniFile::Change(TChange change) {
    Apply(change);
    FChanges.push_back(std::move(change));
}

void TIniFile::Apply(const TChange& change) {
    QStringList& lines = FLines;
    switch (change.Kind) {
    case TChangeKind::Write: {
        const QString line = change.Ident + u'=' + change.Value;
        const qsizetype header = FindSection(change.Section);
        if (header < 0) {
            if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
                lines.append(QString());
            lines.append(u'[' + change.Section + u']');
            lines.append(line);
            // A new last section: the index grows by it instead of being built again.
            TIndex& index = *FIndex;
            const qsizetype neu = lines.size() - 2;
            if (index.LastHeader >= 0)
                index.ByHeader[index.LastHeader].End = neu;
            // Names as a new reading of the lines takes them (trimmed, a key line only when it is one).
            QString name;
            if (!IsSectionLine(lines[neu], &name)) {
                LinesChanged();
                return;
            }
            index.Sections.insert(Folded(name), neu);
            TIndex::TSection& eintrag = index.ByHeader[neu];
            eintrag.End = lines.size();
            index.LastHeader = neu;
            index.Last = neu;
            if (IsKeyLine(line, &name)) {
                eintrag.Keys.insert(Folded(name), neu + 1);
                index.Last = neu + 1;
            }
            return;
        }
        const qsizetype key = FindKey(change.Section, change.Ident);
        if (key >= 0) {
            lines[key] = line; // the same key on the same line: the index stays right
            return;
        }
        // After the last line of the section that is not blank, so the blank line before the next section stays.
        qsizetype at = SectionEnd(header);
        while (at > header + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, line);
        TIndex& index = *FIndex;
        QString name;
        if (at > index.Last && IsKeyLine(line, &name) && !IsSectionLine(line)) {
            // Nothing the index points to moved: only this (the last) section grew.
            TIndex::TSection& eintrag = index.ByHeader[header];
            ++eintrag.End;
            if (!eintrag.Keys.contains(Folded(name)))
                eintrag.Keys.insert(Folded(name), at);
            index.Last = at;
        } else {
            LinesChanged();
        }
        return;
    }
    case TChangeKind::DeleteKey: {
        const qsizetype key = FindKey(change.Section, change.Ident);
        if (key >= 0) {
            lines.removeAt(key);
            LinesChanged();
        }
        return;
    }
    case TChangeKind::EraseSection: {
        // Every section of that name, so that the section is gone afterwards even in a file that repeats it.
        qsizetype header;
        while ((header = FindSection(change.Section)) >= 0) {
            lines.remove(header, SectionEnd(header) - header);
            LinesChanged();
        }
        return;
    }
    }
}

void TIniFile::SetNewFilePermissions(QFileDevice::Permissions permissions) {
    FNewFilePermissions = permissions;
}

void TIniFile::SetPrivateFile() {
    FNewFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    FPrivate = true;
}

void TIniFile::UpdateFile() {
    if (FChanges.empty())
        return;
    // Apply this object's changes to the file as it is now, so that keys other programs wrote meanwhile stay.
    const QStringList held = FLines;
    TForm form = TForm::Cp1252;
    FLines = LoadLines(FFileName, &form);
    LinesChanged();
    for (const TChange& change : FChanges)
        Apply(change);
    const QString text = FLines.join(QStringLiteral("\r\n")) + (FLines.isEmpty() ? QString() : QStringLiteral("\r\n"));
    QByteArray bytes;
    if (form == TForm::Utf8 || !IsCp1252Text(text))
        bytes = kUtf8Mark + text.toUtf8();
    else
        bytes = (form == TForm::MarkedCp1252 ? QByteArray(kUtf8Mark) : QByteArray()) + ToCp1252(text);
    // Written in place, not by renaming a new file over it: a shared file keeps its owner, group and mode.
    QFile file(FFileName);
    const bool created = !file.exists();
    bool opened = false;
    // Tightened before it is written, so that the new content is never readable by others.
    if (!created && FPrivate && !file.setPermissions(*FNewFilePermissions)) {
        FLines = held;
        LinesChanged();
        throw EIniFileException(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(FFileName));
    }
    if (created && FNewFilePermissions)
        opened = file.open(QIODevice::WriteOnly | QIODevice::Truncate, *FNewFilePermissions) &&
                 // The process's umask takes bits off at creation; the permissions asked for are meant as they are.
                 file.setPermissions(*FNewFilePermissions);
    else
        opened = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!opened || file.write(bytes) != bytes.size() || !file.flush()) {
        FLines = held;
        LinesChanged();
        throw EIniFileException(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(FFileName));
    }
    FChanges.clear();
}
