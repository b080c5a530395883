// The photo file-name dialog on the seeded settings of the test server: a configuration applied with its pattern
// and example, the read-only rule of the two built-in configurations and OK's saving, new and deleted
// configurations, and the selection OK stores.
#include "reports/ui/FileNameForm.h"
#include "ReportErstellenTestSupport.h"
#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

namespace verko::test {
namespace {

// SchuelerNachname stands in the list twice, so six entries name five fields. The first test's
// count of 5 holds because the dialog gives a repeated name one row.
const QStringList kFileNameFelder = {"SchulformKuerzel",     "SchuelerNachname", "SchuelerRufname",
                                     "SchuelerGeburtsdatum", "SchuelerOPNV",     "SchuelerNachname"};

class FileNameFormTest : public ::testing::Test {
protected:
    // The dialog gets pointers to the fixture's store, ui and rechte, so these must outlive it.
    // Two dialogs in one test share them: what the first saves, the second finds. Init runs before
    // the dialog is handed out, as it brings the field names.
    std::unique_ptr<TFormFileName> Dialog() {
        auto dialog = std::make_unique<TFormFileName>(nullptr, store, &ui, &rechte);
        dialog->Init(kFileNameFelder);
        return dialog;
    }
    template <class T> static T* Teil(TFormFileName& d, const char* name) { return Child<T>(&d, name); }
    // Gives null for an unknown object name. The callers use the result unchecked, so renaming an
    // action in the dialog crashes these tests instead of failing them.
    static QAction* Aktion(TFormFileName& d, const char* name) {
        return d.findChild<QAction*>(QString::fromLatin1(name));
    }
    // Reads through a new tConfig on the same database instead of through store, so the answer is
    // what was written and not what store may hold in memory. The entries come back joined by "|".
    QString Gespeichert(const char* name) {
        tConfig frisch(SqlParamsFor(db), nullptr);
        return frisch.GetAsStringList(QString::fromUtf8(name)).join('|');
    }

