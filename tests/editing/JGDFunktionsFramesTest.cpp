// The pupil-function frames of a branch and of a group and their pupil picker, on the test server with one school
// year: branch 611 (Realschule) with 7a (Adam class speaker, Berta deputy, Carl school speaker, Dora only in the
// state council, Emil and the leaver Fritz without function) and 7b (Gina, Hugo); branch 612 (upper secondary)
// with E1 (Hans representative, Ida), E2 (Jan), both grade 11, and Q1 (Kai, grade 12); branch 613 whose only
// pupil Lena has left as school speaker. The display rules as tables, the adding rule through the scripted
// picker, the picker's offer, the removal rules, the saves and the reset.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/JGDGruppenfunktionsFrame.h"
#include "editing/JGDSchulgliederungsfunktionsFrame.h"
#include "editing/JGDSelectForm.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/JGDListe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/JGDSListeForKlassensprecher.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "shell/DialogTestSupport.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>

namespace verko::test {
namespace {

// Holds one branch frame and one group frame over the same school. The helpers take the common
// base TJGDFunktionsFrameBasis, so the tests read rows and nodes of either frame in the same way.
// Both frames get their objects from the shared model, so what one test step changes in a pupil is
// seen by the other frame too.
class JGDFunktionsFramesTest : public EditingDbTest {
protected:
    JGDFunktionsFramesTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14), "
             "(23, 'Gymnasiale Oberstufe', 'GO', 23)");
        // The value 0 keeps deputies out of the branch list of school type 14. The first test
        // switches it to 1 to bring Berta in.
        Exec("INSERT INTO schulformvorgaben (Id, Schulform, StellVInSchuelerRat) VALUES (20, 14, 0)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600), (612, 23, 600), "
             "(613, 14, 600)");
        // The groups of branch 612 carry Klassenverbandart 2, and for them the group frame shows
        // the representatives of the whole grade. Groups with 0 show their own class speakers.
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe, Klassenverbandart) VALUES "
             "(621, '7a', 611, 7, 0), (622, '7b', 611, 7, 0), (631, 'E1', 612, 11, 2), (632, 'E2', 612, 11, 2), "
             "(633, 'Q1', 612, 12, 2), (641, '10a', 613, 10, 0)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (1001, 'Albers', 'Adam', 'm'), "
             "(1002, 'Bode', 'Berta', 'w'), (1003, 'Conrad', 'Carl', 'm'), (1004, 'Dorn', 'Dora', 'w'), "
             "(1005, 'Ebert', 'Emil', 'm'), (1006, 'Fink', 'Fritz', 'm'), (1007, 'Graf', 'Gina', 'w'), "
             "(1008, 'Haas', 'Hugo', 'm'), (1011, 'Hahn', 'Hans', 'm'), (1012, 'Igel', 'Ida', 'w'), "
             "(1013, 'Jung', 'Jan', 'm'), (1014, 'Kern', 'Kai', 'm'), (1021, 'Lang', 'Lena', 'w')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003), (1004), (1005), (1006), (1007), (1008), "
             "(1011), (1012), (1013), (1014), (1021)");
        // After Status come the four functions. Status 4 marks the leavers: Fritz (5006) has a 1
        // in Kreisschuelerrat, so it is his leaving alone that keeps him off the list of branch
        // 611. Lena (5021) is also a leaver, but the sole pupil of branch 613, and is therefore
        // shown there.
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Klassensprecher, Schuelersprecher, "
             "Kreisschuelerrat, Landesschuelerrat) VALUES "
             "(5001, 1001, 621, 0, 1, 0, 0, 0), (5002, 1002, 621, 0, 2, 0, 0, 0), (5003, 1003, 621, 0, 0, 1, 0, 0), "
             "(5004, 1004, 621, 0, 0, 0, 0, 1), (5005, 1005, 621, 0, 0, 0, 0, 0), (5006, 1006, 621, 4, 0, 0, 1, 0), "
             "(5007, 1007, 622, 0, 0, 0, 0, 0), (5008, 1008, 622, 0, 0, 0, 0, 0), "
             "(5011, 1011, 631, 0, 1, 0, 0, 0), (5012, 1012, 631, 0, 0, 0, 0, 0), (5013, 1013, 632, 0, 0, 0, 0, 0), "
             "(5014, 1014, 633, 0, 0, 0, 0, 0), (5021, 1021, 641, 4, 0, 1, 0, 0)");
    }
    // The frames let go of their content in the body, before they and the base part of the fixture
    // are destroyed.
    ~JGDFunktionsFramesTest() override {
        sg.SetContent(nullptr);
        gr.SetContent(nullptr);
    }

    // Walks from the year to the branch and reads just the lists that are still posEmpty. Repeated
    // calls therefore return the same objects with their unsaved changes, until FreeAppData()
    // drops the model; after that an earlier pointer must no longer be used. Find is used
    // unchecked, so the identifier must be one of the constructor's.
    TSchulgliederung* Gliederung(qint64 id) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        TSchulgliederung* gliederung = gliederungen->Find(TOID(id));
        if (gliederung->Gruppen()->ObjectState() == posEmpty)
            gliederung->Gruppen()->Read();
        return gliederung;
    }
    // The group is searched in the given branch alone, so both identifiers have to belong
    // together: 621 and 622 to 611, 631 to 633 to 612, and 641 to 613.
    TGruppe* Gruppe(qint64 gliederungId, qint64 id) { return Gliederung(gliederungId)->Gruppen()->Find(TOID(id)); }

    // The first names of the rows, in row order.
    static QStringList Namen(TJGDFunktionsFrameBasis& frame) {
        QStringList namen;
        for (TJGD* jgd : frame.Zeilen())
            namen << jgd->GetSchueler()->Rufname();
        return namen;
    }
    // The node of the pupil with that first name among the rows; nullptr when it is not a row.
    static TVirtualNode* Knoten(TJGDFunktionsFrameBasis& frame, const QString& rufname) {
        // The first names in the constructor are all different, so the first match is the right
        // one. Tests that use the node without a check name pupils who are rows at that moment.
        TObjectAwareVirtualStringTreeDynFilter& tree = frame.Tree();
        for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node))
            if (frame.JGDVon(node)->GetSchueler()->Rufname() == rufname)
                return node;
        return nullptr;
    }
    // The picker shows: `pruefen` sees it, then the rows of the given first names are selected and OK pressed
    // (Abbrechen for none).
    static void PickerWaehlt(const QStringList& rufnamen, std::function<void(TJGDSelectForm&)> pruefen = {}) {
        // Must be called before the action that opens the picker. The lambda runs after this
        // method has returned, so it holds copies of both parameters; references to them would be
        // dangling by then.
        OnModal([rufnamen, pruefen](QDialog* dialog) {
            auto* picker = qobject_cast<TJGDSelectForm*>(dialog);
            ASSERT_TRUE(picker);
            // The check sees the picker as it opened, before any row is selected. Without a check
            // the function object is empty and tests as false.
            if (pruefen)
                pruefen(*picker);
            TObjectAwareVirtualStringTreeDynFilter& tree = picker->Tree();
            for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node)) {
                auto* jgd = qobject_cast<TJGD*>(tree.GetNodeObject(node));
                // Select without clearing lets the rows add up over the loop, and Rows extends the
                // index in column 1 to the whole line. Column 1 is used because column 0 is hidden
                // in this picker.
                if (jgd && rufnamen.contains(jgd->GetSchueler()->Rufname()))
                    tree.selectionModel()->select(tree.Model().IndexOf(node, 1),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            // An empty list of names means cancelling, which is how the tests look into the picker
            // without changing anything.
            Click(dialog, rufnamen.isEmpty() ? "btnAbbrechen" : "btnOk");
        });
    }
    // The first names of the offered pupils in row order. Unlike in PickerWaehlt the cast is not
    // checked, so it expects every visible row to hold a pupil's yearly record.
    static QStringList Angeboten(TJGDSelectForm& picker) {
        QStringList namen;
        TObjectAwareVirtualStringTreeDynFilter& tree = picker.Tree();
        for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node))
            namen << qobject_cast<TJGD*>(tree.GetNodeObject(node))->GetSchueler()->Rufname();
        return namen;
    }

    TJGDSchulgliederungsfunktionsFrame sg;
    TJGDGruppenfunktionsFrame gr;
};

