// The school-branch frame of the Hauptschule branch of 2015/16 in the program's window, driven by mouse and
// keyboard: the course M1 holds Ole's enrolment, Pia is class speaker of 5b. "Kurs löschen" from the course list's
// context menu asks, and the keys answer the question; Pia's school functions are chosen in her cells and by the
// context menu; Ctrl+S writes what was answered and chosen.
#include "HauptfensterTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/SchulgliederungEditFrame.h"
#include "model/JGD.h"
#include "model/Kurs.h"
#include "model/Schueler.h"
#include "shell/DialogTestSupport.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include <vector>

namespace verko::test {
namespace {

// SetUp() seeds a branch with class 5b, two pupils and one course, starts the window and selects
// the branch. Each test opens its page of the frame, finds the tree by object name through Kind()
// and addresses rows by visible text through Zeile(). Changes are first checked in the tree, then
// saved, and finally read from the database, so a failure shows which of the stages went wrong.
class SchulgliederungKurseEingabenTest : public HauptfensterTest {
protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        db.Exec("INSERT INTO schulformvorgaben (Id, Schulform, StellVInSchuelerRat) VALUES (40, 31, 0)");
        db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Klassenverbandart) VALUES "
                "(212, '5b', 5, 21, 0)");
        db.Exec("INSERT INTO person (Id, Rufname, Nachname, Vornamen, Geschlecht) VALUES "
                "(601, 'Ole', 'Christ', 'Ole', 'm'), (602, 'Pia', 'Lang', 'Pia', 'w')");
        db.Exec("INSERT INTO schueler (Id) VALUES (601), (602)");
        // Only the last column differs: Pia's 1 puts her into the list of pupil representatives,
        // Ole's 0 keeps him out.
        db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Klassensprecher) VALUES "
                "(7001, 601, 212, 0, 0), (7002, 602, 212, 0, 1)");
        db.Exec("INSERT INTO fach (Id, Bezeichnung, Ausgewaehlt) VALUES (41, 'Mathematik', 1)");
        db.Exec("INSERT INTO kurs (Id, Bezeichnung, SchulgliederungId, FachId, Von, Bis, OffenerKurs) VALUES "
                "(901, 'M1', 21, 41, 1, 2, 0)");
        // Ties Ole's year data 7001 to course 901; this enrolment is what the deletion question
        // lists.
        db.Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, Von, Bis) VALUES (9101, 7001, 901, 1, 2)");
        Starten();
        frame = dynamic_cast<TSchulgliederungEditFrame*>(Waehlen(21));
        ASSERT_TRUE(frame) << user.Transcript().toStdString();
    }

    // A missing widget is recorded with EXPECT, because ASSERT can only be used in functions
    // returning void. Null is then returned to the caller.
    template <class T> T* Kind(const char* name) {
        T* kind = frame->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(kind) << name;
        return kind;
    }
    // Serves both trees: a course row is matched by its designation, a pupil row by the pupil's
    // Rufname. With no match the index is invalid, which the tests use to show that a row is
    // absent.
    static QModelIndex Zeile(TObjectAwareVirtualStringTree& tree, const QString& text, int spalte) {
        for (TVirtualNode* node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node)) {
            TtiObject* objekt = tree.GetNodeObject(node);
            if (auto* kurs = qobject_cast<TKurs*>(objekt); kurs && kurs->Bezeichnung() == text)
                return tree.Model().IndexOf(node, spalte);
            if (auto* jgd = qobject_cast<TJGD*>(objekt); jgd && jgd->GetSchueler()->Rufname() == text)
                return tree.Model().IndexOf(node, spalte);
        }
        return {};
    }

    TSchulgliederungEditFrame* frame = nullptr;
};

