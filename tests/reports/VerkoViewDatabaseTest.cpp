// The report view built on the test server against a small school: two school years ("22/23" and "2023/24"), a
// branch in each, three groups (one at a second site), five pupils (one with two main residences and both
// parents, one away abroad today, one leaver), seven attribute types (one deleted, two whose names give one
// identifier, one of an unknown type) and a handful of guardians for the serial-letter constellations.
#include "ReportsTestSupport.h"
#include "base/ViewValueText.h"
#include "db/SqlError.h"
#include "db/SqlTestConnection.h"
#include "model/Config.h"
#include "model/Filter.h"
#include "reports/ReportDatenModul.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace verko::test {
namespace {

const char* const kFixture[] = {
    "UPDATE schule SET IdentNummer = '0815', Land = 'Niedersachsen', Name = 'Testschule', Adresse = 'Schulweg 1', "
    "PLZ = 12345, Ort = 'Brelstad' WHERE Id = 1",
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (10, 'Oberschule', 11, 'OBS')",
    "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (100, '22/23', 0), (200, '2023/24', 1)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (110, 10, 100), (210, 10, 200)",
    "INSERT INTO standort (Id, Nr, Name) VALUES (400, 2, 'Nebenhaus')",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, StandortID, LehrerId1) VALUES "
    "(111, '4a', 4, 110, NULL, NULL), (211, '5a', 5, 210, NULL, 3001), (212, '5b', 5, 210, 400, NULL)",
    "INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum, AkadTitel) VALUES "
    "(1001, 'Anna', 'Müller', 'w', '2012-03-04', NULL), (1002, 'Ben', 'O''Brien', 'm', NULL, NULL), "
    "(1003, 'Carla', 'Cramer', 'w', NULL, NULL), (1004, 'Dora', 'Dorn', 'w', NULL, NULL), "
    "(1005, 'Emil', 'Esser', 'm', NULL, NULL), (2001, 'Eva', 'Müller', 'w', NULL, NULL), "
    "(2002, 'Max', 'Müller', 'm', NULL, NULL), (3001, 'Lena', 'Lehr', 'w', NULL, NULL), "
    "(2101, 'Eva', 'Brandt', 'w', NULL, 'Dr.'), (2102, 'Max', 'Brandt', 'm', NULL, NULL), "
    "(2103, 'Max', 'Weber', 'm', NULL, NULL), (2104, 'Olga', 'Brandt', 'w', NULL, NULL), "
    "(2105, 'Ute', 'Brandt', 'w', NULL, NULL), (2106, 'Karl', 'Kahl', 'm', NULL, NULL)",
    "INSERT INTO schueler (Id, ErstEinschulJahr) VALUES (1001, 2017), (1002, 2018), (1003, 0), (1004, 0), "
    "(1005, 0)",
    // Mother and father with custody; the others are the guardians of the constellation cases.
    "INSERT INTO verantwortlicher (Id, Art, Erziehungsberechtigt, Umgangsberechtigt) VALUES (2001, 0, 1, 0), "
    "(2002, 1, 1, 0), (2101, 0, 1, 0), (2102, 1, 1, 0), (2103, 1, 1, 0), (2104, 2, 0, 1), (2105, 0, 1, 0), "
    "(2106, 1, 0, 0)",
    "INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (3101, 1001, 2002), "
    "(3102, 1001, 2001)",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 111, 0), "
    "(5002, 1001, 211, 0), (5003, 1002, 211, 0), (5004, 1003, 212, 0), (5005, 1004, 212, 1), (5006, 1005, 211, 0)",
    "INSERT INTO ort (Id, Name, Ortsteil, PLZ, Landkreis) VALUES (700, 'Brelstad', 'Mitte', '12345', 'Kreis B')",
    // Anna has two main residences, Ben a second residence.
    "INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (6001, 1001, 'Lindenweg 1', 1, 700), "
    "(6002, 1001, 'Lindenweg 2', 1, NULL), (6003, 1002, 'Nebenweg 9', 2, 700), (6004, 2001, 'Am Hang 3', 1, 700)",
    // Anna's internal number and the guardian's numbers do not count as the pupil's.
    "INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe, NurIntern) VALUES (7001, 1001, 0, '0111', 0, 0), "
    "(7002, 1001, 0, '0222', 0, 0), (7003, 1001, 0, '0333', 0, 1), (7004, 1001, 1, 'anna@example.org', 0, 0), "
    "(7005, 2001, 0, '0444', 0, 0), (7006, 2001, 0, '0555', 0, 0), (7007, 1001, 2, 'DE12', 0, 0)",
    "INSERT INTO bild (Id, Data) VALUES (1001, 'xx')",
    // 99101 is the schema's own special-needs kind "LE".
    "INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (8101, 5002, 99101)",
    "INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES (9501, 'Auslandsaufenthalt', "
    "CURDATE() - INTERVAL 10 DAY, CURDATE() + INTERVAL 10 DAY, 1003)",
    "INSERT INTO attributtyp (Id, Bezeichnung, Typ, Vorgabewert, Deleted) VALUES (9001, 'Hobby', 0, 'keins', 0), "
    "(9002, 'Schwimmer#', 1, 'False', 0), (9003, 'Geschwister', 2, '0', 0), (9004, 'Note', 3, '2,5', 0), "
    "(9005, 'Hobby!', 0, '', 0), (9006, 'Alt', 0, '', 1), (9007, 'Sonderfeld', 7, 'x', 0)",
    "INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES (9101, 'Schach', 9001, 1001), "
    "(9102, 'True', 9002, 1001), (9103, '2', 9003, 1001), (9104, '1,5', 9004, 1001)",
};

// In attribute name order; the deleted one has no column.
const char* const kAttributColumns = "EigenschaftGeschwister,EigenschaftHobby,EigenschaftHobby_2,EigenschaftNote,"
                                     "EigenschaftSchwimmer,EigenschaftSonderfeld";

