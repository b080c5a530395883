// The INI fuzz entry over its corpus (files as installations wrote them, and broken ones) and over fixed
// pseudo-random inputs, so that every test run exercises it without libFuzzer.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdint>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace verko::test {
namespace {

void Feed(const QByteArray& input) {
    // A broken invariant aborts with the input in hex.
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

TEST(IniFileFuzzReplay, TheCorpusKeepsTheReaderInvariants) {
    const QDir corpus(QStringLiteral(VERKO_INI_FUZZ_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 5) << "corpus missing: " << corpus.path().toStdString();
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        SCOPED_TRACE(name.toStdString());
        Feed(file.readAll());
    }
}

TEST(IniFileFuzzReplay, FixedSeedInputsKeepTheReaderInvariants) {
    // clang-format off
    static const char* const kPieces[] = {
        "[", "]", "[Anmeldung]", "[ anmeldung ]", "[Server", "=", "==", ";", "; Kommentar", "\r\n", "\n", "\r", " ",
        "\t", "\"", "'", "Kennwort", "Datenbankrechner", "PFAD", "a", "1", "-", "+", "$1F", "0x", "1,5", "E20",
        "01.04.2014", "12:00:00", "\xEF\xBB\xBF", "\xF6", "\x80", "\x81", "\xC3\xA4", "\xC5\x82", "\xF0\x9F\x93\x81",
        "\xFF", "\xED\xA0\x80", "\0"};
    // clang-format on
    constexpr int kPieceCount = int(sizeof(kPieces) / sizeof(kPieces[0]));
    std::mt19937 random(20261216u);
    for (int n = 0; n < 1500; ++n) {
        QByteArray input;
        const int length = int(random() % 40);
        if (n % 10 == 9) {
            for (int i = 0; i < length * 3; ++i)
                input.append(char(random()));
        } else {
            // Most inputs start with the mark or a section, as real files do.
            if (n % 3 == 0)
                input.append("\xEF\xBB\xBF");
            for (int i = 0; i < length; ++i) {
                const char* piece = kPieces[random() % kPieceCount];
                if (*piece == 0)
                    input.append('\0');
                else
                    input.append(piece);
            }
        }
        Feed(input);
    }
}

} // namespace
} // namespace verko::test
