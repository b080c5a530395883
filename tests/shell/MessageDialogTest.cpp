/*
 * Checks the dialogs that report an export, show a list of messages or ask whether to go on in
 * spite of them. The blocking calls are answered from an OnModal() callback, which also checks
 * texts and sizes while the dialog is open. Others are shown without exec() and examined directly.
 * The clipboard and a recorder for file links show what the buttons did.
 */
#include "shell/MessageDialog.h"
#include "DialogTestSupport.h"
#include "UrlRecorder.h"
#include "shell/MessageDialogOKCancel.h"
#include "shell/MessageDlgExplorer.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QFontInfo>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>

namespace {

using verko::test::Child;
using verko::test::Click;
using verko::test::OnModal;
using verko::test::PressKey;

class MessageDlgExplorerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FFile = FDir.filePath("Schueler.csv");
        QGuiApplication::clipboard()->clear();
    }

    QTemporaryDir FDir;
    QString FFile;
    // Catches the folders that the dialog opens, so no file manager starts during the tests.
    verko::test::TUrlRecorder FFileManager{"file"};
};

TEST_F(MessageDlgExplorerTest, ExportMessagesAndTheirButtons) {
    struct Case {
        const char* name;
        bool fotos;
        const char* button; // nullptr: Escape
        bool clipboard;
        bool fileManager;
    } cases[] = {
        {"OK", false, "btnOK", false, false},
        {"Escape presses OK", true, nullptr, false, false},
        {"path to the clipboard", false, "btnZwischenablage", true, false},
        {"show the folder", true, "btnExplorer", false, true},
    };
    for (const Case& c : cases) {
        // All rows share one fixture, so the traces of the row before have to be cleared or they
        // would count for this one.
        FFileManager.urls.clear();
        QGuiApplication::clipboard()->clear();
        OnModal([&](QDialog* d) {
            const QString intro = c.fotos ? "Die Daten und Fotos wurden erfolgreich exportiert:\n"
                                          : "Die Daten wurden erfolgreich exportiert:\n";
            EXPECT_EQ(Child<QLabel>(d, "lblText")->text(), intro + FFile) << c.name;
            EXPECT_EQ(d->windowTitle(), "Export") << c.name;
            EXPECT_EQ(d->focusWidget(), Child<QPushButton>(d, "btnOK")) << c.name;
            EXPECT_EQ(Child<QPushButton>(d, "btnZwischenablage")->text(), "Pfad in Zwischenablage");
            EXPECT_EQ(Child<QPushButton>(d, "btnExplorer")->text(), "Im Explorer anzeigen");
            if (c.button)
                Click(d, c.button);
            else
                PressKey(d, Qt::Key_Escape);
        });
        const int result = c.fotos ? MeldeExportMitFotosErfolgreich(nullptr, "Export", FFile, 12)
                                   : MeldeExportErfolgreich(nullptr, "Export", FFile, 12);
        // Copying the path and showing the folder also close the dialog with mrOk, so the caller
        // cannot tell the buttons apart.
        EXPECT_EQ(result, mrOk) << c.name;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard ? FFile : QString()) << c.name;
        // The link names the folder of the file and not the file itself.
        EXPECT_EQ(FFileManager.urls, c.fileManager ? QList<QUrl>{QUrl::fromLocalFile(FDir.path())} : QList<QUrl>{})
            << c.name;
    }
}

TEST_F(MessageDlgExplorerTest, MissingFolderOpensNothing) {
    TMessageDlgExplorer dialog;
    // The folder "fehlt" is never created. The button must still close the dialog, but without
    // handing on a link that leads nowhere.
    dialog.SetFileName(FDir.filePath("fehlt/Datei.csv"));
    dialog.show();
    Click(&dialog, "btnExplorer");
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_TRUE(FFileManager.urls.isEmpty());
}

TEST_F(MessageDlgExplorerTest, LongTextWidensTheDialog) {
    TMessageDlgExplorer dialog;
    dialog.SetText("Die Daten wurden erfolgreich exportiert:\r\n" + QString(300, QLatin1Char('x')) + ".csv");
    dialog.show();
    auto* label = Child<QLabel>(&dialog, "lblText");
    EXPECT_EQ(label->x(), 24);
    // The 48 are the left margin of 24 and the same again on the right: a label that needs 1500
    // pixels asks for a dialog of at least 1548.
    EXPECT_GE(dialog.width(), label->sizeHint().width() + 48);
}

TEST(MessageDialog, HeightFollowsTheNumberOfLines) {
    for (int lines : {3, 100}) {
        QStringList list;
        for (int i = 1; i <= lines; ++i)
            list.append(QStringLiteral("Schüler %1: Geburtsdatum fehlt").arg(i));
        OnModal([lines](QDialog* d) {
            auto* memo = Child<QPlainTextEdit>(d, "memMessages");
            const int panel = Child<QWidget>(d, "Panel1")->height();
            const int font = QFontInfo(memo->font()).pixelSize();
            EXPECT_EQ(d->width(), 600) << lines;
            // Three lines give the panel plus five font heights, so a panel of 40 and a font of 12
            // pixels make 100. With 100 lines the height stops at 384 and the rest is reached by
            // scrolling.
            if (lines == 3) {
                EXPECT_EQ(d->height(), panel + 5 * font);
            } else {
                EXPECT_EQ(d->height(), 384);
                EXPECT_GT(memo->verticalScrollBar()->maximum(), 0);
            }
            // The limit applies to the height only; no line may be dropped from the text.
            EXPECT_EQ(memo->toPlainText().split('\n').size(), lines);
            Click(d, "btnOK");
        });
        EXPECT_EQ(ZeigeMeldungsliste(nullptr, list, "Prüfung", 0), mrOk) << lines;
    }
}

TEST(MessageDialog, LinesAddedToAShownDialog) {
    TfoMessageDialog dialog;
    dialog.show();
    dialog.AddLine("eins");
    dialog.AddLines({"zwei", "drei"});
    // Line breaks stand only between the lines, with no empty line at the start or end.
    EXPECT_EQ(dialog.Memo()->toPlainText(), "eins\nzwei\ndrei");
    dialog.Clear();
    EXPECT_EQ(dialog.Memo()->toPlainText(), "");
    EXPECT_TRUE(dialog.Memo()->isReadOnly());
}

// Escape counts as cancel here, unlike in the export dialog, where it presses OK: a change must
// not go through because someone dismissed the list.
TEST(MessageDialogOKCancel, ChangeAnywayOrCancel) {
    struct Case {
        const char* name;
        const char* button; // nullptr: Escape
        int result;
    } cases[] = {
        {"change anyway", "btnOK", mrOk},
        {"Abbrechen", "btnAbbrechen", mrCancel},
        {"Escape", nullptr, mrCancel},
    };
    for (const Case& c : cases) {
        OnModal([&c](QDialog* d) {
            EXPECT_EQ(Child<QPushButton>(d, "btnOK")->text(), "Wechsel trotzdem durchführen");
            EXPECT_EQ(Child<QPushButton>(d, "btnAbbrechen")->text(), "Abbrechen");
            EXPECT_EQ(Child<QPlainTextEdit>(d, "memMessages")->toPlainText(), "Gruppe 5a ist voll.");
            if (c.button)
                Click(d, c.button);
            else
                PressKey(d, Qt::Key_Escape);
        });
        EXPECT_EQ(ZeigeMeldungslisteOKAbbrechen(nullptr, {"Gruppe 5a ist voll."}, "Wechsel", 0), c.result) << c.name;
    }
}

} // namespace
