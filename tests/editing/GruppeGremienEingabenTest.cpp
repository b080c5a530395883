// The group frame of 5b in the program's window, driven by mouse and keyboard: the pupils Ole, Pia and Tim hold no
// function; Vera Christ is Ole's mother, Uwe Lang Pia's father. Class speakers are added through the pupil picker
// opened from the list's context menu (rows clicked, Ctrl+click, Enter; type-to-search and Esc), parents through
// Ctrl+N and the person picker, a member's start date is typed into its cell, and Ctrl+S writes the rows.
#include "HauptfensterTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/ElternschaftenFrame.h"
#include "editing/GruppeEditFrame.h"
#include "editing/JGDSelectForm.h"
#include "editing/PersonSelectForm.h"
#include "model/Elternschaft.h"
#include "model/ElternschaftenListe.h"
#include "model/JGD.h"
#include "model/Person.h"
#include "model/Schueler.h"
#include "model/Verantwortlicher.h"
#include "shell/DialogTestSupport.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// Fixture that opens group 212 (5b) in the logged-in window. Its static helpers work on the lists
// of the frame and on those of the pickers alike, because Zeile() finds a row by the person behind
// it, whatever kind of object the row holds.
class GruppeGremienEingabenTest : public HauptfensterTest {
protected:
    // The order matters: the base sets the login options first, then the school is filled, and
    // Starten() opens the window over the finished rows. A fatal failure in here keeps the test
    // body from running, so the tests may use `frame` without checking it again.
    void SetUp() override {
        HauptfensterTest::SetUp();
        db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Klassenverbandart) VALUES "
                "(212, '5b', 5, 21, 0)");
        // Pupils and parents reuse the identifiers of their person rows: 601 to 603 reappear in
        // schueler, 701 and 702 in verantwortlicher. A new pupil or parent therefore needs a row
        // in both tables under one number.
        db.Exec("INSERT INTO person (Id, Rufname, Nachname, Vornamen, Geschlecht) VALUES "
                "(601, 'Ole', 'Christ', 'Ole', 'm'), (602, 'Pia', 'Lang', 'Pia', 'w'), "
                "(603, 'Tim', 'Ulm', 'Tim', 'm'), (701, 'Vera', 'Christ', 'Vera', 'w'), "
                "(702, 'Uwe', 'Lang', 'Uwe', 'm')");
        db.Exec("INSERT INTO schueler (Id) VALUES (601), (602), (603)");
        db.Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) VALUES (701, 1, 0), (702, 1, 1)");
        db.Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
                "(801, 601, 701), (802, 602, 702)");
        // Klassensprecher is 0 for all three, which is why the class speakers' list starts empty.
        // The identifiers 7001 to 7003 are the ones the later queries print.
        db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Klassensprecher) VALUES "
                "(7001, 601, 212, 0, 0), (7002, 602, 212, 0, 0), (7003, 603, 212, 0, 0)");
        Starten();
        // The cast gives null both when no frame is shown and when it is one of another kind; the
        // assertion covers the two cases and prints what the window told the user.
        frame = dynamic_cast<TGruppeEditFrame*>(Waehlen(212));
        ASSERT_TRUE(frame) << user.Transcript().toStdString();
    }

    // Looks for a child by type and object name. A missing one is recorded as a failure but null
    // is still returned, so callers that keep the pointer assert it before going on.
    template <class T> T* Kind(const char* name) {
        T* kind = frame->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(kind) << name;
        return kind;
    }
    // The row of the object whose person has that first name, in column `spalte`.
    static QModelIndex Zeile(TObjectAwareVirtualStringTree& tree, const QString& rufname, int spalte) {
        // Goes through the visible rows from the top and returns the first match. When no row
        // matches, the result is an invalid index, which the parents' test checks with isValid().
        for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node)) {
            TtiObject* objekt = tree.GetNodeObject(node);
            const TPerson* person = qobject_cast<TPerson*>(objekt);
            // A pupil row of the class speakers' list or its picker holds a TJGD, not a person, so
            // the cast above gave null and the pupil is taken from it here.
            if (auto* jgd = qobject_cast<TJGD*>(objekt))
                person = jgd->GetSchueler();
            // Rows of the parents' list hold a membership; the person is its Verantwortlicher. The
            // person picker's rows are persons already and skip this step.
            if (!person)
                if (auto* e = qobject_cast<TElternschaft*>(objekt))
                    person = e->Verantwortlicher();
            if (person && person->Rufname() == rufname)
                return tree.Model().IndexOf(node, spalte);
        }
        return {};
    }
    static QStringList Rufnamen(TObjectAwareVirtualStringTree& tree, int namenSpalte, int zweiteSpalte) {
        // Collects the displayed texts of two columns per row, joined by "|", for example "Christ,
        // Ole|Klassensprecher(in)". The first part is what the name column shows, not the bare
        // first name.
        QStringList zeilen;
        for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node))
            zeilen << tree.Model().IndexOf(node, namenSpalte).data().toString() + u'|' +
                          tree.Model().IndexOf(node, zweiteSpalte).data().toString();
        return zeilen;
    }
    // The right mouse button on the list's free area below its rows, then the entry of its menu.
    static void MenueDerListe(TObjectAwareVirtualStringTree& tree, const QString& eintrag) {
        // Ten pixels above the lower edge of the viewport. The point must lie below the last row,
        // which holds for both calls here since the list is still empty then.
        const QPoint unten(20, tree.viewport()->height() - 10);
        QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, unten);
        // The simulated click delivers just the mouse press and release to the viewport. The
        // context-menu event that a window system would add to them has to be sent by hand, with
        // the position in both local and screen coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, unten, tree.viewport()->mapToGlobal(unten));
        QApplication::sendEvent(tree.viewport(), &event);
        ClickMenuEntry(eintrag);
    }
    // Enter in the picker's list: the default button answers; a picker that stays open fails the test.
    static void EnterImPicker(QDialog* dialog, QWidget* liste) {
        QTest::keyClick(liste, Qt::Key_Return);
        // A dialog still visible after the key was not accepted. The failure is recorded and OK
        // clicked all the same, so that the modal dialog ends and the test does not hang in it.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Enter in the list does not press the default button";
            Click(dialog, "btnOk");
        }
    }

    TGruppeEditFrame* frame = nullptr;
};

