// The navigation tree keeps the office's place: after F5 the nodes she opened are open again and the node she chose is
// current with its frame, and so they are after a catalogue dialog of the Edit menu; a new group saved becomes the
// tree's current node, so that selection and frame agree, and the next new group is saved in its frame while the
// node of the one before (or of a group chosen) is current.
#include "HauptfensterTest.h"

#include "model/Gruppe.h"
#include "shell/DialogTestSupport.h"

#include <QtWidgets/QLineEdit>
#include <QtCore/QPointer>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QMenu>
#include <functional>

namespace verko::test {
namespace {

// Two groups of one branch, a pupil in the second.
class BaumZustandTest : public HauptfensterTest {
protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (211, '5a', 5, 21), "
                "(212, '5b', 5, 21)");
        db.Exec("INSERT INTO person (Id, Rufname, Nachname, Vornamen, Geschlecht, Geburtsdatum) VALUES "
                "(601, 'Ole', 'Christ', 'Ole', 'm', '2013-05-04')");
        db.Exec("INSERT INTO schueler (Id) VALUES (601)");
        db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (7001, 601, 212, 0)");
    }

    TObjectTreeNode* Knoten(qint64 id) {
        return form->Tree().FindNode(
            [id](TObjectTreeNode* n) { return n->Object() && n->Object()->OID().AsInteger() == id; });
    }
    bool Offen(qint64 id) {
        TObjectTreeNode* node = Knoten(id);
        return node && form->Tree().isExpanded(form->Tree().Model().IndexOf(node));
    }
    qint64 AktuellerKnoten() {
        const TtiObject* object = form->Tree().CurrentObject();
        return object ? object->OID().AsInteger() : -1;
    }
    qint64 Inhalt() {
        IDetailView* view = form->DetailViewHost().DetailView();
        const TtiObject* object = view ? view->GetContent() : nullptr;
        return object ? object->OID().AsInteger() : -1;
    }

    // "Neue Gruppe" from the branch's popup, the name typed; the new group, or nullptr without its frame. The popup
    // comes from the keyboard's context-menu key over the branch's row, so that (unlike a right click) the current
    // node stays where it is.
    TGruppe* NeueGruppe(const QString& bezeichnung) {
        TVirtualObjectTree& tree = form->Tree();
        TObjectTreeNode* gliederung = Knoten(21);
        EXPECT_TRUE(gliederung);
        if (!gliederung)
            return nullptr;
        const QPoint at = CellCenter(tree, tree.Model().IndexOf(gliederung));
        QContextMenuEvent taste(QContextMenuEvent::Keyboard, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &taste);
        ClickMenuEntry(QStringLiteral("Neue Gruppe"));
        QCoreApplication::processEvents();
        IDetailView* view = form->DetailViewHost().DetailView();
        auto* gruppe = view ? qobject_cast<TGruppe*>(view->GetContent()) : nullptr;
        auto* feld = form->DetailViewHost().Frame()->findChild<QWidget*>(QStringLiteral("oaeBezeichnung"));
        auto* edit = qobject_cast<QLineEdit*>(feld);
        if (!edit && feld)
            edit = feld->findChild<QLineEdit*>();
        EXPECT_TRUE(gruppe && edit) << bezeichnung.toStdString();
        if (!gruppe || !edit)
            return nullptr;
        Aktivieren();
        edit->setFocus();
        QTest::keyClicks(edit, bezeichnung);
        return gruppe;
    }
};

