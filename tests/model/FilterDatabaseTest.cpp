// The filter scripts run on the test server against a small school: two school years, two branches of the
// current year with a group each (and one group of the year before), five pupils in groups (one of them a leaver,
// one away abroad today) and one pupil without group.
#include "FilterTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "model/FilterEnvironment.h"
#include "model/TempFieldDefs.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <map>

namespace verko::test {
namespace {

// Runs the SQL that filters produce on a real server and compares the rows with this hand-made
// data. For each test, SetUp executes these statements in order and then opens the program's own
// connection to the same database; the UPDATE statements need the rows inserted before them. Most
// checks go through one path: build the script, bind the clause values, bind the list's
// parameters, open it and read one column. Identifiers lie in a separate range for each kind of
// row, so a number in an expected list shows what it belongs to: 5003 is Ben's year record, 1002
// Ben himself.
const char* const kFixture[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (10, 'Oberschule', 11, 'OBS'), "
    "(11, 'Gymnasium', 12, 'GYM')",
    "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (100, '22/23', 0), (200, '23/24', 1)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (110, 10, 100), (210, 10, 200), "
    "(220, 11, 200)",
    "INSERT INTO standort (Id, Nr, Name) VALUES (400, 2, 'Nebenhaus')",
    // Group 7b is taught at the second site, the others at the main site.
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, StandortID) VALUES "
    "(111, '4a', 4, 110, NULL), (211, '5a', 5, 210, NULL), (221, '7b', 7, 220, 400)",
    // Carla's and Dora's names hold what LIKE and the SQL text would read as special.
    "INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum) VALUES "
    "(1001, 'Anna', 'Müller', 'w', '2012-03-04'), (1002, 'Ben', 'O''Brien', 'm', NULL), "
    "(1003, 'Carla', 'Back\\\\slash 100%_', 'w', NULL), (1004, 'Dora', 'Backslash 1000X', 'w', NULL), "
    "(1005, 'Emil', 'Weg', 'm', NULL), (1006, 'Fritz', 'Ohne', 'm', NULL), (2001, 'Gerd', 'Müller', 'm', NULL)",
    "INSERT INTO schueler (Id, ErstEinschulJahr, Fahrschueler) VALUES (1001, YEAR(CURDATE()) - 2, 0), (1002, 0, 1), "
    "(1003, 0, 0), (1004, 0, 0), (1005, 0, 0), (1006, 0, 0)",
    // Ben came from a primary school, the schema's own origin 99001.
    "UPDATE schueler SET HerkunftId = 99001 WHERE Id = 1002",
    "INSERT INTO verantwortlicher (Id, Art) VALUES (2001, 1)",
    "INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (3001, 1001, 2001)",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 111, 0), "
    "(5002, 1001, 211, 0), (5003, 1002, 211, 0), (5004, 1003, 221, 0), (5005, 1004, 221, 0), "
    "(5006, 1005, 221, 1), (5007, 1006, -1, 0)",
    "UPDATE jahrgangsdaten SET LehrmittelGezahlterBetrag = 12.95 WHERE Id = 5003",
    // Anna has two main residences, Ben a second residence.
    "INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz) VALUES (6001, 1001, 'Lindenweg 1', 1), "
    "(6002, 1001, 'Lindenweg 2', 1), (6003, 2001, 'Am Hang 3', 1), (6004, 1002, 'Nebenweg 9', 2)",
    "INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES (7001, 2001, 0, '0815'), (7002, 1002, 2, 'DE12')",
    "INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (8001, 'Lernen')",
    "INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (8101, 5004, 8001)",
    "INSERT INTO attributtyp (Id, Bezeichnung, Typ, Vorgabewert) VALUES (9001, 'Hobby', 0, '')",
    "INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES (9101, 'Schach', 9001, 1002)",
    "INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES (9501, 'Auslandsaufenthalt', "
    "CURDATE() - INTERVAL 10 DAY, CURDATE() + INTERVAL 10 DAY, 1004)",
    "INSERT INTO kurs (Id, Bezeichnung, SchulgliederungId, OffenerKurs) VALUES (300, 'Mathe', 210, 0), "
    "(301, 'Chor', 220, 1)",
    "INSERT INTO belegung (Id, JahrgangsdatenId, KursId) VALUES (9601, 5002, 300), (9602, 5003, 300), "
    "(9603, 5006, 301)",
};

