// ABSOLIMP.TXT from a fixture school on the test server, compared byte for byte with a file written by hand from the
// layout; the leaving codes as one table over the rules, evaluated by the server; the previous-year search; the
// review dialog with its pages, its sorting and an empty year.
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "reports/AbsolventenExport.h"
#include "reports/StatistikFileWriter.h"
#include "reports/ui/StatistikDatenModul.h"
#include "shell/DialogTestSupport.h"
#include "shell/ProgressDialog.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/SchulnummerOption.h"
#include "support/UserInput.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// The running year "17/18", its predecessor "16/17" and "15/16" without groups. School forms by code: 2, 60, 10;
// 90 is the vocational school, only a target. Nationalities: 276 Germany ("000"), 792 Turkey, the schema's own 999
// (for none, the unresolved country "998"), 500 an ISO entry without statistics country.
const char* const kSchule[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl) VALUES (1, 'Hauptschule', 2), (2, 'Förderschule', 60), "
    "(3, 'Gymnasium', 10), (9, 'Berufsschule', 90)",
    "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (40, '15/16', 0), (10, '17/18', 1), (30, '16/17', 0)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (31, 1, 30), (32, 2, 30), (33, 3, 30), "
    "(11, 1, 10)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (301, '9a', 9, 31), "
    "(302, '10a', 10, 31), (303, 'F9', 9, 32), (304, '8a', 8, 31), (305, '12a', 12, 33), (306, '11a', 11, 33), "
    "(101, '10a', 10, 11)",
    "INSERT INTO land (Id, Bezeichnung, Kennzahl) VALUES (1, 'Deutschland', '000'), (2, 'Türkei', '163'), "
    "(3, 'unbekannt', '998')",
    "INSERT INTO landiso (Id, LandId, Code, Bezeichnung) VALUES (276, 1, 'DE', 'Deutschland'), "
    "(792, 2, 'TR', 'Türkei'), (500, NULL, 'QQ', 'ohne Land')",
    // The qualifications are the schema's own (99201 "ohne", 99202 "HS", 99204 "S1R", 99206 "FHR", 99207 "ABI"),
    // besides a school's entry without statistics relevance.
    "INSERT INTO abschlussart (Id, Bezeichnung, Kennzahl, StatRel) VALUES (5, 'Zertifikat', 'HS', 0)",
    // Id, first name, affix, surname, birth date, sex, nationality.
    "INSERT INTO person (Id, Rufname, Namenszusatz, Nachname, Geburtsdatum, Geschlecht, StaatsangehoerigkeitId) "
    "VALUES (601, 'Anna', NULL, 'Abel', '2001-05-01', 'w', 276), (602, 'ben', '', 'Bauer', '2001-03-02', 'm', 792), "
    "(603, 'Cem', NULL, 'Celik', '2000-01-01', 'w', 792), (604, 'Dora', NULL, 'Dahl', '2002-02-02', 'w', NULL), "
    "(605, 'Emil', NULL, 'Ernst', '2001-06-06', 'm', 276), (606, 'Finn', NULL, 'Fuchs', '1999-07-07', 'm', 276), "
    "(607, 'Gina', NULL, 'Groß', '2000-08-08', 'w', 276), (608, 'Hans', NULL, 'Hahn', '2002-09-09', 'm', 276), "
    "(609, 'Ida', NULL, 'Igel', '2001-10-10', 'w', 276), (610, 'Jan', NULL, 'Jung', NULL, 'm', 276), "
    "(611, 'Kai', NULL, 'Klein', '2001-11-11', 'm', 500), (612, 'Lea', NULL, 'Lang', '2001-12-12', 'w', 276), "
    "(613, 'Mia', 'von', 'Moll', '2001-01-13', 'w', 792), (614, 'Otto', NULL, 'Ohm', '2000-02-14', 'm', 276), "
    "(615, 'Paul', NULL, 'Popp', '2000-03-15', 'm', 276)",
    // Qualification and target school form.
    "INSERT INTO schueler (Id, AbschlussId, NachSchulformId) VALUES (601, 99202, NULL), (602, 99202, NULL), "
    "(603, 99202, 9), (604, 99201, NULL), (605, 99202, NULL), (606, 99206, NULL), (607, 99207, NULL), "
    "(608, 99207, NULL), (609, 5, NULL), (610, 99204, NULL), (611, 99202, NULL), (612, 99201, NULL), "
    "(613, 99202, NULL), (614, 99201, NULL), (615, 99202, NULL)",
    // Status 4 leaving, 8 transfer, 11 transfer within the school.
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Jahrgangsstufe) VALUES (701, 601, 301, 4, 9), "
    "(702, 602, 301, 4, 9), (703, 603, 302, 4, 10), (704, 604, 303, 4, 9), (705, 605, 303, 4, 9), "
    "(706, 606, 305, 4, 12), (707, 607, 302, 8, 10), (708, 608, 304, 8, 8), (709, 609, 301, 4, 9), "
    "(710, 610, 302, 4, 10), (711, 611, 301, 4, 9), (712, 612, 101, 4, 10), (713, 613, 301, 4, 9), "
    "(714, 614, 306, 11, 11), (715, 615, 301, 4, 9)",
};

