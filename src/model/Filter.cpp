/*
 * Keeps the state of a four-clause filter, puts it into words, translates catalogue fields into
 * SQL names and hands the clause values to a query. OpenFilterSQL shows the whole path: the script
 * is set first, because BindParams asks the query which names it holds, then the filter's and the
 * caller's values are bound, and the query is opened. Params gathers those values by running the
 * condition builder, so names and values come from the same code as the SQL.
 */
#include "model/Filter.h"

#include "base/Exception.h"
#include "db/SqlQuery.h"
#include "model/TempFieldDefs.h"

#include <QtCore/QMetaType>
#include <algorithm>

TFilter::TFilter(tFilterOrt filterOrt) : FFilterOrt(filterOrt) {
    Clear();
}

void TFilter::Clear() {
    for (TFilterKlausel& klausel : FKlauseln)
        klausel.Clear();
    FUnd = true;
    FMitAbgaengern = false;
}

TFilterKlausel& TFilter::GetFilterKlausel(int index) {
    if (index < 0 || index >= Count())
        throw ERangeError(QStringLiteral("Zu viele Filterklauseln"));
    return FKlauseln[std::size_t(index)];
}

const TFilterKlausel& TFilter::GetFilterKlausel(int index) const {
    // Shares the range check of the other overload, which changes nothing in the filter, so
    // casting const away does no harm.
    return const_cast<TFilter*>(this)->GetFilterKlausel(index);
}

QString TFilter::GetOpName(TOperation op) {
    // Indexed by the numeric value of TOperation, so the order here must follow the enumeration;
    // the eleven names cover 0 to 10.
    static const char16_t* const names[] = {u"",
                                            u"ist gleich",
                                            u"beginnt mit",
                                            u"enthält",
                                            u"ist größer als",
                                            u"ist kleiner als",
                                            u"ist größer gleich",
                                            u"ist kleiner gleich",
                                            u"ist ungleich",
                                            u"ist leer",
                                            u"ist nicht leer"};
    const int index = int(op);
    if (index < 0 || index >= int(std::size(names)))
        throw ERangeError(QStringLiteral("Unbekannter Vergleich für Filter"));
    return QString::fromUtf16(names[index]);
}

QString TFilter::Beschreibung() const {
    QString text;
    for (const TFilterKlausel& klausel : FKlauseln) {
        if (klausel.IsEmpty())
            continue;
        // The text is empty only until the first used clause is written, so skipped clauses leave
        // no stray joining word.
        if (!text.isEmpty())
            text += FUnd ? QStringLiteral(" UND ") : QStringLiteral(" ODER ");
        text += klausel.Feldname() + QLatin1Char(' ') + GetOpName(klausel.Vergleich());
        if (!klausel.AnzeigeWert().isEmpty())
            text += QLatin1Char(' ') + klausel.AnzeigeWert();
    }
    return text;
}

QString TFilter::FindEigenschaftsWert(const QString& feldname) {
    const qsizetype quote = feldname.indexOf(QLatin1Char('"'));
    if (quote < 0)
        return {};
    const QString rest = feldname.mid(quote + 1);
    // Cuts the closing quote: Eigenschaft: "Hobby" leaves Hobby. The test for empty matters when
    // the name ends at its first quote, as chopped may not remove more characters than there are.
    return rest.isEmpty() ? QString() : rest.chopped(1);
}

QString TFilter::FldInOrigFld(const QString& feldname) {
    if (feldname.isEmpty())
        return {};
    const TTempFieldDef* def = FindTempFieldDef(feldname);
    if (!def)
        return {};
    // Such a name is a marker, not a column: TFilterKlausel compares _formel1_ as a whole, and a
    // prefix would break that match.
    if (def->srcFld.startsWith(u'_'))
        return def->srcFld.toString();
    if (def->Prefix.isEmpty())
        return def->srcFld.toString();
    // Prefix ja and source field ProfilID give ja.ProfilID when there is no alias; otherwise the
    // alias follows the dot.
    return def->Prefix.toString() + QLatin1Char('.') +
           (def->srcAlias.isEmpty() ? def->srcFld.toString() : def->srcAlias.toString());
}

QString TFilter::GetSQLWhere(const QString& feldname) {
    if (feldname.isEmpty())
        return {};
    const TTempFieldDef* def = FindTempFieldDef(feldname);
    if (!def || def->strWhere.isEmpty())
        return {};
    QString where = def->strWhere.toString();
    // Both placeholder spellings receive the same prefix, so with ja the text "%0:s.Id = %s.Id"
    // becomes "ja.Id = ja.Id".
    const QString prefix = def->Prefix.toString();
    where.replace(QLatin1String("%0:s"), prefix).replace(QLatin1String("%s"), prefix);
    return where;
}

TFilterParams TFilter::Params() const {
    // The list and the report forms name the same values, but an attribute clause on "ist leer" names its
    // attribute only in the report form.
    TFilterParams all;
    FeldConditions(true, &all);
    FeldConditions(false, &all);
    TFilterParams params;
    // A clause that works in both forms delivers its names twice, for example Filter0Wert; the
    // first one is kept.
    for (TFilterParam& param : all) {
        const bool known =
            std::any_of(params.begin(), params.end(), [&](const TFilterParam& p) { return p.Name == param.Name; });
        if (!known)
            params.push_back(std::move(param));
    }
    return params;
}

void BindFilterParam(TSqlQuery& query, const TFilterParam& param) {
    const QVariant& value = param.Value;
    // Tested before the type, because a null QVariant can still carry one and would then be bound
    // as 0 or empty text.
    if (value.isNull()) {
        query.SetParamIsNull(param.Name);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        query.SetParamAsBoolean(param.Name, value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        query.SetParamAsInt64(param.Name, value.toLongLong());
        break;
    case QMetaType::Double:
        query.SetParamAsFloat(param.Name, value.toDouble());
        break;
    // Takes text and whatever has no case above; date clauses also arrive here, as yyyy-MM-dd
    // strings from SQLWert.
    default:
        query.SetParamAsString(param.Name, value.toString());
        break;
    }
}

void TFilter::BindParams(TSqlQuery& query) const {
    for (const TFilterParam& param : Params()) {
        // Params covers the list and the report form together, so it can hold names that this
        // query's text does not use.
        if (query.HasParam(param.Name))
            BindFilterParam(query, param);
    }
}

void TFilter::OpenFilterSQL(TSqlQuery& query, tFilterBereich cBereich, const TFilterParams& listParams) const {
    query.SetSQL(BuildFilterSQL(cBereich));
    BindParams(query);
    // Bound without the HasParam test, so the caller should pass only names that the script of
    // this list kind uses.
    for (const TFilterParam& param : listParams)
        BindFilterParam(query, param);
    query.Open();
}
