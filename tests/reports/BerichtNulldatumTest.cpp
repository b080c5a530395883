// A birth date that older databases stored as a zero date (the server's 0000-00-00 and the Windows world's
// 1899-12-30) prints empty in the shipped templates: the certificate leaves out its "geboren am" clause, the class
// list leaves the cell empty, and no page shows "30.12.1899".
#include "ReportsTestSupport.h"
#include "support/AwkwardStoredData.h"

#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/BerichtEngine.h"
#include "reports/BerichtVorlage.h"
#include "reports/PageModel.h"
#include "reports/ReportDatenModul.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

class BerichtNulldatumTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR);
        awkward::Klasse(db);
        awkward::SeltsameKlasse(db);
        awkward::Epochendatum(db);
        modul.SetFilterD(&filter);
    }

    // Every text the template prints for the pupils 1103 (0000-00-00), 1141 (1899-12-30) and 1101 (a real date).
    QStringList Texte(const QString& vorlage) {
        modul.SetTempTablesExists(false);
        modul.SetVerkoLeser(QStringList());
        modul.SetBerichtsFilter(QString());
        modul.SetSortFields(QString());
        modul.OpenVerkoSQLView(true, true);
        modul.SetBerichtsFilter(QStringLiteral(" (p.Id IN (1101, 1103, 1141)) "));
        modul.OpenVerkoSQLView(false, true);
        TPageModel seiten;
        TReportEngine(modul).Prepare(
            TReportTemplate::LoadFromFile(QDir(QStringLiteral(VERKO_BERICHTE_DIR)).filePath(vorlage)), seiten);
        QStringList texte;
        for (int i = 0; i < seiten.Count(); ++i)
            texte << seiten.Page(i).Texts();
        return texte;
    }

    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
};

TEST_F(BerichtNulldatumTest, AZeroBirthDatePrintsEmpty) {
    const QStringList bescheinigung = Texte(QStringLiteral("Texte/Schulbesuchsbescheinigung.fr3"));
    // The certificate leaves out the clause of a birth date that prints empty.
    const struct {
        const char* name;
        const char* satz;
    } faelle[] = {
        {"Lena Leer", "dass Lena Leer, geboren am 01.03.2013, im Schuljahr"},
        {"Otto Nulldatum", "dass Otto Nulldatum, im Schuljahr"},
        {"Vera Epoche", "dass Vera Epoche, im Schuljahr"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(
            bescheinigung.filter(QStringLiteral("hiermit bescheinigen wir")).filter(QString::fromUtf8(f.satz)).size(),
            1)
            << f.name << "\n"
            << bescheinigung.join(QLatin1Char('\n')).toStdString();

    const QStringList liste = Texte(QStringLiteral("Schülerlisten/Klassenliste.fr3"));
    EXPECT_TRUE(liste.contains(QStringLiteral("01.03.2013"))) << liste.join(QLatin1Char('\n')).toStdString();
    for (const QStringList& texte : {bescheinigung, liste})
        EXPECT_TRUE(texte.filter(QStringLiteral("1899")).isEmpty()) << texte.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace verko::test
