// The navigation tree over a fixture school on the test server: what the school shows by view mode and rights,
// which reads the tree makes and when (only what is opened is read), teachers by visibility with their captions,
// the select road through the window (settle, close, show, quick reports) and its refusal, and the images.
#include "persistence/CatalogueDbTest.h"
#include "support/AwkwardStoredData.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"

#include "controls/BaumSortierung.h"
#include "controls/NavigationTreeContent.h"
#include "controls/VirtualObjectTree.h"
#include "model/AdressenListe.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/KurseListe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaProperty>
#include <QtTest/QTest>

#include <functional>
#include <map>
#include <utility>

namespace verko::test {
namespace {

// The window as the tree sees it: every call is written down, the answers are set by the test.
class TScriptedHost : public INavigationTreeHost {
public:
    bool CheckDetailViewModified() override {
        Calls << "check";
        return CheckAnswer;
    }
    bool CloseDetailView(bool freeFrame) override {
        Calls << (freeFrame ? "close free" : "close");
        return CloseAnswer;
    }
    bool LeaveDetailView() override {
        Calls << "leave";
        return true;
    }
    void ShowDetailView(TtiObject* object, TDetailFrameKind kind, TObjectTreeNode*) override {
        Calls << QStringLiteral("show %1 %2").arg(int(kind)).arg(object ? object->ClassName() : QStringLiteral("-"));
        if (Werfen > 0 && Werfen-- == 1)
            throw Exception(QStringLiteral("Ungültiges Geschlecht"));
    }
    void BuildQuickBerichteMenu(const TQuickBerichte& b) override {
        Calls << (b.Leeren ? QStringLiteral("quick empty")
                           : QStringLiteral("quick %1|%2|%3").arg(b.StartOrdner, b.Einschluss, b.GruppeId.AsString()));
    }
    void ClearBerichtePopup() override { Calls << "clear popup"; }
    void SetzeWarteanzeige(bool on) override { Warten += on ? 1 : -1; }
    bool HatRecht(int recht) const override { return recht == 3 && Schreibrecht; }
    bool ShowLehrer() const override { return Schreibrecht; }
    IUserInteraction& UserInteraction() override { return Ui; }

    bool CheckAnswer = true, CloseAnswer = true, Schreibrecht = true;
    int Warten = 0;
    // The next ShowDetailView raises (once).
    int Werfen = 0;
    QStringList Calls;
    ScriptedUserInteraction Ui;
};

// Years 10 (2014/15, branches 11 and 12), 20 (2015/16, running, branch 21), 30 (2016/17, none); three teachers:
// an active one, one who has left and one on leave.
class NavigationTreeContentTest : public CatalogueDbTest {
protected:
    NavigationTreeContentTest() {
        Exec("UPDATE schule SET Name = 'am Wall'"); // the schema's one school row; its caption is "Schule am Wall"
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS'), "
             "(32, 'Grundschule', 1, 'GS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0), "
             "(20, 0, '2015/16', 1), (30, 0, '2016/17', 0)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10), "
             "(12, 0, 32, 10), (21, 0, 31, 20)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (501, 'Eva', 'Adam', 'w'), "
             "(502, 'Max', 'Berg', 'm'), (503, 'Uta', 'Cramer', 'w')");
        Exec("INSERT INTO lehrer (Id, Kuerzel, Abgang, ZZBeurlaubt) VALUES (501, 'AD', NULL, 0), "
             "(502, 'BE', '2015-07-31', 0), (503, 'CR', NULL, 1)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, LehrerId1, LehrerId2) VALUES "
             "(111, '5a', 5, 11, 501, 503), (112, '5b', 5, 11, 501, NULL)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (601, 'Lena', 'Neu', 'w'), "
             "(602, 'Paul', 'Weg', 'm')");
        Exec("INSERT INTO schueler (Id) VALUES (601), (602)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (7001, 601, -1, 0), "
             "(7002, 602, -1, 0)");
        Content.SetSchuelerOhneGruppe(&OhneGruppe);
        Options().SetSchuljahr(QString());
        Options().SetNurLaufendesSchuljahr(false);
        Options().SetAbgaengerAusblenden(true);
        FLog.Lines.clear();
    }
    ~NavigationTreeContentTest() override {
        Options().SetSchuljahr(QString());
        Options().SetNurLaufendesSchuljahr(false);
    }

