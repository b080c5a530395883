// Saving 2,000 new pupils with one address each through the framework's visitors (one save run, one
// transaction), against the baseline of the same INSERT statements (person, schueler, adresse per pupil) run
// through src/db on one connection in one transaction; the counter "x_direct" says how many times as long the
// framework's save takes. Building the objects and taking their identifiers is not timed, nor is removing the
// rows between the runs.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target save_bench
//   build/bench/save_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "base/DateTime.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/ApplicationData.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "persistence/MySQLTestSupport.h"
#include "persistence/RegVisitors.h"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kSchueler = 2000;

class TSchreibrecht : public IRechteProvider {
public:
    bool HatRecht(int recht) const override { return recht == 3; }
};

verko::test::MySQLTestDatabase* gDb = nullptr;

QString Nachname(int i) {
    return QStringLiteral("Nachname%1").arg(i);
}
QString Rufname(int i) {
    return QStringLiteral("Vorname%1").arg(i);
}
QString Strasse(int i) {
    return QStringLiteral("Lindenweg %1").arg(i);
}

void Aufraeumen() {
    const verko::test::TestDatabase& db = gDb->Db();
    db.Exec("DELETE FROM adresse");
    db.Exec("DELETE FROM schueler");
    db.Exec("DELETE FROM person");
}

void PruefeZeilen() {
    const verko::test::TestDatabase& db = gDb->Db();
    const int personen = db.Scalar("SELECT COUNT(*) FROM person").toInt();
    const int schueler = db.Scalar("SELECT COUNT(*) FROM schueler").toInt();
    const int adressen = db.Scalar("SELECT COUNT(*) FROM adresse").toInt();
    if (personen != kSchueler || schueler != kSchueler || adressen != kSchueler)
        throw std::runtime_error("the run did not write one person, pupil and address row per pupil");
}

// The baseline: the visitors' three INSERT texts with the values the pupils carry (unset texts empty, unset
// identifiers and dates NULL, the pupil's three talk and fee dates 0 as the visitor writes them, numbers 0).
double DirectInserts(TSqlConnection& connection) {
    Aufraeumen();
    const auto start = std::chrono::steady_clock::now();
    connection.StartTransaction();
    TSqlQuery person(connection);
    TSqlQuery schueler(connection);
    TSqlQuery adresse(connection);
    for (int i = 0; i < kSchueler; ++i) {
        const int id = 1000000 + 2 * i;
        person.SetSQL(QStringLiteral(
            R"(INSERT INTO person (   Id, UpdateCount, Vornamen, Rufname, Nachname, Titel, AkadTitel, Geburtsdatum,  Geschlecht, IdentNummer, Namenszusatz, KonfessionId, Geburtsort, StaatsangehoerigkeitId , guid ) VALUES (  :Id, :UpdateCount, :Vornamen, :Rufname, :Nachname, :AdelsTitel, :AkadTitel, :Geburtsdatum,  :Geschlecht, :IdentNummer, :Namenszusatz, :KonfessionId, :Geburtsort, :StaatsangehoerigkeitId , uuid()))"));
        person.SetParamAsInteger(QStringLiteral("Id"), id);
        person.SetParamAsInt64(QStringLiteral("UpdateCount"), 0);
        for (const char* leer : {"Vornamen", "AdelsTitel", "AkadTitel", "IdentNummer", "Namenszusatz", "Geburtsort"})
            person.SetParamAsString(QString::fromLatin1(leer), QString());
        person.SetParamAsString(QStringLiteral("Rufname"), Rufname(i));
        person.SetParamAsString(QStringLiteral("Nachname"), Nachname(i));
        person.SetParamAsString(QStringLiteral("Geschlecht"), i % 2 ? QStringLiteral("m") : QStringLiteral("w"));
        for (const char* null : {"Geburtsdatum", "KonfessionId", "StaatsangehoerigkeitId"})
            person.SetParamIsNull(QString::fromLatin1(null));
        person.ExecSQL();

        schueler.SetSQL(QStringLiteral(
            R"(INSERT INTO schueler (  Id, FoerderbedarfAb, Aufnahmedatum, VonSchule, NachSchule,  TrendEmpfehlung, Empfehlung, ElternEntscheidung, Elternwunsch, Abgangsdatum,  AbschlussId, ErstEinschulJahr, Zuzugsjahr,  Berufswunsch, VerkehrsspracheId, GeburtslandId, KrankenkasseId,  Fahrschueler, Bemerkungen, NachSchulformId, HerkunftId, Wiederholer,  LehrmittelBUT, LehrmittelBUTDatum, GespraechsDatum, GespraechsDatum2 ) VALUES (  :Id, :FoerderbedarfAb, :Aufnahmedatum, :VonSchule, :NachSchule,  :TrendEmpfehlung, :Empfehlung, :ElternEntscheidung, :Elternwunsch, :Abgangsdatum,  :AbschlussId, :ErstEinschulJahr, :Zuzugsjahr,  :Berufswunsch, :VerkehrsspracheId, :GeburtslandId, :KrankenkasseId,  :Fahrschueler, :Bemerkungen, :NachSchulformId, :HerkunftId, :Wiederholer,  :LehrmittelBUT, :LehrmittelBUTDatum, :GespraechsDatum, :GespraechsDatum2 ))"));
        schueler.SetParamAsInteger(QStringLiteral("Id"), id);
        for (const char* leer : {"VonSchule", "NachSchule", "Berufswunsch", "Bemerkungen", "Wiederholer"})
            schueler.SetParamAsString(QString::fromLatin1(leer), QString());
        for (const char* zahl : {"TrendEmpfehlung", "Empfehlung", "ErstEinschulJahr", "Zuzugsjahr", "LehrmittelBUT"})
            schueler.SetParamAsInteger(QString::fromLatin1(zahl), 0);
        schueler.SetParamAsBoolean(QStringLiteral("Fahrschueler"), false);
        for (const char* null :
             {"FoerderbedarfAb", "Aufnahmedatum", "ElternEntscheidung", "Elternwunsch", "Abgangsdatum", "AbschlussId",
              "VerkehrsspracheId", "GeburtslandId", "KrankenkasseId", "NachSchulformId", "HerkunftId"})
            schueler.SetParamIsNull(QString::fromLatin1(null));
        for (const char* datum : {"LehrmittelBUTDatum", "GespraechsDatum", "GespraechsDatum2"})
            schueler.SetParamAsDateTime(QString::fromLatin1(datum), TDateTime());
        schueler.ExecSQL();

        adresse.SetSQL(QStringLiteral(
            R"(INSERT INTO adresse (  Id, UpdateCount, Strasse, Hauptwohnsitz, OPNV, OrtId, PersonId ) VALUES (  :Id, :UpdateCount, :Strasse, :Hauptwohnsitz, :OPNV, :OrtId, :PersonId ))"));
        adresse.SetParamAsInteger(QStringLiteral("Id"), id + 1);
        adresse.SetParamAsInteger(QStringLiteral("UpdateCount"), 0);
        adresse.SetParamAsString(QStringLiteral("Strasse"), Strasse(i));
        adresse.SetParamAsInteger(QStringLiteral("Hauptwohnsitz"), 0);
        adresse.SetParamAsString(QStringLiteral("OPNV"), QString());
        adresse.SetParamIsNull(QStringLiteral("OrtId"));
        adresse.SetParamAsInteger(QStringLiteral("PersonId"), id);
        adresse.ExecSQL();
    }
    connection.Commit();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PruefeZeilen();
    return seconds;
}

