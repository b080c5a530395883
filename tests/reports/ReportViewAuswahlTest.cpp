// The report view of a selection or a filter builds its helper tables for the chosen pupils and their guardians
// alone: its rows are the rows of the whole school's view that the selection and the filter keep, on a school with
// an earlier year, guardians shared across groups, contacts, special needs and properties; and what one group's view
// executes and reads does not grow with the pupils of other groups and years.
#include "support/AwkwardStoredData.h"
#include "ReportsTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/ReportDatenModul.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace verko::test {
namespace {

using TZeile = std::map<QString, QString>;
using TZeilen = std::map<QString, TZeile>; // by year record

// The earlier year "2024/25" (190) with the branch 191 and the class 6c (192): pupils 1001..1006 of 7c and 1101..1104
// of 7d were in it (year records 7001.., 7101..). Guardians: 1301 of 1001 and 1101 (siblings in two classes), 1302
// of 1001 only with access rights, 1303 of 1002 without any right. Contacts of pupils and guardians, one internal,
// one of a higher report level; special needs in both years; a second address.
void Vorjahr(const TestDatabase& db) {
    db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (190, '2024/25', 0)"));
    db.Exec(QStringLiteral("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (191, 10, 190)"));
    db.Exec(QStringLiteral(
        "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (192, '6c', 6, 191)"));
    for (const int schueler : {1001, 1002, 1003, 1004, 1005, 1006, 1101, 1102, 1103, 1104})
        db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (%1, %2, 192, 0)")
                    .arg(schueler + 6000)
                    .arg(schueler));
    db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1301, 'Rita', 'Wagner', "
                           "'w'), (1302, 'Olaf', 'Wagner', 'm'), (1303, 'Gerd', 'Schmidt', 'm')"));
    db.Exec(QStringLiteral("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) VALUES "
                           "(1301, 1, 0, 0), (1302, 0, 1, 1), (1303, 0, 0, 0)"));
    db.Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
                           "(1401, 1001, 1301), (1402, 1101, 1301), (1403, 1001, 1302), (1404, 1002, 1303)"));
    db.Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (1501, 1301, "
                           "'Ring 1', 1, 700), (1502, 1001, 'Zweitweg 2', 2, 700), (1503, NULL, 'Ohne 3', 1, 700)"));
    db.Exec(QStringLiteral(
        "INSERT INTO kontakt (Id, PersonId, Art, Adresse, NurIntern, Berichtsstufe) VALUES (1601, 1001, 0, '0401 1', "
        "0, 0), (1602, 1001, 0, '0401 2', 0, 1), (1603, 1001, 0, '0401 3', 0, 0), (1604, 1001, 1, 'p@x.de', 0, 0), "
        "(1605, 1301, 0, '0402 1', 0, 0), (1606, 1301, 1, 'r@x.de', 0, 0), (1607, 1301, 0, '0402 2', 1, 0), "
        "(1608, 1101, 3, '0403 9', 0, 0), (1609, 1302, 2, 'DE00 1', 0, 0)"));
    db.Exec(QStringLiteral("INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (1701, 'Lernen'), (1702, 'Sprache')"));
    db.Exec(QStringLiteral("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenId, SonderpaedId) VALUES (1801, 7001, 1701), "
                           "(1802, 5001, 1701), (1803, 5001, 1702), (1804, 5101, 1702)"));
}

class ReportViewAuswahlTest : public ::testing::Test {
protected:
    void SetUp() override {
        awkward::Klasse(db);
        awkward::SeltsameKlasse(db);
        awkward::Eigenschaften(db);
        Vorjahr(db);
        filter.SetMitAbgaengern(true);
        modul.SetFilterD(&filter);
    }

    // Every column of every row of the view, "NULL" for an empty field, by year record.
    TZeilen View(const QString& auswahl, const QString& bedingung) {
        modul.SetBerichtsFilter(auswahl);
        filter.Conditions() = bedingung.isEmpty() ? QStringList() : QStringList{bedingung};
        modul.OpenVerkoSQLView(false, true);
        const std::vector<TVerkoSpalte> spalten = modul.VerkoSpalten();
        TZeilen zeilen;
        TSqlQuery& q = modul.qryVerko();
        for (q.First(); !q.Eof(); q.Next()) {
            TZeile zeile;
            for (int i = 0; i < int(spalten.size()); ++i) {
                const QVariant v = q.FieldValueByIndex(i);
                zeile[spalten[std::size_t(i)].Name] = v.isNull() ? QStringLiteral("NULL") : v.toString();
            }
            zeilen[zeile.at(QStringLiteral("JahrgangsdatenId"))] = zeile;
        }
        return zeilen;
    }

    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
};

const QString kGruppe7c = QStringLiteral(" ( -- Gr_Begin\r\n (g.Id=211) \r\n ) -- Gr_End");

