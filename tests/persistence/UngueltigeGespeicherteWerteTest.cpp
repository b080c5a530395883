// Rows holding what the model cannot map (an empty or unknown sex, a recommendation out of range), read through the
// program's visitors: every row of the list loads, the bad value reads as not given, and the read tells the user once,
// naming each person with Id and field.
#include "CatalogueDbTest.h"
#include "support/AwkwardStoredData.h"
#include "support/ScriptedUserInteraction.h"

#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/Options.h"
#include "model/Schueler.h"
#include "model/SchuelerReferenz.h"
#include "opf/UngueltigeWerte.h"

#include <functional>
#include <map>

namespace verko::test {
namespace {

class UngueltigeGespeicherteWerteTest : public CatalogueDbTest {
protected:
    UngueltigeGespeicherteWerteTest() {
        auto& db = const_cast<TestDatabase&>(Db());
        awkward::Klasse(db);
        awkward::SeltsameKlasse(db);
        UngueltigeWerte::SetUserInteraction(&FUser);
    }
    ~UngueltigeGespeicherteWerteTest() override {
        UngueltigeWerte::SetUserInteraction(nullptr);
        Options().SetAbgaengerAusblenden(FAusblenden);
    }

    static std::unique_ptr<TSchueler> Gelesen(int id) {
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID() = TOID(id);
        schueler->Read();
        return schueler;
    }

    ScriptedUserInteraction FUser;
    bool FAusblenden = Options().AbgaengerAusblenden();
};

// The group's records by key (what the tree reads to show a class) and the search list of all pupils.
TEST_F(UngueltigeGespeicherteWerteTest, EveryPupilOfTheClassLoadsAndOneMessageNamesEachBadSex) {
    const QString erwartet = UngueltigeWerte::Meldung({
        QStringLiteral("Leer, Lena (Id 1101): ungültiger Wert \"\" für Feld \"Geschlecht\""),
        QStringLiteral("Iks, Kim (Id 1102): ungültiger Wert \"x\" für Feld \"Geschlecht\""),
    });
    struct Case {
        const char* lesen;
        std::function<std::map<int, TGeschlecht>()> run;
    } cases[] = {
        {"the class's records by key",
         [] {
             TGruppe gruppe;
             gruppe.OID() = TOID(212);
             gruppe.Jahrgangsdaten()->ReadPK();
             std::map<int, TGeschlecht> gelesen;
             for (const TAktiveJahrgangsdaten* jgd : *gruppe.Jahrgangsdaten())
                 gelesen[int(jgd->GetSchueler()->OID().AsInteger())] = jgd->GetSchueler()->Geschlecht();
             return gelesen;
         }},
        {"the person search's list",
         [] {
             Options().SetAbgaengerAusblenden(false);
             TSchuelerReferenzListe liste;
             TtiOPFManager::Get().ExecuteVisitorGroup(QStringLiteral("FindenSchuelerTask_Read"), liste);
             std::map<int, TGeschlecht> gelesen;
             for (const TSchuelerReferenz* s : liste)
                 if (s->GruppeBezeichnung() == QLatin1String("7d"))
                     gelesen[int(s->OID().AsInteger())] = s->Geschlecht();
             return gelesen;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesen);
        const std::size_t vorher = FUser.Calls().size();
        const std::map<int, TGeschlecht> gelesen = c.run();
        ASSERT_EQ(gelesen.size(), std::size(awkward::kSeltsame)) << "every pupil of 7d";
        for (const awkward::TSeltsam& p : awkward::kSeltsame) {
            const QString stored = QString::fromUtf8(p.Geschlecht);
            const TGeschlecht expected = stored == QLatin1String("m")   ? gMaennlich
                                         : stored == QLatin1String("w") ? gWeiblich
                                                                        : gUnbestimmt;
            EXPECT_EQ(gelesen.at(p.Id), expected) << p.Id;
        }
        ASSERT_EQ(FUser.Calls().size(), vorher + 1) << FUser.Transcript().toStdString();
        EXPECT_EQ(FUser.Calls().back().kind, TUserCallKind::Warn);
        EXPECT_EQ(FUser.Calls().back().text, erwartet);
    }
}

// A full read opens the pupil with the neutral values; a save with a chosen sex stores it, after which the pupil
// reads without a message.
TEST_F(UngueltigeGespeicherteWerteTest, APupilWithBadValuesOpensAndASaveMendsIt) {
    struct Case {
        int id;
        const char* zeile; // the message's line
    } cases[] = {
        {1101, "Leer, Lena (Id 1101): ungültiger Wert \"\" für Feld \"Geschlecht\""},
        {1113, "Empfehlungsfehler, Nora (Id 1113): ungültiger Wert \"99\" für Feld \"Empfehlung\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::size_t vorher = FUser.Calls().size();
        std::unique_ptr<TSchueler> schueler = Gelesen(c.id);
        EXPECT_EQ(schueler->ObjectState(), posClean);
        EXPECT_EQ(schueler->Geschlecht(), c.id == 1101 ? gUnbestimmt : gWeiblich);
        EXPECT_EQ(schueler->Empfehlung(), empfKeine);
        ASSERT_EQ(FUser.Calls().size(), vorher + 1) << FUser.Transcript().toStdString();
        EXPECT_EQ(FUser.Calls().back().text, UngueltigeWerte::Meldung({QString::fromUtf8(c.zeile)}))
            << "one message for the whole read";

        schueler->SetGeschlecht(gWeiblich);
        schueler->SetEmpfehlung(empfRealschule);
        schueler->Save(false);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(p.Geschlecht, '|', s.Empfehlung) FROM person p JOIN "
                                        "schueler s ON s.Id = p.Id WHERE p.Id = %1")
                             .arg(c.id)),
                  "w|2");
        const std::size_t nachher = FUser.Calls().size();
        EXPECT_EQ(Gelesen(c.id)->Geschlecht(), gWeiblich);
        EXPECT_EQ(FUser.Calls().size(), nachher) << "a mended pupil reads without a message";
    }
}

} // namespace
} // namespace verko::test
