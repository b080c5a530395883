// The CSV import's windows and the exchange progress windows as the office uses them: rows and header sections
// clicked where they are drawn, context menus opened on a cell, names typed into a list, Enter, Escape and Tab on
// the control with the focus; each time the value, the mapping or the message chosen is checked.
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"
#include "support/WidgetTestScope.h"

#include "base/CodePage.h"
#include "exchange/CSVConst.h"
#include "exchange/CSVSchueler.h"
#include "exchange/ui/CSVHilfeForm.h"
#include "exchange/ui/CSVImportForm.h"
#include "exchange/ui/CSVSchuelerSelectForm.h"
#include "exchange/ui/CSVTabellenModell.h"
#include "exchange/ui/CSVZuordnungsForm.h"
#include "exchange/ui/CSVZuordnungsWidgets.h"
#include "exchange/ui/ExportProgressForm.h"
#include "exchange/ui/HolvanImportProgressForm.h"
#include "model/Schueler.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

namespace verko::test {
namespace {

// Gives the child that holds the focus inside the window, or the window itself if no child has it,
// so a key still reaches the window's own handling. Ask again before each key: Tab or a click
// moves the focus, and a pointer kept from before would send the key to the old control.
QWidget* FokusIn(QWidget* fenster) {
    return fenster->focusWidget() ? fenster->focusWidget() : fenster;
}

// Finds a child by class and object name. The function returns a value, so it can't use ASSERT: a
// missing name is recorded as a failure and null is still returned. Callers dereference the
// result, so the object names used here have to match those set in the windows.
template <class T> T* Unterelement(QWidget& eltern, const char* name) {
    auto* kind = eltern.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(kind, nullptr) << name;
    return kind;
}

TEST(CSVHilfeMitMausUndTastatur, SchliessenPerMausEnterUndEscape) {
    // taste has no meaning in the mouse case, which is why Key_unknown stands there and is never
    // sent.
    struct Case {
        const char* name;
        bool perMaus;
        Qt::Key taste;
    } cases[] = {{"Schliessen mit der Maus", true, Qt::Key_unknown},
                 {"Enter", false, Qt::Key_Return},
                 {"Escape", false, Qt::Key_Escape}};
    for (const Case& c : cases) {
        // A new window for each case, because each one ends with the window hidden.
        TfoCSVHilfe hilfe;
        ShowActive(hilfe);
        if (c.perMaus) {
            EXPECT_TRUE(Screenshot(hilfe, QStringLiteral("CSVHilfe")));
            auto* text = Unterelement<QLabel>(hilfe, "lbHilfe");
            // A label narrower than its size hint would cut off the longest line, so the width is
            // checked after the layout has run.
            EXPECT_GE(text->width(), text->sizeHint().width()) << "the instructions are cut";
            ClickButton(Unterelement<QPushButton>(hilfe, "btSchliessen"));
        } else {
            QTest::keyClick(FokusIn(&hilfe), c.taste);
        }
        EXPECT_FALSE(hilfe.isVisible()) << c.name;
    }
}

// Three messages of two pupils in the non-modal list: a row clicked and Enter, a double click, a name typed, the
// header's sections clicked, Escape.
class CSVMeldungenMitMausUndTastatur : public ::testing::Test {
protected:
    // Fills the list in an order that differs from the sort by name: Anna's two messages come
    // first, Ben's last. The second argument is the zero-based row in the CSV table, so both of
    // Anna's messages belong to row 0. The window's callback only records the message it is given.
    CSVMeldungenMitMausUndTastatur() {
        Schueler(anna, 1, "Muster", "Anna");
        Schueler(ben, 2, "Beispiel", "Ben");
        liste.AddSchuelerMeldung(&anna, 0, "Schüler.Adresse übergangen: Weg", maUebergehen);
        liste.AddSchuelerMeldung(&anna, 0, "Fehler: Geburtsdatum", maFehler);
        liste.AddSchuelerMeldung(&ben, 2, "Fehler: Geschlecht", maFehler);
        TCSVSchuelerSelectForm::MyDoShow(nullptr, &liste, [this](const TCSVSchueler* m) { gewaehlt << m; });
        fenster = TCSVSchuelerSelectForm::Instance();
    }
    // The message window is one shared instance that outlives a test unless it is released. Its
    // callback captures this fixture, so it has to go before the members are destroyed, and a
    // destructor's body runs before that.
    ~CSVMeldungenMitMausUndTastatur() override { TCSVSchuelerSelectForm::DoRelease(); }

