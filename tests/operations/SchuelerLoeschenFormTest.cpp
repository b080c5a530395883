// The deletion of pupils without a group and the group-wise take-back of group changes offscreen on the test
// server: the entries, counter, selection buttons and sorting; two pupils deleted with all they own by the
// caller's save; a failure at the second stopping there; the questions declined; the take-back of a fixture group
// with its report, the No that keeps the dialog open, and a group whose pupils all left.
#include "operations/SchuelerLoeschenForm.h"
#include "OperationsTestSupport.h"
#include "persistence/CatalogueDbTest.h"

#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/ModelExceptions.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"
#include "model/VerkoLog.h"
#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TabellenStand.h"
#include "support/UserInput.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// Opens the dialog on a test database in its two modes and compares the stored rows before and
// after. Deletion takes two steps: the dialog only marks pupils in the shared list of AppData(),
// and the rows go when the test calls Save() on that list. Taking back a group change writes to
// the database within the dialog call. The fixture replaces questions, warning and report list by
// recorders with prepared answers, so an answer has to be set before the click or call that asks
// for it. A derived fixture adds the group records for the second mode.
class SchuelerLoeschenFormTest : public CatalogueDbTest {
protected:
    SchuelerLoeschenFormTest() {
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(Db())));
        umgebung.Ui = &ui;
        umgebung.Params = [this] { return SqlParamsFor(Db()); };
        // Records the title first and then the lines, so a report of one line leaves two entries
        // in gezeigt.
        umgebung.Meldungsliste = [this](QWidget*, const QStringList& zeilen, const QString& titel, int) {
            gezeigt << titel << zeilen;
            return int(mrOk);
        };
        // Each warning adds two strings, caption and text, which is why the tests count in twos.
        // The answer is read from the field when the warning is asked, so a test may change it
        // after the form is built.
        warnung = [this](const QString& caption, const QString& text) {
            gewarnt << caption << text;
            return warnungAntwort;
        };
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (100, '22/23', 0), (200, '23/24', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (110, 10, 100), (210, 10, 200)");
        // 5a belongs to 22/23, while 6a and 6b belong to the current year 23/24. The move from 5a
        // to 6a is the group change that the derived fixture records.
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '5a', 5, 110), "
             "(211, '6a', 6, 210), (212, '6b', 6, 210)");
        Exec("INSERT INTO kurs (Id, Bezeichnung, SchulgliederungId) VALUES (701, 'D1', 210)");
        Exec("INSERT INTO attributtyp (Id, Bezeichnung) VALUES (81, 'Bus')");
        Exec("INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (91, 'Lernen')");
    }
    ~SchuelerLoeschenFormTest() override {
        // The test databases are reused; a trigger would outlive the case.
        Exec("DROP TRIGGER IF EXISTS keine_loeschung");
        // The log was set up with the parameters of this fixture's database, so it is removed
        // together with the fixture.
        SetVerkoLog(nullptr);
    }

    // Anna, Ben and Cem without group, each with a year record, an enrolment, a special need, an attribute value
    // and an address.
    void OhneGruppe() {
        // The ids run in parallel: everything ending in 1 belongs to Anna, in 2 to Ben and in 3 to
        // Cem, so the strings of Reste() can be read by their last digit.
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Arndt', 'w'), "
             "(1002, 'Ben', 'Berg', 'm'), (1003, 'Cem', 'Celik', 'm')");
        // Two remarks and one NULL give the sorting of the remark column an empty value to place.
        Exec("INSERT INTO schueler (Id, Bemerkungen) VALUES (1001, 'zieht um'), (1002, 'Ausland'), (1003, NULL)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, -1, 0), "
             "(5002, 1002, -1, 0), (5003, 1003, -1, 0)");
        // Enrolments and special needs hang on the year record, not on the pupil, so a deletion
        // has to reach them through jahrgangsdaten.
        Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId) VALUES (6001, 5001, 701), (6002, 5002, 701), "
             "(6003, 5003, 701)");
        Exec("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (6101, 5001, 91), "
             "(6102, 5002, 91), (6103, 5003, 91)");
        Exec("INSERT INTO attributwert (Id, TypId, SchuelerId, Wert) VALUES (6201, 81, 1001, 'ja'), "
             "(6202, 81, 1002, 'ja'), (6203, 81, 1003, 'ja')");
        Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz) VALUES (6301, 1001, 'A-Weg', 1), "
             "(6302, 1002, 'B-Weg', 1), (6303, 1003, 'C-Weg', 1)");
    }
    // The ids of each table that still hold rows of the fixture's pupils, as "table:ids".
    QString Reste() const {
        QStringList reste;
        const std::pair<const char*, const char*> tabellen[] = {
            {"person", "Id"},          {"schueler", "Id"},           {"jahrgangsdaten", "SchuelerId"},
            {"attributwert", "SchuelerId"}, {"adresse", "PersonId"}};
        // GROUP_CONCAT over no rows gives NULL; IFNULL turns it into an empty text, so an emptied
        // table reads "person:".
        for (const auto& [tabelle, spalte] : tabellen)
            reste << QString::fromLatin1(tabelle) + u':' +
                         Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(%1 ORDER BY %1), '') FROM %2 WHERE %1 "
                                               "BETWEEN 1001 AND 1003")
                                    .arg(QLatin1String(spalte), QLatin1String(tabelle)));
        // These two tables have no column with the pupil's id, so they are read whole; in these
        // tests only OhneGruppe() fills them.
        reste << QStringLiteral("belegung:") + Scalar("SELECT IFNULL(GROUP_CONCAT(Id ORDER BY Id), '') FROM belegung");
        reste << QStringLiteral("jgdsonderpaed:") +
                     Scalar("SELECT IFNULL(GROUP_CONCAT(Id ORDER BY Id), '') FROM jgdsonderpaed");
        return reste.join(' ');
    }
    // Takes any widget, so it serves the form itself as well as the dialog pointer that OnModal
    // hands over.
    static QTreeWidget* Liste(QWidget& form) { return Child<QTreeWidget>(&form, "lvSchueler"); }
    static QStringList Namen(QWidget& form) {
        QStringList namen;
        for (int i = 0; i < Liste(form)->topLevelItemCount(); ++i)
            namen << Liste(form)->topLevelItem(i)->text(0);
        return namen;
    }
    // The numbers are display positions, not pupils. Where it matters who is ticked, the order has
    // to be fixed or checked first.
    static void Markieren(QWidget& form, std::initializer_list<int> zeilen) {
        for (int zeile : zeilen)
            Liste(form)->topLevelItem(zeile)->setCheckState(0, Qt::Checked);
    }
    // The label reads "ticked/listed Schüler", for example "1/3 Schüler".
    static QString Zaehler(QWidget& form) { return Child<QLabel>(&form, "lblAnzahl")->text(); }

    // Walks from the year through the school structure to the group and reads a level only while
    // it is still empty, so a second call in the same test uses the objects already loaded. The
    // ids 200, 210 and 211 must exist, as the results of Find are used unchecked.
    TGruppe& Gruppe6a() {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(200))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        TGruppenListe* gruppen = gliederungen->Find(TOID(210))->Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        return *gruppen->Find(TOID(211));
    }

    // umgebung keeps a pointer to this object, so it has to live as long as any form built with
    // umgebung.
    ScriptedUserInteraction ui;
    TAssistentUmgebung umgebung;
    TSchuelerLoeschenForm::TZusatzWarnung warnung;
    bool warnungAntwort = true;
    QStringList gezeigt;
    QStringList gewarnt;
};

