/*
 * Translates dates, amounts, whole numbers, booleans and strings between model types and the texts
 * of XML nodes, and packs picture bytes into text and back. Each setter here forms the text first
 * and leaves it to SetText to store the node or remove it, so a missing node stands for the empty
 * value. The getters parse only when the node is present; a malformed text then raises
 * EConvertError, except for strings, which are taken as they are. Nothing is remembered between
 * calls.
 */
#include "exchange/VerkoValueHelper.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <limits>

namespace {

// A character's position is its 6-bit value, for encoder and decoder alike, so reordering would
// turn stored pictures into other bytes. The order differs from standard Base64: "A" is 10 here
// and 0 there, so a Base64 library cannot read these texts.
const QString kAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/");

} // namespace

// Removing matters when the element already holds the node: the old value would otherwise be read
// back in place of the empty one.
void TVerkoValueHelper::SetText(TXmlNodeList& list, const QString& name, bool write, const QString& text) {
    if (write)
        list.Set(name, text);
    else
        list.Remove(name);
}

QString TVerkoValueHelper::DateToText(TDateTime value) {
    // A time of day is dropped; the empty date is the epoch itself.
    const QDate date = value.ToDate();
    int jahr = 0;
    int monat = 0;
    int tag = 0;
    date.getDate(&jahr, &monat, &tag);
    // Spelt out by hand: Qt's date format goes through a local date and time, a look at the time zone file for
    // every date of an export. Years outside four digits keep Qt's form.
    if (!date.isValid() || jahr < 1 || jahr > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    const char text[10] = {char('0' + jahr / 1000),      char('0' + jahr / 100 % 10), char('0' + jahr / 10 % 10),
                           char('0' + jahr % 10),        '-',
                           char('0' + monat / 10),       char('0' + monat % 10),      '-',
                           char('0' + tag / 10),         char('0' + tag % 10)};
    // The array has no terminating zero, so the length must be passed along.
    return QString::fromLatin1(text, 10);
}

TDateTime TVerkoValueHelper::TextToDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    const QDate date =
        m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    // A text of the wrong form and an impossible day both arrive here as an invalid date:
    // "2023-02-30" fits the pattern, but QDate refuses it.
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
    return TDateTime::FromDate(date);
}

QString TVerkoValueHelper::CurrencyToText(Currency value) {
    const qint64 raw = value.Raw();
    // The magnitude as unsigned, so that the smallest value has one too.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString text = QString::number(magnitude / quint64(Currency::kScale));
    // The padding keeps leading zeros of the fraction: a remainder of 500 becomes "0500" and, once
    // the trailing zeros are cut, "05" rather than "5".
    QString fraction = QStringLiteral("%1").arg(magnitude % quint64(Currency::kScale), 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // A whole amount has lost all four zeros by now and is written without a point.
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    // The sign comes from the raw value, because the units of an amount between -1 and 0 are just
    // "0".
    return raw < 0 ? QLatin1Char('-') + text : text;
}

Currency TVerkoValueHelper::TextToCurrency(const QString& text) {
    // The point needs digits on both sides, so "1." and ".5" are refused, as are a plus sign, a
    // decimal comma and a fifth decimal place.
    static const QRegularExpression form(QStringLiteral("^\\s*(-?)(\\d+)(?:\\.(\\d{1,4}))?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    bool ok = m.hasMatch();
    const qint64 units = ok ? m.captured(2).toLongLong(&ok) : 0;
    // Stopping one unit below the quotient leaves room for the fraction, so the sum below cannot
    // overflow. Longer digit strings already fail in toLongLong.
    constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max() / Currency::kScale - 1;
    if (!ok || units > kMaxUnits)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    // Filled up on the right, because the first digit counts tenths: "5" becomes 5000, "05"
    // becomes 500. Without a fraction the capture is empty and gives 0.
    const qint64 fraction = m.captured(3).leftJustified(4, QLatin1Char('0')).toLongLong();
    const qint64 raw = units * Currency::kScale + fraction;
    // Negating after the sum lets the sign cover the fraction too, as in "-0.5", whose units are
    // 0.
    return Currency::FromRaw(m.captured(1).isEmpty() ? raw : -raw);
}

qint64 TVerkoValueHelper::TextToInt64(const QString& text) {
    bool ok = false;
    // With base 10 fixed, "010" is ten and "0x10" is refused; an empty text fails as well.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert").arg(text));
    return value;
}

bool TVerkoValueHelper::TextToBoolean(const QString& text) {
    const QString key = text.trimmed();
    if (key.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || key == QLatin1String("1"))
        return true;
    if (key.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || key == QLatin1String("0"))
        return false;
    throw EConvertError(QStringLiteral("'%1' ist kein gültiger Boolescher Wert").arg(text));
}

void TVerkoValueHelper::SetBooleanValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired,
                                        bool Value) {
    SetText(AXMLNodeList, ANodeName, ARequired || Value, Value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool TVerkoValueHelper::GetBooleanValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName) {
    bool present = false;
    const QString text = AXMLNodeList.Get(ANodeName, &present);
    // Only a missing node counts as false; a present but empty one reaches TextToBoolean and
    // raises.
    return present && TextToBoolean(text);
}

void TVerkoValueHelper::SetDateTimeValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired,
                                         TDateTime Value) {
    // A required empty date is still written, as the day of the epoch.
    SetText(AXMLNodeList, ANodeName, ARequired || !Value.IsEmpty(), DateToText(Value));
}

TDateTime TVerkoValueHelper::GetDateTimeValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName) {
    bool present = false;
    const QString text = AXMLNodeList.Get(ANodeName, &present);
    return present ? TextToDate(text) : TDateTime();
}

void TVerkoValueHelper::SetStringValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired,
                                       const QString& Value) {
    SetText(AXMLNodeList, ANodeName, ARequired || !Value.isEmpty(), Value);
}

