// The start dialog and the progress and log window of the import from the other program, offscreen: the folder
// check and year list, the repair warning and the option bits, the counters and log colours, the warnings file on
// the desktop, the log saved as text and as RTF, and a screenshot of each at its default size.
#include "exchange/HolvanImporter.h"
#include "exchange/ui/HolvanImportForm.h"
#include "exchange/ui/HolvanImportProgressForm.h"
#include "exchange/ui/RtfSchreiber.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Creates an empty file, which is closed again when f leaves scope and so exists on disk before a
// dialog lists the folder. ASSERT_TRUE needs a function returning void and leaves only this
// helper: after a failed open the calling test goes on.
void Leer(const QString& datei) {
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Looks the widget up by object name and type among all descendants of w. A miss is recorded as a
// failure with the name, but the null pointer is still returned and the callers dereference it at
// once. The object names are therefore part of what these tests fix: renaming a widget in a form
// breaks them.
template <class T> T* Kind(QWidget& w, const char* name) {
    T* kind = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(kind, nullptr) << name;
    return kind;
}

void Foto(QWidget& w, const char* name) {
    verko::test::Screenshot(w, QString::fromLatin1(name));
}

TEST(HolvanImportForm, AnEmptyFolderShowsTheNoteAndAGreyedList) {
    // The second argument is the callback that confirms the repair import. It may stay empty here
    // because the repair box is not touched.
    THolvanImportForm dialog(nullptr, {});
    dialog.SetImportDir(QString());
    // isVisible() is true for a child only while its window is shown, so the label check needs
    // show() first.
    dialog.show();
    EXPECT_TRUE(Kind<QLabel>(dialog, "lblVerzeichnisUngueltig")->isVisible());
    EXPECT_EQ(Kind<QLabel>(dialog, "lblVerzeichnisUngueltig")->text(), QStringLiteral("Verzeichnis existiert nicht!"));
    EXPECT_FALSE(Kind<QListWidget>(dialog, "lbxJahrgaenge")->isEnabled());
    EXPECT_EQ(Kind<QListWidget>(dialog, "lbxJahrgaenge")->count(), 0);
    EXPECT_FALSE(Kind<QPushButton>(dialog, "btnStarten")->isEnabled());
    // Neither options nor a code page were set, so this is the state a new dialog starts with.
    EXPECT_TRUE(Kind<QRadioButton>(dialog, "rbANSI")->isChecked());
    EXPECT_EQ(dialog.CodePage(), dcpAnsi);
}

TEST(HolvanImportForm, AFolderListsItsYearTablesWithTheFirstSelected) {
    QTemporaryDir dir;
    // One year table and one other DBF file: the count of 1 below shows that the list filters by
    // file name and does not take every DBF.
    Leer(dir.filePath(QStringLiteral("S_2017.DBF")));
    Leer(dir.filePath(QStringLiteral("LE_KURZ.DBF")));
    THolvanImportForm dialog(nullptr, {});
    dialog.SetImportOptions(THolvanImportOptions(THolvanImporter::cVorgeschlageneOptionen));
    // The slash is added on purpose; the ImportDir() check after the start compares with the path
    // without it.
    dialog.SetImportDir(dir.path() + QStringLiteral("/"));
    dialog.show();
    auto* liste = Kind<QListWidget>(dialog, "lbxJahrgaenge");
    ASSERT_EQ(liste->count(), 1);
    EXPECT_TRUE(liste->isEnabled());
    // Nothing was clicked in the list, so the name returned here comes from the selection the form
    // made itself.
    EXPECT_EQ(dialog.ImportFiles(), QStringList{QStringLiteral("S_2017.DBF")});
    EXPECT_FALSE(Kind<QLabel>(dialog, "lblVerzeichnisUngueltig")->isVisible());
    // 113: verbose, pupils, pupils matched, photos compressed.
    EXPECT_TRUE(Kind<QCheckBox>(dialog, "cbxVerbose")->isChecked());
    EXPECT_TRUE(Kind<QCheckBox>(dialog, "cbxSchuelerImportieren")->isChecked());
    EXPECT_FALSE(Kind<QCheckBox>(dialog, "cbxLehrerImportieren")->isChecked());
    Foto(dialog, "HolvanImportForm");

    // Teachers ticked: imported and matched; the trailing delimiter goes.
    Kind<QCheckBox>(dialog, "cbxLehrerImportieren")->setChecked(true);
    // click() runs the connected handlers before it returns, so the result and the options can be
    // read on the next lines without an event loop.
    Kind<QPushButton>(dialog, "btnStarten")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ImportDir(), dir.path());
    // Only the import box for teachers was ticked, yet hioLehrerSuchen is expected as well: the
    // one box yields both options.
    const THolvanImportOptions o = dialog.ImportOptions();
    EXPECT_TRUE(o.Enthaelt(hioLehrerImportieren));
    EXPECT_TRUE(o.Enthaelt(hioLehrerSuchen));
    EXPECT_TRUE(o.Enthaelt(hioSchuelerSuchen));
    EXPECT_TRUE(o.Enthaelt(hioBilderKomprimieren));
    EXPECT_FALSE(o.Enthaelt(hioReparaturModus));

    // Typing a folder that does not exist clears and greys the list.
    Kind<QLineEdit>(dialog, "edtHolvanVerzeichnis")->setText(dir.filePath(QStringLiteral("fehlt")));
    // setText() emits textChanged but not textEdited, so the form has to react to changes made by
    // code too. The dialog is already accepted at this point; count() and isEnabled() do not
    // depend on its being visible.
    EXPECT_EQ(liste->count(), 0);
    EXPECT_FALSE(liste->isEnabled());
    EXPECT_FALSE(Kind<QPushButton>(dialog, "btnStarten")->isEnabled());
}

