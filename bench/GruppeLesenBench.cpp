// Reading one group's records (25 pupils with their guardians, addresses and contacts) as the promotion and
// admission wizards read them (the group, then its year records), at 500, 2,000 and 8,000 pupils and at 2,000
// pupils with ten school years kept. Baseline: one set-based SELECT per kind of row over the same rows (year
// records; pupils' persons and pupil rows; guardian links with the guardians' persons and rows; addresses;
// contacts), keyed by the group, on one connection. The goal is at most 15 ms for the read at every size, its time not growing with the
// pupils or the years.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target gruppe_lesen_bench
//   build/bench/gruppe_lesen_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchAnmeldung.h"
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/ObjectHelpers.h"
#include "model/Options.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "opf/OPFManager.h"
#include "persistence/MySQLTestSupport.h"
#include "persistence/RegVisitors.h"

#include <QtWidgets/QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

// The group as the wizard finds it: the school years, the year's branches and its groups read as keys first.
TGruppe& FindeGruppe(TSchuljahrListe& jahre, int jahrId, int zweigId, int gruppeId) {
    jahre.Read();
    TSchuljahr* jahr = jahre.Find(TOID(jahrId));
    jahr->Schulgliederungen()->Read(true);
    TSchulgliederung* zweig = jahr->Schulgliederungen()->Find(TOID(zweigId));
    zweig->Gruppen()->Read();
    return *zweig->Gruppen()->Find(TOID(gruppeId));
}

double GruppeLesen(TGruppe& gruppe) {
    const auto start = Clock::now();
    ReadIfIncomplete(gruppe);
    ReadIfEmpty(*gruppe.Jahrgangsdaten());
    return Seit(start);
}

double Baseline(const TSqlConnectionParams& params, int gruppeId) {
    TSqlConnection connection;
    connection.Open(params);
    // The ids of the group's pupils and their guardians, as a derived table the server materialises once.
    const QString personen =
        QStringLiteral("(SELECT SchuelerId AS Id FROM jahrgangsdaten WHERE GruppeId = %1 UNION SELECT "
                       "sv.VerantwortlicherId FROM schuelerverantwortlicher sv JOIN jahrgangsdaten j ON "
                       "j.SchuelerId = sv.SchuelerId WHERE j.GruppeId = %1) ids")
            .arg(gruppeId);
    const QStringList statements = {
        QStringLiteral("SELECT * FROM jahrgangsdaten WHERE GruppeId = %1").arg(gruppeId),
        QStringLiteral("SELECT p.*, s.* FROM jahrgangsdaten j JOIN person p ON p.Id = j.SchuelerId JOIN schueler s "
                       "ON s.Id = j.SchuelerId WHERE j.GruppeId = %1")
            .arg(gruppeId),
        QStringLiteral("SELECT sv.*, p.*, v.* FROM schuelerverantwortlicher sv JOIN jahrgangsdaten j ON j.SchuelerId "
                       "= sv.SchuelerId JOIN person p ON p.Id = sv.VerantwortlicherId JOIN verantwortlicher v ON "
                       "v.Id = sv.VerantwortlicherId WHERE j.GruppeId = %1")
            .arg(gruppeId),
        QStringLiteral("SELECT a.* FROM %1 JOIN adresse a ON a.PersonId = ids.Id").arg(personen),
        QStringLiteral("SELECT k.* FROM %1 JOIN kontakt k ON k.PersonId = ids.Id").arg(personen),
    };
    const auto start = Clock::now();
    for (const QString& sql : statements) {
        TSqlQuery query(connection);
        query.SetSQL(sql);
        query.Open();
        for (; !query.Eof(); query.Next())
            for (int i = 0; i < query.FieldCount(); ++i)
                (void)query.FieldRefByIndex(i);
    }
    return Seit(start);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    constexpr int kLaeufe = 9;
    verko::bench::TWachstum wachstum(QStringLiteral("read one group's records for a wizard (goal <= 15 ms)"));
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            verko::test::MySQLTestDatabase db;
            const verko::bench::TBenchSchule schule = verko::bench::BaueSchule(db.Db(), groesse);
            verko::bench::OptionenAufTestdatenbank(db.Db());
            RegisterVisitors();
            const TSqlConnectionParams params = verko::test::SqlParamsFor(db.Db());
            // A group in the middle of the year: neither the first nor the last rows of any table.
            const int gruppe = schule.Gruppen[schule.Gruppen.size() / 2];
            const int zweig = schule.Zweige[(schule.Gruppen.size() / 2) % schule.Zweige.size()];
            std::vector<double> lesen, basis;
            for (int lauf = 0; lauf < kLaeufe; ++lauf) {
                basis.push_back(Baseline(params, gruppe));
                auto jahre = std::make_unique<TSchuljahrListe>();
                lesen.push_back(GruppeLesen(FindeGruppe(*jahre, schule.Schuljahre.last(), zweig, gruppe)));
            }
            wachstum.Messung(groesse, Median(lesen), Median(basis));
            std::printf("%s: %.1f ms (baseline %.1f ms)\n", qPrintable(groesse.Name()), 1000 * Median(lesen),
                        1000 * Median(basis));
            std::fflush(stdout);
            FreeAppData();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    wachstum.Drucken();
    return 0;
}
