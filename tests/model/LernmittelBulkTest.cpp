// The bulk updates of textbook-loan data and remarks on the rows of a record filter, against one branch with
// full amounts per grade level and one without, and a record for each kind of loan: none, the kind that lends
// nothing (500), 0 %, 100 %, 50 % and 500 %.
#include "model/HelperLernmittel.h"

#include "DirectSqlTestSupport.h"
#include "FilterTestSupport.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "model/Lehrmittelausleihe.h"
#include "model/VerkoLog.h"
#include "support/ScriptedUserInteraction.h"

#include <functional>

namespace verko::test {
namespace {

// The statements run in this order, referenced rows before the rows that point to them. The year
// records must stay in a statement of their own, because one test finds it by its opening words
// and runs it again. UpdateCount is not set, so the expected versions count up from the column's
// default.
const char* const kFixture[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS'), (11, 'Gymnasium', 'GYM')",
    "INSERT INTO schulformvorgaben (Id, Schulform, LAS5, LAS6) VALUES (12, 10, 40, 50)",
    "INSERT INTO schuljahr (Id, Bezeichnung) VALUES (200, '23/24')",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (210, 10, 200), (220, 11, 200)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (211, '5a', 5, 210), "
    "(212, '6a', 6, 210), (221, '5g', 5, 220)",
    "INSERT INTO lehrmittelausleihe (Id, Bezeichnung, Prozent) VALUES (500, 'keine', 0), (501, 'voll', 100), "
    "(502, 'halb', 50), (503, 'frei', 0), (504, 'fuenffach', 500)",
    "INSERT INTO person (Id, Rufname, Nachname) VALUES (1001, 'A', 'A'), (1002, 'B', 'B'), (1003, 'C', 'C'), "
    "(1004, 'D', 'D'), (1005, 'E', 'E'), (1006, 'F', 'F'), (1007, 'G', 'G'), (1008, 'H', 'H')",
    "INSERT INTO schueler (Id, Bemerkungen) VALUES (1001, 'Alter Text, ALTER Text'), (1002, ''), (1003, '   '), "
    "(1004, NULL), (1005, 'nichts'), (1006, 'x'), (1007, 'x'), (1008, 'Alter Eintrag')",
    // 705 has its own grade level 6 in group 5a; 707's school form has no presets; 708 is not current.
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, LehrmittelausleiheId, Jahrgangsstufe, "
    "LehrmittelBezahlt, LehrmittelGezahlterBetrag) VALUES "
    "(701, 1001, 211, 0, NULL, NULL, 1, 9), (702, 1002, 211, 0, 500, NULL, 1, 9), "
    "(703, 1003, 211, 0, 503, NULL, 1, 9), (704, 1004, 211, 0, 501, NULL, 1, 9), "
    "(705, 1005, 211, 0, 502, 6, 1, 9), (706, 1006, 212, 0, 504, NULL, 1, 9), "
    "(707, 1007, 221, 0, 501, NULL, 1, 9), (708, 1008, 211, 1, 501, NULL, 1, 9)",
};

class LernmittelBulkTest : public ::testing::Test {
protected:
    LernmittelBulkTest() {
        // The log is installed globally and writes to this fixture's database. That lets the tests
        // count its entries, and it also means that it has to be taken out again at the end.
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(db)));
        for (const char* sql : kFixture)
            db.Exec(QString::fromUtf8(sql));
    }
    // The body of a destructor runs before the members are destroyed, so the log is gone before
    // the database it writes to.
    ~LernmittelBulkTest() override { SetVerkoLog(nullptr); }

    // Id, loan kind, paid, amount, loan date set, row version.
    QStringList Lernmittel() const {
        // The loan date is read only as set or not set, which keeps the expected rows free of any
        // date format. Sorting by Id gives each record a fixed position, on which the comparison
        // before and after a run depends.
        return Rows(db, "SELECT Id, LehrmittelausleiheId, LehrmittelBezahlt, LehrmittelGezahlterBetrag, "
                        "LehrmittelausleiheDatum IS NOT NULL, UpdateCount FROM jahrgangsdaten ORDER BY Id");
    }
    int LogZeilen() const { return db.Scalar("SELECT COUNT(*) FROM log").toInt(); }

    TestDatabase db;
    ScriptedUserInteraction ui;
    // Without a clause this filter selects the seven current records 701 to 707; 708 has status 1
    // and is left out.
    TFilter filter{ffoApplication};
};

