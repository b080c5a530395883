// A template shown in its preview (caption, the module-free name, page setup preparing it again, edit through the
// designer) and the designer offscreen: an invalid template shows its message, a valid one previews, saving adds
// ".fr3" in the report folder, the functions are listed under their categories.
#include "support/FileBytes.h"
#include "support/ScriptedUserInteraction.h"

#include "db/SqlConnection.h"
#include "model/RechteProvider.h"
#include "reports/BerichtEngine.h"
#include "reports/BerichtFunktionen.h"
#include "reports/VorschauDatei.h"
#include "reports/ui/ReportDesignerForm.h"
#include "reports/ui/VorlagenVorschau.h"
#include "support/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

using namespace verko::test;

namespace {

// Writes a one-page notice into a temporary folder and takes it through the preview, the designer
// and back to disk. The preview functions hand their form to a callback, so those checks sit
// inside lambdas; the designer is driven through its widgets, found by object name. Questions are
// answered in advance through Ui.Answer, which must come before the call that asks, and the file
// dialog is replaced by SpeichernDialog. The fixture's folder, engine and rights are shared by the
// tests, and each test gets fresh ones.
class TDesignerRechte : public IRechteProvider {
public:
    bool HatRecht(int right) const override { return right == 3 || right == 4; }
};

// A template without datasets: it prepares without a database.
QByteArray DesignerVorlage(const QString& titel) {
    // The title goes into the XML as it is, so it must not contain "<" or "&". Text in square
    // brackets is evaluated as an expression, which a test below uses to make the template
    // invalid.
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n<bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\" "
               "name=\"Aushang\"><seite format=\"A4\"/><titel hoehe=\"20\"><text x=\"0\" y=\"0\" "
               "breite=\"150\" hoehe=\"10\" groesse=\"16\">%1</text></titel></bericht>\n")
        .arg(titel)
        .toUtf8();
}

class ReportDesignerFormTest : public ::testing::Test {
protected:
    // Done here and not in a constructor because ASSERT_TRUE returns from the function, which a
    // constructor does not allow. The file closes when the method ends, before a test reads it.
    void SetUp() override {
        qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR);
        Datei = Dir.filePath(QStringLiteral("Aushang.fr3"));
        QFile file(Datei);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DesignerVorlage(QStringLiteral("Elternabend am Montag")));
    }

    QTemporaryDir Dir;
    QString Datei;
    TSqlConnection Verbindung; // never opened: the templates here have no datasets
    // Built from the connection, which is therefore declared above it and outlives it.
    TReportEngine Engine{Verbindung};
    TDesignerRechte Rechte;
    ScriptedUserInteraction Ui;
};

} // namespace

TEST_F(ReportDesignerFormTest, ATemplateShowsInItsPreviewAndIsPreparedAgainForTheChosenPage) {
    // The expectations live in the callback; without this flag the test would pass if the callback
    // were not called.
    bool gezeigt = false;
    ZeigeVorlage(Datei, Engine, nullptr, nullptr, &Ui, &Rechte, [&](TReportPreviewForm& form) {
        gezeigt = true;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Vorschau [Aushang]"));
        // isVisible below is true only once the window itself is shown.
        form.show();
        QApplication::processEvents();
        verko::test::Screenshot(form, QStringLiteral("vorlage"));
        EXPECT_EQ(form.Seiten().Page(0).Texts(), QStringList{QStringLiteral("Elternabend am Montag")});
        EXPECT_TRUE(form.findChild<QToolButton*>(QStringLiteral("btnPageSetup"))->isVisible());
        EXPECT_TRUE(form.findChild<QToolButton*>(QStringLiteral("btnEdit"))->isVisible());
        // The designer from the edit button: the title changed and saved, the preview shows it.
        QTimer::singleShot(0, [] {
            auto* designer = qobject_cast<TReportDesignerForm*>(QApplication::activeModalWidget());
            ASSERT_NE(designer, nullptr);
            auto* editor = designer->findChild<QPlainTextEdit*>(QStringLiteral("edVorlage"));
            editor->setPlainText(editor->toPlainText().replace(QStringLiteral("Montag"), QStringLiteral("Dienstag")));
            EXPECT_TRUE(designer->Speichern());
            // Ends the modal designer so that the click can return. The text has just been saved,
            // so no answer is scripted for a question about changes.
            designer->reject();
        });
        form.findChild<QToolButton*>(QStringLiteral("btnEdit"))->click();
        // By now the click is over and the preview must already hold the pages prepared from the
        // saved text, with no further call by the test.
        ASSERT_EQ(form.Seiten().Count(), 1);
        EXPECT_EQ(form.Seiten().Page(0).Texts(), QStringList{QStringLiteral("Elternabend am Dienstag")});
    });
    EXPECT_TRUE(gezeigt);
    EXPECT_TRUE(ReadAll(Datei).contains("Elternabend am Dienstag"));
}

