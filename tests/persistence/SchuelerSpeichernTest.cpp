// The save of a pupil with the records its frame stores beside it, on the test server with one of its writes
// refused (a trigger) or one of its steps failing in the program: the run stops at that step and says what is stored
// and what is not, the objects of that step and the later ones stay changed, and the next save writes them.
#include "CatalogueDbTest.h"

#include "db/SqlError.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/Options.h"
#include "model/PersonenListe.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerSpeichern.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/Sonderpaed.h"
#include "support/SchulnummerOption.h"

#include <memory>
#include <stdexcept>

namespace verko::test {
namespace {

// A record whose save fails in the program, not on the server, while `Werfen` is set; otherwise it is stored.
class TScheiternderDatensatz : public TtiObject {
public:
    void Save() override {
        if (Werfen)
            throw std::runtime_error("Speicher erschöpft");
        Offen = false;
    }
    bool Werfen = true;
    bool Offen = true;
};

class SchuelerSpeichernTest : public CatalogueDbTest {
protected:
    SchuelerSpeichernTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (621, '5a', 611, 5)");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kategorie, Ausgewaehlt) VALUES (41, 'Mathematik', 0, 1)");
        Exec("INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (8001, 'Lernen')");
    }

    // Pupil `id` of 5a with its year record `id + 4000`, as the group reads it afresh.
    TAktiveJahrgangsdaten& JahrIn5a(int id) {
        Exec(QStringLiteral("INSERT INTO person (Id, Nachname, Rufname, Geschlecht, Geburtsdatum) VALUES "
                            "(%1, 'Meyer', 'Kind', 'w', '2013-05-04')")
                 .arg(id));
        Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (%1)").arg(id));
        Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (%1, %2, 621, 0)")
                 .arg(id + 4000)
                 .arg(id));
        FreeAppData();
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        gliederungen->Read(false);
        TGruppe* gruppe = gliederungen->Find(TOID(611))->Gruppen()->Find(TOID(621));
        if (!gruppe) {
            gliederungen->Find(TOID(611))->Gruppen()->Read();
            gruppe = gliederungen->Find(TOID(611))->Gruppen()->Find(TOID(621));
        }
        gruppe->Jahrgangsdaten()->Read();
        TAktiveJahrgangsdaten* jahr = gruppe->Jahrgangsdaten()->Find(TOID(id + 4000));
        jahr->GetSchueler()->Read();
        return *jahr;
    }
    // Surname, enrolments and lending start of the pupil and its record as stored.
    QString Stand(int id) const {
        return Scalar(QStringLiteral("SELECT CONCAT((SELECT Nachname FROM person WHERE Id = %1), ' ', (SELECT "
                                     "COUNT(*) FROM belegung WHERE JahrgangsdatenId = %2), ' ', (SELECT "
                                     "IFNULL(DATE(FoerderungAb), '-') FROM jahrgangsdaten WHERE Id = %2))")
                          .arg(id)
                          .arg(id + 4000));
    }
    void Sperren(const char* wann) {
        Exec(QStringLiteral("CREATE TRIGGER sperre %1 FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                            "'gesperrt'")
                 .arg(QString::fromLatin1(wann)));
    }
};

// A stored pupil with a new surname, a new enrolment, a step of the program's own and a changed lending record:
// each case lets one of them fail.
TEST_F(SchuelerSpeichernTest, AFailedStepStopsTheSaveKeepsWhatIsLeftAndTheNextSaveWritesIt) {
    const QString schueler = QStringLiteral("Schüler \"Maier, Kind\"");
    const QString belegungen = QStringLiteral("Belegungen");
    const QString eigener = QStringLiteral("Zusatzdaten");
    const QString lernmittel = QStringLiteral("Lernmittel und Förderung");
    const QString refused = SqlRefusalReason(1644, QStringLiteral("gesperrt"));
    struct Fall {
        const char* name;
        const char* trigger; // none: the step of the program's own fails
        QString fehlgeschlagen, grund;
        QStringList gespeichert, offen;
        const char* stand;
        const char* nochGeaendert; // pupil, enrolments, own step, lending record
    } faelle[] = {
        {"the pupil", "BEFORE UPDATE ON person", schueler, refused, {}, {belegungen, eigener, lernmittel},
         "Meyer 0 -", "1111"},
        {"the enrolments", "BEFORE INSERT ON belegung", belegungen, refused, {schueler}, {eigener, lernmittel},
         "Maier 0 -", "0111"},
        {"a step failing in the program", nullptr, eigener, QStringLiteral("Speicher erschöpft"),
         {schueler, belegungen}, {lernmittel}, "Maier 1 -", "0011"},
        {"the lending record", "BEFORE UPDATE ON jahrgangsdaten", lernmittel, refused,
         {schueler, belegungen, eigener}, {}, "Maier 1 -", "0001"},
    };
    int id = 1100;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ++id;
        TAktiveJahrgangsdaten& jahr = JahrIn5a(id);
        TSchueler& pupil = *jahr.GetSchueler();
        pupil.SetNachname(QStringLiteral("Maier"));
        auto belegung = TtiObject::CreateNew<TAktiveBelegung>();
        belegung->SetFachId(TOID(41));
        jahr.Belegungen()->Add(std::move(belegung));
        jahr.SetFoerderungAb(TDateTime::EncodeDate(2024, 9, 1));
        TScheiternderDatensatz zusatz;
        zusatz.Werfen = !fall.trigger;
        if (fall.trigger)
            Sperren(fall.trigger);
        const auto offen = [&] {
            return QStringLiteral("%1%2%3%4")
                .arg(int(pupil.Dirty()))
                .arg(int(jahr.Belegungen()->Dirty()))
                .arg(int(zusatz.Offen))
                .arg(int(jahr.Dirty()));
        };
        const auto speichern = [&] {
            TSchuelerSpeichern speicherung(pupil);
            speicherung.SchuelerSchritt({});
            speicherung.Folgeschritt(belegungen, *jahr.Belegungen());
            speicherung.Folgeschritt(eigener, zusatz);
            speicherung.Folgeschritt(lernmittel, jahr);
            TSpeicherErgebnis ergebnis;
            EXPECT_NO_THROW(ergebnis = speicherung.Ausfuehren()) << "the outcome tells of every failure";
            EXPECT_EQ(speicherung.SchuelerGespeichert(), ergebnis.GespeicherteSchritte().contains(schueler));
            EXPECT_EQ(speicherung.Gespeichert(jahr.Belegungen()), ergebnis.GespeicherteSchritte().contains(belegungen));
            return ergebnis;
        };

        const TSpeicherErgebnis ergebnis = speichern();
        EXPECT_FALSE(ergebnis.Ok());
        EXPECT_EQ(ergebnis.FehlgeschlagenerSchritt(), fall.fehlgeschlagen);
        EXPECT_EQ(ergebnis.Grund(), fall.grund) << ergebnis.Meldung().toStdString();
        EXPECT_EQ(ergebnis.GespeicherteSchritte(), fall.gespeichert);
        EXPECT_EQ(ergebnis.OffeneSchritte(), fall.offen);
        EXPECT_EQ(Stand(id), QString::fromLatin1(fall.stand));
        EXPECT_EQ(offen(), QString::fromLatin1(fall.nochGeaendert));

        if (fall.trigger)
            Exec("DROP TRIGGER sperre");
        zusatz.Werfen = false;
        const TSpeicherErgebnis wieder = speichern();
        EXPECT_TRUE(wieder.Ok()) << wieder.Meldung().toStdString();
        EXPECT_EQ(Stand(id), QStringLiteral("Maier 1 2024-09-01"));
        EXPECT_EQ(offen(), QStringLiteral("0000"));
    }
}

