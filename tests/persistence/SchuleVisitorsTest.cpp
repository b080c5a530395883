// The school and its sites on the test server: the one school row with its logo in its own file format, the
// postcode, the guarded update; the sites read, changed and added.
#include "CatalogueDbTest.h"

#include "model/ModelExceptions.h"
#include "model/Schule.h"
#include "model/StandortListe.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

namespace verko::test {
namespace {

// Draws a small image and returns it as a complete file of the given format, built in memory. The
// check reports a format that Qt cannot write here, which would otherwise surface later as a
// puzzling logo error.
QByteArray Encoded(const char* format) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

using SchuleDbTest = CatalogueDbTest;

// The schema holds the school row (Id 1) from the start.
TEST_F(SchuleDbTest, SchoolReadsItsRowAndSavesWhatChanged) {
    Exec("UPDATE schule SET UpdateCount = 4, IdentNummer = '12345', Name = 'Oberschule am See', PLZ = 1067, "
         "Ort = 'Dresden', EMail = 'info@schule.example', AnzahlStandorte = 2, SchulleiterID = 51, "
         "StandardLehrmittelausleiheID = NULL WHERE Id = 1");
    // The row has to be changed before this call, because the school is read when it is asked for.
    // The object stays with AppData.
    TSchule* schule = AppData().Schule();
    // The first number is the row's UpdateCount, the second the one the next save will write.
    // After the save below they move on to 5/6.
    EXPECT_EQ(State(*schule), "posClean 4/5");
    EXPECT_EQ(schule->OID(), TOID(1));
    EXPECT_EQ(schule->Name(), "Oberschule am See");
    EXPECT_EQ(schule->Email(), "info@schule.example");
    // The column holds the number 1067; the text form fills it up to five digits.
    EXPECT_EQ(schule->PLZText(), "01067");
    EXPECT_EQ(schule->AnzahlStandorte(), 2);
    EXPECT_EQ(schule->SchulleiterID(), TOID(51));
    EXPECT_TRUE(schule->StandardLehrmittelausleiheID().IsNull());
    EXPECT_FALSE(schule->HatLogo());

    schule->SetSchultraeger(QStringLiteral("Landkreis"));
    // An OID of 0 stands for no reference and is stored as NULL, not as 0.
    schule->SetSchulleiterID(TOID(0));
    schule->SetEmail(QStringLiteral("sekretariat@schule.example"));
    schule->Save();
    EXPECT_EQ(State(*schule), "posClean 5/6");
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Name, PLZ, EMail, Schultraeger, "
                     "IFNULL(SchulleiterID, 'NULL'), IFNULL(Logo, 'NULL')) FROM schule"),
              "5|Oberschule am See|1067|sekretariat@schule.example|Landkreis|NULL|NULL");
}

TEST_F(SchuleDbTest, LogoKeepsItsOwnFormatThroughSaveAndRead) {
    const struct {
        const char* Format;
        TBildTyp Typ;
        // The first two bytes of the stored file as hex, which show that the column holds the
        // format itself and no converted image.
        const char* Kopf;
    } cases[] = {{"JPG", btJPG, "FFD8"}, {"BMP", btBMP, "424D"}};
    for (const auto& c : cases) {
        const QByteArray bytes = Encoded(c.Format);
        TSchule* schule = AppData().Schule();
        schule->SetLogo(bytes, c.Typ);
        schule->Save();
        EXPECT_EQ(Scalar("SELECT HEX(LEFT(Logo, 2)) FROM schule"), c.Kopf) << c.Format;

        // Drops the loaded objects, so the next access reads from the database. The old pointer
        // must not be used after this, hence the new assignment.
        AppData().Flush();
        schule = AppData().Schule();
        EXPECT_EQ(schule->LogoTyp(), c.Typ) << c.Format;
        // Comparing all bytes rules out that the picture is decoded and encoded again on the way;
        // for JPG that could change the data.
        EXPECT_EQ(schule->Logo(), bytes) << c.Format;
    }
    TSchule* schule = AppData().Schule();
    schule->SetLogo(QByteArray(), btLeer);
    schule->Save();
    EXPECT_EQ(Scalar("SELECT Logo IS NULL FROM schule"), "1");
}

