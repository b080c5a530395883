// The addressee names of the report view's letters for guardians whose surnames the database's collation takes for
// one (Oelberg and Ölberg, Weiß and Weiss): each is greeted with the surname as spelt, as two different surnames
// are; one surname spelt alike is still named once, after both first names.
#include "ReportsTestSupport.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/ReportDatenModul.h"
#include "support/AwkwardStoredData.h"

#include <gtest/gtest.h>

#include <map>

namespace verko::test {
namespace {

TEST(SerienbriefAnredeNamenTest, SurnamesSpeltApartAreNamedApart) {
    TestDatabase db;
    awkward::Klasse(db);
    awkward::SeltsameKlasse(db);
    // A second pair who share one surname spelt alike, for the rule's other side: the parents of the Oz pupil.
    db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1290, 'Elif', 'Oz', 'w'), "
                           "(1291, 'Can', 'Oz', 'm')"));
    db.Exec(QStringLiteral("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) VALUES "
                           "(1290, 1, 1, 0), (1291, 1, 1, 0)"));
    db.Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
                           "(1390, 1109, 1290), (1391, 1109, 1291)"));
    ReportFilterEnvironment environment;
    TFilter filter;
    filter.SetMitAbgaengern(true);
    TReportDatenModul modul{[&db] { return SqlParamsFor(db); }};
    modul.SetFilterD(&filter);
    modul.OpenVerkoSQLView(false, false);

    std::map<QString, QString> namen;
    for (TSqlQuery& q = modul.qryVerko(); !q.Eof(); q.Next())
        namen[q.FieldAsString(QStringLiteral("JahrgangsdatenId"))] =
            q.FieldAsString(QStringLiteral("SerienbriefAnredeNamen"));
    const struct {
        const char* jahrgangsdaten;
        const char* namen;
    } faelle[] = {
        {"5105", "Ute Oelberg und Kai Ölberg"},
        {"5106", "Eva Weiß und Tim Weiss"},
        {"5109", "Elif und Can Oz"},
        {"5107", "Mary O\"Neil"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(namen[QString::fromLatin1(f.jahrgangsdaten)], QString::fromUtf8(f.namen)) << f.jahrgangsdaten;
}

} // namespace
} // namespace verko::test
