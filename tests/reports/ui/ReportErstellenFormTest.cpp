// The report selection dialog on the test server: the first pass's preselection from the options and the run's
// objects, OK's messages and the predicate it hands the module (which the view then runs), a second pass keeping
// every choice, the sample run and its reworded error, the saved field lists with and without right 3, and the
// pupil-transport export without its field list.
#include "reports/ui/ReportErstellenForm.h"
#include "ReportErstellenTestSupport.h"
#include "db/SqlError.h"
#include "model/ApplicationData.h"
#include "model/ConfigHelper.h"
#include "model/Filter.h"
#include "model/FilterXML.h"
#include "opf/Oid.h"
#include "shell/DialogTestSupport.h"
#include "support/CapturedLog.h"
#include "support/Screenshot.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace verko::test {
namespace {

// One school, one module and one scripted user per test. Members are built in the order they are
// declared, so `db` stands before the module, the configurations and the logins that take their
// connection from it, and it goes last. Forms are made inside the tests and use these members by
// address.
class ReportErstellenFormTest : public ::testing::Test {
protected:
    // The body runs when every member already exists. The ids in the tests (years 100 and 200,
    // branches 210 and 220, group 212, year records from 5001 on) belong to the school set up
    // here.
    ReportErstellenFormTest() {
        ReportErstellenSchule(db);
        modul.SetFilterD(&filter);
    }

    // The environment struct is gone when this returns, but what it points to are fixture members,
    // so the form must not outlive the fixture. Several forms in one test share the module, both
    // configurations, the rights and the user script; a second form therefore sees what the first
    // one stored.
    std::unique_ptr<TReportErstellenForm> NeuesFormular() {
        TReportErstellenUmgebung umgebung;
        umgebung.Ui = &ui;
        umgebung.Global = &global;
        umgebung.Benutzer = &benutzer;
        umgebung.Rechte = &rechte;
        // A callback and not a value: a test can change `laufendesSchuljahr` beforehand and the
        // form gets the number current at the time of the call. `Testdaten` works the same way
        // with its login.
        umgebung.LaufendesSchuljahrId = [this] { return laufendesSchuljahr; };
        umgebung.Testdaten = [this] { return testdatenLogin; };
        return std::make_unique<TReportErstellenForm>(nullptr, modul, umgebung);
    }
    // ShowModal with `schritte` run while it shows; the steps close it themselves, else it is cancelled.
    int Zeige(TReportErstellenForm& form, const std::function<void(TReportErstellenForm&)>& schritte,
              const TOID* jahr = nullptr, const TOID* gliederung = nullptr, const TOID* gruppe = nullptr,
              const QString& bericht = QString(), bool zweiter = false) {
        // The steps have to be registered first, because ShowModal does not return until the
        // dialog is closed. Capturing by reference is fine for the same reason: this frame is
        // still alive while they run.
        OnModal([&](QDialog* dialog) {
            schritte(form);
            // An OK that was refused leaves the dialog open, and so do steps that only look at it;
            // without the reject the test would hang in ShowModal. After an accepted OK the dialog
            // is hidden, and its result stays mrOk.
            if (dialog->isVisible())
                dialog->reject();
        });
        return form.ShowModal(jahr, gliederung, gruppe, nullptr, bericht, zweiter);
    }
    template <class T> static T* Teil(TReportErstellenForm& form, const char* name) { return Child<T>(&form, name); }
    // The year-record ids the view built from the module's selection holds.
    QString ViewIds() {
        // Rebuilds the view from the filter and predicate the module holds at this moment, so
        // SetFilterD and the dialog's OK have to come before.
        modul.OpenVerkoSQLView(false, true);
        QStringList ids;
        for (TSqlQuery& q = modul.qryVerko(); !q.Eof(); q.Next())
            ids << q.FieldAsString(QStringLiteral("JahrgangsdatenId"));
        // Sorting makes the result independent of the sort fields the dialog has set. Text order
        // is good enough because the ids have the same number of digits.
        ids.sort();
        return ids.join(',');
    }

