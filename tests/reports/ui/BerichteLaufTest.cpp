// The report menus of the real main window with the shipped templates on the test server, offscreen: the quick
// reports of the tree's nodes and the caption panel's button "Ausgabe"; the reports popups of the school-year and
// pupil frames; and a run from the group popup's "Berichte" entry through the real selection dialog to the real
// preview of the class list, with screenshots when VERKO_SCREENSHOT_DIR names a folder.
#include "PdfText.h"
#include "ReportErstellenTestSupport.h"
#include "base/TextEncryption.h"
#include "controls/VirtualObjectTree.h"
#include "editing/EditingFrames.h"
#include "model/ApplicationData.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "reports/ui/ReportAktionen.h"
#include "reports/ui/ReportDesignerForm.h"
#include "reports/ui/ReportPreviewForm.h"
#include "shell/DetailViewHost.h"
#include "shell/DialogTestSupport.h"
#include "shell/MainForm.h"
#include "shell/WartungsBefehle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// Does nothing unless the variable is set. The result of save is not checked, so a picture that
// cannot be written does not fail a test.
void LaufBild(QWidget* widget, const QString& name) {
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        widget->grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + u'/' + name + QStringLiteral(".png"));
}

// The captions of a menu's entries, "-" for a separator, "Ordner/" for a submenu.
QStringList LaufEintraege(const QMenu* menu) {
    QStringList texte;
    for (const QAction* a : menu->actions())
        texte << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->menu() ? QStringLiteral("/") : QString()));
    return texte;
}