TEST_F(SchuelerLoeschenFormTest, DeleteModeListsThePupilsWithCounterSelectionAndSorting) {
    OhneGruppe();
    TSchuelerLoeschenForm form(nullptr, umgebung, warnung);
    form.Oeffnen(tslaSchuelerLoeschen, nullptr);
    // A child widget counts as visible only while its window is shown, so the checks of the
    // buttons need this call.
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Schüler entfernen"));
    EXPECT_FALSE(Child<QGroupBox>(&form, "rgAnzeige")->isVisible());
    EXPECT_TRUE(Child<QPushButton>(&form, "btnLoeschen")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(&form, "btnZuruecknehmen")->isVisible());
    ASSERT_EQ(Liste(form)->topLevelItemCount(), 3);
    EXPECT_EQ(Liste(form)->headerItem()->text(1), QStringLiteral("Bemerkung"));
    EXPECT_EQ(Zaehler(form), QStringLiteral("0/3 Schüler"));
    verko::test::Screenshot(form, QStringLiteral("SchuelerLoeschenForm"));

    Click(&form, "btnAlleAuswaehlen");
    EXPECT_EQ(Zaehler(form), QStringLiteral("3/3 Schüler"));
    Click(&form, "btnKeinenAuswaehlen");
    EXPECT_EQ(Zaehler(form), QStringLiteral("0/3 Schüler"));
    Markieren(form, {0});
    EXPECT_EQ(Zaehler(form), QStringLiteral("1/3 Schüler")) << "a click into the list counts";
    // Inverting one tick out of three leaves two.
    Click(&form, "btnAuswahlUmkehren");
    EXPECT_EQ(Zaehler(form), QStringLiteral("2/3 Schüler"));

    // A header click sorts by its column, a second one reverses; remarks compare without regard to case.
    QHeaderView* kopf = Liste(form)->header();
    // The signal is emitted directly, which tests the sorting without any mouse handling; the next
    // test clicks the header for real.
    Q_EMIT kopf->sectionClicked(0);
    const QStringList aufsteigend = Namen(form);
    EXPECT_TRUE(aufsteigend.at(0).startsWith(QStringLiteral("Arndt")));
    Q_EMIT kopf->sectionClicked(0);
    EXPECT_TRUE(Namen(form).at(0).startsWith(QStringLiteral("Celik")));
    Q_EMIT kopf->sectionClicked(1);
    // Cem has no remark, and empty text comes first in ascending order.
    EXPECT_EQ(Liste(form)->topLevelItem(0)->text(1), QString());
    EXPECT_EQ(Liste(form)->topLevelItem(1)->text(1), QStringLiteral("Ausland"));
}

