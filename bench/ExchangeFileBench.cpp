// The exchange file of a school with 2,000 pupils (two guardians, an address, two contacts and two year records of
// three enrolments each): the export of all pupils into a file through the mapper, with output validation as the
// main window's export runs it, beside the baseline of its plain reads (one SELECT per table and owner of the
// rows the export reads, pupil by pupil, on one connection); and the import of that file into the emptied
// database beside the baseline of a plain libxml2 parse of the same file plus plain INSERT statements of the same
// rows on one connection. The counters "x_baseline" say how many times as long each run takes as its baseline;
// the targets are at most 3 for both.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target exchange_file_bench
//   build/bench/exchange_file_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/AlleSchuelerListe.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "persistence/MySQLTestSupport.h"
#include "persistence/RegVisitors.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <libxml/parser.h>

namespace {

constexpr int kSchueler = 2000;

class TSchreibrecht : public IRechteProvider {
public:
    bool HatRecht(int recht) const override { return recht == 3; }
};

class TKeineKonflikte : public IImportEntscheidung {
public:
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler&, const TXMLSchueler&) override { return vbUeberspringen; }
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten&) override { return jdUeberspringen; }
};

// Records every message; the import's summary is the only one.
class TStillerBenutzer : public verko::test::ScriptedUserInteraction {};

verko::test::MySQLTestDatabase* gDb = nullptr;
QString gDatei;
std::vector<TOID> gIds;

const char* kPupilTables[] = {"person",
                              "schueler",
                              "adresse",
                              "kontakt",
                              "bild",
                              "verantwortlicher",
                              "schuelerverantwortlicher",
                              "jahrgangsdaten",
                              "belegung",
                              "jgdsonderpaed",
                              "befristetervorgang",
                              "ident"};

// The rows of the school; the same rows feed the INSERT baseline (into identifiers above 10,000,000).
struct TZeilen {
    QStringList Person, Schueler, Adresse, Kontakt, Verantwortlicher, Link, Jahrgangsdaten, Belegung;
};

TZeilen Zeilen(int offset) {
    TZeilen z;
    for (int i = 0; i < kSchueler; ++i) {
        const int s = offset + 10 * i;
        z.Person << QStringLiteral("(%1, 'Vorname%2', 'Nachname%2', 'w', '2010-03-04', '1000001231%3%4')")
                        .arg(s)
                        .arg(i)
                        .arg(offset >= 10000000 ? 8 : 7)
                        .arg(i + 1, 5, 10, QLatin1Char('0'));
        z.Schueler << QStringLiteral("(%1)").arg(s);
        z.Adresse << QStringLiteral("(%1, %2, 11, 'Weg %3', 1)").arg(s + 1).arg(s).arg(i);
        z.Kontakt << QStringLiteral("(%1, %2, 0, '05141 %3')").arg(s + 2).arg(s).arg(i)
                  << QStringLiteral("(%1, %2, 1, 'p%3@example.org')").arg(s + 3).arg(s).arg(i);
        for (int v = 0; v < 2; ++v) {
            const int g = s + 4 + v;
            z.Person << QStringLiteral("(%1, 'Eltern%2', 'Nachname%3', '%4', NULL, NULL)")
                            .arg(g)
                            .arg(v)
                            .arg(i)
                            .arg(v ? "m" : "w");
            z.Verantwortlicher << QStringLiteral("(%1, 1, %2)").arg(g).arg(v);
            z.Link << QStringLiteral("(%1, %2, %3)").arg(g + 2).arg(s).arg(g);
        }
        for (int j = 0; j < 2; ++j) {
            const int jgd = offset + 5000000 + 10 * i + j;
            z.Jahrgangsdaten << QStringLiteral("(%1, %2, 'GS Celle', 'Grundschule', '%3a', %3, 1, '201%4-07-20')")
                                    .arg(jgd)
                                    .arg(s)
                                    .arg(3 + j)
                                    .arg(5 + j);
            for (int b = 0; b < 3; ++b)
                z.Belegung
                    << QStringLiteral("(%1, %2, %3)").arg(offset + 8000000 + 10 * i + 3 * j + b).arg(jgd).arg(41 + b);
        }
    }
    return z;
}