TEST_F(SchulgliederungKurseEingabenTest, TheDeletionQuestionIsAnsweredByKeysAndCtrlSDeletesTheCourse) {
    HauptfensterTest::Seite(*Kind<QTabWidget>("pcSchulgliederung"), QStringLiteral("Allgemein &1"));
    auto* kurse = Kind<TObjectAwareVirtualStringTree>("vstKurse");
    ASSERT_TRUE(kurse);
    ASSERT_TRUE(Zeile(*kurse, QStringLiteral("M1"), 0).isValid());
    Screenshot(*form, QStringLiteral("schulgliederung-kurse"));
    struct Fall {
        const char* name;
        std::vector<Qt::Key> tasten;
        // The order matters: the first case must leave the course in place for the second to
        // delete it.
        bool geloescht;
    } faelle[] = {{"Enter on Nein", {Qt::Key_Return}, false},
                  {"Tab to Ja, Enter", {Qt::Key_Tab, Qt::Key_Return}, true}};
    for (const Fall& f : faelle) {
        QStringList zeilen;
        // Set up before the menu entry is clicked, because the modal question holds up the test
        // until it is answered. The references stay valid, as f and zeilen outlive the click
        // within the same pass.
        OnModal([&f, &zeilen](QDialog* dialog) {
            auto* liste = Child<QListWidget>(dialog, "lbBelegungen");
            for (int i = 0; i < liste->count(); ++i)
                zeilen << liste->item(i)->text();
            // The focus is asked for again before each key, so after Tab the Return reaches the
            // button that Tab has moved to.
            for (Qt::Key taste : f.tasten)
                QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, taste);
            // If the keys did not close the question, the failure is noted and the dialog
            // rejected; otherwise the test would hang in it.
            if (dialog->isVisible()) {
                ADD_FAILURE() << f.name << " leaves the question open";
                dialog->reject();
            }
        });
        ContextMenuOnCell(*kurse, Zeile(*kurse, QStringLiteral("M1"), 0));
        ClickMenuEntry(QStringLiteral("Kurs löschen"));
        Aktivieren();
        // The entry is made of class, surname and first name, and must appear in both passes, so
        // the question is asked again after a "Nein".
        EXPECT_EQ(zeilen, QStringList{QStringLiteral("5b: Christ, Ole")}) << f.name;
        EXPECT_EQ(Zeile(*kurse, QStringLiteral("M1"), 0).isValid(), !f.geloescht) << f.name;
    }
    Aktivieren();
    kurse->setFocus();
    Speichern();
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    // The row check in the loop covers only the list; this one shows that saving removed the
    // stored course.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM kurs WHERE Id = 901"), QStringLiteral("0"));
}

// Three ways of setting a function are tried on Pia one after the other, and a single save at the
// end must store them together.
TEST_F(SchulgliederungKurseEingabenTest, SchoolFunctionsChosenInTheCellsAndTheMenuAreSavedByCtrlS) {
    HauptfensterTest::Seite(*Kind<QTabWidget>("pcSchulgliederung"), QStringLiteral("Schülervertretung &6"));
    auto* liste = Kind<TObjectAwareVirtualStringTree>("vstSchuelervertreter");
    ASSERT_TRUE(liste);
    ASSERT_TRUE(Zeile(*liste, QStringLiteral("Pia"), 0).isValid()) << "the class speaker is listed";
    EXPECT_FALSE(Zeile(*liste, QStringLiteral("Ole"), 0).isValid()) << "a pupil without function is not";
    Screenshot(*form, QStringLiteral("schulgliederung-schuelervertretung"));
    // "Schülersprecher": a double click opens the choice of the three, Down and Enter take the next one.
    DoubleClickCell(*liste, Zeile(*liste, QStringLiteral("Pia"), 2));
    ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget())) << "the function editor has the focus";
    // One step down from the empty choice takes the first function, stored as 1; the two steps in
    // the next column take the deputy, stored as 2.
    KeyIntoFocus(Qt::Key_Down);
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_EQ(Zeile(*liste, QStringLiteral("Pia"), 2).data().toString(), QStringLiteral("Schülersprecher(in)"));
    // "Kreisschülerrat" by Enter on the focused cell, Down twice: the deputy.
    ClickCell(*liste, Zeile(*liste, QStringLiteral("Pia"), 3));
    // Sent to the tree itself, where no editor is open yet, so here Return starts an edit; the
    // later one, sent to the focused editor, ends it.
    QTest::keyClick(liste, Qt::Key_Return);
    ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget())) << "Enter opens the editor";
    KeyIntoFocus(Qt::Key_Down);
    KeyIntoFocus(Qt::Key_Down);
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_EQ(Zeile(*liste, QStringLiteral("Pia"), 3).data().toString(),
              QStringLiteral("Stellv. Kreisschülerrat/rätin"));
    ContextMenuOnCell(*liste, Zeile(*liste, QStringLiteral("Pia"), 0));
    ClickMenuEntry(QStringLiteral("im Landesschülerrat"));
    Aktivieren();
    liste->setFocus();
    // The function set by the menu is visible as an addition to the name in column 0.
    EXPECT_TRUE(
        Zeile(*liste, QStringLiteral("Pia"), 0).data().toString().endsWith(QStringLiteral(" (im Landesschülerrat)")));
    Speichern();
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    // Read in column order: 1 from one step down, 2 from two steps, 0 for the Stadtschuelerrat
    // nobody touched, 1 from the menu, and 1 for the class speaker, which must survive the save.
    // CONCAT_WS leaves out NULL values, so a NULL in any column would shorten the text and fail
    // the comparison.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS(':', Schuelersprecher, Kreisschuelerrat, Stadtschuelerrat, Landesschuelerrat, "
                     "Klassensprecher) FROM jahrgangsdaten WHERE Id = 7002"),
              QStringLiteral("1:2:0:1:1"));
}

} // namespace
} // namespace verko::test
