// Published properties by name: the kind of each Q_PROPERTY type, typed reads and writes through the model's own
// getters and setters, the "as text" read, and the failures for unknown names, wrong kinds and refusing setters.
#include "opf/PropertyAccess.h"
#include "opf/PropertyTestObject.h"

#include <QtCore/QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// A bool counts as pkEnumeration, and TDateTime and Currency both count as pkFloat, so the ordinal
// and float accessors below serve them. QByteArray gives pkOther. The kind does not depend on a
// setter: NurLesen has none and is still pkString.
TEST(PropertyAccess, KindsFollowTheQPropertyTypes) {
    const struct {
        const char* name;
        TPropertyKind kind;
    } cases[] = {
        {"Zahl", pkInteger}, {"Farbe", pkEnumeration}, {"Aktiv", pkEnumeration}, {"Anteil", pkFloat},
        {"Datum", pkFloat},  {"Betrag", pkFloat},      {"Name", pkString},       {"Partner", pkClass},
        {"Gross", pkInt64},  {"Daten", pkOther},       {"NurLesen", pkString},
    };
    TPropertyTestObject object;
    for (const auto& c : cases)
        EXPECT_EQ(PropKind(object, QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST(PropertyAccess, UnknownNamesFailWithTheLookupsMessage) {
    TPropertyTestObject object;
    EXPECT_FALSE(IsPublishedProp(object, QStringLiteral("Fehlt")));
    EXPECT_FALSE(IsPublishedProp(object, QStringLiteral("objectName"))) << "QObject's own property is not published";
    EXPECT_TRUE(IsPublishedProp(object, QStringLiteral("zahl"))) << "names are found ignoring case";
    // EXPECT_THROW would check the type only; the catch also compares the text. FAIL leaves the
    // test when nothing is thrown.
    try {
        GetStrProp(object, QStringLiteral("Fehlt"));
        FAIL() << "no exception";
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Eigenschaft Fehlt existiert nicht"));
    }
    EXPECT_THROW(PropKind(object, QString()), EPropertyError);
}

// Writes nine properties by name, then reads them back through the object's getters, the by-name
// functions or both.
TEST(PropertyAccess, TypedReadsAndWritesRunTheModelsAccessors) {
    TPropertyTestObject partner(QStringLiteral("Partner"));
    TPropertyTestObject object;
    SetOrdProp(object, QStringLiteral("Zahl"), 42);
    SetOrdProp(object, QStringLiteral("Farbe"), tfBlau);
    SetOrdProp(object, QStringLiteral("Aktiv"), 1);
    SetFloatProp(object, QStringLiteral("Anteil"), 1.5);
    SetFloatProp(object, QStringLiteral("Datum"), 43132.5);
    // 1.03125 is 10312.5 ten-thousandths, an exact tie in binary too, and goes to the even 10312;
    // rounding half up would give 10313.
    SetFloatProp(object, QStringLiteral("Betrag"), 1.03125);
    SetStrProp(object, QStringLiteral("Name"), QStringLiteral("Müller"));
    SetObjectProp(object, QStringLiteral("Partner"), &partner);
    // Five thousand million does not fit in 32 bits, so a narrowing step on the way would show in
    // the reads below.
    SetInt64Prop(object, QStringLiteral("Gross"), Q_INT64_C(5000000000));
    // Nine calls, nine counts: each setter raises FWrites once, so a value stored past its setter
    // would leave the number short.
    EXPECT_EQ(object.Writes(), 9) << "every write went through a setter";

    EXPECT_EQ(object.Zahl(), 42);
    EXPECT_EQ(object.Farbe(), tfBlau);
    EXPECT_TRUE(object.Aktiv());
    EXPECT_EQ(object.Datum(), TDateTime(43132.5));
    EXPECT_EQ(object.Betrag(), Currency::FromRaw(10312)) << "to the ten-thousandth, half to even";
    EXPECT_EQ(object.Partner(), &partner);

    EXPECT_EQ(GetOrdProp(object, QStringLiteral("Zahl")), 42);
    EXPECT_EQ(GetOrdProp(object, QStringLiteral("Farbe")), tfBlau);
    EXPECT_EQ(GetOrdProp(object, QStringLiteral("Aktiv")), 1);
    // GetOrdProp takes a 64-bit property and returns it whole; the other way round, GetInt64Prop
    // on an int property is refused, as the misfits below show.
    EXPECT_EQ(GetOrdProp(object, QStringLiteral("Gross")), Q_INT64_C(5000000000));
    EXPECT_DOUBLE_EQ(GetFloatProp(object, QStringLiteral("Anteil")), 1.5);
    EXPECT_DOUBLE_EQ(GetFloatProp(object, QStringLiteral("Datum")), 43132.5);
    EXPECT_DOUBLE_EQ(GetFloatProp(object, QStringLiteral("Betrag")), 1.0312);
    EXPECT_EQ(GetStrProp(object, QStringLiteral("Name")), QStringLiteral("Müller"));
    EXPECT_EQ(GetObjectProp(object, QStringLiteral("Partner")), &partner);
    EXPECT_EQ(GetInt64Prop(object, QStringLiteral("Gross")), Q_INT64_C(5000000000));

    // Null is a valid object value and clears the reference, whereas an object of the wrong class
    // is refused.
    SetObjectProp(object, QStringLiteral("Partner"), nullptr);
    EXPECT_EQ(object.Partner(), nullptr);
    SetOrdProp(object, QStringLiteral("Aktiv"), 0);
    EXPECT_FALSE(object.Aktiv());
}

TEST(PropertyAccess, RefusalsAndMisfitsReachTheCaller) {
    TPropertyTestObject object;
    object.SetZahl(7);
    // SetZahl(7) above counted as a write; clearing it lets the later check expect 0.
    object.ResetWrites();
    try {
        SetOrdProp(object, QStringLiteral("Zahl"), TPropertyTestObject::kVerboteneZahl);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), TPropertyTestObject::kZahlFehler) << "the setter's own message, unchanged";
    }
    // The setter throws before it stores, so the earlier 7 stays.
    EXPECT_EQ(object.Zahl(), 7);

    QObject fremd;
    const struct {
        const char* what;
        std::function<void()> access;
    } misfits[] = {
        {"string read of an integer", [&] { GetStrProp(object, QStringLiteral("Zahl")); }},
        {"float write of a string", [&] { SetFloatProp(object, QStringLiteral("Name"), 1); }},
        {"ordinal read of a float", [&] { GetOrdProp(object, QStringLiteral("Anteil")); }},
        {"64-bit read of an integer", [&] { GetInt64Prop(object, QStringLiteral("Zahl")); }},
        {"object of another class", [&] { SetObjectProp(object, QStringLiteral("Partner"), &fremd); }},
        {"write of a read-only property", [&] { SetStrProp(object, QStringLiteral("NurLesen"), QString()); }},
    };
    for (const auto& m : misfits)
        EXPECT_THROW(m.access(), EPropertyError) << m.what;
    // Neither the refused 13 nor any misfit reached the counting part of a setter.
    EXPECT_EQ(object.Writes(), 0);
    // The kind fits here and only the size does not, so the failure is an ERangeError, not the
    // EPropertyError of the misfits.
    EXPECT_THROW(SetFloatProp(object, QStringLiteral("Betrag"), 1e300), ERangeError) << "an amount out of range";
}

TEST(PropertyAccess, ValuesAsText) {
    TPropertyTestObject partner(QStringLiteral("Anna"));
    TPropertyTestObject object;
    // Expected texts use the German form: decimal comma and day.month.year. An enumeration shows
    // its number (tfGruen is 1), a bool shows True or False. A date with no time part shows the
    // date alone, and half a day more adds 12:00:00. An empty date and a null partner both give an
    // empty text.
    const struct {
        const char* name;
        std::function<void()> set;
        QString text;
    } cases[] = {
        {"Zahl", [&] { object.SetZahl(-42); }, QStringLiteral("-42")},
        {"Farbe", [&] { object.SetFarbe(tfGruen); }, QStringLiteral("1")},
        {"Aktiv", [&] { object.SetAktiv(true); }, QStringLiteral("True")},
        {"Aktiv", [&] { object.SetAktiv(false); }, QStringLiteral("False")},
        {"Anteil", [&] { object.SetAnteil(1.5); }, QStringLiteral("1,5")},
        {"Datum", [&] { object.SetDatum(TDateTime::EncodeDate(2018, 2, 1)); }, QStringLiteral("01.02.2018")},
        {"Datum", [&] { object.SetDatum(TDateTime::EncodeDate(2018, 2, 1) + 0.5); },
         QStringLiteral("01.02.2018 12:00:00")},
        {"Datum", [&] { object.SetDatum(TDateTime()); }, QString()},
        {"Betrag", [&] { object.SetBetrag(Currency::FromRaw(12500)); }, QStringLiteral("1,25")},
        {"Name", [&] { object.SetName(QStringLiteral("Zoë")); }, QStringLiteral("Zoë")},
        {"Partner", [&] { object.SetPartner(&partner); }, QStringLiteral("Anna")},
        {"Partner", [&] { object.SetPartner(nullptr); }, QString()},
        {"Gross", [&] { object.SetGross(Q_INT64_C(-5000000000)); }, QStringLiteral("-5000000000")},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(GetPropValueAsText(object, QString::fromLatin1(c.name)), c.text) << c.name;
    }
}

TEST(PropertyAccess, DateTimeAndCurrencyConvertToAndFromDouble) {
    // QVariant can convert these two custom types to and from double only once converters are
    // registered, so this call comes first.
    RegisterPropertyValueConversions();
    EXPECT_DOUBLE_EQ(QVariant::fromValue(TDateTime(43132.25)).toDouble(), 43132.25);
    EXPECT_DOUBLE_EQ(QVariant::fromValue(Currency::FromRaw(-12345)).toDouble(), -1.2345);
    QVariant date(2.5);
    ASSERT_TRUE(date.convert(QMetaType::fromType<TDateTime>()));
    EXPECT_EQ(date.value<TDateTime>(), TDateTime(2.5));
    // 0.03125 is 312.5 ten-thousandths, which goes to the even 312.
    QVariant amount(0.03125);
    ASSERT_TRUE(amount.convert(QMetaType::fromType<Currency>()));
    EXPECT_EQ(amount.value<Currency>(), Currency::FromRaw(312)) << "half to even at the fourth decimal";
}

} // namespace
} // namespace verko::test