// Searches the menu's direct entries for the exact text and returns null if there is none. For an
// entry in a submenu, look up the submenu's entry first and search its menu.
QAction* LaufEintrag(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Each test builds the window with Fenster, picks a node with Waehle or Popup and ends with
// Schliessen. Modal dialogs are served by handlers given to OnModal before the step that opens
// them.
class BerichteLaufTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the folder lasts as long as the two variables pointing into it are in use:
        // settings and data of the program go there and not into the user's home.
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
        RegisterEditingFrames();
    }

    void SetUp() override {
        qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR);
        // The school comes first because the statements below build on it: they rename school 1
        // and hang a course on branch 210.
        ReportErstellenSchule(db);
        for (const char* sql : {
                 "UPDATE schule SET Name = 'Lindenschule' WHERE Id = 1",
                 "INSERT INTO person (Id, Rufname, Nachname) VALUES (3001, 'Lena', 'Lehr')",
                 "INSERT INTO lehrer (Id, Kuerzel) VALUES (3001, 'LEH')",
                 "INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (71, 'Deutsch', 'D')",
                 "INSERT INTO kurs (Id, Bezeichnung, FachId, SchulgliederungId) VALUES (801, 'D-Kurs 8', 71, 210)",
             })
            db.Exec(QString::fromUtf8(sql));
        // Fenster hands the same options object to the window. It outlives a single test, so the
        // values the tests rely on are set anew each time.
        TOptions& options = Options();
        options.SetDatabaseIsService(true);
        options.SetAutoLogon(true);
        options.SetBenutzerName(QStringLiteral("Admin"));
        options.SetBenutzerPassword(QStringLiteral("geheim12"));
        options.SetBenutzerAutoLogon(true);
        options.SetNurLaufendesSchuljahr(false);
        options.SetAbgaengerAusblenden(false);
        options.SetFilterName(QString());
        // The menu entries expected in the tests follow from the templates in this folder. Adding,
        // renaming or removing one there changes these lists.
        options.SetReportPath(SourcePath(QStringLiteral("Berichte")));
        options.SetCustomReportPath(QString());
        // The user's row gets the encrypted form of the same password that the options hold in
        // plain text. If the two differ, the automatic login fails and Fenster reports it.
        db.Exec(QStringLiteral("UPDATE benutzer SET Passwort = '%1' WHERE Id = 1")
                    .arg(EncryptString(QStringLiteral("geheim12"))));
    }

    void TearDown() override {
        // The window has been destroyed at the end of the test and has taken the report commands
        // with it, so the global pointer to them must be cleared. The data objects are then freed
        // before the database is disconnected.
        SetReportAktionen(nullptr);
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    // The window, logged in, with the report commands of the program on the test database.
    std::unique_ptr<TMainForm> Fenster() {
        auto form = std::make_unique<TMainForm>(Options(), &user);
        // Owned by the window, as the program makes them.
        aktionen = new TReportAktionen(modul, form.get());
        SetReportAktionen(aktionen);
        // The commands are registered globally and with the window before it is shown, so they are
        // in place when the events below are processed.
        form->SetBerichtModul(aktionen);
        form->show();
        QCoreApplication::processEvents();
        // By now the automatic login must have gone through without a dialog. The transcript in
        // the message shows what the program asked if it did not.
        EXPECT_TRUE(form->BenutzerActive()) << user.Transcript().toStdString();
        return form;
    }

    // Finds a node by the class name of its object and, if given, its id. With the default of -1
    // the first node of the class is taken, which suits list nodes that occur once. A missing node
    // fails the test but still returns null, so callers check the result.
    static TObjectTreeNode* Knoten(TMainForm& form, const char* klasse, int id = -1) {
        TObjectTreeNode* node = form.Tree().FindNode([klasse, id](TObjectTreeNode* n) {
            return n->Object() && n->Object()->ClassName() == QLatin1String(klasse) &&
                   (id < 0 || n->Object()->OID().AsInteger() == id);
        });
        EXPECT_TRUE(node) << klasse << " " << id;
        return node;
    }

    // Selects the node, lets the events run so that its frame is shown, and then updates the
    // commands directly instead of waiting for the program to do so. A failed ASSERT leaves this
    // helper but not the calling test.
    static void Waehle(TMainForm& form, TObjectTreeNode* node) {
        ASSERT_TRUE(node);
        form.Tree().scrollTo(form.Tree().Model().IndexOf(node));
        ASSERT_TRUE(form.Tree().SetCurrentNode(node));
        QCoreApplication::processEvents();
        form.AktualisiereBefehle();
    }

    void Schliessen(TMainForm& form) {
        // The answer must be waiting before close is called, because the question comes up during
        // that call.
        user.Answer(TUserAnswer::Yes); // closing without a backup
        form.close();
    }

    // The node's popup opened as a right click does (left open).
    static QMenu* Popup(TMainForm& form, TObjectTreeNode* node) {
        TVirtualObjectTree& tree = form.Tree();
        // The node is scrolled into view first, since its rectangle is measured relative to the
        // viewport and gives the position passed to the signal.
        tree.scrollTo(tree.Model().IndexOf(node));
        Q_EMIT tree.customContextMenuRequested(tree.visualRect(tree.Model().IndexOf(node)).center());
        // Null if no menu came up. Callers hide the popup themselves once they have their entries.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // The database is declared first because the members after it use it, and so it is destroyed
    // last. The pointer to the report commands owns nothing; the window does.
    TestDatabase db;
    ReportErstellenOptionen optionen{db};
    ScriptedUserInteraction user;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
    TReportAktionen* aktionen = nullptr;
};

TEST_F(BerichteLaufTest, EachNodeOffersItsQuickReportThroughTheButtonAusgabe) {
    auto form = Fenster();
    auto* button = form->findChild<QToolButton*>(QStringLiteral("btBerichte"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Ausgabe");
    ASSERT_TRUE(button->defaultAction());
    // The button shows the very menu that QuickBerichtePopup returns, so checking the entries of
    // that popup in the loop checks what the button offers.
    EXPECT_EQ(button->defaultAction()->menu(), form->QuickBerichtePopup());
    // An id of -1 marks list nodes, found by class alone. The pupil's row stays last: its frame is
    // still shown after the loop, and the edit field used below belongs to it.
    const struct {
        const char* klasse;
        int id;
        QStringList berichte;
        bool frame; // a frame of the program shows the node
    } faelle[] = {
        {"TGruppe", 211, {"Karos-Liste"}, true},
        {"TSchulgliederung", 210, {"Fach-Karos"}, true},
        {"TSchuelerOhneZuordnungListe", -1, {"Adressen-Kontakt"}, true},
        {"TLehrerListe", -1, {"Kollegium"}, true},
        {"TAktiveJahrgangsdaten", 5002, {"Schulbesuchsbescheinigung"}, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.klasse);
        Waehle(*form, Knoten(*form, fall.klasse, fall.id));
        EXPECT_EQ(LaufEintraege(form->QuickBerichtePopup()), fall.berichte);
        EXPECT_EQ(button->isEnabled(), fall.frame) << "offered while a shown frame is unchanged";
    }
    LaufBild(form.get(), QStringLiteral("hauptfenster-ausgabe"));
    // A change in the shown frame takes the quick reports away until it is settled.
    auto* edit = form->DetailViewHost().Frame()->findChild<QLineEdit*>(QStringLiteral("edNachname"));
    ASSERT_TRUE(edit);
    edit->setText(QStringLiteral("Bau-Neu"));
    // QLineEdit sends textEdited for typed input but not for setText, so the signal is sent by
    // hand to make the change look like the user's.
    Q_EMIT edit->textEdited(edit->text());
    form->AktualisiereBefehle();
    EXPECT_FALSE(button->isEnabled());
    // The change is taken back, not saved. The commands then have to be updated again before the
    // button's state is read.
    form->DetailViewHost().Zuruecksetzen();
    form->AktualisiereBefehle();
    EXPECT_TRUE(button->isEnabled());
    Schliessen(*form);
}

TEST_F(BerichteLaufTest, TheFramesReportsPopupIsBuiltForTheSelectedYearOrPupil) {
    auto form = Fenster();
    Waehle(*form, Knoten(*form, "TSchuljahr", 200));
    QWidget* frame = form->DetailViewHost().Frame();
    ASSERT_TRUE(frame);
    // The signal stands in for a right click at this point of the frame.
    Q_EMIT frame->customContextMenuRequested(QPoint(40, 30));
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->objectName(), "pmBerichte");
    // The popup opens 5 to the right of and 24 below the point clicked: 40 + 5 = 45 and 30 + 24 =
    // 54, mapped from the frame to the screen.
    EXPECT_EQ(popup->pos(), frame->mapToGlobal(QPoint(45, 54)));
    QMenu* berichte = popup->findChild<QMenu*>(QStringLiteral("miBerichte"));
    ASSERT_TRUE(berichte);
    EXPECT_EQ(LaufEintraege(berichte), (QStringList{"Belegungen/", "Lehrerlisten/", "Schülerlisten/", "Texte/", "-",
                                                "Freie Liste", "Foto-Export"}));
    // Hidden before the next node is chosen, so that the next call of activePopupWidget cannot
    // return this menu.
    popup->hide();

    Waehle(*form, Knoten(*form, "TAktiveJahrgangsdaten", 5002));
    // The frame is fetched again because another kind of node was selected; the earlier pointer
    // belongs to the school year's frame.
    frame = form->DetailViewHost().Frame();
    ASSERT_TRUE(frame);
    Q_EMIT frame->customContextMenuRequested(QPoint(200, 10));
    popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup);
    berichte = popup->findChild<QMenu*>(QStringLiteral("miBerichte"));
    ASSERT_TRUE(berichte);
    EXPECT_EQ(LaufEintraege(berichte),
              (QStringList{"Belegungen/", "Schülerlisten/", "Schulbesuchsbescheinigung", "-", "Freie Liste",
                           "Foto-Export"}))
        << "the letters at the top, no teacher lists";
    // Opened beside its parent just for the picture; the entries were already checked above.
    berichte->popup(popup->geometry().topRight());
    LaufBild(berichte, QStringLiteral("schuelerframe-berichte"));
    berichte->hide();
    popup->hide();
    Schliessen(*form);
}

// The group and branch frames open the popup from their page control's tabs and pages.
TEST_F(BerichteLaufTest, TheGroupAndBranchFramesOpenTheReportsPopupFromTheirPages) {
    auto form = Fenster();
    // Besides the node, each row names the page control to look for in its frame.
    const struct {
        const char* klasse;
        int id;
        const char* seiten;
    } faelle[] = {{"TGruppe", 211, "pcKlasse"}, {"TSchulgliederung", 210, "pcSchulgliederung"}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.klasse);
        Waehle(*form, Knoten(*form, fall.klasse, fall.id));
        QWidget* frame = form->DetailViewHost().Frame();
        ASSERT_TRUE(frame);
        auto* seiten = frame->findChild<QTabWidget*>(QLatin1String(fall.seiten));
        ASSERT_TRUE(seiten);
        // The tab bar and the first page each send their own signal, so both are tried. The cast
        // gives the list one element type, which a QTabBar pointer next to a QWidget pointer would
        // not.
        for (QWidget* flaeche : {static_cast<QWidget*>(seiten->tabBar()), seiten->widget(0)}) {
            Q_EMIT flaeche->customContextMenuRequested(QPoint(20, 10));
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(popup);
            EXPECT_EQ(popup->objectName(), "pmBerichte");
            // The same offset of 5 and 24 as in the other frames, from (20, 10) to (25, 34), but
            // measured from the surface that sent the signal and not from the frame.
            EXPECT_EQ(popup->pos(), flaeche->mapToGlobal(QPoint(25, 34)));
            QMenu* berichte = popup->findChild<QMenu*>(QStringLiteral("miBerichte"));
            ASSERT_TRUE(berichte);
            const QStringList eintraege = LaufEintraege(berichte);
            EXPECT_TRUE(eintraege.contains("Schülerlisten/")) << eintraege.join(' ').toStdString();
            EXPECT_TRUE(eintraege.contains("Freie Liste"));
            popup->hide();
        }
    }
    Schliessen(*form);
}

