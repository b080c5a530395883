// Building the report view on the report data module's own session (helper tables, verko1, verko and the final
// SELECT of its rows) for ONE group and for the whole school (every group of the current year), the school also in the
// report dialog's name order (the view numbers its rows in that order), at 500, 2,000 and 8,000
// pupils and at 2,000 pupils with ten school years kept (the shared benchmark school: two guardians, addresses and
// contacts per pupil). Baseline of each: one plain SELECT over the same joins from the base tables (group, pupil,
// person, main address with its place, both guardians with their persons, addresses and contacts, the pupil's
// contacts), delivering the view's columns with their expressions, restricted the same way, on a new session as the
// view's run has; for the order the same SELECT ordered by the same columns. Goals: one group's view <= 100 ms at every size, the whole school's <= 3 times its SELECT, the times
// not growing with the years kept (<= 1.2 times) and one group's not with the pupils.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target report_view_bench
//   build/bench/report_view_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/ReportDatenModul.h"
#include "support/TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

// The plain SELECT of the view's rows from the base tables: the view's joins, each helper table (first main and
// secondary address, both guardians with their persons, addresses and contacts, the pupil's contacts, special
// needs) replaced by the joins of its base tables as the fixture holds them (one row of each kind), the view's
// columns with their expressions and its condition; `%1` takes the selection of a group or the school's year.
const char* const kBaselineSql = R"sql(SELECT (b.Data IS NOT NULL) AS SchuelerBildVorhanden,
(CASE WHEN SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) NOT REGEXP '^[0-9]+$' THEN NULL WHEN
    CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) > 1900 THEN CAST(SUBSTRING_INDEX(sj.Bezeichnung,
    '/', 1) AS SIGNED) WHEN CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) < 50 THEN
    CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) + 2000 ELSE CAST(SUBSTRING_INDEX(sj.Bezeichnung,
    '/', 1) AS SIGNED) + 1900 END) - s.ErstEinschulJahr + 1 AS SchuelerSchulbesuchsjahr,
