// The CSV import windows offscreen, without a server: the header panel's layout, the value mapping dialog's
// assignments, the import window driven through its drop handlers and timers, the selection column's header
// image, the message list that stays one window, and the help window.
#include "support/WidgetTestScope.h"
#include "support/ScriptedUserInteraction.h"

#include "base/CodePage.h"
#include "exchange/CSVConst.h"
#include "exchange/CSVSchueler.h"
#include "exchange/ui/CSVHilfeForm.h"
#include "exchange/ui/CSVImportForm.h"
#include "exchange/ui/CSVSchuelerSelectForm.h"
#include "exchange/ui/CSVTabellenModell.h"
#include "exchange/ui/CSVZuordnungsForm.h"
#include "exchange/ui/CSVZuordnungsWidgets.h"
#include "exchange/ui/ZarvHeader.h"
#include "model/Schueler.h"
#include "support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Takes a picture and ignores the returned value, unlike the tests that put Screenshot inside
// EXPECT_TRUE.
void Foto(QWidget& w, const QString& name) {
    verko::test::Screenshot(w, name);
}

// Runs `action` on the next modal dialog as soon as it shows (also one that a timer opens later).
void WennModal(std::function<void(QWidget&)> action, int versuche = 3000) {
    // Looks every 10 ms and, with 3000 retries, gives up after about 30 seconds. Call it before
    // the statement that opens the dialog, since that one blocks until the dialog closes. The
    // action has to close the dialog itself, and whatever it captures by reference must live until
    // it has run. The test scope is the timer's context, so a pending look ends with it.
    QTimer::singleShot(10, &verko::test::TestScope(), [action, versuche] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            action(*dialog);
        else if (versuche > 0)
            WennModal(action, versuche - 1);
        else
            ADD_FAILURE() << "no modal dialog showed";
    });
}

