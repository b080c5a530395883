// Preparing every shipped report template (Berichte/, the class list first) on the shared school fixture at 500,
// 2,000 and 8,000 pupils and at 2,000 pupils with ten school years kept, with every fifth name too long for a
// list's column (TBenchOptionen::LangeNamen) and the courses the enrolment template lists. The report view without
// a selection is built once per size on the report data module's session, as a report run builds it before its
// templates (with ten years kept it holds every year's records: ten times the rows, so the ten-years factor of
// the table is that of the rows); the time is the preparation alone (its datasets and the layout, both passes). Baseline: the template's
// own SELECTs on the same session: each master dataset once, each detail dataset once per row of its master with
// the master's fields bound, every field of every row read. The goal: each template within 3 times its SELECTs at
// every size. One untimed preparation goes before the timed ones: the first of a process loads Qt's font database,
// which the program has loaded once its window is up.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target bericht_bench
//   build/bench/bericht_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/BerichtEngine.h"
#include "reports/BerichtVorlage.h"
#include "reports/ReportConnection.h"
#include "reports/ReportDatenModul.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

// The shipped templates, the class list first.
QStringList Vorlagen() {
    QStringList dateien;
    QDirIterator it(QStringLiteral("Berichte"), {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << it.next();
    std::sort(dateien.begin(), dateien.end(), [](const QString& a, const QString& b) {
        const bool ka = a.endsWith(QLatin1String("/Klassenliste.fr3")), kb = b.endsWith(QLatin1String("/Klassenliste.fr3"));
        return ka != kb ? ka : a < b;
    });
    return dateien;
}

// The template's datasets as the engine runs them: a master once, a detail once per row of its master.
double EigeneSelects(TSqlConnection& connection, const TReportTemplate& vorlage) {
    struct TZeilen {
        QStringList Spalten;
        std::vector<std::vector<QVariant>> Zeilen;
    };
    const auto start = Clock::now();
    std::map<QString, TZeilen> gelesen;
    const auto lies = [&connection](const QString& sql, const TZeilen* master, const QVector<QVariant>* werte,
                                    TZeilen* ziel) {
        TSqlQuery query(connection);
        query.SetSQL(sql);
        if (master)
            for (const QString& parameter : query.ParamNames())
                for (int i = 0; i < master->Spalten.size(); ++i)
                    if (master->Spalten[i].compare(parameter, Qt::CaseInsensitive) == 0)
                        query.SetParam(parameter, (*werte)[i]);
        query.Open();
        if (ziel)
            for (int i = 0; i < query.ColumnCount(); ++i)
                ziel->Spalten << query.FieldName(i);
        for (; !query.Eof(); query.Next()) {
            std::vector<QVariant> zeile;
            for (int i = 0; i < query.ColumnCount(); ++i)
                zeile.push_back(query.FieldValueByIndex(i));
            if (ziel)
                ziel->Zeilen.push_back(std::move(zeile));
        }
    };
    for (const TBerichtDatenmenge& d : vorlage.Datenmengen)
        if (d.Master.isEmpty())
            lies(d.SQL, nullptr, nullptr, &gelesen[d.Name.toLower()]);
    for (const TBerichtDatenmenge& d : vorlage.Datenmengen) {
        if (d.Master.isEmpty())
            continue;
        const TZeilen& master = gelesen[d.Master.toLower()];
        for (const std::vector<QVariant>& zeile : master.Zeilen) {
            const QVector<QVariant> werte(zeile.begin(), zeile.end());
            lies(d.SQL, &master, &werte, nullptr);
        }
    }
    return Seit(start);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QGuiApplication app(argc, argv);
    constexpr int kLaeufe = 3;
    const QStringList dateien = Vorlagen();
    if (dateien.isEmpty()) {
        std::fprintf(stderr, "no templates under Berichte/ in %s\n", qPrintable(QDir::currentPath()));
        return 1;
    }
    std::vector<verko::bench::TWachstum> wachstum;
    for (const QString& datei : dateien)
        wachstum.emplace_back(QStringLiteral("prepare %1 with overflowing names (goal <= 3 x its SELECTs)")
                                  .arg(QFileInfo(datei).completeBaseName()));
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            verko::test::TestDatabase db;
            verko::bench::TBenchOptionen optionen;
            optionen.LangeNamen = true;
            optionen.Kurse = true;
            verko::bench::BaueSchule(db, groesse, optionen);
            const TSqlConnectionParams params = verko::test::SqlParamsFor(db);
            TReportDatenModul modul([params] { return params; });
            TFilter filter;
            modul.SetFilterD(&filter);
            modul.SetSortFields(QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerNachname "));
            modul.MyConnection().Connect();
            modul.OpenVerkoSQLView(false, true);
            for (int v = 0; v < dateien.size(); ++v) {
                const TReportTemplate vorlage = TReportTemplate::LoadFromFile(dateien[v]);
                TReportEngine engine(modul);
                TPageModel model;
                engine.Prepare(vorlage, model);
                std::vector<double> zeiten, basis;
                for (int lauf = 0; lauf < kLaeufe; ++lauf) {
                    basis.push_back(EigeneSelects(modul.MyConnection().Connection(), vorlage));
                    const auto start = Clock::now();
                    engine.Prepare(vorlage, model);
                    zeiten.push_back(Seit(start));
                }
                wachstum[std::size_t(v)].Messung(groesse, Median(zeiten), Median(basis));
                std::printf("%s %s: %.1f ms (its SELECTs %.1f ms), %d pages\n", qPrintable(groesse.Name()),
                            qPrintable(QFileInfo(dateien[v]).completeBaseName()), 1000 * Median(zeiten),
                            1000 * Median(basis), model.Count());
                std::fflush(stdout);
            }
            modul.SetFilterD(nullptr);
            modul.MyConnection().Disconnect();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (const verko::bench::TWachstum& w : wachstum)
        w.Drucken();
    return 0;
}