g.Bezeichnung AS GruppeBezeichnung,
g.Ganztagsunterricht AS GruppeGanztagsunterricht,
g.id AS GruppeId,
g.Jahrgangsstufe AS GruppeJahrgangsstufe,
g.Raum AS GruppeRaum,
IF(g.StandortID IS NULL, 'Hauptstandort', s_tand.Name) AS GruppeStandort,
ja.EndDatum AS JahrgangsdatenEndDatum,
ja.Id AS JahrgangsdatenId,
ja.Klassensprecher AS JahrgangsdatenKlassensprecher,
ja.Kreisschuelerrat AS JahrgangsdatenKreisschuelerrat,
ja.Schuelersprecher AS JahrgangsdatenSchuelersprecher,
ja.Stadtschuelerrat AS JahrgangsdatenStadtschuelerrat,
ja.Landesschuelerrat AS JahrgangsdatenLandesschuelerrat,
pr.Bezeichnung AS JahrgangsdatenProfil,
pr2.Bezeichnung AS JahrgangsdatenProfil2,
ja.Status AS JahrgangsdatenStatus,
ja.Jahrgangsstufe AS KombiJahrgangsstufe,
leh1.ID AS LehrerID1,
leh1.Rufname AS Lehrervorname1,
leh1.Nachname AS Lehrernachname1,
leh2.ID AS LehrerID2,
leh2.Rufname AS Lehrervorname2,
leh2.Nachname AS Lehrernachname2,
la.Bezeichnung AS LernmittelausleiheBezeichnung,
ja.LehrmittelausleiheDatum AS LernmittelausleiheDatum,
ja.LehrmittelGezahlterBetrag AS LernmittelausleiheGezahlterBetrag,
ja.LehrmittelBezahlt AS LernmittelausleiheLernmittelBezahlt,
la.LeihtAus AS LernmittelausleiheLeihtAus,
la.Prozent AS LernmittelausleiheProzent,
nsf.Bezeichnung AS NachSchulformBezeichnung,
nsf.Kennzahl AS NachSchulformKennzahl,
nsf.Kuerzel AS NachSchulformKuerzel,
s.Abgangsdatum AS SchuelerAbgangsdatum,
aa.Bezeichnung AS SchuelerAbschlussBezeichnung,
s.AbschlussId AS SchuelerAbschlussId,
aa.Kennzahl AS SchuelerAbschlussKennzahl,
s.Aufnahmedatum AS SchuelerAufnahmedatum,
s.Bemerkungen AS SchuelerBemerkungen,
s.Berufswunsch AS SchuelerBerufswunsch,
b.Data AS SchuelerBild,
s.ElternEntscheidung AS SchuelerElternEntscheidungId,
s.ElternWunsch AS SchuelerElternWunschId,
na1.SchulformName AS SchuelerElternEntscheidung,
na2.SchulformName AS SchuelerElternWunsch,
km.Adresse AS SchuelerEMail,
s.Empfehlung AS SchuelerEmpfehlung,
s.ErstEinschulJahr AS SchuelerErstEinschulJahr,
s.Fahrschueler AS SchuelerFahrschueler,
ja.FoerderBedarfDeutschAb AS SchuelerFoerderDeutschaZAb,
f.Bezeichnung AS SchuelerFoerderung,
ja.FoerderungAb AS SchuelerFoerderungAb,
p.Geburtsdatum AS SchuelerGeburtsdatum,
gebl.Bezeichnung AS SchuelerGeburtslandbezeichnung,
gebl.Kennzahl AS SchuelerGeburtslandkennzahl,
gebli.Bezeichnung AS SchuelerGeburtslandbezeichnungIso,
gebli.Code AS SchuelerGeburtslandCodeIso,
p.Geburtsort AS SchuelerGeburtsort,
p.Geschlecht AS SchuelerGeschlecht,
h.Bezeichnung AS SchuelerHerkunftBezeichnung,
h.Kennzahl AS SchuelerHerkunftKennzahl,
s.Id AS SchuelerId,
p.IdentNummer AS SchuelerIdentNummer,
knf.Bezeichnung AS SchuelerKonfession,
knf.Kennzahl AS SchuelerKonfessionKennzahl,
k.Bezeichnung AS SchuelerKrankenkasse,
o.Landkreis AS SchuelerLandkreis,
p.Nachname AS SchuelerNachname,
s.NachSchule AS SchuelerNachSchule,
p.Namenszusatz AS SchuelerNamenszusatz,
a.OPNV AS SchuelerOPNV,
o.Name AS SchuelerOrtsname,
o2.Name AS SchuelerOrtsname2,
o.Ortsteil AS SchuelerOrtsteil,
o.PLZ AS SchuelerPLZ,
o2.PLZ AS SchuelerPLZ2,
p.Rufname AS SchuelerRufname,
spx.Bezeichnung AS SchuelerSonderpaedBedarf,
sta.Bezeichnung AS SchuelerStaatsangehoerigkeit,
sta.Kennzahl AS SchuelerStaatsangehoerigkeitKennzahl,
stai.Bezeichnung AS SchuelerStaatsangehoerigkeitIso,
stai.Code AS SchuelerStaatsangehoerigkeitCodeIso,
a.Strasse AS SchuelerStrasse,
a2.Strasse AS SchuelerStrasse2,
kt.Adresse AS SchuelerTelefon1,
kt2.Adresse AS SchuelerTelefon2,
kb.Adresse AS SchuelerBankverbindung,
kf.Adresse AS SchuelerFax,
p.Titel AS SchuelerTitel,
s.TrendEmpfehlung AS SchuelerTrendEmpfehlung,
s.VerkehrsspracheId AS SchuelerVerkehrsspracheId,
sp.Bezeichnung AS SchuelerVerkehrsSprache,
s.VonSchule AS SchuelerVonSchule,
p.Vornamen AS SchuelerVornamen,
s.Wiederholer AS SchuelerWiederholt,
a.Hauptwohnsitz AS SchuelerWohnsitz,
s.Zuzugsjahr AS SchuelerZuzugsjahr,
sch.Adresse AS SchuleAdresse,
sch.IdentNummer AS SchuleIdentNummer,
sch.Land AS SchuleLand,
sch.Name AS SchuleName,
sch.Ort AS SchuleOrt,
sch.PLZ AS SchulePLZ,
sf.Bezeichnung AS SchulformBezeichnung,
sf.Kennzahl AS SchulformKennzahl,
sf.Kuerzel AS SchulformKuerzel,
sg.Id AS SchulgliederungId,
sj.Bezeichnung AS SchuljahrBezeichnung,
sj.Id AS SchuljahrId,
v1.Id AS Verantw1Id,
v1.Erziehungsberechtigt AS Verantw1Erziehungsberechtigt,
v1.Umgangsberechtigt AS Verantw1Umgangsberechtigt,
v1.Art AS Verantw1Art,
vp.Rufname AS Verantw1Vorname,
vp.Nachname AS Verantw1Nachname,
vp.Titel AS Verantw1Titel,
vp.AkadTitel AS Verantw1AkadTitel,
vp.Geburtsdatum AS Verantw1Geburtsdatum,
vp.Geschlecht AS Verantw1Geschlecht,
vp.Namenszusatz AS Verantw1Namenszusatz,
va1.Strasse AS Verantw1Strasse,
vo1.Name AS Verantw1Ortsname,
vo1.PLZ AS Verantw1PLZ,
vkm1.Adresse AS Verantw1EMail,
vkt1.Adresse AS Verantw1Telefon1,
vktz1.Adresse AS Verantw1Telefon2,
vkb1.Adresse AS Verantw1Bankverbindung,
vkf1.Adresse AS Verantw1Fax,
IF((vp.Nachname IS NOT NULL AND vp.Nachname <> ''), REPLACE(CASE vp.Geschlecht WHEN 'm' THEN
    CONCAT('Sehr geehrter Herr ', LTRIM(CONCAT_WS(' ', vp.AkadTitel, vp.Namenszusatz, vp.Nachname)), ',') WHEN
    'w' THEN CONCAT('Sehr geehrte Frau ', LTRIM(CONCAT_WS(' ', vp.AkadTitel, vp.Namenszusatz, vp.Nachname)),
    ',') ELSE CONCAT('Sehr geehrte(r) ', LTRIM(CONCAT_WS(' ', vp.AkadTitel, vp.Namenszusatz, vp.Nachname)),
    ',') END, '  ', ' '), REPLACE(CASE p.Geschlecht WHEN 'm' THEN CONCAT('Sehr geehrter Herr ',
    LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') WHEN 'w' THEN
    CONCAT('Sehr geehrte Frau ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') ELSE
    CONCAT('Sehr geehrte(r) ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') END, '  ',
    ' ')) AS SerienBriefAnredeErz1,
REPLACE(CONCAT(IF((vp.Nachname IS NOT NULL AND vp.Nachname <> ''), CASE vp.Geschlecht WHEN 'm' THEN 'Herr '
    WHEN 'w' THEN 'Frau' ELSE '' END, CASE p.Geschlecht WHEN 'm' THEN 'Herr' WHEN 'w' THEN 'Frau' ELSE '' END),
    IF((vp2.Nachname IS NOT NULL AND vp2.Nachname <> ''), CASE vp2.Geschlecht WHEN 'm' THEN ' und Herrn' WHEN
    'w' THEN ' und Frau' ELSE '' END, '')), '  ', ' ') AS SerienbriefFrauHerrn,
CASE WHEN NOT (vp.Nachname IS NOT NULL AND vp.Nachname <> '') THEN LTRIM(CONCAT_WS(' ', p.Rufname,
    p.Namenszusatz, p.Nachname)) WHEN NOT (vp2.Nachname IS NOT NULL AND vp2.Nachname <> '') THEN
    LTRIM(CONCAT_WS(' ', vp.AkadTitel, vp.Rufname, vp.Namenszusatz, vp.Nachname)) WHEN CAST(vp.Nachname AS
    BINARY) = CAST(vp2.Nachname AS BINARY) THEN REPLACE(LTRIM(CONCAT_WS(' ', vp.AkadTitel, vp.Rufname, 'und',
    vp2.AkadTitel, vp2.Rufname, vp2.Namenszusatz, vp.Nachname)), '  ', ' ') ELSE REPLACE(LTRIM(CONCAT_WS(' ',
    vp.AkadTitel, vp.Rufname, vp.Namenszusatz, vp.Nachname, 'und', vp2.AkadTitel, vp2.Rufname,
    vp2.Namenszusatz, vp2.Nachname)), '  ', ' ') END AS SerienbriefAnredeNamen,
v2.Id AS Verantw2Id,
v2.Erziehungsberechtigt AS Verantw2Erziehungsberechtigt,
v2.Umgangsberechtigt AS Verantw2Umgangsberechtigt,
v2.Art AS Verantw2Art,
vp2.Rufname AS Verantw2Vorname,
vp2.Nachname AS Verantw2Nachname,
vp2.Titel AS Verantw2Titel,
vp2.AkadTitel AS Verantw2AkadTitel,
vp2.Geburtsdatum AS Verantw2Geburtsdatum,
vp2.Geschlecht AS Verantw2Geschlecht,
vp2.Namenszusatz AS Verantw2Namenszusatz,
va2.Strasse AS Verantw2Strasse,
vo2.Name AS Verantw2Ortsname,
vo2.PLZ AS Verantw2PLZ,
vkm2.Adresse AS Verantw2EMail,
vkt2.Adresse AS Verantw2Telefon1,
vktz2.Adresse AS Verantw2Telefon2,
vkb2.Adresse AS Verantw2Bankverbindung,
vkf2.Adresse AS Verantw2Fax,
REPLACE(REPLACE(CASE vp2.Geschlecht WHEN 'm' THEN CONCAT('Sehr geehrter Herr ', LTRIM(CONCAT_WS(' ',
    vp2.AkadTitel, vp2.Namenszusatz, vp2.Nachname)), ',') WHEN 'w' THEN CONCAT('Sehr geehrte Frau ',
    LTRIM(CONCAT_WS(' ', vp2.AkadTitel, vp2.Namenszusatz, vp2.Nachname)), ',') ELSE CONCAT('Sehr geehrte(r) ',
    LTRIM(CONCAT_WS(' ', vp2.AkadTitel, vp2.Namenszusatz, vp2.Nachname)), ',') END, '  ', ' '), 'Sehr', 'sehr')
    AS SerienBriefAnredeErz2
FROM schule sch, schuljahr sj
INNER JOIN schulgliederung sg ON (sg.SchuljahrId = sj.Id)
INNER JOIN gruppe g ON (sg.Id = g.SchulgliederungId)
INNER JOIN jahrgangsdaten ja ON (g.Id = ja.GruppeId)
INNER JOIN schueler s ON (s.Id = ja.SchuelerId)
INNER JOIN person p ON (p.Id = s.Id)
LEFT OUTER JOIN standort s_tand ON (s_tand.Id = g.StandortID)
LEFT OUTER JOIN schulform sf ON (sf.Id = sg.SchulformId)
LEFT OUTER JOIN schulform nsf ON (nsf.Id = s.NachSchulformId)
LEFT OUTER JOIN herkunft h ON (h.Id = s.HerkunftId)
LEFT OUTER JOIN person leh1 ON (leh1.Id = g.LehrerId1)
LEFT OUTER JOIN person leh2 ON (leh2.Id = g.LehrerId2)
LEFT OUTER JOIN foerderung f ON (f.id = ja.FoerderungId)
LEFT OUTER JOIN profil pr ON (pr.id = ja.ProfilId)
LEFT OUTER JOIN profil pr2 ON (pr2.id = ja.Profil2Id)
LEFT OUTER JOIN lehrmittelausleihe la ON (la.Id = ja.LehrmittelausleiheId)
LEFT OUTER JOIN landiso gebli ON (gebli.Id = s.GeburtslandId)
LEFT OUTER JOIN land gebl ON (gebl.Id = gebli.LandId)
LEFT OUTER JOIN krankenkasse k ON (k.Id = s.KrankenkasseId)
LEFT OUTER JOIN konfession knf ON (knf.Id = p.KonfessionId)
LEFT OUTER JOIN landiso stai ON (stai.Id = p.StaatsangehoerigkeitId)
LEFT OUTER JOIN land sta ON (sta.Id = stai.LandId)
LEFT OUTER JOIN bild b ON (b.Id = p.Id)
LEFT OUTER JOIN abschlussart aa ON (aa.Id = s.AbschlussId)
LEFT OUTER JOIN adresse a ON (a.PersonId = p.Id AND a.Hauptwohnsitz = 1)
LEFT OUTER JOIN ort o ON (o.Id = a.OrtId)
LEFT OUTER JOIN adresse a2 ON (a2.PersonId = p.Id AND a2.Hauptwohnsitz = 2)
LEFT OUTER JOIN ort o2 ON (o2.Id = a2.OrtId)
LEFT OUTER JOIN nachbarschulen na1 ON (s.ElternEntscheidung = na1.Id)
LEFT OUTER JOIN nachbarschulen na2 ON (s.ElternWunsch = na2.Id)
LEFT OUTER JOIN sprache sp ON (sp.id = s.verkehrsspracheId)
LEFT OUTER JOIN schuelerverantwortlicher sv1 ON (sv1.SchuelerId = s.Id AND sv1.VerantwortlicherId = 2 * s.Id)
LEFT OUTER JOIN verantwortlicher v1 ON (v1.Id = sv1.VerantwortlicherId)
LEFT OUTER JOIN person vp ON (vp.Id = v1.Id)
LEFT OUTER JOIN adresse va1 ON (va1.PersonId = v1.Id AND va1.Hauptwohnsitz = 1)
LEFT OUTER JOIN ort vo1 ON (vo1.Id = va1.OrtId)
LEFT OUTER JOIN kontakt vkt1 ON (vkt1.PersonId = v1.Id AND vkt1.Art = 0 AND vkt1.Hauptkontakt = 1)
LEFT OUTER JOIN kontakt vktz1 ON (vktz1.PersonId = v1.Id AND vktz1.Art = 0 AND vktz1.Hauptkontakt = 0)
LEFT OUTER JOIN kontakt vkm1 ON (vkm1.PersonId = v1.Id AND vkm1.Art = 1)
LEFT OUTER JOIN kontakt vkb1 ON (vkb1.PersonId = v1.Id AND vkb1.Art = 2)
LEFT OUTER JOIN kontakt vkf1 ON (vkf1.PersonId = v1.Id AND vkf1.Art = 3)
LEFT OUTER JOIN schuelerverantwortlicher sv2 ON (sv2.SchuelerId = s.Id AND sv2.VerantwortlicherId = 2 * s.Id +
    1)
LEFT OUTER JOIN verantwortlicher v2 ON (v2.Id = sv2.VerantwortlicherId)
LEFT OUTER JOIN person vp2 ON (vp2.Id = v2.Id)
LEFT OUTER JOIN adresse va2 ON (va2.PersonId = v2.Id AND va2.Hauptwohnsitz = 1)
LEFT OUTER JOIN ort vo2 ON (vo2.Id = va2.OrtId)
LEFT OUTER JOIN kontakt vkt2 ON (vkt2.PersonId = v2.Id AND vkt2.Art = 0 AND vkt2.Hauptkontakt = 1)
LEFT OUTER JOIN kontakt vktz2 ON (vktz2.PersonId = v2.Id AND vktz2.Art = 0 AND vktz2.Hauptkontakt = 0)
LEFT OUTER JOIN kontakt vkm2 ON (vkm2.PersonId = v2.Id AND vkm2.Art = 1)
LEFT OUTER JOIN kontakt vkb2 ON (vkb2.PersonId = v2.Id AND vkb2.Art = 2)
LEFT OUTER JOIN kontakt vkf2 ON (vkf2.PersonId = v2.Id AND vkf2.Art = 3)
LEFT OUTER JOIN jgdsonderpaed jsp ON (jsp.JahrgangsdatenId = ja.Id)
LEFT OUTER JOIN sonderpaed spx ON (spx.Id = jsp.SonderpaedID)
LEFT OUTER JOIN kontakt kt ON (kt.PersonId = p.Id AND kt.Art = 0 AND kt.Hauptkontakt = 1)
LEFT OUTER JOIN kontakt kt2 ON (kt2.PersonId = p.Id AND kt2.Art = 0 AND kt2.Hauptkontakt = 0)
LEFT OUTER JOIN kontakt km ON (km.PersonId = p.Id AND km.Art = 1)
LEFT OUTER JOIN kontakt kb ON (kb.PersonId = p.Id AND kb.Art = 2)
LEFT OUTER JOIN kontakt kf ON (kf.PersonId = p.Id AND kf.Art = 3)
Where
 ( -- Gr_Begin
%1
 ) -- Gr_End
 and ( ja.Status = 0 )
 and p.id NOT IN (
SELECT DISTINCT bv.schuelerid FROM befristetervorgang bv
WHERE (bv.Vorgang COLLATE utf8mb4_bin REGEXP
    '[Ss][Cc][Hh]ü[Ll][Ee][Rr][Aa][Uu][Ss][Tt][Aa][Uu][Ss][Cc][Hh]|[Aa][Uu][Ss][Ll][Aa][Nn][Dd]|'
    '[Aa][Bb][Ww][Ee][Ss][Ee][Nn][Hh][Ee][Ii][Tt]|[Bb][Ee][Uu][Rr][Ll][Aa][Uu][Bb][Uu][Nn][Gg]') and
    date(ifnull(bv.Von, '1899-12-30')) <= curdate() and curdate() <= greatest(date(ifnull(bv.Von, '1899-12-30')), date(ifnull(bv.Bis, '1899-12-30')))
AND bv.schuelerid = p.id )
)sql";

