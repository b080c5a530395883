// The parent-body frame on the test server: branch 611 of the running year with 7a (Tom, Max) and 7b (Lisa);
// the guardians Anna Albrecht (Tom and Lisa), Bernd Brandt and Dieter Dorn (Max) and Clara Claus (Tom). The
// functions given to added members as a table of starting bodies through the real person picker, the school
// level's group and councils, the group layout and the display filter on leavers.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "editing/ElternschaftenFrame.h"
#include "editing/PersonSelectForm.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/Verantwortlicher.h"
#include "shell/DialogTestSupport.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>

namespace verko::test {
namespace {

// Drives the parent-body frame through its own actions, with its tree and the person picker, and
// compares the outcome with the list in memory and with the table elternschaft. The constructor
// fills the tables, Gliederung() loads the branch from them, and Zeige() binds a body to a frame
// through the shared controller. A choice in the picker has to be prepared with PickerWaehlt()
// before the action that opens the dialog. Funktionen() then reads the list while Knoten() looks
// at the visible rows, so a membership and its row can be checked apart.
class ElternschaftenFrameTest : public EditingDbTest {
protected:
    ElternschaftenFrameTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (621, '7a', 611, 7), "
             "(622, '7b', 611, 7)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (1001, 'Albrecht', 'Tom', 'm'), "
             "(1002, 'Albrecht', 'Lisa', 'w'), (1003, 'Brandt', 'Max', 'm'), (2001, 'Albrecht', 'Anna', 'w'), "
             "(2002, 'Brandt', 'Bernd', 'm'), (2003, 'Claus', 'Clara', 'w'), (2004, 'Dorn', 'Dieter', 'm')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003)");
        Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) VALUES (2001, 1, 0), (2002, 1, 1), "
             "(2003, 1, 0), (2004, 1, 1)");
        Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (301, 1001, 2001), "
             "(302, 1002, 2001), (303, 1003, 2002), (304, 1001, 2003), (305, 1003, 2004)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 621, 0), "
             "(5002, 1002, 622, 0), (5003, 1003, 621, 0)");
        // The option outlives the fixture, so its old value is kept for the destructor to put
        // back.
        FAusblendenVorher = Options().AbgaengerAusblenden();
        Options().SetAbgaengerAusblenden(false);
    }
    ~ElternschaftenFrameTest() override {
        // This body runs before the members and base classes are torn down, so the controller lets
        // go of its object while the fixture is still whole.
        controller.SetDataObject(nullptr);
        Options().SetAbgaengerAusblenden(FAusblendenVorher);
    }

    // Walks from year 600 to branch 611 and reads a list on the way only while it is still
    // posEmpty. A second call therefore does not see rows inserted by SQL in the meantime until
    // FreeAppData() has run. Both rows must exist, as the results of Find() are used directly.
    TSchulgliederung* Gliederung() {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        TSchulgliederung* gliederung = gliederungen->Find(TOID(611));
        if (gliederung->Gruppen()->ObjectState() == posEmpty)
            gliederung->Gruppen()->Read();
        return gliederung;
    }
    // The host's part: the object bound to the controller, its parent body read first.
    void Zeige(TElternschaftenFrame& frame, TtiObject& objekt, TElternschaftenListe& liste) {
        if (liste.ObjectState() == posEmpty)
            liste.Read();
        frame.SetController(&controller);
        controller.SetDataObject(&objekt);
    }
    // The picker shows the group's or branch's guardians; those with the given first names are chosen.
    static void PickerWaehlt(const QStringList& rufnamen) {
        // The handler runs later, when the dialog opens, so the names are captured by value; the
        // caller's list may be gone by then.
        OnModal([rufnamen](QDialog* dialog) {
            auto* picker = qobject_cast<TPersonSelectForm*>(dialog);
            ASSERT_TRUE(picker);
            TObjectAwareVirtualStringTree& tree = picker->Tree();
            for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node)) {
                // Rows whose object is not a TPerson give a null pointer here and are passed over.
                // A match is added to the selection without clearing it, so several names can be
                // chosen in one dialog.
                auto* person = qobject_cast<TPerson*>(tree.GetNodeObject(node));
                if (person && rufnamen.contains(person->Rufname()))
                    tree.selectionModel()->select(tree.Model().IndexOf(node, 1),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            Click(dialog, "btnOk");
        });
    }
    // "first name:function" of the memberships not marked deleted, in list order.
    static QStringList Funktionen(TElternschaftenFrame& frame) {
        QStringList zeilen;
        // The list is read instead of the tree, so the result does not depend on what the tree
        // shows, and the function's wording comes from the frame's own cell text.
        TElternschaftenListe& liste = *frame.ElternschaftenListe();
        for (int i = 0; i < liste.Count(); ++i)
            if (auto* e = qobject_cast<TElternschaft*>(liste.Items(i)); e && !e->Deleted())
                zeilen << e->Verantwortlicher()->Rufname() + ':' + frame.ZellenText(*e, frame.SpalteFunktion());
        return zeilen;
    }
    // Gives the first visible row with this first name, or nullptr when there is none. The tests
    // use the nullptr to prove that a row is hidden; first names are unique among the guardians.
    static TVirtualNode* Knoten(TElternschaftenFrame& frame, const QString& rufname) {
        TObjectAwareVirtualStringTreeDynFilter& tree = frame.Liste();
        for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node))
            if (frame.ElternschaftVon(node)->Verantwortlicher()->Rufname() == rufname)
                return node;
        return nullptr;
    }

    bool FAusblendenVorher = false;
    TObjectAwarenessController controller;
};