// The notice expected as the first message when the export is started through its action. Calling
// AbsolventenExport with both year names does not show it: EndingEarlyWritesNothing expects no
// messages at all.
const char* const kHinweis =
    "Bitte überprüfen Sie, ob die Schüler, bei denen als Abschluss \"keiner\" eingetragen ist, auch schon einer "
    "erworben werden konnte. Geht ein Schüler ab, bevor ein Abschluss erworben werden konnte, sollte das Feld für "
    "den Abschluss leer sein.";

// Collects one column in display order, from the top level downwards, so a test can compare order
// as well as content. An empty tree gives an empty list.
QStringList Spalte(QTreeWidget* tree, int column) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(column);
    return texts;
}

// The row must exist: topLevelItem returns null for an index out of range, and the result is used
// unchecked.
QStringList Zeile(QTreeWidget* tree, int row) {
    QStringList texts;
    for (int i = 0; i < tree->columnCount(); ++i)
        texts << tree->topLevelItem(row)->text(i);
    return texts;
}

// Gives each test a fresh fixture school, a scripted user and a temporary target folder around one
// data module. The order of the members matters: FDb and FUser are constructed before FModul,
// which takes a pointer to the one and a callback that reads the other, and they outlive it on
// destruction. FOrdner is initialised from FTransfer and so has to follow it.
class AbsolimpExportTest : public ::testing::Test {
protected:
    AbsolimpExportTest() : FModul(Options(), &FUser, [this] { return SqlParamsFor(FDb); }) {
        for (const char* sql : kSchule)
            FDb.Exec(QString::fromUtf8(sql));
        // Stands in for the folder choice. It returns FOrdner, where an empty string means that
        // the user cancelled, and counts the calls so that tests can tell whether the export got
        // as far as asking.
        FModul.FolderDialog = [this](const QString&, const QString&) {
            ++FOrdnerGefragt;
            return FOrdner;
        };
    }

    // Built from FTransfer and not from FOrdner, so it still names the same file after a test has
    // cleared FOrdner.
    QString Datei() const { return FTransfer.filePath(QStringLiteral("ABSOLIMP.TXT")); }

    SchulnummerOption FSchulnummer{QStringLiteral("4711")};
    TestDatabase FDb;
    ScriptedUserInteraction FUser;
    TStatistikDatenModul FModul;
    QTemporaryDir FTransfer;
    QString FOrdner = FTransfer.path();
    int FOrdnerGefragt = 0;
};