// Berta is the pupil who tells the first two cases apart: as class deputy she is listed when
// StellVInSchuelerRat is 1 and left out when it is 0. Emil holds no function and Fritz has left,
// so neither appears in the 611 cases.
TEST_F(JGDFunktionsFramesTest, TheBranchListShowsFunctionHoldersDeputiesByTheSchoolTypeAndLeaversOnlyWhenAllLeft) {
    struct Fall {
        const char* name;
        qint64 gliederung;
        bool stellvertreterImRat;
        QStringList zeilen;
    } faelle[] = {
        {"deputies not in the council", 611, false, {"Adam", "Carl", "Dora"}},
        {"deputies in the council", 611, true, {"Adam", "Berta", "Carl", "Dora"}},
        {"every pupil has left", 613, false, {"Lena"}},
    };
    for (const Fall& f : faelle) {
        Exec(QStringLiteral("UPDATE schulformvorgaben SET StellVInSchuelerRat = %1").arg(int(f.stellvertreterImRat)));
        // Dropping the model after the UPDATE makes Gliederung() read everything again, with the
        // new setting. The frame must not hold a branch at this point, which the
        // SetContent(nullptr) at the end of the loop takes care of.
        FreeAppData();
        sg.SetContent(Gliederung(f.gliederung));
        EXPECT_EQ(Namen(sg), f.zeilen) << f.name;
        // True just for branch 613, where the one pupil has status 4; in 611 Fritz has left but
        // seven others have not.
        EXPECT_EQ(sg.AlleAbgegangen(), f.gliederung == 613) << f.name;
        sg.SetContent(nullptr);
    }
}

