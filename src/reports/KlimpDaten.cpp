/*
 * Collects pupil counts per group and grade from the school database and writes them as one run of
 * tagged, fixed-width fields per group. Vorbereiten stores the year, half-year and reference dates
 * that later queries bind, so it has to run first. OeffneGruppen then fills two temporary tables,
 * klimp and klimp_laufbahn, and opens the main list with one row per block. For a row of that
 * list, Zeile copies the row, OeffneZaehlungen opens the count queries for its group and grade,
 * and Block gathers their results. Schreibe drives this loop and hands the values to
 * SchreibeKlimpKopf and SchreibeKlimpBlock.
 */
#include "reports/KlimpDaten.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/Schuljahr.h"
#include "reports/FSPList.h"
#include "reports/StatistikFileWriter.h"
#include "reports/StatistikFortschritt.h"

#include <algorithm>

namespace {

// Replaced by the grade condition of a block. A year record without grade (NULL, or 0, which counts as none) is in
// its group's grade: each record is counted in exactly one block, and a group mixing records with and without
// grade is never counted twice.
const QString cWhere = QStringLiteral("%where_clause%");

// Grouping by the effective grade splits a mixed group into blocks. In a group of grade 5, records
// with NULL, 0 and 5 share one row whose Abw-Stufe is 5, and records with 6 form a second row.
// Abw-Stufe stays NULL when no record of the block has a grade of its own. HAVING drops blocks
// without a record of status 0. The religion columns split Anzahl without overlap: NULLIF turns an
// empty code into NULL, which NOT IN does not match, so it counts in leer and not in Sonstige.
const char* const cKlimpMainSQL = R"(DROP TEMPORARY TABLE IF EXISTS klimp;
CREATE TEMPORARY TABLE klimp (
    Id INT NOT NULL, Schulform VARCHAR(11) NOT NULL, Jahrgangsstufe INT NULL, `Abw-Stufe` INT NULL,
    Gruppe VARCHAR(32) NULL, StandortNr INT NOT NULL,
    `Päd. Einheit` TINYINT(1) NOT NULL, Eingangsstufe TINYINT(1) NOT NULL, Integrationsklasse TINYINT(1) NOT NULL,
    Sprachlernklasse TINYINT(1) NOT NULL,
    Anzahl INT NOT NULL, Weiblich INT NOT NULL, Evangelisch INT NOT NULL, Katholisch INT NOT NULL,
    Islamisch INT NOT NULL, Sonstige INT NOT NULL, Konfessionslos INT NOT NULL, `Keine Angabe` INT NOT NULL,
    leer INT NOT NULL, Abgaenger INT NOT NULL);
INSERT INTO klimp
SELECT g.Id, LPAD(sf.Kennzahl, 2, '0'), g.Jahrgangsstufe, MAX(NULLIF(j.Jahrgangsstufe, 0)), LEFT(g.Bezeichnung, 32),
       IFNULL(st.Nr, 0),
       IFNULL(sf.Kennzahl = 1 AND g.Jahrgangsstufe = 3 AND g.Kombiklasse <> 0, 0), g.Eingangsstufe <> 0,
       g.Integrationsklasse <> 0, g.Sprachlernklasse <> 0,
       COUNT(CASE WHEN j.Status = 0 THEN 1 END),
       COUNT(CASE WHEN j.Status = 0 AND p.Geschlecht = 'w' THEN 1 END),
       COUNT(CASE WHEN j.Status = 0 AND k.Kennzahl = '1' THEN 1 END),
       COUNT(CASE WHEN j.Status = 0 AND k.Kennzahl = '3' THEN 1 END),
       COUNT(CASE WHEN j.Status = 0 AND k.Kennzahl = '5' THEN 1 END),
       COUNT(CASE WHEN j.Status = 0 AND NULLIF(k.Kennzahl, '') NOT IN ('0', '1', '3', '5', '8') THEN 1 END),
       COUNT(CASE WHEN j.Status = 0 AND k.Kennzahl = '8' THEN 1 END),
       COUNT(CASE WHEN j.Status = 0 AND k.Kennzahl = '0' THEN 1 END),
       COUNT(CASE WHEN j.Status = 0 AND NULLIF(k.Kennzahl, '') IS NULL THEN 1 END),
       COUNT(CASE WHEN j.Status = 4 AND j.EndDatum IS NOT NULL THEN 1 END)
FROM gruppe g
    JOIN schulgliederung sg ON g.SchulgliederungId = sg.Id
    JOIN schuljahr sj ON sg.SchuljahrId = sj.Id
    JOIN schulform sf ON sg.SchulformId = sf.Id
    LEFT JOIN standort st ON g.StandortID = st.Id
    JOIN jahrgangsdaten j ON j.GruppeId = g.Id
    LEFT JOIN person p ON p.Id = j.SchuelerId
    LEFT JOIN konfession k ON p.KonfessionId = k.Id
WHERE sj.Bezeichnung = :SJ OR sj.Bezeichnung = :SJ4
GROUP BY g.Id, IFNULL(NULLIF(j.Jahrgangsstufe, 0), g.Jahrgangsstufe)
HAVING COUNT(CASE WHEN j.Status = 0 THEN 1 END) > 0;
SELECT * FROM klimp ORDER BY Schulform, Jahrgangsstufe, Gruppe, Id, `Abw-Stufe`)";

// The pupils of the group: its present year records with the grade condition; "%schueler%" in the texts below.
const char* const cSchueler = R"(jahrgangsdaten j
    JOIN gruppe g ON g.Id = j.GruppeId
    LEFT JOIN schueler s ON s.Id = j.SchuelerId
    LEFT JOIN person p ON p.Id = j.SchuelerId
    LEFT JOIN landiso li ON li.Id = p.StaatsangehoerigkeitId
    LEFT JOIN land la ON la.Id = li.LandId)";
// Brings %where_clause% into every text that uses %bedingung%, so Oeffne has to replace the grade
// placeholder after this one.
const char* const cSchuelerBedingung = "j.GruppeId = :GruppeId AND j.Status = 0 %where_clause%";