// The report dialog's order by surname.
const char* const kNamensfolge = " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerNachname, SchuelerRufname ";

// Times one run of the baseline in seconds, from connecting to the last row fetched. A `gruppe`
// other than 0 selects that group and leaves `jahr` unused; 0 selects the whole year `jahr`.
// `sort` is a bare column list without the ORDER BY keyword, and an empty one leaves the rows in
// the server's order. It throws when the result cannot serve as a comparison, and main turns that
// into exit code 1.
double PlainSelect(const TSqlConnectionParams& params, int jahr, int gruppe, const QString& sort = QString()) {
    // The clock starts before the connection is opened, because ReportView also counts its
    // connect. Moving it below Open would make the baseline cheaper than the run it is compared
    // with.
    const auto start = Clock::now();
    TSqlConnection connection;
    connection.Open(params);
    TSqlQuery query(connection);
    // The condition replaces the one `%1` of the SQL text: group 7 gives ` (g.Id=7) `, group 0
    // with year 3 gives ` (sj.Id=3) `. It has to stay on a line of its own there, since the
    // markers around it are `--` comments that run to the end of their line. `sort` must begin
    // with a blank, as kNamensfolge does, or its first column would run into the words ORDER BY.
    // Its names are column aliases of the SELECT list, which MySQL accepts in ORDER BY.
    query.SetSQL(
        QString::fromUtf8(kBaselineSql)
            .arg(gruppe ? QStringLiteral(" (g.Id=%1) ").arg(gruppe) : QStringLiteral(" (sj.Id=%1) ").arg(jahr)) +
        (sort.isEmpty() ? QString() : QStringLiteral("\nORDER BY") + sort));
    // Executing the statement and fetching its rows both fall inside the measured time.
    query.Open();
    int zeilen = 0;
    // One field is read per row, just as ReportView does in its loop, so both sides of the ratio
    // do the same reading work for each row.
    for (; !query.Eof(); query.Next()) {
        (void)query.FieldValueByIndex(0);
        ++zeilen;
    }
    // An empty result would give a very short time and so a meaningless ratio. A wrong year or
    // group id ends the bench here instead of entering the medians.
    if (zeilen == 0)
        throw std::runtime_error("the baseline read no rows");
    // A lower bound for the width of the result, not its exact column count. If the SELECT list
    // were cut down, the baseline would carry less data than the view and the ratio would no
    // longer compare like with like.
    if (query.ColumnCount() < 150)
        throw std::runtime_error("the baseline does not deliver the view's columns");
    // The elapsed time is computed before the locals are destroyed, so tearing down the query and
    // the connection is not part of it. ReportView matches this by stopping its clock before
    // Disconnect.
    return Seit(start);
}