TEST_F(LernmittelBulkTest, RowCountsOfEachOperation) {
    // Only the identifier is filled in, as the update needs no more than the number 502 to write
    // into the rows.
    TLehrmittelausleihe halb;
    halb.OID().SetAsInteger(502);
    const TDateTime datum = TDateTime::EncodeDate(2024, 8, 15);
    struct Case {
        const char* name;
        // The calls are stored and run later in the loop, each on the restored fixture. They
        // capture by reference, so everything they use must outlive the table.
        std::function<int()> lauf;
        int zeilen;
        QStringList danach; // the rows of the year records that differ from the fixture
    };
    // Traced for "paid": 704 pays 100 % of the 40 for level 5, which is 40; 705 pays 50 % of the
    // 50 for its own level 6, which is 25; 706 pays 500 % of 50, which is 250. A record that
    // already has the wanted kind is not counted: 705 is missing under "kind 50 %", and 701,
    // already without kind, under "kind cleared".
    const Case cases[] = {
        // Without kind (NULL) and kind 500 keep no date.
        {"loan date",
         [&] { return LernmittelDatumSetzen(datum, ui, &filter, SqlParamsFor(db)); },
         5,
         {"703|503|1|9|1|1", "704|501|1|9|1|1", "705|502|1|9|1|1", "706|504|1|9|1|1", "707|501|1|9|1|1"}},
        // The amount: percentage of the full amount of the level (705: its own level 6); 0 %, kind 500, no kind
        // and a school form without presets change nothing.
        {"paid",
         [&] { return LernmittelBezahltSetzen(true, ui, &filter, SqlParamsFor(db)); },
         3,
         {"704|501|1|40|0|1", "705|502|1|25|0|1", "706|504|1|250|0|1"}},
        {"not paid: amount 0",
         [&] { return LernmittelBezahltSetzen(false, ui, &filter, SqlParamsFor(db)); },
         3,
         {"704|501|0|0|0|1", "705|502|0|0|0|1", "706|504|0|0|0|1"}},
        // Only records with another kind; the one without kind stays without.
        {"kind 50 %",
         [&] { return LernmittelausleiheSetzen(&halb, ui, &filter, SqlParamsFor(db)); },
         5,
         {"702|502|1|9|0|1", "703|502|1|9|0|1", "704|502|1|9|0|1", "706|502|1|9|0|1", "707|502|1|9|0|1"}},
        {"kind cleared",
         [&] { return LernmittelausleiheSetzen(nullptr, ui, &filter, SqlParamsFor(db)); },
         6,
         {"702|NULL|1|9|0|1", "703|NULL|1|9|0|1", "704|NULL|1|9|0|1", "705|NULL|1|9|0|1", "706|NULL|1|9|0|1",
          "707|NULL|1|9|0|1"}},
        {"reset",
         [&] { return LernmittelZuruecksetzen(ui, &filter, SqlParamsFor(db)); },
         7,
         {"701|NULL|0|0|0|1", "702|500|0|0|0|1", "703|503|0|0|0|1", "704|501|0|0|0|1", "705|502|0|0|0|1",
          "706|504|0|0|0|1", "707|501|0|0|0|1"}},
        {"reset of group 5a",
         [&] { return LernmittelZuruecksetzenGlobal({fgoGruppe}, 211, ui, &filter, SqlParamsFor(db)); },
         5,
         {"701|NULL|0|0|0|1", "702|500|0|0|0|1", "703|503|0|0|0|1", "704|501|0|0|0|1", "705|502|0|0|0|1"}},
        {"paid in branch 220",
         [&] { return LernmittelBezahltSetzenGlobal(true, {fgoSchulgliederung}, 220, ui, &filter, SqlParamsFor(db)); },
         0,
         {}},
        // One key for both: group 211 is no branch.
        {"date of group and branch",
         [&] {
             // Both scopes must hold for the one key. Group 211 alone would have dated 703, 704
             // and 705, but no record lies in a branch 211, so nothing is left.
             return LernmittelDatumSetzenGlobal({fgoGruppe, fgoSchulgliederung}, 211, datum, ui, &filter,
                                                SqlParamsFor(db));
         },
         0,
         {}},
    };
    const QStringList vorher = Lernmittel();
    for (const Case& c : cases) {
        // Taken anew before each run, so that a fault in restoring the rows shows up in the
        // comparison with vorher after the loop and not as a false change here.
        const QStringList ausgang = Lernmittel();

        EXPECT_EQ(c.lauf(), c.zeilen) << c.name;

        QStringList geaendert;
        const QStringList nachher = Lernmittel();
        // Rows are compared by position. This works because the updates neither add nor remove
        // records and the query sorts by Id.
        for (int i = 0; i < nachher.size(); ++i)
            if (nachher[i] != ausgang[i])
                geaendert << nachher[i];
        EXPECT_EQ(geaendert, c.danach) << c.name;
        // Back to the fixture for the next case.
        db.Exec("DELETE FROM jahrgangsdaten");
        // Only the year records are put back. The other tables were never emptied, and inserting
        // their rows again would repeat identifiers that are still there. The log is not reset
        // either, so this test must not count its entries.
        for (const char* sql : kFixture)
            if (QByteArray(sql).startsWith("INSERT INTO jahrgangsdaten"))
                db.Exec(QString::fromUtf8(sql));
    }
    EXPECT_EQ(Lernmittel(), vorher);
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

TEST_F(LernmittelBulkTest, NoOpStatementsAreLoggedAndCountedRowsIncludeUnchangedValues) {
    EXPECT_EQ(LernmittelBezahltSetzen(true, ui, &filter, SqlParamsFor(db)), 3);
    EXPECT_EQ(LogZeilen(), 7) << "one entry per selected record, the no-op statements included";
    // The four are 701 without kind, 702 with kind 500, 703 with 0 % and 707 without presets.
    // Their statements carry a condition that is never true: they reach the log but change no row,
    // which leaves 3 of the 7 counted.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM log WHERE Statment LIKE '%(1=0)%'").toInt(), 4);

    // The same values again still count: the row version changes.
    EXPECT_EQ(LernmittelBezahltSetzen(true, ui, &filter, SqlParamsFor(db)), 3);
    EXPECT_EQ(db.Scalar("SELECT UpdateCount FROM jahrgangsdaten WHERE Id = 704").toInt(), 2);
}

TEST_F(LernmittelBulkTest, AnEmptyFilterResultChangesNothing) {
    // None of the persons has this surname, so no record is selected. Unlike a record whose
    // statement does nothing, a record that is not selected leaves no log entry.
    SetClause(filter, 0, "SchuelerNachname", opGleich, fftString, QStringLiteral("Niemand"));

    EXPECT_EQ(LernmittelZuruecksetzen(ui, &filter, SqlParamsFor(db)), 0);
    EXPECT_EQ(LogZeilen(), 0);
}

TEST_F(LernmittelBulkTest, AFailingStatementEndsTheRunWithTheStatementInTheMessage) {
    // Without this column the selection still works but the update fails, so the error arises in
    // the middle of the run.
    db.Exec("ALTER TABLE jahrgangsdaten DROP COLUMN LehrmittelausleiheDatum");

    EXPECT_EQ(LernmittelDatumSetzen(TDateTime::EncodeDate(2024, 8, 15), ui, &filter, SqlParamsFor(db)), 0);

    // One message for seven selected records shows that the run gives up at the first failure. The
    // check must be an ASSERT, since the next line reads the first call.
    ASSERT_EQ(ui.Calls().size(), 1u);
    const QString text = ui.Calls()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fehler beim Verbinden: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" \nUpdate jahrgangsdaten Set "))) << text.toStdString();
    EXPECT_EQ(LogZeilen(), 1) << "logged before it ran, and the run stopped";
}

