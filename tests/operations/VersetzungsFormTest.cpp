// The promotion wizard offscreen on the test server: a group promoted into a new group of the next school year and,
// not promoted, into an existing one (records, statuses, end dates, origins and repeated grades read back), a
// leaving kind with the next school, one-pupil mode with a failed read of the repeated grades, the end-date list
// cancelled, a failed save, and the settings remembered from one wizard to the next.
#include "operations/VersetzungsForm.h"
#include "OperationsTestSupport.h"
#include "persistence/CatalogueDbTest.h"

#include "controls/DateEdit.h"
#include "controls/SortedComboBox.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/LehrerListe.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TabellenStand.h"
#include "support/UserInput.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// School year 10 (2014/15) with group 111 (6a) that Ben repeated, ending 31.07.2015; school year 20 (2015/16,
// running) with branch 21 (Hauptschule, number 3) and group 211 (7a): Anna, Ben (repeated grades "5" on record)
// and Cem, who left already; school year 30 (2016/17) with branch 31 and group 311 (8b). Origins "06" and "16".
class VersetzungsFormTest : public CatalogueDbTest {
protected:
    // Every test starts from the same seeded rows, and the program's own connection options point
    // at the test database. Nothing is read into the model here: Gruppe7a reads the lists on first
    // use, so a test can still change rows with Exec before it opens a wizard.
    VersetzungsFormTest() {
        const TestServer& server = Db().Server();
        TOptions& options = Options();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(Db().Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        // The settings outlive a wizard within the program run. Without this reset a test would
        // inherit the kind and check boxes of the one before it, and the default kind "Versetzung"
        // could not be relied on.
        VersetzungsEinstellungen() = TVersetzungsEinstellungen();

        // The ids 31 and 32 are keys of this table and have nothing to do with branch 31 below.
        // The Kuerzel "GY" of row 32 is what the leaving test matches by typing a school name that
        // starts with it.
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS'), "
             "(32, 'Gymnasium', 16, 'GY')");
        // The origins a change of school form sets are the schema's own: 99006 ("06") and 99016 ("16").
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0), "
             "(20, 0, '2015/16', 1), (30, 0, '2016/17', 0)");
        // The columns after UpdateCount are school form and school year, so all three branches
        // share school form 31 and differ in the year. UpdateCount starts at 0; a test that raises
        // it later imitates a change made elsewhere.
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10), "
             "(21, 0, 31, 20), (31, 0, 31, 30)");
        // Group 212 (1a) has no pupils. It gives the running year a second target beside 7a, and
        // it is the first grade that makes the wizard open on another kind.
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (111, 0, '6a', 6, 11, 0, 0), (211, 0, '7a', 7, 21, 0, 0), "
             "(311, 0, '8b', 8, 31, 0, 0), (212, 0, '1a', 1, 21, 0, 0)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'A', 'w'), "
             "(1002, 'Ben', 'B', 'm'), (1003, 'Cem', 'C', 'm')");
        // Pupils share their ids with the person rows. Wiederholer is an empty string and not NULL
        // where nothing is recorded, which matters to the CONCAT_WS checks below: they skip a NULL
        // but keep an empty string.
        Exec("INSERT INTO schueler (Id, Wiederholer) VALUES (1001, ''), (1002, '5'), (1003, '')");
        // Status 0 marks the records the wizard offers; Cem's 4 keeps him out. Ben's 4002 serves
        // two purposes: its end date 31.07.2015 is what the end-date check compares with, and its
        // group's grade 6 is the repeated grade found in the records.
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, EndDatum) VALUES "
             "(4002, 0, 1002, 111, 6, '2015-07-31'), (5001, 0, 1001, 211, 0, NULL), (5002, 0, 1002, 211, 0, NULL), "
             "(5003, 0, 1003, 211, 4, '2015-12-01')");
        // The teacher list counts as loaded although nothing was read, following the convention
        // Gruppe7a uses, where the state posEmpty is what calls for a read.
        AppData().LehrerListe()->SetObjectState(posClean);
        umgebung.Ui = &ui;
        // A callback and not a fixed value: the parameters are built anew at each call, which lets
        // the one-pupil test hand out a different database from the second call on.
        umgebung.Params = [this] { return SqlParamsFor(Db()); };
        umgebung.Meldungsliste = [this](QWidget*, const QStringList& zeilen, const QString& titel, int) {
            gezeigt << titel << zeilen;
            return int(mrOk);
        };
        // Title and lines go into one flat list, so entry 0 is the title and entry 1 the first
        // line of the first list shown. The answer is looked up at the moment of the call; a test
        // may therefore set listeAntwort after the form has been built.
        umgebung.MeldungslisteOKAbbrechen = [this](QWidget*, const QStringList& zeilen, const QString& titel, int) {
            gezeigt << titel << zeilen;
            return listeAntwort;
        };
        // The switches are logged in order. A save is expected to leave exactly true, false, also
        // when it fails, so a wait display left on shows up as a missing false.
        umgebung.Warteanzeige = [this](bool an) { warten << an; };
    }

    // The main window's group 7a (or another group of branch 21).
    TGruppe& Gruppe7a(qint64 id = 211) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        // Each level is read just when it is still empty, so a second call goes down to the
        // objects already loaded, and references a test took from an earlier call stay usable.
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(20))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        TGruppenListe* gruppen = gliederungen->Find(TOID(21))->Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        // The id must name a group of branch 21 in school year 20. The way down is fixed to those
        // two and the result of Find is dereferenced directly.
        TGruppe& gruppe = *gruppen->Find(TOID(id));
        if (gruppe.Jahrgangsdaten()->ObjectState() == posEmpty)
            gruppe.Jahrgangsdaten()->Read();
        return gruppe;
    }

    // Finds a control by type and object name, at any depth below the form, so renaming a control
    // in the form breaks the tests that name it. The check is an EXPECT because the ASSERT macros
    // return without a value and cannot stand in a function that returns a pointer.
    template <class T> static T* Kind(QWidget& form, const char* name) {
        T* kind = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(kind, nullptr) << name;
        return kind;
    }
    // Chooses by the status stored with the item and not by position, since a sorted combo box
    // orders its entries by text. A status that is not offered gives index -1, which leaves
    // nothing selected.
    static void Art(TVersetzungsForm& form, TJahrgangsdatenStatus art) {
        auto* combo = Kind<TSortedComboBox>(form, "cbUebergangsArt");
        combo->setCurrentIndex(combo->findData(int(art)));
    }
    static void Datum(TVersetzungsForm& form, const char* name, int y, int m, int d) {
        Kind<TDateEdit>(form, name)->SetDate(TDateTime::EncodeDate(y, m, d));
    }
    // Page 1 with every pupil chosen, then "Optionen".
    void AlleWaehlen(TVersetzungsForm& form) {
        form.Oeffnen(Gruppe7a());
        Kind<QPushButton>(form, "btnAlleHinzufuegen")->click();
        form.Weiter();
        // A failed ASSERT ends just this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_EQ(form.Seite(), TVersetzungsForm::sOptionen);
    }
    // Every pupil chosen, the kind and the change date 01.08.2016 set, and on to the next page.
    void ZumZiel(TVersetzungsForm& form, TJahrgangsdatenStatus art) {
        // The kind comes before the date because it decides whether the date field is enabled and
        // which page "Weiter" leads to. 01.08.2016 lies after Ben's earlier end date 31.07.2015,
        // so the end-date check finds nothing to list.
        AlleWaehlen(form);
        Art(form, art);
        Datum(form, "dtpWechselDatum", 2016, 8, 1);
        form.Weiter();
    }
    // The query must yield a single value, which is why the checks fold their rows with
    // GROUP_CONCAT and an explicit ORDER BY. CONCAT_WS drops NULL parts; where a NULL is a
    // legitimate result, IFNULL puts a "-" in its place.
    QString Zeilen(const QString& sql) const { return Scalar(sql); }

    ScriptedUserInteraction ui;
    TAssistentUmgebung umgebung;
    QStringList gezeigt;
    // The answer given to the end-date list when it offers cancelling; mrOk lets the save go on.
    int listeAntwort = mrOk;
    QList<bool> warten;
};

