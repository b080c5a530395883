// The textbook-lending dialog on fixture year records of the test server: its scope and caption from the tree
// object or the record filter, the confirmations, log lines and counts of its three actions with scripted answers,
// and the result of "Schließen".
#include "operations/LernmittelausleiheForm.h"
#include "OperationsTestSupport.h"
#include "controls/DateEdit.h"
#include "model/Gruppe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/VerkoLog.h"
#include "shell/DialogTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

namespace verko::test {
namespace {

// Branch 210 (grade-level amounts 40 and 50) with groups 5a and 6a, branch 220 without amounts with group 5g;
// 708 is not current. Amounts of 12 and more are what the filter of the filter scope selects: 704, 705, 707.
const char* const kLernmittelFormFixture[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS'), (11, 'Gymnasium', 'GYM')",
    "INSERT INTO schulformvorgaben (Id, Schulform, LAS5, LAS6) VALUES (12, 10, 40, 50)",
    "INSERT INTO schuljahr (Id, Bezeichnung) VALUES (200, '23/24')",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (210, 10, 200), (220, 11, 200)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (211, '5a', 5, 210), "
    "(212, '6a', 6, 210), (221, '5g', 5, 220)",
    "INSERT INTO lehrmittelausleihe (Id, Bezeichnung, Prozent) VALUES (500, 'keine', 0), (501, 'voll', 100), "
    "(502, 'halb', 50), (503, 'frei', 0)",
    "INSERT INTO person (Id, Rufname, Nachname) VALUES (1001, 'A', 'A'), (1002, 'B', 'B'), (1003, 'C', 'C'), "
    "(1004, 'D', 'D'), (1005, 'E', 'E'), (1006, 'F', 'F'), (1007, 'G', 'G'), (1008, 'H', 'H')",
    "INSERT INTO schueler (Id) VALUES (1001), (1002), (1003), (1004), (1005), (1006), (1007), (1008)",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, LehrmittelausleiheId, "
    "LehrmittelBezahlt, LehrmittelGezahlterBetrag) VALUES "
    "(701, 1001, 211, 0, NULL, 1, 9), (702, 1002, 211, 0, 500, 1, 9), (703, 1003, 211, 0, 503, 1, 9), "
    "(704, 1004, 211, 0, 501, 1, 12), (705, 1005, 211, 0, 502, 1, 12), (706, 1006, 212, 0, 501, 1, 9), "
    "(707, 1007, 221, 0, 501, 1, 12), (708, 1008, 211, 1, 501, 1, 12)",
};

// The scopes a case can ask for. Form() turns them into dialog input: lbGruppe5a and lbZweig210
// pass a tree object, while lbAlle and lbFilter both pass none and differ only in whether the
// filter is active.
enum TLernmittelFormBereich { lbAlle, lbFilter, lbGruppe5a, lbZweig210 };

// Each TEST_F gets a new fixture object, so the rows are inserted again and no test sees another's
// updates. The loop in the table test shares one fixture and therefore has to reset the rows
// itself.
class LernmittelausleiheFormTest : public ::testing::Test {
protected:
    LernmittelausleiheFormTest() {
        // The log is installed globally and works on this fixture's database, so it must not
        // outlive report. The members are already constructed when this body runs, which makes
        // report.db usable here.
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(report.db)));
        for (const char* sql : kLernmittelFormFixture)
            report.db.Exec(QString::fromUtf8(sql));
        // The clause is only prepared here; Form() decides per dialog whether the filter is
        // active. With "greater or equal 12", a record paid with 9 falls out and one paid with 12
        // stays in.
        TFilterKlausel& klausel = report.filter.GetFilterKlausel(0);
        klausel.SetFeldname(QStringLiteral("LernmittelausleiheGezahlterBetrag"));
        klausel.SetVergleich(opGroesserGleich);
        klausel.SetFeldTyp(fftDezimal);
        klausel.SetInhalt(QStringLiteral("12"));
        klausel.SetAnzeigeWert(QStringLiteral("12"));

        // This identifier has to match the group inserted by the fixture, because the dialog's
        // updates run against the database rows and not against this object.
        gruppe.OID().SetAsInteger(211);
        gruppe.SetBezeichnung(QStringLiteral("5a"));
        // As a read leaves them: with their identifiers and clean.
        jahr.OID().SetAsInteger(200);
        // The caption for branch 210 is expected to show this name, since the branch itself is
        // given only an identifier.
        jahr.SetBezeichnung(QStringLiteral("23/24"));
        jahr.SetObjectState(posClean);
        // Ownership moves into the year's list with the Add, after which neu is empty. The branch
        // is therefore fetched back from the list, where it is the sole entry at index 0.
        auto neu = std::make_unique<TSchulgliederung>();
        neu->OID().SetAsInteger(210);
        neu->SetObjectState(posClean);
        jahr.Schulgliederungen()->Add(std::move(neu));
        jahr.Schulgliederungen()->SetObjectState(posClean);
        zweig = jahr.Schulgliederungen()->Items(0);
    }
    // The destructor body runs before the members are destroyed, so the global log is gone while
    // report.db still exists. Leaving this out would keep a log on a database that is no longer
    // there.
    ~LernmittelausleiheFormTest() override { SetVerkoLog(nullptr); }

