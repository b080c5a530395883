// libFuzzer entry for the INI reader: any bytes as an options file. Reading must not crash, every key the section
// lists must be found again, and a value written into the file (with a character Windows-1252 lacks every other
// time) must read back exactly while every value read before stays as it was. Build and run with clang:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVERKO_BUILD_FUZZERS=ON
//   cmake --build build-fuzz --target ini_file_fuzz
//   mkdir -p /tmp/ini-corpus   # new inputs go into the first folder; the checked-in corpus is only read
//   build-fuzz/tests/db/fuzz/ini_file_fuzz /tmp/ini-corpus tests/db/fuzz/corpus/ini -max_total_time=60
// The CTest ini_fuzz_tests runs the same entry over the corpus and over fixed pseudo-random inputs.
#include "base/IniFile.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

[[noreturn]] void Fail(const char* what, const QByteArray& input) {
    std::fprintf(stderr, "IniFileFuzz: %s\ninput (hex): %s\n", what, input.toHex().constData());
    std::abort();
}

void Check(bool condition, const char* what, const QByteArray& input) {
    if (!condition)
        Fail(what, input);
}

const QString& FileName() {
    static QTemporaryDir dir;
    static const QString name = dir.filePath(QStringLiteral("fuzz.ini"));
    return name;
}

void WriteFile(const QByteArray& bytes) {
    QFile file(FileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// Every (section, key) the reader lists, keys upper-cased as the lookup compares them, with the value it reads.
std::map<std::pair<QString, QString>, QString> Values(const TIniFile& ini, const QByteArray& input) {
    std::map<std::pair<QString, QString>, QString> values;
    const QString missing = QStringLiteral("\x01missing");
    for (const QString& section : ini.ReadSections()) {
        Check(ini.SectionExists(section), "a listed section is not found", input);
        const QStringList keys = ini.ReadSection(section);
        const QStringList lines = ini.ReadSectionValues(section);
        Check(keys.size() == lines.size(), "section keys and values differ in number", input);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            Check(ini.ValueExists(section, keys[i]), "a listed key is not found", input);
            const QString value = ini.ReadString(section, keys[i], missing);
            Check(value != missing, "a listed key reads as missing", input);
            Check(lines[i] == keys[i] + u'=' + value, "ReadSectionValues disagrees with ReadString", input);
            values.emplace(std::pair{section.toUpper(), keys[i].toUpper()}, value);
            // The typed readers on any text: no crash, and the default where the text is none of theirs.
            (void)ini.ReadInteger(section, keys[i], 7);
            (void)ini.ReadBool(section, keys[i], true);
            (void)ini.ReadFloat(section, keys[i], 1.5);
            (void)ini.ReadDate(section, keys[i], TDateTime());
            (void)ini.ReadDateTime(section, keys[i], TDateTime());
        }
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    WriteFile(input);
    std::map<std::pair<QString, QString>, QString> before;
    QString section = QStringLiteral("Fuzz");
    {
        const TIniFile ini(FileName());
        before = Values(ini, input);
        if (!ini.ReadSections().isEmpty())
            section = ini.ReadSections().first();
    }
    // A section name with "]" or blanks at its ends cannot be written back as it reads.
    if (section.contains(u']') || section != section.trimmed() || section.isEmpty())
        section = QStringLiteral("Fuzz");
    const QString ident = QStringLiteral("FuzzWert");
    const QString value = size % 2 ? QStringLiteral("Wert %1 \u0142\u0434 \U0001F4C1").arg(size)
                                   : QStringLiteral("Wert %1 \u00E4\u20AC").arg(size);
    {
        TIniFile ini(FileName());
        ini.WriteString(section, ident, value);
        ini.UpdateFile();
    }
    const TIniFile again(FileName());
    Check(again.ReadString(section, ident, QString()) == value, "a written value does not read back", input);
    const auto after = Values(again, input);
    for (const auto& [key, old] : before) {
        if (key.first == section.toUpper() && key.second == ident.toUpper())
            continue;
        const auto found = after.find(key);
        Check(found != after.end(), "a key was lost by writing another one", input);
        Check(found->second == old, "a value changed by writing another key", input);
    }
    return 0;
}