TEST_F(BerichteLaufTest, TheGroupPopupsClassListRunsThroughTheDialogIntoThePreview) {
    auto form = Fenster();
    TObjectTreeNode* gruppe = Knoten(*form, "TGruppe", 211);
    ASSERT_TRUE(gruppe);
    // The popup is used to reach the entry and is hidden again before the run. The entry is
    // triggered afterwards, so the menu must keep its actions while hidden.
    QMenu* popup = Popup(*form, gruppe);
    ASSERT_TRUE(popup);
    QAction* berichte = LaufEintrag(popup, QStringLiteral("Berichte"));
    ASSERT_TRUE(berichte && berichte->menu());
    QMenu* schuelerlisten = LaufEintrag(berichte->menu(), QStringLiteral("Schülerlisten"))->menu();
    ASSERT_TRUE(schuelerlisten);
    EXPECT_EQ(LaufEintraege(schuelerlisten), (QStringList{"Adressen-Kontakt", "BuTUebersicht", "Geburtstagsliste",
                                                      "Karos-Liste", "Klassenliste"}));
    berichte->menu()->popup(popup->geometry().topRight());
    LaufBild(berichte->menu(), QStringLiteral("gruppe-berichte"));
    berichte->menu()->hide();
    QAction* klassenliste = LaufEintrag(schuelerlisten, QStringLiteral("Klassenliste"));
    ASSERT_TRUE(klassenliste && klassenliste->isEnabled());
    popup->hide();
    QCoreApplication::processEvents();

    // The dialog preselects the group: OK; the preview shows its page; then the dialog again: cancel.
    QStringList ablauf;
    QStringList seite;
    int seiten = 0;
    // A modal dialog blocks the code that opens it, so each handler is registered before the step
    // that brings up its dialog: the one for the preview before OK is clicked, the one for the
    // second selection before the preview is closed.
    OnModal([&](QDialog* dialog) {
        ablauf << dialog->objectName();
        LaufBild(dialog, QStringLiteral("auswahl"));
        OnModal([&](QDialog* vorschau) {
            ablauf << vorschau->objectName();
            // Any other dialog, such as an error message, is still noted by name and rejected, so
            // the run ends and the checks below report what came up.
            if (auto* preview = qobject_cast<TReportPreviewForm*>(vorschau)) {
                seiten = preview->Seiten().Count();
                if (seiten > 0)
                    seite = preview->Seiten().Page(0).Texts();
            }
            LaufBild(vorschau, QStringLiteral("vorschau"));
            OnModal([&](QDialog* zweiter) {
                ablauf << zweiter->objectName();
                Click(zweiter, "btnAbbrechen");
            });
            // Closing the preview leads back to the selection dialog, which the handler just
            // registered cancels. That ends the run.
            vorschau->reject();
        });
        Click(dialog, "btnOK");
    });
    klassenliste->trigger();
    QCoreApplication::processEvents();
    // The three are the selection, the preview and the selection once more. A different count
    // means that a dialog was missing or an unexpected one came up; the message lists them.
    EXPECT_EQ(ablauf.size(), 3) << ablauf.join(u',').toStdString() << user.Transcript().toStdString();
    EXPECT_EQ(seiten, 1) << "one group";
    // The texts must appear on the page in this order, and an empty result means that none is
    // missing. The four pupils of 8a match the total printed below them.
    EXPECT_EQ(FehltInFolge(seite.join(u'\n'), {"Lindenschule", "Schuljahr 23/24", "Klassenliste 8a", "Bau, Ben", "Cal, Cem",
                                       "Dorn, Dana", "Esser, Emil", "4 Schülerinnen und Schüler", "Seite 1 von 1"}),
              QString())
        << seite.join(u'|').toStdString();
    EXPECT_FALSE(modul.MyConnection().Connected()) << "the run ended at rest";
    Schliessen(*form);
}