// Takes the class speakers' list through its states in one run: a cancelled search, two pupils
// added, one function changed in its cell, a save, a removal and a second save. Each part builds
// on the rows the one before it left behind.
TEST_F(GruppeGremienEingabenTest, ClassSpeakersArePickedByMouseAndKeyboardAndSavedByCtrlS) {
    // The caption is given with its "&", because Seite() compares the raw tab text and, unlike
    // Menue(), does not strip the mnemonic sign.
    HauptfensterTest::Seite(*Kind<QTabWidget>("pcKlasse"), QStringLiteral("Schülervertretung &4"));
    auto* liste = Kind<TObjectAwareVirtualStringTree>("vstSchuelervertreter");
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->GetFirstVisible(), nullptr) << "nobody holds a function";

    // Type-to-search finds Tim; Esc closes the picker without a change.
    QString gesucht;
    // The handler is set up before the menu entry is clicked, since the picker is modal and holds
    // up the code below until it closes. `gesucht` is captured by reference and carries the found
    // name out of the dialog.
    OnModal([&gesucht](QDialog* dialog) {
        auto* picker = qobject_cast<TJGDSelectForm*>(dialog);
        ASSERT_TRUE(picker);
        Screenshot(*picker, QStringLiteral("jgd-picker"));
        TObjectAwareVirtualStringTree& tree = picker->Tree();
        tree.setFocus();
        // "ul" is the start of Ulm, Tim's surname, and not part of any of the three first names.
        // The search moves the focused node, from which the pupil is read.
        QTest::keyClicks(&tree, QStringLiteral("ul"));
        if (TJGD* jgd = qobject_cast<TJGD*>(tree.GetNodeObject(tree.FocusedNode())))
            gesucht = jgd->GetSchueler()->Rufname();
        QTest::keyClick(&tree, Qt::Key_Escape);
        // As in EnterImPicker, a picker that ignores the key is closed by code so that the test
        // can go on after the recorded failure.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Esc does not close the picker";
            dialog->reject();
        }
    });
    MenueDerListe(*liste, QStringLiteral("Schüler hinzufügen..."));
    Aktivieren();
    EXPECT_EQ(gesucht, QStringLiteral("Tim"));
    EXPECT_EQ(liste->GetFirstVisible(), nullptr);
    EXPECT_FALSE(frame->IstGeaendert());

    // Ole clicked, Pia added by Ctrl+click, Enter: the first becomes class speaker, the second deputy.
    OnModal([](QDialog* dialog) {
        auto* picker = qobject_cast<TJGDSelectForm*>(dialog);
        ASSERT_TRUE(picker);
        TObjectAwareVirtualStringTree& tree = picker->Tree();
        ClickCell(tree, Zeile(tree, QStringLiteral("Ole"), 1));
        // With Ctrl held, the click adds Pia to the selection; a plain click would drop Ole from
        // it.
        ClickCell(tree, Zeile(tree, QStringLiteral("Pia"), 1), Qt::ControlModifier);
        EnterImPicker(dialog, &tree);
    });
    MenueDerListe(*liste, QStringLiteral("Schüler hinzufügen..."));
    Aktivieren();
    EXPECT_EQ(Rufnamen(*liste, 0, 1), QStringList({QStringLiteral("Christ, Ole|Klassensprecher(in)"),
                                                   QStringLiteral("Lang, Pia|Stellv. Klassensprecher(in)")}));
    // Ole made deputy in his cell: a double click opens the choice, Down and Enter take the next function.
    DoubleClickCell(*liste, Zeile(*liste, QStringLiteral("Ole"), 1));
    // KeyIntoFocus sends its keys to whatever control has the focus, so the test makes sure that
    // this is the cell's combo box first.
    ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget()))
        << "the function editor has the focus, not " << QApplication::focusWidget()->metaObject()->className();
    KeyIntoFocus(Qt::Key_Down);
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_EQ(Zeile(*liste, QStringLiteral("Ole"), 1).data().toString(), QStringLiteral("Stellv. Klassensprecher(in)"));
    Speichern();
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    // Ole went from 0 to 1 when he was added and to 2 in his cell, Pia from 0 to 2, and Tim stayed
    // at 0. The save came after the cell edit, so Ole's 1 was never written. Two deputies without
    // a speaker are accepted.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Klassensprecher) ORDER BY Id) FROM jahrgangsdaten"),
              QStringLiteral("7001:2,7002:2,7003:0"));

    // "Schüler entfernen" on Ole's row takes his function away.
    ContextMenuOnCell(*liste, Zeile(*liste, QStringLiteral("Ole"), 0));
    ClickMenuEntry(QStringLiteral("Schüler entfernen"));
    Aktivieren();
    // Speichern() sends Ctrl+S to the focused control and fails if there is none, so the list is
    // given the focus after its menu has closed.
    liste->setFocus();
    Speichern();
    // Removing the pupil sets his function back to 0 and keeps his row: 7001 goes from 2 to 0,
    // while Pia's 2 is untouched.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Klassensprecher) ORDER BY Id) FROM jahrgangsdaten"),
              QStringLiteral("7001:0,7002:2,7003:0"));
}

