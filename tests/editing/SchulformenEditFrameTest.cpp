// The school-forms dialog: the saved presets revived or marked by the check box (without a database), the question
// about the years still using a form answered Yes and No for switching off and for deleting, the two-digit code,
// and on the test server a new preset made and removed, the forms and presets saved together, and a save refused by the
// validation with both lists kept for a reset, and presets the server refuses after the forms were stored reported,
// kept changed and written by the next save.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/SchulformenEditForm.h"
#include "editing/SchulformenEditFrame.h"
#include "model/Schule.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// Two forms run by saved presets (OBS used by the branch of "2023/24"), one not run.
class SchulformenOhneDbTest : public ::testing::Test {
protected:
    SchulformenOhneDbTest() {
        for (const auto& [id, kennzahl, name, kuerzel] :
             {std::tuple{10, 7, "Oberschule", "OBS"}, {11, 12, "Gymnasium", "GYM"}, {12, 3, "Grundschule", "GS"}}) {
            auto form = std::make_unique<TSchulform>();
            form->OID() = TOID(id);
            form->SetKennzahl(kennzahl);
            form->SetBezeichnung(QString::fromUtf8(name));
            form->SetKuerzel(QString::fromUtf8(kuerzel));
            form->SetObjectState(posClean);
            formen.Add(std::move(form));
        }
        formen.SetObjectState(posClean);
        for (const auto& [id, form] : {std::pair{20, 10}, {21, 11}}) {
            auto vorgabe = std::make_unique<TSchulformVorgaben>();
            vorgabe->OID() = TOID(id);
            vorgabe->SetSchulformId(TOID(form));
            vorgabe->SetObjectState(posClean);
            vorgaben.Add(std::move(vorgabe));
        }
        vorgaben.SetObjectState(posClean);
        auto jahr = std::make_unique<TSchuljahr>();
        jahr->OID() = TOID(30);
        jahr->SetBezeichnung(QStringLiteral("2023/24"));
        auto gliederung = std::make_unique<TSchulgliederung>();
        gliederung->SetSchulformId(TOID(10));
        gliederung->SetObjectState(posClean);
        jahr->Schulgliederungen()->Add(std::move(gliederung));
        jahr->Schulgliederungen()->SetObjectState(posClean);
        jahr->SetObjectState(posClean);
        jahre.Add(std::move(jahr));
        jahre.SetObjectState(posClean);
        frame.SetSchulformVorgaben(&vorgaben);
        frame.SetSchuljahrListe(&jahre);
        frame.SetSchulformenListe(&formen);
    }
    ~SchulformenOhneDbTest() override {
        // Nothing is saved here: the lists take back their state without a question.
        frame.Zuruecksetzen();
        frame.SetContent(nullptr);
    }
    TSchulform& Form(qint64 id) { return *static_cast<TSchulform*>(formen.Find(TOID(id))); }
    TSchulformVorgaben* Vorgabe(qint64 form) { return vorgaben.FindFromSchulform(&Form(form)); }

    TSchulformenListe formen;
    TSchulformVorgabensListe vorgaben;
    TSchuljahrListe jahre;
    ScriptedUserInteraction user;
    TSchulformenEditFrame frame{&user};
};

TEST_F(SchulformenOhneDbTest, TheCheckBoxRevivesOrRemovesThePresets) {
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(&Form(10)), 1), QStringLiteral("07"));
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(&Form(11)), 1), QStringLiteral("12"));

    // A saved preset is marked and revived, never doubled.
    frame.AuswahlSetzen(Form(11), false);
    ASSERT_TRUE(Vorgabe(11));
    EXPECT_EQ(Vorgabe(11)->ObjectState(), posDelete);
    EXPECT_FALSE(frame.IstAusgewaehlt(Form(11)));
    EXPECT_TRUE(frame.IstGeaendert());
    frame.AuswahlSetzen(Form(11), true);
    EXPECT_EQ(Vorgabe(11)->ObjectState(), posUpdate);
    EXPECT_EQ(Vorgabe(11)->OID(), TOID(21));
    EXPECT_EQ(vorgaben.Count(), 2);

    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();

    // The reset brings back the presets with the forms.
    frame.AuswahlSetzen(Form(11), false);
    frame.Zuruecksetzen();
    EXPECT_TRUE(frame.IstAusgewaehlt(Form(11)));
    EXPECT_FALSE(frame.IstGeaendert());
}