    // "caption" per child of the node at path (row numbers from the root), hidden ones in brackets.
    QStringList Children(const QModelIndex& parent) {
        QStringList captions;
        TObjectTreeModel& model = Tree.Model();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QString caption = model.data(model.index(row, 0, parent)).toString();
            captions << (Tree.isRowHidden(row, parent) ? "[" + caption + "]" : caption);
        }
        return captions;
    }
    QModelIndex At(std::initializer_list<int> rows) {
        QModelIndex index;
        for (int row : rows)
            index = Tree.Model().index(row, 0, index);
        return index;
    }
    // The read groups run so far, per class read.
    int Reads(const QString& className, const QString& group = QStringLiteral("StandardTask_Read")) const {
        int count = 0;
        for (const QString& line : FLog.Of(lsVisitor))
            if (line.contains('"' + group + '"') && line.contains(" on " + className + ","))
                ++count;
        return count;
    }

    // The statements sent since the last count (their parameter lines not counted).
    int SentStatements() {
        int count = 0;
        for (const QString& line : FLog.Of(lsSQL))
            count += line.contains(QStringLiteral("[Params]")) ? 0 : 1;
        FLog.Lines.clear();
        return count;
    }

    // A tree of its own, opened as the main window opens it, on data read afresh; the log starts with its open.
    struct TFrischerBaum {
        explicit TFrischerBaum(CapturedOpfLog& log) {
            FreeAppData();
            content.SetSchuelerOhneGruppe(&ohneGruppe);
            log.Lines.clear();
            content.OpenNavTree();
        }
        ~TFrischerBaum() { content.CloseNavTree(); }
        TScriptedHost host;
        TSchuelerOhneZuordnungListe ohneGruppe;
        TVirtualObjectTree tree;
        TNavigationTreeContent content{tree, host};
    };

    TScriptedHost Host;
    TSchuelerOhneZuordnungListe OhneGruppe;
    TVirtualObjectTree Tree;
    TNavigationTreeContent Content{Tree, Host};
    CapturedOpfLog FLog;
};

TEST_F(NavigationTreeContentTest, TheSchoolShowsWhatTheViewModeAndTheRightsGive) {
    struct Case {
        const char* name;
        bool schreibrecht;
        bool nurLaufendes;
        QString schuljahr, schulgliederung;
        QStringList top, second;
    } cases[] = {
        // clang-format off
        {"everything, with right 3", true, false, "", "", {"Schule am Wall"},
         {"Schüler (ohne Gruppenzuordnung)", "Lehrer & Mitarbeiter", "Schuljahre"}},
        {"everything, without right 3: the years at position 1", false, false, "", "", {"Schule am Wall"},
         {"Schüler (ohne Gruppenzuordnung)", "Schuljahre"}},
        {"the running year only", true, true, "", "", {"Schule am Wall"},
         {"Schüler (ohne Gruppenzuordnung)", "Lehrer & Mitarbeiter", "2015/16"}},
        {"one school year as root", true, false, "10", "", {"2014/15"}, {"HS", "GS"}},
        {"one branch as root", true, false, "10", "12", {"GS"}, {}},
        // clang-format on
    };
    for (const Case& c : cases) {
        FreeAppData();
        Host.Schreibrecht = c.schreibrecht;
        Options().SetSchuljahr(c.schuljahr);
        Options().SetSchulgliederung(c.schulgliederung);
        if (c.nurLaufendes)
            Options().SetNurLaufendesSchuljahr(true);
        Content.OpenNavTree();
        EXPECT_EQ(Children(QModelIndex()), c.top) << c.name;
        EXPECT_EQ(Children(At({0})), c.second) << c.name;
        Content.CloseNavTree();
        Options().SetNurLaufendesSchuljahr(false);
    }
    EXPECT_EQ(Host.Ui.Calls().size(), 0u) << Host.Ui.Transcript().toStdString();
}

