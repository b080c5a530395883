// The preview of prepared pages offscreen: the buttons for a user with right 3 and for one with right 4 only, the
// caption, export as PDF and CSV through the menu, saving and reopening a prepared file, find, navigation, zoom and
// the page setup that prepares the pages again.
#include "PdfText.h"
#include "support/FileBytes.h"
#include "support/ScriptedUserInteraction.h"

#include "model/RechteProvider.h"
#include "reports/ReportExport.h"
#include "reports/ui/ReportPreviewForm.h"
#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinterInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <set>

using namespace verko::test;

namespace {

// Answers HatRecht from a fixed set, so a right missing from the set is refused. The form is given
// a plain pointer to this object, and the fixture therefore keeps it alive in a member.
class TVorschauRechte : public IRechteProvider {
public:
    explicit TVorschauRechte(std::set<int> rechte) : FRechte(std::move(rechte)) {}
    bool HatRecht(int right) const override { return FRechte.count(right) > 0; }

private:
    std::set<int> FRechte;
};

// Three A4 pages at 600 dpi with a heading and "Zeile n" texts; the second and third mention "Meier".
TPageModel VorschauSeiten(QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    // At 600 dpi, 4960 x 7016 units are about 210 x 297 mm: 4960 / 600 * 25.4 gives 209.97.
    // Landscape swaps the two numbers; the content below keeps the same coordinates in both
    // orientations.
    const bool quer = orientation == QPageLayout::Landscape;
    TPageModel model(quer ? QSizeF(7016, 4960) : QSizeF(4960, 7016), orientation, 600);
    // Each page gets its heading first and then the twenty rows, so in the page's list of texts
    // the heading is number 0 and row z is number z + 1. Tests that read a text by its index
    // depend on this order.
    for (int p = 0; p < 3; ++p) {
        TPage& page = model.NewPage();
        TPageText kopf;
        kopf.Box = QRectF(600, 400, 3000, 200);
        kopf.Text = QStringLiteral("Klassenliste 5a Seite %1").arg(p + 1);
        kopf.Font.PointSize = 16;
        kopf.Font.Bold = true;
        page.Add(kopf);
        page.Add(TPageLine{QPointF(600, 650), QPointF(4360, 650), 4});
        // Rows start every 250 units and are 200 high, which leaves a gap of 50 between
        // neighbours. Row 0 covers 800 to 1000 and row 1 covers 1050 to 1250. The CSV test counts
        // these edges, so a change of spacing changes its expected number of rows.
        for (int z = 0; z < 20; ++z) {
            TPageText zeile;
            zeile.Box = QRectF(600, 800 + z * 250, 3000, 200);
            // The name takes the place of "Zeile 6" on the second and third page. The first page
            // keeps its "Zeile 6", so a search started there has to leave the page to find a hit.
            zeile.Text = p > 0 && z == 5 ? QStringLiteral("Meier, Anna") : QStringLiteral("Zeile %1").arg(z + 1);
            page.Add(zeile);
        }
    }
    return model;
}

class ReportPreviewFormTest : public ::testing::Test {
protected:
    // Finds a widget by object name and type, and yields null if either does not match. The tests
    // use the result without a check, so renaming a widget in the form means renaming it here too.
    template <typename T> T* Kind(const char* name) { return Form->findChild<T*>(QString::fromLatin1(name)); }
    // Builds a new form for the given rights and shows it. A test may call it repeatedly; a form
    // from an earlier call is replaced, and pointers to its widgets are then no longer valid.
    void Zeigen(const std::set<int>& rechte) {
        Rechte = std::make_unique<TVorschauRechte>(rechte);
        // The export filters outlive a form and remember the last file name. Without clearing
        // them, the name proposed in one test would depend on the exports of the tests run before
        // it.
        for (TReportExportFilter* filter : ReportExportFilter())
            filter->FileName.clear();
        // The form works on the fixture's Model itself, not on a copy: a test can exchange the
        // pages behind it and can read from Model what the form has opened.
        Form = std::make_unique<TReportPreviewForm>(Model, nullptr, Rechte.get(), &Ui);
        // Replaces the file dialog, which would otherwise block the test. Each request is recorded
        // as caption, proposed path and filter joined by '|', and Antwort is returned as the
        // user's choice. An empty Antwort plays the cancelled dialog.
        Form->SpeichernDialog = [this](const QString& caption, const QString& datei, const QString& filter) {
            Dialoge << caption + QLatin1Char('|') + datei + QLatin1Char('|') + filter;
            return Antwort;
        };
        // Opening shares the recorder with saving, so Dialoge holds both kinds in the order in
        // which they were asked for.
        Form->OeffnenDialog = Form->SpeichernDialog;
        Form->show();
        // Lets the pending show and layout events run before a test reads visibility or sizes.
        QApplication::processEvents();
    }

