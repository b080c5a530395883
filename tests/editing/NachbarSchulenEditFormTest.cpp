// The neighbour-schools dialog: the names' rules as tables (standard names protected from editing without regard
// to case and from deleting by exact case, the allowed beginnings, the empty direction), and on the test server
// the grid, a refused and an accepted typed name, the at-once deletion of a stored entry, after which a reset
// does not bring it back, and a new entry removed before it is saved.
#include "EditingDbTest.h"

#include "editing/NachbarSchulenEditForm.h"
#include "editing/NachbarSchulenEditFrame.h"
#include "model/NachbarschulenListe.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtGui/QAction>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace verko::test {
namespace {

TEST(NachbarSchulenRegelnTest, ProtectedNamesAndTypedValues) {
    struct Schutz {
        const char* name;
        bool exakt, ohneFall;
    };
    const Schutz schutz[] = {{"HS", true, true},           {"SO Sonstige", true, true}, {"keine", false, true},
                             {"Keine", true, true},        {"hs", false, true},         {"GS Aurich", false, false},
                             {"SO sonstige", false, true}, {"KITA", false, false}};
    for (const Schutz& c : schutz) {
        EXPECT_EQ(TNachbarSchulenEditFrame::IstGeschuetzt(QString::fromUtf8(c.name), true), c.exakt) << c.name;
        EXPECT_EQ(TNachbarSchulenEditFrame::IstGeschuetzt(QString::fromUtf8(c.name), false), c.ohneFall) << c.name;
    }
    const QString anfang =
        QStringLiteral("Der Schulformname muss mit BBS, GS, GYM, HS, IGS, KGS, KITA, OBS, RS oder SKG beginnen.");
    struct Wert {
        int column;
        const char* text;
        QString meldung;
    };
    const Wert werte[] = {
        {0, "Realschule Aurich", anfang},
        {0, "RS Realschule Aurich", QString()},
        {0, "  GS Aurich ", QString()},
        {0, "gs Aurich", anfang},
        {0, "KEINE", QString()},
        {0, "", anfang},
        {1, "von", QString()},
        {1, "", QStringLiteral("Feld \"VonNach\" darf nicht leer sein.")},
    };
    for (const Wert& c : werte)
        EXPECT_EQ(TNachbarSchulenEditFrame::PruefeWert(c.column, QString::fromUtf8(c.text)), c.meldung) << c.text;
}

class NachbarSchulenEditTest : public EditingDbTest {
protected:
    NachbarSchulenEditTest() {
        Exec("INSERT INTO nachbarschulen (Id, UpdateCount, Schulformname, VonNach) VALUES "
             "(61, 0, 'HS', 'nach'), (62, 0, 'GS Aurich', 'von'), (63, 0, 'SO Sonstige', 'nach'), "
             "(64, 0, 'RS Zeven', 'nach')");
        liste = AppData().NachbarschulenListe();
    }
    QStringList Namen() const {
        QStringList namen;
        for (int row = 0; row < form.frmNachbarSchulen().View().rowCount(); ++row)
            namen << form.frmNachbarSchulen().View().item(row, 0)->text();
        return namen;
    }
    void Waehle(int row) {
        TNachbarSchulenEditFrame& frame = form.frmNachbarSchulen();
        frame.Grid().setCurrentIndex(frame.View().index(row, 0));
    }