// Pupils per religion-type subject in half-year H: the enrolment's own subject or its course's.
const char* const cReligionSQL = R"(SELECT x.Fach AS Fach, COUNT(DISTINCT x.JId) AS Anzahl
FROM (SELECT j.Id AS JId, f.Kennzahl AS Fach
      FROM %schueler% STRAIGHT_JOIN belegung b ON b.JahrgangsdatenId = j.Id JOIN fach f ON f.Id = b.FachId
      WHERE %bedingung% AND (b.Von = :H OR b.Bis = :H)
      UNION
      SELECT j.Id, f.Kennzahl
      FROM %schueler% STRAIGHT_JOIN belegung b ON b.JahrgangsdatenId = j.Id JOIN kurs ku ON ku.Id = b.KursId
          JOIN fach f ON f.Id = ku.FachId
      WHERE %bedingung% AND (b.Von = :H OR b.Bis = :H)) x
WHERE x.Fach IN ('RE', 'RK', 'WN', 'PL', 'IS', 'KR')
GROUP BY x.Fach
ORDER BY x.Fach)";

// Counts pupils without any of the six subjects in half-year H. The enrolment's own subject goes
// before its course's through IFNULL. SET STATEMENT limits the optimizer switch to this one
// statement, so that the server keeps the correlated NOT EXISTS as written instead of turning it
// into an IN subquery.
const char* const cKeinReligionSQL = R"(SET STATEMENT optimizer_switch = 'exists_to_in=off' FOR SELECT COUNT(*) AS Anzahl
FROM %schueler%
WHERE %bedingung% AND NOT EXISTS (
    SELECT 1 FROM belegung b LEFT JOIN kurs ku ON ku.Id = b.KursId
        JOIN fach f ON f.Id = IFNULL(b.FachId, ku.FachId)
    WHERE b.JahrgangsdatenId = j.Id AND (b.Von = :H OR b.Bis = :H)
        AND f.Kennzahl IN ('RE', 'RK', 'KR', 'WN', 'IS', 'PL')))";

// The career records of the running year and of the year before, read once from the career view into an indexed
// table: the view unites two selections and cannot be merged into a statement, so every statement that read it
// built it whole again, for every group.
const char* const cLaufbahnSQL = R"(DROP TEMPORARY TABLE IF EXISTS klimp_laufbahn;
CREATE TEMPORARY TABLE klimp_laufbahn (KEY Ix_SchuelerId (SchuelerId))
SELECT * FROM laufbahndaten WHERE Schuljahr = :SJ OR Schuljahr LIKE :P)";

// A previous-year career record of the pupil of j with the latest end date (a missing end date as the earliest);
// "%lb%" is the further condition on it.
const char* const cVorjahr = R"(EXISTS (SELECT 1 FROM klimp_laufbahn l
    WHERE l.SchuelerId = j.SchuelerId AND l.Schuljahr LIKE :P AND %lb%
        AND IFNULL(l.Enddatum, '1000-01-01') = (SELECT MAX(IFNULL(l2.Enddatum, '1000-01-01')) FROM klimp_laufbahn l2
                                                WHERE l2.SchuelerId = j.SchuelerId AND l2.Schuljahr LIKE :P)))";

// Section WJG without the fields 5 to 7 (religion-type subjects) and 13 to 22 (leavers, arrivals): one row,
// each pupil counted once.
const char* const cWeitereSQL = R"(SELECT
    COUNT(CASE WHEN x.NDH THEN 1 END) AS `Nichtdeutsche Herkunft`,
    COUNT(CASE WHEN x.NDH AND x.W THEN 1 END) AS `Nichtdeutsche Herkunft weiblich`,
    COUNT(CASE WHEN x.NDH AND x.FD THEN 1 END) AS `Förderbedarf Deutsch`,
    COUNT(CASE WHEN x.NDH AND x.FD AND x.W THEN 1 END) AS `Förderbedarf Deutsch weiblich`,
    COUNT(CASE WHEN x.Stufe = 5 AND x.Empfehlung = 3 AND NOT x.VjGleich THEN 1 END) AS `Empfehlung Gymnasium`,
    COUNT(CASE WHEN x.Stufe = 5 AND x.Empfehlung = 2 AND NOT x.VjGleich THEN 1 END) AS `Empfehlung Realschule`,
    COUNT(CASE WHEN x.Stufe = 5 AND x.Empfehlung = 1 AND NOT x.VjGleich THEN 1 END) AS `Empfehlung Hauptschule`,
    COUNT(CASE WHEN x.Wiederholer THEN 1 END) AS Wiederholer,
    COUNT(CASE WHEN x.Stufe = 5 AND x.Empfehlung NOT IN (0, 1, 2, 3) AND NOT x.VjGleich THEN 1 END)
        AS `Sonstige Zugänge`
FROM (SELECT g.Jahrgangsstufe AS Stufe, IFNULL(s.Empfehlung, 0) AS Empfehlung,
          IFNULL(p.Geschlecht = 'w', 0) AS W, j.FoerderbedarfDeutschAb IS NOT NULL AS FD,
          s.VerkehrsspracheId IS NOT NULL OR IFNULL(la.Kennzahl NOT IN ('000', '151', '141'), 0) AS NDH,
          %vjgleich% AS VjGleich, %wiederholer% AS Wiederholer
      FROM %schueler% WHERE %bedingung%) x)";

// Leavers to and arrivals from the school kinds in the reporting window: year records in any status.
const char* const cAbgaengerSQL = R"(SELECT
    COUNT(CASE WHEN s.NachSchule LIKE 'HS%' THEN 1 END) AS HS,
    COUNT(CASE WHEN s.NachSchule LIKE 'RS%' THEN 1 END) AS RS,
    COUNT(CASE WHEN s.NachSchule LIKE 'GY%' THEN 1 END) AS GY,
    COUNT(CASE WHEN s.NachSchule LIKE 'IGS%' THEN 1 END) AS IGS,
    COUNT(CASE WHEN s.NachSchule LIKE 'FöS%' THEN 1 END) AS `FöS`,
    COUNT(CASE WHEN s.NachSchule LIKE 'OBS%' THEN 1 END) AS OBS
FROM jahrgangsdaten j JOIN schueler s ON s.Id = j.SchuelerId
WHERE j.GruppeId = :GruppeId %where_clause%
    AND s.Abgangsdatum > :LetzterStichtag AND s.Abgangsdatum < :Stichtag)";