TEST_F(SchulformenOhneDbTest, TheYearsStillUsingAFormAreAskedAbout) {
    const QString frage = QStringLiteral("Die Schulform \"Oberschule\" wird weiterhin in folgenden Schuljahren "
                                         "verwendet werden,\r\nsteht jedoch im Schulgliederungsdialog nicht mehr zur "
                                         "Auswahl.\r\n\r\n2023/24\r\n\r\nWollen Sie fortfahren?");
    struct Case {
        const char* name;
        TUserAnswer antwort;
        bool ausgewaehlt;
    };
    for (const Case& c : {Case{"No keeps it run", TUserAnswer::No, true}, Case{"Yes", TUserAnswer::Yes, false}}) {
        user.Answer(c.antwort);
        frame.AuswahlSetzen(Form(10), false);
        ASSERT_FALSE(user.Calls().empty()) << c.name;
        EXPECT_EQ(user.Calls().back().caption, QStringLiteral("abhängige Schuljahre")) << c.name;
        EXPECT_EQ(user.Calls().back().text, frage) << c.name;
        EXPECT_EQ(user.Calls().back().defaultButton, TUserAnswer::No) << c.name;
        EXPECT_EQ(frame.IstAusgewaehlt(Form(10)), c.ausgewaehlt) << c.name;
        frame.Zuruecksetzen();
    }

    // Deleting asks too; anything but Yes keeps the form.
    user.Answer(TUserAnswer::No);
    frame.Tree().SetFocusedNode(frame.NodeOf(&Form(10)));
    frame.Tree().SetSelected(frame.NodeOf(&Form(10)), true);
    frame.EintragLoeschenAusfuehren();
    EXPECT_FALSE(Form(10).Deleted());
    EXPECT_EQ(TSchulformenEditFrame::SchuljahreMitSchulform(jahre, Form(11)), QStringList());
}

class SchulformenEditTest : public EditingDbTest {
protected:
    SchulformenEditTest() {
        Exec("INSERT INTO schulform (Id, UpdateCount, Bezeichnung, Kennzahl, Kuerzel) VALUES "
             "(10, 0, 'Oberschule', 7, 'OBS'), (11, 0, 'Gymnasium', 12, 'GYM')");
        Exec("INSERT INTO schulformvorgaben (Id, UpdateCount, Schulform) VALUES (20, 0, 10)");
        liste = AppData().Schulformen();
    }
    TSchulform& Form(qint64 id) { return *static_cast<TSchulform*>(liste->Find(TOID(id))); }

    ScriptedUserInteraction user;
    TSchulformenListe* liste = nullptr;
};

TEST_F(SchulformenEditTest, FormsAndPresetsAreSavedTogetherAndAFailedSaveKeepsThem) {
    TSchulformenEditForm form(&user);
    TSchulformenEditFrame& frame = form.frmSchulformen();
    frame.SetSchulformenListe(liste);
    form.show();
    EXPECT_TRUE(frame.IstAusgewaehlt(Form(10)));
    EXPECT_FALSE(frame.IstAusgewaehlt(Form(11)));
    // A form not run gets a new preset, which goes again when it is switched off.
    frame.AuswahlSetzen(Form(11), true);
    TSchulformVorgabensListe& vorgaben = *AppData().Schule()->SchulformVorgaben();
    ASSERT_TRUE(vorgaben.FindFromSchulform(&Form(11)));
    EXPECT_EQ(vorgaben.FindFromSchulform(&Form(11))->ObjectState(), posCreate);
    frame.AuswahlSetzen(Form(11), false);
    EXPECT_FALSE(vorgaben.FindFromSchulform(&Form(11)));
    frame.AuswahlSetzen(Form(11), true);
    Form(10).SetBezeichnung(QStringLiteral("Oberschule Aurich"));
    form.AktualisiereBefehle();
    ASSERT_TRUE(form.btnSpeichern->isEnabled());
    form.btnSpeichern->click();
    EXPECT_EQ(Scalar("SELECT Bezeichnung FROM schulform WHERE Id = 10"), QStringLiteral("Oberschule Aurich"));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Schulform ORDER BY Schulform) FROM schulformvorgaben WHERE NOT Deleted"),
              QStringLiteral("10,11"));
    EXPECT_FALSE(frame.IstGeaendert());

    // A form without short name is refused: nothing written, both lists still changed until the reset.
    Form(11).SetKuerzel(QString());
    frame.AuswahlSetzen(Form(10), false);
    form.AktualisiereBefehle();
    form.btnSpeichern->click();
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].kind, TUserCallKind::Error);
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Schulform \"Gymnasium\": Es wurde kein Kürzel angegeben."));
    EXPECT_EQ(Scalar("SELECT Kuerzel FROM schulform WHERE Id = 11"), QStringLiteral("GYM"));
    EXPECT_TRUE(frame.IstGeaendert());
    form.btnZuruecksetzen->click();
    EXPECT_EQ(Form(11).Kuerzel(), QStringLiteral("GYM"));
    EXPECT_TRUE(frame.IstAusgewaehlt(Form(10)));
    form.InhaltAbschliessen();
}