TEST_F(ReportDesignerFormTest, APreparedFileShowsUnderItsWholeNameWithoutPageSetupOrEdit) {
    TPageModel seiten;
    Engine.Prepare(TReportTemplate::LoadFromFile(Datei), seiten);
    // The extension is in capitals on purpose: the file must still be written and read as a
    // prepared one.
    const QString fp3 = Dir.filePath(QStringLiteral("Aushang.FP3"));
    SpeichereVorschauDatei(seiten, fp3);
    QStringList gezeigt;
    ZeigeVorschauDatei(fp3, nullptr, nullptr, &Ui, &Rechte, [&](TReportPreviewForm& form) {
        gezeigt << form.windowTitle() << form.Seiten().Page(0).Texts();
        // This form is not shown, so isVisible would be false for every button. isVisibleTo asks
        // whether the button would appear along with the form, which tells the hidden ones from
        // btnExport.
        EXPECT_FALSE(form.findChild<QToolButton*>(QStringLiteral("btnPageSetup"))->isVisibleTo(&form));
        EXPECT_FALSE(form.findChild<QToolButton*>(QStringLiteral("btnEdit"))->isVisibleTo(&form));
        EXPECT_TRUE(form.findChild<QToolButton*>(QStringLiteral("btnExport"))->isVisibleTo(&form));
    });
    EXPECT_EQ(gezeigt,
              (QStringList{QStringLiteral("Vorschau [%1]").arg(fp3), QStringLiteral("Elternabend am Montag")}));
    // A template is XML but not a prepared file, so it must be refused with the error type of
    // prepared files and not open an empty preview.
    EXPECT_THROW(ZeigeVorschauDatei(Datei, nullptr, nullptr, &Ui, &Rechte, [](TReportPreviewForm&) {}),
                 EVorschauDateiFehler);
}