// The rules depend on their order. Target "90" outranks status 8, so HS in grade 10 gives 22
// there, but it does not outrank status 11, which gives 12 with the same target. Status 8 gives 12
// for ABI in grade 10 and no code in grade 8. An unknown qualification ("XYZ") or another status
// (5) gives no code either.
TEST_F(AbsolimpExportTest, LeavingCodesFollowTheFirstMatchingRule) {
    constexpr int kLeer = -1; // no grade
    struct Fall {
        const char* kennzahl;
        // The pupil's own grade comes first and the group's grade fills in when it is missing:
        // "ohne" with target "90" gives 31 for 8/9, although grade 9 would give 24, and 32 both
        // for 7/none and for none/7. A grade of 0 in both gives 33, the same as no grade.
        int status, jgs, gruppenJgs;
        // Empty means no target school form. For HS in grade 9 at form 60, "90" gives 22 and the
        // empty text gives 17.
        const char* nachSchulform;
        // The form left behind decides between otherwise equal cases: HS in grade 9 without a
        // target gives 17 for form 60 and 16 for form 2.
        int schulform;
        const char* code; // null: no code
    } const faelle[] = {
        {"ohne", 4, kLeer, kLeer, "90", 2, "33"},
        {"ohne", 8, 0, 0, "90", 2, "33"},
        {"ohne", 4, 7, kLeer, "90", 2, "32"},
        {"ohne", 8, kLeer, 7, "90", 2, "32"},
        {"ohne", 4, 8, 9, "90", 2, "31"},
        {"ohne", 4, 9, kLeer, "90", 2, "24"},
        {"ohne", 4, 9, kLeer, "", 2, "19"},
        {"ohne", 8, 9, 9, "", 2, "12"},
        {"ohne", 11, 9, 9, "90", 2, "12"},
        {"EWS", 4, 11, kLeer, "", 2, "58"},
        {"EWS", 4, 10, 10, "", 2, "11"},
        {"FHR", 4, kLeer, 11, "90", 10, "57"},
        {"FHR", 4, 12, 12, "", 10, "56"},
        {"FHR", 4, 13, 13, "", 10, "55"},
        {"HS", 4, 9, 9, "90", 60, "22"},
        {"HS", 8, 10, 10, "90", 2, "22"},
        {"HS", 4, 9, 9, "", 60, "17"},
        {"HS", 4, 9, 9, "", 2, "16"},
        {"HS", 11, 9, 9, "90", 2, "12"},
        {"SFL", 4, 9, 9, "90", 60, "23"},
        {"SFL", 4, 9, 9, "", 60, "18"},
        {"41", 4, 9, 9, "", 60, "41"},
        {"42", 4, 9, 9, "90", 60, "42"},
        {"41", 8, 10, kLeer, "", 60, "12"},
        {"S1H", 4, 10, 10, "", 2, "14"},
        {"S1R", 4, 10, 10, "", 2, "13"},
        {"ABI", 4, 13, 13, "", 10, "51"},
        {"ABI", 8, 10, 10, "", 10, "12"},
        {"ABI", 11, kLeer, 11, "", 10, "12"},
        {"ABI", 8, 8, 8, "", 10, nullptr},
        {"XYZ", 4, 9, 9, "", 2, nullptr},
        {"HS", 5, 9, 9, "", 2, nullptr},
    };
    TSqlQuery query(FModul.MyConnection());
    // CodeSQL() is a bare expression over column names. The derived table t supplies one row with
    // just those names from parameters, so the rules run on the server without any pupil data, and
    // one statement serves all cases.
    query.SetSQL(QStringLiteral("SELECT ") + absolventen::CodeSQL() +
                 QStringLiteral(" AS Code FROM (SELECT CAST(:K AS CHAR) AS Kennzahl, :S AS Status, :J AS "
                                "Jahrgangsstufe, :G AS GruppenJahrgangsstufe, CAST(:N AS CHAR) AS "
                                "Nachschulformkennzahl, :F AS SGKennzahl) t"));
    // Turns the marker into an empty QVariant, that is NULL, while a real 0 stays 0. The second
    // case depends on that difference.
    auto jgs = [](int value) { return value == kLeer ? QVariant() : QVariant(value); };
    for (const Fall& f : faelle) {
        query.Close();
        query.SetParamAsString(QStringLiteral("K"), QString::fromUtf8(f.kennzahl));
        query.SetParamAsInteger(QStringLiteral("S"), f.status);
        query.SetParam(QStringLiteral("J"), jgs(f.jgs));
        query.SetParam(QStringLiteral("G"), jgs(f.gruppenJgs));
        query.SetParamAsString(QStringLiteral("N"), QString::fromUtf8(f.nachSchulform));
        query.SetParamAsInteger(QStringLiteral("F"), f.schulform);
        query.Open();
        const std::string fall = std::string(f.kennzahl) + " status " + std::to_string(f.status) + " grades " +
                                 std::to_string(f.jgs) + "/" + std::to_string(f.gruppenJgs) + " to '" +
                                 f.nachSchulform + "' form " + std::to_string(f.schulform);
        // A missing code has to be NULL in SQL. Comparing texts would not tell it from an empty
        // string.
        if (f.code)
            EXPECT_EQ(query.FieldAsString(QStringLiteral("Code")), QString::fromUtf8(f.code)) << fall;
        else
            EXPECT_TRUE(query.FieldIsNull(QStringLiteral("Code"))) << fall;
    }
}

