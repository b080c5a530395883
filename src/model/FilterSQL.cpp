// The SQL texts of TFilter: the condition, the joins it needs, the scripts of the list kinds, the id selection of
// the bulk updates and the report view's extra joins. Every statement ends with ";" and CR LF. Which joins and
// temporary tables a script needs is read from the condition text: an alias occurs when " alias." does (the
// class-teacher aliases without the blank). Clause values are parameters, so text the user typed cannot make an
// alias occur.
#include "model/Filter.h"

#include "model/BefristeterVorgang.h"
#include "model/FilterEnvironment.h"
#include "model/TempFieldDefs.h"

#include <initializer_list>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Every filtered selection ranges over these rows; the school table has one row, and pupils without group hang
// in the group -1.
const QString kPupilRows = QStringLiteral(
    "FROM schule sch, schuljahr sj INNER JOIN schulgliederung sg ON (sg.SchuljahrId=sj.Id) INNER JOIN gruppe g ON "
    "(sg.Id=g.SchulgliederungId) INNER JOIN jahrgangsdaten ja ON (g.Id=ja.GruppeId) INNER JOIN schueler s ON "
    "(s.Id=ja.SchuelerId) INNER JOIN person p ON (p.Id=s.Id)");

// The pupils with a time-limited procedure running today that takes them away from school, by the procedures' own
// rule, so that the fragments hide exactly the pupils the model counts as currently absent.
QString Away() {
    // The subselect is correlated through p.id, so the enclosing query must supply an alias p. It
    // yields that pupil's id or nothing, which is why the fragments can test it with "p.id not
    // in".
    return QStringLiteral("select distinct bv.schuelerid from befristetervorgang bv where %1 and bv.schuelerid = p.id")
        .arg(TBefristeterVorgang::AktuellAbgaengerRelevantSQL(QStringLiteral("bv")));
}

// Continues a FROM list that already holds sg. The left joins leave null rows for divisions or
// groups without pupils; the fragments using this text drop those with their "ja.status = 0".
const QString kFromGruppe = QStringLiteral(
    "left outer join gruppe g on g.schulgliederungid = sg.id left outer join jahrgangsdaten ja on ja.gruppeid = "
    "g.id left outer join schueler s on s.id = ja.schuelerid left outer join person p on p.id = s.id");

// Continues a FROM list that already holds ja, whether that comes from a group or directly from
// the enrolment table.
const QString kFromSchueler =
    QStringLiteral("left outer join schueler s on s.id = ja.schuelerid left outer join person p on p.id = s.id");

// Has no WHERE of its own: temp_adr2 appends one for Hauptwohnsitz=2, while temp_adr3 takes the
// addresses unrestricted. Either table may therefore hold several rows for a person.
const QString kAdrSelect = QStringLiteral(
    "SELECT a.ID, a.PersonId, a.Strasse, a.Hauptwohnsitz, a.OPNV, o.Name Ortsname, o.Ortsteil, o.PLZ, o.Landkreis "
    "FROM adresse a LEFT OUTER JOIN ort o ON (a.OrtId=o.Id)");

// Tells whether the condition text uses an alias. The comparison is case-sensitive and purely
// textual, so a predicate has to write the alias exactly as it is spelled in the join lists.
bool Occurs(const QString& condition, const QString& alias) {
    if (alias == QLatin1String("leh1") || alias == QLatin1String("leh2"))
        return condition.contains(alias + QLatin1Char('.'));
    // The leading blank keeps short aliases apart from longer ones ending in the same letters:
    // looking for "a" finds " a.PLZ" but not " va.PLZ", and "v" is not found in " sv.Id". A
    // predicate that puts an alias directly after a bracket is not recognised.
    return condition.contains(QLatin1Char(' ') + alias + QLatin1Char('.'));
}

bool OccursAny(const QString& condition, std::initializer_list<const char*> aliases) {
    for (const char* alias : aliases) {
        if (Occurs(condition, QString::fromLatin1(alias)))
            return true;
    }
    return false;
}