// Presses the button through click(), which needs neither a visible window nor the focus, but does
// nothing on a disabled button. The ASSERT leaves this helper only; the calling test goes on.
void Klick(QWidget& dialog, const char* name) {
    auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Waits (at most `ms`) until `fertig` holds, letting timers run.
bool Warte(const std::function<bool()>& fertig, int ms = 3000) {
    QElapsedTimer uhr;
    uhr.start();
    // One round of processEvents may fire a timer that opens a modal dialog, and then returns only
    // after that dialog has closed. The limit is therefore checked between rounds and can be
    // exceeded.
    while (!fertig() && uhr.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met in the last round still counts after the time is
    // up.
    return fertig();
}

TEST(ZarvHeaderTest, CaptionFollowsTheHeaderAndThePictureIsASquareAtTheRight) {
    TZarvHeader header;
    // The expected numbers come from this size. The strip at the bottom is 8 high and starts at 81
    // - 8 = 73. With a margin of 10 above and below, 73 - 20 = 53 remains for the picture, a
    // square whose left edge is at 400 - 10 - 53 = 337.
    header.resize(400, 81);
    // Smaller than the 53 by 53 label, so the check on the size shows that the label does not
    // shrink to its picture.
    QPixmap bild(20, 20);
    bild.fill(Qt::red);
    header.SetPicture(bild);
    header.SetHeaderText({QStringLiteral("Eine Zeile")});
    auto* kopf = header.findChild<QLabel*>(QStringLiteral("lbHeader"));
    auto* text = header.findChild<QLabel*>(QStringLiteral("lbCaption"));
    auto* image = header.findChild<QLabel*>(QStringLiteral("image"));
    auto* shader = header.findChild<QWidget*>(QStringLiteral("Shader1"));
    ASSERT_TRUE(kopf && text && image && shader);
    EXPECT_EQ(kopf->pos(), QPoint(16, 11));
    EXPECT_TRUE(kopf->font().bold());
    // Kept to compare with the height of two lines; the exact value depends on the font.
    const int einzeilig = kopf->height();
    EXPECT_EQ(text->y(), kopf->y() + kopf->height() + 10);
    // The header is never shown in these checks, so setting the text has to arrange the labels at
    // once and not wait for a show or resize event.
    header.SetHeaderText({QStringLiteral("Erste Zeile"), QStringLiteral("Zweite Zeile")});
    EXPECT_GT(kopf->height(), einzeilig);
    EXPECT_EQ(text->y(), kopf->y() + kopf->height() + 10) << "two header lines push the caption down";
    EXPECT_EQ(text->x(), 40);
    EXPECT_EQ(image->size(), QSize(53, 53));
    EXPECT_EQ(image->y(), 10);
    EXPECT_EQ(header.width() - (image->x() + image->width()), 10);
    EXPECT_EQ(shader->geometry(), QRect(0, 73, 400, 8));
    EXPECT_EQ(header.palette().color(QPalette::Window), QColor(Qt::white));
    // Rich text: the entities render as the characters.
    header.SetHeaderText({QStringLiteral("Zuordnung A &lt;-&gt; B")});
    EXPECT_EQ(kopf->textFormat(), Qt::RichText);
    Foto(header, QStringLiteral("ZarvHeader"));
}

class CSVZuordnungsDialogTest : public ::testing::Test {
protected:
    CSVZuordnungsDialogTest() {
        // The placeholder for an empty CSV field is passed like any other value and gets a row of
        // its own, row 3.
        FDialog.Init({"gMaennlich", "gWeiblich"}, {"m", "w", "gweiblich", CSVLeeresFeld}, "Schüler.Geschlecht", "Sex");
    }
    // Returns the stored identifier, which differs from the text of the item in the grid.
    QString Zelle(int r) { return FDialog.findChild<TCSVZuordnungsGrid*>("sg")->Zelle(r); }
    TfoCSVZuordnung FDialog{nullptr};
};

TEST_F(CSVZuordnungsDialogTest, InitShowsTheTextsAndTheValuesAndTheMapByExactName) {
    EXPECT_EQ(FDialog.windowTitle(), "CSVZuordnung");
    auto* header = FDialog.findChild<TZarvHeader*>("ZarvHeader1");
    ASSERT_TRUE(header);
    // The panel's label shows rich text, so the arrow has to be escaped here. The label
    // lbZuordnung below carries the same sentence with the plain characters.
    EXPECT_EQ(header->HeaderText(), QStringList{"Zuordnung Sex &lt;-&gt; Schüler.Geschlecht"});
    EXPECT_EQ(header->CaptionText(),
              QStringList{"Bitte die möglichen Verko-Werte <font color=\"#8080FF\"><b>(Schüler.Geschlecht)</b></font>"
                          "<br> den vorkommenden Werten der CSV-Spalte <font color=\"#ff0000\">Sex</font> zuordnen!"});
    EXPECT_EQ(FDialog.findChild<QLabel*>("lbZuordnung")->text(), "Zuordnung Sex <-> Schüler.Geschlecht");
    auto* sg = FDialog.findChild<TCSVZuordnungsGrid*>("sg");
    EXPECT_EQ(sg->horizontalHeaderItem(0)->text(), "Sex");
    EXPECT_EQ(sg->horizontalHeaderItem(1)->text(), "Schüler.Geschlecht");
    ASSERT_EQ(sg->rowCount(), 4);
    EXPECT_EQ(sg->item(3, 0)->text(), CSVLeeresFeld);
    auto* liste = FDialog.findChild<QListWidget*>("lbVerkoWerte");
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->item(1)->text(), "weiblich") << "the identifier by its German name";
    EXPECT_EQ(FDialog.findChild<QPushButton*>("btAutoZuordnung")->toolTip(), "Automatische Zuordnung...");
    // The lines have the form name=value, with the CSV value as the name. "M" is not the "m" of
    // row 0, so that row stays empty, while "w" fits row 1 exactly.
    FDialog.SetMapping(TStringList(QStringList{"M=gMaennlich", "w=gWeiblich"}));
    EXPECT_EQ(Zelle(0), "") << "the grid shows entries of exactly equal names";
    EXPECT_EQ(Zelle(1), "gWeiblich");
    EXPECT_EQ(sg->item(1, 1)->text(), "weiblich") << "the map keeps the identifier, the grid shows the name";
    Foto(FDialog, QStringLiteral("CSVZuordnung"));
}

TEST_F(CSVZuordnungsDialogTest, DropsAssignMoveCopyAndRemoveValuesInTheMap) {
    // Row 0 is the CSV value "m". A drop fills the cell and the map in one step, so the two do not
    // have to be brought together later.
    FDialog.WertAblegen(0, "gMaennlich");
    EXPECT_EQ(FDialog.Mapping().Values("m"), "gMaennlich");
    EXPECT_FALSE(FDialog.AkzeptiertAblage(0)) << "a filled cell takes no drop";
    // The handler refuses a filled cell by itself and does not rely on AkzeptiertAblage having
    // been asked first.
    FDialog.WertAblegen(0, "gWeiblich");
    EXPECT_EQ(Zelle(0), "gMaennlich");
    // Source row first, then target row. Moving from 0 to 1 takes the value from "m" and gives it
    // to "w", so the map loses one name and gains another.
    FDialog.ZelleAblegen(0, 1, /*kopieren*/ false);
    EXPECT_EQ(Zelle(0), "");
    EXPECT_EQ(Zelle(1), "gMaennlich");
    EXPECT_EQ(FDialog.Mapping().IndexOfName("m"), -1) << "a moved value leaves its old row";
    // A copy leaves the source as it is, so "w" and "gweiblich" now share one identifier; nothing
    // requires the values to be unique.
    FDialog.ZelleAblegen(1, 2, /*kopieren*/ true);
    EXPECT_EQ(Zelle(1), "gMaennlich");
    EXPECT_EQ(FDialog.Mapping().Values("gweiblich"), "gMaennlich");
    FDialog.ZelleEntfernen(2);
    EXPECT_EQ(Zelle(2), "");
    // Of the three names touched, "m" was moved away and "gweiblich" removed, which leaves just
    // w=gMaennlich.
    EXPECT_EQ(FDialog.Mapping().Count(), 1) << FDialog.Mapping().Text().toStdString();
}

TEST_F(CSVZuordnungsDialogTest, AutomaticMatchingsResetAndEmpty) {
    // Compares whole identifiers without regard to case: row 2, "gweiblich", gets gWeiblich.
    FDialog.AutomZuordnen();
    EXPECT_EQ(Zelle(2), "gWeiblich");
    EXPECT_EQ(Zelle(1), "") << "'w' is no identifier";
    FDialog.AehnlichkeitsZuordnen();
    EXPECT_EQ(Zelle(1), "") << "the identifiers carry their prefix";
    auto* liste = FDialog.findChild<QListWidget*>("lbVerkoWerte");
    // WertAllenZuordnen uses the current row of the list, so one has to be set first. Row 0 is
    // gMaennlich.
    liste->setCurrentRow(0);
    FDialog.WertAllenZuordnen();
    // All four rows change, among them row 2, which had just received gWeiblich, and the row of
    // the empty field. Unlike a drop, this overwrites filled cells.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(Zelle(r), "gMaennlich") << r;
    // Resetting reads the cells from the map again. The assignment to all rows is already in the
    // map, so nothing is lost.
    FDialog.Zuruecksetzen();
    EXPECT_EQ(Zelle(3), "gMaennlich") << "reset shows the map again";
    // Emptying clears the map together with the cells, so a later reset would have nothing to
    // bring back.
    FDialog.Leeren();
    EXPECT_EQ(Zelle(3), "");
    EXPECT_TRUE(FDialog.Mapping().IsEmpty());
}

TEST(CSVWertZuordnungDialogTest, OnlyUebernehmenHandsTheMapBack) {
    TCSVWertZuordnungDialog frage(nullptr);
    TStringList map(QStringList{"x=gWeiblich"});
    // Set up before the call to WertZuordnung, which does not return until the dialog is closed.
    // The cast relies on that call opening a TfoCSVZuordnung.
    WennModal([](QWidget& d) {
        static_cast<TfoCSVZuordnung&>(d).WertAblegen(0, "gMaennlich");
        Klick(d, "btCancel");
    });
    EXPECT_FALSE(frage.WertZuordnung(2, "Sex", {"gMaennlich", "gWeiblich"}, {"m"}, map));
    // The value was dropped before cancelling, yet the caller's map is unchanged: what happens in
    // the dialog reaches it only on "Übernehmen".
    EXPECT_EQ(map.Text(), "x=gWeiblich\r\n");
    WennModal([](QWidget& d) {
        static_cast<TfoCSVZuordnung&>(d).WertAblegen(0, "gMaennlich");
        Klick(d, "btOK");
    });
    EXPECT_TRUE(frage.WertZuordnung(2, "Sex", {"gMaennlich", "gWeiblich"}, {"m"}, map));
    EXPECT_EQ(map.Values("m"), "gMaennlich");
    // "x" is not among the CSV values offered, so it has no row in the grid. Its entry must
    // survive nevertheless, or values known from other files would be lost from the mapping.
    EXPECT_EQ(map.Values("x"), "gWeiblich");
}

class CSVImportFensterTest : public ::testing::Test {
protected:
    // Writes five columns and three pupils in code page 1252. Ben's line ends with a semicolon,
    // which makes his Ort an empty field and not a missing one.
    CSVImportFensterTest() {
        FCsv = FDir.filePath("Klasse 7b.csv");
        QFile f(FCsv);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToCp1252("Name;Vorname;Sex;Geb;Ort\r\nMuster;Anna;w;04.03.2010;Celle\r\nBeispiel;Ben;m;01.02.2011;\r\n"
                         "Dritte;Dora;w;05.06.2011;Celle\r\n"));
    }
    ~CSVImportFensterTest() override {
        // The default mapping file lies in the test's private configuration folder.
        if (!FFenster.MappingFilename().isEmpty())
            QFile::remove(FFenster.MappingFilename());
    }
    TCSVZuordnungsGrid& Grid() { return *FFenster.findChild<TCSVZuordnungsGrid*>("sg"); }
    QListWidget& Liste() { return *FFenster.findChild<QListWidget*>("lbCSVFields"); }
    QStringList ListenTexte() {
        QStringList t;
        for (int i = 0; i < Liste().count(); ++i)
            t << Liste().item(i)->text();
        return t;
    }
    // Makes a column the current entry of the list, since a drop from the list takes that entry.
    // The name has to match exactly and once. The ASSERT leaves only this helper, so after a
    // failure the test goes on with the old entry.
    void Waehle(const QString& spalte) {
        const auto items = Liste().findItems(spalte, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << spalte.toStdString();
        Liste().setCurrentItem(items.first());
    }
    TCSVTabellenModell& Modell() { return *static_cast<TCSVTabellenModell*>(FFenster.findChild<QTableView*>("tvCSV")->model()); }
    // Turns a column name into the column number of the model. It gives -1 for an unknown name.
    // The selection column is 0, so the position in the CSV file is not the same number.
    int Spalte(const QString& name) { return static_cast<int>(FFenster.Import().TabellenSpalten().indexOf(name)); }

    QTemporaryDir FDir;
    QString FCsv;
    ScriptedUserInteraction FUI;
    // Declared after the scripted interaction it points to, so that it is destroyed before it.
    TfoCSVImport FFenster{nullptr, &FUI};
};

TEST_F(CSVImportFensterTest, BeforeAndAfterReadingAFile) {
    // The stack shows a label until a file has been read, and the table after that.
    EXPECT_EQ(FFenster.findChild<QStackedWidget*>()->currentWidget()->objectName(), "lbKeineDatei");
    EXPECT_EQ(FFenster.findChild<QLabel*>("labMappingFilename")->text(), "Zuordnung: <Neu>");
    EXPECT_EQ(Grid().rowCount(), 52);
    // Grid row 3 is a required field and row 4 is not; the red text marks the difference before
    // any file is there.
    EXPECT_EQ(Grid().item(3, 0)->foreground().color(), QColor(Qt::red)) << "required";
    EXPECT_NE(Grid().item(4, 0)->foreground().color(), QColor(Qt::red));
    // Hidden entries of the main program.
    for (const char* name : {"actOeffnen", "actWertZuordnungLeeren"})
        EXPECT_FALSE(FFenster.findChild<QAction*>(name)->isVisible()) << name;
    EXPECT_FALSE(FFenster.findChild<QMenu*>("mnuLetzteCSV")->menuAction()->isVisible());
    EXPECT_FALSE(FFenster.findChild<QMenu*>("mnuLetzteZuordnungen")->menuAction()->isVisible());
    for (const char* name : {"actUTF8Import", "actNeueOrte"})
        EXPECT_TRUE(FFenster.findChild<QAction*>(name)->isChecked()) << name;
    Foto(FFenster, QStringLiteral("CSVImport-leer"));

    ASSERT_TRUE(FFenster.Lese(FCsv));
    EXPECT_EQ(FFenster.windowTitle(), "CSV-Importer [" + FCsv + "]");
    EXPECT_EQ(FFenster.findChild<QStackedWidget*>()->currentWidget()->objectName(), "tvCSV");
    EXPECT_EQ(ListenTexte(), (QStringList{"Name", "Vorname", "Sex", "Geb", "Ort"}));
    EXPECT_EQ(Modell().rowCount(), 3);
    // One selection column, the five columns of the file and twelve computed value columns make
    // 18. All twelve exist from the start, even though nothing is mapped yet.
    EXPECT_EQ(Modell().columnCount(), 1 + 5 + 12) << "selection, CSV and value columns";
    EXPECT_EQ(Modell().data(Modell().index(1, Spalte("Name")), Qt::DisplayRole).toString(), "Beispiel");
    EXPECT_EQ(Modell().ZellLook(Spalte("Name")), TCSVSpaltenLook::Ungemappt);
    EXPECT_EQ(Modell().data(Modell().index(0, Spalte("Name")), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 255, 225));
    Foto(FFenster, QStringLiteral("CSVImport"));
}

TEST_F(CSVImportFensterTest, DropsFromTheListInsideTheGridWithCtrlAndBackOntoTheList) {
    ASSERT_TRUE(FFenster.Lese(FCsv));
    Waehle("Name");
    // The arguments are the target row, the source, the source row and whether to copy. The list
    // has no source row, hence -1; its current entry is used.
    FFenster.AufGridAblegen(0, TCSVZiehQuelle::Liste, -1, false);
    EXPECT_EQ(Grid().Zelle(0), "Name");
    EXPECT_FALSE(ListenTexte().contains("Name"));
    // The mapping is saved with the drop itself, without a command to save. That also gives the
    // mapping its file name, which replaces "<Neu>" in the label.
    EXPECT_TRUE(QFile::exists(FFenster.MappingFilename())) << "a drop saves the mapping";
    EXPECT_EQ(FFenster.findChild<QLabel*>("labMappingFilename")->text(), "Zuordnung: " + FFenster.MappingFilename());
    EXPECT_EQ(Modell().ZellLook(Spalte("Name")), TCSVSpaltenLook::Gemappt);
    EXPECT_EQ(Modell().data(Modell().index(0, Spalte("Name")), Qt::BackgroundRole).value<QColor>(),
              QColor(254, 213, 71));
    EXPECT_EQ(Modell().Kopftext(Spalte("Name")), "Name\nSchüler.Nachname");

    // A filled cell of column 2 is refused.
    Waehle("Vorname");
    EXPECT_FALSE(FFenster.AkzeptiertAblage(0));
    // Asked through AkzeptiertAblage or called directly, the drop has no effect: the cell keeps
    // its column and "Vorname" stays in the list.
    FFenster.AufGridAblegen(0, TCSVZiehQuelle::Liste, -1, false);
    EXPECT_EQ(Grid().Zelle(0), "Name");
    EXPECT_TRUE(ListenTexte().contains("Vorname"));

    // Inside the grid: a move empties the source, Ctrl copies.
    FFenster.AufGridAblegen(4, TCSVZiehQuelle::Grid, 0, false);
    // Nothing came from the list here: the source is grid row 0 and the target row 4, so the
    // column only changes its field.
    EXPECT_EQ(Grid().Zelle(0), "");
    EXPECT_EQ(Grid().Zelle(4), "Name");
    FFenster.AufGridAblegen(0, TCSVZiehQuelle::Grid, 4, true);
    EXPECT_EQ(Grid().Zelle(0), "Name");
    EXPECT_EQ(Grid().Zelle(4), "Name");
    // One CSV column may fill several fields, so after the copy the import has to know both.
    EXPECT_TRUE(FFenster.Import().CSVHatFeld(0));
    EXPECT_TRUE(FFenster.Import().CSVHatFeld(4));

    // Back onto the list: unmapped, and in the list at its place in the table's order.
    Waehle("Ort");
    FFenster.AufGridAblegen(12, TCSVZiehQuelle::Liste, -1, false);
    // Frees row 4 first, while "Name" is still mapped in row 0. The second call takes away its
    // last use, and only the state after that is checked.
    FFenster.AufListeAblegen(4);
    FFenster.AufListeAblegen(0);
    EXPECT_EQ(Grid().Zelle(0), "");
    EXPECT_FALSE(FFenster.Import().CSVHatFeld(0));
    // "Name" comes back to the front and not to the end, because the list follows the order of the
    // table. "Ort" is absent because it still fills row 12.
    EXPECT_EQ(ListenTexte(), (QStringList{"Name", "Vorname", "Sex", "Geb"}));
    EXPECT_EQ(Modell().Kopftext(Spalte("Name")), "Name");
    EXPECT_EQ(Modell().KopfLook(Spalte("Name")), TCSVSpaltenLook::Ungemappt);

    // Frees "Ort" as well, so all five columns are in the list again in the order of the file.
    FFenster.ZuordnungZuruecksetzen();
    EXPECT_EQ(Grid().Zelle(12), "");
    EXPECT_EQ(ListenTexte(), (QStringList{"Name", "Vorname", "Sex", "Geb", "Ort"}));
}

TEST_F(CSVImportFensterTest, ADropOnAValueMappedFieldWaitsHalfASecondAndACancelledDialogUndoesIt) {
    ASSERT_TRUE(FFenster.Lese(FCsv));
    auto* timer = FFenster.findChild<QTimer*>("tiAfterDrop");
    ASSERT_TRUE(timer);
    // The dialog for the values opens from this timer and not from the drop handler, which can
    // thus return first. Single shot matters: a repeating timer would ask again.
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_TRUE(timer->isSingleShot());
    Waehle("Sex");
    FFenster.AufGridAblegen(2, TCSVZiehQuelle::Liste, -1, false);
    EXPECT_TRUE(timer->isActive());
    // The drop counts as pending from here until the dialog has been answered, and that is what
    // the tests wait for.
    EXPECT_TRUE(FFenster.AblageAussteht());
    EXPECT_EQ(Grid().Zelle(2), "Sex");
    EXPECT_TRUE(ListenTexte().contains("Sex")) << "the column leaves the list only when its values are mapped";

    // Starts looking for the dialog while the timer is still running. The dialog opens later,
    // inside the event processing of Warte.
    WennModal([](QWidget& d) { Klick(d, "btCancel"); });
    ASSERT_TRUE(Warte([&] { return !FFenster.AblageAussteht(); }));
    // Cancelling takes back both halves of the drop: the cell in the grid and the field in the
    // import. The list never lost the column.
    EXPECT_EQ(Grid().Zelle(2), "");
    EXPECT_FALSE(FFenster.Import().CSVHatFeld(2));
    EXPECT_TRUE(ListenTexte().contains("Sex"));

    // Confirmed: the value column is computed, the column leaves the list and looks converted.
    Waehle("Sex");
    FFenster.AufGridAblegen(2, TCSVZiehQuelle::Liste, -1, false);
    WennModal([](QWidget& d) {
        auto& dialog = static_cast<TfoCSVZuordnung&>(d);
        // The dialog's rows follow the first appearance of the values in the file: Anna's "w" is
        // row 0, Ben's "m" is row 1.
        dialog.WertAblegen(0, "gWeiblich");
        dialog.WertAblegen(1, "gMaennlich");
        Klick(d, "btOK");
    });
    ASSERT_TRUE(Warte([&] { return !FFenster.AblageAussteht(); }));
    EXPECT_EQ(Grid().Zelle(2), "Sex");
    EXPECT_FALSE(ListenTexte().contains("Sex"));
    // Field 2 of row 1, which is Ben: his "m" has become gMaennlich through the map just
    // confirmed.
    EXPECT_EQ(FFenster.Import().GetFeld(2, 1, true), "gMaennlich");
    EXPECT_EQ(Modell().ZellLook(Spalte("Sex")), TCSVSpaltenLook::Konvertiert);
    EXPECT_EQ(Modell().data(Modell().index(0, Spalte("Sex")), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::white));
    // The tip shows the text from the file and, in brackets, what it was mapped to.
    EXPECT_EQ(Modell().data(Modell().index(0, Spalte("Sex")), Qt::ToolTipRole).toString(), "w [gWeiblich]");
    EXPECT_EQ(Modell().Kopftext(Spalte("Sex")), "Sex\nSchüler.Geschlecht");

    // Moved inside the grid onto another value-mapped field and cancelled: back to its source.
    FFenster.AufGridAblegen(22, TCSVZiehQuelle::Grid, 2, false);
    EXPECT_EQ(Grid().Zelle(2), "");
    WennModal([](QWidget& d) { Klick(d, "btCancel"); });
    ASSERT_TRUE(Warte([&] { return !FFenster.AblageAussteht(); }));
    // Undoing a move has to refill the source row; clearing just the target would lose the
    // confirmed mapping of "Sex".
    EXPECT_EQ(Grid().Zelle(2), "Sex");
    EXPECT_EQ(Grid().Zelle(22), "");
}

TEST_F(CSVImportFensterTest, ASecondDropWithinHalfASecondReplacesThePendingOne) {
    ASSERT_TRUE(FFenster.Lese(FCsv));
    Waehle("Sex");
    FFenster.AufGridAblegen(2, TCSVZiehQuelle::Liste, -1, false);
    Waehle("Vorname");
    // Comes before the first drop's half second is over, as no events are processed in between.
    // There is one pending drop, and it now belongs to row 22.
    FFenster.AufGridAblegen(22, TCSVZiehQuelle::Liste, -1, false);
    int dialoge = 0;
    WennModal([&](QWidget& d) {
        ++dialoge;
        // The heading of the second column names the field being mapped, which tells whose dialog
        // has opened.
        EXPECT_EQ(d.findChild<TCSVZuordnungsGrid*>("sg")->horizontalHeaderItem(1)->text(), "Verantw1.Geschlecht");
        Klick(d, "btCancel");
    });
    ASSERT_TRUE(Warte([&] { return !FFenster.AblageAussteht(); }));
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(Grid().Zelle(22), "");
    // Cancelling undoes the pending drop only. The one in row 2 was no longer pending, so its cell
    // is left alone.
    EXPECT_EQ(Grid().Zelle(2), "Sex") << "the replaced drop stays as dropped";
}

TEST_F(CSVImportFensterTest, TheSelectionHeaderShowsAllNoneOrSome) {
    ASSERT_TRUE(FFenster.Lese(FCsv));
    TCSVTabellenModell& m = Modell();
    EXPECT_EQ(m.AuswahlStand(), TCSVAuswahlStand::Alle);
    // Sets the box through the check state role, as a click in the table does. The return value
    // has to be true for an accepted change.
    ASSERT_TRUE(m.setData(m.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(m.AuswahlStand(), TCSVAuswahlStand::Einige);
    EXPECT_FALSE(FFenster.Import().IstAusgewaehlt(1));
    // The selection is kept as the text "ja" or "nein" in a column of the import's table, not as a
    // separate flag.
    EXPECT_EQ(FFenster.Import().ZellText(1, CSVAuswahlSpalte), "nein");
    // Anything short of all rows is turned into all; a second call then clears them.
    m.AuswahlUmschalten();
    EXPECT_EQ(m.AuswahlStand(), TCSVAuswahlStand::Alle) << "some: all turn ja";
    m.AuswahlUmschalten();
    EXPECT_EQ(m.AuswahlStand(), TCSVAuswahlStand::Keine);
    for (int r = 0; r < 3; ++r)
        EXPECT_FALSE(FFenster.Import().IstAusgewaehlt(r));
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(CSVImportFensterTest, TheFirstActivationOpensTheFileAfterASecondAndOffersItsMapping) {
    // A mapping file of that list exists already.
    TfoCSVImport vorher{nullptr, &FUI};
    ASSERT_TRUE(vorher.Lese(FCsv));
    // One drop in another window is enough to save a mapping file. Its name depends on the CSV
    // file, so the window under test finds it for the same file.
    vorher.findChild<QListWidget*>("lbCSVFields")->setCurrentRow(0);
    vorher.AufGridAblegen(0, TCSVZiehQuelle::Liste, -1, false);
    const QString mapping = vorher.MappingFilename();
    ASSERT_TRUE(QFile::exists(mapping));

    // The answer is queued before the question can come up, since the question is asked from a
    // timer while Warte runs.
    FUI.Answer(TUserAnswer::Yes);
    // Setting the name does not read the file yet. That waits for the first activation of the
    // window and then for the timer.
    FFenster.SetFilename(FCsv);
    auto* start = FFenster.findChild<QTimer*>("tiStart");
    EXPECT_EQ(start->interval(), 1000);
    // The event is sent by hand, so the test does not depend on a platform that activates windows.
    // The same object is sent again further down.
    QEvent aktiv(QEvent::WindowActivate);
    QApplication::sendEvent(&FFenster, &aktiv);
    EXPECT_TRUE(start->isActive());
    // A copy name that is no longer empty shows that the file was read. The timer needs one second
    // of the three that Warte allows.
    ASSERT_TRUE(Warte([&] { return !FFenster.FileKopie().isEmpty(); }));
    EXPECT_EQ(FUI.Texts(TUserCallKind::Ask),
              QStringList{"Soll die vorhandene Zuordnung\r\n\"" + mapping + "\" \r\ngeladen werden?"});
    EXPECT_EQ(Grid().Zelle(0), "Name");
    EXPECT_FALSE(ListenTexte().contains("Name"));
    EXPECT_EQ(FFenster.MappingFilename(), mapping);

    // Later activations open nothing again.
    const QString kopie = FFenster.FileKopie();
    QApplication::sendEvent(&FFenster, &aktiv);
    QApplication::processEvents();
    // A second opening would have asked about the mapping again, so the count of one call shows
    // that there was none.
    EXPECT_TRUE(Warte([&] { return !start->isActive(); }));
    EXPECT_EQ(FUI.Calls().size(), 1u);
    QFile::remove(mapping);
}

TEST_F(CSVImportFensterTest, AFileWithoutLinesOrWithoutRequiredFieldsGivesTheErrors) {
    const QString leer = FDir.filePath("leer.csv");
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement, so a file of zero bytes remains.
    QFile(leer).open(QIODevice::WriteOnly);
    EXPECT_FALSE(FFenster.Lese(leer));
    EXPECT_EQ(FUI.Texts(TUserCallKind::Error).size(), 1);
    EXPECT_EQ(FFenster.findChild<QStackedWidget*>()->currentWidget()->objectName(), "lbKeineDatei");

    ASSERT_TRUE(FFenster.Lese(FCsv));
    FFenster.StarteImport(false);
    // The second error, as the empty file gave the first. It lists the four required fields in the
    // order of the grid, one per line. value(1) gives an empty text if there is no second error,
    // so the test fails without crashing.
    EXPECT_EQ(FUI.Texts(TUserCallKind::Error).value(1),
              "Pflichtfeld Schüler.Nachname ist keinem CSV-Feld zugeordnet\r\n"
              "Pflichtfeld Schüler.Rufname ist keinem CSV-Feld zugeordnet\r\n"
              "Pflichtfeld Schüler.Geschlecht ist keinem CSV-Feld zugeordnet\r\n"
              "Pflichtfeld Schüler.Geburtsdatum ist keinem CSV-Feld zugeordnet\r\n");
    EXPECT_FALSE(FFenster.isVisible());
    // The missing fields stop the import before it closes the window with a result.
    EXPECT_EQ(FFenster.result(), 0);
}

TEST_F(CSVImportFensterTest, TheMessageListStaysOneWindowSortedStablyAndGoesToTheRow) {
    ASSERT_TRUE(FFenster.Lese(FCsv));
    FFenster.show();
    TSchueler anna, ben;
    anna.OID().SetAsInteger(1);
    anna.SetObjectState(posClean);
    anna.SetNachname("Muster");
    anna.SetRufname("Anna");
    anna.SetGeschlecht(gWeiblich);
    ben.OID().SetAsInteger(2);
    ben.SetObjectState(posClean);
    // Small on purpose: compared by character code, "M" would come before "b" and Anna would stand
    // first.
    ben.SetNachname("beispiel");
    ben.SetRufname("Ben");
    TCSVSchuelerListe liste;
    liste.AddSchuelerMeldung(&anna, 0, "Schüler.Adresse übergangen: A\r\nB", maUebergehen);
    liste.AddSchuelerMeldung(&anna, 0, "Fehler: C", maFehler);
    liste.AddSchuelerMeldung(&ben, 2, "Fehler: D", maFehler);

    const TCSVSchueler* gewaehlt = nullptr;
    // Passes the chosen message on to the import window, as the real caller does, and remembers
    // it. It refers to local variables, so the shared message window has to be released before the
    // test ends.
    auto waehlen = [&](const TCSVSchueler* m) {
        gewaehlt = m;
        FFenster.SelectCSVSchueler(m);
    };
    TCSVSchuelerSelectForm::MyDoShow(&FFenster, &liste, waehlen);
    TCSVSchuelerSelectForm* fenster = TCSVSchuelerSelectForm::Instance();
    ASSERT_TRUE(fenster);
    EXPECT_EQ(fenster->windowTitle(), "CSV-Validierung: Meldungen (3)");
    TCSVMeldungenModell& m = fenster->Modell();
    ASSERT_EQ(m.rowCount(), 3) << "two messages of one pupil both show";
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), "beispiel, Ben") << "ignoring case";
    EXPECT_EQ(m.Meldung(1)->Meldung(), "Schüler.Adresse übergangen: A\r\nB") << "equal names keep list order";
    EXPECT_EQ(m.Meldung(2)->Meldung(), "Fehler: C");
    // The stored text keeps its CRLF, while the tip has a plain line feed.
    EXPECT_EQ(m.data(m.index(1, 3), Qt::ToolTipRole).toString(), "Schüler.Adresse übergangen: A\nB");
    EXPECT_EQ(m.data(m.index(1, 2), Qt::DisplayRole).toString(), "Übergehen");
    EXPECT_TRUE(fenster->findChild<QTreeView*>("vst")->isColumnHidden(0));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(247, 247, 247));
    // The search ignores case and skips the comma and the space, so "musterA" fits the start of
    // "Muster, Anna". It gives the first fitting row, here 1 of 1 and 2, or -1 if there is none.
    EXPECT_EQ(m.Suche("musterA"), 1);
    EXPECT_EQ(m.Suche("BEI"), 0);
    EXPECT_EQ(m.Suche("x"), -1);
    Foto(*fenster, QStringLiteral("CSVSchuelerSelectForm"));

    // The header: the kind sorts (again: the other way), the message column removes the sort.
    auto* kopf = fenster->findChild<QTreeView*>("vst")->header();
    // Sends the header's signal directly, so no position of a drawn section is needed. Column 2 is
    // the kind, column 3 the message.
    Q_EMIT kopf->sectionClicked(2);
    EXPECT_EQ(m.Meldung(0)->Meldungsart(), maFehler);
    EXPECT_EQ(m.Meldung(1)->Meldung(), "Fehler: D") << "stable";
    Q_EMIT kopf->sectionClicked(2);
    EXPECT_EQ(m.Meldung(0)->Meldungsart(), maUebergehen);
    Q_EMIT kopf->sectionClicked(3);
    // -1 stands for no sort column: the rows are back in the order in which the messages were
    // added.
    EXPECT_EQ(m.SortSpalte(), -1);
    EXPECT_EQ(m.Meldung(0)->Meldung(), "Schüler.Adresse übergangen: A\r\nB");

    // "Gehe zu" focuses the message's row in the CSV table and leaves the window open.
    fenster->findChild<QTreeView*>("vst")->setCurrentIndex(m.index(2, 1));
    Klick(*fenster, "btGeheZu");
    ASSERT_EQ(gewaehlt, liste.Items(2));
    EXPECT_EQ(FFenster.findChild<QTableView*>("tvCSV")->currentIndex().row(), 2);
    EXPECT_TRUE(fenster->isVisible());

    // The list has grown since the window was shown. Showing it again has to read the list anew,
    // which the count in the title makes visible.
    liste.AddSchuelerMeldung(&ben, 1, "Fehler: E", maFehler);
    TCSVSchuelerSelectForm::MyDoShow(&FFenster, &liste, waehlen);
    EXPECT_EQ(TCSVSchuelerSelectForm::Instance(), fenster) << "shown twice, one window";
    EXPECT_EQ(fenster->windowTitle(), "CSV-Validierung: Meldungen (4)");
    Klick(*fenster, "btAbbrechen");
    EXPECT_FALSE(fenster->isVisible());
    // Hiding keeps the window for the next use; this call destroys it and clears the shared
    // pointer, so the next test starts without one.
    TCSVSchuelerSelectForm::DoRelease();
    EXPECT_EQ(TCSVSchuelerSelectForm::Instance(), nullptr);
}

TEST_F(CSVImportFensterTest, ReadCSVOpensTheFileInAModalWindowAndAbbrechenReturnsNotOK) {
    QString titel;
    bool gelesen = false;
    // Set up before ReadCSV, which blocks until its window closes. The action waits inside the
    // window's own event loop, so that the timer which opens the file can still fire.
    WennModal([&](QWidget& d) {
        auto& fenster = static_cast<TfoCSVImport&>(d);
        gelesen = Warte([&] { return !fenster.FileKopie().isEmpty(); });
        titel = fenster.windowTitle();
        Klick(d, "btCancel");
    });
    // 0 is the result for a window left by "Abbrechen", even though the file had been read.
    EXPECT_EQ(TfoCSVImport::ReadCSV(FCsv), 0);
    EXPECT_TRUE(gelesen) << "the file opens a second after the window shows";
    EXPECT_EQ(titel, "CSV-Importer [" + FCsv + "]");
}

TEST(CSVHilfeTest, TheHelpWindowShowsTheInstructions) {
    TfoCSVHilfe hilfe;
    EXPECT_EQ(hilfe.windowTitle(), "CSV-Import Hilfe");
    EXPECT_TRUE(hilfe.windowFlags().testFlag(Qt::Tool));
    const QString text = hilfe.findChild<QLabel*>("lbHilfe")->text();
    // The odd spaces and line breaks belong to the text, which is compared character by character,
    // so a tidied text in the window fails here.
    EXPECT_TRUE(text.startsWith("Anleitung\n1. Verko-Datensicherung erstellen\n2. CSV-Datei öffnen \n"));
    EXPECT_TRUE(text.contains("3. Die CSV-Felder mit der Maus  auf die entsprechenden \n  Verko-Feldern"));
    EXPECT_TRUE(text.endsWith("5. Falls alles korrekt ist, auf \n  Import klicken."));
    EXPECT_EQ(hilfe.findChild<QPushButton*>("btSchliessen")->text(), "Schliessen");
    Foto(hilfe, QStringLiteral("CSVHilfe"));
}

} // namespace
} // namespace verko::test