TEST_F(NavigationTreeContentTest, OnlyWhatIsOpenedIsRead) {
    Content.OpenNavTree();
    // The school and the year list open by themselves; no year's branches and no teacher are read yet.
    EXPECT_EQ(Children(At({0, 2})), QStringList({"2014/15", "2015/16", "2016/17"}));
    EXPECT_EQ(Reads("TSchule"), 1);
    EXPECT_EQ(Reads("TSchuljahrListe"), 1);
    EXPECT_EQ(Reads("TSchulgliederungsListe"), 0);
    EXPECT_EQ(AppData().LehrerListe()->ObjectState(), posEmpty);

    Tree.expand(At({0, 2, 0}));
    EXPECT_EQ(Children(At({0, 2, 0})), QStringList({"HS", "GS"}));
    EXPECT_EQ(Reads("TSchulgliederungsListe"), 1);
    for (const TSchuljahr* jahr : *AppData().SchuljahrListe())
        EXPECT_EQ(jahr->Schulgliederungen()->ObjectState() != posEmpty, jahr->OID() == TOID(10))
            << jahr->Caption().toStdString();
    EXPECT_TRUE(AppData().PersonEditable()) << "switched on again after the branch's groups were read";
    // The tree shows a year's branches without their courses: those wait for a record's enrolments.
    for (const TSchulgliederung* gliederung : *AppData().SchuljahrListe()->Find(TOID(10))->Schulgliederungen())
        EXPECT_EQ(gliederung->Kurse()->ObjectState(), posEmpty) << gliederung->OID().AsString().toStdString();
    Tree.expand(At({0, 2, 0, 0}));
    EXPECT_EQ(Children(At({0, 2, 0, 0})), QStringList({"5a", "5b"}));
    // The groups of all the year's branches in one run, and nothing more for the opened branch's list.
    EXPECT_EQ(Reads("TSchulgliederungsListe", QStringLiteral("ListenTask_Read")), 1);
    EXPECT_EQ(Reads("TGruppenListe"), 0);

    // Closing and reopening the tree reads nothing again: the objects stay in the application data.
    Content.CloseNavTree();
    Content.OpenNavTree();
    Tree.expand(At({0, 2, 0}));
    EXPECT_EQ(Reads("TSchulgliederungsListe"), 1);
    EXPECT_EQ(Reads("TSchuljahrListe"), 1);
}

TEST_F(NavigationTreeContentTest, TeachersAreCaptionedWithTheirShortNamesAndLeaversHiddenInPlace) {
    Content.OpenNavTree();
    Tree.expand(At({0, 1}));
    EXPECT_EQ(Children(At({0, 1})), QStringList({"Adam, Eva, [AD]", "[Berg, Max, [BE]]", "[Cramer, Uta, [CR]]"}));

    FreeAppData();
    Options().SetAbgaengerAusblenden(false);
    Content.OpenNavTree();
    Tree.expand(At({0, 1}));
    EXPECT_EQ(Children(At({0, 1})), QStringList({"Adam, Eva, [AD]", "Berg, Max, [BE]", "Cramer, Uta, [CR]"}));
    Options().SetAbgaengerAusblenden(true);

    TObjectTreeModel& model = Tree.Model();
    struct Case {
        int row;
        int state;
        bool ghosted;
    } cases[] = {{0, -1, false}, {1, 16, true}, {2, 13, true}};
    for (const Case& c : cases) {
        const QModelIndex index = At({0, 1, c.row});
        EXPECT_EQ(model.data(index, TObjectTreeModel::StateImageRole).toInt(), c.state) << c.row;
        EXPECT_EQ(model.data(index, TObjectTreeModel::GhostedRole).toBool(), c.ghosted) << c.row;
    }
}

