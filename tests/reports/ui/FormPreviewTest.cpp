// The preview window offscreen: its tool bar in order, the wait label gone after Execute, fitting that rescales,
// turning that lays out again, printing with and without a printer, the wheel, and the refresh posted on close.
#include "FreierReportTestSupport.h"
#include "PdfText.h"
#include "support/ScriptedUserInteraction.h"

#include "base/AktualisierenEvent.h"
#include "reports/FreierReport.h"
#include "reports/ui/FormPreview.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtPrintSupport/QPrinterInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace verko::test;

namespace {

// The main window's stand-in: counts the refresh messages it receives.
class THauptfenster : public QWidget {
public:
    // Goes up when a posted event is delivered, not when it is posted, so a test has to flush the
    // queue before it reads the count.
    int Aktualisierungen = 0;

protected:
    // Returning true marks the refresh as handled. Other events must go on to QWidget, or the
    // window would stop working as a parent for the preview.
    bool event(QEvent* event) override {
        if (event->type() == kAktualisierenEvent) {
            ++Aktualisierungen;
            return true;
        }
        return QWidget::event(event);
    }
};

// The report gets its preview window through a factory installed for each test. The reports and
// printers are locals of the tests, so they are gone before the window, the data and the Ui they
// refer to.
class FormPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { InstallFormPreview(&Ui); }
    // The factory is set through a free function and so outlasts the test. It is cleared here
    // because it was installed with a pointer to Ui, which dies with the fixture.
    void TearDown() override { SetFreierReportVorschauFactory({}); }

    // The rows belong to the fixture, while the report is built on a reference to them. A second
    // call replaces Daten and destroys the old rows, so the earlier report must be gone by then,
    // as it is in the loop over the titles.
    std::unique_ptr<tFreierReport> NeuerReport(TReportDrucker& drucker, int zeilen = 70,
                                               const QString& titel = QStringLiteral("Klassenliste")) {
        Daten = std::make_unique<TTestReportDaten>(SchuelerFelder(), Schueler({zeilen}));
        auto report = std::make_unique<tFreierReport>(
            titel, true, QStringList{QStringLiteral("Nachname"), QStringLiteral("Rufname")}, *Daten, &Hauptfenster,
            &drucker);
        report->fSchule = QStringLiteral("Schule am See");
        return report;
    }

    // The report laid out and its preview shown (not modally).
    static TFormPreview& Gezeigt(tFreierReport& report) {
        // Execute comes first, as it lays out the pages the window shows. Handling the events
        // after show() lets pending resizes and layouts finish before a test reads positions.
        report.Execute();
        TFormPreview& form = Form(report);
        form.show();
        QApplication::processEvents();
        return form;
    }
    // The cast to a reference throws std::bad_cast if the factory made some other window, so a
    // wrong setup fails here and not at a later widget lookup.
    static TFormPreview& Form(tFreierReport& report) { return dynamic_cast<TFormPreview&>(*report.Seiten().fForm()); }
    // Searches anew on each call. That matters for the page boxes, which come and go with the
    // layout, so a pointer kept across a change of orientation may be stale.
    template <typename T> static T* Child(tFreierReport& report, const char* name) {
        return Form(report).findChild<T*>(QString::fromLatin1(name));
    }

    ScriptedUserInteraction Ui;
    THauptfenster Hauptfenster;
    std::unique_ptr<TTestReportDaten> Daten;
};

} // namespace

