#include "reports/VerkoViewSQL.h"

#include "base/Zeilenende.h"
#include "model/BefristeterVorgang.h"
#include "model/FilterTypes.h"
#include "model/ModelHelpers.h"
#include "model/TempFieldDefs.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <array>
#include <utility>

namespace {

// Indexed by TMyFieldType and by the attribute type code.
const std::array<const char*, 5> kViewTypes = {"boolean", "int(11)", "float", "datetime", "varchar(64)"};
// A text attribute keeps the whole stored value (its editor allows far more than 64 characters).
const std::array<const char*, 4> kAttributTypes = {"text", "boolean", "int(11)", "float"};

// A name list: the parts joined by single blanks, NULL parts left out, leading blanks removed.
QString NameList(const QString& parts) {
    return QStringLiteral("LTRIM(CONCAT_WS(' ', %1))").arg(parts);
}

// Each double blank replaced by one, once.
QString Reduced(const QString& text) {
    return QStringLiteral("REPLACE(%1, '  ', ' ')").arg(text);
}

// The serial-letter salutation of a person (alias) by its sex, with its title, name affix and surname.
QString Anrede(const QString& alias) {
    const QString name = NameList(QStringLiteral("%1.AkadTitel, %1.Namenszusatz, %1.Nachname").arg(alias));
    return Reduced(QStringLiteral("CASE %1.Geschlecht WHEN 'm' THEN CONCAT('Sehr geehrter Herr ', %2, ',') WHEN 'w' "
                                  "THEN CONCAT('Sehr geehrte Frau ', %2, ',') ELSE CONCAT('Sehr geehrte(r) ', %2, "
                                  "',') END")
                       .arg(alias, name));
}

// The contacts of every person, one row a person, counted in identifier order among the rows that are not internal:
// the identifiers of the first and second telephone, the first e-mail, bank connection and fax, once among all of
// the person's rows (the guardians' columns and the pupil's e-mail) and once among those of report level 0 (the
// pupil's other columns). One grouped statement instead of a subquery per row and column. The table holds the
// identifiers only: grouped rows of nine long texts would overflow the server's in-memory work table into one on
// disk, and the guardians' table and the view read the texts by key for the persons they use instead of the table
// copying them for every person. Both counts run over one window (one sort): a row's number among the level-0 rows
// is the count of level-0 rows up to it, and it is read only for a row of level 0. Every row has a person: keyed by
// it, a lookup reads one tree instead of an index and the rows.
QString KontaktTabelle(bool aufAuswahl) {
    struct Slot {
        const char* name;
        int art;
        int nummer;
        bool nurBerichtsstufe0;
    };
    const Slot slots[] = {
        {"Telefon1", 0, 1, false},      {"Telefon2", 0, 2, false},
        {"EMail1", 1, 1, false},        {"Bankverbindung", 2, 1, false},
        {"Fax", 3, 1, false},           {"Stufe0Telefon1", 0, 1, true},
        {"Stufe0Telefon2", 0, 2, true}, {"Stufe0Bankverbindung", 2, 1, true},
        {"Stufe0Fax", 3, 1, true},
    };
    QStringList ids;
    for (const Slot& slot : slots)
        ids << QStringLiteral("MAX(CASE WHEN k.Art = %1 AND %2 = %3 THEN k.Id END) AS %4")
                   .arg(slot.art)
                   .arg(slot.nurBerichtsstufe0 ? QStringLiteral("k.Berichtsstufe = 0 AND k.NrStufe0")
                                               : QStringLiteral("k.Nr"))
                   .arg(slot.nummer)
                   .arg(QLatin1String(slot.name));
    return QStringLiteral(
               "CREATE TEMPORARY TABLE temp_kontakt ( PRIMARY KEY (PersonId) ) ( SELECT k.PersonId, %1 FROM ( SELECT "
               "kx.Id, kx.PersonId, kx.Art, kx.Berichtsstufe, ROW_NUMBER() OVER w AS Nr, SUM(kx.Berichtsstufe = 0) "
               "OVER (w ROWS UNBOUNDED PRECEDING) AS NrStufe0 FROM %2 WINDOW w AS (PARTITION BY kx.PersonId, kx.Art "
               "ORDER BY kx.Id) ) k WHERE k.Nr <= 2 OR (k.Berichtsstufe = 0 AND k.NrStufe0 <= 2) GROUP BY k.PersonId "
               ");")
        .arg(ids.join(QStringLiteral(", ")),
             aufAuswahl ? QStringLiteral("temp_auswahlperson ap INNER JOIN kontakt kx ON (kx.PersonId = ap.PersonId) "
                                         "WHERE kx.NurIntern = 0")
                        : QStringLiteral("kontakt kx WHERE kx.NurIntern = 0 AND kx.PersonId IS NOT NULL"));
}

// The first address of a kind (1 main residence, 2 secondary) of every person: the one with the smallest
// identifier, so that a person with two of a kind still gives one row of the view. The rows go in by identifier
// and the unique index keeps the first of each person (IGNORE passes over the later ones) instead of a grouped
// pass over all addresses; the index lets rows without a person through, of which the first is kept as one
// group.
QString ErsteAdresse(const QString& spalten, int hauptwohnsitz, bool aufAuswahl) {
    // The persons of the selection have no address row without a person among theirs.
    if (aufAuswahl)
        return QStringLiteral("IGNORE ( SELECT %1 WHERE a.Hauptwohnsitz = %2 ORDER BY a.Id )").arg(spalten).arg(hauptwohnsitz);
    return QStringLiteral("IGNORE ( SELECT %1 WHERE a.Hauptwohnsitz = %2 AND (a.PersonId IS NOT NULL OR a.Id = ( "
                          "SELECT MIN(y.Id) FROM adresse y WHERE y.PersonId IS NULL AND y.Hauptwohnsitz = %2 )) ORDER "
                          "BY a.Id )")
        .arg(spalten)
        .arg(hauptwohnsitz);
}

const QString kAdrColumns =
    QStringLiteral("a.PersonId, a.Strasse, a.Hauptwohnsitz, a.OPNV, o.Name AS Ortsname, o.Ortsteil, o.PLZ, o.Landkreis "
                   "FROM adresse a LEFT OUTER JOIN ort o ON (a.OrtId = o.Id)");
// The same columns of the addresses of the selection's persons, found through the person index.
const QString kAdrColumnsAuswahl =
    QStringLiteral("a.PersonId, a.Strasse, a.Hauptwohnsitz, a.OPNV, o.Name AS Ortsname, o.Ortsteil, o.PLZ, o.Landkreis "
                   "FROM temp_auswahlperson ap INNER JOIN adresse a ON (a.PersonId = ap.PersonId) LEFT OUTER JOIN ort "
                   "o ON (a.OrtId = o.Id)");

QString AdrColumns(bool aufAuswahl) {
    return aufAuswahl ? kAdrColumnsAuswahl : kAdrColumns;
}

const QString kPersonColumns = QStringLiteral(
    "v.Id AS ID, v.Erziehungsberechtigt, v.Umgangsberechtigt, v.Art, p.Rufname, p.Nachname, p.Titel, p.AkadTitel, "
    "p.Geburtsdatum, p.Geschlecht, p.Namenszusatz, a.Strasse, a.Ortsname, a.PLZ");

// Guardian 1 or 2 counts as present when its surname is neither NULL nor empty.
QString Present(const QString& alias) {
    return QStringLiteral("(%1.Nachname IS NOT NULL AND %1.Nachname <> '')").arg(alias);
}

QString SerienbriefFrauHerrn() {
    const QString first =
        QStringLiteral("IF(%1, CASE vp.Geschlecht WHEN 'm' THEN 'Herr ' WHEN 'w' THEN 'Frau' ELSE '' "
                       "END, CASE p.Geschlecht WHEN 'm' THEN 'Herr' WHEN 'w' THEN 'Frau' ELSE '' END)")
            .arg(Present(QStringLiteral("vp")));
    const QString second = QStringLiteral("IF(%1, CASE vp2.Geschlecht WHEN 'm' THEN ' und Herrn' WHEN 'w' THEN ' und "
                                          "Frau' ELSE '' END, '')")
                               .arg(Present(QStringLiteral("vp2")));
    return Reduced(QStringLiteral("CONCAT(%1, %2)").arg(first, second));
}

// The guardians share one surname only when it is spelt the same: the collation takes "Oelberg" for "Ölberg" and
// "Weiss" for "Weiß", and the letter would greet one of them by the other's name.
QString SerienbriefAnredeNamen() {
    return QStringLiteral("CASE WHEN NOT %1 THEN %3 WHEN NOT %2 THEN %4 WHEN CAST(vp.Nachname AS BINARY) = "
                          "CAST(vp2.Nachname AS BINARY) THEN %5 ELSE %6 END")
        .arg(Present(QStringLiteral("vp")), Present(QStringLiteral("vp2")),
             NameList(QStringLiteral("p.Rufname, p.Namenszusatz, p.Nachname")),
             NameList(QStringLiteral("vp.AkadTitel, vp.Rufname, vp.Namenszusatz, vp.Nachname")),
             Reduced(NameList(QStringLiteral("vp.AkadTitel, vp.Rufname, 'und', vp2.AkadTitel, vp2.Rufname, "
                                             "vp2.Namenszusatz, vp.Nachname"))),
             Reduced(NameList(QStringLiteral("vp.AkadTitel, vp.Rufname, vp.Namenszusatz, vp.Nachname, 'und', "
                                             "vp2.AkadTitel, vp2.Rufname, vp2.Namenszusatz, vp2.Nachname"))));
}

// The start year of the school year's designation ("17/18", "2017/18", "99/00") less the year of first
// enrolment, plus one.
// The placeholder year of pupils without a group ("OhneGruppe") has no start year: its visit year stays empty (a
// cast of the text would be refused by the strict session).
const QString kSchulbesuchsjahr = QStringLiteral(
    "(CASE WHEN SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) NOT REGEXP '^[0-9]+$' THEN NULL "
    "WHEN CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) > 1900 THEN "
    "CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) WHEN CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS "
    "SIGNED) < 50 THEN CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) + 2000 ELSE "
    "CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) + 1900 END) - s.ErstEinschulJahr + 1");

// The nineteen columns of a guardian.
void AddGuardian(std::vector<std::pair<QString, QString>>& columns, const QString& n, const QString& alias) {
    const char* const fields[][2] = {
        {"Id", "Id"},
        {"Erziehungsberechtigt", "Erziehungsberechtigt"},
        {"Umgangsberechtigt", "Umgangsberechtigt"},
        {"Art", "Art"},
        {"Vorname", "Rufname"},
        {"Nachname", "Nachname"},
        {"Titel", "Titel"},
        {"AkadTitel", "AkadTitel"},
        {"Geburtsdatum", "Geburtsdatum"},
        {"Geschlecht", "Geschlecht"},
        {"Namenszusatz", "Namenszusatz"},
        {"Strasse", "Strasse"},
        {"Ortsname", "Ortsname"},
        {"PLZ", "PLZ"},
        {"EMail", "EMail1"},
        {"Telefon1", "Telefon1"},
        {"Telefon2", "Telefon2"},
        {"Bankverbindung", "Bankverbindung"},
        {"Fax", "Fax"},
    };
    for (const auto& field : fields)
        columns.emplace_back(QStringLiteral("Verantw%1%2").arg(n, QLatin1String(field[0])),
                             QStringLiteral("%1.%2").arg(alias, QLatin1String(field[1])));
}

// The fixed columns of verko1 in their order, each with its expression.
const std::vector<std::pair<QString, QString>>& FixedColumns() {
    static const std::vector<std::pair<QString, QString>> columns = [] {
        std::vector<std::pair<QString, QString>> c;
        const auto add = [&](const char* name, const QString& expression) {
            c.emplace_back(QString::fromLatin1(name), expression);
        };
        const auto col = [&](const char* name, const char* expression) { add(name, QString::fromLatin1(expression)); };
        col("GruppeBezeichnung", "g.Bezeichnung");
        col("GruppeGanztagsunterricht", "g.Ganztagsunterricht");
        col("GruppeId", "g.id");
        col("GruppeJahrgangsstufe", "g.Jahrgangsstufe");
        col("GruppeRaum", "g.Raum");
        col("GruppeStandort", "IF(g.StandortID IS NULL, 'Hauptstandort', s_tand.Name)");
        col("JahrgangsdatenEndDatum", "ja.EndDatum");
        col("JahrgangsdatenId", "ja.Id");
        col("JahrgangsdatenKlassensprecher", "ja.Klassensprecher");
        col("JahrgangsdatenKreisschuelerrat", "ja.Kreisschuelerrat");
        col("JahrgangsdatenSchuelersprecher", "ja.Schuelersprecher");
        col("JahrgangsdatenStadtschuelerrat", "ja.Stadtschuelerrat");
        col("JahrgangsdatenLandesschuelerrat", "ja.Landesschuelerrat");
        col("JahrgangsdatenProfil", "pr.Bezeichnung");
        col("JahrgangsdatenProfil2", "pr2.Bezeichnung");
        col("JahrgangsdatenStatus", "ja.Status");
        col("KombiJahrgangsstufe", "ja.Jahrgangsstufe");
        col("LehrerID1", "leh1.ID");
        col("Lehrervorname1", "leh1.Rufname");
        col("Lehrernachname1", "leh1.Nachname");
        col("LehrerID2", "leh2.ID");
        col("Lehrervorname2", "leh2.Rufname");
        col("Lehrernachname2", "leh2.Nachname");
        col("LernmittelausleiheBezeichnung", "la.Bezeichnung");
        col("LernmittelausleiheDatum", "ja.LehrmittelausleiheDatum");
        col("LernmittelausleiheGezahlterBetrag", "ja.LehrmittelGezahlterBetrag");
        col("LernmittelausleiheLernmittelBezahlt", "ja.LehrmittelBezahlt");
        col("LernmittelausleiheLeihtAus", "la.LeihtAus");
        col("LernmittelausleiheProzent", "la.Prozent");
        col("NachSchulformBezeichnung", "nsf.Bezeichnung");
        col("NachSchulformKennzahl", "nsf.Kennzahl");
        col("NachSchulformKuerzel", "nsf.Kuerzel");
        col("SchuelerAbgangsdatum", "s.Abgangsdatum");
        col("SchuelerAbschlussBezeichnung", "aa.Bezeichnung");
        col("SchuelerAbschlussId", "s.AbschlussId");
        col("SchuelerAbschlussKennzahl", "aa.Kennzahl");
        col("SchuelerAufnahmedatum", "s.Aufnahmedatum");
        col("SchuelerBemerkungen", "s.Bemerkungen");
        col("SchuelerBerufswunsch", "s.Berufswunsch");
        col("SchuelerBild", "b.Data");
        col("SchuelerBildVorhanden", "(b.Data IS NOT NULL)");
        col("SchuelerElternEntscheidungId", "s.ElternEntscheidung");
        col("SchuelerElternWunschId", "s.ElternWunsch");
        col("SchuelerElternEntscheidung", "na1.SchulformName");
        col("SchuelerElternWunsch", "na2.SchulformName");
        col("SchuelerEMail", "vwk0.Adresse");
        col("SchuelerEmpfehlung", "s.Empfehlung");
        col("SchuelerErstEinschulJahr", "s.ErstEinschulJahr");
        col("SchuelerFahrschueler", "s.Fahrschueler");
        col("SchuelerFoerderDeutschaZAb", "ja.FoerderBedarfDeutschAb");
        col("SchuelerFoerderung", "f.Bezeichnung");
        col("SchuelerFoerderungAb", "ja.FoerderungAb");
        col("SchuelerGeburtsdatum", "p.Geburtsdatum");
        col("SchuelerGeburtslandbezeichnung", "gebl.Bezeichnung");
        col("SchuelerGeburtslandkennzahl", "gebl.Kennzahl");
        col("SchuelerGeburtslandbezeichnungIso", "gebli.Bezeichnung");
        col("SchuelerGeburtslandCodeIso", "gebli.Code");
        col("SchuelerGeburtsort", "p.Geburtsort");
        col("SchuelerGeschlecht", "p.Geschlecht");
        col("SchuelerHerkunftBezeichnung", "h.Bezeichnung");
        col("SchuelerHerkunftKennzahl", "h.Kennzahl");
        col("SchuelerId", "s.Id");
        col("SchuelerIdentNummer", "p.IdentNummer");
        col("SchuelerKonfession", "knf.Bezeichnung");
        col("SchuelerKonfessionKennzahl", "knf.Kennzahl");
        col("SchuelerKrankenkasse", "k.Bezeichnung");
        col("SchuelerLandkreis", "a.Landkreis");
        col("SchuelerNachname", "p.Nachname");
        col("SchuelerNachSchule", "s.NachSchule");
        col("SchuelerNamenszusatz", "p.Namenszusatz");
        col("SchuelerOPNV", "a.OPNV");
        col("SchuelerOrtsname", "a.Ortsname");
        col("SchuelerOrtsname2", "a2.Ortsname");
        col("SchuelerOrtsteil", "a.Ortsteil");
        col("SchuelerPLZ", "a.PLZ");
        col("SchuelerPLZ2", "a2.PLZ");
        col("SchuelerRufname", "p.Rufname");
        add("SchuelerSchulbesuchsjahr", kSchulbesuchsjahr);
        col("SchuelerSonderpaedBedarf", "spae.SonderpaedBedarf");
        col("SchuelerStaatsangehoerigkeit", "sta.Bezeichnung");
        col("SchuelerStaatsangehoerigkeitKennzahl", "sta.Kennzahl");
        col("SchuelerStaatsangehoerigkeitIso", "stai.Bezeichnung");
        col("SchuelerStaatsangehoerigkeitCodeIso", "stai.Code");
        col("SchuelerStrasse", "a.Strasse");
        col("SchuelerStrasse2", "a2.Strasse");
        col("SchuelerTelefon1", "vwk1.Adresse");
        col("SchuelerTelefon2", "vwk2.Adresse");
        col("SchuelerBankverbindung", "vwk3.Adresse");
        col("SchuelerFax", "vwk4.Adresse");
        col("SchuelerTitel", "p.Titel");
        col("SchuelerTrendEmpfehlung", "s.TrendEmpfehlung");
        col("SchuelerVerkehrsspracheId", "s.VerkehrsspracheId");
        col("SchuelerVerkehrsSprache", "sp.Bezeichnung");
        col("SchuelerVonSchule", "s.VonSchule");
        col("SchuelerVornamen", "p.Vornamen");
        col("SchuelerWiederholt", "s.Wiederholer");
        col("SchuelerWohnsitz", "a.Hauptwohnsitz");
        col("SchuelerZuzugsjahr", "s.Zuzugsjahr");
        col("SchuleAdresse", "sch.Adresse");
        col("SchuleIdentNummer", "sch.IdentNummer");
        col("SchuleLand", "sch.Land");
        col("SchuleName", "sch.Name");
        col("SchuleOrt", "sch.Ort");
        col("SchulePLZ", "sch.PLZ");
        col("SchulformBezeichnung", "sf.Bezeichnung");
        col("SchulformKennzahl", "sf.Kennzahl");
        col("SchulformKuerzel", "sf.Kuerzel");
        col("SchulgliederungId", "sg.Id");
        col("SchuljahrBezeichnung", "sj.Bezeichnung");
        col("SchuljahrId", "sj.Id");
        AddGuardian(c, QStringLiteral("1"), QStringLiteral("vp"));
        add("SerienBriefAnredeErz1", QStringLiteral("IF(%1, vp.SerienBriefAnrede, %2)")
                                         .arg(Present(QStringLiteral("vp")), Anrede(QStringLiteral("p"))));
        add("SerienbriefFrauHerrn", SerienbriefFrauHerrn());
        add("SerienbriefAnredeNamen", SerienbriefAnredeNamen());
        AddGuardian(c, QStringLiteral("2"), QStringLiteral("vp2"));
        col("SerienBriefAnredeErz2", "REPLACE(vp2.SerienBriefAnrede, 'Sehr', 'sehr')");
        return c;
    }();
    return columns;
}

const char* const kJoins[] = {
    "FROM schule sch, schuljahr sj",
    "INNER JOIN schulgliederung sg ON (sg.SchuljahrId = sj.Id)",
    "INNER JOIN gruppe g ON (sg.Id = g.SchulgliederungId)",
    "INNER JOIN jahrgangsdaten ja ON (g.Id = ja.GruppeId)",
    "INNER JOIN schueler s ON (s.Id = ja.SchuelerId)",
    "INNER JOIN person p ON (p.Id = s.Id)",
    "LEFT OUTER JOIN standort s_tand ON (s_tand.Id = g.StandortID)",
    "LEFT OUTER JOIN schulform sf ON (sf.Id = sg.SchulformId)",
    "LEFT OUTER JOIN schulform nsf ON (nsf.Id = s.NachSchulformId)",
    "LEFT OUTER JOIN herkunft h ON (h.Id = s.HerkunftId)",
    "LEFT OUTER JOIN person leh1 ON (leh1.Id = g.LehrerId1)",
    "LEFT OUTER JOIN person leh2 ON (leh2.Id = g.LehrerId2)",
    "LEFT OUTER JOIN foerderung f ON (f.id = ja.FoerderungId)",
    "LEFT OUTER JOIN profil pr ON (pr.id = ja.ProfilId)",
    "LEFT OUTER JOIN profil pr2 ON (pr2.id = ja.Profil2Id)",
    "LEFT OUTER JOIN lehrmittelausleihe la ON (la.Id = ja.LehrmittelausleiheId)",
    "LEFT OUTER JOIN landiso gebli ON (gebli.Id = s.GeburtslandId)",
    "LEFT OUTER JOIN land gebl ON (gebl.Id = gebli.LandId)",
    "LEFT OUTER JOIN krankenkasse k ON (k.Id = s.KrankenkasseId)",
    "LEFT OUTER JOIN konfession knf ON (knf.Id = p.KonfessionId)",
    "LEFT OUTER JOIN landiso stai ON (stai.Id = p.StaatsangehoerigkeitId)",
    "LEFT OUTER JOIN land sta ON (sta.Id = stai.LandId)",
    "LEFT OUTER JOIN bild b ON (b.Id = p.Id)",
    "LEFT OUTER JOIN abschlussart aa ON (aa.Id = s.AbschlussId)",
    "LEFT OUTER JOIN temp_adr a ON (a.PersonId = p.Id)",
    "LEFT OUTER JOIN temp_adr2 a2 ON (a2.PersonId = p.Id)",
    "LEFT OUTER JOIN nachbarschulen na1 ON (s.ElternEntscheidung = na1.Id)",
    "LEFT OUTER JOIN nachbarschulen na2 ON (s.ElternWunsch = na2.Id)",
    "LEFT OUTER JOIN sprache sp ON (sp.id = s.verkehrsspracheId)",
    // Two copies of one ranked table: a temporary table is read once per statement.
    "LEFT OUTER JOIN temp_verantwortliche1 vp ON (vp.SchuelerID = ja.Schuelerid AND vp.ix2 = 0)",
    "LEFT OUTER JOIN temp_verantwortliche2 vp2 ON (vp2.SchuelerID = ja.Schuelerid AND vp2.ix2 = 1)",
    "LEFT OUTER JOIN temp_sonderpaed spae ON (spae.JahrgangsdatenID = ja.id)",
    "LEFT OUTER JOIN temp_kontakt vwk ON (vwk.PersonId = p.Id)",
    // The pupil's contact texts, by the identifiers of the contact table.
    "LEFT OUTER JOIN kontakt vwk0 ON (vwk0.Id = vwk.EMail1)",
    "LEFT OUTER JOIN kontakt vwk1 ON (vwk1.Id = vwk.Stufe0Telefon1)",
    "LEFT OUTER JOIN kontakt vwk2 ON (vwk2.Id = vwk.Stufe0Telefon2)",
    "LEFT OUTER JOIN kontakt vwk3 ON (vwk3.Id = vwk.Stufe0Bankverbindung)",
    "LEFT OUTER JOIN kontakt vwk4 ON (vwk4.Id = vwk.Stufe0Fax)",
};

// The alias of an attribute's value row in the view's joins.
QString AttributAlias(const TVerkoAttribut& attribut) {
    return QStringLiteral("vwa%1").arg(attribut.Id);
}

// The attribute's value row of the pupil (at most one: the unique index of type and pupil), joined by key.
QString AttributJoin(const TVerkoAttribut& attribut) {
    return QStringLiteral("LEFT OUTER JOIN attributwert %1 ON (%1.TypID = %2 AND %1.SchuelerID = s.Id)")
        .arg(AttributAlias(attribut))
        .arg(attribut.Id);
}

// The pupil's own value of the attribute, else the attribute's default (a subquery without a reference to the row,
// which the server evaluates once), typed by the attribute's code.
QString AttributAusdruck(const TVerkoAttribut& attribut) {
    const QString wert =
        QStringLiteral("IFNULL(%1.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = %2))")
            .arg(AttributAlias(attribut))
            .arg(attribut.Id);
    switch (attribut.Typ) {
    case 1:
        return QStringLiteral("(IFNULL(%1, '') = 'True')").arg(wert);
    // Under the strict session mode a text that is no number of the column's kind (empty, "ja", "1.234,5", a
    // whole number beyond int(11)) would stop the whole view; such a value reads as NULL instead. The pattern
    // bounds the digits so that the cast itself stays exact and warns of nothing.
    case 2:
        return QStringLiteral("(CASE WHEN TRIM(%1) REGEXP '^[+-]?0*[0-9]{1,10}$' THEN CASE WHEN CAST(TRIM(%1) AS "
                              "SIGNED) BETWEEN -2147483648 AND 2147483647 THEN CAST(TRIM(%1) AS SIGNED) END END)")
            .arg(wert);
    case 3: {
        const QString zahl = QStringLiteral("TRIM(REPLACE(%1, ',', '.'))").arg(wert);
        return QStringLiteral(
                   "(CASE WHEN %1 REGEXP '^[+-]?0*([0-9]{1,39}([.][0-9]*)?|[.][0-9]+)([eE][+-]?[0-9]{1,2})?$' "
                   "THEN CASE WHEN ABS(CAST(%1 AS DOUBLE)) <= 3.402823466e38 THEN CAST(%1 AS DOUBLE) END "
                   "END)")
            .arg(zahl);
    }
    default:
        return QStringLiteral("(%1)").arg(wert);
    }
}

QString LeaversExclusion() {
    return QStringList{
        QStringLiteral("p.id NOT IN ("), QStringLiteral("SELECT DISTINCT bv.schuelerid FROM befristetervorgang bv"),
        QStringLiteral("WHERE %1").arg(TBefristeterVorgang::AktuellAbgaengerRelevantSQL(QStringLiteral("bv"))),
        QStringLiteral("AND bv.schuelerid = p.id )")}
        .join(kCrLf);
}

// The view's condition as its select states it: the selection, the filter's condition and the leavers' exclusion
// joined by "and" (without brackets, as ever), one line each.
QStringList WhereZeilen(const QString& berichtsFilter, const QString& conditions, bool abgaengerAusblenden) {
    QStringList s;
    const bool berichtsFilterDa = !berichtsFilter.isEmpty();
    const bool conditionsDa = !conditions.isEmpty();
    if (berichtsFilterDa || conditionsDa || abgaengerAusblenden)
        s << QStringLiteral("Where ");
    if (berichtsFilterDa)
        s << berichtsFilter;
    if (conditionsDa)
        s << (berichtsFilterDa ? QStringLiteral(" and ") : QString()) + conditions;
    if (abgaengerAusblenden)
        s << (berichtsFilterDa || conditionsDa ? QStringLiteral(" and ") : QString()) + LeaversExclusion();
    return s;
}

// Whether a text names a helper table or one of the view's aliases of them: such a condition cannot choose the
// pupils before the helper tables exist.
bool NenntHilfstabelle(const QString& text) {
    static const QRegularExpression hilfe(
        QStringLiteral("\\btemp_\\w+|\\b(a|a2|vp|vp2|spae|vwk[0-4]?)\\s*\\."),
        QRegularExpression::CaseInsensitiveOption);
    return hilfe.match(text).hasMatch();
}

// Whether an "or" (or "xor", "||") stands outside every bracket of the text, or its brackets do not pair: then
// " and " before it would not bind the whole text, and a condition without it chose no wider set of rows.
bool HatOderAussen(const QString& text) {
    static const QRegularExpression oder(QStringLiteral("^(or|xor)\\b|^\\|\\|"),
                                         QRegularExpression::CaseInsensitiveOption);
    int tiefe = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('('))
            ++tiefe;
        else if (c == QLatin1Char(')') && --tiefe < 0)
            return true;
        else if (tiefe == 0 && (i == 0 || !text.at(i - 1).isLetterOrNumber()) &&
                 oder.match(QStringView(text).mid(i)).hasMatch())
            return true;
    }
    return tiefe != 0;
}

