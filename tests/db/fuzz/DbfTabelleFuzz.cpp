// libFuzzer entry for the dBASE table reader: the bytes are a table file, opened and read in full (every field of
// every record, as value and as text). A table that cannot be read must end in the reader's exception; anything
// else (a crash, a read outside the file, another exception) is a fault. Build with -DVERKO_BUILD_FUZZERS=ON and
// clang, then run: ./dbf_tabelle_fuzz tests/db/fuzz/corpus/dbf
#include "base/Exception.h"
#include "exchange/DBFTabelle.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("fuzz.dbf"));
    {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        for (TDBFZeichensatz zeichensatz : {TDBFZeichensatz::CP850, TDBFZeichensatz::Windows1252}) {
            std::unique_ptr<TDBFTabelle> t = TDBFTabelle::Oeffnen(datei, false, zeichensatz);
            const int anzahl = t->DatensatzAnzahl();
            if (anzahl < 0)
                std::abort();
            for (int i = 0; i < anzahl; ++i) {
                t->IstGeloescht(i);
                for (int f = 0; f < t->FeldAnzahl(); ++f) {
                    t->Wert(i, f);
                    t->Text(i, t->Feld(f).Name);
                }
            }
        }
    } catch (const Exception&) {
        // a clear error is the expected end of a broken table
    }
    return 0;
}
