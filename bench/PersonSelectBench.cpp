// The person picker over every person of a school of 2,000 pupils, their 4,000 guardians and 100 teachers (kind
// "all persons": the picker's read task, the list's objects and the tree sorted by name with the pass that hides
// a person listed twice), against the baseline of one plain SELECT of the same keys and names; the counter
// "x_plain_select" says how many times as long the picker takes.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target person_select_bench
//   build/bench/person_select_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "controls/ObjectAwareListTree.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "editing/PersonSelectForm.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "persistence/MySQLTestSupport.h"
#include "persistence/RegVisitors.h"

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kSchueler = 2000;
constexpr int kLehrer = 100;

verko::test::MySQLTestDatabase* gDb = nullptr;
double gPlainSeconds = 0;

class TLeserechte : public IRechteProvider {
public:
    bool HatRecht(int) const override { return true; }
};

void Fixture(const verko::test::TestDatabase& db) {
    QStringList personen, schueler, verantwortliche, links, lehrer;
    for (int s = 0; s < kSchueler; ++s) {
        const int pupil = 10000 + s, mutter = pupil + 20000, vater = pupil + 40000;
        personen << QStringLiteral("(%1, 'Vorname%1', 'Nachname%1', 'w')").arg(pupil)
                 << QStringLiteral("(%1, 'Mutter%1', 'Nachname%2', 'w')").arg(mutter).arg(pupil)
                 << QStringLiteral("(%1, 'Vater%1', 'Nachname%2', 'm')").arg(vater).arg(pupil);
        schueler << QStringLiteral("(%1)").arg(pupil);
        verantwortliche << QStringLiteral("(%1, 0, 1)").arg(mutter) << QStringLiteral("(%1, 1, 1)").arg(vater);
        links << QStringLiteral("(%1, %2, %3)").arg(pupil + 200000).arg(pupil).arg(mutter)
              << QStringLiteral("(%1, %2, %3)").arg(pupil + 300000).arg(pupil).arg(vater);
    }
    for (int l = 0; l < kLehrer; ++l) {
        personen << QStringLiteral("(%1, 'Lehrer%1', 'Kollegium%1', 'm')").arg(90000 + l);
        lehrer << QStringLiteral("(%1)").arg(90000 + l);
    }
    db.Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES " + personen.join(','));
    db.Exec("INSERT INTO schueler (Id) VALUES " + schueler.join(','));
    db.Exec("INSERT INTO verantwortlicher (Id, Art, Erziehungsberechtigt) VALUES " + verantwortliche.join(','));
    db.Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES " + links.join(','));
    db.Exec("INSERT INTO lehrer (Id) VALUES " + lehrer.join(','));
}

// The baseline: the keys and names of the same persons in one statement.
void BM_PlainSelect(benchmark::State& state) {
    const TSqlConnectionParams params = verko::test::SqlParamsFor(gDb->Db());
    double seconds = 0;
    qint64 zeilen = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TSqlConnection connection;
        connection.Open(params);
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("SELECT p.Id, p.Nachname, p.Rufname FROM person p LEFT JOIN schueler s ON "
                                    "s.Id = p.Id LEFT JOIN lehrer l ON l.Id = p.Id LEFT JOIN verantwortlicher v ON "
                                    "v.Id = p.Id WHERE NOT p.Deleted ORDER BY p.Nachname, p.Rufname"));
        query.Open();
        zeilen = 0;
        for (; !query.Eof(); query.Next()) {
            benchmark::DoNotOptimize(query.FieldValueByIndex(1));
            ++zeilen;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    gPlainSeconds = seconds / double(state.iterations());
    state.counters["rows"] = double(zeilen);
}

void BM_PersonSelectForm(benchmark::State& state) {
    double seconds = 0;
    int zeilen = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TPersonSelectForm form(nullptr, nullptr, paAlle);
        zeilen = form.Tree().RootNodeCount();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = zeilen;
    if (gPlainSeconds > 0)
        state.counters["x_plain_select"] = seconds / double(state.iterations()) / gPlainSeconds;
}

// The baseline first, so that the picker run can state its ratio.
BENCHMARK(BM_PlainSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PersonSelectForm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TLeserechte rechte;
    try {
        verko::test::MySQLTestDatabase db;
        Fixture(db.Db());
        RegisterVisitors();
        SetRechteProvider(&rechte);
        gDb = &db;
        benchmark::RunSpecifiedBenchmarks();
        gDb = nullptr;
        FreeAppData();
        SetRechteProvider(nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