QString CatalogueType(const char* name) {
    const TTempFieldDef* def = FindTempFieldDef(QString::fromLatin1(name));
    return ViewSpaltenTyp(def ? def->MyFieldType : ftmyString);
}

} // namespace

void SetzeAttributSpalten(std::vector<TVerkoAttribut>& attribute) {
    QSet<QString> taken;
    for (TVerkoAttribut& attribut : attribute) {
        const QString base = QStringLiteral("Eigenschaft") + ToValidIdentifier(attribut.Bezeichnung);
        QString name = base;
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = base + QStringLiteral("_%1").arg(n);
        taken.insert(name.toLower());
        attribut.Spalte = name;
    }
}

QString AttributSpaltenTyp(int typ) {
    return QString::fromLatin1(typ >= 0 && typ < int(kAttributTypes.size()) ? kAttributTypes[std::size_t(typ)]
                                                                            : kAttributTypes[0]);
}

QString ViewSpaltenTyp(int myFieldType) {
    return QString::fromLatin1(myFieldType >= 0 && myFieldType < int(kViewTypes.size())
                                   ? kViewTypes[std::size_t(myFieldType)]
                                   : kViewTypes[ftmyString]);
}

namespace {

QString Adr3SQL(bool aufAuswahl) {
    return QStringLiteral("CREATE TEMPORARY TABLE temp_adr3 ( SELECT a.ID, %1 );").arg(AdrColumns(aufAuswahl));
}

// Every guardian link, once per contact row: for templates only. Each joined set holds distinct rows already (the
// links, each kind's contact texts, the contact kinds), and the person, the guardian and the address are one row
// each, so the product is distinct without a DISTINCT over its long rows.
QString VerantwortlicheSQL(bool aufAuswahl) {
    // Limited to the selection, the contact sets hold the rows of its persons only.
    const auto kontakte = [aufAuswahl](const QString& spalten, const QString& bedingung) {
        return aufAuswahl ? QStringLiteral("SELECT DISTINCT kx.%1 FROM temp_auswahlperson ap INNER JOIN kontakt kx ON "
                                           "(kx.PersonId = ap.PersonId)%2")
                                .arg(QString(spalten).replace(QLatin1String(", "), QLatin1String(", kx.")),
                                     bedingung.isEmpty() ? QString() : QStringLiteral(" WHERE kx.") + bedingung)
                          : QStringLiteral("SELECT DISTINCT %1 FROM kontakt%2")
                                .arg(spalten, bedingung.isEmpty() ? QString() : QStringLiteral(" WHERE ") + bedingung);
    };
    QStringList kontaktJoins;
    for (const auto& [alias, art] : {std::pair{"kt", 0}, {"km", 1}, {"kb", 2}, {"kf", 3}})
        kontaktJoins << QStringLiteral("LEFT OUTER JOIN ( %1 ) %2 ON (%2.PersonId = p.Id)")
                            .arg(kontakte(QStringLiteral("PersonId, Adresse"), QStringLiteral("Art = %1").arg(art)),
                                 QLatin1String(alias));
    // The links carry the order's keys, so that the server sorts them before the long columns are joined.
    return QStringLiteral(
               "CREATE TEMPORARY TABLE temp_verantwortliche ( INDEX SchuelerID (SchuelerId) ) ( SELECT "
               "sv.SchuelerId, %1, kt.Adresse AS Telefon, km.Adresse AS EMail, kf.Adresse AS Fax, "
               "kb.Adresse AS Bankverbindung, ka.Art AS KontaktArt, %2 AS SerienBriefAnrede FROM ( SELECT "
               "DISTINCT l.SchuelerId, l.VerantwortlicherId, lv.Erziehungsberechtigt, lv.Umgangsberechtigt, "
               "lp.Geschlecht FROM %4 INNER JOIN verantwortlicher lv ON (l.VerantwortlicherId = lv.Id) INNER JOIN "
               "person lp ON (lv.Id = lp.Id) ) sv STRAIGHT_JOIN "
               "verantwortlicher v ON (sv.VerantwortlicherId = v.Id) STRAIGHT_JOIN person p ON (v.Id = p.Id) "
               "LEFT OUTER JOIN temp_adr a ON (a.PersonId = p.Id) %3 LEFT OUTER JOIN ( %5 ) ka ON (ka.PersonId = "
               "p.Id) ORDER BY sv.SchuelerId, "
               "sv.Erziehungsberechtigt DESC, sv.Umgangsberechtigt DESC, sv.Geschlecht DESC );")
        .arg(kPersonColumns, Anrede(QStringLiteral("p")), kontaktJoins.join(QLatin1Char(' ')),
             aufAuswahl ? QStringLiteral("temp_auswahl t INNER JOIN schuelerverantwortlicher l ON (l.SchuelerId = "
                                         "t.SchuelerId)")
                        : QStringLiteral("schuelerverantwortlicher l"),
             kontakte(QStringLiteral("PersonId, Art"), QString()));
}

// The guardians with custody or access rights, ranked over their links alone before their long columns are joined,
// in one window pass (one sort by pupil, kind and guardian serves all three windows). A guardian linked to a pupil
// twice counts once (else guardian 2 would double the pupil's row): dense ranks pass over the second link, and only
// the first copy is kept. ix2: how many of the pupil's guardians are of a smaller kind or of the same kind with a
// smaller identifier. ix: how many are of a smaller kind (ix2 less the rank within the kind); only ix 0 and 1 are
// kept, and a kind is kept or dropped whole, so ix2 is the same rank as among the kept ones. The guardian's own
// columns come along from the ranking instead of a second lookup. The declared columns fix the types templates
// read: taken from the ranking, they would come out with other widths and NULL rules.
QString Verantwortliche1SQL(bool aufAuswahl) {
    return QStringLiteral(
               "CREATE TEMPORARY TABLE temp_verantwortliche1 ( ix bigint(22) DEFAULT 0, ID int(11) NOT NULL, "
               "Erziehungsberechtigt tinyint(1) NOT NULL DEFAULT 0, Umgangsberechtigt tinyint(1) NOT NULL DEFAULT 0, "
               "Art int(11) NOT NULL DEFAULT 0, ix2 bigint(24) DEFAULT NULL, INDEX SchuelerID (SchuelerId, ix2) ) ( "
               "SELECT r.SchuelerId, r.ix2 - r.NrArt AS ix, r.VerantwortlicherId AS ID, r.Erziehungsberechtigt, "
               "r.Umgangsberechtigt, r.Art, p.Rufname, p.Nachname, p.Titel, p.AkadTitel, p.Geburtsdatum, "
               "p.Geschlecht, p.Namenszusatz, a.Strasse, a.Ortsname, a.PLZ, k0.Adresse AS Telefon1, k1.Adresse AS "
               "Telefon2, k2.Adresse AS EMail1, k3.Adresse AS Bankverbindung, k4.Adresse AS Fax, %1 AS "
               "SerienBriefAnrede, r.ix2 FROM ( SELECT sv.SchuelerId, sv.VerantwortlicherId, v.Erziehungsberechtigt, "
               "v.Umgangsberechtigt, v.Art, DENSE_RANK() OVER (PARTITION BY sv.SchuelerId ORDER BY v.Art, "
               "sv.VerantwortlicherId) - 1 AS ix2, DENSE_RANK() OVER (PARTITION BY sv.SchuelerId, v.Art ORDER BY "
               "sv.VerantwortlicherId) - 1 AS NrArt, ROW_NUMBER() OVER (PARTITION BY sv.SchuelerId, v.Art, "
               "sv.VerantwortlicherId) AS Kopie FROM %2 INNER JOIN verantwortlicher v ON (sv.VerantwortlicherId = v.Id) "
               "INNER JOIN person p ON (v.Id = p.Id) WHERE (v.Erziehungsberechtigt OR "
               "v.Umgangsberechtigt) ) r INNER JOIN person p ON (p.Id = r.VerantwortlicherId) LEFT OUTER JOIN "
               "temp_adr a ON (a.PersonId = p.Id) LEFT OUTER JOIN temp_kontakt k ON (k.PersonId = p.Id) LEFT OUTER "
               "JOIN kontakt k0 ON (k0.Id = k.Telefon1) LEFT OUTER JOIN kontakt k1 ON (k1.Id = k.Telefon2) LEFT "
               "OUTER JOIN kontakt k2 ON (k2.Id = k.EMail1) LEFT OUTER JOIN kontakt k3 ON (k3.Id = k.Bankverbindung) "
               "LEFT OUTER JOIN kontakt k4 ON (k4.Id = k.Fax) WHERE r.Kopie = 1 AND r.ix2 - r.NrArt <= 1 );")
        .arg(Anrede(QStringLiteral("p")),
             aufAuswahl ? QStringLiteral("temp_auswahl t INNER JOIN schuelerverantwortlicher sv ON (sv.SchuelerId = "
                                         "t.SchuelerId)")
                        : QStringLiteral("schuelerverantwortlicher sv"));
}

// The ranked rows without ix2, for templates.
QString Verantwortliche0SQL() {
    return QStringLiteral(
        "CREATE TEMPORARY TABLE temp_verantwortliche0 ( INDEX SchuelerID (SchuelerId, ix) ) ( SELECT "
        "SchuelerId, ix, ID, Erziehungsberechtigt, Umgangsberechtigt, Art, Rufname, Nachname, Titel, "
        "AkadTitel, Geburtsdatum, Geschlecht, Namenszusatz, Strasse, Ortsname, PLZ, Telefon1, "
        "Telefon2, EMail1, Bankverbindung, Fax, SerienBriefAnrede FROM temp_verantwortliche1 ORDER BY "
        "SchuelerId, Art DESC, Geschlecht DESC );");
}

// The same ranked rows once more: a statement of a server that cannot reopen a temporary table names each once.
QString Verantwortliche2SQL() {
    return QStringLiteral("CREATE TEMPORARY TABLE temp_verantwortliche2 ( INDEX SchuelerID (SchuelerId, ix2) ) ( "
                          "SELECT * FROM temp_verantwortliche1 );");
}

// The view's order number of a build without an order.
const QString kVerkoReiheOhneOrdnung = QStringLiteral("VerkoReihe bigint INVISIBLE");
// ... and of a build in an order: counted by the server as the ordered rows go in. A declared invisible column is
// not filled from the select (the server shifts the select's columns against the table's), and one made invisible
// afterwards would copy the whole table once more.
const QString kVerkoReiheGezaehlt =
    QStringLiteral("VerkoReihe bigint INVISIBLE AUTO_INCREMENT, UNIQUE KEY (VerkoReihe)");

bool GenanntIn(const QStringList& texte, const char* tabelle) {
    const QRegularExpression wort(QStringLiteral("\\b%1\\b").arg(QLatin1String(tabelle)),
                                  QRegularExpression::CaseInsensitiveOption);
    for (const QString& text : texte)
        if (wort.match(text).hasMatch())
            return true;
    return false;
}

} // namespace