TEST_F(ReportDesignerFormTest, AnInvalidTemplateShowsItsMessageAValidOnePreviews) {
    TReportDesignerForm designer(Engine, Datei, nullptr, &Ui, &Rechte);
    designer.Ordner = Dir.path();
    designer.show();
    QApplication::processEvents();
    EXPECT_EQ(designer.windowTitle(), QStringLiteral("Designer - Aushang.fr3"));
    auto* editor = designer.findChild<QPlainTextEdit*>(QStringLiteral("edVorlage"));
    auto* meldung = designer.findChild<QLabel*>(QStringLiteral("lbMeldung"));
    EXPECT_TRUE(editor->toPlainText().contains(QStringLiteral("Elternabend am Montag")));

    QStringList vorschau;
    // Takes the place of the preview window and notes its title and page count; the list stays
    // empty when no preview is made.
    designer.VorschauZeigen = [&vorschau](TReportPreviewForm& form) {
        vorschau << form.windowTitle();
        vorschau << form.findChild<QLabel*>(QStringLiteral("lbPageCount"))->text();
    };
    designer.findChild<QPushButton*>(QStringLiteral("btnPreview"))->click();
    EXPECT_EQ(vorschau, (QStringList{QStringLiteral("Vorschau [Aushang]"), QStringLiteral("von 1")}));
    EXPECT_EQ(meldung->text(), QStringLiteral("Die Vorlage ist gültig."));

    // The XML stays valid and just the expression is wrong, so the message must come from checking
    // the expressions and name the one at fault.
    editor->setPlainText(QString::fromUtf8(DesignerVorlage(QStringLiteral("[Seite(1)]"))));
    designer.findChild<QPushButton*>(QStringLiteral("btnCheck"))->click();
    EXPECT_NE(meldung->text().indexOf(
                  QStringLiteral("Der Ausdruck \"Seite(1)\" ist fehlerhaft: die Funktion oder der Name \"Seite\" ist "
                                 "unbekannt.")),
              -1)
        << meldung->text().toStdString();
    verko::test::Screenshot(designer, QStringLiteral("designer"));
    // Emptied first, so that the entries of the valid preview cannot hide a preview of the invalid
    // template.
    vorschau.clear();
    designer.findChild<QPushButton*>(QStringLiteral("btnPreview"))->click();
    EXPECT_TRUE(vorschau.isEmpty());

    // Saving an invalid template asks first; No keeps the file.
    Ui.Answer(TUserAnswer::No);
    EXPECT_FALSE(designer.Speichern());
    EXPECT_TRUE(ReadAll(Datei).contains("Elternabend am Montag"));
    // One more edit after the refused save, so that there is an unsaved change for the close to
    // ask about.
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(QStringLiteral("\n"));
    // Closing with changes asks; Cancel keeps the designer open, No closes it.
    Ui.Answer(TUserAnswer::Cancel);
    // With Cancel the window stays and the change is kept, which is why the second reject asks
    // again and needs its own answer.
    designer.reject();
    EXPECT_TRUE(designer.isVisible());
    Ui.Answer(TUserAnswer::No);
    designer.reject();
    EXPECT_FALSE(designer.isVisible());
}

TEST_F(ReportDesignerFormTest, ANewTemplateIsSavedAsFr3InTheReportFolderAndTheFunctionsAreListed) {
    TReportDesignerForm designer(Engine, QString(), nullptr, &Ui, &Rechte);
    designer.Ordner = Dir.path();
    QStringList dialoge;
    // Answers with a name without extension and logs what the dialog was offered: the proposal
    // lies in Ordner, and the result must come back as "Klassenliste.fr3".
    designer.SpeichernDialog = [&](const QString& caption, const QString& datei, const QString& filter) {
        dialoge << caption << datei << filter;
        return Dir.filePath(QStringLiteral("Klassenliste"));
    };
    designer.show();
    QApplication::processEvents();
    auto* editor = designer.findChild<QPlainTextEdit*>(QStringLiteral("edVorlage"));
    EXPECT_EQ(editor->toPlainText(), TReportDesignerForm::NeueVorlage());
    // Kept from before the save, to compare it with the bytes in the file afterwards.
    const QString neu = editor->toPlainText();
    EXPECT_TRUE(
        neu.contains(QStringLiteral("format=\"A4\" ausrichtung=\"hoch\" schrift=\"Liberation Sans\" groesse=\"10\"")));
    EXPECT_TRUE(neu.contains(QStringLiteral("<stammdaten daten=\"verko\">")));
    // The starting text must pass its own check, so that a user begins with a valid template; on
    // failure the message label tells why.
    EXPECT_TRUE(designer.Pruefen()) << designer.findChild<QLabel*>(QStringLiteral("lbMeldung"))->text().toStdString();

    EXPECT_TRUE(designer.findChild<QPushButton*>(QStringLiteral("btnSave"))->isVisible());
    designer.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_EQ(dialoge,
              (QStringList{QStringLiteral("Vorlage speichern"), Dir.filePath(QStringLiteral("Neuer Bericht.fr3")),
                           QStringLiteral("Bericht (*.fr3)")}));
    EXPECT_EQ(designer.Datei(), Dir.filePath(QStringLiteral("Klassenliste.fr3")));
    EXPECT_EQ(QString::fromUtf8(ReadAll(designer.Datei())), neu);
    EXPECT_EQ(designer.windowTitle(), QStringLiteral("Designer - Klassenliste.fr3"));

    auto* funktionen = designer.findChild<QTreeWidget*>(QStringLiteral("twFunktionen"));
    int anzahl = 0;
    QStringList kategorien;
    // The functions are the children of the categories, so their number is added up over the top
    // level and must equal the size of the function table.
    for (int i = 0; i < funktionen->topLevelItemCount(); ++i) {
        kategorien << funktionen->topLevelItem(i)->text(0);
        anzahl += funktionen->topLevelItem(i)->childCount();
    }
    EXPECT_EQ(kategorien.size(), 2);
    EXPECT_EQ(anzahl, int(TFunctions::Funktionen().size()));
    const TBerichtFunktion& erste = TFunctions::Funktionen().front();
    // The search has to be recursive because functions sit on the second level. value(0) gives
    // null for an empty result instead of reading past the end.
    funktionen->setCurrentItem(funktionen->findItems(erste.Name, Qt::MatchExactly | Qt::MatchRecursive).value(0));
    // The label holds HTML, so the declaration is looked for in its escaped form; characters such
    // as "<" would not match otherwise.
    EXPECT_NE(designer.findChild<QLabel*>(QStringLiteral("lbBeschreibung"))
                  ->text()
                  .indexOf(erste.Deklaration.toHtmlEscaped()),
              -1);
}

