// The import's rules that need no server: decimals, the school-form column, the lending-rate columns, the code
// tables of the pupil table, the language groups, the photo key, the key file, the correction of enrolments and
// the reading of fixture tables.
#include "exchange/holvan_import/HolvanDbfFixture.h"
#include "support/QStringPrinter.h"

#include "exchange/HolvanImporter.h"
#include "exchange/HolvanTabelle.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/ModelTypes.h"
#include "model/Schule.h"

#include <QtCore/QTemporaryDir>

namespace verko::test {
namespace {

// An empty text counts as 0.0, while an empty optional means unreadable, so a caller can tell a
// blank field from a bad one. Surrounding blanks are ignored, and either separator may mark the
// decimals, but only one may occur: "1.234,5" is refused rather than read with a thousands
// separator.
TEST(HolvanImportRegeln, DecimalsReadTheGermanCommaThenBothSeparators) {
    struct Fall {
        const char* Text;
        std::optional<double> Erwartet;
    } faelle[] = {{"", 0.0},   {"12,5", 12.5},  {"12.5", 12.5}, {" 3 ", 3.0},   {"-0,25", -0.25},
                  {"abc", {}}, {"1.234,5", {}}, {"1,2,3", {}},  {"12.50", 12.5}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Text);
        const std::optional<double> wert = THolvanImporter::TextAlsZahl(QString::fromLatin1(f.Text));
        // This has to stop the case on a mismatch, because the comparison below dereferences both
        // optionals after testing only the first.
        ASSERT_EQ(wert.has_value(), f.Erwartet.has_value());
        if (wert) {
            EXPECT_DOUBLE_EQ(*wert, *f.Erwartet);
        }
    }
}

// The digits at the start become the number, but the last character is kept for the name even when
// it is a digit: "12" gives "1" and "2", and "7" leaves the number empty. A blank between the two
// parts is dropped, and a leading zero survives because the number stays text.
TEST(HolvanImportRegeln, SchoolFormColumnSplitsItsLeadingDigitsButNeverTheLastCharacter) {
    struct Fall {
        const char* Wert;
        const char* Kennzahl;
        const char* Bezeichnung;
    } faelle[] = {{"12Realschule", "12", "Realschule"},
                  {"12", "1", "2"},
                  {"04 Grundschule", "04", "Grundschule"},
                  {"Gymnasium", "", "Gymnasium"},
                  {"7", "", "7"}};
    for (const Fall& f : faelle) {
        QString k, b;
        THolvanImporter::TeileSchulform(QString::fromLatin1(f.Wert), k, b);
        EXPECT_EQ(k, QString::fromLatin1(f.Kennzahl)) << f.Wert;
        EXPECT_EQ(b, QString::fromLatin1(f.Bezeichnung)) << f.Wert;
    }
}

// The expected names follow (first - 1) * 14 + second. With 2 and 1 that is 14 + 1 = G15, with 6
// and 13 it is 70 + 13 = G83. As the second argument ends at 13, G14 and its multiples are passed
// over.
TEST(HolvanImportRegeln, LendingRatesSkipEveryFourteenthColumn) {
    EXPECT_EQ(THolvanImporter::GeldSpalte(1, 1), QStringLiteral("G1"));
    EXPECT_EQ(THolvanImporter::GeldSpalte(1, 13), QStringLiteral("G13"));
    EXPECT_EQ(THolvanImporter::GeldSpalte(2, 1), QStringLiteral("G15"));
    EXPECT_EQ(THolvanImporter::GeldSpalte(6, 13), QStringLiteral("G83"));
}

TEST(HolvanImportRegeln, CodeTablesOfThePupilRecord) {
    // Codes 3, 6 and 7 share one text, so the text can't be turned back into its code. An unknown
    // code such as "X" comes through unchanged instead of being lost.
    struct Foerderung {
        const char* Code;
        QString Text;
    } foerderungen[] = {{"", QString()},
                        {"0", QStringLiteral("keine Förderung")},
                        {"1", QStringLiteral("Förderkurs Zweitsprache")},
                        {"2", QStringLiteral("Förderunterricht")},
                        {"3", QStringLiteral("herkunftsspr. Unterricht")},
                        {"6", QStringLiteral("herkunftsspr. Unterricht")},
                        {"7", QStringLiteral("herkunftsspr. Unterricht")},
                        {"4", QStringLiteral("Förderunt. + herkunftsspr.")},
                        {"5", QStringLiteral("Förderunt. + Förderkurs")},
                        {"X", QStringLiteral("X")}};
    for (const Foerderung& f : foerderungen)
        EXPECT_EQ(THolvanImporter::FoerderungText(QString::fromLatin1(f.Code)), f.Text) << f.Code;

    // An empty field means no recommendation, while -1 reports a value that isn't known. Letter
    // case counts here: "gy" is unknown although "GY" is valid.
    struct Empfehlung {
        const char* Wert;
        int Erwartet;
    } empfehlungen[] = {
        {"", empfKeine}, {"HS", empfHauptschule}, {"RS", empfRealschule}, {"GY", empfGymnasium}, {"gy", -1},
        {"IGS", -1}};
    for (const Empfehlung& e : empfehlungen)
        EXPECT_EQ(THolvanImporter::Empfehlung(QString::fromLatin1(e.Wert)), e.Erwartet) << e.Wert;

    // The dotted form is accepted in either letter case, but "NV" without dots isn't recognised.
    // Unlike the recommendations there is no error value: whatever matches no code ends as
    // jgdsVersetzung, just as an empty field does.
    struct Status {
        const char* Wert;
        int Erwartet;
    } status[] = {{"N", jgdsNichtVersetzung}, {"n.v.", jgdsNichtVersetzung}, {"N.V.", jgdsNichtVersetzung},
                  {"f", jgdsWiederholung},    {"", jgdsVersetzung},          {"NV", jgdsVersetzung}};
    for (const Status& s : status)
        EXPECT_EQ(THolvanImporter::VersetzungsStatus(QString::fromLatin1(s.Wert)), s.Erwartet) << s.Wert;
    EXPECT_EQ(THolvanImporter::StatusName(jgdsVersetzung), QStringLiteral("jgdsVersetzung"));
}

// In each group the first character gives the kind and the second the language, with a separator
// third. "48;" is kind 4, an elective, in language 8, Italian. The characters depend on each
// other: after a 6 or 7 the second one is read from another list, so "61" is ML and not EN, and
// "19" gives fstSonstige although a leading 1 otherwise means the first language.
TEST(HolvanImportRegeln, LanguageGroupsOfThreeCharacters) {
    struct Erwartet {
        const char* Fach;
        int Typ;
        int Art;
    };
    // The last group may lack its separator, as "11" shows, but a single character is too short
    // and yields no group.
    struct Fall {
        const char* Text;
        std::vector<Erwartet> Gruppen;
    } faelle[] = {
        {"11;22;", {{"EN", fstErste, baPflicht}, {"FR", fstZweite, baPflicht}}},
        {"6X;", {{"S", fstHerkSprUnterricht, baPflicht}}},
        {"11", {{"EN", fstErste, baPflicht}}},
        {"1", {}},
        {"", {}},
        {"33;48;57;", {{"LA", fstDritte, baPflicht}, {"IT", fstSonstige, baWahlfrei}, {"NL", fstSonstige, baAG}}},
        {"19;", {{"S", fstSonstige, baPflicht}}},
        {"61;78;70;",
         {{"ML", fstHerkSprUnterricht, baPflicht},
          {"MC", fstHerkSprUnterricht, baPflicht},
          {"MO", fstHerkSprUnterricht, baPflicht}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Text);
        const QList<THolvanFremdsprache> gruppen = THolvanImporter::LeseFremdsprachen(QString::fromLatin1(f.Text));
        // The sizes must agree before the loop indexes the result. The groups are then compared by
        // position, so they have to keep the order of the text.
        ASSERT_EQ(size_t(gruppen.size()), f.Gruppen.size());
        for (size_t i = 0; i < f.Gruppen.size(); ++i) {
            EXPECT_EQ(gruppen.at(qsizetype(i)).FachKennzahl, QString::fromLatin1(f.Gruppen[i].Fach));
            EXPECT_EQ(gruppen.at(qsizetype(i)).Typ, f.Gruppen[i].Typ);
            EXPECT_EQ(gruppen.at(qsizetype(i)).Art, f.Gruppen[i].Art);
        }
    }
}

// The key is two letters of the surname, one of the first name, day and month with two digits
// each, and the number of the sex. Anna Müller, born on 4 March, gives Mü + A + 04 + 03 + 1. The
// year of birth doesn't enter it, and gUnbestimmt adds "-1", which makes that key one character
// longer.
TEST(HolvanImportRegeln, PhotoKeyOfNameBirthDayAndSex) {
    EXPECT_EQ(
        THolvanImporter::FotoSchluessel(QStringLiteral("Müller"), QStringLiteral("Anna"), QDate(2005, 3, 4), gWeiblich),
        QStringLiteral("MüA04031"));
    EXPECT_EQ(
        THolvanImporter::FotoSchluessel(QStringLiteral("Ott"), QStringLiteral("Ben"), QDate(2006, 12, 31), gMaennlich),
        QStringLiteral("OtB31120"));
    EXPECT_EQ(
        THolvanImporter::FotoSchluessel(QStringLiteral("Ku"), QStringLiteral("Kim"), QDate(2006, 1, 2), gUnbestimmt),
        QStringLiteral("KuK0201-1"));
}

TEST(HolvanImportRegeln, KeyFileLooksUpKeyAndTextOverTheirColumns) {
    // The last line is too short to hold the columns and must be passed over without harm. The
    // blanks after "evangelisch" are there to show that the search by text ignores the padding.
    const QStringList zeilen = {QString::fromLatin1(SchluesselZeile("FAC", "EN", "Englisch")),
                                QString::fromLatin1(SchluesselZeile("FAC", "D", "Deutsch")),
                                QString::fromLatin1(SchluesselZeile("KON", "1", "evangelisch   ")),
                                QStringLiteral("FA")};
    EXPECT_EQ(THolvanImporter::SchluesselZuText(&zeilen, QStringLiteral("D"), QStringLiteral("FAC")),
              QStringLiteral("Deutsch"));
    // The key "1" exists, but only under KON. A key counts only together with its table code, and
    // a miss gives an empty text.
    EXPECT_EQ(THolvanImporter::SchluesselZuText(&zeilen, QStringLiteral("1"), QStringLiteral("FAC")), QString());
    EXPECT_EQ(THolvanImporter::SchluesselZuText(&zeilen, QString(), QStringLiteral("FAC")), QString());
    // The list is passed as a pointer that may be null, in which case the lookup finds nothing
    // instead of failing.
    EXPECT_EQ(THolvanImporter::SchluesselZuText(nullptr, QStringLiteral("D"), QStringLiteral("FAC")), QString());
    EXPECT_EQ(THolvanImporter::TextZuSchluessel(&zeilen, QStringLiteral("evangelisch"), QStringLiteral("KON")),
              QStringLiteral("1"));
    EXPECT_EQ(THolvanImporter::TextZuSchluessel(&zeilen, QStringLiteral("Evangelisch"), QStringLiteral("KON")),
              QString());
}

TEST(HolvanImportRegeln, LanguageCorrectionTakesTheKindDigitsSubjectsAndShiftsTheKinds) {
    // The enrolments find their subjects in the school's list, which the application data are handed.
    auto schule = std::make_unique<TSchule>();
    schule->SetObjectState(posClean);
    // One counter serves the subjects, year records and enrolments, so no two objects of this test
    // share an identifier. The subjects take 901 to 909.
    qint64 naechsteOid = 900;
    for (const char* kennzahl : {"EN", "FR", "LA", "RS", "SN", "GR", "NL", "IT", "S"}) {
        auto f = std::make_unique<TFach>();
        f->OID() = TOID(++naechsteOid);
        f->SetKennzahl(QString::fromLatin1(kennzahl));
        f->SetObjectState(posClean);
        schule->Faecher()->Add(std::move(f));
    }
    schule->Faecher()->SetObjectState(posClean);
    // The plain pointer is taken before the move, since the unique_ptr is null afterwards. The
    // subject search below needs it.
    TSchule* s = schule.get();
    AppData().Uebernehmen(std::move(schule));
    // A year record's pupil copy asks for the ISO countries.
    auto laender = std::make_unique<TLaenderIsoListe>();
    laender->SetObjectState(posClean);
    AppData().Uebernehmen(std::move(laender));
    auto staaten = std::make_unique<TLaenderListe>();
    staaten->SetObjectState(posClean);
    AppData().Uebernehmen(std::move(staaten));
    // The application data are global, so they are released on every way out, including the early
    // return of a failed ASSERT. The year records live inside the loop and are therefore gone
    // before this runs.
    struct Frei {
        ~Frei() { FreeAppData(); }
    } frei;
    auto fach = [s](const char* kennzahl) -> TFach* {
        for (TFach* f : *s->Faecher())
            if (f->Kennzahl() == QLatin1String(kennzahl))
                return f;
        return nullptr;
    };
    // The correction is given this callback to turn a subject code into a subject of the school's
    // list. It holds the search by reference and is valid only within this test.
    const auto finde = [&fach](const QString& k) { return fach(k.toLatin1().constData()); };

    struct Belegung {
        const char* Fach;
        int Typ;
        int Art;
    };
    // In "11;27;" the second language holds the default FR, so digit 7 replaces it with NL. In
    // "17;" the same digit has no effect, because IT isn't the default EN of a first language. In
    // "45;" RS gives way to SN, and both kinds move one step: Wahlpflicht to Wahlfrei, Wahlfrei to
    // AG.
    struct Fall {
        const char* Name;
        const char* Fremdspr;
        std::vector<Belegung> Vorher, Nachher;
        // The expected return value: whether the correction altered at least one enrolment.
        bool Geaendert;
    } faelle[] = {
        {"second language taken from its digit",
         "11;27;",
         {{"EN", fstErste, baPflicht}, {"FR", fstZweite, baPflicht}},
         {{"EN", fstErste, baPflicht}, {"NL", fstZweite, baPflicht}},
         true},
        {"a subject other than the default stays",
         "17;",
         {{"IT", fstErste, baPflicht}},
         {{"IT", fstErste, baPflicht}},
         false},
        {"elective kinds move on",
         "45;",
         {{"RS", fstSonstige, baWahlpflicht}, {"SN", fstSonstige, baWahlfrei}},
         {{"SN", fstSonstige, baWahlfrei}, {"SN", fstSonstige, baAG}},
         true},
        {"no type, nothing to do",
         "11;",
         {{"EN", fstNichtZutreffend, baPflicht}},
         {{"EN", fstNichtZutreffend, baPflicht}},
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Name);
        TAktiveJahrgangsdaten jgd;
        jgd.OID() = TOID(++naechsteOid);
        jgd.SetObjectState(posClean);
        for (const Belegung& b : f.Vorher) {
            // Stored enrolments: a change marks them dirty without asking for an identifier.
            auto belegung = std::make_unique<TAktiveBelegung>();
            belegung->OID() = TOID(++naechsteOid);
            belegung->SetObjectState(posClean);
            belegung->SetFach(fach(b.Fach));
            belegung->SetFremdsprachenTyp(TFremdsprachenTyp(b.Typ));
            belegung->SetArt(TBelegungsArt(b.Art));
            jgd.Belegungen()->Add(std::move(belegung));
        }
        EXPECT_EQ(THolvanImporter::KorrigiereFremdsprachenBelegungen(jgd, QString::fromLatin1(f.Fremdspr), finde),
                  f.Geaendert);
        // The enrolments are rewritten in place, so number and order stay as they were added and
        // each can be compared by its index.
        ASSERT_EQ(size_t(jgd.Belegungen()->Count()), f.Nachher.size());
        for (size_t i = 0; i < f.Nachher.size(); ++i) {
            const TBelegung* b = jgd.Belegungen()->Items(int(i));
            EXPECT_EQ(b->GetFach()->Kennzahl(), QString::fromLatin1(f.Nachher[i].Fach)) << i;
            EXPECT_EQ(int(b->FremdsprachenTyp()), f.Nachher[i].Typ) << i;
            EXPECT_EQ(int(b->Art()), f.Nachher[i].Art) << i;
        }
    }
}

TEST(HolvanImportRegeln, TablesAreFoundWithoutLetterCaseAndReadWithoutDeletedRecords) {
    QTemporaryDir dir;
    // Byte 0x81 is "ü" in code page 850. The closing {1} marks the record at index 1, "Weg", as
    // deleted. Fields left out of a record stay blank, which gives "Ott" no date.
    SchreibeDbf(dir.filePath(QStringLiteral("s_2017.dbf")), {{"NAME", 'C', 10}, {"DA", 'D', 8}, {"OK", 'L', 1}},
                {{{"NAME", "M\x81ller"}, {"DA", DbfDatum(2005, 3, 4)}, {"OK", "T"}},
                 {{"NAME", "Weg"}},
                 {{"NAME", "Ott"}, {"OK", "?"}}},
                {1});
    // Empty files are enough here because the search goes by name. "S_16.DBF" has a two-digit year
    // and must not be listed.
    SchreibeText(dir.filePath(QStringLiteral("S_2016.DBF")), "");
    SchreibeText(dir.filePath(QStringLiteral("S_16.DBF")), "");
    QStringList dateien = THolvanImporter::JahrgangsDateien(dir.path());
    // The order of a directory listing isn't guaranteed, so it is fixed before comparing.
    dateien.sort();
    EXPECT_EQ(dateien, (QStringList{QStringLiteral("S_2016.DBF"), QStringLiteral("s_2017.dbf")}));
    // The name is asked for in capitals while the file on disk is in small letters, which a plain
    // open would miss on a case-sensitive file system.
    const QString datei = THolvanImporter::FindeDatei(dir.path(), QStringLiteral("S_2017.DBF"));
    ASSERT_FALSE(datei.isEmpty());

    THolvanTabelle t(datei, TDBFZeichensatz::CP850);
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.Text(QStringLiteral("NAME")), QStringLiteral("Müller"));
    EXPECT_EQ(t.Datum(QStringLiteral("DA")).ToDate(), QDate(2005, 3, 4));
    EXPECT_TRUE(t.Logisch(QStringLiteral("OK")));
    // One step leads from the first record to the third, since the deleted one between them is
    // skipped and not counted either.
    t.Next();
    EXPECT_EQ(t.Text(QStringLiteral("NAME")), QStringLiteral("Ott"));
    EXPECT_TRUE(t.Datum(QStringLiteral("DA")).IsEmpty());
    // A question mark is the dBASE sign for a logical field not yet set, and it reads as false.
    EXPECT_FALSE(t.Logisch(QStringLiteral("OK")));
    // A column the table doesn't have raises an exception, whereas a blank field of a known column
    // simply reads as empty.
    EXPECT_THROW(t.Text(QStringLiteral("FEHLT")), Exception);
    t.Next();
    EXPECT_TRUE(t.Eof());
}

} // namespace
} // namespace verko::test
