// The schema a new database is created from: the columns the program's statements name, the stored function of
// the ident numbers, the fixed rows (roles, rights, placeholders, the catalogue keys of the statistics) and the
// read-only objects of the statistics.
#include "support/TestDatabase.h"

#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Coarse kinds of column type, each standing for what the program must be able to read back. Text
// accepts several MySQL types; the others accept exactly one, so a column narrowed or widened to a
// related type is reported.
enum class Family { Int, Bool, Float, DateTime, Text, Blob };

// Used for the message of a failed type check, so that it names the expected kind beside the
// actual column type.
const char* FamilyName(Family f) {
    switch (f) {
    case Family::Int:
        return "Int";
    case Family::Bool:
        return "Bool";
    case Family::Float:
        return "Float";
    case Family::DateTime:
        return "DateTime";
    case Family::Text:
        return "Text";
    case Family::Blob:
        return "Blob";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new family is not handled here; InFamily is built the same way and needs the
    // new case too.
    return "?";
}

// The family of a column as information_schema reports it; TINYINT(1) is how Booleans are stored.
bool InFamily(const QString& dataType, const QString& columnType, Family f) {
    // The comparisons are exact and expect the lower-case spelling that information_schema
    // reports. Int passes for int but not for bigint or smallint. An unsigned int passes as well,
    // because data_type leaves the sign out.
    switch (f) {
    case Family::Int:
        return dataType == "int";
    // The one case that reads column_type. For this column data_type says just tinyint, so the
    // display width, which separates a Boolean tinyint(1) from a small number such as tinyint(4),
    // is found only in the full type.
    case Family::Bool:
        return columnType == "tinyint(1)";
    case Family::Float:
        return dataType == "double";
    case Family::DateTime:
        return dataType == "datetime";
    case Family::Text:
        // The length is not checked, so varchar(10) and varchar(255) both pass. A longtext column
        // would fail until it is added here.
        return dataType == "varchar" || dataType == "char" || dataType == "text" || dataType == "mediumtext";
    case Family::Blob:
        // Only the largest blob type passes; a plain blob ends at 64 KB, which pictures easily
        // exceed.
        return dataType == "longblob";
    }
    return false;
}

// One expectation: this column of this table must exist and belong to this family. The names are
// pointers to string literals, which live as long as the program, so nothing has to be freed.
struct ColumnCase {
    const char* table;
    const char* column;
    Family family;
};

// Columns taken from the visitors' and the direct-SQL routines' statements, a few per table, chosen where a wrong
// type would change what the program reads back (identifiers, flags, dates, amounts, pictures).
const ColumnCase kColumns[] = {
    {"info", "LetztesBackup", Family::DateTime},
    {"infoprogramm", "Programm", Family::Text},
    {"next_oid", "OID", Family::Int},
    {"schule", "Logo", Family::Blob},
    {"schule", "PLZ", Family::Int},
    {"schule", "StandardLehrmittelausleiheID", Family::Int},
    {"standort", "Nr", Family::Int},
    {"schuljahr", "Aktuell", Family::Bool},
    {"schulgliederung", "SchuljahrId", Family::Int},
    {"gruppe", "StandortID", Family::Int},
    {"gruppe", "Kombiklasse", Family::Bool},
    {"gruppe", "Klassenverbandart", Family::Int},
    {"schulform", "Kennzahl", Family::Int},
    {"schulformvorgaben", "LAS13", Family::Float},
    {"fach", "Kennzahl", Family::Text},
    {"kurs", "OffenerKurs", Family::Bool},
    {"kurs", "Wochentag", Family::Int},
    {"fachvorgabe", "FremdsprachenTyp", Family::Int},
    {"person", "Geburtsdatum", Family::DateTime},
    {"person", "Geschlecht", Family::Text},
    {"person", "StaatsangehoerigkeitId", Family::Int},
    {"person", "guid", Family::Text},
    {"adresse", "Hauptwohnsitz", Family::Int},
    {"kontakt", "NurIntern", Family::Bool},
    {"bild", "Data", Family::Blob},
    {"lehrer", "ArbZeitKontoPlus", Family::Float},
    {"lehrer", "Abgang", Family::DateTime},
    {"lehrer", "ZZBeurlaubt", Family::Bool},
    {"fachstunden", "SchulformVorgabeID", Family::Int},
    {"einsatzin", "SchulformID", Family::Int},
    {"verantwortlicher", "Umgangsberechtigt", Family::Bool},
    {"schuelerverantwortlicher", "VerantwortlicherId", Family::Int},
    {"schueler", "LehrmittelBUTDatum", Family::DateTime},
    {"schueler", "ElternEntscheidung", Family::Int},
    {"schueler", "Bemerkungen", Family::Text},
    {"ident", "JAHR", Family::Int},
    {"jahrgangsdaten", "LehrmittelGezahlterBetrag", Family::Float},
    {"jahrgangsdaten", "Schulgliederungbezeichnung", Family::Text},
    {"jahrgangsdaten", "Profil2ID", Family::Int},
    {"belegung", "BewertungsWert2", Family::Int},
    {"belegung", "KursBezeichnung", Family::Text},
    {"jgdsonderpaed", "SonderpaedID", Family::Int},
    {"attributtyp", "Vorgabewert", Family::Text},
    {"attributwert", "TypId", Family::Int},
    {"befristetervorgang", "Bis", Family::DateTime},
    {"elternschaft", "Bezeichnung", Family::Text},
    {"elternschaft", "Landeselternrat", Family::Bool},
    {"fachkonferenzteilnahme", "GruppeID", Family::Int},
    {"gesamtkonferenz", "Von", Family::DateTime},
    {"schulvorstand", "Funktion", Family::Int},
    {"klassenkonferenz", "PersonId", Family::Int},
    {"krankenkasse", "Deleted", Family::Bool},
    {"land", "Kennzahl", Family::Text},
    {"herkunft", "StatRel", Family::Bool},
    {"ort", "PLZ", Family::Text},
    {"landiso", "Bezeichnung2", Family::Text},
    {"nachbarschulen", "VonNach", Family::Text},
    {"lehrmittelausleihe", "Prozent", Family::Float},
    {"fremdsprachen", "Fremdsprachentyp", Family::Int},
    {"benutzer", "LastLogin", Family::DateTime},
    {"benutzer", "RolleID", Family::Int},
    {"recht", "Beschreibung", Family::Text},
    {"rollerecht", "IdRecht", Family::Int},
    {"konfig", "WertLong", Family::Text},
    {"log", "Statment", Family::Text},
    {"log", "DateTime", Family::DateTime},
    {"filter", "Text", Family::Text},
    // The read-only objects of the statistics, views in this schema.
    {"laufbahndaten", "SchuelerId", Family::Int},
    {"laufbahndaten", "Schuljahr", Family::Text},
    {"laufbahndaten", "Enddatum", Family::DateTime},
    {"laufbahndaten", "Status", Family::Int},
    {"laufbahndaten", "SGL", Family::Int},
    {"laufbahndaten", "Jahrgangsstufe", Family::Int},
    {"unterrichtsgruppen", "Schulgliederung", Family::Int},
    {"unterrichtsgruppen", "Jahrgangsstufe", Family::Int},
    {"unterrichtsgruppen", "Fach", Family::Text},
    {"unterrichtsgruppen", "Schuljahr", Family::Text},
    {"unterrichtsgruppen", "Von", Family::Int},
    {"unterrichtsgruppen", "Bis", Family::Int},
};

// Runs one statement and returns the query placed before its first row, so callers must call
// next() before reading a value. A failure is recorded with the statement and the server's
// message, but the test goes on: the fatal ASSERT macros cannot be used in a function that returns
// a value. The caller then simply finds no rows.
QSqlQuery Query(const TestDatabase& db, const QString& sql) {
    QSqlQuery q(db.Raw());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return q;
}

// Collects the first column of the result, whatever else the statement selects. Order and
// duplicates are lost in the set, so it answers which values occur and not how often. NULL is read
// as 0. A failed statement yields an empty set, with the failure already recorded by Query.
QSet<int> Ints(const TestDatabase& db, const QString& sql) {
    QSet<int> result;
    QSqlQuery q = Query(db, sql);
    while (q.next())
        result.insert(q.value(0).toInt());
    return result;
}

} // namespace
} // namespace verko::test

