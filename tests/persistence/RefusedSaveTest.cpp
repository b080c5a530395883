// A save through the visitors that the server refuses: the message names the record the user saved (also when the
// refused row is one of its parts) and the field, holds neither the statement nor a value, and the log holds both.
#include "CatalogueDbTest.h"
#include "db/SqlError.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/Schueler.h"
#include "support/AwkwardStoredData.h"
#include "support/CapturedLog.h"

#include <functional>
#include <memory>

namespace verko::test {
namespace {

class RefusedSaveTest : public CatalogueDbTest {};

TEST_F(RefusedSaveTest, TheMessageNamesThePupilAndTheFieldAndTheStoredRowsStay) {
    awkward::Klasse(Db());
    // 22 characters plus 250 make 272, more than either column takes. The readable beginning is
    // what the message is searched for below.
    const QString zuLang = QStringLiteral("Grundschule am Ölberg ") + QString(250, QLatin1Char('x'));
    // Change spoils a freshly read pupil, Statement is the beginning of the refused statement as
    // the log must show it, and Field is the column the message must name.
    struct TCase {
        const char* Name;
        std::function<void(TSchueler&)> Change;
        const char* Statement;
        const char* Field;
    };
    const TCase cases[] = {
        {"a column of the pupil", [&](TSchueler& s) { s.SetVonSchule(zuLang); }, "UPDATE schueler", "VonSchule"},
        {"a column of a new address of the pupil",
         [&](TSchueler& s) {
             auto adresse = TtiObject::CreateNew<TAdresse>(s.Adressen());
             adresse->SetStrasse(zuLang);
             s.Adressen()->Add(std::move(adresse));
         },
         "INSERT INTO adresse", "Strasse"},
    };
    const QString adressen = QStringLiteral("SELECT COUNT(*) FROM adresse WHERE PersonId = 1004");
    // Counted before any case runs, so that each pass can show that no address row was added.
    const QString adressenVorher = Scalar(adressen);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Read anew in each pass, because a refused save leaves its changes in the object.
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID() = TOID(1004);
        schueler->Read();
        c.Change(*schueler);
        CapturedLog log;
        try {
            schueler->Save(false);
            ADD_FAILURE() << "saved";
        } catch (const ESqlError& e) {
            // 1406 is MySQL's error for data too long for a column.
            EXPECT_EQ(e.ErrorNumber(), 1406);
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("Der Schüler \"Müller, Hanna\" (Id 1004) wurde nicht gespeichert: der Wert für Feld "
                               "\"%1\" ist zu lang.")
                    .arg(QString::fromUtf8(c.Field)));
            EXPECT_FALSE(e.Message().contains(QStringLiteral("Ölberg"))) << "a value of the statement";
        }
        EXPECT_TRUE(log.Text().contains(QString::fromUtf8(c.Statement))) << log.Text().toStdString();
        EXPECT_TRUE(log.Text().contains(zuLang)) << log.Text().toStdString();
        EXPECT_TRUE(schueler->Dirty()) << "kept for a retry";
        // IFNULL is needed because CONCAT gives NULL as soon as one part is NULL. The result
        // 1|NULL means that the row is still there and its VonSchule is still unset.
        EXPECT_EQ(Scalar("SELECT CONCAT(COUNT(*), '|', IFNULL(MAX(VonSchule), 'NULL')) FROM schueler WHERE Id = 1004"),
                  "1|NULL");
        EXPECT_EQ(Scalar(adressen), adressenVorher);
    }
}

} // namespace
} // namespace verko::test