// The drops of every temporary table a filter script may create, then the creates its condition needs.
QString TempTables(const QString& condition, bool withBelCount) {
    // Temporary tables live as long as the connection, so one left by an earlier script would make
    // the CREATE fail. The drops run whether or not this condition needs the table.
    QString sql;
    for (const char* table : {"temp_adr", "temp_adr2", "temp_adr3", "temp_belcount", "temp_sonderpaed"}) {
        // BuildUpdateSQL passes false, so a bulk update leaves an existing temp_belcount on its
        // connection untouched.
        if (!withBelCount && qstrcmp(table, "temp_belcount") == 0)
            continue;
        sql += QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(QLatin1String(table)) + kCrLf;
    }
    // The indexes are declared with their tables: CREATE INDEX would commit the transaction the script runs in.
    if (OccursAny(condition, {"a", "va", "vkt", "vke", "vkb", "vkf"})) {
        // One main residence per person: the data may hold two, and the unique index must not fail on them.
        sql += QStringLiteral("CREATE TEMPORARY TABLE temp_adr %1( SELECT a.PersonId, a.Strasse, a.Hauptwohnsitz, "
                              "a.OPNV, o.Name Ortsname, o.Ortsteil, o.PLZ, o.Landkreis FROM adresse a LEFT OUTER JOIN "
                              "ort o ON (a.OrtId=o.Id) WHERE a.Hauptwohnsitz=1 AND a.ID = (SELECT MIN(x.ID) FROM "
                              "adresse x WHERE x.PersonId=a.PersonId AND x.Hauptwohnsitz=1) );")
                   .arg(Occurs(condition, QStringLiteral("a")) ? QStringLiteral("( UNIQUE INDEX PersonId (PersonId) ) ")
                                                               : QString()) +
               kCrLf;
    }
    // Second residences only. No unique index is declared here, so several such addresses for one
    // person are accepted and multiply the joined rows.
    if (Occurs(condition, QStringLiteral("a2")))
        sql +=
            QStringLiteral("CREATE TEMPORARY TABLE temp_adr2 ( %1 WHERE a.Hauptwohnsitz=2 );").arg(kAdrSelect) + kCrLf;
    if (Occurs(condition, QStringLiteral("a3")))
        sql += QStringLiteral("CREATE TEMPORARY TABLE temp_adr3 ( %1 );").arg(kAdrSelect) + kCrLf;
    // GROUP BY leaves one row for each jahrgangsdatenid, so joining this table never multiplies
    // pupils. An enrolment with the needs 3 and 5 gets, for instance, "3,5" in the plain id list
    // and "'3','5'" in the quoted one.
    if (Occurs(condition, QStringLiteral("spae"))) {
        sql += QStringLiteral(
                   "CREATE Temporary Table temp_sonderpaed ( INDEX jahrgangsdatenid (jahrgangsdatenid) ) ( select "
                   "i.jahrgangsdatenid, GROUP_CONCAT(DISTINCT i.SonderpaedID) AS SonderpaedBedarfIDs, "
                   "GROUP_CONCAT(DISTINCT sp.bezeichnung) AS SonderpaedBedarf, GROUP_CONCAT(DISTINCT "
                   "Quote(i.SonderPaedID)) AS QuotedSonderPaedBedarfIDs, GROUP_CONCAT(DISTINCT Quote(sp.bezeichnung)) "
                   "AS QuotedSonderPaedBedarf FROM jgdsonderpaed i INNER JOIN sonderpaed sp ON (i.SonderpaedID = "
                   "sp.id) GROUP BY i.jahrgangsdatenid);") +
               kCrLf;
    }
    return sql;
}

// The condition, or one that admits every row when the filter includes leavers and has no usable clause.
QString OrAll(const QString& condition) {
    // Callers place the result straight after "where" and go on with "and ...", so an empty text
    // would give invalid SQL such as "where  and g.id = gg.id".
    return condition.isEmpty() ? QStringLiteral("(TRUE)") : condition;
}

// The outer group is called gg because the nested pupil selection has its own g; groupWhere ties
// the two together with "g.id = gg.id".
const QString kGruppeHead = QStringLiteral(
    "Select Id, UpdateCount, Bezeichnung, LehrerId1, LehrerId2, Ganztagsunterricht, Jahrgangsstufe, Eingangsstufe, "
    "Integrationsklasse, Sprachlernklasse, Raum, Kombiklasse, StandortID, Klassenverbandart FROM gruppe gg");

// The placeholder takes extra columns, each with its trailing comma, or an empty text. The outer
// enrolment must stay named j, since kursWhere and the "j.id in" tests refer to it.
const QString kJahrgangsdatenPersonHead = QStringLiteral(
    "Select j.Id, j.Status, j.jahrgangsstufe, %1p.Id PersonId, p.Rufname, p.Nachname, p.Geschlecht, p.Titel AS "
    "AdelsTitel, p.AkadTitel, p.NamensZusatz FROM jahrgangsdaten j INNER JOIN person p ON (j.SchuelerId=p.Id)");

// The enrolments of one course; b.Niveau is among the columns of the unfiltered enrolment read.
const QString kBelegungFrom = QStringLiteral(
    "FROM belegung b INNER JOIN jahrgangsdaten j ON (b.JahrgangsdatenId=j.Id) INNER JOIN gruppe g ON "
    "(j.GruppeId=g.Id) INNER JOIN person p ON (j.SchuelerId=p.Id) WHERE (b.KursId = :KursId) and j.id in( SELECT "
    "distinct ja.id");

