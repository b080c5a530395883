// The person picker with a ready list (a person listed twice shows once after the name order, both orders and the
// header clicks, the incremental search, the caption with the count, the selection in its order, the caller's list
// left intact) and with the lists it builds by kind on the test server.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/PersonSelectForm.h"
#include "model/Lehrer.h"
#include "model/PersonenListe.h"
#include "model/Schueler.h"
#include "model/Verantwortlicher.h"
#include "shell/DialogTestSupport.h"
#include "support/UserInput.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// Checks the person picker by running it in its own process, partly through direct calls and
// partly through simulated mouse and key input. A fixture fills one list with six entries, and the
// tests name persons by their index in it, so its order is part of each expectation. A dialog run
// has a fixed order: OnModal first registers what the user will do, then exec() blocks until that
// handler closes the dialog, and then SelectedPersons() is read. Results are mostly compared by
// pointer, which tells two entries of the same person apart.
template <class TKind> TPerson* Neu(TPersonenListe& liste, qint64 id, const char* nachname, const char* rufname) {
    auto person = std::make_unique<TKind>();
    person->OID().SetAsInteger(id);
    person->SetNachname(QString::fromUtf8(nachname));
    person->SetRufname(QString::fromUtf8(rufname));
    // Set after the setters, so that the person enters the list as unchanged whatever they did to
    // its state.
    person->SetObjectState(posClean);
    // Taken before the move empties the unique_ptr. The list owns the person from then on, so the
    // returned pointer is valid only as long as the list keeps it.
    TPerson* p = person.get();
    liste.Add(std::unique_ptr<TPerson>(std::move(person)));
    return p;
}

// The shown rows' texts in view order (kind rank as a letter for the kind column).
QStringList Zeilen(TPersonSelectForm& form) {
    QStringList zeilen;
    TObjectAwareVirtualStringTree& tree = form.Tree();
    // Hidden rows are skipped by this walk, so a person listed twice contributes one text. Column
    // 1 holds the name as "Nachname, Rufname".
    for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node))
        zeilen << tree.GetText(node, 1);
    return zeilen;
}

class PersonSelectFormTest : public ::testing::Test {
protected:
    // The indexes the tests rely on: 0 Anna Müller, 1 Olaf Berg, 2 Eva Zander, 3 Karl Müller, 4
    // Olaf Berg again with the same id 20, 5 Tom Adler. A new entry belongs at the end, and it
    // also changes the counts and row texts expected below.
    PersonSelectFormTest() {
        Neu<TSchueler>(liste, 11, "Müller", "Anna");
        Neu<TVerantwortlicher>(liste, 20, "Berg", "Olaf");
        Neu<TLehrer>(liste, 30, "Zander", "Eva");
        Neu<TVerantwortlicher>(liste, 21, "Müller", "Karl");
        // Olaf Berg a second time, as the guardian of another pupil.
        Neu<TVerantwortlicher>(liste, 20, "Berg", "Olaf");
        Neu<TSchueler>(liste, 12, "Adler", "Tom");
    }
    // Belongs to the fixture and so outlives the forms, which are locals of the tests and hold a
    // pointer to it.
    TPersonenListe liste;
};

TEST_F(PersonSelectFormTest, APersonListedTwiceShowsOnceAndTheOrdersFollowTheHeader) {
    TPersonSelectForm form(nullptr, &liste);
    EXPECT_FALSE(form.KindColumnShown()) << "a ready list hides the kind column";
    EXPECT_EQ(Zeilen(form), (QStringList{"Adler, Tom", "Berg, Olaf", "Müller, Anna", "Müller, Karl", "Zander, Eva"}));
    // The form opens in ascending name order, so this first call already counts as the second
    // choice of column 1 and reverses it.
    form.SortiereNach(1);
    EXPECT_EQ(Zeilen(form), (QStringList{"Zander, Eva", "Müller, Karl", "Müller, Anna", "Berg, Olaf", "Adler, Tom"}))
        << "the name header again sorts descending";
    // Changing the column starts ascending again. Within a kind the names ascend too: Adler comes
    // before Müller although the name order before was descending.
    form.SortiereNach(0);
    const QStringList nachArt = Zeilen(form);
    EXPECT_EQ(nachArt.first(), QStringLiteral("Zander, Eva")) << "teachers first, then pupils, then guardians";
    EXPECT_EQ(nachArt.mid(1, 2), (QStringList{"Adler, Tom", "Müller, Anna"}));
    EXPECT_EQ(nachArt.last(), QStringLiteral("Müller, Karl"));

    EXPECT_LT(TPersonSelectForm::ArtRang(*liste.Items(2)), TPersonSelectForm::ArtRang(*liste.Items(0)));
    EXPECT_LT(TPersonSelectForm::ArtRang(*liste.Items(0)), TPersonSelectForm::ArtRang(*liste.Items(1)));
}

