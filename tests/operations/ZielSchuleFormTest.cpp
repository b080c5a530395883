// The next-school dialog offscreen over catalogues on the test server: its entries, the properties in and out,
// the school form found from the next school's name, the check box enabling the fields, and the closing check.
#include "operations/ZielSchuleForm.h"
#include "OperationsTestSupport.h"
#include "persistence/CatalogueDbTest.h"

#include "controls/DateEdit.h"
#include "model/AbschlussArt.h"
#include "model/Schulform.h"
#include "model/SchulformenListe.h"
#include "shell/AustauschBefehle.h"
#include "shell/DialogTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// School forms HS, RS and the deleted OS; the neighbouring schools "RS Nordstadt" and "HS Am Bach"; two final
// qualifications, one of them deleted.
class ZielSchuleFormTest : public CatalogueDbTest {
protected:
    // The rows go in before the form is built and shown, because the tests expect them in its
    // combo boxes without a reload. The deleted rows are there to be left out: school form 33 and
    // qualification 52 must not be offered.
    ZielSchuleFormTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel, Deleted) VALUES "
             "(31, 'Hauptschule', 3, 'HS', 0), (32, 'Realschule', 4, 'RS', 0), (33, 'Orientierungsstufe', 2, "
             "'OS', 1)");
        Exec("INSERT INTO nachbarschulen (Id, Schulformname, VonNach) VALUES (41, 'RS Nordstadt', ''), "
             "(42, 'HS Am Bach', '')");
        // Besides the schema's own qualifications (99202 "Hauptschulabschluss"), a deleted one of the school.
        Exec("INSERT INTO abschlussart (Id, Bezeichnung, Kennzahl, Deleted) VALUES (52, 'Alter Abschluss', '9', 1)");
        // The form gets the scripted interaction, so its messages are recorded for the tests to
        // read and no real message box stops the run.
        form = std::make_unique<TZielSchuleForm>(nullptr, &ui);
        form->show();
    }
    // Finds a child by type and object name, so renaming a widget in the form breaks these tests.
    // ASSERT macros need a function returning void, which is why a missing child is recorded with
    // EXPECT and nullptr is returned.
    template <class T> T* Kind(const char* name) {
        T* kind = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(kind, nullptr) << name;
        return kind;
    }
    static QStringList Texte(const QComboBox& combo) {
        QStringList texte;
        for (int i = 0; i < combo.count(); ++i)
            texte << combo.itemText(i);
        return texte;
    }
    // Returns the catalogue's own object, because the form's school form is compared by pointer.
    // An unknown id gives nullptr, which the form takes as the empty entry.
    TSchulform* Schulform(int id) {
        for (TSchulform* s : *AppData().Schulformen())
            if (s->OID() == TOID(id))
                return s;
        return nullptr;
    }

    // Declared before the form and therefore destroyed after it, since the form was given its
    // address.
    ScriptedUserInteraction ui;
    std::unique_ptr<TZielSchuleForm> form;
};

TEST_F(ZielSchuleFormTest, OpensWithTheCataloguesAndNothingChosen) {
    EXPECT_EQ(form->windowTitle(), "XML Export");
    // School forms are listed by short name, after an empty entry that stands for no choice.
    EXPECT_EQ(Texte(*Kind<QComboBox>("cbNachSchulform")), (QStringList{"", "HS", "RS"}));
    // The schools come in alphabetical order, not by Id: "RS Nordstadt" has the lower one. This
    // list has no empty entry.
    EXPECT_EQ(Texte(*Kind<QComboBox>("cbNachschule")), (QStringList{"HS Am Bach", "RS Nordstadt"}));
    // The empty entry, then the qualifications as the catalogue reads them, without the deleted one.
    const QStringList abschluesse =
        QStringList{""} + Scalar("SELECT GROUP_CONCAT(Bezeichnung ORDER BY Id SEPARATOR '|') FROM abschlussart "
                                 "WHERE Deleted = 0")
                              .split(u'|');
    // One empty entry plus ten qualifications that are not deleted. The fixed number keeps the
    // comparison from passing on a query that returned too little.
    ASSERT_EQ(abschluesse.size(), 11);
    EXPECT_EQ(Texte(*Kind<QComboBox>("cbAbschluss")), abschluesse);
    EXPECT_EQ(form->NachSchuleBezeichnung(), "");
    EXPECT_EQ(form->NachSchulform(), nullptr);
    EXPECT_EQ(form->Abgangsdatum(), TDateTime::Today());
    EXPECT_FALSE(form->WerteEintragen());
    // Enabled until the check box is first toggled.
    EXPECT_TRUE(Kind<QComboBox>("cbNachschule")->isEnabled());
    EXPECT_TRUE(Kind<QLabel>("lblAbschlussHinweis")->isVisible());
    OperationsScreenshot(*form, "ZielSchuleForm");
}

