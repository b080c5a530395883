// Preparing a class list template of 2,000 pupils in 80 groups (a group header with a new page, four texts per
// row, a group footer with COUNT, the page footer with the page count) against the baseline of reading the same
// rows with one SELECT; the counter "x_plain_select" says how many times as long the preparation takes. One
// untimed preparation goes before the timed ones: the first of a process loads Qt's font database, which the
// program has loaded once its window is up ("--warmup=false" counts it, as the first preparation after start).
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target bericht_bench
//   build/bench/bericht_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "reports/BerichtEngine.h"
#include "support/TestDatabase.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kGruppen = 80;
constexpr int kSchuelerJeGruppe = 25;

TSqlConnection* gConnection = nullptr;
double gPlainSeconds = 0;
bool gWarmUp = true;

const char* kSelect = "SELECT * FROM klasse ORDER BY GruppeID, Nachname, Rufname";

void Fixture(TSqlConnection& connection) {
    TSqlQuery q(connection);
    QStringList zeilen;
    for (int g = 0; g < kGruppen; ++g)
        for (int s = 0; s < kSchuelerJeGruppe; ++s)
            zeilen << QStringLiteral("(%1, '%2%3', 'Nachname%4', 'Rufname%4', %5, '2010-04-0%6')")
                          .arg(1000 + g)
                          .arg(5 + g % 6)
                          .arg(QChar('a' + g / 6))
                          .arg(g * 100 + s)
                          .arg(1 + s % 2)
                          .arg(1 + s % 9);
    q.SetSQL(QStringLiteral("CREATE TABLE klasse (GruppeID int, Gruppe varchar(10), Nachname varchar(30), Rufname "
                            "varchar(30), Geschlecht int, Geburtsdatum date);"
                            "INSERT INTO klasse VALUES ") +
             zeilen.join(QLatin1Char(',')));
    q.ExecSQL();
}

void BM_PlainSelect(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TSqlQuery query(*gConnection);
        query.SetSQL(QString::fromLatin1(kSelect));
        query.Open();
        for (; !query.Eof(); query.Next())
            for (int i = 0; i < query.ColumnCount(); ++i)
                benchmark::DoNotOptimize(query.FieldValueByIndex(i));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    gPlainSeconds = seconds / double(state.iterations());
}

void BM_PrepareClassList(benchmark::State& state) {
    const QByteArray xml =
        QStringLiteral(
            "<?xml version=\"1.0\"?><bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\"><seite/>"
            "<datenmenge name=\"S\">%1</datenmenge><stammdaten daten=\"S\"><gruppe ausdruck=\"S.GruppeID\" "
            "neueseite=\"true\"><kopf hoehe=\"8\"><text x=\"0\" y=\"0\" breite=\"100\" hoehe=\"6\" fett=\"true\">"
            "Klasse [S.Gruppe]</text></kopf><fuss hoehe=\"6\"><text x=\"0\" y=\"0\" breite=\"100\" hoehe=\"5\">"
            "[COUNT] Schüler</text></fuss></gruppe><zeile hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"8\" hoehe=\"5\" "
            "ausrichtung=\"rechts\">[Line]</text><text x=\"10\" y=\"0\" breite=\"50\" hoehe=\"5\">[S.Nachname], "
            "[S.Rufname]</text><text x=\"62\" y=\"0\" breite=\"20\" hoehe=\"5\">[d_Geschlecht(S.Geschlecht)]</text>"
            "<text x=\"85\" y=\"0\" breite=\"25\" hoehe=\"5\">[FormatDateTime('dd.mm.yyyy', S.Geburtsdatum)]</text>"
            "</zeile></stammdaten><seitenfuss hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"190\" hoehe=\"5\" "
            "ausrichtung=\"rechts\">Seite [Page]/[TotalPages]</text></seitenfuss></bericht>")
            .arg(QString::fromLatin1(kSelect))
            .toUtf8();
    const TReportTemplate vorlage = TReportTemplate::LoadFromBytes(xml, QStringLiteral("Klassenliste.fr3"));
    TReportEngine engine(*gConnection, TFunctions({[] { return QString(); }, [] { return QString(); },
                                                   [] { return QStringLiteral("abc"); }}));
    double seconds = 0;
    TPageModel model;
    if (gWarmUp)
        engine.Prepare(vorlage, model);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Prepare(vorlage, model);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pages"] = model.Count();
    if (gPlainSeconds > 0)
        state.counters["x_plain_select"] = seconds / double(state.iterations()) / gPlainSeconds;
}

// The baseline first, so that the preparation can state its ratio.
BENCHMARK(BM_PlainSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PrepareClassList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--warmup=false") == 0) {
            gWarmUp = false;
            std::memmove(argv + i, argv + i + 1, sizeof(char*) * std::size_t(argc - i));
            --argc;
            break;
        }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        verko::test::TestDatabase db;
        TSqlConnection connection;
        connection.Open(verko::test::SqlParamsFor(db));
        Fixture(connection);
        gConnection = &connection;
        benchmark::RunSpecifiedBenchmarks();
        gConnection = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