TEST_F(VersetzungsFormTest, OpeningAGroupOffersItsCurrentPupils) {
    TVersetzungsForm form(nullptr, umgebung);
    form.Oeffnen(Gruppe7a());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Gruppenwechsel \"7a\""));
    EXPECT_NE(form.Gruppe(), &Gruppe7a()) << "the wizard works on its own copy";
    auto* quelle = Kind<QTreeWidget>(form, "SrcList");
    ASSERT_EQ(quelle->topLevelItemCount(), 2) << "Cem has left already";
    EXPECT_EQ(quelle->headerItem()->text(1), QStringLiteral("Bemerkung"));
    EXPECT_EQ(quelle->headerItem()->text(0), QStringLiteral("     Name"));
    // With no pupil chosen there is nothing to move on with, so "Weiter" stays off until the first
    // one is added below.
    EXPECT_FALSE(Kind<QPushButton>(form, "btnWeiter")->isEnabled());
    EXPECT_FALSE(Kind<QPushButton>(form, "btnZurueck")->isEnabled());
    EXPECT_TRUE(Kind<TSortedComboBox>(form, "cbAbschluss")->isHidden()) << "grade 7";
    Kind<QPushButton>(form, "btnHinzufuegen")->click();
    EXPECT_TRUE(Kind<QPushButton>(form, "btnWeiter")->isEnabled());
    // Grows the form to its size hint in each direction where it is smaller and shrinks it in
    // none, so the picture shows the whole page.
    form.resize(form.sizeHint().expandedTo(form.size()));
    OperationsScreenshot(form, "VersetzungsForm1");
}