using namespace verko::test;

TEST(Schema, StatementColumnsExistWithTheirTypes) {
    TestDatabase db;
    // A fresh query object is prepared for each case. Views are listed in
    // information_schema.columns like tables, so the same lookup covers the statistics objects at
    // the end of the list.
    for (const ColumnCase& c : kColumns) {
        QSqlQuery q(db.Raw());
        // DATABASE() limits the lookup to the schema of this connection; a table of the same name
        // in another schema on the server must not answer for it.
        q.prepare("SELECT data_type, column_type FROM information_schema.columns "
                  "WHERE table_schema = DATABASE() AND table_name = ? AND column_name = ?");
        q.addBindValue(QString::fromLatin1(c.table));
        q.addBindValue(QString::fromLatin1(c.column));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // A missing column ends the test, since there is no type to read. A wrong type below is
        // only recorded, so one run lists every mismatch up to the first missing column.
        ASSERT_TRUE(q.next()) << c.table << "." << c.column << " fehlt";
        EXPECT_TRUE(InFamily(q.value(0).toString(), q.value(1).toString(), c.family))
            << c.table << "." << c.column << " ist " << q.value(1).toString().toStdString() << ", erwartet "
            << FamilyName(c.family);
    }
    // Inserts that leave out the deletion flag (every catalogue insert) and the version (ISO countries) must
    // read back as not deleted and version 0; the audit log's time comes from the server.
    db.Exec("INSERT INTO krankenkasse (Id, UpdateCount, Bezeichnung) VALUES (100001, 0, 'AOK')");
    // Neither UpdateCount nor Deleted is given, so both values read back below must come from the
    // column defaults. The table is written as LandIso here and read as landiso later: the server
    // has to compare table names without regard to case.
    db.Exec("INSERT INTO LandIso (Id, LandId, Code, Bezeichnung, Bezeichnung2) VALUES (100002, NULL, 'DE', "
            "'Deutschland', NULL)");
    // The deletion flag is left out here too. Ids from 100001 upwards keep the test's rows clear
    // of the fixed rows, whose Ids lie below 100000.
    db.Exec("INSERT INTO benutzer (Id, Name, Passwort, LastLogin, RolleID) VALUES (100003, 'Eva', '', NULL, 3)");
    // The DateTime column is not named, so its value can come only from the default of the table.
    db.Exec("Insert into Log ( BenutzerId, Statment, Params ) Values ( 0, 'Verko-Anmeldung Benutzer \"Eva\"', '' )");
    EXPECT_EQ(db.Scalar("SELECT Deleted FROM krankenkasse WHERE Id = 100001").toInt(), 0);
    // CONCAT gives NULL as soon as one argument is NULL. A column without a default of 0 would
    // therefore read back as an empty string and not as 0/0.
    EXPECT_EQ(db.Scalar("SELECT CONCAT(UpdateCount, '/', Deleted) FROM landiso WHERE Id = 100002").toString(), "0/0");
    // The condition DELETED = 0 does not match NULL, so the new user is counted only if the flag
    // really defaults to 0.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM benutzer WHERE DELETED = 0 AND Id = 100003").toInt(), 1);
    // A NULL time would not satisfy the comparison, and the count of 1 also requires that a new
    // database brings no recent log entry of its own.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM log WHERE DateTime >= NOW() - INTERVAL 1 DAY").toInt(), 1);
    // The delete visitors remove parents before their children, which a declared reference would refuse.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM information_schema.referential_constraints "
                        "WHERE constraint_schema = DATABASE()")
                  .toInt(),
              0);
}

