#pragma once
// Stored data a school's database may hold although no frame of the program would let it in: property values
// that are no number of their kind, a text longer than a short column, a class whose pupils were inserted in an
// order unlike any the report dialog asks, and a class of pupils whose rows came from imports, older programs or
// hand-made SQL (empty and unknown enumeration values, zero dates, control characters, names that differ only in
// how their umlauts are spelt, quotes, long names). The report, tree, search, export and import tests build on it;
// more odd rows join it as they are met.
#include "support/TestDatabase.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace verko::test::awkward {

// A text property value far beyond 64 characters (the property editor allows 32,767).
inline QString LangerText() {
    return QStringLiteral("Langer Text ") + QString(300, QLatin1Char('x')) + QStringLiteral(" Ende");
}

// One school year "2025/26" (Id 200) with one branch (210) and the class 7c (Id 211, grade 7) of twelve pupils,
// their person, pupil and year rows inserted in an order that is neither by surname nor by first name nor by sex.
// Person and pupil Ids are 1001..1012, year record Ids 5001..5012 (the same order).
struct TPupil {
    int Id;
    const char* Rufname;
    const char* Nachname;
    const char* Geschlecht;
    const char* Geburtsdatum;
};
inline constexpr TPupil kKlasse[] = {
    {1001, "Paul", "Wagner", "m", "2013-02-11"},  {1002, "Clara", "Schmidt", "w", "2012-11-30"},
    {1003, "Emil", "Becker", "m", "2013-06-01"},  {1004, "Hanna", "Müller", "w", "2013-01-15"},
    {1005, "Tom", "Koch", "m", "2012-09-09"},     {1006, "Anna", "Hoffmann", "w", "2013-04-22"},
    {1007, "Jonas", "Zimmer", "m", "2012-12-24"}, {1008, "Lea", "Fischer", "w", "2013-08-08"},
    {1009, "Ben", "Neumann", "m", "2013-03-03"},  {1010, "Mia", "Albers", "w", "2012-10-10"},
    {1011, "Finn", "Richter", "m", "2013-07-07"}, {1012, "Ida", "Krause", "w", "2013-05-05"},
};

inline void Klasse(const TestDatabase& db) {
    db.Exec(
        QStringLiteral("UPDATE schule SET Name = 'Lindenschule', Adresse = 'Schulweg 1', PLZ = 12345, Ort = 'Brelstad' "
                       "WHERE Id = 1"));
    db.Exec(QStringLiteral(
        "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (10, 'Oberschule', 11, 'OBS')"));
    db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (200, '2025/26', 1)"));
    db.Exec(QStringLiteral("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (210, 10, 200)"));
    db.Exec(QStringLiteral(
        "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (211, '7c', 7, 210)"));
    db.Exec(QStringLiteral("INSERT INTO ort (Id, Name, PLZ) VALUES (700, 'Brelstad', '12345')"));
    for (const TPupil& p : kKlasse) {
        db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum) VALUES "
                               "(%1, '%2', '%3', '%4', '%5')")
                    .arg(p.Id)
                    .arg(QString::fromUtf8(p.Rufname), QString::fromUtf8(p.Nachname), QString::fromUtf8(p.Geschlecht),
                         QString::fromUtf8(p.Geburtsdatum)));
        db.Exec(QStringLiteral("INSERT INTO schueler (Id, Fahrschueler, LehrmittelBUT, LehrmittelBUTDatum) VALUES "
                               "(%1, 0, 2, CURRENT_DATE() + INTERVAL 5 DAY)")
                    .arg(p.Id));
        db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (%1, %2, 211, 0)")
                    .arg(p.Id + 4000)
                    .arg(p.Id));
        db.Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES "
                               "(%1, %2, 'Weg %3', 1, 700)")
                    .arg(p.Id + 5000)
                    .arg(p.Id)
                    .arg(p.Id - 1000));
    }
}

// The course "D 7" (Id 801, subject Deutsch) of the branch, which all pupils of the class attend, enrolled in the
// order of the class's insertion.
inline void Kurs(TestDatabase& db) {
    db.Exec(QStringLiteral("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (71, 'Deutsch', 'D')"));
    db.Exec(QStringLiteral("INSERT INTO kurs (Id, Bezeichnung, FachId, SchulgliederungId, LehrerId) VALUES "
                           "(801, 'D 7', 71, 210, NULL)"));
    for (const TPupil& p : kKlasse)
        db.Exec(QStringLiteral("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, FachId) VALUES (%1, %2, 801, 71)")
                    .arg(p.Id + 8000)
                    .arg(p.Id + 4000));
}