    // Gives a pupil an id, the state posClean and both names. The strings are read as UTF-8, so
    // umlauts in the literals survive.
    static void Schueler(TSchueler& s, int id, const char* nachname, const char* rufname) {
        s.OID().SetAsInteger(id);
        s.SetObjectState(posClean);
        s.SetNachname(QString::fromUtf8(nachname));
        s.SetRufname(QString::fromUtf8(rufname));
    }
    QTreeView& Baum() { return *Unterelement<QTreeView>(*fenster, "vst"); }
    // The row is a position in the sorted view, not in the message list: with the sort by name,
    // row 0 is Ben although his message was added last.
    QModelIndex Zeile(int zeile) { return Baum().model()->index(zeile, TCSVMeldungenModell::cSpalteName); }
    // Reads the messages top to bottom as the model currently sorts them, so a comparison with it
    // checks the order as well as the content.
    QStringList Meldungen() {
        QStringList texte;
        for (int r = 0; r < fenster->Modell().rowCount(); ++r)
            texte << fenster->Modell().Meldung(r)->Meldung();
        return texte;
    }

    // The pupils are declared before the list, whose messages were made with their addresses.
    // Members are destroyed in reverse order, so the list goes first.
    TSchueler anna, ben;
    TCSVSchuelerListe liste;
    // Messages handed to the callback, in the order of the calls. The pointers refer to entries of
    // the list and are not owned here.
    QList<const TCSVSchueler*> gewaehlt;
    // Not owned: the shared instance, released in the destructor.
    TCSVSchuelerSelectForm* fenster = nullptr;
};

TEST_F(CSVMeldungenMitMausUndTastatur, ZeileKlickenUndEnterOderDoppelklickGehtZurMeldung) {
    ASSERT_TRUE(fenster);
    ShowActive(*fenster);
    EXPECT_TRUE(Screenshot(*fenster, QStringLiteral("CSVSchuelerSelectForm-Maus")));
    // Sorted by name: Ben's message first, then Anna's two in list order.
    ClickCell(Baum(), Zeile(2));
    // The rows are Ben, Anna "Weg", Anna "Geburtsdatum", so row 2 is the second message of a pupil
    // who appears twice. Picking it shows that the row decides, not the name.
    EXPECT_EQ(Baum().currentIndex().row(), 2);
    QTest::keyClick(FokusIn(fenster), Qt::Key_Return);
    ASSERT_EQ(gewaehlt.size(), 1) << "Enter presses \"Gehe zu\"";
    EXPECT_EQ(gewaehlt.at(0)->Meldung(), QStringLiteral("Fehler: Geburtsdatum"));
    EXPECT_TRUE(fenster->isVisible());

    // A double click also contains a single click. The count going from 1 to exactly 2 shows that
    // the message is chosen once, not once per press.
    DoubleClickCell(Baum(), Zeile(0));
    ASSERT_EQ(gewaehlt.size(), 2);
    EXPECT_EQ(gewaehlt.at(1)->Meldung(), QStringLiteral("Fehler: Geschlecht"));

    // A name typed into the list goes to its first message.
    Baum().setFocus(Qt::MouseFocusReason);
    // "must" fits rows 1 and 2, both "Muster, Anna", and the first of them wins. The current row
    // was 0 before, so arriving at row 1 proves that the typing moved it, in spite of the small
    // letter.
    TypeKeys(&Baum(), QStringLiteral("must"));
    EXPECT_EQ(Baum().currentIndex().row(), 1);
    ClickButton(Unterelement<QPushButton>(*fenster, "btGeheZu"));
    ASSERT_EQ(gewaehlt.size(), 3);
    EXPECT_EQ(gewaehlt.at(2)->Meldung(), QStringLiteral("Schüler.Adresse übergangen: Weg"));

    // Tab onto "Abbrechen": Enter there hides the list and goes nowhere.
    ClickCell(Baum(), Zeile(0));
    // The two Tabs are counted from the list, which is why a cell was clicked just before. The
    // assertion on the focused button stops the test before Enter could press something else.
    QTest::keyClick(FokusIn(fenster), Qt::Key_Tab);
    QTest::keyClick(FokusIn(fenster), Qt::Key_Tab);
    ASSERT_EQ(FokusIn(fenster), Unterelement<QPushButton>(*fenster, "btAbbrechen"));
    QTest::keyClick(FokusIn(fenster), Qt::Key_Return);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_EQ(gewaehlt.size(), 3);

    // Showing the list again after it was hidden must reuse the same window, so the pointer kept
    // in the fixture stays usable.
    TCSVSchuelerSelectForm::MyDoShow(nullptr, &liste, [this](const TCSVSchueler* m) { gewaehlt << m; });
    ShowActive(*fenster);
    QTest::keyClick(FokusIn(fenster), Qt::Key_Escape);
    EXPECT_FALSE(fenster->isVisible()) << "Escape hides the list";
    EXPECT_EQ(TCSVSchuelerSelectForm::Instance(), fenster) << "hidden, not destroyed";
}

// The clicks build on each other: the window opens sorted by name ascending, so the first click on
// the name column already reverses it. Leaving out or moving a step changes what the later ones
// should show.
TEST_F(CSVMeldungenMitMausUndTastatur, KopfklicksSortierenUndDrehenUm) {
    ASSERT_TRUE(fenster);
    ShowActive(*fenster);
    QHeaderView& kopf = *Baum().header();
    const QString weg = QStringLiteral("Schüler.Adresse übergangen: Weg");
    const QString geburt = QStringLiteral("Fehler: Geburtsdatum");
    const QString geschlecht = QStringLiteral("Fehler: Geschlecht");
    // Ties follow the list order (weg, geburt, geschlecht), not the order shown before the click.
    // Sorting by kind starts from geschlecht, weg, geburt on screen, yet gives geburt before
    // geschlecht. Reversing swaps the groups but keeps that order inside them, so the result is
    // weg, geburt, geschlecht and not a mirror image.
    const struct {
        int spalte;
        QStringList meldungen;
    } schritte[] = {
        {TCSVMeldungenModell::cSpalteName, {weg, geburt, geschlecht}},    // the other way round
        {TCSVMeldungenModell::cSpalteName, {geschlecht, weg, geburt}},    // by name again
        {TCSVMeldungenModell::cSpalteArt, {geburt, geschlecht, weg}},     // errors first, stable
        {TCSVMeldungenModell::cSpalteArt, {weg, geburt, geschlecht}},     // reversed
        {TCSVMeldungenModell::cSpalteMeldung, {weg, geburt, geschlecht}}, // list order
    };
    int nummer = 0;
    for (const auto& s : schritte) {
        ClickHeader(kopf, s.spalte);
        EXPECT_EQ(Meldungen(), s.meldungen) << "click " << ++nummer << " on column " << s.spalte;
    }
}

// The value mapping dialog: a value chosen by a click, given to every CSV value by the list's context menu, one
// cell emptied by the grid's context menu, all emptied by the button; Enter takes it over, Escape does not.
class CSVWertzuordnungMitMausUndTastatur : public ::testing::Test {
protected:
    // The first list holds the values to choose from, the second the CSV values that become the
    // grid's rows. "gweiblich" differs from an identifier only in its case, so the automatic
    // assignment can find it, while "m" and "w" stay without a match.
    CSVWertzuordnungMitMausUndTastatur() {
        dialog.Init({"gMaennlich", "gWeiblich"}, {"m", "w", "gweiblich"}, "Schüler.Geschlecht", "Sex");
    }
    TCSVZuordnungsGrid& Grid() { return *Unterelement<TCSVZuordnungsGrid>(dialog, "sg"); }
    QListWidget& Werte() { return *Unterelement<QListWidget>(dialog, "lbVerkoWerte"); }
    // Collects the assigned identifiers row by row, with an empty string for an unassigned row.
    // They are the stored values such as "gWeiblich", not the German names that the grid displays.
    QStringList Zellen() {
        QStringList z;
        for (int r = 0; r < Grid().rowCount(); ++r)
            z << Grid().Zelle(r);
        return z;
    }
    TfoCSVZuordnung dialog{nullptr};
};

TEST_F(CSVWertzuordnungMitMausUndTastatur, KontextmenuesUndKnoepfeMitDerMaus) {
    ShowActive(dialog);
    EXPECT_TRUE(Screenshot(dialog, QStringLiteral("CSVZuordnung-Maus")));
    // List row 1 stands for gWeiblich but reads "weiblich". The click makes it the current value,
    // which the menu entry below then gives to all rows.
    ClickCell(Werte(), Werte().model()->index(1, 0));
    EXPECT_EQ(Werte().currentItem()->text(), QStringLiteral("weiblich"));
    ContextMenuOnCell(Werte(), Werte().model()->index(1, 0));
    ClickMenuEntry(QStringLiteral("Verko-Wert allen CSV-Werten zuordnen"));
    EXPECT_EQ(Zellen(), (QStringList{"gWeiblich", "gWeiblich", "gWeiblich"}));

    // Column 1 of the grid holds the assigned value, column 0 the CSV value. Row 0 is "m", so its
    // entry is the one that must vanish from the map.
    ContextMenuOnCell(Grid(), Grid().model()->index(0, 1));
    ClickMenuEntry(QStringLiteral("Entfernen"));
    EXPECT_EQ(Zellen(), (QStringList{"", "gWeiblich", "gWeiblich"}));
    // An index of -1 means that the name is gone altogether, which an entry left with an empty
    // value would not give.
    EXPECT_EQ(dialog.Mapping().IndexOfName(QStringLiteral("m")), -1) << "the emptied cell leaves the map";

    // "Auto..." opens the list's menu under the button.
    ClickButton(Unterelement<QPushButton>(dialog, "btLeeren"));
    EXPECT_EQ(Zellen(), (QStringList{"", "", ""}));
    ClickButton(Unterelement<QPushButton>(dialog, "btAutoZuordnung"));
    ClickMenuEntry(QStringLiteral("Autom. Zuordnung"));
    // Matching ignores case but needs the whole identifier: "gweiblich" finds gWeiblich, "m" and
    // "w" find nothing and stay empty.
    EXPECT_EQ(Zellen(), (QStringList{"", "", "gWeiblich"}));

    // Back in the list (the clicked button would answer Enter itself), Enter takes the mapping over.
    ClickCell(Werte(), Werte().model()->index(0, 0));
    QTest::keyClick(FokusIn(&dialog), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted)) << "Enter takes the mapping over";
    // The map can still be read after the dialog has closed. Its names are the CSV values in their
    // own spelling, its values the identifiers.
    EXPECT_EQ(dialog.Mapping().Values(QStringLiteral("gweiblich")), QStringLiteral("gWeiblich"));
}

TEST_F(CSVWertzuordnungMitMausUndTastatur, EscapeUndAbbrechenVerwerfen) {
    // Both passes use the same dialog, so the second also checks that it can be shown again after
    // a rejection.
    for (const bool perMaus : {false, true}) {
        ShowActive(dialog);
        // Puts the focus into the list. Choosing a value there assigns nothing yet, so the map has
        // to be empty after either way out.
        ClickCell(Werte(), Werte().model()->index(0, 0));
        if (perMaus)
            ClickButton(Unterelement<QPushButton>(dialog, "btCancel"));
        else
            QTest::keyClick(FokusIn(&dialog), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << perMaus;
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected)) << perMaus;
        EXPECT_TRUE(dialog.Mapping().IsEmpty()) << perMaus;
    }
}