// The special-needs catalogue of the application data, installed while it lives.
class Catalogue : public IFilterEnvironment {
public:
    // The initializer list runs before the body, so the environment installed until now is stored
    // before this one replaces it. The destructor puts it back, which keeps later tests unaffected
    // even when a check fails. Several such objects must end in the reverse order of their
    // creation.
    Catalogue() : FPrevious(InstalledFilterEnvironment()) { SetFilterEnvironment(this); }
    ~Catalogue() override { SetFilterEnvironment(FPrevious); }
    bool AbgaengerAusblenden() const override { return false; }
    bool FindSonderpaedBezeichnung(qint64 id, QString& name) const override {
        // An unknown identifier leaves the name untouched; the return value alone tells whether it
        // was set.
        if (id != 8001)
            return false;
        name = QStringLiteral("Lernen");
        return true;
    }

private:
    // Not owned: it is only kept to be installed again.
    const IFilterEnvironment* FPrevious;
};

class FilterDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sql : kFixture)
            db.Exec(QString::fromUtf8(sql));
        // Opened only after the data is in place. It is a session apart from the raw one that db
        // uses, which the transaction test depends on.
        connection.Open(SqlParamsFor(db));
    }

    // Column 0 of the script's last result set, as text, in the order of the rows; "NULL" for NULL.
    QStringList Run(const TFilter& filter, tFilterBereich bereich, const TFilterParams& params = {}, bool hide = false,
                    int column = 0) {
        TSqlQuery query(connection);
        // The text has to be set before anything is bound, since the parameters are found by the
        // names in it. The filter then binds its clause values, and the loop after it binds those
        // of the list kind, such as SchuljahrId.
        query.SetSQL(filter.BuildFilterSQL(bereich, hide));
        filter.BindParams(query);
        for (const TFilterParam& p : params)
            BindFilterParam(query, p);
        query.Open();
        QStringList values;
        for (; !query.Eof(); query.Next())
            values << (query.FieldIsNullByIndex(column) ? QStringLiteral("NULL")
                                                        : query.FieldValueByIndex(column).toString());
        return values;
    }

    // For lists whose order is not under test. It sorts as text, which equals number order only
    // while the identifiers have the same length; "-1" comes first because the minus sign sorts
    // before digits.
    QStringList Sorted(QStringList values) {
        values.sort();
        return values;
    }

    // Gender letter -> count of the count kinds.
    std::map<QString, int> Counts(const TFilter& filter, tFilterBereich bereich, const TFilterParams& params,
                                  bool hide) {
        // The script runs twice, once for each column, and the rows are paired by position, so
        // both runs must return them in the same order: "m", "w" and "1", "3" give m = 1 and w =
        // 3. A gender without pupils has no entry at all, rather than one of 0.
        const QStringList genders = Run(filter, bereich, params, hide, 0);
        const QStringList counts = Run(filter, bereich, params, hide, 1);
        std::map<QString, int> result;
        for (int i = 0; i < genders.size(); ++i)
            result[genders[i]] = counts[i].toInt();
        return result;
    }

    // The year records the filter selects.
    QStringList Records(const TFilter& filter) { return Sorted(Run(filter, fbSchuelerFotoLoeschen)); }

    // Declared before the connection, so it is destroyed after it: the connection ends while the
    // database object it was opened for still exists.
    TestDatabase db;
    TSqlConnection connection;
};

// The names must be spelled as the script of the list kind expects them; the calls in the tests
// show that "Id" means a different thing for different kinds.
TFilterParams P(std::initializer_list<std::pair<const char*, int>> values) {
    TFilterParams params;
    for (const auto& [name, value] : values)
        params.push_back({QString::fromLatin1(name), value});
    return params;
}