// The five columns are the name with the state council note, the group with the class function,
// and then the school, district and city functions. Adam's class function thus appears beside his
// group, while the school speaker column stays empty for him.
TEST_F(JGDFunktionsFramesTest, TheBranchTextsNameTheGroupFunctionAndTheStateCouncil) {
    sg.SetContent(Gliederung(611));
    struct Fall {
        const char* rufname;
        QStringList texte;
    } faelle[] = {
        {"Adam", {"Albers, Adam", "7a (Klassensprecher(in))", "", "", ""}},
        {"Carl", {"Conrad, Carl", "7a", "Schülersprecher(in)", "", ""}},
        {"Dora", {"Dorn, Dora (im Landesschülerrat)", "7a", "", "", ""}},
    };
    for (const Fall& f : faelle) {
        TVirtualNode* node = Knoten(sg, QString::fromUtf8(f.rufname));
        ASSERT_TRUE(node) << f.rufname;
        QStringList texte;
        for (int column = 0; column < 5; ++column)
            texte << sg.ZellenText(node, column);
        EXPECT_EQ(texte, f.texte) << f.rufname;
    }
    // The functions are set on the pupil's record directly and the texts asked for again without
    // refilling the frame, so the cells have to follow the record's current values.
    TJGD* carl = sg.JGDVon(Knoten(sg, "Carl"));
    carl->SetKreisschuelerrat(jskrStellvertreter);
    carl->SetStadtschuelerrat(jssrStadtschuelerrat);
    EXPECT_EQ(sg.ZellenText(Knoten(sg, "Carl"), 3), QStringLiteral("Stellv. Kreisschülerrat/rätin"));
    EXPECT_EQ(sg.ZellenText(Knoten(sg, "Carl"), 4), QStringLiteral("Stadtschülerrat/rätin"));
    // The picture is saved just when the variable names a folder; nothing is checked here, so a
    // normal run skips it.
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR")) {
        // As large as its page in the branch frame.
        sg.resize(760, 420);
        sg.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/schuelervertretung.png"));
    }
}