// Tab from the list onto a button and Enter: the button with the focus answers, not the default "Übernehmen".
TEST_F(CSVWertzuordnungMitMausUndTastatur, EnterDruecktDenKnopfMitDemFokus) {
    ShowActive(dialog);
    // The rows are filled first, since emptying a grid that is already empty would prove nothing.
    ClickCell(Werte(), Werte().model()->index(0, 0));
    ContextMenuOnCell(Werte(), Werte().model()->index(0, 0));
    ClickMenuEntry(QStringLiteral("Verko-Wert allen CSV-Werten zuordnen"));
    // Back to the list, from which the two Tabs to "Leeren" are counted.
    ClickCell(Werte(), Werte().model()->index(0, 0));
    QTest::keyClick(FokusIn(&dialog), Qt::Key_Tab);
    QTest::keyClick(FokusIn(&dialog), Qt::Key_Tab);
    ASSERT_EQ(FokusIn(&dialog), Unterelement<QPushButton>(dialog, "btLeeren"));
    QTest::keyClick(FokusIn(&dialog), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter on \"Leeren\" empties, it does not take over";
    EXPECT_EQ(Zellen(), (QStringList{"", "", ""}));

    // Three more Tabs lead from "Leeren" to "Abbrechen". A button added to the dialog between them
    // changes this number.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(FokusIn(&dialog), Qt::Key_Tab);
    ASSERT_EQ(FokusIn(&dialog), Unterelement<QPushButton>(dialog, "btCancel"));
    QTest::keyClick(FokusIn(&dialog), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected)) << "Enter on \"Abbrechen\" cancels";
}