TVerkoZusatztabellen TVerkoZusatztabellen::Alle() {
    return {true, true, true, true, true};
}

TVerkoZusatztabellen TVerkoZusatztabellen::GenanntIn(const QStringList& texte) {
    TVerkoZusatztabellen z;
    z.Adr3 = ::GenanntIn(texte, "temp_adr3");
    z.Verantwortliche = ::GenanntIn(texte, "temp_verantwortliche");
    z.Verantwortliche0 = ::GenanntIn(texte, "temp_verantwortliche0");
    z.Verantwortliche2 = ::GenanntIn(texte, "temp_verantwortliche2");
    z.Verko1 = ::GenanntIn(texte, "verko1");
    return z;
}

TVerkoZusatztabellen TVerkoZusatztabellen::Ohne(const TVerkoZusatztabellen& vorhanden) const {
    return {Adr3 && !vorhanden.Adr3, Verantwortliche && !vorhanden.Verantwortliche,
            Verantwortliche0 && !vorhanden.Verantwortliche0, Verantwortliche2 && !vorhanden.Verantwortliche2,
            Verko1 && !vorhanden.Verko1};
}

TVerkoZusatztabellen& TVerkoZusatztabellen::operator|=(const TVerkoZusatztabellen& other) {
    Adr3 = Adr3 || other.Adr3;
    Verantwortliche = Verantwortliche || other.Verantwortliche;
    Verantwortliche0 = Verantwortliche0 || other.Verantwortliche0;
    Verantwortliche2 = Verantwortliche2 || other.Verantwortliche2;
    Verko1 = Verko1 || other.Verko1;
    return *this;
}