// The sequence is kept per year as a number: the function gets the year as two characters, the visitors of the
// sequence table bind it as an integer, and both must address the same row.
TEST(Schema, IdentCountNumbersEachYearOnItsOwn) {
    TestDatabase db;
    // There is no row for year 17 yet: the first call must create it and return 1, the second must
    // return 2. Year 18 then starts at 1 again, which shows that the counters do not share a
    // sequence.
    EXPECT_EQ(db.Scalar("SELECT GetUniqueIdentCount('17') IdentCount").toInt(), 1);
    EXPECT_EQ(db.Scalar("SELECT GetUniqueIdentCount('17') IdentCount").toInt(), 2);
    EXPECT_EQ(db.Scalar("SELECT GetUniqueIdentCount('18') IdentCount").toInt(), 1);
    // The stored number is the last one handed out, not the next one: after two calls for 17 it is
    // 2.
    EXPECT_EQ(db.Scalar("SELECT SEQUENZ from IDENT WHERE JAHR= 17").toInt(), 2);

    // The year is written as the integer 7, with 50 as the last number used. The call with '07'
    // must find this row and return 51; were the year compared as text, '07' and 7 would differ
    // and the count would start again at 1.
    db.Exec("INSERT INTO IDENT ( Sequenz, JAHR)  VALUES (50, 7)");
    EXPECT_EQ(db.Scalar("SELECT GetUniqueIdentCount('07') IdentCount").toInt(), 51);
    // The three rows are 17, 18 and 7. A fourth would mean that '07' had been given a row of its
    // own.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM ident").toInt(), 3);
    // The statement runs directly on its own query object because here the failure is the expected
    // result. Year 18 already has its row from the call above, so a second one must be refused;
    // two rows for a year would leave it open which counter is valid.
    QSqlQuery dup(db.Raw());
    EXPECT_FALSE(dup.exec("INSERT INTO IDENT ( Sequenz, JAHR)  VALUES (1, 18)")) << "JAHR muss eindeutig sein";
}