    ScriptedUserInteraction user;
    TNachbarschulenListe* liste = nullptr;
    TNachbarSchulenEditForm form{&user};
};

TEST_F(NachbarSchulenEditTest, TheGridTypedNamesAndTheAtOnceDeletion) {
    TNachbarSchulenEditFrame& frame = form.frmNachbarSchulen();
    frame.SetNachBarSchulenListe(liste);
    form.show();
    EXPECT_EQ(Namen(), (QStringList{"GS Aurich", "HS", "RS Zeven", "SO Sonstige"}));
    EXPECT_FALSE(form.findChild<QLabel*>("lblKeineDaten")->isVisible());
    EXPECT_FALSE(frame.View().item(1, 0)->isEditable()) << "HS";
    EXPECT_TRUE(frame.View().item(0, 1)->isEditable()) << "GS Aurich";

    // A written-out school form is refused; the same after "RS " is taken.
    EXPECT_FALSE(frame.WertUebernehmen(2, 0, QStringLiteral("Realschule Zeven")));
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].kind, TUserCallKind::Error);
    EXPECT_FALSE(frame.IstGeaendert());
    EXPECT_TRUE(frame.WertUebernehmen(2, 0, QStringLiteral("RS Realschule Zeven")));
    EXPECT_TRUE(frame.IstGeaendert());
    EXPECT_TRUE(form.btnSpeichern->isEnabled());

    // The standard entries stay.
    Waehle(1);
    frame.EintragLoeschenAusfuehren();
    ASSERT_EQ(user.Calls().size(), 2u);
    EXPECT_EQ(user.Calls()[1].kind, TUserCallKind::Warn);
    EXPECT_EQ(user.Calls()[1].text,
              QStringLiteral("Dieser Schulformname muss bestehen bleiben und kann nicht gelöscht werden!"));

    // A stored entry is deleted at once, with the pending rename; a reset afterwards shows the stored state.
    Waehle(0);
    frame.EintragLoeschenAusfuehren();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Schulformname ORDER BY Id) FROM nachbarschulen"),
              QStringLiteral("HS,SO Sonstige,RS Realschule Zeven"));
    EXPECT_EQ(Namen(), (QStringList{"HS", "RS Realschule Zeven", "SO Sonstige"}));
    EXPECT_FALSE(frame.IstGeaendert());
    form.btnZuruecksetzen->click();
    EXPECT_EQ(Namen(), (QStringList{"HS", "RS Realschule Zeven", "SO Sonstige"}));

    // A new entry: "nach", first row; deleted before the save it is simply gone.
    frame.NeuenEintragAnlegen();
    EXPECT_EQ(Namen().first(), QString());
    EXPECT_EQ(frame.View().item(0, 1)->text(), QStringLiteral("nach"));
    EXPECT_EQ(frame.Grid().currentIndex().row(), 0);
    frame.EintragLoeschenAusfuehren();
    EXPECT_EQ(liste->Count(), 3);
    EXPECT_FALSE(frame.IstGeaendert());
    form.InhaltAbschliessen();
}

TEST_F(NachbarSchulenEditTest, ANameTypedIntoTheGridIsCheckedAndSavedByTheButton) {
    TNachbarSchulenEditFrame& frame = form.frmNachbarSchulen();
    frame.SetNachBarSchulenListe(liste);
    ShowActive(form);
    SaveShot(form, QStringLiteral("nachbarschulen"));
    QTableView& grid = frame.Grid();
    // A written-out school form typed into the cell is refused with its message and not taken.
    DoubleClickCell(grid, frame.View().index(2, 0));
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the double click opens the editor";
    RetypeIntoFocus(QStringLiteral("Realschule Zeven"));
    KeyIntoFocus(Qt::Key_Return);
    // The grid's editor takes the value with Enter through the event loop.
    QCoreApplication::processEvents();
    ASSERT_EQ(user.Texts(TUserCallKind::Error),
              QStringList{"Der Schulformname muss mit BBS, GS, GYM, HS, IGS, KGS, KITA, OBS, RS oder SKG beginnen."})
        << user.Transcript().toStdString();
    EXPECT_FALSE(frame.IstGeaendert());
    EXPECT_EQ(Namen()[2], QStringLiteral("RS Zeven"));

    DoubleClickCell(grid, frame.View().index(2, 0));
    RetypeIntoFocus(QStringLiteral("RS Realschule Zeven"));
    KeyIntoFocus(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.IstGeaendert());
    ClickButton(form.btnSpeichern);
    EXPECT_EQ(Scalar("SELECT Schulformname FROM nachbarschulen WHERE Id = 64"), QStringLiteral("RS Realschule Zeven"));
    EXPECT_FALSE(frame.IstGeaendert());
    form.InhaltAbschliessen();
}

} // namespace
} // namespace verko::test