// Used for both statements of fbKursBelegungCount2, so that the counting and the final read range
// over the same courses. It admits the courses of the given division plus open courses of the
// whole school year, and needs the aliases k and sg.
const QString kKursWhere =
    QStringLiteral("WHERE ( (k.SchulgliederungId = :MySchulgliederungId) OR ((sg.SchuljahrId = :MySchuljahrId) and "
                   "(k.OffenerKurs=TRUE)) )");

} // namespace

// Joins the usable predicates and adds the status test unless leavers are admitted. Two predicates
// A and B linked by OR, without leavers, become "( (A OR B) ) AND (ja.Status = 0)". The result is
// empty only when leavers are admitted and no clause is usable.
QString TFilter::FeldConditions(bool cIsFilter, TFilterParams* params) const {
    QStringList predicates;
    for (int i = 0; i < Count(); ++i) {
        // The slot is the clause's index in FKlauseln, not its position among the usable
        // predicates. If clause 0 is empty, clause 1 still uses the parameter and alias names of
        // slot 1, which is what PupilJoins expects when it walks the same indexes.
        const QString predicate = FKlauseln[std::size_t(i)].GetOriginalFilter(i, cIsFilter, params);
        if (!predicate.isEmpty())
            predicates << predicate;
    }
    QString condition;
    // The brackets hold an OR chain together. Callers append further "and ..." terms, and AND
    // binds tighter than OR, so without brackets those terms would restrict the last predicate
    // alone.
    if (!predicates.isEmpty())
        condition = QLatin1Char('(') +
                    predicates.join(kCrLf + (FUnd ? QStringLiteral(" AND ") : QStringLiteral(" OR "))) +
                    QLatin1Char(')');
    // This also puts "ja.Status" into the text, which BuildFilterSQL later searches for when it
    // decides about hiding absent pupils.
    if (!FMitAbgaengern)
        condition = condition.isEmpty() ? QStringLiteral("( ja.Status = 0 )")
                                        : QStringLiteral("( %1 ) AND (ja.Status = 0)").arg(condition);
    return condition;
}

// Returns the text alone. It still names the clause parameters, so whoever runs it must get their
// values from FeldConditions with a params list and the same cIsFilter.
QString TFilter::GetFeldConditions(bool cIsFilter) const {
    return FeldConditions(cIsFilter, nullptr);
}

// An unknown field gives an empty Prefix and Join. A known field gets its catalogue prefix even
// when it needs no join from here, so callers have to test Join and not Prefix.
TFilterJoin TFilter::FindJoinClause(const QString& cFldName) {
    TFilterJoin result;
    const TTempFieldDef* def = FindTempFieldDef(cFldName, true);
    if (!def)
        return result;
    result.Prefix = def->Prefix.toString();
    // The alias comes from the catalogue, but the art conditions passed in spell theirs out (ske,
    // skt, skb, skf). A catalogue prefix changed without these texts would leave the join naming
    // an alias that does not exist.
    const auto kontakt = [&](const QString& art) {
        const QString& x = result.Prefix;
        return QStringLiteral("LEFT OUTER JOIN kontakt %1 on (%1.PersonID= p.ID%2)").arg(x, art);
    };
    if (cFldName == QLatin1String("SchuelerEMail"))
        result.Join = kontakt(QStringLiteral(" and ske.Art = 1"));
    else if (cFldName == QLatin1String("SchuelerKontaktBerichtsStufe") ||
             cFldName == QLatin1String("SchuelerKontaktNurIntern"))
        result.Join = kontakt(QString());
    else if (cFldName == QLatin1String("SchuelerTelefon1") || cFldName == QLatin1String("SchuelerTelefon2"))
        result.Join = kontakt(QStringLiteral(" and skt.Art = 0"));
    else if (cFldName == QLatin1String("SchuelerBankverbindung"))
        result.Join = kontakt(QStringLiteral(" and skb.Art = 2"));
    else if (cFldName == QLatin1String("SchuelerFax"))
        result.Join = kontakt(QStringLiteral(" and skf.Art = 3"));
    return result;
}

// Collects the contact joins of the clauses' fields and records their aliases in FPrefixes.
// BuildFilterSQLForVirt leaves out the aliases recorded there, so this has to run first and again
// after the clauses change.
QString TFilter::GetFeldJoins() {
    FPrefixes.clear();
    QString joins;
    for (const TFilterKlausel& klausel : FKlauseln) {
        if (klausel.Feldname().isEmpty())
            continue;
        const TFilterJoin join = FindJoinClause(klausel.Feldname());
        // Fields sharing an alias get one join: clauses on SchuelerTelefon1 and SchuelerTelefon2
        // both lead to the same prefix, and naming an alias twice in one FROM is an SQL error.
        if (!join.Join.isEmpty() && !FPrefixes.contains(join.Prefix)) {
            FPrefixes << join.Prefix;
            joins += join.Join + kCrLf;
        }
    }
    return joins;
}

