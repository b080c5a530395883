// A school office's first week through the real main window, assembled as the program's main() joins it, on an
// empty test database: the first start's school number, the school's data, a school year, a school form, a branch,
// two groups, a teacher, a subject, a course, three pupils with address, guardian and photo, a person search, a
// filter, the class list, the next school year with the promotion, an admission, an export, a backup and its
// restore. Every step is keys and clicks on the windows the user sees; its rows are read back from the database.
#include "AustauschModul.h"
#include "FilterMenuModul.h"
#include "HolvanImportAktion.h"
#include "PersonenSuchDialog.h"

#include "base/Exception.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/VirtualObjectTree.h"
#include "editing/BearbeitenDatenModul.h"
#include "editing/EditingFrames.h"
#include "editing/FaecherEditForm.h"
#include "editing/FotoForm.h"
#include "editing/FotosLoeschenForm.h"
#include "editing/FaecherEditFrame.h"
#include "editing/OrtEditFrame.h"
#include "editing/OrteEditForm.h"
#include "editing/SchulformenEditForm.h"
#include "editing/SchulformenEditFrame.h"
#include "editing/VerantwortlicherEditForm.h"
#include "editing/VerantwortlicherEditFrame.h"
#include "model/ApplicationData.h"
#include "model/FaecherListe.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "model/Schulform.h"
#include "operations/AssistentenModul.h"
#include "operations/AufnahmeForm.h"
#include "operations/FormAufnahmeDatum.h"
#include "operations/FilterEdit.h"
#include "operations/FilterForm.h"
#include "operations/PersonenSuchenForm.h"
#include "operations/VersetzungsForm.h"
#include "operations/SchuljahrDialoge.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "reports/ReportDatenModul.h"
#include "reports/ui/FormPreview.h"
#include "reports/ui/PdfText.h"
#include "reports/ui/QtReportDrucker.h"
#include "reports/ui/ReportAktionen.h"
#include "reports/ui/ReportErstellenForm.h"
#include "reports/ui/ReportExporte.h"
#include "reports/ui/ReportPreviewForm.h"
#include "reports/ui/StatistikDatenModul.h"
#include "shell/AnsichtBefehle.h"
#include "shell/AustauschBefehle.h"
#include "shell/BenutzerEditForm.h"
#include "shell/DetailViewHost.h"
#include "shell/DeutscheOberflaeche.h"
#include "shell/DialogTestSupport.h"
#include "shell/ErsteEinrichtung.h"
#include "shell/FormZipPassword.h"
#include "shell/MainForm.h"
#include "shell/SchulnummerDialog.h"
#include "shell/WartungsBefehle.h"
#include "shell/ZusatzFrageForm.h"
#include "shell/ZusatzWarnungForm.h"
#include "support/AdminAnmeldung.h"
#include "support/DeutscheTasten.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"
#include "support/WidgetTestScope.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeWidget>
#include <QtGui/QImage>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace verko::test {
namespace {

class ErsteWocheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QTemporaryDir& home = Home();
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        qputenv("VERKO_MACHINE_CONFIG_DIR", home.filePath("machine/Verko").toUtf8());
        // The program's data (the schemas of stored filters) from the source tree, as a run from the build does.
        qputenv("VERKO_DATA_DIR", SourcePath(QStringLiteral("xsd")).toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
        RegisterEditingFrames();
    }

    void SetUp() override {
        ASSERT_TRUE(FTemp.isValid());
        FreeAppData();
        SetRechteProvider(nullptr);
        db.Exec(AdminKennwortSQL());
    }