TEST_F(FilterDatabaseTest, EveryListKindWithLeaversOutAndIn) {
    using L = QStringList;
    TFilter out; // leavers excluded, no clause: ( ja.Status = 0 )
    TFilter in;
    in.SetMitAbgaengern(true); // no condition at all

    EXPECT_EQ(Counts(out, fbAnzahlSchuelerOhneGruppe, {}, false), (std::map<QString, int>{{"m", 1}}));
    // In year 200 Ben is the one boy and Anna, Carla and Dora are the three girls. Emil, a leaver,
    // brings the boys to 2 once leavers are let in. Fritz has no group and so belongs to no year
    // here.
    EXPECT_EQ(Counts(out, fbAnzahlSchuljahr, P({{"Schuljahrid", 200}}), false),
              (std::map<QString, int>{{"m", 1}, {"w", 3}}));
    EXPECT_EQ(Counts(in, fbAnzahlSchuljahr, P({{"Schuljahrid", 200}}), false),
              (std::map<QString, int>{{"m", 2}, {"w", 3}}));
    EXPECT_EQ(Counts(out, fbAnzahlSchulGliederung, P({{"Schuljahrid", 200}, {"Schulgliederungid", 220}}), false),
              (std::map<QString, int>{{"w", 2}}));
    EXPECT_EQ(Counts(in, fbAnzahlSchulGliederung, P({{"Schuljahrid", 200}, {"Schulgliederungid", 220}}), false),
              (std::map<QString, int>{{"m", 1}, {"w", 2}}));

    EXPECT_EQ(Sorted(Run(out, fbSchulgliederung, P({{"SchuljahrId", 200}}))), (L{"210", "220"}));
    EXPECT_EQ(Run(out, fbGruppe, P({{"SchulgliederungId", 210}})), (L{"211"}));
    // This kind takes no parameter: it returns the groups of both years and, besides them, the row
    // -1 that stands for pupils without group.
    EXPECT_EQ(Sorted(Run(out, fbGruppeNull)), (L{"-1", "111", "211", "221"}));
    EXPECT_EQ(Sorted(Run(out, fbJahrgangsdaten, P({{"Id", 221}}))), (L{"5004", "5005"}));
    EXPECT_EQ(Sorted(Run(in, fbJahrgangsdaten, P({{"Id", 221}}))), (L{"5004", "5005", "5006"}));
    EXPECT_EQ(Run(out, fbSchuelerOhneGruppe), (L{"1006"}));
    EXPECT_EQ(Run(out, fbSchuelerOhneGruppe, {}, false, 7), (L{"1"})); // _jgdCount
    EXPECT_EQ(Sorted(Run(out, fbKursJahrgangsdaten, P({{"KursId", 300}}))), (L{"9601", "9602"}));
    EXPECT_EQ(Run(out, fbKursBelegungCount, P({{"KursId", 300}})), (L{"2"}));
    // The open course of the year counts only its leaver: none without leavers (NULL), one with them.
    const TFilterParams kurse = P({{"MySchulgliederungId", 210}, {"MySchuljahrId", 200}});
    // Chor belongs to branch 220 but is an open course, so it also appears in the list of branch
    // 210. The order is part of the check: Chor comes before Mathe, and the counts read from
    // column 15 below follow the same order.
    EXPECT_EQ(Run(out, fbKursBelegungCount2, kurse, false, 1), (L{"301", "300"})); // by designation
    EXPECT_EQ(Run(out, fbKursBelegungCount2, kurse, false, 15), (L{"NULL", "2"}));
    EXPECT_EQ(Run(in, fbKursBelegungCount2, kurse, false, 15), (L{"1", "2"}));
    EXPECT_EQ(Records(out), (L{"5001", "5002", "5003", "5004", "5005", "5007"}));
    EXPECT_EQ(Records(in), (L{"5001", "5002", "5003", "5004", "5005", "5006", "5007"}));
}

