// Opening the navigation tree of the shared benchmark school (BenchSchule.h) at 500, 2,000 and 8,000 pupils and at
// 2,000 pupils with ten school years kept, two roads, each against the plain SELECTs of the same keys and captions
// on one connection (one set-based SELECT per table over the same rows):
// - "open": the tree as the main window opens it (the school and the school-year list open by themselves, every
//   other node waits until it is expanded) and then the current school year opened down to its pupils' year records,
//   every node created and captioned. Its baseline reads the school, the years and the current year's branches,
//   groups and the records the tree shows (see RecordsSelect), every cell taken. What it shows is one year whatever
//   the years kept, so ten years must cost at most 1.2 times one.
// - "every year": every node of every year created and captioned, as a walk over the whole tree does. The tree
//   reads a year's branches, groups and records only when that year is opened or walked, so its baseline reads
//   them year by year, one set-based SELECT per table and year; it also prints the ratio against one scan per table
//   over all years ("one scan"), which no tree that reads a year only when it is opened can reach, and against the
//   tree's own statements sent plainly. Its ten years hold ten years' nodes, so there ten years against one is no
//   goal.
// Goals: at most 2 times the baseline at every size, the time growing at most with the exponent 1.15 per four times
// the pupils. The tree's statements read no more rows than they deliver (each school year's records through the
// group index); the records' statement joins the pupil row and leaves out pupils away today, and so does the
// baseline's, since which records show depends on it.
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
#include "model/BefristeterVorgang.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schuljahr.h"
#include "opf/OPFManager.h"
#include "opf/OpfLog.h"
#include "persistence/MySQLTestSupport.h"
#include "persistence/RegVisitors.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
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

// Reads every row of the statement, with the year bound as :J when it has one; the rows' count.
qint64 AlleZeilen(TSqlConnection& connection, const char* sql, qint64 jahr = 0, std::vector<qint64>* ids = nullptr) {
    TSqlQuery query(connection);
    query.SetSQL(QString::fromLatin1(sql));
    if (jahr != 0)
        query.SetParamAsInt64(QStringLiteral("J"), jahr);
    query.Open();
    qint64 zeilen = 0;
    for (; !query.Eof(); query.Next(), ++zeilen) {
        // Every cell delivered, as the tree takes every column it reads.
        for (int i = 0; i < query.FieldCount(); ++i)
            benchmark::DoNotOptimize(query.FieldRefByIndex(i).constData());
        if (ids)
            ids->push_back(query.FieldAsInt64(query.FieldName(0)));
    }
    return zeilen;
}

// The school and the years; the current year's identifier (aktuell) and all the years' (jahre).
qint64 SchuleUndJahre(TSqlConnection& connection, qint64& aktuell, std::vector<qint64>& jahre) {
    qint64 zeilen = AlleZeilen(connection, "SELECT Id, Name FROM schule");
    TSqlQuery query(connection);
    query.SetSQL(QStringLiteral("SELECT Id, Bezeichnung, Aktuell FROM schuljahr ORDER BY Bezeichnung"));
    query.Open();
    for (; !query.Eof(); query.Next(), ++zeilen) {
        benchmark::DoNotOptimize(query.FieldAsString(QStringLiteral("Bezeichnung")));
        jahre.push_back(query.FieldAsInt64(QStringLiteral("Id")));
        if (query.FieldAsInteger(QStringLiteral("Aktuell")) != 0)
            aktuell = jahre.back();
    }
    return zeilen;
}

