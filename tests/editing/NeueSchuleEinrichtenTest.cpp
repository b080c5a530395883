// A new school set up from an empty database through the program's commands alone, as a school office does it:
// the window, its frames and the Edit-menu module as the program's start joins them, the user clicking the tree
// and typing into the frames and dialogs: the school's name, the first school year (its designation proposed and
// typed), a branch refused with the name of the menu entry that makes the school forms, the school form typed into
// that catalogue and chosen for the school, the branch, its first group, a pupil and the pupil's admission into the
// group.
#include "base/TextEncryption.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/VirtualObjectTree.h"
#include "editing/BearbeitenDatenModul.h"
#include "editing/EditingFrames.h"
#include "editing/SchulformenEditForm.h"
#include "editing/SchulformenEditFrame.h"
#include "editing/SchuljahrEditFrame.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "model/Schulform.h"
#include "operations/AssistentenModul.h"
#include "operations/AufnahmeForm.h"
#include "operations/FormAufnahmeDatum.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/BenutzerEditForm.h"
#include "shell/DetailViewHost.h"
#include "shell/DialogTestSupport.h"
#include "shell/MainForm.h"
#include "support/AdminAnmeldung.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace verko::test {
namespace {

class NeueSchuleEinrichtenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
        RegisterEditingFrames();
    }

    void SetUp() override {
        // The program starts without application data and without anyone's rights; an earlier test may have left
        // its own provider or data behind.
        FreeAppData();
        SetRechteProvider(nullptr);
        const TestServer& server = db.Server();
        TOptions& options = Options();
        AdminAnmeldungEinstellen(options, server, db.Name());
        options.SetFilterName(QString());
        options.SetAbgaengerAusblenden(false);
        db.Exec(AdminKennwortSQL());
    }

    void TearDown() override {
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    TObjectTreeNode* Knoten(TMainForm& form, const char* klasse) {
        return form.Tree().FindNode([klasse](TObjectTreeNode* node) {
            return node->Object() && node->Object()->ClassName() == QLatin1String(klasse);
        });
    }
    // A left click on the node's row, as the user selects it.
    void Klick(TMainForm& form, TObjectTreeNode* node) {
        ASSERT_TRUE(node);
        TVirtualObjectTree& tree = form.Tree();
        tree.scrollTo(tree.Model().IndexOf(node));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree.visualRect(tree.Model().IndexOf(node)).center());
        QCoreApplication::processEvents();
    }
    // The node's popup as a right click opens it, the entry chosen with Return.
    void Popup(TMainForm& form, TObjectTreeNode* node, const char* eintrag) {
        ASSERT_TRUE(node) << eintrag;
        TVirtualObjectTree& tree = form.Tree();
        tree.scrollTo(tree.Model().IndexOf(node));
        Q_EMIT tree.customContextMenuRequested(tree.visualRect(tree.Model().IndexOf(node)).center());
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup) << eintrag;
        QAction* action = popup->findChild<QAction*>(QLatin1String(eintrag));
        if (!action)
            action = form.findChild<QAction*>(QLatin1String(eintrag));
        ASSERT_TRUE(action && popup->actions().contains(action) && action->isEnabled()) << eintrag;
        popup->setActiveAction(action);
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Types into the frame's object-aware edit, ends the entry with Return and clicks "Speichern".
    static void TippenUndSpeichern(QWidget* frame, const char* feld, const QString& text) {
        auto* edit = frame->findChild<TObjectAwareLabeledEdit*>(QLatin1String(feld));
        ASSERT_TRUE(edit) << feld;
        ASSERT_TRUE(edit->isEnabled()) << feld;
        // A closed popup leaves the window inactive offscreen; the user's window is the active one.
        frame->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->window()));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        auto* speichern = frame->window()->findChild<QPushButton*>(QStringLiteral("btnStore"));
        ASSERT_TRUE(speichern);
        // The button follows the frame's state in the window's idle update.
        ASSERT_TRUE(QTest::qWaitFor([&] { return speichern->isEnabled(); }, 30000)) << feld;
        QTest::mouseClick(speichern, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Waits until the frame's "Speichern" follows its state, then clicks it.
    static void SpeichernKlicken(QWidget* frame) {
        auto* speichern = frame->window()->findChild<QPushButton*>(QStringLiteral("btnStore"));
        ASSERT_TRUE(speichern);
        ASSERT_TRUE(QTest::qWaitFor([&] { return speichern->isEnabled(); }, 30000));
        QTest::mouseClick(speichern, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Types into a plain edit of a frame and leaves it with Tab, as the user goes to the next field.
    static void Tippen(QWidget* frame, const char* feld, const QString& text) {
        auto* edit = frame->findChild<QLineEdit*>(QLatin1String(feld));
        ASSERT_TRUE(edit && edit->isEnabled()) << feld;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // A click on the check box of the row's first cell, where the style draws it.
    static void HakenKlicken(QTreeView& tree, const QModelIndex& index) {
        QStyleOptionViewItem option;
        option.initFrom(&tree);
        option.rect = tree.visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.viewItemPosition = QStyleOptionViewItem::Beginning;
        const QRect haken = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, haken.center());
        QCoreApplication::processEvents();
    }
    QString Wert(const char* sql) { return Wert(QString::fromUtf8(sql)); }
    QString Wert(const QString& sql) { return db.Scalar(sql).toString(); }

    TestDatabase db;
    ScriptedUserInteraction user;
};

TEST_F(NeueSchuleEinrichtenTest, ANewSchoolIsSetUpThroughTheCommandsAlone) {
    TBearbeitenDatenModul bearbeiten;
    bearbeiten.BenutzerDialog = &TBenutzerEditForm::BenutzerBearbeiten;
    TMainForm form(Options(), &user);
    TAssistentenModul assistenten(form); // the wizards of the tree's commands
    form.SetAssistentenModul(&assistenten);
    bearbeiten.SetMainForm(form);
    form.SetBearbeitenModul(&bearbeiten);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();

    // The school's name in its frame.
    Klick(form, Knoten(form, "TSchule"));
    QWidget* frame = form.DetailViewHost().Frame();
    ASSERT_TRUE(frame) << "the school's frame";
    TippenUndSpeichern(frame, "oaeName", QStringLiteral("Grundschule am See"));
    EXPECT_EQ(Wert("SELECT Name FROM schule WHERE Id = 1"), QStringLiteral("Grundschule am See"))
        << user.Transcript().toStdString();

    // The first school year: proposed from today's date, the user types the year he wants and saves.
    Popup(form, Knoten(form, "TSchuljahrListe"), "miNeuesSchuljahr");
    frame = form.DetailViewHost().Frame();
    ASSERT_TRUE(qobject_cast<TSchuljahrEditFrame*>(frame)) << user.Transcript().toStdString();
    EXPECT_EQ(frame->findChild<TObjectAwareLabeledEdit*>("oaeBezeichnung")->text(),
              TSchuljahrEditFrame::VorgeschlageneBezeichnung(nullptr, QDate::currentDate()));
    TippenUndSpeichern(frame, "oaeBezeichnung", QStringLiteral("2026/27"));
    EXPECT_EQ(Wert("SELECT CONCAT(Bezeichnung, ':', Aktuell) FROM schuljahr WHERE Id > 0"), QStringLiteral("2026/27:1"))
        << user.Transcript().toStdString();

    // A branch needs a school form of the school: the refusal says where they are made.
    Popup(form, Knoten(form, "TSchuljahr"), "miNeueSchulgliederung");
    ASSERT_FALSE(user.Texts(TUserCallKind::Inform).isEmpty());
    EXPECT_TRUE(user.Texts(TUserCallKind::Inform).last().contains(QStringLiteral("\"Schulformen bearbeiten...\"")))
        << user.Transcript().toStdString();

    // The school form typed into its catalogue: Ctrl+N opens the code of a new row, Tab goes on to the designation
    // and the short name; the check box chooses it for the school, "Speichern" and "Schließen" end the dialog.
    QAction* schulformen = bearbeiten.Action(bkSchulformen);
    ASSERT_TRUE(schulformen && schulformen->isEnabled() && schulformen->isVisible());
    const auto katalogGezeigt = ImModalenDialog<TSchulformenEditForm>([](TSchulformenEditForm& dialog) {
        TSchulformenEditFrame& katalog = dialog.frmSchulformen();
        TObjectAwareVirtualStringTree& tree = katalog.Tree();
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_N, Qt::ControlModifier);
        // Qt Test leaves the application's modifier state at Ctrl after the click; the release ends it.
        QTest::keyRelease(&tree, Qt::Key_Control, Qt::NoModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(katalog.Liste()->Count(), 1);
        for (const QString& text : {QStringLiteral("02"), QStringLiteral("Grundschule"), QStringLiteral("GS")}) {
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(edit) << text.toStdString();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, text == QLatin1String("GS") ? Qt::Key_Return : Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        auto* schulform = static_cast<TSchulform*>(katalog.Liste()->Items(0));
        EXPECT_EQ(schulform->Kennzahl(), 2);
        EXPECT_EQ(schulform->Bezeichnung(), QStringLiteral("Grundschule"));
        EXPECT_EQ(schulform->Kuerzel(), QStringLiteral("GS"));
        HakenKlicken(tree, tree.Model().IndexOf(katalog.NodeOf(schulform), 0));
        EXPECT_TRUE(katalog.IstAusgewaehlt(*schulform));
        ASSERT_TRUE(dialog.btnSpeichern->isEnabled());
        QTest::mouseClick(dialog.btnSpeichern, Qt::LeftButton);
        EXPECT_FALSE(katalog.IstGeaendert());
        QTest::mouseClick(dialog.btnClose, Qt::LeftButton);
    });
    // The command runs queued, once the menu's click is over: the dialog opens in the event loop.
    schulformen->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *katalogGezeigt; }, 30000)) << user.Transcript().toStdString();
    EXPECT_EQ(Wert("SELECT CONCAT_WS(':', f.Kennzahl, f.Bezeichnung, f.Kuerzel) FROM schulformvorgaben v JOIN "
                   "schulform f ON f.Id = v.Schulform WHERE NOT v.Deleted"),
              QStringLiteral("2:Grundschule:GS"))
        << user.Transcript().toStdString();

    // The branch of the year, of that school form.
    Popup(form, Knoten(form, "TSchuljahr"), "miNeueSchulgliederung");
    frame = form.DetailViewHost().Frame();
    ASSERT_TRUE(frame) << user.Transcript().toStdString();
    SpeichernKlicken(frame);
    EXPECT_EQ(Wert("SELECT CONCAT(j.Bezeichnung, ':', f.Kuerzel) FROM schulgliederung g JOIN schuljahr j ON j.Id = "
                   "g.SchuljahrId JOIN schulform f ON f.Id = g.SchulformId WHERE g.Id > 0"),
              QStringLiteral("2026/27:GS"))
        << user.Transcript().toStdString();

    // Its first group.
    Popup(form, Knoten(form, "TSchulgliederung"), "miNeueGruppe");
    frame = form.DetailViewHost().Frame();
    ASSERT_TRUE(frame) << user.Transcript().toStdString();
    TippenUndSpeichern(frame, "oaeBezeichnung", QStringLiteral("1a"));
    const QString gruppe = Wert("SELECT g.Id FROM gruppe g JOIN schulgliederung s ON s.Id = g.SchulgliederungId "
                                "WHERE g.Bezeichnung = '1a'");
    ASSERT_FALSE(gruppe.isEmpty()) << user.Transcript().toStdString();

    // A pupil: Ctrl+N in the tree, the name, sex and birth date typed, then saved.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Tree().setFocus();
    QTest::keyClick(&form.Tree(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyRelease(&form.Tree(), Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::processEvents();
    frame = form.DetailViewHost().Frame();
    ASSERT_TRUE(frame && frame->findChild<QLineEdit*>("edNachname")) << user.Transcript().toStdString();
    Tippen(frame, "edNachname", QStringLiteral("Sommer"));
    Tippen(frame, "edRufname", QStringLiteral("Lena"));
    auto* geschlecht = frame->findChild<QComboBox*>("cbGeschlecht");
    ASSERT_TRUE(geschlecht);
    geschlecht->setFocus();
    QTest::keyClick(geschlecht, Qt::Key_Down);
    Tippen(frame, "edGeburtsdatum", QStringLiteral("14.05.2020"));
    SpeichernKlicken(frame);
    const QString schueler = Wert("SELECT p.Id FROM person p JOIN schueler s ON s.Id = p.Id WHERE p.Nachname = "
                                  "'Sommer' AND p.Rufname = 'Lena' AND p.Geburtsdatum = '2020-05-14'");
    ASSERT_FALSE(schueler.isEmpty()) << user.Transcript().toStdString();

    // Admitted into the group: the pupil's popup opens the wizard on its target page; a click on the group, then
    // "Aufnehmen" and the date question's OK.
    const auto assistentGezeigt = ImModalenDialog<TAufnahmeForm>([](TAufnahmeForm& wizard) {
        ASSERT_EQ(wizard.Seite(), TAufnahmeForm::sZiel);
        auto* gruppen = wizard.findChild<QListWidget*>("GruppenListe");
        ASSERT_TRUE(gruppen && gruppen->count() == 1);
        QTest::mouseClick(gruppen->viewport(), Qt::LeftButton, Qt::NoModifier,
                          gruppen->visualItemRect(gruppen->item(0)).center());
        auto* aufnehmen = wizard.findChild<QPushButton*>("btnAufnehmen");
        ASSERT_TRUE(aufnehmen && aufnehmen->isEnabled());
        const auto datumGezeigt = ImModalenDialog<TFormAufnahmeDatum>([](TFormAufnahmeDatum& datum) {
            auto* edit = datum.findChild<QLineEdit*>("DateEdit1");
            ASSERT_TRUE(edit);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QStringLiteral("01.08.2026"));
            QTest::mouseClick(datum.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        QTest::mouseClick(aufnehmen, Qt::LeftButton);
        EXPECT_TRUE(*datumGezeigt);
    });
    Popup(form, Knoten(form, "TSchueler"), "actAufnahme");
    ASSERT_TRUE(*assistentGezeigt) << user.Transcript().toStdString();
    ASSERT_FALSE(user.Texts(TUserCallKind::Inform).isEmpty());
    EXPECT_EQ(user.Texts(TUserCallKind::Inform).last(), QStringLiteral("Die Aufnahme wurde erfolgreich durchgeführt."));
    EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS(':', COUNT(*), MAX(GruppeId)) FROM jahrgangsdaten WHERE "
                                  "SchuelerId = %1 AND GruppeId > 0")
                       .arg(schueler)),
              QStringLiteral("1:") + gruppe)
        << user.Transcript().toStdString();
    EXPECT_EQ(Wert(QStringLiteral("SELECT DATE(Aufnahmedatum) FROM schueler WHERE Id = %1").arg(schueler)),
              QStringLiteral("2026-08-01"));

    user.Answer(TUserAnswer::Yes);
    form.close();
}

} // namespace
} // namespace verko::test