TEST_F(SchuleDbTest, LogoOfAnotherFormatMakesTheReadFail) {
    const struct {
        const char* Hex;
        const char* Meldung;
    } cases[] = {
        {"89504E470D0A1A0A0000000D49484452", "Bildtyp PNG wird nicht unterstützt."},
        {"0102030405", "Unbekannter Bildtyp"},
        {"", "Unbekannter Bildtyp"},
    };
    for (const auto& c : cases) {
        Exec(QStringLiteral("UPDATE schule SET Logo = UNHEX('%1')").arg(QString::fromLatin1(c.Hex)));
        // A new object for each case, so neither a logo nor a state from the case before can show
        // in the checks after the failed read.
        TSchule schule;
        try {
            schule.Read();
            // Reached only if Read() did not throw; without it such a case would pass unnoticed.
            ADD_FAILURE() << c.Hex << ": read without error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Meldung)) << c.Hex;
        }
        EXPECT_FALSE(schule.HatLogo()) << c.Hex;
        EXPECT_NE(schule.ObjectState(), posClean) << c.Hex;
    }
}

TEST_F(SchuleDbTest, AChangedRowIsNotOverwrittenAndANewSchoolIsInserted) {
    TSchule* schule = AppData().Schule();
    // The school was loaded before this change and still holds count 0, while the row now has 1.
    // The guarded update therefore finds no row, and the object stays in posUpdate with its own
    // name.
    Exec("UPDATE schule SET Name = 'Von nebenan', UpdateCount = UpdateCount + 1 WHERE Id = 1");
    schule->SetName(QStringLiteral("Meine Änderung"));
    EXPECT_THROW(schule->Save(), EConcurrentDataModification);
    EXPECT_EQ(State(*schule), "posUpdate 0/1");
    EXPECT_EQ(Scalar("SELECT Name FROM schule WHERE Id = 1"), "Von nebenan");

    std::unique_ptr<TSchule> neu = TtiObject::CreateNew<TSchule>();
    neu->SetName(QStringLiteral("Zweite Schule"));
    neu->SetLogo(Encoded("BMP"), btBMP);
    neu->Save();
    // Land and the number of sites were not set above, so the text also checks the values a new
    // school gets by itself.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', Name, Land, AnzahlStandorte, HEX(LEFT(Logo, 2))) FROM "
                                    "schule WHERE Id = %1")
                         .arg(neu->OID().AsInteger())),
              "Zweite Schule|Ostervalmland|1|424D");
}

TEST_F(SchuleDbTest, SitesAreReadChangedAndAddedButNeverRemoved) {
    Exec("INSERT INTO standort (Id, UpdateCount, Nr, Name, Adresse, PLZ, Ort, Telefon, Fax, EMail) VALUES "
         "(21, 3, 1, 'Hauptgebäude', 'Am Markt 1', 1067, 'Dresden', '0351 1', '0351 2', 'haupt@schule.example'), "
         "(22, 0, 2, 'Außenstelle', 'Feldweg 2', 1069, 'Dresden', '', '', '')");
    TStandortListe* standorte = AppData().StandortListe();
    ASSERT_EQ(standorte->Count(), 2);
    TStandort* haupt = standorte->Find(TOID(21));
    ASSERT_NE(haupt, nullptr);
    EXPECT_EQ(State(*haupt), "posClean 3/4");
    EXPECT_EQ(haupt->Email(), "haupt@schule.example");
    EXPECT_EQ(haupt->PLZText(), "01067");

    haupt->SetAdresse(QStringLiteral("Am Markt 3"));
    std::unique_ptr<TStandort> neu = TtiObject::CreateNew<TStandort>();
    neu->SetNr(3);
    neu->SetName(QStringLiteral("Sporthalle"));
    // The identifier is taken now, because neu is empty after the move into the list.
    const qint64 neuId = neu->OID().AsInteger();
    standorte->Add(std::move(neu));
    // The mark has no effect on the table: the changed site, this one and the new one make the
    // three rows counted below.
    standorte->Find(TOID(22))->SetDeleted(true);
    standorte->Save();
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Adresse) FROM standort WHERE Id = 21"), "4|Am Markt 3");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', Nr, Name) FROM standort WHERE Id = %1").arg(neuId)),
              "3|Sporthalle");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM standort"), "3");

    // Read on its own by its OID, site 22 is unchanged, still with count 0, so the save did not
    // write to it at all.
    TStandort einzeln;
    einzeln.OID().SetAsInteger(22);
    einzeln.Read();
    EXPECT_EQ(State(einzeln), "posClean 0/1");
    EXPECT_EQ(einzeln.Name(), "Außenstelle");
}

} // namespace
} // namespace verko::test