// A report run's build: connect (a new session without helper tables), the view for the selection, its rows.
double ReportView(const TSqlConnectionParams& params, int jahr, int gruppe, int& zeilen,
                  const QString& sort = QString()) {
    // Declared before the module that receives its address, so it is destroyed after the module.
    // Swapping the two declarations would leave the module with a dangling pointer during its own
    // destruction.
    TFilter filter;
    // The module gets a function that supplies the connection parameters. The lambda holds its own
    // copy of them, so it does not depend on the lifetime of the caller's reference.
    TReportDatenModul modul([params] { return params; });
    modul.SetFilterD(&filter);
    modul.SetSortFields(sort);
    // As a report run sets it at its start: templates ask for the helper tables they read beyond the view's own.
    modul.SetVerkoLeser(QStringList());
    // Creating the module and handing it the filter, the sort fields and the helper table list
    // stay outside the measurement. Connecting is inside it, as in PlainSelect.
    const auto start = Clock::now();
    modul.MyConnection().Connect();
    // One group, or every group of the current year (the school as its reports print it).
    modul.SetBerichtsFilter(
        QStringLiteral(" ( -- Gr_Begin\r\n (%1) \r\n ) -- Gr_End")
            .arg(gruppe ? QStringLiteral("g.Id=%1").arg(gruppe) : QStringLiteral("sj.Id=%1").arg(jahr)));
    // The assignment replaces the filter's whole condition list with this single entry instead of
    // appending to it. It has to happen before the view is opened, since a later change could not
    // affect the rows read below.
    filter.Conditions() = QStringList{filter.GetFeldConditions(false)};
    // Everything that shapes the view (connection, sort fields, selection, conditions) must be set
    // by now. The call leaves the rows ready in the module's own query, which the loop below
    // reads.
    modul.OpenVerkoSQLView(false, true);
    // The caller passes the same variable for run after run, so the count has to start again from
    // 0. Otherwise the second run for a group would report 50 instead of 25.
    zeilen = 0;
    // `q` is a reference to the query inside `modul`, not a copy, so the loop has to finish before
    // the module disconnects.
    for (TSqlQuery& q = modul.qryVerko(); !q.Eof(); q.Next()) {
        (void)q.FieldValueByIndex(0);
        ++zeilen;
    }
    // Taken before Disconnect, so the time ends with the last row read and leaves out closing the
    // session.
    const double sekunden = Seit(start);
    modul.MyConnection().Disconnect();
    return sekunden;
}

} // namespace