// For E2 the frame lists Hans, who belongs to E1: both groups are grade 11 and share one list, and
// his name carries "(E1)" to tell them apart. Q1 is grade 12 and has no representative, so its
// list is empty. The frame is not cleared between the cases, which also tries the change from a
// class to an upper-secondary group.
TEST_F(JGDFunktionsFramesTest, TheGroupListShowsClassSpeakersAndForUpperSecondaryTheGradesRepresentatives) {
    struct Fall {
        const char* name;
        qint64 gliederung, gruppe;
        QStringList zeilen;
        QString ersteZeile, funktion;
        bool klassenverbandSichtbar;
    } faelle[] = {
        {"a class", 611, 621, {"Adam", "Berta"}, "Albers, Adam", "Klassensprecher(in)", false},
        {"a class without speaker", 611, 622, {}, "", "", false},
        {"an upper-secondary grade", 612, 632, {"Hans"}, "Hahn, Hans (E1)", "Schülervertretung", true},
        {"another upper-secondary grade", 612, 633, {}, "", "", true},
    };
    for (const Fall& f : faelle) {
        gr.SetContent(Gruppe(f.gliederung, f.gruppe));
        EXPECT_EQ(gr.ZeigtSchulgliederungsliste(), f.gliederung == 612) << f.name;
        EXPECT_EQ(Namen(gr), f.zeilen) << f.name;
        EXPECT_EQ(gr.panKlassenverband->isVisibleTo(&gr), f.klassenverbandSichtbar) << f.name;
        // Cases without rows have no first node, so their empty expected texts are not compared.
        if (TVirtualNode* erste = gr.Tree().GetFirstVisible()) {
            EXPECT_EQ(gr.ZellenText(erste, 0), f.ersteZeile) << f.name;
            EXPECT_EQ(gr.ZellenText(erste, 1), f.funktion) << f.name;
        }
    }
}

// The header handler is called directly with a column number instead of clicking on the header.
TEST_F(JGDFunktionsFramesTest, AHeaderClickSortsByTheColumnAndASecondReverses) {
    sg.SetContent(Gliederung(611));
    // Column 2 is empty for Adam and Dora and reads "Schülersprecher(in)" for Carl. Empty text
    // sorts first, and Albers comes before Dorn.
    sg.Tree().OnHeaderClick(sg.Tree(), 2);
    EXPECT_EQ(Namen(sg), QStringList({"Adam", "Dora", "Carl"})) << "no function first, ties by name";
    // The second call on the same column turns the whole order round, the two tied rows included.
    sg.Tree().OnHeaderClick(sg.Tree(), 2);
    EXPECT_EQ(Namen(sg), QStringList({"Carl", "Dora", "Adam"}));
    // A different column starts ascending again. Carl and Dora both show "7a" and keep the order
    // Conrad, Dorn; Adam's longer text follows them.
    sg.Tree().OnHeaderClick(sg.Tree(), 1);
    EXPECT_EQ(Namen(sg), QStringList({"Carl", "Dora", "Adam"})) << "\"7a\" before \"7a (Klassensprecher(in))\"";
    // The group frame sorts names and functions only; a click elsewhere keeps the order.
    gr.SetContent(Gruppe(611, 621));
    // "Klassensprecher(in)" sorts before "Stellv. Klassensprecher(in)", so Adam stays in front of
    // Berta until the second click.
    gr.Tree().OnHeaderClick(gr.Tree(), 1);
    EXPECT_EQ(Namen(gr), QStringList({"Adam", "Berta"}));
    gr.Tree().OnHeaderClick(gr.Tree(), 1);
    EXPECT_EQ(Namen(gr), QStringList({"Berta", "Adam"}));
}

// A class gets one speaker at most from adding. In 7b nobody holds the function, so Gina becomes
// speaker and Hugo deputy; in 7a Adam already has it, so Carl and Emil both become deputies. In
// grade 11 there are no deputies: Ida and Jan represent it just as Hans does.
TEST_F(JGDFunktionsFramesTest, AddedPupilsOfAClassGetOneSpeakerTheRestDeputiesAndUpperSecondaryAllRepresent) {
    struct Fall {
        const char* name;
        qint64 gliederung, gruppe;
        QStringList waehlen;
        QStringList zeilen;
        QStringList funktionen;
    } faelle[] = {
        {"a class without speaker",
         611,
         622,
         {"Gina", "Hugo"},
         {"Gina", "Hugo"},
         {"Klassensprecher(in)", "Stellv. Klassensprecher(in)"}},
        {"a class with a speaker",
         611,
         621,
         {"Carl", "Emil"},
         {"Adam", "Berta", "Carl", "Emil"},
         {"Klassensprecher(in)", "Stellv. Klassensprecher(in)", "Stellv. Klassensprecher(in)",
          "Stellv. Klassensprecher(in)"}},
        {"an upper-secondary grade",
         612,
         632,
         {"Ida", "Jan"},
         {"Hans", "Ida", "Jan"},
         {"Schülervertretung", "Schülervertretung", "Schülervertretung"}},
    };
    for (const Fall& f : faelle) {
        gr.SetContent(Gruppe(f.gliederung, f.gruppe));
        // The scripted answer has to be in place before the trigger below, which does not return
        // until the picker has closed.
        PickerWaehlt(f.waehlen);
        gr.acJGDHinzufuegen->trigger();
        EXPECT_EQ(Namen(gr), f.zeilen) << f.name;
        QStringList funktionen;
        for (TVirtualNode* node = gr.Tree().GetFirstVisible(); node; node = gr.Tree().GetNextVisible(node))
            funktionen << gr.ZellenText(node, 1);
        EXPECT_EQ(funktionen, f.funktionen) << f.name;
        EXPECT_TRUE(gr.IstGeaendert()) << f.name;
        // Looks at the added pupils alone; the flag of those who were rows before is left out of
        // the check.
        for (TJGD* jgd : gr.Zeilen()) {
            if (f.waehlen.contains(jgd->GetSchueler()->Rufname())) {
                EXPECT_TRUE(jgd->Sichtbar) << f.name;
            }
        }
    }
}