// As the office sorts: real clicks on the header sections, each one right after the other, and a check box ticked
// with the mouse; the order reverses with every click on the same section and starts ascending on another.
TEST_F(SchuelerLoeschenFormTest, HeaderClicksWithTheMouseSortAndReverse) {
    OhneGruppe();
    TSchuelerLoeschenForm form(nullptr, umgebung, warnung);
    form.Oeffnen(tslaSchuelerLoeschen, nullptr);
    ShowActive(form);
    QTreeWidget* liste = Liste(form);
    QHeaderView* kopf = liste->header();
    // Keeps the part before the comma: "Arndt, Anna" becomes "Arndt".
    const auto ersteNamen = [&form] {
        QStringList namen;
        for (const QString& name : Namen(form))
            namen << name.section(u',', 0, 0);
        return namen;
    };
    const QStringList aufsteigend{"Arndt", "Berg", "Celik"};
    const QStringList absteigend{"Celik", "Berg", "Arndt"};
    // The steps build on each other, since a click reverses only if the one before hit the same
    // column. The fifth therefore starts ascending by remark, the sixth reverses it, and the
    // seventh starts ascending by name again.
    const struct {
        int spalte;
        QStringList namen;
    } schritte[] = {
        {0, aufsteigend}, {0, absteigend}, {0, aufsteigend}, {0, absteigend},
        // remarks without regard to case: none, "Ausland", "zieht um"
        {1, {"Celik", "Berg", "Arndt"}}, {1, {"Arndt", "Berg", "Celik"}}, {0, aufsteigend},
    };
    int nummer = 0;
    for (const auto& schritt : schritte) {
        ClickHeader(*kopf, schritt.spalte);
        EXPECT_EQ(ersteNamen(), schritt.namen) << "click " << ++nummer << " on column " << schritt.spalte;
        EXPECT_EQ(kopf->sortIndicatorSection(), schritt.spalte) << "click " << nummer;
    }
    EXPECT_EQ(kopf->sortIndicatorOrder(), Qt::AscendingOrder);

    // The last step left the names ascending, so row 1 is Berg.
    ClickCheckBox(*liste, liste->indexFromItem(liste->topLevelItem(1)));
    EXPECT_EQ(liste->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(Zaehler(form), QStringLiteral("1/3 Schüler"));
    // The sort keeps the ticks with their pupils.
    ClickHeader(*kopf, 0);
    // The click reverses the order, but the middle one of three stays in row 1, so the tick must
    // still be found there.
    EXPECT_EQ(liste->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(liste->topLevelItem(1)->text(0).startsWith(QStringLiteral("Berg")));
    QTest::keyClick(liste, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), int(mrCancel));
}

TEST_F(SchuelerLoeschenFormTest, TwoPupilsAreDeletedWithAllTheyOwnByTheSaveOfTheList) {
    OhneGruppe();
    TSchuelerLoeschenForm form(nullptr, umgebung, warnung);
    // ShowModal blocks until the dialog closes, so the steps inside it are handed over beforehand.
    OnModal([this](QDialog* dialog) {
        // Sorting by name makes rows 0 and 1 Arndt and Berg, the pupils 1001 and 1002.
        Q_EMIT Liste(*dialog)->header()->sectionClicked(0);
        Markieren(*dialog, {0, 1});
        ui.Answer(TUserAnswer::Ok);
        Click(dialog, "btnLoeschen");
    });
    EXPECT_EQ(form.ShowModal(tslaSchuelerLoeschen, nullptr), int(mrOk));
    const TUserCall& frage = ui.Calls().at(0);
    EXPECT_EQ(frage.caption, QStringLiteral("Bestätigung"));
    EXPECT_EQ(frage.text, QStringLiteral("Wollen Sie die markierten Schüler löschen?"));
    EXPECT_EQ(frage.buttons, TUserAnswer::Ok | TUserAnswer::Cancel);
    // Cancel is the default, so pressing Return without reading deletes nothing.
    EXPECT_EQ(frage.defaultButton, TUserAnswer::Cancel);
    EXPECT_EQ(gewarnt, (QStringList{QStringLiteral("Schüler löschen"),
                                    QStringLiteral("Das Löschen von Schülern kann nicht rückgängig gemacht "
                                                   "werden.\r\nAlle Daten dieser Schüler gehen verloren.\r\nStellen "
                                                   "Sie zuvor sicher, dass eine Datensicherung existiert.")}));
    EXPECT_EQ(Reste(), QStringLiteral("person:1001,1002,1003 schueler:1001,1002,1003 jahrgangsdaten:1001,1002,1003 "
                                      "attributwert:1001,1002,1003 adresse:1001,1002,1003 belegung:6001,6002,6003 "
                                      "jgdsonderpaed:6101,6102,6103"))
        << "nothing goes before the save";
    // Another workstation gives Anna a year record after the dialog: it goes with her.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5004, 1001, 211, 0)");

    // Record 5004 was unknown to the dialog and belongs to a real group. It has to be deleted with
    // the others, so the save cannot rely only on the records read earlier.
    AppData().SchuelerListe()->Save();
    EXPECT_EQ(Reste(), QStringLiteral("person:1003 schueler:1003 jahrgangsdaten:1003 attributwert:1003 adresse:1003 "
                                      "belegung:6003 jgdsonderpaed:6103"));
}

// The save fails at the second pupil (a trigger of the test), or a pupil was changed on another workstation after
// the dialog read it: the save raises, and every row of every table is as it was.
TEST_F(SchuelerLoeschenFormTest, AFailedSaveOfTheDeletionLeavesEveryRow) {
    // gleichzeitig decides when the statement runs: after the dialog has read the pupils if true,
    // before it opens if false.
    struct Case {
        const char* name;
        const char* sql;
        bool gleichzeitig;
    };
    // Both cases hit Ben, the second of three pupils. The trigger refuses to delete his attribute
    // value; the other statement raises the UpdateCount of his person row.
    const Case cases[] = {
        {"a statement fails",
         "CREATE TRIGGER keine_loeschung BEFORE DELETE ON attributwert FOR EACH ROW BEGIN IF OLD.SchuelerId = 1002 "
         "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'; END IF; END",
         false},
        {"a pupil changed meanwhile", "UPDATE person SET UpdateCount = UpdateCount + 1 WHERE Id = 1002", true},
    };
    OhneGruppe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves pupils marked for deletion in the shared data. Freeing it makes
        // the next case read them anew from the database.
        FreeAppData();
        if (!c.gleichzeitig)
            Exec(QString::fromLatin1(c.sql));
        TSchuelerLoeschenForm form(nullptr, umgebung, warnung);
        form.Oeffnen(tslaSchuelerLoeschen, nullptr);
        Click(&form, "btnAlleAuswaehlen");
        ui.Answer(TUserAnswer::Ok);
        form.Loeschen();
        // The dialog closes with success because it only marks the pupils; the failure comes with
        // the save.
        EXPECT_EQ(form.result(), int(mrOk));
        if (c.gleichzeitig)
            Exec(QString::fromLatin1(c.sql));
        // Taken after the statement of the case, so that the raised UpdateCount belongs to the
        // expected state and does not show up as a difference.
        const QStringList vorher = TabellenStand(Db());

        // The concurrent change must be reported by its own exception type; for the refused
        // statement any exception will do.
        if (c.gleichzeitig)
            EXPECT_THROW(AppData().SchuelerListe()->Save(), EConcurrentDataModification);
        else
            EXPECT_ANY_THROW(AppData().SchuelerListe()->Save());

        EXPECT_EQ(TabellenStand(Db()), vorher);
        EXPECT_EQ(Reste(), QStringLiteral("person:1001,1002,1003 schueler:1001,1002,1003 "
                                          "jahrgangsdaten:1001,1002,1003 attributwert:1001,1002,1003 "
                                          "adresse:1001,1002,1003 belegung:6001,6002,6003 "
                                          "jgdsonderpaed:6101,6102,6103"));
        // The trigger must be gone before the next case, whose save has to fail for the changed
        // pupil alone. IF EXISTS covers the case that never created one.
        Exec("DROP TRIGGER IF EXISTS keine_loeschung");
    }
}