// Names and order are compared as one string, so an added, dropped, moved or renamed column fails.
// Case counts too: the group list has "Jahrgangsstufe", the year records "jahrgangsstufe".
TEST_F(FilterDatabaseTest, ResultColumnsAreThoseOfTheUnfilteredReads) {
    const struct {
        tFilterBereich bereich;
        TFilterParams params;
        const char* columns;
    } cases[] = {
        {fbSchulgliederung, P({{"SchuljahrId", 200}}), "Id,UpdateCount,SchulformId"},
        {fbGruppe, P({{"SchulgliederungId", 210}}),
         "Id,UpdateCount,Bezeichnung,LehrerId1,LehrerId2,Ganztagsunterricht,Jahrgangsstufe,Eingangsstufe,"
         "Integrationsklasse,Sprachlernklasse,Raum,Kombiklasse,StandortID,Klassenverbandart"},
        {fbJahrgangsdaten, P({{"Id", 221}}),
         "Id,Status,jahrgangsstufe,Klassenverbandart,PersonId,Rufname,Nachname,Geschlecht,AdelsTitel,AkadTitel,"
         "NamensZusatz"},
        {fbSchuelerOhneGruppe, {}, "Id,UpdateCount,Rufname,Nachname,Geschlecht,Geburtsdatum,Identnummer,_jgdCount"},
        // With the group also as "Gruppe" and "GruppeID", the columns of the course enrolment's print.
        {fbKursJahrgangsdaten, P({{"KursId", 300}}),
         "Id,UpdateCount,KursId,Von,Bis,Niveau,Bezeichnung,Gruppe,GruppeID,Nachname,Rufname,Vornamen,Geschlecht,JGDID"},
        {fbKursBelegungCount, P({{"KursId", 300}}), "Anzahl"},
        {fbSchuelerFotoLoeschen,
         {},
         "Id,Status,jahrgangsstufe,PersonId,Rufname,Nachname,Geschlecht,AdelsTitel,"
         "AkadTitel,NamensZusatz"},
    };
    TFilter filter;
    for (const auto& c : cases) {
        TSqlQuery query(connection);
        // Builds, binds and opens in one call, unlike Run, so this also covers the shortcut. One
        // filter serves all the cases because only the list kind and its parameters change.
        filter.OpenFilterSQL(query, c.bereich, c.params);
        QStringList names;
        for (int i = 0; i < query.FieldCount(); ++i)
            names << query.FieldName(i);
        EXPECT_EQ(names.join(QLatin1Char(',')), QString::fromLatin1(c.columns)) << c.bereich;
    }
}

TEST_F(FilterDatabaseTest, HiddenLeaversAndPupilsAway) {
    // Dora is abroad today. Counts of a filter that lets leavers in drop her and the leaver when leavers are
    // hidden; counts of a filter that excludes leavers keep her.
    TFilter in;
    in.SetMitAbgaengern(true);
    TFilter out;
    const TFilterParams jahr = P({{"Schuljahrid", 200}});
    // Hiding removes Emil from the boys (2 to 1) and Dora from the girls (3 to 2). In branch 220,
    // checked next, only Carla is left.
    EXPECT_EQ(Counts(in, fbAnzahlSchuljahr, jahr, true), (std::map<QString, int>{{"m", 1}, {"w", 2}}));
    EXPECT_EQ(Counts(in, fbAnzahlSchulGliederung, P({{"Schuljahrid", 200}, {"Schulgliederungid", 220}}), true),
              (std::map<QString, int>{{"w", 1}}));
    EXPECT_EQ(Counts(out, fbAnzahlSchuljahr, jahr, true), (std::map<QString, int>{{"m", 1}, {"w", 3}}));

    // A group list under a status filter loses a group whose only match is away.
    TFilter dora;
    SetClause(dora, 0, "SchuelerRufname", opGleich, fftString, "Dora");
    EXPECT_EQ(Run(dora, fbGruppe, P({{"SchulgliederungId", 220}}), false), QStringList{"221"});
    // Carla is still present in group 221, but she does not match the name, so she cannot keep the
    // group in the list.
    EXPECT_EQ(Run(dora, fbGruppe, P({{"SchulgliederungId", 220}}), true), QStringList());

    // The fragments on the tree's own statements.
    const auto ids = [&](const QString& sql, const TFilterParams& params) {
        TSqlQuery query(connection);
        query.SetSQL(sql);
        for (const TFilterParam& p : params)
            BindFilterParam(query, p);
        query.Open();
        QStringList values;
        for (; !query.Eof(); query.Next())
            values << query.FieldValueByIndex(0).toString();
        values.sort();
        return values;
    };
    // Dora is away, Emil is a leaver and Fritz has no group in the year, so three pupils remain.
    // DISTINCT is needed because Anna has a year record in each of the two years.
    EXPECT_EQ(ids(QStringLiteral("select distinct p.id from person p inner join jahrgangsdaten ja on "
                                 "ja.SchuelerId = p.id where p.id < 2000 ") +
                      TFilter::BuildFilterBefristeteVorgaenge_Schuljahr(),
                  P({{"SchuljahrId", 200}})),
              (QStringList{"1001", "1002", "1003"}));
    // The group fragment drops only the pupil who is away: Emil, the leaver, stays. The course
    // fragment further down drops both and leaves just Carla's record 5004.
    EXPECT_EQ(ids(QStringLiteral("select p.id from person p where p.id < 2000 ") +
                      TFilter::BuildFilterBefristeteVorgaenge_Gruppe(),
                  P({{"Id", 221}})),
              (QStringList{"1003", "1005"}));
    // The group stays although Dora is away, because other pupils remain in it.
    EXPECT_EQ(ids(QStringLiteral("select id from gruppe where id > 0 ") +
                      TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung_Gruppe(),
                  P({{"Schulgliederungid", 220}})),
              (QStringList{"221"}));
    EXPECT_EQ(ids(QStringLiteral("select j.id from jahrgangsdaten j where j.GruppeId = 221 ") +
                      TFilter::BuildFilterBefristeteVorgaenge_Kurs(),
                  {}),
              (QStringList{"5004"}));
}