TEST_F(SchulformenEditTest, AClickOnTheCheckBoxAndATypedShortNameAreSavedByTheButton) {
    TSchulformenEditForm form(&user);
    TSchulformenEditFrame& frame = form.frmSchulformen();
    frame.SetSchulformenListe(liste);
    ShowActive(form);
    SaveShot(form, QStringLiteral("schulformen"));
    auto& tree = frame.Tree();
    ClickCheckBox(tree, tree.Model().IndexOf(frame.NodeOf(&Form(11)), 0));
    EXPECT_TRUE(frame.IstAusgewaehlt(Form(11))) << "the click on the box runs the form";
    const int kuerzel = 3;
    ASSERT_EQ(tree.Model().headerData(kuerzel, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Kürzel"));
    DoubleClickCell(tree, tree.Model().IndexOf(frame.NodeOf(&Form(11)), kuerzel));
    RetypeIntoFocus(QStringLiteral("Gy"));
    KeyIntoFocus(Qt::Key_Return);
    ClickButton(form.btnSpeichern);
    EXPECT_EQ(Scalar("SELECT Kuerzel FROM schulform WHERE Id = 11"), QStringLiteral("Gy"));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Schulform ORDER BY Schulform) FROM schulformvorgaben WHERE NOT Deleted"),
              QStringLiteral("10,11"));
    form.InhaltAbschliessen();
}

TEST_F(SchulformenEditTest, PresetsTheServerRefusesAreReportedAndKeptForTheNextSave) {
    TSchulformenEditForm form(&user);
    TSchulformenEditFrame& frame = form.frmSchulformen();
    frame.SetSchulformenListe(liste);
    ShowActive(form);
    auto& tree = frame.Tree();
    const auto formAuswaehlen = [&] { ClickCheckBox(tree, tree.Model().IndexOf(frame.NodeOf(&Form(11)), 0)); };
    Form(10).SetBezeichnung(QStringLiteral("Oberschule Aurich"));
    formAuswaehlen();
    ASSERT_TRUE(frame.IstAusgewaehlt(Form(11)));
    Exec("CREATE TRIGGER sperre BEFORE INSERT ON schulformvorgaben FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'gesperrt'");
    const auto gespeichert = [this] {
        return Scalar("SELECT CONCAT((SELECT Bezeichnung FROM schulform WHERE Id = 10), ' ', (SELECT "
                      "GROUP_CONCAT(Schulform ORDER BY Schulform) FROM schulformvorgaben WHERE NOT Deleted))");
    };

    // The forms are stored, the presets are not: the office reads both, and the presets stay changed.
    ClickButton(form.btnSpeichern);
    ASSERT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[0].kind, TUserCallKind::Error);
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Auswahl der Schulformen konnte nicht gespeichert werden: eine Prüfung in der Datenbank "
                             "hat die Änderung abgelehnt (\"gesperrt\")\nGespeichert ist: Schulformen.\nNicht "
                             "gespeichert ist: Auswahl der Schulformen. Es wird beim nächsten Speichern nachgeholt."));
    EXPECT_EQ(gespeichert(), QStringLiteral("Oberschule Aurich 10"));
    EXPECT_TRUE(frame.IstGeaendert());
    EXPECT_TRUE(form.btnSpeichern->isEnabled());

    // A reset goes back to what is stored: the new name stays, the unsaved preset goes.
    ClickButton(form.btnZuruecksetzen);
    EXPECT_EQ(Form(10).Bezeichnung(), QStringLiteral("Oberschule Aurich"));
    EXPECT_FALSE(frame.IstAusgewaehlt(Form(11)));
    EXPECT_FALSE(frame.IstGeaendert());

    // Without the trigger the next save writes the preset.
    formAuswaehlen();
    Exec("DROP TRIGGER sperre");
    ClickButton(form.btnSpeichern);
    EXPECT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
    EXPECT_EQ(gespeichert(), QStringLiteral("Oberschule Aurich 10,11"));
    EXPECT_FALSE(frame.IstGeaendert());
    form.InhaltAbschliessen();
}

// Two stored presets revived with their boxes in one go both reach the database with one save.
TEST_F(SchulformenEditTest, FormsRunAgainWithTheirBoxesAreAllStoredByOneSave) {
    Exec("UPDATE schulformvorgaben SET Deleted = 1 WHERE Id = 20");
    Exec("INSERT INTO schulformvorgaben (Id, UpdateCount, Schulform, Deleted) VALUES (21, 0, 11, 1)");
    TSchulformenEditForm form(&user);
    TSchulformenEditFrame& frame = form.frmSchulformen();
    frame.SetSchulformenListe(liste);
    ShowActive(form);
    auto& tree = frame.Tree();
    ASSERT_FALSE(frame.IstAusgewaehlt(Form(10)));
    ASSERT_FALSE(frame.IstAusgewaehlt(Form(11)));
    for (qint64 id : {10, 11})
        ClickCheckBox(tree, tree.Model().IndexOf(frame.NodeOf(&Form(id)), 0));
    ASSERT_TRUE(frame.IstAusgewaehlt(Form(10)));
    ASSERT_TRUE(frame.IstAusgewaehlt(Form(11)));

    ClickButton(form.btnSpeichern);
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Deleted) ORDER BY Id) FROM schulformvorgaben"),
              QStringLiteral("20:0,21:0"));
    EXPECT_FALSE(frame.IstGeaendert());
    form.InhaltAbschliessen();
}

} // namespace
} // namespace verko::test
