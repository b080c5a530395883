// The textbook-lending kinds dialog on the test server: the columns with the percentage's decimal comma, the
// percentage sorted by value, a saved change and a never saved kind deleted before the save, a save refused by a
// concurrent change that keeps the comparison copy, and the dialog of a user without right 3, who gets neither
// buttons nor shortcuts to save or reset.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/LehrmittelausleiheEditForm.h"
#include "editing/LehrmittelausleiheEditFrame.h"
#include "model/LehrmittelausleihenListe.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtGui/QAction>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// Each test gets a fresh fixture with the same four lending kinds, numbered 500 to 503. The tests
// change these objects directly through liste or through a frame or dialog showing that list, then
// compare the objects, the displayed cells and the database row, so a change that reaches only one
// of them is noticed.
class LehrmittelausleiheEditTest : public EditingDbTest {
protected:
    LehrmittelausleiheEditTest() {
        // The percentages tell the sort orders apart: as text "100,00%" would come before
        // "12,50%", by value it comes last. 12.7 and 12.5 differ only after the decimal point and
        // are inserted in descending order, so neither whole numbers nor insertion order would
        // give the expected result.
        Exec("INSERT INTO lehrmittelausleihe (Id, UpdateCount, Deleted, Bezeichnung, Prozent, LeihtAus) VALUES "
             "(500, 0, 0, 'keine Ausleihe', 0, 0), (501, 0, 0, 'ermäßigt', 12.7, 1), (502, 0, 0, 'halb', 12.5, 1), "
             "(503, 0, 0, 'voll', 100, 1)");
        liste = AppData().Lehrmittelausleihen();
    }
    // The tests dereference the result unchecked, so pass only ids that the constructor inserted.
    TLehrmittelausleihe* Art(qint64 id) { return liste->Find(id); }
    // Walks the nodes in the order the tree shows them, so the returned texts reveal the current
    // sorting.
    QStringList Reihenfolge(TLehrmittelausleiheEditFrame& frame, int column) {
        QStringList texte;
        for (TVirtualNode* node = frame.Tree().GetFirstVisible(); node; node = frame.Tree().GetNextVisible(node))
            texte << frame.Tree().GetText(node, column);
        return texte;
    }

    ScriptedUserInteraction user;
    TLehrmittelausleihenListe* liste = nullptr;
};

TEST_F(LehrmittelausleiheEditTest, ColumnsAndTheSortingByValue) {
    TLehrmittelausleiheEditFrame frame(&user);
    frame.SetLehrmittelausleihenListe(liste);
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(Art(502)), 1), QStringLiteral("12,50%"));
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(Art(500)), 2), QStringLiteral("nein"));
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(Art(503)), 2), QStringLiteral("ja"));
    EXPECT_EQ(Reihenfolge(frame, 0), (QStringList{"ermäßigt", "halb", "keine Ausleihe", "voll"}));
    // The first click on a header sorts ascending, the second click on the same header descending.
    frame.HeaderClick(1);
    EXPECT_EQ(Reihenfolge(frame, 1), (QStringList{"0,00%", "12,50%", "12,70%", "100,00%"}));
    frame.HeaderClick(1);
    EXPECT_EQ(Reihenfolge(frame, 1), (QStringList{"100,00%", "12,70%", "12,50%", "0,00%"}));
    frame.HeaderClick(2);
    // Only the first row is compared, because the other three kinds all show "ja" and tie.
    EXPECT_EQ(Reihenfolge(frame, 2).first(), QStringLiteral("nein")) << "the kinds that lend nothing first";
    frame.SetContent(nullptr);
}