QString GetTempTablesSQL() {
    return GetTempTablesSQL(TVerkoZusatztabellen::Alle());
}

QString GetTempTablesSQL(const TVerkoZusatztabellen& zusatz) {
    return GetTempTablesSQL(zusatz, QString());
}

QString GetTempTablesSQL(const TVerkoZusatztabellen& zusatz, const QString& auswahl) {
    const bool aufAuswahl = !auswahl.isEmpty();
    QStringList s;
    if (aufAuswahl)
        s << auswahl;
    // Every helper table goes, also those not built again: one left from before would hold old rows.
    for (const char* table : {"temp_adr", "temp_adr2", "temp_adr3", "temp_sonderpaed", "temp_kontakt",
                              "temp_verantwortliche0", "temp_verantwortliche1", "temp_verantwortliche2"})
        s << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(QLatin1String(table));
    // The indexes are declared with their tables. One address of each kind per person, the first (the data may hold
    // two main residences, and the unique index must not fail on them; two secondary addresses must not double the
    // pupil's rows).
    s << QStringLiteral("CREATE TEMPORARY TABLE temp_adr ( UNIQUE INDEX PersonId (PersonId) ) %1;")
             .arg(ErsteAdresse(AdrColumns(aufAuswahl), 1, aufAuswahl));
    s << QStringLiteral("CREATE TEMPORARY TABLE temp_adr2 ( UNIQUE INDEX PersonId (PersonId) ) %1;")
             .arg(ErsteAdresse(QStringLiteral("a.ID, ") + AdrColumns(aufAuswahl), 2, aufAuswahl));
    if (zusatz.Adr3)
        s << Adr3SQL(aufAuswahl);
    s << QStringLiteral(
        "CREATE TEMPORARY TABLE temp_sonderpaed ( INDEX jahrgangsdatenid (jahrgangsdatenid) ) ( SELECT "
        "i.jahrgangsdatenid, GROUP_CONCAT(DISTINCT i.SonderpaedID) AS SonderpaedBedarfIDs, GROUP_CONCAT(DISTINCT "
        "sp.bezeichnung) AS SonderpaedBedarf, GROUP_CONCAT(DISTINCT Quote(i.SonderPaedID)) AS "
        "QuotedSonderPaedBedarfIDs, GROUP_CONCAT(DISTINCT Quote(sp.bezeichnung)) AS QuotedSonderPaedBedarf FROM "
        "%1 INNER JOIN sonderpaed sp ON (i.SonderpaedID = sp.id) GROUP BY i.jahrgangsdatenid );")
             .arg(aufAuswahl ? QStringLiteral("temp_auswahl t INNER JOIN jahrgangsdaten j ON (j.SchuelerId = "
                                              "t.SchuelerId) INNER JOIN jgdsonderpaed i ON (i.jahrgangsdatenid = j.Id)")
                             : QStringLiteral("jgdsonderpaed i"));
    s << KontaktTabelle(aufAuswahl);
    s << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS temp_verantwortliche;");
    if (zusatz.Verantwortliche)
        s << VerantwortlicheSQL(aufAuswahl);
    s << Verantwortliche1SQL(aufAuswahl);
    if (zusatz.Verantwortliche0)
        s << Verantwortliche0SQL();
    if (zusatz.Verantwortliche2)
        s << Verantwortliche2SQL();
    return s.join(kCrLf);
}