// The text is compared from the start of surname plus first name, ignoring case. For Anna Müller
// "mülleran" fits, "müllerk" differs at the seventh letter, and "ler" occurs only inside the name.
// Text typed beyond the end of the full name, as in "müllerannabeth", still matches.
TEST_F(PersonSelectFormTest, TheSearchMatchesSurnameFollowedByFirstName) {
    struct TFall {
        const char* suche;
        bool trifft;
    } faelle[] = {{"mülleran", true}, {"MÜLLER", true}, {"müllerk", false}, {"müllerannabeth", true}, {"ler", false}};
    for (const TFall& f : faelle)
        EXPECT_EQ(TPersonSelectForm::SucheTrifft(QString::fromUtf8(f.suche), *liste.Items(0)), f.trifft) << f.suche;

    TPersonSelectForm form(nullptr, &liste);
    // Both Müllers share the first six letters; the k passes over Anna and puts the focus on Karl,
    // index 3.
    form.Suchen(QStringLiteral("müllerk"));
    EXPECT_EQ(form.Tree().GetNodeObject(form.Tree().FocusedNode()), liste.Items(3));
}

TEST_F(PersonSelectFormTest, OkHandsBackTheSelectionInItsOrderWithoutOwningIt) {
    auto form = std::make_unique<TPersonSelectForm>(nullptr, &liste);
    TObjectAwareVirtualStringTree& tree = form->Tree();
    OnModal([&](QDialog* dialog) {
        // The caption counts the entries of the list, the hidden second Berg included: six,
        // although five rows show.
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Person auswählen (6)"));
        // Zander, then Adler.
        for (TVirtualNode* node : {tree.GetLastVisible(), tree.GetFirstVisible()})
            tree.selectionModel()->select(tree.Model().IndexOf(node, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Click(dialog, "btnOk");
    });
    EXPECT_EQ(form->exec(), int(mrOk));
    ASSERT_EQ(form->SelectedPersons()->Count(), 2);
    // Zander was selected first and Adler second, so the result keeps that order and not the one
    // on screen.
    EXPECT_EQ(form->SelectedPersons()->Items(0), liste.Items(2));
    EXPECT_EQ(form->SelectedPersons()->Items(1), liste.Items(5));
    // Destroys the form and with it the tree that the reference above names; only the list may be
    // used from here on.
    form.reset();
    EXPECT_EQ(liste.Count(), 6) << "the caller's list and persons stay";
    EXPECT_EQ(liste.Items(2)->Nachname(), QStringLiteral("Zander"));

    // An empty list is still a ready list, unlike a null pointer: the dialog opens, and OK
    // succeeds with nothing selected.
    TPersonenListe leer;
    TPersonSelectForm leerForm(nullptr, &leer);
    OnModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Person auswählen (0)"));
        Click(dialog, "btnOk");
    });
    EXPECT_EQ(leerForm.exec(), int(mrOk));
    EXPECT_EQ(leerForm.SelectedPersons()->Count(), 0);
}

// Olaf Berg's second entry keeps a row of its own, hidden after the name order: a range the user selects across
// it takes the shown entry once.
TEST_F(PersonSelectFormTest, EveryRowHoldsItsOwnEntryAndARangeOverTheHiddenOneTakesEachPersonOnce) {
    TPersonSelectForm form(nullptr, &liste);
    TObjectAwareVirtualStringTree& tree = form.Tree();
    // A node's Index is its position in the caller's list, not its row. In name order the rows
    // hold the indexes 5, 1, 4, 0, 3, 2, so row 2 is the hidden second Berg.
    for (int i = 0; i < tree.RootNodeCount(); ++i)
        EXPECT_EQ(tree.GetNodeObject(tree.GetNodeAt(i)), liste.Items(tree.GetNodeAt(i)->Index)) << "row " << i;
    EXPECT_FALSE(tree.IsVisible(tree.GetNodeAt(2))) << "the entry read second";
    EXPECT_EQ(tree.GetNodeAt(2)->Index, 4);

    OnModal([&](QDialog* dialog) {
        ShowActive(*dialog);
        ClickCell(tree, tree.Model().IndexOf(tree.GetFirstVisible(), 1));
        // Shift extends the selection from the first row to the last, across all six rows, the
        // hidden one among them.
        ClickCell(tree, tree.Model().IndexOf(tree.GetLastVisible(), 1), Qt::ShiftModifier);
        ClickButton(Child<QPushButton>(dialog, "btnOk"));
    });
    EXPECT_EQ(form.exec(), int(mrOk));
    QList<TtiObject*> gewaehlt;
    for (int i = 0; i < form.SelectedPersons()->Count(); ++i)
        gewaehlt << form.SelectedPersons()->Items(i);
    // Index 4 is missing: the range yields five persons in row order, and Berg is the entry at
    // index 1, the one shown.
    EXPECT_EQ(gewaehlt,
              (QList<TtiObject*>{liste.Items(5), liste.Items(1), liste.Items(0), liste.Items(3), liste.Items(2)}));
}

