#pragma once
// TVerkoValueHelper: the one place where every simple value of the exchange file is encoded and decoded. A setter
// writes the node (created at the end of its list) when the value is required or not the kind's empty value and
// removes it otherwise; a getter reads the first node of that name and gives the empty value when there is none.
// Texts that do not convert raise EConvertError; the schema refuses them before a file is read.
#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/Exception.h"
#include "base/XmlDom.h"
#include "model/ModelTypes.h"

#include <QtCore/QString>
#include <array>

// The member names the file uses for one enumeration, in member order, and its empty value.
template <typename E> struct TVerkoEnumNames;

#define VERKO_ENUM_NAMES(Enum, EmptyValue, ...)                                                                        \
    template <> struct TVerkoEnumNames<Enum> {                                                                         \
        static constexpr const char* TypeName = #Enum;                                                                 \
        static constexpr Enum Empty = EmptyValue;                                                                      \
        static constexpr auto Names = std::to_array<const char*>({__VA_ARGS__});                                       \
    };

VERKO_ENUM_NAMES(TGeschlecht, gUnbestimmt, "gUnbestimmt", "gMaennlich", "gWeiblich")
VERKO_ENUM_NAMES(TVerantwortlichenArt, vaSonstige, "vaMutter", "vaVater", "vaGrossmutter", "vaGrossvater",
                 "vaSchwester", "vaBruder", "vaTante", "vaOnkel", "vaVormund", "vaJugendamt", "vaSonstige",
                 "vaPflegeMutter", "vaPflegeVater", "vaStiefMutter", "vaStiefVater", "vaGastMutter", "vaGastVater")
VERKO_ENUM_NAMES(TJahrgangsdatenStatus, jgdsNormal, "jgdsNormal", "jgdsVersetzung", "jgdsUeberspringen",
                 "jgdsAufruecken", "jgdsAbgang", "jgdsNichtVersetzung", "jgdsWiederholung", "jgdsZuruecktreten",
                 "jgdsUebergang", "jgdsUeberweisung", "jgdsGruppenwechsel", "jgdsUeberganginnerhalbSchule",
                 "jgdsUeberweisungInnerhalbSchule")
VERKO_ENUM_NAMES(TJGDKlassensprecher, jgkKeineFunktion, "jgkKeineFunktion", "jgkKlassensprecher", "jgkStellvertreter")
VERKO_ENUM_NAMES(TJGDStadtschuelerrat, jssrKeineFunktion, "jssrKeineFunktion", "jssrStadtschuelerrat",
                 "jssrStellvertreter")
VERKO_ENUM_NAMES(TJGDSchuelersprecher, jssKeineFunktion, "jssKeineFunktion", "jssSchuelersprecher", "jssStellvertreter")
VERKO_ENUM_NAMES(TJGDKreisschuelerrat, jskrKeineFunktion, "jskrKeineFunktion", "jskrKreisschuelerrat",
                 "jskrStellvertreter")
VERKO_ENUM_NAMES(TKursNiveau, knGrundlegend, "knGrundlegend", "knErhoeht", "knGKurs", "knEKurs", "knZKurs",
                 "knUnbestimmt")
VERKO_ENUM_NAMES(TBelegungsArt, baPflicht, "baPflicht", "baWahlpflicht", "baWahlfrei", "baAG", "baSchwerpunkt",
                 "baFoerder")
VERKO_ENUM_NAMES(TFremdsprachenTyp, fstNichtZutreffend, "fstNichtZutreffend", "fstErste", "fstZweite", "fstDritte",
                 "fstHerkSprUnterricht", "fstSonstige")
VERKO_ENUM_NAMES(TBewertungsArt, baUnbekannt, "baKeine", "baWert", "baBefreit", "baUnbekannt")
VERKO_ENUM_NAMES(TEmpfehlung, empfKeine, "empfKeine", "empfHauptschule", "empfRealschule", "empfGymnasium", "empfIGS")
VERKO_ENUM_NAMES(TKontaktArt, kaTelefon, "kaTelefon", "kaEMail", "kaBank", "kaFax")
#undef VERKO_ENUM_NAMES

// The member's name as written; empty for a value outside the enumeration.
template <typename E> QString VerkoMemberName(E value) {
    const auto& names = TVerkoEnumNames<E>::Names;
    const int index = int(value);
    return index >= 0 && index < int(names.size()) ? QString::fromLatin1(names[std::size_t(index)]) : QString();
}