// The import window on its own, with a read file: the selection column's header clicked with the mouse, one row's
// box clicked, "Validieren" clicked without the required fields, Escape.
class CSVImportFensterMitMausUndTastatur : public ::testing::Test {
protected:
    // Writes a header and three pupils in code page 1252 with CRLF line ends. The local QFile is
    // closed when the constructor ends, so the content is on disk before a test calls Lese.
    CSVImportFensterMitMausUndTastatur() {
        csv = dir.filePath("Klasse 7b.csv");
        QFile f(csv);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToCp1252("Name;Vorname;Sex\r\nMuster;Anna;w\r\nBeispiel;Ben;m\r\nDritte;Dora;w\r\n"));
    }
    // A mapping file, once saved, does not lie in the temporary folder and would stay behind. It
    // is named after the CSV file, so a later test reading the same name could be offered it.
    ~CSVImportFensterMitMausUndTastatur() override {
        if (!fenster.MappingFilename().isEmpty())
            QFile::remove(fenster.MappingFilename());
    }
    QTableView& Tabelle() { return *Unterelement<QTableView>(fenster, "tvCSV"); }
    // The 3 is the number of data rows written by the constructor; the header line of the file is
    // not a row of the table.
    QList<bool> Auswahl() {
        QList<bool> a;
        for (int r = 0; r < 3; ++r)
            a << fenster.Import().IstAusgewaehlt(r);
        return a;
    }

    QTemporaryDir dir;
    QString csv;
    ScriptedUserInteraction ui;
    // Declared last and therefore destroyed first, while the scripted interaction it points to and
    // the folder of its file still exist.
    TfoCSVImport fenster{nullptr, &ui};
};