TEST_F(SchuelerLoeschenFormTest, DeclinedQuestionsOrNoCheckDeleteNothing) {
    OhneGruppe();
    struct Case {
        const char* name;
        TUserAnswer antwort;
        bool warnung;
        bool markiert;
        int warnungen;
    };
    // The last number is how many warnings are expected. Cancel at the question ends before the
    // warning, so none appears; with nothing ticked, both question and warning still come.
    const Case cases[] = {
        {"Cancel", TUserAnswer::Cancel, true, true, 0},
        {"the warning cancelled", TUserAnswer::Ok, false, true, 1},
        {"nothing checked", TUserAnswer::Ok, true, false, 1},
    };
    const QString vorher = Reste();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gewarnt.clear();
        warnungAntwort = c.warnung;
        TSchuelerLoeschenForm form(nullptr, umgebung, warnung);
        form.Oeffnen(tslaSchuelerLoeschen, nullptr);
        if (c.markiert)
            Markieren(form, {0});
        ui.Answer(c.antwort);
        form.Loeschen();
        EXPECT_EQ(form.result(), int(mrOk)) << "closes whatever the answer";
        EXPECT_EQ(gewarnt.size(), 2 * c.warnungen);
        // The marks are checked in the shared list because that is what a later save acts on.
        for (TSchueler* schueler : *AppData().SchuelerListe())
            EXPECT_FALSE(schueler->Deleted());
    }
    // One save after all three cases: a mark left by any of them would show up here as missing
    // rows.
    AppData().SchuelerListe()->Save();
    EXPECT_EQ(Reste(), vorher);
}