    void TearDown() override {
        // The window closes while the objects it shows still live.
        if (FForm) {
            user.Answer(TUserAnswer::Yes);
            FForm->close();
        }
        FSchuljahrDialoge.reset();
        FAssistenten.reset();
        FForm.reset();
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    // --- the user's hands -------------------------------------------------------------------------------------

    TObjectTreeNode* Knoten(const char* klasse, const QString& text = QString()) {
        TVirtualObjectTree& tree = Form().Tree();
        return tree.FindNode([&tree, klasse, text](TObjectTreeNode* node) -> bool {
            return node->Object() && node->Object()->ClassName() == QLatin1String(klasse) &&
                   (text.isEmpty() || tree.Model().IndexOf(node).data().toString() == text);
        });
    }
    void Aktivieren() {
        Form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    }
    // A left click on the node's row, as the user selects it.
    void Klick(TObjectTreeNode* node) {
        ASSERT_TRUE(node);
        Aktivieren();
        TVirtualObjectTree& tree = Form().Tree();
        tree.scrollTo(tree.Model().IndexOf(node));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree.visualRect(tree.Model().IndexOf(node)).center());
        QCoreApplication::processEvents();
    }
    // The node's popup as a right click opens it, the entry chosen with Return.
    void Popup(TObjectTreeNode* node, const char* eintrag) {
        ASSERT_TRUE(node) << eintrag;
        Aktivieren();
        TVirtualObjectTree& tree = Form().Tree();
        tree.scrollTo(tree.Model().IndexOf(node));
        Q_EMIT tree.customContextMenuRequested(tree.visualRect(tree.Model().IndexOf(node)).center());
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup) << eintrag;
        QAction* action = popup->findChild<QAction*>(QLatin1String(eintrag));
        if (!action)
            action = Form().findChild<QAction*>(QLatin1String(eintrag));
        ASSERT_TRUE(action && popup->actions().contains(action) && action->isEnabled()) << eintrag;
        popup->setActiveAction(action);
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The menu bar's menu clicked, then the entry (and the entries of its submenus) by their texts without "&".
    void Menue(const QStringList& pfad) {
        Aktivieren();
        QMenuBar* leiste = Form().menuBar();
        QAction* oben = nullptr;
        for (QAction* a : leiste->actions())
            if (a->text().remove(u'&') == pfad.first())
                oben = a;
        ASSERT_TRUE(oben && oben->isVisible()) << pfad.join(u'>').toStdString();
        QTest::mouseClick(leiste, Qt::LeftButton, Qt::NoModifier, leiste->actionGeometry(oben).center());
        for (qsizetype i = 1; i < pfad.size(); ++i) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu) << pfad.join(u'>').toStdString();
            QAction* eintrag = nullptr;
            for (QAction* a : menu->actions())
                if (a->isVisible() && a->text().remove(u'&') == pfad[i])
                    eintrag = a;
            if (!eintrag) {
                QStringList da;
                for (QAction* a : menu->actions())
                    da << a->text();
                menu->close();
                FAIL() << pfad.join(u'>').toStdString() << ": no entry " << pfad[i].toStdString() << " in "
                       << da.join(u'|').toStdString();
            }
            ASSERT_TRUE(eintrag->isEnabled()) << pfad.join(u'>').toStdString() << " is disabled";
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(eintrag).center());
            QCoreApplication::processEvents();
            if (QMenu* unter = eintrag->menu()) {
                ASSERT_TRUE(QTest::qWaitFor([unter] { return QApplication::activePopupWidget() == unter; }))
                    << "the submenu " << pfad[i].toStdString() << " opens";
            }
        }
    }
    // Types into the frame's object-aware edit, ends the entry with Return.
    static void TippenOae(QWidget* frame, const char* feld, const QString& text) {
        auto* edit = frame->findChild<TObjectAwareLabeledEdit*>(QLatin1String(feld));
        ASSERT_TRUE(edit && edit->isEnabled()) << feld;
        frame->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->window()));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Types into a plain edit and leaves it with Tab, as the user goes to the next field.
    static void Tippen(QWidget* frame, const char* feld, const QString& text) {
        auto* edit = frame->findChild<QLineEdit*>(QLatin1String(feld));
        ASSERT_TRUE(edit && edit->isEnabled()) << feld;
        frame->window()->activateWindow();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // The person's sex by its key, as the frame's box takes M and W.
    static void Geschlecht(QWidget* frame, Qt::Key taste) {
        auto* box = frame->findChild<QComboBox*>(QStringLiteral("oacbGeschlecht"));
        ASSERT_TRUE(box && box->isEnabled());
        frame->window()->activateWindow();
        box->setFocus();
        QTest::keyClick(box, taste);
        QCoreApplication::processEvents();
    }
    // Waits until the window's "Speichern" follows the frame's state, then clicks it.
    void Speichern() {
        auto* speichern = Form().findChild<QPushButton*>(QStringLiteral("btnStore"));
        ASSERT_TRUE(speichern);
        ASSERT_TRUE(QTest::qWaitFor([&] { return speichern->isEnabled(); }, 30000)) << Protokoll();
        QTest::mouseClick(speichern, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QWidget* Frame() { return Form().DetailViewHost().Frame(); }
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
    static void CtrlTaste(QWidget* ziel, Qt::Key taste) {
        QTest::keyClick(ziel, taste, Qt::ControlModifier);
        // Qt Test leaves the application's modifier state at Ctrl after the click; the release ends it.
        QTest::keyRelease(ziel, Qt::Key_Control, Qt::NoModifier);
        QCoreApplication::processEvents();
    }

    QString Wert(const QString& sql) { return db.Scalar(sql).toString(); }
    std::string Protokoll() const { return user.Transcript().toStdString(); }
    TMainForm& Form() { return *FForm; }

    // --- the steps ----------------------------------------------------------------------------------------------

    // The first start asks for the school number: digits typed, OK clicked; it lands in the global options file
    // and in the ident numbers of new persons.
    void ErsterStartUndSchulnummer() {
        TOptions& options = Options();
        options.Read();
        AdminAnmeldungEinstellen(options, db.Server(), db.Name());
        options.SetFilterName(QString());
        options.SetAbgaengerAusblenden(false);
        // The shipped report templates, where an installation has them beside the program.
        options.SetReportPath(SourcePath(QStringLiteral("Berichte")));
        ASSERT_FALSE(options.SchulnummerErfasst());
        TErsteEinrichtung::Einrichten(options);
        const auto gefragt = ImModalenDialog<TSchulnummerDialog>([](TSchulnummerDialog& dialog) {
            auto* feld = dialog.findChild<QLineEdit*>(QStringLiteral("edSchulnummer"));
            ASSERT_TRUE(feld);
            QTest::keyClicks(feld, QStringLiteral("12345"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        });
        EXPECT_TRUE(TSchulnummerDialog::BeimErstenStart(options));
        ASSERT_TRUE(*gefragt) << "the school number question did not come";
        EXPECT_EQ(options.Schulnummer(), QStringLiteral("12345"));
        QFile global(Home().filePath(QStringLiteral("data/Verko/Verko.ini")));
        ASSERT_TRUE(global.open(QIODevice::ReadOnly)) << global.fileName().toStdString();
        EXPECT_TRUE(global.readAll().contains("Schulnummer=12345"));
    }

    void FensterStarten() {
        FBearbeiten = std::make_unique<TBearbeitenDatenModul>();
        FBearbeiten->BenutzerDialog = &TBenutzerEditForm::BenutzerBearbeiten;
        FReport = std::make_unique<TReportDatenModulScope>();
        FStatistik = std::make_unique<TStatistikDatenModul>(Options());
        FForm = std::make_unique<TMainForm>(Options(), &user);
        FForm->SetStatistikModul(FStatistik.get());
        FForm->SetFilterModul(&FFilter);
        FForm->AustauschBefehle().SetModul(&FAustausch);
        FAssistenten = std::make_unique<TAssistentenModul>(*FForm);
        FForm->SetAssistentenModul(FAssistenten.get());
        FSchuljahrDialoge = std::make_unique<TSchuljahrDialoge>(*FForm);
        FForm->SetSchuljahrDialogeModul(FSchuljahrDialoge.get());
        FBearbeiten->SetMainForm(*FForm);
        FForm->SetBearbeitenModul(FBearbeiten.get());
        auto* reportAktionen = new TReportAktionen(ReportDatenModul(), FForm.get());
        SetReportAktionen(reportAktionen);
        FForm->SetBerichtModul(reportAktionen);
        FForm->AnsichtBefehle().SetPersonenSuchDialog(&PersonenSuchDialog);
        FForm->show();
        Aktivieren();
        QCoreApplication::processEvents();
        ASSERT_TRUE(FForm->BenutzerActive()) << Protokoll();
    }

    void Schuldaten() {
        Klick(Knoten("TSchule"));
        ASSERT_TRUE(Frame()) << "the school's frame";
        TippenOae(Frame(), "oaeName", QStringLiteral("Grundschule am See"));
        Speichern();
        EXPECT_EQ(Wert(QStringLiteral("SELECT Name FROM schule WHERE Id = 1")), QStringLiteral("Grundschule am See"))
            << Protokoll();
    }

    void Schuljahr(const QString& bezeichnung) {
        Popup(Knoten("TSchuljahrListe"), "miNeuesSchuljahr");
        ASSERT_TRUE(Frame()) << Protokoll();
        TippenOae(Frame(), "oaeBezeichnung", bezeichnung);
        Speichern();
        EXPECT_EQ(Wert(QStringLiteral("SELECT COUNT(*) FROM schuljahr WHERE Bezeichnung = '%1'").arg(bezeichnung)),
                  QStringLiteral("1"))
            << Protokoll();
    }

    void Schulform() {
        QAction* schulformen = FBearbeiten->Action(bkSchulformen);
        ASSERT_TRUE(schulformen && schulformen->isEnabled());
        const auto gezeigt = ImModalenDialog<TSchulformenEditForm>([](TSchulformenEditForm& dialog) {
            TSchulformenEditFrame& katalog = dialog.frmSchulformen();
            TObjectAwareVirtualStringTree& tree = katalog.Tree();
            tree.setFocus();
            CtrlTaste(&tree, Qt::Key_N);
            ASSERT_EQ(katalog.Liste()->Count(), 1);
            for (const QString& text : {QStringLiteral("02"), QStringLiteral("Grundschule"), QStringLiteral("GS")}) {
                auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_TRUE(edit) << text.toStdString();
                QTest::keyClicks(edit, text);
                QTest::keyClick(edit, text == QLatin1String("GS") ? Qt::Key_Return : Qt::Key_Tab);
                QCoreApplication::processEvents();
            }
            auto* schulform = static_cast<TSchulform*>(katalog.Liste()->Items(0));
            HakenKlicken(tree, tree.Model().IndexOf(katalog.NodeOf(schulform), 0));
            ASSERT_TRUE(dialog.btnSpeichern->isEnabled());
            QTest::mouseClick(dialog.btnSpeichern, Qt::LeftButton);
            QTest::mouseClick(dialog.btnClose, Qt::LeftButton);
        });
        Menue({QStringLiteral("Bearbeiten"), schulformen->text().remove(u'&')});
        ASSERT_TRUE(QTest::qWaitFor([&] { return *gezeigt; }, 30000)) << Protokoll();
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS(':', f.Kennzahl, f.Bezeichnung, f.Kuerzel) FROM "
                                      "schulformvorgaben v JOIN schulform f ON f.Id = v.Schulform WHERE NOT v.Deleted")),
                  QStringLiteral("2:Grundschule:GS"))
            << Protokoll();
    }

    void Schulgliederung() {
        Popup(Knoten("TSchuljahr"), "miNeueSchulgliederung");
        ASSERT_TRUE(Frame()) << Protokoll();
        Speichern();
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT(j.Bezeichnung, ':', f.Kuerzel) FROM schulgliederung g JOIN "
                                      "schuljahr j ON j.Id = g.SchuljahrId JOIN schulform f ON f.Id = g.SchulformId "
                                      "WHERE g.Id > 0")),
                  QStringLiteral("2026/27:GS"))
            << Protokoll();
    }

    void Gruppe(const QString& bezeichnung) {
        Popup(Knoten("TSchulgliederung"), "miNeueGruppe");
        ASSERT_TRUE(Frame()) << Protokoll();
        TippenOae(Frame(), "oaeBezeichnung", bezeichnung);
        Speichern();
        EXPECT_EQ(Wert(QStringLiteral("SELECT COUNT(*) FROM gruppe g JOIN schulgliederung s ON s.Id = "
                                      "g.SchulgliederungId WHERE g.Bezeichnung = '%1'")
                           .arg(bezeichnung)),
                  QStringLiteral("1"))
            << Protokoll();
    }

    // A teacher through the teacher list's popup: name, sex and short name typed, saved.
    void Lehrer() {
        Popup(Knoten("TLehrerListe"), "miNeuerLehrer");
        ASSERT_TRUE(Frame()) << Protokoll();
        TippenOae(Frame(), "oaeNachname", QStringLiteral("Meyer"));
        TippenOae(Frame(), "oaeRufname", QStringLiteral("Anna"));
        Geschlecht(Frame(), Qt::Key_W);
        TippenOae(Frame(), "oaleKuerzel", QStringLiteral("MEY"));
        Speichern();
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS(':', p.Nachname, p.Rufname, p.Geschlecht, l.Kuerzel) FROM "
                                      "lehrer l JOIN person p ON p.Id = l.Id WHERE NOT p.Deleted")),
                  QStringLiteral("Meyer:Anna:w:MEY"))
            << Protokoll();
    }

    // A subject in the subjects' dialog: Strg+N opens the new row's name, its code typed into its cell after a
    // double click, saved.
    void Fach() {
        QAction* faecher = FBearbeiten->Action(bkFaecher);
        ASSERT_TRUE(faecher && faecher->isEnabled());
        const auto gezeigt = ImModalenDialog<TFaecherEditForm>([](TFaecherEditForm& dialog) {
            TFaecherEditFrame& katalog = dialog.frmFaecher();
            TObjectAwareVirtualStringTree& tree = katalog.Tree();
            tree.setFocus();
            CtrlTaste(&tree, Qt::Key_N);
            ASSERT_EQ(katalog.FaecherListe()->Count(), 1);
            TtiObject* fach = katalog.FaecherListe()->Items(0);
            TypeKeys(QApplication::focusWidget(), QStringLiteral("Deutsch"));
            KeyIntoFocus(Qt::Key_Return);
            DoubleClickCell(tree, tree.Model().IndexOf(katalog.NodeOf(fach), 1));
            RetypeIntoFocus(QStringLiteral("D"));
            KeyIntoFocus(Qt::Key_Return);
            ClickButton(dialog.btnSpeichern);
            ClickButton(dialog.btnClose);
        });
        Menue({QStringLiteral("Bearbeiten"), faecher->text().remove(u'&')});
        ASSERT_TRUE(QTest::qWaitFor([&] { return *gezeigt; }, 30000)) << Protokoll();
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS(':', Kennzahl, Bezeichnung) FROM fach WHERE NOT Deleted")),
                  QStringLiteral("D:Deutsch"))
            << Protokoll();
    }

    // A course in the branch frame's course list: the page's tab clicked, Strg+N in the list opens the new row's
    // name, its subject typed into its cell after a double click, saved.
    void Kurs() {
        Klick(Knoten("TSchulgliederung"));
        QWidget* frame = Frame();
        ASSERT_TRUE(frame) << Protokoll();
        auto* seiten = frame->findChild<QTabWidget*>(QStringLiteral("pcSchulgliederung"));
        ASSERT_TRUE(seiten);
        Seite(*seiten, QStringLiteral("Allgemein &1"));
        auto* kurse = frame->findChild<TObjectAwareVirtualStringTree*>(QStringLiteral("vstKurse"));
        ASSERT_TRUE(kurse && kurse->isVisible());
        QTest::mouseClick(kurse->viewport(), Qt::LeftButton, Qt::NoModifier, kurse->viewport()->rect().center());
        ASSERT_TRUE(kurse->hasFocus());
        CtrlTaste(kurse, Qt::Key_N);
        ASSERT_TRUE(kurse->IsEditing()) << "the new course's name is open";
        RetypeIntoFocus(QStringLiteral("D1"));
        KeyIntoFocus(Qt::Key_Return);
        TVirtualNode* zeile = kurse->GetLastVisible();
        ASSERT_TRUE(zeile);
        DoubleClickCell(*kurse, kurse->Model().IndexOf(zeile, 2));
        auto* faecher = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(faecher) << "the subject's editor";
        ASSERT_EQ(faecher->count(), 1) << "the subject chosen for the school";
        TypeIntoFocus(QStringLiteral("Deu"));
        EXPECT_EQ(faecher->currentText(), QStringLiteral("D  Deutsch"));
        KeyIntoFocus(Qt::Key_Return);
        EXPECT_EQ(kurse->Model().IndexOf(zeile, 2).data().toString(), QStringLiteral("D")) << "the course's subject";
        EXPECT_EQ(kurse->Model().IndexOf(zeile, 0).data().toString(), QStringLiteral("D1"));
        Speichern();
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS(':', k.Bezeichnung, f.Bezeichnung, j.Bezeichnung) FROM kurs k "
                                      "JOIN fach f ON f.Id = k.FachId JOIN schulgliederung g ON g.Id = "
                                      "k.SchulgliederungId JOIN schuljahr j ON j.Id = g.SchuljahrId")),
                  QStringLiteral("D1:Deutsch:2026/27"))
            << Protokoll();
    }

    // The file dialog the next step opens, the file chosen as its own list chooses it (typing a path into the
    // offscreen dialog's field makes it browse instead), then Return once its Open or Save button takes it.
    static std::shared_ptr<bool> DateiImDialog(const QString& datei) {
        auto gewaehlt = std::make_shared<bool>(false);
        auto* wache = new QTimer(&TestScope());
        wache->setInterval(10);
        QObject::connect(wache, &QTimer::timeout, [wache, datei, gewaehlt] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            wache->stop();
            wache->deleteLater();
            auto* feld = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!feld) {
                ADD_FAILURE() << "the file dialog has no name field";
                dialog->reject();
                return;
            }
            // The dialog writes a chosen file into its name field only while the field has no focus.
            feld->clearFocus();
            dialog->selectFile(datei);
            feld->setFocus();
            auto* knoepfe = dialog->findChild<QDialogButtonBox*>();
            QPushButton* oeffnen = !knoepfe ? nullptr
                                   : dialog->acceptMode() == QFileDialog::AcceptOpen
                                       ? knoepfe->button(QDialogButtonBox::Open)
                                       : knoepfe->button(QDialogButtonBox::Save);
            EXPECT_TRUE(oeffnen && QTest::qWaitFor([oeffnen] { return oeffnen->isEnabled(); }));
            QTest::keyClick(feld, Qt::Key_Return);
            *gewaehlt = !dialog->isVisible();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog stayed open";
                dialog->reject();
            }
        });
        wache->start();
        return gewaehlt;
    }

    // A pupil: Strg+N in the tree, name, sex and birth date typed; an address's street typed into the address
    // grid after its Strg+N, its place made in the places catalogue (Strg+O) the first time, then typed
    // into its cell; a photo by a double click on the empty photo, chosen in the file dialog; a guardian
    // through the guardian grid's Strg+N, whose dialog comes preset as the mother of the pupil's name; then
    // admitted into the group by the pupil's popup.
    void Schueler(const QString& nachname, const QString& rufname, Qt::Key geschlecht, const QString& geburtsdatum,
                  const QString& strasse, const QString& mutter, bool neuerOrt = false) {
        Aktivieren();
        Form().Tree().setFocus();
        CtrlTaste(&Form().Tree(), Qt::Key_N);
        QWidget* frame = Frame();
        ASSERT_TRUE(frame && frame->findChild<QLineEdit*>(QStringLiteral("edNachname"))) << Protokoll();
        Seite(*frame->findChild<QTabWidget*>(QStringLiteral("pcSchueler")), QStringLiteral("Allgemein &1"));
        Tippen(frame, "edNachname", nachname);
        Tippen(frame, "edRufname", rufname);
        auto* sex = frame->findChild<QComboBox*>(QStringLiteral("cbGeschlecht"));
        ASSERT_TRUE(sex);
        sex->setFocus();
        QTest::keyClick(sex, geschlecht);
        Tippen(frame, "edGeburtsdatum", geburtsdatum);

        auto* adressen = frame->findChild<QTableView*>(QStringLiteral("GridAdr"));
        ASSERT_TRUE(adressen && adressen->isVisible());
        QTest::mouseClick(adressen->viewport(), Qt::LeftButton, Qt::NoModifier, adressen->viewport()->rect().center());
        CtrlTaste(adressen, Qt::Key_N);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the new address's street is open";
        TypeIntoFocus(strasse);
        KeyIntoFocus(Qt::Key_Return);
        if (neuerOrt) {
            // The place is new to the catalogue: Strg+O in the grid opens it, the place is typed into a new row,
            // saved with Strg+S, clicked and taken over.
            const auto orte = ImModalenDialog<TOrteEditForm>([](TOrteEditForm& dialog) {
                TObjectAwareVirtualStringTree& tree = dialog.frmOrt().Tree();
                tree.setFocus();
                CtrlTaste(&tree, Qt::Key_N);
                for (const QString& text : {QStringLiteral("30880"), QStringLiteral("Seestadt")}) {
                    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    ASSERT_TRUE(edit) << text.toStdString();
                    QTest::keyClicks(edit, text);
                    QTest::keyClick(edit, text == QLatin1String("Seestadt") ? Qt::Key_Return : Qt::Key_Tab);
                    QCoreApplication::processEvents();
                }
                CtrlTaste(tree.viewport(), Qt::Key_S);
                ASSERT_FALSE(dialog.frmOrt().IstGeaendert()) << "Strg+S saved the place";
                TtiObject* ort = dialog.frmOrt().Liste()->Last();
                ClickCell(tree, tree.Model().IndexOf(dialog.frmOrt().NodeOf(ort), 1));
                ClickButton(dialog.btnUebernehmen);
            });
            CtrlTaste(adressen, Qt::Key_O);
            ASSERT_TRUE(QTest::qWaitFor([&] { return *orte; }, 30000)) << Protokoll();
            Aktivieren();
        } else {
            // The place of the catalogue typed into the place cell by its postcode.
            const QModelIndex ort = adressen->model()->index(adressen->model()->rowCount() - 1, 1);
            DoubleClickCell(*adressen, ort);
            auto* box = qobject_cast<QComboBox*>(adressen->indexWidget(ort));
            ASSERT_TRUE(box && box->lineEdit()) << "the double click opens the place's editor";
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), QStringLiteral("30880"));
            QTest::keyClick(box, Qt::Key_Tab);
        }
        EXPECT_EQ(adressen->model()->index(adressen->model()->rowCount() - 1, 1).data().toString(),
                  QStringLiteral("30880 Seestadt"))
            << "the address's place";

        const QString png = FTemp.filePath(nachname + QStringLiteral(".png"));
        QImage bild(30, 40, QImage::Format_ARGB32);
        bild.fill(Qt::darkCyan);
        ASSERT_TRUE(bild.save(png, "PNG"));
        const auto foto = DateiImDialog(png);
        auto* keinFoto = frame->findChild<QLabel*>(QStringLiteral("lblKeinFoto"));
        ASSERT_TRUE(keinFoto && keinFoto->isVisible());
        QTest::mouseDClick(keinFoto, Qt::LeftButton, Qt::NoModifier, keinFoto->rect().center());
        ASSERT_TRUE(*foto) << "the photo was chosen in the file dialog";
        EXPECT_TRUE(keinFoto->isHidden()) << "the photo is shown";

        auto* verantwortliche = frame->findChild<QTableView*>(QStringLiteral("GridVerantw"));
        ASSERT_TRUE(verantwortliche && verantwortliche->isVisible());
        // The window is active again once the file dialog has gone.
        Aktivieren();
        const auto elternteil = ImModalenDialog<TVerantwortlicherEditForm>([&](TVerantwortlicherEditForm& dialog) {
            EXPECT_EQ(dialog.Frame().oacbVerantwortlichenArt->currentText(), QStringLiteral("Mutter"));
            TippenOae(&dialog, "oaeRufname", mutter);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        });
        QTest::mouseClick(verantwortliche->viewport(), Qt::LeftButton, Qt::NoModifier,
                          verantwortliche->viewport()->rect().center());
        CtrlTaste(verantwortliche, Qt::Key_N);
        // The guardian's dialog saves the pupil before it opens and after its OK.
        ASSERT_TRUE(QTest::qWaitFor([&] { return *elternteil; }, 30000)) << Protokoll();

        const QString id = Wert(QStringLiteral("SELECT p.Id FROM person p JOIN schueler s ON s.Id = p.Id WHERE "
                                               "p.Nachname = '%1' AND p.Rufname = '%2' AND NOT p.Deleted")
                                    .arg(nachname, rufname));
        ASSERT_FALSE(id.isEmpty()) << Protokoll();
        EXPECT_TRUE(Wert(QStringLiteral("SELECT IdentNummer FROM person WHERE Id = %1").arg(id))
                        .startsWith(QStringLiteral("100012345")))
            << "the ident number carries the school number";
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS(':', p.Geschlecht, DATE(p.Geburtsdatum), a.Strasse, o.Name) FROM person p "
                                      "JOIN adresse a ON a.PersonId = p.Id JOIN ort o ON o.Id = a.OrtId WHERE p.Id = %1")
                           .arg(id)),
                  QStringLiteral("%1:%2:%3:Seestadt")
                      .arg(geschlecht == Qt::Key_W ? QStringLiteral("w") : QStringLiteral("m"),
                           QDate::fromString(geburtsdatum, QStringLiteral("dd.MM.yyyy")).toString(Qt::ISODate),
                           strasse))
            << Protokoll();
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS(':', p.Nachname, p.Rufname, v.Art) FROM schuelerverantwortlicher "
                                      "sv JOIN verantwortlicher v ON v.Id = sv.VerantwortlicherId JOIN person p ON "
                                      "p.Id = v.Id WHERE sv.SchuelerId = %1")
                           .arg(id)),
                  QStringLiteral("%1:%2:0").arg(nachname, mutter))
            << Protokoll();
        EXPECT_EQ(Wert(QStringLiteral("SELECT HEX(LEFT(Data, 2)) FROM bild WHERE Id = %1").arg(id)),
                  QStringLiteral("FFD8"))
            << "the photo stored as JPEG";
        Aufnehmen(id, QStringLiteral("1a"), QStringLiteral("01.08.2026"));
    }

    // The pupil's popup opens the admission wizard on its target page; a click on the branch (when not the first),
    // on the group, "Aufnehmen" and the date typed into the date question.
    void Aufnehmen(const QString& id, const QString& gruppe, const QString& datum,
                   const QString& gliederung = QString()) {
        const auto gezeigt = ImModalenDialog<TAufnahmeForm>([gruppe, datum, gliederung](TAufnahmeForm& wizard) {
            ASSERT_EQ(wizard.Seite(), TAufnahmeForm::sZiel);
            if (!gliederung.isEmpty()) {
                auto* gliederungen = wizard.findChild<QListWidget*>(QStringLiteral("SchulgliederungListe"));
                ASSERT_TRUE(gliederungen);
                const QList<QListWidgetItem*> da = gliederungen->findItems(gliederung, Qt::MatchExactly);
                ASSERT_EQ(da.size(), 1) << gliederung.toStdString();
                gliederungen->scrollToItem(da.first());
                QTest::mouseClick(gliederungen->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  gliederungen->visualItemRect(da.first()).center());
            }
            auto* gruppen = wizard.findChild<QListWidget*>(QStringLiteral("GruppenListe"));
            ASSERT_TRUE(gruppen);
            const QList<QListWidgetItem*> treffer = gruppen->findItems(gruppe, Qt::MatchStartsWith);
            ASSERT_EQ(treffer.size(), 1) << gruppe.toStdString();
            gruppen->scrollToItem(treffer.first());
            QTest::mouseClick(gruppen->viewport(), Qt::LeftButton, Qt::NoModifier,
                              gruppen->visualItemRect(treffer.first()).center());
            auto* aufnehmen = wizard.findChild<QPushButton*>(QStringLiteral("btnAufnehmen"));
            ASSERT_TRUE(aufnehmen && aufnehmen->isEnabled());
            const auto datumGezeigt = ImModalenDialog<TFormAufnahmeDatum>([datum](TFormAufnahmeDatum& frage) {
                auto* edit = frage.findChild<QLineEdit*>(QStringLiteral("DateEdit1"));
                ASSERT_TRUE(edit);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, datum);
                QTest::mouseClick(frage.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            });
            QTest::mouseClick(aufnehmen, Qt::LeftButton);
            EXPECT_TRUE(*datumGezeigt);
        });
        TObjectTreeNode* knoten = Form().Tree().FindNode([id](TObjectTreeNode* node) {
            return node->Object() && node->Object()->ClassName() == QLatin1String("TSchueler") &&
                   node->Object()->OID().AsString() == id;
        });
        Popup(knoten, "actAufnahme");
        ASSERT_TRUE(*gezeigt) << Protokoll();
        EXPECT_EQ(Wert(QStringLiteral("SELECT g.Bezeichnung FROM jahrgangsdaten j JOIN gruppe g ON g.Id = j.GruppeId "
                                      "WHERE j.SchuelerId = %1 ORDER BY j.Id DESC LIMIT 1")
                           .arg(id)),
                  gruppe)
            << Protokoll();
    }

    // Strg+F in the tree opens the person search, the name's beginning typed into the pupils' list, Return: the
    // pupil's year record in the group is current in the tree and its frame shows the pupil stored under that name.
    void PersonSuchen(const QString& getippt, const QString& nachname) {
        Klick(Knoten("TSchule"));
        const auto gesucht = ImModalenDialog<TPersonenSuchenForm>([getippt, nachname](TPersonenSuchenForm& dialog) {
            ShowActive(dialog);
            auto* schueler = dialog.findChild<QTreeWidget*>(QStringLiteral("lvSchueler"));
            ASSERT_TRUE(schueler);
            ASSERT_EQ(QApplication::focusWidget(), schueler) << "the pupils' list has the focus";
            QTest::keyClicks(schueler, getippt);
            ASSERT_TRUE(schueler->currentItem()) << "typing selects";
            EXPECT_EQ(schueler->currentItem()->text(2), nachname);
            QTest::keyClick(schueler, Qt::Key_Return);
        });
        Form().Tree().setFocus();
        CtrlTaste(&Form().Tree(), Qt::Key_F);
        ASSERT_TRUE(QTest::qWaitFor([&] { return *gesucht; }, 30000)) << Protokoll();
        TObjectTreeNode* aktuell = nullptr;
        const bool gefunden = QTest::qWaitFor([&] {
            aktuell = Form().Tree().CurrentNode();
            return aktuell && aktuell->Object() &&
                   aktuell->Object()->ClassName() == QLatin1String("TAktiveJahrgangsdaten");
        });
        ASSERT_TRUE(gefunden) << "the found pupil is current in the tree, not "
                              << (aktuell && aktuell->Object() ? aktuell->Object()->ClassName().toStdString() : "-")
                              << Protokoll();
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS(':', p.Nachname, g.Bezeichnung) FROM jahrgangsdaten j JOIN "
                                      "person p ON p.Id = j.SchuelerId JOIN gruppe g ON g.Id = j.GruppeId WHERE j.Id = %1")
                           .arg(aktuell->Object()->OID().AsString())),
                  nachname + QStringLiteral(":1a"))
            << "the pupil's year record in the group is current";
        ASSERT_TRUE(Frame());
        auto* name = Frame()->findChild<QLineEdit*>(QStringLiteral("edNachname"));
        ASSERT_TRUE(name) << "the pupil's frame is shown";
        EXPECT_EQ(name->text(), nachname);
    }

    // The pupils the tree shows in the group, by their captions.
    QStringList SchuelerImBaum() {
        QStringList namen;
        TVirtualObjectTree& tree = Form().Tree();
        tree.FindNode([&](TObjectTreeNode* node) {
            if (node->Object() && node->Object()->ClassName() == QLatin1String("TAktiveJahrgangsdaten"))
                namen << tree.Model().IndexOf(node).data().toString();
            return false;
        });
        namen.sort();
        return namen;
    }

    // A new filter made in the filter dialog ("Ansicht", "Filter wählen/bearbeiten ..."): Strg+N opens the clause
    // dialog, the field's name typed into the first field list, Tab, Tab, the surname typed as its operand, OK;
    // the name asked for typed, OK; "Aktivieren". It is stored; the tree shows only the pupil it keeps, until
    // "Filter deaktivieren".
    void Filter() {
        const QStringList alle = SchuelerImBaum();
        ASSERT_EQ(alle.size(), 3) << alle.join(u'|').toStdString();
        const auto gezeigt = ImModalenDialog<TformFilterEdit>([](TformFilterEdit& dialog) {
            ShowActive(dialog);
            const auto klausel = ImModalenDialog<TFilterForm>([](TFilterForm& form) {
                auto* feld = form.findChild<QComboBox*>(QStringLiteral("cbFeld1"));
                ASSERT_TRUE(feld);
                // The dialogs over the filter dialog are made active as the window manager would; offscreen the
                // filter dialog keeps the activation.
                ShowActive(form);
                TypeIntoFocus(QStringLiteral("SchuelerNachn"));
                EXPECT_EQ(feld->currentText(), QStringLiteral("SchuelerNachname"));
                KeyIntoFocus(Qt::Key_Tab);
                KeyIntoFocus(Qt::Key_Tab);
                TypeIntoFocus(QStringLiteral("Berg"));
                ClickButton(form.findChild<QPushButton*>(QStringLiteral("btnOk")));
            });
            const auto name = ImModalenDialog<QInputDialog>([](QInputDialog& frage) {
                EXPECT_EQ(frage.labelText(), QStringLiteral("Filtername"));
                ShowActive(frage);
                TypeIntoFocus(QStringLiteral("Nur Berg"));
                KeyIntoFocus(Qt::Key_Return);
            });
            CtrlTaste(&dialog, Qt::Key_N);
            EXPECT_TRUE(*klausel) << "the clause dialog came";
            EXPECT_TRUE(*name) << "the filter's name was asked for";
            ASSERT_EQ(dialog.AktiverFilter(), QStringLiteral("Nur Berg"));
            ClickButton(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")));
        });
        Menue({QStringLiteral("Ansicht"), QStringLiteral("Filter wählen/bearbeiten ...")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return *gezeigt; }, 30000)) << Protokoll();
        EXPECT_TRUE(Wert(QStringLiteral("SELECT Text FROM filter WHERE Bezeichnung = 'Nur Berg'")).contains(u"Berg"))
            << Protokoll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return SchuelerImBaum().size() == 1; }))
            << SchuelerImBaum().join(u'|').toStdString() << Protokoll();
        EXPECT_TRUE(SchuelerImBaum().first().contains(QStringLiteral("Berg"))) << SchuelerImBaum().first().toStdString();
        Menue({QStringLiteral("Ansicht"), QStringLiteral("Filter deaktivieren")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return SchuelerImBaum() == alle; }))
            << SchuelerImBaum().join(u'|').toStdString() << Protokoll();
    }

    // The node's popup as a right click opens it, then the entries of its submenus clicked by their texts.
    void PopupPfad(TObjectTreeNode* node, const QStringList& pfad) {
        ASSERT_TRUE(node) << pfad.join(u'>').toStdString();
        Aktivieren();
        TVirtualObjectTree& tree = Form().Tree();
        tree.scrollTo(tree.Model().IndexOf(node));
        Q_EMIT tree.customContextMenuRequested(tree.visualRect(tree.Model().IndexOf(node)).center());
        for (const QString& text : pfad) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu) << pfad.join(u'>').toStdString() << ": no menu before " << text.toStdString();
            QAction* eintrag = nullptr;
            for (QAction* a : menu->actions())
                if (a->isVisible() && a->text().remove(u'&') == text)
                    eintrag = a;
            if (!eintrag || !eintrag->isEnabled()) {
                menu->close();
                FAIL() << pfad.join(u'>').toStdString() << ": no enabled entry " << text.toStdString();
            }
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(eintrag).center());
            QCoreApplication::processEvents();
            if (QMenu* unter = eintrag->menu()) {
                ASSERT_TRUE(QTest::qWaitFor([unter] { return QApplication::activePopupWidget() == unter; }))
                    << "the submenu " << text.toStdString() << " opens";
            }
        }
    }

    // The group's popup "Berichte", "Schülerlisten", "Klassenliste": the selection dialog's OK, in the preview
    // "PDF" and the file chosen in the save dialog, the preview closed, the selection dialog that comes again
    // cancelled. The PDF's text lists the group's pupils in the order of their names.
    void KlassenlistePdf() {
        const QString pdf = FTemp.filePath(QStringLiteral("klassenliste-1a.pdf"));
        std::shared_ptr<bool> wieder;
        const auto vorschau = ImModalenDialog<TReportPreviewForm>([pdf, &wieder](TReportPreviewForm& preview) {
            auto* knopf = preview.findChild<QAbstractButton*>(QStringLiteral("btnPdf"));
            ASSERT_TRUE(knopf && knopf->isEnabled());
            const auto gespeichert = DateiImDialog(pdf);
            QTest::mouseClick(knopf, Qt::LeftButton);
            EXPECT_TRUE(*gespeichert) << "the PDF's file was chosen";
            wieder = ImModalenDialog<TReportErstellenForm>([](TReportErstellenForm& zweiter) {
                ClickButton(zweiter.findChild<QPushButton*>(QStringLiteral("btnAbbrechen")));
            });
            QTest::keyClick(&preview, Qt::Key_Escape);
        });
        const auto auswahl = ImModalenDialog<TReportErstellenForm>([](TReportErstellenForm& dialog) {
            ClickButton(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")));
        });
        PopupPfad(Knoten("TGruppe", QStringLiteral("1a")),
                  {QStringLiteral("Berichte"), QStringLiteral("Schülerlisten"), QStringLiteral("Klassenliste")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return *auswahl; }, 30000)) << Protokoll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return *vorschau; }, 30000)) << "the preview came" << Protokoll();
        ASSERT_TRUE(wieder && QTest::qWaitFor([&] { return *wieder; }, 30000)) << "the selection came again";
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 30000)) << Protokoll();
        ASSERT_TRUE(QFileInfo::exists(pdf)) << Protokoll();
        const QString text = PdfText(pdf);
        EXPECT_EQ(FehltInFolge(text, {QStringLiteral("Grundschule am See"), QStringLiteral("Klassenliste 1a"),
                                      QStringLiteral("Adler, Tim"), QStringLiteral("Lindenallee 12, 30880 Seestadt"),
                                      QStringLiteral("Berg, Mia"), QStringLiteral("Sommer, Lena"),
                                      QStringLiteral("3 Schülerinnen und Schüler")}),
                  QString())
            << text.toStdString();
        EXPECT_EQ(PdfPages(pdf), 1);
    }

    // The next school year through the school years' popup, its designation typed, and its branch of the school
    // form through the new year's popup.
    void NaechstesSchuljahr() {
        Schuljahr(QStringLiteral("2027/28"));
        Popup(Knoten("TSchuljahr", QStringLiteral("2027/28")), "miNeueSchulgliederung");
        ASSERT_TRUE(Frame()) << Protokoll();
        Speichern();
        EXPECT_EQ(Wert(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(j.Bezeichnung, ':', f.Kuerzel) ORDER BY j.Bezeichnung) "
                                      "FROM schulgliederung g JOIN schuljahr j ON j.Id = g.SchuljahrId JOIN schulform f "
                                      "ON f.Id = g.SchulformId WHERE g.Id > 0")),
                  QStringLiteral("2026/27:GS,2027/28:GS"))
            << Protokoll();
    }

    // The group's popup "Gruppenwechsel...": every pupil chosen with ">>", "Weiter"; the change date typed after Tab
    // from the kind (a first grade moves up: "Aufrücken"), "Weiter"; the new group of the next year's branch,
    // "Wechseln". The pupils' records of the old group end on the date typed with that kind, their new ones in the
    // new group are current.
    void Versetzung(const QString& datum) {
        const auto gezeigt = ImModalenDialog<TVersetzungsForm>([datum](TVersetzungsForm& wizard) {
            ShowActive(wizard);
            ClickButton(wizard.findChild<QPushButton*>(QStringLiteral("btnAlleHinzufuegen")));
            ClickButton(wizard.findChild<QPushButton*>(QStringLiteral("btnWeiter")));
            ASSERT_EQ(wizard.Seite(), TVersetzungsForm::sOptionen);
            auto* art = wizard.findChild<QComboBox*>(QStringLiteral("cbUebergangsArt"));
            auto* feld = wizard.findChild<QWidget*>(QStringLiteral("dtpWechselDatum"));
            ASSERT_TRUE(art && feld);
            EXPECT_EQ(art->currentText(), QStringLiteral("Aufrücken")) << "the kind of a first grade";
            art->setFocus(Qt::OtherFocusReason);
            KeyIntoFocus(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), feld) << "Tab from the kind reaches the date";
            TypeIntoFocus(datum);
            KeyIntoFocus(Qt::Key_Tab);
            ClickButton(wizard.findChild<QPushButton*>(QStringLiteral("btnWeiter")));
            ASSERT_EQ(wizard.Seite(), TVersetzungsForm::sZiel) << "the target page";
            auto* gliederungen = wizard.findChild<QListWidget*>(QStringLiteral("SchulgliederungListe"));
            ASSERT_TRUE(gliederungen && gliederungen->count() == 1);
            EXPECT_EQ(gliederungen->item(0)->text(), QStringLiteral("2027/28 - GS"));
            QTest::mouseClick(gliederungen->viewport(), Qt::LeftButton, Qt::NoModifier,
                              gliederungen->visualItemRect(gliederungen->item(0)).center());
            auto* neu = wizard.findChild<QRadioButton*>(QStringLiteral("rbNeueGruppe"));
            ASSERT_TRUE(neu);
            QTest::mouseClick(neu, Qt::LeftButton);
            EXPECT_EQ(wizard.findChild<QLineEdit*>(QStringLiteral("edtNeuerName"))->text(), QStringLiteral("2a"));
            auto* wechseln = wizard.findChild<QPushButton*>(QStringLiteral("btnWechseln"));
            ASSERT_TRUE(wechseln && wechseln->isEnabled());
            ClickButton(wechseln);
        });
        Popup(Knoten("TGruppe", QStringLiteral("1a")), "actGruppenwechsel");
        ASSERT_TRUE(QTest::qWaitFor([&] { return *gezeigt; }, 30000)) << Protokoll();
        ASSERT_FALSE(user.Texts(TUserCallKind::Inform).isEmpty());
        EXPECT_EQ(user.Texts(TUserCallKind::Inform).last(),
                  QStringLiteral("Der Gruppenwechsel wurde erfolgreich durchgeführt."));
        EXPECT_EQ(Wert(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', p.Nachname, alt.Status, DATE(alt.EndDatum), "
                                      "neu.Status) ORDER BY p.Nachname) FROM jahrgangsdaten alt JOIN gruppe a ON a.Id = "
                                      "alt.GruppeId JOIN jahrgangsdaten neu ON neu.SchuelerId = alt.SchuelerId JOIN "
                                      "gruppe n ON n.Id = neu.GruppeId JOIN person p ON p.Id = alt.SchuelerId WHERE "
                                      "a.Bezeichnung = '1a' AND n.Bezeichnung = '2a' AND n.Jahrgangsstufe = 2")),
                  QStringLiteral("Adler:3:2027-08-01:0,Berg:3:2027-08-01:0,Sommer:3:2027-08-01:0"))
            << Protokoll();
    }

    // A pupil who comes in the new year: Strg+N in the tree, name, sex and birth date typed, saved, then admitted
    // into the new group of the next year's branch through the admission wizard with the date typed.
    void Aufnahme() {
        Aktivieren();
        Form().Tree().setFocus();
        CtrlTaste(&Form().Tree(), Qt::Key_N);
        QWidget* frame = Frame();
        ASSERT_TRUE(frame && frame->findChild<QLineEdit*>(QStringLiteral("edNachname"))) << Protokoll();
        Tippen(frame, "edNachname", QStringLiteral("Conrad"));
        Tippen(frame, "edRufname", QStringLiteral("Ida"));
        auto* sex = frame->findChild<QComboBox*>(QStringLiteral("cbGeschlecht"));
        ASSERT_TRUE(sex);
        sex->setFocus();
        QTest::keyClick(sex, Qt::Key_W);
        Tippen(frame, "edGeburtsdatum", QStringLiteral("21.03.2019"));
        Speichern();
        const QString id = Wert(QStringLiteral("SELECT p.Id FROM person p JOIN schueler s ON s.Id = p.Id WHERE "
                                               "p.Nachname = 'Conrad' AND p.Rufname = 'Ida'"));
        ASSERT_FALSE(id.isEmpty()) << Protokoll();
        Aufnehmen(id, QStringLiteral("2a"), QStringLiteral("02.08.2027"), QStringLiteral("2027/28 - GS"));
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT_WS(':', DATE(s.Aufnahmedatum), y.Bezeichnung) FROM schueler s JOIN "
                                      "jahrgangsdaten j ON j.SchuelerId = s.Id JOIN gruppe g ON g.Id = j.GruppeId JOIN "
                                      "schulgliederung sg ON sg.Id = g.SchulgliederungId JOIN schuljahr y ON y.Id = "
                                      "sg.SchuljahrId WHERE s.Id = %1")
                           .arg(id)),
                  QStringLiteral("2027-08-02:2027/28"))
            << Protokoll();
    }

    // "Datei", "Alle Schüler exportieren...": the XML file chosen in the save dialog. It holds every pupil stored
    // and is readable by its owner only.
    void Export() {
        const QString xml = FTemp.filePath(QStringLiteral("alle-schueler.xml"));
        const auto gewaehlt = DateiImDialog(xml);
        Menue({QStringLiteral("Datei"), QStringLiteral("Alle Schüler exportieren...")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return *gewaehlt; }, 30000)) << Protokoll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(xml) && !QApplication::activeModalWidget(); }, 30000))
            << Protokoll();
        QFile datei(xml);
        EXPECT_EQ(datei.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
            << "the pupils' data are for the owner only";
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        const QString inhalt = QString::fromUtf8(datei.readAll());
        const QStringList namen = Wert(QStringLiteral("SELECT GROUP_CONCAT(p.Nachname ORDER BY p.Nachname) FROM schueler s "
                                                      "JOIN person p ON p.Id = s.Id"))
                                      .split(u',');
        ASSERT_EQ(namen.size(), 4) << namen.join(u',').toStdString();
        for (const QString& name : namen)
            EXPECT_TRUE(inhalt.contains(QStringLiteral(">%1<").arg(name))) << name.toStdString() << Protokoll();
    }

    // Each table of the database with its checksum, "name:checksum" in the names' order. A backup leaves out the
    // audit log, and stamps its time into `info` after the dump; the users, which the restore keeps, log in again:
    // of these the columns a restore brings back.
    QStringList Pruefsummen() {
        QStringList tabellen;
        {
            QSqlQuery namen(db.Raw());
            EXPECT_TRUE(namen.exec(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA "
                                                  "= DATABASE() AND TABLE_TYPE = 'BASE TABLE' AND TABLE_NAME NOT IN "
                                                  "('log', 'info', 'benutzer') ORDER BY TABLE_NAME")));
            while (namen.next())
                tabellen << QStringLiteral("`%1`").arg(namen.value(0).toString());
        }
        QStringList summen;
        QSqlQuery pruefen(db.Raw());
        EXPECT_TRUE(pruefen.exec(QStringLiteral("CHECKSUM TABLE ") + tabellen.join(u',')))
            << pruefen.lastError().text().toStdString();
        while (pruefen.next())
            summen << pruefen.value(0).toString().section(u'.', -1) + u':' + pruefen.value(1).toString();
        summen << QStringLiteral("info:") +
                      Wert(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('.', id, DBVersionMajor, DBVersionMinor) "
                                          "ORDER BY id) FROM info"))
               << QStringLiteral("benutzer:") +
                      Wert(QStringLiteral("SELECT MD5(GROUP_CONCAT(CONCAT_WS('|', Id, Deleted, Name, Passwort, RolleID) "
                                          "ORDER BY Id)) FROM benutzer"));
        return summen;
    }

    // "Datei", "Datensicherung", "Datensicherung...": the archive chosen in the save dialog, without a password.
    // Then the school renamed; "Datenwiederherstellung..." keeping the current users, the archive chosen in the
    // open dialog, the warning confirmed: every table is as it was at the backup, the school's name too.
    void SicherungUndWiederherstellung() {
        const QString zip = FTemp.filePath(QStringLiteral("sicherung.zip"));
        const QStringList vorher = Pruefsummen();
        ASSERT_GT(vorher.size(), 20) << vorher.join(u' ').toStdString();
        const auto gespeichert = DateiImDialog(zip);
        const auto ohnePasswort = ImModalenDialog<TFormZipPassword>([](TFormZipPassword& dialog) {
            ClickButton(dialog.findChild<QPushButton*>(QStringLiteral("btnKeinPasswort")));
        });
        Menue({QStringLiteral("Datei"), QStringLiteral("Datensicherung"), QStringLiteral("Datensicherung...")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return *gespeichert; }, 30000)) << Protokoll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return *ohnePasswort; }, 30000)) << Protokoll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(zip).size() > 0 && !QApplication::activeModalWidget(); },
                                    60000))
            << Protokoll();
        EXPECT_EQ(QFileInfo(zip).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  QFileDevice::Permissions())
            << "the backup is for its owner only";

        Klick(Knoten("TSchule"));
        ASSERT_TRUE(Frame());
        TippenOae(Frame(), "oaeName", QStringLiteral("Grundschule am Berg"));
        Speichern();
        ASSERT_EQ(Wert(QStringLiteral("SELECT Name FROM schule WHERE Id = 1")), QStringLiteral("Grundschule am Berg"));
        ASSERT_NE(Pruefsummen(), vorher);

        const auto behalten = ImModalenDialog<TZusatzFrageForm>([](TZusatzFrageForm& frage) {
            ClickButton(frage.findChild<QPushButton*>(QStringLiteral("btnJa")));
        });
        const auto geoeffnet = DateiImDialog(zip);
        const auto gewarnt = ImModalenDialog<TZusatzWarnungForm>([](TZusatzWarnungForm& warnung) {
            ClickButton(warnung.findChild<QPushButton*>(QStringLiteral("btnOk")));
        });
        Menue({QStringLiteral("Datei"), QStringLiteral("Datensicherung"), QStringLiteral("Datenwiederherstellung...")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return *behalten && *geoeffnet && *gewarnt; }, 30000)) << Protokoll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form().BenutzerActive() && !QApplication::activeModalWidget(); },
                                    120000))
            << Protokoll();
        // The restore ended every session on the database, also the test's own.
        QSqlDatabase verbindung = db.Raw();
        verbindung.close();
        ASSERT_TRUE(verbindung.open()) << verbindung.lastError().text().toStdString();
        db.Exec(QStringLiteral("USE `%1`").arg(db.Name()));
        EXPECT_EQ(Pruefsummen(), vorher) << Protokoll();
        EXPECT_EQ(Wert(QStringLiteral("SELECT Name FROM schule WHERE Id = 1")), QStringLiteral("Grundschule am See"));
    }

    static void Seite(QTabWidget& seiten, const QString& titel) {
        for (int i = 0; i < seiten.count(); ++i)
            if (seiten.tabText(i) == titel) {
                QTest::mouseClick(seiten.tabBar(), Qt::LeftButton, Qt::NoModifier, seiten.tabBar()->tabRect(i).center());
                ASSERT_EQ(seiten.currentIndex(), i) << titel.toStdString();
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no page " << titel.toStdString();
    }

    // The user's folders of the run: the options files, the program's data.
    static QTemporaryDir& Home() {
        static QTemporaryDir home;
        return home;
    }

    TestDatabase db;
    ScriptedUserInteraction user;
    QTemporaryDir FTemp;

    // The program's modules in main()'s order; the window last made, first freed.
    std::unique_ptr<TBearbeitenDatenModul> FBearbeiten;
    std::unique_ptr<TReportDatenModulScope> FReport;
    std::unique_ptr<TStatistikDatenModul> FStatistik;
    TFilterMenuModul FFilter;
    TAustauschModul FAustausch;
    std::unique_ptr<TMainForm> FForm;
    std::unique_ptr<TAssistentenModul> FAssistenten;
    std::unique_ptr<TSchuljahrDialoge> FSchuljahrDialoge;
};

