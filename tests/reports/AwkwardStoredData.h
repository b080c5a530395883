#pragma once
// Stored data a school's database may hold although no frame of the program would let it in: property values
// that are no number of their kind, a text longer than a short column, and a class whose pupils were inserted in
// an order unlike any the report dialog asks. The report tests build on it; more odd rows join it as they are met.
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

inline void Klasse(TestDatabase& db) {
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

} // namespace verko::test::awkward
