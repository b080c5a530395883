// 10,000 rows inserted through TSqlQuery one statement each, against the baseline of the same rows in one
// multi-row INSERT; the counter "x_multi_row" says how many times as long the single-row way takes. Both run in
// one transaction, so the comparison is about statements and round trips, not about commits.
//
// Needs a running test server; from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target db_insert_bench
//   build/bench/db_insert_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kRows = 10000;

// The path comes from VERKO_TEST_DB_INFO, or from the compiled-in default when the variable is not
// set; a variable set to nothing gives an empty path and throws. The keys host, port, user and
// password are taken over, other lines are ignored, and a key absent from the file leaves its
// field as TSqlConnectionParams initialises it.
TSqlConnectionParams ServerFromConnectionFile() {
    const QString path = qEnvironmentVariable("VERKO_TEST_DB_INFO", QStringLiteral(VERKO_TEST_DB_INFO_DEFAULT));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw ESqlError(QStringLiteral("VERKO_TEST_DB_INFO must name the conn.env of a running test server"));
    TSqlConnectionParams params;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Splitting at the first '=' keeps a value whole that contains another one: "password=a=b"
        // gives the key "password" and the value "a=b".
        const qsizetype eq = line.indexOf('=');
        const QString key = QString::fromUtf8(line.left(eq));
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == QLatin1String("host"))
            params.Host = value;
        else if (key == QLatin1String("port"))
            params.Port = value.toInt();
        else if (key == QLatin1String("user"))
            params.User = value;
        else if (key == QLatin1String("password"))
            params.Password = value;
    }
    return params;
}

// Opened by main, before the benchmarks run, and closed before the application object goes.
TSqlConnection* gConnection = nullptr;

// Valid only while main has the pointer set, that is during RunSpecifiedBenchmarks; nothing is
// checked here.
TSqlConnection& Connection() {
    return *gConnection;
}

// The USE stays in force on this connection, which is why the later statements can name bench_rows
// without its database. Dropping the table first gives each program run the column layout written
// here.
void CreateTable(TSqlConnection& connection) {
    TSqlQuery setup(connection);
    setup.SetSQL("CREATE DATABASE IF NOT EXISTS verko_bench CHARACTER SET utf8mb4; USE verko_bench; "
                 "DROP TABLE IF EXISTS bench_rows; "
                 "CREATE TABLE bench_rows (id INT PRIMARY KEY, name VARCHAR(100), amount DOUBLE, created DATETIME, "
                 "flag TINYINT) ENGINE=InnoDB");
    setup.ExecSQL();
}

// Needed before every iteration: the ids start at 0 each time and would collide with the primary
// key. TRUNCATE commits implicitly in MySQL, so it has to come before StartTransaction.
void EmptyTable(TSqlConnection& connection) {
    TSqlQuery query(connection);
    query.SetSQL("TRUNCATE TABLE bench_rows");
    query.ExecSQL();
}

// The suffix selects the tuple's placeholders: row 7 with "7" fills :Id7 to :Flag7, with an empty
// suffix :Id to :Flag. The name carries quotes, a backslash and umlauts, so both ways have to
// carry the same awkward text.
void BindRow(TSqlQuery& query, int row, const QString& suffix) {
    query.SetParamAsInteger("Id" + suffix, row);
    query.SetParamAsString("Name" + suffix, QStringLiteral("O'Neill-%1 \"Zeile\" \\ äöü").arg(row));
    query.SetParamAsFloat("Amount" + suffix, row / 3.0);
    query.SetParamAsDateTime("Created" + suffix, TDateTime(45000.5 + row / 1000.0));
    query.SetParamAsBoolean("Flag" + suffix, row % 2 == 0);
}

// Mean seconds per iteration of the multi-row run; it stays 0 when a filter leaves that benchmark
// out, and the ratio is then not reported.
double gMultiRowSeconds = 0;

// The count covers the last iteration's rows, since the table is emptied before each one.
void Finish(benchmark::State& state, TSqlConnection& connection, double seconds) {
    TSqlQuery count(connection);
    count.SetSQL("SELECT COUNT(*) AS n FROM bench_rows");
    count.Open();
    if (count.FieldAsInteger("n") != kRows)
        state.SkipWithError("not every row arrived");
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["seconds_per_10000"] = seconds / double(state.iterations());
}

// The baseline: one INSERT with 10,000 row tuples, 50,000 parameters.
void BM_MultiRowInsert(benchmark::State& state) {
    TSqlConnection& connection = Connection();
    QString sql = QStringLiteral("INSERT INTO bench_rows (id, name, amount, created, flag) VALUES ");
    // Built once, outside the timing. Row 0 yields "(:Id0, ...)", row 1 ",(:Id1, ...)".
    for (int row = 0; row < kRows; ++row)
        sql += QStringLiteral("%1(:Id%2, :Name%2, :Amount%2, :Created%2, :Flag%2)")
                   .arg(QLatin1String(row ? "," : ""))
                   .arg(row);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTable(connection);
        state.ResumeTiming();
        // A clock of its own supplies the seconds for the counters; it starts after the emptying,
        // and takes in SetSQL, binding and commit.
        const auto start = std::chrono::steady_clock::now();
        connection.StartTransaction();
        TSqlQuery query(connection);
        query.SetSQL(sql);
        for (int row = 0; row < kRows; ++row)
            BindRow(query, row, QString::number(row));
        query.ExecSQL();
        connection.Commit();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Finish(state, connection, seconds);
    gMultiRowSeconds = seconds / double(state.iterations());
}

void BM_SingleRowInserts(benchmark::State& state) {
    TSqlConnection& connection = Connection();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTable(connection);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        connection.StartTransaction();
        TSqlQuery query(connection);
        query.SetSQL("INSERT INTO bench_rows (id, name, amount, created, flag) "
                     "VALUES (:Id, :Name, :Amount, :Created, :Flag)");
        // The statement text is set once; each pass overwrites the same five parameters and
        // executes again.
        for (int row = 0; row < kRows; ++row) {
            BindRow(query, row, QString());
            query.ExecSQL();
        }
        connection.Commit();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Finish(state, connection, seconds);
    // Both sides are means per iteration, so the differing iteration counts do not matter: 6 s
    // over 3 runs against 1 s over 5 gives 2 / 0.2 = 10.
    if (gMultiRowSeconds > 0)
        state.counters["x_multi_row"] = seconds / double(state.iterations()) / gMultiRowSeconds;
}

// The baseline first, so that the single-row run can state its ratio.
BENCHMARK(BM_MultiRowInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SingleRowInserts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // Qt SQL drivers are plugins
    // Initialize removes the flags it knows from argv; whatever remains ends the program before a
    // connection is opened.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        TSqlConnection connection;
        connection.Open(ServerFromConnectionFile());
        CreateTable(connection);
        gConnection = &connection;
        benchmark::RunSpecifiedBenchmarks();
        gConnection = nullptr;
    } catch (const ESqlError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