TEST_F(CSVImportFensterMitMausUndTastatur, AuswahlPerKopfUndKastenValidierenPerKlick) {
    ASSERT_TRUE(fenster.Lese(csv));
    ShowActive(fenster);
    EXPECT_TRUE(Screenshot(fenster, QStringLiteral("CSVImport-Maus")));
    EXPECT_EQ(Auswahl(), (QList<bool>{true, true, true}));

    // Column 0 is the selection column, and index 1 is the second data row, Ben.
    ClickCheckBox(Tabelle(), Tabelle().model()->index(1, 0));
    EXPECT_EQ(Auswahl(), (QList<bool>{true, false, true})) << "the box clicked in row 2";
    // The header's rule: unless all rows are chosen, a click chooses all; if all are chosen, it
    // clears all. From true, false, true the three clicks therefore give all, none, all.
    ClickHeader(*Tabelle().horizontalHeader(), 0);
    EXPECT_EQ(Auswahl(), (QList<bool>{true, true, true})) << "some chosen: the header chooses all";
    ClickHeader(*Tabelle().horizontalHeader(), 0);
    EXPECT_EQ(Auswahl(), (QList<bool>{false, false, false}));
    ClickHeader(*Tabelle().horizontalHeader(), 0);
    EXPECT_EQ(Auswahl(), (QList<bool>{true, true, true}));
    // A click on another header section changes nothing.
    ClickHeader(*Tabelle().horizontalHeader(), 1);
    EXPECT_EQ(Auswahl(), (QList<bool>{true, true, true}));

    // No column has been mapped, so every required field is missing. They are reported together in
    // one error that starts with Nachname, not in one error per field. The scripted interaction
    // records the text in place of a message box.
    ClickButton(Unterelement<QPushButton>(fenster, "btValidate"));
    ASSERT_EQ(ui.Texts(TUserCallKind::Error).size(), 1) << ui.Transcript().toStdString();
    EXPECT_TRUE(ui.Texts(TUserCallKind::Error)
                    .at(0)
                    .startsWith(QStringLiteral("Pflichtfeld Schüler.Nachname ist keinem CSV-Feld zugeordnet\r\n")));
    EXPECT_TRUE(fenster.isVisible()) << "validating keeps the window";

    QTest::keyClick(FokusIn(&fenster), Qt::Key_Escape);
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_EQ(fenster.result(), int(QDialog::Rejected));
}

