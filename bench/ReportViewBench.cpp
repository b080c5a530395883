// Building the report view for a school of 2,000 pupils (80 groups of 25), each with two guardians, addresses,
// contacts and three attributes, on the report data module's own session (helper tables, verko1, verko and the
// final SELECT of its rows), against the baseline of one plain SELECT over the same joins; the counter
// "x_plain_select" says how many times as long the view takes. That baseline reads 13 of the view's columns over
// fewer joins; "x_view_select" compares with the view's own SELECT of all of them over all of its joins (below).
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target report_view_bench
//   build/bench/report_view_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/ReportDatenModul.h"
#include "support/TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kGruppen = 80;
constexpr int kSchuelerJeGruppe = 25;

verko::test::TestDatabase* gDb = nullptr;
double gPlainSeconds = 0;

TSqlConnectionParams Params() {
    return verko::test::SqlParamsFor(*gDb);
}

void Fixture(const verko::test::TestDatabase& db) {
    db.Exec("UPDATE schule SET Name = 'am Wall'");
    db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
    db.Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (10, '2015/16', 1)");
    db.Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (100, 31, 10)");
    db.Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (50, 'Brelstad', '12345')");
    db.Exec("INSERT INTO attributtyp (Id, Bezeichnung, Typ, Vorgabewert) VALUES (60, 'Hobby', 0, ''), "
            "(61, 'Schwimmer', 1, 'False'), (62, 'Geschwister', 2, '0')");
    QStringList gruppen, personen, schueler, jahrgaenge, verantwortliche, links, adressen, kontakte, werte;
    int pupil = 10000;
    for (int g = 0; g < kGruppen; ++g) {
        const int gruppe = 1000 + g;
        gruppen << QStringLiteral("(%1, '%2%3', %2, 100)").arg(gruppe).arg(5 + g % 6).arg(QChar('a' + g / 6));
        for (int s = 0; s < kSchuelerJeGruppe; ++s, ++pupil) {
            const int mutter = pupil + 20000, vater = pupil + 40000;
            personen << QStringLiteral("(%1, 'Vorname%1', 'Nachname%1', '%2')").arg(pupil).arg(s % 2 ? "m" : "w")
                     << QStringLiteral("(%1, 'Mutter%1', 'Nachname%2', 'w')").arg(mutter).arg(pupil)
                     << QStringLiteral("(%1, 'Vater%1', 'Nachname%2', 'm')").arg(vater).arg(pupil);
            schueler << QStringLiteral("(%1, 2010)").arg(pupil);
            jahrgaenge << QStringLiteral("(%1, %2, %3, 0)").arg(pupil + 100000).arg(pupil).arg(gruppe);
            verantwortliche << QStringLiteral("(%1, 0, 1)").arg(mutter) << QStringLiteral("(%1, 1, 1)").arg(vater);
            links << QStringLiteral("(%1, %2, %3)").arg(pupil + 200000).arg(pupil).arg(mutter)
                  << QStringLiteral("(%1, %2, %3)").arg(pupil + 300000).arg(pupil).arg(vater);
            for (const int person : {pupil, mutter, vater}) {
                adressen << QStringLiteral("(%1, %2, 'Weg %2', 1, 50)").arg(person + 400000).arg(person);
                kontakte << QStringLiteral("(%1, %2, 0, '0%2')").arg(person + 500000).arg(person);
            }
            werte << QStringLiteral("(%1, 'Schach', 60, %2)").arg(pupil + 600000).arg(pupil)
                  << QStringLiteral("(%1, 'True', 61, %2)").arg(pupil + 700000).arg(pupil)
                  << QStringLiteral("(%1, '2', 62, %2)").arg(pupil + 800000).arg(pupil);
        }
    }
    db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES " + gruppen.join(','));
    db.Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES " + personen.join(','));
    db.Exec("INSERT INTO schueler (Id, ErstEinschulJahr) VALUES " + schueler.join(','));
    db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES " + jahrgaenge.join(','));
    db.Exec("INSERT INTO verantwortlicher (Id, Art, Erziehungsberechtigt) VALUES " + verantwortliche.join(','));
    db.Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES " + links.join(','));
    db.Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES " + adressen.join(','));
    db.Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES " + kontakte.join(','));
    db.Exec("INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES " + werte.join(','));
}

