/*
 * Pins the results of free helper functions that turn numbers, names and dialog answers into
 * captions, texts and decisions. Each test runs a table of inputs with their expected results
 * through one or more helpers, without a database or shared state, so the order of the tests does
 * not matter. Limits are part of the tables: values outside an enumeration, empty name parts,
 * years with two or three digits. The texts are compared exactly, so changing a caption in the
 * helpers means changing it here too.
 */
#include "model/ModelHelpers.h"

#include "base/StringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The caption function takes a plain int so that differently typed enumerations fit into one table
// and values outside them can be asked for. The position in expected is the value itself:
// inserting an entry moves the meaning of all that follow.
struct TCaptionTable {
    const char* name;
    std::function<QString(int)> caption;
    std::vector<const char*> expected;
};

// Reads the literal as UTF-8, so that umlauts in the expected texts compare as single characters.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// One golden table per enumeration, so that a typo in an umlaut or an entry out of order shows.
TEST(ModelHelpers, CaptionTablesInValueOrder) {
    // The school function has three tables because its captions depend on the second argument:
    // value 1 is "Schülervertretung" for kvaSEK2 but "Klassensprecher(in)" for the other two. An
    // empty text in a table is a valid value without a caption, such as the first TGeschlecht.
    const TCaptionTable tables[] = {
        {"TGeschlecht", [](int v) { return GeschlechtCaption(TGeschlecht(v)); }, {"", "männlich", "weiblich"}},
        {"TKontaktArt", [](int v) { return KontaktArtCaption(TKontaktArt(v)); }, {"Telefon", "E-Mail", "Bank", "Fax"}},
        {"WohnsitzNr", WohnsitzCaption, {"weitere Adresse", "Hauptwohnsitz", "Zweitwohnsitz"}},
        {"TEmpfehlung",
         [](int v) { return EmpfehlungCaption(TEmpfehlung(v)); },
         {"Keine", "Hauptschule", "Realschule", "Gymnasium", "IGS"}},
        {"TLehrmittelBUT",
         [](int v) { return LehrmittelBUTCaption(TLehrmittelBUT(v)); },
         {"--", "Kein BUT", "BUT gültig bis", "BUT nachreichen", "BUT ohne Nachweis"}},
        {"TAttributTypTyp",
         [](int v) { return AttributTypTypCaption(TAttributTypTyp(v)); },
         {"Zeichenkette", "Wahrheitswert", "Ganzzahl", "Reelle Zahl"}},
        {"TBewertungsArt",
         [](int v) { return BewertungsArtCaption(TBewertungsArt(v)); },
         {"keine", "Wert", "befreit", "unbekannt"}},
        {"TZuordnungsListenFunktion",
         [](int v) { return ZuordnungsListenFunktionCaption(TZuordnungsListenFunktion(v)); },
         {"Teilnehmer(in)", "Stellvertreter(in)", "Vorsitzende(r)", "Beisitzer(in)", ""}},
        {"TFachKategorie",
         [](int v) { return FachKategorieCaption(TFachKategorie(v)); },
         {"Sonstige", "Fremdsprachen", "Ev. Religion", "Kath. Religion", "Islam"}},
        {"TFremdsprachenTyp",
         [](int v) { return FremdsprachenTypCaption(TFremdsprachenTyp(v)); },
         {"Nicht zutreffend", "erste Fremdsprache", "zweite Fremdsprache", "dritte Fremdsprache", "Herk. spr. Unt.",
          "Sonstige"}},
        {"TBelegungsArt",
         [](int v) { return BelegungsArtCaption(TBelegungsArt(v)); },
         {"Pflicht", "Wahlpflicht", "Wahlfrei", "AG", "Schwerpunkt", "Förderunterricht"}},
        {"TKursNiveau",
         [](int v) { return KursNiveauCaption(TKursNiveau(v)); },
         {"gnd.", "erh.", "G-Kurs", "E-Kurs", "Z-Kurs", "-"}},
        {"TVerantwortlichenArt",
         [](int v) { return VerantwortlichenArtCaption(TVerantwortlichenArt(v)); },
         {"Mutter", "Vater", "Großmutter", "Großvater", "Schwester", "Bruder", "Tante", "Onkel", "Vormund", "Jugendamt",
          "Sonstige", "Pflegemutter", "Pflegevater", "Stiefmutter", "Stiefvater", "Gastmutter", "Gastvater"}},
        {"TJahrgangsdatenStatus",
         [](int v) { return JahrgangsdatenStatusCaption(TJahrgangsdatenStatus(v)); },
         {"Normal", "Versetzung", "Überspringen", "Aufrücken", "Abgang", "Nichtversetzung", "Wiederholung",
          "Zurücktreten", "Übergang", "Überweisung", "Wechseln der Gruppe", "Übergang innerhalb der Schule",
          "Überweisung innerhalb der Schule"}},
        {"TJGDKlassensprecher kvaSEK2",
         [](int v) { return GetSchulfunktionCaption(v, kvaSEK2); },
         {"", "Schülervertretung", "Stellv. Schülervertretung"}},
        {"TJGDKlassensprecher kvaSEK1",
         [](int v) { return GetSchulfunktionCaption(v, kvaSEK1); },
         {"", "Klassensprecher(in)", "Stellv. Klassensprecher(in)"}},
        {"TJGDKlassensprecher kvaSEK2Klassenverband",
         [](int v) { return GetSchulfunktionCaption(v, kvaSEK2Klassenverband); },
         {"", "Klassensprecher(in)", "Stellv. Klassensprecher(in)"}},
        {"TJGDSchuelersprecher",
         [](int v) { return JGDSchuelersprecherCaption(TJGDSchuelersprecher(v)); },
         {"", "Schülersprecher(in)", "Stellv. Schülersprecher(in)"}},
        {"TJGDKreisschuelerrat",
         [](int v) { return JGDKreisschuelerratCaption(TJGDKreisschuelerrat(v)); },
         {"", "Kreisschülerrat/rätin", "Stellv. Kreisschülerrat/rätin"}},
        {"TJGDStadtschuelerrat",
         [](int v) { return JGDStadtschuelerratCaption(TJGDStadtschuelerrat(v)); },
         {"", "Stadtschülerrat/rätin", "Stellv. Stadtschülerrat/rätin"}},
        {"Rollennamen",
         Rollennamen,
         {"Keiner", "Administrator", "Sub-Administrator", "Benutzer", "Leser", "Hauptbenutzer"}},
        {"TFotosLoeschenOption",
         [](int v) { return FotosLoeschenOptionCaption(TFotosLoeschenOption(v)); },
         {"Schüler", "Lehrer & Mitarbeiter", "Alle Personen", "Abgänger", "Filter", "alle"}},
        {"TWochentag",
         [](int v) { return WochentagCaption(TWochentag(v)); },
         {"-", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},
    };
    for (const TCaptionTable& t : tables) {
        const int n = int(t.expected.size());
        for (int v = 0; v < n; ++v)
            EXPECT_EQ(t.caption(v), U(t.expected[std::size_t(v)])) << t.name << " value " << v;
        // The first value past the end and -1 must both give an empty text rather than read
        // outside the table. For TGeschlecht with its three captions these are 3 and -1. Qt treats
        // a null and an empty string as equal, so either one passes.
        EXPECT_EQ(t.caption(n), QString()) << t.name << ": a value beyond the table has no caption";
        EXPECT_EQ(t.caption(-1), QString()) << t.name;
    }
    // The enumerations' last members sit where the tables end.
    EXPECT_EQ(int(vaGastVater), 16);
    // The loop above cannot see a member added without a caption, because a value past the table
    // is expected to be empty. Fixing the last number closes that gap: 13 captions for the values
    // 0 to 12.
    EXPECT_EQ(int(jgdsUeberweisungInnerhalbSchule), 12);
    EXPECT_EQ(int(mhDoCancel), 8);
    EXPECT_EQ(int(efKeine), 4);
}

TEST(ModelHelpers, FillingStringLists) {
    TStringList list;
    list.Add(QStringLiteral("alt"));
    LehrmittelBUTListeFuellen(list);
    ASSERT_EQ(list.Count(), 5) << "the list is emptied first";
    for (int v = 0; v < 5; ++v) {
        // Each line carries its value as the attached object, so that a selected line can be
        // turned back into the enumeration without relying on its position.
        EXPECT_EQ(list[v], LehrmittelBUTCaption(TLehrmittelBUT(v))) << v;
        EXPECT_EQ(list.Objects(v).toInt(), v) << v;
    }

    TStringList functions;
    functions.Add(QStringLiteral("davor"));
    SchulfunktionenFuellen(functions, kvaSEK2);
    // Unlike the function above, this one keeps what is in the list. "davor" stays at index 0 and
    // the captions for 0, 1 and 2 follow at 1, 2 and 3. The position is then no longer the value,
    // and only the attached object gives it: index 3 holds the number of jgkStellvertreter.
    ASSERT_EQ(functions.Count(), 4) << "the three captions are added";
    EXPECT_EQ(functions[2], QStringLiteral("Schülervertretung"));
    EXPECT_EQ(functions.Objects(3).toInt(), int(jgkStellvertreter));
}

TEST(ModelHelpers, LeavingStates) {
    // Goes through all 13 states. The moves inside the school, 11 and 12, do not count as leaving
    // although their captions resemble those of 8 and 9.
    for (int s = jgdsNormal; s <= jgdsUeberweisungInnerhalbSchule; ++s) {
        const bool leaving = s == jgdsAbgang || s == jgdsUebergang || s == jgdsUeberweisung;
        EXPECT_EQ(IstAbgangsStatus(s), leaving) << JahrgangsdatenStatusCaption(TJahrgangsdatenStatus(s)).toStdString();
    }
    // The loop tests only the yes-or-no function. The set is a second source of the same rule, and
    // its size would betray a state added to it.
    EXPECT_EQ(AbgangsStatus().size(), 3);
}

TEST(ModelHelpers, PersonNameFormats) {
    const struct {
        const char* name;
        TPersonNamen namen;
        const char* kommaListe;
        const char* vollerName;
        const char* titelUndRufname;
        const char* nachnameMitZusatz;
    } cases[] = {
        // Nachname, Rufname, Namenszusatz, AdelsTitel, AkadTitel
        {"surname and first name", {"Meier", "Jan", "", "", ""}, "Meier, Jan", "Jan Meier", "Jan", "Meier"},
        {"surname only", {"Meier", "", "", "", ""}, "Meier", "Meier", "", "Meier"},
        {"all empty", {"", "", "", "", ""}, "", "", "", ""},
        {"doctor", {"Meier", "Jan", "", "", "Dr."}, "Meier, Jan, Dr.", "Dr. Jan Meier", "Dr. Jan", "Meier"},
        {"every part",
         {"Berg", "Eva", "von", "Gräfin", "Prof."},
         "Berg, Eva, von, Gräfin, Prof.",
         "Prof. Gräfin Eva von Berg",
         "Prof. Gräfin Eva",
         "von Berg"},
        {"title without names", {"", "", "", "", "Dr."}, "Dr.", "Dr.", "Dr.", ""},
        {"affix without first name", {"Berg", "", "von", "", ""}, "Berg, von", "von Berg", "", "von Berg"},
    };
    // Empty parts vanish together with their separator: surname "Berg" with the affix "von" and no
    // first name gives "Berg, von", without a second comma. The affix belongs to the surname and
    // not to the title and first name, so the third function returns an empty text in that case.
    for (const auto& c : cases) {
        EXPECT_EQ(PersonNameKommaListe(c.namen), U(c.kommaListe)) << c.name;
        EXPECT_EQ(VollerName(c.namen), U(c.vollerName)) << c.name;
        EXPECT_EQ(TitelUndRufname(c.namen), U(c.titelUndRufname)) << c.name;
        EXPECT_EQ(NachnameMitZusatz(c.namen), U(c.nachnameMitZusatz)) << c.name;
    }
    // Here the titles stand after the first name, whereas VollerName puts them in front: the two
    // are not interchangeable.
    EXPECT_EQ(NamensZeile(U("Jan"), U("Berg"), U("Dr."), U("Graf"), U("von")), U("Jan Dr. Graf von Berg"));
    // The comma list loses blanks at its ends and the comma at its end, not the blanks inside.
    const struct {
        // Blanks are trimmed first and one comma is removed after that, with no second trimming.
        // In the first case a part that is only a blank still adds its comma; once blank and comma
        // are gone, "Jan " keeps the blank it came with.
        TPersonNamen namen;
        const char* kommaListe;
    } raender[] = {
        {{" Meier ", "Jan ", "", "", " "}, "Meier , Jan "},
        {{" ", "", "", "", ""}, ""},
        {{"Ölçek", "", "", "", "  "}, "Ölçek"},
    };
    for (const auto& c : raender)
        EXPECT_EQ(PersonNameKommaListe(c.namen), U(c.kommaListe)) << c.kommaListe;
    EXPECT_EQ(NamensZeile(U("Jan"), U("Berg"), QString(), QString(), QString()), U("Jan Berg"));
}

TEST(ModelHelpers, OhneSchlussKommaAndToValidIdentifier) {
    const struct {
        const char* input;
        const char* expected;
    } komma[] = {{"Meier, ", "Meier"},
                 {"Meier,,", "Meier,"},
                 {" \t Meier\r\n", "Meier"},
                 {"Meier, \x01", "Meier"},
                 {",", ""},
                 {"", ""},
                 {"a,b", "a,b"},
                 {"Meier\u00A0", "Meier\u00A0"}};
    // Only one comma goes, so "Meier,," keeps one. Control characters at the ends are trimmed like
    // blanks, but a non-breaking space is not and survives at the end.
    for (const auto& c : komma)
        EXPECT_EQ(OhneSchlussKomma(U(c.input)), U(c.expected)) << c.input;

    const struct {
        const char* input;
        const char* expected;
    } ident[] = {{"Größe in cm", "Groesse_in_cm"}, {"#!?.,;", ""},       {"ÄÖÜäöüß", "AeOeUeaeoeuess"},
                 {"Nr. #1 (neu)", "Nr_1_neu"},     {"é and ñ", "_and_"}, {"Z9az", "Z9az"}};
    // Umlauts and ß are spelled out, blanks become underscores, and other characters outside
    // letters and digits are dropped. In "Nr. #1 (neu)" the dot, the hash and the brackets vanish,
    // which leaves "Nr_1_neu". Other accented letters are dropped too, and a text of nothing but
    // punctuation ends up empty.
    for (const auto& c : ident)
        EXPECT_EQ(ToValidIdentifier(U(c.input)), U(c.expected)) << c.input;
}

TEST(ModelHelpers, AbsenceWords) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"Aufenthalt im ausland", true},
        {"Schüleraustausch Frankreich", true},
        {"BEURLAUBUNG", true},
        {"Abwesenheit (Krankheit)", true},
        {"", false},
        {"Kur", false},
        // Capitalising changes only a to z: a capital umlaut does not match the word with a small one.
        {"SCHÜLERAUSTAUSCH", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IstAbwesenheitsVorgang(U(c.text)), c.expected) << c.text;

    // The first word starts after the umlaut, so it matches however the ü is written. That is why
    // the next check accepts "SCHÜLERAUSTAUSCH", which IstAbwesenheitsVorgang rejects above.
    EXPECT_EQ(AbwesenheitsWorteGross(), QStringList({"LERAUSTAUSCH", "AUSLAND", "ABWESENHEIT", "BEURLAUBUNG"}));
    EXPECT_TRUE(EnthaeltEinesDerWorte(U("SCHÜLERAUSTAUSCH"), AbwesenheitsWorteGross()));
    EXPECT_TRUE(EnthaeltEinesDerWorte(U("Schüleraustausch"), AbwesenheitsWorteGross()));
    // Only the text is put into capitals, not the words: "AUSLAND" does not contain "ausland".
    // Lists passed in must already be in capitals.
    EXPECT_FALSE(EnthaeltEinesDerWorte(U("ausland"), {QStringLiteral("ausland")})) << "the words must be capitals";
    EXPECT_FALSE(EnthaeltEinesDerWorte(U("Kur"), AbwesenheitsWorteGross()));
}

