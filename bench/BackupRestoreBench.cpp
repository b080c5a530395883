// Backup and restore of a school of 2,000 pupils with their year records and photos through the backup module,
// against plain mariadb-dump and mariadb on the same database and tables; the counters "x_plain_dump" and
// "x_plain_restore" say how many times as long the module takes (medians of runs taken in turns, see Alternate),
// and both ratios are printed at the end.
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
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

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

double Seconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The two roads run in turns within one benchmark, each first in every other iteration, after one untimed run of
// each: both then meet the same disk, whose speed drifts by a fifth between runs, the same warm server and
// program files, and a dump file of the last run to overwrite. Each road's time is its median over the
// iterations. Counted in the benchmark's own time are both roads together.
void Alternate(benchmark::State& state, const std::function<void()>& plain, const std::function<void()>& module,
               double& plainSeconds, double& ratio, const char* counter) {
    plain();
    module();
    std::vector<double> plainTimes, moduleTimes;
    for (auto _ : state) {
        if (plainTimes.size() % 2 == 0) {
            plainTimes.push_back(Seconds(plain));
            moduleTimes.push_back(Seconds(module));
        } else {
            moduleTimes.push_back(Seconds(module));
            plainTimes.push_back(Seconds(plain));
        }
    }
    if (plainTimes.empty()) // a failed untimed run skipped the loop
        return;
    plainSeconds = Median(plainTimes);
    ratio = Median(moduleTimes) / plainSeconds;
    state.counters["plain_ms"] = plainSeconds * 1e3;
    state.counters["module_ms"] = Median(moduleTimes) * 1e3;
    state.counters[counter] = ratio;
}

void BM_Backup(benchmark::State& state) {
    const TOptions& options = gDb->Options();
    const QStringList tables = TBenchModule().Module().DumpTableNames(
        gDb->Column(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                                   "AND table_type = 'BASE TABLE'"))
            .split(','));
    const auto plain = [&] {
        // The account's option file is written and wiped on both roads, so its time counts on both.
        const TClientOptionFile account(options.UserName(), options.UserPassword());
        ExecuteCommand(FindServerProgram({QStringLiteral("mariadb-dump")}),
                       Account(account) << QStringLiteral("--single-transaction") << QStringLiteral("--hex-blob")
                                        << QStringLiteral("--result-file=") + File("plain.sql")
                                        << options.DatabaseName() << QStringLiteral("--tables") << tables);
    };
    const auto module = [&state] {
        TBenchModule bench;
        if (!bench.Module().DoBackup(bdmDevart, File("modul.sql"), 1, false, QString(), QString()))
            state.SkipWithError("the module's backup failed");
    };
    Alternate(state, plain, module, gPlainDumpSeconds, gDumpRatio, "x_plain_dump");
    state.counters["MB"] = double(QFileInfo(File("modul.sql")).size()) / 1e6;
    state.counters["plain_MB"] = double(QFileInfo(File("plain.sql")).size()) / 1e6;
}

// Each road restores its own road's dump.
void BM_Restore(benchmark::State& state) {
    const TOptions& options = gDb->Options();
    const auto plain = [&] {
        const TClientOptionFile account(options.UserName(), options.UserPassword());
        ExecuteCommand(FindServerProgram({QStringLiteral("mariadb")}),
                       Account(account) << QStringLiteral("--execute=source ") + File("plain.sql")
                                        << options.DatabaseName());
    };
    const auto module = [&state] {
        TBenchModule bench;
        if (!bench.Module().RestoreFile(bdmAuto, File("modul.sql"), false))
            state.SkipWithError("the module's restore failed");
    };
    Alternate(state, plain, module, gPlainRestoreSeconds, gRestoreRatio, "x_plain_restore");
}

// The backup first: the restore reads the dumps of its last iteration. Single runs on a shared machine vary by a
// fifth (backup) to a third (restore); with fewer iterations the ratio's median moved by a tenth between runs.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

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