TEST_F(ReportDesignerFormTest, TheDataTreeListsTheViewTheDatasetsAndHelperTablesAndPutsAFieldAtTheCursor) {
    TReportDesignerForm designer(Engine, QString(), nullptr, &Ui, &Rechte);
    // These two columns are set by hand since no database is open; they become the children of the
    // first node, "verko".
    designer.SetVerkoSpalten({QStringLiteral("GruppeBezeichnung"), QStringLiteral("SchuelerNachname")});
    designer.show();
    // The mouse click and the focus further down need a window that is really on screen, so the
    // test stops here if it does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    auto* daten = designer.findChild<QTreeWidget*>(QStringLiteral("twDaten"));
    ASSERT_TRUE(daten);
    QStringList oben;
    for (int i = 0; i < daten->topLevelItemCount(); ++i)
        oben << daten->topLevelItem(i)->text(0);
    EXPECT_EQ(oben, QStringList({"verko", "Datenmengen", "Hilfstabellen"}));
    EXPECT_EQ(daten->topLevelItem(0)->childCount(), 2);
    ASSERT_EQ(daten->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(daten->topLevelItem(1)->child(0)->text(0), QStringLiteral("verko")) << "the new template's dataset";
    EXPECT_EQ(daten->topLevelItem(2)->childCount(), TReportDesignerForm::Hilfstabellen().size());

    // The cursor at the start of the editor; a column chosen with the mouse and Enter puts the field there.
    auto* editor = designer.findChild<QPlainTextEdit*>(QStringLiteral("edVorlage"));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    // Index 1 is the second column set above, SchuelerNachname, so a tree that takes the first
    // entry regardless would be noticed.
    QTreeWidgetItem* spalte = daten->topLevelItem(0)->child(1);
    // Outside the visible part the item's rectangle would lie beyond the viewport and the click
    // would miss it. The click goes to the viewport because that is the widget which receives the
    // mouse in an item view.
    daten->scrollToItem(spalte);
    QTest::mouseClick(daten->viewport(), Qt::LeftButton, Qt::NoModifier, daten->visualItemRect(spalte).center());
    // Stops if the click selected something else, as the Enter key acts on the current item.
    ASSERT_EQ(daten->currentItem(), spalte);
    QTest::keyClick(daten, Qt::Key_Return);
    EXPECT_TRUE(editor->toPlainText().startsWith(QStringLiteral("[verko.SchuelerNachname]<?xml")))
        << editor->toPlainText().left(60).toStdString();
    // The focus must return to the editor, so that the user can type on behind the inserted field.
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // The picture is saved only when the variable names a folder; an ordinary run writes nothing.
    const QString bild = qEnvironmentVariable("VERKO_SCREENSHOT_DIR");
    if (!bild.isEmpty())
        designer.grab().save(bild + QStringLiteral("/designer.png"));
}