// Group 6a: Anna came from 5a of the year before (record 501 ended by the change), Ben was admitted, Cem left;
// group 6b's only pupil Dora left.
class GruppenwechselZuruecknehmenFormTest : public SchuelerLoeschenFormTest {
protected:
    GruppenwechselZuruecknehmenFormTest() {
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1011, 'Anna', 'Alt', 'w'), "
             "(1012, 'Ben', 'Bau', 'm'), (1013, 'Cem', 'Cak', 'm'), (1014, 'Dora', 'Dorn', 'w')");
        Exec("INSERT INTO schueler (Id) VALUES (1011), (1012), (1013), (1014)");
        // Anna has two records, the closed one in 5a (501) and the open one in 6a (502), so there
        // is a change to take back. Ben's 503 has no predecessor. The end dates of 504 and 505
        // belong to the two who left.
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) VALUES "
             "(501, 1011, 111, 10, '2023-07-31'), (502, 1011, 211, 0, NULL), (503, 1012, 211, 0, NULL), "
             "(504, 1013, 211, 4, '2023-12-01'), (505, 1014, 212, 8, '2023-12-01')");
    }
    // One entry per record as Id:Status:GruppeId, so "501:10:111" is record 501 with status 10 in
    // group 111.
    QString Jahrgangsdaten() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Status, ':', GruppeId) ORDER BY Id) FROM jahrgangsdaten");
    }
};

