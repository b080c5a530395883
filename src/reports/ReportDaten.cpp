/*
 * Passes the list report's row operations on to a query owned elsewhere, which must outlive this
 * object; the position and the open state are the query's own, so moving either moves both.
 */
#include "reports/ReportDaten.h"

#include "base/ViewValueText.h"
#include "db/SqlQuery.h"
#include "reports/ReportDatenModul.h"

bool TSqlReportDaten::Active() const {
    return FQuery.Active();
}

void TSqlReportDaten::Open() {
    FQuery.Open();
}

void TSqlReportDaten::Close() {
    FQuery.Close();
}

void TSqlReportDaten::First() {
    FQuery.First();
}

void TSqlReportDaten::Next() {
    FQuery.Next();
}

bool TSqlReportDaten::Eof() const {
    return FQuery.Eof();
}

int TSqlReportDaten::FieldIndex(const QString& name) const {
    return FQuery.FieldIndex(name);
}

QVariant TSqlReportDaten::FieldValue(const QString& name) const {
    return FQuery.FieldValue(name);
}

QString TSqlReportDaten::FieldText(const QString& name) const {
    const int index = FQuery.FieldIndex(name);
    const QVariant value = FQuery.FieldValue(name);
    // The column type decides the form: a tiny integer of length 1 is printed as a truth value,
    // not as a number.
    return ViewValueText(value, index >= 0 && TReportDatenModul::IstWahrheitsSpalte(FQuery.FieldType(index)));
}