TEST_F(FormPreviewTest, ToolBarInItsOrderAndThePagesAfterExecute) {
    TReportDrucker drucker;
    auto report = NeuerReport(drucker);
    // The window exists as soon as the report is built; title and parent are checked before
    // Execute has laid out a page.
    TFormPreview& form = Form(*report);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vorschau"));
    EXPECT_EQ(form.parentWidget(), &Hauptfenster);
    report->Execute();
    form.show();
    QApplication::processEvents();

    const char* order[] = {"sbHeight",  "sbWidth", "sbPortrait", "sbLandscape",
                           "cbPrinter", "BitBtn1", "btnPdf",     "btnClose"};
    // Starting at -1 lets the first button stand at 0. Each later one must lie strictly further
    // right than the one before.
    int x = -1;
    for (const char* name : order) {
        auto* widget = Child<QWidget>(*report, name);
        ASSERT_NE(widget, nullptr) << name;
        // Positions are mapped to the window, because x() counts from a widget's own parent and
        // would not compare between different containers.
        EXPECT_GT(widget->mapTo(&form, QPoint(0, 0)).x(), x) << name;
        x = widget->mapTo(&form, QPoint(0, 0)).x();
    }
    EXPECT_TRUE(Child<QToolButton>(*report, "sbHeight")->isChecked());
    EXPECT_FALSE(Child<QToolButton>(*report, "sbWidth")->isChecked());
    EXPECT_TRUE(Child<QToolButton>(*report, "sbPortrait")->isChecked());
    EXPECT_EQ(Child<QPushButton>(*report, "BitBtn1")->text(), QStringLiteral("&Drucken"));
    auto* close = Child<QPushButton>(*report, "btnClose");
    // The close button ends 10 pixels before the right edge of the window, whatever the window's
    // width.
    EXPECT_EQ(form.width() - (close->mapTo(&form, QPoint(0, 0)).x() + close->width()), 10);

    auto* wait = Child<QLabel>(*report, "lbWait");
    EXPECT_EQ(wait->text(), QStringLiteral("Bitte warten, Daten werden aufbereitet ..."));
    EXPECT_FALSE(wait->isVisible());
    ASSERT_EQ(report->Seiten().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        // The page boxes are named by their index from 0, so two pages give pb0 and pb1. The
        // temporary byte array lives until the end of the full expression, long enough for the
        // lookup.
        auto* box = Child<QWidget>(*report, QStringLiteral("pb%1").arg(i).toLatin1().constData());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->geometry(), report->Seiten().GetSeite(i).pb);
    }
    EXPECT_EQ(QApplication::focusWidget(), Child<QScrollArea>(*report, "sb"));
}

TEST_F(FormPreviewTest, FittingRescalesAndTurningLaysOutAgain) {
    TReportDrucker drucker;
    auto report = NeuerReport(drucker);
    TFormPreview& form = Gezeigt(*report);
    ASSERT_EQ(report->Seiten().Count(), 2);
    // A copy, not a reference: the next click rescales the page and would change the value to
    // compare with.
    const QRect vorher = report->Seiten().GetSeite(0).pb;

    Child<QToolButton>(*report, "sbWidth")->click();
    EXPECT_TRUE(report->Seiten().fRec().PageFit);
    EXPECT_EQ(report->Seiten().Count(), 2);
    // Fitting to the width leaves 25 pixels of the window free. The page count stays at 2, since
    // scaling moves no row to another page.
    EXPECT_EQ(report->Seiten().GetSeite(0).pb.width(), form.width() - 25);
    EXPECT_GT(report->Seiten().GetSeite(0).pb.width(), vorher.width());
    EXPECT_EQ(Child<QWidget>(*report, "pb0")->geometry(), report->Seiten().GetSeite(0).pb);

    Child<QToolButton>(*report, "sbLandscape")->click();
    EXPECT_EQ(drucker.Orientation(), QPageLayout::Landscape);
    // A landscape page holds fewer rows, so the same 70 rows need three pages instead of two.
    EXPECT_EQ(report->Seiten().Count(), 3);
    EXPECT_NE(Child<QWidget>(*report, "pb2"), nullptr);
    Child<QToolButton>(*report, "sbPortrait")->click();
    EXPECT_EQ(report->Seiten().Count(), 2);
    // findChild also finds hidden widgets, so null means that the third box has really left the
    // window. A box just hidden, or still waiting for deleteLater, would fail here.
    EXPECT_EQ(Child<QWidget>(*report, "pb2"), nullptr);
    EXPECT_FALSE(Child<QLabel>(*report, "lbWait")->isVisible());
}