TEST_F(ReportViewAuswahlTest, RowsOfASelectionOrFilterAreTheWholeSchoolsRowsTheyKeep) {
    // The whole school without selection or filter, as the view always built it.
    const TZeilen schule = View(QString(), QString());
    ASSERT_EQ(schule.size(), 12U + 14U + 10U);
    const auto spalte = [](const TZeile& z, const char* name) { return z.at(QString::fromLatin1(name)); };
    const struct {
        const char* name;
        QString auswahl;
        QString bedingung;
        std::function<bool(const TZeile&)> behalten;
        size_t zeilen;
    } cases[] = {
        {"one group", kGruppe7c, QString(),
         [&](const TZeile& z) { return spalte(z, "GruppeId") == QLatin1String("211"); }, 12},
        {"the earlier year's group", QStringLiteral(" ( -- Gr_Begin\r\n (g.Id=192) \r\n ) -- Gr_End"), QString(),
         [&](const TZeile& z) { return spalte(z, "GruppeId") == QLatin1String("192"); }, 10},
        {"a filter on the pupils' rows", QString(), QStringLiteral("(( p.Geschlecht = 'w' ))"),
         [&](const TZeile& z) { return spalte(z, "SchuelerGeschlecht") == QLatin1String("w"); }, 0},
        {"a filter on a property", QString(), QStringLiteral("(( vwa9001.Wert = '12' ))"),
         [&](const TZeile& z) { return spalte(z, "SchuelerId") == QLatin1String("1005"); }, 2},
        {"a group and a filter on a helper table", QStringLiteral(" ( -- Gr_Begin\r\n (g.Id=212) \r\n ) -- Gr_End"),
         QStringLiteral("(( a.Strasse = 'Gasse 5' ))"),
         [&](const TZeile& z) {
             return spalte(z, "GruppeId") == QLatin1String("212") && spalte(z, "SchuelerStrasse") == "Gasse 5";
         },
         1},
        // " and " binds the selection to the first term only: a row of another group comes in by the second.
        {"a group and a filter's or", kGruppe7c, QStringLiteral("a.Strasse = 'Weg 1' OR vp.Nachname = 'Oelberg'"),
         [&](const TZeile& z) {
             return (spalte(z, "GruppeId") == QLatin1String("211") && spalte(z, "SchuelerStrasse") == "Weg 1") ||
                    spalte(z, "Verantw1Nachname") == QLatin1String("Oelberg");
         },
         2},
        {"every group selected", QStringLiteral(" ( -- Gr_Begin\r\n (g.Id=211) OR \r\n (g.Id=212) OR \r\n (g.Id=192) "
                                                "\r\n ) -- Gr_End"),
         QString(), [](const TZeile&) { return true; }, 36},
    };
    // One session throughout: each build's helper tables must hold its own pupils, not the previous build's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZeilen erwartet;
        for (const auto& [id, zeile] : schule)
            if (c.behalten(zeile))
                erwartet[id] = zeile;
        if (c.zeilen > 0)
            EXPECT_EQ(erwartet.size(), c.zeilen);
        else
            EXPECT_GT(erwartet.size(), 5U);
        const TZeilen zeilen = View(c.auswahl, c.bedingung);
        EXPECT_EQ(zeilen.size(), erwartet.size());
        for (const auto& [id, zeile] : erwartet) {
            SCOPED_TRACE(id.toStdString());
            ASSERT_TRUE(zeilen.count(id));
            for (const auto& [name, wert] : zeile)
                EXPECT_EQ(zeilen.at(id).at(name), wert) << name.toStdString();
        }
    }
    // And back to the whole school on the same session.
    EXPECT_EQ(View(QString(), QString()), schule);
}

// A template's helper table built after a group's view holds the group's rows as the whole school's table does.
TEST_F(ReportViewAuswahlTest, ATemplatesHelperTableAfterAGroupsView) {
    const auto lesen = [this] {
        modul.ZusatztabellenBereitstellen({QStringLiteral("SELECT * FROM temp_verantwortliche")});
        TSqlQuery q(modul.MyConnection().Connection());
        q.SetSQL(QStringLiteral("SELECT t.SchuelerId, t.ID, t.Telefon, t.EMail, t.Strasse, t.KontaktArt FROM "
                                "temp_verantwortliche t WHERE t.SchuelerId IN (SELECT SchuelerId FROM verko) ORDER BY 1, 2, 3, 4, "
                                "5, 6"));
        q.Open();
        QStringList zeilen;
        for (; !q.Eof(); q.Next()) {
            QStringList felder;
            for (int i = 0; i < q.FieldCount(); ++i)
                felder << q.FieldValueByIndex(i).toString();
            zeilen << felder.join(QLatin1Char('|'));
        }
        return zeilen;
    };
    modul.SetVerkoLeser(QStringList());
    View(QString(), QString());
    const QStringList schule = lesen();
    View(kGruppe7c, QString());
    const QStringList gruppe = lesen();
    ASSERT_FALSE(gruppe.isEmpty());
    QStringList erwartet;
    for (const QString& zeile : schule)
        if (zeile.startsWith(QLatin1String("100")) || zeile.startsWith(QLatin1String("101")))
            erwartet << zeile;
    EXPECT_EQ(gruppe, erwartet);
}