TEST_F(FilterDatabaseTest, Conjunctions) {
    using L = QStringList;
    TFilter filter;
    filter.SetMitAbgaengern(true);
    SetClause(filter, 0, "SchuelerNachname", opGleich, fftString, "Müller");
    // Slot 1 stays empty between the two clauses, so the script must join them across the gap.
    SetClause(filter, 2, "SchuelerRufname", opGleich, fftString, "Ben");
    filter.SetUnd(false);
    // With OR, Müller brings Anna's two records and Ben his one. Gerd Müller is a guardian without
    // year records and cannot appear. With AND nobody meets both conditions, so the next list is
    // empty.
    EXPECT_EQ(Records(filter), (L{"5001", "5002", "5003"}));
    filter.SetUnd(true);
    EXPECT_EQ(Records(filter), L());

    SetClause(filter, 0, "SchuelerNachname", opBeginntMit, fftString, "Mü");
    SetClause(filter, 2, "GruppeJahrgangsstufe", opGroesserAls, fftInteger, "4");
    // Anna's record 5001 is in group 4a, whose grade is 4 and not above it; only 5002 in group 5a,
    // grade 5, passes both clauses.
    EXPECT_EQ(Records(filter), (L{"5002"}));

    // Clear also resets the leaver switch. That is why Emil is not found at first and appears only
    // after SetMitAbgaengern is called again.
    filter.Clear();
    SetClause(filter, 0, "SchuelerRufname", opGleich, fftString, "Emil");
    EXPECT_EQ(Records(filter), L());
    filter.SetMitAbgaengern(true);
    EXPECT_EQ(Records(filter), (L{"5006"}));

    // A profile rewrite inside an AND stays one term: Ben's second profile must not let him in beside Emil.
    filter.SetUnd(true);
    // AND binds tighter than OR. Without brackets, "Emil and profile 1 or profile 2" would read as
    // "(Emil and profile 1) or profile 2" and let record 5003 through.
    SetClause(filter, 1, "JahrgangsdatenProfil", opNichtLeer, fftReferenz);
    db.Exec(QStringLiteral("UPDATE jahrgangsdaten SET Profil2ID = 5 WHERE Id = 5003"));
    EXPECT_EQ(Records(filter), L());
}

