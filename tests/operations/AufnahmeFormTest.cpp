// The admission wizard offscreen on the test server: pupils from the list without group into a new group, one
// pupil into an existing combined class with its level, the checks and the cancelled date question, a failed save
// ending with mrAbort, and the date dialog's origins and date.
#include "operations/AufnahmeForm.h"
#include "OperationsTestSupport.h"
#include "operations/FormAufnahmeDatum.h"
#include "persistence/CatalogueDbTest.h"

#include "model/Herkunft.h"
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "support/ScriptedUserInteraction.h"
#include "support/Screenshot.h"
#include "support/UserInput.h"
#include "support/TabellenStand.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// School years 10 (2014/15), 20 (2015/16, running) and 30 (2016/17), each with a Hauptschule branch; branch 21
// holds 5a and the combined class 5k. Anna and Ben have no group; Cem is in 5a.
class AufnahmeFormTest : public CatalogueDbTest {
protected:
    // Runs before each test. The options receive the address and login of the test database, so
    // that program code which connects by the options reaches the same data that Exec writes here.
    // The rows go in from the referenced tables to the referring ones: school type, year, branch,
    // group, person, pupil, yearly record.
    AufnahmeFormTest() {
        const TestServer& server = Db().Server();
        TOptions& options = Options();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(Db().Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);

        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        // The origins are the schema's own, 99001 "01" and 99002 "02" among them.
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0), "
             "(20, 0, '2015/16', 1), (30, 0, '2016/17', 0)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10), "
             "(21, 0, 31, 20), (31, 0, 31, 30)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (211, 0, '5a', 5, 21, 0, 0), (212, 0, '5k', 5, 21, 1, 0)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'A', 'w'), "
             "(1002, 'Ben', 'B', 'm'), (1003, 'Cem', 'C', 'm')");
        Exec("INSERT INTO schueler (Id, Bemerkungen) VALUES (1001, 'neu'), (1002, ''), (1003, '')");
        // GruppeId -1 marks the placeholder record of a pupil without group. Records 5001 and 5002
        // are such placeholders, 5003 ties Cem to 5a. Many checks below count the rows with -1 to
        // see who is still waiting.
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status) VALUES "
             "(5001, 0, 1001, -1, 0), (5002, 0, 1002, -1, 0), (5003, 0, 1003, 211, 0)");
        // The teacher list is set to clean by hand; this set-up inserts no teachers.
        AppData().LehrerListe()->SetObjectState(posClean);
        umgebung.Ui = &ui;
        // Each switching of the wait display is recorded in order, so a finished run must read
        // true, false.
        umgebung.Warteanzeige = [this](bool an) { warten << an; };
    }

    // Builds a wizard whose date question is answered by the fixture instead of a dialog. The
    // answer is 20 August 2015 with origin 99002, and the return value is read from antworten at
    // the moment of asking, so a test can switch between confirming and cancelling on the same
    // form.
    std::unique_ptr<TAufnahmeForm> Form() {
        auto form = std::make_unique<TAufnahmeForm>(nullptr, umgebung);
        form->SetDatumFrage([this](QWidget*, TDateTime& datum, THerkunft*& herkunft) {
            ++fragen;
            datum = TDateTime::EncodeDate(2015, 8, 20);
            herkunft = AppData().FindHerkunft(TOID(99002));
            return antworten;
        });
        return form;
    }
    // Finds a widget by object name and type. A wrong name and a wrong type both give null and are
    // reported with the name.
    template <class T> static T* Kind(QWidget& form, const char* name) {
        T* kind = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(kind, nullptr) << name;
        return kind;
    }
    static QStringList Texte(const QListWidget& liste) {
        QStringList texte;
        for (int i = 0; i < liste.count(); ++i)
            texte << liste.item(i)->text();
        return texte;
    }

    ScriptedUserInteraction ui;
    TAssistentUmgebung umgebung;
    QList<bool> warten;
    bool antworten = true;
    int fragen = 0;
};

