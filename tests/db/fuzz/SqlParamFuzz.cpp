// libFuzzer entry for the ":name" scanner and for putting string literals in the place of what it found (no
// server: the scanner stands for the server's lexer). Build and run for a minute with clang:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVERKO_BUILD_FUZZERS=ON
//   cmake --build build-fuzz --target sql_param_fuzz
//   build-fuzz/tests/db/fuzz/sql_param_fuzz -max_total_time=60 -rss_limit_mb=4096
// or without CMake (one command line):
//   clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -Isrc $(pkg-config --cflags Qt6Core)
//       tests/db/fuzz/SqlParamFuzz.cpp src/db/SqlParams.cpp $(pkg-config --libs Qt6Core) -o sql_param_fuzz
//   ./sql_param_fuzz -max_total_time=60
// The CTest db_params_tests runs the same entry over fixed pseudo-random inputs without libFuzzer.
#include "db/SqlParams.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what, const QString& text) {
    std::fprintf(stderr, "SqlParamFuzz: %s\ninput (UTF-16 as UTF-8 hex): %s\n", what,
                 text.toUtf8().toHex().constData());
    std::abort();
}

void Check(bool condition, const char* what, const QString& text) {
    if (!condition)
        Fail(what, text);
}

bool IsNameStart(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(QChar c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

// The two ways a driver quotes a string for MariaDB: doubled quotes (Qt's own) and backslash escapes
// (mysql_real_escape_string).
QString Quote(const QString& value, bool backslashStyle) {
    QString result = QStringLiteral("'");
    for (QChar c : value) {
        if (c == '\\')
            result += QStringLiteral("\\\\");
        else if (c == '\'')
            result += backslashStyle ? QStringLiteral("\\'") : QStringLiteral("''");
        else if (backslashStyle && c == '"')
            result += QStringLiteral("\\\"");
        else if (backslashStyle && c == QChar(0))
            result += QStringLiteral("\\0");
        else if (backslashStyle && c == '\n')
            result += QStringLiteral("\\n");
        else
            result += c;
    }
    return result + '\'';
}

void CheckText(const QString& text) {
    const std::vector<TSqlParamToken> tokens = FindSqlParams(text);
    qsizetype previousEnd = 0;
    for (const TSqlParamToken& t : tokens) {
        Check(t.Start >= previousEnd, "tokens overlap or are out of order", text);
        Check(t.Length >= 2 && t.Start + t.Length <= text.size(), "token outside the text", text);
        Check(text[t.Start] == ':', "token does not start with ':'", text);
        Check(t.Name == text.mid(t.Start + 1, t.Length - 1), "token name is not the text after ':'", text);
        Check(IsNameStart(t.Name[0]), "name does not start with a letter or '_'", text);
        for (QChar c : t.Name)
            Check(IsNameChar(c), "name holds a character that is no name character", text);
        Check(t.Start + t.Length == text.size() || !IsNameChar(text[t.Start + t.Length]), "name cut short", text);
        Check(t.Start == 0 ||
                  !(IsNameChar(text[t.Start - 1]) || text[t.Start - 1] == '$' || text[t.Start - 1].unicode() >= 0x80),
              "a colon after a word character taken for a parameter", text);
        previousEnd = t.Start + t.Length;
    }

    // Every parameter becomes a string literal whose value carries the input itself and a parameter-like
    // sentinel; scanning the result must find nothing inside any literal, or a value could leave its quotes.
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    qsizetype shift = 0;
    QStringList literals;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const QString value = text.mid(tokens[i].Start, 40) + QStringLiteral("\\':fz\" :fz ` -- :fz \n/* :fz");
        literals << Quote(value, i % 2 == 1);
        spans.emplace_back(tokens[i].Start + shift, literals.back().size());
        shift += literals.back().size() - tokens[i].Length;
    }
    const QString rendered = RenderSqlParams(text, tokens, [&](std::size_t i) { return literals[qsizetype(i)]; });
    Check(rendered.size() == text.size() + shift, "rendered text has the wrong length", text);
    for (std::size_t i = 0; i < spans.size(); ++i)
        Check(rendered.mid(spans[i].first, spans[i].second) == literals[qsizetype(i)], "literal misplaced", text);
    std::size_t span = 0;
    for (const TSqlParamToken& t : FindSqlParams(rendered)) {
        while (span < spans.size() && spans[span].first + spans[span].second <= t.Start)
            ++span;
        Check(span == spans.size() || t.Start < spans[span].first, "a parameter was found inside a literal", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    CheckText(QString::fromUtf8(chars, length));
    CheckText(QString::fromLatin1(chars, length));
    return 0;
}