// Adds the joins whose aliases occur in the condition, to be placed directly after kPupilRows,
// whose p, s, ja, g and sg they build on. The order counts, because a join may refer only to
// aliases introduced before it. Left joins keep pupils without a matching row.
QString TFilter::PupilJoins(const QString& c) const {
    QStringList joins;
    const auto add = [&](bool needed, const char* join) {
        if (needed)
            joins << QString::fromUtf8(join);
    };
    const auto has = [&](const char* alias) { return Occurs(c, QString::fromLatin1(alias)); };
    add(has("skt"), "LEFT OUTER JOIN kontakt skt on (skt.personID = p.ID) and (skt.art = 0)");
    add(has("ske"), "LEFT OUTER JOIN kontakt ske on (ske.personID = p.ID) and (ske.art = 1)");
    add(has("skb"), "LEFT OUTER JOIN kontakt skb on (skb.personID = p.ID) and (skb.art = 2)");
    add(has("skf"), "LEFT OUTER JOIN kontakt skf on (skf.personID = p.ID) and (skf.art = 3)");
    add(has("sknt"), "LEFT OUTER JOIN kontakt sknt on (sknt.personID = p.ID)");
    add(has("s_tand"), "LEFT OUTER JOIN standort s_tand ON (s_tand.Id=g.StandortID)");
    add(has("sf"), "LEFT OUTER JOIN schulform sf ON (sf.Id=sg.SchulformId)");
    add(has("nsf"), "LEFT OUTER JOIN schulform nsf ON (nsf.Id=s.NachSchulformId)");
    add(has("h"), "LEFT OUTER JOIN herkunft h ON (h.Id=s.HerkunftId)");
    add(has("leh1"), "LEFT OUTER JOIN person leh1 ON (leh1.Id=g.LehrerId1)");
    add(has("leh2"), "LEFT OUTER JOIN person leh2 ON (leh2.Id=g.LehrerId2)");
    add(has("la"), "LEFT OUTER JOIN lehrmittelausleihe la ON (la.Id=ja.LehrmittelausleiheId)");
    add(has("gebli"), "LEFT OUTER JOIN landiso gebli ON (gebli.Id=s.GeburtslandId)");
    // The country is reached through a separate alias gebli2, so a condition may use gebli and
    // gebl together without a name clash. The same holds for stai2 with stai and sta below.
    add(has("gebl"), "LEFT OUTER JOIN landiso gebli2 ON (gebli2.Id=s.GeburtslandId) LEFT OUTER JOIN land gebl ON "
                     "(gebli2.LandId=gebl.Id)");
    add(has("k"), "LEFT OUTER JOIN krankenkasse k ON (k.Id=s.KrankenkasseId)");
    add(has("knf"), "LEFT OUTER JOIN konfession knf ON (knf.Id=p.KonfessionId)");
    add(has("stai"), "LEFT OUTER JOIN landiso stai ON (stai.Id=p.StaatsangehoerigkeitId)");
    add(has("sta"), "LEFT OUTER JOIN landiso stai2 ON (stai2.Id=p.StaatsangehoerigkeitId) LEFT OUTER JOIN land sta "
                    "ON (stai2.LandId=sta.Id)");
    add(has("b"), "LEFT OUTER JOIN bild b ON (b.Id=p.Id)");
    add(has("aa"), "LEFT OUTER JOIN abschlussart aa ON (aa.Id=s.AbschlussId)");
    // Relies on TempTables having been given the same condition text; with a different one the
    // temporary table might not exist.
    add(has("a"), "LEFT OUTER JOIN temp_adr a ON (a.PersonId=p.Id)");
    add(has("a2"), "LEFT OUTER JOIN temp_adr2 a2 ON (a2.PersonId=p.Id)");
    add(has("a3"), "LEFT OUTER JOIN temp_adr3 a3 ON (a3.PersonId=p.Id)");
    add(has("na1"), "LEFT OUTER JOIN nachbarschulen na1 ON (s.ElternEntscheidung=na1.Id)");
    add(has("na2"), "LEFT OUTER JOIN nachbarschulen na2 ON (s.ElternWunsch=na2.Id)");
    add(has("spae"), "LEFT OUTER JOIN temp_sonderpaed spae ON (spae.JahrgangsdatenID = ja.id)");
    // Guardian aliases depend on each other, so each level switches on those before it. A
    // condition that names only vke sets guardianContacts, and with it va, vp and v, which gives
    // the joins sv, v, vp, va and finally vke. TempTables creates temp_adr for the same aliases.
    const bool guardianContacts = OccursAny(c, {"vkt", "vke", "vkb", "vkf"});
    const bool va = guardianContacts || has("va");
    const bool vp = va || has("vp");
    const bool v = vp || has("v");
    // A condition on sv alone needs just the link row and does not pull in the guardian.
    add(v || has("sv"), "LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)");
    add(v, "LEFT OUTER JOIN verantwortlicher v ON (v.Id=sv.VerantwortlicherId)");
    add(vp, "LEFT OUTER JOIN person vp ON (vp.Id=v.Id)");
    add(va, "LEFT OUTER JOIN temp_adr va ON (va.PersonId=vp.Id)");
    add(has("vkt"), "LEFT OUTER JOIN kontakt vkt on (vkt.personID = va.PersonID) and (vkt.art = 0)");
    add(has("vke"), "LEFT OUTER JOIN kontakt vke on (vke.personID = va.PersonID) and (vke.art = 1)");
    add(has("vkb"), "LEFT OUTER JOIN kontakt vkb on (vkb.personID = va.PersonID) and (vkb.art = 2)");
    add(has("vkf"), "LEFT OUTER JOIN kontakt vkf on (vkf.personID = va.PersonID) and (vkf.art = 3)");
    add(has("bv"), "LEFT OUTER JOIN befristetervorgang bv on (bv.schuelerid = s.id )");
    add(has("sp"), "LEFT OUTER JOIN sprache sp on (sp.id = s.verkehrsspracheId )");
    // Attribute clauses have their own pair of aliases for each slot, so several of them can test
    // different attributes of the same pupil in one query.
    for (int i = 0; i < Count(); ++i) {
        const QString T = TFilterKlausel::AttributTypAlias(i);
        const QString W = TFilterKlausel::AttributWertAlias(i);
        if (!Occurs(c, T) && !Occurs(c, W))
            continue;
        // The type row is found by name under either of two parameters, so these names must be
        // bound for the join as well as for the predicate. The value row then depends on pupil and
        // type; a pupil without the attribute stays in the result with nulls.
        joins << QStringLiteral("LEFT OUTER JOIN attributtyp %1 on (((%1.Bezeichnung = :%3) or (%1.Bezeichnung = "
                                ":%4)) and (%1.Deleted = false)) LEFT OUTER JOIN attributwert %2 on (%2.Schuelerid = "
                                "s.id and %1.id = %2.TypID)")
                     .arg(T, W, TFilterKlausel::AttributParam(i), TFilterKlausel::AttributRauteParam(i));
    }
    QString text;
    for (const QString& join : joins)
        text += join + kCrLf;
    return text;
}