TEST_F(GruppenwechselZuruecknehmenFormTest, TheChoiceListsCurrentPupilsOrLeavers) {
    TSchuelerLoeschenForm form(nullptr, umgebung, warnung);
    form.Oeffnen(tslaJahrgangsdatenRueckgaengig, &Gruppe6a());
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Gruppenwechsel zurücknehmen"));
    EXPECT_EQ(Child<QLabel>(&form, "lblGruppe")->text(), QStringLiteral("Schüler der Gruppe \"6a\""));
    EXPECT_FALSE(Child<QPushButton>(&form, "btnLoeschen")->isVisible());
    EXPECT_TRUE(Child<QPushButton>(&form, "btnZuruecknehmen")->isVisible());
    // Anna and Ben are listed; Cem left and appears only after the switch to rbAbgegangene.
    EXPECT_EQ(Namen(form).size(), 2);
    EXPECT_EQ(Zaehler(form), QStringLiteral("0/2 Schüler"));
    verko::test::Screenshot(form, QStringLiteral("GruppenwechselZuruecknehmenForm"));
    Child<QRadioButton>(&form, "rbAbgegangene")->click();
    ASSERT_EQ(Namen(form).size(), 1);
    EXPECT_TRUE(Namen(form).at(0).startsWith(QStringLiteral("Cak")));

    TGruppe& gruppe6b = *Gruppe6a().GetSchulgliederung()->Gruppen()->Find(TOID(212));
    // Gruppe6a() loads only as far as the groups, so the year records of 6b are read here before
    // the group is asked whether everyone has left.
    gruppe6b.Jahrgangsdaten()->Read();
    ASSERT_TRUE(gruppe6b.SindAlleAbgegangen());
    TSchuelerLoeschenForm abgegangen(nullptr, umgebung, warnung);
    // The additional flag opens the dialog with the leavers already chosen; without it the current
    // pupils come first, and 6b has none.
    abgegangen.Oeffnen(tslaJahrgangsdatenRueckgaengig | tslaNurAbgaenger, &gruppe6b);
    EXPECT_TRUE(Child<QRadioButton>(&abgegangen, "rbAbgegangene")->isChecked());
    ASSERT_EQ(Namen(abgegangen).size(), 1);
    EXPECT_TRUE(Namen(abgegangen).at(0).startsWith(QStringLiteral("Dorn")));
}