// The number in the title counts more than is offered: 6 is the whole of 7a, 3 the whole of grade
// 11 and 8 the whole of branch 611, with leavers and function holders included. What counts as a
// function depends on the frame. Carl, the school speaker, is offered to the class, while Adam and
// Berta, who hold class functions, are offered to the branch.
TEST_F(JGDFunktionsFramesTest, ThePickerOffersCurrentPupilsWithoutFunctionOfTheListsLevelAndTheGroupsGrade) {
    struct Fall {
        const char* name;
        bool gruppenFrame;
        qint64 gliederung, gruppe;
        QString titel;
        QStringList angeboten;
        bool gruppeSpalte;
        int breite;
    } faelle[] = {
        {"a class", true, 611, 621, "Schüler auswählen (6)", {"Carl", "Dora", "Emil"}, false, 280},
        {"an upper-secondary grade", true, 612, 632, "Schüler auswählen (3)", {"Ida", "Jan"}, true, 353},
        {"a branch", false, 611, 0, "Schüler auswählen (8)", {"Adam", "Berta", "Emil", "Gina", "Hugo"}, true, 353},
    };
    for (const Fall& f : faelle) {
        // One arm is cast to the base so that both arms of the conditional have a common type and
        // the result refers to the frame itself.
        TJGDFunktionsFrameBasis& frame = f.gruppenFrame ? static_cast<TJGDFunktionsFrameBasis&>(gr) : sg;
        if (f.gruppenFrame)
            gr.SetContent(Gruppe(f.gliederung, f.gruppe));
        else
            sg.SetContent(Gliederung(f.gliederung));
        PickerWaehlt({}, [&f](TJGDSelectForm& picker) {
            EXPECT_EQ(picker.windowTitle(), f.titel) << f.name;
            EXPECT_EQ(Angeboten(picker), f.angeboten) << f.name;
            // The group column appears where the offered pupils can come from several groups, and
            // the picker is then 353 wide instead of 280. Within a single class it would repeat
            // the same group.
            EXPECT_EQ(!picker.Tree().isColumnHidden(2), f.gruppeSpalte) << f.name;
            EXPECT_TRUE(picker.Tree().isColumnHidden(0)) << f.name;
            EXPECT_EQ(picker.width(), f.breite) << f.name;
        });
        frame.acJGDHinzufuegen->trigger();
        EXPECT_FALSE(frame.IstGeaendert()) << f.name << ": cancelled";
    }
    // Neither a pupil added by hand nor a changed one is offered again.
    sg.SetContent(Gliederung(611));
    PickerWaehlt({"Emil"});
    sg.acJGDHinzufuegen->trigger();
    EXPECT_EQ(Namen(sg), QStringList({"Adam", "Carl", "Dora", "Emil"})) << "added by hand";
    // Setting the flag and taking it back leaves Adam with the values he had when the branch case
    // above offered him. He is still missing from the offer below, so it is the record's changed
    // state that counts and not its values.
    sg.JGDVon(Knoten(sg, "Adam"))->SetLandesschuelerrat(true);
    sg.JGDVon(Knoten(sg, "Adam"))->SetLandesschuelerrat(false);
    PickerWaehlt({}, [](TJGDSelectForm& picker) {
        EXPECT_EQ(Angeboten(picker), QStringList({"Berta", "Gina", "Hugo"}));
    });
    sg.acJGDHinzufuegen->trigger();
}