// Takes the setting for hiding absent pupils from the environment; the overload below receives it
// as an argument.
QString TFilter::BuildFilterSQL(tFilterBereich cBereich) const {
    return BuildFilterSQL(cBereich, FilterEnvironment()->AbgaengerAusblenden());
}

// Builds a script: drops and creates of temporary tables first, then the statements of the
// requested kind. The statements must run in order on one connection, because temporary tables are
// visible only there. The condition in list form drives both the tables and the joins, so the
// parts cannot disagree about aliases.
QString TFilter::BuildFilterSQL(tFilterBereich cBereich, bool abgaengerAusblenden) const {
    const QString c = GetFeldConditions(true);
    // The joins and tables are read from c, while the WHERE parts use w, which is never empty.
    const QString w = OrAll(c);
    const QString rows = kPupilRows + kCrLf + PupilJoins(c);
    // Kinds 1 and 2 hide leavers themselves when the filter lets them in; kinds 4 and 5 add the branch's absent
    // pupils' exclusion only when the filter speaks of the status.
    const bool countsHide = abgaengerAusblenden && !c.contains(QLatin1String("ja.Status"));
    // The status text is present whenever leavers are excluded, so in that usual case the group
    // kinds hide absent pupils and the count kinds do not add their own exclusion.
    const bool groupsHide = abgaengerAusblenden && c.contains(QLatin1String("ja.Status"));
    QString sql = TempTables(c, true);
    // Opens a bracket that anzTail closes; rows and a WHERE must stand between them. DISTINCT on
    // the pupil makes a child with two joined phone numbers, and so two rows, count once.
    const QString anzHead = QStringLiteral("drop temporary table if exists temp_anz;") + kCrLf +
                            QStringLiteral("create temporary table temp_anz ( Select distinct p.ID, p.Geschlecht") +
                            kCrLf;
    const QString anzTail = QStringLiteral(");") + kCrLf +
                            QStringLiteral("select Geschlecht, count(Geschlecht) from temp_anz group by geschlecht;") +
                            kCrLf;
    const QString groupWhere =
        QStringLiteral("where %1 and g.id = gg.id ").arg(w) +
        (groupsHide ? BuildFilterBefristeteVorgaenge_SchulGliederung() + QLatin1Char(' ') : QString());
    // Refers to the j of the enclosing statement, so it fits only kinds whose outer query has an
    // enrolment under that alias. It limits the nested selection to the group of the outer
    // enrolment.
    const QString kursWhere = QStringLiteral("where %1 and ja.GruppeId = j.GruppeID ").arg(w);
    const QString close = QStringLiteral(") ;") + kCrLf;

    switch (cBereich) {
    case fbAnzahlSchuelerOhneGruppe:
        // DISTINCT: the joins of guardians, contacts and addresses give a pupil several rows.
        sql += QStringLiteral("SELECT p.Geschlecht, COUNT(DISTINCT p.Id)") + kCrLf + rows +
               QStringLiteral("where ( %1 and ( ja.GruppeID = -1) ) GROUP BY p.Geschlecht;").arg(w) + kCrLf;
        break;
    case fbAnzahlSchuljahr:
        // The two-argument form of arg replaces both placeholders in one pass, so a percent sign
        // followed by a digit inside the condition is not taken for a placeholder.
        sql += anzHead + rows +
               (countsHide ? QStringLiteral("where %1 and ja.Status = 0 and sj.id = :Schuljahrid %2 ")
                                 .arg(w, BuildFilterBefristeteVorgaenge_Schuljahr())
                           : QStringLiteral("where %1 and sj.id = :Schuljahrid ").arg(w)) +
               anzTail;
        break;
    case fbAnzahlSchulGliederung:
        sql +=
            anzHead + rows +
            (countsHide ? QStringLiteral("where %1 and ja.Status = 0 and sj.id = :Schuljahrid and sg.id = "
                                         ":Schulgliederungid %2 ")
                              .arg(w, BuildFilterBefristeteVorgaenge_SchulGliederung())
                        : QStringLiteral("where %1 and sj.id = :Schuljahrid and sg.id = :Schulgliederungid ").arg(w)) +
            anzTail;
        break;
    // Lists the divisions of a year that contain at least one matching pupil. EXISTS only asks
    // whether a row is there, so the selected column has no influence.
    case fbSchulgliederung:
        sql += QStringLiteral("Select Id, UpdateCount, SchulformId FROM schulgliederung ssg where SchuljahrId = "
                              ":SchuljahrId and exists ( SELECT distinct sj.id") +
               kCrLf + rows + QStringLiteral("where %1 and sg.id = ssg.id ").arg(w) + close;
        break;
    case fbGruppe:
        sql += kGruppeHead +
               QStringLiteral(" where SchulgliederungId = :SchulgliederungId and exists ( SELECT distinct g.id") +
               kCrLf + rows + groupWhere + close;
        break;
    // Differs from fbGruppe in that the outer read is not limited to one division.
    case fbGruppeNull:
        sql += kGruppeHead + QStringLiteral(" where exists ( SELECT distinct g.id") + kCrLf + rows + groupWhere + close;
        break;
    // The aliases g and p exist both outside and inside the nested selection. Inside, the names
    // mean the nested tables; only j reaches through to the outer row.
    case fbJahrgangsdaten:
        sql += kJahrgangsdatenPersonHead.arg(QStringLiteral("g.Klassenverbandart, ")) +
               QStringLiteral(" INNER JOIN gruppe g on g.id = j.GruppeID where GruppeId = :Id and j.id in ( SELECT "
                              "distinct ja.id") +
               kCrLf + rows + kursWhere + close;
        break;
    // The alias sch changes meaning: outside it is the pupil, whose enrolments _jgdCount counts,
    // while inside the nested selection it is the school table from kPupilRows. Moving the count
    // into the nested part would change what it counts.
    case fbSchuelerOhneGruppe:
        sql += QStringLiteral("Select p.Id, p.UpdateCount, Rufname, Nachname, Geschlecht, Geburtsdatum, Identnummer, "
                              "(select count(jxx.id) FROM jahrgangsdaten jxx where (jxx.schuelerid = sch.Id)) as "
                              "_jgdCount FROM schueler sch INNER JOIN person p ON (sch.Id=p.Id) where p.Id IN ( "
                              "SELECT ja.SchuelerId") +
               kCrLf + rows + QStringLiteral("where ( %1 and ( ja.GruppeID = -1) ) ").arg(w) + close;
        break;
    case fbKursJahrgangsdaten:
        // The course enrolment's list report reads the group by the names "Gruppe" and "GruppeID".
        sql += QStringLiteral("SELECT b.Id, b.UpdateCount, b.KursId, b.Von, b.Bis, b.Niveau, g.Bezeichnung, "
                              "g.Bezeichnung as Gruppe, g.id as GruppeID, p.Nachname, p.Rufname, p.Vornamen, "
                              "p.Geschlecht, j.id as JGDID ") +
               kBelegungFrom + kCrLf + rows + kursWhere + close;
        break;
    case fbKursBelegungCount:
        // "count(" without a blank: the server reads "count (" as a call of a stored function named count.
        sql += QStringLiteral("SELECT count(b.Id) as Anzahl ") + kBelegungFrom + kCrLf + rows + kursWhere + close;
        break;
    // Works in two steps: count the matching enrolments into temp_belcount, then read the courses
    // with their count. "j.id is null" keeps courses without any enrolment, which get 0. A course
    // whose enrolments are all filtered out has no row in temp_belcount, so the left join gives it
    // NULL instead of 0.
    case fbKursBelegungCount2:
        sql += QStringLiteral("Create temporary Table temp_belcount ( SELECT k.SchulgliederungId, k.Id as kursid, "
                              "count(bel.id) as Belegungszahl FROM kurs k LEFT OUTER JOIN schulgliederung sg ON "
                              "(k.SchulgliederungId=sg.Id) LEFT OUTER JOIN belegung bel ON (k.ID = bel.KursId) LEFT "
                              "OUTER JOIN jahrgangsdaten j on (bel.JahrgangsdatenID = j.id) ") +
               kKursWhere + QStringLiteral(" and ( j.id is null or j.id in( SELECT distinct ja.id") + kCrLf + rows +
               kursWhere + QStringLiteral(") ) GROUP BY k.SchulgliederungId, k.Id);") + kCrLf +
               QStringLiteral("SELECT k.SchulgliederungId, k.Id, k.UpdateCount, k.Bezeichnung, k.Spezial, k.TypId, "
                              "k.FachId, k.Von, k.Bis, k.LehrerId, k.Niveau, k.OffenerKurs, k.Art, k.GrWechsel, "
                              "k.Wochentag, tb.Belegungszahl FROM kurs k LEFT OUTER JOIN schulgliederung sg ON "
                              "(k.SchulgliederungId=sg.Id) LEFT OUTER JOIN temp_belcount tb ON (k.ID = tb.KursId) ") +
               kKursWhere + QStringLiteral(" ORDER BY k.Bezeichnung, k.Von;") + kCrLf;
        break;
    // Uses the person head without extra columns and sets no group or course limit, so the filter
    // alone decides which enrolments are returned.
    case fbSchuelerFotoLoeschen:
        sql += kJahrgangsdatenPersonHead.arg(QString()) + QStringLiteral(" where j.id in ( SELECT distinct ja.id") +
               kCrLf + rows + kursWhere + close;
        break;
    }
    return sql;
}

