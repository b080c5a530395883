// The places dialog against the test server: the picker hands back a place only when the user chooses it
// ("Übernehmen" or a double click), never on "Schließen", Escape or the close box (with the closing question for a
// new place); the error lines of a failed validation; and the purge of deleted places that no address uses after
// each save, whose failure is shown while the save goes on.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/OrtEditFrame.h"
#include "editing/OrteEditForm.h"
#include "model/OrteListe.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

class OrteEditTest : public EditingDbTest {
protected:
    OrteEditTest() {
        // 23 and 24 are marked deleted; an address still uses 23.
        Exec("INSERT INTO ort (Id, UpdateCount, Deleted, PLZ, Name, Ortsteil, Landkreis) VALUES "
             "(21, 0, 0, '30159', 'Hannover', '', 'Region Hannover'), (22, 0, 0, '37073', 'Göttingen', '', ''), "
             "(23, 0, 1, '99999', 'Alt', '', ''), (24, 0, 1, '88888', 'Weg', '', '')");
        Exec("INSERT INTO adresse (Id, Strasse, OrtId) VALUES (31, 'Hauptstr. 1', 23)");
        liste = AppData().Orte();
    }
    TOrt* Ort(qint64 id) { return static_cast<TOrt*>(liste->Find(TOID(id))); }
    QString Orte() const { return Scalar("SELECT GROUP_CONCAT(Id ORDER BY Id) FROM ort"); }

    // Runs the picker with `schritte` applied once it shows; the steps close it themselves.
    TOrt* Waehle(const std::function<void(TOrteEditForm&)>& schritte) {
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TOrteEditForm*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
            schritte(*form);
            if (form->isVisible())
                form->reject();
        });
        return TOrteEditForm::Auswaehlen(liste, QStringLiteral("Orte bearbeiten"), 0, &user);
    }
    static void Markiere(TOrtEditFrame& frame, TtiObject* ort) {
        TVirtualNode* node = frame.NodeOf(ort);
        frame.Tree().SetFocusedNode(node);
        frame.Tree().SetSelected(node, true);
    }
    // A new place with postcode and name typed key by key into its first two cells.
    static TtiObject* NeuerOrt(TOrtEditFrame& frame, const QString& plz, const QString& name) {
        frame.NeuenEintragAnlegen();
        TtiObject* ort = frame.Liste()->Last();
        for (const auto& [column, text] : {std::pair{0, plz}, std::pair{1, name}}) {
            if (!frame.Tree().IsEditing())
                frame.Tree().EditNode(frame.NodeOf(ort), column);
            auto* edit = qobject_cast<QLineEdit*>(frame.Tree().GetEditorWidget());
            EXPECT_TRUE(edit);
            if (!edit)
                return ort;
            QTest::keyClicks(edit, text);
            frame.Tree().EndEditNode();
        }
        Markiere(frame, ort);
        return ort;
    }
    // The user's click on the place's row (its name cell).
    static QPoint Zeile(TOrtEditFrame& frame, TtiObject* ort) {
        auto& tree = frame.Tree();
        const QModelIndex index = tree.Model().IndexOf(frame.NodeOf(ort), 1);
        tree.scrollTo(index);
        return tree.visualRect(index).center();
    }
    static void Klicke(TOrtEditFrame& frame, TtiObject* ort) {
        QTest::mouseClick(frame.Tree().viewport(), Qt::LeftButton, Qt::NoModifier, Zeile(frame, ort));
    }

    ScriptedUserInteraction user;
    TOrteListe* liste = nullptr;
};

