// The school number at the first start, on options files of their own: the question comes while the global file
// knows no number (also after the local default login was written), takes digits only, may be left empty for later,
// and either answer is written to the global file, so that it comes once; the tool reads what was answered.
#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"
#include "support/UserInput.h"

#include "base/IniFile.h"
#include "model/Options.h"
#include "shell/ErsteEinrichtung.h"
#include "shell/ModalDialog.h"
#include "shell/SchulnummerDialog.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

class SchulnummerErsterStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FHeim.isValid());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "VERKO_MACHINE_CONFIG_DIR"})
            FAlt.append({name, qgetenv(name)});
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHeim.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(FHeim.filePath("data")));
        qputenv("VERKO_MACHINE_CONFIG_DIR", QFile::encodeName(FHeim.filePath("machine/Verko")));
    }
    void TearDown() override {
        for (const auto& [name, wert] : FAlt)
            qputenv(name, wert);
    }
    static std::unique_ptr<TOptions> Lesen(TKHXProgram art = npVerko) {
        auto options = std::make_unique<TOptions>(art);
        options->Read();
        return options;
    }
    QString Global() const { return FHeim.filePath("data/Verko/Verko.ini"); }
    QString GespeicherteNummer() const {
        return TIniFile(Global()).ReadString(QStringLiteral("Schule"), QStringLiteral("Schulnummer"), "<fehlt>");
    }
    // The question answered as the user does: the keys typed into the field, then the button clicked.
    static void Beantworten(const QString& tasten, const char* knopf, QString* gesehen = nullptr) {
        OnModal([=](QDialog* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("SchulnummerDialog"));
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Schulnummer"));
            auto* feld = Child<QLineEdit>(dialog, "edSchulnummer");
            EXPECT_EQ(dialog->focusWidget(), feld) << "the field has the focus";
            QTest::keyClicks(feld, tasten);
            if (gesehen)
                *gesehen = feld->text();
            Screenshot(*dialog, QStringLiteral("schulnummer-erster-start"));
            ClickButton(Child<QPushButton>(dialog, knopf));
        });
    }

    QTemporaryDir FHeim;
    QList<std::pair<const char*, QByteArray>> FAlt;
};

TEST_F(SchulnummerErsterStartTest, TheFirstStartAsksOnceForDigitsAndWritesTheGlobalFile) {
    {
        std::unique_ptr<TOptions> options = Lesen();
        EXPECT_FALSE(options->SchulnummerErfasst());
        // The workstation's default login is written first; it must not answer the question.
        ASSERT_TRUE(TErsteEinrichtung::Einrichten(*options));
        EXPECT_EQ(GespeicherteNummer(), QStringLiteral("<fehlt>"));
        QString gesehen;
        Beantworten(QStringLiteral("12a3-45"), "btnOk", &gesehen);
        EXPECT_TRUE(TSchulnummerDialog::BeimErstenStart(*options));
        EXPECT_EQ(gesehen, QStringLiteral("12345")) << "only digits are taken";
        EXPECT_EQ(options->Schulnummer(), QStringLiteral("12345"));
        EXPECT_EQ(options->StatistikExportDir(), QDir::homePath() + QStringLiteral("/EXC12345/"))
            << "the statistics folder follows the number";
    }
    EXPECT_EQ(GespeicherteNummer(), QStringLiteral("12345"));
    std::unique_ptr<TOptions> wieder = Lesen();
    EXPECT_EQ(wieder->Schulnummer(), QStringLiteral("12345"));
    EXPECT_FALSE(TSchulnummerDialog::BeimErstenStart(*wieder)) << "asked once";
    EXPECT_EQ(Lesen(npVerkoTool)->Schulnummer(), QStringLiteral("12345")) << "the tool reads the same file";
}

TEST_F(SchulnummerErsterStartTest, LeftForLaterTheNumberStaysEmptyAndIsNotAskedAgain) {
    struct TFall {
        const char* name;
        const char* knopf;
        QString tasten;
    } const faelle[] = {
        {"\"Später\"", "btnSpaeter", QStringLiteral("4711")},
        {"OK on the empty field", "btnOk", QString()},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(Global());
        std::unique_ptr<TOptions> options = Lesen();
        Beantworten(f.tasten, f.knopf);
        EXPECT_TRUE(TSchulnummerDialog::BeimErstenStart(*options));
        EXPECT_EQ(options->Schulnummer(), QString());
        EXPECT_EQ(GespeicherteNummer(), QString());
        EXPECT_TRUE(Lesen()->SchulnummerErfasst());
        EXPECT_FALSE(TSchulnummerDialog::BeimErstenStart(*Lesen()));
    }
}

} // namespace
} // namespace verko::test