void Fixture(const verko::test::TestDatabase& db) {
    db.Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (11, 'Celle', '29221')");
    db.Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (41, 'Deutsch', 'D'), (42, 'Englisch', 'E'), "
            "(43, 'Mathematik', 'M')");
    const TZeilen z = Zeilen(100000);
    db.Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum, IdentNummer) VALUES " +
            z.Person.join(','));
    db.Exec("INSERT INTO schueler (Id) VALUES " + z.Schueler.join(','));
    db.Exec("INSERT INTO adresse (Id, PersonId, OrtId, Strasse, Hauptwohnsitz) VALUES " + z.Adresse.join(','));
    db.Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES " + z.Kontakt.join(','));
    db.Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) VALUES " + z.Verantwortlicher.join(','));
    db.Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES " + z.Link.join(','));
    db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, Schulname, Schulgliederungbezeichnung, Gruppenbezeichnung, "
            "Jahrgangsstufe, Status, EndDatum) VALUES " +
            z.Jahrgangsdaten.join(','));
    db.Exec("INSERT INTO belegung (Id, JahrgangsdatenId, FachId) VALUES " + z.Belegung.join(','));
    db.Exec("UPDATE next_oid SET oid = 200000");
}

TSqlConnectionParams Params() {
    const verko::test::TestDatabase& db = gDb->Db();
    TSqlConnectionParams params;
    params.Host = db.Server().host;
    params.Port = db.Server().port;
    params.User = db.Server().user;
    params.Password = db.Server().password;
    params.Database = db.Name();
    return params;
}

double gBaselineSeconds = 0;

// The baseline: libxml2 reads the file, and one INSERT per row of the school runs on one connection.
void BM_ParseAndInserts(benchmark::State& state) {
    const TZeilen z = Zeilen(10000000);
    const std::pair<const char*, const QStringList*> tabellen[] = {
        {"INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum, IdentNummer) VALUES ", &z.Person},
        {"INSERT INTO schueler (Id) VALUES ", &z.Schueler},
        {"INSERT INTO adresse (Id, PersonId, OrtId, Strasse, Hauptwohnsitz) VALUES ", &z.Adresse},
        {"INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES ", &z.Kontakt},
        {"INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) VALUES ", &z.Verantwortlicher},
        {"INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES ", &z.Link},
        {"INSERT INTO jahrgangsdaten (Id, SchuelerId, Schulname, Schulgliederungbezeichnung, Gruppenbezeichnung, "
         "Jahrgangsstufe, Status, EndDatum) VALUES ",
         &z.Jahrgangsdaten},
        {"INSERT INTO belegung (Id, JahrgangsdatenId, FachId) VALUES ", &z.Belegung},
    };
    double seconds = 0;
    qint64 zeilen = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray name = gDatei.toLocal8Bit();
        xmlDocPtr doc = xmlReadFile(name.constData(), nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
        TSqlConnection connection;
        connection.Open(Params());
        TSqlQuery query(connection);
        zeilen = 0;
        for (const auto& [insert, rows] : tabellen)
            for (const QString& row : *rows) {
                query.SetSQL(QString::fromLatin1(insert) + row);
                query.ExecSQL();
                ++zeilen;
            }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        for (const auto& [insert, rows] : tabellen) {
            const QString tabelle = QString::fromLatin1(insert).section(QLatin1Char(' '), 2, 2);
            gDb->Db().Exec(QStringLiteral("DELETE FROM %1 WHERE Id >= 10000000").arg(tabelle));
        }
        state.ResumeTiming();
    }
    gBaselineSeconds = seconds / double(state.iterations());
    state.counters["rows"] = double(zeilen);
}

double gLeseSeconds = 0;

