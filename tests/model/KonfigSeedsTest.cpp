// The built-in field lists and photo file-name configurations a new database brings, read back through the
// settings store as the dialogs and the photo export read them.
#include "db/SqlTestConnection.h"
#include "model/Config.h"
#include "model/ConfigHelper.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Reads the configuration rows that a new test database already holds; nothing is inserted first.
// One tConfig returns the name lists and the entries behind each name, and a TConfigHelper on that
// same store turns the selected photo entry into typed values. The last part deletes each list,
// writes it back through another store and compares a dump of konfig taken before with one taken
// after.
TEST(KonfigSeedsTest, TheBuiltInFieldListsAndPhotoConfigurationsReadBack) {
    TestDatabase db;
    tConfig store(SqlParamsFor(db), nullptr);

    EXPECT_EQ(
        store.GetAsStringList(QStringLiteral("FldList")),
        QStringList({QStringLiteral("Schülerbeförderung-Export"), QStringLiteral("Verkehrsgemeinschaft-Dallmoor")}));
    EXPECT_EQ(store.GetAsStringList(QStringLiteral("FldList_Schülerbeförderung-Export")),
              QStringList({"SchulformKuerzel", "GruppeBezeichnung", "SchuelerNachname", "SchuelerRufname",
                           "SchuelerGeburtsdatum", "SchuelerStrasse", "SchuelerPLZ", "SchuelerOrtsname",
                           "SchuelerOrtsteil", "SchuelerOPNV"}));
    EXPECT_EQ(store.GetAsStringList(QStringLiteral("FldList_Verkehrsgemeinschaft-Dallmoor")),
              QStringList({"SchuelerNachname", "SchuelerRufname", "SchuelerGeburtsdatum", "SchuelerStrasse",
                           "SchuelerPLZ", "SchuelerOrtsname", "GruppeBezeichnung"}));

    EXPECT_EQ(store.GetAsStringList(QStringLiteral("FotoFilename")),
              QStringList({QStringLiteral("Standard"), QStringLiteral("Verkehrsgemeinschaft-Dallmoor")}));
    EXPECT_EQ(store.GetAsStringList(QStringLiteral("FotoFilename_Standard")),
              QStringList({"SchuelerNachname", "SchuelerRufname", "Trennzeichen=\"-\"", "DatumFormat=\"dd.mm.yyyy\"",
                           "Ausblenden=\"False\""}));
    EXPECT_EQ(store.GetAsStringList(QStringLiteral("FotoFilename_Verkehrsgemeinschaft-Dallmoor")),
              QStringList({"SchuelerNachname", "SchuelerRufname", "SchuelerGeburtsdatum", "Trennzeichen=\"_\"",
                           "DatumFormat=\"yyyymmdd\"", "Ausblenden=\"False\""}));
    // The selection holds the full key with its prefix, while the FotoFilename list holds bare
    // names; the helper below returns the bare "Standard".
    EXPECT_EQ(store.GetAsString(QStringLiteral("FotoFilename_Selected")), QStringLiteral("FotoFilename_Standard"));

    // The photo export's view of the selected configuration.
    TConfigHelper helper(store);
    EXPECT_EQ(helper.GetFotoFileNameDesc(), QStringLiteral("Standard"));
    // The quotes belong to the stored text only: Trennzeichen="-" comes back as the single
    // character '-'.
    EXPECT_EQ(helper.GetTrennzeichen(), QLatin1Char('-'));
    EXPECT_EQ(helper.GetDatumFormat(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_FALSE(helper.GetAusblenden());

    // Each seed is stored as the store itself writes it: a value written back unchanged keeps its row.
    const QString rows = QStringLiteral("SELECT GROUP_CONCAT(Eigenschaft, '|', WertString, '|', IFNULL(WertLong, '') "
                                        "ORDER BY Eigenschaft SEPARATOR '\n') FROM konfig");
    // IFNULL keeps rows without a WertLong in the dump, because GROUP_CONCAT skips a row when one
    // of its arguments is NULL.
    const QString before = db.Scalar(rows).toString();
    tConfig writer(SqlParamsFor(db), nullptr);
    for (const char* key : {"FldList", "FldList_Schülerbeförderung-Export", "FldList_Verkehrsgemeinschaft-Dallmoor",
                            "FotoFilename", "FotoFilename_Standard", "FotoFilename_Verkehrsgemeinschaft-Dallmoor"}) {
        const QString name = QString::fromUtf8(key);
        const QStringList value = writer.GetAsStringList(name);
        // The value has to be read before this delete, as it is the only copy to write back.
        writer.Delete(name);
        // A store opened after the delete does the writing, so nothing the writer object may still
        // hold can influence the result.
        tConfig fresh(SqlParamsFor(db), nullptr);
        fresh.SetAsStringList(name, value);
    }
    EXPECT_EQ(db.Scalar(rows).toString(), before);
}

} // namespace
} // namespace verko::test
