// The CSV readers' fuzz entry over its corpus (pupil lists and mapping files, broken ones among them) and over
// fixed pseudo-random inputs, so that every test run exercises it without libFuzzer.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdint>
#include <random>

// Drives the fuzz entry from two GoogleTest cases, one over the files of a corpus folder and one
// over 600 generated inputs. Both hand their bytes to Feed, which calls the entry declared here by
// hand and resolved at link time. A broken expectation inside the entry aborts the process instead
// of failing an assertion, so the first one ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace verko::test {
namespace {

void Feed(const QByteArray& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

TEST(CSVReaderFuzzReplay, TheCorpusReadsWithoutCrashing) {
    const QDir corpus(QStringLiteral(VERKO_CSV_FUZZ_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    // A missing or empty folder gives an empty list, and the loop would then pass without reading
    // anything; the minimum count turns that into a failure.
    ASSERT_GE(files.size(), 6) << "corpus missing: " << corpus.path().toStdString();
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        SCOPED_TRACE(name.toStdString());
        // The file goes in whole, so a corpus file must begin with the selector byte, and its CSV
        // or mapping text starts at the second byte.
        Feed(file.readAll());
    }
}

TEST(CSVReaderFuzzReplay, FixedSeedInputsReadWithoutCrashing) {
    static const char* const kPieces[] = {";",
                                          ",",
                                          ":",
                                          "\t",
                                          "\"",
                                          "\"\"",
                                          "\r\n",
                                          "\n",
                                          "\r",
                                          "=",
                                          "[",
                                          "]",
                                          "Name",
                                          "Vorname",
                                          "CheckBox_",
                                          "Ende_",
                                          "ja",
                                          "nein",
                                          "LEERES__FELD",
                                          "[Zuordnung_Verko_CSV]",
                                          "Schüler.Nachname=",
                                          "[Zuordnung_Geschlecht]",
                                          "m=gMaennlich",
                                          "[Optionen]",
                                          "Identische Adresse, wenn leer=1",
                                          "\xEF\xBB\xBF",
                                          "\xFF\xFE",
                                          "\xFE\xFF",
                                          "\xF6",
                                          "\x80",
                                          "\xC3\xA4",
                                          "\xC5\x82",
                                          "\xFF",
                                          "\xED\xA0\x80"};
    constexpr int kPieceCount = int(sizeof(kPieces) / sizeof(kPieces[0]));
    // The standard fixes the output of mt19937 but not that of its distributions, so the plain
    // modulo keeps the inputs equal across standard libraries. Adding a piece changes them.
    std::mt19937 random(20261216u);
    for (int n = 0; n < 600; ++n) {
        QByteArray input(1, char(n % 2));
        const int length = int(random() % 40);
        // One round in ten takes raw bytes, at most 39 * 3 = 117, which unlike the pieces can
        // include zero bytes. Round 8 gets selector 0 and pieces, round 9 selector 1 and raw
        // bytes. Length 0 leaves an empty file.
        if (n % 10 == 9) {
            for (int i = 0; i < length * 3; ++i)
                input.append(char(random()));
        } else {
            for (int i = 0; i < length; ++i)
                input.append(kPieces[random() % kPieceCount]);
        }
        Feed(input);
    }
}

} // namespace
} // namespace verko::test
