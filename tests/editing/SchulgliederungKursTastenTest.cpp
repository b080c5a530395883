// The course list of the school-branch frame by keyboard, in the program's window: Strg+N and Strg+K act on the
// list (not as the window's new pupil), Entf deletes the focused course after its question, the half-year cells
// refuse a half-year the branch does not have instead of pulling it into the range, and the subject cell finds a
// subject by the beginning of its name or its key number and keeps its edit while its list is open.
#include "HauptfensterTest.h"

#include "base/Exception.h"
#include "controls/ObjectAwareListTree.h"
#include "editing/SchulgliederungEditFrame.h"
#include "model/Kurs.h"
#include "shell/DialogTestSupport.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <functional>

namespace verko::test {
namespace {

// SetUp() seeds one branch with two courses and four subjects, starts the window, selects the
// branch and keeps pointers to its frame and course list. The tests send real clicks and keys and
// then compare the course object with the text of its cell. Kurs() and Zelle() search the list
// anew by designation on each call, because deleting, copying and adding courses changes the rows.
// TearDown() answers the question about unsaved changes before the base class closes the window.
class SchulgliederungKursTastenTest : public HauptfensterTest {
protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        db.Exec("INSERT INTO schulformvorgaben (Id, Schulform, StellVInSchuelerRat) VALUES (40, 31, 0)");
        db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        db.Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl, Ausgewaehlt) VALUES (41, 'Deutsch', '01', 1), "
                "(42, 'Englisch', '02', 1), (43, 'Mathematik', '03', 1), (44, 'Erdkunde', '04', 1)");
        // M1 spans half-years 1 to 2 and D1 only the first; the half-year test relies on this
        // difference. Neither course gets an enrolment.
        db.Exec("INSERT INTO kurs (Id, Bezeichnung, SchulgliederungId, FachId, Von, Bis, OffenerKurs) VALUES "
                "(901, 'M1', 21, 43, 1, 2, 0), (902, 'D1', 21, 41, 1, 1, 0)");
        Starten();
        frame = dynamic_cast<TSchulgliederungEditFrame*>(Waehlen(21));
        // A fatal failure in SetUp() skips the test body, so the tests can use frame and kurse
        // without checking them. TearDown() still runs then, which is why it tests form for null.
        ASSERT_TRUE(frame) << user.Transcript().toStdString();
        HauptfensterTest::Seite(*frame->findChild<QTabWidget*>(QStringLiteral("pcSchulgliederung")),
                                QStringLiteral("Allgemein &1"));
        kurse = frame->findChild<TObjectAwareVirtualStringTree*>(QStringLiteral("vstKurse"));
        ASSERT_TRUE(kurse);
    }

    void TearDown() override {
        // The window closes: the changes the keys made are dropped.
        if (IDetailView* view = form ? form->DetailViewHost().DetailView() : nullptr; view && view->IstGeaendert())
            user.Answer(TUserAnswer::No);
        HauptfensterTest::TearDown();
    }

    // Returns the first visible course with this designation, or null. Nodes whose object is not a
    // TKurs are passed over.
    TKurs* Kurs(const QString& bezeichnung) const {
        for (TVirtualNode* node = kurse->GetFirstVisible(); node; node = kurse->GetNextVisible(node))
            if (auto* kurs = qobject_cast<TKurs*>(kurse->GetNodeObject(node));
                kurs && kurs->Bezeichnung() == bezeichnung)
                return kurs;
        return nullptr;
    }
    // Returns an invalid index when no course has the designation, so the tests also use it to ask
    // whether a course is still listed.
    QModelIndex Zelle(const QString& bezeichnung, int spalte) const {
        for (TVirtualNode* node = kurse->GetFirstVisible(); node; node = kurse->GetNextVisible(node))
            if (auto* kurs = qobject_cast<TKurs*>(kurse->GetNodeObject(node));
                kurs && kurs->Bezeichnung() == bezeichnung)
                return kurse->Model().IndexOf(node, spalte);
        return {};
    }
    int Zeilen() const {
        int n = 0;
        for (TVirtualNode* node = kurse->GetFirstVisible(); node; node = kurse->GetNextVisible(node))
            ++n;
        return n;
    }

    TSchulgliederungEditFrame* frame = nullptr;
    TObjectAwareVirtualStringTree* kurse = nullptr;
};

