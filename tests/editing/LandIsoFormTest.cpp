// The ISO-country mapping dialog on the test server: the four columns, the statistics country chosen in its
// drop-down by code number (no empty item) and saved, a reset, and a new ISO country and a deleted one.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/LandIsoForm.h"
#include "editing/LandIsoFrame.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/LandIso.h"
#include "opf/ObjectErrors.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// Sets up the rows and the list that the tests share. The list is read once here, so a test's form
// or frame and its own checks work on the same TLandIso objects.
class LandIsoTest : public EditingDbTest {
protected:
    LandIsoTest() {
        Exec("INSERT INTO land (Id, UpdateCount, Bezeichnung, Kennzahl) VALUES (10, 0, 'Deutschland', '000'), "
             "(11, 0, 'Türkei', '163')");
        // Both ISO entries start on land 10, Kennzahl 000. That lets one test move 'TR' to land 11
        // and recognise the change in LandId.
        Exec("INSERT INTO landiso (Id, LandId, UpdateCount, Deleted, Code, Bezeichnung, Bezeichnung2) VALUES "
             "(91, 10, 0, 0, 'DE', 'Deutschland', 'Bundesrepublik'), (92, 10, 0, 0, 'TR', 'Türkei', NULL)");
        // The list comes from the application data and is read only after the inserts, otherwise
        // entries 91 and 92 would not be in it.
        liste = AppData().LaenderIso();
        liste->Read();
    }
    TLandIso* Iso(qint64 id) { return static_cast<TLandIso*>(liste->Find(TOID(id))); }

    ScriptedUserInteraction user;
    TLaenderIsoListe* liste = nullptr;
};

TEST_F(LandIsoTest, TheStatisticsCountryIsChosenByCodeAndSaved) {
    TfoLandIso form(&user);
    TfraLandIso& frame = form.fraLandIso();
    frame.SetLaenderIsoListe(liste);
    form.show();
    TVirtualNode* tuerkei = frame.NodeOf(Iso(92));
    ASSERT_TRUE(tuerkei);
    // Column 1 shows Bezeichnung2, column 2 the code and column 3 the Kennzahl of the land that
    // LandId points to.
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(Iso(91)), 1), QStringLiteral("Bundesrepublik"));
    EXPECT_EQ(frame.Tree().GetText(tuerkei, 2), QStringLiteral("TR"));
    EXPECT_EQ(frame.Tree().GetText(tuerkei, 3), QStringLiteral("000"));

    frame.Tree().setFocus();
    ASSERT_TRUE(frame.Tree().EditNode(tuerkei, 3));
    auto* combo = qobject_cast<QComboBox*>(frame.Tree().GetEditorWidget());
    ASSERT_TRUE(combo);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items.first(), QStringLiteral("000")) << "no empty item";
    EXPECT_TRUE(items.contains(QStringLiteral("163")));
    combo->setCurrentIndex(combo->findText(QStringLiteral("163")));
    // Ending the edit puts the choice into the entry and enables the save button; the database
    // changes only with the click that follows.
    ASSERT_TRUE(frame.Tree().EndEditNode());
    EXPECT_EQ(frame.Tree().GetText(tuerkei, 3), QStringLiteral("163"));
    EXPECT_TRUE(form.btnSpeichern->isEnabled());
    form.btnSpeichern->click();
    // The drop-down works with Kennzahl, the table stores the Id: 163 belongs to land 11, so
    // LandId goes from 10 to 11.
    EXPECT_EQ(Scalar("SELECT LandId FROM landiso WHERE Id = 92"), QStringLiteral("11"));

    // An unsaved change goes with "Zurücksetzen".
    Iso(91)->SetCode(QStringLiteral("D"));
    // The code was set on the object, past the tree, so the command state is refreshed by hand
    // before the reset button is clicked.
    form.AktualisiereBefehle();
    EXPECT_TRUE(frame.IstGeaendert());
    form.btnZuruecksetzen->click();
    EXPECT_EQ(Iso(91)->Code(), QStringLiteral("DE"));
    EXPECT_FALSE(frame.IstGeaendert());
    form.InhaltAbschliessen();
}