// The records the tree shows, with what it shows of them: the status (hidden or greyed, the state picture), the
// caption's five name parts and the sex (the picture). It shows a record only when its person has a pupil row and,
// with leavers hidden (the default), is not away under a time-limited procedure today: the same rows need the same
// condition.
QString RecordsSelect(const QString& condition) {
    QString sql = QStringLiteral("SELECT j.Id, j.GruppeId, j.Status, p.Nachname, p.Rufname, p.NamensZusatz, p.Titel, "
                                 "p.AkadTitel, p.Geschlecht FROM jahrgangsdaten j JOIN person p ON p.Id = j.SchuelerId "
                                 "JOIN schueler s ON s.Id = p.Id");
    QStringList where;
    if (!condition.isEmpty())
        where << condition;
    if (Options().AbgaengerAusblenden())
        where << QStringLiteral("p.Id NOT IN (SELECT bv.SchuelerId FROM befristetervorgang bv WHERE bv.SchuelerId IS "
                                "NOT NULL AND %1)")
                     .arg(TBefristeterVorgang::AktuellAbgaengerRelevantSQL(QStringLiteral("bv")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

// One year's branches, groups and records with their pupils' names, one statement per table. The records are
// those of the year's groups named by their keys (numbers the groups' statement gave, never text), as the tree
// names them: the server then scans the records when they are all of the year and goes by the group index when they
// are a tenth, where a condition on the groups' branches made it go by the index always.
qint64 EinJahr(TSqlConnection& connection, qint64 jahr) {
    std::vector<qint64> gruppen;
    qint64 zeilen = AlleZeilen(connection,
                               "SELECT sg.Id, sf.Bezeichnung FROM schulgliederung sg LEFT JOIN schulform sf ON sf.Id = "
                               "sg.SchulformId WHERE sg.SchuljahrId = :J",
                               jahr) +
                    AlleZeilen(connection,
                               "SELECT g.Id, g.Bezeichnung, g.SchulgliederungId FROM gruppe g WHERE "
                               "g.SchulgliederungId IN (SELECT Id FROM schulgliederung WHERE SchuljahrId = :J)",
                               jahr, &gruppen);
    if (gruppen.empty())
        return zeilen;
    QStringList schluessel;
    for (const qint64 gruppe : gruppen)
        schluessel << QString::number(gruppe);
    const QByteArray sql =
        RecordsSelect(QStringLiteral("j.GruppeId IN (%1)").arg(schluessel.join(QLatin1Char(',')))).toLatin1();
    return zeilen + AlleZeilen(connection, sql.constData());
}

template <class F> double Gemessen(F&& lesen) {
    const TSqlConnectionParams params = verko::test::SqlParamsFor(gDb->Db());
    const auto start = std::chrono::steady_clock::now();
    TSqlConnection connection;
    connection.Open(params);
    lesen(connection);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The baseline of the open: the school, the years and the current year's rows.
double PlainOffen(qint64& zeilen) {
    return Gemessen([&zeilen](TSqlConnection& connection) {
        qint64 aktuell = 0;
        std::vector<qint64> jahre;
        zeilen = SchuleUndJahre(connection, aktuell, jahre);
        zeilen += EinJahr(connection, aktuell);
    });
}

// The baseline of every year: the school, the years and each year's rows, year by year.
double PlainJahrweise(qint64& zeilen) {
    return Gemessen([&zeilen](TSqlConnection& connection) {
        qint64 aktuell = 0;
        std::vector<qint64> jahre;
        zeilen = SchuleUndJahre(connection, aktuell, jahre);
        for (const qint64 jahr : jahre)
            zeilen += EinJahr(connection, jahr);
    });
}

// For comparison: one scan per table over all years.
double PlainSelects(qint64& zeilen) {
    return Gemessen([&zeilen](TSqlConnection& connection) {
        const QByteArray records = RecordsSelect(QString()).toLatin1();
        const char* statements[] = {
            "SELECT Id, Name FROM schule",
            "SELECT Id, Bezeichnung FROM schuljahr ORDER BY Bezeichnung",
            "SELECT sg.Id, sf.Bezeichnung FROM schulgliederung sg LEFT JOIN schulform sf ON sf.Id = sg.SchulformId",
            "SELECT Id, Bezeichnung, SchulgliederungId FROM gruppe",
            records.constData(),
        };
        zeilen = 0;
        for (const char* sql : statements)
            zeilen += AlleZeilen(connection, sql);
    });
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

// Captions the node as the view asks for it; enters the nodes that are open at the start, the current school year
// and everything below it.
void Zeigen(TVirtualObjectTree& tree, TObjectTreeNode* node, bool ganz, int& knoten) {
    benchmark::DoNotOptimize(tree.Model().data(tree.Model().IndexOf(node)));
    ++knoten;
    const auto* jahr = qobject_cast<const TSchuljahr*>(node->Object());
    ganz = ganz || (jahr && jahr->Aktuell());
    if (!ganz && !node->IsExpandedAtStart())
        return;
    tree.Model().InitChildren(node);
    for (int i = 0; i < node->ChildCount(); ++i)
        Zeigen(tree, node->Child(i), ganz, knoten);
}

// The tree from fresh application data: opened and the current year shown in full, or (jedesJahr) walked whole, which
// creates every node; each caption is asked for as the view would. cpu is the processor time of it.
double TreeOpen(bool jedesJahr, int& knoten, double& cpu) {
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
    if (jedesJahr) {
        tree.FindNode([&tree, &knoten](TObjectTreeNode* node) {
            benchmark::DoNotOptimize(tree.Model().data(tree.Model().IndexOf(node)));
            ++knoten;
            return false;
        });
    } else {
        for (int row = 0; row < tree.Model().rowCount(); ++row)
            Zeigen(tree, tree.Model().NodeOf(tree.Model().index(row, 0)), false, knoten);
    }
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
    s.Gesamt = TreeOpen(true, knoten, s.GesamtCpu);
    SetLogRoute(DefaultLogRoute());
    return s;
}

struct TErgebnis {
    double Offen = 0, PlainOffen = 0, Baum = 0, Jahrweise = 0, Plain = 0, Eigene = 0, Cpu = 0, Warten = 0,
           LesenWarten = 0, LesenCpu = 0, BaumRest = 0;
    int KnotenOffen = 0, Knoten = 0, AnweisungenOffen = 0, Anweisungen = 0;
    qint64 ZeilenOffen = 0, ZeilenJahrweise = 0, Zeilen = 0;
};

using verko::bench::Median;

// The statements of one run of the road, captured outside the timing.
std::vector<TEigeneAnweisung> Anweisungen(bool jedesJahr, int& knoten) {
    NeueSitzung();
    verko::test::CapturedOpfLog log;
    double prozessor = 0;
    TreeOpen(jedesJahr, knoten, prozessor);
    return EigeneAnweisungen(log.Of(lsSQL));
}

// Each run sends the baselines and then opens the tree both ways, so that all see the same load of the machine;
// medians of the runs. The steps (see SchritteMessen) in runs of their own.
TErgebnis Messen(int laeufe) {
    TErgebnis e;
    e.AnweisungenOffen = int(Anweisungen(false, e.KnotenOffen).size());
    gEigene = Anweisungen(true, e.Knoten);
    e.Anweisungen = int(gEigene.size());
    std::vector<double> plainOffen, offen, jahrweise, plain, baum, eigene, cpu, warten;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        plainOffen.push_back(PlainOffen(e.ZeilenOffen));
        jahrweise.push_back(PlainJahrweise(e.ZeilenJahrweise));
        plain.push_back(PlainSelects(e.Zeilen));
        eigene.push_back(EigeneSelects());
        double prozessor = 0;
        NeueSitzung();
        offen.push_back(TreeOpen(false, e.KnotenOffen, prozessor));
        NeueSitzung();
        baum.push_back(TreeOpen(true, e.Knoten, prozessor));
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
    e.Offen = Median(offen);
    e.PlainOffen = Median(plainOffen);
    e.Baum = Median(baum);
    e.Jahrweise = Median(jahrweise);
    e.Plain = Median(plain);
    e.Eigene = Median(eigene);
    e.Cpu = Median(cpu);
    e.Warten = Median(warten);
    e.LesenWarten = Median(lesenWarten);
    e.LesenCpu = Median(lesenCpu);
    e.BaumRest = Median(baumRest);
    return e;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    constexpr int kLaeufe = 7;
    verko::bench::TWachstum offen(QStringLiteral(
        "open the tree and the current school year in full against the plain SELECTs of what it shows (goal <= 2)"));
    verko::bench::TWachstum wachstum(QStringLiteral(
        "every node of every year against the plain SELECTs of each year's rows, year by year (goal <= 2)"));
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
            offen.Messung(groesse, e.Offen, e.PlainOffen);
            wachstum.Messung(groesse, e.Baum, e.Jahrweise);
            std::printf("%s: open %.1f ms, its plain SELECTs %.1f ms (%lld rows); %d nodes, %d statements\n",
                        qPrintable(groesse.Name()), 1000 * e.Offen, 1000 * e.PlainOffen, e.ZeilenOffen, e.KnotenOffen,
                        e.AnweisungenOffen);
            std::printf("%s: every year %.1f ms, plain SELECTs year by year %.1f ms (%lld rows), one scan %.1f ms "
                        "(x%.2f), its own statements sent plainly %.1f ms (x%.2f); %d nodes, %d statements; "
                        "processor %.1f ms, waiting %.1f ms; steps: read waiting %.1f ms, read processor %.1f ms, "
                        "nodes and captions %.1f ms\n",
                        qPrintable(groesse.Name()), 1000 * e.Baum, 1000 * e.Jahrweise, e.ZeilenJahrweise,
                        1000 * e.Plain, e.Baum / e.Plain, 1000 * e.Eigene, e.Baum / e.Eigene, e.Knoten, e.Anweisungen,
                        1000 * e.Cpu, 1000 * e.Warten, 1000 * e.LesenWarten, 1000 * e.LesenCpu, 1000 * e.BaumRest);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    offen.Drucken();
    wachstum.Drucken();
    return 0;
}