// A new pupil is stored with its first year record; the special needs the frame ticks for that record follow in a
// step of their own. Refused, the pupil is stored, the tick stays in the record, and the next save writes it.
TEST_F(SchuelerSpeichernTest, ARefusedSpecialNeedOfANewPupilLeavesThePupilStoredAndTheTickOwed) {
    SchulnummerOption schulnummer{QStringLiteral("123")};
    TPersonenListe liste;
    liste.SetObjectState(posClean);
    auto neu = TtiObject::CreateNew<TSchueler>(&liste);
    neu->SetNachname(QStringLiteral("Neu"));
    neu->SetRufname(QStringLiteral("Nina"));
    neu->SetGeschlecht(gWeiblich);
    neu->SetGeburtsdatum(TDateTime::EncodeDate(2015, 6, 1));
    TSchueler& pupil = *neu;
    liste.Add(std::move(neu));
    FreeAppData();
    TSonderpaedListe* katalog = AppData().SonderpaedListe();
    ASSERT_TRUE(katalog);
    TSonderpaed* lernen = nullptr;
    for (TSonderpaed* eintrag : *katalog)
        if (eintrag->OID() == TOID(8001))
            lernen = eintrag;
    ASSERT_TRUE(lernen);
    Sperren("BEFORE INSERT ON jgdsonderpaed");
    const QString id = pupil.OID().AsString();
    const auto ticks = [&] {
        return Scalar("SELECT COUNT(*) FROM jgdsonderpaed s JOIN jahrgangsdaten j ON j.Id = s.JahrgangsdatenID "
                      "WHERE j.SchuelerId = " + id);
    };

    TSchuelerSpeichern speicherung(pupil);
    int gefuellt = 0;
    speicherung.SchuelerSchritt([&](TSchuelerJahrgangsdaten& erste) {
        ++gefuellt;
        erste.JGDSonderpaedListe()->AddSonderpaed(lernen);
    });
    TSpeicherErgebnis ergebnis;
    EXPECT_NO_THROW(ergebnis = speicherung.Ausfuehren());
    EXPECT_EQ(gefuellt, 1);
    EXPECT_FALSE(ergebnis.Ok());
    EXPECT_EQ(ergebnis.FehlgeschlagenerSchritt(), QStringLiteral("Sonderpädagogische Förderung des ersten Jahrgangs"));
    EXPECT_EQ(ergebnis.Grund(), SqlRefusalReason(1644, QStringLiteral("gesperrt")));
    EXPECT_EQ(ergebnis.GespeicherteSchritte(), QStringList{QStringLiteral("Schüler \"Neu, Nina\"")});
    EXPECT_TRUE(speicherung.SchuelerGespeichert());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schueler WHERE Id = " + id), QStringLiteral("1"));
    EXPECT_EQ(ticks(), QStringLiteral("0"));
    EXPECT_TRUE(pupil.Dirty()) << "the tick is owed";

    Exec("DROP TRIGGER sperre");
    TSchuelerSpeichern wieder(pupil);
    wieder.SchuelerSchritt({});
    const TSpeicherErgebnis zweites = wieder.Ausfuehren();
    EXPECT_TRUE(zweites.Ok()) << zweites.Meldung().toStdString();
    EXPECT_EQ(ticks(), QStringLiteral("1"));
    EXPECT_FALSE(pupil.Dirty());
}

} // namespace
} // namespace verko::test