// Leavers without nationality, one for each qualification code of a new database: each gets its leaving code and
// the country of the ISO entry 999 (the unresolved "998", so foreign), and none lands on the problem page.
TEST_F(AbsolimpExportTest, TheSchemasQualificationsGiveLeaversWithoutNationalityTheirCodes) {
    struct Fall {
        int abschlussId;
        int gruppe;
        int jgs;
        // The four columns joined as in the query below. The codes agree with the rule table:
        // 99208 in group 303 is SFL in grade 9 at form 60 without a target, hence 18.
        const char* erwartet; // Kennzahl|Code|LandAusland|staatsangehoerigkeitid
    } const faelle[] = {
        {99201, 301, 9, "ohne|19|1|998"}, {99202, 301, 9, "HS|16|1|998"},   {99203, 302, 10, "S1H|14|1|998"},
        {99204, 302, 10, "S1R|13|1|998"}, {99205, 302, 10, "EWS|11|1|998"}, {99206, 305, 12, "FHR|56|1|998"},
        {99207, 305, 12, "ABI|51|1|998"}, {99208, 303, 9, "SFL|18|1|998"},  {99209, 303, 9, "41|41|1|998"},
        {99210, 303, 9, "42|42|1|998"},
    };
    // Rebuilds tmp_absolventen for 16/17 and returns the first column of the leavers without a
    // code. The drop comes first because the test builds the table twice. The table stays behind
    // after the call, and the last loop of this test reads it.
    auto problemfaelle = [this] {
        TSqlQuery query(FModul.MyConnection());
        query.SetSQL(absolventen::DropTmpAbsolventenSQL());
        query.ExecSQL();
        query.SetSQL(absolventen::CreateTmpAbsolventenSQL());
        query.SetParamAsString(QStringLiteral("PJ"), QStringLiteral("16/17"));
        query.ExecSQL();
        query.SetSQL(absolventen::AbgaengerOhneCodeSQL());
        query.Open();
        QStringList namen;
        for (; !query.Eof(); query.Next())
            namen << query.FieldValueByIndex(0).toString();
        query.Close();
        return namen;
    };
    // Taken before the new pupils are inserted. The fixture may already have problem cases of its
    // own, so the test compares before and after instead of expecting an empty list.
    const QStringList vorher = problemfaelle();
    // The new pupils get 621 to 630, above the fixture's last id 615. The checking loop restarts
    // at 620 and walks the same table, so case and id match again.
    int id = 620;
    for (const Fall& f : faelle) {
        ++id;
        // One arg() call replaces both places of %1, so the surname is the id as text and the
        // pupils on the problem page could be told apart.
        FDb.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geburtsdatum, Geschlecht, "
                                "StaatsangehoerigkeitId) VALUES (%1, 'Neu', '%1', '2001-04-04', 'w', NULL)")
                     .arg(id));
        FDb.Exec(QStringLiteral("INSERT INTO schueler (Id, AbschlussId) VALUES (%1, %2)").arg(id).arg(f.abschlussId));
        // The year data get the id plus 100, so 721 to 730, clear of the fixture's 701 to 715.
        // Status 4 is fixed: these are all leavers.
        FDb.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Jahrgangsstufe) "
                                "VALUES (%1, %2, %3, 4, %4)")
                     .arg(id + 100)
                     .arg(id)
                     .arg(f.gruppe)
                     .arg(f.jgs));
    }

    // This call also refills tmp_absolventen with the new pupils, so it has to run before the loop
    // that reads the table.
    EXPECT_EQ(problemfaelle(), vorher);
    id = 620;
    for (const Fall& f : faelle) {
        ++id;
        TSqlQuery query(FModul.MyConnection());
        // GROUP_CONCAT folds a pupil's rows into one value, so a pupil listed twice would show up
        // as two entries joined by a comma. CONCAT_WS leaves out NULL columns, so a missing code
        // or country shortens the text and fails the comparison too.
        query.SetSQL(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', Kennzahl, Code, LandAusland, "
                                    "staatsangehoerigkeitid)) AS Zeile FROM tmp_absolventen WHERE id = :Id"));
        query.SetParamAsInteger(QStringLiteral("Id"), id);
        query.Open();
        EXPECT_EQ(query.FieldAsString(QStringLiteral("Zeile")), QString::fromUtf8(f.erwartet)) << f.abschlussId;
    }
}