// One run of the three shortcuts on the same list; each step builds on the rows the step before
// has left.
TEST_F(SchulgliederungKursTastenTest, EntfCtrlKAndCtrlNActOnTheCourseList) {
    // Entf on D1 (no enrolments): deleted without a question, as the popup's entry does.
    ClickCell(*kurse, Zelle(QStringLiteral("D1"), 0));
    ASSERT_TRUE(kurse->hasFocus());
    QTest::keyClick(kurse, Qt::Key_Delete);
    EXPECT_FALSE(Zelle(QStringLiteral("D1"), 0).isValid()) << "Entf deletes the focused course";
    EXPECT_TRUE(Zelle(QStringLiteral("M1"), 0).isValid());

    ClickCell(*kurse, Zelle(QStringLiteral("M1"), 0));
    // Counted after D1 is gone, so the later difference of two comes from the copy and the new
    // course alone.
    const int vorher = Zeilen();
    QTest::keyClick(kurse, Qt::Key_K, Qt::ControlModifier);
    // The cast gives the frame's IDetailView part, so the same kind of pointer is compared on both
    // sides; a window that had switched to another view would return a different one.
    EXPECT_EQ(form->DetailViewHost().DetailView(), static_cast<IDetailView*>(frame)) << "the frame stays";
    EXPECT_NE(Kurs(QStringLiteral("Kopie von M1")), nullptr) << "Strg+K copies the focused course";
    // Escape goes to whichever widget has the focus. The list must have it back before Ctrl+N, and
    // the row count below shows that the copy survives the Escape.
    KeyIntoFocus(Qt::Key_Escape);
    ASSERT_TRUE(kurse->hasFocus());
    QTest::keyClick(kurse, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form->DetailViewHost().DetailView(), static_cast<IDetailView*>(frame))
        << "Strg+N in the list makes no new pupil";
    EXPECT_EQ(Zeilen(), vorher + 2) << "a copy and a new course";
    EXPECT_TRUE(kurse->IsEditing()) << "the new course's first cell is open";
    KeyIntoFocus(Qt::Key_Escape);
}

// The cases run in order on the same two courses, and accepted values carry over. The four
// refusals come first and leave M1 at 1 to 2 and D1 at 1 to 1; the fourth needs D1 still ending in
// 1, which the last case changes to 2.
TEST_F(SchulgliederungKursTastenTest, AHalfYearOutsideTheBranchIsRefusedNamingCourseAndColumnAndNothingChanges) {
    struct Fall {
        const char* kurs;
        // Column 3 holds "von" and column 4 "bis", as the last two checks of the loop read them.
        int spalte;
        const char* getippt;
        const char* meldung; // empty: taken
        int von, bis;        // afterwards
    } faelle[] = {
        {"M1", 3, "3",
         "Kurs \"M1\", Spalte \"von\": \"3\" ist kein Halbjahr der Schulgliederung, erlaubt sind 1 und 2.", 1, 2},
        {"M1", 4, "4",
         "Kurs \"M1\", Spalte \"bis\": \"4\" ist kein Halbjahr der Schulgliederung, erlaubt sind 1 und 2.", 1, 2},
        {"M1", 4, "0",
         "Kurs \"M1\", Spalte \"bis\": \"0\" ist kein Halbjahr der Schulgliederung, erlaubt sind 1 und 2.", 1, 2},
        {"D1", 3, "2",
         "Kurs \"D1\", Spalte \"von\": Der Kurs kann nicht im 2. Halbjahr beginnen, er endet im 1. "
         "Halbjahr.",
         1, 1},
        {"M1", 3, "2", "", 2, 2},
        {"D1", 4, "2", "", 1, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.kurs) + " column " + std::to_string(f.spalte) + " typed " + f.getippt);
        const QString name = QString::fromLatin1(f.kurs);
        DoubleClickCell(*kurse, Zelle(name, f.spalte));
        // The pointer is kept so that after a refusal the very same editor can be examined. After
        // an accepted value it is not touched again.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "the cell's editor has the focus";
        RetypeIntoFocus(QString::fromLatin1(f.getippt));
        QString meldung;
        try {
            // A refusal comes out of keyClick as an Exception. It is caught here so that its text
            // can be compared and the remaining cases still run; with no exception meldung stays
            // empty, which is what the table expects for an accepted value.
            QTest::keyClick(editor, Qt::Key_Return);
        } catch (const Exception& e) {
            meldung = e.Message();
        }
        EXPECT_EQ(meldung, QString::fromUtf8(f.meldung));
        if (meldung.isEmpty()) {
            EXPECT_FALSE(kurse->IsEditing());
        } else {
            EXPECT_TRUE(kurse->IsEditing() && editor->isVisible()) << "the editor stays open";
            // The refused text stays selected as a whole, so the next typing replaces it.
            EXPECT_EQ(editor->selectedText(), QString::fromLatin1(f.getippt));
            // Escape drops the refused text and closes the editor; the checks below then see the
            // old values and the next case can open its own cell.
            KeyIntoFocus(Qt::Key_Escape);
        }
        // Object and cell are both checked. For D1 with "2" typed in "von", both must still say 1
        // to 1; for M1 with "2" accepted there, both say 2 to 2.
        EXPECT_EQ(Kurs(name)->Von(), f.von);
        EXPECT_EQ(Kurs(name)->Bis(), f.bis);
        EXPECT_EQ(Zelle(name, 3).data().toString(), QString::number(f.von));
        EXPECT_EQ(Zelle(name, 4).data().toString(), QString::number(f.bis));
    }
}