TEST_F(LernmittelBulkTest, Remarks) {
    const auto stand = [&] {
        // The text is stored with the pupil but the row version with the person, hence the join. A
        // version that stays at 0 proves that a record was not written at all.
        return Rows(db, "SELECT s.Id, s.Bemerkungen, p.UpdateCount FROM schueler s JOIN person p ON p.Id = s.Id "
                        "WHERE s.Id IN (1001, 1002, 1003, 1004, 1005, 1008) ORDER BY s.Id");
    };
    // 1008's record is not current: the filter leaves it out.
    BemerkungenSuchenErsetzen(QStringLiteral("alter"), QStringLiteral("Neuer"), false, ui, &filter, SqlParamsFor(db));
    // The search ignores case, so "Alter" and "ALTER" in 1001 are both replaced, and two hits in
    // one text raise the version only once.
    EXPECT_EQ(stand(), (QStringList{"1001|Neuer Text, Neuer Text|1", "1002||0", "1003|   |0", "1004|NULL|0",
                                    "1005|nichts|0", "1008|Alter Eintrag|0"}));

    BemerkungenSuchenErsetzen(QString(), QStringLiteral("leer"), true, ui, &filter, SqlParamsFor(db));
    // An empty search text fills in remarks that are empty, NULL or only blanks, which are 1002,
    // 1003 and 1004. Remarks with content stay as they are.
    EXPECT_EQ(stand(), (QStringList{"1001|Neuer Text, Neuer Text|1", "1002|leer|1", "1003|leer|1", "1004|leer|1",
                                    "1005|nichts|0", "1008|Alter Eintrag|0"}));

    BemerkungenLoeschen(ui, &filter, SqlParamsFor(db));
    // Deleting writes an empty text and not NULL, as 1004 shows. It also reaches 1005, which no
    // earlier step had changed, so its version is 1 where the others stand at 2.
    EXPECT_EQ(stand(), (QStringList{"1001||2", "1002||2", "1003||2", "1004||2", "1005||1", "1008|Alter Eintrag|0"}));
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