TEST(HolvanImportForm, TheRepairBoxAsksFirstAndGreysTheTeacherAndPupilBoxes) {
    QTemporaryDir dir;
    Leer(dir.filePath(QStringLiteral("s_2016.dbf")));
    // Captured by reference in the callback below, so changing it later changes the answer the
    // same dialog gets.
    bool bestaetigen = false;
    QStringList gefragt;
    // Stands in for the question box: notes the caption of each question, checks how the text
    // begins and returns the answer set at that moment.
    THolvanImportForm dialog(nullptr, [&](const QString& caption, const QString& text) {
        gefragt << caption;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Der Reparatur-Import sorgt für den nachträglichen Import der "
                                                   "Bilder")));
        return bestaetigen;
    });
    // Both import options are given so that the two boxes start ticked; otherwise the changes
    // caused by the repair box would not show.
    dialog.SetImportOptions(THolvanImportOptions{hioLehrerImportieren, hioSchuelerImportieren});
    dialog.SetImportDir(dir.path());
    dialog.show();
    auto* reparatur = Kind<QCheckBox>(dialog, "cbxReparaturImport");
    auto* lehrer = Kind<QCheckBox>(dialog, "cbxLehrerImportieren");
    auto* schueler = Kind<QCheckBox>(dialog, "cbxSchuelerImportieren");

    // A click toggles a check box by itself, so after a refusal the form has to see to it that the
    // tick is gone again. The teacher box must come through the refused attempt unchanged.
    reparatur->click(); // declined
    EXPECT_FALSE(reparatur->isChecked());
    EXPECT_TRUE(lehrer->isEnabled());
    EXPECT_EQ(lehrer->checkState(), Qt::Checked);

    bestaetigen = true;
    reparatur->click();
    // Two captions for two clicks: the refusal is not remembered, the second tick asks again.
    EXPECT_EQ(gefragt, (QStringList{QStringLiteral("Reparatur-Import"), QStringLiteral("Reparatur-Import")}));
    EXPECT_TRUE(reparatur->isChecked());
    EXPECT_FALSE(lehrer->isEnabled());
    // In repair mode the pupil box shows the third state instead of its tick. That state does not
    // count as ticked, as the options read after the start show.
    EXPECT_EQ(schueler->checkState(), Qt::PartiallyChecked);
    Kind<QPushButton>(dialog, "btnStarten")->click();
    const THolvanImportOptions o = dialog.ImportOptions();
    EXPECT_TRUE(o.Enthaelt(hioReparaturModus));
    EXPECT_FALSE(o.Enthaelt(hioLehrerImportieren));
    EXPECT_FALSE(o.Enthaelt(hioLehrerSuchen));
    EXPECT_FALSE(o.Enthaelt(hioSchuelerImportieren));

    // The dialog has already been accepted, but click() needs only an enabled button, not a
    // visible one, so the way back can still be tested on the same object.
    reparatur->click(); // unticked: both boxes back and ticked
    EXPECT_TRUE(lehrer->isEnabled());
    EXPECT_EQ(schueler->checkState(), Qt::Checked);
}