// A text too long for its column is refused naming the entry by its code, and the field; nothing is written.
TEST_F(LandIsoTest, ATooLongTextIsRefusedNamingTheEntryByItsCode) {
    TLandIso* de = Iso(91);
    // 256 characters is the smallest length over the limit of 255.
    de->SetBezeichnung2(QString(256, u'b'));
    TtiObjectErrors errors;
    EXPECT_FALSE(de->IsValid(errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Items(0).ErrorMessage,
              QStringLiteral("Land \"DE\": Der Text im Feld \"Bezeichnung2\" ist 256 Zeichen lang, erlaubt sind "
                             "höchstens 255 Zeichen."));
    // Without a code the entry is named by its designation.
    de->SetCode(QString());
    // Cleared so that the count of 1 below comes from the second check alone.
    errors.Clear();
    EXPECT_FALSE(de->IsValid(errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_TRUE(errors.Items(0).ErrorMessage.startsWith(QStringLiteral("Land \"Deutschland\": ")));
    EXPECT_EQ(Scalar("SELECT Bezeichnung2 FROM landiso WHERE Id = 91"), QStringLiteral("Bundesrepublik"));
}

TEST_F(LandIsoTest, NewAndDeletedIsoCountries) {
    TfraLandIso frame(&user);
    frame.SetLaenderIsoListe(liste);
    frame.NeuenEintragAnlegen();
    auto* edit = qobject_cast<QLineEdit*>(frame.Tree().GetEditorWidget());
    ASSERT_TRUE(edit);
    edit->setText(QStringLiteral("Polen"));
    // QLineEdit::setText resets the modified flag, so it is set by hand to make the text look
    // typed.
    edit->setModified(true);
    ASSERT_TRUE(frame.Tree().EndEditNode());
    // The new entry was the last one worked on; focus and selection move to 91 so that the delete
    // command hits that entry.
    frame.Tree().SetFocusedNode(frame.NodeOf(Iso(91)));
    frame.Tree().SetSelected(frame.NodeOf(Iso(91)), true);
    frame.EintragLoeschenAusfuehren();
    ASSERT_TRUE(frame.Speichern());
    // A deleted entry stays in the table with Deleted = 1. The excluded ids keep rows that this
    // test did not create out of the expected string.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Bezeichnung, ':', Deleted) ORDER BY Bezeichnung) FROM landiso "
                     "WHERE Id NOT IN (999, 1998, 9999)"),
              QStringLiteral("Deutschland:1,Polen:0,Türkei:0"));
    EXPECT_EQ(Scalar("SELECT l.Kennzahl FROM landiso i JOIN land l ON l.Id = i.LandId WHERE i.Bezeichnung = 'Polen'"),
              QStringLiteral("000"))
        << "a new ISO country is counted as Germany";
    // The list belongs to the application data and outlives this local frame, so the frame lets go
    // of it first.
    frame.SetContent(nullptr);
}

TEST_F(LandIsoTest, ANameRetypedInItsCellIsSavedByTheButton) {
    TfoLandIso form(&user);
    TfraLandIso& frame = form.fraLandIso();
    frame.SetLaenderIsoListe(liste);
    ShowActive(form);
    SaveShot(form, QStringLiteral("landiso"));
    auto& tree = frame.Tree();
    DoubleClickCell(tree, tree.Model().IndexOf(frame.NodeOf(Iso(92)), 1));
    RetypeIntoFocus(QStringLiteral("Republik Türkei"));
    KeyIntoFocus(Qt::Key_Return);
    // Return brings the name into the object; the row in the database follows only with the
    // button.
    EXPECT_EQ(Iso(92)->Bezeichnung2(), QStringLiteral("Republik Türkei"));
    ClickButton(form.btnSpeichern);
    EXPECT_EQ(Scalar("SELECT Bezeichnung2 FROM landiso WHERE Id = 92"), QStringLiteral("Republik Türkei"));
    EXPECT_FALSE(form.btnSpeichern->isEnabled());
    form.InhaltAbschliessen();
}

} // namespace
} // namespace verko::test