void TVerkoValueHelper::GetStringValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName, QString& Value) {
    // Value is overwritten in every case, so nothing the caller had in it survives a missing node.
    Value = AXMLNodeList.Get(ANodeName);
}

void TVerkoValueHelper::SetCurrencyValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired,
                                         Currency Value) {
    SetText(AXMLNodeList, ANodeName, ARequired || !Value.IsZero(), CurrencyToText(Value));
}

Currency TVerkoValueHelper::GetCurrencyValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName) {
    bool present = false;
    const QString text = AXMLNodeList.Get(ANodeName, &present);
    return present ? TextToCurrency(text) : Currency();
}

void TVerkoValueHelper::SetCardinalValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired,
                                         quint32 Value) {
    SetText(AXMLNodeList, ANodeName, ARequired || Value != 0, QString::number(Value));
}

quint32 TVerkoValueHelper::GetCardinalValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName) {
    bool present = false;
    const QString text = AXMLNodeList.Get(ANodeName, &present);
    // Read as 64 bits and narrowed to the model's field.
    return present ? quint32(TextToInt64(text)) : 0;
}

void TVerkoValueHelper::SetIntegerValue(TXmlNodeList AXMLNodeList, const QString& ANodeName, bool ARequired,
                                        int Value) {
    SetText(AXMLNodeList, ANodeName, ARequired || Value != 0, QString::number(Value));
}

int TVerkoValueHelper::GetIntegerValue(const TXmlNodeList& AXMLNodeList, const QString& ANodeName) {
    bool present = false;
    const QString text = AXMLNodeList.Get(ANodeName, &present);
    return present ? int(TextToInt64(text)) : 0;
}

// Bits collect in buffer and leave it six at a time from the top. The single byte 0xFF gives 63,
// "/", and leaves two bits, which are filled up to 48, "m".
QString EncodeBildText(const QByteArray& bytes) {
    QString text;
    // Rounded up to whole symbols: 1 byte needs 2, 2 bytes need 3, 3 bytes need 4.
    text.reserve((bytes.size() * 4 + 2) / 3);
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        // A loop, because each third byte meets four waiting bits and completes two symbols at
        // once.
        while (bits >= 6) {
            text += kAlphabet[(buffer >> (bits - 6)) & 0x3F];
            bits -= 6;
            buffer &= (1u << bits) - 1;
        }
    }
    // Two or four bits may remain; they move to the top of the last symbol, with zeros below.
    if (bits > 0)
        text += kAlphabet[(buffer << (6 - bits)) & 0x3F];
    return text;
}

QByteArray DecodeBildText(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 3 / 4);
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : text) {
        const qsizetype value = kAlphabet.indexOf(c);
        // What has been decoded so far is returned without an error, so a line break within the
        // text ends the picture there.
        if (value < 0)
            break;
        buffer = (buffer << 6) | quint32(value);
        bits += 6;
        // At most six bits wait before a symbol is added, so one symbol never completes more than
        // one byte.
        if (bits >= 8) {
            bytes += char((buffer >> (bits - 8)) & 0xFF);
            bits -= 8;
            buffer &= (1u << bits) - 1;
        }
    }
    // Bits still waiting are the encoder's zero filling: "/m" carries 12 bits, of which 8 form the
    // byte 0xFF and 4 are dropped.
    return bytes;
}
