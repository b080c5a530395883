// The programs' German user interface: with Qt's translation loaded as the programs load it at their start, the
// save dialog of an export shows German labels and buttons, the menus' key names are German, and a proposed file
// name without a folder starts in the documents folder, made when a fresh account has none.
#include "model/ExportOrdner.h"
#include "shell/DeutscheOberflaeche.h"
#include "shell/ExportDateiDialog.h"
#include "support/QStringPrinter.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Gives each test a home folder of its own and puts the process-wide state back afterwards. FHome
// is removed with the fixture object, after TearDown has pointed HOME back to its old value.
class DeutscheOberflaecheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FAlteLocale = QLocale();
        FAltesHome = qgetenv("HOME");
        qputenv("HOME", FHome.path().toUtf8());
    }
    void TearDown() override {
        // The translation and the locale are the process's: the other tests see Qt as before.
        for (QTranslator* uebersetzung : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            // Covers translators that are direct children of the application. findChildren returns
            // a separate list, so deleting them inside the loop does not disturb the iteration.
            QCoreApplication::removeTranslator(uebersetzung);
            delete uebersetzung;
        }
        QLocale::setDefault(FAlteLocale);
        qputenv("HOME", FAltesHome);
    }

    QTemporaryDir FHome;
    QLocale FAlteLocale;
    QByteArray FAltesHome;
};

TEST_F(DeutscheOberflaecheTest, TheSaveDialogOfAnExportSpeaksGermanAndStartsInTheDocumentsFolder) {
    // Stops the test on failure, because the German texts checked below depend on the loaded
    // translation.
    ASSERT_TRUE(DeutscheOberflaecheEinrichten(*qApp))
        << "Qt's German translation is missing in " << QtUebersetzungsOrdner().toStdString()
        << " (the install step installs qt6-translations-l10n)";
    EXPECT_EQ(QLocale().language(), QLocale::German);
    // NativeText gives the translated key names; PortableText would stay "Ctrl+F" in any language.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_F).toString(QKeySequence::NativeText), QStringLiteral("Strg+F"));
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B).toString(QKeySequence::NativeText),
              QStringLiteral("Strg+Umschalt+B"));

    const QString dokumente = QDir(FHome.path()).filePath(QStringLiteral("Documents"));
    // Without this precondition, the later check that the folder exists would not prove that
    // setting up the dialog made it.
    ASSERT_FALSE(QDir(dokumente).exists());
    TExportDateiDialog angaben;
    angaben.Filter = QStringLiteral("CSV-Dateien|*.csv|Alle Dateien|*.*");
    angaben.Dateiname = QStringLiteral("ausleihe");
    QFileDialog dialog;
    // Makes Qt build the dialog from its own widgets. A native one would have no child labels or
    // buttons for findChild to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    TExportDateiDialogQt::Einrichten(dialog, angaben);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(QDir(dokumente).exists()) << "the documents folder is made for the dialog";
    // canonicalPath resolves symbolic links in the temporary path, but is empty for a missing
    // folder, so the existence check before it is needed too.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dokumente).canonicalPath());

    // Looks labels up by the object names inside Qt's dialog and strips the & that marks the
    // shortcut letter. A missing label yields "(fehlt)", so the comparison fails readably instead
    // of dereferencing null.
    const auto label = [&dialog](const char* name) {
        auto* l = dialog.findChild<QLabel*>(QLatin1String(name));
        return l ? l->text().remove(u'&') : QStringLiteral("(fehlt)");
    };
    EXPECT_EQ(label("lookInLabel"), QStringLiteral("Suchen in:"));
    EXPECT_EQ(label("fileNameLabel"), QStringLiteral("Dateiname:"));
    EXPECT_EQ(label("fileTypeLabel"), QStringLiteral("Dateien des Typs:"));
    auto* knoepfe = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(knoepfe);
    // Collected first and searched by content, because the order of the buttons depends on the
    // platform's style.
    QStringList texte;
    for (QAbstractButton* knopf : knoepfe->buttons())
        texte << knopf->text().remove(u'&');
    EXPECT_TRUE(texte.contains(QStringLiteral("Abbrechen"))) << texte.join(u',').toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Speichern"))) << texte.join(u',').toStdString();
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        dialog.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/dateidialog.png"));
    // The user cancels, as with Esc.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// Runs without the fixture and so swaps HOME itself. The checks are EXPECT and not ASSERT, so a
// failed one still reaches the line that restores HOME.
TEST(ExportOrdnerTest, ANameWithoutFolderGoesIntoTheDocumentsFolderAndAFolderOfItsOwnStays) {
    QTemporaryDir home;
    const QByteArray alt = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    EXPECT_EQ(ImStandardExportOrdner(QStringLiteral("S_2026.DBF")),
              QDir(home.path()).filePath(QStringLiteral("Documents/S_2026.DBF")));
    EXPECT_EQ(ImStandardExportOrdner(QStringLiteral("/srv/export/S_2026.DBF")), QStringLiteral("/srv/export/S_2026.DBF"));
    // Nothing in the test creates this folder, so it must come from the ImStandardExportOrdner
    // calls.
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Documents"))).exists());
    qputenv("HOME", alt);
}

} // namespace
} // namespace verko::test