// Block reads this result and the one of cAbgaengerSQL by column position in the same loop, so
// both need the same column order: the first five go to WJG, the sixth, OBS, to ZJG. Both window
// limits are exclusive: a date equal to either reference date is not counted.
const char* const cZugaengerSQL = R"(SELECT
    COUNT(CASE WHEN s.VonSchule LIKE 'HS%' THEN 1 END) AS HS,
    COUNT(CASE WHEN s.VonSchule LIKE 'RS%' THEN 1 END) AS RS,
    COUNT(CASE WHEN s.VonSchule LIKE 'GY%' THEN 1 END) AS GY,
    COUNT(CASE WHEN s.VonSchule LIKE 'IGS%' THEN 1 END) AS IGS,
    COUNT(CASE WHEN s.VonSchule LIKE 'FöS%' THEN 1 END) AS `FöS`,
    COUNT(CASE WHEN s.VonSchule LIKE 'OBS%' THEN 1 END) AS OBS
FROM jahrgangsdaten j JOIN schueler s ON s.Id = j.SchuelerId
WHERE j.GruppeId = :GruppeId %where_clause%
    AND s.Aufnahmedatum > :LetzterStichtag AND s.Aufnahmedatum < :Stichtag)";

// Special-needs entries per catalogue entry.
const char* const cZusatzSQL = R"(SELECT sp.Bezeichnung AS Bezeichnung, COUNT(x.Id) AS Anzahl
FROM sonderpaed sp
    LEFT JOIN (SELECT js.Id, js.SonderpaedID FROM jahrgangsdaten j
                   STRAIGHT_JOIN jgdsonderpaed js ON js.JahrgangsdatenID = j.Id
               WHERE %bedingung%) x ON x.SonderpaedID = sp.Id
GROUP BY sp.Id, sp.Bezeichnung
ORDER BY sp.Bezeichnung, sp.Id)";

// Pupils without a birth date are not dropped: YEAR gives NULL for them, and they form one group
// that sorts before the years.
const char* const cGeburtSQL = R"(SELECT YEAR(p.Geburtsdatum) AS Schluessel, COUNT(*) AS Anzahl,
    COUNT(CASE WHEN p.Geschlecht = 'w' THEN 1 END) AS Weiblich
FROM %schueler% WHERE %bedingung%
GROUP BY YEAR(p.Geburtsdatum)
ORDER BY Schluessel)";

// Pupils without a country and those with '000' are left out. Grouping is by the country's key
// alone, so MIN picks one name should several countries share a key. The largest counts come
// first, and equal counts are ordered by key, which keeps the output order stable.
const char* const cStaatenSQL = R"(SELECT la.Kennzahl AS Schluessel, COUNT(*) AS Anzahl,
    COUNT(CASE WHEN p.Geschlecht = 'w' THEN 1 END) AS Weiblich, MIN(la.Bezeichnung) AS Bezeichnung
FROM %schueler% WHERE %bedingung% AND la.Kennzahl IS NOT NULL AND la.Kennzahl <> '000'
GROUP BY la.Kennzahl
ORDER BY Anzahl DESC, Schluessel)";

// Per pupil what the four stages of the origin key read.
const char* const cHerkunftSQL = R"(SELECT j.Id AS Id, IFNULL(p.Geschlecht = 'w', 0) AS Weiblich,
    la.Kennzahl AS Land, s.HerkunftId AS HerkunftId, h.Kennzahl AS Herkunft, s.VonSchule AS VonSchule,
    (SELECT l.Status FROM klimp_laufbahn l WHERE l.SchuelerId = j.SchuelerId AND l.Schuljahr = :SJ
     ORDER BY IFNULL(l.Enddatum, '1000-01-01') DESC, l.Status IN (5, 6, 7) DESC, l.Id LIMIT 1) AS AktStatus,
    (SELECT l.SGL FROM klimp_laufbahn l WHERE l.SchuelerId = j.SchuelerId AND l.Schuljahr = :SJ
     ORDER BY IFNULL(l.Enddatum, '1000-01-01') DESC, l.Status IN (5, 6, 7) DESC, l.Id LIMIT 1) AS AktSGL,
    (SELECT l.Status FROM klimp_laufbahn l WHERE l.SchuelerId = j.SchuelerId AND l.Schuljahr LIKE :P
     ORDER BY IFNULL(l.Enddatum, '1000-01-01') DESC, l.Id LIMIT 1) AS VjStatus,
    (SELECT l.SGL FROM klimp_laufbahn l WHERE l.SchuelerId = j.SchuelerId AND l.Schuljahr LIKE :P
     ORDER BY IFNULL(l.Enddatum, '1000-01-01') DESC, l.Id LIMIT 1) AS VjSGL
FROM %schueler% LEFT JOIN herkunft h ON h.Id = s.HerkunftId
WHERE %bedingung%
ORDER BY j.Id)";

// Herkuenfte uses these keys as the list of permitted results: a key that is absent here is not
// counted.
const char* const cHerkunftKatalogSQL = "SELECT Kennzahl, Bezeichnung FROM herkunft ORDER BY Kennzahl, Id";

// Language subjects: heritage-language instruction without course, and subjects with their language type.
const char* const cFremdSQL = R"(SELECT fs.Kennzahl AS Schluessel, COUNT(*) AS Anzahl,
    COUNT(CASE WHEN p.Geschlecht = 'w' THEN 1 END) AS Weiblich, fs.Bezeichnung AS Bezeichnung
FROM %schueler% STRAIGHT_JOIN belegung b ON b.JahrgangsdatenId = j.Id
    JOIN fremdsprachen fs ON fs.FachId = b.FachId AND fs.Fremdsprachentyp = 4
WHERE %bedingung% AND (b.Von = :H OR b.Bis = :H) AND b.KursId IS NULL AND b.FremdsprachenTyp = 0
GROUP BY fs.Kennzahl, fs.Bezeichnung
UNION
SELECT fs.Kennzahl, COUNT(*), COUNT(CASE WHEN p.Geschlecht = 'w' THEN 1 END), fs.Bezeichnung
FROM %schueler% STRAIGHT_JOIN belegung b ON b.JahrgangsdatenId = j.Id
    JOIN fremdsprachen fs ON fs.FachId = b.FachId AND fs.Fremdsprachentyp = b.FremdsprachenTyp
WHERE %bedingung% AND (b.Von = :H OR b.Bis = :H)
GROUP BY fs.Kennzahl, fs.Bezeichnung)";

// Course-language enrolments, one row each; Schluessel is NULL when the course's subject has no language row.
const char* const cFremd1SQL = R"(SELECT b.Id AS BelegungId, fs.Kennzahl AS Schluessel,
    IFNULL(p.Geschlecht = 'w', 0) AS Weiblich, fs.Bezeichnung AS Bezeichnung, b.Art AS Art,
    b.FremdsprachenTyp AS FremdsprachenTyp