// The fixed columns in the order of the column table, without the two computed ones placed before them.
const char* const kFixedColumns =
    "GruppeBezeichnung,GruppeGanztagsunterricht,GruppeId,GruppeJahrgangsstufe,GruppeRaum,GruppeStandort,"
    "JahrgangsdatenEndDatum,JahrgangsdatenId,JahrgangsdatenKlassensprecher,JahrgangsdatenKreisschuelerrat,"
    "JahrgangsdatenSchuelersprecher,JahrgangsdatenStadtschuelerrat,JahrgangsdatenLandesschuelerrat,"
    "JahrgangsdatenProfil,JahrgangsdatenProfil2,JahrgangsdatenStatus,KombiJahrgangsstufe,LehrerID1,Lehrervorname1,"
    "Lehrernachname1,LehrerID2,Lehrervorname2,Lehrernachname2,LernmittelausleiheBezeichnung,"
    "LernmittelausleiheDatum,LernmittelausleiheGezahlterBetrag,LernmittelausleiheLernmittelBezahlt,"
    "LernmittelausleiheLeihtAus,LernmittelausleiheProzent,NachSchulformBezeichnung,NachSchulformKennzahl,"
    "NachSchulformKuerzel,SchuelerAbgangsdatum,SchuelerAbschlussBezeichnung,SchuelerAbschlussId,"
    "SchuelerAbschlussKennzahl,SchuelerAufnahmedatum,SchuelerBemerkungen,SchuelerBerufswunsch,SchuelerBild,"
    "SchuelerElternEntscheidungId,SchuelerElternWunschId,SchuelerElternEntscheidung,SchuelerElternWunsch,"
    "SchuelerEMail,SchuelerEmpfehlung,SchuelerErstEinschulJahr,SchuelerFahrschueler,SchuelerFoerderDeutschaZAb,"
    "SchuelerFoerderung,SchuelerFoerderungAb,SchuelerGeburtsdatum,SchuelerGeburtslandbezeichnung,"
    "SchuelerGeburtslandkennzahl,SchuelerGeburtslandbezeichnungIso,SchuelerGeburtslandCodeIso,SchuelerGeburtsort,"
    "SchuelerGeschlecht,SchuelerHerkunftBezeichnung,SchuelerHerkunftKennzahl,SchuelerId,SchuelerIdentNummer,"
    "SchuelerKonfession,SchuelerKonfessionKennzahl,SchuelerKrankenkasse,SchuelerLandkreis,SchuelerNachname,"
    "SchuelerNachSchule,SchuelerNamenszusatz,SchuelerOPNV,SchuelerOrtsname,SchuelerOrtsname2,SchuelerOrtsteil,"
    "SchuelerPLZ,SchuelerPLZ2,SchuelerRufname,SchuelerSonderpaedBedarf,SchuelerStaatsangehoerigkeit,"
    "SchuelerStaatsangehoerigkeitKennzahl,SchuelerStaatsangehoerigkeitIso,SchuelerStaatsangehoerigkeitCodeIso,"
    "SchuelerStrasse,SchuelerStrasse2,SchuelerTelefon1,SchuelerTelefon2,SchuelerBankverbindung,SchuelerFax,"
    "SchuelerTitel,SchuelerTrendEmpfehlung,SchuelerVerkehrsspracheId,SchuelerVerkehrsSprache,SchuelerVonSchule,"
    "SchuelerVornamen,SchuelerWiederholt,SchuelerWohnsitz,SchuelerZuzugsjahr,SchuleAdresse,SchuleIdentNummer,"
    "SchuleLand,SchuleName,SchuleOrt,SchulePLZ,SchulformBezeichnung,SchulformKennzahl,SchulformKuerzel,"
    "SchulgliederungId,SchuljahrBezeichnung,SchuljahrId,Verantw1Id,Verantw1Erziehungsberechtigt,"
    "Verantw1Umgangsberechtigt,Verantw1Art,Verantw1Vorname,Verantw1Nachname,Verantw1Titel,Verantw1AkadTitel,"
    "Verantw1Geburtsdatum,Verantw1Geschlecht,Verantw1Namenszusatz,Verantw1Strasse,Verantw1Ortsname,Verantw1PLZ,"
    "Verantw1EMail,Verantw1Telefon1,Verantw1Telefon2,Verantw1Bankverbindung,Verantw1Fax,SerienBriefAnredeErz1,"
    "SerienbriefFrauHerrn,SerienbriefAnredeNamen,Verantw2Id,Verantw2Erziehungsberechtigt,Verantw2Umgangsberechtigt,"
    "Verantw2Art,Verantw2Vorname,Verantw2Nachname,Verantw2Titel,Verantw2AkadTitel,Verantw2Geburtsdatum,"
    "Verantw2Geschlecht,Verantw2Namenszusatz,Verantw2Strasse,Verantw2Ortsname,Verantw2PLZ,Verantw2EMail,"
    "Verantw2Telefon1,Verantw2Telefon2,Verantw2Bankverbindung,Verantw2Fax,SerienBriefAnredeErz2";

// The rows of a table on the module's session as texts, the fields joined by the separator ("-" for NULL), in the
// order it reads them.
QStringList TableRows(TReportDatenModul& modul, const QString& sql, QChar separator = QLatin1Char('|')) {
    TSqlQuery q(modul.MyConnection().Connection());
    q.SetSQL(sql);
    q.Open();
    QStringList texts;
    for (; !q.Eof(); q.Next()) {
        QStringList fields;
        for (int i = 0; i < q.ColumnCount(); ++i)
            fields << (q.FieldValueByIndex(i).isNull() ? QStringLiteral("-") : q.FieldValueByIndex(i).toString());
        texts << fields.join(separator);
    }
    return texts;
}

class VerkoViewDatabaseTest : public ::testing::Test {
public:
    void SetUp() override {
        for (const char* sql : kFixture)
            db.Exec(QString::fromUtf8(sql));
        modul.SetFilterD(&filter);
    }

    // The filter's condition for the view, as the callers put it into its slot.
    void TakeConditions() {
        filter.Conditions().clear();
        const QString condition = filter.GetFeldConditions(false);
        if (!condition.isEmpty())
            filter.Conditions() << condition;
    }

    void Clause(int index, const char* feld, TOperation op, TFilterFeldTyp typ, const QString& inhalt) {
        TFilterKlausel& k = filter.GetFilterKlausel(index);
        k.SetFeldname(QString::fromUtf8(feld));
        k.SetVergleich(op);
        k.SetFeldTyp(typ);
        k.SetInhalt(inhalt);
    }

    QStringList Columns() const {
        QStringList names;
        for (const TVerkoSpalte& spalte : modul.VerkoSpalten())
            names << spalte.Name;
        return names;
    }

    // Column -> text of every row of verko, in the view's order.
    std::vector<std::map<QString, QString>> Rows() {
        const std::vector<TVerkoSpalte> spalten = modul.VerkoSpalten();
        std::vector<std::map<QString, QString>> rows;
        TSqlQuery& q = modul.qryVerko();
        for (q.First(); !q.Eof(); q.Next()) {
            std::map<QString, QString> row;
            for (int i = 0; i < int(spalten.size()); ++i)
                row[spalten[std::size_t(i)].Name] = ViewValueText(
                    q.FieldValueByIndex(i), TReportDatenModul::IstWahrheitsSpalte(spalten[std::size_t(i)].Typ));
            rows.push_back(row);
        }
        return rows;
    }

    QStringList Column(const char* name) {
        QStringList values;
        for (const auto& row : Rows())
            values << row.at(QString::fromLatin1(name));
        return values;
    }

    std::map<QString, QString> RowOf(const char* jahrgangsdatenId) {
        for (const auto& row : Rows()) {
            if (row.at(QStringLiteral("JahrgangsdatenId")) == QLatin1String(jahrgangsdatenId))
                return row;
        }
        ADD_FAILURE() << "no row " << jahrgangsdatenId;
        return {};
    }

    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
};

