/*
 * Picks the text by the type the variant holds, after NULL has been sorted out. The truth-value
 * flag matters only for the numeric types; a real Bool prints as a truth value without it.
 */
#include "base/ViewValueText.h"

#include "base/Format.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>

namespace {

// The zero date of the Windows world, which older databases and the program's own empty dates hold: no date.
bool IsZeroDate(const QDate& date) {
    return date == QDate(1899, 12, 30);
}

QString Truth(bool value) {
    return value ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
}

} // namespace

QString ViewValueText(const QVariant& value, bool truthValue) {
    // A NULL column can still carry a type, so it is caught before the switch; a NULL integer
    // would otherwise print as "0".
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return Truth(value.toBool());
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        // Both parts must match: the zero date with a time of day other than midnight is still
        // printed in full.
        if (!stamp.isValid() || (IsZeroDate(stamp.date()) && stamp.time() == QTime(0, 0)))
            return QString();
        return stamp.time() == QTime(0, 0) ? stamp.date().toString(QStringLiteral("dd.MM.yyyy"))
                                           : stamp.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().isValid() && !IsZeroDate(value.toDate())
                   ? value.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                   : QString();
    case QMetaType::QTime:
        // Midnight is a real value here and prints "00:00:00".
        return value.toTime().isValid() ? value.toTime().toString(QStringLiteral("hh:mm:ss")) : QString();
    case QMetaType::Double:
    case QMetaType::Float:
        if (truthValue)
            return Truth(value.toDouble() != 0.0);
        // QVariant's own toString would write the decimal separator as ".".
        return FloatToStrGerman(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        if (truthValue)
            return Truth(value.toLongLong() != 0);
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}