// Properties as the school settings' "new property" stores them (a whole and a real number without default:
// an empty default), with values that are no number of their kind beside good ones, and a text property whose
// default and one value are longer than 64 characters. Column names: EigenschaftAnzahl (whole), EigenschaftFaktor
// (real), EigenschaftNotiz (text).
struct TWert {
    int Schueler;
    const char* Anzahl; // nullptr: no stored value (the default applies)
    const char* Faktor;
    bool LangeNotiz; // the pupil's own long text; else the default
};
inline constexpr TWert kWerte[] = {
    {1001, "", "", false},
    {1002, "ja", "ja", true},
    {1003, "1.234,5", "1.234,5", false},
    {1004, "3000000000", "1e999", false},
    {1005, "12", "2,5", false},
    {1006, " -7 ", "-0.25", false},
    {1007, "2147483647", "3.5e38", false},
    {1008, "-2147483649", "1,5e3", false},
};

inline void Eigenschaften(TestDatabase& db) {
    db.Exec(QStringLiteral("INSERT INTO attributtyp (Id, Bezeichnung, Typ, Vorgabewert, Deleted) VALUES "
                           "(9001, 'Anzahl', 2, '', 0), (9002, 'Faktor', 3, '', 0), (9003, 'Notiz', 0, '%1', 0)")
                .arg(LangerText() + QStringLiteral(" Vorgabe")));
    int id = 9100;
    for (const TWert& w : kWerte) {
        db.Exec(QStringLiteral("INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES (%1, '%2', 9001, %3), "
                               "(%4, '%5', 9002, %3)")
                    .arg(id)
                    .arg(QString::fromUtf8(w.Anzahl))
                    .arg(w.Schueler)
                    .arg(id + 1)
                    .arg(QString::fromUtf8(w.Faktor)));
        if (w.LangeNotiz)
            db.Exec(QStringLiteral("INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES (%1, '%2', 9003, %3)")
                        .arg(id + 2)
                        .arg(LangerText())
                        .arg(w.Schueler));
        id += 3;
    }
}

// The class 7d (Id 212, grade 7) of the branch made by Klasse(): pupils 1101..1114 (year records 5101..5114) whose
// rows hold what no entry road of the program stores. Klasse() must have run first.
struct TSeltsam {
    int Id;
    const char* Rufname;
    const char* Nachname; // UTF-8; a NUL is written as "\\0" and stored as CHAR(0)
    const char* Geschlecht;
    const char* Geburtsdatum;
    int Empfehlung;
    const char* Warum;
};
inline constexpr TSeltsam kSeltsame[] = {
    {1101, "Lena", "Leer", "", "2013-03-01", 0, "'' in an enumeration column"},
    {1102, "Kim", "Iks", "x", "2013-04-01", 0, "a value no enumeration knows"},
    {1103, "Otto", "Nulldatum", "m", "0000-00-00 00:00:00", 0, "zero birth date of an older database"},
    {1104, "Vor\tname", "Stör\x01zeichen", "w", "2013-05-01", 0, "control characters in both names"},
    {1105, "Lara", "Ölberg", "w", "2013-06-01", 0, "guardians Ute Oelberg and Kai Ölberg"},
    {1106, "Jan", "Weiß", "m", "2013-07-01", 0, "guardians Eva Weiß and Tim Weiss"},
    {1107, "Sean", "O\"Neil", "m", "2013-08-01", 0, "a quote inside a name"},
    {1108, "Ali", "Öztürk", "m", "2013-09-01", 0, "before Oz in German order (Ö as OE)"},
    {1109, "Eva", "Oz", "w", "2013-10-01", 0, "after Öztürk in German order"},
    {1110, "Uwe", "Ueckermann", "m", "2013-11-01", 0, "equal to Ückermann in German order"},
    {1111, "Ümit", "Ückermann", "m", "2013-12-01", 0, "equal to Ueckermann in German order"},
    {1112, "Anna-Katharina", "Meyer-Lüdenscheidt", "w", "2012-12-01", 0, "a name that overflows its box"},
    {1113, "Nora", "Empfehlungsfehler", "w", "2013-01-02", 99, "a recommendation out of range"},
    {1114, "Nils", "Null\\0byte", "m", "2013-01-03", 0, "a NUL inside the surname"},
};

// Guardians of the pupils above: person and guardian Ids 1201.., link Ids 1301.. .
struct TSeltsamerVerantwortlicher {
    int Id;
    int Schueler;
    const char* Rufname;
    const char* Nachname;
    const char* Geschlecht;
};
inline constexpr TSeltsamerVerantwortlicher kSeltsameVerantwortliche[] = {
    {1201, 1105, "Ute", "Oelberg", "w"}, {1202, 1105, "Kai", "Ölberg", "m"},
    {1203, 1106, "Eva", "Weiß", "w"},    {1204, 1106, "Tim", "Weiss", "m"},
    {1205, 1107, "Mary", "O\"Neil", "w"},
};