TEST_F(ErsteWocheTest, TheFirstWeekOfASchoolOfficeThroughTheMainWindow) {
    ErsterStartUndSchulnummer();
    FensterStarten();
    ASSERT_FALSE(HasFatalFailure());
    Schuldaten();
    Schuljahr(QStringLiteral("2026/27"));
    Schulform();
    Schulgliederung();
    Gruppe(QStringLiteral("1a"));
    Gruppe(QStringLiteral("1b"));
    Lehrer();
    Fach();
    Kurs();
    Schueler(QStringLiteral("Sommer"), QStringLiteral("Lena"), Qt::Key_W, QStringLiteral("14.05.2020"),
             QStringLiteral("Seeweg 3"), QStringLiteral("Jana"), true);
    Schueler(QStringLiteral("Adler"), QStringLiteral("Tim"), Qt::Key_M, QStringLiteral("02.11.2019"),
             QStringLiteral("Lindenallee 12"), QStringLiteral("Paula"));
    Schueler(QStringLiteral("Berg"), QStringLiteral("Mia"), Qt::Key_W, QStringLiteral("30.01.2020"),
             QStringLiteral("Am Hafen 7"), QStringLiteral("Olga"));
    PersonSuchen(QStringLiteral("ad"), QStringLiteral("Adler"));
    Filter();
    KlassenlistePdf();
    NaechstesSchuljahr();
    Versetzung(QStringLiteral("1.8.27"));
    Aufnahme();
    Export();
    SicherungUndWiederherstellung();
}