TEST_F(VerkoViewDatabaseTest, ColumnsInTableOrderAndOneRowPerYearRecord) {
    filter.SetMitAbgaengern(true);
    modul.OpenVerkoSQLView(false, false);
    EXPECT_EQ(Columns().join(QLatin1Char(',')), QString::fromLatin1(kAttributColumns) +
                                                    QStringLiteral(",SchuelerBildVorhanden,SchuelerSchulbesuchsjahr,") +
                                                    QString::fromLatin1(kFixedColumns));
    EXPECT_EQ(modul.qryVerko().RecordCount(), 6);

    // The declared columns keep their types; a boolean column reads as a truth value.
    std::map<QString, TSqlFieldType> types;
    for (const TVerkoSpalte& spalte : modul.VerkoSpalten())
        types[spalte.Name] = spalte.Typ;
    EXPECT_TRUE(TReportDatenModul::IstWahrheitsSpalte(types.at(QStringLiteral("SchuelerBildVorhanden"))));
    EXPECT_TRUE(TReportDatenModul::IstWahrheitsSpalte(types.at(QStringLiteral("EigenschaftSchwimmer"))));
    EXPECT_FALSE(TReportDatenModul::IstWahrheitsSpalte(types.at(QStringLiteral("EigenschaftGeschwister"))));
    EXPECT_FALSE(TReportDatenModul::IstWahrheitsSpalte(types.at(QStringLiteral("SchuelerSchulbesuchsjahr"))));
    EXPECT_EQ(types.at(QStringLiteral("EigenschaftGeschwister")).MetaTypeId, QMetaType::Int);
    EXPECT_EQ(types.at(QStringLiteral("EigenschaftNote")).MetaTypeId, QMetaType::Double);
    EXPECT_EQ(types.at(QStringLiteral("EigenschaftSonderfeld")).MetaTypeId, QMetaType::QString);
    EXPECT_EQ(types.at(QStringLiteral("EigenschaftSonderfeld")).Length, 65535 * 4); // text in utf8mb4: the whole value

    // The attribute lists of the build and their lookups.
    EXPECT_EQ(modul.EigenschaftenListe().Items().join(QLatin1Char('|')),
              QStringLiteral("EigenschaftGeschwister;Geschwister|EigenschaftHobby;Hobby|EigenschaftHobby_2;Hobby!|"
                             "EigenschaftNote;Note|EigenschaftSchwimmer;Schwimmer|EigenschaftSonderfeld;Sonderfeld"));
    EXPECT_EQ(modul.EigenschaftenListe2().Items().join(QLatin1Char('|')),
              QStringLiteral("Geschwister|Hobby|Hobby!|Note|Schwimmer#|Sonderfeld"));
    const struct {
        const char* name;
        int typ;
        TVergleichsType vgl;
    } lookups[] = {
        {"EigenschaftGeschwister", 2, vglNumeric},
        {"eigenschaftnote", 3, vglNumeric},
        {"EigenschaftSchwimmer", 1, vglBool},
        {"EigenschaftHobby_2", 0, vglAlle},
        {"EigenschaftSonderfeld", 7, vglAlle},
        {"EigenschaftAlt", -1, vglNone},
        {"SchuelerNachname", -1, vglAlle},
        {"SchuelerFahrschueler", -1, vglBool},
        {"VerantwNachname", -1, vglAlle},
        {"Unbekannt", -1, vglNone},
        {"", -1, vglNone},
    };
    for (const auto& l : lookups) {
        EXPECT_EQ(modul.FindAttributTyp(QString::fromLatin1(l.name)), l.typ) << l.name;
        EXPECT_EQ(modul.FindVergleichsType(QString::fromLatin1(l.name)), l.vgl) << l.name;
    }
    EXPECT_EQ(modul.FindEigenSchaftsfeld(QStringLiteral("EigenschaftSchwimmer")), QStringLiteral("Schwimmer"));
    EXPECT_EQ(modul.FindEigenSchaftsfeld(QStringLiteral("Hobby")), QStringLiteral("Hobby")); // the first that holds it
    EXPECT_EQ(modul.FindEigenSchaftsfeld(QString()), QString());
    EXPECT_EQ(modul.FindEigenSchaftsfeld(QStringLiteral("Keins")), QString());
    EXPECT_EQ(modul.FindEigenSchaftsKurzname(QStringLiteral("Eigenschaft: \"Schwimmer\"")),
              QStringLiteral("EigenschaftSchwimmer"));
    EXPECT_EQ(modul.FindEigenSchaftsKurzname(QStringLiteral("Eigenschaft: \"Hobby!\"")),
              QStringLiteral("EigenschaftHobby_2"));
    EXPECT_EQ(modul.FindEigenSchaftsKurzname(QStringLiteral("Eigenschaft: \"Schwimmer#\"")), QString());
    EXPECT_EQ(modul.FindEigenSchaftsKurzname(QStringLiteral("Schwimmer")), QString());
}

// Without an order the view's (empty) order number is declared with its table instead of added to it afterwards,
// which copied the table once more: its rows, attributes and guardians among them, are column for column those of
// the same select into a table that gets the number added afterwards; built straight into verko (no reader names
// verko1) and through verko1.
TEST_F(VerkoViewDatabaseTest, ViewWithoutAnOrderHoldsTheRowsOfItsSelect) {
    const struct {
        std::optional<QStringList> leser;
        const char* declared;
        const char* added;
    } cases[] = {
        {QStringList(), ",\r\nVerkoReihe bigint INVISIBLE) (", ") ("},
        {std::nullopt, "Create Temporary Table verko ( VerkoReihe bigint INVISIBLE ) ( Select * from verko1 );",
         "Create Temporary Table verko ( Select * from verko1 );"},
    };
    filter.SetMitAbgaengern(true);
    const QString sql = QStringLiteral("SELECT VerkoReihe, verko.* FROM verko ORDER BY JahrgangsdatenId");
    for (const auto& c : cases) {
        // A session of its own for each build.
        TReportDatenModul sitzung{[this] { return SqlParamsFor(db); }};
        sitzung.SetFilterD(&filter);
        sitzung.SetVerkoLeser(c.leser);
        sitzung.OpenVerkoSQLView(false, false);
        const QStringList rows = TableRows(sitzung, sql);
        ASSERT_EQ(rows.size(), 6) << c.declared;
        for (const QString& row : rows)
            EXPECT_TRUE(row.startsWith(QLatin1String("-|"))) << row.toStdString();

        QString added = sitzung.qryVerko().SQL();
        ASSERT_EQ(added.count(QLatin1String(c.declared)), 1) << "not declared with the table: " << c.declared;
        added.replace(QLatin1String(c.declared), QLatin1String(c.added));
        added.replace(
            QLatin1String("Select * from verko; "),
            QLatin1String("ALTER TABLE verko ADD COLUMN VerkoReihe bigint INVISIBLE;\r\nSelect * from verko; "));
        TSqlQuery q(sitzung.MyConnection().Connection());
        q.SetSQL(added);
        filter.BindParams(q);
        q.Open();
        EXPECT_EQ(TableRows(sitzung, sql), rows) << c.declared;
    }
}

