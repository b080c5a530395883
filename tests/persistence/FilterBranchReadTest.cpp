// The branch list of a school year read through the framework while the application filter is active: the
// filter's script runs on the visitor's connection with the clause values bound, and the special-needs clause
// finds its entry in the application data's catalogue.
#include "CatalogueDbTest.h"

#include "model/Filter.h"
#include "model/FilterEnvironment.h"
#include "model/Options.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"

namespace verko::test {
namespace {

// Year 10 with three branches and a group each: Anna (branch 11), Ben O'Brien (12, a leaver, special needs
// "Lernen") and Carla, whose surname holds a backslash and a percent sign (13).
class FilterBranchReadTest : public CatalogueDbTest {
protected:
    FilterBranchReadTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS'), "
             "(32, 'Grundschule', 1, 'GS'), (33, 'Realschule', 4, 'RS')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (10, '2014/15', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (11, 31, 10), (12, 32, 10), "
             "(13, 33, 10)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '5a', 5, 11), "
             "(121, '1a', 1, 12), (131, '7c', 7, 13)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Aktiv', 'w'), "
             "(1002, 'Ben', 'O''Brien', 'm'), (1003, 'Carla', 'Back\\\\slash 100%', 'w')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 111, 0), "
             "(5002, 1002, 121, 4), (5003, 1003, 131, 0)");
        Exec("INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (8001, 'Lernen')");
        Exec("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (8101, 5002, 8001)");
    }
    ~FilterBranchReadTest() override { AppData().SetFilterAktiv(false); }

    // The ids of the year's branches as a fresh read gives them.
    QString Branches() {
        AppData().SchuljahrListe()->Read();
        TSchulgliederungsListe* liste = AppData().SchuljahrListe()->Find(TOID(10))->Schulgliederungen();
        liste->Clear();
        liste->Read(true);
        QStringList ids;
        for (const TtiObject* item : *liste)
            ids << item->OID().AsString();
        ids.sort();
        return ids.join(',');
    }

    static void SetClause(TFilter& filter, int index, const char* feld, TOperation op, TFilterFeldTyp typ,
                          const QString& inhalt) {
        TFilterKlausel& k = filter.GetFilterKlausel(index);
        k.SetFeldname(QString::fromUtf8(feld));
        k.SetVergleich(op);
        k.SetFeldTyp(typ);
        k.SetInhalt(inhalt);
    }
};