// The menu bar with the mouse: "&Hilfe" opens the instructions, which Enter closes; "UTF8 Import" is switched off
// in "&Optionen"; "Zuordnung zurücksetzen" in "&Zuordnungen" takes a mapped column back into the list.
TEST_F(CSVImportFensterMitMausUndTastatur, MenuesMitDerMaus) {
    ASSERT_TRUE(fenster.Lese(csv));
    ShowActive(fenster);
    auto* leiste = Unterelement<QMenuBar>(fenster, "MainMenu");
    // The entries of a menu bar are drawn by the bar and are no widgets of their own, so the click
    // goes to the middle of the entry's rectangle. The text is compared with its ampersand, and an
    // unknown text fails the test without clicking.
    const auto menue = [leiste](const char* text) {
        for (QAction* action : leiste->actions())
            if (action->text() == QString::fromUtf8(text)) {
                QTest::mouseClick(leiste, Qt::LeftButton, Qt::NoModifier, leiste->actionGeometry(action).center());
                return;
            }
        ADD_FAILURE() << "no menu " << text;
    };

    QString hilfeTitel;
    // Has to be scheduled before the menu is clicked: the help window is modal, so the click
    // returns only when it is closed. The timer fires inside the window's event loop, notes the
    // title and closes it. The ASSERT leaves the lambda only; the title then stays empty and the
    // comparison below fails.
    QTimer::singleShot(0, &TestScope(), [&hilfeTitel] {
        QWidget* hilfe = QApplication::activeModalWidget();
        ASSERT_NE(hilfe, nullptr);
        hilfeTitel = hilfe->windowTitle();
        QTest::keyClick(FokusIn(hilfe), Qt::Key_Return);
    });
    menue("&Hilfe");
    EXPECT_EQ(hilfeTitel, QStringLiteral("CSV-Import Hilfe"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    menue("&Optionen");
    ClickMenuEntry(QStringLiteral("UTF8 Import"));
    // The menu entry and the import's own option are checked separately, as the check mark alone
    // would not show that the import follows it.
    EXPECT_FALSE(Unterelement<QAction>(fenster, "actUTF8Import")->isChecked());
    EXPECT_FALSE(fenster.Import().UTF8Import());

    auto& liste = *Unterelement<QListWidget>(fenster, "lbCSVFields");
    liste.setCurrentRow(0);
    // Calls the drop handler directly in place of a mouse drag: target row 0, source the list, no
    // source row (-1), no copy. The column dropped is the list's current one, here "Name", so two
    // of three remain.
    fenster.AufGridAblegen(0, TCSVZiehQuelle::Liste, -1, false);
    ASSERT_EQ(liste.count(), 2);
    menue("&Zuordnungen");
    ClickMenuEntry(QStringLiteral("Zuordnung zurücksetzen"));
    EXPECT_EQ(liste.count(), 3) << "the column is back in the list";
    EXPECT_EQ(Unterelement<TCSVZuordnungsGrid>(fenster, "sg")->Zelle(0), QString());
}

// The progress windows of the exchange: the export's window has no cancel, so no key ends it; the import from the
// other program stops by "Ab&brechen" clicked or by Escape, and after the end only "&Fertig" closes it.
TEST(AustauschFortschrittMitMausUndTastatur, ExportFensterBleibtBeiEscape) {
    TExportProgressForm form(nullptr, true);
    form.SetMax(10);
    // The label joins the position, the maximum and the text, so 3 of 10 reads "3 / 10 - Muster,
    // Anna".
    form.Progress(3, QStringLiteral("Muster, Anna"));
    ShowActive(form);
    EXPECT_TRUE(Screenshot(form, QStringLiteral("ExportProgressForm")));
    // The keys go to the same window one after the other; one that hid it would show in the check
    // after the loop.
    for (const Qt::Key taste : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space})
        QTest::keyClick(FokusIn(&form), taste);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Unterelement<QLabel>(form, "lblExportiere")->text(), QStringLiteral("Exportiere 3 / 10 - Muster, Anna"));
}