// "eb" is the start of Ebert, Emil's surname, so the search goes by the surname shown first in the
// list. The picker is cancelled afterwards, as no names are given.
TEST_F(JGDFunktionsFramesTest, TheTypedNameFindsAPupilInThePicker) {
    gr.SetContent(Gruppe(611, 621));
    PickerWaehlt({}, [](TJGDSelectForm& picker) {
        picker.Suchen(QStringLiteral("eb"));
        auto* jgd = qobject_cast<TJGD*>(picker.Tree().GetNodeObject(picker.Tree().FocusedNode()));
        ASSERT_TRUE(jgd);
        EXPECT_EQ(jgd->GetSchueler()->Rufname(), QStringLiteral("Emil"));
    });
    gr.acJGDHinzufuegen->trigger();
}

// What may be removed depends on the frame. In the branch frame Adam's class function is out of
// reach and Dora's state council seat blocks the command, whereas the group frame may take the
// class function from Adam.
TEST_F(JGDFunktionsFramesTest, RemovingClearsTheFramesFunctionsButNotFromStateCouncilMembersOrPureClassSpeakers) {
    sg.SetContent(Gliederung(611));
    struct Fall {
        const char* rufname;
        bool erlaubt;
    } faelle[] = {{"Adam", false}, {"Carl", true}, {"Dora", false}};
    for (const Fall& f : faelle) {
        sg.Tree().SetFocusedNode(Knoten(sg, QString::fromUtf8(f.rufname)));
        // Sets the commands for the row that has the focus, so it must follow SetFocusedNode; a
        // test that leaves it out would see the state of the row before.
        sg.PopupVorbereiten();
        EXPECT_EQ(sg.acJGDEntfernen->isEnabled(), f.erlaubt) << f.rufname;
        EXPECT_EQ(sg.acLandesSchuelerrat->isChecked(), QByteArray(f.rufname) == "Dora") << f.rufname;
    }
    // The loop ended with Dora focused, so Carl has to be chosen again and the commands prepared
    // anew.
    sg.Tree().SetFocusedNode(Knoten(sg, "Carl"));
    // The record is fetched before the removal, since afterwards Carl is no longer a row and
    // Knoten() would return nullptr for him.
    TJGD* carl = sg.JGDVon(sg.Tree().FocusedNode());
    sg.PopupVorbereiten();
    sg.acJGDEntfernen->trigger();
    EXPECT_EQ(carl->Schuelersprecher(), jssKeineFunktion);
    EXPECT_EQ(Namen(sg), QStringList({"Adam", "Dora"}));

    // The state council flag toggles on the focused row.
    sg.Tree().SetFocusedNode(Knoten(sg, "Adam"));
    sg.PopupVorbereiten();
    sg.acLandesSchuelerrat->trigger();
    EXPECT_EQ(sg.ZellenText(Knoten(sg, "Adam"), 0), QStringLiteral("Albers, Adam (im Landesschülerrat)"));

    // This is the same Adam record as above, now with the state council flag set. The flag does
    // not keep the group frame from removing him as class speaker, and Berta, the deputy, is left.
    gr.SetContent(Gruppe(611, 621));
    gr.Tree().SetFocusedNode(Knoten(gr, "Adam"));
    gr.PopupVorbereiten();
    EXPECT_TRUE(gr.acJGDEntfernen->isEnabled());
    gr.acJGDEntfernen->trigger();
    EXPECT_EQ(Namen(gr), QStringList({"Berta"}));
}

