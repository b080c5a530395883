// Opening the navigation tree of the shared benchmark school (BenchSchule.h) at 500, 2,000 and 8,000 pupils and at
// 2,000 pupils with ten school years kept, every node created and captioned down to the pupils' year records,
// against the baseline of the plain SELECTs of the same keys and captions on one connection (one set-based SELECT
// per table over the same rows). The goal: at most 2 times the plain SELECTs at every size, the time growing at
// most with the exponent 1.15 per four times the pupils and ten years at most 1.2 times one (the tree of ten years
// holds ten years' records, so its baseline grows with it). Per size it also prints the ratio against the tree's
// own statements sent plainly, the statements the tree sends, its processor time and its waits on the server.
// The tree's statements read no more rows than they deliver (each school year's records through the group index),
// but they are more work on the server than the baseline: per school year its branches, courses, groups and the
// year's records, and those joined with the pupil row and the condition that leaves out pupils away today, where
// the baseline reads every record of every year in one scan joined to the person only. With ten years kept that
// is most of what separates the tree from its baseline.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target tree_open_bench
//   build/bench/tree_open_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb
#include "BenchAnmeldung.h"
#include "BenchSchule.h"
#include "BenchZeit.h"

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
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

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

struct TErgebnis {
    double Baum = 0, Plain = 0, Eigene = 0, Cpu = 0, Warten = 0, LesenWarten = 0, LesenCpu = 0, BaumRest = 0;
    int Knoten = 0, Anweisungen = 0;
    qint64 Zeilen = 0;
};

using verko::bench::Median;

// Each run sends the baselines and then opens the tree, so that all see the same load of the machine; medians of
// the runs. The tree's statements are captured in a run of its own outside the timing; the steps (see
// SchritteMessen) in runs of their own.
TErgebnis Messen(int laeufe) {
    TErgebnis e;
    {
        NeueSitzung();
        verko::test::CapturedOpfLog log;
        double prozessor = 0;
        TreeOpen(e.Knoten, prozessor);
        gEigene = EigeneAnweisungen(log.Of(lsSQL));
    }
    std::vector<double> plain, baum, eigene, cpu, warten;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        plain.push_back(PlainSelects(e.Zeilen));
        eigene.push_back(EigeneSelects());
        double prozessor = 0;
        NeueSitzung();
        baum.push_back(TreeOpen(e.Knoten, prozessor));
        cpu.push_back(prozessor);
        warten.push_back(baum.back() - prozessor);
    }
    std::vector<double> lesenWarten, lesenCpu, baumRest;
    for (int i = 0; i < 3; ++i) {
        const TSchritte schritte = SchritteMessen();
        lesenWarten.push_back(schritte.LesenWand - schritte.LesenCpu);
        lesenCpu.push_back(schritte.LesenCpu);
        baumRest.push_back(schritte.Gesamt - schritte.LesenWand);
    }
    e.Baum = Median(baum);
    e.Plain = Median(plain);
    e.Eigene = Median(eigene);
    e.Cpu = Median(cpu);
    e.Warten = Median(warten);
    e.LesenWarten = Median(lesenWarten);
    e.LesenCpu = Median(lesenCpu);
    e.BaumRest = Median(baumRest);
    e.Anweisungen = int(gEigene.size());
    return e;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    constexpr int kLaeufe = 7;
    verko::bench::TWachstum wachstum(
        QStringLiteral("open the whole tree against the plain SELECTs of its keys and captions (goal <= 2)"));
    TSchreibrecht rechte;
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            verko::test::MySQLTestDatabase db;
            verko::bench::BaueSchule(db.Db(), groesse);
            verko::bench::OptionenAufTestdatenbank(db.Db());
            TOptions& options = Options();
            options.SetSchuljahr(QString());
            options.SetNurLaufendesSchuljahr(false);
            RegisterVisitors();
            SetRechteProvider(&rechte);
            gDb = &db;
            const TErgebnis e = Messen(kLaeufe);
            gDb = nullptr;
            FreeAppData();
            SetRechteProvider(nullptr);
            wachstum.Messung(groesse, e.Baum, e.Plain);
            std::printf("%s: tree %.1f ms, plain SELECTs %.1f ms (%lld rows), its own statements sent plainly "
                        "%.1f ms (x%.2f); %d nodes, %d statements; processor %.1f ms, waiting %.1f ms; steps: read "
                        "waiting %.1f ms, read processor %.1f ms, nodes and captions %.1f ms\n",
                        qPrintable(groesse.Name()), 1000 * e.Baum, 1000 * e.Plain, e.Zeilen, 1000 * e.Eigene,
                        e.Baum / e.Eigene, e.Knoten, e.Anweisungen, 1000 * e.Cpu, 1000 * e.Warten,
                        1000 * e.LesenWarten, 1000 * e.LesenCpu, 1000 * e.BaumRest);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    wachstum.Drucken();
    return 0;
}
