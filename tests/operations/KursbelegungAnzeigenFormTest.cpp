// The course enrolment view offscreen on the test server: caption and counts, the initial order by surname, the
// header clicks (reversing, "Niveau" removing the order), the incremental search, an empty course, and "Drucken"
// with the view's statement and with the filter's, both giving the report's group column.
#include "operations/KursbelegungAnzeigenForm.h"
#include "OperationsTestSupport.h"
#include "model/FilterTestSupport.h"
#include "persistence/CatalogueDbTest.h"

#include "model/Kurs.h"
#include "model/KursBelegungRefListe.h"
#include "model/KurseListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "reports/FreierReport.h"
#include "reports/FreierReportTestSupport.h"
#include "shell/DialogTestSupport.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// Course 701 "D1" (branch 210) with Anna (6b, whole year), Ben (6a, half-year 1), Cem (6a, half-year 2) and
// Dora (6b, whole year); course 702 "M1" has no enrolment.
class KursbelegungAnzeigenFormTest : public CatalogueDbTest {
protected:
    // Later rows refer to ids inserted above them, from school type and year down to the
    // enrolments. The enrolments differ in group, period and gender, so that each sortable column
    // gives an order of its own.
    KursbelegungAnzeigenFormTest() {
        umgebung.Ui = &ui;
        // A function instead of a fixed value: the parameters are made on each call from the
        // fixture's database. It captures this, so a form using the environment must not outlive
        // the fixture.
        umgebung.Params = [this] { return SqlParamsFor(Db()); };
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (200, '23/24', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (210, 10, 200)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (211, '6a', 6, 210), "
             "(212, '6b', 6, 210)");
        Exec("INSERT INTO kurs (Id, Bezeichnung, SchulgliederungId, Von, Bis) VALUES (701, 'D1', 210, 1, 2), "
             "(702, 'M1', 210, 1, 2)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Arndt', 'w'), "
             "(1002, 'Ben', 'Berg', 'm'), (1003, 'Cem', 'Celik', 'm'), (1004, 'Dora', 'Dorn', 'w')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003), (1004)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 212, 0), "
             "(5002, 1002, 211, 0), (5003, 1003, 211, 0), (5004, 1004, 212, 0)");
        Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, Von, Bis) VALUES (6001, 5001, 701, 1, 2), "
             "(6002, 5002, 701, 1, 1), (6003, 5003, 701, 2, 2), (6004, 5004, 701, 1, 2)");
        // Read after the inserts, since Kurs() looks up year 200 in this list and dereferences the
        // result unchecked.
        AppData().SchuljahrListe()->Read();
        SetFreierReportVorschauFactory([](tFreierReport&, tSeiten&, QObject*) {
            return std::unique_ptr<IFreierReportVorschau>(std::make_unique<TStillVorschau>());
        });
    }

    // A preview that is never shown.
    class TStillVorschau : public IFreierReportVorschau {
    public:
        // Width, height and resolution are constants, so nothing taken from them depends on the
        // screen of the machine.
        int ClientWidth() const override { return 800; }
        int ClientHeight() const override { return 900; }
        int ScreenDpi() const override { return 96; }
        const ITextMessung& Canvas() const override { return FMessung; }
        void BeginnUpdate() override {}
        void EndUpdate() override {}
        void SeitenGeaendert() override {}
        void ShowModal() override {}

    private:
        TFesteTextMessung FMessung;
    };
    // Takes back both global settings, the filter switched on by the printing case and the preview
    // factory from the constructor.
    ~KursbelegungAnzeigenFormTest() override {
        AppData().SetFilterAktiv(false);
        SetFreierReportVorschauFactory({});
    }

    // Returns the tree's own course, loading the lists on the way down just when they are still
    // empty. Repeated calls therefore reach the same object together with what it has already
    // loaded. The id must be one of the inserted courses, because the result of Find is
    // dereferenced.
    TKurs& Kurs(qint64 id) {
        TSchulgliederungsListe* liste = AppData().SchuljahrListe()->Find(TOID(200))->Schulgliederungen();
        if (liste->ObjectState() == posEmpty)
            liste->Read(true);
        TKurseListe* kurse = liste->Find(TOID(210))->Kurse();
        if (kurse->ObjectState() == posEmpty)
            kurse->Read();
        return *kurse->Find(TOID(id));
    }
    // Column 1 holds the surname; the rows come in display order, which makes this the check for
    // sorting and filtering.
    static QStringList Nachnamen(QWidget& form) {
        auto* liste = Child<QTreeWidget>(&form, "lvBelegung");
        QStringList namen;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            namen << liste->topLevelItem(i)->text(1);
        return namen;
    }
    // Joins the labels as women/men/total, so course 701 gives "2/2/4".
    static QString Zahlen(QWidget& form) {
        return Child<QLabel>(&form, "lblWeiblich")->text() + u'/' + Child<QLabel>(&form, "lblMaennlich")->text() +
               u'/' + Child<QLabel>(&form, "lblAnzahl")->text();
    }

    ScriptedUserInteraction ui;
    TAssistentUmgebung umgebung;
};

