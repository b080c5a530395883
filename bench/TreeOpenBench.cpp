// Opening the navigation tree of a school with 2,000 pupils in 80 groups (one school year, four branches of 20
// groups, 25 pupils each), every node created and captioned down to the pupils' year records, against the
// baseline of the plain SELECTs of the same keys and captions on one connection; the counter "x_plain_selects"
// says how many times as long the tree takes.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target tree_open_bench
//   build/bench/tree_open_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "controls/NavigationTreeContent.h"
#include "controls/VirtualObjectTree.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "opf/OPFManager.h"
#include "opf/OpfLog.h"
#include "persistence/MySQLTestSupport.h"
#include "persistence/RegVisitors.h"
#include "support/ScriptedUserInteraction.h"

#include <QtWidgets/QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kZweige = 4;
constexpr int kGruppenJeZweig = 20;
constexpr int kSchuelerJeGruppe = 25;

class TSchreibrecht : public IRechteProvider {
public:
    bool HatRecht(int recht) const override { return recht == 3; }
};

// The window as the tree sees it, with nothing shown.
class TBenchHost : public INavigationTreeHost {
public:
    bool CheckDetailViewModified() override { return true; }
    bool CloseDetailView(bool) override { return true; }
    bool LeaveDetailView() override { return true; }
    void ShowDetailView(TtiObject*, TDetailFrameKind, TObjectTreeNode*) override {}
    void BuildQuickBerichteMenu(const TQuickBerichte&) override {}
    void ClearBerichtePopup() override {}
    void SetzeWarteanzeige(bool) override {}
    bool HatRecht(int recht) const override { return recht == 3; }
    bool ShowLehrer() const override { return true; }
    IUserInteraction& UserInteraction() override { return Ui; }
    verko::test::ScriptedUserInteraction Ui;
};

verko::test::MySQLTestDatabase* gDb = nullptr;

void Fixture(const verko::test::TestDatabase& db) {
    db.Exec("UPDATE schule SET Name = 'am Wall'");
    db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
    db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2015/16', 1)");
    QStringList zweige, gruppen, personen, schueler, jahrgaenge;
    int pupil = 10000;
    for (int z = 0; z < kZweige; ++z) {
        const int zweig = 100 + z;
        zweige << QStringLiteral("(%1, 0, 31, 10)").arg(zweig);
        for (int g = 0; g < kGruppenJeZweig; ++g) {
            const int gruppe = 1000 + z * kGruppenJeZweig + g;
            gruppen
                << QStringLiteral("(%1, '%2%3', %2, %4)").arg(gruppe).arg(5 + g % 6).arg(QChar('a' + g / 6)).arg(zweig);
            for (int s = 0; s < kSchuelerJeGruppe; ++s, ++pupil) {
                personen << QStringLiteral("(%1, 'Vorname%1', 'Nachname%1', '%2')").arg(pupil).arg(s % 2 ? "m" : "w");
                schueler << QStringLiteral("(%1)").arg(pupil);
                jahrgaenge << QStringLiteral("(%1, %2, %3, 0)").arg(pupil + 100000).arg(pupil).arg(gruppe);
            }
        }
    }
    db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES " + zweige.join(','));
    db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES " + gruppen.join(','));
    db.Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES " + personen.join(','));
    db.Exec("INSERT INTO schueler (Id) VALUES " + schueler.join(','));
    db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES " + jahrgaenge.join(','));
}

