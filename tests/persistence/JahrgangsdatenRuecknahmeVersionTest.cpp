// The direct SQL that takes a group change back advances the row versions of what it changes: a year record and a
// pupil read before the take-back and saved after it fail as a concurrent change instead of writing the old
// values back.
#include "CatalogueDbTest.h"

#include "db/SqlTestConnection.h"
#include "model/HelperJahrgangsdaten.h"
#include "model/ModelExceptions.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/VerkoLog.h"
#include "support/ScriptedUserInteraction.h"

#include <functional>

namespace verko::test {
namespace {

// Anna (1001, left for elsewhere) with record 501 in 5a, ended by the group change into 6a, and the current
// record 502 there; the class conference of 5a ended with 501.
class JahrgangsdatenRuecknahmeVersionTest : public CatalogueDbTest {
protected:
    JahrgangsdatenRuecknahmeVersionTest() {
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(Db())));
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung) VALUES (100, '22/23'), (200, '23/24')");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (110, 10, 100), (210, 10, 200)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '5a', 5, 110), "
             "(211, '6a', 6, 210)");
        Exec("INSERT INTO person (Id, UpdateCount, Rufname, Nachname, Geschlecht) VALUES (1001, 3, 'Anna', 'Alt', "
             "'w')");
        Exec("INSERT INTO schueler (Id, Abgangsdatum, NachSchule) VALUES (1001, '2024-01-31', 'Anderswo')");
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, EndDatum) VALUES "
             "(501, 4, 1001, 111, 10, '2023-07-31'), (502, 0, 1001, 211, 0, NULL)");
        Exec("INSERT INTO klassenkonferenz (Id, UpdateCount, PersonId, GruppeId, Funktion, Bis) VALUES "
             "(601, 2, 1001, 111, 0, '2023-07-31')");
    }
    ~JahrgangsdatenRuecknahmeVersionTest() override { SetVerkoLog(nullptr); }

    ScriptedUserInteraction ui;
};

TEST_F(JahrgangsdatenRuecknahmeVersionTest, ACopyReadBeforeTheTakeBackFailsItsSave) {
    TSchueler schueler;
    schueler.OID().SetAsInteger(1001);
    schueler.Read();
    schueler.Jahrgangsdaten()->Read();
    TSchuelerJahrgangsdaten* alt = schueler.Jahrgangsdaten()->Find(TOID(501));
    ASSERT_NE(alt, nullptr);

    QString meldung;
    ASSERT_TRUE(
        JahrgangsdatenEntfernen(QStringLiteral("1001"), jeaGruppenwechsel, false, meldung, ui, SqlParamsFor(Db())))
        << ui.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Status, UpdateCount) FROM jahrgangsdaten WHERE Id = 501"), "0|5");
    EXPECT_EQ(Scalar("SELECT UpdateCount FROM person WHERE Id = 1001"), "4") << "the pupil's row version";
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', IFNULL(Bis, 'NULL'), UpdateCount) FROM klassenkonferenz WHERE Id = 601"),
              "NULL|3");

    const struct {
        const char* Name;
        TBaseObject* Objekt;
        std::function<void()> Aendern;
        const char* Pruefung;
        const char* Erwartet;
    } cases[] = {
        {"the reopened record", alt, [alt] { alt->SetStatus(jgdsVersetzung); },
         "SELECT Status FROM jahrgangsdaten WHERE Id = 501", "0"},
        {"the pupil", &schueler, [&schueler] { schueler.SetNachSchule(QStringLiteral("Anderswo")); },
         "SELECT IFNULL(NachSchule, 'NULL') FROM schueler WHERE Id = 1001", ""},
    };
    for (const auto& c : cases) {
        c.Aendern();
        EXPECT_THROW(c.Objekt->Save(), EConcurrentDataModification) << c.Name;
        EXPECT_EQ(Scalar(QString::fromUtf8(c.Pruefung)), QString::fromUtf8(c.Erwartet))
            << c.Name << ": the take-back's values stay";
        // Discarded, as the main window does after the warning, so that the next case fails on its own row.
        c.Objekt->SetObjectState(posClean);
    }
}

} // namespace
} // namespace verko::test