// The name is set before the school form because setting a name can choose a school form by
// itself; in the other order a name beginning with a short name could replace the explicit choice.
// "Gymnasium Süd" is not among the neighbouring schools, so the field also has to take free text.
TEST_F(ZielSchuleFormTest, PropertiesGoInAndComeBack) {
    form->SetNachSchuleBezeichnung(QStringLiteral("Gymnasium Süd"));
    form->SetNachSchulform(Schulform(32));
    form->SetAbgangsdatum(TDateTime::EncodeDate(2016, 7, 31));
    form->SetSchuelerName(QStringLiteral("Anna A"));
    form->SetAbschluss(AppData().FindAbschlussArt(TOID(99202)));
    EXPECT_EQ(form->NachSchuleBezeichnung(), "Gymnasium Süd");
    EXPECT_EQ(form->NachSchulform(), Schulform(32));
    EXPECT_EQ(form->Abgangsdatum(), TDateTime::EncodeDate(2016, 7, 31));
    EXPECT_EQ(form->windowTitle(), "XML Export (Anna A)");
    EXPECT_EQ(Kind<QComboBox>("cbAbschluss")->currentText(), "Hauptschulabschluss");
    // The hint is shown while no qualification is chosen and goes as soon as one is set.
    EXPECT_FALSE(Kind<QLabel>("lblAbschlussHinweis")->isVisible());

    // Blank texts clear, nullptr is the empty entry, 0 is today; a deleted school form is not offered and leaves the
    // selection.
    form->SetNachSchulform(Schulform(33));
    // Keeping Realschule tells a school form that is not offered apart from nullptr, which empties
    // the selection in the steps below.
    EXPECT_EQ(form->NachSchulform(), Schulform(32));
    form->SetNachSchuleBezeichnung(QStringLiteral("   "));
    form->SetNachSchulform(nullptr);
    form->SetAbgangsdatum(TDateTime());
    form->SetAbschluss(nullptr);
    EXPECT_EQ(form->NachSchuleBezeichnung(), "");
    EXPECT_EQ(form->NachSchulform(), nullptr);
    EXPECT_EQ(form->Abgangsdatum(), TDateTime::Today());
    EXPECT_EQ(Kind<QComboBox>("cbAbschluss")->currentIndex(), 0);
}

// The part before the first blank has to equal a short name exactly; otherwise the selection stays
// as it is. "RSNord" has no blank and is no short name, and "rs klein" differs in case. The rows
// build on each other: the last three expect HS only because the row "HS" left it selected.
TEST_F(ZielSchuleFormTest, TheNextSchoolsNameChoosesTheSchoolFormItBeginsWith) {
    struct Fall {
        const char* text;
        const char* schulform; // expected short name after typing
    } faelle[] = {
        {"RS Nordstadt", "RS"}, {"HS", "HS"}, {"Gymnasium am See", "HS"}, {"RSNord", "HS"}, {"rs klein", "HS"},
    };
    // Starting on HS makes the first row prove a real change to RS.
    form->SetNachSchulform(Schulform(31));
    for (const Fall& f : faelle) {
        form->SetNachSchuleBezeichnung(QString::fromUtf8(f.text));
        EXPECT_EQ(Kind<QComboBox>("cbNachSchulform")->currentText(), f.schulform) << f.text;
    }
    EXPECT_EQ(TZielSchuleForm::SchulformPraefix(QStringLiteral("HS Am Bach")), "HS");
}