// For each size, builds a school, times the baseline and the view in three settings (one group,
// the whole school, the whole school in name order) and passes the medians to one collector per
// setting. The collectors print after the last size. The exit code is 1 when an exception such as
// a failed row check ends the run, otherwise 0; the measured times do not influence it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The three collectors live outside the loop over the sizes because each gathers one
    // measurement per size. The goals in their titles are plain text here; main does not compare
    // any time with them.
    verko::bench::TWachstum eineGruppe(QStringLiteral("report view of one group (goal <= 100 ms)"));
    // This is the collector for the whole school's times, not the school itself, which is called
    // `fixture` below.
    verko::bench::TWachstum schule(QStringLiteral("report view of the whole school (goal <= 3 x its SELECT)"));
    verko::bench::TWachstum geordnet(
        QStringLiteral("report view of the whole school in the name order (goal <= 3 x its ordered SELECT)"));
    try {
        // The name is compared as a whole, so the argument "2000" does not also select "2000x10".
        // Without an argument every size is measured.
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            // A size named as the argument ("2000", "2000x10") runs alone.
            if (argc > 1 && groesse.Name() != QString::fromLocal8Bit(argv[1]))
                continue;
            // A database of its own for each size, local to the loop body, so that no rows of a
            // smaller school are left in the tables of a larger one. Whatever connects through
            // `params` has to be finished before the iteration ends.
            verko::test::TestDatabase db;
            const verko::bench::TBenchSchule fixture = verko::bench::BaueSchule(db, groesse);
            const TSqlConnectionParams params = verko::test::SqlParamsFor(db);
            // The last school year of the fixture serves as the current one. With ten years kept,
            // the nine before it only add rows to the tables, not to the expected result.
            const int jahr = fixture.Schuljahre.last();
            // A group from the middle of the list, so its rows are not at the edge of the tables:
            // with 20 groups the index is 10. Integer division keeps the index in range for any
            // list that is not empty.
            const int gruppe = fixture.Gruppen[fixture.Gruppen.size() / 2];
            // Seconds per run, in pairs of view and baseline. They are created anew for each size,
            // so a median does not mix runs from different schools.
            std::vector<double> eine, eineBasis, alle, alleBasis, sortiert, sortiertBasis;
            // Shared by all three loops and overwritten by each ReportView call; after the loops
            // it holds the count of the last ordered run.
            int zeilen = 0;
            // Baseline and view take turns instead of running in two blocks, so a change in the
            // machine's load or in the server's caches touches both series. With five runs, one or
            // two slow ones do not move the median to their own value.
            for (int lauf = 0; lauf < 5; ++lauf) {
                eineBasis.push_back(PlainSelect(params, jahr, gruppe));
                eine.push_back(ReportView(params, jahr, gruppe, zeilen));
                // The fixture puts 25 pupils into a group. A selection that did not take effect
                // would give the whole school, and a join that doubled rows would give more than
                // 25; in both cases the time would belong to a different amount of work.
                if (zeilen != 25)
                    throw std::runtime_error("one group's view did not give its 25 pupils");
            }
            // Group 0 switches both functions to the condition on the school year. Three runs are
            // still an odd number, so the median is a time that was really measured.
            for (int lauf = 0; lauf < 3; ++lauf) {
                alleBasis.push_back(PlainSelect(params, jahr, 0));
                alle.push_back(ReportView(params, jahr, 0, zeilen));
                // `groesse.Schueler` counts the pupils of one year. At 2,000 pupils with ten years
                // kept the view must still give 2,000 rows; more would mean that records of former
                // years had slipped in.
                if (zeilen != groesse.Schueler)
                    throw std::runtime_error("the school's view did not give the current year's pupils");
            }
            // The same column list goes to the baseline's ORDER BY and to the module's sort
            // fields, so both sides sort by grade, group, surname and first name. A change to the
            // order therefore has to be made only in kNamensfolge.
            const QString namensfolge = QString::fromLatin1(kNamensfolge);
            for (int lauf = 0; lauf < 3; ++lauf) {
                sortiertBasis.push_back(PlainSelect(params, jahr, 0, namensfolge));
                sortiert.push_back(ReportView(params, jahr, 0, zeilen, namensfolge));
                // This checks the number of rows only, not their sequence: sorting must neither
                // lose nor add a pupil.
                if (zeilen != groesse.Schueler)
                    throw std::runtime_error("the ordered view did not give the current year's pupils");
            }
            // The view's median comes first and its baseline second, both in seconds. Swapping
            // them would turn the ratio upside down without any compiler message, as both are
            // doubles.
            eineGruppe.Messung(groesse, Median(eine), Median(eineBasis));
            schule.Messung(groesse, Median(alle), Median(alleBasis));
            geordnet.Messung(groesse, Median(sortiert), Median(sortiertBasis));
            // The medians are in seconds and are multiplied by 1000 for the output, so 0.042 is
            // printed as 42 ms. The row count comes from the last ordered run, but the checks
            // above have made sure that the unordered school runs gave the same number.
            std::printf("%s: one group %.0f ms (SELECT %.1f ms), whole school %.0f ms (SELECT %.0f ms, %d rows), in "
                        "the name order %.0f ms (SELECT %.0f ms)\n",
                        qPrintable(groesse.Name()), 1000 * Median(eine), 1000 * Median(eineBasis), 1000 * Median(alle),
                        1000 * Median(alleBasis), zeilen, 1000 * Median(sortiert), 1000 * Median(sortiertBasis));
            // Output to a pipe or a file is normally buffered in blocks. Flushing shows the line
            // of a finished size while the next school is still being built, and keeps it if a
            // later size fails.
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        // Failed row checks arrive here along with other standard exceptions, after the database
        // object of the current size has been destroyed by the unwinding. Returning at once skips
        // the three summaries, so only the lines of the sizes already finished remain.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Printed only after the loop, because the growth from size to size can be judged only once
    // all the measurements are in.
    eineGruppe.Drucken();
    schule.Drucken();
    geordnet.Drucken();
    return 0;
}