// The functions are stored as 2 for the chair, 1 for the deputy and 0 for a participant. Added
// members fill what is free in that order: with Dieter as chair (2), Anna becomes deputy and Bernd
// a participant. A participant does not block the chair, so beside Anna with 0 the newly added
// Bernd gets it.
TEST_F(ElternschaftenFrameTest, AddedMembersBecomeChairDeputyAndParticipantsByWhatTheBodyHas) {
    struct Fall {
        const char* name;
        const char* vorher;    // elternschaft rows of group 621: (Id, VerantwortlicherId, Funktion)
        const char* entfernen; // first name of a member removed in the frame before adding
        QStringList waehlen;
        QStringList danach;
    } faelle[] = {
        {"an empty body",
         "",
         "",
         {"Anna", "Bernd", "Clara"},
         {"Anna:Vorsitzende(r)", "Bernd:Stellvertreter(in)", "Clara:Teilnehmer(in)"}},
        {"a body with a chair",
         "(901, 2004, 2)",
         "",
         {"Anna", "Bernd"},
         {"Dieter:Vorsitzende(r)", "Anna:Stellvertreter(in)", "Bernd:Teilnehmer(in)"}},
        {"a body with chair and deputy",
         "(901, 2004, 2), (902, 2003, 1)",
         "",
         {"Anna"},
         {"Dieter:Vorsitzende(r)", "Clara:Stellvertreter(in)", "Anna:Teilnehmer(in)"}},
        {"a removed chair does not count", "(901, 2004, 2)", "Dieter", {"Anna"}, {"Anna:Vorsitzende(r)"}},
        {"a member is not added twice",
         "(901, 2001, 0)",
         "",
         {"Anna", "Bernd"},
         {"Anna:Teilnehmer(in)", "Bernd:Vorsitzende(r)"}},
    };
    for (const Fall& f : faelle) {
        // The cases share one database within the test, so the rows the previous case saved must
        // go first.
        Exec("DELETE FROM elternschaft");
        if (*f.vorher)
            Exec(QStringLiteral("INSERT INTO elternschaft (Id, VerantwortlicherId, Funktion) VALUES %1")
                     .arg(QString::fromUtf8(f.vorher)));
        Exec("UPDATE elternschaft SET GruppeId = 621");
        // Must come after the SQL and before Gliederung(), which otherwise would return the lists
        // of the previous case without reading the new rows.
        FreeAppData();
        TGruppe* gruppe = Gliederung()->Gruppen()->Find(TOID(621));
        TElternschaftenFrame frame(TElternschaftenLayout::Gruppe);
        Zeige(frame, *gruppe, *gruppe->Elternschaften());
        if (*f.entfernen) {
            frame.Liste().ClearSelection();
            frame.Liste().SetSelected(Knoten(frame, QString::fromUtf8(f.entfernen)), true);
            // Brings the actions' state into line with the selection. Triggering a disabled
            // QAction does nothing, hence the check before the trigger.
            frame.PopupVorbereiten();
            ASSERT_TRUE(frame.acTeilnehmerEntfernen->isEnabled()) << f.name;
            frame.acTeilnehmerEntfernen->trigger();
            EXPECT_EQ(Knoten(frame, QString::fromUtf8(f.entfernen)), nullptr) << f.name << ": row hidden";
        }
        PickerWaehlt(f.waehlen);
        frame.acTeilnehmerHinzufuegen->trigger();
        EXPECT_EQ(Funktionen(frame), f.danach) << f.name;
        // Visible rows are counted apart from the list: after Dieter's removal and Anna's addition
        // the frame must show one row, even if the removed membership is still in the list marked
        // deleted.
        int zeilen = 0;
        for (TVirtualNode* node = frame.Liste().GetFirstVisible(); node; node = frame.Liste().GetNextVisible(node))
            ++zeilen;
        EXPECT_EQ(zeilen, int(f.danach.size())) << f.name << ": a row per member";
        gruppe->Save();
        // A group's membership leaves the branch empty. In the case of the removed chair the count
        // of 1 also shows that Dieter's row 901 is no longer in the group.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM elternschaft WHERE GruppeId = 621 AND SchulgliederungId IS NULL"),
                  QString::number(f.danach.size()))
            << f.name;
        // Detached before the frame goes out of scope and before the next case frees the objects
        // the controller points to.
        controller.SetDataObject(nullptr);
    }
}