    // Switches the filter first and then builds the dialog, so the scope is decided on the
    // filter's final state. The interaction is passed by reference, so a caller should declare it
    // before the dialog it hands it to.
    std::unique_ptr<TfoLernmittelausleihe> Form(TLernmittelFormBereich bereich, IUserInteraction& antworten) {
        report.filter.SetActive(bereich == lbFilter);
        auto form = std::make_unique<TfoLernmittelausleihe>(nullptr, antworten, &report.filter,
                                                            [this] { return SqlParamsFor(report.db); });
        // The casts give both pointers a common type, without which the conditional expression
        // would not compile. A null object means "no tree object", and the dialog then goes by the
        // filter.
        form->SetzeBereich(bereich == lbGruppe5a   ? static_cast<TtiObject*>(&gruppe)
                           : bereich == lbZweig210 ? static_cast<TtiObject*>(zweig)
                                                   : nullptr);
        return form;
    }
    // click() emits the button's signals as a user's click would, so the dialog's reaction to the
    // choice runs too, even while the window is not shown.
    static void Aktion(TfoLernmittelausleihe& form, const char* radio) { Child<QRadioButton>(&form, radio)->click(); }
    static QString Log(TfoLernmittelausleihe& form) { return Child<QPlainTextEdit>(&form, "memoLog")->toPlainText(); }
    // Sums over the whole table, so a record changed outside the scope would raise the result as
    // well. It equals the number of changed records only if UpdateCount started at 0 and each
    // change raises it by one.
    int Geaendert() const { return report.db.Scalar("SELECT SUM(UpdateCount) FROM jahrgangsdaten").toInt(); }

    // Declared first and so destroyed last: the objects below go away while the database is still
    // there.
    OperationsReportModul report;
    ScriptedUserInteraction ui;
    TGruppe gruppe;
    TSchuljahr jahr;
    // Not owned; it points into the list held by jahr and is valid only as long as that list keeps
    // the entry.
    TSchulgliederung* zweig = nullptr;
};

TEST_F(LernmittelausleiheFormTest, ScopeAndCaptionFollowTheTreeObjectOrTheFilter) {
    struct Case {
        TLernmittelFormBereich bereich;
        TLernmittelGlobalOption option;
        // Scopes without a tree object report -1; the other two report the object's own
        // identifier.
        int id;
        QString titel;
    };
    const QString beschreibung = report.filter.Beschreibung();
    // With an empty description the filter's caption would come out as "[]" and the comparison
    // below would say little, so the test stops here.
    ASSERT_FALSE(beschreibung.isEmpty());
    const Case cases[] = {
        {lbAlle, fgoAlle, -1, QStringLiteral("Lernmittelausleihe")},
        {lbFilter, fgoFilter, -1, QStringLiteral("Lernmittelausleihe [%1]").arg(beschreibung)},
        {lbGruppe5a, fgoGruppe, 211, QStringLiteral("Lernmittelausleihe [5a]")},
        {lbZweig210, fgoSchulgliederung, 210, QStringLiteral("Lernmittelausleihe [23/24]")},
    };
    for (const Case& c : cases) {
        auto form = Form(c.bereich, ui);
        EXPECT_EQ(form->windowTitle(), c.titel);
        EXPECT_EQ(form->ObjektId(), c.id) << c.titel.toStdString();
        // Checks the options in both directions: the expected one must be set and the other three
        // must not. A dialog that set two scopes at once would fail here.
        for (TLernmittelGlobalOption o : {fgoAlle, fgoFilter, fgoGruppe, fgoSchulgliederung})
            EXPECT_EQ(form->LernmittelOptionen().Contains(o), o == c.option) << c.titel.toStdString() << " " << o;
    }
}