TEST(AustauschFortschrittMitMausUndTastatur, HolvanImportStopptPerKlickUndEscape) {
    for (const bool perMaus : {true, false}) {
        ScriptedUserInteraction ui;
        QTemporaryDir desktop;
        THolvanImportProgressForm form(nullptr, ui);
        // Points the form to a temporary folder in place of the real desktop. The folder
        // disappears at the end of the pass.
        form.SetDesktopOrdner(desktop.path());
        bool modal = false;
        // Replaces the modal display by a flag. Otherwise Fertig would wait in an event loop for a
        // user, and the lines after it would not run.
        form.SetModalAnzeige([&modal] { modal = true; });
        form.Initialisieren();
        form.LogInfo(QStringLiteral("Lehrer werden gelesen"));
        ShowActive(form);
        auto* abbrechen = Unterelement<QPushButton>(form, "btnAbbrechen");
        if (perMaus) {
            EXPECT_TRUE(Screenshot(form, QStringLiteral("HolvanImportProgressForm")));
            ClickButton(abbrechen);
        } else {
            QTest::keyClick(FokusIn(&form), Qt::Key_Escape);
        }
        // Cancelling is just a request: the flag is set and the button is disabled so that it
        // can't be pressed twice, but the window stays until the importer reports the end through
        // Fertig.
        EXPECT_TRUE(form.Abbruch()) << perMaus;
        EXPECT_FALSE(abbrechen->isEnabled()) << perMaus;
        EXPECT_TRUE(form.isVisible()) << perMaus << ": the importer ends the run";

        // The test plays the importer's part here and reports the end of the run, which brings up
        // the modal display and the closing button.
        form.Fertig(true, QStringLiteral("Import durch den Benutzer abgebrochen"));
        EXPECT_TRUE(modal);
        auto* fertig = Unterelement<QPushButton>(form, "btnFertig");
        EXPECT_EQ(fertig->text(), QStringLiteral("Schließen"));
        QTest::keyClick(FokusIn(&form), Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible()) << "after the end Escape does not close it";
        if (perMaus) {
            ClickButton(fertig);
        } else {
            // The end of the run moves the focus to the closing button, so Enter works without a
            // Tab.
            EXPECT_EQ(FokusIn(&form), fertig);
            QTest::keyClick(FokusIn(&form), Qt::Key_Return);
        }
        EXPECT_FALSE(form.isVisible()) << perMaus;
        // The result is Accepted even though the run was cancelled. It tells how the window was
        // closed; whether the user stopped the import has to be read from Abbruch.
        EXPECT_EQ(form.result(), int(QDialog::Accepted)) << perMaus;
    }
}

} // namespace
} // namespace verko::test