TEST(ModelHelpers, SchoolTypesAndYears) {
    const int kursNiveau[] = {3, 4, 14, 16, 17, 18, 19, 24, 28, 29, 40, 41, 42, 43};
    const int sek2[] = {23, 24, 28, 29, 30, 43, 90};
    auto in = [](int v, const auto& set) { return std::find(std::begin(set), std::end(set), v) != std::end(set); };
    // The range runs past both sets on either side, so a number accepted by mistake shows as well
    // as one that is missing. Some numbers, such as 24 and 43, belong to both sets, so the two
    // answers do not exclude each other.
    for (int s = -1; s <= 100; ++s) {
        EXPECT_EQ(IstKursNiveauSchulform(s), in(s, kursNiveau)) << s;
        EXPECT_EQ(IstSEK2Schulform(s), in(s, sek2)) << s;
    }

    const struct {
        int jahr, vierstellig;
    } years[] = {{0, 2000}, {17, 2017},   {69, 2069},   {70, 1970},   {99, 1999}, {100, 0}, {201, 0},
                 {999, 0},  {1000, 1000}, {2017, 2017}, {9999, 9999}, {10000, 0}, {-1, 0}};
    // Two-digit years split at 70: 69 becomes 2069 and 70 becomes 1970. Four digits pass
    // unchanged, and everything else, negative or with three or five digits, gives 0 as the sign
    // of an invalid year.
    for (const auto& y : years)
        EXPECT_EQ(Jahr4Stellen(y.jahr), y.vierstellig) << y.jahr;

    const struct {
        int schulform, schuljahr;
        bool nach2010, neu;
    } niveaus[] = {{4, 2010, false, false}, {4, 2011, true, true},  {4, 10, false, false},
                   {4, 11, true, true},     {2, 2011, true, false}, {48, 2020, true, false},
                   {43, 69, true, true},    {43, 70, false, false}, {24, 201, false, false}};
    // The year is widened before it is compared: 11 counts as 2011 and is after 2010, while 70
    // becomes 1970 and 201 becomes 0, and neither is. The new levels need both a late enough year
    // and a suitable school form, so form 2 fails in 2011 and form 24 fails with the year 201.
    for (const auto& n : niveaus) {
        EXPECT_EQ(SchuljahrNach2010(n.schuljahr), n.nach2010) << n.schulform << "/" << n.schuljahr;
        EXPECT_EQ(NeueKursNiveaus(n.schulform, n.schuljahr), n.neu) << n.schulform << "/" << n.schuljahr;
    }
}