double FrameworkSave() {
    Aufraeumen();
    std::vector<std::unique_ptr<TSchueler>> schueler;
    std::vector<TtiObject*> starts;
    for (int i = 0; i < kSchueler; ++i) {
        auto neu = TtiObject::CreateNew<TSchueler>();
        neu->SetNachname(Nachname(i));
        neu->SetRufname(Rufname(i));
        neu->SetGeschlecht(i % 2 ? gMaennlich : gWeiblich);
        auto adresse = TtiObject::CreateNew<TAdresse>(neu->Adressen());
        adresse->SetStrasse(Strasse(i));
        neu->Adressen()->Add(std::move(adresse));
        starts.push_back(neu.get());
        schueler.push_back(std::move(neu));
    }
    const auto start = std::chrono::steady_clock::now();
    TBaseObject::Save(starts);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PruefeZeilen();
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each iteration runs the baseline and then the framework's save, so that both see the same load of the machine;
// the time shown is the framework's. "x_direct" is the median of the iterations' ratios, "x_direct_min" the ratio
// of the fastest runs.
void BM_SaveAgainstDirect(benchmark::State& state) {
    const verko::test::TestDatabase& db = gDb->Db();
    TSqlConnectionParams params;
    params.Host = db.Server().host;
    params.Port = db.Server().port;
    params.User = db.Server().user;
    params.Password = db.Server().password;
    params.Database = db.Name();
    TSqlConnection connection;
    connection.Open(params);
    std::vector<double> direkt, framework, verhaeltnis;
    for (auto _ : state) {
        direkt.push_back(DirectInserts(connection));
        framework.push_back(FrameworkSave());
        verhaeltnis.push_back(framework.back() / direkt.back());
        state.SetIterationTime(framework.back());
    }
    state.counters["direct_ms"] = 1000 * Median(direkt);
    state.counters["x_direct"] = Median(verhaeltnis);
    state.counters["x_direct_min"] =
        *std::min_element(framework.begin(), framework.end()) / *std::min_element(direkt.begin(), direkt.end());
}

BENCHMARK(BM_SaveAgainstDirect)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TSchreibrecht rechte;
    try {
        verko::test::MySQLTestDatabase db;
        RegisterVisitors();
        SetRechteProvider(&rechte);
        gDb = &db;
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
