// The report view under the strict session mode over property values as a school may have stored them: a value
// that is no number of its property's kind reads as empty in its column, a long text keeps its whole length, and
// every other column and row is what the view holds without the properties.
#include "support/AwkwardStoredData.h"
#include "ReportsTestSupport.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/ReportDatenModul.h"

#include <gtest/gtest.h>

#include <map>

namespace verko::test {
namespace {

class ReportViewStoredPropertyValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        awkward::Klasse(db);
        modul.SetFilterD(&filter);
    }

    // Column -> value of each row of the view ("NULL" for an empty field), by year record.
    std::map<QString, std::map<QString, QString>> Rows() {
        const std::vector<TVerkoSpalte> spalten = modul.VerkoSpalten();
        std::map<QString, std::map<QString, QString>> rows;
        TSqlQuery& q = modul.qryVerko();
        for (q.First(); !q.Eof(); q.Next()) {
            std::map<QString, QString> row;
            for (int i = 0; i < int(spalten.size()); ++i) {
                const QVariant v = q.FieldValueByIndex(i);
                row[spalten[std::size_t(i)].Name] = v.isNull() ? QStringLiteral("NULL") : v.toString();
            }
            rows[row.at(QStringLiteral("JahrgangsdatenId"))] = row;
        }
        return rows;
    }

    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
};

TEST_F(ReportViewStoredPropertyValuesTest, ValuesThatAreNoNumberReadAsEmptyAndTextsKeepTheirLength) {
    filter.SetMitAbgaengern(true);
    modul.OpenVerkoSQLView(false, false);
    const auto ohne = Rows();
    ASSERT_EQ(ohne.size(), 12U);

    awkward::Eigenschaften(db);
    modul.SetTempTablesExists(false);
    ASSERT_NO_THROW(modul.OpenVerkoSQLView(false, false));
    const auto mit = Rows();
    ASSERT_EQ(mit.size(), ohne.size());

    const QString vorgabe = awkward::LangerText() + QStringLiteral(" Vorgabe");
    const struct {
        const char* record;
        const char* anzahl;
        const char* faktor;
        QString notiz;
    } cases[] = {
        {"5001", "NULL", "NULL", vorgabe},               // '' (the stored default of a new property too)
        {"5002", "NULL", "NULL", awkward::LangerText()}, // "ja"
        {"5003", "NULL", "NULL", vorgabe},               // "1.234,5"
        {"5004", "NULL", "NULL", vorgabe},               // beyond int(11); beyond any number
        {"5005", "12", "2.5", vorgabe},                  // the German decimal comma
        {"5006", "-7", "-0.25", vorgabe},                // blanks around a number
        {"5007", "2147483647", "NULL", vorgabe},         // int(11)'s largest; beyond float
        {"5008", "NULL", "1500", vorgabe},               // below int(11); an exponent
        {"5009", "NULL", "NULL", vorgabe},               // no value: the empty default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const auto& row = mit.at(QString::fromLatin1(c.record));
        EXPECT_EQ(row.at(QStringLiteral("EigenschaftAnzahl")), QString::fromLatin1(c.anzahl));
        EXPECT_EQ(row.at(QStringLiteral("EigenschaftFaktor")), QString::fromLatin1(c.faktor));
        EXPECT_EQ(row.at(QStringLiteral("EigenschaftNotiz")), c.notiz);
    }

    // Every other column and row is what the view held before the properties came.
    for (const auto& [record, row] : ohne) {
        SCOPED_TRACE(record.toStdString());
        std::map<QString, QString> andere = mit.at(record);
        for (const char* spalte : {"EigenschaftAnzahl", "EigenschaftFaktor", "EigenschaftNotiz"})
            EXPECT_EQ(andere.erase(QString::fromLatin1(spalte)), 1U);
        EXPECT_EQ(andere, row);
    }
}

} // namespace
} // namespace verko::test