TEST_F(AufnahmeFormTest, PupilsFromTheListIntoANewGroup) {
    auto form = Form();
    form->Oeffnen();
    auto* quelle = Kind<QTreeWidget>(*form, "SrcList");
    // Anna and Ben are offered; Cem already has a record in group 211 and is left out.
    ASSERT_EQ(quelle->topLevelItemCount(), 2) << "only the pupils without group";
    EXPECT_EQ(Kind<QTreeWidget>(*form, "DstList")->columnCount(), 1);
    EXPECT_FALSE(Kind<QPushButton>(*form, "btnWeiter")->isEnabled());
    Kind<QPushButton>(*form, "btnAlleHinzufuegen")->click();
    OperationsScreenshot(*form, "AufnahmeFormAuswahl");
    form->Weiter();
    ASSERT_EQ(form->Seite(), TAufnahmeForm::sZiel);
    auto* gliederungen = Kind<QListWidget>(*form, "SchulgliederungListe");
    // The branch of 2014/15 is missing, because that year lies before the one marked Aktuell = 1.
    // Each text joins the name of the year and the short form of the school type.
    EXPECT_EQ(Texte(*gliederungen), (QStringList{QStringLiteral("2015/16 - HS"), QStringLiteral("2016/17 - HS")}))
        << "from the running year on";
    // The first branch is preselected, so its groups are listed without a click. This is branch
    // 21, where the new group is looked for after the save.
    EXPECT_EQ(gliederungen->currentRow(), 0);
    EXPECT_EQ(Texte(*Kind<QListWidget>(*form, "GruppenListe")),
              (QStringList{QStringLiteral("5a"), QStringLiteral("5k (Kombikl.)")}));
    // The grade field starts with 1 and is not changed here, so the new group is expected with
    // Jahrgangsstufe = 1.
    EXPECT_EQ(Kind<QLineEdit>(*form, "edtJahrgangsstufe")->text(), QStringLiteral("1"));
    EXPECT_TRUE(Kind<QPushButton>(*form, "btnZurueck")->isEnabled());
    // No target is chosen yet. Admission becomes possible once the new-group option is set and a
    // name is typed.
    EXPECT_FALSE(Kind<QPushButton>(*form, "btnAufnehmen")->isEnabled());
    Kind<QRadioButton>(*form, "rbNeueGruppe")->setChecked(true);
    Kind<QLineEdit>(*form, "edtNeuerName")->setText(QStringLiteral("1a"));
    ASSERT_TRUE(Kind<QPushButton>(*form, "btnAufnehmen")->isEnabled());
    OperationsScreenshot(*form, "AufnahmeFormZiel");

    form->Aufnehmen();
    EXPECT_EQ(form->result(), int(mrOk));
    EXPECT_EQ(ui.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Die Aufnahme wurde erfolgreich durchgeführt.")});
    // The wait display was switched on once and off again after the save.
    EXPECT_EQ(warten, (QList<bool>{true, false}));
    // The new group's Id is not known beforehand, so it is looked up by name, grade and branch,
    // which also proves that these three were stored.
    const QString neu = Scalar("SELECT Id FROM gruppe WHERE Bezeichnung = '1a' AND Jahrgangsstufe = 1 AND "
                               "SchulgliederungId = 21");
    ASSERT_FALSE(neu.isEmpty());
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(SchuelerId ORDER BY SchuelerId) FROM jahrgangsdaten WHERE GruppeId = " + neu),
              QStringLiteral("1001,1002"));
    // No placeholder is left over: the two pupils have their group record in place of the old one,
    // not beside it.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = -1"), QStringLiteral("0"));
    // Date and origin of the scripted answer end up on each admitted pupil, for Anna as
    // "1001:99002:2015-08-20". Cem, Id 1003, was not admitted and is left out of the query.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, HerkunftId, DATE(Aufnahmedatum)) ORDER BY Id) FROM "
                     "schueler WHERE Id < 1003"),
              QStringLiteral("1001:99002:2015-08-20,1002:99002:2015-08-20"));
}