TEST_F(OrteEditTest, ThePickerHandsBackOnlyThePlaceTheUserChooses) {
    // Chosen: "Übernehmen" on the clicked place, or a double click on it.
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  EXPECT_EQ(form.windowTitle(), QStringLiteral("Orte bearbeiten"));
                  EXPECT_EQ(form.frmOrt().SortColumn(), 0) << "sorted by postcode";
                  Klicke(form.frmOrt(), Ort(22));
                  verko::test::Screenshot(form, QStringLiteral("i33-orte"));
                  ClickButton(form.btnUebernehmen);
              }),
              Ort(22));
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  Klicke(form.frmOrt(), Ort(21));
                  auto& tree = form.frmOrt().Tree();
                  DoubleClickCell(tree, tree.Model().IndexOf(form.frmOrt().NodeOf(Ort(22)), 1));
                  EXPECT_FALSE(form.frmOrt().Tree().IsEditing()) << "the double click opens no cell";
              }),
              Ort(22));

    // Not chosen, whatever is selected.
    struct TFall {
        const char* name;
        std::function<void(TOrteEditForm&)> schliessen;
    } const faelle[] = {
        {"\"Schließen\"", [](TOrteEditForm& form) { ClickButton(form.btnClose); }},
        {"Escape", [](TOrteEditForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
        {"the window's close box", [](TOrteEditForm& form) { form.close(); }},
    };
    for (const TFall& f : faelle)
        EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                      Klicke(form.frmOrt(), Ort(22));
                      ASSERT_EQ(form.frmOrt().AusgewaehlterOrt(), Ort(22));
                      f.schliessen(form);
                  }),
                  nullptr)
            << f.name;
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  form.frmOrt().Tree().ClearSelection();
                  EXPECT_FALSE(form.btnUebernehmen->isEnabled()) << "nothing selected, nothing to take";
                  ClickButton(form.btnClose);
              }),
              nullptr);
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();

    // Two places typed, Ctrl+S, "Schließen": both are stored, and none goes to the address.
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  NeuerOrt(form.frmOrt(), QStringLiteral("31134"), QStringLiteral("Hildesheim"));
                  NeuerOrt(form.frmOrt(), QStringLiteral("38100"), QStringLiteral("Braunschweig"));
                  QTest::keyClick(form.frmOrt().Tree().viewport(), Qt::Key_S, Qt::ControlModifier);
                  EXPECT_FALSE(form.frmOrt().IstGeaendert()) << "Ctrl+S saved";
                  ClickButton(form.btnClose);
              }),
              nullptr);
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Name ORDER BY PLZ) FROM ort WHERE PLZ IN ('31134', '38100')"),
              QStringLiteral("Hildesheim,Braunschweig"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();

    // A new place taken over: Yes saves and hands it back, No discards it and hands back none.
    user.Answer(TUserAnswer::No);
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  NeuerOrt(form.frmOrt(), QStringLiteral("37603"), QStringLiteral("Holzminden"));
                  ClickButton(form.btnUebernehmen);
              }),
              nullptr);
    EXPECT_EQ(liste->Count(), 6);
    user.Answer(TUserAnswer::Yes);
    TOrt* neu = Waehle([&](TOrteEditForm& form) {
        NeuerOrt(form.frmOrt(), QStringLiteral("37603"), QStringLiteral("Holzminden"));
        ClickButton(form.btnUebernehmen);
    });
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->ObjectState(), posClean);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(PLZ, ' ', Name) FROM ort WHERE Id = %1").arg(neu->OID().AsString())),
              QStringLiteral("37603 Holzminden"));

    // A new place that cannot be saved is no result either.
    user.Answer(TUserAnswer::Yes);
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  NeuerOrt(form.frmOrt(), QString(), QStringLiteral("Ohne PLZ"));
                  ClickButton(form.btnUebernehmen);
              }),
              nullptr);
    ASSERT_EQ(user.Calls().size(), 4u);
    EXPECT_EQ(user.Calls()[3].kind, TUserCallKind::Error);
    EXPECT_EQ(user.Calls()[3].text, QStringLiteral("PLZ: Ort: Es wurde keine Postleitzahl angegeben.\r\n"));
}

// The catalogue editor of the Edit menu chooses nothing: it has no "Übernehmen", and a double click opens the cell.
TEST_F(OrteEditTest, TheCatalogueEditorOffersNoChoice) {
    TOrteEditForm form(&user);
    form.frmOrt().SetOrteListe(liste);
    ShowActive(form);
    EXPECT_TRUE(form.btnUebernehmen->isHidden());
    DoubleClickCell(form.frmOrt().Tree(), form.frmOrt().Tree().Model().IndexOf(form.frmOrt().NodeOf(Ort(22)), 1));
    EXPECT_TRUE(form.frmOrt().Tree().IsEditing());
    form.frmOrt().Tree().CancelEditNode();
    form.InhaltAbschliessen();
}

TEST_F(OrteEditTest, EachSavePurgesTheDeletedPlacesNoAddressUses) {
    TOrtEditFrame frame(&user);
    frame.SetOrteListe(liste);
    Ort(21)->SetLandkreis(QStringLiteral("Hannover"));
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Orte(), QStringLiteral("21,22,23")) << "24 is gone, 23 still has an address";

    Markiere(frame, Ort(22));
    frame.EintragLoeschenAusfuehren();
    EXPECT_FALSE(frame.Tree().IsVisible(frame.NodeOf(Ort(22))));
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Orte(), QStringLiteral("21,23"));
    EXPECT_TRUE(Ort(22)->Deleted()) << "the list is not read again";

    Exec("DELETE FROM adresse");
    Options().SetServerPort(1);
    Ort(21)->SetName(QStringLiteral("Hannover-Mitte"));
    EXPECT_TRUE(frame.Speichern()) << "the save goes on";
    Options().SetServerPort(Db().Server().port);
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_TRUE(user.Calls()[0].text.startsWith(QStringLiteral("Fehler beim Verbinden: ")))
        << user.Calls()[0].text.toStdString();
    EXPECT_EQ(Orte(), QStringLiteral("21,23"));
    EXPECT_EQ(Scalar("SELECT Name FROM ort WHERE Id = 21"), QStringLiteral("Hannover-Mitte"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM log"), QStringLiteral("0")) << "the purge is not audit-logged";
    frame.SetContent(nullptr);
}

} // namespace
} // namespace verko::test