    // Each test gets its own database object, which the direct SQL checks use as well.
    TestDatabase db;
    ReportErstellenOptionen optionen{db};
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
    tConfig global{SqlParamsFor(db), nullptr};
    tConfig benutzer{SqlParamsFor(db), nullptr, 7};
    // What the field-list test shows of these two: 4 alone lets the user save a list under a new
    // name, while overwriting and deleting a stored one need 3.
    ReportErstellenRechte rechte{{3, 4}};
    ScriptedUserInteraction ui;
    qint64 laufendesSchuljahr = 200;
    // Kept apart from the module's parameters so that a test can send the sample run to another
    // database while the module's own connection goes on working.
    TSqlConnectionParams testdatenLogin = SqlParamsFor(db);
};

// Objects handed over by the run win over the options: with option year "200" and the run's year
// 100, the 22/23 branch is the checked one. A year or branch without a group also switches on "all
// groups", whereas a preselection from the options leaves that off and the groups unchecked.
TEST_F(ReportErstellenFormTest, FirstPassPreselectsFromTheOptionsAndTheRunsObjects) {
    const TOID jahr100(100), gl210(210), gl220(220), gr212(212);
    // One row of the table: the option values as the text they are stored in, then the objects of
    // the run, where nullptr means the run brings none, then the expected lists and the state of
    // the "all groups" box.
    struct Fall {
        const char* name;
        const char* schuljahr;
        const char* gliederung;
        bool nurLaufendes;
        qint64 laufendes;
        const TOID* jahr;
        const TOID* gliederungId;
        const TOID* gruppe;
        QStringList gliederungen;
        QStringList gruppen;
        bool alleGruppen;
    };
    // In these lists brackets mark an unchecked entry and are not part of its label; a checked one
    // appears bare. This entry is expected in every case, even where there is no running school
    // year.
    const QString ohne = QStringLiteral("(ohne Gruppenzugehörigkeit)");
    // Worked example, "the run's group": the options say year 100, but the run brings branch 210
    // and group 212. So 23/24 [11] OBS is checked and not the 22/23 branch, the list offers the
    // groups of 210, and 8b alone is checked.
    const Fall faelle[] = {
        {"nothing preselected",
         "",
         "",
         false,
         200,
         nullptr,
         nullptr,
         nullptr,
         {ohne, "(22/23 [11] OBS)", "(23/24 [02] GS)", "(23/24 [11] OBS)"},
         {},
         false},
        {"the options' year",
         "200",
         "",
         false,
         200,
         nullptr,
         nullptr,
         nullptr,
         {ohne, "(22/23 [11] OBS)", "23/24 [02] GS", "23/24 [11] OBS"},
         {"(1a)", "(8a)", "(8b)"},
         false},
        {"the options' year and branch",
         "200",
         "210",
         false,
         200,
         nullptr,
         nullptr,
         nullptr,
         {ohne, "(22/23 [11] OBS)", "(23/24 [02] GS)", "23/24 [11] OBS"},
         {"(8a)", "(8b)"},
         false},
        {"the run's group",
         "100",
         "",
         false,
         200,
         nullptr,
         &gl210,
         &gr212,
         {ohne, "(22/23 [11] OBS)", "(23/24 [02] GS)", "23/24 [11] OBS"},
         {"(8a)", "8b"},
         false},
        {"the run's branch",
         "",
         "",
         false,
         200,
         nullptr,
         &gl220,
         nullptr,
         {ohne, "(22/23 [11] OBS)", "23/24 [02] GS", "(23/24 [11] OBS)"},
         {"(1a)"},
         true},
        {"the run's school year",
         "200",
         "",
         false,
         200,
         &jahr100,
         nullptr,
         nullptr,
         {ohne, "22/23 [11] OBS", "(23/24 [02] GS)", "(23/24 [11] OBS)"},
         {"(7a)"},
         true},
        {"only the running year",
         "",
         "",
         true,
         200,
         nullptr,
         nullptr,
         nullptr,
         {ohne, "(23/24 [02] GS)", "(23/24 [11] OBS)"},
         {},
         false},
        {"only the running year, and there is none", "", "", true, -1, nullptr, nullptr, nullptr, {ohne}, {}, false},
    };
    for (const Fall& fall : faelle) {
        Options().SetNurLaufendesSchuljahr(fall.nurLaufendes);
        // The running-year cases leave year and branch alone. The case before them stored "200",
        // and they still expect no branch to be checked.
        if (!fall.nurLaufendes) {
            Options().SetSchuljahr(QString::fromUtf8(fall.schuljahr));
            Options().SetSchulgliederung(QString::fromUtf8(fall.gliederung));
        }
        laufendesSchuljahr = fall.laufendes;
        // A fresh form per case, since the preselection belongs to the first pass and choices from
        // an earlier case would otherwise be carried along.
        auto form = NeuesFormular();
        Zeige(
            *form,
            [&](TReportErstellenForm& f) {
                EXPECT_EQ(ReportErstellenListe(Teil<QListWidget>(f, "clbSchulgliederungen")), fall.gliederungen)
                    << fall.name;
                EXPECT_EQ(ReportErstellenListe(Teil<QListWidget>(f, "clbGruppen")), fall.gruppen) << fall.name;
                // With "all groups" on, the list still shows the groups of the checked branches
                // but is disabled, so the two states are checked as opposites.
                EXPECT_EQ(Teil<QCheckBox>(f, "cbAlleGruppen")->isChecked(), fall.alleGruppen) << fall.name;
                EXPECT_EQ(Teil<QListWidget>(f, "clbGruppen")->isEnabled(), !fall.alleGruppen) << fall.name;
            },
            fall.jahr, fall.gliederungId, fall.gruppe);
        // Filling in the preselection and cancelling must not count as a change by the user.
        EXPECT_FALSE(form->Modified()) << fall.name;
    }
}

TEST_F(ReportErstellenFormTest, CaptionHelpFieldsAndTheSortSetting) {
    QTemporaryDir ordner;
    QFile hilfeIds(QDir(ordner.path()).filePath(QStringLiteral("BerichtshilfeID.txt")));
    ASSERT_TRUE(hilfeIds.open(QIODevice::WriteOnly));
    // One line per report, the name behind "HELP_" and its help id. The file is closed before it
    // is loaded so that the text has reached the disk.
    hilfeIds.write("HELP_Klassenliste=4711\r\n");
    hilfeIds.close();
    Options().SetReportPath(ordner.path());
    AppData().LadeBerichtsHilfeIDs(ordner.path());
    // Has to be stored before the form is made: the radio button is checked below without the
    // dialog ever having been shown.
    benutzer.SetAsInteger(QStringLiteral("SortOrder"), 2);

    auto form = NeuesFormular();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bericht erstellen"));
    EXPECT_TRUE(Teil<QRadioButton>(*form, "rbMaennlich")->isChecked()) << "SortOrder 2";
    EXPECT_TRUE(Teil<QCheckBox>(*form, "cbAbgaenger")->isChecked() == false) << "the options hide leavers";
    EXPECT_EQ(Teil<QComboBox>(*form, "cbFldListe")->currentText(), QStringLiteral("- Neu -"));
    // The report arrives with a path, but the caption shows just the file name.
    Zeige(
        *form, [](TReportErstellenForm&) {}, nullptr, nullptr, nullptr, QStringLiteral("/x/Klassenliste.fr3"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bericht erstellen (Klassenliste.fr3)"));
    // 110 is the general help page. The id 4711 is already loaded here, yet it is not used as long
    // as the descriptions file is absent from the report folder.
    EXPECT_EQ(form->property("HelpContext").toInt(), 110) << "no report descriptions in the folder";
    // A first pass repeated (after an export) lists each branch once and names the report once.
    Zeige(
        *form, [](TReportErstellenForm& f) { EXPECT_EQ(Teil<QListWidget>(f, "clbSchulgliederungen")->count(), 4); },
        nullptr, nullptr, nullptr, QStringLiteral("Klassenliste.fr3"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bericht erstellen (Klassenliste.fr3)"));

    // The descriptions there: the report's help id and file.
    QFile beschreibungen(QDir(ordner.path()).filePath(QStringLiteral("Berichtsbeschreibungen.chm")));
    ASSERT_TRUE(beschreibungen.open(QIODevice::WriteOnly));
    // Nothing is written to it: an empty file is enough to switch from the general page to the
    // report's own help id.
    beschreibungen.close();
    auto zweites = NeuesFormular();
    Zeige(
        *zweites, [](TReportErstellenForm&) {}, nullptr, nullptr, nullptr, QStringLiteral("Klassenliste.fr3"));
    EXPECT_EQ(zweites->property("HelpContext").toInt(), 4711);
    EXPECT_EQ(zweites->property("HelpFile").toString(), beschreibungen.fileName());

    // The 15 fixed fields first, then the view's other columns once, without the hidden ones.
    const QStringList felder = ReportErstellenListe(Teil<QListWidget>(*form, "fldList"));
    // The order matters as well as the content, and the brackets show that a new form has no field
    // checked.
    const QStringList fest = {"(SchulformKuerzel)",   "(SchuelerNachname)",     "(SchuelerRufname)",
                              "(GruppeBezeichnung)",  "(SchuelerGeburtsdatum)", "(SchuelerGeburtsort)",
                              "(SchuelerGeschlecht)", "(SchuelerKonfession)",   "(SchuelerStaatsangehoerigkeit)",
                              "(SchuelerStrasse)",    "(SchuelerPlz)",          "(SchuelerOrtsname)",
                              "(SchuelerOrtsteil)",   "(SchuelerTelefon1)",     "(SchuelerTelefon2)"};
    EXPECT_EQ(felder.mid(0, 15), fest);
    // The fixed list has "SchuelerPlz". A view column that differs from it just in upper and lower
    // case must not appear as a second entry.
    EXPECT_FALSE(felder.contains(QStringLiteral("(SchuelerPLZ)"))) << "compared ignoring case";
    EXPECT_TRUE(felder.contains(QStringLiteral("(SchuelerOPNV)")));
    // Cuts the first and last character, the brackets of an unchecked entry, to get the bare field
    // name. This relies on nothing being checked at this point.
    for (const QString& feld : felder)
        EXPECT_FALSE(TReportDatenModul::IsHiddenFieldFreierBericht(feld.mid(1, feld.size() - 2))) << feld.toStdString();
    QStringList einmal = felder;
    // removeDuplicates returns how many entries it took out, so 0 means that each field is listed
    // once. It changes the list, hence the copy.
    EXPECT_EQ(einmal.removeDuplicates(), 0);
    // The temporary folder is deleted at the end of the test, so the option must not go on
    // pointing to it.
    Options().SetReportPath(QString());
}

// OK checks in a fixed order: branch, then field, then group. Each refusal gives one message and
// keeps the dialog open, so the steps repair one choice at a time and click again. The field check
// applies because the run is a free list.
TEST_F(ReportErstellenFormTest, OkReportsMissingChoicesAndHandsTheModuleAPredicateTheViewRuns) {
    auto form = NeuesFormular();
    form->SetReportArt(raFreieListe);
    EXPECT_EQ(
        Zeige(*form,
              [&](TReportErstellenForm& f) {
                  verko::test::Screenshot(f, QStringLiteral("i56-bericht-erstellen"));
                  Click(&f, "btnOK");
                  auto* gliederungen = Teil<QListWidget>(f, "clbSchulgliederungen");
                  ReportErstellenMarkiere(gliederungen, QStringLiteral("23/24 [11] OBS"));
                  Click(&f, "btnOK");
                  ReportErstellenMarkiere(Teil<QListWidget>(f, "fldList"), QStringLiteral("SchuelerNachname"));
                  Click(&f, "btnOK");
                  EXPECT_TRUE(f.isVisible());
                  ReportErstellenMarkiere(Teil<QListWidget>(f, "clbGruppen"), QStringLiteral("8b"));
                  // Changing the order fills the group list again, which drops the check on 8b.
                  // The same happens below when a branch is checked, so 8b has to be marked again
                  // before the last OK.
                  Teil<QRadioButton>(f, "rbVorname")->click();
                  EXPECT_EQ(ReportErstellenListe(Teil<QListWidget>(f, "clbGruppen")), QStringList({"(8a)", "(8b)"}))
                      << "a sort radio fills the groups anew";
                  ReportErstellenMarkiere(gliederungen, QStringLiteral("ohne Gruppenzugehörigkeit"));
                  EXPECT_EQ(ReportErstellenListe(Teil<QListWidget>(f, "clbGruppen")), QStringList({"(8a)", "(8b)"}))
                      << "a branch fills the groups anew";
                  ReportErstellenMarkiere(Teil<QListWidget>(f, "clbGruppen"), QStringLiteral("8b"));
                  // The options start with leavers hidden, so this click switches them on; the
                  // form's filter must report it after OK.
                  Teil<QCheckBox>(f, "cbAbgaenger")->click();
                  Teil<QLineEdit>(f, "edUeberschrift")->setText(QStringLiteral("Liste 8b"));
                  Click(&f, "btnOK");
              }),
        mrOk);
    EXPECT_EQ(ui.Texts(TUserCallKind::Error), QStringList({"Es muss mindestens eine Schulgliederung ausgewählt sein.",
                                                           "Es muss mindestens ein Feld ausgewählt sein.",
                                                           "Es muss mindestens eine Gruppe ausgewählt sein."}));
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->ReportUeberschrift(), QStringLiteral("Liste 8b"));
    EXPECT_EQ(form->FeldListe(), QStringList({"SchuelerNachname"}));
    // The entry for pupils without a group is checked too, but it adds nothing to this text; what
    // remains is the school year of the one real branch.
    EXPECT_EQ(form->GetSchulgliederungenAsString(), QStringLiteral("23/24"));
    EXPECT_TRUE(form->FilterR().MitAbgaengern());
    // "rbVorname" puts the first name before the surname, with year level and group still leading.
    // The spaces at both ends belong to the expected text.
    EXPECT_EQ(modul.SortFields(),
              QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerRufname, SchuelerNachname "));
    EXPECT_EQ(modul.BerichtsFilter().split(QStringLiteral("\r\n")).mid(4, 5),
              QStringList({" ( -- SG_Begin", " (sg.Id=210) ", " ) -- SG_End", " AND ", " ( -- Gr_Begin"}));
    // The comment lines keep the predicate valid: the pupil without a group and the one of 8b.
    modul.SetFilterD(&form->FilterR());
    EXPECT_EQ(ViewIds(), QStringLiteral("5006,5007"));

    // A second pass keeps every choice, the caption included, and clears Modified.
    EXPECT_EQ(Zeige(
                  *form,
                  [&](TReportErstellenForm& f) {
                      EXPECT_EQ(ReportErstellenListe(Teil<QListWidget>(f, "clbSchulgliederungen")),
                                QStringList({"ohne Gruppenzugehörigkeit", "(22/23 [11] OBS)", "(23/24 [02] GS)",
                                             "23/24 [11] OBS"}));
                      // Here the check on 8b survives, unlike after a click on a sort radio or a
                      // branch: a second pass shows the lists as they were left.
                      EXPECT_EQ(ReportErstellenListe(Teil<QListWidget>(f, "clbGruppen")), QStringList({"(8a)", "8b"}));
                      EXPECT_TRUE(Teil<QRadioButton>(f, "rbVorname")->isChecked());
                      EXPECT_EQ(Teil<QLineEdit>(f, "edUeberschrift")->text(), QStringLiteral("Liste 8b"));
                      EXPECT_EQ(f.FeldListe(), QStringList({"SchuelerNachname"}));
                      Click(&f, "btnAbbrechen");
                  },
                  nullptr, nullptr, nullptr, QStringLiteral("Liste.fr3"), true),
              mrCancel);
    EXPECT_FALSE(form->Modified());
    // The second pass was given "Liste.fr3", but it does not put the report's name into the
    // caption as a first pass does.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bericht erstellen"));
    EXPECT_EQ(modul.FilterString(), form->FilterR().Beschreibung());
}

// Testdaten needs no click on OK: it picks year records itself, hands the module a predicate made
// of their ids and closes the dialog with mrOk. The options choose 23/24 [11] OBS, so the groups
// in question are 8a and 8b.
TEST_F(ReportErstellenFormTest, TestdatenTakeUpToThreeYearRecordsPerGroupOnAConnectionOfTheirOwn) {
    Options().SetSchuljahr(QStringLiteral("200"));
    Options().SetSchulgliederung(QStringLiteral("210"));
    auto form = NeuesFormular();
    EXPECT_EQ(Zeige(*form, [](TReportErstellenForm& f) { f.Testdaten(); }), mrOk);
    // The predicate is a chain such as "(ja.id=5006) OR ...", so splitting it at OR gives one part
    // per chosen year record, four here. The view must then deliver the same number of rows.
    const QStringList terme = modul.BerichtsFilter().split(QStringLiteral(" OR "));
    EXPECT_EQ(terme.size(), 4) << modul.BerichtsFilter().toStdString();
    EXPECT_TRUE(terme.contains(QStringLiteral("(ja.id=5006)")));
    EXPECT_FALSE(terme.contains(QStringLiteral("(ja.id=5001)")));
    EXPECT_EQ(modul.SortFields(),
              QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerNachname, SchuelerRufname "));
    EXPECT_EQ(ViewIds().split(',').size(), 4);

    // A database without the tables: the error reworded; the server's text, naming the table, goes to the log.
    testdatenLogin.Database = QStringLiteral("information_schema");
    auto zweites = NeuesFormular();
    QString fehler;
    // Must exist before the failing call so that it catches what is logged during it.
    CapturedLog log;
    Zeige(*zweites, [&](TReportErstellenForm& f) {
        // Caught inside the step: the exception must not travel through Qt's event loop, which
        // does not support that, and the dialog, still open, has to be cancelled by Zeige.
        try {
            f.Testdaten();
        } catch (const ESqlError& e) {
            fehler = e.Message();
        }
    });
    // Only the start and the end are compared. The user's message gives the error number, while
    // the table name is looked for in the log.
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Fehler beim Öffnen der Query. "))) << fehler.toStdString();
    EXPECT_TRUE(fehler.endsWith(QStringLiteral(". Die Daten wurden nicht gelesen: der Datenbankserver hat die "
                                               "Anweisung abgelehnt (Fehlernummer 1109).")))
        << fehler.toStdString();
    EXPECT_TRUE(log.Text().contains(QStringLiteral("table 'gruppe'"), Qt::CaseInsensitive)) << log.Text().toStdString();
}

// Three forms run one after the other with different rights on the same stored lists. The scripted
// user is shared, so its calls add up; after the first form the checks look at the last call or at
// one kind of call.
TEST_F(ReportErstellenFormTest, FieldListsSavedOverwrittenAndDeletedByRight) {
    auto form = NeuesFormular();
    auto* combo = Teil<QComboBox>(*form, "cbFldListe");
    auto* felder = Teil<QListWidget>(*form, "fldList");
    auto* speichern = form->findChild<QAction*>(QStringLiteral("actFeldlisteSpeichern"));
    auto* loeschen = form->findChild<QAction*>(QStringLiteral("actFeldlisteLoeschen"));
    form->SetReportArt(raFreieListe);
    Zeige(*form, [&](TReportErstellenForm&) {
        EXPECT_EQ(ReportErstellenListe(felder).size(), felder->count());
        // A built-in list: its fields first, checked; it cannot be deleted.
        combo->setCurrentText(QStringLiteral("Verkehrsgemeinschaft-Dallmoor"));
        // Seven fields belong to this list. The eighth entry is in brackets, the first of the
        // unchecked ones that follow.
        EXPECT_EQ(ReportErstellenListe(felder).mid(0, 8),
                  QStringList({"SchuelerNachname", "SchuelerRufname", "SchuelerGeburtsdatum", "SchuelerStrasse",
                               "SchuelerPlz", "SchuelerOrtsname", "GruppeBezeichnung", "(SchulformKuerzel)"}));
        EXPECT_FALSE(loeschen->isEnabled());
        EXPECT_FALSE(speichern->isEnabled());

        // Picking the shown list again in the combo's popup, as a user does, loads it again.
        ReportErstellenMarkiere(felder, QStringLiteral("SchuelerRufname"), false);
        ASSERT_EQ(ReportErstellenListe(felder).at(1), QStringLiteral("(SchuelerRufname)"));
        combo->showPopup();
        QAbstractItemView* popup = combo->view();
        // The click is sent to a position on the screen, so the popup must really be shown before
        // its rectangles can be used.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
        const QRect eintrag = popup->visualRect(popup->model()->index(combo->currentIndex(), 0));
        // The entry clicked is the one already selected, so the combo's index does not change and
        // a handler for index changes would not run. A loading that depends on such a change would
        // fail here.
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, eintrag.center());
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(ReportErstellenListe(felder).at(1), QStringLiteral("SchuelerRufname"));

        // A new list of the checked fields.
        combo->setCurrentIndex(0);
        EXPECT_TRUE(speichern->isEnabled());
        ReportErstellenMarkiere(felder, QStringLiteral("GruppeBezeichnung"), false);
        // Answers have to be queued before the action, since trigger() asks its question and
        // finishes before it returns.
        ui.EnterText(QStringLiteral("Adressen"));
        speichern->trigger();
        EXPECT_EQ(combo->currentText(), QStringLiteral("Adressen"));
        EXPECT_TRUE(loeschen->isEnabled());
        EXPECT_FALSE(speichern->isEnabled()) << "nothing changed since";

        // Overwritten after the question; No keeps the stored list.
        ReportErstellenMarkiere(felder, QStringLiteral("SchuelerTelefon1"));
        ASSERT_TRUE(speichern->isEnabled());
        // After No the change is still pending and the action still enabled, so the second trigger
        // asks again and then stores it. That makes three calls in all: the name and two
        // questions.
        ui.Answer(TUserAnswer::No);
        speichern->trigger();
        ui.Answer(TUserAnswer::Yes);
        speichern->trigger();
    });
    // A new configuration object reads what is in the database, not what `global` may hold in
    // memory. "FldList" has the names of the lists, "FldList_" plus the name the fields in their
    // order.
    tConfig frisch(SqlParamsFor(db), nullptr);
    EXPECT_EQ(frisch.GetAsStringList(QStringLiteral("FldList")),
              QStringList({"Adressen", "Schülerbeförderung-Export", "Verkehrsgemeinschaft-Dallmoor"}));
    EXPECT_EQ(frisch.GetAsStringList(QStringLiteral("FldList_Adressen")),
              QStringList({"SchuelerNachname", "SchuelerRufname", "SchuelerGeburtsdatum", "SchuelerStrasse",
                           "SchuelerPlz", "SchuelerOrtsname", "SchuelerTelefon1"}));
    const std::vector<TUserCall>& calls = ui.Calls();
    ASSERT_EQ(calls.size(), 3u) << ui.Transcript().toStdString();
    EXPECT_EQ(calls[0].caption, QStringLiteral("Neue Feldliste"));
    EXPECT_EQ(calls[0].text, QStringLiteral("Name"));
    EXPECT_EQ(calls[1].caption, QStringLiteral("Feldliste \"Adressen\" speichern?"));
    EXPECT_EQ(calls[1].text, QStringLiteral("Feldliste überschreiben?"));

    // Right 4 alone: a new list, but neither overwriting (not even under a new name that exists) nor deleting.
    rechte.Rechte = {4};
    auto zweites = NeuesFormular();
    auto* combo2 = Teil<QComboBox>(*zweites, "cbFldListe");
    auto* felder2 = Teil<QListWidget>(*zweites, "fldList");
    auto* speichern2 = zweites->findChild<QAction*>(QStringLiteral("actFeldlisteSpeichern"));
    auto* loeschen2 = zweites->findChild<QAction*>(QStringLiteral("actFeldlisteLoeschen"));
    zweites->SetReportArt(raFreieListe);
    Zeige(*zweites, [&](TReportErstellenForm&) {
        combo2->setCurrentText(QStringLiteral("Adressen"));
        // A changed selection enabled saving for the first form. Without right 3 it stays disabled
        // on a stored list.
        ReportErstellenMarkiere(felder2, QStringLiteral("SchuelerTelefon2"));
        EXPECT_FALSE(speichern2->isEnabled());
        EXPECT_FALSE(loeschen2->isEnabled());
        // Via "- Neu -" the same fields can be saved, but the name typed is checked too:
        // "Adressen" exists and is refused with a warning, "Telefon" is new and is stored.
        combo2->setCurrentIndex(0);
        ui.EnterText(QStringLiteral("Adressen"));
        speichern2->trigger();
        ui.EnterText(QStringLiteral("Telefon"));
        speichern2->trigger();
    });
    // The last call is the request for a name, so saving "Telefon" raised neither a warning nor a
    // question afterwards.
    EXPECT_EQ(ui.Calls().back().kind, TUserCallKind::AskText);
    EXPECT_EQ(ui.Texts(TUserCallKind::Warn),
              QStringList({"Sie haben keine Berechtigung die\r\nFeldliste \"Adressen\" zu überschreiben."}));
    tConfig danach(SqlParamsFor(db), nullptr);
    // Still the seven fields from before: the refused attempt, which had SchuelerTelefon2 checked
    // as well, wrote nothing.
    EXPECT_EQ(danach.GetAsStringList(QStringLiteral("FldList_Adressen")).size(), 7);
    EXPECT_TRUE(danach.GetAsStringList(QStringLiteral("FldList_Telefon")).contains(QStringLiteral("SchuelerTelefon2")));

    // Right 3 again: deleting after the question.
    rechte.Rechte = {3, 4};
    auto drittes = NeuesFormular();
    auto* combo3 = Teil<QComboBox>(*drittes, "cbFldListe");
    drittes->SetReportArt(raFreieListe);
    Zeige(*drittes, [&](TReportErstellenForm& f) {
        combo3->setCurrentText(QStringLiteral("Telefon"));
        ui.Answer(TUserAnswer::Yes);
        f.findChild<QAction*>(QStringLiteral("actFeldlisteLoeschen"))->trigger();
        EXPECT_EQ(combo3->currentText(), QStringLiteral("- Neu -"));
        EXPECT_EQ(combo3->findText(QStringLiteral("Telefon")), -1);
    });
    EXPECT_EQ(ui.Calls().back().caption, QStringLiteral("Feldliste \"Telefon\" löschen?"));
    EXPECT_EQ(ui.Calls().back().text,
              QStringLiteral("Sind sie sicher, dass sie die Feldliste endgültig löschen möchten?"));
    // Asks the table itself, so that a list gone from the combo but left behind as a row would be
    // noticed.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM konfig WHERE Eigenschaft = 'FldList_Telefon'")).toInt(),
              0);
}

// The run kind and the photo switch decide which controls are visible or enabled and which heading
// is proposed. Both are set before the dialog is shown.
TEST_F(ReportErstellenFormTest, ModesOfTheRunKind) {
    auto form = NeuesFormular();
    form->SetReportArt(raFreieListe);
    form->SetFotoExport(true);
    EXPECT_EQ(form->ReportUeberschrift(), QStringLiteral("Foto-Export"));
    Zeige(*form, [&](TReportErstellenForm& f) {
        EXPECT_TRUE(Teil<QCheckBox>(f, "cbFotoExport")->isChecked());
        EXPECT_TRUE(Teil<QCheckBox>(f, "cbVerzProGruppe")->isVisible());
        EXPECT_FALSE(Teil<QCheckBox>(f, "cbGruppenWechsel")->isVisible());
        EXPECT_FALSE(Teil<QPushButton>(f, "btnTestdaten")->isEnabled());
        EXPECT_EQ(Teil<QComboBox>(f, "cbFldListe")->currentText(), QStringLiteral("Verkehrsgemeinschaft-Dallmoor"));
        // The box was checked by SetFotoExport, so this click switches photo mode off. The heading
        // returns to "Freie Liste" and the sample run becomes available again.
        Teil<QCheckBox>(f, "cbFotoExport")->click();
        EXPECT_FALSE(f.FotoExport());
        EXPECT_EQ(f.ReportUeberschrift(), QStringLiteral("Freie Liste"));
        EXPECT_TRUE(Teil<QPushButton>(f, "btnTestdaten")->isEnabled());
    });
    // The selected file-name configuration is stored under its full key, prefix included, and not
    // just by its name.
    EXPECT_EQ(global.GetAsString(QStringLiteral("FotoFilename_Selected")),
              QStringLiteral("FotoFilename_Verkehrsgemeinschaft-Dallmoor"));

    // A normal report hides the field chooser.
    auto normal = NeuesFormular();
    // No SetReportArt here: the kind a new form starts with is the normal report.
    Zeige(*normal, [&](TReportErstellenForm& f) {
        EXPECT_FALSE(Teil<QListWidget>(f, "fldList")->isVisible());
        EXPECT_FALSE(Teil<QCheckBox>(f, "cbGruppenWechsel")->isEnabled());
        verko::test::Screenshot(f, QStringLiteral("i56-bericht-normal"));
    });

    // The pupil-transport export without its field list ends at once.
    TConfigHelper(global).FeldList_Loeschen(QStringLiteral("Schülerbeförderung-Export"), QStringLiteral("FldList"));
    auto weg = NeuesFormular();
    weg->SetReportArt(raWegmatrix);
    // Called directly and without registered steps, because no dialog may appear: ShowModal has to
    // report the error and return by itself. If it did show the dialog, nothing would close it.
    EXPECT_EQ(weg->ShowModal(nullptr, nullptr, nullptr, nullptr, QString(), false), mrCancel);
    EXPECT_EQ(ui.Texts(TUserCallKind::Error), QStringList({"\"Schülerbeförderung-Export\"-Feldliste nicht gefunden!"}));
}

} // namespace
} // namespace verko::test

namespace verko::test {
namespace {

// filter.xsd for the schema check of the stored document, from the source folder.
class ReportErstellenSchemaOrdner {
public:
    // The former value is read in the initialiser, before the body overwrites it.
    ReportErstellenSchemaOrdner() : FVorher(qgetenv("VERKO_DATA_DIR")) {
        qputenv("VERKO_DATA_DIR", SourcePath(QStringLiteral("xsd")).toUtf8());
    }
    ~ReportErstellenSchemaOrdner() { qputenv("VERKO_DATA_DIR", FVorher); }

private:
    QByteArray FVorher;
};

TEST_F(ReportErstellenFormTest, AStoredFilterByNameGivesTheLeaversSwitchAndTheConditions) {
    // Declared first so that the schema can be found both when the filter is saved and when the
    // form loads it by name.
    ReportErstellenSchemaOrdner schema;
    TFilter namen;
    // Clause 0 of a new filter can be filled in directly. Together the values say that the surname
    // begins with "B".
    TFilterKlausel& klausel = namen.GetFilterKlausel(0);
    klausel.SetFeldname(QStringLiteral("SchuelerNachname"));
    klausel.SetVergleich(opBeginntMit);
    klausel.SetFeldTyp(fftString);
    klausel.SetInhalt(QStringLiteral("B"));
    klausel.SetAnzeigeWert(QStringLiteral("B"));
    namen.SetMitAbgaengern(true);
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    namen.SaveToStream(puffer);
    TFilterTabelle& tabelle = modul.tblFilter();
    // Opened for the append and closed again straight away, so that the form finds the table
    // closed and has to open it itself.
    tabelle.Open();
    tabelle.Append(QStringLiteral("Namen mit B"), FilterDocumentToText(puffer.data()));
    tabelle.Close();

    auto form = NeuesFormular();
    EXPECT_FALSE(Teil<QCheckBox>(*form, "cbAbgaenger")->isChecked());
    // Loading by name replaces the conditions and also carries the stored leavers switch over to
    // the check box, which was off until then.
    form->SetFilterName(QStringLiteral("Namen mit B"));
    EXPECT_EQ(form->FilterName(), QStringLiteral("Namen mit B"));
    EXPECT_TRUE(Teil<QCheckBox>(*form, "cbAbgaenger")->isChecked());
    EXPECT_FALSE(form->FilterR().Conditions().isEmpty());
    // SetFilterName must leave the table closed again after reading the row.
    EXPECT_FALSE(modul.tblFilter().Active());
    EXPECT_EQ(Zeige(*form,
                    [](TReportErstellenForm& f) {
                        ReportErstellenMarkiere(Teil<QListWidget>(f, "clbSchulgliederungen"),
                                                QStringLiteral("23/24 [11] OBS"));
                        // With all groups chosen OK does not ask for a single one, and as this is
                        // not a free list no field is needed either.
                        Teil<QCheckBox>(f, "cbAlleGruppen")->click();
                        Click(&f, "btnOK");
                    }),
              mrOk);
    modul.SetFilterD(&form->FilterR());
    // Branch 210 in full would give more pupils; the condition on the surname, joined to the
    // choices made in the dialog, leaves one.
    EXPECT_EQ(ViewIds(), QStringLiteral("5002"));
    EXPECT_EQ(modul.FilterString(), form->FilterR().Beschreibung());
    EXPECT_FALSE(modul.FilterString().isEmpty());

    // A name no row has leaves the filter as it was.
    form->SetFilterName(QStringLiteral("Gibt es nicht"));
    EXPECT_EQ(form->FilterR().GetFilterKlausel(0).Inhalt(), QStringLiteral("B"));
}

} // namespace
} // namespace verko::test

namespace verko::test {
namespace {

// Other dialogs open here from within the running one. Each time the steps for the inner dialog
// are registered right before the click or action that opens it, because that call returns when
// the inner dialog has been closed.
TEST_F(ReportErstellenFormTest, IndividualOrderMovingFieldsAndThePhotoFileNameDialog) {
    auto form = NeuesFormular();
    form->SetReportArt(raFreieListe);
    Zeige(*form, [&](TReportErstellenForm& f) {
        EXPECT_EQ(f.focusWidget(), Teil<QLineEdit>(f, "edUeberschrift")) << "a free list";
        EXPECT_EQ(Teil<QLineEdit>(f, "edUeberschrift")->selectedText(), QStringLiteral("Freie Liste"));

        // "&Individuell" shows the sort dialog; its choice is the order.
        OnModal([](QDialog* sortierung) {
            auto* liste = sortierung->findChild<QListWidget*>(QStringLiteral("lbSortieren1"));
            // The sort dialog takes the current row as the choice, so the entry is made current
            // and not checked.
            liste->setCurrentItem(liste->findItems(QStringLiteral("SchuelerOrtsname"), Qt::MatchExactly).value(0));
            sortierung->accept();
        });
        Teil<QRadioButton>(f, "rbIndividuell")->click();
        EXPECT_TRUE(f.Modified());
        // One field was chosen, so the order consists of that field alone, with a leading space
        // and without the trailing one the fixed orders have.
        EXPECT_EQ(f.SortFieldsErstellen(), QStringLiteral(" SchuelerOrtsname"));

        // Moving a field and the checked ones first.
        auto* felder = Teil<QListWidget>(f, "fldList");
        // Row 2 of the fixed order is SchuelerRufname. Moving it up swaps it with SchuelerNachname
        // in row 1, and the current row goes with it, so that repeated moves act on the same
        // field.
        felder->setCurrentRow(2);
        f.findChild<QAction*>(QStringLiteral("actNachOben"))->trigger();
        EXPECT_EQ(felder->item(1)->text(), QStringLiteral("SchuelerRufname"));
        EXPECT_EQ(felder->currentRow(), 1);
        ReportErstellenMarkiere(felder, QStringLiteral("SchuelerOrtsteil"));
        ReportErstellenMarkiere(felder, QStringLiteral("GruppeBezeichnung"));
        f.findChild<QAction*>(QStringLiteral("actMarkierteNachOben"))->trigger();
        // SchuelerOrtsteil was marked first, yet GruppeBezeichnung comes first: the checked fields
        // keep the order they have in the list, not the order in which they were clicked.
        EXPECT_EQ(f.FeldListe(), QStringList({"GruppeBezeichnung", "SchuelerOrtsteil"}));
        EXPECT_EQ(felder->item(0)->text(), QStringLiteral("GruppeBezeichnung"));
        EXPECT_EQ(felder->currentRow(), 0);

        // "..." in photo mode: the file-name dialog over the dialog's fields; its hint the selected configuration.
        Teil<QCheckBox>(f, "cbFotoExport")->click();
        QAction* dateiname = f.findChild<QAction*>(QStringLiteral("actFotoDateiname"));
        ASSERT_TRUE(dateiname->isEnabled());
        EXPECT_EQ(dateiname->toolTip(), QStringLiteral("Standard"));
        OnModal([&](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Definition Foto-Dateinamen"));
            auto* liste = dialog->findChild<QListWidget*>(QStringLiteral("fldChkList"));
            // The inner dialog must offer as many fields as this dialog's own list has.
            EXPECT_EQ(liste->count(), felder->count());
            dialog->findChild<QComboBox*>(QStringLiteral("cbKonfigListe"))
                ->setCurrentText(QStringLiteral("Verkehrsgemeinschaft-Dallmoor"));
            Click(dialog, "btnOK");
        });
        dateiname->trigger();
        // The hint changes as soon as the inner dialog is closed with OK, while this dialog is
        // still open.
        EXPECT_EQ(dateiname->toolTip(), QStringLiteral("Verkehrsgemeinschaft-Dallmoor"));
    });
}

} // namespace
} // namespace verko::test