// The fields start enabled although the box is not ticked, so it takes two clicks, on and off
// again, to see them disabled. The third click leaves the box ticked for the closing check.
TEST_F(ZielSchuleFormTest, TheCheckBoxEnablesTheFieldsAndNeedsASchoolFormToClose) {
    auto* haken = Kind<QCheckBox>("cbWerteEintragen");
    haken->click();
    haken->click();
    for (const char* name : {"cbNachschule", "cbNachSchulform", "dtpAbgangsdatum"})
        EXPECT_FALSE(Kind<QWidget>(name)->isEnabled()) << name;
    haken->click();
    for (const char* name : {"cbNachschule", "cbNachSchulform", "dtpAbgangsdatum"})
        EXPECT_TRUE(Kind<QWidget>(name)->isEnabled()) << name;

    // Neither button closes without a school form.
    Kind<QPushButton>("btnOK")->click();
    Kind<QPushButton>("btnAbbrechen")->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ui.Texts(TUserCallKind::Warn),
              (QStringList{"Bitte Schulform der nächsten Schule festlegen!",
                           "Bitte Schulform der nächsten Schule festlegen!"}));
    // Asks the form for its focus widget, which Qt keeps even when the window is not the active
    // one; this test does not activate it.
    EXPECT_EQ(form->focusWidget(), Kind<QWidget>("cbNachSchulform"));

    // Setting the name is enough to pass the check, because "HS Am Bach" selects school form HS.
    form->SetNachSchuleBezeichnung(QStringLiteral("HS Am Bach"));
    Kind<QPushButton>("btnOK")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrOk);
    EXPECT_TRUE(form->WerteEintragen());
    EXPECT_EQ(form->NachSchulform(), Schulform(31));
}

// No school form is chosen in either round, yet no message appears: the check depends on the
// ticked box. The form is shown again for the second button, so the result read afterwards is that
// of btnAbbrechen.
TEST_F(ZielSchuleFormTest, WithoutTheCheckBoxEitherButtonCloses) {
    for (const char* knopf : {"btnOK", "btnAbbrechen"}) {
        form->show();
        Kind<QPushButton>(knopf)->click();
        EXPECT_FALSE(form->isVisible()) << knopf;
    }
    EXPECT_EQ(form->result(), mrCancel);
    EXPECT_TRUE(ui.Calls().empty());
}