TEST_F(AufnahmeFormTest, OnePupilIntoAnExistingCombinedClassAtTheChosenLevel) {
    TSchuelerOhneZuordnungListe& liste = *AppData().SchuelerListe();
    // The pupil handed to the wizard must come from the loaded list, so the list is read before
    // Ben is looked up.
    liste.ReadPK();
    TSchueler* ben = liste.Find(TOID(1002));
    ASSERT_NE(ben, nullptr);
    auto form = Form();
    form->Oeffnen(*ben);
    // With a pupil given, the wizard opens on the target page. There is no selection page to
    // return to, hence the disabled back button.
    EXPECT_EQ(form->Seite(), TAufnahmeForm::sZiel);
    EXPECT_FALSE(Kind<QPushButton>(*form, "btnZurueck")->isEnabled());
    EXPECT_EQ(Kind<QGroupBox>(*form, "rgKombi")->title(), QStringLiteral("neue Jg-Stufe des Schülers"));
    auto* gruppen = Kind<QListWidget>(*form, "GruppenListe");
    // Row 1 is 5k, the combined class, and choosing it brings up the panel with the levels.
    gruppen->setCurrentRow(1);
    // The form is not shown in this test, so isVisible would be false for each child. isHidden
    // asks whether the widget itself was hidden, which works without a window.
    ASSERT_FALSE(Kind<QWidget>(*form, "pnlKombi")->isHidden());
    // The three levels lie around the grade of the group: for 5k with grade 5 they are 4, 5 and 6.
    // The middle one, the group's own grade, is preselected.
    auto* stufe6 = Kind<QRadioButton>(*form, "rbKombi2");
    EXPECT_EQ(stufe6->text(), QStringLiteral("6"));
    EXPECT_TRUE(Kind<QRadioButton>(*form, "rbKombi1")->isChecked());
    stufe6->setChecked(true);
    form->Aufnehmen();
    EXPECT_EQ(form->result(), int(mrOk));
    // The chosen level is stored in the yearly record, giving "1002:6". CONCAT_WS skips NULL, so
    // IFNULL puts a dash where a level was not written and makes that visible.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', SchuelerId, IFNULL(Jahrgangsstufe, '-'))) FROM jahrgangsdaten "
                     "WHERE GruppeId = 212"),
              QStringLiteral("1002:6"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = -1"), QStringLiteral("1")) << "Anna waits";
}

TEST_F(AufnahmeFormTest, TheChecksLeaveTheWizardOpen) {
    auto form = Form();
    form->Oeffnen();
    // click() does nothing on a disabled button, so the button is enabled by hand to make the move
    // independent of when the selection is noticed.
    Kind<QPushButton>(*form, "btnHinzufuegen")->setEnabled(true);
    Kind<QTreeWidget>(*form, "SrcList")->topLevelItem(0)->setSelected(true);
    Kind<QPushButton>(*form, "btnHinzufuegen")->click();
    form->Weiter();
    // With this, the scripted date question counts as cancelled, although it still fills in date
    // and origin.
    antworten = false;
    Kind<QListWidget>(*form, "GruppenListe")->setCurrentRow(0);
    form->Aufnehmen();
    // The question was reached once, so the target was accepted, and the cancel ended the attempt
    // without any message.
    EXPECT_EQ(fragen, 1);
    EXPECT_TRUE(ui.Calls().empty()) << "a cancelled date question admits nobody";
    antworten = true;
    Kind<QListWidget>(*form, "GruppenListe")->setCurrentRow(-1);
    // The current row and the selection are separate states of a list widget; both are cleared so
    // that no group counts as chosen.
    Kind<QListWidget>(*form, "GruppenListe")->clearSelection();
    form->Aufnehmen();
    Kind<QRadioButton>(*form, "rbNeueGruppe")->setChecked(true);
    // Each round breaks one rule while the others hold: "5a" with grade 0 meets an existing name,
    // "6x" with 14 exceeds the range, and the blank name with grade 0 is a missing name. The
    // method is called directly, so its own checks answer even where the button may be disabled.
    for (const char* name : {"5a", "6x", " "}) {
        Kind<QLineEdit>(*form, "edtNeuerName")->setText(QLatin1String(name));
        Kind<QLineEdit>(*form, "edtJahrgangsstufe")->setText(QLatin1String(*name == '6' ? "14" : "0"));
        form->Aufnehmen();
    }
    EXPECT_EQ(
        ui.Texts(TUserCallKind::Warn),
        (QStringList{QStringLiteral("Es ist keine Gruppe ausgewählt, in die die Schüler aufgenommen werden sollen."),
                     QStringLiteral("Eine Gruppe mit der Bezeichnung \"5a\" existiert bereits."),
                     QStringLiteral("Die Jahrgangsstufe muss zwischen 0 und 13 liegen."),
                     QStringLiteral("Für die neu anzulegende Gruppe wurde kein Name angegeben.")}))
        << "grade 0 passes";
    // A result of 0 means that the dialog was not closed, so the user can correct the input. Both
    // placeholders are still there.
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = -1"), QStringLiteral("2"));
}