// Needs no database, as the search works on a list of names. For start year 2017 it looks for the
// year that begins in 2016, in either spelling, and takes the first match in list order. pj keeps
// the spelling found, pj4 has four digits: "99/00" before 2000 becomes "1999/2000".
TEST(AbsolventenVorjahr, FindsTheFirstYearBeforeTheRunningOne) {
    struct Fall {
        QStringList names;
        int startYear;
        bool found;
        const char* pj;
        const char* pj4;
    } const faelle[] = {
        {{"15/16", "16/17", "17/18"}, 2017, true, "16/17", "2016/2017"},
        {{"17/18", "2016/2017", "16/17"}, 2017, true, "2016/2017", "2016/2017"},
        {{"99/00", "00/01"}, 2000, true, "99/00", "1999/2000"},
        {{"17/18", "18/19"}, 2017, false, "", ""},
        {{}, 2017, false, "", ""},
        {{"16/17", "kein Jahr"}, 2017, true, "16/17", "2016/2017"}, // the search stops before the bad name
    };
    for (const Fall& f : faelle) {
        // Fresh strings for each case, so that a search without a match must leave both empty.
        QString pj, pj4;
        EXPECT_EQ(absolventen::SucheVorjahr(f.names, f.startYear, pj, pj4), f.found) << f.names.join(',').toStdString();
        EXPECT_EQ(pj, QString::fromUtf8(f.pj));
        EXPECT_EQ(pj4, QString::fromUtf8(f.pj4));
    }
    QString pj, pj4;
    // The counterpart of the last table case: here the unreadable name stands before the match, so
    // the search reaches it and throws.
    EXPECT_THROW(absolventen::SucheVorjahr({"17/18", "kein Jahr", "16/17"}, 2017, pj, pj4), Exception);
}

