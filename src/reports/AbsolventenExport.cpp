/*
 * Builds the SQL that collects one school year's leavers in a temporary table with their leaving
 * codes, and writes the aggregated result as lines of the export. SucheVorjahr supplies the year's
 * name for :PJ; then the drop, the create and the reading queries must run in that order on one
 * connection, because a temporary table exists only for the connection that made it. The codes are
 * fixed when the table is created, so later changes to a pupil appear only after dropping and
 * creating it again. AbsolimpSQL and the three lists read the same table, and SchreibeAbsolimp
 * relies on the sort order of AbsolimpSQL.
 */
#include "reports/AbsolventenExport.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/ModelHelpers.h"
#include "model/Schuljahr.h"
#include "reports/StatistikFileWriter.h"
#include "reports/StatistikFortschritt.h"

namespace absolventen {
namespace {

// "To vocational school": the target school form's code is 90.
#define ZUR_BS "Nachschulformkennzahl = '90'"
// The argument is turned into text by the preprocessor, so it must be a literal number. The outer
// brackets keep the OR together when CodeSQL joins the condition with AND.
#define EINE_JGS(n) "(Jahrgangsstufe = " #n " OR GruppenJahrgangsstufe = " #n ")"

// One leaving-code rule: qualification code (null: any), the statuses, a further condition (null: none), the code.
struct TAbgangsRegel {
    const char* kennzahl;
    // A comma-separated list put into IN (...) as it stands; it must not be empty.
    const char* status;
    // Appended after AND without brackets, so a condition with an OR needs its own.
    const char* bedingung;
    const char* code;
};

// Order matters: the first matching rule wins.
const TAbgangsRegel kRegeln[] = {
    {"ohne", "4, 8", ZUR_BS " AND COALESCE(Jahrgangsstufe, 0) = 0 AND COALESCE(GruppenJahrgangsstufe, 0) = 0", "33"},
    {"ohne", "4, 8", ZUR_BS " AND " EINE_JGS(7), "32"},
    {"ohne", "4, 8", ZUR_BS " AND " EINE_JGS(8), "31"},
    {"ohne", "4, 8", ZUR_BS " AND (Jahrgangsstufe > 8 OR GruppenJahrgangsstufe > 8)", "24"},
    {"ohne", "4", nullptr, "19"},
    {"EWS", "4", EINE_JGS(11), "58"},
    {"FHR", "4", EINE_JGS(11), "57"},
    {"FHR", "4", EINE_JGS(12), "56"},
    {"HS", "4, 8", ZUR_BS, "22"},
    {"SFL", "4, 8", ZUR_BS, "23"},
    {"41", "4", nullptr, "41"},
    {"42", "4", nullptr, "42"},
    {"HS", "4", "SGKennzahl = 60", "17"},
    {"HS", "4", nullptr, "16"},
    {"S1H", "4", nullptr, "14"},
    {"S1R", "4", nullptr, "13"},
    {"EWS", "4", nullptr, "11"},
    {"FHR", "4", nullptr, "55"},
    {"ABI", "4", nullptr, "51"},
    {"SFL", "4", nullptr, "18"},
    {nullptr, "8, 11", "(Jahrgangsstufe IN (9, 10, 11) OR GruppenJahrgangsstufe IN (9, 10, 11))", "12"},
};

#undef ZUR_BS
#undef EINE_JGS

// The status as text; `sonst` for a value without caption.
QString StatusSQL(const QString& spalte, const QString& sonst) {
    // A NULL status matches no WHEN and therefore also gets the ELSE text.
    QString sql = QStringLiteral("CASE ") + spalte;
    // Walks the enumeration by number, so the statuses between the two ends must be consecutive.
    // The captions go into SQL quotes unescaped and must not contain an apostrophe.
    for (int status = jgdsNormal; status <= jgdsUeberweisungInnerhalbSchule; ++status)
        sql += QStringLiteral(" WHEN %1 THEN '%2'")
                   .arg(status)
                   .arg(JahrgangsdatenStatusCaption(TJahrgangsdatenStatus(status)));
    return sql + QStringLiteral(" ELSE '") + sonst + QStringLiteral("' END");
}

// The common shape of the three pupil lists. A `bedingung` must be empty or end with a line break,
// because ORDER BY follows directly; `ordnung` comes without the keyword. The LEFT JOIN keeps
// pupils without a country in the list.
QString ListeSQL(const QString& sonst, const QString& bedingung, const QString& ordnung) {
    return QStringLiteral("SELECT a.Name AS `Schülername`, a.Geburtsjahr, ") +
           StatusSQL(QStringLiteral("a.Status"), sonst) +
           QStringLiteral(
               " AS Status,\n"
               "       CASE WHEN a.GeschlechtWeiblich = 1 THEN 'weiblich' ELSE 'männlich' END AS Geschlecht,\n"
               "       CASE a.LandAusland WHEN 1 THEN 'ja' WHEN 0 THEN 'nein' ELSE '' END AS Ausland,\n"
               "       l.Bezeichnung AS `Staatsangehörigkeit`, a.Bezeichnung AS Abschluss, a.Kennzahl,\n"
               "       a.GruppenJahrgangsstufe, a.Jahrgangsstufe, a.SGKennzahl, a.Nachschulformkennzahl, a.Code\n"
               "FROM tmp_absolventen a LEFT JOIN land l ON l.Id = a.staatsangehoerigkeitid\n") +
           bedingung + QStringLiteral("ORDER BY ") + ordnung;
}

} // namespace

// Turns each rule into one WHEN branch, in table order. The rule for EWS with code 58 becomes:
// WHEN Kennzahl = 'EWS' AND Status IN (4) AND (Jahrgangsstufe = 11 OR GruppenJahrgangsstufe = 11)
// THEN '58'. The column names are unqualified and must be unambiguous where the expression is
// used.
QString CodeSQL() {
    QString sql = QStringLiteral("CASE");
    // Narrow rules stand before wide ones: EWS with status 4 in grade 11 gives 58, in grade 10 it
    // falls through to 11. HS with status 8 gives 22 for target 90, otherwise only the last rule
    // is left, with 12 for grades 9 to 11.
    for (const TAbgangsRegel& regel : kRegeln) {
        QString wenn = QStringLiteral("Status IN (%1)").arg(QLatin1String(regel.status));
        if (regel.kennzahl)
            wenn = QStringLiteral("Kennzahl = '%1' AND ").arg(QLatin1String(regel.kennzahl)) + wenn;
        if (regel.bedingung)
            wenn += QStringLiteral(" AND ") + QLatin1String(regel.bedingung);
        // Both markers are replaced in one call, so a percent sign inside the condition would not
        // be taken for a marker.
        sql += QStringLiteral("\n  WHEN %1 THEN '%2'").arg(wenn, QLatin1String(regel.code));
    }
    return sql + QStringLiteral("\n  ELSE NULL END");
}

// Creating the table fails while an older one exists, so this runs first; IF EXISTS lets it pass
// on the first run. TEMPORARY keeps it from ever dropping a permanent table of that name.
QString DropTmpAbsolventenSQL() {
    return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS tmp_absolventen");
}

// The inner SELECT names the columns and the outer one adds Code, since the rules use aliases that
// are not available within the SELECT that defines them. There is one row per matching
// jahrgangsdaten record, and a pupil without a qualification drops out through the INNER JOIN. The
// WHERE repeats the qualification codes of the rules for status 4: a new code in kRegeln must be
// added there too, or its pupils never reach the table.
QString CreateTmpAbsolventenSQL() {
    // A person without nationality counts with the ISO entry 999. A pupil whose ISO entry has no statistics
    // country cannot be counted: he stays without code, so that the review lists him among the problems instead
    // of leaving him out unseen.
    return QStringLiteral("CREATE TEMPORARY TABLE tmp_absolventen AS\n"
                          "SELECT t.*, CASE WHEN t.staatsangehoerigkeitid IS NULL THEN NULL ELSE ") +
           CodeSQL() +
           QStringLiteral(
               " END AS Code\n"
               "FROM (SELECT j.Status, s.Id AS id,\n"
               "             CASE WHEN p.Geschlecht = 'w' THEN 1 ELSE 0 END AS GeschlechtWeiblich,\n"
               "             CASE WHEN l.Id IS NULL THEN NULL WHEN l.Kennzahl = '000' THEN 0 ELSE 1 END AS "
               "LandAusland,\n"
               "             l.Id AS staatsangehoerigkeitid, s.AbschlussId AS abschlussid, ab.Bezeichnung,\n"
               "             ab.Kennzahl,\n"
               "             CONCAT_WS(' ', NULLIF(TRIM(p.Rufname), ''), NULLIF(TRIM(p.Namenszusatz), ''),\n"
               "                       NULLIF(TRIM(p.Nachname), '')) AS Name,\n"
               "             YEAR(p.Geburtsdatum) AS Geburtsjahr, j.Jahrgangsstufe,\n"
               "             g.Jahrgangsstufe AS GruppenJahrgangsstufe, sf.Kennzahl AS SGKennzahl,\n"
               "             COALESCE(CAST(nsf.Kennzahl AS CHAR), '') AS Nachschulformkennzahl\n"
               "      FROM jahrgangsdaten j\n"
               "      INNER JOIN gruppe g ON g.Id = j.GruppeId\n"
               "      INNER JOIN schulgliederung sg ON sg.Id = g.SchulgliederungId\n"
               "      INNER JOIN schuljahr sj ON sj.Id = sg.SchuljahrId\n"
               "      INNER JOIN schulform sf ON sf.Id = sg.SchulformId\n"
               "      INNER JOIN schueler s ON s.Id = j.SchuelerId\n"
               "      INNER JOIN person p ON p.Id = s.Id\n"
               "      INNER JOIN abschlussart ab ON ab.Id = s.AbschlussId\n"
               "      LEFT JOIN landiso li ON li.Id = COALESCE(p.StaatsangehoerigkeitId, 999)\n"
               "      LEFT JOIN land l ON l.Id = li.LandId\n"
               "      LEFT JOIN schulform nsf ON nsf.Id = s.NachSchulformId\n"
               "      WHERE sj.Bezeichnung = :PJ AND ab.StatRel = 1\n"
               "        AND ((j.Status = 4 AND ab.Kennzahl IN ('ohne', 'HS', 'S1H', 'S1R', 'EWS', 'FHR', 'ABI', "
               "'SFL', '41', '42'))\n"
               "          OR (j.Status IN (8, 11) AND (j.Jahrgangsstufe IN (9, 10, 11) OR g.Jahrgangsstufe IN "
               "(9, 10, 11))))) t");
}

// Rows with a code have a country, so LandAusland is not NULL in these sums. The product counts
// pupils for whom both flags are 1: flags (1,1), (1,0) and (0,1) give 3 pupils, 2 female, 2
// foreign, 1 both. The casts turn the server's decimal sums into integers.
QString AbsolimpSQL() {
    return QStringLiteral("SELECT SGKennzahl, Code, Geburtsjahr, COUNT(*) AS Anzahl,\n"
                          "       CAST(SUM(GeschlechtWeiblich) AS SIGNED) AS AnzahlWeiblich,\n"
                          "       CAST(SUM(LandAusland) AS SIGNED) AS AnzahlAusland,\n"
                          "       CAST(SUM(GeschlechtWeiblich * LandAusland) AS SIGNED) AS AnzahlAuslandWeiblich\n"
                          "FROM tmp_absolventen\n"
                          "WHERE Code IS NOT NULL\n"
                          "GROUP BY SGKennzahl, Code, Geburtsjahr\n"
                          "ORDER BY SGKennzahl, Code, Geburtsjahr");
}

QString AbsolventenSQL() {
    return ListeSQL(QString(), QStringLiteral("WHERE a.SGKennzahl = :SGKennzahl AND a.Code = :Code\n"),
                    QStringLiteral("a.SGKennzahl, a.Code, a.Jahrgangsstufe"));
}

QString AbgaengerOhneCodeSQL() {
    return ListeSQL(QStringLiteral("??"), QStringLiteral("WHERE a.Code IS NULL\n"),
                    QStringLiteral("a.SGKennzahl, a.Jahrgangsstufe"));
}

// Unfiltered, so pupils without code are included; the server sorts their NULL before the codes of
// the same school form.
QString AbsolventenAlleSQL() {
    return ListeSQL(QString(), QString(), QStringLiteral("a.SGKennzahl, a.Code, a.Jahrgangsstufe"));
}

// `pj` keeps the name exactly as listed, so that it can be compared with the stored Bezeichnung,
// while `pj4` is rebuilt from the year: for startYear 2024 it is "2023/2024". Without a match both
// stay untouched. Names behind the match are not parsed.
bool SucheVorjahr(const QStringList& names, int startYear, QString& pj, QString& pj4) {
    for (const QString& name : names) {
        const int jahr = TSchuljahr::Jahr4Stellen(TSchuljahr::TranslateBezeichnung(name));
        if (jahr + 1 == startYear) {
            pj = name;
            pj4 = QStringLiteral("%1/%2").arg(jahr, 4, 10, QLatin1Char('0')).arg(jahr + 1, 4, 10, QLatin1Char('0'));
            return true;
        }
    }
    return false;
}

// Starts a line whenever school form or code changes, then appends five values per row: rows (10,
// 16, 2007), (10, 16, 2008) and (10, 17, 2007) give two lines, the first with ten values. The rows
// must arrive sorted by form and code, or one pair would be spread over several lines.
void SchreibeAbsolimp(TSqlQuery& query, TStatistikFileWriter& writer, IStatistikFortschritt* progress) {
    if (progress)
        progress->SetMax(query.RecordCount());
    int row = 0;
    // Forces a line for the first row even if its values equal the initial 0 and empty text.
    bool erste = true;
    int schulform = 0;
    QString code;
    for (query.First(); !query.Eof(); query.Next()) {
        if (progress)
            progress->SetPosition(++row);
        const int zeileSchulform = query.FieldAsInteger(QStringLiteral("SGKennzahl"));
        const QString zeileCode = query.FieldAsString(QStringLiteral("Code"));
        if (erste || zeileSchulform != schulform || zeileCode != code) {
            writer.NewLine();
            writer.Write(zeileSchulform, 2, true);
            writer.Write(zeileCode, 2);
            schulform = zeileSchulform;
            code = zeileCode;
            erste = false;
        }
        // A pupil without birth date counts under the year 0000.
        for (const char* feld : {"Geburtsjahr", "Anzahl", "AnzahlWeiblich", "AnzahlAusland", "AnzahlAuslandWeiblich"})
            writer.Write(query.FieldAsInteger(QLatin1String(feld)), 4, true);
    }
}

} // namespace absolventen
