// The options dialog offscreen on an options file of its own, with the program users of the test server: the pages
// each user may open, the expert question, the audit-log retention as shown, "Ok" refusing a missing template
// folder while the proxy settings are still stored, "Ok" without a change writing no file, and the school page
// changing the school number in the global file.
#include "shell/accounts/ProgrammBenutzerDbTest.h"
#include "support/FileBytes.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include "base/IniFile.h"
#include "shell/FrameProxyConf.h"
#include "shell/ModalDialog.h"
#include "shell/OptionenForm.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace verko::test {
namespace {

// Fixture with a temporary options file, and a recorder in place of the expert question. A test
// writes the file, reads it into options and builds the dialog on them. The dialog takes the
// options by reference, so they have to be created first and live longer.
class OptionenFormTest : public ProgrammBenutzerDbTest {
protected:
    OptionenFormTest() {
        // The template folder has to exist, because "Ok" refuses a path that does not. Only the
        // test for that refusal types another one.
        QDir().mkpath(FDir.filePath(QStringLiteral("vorlagen")));
        FDatei = FDir.filePath(QStringLiteral("Verko.ini"));
        SchreibeDatei(24);
    }
    // Can be called again to change the months before a test reads its options; UpdateFile()
    // brings the values to disk.
    void SchreibeDatei(int monate) {
        TIniFile ini(FDatei);
        ini.WriteString(QStringLiteral("Report"), QStringLiteral("Pfad"), FDir.filePath(QStringLiteral("vorlagen")));
        ini.WriteInteger(QStringLiteral("Datenschutz"), QStringLiteral("LogBereinigenMonate"), monate);
        ini.UpdateFile();
    }
    std::unique_ptr<TOptions> Optionen() {
        auto options = std::make_unique<TOptions>(npVerko, QStringList{QStringLiteral("/config=") + FDatei});
        options->Read();
        return options;
    }
    std::unique_ptr<TOptionenForm> Dialog(TOptions& options) {
        auto form = std::make_unique<TOptionenForm>(options, nullptr, &FUi);
        // Set before loading and showing, so no question can escape it. It stores caption and text
        // joined by a bar, and reads FWarnungAntwort at the time of the question, so a test can
        // change the answer between two page switches.
        form->SetZusatzWarnung([this](const QString& caption, const QString& text) {
            FWarnungen << caption + u'|' + text;
            return FWarnungAntwort;
        });
        form->Laden();
        form->show();
        return form;
    }
    static QTabWidget& Seiten(QWidget& form) { return *form.findChild<QTabWidget*>(QStringLiteral("pcOptionen")); }