TEST_F(AbsolimpExportTest, TheCommandShowsTheNoticeAndWritesTheFileAfterTheReview) {
    // The handler only records, and the checks follow once the dialog is closed. The flags start
    // with the opposite of the expected value, so a dialog that never opened fails the test.
    struct {
        QString caption;
        QStringList spalten, aggregat, schulformen, problem, alle, filterErst, filterSpaeter, sortiert, sortiertAb;
        bool problemSeite = false, speichern = false, keine = true, hinweis = false;
    } a;
    // Registered before the action is triggered, because the modal dialog keeps trigger() from
    // returning until it is closed.
    OnModal([&a](QDialog* dialog) {
        a.caption = dialog->windowTitle();
        auto* tree = Child<QTreeWidget>(dialog, "vstAbsolventen");
        for (int i = 0; i < tree->columnCount(); ++i)
            a.spalten << tree->headerItem()->text(i);
        a.aggregat = Spalte(tree, 1);
        a.schulformen = Spalte(tree, 0);
        auto* pages = Child<QTabWidget>(dialog, "pcAbsolventen");
        a.problemSeite = pages->isTabVisible(0);
        auto* problem = Child<QTreeWidget>(dialog, "vstAbsolventenNamenOhneCode");
        a.problem = Zeile(problem, 0);
        auto* alle = Child<QTreeWidget>(dialog, "vstAbsolventenNamen");
        a.alle = Spalte(alle, 0);
        auto* filter = Child<QTreeWidget>(dialog, "vstAbsolventenFilter");
        // Read before any selection is made, so this is what the dialog shows on opening: the
        // pupils behind the first aggregate row.
        a.filterErst = Spalte(filter, 0);
        tree->setCurrentItem(tree->topLevelItem(2));
        a.filterSpaeter = Spalte(filter, 0);
        // Emits the header's signal directly; the next test does the same with real mouse clicks.
        // The first signal sorts the column ascending, the second on the same column descending.
        Q_EMIT alle->header()->sectionClicked(0);
        a.sortiert = Spalte(alle, 0);
        Q_EMIT alle->header()->sectionClicked(0);
        a.sortiertAb = Spalte(alle, 0);
        a.speichern = Child<QPushButton>(dialog, "btnSpeichern")->isEnabled();
        a.keine = Child<QWidget>(dialog, "pnlKeineAbsolventen")->isVisible();
        a.hinweis = Child<QLabel>(dialog, "lbExportHint")->isVisible();
        verko::test::Screenshot(*dialog, QStringLiteral("i63_absolimp"));
        // Saving closes the dialog, so everything above has to be read first.
        Click(dialog, "btnSpeichern");
    });
    // No year is passed on this path. The module finds 16/17 in the database itself, which the
    // caption below confirms.
    FModul.actAbsolventen->trigger();

    EXPECT_EQ(a.caption, QStringLiteral("Statistik-Daten der Absolventen (2016/2017)"));
    EXPECT_EQ(a.spalten, QStringList({"SGKennzahl", "Code", "Geburtsjahr", "Anzahl", "AnzahlWeiblich", "AnzahlAusland",
                                      "AnzahlAuslandWeiblich"}));
    // The forms are in numeric order; sorted as text, "10" would come before "2".
    EXPECT_EQ(a.schulformen, QStringList({"2", "2", "2", "2", "2", "10", "10", "60", "60"}));
    // Code 16 appears twice for form 2 because the rows are also split by birth year: Anna Abel
    // was born in 2001 and Paul Popp in 2000, with the same form, grade and qualification.
    EXPECT_EQ(a.aggregat, QStringList({"12", "13", "16", "16", "22", "12", "56", "17", "19"}));
    // The pupil without statistics country: on the problem page, with his status as text.
    EXPECT_TRUE(a.problemSeite);
    EXPECT_EQ(a.problem, QStringList({"Kai Klein", "2001", "Abgang", "männlich", "", "", "Hauptschulabschluss", "HS",
                                      "9", "9", "2", "", ""}));
    EXPECT_EQ(a.alle.size(), 12);
    EXPECT_EQ(a.filterErst, QStringList({"Gina Groß"}));
    EXPECT_EQ(a.filterSpaeter.size(), 4);
    EXPECT_TRUE(a.filterSpaeter.contains(QStringLiteral("Mia von Moll")));
    // Sorting ignores case, otherwise "ben Bauer" would follow the names in capitals. The names
    // also show that an affix of NULL (Anna) and an empty one (ben) both leave a single space.
    EXPECT_EQ(a.sortiert.mid(0, 3), QStringList({"Anna Abel", "ben Bauer", "Cem Celik"}));
    EXPECT_EQ(a.sortiertAb.mid(0, 2), QStringList({"Paul Popp", "Otto Ohm"}));
    EXPECT_TRUE(a.speichern && a.hinweis);
    EXPECT_FALSE(a.keine);

    // Compared as raw bytes, so encoding and line ends count as well.
    EXPECT_EQ(ReadAll(Datei()), ReadAll(QStringLiteral(VERKO_REPORTS_FIXTURES "/ABSOLIMP.TXT")));
    // The order is part of the check: the notice comes first, the success message with the full
    // path last.
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform),
              QStringList({QString::fromUtf8(kHinweis),
                           QStringLiteral("Die Absolventendaten für das Schuljahr 16/17 wurden nach ") +
                               FTransfer.path() + QStringLiteral("/ABSOLIMP.TXT exportiert.")}));
    EXPECT_EQ(FUser.Calls().front().caption, QString()); // the notice is a plain message box
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());
}