// Every dialog and window the menus open (catalogues, import and export, the report preview, the wizards, the
// options), with Qt's German translation loaded: the keys of its commands are real keys with German names. Each
// is checked as it shows and closed; a command that opens nothing of its own fails.
TEST_F(ErsteWocheTest, EveryDialogTheMenusOpenHasRealKeysWithGermanNames) {
    const QLocale alteLocale;
    ASSERT_TRUE(DeutscheOberflaecheEinrichten(*qApp)) << "Qt's German translation is missing";
    TOptions& options = Options();
    options.Read();
    AdminAnmeldungEinstellen(options, db.Server(), db.Name());
    options.SetFilterName(QString());
    FensterStarten();
    ASSERT_FALSE(HasFatalFailure());
    // What main() joins beside the window: the report's printer, preview and exports, the exchange and import
    // modules, the photo windows.
    InstallQtReportDrucker();
    InstallFormPreview();
    InstallReportExporte();
    TAustauschModul austausch;
    Form().AustauschBefehle().SetModul(&austausch);
    THolvanImportModul holvanImport;
    Form().SetHolvanImportModul(&holvanImport);
    TfoFoto foFoto(&Form());
    Form().SetFotoFenster(&foFoto);
    Form().WartungsBefehle().SetFotosLoeschenDialog([](QWidget* owner) {
        TfoFotosLoeschen dialog(owner);
        dialog.exec();
        return dialog.AnzahlFotosGeloescht();
    });
    Schuldaten();
    Schuljahr(QStringLiteral("2026/27"));
    Schulform();
    Schulgliederung();
    Gruppe(QStringLiteral("1a"));
    ASSERT_FALSE(HasFatalFailure());

    std::set<QString> geprueft;
    int gezeigt = 0;
    QStringList fenster;
    const auto pruefen = [&](QWidget& w) {
        const QString name = QString::fromLatin1(w.metaObject()->className()) + QStringLiteral(" (") +
                             w.windowTitle() + u')';
        fenster << name;
        ++gezeigt;
        DeutscheTastenPruefen(w, name, geprueft);
    };
    QTimer uhr;
    uhr.setInterval(10);
    QObject::connect(&uhr, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            pruefen(*dialog);
            dialog->reject();
        }
    });
    uhr.start();
    // The menus' entries that open a window ("..."), submenus included.
    std::vector<QAction*> befehle;
    std::function<void(QMenu&)> sammeln = [&](QMenu& menu) {
        for (QAction* a : menu.actions()) {
            if (a->menu())
                sammeln(*a->menu());
            else if (!a->isSeparator() && a->text().trimmed().endsWith(QStringLiteral("...")))
                befehle.push_back(a);
        }
    };
    for (QAction* oben : Form().menuBar()->actions())
        if (oben->menu())
            sammeln(*oben->menu());
    int ausgefuehrt = 0;
    // The tree's popups of the year, the branch and the group, which hold the wizards: each entry chosen in the
    // popup opened on its node, as the user does.
    const auto popupOeffnen = [&](const char* klasse) -> QMenu* {
        TObjectTreeNode* knoten = Knoten(klasse);
        EXPECT_TRUE(knoten) << klasse;
        if (!knoten)
            return nullptr;
        Klick(knoten);
        TVirtualObjectTree& tree = Form().Tree();
        Q_EMIT tree.customContextMenuRequested(tree.visualRect(tree.Model().IndexOf(knoten)).center());
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_TRUE(popup) << klasse << " has no popup";
        return popup;
    };
    for (const char* klasse : {"TSchuljahr", "TSchulgliederung", "TGruppe"}) {
        QStringList texte;
        if (QMenu* popup = popupOeffnen(klasse)) {
            for (QAction* a : popup->actions())
                if (!a->menu() && a->isVisible() && a->isEnabled() && a->text().trimmed().endsWith(QStringLiteral("...")))
                    texte << a->text();
            popup->close();
        }
        for (const QString& text : texte) {
            SCOPED_TRACE(std::string(klasse) + ": " + text.toStdString());
            QMenu* popup = popupOeffnen(klasse);
            ASSERT_TRUE(popup);
            QAction* eintrag = nullptr;
            for (QAction* a : popup->actions())
                if (a->text() == text)
                    eintrag = a;
            ASSERT_TRUE(eintrag && eintrag->isEnabled());
            const int dialogeVorher = gezeigt;
            const size_t gefragt = user.Calls().size();
            // The year a branch's export for the upper school asks first, cancelled.
            if (text.contains(QStringLiteral("Oberstufenverwaltung")))
                user.EnterText(QString(), false);
            popup->setActiveAction(eintrag);
            try {
                QTest::keyClick(popup, Qt::Key_Return);
            } catch (const Exception& e) {
                ADD_FAILURE() << e.Message().toStdString();
            }
            QCoreApplication::processEvents();
            ++ausgefuehrt;
            // Taking back group changes of a group without pupils has nothing to show.
            if (text != QStringLiteral("Gruppenwechsel zurücknehmen...")) {
                EXPECT_TRUE(gezeigt > dialogeVorher || user.Calls().size() > gefragt) << "the command showed nothing";
            }
            Aktivieren();
        }
    }
    befehle.clear();
    for (QAction* oben : Form().menuBar()->actions())
        if (oben->menu())
            sammeln(*oben->menu());
    for (QAction* befehl : befehle) {
        // The maintenance tool is another program, started beside this one.
        if (!befehl->isVisible() || !befehl->isEnabled() || befehl->objectName() == QLatin1String("actVerkoTool"))
            continue;
        SCOPED_TRACE(befehl->text().toStdString());
        QWidgetList vorher;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                vorher << w;
        const int dialogeVorher = gezeigt;
        const size_t gefragt = user.Calls().size();
        try {
            befehl->trigger();
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
        QCoreApplication::processEvents();
        // A window shown without exec (a preview) is checked and closed too.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!vorher.contains(w) && w->isVisible() && w != &Form() && !qobject_cast<QMenu*>(w)) {
                pruefen(*w);
                w->close();
            }
        ++ausgefuehrt;
        EXPECT_TRUE(gezeigt > dialogeVorher || user.Calls().size() > gefragt) << "the command showed nothing";
        Aktivieren();
    }
    uhr.stop();
    Form().SetFotoFenster(nullptr);
    Form().SetHolvanImportModul(nullptr);
    Form().AustauschBefehle().SetModul(nullptr);
    EXPECT_GE(ausgefuehrt, 20) << fenster.join(u'|').toStdString();
    for (QTranslator* uebersetzung : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(uebersetzung);
        delete uebersetzung;
    }
    QLocale::setDefault(alteLocale);
    if (qEnvironmentVariableIsSet("VERKO_FENSTER_LISTE"))
        std::cout << fenster.join(u'\n').toStdString() << std::endl;
}

} // namespace
} // namespace verko::test