TEST_F(NavigationTreeContentTest, SelectingANodeSettlesClosesShowsAndBuildsTheQuickReports) {
    Content.OpenNavTree();
    TObjectTreeModel& model = Tree.Model();
    ASSERT_TRUE(Tree.SetCurrentNode(model.NodeOf(At({0}))));
    EXPECT_EQ(Host.Calls, QStringList({"clear popup", "check", "close free", "show 1 TSchule", "quick empty"}));
    EXPECT_EQ(Host.Warten, 0);

    // A refused close: the teachers list still gets its quick reports, but the focus stays on the school.
    Host.Calls.clear();
    Host.CloseAnswer = false;
    EXPECT_FALSE(Tree.SetCurrentNode(model.NodeOf(At({0, 1}))));
    EXPECT_EQ(Host.Calls, QStringList({"check", "quick Lehrerlisten|Kollegium|", "close"}));
    EXPECT_EQ(Tree.CurrentObject(), model.NodeOf(At({0}))->Object());

    // A teacher's frame shows; leaving him drops him to keys only, and the next selection reads him in full.
    Host.CloseAnswer = true;
    Tree.expand(At({0, 1}));
    TObjectTreeNode* adam = model.NodeOf(At({0, 1, 0}));
    Host.Calls.clear();
    ASSERT_TRUE(Tree.SetCurrentNode(adam));
    EXPECT_EQ(Host.Calls, QStringList({"check", "quick Lehrerlisten|Kollegium|", "close", "show 6 TLehrer"}));
    Host.Calls.clear();
    ASSERT_TRUE(Tree.SetCurrentNode(model.NodeOf(At({0, 2}))));
    EXPECT_EQ(Host.Calls, QStringList({"check", "leave", "clear popup", "check", "close free", "show 0 TSchuljahrListe",
                                       "quick empty"}));
    EXPECT_EQ(adam->Object()->ObjectState(), posPK);
    ASSERT_TRUE(Tree.SetCurrentNode(adam));
    EXPECT_EQ(adam->Object()->ObjectState(), posClean);

    // A frame that does not let go keeps the old node.
    Host.CheckAnswer = false;
    EXPECT_FALSE(Tree.SetCurrentNode(model.NodeOf(At({0}))));
    EXPECT_EQ(Tree.CurrentNode(), adam);
}

// A stored value the model refuses raises while a node is selected: the error shows once, the old node stays,
// and the next click selects and shows its frame, also after a rebuild.
TEST_F(NavigationTreeContentTest, ASelectHandlerThatRaisesLeavesTheTreeUsable) {
    Content.OpenNavTree();
    Tree.resize(400, 400);
    Tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Tree));
    TObjectTreeModel& model = Tree.Model();
    ASSERT_TRUE(Tree.SetCurrentNode(model.NodeOf(At({0}))));
    Tree.expand(At({0}));
    const auto klicken = [&](const QModelIndex& index) {
        Tree.scrollTo(index);
        QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, Tree.visualRect(index).center());
    };
    Host.Calls.clear();
    Host.Werfen = 1;
    klicken(At({0, 1}));
    EXPECT_EQ(Host.Ui.Texts(TUserCallKind::Error), QStringList{QStringLiteral("Ungültiges Geschlecht")});
    EXPECT_EQ(Tree.CurrentNode(), model.NodeOf(At({0})));

    Host.Calls.clear();
    klicken(At({0, 1}));
    EXPECT_EQ(Tree.CurrentNode(), model.NodeOf(At({0, 1})));
    EXPECT_TRUE(Host.Calls.contains(QStringLiteral("show 4 TLehrerListe"))) << Host.Calls.join('|').toStdString();
    EXPECT_EQ(Host.Ui.Calls().size(), 1u) << "shown once";

    Tree.Aktualisieren();
    QCoreApplication::processEvents();
    Host.Calls.clear();
    klicken(At({0, 2}));
    EXPECT_EQ(Tree.CurrentNode(), model.NodeOf(At({0, 2})));
}

TEST_F(NavigationTreeContentTest, AStoredYearThatIsGoneResetsTheViewAndTheTreeRefillsAfterItsCreation) {
    SchulnummerOption isolated(QStringLiteral("12345")); // the reset view is written into a temporary folder
    Options().SetSchuljahr(QStringLiteral("99"));
    Content.OpenNavTree();
    EXPECT_EQ(Host.Ui.Texts(TUserCallKind::Inform),
              QStringList({"Die als Ansicht festgelegten Schulgliederungen konnten nicht gefunden werden.\r\nDie "
                           "Einschränkung der Ansicht wird deshalb aufgehoben."}));
    EXPECT_TRUE(Options().Schuljahr().isEmpty());
    EXPECT_EQ(Children(QModelIndex()), QStringList({""})) << "no rebuild inside the root's own creation";
    QCoreApplication::processEvents();
    EXPECT_EQ(Children(QModelIndex()), QStringList({"Schule am Wall"}));
    EXPECT_EQ(Host.Ui.Calls().size(), 1u) << Host.Ui.Transcript().toStdString();
}