// Rights are numbered 1 to 12 and role 1 must hold them all. Since the helper reads only the first
// column, the join that selects r.* relies on Id being the first column of recht.
TEST(Schema, AdministratorsHoldEveryRightAndNoOtherRoleRightOne) {
    TestDatabase db;
    const QSet<int> rights = Ints(db, "SELECT Id FROM recht");
    QSet<int> expected;
    for (int n = 1; n <= 12; ++n)
        expected.insert(n);
    // Comparing whole sets catches a right that is missing as well as one that was added. A new
    // right therefore means raising the upper bound of 12 here, and the count of 12 in the restore
    // test too.
    EXPECT_EQ(rights, expected);
    EXPECT_EQ(Ints(db, "SELECT IdRecht FROM rollerecht WHERE IdRolle = 1"), expected);
    // The set lists the roles other than 1 that hold right 1, so it names the offending role in
    // the message when it is not empty.
    EXPECT_TRUE(Ints(db, "SELECT IdRolle FROM rollerecht WHERE IdRecht = 1 AND IdRolle <> 1").isEmpty());
    EXPECT_EQ(Ints(db, "SELECT Id FROM Rolle"), QSet<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(db.Scalar("SELECT Bezeichnung FROM Rolle WHERE Id = 5").toString(), "Hauptbenutzer");

    // The built-in administrator's rights as the rights list reads them (through the user's stored role).
    EXPECT_EQ(Ints(db, "SELECT   r.* FROM recht r \n  INNER JOIN rollerecht rr ON (rr.IdRecht= r.Id) \n"
                       "  INNER JOIN benutzer b ON (b.RolleID=rr.IdRolle) \n  WHERE   b.ID = 1"),
              expected);
    // User 1 is the one the join above starts from; this ties that Id to the account name.
    EXPECT_EQ(db.Scalar("SELECT Name FROM benutzer WHERE Id = 1").toString(), "Admin");
}

// The put-back after a restore recreates the user tables from their copies and gives each its primary key again;
// every statement of that batch must succeed on the tables as this schema creates them.
TEST(Schema, UserTablesSurviveTheRestorePutBack) {
    TestDatabase db;
    // The order matters. All copies are made before the first table is dropped, and each table is
    // rebuilt from its copy before its key is added. CREATE TABLE ... SELECT takes over columns
    // and rows but no indexes, which is why the keys must be added again. ALTER IGNORE drops rows
    // that repeat a key instead of failing, and needs a server that still knows this form, such as
    // MariaDB.
    const QStringList batch = {
        "Create Table benutzerkopie ( Select * from benutzer )",
        "Create Table rollekopie ( Select * from rolle )",
        "Create Table rechtkopie ( Select * from recht )",
        "Create Table rollerechtkopie ( Select * from rollerecht )",
        "Create Table konfigkopie ( Select * from konfig )",
        "drop table if exists benutzer",
        "drop table if exists rolle",
        "drop table if exists recht",
        "drop table if exists rollerecht",
        "Create Table benutzer ( Select * from benutzerkopie)",
        "Create Table rolle ( Select * from rollekopie )",
        "Create Table recht ( Select * from rechtkopie )",
        "Create Table rollerecht ( Select * from rollerechtkopie )",
        "ALTER TABLE `rolle` ENGINE=InnoDB DEFAULT CHARSET=utf8",
        "ALTER TABLE `recht` ENGINE=InnoDB DEFAULT CHARSET=utf8",
        "ALTER TABLE `benutzer` ENGINE=InnoDB DEFAULT CHARSET=utf8",
        "ALTER TABLE `rollerecht` ENGINE=InnoDB DEFAULT CHARSET=utf8",
        "ALTER IGNORE TABLE `rolle` ADD PRIMARY KEY (`ID`)",
        "ALTER IGNORE TABLE `recht` ADD PRIMARY KEY (`ID`)",
        "ALTER IGNORE TABLE `benutzer` ADD PRIMARY KEY (`ID`)",
        "ALTER IGNORE TABLE `rollerecht` ADD PRIMARY KEY (`ID`)",
        "drop table if exists konfig",
        "Create Table konfig ( Select * from konfigkopie )",
        "ALTER TABLE `konfig` ENGINE=InnoDB DEFAULT CHARSET=utf8",
        "ALTER IGNORE TABLE `konfig` ADD PRIMARY KEY (`Eigenschaft`,`Mitarbeiter`)",
    };
    // The row must be there before the batch starts, so that it goes through konfigkopie and back.
    // The key of konfig is the pair of property and user, so the same property may occur once for
    // each user.
    db.Exec("insert ignore Into konfig ( Eigenschaft, Mitarbeiter, WertString, WertLong ) Values ( 'SortOrder', 1, "
            "'2', '' )");
    // Query records a failing statement together with its text and the loop goes on, so the first
    // message names the cause and later ones may merely follow from it.
    for (const QString& sql : batch)
        Query(db, sql);
    // The statements succeeding does not prove that the rows came back. Twelve distinct rights for
    // role 1 show that none was lost on the way through the copy or when the key was added.
    EXPECT_EQ(Ints(db, "SELECT IdRecht FROM rollerecht WHERE IdRolle = 1").size(), 12);
    // The property was stored as SortOrder and is looked up as sortorder: the rebuilt column must
    // still compare without regard to case, or the setting would not be found after a restore.
    EXPECT_EQ(db.Scalar("SELECT WertString FROM konfig WHERE Eigenschaft = 'sortorder' AND Mitarbeiter = 1").toString(),
              "2");
}

// Pupils without group hang in the placeholder group -1, which the filter statements reach through school year
// and branch like any other group; the school-year list does not show its year.
TEST(Schema, PlaceholderGroupCarriesPupilsWithoutGroup) {
    TestDatabase db;
    // Person and pupil share one Id, 100010, and the statement below joins them on it. The year
    // record 100011 then puts the pupil into group -1 with status 0.
    db.Exec("INSERT INTO person (Id, UpdateCount, Nachname, Rufname, Geschlecht) VALUES (100010, 0, 'Meier', 'Eva', "
            "'w')");
    db.Exec("INSERT INTO schueler (Id) VALUES (100010)");
    db.Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status) VALUES (100011, 0, 100010, "
            "-1, 0)");
    // The inner joins run from school year through branch and group to the year record, so a
    // placeholder missing at any level makes the count 0. The table schule has no join condition
    // and multiplies the result by its number of rows: with two schools the single pupil would be
    // counted twice.
    EXPECT_EQ(db.Scalar("SELECT COUNT(p.Id) FROM schule sch, schuljahr sj INNER JOIN schulgliederung sg ON "
                        "(sg.SchuljahrId=sj.Id) INNER JOIN gruppe g ON (sg.Id=g.SchulgliederungId) INNER JOIN "
                        "jahrgangsdaten ja ON (g.Id=ja.GruppeId) INNER JOIN schueler s ON (s.Id=ja.SchuelerId) "
                        "INNER JOIN person p ON (p.Id=s.Id) where ( ( ja.Status = 0 ) and ( ja.GruppeID = -1) )")
                  .toInt(),
              1);
    // A new database has no school year besides the placeholder, so the pupil counted above was
    // reached through year -1.
    EXPECT_EQ(db.Scalar("Select COUNT(*) From schuljahr where id <> -1").toInt(), 0);
    // Exactly one row is needed because of the unconditioned schule in the statement above; with
    // none, the filters would find no pupils at all.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM schule").toInt(), 1);
}

