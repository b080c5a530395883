// The fuzz entry over its corpus and over fixed variants of it (cut short, bytes changed, pieces doubled), so
// that every test run exercises the readers without libFuzzer.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <cstdint>
#include <random>

// Replays the fuzz entry point as an ordinary test, without libFuzzer's driver. Each corpus file
// is fed once unchanged and then in 40 altered forms, ten of each of four kinds. The results of
// the calls are ignored: the test passes when no call brings the process down. The generator has a
// fixed seed and the files are taken in name order, so an unchanged corpus gives the same inputs
// on every run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace verko::test {
namespace {

void Feed(const QByteArray& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

TEST(XmlReaderFuzzReplay, CorpusAndVariantsNeverCrashTheReaders) {
    const QDir corpus(QStringLiteral(VERKO_FUZZ_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 5) << corpus.path().toStdString();
    std::mt19937 random(20261216u);
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray seed = file.readAll();
        Feed(seed);
        for (int n = 0; n < 40; ++n) {
            QByteArray variant = seed;
            switch (n % 4) {
            case 0:
                // The modulus is size + 1, so the cut ranges from the empty input to the whole
                // file.
                variant.truncate(qsizetype(random() % quint32(seed.size() + 1)));
                break;
            case 1:
                for (int k = 0; k < 3 && !variant.isEmpty(); ++k)
                    variant[qsizetype(random() % quint32(variant.size()))] = char(random());
                break;
            case 2: {
                const qsizetype at = qsizetype(random() % quint32(seed.size() + 1));
                // The copied piece has at most 24 bytes, fewer near the end of the seed.
                variant.insert(at, seed.mid(qsizetype(random() % quint32(seed.size() + 1)), 24));
                break;
            }
            default:
                variant.replace("true", "TRUE").replace("opGleich", "op").replace("1.5", "9.9");
                break;
            }
            Feed(variant);
        }
    }
}

} // namespace
} // namespace verko::test
