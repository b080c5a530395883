// The save of a branch on the test server with a trigger refusing one of its writes: the branch's own save raises
// and writes nothing, a refused enrolment change ends the run with what is stored and what is not, the marks of
// what is left stay, and the next save without the trigger writes the rest; courses not marked keep their
// enrolments as they are.
#include "CatalogueDbTest.h"

#include "db/SqlTestConnection.h"
#include "model/ApplicationData.h"
#include "model/Kurs.h"
#include "model/KurseListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungSpeicherung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/VerkoLog.h"
#include "support/ScriptedUserInteraction.h"

namespace verko::test {
namespace {

class SchulgliederungSpeicherungTest : public CatalogueDbTest {
protected:
    SchulgliederungSpeicherungTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (611, 0, 14, 600)");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (701, 'Englisch', 'E'), (702, 'Deutsch', 'D')");
        // As after the program's database connect.
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(Db())));
    }
    ~SchulgliederungSpeicherungTest() override { SetVerkoLog(nullptr); }

    // The branch as read afresh, courses 801 (whole year, level 1) and 802 with one enrolment each, 803 with one
    // that no change concerns.
    TSchulgliederung& Frisch() {
        Exec("DELETE FROM belegung");
        Exec("DELETE FROM kurs");
        Exec("INSERT INTO kurs (Id, UpdateCount, Bezeichnung, Von, Bis, FachId, SchulgliederungId, Niveau, TypId) "
             "VALUES (801, 0, 'E1', 1, 2, 701, 611, 1, 0), (802, 0, 'D1', 1, 2, 702, 611, 1, 0), "
             "(803, 0, 'D2', 1, 2, 702, 611, 1, 0)");
        Exec("INSERT INTO belegung (Id, UpdateCount, KursId, FachId, Von, Bis, Niveau, Fremdsprachentyp, "
             "BewertungsWert1, BewertungsWert2) VALUES (9001, 0, 801, 701, 1, 2, 1, 0, 11, 12), "
             "(9002, 0, 802, 702, 1, 2, 1, 0, 21, 22), (9003, 0, 803, 702, 1, 2, 1, 0, 31, 32)");
        FreeAppData();
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        gliederungen->Read(false);
        TSchulgliederung* gliederung = gliederungen->Find(TOID(611));
        gliederung->Kurse()->Read();
        return *gliederung;
    }
    static TKurs& Kurs(TSchulgliederung& gliederung, qint64 id) {
        return *qobject_cast<TKurs*>(gliederung.Kurse()->Find(TOID(id)));
    }
    // E1 moves to the first half-year and becomes the first foreign language, D1 takes level 2 into its
    // enrolments; both are marked as the branch editor marks them.
    static void Aendern(TSchulgliederung& gliederung) {
        TKurs& e1 = Kurs(gliederung, 801);
        e1.SetBis(1);
        e1.SetTypID(TFremdsprachenTyp(1));
        e1.FBelUpdate = true;
        TKurs& d1 = Kurs(gliederung, 802);
        d1.SetNiveau(TKursNiveau(2));
        d1.fNiveauInBelegungen = true;
    }
    // Per enrolment: row version, half-years, level, foreign-language type, marks of both half-years.
    QString Belegungen() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, UpdateCount, CONCAT(Von, Bis), Niveau, Fremdsprachentyp, "
                      "IFNULL(BewertungsWert1, '-'), IFNULL(BewertungsWert2, '-')) ORDER BY Id) FROM belegung");
    }
    // The marks left on E1 and D1: half-years, level, type of each.
    static QString Marken(TSchulgliederung& gliederung) {
        QString marken;
        for (qint64 id : {801, 802}) {
            const TKurs& kurs = Kurs(gliederung, id);
            marken += QStringLiteral("%1%2%3").arg(int(kurs.FBelUpdate)).arg(int(kurs.fNiveauInBelegungen))
                          .arg(int(kurs.fFremdsprachentypInBelegungen));
        }
        return marken;
    }
    TSchulgliederungSpeicherung Speicherung(TSchulgliederung& gliederung) {
        return TSchulgliederungSpeicherung(gliederung, user, [this] { return SqlParamsFor(Db()); });
    }

    ScriptedUserInteraction user;
};

const QString kHalbjahreE1 = QStringLiteral("Halbjahre des Kurses \"E1\" in seinen Belegungen");
const QString kNiveauD1 = QStringLiteral("Niveau des Kurses \"D1\" in seinen Belegungen");
const QString kTypE1 = QStringLiteral("Fremdsprachentyp des Kurses \"E1\" in seinen Belegungen");
const QString kTypD1 = QStringLiteral("Fremdsprachentyp des Kurses \"D1\" in seinen Belegungen");
const QString kVorher = QStringLiteral("9001:0:12:1:0:11:12,9002:0:12:1:0:21:22,9003:0:12:1:0:31:32");
const QString kAlles = QStringLiteral("9001:1:11:1:1:11:-,9002:1:12:2:0:21:22,9003:0:12:1:0:31:32");