// Each case scripts the answer, picks the action, sets a date and runs it once. The outcome is
// then compared in four places: the question asked, the dialog's count, the database and the log.
TEST_F(LernmittelausleiheFormTest, ActionsAskByScopeLogTheirCountAndCountIt) {
    struct Case {
        const char* name;
        TLernmittelFormBereich bereich;
        const char* radio;
        TUserAnswer antwort; // None: no question
        const char* titel;
        const char* frage;
        int anzahl;
        const char* log; // empty: no line
    };
    // Clearing ignores the kind of lending: 701 to 707 make 7, the filter's 704, 705 and 707 make
    // 3, and branch 210 has 701 to 706, which makes 6. Marking as paid needs an amount above zero:
    // 704 and 705 in group 5a make 2, and 706 brings the branch to 3. Record 703 has a kind with 0
    // percent, so it gets a date but is not counted as paid.
    const Case cases[] = {
        {"clear all", lbAlle, "rbLoeschen", TUserAnswer::Yes, "Ausleihdaten löschen",
         "Sind sie sicher, dass Sie die Ausleihdaten in allen aktiven Datensätzen löschen möchten?", 7,
         "7 Lernmittelausleihen sind nun leer."},
        {"clear in the filter", lbFilter, "rbLoeschen", TUserAnswer::Yes, "Ausleihdaten löschen",
         "Sind sie sicher, dass Sie alle Ausleihdaten in allen gefilterten aktiven Datensätzen löschen möchten?", 3,
         "3 Lernmittelausleihen sind nun leer."},
        {"clear group, No", lbGruppe5a, "rbLoeschen", TUserAnswer::No, "Ausleihdaten löschen",
         "Sind sie sicher, dass Sie alle Ausleihdaten in der Gruppe löschen möchten?", 0, ""},
        {"clear branch", lbZweig210, "rbLoeschen", TUserAnswer::Yes, "Ausleihdaten löschen",
         "Sind sie sicher, dass Sie alle Ausleihdaten in der Schulgliederung löschen möchten?", 6,
         "6 Lernmittelausleihen sind nun leer."},
        // Kind 500 and records without kind get no date.
        {"date in group", lbGruppe5a, "rbDatum", TUserAnswer::None, "", "", 3,
         "Bei 3 Lernmittelausleihen ist nun das Ausleihdatum auf den 15.08.2024 gesetzt."},
        // 707's school form has no amounts.
        {"paid in the filter", lbFilter, "rbBezahlt", TUserAnswer::Yes, "Lernmittel markieren",
         "Sind sie sicher, dass Sie in allen gefilterten aktiven Datensätzen die Lernmittelausleihe als bezahlt "
         "markieren möchten?",
         2, "2 Lernmittelausleihen sind nun als bezahlt markiert."},
        {"paid all, No", lbAlle, "rbBezahlt", TUserAnswer::No, "Lernmittel markieren",
         "Sind sie sicher, dass Sie in allen aktiven Datensätzen die Lernmittelausleihen als bezahlt markieren "
         "möchten?",
         0, ""},
        {"paid in group", lbGruppe5a, "rbBezahlt", TUserAnswer::Yes, "Lernmittel markieren",
         "Sind sie sicher, dass Sie in der Gruppe die Lernmittelausleihen als bezahlt markieren möchten?", 2,
         "2 Lernmittelausleihen sind nun als bezahlt markiert."},
        {"paid in branch", lbZweig210, "rbBezahlt", TUserAnswer::Yes, "Lernmittel markieren",
         "Sind sie sicher, dass Sie in der Schulgliederung die Lernmittelausleihen als bezahlt markieren möchten?", 3,
         "3 Lernmittelausleihen sind nun als bezahlt markiert."},
    };
    for (const Case& c : cases) {
        // Undoes the previous case. The amounts must return to 12 for the filter to select its
        // three records again, and UpdateCount to 0 for the sum to cover one run. The kind is not
        // restored, yet later cases still depend on it, so clearing has to leave it in place.
        report.db.Exec("UPDATE jahrgangsdaten SET LehrmittelausleiheDatum = NULL, LehrmittelBezahlt = 1, "
                       "LehrmittelGezahlterBetrag = IF(Id IN (704, 705, 707, 708), 12, 9), UpdateCount = 0");
        // New for each case, so the recorded calls belong to this run alone. It is declared before
        // the dialog and therefore outlives it.
        ScriptedUserInteraction antworten;
        if (c.antwort != TUserAnswer::None)
            antworten.Answer(c.antwort);
        const std::unique_ptr<TfoLernmittelausleihe> dialog = Form(c.bereich, antworten);
        TfoLernmittelausleihe& form = *dialog;
        Aktion(form, c.radio);
        // Set for all actions, although only the date action's log line carries it.
        Child<TDateEdit>(&form, "dtpDatum")->SetDate(TDateTime::EncodeDate(2024, 8, 15));

        Click(&form, "btnAusfuehren");

        // An assertion that ends the test, because front() below must not be called on an empty
        // list. The cases after a failing one do not run.
        ASSERT_EQ(antworten.Calls().size(), c.antwort == TUserAnswer::None ? 0u : 1u)
            << c.name << antworten.Transcript().toStdString();
        if (c.antwort != TUserAnswer::None) {
            const TUserCall& frage = antworten.Calls().front();
            EXPECT_EQ(frage.caption, QString::fromUtf8(c.titel)) << c.name;
            EXPECT_EQ(frage.text, QString::fromUtf8(c.frage)) << c.name;
            EXPECT_EQ(frage.buttons, TUserAnswer::Yes | TUserAnswer::No) << c.name;
            // With No as the default button, confirming by reflex leaves the records alone.
            EXPECT_EQ(frage.defaultButton, TUserAnswer::No) << c.name;
            EXPECT_EQ(frage.messageKind, TUserMessageKind::Warning) << c.name;
        }
        // The dialog's own count and the one read from the database must agree. After a No both
        // are 0, which shows that the answer stops the update and not just the message.
        EXPECT_EQ(form.AnzahlUpdated(), c.anzahl) << c.name;
        EXPECT_EQ(Geaendert(), c.anzahl) << c.name;
        EXPECT_EQ(Log(form), QString::fromUtf8(c.log)) << c.name;
    }
}

