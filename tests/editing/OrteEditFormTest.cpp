// The places dialog against the test server: the picker's result for each way of closing (with the closing
// question for a new place), the error lines of a failed validation, and the purge of deleted places that no
// address uses after each save, whose failure is shown while the save goes on.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/OrtEditFrame.h"
#include "editing/OrteEditForm.h"
#include "model/OrteListe.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"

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
        return TOrteEditForm::Anzeigen(liste, QStringLiteral("Orte bearbeiten"), 0, &user);
    }
    static void Markiere(TOrtEditFrame& frame, TtiObject* ort) {
        TVirtualNode* node = frame.NodeOf(ort);
        frame.Tree().SetFocusedNode(node);
        frame.Tree().SetSelected(node, true);
    }
    // A new place with postcode and name typed into its first two cells.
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
            edit->insert(text);
            edit->setModified(true);
            frame.Tree().EndEditNode();
        }
        Markiere(frame, ort);
        return ort;
    }

    ScriptedUserInteraction user;
    TOrteListe* liste = nullptr;
};

TEST_F(OrteEditTest, ThePickersResultForEachWayOfClosing) {
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  EXPECT_EQ(form.windowTitle(), QStringLiteral("Orte bearbeiten"));
                  EXPECT_EQ(form.frmOrt().SortColumn(), 0) << "sorted by postcode";
                  Markiere(form.frmOrt(), Ort(22));
                  verko::test::Screenshot(form, QStringLiteral("i33-orte"));
                  form.btnClose->click();
              }),
              Ort(22));
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  Markiere(form.frmOrt(), Ort(22));
                  QTest::keyClick(&form, Qt::Key_Escape);
              }),
              Ort(22))
        << "Escape is \"Schließen\"";
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  Markiere(form.frmOrt(), Ort(22));
                  form.close();
              }),
              nullptr)
        << "the window's close box";
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  // Entering the tree selects its first place; the user may deselect it.
                  EXPECT_EQ(form.frmOrt().AusgewaehlterOrt(), Ort(21));
                  form.frmOrt().Tree().ClearSelection();
                  form.btnClose->click();
              }),
              nullptr)
        << "nothing selected";
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  ASSERT_EQ(form.frmOrt().AusgewaehlterOrt(), Ort(21));
                  form.btnClose->click();
              }),
              nullptr)
        << "the place the list selected by itself on entering is no choice";
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  auto& tree = form.frmOrt().Tree();
                  const QModelIndex zeile = tree.model()->index(0, 1);
                  ASSERT_EQ(form.frmOrt().AusgewaehlterOrt(), Ort(21));
                  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(zeile).center());
                  form.btnClose->click();
              }),
              Ort(21))
        << "clicked by the user, even the first place is chosen";
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();

    // A new place: Yes saves and hands it back, No discards it and hands back none.
    user.Answer(TUserAnswer::No);
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  NeuerOrt(form.frmOrt(), QStringLiteral("31134"), QStringLiteral("Hildesheim"));
                  form.btnClose->click();
              }),
              nullptr);
    EXPECT_EQ(liste->Count(), 4);
    user.Answer(TUserAnswer::Yes);
    TOrt* neu = Waehle([&](TOrteEditForm& form) {
        NeuerOrt(form.frmOrt(), QStringLiteral("31134"), QStringLiteral("Hildesheim"));
        form.btnClose->click();
    });
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->ObjectState(), posClean);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(PLZ, ' ', Name) FROM ort WHERE Id = %1").arg(neu->OID().AsString())),
              QStringLiteral("31134 Hildesheim"));

    // A new place that cannot be saved is no result either.
    user.Answer(TUserAnswer::Yes);
    EXPECT_EQ(Waehle([&](TOrteEditForm& form) {
                  NeuerOrt(form.frmOrt(), QString(), QStringLiteral("Ohne PLZ"));
                  form.btnClose->click();
              }),
              nullptr);
    ASSERT_EQ(user.Calls().size(), 4u);
    EXPECT_EQ(user.Calls()[3].kind, TUserCallKind::Error);
    EXPECT_EQ(user.Calls()[3].text, QStringLiteral("PLZ: Ort: Es wurde keine Postleitzahl angegeben.\r\n"));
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