TEST_F(NavigationTreeContentTest, GroupsShowTheirTeachersShortNamesWhenAskedTo) {
    Options().SetBaumMitKuerzel(true);
    Content.OpenNavTree();
    Tree.expand(At({0, 2, 0}));
    Tree.expand(At({0, 2, 0, 0}));
    EXPECT_EQ(Children(At({0, 2, 0, 0})), QStringList({"5a - AD, CR", "5b - AD"}));
    Options().SetBaumMitKuerzel(false);
    Tree.Model().NodeChanged(Tree.Model().NodeOf(At({0, 2, 0, 0, 0})));
    EXPECT_EQ(Children(At({0, 2, 0, 0})), QStringList({"5a", "5b"}));
}

TEST_F(NavigationTreeContentTest, PupilsWithoutGroupAreReadByKeyAndARecountWaitsForTheLeave) {
    Content.OpenNavTree();
    EXPECT_EQ(OhneGruppe.ObjectState(), posEmpty);
    Tree.expand(At({0, 0}));
    ASSERT_EQ(OhneGruppe.Count(), 2);
    QStringList expected;
    for (const TSchueler* schueler : OhneGruppe)
        expected << schueler->ShortCaption();
    EXPECT_EQ(Children(At({0, 0})), expected);

    // Marked for deletion: still at its position, no longer shown.
    OhneGruppe.Items(1)->SetObjectState(posDelete);
    Content.CloseNavTree();
    Content.OpenNavTree();
    Tree.expand(At({0, 0}));
    EXPECT_EQ(Children(At({0, 0})), QStringList({expected[0], "[" + expected[1] + "]"}));

    // A pupil added to the list shows once the list node is left; the recount runs after the veto.
    TObjectTreeNode* liste = Tree.Model().NodeOf(At({0, 0}));
    ASSERT_TRUE(Tree.SetCurrentNode(liste));
    auto neu = TtiObject::CreateNew<TSchueler>();
    neu->SetNachname(QStringLiteral("Zuletzt"));
    OhneGruppe.Add(std::move(neu));
    ASSERT_TRUE(Tree.SetCurrentNode(Tree.Model().NodeOf(At({0}))));
    EXPECT_EQ(Tree.Model().rowCount(At({0, 0})), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(Tree.Model().rowCount(At({0, 0})), 3);
}

// The tree reads its records by key, each pupil with its names only; the record clicked in the tree gets its pupil
// read in full, with every value the pupil's own read gives it (also the nationality and the ident number a key-only
// pupil leaves unread), and a save after it writes the change and keeps the rest of the rows as they were.
TEST_F(NavigationTreeContentTest, AClickedRecordShowsItsPupilAsItsOwnReadAndSavesOnlyTheChange) {
    Exec("INSERT INTO landiso (Id, Code, Bezeichnung) VALUES (41, 'TR', 'Türkei')");
    Exec("INSERT INTO person (Id, Rufname, Vornamen, Nachname, Geschlecht, Geburtsdatum, IdentNummer, "
         "StaatsangehoerigkeitId) VALUES (701, 'Jan', 'Jan Ole', 'Kurz', 'm', '2009-05-06', '1000001231500007', "
         "NULL), (702, 'Ada', 'Ada', 'Lang', 'w', '2009-01-02', '1000001231500008', 41)");
    Exec("INSERT INTO schueler (Id, Bemerkungen, VonSchule) VALUES (701, 'alt', 'GS Wall'), (702, NULL, NULL)");
    Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz) VALUES (711, 701, 'Wallstraße 1', 1)");
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (7101, 701, 111, 0), "
         "(7102, 702, 111, 0)");
    const QString vorher = Scalar("SELECT CONCAT_WS('|', p.UpdateCount, Rufname, Vornamen, Nachname, Geschlecht, "
                                  "Geburtsdatum, IdentNummer, IFNULL(StaatsangehoerigkeitId, '-'), VonSchule) FROM "
                                  "person p JOIN schueler s ON s.Id = p.Id WHERE p.Id = 701");
    Content.OpenNavTree();
    Tree.resize(400, 600);
    Tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Tree));
    Tree.expand(At({0, 2}));
    Tree.expand(At({0, 2, 0}));
    Tree.expand(At({0, 2, 0, 0}));
    Tree.expand(At({0, 2, 0, 0, 0}));
    const QModelIndex gruppe = At({0, 2, 0, 0, 0});
    ASSERT_EQ(Children(gruppe), QStringList({"Kurz, Jan", "Lang, Ada"}));
    auto* liste = qobject_cast<TGruppe*>(Tree.GetDataObject(Tree.Model().NodeOf(gruppe)))->Jahrgangsdaten();
    for (const TAktiveJahrgangsdaten* jgd : *liste)
        EXPECT_EQ(jgd->GetSchueler()->ObjectState(), posPK) << "the tree reads the pupils by key";

    for (int row : {0, 1}) {
        const QModelIndex index = Tree.Model().index(row, 0, gruppe);
        Tree.scrollTo(index);
        Host.Calls.clear();
        QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, Tree.visualRect(index).center());
        ASSERT_TRUE(Host.Calls.contains(QStringLiteral("show 3 TAktiveJahrgangsdaten")))
            << Host.Calls.join('|').toStdString();
        auto* jgd = qobject_cast<TAktiveJahrgangsdaten*>(Tree.GetDataObject(Tree.Model().NodeOf(index)));
        ASSERT_TRUE(jgd);
        const TSchueler& gezeigt = *jgd->GetSchueler();
        EXPECT_EQ(gezeigt.ObjectState(), posClean);
        TSchueler eigener;
        eigener.OID() = gezeigt.OID();
        eigener.Read();
        const QMetaObject* meta = eigener.metaObject();
        for (int i = TtiObject::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.metaType().flags() & QMetaType::PointerToQObject)
                continue;
            EXPECT_EQ(property.read(&gezeigt), property.read(&eigener)) << row << " " << property.name();
        }
    }
    const auto schuelerMit = [&](const TOID& id) -> TSchueler& {
        for (TAktiveJahrgangsdaten* jgd : *liste)
            if (jgd->GetSchueler()->OID() == id)
                return *jgd->GetSchueler();
        throw Exception(QStringLiteral("no pupil ") + id.AsString());
    };
    EXPECT_EQ(schuelerMit(TOID(702)).StaatsangehoerigkeitID(), TOID(41));
    EXPECT_TRUE(schuelerMit(TOID(701)).StaatsangehoerigkeitID().IsNull());

    TSchueler& jan = schuelerMit(TOID(701));
    jan.SetBemerkungen(QStringLiteral("neu"));
    jan.Save();
    EXPECT_EQ(Scalar("SELECT Bemerkungen FROM schueler WHERE Id = 701"), "neu");
    QString erwartet = vorher;
    erwartet.replace(0, erwartet.indexOf('|'), QString::number(vorher.section('|', 0, 0).toInt() + 1));
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', p.UpdateCount, Rufname, Vornamen, Nachname, Geschlecht, Geburtsdatum, "
                     "IdentNummer, IFNULL(StaatsangehoerigkeitId, '-'), VonSchule) FROM person p JOIN schueler s ON "
                     "s.Id = p.Id WHERE p.Id = 701"),
              erwartet);
    EXPECT_EQ(Scalar("SELECT Strasse FROM adresse WHERE PersonId = 701"), "Wallstraße 1");
}