// A name of the tables above as SQL: quotes doubled, "\\0" as CHAR(0).
inline QString SqlText(const char* utf8) {
    QString s = QString::fromUtf8(utf8);
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    s.replace(QStringLiteral("\\0"), QStringLiteral("', CHAR(0), '"));
    return QStringLiteral("CONCAT('%1')").arg(s);
}

inline void SeltsameKlasse(TestDatabase& db) {
    db.Exec(QStringLiteral(
        "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (212, '7d', 7, 210)"));
    // Zero dates are what older databases hold; the raw connection's mode must let them in.
    db.Exec(QStringLiteral("SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION'"));
    for (const TSeltsam& p : kSeltsame) {
        db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum) VALUES "
                               "(%1, %2, %3, '%4', '%5')")
                    .arg(p.Id)
                    .arg(SqlText(p.Rufname), SqlText(p.Nachname), QString::fromUtf8(p.Geschlecht),
                         QString::fromUtf8(p.Geburtsdatum)));
        db.Exec(QStringLiteral("INSERT INTO schueler (Id, Fahrschueler, Empfehlung) VALUES (%1, 0, %2)")
                    .arg(p.Id)
                    .arg(p.Empfehlung));
        db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (%1, %2, 212, 0)")
                    .arg(p.Id + 4000)
                    .arg(p.Id));
        db.Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES "
                               "(%1, %2, 'Gasse %3', 1, 700)")
                    .arg(p.Id + 5000)
                    .arg(p.Id)
                    .arg(p.Id - 1100));
    }
    for (const TSeltsamerVerantwortlicher& v : kSeltsameVerantwortliche) {
        db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, %2, %3, '%4')")
                    .arg(v.Id)
                    .arg(SqlText(v.Rufname), SqlText(v.Nachname), QString::fromUtf8(v.Geschlecht)));
        db.Exec(QStringLiteral("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) "
                               "VALUES (%1, 1, 1, 0)")
                    .arg(v.Id));
        db.Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) "
                               "VALUES (%1, %2, %3)")
                    .arg(v.Id + 100)
                    .arg(v.Schueler)
                    .arg(v.Id));
        // A guardian lives with the pupil: the letters go to the pupil's main address.
        db.Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES "
                               "(%1, %2, 'Gasse %3', 1, 700)")
                    .arg(v.Id + 5000)
                    .arg(v.Id)
                    .arg(v.Schueler - 1100));
    }
    db.Exec(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
}

// More spellings for the order of names, in class 7d beside SeltsameKlasse()'s pupils (which must have run first):
// pupils 1121..1131, year records 5121..5131. Each pairs with a name above or with its neighbour here; "Oz\t" ends
// in a tab, which weighs less than the blanks that pad a shorter name.
struct TNamensvariante {
    int Id;
    const char* Rufname;
    const char* Nachname;
};
inline constexpr TNamensvariante kNamensvarianten[] = {
    {1121, "Tim", "Weiss"},    {1122, "Lara", "Oelberg"},   {1123, "Ben", "Mueller"},
    {1124, "Ida", "Müller"},   {1125, "Jan", "Muller"},     {1126, "Eda", "Ozturk"},
    {1127, "Rosa", "Straße"},  {1128, "Udo", "Strasse"},    {1129, "Zoë", "Ückermann"},
    {1130, "Kai", "Meyer Lüdenscheidt"}, {1131, "Ole", "Oz\t"},
};

inline void Namensvarianten(TestDatabase& db) {
    for (const TNamensvariante& p : kNamensvarianten) {
        db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum) VALUES "
                               "(%1, %2, %3, 'm', '2013-02-02')")
                    .arg(p.Id)
                    .arg(SqlText(p.Rufname), SqlText(p.Nachname)));
        db.Exec(QStringLiteral("INSERT INTO schueler (Id, Fahrschueler) VALUES (%1, 0)").arg(p.Id));
        db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (%1, %2, 212, 0)")
                    .arg(p.Id + 4000)
                    .arg(p.Id));
    }
}

// A pupil of class 7d whose birth date is the zero date of the Windows world, 1899-12-30, as older programs stored
// an empty date (person and pupil 1141, year record 5141). SeltsameKlasse() must have run first.
inline void Epochendatum(const TestDatabase& db) {
    db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum) VALUES "
                           "(1141, 'Vera', 'Epoche', 'w', '1899-12-30 00:00:00')"));
    db.Exec(QStringLiteral("INSERT INTO schueler (Id, Fahrschueler) VALUES (1141, 0)"));
    db.Exec(QStringLiteral(
        "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5141, 1141, 212, 0)"));
    db.Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES "
                           "(6141, 1141, 'Gasse 41', 1, 700)"));
}

} // namespace verko::test::awkward
