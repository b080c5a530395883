// libFuzzer entry for the CSV import's readers: the first byte chooses a CSV pupil list (even) or a mapping file
// (odd), the rest is the file. Reading must not crash and may fail only with its own clear error; a CSV file that
// reads has a detected separator, its header's columns and every cell of the mapped fields readable, and a mapping
// file that loads saves and loads again. Build and run with clang:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVERKO_BUILD_FUZZERS=ON
//   cmake --build build-fuzz --target csv_reader_fuzz
//   mkdir -p /tmp/csv-corpus   # new inputs go into the first folder; the checked-in corpus is only read
//   build-fuzz/tests/exchange/fuzz/csv_reader_fuzz /tmp/csv-corpus tests/exchange/fuzz/corpus-csv -max_total_time=60
// The CTest csv_fuzz_tests runs the same entry over the corpus and over fixed pseudo-random inputs.
#include "exchange/CSVConst.h"
#include "exchange/CSVImport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what, const QByteArray& input) {
    std::fprintf(stderr, "CSVReaderFuzz: %s\ninput (hex): %s\n", what, input.toHex().constData());
    std::abort();
}

const QTemporaryDir& Dir() {
    static QTemporaryDir dir;
    return dir;
}

QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = Dir().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

void CSVFile(const QByteArray& bytes, const QByteArray& input) {
    TCSVImport imp;
    try {
        imp.Lese(Write(QStringLiteral("fuzz.csv"), bytes));
    } catch (const ECSVException&) {
        return; // a clear error, shown to the user
    }
    const QChar sep = imp.Trennzeichen();
    if (sep != ';' && sep != ',' && sep != ':' && sep != '\t')
        Fail("separator outside the candidates", input);
    const QStringList spalten = imp.CSVSpalten();
    for (int feld = 0; feld < CSVZielfeldAnzahl && feld < spalten.size(); ++feld)
        imp.SetMappingZelle(feld, spalten[feld]);
    imp.FillMapping();
    try {
        imp.CalcFields(); // no dialog: unmapped values stay empty
    } catch (const ECSVException&) {
        // A header that names a value column only inside another name, or swallows it in an open quote, lacks it.
    }
    for (int r = -1; r <= imp.RecordCount(); ++r)
        for (int feld = 0; feld < CSVZielfeldAnzahl; ++feld) {
            const QString text = imp.GetFeld(feld, r) + imp.GetFeld(feld, r, true);
            if ((r < 0 || r == imp.RecordCount()) && !text.isEmpty())
                Fail("a row outside the table has text", input);
        }
}

void MappingFile(const QByteArray& bytes, const QByteArray& input) {
    TCSVImport imp;
    imp.SetKonfigurationsOrdner(Dir().path() + QStringLiteral("/"));
    const QString datei = Write(QStringLiteral("fuzz Zuordnung.txt"), bytes);
    try {
        imp.ZuordnungLaden(datei);
        if (imp.MappingFilename() != datei)
            Fail("the loaded file is not the one in use", input);
        imp.ZuordnungSpeichern();
        TCSVImport zwei;
        zwei.ZuordnungLaden(datei);
        for (int feld = 0; feld < CSVZielfeldAnzahl; ++feld)
            if (zwei.MappingZelle(feld).isEmpty() != imp.MappingZelle(feld).isEmpty())
                Fail("a mapped field lost or gained its column through a save", input);
    } catch (const ECSVException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (input.isEmpty())
        return 0;
    const QByteArray bytes = input.mid(1);
    if (static_cast<unsigned char>(input[0]) % 2 == 0)
        CSVFile(bytes, input);
    else
        MappingFile(bytes, input);
    return 0;
}
