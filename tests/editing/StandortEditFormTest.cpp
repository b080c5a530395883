// The school-sites dialog on the test server: the postcode with five digits, sorting by the number and by the
// place, a changed address saved and read back, and a site without a name refused with its message while the
// comparison copy stays.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/StandortEditForm.h"
#include "editing/StandortEditFrame.h"
#include "model/StandortListe.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// These tests edit two sites from the shared site list, first through a frame alone and then
// through the dialog that contains one. The fixture inserts the rows before it fetches the list,
// and a test hands the list to its frame before it looks up a site. Edits change the list's own
// objects, the save button writes them to the table, and the reset button returns them to the last
// stored state.
class StandortEditTest : public EditingDbTest {
protected:
    StandortEditTest() {
        // The numbers run against the ids, so sorting by number must put 42 before 41. The
        // postcode 1234 has only four digits, so the leading zero on display has to come from the
        // frame.
        Exec("INSERT INTO standort (Id, UpdateCount, Nr, Name, Adresse, PLZ, Ort) VALUES "
             "(41, 0, 2, 'Außenstelle', 'Weg 2', 1234, 'Zeven'), (42, 0, 1, 'Hauptsitz', 'Markt 1', 30159, 'Aurich')");
        liste = AppData().StandortListe();
    }
    TStandort* Standort(qint64 id) { return static_cast<TStandort*>(liste->Find(TOID(id))); }
    QStringList Spalte(int column) {
        QStringList texte;
        for (TVirtualNode* node = frame.Tree().GetFirstVisible(); node; node = frame.Tree().GetNextVisible(node))
            texte << frame.Tree().GetText(node, column);
        return texte;
    }

    // Members are built in this order, and frame takes the address of user, so user must stay
    // declared before it.
    ScriptedUserInteraction user;
    TStandortListe* liste = nullptr;
    TStandortEditFrame frame{&user};
};

TEST_F(StandortEditTest, ColumnsAndSorting) {
    frame.SetStandortListe(liste);
    QStringList koepfe;
    for (int column = 0; column < frame.Tree().ColumnCount(); ++column)
        koepfe << frame.Tree().Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(koepfe, (QStringList{"Nr", "Name", "Adresse", "PLZ", "Ort", "Telefon", "Fax", "E-Mail"}));
    EXPECT_EQ(Spalte(0), (QStringList{"1", "2"})) << "sorted by number from the start";
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(Standort(41)), 3), QStringLiteral("01234"));
    // Number and place both put site 42 first, the postcode puts 41 first. The second click
    // therefore has to turn the rows round.
    frame.HeaderClick(4);
    EXPECT_EQ(Spalte(4), (QStringList{"Aurich", "Zeven"}));
    frame.HeaderClick(3);
    EXPECT_EQ(Spalte(3), (QStringList{"01234", "30159"})) << "postcodes by value";
    frame.SetContent(nullptr);
}

TEST_F(StandortEditTest, AChangedAddressIsSavedAndASiteWithoutNameRefused) {
    TStandortEditForm form(&user);
    TStandortEditFrame& f = form.frmStandort();
    f.SetStandortListe(liste);
    form.show();
    EXPECT_FALSE(form.btnSpeichern->isEnabled());
    Standort(41)->SetAdresse(QStringLiteral("Weg 3"));
    // The address was set on the object, past the dialog, so the buttons must be refreshed by
    // hand. A click() on a button that is still disabled would do nothing.
    form.AktualisiereBefehle();
    EXPECT_TRUE(form.btnSpeichern->isEnabled());
    form.btnSpeichern->click();
    EXPECT_EQ(Scalar("SELECT Adresse FROM standort WHERE Id = 41"), QStringLiteral("Weg 3"));

    // An empty name breaks the site's own rule, so the save ends with one error message and the
    // row keeps Hauptsitz.
    Standort(42)->SetName(QString());
    form.AktualisiereBefehle();
    form.btnSpeichern->click();
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].kind, TUserCallKind::Error);
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Standort: Es wurde kein Name angegeben."));
    EXPECT_TRUE(f.IstGeaendert()) << "the copy keeps the stored state";
    EXPECT_EQ(Scalar("SELECT Name FROM standort WHERE Id = 42"), QStringLiteral("Hauptsitz"));
    // The reset goes back to the last successful save, not to the start: site 42 regains its name,
    // while site 41 keeps Weg 3.
    form.btnZuruecksetzen->click();
    EXPECT_EQ(Standort(42)->Name(), QStringLiteral("Hauptsitz"));
    EXPECT_EQ(Standort(41)->Adresse(), QStringLiteral("Weg 3"));
    form.InhaltAbschliessen();
}

TEST_F(StandortEditTest, TheAddressAndWithTabThePostcodeTypedAreSavedByTheButton) {
    TStandortEditForm form(&user);
    TStandortEditFrame& f = form.frmStandort();
    f.SetStandortListe(liste);
    ShowActive(form);
    SaveShot(form, QStringLiteral("standort"));
    auto& tree = f.Tree();
    // Column 2 is the address. Tab then carries the editing on to column 3, the postcode, without
    // another double click, and Return ends it before the button is pressed.
    DoubleClickCell(tree, tree.Model().IndexOf(f.NodeOf(Standort(41)), 2));
    RetypeIntoFocus(QStringLiteral("Weg 7"));
    KeyIntoFocus(Qt::Key_Tab);
    RetypeIntoFocus(QStringLiteral("26603"));
    KeyIntoFocus(Qt::Key_Return);
    ClickButton(form.btnSpeichern);
    // Reading both columns in one string shows that the value left with Tab was taken over as well
    // as the one ended with Return.
    EXPECT_EQ(Scalar("SELECT CONCAT(Adresse, '|', PLZ) FROM standort WHERE Id = 41"), QStringLiteral("Weg 7|26603"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    form.InhaltAbschliessen();
}

} // namespace
} // namespace verko::test