TEST_F(FilterBranchReadTest, ActiveFilterNarrowsTheBranchesWithItsClauses) {
    TFilter& filter = AppData().Filter();
    filter.SetMitAbgaengern(true);
    const struct {
        const char* name;
        const char* feld;
        TOperation op;
        TFilterFeldTyp typ;
        QString inhalt;
        const char* branches;
    } cases[] = {
        {"quote", "SchuelerNachname", opGleich, fftString, QStringLiteral("O'Brien"), "12"},
        {"backslash and percent", "SchuelerNachname", opGleich, fftString, QStringLiteral("Back\\slash 100%"), "13"},
        {"percent as a letter", "SchuelerNachname", opEnthaelt, fftString, QStringLiteral("%"), "13"},
        {"SQL text", "SchuelerNachname", opGleich, fftString, QStringLiteral("x' OR '1'='1"), ""},
        {"special needs from the catalogue", "SchuelerSonderpaedBedarf", opGleich, fftReferenz, QStringLiteral("8001"),
         "12"},
    };
    for (const auto& c : cases) {
        filter.Clear();
        filter.SetMitAbgaengern(true);
        SetClause(filter, 0, c.feld, c.op, c.typ, c.inhalt);
        AppData().SetFilterAktiv(true);
        EXPECT_EQ(Branches(), QString::fromUtf8(c.branches)) << c.name;
    }

    // Each conjunction; without leavers Ben's branch goes.
    filter.Clear();
    filter.SetMitAbgaengern(true);
    SetClause(filter, 0, "SchuelerRufname", opGleich, fftString, QStringLiteral("Ben"));
    SetClause(filter, 1, "GruppeJahrgangsstufe", opGroesserAls, fftInteger, QStringLiteral("6"));
    filter.SetUnd(false);
    EXPECT_EQ(Branches(), QStringLiteral("12,13"));
    filter.SetUnd(true);
    EXPECT_EQ(Branches(), QString());
    filter.SetUnd(false);
    filter.SetMitAbgaengern(false);
    EXPECT_EQ(Branches(), QStringLiteral("13"));

    AppData().SetFilterAktiv(false);
    EXPECT_EQ(Branches(), QStringLiteral("11,12,13"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM person")), QStringLiteral("3"));
}

// One pupil per branch: Müller (21), Muller (22), Mueller (23), Özdemir (24), Obermann (25). The database's German
// collation tells "ü" from "u" and takes "ue" for "ü", as a school office reads names: a name with "ö" begins with
// "O", and "Mü" begins Mueller as well.
class FilterGermanCollationTest : public FilterBranchReadTest {
protected:
    FilterGermanCollationTest() {
        QStringList branches, groups, persons, pupils, records;
        const char* names[] = {"Müller", "Muller", "Mueller", "Özdemir", "Obermann"};
        for (int i = 0; i < 5; ++i) {
            const int b = 21 + i;
            branches << QStringLiteral("(%1, 31, 10)").arg(b);
            groups << QStringLiteral("(%1, '5%2', 5, %3)").arg(b * 10).arg(QChar('d' + i)).arg(b);
            persons << QStringLiteral("(%1, 'Kind', '%2', 'w')").arg(2000 + i).arg(QString::fromUtf8(names[i]));
            pupils << QStringLiteral("(%1)").arg(2000 + i);
            records << QStringLiteral("(%1, %2, %3, 0)").arg(6000 + i).arg(2000 + i).arg(b * 10);
        }
        for (const char* table : {"jgdsonderpaed", "jahrgangsdaten", "schueler", "person", "gruppe", "schulgliederung"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES " + branches.join(','));
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES " + groups.join(','));
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES " + persons.join(','));
        Exec("INSERT INTO schueler (Id) VALUES " + pupils.join(','));
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES " + records.join(','));
    }
};

TEST_F(FilterGermanCollationTest, NamesCompareAsGermanDoes) {
    TFilter& filter = AppData().Filter();
    const struct {
        TOperation op;
        const char* inhalt;
        const char* branches;
    } cases[] = {
        {opGleich, "Müller", "21,23"}, {opGleich, "müller", "21,23"}, {opGleich, "Mueller", "21,23"},
        {opGleich, "Muller", "22"},    {opBeginntMit, "Ö", "24"},     {opBeginntMit, "O", "24,25"},
        {opBeginntMit, "Mü", "21,23"}, {opEnthaelt, "ül", "21,23"},   {opBeginntMit, "Mul", "22"},
    };
    for (const auto& c : cases) {
        filter.Clear();
        filter.SetMitAbgaengern(true);
        SetClause(filter, 0, "SchuelerNachname", c.op, fftString, QString::fromUtf8(c.inhalt));
        AppData().SetFilterAktiv(true);
        EXPECT_EQ(Branches(), QString::fromUtf8(c.branches)) << c.inhalt;
    }
    // The list order of the names follows the same rule.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Nachname ORDER BY Nachname, Id) FROM person")),
              QStringLiteral("Müller,Mueller,Muller,Obermann,Özdemir"));
}

TEST_F(FilterBranchReadTest, WithoutAnInstalledEnvironmentTheOptionsHideLeavers) {
    // The options are only read here: a changed option would be written to the user's file at the end.
    ASSERT_EQ(InstalledFilterEnvironment(), nullptr);
    TFilter filter;
    filter.SetMitAbgaengern(true);
    const bool hide = Options().AbgaengerAusblenden();
    EXPECT_EQ(filter.BuildFilterSQL(fbAnzahlSchuljahr), filter.BuildFilterSQL(fbAnzahlSchuljahr, hide));
    EXPECT_NE(filter.BuildFilterSQL(fbAnzahlSchuljahr), filter.BuildFilterSQL(fbAnzahlSchuljahr, !hide));
}

} // namespace
} // namespace verko::test