TEST_F(BerichteLaufTest, ThePreviewsEditButtonOpensTheDesignerOnTheViewAndItsPreviewOnTheSelection) {
    auto form = Fenster();
    TObjectTreeNode* gruppe = Knoten(*form, "TGruppe", 211);
    ASSERT_TRUE(gruppe);
    QMenu* popup = Popup(*form, gruppe);
    ASSERT_TRUE(popup);
    QAction* berichte = LaufEintrag(popup, QStringLiteral("Berichte"));
    ASSERT_TRUE(berichte && berichte->menu());
    QAction* klassenliste = LaufEintrag(LaufEintrag(berichte->menu(), QStringLiteral("Schülerlisten"))->menu(),
                                        QStringLiteral("Klassenliste"));
    ASSERT_TRUE(klassenliste);
    popup->hide();
    QCoreApplication::processEvents();

    // The handlers store what they see in these variables, and the checks follow after the run. An
    // ASSERT inside a handler would leave just the lambda, with its dialog still open.
    QStringList oben;
    QStringList spalten;
    int datenmengen = 0;
    int hilfstabellen = 0;
    QString eingefuegt;
    QString designerSeiten;
    bool geschlossen = false;
    // Four dialogs are nested here: the selection, its preview, the designer opened from it and
    // the designer's own preview. Each is closed from inside its handler, so control returns
    // outward step by step.
    OnModal([&](QDialog* dialog) {
        OnModal([&](QDialog* vorschau) {
            OnModal([&](QDialog* designer) {
                auto* daten = designer->findChild<QTreeWidget*>(QStringLiteral("twDaten"));
                auto* editor = designer->findChild<QPlainTextEdit*>(QStringLiteral("edVorlage"));
                // Without these two widgets the designer is closed at once, and the empty results
                // fail the checks below.
                if (!daten || !editor) {
                    designer->reject();
                    return;
                }
                for (int i = 0; i < daten->topLevelItemCount(); ++i)
                    oben << daten->topLevelItem(i)->text(0);
                // The top entries are read by position: 0 holds the view's columns, 1 the data
                // sets and 2 the auxiliary tables. The check on their captions after the run
                // confirms this order.
                for (int i = 0; i < daten->topLevelItem(0)->childCount(); ++i)
                    spalten << daten->topLevelItem(0)->child(i)->text(0);
                datenmengen = daten->topLevelItem(1)->childCount();
                hilfstabellen = daten->topLevelItem(2)->childCount();
                LaufBild(designer, QStringLiteral("designer-aus-vorschau"));
                // A column chosen with the mouse goes to the cursor at the text's start; Ctrl+Z takes it back.
                editor->setFocus();
                // Ctrl+Home puts the cursor at the very start of the template, so the inserted
                // column stands before the text's first angle bracket.
                QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
                const QList<QTreeWidgetItem*> treffer =
                    daten->findItems(QStringLiteral("SchuelerNachname"), Qt::MatchExactly | Qt::MatchRecursive);
                if (!treffer.isEmpty()) {
                    daten->scrollToItem(treffer[0]);
                    // The click goes to the viewport, which is the widget that receives the mouse
                    // in an item view and to which the item's rectangle refers. The item must
                    // therefore be scrolled into view first.
                    QTest::mouseClick(daten->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      daten->visualItemRect(treffer[0]).center());
                    QTest::keyClick(daten, Qt::Key_Return);
                    // Everything before the first angle bracket is the inserted column. Its end
                    // must be ".SchuelerNachname]", whatever name precedes the dot.
                    eingefuegt = editor->toPlainText().section(u'<', 0, 0);
                    // With the insertion undone the template is unchanged, so the close button
                    // further down must close the designer without a question.
                    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
                }
                OnModal([&](QDialog* designerVorschau) {
                    if (auto* preview = qobject_cast<TReportPreviewForm*>(designerVorschau))
                        for (int p = 0; p < preview->Seiten().Count(); ++p)
                            designerSeiten += preview->Seiten().Page(p).Texts().join(u'\n');
                    designerVorschau->reject();
                });
                Click(designer, "btnPreview");
                Click(designer, "btnClose");
                geschlossen = !designer->isVisible();
                // If the designer is still open it is ended by force. The run can then finish, and
                // the check on geschlossen reports the failure.
                if (!geschlossen)
                    designer->done(QDialog::Rejected);
            });
            if (auto* edit = vorschau->findChild<QToolButton*>(QStringLiteral("btnEdit")))
                QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
            // Registered after the designer has been dealt with and before the preview is closed,
            // as closing the preview brings the selection dialog back.
            OnModal([&](QDialog* zweiter) { Click(zweiter, "btnAbbrechen"); });
            vorschau->reject();
        });
        Click(dialog, "btnOK");
    });
    klassenliste->trigger();
    QCoreApplication::processEvents();

    EXPECT_EQ(oben, QStringList({"verko", "Datenmengen", "Hilfstabellen"}));
    for (const char* spalte : {"SchuelerNachname", "SchuelerRufname", "GruppeBezeichnung"})
        EXPECT_TRUE(spalten.contains(QLatin1String(spalte))) << spalte << " in " << spalten.join(u',').toStdString();
    EXPECT_GT(datenmengen, 0);
    // Compared with the designer's own list and not with a number, so a new auxiliary table needs
    // no change here.
    EXPECT_EQ(hilfstabellen, TReportDesignerForm::Hilfstabellen().size());
    EXPECT_TRUE(eingefuegt.endsWith(QStringLiteral(".SchuelerNachname]"))) << eingefuegt.toStdString();
    EXPECT_TRUE(geschlossen) << "undone: nothing to save";
    // The designer's preview ran on the run's selection: group 8a only.
    EXPECT_EQ(
        FehltInFolge(designerSeiten, {"Klassenliste 8a", "Bau, Ben", "Esser, Emil", "4 Schülerinnen und Schüler"}),
        QString())
        << designerSeiten.toStdString();
    EXPECT_FALSE(designerSeiten.contains(QStringLiteral("Fink"))) << "8b is not selected";
    // Checked before Schliessen, because closing the window asks a question of its own and would
    // add a call.
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    EXPECT_FALSE(modul.MyConnection().Connected());
    Schliessen(*form);
}