TEST(ModelHelpers, DialogAnswersAndLeaverChanges) {
    const struct {
        TUserAnswer answer;
        const char* name;
        TModifiedHandling modal, yesNo;
    } cases[] = {
        {TUserAnswer::Ok, "Ok", mhDoSave, mhDoNotSave},
        {TUserAnswer::Yes, "Yes", mhDoSave, mhDoSave},
        {TUserAnswer::YesToAll, "YesToAll", mhDoSave, mhDoNotSave},
        {TUserAnswer::Cancel, "Cancel", mhDoNotSave, mhDoNotSave},
        {TUserAnswer::No, "No", mhDoNotSave, mhDoNotSave},
        {TUserAnswer::Close, "Close", mhDoNotSave, mhDoNotSave},
        {TUserAnswer::NoToAll, "NoToAll", mhDoNotSave, mhDoNotSave},
        {TUserAnswer::None, "None", mhUnknown, mhDoNotSave},
        {TUserAnswer::Abort, "Abort", mhUnknown, mhDoNotSave},
        {TUserAnswer::Retry, "Retry", mhUnknown, mhDoNotSave},
        {TUserAnswer::Ignore, "Ignore", mhUnknown, mhDoNotSave},
    };
    // The two functions differ on the same answer. The modal one saves on Ok, Yes and YesToAll and
    // reports mhUnknown for answers it does not place; the other saves on Yes alone and takes
    // everything else, Ok included, as not saving.
    for (const auto& c : cases) {
        EXPECT_EQ(ModalResultToModifiedHandling(c.answer), c.modal) << c.name;
        EXPECT_EQ(YesNoToModifiedHandling(c.answer), c.yesNo) << c.name;
    }

    // The first argument is the state before the change and the second the state after it.
    // Swapping them still compiles and exchanges atwNoToYes with atwYesToNo.
    EXPECT_EQ(GetAbgaengerTemporaerWechsel(false, false), atwNoToNo);
    EXPECT_EQ(GetAbgaengerTemporaerWechsel(false, true), atwNoToYes);
    EXPECT_EQ(GetAbgaengerTemporaerWechsel(true, false), atwYesToNo);
    EXPECT_EQ(GetAbgaengerTemporaerWechsel(true, true), atwYesToYes);
}
