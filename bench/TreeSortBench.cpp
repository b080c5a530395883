// Expanding a group node of 2,000 pupils' year records in the navigation tree with the sort of its children
// (SortOrder 1: gender, surname, first name used, given names), against sorting the same names with the German
// collation alone. "x_collator" is the median of the iterations' ratios tree / collator; both run in each iteration
// so that they see the same load of the machine.
#include "base/TextCase.h"
#include "controls/BaumSortierung.h"
#include "controls/VirtualObjectTree.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/Gruppe.h"
#include "model/Schueler.h"

#include <QtWidgets/QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSchueler = 2000;

struct TSchulklasse {
    TGruppe Gruppe;
    std::vector<std::unique_ptr<TSchueler>> Schueler;
    std::vector<std::unique_ptr<TAktiveJahrgangsdaten>> Jahrgangsdaten;

    TSchulklasse() {
        std::mt19937 zufall(41);
        const QStringList silben = {"ber", "Ä", "mül", "ler", "schmi", "dt", "wag", "ner", "öz", "kan", "ß", "lo"};
        for (int i = 0; i < kSchueler; ++i) {
            auto s = std::make_unique<TSchueler>();
            // Identifiers of their own, so that the setters never ask the identifier generator.
            s->OID().SetAsInteger(10000 + i);
            s->SetObjectState(posClean);
            QString nachname;
            for (int k = 0; k < 3; ++k)
                nachname += silben.at(int(zufall() % silben.size()));
            s->SetNachname(nachname);
            s->SetRufname(silben.at(int(zufall() % silben.size())) + QStringLiteral("a"));
            s->SetVornamen(s->Rufname() + QStringLiteral(" Maria"));
            s->SetGeschlecht(int(zufall() % 3));
            auto j = std::make_unique<TAktiveJahrgangsdaten>();
            j->OID().SetAsInteger(20000 + i);
            j->SetObjectState(posClean);
            j->SetSchueler(s.get());
            Schueler.push_back(std::move(s));
            Jahrgangsdaten.push_back(std::move(j));
        }
    }
    ~TSchulklasse() {
        for (auto& j : Jahrgangsdaten)
            j->SetSchueler(nullptr);
    }
};

double Sekunden(const std::function<void()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ExpandSortAgainstCollator(benchmark::State& state) {
    TSchulklasse klasse;
    TVirtualObjectTree tree;
    TTreeObjectMapping* gruppe = tree.ObjectMappings().Add();
    gruppe->ObjectClassName = QStringLiteral("TGruppe");
    gruppe->OnInitChildren = [](TObjectTreeNode*, TtiObject*, int& count) { count = kSchueler; };
    TTreeObjectMapping* jgd = tree.ObjectMappings().Add();
    jgd->ObjectClassName = QStringLiteral("TAktiveJahrgangsdaten");
    jgd->OnAcceptParent = [](TObjectTreeNode* parent, TObjectTreeNode*, TtiObject*, bool& ok) { ok = parent; };
    jgd->OnInitNode = [&klasse](TObjectTreeNode*, TObjectTreeNode* node, TtiObject*, TtiObject*& object,
                                TObjectTreeInitStates&) {
        object = klasse.Jahrgangsdaten.at(size_t(node->Index())).get();
    };
    // The comparison the main window's view commands hand the tree.
    tree.OnCompareNodes = [] { return BaumSortierung(psMaedchenZuerst); };
    std::vector<double> verhaeltnisse;
    for (auto _ : state) {
        // The baseline: the pupils' names alone, with the collator.
        std::vector<const TSchueler*> namen;
        for (const auto& s : klasse.Schueler)
            namen.push_back(s.get());
        const double kollator = Sekunden([&] {
            std::stable_sort(namen.begin(), namen.end(), [](const TSchueler* a, const TSchueler* b) {
                int r = AnsiCompareText(a->Nachname(), b->Nachname());
                if (r == 0)
                    r = AnsiCompareText(a->Rufname(), b->Rufname());
                return r < 0;
            });
        });
        benchmark::DoNotOptimize(namen.data());
        tree.SetRootObject(nullptr);
        const double baum = Sekunden([&] {
            tree.SetRootObject(&klasse.Gruppe);
            tree.SortNode(tree.Model().NodeOf(tree.Model().index(0, 0)));
        });
        verhaeltnisse.push_back(baum / kollator);
        state.SetIterationTime(baum);
    }
    std::sort(verhaeltnisse.begin(), verhaeltnisse.end());
    state.counters["x_collator"] = verhaeltnisse.at(verhaeltnisse.size() / 2);
}
BENCHMARK(BM_ExpandSortAgainstCollator)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