// cUpdateSQL must name the enrolment table j and must not bring its own WHERE. cZusatzWhere lands
// inside the nested selection directly after the condition, so it has to start with a blank and
// "and", and may use the aliases of the pupil rows.
QString TFilter::BuildUpdateSQL(const QString& cUpdateSQL, const QString& cZusatzWhere) const {
    const QString c = GetFeldConditions(true);
    return TempTables(c, false) + cUpdateSQL + QStringLiteral(" where j.id in ( Select Distinct ja.id") + kCrLf +
           kPupilRows + kCrLf + PupilJoins(c) + QStringLiteral("where ") + OrAll(c) + cZusatzWhere +
           QStringLiteral(" ) ;") + kCrLf;
}

// Returns joins only, for the report form of the condition. It creates no temporary tables, so
// temp_adr3 must already exist on the connection when a3 or a guardian address occurs.
QString TFilter::BuildFilterSQLForVirt() const {
    const QString c = GetFeldConditions(false);
    const auto has = [&](const char* alias) {
        const QString name = QString::fromLatin1(alias);
        // An alias that GetFeldJoins has already joined is treated as not needed. After a clause
        // on SchuelerEMail with the prefix ske, the ske join below is left out.
        return Occurs(c, name) && !FPrefixes.contains(name);
    };
    const auto hasAny = [&](std::initializer_list<const char*> aliases) {
        for (const char* alias : aliases) {
            if (has(alias))
                return true;
        }
        return false;
    };
    QString joins;
    const auto add = [&](bool needed, const QString& join) {
        if (needed)
            joins += join + kCrLf;
    };
    // The position in the array is the art value written into the join: skt is 0, ske 1, skb 2 and
    // skf 3. Reordering the entries would join the wrong kind of contact.
    const char* const pupilContacts[] = {"skt", "ske", "skb", "skf"};
    for (int art = 0; art < 4; ++art) {
        add(has(pupilContacts[art]),
            QStringLiteral("LEFT OUTER JOIN kontakt %1 on ( %1.personID = p.ID) and (%1.art = %2)")
                .arg(QLatin1String(pupilContacts[art]))
                .arg(art));
    }
    add(has("sknt"), QStringLiteral("LEFT OUTER JOIN kontakt sknt on ( sknt.personID = p.ID)"));
    add(has("a3"), QStringLiteral("LEFT OUTER JOIN temp_adr3 a3 ON (a3.PersonId=p.Id)"));
    // The contact joins further down use sv.VerantwortlicherId directly, so sv must come before
    // them and be present for each guardian alias.
    add(hasAny({"sv", "v", "vp", "va", "vkt", "vke", "vkb", "vkf"}),
        QStringLiteral("LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)"));
    add(hasAny({"v", "vp", "va", "vkt", "vke", "vkb", "vkf"}),
        QStringLiteral("LEFT OUTER JOIN verantwortlicher v ON (v.Id=sv.VerantwortlicherId)"));
    // The address is joined only if one of its three columns is named, because temp_adr3 holds all
    // of a person's addresses and would otherwise multiply the report rows needlessly.
    add(hasAny({"va", "vkt", "vke", "vkb", "vkf"}) &&
            (c.contains(QLatin1String("va.Ortsname")) || c.contains(QLatin1String("va.PLZ")) ||
             c.contains(QLatin1String("va.Strasse"))),
        QStringLiteral("LEFT OUTER JOIN temp_adr3 va ON (va.PersonId=v.Id)"));
    // The index is the art value here too, in the same order as for the pupils' contacts.
    const char* const guardianContacts[] = {"vkt", "vke", "vkb", "vkf"};
    for (int art = 0; art < 4; ++art) {
        add(has(guardianContacts[art]),
            QStringLiteral("LEFT OUTER JOIN kontakt %1 on (%1.personID = sv.VerantwortlicherId) and (%1.art = %2)")
                .arg(QLatin1String(guardianContacts[art]))
                .arg(art));
    }
    add(has("bv"), QStringLiteral("LEFT OUTER JOIN befristetervorgang bv on (bv.schuelerid = s.id )"));
    return joins;
}

