// Backup and restore of the shared benchmark school (BenchSchule.h) at 500, 2,000 and 8,000 pupils and at 2,000
// pupils with ten school years kept, through the backup module, against the server's own client programs on the
// same database and tables: mariadb-dump for the backup, mariadb sourcing that dump for the restore. The goals: the
// module near the client programs (ratio near 1), its time growing at most with the exponent 1.15 per four times
// the pupils, and ten years at most 1.2 times one for the same amount of data (ten years hold about three times
// the rows: the factor per megabyte of dump is printed beside the plain one).
//
// Needs a running test server (each size's database is made from db/schema.sql on it); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target backup_restore_bench
//   build/bench/backup_restore_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "base/CommandExec.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/ClientOptionFile.h"
#include "persistence/PersistenceTestSupport.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

// Each road's runs, the two roads in turns (each first in every other run) after one untimed run of each: both
// then meet the same disk, whose speed drifts between runs, the same warm server and program files, and a dump
// file of the last run to overwrite.
struct TZeiten {
    double Modul = 0;
    double Plain = 0;
};

TZeiten Abwechselnd(int laeufe, const std::function<void()>& plain, const std::function<void()>& modul) {
    plain();
    modul();
    std::vector<double> plainZeiten, modulZeiten;
    const auto messe = [](const std::function<void()>& road, std::vector<double>& zeiten) {
        const auto start = Clock::now();
        road();
        zeiten.push_back(Seit(start));
    };
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        if (lauf % 2 == 0) {
            messe(plain, plainZeiten);
            messe(modul, modulZeiten);
        } else {
            messe(modul, modulZeiten);
            messe(plain, plainZeiten);
        }
    }
    return {Median(modulZeiten), Median(plainZeiten)};
}

class TBenchModule {
public:
    explicit TBenchModule(verko::test::OwnDatabase& db)
        : FAdmin(db.Options(), nullptr), FModule(db.Options(), FUser, FAdmin, FDialogs) {}
    TBackupDatenModul& Module() { return FModule; }

private:
    verko::test::ScriptedUserInteraction FUser;
    verko::test::ScriptedBackupDialogs FDialogs;
    TAdminConnectionFactory FAdmin;
    TBackupDatenModul FModule;
};

// The client programs on the same account, server and tables as the module's.
QStringList Account(const TOptions& options, const TClientOptionFile& file) {
    return QStringList{file.Argument()} << ClientConnectionArguments(options.ServerName(), options.ServerPort());
}

double MB(const QString& file) {
    return double(QFileInfo(file).size()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kLaeufe = 5;
    verko::bench::TWachstum sicherung(QStringLiteral("backup through the module against mariadb-dump (goal near 1)"));
    verko::bench::TWachstum wiederherstellung(
        QStringLiteral("restore through the module against mariadb sourcing the dump (goal near 1)"));
    // By size: the module's backup and restore times and its dump's megabytes.
    std::map<QString, std::vector<double>> jeGroesse;
    try {
        QTemporaryDir folder;
        const QString plainDatei = QDir(folder.path()).filePath(QStringLiteral("plain.sql"));
        const QString modulDatei = QDir(folder.path()).filePath(QStringLiteral("modul.sql"));
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            verko::test::OwnDatabase db;
            const QString use = QStringLiteral("USE `%1`; ").arg(db.Name());
            verko::bench::BaueSchule(verko::bench::TBenchSql{[&](const QString& sql) { db.Exec(use + sql); }}, groesse);
            const TOptions& options = db.Options();
            const QStringList tables = TBenchModule(db).Module().DumpTableNames(
                db.Column(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                         "DATABASE() AND table_type = 'BASE TABLE'"))
                    .split(','));
            const auto plainDump = [&] {
                // The account's option file is written and wiped on both roads, so its time counts on both.
                const TClientOptionFile account(options.UserName(), options.UserPassword());
                ExecuteCommand(FindServerProgram({QStringLiteral("mariadb-dump")}),
                               Account(options, account)
                                   << QStringLiteral("--single-transaction") << QStringLiteral("--hex-blob")
                                   << QStringLiteral("--result-file=") + plainDatei << options.DatabaseName()
                                   << QStringLiteral("--tables") << tables);
            };
            const auto modulDump = [&] {
                TBenchModule bench(db);
                if (!bench.Module().DoBackup(bdmDevart, modulDatei, 1, false, QString(), QString()))
                    throw std::runtime_error("the module's backup failed");
            };
            const TZeiten dump = Abwechselnd(kLaeufe, plainDump, modulDump);
            // Each road restores its own road's dump.
            const auto plainRestore = [&] {
                const TClientOptionFile account(options.UserName(), options.UserPassword());
                ExecuteCommand(FindServerProgram({QStringLiteral("mariadb")}),
                               Account(options, account)
                                   << QStringLiteral("--execute=source ") + plainDatei << options.DatabaseName());
            };
            const auto modulRestore = [&] {
                TBenchModule bench(db);
                if (!bench.Module().RestoreFile(bdmAuto, modulDatei, false))
                    throw std::runtime_error("the module's restore failed");
            };
            const TZeiten restore = Abwechselnd(kLaeufe, plainRestore, modulRestore);
            sicherung.Messung(groesse, dump.Modul, dump.Plain);
            wiederherstellung.Messung(groesse, restore.Modul, restore.Plain);
            jeGroesse[groesse.Name()] = {dump.Modul, restore.Modul, MB(modulDatei)};
            std::printf("%s: backup %.0f ms (mariadb-dump %.0f ms), restore %.0f ms (mariadb %.0f ms), dump %.1f MB "
                        "(mariadb-dump %.1f MB), %s persons\n",
                        qPrintable(groesse.Name()), 1000 * dump.Modul, 1000 * dump.Plain, 1000 * restore.Modul,
                        1000 * restore.Plain, MB(modulDatei), MB(plainDatei),
                        qPrintable(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM person")).toString()));
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    sicherung.Drucken();
    wiederherstellung.Drucken();
    const std::vector<double>& eins = jeGroesse[QStringLiteral("2000")];
    const std::vector<double>& zehn = jeGroesse[QStringLiteral("2000x10")];
    if (eins.size() == 3 && zehn.size() == 3 && eins[2] > 0)
        std::printf("\nten years / one year at 2000 per megabyte of dump (%.2f times the megabytes): backup %.2f, "
                    "restore %.2f\n",
                    zehn[2] / eins[2], zehn[0] / eins[0] / (zehn[2] / eins[2]),
                    zehn[1] / eins[1] / (zehn[2] / eins[2]));
    return 0;
}