// The review as the office reads it: a row of the aggregate clicked and the arrow keys move the third page along,
// the page tabs and the header sections clicked with the mouse, then Escape (nothing written) or Enter (saved).
TEST_F(AbsolimpExportTest, TheReviewFollowsClicksAndKeysAndEnterSaves) {
    // The order of the cases matters: the file written by Enter in the last pass is compared after
    // the loop, and a later Escape pass would have removed it.
    struct Case {
        const char* name;
        Qt::Key taste;
        bool gespeichert;
    } cases[] = {{"Escape", Qt::Key_Escape, false}, {"Enter", Qt::Key_Return, true}};
    for (const Case& c : cases) {
        // Clears what an earlier pass may have left, so the file's existence afterwards speaks for
        // this pass alone.
        QFile::remove(Datei());
        OnModal([&c](QDialog* dialog) {
            auto* aggregat = Child<QTreeWidget>(dialog, "vstAbsolventen");
            auto* filter = Child<QTreeWidget>(dialog, "vstAbsolventenFilter");
            auto* alle = Child<QTreeWidget>(dialog, "vstAbsolventenNamen");
            auto* seiten = Child<QTabWidget>(dialog, "pcAbsolventen");
            // The aggregate has the focus on opening, so the arrow keys work without a click.
            EXPECT_EQ(dialog->focusWidget(), aggregat) << c.name;
            EXPECT_EQ(Spalte(filter, 0), QStringList({"Gina Groß"})) << c.name;

            ClickCell(*aggregat, aggregat->model()->index(2, 1));
            EXPECT_EQ(aggregat->currentItem(), aggregat->topLevelItem(2)) << c.name;
            EXPECT_EQ(Spalte(filter, 0).size(), 4) << c.name;
            EXPECT_TRUE(Spalte(filter, 0).contains(QStringLiteral("Mia von Moll"))) << c.name;
            // Kept for comparison: moving up to the second row must replace these names, not just
            // leave the page filled.
            const QStringList zeile3 = Spalte(filter, 0);
            QTest::keyClick(aggregat, Qt::Key_Up);
            EXPECT_EQ(aggregat->currentItem(), aggregat->topLevelItem(1)) << c.name;
            EXPECT_FALSE(Spalte(filter, 0).isEmpty()) << c.name;
            EXPECT_NE(Spalte(filter, 0), zeile3) << c.name << ": the key moves the page along";
            QTest::keyClick(aggregat, Qt::Key_Home);
            EXPECT_EQ(Spalte(filter, 0), QStringList({"Gina Groß"})) << c.name;

            QTabBar* reiter = seiten->tabBar();
            // The page with all names has to be in front before its header can be clicked with the
            // mouse.
            QTest::mouseClick(reiter, Qt::LeftButton, Qt::NoModifier, reiter->tabRect(1).center());
            EXPECT_EQ(seiten->currentIndex(), 1) << c.name;
            ClickHeader(*alle->header(), 0);
            EXPECT_EQ(Spalte(alle, 0).mid(0, 3), QStringList({"Anna Abel", "ben Bauer", "Cem Celik"})) << c.name;
            ClickHeader(*alle->header(), 0);
            EXPECT_EQ(Spalte(alle, 0).mid(0, 2), QStringList({"Paul Popp", "Otto Ohm"})) << c.name;
            QTest::mouseClick(reiter, Qt::LeftButton, Qt::NoModifier, reiter->tabRect(2).center());
            EXPECT_EQ(seiten->currentWidget()->objectName(), QStringLiteral("tsAuswahl")) << c.name;
            if (c.gespeichert)
                verko::test::Screenshot(*dialog, QStringLiteral("AbsolimpDatenForm-Auswahl"));

            // The clicks on tabs and headers may have moved the focus. The closing key is sent to
            // the tree, as for a user still in the list, and has to take effect on the dialog from
            // there.
            aggregat->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(aggregat, c.taste);
            // A dialog left open would keep the export call below from returning, so the failure
            // is recorded and the dialog closed by hand.
            if (dialog->isVisible()) {
                ADD_FAILURE() << c.name << " left the review open";
                dialog->reject();
            }
        });
        FModul.AbsolventenExport(QStringLiteral("16/17"), QStringLiteral("2016/2017"));
        EXPECT_EQ(QFile::exists(Datei()), c.gespeichert) << c.name;
    }
    EXPECT_EQ(ReadAll(Datei()), ReadAll(QStringLiteral(VERKO_REPORTS_FIXTURES "/ABSOLIMP.TXT")));
}

