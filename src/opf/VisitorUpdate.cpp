#include "opf/VisitorUpdate.h"

#include "opf/OpfException.h"
#include "opf/Query.h"

namespace {

thread_local int tMehrzeilig = 0;

// A statement grows to about this size before it is sent: far below the server's packet limit, large enough that
// the round trips no longer count.
constexpr qsizetype kMaxZeichen = 1 << 20;

void CheckStateKept(const TtiVisitor& visitor, const TtiObject& visited, TPerObjectState before) {
    if (visited.ObjectState() != before)
        throw EtiOPFProgrammerException(
            QStringLiteral("%1 changed the state of %2 from %3 before the commit")
                .arg(visitor.ClassName(), visited.AsDebugString(), ObjectStateAsString(before)));
}

// The position just after "VALUES" of "INSERT INTO t (columns) VALUES (...)" rendered, or -1 when the text is not
// of that form (the column list holds no parenthesis, so its first closing one ends it).
qsizetype NachValues(const QString& text) {
    if (!text.trimmed().startsWith(QLatin1String("INSERT INTO "), Qt::CaseInsensitive) ||
        !text.trimmed().endsWith(QLatin1Char(')')))
        return -1;
    const qsizetype zu = text.indexOf(QLatin1Char(')'));
    if (zu < 0 || text.lastIndexOf(QLatin1Char('('), zu) < 0)
        return -1;
    qsizetype i = zu + 1;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (text.mid(i, 6).compare(QLatin1String("VALUES"), Qt::CaseInsensitive) != 0)
        return -1;
    i += 6;
    qsizetype j = i;
    while (j < text.size() && text[j].isSpace())
        ++j;
    return j < text.size() && text[j] == QLatin1Char('(') ? i : -1;
}

} // namespace

TMehrzeiligeInserts::TMehrzeiligeInserts() {
    ++tMehrzeilig;
}

TMehrzeiligeInserts::~TMehrzeiligeInserts() {
    --tMehrzeilig;
}

bool TMehrzeiligeInserts::Aktiv() {
    return tMehrzeilig > 0;
}

void TtiVisitorUpdate::Execute(TtiObject* visited) {
    const TPerObjectState before = visited->ObjectState();
    PrepareStatement();
    FillParams();
    CheckStateKept(*this, *visited, before);
    TtiQuery& query = Query();
    const QString vorlage = query.SQLText();
    if (TMehrzeiligeInserts::Aktiv() && Mehrzeilig() && !vorlage.contains(QLatin1Char(';')) &&
        !vorlage.contains(QLatin1String("DUPLICATE"), Qt::CaseInsensitive)) {
        const QString text = query.SqlQuery().RenderedSQL();
        if (const qsizetype nach = NachValues(text); nach > 0) {
            const QString praefix = text.left(nach);
            const QString zeile = text.mid(nach).trimmed();
            if (praefix != FPraefix || FZeilen.size() + zeile.size() > kMaxZeichen)
                GesammelteSenden();
            FPraefix = praefix;
            if (FAnzahl > 0)
                FZeilen += QLatin1Char(',');
            FZeilen += zeile;
            ++FAnzahl;
            CleanUp();
            CheckStateKept(*this, *visited, before);
            return;
        }
    }
    if (FAnzahl > 0) {
        // The rows collected before go first, in their order; the statement is set again after them.
        GesammelteSenden();
        PrepareStatement();
        FillParams();
    }
    const qint64 rows = query.ExecSQL();
    if (query.SupportsRowsAffected())
        CheckRowsAffected(rows);
    CleanUp();
    CheckStateKept(*this, *visited, before);
}

void TtiVisitorUpdate::GesammelteSenden() {
    if (FAnzahl == 0)
        return;
    TtiQuery& query = Query();
    const qsizetype anzahl = FAnzahl;
    query.SetSQLText(FPraefix + QLatin1Char(' ') + FZeilen);
    FZeilen.clear();
    FAnzahl = 0;
    const qint64 rows = query.ExecSQL();
    if (query.SupportsRowsAffected() && rows != anzahl)
        throw EtiOPFProgrammerException(
            QStringLiteral("%1 stored %2 of %3 rows").arg(ClassName()).arg(rows).arg(anzahl));
}

void TtiVisitorUpdate::CheckRowsAffected(qint64) {}