// Follows one promotion through all tables: the new group, the new records in it, the closed old
// records and the pupils' own rows.
TEST_F(VersetzungsFormTest, APromotionIntoANewGroupOfTheNextYear) {
    TVersetzungsForm form(nullptr, umgebung);
    ZumZiel(form, jgdsVersetzung);
    ASSERT_EQ(form.Seite(), TVersetzungsForm::sZiel);
    EXPECT_EQ(Kind<QGroupBox>(form, "gbWechselnIn")->title(), QStringLiteral("Wechseln in [Versetzung]"));
    auto* gliederungen = Kind<QListWidget>(form, "SchulgliederungListe");
    ASSERT_EQ(gliederungen->count(), 1) << "only later years";
    EXPECT_EQ(gliederungen->item(0)->text(), QStringLiteral("2016/17 - HS"));
    // The branch's group is listed without a click on the branch.
    EXPECT_EQ(Kind<QListWidget>(form, "GruppenListe")->count(), 1);
    Kind<QRadioButton>(form, "rbNeueGruppe")->setChecked(true);
    // The suggestion is derived from the pupils' group: 7a in grade 7 gives grade 7 + 1 = 8 and
    // the name "8a".
    EXPECT_EQ(Kind<QLineEdit>(form, "edtNeuerName")->text(), QStringLiteral("8a"));
    EXPECT_EQ(Kind<QLineEdit>(form, "edtJahrgangsstufe")->text(), QStringLiteral("8"));
    EXPECT_TRUE(Kind<QPushButton>(form, "btnWechseln")->isEnabled());
    OperationsScreenshot(form, "VersetzungsFormZiel");

    // The slot is called directly and the form is not run modally, so the outcome is read from
    // result() right afterwards.
    form.Wechseln();
    EXPECT_EQ(form.result(), int(mrOk));
    EXPECT_EQ(ui.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Der Gruppenwechsel wurde erfolgreich durchgeführt.")});
    EXPECT_EQ(warten, (QList<bool>{true, false}));
    EXPECT_TRUE(gezeigt.isEmpty()) << "Ben's end date lies before the change date";
    const QString neu = Zeilen("SELECT Id FROM gruppe WHERE Bezeichnung = '8a' AND SchulgliederungId = 31 AND "
                               "Jahrgangsstufe = 8");
    // Must stop the test here: an empty id would be appended to the next query and leave it
    // without a value to compare.
    ASSERT_FALSE(neu.isEmpty());
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(CONCAT_WS(':', SchuelerId, Status) ORDER BY SchuelerId) FROM jahrgangsdaten "
                     "WHERE GruppeId = " +
                     neu),
              QStringLiteral("1001:0,1002:0"));
    // Both current records are closed with status 1 and the change date as their end. Cem's record
    // in the same group keeps status 4 and its own date, because he was not among those chosen.
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Status, DATE(EndDatum)) ORDER BY Id) FROM jahrgangsdaten "
                     "WHERE GruppeId = 211"),
              QStringLiteral("5001:1:2016-08-01,5002:1:2016-08-01,5003:4:2015-12-01"));
    // Ben's value goes from "5" to "6": the column is replaced by what his records yield, group
    // 111 being grade 6, and not added to. Anna has no earlier record and stays empty; Cem's row
    // is untouched.
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, IFNULL(HerkunftId, '-'), Wiederholer) ORDER BY Id) "
                     "FROM schueler"),
              QStringLiteral("1001:99006:,1002:99006:6,1003:-:"))
        << "origin 06 from school form 3; the repeated grades as the records give them";
}

// The first attempt is refused for want of a target group, and the same form then goes through
// once one is chosen, so a refusal must leave the wizard usable.
TEST_F(VersetzungsFormTest, ANonPromotionIntoAnExistingGroup) {
    TVersetzungsForm form(nullptr, umgebung);
    ZumZiel(form, jgdsNichtVersetzung);
    form.Wechseln();
    EXPECT_EQ(
        ui.Texts(TUserCallKind::Warn),
        QStringList{QStringLiteral("Es ist keine Gruppe ausgewählt, in die die Schüler versetzt werden sollen.")});
    // 0 is the result a QDialog starts with; a refused save must not set one.
    EXPECT_EQ(form.result(), 0) << "the wizard stays open";
    auto* gruppen = Kind<QListWidget>(form, "GruppenListe");
    gruppen->setCurrentRow(0);
    EXPECT_EQ(gruppen->item(0)->text(), QStringLiteral("8b"));
    form.Wechseln();
    EXPECT_EQ(form.result(), int(mrOk));
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(SchuelerId ORDER BY SchuelerId) FROM jahrgangsdaten WHERE GruppeId = 311"),
              QStringLiteral("1001,1002"));
    // A pupil not promoted gets status 5 on the old record, where the promotion wrote 1. Cem's 4
    // stays as it was.
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Status) ORDER BY Id) FROM jahrgangsdaten WHERE "
                     "GruppeId = 211"),
              QStringLiteral("5001:5,5002:5,5003:4"));
    // The comma separates rows and also the grades within a row: "1002:99016:6,8" is Ben alone,
    // with 6 from his earlier record and 8 from the target 8b. Anna has the 8 only.
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, IFNULL(HerkunftId, '-'), Wiederholer) ORDER BY Id) "
                     "FROM schueler"),
              QStringLiteral("1001:99016:8,1002:99016:6,8,1003:-:"))
        << "not promoted: origin 16 and the target grade among the repeated ones";
}

