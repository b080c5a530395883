#pragma once
// The school every benchmark measures its road on, at the sizes the roads must scale over: 500, 2,000 and 8,000
// pupils with one school year, and 2,000 pupils with ten school years kept. Groups of 25, four branches a year, two
// guardians per pupil, an address for everyone and contacts; a fifth of the pupils leaves and a fifth enters each
// year, so ten years hold 5,600 pupils ever and 20,000 year records. Names are of realistic lengths, umlauts and
// double names among them. Photos (600x800 JPEG) only where a benchmark asks for them.
//
// Beside the fixture, the growth table every benchmark prints: per size its time, its baseline, the ratio, the
// exponent per four times the pupils (1 is linear) and the factor of ten years against one.
#include "support/TestDatabase.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>
#include <vector>

namespace verko::bench {

struct TBenchGroesse {
    int Schueler;
    int Jahre;
    // "2000" or "2000x10": the label of the size in the printed table and the benchmark's argument.
    QString Name() const;
};

// The four sizes, in the order the growth table needs them.
const std::vector<TBenchGroesse>& Groessen();

struct TBenchOptionen {
    bool Fotos = false;          // a 600x800 JPEG per pupil of the current year
    bool Kurse = false;          // three courses per branch, every pupil of the current year enrolled in them
    bool LangeNamen = false;     // every fifth name of a length that overflows a list's column
};

struct TBenchSchule {
    QVector<int> Schuljahre;       // oldest first; the last is the current one
    QVector<int> Zweige;           // branches of the current year
    QVector<int> Gruppen;          // groups of the current year, 25 pupils each
    QVector<int> SchuelerAktuell;  // pupil (person) ids of the current year
    int SchuelerJemals = 0;
    int Jahrgangsdaten = 0;
    int Schulform = 0;
};

// Fills the (empty, freshly copied) test database with the school of the size. Multi-row INSERTs, so that even
// the largest size is built in seconds.
TBenchSchule BaueSchule(const verko::test::TestDatabase& db, const TBenchGroesse& groesse,
                        const TBenchOptionen& optionen = {});
// The same on a database of another kind (one the benchmark restores into): Exec runs one statement text on it.
struct TBenchSql {
    std::function<void(const QString& sql)> Exec;
};
TBenchSchule BaueSchule(const TBenchSql& db, const TBenchGroesse& groesse, const TBenchOptionen& optionen = {});

// The statement that returns once the server has purged the rows deleted so far. Deleted rows are purged in the
// background and would be while the next road is timed; a benchmark that deletes between runs sends it after.
inline constexpr const char* kPurgeAbwarten = "SET GLOBAL innodb_max_purge_lag_wait = 0";

// A 600x800 JPEG that differs from pupil to pupil (the same number gives the same bytes).
QByteArray Passfoto(int nummer);

// The measured times of one road per size, and the table printed at the end of a benchmark program.
class TWachstum {
public:
    explicit TWachstum(QString road) : FRoad(std::move(road)) {}
    // Seconds of the road and of its baseline at the size (the median of the runs is the caller's).
    void Messung(const TBenchGroesse& groesse, double sekunden, double baseline);
    // One line per size, then the exponents and the ten-years factor; on stdout.
    void Drucken() const;

private:
    struct TMessung {
        TBenchGroesse Groesse;
        double Sekunden;
        double Baseline;
    };
    const TMessung* Finde(int schueler, int jahre) const;
    QString FRoad;
    std::vector<TMessung> FMessungen;
};

} // namespace verko::bench