TEST_F(AbsolimpExportTest, AnEmptyYearCannotBeSaved) {
    // As above, the initial values are the opposite of what is expected, with -1 for a row count
    // that was not read.
    struct {
        bool problemSeite = true, speichern = true, baum = true, hinweis = true, keine = false;
        QString text;
        int zeilen = -1;
    } a;
    OnModal([&a](QDialog* dialog) {
        auto* tree = Child<QTreeWidget>(dialog, "vstAbsolventen");
        a.zeilen = tree->topLevelItemCount();
        a.baum = tree->isEnabled();
        a.problemSeite = Child<QTabWidget>(dialog, "pcAbsolventen")->isTabVisible(0);
        a.speichern = Child<QPushButton>(dialog, "btnSpeichern")->isEnabled();
        a.hinweis = Child<QLabel>(dialog, "lbExportHint")->isVisible();
        a.keine = Child<QWidget>(dialog, "pnlKeineAbsolventen")->isVisible();
        a.text = Child<QLabel>(dialog, "lbKeineAbsolventen")->text();
        verko::test::Screenshot(*dialog, QStringLiteral("i63_absolimp_leer"));
        Click(dialog, "btnAbbrechen");
    });
    // The dialog opens for an empty year as well, but with the tree and the save button disabled
    // and a message in place of the hint.
    FModul.AbsolventenExport(QStringLiteral("15/16"), QStringLiteral("2015/2016"));
    EXPECT_EQ(a.zeilen, 0);
    EXPECT_FALSE(a.problemSeite || a.speichern || a.baum || a.hinweis);
    EXPECT_TRUE(a.keine);
    EXPECT_EQ(a.text, QStringLiteral("Keine Absolventen für das Schuljahr 15/16 vorhanden."));
    // Cancelling the review ends the export before the folder choice.
    EXPECT_EQ(FOrdnerGefragt, 0);
    EXPECT_FALSE(QFile::exists(Datei()));
}

TEST_F(AbsolimpExportTest, WithoutThePreviousYearTheExportStopsWithAWarning) {
    // Leaves 15/16 and 17/18. The search must not fall back to 15/16, as it does not directly
    // precede the running year.
    FDb.Exec(QStringLiteral("DELETE FROM schuljahr WHERE Id = 30"));
    // No dialog handler is registered, because the warning has to come before any review opens.
    FModul.AbsolventenExport();
    EXPECT_EQ(FUser.Texts(TUserCallKind::Warn),
              QStringList({QStringLiteral("Das vorangegangene Schuljahr \"2016/2017\" wurde nicht gefunden!\rDer "
                                          "Absolventen-Export kann nicht durchgeführt werden.")}));
    EXPECT_FALSE(QFile::exists(Datei()));
}

TEST_F(AbsolimpExportTest, EndingEarlyWritesNothing) {
    // Cancelled folder choice: no file, no message.
    FOrdner.clear();
    // The handler is registered again for the second export below.
    OnModal([](QDialog* dialog) { Click(dialog, "btnSpeichern"); });
    // A cancelled folder choice returns normally, unlike the declined overwrite below, which
    // throws ECreationCancelled.
    FModul.AbsolventenExport(QStringLiteral("16/17"), QStringLiteral("2016/2017"));
    EXPECT_EQ(FOrdnerGefragt, 1);
    EXPECT_FALSE(QFile::exists(Datei()));
    EXPECT_TRUE(FUser.Calls().empty());

    // Overwrite declined: the old file stays.
    FOrdner = FTransfer.path();
    QFile alt(Datei());
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("alt");
    alt.close();
    // The answer has to be queued before the export starts, since the overwrite question comes up
    // during the call.
    FUser.Answer(TUserAnswer::No);
    OnModal([](QDialog* dialog) { Click(dialog, "btnSpeichern"); });
    EXPECT_THROW(FModul.AbsolventenExport(QStringLiteral("16/17"), QStringLiteral("2016/2017")), ECreationCancelled);
    EXPECT_EQ(ReadAll(Datei()), QByteArray("alt"));
    // The progress dialog must be gone even when the export is left by an exception.
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());
}

} // namespace
} // namespace verko::test