// Adds both parents at once through the person picker, then types a start date for one of them.
// The membership count is taken before and after the typing, since an edit must change the
// existing membership and not add another.
TEST_F(GruppeGremienEingabenTest, ParentsAddedByCtrlNWithATypedStartDateAreSavedByCtrlS) {
    HauptfensterTest::Seite(*Kind<QTabWidget>("pcKlasse"), QStringLiteral("Elternschaft &2"));
    auto* liste = Kind<TObjectAwareVirtualStringTree>("vstElternschaft");
    ASSERT_TRUE(liste);
    QStringList angeboten;
    OnModal([&angeboten](QDialog* dialog) {
        auto* picker = qobject_cast<TPersonSelectForm*>(dialog);
        ASSERT_TRUE(picker);
        Screenshot(*picker, QStringLiteral("personen-picker"));
        TObjectAwareVirtualStringTree& tree = picker->Tree();
        // Notes the offered persons before anything is selected. Five persons are stored, and the
        // two parents are the ones expected here; the three pupils must not be offered.
        for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node))
            angeboten << qobject_cast<TPerson*>(tree.GetNodeObject(node))->Rufname();
        // Uwe is clicked first and Vera added with Ctrl. The expectations below make Uwe the chair
        // and Vera the deputy, although the surname Christ sorts before Lang.
        ClickCell(tree, Zeile(tree, QStringLiteral("Uwe"), 1));
        ClickCell(tree, Zeile(tree, QStringLiteral("Vera"), 1), Qt::ControlModifier);
        EnterImPicker(dialog, &tree);
    });
    // Ctrl+N is sent to the list, so a click into it gives it the focus first, as a user would.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_TRUE(liste->hasFocus());
    QTest::keyClick(liste, Qt::Key_N, Qt::ControlModifier);
    Aktivieren();
    // Sorted because the order of the picker's rows is not what is being checked.
    angeboten.sort();
    EXPECT_EQ(angeboten, QStringList({QStringLiteral("Uwe"), QStringLiteral("Vera")}));
    ASSERT_TRUE(Zeile(*liste, QStringLiteral("Uwe"), 1).isValid());
    ASSERT_TRUE(Zeile(*liste, QStringLiteral("Vera"), 1).isValid());
    EXPECT_EQ(Zeile(*liste, QStringLiteral("Uwe"), 1).data().toString(), QStringLiteral("Vorsitzende(r)"));
    EXPECT_EQ(Zeile(*liste, QStringLiteral("Vera"), 1).data().toString(), QStringLiteral("Stellvertreter(in)"));

    // The membership list itself is counted as well as the visible rows, so a second membership
    // for one parent would be noticed even if the rows looked right.
    auto* eltern = frame->findChild<TElternschaftenFrame*>();
    ASSERT_TRUE(eltern && eltern->ElternschaftenListe());
    EXPECT_EQ(eltern->ElternschaftenListe()->Count(), 2) << "one membership each";
    // Vera's start date typed into its empty cell.
    DoubleClickCell(*liste, Zeile(*liste, QStringLiteral("Vera"), 2));
    // The editor is accepted if it is any descendant of the list, so the check does not depend on
    // the class of the date control.
    ASSERT_TRUE(QApplication::focusWidget() && liste->isAncestorOf(QApplication::focusWidget()))
        << "the date editor has the focus";
    TypeIntoFocus(QStringLiteral("01.08.2015"));
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_EQ(Zeile(*liste, QStringLiteral("Vera"), 2).data().toString(), QStringLiteral("01.08.2015"));
    EXPECT_EQ(eltern->ElternschaftenListe()->Count(), 2) << "one membership each";
    Speichern();
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    // In this column the chair is 2 and the deputy 1, the reverse of the class speakers' numbers:
    // Vera gives "701:1:2015-08-01" and Uwe "702:2:-". IFNULL is needed because CONCAT with a NULL
    // date is NULL, and GROUP_CONCAT would then leave Uwe out. The filter takes memberships that
    // belong to the group and to no branch.
    EXPECT_EQ(
        Scalar("SELECT GROUP_CONCAT(CONCAT(VerantwortlicherId, ':', Funktion, ':', IFNULL(DATE(Von), '-')) "
               "ORDER BY VerantwortlicherId) FROM elternschaft WHERE GruppeId = 212 AND SchulgliederungId IS NULL"),
        QStringLiteral("701:1:2015-08-01,702:2:-"));
}

} // namespace
} // namespace verko::test
