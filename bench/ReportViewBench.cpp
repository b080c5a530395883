// Building the report view on the report data module's own session (helper tables, verko1, verko and the final
// SELECT of its rows) for ONE group and for the whole school (every group of the current year), at 500, 2,000 and 8,000 pupils and at 2,000 pupils with
// ten school years kept (the shared benchmark school: two guardians, addresses and contacts per pupil). Baseline of
// each: one plain SELECT over the same joins from the base tables (group, pupil, person, main address with its place,
// both guardians with their persons), restricted the same way, on a new session as the view's run has. Goals: one
// group's view <= 100 ms at every size, the whole school's <= 3 times its SELECT, the times not growing with the
// years kept (<= 1.2 times) and one group's not with the pupils.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target report_view_bench
//   build/bench/report_view_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/ReportDatenModul.h"
#include "support/TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

// The plain SELECT of the view's main joins; `gruppe` 0 reads the whole school's current year.
double PlainSelect(const TSqlConnectionParams& params, int jahr, int gruppe) {
    const auto start = Clock::now();
    TSqlConnection connection;
    connection.Open(params);
    TSqlQuery query(connection);
    query.SetSQL(QStringLiteral(
                     "SELECT g.Bezeichnung, ja.Id, p.Nachname, p.Rufname, a.Strasse, o.Name, vp.Nachname, vp.Rufname, "
                     "vp2.Nachname, vp2.Rufname FROM schule sch, schuljahr sj INNER JOIN schulgliederung sg ON "
                     "(sg.SchuljahrId = sj.Id) INNER JOIN gruppe g ON (sg.Id = g.SchulgliederungId) INNER JOIN "
                     "jahrgangsdaten ja ON (g.Id = ja.GruppeId) INNER JOIN schueler s ON (s.Id = ja.SchuelerId) INNER "
                     "JOIN person p ON (p.Id = s.Id) LEFT JOIN adresse a ON (a.PersonId = p.Id AND a.Hauptwohnsitz = "
                     "1) LEFT JOIN ort o ON (o.Id = a.OrtId) LEFT JOIN schuelerverantwortlicher sv ON (sv.SchuelerId = "
                     "s.Id AND sv.VerantwortlicherId = 2 * s.Id) LEFT JOIN person vp ON (vp.Id = sv.VerantwortlicherId) "
                     "LEFT JOIN schuelerverantwortlicher sv2 ON (sv2.SchuelerId = s.Id AND sv2.VerantwortlicherId = 2 * "
                     "s.Id + 1) LEFT JOIN person vp2 ON (vp2.Id = sv2.VerantwortlicherId) WHERE sj.Id = %1 %2")
                     .arg(jahr)
                     .arg(gruppe ? QStringLiteral("AND g.Id = %1").arg(gruppe) : QString()));
    query.Open();
    int zeilen = 0;
    for (; !query.Eof(); query.Next()) {
        (void)query.FieldValueByIndex(2);
        ++zeilen;
    }
    if (zeilen == 0)
        throw std::runtime_error("the baseline read no rows");
    return Seit(start);
}

// A report run's build: connect (a new session without helper tables), the view for the selection, its rows.
double ReportView(const TSqlConnectionParams& params, int jahr, int gruppe, int& zeilen) {
    TFilter filter;
    TReportDatenModul modul([params] { return params; });
    modul.SetFilterD(&filter);
    // As a report run sets it at its start: templates ask for the helper tables they read beyond the view's own.
    modul.SetVerkoLeser(QStringList());
    const auto start = Clock::now();
    modul.MyConnection().Connect();
    // One group, or every group of the current year (the school as its reports print it).
    modul.SetBerichtsFilter(QStringLiteral(" ( -- Gr_Begin\r\n (%1) \r\n ) -- Gr_End")
                                .arg(gruppe ? QStringLiteral("g.Id=%1").arg(gruppe) : QStringLiteral("sj.Id=%1").arg(jahr)));
    filter.Conditions() = QStringList{filter.GetFeldConditions(false)};
    modul.OpenVerkoSQLView(false, true);
    zeilen = 0;
    for (TSqlQuery& q = modul.qryVerko(); !q.Eof(); q.Next()) {
        (void)q.FieldValueByIndex(0);
        ++zeilen;
    }
    const double sekunden = Seit(start);
    modul.MyConnection().Disconnect();
    return sekunden;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    verko::bench::TWachstum eineGruppe(QStringLiteral("report view of one group (goal <= 100 ms)"));
    verko::bench::TWachstum schule(QStringLiteral("report view of the whole school (goal <= 3 x its SELECT)"));
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            verko::test::TestDatabase db;
            const verko::bench::TBenchSchule fixture = verko::bench::BaueSchule(db, groesse);
            const TSqlConnectionParams params = verko::test::SqlParamsFor(db);
            const int jahr = fixture.Schuljahre.last();
            const int gruppe = fixture.Gruppen[fixture.Gruppen.size() / 2];
            std::vector<double> eine, eineBasis, alle, alleBasis;
            int zeilen = 0;
            for (int lauf = 0; lauf < 5; ++lauf) {
                eineBasis.push_back(PlainSelect(params, jahr, gruppe));
                eine.push_back(ReportView(params, jahr, gruppe, zeilen));
                if (zeilen != 25)
                    throw std::runtime_error("one group's view did not give its 25 pupils");
            }
            for (int lauf = 0; lauf < 3; ++lauf) {
                alleBasis.push_back(PlainSelect(params, jahr, 0));
                alle.push_back(ReportView(params, jahr, 0, zeilen));
                if (zeilen != groesse.Schueler)
                    throw std::runtime_error("the school's view did not give the current year's pupils");
            }
            eineGruppe.Messung(groesse, Median(eine), Median(eineBasis));
            schule.Messung(groesse, Median(alle), Median(alleBasis));
            std::printf("%s: one group %.0f ms (SELECT %.1f ms), whole school %.0f ms (SELECT %.0f ms, %d rows)\n",
                        qPrintable(groesse.Name()), 1000 * Median(eine), 1000 * Median(eineBasis), 1000 * Median(alle),
                        1000 * Median(alleBasis), zeilen);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    eineGruppe.Drucken();
    schule.Drucken();
    return 0;
}