// The export's baseline: the rows of every pupil read with plain SELECTs, one per table and owner, as the export
// reads them one pupil after the other.
void BM_PlainReads(benchmark::State& state) {
    double seconds = 0;
    qint64 zeilen = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TSqlConnection connection;
        connection.Open(Params());
        TSqlQuery query(connection);
        zeilen = 0;
        const auto lies = [&](const QString& sql, const QString& id, QStringList* ids = nullptr) {
            query.SetSQL(sql);
            query.SetParamAsString(QStringLiteral("id"), id);
            query.Open();
            for (; !query.Eof(); query.Next()) {
                for (int i = 0; i < query.ColumnCount(); ++i)
                    benchmark::DoNotOptimize(query.FieldValueByIndex(i));
                if (ids)
                    *ids << query.FieldAsString(QStringLiteral("Id"));
                ++zeilen;
            }
            query.Close();
        };
        const auto person = [&](const QString& id) {
            lies(QStringLiteral("SELECT * FROM person p LEFT JOIN bild b ON b.Id = p.Id WHERE p.Id = :id"), id);
            lies(QStringLiteral("SELECT * FROM adresse WHERE PersonId = :id"), id);
            lies(QStringLiteral("SELECT * FROM kontakt WHERE PersonId = :id"), id);
        };
        for (const TOID& oid : gIds) {
            const QString id = oid.AsString();
            person(id);
            lies(QStringLiteral("SELECT * FROM schueler WHERE Id = :id"), id);
            lies(QStringLiteral("SELECT * FROM befristetervorgang WHERE SchuelerId = :id"), id);
            QStringList links;
            lies(QStringLiteral("SELECT * FROM schuelerverantwortlicher WHERE SchuelerId = :id"), id, &links);
            for (const QString& link : links) {
                QStringList verantwortliche;
                lies(QStringLiteral("SELECT v.* FROM verantwortlicher v JOIN schuelerverantwortlicher l ON "
                                    "l.VerantwortlicherId = v.Id WHERE l.Id = :id"),
                     link, &verantwortliche);
                for (const QString& v : verantwortliche)
                    person(v);
            }
            QStringList jahrgaenge;
            lies(QStringLiteral("SELECT * FROM jahrgangsdaten WHERE SchuelerId = :id"), id, &jahrgaenge);
            for (const QString& j : jahrgaenge) {
                lies(QStringLiteral("SELECT * FROM belegung WHERE JahrgangsdatenId = :id"), j);
                lies(QStringLiteral("SELECT * FROM jgdsonderpaed WHERE JahrgangsdatenID = :id"), j);
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    gLeseSeconds = seconds / double(state.iterations());
    state.counters["rows"] = double(zeilen);
}

void BM_Export(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TStillerBenutzer ui;
        TKeineKonflikte entscheidung;
        TNoExportProgress progress;
        TVerkoXMLUmgebung umgebung{ui, entscheidung, progress};
        QString meldung;
        TVerkoXMLMapper::Write(gIds, gDatei, meldung, true, ieaExportNoProgress, umgebung);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (meldung.isEmpty())
            state.SkipWithError("the export failed");
    }
    if (gLeseSeconds > 0)
        state.counters["x_baseline"] = seconds / double(state.iterations()) / gLeseSeconds;
}

void BM_Import(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* tabelle : kPupilTables)
            gDb->Db().Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabelle)));
        FreeAppData();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        TStillerBenutzer ui;
        TKeineKonflikte entscheidung;
        TNoExportProgress progress;
        TVerkoXMLUmgebung umgebung{ui, entscheidung, progress};
        TVerkoXMLMapper::Read(nullptr, gDatei, umgebung);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (gDb->Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM schueler")).toInt() != kSchueler)
            state.SkipWithError("the import did not store every pupil");
    }
    if (gBaselineSeconds > 0)
        state.counters["x_baseline"] = seconds / double(state.iterations()) / gBaselineSeconds;
}

// The export first (it writes the file), then the baselines, the export against its reads, the import against
// the parse of that file plus the inserts.
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PlainReads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ParseAndInserts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TSchreibrecht rechte;
    QTemporaryDir dir;
    gDatei = dir.filePath(QStringLiteral("schueler.xml"));
    try {
        verko::test::MySQLTestDatabase db;
        Fixture(db.Db());
        RegisterVisitors();
        SetRechteProvider(&rechte);
        gDb = &db;
        TAlleSchuelerListe alle;
        alle.ReadPK();
        for (const TSchueler* s : alle)
            gIds.push_back(s->OID());
        benchmark::RunSpecifiedBenchmarks();
        gDb = nullptr;
        FreeAppData();
        SetRechteProvider(nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