// In an order the view's number is counted as the ordered rows go in, in one pass, where the number was made by a
// window and made invisible afterwards (which copied the table once more): the rows and their order are those of
// that form, built straight into verko and through verko1, in orders whose columns hold ties and NULLs (two year
// records of one pupil, birth dates mostly NULL, a place without a site).
TEST_F(VerkoViewDatabaseTest, ViewInAnOrderHoldsTheRowsInTheOrderOfTheNumberedSelect) {
    const struct {
        const char* sort;
        const char* keys;
    } orders[] = {
        {" SchuelerGeburtsdatum DESC, SchuelerGeschlecht ", "SchuelerGeburtsdatum, SchuelerGeschlecht"},
        {" GruppeStandort, SchuelerRufname DESC ", "GruppeStandort, SchuelerRufname"},
        {" SchuelerNachname ", "SchuelerNachname"},
    };
    const std::optional<QStringList> leserFaelle[] = {QStringList(), std::nullopt};
    filter.SetMitAbgaengern(true);
    for (const auto& order : orders) {
        for (const auto& leser : leserFaelle) {
            const QString sort = QString::fromLatin1(order.sort);
            SCOPED_TRACE(std::string(order.sort) + (leser ? " straight" : " through verko1"));
            const QString reihe = QStringLiteral("SELECT VerkoReihe, %1 FROM verko ORDER BY VerkoReihe")
                                      .arg(QLatin1String(order.keys));
            const auto build = [&](const std::function<QString(QString)>& form, QStringList& zeilen) {
                TReportDatenModul sitzung{[this] { return SqlParamsFor(db); }};
                sitzung.SetFilterD(&filter);
                sitzung.SetVerkoLeser(leser);
                sitzung.SetSortFields(sort);
                const QString sql = form(sitzung.GetVerkoSQLView(false, false));
                TSqlQuery q(sitzung.MyConnection().Connection());
                q.SetSQL(sql);
                filter.BindParams(q);
                q.Open();
                zeilen = TableRows(sitzung, QStringLiteral("SELECT * FROM verko"));
                zeilen.sort();
                return TableRows(sitzung, reihe);
            };
            QStringList zeilen;
            const QStringList reihen = build([](QString sql) { return sql; }, zeilen);
            ASSERT_EQ(reihen.size(), 6);
            const QString gezaehlt = leser ? QStringLiteral(",\r\nVerkoReihe bigint INVISIBLE AUTO_INCREMENT, UNIQUE "
                                                            "KEY (VerkoReihe)) (SELECT verko0.* FROM (")
                                           : QStringLiteral("Create Temporary Table verko ( VerkoReihe bigint "
                                                            "INVISIBLE AUTO_INCREMENT, UNIQUE KEY (VerkoReihe) ) ( "
                                                            "Select * from verko1 Order by ") +
                                                 sort + QStringLiteral(" ) ;");
            QStringList alteZeilen;
            const QStringList alteReihen = build(
                [&](QString sql) {
                    EXPECT_EQ(sql.count(gezaehlt), 1) << "not counted with the table";
                    EXPECT_FALSE(sql.contains(QLatin1String("ALTER TABLE")));
                    const QString nummeriert =
                        leser ? QStringLiteral(") (SELECT ROW_NUMBER() OVER (ORDER BY") + sort +
                                    QStringLiteral(") AS VerkoReihe, verko0.* FROM (")
                              : QStringLiteral("Create Temporary Table verko ( Select ROW_NUMBER() OVER (ORDER BY") +
                                    sort + QStringLiteral(") AS VerkoReihe, verko1.* from verko1 Order by ") + sort +
                                    QStringLiteral(" ) ;");
                    sql.replace(gezaehlt, nummeriert);
                    sql.replace(QLatin1String("Select * from verko; "),
                                QLatin1String("ALTER TABLE verko MODIFY VerkoReihe bigint INVISIBLE;\r\nSelect * "
                                              "from verko; "));
                    return sql;
                },
                alteZeilen);
            // The numbers 1 .. 6 in the order; rows of equal keys may stand in either order among themselves.
            EXPECT_EQ(reihen, alteReihen);
            EXPECT_EQ(zeilen, alteZeilen);
        }
    }
}

TEST_F(VerkoViewDatabaseTest, ValuesOfThePupils) {
    // The mother's bank connection, fax (of report level 1, which counts for a guardian) and e-mail.
    db.Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe, NurIntern) VALUES (7008, 2001, 2, "
            "'DE55', 0, 0), (7009, 2001, 3, '0666', 1, 0), (7010, 2001, 1, 'eva@example.org', 2, 0)");
    modul.OpenVerkoSQLView(false, false);
    const struct {
        const char* record;
        const char* column;
        const char* text;
    } cases[] = {
        {"5002", "GruppeBezeichnung", "5a"},
        {"5002", "GruppeStandort", "Hauptstandort"},
        {"5004", "GruppeStandort", "Nebenhaus"},
        {"5002", "GruppeGanztagsunterricht", "Falsch"},
        {"5002", "Lehrervorname1", "Lena"},
        {"5002", "SchuelerNachname", "Müller"},
        {"5002", "SchuelerGeburtsdatum", "04.03.2012"},
        // Two main residences: the one with the smaller identifier.
        {"5002", "SchuelerStrasse", "Lindenweg 1"},
        {"5002", "SchuelerOrtsname", "Brelstad"},
        {"5002", "SchuelerPLZ", "12345"},
        {"5002", "SchuelerLandkreis", "Kreis B"},
        {"5002", "SchuelerWohnsitz", "1"},
        {"5003", "SchuelerStrasse", ""},
        {"5003", "SchuelerStrasse2", "Nebenweg 9"},
        {"5003", "SchuelerOrtsname2", "Brelstad"},
        // The pupil's own contacts that are not internal, in the order of their identifiers.
        {"5002", "SchuelerTelefon1", "0111"},
        {"5002", "SchuelerTelefon2", "0222"},
        {"5002", "SchuelerEMail", "anna@example.org"},
        {"5002", "SchuelerBankverbindung", "DE12"},
        {"5002", "SchuelerFax", ""},
        {"5002", "SchuelerBildVorhanden", "Wahr"},
        {"5003", "SchuelerBildVorhanden", "Falsch"},
        {"5002", "SchuelerSonderpaedBedarf", "LE"},
        {"5001", "SchuelerSonderpaedBedarf", ""},
        // School-visit year: 2023/24 is 2023 and 22/23 is 2022, first enrolled in 2017.
        {"5002", "SchuelerSchulbesuchsjahr", "7"},
        {"5001", "SchuelerSchulbesuchsjahr", "6"},
        {"5003", "SchuelerSchulbesuchsjahr", "6"},
        {"5002", "SchuljahrBezeichnung", "2023/24"},
        {"5002", "SchulformKuerzel", "OBS"},
        {"5002", "SchuleName", "Testschule"},
        {"5002", "SchulePLZ", "12345"},
        // Guardians: the mother first, whatever the order of the links.
        {"5002", "Verantw1Vorname", "Eva"},
        {"5002", "Verantw1Strasse", "Am Hang 3"},
        {"5002", "Verantw1Telefon1", "0444"},
        {"5002", "Verantw1Telefon2", "0555"},
        {"5002", "Verantw1Bankverbindung", "DE55"},
        {"5002", "Verantw1Fax", "0666"},
        {"5002", "Verantw1EMail", "eva@example.org"},
        {"5002", "Verantw1Erziehungsberechtigt", "Wahr"},
        {"5002", "Verantw2Vorname", "Max"},
        {"5002", "Verantw2Strasse", ""},
        // The pupil's own attribute values, else the defaults; a truth value is true only for 'True'.
        {"5002", "EigenschaftHobby", "Schach"},
        {"5002", "EigenschaftSchwimmer", "Wahr"},
        {"5002", "EigenschaftGeschwister", "2"},
        {"5002", "EigenschaftNote", "1,5"},
        {"5003", "EigenschaftHobby", "keins"},
        {"5003", "EigenschaftSchwimmer", "Falsch"},
        {"5003", "EigenschaftGeschwister", "0"},
        {"5003", "EigenschaftNote", "2,5"},
        {"5003", "EigenschaftHobby_2", ""},
        {"5003", "EigenschaftSonderfeld", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowOf(c.record)[QString::fromLatin1(c.column)], QString::fromUtf8(c.text))
            << c.record << " " << c.column;
}

// A pupil with a second secondary address is still one row a year record, with the first of them (as for two main
// residences); the pupil's report-level contacts are counted among those of level 0 only, the e-mail among all.
TEST_F(VerkoViewDatabaseTest, TwoSecondaryAddressesGiveOneRowAndContactLevelsCountApart) {
    db.Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (6010, 1002, 'Zweitweg 5', 2, "
            "NULL), (6020, 1002, 'Drittweg 7', 2, NULL)");
    db.Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe, NurIntern) VALUES (7101, 1002, 0, "
            "'0901', 1, 0), (7102, 1002, 0, '0902', 0, 0), (7103, 1002, 1, 'ben@example.org', 1, 0)");
    filter.SetMitAbgaengern(true);
    modul.OpenVerkoSQLView(false, false);
    EXPECT_EQ(modul.qryVerko().RecordCount(), 6) << "one row per year record";
    EXPECT_EQ(Column("JahrgangsdatenId").count(QStringLiteral("5003")), 1);
    const auto ben = RowOf("5003");
    EXPECT_EQ(ben.at(QStringLiteral("SchuelerStrasse2")), "Nebenweg 9") << "the smallest identifier";
    EXPECT_EQ(ben.at(QStringLiteral("SchuelerOrtsname2")), "Brelstad");
    EXPECT_EQ(ben.at(QStringLiteral("SchuelerTelefon1")), "0902");
    EXPECT_EQ(ben.at(QStringLiteral("SchuelerTelefon2")), "");
    EXPECT_EQ(ben.at(QStringLiteral("SchuelerEMail")), "ben@example.org");
}

