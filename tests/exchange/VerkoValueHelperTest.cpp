// The text form of every simple value of the exchange file, the member names of its enumerations and the photo
// text, over the edge cases the format fixes.
#include "exchange/VerkoValueHelper.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <functional>

namespace verko::test {
namespace {

// A scratch element whose children and attributes the helpers write to.
struct Scratch {
    std::shared_ptr<TXmlDocument> doc = TXmlDocument::Create(QStringLiteral("probe"), QStringLiteral("urn:probe"));
    TXmlNodeList Children() { return TXmlNodeList(doc->Root(), TXmlNodeListKind::Children); }
    TXmlNodeList Attributes() { return TXmlNodeList(doc->Root(), TXmlNodeListKind::Attributes); }
    // The written form, or "-" when nothing was written.
    QString Written(const QString& name = QStringLiteral("wert")) {
        // The flag tells an element with empty text from a missing one. A required empty text has
        // to show as "" and an optional one as "-".
        bool present = false;
        const QString text = Children().Get(name, &present);
        return present ? text : QStringLiteral("-");
    }
    void Put(const QString& text) { Children().Set(QStringLiteral("wert"), text); }
};

const QString kWert = QStringLiteral("wert");

// The third argument of each setter says whether the element is required. An optional empty value
// (false, 0, no date, no text) is left out and removes what stood there; a required one is written
// in full, such as 0 or 1899-12-30.
TEST(VerkoValueHelper, SimpleValuesAreWrittenAndReadInTheirFixedForm) {
    // Raw amounts count ten-thousandths: 125000 is 12.5000 and becomes 12.5, and -12345 becomes
    // -1.2345. Trailing zeros go, and the decimal point goes too when nothing follows it. The
    // unsigned 4000000000 lies above the signed 32-bit limit of 2147483647.
    struct Case {
        const char* name;
        std::function<void(TXmlNodeList)> write;
        QString written;
    } cases[] = {
        {"true", [](TXmlNodeList l) { TVerkoValueHelper::SetBooleanValue(l, kWert, false, true); }, "true"},
        {"false is not written", [](TXmlNodeList l) { TVerkoValueHelper::SetBooleanValue(l, kWert, false, false); },
         "-"},
        {"date without time of day",
         [](TXmlNodeList l) {
             // 0.75 of a day is 18:00. The time is cut off and must not round the date up to the
             // 8th.
             TVerkoValueHelper::SetDateTimeValue(l, kWert, false, TDateTime::EncodeDate(2010, 5, 7) + 0.75);
         },
         "2010-05-07"},
        {"required empty date is the epoch",
         [](TXmlNodeList l) { TVerkoValueHelper::SetDateTimeValue(l, kWert, true, TDateTime()); }, "1899-12-30"},
        {"optional empty date", [](TXmlNodeList l) { TVerkoValueHelper::SetDateTimeValue(l, kWert, false, {}); }, "-"},
        {"date before 1900",
         [](TXmlNodeList l) {
             // Dates count in days from 1899-12-30, so this one is -362. It is day 0 that stands
             // for no date, and a negative day must still be written.
             TVerkoValueHelper::SetDateTimeValue(l, kWert, false, TDateTime::EncodeDate(1899, 1, 2));
         },
         "1899-01-02"},
        {"year of fewer than four digits padded",
         [](TXmlNodeList l) { TVerkoValueHelper::SetDateTimeValue(l, kWert, false, TDateTime::EncodeDate(99, 3, 4)); },
         "0099-03-04"},
        {"last day of the last four-digit year",
         [](TXmlNodeList l) {
             TVerkoValueHelper::SetDateTimeValue(l, kWert, false, TDateTime::EncodeDate(9999, 12, 31) + 0.5);
         },
         "9999-12-31"},
        {"leap day", [](TXmlNodeList l) { TVerkoValueHelper::SetDateTimeValue(l, kWert, false, TDateTime::EncodeDate(2024, 2, 29)); },
         "2024-02-29"},
        {"text as it is",
         [](TXmlNodeList l) { TVerkoValueHelper::SetStringValue(l, kWert, false, QStringLiteral(" a<&>ü ")); },
         " a<&>ü "},
        {"required empty text", [](TXmlNodeList l) { TVerkoValueHelper::SetStringValue(l, kWert, true, {}); }, ""},
        {"optional empty text", [](TXmlNodeList l) { TVerkoValueHelper::SetStringValue(l, kWert, false, {}); }, "-"},
        {"12.50 without trailing zero",
         [](TXmlNodeList l) { TVerkoValueHelper::SetCurrencyValue(l, kWert, false, Currency::FromRaw(125000)); },
         "12.5"},
        {"10.00 without decimals",
         [](TXmlNodeList l) { TVerkoValueHelper::SetCurrencyValue(l, kWert, false, Currency::FromInt(10)); }, "10"},
        {"four decimals and a sign",
         [](TXmlNodeList l) { TVerkoValueHelper::SetCurrencyValue(l, kWert, false, Currency::FromRaw(-12345)); },
         "-1.2345"},
        {"amount 0 left out", [](TXmlNodeList l) { TVerkoValueHelper::SetCurrencyValue(l, kWert, false, {}); }, "-"},
        {"negative whole number", [](TXmlNodeList l) { TVerkoValueHelper::SetIntegerValue(l, kWert, false, -42); },
         "-42"},
        {"optional 0 left out", [](TXmlNodeList l) { TVerkoValueHelper::SetIntegerValue(l, kWert, false, 0); }, "-"},
        {"required 0", [](TXmlNodeList l) { TVerkoValueHelper::SetIntegerValue(l, kWert, true, 0); }, "0"},
        {"unsigned", [](TXmlNodeList l) { TVerkoValueHelper::SetCardinalValue(l, kWert, false, 4000000000u); },
         "4000000000"},
    };
    for (const Case& c : cases) {
        Scratch s;
        // A value written before must go when the new one is empty.
        s.Put(QStringLiteral("alt"));
        c.write(s.Children());
        EXPECT_EQ(s.Written(), c.written) << c.name;
        // The count shows that a setter replaced alt instead of adding a second wert, and that an
        // empty value removed the node instead of leaving it blank.
        EXPECT_EQ(s.doc->Root().ChildCount(kWert), c.written == QLatin1String("-") ? 0 : 1) << c.name;
    }
}

TEST(VerkoValueHelper, ReadingTakesTheFormsTheSchemaAccepts) {
    Scratch s;
    // The list is taken before any element exists and still sees what Put stores later through a
    // list of its own, so it is a live view of the root and no snapshot.
    const TXmlNodeList list = s.Children();
    // Missing nodes read as the empty value of their kind.
    EXPECT_FALSE(TVerkoValueHelper::GetBooleanValue(list, kWert));
    EXPECT_TRUE(TVerkoValueHelper::GetDateTimeValue(list, kWert).IsEmpty());
    EXPECT_TRUE(TVerkoValueHelper::GetCurrencyValue(list, kWert).IsZero());
    EXPECT_EQ(TVerkoValueHelper::GetIntegerValue(list, kWert), 0);
    // Starts as x to show that GetStringValue overwrites the caller's text even when the element
    // is missing.
    QString text = QStringLiteral("x");
    TVerkoValueHelper::GetStringValue(list, kWert, text);
    EXPECT_EQ(text, QString());

    for (const char* yes : {"true", "TRUE", "True", "1"}) {
        s.Put(QString::fromLatin1(yes));
        EXPECT_TRUE(TVerkoValueHelper::GetBooleanValue(list, kWert)) << yes;
    }
    for (const char* no : {"false", "FALSE", "0"}) {
        s.Put(QString::fromLatin1(no));
        EXPECT_FALSE(TVerkoValueHelper::GetBooleanValue(list, kWert)) << no;
    }
    // The counterpart of the required empty date: the epoch reads back as no date, so a real
    // 1899-12-30 cannot be told from an empty one.
    s.Put(QStringLiteral("1899-12-30"));
    EXPECT_TRUE(TVerkoValueHelper::GetDateTimeValue(list, kWert).IsEmpty());
    s.Put(QStringLiteral("2024-02-29"));
    EXPECT_EQ(TVerkoValueHelper::GetDateTimeValue(list, kWert), TDateTime::EncodeDate(2024, 2, 29));
    s.Put(QStringLiteral("12.5"));
    EXPECT_EQ(TVerkoValueHelper::GetCurrencyValue(list, kWert), Currency::FromRaw(125000));
    // The smallest step, one ten-thousandth. The whole part is 0 and carries no sign, so the minus
    // has to be taken from the text.
    s.Put(QStringLiteral("-0.0001"));
    EXPECT_EQ(TVerkoValueHelper::GetCurrencyValue(list, kWert), Currency::FromRaw(-1));
    // Read as 64 bits and narrowed to the field.
    s.Put(QStringLiteral("4294967297"));
    // 4294967297 is 2^32 + 1, and its lower 32 bits are 1. Such a value raises no error; one that
    // exceeds 64 bits does, as the table below shows.
    EXPECT_EQ(TVerkoValueHelper::GetCardinalValue(list, kWert), 1u);
    s.Put(QStringLiteral("-7"));
    EXPECT_EQ(TVerkoValueHelper::GetIntegerValue(list, kWert), -7);

    struct Bad {
        const char* text;
        // The read waits in a function so that it runs inside EXPECT_THROW, after the loop has
        // stored the text. Among the rows, 2010-02-30 has the right shape but names no real day,
        // 1.23456 has one decimal more than the four an amount holds, and twenty nines do not fit
        // into 64 bits.
        std::function<void()> read;
    } bad[] = {
        {"ja", [&] { TVerkoValueHelper::GetBooleanValue(list, kWert); }},
        {"17.05.2010", [&] { TVerkoValueHelper::GetDateTimeValue(list, kWert); }},
        {"2010-02-30", [&] { TVerkoValueHelper::GetDateTimeValue(list, kWert); }},
        {"12,5", [&] { TVerkoValueHelper::GetCurrencyValue(list, kWert); }},
        {"1.23456", [&] { TVerkoValueHelper::GetCurrencyValue(list, kWert); }},
        {"12a", [&] { TVerkoValueHelper::GetIntegerValue(list, kWert); }},
        {"99999999999999999999", [&] { TVerkoValueHelper::GetIntegerValue(list, kWert); }},
        {"gSaechlich", [&] { TVerkoValueHelper::GetGeschlechtValue(list, kWert); }},
    };
    for (const Bad& b : bad) {
        s.Put(QString::fromLatin1(b.text));
        EXPECT_THROW(b.read(), EConvertError) << b.text;
    }
}

template <typename E> QStringList Names() {
    QStringList names;
    for (const char* name : TVerkoEnumNames<E>::Names)
        names << QString::fromLatin1(name);
    return names;
}

// One blank separates two names. A list that runs over several literals needs a blank at the end
// of each but the last, or two names would fuse into one; a double blank would give an empty
// entry.
QStringList Split(const char* names) {
    return QString::fromLatin1(names).split(QLatin1Char(' '));
}

// The names are spelled out a second time because they are the text in the exchange file. An
// unknown name raises EConvertError on reading, so renaming a member would make files with the old
// name unreadable.
TEST(VerkoValueHelper, TheThirteenMemberTablesAndTheirEmptyValues) {
    struct Case {
        const char* type;
        QStringList names;
        QStringList expected;
        QString empty;
    } cases[] = {
        {"TGeschlecht", Names<TGeschlecht>(), Split("gUnbestimmt gMaennlich gWeiblich"),
         VerkoMemberName(TVerkoEnumNames<TGeschlecht>::Empty)},
        {"TVerantwortlichenArt", Names<TVerantwortlichenArt>(),
         Split("vaMutter vaVater vaGrossmutter vaGrossvater vaSchwester vaBruder vaTante vaOnkel vaVormund "
               "vaJugendamt vaSonstige vaPflegeMutter vaPflegeVater vaStiefMutter vaStiefVater vaGastMutter "
               "vaGastVater"),
         VerkoMemberName(TVerkoEnumNames<TVerantwortlichenArt>::Empty)},
        {"TJahrgangsdatenStatus", Names<TJahrgangsdatenStatus>(),
         Split("jgdsNormal jgdsVersetzung jgdsUeberspringen jgdsAufruecken jgdsAbgang jgdsNichtVersetzung "
               "jgdsWiederholung jgdsZuruecktreten jgdsUebergang jgdsUeberweisung jgdsGruppenwechsel "
               "jgdsUeberganginnerhalbSchule jgdsUeberweisungInnerhalbSchule"),
         VerkoMemberName(TVerkoEnumNames<TJahrgangsdatenStatus>::Empty)},
        {"TJGDKlassensprecher", Names<TJGDKlassensprecher>(),
         Split("jgkKeineFunktion jgkKlassensprecher jgkStellvertreter"),
         VerkoMemberName(TVerkoEnumNames<TJGDKlassensprecher>::Empty)},
        {"TJGDStadtschuelerrat", Names<TJGDStadtschuelerrat>(),
         Split("jssrKeineFunktion jssrStadtschuelerrat jssrStellvertreter"),
         VerkoMemberName(TVerkoEnumNames<TJGDStadtschuelerrat>::Empty)},
        {"TJGDSchuelersprecher", Names<TJGDSchuelersprecher>(),
         Split("jssKeineFunktion jssSchuelersprecher jssStellvertreter"),
         VerkoMemberName(TVerkoEnumNames<TJGDSchuelersprecher>::Empty)},
        {"TJGDKreisschuelerrat", Names<TJGDKreisschuelerrat>(),
         Split("jskrKeineFunktion jskrKreisschuelerrat jskrStellvertreter"),
         VerkoMemberName(TVerkoEnumNames<TJGDKreisschuelerrat>::Empty)},
        {"TKursNiveau", Names<TKursNiveau>(), Split("knGrundlegend knErhoeht knGKurs knEKurs knZKurs knUnbestimmt"),
         VerkoMemberName(TVerkoEnumNames<TKursNiveau>::Empty)},
        {"TBelegungsArt", Names<TBelegungsArt>(),
         Split("baPflicht baWahlpflicht baWahlfrei baAG baSchwerpunkt baFoerder"),
         VerkoMemberName(TVerkoEnumNames<TBelegungsArt>::Empty)},
        {"TFremdsprachenTyp", Names<TFremdsprachenTyp>(),
         Split("fstNichtZutreffend fstErste fstZweite fstDritte fstHerkSprUnterricht fstSonstige"),
         VerkoMemberName(TVerkoEnumNames<TFremdsprachenTyp>::Empty)},
        {"TBewertungsArt", Names<TBewertungsArt>(), Split("baKeine baWert baBefreit baUnbekannt"),
         VerkoMemberName(TVerkoEnumNames<TBewertungsArt>::Empty)},
        {"TEmpfehlung", Names<TEmpfehlung>(), Split("empfKeine empfHauptschule empfRealschule empfGymnasium empfIGS"),
         VerkoMemberName(TVerkoEnumNames<TEmpfehlung>::Empty)},
        {"TKontaktArt", Names<TKontaktArt>(), Split("kaTelefon kaEMail kaBank kaFax"),
         VerkoMemberName(TVerkoEnumNames<TKontaktArt>::Empty)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.names, c.expected) << c.type;
        // Eleven types use their first member as the empty value. vaSonstige is the eleventh of
        // seventeen and baUnbekannt the last of four. TKursNiveau is no exception although it has
        // knUnbestimmt: its empty value is knGrundlegend.
        const QString expectedEmpty = QLatin1String(c.type) == QLatin1String("TVerantwortlichenArt") ? "vaSonstige"
                                      : QLatin1String(c.type) == QLatin1String("TBewertungsArt")     ? "baUnbekannt"
                                                                                                     : c.expected[0];
        EXPECT_EQ(c.empty, expectedEmpty) << c.type;
    }
    // The model's last members stand where the names do.
    EXPECT_EQ(VerkoMemberName(vaGastVater), QStringLiteral("vaGastVater"));
    // The last of thirteen names, at index 12. A table can match its expected list and still be
    // out of step with the enumeration; a member more or less on one side shows here at the end.
    EXPECT_EQ(VerkoMemberName(jgdsUeberweisungInnerhalbSchule), QStringLiteral("jgdsUeberweisungInnerhalbSchule"));
    EXPECT_EQ(VerkoMemberName(kaFax), QStringLiteral("kaFax"));
}

TEST(VerkoValueHelper, EnumerationsWriteTheirNameAndReadItInAnyLetterCase) {
    Scratch s;
    TVerkoValueHelper::SetJahrgangsdatenStatusValue(s.Children(), QStringLiteral("status"), false, jgdsNormal);
    TVerkoValueHelper::SetJGDKlassensprecherValue(s.Children(), QStringLiteral("jgk"), false, jgkKeineFunktion);
    TVerkoValueHelper::SetEmpfehlungValue(s.Children(), QStringLiteral("empfehlung"), false, empfKeine);
    TVerkoValueHelper::SetKursNiveauValue(s.Children(), QStringLiteral("niveau"), true, knGrundlegend);
    TVerkoValueHelper::SetBelegungsArtValue(s.Children(), QStringLiteral("belegungsart"), true, baPflicht);
    TVerkoValueHelper::SetVerantwortlichenArtValue(s.Children(), QStringLiteral("art"), true, vaSonstige);
    // The same value as above, this time optional, so that only the flag can cause the different
    // results for art and art2.
    TVerkoValueHelper::SetVerantwortlichenArtValue(s.Children(), QStringLiteral("art2"), false, vaSonstige);
    // The setters work on either kind of list: with Attributes the value becomes an attribute of
    // the root instead of a child element.
    TVerkoValueHelper::SetKontaktArtValue(s.Attributes(), QStringLiteral("typ"), true, kaEMail);
    EXPECT_EQ(s.Written(QStringLiteral("status")), QStringLiteral("-"));
    EXPECT_EQ(s.Written(QStringLiteral("jgk")), QStringLiteral("-"));
    EXPECT_EQ(s.Written(QStringLiteral("empfehlung")), QStringLiteral("-"));
    EXPECT_EQ(s.Written(QStringLiteral("niveau")), QStringLiteral("knGrundlegend"));
    EXPECT_EQ(s.Written(QStringLiteral("belegungsart")), QStringLiteral("baPflicht"));
    EXPECT_EQ(s.Written(QStringLiteral("art")), QStringLiteral("vaSonstige"));
    EXPECT_EQ(s.Written(QStringLiteral("art2")), QStringLiteral("-"));
    EXPECT_EQ(s.doc->Root().Attribute(QStringLiteral("typ")), QStringLiteral("kaEMail"));
    EXPECT_EQ(TVerkoValueHelper::GetKontaktArtValue(s.Attributes(), QStringLiteral("typ")), kaEMail);

    // Missing: the empty member, which is not always the first.
    EXPECT_EQ(TVerkoValueHelper::GetVerantwortlichenArtValue(s.Children(), QStringLiteral("fehlt")), vaSonstige);
    EXPECT_EQ(TVerkoValueHelper::GetBewertungsArtValue(s.Children(), QStringLiteral("fehlt")), baUnbekannt);
    EXPECT_EQ(TVerkoValueHelper::GetGeschlechtValue(s.Children(), QStringLiteral("fehlt")), gUnbestimmt);

    // Reading ignores letter case and blanks at both ends, while writing keeps the exact spelling
    // of the table.
    for (const char* text : {"GMAENNLICH", "gmaennlich", "gMaennlich", " gMaennlich "}) {
        s.Put(QString::fromLatin1(text));
        EXPECT_EQ(TVerkoValueHelper::GetGeschlechtValue(s.Children(), kWert), gMaennlich) << text;
    }
}

// A symbol carries six bits, highest first, and the last one is filled up with zero bits instead
// of adding padding characters. 01 02 03 splits into 0, 16, 8 and 3, written 0G83. The byte fc
// gives 63 and 0, written /0. Four ff bytes give 63 five times and two bits left over, filled to
// 110000 = 48, written m.
TEST(VerkoPhotoText, BytesAndSymbols) {
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray(), ""},
        {QByteArray(1, '\0'), "00"},
        {QByteArray::fromHex("ffffff"), "////"},
        {QByteArray::fromHex("000000"), "0000"},
        {QByteArray::fromHex("fc"), "/0"},
        {QByteArray::fromHex("04"), "10"},
        {QByteArray::fromHex("010203"), "0G83"},
        {QByteArray::fromHex("ffffffff"), "/////m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeBildText(c.bytes), c.text) << c.bytes.toHex().constData();
        // Decoding has to drop the fill bits again: /0 holds twelve bits, of which the first eight
        // make fc and the other four yield no byte.
        EXPECT_EQ(DecodeBildText(c.text), c.bytes) << c.bytes.toHex().constData();
    }
    // ceil(4n/3) symbols, and every length and byte value comes back.
    QByteArray bytes;
    // The array grows by one byte at the end of each pass, so it holds exactly n bytes when it is
    // encoded, from 0 up to 299.
    for (int n = 0; n < 300; ++n) {
        const QString text = EncodeBildText(bytes);
        // Rounds up in integers: n = 1 gives 6 / 3 = 2, n = 2 gives 10 / 3 = 3 and n = 3 gives 14
        // / 3 = 4.
        EXPECT_EQ(text.size(), (4 * n + 2) / 3) << n;
        EXPECT_EQ(DecodeBildText(text), bytes) << n;
        // 151 is odd, so the sequence runs through all 256 byte values before one repeats, and the
        // longest array tested contains each of them.
        bytes += char((n * 151 + 7) & 0xFF);
    }
}

TEST(VerkoPhotoText, DecodingStopsAtTheFirstForeignCharacter) {
    // Five bytes are 40 bits and take seven symbols. The first four symbols carry 24 bits, which
    // is exactly Fot.
    const QString text = EncodeBildText(QByteArrayLiteral("Foto!"));
    EXPECT_EQ(DecodeBildText(text + QStringLiteral("=")), QByteArrayLiteral("Foto!"));
    // A line break is a foreign character too, and nothing behind it is read: text wrapped into
    // lines yields only what stands before the first break.
    EXPECT_EQ(DecodeBildText(text.left(4) + QStringLiteral("\n") + text.mid(4)), QByteArrayLiteral("Fot"));
    EXPECT_EQ(DecodeBildText(text.left(4) + QStringLiteral("=") + text.mid(4)), QByteArrayLiteral("Fot"));
    EXPECT_EQ(DecodeBildText(QStringLiteral("-") + text), QByteArray());
}

} // namespace
} // namespace verko::test