    // The user's documents folder (inside the test program's private home).
    static QString Dokumente() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

    // Members are destroyed in reverse order, so Form goes before Rechte, Ui and Model, which it
    // points to. Keep Form declared after these three.
    TPageModel Model = VorschauSeiten();
    ScriptedUserInteraction Ui;
    std::unique_ptr<TVorschauRechte> Rechte;
    std::unique_ptr<TReportPreviewForm> Form;
    QTemporaryDir Dir;
    QStringList Dialoge;
    // The path the replaced dialogs return. Tests often leave out the suffix to show that it gets
    // added: "liste" becomes "liste.pdf" or "liste.csv", depending on the export.
    QString Antwort;
};

} // namespace

TEST_F(ReportPreviewFormTest, ExportAndEditOnlyWithRightThreeAndTheCaption) {
    // Right 4 is held in both cases, so the different visibility of the two buttons can come only
    // from right 3.
    const struct {
        std::set<int> rechte;
        bool exportieren;
    } cases[] = {{{3, 4}, true}, {{4}, false}};
    for (const auto& c : cases) {
        Zeigen(c.rechte);
        bool bearbeitet = false;
        // The handler is set in both cases. The edit button still stays hidden in the second one,
        // which shows that a handler alone does not bring it up without the right.
        Form->SetBearbeiten([&bearbeitet] { bearbeitet = true; });
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Vorschau"));
        Form->SetPreviewFilename(QStringLiteral("Klassenliste"));
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Vorschau [Klassenliste]"));
        EXPECT_EQ(Kind<QToolButton>("btnExport")->isVisible(), c.exportieren);
        EXPECT_EQ(Kind<QToolButton>("btnEdit")->isVisible(), c.exportieren);
        for (const char* name : {"btnPrint", "btnPdf", "btnOpen", "btnSave", "btnWholePage", "btnPageWidth", "btnFind",
                                 "btnFirst", "btnLast", "btnClose"})
            EXPECT_TRUE(Kind<QToolButton>(name)->isVisible()) << name;
        // Without a way to prepare again (a prepared file) there is no page setup.
        EXPECT_FALSE(Kind<QToolButton>("btnPageSetup")->isVisible());
        if (c.exportieren) {
            Kind<QToolButton>("btnEdit")->click();
            EXPECT_TRUE(bearbeitet);
            QStringList menu;
            for (QAction* action : Kind<QToolButton>("btnExport")->menu()->actions())
                menu << action->text();
            // The other tests trigger these actions by position, 0 for PDF and 1 for CSV, so a new
            // entry in front of them would break those tests as well.
            EXPECT_EQ(menu, (QStringList{QStringLiteral("PDF-Datei"), QStringLiteral("CSV-Datei")}));
            verko::test::Screenshot(*Form, QStringLiteral("preview"));
        }
    }
    // Read from the form of the last case, which is still open after the loop.
    EXPECT_EQ(Kind<QLabel>("lbPageCount")->text(), QStringLiteral("von 3"));
}