// One dialog goes through several runs here, so its count, log and result are checked as state
// that builds up instead of as the outcome of a single run.
TEST_F(LernmittelausleiheFormTest, RunsAddUpAndSchliessenSaysWhetherAnythingChanged) {
    auto form = Form(lbGruppe5a, ui);
    auto* datum = Child<TDateEdit>(form.get(), "dtpDatum");
    EXPECT_EQ(datum->Date(), TDateTime::Today());
    // Clearing is the preselected action and needs no date, so the field stays disabled until
    // "rbDatum" is chosen.
    EXPECT_FALSE(datum->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(form.get(), "rbLoeschen")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(form.get(), "rbBezahlt")->text(), QStringLiteral("als \"Bezahlt\" markieren"));
    form->show();
    OperationsScreenshot(*form, "Lernmittelausleihe");

    // Nothing done: Cancel, so the main window leaves its tree alone.
    Click(form.get(), "btnSchliessen");
    EXPECT_EQ(form->result(), mrCancel);

    // The same dialog object goes on after "Schließen"; the Cancel from before must not stick once
    // records have been changed.
    Aktion(*form, "rbDatum");
    EXPECT_TRUE(datum->isEnabled());
    datum->SetDate(TDateTime::EncodeDate(2024, 9, 2));
    Click(form.get(), "btnAusfuehren");
    Click(form.get(), "btnAusfuehren");
    // The second run sets the same date on the same three records and they count again: 3 + 3 = 6.
    // The count adds up updates, not distinct records, which is why the query below still finds 3
    // rows.
    EXPECT_EQ(form->AnzahlUpdated(), 6);
    EXPECT_EQ(Log(*form), QStringLiteral("Bei 3 Lernmittelausleihen ist nun das Ausleihdatum auf den 02.09.2024 "
                                         "gesetzt.\nBei 3 Lernmittelausleihen ist nun das Ausleihdatum auf den "
                                         "02.09.2024 gesetzt."));
    EXPECT_EQ(
        report.db.Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE LehrmittelausleiheDatum = '2024-09-02'").toInt(),
        3);

    // Escape closes as "Schließen" does: OK after changes.
    form->show();
    PressKey(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->result(), mrOk);
}

// Uses mouse and keyboard input instead of SetDate, to cover the path on which a typed date has to
// reach the dialog before the button reads it.
TEST_F(LernmittelausleiheFormTest, TheDateTypedAfterTheClickedActionIsWhatTheButtonSets) {
    auto form = Form(lbGruppe5a, ui);
    // The typing below goes to the widget that has the focus, so the window has to be shown and
    // active first.
    ShowActive(*form);
    ClickButton(Child<QRadioButton>(form.get(), "rbDatum"));
    auto* datum = Child<TDateEdit>(form.get(), "dtpDatum");
    // A disabled widget does not take the focus, and the typed text would then end up somewhere
    // else.
    ASSERT_TRUE(datum->isEnabled());
    datum->setFocus(Qt::TabFocusReason);
    TypeIntoFocus(QStringLiteral("02.09.2024"));
    // Follows the typing directly, with no Enter in between, so the typed text must already count
    // as the field's date when the action runs.
    ClickButton(Child<QPushButton>(form.get(), "btnAusfuehren"));
    EXPECT_EQ(
        report.db.Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE LehrmittelausleiheDatum = '2024-09-02'").toInt(),
        3);
    EXPECT_EQ(form->AnzahlUpdated(), 3);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrOk) << "Escape after a change";
}

} // namespace
} // namespace verko::test