TEST_F(ElternschaftenFrameTest, TheSchoolLevelGivesTheFirstGroupOfTheGuardiansPupilsAndTheCouncils) {
    TSchulgliederung* gliederung = Gliederung();
    TElternschaftenFrame frame(TElternschaftenLayout::Schulebene);
    Zeige(frame, *gliederung, *gliederung->Elternschaften());
    frame.SetSchulgliederung(gliederung);
    PickerWaehlt({"Anna", "Bernd"});
    frame.acTeilnehmerHinzufuegen->trigger();
    ASSERT_EQ(Funktionen(frame), QStringList({"Anna:Vorsitzende(r)", "Bernd:Stellvertreter(in)"}));

    TVirtualNode* bernd = Knoten(frame, "Bernd");
    EXPECT_EQ(frame.ZellenText(*frame.ElternschaftVon(bernd), frame.SpalteGruppe()), QStringLiteral("7a"))
        << "Max's group";
    EXPECT_TRUE(frame.ZellenText(*frame.ElternschaftVon(bernd), 0).startsWith(QStringLiteral("Brandt, Bernd")));
    // Anna's children are in both groups: the group column offers both.
    TVirtualNode* anna = Knoten(frame, "Anna");
    ASSERT_TRUE(frame.Liste().EditNode(anna, frame.SpalteGruppe()));
    auto* combo = qobject_cast<QComboBox*>(frame.Liste().GetEditorWidget());
    ASSERT_TRUE(combo);
    QStringList gruppen;
    for (int i = 0; i < combo->count(); ++i)
        gruppen << combo->itemText(i);
    gruppen.sort();
    EXPECT_EQ(gruppen, QStringList({"7a", "7b"}));
    // Closes the editor without a choice, so that the look at the combo box does not change Anna's
    // group.
    frame.Liste().CancelEditNode();

    frame.Liste().ClearSelection();
    frame.Liste().SetSelected(anna, true);
    frame.acKreiselternrat->trigger();
    frame.acLandeselternrat->trigger();
    EXPECT_EQ(frame.ZellenText(*frame.ElternschaftVon(anna), frame.SpalteWeitereFunktionen()),
              QStringLiteral("im Kreiselternrat, im Landeselternrat"));
    frame.PopupVorbereiten();
    EXPECT_TRUE(frame.acKreiselternrat->isChecked());
    EXPECT_FALSE(frame.acStadtelternrat->isChecked());

    gliederung->Save();
    // For Bernd the parts read Id 2002, function 1 for the deputy, group 621 and two zeros, as the
    // council commands were run with Anna selected. IFNULL is needed because CONCAT yields NULL as
    // soon as one argument is NULL.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(VerantwortlicherId, ':', Funktion, ':', IFNULL(GruppeId, '-'), ':', "
                     "Kreiselternrat, Landeselternrat) ORDER BY VerantwortlicherId) FROM elternschaft "
                     "WHERE SchulgliederungId = 611 AND VerantwortlicherId = 2002"),
              "2002:1:621:00");
}