    QTemporaryDir FDir;
    QString FDatei;
    ScriptedUserInteraction FUi;
    QStringList FWarnungen;
    int FWarnungAntwort = mrOk;
};

TEST_F(OptionenFormTest, PagesFollowTheRightsInTheirTags) {
    struct Case {
        const char* name;
        bool seiten[7];
        bool proxyAdmin;
    };
    // Pages 0, 1 and 5 are open to all four users, pages 2, 3, 4 and 6 to Anna alone. Sofia gets
    // no more than Bert or Lea, because this fixture grants her role no extra rights.
    const Case cases[] = {
        {"Anna", {true, true, true, true, true, true, true}, true},
        {"Bert", {true, true, false, false, false, true, false}, false},
        {"Lea", {true, true, false, false, false, true, false}, false},
        {"Sofia", {true, true, false, false, false, true, false}, false},
    };
    const std::unique_ptr<TOptions> options = Optionen();
    for (const Case& c : cases) {
        Login(QString::fromLatin1(c.name));
        const auto form = Dialog(*options);
        QTabWidget& seiten = Seiten(*form);
        ASSERT_EQ(seiten.count(), 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(seiten.isTabEnabled(i), c.seiten[i]) << c.name << " page " << i;
        // The fields are checked along with their tabs: the server name goes with page 2, the
        // school number with page 6.
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edtServerName"))->isEnabled(), c.seiten[2]) << c.name;
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edtSchulnummer"))->isEnabled(), c.seiten[6]) << c.name;
        EXPECT_EQ(form->ProxyFrame().AdminModus(), c.proxyAdmin) << c.name;
        // A disabled page asks nothing.
        seiten.setCurrentIndex(2);
        EXPECT_EQ(FWarnungen.isEmpty(), !c.seiten[2]) << c.name;
        // Emptied for the next user, whose check must not see the question put to this one.
        FWarnungen.clear();
    }
    Login(QStringLiteral("Anna"));
    const auto form = Dialog(*options);
    QStringList titel;
    for (int i = 0; i < 7; ++i)
        titel << Seiten(*form).tabText(i);
    // The ampersands mark the keyboard shortcuts, such as Alt+1 for the first page, and are part
    // of the tab text.
    EXPECT_EQ(titel, (QStringList{"Datenpfade &1", "Anmeldung &2", "Datenbankverbindung &3", "Datenbankserver &4",
                                  "Internetverbindung", "Protokolldaten", "Schule"}));
    // Pictures to look at when VERKO_SCREENSHOT_DIR names a folder.
    const QString bilder = qEnvironmentVariable("VERKO_SCREENSHOT_DIR");
    if (!bilder.isEmpty())
        form->grab().save(bilder + QStringLiteral("/OptionenForm.png"));
    FWarnungAntwort = mrOk;
    Seiten(*form).setCurrentIndex(4);
    EXPECT_EQ(Seiten(*form).currentIndex(), 4);
    EXPECT_EQ(form->ProxyFrame().findChild<QRadioButton*>(QStringLiteral("rbIE"))->text(),
              QStringLiteral("Proxy-Einstellungen des Internet-Explorers benutzen (empfohlen)"));
    if (!bilder.isEmpty())
        form->grab().save(bilder + QStringLiteral("/OptionenFormInternet.png"));
}

// The question comes in reaction to the page switch. Cancelling leads back to page 0, while
// agreeing leaves the chosen page open; each page brings its own text.
TEST_F(OptionenFormTest, ExpertQuestionCancelledReturnsToTheFirstPage) {
    Login(QStringLiteral("Anna"));
    const std::unique_ptr<TOptions> options = Optionen();
    const auto form = Dialog(*options);
    FWarnungAntwort = mrCancel;
    Seiten(*form).setCurrentIndex(4);
    EXPECT_EQ(Seiten(*form).currentIndex(), 0);
    ASSERT_EQ(FWarnungen.size(), 1);
    EXPECT_EQ(FWarnungen[0], QStringLiteral("Experten Optionen|Die folgenden Einstellungen betreffen die "
                                            "Konfiguration der Verko-Internetverbindung. Änderungen sollten mit "
                                            "Bedacht erfolgen."));
    FWarnungAntwort = mrOk;
    Seiten(*form).setCurrentIndex(5);
    EXPECT_EQ(Seiten(*form).currentIndex(), 5);
    EXPECT_EQ(FWarnungen[1], QStringLiteral("Experten Optionen|Die folgenden Einstellungen betreffen weitere "
                                            "Optionen. Änderungen sollten mit Bedacht erfolgen."));
}

// Stored values are brought into the range 2 to 24: 0 is raised to 2, 30 is cut to 24, and 7
// stays. A negative value is no small number here: -5 is shown as 24 and not as 2.
TEST_F(OptionenFormTest, RetentionIsShownWithinTheSpinEditsRange) {
    Login(QStringLiteral("Anna"));
    for (const auto& [gespeichert, gezeigt] :
         {std::pair{0, 2}, std::pair{-5, 24}, std::pair{30, 24}, std::pair{7, 7}}) {
        SchreibeDatei(gespeichert);
        // New options for each value, because the file is read once, in Read().
        const std::unique_ptr<TOptions> options = Optionen();
        const auto form = Dialog(*options);
        EXPECT_EQ(form->findChild<QSpinBox*>(QStringLiteral("seLogBereinigenMonate"))->value(), gezeigt) << gespeichert;
    }
}

// "Ok" treats two stores differently. The options file is all or nothing, so one bad folder keeps
// every option as it was, while the proxy settings go to the database regardless.
TEST_F(OptionenFormTest, OkRefusesAMissingTemplateFolderAndStillStoresTheProxySettings) {
    Login(QStringLiteral("Anna"));
    const std::unique_ptr<TOptions> options = Optionen();
    const QByteArray vorher = ReadAll(FDatei);
    const auto form = Dialog(*options);
    const QString fehlt = FDir.filePath(QStringLiteral("gibtsnicht"));
    form->findChild<QLineEdit*>(QStringLiteral("edtReportPath"))->setText(fehlt);
    // A second change that nobody objects to. It shows below that the refusal also holds back the
    // other options.
    form->findChild<QLineEdit*>(QStringLiteral("edtBackupPath"))->setText(QStringLiteral("/tmp/sicherung"));
    form->ProxyFrame().findChild<QRadioButton*>(QStringLiteral("rbDeaktiviert"))->click();
    form->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();

    ASSERT_EQ(FUi.Calls().size(), 1u);
    EXPECT_EQ(FUi.Calls()[0].kind, TUserCallKind::Error);
    EXPECT_EQ(FUi.Calls()[0].text, QStringLiteral("Das Vorlagenverzeichnis\r\n\"") + fehlt +
                                       QStringLiteral("\" \r\nexistiert nicht! Bitte wählen \r\nSie einen korrektes "
                                                      "Verzeichnis!"));
    EXPECT_TRUE(form->isVisible());
    // No result has been set, so the dialog is still open for a correction.
    EXPECT_EQ(form->result(), 0);
    EXPECT_NE(options->BackupPath(), QStringLiteral("/tmp/sicherung"));
    EXPECT_NE(options->ReportPath(), fehlt);
    EXPECT_EQ(ReadAll(FDatei), vorher);
    // -1 is the kind for a switched-off proxy, stored by the same click that was refused for the
    // folder.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Eigenschaft = 'Proxy.Art' AND "
                                    "Mitarbeiter = 0")),
              QStringLiteral("-1"));
}

