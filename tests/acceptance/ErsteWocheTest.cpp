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
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/VirtualObjectTree.h"
#include "editing/BearbeitenDatenModul.h"
#include "editing/EditingFrames.h"
#include "editing/FaecherEditForm.h"
#include "editing/FotoForm.h"
#include "editing/FotosLoeschenForm.h"
#include "editing/FaecherEditFrame.h"
#include "editing/SchulformenEditForm.h"
#include "editing/SchulformenEditFrame.h"
#include "model/ApplicationData.h"
#include "model/FaecherListe.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "model/Schulform.h"
#include "operations/AssistentenModul.h"
#include "operations/AufnahmeForm.h"
#include "operations/FormAufnahmeDatum.h"
#include "operations/SchuljahrDialoge.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "reports/ReportDatenModul.h"
#include "reports/ui/FormPreview.h"
#include "reports/ui/QtReportDrucker.h"
#include "reports/ui/ReportAktionen.h"
#include "reports/ui/ReportExporte.h"
#include "reports/ui/StatistikDatenModul.h"
#include "shell/AnsichtBefehle.h"
#include "shell/AustauschBefehle.h"
#include "shell/BenutzerEditForm.h"
#include "shell/DetailViewHost.h"
#include "shell/DeutscheOberflaeche.h"
#include "shell/DialogTestSupport.h"
#include "shell/ErsteEinrichtung.h"
#include "shell/MainForm.h"
#include "shell/SchulnummerDialog.h"
#include "shell/WartungsBefehle.h"
#include "support/AdminAnmeldung.h"
#include "support/DeutscheTasten.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"
#include "support/WidgetTestScope.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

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
        ASSERT_FALSE(options.SchulnummerErfasst());
        TErsteEinrichtung::Einrichten(options);
        const auto gefragt = ImModalenDialog<TSchulnummerDialog>([](TSchulnummerDialog& dialog) {
            auto* feld = dialog.findChild<QLineEdit*>(QStringLiteral("edSchulnummer"));
            ASSERT_TRUE(feld);
            QTest::keyClicks(feld, QStringLiteral("123456"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        });
        EXPECT_TRUE(TSchulnummerDialog::BeimErstenStart(options));
        ASSERT_TRUE(*gefragt) << "the school number question did not come";
        EXPECT_EQ(options.Schulnummer(), QStringLiteral("123456"));
        QFile global(Home().filePath(QStringLiteral("data/Verko/Verko.ini")));
        ASSERT_TRUE(global.open(QIODevice::ReadOnly)) << global.fileName().toStdString();
        EXPECT_TRUE(global.readAll().contains("Schulnummer=123456"));
    }

    void FensterStarten() {
        FBearbeiten = std::make_unique<TBearbeitenDatenModul>();
        FBearbeiten->BenutzerDialog = &TBenutzerEditForm::BenutzerBearbeiten;
        FReport = std::make_unique<TReportDatenModulScope>();
        FStatistik = std::make_unique<TStatistikDatenModul>(Options());
        FForm = std::make_unique<TMainForm>(Options(), &user);
        FForm->SetStatistikModul(FStatistik.get());
        FForm->SetFilterModul(&FFilter);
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