// The target page as the user drives it: clicks on branches and groups choose them, the other branch lists its
// groups, and "Wechseln" follows each click.
TEST_F(VersetzungsFormTest, TheTargetListsFollowMouseClicks) {
    TVersetzungsForm form(nullptr, umgebung);
    ZumZiel(form, jgdsVersetzung);
    ASSERT_EQ(form.Seite(), TVersetzungsForm::sZiel);
    form.show();
    // Simulated clicks go to positions inside the controls, so the window has to be on screen and
    // laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* aktuell = Kind<QCheckBox>(form, "cbAktuellesSchuljahr");
    // A check box can be wider than its box and label, and a click beyond them does not toggle it.
    // Eight pixels from the left edge hits the box itself, where the default click in the centre
    // might miss.
    QTest::mouseClick(aktuell, Qt::LeftButton, Qt::NoModifier, QPoint(8, aktuell->height() / 2));
    ASSERT_TRUE(aktuell->isChecked());
    auto* gliederungen = Kind<QListWidget>(form, "SchulgliederungListe");
    auto* gruppen = Kind<QListWidget>(form, "GruppenListe");
    auto* wechseln = Kind<QPushButton>(form, "btnWechseln");
    ASSERT_EQ(ListenTexte(*gliederungen), (QStringList{QStringLiteral("2015/16 - HS"), QStringLiteral("2016/17 - HS")}));
    EXPECT_TRUE(gruppen->count() == 0 && !wechseln->isEnabled()) << "the refill chooses no branch";

    // One click and what must hold after it: the texts of the group list and the state of
    // "Wechseln".
    struct Schritt {
        const char* name;
        QListWidget* liste;
        int zeile;
        QStringList gruppen;
        bool wechseln;
    };
    // The order matters, since each step starts from the state the last one left. Choosing a
    // branch refills the groups and drops the chosen one, which is why "Wechseln" goes off again
    // at each branch click.
    const Schritt schritte[] = {
        {"the next year's branch", gliederungen, 1, {QStringLiteral("8b")}, false},
        {"its group", gruppen, 0, {QStringLiteral("8b")}, true},
        // 7a is the pupils' own group and no combined class: left out.
        {"the running year's branch", gliederungen, 0, {QStringLiteral("1a")}, false},
        {"its group", gruppen, 0, {QStringLiteral("1a")}, true},
        {"back to the next year's branch", gliederungen, 1, {QStringLiteral("8b")}, false},
        {"its group again", gruppen, 0, {QStringLiteral("8b")}, true},
    };
    for (const Schritt& s : schritte) {
        KlickeEintrag(*s.liste, s.zeile);
        EXPECT_EQ(ListenTexte(*gruppen), s.gruppen) << s.name;
        EXPECT_EQ(wechseln->isEnabled(), s.wechseln) << s.name;
    }

    // The last group clicked was 8b, after 1a had been chosen in between. Finding the pupils in
    // 311 shows that the earlier choice did not linger.
    QTest::mouseClick(wechseln, Qt::LeftButton);
    EXPECT_EQ(form.result(), int(mrOk));
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(SchuelerId ORDER BY SchuelerId) FROM jahrgangsdaten WHERE GruppeId = 311"),
              QStringLiteral("1001,1002"));
}

// Another workstation deletes the chosen group (or changes its branch) between the wizard's read and its save:
// nothing is written, and the concurrency message is shown.
TEST_F(VersetzungsFormTest, ATargetGoneOrChangedSinceTheReadWritesNothing) {
    // Each case takes the wizard to its target page, changes the database behind it and then
    // saves. The save must notice, report and write nothing.
    struct Case {
        const char* name;
        bool neueGruppe;
        // The statement run after the wizard has read its lists and before it saves.
        const char* zweiteVerbindung;
    };
    // For an existing target the row itself or its branch is missing. For a new group there is no
    // row to miss, so the branch's UpdateCount is what tells: the wizard read 0 and the table now
    // holds 5.
    const Case cases[] = {
        {"existing group deleted", false, "DELETE FROM gruppe WHERE Id = 311"},
        {"existing group's branch deleted", false, "DELETE FROM schulgliederung WHERE Id = 31"},
        {"new group, its branch changed", true, "UPDATE schulgliederung SET UpdateCount = 5 WHERE Id = 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so that the count of one error message below is not
        // spoilt by the cases before.
        ScriptedUserInteraction meldungen;
        umgebung.Ui = &meldungen;
        TVersetzungsForm form(nullptr, umgebung);
        ZumZiel(form, jgdsVersetzung);
        if (c.neueGruppe)
            Kind<QRadioButton>(form, "rbNeueGruppe")->setChecked(true);
        else
            Kind<QListWidget>(form, "GruppenListe")->setCurrentRow(0);
        Exec(QString::fromLatin1(c.zweiteVerbindung));
        // Taken after the outside change, so any difference found later comes from the wizard
        // alone.
        const QStringList vorher = TabellenStand(Db());

        // The failure is reported to the user and then passed on to the caller, hence both the
        // exception and the recorded message.
        EXPECT_ANY_THROW(form.Wechseln());

        EXPECT_EQ(form.result(), int(mrAbort));
        ASSERT_EQ(meldungen.Texts(TUserCallKind::Error).size(), 1);
        EXPECT_EQ(meldungen.Texts(TUserCallKind::Error).first(),
                  QStringLiteral("Bei dem Gruppenwechsel ist ein Fehler aufgetreten.\r\n") +
                      cConcurrentDataModificationText);
        EXPECT_EQ(TabellenStand(Db()), vorher);
        EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(Status ORDER BY Id) FROM jahrgangsdaten WHERE GruppeId = 211"),
                  QStringLiteral("0,0,4"));
        // The fixture again for the next case.
        Exec("DELETE FROM gruppe WHERE Id = 311");
        // One restore serves all three cases: deleting a row that is already gone does nothing,
        // and inserting anew brings UpdateCount back to 0. The group goes out before its branch
        // and comes back after it, because it refers to it.
        Exec("DELETE FROM schulgliederung WHERE Id = 31");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (31, 0, 31, 30)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (311, 0, '8b', 8, 31, 0, 0)");
    }
}

