// The dBASE reader's fuzz entry over its corpus (tables as the other program writes them, and broken ones) and over
// tables broken at fixed pseudo-random places, so that every test run exercises it without libFuzzer.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdint>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace verko::test {
namespace {

void Feed(const QByteArray& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

QList<QByteArray> Corpus() {
    const QDir corpus(QStringLiteral(VERKO_DBF_FUZZ_CORPUS));
    QList<QByteArray> inhalte;
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        inhalte << file.readAll();
    }
    return inhalte;
}

TEST(DbfTabelleFuzzReplay, TheCorpusReadsOrEndsInTheReadersError) {
    const QList<QByteArray> corpus = Corpus();
    ASSERT_GE(corpus.size(), 4) << "corpus missing";
    for (const QByteArray& inhalt : corpus)
        Feed(inhalt);
}

TEST(DbfTabelleFuzzReplay, TablesBrokenAtFixedPlacesNeverCrashTheReader) {
    std::mt19937 zufall(4711);
    const QList<QByteArray> corpus = Corpus();
    for (const QByteArray& vorlage : corpus) {
        for (int runde = 0; runde < 150; ++runde) {
            QByteArray b = vorlage;
            if (b.isEmpty())
                break;
            switch (runde % 4) {
            case 0: // truncated
                b.truncate(int(zufall() % uint32_t(b.size())));
                break;
            case 1: // one byte of the header or the field list changed
                b[int(zufall() % uint32_t(std::min<qsizetype>(b.size(), 96)))] = char(zufall() % 256);
                break;
            case 2: // the record count or the lengths in the header
                b[4 + int(zufall() % 8) % std::max<qsizetype>(1, b.size() - 4)] = char(zufall() % 256);
                break;
            default: // any byte
                b[int(zufall() % uint32_t(b.size()))] = char(zufall() % 256);
                break;
            }
            Feed(b);
        }
    }
}

} // namespace
} // namespace verko::test