// The catalogue entries the statistics files find by key (special-needs focus by its exact designation, the
// others by code), one row each, with a fixed Id below the first identifier block (100000).
TEST(Schema, CataloguesHoldTheKeysTheStatisticsLookUp) {
    // One expected catalogue row. The key is what the lookup searches for, the row is the text the
    // query has to build from the record found.
    struct Eintrag {
        const char* table;
        const char* key;
        const char* row; // Id|Bezeichnung|StatRel|Deleted; the special-needs kinds have no StatRel
    };
    const Eintrag kEintraege[] = {
        {"sonderpaed", "LE", "99101|LE|0"},
        {"sonderpaed", "SR", "99102|SR|0"},
        {"sonderpaed", "ES", "99103|ES|0"},
        {"sonderpaed", "HÖ", "99104|HÖ|0"},
        {"sonderpaed", "SE", "99105|SE|0"},
        {"sonderpaed", "KM", "99106|KM|0"},
        {"sonderpaed", "GE", "99107|GE|0"},
        {"abschlussart", "ohne", "99201|keiner|1|0"},
        {"abschlussart", "HS", "99202|Hauptschulabschluss|1|0"},
        {"abschlussart", "S1H", "99203|Sekundarabschluss I - Hauptschulabschluss|1|0"},
        {"abschlussart", "S1R", "99204|Sekundarabschluss I - Realschulabschluss|1|0"},
        {"abschlussart", "EWS", "99205|Erweiterter Sekundarabschluss I|1|0"},
        {"abschlussart", "FHR", "99206|Fachhochschulreife|1|0"},
        {"abschlussart", "ABI", "99207|Allgemeine Hochschulreife|1|0"},
        {"abschlussart", "SFL", "99208|Abschluss der Förderschule Lernen|1|0"},
        {"abschlussart", "41", "99209|Abschluss der Förderschule Geistige Entwicklung (41)|1|0"},
        {"abschlussart", "42", "99210|Abschluss der Förderschule Geistige Entwicklung (42)|1|0"},
        {"herkunft", "01", "99001|Grundschule|1|0"},
        {"herkunft", "02", "99002|Oberschule|1|0"},
        {"herkunft", "03", "99003|Hauptschule|1|0"},
        {"herkunft", "04", "99004|Realschule|1|0"},
        {"herkunft", "05", "99005|Gymnasium|1|0"},
        {"herkunft", "06", "99006|Gesamtschule|1|0"},
        {"herkunft", "07", "99007|Förderschule|1|0"},
        {"herkunft", "09", "99009|Berufsbildende Schule|1|0"},
        {"herkunft", "11", "99011|Grundschule, Wiederholung|1|0"},
        {"herkunft", "12", "99012|Oberschule, Wiederholung|1|0"},
        {"herkunft", "13", "99013|Hauptschule, Wiederholung|1|0"},
        {"herkunft", "14", "99014|Realschule, Wiederholung|1|0"},
        {"herkunft", "15", "99015|Gymnasium, Wiederholung|1|0"},
        {"herkunft", "16", "99016|Gesamtschule, Wiederholung|1|0"},
        {"herkunft", "17", "99017|Förderschule, Wiederholung|1|0"},
        {"herkunft", "20", "99020|Ausland|1|0"},
        {"herkunft", "30", "99030|Schulkindergarten, Sonstige|1|0"},
        {"herkunft", "40", "99040|Einschulung vorzeitig, deutsch|1|0"},
        {"herkunft", "50", "99050|Einschulung fristgerecht, deutsch|1|0"},
        {"herkunft", "60", "99060|Einschulung verspätet, deutsch|1|0"},
        {"herkunft", "70", "99070|Einschulung vorzeitig, nichtdeutsch|1|0"},
        {"herkunft", "80", "99080|Einschulung fristgerecht, nichtdeutsch|1|0"},
        {"herkunft", "90", "99090|Einschulung verspätet, nichtdeutsch|1|0"},
    };
    TestDatabase db;
    QMap<QString, int> perTable;
    for (const Eintrag& e : kEintraege) {
        const QString table = QString::fromLatin1(e.table);
        // The special-needs kinds are searched by their designation and the other two catalogues
        // by Kennzahl. The switch also leaves StatRel out of the selected columns, as that table
        // does not have it.
        const bool bySpelling = table == QLatin1String("sonderpaed");
        QSqlQuery q(db.Raw());
        // GROUP_CONCAT folds all matches into one text, so a duplicate key shows up as two entries
        // joined by a semicolon and fails the comparison, while no match gives NULL, read as
        // empty. CONCAT_WS skips NULL values, so a missing StatRel would turn 99201|keiner|1|0
        // into 99201|keiner|0. The cast to binary makes the match exact: le or LE with a trailing
        // space would not do for LE.
        q.prepare(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', Id, Bezeichnung, %1Deleted) ORDER BY Id "
                                 "SEPARATOR '; ') FROM %2 WHERE CAST(%3 AS BINARY) = CAST(? AS BINARY)")
                      .arg(bySpelling ? QString() : QStringLiteral("StatRel, "), table,
                           bySpelling ? QStringLiteral("Bezeichnung") : QStringLiteral("Kennzahl")));
        // Table and column names cannot be bound and are inserted into the text from the fixed
        // list; only the key is a parameter. It is read as UTF-8 because of entries such as HÖ,
        // which a Latin-1 conversion would turn into three characters.
        q.addBindValue(QString::fromUtf8(e.key));
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(e.row)) << e.table << " " << e.key;
        // A table seen for the first time starts at 0. The loop ends with 7 for sonderpaed, 10 for
        // abschlussart and 23 for herkunft.
        ++perTable[table];
    }
    // The lookups above cannot notice a row whose key is not in the list. Comparing the number of
    // rows per table with the number of expected entries does.
    for (auto it = perTable.cbegin(); it != perTable.cend(); ++it)
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(it.key())).toInt(), it.value())
            << it.key().toStdString() << " holds further rows";
    // The highest Id is that of the last school-leaving entry, 99210. It must stay below 100000,
    // where the Ids given out at run time begin; a fixed row above that could collide with one of
    // them.
    EXPECT_EQ(db.Scalar("SELECT MAX(Id) FROM (SELECT Id FROM sonderpaed UNION ALL SELECT Id FROM abschlussart "
                        "UNION ALL SELECT Id FROM herkunft) alle")
                  .toInt(),
              99210);
}

