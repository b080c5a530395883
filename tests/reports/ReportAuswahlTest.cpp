// The texts of the report selection: the predicate of branches and groups with its comment lines, the order of
// each radio, the sample run's predicate, the school-year line, and the photo file-name pattern and example.
#include "reports/BerichtsAuswahl.h"
#include "reports/FotoDateiname.h"
#include "support/QStringPrinter.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// In SQL -- opens a comment that runs to the line end, so each list entry has to stay a line of
// its own; joined on one line, the rest of the predicate would be lost.
const QString kOhneBegin = QStringLiteral(" ( -- SG_Gr_Filterung_Begin");
// The subselect collects pupils with at least one real group; NULL and -1 do not count as one. A
// pupil with GruppeId NULL in one record and 12 in another is therefore left out, one with only -1
// is kept.
const QString kOhneNotIn =
    QStringLiteral("   ( p.id NOT IN (SELECT SchuelerId FROM jahrgangsdaten WHERE ( NOT (GruppeId "
                   "IS NULL) and not ( GruppeID = -1) ) ) ) ");
const QString kOhneEnd = QStringLiteral(" ) -- SG_Gr_Filterung_End");

TEST(ReportAuswahlTest, SelectionPredicateByBranchesGroupsAndThePupilsWithoutGroup) {
    // Passed in the list of branches like an Id, but it never becomes an sg.Id condition; it
    // brings in kOhneNotIn instead.
    const qint64 ohne = kOhneGruppenzugehoerigkeit;
    struct Fall {
        const char* name;
        QList<qint64> gliederungen;
        bool alleGruppen;
        QList<qint64> gruppen;
        bool ok;
        QStringList zeilen;
    };
    // Groups narrow the branches by AND, while pupils without group are added by OR, with the NOT
    // IN line first wherever ohne stands in the list. No lines can mean two things: {5} with no
    // group checked returns false, no branch with all groups returns true. With all groups, a
    // checked 12 is ignored.
    const Fall faelle[] = {
        {"without group alone, all groups", {ohne}, true, {}, true, {kOhneBegin, kOhneNotIn, kOhneEnd}},
        {"without group alone, no group checked", {ohne}, false, {}, true, {kOhneBegin, kOhneNotIn, kOhneEnd}},
        {"two branches and one group",
         {5, 7},
         false,
         {12},
         true,
         {" ( -- SG_Begin", " (sg.Id=5)  OR ", " (sg.Id=7) ", " ) -- SG_End", " AND ", " ( -- Gr_Begin", " (g.Id=12) ",
          " ) -- Gr_End"}},
        {"a branch with all groups", {5}, true, {12}, true, {" ( -- SG_Begin", " (sg.Id=5) ", " ) -- SG_End"}},
        {"a branch and no group checked", {5}, false, {}, false, {}},
        {"without group first, then a branch",
         {ohne, 5},
         true,
         {},
         true,
         {kOhneBegin, kOhneNotIn, " OR ", "   ( ", " ( -- SG_Begin", " (sg.Id=5) ", " ) -- SG_End", "   ) ", kOhneEnd}},
        {"a branch, without group and two groups",
         {5, ohne},
         false,
         {3, 4},
         true,
         {kOhneBegin, kOhneNotIn, " OR ", "   ( ", " ( -- SG_Begin", " (sg.Id=5) ", " ) -- SG_End", " AND ",
          " ( -- Gr_Begin", " (g.Id=3)  OR ", " (g.Id=4) ", " ) -- Gr_End", "   ) ", kOhneEnd}},
        {"no branch, all groups", {}, true, {}, true, {}},
    };
    for (const Fall& fall : faelle) {
        // The old entry shows that the function replaces the list, also in the cases that end with
        // no lines.
        QStringList zeilen{QStringLiteral("alt")};
        EXPECT_EQ(BerichtsFilterZeilen(fall.gliederungen, fall.alleGruppen, fall.gruppen, zeilen), fall.ok)
            << fall.name;
        EXPECT_EQ(zeilen, fall.zeilen) << fall.name;
    }
}

TEST(ReportAuswahlTest, SortFieldsOfEachOrder) {
    // The empty middle criterion must be skipped without leaving a double comma; only
    // bsIndividuell uses this list.
    const QStringList kriterien = {QStringLiteral("SchuelerOrtsname"), QString(), QStringLiteral("SchuelerNachname")};
    // 'w' sorts after 'm', so DESC puts the girls of a class first and ASC the boys; the names
    // decide after that.
    const std::pair<TBerichtsSortierung, const char*> faelle[] = {
        {bsVorname, " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerRufname, SchuelerNachname "},
        {bsNachname, " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerNachname, SchuelerRufname "},
        {bsWeiblich,
         " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerGeschlecht DESC, SchuelerNachname, SchuelerRufname "},
        {bsMaennlich,
         " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerGeschlecht ASC, SchuelerNachname, SchuelerRufname "},
        {bsIndividuell, " SchuelerOrtsname, SchuelerNachname"},
        {bsKeine, ""},
    };
    for (const auto& [sortierung, erwartet] : faelle)
        EXPECT_EQ(BerichtsSortFields(sortierung, kriterien), QString::fromUtf8(erwartet)) << int(sortierung);
    EXPECT_EQ(BerichtsSortFields(bsIndividuell, {QString(), QString(), QString()}), QString());
}