// The baseline: the keys and captions of the same nodes, read with plain statements on one connection.
double PlainSelects(qint64& zeilen) {
    const TSqlConnectionParams params = verko::test::SqlParamsFor(gDb->Db());
    const auto start = std::chrono::steady_clock::now();
    TSqlConnection connection;
    connection.Open(params);
    const char* statements[] = {
        "SELECT Id, Name FROM schule",
        "SELECT Id, Bezeichnung FROM schuljahr ORDER BY Bezeichnung",
        "SELECT sg.Id, sf.Bezeichnung FROM schulgliederung sg LEFT JOIN schulform sf ON sf.Id = sg.SchulformId",
        "SELECT Id, Bezeichnung, SchulgliederungId FROM gruppe",
        "SELECT j.Id, j.GruppeId, p.Nachname, p.Rufname, p.Geschlecht FROM jahrgangsdaten j "
        "JOIN person p ON p.Id = j.SchuelerId",
    };
    zeilen = 0;
    for (const char* sql : statements) {
        TSqlQuery query(connection);
        query.SetSQL(QString::fromLatin1(sql));
        query.Open();
        for (; !query.Eof(); query.Next()) {
            benchmark::DoNotOptimize(query.FieldAsString(query.FieldName(1)));
            ++zeilen;
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The tree's own statements as its run sent them (each with its parameters' values), captured from the framework's
// log of one tree open.
struct TEigeneAnweisung {
    QString Sql;
    std::vector<std::pair<QString, QString>> Parameter; // name, literal
};

std::vector<TEigeneAnweisung> EigeneAnweisungen(const QStringList& log) {
    std::vector<TEigeneAnweisung> anweisungen;
    const QString params = QStringLiteral(": [Params] ");
    for (const QString& line : log) {
        const qsizetype p = line.indexOf(params);
        if (p < 0) {
            anweisungen.push_back({line.mid(line.indexOf(QStringLiteral(": ")) + 2), {}});
            continue;
        }
        if (anweisungen.empty())
            continue;
        for (const QString& zeile : line.mid(p + params.size()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const qsizetype zu = zeile.indexOf(QStringLiteral(" := "));
            if (zu > 0)
                anweisungen.back().Parameter.emplace_back(zeile.left(zu), zeile.mid(zu + 4));
        }
    }
    return anweisungen;
}

std::vector<TEigeneAnweisung> gEigene;

// The second baseline, "x_own_selects": the tree's own statements, sent plainly on one connection and every cell of
// their rows read, without the framework's objects, visitors and nodes, each result received whole before its
// rows are read (the tree maps the year's records while they arrive, so it can come out below 1).
double EigeneSelects() {
    const TSqlConnectionParams params = verko::test::SqlParamsFor(gDb->Db());
    const auto start = std::chrono::steady_clock::now();
    TSqlConnection connection;
    connection.Open(params);
    for (const TEigeneAnweisung& anweisung : gEigene) {
        TSqlQuery query(connection);
        query.SetSQL(anweisung.Sql);
        for (const auto& [name, literal] : anweisung.Parameter) {
            bool zahl = false;
            const qint64 wert = literal.toLongLong(&zahl);
            if (zahl)
                query.SetParamAsInt64(name, wert);
            else if (literal == QLatin1String("NULL"))
                query.SetParamIsNull(name);
            else
                query.SetParamAsString(name, literal.mid(1, literal.size() - 2));
        }
        query.Open();
        for (; !query.Eof(); query.Next())
            for (int i = 0; i < query.FieldCount(); ++i)
                benchmark::DoNotOptimize(query.FieldRefByIndex(i));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of this process: the tree's own work (objects, nodes, captions, the client library); the rest
// of the wall time is spent waiting on the server.
double ProzessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A session of its own for each open, as each baseline run has: a session's server thread keeps the processor it
// started on, which on a shared machine may be slower than the others for the whole of a benchmark run. Made before
// an open and outside what it captures and times.
void NeueSitzung() {
    TtiOPFManager::Get().ConnectDatabase(gDb->DatabaseName(), gDb->Db().Server().user, gDb->Db().Server().password);
}

// The whole tree from fresh application data: walking creates every node; each caption is asked for as the view
// would. cpu is the processor time of it.
double TreeOpen(int& knoten, double& cpu) {
    FreeAppData();
    // The window's tree view is made once with the main window, not by opening the tree.
    TBenchHost host;
    TVirtualObjectTree tree;
    const double cpuStart = ProzessCpu();
    const auto start = std::chrono::steady_clock::now();
    TNavigationTreeContent content(tree, host);
    content.SetSchuelerOhneGruppe(AppData().SchuelerListe());
    content.OpenNavTree();
    knoten = 0;
    tree.FindNode([&tree, &knoten](TObjectTreeNode* node) {
        benchmark::DoNotOptimize(tree.Model().data(tree.Model().IndexOf(node)));
        ++knoten;
        return false;
    });
    cpu = ProzessCpu() - cpuStart;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Where the time of one tree open goes, step by step: the visitor group runs (each from its beginning to its end as
// the framework's log marks them: the statements on the server and the objects built from their rows) and the rest (the
// tree's nodes and captions). Measured in runs of their own, with the framework's log route marking the runs;
// formatting the log lines adds a little to the runs' processor time.
struct TSchritte {
    double LesenWand = 0, LesenCpu = 0, Gesamt = 0, GesamtCpu = 0;
};

TSchritte SchritteMessen() {
    NeueSitzung();
    TSchritte s;
    int tiefe = 0;
    double wandStart = 0, cpuStart = 0;
    const auto wand = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    TtiLogRoute route;
    route.Enabled = [](TtiLogSeverity severity) { return severity == lsVisitor; };
    route.Write = [&](TtiLogSeverity, const QString& message) {
        if (!message.startsWith(QStringLiteral("Visitor group ")))
            return;
        if (message.endsWith(QStringLiteral("\" begins"))) {
            if (tiefe++ == 0) {
                wandStart = wand();
                cpuStart = ProzessCpu();
            }
        } else if (message.endsWith(QStringLiteral("\" done"))) {
            if (--tiefe == 0) {
                s.LesenWand += wand() - wandStart;
                s.LesenCpu += ProzessCpu() - cpuStart;
            }
        }
    };
    SetLogRoute(std::move(route));
    int knoten = 0;
    s.Gesamt = TreeOpen(knoten, s.GesamtCpu);
    SetLogRoute(DefaultLogRoute());
    return s;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each iteration runs the baselines and then the tree, so that all see the same load of the machine; the time
// shown is the tree's. "x_plain_selects" is the median of the iterations' ratios, "x_plain_min" the ratio of the
// fastest runs, "x_own_selects" the median ratio against the tree's own statements sent plainly (EigeneSelects),
// "statements" what the tree sends to the server (transactions included), captured in a run of its own outside the
// timing; "cpu_ms" the median processor time of the tree's own work (objects, nodes, captions, the client library),
// "wait_ms" the median of the rest, the time spent waiting on the server. Step by step (runs of
// their own, see SchritteMessen): "read_wait_ms" waiting on the server inside the visitor group runs,
// "read_cpu_ms" building the objects from the rows (and the client library's work) inside them,
// "nodes_captions_ms" the rest, the tree's nodes and captions.
void BM_TreeOpenAgainstPlainSelects(benchmark::State& state) {
    std::vector<double> plain, baum, verhaeltnis, cpu, warten, eigenVerhaeltnis;
    qint64 zeilen = 0;
    int knoten = 0;
    {
        NeueSitzung();
        verko::test::CapturedOpfLog log;
        double prozessor = 0;
        TreeOpen(knoten, prozessor);
        gEigene = EigeneAnweisungen(log.Of(lsSQL));
    }
    for (auto _ : state) {
        plain.push_back(PlainSelects(zeilen));
        const double eigene = EigeneSelects();
        double prozessor = 0;
        NeueSitzung();
        baum.push_back(TreeOpen(knoten, prozessor));
        cpu.push_back(prozessor);
        warten.push_back(baum.back() - prozessor);
        verhaeltnis.push_back(baum.back() / plain.back());
        eigenVerhaeltnis.push_back(baum.back() / eigene);
        state.SetIterationTime(baum.back());
    }
    std::vector<double> lesenWarten, lesenCpu, baumRest;
    for (int i = 0; i < 5; ++i) {
        const TSchritte schritte = SchritteMessen();
        lesenWarten.push_back(schritte.LesenWand - schritte.LesenCpu);
        lesenCpu.push_back(schritte.LesenCpu);
        baumRest.push_back(schritte.Gesamt - schritte.LesenWand);
    }
    state.counters["read_wait_ms"] = 1000 * Median(lesenWarten);
    state.counters["read_cpu_ms"] = 1000 * Median(lesenCpu);
    state.counters["nodes_captions_ms"] = 1000 * Median(baumRest);
    state.counters["nodes"] = knoten;
    state.counters["rows"] = double(zeilen);
    state.counters["plain_ms"] = 1000 * Median(plain);
    state.counters["statements"] = double(gEigene.size());
    state.counters["cpu_ms"] = 1000 * Median(cpu);
    state.counters["wait_ms"] = 1000 * Median(warten);
    state.counters["x_plain_selects"] = Median(verhaeltnis);
    state.counters["x_own_selects"] = Median(eigenVerhaeltnis);
    state.counters["x_plain_min"] =
        *std::min_element(baum.begin(), baum.end()) / *std::min_element(plain.begin(), plain.end());
}

BENCHMARK(BM_TreeOpenAgainstPlainSelects)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TSchreibrecht rechte;
    try {
        verko::test::MySQLTestDatabase db;
        Fixture(db.Db());
        TOptions& options = Options();
        options.SetServerName(db.Db().Server().host);
        options.SetServerPort(db.Db().Server().port);
        options.SetDatabaseName(db.Db().Name());
        options.SetUserName(db.Db().Server().user);
        options.SetUserPassword(db.Db().Server().password);
        options.SetSchuljahr(QString());
        options.SetNurLaufendesSchuljahr(false);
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
