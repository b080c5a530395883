// The order of the navigation tree's siblings: persons by gender as "SortOrder" says, then surname, first name used
// and given names as the database orders names (umlauts as their two letters, without case); groups by grade level
// before caption; school years by start year; year records by their pupils; other pairs keep their order. And
// sorting a node's children in the tree model: rows move, the objects stay bound to their list positions, so a
// re-initialisation after a sort gives every node its own object again.
#include "TreeTestObjects.h"

#include "controls/BaumSortierung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/Gruppe.h"
#include "model/Lehrer.h"
#include "model/Schueler.h"
#include "model/Schuljahr.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace verko::test {
namespace {

// An identifier of its own, so that the setters never ask the identifier generator.
template <class T> T& Bereit(T& object) {
    static qint64 naechste = 1000;
    object.OID().SetAsInteger(++naechste);
    object.SetObjectState(posClean);
    return object;
}

std::unique_ptr<TSchueler> Schueler(int geschlecht, const char* nachname, const char* rufname = "",
                                    const char* vornamen = "") {
    auto s = std::make_unique<TSchueler>();
    Bereit(*s);
    s->SetGeschlecht(geschlecht);
    s->SetNachname(QString::fromUtf8(nachname));
    s->SetRufname(QString::fromUtf8(rufname));
    s->SetVornamen(QString::fromUtf8(vornamen));
    return s;
}

int Vorzeichen(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

TEST(BaumSortierungTest, PersonsByOrderGenderAndNamesInGermanCollationWithoutCase) {
    struct TFall {
        const char* name;
        int sortOrder;
        int gA;
        const char* nA;
        const char* rA;
        int gB;
        const char* nB;
        const char* rB;
        int erwartet;
    };
    // Genders: 0 none, 1 male, 2 female.
    const TFall faelle[] = {
        {"alphabetical ignores gender", psAlphabetisch, 1, "Adler", "", 2, "Zander", "", -1},
        {"girls first", psMaedchenZuerst, 1, "Adler", "", 2, "Zander", "", 1},
        {"girls first, boys before none", psMaedchenZuerst, 0, "Adler", "", 1, "Zander", "", 1},
        {"boys first", psJungenZuerst, 1, "Zander", "", 2, "Adler", "", -1},
        {"boys first, none before girls", psJungenZuerst, 0, "Zander", "", 2, "Adler", "", -1},
        {"same gender by surname", psMaedchenZuerst, 2, "Zander", "", 2, "Adler", "", 1},
        {"umlaut between a and b", psAlphabetisch, 1, "Ärger", "", 1, "Bauer", "", -1},
        {"umlaut after a", psAlphabetisch, 1, "Adler", "", 1, "Ärger", "", -1},
        {"case does not count", psAlphabetisch, 1, "meier", "Anna", 1, "Meier", "Anna", 0},
        {"then first name used", psAlphabetisch, 1, "Meier", "Bert", 1, "meier", "Anna", 1},
    };
    for (const TFall& f : faelle) {
        auto a = Schueler(f.gA, f.nA, f.rA);
        auto b = Schueler(f.gB, f.nB, f.rB);
        EXPECT_EQ(Vorzeichen(BaumVergleich(a.get(), b.get(), f.sortOrder)), f.erwartet) << f.name;
        EXPECT_EQ(Vorzeichen(BaumVergleich(b.get(), a.get(), f.sortOrder)), -f.erwartet) << f.name << " (reversed)";
    }
    // Given names decide last.
    auto a = Schueler(1, "Meier", "Anna", "Anna Berta");
    auto b = Schueler(1, "Meier", "Anna", "Anna Agathe");
    EXPECT_GT(BaumVergleich(a.get(), b.get(), psAlphabetisch), 0);
    // A teacher and a pupil are both persons.
    TLehrer lehrer;
    Bereit(lehrer).SetNachname(QStringLiteral("Adler"));
    EXPECT_LT(BaumVergleich(&lehrer, b.get(), psAlphabetisch), 0);
}

TEST(BaumSortierungTest, GroupsYearsAndYearRecordsByTheirRulesOtherPairsKeepTheirOrder) {
    TGruppe g10a, g5b, g5a;
    for (TGruppe* g : {&g10a, &g5b, &g5a})
        Bereit(*g);
    g10a.SetBezeichnung(QStringLiteral("10a"));
    g10a.SetJahrgangsstufe(10);
    g5b.SetBezeichnung(QStringLiteral("5b"));
    g5b.SetJahrgangsstufe(5);
    g5a.SetBezeichnung(QStringLiteral("5A"));
    g5a.SetJahrgangsstufe(5);
    EXPECT_LT(BaumVergleich(&g5b, &g10a, 0), 0) << "grade 5 before 10 whatever the captions";
    EXPECT_LT(BaumVergleich(&g5a, &g5b, 0), 0) << "same grade by caption, without case";

    TSchuljahr frueh, spaet, gleich;
    for (TSchuljahr* j : {&frueh, &spaet, &gleich})
        Bereit(*j);
    frueh.SetBezeichnung(QStringLiteral("2014/15"));
    spaet.SetBezeichnung(QStringLiteral("2015/16"));
    gleich.SetBezeichnung(QStringLiteral("2014/15"));
    EXPECT_LT(BaumVergleich(&frueh, &spaet, 0), 0);
    EXPECT_GT(BaumVergleich(&spaet, &frueh, 0), 0);
    EXPECT_EQ(BaumVergleich(&frueh, &gleich, 0), 0);

    auto anna = Schueler(2, "Zander", "Anna");
    auto bert = Schueler(1, "Adler", "Bert");
    TAktiveJahrgangsdaten jgdAnna, jgdBert;
    Bereit(jgdAnna);
    Bereit(jgdBert);
    jgdAnna.SetSchueler(anna.get());
    jgdBert.SetSchueler(bert.get());
    EXPECT_GT(BaumVergleich(&jgdAnna, &jgdBert, psAlphabetisch), 0);
    EXPECT_LT(BaumVergleich(&jgdAnna, &jgdBert, psMaedchenZuerst), 0);
    jgdAnna.SetSchueler(nullptr);
    jgdBert.SetSchueler(nullptr);

    EXPECT_EQ(BaumVergleich(&g5a, &frueh, 0), 0) << "different kinds";
    EXPECT_EQ(BaumVergleich(&g5a, anna.get(), 0), 0);
    EXPECT_EQ(BaumVergleich(nullptr, &g5a, 0), 0);
}

// The program's sort of a node: each child's key is made once for the sort, so the order must be the one the
// pairwise rule gives, and a later sort must see names changed since.
TEST(BaumSortierungTest, ANodesYearRecordsSortByTheirPupilsAndASecondSortSeesRenamedPupils) {
    struct TName {
        int geschlecht;
        const char* nachname;
        const char* rufname;
        const char* vornamen;
    };
    const TName namen[] = {{1, "Zander", "Bert", ""},     {2, "özkan", "Ada", ""},  {2, "Ozkan", "Ada", ""},
                           {2, "Meier", "Anna", "Anna B"}, {2, "meier", "Anna", "Anna A"}, {0, "Adler", "", ""},
                           {2, "Bauer", "Zoe", ""}};
    std::vector<std::unique_ptr<TSchueler>> schueler;
    std::vector<std::unique_ptr<TAktiveJahrgangsdaten>> jahrgaenge;
    for (const TName& n : namen) {
        schueler.push_back(Schueler(n.geschlecht, n.nachname, n.rufname, n.vornamen));
        auto jgd = std::make_unique<TAktiveJahrgangsdaten>();
        Bereit(*jgd).SetSchueler(schueler.back().get());
        jahrgaenge.push_back(std::move(jgd));
    }
    TGruppe gruppe;
    Bereit(gruppe);
    TVirtualObjectTree tree;
    TTreeObjectMapping* gm = tree.ObjectMappings().Add();
    gm->ObjectClassName = QStringLiteral("TGruppe");
    gm->OnInitChildren = [&](TObjectTreeNode*, TtiObject*, int& count) { count = int(jahrgaenge.size()); };
    TTreeObjectMapping* jm = tree.ObjectMappings().Add();
    jm->ObjectClassName = QStringLiteral("TAktiveJahrgangsdaten");
    jm->OnAcceptParent = [](TObjectTreeNode* parent, TObjectTreeNode*, TtiObject*, bool& ok) { ok = parent; };
    jm->OnInitNode = [&](TObjectTreeNode*, TObjectTreeNode* node, TtiObject*, TtiObject*& object,
                         TObjectTreeInitStates&) { object = jahrgaenge.at(std::size_t(node->Index())).get(); };
    tree.OnCompareNodes = [] { return BaumSortierung(psMaedchenZuerst); };
    tree.SetRootObject(&gruppe);
    TObjectTreeNode* root = tree.Model().NodeOf(tree.Model().index(0, 0));
    ASSERT_TRUE(root);
    tree.SortNode(root);
    const auto order = [&] {
        QStringList list;
        for (int row = 0; row < root->ChildCount(); ++row) {
            const TSchueler* s = static_cast<TAktiveJahrgangsdaten*>(root->Child(row)->Object())->GetSchueler();
            list << s->Nachname() + QLatin1Char('/') + s->Vornamen() + s->Rufname();
        }
        return list;
    };
    // Girls first; "Meier" and "meier" tie without case and their given names decide; "özkan" counts as "oezkan",
    // before "Ozkan".
    EXPECT_EQ(order(), QStringList({"Bauer/Zoe", "meier/Anna AAnna", "Meier/Anna BAnna", "özkan/Ada", "Ozkan/Ada",
                                    "Zander/Bert", "Adler/"}));
    for (int row = 0; row + 1 < root->ChildCount(); ++row)
        EXPECT_LE(BaumVergleich(root->Child(row)->Object(), root->Child(row + 1)->Object(), psMaedchenZuerst), 0)
            << "rows " << row << " and " << row + 1;

    schueler.at(6)->SetNachname(QStringLiteral("Zimmer")); // Bauer, Zoe
    tree.SortNode(root);
    EXPECT_EQ(order(), QStringList({"meier/Anna AAnna", "Meier/Anna BAnna", "özkan/Ada", "Ozkan/Ada", "Zimmer/Zoe",
                                    "Zander/Bert", "Adler/"}));
    for (auto& jgd : jahrgaenge)
        jgd->SetSchueler(nullptr);
}

TEST(BaumSortierungTest, SortedRowsKeepTheirObjectsThroughReinitialisationAndShrinking) {
    TreeFixture f;
    for (const char* name : {"c", "a", "d", "b"})
        f.Root.AddItem(QString::fromLatin1(name));
    f.Tree.SetRootNodeCount(1);
    TObjectTreeNode* root = f.Tree.Model().NodeOf(f.Tree.Model().index(0, 0));
    ASSERT_TRUE(root);
    f.Tree.Model().InitChildren(root);
    const auto captions = [&] {
        QStringList list;
        for (int row = 0; row < root->ChildCount(); ++row)
            list << root->Child(row)->Object()->Caption() + QString::number(root->Child(row)->Index());
        return list;
    };
    f.Tree.OnCompareNodes = [] {
        return [](TObjectTreeNode* a, TObjectTreeNode* b) {
            return a->Object()->Caption().compare(b->Object()->Caption());
        };
    };
    f.Tree.SetCurrentNode(root->Child(2)); // "d"
    f.Tree.SortNode(root);
    EXPECT_EQ(captions(), QStringList({"a1", "b3", "c0", "d2"})) << "rows sorted, list positions kept";
    EXPECT_EQ(f.Current(), "d") << "the current node moves with its row";
    EXPECT_EQ(f.Tree.Model().data(f.Tree.currentIndex()).toString(), "Eintrag");

    f.Tree.Model().ReinitNode(root, true);
    EXPECT_EQ(captions(), QStringList({"a1", "b3", "c0", "d2"})) << "each node keeps the object of its position";

    // Dropping the last list entry removes the node created last, not the last row.
    f.Root.Delete(3);
    f.Tree.Model().SetChildCount(root, 3);
    EXPECT_EQ(captions(), QStringList({"c0", "a1", "d2"}));
}

} // namespace
} // namespace verko::test