    // Declared before store, whose initializer already needs the database; destruction runs the
    // other way round.
    TestDatabase db;
    tConfig store{SqlParamsFor(db), nullptr};
    // Right 3 lets a built-in configuration be overwritten. A test takes it away by emptying
    // Rechte.
    ReportErstellenRechte rechte{{3}};
    ScriptedUserInteraction ui;
};

TEST_F(FileNameFormTest, TheSelectedConfigurationWithItsPatternAndExample) {
    auto dialog = Dialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Definition Foto-Dateinamen"));
    EXPECT_EQ(dialog->property("HelpContext").toInt(), 114);
    EXPECT_EQ(Teil<QComboBox>(*dialog, "cbKonfigListe")->currentText(), QStringLiteral("Standard"));
    // Parentheses mark the fields left out of the pattern. The chosen ones come first in pattern
    // order, the others follow in the order of kFileNameFelder.
    EXPECT_EQ(ReportErstellenListe(Teil<QListWidget>(*dialog, "fldChkList")),
              QStringList({"SchuelerNachname", "SchuelerRufname", "(SchulformKuerzel)", "(SchuelerGeburtsdatum)",
                           "(SchuelerOPNV)"}));
    EXPECT_EQ(Teil<QLineEdit>(*dialog, "edTrennzeichen")->text(), QStringLiteral("-"));
    EXPECT_EQ(Teil<QLineEdit>(*dialog, "edDatumFormat")->text(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(Teil<QPlainTextEdit>(*dialog, "memoDateiname")->toPlainText(),
              QStringLiteral("<SchuelerNachname>-<SchuelerRufname>.jpg"));
    EXPECT_EQ(Teil<QPlainTextEdit>(*dialog, "memoBeispiel")->toPlainText(), QStringLiteral("Meier-Klaus.jpg"));
    // The dialog's format writes the month as "mm", Qt writes it as "MM", hence the different
    // spelling of the same format here.
    EXPECT_EQ(Teil<QLabel>(*dialog, "lblDatumBeispiel")->text(), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_TRUE(Teil<QCheckBox>(*dialog, "cbAusblenden")->isEnabled());
    dialog->show();
    verko::test::Screenshot(*dialog, QStringLiteral("i56-foto-dateinamen"));

    // The other built-in configuration: the birth date from today, "_" and no hiding switch.
    Teil<QComboBox>(*dialog, "cbKonfigListe")->setCurrentText(QStringLiteral("Verkehrsgemeinschaft-Dallmoor"));
    EXPECT_EQ(Teil<QPlainTextEdit>(*dialog, "memoBeispiel")->toPlainText(),
              QStringLiteral("Meier_Klaus_%1.jpg").arg(QDate::currentDate().toString("yyyyMMdd")));
    EXPECT_FALSE(Teil<QCheckBox>(*dialog, "cbAusblenden")->isEnabled());
    // Changing the date format changes the example at once.
    auto* datum = Teil<QLineEdit>(*dialog, "edDatumFormat");
    // Without the selection the typed letters would join the old format instead of replacing it.
    datum->selectAll();
    QTest::keyClicks(datum, QStringLiteral("yy"));
    EXPECT_EQ(Teil<QPlainTextEdit>(*dialog, "memoBeispiel")->toPlainText(),
              QStringLiteral("Meier_Klaus_%1.jpg").arg(QDate::currentDate().toString("yy")));
    dialog->hide();

    // A second dialog on the same selection lists every field once.
    auto zweiter = Dialog();
    EXPECT_EQ(Teil<QListWidget>(*zweiter, "fldChkList")->count(), 5);
}

TEST_F(FileNameFormTest, BuiltInConfigurationsAreSavedOnlyByOkAfterTheQuestion) {
    auto dialog = Dialog();
    QAction* speichern = Aktion(*dialog, "actFeldlisteSpeichern");
    QAction* loeschen = Aktion(*dialog, "actFeldlisteLoeschen");
    EXPECT_FALSE(speichern->isEnabled());
    EXPECT_FALSE(loeschen->isEnabled());
    auto* trenner = Teil<QLineEdit>(*dialog, "edTrennzeichen");
    trenner->selectAll();
    QTest::keyClicks(trenner, QStringLiteral("_"));
    EXPECT_FALSE(speichern->isEnabled()) << "read-only";
    // The answer has to be queued before OK, which asks its question while it runs.
    ui.Answer(TUserAnswer::Yes);
    dialog->OK();
    EXPECT_EQ(dialog->result(), int(mrOk));
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, QStringLiteral("Feldliste überschreiben?"));
    EXPECT_EQ(ui.Calls()[0].caption, QStringLiteral("Feldliste \"Standard\" speichern?"));
    // The chosen fields come first, then the settings as Name="value". Just the separator differs
    // from what the dialog showed at the start.
    EXPECT_EQ(Gespeichert("FotoFilename_Standard"), QStringLiteral("SchuelerNachname|SchuelerRufname|"
                                                                   "Trennzeichen=\"_\"|DatumFormat=\"dd.mm.yyyy\"|"
                                                                   "Ausblenden=\"False\""));
    // The selection is stored as the full key with its prefix, not as the name shown in the combo
    // box.
    EXPECT_EQ(store.GetAsString(QStringLiteral("FotoFilename_Selected")), QStringLiteral("FotoFilename_Standard"));

    // Without right 3: the warning, nothing written, the selection stored all the same.
    rechte.Rechte = {};
    auto ohneRecht = Dialog();
    Teil<QComboBox>(*ohneRecht, "cbKonfigListe")->setCurrentText(QStringLiteral("Verkehrsgemeinschaft-Dallmoor"));
    // Ticking one more field gives OK a change to save; without it the missing right would not
    // come into play.
    ReportErstellenMarkiere(Teil<QListWidget>(*ohneRecht, "fldChkList"), QStringLiteral("SchuelerOPNV"));
    ohneRecht->OK();
    // Filtering by Warn leaves out the question the first dialog asked, which is still in the
    // record of ui.
    EXPECT_EQ(ui.Texts(TUserCallKind::Warn),
              QStringList({"Sie haben keine Berechtigung die\r\nFeldliste \"Verkehrsgemeinschaft-Dallmoor\" zu "
                           "überschreiben."}));
    EXPECT_FALSE(Gespeichert("FotoFilename_Verkehrsgemeinschaft-Dallmoor").contains("OPNV"));
    EXPECT_EQ(Gespeichert("FotoFilename_Selected"), QStringLiteral("FotoFilename_Verkehrsgemeinschaft-Dallmoor"));
}

TEST_F(FileNameFormTest, NewConfigurationsSavedDeletedAndNeverSelectedAsNew) {
    auto dialog = Dialog();
    auto* combo = Teil<QComboBox>(*dialog, "cbKonfigListe");
    combo->setCurrentIndex(0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("- Neu -"));
    auto* felder = Teil<QListWidget>(*dialog, "fldChkList");
    // The new configuration goes on from what Standard showed. With SchuelerRufname taken out and
    // SchuelerOPNV put in, SchuelerNachname and SchuelerOPNV remain, and the value saved below
    // still has the "-" and the date format.
    ReportErstellenMarkiere(felder, QStringLiteral("SchuelerRufname"), false);
    ReportErstellenMarkiere(felder, QStringLiteral("SchuelerOPNV"));
    Teil<QCheckBox>(*dialog, "cbAusblenden")->click();
    // Queued before the trigger, because saving under "- Neu -" asks for a name.
    ui.EnterText(QStringLiteral("Bus"));
    Aktion(*dialog, "actFeldlisteSpeichern")->trigger();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Bus"));
    // A configuration lives in two places: its name in the FotoFilename list and its content under
    // FotoFilename_ plus that name. Saving and deleting must change both.
    EXPECT_EQ(Gespeichert("FotoFilename"), QStringLiteral("Bus|Standard|Verkehrsgemeinschaft-Dallmoor"));
    EXPECT_EQ(Gespeichert("FotoFilename_Bus"), QStringLiteral("SchuelerNachname|SchuelerOPNV|Trennzeichen=\"-\"|"
                                                              "DatumFormat=\"dd.mm.yyyy\"|Ausblenden=\"True\""));
    EXPECT_TRUE(Aktion(*dialog, "actFeldlisteLoeschen")->isEnabled());
    ui.Answer(TUserAnswer::Yes);
    Aktion(*dialog, "actFeldlisteLoeschen")->trigger();
    EXPECT_EQ(combo->currentText(), QStringLiteral("- Neu -"));
    EXPECT_EQ(Gespeichert("FotoFilename"), QStringLiteral("Standard|Verkehrsgemeinschaft-Dallmoor"));
    // Counts the rows directly, since a row left behind with an empty value could look the same as
    // a deleted one through Gespeichert.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM konfig WHERE Eigenschaft = 'FotoFilename_Bus'").toInt(), 0);

    // OK on "- Neu -" keeps the configuration the photo export uses.
    dialog->OK();
    EXPECT_EQ(Gespeichert("FotoFilename_Selected"), QStringLiteral("FotoFilename_Standard"));
    // The last recorded call is still the question about deleting, so OK on "- Neu -" asked
    // nothing.
    EXPECT_EQ(ui.Calls().back().caption, QStringLiteral("Feldliste \"Bus\" löschen?"));
}

} // namespace
} // namespace verko::test
