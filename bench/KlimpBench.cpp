// Writing the group statistics file KLIMP.TXT (the group query, every block's counts, the file) at 500, 2,000 and
// 8,000 pupils and at 2,000 pupils with ten school years kept, on the shared school fixture with its courses.
// Baseline: the same rows read set-based, one SELECT per kind over the whole year instead of per group (the year's
// present records with their groups, pupils, persons, denominations and countries; their enrolments with subjects,
// courses and languages; the career records of the year and the year before, from the tables under the career view;
// their special-needs entries), plus writing a line per year record into a statistics file. The goals: at most 1 s
// at 2,000 pupils, growing at most by an exponent of 1.15 per four times the pupils and by at most 1.2 times with ten
// years kept.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target klimp_bench
//   build/bench/klimp_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "reports/KlimpDaten.h"
#include "reports/StatistikFileWriter.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

const TDateTime kHeute = TDateTime::EncodeDate(2025, 11, 15);

double Klimp(TSqlConnection& connection, const QString& sj, const QString& sj4, const QString& datei) {
    QFile::remove(datei);
    verko::test::ScriptedUserInteraction user;
    const auto start = Clock::now();
    TKlimpDaten daten(connection);
    daten.Vorbereiten(sj, sj4, 1, kHeute);
    TStatistikFileWriter writer(datei, user);
    SchreibeKlimpDatei(daten, writer, QStringLiteral("04711"));
    writer.Close();
    daten.Close();
    return Seit(start);
}

double Baseline(TSqlConnection& connection, const QString& sj, const QString& vorjahr, const QString& datei) {
    const QString jahr = QStringLiteral("jahrgangsdaten j JOIN gruppe g ON g.Id = j.GruppeId JOIN schulgliederung sg "
                                        "ON sg.Id = g.SchulgliederungId JOIN schuljahr sj ON sj.Id = sg.SchuljahrId "
                                        "WHERE sj.Bezeichnung = :SJ AND j.Status = 0");
    const QStringList statements = {
        QStringLiteral("SELECT j.*, g.Jahrgangsstufe AS GJ, g.Bezeichnung, s.*, p.*, k.Kennzahl, la.Kennzahl FROM ") +
            QString(jahr).replace(QStringLiteral(" WHERE"),
                                  QStringLiteral(" LEFT JOIN schueler s ON s.Id = j.SchuelerId LEFT JOIN person p ON "
                                                 "p.Id = j.SchuelerId LEFT JOIN konfession k ON k.Id = p.KonfessionId "
                                                 "LEFT JOIN landiso li ON li.Id = p.StaatsangehoerigkeitId LEFT JOIN "
                                                 "land la ON la.Id = li.LandId WHERE")) +
            QStringLiteral(" ORDER BY g.Id"),
        QStringLiteral("SELECT b.*, f.Kennzahl, ku.FachId, fs.Kennzahl FROM ") +
            QString(jahr).replace(QStringLiteral(" WHERE"),
                                  QStringLiteral(" JOIN belegung b ON b.JahrgangsdatenId = j.Id LEFT JOIN fach f ON "
                                                 "f.Id = b.FachId LEFT JOIN kurs ku ON ku.Id = b.KursId LEFT JOIN "
                                                 "fremdsprachen fs ON fs.FachId = IFNULL(b.FachId, ku.FachId) WHERE")),
        QStringLiteral("SELECT l.Id, l.SchuelerId, lsj.Bezeichnung, l.EndDatum, l.Status, sf.Kennzahl, "
                       "IFNULL(NULLIF(l.Jahrgangsstufe, 0), lg.Jahrgangsstufe) FROM ") +
            QString(jahr).replace(
                QStringLiteral(" WHERE"),
                QStringLiteral(" JOIN jahrgangsdaten l ON l.SchuelerId = j.SchuelerId JOIN gruppe lg ON lg.Id = "
                               "l.GruppeId JOIN schulgliederung lsg ON lsg.Id = lg.SchulgliederungId JOIN schuljahr lsj "
                               "ON lsj.Id = lsg.SchuljahrId JOIN schulform sf ON sf.Id = lsg.SchulformId WHERE "
                               "(lsj.Bezeichnung = :SJ OR lsj.Bezeichnung LIKE :P) AND")),
        QStringLiteral("SELECT js.* FROM ") +
            QString(jahr).replace(QStringLiteral(" WHERE"),
                                  QStringLiteral(" JOIN jgdsonderpaed js ON js.JahrgangsdatenID = j.Id WHERE")),
    };
    QFile::remove(datei);
    verko::test::ScriptedUserInteraction user;
    const auto start = Clock::now();
    TStatistikFileWriter writer(datei, user);
    for (const QString& sql : statements) {
        TSqlQuery query(connection);
        query.SetSQL(sql);
        query.SetParamAsString(QStringLiteral("SJ"), sj);
        if (query.HasParam(QStringLiteral("P")))
            query.SetParamAsString(QStringLiteral("P"), vorjahr);
        query.Open();
        const bool schreiben = &sql == &statements.first();
        for (; !query.Eof(); query.Next()) {
            for (int i = 0; i < query.FieldCount(); ++i)
                (void)query.FieldRefByIndex(i);
            if (schreiben) {
                writer.Write(query.FieldAsString(QStringLiteral("Bezeichnung")), 10);
                writer.Write(query.FieldAsInteger(QStringLiteral("GJ")), 2, true);
                writer.Write(query.FieldAsInteger(QStringLiteral("Id")), 8, false);
                writer.NewLine();
            }
        }
    }
    writer.Close();
    return Seit(start);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kLaeufe = 3;
    verko::bench::TWachstum wachstum(
        QStringLiteral("write KLIMP.TXT (goal <= 1 s at 2000, exponent <= 1.15, ten years <= 1.2 x)"));
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            verko::test::TestDatabase db;
            verko::bench::TBenchOptionen optionen;
            optionen.Kurse = true;
            const verko::bench::TBenchSchule schule = verko::bench::BaueSchule(db, groesse, optionen);
            TSqlConnection connection;
            connection.Open(verko::test::SqlParamsFor(db));
            TSqlQuery name(connection);
            name.SetSQL(QStringLiteral("SELECT Bezeichnung FROM schuljahr WHERE Id = :Id"));
            name.SetParamAsInteger(QStringLiteral("Id"), schule.Schuljahre.last());
            name.Open();
            const QString sj = name.FieldAsString(QStringLiteral("Bezeichnung")); // "2025/26"
            const QString sj4 = sj.left(5) + sj.left(2) + sj.right(2);
            QTemporaryDir ordner;
            std::vector<double> klimp, basis;
            for (int lauf = 0; lauf < kLaeufe; ++lauf) {
                basis.push_back(Baseline(connection, sj, KlimpVorjahresMuster(sj),
                                         ordner.filePath(QStringLiteral("BASIS.TXT"))));
                klimp.push_back(Klimp(connection, sj, sj4, ordner.filePath(QStringLiteral("KLIMP.TXT"))));
            }
            wachstum.Messung(groesse, Median(klimp), Median(basis));
            std::printf("%s: %.1f ms (baseline %.1f ms), %lld bytes\n", qPrintable(groesse.Name()),
                        1000 * Median(klimp), 1000 * Median(basis),
                        static_cast<long long>(QFile(ordner.filePath(QStringLiteral("KLIMP.TXT"))).size()));
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    wachstum.Drucken();
    return 0;
}