TEST_F(JGDFunktionsFramesTest, WithoutTheWriteRightTheCommandsAreHiddenAndNoCellOpens) {
    // Taken away before the branch is set, so the frame is filled without the right.
    FRechte.Granted = false;
    sg.SetContent(Gliederung(611));
    sg.Tree().SetFocusedNode(Knoten(sg, "Carl"));
    sg.PopupVorbereiten();
    EXPECT_FALSE(sg.acJGDHinzufuegen->isVisible());
    EXPECT_FALSE(sg.acJGDEntfernen->isVisible());
    EXPECT_FALSE(sg.Tree().CanEdit(Knoten(sg, "Carl"), 2));
    FRechte.Granted = true;
    // Preparing the commands again is enough to show them once the right is back; the branch need
    // not be set anew.
    sg.PopupVorbereiten();
    EXPECT_TRUE(sg.acJGDHinzufuegen->isVisible());
    EXPECT_TRUE(sg.Tree().CanEdit(Knoten(sg, "Carl"), 2));
    // The group column stays closed even with the right, so the refusal in column 2 above came
    // from the missing right and not from the column.
    EXPECT_FALSE(sg.Tree().CanEdit(Knoten(sg, "Carl"), 1));
}

// Goes through both frames one after the other, since each saves by its own call. The branch part
// stores a function set on the record, the group part the functions that adding handed out.
TEST_F(JGDFunktionsFramesTest, SavingWritesTheFunctionsAndResettingLeavesTheFramesEmpty) {
    sg.SetContent(Gliederung(611));
    PickerWaehlt({"Emil"});
    sg.acJGDHinzufuegen->trigger();
    // Emil held no function before, so this gives him the value that the query for record 5005
    // reads back as 1.
    sg.JGDVon(Knoten(sg, "Emil"))->SetKreisschuelerrat(jskrKreisschuelerrat);
    ASSERT_TRUE(sg.IstGeaendert());
    ASSERT_TRUE(sg.Speichern());
    EXPECT_EQ(Scalar("SELECT Kreisschuelerrat FROM jahrgangsdaten WHERE Id = 5005"), "1");
    EXPECT_FALSE(sg.IstGeaendert());

    gr.SetContent(Gruppe(611, 622));
    PickerWaehlt({"Gina", "Hugo"});
    gr.acJGDHinzufuegen->trigger();
    ASSERT_TRUE(gr.Speichern());
    // Ordered by Id, the records are 5007 for Gina, stored as speaker with 1, and 5008 for Hugo,
    // stored as deputy with 2.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Klassensprecher ORDER BY Id) FROM jahrgangsdaten WHERE GruppeId = 622"),
              "1,2");
    EXPECT_EQ(Namen(gr), QStringList({"Gina", "Hugo"})) << "read again";
    EXPECT_FALSE(gr.IstGeaendert());

    // Neither frame holds a change any more at this point, so the loop below checks that resetting
    // also drops the content and empties the tree.
    sg.Zuruecksetzen();
    gr.Zuruecksetzen();
    for (TJGDFunktionsFrameBasis* frame :
         {static_cast<TJGDFunktionsFrameBasis*>(&sg), static_cast<TJGDFunktionsFrameBasis*>(&gr)}) {
        // The casts in the list above give both pointers one type, which the range loop needs to
        // go over them.
        EXPECT_EQ(frame->Content(), nullptr);
        EXPECT_EQ(frame->Tree().RootNodeCount(), 0);
        EXPECT_FALSE(frame->IstGeaendert());
    }
}

// Follows the box in both directions: clicks change the group's kind at once, without a save, and
// a kind set on the group shows in the box when the group is given to the frame.
TEST_F(JGDFunktionsFramesTest, TheUpperSecondaryClassAssociationBoxSetsTheGroupsKind) {
    TGruppe* e1 = Gruppe(612, 631);
    gr.SetContent(e1);
    EXPECT_FALSE(gr.chkSEK2Klassenverband->isChecked());
    gr.chkSEK2Klassenverband->click();
    EXPECT_EQ(e1->Klassenverbandart(), kvaSEK2Klassenverband);
    gr.chkSEK2Klassenverband->click();
    EXPECT_EQ(e1->Klassenverbandart(), kvaSEK2);
    // The group is taken out of the frame before its kind is changed, so the box can get the new
    // state just from the SetContent that follows.
    gr.SetContent(nullptr);
    e1->SetKlassenverbandart(kvaSEK2Klassenverband);
    gr.SetContent(e1);
    EXPECT_TRUE(gr.chkSEK2Klassenverband->isChecked());
    // E1 still belongs to the upper-secondary branch 612, so it is the group's kind and not its
    // branch that decides which list is shown.
    EXPECT_FALSE(gr.ZeigtSchulgliederungsliste()) << "a class association has its own class-speaker list";
}

} // namespace
} // namespace verko::test