TEST_F(BerichteLaufTest, TheCertificateChecksPrintRunsTheOverviewOfTheCurrentYear) {
    // The date is counted from the server's current day, so the page reads "noch 3 Tag(e)" on
    // whatever day the test runs. The row is changed before the window is created.
    db.Exec(QStringLiteral("UPDATE schueler SET LehrmittelBUT = 2, LehrmittelBUTDatum = DATE_ADD(CURRENT_DATE(), "
                           "INTERVAL 3 DAY) WHERE Id = 1003"));
    auto form = Fenster();
    // This answer is used up by the question that follows the list of certificates. Schliessen
    // adds the one for closing the window later, so the order of the two matters.
    user.Answer(TUserAnswer::Yes); // print the list
    QStringList ablauf;
    QStringList seite;
    // The chain is the list of certificates, the selection dialog, the preview and the selection
    // again. Accepting the list comes last in its handler, once the handler for the selection is
    // in place.
    OnModal([&](QDialog* liste) {
        ablauf << liste->windowTitle();
        OnModal([&](QDialog* dialog) {
            ablauf << dialog->objectName();
            LaufBild(dialog, QStringLiteral("but-auswahl"));
            OnModal([&](QDialog* vorschau) {
                ablauf << vorschau->objectName();
                // The page is read only if the dialog is a preview and has at least one page;
                // otherwise the text stays empty and the check below fails.
                if (auto* preview = qobject_cast<TReportPreviewForm*>(vorschau); preview && preview->Seiten().Count())
                    seite = preview->Seiten().Page(0).Texts();
                LaufBild(vorschau, QStringLiteral("but-vorschau"));
                OnModal([&](QDialog* zweiter) { Click(zweiter, "btnAbbrechen"); });
                vorschau->reject();
            });
            Click(dialog, "btnOK");
        });
        liste->accept();
    });
    form->WartungsBefehle().DoBUTpruefen();
    QCoreApplication::processEvents();
    // The list, the selection and the preview make three. The second selection dialog is cancelled
    // without being noted, unlike in the class list's test.
    EXPECT_EQ(ablauf.size(), 3) << ablauf.join(u',').toStdString() << user.Transcript().toStdString();
    // value returns an empty string if nothing was noted, so a run without dialogs fails this
    // check instead of reading past the end of the list.
    EXPECT_EQ(ablauf.value(0), "Bildung-und-Teilhabe-Bescheinigungen");
    // Pupil 1003 is the one given a date above, hence one name, three days left and a total of one
    // certificate.
    EXPECT_EQ(FehltInFolge(seite.join(u'\n'), {"Bildung und Teilhabe", "Klasse 8a", "Cal, Cem", "noch 3 Tag(e) gültig",
                                               "Insgesamt 1 Bescheinigung(en)"}),
              QString())
        << seite.join(u'|').toStdString();
    Schliessen(*form);
}

} // namespace
} // namespace verko::test