TEST_F(ReportPreviewFormTest, ExportsAsPdfAndCsvThroughTheMenu) {
    Zeigen({3});
    QMenu* menu = Kind<QToolButton>("btnExport")->menu();
    Antwort = Dir.filePath(QStringLiteral("liste"));
    menu->actions().at(0)->trigger();
    const QString pdf = Antwort + QStringLiteral(".pdf");
    EXPECT_EQ(PdfPages(pdf), 3);
    // The texts are listed in page order: the last row of page 1 comes before the heading of page
    // 3, and the name follows on that same page. The comparison expects an empty result, that is,
    // nothing to report.
    EXPECT_EQ(FehltInFolge(PdfText(pdf), {QStringLiteral("Klassenliste 5a Seite 1"), QStringLiteral("Zeile 20"),
                                          QStringLiteral("Klassenliste 5a Seite 3"), QStringLiteral("Meier, Anna")}),
              QString());
    menu->actions().at(1)->trigger();
    const QByteArray csv = ReadAll(Antwort + QStringLiteral(".csv"));
    EXPECT_TRUE(csv.startsWith("\"Klassenliste 5a Seite 1\"\r\n\r\n\"Zeile 1\"\r\n\r\n\"Zeile 2\"\r\n"))
        << csv.left(60).toStdString();
    // Per page a row per edge: the heading's two, two per line (the gap under it is a row), the last the extra row.
    EXPECT_EQ(csv.count("\r\n"), 3 * 42);
    // One dialog per export. The assertion stops the test here before Dialoge[0] is read from a
    // list that might be empty.
    ASSERT_EQ(Dialoge.size(), 2);
    EXPECT_EQ(Dialoge[0], QStringLiteral("Exportieren: PDF-Datei|%1/Bericht.pdf|PDF-Datei (*.pdf)").arg(Dokumente()));
    // The next export proposes the last file; a new report name clears it (the report data module's part).
    Antwort.clear();
    // Antwort is empty now, so this export is cancelled and serves only to record the proposed
    // name.
    menu->actions().at(0)->trigger();
    EXPECT_TRUE(Dialoge.last().contains(QStringLiteral("liste.pdf"))) << Dialoge.last().toStdString();
    EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(ReportPreviewFormTest, SavesAndReopensAPreparedFile) {
    Zeigen({4});
    Antwort = Dir.filePath(QStringLiteral("bericht"));
    Kind<QToolButton>("btnSave")->click();
    const QString datei = Antwort + QStringLiteral(".fp3");
    ASSERT_TRUE(QFile::exists(datei));

    // Leaves a single empty page behind the form, so the three pages found after opening can have
    // come only from the file.
    Model = TPageModel();
    Model.NewPage();
    // Having a handler is what makes the page setup button appear. Setting one here gives meaning
    // to the later check that the button is hidden: opening a prepared file has to drop the
    // handler.
    Form->SetNeuAufbereiten([](TPageModel&, QPageSize, QPageLayout::Orientation) {});
    Antwort = datei;
    Kind<QToolButton>("btnOpen")->click();
    ASSERT_EQ(Model.Count(), 3);
    // Page(2) is the third page, counted from zero. Text 0 is the heading, so the row with z = 5
    // is text 6.
    EXPECT_EQ(Model.Page(2).Texts().value(6), QStringLiteral("Meier, Anna"));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Vorschau [%1]").arg(datei));
    EXPECT_EQ(Kind<QLabel>("lbPageCount")->text(), QStringLiteral("von 3"));
    EXPECT_FALSE(Kind<QToolButton>("btnPageSetup")->isVisible());

    // A foreign file is refused with its message and the pages stay.
    QFile fremd(Dir.filePath(QStringLiteral("fremd.fp3")));
    ASSERT_TRUE(fremd.open(QIODevice::WriteOnly));
    // Readable XML with the right suffix but a foreign root element: the refusal has to come from
    // the content, not from the file name.
    fremd.write("<?xml version=\"1.0\"?><preparedreport/>");
    fremd.close();
    Antwort = fremd.fileName();
    Kind<QToolButton>("btnOpen")->click();
    EXPECT_EQ(Ui.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Die Datei „%1“ ist keine Vorschau-Datei dieses Programms.").arg(Antwort)});
    EXPECT_EQ(Model.Count(), 3);
}

TEST_F(ReportPreviewFormTest, EverySaveOpenAndExportDialogStartsInTheDocumentsFolderMadeWhenMissing) {
    // A fresh account: no documents folder yet.
    ASSERT_FALSE(Dokumente().isEmpty());
    // Removes the folder with its whole content, which is acceptable only because the test program
    // runs with a private home. The check after the loop then shows that the form has created the
    // folder again.
    QDir(Dokumente()).removeRecursively();
    Zeigen({3, 4});
    // Opens the five file dialogs one after another and returns only the proposed paths, in the
    // order PDF button, save, open, PDF export, CSV export. Antwort stays empty in this test, so
    // each dialog is cancelled and no chosen file can influence the next proposal.
    const auto alleDialoge = [this] {
        Dialoge.clear();
        for (const char* knopf : {"btnPdf", "btnSave", "btnOpen"}) {
            auto* button = Kind<QToolButton>(knopf);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        }
        for (QAction* action : Kind<QToolButton>("btnExport")->menu()->actions())
            action->trigger();
        QStringList vorschlaege;
        // Field 1 between the bars is the path: "Exportieren: PDF-Datei|/x/Bericht.pdf|PDF-Datei
        // (*.pdf)" yields "/x/Bericht.pdf".
        for (const QString& dialog : Dialoge)
            vorschlaege << dialog.section(u'|', 1, 1);
        return vorschlaege;
    };
    // A save dialog proposes a file named after the report, never the folder itself (Return would save a file named
    // like the folder); a report without a name is "Bericht". A name with dots keeps them.
    const struct {
        const char* name;
        const char* datei;
    } faelle[] = {{"", "Bericht"}, {"Klassenliste 5.a", "Klassenliste 5.a"}, {"Noten: 5/6", "Noten_ 5_6"}};
    // In "Noten: 5/6" the colon and the slash each become an underscore while the spaces stay,
    // giving "Noten_ 5_6". For "Klassenliste 5.a" the suffix is appended and does not replace
    // ".a".
    for (const auto& f : faelle) {
        Form->SetPreviewFilename(QString::fromUtf8(f.name));
        const QString datei = QDir(Dokumente()).filePath(QString::fromUtf8(f.datei));
        // The third entry is the bare folder: the open dialog proposes no file.
        EXPECT_EQ(alleDialoge(),
                  (QStringList{datei + ".pdf", datei + ".fp3", Dokumente(), datei + ".pdf", datei + ".csv"}))
            << f.name;
    }
    EXPECT_TRUE(QFileInfo(Dokumente()).isDir());
    // A folder the caller names wins.
    Dialoge.clear();
    Form->Ordner = Dir.path();
    Form->SetPreviewFilename(QStringLiteral("Klassenliste"));
    Kind<QToolButton>("btnPdf")->click();
    EXPECT_EQ(Dialoge, QStringList({"Als PDF speichern|" + Dir.path() + "/Klassenliste.pdf|PDF-Datei (*.pdf)"}));
    EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().toStdString();
}

// The PDF carries the report's name as its title, by the save button and by the export menu; a prepared file shown
// by its path gives its base name.
TEST_F(ReportPreviewFormTest, ThePdfsTitleIsTheReportsName) {
    Zeigen({3, 4});
    // The first name ends in ".a" and must keep it, since it is a name and not a file. The second
    // is a path, of which the folder and ".fp3" are dropped. That file is never created here; its
    // name alone is enough.
    const struct {
        QString name;
        const char* titel;
    } faelle[] = {{QStringLiteral("Klassenliste 5.a"), "Klassenliste 5.a"},
                  {Dir.filePath(QStringLiteral("Gedruckt.fp3")), "Gedruckt"}};
    for (const auto& f : faelle) {
        Form->SetPreviewFilename(f.name);
        Antwort = Dir.filePath(QStringLiteral("knopf.pdf"));
        auto* pdf = Kind<QToolButton>("btnPdf");
        QTest::mouseClick(pdf, Qt::LeftButton, Qt::NoModifier, pdf->rect().center());
        EXPECT_EQ(PdfTitle(Antwort), QString::fromUtf8(f.titel)) << f.titel;
        // A second target file, so that the title read next cannot be the one the button has just
        // written.
        Antwort = Dir.filePath(QStringLiteral("menu.pdf"));
        Kind<QToolButton>("btnExport")->menu()->actions().at(0)->trigger();
        EXPECT_EQ(PdfTitle(Antwort), QString::fromUtf8(f.titel)) << f.titel;
    }
    EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().toStdString();
}

TEST_F(ReportPreviewFormTest, FindMarksTheNextHitAndNavigationAndZoomMove) {
    Zeigen({4});
    // A fixed size makes the zoom comparison below dependable: in a window wider than it is high,
    // an upright page fitted as a whole is limited by the height and comes out smaller than one
    // fitted to the width.
    Form->resize(900, 700);
    Kind<QToolButton>("btnWholePage")->click();
    QApplication::processEvents();
    EXPECT_EQ(Form->AktuelleSeite(), 0);
    Kind<QToolButton>("btnLast")->click();
    // AktuelleSeite counts from 0 while the page field shows numbers from 1, so the last of three
    // pages is 2 here and 3 in the field.
    EXPECT_EQ(Form->AktuelleSeite(), 2);
    EXPECT_EQ(Kind<QSpinBox>("edPage")->value(), 3);
    Kind<QToolButton>("btnFirst")->click();
    Kind<QToolButton>("btnNext")->click();
    EXPECT_EQ(Form->AktuelleSeite(), 1);
    Kind<QToolButton>("btnPrior")->click();
    EXPECT_EQ(Form->AktuelleSeite(), 0);

    const double ganz = Form->Zoom();
    Kind<QToolButton>("btnPageWidth")->click();
    EXPECT_GT(Form->Zoom(), ganz);
    const double breit = Form->Zoom();
    Kind<QToolButton>("btnZoomIn")->click();
    // One step multiplies the current zoom by 1.25, so a zoom of 0.8 would become 1.0.
    EXPECT_DOUBLE_EQ(Form->Zoom(), breit * 1.25);
    Kind<QToolButton>("btnWholePage")->click();

    // Typed in lower case to show that the search ignores case: the pages contain "Meier, Anna".
    // Starting on page 0, the hits are on page 1, then page 2, then page 1 again.
    Kind<QLineEdit>("edFind")->setText(QStringLiteral("meier"));
    Kind<QToolButton>("btnFind")->click();
    EXPECT_EQ(Form->AktuelleSeite(), 1);
    verko::test::Screenshot(*Form, QStringLiteral("find"));
    Kind<QToolButton>("btnFind")->click();
    EXPECT_EQ(Form->AktuelleSeite(), 2);
    // Round to the start again.
    Kind<QToolButton>("btnFind")->click();
    EXPECT_EQ(Form->AktuelleSeite(), 1);
    Kind<QLineEdit>("edFind")->setText(QStringLiteral("Schmidt"));
    Kind<QToolButton>("btnFind")->click();
    // The list holds exactly one message, so going round to the start before did not report
    // anything.
    EXPECT_EQ(Ui.Texts(TUserCallKind::Inform), QStringList{QStringLiteral("„Schmidt“ wurde nicht gefunden.")});
}

TEST_F(ReportPreviewFormTest, PageSetupPreparesThePagesAgain) {
    Zeigen({4});
    // Both variables start with values that differ from the expected ones, a null page size and
    // portrait, so the checks at the end fail if the handler is not called.
    QPageSize gewaehlt;
    QPageLayout::Orientation ausrichtung = QPageLayout::Portrait;
    // Captures the local variables by reference, which works because the click below returns only
    // after the dialog has closed and the pages have been prepared.
    Form->SetNeuAufbereiten([&](TPageModel& model, QPageSize size, QPageLayout::Orientation o) {
        gewaehlt = size;
        ausrichtung = o;
        model = VorschauSeiten(o);
    });
    ASSERT_TRUE(Kind<QToolButton>("btnPageSetup")->isVisible());
    // Has to be queued before the click: the click opens a modal dialog and blocks, and the timer
    // then fires inside the dialog's own event loop. Without it nobody would close the dialog and
    // the test would hang.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Seite einrichten"));
        auto* papier = dialog->findChild<QComboBox*>(QStringLiteral("cbPapier"));
        EXPECT_EQ(papier->currentText(), QStringLiteral("A4"));
        // Entry 1 is landscape, as the orientation passed to the handler confirms.
        dialog->findChild<QComboBox*>(QStringLiteral("cbAusrichtung"))->setCurrentIndex(1);
        verko::test::Screenshot(*dialog, QStringLiteral("setup"));
        static_cast<QDialog*>(dialog)->accept();
    });
    Kind<QToolButton>("btnPageSetup")->click();
    EXPECT_EQ(gewaehlt.id(), QPageSize::A4);
    EXPECT_EQ(ausrichtung, QPageLayout::Landscape);
    EXPECT_EQ(Model.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(Kind<QLabel>("lbPageCount")->text(), QStringLiteral("von 3"));
}

TEST_F(ReportPreviewFormTest, AUserWithoutExportRightAndWithoutPrinterSavesAPdf) {
    Zeigen({4});
    ASSERT_FALSE(Kind<QToolButton>("btnExport")->isVisible());
    auto* pdf = Kind<QToolButton>("btnPdf");
    ASSERT_TRUE(pdf->isVisible());
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        Form->grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/vorschau.png"));
    // Given without a suffix; the form has to add ".pdf" for the file to be found below.
    Antwort = Dir.filePath(QStringLiteral("bericht"));
    QTest::mouseClick(pdf, Qt::LeftButton, Qt::NoModifier, pdf->rect().center());
    EXPECT_EQ(Dialoge, QStringList({"Als PDF speichern|" + Dokumente() + "/Bericht.pdf|PDF-Datei (*.pdf)"}));
    const QString datei = Antwort + QStringLiteral(".pdf");
    ASSERT_TRUE(QFileInfo::exists(datei));
    EXPECT_EQ(PdfPages(datei), Model.Count());
    EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().toStdString();
    // Cancelled: nothing written.
    Antwort.clear();
    QTest::mouseClick(pdf, Qt::LeftButton, Qt::NoModifier, pdf->rect().center());
    EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(ReportPreviewFormTest, CtrlPOpensThePrintDialogAndPrintsEveryPage) {
    Zeigen({3});
    // Key events go to the focused widget, and there is one only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    const QString datei = Dir.filePath(QStringLiteral("gedruckt.pdf"));
    bool druckDialog = false;
    // The print dialog's own file target stands in for a printer.
    OnModal([&](QDialog* dialog) {
        // Handled from within the open dialog. If it is another dialog or lacks the expected
        // fields, it is rejected, so that the blocked key press returns and the test fails instead
        // of hanging.
        druckDialog = qobject_cast<QPrintDialog*>(dialog) != nullptr;
        auto* drucker = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!druckDialog || !drucker || !name) {
            ADD_FAILURE() << "no print dialog with a file target";
            dialog->reject();
            return;
        }
        // The last entry of the printer list is the file target. It is chosen before the file name
        // is entered.
        drucker->setCurrentIndex(drucker->count() - 1);
        name->setText(datei);
        dialog->accept();
    });
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_TRUE(fokus && Form->isAncestorOf(fokus));
    // Returns only after the print dialog has closed, so the handler had to be registered
    // beforehand and the results can be checked right away.
    QTest::keyClick(fokus, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(druckDialog) << "Strg+P opens the print dialog";
    ASSERT_TRUE(QFileInfo::exists(datei));
    EXPECT_EQ(PdfPages(datei), Model.Count());
    EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().toStdString();
}
