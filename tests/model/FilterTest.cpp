// The record filter's model: clauses, description, catalogue lookups and offered comparisons.
#include "model/Filter.h"
#include "base/Exception.h"
#include "base/StringList.h"
#include "model/TempFieldDefs.h"
#include "model/VergleichsTypeHelper.h"

#include <gtest/gtest.h>

#include <set>

namespace verko::test {
namespace {

// Writes into the clause itself through the reference that GetFilterKlausel returns. The compared
// value and the field type stay as they were, so a test that needs them sets them separately; the
// description test gets by without either.
void SetKlausel(TFilter& filter, int index, const QString& feld, TOperation op, const QString& anzeige = {}) {
    TFilterKlausel& k = filter.GetFilterKlausel(index);
    k.SetFeldname(feld);
    k.SetVergleich(op);
    k.SetAnzeigeWert(anzeige);
}

// Checks the defaults first and then gives clause 1 and the filter values that differ from those
// defaults, so that Clear has something to undo.
TEST(FilterTest, NewAndClearedFilterIsEmptyWithAndAndWithoutLeavers) {
    TFilter filter(ffoApplication);
    EXPECT_EQ(filter.FilterOrt(), ffoApplication);
    EXPECT_TRUE(filter.Und());
    EXPECT_FALSE(filter.MitAbgaengern());
    EXPECT_FALSE(filter.Active());
    EXPECT_FALSE(filter.IslamFilter());
    EXPECT_EQ(filter.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(filter.GetFilterKlausel(i).IsEmpty()) << i;
    EXPECT_EQ(filter.Beschreibung(), QString());

    // Clear is expected to undo only part of what is set from here on, so each property needs a
    // value by which a reset and a kept one can be told apart.
    SetKlausel(filter, 1, QStringLiteral("SchuelerNachname"), opGleich, QStringLiteral("Meier"));
    filter.GetFilterKlausel(1).SetInhalt(QStringLiteral("Meier"));
    filter.GetFilterKlausel(1).SetFeldTyp(fftString);
    filter.SetUnd(false);
    filter.SetMitAbgaengern(true);
    filter.SetActive(true);
    filter.Clear();
    const TFilterKlausel& k = filter.GetFilterKlausel(1);
    EXPECT_TRUE(k.IsEmpty());
    EXPECT_EQ(k.Feldname(), QString());
    EXPECT_EQ(k.Inhalt(), QString());
    EXPECT_EQ(k.Vergleich(), opOhne);
    // Clearing a clause keeps its type and shown value; clearing the filter keeps Active.
    EXPECT_EQ(k.FeldTyp(), fftString);
    EXPECT_EQ(k.AnzeigeWert(), QStringLiteral("Meier"));
    EXPECT_TRUE(filter.Und());
    EXPECT_FALSE(filter.MitAbgaengern());
    EXPECT_TRUE(filter.Active());
}

// Takes each half away in turn: first the comparison is missing, then the field name is removed
// while opGleich stays. Neither half alone makes a clause count.
TEST(FilterTest, ClauseIsEmptyWithoutFieldOrComparison) {
    TFilterKlausel k;
    k.SetFeldname(QStringLiteral("SchuelerNachname"));
    EXPECT_TRUE(k.IsEmpty());
    k.SetVergleich(opGleich);
    EXPECT_FALSE(k.IsEmpty());
    k.SetFeldname(QString());
    EXPECT_TRUE(k.IsEmpty());
}

TEST(FilterTest, ClauseIndexOutsideFourRaises) {
    TFilter filter;
    // The two neighbours of the valid range 0 to 3. FAIL leaves the test without throwing, so the
    // handler below cannot swallow it.
    for (int index : {-1, 4}) {
        try {
            filter.GetFilterKlausel(index);
            FAIL() << index;
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Zu viele Filterklauseln"));
        }
    }
}

TEST(FilterTest, OperationNames) {
    // Indexed by the number of the operation, so the order here must follow TOperation from opOhne
    // at 0 to opNichtLeer at 10. An operation inserted in between shifts the later names and has
    // to be inserted here as well.
    const QStringList expected = {QString(),
                                  QStringLiteral("ist gleich"),
                                  QStringLiteral("beginnt mit"),
                                  QStringLiteral("enthält"),
                                  QStringLiteral("ist größer als"),
                                  QStringLiteral("ist kleiner als"),
                                  QStringLiteral("ist größer gleich"),
                                  QStringLiteral("ist kleiner gleich"),
                                  QStringLiteral("ist ungleich"),
                                  QStringLiteral("ist leer"),
                                  QStringLiteral("ist nicht leer")};
    for (int op = opOhne; op <= opNichtLeer; ++op)
        EXPECT_EQ(TFilter::GetOpName(TOperation(op)), expected[op]) << op;
    // The numbers directly below and above the eleven names; both must raise instead of giving an
    // empty text, which is the valid name of opOhne.
    for (int op : {-1, 11}) {
        try {
            TFilter::GetOpName(TOperation(op));
            FAIL() << op;
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Unbekannter Vergleich für Filter"));
        }
    }
}

// The joiner belongs between two non-empty clauses, not to a fixed position. With clauses 0 and 1
// filled and 2 and 3 empty, exactly one UND appears and nothing trails behind it.
TEST(FilterTest, DescriptionJoinsNonEmptyClausesWithoutLeadingJoiner) {
    TFilter filter;
    SetKlausel(filter, 0, QStringLiteral("SchuelerGeschlecht"), opGleich, QStringLiteral("weiblich"));
    SetKlausel(filter, 1, QStringLiteral("GruppeJahrgangsstufe"), opGroesserAls, QStringLiteral("5"));
    EXPECT_EQ(filter.Beschreibung(),
              QStringLiteral("SchuelerGeschlecht ist gleich weiblich UND GruppeJahrgangsstufe ist größer als 5"));

    // Clear keeps the shown values, so clause 1 still carries "5" below. It has no field name any
    // more and must not turn up in the text.
    filter.Clear();
    // Has a field and a shown value but no comparison, so it counts as empty. The text then begins
    // with clause 2 and must not begin with ODER.
    SetKlausel(filter, 0, QStringLiteral("SchuelerNachname"), opOhne, QStringLiteral("x"));
    // Without a shown value the text ends with the operation name; the expected result has a
    // single blank before ODER.
    SetKlausel(filter, 2, QStringLiteral("SchuelerNachname"), opNichtLeer);
    SetKlausel(filter, 3, QStringLiteral("SchuelerRufname"), opBeginntMit, QStringLiteral("Kl"));
    // Has to follow Clear, which sets the joiner back to UND.
    filter.SetUnd(false);
    EXPECT_EQ(filter.Beschreibung(),
              QStringLiteral("SchuelerNachname ist nicht leer ODER SchuelerRufname beginnt mit Kl"));
}

// Looks each name up in three ways that must agree: the row found, the SQL field and the
// additional condition. A name that is not in the catalogue gives no row and empty texts, not an
// exception.
TEST(FilterTest, CatalogueLookups) {
    struct Case {
        const char* name;
        const char* feld;
        int row;              // -1: no row
        const char* sqlField; // FldInOrigFld
        const char* sqlWhere; // GetSQLWhere
    };
    // The rows are positions in TempFieldDefs, so a row inserted further up moves the numbers of
    // those behind it. Two spellings of the same name lead to row 72, which shows that letter case
    // plays no part in the search.
    const Case cases[] = {
        {"plain", "SchuelerNachname", 72, "p.Nachname", ""},
        {"letter case ignored", "schuelernachname", 72, "p.Nachname", ""},
        {"srcAlias wins", "SchuelerOrtsname", 76, "a.Ortsname", ""},
        {"origin chosen by identifier", "SchuelerHerkunftBezeichnung", 64, "h.ID", ""},
        {"the group's site by its name", "GruppeStandort", 5, "s_tand.Name", ""},
        {"second name", "VerantwTelefon", 130, "vkt.Adresse", ""},
        {"first name before second", "SchuelerTelefon", 88, "skt.Adresse", " and ( skt.art = 0)"},
        {"computed field", "SchuelerSchulbesuchsjahr", 81, "_formel1_", ""},
        {"extra condition", "SchuelerBankverbindung", 90, "skb.Adresse", "and ( skb.art = 2)"},
        {"repeated alias", "LernmittelausleiheDatum", 23, "ja.LehrmittelausleiheDatum",
         "and (( ja.LehrmittelausleiheID IS NOT NULL) and ( ja.LehrmittelausleiheID != 500))"},
        {"serial-letter field", "SerienbriefFrauHerrn", 116, "-1.", ""},
        {"unknown", "Unbekannt", -1, "", ""},
        {"empty", "", -1, "", ""},
    };
    for (const Case& c : cases) {
        const QString feld = QString::fromUtf8(c.feld);
        // The empty name is not handed to the row lookup, while the two SQL functions below do
        // receive it and have to answer with empty text.
        const TTempFieldDef* def = feld.isEmpty() ? nullptr : FindTempFieldDef(feld);
        // TempFieldDefIndex takes a reference, so a missing row is turned into -1 before it could
        // be dereferenced.
        EXPECT_EQ(def ? TempFieldDefIndex(*def) : -1, c.row) << c.name;
        EXPECT_EQ(TFilter::FldInOrigFld(feld), QString::fromUtf8(c.sqlField)) << c.name;
        // The telephone's condition is stored with a leading "and"; compare without blanks at the ends.
        EXPECT_EQ(TFilter::GetSQLWhere(feld).trimmed(), QString::fromUtf8(c.sqlWhere).trimmed()) << c.name;
    }
}

TEST(FilterTest, CatalogueShape) {
    // Stops the test if the size differs, because the loops below index the table up to row 157.
    ASSERT_EQ(TempFieldDefs.size(), 158u);
    // Rows 155 to 157 carry only an export header.
    for (int row = 155; row < 158; ++row) {
        EXPECT_TRUE(TempFieldDefs[row].VerkoAlias.isEmpty()) << row;
        EXPECT_FALSE(TempFieldDefs[row].HolvanAlias.isEmpty()) << row;
    }
    // Every named row is found at its own place: no earlier name, first or second, shadows it.
    std::set<int> withWhere;
    // Searching for a row's own name must lead back to that row. A duplicate further up would be
    // found first and give a smaller index.
    for (int row = 0; row < 155; ++row) {
        const TTempFieldDef& def = TempFieldDefs[row];
        const TTempFieldDef* found = FindTempFieldDef(def.VerkoAlias);
        // Must end the test on null, since the next check dereferences the result.
        ASSERT_NE(found, nullptr) << row;
        EXPECT_EQ(TempFieldDefIndex(*found), row) << row;
        if (!def.strWhere.isEmpty())
            withWhere.insert(row);
    }
    // Comparing whole sets reports a lost condition as well as an additional one. Rows 23, 88 and
    // 90 are those whose condition text the lookup test checks.
    EXPECT_EQ(withWhere, (std::set<int>{23, 47, 88, 89, 90, 91}));
}

// The name lies between the first quote after the prefix and the last quote of the text, so quotes
// inside it survive: Lieblings "Fach" keeps both of its own. Without the prefix, or with an
// opening quote only, the result is empty.
TEST(FilterTest, AttributeNameOfClause) {
    EXPECT_EQ(TFilter::FindEigenschaftsWert(QStringLiteral("Eigenschaft: \"Hobby\"")), QStringLiteral("Hobby"));
    EXPECT_EQ(TFilter::FindEigenschaftsWert(QStringLiteral("Eigenschaft: \"Lieblings \"Fach\"\"")),
              QStringLiteral("Lieblings \"Fach\""));
    EXPECT_EQ(TFilter::FindEigenschaftsWert(QStringLiteral("SchuelerNachname")), QString());
    EXPECT_EQ(TFilter::FindEigenschaftsWert(QStringLiteral("Eigenschaft: \"")), QString());
}

TEST(FilterTest, OfferedComparisons) {
    struct Case {
        TVergleichsType type;
        // In the order in which they are offered, which is checked too: vglVorbelegungLernmittel
        // and vglVorbelegungSonderpaed hold the same five operations and differ only in whether
        // opGleich or opEnthaelt comes first.
        std::vector<TOperation> ops;
    };
    const Case cases[] = {
        {vglNone, {}},
        {vglAlle,
         {opGleich, opBeginntMit, opEnthaelt, opGroesserAls, opKleinerAls, opGroesserGleich, opKleinerGleich,
          opUngleich, opLeer, opNichtLeer}},
        {vglBool, {opGleich, opUngleich}},
        {vglNumeric, {opGleich, opUngleich, opGroesserAls, opKleinerAls, opGroesserGleich, opKleinerGleich}},
        {vglVorbelegung, {opGleich, opUngleich}},
        {vglDatum,
         {opGleich, opUngleich, opGroesserAls, opKleinerAls, opGroesserGleich, opKleinerGleich, opLeer, opNichtLeer}},
        {vglVorbelegung2, {opGleich, opUngleich, opLeer, opNichtLeer}},
        {vglVorbelegungLernmittel, {opGleich, opEnthaelt, opUngleich, opLeer, opNichtLeer}},
        {vglVorbelegungSonderpaed, {opEnthaelt, opGleich, opUngleich, opLeer, opNichtLeer}},
    };
    TStringList list;
    // An old entry that the first fill has to remove. That case is vglNone, which adds nothing
    // itself, so a list that was not emptied would show a count of 1.
    list.Add(QStringLiteral("alt"));
    for (const Case& c : cases) {
        // The return value is the number of entries, and the same list is filled again for each
        // type, so entries must not pile up from case to case.
        EXPECT_EQ(TVergleichsTypeHelper::FillOperatoren(list, c.type), int(c.ops.size())) << c.type;
        // Guards the loop below, which uses the list's count to index the expected operations.
        ASSERT_EQ(list.Count(), int(c.ops.size())) << c.type;
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list[i], TFilter::GetOpName(c.ops[std::size_t(i)])) << c.type << " " << i;
            // Each entry carries the number of its operation beside the text, so the operation can
            // be had from the list without comparing names.
            EXPECT_EQ(list.Objects(i).toInt(), int(c.ops[std::size_t(i)])) << c.type << " " << i;
        }
    }
}

} // namespace
} // namespace verko::test