// The baseline: the pupils' rows with their address, both guardians and the three attribute values, read in one
// statement without the view's ranking, computed columns and temporary tables.
void BM_PlainSelect(benchmark::State& state) {
    double seconds = 0;
    qint64 zeilen = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TSqlConnection connection;
        connection.Open(Params());
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral(
            "SELECT g.Bezeichnung, ja.Id, p.Nachname, p.Rufname, a.Strasse, o.Name, vp.Nachname, vp.Rufname, "
            "vp2.Nachname, vp2.Rufname, w1.Wert, w2.Wert, w3.Wert FROM schule sch, schuljahr sj INNER JOIN "
            "schulgliederung sg ON (sg.SchuljahrId = sj.Id) INNER JOIN gruppe g ON (sg.Id = g.SchulgliederungId) "
            "INNER JOIN jahrgangsdaten ja ON (g.Id = ja.GruppeId) INNER JOIN schueler s ON (s.Id = ja.SchuelerId) "
            "INNER JOIN person p ON (p.Id = s.Id) LEFT JOIN adresse a ON (a.PersonId = p.Id AND a.Hauptwohnsitz = 1) "
            "LEFT JOIN ort o ON (o.Id = a.OrtId) LEFT JOIN schuelerverantwortlicher sv ON (sv.SchuelerId = s.Id AND "
            "sv.Id = s.Id + 200000) LEFT JOIN person vp ON (vp.Id = sv.VerantwortlicherId) LEFT JOIN "
            "schuelerverantwortlicher sv2 ON (sv2.SchuelerId = s.Id AND sv2.Id = s.Id + 300000) LEFT JOIN person vp2 "
            "ON (vp2.Id = sv2.VerantwortlicherId) LEFT JOIN attributwert w1 ON (w1.SchuelerId = s.Id AND w1.TypId = "
            "60) LEFT JOIN attributwert w2 ON (w2.SchuelerId = s.Id AND w2.TypId = 61) LEFT JOIN attributwert w3 ON "
            "(w3.SchuelerId = s.Id AND w3.TypId = 62)"));
        query.Open();
        for (; !query.Eof(); query.Next()) {
            benchmark::DoNotOptimize(query.FieldValueByIndex(2));
            ++zeilen;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    gPlainSeconds = seconds / double(state.iterations());
    state.counters["rows"] = double(zeilen) / double(state.iterations());
}

// The second baseline, "x_view_select": the view's own SELECT (all of its columns over all of its joins) read once
// on a session where the helper tables it joins are built already (not timed): what delivering the view's rows
// costs at the least. (The same SELECT with the helper tables written as common table expressions of their own
// statements takes over fifty times as long as the whole build: without their indexes the server joins them row by
// row.)
struct TViewSelect {
    QString Hilfstabellen; // the helper statements of the script
    QString Select;
};

TViewSelect ViewSelect() {
    TFilter filter;
    TReportDatenModul modul(Params);
    modul.SetFilterD(&filter);
    modul.SetVerkoLeser(QStringList());
    filter.Conditions() = QStringList{filter.GetFeldConditions(false)};
    const QString script = modul.GetVerkoSQLView(false, true);
    const qsizetype create = script.indexOf(QLatin1String("Create Temporary Table verko ("));
    const qsizetype begin = script.indexOf(QLatin1String(") (SELECT"), create) + 3;
    const qsizetype end = script.lastIndexOf(QLatin1String(" ) ; "));
    if (create < 0 || begin < create || end < begin)
        throw std::runtime_error("the view script is not as this baseline expects");
    return {script.left(create), script.mid(begin, end - begin)};
}

double gViewSelectSeconds = 0;

void BM_ViewSelect(benchmark::State& state) {
    const TViewSelect view = ViewSelect();
    TSqlConnection connection;
    connection.Open(Params());
    TSqlQuery helper(connection);
    helper.SetSQL(view.Hilfstabellen);
    helper.ExecSQL();
    double seconds = 0;
    qint64 zeilen = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TSqlQuery query(connection);
        query.SetSQL(view.Select);
        query.Open();
        for (; !query.Eof(); query.Next()) {
            benchmark::DoNotOptimize(query.FieldValueByIndex(0));
            ++zeilen;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    gViewSelectSeconds = seconds / double(state.iterations());
    state.counters["rows"] = double(zeilen) / double(state.iterations());
}

// A report run's build: connect (a new session without helper tables), the view with the filter, its rows. The
// counter "x_read_rows" compares it with reading the built view's rows once more on the same session (not part of
// the run's time): how far the build is from merely delivering its 150 columns.
void BM_ReportView(benchmark::State& state) {
    TFilter filter;
    TReportDatenModul modul(Params);
    modul.SetFilterD(&filter);
    // As a report run sets it at its start: templates ask for the helper tables they read beyond the view's own.
    modul.SetVerkoLeser(QStringList());
    double seconds = 0;
    double readSeconds = 0;
    int zeilen = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        modul.MyConnection().Connect();
        filter.Conditions() = QStringList{filter.GetFeldConditions(false)};
        modul.OpenVerkoSQLView(false, true);
        zeilen = 0;
        for (TSqlQuery& q = modul.qryVerko(); !q.Eof(); q.Next()) {
            benchmark::DoNotOptimize(q.FieldValueByIndex(0));
            ++zeilen;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto readStart = std::chrono::steady_clock::now();
        TSqlQuery read(modul.MyConnection().Connection());
        read.SetSQL(QStringLiteral("SELECT * FROM verko"));
        read.Open();
        for (; !read.Eof(); read.Next())
            benchmark::DoNotOptimize(read.FieldValueByIndex(0));
        readSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - readStart).count();
        modul.MyConnection().Disconnect();
    }
    state.counters["rows"] = zeilen;
    if (gPlainSeconds > 0)
        state.counters["x_plain_select"] = seconds / double(state.iterations()) / gPlainSeconds;
    if (readSeconds > 0)
        state.counters["x_read_rows"] = seconds / readSeconds;
    if (gViewSelectSeconds > 0)
        state.counters["x_view_select"] = seconds / double(state.iterations()) / gViewSelectSeconds;
}

// The baseline first, so that the view run can state its ratio.
BENCHMARK(BM_PlainSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ViewSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReportView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        verko::test::TestDatabase db;
        Fixture(db);
        gDb = &db;
        benchmark::RunSpecifiedBenchmarks();
        gDb = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