// The pupil's telephone numbers are the first two of report level 0 in identifier order, counted past the numbers
// of other levels between them.
TEST_F(VerkoViewDatabaseTest, PupilsTelephonesAreTheFirstTwoOfLevelZero) {
    db.Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe, NurIntern) VALUES (7301, 1003, 0, "
            "'0301', 0, 0), (7302, 1003, 0, '0302', 1, 0), (7303, 1003, 0, '0303', 2, 0), (7304, 1003, 0, '0304', 0, "
            "0), (7305, 1003, 0, '0305', 0, 0)");
    filter.SetMitAbgaengern(true);
    modul.OpenVerkoSQLView(false, false);
    const auto row = RowOf("5004");
    EXPECT_EQ(row.at(QStringLiteral("SchuelerTelefon1")), "0301");
    EXPECT_EQ(row.at(QStringLiteral("SchuelerTelefon2")), "0304");
}

// The first address of each kind per person, by identifier, also where a later one was stored first: Anna's
// smaller main residence beats the two of the fixture; of the addresses without a person each table keeps one, the
// first of its kind, as a grouping by person would.
TEST_F(VerkoViewDatabaseTest, AddressTablesHoldTheFirstAddressOfEachKindPerPerson) {
    db.Exec(
        "INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (6090, NULL, 'Ohneweg 3', 1, "
        "NULL), (6091, NULL, 'Ohneweg 1', 1, 700), (6092, NULL, 'Ohneweg 2', 2, NULL), (6093, NULL, 'Ohneweg 4', 2, "
        "NULL), (6094, 1002, 'Nebenweg 8', 2, NULL), (5999, 1001, 'Lindenweg 0', 1, NULL)");
    filter.SetMitAbgaengern(true);
    modul.OpenVerkoSQLView(false, false);
    const auto rows = [&](const char* sql) {
        TSqlQuery q(modul.MyConnection().Connection());
        q.SetSQL(QString::fromLatin1(sql));
        q.Open();
        QStringList texts;
        for (; !q.Eof(); q.Next())
            texts << (q.FieldValueByIndex(0).isNull() ? QStringLiteral("-") : q.FieldValueByIndex(0).toString()) +
                         QLatin1Char(' ') + q.FieldValueByIndex(1).toString();
        return texts;
    };
    EXPECT_EQ(rows("SELECT PersonId, Strasse FROM temp_adr ORDER BY PersonId, Strasse"),
              (QStringList{"- Ohneweg 3", "1001 Lindenweg 0", "2001 Am Hang 3"}));
    EXPECT_EQ(rows("SELECT PersonId, Strasse FROM temp_adr2 ORDER BY PersonId, Strasse"),
              (QStringList{"- Ohneweg 2", "1002 Nebenweg 9"}));
    EXPECT_EQ(RowOf("5001").at(QStringLiteral("SchuelerStrasse")), "Lindenweg 0");
    EXPECT_EQ(modul.qryVerko().RecordCount(), 6) << "one row per year record";
}

// What the report view and the templates read of a pupil with two secondary addresses, three guardians with rights
// (the mother with a telephone number stored twice, the father linked twice, the grandmother with access rights
// only) and one without: one row a year record with the first secondary address and the two ranked guardians, and
// the helper tables the templates read by name.
TEST_F(VerkoViewDatabaseTest, PupilWithTwoSecondaryAddressesAndGuardiansInTheViewAndItsHelperTables) {
    db.Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (6010, 1002, 'Zweitweg 5', 2, "
            "NULL), (6011, 2101, 'Hofweg 2', 1, 700)");
    db.Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (3201, 1002, 2106), "
            "(3202, 1002, 2102), (3203, 1002, 2104), (3204, 1002, 2101), (3205, 1002, 2102)");
    db.Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe, NurIntern) VALUES (7201, 2101, 0, "
            "'0441', 0, 0), (7202, 2101, 0, '0441', 1, 0), (7203, 2101, 0, '0442', 0, 0), (7204, 2101, 1, "
            "'eva@example.org', 0, 0), (7205, 2101, 3, '0449', 0, 1)");
    filter.SetMitAbgaengern(true);
    modul.OpenVerkoSQLView(false, false);
    EXPECT_EQ(modul.qryVerko().RecordCount(), 6) << "one row per year record";
    const auto ben = RowOf("5003");
    const struct {
        const char* column;
        const char* text;
    } columns[] = {
        {"SchuelerStrasse2", "Nebenweg 9"},
        {"Verantw1Id", "2101"},
        {"Verantw1Strasse", "Hofweg 2"},
        {"Verantw1Telefon1", "0441"},
        {"Verantw1Telefon2", "0441"},
        {"Verantw1EMail", "eva@example.org"},
        {"Verantw1Fax", ""}, // internal
        {"Verantw2Id", "2102"},
        {"Verantw2Telefon1", ""},
        {"SerienbriefAnredeNamen", "Dr. Eva und Max Brandt"},
    };
    for (const auto& c : columns)
        EXPECT_EQ(ben.at(QString::fromLatin1(c.column)), QString::fromUtf8(c.text)) << c.column;

    // The helper tables in the order they were filled, as a template reads them.
    const auto rows = [&](const char* sql) { return TableRows(modul, QString::fromLatin1(sql), QLatin1Char(' ')); };
    // Every guardian link once per distinct combination of its contact texts and kinds, the guardians in the table's
    // order (custody, access, then by sex descending).
    QStringList verantwortliche = rows("SELECT ID, Telefon, EMail, Fax, Bankverbindung, KontaktArt FROM "
                                       "temp_verantwortliche WHERE SchuelerId = 1002");
    QStringList ids;
    for (const QString& row : verantwortliche)
        ids << row.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(ids.join(QLatin1Char(',')), QStringLiteral("2101,2101,2101,2101,2101,2101,2102,2104,2106"));
    verantwortliche.sort();
    EXPECT_EQ(verantwortliche, (QStringList{"2101 0441 eva@example.org 0449 - 0", "2101 0441 eva@example.org 0449 - 1",
                                            "2101 0441 eva@example.org 0449 - 3", "2101 0442 eva@example.org 0449 - 0",
                                            "2101 0442 eva@example.org 0449 - 1", "2101 0442 eva@example.org 0449 - 3",
                                            "2102 - - - - -", "2104 - - - - -", "2106 - - - - -"}));
    // The guardians with rights, the kind's rank kept up to 1; the grandmother is the third.
    EXPECT_EQ(rows("SELECT ID, ix, Strasse, Telefon1, Telefon2, EMail1, Fax, SerienBriefAnrede FROM "
                   "temp_verantwortliche0 WHERE SchuelerId = 1002 ORDER BY ix"),
              (QStringList{"2101 0 Hofweg 2 0441 0441 eva@example.org - Sehr geehrte Frau Dr. Brandt,",
                           "2102 1 - - - - - Sehr geehrter Herr Brandt,"}));
    for (const char* table : {"temp_verantwortliche1", "temp_verantwortliche2"})
        EXPECT_EQ(rows(QStringLiteral("SELECT ID, ix, ix2 FROM %1 WHERE SchuelerId = 1002 ORDER BY ix2")
                           .arg(QLatin1String(table))
                           .toLatin1()
                           .constData()),
                  (QStringList{"2101 0 0", "2102 1 1"}))
            << table;
    EXPECT_EQ(rows("SELECT Strasse, Ortsname FROM temp_adr2 WHERE PersonId = 1002"),
              QStringList{"Nebenweg 9 Brelstad"});
    EXPECT_EQ(rows("SELECT ID, Strasse FROM temp_adr3 WHERE PersonId = 1002 ORDER BY ID"),
              (QStringList{"6003 Nebenweg 9", "6010 Zweitweg 5"}));
}