// The member a text names, letter case ignored; false when it names none.
template <typename E> bool VerkoMemberFromName(const QString& text, E& value) {
    const auto& names = TVerkoEnumNames<E>::Names;
    const QString key = text.trimmed();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (key.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            value = E(i);
            return true;
        }
    return false;
}

class TVerkoValueHelper {
public:
    TVerkoValueHelper() = delete;

    static void SetBooleanValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired, bool Value);
    static bool GetBooleanValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName);
    static void SetDateTimeValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired, TDateTime Value);
    static TDateTime GetDateTimeValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName);
    static void SetStringValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired,
                               const QString& Value);
    static void GetStringValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName, QString& Value);
    static void SetCurrencyValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired, Currency Value);
    static Currency GetCurrencyValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName);
    static void SetCardinalValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired, quint32 Value);
    static quint32 GetCardinalValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName);
    static void SetIntegerValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired, int Value);
    static int GetIntegerValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName);

#define VERKO_ENUM_PAIR(Name, Enum)                                                                                    \
    static void Set##Name##Value(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired, Enum Value) {    \
        SetEnumValue(std::move(AXMLNodeList), ANodeName, ARequired, Value);                                            \
    }                                                                                                                  \
    static Enum Get##Name##Value(const TXmlNodeList& AXMLNodeList, const QString& ANodeName) {                         \
        return GetEnumValue<Enum>(AXMLNodeList, ANodeName);                                                            \
    }
    VERKO_ENUM_PAIR(Geschlecht, TGeschlecht)
    VERKO_ENUM_PAIR(VerantwortlichenArt, TVerantwortlichenArt)
    VERKO_ENUM_PAIR(JahrgangsdatenStatus, TJahrgangsdatenStatus)
    VERKO_ENUM_PAIR(JGDKlassensprecher, TJGDKlassensprecher)
    VERKO_ENUM_PAIR(JGDStadtschuelerrat, TJGDStadtschuelerrat)
    VERKO_ENUM_PAIR(JGDSchuelersprecher, TJGDSchuelersprecher)
    VERKO_ENUM_PAIR(JGDKreisschuelerrat, TJGDKreisschuelerrat)
    VERKO_ENUM_PAIR(KursNiveau, TKursNiveau)
    VERKO_ENUM_PAIR(BelegungsArt, TBelegungsArt)
    VERKO_ENUM_PAIR(FremdsprachenTyp, TFremdsprachenTyp)
    VERKO_ENUM_PAIR(BewertungsArt, TBewertungsArt)
    VERKO_ENUM_PAIR(Empfehlung, TEmpfehlung)
    VERKO_ENUM_PAIR(KontaktArt, TKontaktArt)
#undef VERKO_ENUM_PAIR

    // The written forms, also for tests and the schema's patterns.
    static QString DateToText(TDateTime value);
    static TDateTime TextToDate(const QString& text);
    static QString CurrencyToText(Currency value);
    static Currency TextToCurrency(const QString& text);
    static qint64 TextToInt64(const QString& text);
    static bool TextToBoolean(const QString& text);

private:
    static void SetText(TXmlNodeList& list, const QString& name, bool write, const QString& text);

    template <typename E> static void SetEnumValue(TXmlNodeList list, const QString& name, bool required, E value) {
        SetText(list, name, required || value != TVerkoEnumNames<E>::Empty, VerkoMemberName(value));
    }
    template <typename E> static E GetEnumValue(const TXmlNodeList& list, const QString& name) {
        bool present = false;
        const QString text = list.Get(name, &present);
        if (!present)
            return TVerkoEnumNames<E>::Empty;
        E value = TVerkoEnumNames<E>::Empty;
        if (!VerkoMemberFromName(text, value))
            throw EConvertError(QStringLiteral("'%1' ist kein gültiger Wert für %2")
                                    .arg(text, QLatin1String(TVerkoEnumNames<E>::TypeName)));
        return value;
    }
};

// The photo text: the picture's bytes in radix 64 over the alphabet digits, capitals, small letters, "+", "/"
// (symbol 0 is "0", symbol 63 is "/"), no padding, no line breaks. Decoding stops at the first character outside
// the alphabet and drops bits left over.
QString EncodeBildText(const QByteArray& bytes);
QByteArray DecodeBildText(const QString& text);
