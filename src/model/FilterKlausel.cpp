#include "model/FilterKlausel.h"

#include "base/DateTime.h"
#include "base/Exception.h"
#include "base/Format.h"
#include "model/ApplicationFilterEnvironment.h"
#include "model/Filter.h"
#include "model/FilterEnvironment.h"
#include "model/ModelTypes.h"

#include <cmath>

namespace {

const IFilterEnvironment* GEnvironment = nullptr;

const QString kProfil = QStringLiteral("ja.ProfilID");
const QString kSonderpaed = QStringLiteral("spae.SonderpaedBedarf");
const QString kFormel = QStringLiteral("_formel1_");
const QString kGeschlecht = QStringLiteral(".Geschlecht");

// A gender preset is chosen by its number (0 none, 1 male, 2 female), but the person table keeps the letter (and
// NULL for none): compared as a number, "m" and "w" would both read as 0.
QString GeschlechtText(qint64 value) {
    switch (value) {
    case gMaennlich:
        return QStringLiteral("m");
    case gWeiblich:
        return QStringLiteral("w");
    default:
        return QStringLiteral("");
    }
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool TryInt64(const QString& text, qint64& value) {
    bool ok = false;
    value = text.trimmed().toLongLong(&ok, 10);
    return ok;
}

// The comparison operators of the forms that compare with a value; empty for the others.
QString CompareOp(TOperation op) {
    switch (op) {
    case opGleich:
        return QStringLiteral("=");
    case opGroesserAls:
        return QStringLiteral(">");
    case opKleinerAls:
        return QStringLiteral("<");
    case opGroesserGleich:
        return QStringLiteral(">=");
    case opKleinerGleich:
        return QStringLiteral("<=");
    case opUngleich:
        return QStringLiteral("<>");
    default:
        return {};
    }
}

bool IsPattern(TOperation op) {
    return op == opBeginntMit || op == opEnthaelt;
}

bool IsTextType(TFilterFeldTyp typ) {
    return typ == fftString || typ == fftReferenz || typ == fftRefUndString;
}

// "beginnt mit" and "enthält" are to find what "ist gleich" finds: the collation takes "ü" for "ue" and "ß" for
// "ss", but LIKE weighs one character against one, so that "Ueckermann" would not begin with "Ü". The column and
// the pattern both get the two letters (REPLACE matches case-sensitively, hence each case on its own).
constexpr const char16_t* kAusgeschrieben[][2] = {{u"ä", u"ae"}, {u"Ä", u"Ae"}, {u"ö", u"oe"}, {u"Ö", u"Oe"},
                                                  {u"ü", u"ue"}, {u"Ü", u"Ue"}, {u"ß", u"ss"}};

QString AusgeschriebenSpalte(const QString& column) {
    QString sql = column;
    for (const auto& [zeichen, letters] : kAusgeschrieben)
        sql = QStringLiteral("REPLACE(%1, '%2', '%3')")
                  .arg(sql, QString::fromUtf16(zeichen), QString::fromUtf16(letters));
    return sql;
}

QString AusgeschriebenText(QString text) {
    for (const auto& [zeichen, letters] : kAusgeschrieben)
        text.replace(QString::fromUtf16(zeichen), QString::fromUtf16(letters));
    return text;
}

// The pattern of a text column is spelt out as the column is (AusgeschriebenSpalte); numbers hold no umlauts.
QString Pattern(TOperation op, const QString& text, bool ausgeschrieben) {
    const QString escaped = LikeEscape(ausgeschrieben ? AusgeschriebenText(text) : text);
    return op == opBeginntMit ? escaped + QLatin1Char('%') : QLatin1Char('%') + escaped + QLatin1Char('%');
}

// An element of the quoted list that TEMP_SONDERPAED builds with QUOTE(): the server escapes backslash and quote
// with a backslash, so the element must be written the same way to match.
QString ServerQuoted(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

void AddParam(TFilterParams* params, const QString& name, const QVariant& value) {
    if (params)
        params->push_back({name, value});
}

} // namespace

void SetFilterEnvironment(const IFilterEnvironment* environment) {
    GEnvironment = environment;
}

const IFilterEnvironment* FilterEnvironment() {
    return GEnvironment ? GEnvironment : &ApplicationFilterEnvironment();
}

const IFilterEnvironment* InstalledFilterEnvironment() {
    return GEnvironment;
}

QString LikeEscape(const QString& text) {
    QString result;
    result.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

void TFilterKlausel::Clear() {
    FFeldname.clear();
    FInhalt.clear();
    FVergleich = opOhne;
}

QString TFilterKlausel::WertParam(int cFilterIx) {
    return QStringLiteral("Filter%1Wert").arg(cFilterIx);
}

QString TFilterKlausel::AttributParam(int cFilterIx) {
    return QStringLiteral("Filter%1Attribut").arg(cFilterIx);
}

QString TFilterKlausel::AttributRauteParam(int cFilterIx) {
    return QStringLiteral("Filter%1AttributRaute").arg(cFilterIx);
}

QString TFilterKlausel::AttributTypAlias(int cFilterIx) {
    return cFilterIx == 0 ? QStringLiteral("at") : QStringLiteral("at%1").arg(cFilterIx);
}

QString TFilterKlausel::AttributWertAlias(int cFilterIx) {
    return cFilterIx == 0 ? QStringLiteral("atw") : QStringLiteral("atw%1").arg(cFilterIx);
}

QVariant TFilterKlausel::SQLWert(const QString& text) const {
    switch (FFeldTyp) {
    case fftBoolean:
        if (text == QLatin1String("1") || text == QLatin1String("Ja"))
            return true;
        if (text == QLatin1String("0") || text == QLatin1String("Nein"))
            return false;
        throw EConvertError(Quoted(text) + QStringLiteral(" ist kein gültiger Wahrheitswert."));
    case fftInteger:
    case fftAufzaehlung:
    case fftReferenz: {
        qint64 value = 0;
        if (!TryInt64(text, value))
            throw EConvertError(Quoted(text) + QStringLiteral(" ist keine gültige Ganzzahl."));
        return QVariant::fromValue<qlonglong>(value);
    }
    case fftDezimal: {
        double value = 0;
        if (!TryStrToFloatGerman(text, value) || !std::isfinite(value))
            throw EConvertError(Quoted(text) + QStringLiteral(" ist keine gültige Dezimalzahl."));
        return value;
    }
    case fftDatum: {
        TDateTime value;
        if (!TDateTime::TryParseGermanDate(text, value))
            throw EConvertError(Quoted(text) + QStringLiteral(" ist kein gültiges Datum."));
        return value.ToDate().toString(QStringLiteral("yyyy-MM-dd"));
    }
    case fftUnbekannt:
    case fftString:
    case fftRefUndString:
        break;
    }
    return text;
}

QString TFilterKlausel::GetOriginalFilter(int cFilterIx, bool isForFilter, TFilterParams* params) const {
    if (IsEmpty())
        return {};
    const QString attribut = TFilter::FindEigenschaftsWert(FFeldname);
    if (!attribut.isEmpty())
        return AttributFilter(cFilterIx, isForFilter, attribut, params);
    const QString F = TFilter::FldInOrigFld(FFeldname);
    if (F.isEmpty())
        return {};
    const TOperation op = FVergleich;
    const QString V = QLatin1Char(':') + WertParam(cFilterIx);

    if (F == kFormel) {
        const QString sqlOp = CompareOp(op);
        if (sqlOp.isEmpty())
            return {};
        AddParam(params, WertParam(cFilterIx), SQLWert(FInhalt));
        const QString cmp = QStringLiteral(" %1 %2 AND (ErstEinschuljahr > 0)").arg(sqlOp, V);
        return QStringLiteral("IF(EXTRACT(MONTH FROM CURDATE()) >= 8, "
                              "(EXTRACT(YEAR FROM CURDATE()) - ErstEinschuljahr + 1)%1, "
                              "(EXTRACT(YEAR FROM CURDATE()) - ErstEinschuljahr)%1)")
            .arg(cmp);
    }

    const bool datum = FFeldTyp == fftDatum;
    QString P;
    switch (op) {
    case opGleich:
    case opGroesserAls:
    case opGroesserGleich:
        P = QStringLiteral("( %1 %2 %3 AND %1 IS NOT NULL)").arg(F, CompareOp(op), V);
        break;
    case opKleinerAls:
    case opKleinerGleich:
    case opUngleich:
        if (datum)
            P = QStringLiteral("( %1 %2 %3 AND ( %1 IS NOT NULL) AND (%1 > '1900-01-01'))").arg(F, CompareOp(op), V);
        else
            P = QStringLiteral("( %1 %2 %3 AND %1 IS NOT NULL)").arg(F, CompareOp(op), V);
        break;
    case opBeginntMit:
    case opEnthaelt:
        if (datum)
            return {};
        P = QStringLiteral("( %1 LIKE %2 AND %3 IS NOT NULL)")
                .arg(IsTextType(FFeldTyp) ? AusgeschriebenSpalte(F) : F, V, F);
        break;
    case opLeer:
        if (datum)
            P = QStringLiteral("( %1 IS NULL OR %1 <= '1900-01-01')").arg(F);
        else if (IsTextType(FFeldTyp))
            // As text, so that a number column classified as text raises no conversion error in a strict session
            // (the filter scripts write their results into temporary tables).
            P = QStringLiteral("( %1 IS NULL OR CAST(%1 AS CHAR) = '')").arg(F);
        else
            P = QStringLiteral("( %1 IS NULL)").arg(F);
        break;
    case opNichtLeer:
        if (datum)
            P = QStringLiteral("(NOT ( %1 IS NULL OR %1 <= '1900-01-01'))").arg(F);
        else if (IsTextType(FFeldTyp))
            P = QStringLiteral("(NOT ( %1 IS NULL OR CAST(%1 AS CHAR) = ''))").arg(F);
        else
            P = QStringLiteral("(NOT ( %1 IS NULL))").arg(F);
        break;
    case opOhne:
        return {};
    }

    // The value of the general form; the special forms below may replace it.
    QVariant wert;
    if (IsPattern(op))
        wert = Pattern(op, FInhalt, IsTextType(FFeldTyp));
    else if (!CompareOp(op).isEmpty())
        wert = SQLWert(FInhalt);
    if (FFeldTyp == fftAufzaehlung && wert.isValid() && F.endsWith(kGeschlecht))
        wert = GeschlechtText(wert.toLongLong());

    if (F == kProfil) {
        // A year record has a first and a second profile: either may match.
        if (op == opUngleich) {
            P = QStringLiteral("(((ja.ProfilID <> %1) OR ja.ProfilID IS NULL) AND ((ja.Profil2ID <> %1) OR "
                               "ja.Profil2ID IS NULL) AND NOT (ja.ProfilID IS NULL AND ja.Profil2ID IS NULL))")
                    .arg(V);
        } else if (op == opGleich || op == opNichtLeer || op == opLeer) {
            QString R2 = P;
            R2.replace(QLatin1String("ProfilID"), QLatin1String("Profil2ID"));
            // Parenthesised as a whole, so that the joining AND of the filter cannot split it.
            P = QStringLiteral("(( %1 ) %2 ( %3 ))")
                    .arg(P, op == opLeer ? QStringLiteral("AND") : QStringLiteral("OR"), R2);
        }
    } else if (F == kSonderpaed && (op == opGleich || op == opEnthaelt || op == opUngleich)) {
        qint64 id = 0;
        QString name;
        if (TryInt64(FInhalt, id) && FilterEnvironment()->FindSonderpaedBezeichnung(id, name)) {
            // The entries of one year record are one comma list; the quoted list matches one whole element.
            if (op == opEnthaelt) {
                P = QStringLiteral("(spae.SonderpaedBedarf LIKE %1 AND spae.SonderpaedBedarf IS NOT NULL)").arg(V);
                wert = QLatin1Char('%') + LikeEscape(name) + QLatin1Char('%');
            } else {
                P = op == opGleich
                        ? QStringLiteral("(spae.QuotedSonderpaedBedarf LIKE %1 AND spae.SonderpaedBedarf IS NOT NULL)")
                        : QStringLiteral("(spae.QuotedSonderpaedBedarf not LIKE %1 OR spae.SonderpaedBedarf IS NULL)");
                P = P.arg(V);
                wert = QLatin1Char('%') + LikeEscape(ServerQuoted(name)) + QLatin1Char('%');
            }
        }
    }
    if (wert.isValid())
        AddParam(params, WertParam(cFilterIx), wert);

    const QString E = TFilter::GetSQLWhere(FFeldname);
    if (!E.isEmpty() && op != opLeer)
        P = QStringLiteral("(( %1 ) %2)").arg(P, E);
    return P;
}

QString TFilterKlausel::AttributFilter(int cFilterIx, bool isForFilter, const QString& name,
                                       TFilterParams* params) const {
    const TOperation op = FVergleich;
    const bool text = FFeldTyp == fftString;
    const QString C = QLatin1Char(':') + WertParam(cFilterIx);
    // Attribute values are stored as text; a Boolean is stored as True or False.
    const QString wert = FFeldTyp == fftBoolean
                             ? (FInhalt == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False"))
                             : FInhalt;
    QString opPart;
    bool withValue = true;
    if (IsPattern(op)) {
        opPart = QStringLiteral("Like ") + C; // the value spelt out as the pattern is, below
    } else if (!CompareOp(op).isEmpty()) {
        opPart = CompareOp(op) + QLatin1Char(' ') + C;
    } else {
        withValue = false;
        if (op == opLeer)
            opPart = text ? QStringLiteral("= ''") : (isForFilter ? QString() : QStringLiteral("is Null"));
        else if (op == opNichtLeer)
            opPart = text ? QStringLiteral("<> ''") : (isForFilter ? QString() : QStringLiteral("is not null"));
    }
    if (opPart.isEmpty())
        return {};

    const QString A = QLatin1Char(':') + AttributParam(cFilterIx);
    const QString A2 = QLatin1Char(':') + AttributRauteParam(cFilterIx);
    QString P;
    if (isForFilter) {
        const QString T = AttributTypAlias(cFilterIx);
        const QString W = AttributWertAlias(cFilterIx);
        const QString value = QStringLiteral("IF(not %1.Wert is null, %1.Wert, %2.VorgabeWert )").arg(W, T);
        P = QStringLiteral("(%1 %2)").arg(IsPattern(op) && text ? AusgeschriebenSpalte(value) : value, opPart);
    } else {
        const QString value =
            QStringLiteral("IfNull( (Select Wert from attributwert aw left outer join attributtyp at on at.id = "
                           "aw.typID where (at.Deleted = false) and (at.Bezeichnung = %1 or at.Bezeichnung = %2 ) and "
                           "SchuelerID = p.id), (Select vorgabewert from attributtyp where (Deleted = false) and "
                           "(Bezeichnung = %1 or Bezeichnung = %2) ) )")
                .arg(A, A2);
        P = QStringLiteral("( Select %1 %2 )").arg(IsPattern(op) && text ? AusgeschriebenSpalte(value) : value, opPart);
    }
    AddParam(params, AttributParam(cFilterIx), name);
    AddParam(params, AttributRauteParam(cFilterIx), name + QLatin1Char('#'));
    if (withValue)
        AddParam(params, WertParam(cFilterIx), IsPattern(op) ? QVariant(Pattern(op, wert, text)) : QVariant(wert));
    return P;
}