TEST_F(BaumZustandTest, F5AndACatalogueDialogKeepTheOpenNodesAndTheChosenNodeWithItsFrame) {
    Starten();
    const struct {
        const char* weg;
        std::function<void()> ausfuehren;
    } wege[] = {
        {"F5",
         [this] {
             form->Tree().setFocus();
             QTest::keyClick(&form->Tree(), Qt::Key_F5);
         }},
        {"a catalogue dialog opened from the Edit menu and closed with Esc",
         [this] {
             const auto gezeigt = ImModalenDialog<QDialog>([](QDialog& dialog) {
                 QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Escape);
             });
             Menue(QStringLiteral("Bearbeiten"), QStringLiteral("Fächer bearbeiten..."));
             EXPECT_TRUE(*gezeigt) << "the command opens its dialog";
         }},
    };
    // The office opens group 5b with the arrow key and chooses its pupil.
    ASSERT_TRUE(Waehlen(212));
    QTest::keyClick(&form->Tree(), Qt::Key_Right);
    ASSERT_TRUE(Offen(212));
    ASSERT_FALSE(Offen(211));
    ASSERT_TRUE(Waehlen(7001));
    ASSERT_EQ(AktuellerKnoten(), 7001);
    const qint64 pupilFrame = Inhalt();
    for (const auto& w : wege) {
        w.ausfuehren();
        Aktivieren();
        // The reselection waits for the refilled tree's events.
        EXPECT_TRUE(QTest::qWaitFor([this] { return AktuellerKnoten() == 7001; })) << w.weg;
        EXPECT_TRUE(Offen(20)) << w.weg;
        EXPECT_TRUE(Offen(21)) << w.weg;
        EXPECT_TRUE(Offen(212)) << w.weg;
        EXPECT_FALSE(Offen(211)) << w.weg;
        EXPECT_EQ(Inhalt(), pupilFrame) << w.weg;
    }
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST_F(BaumZustandTest, ANewGroupSavedBecomesTheTreesCurrentNodeBesideItsFrame) {
    Starten();
    TVirtualObjectTree& tree = form->Tree();
    TObjectTreeNode* gliederung = Knoten(21);
    ASSERT_TRUE(gliederung);
    ContextMenuOnCell(tree, tree.Model().IndexOf(gliederung));
    ClickMenuEntry(QStringLiteral("Neue Gruppe"));
    QCoreApplication::processEvents();
    auto* gruppe = qobject_cast<TGruppe*>(form->DetailViewHost().DetailView()->GetContent());
    ASSERT_TRUE(gruppe);
    auto* bezeichnung = form->DetailViewHost().Frame()->findChild<QWidget*>(QStringLiteral("oaeBezeichnung"));
    ASSERT_TRUE(bezeichnung);
    auto* edit = qobject_cast<QLineEdit*>(bezeichnung) ? qobject_cast<QLineEdit*>(bezeichnung)
                                                       : bezeichnung->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    Aktivieren();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("5c"));
    Speichern();
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM gruppe WHERE Bezeichnung = '5c'")), QStringLiteral("1"))
        << user.Transcript().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree.CurrentObject() == gruppe; }));
    EXPECT_EQ(form->DetailViewHost().CurrentNode(), tree.CurrentNode());
    EXPECT_EQ(form->DetailViewHost().DetailView()->GetContent(), static_cast<TtiObject*>(gruppe));
}

// Saving a new group makes the branch's children anew, so the row of the current node under it goes: the tree's
// move off that row must leave the saving frame alone (it used to show the branch's frame in its place, freeing the
// group's frame and group in the middle of their save).
TEST_F(BaumZustandTest, ANewGroupIsSavedWhileASiblingsNodeIsCurrent) {
    Starten();
    TVirtualObjectTree& tree = form->Tree();
    const struct {
        const char* aktuell;
        std::function<void()> vorher;
        const char* bezeichnung;
    } faelle[] = {
        {"the new group saved before",
         [this] {
             ASSERT_TRUE(NeueGruppe(QStringLiteral("5c")));
             Speichern();
         },
         "5d"},
        {"a group chosen in the tree", [this] { ASSERT_TRUE(Waehlen(211)); }, "5e"},
    };
    for (const auto& fall : faelle) {
        fall.vorher();
        ASSERT_FALSE(HasFatalFailure()) << fall.aktuell;
        ASSERT_TRUE(tree.CurrentNode() && tree.CurrentNode()->Parent() == Knoten(21)) << fall.aktuell;
        const QString bezeichnung = QString::fromLatin1(fall.bezeichnung);
        TGruppe* gruppe = NeueGruppe(bezeichnung);
        ASSERT_TRUE(gruppe) << fall.aktuell;
        const QPointer<QWidget> frame = form->DetailViewHost().Frame();
        Speichern();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM gruppe WHERE Bezeichnung = '%1' AND "
                                        "SchulgliederungId = 21")
                             .arg(bezeichnung)),
                  QStringLiteral("1"))
            << fall.aktuell << "\n"
            << user.Transcript().toStdString();
        ASSERT_TRUE(frame) << fall.aktuell << ": the group's frame went in its save";
        EXPECT_EQ(form->DetailViewHost().Frame(), frame.data()) << fall.aktuell;
        EXPECT_EQ(form->DetailViewHost().DetailView()->GetContent(), static_cast<TtiObject*>(gruppe))
            << fall.aktuell;
        EXPECT_TRUE(QTest::qWaitFor([&] { return tree.CurrentObject() == gruppe; })) << fall.aktuell;
        EXPECT_EQ(form->DetailViewHost().CurrentNode(), tree.CurrentNode()) << fall.aktuell;
    }
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