QString GetZusatztabellenSQL(const TVerkoZusatztabellen& zusatz, bool aufAuswahl) {
    QStringList s;
    const auto add = [&](bool gewuenscht, const char* tabelle, const QString& sql) {
        if (!gewuenscht)
            return;
        s << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(QLatin1String(tabelle));
        s << sql;
    };
    add(zusatz.Adr3, "temp_adr3", Adr3SQL(aufAuswahl));
    add(zusatz.Verantwortliche, "temp_verantwortliche", VerantwortlicheSQL(aufAuswahl));
    add(zusatz.Verantwortliche0, "temp_verantwortliche0", Verantwortliche0SQL());
    add(zusatz.Verantwortliche2, "temp_verantwortliche2", Verantwortliche2SQL());
    return s.join(kCrLf);
}

QString GetAuswahlSQL(const TVerkoViewInput& in) {
    if (!in.cCond || NenntHilfstabelle(in.BerichtsFilter))
        return QString();
    // The filter takes part when its condition and joins read no helper table; else the selection alone chooses,
    // which is the wider set as long as the condition holds no "or" that the view's " and " would not bind.
    const bool mitFilter = !in.Conditions.isEmpty() && !NenntHilfstabelle(in.Conditions) &&
                           !NenntHilfstabelle(in.WhereJoins) && !NenntHilfstabelle(in.VirtJoins);
    if (!mitFilter && !in.Conditions.isEmpty() && HatOderAussen(in.Conditions))
        return QString();
    if (in.BerichtsFilter.isEmpty() && !mitFilter)
        return QString();
    QStringList s;
    s << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS temp_auswahl;")
      << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS temp_auswahlperson;");
    s << QStringLiteral("CREATE TEMPORARY TABLE temp_auswahl ( PRIMARY KEY (SchuelerId) ) ( SELECT DISTINCT s.Id AS "
                        "SchuelerId");
    for (const char* join : kJoins) {
        const QString text = QString::fromLatin1(join);
        if (!NenntHilfstabelle(text))
            s << text;
    }
    if (mitFilter) {
        for (const TVerkoAttribut& attribut : in.Attribute)
            s << AttributJoin(attribut);
        if (!in.WhereJoins.isEmpty())
            s << in.WhereJoins;
        if (!in.VirtJoins.isEmpty())
            s << in.VirtJoins;
    }
    s << WhereZeilen(in.BerichtsFilter, mitFilter ? in.Conditions : QString(), in.AbgaengerAusblenden);
    s << QStringLiteral(" );");
    // The pupils and every guardian linked to them: the persons whose addresses and contacts the view reads.
    s << QStringLiteral("CREATE TEMPORARY TABLE temp_auswahlperson ( PRIMARY KEY (PersonId) ) ( SELECT t.SchuelerId "
                        "AS PersonId FROM temp_auswahl t UNION SELECT sv.VerantwortlicherId FROM temp_auswahl t "
                        "INNER JOIN schuelerverantwortlicher sv ON (sv.SchuelerId = t.SchuelerId) WHERE "
                        "sv.VerantwortlicherId IS NOT NULL );");
    return s.join(kCrLf);
}

