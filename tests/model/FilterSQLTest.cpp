// Golden texts of the filter SQL: clause predicates, the whole condition, joins and temporary tables, the scripts
// of every list kind, the id selection and the fixed fragments.
#include "FilterTestSupport.h"
#include "base/Exception.h"
#include "model/Filter.h"
#include "model/FilterEnvironment.h"

#include <gtest/gtest.h>

#include <map>

// A text column as "beginnt mit" and "enthält" compare it: umlauts and ß spelt out as their two letters, so that
// LIKE finds what "=" finds under the German collation.
#define AUSGESCHRIEBEN(spalte)                                                                                          \
    "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(" spalte ", 'ä', 'ae'), 'Ä', 'Ae'), 'ö', 'oe'), 'Ö', " \
    "'Oe'), 'ü', 'ue'), 'Ü', 'Ue'), 'ß', 'ss')"

namespace verko::test {
namespace {

// Expected texts are written with "\n"; the generator ends its lines with CR LF.
QString CrLf(const char* text) {
    // The literals contain umlauts and ß, so they are decoded as UTF-8. Read as Latin-1, each of
    // these letters would become two wrong characters and the comparison would fail.
    QString s = QString::fromUtf8(text);
    // Each "\n" gains a "\r", so "a\nb" grows from three characters to four. The input must not
    // contain CR LF already, because that would come out as CR CR LF.
    s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return s;
}

class FakeEnvironment : public IFilterEnvironment {
public:
    // The initialiser reads the installed environment before the body replaces it. In the other
    // order FPrevious would point to this object, and the destructor would reinstall an object
    // that is about to vanish.
    FakeEnvironment() : FPrevious(InstalledFilterEnvironment()) { SetFilterEnvironment(this); }
    // This also runs when an ASSERT leaves the test early or an exception passes through, so the
    // next test does not meet a pointer to a dead local.
    ~FakeEnvironment() override { SetFilterEnvironment(FPrevious); }
    bool AbgaengerAusblenden() const override { return Hide; }
    // Returns false and leaves name untouched when the id is missing. The generator then keeps its
    // general comparison for the field, as the row with id 9 in ClausePredicates expects.
    bool FindSonderpaedBezeichnung(qint64 id, QString& name) const override {
        // A lookup with find is needed here because the method is const; the map's operator[]
        // would insert an empty name for an unknown id.
        const auto it = Sonderpaed.find(id);
        if (it == Sonderpaed.end())
            return false;
        name = it->second;
        return true;
    }
    // Read again on each call of AbgaengerAusblenden, so a test may flip it between two builds
    // without installing a new environment.
    bool Hide = false;
    // Names by id. An id that is not entered counts as unknown, which is a case of its own for the
    // special needs clause.
    std::map<qint64, QString> Sonderpaed;

private:
    // Not owned. The former environment has to outlive this object, since the destructor installs
    // it again.
    const IFilterEnvironment* FPrevious;
};

// Writes a parameter list as "Name=Type:Value" joined by "; ", so that one string comparison
// checks order, names, types and values together. A 64-bit 5 named Filter0Wert becomes
// "Filter0Wert=qlonglong:5". The type is part of the text because bool:true and QString:True are
// bound differently, although both mean yes.
QString ParamsText(const TFilterParams& params) {
    QStringList parts;
    for (const TFilterParam& p : params)
        parts << p.Name + QLatin1Char('=') + QString::fromLatin1(p.Value.metaType().name()) + QLatin1Char(':') +
                     p.Value.toString();
    // Joining leaves no trailing separator, and an empty list gives an empty string, which is what
    // the rows without parameters expect.
    return parts.join(QLatin1String("; "));
}

// Builds one clause per table row and compares both the SQL text and the parameters it hands out.
// The rows for special needs depend on the fake environment, which must stay in scope during the
// loop because the clause holds an id while the SQL searches for the name behind it.
TEST(FilterSQLTest, ClausePredicates) {
    FakeEnvironment env;
    // The underscore is a wildcard in LIKE, so the name must reach the parameter as "Lern\_en";
    // unescaped it would also match "Lernxen".
    env.Sonderpaed[5] = QStringLiteral("Lern_en");
    // This name needs two layers of escaping. Quoting it as MySQL's QUOTE does puts a backslash
    // before the apostrophe, and the LIKE escaping then doubles that backslash and escapes the
    // percent sign. The parameter is therefore %'O\\'Brien 50\%'%, which the C++ literal below
    // writes with each backslash doubled again.
    env.Sonderpaed[6] = QStringLiteral("O'Brien 50%");
    struct Case {
        const char* name;
        // The clause's position in the filter. It numbers the placeholders, so slot 1 gives
        // :Filter1Wert, and it numbers the attribute aliases too, except that slot 0 has no
        // suffix: at and atw, but at2 and atw2 for slot 2.
        int slot;
        // Either a catalogue name or the form Eigenschaft: "Hobby" with the quotes included. In
        // the second form the text between the quotes is the attribute's name and travels as a
        // parameter, once plain and once with "#" appended.
        const char* feld;
        TOperation op;
        TFilterFeldTyp typ;
        // The value as a user types it, in German notation: "12,95" becomes the double 12.95,
        // "1.8.2017" becomes the text 2017-08-01, and the blank before " 5" is ignored. For the
        // gender field the preset "2" turns into the stored letter "w", while other presets stay
        // numbers.
        const char* inhalt;
        // The whole predicate, or an empty string where the combination is not offered. Dates up
        // to 1900-01-01 count as empty, which is why "<>", "<" and "<=" carry an extra bound: a
        // stored 1900-01-01 would otherwise match "before 01.08.2017". "Greater than" that date
        // and "=" exclude it on their own.
        const char* predicate;
        // The parameters in the form of ParamsText. Where the predicate is empty this is empty
        // too, since a parameter without a placeholder would have nothing to bind to.
        const char* params;
    };
    // For LIKE, the typed text is escaped first and the wildcard added afterwards: "Mül%" becomes
    // Muel\%% with an escaped percent sign and a real one. The school attendance year depends on
    // the month. With a first year of 2015, September 2017 gives 2017 - 2015 + 1 = 3 and meets ">=
    // 3", while March 2017 gives 2 and does not. A profile sits in two columns that share one
    // parameter; "unequal" lets one of them be null, but not both.
    const Case cases[] = {
        {"begins with escapes percent", 0, "SchuelerNachname", opBeginntMit, fftString, "Mül%",
         "( " AUSGESCHRIEBEN("p.Nachname") " LIKE :Filter0Wert AND p.Nachname IS NOT NULL)",
         "Filter0Wert=QString:Muel\\%%"},
        {"contains escapes backslash and underscore", 1, "SchuelerNachname", opEnthaelt, fftString, "a_b\\c",
         "( " AUSGESCHRIEBEN("p.Nachname") " LIKE :Filter1Wert AND p.Nachname IS NOT NULL)",
         "Filter1Wert=QString:%a\\_b\\\\c%"},
        {"string equal keeps quotes as data", 0, "SchuelerRufname", opGleich, fftString, "O'Neil",
         "( p.Rufname = :Filter0Wert AND p.Rufname IS NOT NULL)", "Filter0Wert=QString:O'Neil"},
        {"gender preset compares the stored letter", 0, "VerantwGeschlecht", opUngleich, fftAufzaehlung, "2",
         "( vp.Geschlecht <> :Filter0Wert AND vp.Geschlecht IS NOT NULL)", "Filter0Wert=QString:w"},
        {"other presets stay numbers", 0, "JahrgangsdatenStatus", opGleich, fftAufzaehlung, "2",
         "( ja.Status = :Filter0Wert AND ja.Status IS NOT NULL)", "Filter0Wert=qlonglong:2"},
        {"integer greater", 0, "GruppeJahrgangsstufe", opGroesserAls, fftInteger, " 5",
         "( g.Jahrgangsstufe > :Filter0Wert AND g.Jahrgangsstufe IS NOT NULL)", "Filter0Wert=qlonglong:5"},
        {"integer empty", 0, "GruppeJahrgangsstufe", opLeer, fftInteger, "", "( g.Jahrgangsstufe IS NULL)", ""},
        {"integer not empty", 0, "GruppeJahrgangsstufe", opNichtLeer, fftInteger, "",
         "(NOT ( g.Jahrgangsstufe IS NULL))", ""},
        {"string empty", 3, "SchuelerNachname", opLeer, fftString, "",
         "( p.Nachname IS NULL OR CAST(p.Nachname AS CHAR) = '')", ""},
        {"reference not empty", 0, "SchuelerKonfession", opNichtLeer, fftReferenz, "",
         "(NOT ( p.KonfessionID IS NULL OR CAST(p.KonfessionID AS CHAR) = ''))", ""},
        {"decimal", 0, "LernmittelausleiheProzent", opGroesserGleich, fftDezimal, "12,95",
         "( la.Prozent >= :Filter0Wert AND la.Prozent IS NOT NULL)", "Filter0Wert=double:12.95"},
        {"boolean Ja", 0, "SchuelerFahrschueler", opGleich, fftBoolean, "Ja",
         "( s.Fahrschueler = :Filter0Wert AND s.Fahrschueler IS NOT NULL)", "Filter0Wert=bool:true"},
        {"boolean 0", 0, "SchuelerFahrschueler", opUngleich, fftBoolean, "0",
         "( s.Fahrschueler <> :Filter0Wert AND s.Fahrschueler IS NOT NULL)", "Filter0Wert=bool:false"},
        {"date equal", 0, "SchuelerGeburtsdatum", opGleich, fftDatum, "1.8.2017",
         "( p.Geburtsdatum = :Filter0Wert AND p.Geburtsdatum IS NOT NULL)", "Filter0Wert=QString:2017-08-01"},
        {"date unequal", 0, "SchuelerGeburtsdatum", opUngleich, fftDatum, "01.08.2017",
         "( p.Geburtsdatum <> :Filter0Wert AND ( p.Geburtsdatum IS NOT NULL) AND (p.Geburtsdatum > '1900-01-01'))",
         "Filter0Wert=QString:2017-08-01"},
        {"date less", 0, "SchuelerGeburtsdatum", opKleinerAls, fftDatum, "01.08.2017",
         "( p.Geburtsdatum < :Filter0Wert AND ( p.Geburtsdatum IS NOT NULL) AND (p.Geburtsdatum > '1900-01-01'))",
         "Filter0Wert=QString:2017-08-01"},
        {"date less or equal", 0, "SchuelerGeburtsdatum", opKleinerGleich, fftDatum, "01.08.2017",
         "( p.Geburtsdatum <= :Filter0Wert AND ( p.Geburtsdatum IS NOT NULL) AND (p.Geburtsdatum > '1900-01-01'))",
         "Filter0Wert=QString:2017-08-01"},
        {"date greater", 0, "SchuelerGeburtsdatum", opGroesserAls, fftDatum, "01.08.2017",
         "( p.Geburtsdatum > :Filter0Wert AND p.Geburtsdatum IS NOT NULL)", "Filter0Wert=QString:2017-08-01"},
        {"date empty", 0, "SchuelerGeburtsdatum", opLeer, fftDatum, "",
         "( p.Geburtsdatum IS NULL OR p.Geburtsdatum <= '1900-01-01')", ""},
        {"date not empty", 0, "SchuelerGeburtsdatum", opNichtLeer, fftDatum, "",
         "(NOT ( p.Geburtsdatum IS NULL OR p.Geburtsdatum <= '1900-01-01'))", ""},
        {"date begins with is not offered", 0, "SchuelerGeburtsdatum", opBeginntMit, fftDatum, "1", "", ""},
        {"school attendance year", 0, "SchuelerSchulbesuchsjahr", opGroesserGleich, fftInteger, "3",
         "IF(EXTRACT(MONTH FROM CURDATE()) >= 8, (EXTRACT(YEAR FROM CURDATE()) - ErstEinschuljahr + 1) >= "
         ":Filter0Wert AND (ErstEinschuljahr > 0), (EXTRACT(YEAR FROM CURDATE()) - ErstEinschuljahr) >= :Filter0Wert "
         "AND (ErstEinschuljahr > 0))",
         "Filter0Wert=qlonglong:3"},
        {"school attendance year empty is not offered", 0, "SchuelerSchulbesuchsjahr", opLeer, fftInteger, "", "", ""},
        {"profile equal", 0, "JahrgangsdatenProfil", opGleich, fftReferenz, "7",
         "(( ( ja.ProfilID = :Filter0Wert AND ja.ProfilID IS NOT NULL) ) OR ( ( ja.Profil2ID = :Filter0Wert AND "
         "ja.Profil2ID IS NOT NULL) ))",
         "Filter0Wert=qlonglong:7"},
        {"profile unequal", 0, "JahrgangsdatenProfil", opUngleich, fftReferenz, "7",
         "(((ja.ProfilID <> :Filter0Wert) OR ja.ProfilID IS NULL) AND ((ja.Profil2ID <> :Filter0Wert) OR "
         "ja.Profil2ID IS NULL) AND NOT (ja.ProfilID IS NULL AND ja.Profil2ID IS NULL))",
         "Filter0Wert=qlonglong:7"},
        {"profile empty", 0, "JahrgangsdatenProfil", opLeer, fftReferenz, "",
         "(( ( ja.ProfilID IS NULL OR CAST(ja.ProfilID AS CHAR) = '') ) AND ( ( ja.Profil2ID IS NULL OR "
         "CAST(ja.Profil2ID AS CHAR) = '') ))",
         ""},
        {"extra condition", 0, "SchuelerBankverbindung", opGleich, fftString, "x",
         "(( ( skb.Adresse = :Filter0Wert AND skb.Adresse IS NOT NULL) ) and ( skb.art = 2))", "Filter0Wert=QString:x"},
        {"extra condition left out for empty", 0, "SchuelerBankverbindung", opLeer, fftString, "",
         "( skb.Adresse IS NULL OR CAST(skb.Adresse AS CHAR) = '')", ""},
        {"extra condition kept for not empty", 0, "SchuelerEMail", opNichtLeer, fftString, "",
         "(( (NOT ( ske.Adresse IS NULL OR CAST(ske.Adresse AS CHAR) = '')) ) and ( ske.art = 1))", ""},
        {"extra condition with repeated alias", 0, "LernmittelausleiheDatum", opGroesserAls, fftDatum, "1.1.2020",
         "(( ( ja.LehrmittelausleiheDatum > :Filter0Wert AND ja.LehrmittelausleiheDatum IS NOT NULL) ) and (( "
         "ja.LehrmittelausleiheID IS NOT NULL) and ( ja.LehrmittelausleiheID != 500)))",
         "Filter0Wert=QString:2020-01-01"},
        {"guardian by second name", 0, "VerantwTelefon", opEnthaelt, fftString, "0815",
         "( " AUSGESCHRIEBEN("vkt.Adresse") " LIKE :Filter0Wert AND vkt.Adresse IS NOT NULL)",
         "Filter0Wert=QString:%0815%"},
        {"special needs contains", 0, "SchuelerSonderpaedBedarf", opEnthaelt, fftReferenz, "5",
         "(spae.SonderpaedBedarf LIKE :Filter0Wert AND spae.SonderpaedBedarf IS NOT NULL)",
         "Filter0Wert=QString:%Lern\\_en%"},
        {"special needs equal matches one quoted element", 0, "SchuelerSonderpaedBedarf", opGleich, fftReferenz, "6",
         "(spae.QuotedSonderpaedBedarf LIKE :Filter0Wert AND spae.SonderpaedBedarf IS NOT NULL)",
         "Filter0Wert=QString:%'O\\\\'Brien 50\\%'%"},
        {"special needs unequal", 0, "SchuelerSonderpaedBedarf", opUngleich, fftReferenz, "5",
         "(spae.QuotedSonderpaedBedarf not LIKE :Filter0Wert OR spae.SonderpaedBedarf IS NULL)",
         "Filter0Wert=QString:%'Lern\\_en'%"},
        {"special needs unknown entry keeps the general form", 0, "SchuelerSonderpaedBedarf", opGleich, fftReferenz,
         "9", "( spae.SonderpaedBedarf = :Filter0Wert AND spae.SonderpaedBedarf IS NOT NULL)",
         "Filter0Wert=qlonglong:9"},
        {"attribute equal", 2, "Eigenschaft: \"Hobby\"", opGleich, fftString, "Schach",
         "(IF(not atw2.Wert is null, atw2.Wert, at2.VorgabeWert ) = :Filter2Wert)",
         "Filter2Attribut=QString:Hobby; Filter2AttributRaute=QString:Hobby#; Filter2Wert=QString:Schach"},
        {"attribute begins with", 0, "Eigenschaft: \"Hobby\"", opBeginntMit, fftString, "S%",
         "(" AUSGESCHRIEBEN("IF(not atw.Wert is null, atw.Wert, at.VorgabeWert )") " Like :Filter0Wert)",
         "Filter0Attribut=QString:Hobby; Filter0AttributRaute=QString:Hobby#; Filter0Wert=QString:S\\%%"},
        {"attribute boolean compared as text", 1, "Eigenschaft: \"Bus\"", opGleich, fftBoolean, "1",
         "(IF(not atw1.Wert is null, atw1.Wert, at1.VorgabeWert ) = :Filter1Wert)",
         "Filter1Attribut=QString:Bus; Filter1AttributRaute=QString:Bus#; Filter1Wert=QString:True"},
        {"attribute text empty", 3, "Eigenschaft: \"Hobby\"", opLeer, fftString, "",
         "(IF(not atw3.Wert is null, atw3.Wert, at3.VorgabeWert ) = '')",
         "Filter3Attribut=QString:Hobby; Filter3AttributRaute=QString:Hobby#"},
        {"attribute number empty gives nothing", 0, "Eigenschaft: \"Alter\"", opLeer, fftInteger, "", "", ""},
        {"unknown field", 0, "Unbekannt", opGleich, fftString, "x", "", ""},
        {"no comparison", 0, "SchuelerNachname", opOhne, fftString, "x", "", ""},
    };
    // The checks inside are EXPECT, so a wrong row does not stop the loop and one run shows all
    // the rows that differ.
    for (const Case& c : cases) {
        // A new clause per row keeps the field, comparison and value of the row before from
        // leaking in.
        TFilterKlausel k;
        k.SetFeldname(QString::fromUtf8(c.feld));
        k.SetVergleich(c.op);
        k.SetFeldTyp(c.typ);
        k.SetInhalt(QString::fromUtf8(c.inhalt));
        // Starts empty for each row, because the clause reports its parameters through the pointer
        // passed below and leftovers would show up in the comparison.
        TFilterParams params;
        // The second argument, true, asks for the form that relies on joined tables, such as
        // atw.Wert for an attribute. AttributeClauseInReportForm covers the other form.
        EXPECT_EQ(k.GetOriginalFilter(c.slot, true, &params), QString::fromUtf8(c.predicate)) << c.name;
        // Checked separately from the SQL, because a text can be right while the value bound to it
        // has the wrong type or lacks its escaping.
        EXPECT_EQ(ParamsText(params), QString::fromUtf8(c.params)) << c.name;
    }
}

// With false as second argument an attribute clause needs no joins. It becomes a subselect that
// takes the pupil's own value and falls back through IfNull on the default of the attribute type.
// It still refers to p.id, so the statement around it must provide the alias p.
TEST(FilterSQLTest, AttributeClauseInReportForm) {
    TFilterKlausel k;
    k.SetFeldname(QStringLiteral("Eigenschaft: \"Hobby\""));
    // In this form an integer attribute can be compared with empty and gives "is Null". The joined
    // form returns nothing for the same combination, as ClausePredicates shows.
    k.SetFeldTyp(fftInteger);
    // The part that is the same for all the comparisons. Both name placeholders occur twice, once
    // in the search for the pupil's value and once in the search for the default, so an attribute
    // type stored with a trailing "#" is found in either place. The first parenthesis stays open
    // here and is closed by the part that follows.
    const char* prefix =
        "( Select IfNull( (Select Wert from attributwert aw left outer join attributtyp at on at.id = aw.typID where "
        "(at.Deleted = false) and (at.Bezeichnung = :Filter1Attribut or at.Bezeichnung = :Filter1AttributRaute ) and "
        "SchuelerID = p.id), (Select vorgabewert from attributtyp where (Deleted = false) and (Bezeichnung = "
        ":Filter1Attribut or Bezeichnung = :Filter1AttributRaute) ) ) ";
    const struct {
        TOperation op;
        // The operator with its right-hand side, and the parenthesis that closes the one left open
        // in the prefix. "Empty" and "not empty" mention no value placeholder.
        const char* part;
    } cases[] = {{opGleich, "= :Filter1Wert )"},
                 {opEnthaelt, "Like :Filter1Wert )"},
                 {opKleinerGleich, "<= :Filter1Wert )"},
                 {opLeer, "is Null )"},
                 {opNichtLeer, "is not null )"}};
    // One clause serves the whole loop on purpose: only the comparison changes, so the prefix has
    // to stay the same from round to round.
    for (const auto& c : cases) {
        k.SetVergleich(c.op);
        EXPECT_EQ(k.GetOriginalFilter(1, false), QString::fromUtf8(prefix) + QString::fromUtf8(c.part)) << c.op;
    }
}

// A value that cannot be converted has to stop the build with EConvertError instead of reaching
// the SQL or turning silently into 0 or false. The boolean rule is case-sensitive: "Ja" passes in
// ClausePredicates, "ja" is refused here. The number with twenty digits is well formed but exceeds
// the 64-bit maximum of 9223372036854775807, and 31.02.2017 has the right form but is no day of
// the calendar.
TEST(FilterSQLTest, ValuesThatDoNotFitTheirTypeRaise) {
    const struct {
        TFilterFeldTyp typ;
        const char* inhalt;
        // The full German message, which repeats the typed text in quotes so that the user can
        // recognise the faulty entry; an empty entry shows as "".
        const char* message;
    } cases[] = {
        {fftBoolean, "ja", "\"ja\" ist kein gültiger Wahrheitswert."},
        {fftBoolean, "", "\"\" ist kein gültiger Wahrheitswert."},
        {fftInteger, "12x", "\"12x\" ist keine gültige Ganzzahl."},
        {fftReferenz, "1 OR 1=1", "\"1 OR 1=1\" ist keine gültige Ganzzahl."},
        {fftAufzaehlung, "99999999999999999999", "\"99999999999999999999\" ist keine gültige Ganzzahl."},
        {fftDezimal, "1,2,3", "\"1,2,3\" ist keine gültige Dezimalzahl."},
        {fftDatum, "31.02.2017", "\"31.02.2017\" ist kein gültiges Datum."},
        {fftDatum, "2017-08-01' OR '1", "\"2017-08-01' OR '1\" ist kein gültiges Datum."},
    };
    for (const auto& c : cases) {
        // A new filter per case, so that an exception thrown halfway through one build cannot
        // influence the next.
        TFilter filter;
        SetClause(filter, 1, "SchuelerId", opGleich, c.typ, QString::fromUtf8(c.inhalt));
        // Only EConvertError is caught. An exception of another type leaves the loop and fails the
        // test as a whole.
        try {
            filter.BuildFilterSQL(fbJahrgangsdaten, false);
            // Reached only if the build did not throw. The failure names the accepted value and
            // lets the remaining cases run.
            ADD_FAILURE() << c.inhalt;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }
}

// Walks one filter through a series of changes and checks the condition after each. The steps
// build on one another, so moving or removing one changes what the later ones expect.
TEST(FilterSQLTest, WholeCondition) {
    TFilter filter;
    // A new filter has no clauses but excludes leavers, so the status test alone makes up the
    // condition.
    EXPECT_EQ(filter.GetFeldConditions(true), QStringLiteral("( ja.Status = 0 )"));
    filter.SetMitAbgaengern(true);
    // With leavers admitted and no clause nothing remains, and the result is an empty string.
    // Turning that into valid SQL is left to the scripts, see EmptyConditionAdmitsEveryRow.
    EXPECT_EQ(filter.GetFeldConditions(true), QString());

    SetClause(filter, 0, "SchuelerNachname", opBeginntMit, fftString, QStringLiteral("Mül%"));
    // The clauses get parentheses of their own around the group, even when there is only one.
    EXPECT_EQ(filter.GetFeldConditions(true),
              QStringLiteral("(( " AUSGESCHRIEBEN("p.Nachname") " LIKE :Filter0Wert AND p.Nachname IS NOT NULL))"));
    filter.SetMitAbgaengern(false);
    // The group is enclosed once more before the status test is added. Without that, clauses
    // linked by OR would let leavers through, because AND binds more tightly than OR.
    EXPECT_EQ(filter.GetFeldConditions(true), QStringLiteral("( (( " AUSGESCHRIEBEN(
                                                  "p.Nachname") " LIKE :Filter0Wert AND p.Nachname IS NOT NULL)) ) AND "
                                                                "(ja.Status = 0)"));

    // Clause 1 is empty; clauses 0 and 2 join on their own lines.
    SetClause(filter, 1, "SchuelerNachname", opOhne, fftString);
    // Placed in slot 2 although slot 1 yields nothing. The placeholder keeps the slot's number,
    // Filter2Wert, and is not renumbered to 1.
    SetClause(filter, 2, "GruppeJahrgangsstufe", opGroesserAls, fftInteger, QStringLiteral("5"));
    // Switches the link between the clauses from AND to OR for the whole filter.
    filter.SetUnd(false);
    filter.SetMitAbgaengern(true);
    // The link word is written only between clauses that produce SQL, so the empty one leaves
    // neither a stray OR nor a blank line.
    EXPECT_EQ(filter.GetFeldConditions(true),
              CrLf("(( " AUSGESCHRIEBEN("p.Nachname") " LIKE :Filter0Wert AND p.Nachname IS NOT NULL)\n"
                                                      " OR ( g.Jahrgangsstufe > :Filter2Wert AND g.Jahrgangsstufe IS "
                                                      "NOT NULL))"));
    // The parameters follow the same rule as the text: slot 1 contributes none, and the others
    // come in slot order.
    EXPECT_EQ(ParamsText(filter.Params()), QStringLiteral("Filter0Wert=QString:Muel\\%%; Filter2Wert=qlonglong:5"));
}

// The pieces every list script shares.
const char* kDrops = "DROP TEMPORARY TABLE IF EXISTS temp_adr;\n"
                     "DROP TEMPORARY TABLE IF EXISTS temp_adr2;\n"
                     "DROP TEMPORARY TABLE IF EXISTS temp_adr3;\n"
                     "DROP TEMPORARY TABLE IF EXISTS temp_belcount;\n"
                     "DROP TEMPORARY TABLE IF EXISTS temp_sonderpaed;\n";
// The chain from school year down to person, which supplies the aliases sj, sg, g, ja, s and p
// used by the predicates. The comma binds more weakly than JOIN in MySQL, so the ON clauses can
// refer to sj, which begins the chain, but not to sch. CatalogueJoinsOfEveryAlias also searches
// for this exact text.
const char* kRows = "FROM schule sch, schuljahr sj INNER JOIN schulgliederung sg ON (sg.SchuljahrId=sj.Id) INNER JOIN "
                    "gruppe g ON (sg.Id=g.SchulgliederungId) INNER JOIN jahrgangsdaten ja ON (g.Id=ja.GruppeId) INNER "
                    "JOIN schueler s ON (s.Id=ja.SchuelerId) INNER JOIN person p ON (p.Id=s.Id)\n";
// The absent pupils by the procedures' rule: words with only a to z in either case, whole days, a missing end as
// the start.
const char* kAway =
    "select distinct bv.schuelerid from befristetervorgang bv where date(ifnull(bv.Von, '1899-12-30')) <= "
    "curdate() and curdate() <= greatest(date(ifnull(bv.Von, '1899-12-30')), date(ifnull(bv.Bis, '1899-12-30'))) "
    "and (bv.Vorgang COLLATE utf8mb4_bin REGEXP '[Ss][Cc][Hh]ü[Ll][Ee][Rr][Aa][Uu][Ss][Tt][Aa][Uu][Ss][Cc][Hh]|"
    "[Aa][Uu][Ss][Ll][Aa][Nn][Dd]|[Aa][Bb][Ww][Ee][Ss][Ee][Nn][Hh][Ee][Ii][Tt]|[Bb][Ee][Uu][Rr][Ll][Aa][Uu][Bb]"
    "[Uu][Nn][Gg]') and bv.schuelerid = p.id";

// {D} the drops, {R} the pupil rows, {C} the condition, {A} the absence subselect.
QString Expand(const char* pattern, const QString& condition) {
    // The line ends are converted before the condition goes in. A condition with several clauses
    // already contains CR LF, and converting afterwards would double its CR.
    QString s = CrLf(pattern);
    s.replace(QLatin1String("{D}"), CrLf(kDrops));
    s.replace(QLatin1String("{R}"), CrLf(kRows));
    // Only decoded, not passed through CrLf: the subselect contains ü but no line break.
    s.replace(QLatin1String("{A}"), QString::fromUtf8(kAway));
    // Replaced last, so that text inside the condition is not searched for the other markers.
    s.replace(QLatin1String("{C}"), condition);
    return s;
}

// Builds the scripts of the different list kinds from one filter and compares each with its full
// text. The condition is worked out once and put in for {C}, so the table shows only what belongs
// to the list kind itself.
TEST(FilterSQLTest, ScriptOfEveryListKind) {
    TFilter filter;
    SetClause(filter, 0, "SchuelerNachname", opBeginntMit, fftString, QStringLiteral("M"));
    const QString c =
        QStringLiteral("( (( " AUSGESCHRIEBEN("p.Nachname") " LIKE :Filter0Wert AND p.Nachname IS NOT NULL)) ) AND "
                                                            "(ja.Status = 0)");
    // An ASSERT, because the condition goes into each expected script. If it were wrong, all the
    // comparisons below would fail for that one reason.
    ASSERT_EQ(filter.GetFeldConditions(true), c);
    const struct {
        tFilterBereich bereich;
        // The inner select is mostly tied to the outer row by a comparison such as sg.id = ssg.id
        // or ja.GruppeId = j.GruppeID, which is why the outer tables use aliases like ssg, gg and
        // j that the pupil rows do not have. The course count first fills temp_belcount, which the
        // leading drops have removed, and then attaches it by an outer join, so that a course
        // without counted rows still appears, with a null number.
        const char* script;
    } cases[] = {
        {fbAnzahlSchuelerOhneGruppe,
         "{D}SELECT p.Geschlecht, COUNT(DISTINCT p.Id)\n{R}where ( {C} and ( ja.GruppeID = -1) ) GROUP BY "
         "p.Geschlecht;\n"},
        {fbAnzahlSchuljahr,
         "{D}drop temporary table if exists temp_anz;\ncreate temporary table temp_anz ( Select distinct p.ID, "
         "p.Geschlecht\n{R}where {C} and sj.id = :Schuljahrid );\nselect Geschlecht, count(Geschlecht) from temp_anz "
         "group by geschlecht;\n"},
        {fbAnzahlSchulGliederung,
         "{D}drop temporary table if exists temp_anz;\ncreate temporary table temp_anz ( Select distinct p.ID, "
         "p.Geschlecht\n{R}where {C} and sj.id = :Schuljahrid and sg.id = :Schulgliederungid );\nselect Geschlecht, "
         "count(Geschlecht) from temp_anz group by geschlecht;\n"},
        {fbSchulgliederung,
         "{D}Select Id, UpdateCount, SchulformId FROM schulgliederung ssg where SchuljahrId = :SchuljahrId and exists "
         "( SELECT distinct sj.id\n{R}where {C} and sg.id = ssg.id ) ;\n"},
        {fbGruppe,
         "{D}Select Id, UpdateCount, Bezeichnung, LehrerId1, LehrerId2, Ganztagsunterricht, Jahrgangsstufe, "
         "Eingangsstufe, Integrationsklasse, Sprachlernklasse, Raum, Kombiklasse, StandortID, Klassenverbandart FROM "
         "gruppe gg where SchulgliederungId = :SchulgliederungId and exists ( SELECT distinct g.id\n{R}where {C} and "
         "g.id = gg.id ) ;\n"},
        {fbGruppeNull,
         "{D}Select Id, UpdateCount, Bezeichnung, LehrerId1, LehrerId2, Ganztagsunterricht, Jahrgangsstufe, "
         "Eingangsstufe, Integrationsklasse, Sprachlernklasse, Raum, Kombiklasse, StandortID, Klassenverbandart FROM "
         "gruppe gg where exists ( SELECT distinct g.id\n{R}where {C} and g.id = gg.id ) ;\n"},
        {fbJahrgangsdaten,
         "{D}Select j.Id, j.Status, j.jahrgangsstufe, g.Klassenverbandart, p.Id PersonId, p.Rufname, p.Nachname, "
         "p.Geschlecht, p.Titel AS AdelsTitel, p.AkadTitel, p.NamensZusatz FROM jahrgangsdaten j INNER JOIN person p "
         "ON (j.SchuelerId=p.Id) INNER JOIN gruppe g on g.id = j.GruppeID where GruppeId = :Id and j.id in ( SELECT "
         "distinct ja.id\n{R}where {C} and ja.GruppeId = j.GruppeID ) ;\n"},
        {fbSchuelerOhneGruppe,
         "{D}Select p.Id, p.UpdateCount, Rufname, Nachname, Geschlecht, Geburtsdatum, Identnummer, (select "
         "count(jxx.id) FROM jahrgangsdaten jxx where (jxx.schuelerid = sch.Id)) as _jgdCount FROM schueler sch INNER "
         "JOIN person p ON (sch.Id=p.Id) where p.Id IN ( SELECT ja.SchuelerId\n{R}where ( {C} and ( ja.GruppeID = -1) "
         ") ) ;\n"},
        {fbKursJahrgangsdaten,
         "{D}SELECT b.Id, b.UpdateCount, b.KursId, b.Von, b.Bis, b.Niveau, g.Bezeichnung, g.Bezeichnung as Gruppe, "
         "g.id as GruppeID, p.Nachname, p.Rufname, p.Vornamen, p.Geschlecht, j.id as JGDID FROM belegung b INNER "
         "JOIN jahrgangsdaten j ON "
         "(b.JahrgangsdatenId=j.Id) INNER JOIN gruppe g ON (j.GruppeId=g.Id) INNER JOIN person p ON "
         "(j.SchuelerId=p.Id) WHERE (b.KursId = :KursId) and j.id in( SELECT distinct ja.id\n{R}where {C} and "
         "ja.GruppeId = j.GruppeID ) ;\n"},
        {fbKursBelegungCount,
         "{D}SELECT count(b.Id) as Anzahl FROM belegung b INNER JOIN jahrgangsdaten j ON (b.JahrgangsdatenId=j.Id) "
         "INNER JOIN gruppe g ON (j.GruppeId=g.Id) INNER JOIN person p ON (j.SchuelerId=p.Id) WHERE (b.KursId = "
         ":KursId) and j.id in( SELECT distinct ja.id\n{R}where {C} and ja.GruppeId = j.GruppeID ) ;\n"},
        {fbKursBelegungCount2,
         "{D}Create temporary Table temp_belcount ( SELECT k.SchulgliederungId, k.Id as kursid, count(bel.id) as "
         "Belegungszahl FROM kurs k LEFT OUTER JOIN schulgliederung sg ON (k.SchulgliederungId=sg.Id) LEFT OUTER JOIN "
         "belegung bel ON (k.ID = bel.KursId) LEFT OUTER JOIN jahrgangsdaten j on (bel.JahrgangsdatenID = j.id) WHERE "
         "( (k.SchulgliederungId = :MySchulgliederungId) OR ((sg.SchuljahrId = :MySchuljahrId) and "
         "(k.OffenerKurs=TRUE)) ) and ( j.id is null or j.id in( SELECT distinct ja.id\n{R}where {C} and ja.GruppeId "
         "= j.GruppeID ) ) GROUP BY k.SchulgliederungId, k.Id);\nSELECT k.SchulgliederungId, k.Id, k.UpdateCount, "
         "k.Bezeichnung, k.Spezial, k.TypId, k.FachId, k.Von, k.Bis, k.LehrerId, k.Niveau, k.OffenerKurs, k.Art, "
         "k.GrWechsel, k.Wochentag, tb.Belegungszahl FROM kurs k LEFT OUTER JOIN schulgliederung sg ON "
         "(k.SchulgliederungId=sg.Id) LEFT OUTER JOIN temp_belcount tb ON (k.ID = tb.KursId) WHERE ( "
         "(k.SchulgliederungId = :MySchulgliederungId) OR ((sg.SchuljahrId = :MySchuljahrId) and "
         "(k.OffenerKurs=TRUE)) ) ORDER BY k.Bezeichnung, k.Von;\n"},
        {fbSchuelerFotoLoeschen,
         "{D}Select j.Id, j.Status, j.jahrgangsstufe, p.Id PersonId, p.Rufname, p.Nachname, p.Geschlecht, p.Titel AS "
         "AdelsTitel, p.AkadTitel, p.NamensZusatz FROM jahrgangsdaten j INNER JOIN person p ON (j.SchuelerId=p.Id) "
         "where j.id in ( SELECT distinct ja.id\n{R}where {C} and ja.GruppeId = j.GruppeID ) ;\n"},
    };
    // The same filter object is used throughout, so a build must not leave anything behind that
    // changes the next script.
    for (const auto& k : cases)
        EXPECT_EQ(filter.BuildFilterSQL(k.bereich, false), Expand(k.script, c)) << k.bereich;
}

// The scripts append their own restrictions with "and" after the condition. An empty condition
// would leave "where and sg.id = ssg.id", so (TRUE) takes its place.
TEST(FilterSQLTest, EmptyConditionAdmitsEveryRow) {
    TFilter filter;
    // Needed to get an empty condition at all; otherwise the status test would fill it.
    filter.SetMitAbgaengern(true);
    EXPECT_EQ(filter.BuildFilterSQL(fbSchulgliederung, false),
              Expand("{D}Select Id, UpdateCount, SchulformId FROM schulgliederung ssg where SchuljahrId = "
                     ":SchuljahrId and exists ( SELECT distinct sj.id\n{R}where {C} and sg.id = ssg.id ) ;\n",
                     QStringLiteral("(TRUE)")));
}

// Uses two filters that differ in whether their condition mentions ja.Status, and builds counts
// and group lists from both with hiding switched on.
TEST(FilterSQLTest, HiddenLeaversInCountsAndGroups) {
    // The counts hide leavers themselves only when the filter lets them in; the group lists drop the branch's
    // absent pupils only when the filter speaks of the status.
    TFilter withLeavers;
    withLeavers.SetMitAbgaengern(true);
    // A clause that does not touch the status, so that c1 contains no ja.Status and the count has
    // to add the test itself.
    SetClause(withLeavers, 0, "SchuelerNachname", opNichtLeer, fftString);
    const QString c1 = QStringLiteral("((NOT ( p.Nachname IS NULL OR CAST(p.Nachname AS CHAR) = '')))");
    TFilter withoutLeavers;
    const QString c2 = QStringLiteral("( ja.Status = 0 )");
    // The fragments are taken from the filter class, not written out again. Their wording is
    // checked in AbsenceFragments; here only their presence and position matter.
    const QString schuljahr = TFilter::BuildFilterBefristeteVorgaenge_Schuljahr();
    const QString gliederung = TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung();
    // The beginning shared by both count scripts, up to the end of the pupil rows. Together with
    // anzTail it leaves only the where line to be spelt out per case.
    const QString anz = QStringLiteral("drop temporary table if exists temp_anz;\r\ncreate temporary table temp_anz ( "
                                       "Select distinct p.ID, p.Geschlecht\r\n") +
                        CrLf(kRows);
    const QString anzTail =
        QStringLiteral(");\r\nselect Geschlecht, count(Geschlecht) from temp_anz group by geschlecht;\r\n");
    const QString drops = CrLf(kDrops);

    // The status test and the fragment are both added, one before and one after the restriction to
    // the school year. Both texts go to a single arg call, which fills the two places in one pass,
    // so nothing in the first text could be taken for a place marker.
    EXPECT_EQ(withLeavers.BuildFilterSQL(fbAnzahlSchuljahr, true),
              drops + anz +
                  QStringLiteral("where %1 and ja.Status = 0 and sj.id = :Schuljahrid %2 ").arg(c1, schuljahr) +
                  anzTail);
    // The count of one school division also restricts sg.id and takes the fragment made for a
    // division in place of the one for the year.
    EXPECT_EQ(withLeavers.BuildFilterSQL(fbAnzahlSchulGliederung, true),
              drops + anz +
                  QStringLiteral("where %1 and ja.Status = 0 and sj.id = :Schuljahrid and sg.id = :Schulgliederungid "
                                 "%2 ")
                      .arg(c1, gliederung) +
                  anzTail);
    // The condition already excludes leavers, so hiding them adds neither a second status test nor
    // the fragment.
    EXPECT_EQ(withoutLeavers.BuildFilterSQL(fbAnzahlSchuljahr, true),
              drops + anz + QStringLiteral("where %1 and sj.id = :Schuljahrid ").arg(c2) + anzTail);

    // The closing parenthesis directly after gg.id shows that no fragment was inserted.
    EXPECT_TRUE(withLeavers.BuildFilterSQL(fbGruppe, true).contains(QStringLiteral("g.id = gg.id ) ;")));
    // The same call with a filter whose condition mentions the status, and here the fragment
    // follows gg.id.
    EXPECT_TRUE(withoutLeavers.BuildFilterSQL(fbGruppe, true)
                    .contains(QStringLiteral("where %1 and g.id = gg.id %2 ) ;").arg(c2, gliederung)));
    EXPECT_TRUE(withoutLeavers.BuildFilterSQL(fbGruppeNull, true)
                    .contains(QStringLiteral("where %1 and g.id = gg.id %2 ) ;").arg(c2, gliederung)));
    // Without hidden leavers nothing is added.
    EXPECT_FALSE(withoutLeavers.BuildFilterSQL(fbGruppe, false).contains(gliederung));

    // The one-argument form asks the application's environment.
    FakeEnvironment env;
    // Flipped between two builds of the same filter, which shows that the setting is asked for on
    // each build and not remembered.
    env.Hide = true;
    // This list and filter are chosen because true and false give different scripts for them: with
    // true the status test and the fragment appear, with false neither does. A pair with equal
    // results would prove nothing.
    EXPECT_EQ(withLeavers.BuildFilterSQL(fbAnzahlSchuljahr), withLeavers.BuildFilterSQL(fbAnzahlSchuljahr, true));
    env.Hide = false;
    EXPECT_EQ(withLeavers.BuildFilterSQL(fbAnzahlSchuljahr), withLeavers.BuildFilterSQL(fbAnzahlSchuljahr, false));
}

// Checks which temporary tables a set of clauses creates, with which index, and in what order the
// joins follow. The first half uses a list script, the second an update script.
TEST(FilterSQLTest, AddressTablesAndGuardianJoins) {
    // A pupil's street and a guardian's telephone share the main-residence table, created once with its index.
    TFilter filter;
    filter.SetMitAbgaengern(true);
    // Needs temp_adr under the alias a. This use for the pupil also brings the unique index, which
    // the guardian alone does not, as the second half shows.
    SetClause(filter, 0, "SchuelerStrasse", opGleich, fftString, QStringLiteral("Weg 1"));
    // The telephone itself sits in kontakt, but that join refers to va.PersonID, so it draws in
    // the guardian's address and the links leading to it.
    SetClause(filter, 1, "VerantwTelefon", opNichtLeer, fftString);
    // The subselect with MIN keeps one main residence per person: of two with the ids 12 and 40
    // only 12 remains. Without it, a person with two would break the unique index and also
    // multiply the joined rows. The joins must stand in this order, since sv, v, vp, va and vkt
    // each refer to an alias introduced before.
    const QString expected = Expand(
        "{D}CREATE TEMPORARY TABLE temp_adr ( UNIQUE INDEX PersonId (PersonId) ) ( SELECT a.PersonId, a.Strasse, "
        "a.Hauptwohnsitz, a.OPNV, o.Name Ortsname, "
        "o.Ortsteil, o.PLZ, o.Landkreis FROM adresse a LEFT OUTER JOIN ort o ON (a.OrtId=o.Id) WHERE "
        "a.Hauptwohnsitz=1 AND a.ID = (SELECT MIN(x.ID) FROM adresse x WHERE x.PersonId=a.PersonId AND "
        "x.Hauptwohnsitz=1) );\n"
        "Select Id, UpdateCount, SchulformId FROM schulgliederung ssg where SchuljahrId = :SchuljahrId and exists ( "
        "SELECT distinct sj.id\n{R}"
        "LEFT OUTER JOIN temp_adr a ON (a.PersonId=p.Id)\n"
        "LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)\n"
        "LEFT OUTER JOIN verantwortlicher v ON (v.Id=sv.VerantwortlicherId)\n"
        "LEFT OUTER JOIN person vp ON (vp.Id=v.Id)\n"
        "LEFT OUTER JOIN temp_adr va ON (va.PersonId=vp.Id)\n"
        "LEFT OUTER JOIN kontakt vkt on (vkt.personID = va.PersonID) and (vkt.art = 0)\n"
        "where {C} and sg.id = ssg.id ) ;\n",
        QStringLiteral("(( a.Strasse = :Filter0Wert AND a.Strasse IS NOT NULL)\r\n AND (NOT ( vkt.Adresse IS NULL OR "
                       "CAST(vkt.Adresse AS CHAR) = '')))"));
    EXPECT_EQ(filter.BuildFilterSQL(fbSchulgliederung, false), expected);

    // Only the guardian: the table without index; second residence, every address and special needs.
    filter.Clear();
    // Set again after Clear, because the condition expected below contains no status test.
    filter.SetMitAbgaengern(true);
    // The four clauses call for four different tables: temp_adr for the guardian's address,
    // temp_adr2 for the rows with Hauptwohnsitz=2, temp_adr3 for addresses without that
    // restriction, and temp_sonderpaed.
    SetClause(filter, 0, "Verantw2Strasse", opLeer, fftString);
    SetClause(filter, 1, "SchuelerStrasse2", opLeer, fftString);
    SetClause(filter, 2, "SchuelerWohnsitz", opLeer, fftString);
    SetClause(filter, 3, "SchuelerSonderpaedBedarf", opLeer, fftReferenz);
    // The filter is appended to the given statement as "where j.id in ( ... )", so the statement
    // has to provide the alias j and must not have a where of its own. Its trailing blank explains
    // the two blanks before "where" in the expected text.
    const QString sql = filter.BuildUpdateSQL(QStringLiteral("Select Id from Jahrgangsdaten j "), QString());
    // The select shared by temp_adr2 and temp_adr3. Unlike the one for temp_adr it also includes
    // a.ID.
    const QString adr = QStringLiteral(
        "SELECT a.ID, a.PersonId, a.Strasse, a.Hauptwohnsitz, a.OPNV, o.Name Ortsname, o.Ortsteil, o.PLZ, o.Landkreis "
        "FROM adresse a LEFT OUTER JOIN ort o ON (a.OrtId=o.Id)");
    // kDrops cannot be used here, since the update script does not drop temp_belcount.
    // temp_sonderpaed holds one row per jahrgangsdatenid, so its join does not multiply pupils.
    // Its quoted list makes an exact search possible: 'Lernen' in quotes does not match a search
    // for 'Lern' in quotes, whereas the plain list would match. The single arg call fills both
    // places marked %1.
    const QString creates =
        QStringLiteral(
            "DROP TEMPORARY TABLE IF EXISTS temp_adr;\r\nDROP TEMPORARY TABLE IF EXISTS temp_adr2;\r\n"
            "DROP TEMPORARY TABLE IF EXISTS temp_adr3;\r\nDROP TEMPORARY TABLE IF EXISTS temp_sonderpaed;\r\n"
            "CREATE TEMPORARY TABLE temp_adr ( SELECT a.PersonId, a.Strasse, a.Hauptwohnsitz, a.OPNV, "
            "o.Name Ortsname, o.Ortsteil, o.PLZ, o.Landkreis FROM adresse a LEFT OUTER JOIN ort o ON "
            "(a.OrtId=o.Id) WHERE a.Hauptwohnsitz=1 AND a.ID = (SELECT MIN(x.ID) FROM adresse x WHERE "
            "x.PersonId=a.PersonId AND x.Hauptwohnsitz=1) );\r\n"
            "CREATE TEMPORARY TABLE temp_adr2 ( %1 WHERE a.Hauptwohnsitz=2 );\r\n"
            "CREATE TEMPORARY TABLE temp_adr3 ( %1 );\r\n"
            "CREATE Temporary Table temp_sonderpaed ( INDEX jahrgangsdatenid (jahrgangsdatenid) ) ( select "
            "i.jahrgangsdatenid, GROUP_CONCAT(DISTINCT i.SonderpaedID) AS SonderpaedBedarfIDs, "
            "GROUP_CONCAT(DISTINCT sp.bezeichnung) AS SonderpaedBedarf, GROUP_CONCAT(DISTINCT "
            "Quote(i.SonderPaedID)) AS QuotedSonderPaedBedarfIDs, GROUP_CONCAT(DISTINCT Quote(sp.bezeichnung)) "
            "AS QuotedSonderPaedBedarf FROM jgdsonderpaed i INNER JOIN sonderpaed sp ON (i.SonderpaedID = "
            "sp.id) GROUP BY i.jahrgangsdatenid);\r\n")
            .arg(adr);
    // The predicates stand in slot order, each further one on its own line after CR LF.
    const QString c = QStringLiteral("(( va.Strasse IS NULL OR CAST(va.Strasse AS CHAR) = '')\r\n AND ( a2.Strasse IS NULL OR "
                                     "CAST(a2.Strasse AS CHAR) = '')\r\n AND ( a3.Hauptwohnsitz IS NULL OR CAST(a3.Hauptwohnsitz AS CHAR) = '')\r\n"
                                     " AND ( spae.SonderpaedBedarf IS NULL OR CAST(spae.SonderpaedBedarf AS CHAR) = ''))");
    // The joins do not follow the slots: the guardian's clause is in slot 0, yet its joins come
    // after those of the pupil's addresses and special needs.
    const QString select =
        QStringLiteral("Select Id from Jahrgangsdaten j  where j.id in ( Select Distinct ja.id\r\n") + CrLf(kRows) +
        CrLf("LEFT OUTER JOIN temp_adr2 a2 ON (a2.PersonId=p.Id)\n"
             "LEFT OUTER JOIN temp_adr3 a3 ON (a3.PersonId=p.Id)\n"
             "LEFT OUTER JOIN temp_sonderpaed spae ON (spae.JahrgangsdatenID = ja.id)\n"
             "LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)\n"
             "LEFT OUTER JOIN verantwortlicher v ON (v.Id=sv.VerantwortlicherId)\n"
             "LEFT OUTER JOIN person vp ON (vp.Id=v.Id)\n"
             "LEFT OUTER JOIN temp_adr va ON (va.PersonId=vp.Id)\n") +
        QStringLiteral("where %1 ) ;\r\n").arg(c);
    EXPECT_EQ(sql, creates + select);
}

// Cuts the joins out of a finished script and compares only them, so a row of the table needs no
// more than a field name and the expected join lines.
TEST(FilterSQLTest, CatalogueJoinsOfEveryAlias) {
    // One field per alias of the pupil rows' joins, each alone in a filter: the joins it brings.
    const struct {
        const char* feld;
        // Joins that depend on each other appear together, such as landiso before land, or sv
        // before v before vp. An empty text means that the pupil rows already supply the field's
        // table.
        const char* joins;
    } cases[] = {
        {"SchuelerTelefon1", "LEFT OUTER JOIN kontakt skt on (skt.personID = p.ID) and (skt.art = 0)\n"},
        {"SchuelerEMail", "LEFT OUTER JOIN kontakt ske on (ske.personID = p.ID) and (ske.art = 1)\n"},
        {"SchuelerBankverbindung", "LEFT OUTER JOIN kontakt skb on (skb.personID = p.ID) and (skb.art = 2)\n"},
        {"SchuelerFax", "LEFT OUTER JOIN kontakt skf on (skf.personID = p.ID) and (skf.art = 3)\n"},
        {"SchuelerKontaktNurIntern", "LEFT OUTER JOIN kontakt sknt on (sknt.personID = p.ID)\n"},
        {"GruppeStandort", "LEFT OUTER JOIN standort s_tand ON (s_tand.Id=g.StandortID)\n"},
        {"SchulformKuerzel", "LEFT OUTER JOIN schulform sf ON (sf.Id=sg.SchulformId)\n"},
        {"NachSchulformKuerzel", "LEFT OUTER JOIN schulform nsf ON (nsf.Id=s.NachSchulformId)\n"},
        {"SchuelerHerkunftKennzahl", "LEFT OUTER JOIN herkunft h ON (h.Id=s.HerkunftId)\n"},
        {"Lehrernachname1", "LEFT OUTER JOIN person leh1 ON (leh1.Id=g.LehrerId1)\n"},
        {"Lehrernachname2", "LEFT OUTER JOIN person leh2 ON (leh2.Id=g.LehrerId2)\n"},
        {"LernmittelausleiheLeihtAus", "LEFT OUTER JOIN lehrmittelausleihe la ON (la.Id=ja.LehrmittelausleiheId)\n"},
        {"SchuelerGeburtslandCodeIso", "LEFT OUTER JOIN landiso gebli ON (gebli.Id=s.GeburtslandId)\n"},
        {"SchuelerGeburtslandkennzahl", "LEFT OUTER JOIN landiso gebli2 ON (gebli2.Id=s.GeburtslandId) LEFT OUTER "
                                        "JOIN land gebl ON (gebli2.LandId=gebl.Id)\n"},
        {"SchuelerKrankenkasse", "LEFT OUTER JOIN krankenkasse k ON (k.Id=s.KrankenkasseId)\n"},
        {"SchuelerKonfessionKennzahl", "LEFT OUTER JOIN konfession knf ON (knf.Id=p.KonfessionId)\n"},
        {"SchuelerStaatsangehoerigkeitCodeIso", "LEFT OUTER JOIN landiso stai ON (stai.Id=p.StaatsangehoerigkeitId)\n"},
        {"SchuelerStaatsangehoerigkeit", "LEFT OUTER JOIN landiso stai2 ON (stai2.Id=p.StaatsangehoerigkeitId) LEFT "
                                         "OUTER JOIN land sta ON (stai2.LandId=sta.Id)\n"},
        {"SchuelerBildVorhanden", "LEFT OUTER JOIN bild b ON (b.Id=p.Id)\n"},
        {"SchuelerAbschlussKennzahl", "LEFT OUTER JOIN abschlussart aa ON (aa.Id=s.AbschlussId)\n"},
        {"SchuelerElternEntscheidung", "LEFT OUTER JOIN nachbarschulen na1 ON (s.ElternEntscheidung=na1.Id)\n"},
        {"SchuelerElternWunsch", "LEFT OUTER JOIN nachbarschulen na2 ON (s.ElternWunsch=na2.Id)\n"},
        {"Verantw1Art", "LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)\nLEFT OUTER JOIN "
                        "verantwortlicher v ON (v.Id=sv.VerantwortlicherId)\n"},
        {"Verantw1Nachname", "LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)\nLEFT OUTER JOIN "
                             "verantwortlicher v ON (v.Id=sv.VerantwortlicherId)\nLEFT OUTER JOIN person vp ON "
                             "(vp.Id=v.Id)\n"},
        {"SchuelerBefrVorgangVorgang", "LEFT OUTER JOIN befristetervorgang bv on (bv.schuelerid = s.id )\n"},
        {"SchuelerVerkehrsSprache", "LEFT OUTER JOIN sprache sp on (sp.id = s.verkehrsspracheId )\n"},
        {"SchuelerNachname", ""},
    };
    const QString rows = CrLf(kRows);
    for (const auto& c : cases) {
        // With one filter for the whole loop, the clauses and joins of earlier fields could mix
        // with those of the current one.
        TFilter filter;
        filter.SetMitAbgaengern(true);
        // "Not empty" needs no value, so nothing has to be converted and the text type can serve
        // for all the fields, whatever they store.
        SetClause(filter, 0, c.feld, opNichtLeer, fftString);
        const QString sql = filter.BuildFilterSQL(fbSchuelerFotoLoeschen, false);
        const qsizetype start = sql.indexOf(rows);
        // The search begins at the pupil rows, so text before them cannot match. The parenthesis
        // belongs to the search text because the condition of a single clause starts with one.
        const qsizetype end = sql.indexOf(QLatin1String("where ("), start);
        // indexOf returns -1 when nothing is found, and the slice below would then be meaningless.
        // The ASSERT ends the test at that field.
        ASSERT_TRUE(start >= 0 && end > start) << c.feld;
        // Takes what lies between the end of the pupil rows and the "where". With start at 100,
        // rows of 300 characters and end at 460, that is 60 characters from position 400. Without
        // extra joins the length is 0.
        EXPECT_EQ(sql.mid(start + rows.size(), end - start - rows.size()), CrLf(c.joins)) << c.feld;
    }
}

// Two attributes in one filter need separate pairs of joined tables, or the second would compare
// the value of the first. The aliases take their number from the slot.
TEST(FilterSQLTest, AttributeJoinsPerSlot) {
    TFilter filter;
    filter.SetMitAbgaengern(true);
    SetClause(filter, 0, "Eigenschaft: \"Hobby\"", opGleich, fftString, QStringLiteral("Schach"));
    // Slot 1 is left free to show that the suffix is the slot number and not a running count. The
    // apostrophe in the name would end a text literal if the name were written into the SQL.
    SetClause(filter, 2, "Eigenschaft: \"Bus's\"", opUngleich, fftString, QStringLiteral("x"));
    const QString sql = filter.BuildFilterSQL(fbSchuelerFotoLoeschen, false);
    // Including the "where" in the searched text shows that no further join follows the two pairs.
    EXPECT_TRUE(sql.contains(CrLf(
        "LEFT OUTER JOIN attributtyp at on (((at.Bezeichnung = :Filter0Attribut) or (at.Bezeichnung = "
        ":Filter0AttributRaute)) and (at.Deleted = false)) LEFT OUTER JOIN attributwert atw on (atw.Schuelerid = "
        "s.id and at.id = atw.TypID)\n"
        "LEFT OUTER JOIN attributtyp at2 on (((at2.Bezeichnung = :Filter2Attribut) or (at2.Bezeichnung = "
        ":Filter2AttributRaute)) and (at2.Deleted = false)) LEFT OUTER JOIN attributwert atw2 on (atw2.Schuelerid = "
        "s.id and at2.id = atw2.TypID)\n"
        "where ")))
        << sql.toStdString();
    // The name appears nowhere in the script, neither plain nor escaped; the statement contains
    // only its placeholder.
    EXPECT_FALSE(sql.contains(QStringLiteral("Bus's")));
    // Within a slot the two name parameters come before the value, and the apostrophe arrives
    // unchanged because a bound value needs no quoting.
    EXPECT_EQ(ParamsText(filter.Params()),
              QStringLiteral("Filter0Attribut=QString:Hobby; Filter0AttributRaute=QString:Hobby#; "
                             "Filter0Wert=QString:Schach; Filter2Attribut=QString:Bus's; "
                             "Filter2AttributRaute=QString:Bus's#; Filter2Wert=QString:x"));
}

// Which joins and tables a filter needs has to follow from its fields, not from anything the user
// typed. The value holds three pieces of text that look like aliases in order to test this.
TEST(FilterSQLTest, TypedTextCannotMakeAliasesOccur) {
    // Text that looks like an alias or the status stays a value: no join, no temporary table, no flip of the
    // leavers rule.
    TFilter filter;
    filter.SetMitAbgaengern(true);
    // "a.Strasse" would call for temp_adr, "spae.x" for temp_sonderpaed, and "ja.Status" would
    // make the filter look as if it restricted the status itself.
    SetClause(filter, 0, "SchuelerNachname", opGleich, fftString, QStringLiteral("x a.Strasse ja.Status spae.x"));
    const QString sql = filter.BuildFilterSQL(fbAnzahlSchuljahr, true);
    // The alias is part of the searched text because the script legitimately names temp_adr in its
    // leading drop lines.
    EXPECT_FALSE(sql.contains(QStringLiteral("temp_adr a")));
    // The search is case-sensitive. This count script does create temp_anz, but in lower case, so
    // only the upper-case statements for the address and special needs tables would be found.
    EXPECT_FALSE(sql.contains(QStringLiteral("CREATE")));
    // The fragment is still added, so the status in the typed text was not taken for a condition
    // on the status.
    EXPECT_TRUE(sql.contains(TFilter::BuildFilterBefristeteVorgaenge_Schuljahr()));
}

// Covers the joins for report views. FindJoinClause gives the alias and join of a single field,
// GetFeldJoins collects them for the filter, and BuildFilterSQLForVirt adds the joins that are
// still needed. These texts differ in places from the joins of the list scripts, so the two sets
// cannot be exchanged.
TEST(FilterSQLTest, ContactJoinsAndReportViewJoins) {
    EXPECT_EQ(TFilter::FindJoinClause(QStringLiteral("SchuelerEMail")).Join,
              QStringLiteral("LEFT OUTER JOIN kontakt ske on (ske.PersonID= p.ID and ske.Art = 1)"));
    // This field applies to contacts of all kinds, so its join has no test on Art, and its alias
    // sknt keeps it apart from the joins limited to one kind.
    EXPECT_EQ(TFilter::FindJoinClause(QStringLiteral("SchuelerKontaktBerichtsStufe")).Join,
              QStringLiteral("LEFT OUTER JOIN kontakt sknt on (sknt.PersonID= p.ID)"));
    EXPECT_EQ(TFilter::FindJoinClause(QStringLiteral("SchuelerFax")).Join,
              QStringLiteral("LEFT OUTER JOIN kontakt skf on (skf.PersonID= p.ID and skf.Art = 3)"));
    // A guardian's e-mail needs a join of its own but none of these; the names compare exactly.
    const TFilterJoin guardian = TFilter::FindJoinClause(QStringLiteral("Verantw1EMail"));
    // The alias is reported although the join is empty. A caller therefore cannot conclude from an
    // empty Join that the field needs none.
    EXPECT_EQ(guardian.Prefix, QStringLiteral("vke"));
    EXPECT_EQ(guardian.Join, QString());
    EXPECT_EQ(TFilter::FindJoinClause(QStringLiteral("schuelerfax")).Join, QString());
    // The name comes from the person table, which needs no contact join, so here even the alias is
    // empty.
    EXPECT_EQ(TFilter::FindJoinClause(QStringLiteral("SchuelerNachname")).Prefix, QString());

    TFilter filter;
    filter.SetMitAbgaengern(true);
    SetClause(filter, 0, "SchuelerTelefon1", opGleich, fftString, QStringLiteral("1"));
    // The second telephone field uses the same alias as the first. The join may appear only once,
    // since an alias cannot be defined twice in one statement.
    SetClause(filter, 1, "SchuelerTelefon2", opGleich, fftString, QStringLiteral("2"));
    SetClause(filter, 2, "Verantw1Telefon1", opGleich, fftString, QStringLiteral("3"));
    SetClause(filter, 3, "Verantw2Ortsname", opGleich, fftString, QStringLiteral("4"));
    // Only the pupil's contact join is returned; the guardian's fields in slots 2 and 3 add
    // nothing here.
    EXPECT_EQ(filter.GetFeldJoins(), QStringLiteral("LEFT OUTER JOIN kontakt skt on (skt.PersonID= p.ID and skt.Art "
                                                    "= 0)\r\n"));
    EXPECT_EQ(filter.Prefixes(), QStringList{QStringLiteral("skt")});
    // skt is joined already; the guardian's telephone and town come through the guardian link.
    EXPECT_EQ(filter.BuildFilterSQLForVirt(),
              CrLf("LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)\n"
                   "LEFT OUTER JOIN verantwortlicher v ON (v.Id=sv.VerantwortlicherId)\n"
                   "LEFT OUTER JOIN temp_adr3 va ON (va.PersonId=v.Id)\n"
                   "LEFT OUTER JOIN kontakt vkt on (vkt.personID = sv.VerantwortlicherId) and (vkt.art = 0)\n"));

    filter.Clear();
    filter.SetMitAbgaengern(true);
    SetClause(filter, 0, "SchuelerEMail", opNichtLeer, fftString);
    SetClause(filter, 1, "SchuelerWohnsitz", opNichtLeer, fftString);
    SetClause(filter, 2, "Verantw1EMail", opNichtLeer, fftString);
    SetClause(filter, 3, "SchuelerBefrVorgangVorgang", opNichtLeer, fftString);
    // GetFeldJoins has not been called since Clear, and the pupil's e-mail join now appears in
    // this text itself. The guardian's links come before the e-mail join that refers to sv.
    EXPECT_EQ(filter.BuildFilterSQLForVirt(),
              CrLf("LEFT OUTER JOIN kontakt ske on ( ske.personID = p.ID) and (ske.art = 1)\n"
                   "LEFT OUTER JOIN temp_adr3 a3 ON (a3.PersonId=p.Id)\n"
                   "LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)\n"
                   "LEFT OUTER JOIN verantwortlicher v ON (v.Id=sv.VerantwortlicherId)\n"
                   "LEFT OUTER JOIN kontakt vke on (vke.personID = sv.VerantwortlicherId) and (vke.art = 1)\n"
                   "LEFT OUTER JOIN befristetervorgang bv on (bv.schuelerid = s.id )\n"));
}

// Compares the ready-made pieces that are appended to a where clause. They start with "and", so a
// condition has to precede them, and each compares a different column of the statement around it,
// such as p.id, j.id or an unqualified id. The second course form also admits a null j.id, which
// keeps courses without pupils in an outer join.
TEST(FilterSQLTest, AbsenceFragments) {
    const struct {
        QString fragment;
        // Only {A} occurs in these patterns. The absence subselect ends in bv.schuelerid = p.id,
        // which refers to the person of the select directly around it.
        const char* expected;
    } cases[] = {
        {TFilter::BuildFilterBefristeteVorgaenge_Schuljahr(),
         "and ja.status = 0 and p.id in ( select distinct p.id from schuljahr sj left outer join schulgliederung sg "
         "on sg.schuljahrid = sj.id left outer join gruppe g on g.schulgliederungid = sg.id left outer join "
         "jahrgangsdaten ja on ja.gruppeid = g.id left outer join schueler s on s.id = ja.schuelerid left outer join "
         "person p on p.id = s.id where ja.status = 0 and sj.id = :SchuljahrId and p.id not in ( {A} ) )"},
        {TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung(),
         "and p.id in ( select distinct p.id from schulgliederung sg left outer join gruppe g on g.schulgliederungid "
         "= sg.id left outer join jahrgangsdaten ja on ja.gruppeid = g.id left outer join schueler s on s.id = "
         "ja.schuelerid left outer join person p on p.id = s.id where ja.status = 0 and sg.id = :Schulgliederungid "
         "and p.id not in ( {A} ) )"},
        {TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung_Gruppe(),
         "and id in ( select distinct g.id from schulgliederung sg left outer join gruppe g on g.schulgliederungid = "
         "sg.id left outer join jahrgangsdaten ja on ja.gruppeid = g.id left outer join schueler s on s.id = "
         "ja.schuelerid left outer join person p on p.id = s.id where ja.status = 0 and sg.id = :Schulgliederungid "
         "and p.id not in ( {A} ) )"},
        {TFilter::BuildFilterBefristeteVorgaenge_Gruppe(),
         "and p.id in ( select distinct p.id from gruppe g left outer join jahrgangsdaten ja on ja.gruppeid = g.id "
         "left outer join schueler s on s.id = ja.schuelerid left outer join person p on p.id = s.id where g.id = :Id "
         "and p.id not in ( {A} ) )"},
        {TFilter::BuildFilterBefristeteVorgaenge_Kurs(),
         "and j.id in ( select distinct ja.id from jahrgangsdaten ja left outer join schueler s on s.id = "
         "ja.schuelerid left outer join person p on p.id = s.id where ja.status = 0 and p.id not in ( {A} ) )"},
        {TFilter::BuildFilterBefristeteVorgaenge_Kurs2(),
         "and ( j.id is null or j.id in( select distinct ja.id from jahrgangsdaten ja left outer join schueler s on "
         "s.id = ja.schuelerid left outer join person p on p.id = s.id where ja.status = 0 and p.id not in ( {A} ) ) "
         ")"},
    };
    // The condition passed to Expand is empty because these patterns have no {C} to fill.
    for (const auto& c : cases)
        EXPECT_EQ(c.fragment, Expand(c.expected, QString())) << c.expected;
}

} // namespace
} // namespace verko::test