// To be appended to an existing WHERE whose query has ja and p. The nested selection reuses the
// names sj, ja and p for its own tables, and Away refers to that inner p. Needs the school year
// bound.
QString TFilter::BuildFilterBefristeteVorgaenge_Schuljahr() {
    return QStringLiteral("and ja.status = 0 and p.id in ( select distinct p.id from schuljahr sj left outer join "
                          "schulgliederung sg on sg.schuljahrid = sj.id %1 where ja.status = 0 and sj.id = "
                          ":SchuljahrId and p.id not in ( %2 ) )")
        .arg(kFromGruppe, Away());
}

// Like the school year's fragment, but starting from one division and asking the enclosing query
// only for p.
QString TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung() {
    return QStringLiteral("and p.id in ( select distinct p.id from schulgliederung sg %1 where ja.status = 0 and "
                          "sg.id = :Schulgliederungid and p.id not in ( %2 ) )")
        .arg(kFromGruppe, Away());
}

// Filters groups instead of pupils: a group stays if at least one active, present pupil is in it.
// The leading id is unqualified, so the enclosing query must have exactly one column of that name
// in scope.
QString TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung_Gruppe() {
    return QStringLiteral("and id in ( select distinct g.id from schulgliederung sg %1 where ja.status = 0 and "
                          "sg.id = :Schulgliederungid and p.id not in ( %2 ) )")
        .arg(kFromGruppe, Away());
}

