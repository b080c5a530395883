/*
 * Answers column lookups from a map filled by the test, behind the interface the export rules read
 * their rows through. Each lookup by name passes through Find, and FieldText formats what
 * FieldValue returns. The cursor calls do nothing and Eof stays false, so code that loops until
 * Eof would never finish on this row.
 */
#pragma once
// One row of the report view written in the test, for the CSV and photo-export rules without a server.
#include "base/Exception.h"
#include "base/ViewValueText.h"
#include "reports/ReportDaten.h"

#include <QtCore/QVariant>
#include <map>

namespace verko::test {

class ExportTestZeile : public IReportDaten {
public:
    ExportTestZeile() = default;
    ExportTestZeile(std::initializer_list<std::pair<const QString, QVariant>> werte) : Werte(werte) {}

    bool Active() const override { return true; }
    void Open() override {}
    void Close() override {}
    void First() override {}
    void Next() override {}
    bool Eof() const override { return false; }
    // 0 says only that the column exists, not where it stands.
    int FieldIndex(const QString& name) const override { return Find(name) == Werte.end() ? -1 : 0; }
    QVariant FieldValue(const QString& name) const override {
        const auto it = Find(name);
        if (it == Werte.end())
            throw Exception(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
        return it->second;
    }
    QString FieldText(const QString& name) const override { return ViewValueText(FieldValue(name)); }

    std::map<QString, QVariant> Werte;

private:
    // A linear scan, because the map's own find would distinguish upper and lower case.
    std::map<QString, QVariant>::const_iterator Find(const QString& name) const {
        for (auto it = Werte.begin(); it != Werte.end(); ++it) {
            if (it->first.compare(name, Qt::CaseInsensitive) == 0)
                return it;
        }
        return Werte.end();
    }
};

} // namespace verko::test