class PersonSelectFormDbTest : public EditingDbTest {};

TEST_F(PersonSelectFormDbTest, TheKindsBuildAndReadTheirLists) {
    // Each person's row shares its Id with the row in the table of its kind. Udo Vogel is a
    // guardian only, so he must appear in neither of the lists read below.
    Exec("INSERT INTO person (Id, UpdateCount, Deleted, Nachname, Rufname, Geschlecht) VALUES "
         "(101, 0, 0, 'Lehmann', 'Lea', 'w'), (102, 0, 0, 'Vogel', 'Udo', 'm'), (103, 0, 0, 'Kind', 'Kim', 'w')");
    Exec("INSERT INTO lehrer (Id) VALUES (101)");
    Exec("INSERT INTO verantwortlicher (Id, Art) VALUES (102, 1)");
    Exec("INSERT INTO schueler (Id) VALUES (103)");
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (104, 103, 102)");
    struct TFall {
        TPersonenArt art;
        QStringList zeilen;
        bool artSpalte;
    } faelle[] = {
        {paLehrer, {"Lehmann, Lea"}, false},
        {paSchueler, {"Kind, Kim"}, false},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(int(f.art));
        // Without a list the form builds its own from the kind given.
        TPersonSelectForm form(nullptr, nullptr, f.art);
        EXPECT_EQ(Zeilen(form), f.zeilen);
        EXPECT_EQ(form.KindColumnShown(), f.artSpalte);
    }
}

TEST_F(PersonSelectFormTest, ClicksTypedSearchAndEnterChooseAsTheUserDoes) {
    // A click, a click with Ctrl and the button.
    TPersonSelectForm form(nullptr, &liste);
    TObjectAwareVirtualStringTree& tree = form.Tree();
    OnModal([&](QDialog* dialog) {
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("personauswaehlen"));
        ClickCell(tree, tree.Model().IndexOf(tree.GetLastVisible(), 1));
        // Ctrl adds Adler to the choice; a plain click would replace Zander. The result again
        // follows the order of the clicks.
        ClickCell(tree, tree.Model().IndexOf(tree.GetFirstVisible(), 1), Qt::ControlModifier);
        ClickButton(Child<QPushButton>(dialog, "btnOk"));
    });
    EXPECT_EQ(form.exec(), int(mrOk));
    ASSERT_EQ(form.SelectedPersons()->Count(), 2);
    EXPECT_EQ(form.SelectedPersons()->Items(0), liste.Items(2));
    EXPECT_EQ(form.SelectedPersons()->Items(1), liste.Items(5));

    // The name typed into the list finds the person, Enter takes it.
    TPersonSelectForm suche(nullptr, &liste);
    OnModal([&](QDialog* dialog) {
        ShowActive(*dialog);
        suche.Tree().setFocus();
        TypeKeys(&suche.Tree(), QStringLiteral("müllerk"));
        KeyIntoFocus(Qt::Key_Return);
        // A dialog still open here would keep exec() from returning, so it is rejected and the
        // test fails instead of hanging. The double click below is guarded the same way.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Enter does not take the person found";
            dialog->reject();
        }
    });
    EXPECT_EQ(suche.exec(), int(mrOk));
    ASSERT_EQ(suche.SelectedPersons()->Count(), 1);
    EXPECT_EQ(suche.SelectedPersons()->Items(0), liste.Items(3));

    // A double click takes the row clicked.
    TPersonSelectForm doppelt(nullptr, &liste);
    OnModal([&](QDialog* dialog) {
        ShowActive(*dialog);
        TObjectAwareVirtualStringTree& baum = doppelt.Tree();
        // The second visible row is Berg, after Adler, so a form that took the first row
        // regardless of the click would be noticed.
        DoubleClickCell(baum, baum.Model().IndexOf(baum.GetNextVisible(baum.GetFirstVisible()), 1));
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the double click does not take the person";
            dialog->reject();
        }
    });
    EXPECT_EQ(doppelt.exec(), int(mrOk));
    ASSERT_EQ(doppelt.SelectedPersons()->Count(), 1);
    EXPECT_EQ(doppelt.SelectedPersons()->Items(0)->Nachname(), QStringLiteral("Berg"));
}

} // namespace
} // namespace verko::test
