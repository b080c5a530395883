// The save of catalogue lists on the test server with a trigger refusing one of their writes: a refusal in the first
// list raises and stores nothing of it, not even its entries written before the refused one; a refusal in a later
// list ends the run with the lists before it stored, the rest still changed, and the next save without the trigger
// writes them.
#include "CatalogueDbTest.h"

#include "model/KatalogSpeicherung.h"
#include "model/ObjectHelpers.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/Schule.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "model/Schulform.h"
#include "model/SchulformenListe.h"

namespace verko::test {
namespace {

class KatalogSpeicherungTest : public CatalogueDbTest {
protected:
    // The forms, their presets and the places as read afresh.
    void Frisch() {
        Exec("DELETE FROM schulformvorgaben");
        Exec("DELETE FROM schulform");
        Exec("DELETE FROM ort");
        Exec("INSERT INTO schulform (Id, UpdateCount, Bezeichnung, Kennzahl, Kuerzel) VALUES "
             "(10, 0, 'Oberschule', 7, 'OBS'), (11, 0, 'Gymnasium', 12, 'GYM')");
        Exec("INSERT INTO schulformvorgaben (Id, UpdateCount, Schulform) VALUES (20, 0, 10)");
        Exec("INSERT INTO ort (Id, UpdateCount, Name, PLZ) VALUES (70, 0, 'Hannover', '30159')");
        FreeAppData();
        formen = AppData().Schulformen();
        vorgaben = AppData().Schule()->SchulformVorgaben();
        orte = AppData().Orte();
        for (TtiObject* liste : std::initializer_list<TtiObject*>{formen, vorgaben, orte})
            ReadIfEmpty(*liste);
    }
    TSchulform& Form(qint64 id) const { return *static_cast<TSchulform*>(formen->Find(TOID(id))); }
    // Both forms change, the second is run from now on, the place is renamed.
    void Aendern() const {
        Form(10).SetBezeichnung(QStringLiteral("Oberschule Aurich"));
        Form(11).SetKuerzel(QStringLiteral("Gy"));
        auto vorgabe = TtiObject::CreateNew<TSchulformVorgaben>();
        vorgabe->SetSchulform(&Form(11));
        vorgaben->Add(std::move(vorgabe));
        static_cast<TOrt*>(orte->Find(TOID(70)))->SetName(QStringLiteral("Hannover-Linden"));
    }
    QString Stand() const {
        return Scalar("SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(Bezeichnung, '/', Kuerzel) ORDER BY Id) FROM "
                      "schulform), ' ', (SELECT GROUP_CONCAT(Schulform ORDER BY Schulform) FROM schulformvorgaben), "
                      "' ', (SELECT Name FROM ort WHERE Id = 70))");
    }
    // Which of the three lists still hold changes.
    QString Offen() const {
        return QStringLiteral("%1%2%3").arg(int(formen->Dirty())).arg(int(vorgaben->Dirty())).arg(int(orte->Dirty()));
    }
    TKatalogSpeicherung Speicherung() const {
        TKatalogSpeicherung speicherung;
        speicherung.Liste(*formen, QStringLiteral("Schulformen"))
            .Liste(*vorgaben, QStringLiteral("Schulformvorgaben"))
            .Liste(*orte, QStringLiteral("Orte"));
        return speicherung;
    }

    TSchulformenListe* formen = nullptr;
    TSchulformVorgabensListe* vorgaben = nullptr;
    TOrteListe* orte = nullptr;
};

TEST_F(KatalogSpeicherungTest, ARefusedWriteStopsTheSaveKeepsTheListsLeftAndTheNextSaveWritesThem) {
    const QString formenName = QStringLiteral("Schulformen");
    const QString vorgabenName = QStringLiteral("Schulformvorgaben");
    struct Fall {
        const char* name;
        const char* trigger; // event and table, and the rows refused
        bool wirft;          // the first list fails: nothing of it is stored
        QString fehlgeschlagen;
        QStringList gespeichert, offen;
        QString stand;
        const char* offenBleibt;
    } faelle[] = {
        {"the second form of the first list", "BEFORE UPDATE ON schulform FOR EACH ROW IF NEW.Id = 11 THEN", true,
         {}, {}, {}, QStringLiteral("Oberschule/OBS,Gymnasium/GYM 10 Hannover"), "111"},
        {"the presets", "BEFORE INSERT ON schulformvorgaben FOR EACH ROW IF TRUE THEN", false, vorgabenName,
         {formenName}, {QStringLiteral("Orte")}, QStringLiteral("Oberschule Aurich/OBS,Gymnasium/Gy 10 Hannover"),
         "011"},
        {"the places", "BEFORE UPDATE ON ort FOR EACH ROW IF TRUE THEN", false, QStringLiteral("Orte"),
         {formenName, vorgabenName}, {}, QStringLiteral("Oberschule Aurich/OBS,Gymnasium/Gy 10,11 Hannover"), "001"},
    };
    for (const Fall& fall : faelle) {
        Frisch();
        Aendern();
        Exec(QStringLiteral("CREATE TRIGGER sperre %1 SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'; END IF")
                 .arg(QString::fromLatin1(fall.trigger)));
        if (fall.wirft) {
            EXPECT_ANY_THROW(Speicherung().Ausfuehren()) << fall.name;
        } else {
            const TSpeicherErgebnis ergebnis = Speicherung().Ausfuehren();
            EXPECT_FALSE(ergebnis.Ok()) << fall.name;
            EXPECT_EQ(ergebnis.FehlgeschlagenerSchritt(), fall.fehlgeschlagen) << fall.name;
            EXPECT_EQ(ergebnis.Grund(),
                      QStringLiteral("eine Prüfung in der Datenbank hat die Änderung abgelehnt (\"gesperrt\")"))
                << fall.name;
            EXPECT_EQ(ergebnis.GespeicherteSchritte(), fall.gespeichert) << fall.name;
            EXPECT_EQ(ergebnis.OffeneSchritte(), fall.offen) << fall.name;
        }
        EXPECT_EQ(Stand(), fall.stand) << fall.name;
        EXPECT_EQ(Offen(), QString::fromLatin1(fall.offenBleibt)) << fall.name;

        Exec("DROP TRIGGER sperre");
        const TSpeicherErgebnis wieder = Speicherung().Ausfuehren();
        EXPECT_TRUE(wieder.Ok()) << fall.name << ": " << wieder.Meldung().toStdString();
        EXPECT_EQ(wieder.GespeicherteSchritte(), (QStringList{formenName, vorgabenName, QStringLiteral("Orte")}))
            << fall.name;
        EXPECT_EQ(Stand(), QStringLiteral("Oberschule Aurich/OBS,Gymnasium/Gy 10,11 Hannover-Linden")) << fall.name;
        EXPECT_EQ(Offen(), QStringLiteral("000")) << fall.name;
    }
}

} // namespace
} // namespace verko::test