// The column types that templates read the guardians' table with, and those of the view's contact columns, whatever
// way the statements compute them.
TEST_F(VerkoViewDatabaseTest, ColumnTypesOfTheGuardiansTableAndTheContactColumns) {
    modul.OpenVerkoSQLView(false, false);
    EXPECT_EQ(TableRows(modul, QStringLiteral("SHOW COLUMNS FROM temp_verantwortliche1")),
              (QStringList{"SchuelerId|int(11)|YES|MUL|-|",
                           "ix|bigint(22)|YES||0|",
                           "ID|int(11)|NO||-|",
                           "Erziehungsberechtigt|tinyint(1)|NO||0|",
                           "Umgangsberechtigt|tinyint(1)|NO||0|",
                           "Art|int(11)|NO||0|",
                           "Rufname|varchar(100)|YES||-|",
                           "Nachname|varchar(100)|YES||-|",
                           "Titel|varchar(50)|YES||-|",
                           "AkadTitel|varchar(50)|YES||-|",
                           "Geburtsdatum|datetime|YES||-|",
                           "Geschlecht|varchar(10)|YES||-|",
                           "Namenszusatz|varchar(50)|YES||-|",
                           "Strasse|varchar(255)|YES||-|",
                           "Ortsname|varchar(100)|YES||-|",
                           "PLZ|varchar(10)|YES||-|",
                           "Telefon1|varchar(255)|YES||-|",
                           "Telefon2|varchar(255)|YES||-|",
                           "EMail1|varchar(255)|YES||-|",
                           "Bankverbindung|varchar(255)|YES||-|",
                           "Fax|varchar(255)|YES||-|",
                           "SerienBriefAnrede|varchar(222)|YES||-|",
                           "ix2|bigint(24)|YES||-|"}));
    EXPECT_EQ(
        TableRows(modul, QStringLiteral("SHOW COLUMNS FROM verko WHERE Field IN ('SchuelerEMail', "
                                        "'SchuelerTelefon1', 'SchuelerFax', 'Verantw1Id', 'Verantw1Art', "
                                        "'Verantw2Telefon2', 'Verantw2Bankverbindung')")),
        (QStringList{"SchuelerEMail|varchar(255)|YES||-|", "SchuelerTelefon1|varchar(255)|YES||-|",
                     "SchuelerFax|varchar(255)|YES||-|", "Verantw1Id|int(11)|YES||-|", "Verantw1Art|int(11)|YES||0|",
                     "Verantw2Telefon2|varchar(255)|YES||-|", "Verantw2Bankverbindung|varchar(255)|YES||-|"}));
}

TEST_F(VerkoViewDatabaseTest, SchoolVisitYearFromTheYearsDesignation) {
    const struct {
        const char* bezeichnung;
        int erstEinschulJahr;
        const char* jahr;
    } cases[] = {
        {"17/18", 2011, "7"}, {"2017/18", 2011, "7"}, {"2017/2018", 2011, "7"}, {"99/00", 1995, "5"},
        {"49/50", 2049, "1"}, {"50/51", 1950, "1"},   {"1901/02", 1901, "1"},
    };
    for (const auto& c : cases) {
        db.Exec(QStringLiteral("UPDATE schuljahr SET Bezeichnung = '%1' WHERE Id = 200")
                    .arg(QString::fromLatin1(c.bezeichnung)));
        db.Exec(QStringLiteral("UPDATE schueler SET ErstEinschulJahr = %1 WHERE Id = 1002").arg(c.erstEinschulJahr));
        modul.OpenVerkoSQLView(false, false); // a later build of the same session
        EXPECT_EQ(RowOf("5003")[QStringLiteral("SchuelerSchulbesuchsjahr")], QString::fromLatin1(c.jahr))
            << c.bezeichnung;
    }
}

TEST_F(VerkoViewDatabaseTest, FilterSelectionAndLeavers) {
    const struct {
        const char* name;
        std::function<void(VerkoViewDatabaseTest&)> setUp;
        bool cCond;
        const char* records;
    } cases[] = {
        {"no conditions at all", [](VerkoViewDatabaseTest& t) { t.environment.Hide = true; }, false,
         "5001,5002,5003,5004,5005,5006"},
        {"leavers included, nothing hidden", [](VerkoViewDatabaseTest& t) { t.filter.SetMitAbgaengern(true); }, true,
         "5001,5002,5003,5004,5005,5006"},
        {"the filter without leavers", [](VerkoViewDatabaseTest&) {}, true, "5001,5002,5003,5004,5006"},
        {"pupils away today hidden",
         [](VerkoViewDatabaseTest& t) {
             t.filter.SetMitAbgaengern(true);
             t.environment.Hide = true;
         },
         true, "5001,5002,5003,5005,5006"},
        {"the selection of a branch",
         [](VerkoViewDatabaseTest& t) {
             t.filter.SetMitAbgaengern(true);
             t.modul.SetBerichtsFilter(QStringLiteral(" ( -- SG_Begin\r\n (sg.Id=210) \r\n ) -- SG_End"));
         },
         true, "5002,5003,5004,5005,5006"},
        {"a bound text with a quote",
         [](VerkoViewDatabaseTest& t) {
             t.filter.SetMitAbgaengern(true);
             t.Clause(0, "SchuelerNachname", opGleich, fftString, QStringLiteral("O'Brien"));
         },
         true, "5003"},
        {"a contact field joins the contacts",
         [](VerkoViewDatabaseTest& t) {
             t.filter.SetMitAbgaengern(true);
             t.Clause(0, "SchuelerEMail", opBeginntMit, fftString, QStringLiteral("anna"));
         },
         true, "5001,5002"},
        {"a guardian field joins the guardians",
         [](VerkoViewDatabaseTest& t) {
             t.filter.SetMitAbgaengern(true);
             t.Clause(0, "VerantwVorname", opGleich, fftString, QStringLiteral("Eva"));
         },
         true, "5001,5002"},
        {"an attribute clause",
         [](VerkoViewDatabaseTest& t) {
             t.filter.SetMitAbgaengern(true);
             t.Clause(0, "Eigenschaft: \"Hobby\"", opGleich, fftString, QStringLiteral("Schach"));
         },
         true, "5001,5002"},
        {"selection, filter and leavers together",
         [](VerkoViewDatabaseTest& t) {
             t.environment.Hide = true;
             t.modul.SetBerichtsFilter(QStringLiteral(" (g.Id=212) "));
             t.Clause(0, "SchuelerGeschlecht", opGleich, fftString, QStringLiteral("w"));
         },
         true, ""},
        {"selection and filter",
         [](VerkoViewDatabaseTest& t) {
             t.modul.SetBerichtsFilter(QStringLiteral(" (g.Id=211) "));
             t.Clause(0, "SchuelerGeschlecht", opGleich, fftString, QStringLiteral("m"));
         },
         true, "5003,5006"},
    };
    modul.SetSortFields(QStringLiteral(" JahrgangsdatenId "));
    for (const auto& c : cases) {
        filter.Clear();
        environment.Hide = false;
        modul.SetBerichtsFilter(QString());
        c.setUp(*this);
        TakeConditions();
        modul.OpenVerkoSQLView(false, c.cCond);
        EXPECT_EQ(Column("JahrgangsdatenId").join(QLatin1Char(',')), QString::fromLatin1(c.records)) << c.name;
    }
}