// A leaving kind goes from the options to the next-school page and skips the target page, so no
// group is chosen and no record is added.
TEST_F(VersetzungsFormTest, ALeavingKindWritesTheNextSchoolAndNoTargetRecord) {
    TVersetzungsForm form(nullptr, umgebung);
    AlleWaehlen(form);
    Art(form, jgdsAbgang);
    OperationsScreenshot(form, "VersetzungsFormOptionen");
    EXPECT_FALSE(Kind<QCheckBox>(form, "cbKurse")->isEnabled());
    // The change date is off for this kind; the end of the old records comes from the leaving date
    // on the next page.
    EXPECT_FALSE(Kind<TDateEdit>(form, "dtpWechselDatum")->isEnabled());
    form.Weiter();
    ASSERT_EQ(form.Seite(), TVersetzungsForm::sNaechsteSchule);
    auto* schule = Kind<TSortedComboBox>(form, "cbNachschule");
    // The school form is taken from the text typed: it starts with "GY", the Kuerzel of school
    // form 32, and the second combo box follows without being touched.
    schule->setEditText(QStringLiteral("GY Musterstadt"));
    EXPECT_EQ(Kind<TSortedComboBox>(form, "cbNachSchulform")->currentText(), QStringLiteral("GY"));
    Datum(form, "dtpAbgangsdatum", 2016, 6, 30);
    EXPECT_TRUE(Kind<QPushButton>(form, "btnWechseln")->isEnabled());
    OperationsScreenshot(form, "VersetzungsFormNaechsteSchule");
    form.Wechseln();
    EXPECT_EQ(form.result(), int(mrOk));
    // The fixture seeds four records, 4002 and 5001 to 5003, and there must still be four.
    EXPECT_EQ(Zeilen("SELECT COUNT(*) FROM jahrgangsdaten"), QStringLiteral("4")) << "no new record";
    // The leaving date 30.06.2016 becomes the end date of both records, with status 4. Cem has
    // status 4 from the start and is left out so that he cannot blur the result.
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Status, DATE(EndDatum)) ORDER BY Id) FROM jahrgangsdaten "
                     "WHERE GruppeId = 211 AND Id < 5003"),
              QStringLiteral("5001:4:2016-06-30,5002:4:2016-06-30"));
    // No IFNULL is needed: a value that was not written would be NULL, drop out of the string and
    // fail the comparison. Anna's trailing colon is her empty Wiederholer.
    EXPECT_EQ(
        Zeilen("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, NachSchule, NachSchulformId, DATE(Abgangsdatum), Wiederholer) "
               "ORDER BY Id) FROM schueler WHERE Id < 1003"),
        QStringLiteral("1001:GY Musterstadt:32:2016-06-30:,1002:GY Musterstadt:32:2016-06-30:5"))
        << "leaving kinds keep origin and repeated grades";
}

TEST_F(VersetzungsFormTest, OnePupilModeKeepsTheRepeatedGradesWhenTheirReadFails) {
    TGruppe& gruppe = Gruppe7a();
    TJahrgangsdaten& ben = *gruppe.Jahrgangsdaten()->Find(TOID(5002));
    // Counts the requests for connection parameters, so that the first one succeeds and later ones
    // do not.
    int aufrufe = 0;
    umgebung.Params = [this, &aufrufe] {
        TSqlConnectionParams params = SqlParamsFor(Db());
        // The end-date check reads, the read of the repeated grades finds no server.
        if (++aufrufe > 1)
            params.Database = QStringLiteral("verko_nicht_da");
        // From the second call on the database name does not exist and connecting fails. The
        // records are still expected to be written, so the save does not depend on these
        // parameters.
        return params;
    };
    TVersetzungsForm form(nullptr, umgebung);
    form.Oeffnen(ben);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Gruppenwechsel \"%1\"").arg(ben.Caption()));
    // The pupil is fixed by the record passed in, so the wizard skips the choice of pupils and
    // there is no page to go back to.
    EXPECT_EQ(form.Seite(), TVersetzungsForm::sOptionen);
    EXPECT_FALSE(Kind<QPushButton>(form, "btnZurueck")->isEnabled());
    Art(form, jgdsVersetzung);
    Datum(form, "dtpWechselDatum", 2016, 8, 1);
    form.Weiter();
    Kind<QListWidget>(form, "GruppenListe")->setCurrentRow(0);
    form.Wechseln();
    EXPECT_EQ(form.result(), int(mrOk));
    // The first message reports the failed connection and the second the successful change: the
    // failed read is announced but does not stop the save.
    ASSERT_EQ(ui.Texts(TUserCallKind::Inform).size(), 2);
    EXPECT_TRUE(ui.Texts(TUserCallKind::Inform).first().startsWith(QStringLiteral("Fehler beim Verbinden: ")));
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(SchuelerId) FROM jahrgangsdaten WHERE GruppeId = 311"),
              QStringLiteral("1002"));
    // The origin is set as in any promotion, yet Wiederholer keeps its "5". With a working read
    // the same promotion turns it into "6".
    EXPECT_EQ(Zeilen("SELECT CONCAT_WS(':', HerkunftId, Wiederholer) FROM schueler WHERE Id = 1002"),
              QStringLiteral("99006:5"));
}