TEST_F(SchulgliederungSpeicherungTest, ARefusedWriteStopsTheSaveKeepsWhatIsLeftAndTheNextSaveWritesIt) {
    const QString grund = QStringLiteral("eine Prüfung in der Datenbank hat die Änderung abgelehnt (\"gesperrt\")");
    struct Fall {
        const char* name;
        const char* tabelle;
        const char* bedingung;
        bool wirft; // the branch's own save fails: nothing of it is stored
        QString fehlgeschlagen;
        QStringList gespeichert, offen;
        QString belegungen, marken;
    } faelle[] = {
        {"the branch's course", "kurs", "NEW.Id = 802", true, {}, {}, {}, kVorher, "101011"},
        {"the half-years", "belegung", "NEW.Bis <> OLD.Bis", false, kHalbjahreE1,
         {QStringLiteral("Schulgliederung \"2024/25 - Realschule\"")}, {kNiveauD1, kTypD1, kTypE1}, kVorher,
         "101011"},
        {"the level", "belegung", "NEW.Niveau <> OLD.Niveau", false, kNiveauD1,
         {QStringLiteral("Schulgliederung \"2024/25 - Realschule\""), kHalbjahreE1}, {kTypD1, kTypE1},
         "9001:1:11:1:0:11:-,9002:0:12:1:0:21:22,9003:0:12:1:0:31:32", "001011"},
        // D1's type changes nothing and passes; E1's is refused.
        {"the foreign-language type", "belegung", "NOT (NEW.Fremdsprachentyp <=> OLD.Fremdsprachentyp)", false,
         kTypE1, {QStringLiteral("Schulgliederung \"2024/25 - Realschule\""), kHalbjahreE1, kNiveauD1, kTypD1}, {},
         "9001:1:11:1:0:11:-,9002:1:12:2:0:21:22,9003:0:12:1:0:31:32", "001000"},
    };
    for (const Fall& fall : faelle) {
        TSchulgliederung& gliederung = Frisch();
        Aendern(gliederung);
        Exec(QStringLiteral("CREATE TRIGGER sperre BEFORE UPDATE ON %1 FOR EACH ROW BEGIN IF %2 THEN SIGNAL SQLSTATE "
                            "'45000' SET MESSAGE_TEXT = 'gesperrt'; END IF; END")
                 .arg(QString::fromLatin1(fall.tabelle), QString::fromLatin1(fall.bedingung)));
        if (fall.wirft) {
            EXPECT_ANY_THROW(Speicherung(gliederung).Ausfuehren()) << fall.name;
            EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Bis, Niveau) ORDER BY Id) FROM kurs"),
                      QStringLiteral("801:21,802:21,803:21"))
                << fall.name << ": the save of the branch is one transaction";
        } else {
            const TSpeicherErgebnis ergebnis = Speicherung(gliederung).Ausfuehren();
            EXPECT_FALSE(ergebnis.Ok()) << fall.name;
            EXPECT_EQ(ergebnis.FehlgeschlagenerSchritt(), fall.fehlgeschlagen) << fall.name;
            EXPECT_EQ(ergebnis.Grund(), grund) << fall.name;
            EXPECT_EQ(ergebnis.GespeicherteSchritte(), fall.gespeichert) << fall.name;
            EXPECT_EQ(ergebnis.OffeneSchritte(), fall.offen) << fall.name;
            EXPECT_FALSE(ergebnis.Meldung().contains(QStringLiteral("KursID"), Qt::CaseInsensitive))
                << fall.name << ": no statement in the message";
            EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Bis, Niveau) ORDER BY Id) FROM kurs"),
                      QStringLiteral("801:11,802:22,803:21"))
                << fall.name;
        }
        EXPECT_EQ(Belegungen(), fall.belegungen) << fall.name;
        EXPECT_EQ(Marken(gliederung), fall.marken) << fall.name;
        EXPECT_TRUE(TSchulgliederungSpeicherung::HatOffeneSchritte(gliederung)) << fall.name;

        Exec("DROP TRIGGER sperre");
        const TSpeicherErgebnis wieder = Speicherung(gliederung).Ausfuehren();
        EXPECT_TRUE(wieder.Ok()) << fall.name << ": " << wieder.Meldung().toStdString();
        EXPECT_EQ(Belegungen(), kAlles) << fall.name;
        EXPECT_EQ(Marken(gliederung), QStringLiteral("000000")) << fall.name;
        EXPECT_FALSE(TSchulgliederungSpeicherung::HatOffeneSchritte(gliederung)) << fall.name;
    }
}

} // namespace
} // namespace verko::test
