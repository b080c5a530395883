/*
 * Looks up the column values that match a typed text, for two kinds of caller: one gets a plain
 * string list, the other pairs of value and person name. Both pass a minimum-length check, then
 * the cache check, then Suchen, which fills the result fields they copy from. A successful search
 * with names turns the cache on; a change of table, field or search text turns it off.
 */
#include "model/DistinctItems.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/Options.h"

TDistinctItems::TDistinctItems() : FSource(&CurrentDirectConnectionParams) {}

TDistinctItems::~TDistinctItems() = default;

void TDistinctItems::SetTable(const QString& value) {
    // Compared before the assignment, so setting the same table again keeps the cached result.
    if (value != FTable)
        FFromCache = false;
    FTable = value;
}

void TDistinctItems::SetFieldname(const QString& value) {
    if (value != FFieldname)
        FFromCache = false;
    FFieldname = value;
}

void TDistinctItems::SetSuchstring(const QString& value) {
    if (value != FSuchstring)
        FFromCache = false;
    FSuchstring = value;
}

QString TDistinctItems::Hervorheben(const QString& wert, const QString& suchstring) {
    // A value that matched only without regard to case has no exact occurrence: nothing before the text, and
    // the rest behind as many characters as the text has.
    const qsizetype at = std::max<qsizetype>(wert.indexOf(suchstring), 0);
    // The three-argument arg() fills the places in one pass, so a "%1" inside a value stays as it
    // is. For "Meier" and "ei", at is 1: "M", the coloured "ei", then "er".
    return QStringLiteral("%1<font color=\"#ff0000\">%2</font>%3")
        .arg(wert.left(at), suchstring, wert.mid(at + suchstring.size()));
}

bool TDistinctItems::ZuKurz(const QString& suchstring) {
    if (suchstring.size() >= Options().SuchstringMindestlaenge())
        return false;
    // Goes through the setter, so the cached result of a longer text is dropped and typing that
    // text again searches anew.
    SetSuchstring(QString());
    return true;
}

bool TDistinctItems::AusCache(const QString& suchstring) const {
    return FFromCache && suchstring == FSuchstring;
}

bool TDistinctItems::Suchen(const QString& sql, bool mitNamen, IUserInteraction& ui) {
    // Emptied before connecting, so after a failure the lists hold at most rows of this search.
    FItems.clear();
    FItemsHervorgehoben.clear();
    FNamen.clear();
    try {
        // The source is asked inside the try, so its exceptions are reported like those of the
        // connection. The query is declared after the connection and is therefore destroyed before
        // it.
        std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(FSource());
        TSqlQuery query(*connection);
        query.SetSQL(sql);
        query.SetParamAsString(QStringLiteral("suchstring"), QLatin1Char('%') + FSuchstring + QLatin1Char('%'));
        query.Open();
        for (; !query.Eof(); query.Next()) {
            const QString wert = query.FieldValueByIndex(0).toString();
            FItems << wert;
            if (mitNamen)
                FNamen << query.FieldAsString(QStringLiteral("Name"));
            else
                FItemsHervorgehoben << Hervorheben(wert, FSuchstring);
        }
        return true;
    } catch (const std::exception& e) {
        ui.Inform(QString(), QStringLiteral("Fehler beim Verbinden: ") + ExceptionText(e));
        return false;
    }
}

int TDistinctItems::FindItems(const QString& suchstring, QStringList& ziel, IUserInteraction& ui) {
    if (ZuKurz(suchstring)) {
        ziel.clear();
        return 0;
    }
    if (AusCache(suchstring)) {
        ziel = FItems;
        return int(ziel.size());
    }
    SetSuchstring(suchstring);
    const QString sql = QStringLiteral("select distinct %1 from %2 where %1 like :suchstring").arg(FFieldname, FTable);
    Suchen(sql, false, ui);
    ziel = FItemsHervorgehoben;
    return int(ziel.size());
}

int TDistinctItems::FindItems(const QString& suchstring, std::vector<TDistinctItem>& ziel, IUserInteraction& ui) {
    ziel.clear();
    if (ZuKurz(suchstring))
        return 0;
    if (!AusCache(suchstring)) {
        // Must come before Suchen, which binds FSuchstring and takes no search text of its own.
        SetSuchstring(suchstring);
        // Another table than "person" is paired with the person of the same identifier, the one join that gives
        // each value a person.
        const QString von = FTable.compare(QLatin1String("person"), Qt::CaseInsensitive) == 0
                                ? FTable
                                : QStringLiteral("%1 join person on person.id = %1.id").arg(FTable);
        // distinct covers the pair: a value shared by two persons with different names comes back
        // once with each name.
        const QString sql = QStringLiteral("select distinct %1, concat_ws(', ', nachname, rufname) as Name from %2 "
                                           "where %1 like :suchstring order by %1")
                                .arg(FFieldname, von);
        // Set only after success, so the same text is searched again after a failure.
        if (Suchen(sql, true, ui))
            FFromCache = true;
    }
    // value(i) gives an empty name where FNamen is shorter than FItems.
    for (int i = 0; i < FItems.size(); ++i)
        ziel.push_back({FItems[i], FNamen.value(i)});
    return int(ziel.size());
}

TDistinctItems& DistinctItems() {
    static TDistinctItems items;
    return items;
}