// The statements sent to the server (transactions included) while opening the whole tree, down to every pupil's
// year record, and while reading a group's year records by key: as many for four pupils per group as for one, so
// that a school's size does not turn into round trips.
TEST_F(NavigationTreeContentTest, ReadsRunAsManyStatementsForManyPupilsAsForFew) {
    int naechster = 800;
    const auto schuelerHinzu = [&](int jeGruppe) {
        for (int gruppe : {111, 112})
            for (int i = 0; i < jeGruppe; ++i, ++naechster) {
                Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES "
                                    "(%1, 'Rufname%1', 'Nachname%1', 'm')")
                         .arg(naechster));
                Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (%1)").arg(naechster));
                Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse) VALUES (%1, %2, 'Weg %2')")
                         .arg(naechster + 20000)
                         .arg(naechster));
                Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES "
                                    "(%1, %2, %3, 0)")
                         .arg(naechster + 10000)
                         .arg(naechster)
                         .arg(gruppe));
            }
    };
    struct TZaehlung {
        int Knoten = 0, Baum = 0, Schluessel = 0;
    };
    const auto zaehle = [&] {
        TZaehlung z;
        {
            TFrischerBaum baum(FLog);
            TVirtualObjectTree& tree = baum.tree;
            tree.FindNode([&](TObjectTreeNode* node) {
                z.Knoten += tree.Model().data(tree.Model().IndexOf(node)).toString().isEmpty() ? 0 : 1;
                return false;
            });
            z.Baum = SentStatements();
        }

        TGruppe nachSchluessel;
        nachSchluessel.OID() = TOID(111);
        nachSchluessel.Jahrgangsdaten()->ReadPK();
        z.Schluessel = SentStatements();
        // Keys and captions: each pupil's names are there, the pupil waits for its full read.
        for (const TAktiveJahrgangsdaten* jgd : *nachSchluessel.Jahrgangsdaten()) {
            const TSchueler& schueler = *jgd->GetSchueler();
            EXPECT_EQ(schueler.ObjectState(), posPK);
            EXPECT_EQ(schueler.Nachname(), "Nachname" + schueler.OID().AsString());
        }
        return z;
    };

    schuelerHinzu(1);
    zaehle(); // the first open reads the server's version and the catalogues, once per program run
    const TZaehlung wenige = zaehle();
    schuelerHinzu(3);
    const TZaehlung viele = zaehle();
    EXPECT_EQ(viele.Knoten, wenige.Knoten + 6) << "every added pupil has its node";
    EXPECT_EQ(viele.Baum, wenige.Baum) << "opening the tree";
    EXPECT_EQ(viele.Schluessel, wenige.Schluessel) << "a group's year records by key";
}