// The career records show stays in groups of this school with the branch's school-form code and stays at other
// schools as stored; the teaching groups count subject rules per group and courses per grade level.
TEST(Schema, StatisticsViewsDeriveFromTheYearRecords) {
    TestDatabase db;
    // The rows are linked by Id: the year 100020 and the school form 100021 meet in the branch
    // 100023, to which group 5a belongs. The second form, 100022, is used only by the record from
    // the other school.
    db.Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (100020, '2016/17', 0)");
    db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl) VALUES (100021, 'Realschule', 12)");
    db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl) VALUES (100022, 'Grundschule', 1)");
    db.Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (100023, 100021, 100020)");
    db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (100024, '5a', 5, "
            "100023)");
    db.Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (100025, 'Ev. Religion', 'RE')");
    // The course runs from 1 to 2 and the subject rule below from 1 to 1. The differing end is
    // what tells the two apart in the result, since subject, branch, grade and year are the same.
    db.Exec("INSERT INTO kurs (Id, Bezeichnung, FachId, SchulgliederungId, Von, Bis) VALUES (100026, 'RE 5', "
            "100025, 100023, 1, 2)");
    db.Exec("INSERT INTO fachvorgabe (Id, FachId, GruppeId, Von, Bis) VALUES (100027, 100025, 100024, 1, 1)");
    // Two pupils of 5a in the course; the first also came from a primary school (another school's record).
    for (int p : {100030, 100040}) {
        // Each pupil number leaves room for its records: 100030 gets year record 100031 and
        // enrolment 100032, and 100040 gets 100041 and 100042. No pupil or person rows are
        // created, which works because the schema declares no references.
        db.Exec(QString("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) VALUES (%1, %2, "
                        "100024, 5, '2017-07-31')")
                    .arg(p + 1)
                    .arg(p));
        // The enrolment refers to the year record and not to the pupil, hence p + 1 as the second
        // value.
        db.Exec(QString("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, Von, Bis) VALUES (%1, %2, 100026, 1, "
                        "2)")
                    .arg(p + 2)
                    .arg(p + 1));
    }
    // Without a group there is no branch to take year, form and grade from, so the record carries
    // them itself. The school year stands in Schulgliederungbezeichnung, and Schulform holds the
    // Id 100022, not the code.
    db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Schulgliederungbezeichnung, "
            "Jahrgangsstufe, Schulform) VALUES (100033, 100030, NULL, 0, '2015/16', 4, 100022)");

    QSqlQuery q = Query(db, "SELECT Schuljahr, SGL, Jahrgangsstufe, Status FROM laufbahndaten WHERE SchuelerId = "
                            "100030 ORDER BY Schuljahr");
    QStringList rows;
    while (q.next())
        rows << QString("%1 %2 %3 %4")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
    // The stay at the other school shows its stored year and grade 4, and code 1 found through
    // form 100022. The stay in 5a gets 2016/17 from the year of the branch, 12 from its school
    // form, grade 5 from the group and status 5 from the record.
    EXPECT_EQ(rows.join("; ").toStdString(), "2015/16 1 4 0; 2016/17 12 5 5");

    QSqlQuery u = Query(db, "SELECT Schulgliederung, Jahrgangsstufe, Fach, Schuljahr, Von, Bis FROM unterrichtsgruppen "
                            "ORDER BY Von, Bis");
    // The list still holds the career rows and has to be emptied before it is used again.
    rows.clear();
    while (u.next()) {
        QStringList cols;
        // The bound must match the six columns selected above, and their order gives the order of
        // the text. A NULL would appear as an empty piece between two spaces.
        for (int i = 0; i < 6; ++i)
            cols << u.value(i).toString();
        rows << cols.join(' ');
    }
    // The first row comes from the subject rule (1 to 1), the second from the course (1 to 2), in
    // the order set by Von and Bis. Two pupils attend the course, yet it appears once: the view
    // must group by grade level and not return a row per enrolment.
    EXPECT_EQ(rows.join("; ").toStdString(), "12 5 RE 2016/17 1 1; 12 5 RE 2016/17 1 2");
}