FROM %schueler% STRAIGHT_JOIN belegung b ON b.JahrgangsdatenId = j.Id JOIN kurs ku ON ku.Id = b.KursId
    LEFT JOIN fremdsprachen fs ON fs.FachId = ku.FachId AND fs.Fremdsprachentyp = b.FremdsprachenTyp
WHERE %bedingung% AND (b.Von = :H OR b.Bis = :H) AND b.FremdsprachenTyp > 0
ORDER BY b.Id)";

// Counts the school years whose name fits the previous-year pattern. Vorbereiten sets the text and
// the pattern but leaves the query closed.
const char* const cTestVorjahrSQL = "SELECT COUNT(*) AS Anzahl FROM schuljahr WHERE Bezeichnung LIKE :P";

// Outer joins, because an enrolment may have only a subject or only a course; the row must come
// back in both cases so that SprachkursText can choose.
const char* const cSprachkursNamenSQL = R"(SELECT f.Bezeichnung AS Fach, ku.Bezeichnung AS Kurs
FROM belegung b LEFT JOIN fach f ON f.Id = b.FachId LEFT JOIN kurs ku ON ku.Id = b.KursId
WHERE b.Id = :BelegungId)";

// The position decides the output field: entry i is added to ZJG[2 + i], so "LE" goes to ZJG[2]
// and "GE" to ZJG[8]. Reordering the list moves counts to other fields of the file.
const char* const cFoerderSchwerpunkte[] = {"LE", "SR", "ES", "HÖ", "SE", "KM", "GE"};