// The tree opens the school-year list by itself and a year only when it is expanded: opening the tree and the
// current year down to its pupils reads that year alone, so it sends as many statements with many years kept as
// with few, and shows the same nodes.
TEST_F(NavigationTreeContentTest, OpeningTheCurrentYearSendsAsManyStatementsWhateverTheYearsKept) {
    int naechster = 900;
    // A year with one branch, one group and two pupils; the running year 20 gets the same below its branch 21.
    const auto klasseMitZweien = [&](int gliederung) {
        const int gruppe = naechster++;
        Exec(QStringLiteral("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES "
                            "(%1, '7a', 7, %2)")
                 .arg(gruppe)
                 .arg(gliederung));
        for (int i = 0; i < 2; ++i, ++naechster) {
            Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES "
                                "(%1, 'Rufname%1', 'Nachname%1', 'w')")
                     .arg(naechster));
            Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (%1)").arg(naechster));
            Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (%1, %2, %3, 0)")
                     .arg(naechster + 10000)
                     .arg(naechster)
                     .arg(gruppe));
        }
    };
    const auto jahrHinzu = [&](int n) {
        const int jahr = naechster++, gliederung = naechster++;
        Exec(QStringLiteral("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (%1, '%2/%3', 0)")
                 .arg(jahr)
                 .arg(2000 + n)
                 .arg(1 + n, 2, 10, QLatin1Char('0')));
        Exec(QStringLiteral("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (%1, 31, %2)")
                 .arg(gliederung)
                 .arg(jahr));
        klasseMitZweien(gliederung);
    };
    struct TZaehlung {
        int Anweisungen = 0;
        QStringList Knoten;
    };
    const auto zaehle = [&] {
        TZaehlung z;
        TFrischerBaum baum(FLog);
        TVirtualObjectTree& tree = baum.tree;
        // What the view shows: the nodes open at the start, and the running year opened down to its pupils.
        std::function<void(TObjectTreeNode*, bool)> zeige = [&](TObjectTreeNode* node, bool ganz) {
            z.Knoten << tree.Model().data(tree.Model().IndexOf(node)).toString();
            const auto* jahr = qobject_cast<const TSchuljahr*>(node->Object());
            ganz = ganz || (jahr && jahr->Aktuell());
            if (!ganz && !node->IsExpandedAtStart())
                return;
            tree.Model().InitChildren(node);
            for (int i = 0; i < node->ChildCount(); ++i)
                zeige(node->Child(i), ganz);
        };
        for (int row = 0; row < tree.Model().rowCount(); ++row)
            zeige(tree.Model().NodeOf(tree.Model().index(row, 0)), false);
        z.Anweisungen = SentStatements();
        return z;
    };

    klasseMitZweien(21);
    zaehle(); // the first open reads the server's version and the catalogues, once per program run
    const TZaehlung wenige = zaehle();
    for (int n = 0; n < 7; ++n)
        jahrHinzu(n);
    const TZaehlung viele = zaehle();
    ASSERT_TRUE(wenige.Knoten.contains(QStringLiteral("Nachname901, Rufname901")))
        << wenige.Knoten.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(viele.Knoten.size(), wenige.Knoten.size() + 7) << "one node more for each year, none below it";
    EXPECT_EQ(viele.Anweisungen, wenige.Anweisungen);
}