TEST_F(AufnahmeFormTest, AFailedSaveEndsWithAbort) {
    auto form = Form();
    form->Oeffnen();
    Kind<QPushButton>(*form, "btnAlleHinzufuegen")->click();
    form->Weiter();
    Kind<QListWidget>(*form, "GruppenListe")->setCurrentRow(0);
    // The row changes after the wizard has read it, as if another user had saved Ben. The
    // UpdateCount read earlier no longer matches 9, and the save fails.
    Exec("UPDATE person SET UpdateCount = 9 WHERE Id = 1002");
    form->Aufnehmen();
    EXPECT_EQ(form->result(), int(mrAbort));
    ASSERT_EQ(ui.Texts(TUserCallKind::Error).size(), 1);
    // The rest of the text comes from the underlying error, so just the fixed first line is
    // compared.
    EXPECT_TRUE(ui.Texts(TUserCallKind::Error)
                    .first()
                    .startsWith(QStringLiteral("Bei der Aufnahme ist ein Fehler aufgetreten.\r\n")));
    // The wait display is switched off after a failure as well; otherwise it would stay on behind
    // the error message.
    EXPECT_EQ(warten, (QList<bool>{true, false}));
    // The one record in 5a is Cem's. Anna's data had no conflict, yet she is not admitted either:
    // the save takes the pupils together or not at all.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = 211"), QStringLiteral("1"));
}

// The target page as the user drives it: clicks on groups and branches choose them, the combined-class panel
// follows the clicked group, and "Aufnehmen" follows each click.
TEST_F(AufnahmeFormTest, TheTargetListsFollowMouseClicks) {
    auto form = Form();
    form->Oeffnen();
    Kind<QPushButton>(*form, "btnAlleHinzufuegen")->click();
    form->Weiter();
    form->show();
    // Mouse events need a window that is really on screen, so the test waits for it before the
    // first click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* gliederungen = Kind<QListWidget>(*form, "SchulgliederungListe");
    auto* gruppen = Kind<QListWidget>(*form, "GruppenListe");
    auto* aufnehmen = Kind<QPushButton>(*form, "btnAufnehmen");
    auto* kombi = Kind<QWidget>(*form, "pnlKombi");
    const QStringList in21{QStringLiteral("5a"), QStringLiteral("5k (Kombikl.)")};

    // One click and the state expected after it: the groups listed, whether admission is possible,
    // and whether the level panel is shown.
    struct Schritt {
        const char* name;
        QListWidget* liste;
        int zeile;
        QStringList gruppen;
        bool aufnehmen, kombi;
    };
    // The steps build on each other. Choosing 5k enables admission and shows the levels; changing
    // to the branch of 2016/17 empties the list and drops the choice. Going back lists the groups
    // again but does not restore the choice, so the button stays disabled until 5a is clicked.
    const Schritt schritte[] = {
        {"the combined class", gruppen, 1, in21, true, true},
        {"another branch, without groups", gliederungen, 1, {}, false, false},
        {"back to the first branch", gliederungen, 0, in21, false, false},
        {"a plain group", gruppen, 0, in21, true, false},
    };
    for (const Schritt& s : schritte) {
        KlickeEintrag(*s.liste, s.zeile);
        EXPECT_EQ(ListenTexte(*gruppen), s.gruppen) << s.name;
        EXPECT_EQ(aufnehmen->isEnabled(), s.aufnehmen) << s.name;
        EXPECT_EQ(!kombi->isHidden(), s.kombi) << s.name;
    }

    // The last step left 5a chosen, so this click admits Anna and Ben beside Cem, which gives the
    // three Ids below.
    QTest::mouseClick(aufnehmen, Qt::LeftButton);
    EXPECT_EQ(form->result(), int(mrOk));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(SchuelerId ORDER BY SchuelerId) FROM jahrgangsdaten WHERE GruppeId = 211"),
              QStringLiteral("1001,1002,1003"));
    form->close();
}

// Another workstation deletes the chosen group between the wizard's read and its save: nothing is written (the
// pupils keep their placeholder records), and the concurrency message is shown.
TEST_F(AufnahmeFormTest, ATargetGroupDeletedSinceTheReadWritesNothing) {
    auto form = Form();
    form->Oeffnen();
    Kind<QPushButton>(*form, "btnAlleHinzufuegen")->click();
    form->Weiter();
    Kind<QListWidget>(*form, "GruppenListe")->setCurrentRow(1);
    // The row vanishes behind the wizard's back while 5k is still shown and chosen in its list.
    Exec("DELETE FROM gruppe WHERE Id = 212");
    // The snapshot is taken after the deletion, so the deletion itself does not count as a
    // difference and any later change must come from the save.
    const QStringList vorher = TabellenStand(Db());

    form->Aufnehmen();

    EXPECT_EQ(form->result(), int(mrAbort));
    EXPECT_EQ(ui.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Bei der Aufnahme ist ein Fehler aufgetreten.\r\n") +
                          cConcurrentDataModificationText});
    EXPECT_EQ(TabellenStand(Db()), vorher);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = -1"), QStringLiteral("2"));
}

