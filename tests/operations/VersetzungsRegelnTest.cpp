// The wizard rules without a window: the option set of a run from kind, check boxes and target, the relation of
// source and target, the origin codes, the preset name, the combined-class levels, the end-date check, the order
// of the new-group checks and the sort order of the pupil lists.
#include "operations/VersetzungsRegeln.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace verko::test {
namespace {

// Writes the positions of the set bits in ascending order, separated by blanks, so a value with
// bits 6 and 26 set gives "6 26" and an empty set gives "". A failed comparison then shows which
// option is missing or extra instead of two large integers.
QString Bits(TVersetzungsOptionen optionen) {
    QStringList bits;
    for (int i = 0; i < 32; ++i)
        if (optionen.AsInteger() & (quint32(1u) << i))
            bits << QString::number(i);
    return bits.join(' ');
}

// Each row is one run: a kind, the ticked boxes and the target, with the exact option set
// expected. Because whole sets are compared, an option added by mistake fails a row just as a
// missing one does. The expected strings have to list the positions in ascending order, as Bits
// writes them.
TEST(VersetzungsRegelnTest, TheOptionSetFollowsKindCheckBoxesAndTarget) {
    TUebernahmeHaken alle;
    alle.Faechervorgaben = alle.Verantwortliche = alle.Lehrkraft = alle.Kurse = alle.Fachbelegungen =
        alle.Schuelerfunktionen = true;
    const TUebernahmeHaken keine;
    // The default target of the table. The relation in the middle decides one bit of the rows that
    // are not a leaving kind: 22 here, 19 for the same group, 20 for the same branch, 21 for the
    // same school year and 23 for zbProblem. The last member adds bit 27, whether the first is
    // true or false.
    const TVersetzungsZiel naechstesJahr{false, zbNaechstesSchuljahr, false};
    const struct {
        const char* name;
        int art;
        TUebernahmeHaken haken;
        TVersetzungsZiel ziel;
        const char* bits;
    } cases[] = {
        // 26 voSonderPaedUebernehmen always; 10 voSchuleVerlassen, 24 voEndDatumBeiGremienSetzen for leaving.
        {"Abgang ignores boxes and target", jgdsAbgang, alle, naechstesJahr, "10 24 26"},
        {"Übergang also sets the leaving date", jgdsUebergang, alle, naechstesJahr, "9 10 24 26"},
        {"Überweisung likewise", jgdsUeberweisung, keine, naechstesJahr, "9 10 24 26"},
        {"Versetzung without boxes into the next year", jgdsVersetzung, keine, naechstesJahr, "6 22 26"},
        {"Versetzung with every box", jgdsVersetzung, alle, naechstesJahr,
         "0 1 2 3 4 5 6 11 12 13 14 15 16 17 18 22 26"},
        {"Überspringen: no parent bodies, no group speaker", jgdsUeberspringen, alle, naechstesJahr,
         "0 1 2 3 4 5 6 15 16 17 18 22 26"},
        {"Aufrücken as Versetzung", jgdsAufruecken, alle, naechstesJahr, "0 1 2 3 4 5 6 11 12 13 14 15 16 17 18 22 26"},
        {"Nichtversetzung: no committees", jgdsNichtVersetzung, alle, naechstesJahr, "0 1 2 3 4 5 7 16 22 26"},
        {"Zurücktreten keeps committees", jgdsZuruecktreten, alle, naechstesJahr, "0 1 2 3 4 5 7 16 17 18 22 26"},
        {"Wechseln der Gruppe in the same branch",
         jgdsGruppenwechsel,
         alle,
         {false, zbGleicheSchulgliederung, false},
         "0 1 2 3 4 5 16 17 18 20 24 26"},
        {"within the school: no leaving date",
         jgdsUeberganginnerhalbSchule,
         keine,
         {false, zbGleichesSchuljahr, false},
         "8 21 24 26"},
        {"Überweisung innerhalb der Schule, earlier year",
         jgdsUeberweisungInnerhalbSchule,
         keine,
         {false, zbProblem, false},
         "8 23 26"},
        {"the same group", jgdsGruppenwechsel, keine, {false, zbGleicheGruppe, false}, "19 26"},
        {"existing combined class with its choice shown",
         jgdsVersetzung,
         keine,
         {false, zbNaechstesSchuljahr, true},
         "6 22 26 27"},
        {"new group from a combined class", jgdsVersetzung, keine, {true, zbNaechstesSchuljahr, true}, "6 22 26 27"},
    };
    // EXPECT_EQ lets the loop go on after a failure, so the name is printed to tell which row went
    // wrong.
    for (const auto& c : cases)
        EXPECT_EQ(Bits(VersetzungsOptionen(c.art, c.haken, c.ziel)), QLatin1String(c.bits)) << c.name;
}

// The arguments are group, branch and school year of the source, then the same three of the
// target. The order of the rules matters: the first pair also shares branch and year, so it would
// meet the two weaker relations too if the group were not compared first.
TEST(VersetzungsRegelnTest, TheTargetRelationTakesTheFirstRuleThatHolds) {
    EXPECT_EQ(ZielBeziehung(211, 21, 2015, 211, 21, 2015), zbGleicheGruppe);
    EXPECT_EQ(ZielBeziehung(211, 21, 2015, 212, 21, 2015), zbGleicheSchulgliederung);
    // A target group of 0 matches no source group, so the comparison falls through to the branch,
    // 21 on both sides.
    EXPECT_EQ(ZielBeziehung(211, 21, 2015, 0, 21, 2015), zbGleicheSchulgliederung) << "a new group";
    EXPECT_EQ(ZielBeziehung(211, 21, 2015, 221, 22, 2015), zbGleichesSchuljahr);
    // Group and branch both differ here, and 2016 is 2015 plus one. The next pair goes back to
    // 2014, which meets none of the earlier rules and ends as zbProblem.
    EXPECT_EQ(ZielBeziehung(211, 21, 2015, 311, 31, 2016), zbNaechstesSchuljahr);
    EXPECT_EQ(ZielBeziehung(211, 21, 2015, 111, 11, 2014), zbProblem);
}

// Versetzung and Aufrücken share the codes beginning with 0, Nichtversetzung and Wiederholung
// those beginning with 1. Number 62 has codes of its own, "08" and "18", although its neighbour 63
// gives "07". An empty code is expected in two situations: a number without a code, such as 2 or
// 70, and a kind without one, such as jgdsUeberspringen with number 1, for which Versetzung would
// give "01".
TEST(VersetzungsRegelnTest, OriginCodesByKindAndSchoolFormNumber) {
    const struct {
        int art;
        int kennzahl;
        const char* code;
    } cases[] = {
        {jgdsVersetzung, 1, "01"},  {jgdsNichtVersetzung, 1, "11"},
        {jgdsAufruecken, 43, "02"}, {jgdsWiederholung, 40, "12"},
        {jgdsVersetzung, 16, "03"}, {jgdsNichtVersetzung, 12, "14"},
        {jgdsVersetzung, 23, "05"}, {jgdsWiederholung, 24, "16"},
        {jgdsVersetzung, 63, "07"}, {jgdsNichtVersetzung, 69, "17"},
        {jgdsVersetzung, 62, "08"}, {jgdsWiederholung, 62, "18"},
        {jgdsVersetzung, 2, ""},    {jgdsVersetzung, 70, ""},
        {jgdsUeberspringen, 1, ""}, {jgdsZuruecktreten, 1, ""},
        {jgdsAbgang, 1, ""},        {jgdsGruppenwechsel, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HerkunftKennzahlNachWechsel(c.art, c.kennzahl), QLatin1String(c.code))
            << "kind " << c.art << ", school form " << c.kennzahl;
}

// The old grade comes in as a number and is looked for as text in the name; the new grade is
// already text. The replacement may be longer than what it replaces, as when 9 becomes 10.
TEST(VersetzungsRegelnTest, ThePresetNameReplacesTheFirstOccurrenceOfTheOldGrade) {
    EXPECT_EQ(NeuerGruppenname(QStringLiteral("1a"), 1, QStringLiteral("2")), QStringLiteral("2a"));
    EXPECT_EQ(NeuerGruppenname(QStringLiteral("Klasse 9 b"), 9, QStringLiteral("10")), QStringLiteral("Klasse 10 b"));
    EXPECT_EQ(NeuerGruppenname(QStringLiteral("Bären"), 3, QStringLiteral("4")), QStringLiteral("Bären"))
        << "a name without the grade stays";
    // Only the first 7 is the grade to replace; the second one belongs to the rest of the name and
    // has to survive.
    EXPECT_EQ(NeuerGruppenname(QStringLiteral("7a7"), 7, QStringLiteral("8")), QStringLiteral("8a7"));
}

// The result is three consecutive levels with the grade in the middle, shifted where that would
// leave the range 0 to 13. Grade 5 gives 4, 5, 6; grade 0 cannot start at -1 and gives 0, 1, 2;
// grade 13 cannot end at 14 and gives 11, 12, 13.
TEST(VersetzungsRegelnTest, CombinedClassLevelsAroundTheGrade) {
    const struct {
        int stufe;
        std::array<int, 3> stufen;
    } cases[] = {{0, {0, 1, 2}}, {1, {0, 1, 2}}, {5, {4, 5, 6}}, {12, {11, 12, 13}}, {13, {11, 12, 13}}};
    for (const auto& c : cases)
        EXPECT_EQ(KombiStufen(c.stufe), c.stufen) << "grade " << c.stufe;
}

// The kind decides which of the two dates is compared: the first for a change of group, the second
// for leaving. Each call sets the unused date so that picking the wrong one would change the
// result.
TEST(VersetzungsRegelnTest, TheEndDateCheckListsPupilsWithALaterEndDate) {
    const TDateTime juli31 = TDateTime::EncodeDate(2016, 7, 31);
    const QList<TEnddatumEintrag> eintraege{
        {QStringLiteral("Anna A"), juli31},
        {QStringLiteral("Ben B"), TDateTime::EncodeDate(2016, 8, 1)},
        {QStringLiteral("Cem C"), TDateTime()},
    };
    // Ben's end date equals the date of the change and Cem has none, so nobody is listed. Compared
    // with the second date, 31.07., Ben's 01.08. would be a conflict.
    EXPECT_TRUE(SchullaufbahnKonflikte(eintraege, jgdsVersetzung, TDateTime::EncodeDate(2016, 8, 1), juli31).isEmpty())
        << "equal dates and no end date pass";
    // Now Ben ends one day after the change while Anna's equal date still passes. The list is the
    // heading, one line per pupil and, for this kind, an empty string at the end.
    EXPECT_EQ(SchullaufbahnKonflikte(eintraege, jgdsVersetzung, juli31, TDateTime::EncodeDate(2017, 1, 1)),
              (QStringList{QStringLiteral("Das gewählte Datum \"31.07.2016\" für den Wechsel liegt bei folgenden "
                                          "\r\nSchüler(innen) vor einem bereits vorhandenen Eintrag.\r\nBitte "
                                          "überprüfen Sie die Schullaufbahn:"),
                           QStringLiteral("Ben B (Enddatum: 01.08.2016)"), QString()}));
    // Both end dates lie after 30.07.2016, so both pupils are listed in input order. The leaving
    // variant has its own heading and no empty string at the end.
    EXPECT_EQ(
        SchullaufbahnKonflikte(eintraege, jgdsAbgang, TDateTime::EncodeDate(2017, 1, 1),
                               TDateTime::EncodeDate(2016, 7, 30)),
        (QStringList{QStringLiteral("Das gewählte Abgangsdatum \"30.07.2016\" liegt bei folgenden \r\n"
                                    "Schüler(innen) vor einem bereits vorhandenen Eintrag.\r\nBitte überprüfen "
                                    "Sie die Schullaufbahn:"),
                     QStringLiteral("Anna A (Enddatum: 31.07.2016)"), QStringLiteral("Ben B (Enddatum: 01.08.2016)")}))
        << "a leaving kind checks the leaving date";
}

// The checks run as name taken, grade out of range, name blank, and the first failure is the one
// reported. Two rows break two rules at once to hold that order: "8a" with grade 14 reports the
// name, and a blank name with grade 0 reports the grade. The lower limit is a parameter, so grade
// 0 passes with a minimum of 0 and fails with 1; the upper limit is 13 in both messages.
TEST(VersetzungsRegelnTest, TheNewGroupChecksRunInTheirOrder) {
    // The blank after "8b" is intended: "8b" is still accepted beside it, so names are compared
    // without trimming. "8A" beside "8a" shows that case counts as well.
    const QStringList namen{QStringLiteral("8a"), QStringLiteral("8b ")};
    const struct {
        const char* name;
        int stufe;
        int minStufe;
        TNeueGruppePruefung ergebnis;
        const char* meldung;
    } cases[] = {
        {"8a", 14, 1, ngNameVorhanden, "Eine Gruppe mit der Bezeichnung \"8a\" existiert bereits."},
        {"8b", 8, 1, ngOk, ""},
        {"8A", 8, 1, ngOk, ""},
        {"  ", 0, 1, ngStufeFalsch, "Die Jahrgangsstufe muss zwischen 1 und 13 liegen."},
        {"8c", 0, 0, ngOk, ""},
        {"8c", 14, 0, ngStufeFalsch, "Die Jahrgangsstufe muss zwischen 0 und 13 liegen."},
        {"  ", 8, 1, ngNameLeer, "Für die neu anzulegende Gruppe wurde kein Name angegeben."},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const TNeueGruppePruefung ergebnis = PruefeNeueGruppe(namen, name, c.stufe, c.minStufe);
        EXPECT_EQ(ergebnis, c.ergebnis) << c.name << " " << c.stufe;
        // The message gets the name and the lower limit again because it quotes them; for ngOk it
        // is empty.
        EXPECT_EQ(NeueGruppeMeldung(ergebnis, name, c.minStufe), QString::fromUtf8(c.meldung)) << c.name;
    }
}

// Column 2 compares numbers by value, so 2 and 9 come before 10, where a text comparison would put
// "10" first. Entries that are not numbers follow and count as equal among themselves.
TEST(VersetzungsRegelnTest, TheGradeColumnSortsNumbersFirstAndKeepsTheOrderOfTheRest) {
    QStringList werte{QStringLiteral("10"), QStringLiteral(""),  QStringLiteral("x"),
                      QStringLiteral("2"),  QStringLiteral("-"), QStringLiteral("9")};
    // The sort has to be stable: "", "x" and "-" compare as equal, and std::sort would be free to
    // swap them.
    std::stable_sort(werte.begin(), werte.end(),
                     [](const QString& a, const QString& b) { return VergleicheEintraege(2, a, b) < 0; });
    EXPECT_EQ(werte, (QStringList{QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral(""),
                                  QStringLiteral("x"), QStringLiteral("-")}));
    // The other two columns ignore case. By character code "Ben" would come before "anna", since
    // capitals have the lower codes.
    EXPECT_LT(VergleicheEintraege(0, QStringLiteral("anna"), QStringLiteral("Ben")), 0);
    EXPECT_EQ(VergleicheEintraege(1, QStringLiteral("ABC"), QStringLiteral("abc")), 0);
}

} // namespace
} // namespace verko::test