bool In(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

// Derives the two-digit origin key from the status and school-form code of a career record.
// Promotion-type statuses give the group number itself, repeat-type ones the group number plus 10:
// code 11 lies in group 3, so status 2 gives "03" and status 6 gives "13". An empty result means
// no key; Herkuenfte then counts the pupil nowhere.
QString KlimpHerkunftAusLaufbahn(int status, std::optional<int> sgl, bool deutsch) {
    if (!sgl)
        return QString();
    const int s = *sgl;
    // The offset of the school-form group: 1 .. 7 for the codes of this table, 0 for none.
    int gruppe = 0;
    // The code lists do not overlap, so the order of the tests has no effect. A code added to two
    // lists would silently take the first.
    if (s == 1)
        gruppe = 1;
    else if (In(s, {40, 41, 42, 43}))
        gruppe = 2;
    else if (In(s, {11, 16}))
        gruppe = 3;
    else if (In(s, {12, 17}))
        gruppe = 4;
    else if (In(s, {13, 18, 19, 23, 28, 29, 30}))
        gruppe = 5;
    else if (In(s, {4, 10, 14, 24}))
        gruppe = 6;
    else if (s >= 60 && s <= 69)
        gruppe = 7;
    // The two flags exclude each other and together cover 0 to 12. For a status outside that range
    // both are false, and a code with a group then falls through to the empty result.
    const bool versetzt = (status >= 0 && status <= 4) || (status >= 8 && status <= 12);
    const bool wiederholt = status >= 5 && status <= 7;
    // Padded to two digits, since the key is looked up as text among the catalogue keys: group 3
    // has to become "03", not "3".
    if (gruppe && versetzt)
        return QStringLiteral("%1").arg(gruppe, 2, 10, QLatin1Char('0'));
    // Code 90 belongs to no group and is accepted only with status 1 to 4. Status 0, although it
    // sets versetzt, gives no key here.
    if (s == 90 && status >= 1 && status <= 4)
        return QStringLiteral("09");
    // Needs no padding: the groups 1 to 7 give 11 to 17.
    if (gruppe && wiederholt)
        return QString::number(10 + gruppe);
    // For these codes the status is not looked at; only the nationality flag decides between the
    // two keys.
    if (In(s, {0, 51, 52, 53, 54, 55, 56}))
        return deutsch ? QStringLiteral("60") : QStringLiteral("90");
    return QString();
}

// Takes the key of the first prefix that the text starts with and an empty string if none fits. No
// prefix in the table is the beginning of another, so their order does not matter now; a shorter
// one, such as "AUS", would have to stand after the longer ones. The literals are decoded as UTF-8
// because some contain umlauts.
QString KlimpHerkunftAusVonSchule(const QString& vonSchule) {
    static const std::pair<const char*, const char*> cPraefixe[] = {
        {"GS", "01"},      {"HS", "03"},     {"RS", "04"},      {"GY", "05"},      {"IGS", "06"},
        {"FÖS", "07"},     {"BBS", "09"},    {"SONDER", "07"},  {"AUSVOR", "90"},  {"AUSFÖR", "60"},
        {"AUSLAND", "20"}, {"SCHUKI", "30"}, {"VORDEU", "40"},  {"FRIDEU", "50"},  {"SPÄTDEU", "60"},
        {"VORAUS", "70"},  {"FRIAUS", "80"}, {"SPÄTAUS", "90"}, {"SONSTIGE", "30"}};
    for (const auto& [praefix, schluessel] : cPraefixe) {
        if (vonSchule.startsWith(QString::fromUtf8(praefix)))
            return QString::fromLatin1(schluessel);
    }
    return QString();
}

// Builds the LIKE pattern for the previous school year. Only the last two digits before the slash
// are fixed, so it fits short and long names alike: a start year of 2008 gives "%07/%", which
// matches "07/08" as well as "2007/2008". Going through the full year makes the turn of the
// century work: 2000 gives "%99/%".
QString KlimpVorjahresMuster(const QString& schuljahr) {
    const int start = TSchuljahr::Jahr4Stellen(TSchuljahr::TranslateBezeichnung(schuljahr));
    return QStringLiteral("%") + QStringLiteral("%1").arg((start - 1) % 100, 2, 10, QLatin1Char('0')) +
           QStringLiteral("/%");
}

// Writes the previous year's name in the form of the given one, judged by its length. With start
// year 2000, a name of fewer than 8 characters gives "99/00", a longer one "1999/2000". A mixed
// form such as "2000/01" has 7 characters and so gets the short form.
QString KlimpVorjahresName(const QString& schuljahr) {
    const int start = TSchuljahr::Jahr4Stellen(TSchuljahr::TranslateBezeichnung(schuljahr));
    if (schuljahr.length() < 8)
        return QStringLiteral("%1/%2")
            .arg((start - 1) % 100, 2, 10, QLatin1Char('0'))
            .arg(start % 100, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1/%2").arg(start - 1, 2, 10, QLatin1Char('0')).arg(start, 2, 10, QLatin1Char('0'));
}

// Writes the part that stands once per group, in front of its blocks. Order and widths are the
// record layout, so a change here shifts everything that follows on the line. The line break is
// left to Schreibe.
void SchreibeKlimpKopf(TStatistikFileWriter& writer, const TKlimpZeile& zeile) {
    writer.Write(zeile.Schulform, 2, true);
    writer.Write(zeile.Gruppe, 10);
    writer.Write(zeile.StandortNr, 1, false);
    writer.Write(zeile.PaedEinheit);
    writer.Write(zeile.Eingangsstufe);
    writer.Write(zeile.Integrationsklasse);
    writer.Write(zeile.Sprachlernklasse);
    writer.Skip(1);
}

// Writes one grade block behind the group's head. The JG, WJG and ZJG parts appear once with a
// fixed number of fields; after them come the ZBS, STA, FSP and GEB entries, each with its own tag
// and as many as the lists hold, so an empty list leaves no trace. No line break is written,
// because further blocks of the same group may follow on the line.
void SchreibeKlimpBlock(TStatistikFileWriter& writer, const TKlimpZeile& zeile, const TKlimpBlock& block) {
    writer.Write("JG");
    writer.Write(zeile.Stufe, 2, true);
    writer.Write(zeile.Anzahl, 4, false);
    writer.Skip(8);
    // The first five values come from the main list through Zeile, the last four from the subject
    // queries through Block. The former count the recorded confession, the latter enrolments in
    // the half-year, so the two sets need not agree.
    for (int anzahl : {zeile.Evangelisch, zeile.Katholisch, zeile.Islamisch, zeile.Sonstige, zeile.Konfessionslos,
                       block.RE, block.RK, block.WN, block.KeinReligion})
        writer.Write(anzahl, 4, false);
    writer.Skip(18);
    writer.Write("WJG");
    // Written in index order, so index i of the array is field i + 1 of the section; Block has to
    // place its values accordingly.
    for (int anzahl : block.WJG)
        writer.Write(anzahl, 4, false);
    writer.Write("ZJG");
    for (int anzahl : block.ZJG)
        writer.Write(anzahl, 4, false);
    for (const TKlimpEintrag& e : block.ZBS) {
        writer.Write("ZBS");
        writer.Write(e.Schluessel, 2);
        writer.Write(e.Anzahl, 4, false);
        writer.Write(e.Weiblich, 4, false);
    }
    for (const TKlimpEintrag& e : block.STA) {
        writer.Write("STA");
        writer.Write(e.Schluessel, 3);
        writer.Write(e.Anzahl, 4, false);
        writer.Write(e.Weiblich, 4, false);
    }
    // Unlike the other three lists, these entries have no count of female pupils.
    for (const auto& [schluessel, anzahl] : block.FSP) {
        writer.Write("FSP");
        // Left-aligned like text fields, but a longer number keeps all its digits.
        writer.Write(QString::number(schluessel).leftJustified(2));
        writer.Write(QString::number(anzahl).leftJustified(4));
    }
    for (const TKlimpEintrag& e : block.GEB) {
        writer.Write("GEB");
        writer.Write(e.Schluessel, 4);
        writer.Write(e.Anzahl, 4, false);
        writer.Write(e.Weiblich, 4, false);
    }
}

// Creates the query objects at once, so the other methods and Close can use them without null
// checks. No SQL is set or run here. A new query member belongs in this list and in the one in
// Close.
TKlimpDaten::TKlimpDaten(TSqlConnection& connection) : FConnection(connection) {
    for (auto* query : {&FMain, &FReligion, &FKeinReligion, &FStaaten, &FGeburt, &FFremd, &FFremd1, &FHerkunft,
                        &FHerkunftKatalog, &FAbgaenger, &FZugaenger, &FWeitere, &FZusatz, &FTestVorjahr})
        *query = std::make_unique<TSqlQuery>(connection);
}

// Defined here because TSqlQuery is a complete type at this point, as deleting the owned queries
// requires.
TKlimpDaten::~TKlimpDaten() = default;

// Stores the values that the queries bind. Binding happens when a query is opened, so a query that
// is already open keeps its old values until it is opened again.
void TKlimpDaten::Vorbereiten(const QString& sj, const QString& sj4, int h, TDateTime heute) {
    FSJ = sj;
    FSJ4 = sj4;
    FH = h;
    FP = KlimpVorjahresMuster(sj);
    // klimp_laufbahn holds only rows of the year it was read for. Without this reset,
    // OeffneZaehlungen would go on using the previous year's table after a change of year.
    FLaufbahnGelesen = false;
    FLetzterStichtag = statistik::LetzterStichtag(heute);
    FStichtag = statistik::Stichtag(heute);
    FTestVorjahr->SetSQL(QString::fromUtf8(cTestVorjahrSQL));
    FTestVorjahr->SetParamAsString(QStringLiteral("P"), FP);
}

// Fills the temporary career table. It exists only on this connection, so the queries that read it
// have to run on the same one.
void TKlimpDaten::LiesLaufbahn() {
    TSqlQuery query(FConnection);
    query.SetSQL(QString::fromUtf8(cLaufbahnSQL));
    query.SetParamAsString(QStringLiteral("SJ"), FSJ);
    query.SetParamAsString(QStringLiteral("P"), FP);
    query.ExecSQL();
    // Set after the statement has run, so that an exception leaves the flag false and the next
    // call reads again.
    FLaufbahnGelesen = true;
}

// The map's key is the column name from cGeburtSQL, its value the caption to show for it.
QHash<QString, QString> TKlimpDaten::GeburtsjahrgaengeLabels() {
    return {{QStringLiteral("Schluessel"), QStringLiteral("Jahrgang")}};
}

// Opens the main list. The career table is read anew here regardless of the flag, so opening the
// list again also picks up career records changed since the last time. OeffneZaehlungen reads it
// only if that has not yet happened.
void TKlimpDaten::OeffneGruppen() {
    FMain->Close();
    LiesLaufbahn();
    FMain->SetSQL(QString::fromUtf8(cKlimpMainSQL));
    FMain->SetParamAsString(QStringLiteral("SJ"), FSJ);
    FMain->SetParamAsString(QStringLiteral("SJ4"), FSJ4);
    FMain->Open();
}

// Copies the main list's current row without moving the cursor; the list must be open and stand on
// a row.
TKlimpZeile TKlimpDaten::Zeile() const {
    const TSqlQuery& q = *FMain;
    TKlimpZeile z;
    z.GruppeId = q.FieldAsInteger(QStringLiteral("Id"));
    // The column is text padded to two digits, such as '04', and becomes the number 4. Text that
    // is not a number gives 0.
    z.Schulform = q.FieldAsString(QStringLiteral("Schulform")).toInt();
    z.Gruppe = q.FieldAsString(QStringLiteral("Gruppe"));
    z.StandortNr = q.FieldAsInteger(QStringLiteral("StandortNr"));
    z.PaedEinheit = q.FieldAsInteger(QStringLiteral("Päd. Einheit")) != 0;
    z.Eingangsstufe = q.FieldAsInteger(QStringLiteral("Eingangsstufe")) != 0;
    z.Integrationsklasse = q.FieldAsInteger(QStringLiteral("Integrationsklasse")) != 0;
    z.Sprachlernklasse = q.FieldAsInteger(QStringLiteral("Sprachlernklasse")) != 0;
    // A NULL in Abw-Stufe says that none of the block's records has its own grade, so the group's
    // grade applies. In a group of grade 7, a block of records without grade gives 7, a block of
    // records with 8 gives 8.
    z.Stufe = q.FieldIsNull(QStringLiteral("Abw-Stufe")) ? q.FieldAsInteger(QStringLiteral("Jahrgangsstufe"))
                                                         : q.FieldAsInteger(QStringLiteral("Abw-Stufe"));
    z.Anzahl = q.FieldAsInteger(QStringLiteral("Anzahl"));
    z.Evangelisch = q.FieldAsInteger(QStringLiteral("Evangelisch"));
    z.Katholisch = q.FieldAsInteger(QStringLiteral("Katholisch"));
    z.Islamisch = q.FieldAsInteger(QStringLiteral("Islamisch"));
    z.Sonstige = q.FieldAsInteger(QStringLiteral("Sonstige"));
    z.Konfessionslos = q.FieldAsInteger(QStringLiteral("Konfessionslos"));
    return z;
}

// Expands the placeholders of a count query, binds the parameters and opens it. The inserted texts
// use the aliases j, g, s, p and la, so a query that uses them must define these itself or take
// them from %schueler%.
void TKlimpDaten::Oeffne(TSqlQuery& query, const char* sql, const QString& whereClause) {
    QString text = QString::fromUtf8(sql);
    // %lb% is filled in on a fresh copy of cVorjahr before insertion, because the two conditions
    // built from that text differ and may stand in the same query.
    text.replace(QStringLiteral("%vjgleich%"),
                 QString::fromUtf8(cVorjahr).replace(QStringLiteral("%lb%"),
                                                     QStringLiteral("l.Jahrgangsstufe = g.Jahrgangsstufe")));
    // The same test narrowed to status 5 to 7, so a pupil counted as Wiederholer also meets the
    // VjGleich condition.
    text.replace(
        QStringLiteral("%wiederholer%"),
        QString::fromUtf8(cVorjahr).replace(
            QStringLiteral("%lb%"), QStringLiteral("l.Jahrgangsstufe = g.Jahrgangsstufe AND l.Status IN (5, 6, 7)")));
    text.replace(QStringLiteral("%schueler%"), QString::fromUtf8(cSchueler));
    text.replace(QStringLiteral("%bedingung%"), QString::fromUtf8(cSchuelerBedingung));
    // Has to come after %bedingung%, whose text contains this placeholder. Replaced earlier, it
    // would stay in the SQL of the queries that receive it only through that text.
    text.replace(cWhere, whereClause);
    query.Close();
    query.SetSQL(text);
    // The queries use different subsets of the parameters, so a value is set only where the text
    // names it. cGeburtSQL, for example, has GruppeId alone, while cAbgaengerSQL also has the two
    // dates.
    const auto bind = [&query](const char* name, const auto& setter) {
        if (query.HasParam(QLatin1String(name)))
            setter(QLatin1String(name));
    };
    bind("GruppeId", [&](const QString& n) { query.SetParamAsInteger(n, FGruppeId); });
    bind("SJ", [&](const QString& n) { query.SetParamAsString(n, FSJ); });
    bind("P", [&](const QString& n) { query.SetParamAsString(n, FP); });
    bind("H", [&](const QString& n) { query.SetParamAsInteger(n, FH); });
    bind("LetzterStichtag", [&](const QString& n) { query.SetParamAsDateTime(n, FLetzterStichtag); });
    bind("Stichtag", [&](const QString& n) { query.SetParamAsDateTime(n, FStichtag); });
    query.Open();
}

// Opens the count queries for one block; Block reads them afterwards. An abwStufe of 0 stands for
// the group's own grade. The queries stay open until the next call or Close, so they describe one
// block at a time.
void TKlimpDaten::OeffneZaehlungen(int gruppeId, int abwStufe) {
    if (!FLaufbahnGelesen)
        LiesLaufbahn();
    // Must be set before the calls of Oeffne below, which bind it as GruppeId.
    FGruppeId = gruppeId;
    int gruppenStufe = 0;
    {
        // The grade is read from the table rather than from the main list, so the method also
        // works without an open list. If the group is not found, or has no grade, 0 remains.
        TSqlQuery gruppe(FConnection);
        gruppe.SetSQL(QStringLiteral("SELECT IFNULL(Jahrgangsstufe, 0) AS Stufe FROM gruppe WHERE Id = :Id"));
        gruppe.SetParamAsInteger(QStringLiteral("Id"), gruppeId);
        gruppe.Open();
        if (!gruppe.Eof())
            gruppenStufe = gruppe.FieldAsInteger(QStringLiteral("Stufe"));
    }
    // Mirrors the grouping of the main list, so that the counts cover the same records as the row.
    // For a group of grade 5, abwStufe 6 gives "IFNULL(NULLIF(j.Jahrgangsstufe, 0), 5) = 6", which
    // picks only records with 6. With abwStufe 0 the right side is 5, which picks records with
    // NULL, 0 or 5.
    const QString where = QStringLiteral("and IFNULL(NULLIF(j.Jahrgangsstufe, 0), %1) = %2")
                              .arg(gruppenStufe)
                              .arg(abwStufe != 0 ? abwStufe : gruppenStufe);
    Oeffne(*FReligion, cReligionSQL, where);
    Oeffne(*FKeinReligion, cKeinReligionSQL, where);
    Oeffne(*FWeitere, cWeitereSQL, where);
    Oeffne(*FAbgaenger, cAbgaengerSQL, where);
    Oeffne(*FZugaenger, cZugaengerSQL, where);
    Oeffne(*FZusatz, cZusatzSQL, where);
    Oeffne(*FGeburt, cGeburtSQL, where);
    Oeffne(*FStaaten, cStaatenSQL, where);
    Oeffne(*FHerkunft, cHerkunftSQL, where);
    Oeffne(*FFremd, cFremdSQL, where);
    Oeffne(*FFremd1, cFremd1SQL, where);
}

// Assigns one origin key to each pupil of the open FHerkunft query and counts per key. The result
// is sorted by key, since it comes from a std::map, and leaves out keys without pupils.
std::vector<TKlimpEintrag> TKlimpDaten::Herkuenfte() {
    FHerkunftKatalog->Close();
    FHerkunftKatalog->SetSQL(QString::fromUtf8(cHerkunftKatalogSQL));
    FHerkunftKatalog->Open();
    std::map<QString, TKlimpEintrag> zaehler;
    for (FHerkunftKatalog->First(); !FHerkunftKatalog->Eof(); FHerkunftKatalog->Next()) {
        const QString key = FHerkunftKatalog->FieldAsString(QStringLiteral("Kennzahl"));
        // Empty keys stay out of the map, because an empty string below means that no key was
        // found, and such pupils must not be counted.
        if (!key.isEmpty())
            zaehler.try_emplace(key, TKlimpEintrag{key, 0, 0});
    }
    TSqlQuery& q = *FHerkunft;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString land = q.FieldAsString(QStringLiteral("Land"));
        // A pupil without a recorded country is treated like one with '000'.
        const bool deutsch = land.isEmpty() || land == QLatin1String("000");
        QString key;
        const int aktStatus = q.FieldAsInteger(QStringLiteral("AktStatus"));
        // Four sources in falling priority: a repeat status in the running year, the previous
        // year's career record, the stored origin, the previous school's text. The first source
        // that is present decides, even if it yields no key: a previous-year record without a
        // school-form code gives an empty key, and the stored origin is not consulted.
        if (!q.FieldIsNull(QStringLiteral("AktStatus")) && aktStatus >= 5 && aktStatus <= 7) {
            key = KlimpHerkunftAusLaufbahn(aktStatus,
                                           q.FieldIsNull(QStringLiteral("AktSGL"))
                                               ? std::nullopt
                                               : std::optional(q.FieldAsInteger(QStringLiteral("AktSGL"))),
                                           deutsch);
        } else if (!q.FieldIsNull(QStringLiteral("VjStatus"))) {
            key = KlimpHerkunftAusLaufbahn(q.FieldAsInteger(QStringLiteral("VjStatus")),
                                           q.FieldIsNull(QStringLiteral("VjSGL"))
                                               ? std::nullopt
                                               : std::optional(q.FieldAsInteger(QStringLiteral("VjSGL"))),
                                           deutsch);
        } else if (!q.FieldIsNull(QStringLiteral("HerkunftId"))) {
            key = q.FieldAsString(QStringLiteral("Herkunft"));
        } else {
            key = KlimpHerkunftAusVonSchule(q.FieldAsString(QStringLiteral("VonSchule")));
        }
        // Covers both the empty key and a derived key that the catalogue does not have; such a
        // pupil is in no entry, so the counts may add up to less than the block's number of
        // pupils.
        const auto it = zaehler.find(key);
        if (it == zaehler.end())
            continue;
        ++it->second.Anzahl;
        if (q.FieldAsInteger(QStringLiteral("Weiblich")) != 0)
            ++it->second.Weiblich;
    }
    std::vector<TKlimpEintrag> result;
    for (const auto& [key, eintrag] : zaehler) {
        if (eintrag.Anzahl > 0)
            result.push_back(eintrag);
    }
    return result;
}

// Names an enrolment for display: by its subject, or by its course if the subject's name is empty.
// The text ends with a blank so that more can be appended directly.
QString TKlimpDaten::SprachkursText(int belegungId) {
    TSqlQuery query(FConnection);
    query.SetSQL(QString::fromUtf8(cSprachkursNamenSQL));
    query.SetParamAsInteger(QStringLiteral("BelegungId"), belegungId);
    query.Open();
    const QString fach = query.FieldAsString(QStringLiteral("Fach"));
    if (!fach.isEmpty())
        return QStringLiteral("Fach \"") + fach + QStringLiteral("\" ");
    return QStringLiteral("Kurs \"") + query.FieldAsString(QStringLiteral("Kurs")) + QStringLiteral("\" ");
}

// Gathers the open count queries into one block; OeffneZaehlungen must have run for it before. The
// queries are rewound first, so a repeated call reads the same rows again.
TKlimpBlock TKlimpDaten::Block() {
    TKlimpBlock b;
    std::map<QString, int> religion;
    for (FReligion->First(); !FReligion->Eof(); FReligion->Next())
        religion[FReligion->FieldAsString(QStringLiteral("Fach"))] =
            FReligion->FieldAsInteger(QStringLiteral("Anzahl"));
    // The query returns no row for a subject without pupils; operator[] then supplies 0. The same
    // holds for PL, IS and KR below.
    b.RE = religion["RE"];
    b.RK = religion["RK"];
    b.WN = religion["WN"];
    FKeinReligion->First();
    b.KeinReligion = FKeinReligion->FieldAsInteger(QStringLiteral("Anzahl"));

    FWeitere->First();
    // Reads by position, so the column order of cWeitereSQL is part of the layout. Columns 0 to 3
    // go to WJG[0] to WJG[3], columns 4 to 8 to WJG[7] to WJG[11]; the three subjects PL, IS and
    // KR fill the gap between them. A column inserted in the SQL would shift the later fields.
    const auto weitere = [this](int index) { return FWeitere->FieldValueByIndex(index).toInt(); };
    for (int i = 0; i < 4; ++i)
        b.WJG[std::size_t(i)] = weitere(i);
    b.WJG[4] = religion["PL"];
    b.WJG[5] = religion["IS"];
    b.WJG[6] = religion["KR"];
    for (int i = 4; i < 9; ++i)
        b.WJG[std::size_t(i + 3)] = weitere(i);
    FAbgaenger->First();
    FZugaenger->First();
    // Leavers fill WJG[12] to WJG[16], arrivals WJG[17] to WJG[21], both in the order HS, RS, GY,
    // IGS, FöS. Column 3, IGS, thus goes to WJG[15] and WJG[20].
    for (int i = 0; i < 5; ++i) {
        b.WJG[std::size_t(12 + i)] = FAbgaenger->FieldValueByIndex(i).toInt();
        b.WJG[std::size_t(17 + i)] = FZugaenger->FieldValueByIndex(i).toInt();
    }
    // The sixth column, OBS, has its place in the ZJG section, in front of the special-needs
    // counts.
    b.ZJG[0] = FAbgaenger->FieldValueByIndex(5).toInt();
    b.ZJG[1] = FZugaenger->FieldValueByIndex(5).toInt();
    // The catalogue name compared exactly, not by the server's collation.
    for (FZusatz->First(); !FZusatz->Eof(); FZusatz->Next()) {
        const QString name = FZusatz->FieldAsString(QStringLiteral("Bezeichnung"));
        // Adds rather than assigns, because the query groups by catalogue id and two entries may
        // have the same name. A name outside the list is not counted in the block.
        for (std::size_t i = 0; i < std::size(cFoerderSchwerpunkte); ++i) {
            if (name == QString::fromUtf8(cFoerderSchwerpunkte[i]))
                b.ZJG[2 + i] += FZusatz->FieldAsInteger(QStringLiteral("Anzahl"));
        }
    }

    b.ZBS = Herkuenfte();
    for (FStaaten->First(); !FStaaten->Eof(); FStaaten->Next())
        b.STA.push_back({FStaaten->FieldAsString(QStringLiteral("Schluessel")),
                         FStaaten->FieldAsInteger(QStringLiteral("Anzahl")),
                         FStaaten->FieldAsInteger(QStringLiteral("Weiblich"))});
    for (FGeburt->First(); !FGeburt->Eof(); FGeburt->Next())
        b.GEB.push_back({FGeburt->FieldAsString(QStringLiteral("Schluessel")),
                         FGeburt->FieldAsInteger(QStringLiteral("Anzahl")),
                         FGeburt->FieldAsInteger(QStringLiteral("Weiblich"))});

    // Both language queries feed this one list: the first delivers finished counts per language,
    // the second single enrolments.
    tFSPList sprachen;
    for (FFremd->First(); !FFremd->Eof(); FFremd->Next())
        sprachen.Add(FFremd->FieldAsString(QStringLiteral("Schluessel")).toInt(),
                     FFremd->FieldAsInteger(QStringLiteral("Anzahl")),
                     FFremd->FieldAsString(QStringLiteral("Bezeichnung")),
                     FFremd->FieldAsInteger(QStringLiteral("Weiblich")));
    // A course enrolment whose subject has no language row counts nowhere, as in the review dialog.
    for (FFremd1->First(); !FFremd1->Eof(); FFremd1->Next()) {
        if (FFremd1->FieldIsNull(QStringLiteral("Schluessel")))
            continue;
        // This overload takes its arguments in another order than the one above: the key is second
        // here, not first.
        sprachen.Add(1, FFremd1->FieldAsString(QStringLiteral("Schluessel")).toInt(),
                     FFremd1->FieldAsString(QStringLiteral("Bezeichnung")),
                     FFremd1->FieldAsInteger(QStringLiteral("FremdsprachenTyp")),
                     FFremd1->FieldAsInteger(QStringLiteral("Art")),
                     FFremd1->FieldAsInteger(QStringLiteral("Weiblich")), 1);
    }
    // Only key and count go into the block; the names and female counts passed to the list are not
    // carried over.
    for (int i = 0; i < sprachen.Count(); ++i)
        b.FSP.emplace_back(sprachen.Item(i)->fSchluessel, sprachen.Item(i)->fAnzahl);
    return b;
}

// Writes the header line with the school number, then the data. Vorbereiten must have been called
// on daten before, since no year or date is set here. progress may be null.
void SchreibeKlimpDatei(TKlimpDaten& daten, TStatistikFileWriter& writer, const QString& schulnummer,
                        IStatistikFortschritt* progress) {
    writer.Write(QStringLiteral("HDR.KLIMP.") + schulnummer);
    writer.NewLine();
    daten.Schreibe(writer, progress);
}

// Writes the groups one per line. Rows 5a with grade 5, 5a with grade 6 and 5b give two lines: one
// head with two blocks, then one head with one block. Line breaks stand only between groups, so
// the last line ends without one.
void TKlimpDaten::Schreibe(TStatistikFileWriter& writer, IStatistikFortschritt* progress) {
    FMain->Close();
    OeffneGruppen();
    // The maximum is the number of rows in the main list, that is of blocks, not of groups.
    if (progress)
        progress->SetMax(FMain->RecordCount());
    int row = 0;
    bool erste = true;
    QString letzterName;
    for (FMain->First(); !FMain->Eof(); FMain->Next()) {
        if (progress)
            progress->SetPosition(++row);
        const TKlimpZeile zeile = Zeile();
        // Passes the column itself and not zeile.Stufe, leaving the fallback to the group's grade
        // to OeffneZaehlungen. The call has to precede Block, which reads the queries opened here.
        OeffneZaehlungen(zeile.GruppeId, FMain->FieldAsInteger(QStringLiteral("Abw-Stufe")));
        // The flag is needed besides the name comparison: a first group with an empty name would
        // equal the initial letzterName and get no head.
        if (erste || zeile.Gruppe != letzterName) {
            if (!erste)
                writer.NewLine();
            SchreibeKlimpKopf(writer, zeile);
            letzterName = zeile.Gruppe;
            erste = false;
        }
        SchreibeKlimpBlock(writer, zeile, Block());
    }
}

// Closes the result sets but keeps the query objects, so they can be opened again. The temporary
// tables and FLaufbahnGelesen are left as they are; a later OeffneZaehlungen therefore goes on
// using the career table already read.
void TKlimpDaten::Close() {
    for (auto* query : {&FMain, &FReligion, &FKeinReligion, &FStaaten, &FGeburt, &FFremd, &FFremd1, &FHerkunft,
                        &FHerkunftKatalog, &FAbgaenger, &FZugaenger, &FWeitere, &FZusatz, &FTestVorjahr})
        (*query)->Close();
}
