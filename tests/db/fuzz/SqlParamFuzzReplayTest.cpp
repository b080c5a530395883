// The fuzz entry over a fixed set of pseudo-random inputs, so that every test run exercises it without libFuzzer.
// Most inputs are strung together from the characters and pieces the scanner cares about; the rest are raw bytes.
#include "db/SqlParams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace verko::test {
namespace {

TEST(SqlParamFuzzReplay, FixedSeedInputsKeepTheScannerInvariants) {
    // clang-format off
    static const char* const kPieces[] = {
        "'", "\"", "`", "\\", ":", ":a", ":a", ":b", ":Name_1", " :x ", "::", ":=", "=", "-", "--", "-- ", "--\t",
        "#", "\n", "\r", "/*", "*/", "/*!", "/*M!", "*", "/", " ", "a", "Z", "_", "$", "1", "x", "(", ")", ",", "@",
        "\xc3\xa4", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xff", "\x80", "\0", "SELECT ", "''", "``"};
    // clang-format on
    constexpr int kPieceCount = int(sizeof(kPieces) / sizeof(kPieces[0]));
    std::mt19937 random(20240613u);
    int withParams = 0;
    for (int n = 0; n < 4000; ++n) {
        std::vector<uint8_t> input;
        const int length = int(random() % 48);
        if (n % 8 == 7) {
            for (int i = 0; i < length * 4; ++i)
                input.push_back(uint8_t(random()));
        } else {
            for (int i = 0; i < length; ++i) {
                const int piece = int(random() % kPieceCount);
                // The NUL piece is one byte that strlen would not see.
                if (kPieces[piece][0] == 0) {
                    input.push_back(0);
                    continue;
                }
                for (const char* p = kPieces[piece]; *p; ++p)
                    input.push_back(uint8_t(*p));
            }
        }
        // A broken invariant aborts with the input in hex.
        LLVMFuzzerTestOneInput(input.data(), input.size());
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(input.data()), qsizetype(input.size()));
        if (!FindSqlParams(text).empty())
            ++withParams;
    }
    // The inputs must reach the interesting part: texts that do hold parameters.
    EXPECT_GT(withParams, 1000);
}

} // namespace
} // namespace verko::test