// What a user types must be matched literally. Were % and _ read as wildcards, "slash 100%_" would
// also find Dora's "Backslash 1000X", with 0 for the percent sign and X for the underscore; only
// Carla's record 5004 may come back. A value that looks like a parameter name or a statement is
// just a name nobody has.
TEST_F(FilterDatabaseTest, TypedValuesComeBackAsData) {
    const struct {
        const char* name;
        const char* feld;
        TOperation op;
        const char* inhalt;
        QStringList records;
    } cases[] = {
        {"quote", "SchuelerNachname", opGleich, "O'Brien", {"5003"}},
        {"backslash and percent", "SchuelerNachname", opGleich, "Back\\slash 100%_", {"5004"}},
        {"contains percent and underscore", "SchuelerNachname", opEnthaelt, "slash 100%_", {"5004"}},
        {"only the percent sign", "SchuelerNachname", opEnthaelt, "%", {"5004"}},
        {"begins with a backslash", "SchuelerNachname", opBeginntMit, "Back\\", {"5004"}},
        {"quote in a pattern", "SchuelerNachname", opBeginntMit, "O'", {"5003"}},
        {"SQL text", "SchuelerNachname", opGleich, "x' OR '1'='1", {}},
        {"SQL text in a pattern", "SchuelerNachname", opEnthaelt, "' OR 1=1 -- ", {}},
        {"statement", "SchuelerNachname", opGleich, "'; DROP TABLE person; -- ", {}},
        {"parameter lookalike", "SchuelerNachname", opGleich, ":Filter0Wert", {}},
        {"attribute", "Eigenschaft: \"Hobby\"", opGleich, "Schach", {"5003"}},
        {"attribute value with quote", "Eigenschaft: \"Hobby\"", opGleich, "Sch'ach", {}},
        {"attribute name with quote", "Eigenschaft: \"Ho'bby\"", opGleich, "Schach", {}},
    };
    for (const auto& c : cases) {
        TFilter filter;
        filter.SetMitAbgaengern(true);
        SetClause(filter, 0, c.feld, c.op, fftString, c.inhalt);
        EXPECT_EQ(Records(filter), c.records) << c.name;
    }
    // Six pupils and one guardian: the table is still there and complete after the values that
    // contain SQL text.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM person")).toInt(), 7);
}

TEST_F(FilterDatabaseTest, AddressesContactsSpecialNeedsAndDates) {
    using L = QStringList;
    // Has to live through the whole test, since the special-needs clauses hold the identifier 8001
    // and not the name.
    Catalogue catalogue;
    // Anna started school two years before the current calendar year, and the attendance year goes
    // up in August. For a start in 2022, March 2024 gives 2 and October 2024 gives 3. The expected
    // value is computed so that the test holds in any month.
    const int besuchsjahr = QDate::currentDate().month() >= 8 ? 3 : 2;
    const struct {
        const char* name;
        const char* feld;
        TOperation op;
        TFilterFeldTyp typ;
        // Contents are written as the dialog holds them: "4.3.2012" for 4 March, "12,95" with a
        // decimal comma, "Ja" for true, and for the gender "1" for m and "2" for w.
        QString inhalt;
        // Year records, not pupils: a match on Anna or her guardian always gives both 5001 and
        // 5002. "Unequal" on special needs also takes pupils who have no entry at all, hence all
        // but 5004. The amount 12.95 passes "at least" but not "greater than".
        QStringList records;
    } cases[] = {
        // Two main residences: the script keeps one row per person and does not fail on the unique index.
        {"two main residences", "SchuelerStrasse", opBeginntMit, fftString, "Lindenweg", {"5001", "5002"}},
        {"second residence", "SchuelerStrasse2", opGleich, fftString, "Nebenweg 9", {"5003"}},
        {"guardian phone through the guardian's residence",
         "VerantwTelefon",
         opGleich,
         fftString,
         "0815",
         {"5001", "5002"}},
        {"pupil bank connection", "SchuelerBankverbindung", opNichtLeer, fftString, "", {"5003"}},
        {"special needs equal", "SchuelerSonderpaedBedarf", opGleich, fftReferenz, "8001", {"5004"}},
        {"special needs unequal",
         "SchuelerSonderpaedBedarf",
         opUngleich,
         fftReferenz,
         "8001",
         {"5001", "5002", "5003", "5005", "5006", "5007"}},
        {"female pupils", "SchuelerGeschlecht", opGleich, fftAufzaehlung, "2", {"5001", "5002", "5004", "5005"}},
        {"not male", "SchuelerGeschlecht", opUngleich, fftAufzaehlung, "1", {"5001", "5002", "5004", "5005"}},
        {"male guardian", "VerantwGeschlecht", opGleich, fftAufzaehlung, "1", {"5001", "5002"}},
        {"origin from the catalogue", "SchuelerHerkunftBezeichnung", opGleich, fftReferenz, "99001", {"5003"}},
        {"site of the group", "GruppeStandort", opGleich, fftString, "Nebenhaus", {"5004", "5005", "5006"}},
        {"date", "SchuelerGeburtsdatum", opGleich, fftDatum, "4.3.2012", {"5001", "5002"}},
        {"decimal", "LernmittelausleiheGezahlterBetrag", opGroesserGleich, fftDezimal, "12,95", {"5003"}},
        {"decimal below", "LernmittelausleiheGezahlterBetrag", opGroesserAls, fftDezimal, "12,95", {}},
        {"truth value", "SchuelerFahrschueler", opGleich, fftBoolean, "Ja", {"5003"}},
        {"date not empty", "SchuelerGeburtsdatum", opNichtLeer, fftDatum, "", {"5001", "5002"}},
        {"school attendance year",
         "SchuelerSchulbesuchsjahr",
         opGleich,
         fftInteger,
         QString::number(besuchsjahr),
         {"5001", "5002"}},
    };
    for (const auto& c : cases) {
        TFilter filter;
        filter.SetMitAbgaengern(true);
        SetClause(filter, 0, c.feld, c.op, c.typ);
        // Set on the clause directly because the contents are QStrings, one of them computed at
        // run time.
        filter.GetFilterKlausel(0).SetInhalt(c.inhalt);
        EXPECT_EQ(Records(filter), c.records) << c.name;
    }

    // A pupil's street and a guardian's telephone together read the main-residence table twice.
    TFilter both;
    // Only Anna fits: her street contains "weg" and her guardian has the number. Ben's Nebenweg is
    // a second residence, which this field does not read.
    SetClause(both, 0, "SchuelerStrasse", opEnthaelt, fftString, "weg");
    SetClause(both, 1, "VerantwTelefon", opGleich, fftString, "0815");
    EXPECT_EQ(Records(both), (L{"5001", "5002"}));
}