// Gives each test a progress form whose desktop is a temporary folder, whose message boxes go to a
// scripted object and whose modal display is a counter. Fertig() can thus run to its end without
// anyone closing a window.
class HolvanImportProgressFormTest : public ::testing::Test {
protected:
    HolvanImportProgressFormTest() {
        // Must come before Fertig(), which writes the warnings file into this folder.
        FForm.SetDesktopOrdner(FDesktop.path());
        // FModal is declared after FForm but already holds 0 here, since all member initialisers
        // have run before the constructor body starts.
        FForm.SetModalAnzeige([this] { ++FModal; });
        FForm.show();
    }
    QStringList DesktopDateien() const { return QDir(FDesktop.path()).entryList(QDir::Files); }
    // Colour of the first run of equally formatted text in a log line, counted from 0. The line
    // must exist and hold text, or there is no fragment to read. The const_cast is needed because
    // Kind takes a non-const widget.
    QColor Farbe(int zeile) const {
        const QTextBlock block = Kind<QTextEdit>(const_cast<THolvanImportProgressForm&>(FForm), "redLog")
                                     ->document()
                                     ->findBlockByNumber(zeile);
        return block.begin().fragment().charFormat().foreground().color();
    }
    // Takes the same route as Farbe to the first fragment of the line; weights heavier than
    // QFont::Bold count as bold too.
    bool Fett(int zeile) const {
        const QTextBlock block = Kind<QTextEdit>(const_cast<THolvanImportProgressForm&>(FForm), "redLog")
                                     ->document()
                                     ->findBlockByNumber(zeile);
        return block.begin().fragment().charFormat().fontWeight() >= QFont::Bold;
    }

    // The order of these members matters. FForm is given FUI in its initialiser, so FUI has to be
    // declared first; in the reverse order of destruction the form goes before FUI and before the
    // temporary folder is removed.
    QTemporaryDir FDesktop;
    ScriptedUserInteraction FUI;
    THolvanImportProgressForm FForm{nullptr, FUI};
    int FModal = 0;
};

TEST_F(HolvanImportProgressFormTest, CountersReadAsTheRunGoesOn) {
    auto* schueler = Kind<QLabel>(FForm, "lblSchueler");
    auto* gelesen = Kind<QLabel>(FForm, "lblGelesen");
    EXPECT_EQ(Kind<QLabel>(FForm, "lblLehrer")->text(), QStringLiteral("0 Lehrer(innen) importiert"));
    // While no total is set the text has no slash; with the record count of 40 the same label
    // reads "7/40".
    EXPECT_EQ(schueler->text(), QStringLiteral("0 Schüler(innen) importiert"));
    EXPECT_FALSE(gelesen->isVisible());
    FForm.SetLehrer(3);
    EXPECT_EQ(Kind<QLabel>(FForm, "lblLehrer")->text(), QStringLiteral("3 Lehrer(innen) importiert"));
    FForm.SetRecordCount(40);
    FForm.SetSchueler(7);
    FForm.SetGelesen(9);
    EXPECT_EQ(schueler->text(), QStringLiteral("7/40 Schüler(innen) importiert"));
    EXPECT_TRUE(gelesen->isVisible());
    EXPECT_EQ(gelesen->text(), QStringLiteral("9/40 Schüler(innen) gelesen"));
    // The record count goes back to 0 before the save count is set. From then on the label takes
    // its total from the save count and changes its wording from "importiert" to "gespeichert".
    FForm.SetRecordCount(0);
    FForm.SetSpeichernCount(12);
    FForm.SetSchueler(5);
    EXPECT_EQ(schueler->text(), QStringLiteral("5/12 Schüler(innen) gespeichert"));
    FForm.SetDatei(QStringLiteral("S_2017.DBF"));
    EXPECT_EQ(Kind<QLabel>(FForm, "lblImportDatei")->text(), QStringLiteral("Importieren von "));
    EXPECT_EQ(Kind<QLabel>(FForm, "lblDateiName")->text(), QStringLiteral("S_2017.DBF"));
    FForm.SetProgress(55);
    // QProgressBar ignores values outside its range, so reading 55 back also shows that the range
    // covers it.
    EXPECT_EQ(Kind<QProgressBar>(FForm, "pgbGesamt")->value(), 55);
    // The click leaves a flag that Abbruch() reports, and the button is greyed, so it cannot be
    // pressed a second time.
    Kind<QPushButton>(FForm, "btnAbbrechen")->click();
    EXPECT_TRUE(FForm.Abbruch());
    EXPECT_FALSE(Kind<QPushButton>(FForm, "btnAbbrechen")->isEnabled());
}