// The check compares the change date with the end dates of earlier records; cancelling its list
// must leave database, settings and form as they were.
TEST_F(VersetzungsFormTest, CancellingTheEndDateListChangesNothing) {
    TVersetzungsForm form(nullptr, umgebung);
    AlleWaehlen(form);
    Art(form, jgdsVersetzung);
    // Differs from the default on purpose, so that a setting remembered too early can be seen
    // further down.
    Kind<QCheckBox>(form, "cbKurse")->setChecked(false);
    // One day before Ben's earlier record ends on 31.07.2015, the smallest difference the check
    // has to catch.
    Datum(form, "dtpWechselDatum", 2015, 7, 30);
    form.Weiter();
    Kind<QListWidget>(form, "GruppenListe")->setCurrentRow(0);
    listeAntwort = mrCancel;
    form.Wechseln();
    // The title and three lines; the third entry names the one pupil concerned. Anna has no
    // earlier record and is not listed.
    ASSERT_EQ(gezeigt.size(), 4);
    EXPECT_EQ(gezeigt[0], QStringLiteral("Schullaufbahn prüfen auf Enddatum"));
    EXPECT_TRUE(gezeigt[1].startsWith(QStringLiteral("Das gewählte Datum \"30.07.2015\" für den Wechsel")));
    EXPECT_EQ(gezeigt[2], QStringLiteral("B, Ben (Enddatum: 31.07.2015)"));
    EXPECT_EQ(form.result(), 0);
    // The two rows are the ones seeded with another status, Ben's 4002 and Cem's 5003. A third
    // would mean that the cancelled change had written something.
    EXPECT_EQ(Zeilen("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = 311 OR Status <> 0"), QStringLiteral("2"));
    EXPECT_TRUE(VersetzungsEinstellungen().Kurse) << "nothing remembered";

    Datum(form, "dtpWechselDatum", 2015, 7, 31);
    gezeigt.clear();
    // Called with true, the check also reports that all is well. A save that passes it shows no
    // such message: the promotion test sees the success message alone.
    form.PruefeSchullaufbahn(jgdsVersetzung, true);
    EXPECT_TRUE(gezeigt.isEmpty()) << "the same day passes";
    EXPECT_EQ(ui.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("OK, das Wechseldatum ist jünger als alle vorhandenen Einträge.")});
}

TEST_F(VersetzungsFormTest, AFailedSaveEndsWithAbortAndWritesNothing) {
    TVersetzungsForm form(nullptr, umgebung);
    ZumZiel(form, jgdsVersetzung);
    Kind<QListWidget>(form, "GruppenListe")->setCurrentRow(0);
    // Both changes are made after the wizard has read Anna, so what it holds about her no longer
    // matches the tables when it saves.
    Exec("UPDATE schueler SET Wiederholer = 'x' WHERE Id = 1001");
    Exec("UPDATE person SET UpdateCount = 9 WHERE Id = 1001");
    EXPECT_ANY_THROW(form.Wechseln());
    EXPECT_EQ(form.result(), int(mrAbort));
    ASSERT_EQ(ui.Texts(TUserCallKind::Error).size(), 1);
    EXPECT_TRUE(ui.Texts(TUserCallKind::Error)
                    .first()
                    .startsWith(QStringLiteral("Bei dem Gruppenwechsel ist ein Fehler aufgetreten.\r\n")));
    // The wait display is switched off on the failing path too.
    EXPECT_EQ(warten, (QList<bool>{true, false}));
    // Again the seeded 4002 and 5003 and nothing else.
    EXPECT_EQ(Zeilen("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = 311 OR Status <> 0"), QStringLiteral("2"))
        << "the promotion's records are not written";
}