TEST(NavigationTreeImagesTest, GenderAndStatusPickTheImages) {
    struct Case {
        int geschlecht, schueler, lehrer;
    } genders[] = {{0, 17, 17}, {1, 11, 18}, {2, 10, 9}, {3, -1, -1}};
    for (const Case& c : genders) {
        EXPECT_EQ(TNavigationTreeContent::SchuelerImage(c.geschlecht), c.schueler) << c.geschlecht;
        EXPECT_EQ(TNavigationTreeContent::LehrerImage(c.geschlecht), c.lehrer) << c.geschlecht;
    }
    const int expected[] = {-1, 13, 13, 13, 16, 14, 14, 14, 15, 15, -1, 15, 15, -1, -1};
    for (int status = 0; status < 15; ++status)
        EXPECT_EQ(TNavigationTreeContent::StatusStateImage(status), expected[status]) << status;
}

// The pupils of a class stand in the tree as the server's ORDER BY of surname, first name and given names puts
// them (umlauts as their two letters, ß as ss, case and control characters not counting); pupils the server takes
// for equal may stand in either order.
TEST_F(NavigationTreeContentTest, AClassesPupilsStandInTheServersOrderOfNames) {
    // The shared fixture takes the database as its own tests hold it; it only runs statements on it.
    TestDatabase& db = const_cast<TestDatabase&>(Db());
    awkward::Klasse(db);
    awkward::SeltsameKlasse(db);
    awkward::Namensvarianten(db);
    Tree.OnCompareNodes = [] { return BaumSortierung(psAlphabetisch); };
    Content.OpenNavTree();
    const auto kind = [&](const QModelIndex& parent, const QString& caption) {
        Tree.expand(parent);
        for (int row = 0; row < Tree.Model().rowCount(parent); ++row)
            if (Tree.Model().data(Tree.Model().index(row, 0, parent)).toString() == caption)
                return Tree.Model().index(row, 0, parent);
        ADD_FAILURE() << "no " << caption.toStdString() << " among " << Children(parent).join('|').toStdString();
        return QModelIndex();
    };
    const QModelIndex zweig = kind(kind(At({0, 2}), QStringLiteral("2025/26")), QStringLiteral("OBS"));
    for (const auto& [gruppe, caption] : {std::pair{211, "7c"}, std::pair{212, "7d"}}) {
        const QModelIndex klasse = kind(zweig, QString::fromLatin1(caption));
        Tree.expand(klasse);
        std::map<QString, int> rang; // pupil -> the server's rank (equal names share one)
        for (const QString& paar :
             Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Id, ':', r)) FROM (SELECT p.Id, DENSE_RANK() OVER "
                                   "(ORDER BY p.Nachname, p.Rufname, p.Vornamen) AS r FROM jahrgangsdaten j JOIN "
                                   "person p ON p.Id = j.SchuelerId WHERE j.GruppeId = %1) x")
                        .arg(gruppe))
                 .split(','))
            rang[paar.section(':', 0, 0)] = paar.section(':', 1, 1).toInt();
        ASSERT_EQ(Tree.Model().rowCount(klasse), int(rang.size())) << caption;
        QStringList reihe;
        int vorher = 0;
        for (int row = 0; row < Tree.Model().rowCount(klasse); ++row) {
            auto* jgd = qobject_cast<TAktiveJahrgangsdaten*>(
                Tree.GetDataObject(Tree.Model().NodeOf(Tree.Model().index(row, 0, klasse))));
            ASSERT_TRUE(jgd && jgd->GetSchueler());
            const int r = rang[jgd->GetSchueler()->OID().AsString()];
            reihe << QStringLiteral("%1 %2").arg(r).arg(jgd->GetSchueler()->Nachname());
            EXPECT_LE(vorher, r) << caption << " row " << row;
            vorher = r;
        }
        EXPECT_TRUE(!HasFailure()) << caption << ": " << reihe.join('|').toStdString();
    }
}

} // namespace
} // namespace verko::test