// The session's counters of one group's view: the statements and the rows its handlers read.
struct TZaehler {
    qint64 Anweisungen = 0;
    qint64 Gelesen = 0;
};

TZaehler Zaehlen(TSqlConnection& connection) {
    TSqlQuery q(connection);
    q.SetSQL(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Questions', 'Handler_read_first', "
                            "'Handler_read_key', 'Handler_read_last', 'Handler_read_next', 'Handler_read_prev', "
                            "'Handler_read_rnd', 'Handler_read_rnd_next')"));
    q.Open();
    TZaehler z;
    for (; !q.Eof(); q.Next()) {
        const qint64 wert = q.FieldValueByIndex(1).toLongLong();
        if (q.FieldValueByIndex(0).toString() == QLatin1String("Questions"))
            z.Anweisungen = wert;
        else
            z.Gelesen += wert;
    }
    return z;
}

TEST_F(ReportViewAuswahlTest, OneGroupsViewDoesNotGrowWithOtherPupilsAndYears) {
    const auto messen = [this] {
        modul.SetTempTablesExists(false);
        modul.MyConnection().Disconnect();
        modul.MyConnection().Connect();
        TSqlConnection& connection = modul.MyConnection().Connection();
        const TZaehler vorher = Zaehlen(connection);
        EXPECT_EQ(View(kGruppe7c, QString()).size(), 12U);
        const TZaehler nachher = Zaehlen(connection);
        // The counting statement itself is one question.
        return TZaehler{nachher.Anweisungen - vorher.Anweisungen - 1, nachher.Gelesen - vorher.Gelesen};
    };
    const TZaehler klein = messen();

    // Five more years of 40 pupils each, with two guardians, addresses and contacts for everyone.
    constexpr int kNeu = 200;
    QStringList jahre, zweige, gruppen, personen, schueler, jahrgaenge, verantwortliche, links, adressen, kontakte;
    for (int j = 0; j < 5; ++j) {
        jahre << QStringLiteral("(%1, '%2/%3', 0)").arg(150 + j).arg(2015 + j).arg(16 + j);
        zweige << QStringLiteral("(%1, 10, %2)").arg(160 + j).arg(150 + j);
        gruppen << QStringLiteral("(%1, '5a', 5, %2)").arg(170 + j).arg(160 + j);
    }
    for (int i = 0; i < kNeu; ++i) {
        const int s = 20000 + i, m = 30000 + i, v = 40000 + i;
        personen << QStringLiteral("(%1, 'Kind', 'Neu%1', 'w')").arg(s)
                 << QStringLiteral("(%1, 'Mama', 'Neu', 'w')").arg(m) << QStringLiteral("(%1, 'Papa', 'Neu', 'm')").arg(v);
        schueler << QStringLiteral("(%1, 0)").arg(s);
        jahrgaenge << QStringLiteral("(%1, %2, %3, 0)").arg(s).arg(s).arg(170 + i % 5);
        verantwortliche << QStringLiteral("(%1, 1, 1, 0)").arg(m) << QStringLiteral("(%1, 1, 1, 1)").arg(v);
        links << QStringLiteral("(%1, %2, %3)").arg(m).arg(s).arg(m)
              << QStringLiteral("(%1, %2, %3)").arg(v).arg(s).arg(v);
        for (const int p : {s, m, v}) {
            adressen << QStringLiteral("(%1, %1, 'Neuweg', 1, 700)").arg(p);
            kontakte << QStringLiteral("(%1, %1, 0, '0123', 0, 0)").arg(p);
        }
    }
    db.Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES " + jahre.join(','));
    db.Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES " + zweige.join(','));
    db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES " + gruppen.join(','));
    db.Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES " + personen.join(','));
    db.Exec("INSERT INTO schueler (Id, Fahrschueler) VALUES " + schueler.join(','));
    db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES " + jahrgaenge.join(','));
    db.Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) VALUES " +
            verantwortliche.join(','));
    db.Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES " + links.join(','));
    db.Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES " + adressen.join(','));
    db.Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, NurIntern, Berichtsstufe) VALUES " + kontakte.join(','));
    db.Exec(QStringLiteral("ANALYZE TABLE person, schueler, jahrgangsdaten, schuelerverantwortlicher, adresse, kontakt"));

    const TZaehler gross = messen();
    EXPECT_EQ(gross.Anweisungen, klein.Anweisungen);
    // 200 pupils more hold 1,800 rows of the tables the helper tables came from (the whole tables' helpers read
    // each of them at least once); the catalogues and the indexes' pages may give a few reads more, less than one
    // per pupil.
    EXPECT_LT(gross.Gelesen - klein.Gelesen, kNeu) << klein.Gelesen << " -> " << gross.Gelesen;
}

} // namespace
} // namespace verko::test