TEST_F(FormPreviewTest, WheelScrollsByOneLine) {
    TReportDrucker drucker;
    auto report = NeuerReport(drucker);
    Gezeigt(*report);
    auto* sb = Child<QScrollArea>(*report, "sb");
    QScrollBar* bar = sb->verticalScrollBar();
    // With nothing to scroll the bar would stay at 0 and the values below would say nothing about
    // the step.
    ASSERT_GT(bar->maximum(), 0);
    const int zeile = report->Seiten().fRec().ZeilenAbstand;
    // A delta of 120 is one notch of a usual wheel, and a negative one scrolls down. The event
    // goes straight to the viewport, where a scroll area receives its wheel events.
    const auto drehen = [&](int delta) {
        QWheelEvent wheel(QPointF(50, 50), sb->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(sb->viewport(), &wheel);
    };
    drehen(-120);
    drehen(-120);
    EXPECT_EQ(bar->value(), 2 * zeile);
    drehen(120);
    EXPECT_EQ(bar->value(), zeile);
    // The bar stands one line down, so the first turn reaches 0 and the second must stop there.
    drehen(120);
    drehen(120);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(FormPreviewTest, WithoutPrinterDruckenAndThePdfButtonSaveAPdfFile) {
    // The test needs the path taken when no printer is installed. With one present the button
    // would print instead of asking for a file.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    TReportDrucker drucker;
    auto report = NeuerReport(drucker);
    TFormPreview& form = Gezeigt(*report);
    EXPECT_EQ(Child<QComboBox>(*report, "cbPrinter")->currentText(), drucker.Name());
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        form.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/freie-liste.png"));
    QTemporaryDir dir;
    // A fresh account without a documents folder: the dialog proposes the file there, the folder made.
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(dokumente.isEmpty());
    QDir(dokumente).removeRecursively();
    QStringList vorschlaege;
    QString antwort = dir.filePath(QStringLiteral("gedruckt"));
    // Takes the place of the file dialog: it receives the proposed path and returns the chosen
    // one. antwort is captured by reference, so assigning it later changes the next answer without
    // setting the function again.
    form.PdfDateiWahl = [&](const QString& vorschlag) {
        vorschlaege << vorschlag;
        return antwort;
    };
    auto* drucken = Child<QPushButton>(*report, "BitBtn1");
    QTest::mouseClick(drucken, Qt::LeftButton, Qt::NoModifier, drucken->rect().center());
    EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().toStdString();
    // The answer "gedruckt" has no ending, so the file must appear as "gedruckt.pdf".
    ASSERT_TRUE(QFileInfo::exists(antwort + QStringLiteral(".pdf")));
    EXPECT_EQ(PdfPages(antwort + QStringLiteral(".pdf")), 2);

    // This answer already ends in ".pdf" and is read back below under exactly this name, so the
    // ending must not be added twice.
    antwort = dir.filePath(QStringLiteral("liste.pdf"));
    auto* pdf = Child<QPushButton>(*report, "btnPdf");
    EXPECT_EQ(pdf->text(), QStringLiteral("Als &PDF speichern"));
    QTest::mouseClick(pdf, Qt::LeftButton, Qt::NoModifier, pdf->rect().center());
    const QString vorschlag = QDir(dokumente).filePath(QStringLiteral("Klassenliste.pdf"));
    // Both buttons propose the same path. The name chosen the first time does not carry over to
    // the second proposal.
    EXPECT_EQ(vorschlaege, QStringList({vorschlag, vorschlag}));
    EXPECT_TRUE(QFileInfo(dokumente).isDir());
    EXPECT_EQ(FehltInFolge(PdfText(antwort), {"Schule am See", "Klassenliste", "Name001", "Summe: 70"}), QString());
    // Cancelled: no file, no message; the preview keeps its pages.
    antwort.clear();
    QTest::mouseClick(pdf, Qt::LeftButton, Qt::NoModifier, pdf->rect().center());
    EXPECT_TRUE(Ui.Calls().empty());
    EXPECT_EQ(report->Seiten().Count(), 2);
}

// The PDF button proposes a file named after the list in the documents folder ("Bericht" for a list without a
// title, never a file named ".pdf"), and the file carries the list's title.
TEST_F(FormPreviewTest, ThePdfIsProposedByTheListsTitleAndCarriesIt) {
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const struct {
        const char* titel;
        const char* datei;
    } faelle[] = {{"Klassenliste", "Klassenliste.pdf"}, {"", "Bericht.pdf"}, {"Noten: 5/6", "Noten_ 5_6.pdf"}};
    QTemporaryDir dir;
    for (const auto& f : faelle) {
        TReportDrucker drucker;
        auto report = NeuerReport(drucker, 3, QString::fromUtf8(f.titel));
        TFormPreview& form = Gezeigt(*report);
        QStringList vorschlaege;
        // Each pass writes to the same path, so the title read below is the current one just
        // because the new file replaces the last.
        const QString antwort = dir.filePath(QStringLiteral("liste.pdf"));
        form.PdfDateiWahl = [&](const QString& vorschlag) {
            vorschlaege << vorschlag;
            return antwort;
        };
        auto* pdf = Child<QPushButton>(*report, "btnPdf");
        QTest::mouseClick(pdf, Qt::LeftButton, Qt::NoModifier, pdf->rect().center());
        EXPECT_EQ(vorschlaege, QStringList{QDir(dokumente).filePath(QString::fromUtf8(f.datei))}) << f.titel;
        // The title inside the file is the list's own, with colon and slash kept. The replacement
        // characters and the name "Bericht" belong to the file name alone.
        EXPECT_EQ(PdfTitle(antwort), QString::fromUtf8(f.titel)) << f.titel;
        form.close();
    }
    EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().toStdString();
}

TEST_F(FormPreviewTest, AListTooWideForPortraitShowsInLandscapeWithTheButtonPressed) {
    TReportDrucker drucker;
    QStringList spalten;
    // The row starts with the value for GruppeID, which is a field of the data but not a column of
    // the list. That makes eight values for eight fields, with seven columns shown.
    QVariantList zeile{qlonglong(1)};
    for (int c = 0; c < 7; ++c) {
        spalten << QStringLiteral("Feld%1").arg(c);
        // Seven columns of forty wide letters are more than a portrait page can take.
        zeile << QString(40, u'W');
    }
    Daten = std::make_unique<TTestReportDaten>(QStringList{QStringLiteral("GruppeID")} + spalten,
                                               std::vector<QVariantList>{zeile});
    tFreierReport report(QStringLiteral("Breit"), true, spalten, *Daten, &Hauptfenster, &drucker);
    Gezeigt(report);
    // No button was clicked: Execute turned the printer itself, and the two buttons have to
    // follow.
    EXPECT_EQ(drucker.Orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(Child<QToolButton>(report, "sbLandscape")->isChecked());
    EXPECT_FALSE(Child<QToolButton>(report, "sbPortrait")->isChecked());
    const QRect seite = report.Seiten().GetSeite(0).pb;
    EXPECT_GT(seite.width(), seite.height());
}

TEST_F(FormPreviewTest, TheWholeLandscapePageStaysInsideANarrowWindow) {
    TReportDrucker drucker;
    auto report = NeuerReport(drucker);
    TFormPreview& form = Gezeigt(*report);
    // The window is now higher than wide. A landscape page filling 700 pixels of height would be
    // wider than 700 and run out of a window of 500, so the width has to limit the scale too.
    form.resize(500, 700);
    QApplication::processEvents();
    Child<QToolButton>(*report, "sbLandscape")->click();
    // Whole-page fitting must still be on, as fitting to the width would keep the page inside
    // anyway.
    ASSERT_TRUE(Child<QToolButton>(*report, "sbHeight")->isChecked());
    for (int i = 0; i < report->Seiten().Count(); ++i) {
        const QRect seite = report->Seiten().GetSeite(i).pb;
        EXPECT_GE(seite.left(), 0) << "page " << i + 1;
        EXPECT_LE(seite.right(), form.width()) << "page " << i + 1;
        EXPECT_GT(seite.width(), seite.height()) << "a landscape page";
    }
    drucker.SetOrientation(QPageLayout::Portrait);
}

TEST_F(FormPreviewTest, DruckenPrintsTheListInTheChosenOrientation) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vorschau.pdf"));
    // This printer writes to a path given beforehand, so printing needs no file dialog and the
    // test runs with or without an installed printer.
    TPdfReportDrucker drucker(file);
    auto report = NeuerReport(drucker);
    report->Execute();
    Child<QToolButton>(*report, "sbLandscape")->click();
    Child<QPushButton>(*report, "BitBtn1")->click();
    EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().toStdString();
    ASSERT_TRUE(QFileInfo::exists(file));
    // 70 rows, 31 to a landscape page at 600 dpi.
    EXPECT_EQ(PdfPages(file), 3);
    // The order matters as well: the first row comes before "Seite: 1/3", and the sum follows the
    // last row.
    EXPECT_EQ(
        FehltInFolge(PdfText(file), {"Klassenliste", "Name001", "Seite: 1/3", "Name070", "Summe: 70", "Seite: 3/3"}),
        QString());
}

TEST_F(FormPreviewTest, ClosingPostsTheMainWindowsRefresh) {
    TReportDrucker drucker;
    auto report = NeuerReport(drucker, 3);
    TFormPreview& form = Gezeigt(*report);
    EXPECT_EQ(Hauptfenster.Aktualisierungen, 0);
    Child<QPushButton>(*report, "btnClose")->click();
    // Closing just hides the window. The object lives on, which lets the test show it again below.
    EXPECT_FALSE(form.isVisible());
    // Delivers the waiting refresh at once; without this call the count would still be 0, as no
    // event loop runs here.
    QApplication::sendPostedEvents(&Hauptfenster);
    EXPECT_EQ(Hauptfenster.Aktualisierungen, 1);

    form.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the window itself, so the result does not depend on which widget has the focus.
    // Escape must close like the button and post a refresh of its own, which brings the count to
    // 2.
    QApplication::sendEvent(&form, &esc);
    EXPECT_FALSE(form.isVisible());
    QApplication::sendPostedEvents(&Hauptfenster);
    EXPECT_EQ(Hauptfenster.Aktualisierungen, 2);
}