TEST_F(VersetzungsFormTest, SettingsAreRememberedFromOneWizardToTheNext) {
    {
        // The block ends the first wizard before the second is built, so what the second shows
        // must come from the remembered settings and not from a living form.
        TVersetzungsForm form(nullptr, umgebung);
        EXPECT_EQ(Kind<TSortedComboBox>(form, "cbUebergangsArt")->currentText(), QStringLiteral("Versetzung"));
        AlleWaehlen(form);
        Art(form, jgdsWiederholung);
        Kind<QCheckBox>(form, "cbFachbelegungen")->setChecked(false);
        Datum(form, "dtpWechselDatum", 2016, 8, 2);
        form.Weiter();
        Kind<QRadioButton>(form, "rbNeueGruppe")->setChecked(true);
        Kind<QLineEdit>(form, "edtNeuerName")->setText(QStringLiteral("8b"));
        form.Wechseln();
        EXPECT_EQ(ui.Texts(TUserCallKind::Warn),
                  QStringList{QStringLiteral("Eine Gruppe mit der Bezeichnung \"8b\" existiert bereits.")});
        EXPECT_FALSE(VersetzungsEinstellungen().Kurse == false) << "a name already there remembers nothing";
        // A name of blanks counts as no name at all.
        Kind<QLineEdit>(form, "edtNeuerName")->setText(QStringLiteral(" "));
        form.Wechseln();
        EXPECT_EQ(ui.Texts(TUserCallKind::Warn).last(),
                  QStringLiteral("Für die neu anzulegende Gruppe wurde kein Name angegeben."));
    }
    // The kind, the check box and the date arrive here although neither save of the first wizard
    // went through: both ended with a warning.
    TVersetzungsForm zweite(nullptr, umgebung);
    EXPECT_EQ(Kind<TSortedComboBox>(zweite, "cbUebergangsArt")->currentText(), QStringLiteral("Wiederholung"));
    EXPECT_FALSE(Kind<QCheckBox>(zweite, "cbFachbelegungen")->isChecked());
    EXPECT_TRUE(Kind<QCheckBox>(zweite, "cbKurse")->isChecked());
    EXPECT_EQ(Kind<TDateEdit>(zweite, "dtpWechselDatum")->Date(), TDateTime::EncodeDate(2016, 8, 2));

    // Opening a first grade replaces the remembered "Wiederholung" with "Aufrücken".
    zweite.Oeffnen(Gruppe7a(212));
    EXPECT_EQ(Kind<TSortedComboBox>(zweite, "cbUebergangsArt")->currentText(), QStringLiteral("Aufrücken"))
        << "a first grade opens on Aufrücken";
    EXPECT_FALSE(Kind<QPushButton>(zweite, "btnWeiter")->isEnabled()) << "a group without current pupils";
    // This wizard is not opened on a group, yet it shows "Aufrücken": opening the first grade
    // changed the remembered settings themselves.
    TVersetzungsForm dritte(nullptr, umgebung);
    EXPECT_EQ(Kind<TSortedComboBox>(dritte, "cbUebergangsArt")->currentText(), QStringLiteral("Aufrücken"))
        << "and so does every later wizard of the program run";
}

// The change date typed as the user types it over the date the field shows (17.12.2026): the date the wizard
// takes is the one its check names, Tab leaves the field, and an impossible date is refused naming the field.
TEST_F(VersetzungsFormTest, TheTypedChangeDateIsTheDateTheWizardTakes) {
    // Ben's earlier record ends after every typed date, so the check lists the date it took.
    Exec("UPDATE jahrgangsdaten SET EndDatum = '2029-07-31' WHERE Id = 4002");
    TVersetzungsForm form(nullptr, umgebung);
    AlleWaehlen(form);
    // The keys below go to whichever control has the focus, so the form must be shown and active.
    ShowActive(form);
    auto* art = Kind<TSortedComboBox>(form, "cbUebergangsArt");
    auto* feld = Kind<QWidget>(form, "dtpWechselDatum");
    auto* pruefen = Kind<QPushButton>(form, "btnPruefenOptionen");
    // Into the field as the keyboard gets there, with its text selected.
    const auto hinein = [&] {
        art->setFocus(Qt::OtherFocusReason);
        KeyIntoFocus(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), feld) << "Tab from the kind reaches the date";
    };
    // Each row is what is typed and the date the check must then name. A two-digit year means 20xx
    // here: "030727" is 03.07.2027.
    const struct {
        const char* name;
        Qt::Key taste; // pressed before typing; Qt::Key_unknown: none
        const char* getippt;
        const char* datum; // nullptr: refused
    } faelle[] = {
        {"short form over the selection", Qt::Key_unknown, "1.8.27", "01.08.2027"},
        {"full date from Home", Qt::Key_Home, "01.08.2027", "01.08.2027"},
        {"day, month and year one after the other", Qt::Key_unknown, "01082027", "01.08.2027"},
        {"six digits", Qt::Key_unknown, "030727", "03.07.2027"},
        {"one-digit day and month, four-digit year", Qt::Key_unknown, "3.7.2027", "03.07.2027"},
        {"impossible day", Qt::Key_unknown, "31.02.27", nullptr},
    };
    for (const auto& f : faelle) {
        // Puts 17.12.2026 back and leaves the field so that it is taken over. Several cases expect
        // the same date as the one before, and without this a field that ignored the typing would
        // pass on the old value.
        hinein();
        TypeIntoFocus(QStringLiteral("17.12.2026"));
        KeyIntoFocus(Qt::Key_Tab);
        hinein();
        // Home drops the selection and puts the cursor at the start, so the typing goes over the
        // date already there instead of replacing a selected text.
        if (f.taste != Qt::Key_unknown)
            KeyIntoFocus(f.taste);
        TypeIntoFocus(QString::fromLatin1(f.getippt));
        KeyIntoFocus(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), feld) << f.name << ": Tab leaves the field";
        gezeigt.clear();
        const size_t vorher = ui.Calls().size();
        // The date is read from the outside through the check: Ben's end date lies after all dates
        // typed, so the list appears and its first line names the date the wizard took.
        ClickButton(pruefen);
        if (f.datum) {
            EXPECT_EQ(ui.Calls().size(), vorher) << f.name << ui.Transcript().toStdString();
            ASSERT_GE(gezeigt.size(), 2) << f.name;
            EXPECT_TRUE(gezeigt[1].startsWith(
                QStringLiteral("Das gewählte Datum \"%1\" für den Wechsel").arg(QLatin1String(f.datum))))
                << f.name << ": " << gezeigt[1].toStdString();
        } else {
            EXPECT_TRUE(gezeigt.isEmpty()) << f.name << ": nothing checked";
            // One more call than before: the refusal is a single message. It comes with the button
            // and not on leaving the field, since Tab got out with the impossible date as well.
            ASSERT_EQ(ui.Calls().size(), vorher + 1) << f.name << ui.Transcript().toStdString();
            EXPECT_EQ(ui.Calls().back().kind, TUserCallKind::Error) << f.name;
            EXPECT_EQ(ui.Calls().back().text,
                      QStringLiteral("Datum des Wechsels: Ungültiges Datum: \"%1\"").arg(QLatin1String(f.getippt)))
                << f.name;
            EXPECT_EQ(QApplication::focusWidget(), feld) << f.name << ": the focus is back in the field";
            // The same impossible date must also hold the wizard on its page.
            form.Weiter();
            EXPECT_EQ(form.Seite(), TVersetzungsForm::sOptionen) << f.name << ": the wizard stays";
        }
    }
    OperationsScreenshot(form, "VersetzungsFormOptionen");
}