// Anzeigen fills the dialog from angaben, runs it modally and writes the values back into the same
// object, returning whether it was accepted.
TEST_F(ZielSchuleFormTest, TheCommandsDialogComesFilledFromThePupilAndGivesItsValuesBack) {
    TZielSchuleAngaben angaben;
    angaben.NachSchule = QStringLiteral("RS Nordstadt");
    angaben.NachSchulform = Schulform(32);
    angaben.Abgangsdatum = TDateTime::EncodeDate(2016, 7, 31);
    angaben.SchuelerName = QStringLiteral("Adler, Anna");
    angaben.Abschluss = AppData().FindAbschlussArt(TOID(99202));
    // Registered before the call, because Anzeigen does not return until the dialog is closed.
    OnModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "XML Export (Adler, Anna)");
        EXPECT_EQ(d->findChild<QComboBox*>("cbNachSchulform")->currentText(), "RS");
        EXPECT_FALSE(d->findChild<QLabel*>("lblAbschlussHinweis")->isVisible());
        d->findChild<QCheckBox*>("cbWerteEintragen")->click();
        d->findChild<QPushButton*>("btnOK")->click();
        // If OK was refused, the dialog is rejected here so that the modal loop ends and the test
        // fails on the result instead of hanging.
        if (d->isVisible())
            d->reject();
    });
    ASSERT_TRUE(TZielSchuleForm::Anzeigen(nullptr, angaben, &ui));
    EXPECT_TRUE(angaben.WerteEintragen);
    EXPECT_EQ(angaben.NachSchulform, Schulform(32));
    EXPECT_EQ(angaben.Abgangsdatum, TDateTime::EncodeDate(2016, 7, 31));

    OnModal([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(TZielSchuleForm::Anzeigen(nullptr, angaben, &ui));
}

// Real key events go to whichever widget has the focus, so the form is shown as the active window
// first. The typed name takes effect when Tab leaves the field, and the date has to be taken over
// by Enter although the focus never leaves it.
TEST_F(ZielSchuleFormTest, TheNameAndTheDateTypedAfterTheClickedCheckBoxAreTakenByEnter) {
    ShowActive(*form);
    ClickButton(Kind<QCheckBox>("cbWerteEintragen"));
    ASSERT_TRUE(form->WerteEintragen());
    auto* schule = Kind<QComboBox>("cbNachschule");
    QTest::mouseClick(schule->lineEdit(), Qt::LeftButton);
    RetypeIntoFocus(QStringLiteral("RS Am Wall"));
    KeyIntoFocus(Qt::Key_Tab);
    EXPECT_EQ(Kind<QComboBox>("cbNachSchulform")->currentText(), "RS") << "found from the typed name";
    // The Tab reason makes the date field act as if reached by keyboard, so the typed date
    // replaces the one shown.
    Kind<TDateEdit>("dtpAbgangsdatum")->setFocus(Qt::TabFocusReason);
    TypeIntoFocus(QStringLiteral("31.07.2016"));
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible()) << "Enter is OK";
    EXPECT_EQ(form->result(), mrOk);
    EXPECT_EQ(form->NachSchuleBezeichnung(), "RS Am Wall");
    EXPECT_EQ(form->NachSchulform(), Schulform(32));
    EXPECT_EQ(form->Abgangsdatum(), TDateTime::EncodeDate(2016, 7, 31));
    // No call at all is expected; on failure the transcript shows which message came up.
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

// The leaving date reached by Tab and typed over the shown one, ended by Enter (OK): an impossible date keeps the
// dialog open with the field's message and the focus in it; a short form is read as the frames read it.
TEST_F(ZielSchuleFormTest, TheTypedLeavingDateIsRefusedOrTakenAsTyped) {
    ShowActive(*form);
    ClickButton(Kind<QCheckBox>("cbWerteEintragen"));
    QTest::mouseClick(Kind<QComboBox>("cbNachschule")->lineEdit(), Qt::LeftButton);
    RetypeIntoFocus(QStringLiteral("RS Am Wall"));
    KeyIntoFocus(Qt::Key_Tab);
    // The first Tab goes from the school's name to the school form, this one on to the date.
    KeyIntoFocus(Qt::Key_Tab);
    auto* datum = Kind<QWidget>("dtpAbgangsdatum");
    ASSERT_EQ(QApplication::focusWidget(), datum) << "Tab past the school form reaches the date";
    // June has 30 days, so this text has the right form but names no date. The message quotes it
    // as typed and comes as an error, whereas the missing school form is a warning.
    TypeIntoFocus(QStringLiteral("31.06.16"));
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_TRUE(form->isVisible()) << "no date, no OK";
    EXPECT_EQ(ui.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Abgangsdatum: Ungültiges Datum: \"31.06.16\"")});
    EXPECT_EQ(QApplication::focusWidget(), datum);
    // Replaces the refused text. A month of one digit and a year of two are accepted: 31.7.16
    // becomes 31 July 2016.
    RetypeIntoFocus(QStringLiteral("31.7.16"));
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrOk);
    EXPECT_EQ(form->Abgangsdatum(), TDateTime::EncodeDate(2016, 7, 31));
}

} // namespace
} // namespace verko::test