// All four cases edit M1, which starts with Mathematik, and each one starts from the subject the
// case before has chosen. "eng" and "m" show that case does not matter, "Er" that a second letter
// separates Erdkunde from Englisch, and "01" that the key number works as well.
TEST_F(SchulgliederungKursTastenTest, TheSubjectCellFindsASubjectByTheBeginningOfItsNameOrItsKeyNumber) {
    struct Fall {
        const char* getippt;
        const char* kennzahl;
        const char* eintrag;
    } faelle[] = {{"eng", "02", "02  Englisch"},
                  {"Er", "04", "04  Erdkunde"},
                  {"01", "01", "01  Deutsch"},
                  {"m", "03", "03  Mathematik"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        DoubleClickCell(*kurse, Zelle(QStringLiteral("M1"), 2));
        auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(box) << "the subject editor has the focus";
        QStringList eintraege;
        for (int i = 0; i < box->count(); ++i)
            eintraege << box->itemText(i);
        // The entries follow the key number, not the name: Erdkunde with 04 stands after
        // Mathematik with 03.
        EXPECT_EQ(eintraege, (QStringList{"01  Deutsch", "02  Englisch", "03  Mathematik", "04  Erdkunde"}));
        TypeIntoFocus(QString::fromLatin1(f.getippt));
        // The whole entry is already chosen while typing, before Return ends the edit.
        EXPECT_EQ(box->currentText(), QString::fromLatin1(f.eintrag));
        KeyIntoFocus(Qt::Key_Return);
        EXPECT_FALSE(kurse->IsEditing());
        // The closed cell shows only the key number, whereas the editor's entries carry number and
        // name.
        EXPECT_EQ(Zelle(QStringLiteral("M1"), 2).data().toString(), QString::fromLatin1(f.kennzahl));
    }
}

// A new course has no subject yet: its cell shows the first subject without choosing it, and a subject typed
// into it is chosen even when it is that first one.
TEST_F(SchulgliederungKursTastenTest, ASubjectTypedIntoANewCourseIsTakenAlsoWhenItIsTheFirst) {
    // "deu" and "01" both mean the first subject, by name and by number; "eng" is the comparison
    // case, where the choice differs from what the box shows at the start.
    for (const char* getippt : {"deu", "01", "eng"}) {
        SCOPED_TRACE(getippt);
        ClickCell(*kurse, Zelle(QStringLiteral("M1"), 0));
        QTest::keyClick(kurse, Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(kurse->IsEditing());
        // Each pass adds another course, so the name contains the typed text ("Neu deu", "Neu 01",
        // "Neu eng") and the lookups below find the right one.
        const QString name = QStringLiteral("Neu ") + QString::fromLatin1(getippt);
        TypeIntoFocus(name);
        KeyIntoFocus(Qt::Key_Return);
        DoubleClickCell(*kurse, Zelle(name, 2));
        auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(box) << "the subject editor has the focus";
        TypeIntoFocus(QString::fromLatin1(getippt));
        KeyIntoFocus(Qt::Key_Return);
        EXPECT_FALSE(kurse->IsEditing());
        ASSERT_TRUE(Kurs(name));
        // The box shows the first subject even when none is set, so its display proves nothing;
        // only the course's own subject tells whether the typing was taken.
        ASSERT_TRUE(Kurs(name)->GetFach()) << "the typed subject is the course's";
        EXPECT_EQ(Zelle(name, 2).data().toString(), QLatin1String(getippt[0] == 'e' ? "02" : "01"));
    }
}

// The subject cell's list opened from the keyboard (Alt+Down, F4) or by a click on its arrow stays the cell's: the
// edit goes on, a subject chosen in the list with the arrow keys and Return is the course's.
TEST_F(SchulgliederungKursTastenTest, TheSubjectListOpenedFromTheCellKeepsTheEditAndItsChoiceIsWritten) {
    const struct Fall {
        const char* wie;
        std::function<void(QComboBox&)> oeffnen;
    } faelle[] = {
        {"Alt+Down", [](QComboBox& box) { QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier); }},
        {"F4", [](QComboBox& box) { QTest::keyClick(&box, Qt::Key_F4); }},
        {"a click on the arrow",
         [](QComboBox& box) {
             // The click lands six pixels inside the right edge at half height, on the arrow and
             // not on the text.
             QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(box.width() - 6, box.height() / 2));
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wie);
        DoubleClickCell(*kurse, Zelle(QStringLiteral("M1"), 2));
        // A QPointer turns null when its object is destroyed, so the checks below can notice a
        // freed editor instead of using a dangling pointer.
        QPointer<QComboBox> box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(box) << "the subject editor has the focus";
        const int vorher = box->currentIndex();
        f.oeffnen(*box);
        // Opening the list moves the focus; events still queued from that are handled here, so an
        // edit they would end has ended before the checks.
        QCoreApplication::processEvents();
        ASSERT_TRUE(box) << "opening the list ended the edit and freed its editor";
        ASSERT_TRUE(kurse->IsEditing());
        QWidget* liste = box->view();
        ASSERT_TRUE(liste->isVisible()) << "the list is open";
        // The address equals the start of the array only for the first case, so one picture is
        // taken.
        if (&f == faelle)
            Screenshot(*liste->window(), QStringLiteral("kurs-fach-liste"));
        // One subject further down, or back up from the last.
        const bool runter = vorher < box->count() - 1;
        // M1 starts at index 2 of 4, so the first case goes down to 04 Erdkunde. There vorher is
        // 3, the last index, so the second case goes up to 03 again, and the third down once more.
        // Each case thus really changes the subject.
        QTest::keyClick(liste, runter ? Qt::Key_Down : Qt::Key_Up);
        const QString gewaehlt = box->itemText(vorher + (runter ? 1 : -1));
        // This Return goes to the list and closes only that; the edit stays open until the second
        // Return, sent to the focused widget, writes the choice.
        QTest::keyClick(liste, Qt::Key_Return);
        ASSERT_TRUE(box);
        EXPECT_FALSE(liste->isVisible());
        EXPECT_EQ(box->currentText(), gewaehlt);
        KeyIntoFocus(Qt::Key_Return);
        EXPECT_FALSE(kurse->IsEditing());
        // The first two characters of an entry are its key number: "04  Erdkunde" gives "04", the
        // text of the closed cell.
        EXPECT_EQ(Zelle(QStringLiteral("M1"), 2).data().toString(), gewaehlt.left(2));
    }
}

} // namespace
} // namespace verko::test