// Cem's record has status 4 and is turned away with a message and mrCancel. A branch is neither a
// group nor a pupil's record and gives mrNone.
TEST_F(VersetzungsFormTest, TheLauncherRefusesARecordThatChangedGroupAlready) {
    TGruppe& gruppe = Gruppe7a();
    EXPECT_EQ(GruppenwechselStarten(nullptr, gruppe.Jahrgangsdaten()->Find(TOID(5003)), umgebung), int(mrCancel));
    EXPECT_EQ(ui.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Der Schüler oder die Schülerin hat bereits die Gruppe gewechselt.\r\nEine "
                                         "nochmaliger Gruppenwechsel ist nicht möglich.")});
    EXPECT_EQ(GruppenwechselStarten(nullptr, gruppe.GetSchulgliederung(), umgebung), int(mrNone));
}

} // namespace
// The combined-class levels of the promotion as the user chooses them: the combined class clicked, a level
// clicked and moved on with the arrow keys, "Wechseln" clicked; both pupils get the level the keys reached.
TEST_F(VersetzungsFormTest, TheCombinedClassLevelFollowsClicksAndArrowKeys) {
    // Has to happen before the wizard opens, so that it reads 8b as a combined class.
    Exec("UPDATE gruppe SET Kombiklasse = 1 WHERE Id = 311");
    TVersetzungsForm form(nullptr, umgebung);
    ZumZiel(form, jgdsVersetzung);
    ASSERT_EQ(form.Seite(), TVersetzungsForm::sZiel);
    ShowActive(form);
    auto* gruppen = Kind<QListWidget>(form, "GruppenListe");
    ASSERT_EQ(ListenTexte(*gruppen), QStringList{QStringLiteral("8b (Kombikl.)")});
    KlickeEintrag(*gruppen, 0);
    // The panel with the levels appears once a combined class has been clicked.
    ASSERT_FALSE(Kind<QWidget>(form, "pnlKombi")->isHidden());
    EXPECT_EQ(Kind<QGroupBox>(form, "rgKombi")->title(), QStringLiteral("neue Jg-Stufe der Schüler"));
    Screenshot(form, QStringLiteral("versetzung-kombi"));
    // The buttons are numbered from the level below the group's grade: for grade 8, button 0 is 8
    // - 1 = 7 and button 2 is 8 + 1 = 9.
    auto* stufe7 = Kind<QRadioButton>(form, "rbKombi0");
    auto* stufe9 = Kind<QRadioButton>(form, "rbKombi2");
    EXPECT_EQ(stufe7->text() + stufe9->text(), QStringLiteral("79"));
    ClickButton(stufe7);
    ASSERT_TRUE(stufe7->hasFocus());
    QTest::keyClick(stufe7, Qt::Key_Right);
    // The first key moves focus and choice from 7 to the middle button, so the second must go to
    // the control that now has the focus; sent to the button for 7 again, it would not continue
    // from the middle.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(stufe9->isChecked());
    QTest::mouseClick(Kind<QPushButton>(form, "btnWechseln"), Qt::LeftButton);
    EXPECT_EQ(form.result(), int(mrOk));
    // IFNULL keeps a level that was not written visible as "-", because CONCAT_WS would drop it
    // without a trace.
    EXPECT_EQ(Zeilen("SELECT GROUP_CONCAT(CONCAT_WS(':', SchuelerId, IFNULL(Jahrgangsstufe, '-')) ORDER BY SchuelerId) "
                     "FROM jahrgangsdaten WHERE GruppeId = 311"),
              QStringLiteral("1001:9,1002:9"));
    form.close();
}

} // namespace verko::test
