// The stored-filter table of the report data module on the test server: opened on a closed session, rows
// located, read, written, appended and deleted, closed again by its user.
#include "ReportsTestSupport.h"
#include "base/Exception.h"
#include "db/SqlTestConnection.h"
#include "reports/ReportDatenModul.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(FilterTabelle, RowAccessOnTheModulesSession) {
    TestDatabase db;
    db.Exec(QStringLiteral("INSERT INTO filter (Id, Bezeichnung, Text) VALUES (1, 'Fahrschüler', '<a/>'), "
                           "(2, 'fahrschüler', '<b/>'), (3, 'Mädchen', '<c/>')"));
    TReportDatenModul modul([&db] { return SqlParamsFor(db); });
    TFilterTabelle& table = modul.tblFilter();
    EXPECT_THROW(table.Text(), Exception); // closed

    table.Open();
    EXPECT_TRUE(modul.MyConnection().Connected());
    EXPECT_EQ(table.Bezeichnungen(), (QStringList{"Fahrschüler", "fahrschüler", "Mädchen"}));
    // Located by the exact name.
    ASSERT_TRUE(table.Locate(QStringLiteral("fahrschüler")));
    EXPECT_EQ(table.Text(), QStringLiteral("<b/>"));
    EXPECT_FALSE(table.Locate(QStringLiteral("FAHRSCHÜLER")));
    EXPECT_EQ(table.Bezeichnung(), QStringLiteral("fahrschüler"));

    // Written as given, read back as stored, also after a new open.
    const QString text = QStringLiteral("<filter Name=\"Ä'\\\"/>\r\n\u00ff");
    table.SetText(text);
    table.Append(QStringLiteral("Neu"), QStringLiteral("<d/>"));
    EXPECT_EQ(table.Bezeichnung(), QStringLiteral("Neu"));
    ASSERT_TRUE(table.Locate(QStringLiteral("Mädchen")));
    table.Delete();
    table.Close();
    modul.MyConnection().Disconnect();
    EXPECT_FALSE(table.Active());

    table.Open();
    EXPECT_EQ(table.Bezeichnungen(), (QStringList{"Fahrschüler", "fahrschüler", "Neu"}));
    ASSERT_TRUE(table.Locate(QStringLiteral("fahrschüler")));
    EXPECT_EQ(table.Text(), text);
    ASSERT_TRUE(table.Locate(QStringLiteral("Neu")));
    EXPECT_EQ(table.Text(), QStringLiteral("<d/>"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM filter WHERE Bezeichnung = 'Mädchen'")).toInt(), 0);

    // A row another workstation deleted in the meantime is not reported as written.
    db.Exec(QStringLiteral("DELETE FROM filter WHERE Bezeichnung = 'Neu'"));
    EXPECT_THROW(table.SetText(QStringLiteral("<e/>")), Exception);
    table.Close();
}

} // namespace
} // namespace verko::test