TEST_F(FilterDatabaseTest, ScriptLeavesTheRunningTransactionOpen) {
    // Read visitors and bulk updates run the scripts inside their transaction; building the temporary tables and
    // their indexes must not commit it.
    TFilter filter;
    SetClause(filter, 0, "SchuelerStrasse", opNichtLeer, fftString);
    SetClause(filter, 1, "SchuelerSonderpaedBedarf", opLeer, fftReferenz);
    // Covers both the change and the script. In MySQL, CREATE TEMPORARY TABLE leaves a transaction
    // open, but a separate CREATE INDEX commits it, so the indexes must be created together with
    // their tables.
    connection.StartTransaction();
    TSqlQuery change(connection);
    change.SetSQL(QStringLiteral("UPDATE person SET Rufname = 'Geändert' WHERE Id = 1001"));
    change.ExecSQL();
    TSqlQuery query(connection);
    query.SetSQL(filter.BuildUpdateSQL(QStringLiteral("Select Id from Jahrgangsdaten j "), QString()));
    filter.BindParams(query);
    query.Open();
    // Anna's two records: she is the only pupil with a main residence, and she has no
    // special-needs entry.
    EXPECT_EQ(query.RecordCount(), 2);
    connection.Rollback();
    // Read through the other session after the rollback. Had any statement of the script
    // committed, the name would now be "Geändert".
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Rufname FROM person WHERE Id = 1001")).toString(),
              QStringLiteral("Anna"));
}

TEST_F(FilterDatabaseTest, UpdateSelectionSeesGroupAndBranch) {
    TFilter filter;
    TSqlQuery query(connection);
    // The second argument is appended to the condition, so it begins with "and" and may use the
    // aliases g for the group and sg for the branch. The filter has no clause but still shuts out
    // leavers, which removes 5006.
    query.SetSQL(filter.BuildUpdateSQL(QStringLiteral("Select Id from Jahrgangsdaten j "),
                                       QStringLiteral(" and  (g.Id = 221) and (sg.Id = 220)")));
    filter.BindParams(query);
    query.Open();
    QStringList ids;
    for (; !query.Eof(); query.Next())
        ids << query.FieldValueByIndex(0).toString();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"5004", "5005"}));
}