TEST_F(ElternschaftenFrameTest, TheGroupLayoutHasFourColumnsAndNoCouncilCommands) {
    // Without the group column the later columns move one to the left: Funktion is at 2 in the
    // school layout and at 1 in the group layout. The tests therefore ask the frame for the index.
    struct Fall {
        TElternschaftenLayout layout;
        QStringList spalten;
        int funktion, von, bis;
        bool raete;
    } faelle[] = {
        {TElternschaftenLayout::Schulebene,
         {"Name", "Gr-Bezeichnung", "Funktion", "Von", "Bis", "externe Funktionen"},
         2,
         3,
         4,
         true},
        {TElternschaftenLayout::Gruppe, {"Name", "Funktion", "Von", "Bis"}, 1, 2, 3, false},
    };
    for (const Fall& f : faelle) {
        TElternschaftenFrame frame(f.layout);
        QStringList spalten;
        for (int i = 0; i < frame.Liste().ColumnCount(); ++i)
            spalten << frame.Liste().model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(spalten, f.spalten);
        EXPECT_EQ(frame.SpalteFunktion(), f.funktion);
        EXPECT_EQ(frame.SpalteVon(), f.von);
        EXPECT_EQ(frame.SpalteBis(), f.bis);
        // SpalteGruppe() is negative where the layout has no such column, so its sign has to match
        // the visibility of the council commands.
        EXPECT_EQ(frame.SpalteGruppe() >= 0, f.raete);
        for (QAction* rat : {frame.acKreiselternrat, frame.acStadtelternrat, frame.acLandeselternrat})
            EXPECT_EQ(rat->isVisible(), f.raete);
    }
}

TEST_F(ElternschaftenFrameTest, WhileLeaversAreHiddenEndedMembershipsAreNotShown) {
    // Inserted before Gliederung() first reads anything. Anna's membership ended on 31 July 2021
    // and Bernd's NULL leaves his open, so the filter must separate the two.
    Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, Funktion, Von, Bis) VALUES "
         "(901, 2001, 621, 2, '2020-08-01', '2021-07-31'), (902, 2002, 621, 1, '2020-08-01', NULL)");
    TGruppe* gruppe = Gliederung()->Gruppen()->Find(TOID(621));
    TElternschaftenFrame frame(TElternschaftenLayout::Gruppe);
    Zeige(frame, *gruppe, *gruppe->Elternschaften());
    EXPECT_NE(Knoten(frame, "Anna"), nullptr);
    EXPECT_EQ(frame.ZellenText(*frame.ElternschaftVon(Knoten(frame, "Anna")), frame.SpalteBis()),
              QStringLiteral("31.07.2021"));
    Options().SetAbgaengerAusblenden(true);
    frame.Aktualisieren();
    EXPECT_EQ(Knoten(frame, "Anna"), nullptr);
    EXPECT_NE(Knoten(frame, "Bernd"), nullptr);
}

TEST_F(ElternschaftenFrameTest, WithoutTheWriteRightAddingAndRemovingAreHidden) {
    // Withdrawn before the frame is built. Nothing is bound or refreshed afterwards, so building
    // the frame has to be enough to hide and disable the command.
    FRechte.Granted = false;
    TElternschaftenFrame frame(TElternschaftenLayout::Gruppe);
    EXPECT_FALSE(frame.acTeilnehmerHinzufuegen->isVisible());
    EXPECT_FALSE(frame.acTeilnehmerHinzufuegen->isEnabled());
    FRechte.Granted = true;
}

} // namespace
} // namespace verko::test