TEST_F(OptionenFormTest, OkWithoutChangeWritesNoFileAndAChangeIsWritten) {
    Login(QStringLiteral("Bert"));
    const std::unique_ptr<TOptions> options = Optionen();
    // Compared byte for byte, so even a rewritten file with the same values but another layout
    // would be noticed.
    const QByteArray vorher = ReadAll(FDatei);
    {
        const auto form = Dialog(*options);
        form->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        EXPECT_EQ(form->result(), int(mrOk));
        EXPECT_EQ(ReadAll(FDatei), vorher);
    }
    // The block above has destroyed the first dialog; this one starts again from the same options.
    const auto form = Dialog(*options);
    form->findChild<QLineEdit*>(QStringLiteral("edtSerienBriefPath"))->setText(QStringLiteral("/srv/briefe"));
    form->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    EXPECT_EQ(form->result(), int(mrOk));
    EXPECT_EQ(options->SerienBriefPath(), QStringLiteral("/srv/briefe"));
    // The value is in the options object and on disk once the click has returned, with no separate
    // save by the caller.
    EXPECT_TRUE(ReadAll(FDatei).contains("/srv/briefe"));
    EXPECT_TRUE(FUi.Calls().empty()) << FUi.Transcript().toStdString();
}

// Goes the way of a user, with mouse and keys, where the test before sets the text directly. It
// proves that the field can be reached, typed into and confirmed.
TEST_F(OptionenFormTest, AFolderTypedOnTheClickedPageIsWrittenByTheButton) {
    Login(QStringLiteral("Bert"));
    const std::unique_ptr<TOptions> options = Optionen();
    const auto form = Dialog(*options);
    ShowActive(*form);
    SaveShot(*form, QStringLiteral("optionen"));
    auto* pfad = form->findChild<QLineEdit*>(QStringLiteral("edtSerienBriefPath"));
    ASSERT_TRUE(pfad);
    QTabWidget& seiten = Seiten(*form);
    int seite = 0;
    // The page is found by asking which one contains the field, so the test survives a change in
    // the order of the pages.
    while (seite < seiten.count() && !seiten.widget(seite)->isAncestorOf(pfad))
        ++seite;
    ASSERT_LT(seite, seiten.count());
    // If the page is already open, a click on its tab would prove nothing, so another page is
    // shown first.
    if (seite == seiten.currentIndex())
        seiten.setCurrentIndex(seite == 0 ? 1 : 0);
    // A tab has no widget of its own; the click goes to the tab bar, at the centre of the tab's
    // rectangle.
    QTest::mouseClick(seiten.tabBar(), Qt::LeftButton, Qt::NoModifier, seiten.tabBar()->tabRect(seite).center());
    ASSERT_EQ(seiten.currentIndex(), seite) << "the click on the tab shows its page";
    ClickAndType(pfad, QStringLiteral("/srv/briefe"));
    ClickButton(form->findChild<QPushButton*>(QStringLiteral("btnOk")));
    EXPECT_EQ(form->result(), int(mrOk));
    EXPECT_EQ(options->SerienBriefPath(), QStringLiteral("/srv/briefe"));
    EXPECT_TRUE(ReadAll(FDatei).contains("/srv/briefe"));
    EXPECT_TRUE(FUi.Calls().empty()) << FUi.Transcript().toStdString();
}

