/*
 * Holds the rows of table `filter` in memory with a cursor, FRow, for the current one. Open loads
 * the rows, Close drops them, and reading or changing a row goes through Current, which insists on
 * an open table and a valid cursor. Writes run their SQL first and change the rows in memory
 * afterwards, so an exception from the statement leaves these as they were.
 */
#include "reports/FilterTabelle.h"

#include "base/Exception.h"
#include "db/SqlQuery.h"
#include "reports/ReportConnection.h"

void TFilterTabelle::Open() {
    FConnection.EnsureConnected();
    TSqlQuery query(FConnection.Connection());
    query.SetSQL(QStringLiteral("SELECT Id, Bezeichnung, Text FROM filter ORDER BY Id"));
    query.Open();
    // Cleared only after the query has opened: an exception before this point keeps the earlier
    // rows and cursor.
    FRows.clear();
    for (; !query.Eof(); query.Next())
        FRows.push_back({query.FieldAsInt64(QStringLiteral("Id")), query.FieldAsString(QStringLiteral("Bezeichnung")),
                         query.FieldAsString(QStringLiteral("Text"))});
    // With no rows, position 0 already counts as Eof.
    FRow = 0;
    FActive = true;
}

void TFilterTabelle::Close() {
    FRows.clear();
    FRow = 0;
    FActive = false;
}

void TFilterTabelle::Next() {
    CheckActive();
    // The cursor stops at RecordCount(), one behind the last row, and does not run further.
    if (!Eof())
        ++FRow;
}

bool TFilterTabelle::Locate(const QString& bezeichnung) {
    CheckActive();
    for (int i = 0; i < int(FRows.size()); ++i) {
        // The search runs from the first row whatever the current one is, and the comparison
        // respects case.
        if (FRows[std::size_t(i)].Bezeichnung == bezeichnung) {
            FRow = i;
            return true;
        }
    }
    return false;
}

QStringList TFilterTabelle::Bezeichnungen() const {
    CheckActive();
    QStringList names;
    for (const TRow& row : FRows)
        names << row.Bezeichnung;
    return names;
}

QString TFilterTabelle::Bezeichnung() const {
    return Current().Bezeichnung;
}

QString TFilterTabelle::Text() const {
    return Current().Text;
}

void TFilterTabelle::SetText(const QString& text) {
    // Fetched first, so a closed table or a missing row is reported before any connection is made.
    const TRow& row = Current();
    FConnection.EnsureConnected();
    TSqlQuery query(FConnection.Connection());
    query.SetSQL(QStringLiteral("UPDATE filter SET Text = :Text WHERE Id = :Id"));
    query.SetParamAsString(QStringLiteral("Text"), text);
    query.SetParamAsInt64(QStringLiteral("Id"), row.Id);
    // The Id comes from the last load, so the row may be gone by now; any count other than 1
    // raises the exception before the copy in memory changes.
    if (query.ExecSQL() != 1)
        throw Exception(QStringLiteral("Der Filter \"%1\" wurde nicht gefunden.").arg(row.Bezeichnung));
    FRows[std::size_t(FRow)].Text = text;
}

void TFilterTabelle::SetBezeichnungUndText(const QString& bezeichnung, const QString& text) {
    const TRow& row = Current();
    FConnection.EnsureConnected();
    TSqlQuery query(FConnection.Connection());
    query.SetSQL(QStringLiteral("UPDATE filter SET Bezeichnung = :Bezeichnung, Text = :Text WHERE Id = :Id"));
    query.SetParamAsString(QStringLiteral("Bezeichnung"), bezeichnung);
    query.SetParamAsString(QStringLiteral("Text"), text);
    query.SetParamAsInt64(QStringLiteral("Id"), row.Id);
    if (query.ExecSQL() != 1)
        throw Exception(QStringLiteral("Der Filter \"%1\" wurde nicht gefunden.").arg(row.Bezeichnung));
    FRows[std::size_t(FRow)].Bezeichnung = bezeichnung;
    FRows[std::size_t(FRow)].Text = text;
}

void TFilterTabelle::Append(const QString& bezeichnung, const QString& text) {
    CheckActive();
    FConnection.EnsureConnected();
    TSqlQuery query(FConnection.Connection());
    query.SetSQL(QStringLiteral("INSERT INTO filter (Bezeichnung, Text) VALUES (:Bezeichnung, :Text)"));
    query.SetParamAsString(QStringLiteral("Bezeichnung"), bezeichnung);
    query.SetParamAsString(QStringLiteral("Text"), text);
    query.ExecSQL();
    // The new Id must be kept with the row, since later updates and deletes address it by Id. The
    // row goes to the end without a new sort; Refresh restores the order of the query.
    FRows.push_back({query.LastInsertId().toLongLong(), bezeichnung, text});
    FRow = int(FRows.size()) - 1;
}

void TFilterTabelle::Delete() {
    const TRow& row = Current();
    FConnection.EnsureConnected();
    TSqlQuery query(FConnection.Connection());
    query.SetSQL(QStringLiteral("DELETE FROM filter WHERE Id = :Id"));
    query.SetParamAsInt64(QStringLiteral("Id"), row.Id);
    // The count is not checked here, unlike in the updates: a row someone else has already deleted
    // is simply dropped from memory too.
    query.ExecSQL();
    // FRow stays as it is and so points to the following row. Deleting the last of three rows
    // leaves FRow 2 with two rows, which is Eof. `row` is a reference into this vector and must
    // not be used after the erase.
    FRows.erase(FRows.begin() + FRow);
}

void TFilterTabelle::CheckActive() const {
    if (!FActive)
        throw Exception(QStringLiteral("Operation bei geschlossener Datenmenge nicht ausführbar."));
}

const TFilterTabelle::TRow& TFilterTabelle::Current() const {
    // Checked before Eof, because a closed table has no rows either and would otherwise get the
    // wrong message.
    CheckActive();
    if (Eof())
        throw Exception(QStringLiteral("Die Operation ist für eine leere Datenmenge nicht zulässig."));
    return FRows[std::size_t(FRow)];
}
