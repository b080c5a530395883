// The person picker over every person of the shared benchmark school (BenchSchule.h) at 500, 2,000 and 8,000
// pupils and at 2,000 pupils with ten school years kept (every pupil ever, their two guardians each) and 100
// teachers (kind "all persons": the picker's read task, the list's objects and the tree sorted by name with the
// pass that hides a person listed twice), against the baseline of one plain SELECT of the keys and names of the
// rows the picker shows: the teachers, and the pupils and guardians of the current school year, a guardian once
// per group of a pupil. The goal: at most 2 times the plain SELECT at every size, the time growing at most with
// the exponent 1.15 per four times the pupils and ten years at most 1.2 times one (the picker shows the same
// persons at both; the former pupils and their guardians are in the tables it reads).
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target person_select_bench
//   build/bench/person_select_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "BenchSchule.h"
#include "BenchZeit.h"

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
#include <cstdio>
#include <vector>

namespace {

constexpr int kLehrer = 100;

class TLeserechte : public IRechteProvider {
public:
    bool HatRecht(int) const override { return true; }
};

// The teachers the shared school does not have.
void Lehrer(const verko::test::TestDatabase& db) {
    QStringList personen, lehrer;
    for (int l = 0; l < kLehrer; ++l) {
        personen << QStringLiteral("(%1, 'Lehrer%1', 'Kollegium%1', 'm')").arg(90000 + l);
        lehrer << QStringLiteral("(%1)").arg(90000 + l);
    }
    db.Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES " + personen.join(','));
    db.Exec("INSERT INTO lehrer (Id) VALUES " + lehrer.join(','));
}

// The baseline: the keys and names of the picker's rows in one statement, in the picker's order.
double PlainSelect(const TSqlConnectionParams& params, qint64& zeilen) {
    const auto start = verko::bench::Clock::now();
    TSqlConnection connection;
    connection.Open(params);
    TSqlQuery query(connection);
    // The normal year records of the running year, found from the year down, as the picker finds them.
    const QString aktuell = QStringLiteral(
        "schuljahr sj INNER JOIN schulgliederung sg ON sg.SchuljahrId = sj.Id INNER JOIN gruppe g ON "
        "g.SchulgliederungId = sg.Id INNER JOIN jahrgangsdaten ja ON ja.GruppeId = g.Id AND ja.Status = 0");
    query.SetSQL(QStringLiteral("SELECT p.Id, p.Nachname, p.Rufname FROM person p INNER JOIN lehrer l ON l.Id = p.Id "
                                "WHERE NOT p.Deleted UNION ALL SELECT p.Id, p.Nachname, p.Rufname FROM (SELECT "
                                "DISTINCT STRAIGHT_JOIN sv.Id, sv.VerantwortlicherId, ja.GruppeId FROM ") +
                 aktuell +
                 QStringLiteral(" INNER JOIN schuelerverantwortlicher sv ON sv.SchuelerId = ja.SchuelerId WHERE "
                                "sj.Aktuell = 1) v INNER JOIN person p ON p.Id = v.VerantwortlicherId WHERE NOT "
                                "p.Deleted UNION ALL SELECT p.Id, p.Nachname, p.Rufname FROM (SELECT DISTINCT "
                                "STRAIGHT_JOIN ja.SchuelerId, ja.GruppeId FROM ") +
                 aktuell +
                 QStringLiteral(" WHERE sj.Aktuell = 1) s INNER JOIN person p ON p.Id = s.SchuelerId WHERE NOT "
                                "p.Deleted ORDER BY Nachname, Rufname"));
    query.Open();
    zeilen = 0;
    for (; !query.Eof(); query.Next()) {
        benchmark::DoNotOptimize(query.FieldValueByIndex(1));
        ++zeilen;
    }
    return verko::bench::Seit(start);
}

double Picker(int& zeilen) {
    const auto start = verko::bench::Clock::now();
    TPersonSelectForm form(nullptr, nullptr, paAlle);
    zeilen = form.Tree().RootNodeCount();
    return verko::bench::Seit(start);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    constexpr int kLaeufe = 5;
    verko::bench::TWachstum wachstum(
        QStringLiteral("the person picker over all persons against one plain SELECT of them (goal <= 2)"));
    TLeserechte rechte;
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            verko::test::MySQLTestDatabase db;
            verko::bench::BaueSchule(db.Db(), groesse);
            Lehrer(db.Db());
            RegisterVisitors();
            SetRechteProvider(&rechte);
            const TSqlConnectionParams params = verko::test::SqlParamsFor(db.Db());
            // Each run the baseline, then the picker, so that both see the same load of the machine.
            std::vector<double> plain, picker;
            qint64 zeilen = 0;
            int knoten = 0;
            for (int lauf = 0; lauf < kLaeufe; ++lauf) {
                plain.push_back(PlainSelect(params, zeilen));
                picker.push_back(Picker(knoten));
            }
            FreeAppData();
            SetRechteProvider(nullptr);
            wachstum.Messung(groesse, verko::bench::Median(picker), verko::bench::Median(plain));
            std::printf("%s: picker %.1f ms with %d entries, plain SELECT %.1f ms with %lld rows\n",
                        qPrintable(groesse.Name()), 1000 * verko::bench::Median(picker), knoten,
                        1000 * verko::bench::Median(plain), zeilen);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    wachstum.Drucken();
    return 0;
}