TEST_F(GruppenwechselZuruecknehmenFormTest, TheTakeBackUndoesTheCheckedPupilsLastChange) {
    TSchuelerLoeschenForm form(nullptr, umgebung, warnung);
    form.Oeffnen(tslaJahrgangsdatenRueckgaengig, &Gruppe6a());
    // Sorted by name, row 0 is Anna Alt, the only one of the two with an earlier group.
    Q_EMIT Liste(form)->header()->sectionClicked(0);
    ASSERT_TRUE(Namen(form).at(0).startsWith(QStringLiteral("Alt")));
    Markieren(form, {0});

    ui.Answer(TUserAnswer::No);
    form.Zuruecknehmen();
    // A QDialog has the result 0 until it is closed with another, so 0 together with the kept tick
    // shows that the user can go on.
    EXPECT_EQ(form.result(), 0) << "No keeps the dialog open";
    EXPECT_EQ(Liste(form)->topLevelItem(0)->checkState(0), Qt::Checked);
    const TUserCall& frage = ui.Calls().back();
    EXPECT_EQ(frage.text, QStringLiteral("Wollen Sie den letzten Gruppenwechsel der markierten Schüler zurücknehmen?"));
    EXPECT_EQ(frage.buttons, TUserAnswer::Yes | TUserAnswer::No);
    EXPECT_EQ(frage.defaultButton, TUserAnswer::No);
    EXPECT_EQ(Jahrgangsdaten(), QStringLiteral("501:10:111,502:0:211,503:0:211,504:4:211,505:8:212"));

    ui.Answer(TUserAnswer::Yes);
    // The same form is used again without ticking anew, so this also depends on the tick having
    // survived the No.
    form.Zuruecknehmen();
    EXPECT_EQ(form.result(), int(mrOk));
    EXPECT_EQ(form.AnzahlRueckgaengig(), 1);
    // Record 502 is gone and 501 is back to status 0, so Anna is in 5a again. No save is called in
    // between; the other three records stay as they were.
    EXPECT_EQ(Jahrgangsdaten(), QStringLiteral("501:0:111,503:0:211,504:4:211,505:8:212"));
    // The title and one line, as one pupil was ticked.
    ASSERT_EQ(gezeigt.size(), 2);
    EXPECT_EQ(gezeigt.at(0), QStringLiteral("Gruppenwechsel/Aufnahme zurückgenommen"));
    EXPECT_EQ(gezeigt.at(1),
              QStringLiteral("Gruppenwechsel zurückgenommen:\"Alt, Anna\" ist nun in der Gruppe 5a [22/23 - OBS]"));
}

TEST_F(SchuelerLoeschenFormTest, TheBoxesClickedChooseWhomTheButtonDeletes) {
    OhneGruppe();
    TSchuelerLoeschenForm form(nullptr, umgebung, warnung);
    OnModal([this](QDialog* dialog) {
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("schuelerloeschen"));
        QTreeWidget* liste = Liste(*dialog);
        // The list is in name order without any click on the header, so rows 1 and 2 below are
        // Berg and Celik.
        ASSERT_EQ(Namen(*dialog).join(u'|'), QStringLiteral("Arndt, Anna|Berg, Ben|Celik, Cem"));
        for (int zeile : {1, 2})
            ClickCheckBox(*liste, liste->model()->index(zeile, 0));
        EXPECT_EQ(Zaehler(*dialog), QStringLiteral("2/3 Schüler"));
        ui.Answer(TUserAnswer::Ok);
        ClickButton(Child<QPushButton>(dialog, "btnLoeschen"));
        // A dialog that stays open would keep ShowModal from returning. Rejecting it lets the test
        // fail instead of hang.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the button did not close";
            dialog->reject();
        }
    });
    EXPECT_EQ(form.ShowModal(tslaSchuelerLoeschen, nullptr), int(mrOk));
    // Only Anna, whose box was not clicked, may keep her rows after this save.
    AppData().SchuelerListe()->Save();
    EXPECT_EQ(Reste(), QStringLiteral("person:1001 schueler:1001 jahrgangsdaten:1001 attributwert:1001 adresse:1001 "
                                      "belegung:6001 jgdsonderpaed:6101"))
        << "Celik and Berg went";
}

} // namespace
} // namespace verko::test