TEST_F(KursbelegungAnzeigenFormTest, TheViewCountsSortsAndSearches) {
    TKursbelegungAnzeigenForm form(nullptr, Kurs(701), umgebung);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kursbelegung  D1 (gnd.)"));
    EXPECT_EQ(Zahlen(form), QStringLiteral("2/2/4"));
    // No header has been clicked yet, so this is the order the form opens with.
    EXPECT_EQ(Nachnamen(form), (QStringList{"Arndt", "Berg", "Celik", "Dorn"}));
    auto* liste = Child<QTreeWidget>(&form, "lvBelegung");
    EXPECT_EQ(liste->headerItem()->text(3), QStringLiteral("Gruppe"));
    // The tint marks the column the list is ordered by, here the surname.
    EXPECT_EQ(liste->topLevelItem(0)->background(1).color(), QColor(0xF7, 0xF7, 0xF7));
    verko::test::Screenshot(form, QStringLiteral("KursbelegungAnzeigenForm"));

    QHeaderView* kopf = liste->header();
    struct Klick {
        int spalte;
        QStringList danach;
    };
    // The clicks build on each other. The second one on column 3 reverses because the list is
    // already ordered by it, and it turns the whole order round, surnames within a group included:
    // Berg, Celik, Arndt, Dorn becomes Dorn, Arndt, Celik, Berg. Another column starts ascending
    // again: by "von", Arndt, Berg and Dorn have 1 and Celik has 2.
    const Klick klicks[] = {
        {3, {"Berg", "Celik", "Arndt", "Dorn"}},  // group, then surname
        {3, {"Dorn", "Arndt", "Celik", "Berg"}},  // reversed
        {4, {"Arndt", "Berg", "Dorn", "Celik"}},  // "von" as a number, then surname
        {0, {"Berg", "Celik", "Arndt", "Dorn"}},  // gender number, then surname
        {1, {"Arndt", "Berg", "Celik", "Dorn"}},
    };
    for (const Klick& k : klicks) {
        // Emitting the signal reaches the sorting without mouse positions; real clicks on the
        // header follow in the last case.
        Q_EMIT kopf->sectionClicked(k.spalte);
        EXPECT_EQ(Nachnamen(form), k.danach) << k.spalte;
    }
    Q_EMIT kopf->sectionClicked(6);
    EXPECT_EQ(liste->topLevelItem(0)->background(1), QBrush()) << "\"Niveau\" removes the order and the tint";

    // Surname and first name written together, compared over the shorter length without regard to case.
    liste->keyboardSearch(QStringLiteral("ce"));
    EXPECT_EQ(liste->currentItem()->text(1), QStringLiteral("Celik"));
    // The letter continues the search: "ce" and "l" make "cel", which still fits Celik, whereas no
    // surname here begins with "l".
    liste->keyboardSearch(QStringLiteral("l"));
    EXPECT_EQ(liste->currentItem()->text(1), QStringLiteral("Celik"));

    // Built but not shown: the counts must be there after construction, as zeros and not as empty
    // labels.
    TKursbelegungAnzeigenForm leer(nullptr, Kurs(702), umgebung);
    EXPECT_EQ(Zahlen(leer), QStringLiteral("0/0/0"));
}