QString GetVerko1KopieSQL() {
    return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS verko1;") + kCrLf +
           QStringLiteral("CREATE TEMPORARY TABLE verko1 ( SELECT * FROM verko );");
}

bool BautVerko1(const TVerkoViewInput& in) {
    return in.Verko1 || (in.cTemp && !in.SortFields.isEmpty());
}

QString GetVerkoSQLView(const TVerkoViewInput& in) {
    QStringList s;
    s << QStringLiteral("-- Verko-Version %1\r\n").arg(in.Version);
    s << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS verko;");
    s << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS verko1;");
    if (in.MitHilfstabellen)
        s << GetTempTablesSQL(in.Zusatztabellen ? *in.Zusatztabellen : TVerkoZusatztabellen::Alle(),
                              in.AufAuswahl ? GetAuswahlSQL(in) : QString());
    else if (in.Zusatztabellen && !GetZusatztabellenSQL(*in.Zusatztabellen, in.AufAuswahl).isEmpty())
        s << GetZusatztabellenSQL(*in.Zusatztabellen, in.AufAuswahl);

    QStringList attributDefs;
    QStringList attributSelects;
    for (const TVerkoAttribut& attribut : in.Attribute) {
        attributDefs << attribut.Spalte + QLatin1Char(' ') + AttributSpaltenTyp(attribut.Typ);
        attributSelects << AttributAusdruck(attribut) + QStringLiteral(" AS ") + attribut.Spalte;
    }
    QString defs = attributDefs.join(QStringLiteral(", ") + kCrLf);
    if (!attributDefs.isEmpty())
        defs += QLatin1Char(',') + kCrLf;
    defs += QStringList{QStringLiteral("`SchuelerBildVorhanden` ") + CatalogueType("SchuelerBildVorhanden"),
                        QStringLiteral("`SchuelerSchulbesuchsjahr` ") + CatalogueType("SchuelerSchulbesuchsjahr")}
                .join(QLatin1Char(',') + kCrLf);

    QString marker;
    if (!in.VirtJoins.isEmpty())
        marker = QStringLiteral(" distinct /*SQLForVirt*/");
    else if (!in.WhereJoins.isEmpty())
        marker = QStringLiteral(" distinct ");

    const bool verko1 = BautVerko1(in);
    // Built straight into verko in an order, the view's select becomes a derived table whose finished rows go in
    // ordered: the order can name the view's column aliases, also of DISTINCT rows.
    const bool nummeriert = !verko1 && !in.SortFields.isEmpty();
    // The number is declared with the table (a column added afterwards would copy the whole table once more):
    // counted in the order, or NULL in every row without one.
    if (!verko1)
        defs += QLatin1Char(',') + kCrLf + (nummeriert ? kVerkoReiheGezaehlt : kVerkoReiheOhneOrdnung);
    s << QStringLiteral("Create Temporary Table %1 (")
                 .arg(verko1 ? QStringLiteral("verko1") : QStringLiteral("verko")) +
             defs + QStringLiteral(") (") + (nummeriert ? QStringLiteral("SELECT verko0.* FROM (") : QString()) +
             QStringLiteral("SELECT") + marker;
    // The two computed columns follow the attributes: the server places a declared column where the select names
    // it.
    QStringList selects = attributSelects;
    QStringList computed;
    QStringList fixed;
    for (const auto& [name, expression] : FixedColumns()) {
        const QString select = expression + QStringLiteral(" AS ") + name;
        if (name == QLatin1String("SchuelerBildVorhanden") || name == QLatin1String("SchuelerSchulbesuchsjahr"))
            computed << select;
        else
            fixed << select;
    }
    selects << computed << fixed;
    s << selects.join(QLatin1Char(',') + kCrLf);
    for (const char* join : kJoins) {
        QString text = QString::fromLatin1(join);
        if (!in.Verantwortliche2Vorhanden)
            text.replace(QLatin1String("JOIN temp_verantwortliche2 vp2"),
                         QLatin1String("JOIN temp_verantwortliche1 vp2"));
        s << text;
    }
    for (const TVerkoAttribut& attribut : in.Attribute)
        s << AttributJoin(attribut);

    if (in.cCond) {
        if (!in.WhereJoins.isEmpty()) {
            s << QStringLiteral("-- zusätzliche Joins aufgrund individuellen Bedingungen des Filter (whereJoins)");
            s << in.WhereJoins;
            s << QStringLiteral("-- zusätzliche Joins aufgrund Filter (BuildFilterSQLForVirt)");
            s << in.VirtJoins;
        } else if (!in.VirtJoins.isEmpty()) {
            s << QStringLiteral("-- zusätzliche Joins aufgrund Filter (BuildFilterSQLForVirt)");
            s << in.VirtJoins;
        } else {
            s << QStringLiteral("-- keine zusätzliche Joins aufgrund Filter (BuildFilterSQLForVirt)");
        }
        s << WhereZeilen(in.BerichtsFilter, in.Conditions, in.AbgaengerAusblenden);
    }
    if (nummeriert)
        s << QStringLiteral(") verko0") << QStringLiteral("Order by ") + in.SortFields;
    if (in.cTemp)
        s << QStringLiteral("Limit 1, 2 ");
    s << QStringLiteral(" ) ; ");
    // A table's rows have no order of their own: the chosen order is kept as a number, VerkoReihe, which
    // templates order by. It is invisible, so that "SELECT *" reads the view's columns as ever; without an order it
    // is NULL.
    if (verko1 && !in.SortFields.isEmpty()) {
        s << QStringLiteral("Create Temporary Table verko ( ") + kVerkoReiheGezaehlt +
                 QStringLiteral(" ) ( Select * from verko1 Order by ") + in.SortFields + QStringLiteral(" ) ;");
    } else if (verko1) {
        s << QStringLiteral("Create Temporary Table verko ( ") + kVerkoReiheOhneOrdnung +
                 QStringLiteral(" ) ( Select * from verko1 );");
    }
    s << QStringLiteral("Select * from verko; ");
    return s.join(kCrLf);
}