// The school page, reached by a click on its tab past the expert question: it shows the number of the global file,
// takes only digits typed, and "Ok" writes the number there at once, for the tool as well; the statistics folder
// that was the old number's default follows.
TEST_F(OptionenFormTest, TheSchoolPageChangesTheSchoolNumberInTheGlobalFile) {
    {
        // Adds the number to the file the fixture has already written; it has to be there before
        // the options are read.
        TIniFile ini(FDatei);
        ini.WriteString(QStringLiteral("Schule"), QStringLiteral("Schulnummer"), QStringLiteral("123"));
        ini.UpdateFile();
    }
    Login(QStringLiteral("Anna"));
    const std::unique_ptr<TOptions> options = Optionen();
    // The default folder carries the number filled up to five digits: 123 becomes 00123.
    ASSERT_EQ(options->StatistikExportDir(), QDir::homePath() + QStringLiteral("/EXC00123/"));
    const auto form = Dialog(*options);
    ShowActive(*form);
    QTabWidget& seiten = Seiten(*form);
    QTest::mouseClick(seiten.tabBar(), Qt::LeftButton, Qt::NoModifier, seiten.tabBar()->tabRect(6).center());
    ASSERT_EQ(seiten.currentIndex(), 6);
    // One switch of page, one question; the default answer mrOk lets the page stay open.
    ASSERT_EQ(FWarnungen.size(), 1);
    EXPECT_TRUE(FWarnungen[0].startsWith(QStringLiteral("Experten Optionen|Die Schulnummer bestimmt")));
    auto* nummer = form->findChild<QLineEdit*>(QStringLiteral("edtSchulnummer"));
    EXPECT_EQ(nummer->text(), QStringLiteral("123"));
    SaveShot(*form, QStringLiteral("optionen-schule"));
    // Typed key by key, so the field's filter sees each character: the x is dropped and 44404
    // remains. The old 123 is replaced, not extended.
    ClickAndType(nummer, QStringLiteral("44x404"));
    EXPECT_EQ(nummer->text(), QStringLiteral("44404")) << "only digits are taken";
    ClickButton(form->findChild<QPushButton*>(QStringLiteral("btnOk")));
    EXPECT_EQ(form->result(), int(mrOk));
    EXPECT_EQ(options->Schulnummer(), QStringLiteral("44404"));
    EXPECT_TRUE(options->Testschulnummer());
    // A new TIniFile reads the number from disk, independent of what the options object remembers.
    EXPECT_EQ(TIniFile(FDatei).ReadString(QStringLiteral("Schule"), QStringLiteral("Schulnummer"), QString()),
              QStringLiteral("44404"));
    // The folder follows because it was still the default of the old number. 44404 already has
    // five digits and is used as it is.
    EXPECT_EQ(options->StatistikExportDir(), QDir::homePath() + QStringLiteral("/EXC44404/"));
    // Separate options with the tool's program kind on the same file find the number too, so it is
    // not kept for the main program alone.
    TOptions werkzeug(npVerkoTool, QStringList{QStringLiteral("/config=") + FDatei});
    werkzeug.Read();
    EXPECT_EQ(werkzeug.Schulnummer(), QStringLiteral("44404"));
    EXPECT_TRUE(FUi.Calls().empty()) << FUi.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