TEST_F(FilterDatabaseTest, ReportViewJoinsAndAttributeSubselects) {
    // The report view's own rows stand in as pupil and person with every address in temp_adr3; the filter adds
    // its contact joins, the joins the view lacks and the condition in the report form.
    const struct {
        const char* name;
        const char* feld;
        TOperation op;
        const char* inhalt;
        // Pupil identifiers this time, not year records. The attribute default case expects each
        // pupil without a stored value for the attribute, which is everyone but Ben.
        QStringList pupils;
    } cases[] = {
        {"attribute value", "Eigenschaft: \"Hobby\"", opGleich, "Schach", {"1002"}},
        {"attribute default", "Eigenschaft: \"Hobby\"", opLeer, "", {"1001", "1003", "1004", "1005", "1006"}},
        {"pupil contact", "SchuelerBankverbindung", opNichtLeer, "", {"1002"}},
        {"guardian address", "Verantw1Strasse", opGleich, "Am Hang 3", {"1001"}},
        {"guardian contact", "Verantw1Telefon1", opGleich, "0815", {"1001"}},
    };
    for (const auto& c : cases) {
        TFilter filter;
        filter.SetMitAbgaengern(true);
        SetClause(filter, 0, c.feld, c.op, fftString, QString::fromUtf8(c.inhalt));
        const QString joins = filter.GetFeldJoins();
        TSqlQuery query(connection);
        // A temporary table lives as long as its session, and all cases share one connection, so
        // each run drops the table of the one before. The filter's joins must come between FROM
        // and WHERE. DISTINCT guards against joins that repeat a pupil, as Anna's two addresses
        // can.
        query.SetSQL(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS temp_adr3;\r\nCREATE TEMPORARY TABLE temp_adr3 ( "
                                    "SELECT a.PersonId, a.Strasse, o.Name Ortsname, o.PLZ FROM adresse a LEFT OUTER "
                                    "JOIN ort o ON (a.OrtId=o.Id) );\r\nSELECT DISTINCT s.Id FROM schueler s INNER "
                                    "JOIN person p ON (p.Id=s.Id)\r\n") +
                     joins + filter.BuildFilterSQLForVirt() + QStringLiteral("WHERE ") +
                     filter.GetFeldConditions(false) + QStringLiteral(" ORDER BY s.Id;"));
        // Binding waits until the whole text is put together, since clause values can occur in the
        // joins as well as in the condition.
        filter.BindParams(query);
        query.Open();
        QStringList ids;
        for (; !query.Eof(); query.Next())
            ids << query.FieldValueByIndex(0).toString();
        EXPECT_EQ(ids, c.pupils) << c.name;
    }
}

TEST_F(FilterDatabaseTest, EveryCatalogueFieldRunsAsAClause) {
    // Each field the filter dialog can offer, alone in a clause, gives a script the server runs; the list scripts
    // and the report view's joins both. Left out: the serial-letter fields and the export-only rows (never
    // offered).
    for (int row = 0; row < 155; ++row) {
        // Both this range and the limit of 155 are positions in TempFieldDefs, so they have to be
        // adjusted when rows are inserted there or offered fields are added at the end.
        if (row >= 113 && row <= 116)
            continue;
        const TTempFieldDef& def = TempFieldDefs[std::size_t(row)];
        TFilter filter;
        filter.SetMitAbgaengern(true);
        const TFilterFeldTyp typ = def.MyFieldType == ftmyDate ? fftDatum : fftString;
        // The byte array from toUtf8 lives until the end of this statement, so the pointer is
        // valid only during the call. "Not empty" needs no content, which lets one form of clause
        // serve every field.
        SetClause(filter, 0, def.VerkoAlias.toUtf8().constData(), opNichtLeer, typ);
        try {
            // The rows do not matter here, only that the server accepts the script. The second run
            // puts the same clause into a counting script.
            Run(filter, fbSchuelerFotoLoeschen);
            Run(filter, fbAnzahlSchuljahr, P({{"Schuljahrid", 200}}));
        } catch (const ESqlError& e) {
            // Caught inside the loop, so one failing field is reported with its row and name and
            // the remaining fields are still tried.
            ADD_FAILURE() << row << " " << def.VerkoAlias.toString().toStdString() << ": " << e.Message().toStdString();
        }
    }
}

} // namespace
} // namespace verko::test