// Starts from a single group bound as :Id. The status is not tested here, so leavers in the group
// pass unless the enclosing query excludes them.
QString TFilter::BuildFilterBefristeteVorgaenge_Gruppe() {
    return QStringLiteral("and p.id in ( select distinct p.id from gruppe g left outer join jahrgangsdaten ja on "
                          "ja.gruppeid = g.id %1 where g.id = :Id and p.id not in ( %2 ) )")
        .arg(kFromSchueler, Away());
}

namespace {

// The active enrolments of pupils who are not away, over all school years and without parameters;
// the course itself is selected by the enclosing query. Both course fragments share it so that
// lists and counts agree.
QString KursSubselect() {
    return QStringLiteral("select distinct ja.id from jahrgangsdaten ja %1 where ja.status = 0 and p.id not in ( %2 )")
        .arg(kFromSchueler, Away());
}

} // namespace

// For queries in which an enrolment j is present in each row.
QString TFilter::BuildFilterBefristeteVorgaenge_Kurs() {
    return QStringLiteral("and j.id in ( %1 )").arg(KursSubselect());
}

// For queries that left-join enrolments to courses. A course without enrolments has a null j.id,
// which "in" would reject, so the null test keeps it in the result.
QString TFilter::BuildFilterBefristeteVorgaenge_Kurs2() {
    return QStringLiteral("and ( j.id is null or j.id in( %1 ) )").arg(KursSubselect());
}
