// Backup and restore of a school of 2,000 pupils with their year records and photos through the backup module,
// against plain mariadb-dump and mariadb on the same database and tables; the counters "x_plain_dump" and
// "x_plain_restore" say how many times as long the module takes, and both ratios are printed at the end.
//
// Needs a running test server (the fixture database is made from db/schema.sql on it):
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target backup_restore_bench
//   build/bench/backup_restore_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "base/CommandExec.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/ClientOptionFile.h"
#include "persistence/PersistenceTestSupport.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kSchueler = 2000;
constexpr int kFotoBytes = 30000; // a compressed passport photo

verko::test::OwnDatabase* gDb = nullptr;
QTemporaryDir* gFolder = nullptr;
double gPlainDumpSeconds = 0;
double gPlainRestoreSeconds = 0;
double gDumpRatio = 0;
double gRestoreRatio = 0;

void Fixture(verko::test::OwnDatabase& db) {
    const QString use = QStringLiteral("USE `%1`; ").arg(db.Name());
    db.Exec(use + "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
    db.Exec(use + "INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2015/16', 1)");
    db.Exec(use + "INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (100, 0, 31, 10)");
    QStringList gruppen;
    for (int g = 0; g < 80; ++g)
        gruppen << QStringLiteral("(%1, '%2%3', %2, 100)").arg(1000 + g).arg(5 + g % 6).arg(QChar('a' + g / 6));
    db.Exec(use + "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES " +
            gruppen.join(','));
    QRandomGenerator random(4711);
    for (int block = 0; block < kSchueler; block += 100) {
        QStringList personen, schueler, jahrgaenge, bilder;
        for (int i = block; i < block + 100; ++i) {
            const int id = 10000 + i;
            personen << QStringLiteral("(%1, 'Vorname%1', 'Nachname%1', '%2', '2008-05-0%3')")
                            .arg(id)
                            .arg(i % 2 ? "m" : "w")
                            .arg(1 + i % 9);
            schueler << QStringLiteral("(%1, 'Bemerkung zu %1')").arg(id);
            jahrgaenge << QStringLiteral("(%1, %2, %3, 0)").arg(id + 100000).arg(id).arg(1000 + i % 80);
            QByteArray foto(kFotoBytes, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(foto.data()), kFotoBytes / 4);
            bilder << QStringLiteral("(%1, 0x%2)").arg(id).arg(QString::fromLatin1(foto.toHex()));
        }
        db.Exec(use + "INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum) VALUES " +
                personen.join(','));
        db.Exec(use + "INSERT INTO schueler (Id, Bemerkungen) VALUES " + schueler.join(','));
        db.Exec(use + "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES " + jahrgaenge.join(','));
        db.Exec(use + "INSERT INTO bild (Id, Data) VALUES " + bilder.join(','));
    }
}

class TBenchModule {
public:
    TBenchModule() : FAdmin(gDb->Options(), nullptr), FModule(gDb->Options(), FUser, FAdmin, FDialogs) {}
    TBackupDatenModul& Module() { return FModule; }

private:
    verko::test::ScriptedUserInteraction FUser;
    verko::test::ScriptedBackupDialogs FDialogs;
    TAdminConnectionFactory FAdmin;
    TBackupDatenModul FModule;
};

QString File(const char* name) {
    return QDir(gFolder->path()).filePath(QString::fromLatin1(name));
}

// The client programs on the same account, server and tables as the module's.
QStringList Account(const TClientOptionFile& file) {
    const TOptions& options = gDb->Options();
    return QStringList{file.Argument()} << ClientConnectionArguments(options.ServerName(), options.ServerPort());
}

void BM_PlainDump(benchmark::State& state) {
    const TOptions& options = gDb->Options();
    TBenchModule bench;
    const QStringList tables = bench.Module().DumpTableNames(
        gDb->Column(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                                   "AND table_type = 'BASE TABLE'"))
            .split(','));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            // The account's option file is written and wiped on both roads, so its time counts on both.
            const TClientOptionFile account(options.UserName(), options.UserPassword());
            ExecuteCommand(FindServerProgram({QStringLiteral("mariadb-dump")}),
                           Account(account) << QStringLiteral("--single-transaction") << QStringLiteral("--hex-blob")
                                            << QStringLiteral("--result-file=") + File("plain.sql")
                                            << options.DatabaseName() << QStringLiteral("--tables") << tables);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    gPlainDumpSeconds = seconds / double(state.iterations());
    state.counters["MB"] = double(QFileInfo(File("plain.sql")).size()) / 1e6;
}

void BM_ModuleBackup(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        TBenchModule bench;
        const auto start = std::chrono::steady_clock::now();
        if (!bench.Module().DoBackup(bdmDevart, File("modul.sql"), 1, false, QString(), QString()))
            state.SkipWithError("the module's backup failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["MB"] = double(QFileInfo(File("modul.sql")).size()) / 1e6;
    if (gPlainDumpSeconds > 0)
        state.counters["x_plain_dump"] = gDumpRatio = seconds / double(state.iterations()) / gPlainDumpSeconds;
}

void BM_PlainRestore(benchmark::State& state) {
    const TOptions& options = gDb->Options();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            const TClientOptionFile account(options.UserName(), options.UserPassword());
            ExecuteCommand(FindServerProgram({QStringLiteral("mariadb")}),
                           Account(account)
                               << QStringLiteral("--execute=source ") + File("plain.sql") << options.DatabaseName());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    gPlainRestoreSeconds = seconds / double(state.iterations());
}

void BM_ModuleRestore(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        TBenchModule bench;
        const auto start = std::chrono::steady_clock::now();
        if (!bench.Module().RestoreFile(bdmAuto, File("modul.sql"), false))
            state.SkipWithError("the module's restore failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (gPlainRestoreSeconds > 0)
        state.counters["x_plain_restore"] = gRestoreRatio = seconds / double(state.iterations()) / gPlainRestoreSeconds;
}

// Each baseline first, so that the module's run can state its ratio.
BENCHMARK(BM_PlainDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ModuleBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainRestore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ModuleRestore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        QTemporaryDir folder;
        verko::test::OwnDatabase db;
        Fixture(db);
        gDb = &db;
        gFolder = &folder;
        benchmark::RunSpecifiedBenchmarks();
        gDb = nullptr;
        gFolder = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    std::printf("Datensicherung: %.2f x mariadb-dump, Wiederherstellung: %.2f x mariadb\n", gDumpRatio, gRestoreRatio);
    return 0;
}