TEST_F(AufnahmeFormTest, TheDateDialogOffersTheOriginsAndKeepsTheDate) {
    // The dialog takes its starting date from this global value, so it is set before the dialog is
    // built.
    AppData().SetGlobalAufnahmeDatum(TDateTime::EncodeDate(2015, 8, 3));
    TFormAufnahmeDatum dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Schülerdaten XML-Import"));
    auto* herkuenfte = Kind<QComboBox>(dialog, "cbHerkuenfte");
    ASSERT_EQ(herkuenfte->count(), 23);
    EXPECT_EQ(herkuenfte->itemText(0), QStringLiteral("01 - Grundschule"));
    // The first origin is preselected, so Herkunft() gives an object without any choice by the
    // user.
    EXPECT_EQ(dialog.Herkunft()->OID(), TOID(99001));
    EXPECT_EQ(dialog.Datum(), TDateTime::EncodeDate(2015, 8, 3));
    // This changes the date inside the dialog only; the global date follows when the dialog ends
    // with mrOk.
    dialog.SetDatum(TDateTime::EncodeDate(2015, 8, 4));
    OperationsScreenshot(dialog, "FormAufnahmeDatum");
    // Ending with cancel keeps 3 August as the global date. The same dialog is then ended with
    // mrOk, and its 4 August is taken over, so the result code alone makes the difference.
    dialog.done(mrCancel);
    EXPECT_EQ(AppData().GlobalAufnahmeDatum(), TDateTime::EncodeDate(2015, 8, 3));
    dialog.done(mrOk);
    EXPECT_EQ(AppData().GlobalAufnahmeDatum(), TDateTime::EncodeDate(2015, 8, 4));
}

// The combined-class levels as the user chooses them: the group clicked, a level clicked, the arrow keys moving the
// choice, and "Aufnehmen" clicked; the level reached by the keys is the pupil's.
TEST_F(AufnahmeFormTest, TheCombinedClassLevelFollowsClicksAndArrowKeys) {
    TSchuelerOhneZuordnungListe& liste = *AppData().SchuelerListe();
    liste.ReadPK();
    TSchueler* ben = liste.Find(TOID(1002));
    ASSERT_NE(ben, nullptr);
    auto form = Form();
    form->Oeffnen(*ben);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    KlickeEintrag(*Kind<QListWidget>(*form, "GruppenListe"), 1);
    ASSERT_FALSE(Kind<QWidget>(*form, "pnlKombi")->isHidden());
    Screenshot(*form, QStringLiteral("aufnahme-kombi"));
    auto* stufe4 = Kind<QRadioButton>(*form, "rbKombi0");
    auto* stufe5 = Kind<QRadioButton>(*form, "rbKombi1");
    auto* stufe6 = Kind<QRadioButton>(*form, "rbKombi2");
    EXPECT_EQ(QStringList({stufe4->text(), stufe5->text(), stufe6->text()}),
              QStringList({QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
    ClickButton(stufe4);
    EXPECT_TRUE(stufe4->isChecked());
    // The arrow keys act on the focused widget, so the test stops here if the click did not bring
    // the focus to level 4.
    ASSERT_TRUE(stufe4->hasFocus());
    QTest::keyClick(stufe4, Qt::Key_Right);
    // The first key moves the focus on to level 5, so the second one is sent to whichever widget
    // has the focus now. Starting from 4, two steps reach 6.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(stufe6->isChecked()) << "two steps to the right";
    QTest::mouseClick(Kind<QPushButton>(*form, "btnAufnehmen"), Qt::LeftButton);
    EXPECT_EQ(form->result(), int(mrOk));
    // The stored level is 6, the one reached by the keys, and neither the preselected 5 nor the
    // clicked 4.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', SchuelerId, IFNULL(Jahrgangsstufe, '-'))) FROM jahrgangsdaten "
                     "WHERE GruppeId = 212"),
              QStringLiteral("1002:6"));
    form->close();
}

} // namespace
} // namespace verko::test