TEST_F(KursbelegungAnzeigenFormTest, PrintingRunsTheViewsOrTheFiltersStatementWithTheGroupColumn) {
    struct Case {
        const char* name;
        bool filter;
    };
    // The unfiltered run comes first, because the filter set in the second round stays on until
    // the destructor.
    for (const Case c : {Case{"view", false}, Case{"filter", true}}) {
        SCOPED_TRACE(c.name);
        if (c.filter) {
            SetClause(AppData().Filter(), 0, "SchuelerNachname", opGleich, fftString, QStringLiteral("Celik"));
            AppData().SetFilterAktiv(true);
        }
        TKurs& kurs = Kurs(701);
        // Both rounds get the same course object, and after the first its enrolment list would
        // still hold all four pupils. Emptying it and setting the state to posEmpty makes the form
        // read again, this time under the filter.
        kurs.BelegungsReferenzen()->Clear();
        kurs.BelegungsReferenzen()->SetObjectState(posEmpty);
        TKursbelegungAnzeigenForm form(nullptr, kurs, umgebung);
        QString titel;
        QStringList texte;
        // The callback takes the place of showing the report. Title and page texts are copied out
        // here, because the report is only known to be alive during the call.
        form.SetBerichtZeigen([&](tFreierReport& bericht) {
            titel = bericht.fTitle();
            // The pages exist only once the report has run, so this comes before the loop over
            // them.
            bericht.Execute();
            for (int i = 0; i < bericht.Seiten().Count(); ++i)
                texte << Texte(bericht.Seiten().GetSeite(i));
        });
        form.Drucken();
        EXPECT_EQ(titel, QStringLiteral("Kursbelegung D1")) << ui.Transcript().toStdString();
        // The rows as the report prints them: surname, first name, group, from, to, level.
        const QString zeile = QStringLiteral("Celik|Cem|6a|2|2|gnd.");
        // The first "Celik" opens his row, and the five texts after it are the remaining columns.
        // The group "6a" among them shows that the statement delivers the group column in both
        // rounds.
        const qsizetype ab = texte.indexOf(QStringLiteral("Celik"));
        // Stops when the name is missing, since mid() with -1 would cut out unrelated texts and
        // hide the real cause.
        ASSERT_GE(ab, 0) << texte.join(' ').toStdString();
        EXPECT_EQ(texte.mid(ab, 6).join('|'), zeile);
        // Tells the two statements apart: Arndt is printed from the view's statement and must be
        // absent under the filter for Celik.
        EXPECT_EQ(texte.contains(QStringLiteral("Arndt")), !c.filter) << texte.join(' ').toStdString();
        if (c.filter) {
            EXPECT_EQ(Nachnamen(form), QStringList{QStringLiteral("Celik")});
        }
    }
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

TEST_F(KursbelegungAnzeigenFormTest, HeaderClicksAndANameTypedIntoTheListAsTheUserDoes) {
    TKursbelegungAnzeigenForm form(nullptr, Kurs(701), umgebung);
    // Real mouse and key events need a shown, active window, unlike the signals emitted in the
    // first case.
    ShowActive(form);
    SaveShot(form, QStringLiteral("kursbelegung"));
    auto* liste = Child<QTreeWidget>(&form, "lvBelegung");
    ClickHeader(*liste->header(), 3);
    EXPECT_EQ(Nachnamen(form), (QStringList{"Berg", "Celik", "Arndt", "Dorn"})) << "group, then surname";
    ClickHeader(*liste->header(), 3);
    EXPECT_EQ(Nachnamen(form), (QStringList{"Dorn", "Arndt", "Celik", "Berg"}));
    liste->setFocus(Qt::OtherFocusReason);
    // The fifth letter goes beyond the surname: "bergb" fits only because surname and first name
    // are compared as one word, "BergBen", without regard to case.
    QTest::keyClicks(liste, QStringLiteral("bergb"));
    // Guards the next line, which would dereference null if the search had found nothing.
    ASSERT_TRUE(liste->currentItem());
    EXPECT_EQ(liste->currentItem()->text(1), QStringLiteral("Berg"));
}

} // namespace
} // namespace verko::test