TEST_F(VerkoViewDatabaseTest, StructureOnlyOrderAndHelperTablesOfTheSession) {
    EXPECT_FALSE(modul.TempTablesExists());
    modul.SetSortFields(QStringLiteral(" SchuelerNachname DESC, JahrgangsdatenId "));
    filter.SetMitAbgaengern(true);
    modul.OpenVerkoSQLView(false, false);
    EXPECT_TRUE(modul.TempTablesExists());
    EXPECT_EQ(Column("JahrgangsdatenId").join(QLatin1Char(',')), QStringLiteral("5003,5001,5002,5006,5005,5004"));
    const QStringList full = Columns();

    // Structure only: two rows of the unsorted selection (the first one skipped), in a second build of the session
    // without the helper script.
    const QString second = modul.GetVerkoSQLView(true, false);
    EXPECT_FALSE(second.contains(QLatin1String("temp_adr (")));
    modul.OpenVerkoSQLView(true, false);
    const QStringList two = Column("JahrgangsdatenId");
    ASSERT_EQ(two.size(), 2);
    EXPECT_NE(two[0], two[1]);

    // The structure for the dialogs, also when the limit leaves no row.
    db.Exec(QStringLiteral("DELETE FROM jahrgangsdaten WHERE Id <> 5001"));
    modul.InitVerkoSQLView();
    EXPECT_EQ(modul.qryVerko().RecordCount(), 0);
    EXPECT_EQ(Columns(), full);

    // A new session has no helper tables; the next build makes them again.
    modul.MyConnection().Disconnect();
    EXPECT_FALSE(modul.TempTablesExists());
    modul.SetTempTablesExists(true);
    modul.MyConnection().Connect();
    EXPECT_FALSE(modul.TempTablesExists());
    EXPECT_TRUE(modul.GetVerkoSQLView(false, false).contains(QLatin1String("temp_adr (")));

    // A failed build counts the helper tables as gone; the next one builds them and runs.
    modul.SetBerichtsFilter(QStringLiteral(" (NoSuchColumn = 1) "));
    EXPECT_THROW(modul.OpenVerkoSQLView(false, true), ESqlError);
    EXPECT_FALSE(modul.TempTablesExists());
    modul.SetBerichtsFilter(QString());
    modul.OpenVerkoSQLView(false, true);
    EXPECT_EQ(Column("JahrgangsdatenId").join(QLatin1Char(',')), QStringLiteral("5001"));
}

TEST_F(VerkoViewDatabaseTest, GuardianRankingAndSerialLetterColumns) {
    const struct {
        const char* name;
        std::vector<int> guardians; // linked in this order
        const char *first, *second, *anredeErz1, *frauHerrn, *anredeNamen, *anredeErz2;
    } cases[] = {
        {"no guardian", {}, "", "", "Sehr geehrter Herr Esser,", "Herr", "Emil Esser", ""},
        {"no rights", {2106}, "", "", "Sehr geehrter Herr Esser,", "Herr", "Emil Esser", ""},
        {"mother", {2101}, "2101", "", "Sehr geehrte Frau Dr. Brandt,", "Frau", "Dr. Eva Brandt", ""},
        {"father", {2102}, "2102", "", "Sehr geehrter Herr Brandt,", "Herr ", "Max Brandt", ""},
        {"access rights only", {2104}, "2104", "", "Sehr geehrte Frau Brandt,", "Frau", "Olga Brandt", ""},
        {"parents of one surname",
         {2102, 2101},
         "2101",
         "2102",
         "Sehr geehrte Frau Dr. Brandt,",
         "Frau und Herrn",
         "Dr. Eva und Max Brandt",
         "sehr geehrter Herr Brandt,"},
        {"parents of two surnames",
         {2103, 2101},
         "2101",
         "2103",
         "Sehr geehrte Frau Dr. Brandt,",
         "Frau und Herrn",
         "Dr. Eva Brandt und Max Weber",
         "sehr geehrter Herr Weber,"},
        {"two of one kind: the smaller id first",
         {2105, 2101},
         "2101",
         "2105",
         "Sehr geehrte Frau Dr. Brandt,",
         "Frau und Frau",
         "Dr. Eva und Ute Brandt",
         "sehr geehrte Frau Brandt,"},
        {"a third guardian is left out",
         {2104, 2102, 2101},
         "2101",
         "2102",
         "Sehr geehrte Frau Dr. Brandt,",
         "Frau und Herrn",
         "Dr. Eva und Max Brandt",
         "sehr geehrter Herr Brandt,"},
        // A second link of a guardian neither moves the next kind out nor the second of the kind down.
        {"the mother linked twice",
         {2101, 2102, 2101},
         "2101",
         "2102",
         "Sehr geehrte Frau Dr. Brandt,",
         "Frau und Herrn",
         "Dr. Eva und Max Brandt",
         "sehr geehrter Herr Brandt,"},
        {"one of two mothers linked twice",
         {2101, 2105, 2101},
         "2101",
         "2105",
         "Sehr geehrte Frau Dr. Brandt,",
         "Frau und Frau",
         "Dr. Eva und Ute Brandt",
         "sehr geehrte Frau Brandt,"},
        {"father and grandmother",
         {2104, 2102},
         "2102",
         "2104",
         "Sehr geehrter Herr Brandt,",
         "Herr und Frau",
         "Max und Olga Brandt",
         "sehr geehrte Frau Brandt,"},
    };
    for (const auto& c : cases) {
        db.Exec(QStringLiteral("DELETE FROM schuelerverantwortlicher WHERE SchuelerId = 1005"));
        int link = 3200;
        for (const int guardian : c.guardians)
            db.Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
                                   "(%1, 1005, %2)")
                        .arg(++link)
                        .arg(guardian));
        modul.MyConnection().Connect(); // the helper tables of a new session
        modul.OpenVerkoSQLView(false, false);
        std::map<QString, QString> row = RowOf("5006");
        EXPECT_EQ(row[QStringLiteral("Verantw1Id")], QString::fromLatin1(c.first)) << c.name;
        EXPECT_EQ(row[QStringLiteral("Verantw2Id")], QString::fromLatin1(c.second)) << c.name;
        EXPECT_EQ(row[QStringLiteral("SerienBriefAnredeErz1")], QString::fromUtf8(c.anredeErz1)) << c.name;
        EXPECT_EQ(row[QStringLiteral("SerienbriefFrauHerrn")], QString::fromUtf8(c.frauHerrn)) << c.name;
        EXPECT_EQ(row[QStringLiteral("SerienbriefAnredeNamen")], QString::fromUtf8(c.anredeNamen)) << c.name;
        EXPECT_EQ(row[QStringLiteral("SerienBriefAnredeErz2")], QString::fromUtf8(c.anredeErz2)) << c.name;
    }
}