TEST_F(HolvanImportProgressFormTest, ASuccessfulRunWithWarningsWritesThemToTheDesktop) {
    // The whole log is compared further down, so it has to start empty.
    FForm.Initialisieren();
    FForm.LogInfo(QStringLiteral("Start"));
    FForm.LogWarnung(QStringLiteral("eins"));
    // The en dash and the umlauts are there for the encodings: they must come through in the log,
    // in the desktop file and in the RTF.
    FForm.LogWarnung(QStringLiteral("zwei – Größe"));
    FForm.LogWarnung(QStringLiteral("drei"));
    // The first argument tells whether the run failed; with false the label reads "Fertig", with
    // true "Fehler".
    FForm.Fertig(false, QString());
    EXPECT_EQ(FModal, 1);
    EXPECT_EQ(Kind<QLabel>(FForm, "lblImportDatei")->text(), QStringLiteral("Fertig"));
    EXPECT_TRUE(Kind<QLabel>(FForm, "lblWarnungen")->isVisible());
    EXPECT_TRUE(Kind<QPushButton>(FForm, "btnProtokollSpeichern")->isVisible());
    EXPECT_TRUE(Kind<QPushButton>(FForm, "btnFertig")->isEnabled());
    const QString log = Kind<QTextEdit>(FForm, "redLog")->toPlainText();
    EXPECT_EQ(log, QStringLiteral("INFO: Start\nWARNUNG: eins\nWARNUNG: zwei – Größe\nWARNUNG: drei\n"
                                  "Import erfolgreich abgeschlossen\n3 Warnungen sind vorhanden"));
    EXPECT_EQ(Farbe(1), QColor(Qt::red));
    EXPECT_FALSE(Fett(1));
    EXPECT_EQ(Farbe(4), QColor(0, 128, 0));
    // Has to be an ASSERT, since first() on an empty list is not allowed.
    ASSERT_EQ(DesktopDateien().size(), 1);
    const QString name = DesktopDateien().first();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Holvan-Import_Warnungen_\\d{6}_\\d{6}\\.txt$")).match(name).hasMatch())
        << name.toStdString();
    QFile f(QDir(FDesktop.path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the bare warning texts, without the INFO line and without the "WARNUNG: "
    // prefix, in Windows-1252 with CR LF: the dash is 0x96, ö is 0xF6, ß is 0xDF. The literal is
    // split before the "e" because that is a hex digit and would otherwise be read as part of the
    // \xdf escape.
    EXPECT_EQ(f.readAll(), QByteArray("eins\r\nzwei \x96 Gr\xf6\xdf"
                                      "e\r\ndrei\r\n"));
    Foto(FForm, "HolvanImportProgressForm");

    // Saved as text and as RTF.
    const QString txt = FDesktop.filePath(QStringLiteral("log.txt"));
    // Unlike the file on the desktop, the saved log keeps the INFO line and the prefixes. The
    // second argument chooses the format: false for text, true for RTF.
    FForm.ProtokollSpeichern(txt, false);
    QFile t(txt);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_TRUE(t.readAll().startsWith("INFO: Start\r\nWARNUNG: eins\r\n"));
    const QString rtf = FDesktop.filePath(QStringLiteral("log.rtf"));
    FForm.ProtokollSpeichern(rtf, true);
    QFile r(rtf);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QByteArray inhalt = r.readAll();
    EXPECT_TRUE(inhalt.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(inhalt.contains("\\red255\\green0\\blue0;"));
    // Outside ASCII, the RTF writes a character as \' and its two-digit hex code in code page
    // 1252, so "Größe" becomes Gr\'f6\'dfe.
    EXPECT_TRUE(inhalt.contains("Gr\\'f6\\'dfe"));
    // Neither the desktop file nor the two saved logs led to a message box.
    EXPECT_TRUE(FUI.Calls().empty());
}

TEST_F(HolvanImportProgressFormTest, ARunWithoutWarningsWritesNoFileAndAFailedOneReadsSchliessen) {
    FForm.Fertig(false, QString());
    EXPECT_TRUE(DesktopDateien().isEmpty());
    EXPECT_FALSE(Kind<QLabel>(FForm, "lblWarnungen")->isVisible());

    // The failed run gets a form of its own, because FForm has already been through Fertig().
    ScriptedUserInteraction ui;
    THolvanImportProgressForm fehler(nullptr, ui);
    fehler.SetModalAnzeige([] {});
    fehler.show();
    fehler.LogWarnung(QStringLiteral("eine"));
    fehler.Fertig(true, QStringLiteral("kaputt"));
    EXPECT_EQ(Kind<QPushButton>(fehler, "btnFertig")->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(Kind<QLabel>(fehler, "lblImportDatei")->text(), QStringLiteral("Fehler"));
    EXPECT_TRUE(Kind<QTextEdit>(fehler, "redLog")
                    ->toPlainText()
                    .endsWith(QStringLiteral("FEHLER: kaputt\nImport abgebrochen")));
    // The last block is "Import abgebrochen". It is bold, unlike the warning lines of the
    // successful run.
    const QTextBlock letzte = Kind<QTextEdit>(fehler, "redLog")->document()->lastBlock();
    EXPECT_GE(letzte.begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST_F(HolvanImportProgressFormTest, ADesktopThatCannotBeWrittenToGivesTheErrorBox) {
    // Two folder levels that do not exist make creating the file fail without any need to change
    // permissions.
    FForm.SetDesktopOrdner(FDesktop.filePath(QStringLiteral("fehlt/gar")));
    // Without a warning no file would be written, and so no error could appear.
    FForm.LogWarnung(QStringLiteral("w"));
    FForm.Fertig(false, QString());
    const QStringList fehler = FUI.Texts(TUserCallKind::Error);
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler.first().startsWith(
        QStringLiteral("Die vom Import generierten Dateien konnten nicht auf dem Desktop gespeichert werden.\r\n")));
    // The count is logged although the file failed, and a single warning gets the singular,
    // against "3 Warnungen sind vorhanden" for three.
    EXPECT_TRUE(Kind<QTextEdit>(FForm, "redLog")->toPlainText().contains(QStringLiteral("1 Warnung ist vorhanden")));
}

TEST(HolvanImportForm, AFolderTypedKeyByKeyAndTheClickedBoxesAreWhatStartTakes) {
    QTemporaryDir dir;
    Leer(dir.filePath(QStringLiteral("S_2017.DBF")));
    Leer(dir.filePath(QStringLiteral("S_2018.DBF")));
    THolvanImportForm dialog(nullptr, {});
    dialog.SetImportOptions(THolvanImportOptions(THolvanImporter::cVorgeschlageneOptionen));
    dialog.SetImportDir(QString());
    // The keys below go to whichever widget has the focus, so the window has to be active first.
    ShowActive(dialog);
    auto* verzeichnis = Kind<QLineEdit>(dialog, "edtHolvanVerzeichnis");
    QTest::mouseClick(verzeichnis, Qt::LeftButton);
    // Each key changes the path, so the form also sees all the unfinished paths on the way; only
    // the list for the complete one is checked.
    RetypeIntoFocus(dir.path());
    auto* liste = Kind<QListWidget>(dialog, "lbxJahrgaenge");
    ASSERT_EQ(liste->count(), 2);
    EXPECT_TRUE(liste->isEnabled());
    // Row 1 is not the row the form selects itself. The check on ImportFiles() below therefore
    // shows that the click replaces the selection and does not add to it.
    ClickCell(*liste, liste->model()->index(1, 0));
    // The suggested options leave this box unticked, so one click turns it on.
    ClickButton(Kind<QCheckBox>(dialog, "cbxLehrerImportieren"));
    ClickButton(Kind<QPushButton>(dialog, "btnStarten"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ImportDir(), dir.path());
    // Compared with the text of the row and not with a fixed name, which leaves the order of the
    // years open.
    EXPECT_EQ(dialog.ImportFiles(), QStringList{liste->item(1)->text()}) << "the year clicked";
    EXPECT_TRUE(dialog.ImportOptions().Enthaelt(hioLehrerImportieren));
}

// "Import starten" is the default, but a button reached by Tab answers Enter itself: Enter on "Abbrechen" cancels.
TEST(HolvanImportForm, EnterOnTheFocusedAbbrechenCancels) {
    QTemporaryDir dir;
    Leer(dir.filePath(QStringLiteral("S_2018.DBF")));
    THolvanImportForm dialog(nullptr, {});
    dialog.SetImportDir(dir.path());
    ShowActive(dialog);
    auto* liste = Kind<QListWidget>(dialog, "lbxJahrgaenge");
    // Puts the focus into the list, so the Tab keys start from a known place.
    ClickCell(*liste, liste->model()->index(0, 0));
    auto* abbrechen = Kind<QPushButton>(dialog, "btnAbbrechen");
    // The limit of 12 keeps the loop from running forever if Tab never reaches the button; the
    // ASSERT below then reports it.
    for (int i = 0; i < 12 && QApplication::focusWidget() != abbrechen; ++i)
        KeyIntoFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), abbrechen) << "Tab reaches Abbrechen";
    KeyIntoFocus(Qt::Key_Return);
    // Needed next to the result: result() is also Rejected for a dialog that has not been closed
    // yet, so only the visibility shows that Enter did anything.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
} // namespace verko::test