TEST_F(LehrmittelausleiheEditTest, SaveRoundTripAndAFailedSaveKeepsTheCopy) {
    TLehrmittelausleiheEditFrame frame(&user);
    frame.SetLehrmittelausleihenListe(liste);
    Art(502)->SetProzent(50);
    frame.NeuenEintragAnlegen();
    frame.EditEnde();
    // The new kind has no known id, so it is taken from the end of the list, where it was
    // appended.
    TtiObject* neu = liste->Last();
    frame.Tree().SetFocusedNode(frame.NodeOf(neu));
    frame.Tree().SetSelected(frame.NodeOf(neu), true);
    frame.EintragLoeschenAusfuehren();
    // The object is still readable here, merely marked as deleted; neu is not used again after the
    // save.
    EXPECT_EQ(neu->ObjectState(), posDeleted);
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT Prozent FROM lehrmittelausleihe WHERE Id = 502"), QStringLiteral("50"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM lehrmittelausleihe"), QStringLiteral("4")) << "the new kind never written";
    EXPECT_FALSE(frame.IstGeaendert());

    // Another workstation changed the kind meanwhile: "Speichern" warns, the change stays and can be reset.
    Exec("UPDATE lehrmittelausleihe SET UpdateCount = UpdateCount + 1 WHERE Id = 503");
    TLehrmittelausleiheEditForm form(&user);
    form.frmLehrmittelausleihe().SetLehrmittelausleihenListe(liste);
    // Renamed only after the dialog has received the list, so its comparison copy still holds
    // "voll", the name the reset below must bring back.
    Art(503)->SetBezeichnung(QStringLiteral("voller Satz"));
    form.show();
    form.btnSpeichern->click();
    // Stops the test here if no message came, since back() on an empty container is undefined.
    ASSERT_FALSE(user.Calls().empty());
    EXPECT_EQ(user.Calls().back().kind, TUserCallKind::Warn);
    EXPECT_TRUE(form.frmLehrmittelausleihe().IstGeaendert()) << "the copy was not renewed";
    form.btnZuruecksetzen->click();
    EXPECT_EQ(Art(503)->Bezeichnung(), QStringLiteral("voll"));
    form.InhaltAbschliessen();
    frame.SetContent(nullptr);
}

TEST_F(LehrmittelausleiheEditTest, WithoutRightThreeNeitherButtonsNorShortcuts) {
    // Set before the dialog is built and filled, so that both steps already run without the right.
    FRechte.Granted = false;
    TLehrmittelausleiheEditForm form(&user);
    form.frmLehrmittelausleihe().SetLehrmittelausleihenListe(liste);
    form.show();
    EXPECT_FALSE(form.btnSpeichern->isVisible());
    EXPECT_FALSE(form.btnZuruecksetzen->isVisible());
    // Checked separately from the buttons, because hiding a button does not disable an action with
    // its own shortcut.
    EXPECT_FALSE(form.actSpeichernShortcut->isEnabled());
    EXPECT_FALSE(form.actRefresh->isEnabled());
    // Also proves that the dialog is on screen; in a hidden window the two isVisible checks above
    // would pass for nothing.
    EXPECT_TRUE(form.btnClose->isVisible());
    form.frmLehrmittelausleihe().AktualisierePopup();
    EXPECT_FALSE(form.frmLehrmittelausleihe().NeuerEintrag().isVisible());
    // Changes the object past the user interface, so that Speichern itself has to refuse: 20 stays
    // in memory while the row keeps 12.7.
    Art(501)->SetProzent(20);
    EXPECT_FALSE(form.frmLehrmittelausleihe().Speichern());
    EXPECT_EQ(Scalar("SELECT Prozent FROM lehrmittelausleihe WHERE Id = 501"), QStringLiteral("12.7"));
    form.InhaltAbschliessen();
    EXPECT_DOUBLE_EQ(Art(501)->Prozent(), 12.7) << "closing discards the change";
}

TEST_F(LehrmittelausleiheEditTest, APercentageTypedWithTheDecimalCommaIsSavedByCtrlS) {
    TLehrmittelausleiheEditForm form(&user);
    TLehrmittelausleiheEditFrame& frame = form.frmLehrmittelausleihe();
    frame.SetLehrmittelausleihenListe(liste);
    // The typed keys below go to the focused widget, which requires the dialog to be the active
    // window.
    ShowActive(form);
    SaveShot(form, QStringLiteral("lehrmittelausleihe"));
    auto& tree = frame.Tree();
    DoubleClickCell(tree, tree.Model().IndexOf(frame.NodeOf(Art(502)), 1));
    RetypeIntoFocus(QStringLiteral("33,5"));
    // Return ends the cell edit, so the object holds 33.5 before Ctrl+S is pressed. The typed
    // "33,5" is displayed as "33,50%" and stored as 33.5.
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Art(502)->Prozent(), 33.5);
    EXPECT_EQ(tree.GetText(frame.NodeOf(Art(502)), 1), QStringLiteral("33,50%"));
    KeyIntoFocus(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Scalar("SELECT Prozent FROM lehrmittelausleihe WHERE Id = 502"), QStringLiteral("33.5"));
    EXPECT_FALSE(frame.IstGeaendert());
    form.InhaltAbschliessen();
}

} // namespace
} // namespace verko::test