TEST(ReportAuswahlTest, SampleRunPredicateAndSchoolYearLine) {
    EXPECT_EQ(TestdatenFilter({5001, 5002, 77}), QStringLiteral("(ja.id=5001) OR (ja.id=5002) OR (ja.id=77)"));
    EXPECT_EQ(TestdatenFilter({}), QString());

    // Three entries give two years: the repeated 17/18 appears once, and the stray spaces around
    // 18/19 are dropped.
    EXPECT_EQ(SchulgliederungenAsString({"17/18 [02] GS", "17/18 [11] OBS", " 18/19  [02] GS"}),
              QStringLiteral("17/18, 18/19"));
    // An entry without a year adds neither text nor a comma.
    EXPECT_EQ(SchulgliederungenAsString({"ohne Gruppenzugehörigkeit", "2023/24 [11] OBS"}), QStringLiteral("2023/24"));
    EXPECT_EQ(SchulgliederungenAsString({}), QString());
}

TEST(ReportAuswahlTest, PhotoFileNamePatternAndExample) {
    // A fixed day keeps the examples stable, and its single digits tell dd.mm from d.m.
    const TDateTime heute = TDateTime::FromDate(QDate(2026, 3, 7));
    struct Fall {
        const char* name;
        QStringList felder;
        const char* trennzeichen;
        const char* datumFormat;
        bool ausblenden;
        const char* muster;
        const char* beispiel;
    };
    // A separator goes in only once some text stands before it, so leading empty values leave
    // none: SchuelerPLZ and Unbekannt are empty and only Zentrum remains. Between Meier and
    // Lindenplatz the empty SchuelerPLZ gives two separators, or one when ausblenden is true.
    // Muster lists each field as given, empty or unknown ones included.
    const Fall faelle[] = {
        {"surname and first name",
         {"SchuelerNachname", "GruppeBezeichnung"},
         "_",
         "dd.mm.yy",
         false,
         "<SchuelerNachname>_<GruppeBezeichnung>",
         "Meier_3a"},
        {"a date without sample shows today",
         {"SchuelerNachname", "SchuelerGeburtsdatum"},
         "-",
         "yyyymmdd",
         false,
         "<SchuelerNachname>-<SchuelerGeburtsdatum>",
         "Meier-20260307"},
        {"the date format changes the example",
         {"SchuelerGeburtsdatum"},
         "-",
         "d.m.yy",
         false,
         "<SchuelerGeburtsdatum>",
         "7.3.26"},
        {"an empty value between two keeps both separators",
         {"SchuelerNachname", "SchuelerPLZ", "SchuelerOPNV"},
         "-",
         "",
         false,
         "<SchuelerNachname>-<SchuelerPLZ>-<SchuelerOPNV>",
         "Meier--Lindenplatz"},
        {"hidden empty values leave one separator",
         {"SchuelerNachname", "SchuelerPLZ", "SchuelerOPNV"},
         "-",
         "",
         true,
         "<SchuelerNachname>-<SchuelerPLZ>-<SchuelerOPNV>",
         "Meier-Lindenplatz"},
        {"empty values at the start leave no separator",
         {"SchuelerPLZ", "Unbekannt", "SchuelerOrtsteil"},
         "_",
         "",
         false,
         "<SchuelerPLZ>_<Unbekannt>_<SchuelerOrtsteil>",
         "Zentrum"},
        {"names ignore letter case", {"schuelernachname"}, "-", "", false, "<schuelernachname>", "Meier"},
        {"nothing checked", {}, "-", "", false, "", ""},
    };
    for (const Fall& fall : faelle) {
        const TFotoDateiname name = FotoDateiname(fall.felder, QString::fromUtf8(fall.trennzeichen),
                                                  QString::fromUtf8(fall.datumFormat), fall.ausblenden, heute);
        EXPECT_EQ(name.Muster, QString::fromUtf8(fall.muster)) << fall.name;
        EXPECT_EQ(name.Beispiel, QString::fromUtf8(fall.beispiel)) << fall.name;
    }
    // Small m means the month here, unlike in Qt's own formats, where it stands for minutes; the
    // names are expected in German.
    EXPECT_EQ(DatumsBeispiel(QStringLiteral("dddd, d. mmmm yyyy"), heute), QStringLiteral("Samstag, 7. März 2026"));
}

} // namespace
} // namespace verko::test