TEST_F(VerkoViewDatabaseTest, BranchAndGroupQueriesAndTheSortSetting) {
    modul.OpenSchulgliederungen();
    QStringList rows;
    for (TSqlQuery& q = modul.qrySchulgliederungen(); !q.Eof(); q.Next())
        rows << QStringLiteral("%1/%2 %3 %4")
                    .arg(q.FieldAsString(QStringLiteral("SchuljahrId")),
                         q.FieldAsString(QStringLiteral("SchulgliederungId")),
                         q.FieldAsString(QStringLiteral("Bezeichnung")), q.FieldAsString(QStringLiteral("Kuerzel")));
    EXPECT_EQ(rows, (QStringList{"200/210 2023/24 OBS", "100/110 22/23 OBS"}));

    // The null group never counts as a group of a branch.
    db.Exec(QStringLiteral("UPDATE gruppe SET SchulgliederungId = 210 WHERE Id = -1"));
    db.Exec(QStringLiteral("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES "
                           "(213, '4c', 4, 210)"));
    modul.OpenGruppen({110, 210});
    rows.clear();
    for (TSqlQuery& q = modul.qryGruppen(); !q.Eof(); q.Next())
        rows << q.FieldAsString(QStringLiteral("Bezeichnung"));
    EXPECT_EQ(rows, (QStringList{"4a", "4c", "5a", "5b"}));
    modul.OpenGruppen({});
    EXPECT_FALSE(modul.qryGruppen().Active());

    const struct {
        const char* stored;
        const char* sortierung;
    } sorts[] = {{nullptr, "abc"}, {"1", "wm"}, {"2", "mw"}, {"0", "abc"}, {"3", "abc"}};
    for (const auto& s : sorts) {
        db.Exec(QStringLiteral("DELETE FROM konfig"));
        if (s.stored)
            db.Exec(QStringLiteral("INSERT INTO konfig (Eigenschaft, Mitarbeiter, WertString) VALUES ('SortOrder', 7, "
                                   "'%1')")
                        .arg(QString::fromLatin1(s.stored)));
        tConfig config(SqlParamsFor(db), nullptr, 7);
        EXPECT_EQ(TReportDatenModul::AktuelleSortierung(config), QString::fromLatin1(s.sortierung)) << s.sortierung;
    }
}

// A report run names no reader beyond verko at its start: its build makes the view's own helper tables and verko
// straight, with the rows and columns of the complete build; a template that names a further helper table or verko1
// gets it when it is prepared, with the rows of the complete build, and a second ask builds nothing again.
TEST_F(VerkoViewDatabaseTest, ARunBuildsTheFurtherHelperTablesWhenATemplateNamesThem) {
    db.Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (6010, 1002, 'Zweitweg 5', 2, "
            "NULL), (6011, 2101, 'Hofweg 2', 1, 700)");
    db.Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (3201, 1002, 2106), "
            "(3202, 1002, 2102), (3203, 1002, 2104), (3204, 1002, 2101)");
    db.Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe, NurIntern) VALUES (7201, 2101, 0, "
            "'0441', 0, 0), (7204, 2101, 1, 'eva@example.org', 0, 0), (7205, 2102, 3, '0449', 0, 0)");
    db.Exec("INSERT INTO attributtyp (Id, Bezeichnung, Typ, Vorgabewert, Deleted) VALUES (9008, 'Zahl', 2, '0', 0)");
    db.Exec("INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES (9105, '7', 9008, 1002)");
    filter.SetMitAbgaengern(true);
    modul.SetSortFields(QStringLiteral(" SchuelerNachname DESC, JahrgangsdatenId "));
    const QStringList tables = {"temp_adr3", "temp_verantwortliche", "temp_verantwortliche0", "temp_verantwortliche2",
                                "verko1"};
    const auto select = [](const QString& table) {
        // verko1 of the complete build holds the unsorted rows, the copy those of verko: a table has no order.
        return QStringLiteral("SELECT * FROM %1%2")
            .arg(table, table == QLatin1String("verko1") ? QStringLiteral(" ORDER BY JahrgangsdatenId") : QString());
    };

    // Readers unknown: everything, as before.
    modul.OpenVerkoSQLView(false, false);
    const QStringList columns = Columns();
    const auto rows = Rows();
    std::map<QString, QStringList> expected;
    for (const QString& table : tables) {
        expected[table] = TableRows(modul, select(table));
        EXPECT_FALSE(expected[table].isEmpty()) << table.toStdString();
    }
    modul.MyConnection().Disconnect();

    modul.SetVerkoLeser(QStringList());
    modul.MyConnection().Connect();
    modul.OpenVerkoSQLView(false, false);
    EXPECT_EQ(Columns(), columns);
    EXPECT_EQ(Rows(), rows);
    EXPECT_TRUE(modul.Zusatztabellen().Keine());
    for (const QString& table : tables)
        EXPECT_THROW(TableRows(modul, select(table)), ESqlError) << table.toStdString() << " built without a reader";

    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        modul.ZusatztabellenBereitstellen({QStringLiteral("SELECT x.* FROM %1 x WHERE 1 = 1").arg(table.toUpper())});
        EXPECT_EQ(TableRows(modul, select(table)), expected[table]);
    }
    // All there: a new link shows nowhere, because nothing is built again, and the view's build keeps them.
    db.Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (3205, 1003, 2105)");
    modul.ZusatztabellenBereitstellen(tables);
    EXPECT_EQ(TableRows(modul, select(QStringLiteral("temp_verantwortliche"))), expected["temp_verantwortliche"]);
    modul.OpenVerkoSQLView(false, false);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(TableRows(modul, select(QStringLiteral("temp_verantwortliche2"))), expected["temp_verantwortliche2"]);
    // Structure only with an order: its two rows are taken before the sort, through verko1.
    modul.OpenVerkoSQLView(true, false);
    EXPECT_EQ(TableRows(modul, QStringLiteral("SELECT COUNT(*) FROM verko1")), QStringList{"2"});

    // The helper tables counted as gone (a changed filter) forget the further ones too: a reader gets them anew.
    modul.SetTempTablesExists(false);
    EXPECT_TRUE(modul.Zusatztabellen().Keine());
    modul.ZusatztabellenBereitstellen({QStringLiteral("SELECT * FROM temp_verantwortliche")});
    EXPECT_TRUE(modul.TempTablesExists());
    EXPECT_EQ(TableRows(modul, select(QStringLiteral("temp_verantwortliche"))).size(),
              expected["temp_verantwortliche"].size() + 1);
}

// The filter's own joins may read all addresses: a run's build makes temp_adr3 for them, and the rows are those of
// the complete build.
TEST_F(VerkoViewDatabaseTest, ARunsBuildMakesTheAddressTableTheFiltersJoinsRead) {
    db.Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (6010, 1004, 'Zweitweg 5', 2, "
            "NULL)");
    filter.SetMitAbgaengern(true);
    modul.SetSortFields(QStringLiteral(" JahrgangsdatenId "));
    Clause(0, "SchuelerWohnsitz", opGleich, fftString, QStringLiteral("2"));
    TakeConditions();
    modul.OpenVerkoSQLView(false, true);
    const auto rows = Rows();
    EXPECT_EQ(Column("JahrgangsdatenId").join(QLatin1Char(',')), QStringLiteral("5003,5005"));
    modul.MyConnection().Disconnect();

    modul.SetVerkoLeser(QStringList());
    modul.MyConnection().Connect();
    ASSERT_TRUE(modul.GetVerkoSQLView(false, true).contains(QLatin1String("JOIN temp_adr3 a3")));
    modul.SetTempTablesExists(false);
    modul.OpenVerkoSQLView(false, true);
    EXPECT_TRUE(modul.Zusatztabellen().Adr3);
    EXPECT_FALSE(modul.Zusatztabellen().Verantwortliche0);
    EXPECT_EQ(Rows(), rows);
}

} // namespace
} // namespace verko::test
