// The save of a group on the test server with a trigger refusing one of its writes: the group's own save raises
// and writes nothing, a refused grade level of the year records or a refused change of the branch's parent body
// ends the run with what is stored and what is not, what is left stays owed, and the next save without the
// trigger writes it.
#include "CatalogueDbTest.h"

#include "db/SqlTestConnection.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/GruppeSpeicherung.h"
#include "model/GruppenListe.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"

namespace verko::test {
namespace {

class GruppeSpeicherungTest : public CatalogueDbTest {
protected:
    GruppeSpeicherungTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        Exec("INSERT INTO schulformvorgaben (Id, Schulform, StellVInSchulElternRat) VALUES (20, 14, 1)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (1001, 'Meyer', 'Anna', 'w'), "
             "(1002, 'Brandt', 'Ben', 'm'), (3001, 'Meyer', 'Jana', 'w')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002)");
        Exec("INSERT INTO verantwortlicher (Id) VALUES (3001)");
    }

    // Group 5a as read afresh: a combined class whose two year records hold grade levels of their own, and the
    // branch's council with the chair of 5a.
    TGruppe& Frisch() {
        Exec("DELETE FROM gruppe");
        Exec("DELETE FROM jahrgangsdaten");
        Exec("DELETE FROM elternschaft");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, SchulgliederungId, Jahrgangsstufe, Kombiklasse) "
             "VALUES (621, 0, '5a', 611, 5, 1)");
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, Jahrgangsstufe) VALUES "
             "(5001, 2, 1001, 621, 0, 4), (5002, 0, 1002, 621, 0, 5)");
        Exec("INSERT INTO elternschaft (Id, UpdateCount, Funktion, VerantwortlicherId, SchulgliederungId, GruppeId) "
             "VALUES (4001, 0, 2, 3001, 611, 621)");
        FreeAppData();
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        gliederungen->Read(false);
        TSchulgliederung* gliederung = gliederungen->Find(TOID(611));
        gliederung->Gruppen()->Read();
        gliederung->Elternschaften()->Read();
        return *gliederung->Gruppen()->Find(TOID(621));
    }
    // 5a stops being a combined class, and its chair in the council becomes the deputy.
    static void Aendern(TGruppe& gruppe) {
        gruppe.SetKombiklasse(false);
        TSchulelternschaftenListe* rat = gruppe.GetSchulgliederung()->Elternschaften();
        ASSERT_EQ(rat->Count(), 1);
        static_cast<TSchulelternschaft*>(rat->Items(0))->SetFunktion(efStellV);
    }
    // Group flag, the year records (row version, grade level), the council member's function.
    QString Stand() const {
        return Scalar("SELECT CONCAT((SELECT Kombiklasse FROM gruppe WHERE Id = 621), ' ', (SELECT GROUP_CONCAT("
                      "CONCAT(Id, ':', UpdateCount, ':', IFNULL(Jahrgangsstufe, '-')) ORDER BY Id) FROM jahrgangsdaten)"
                      ", ' ', (SELECT Funktion FROM elternschaft WHERE Id = 4001))");
    }
    // What is still owed: the year records, the council.
    static QString Offen(const TGruppe& gruppe, const TJahrgangsdatenStand& stand) {
        return QStringLiteral("%1%2")
            .arg(int(TGruppeSpeicherung::JahrgangsdatenOffen(gruppe, stand)))
            .arg(int(gruppe.GetSchulgliederung()->Elternschaften()->Dirty()));
    }
    TGruppeSpeicherung Speicherung(TGruppe& gruppe, TJahrgangsdatenStand& stand) {
        return TGruppeSpeicherung(gruppe, stand, [this] { return SqlParamsFor(Db()); });
    }
};

TEST_F(GruppeSpeicherungTest, ARefusedWriteStopsTheSaveKeepsWhatIsLeftAndTheNextSaveWritesIt) {
    const QString gruppe5a = QStringLiteral("Gruppe \"5a\"");
    const QString jahrgangsdaten = QStringLiteral("Jahrgangsstufe in den Jahrgangsdaten der Gruppe \"5a\"");
    const QString rat = QStringLiteral("Elternschaft der Schulgliederung");
    const QString vorher = QStringLiteral("1 5001:2:4,5002:0:5 2");
    struct Fall {
        const char* name;
        const char* tabelle;
        bool wirft; // the group's own save fails: nothing of it is stored
        QString fehlgeschlagen;
        QStringList gespeichert, offen;
        QString stand;
        const char* offenBleibt;
    } faelle[] = {
        {"the group", "gruppe", true, {}, {}, {}, vorher, "11"},
        {"the year records", "jahrgangsdaten", false, jahrgangsdaten, {gruppe5a}, {rat},
         QStringLiteral("0 5001:2:4,5002:0:5 2"), "11"},
        {"the council", "elternschaft", false, rat, {gruppe5a, jahrgangsdaten}, {},
         QStringLiteral("0 5001:3:-,5002:1:- 2"), "01"},
    };
    for (const Fall& fall : faelle) {
        TGruppe& gruppe = Frisch();
        TJahrgangsdatenStand stand{true, false};
        Aendern(gruppe);
        Exec(QStringLiteral("CREATE TRIGGER sperre BEFORE UPDATE ON %1 FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
                            "MESSAGE_TEXT = 'gesperrt'")
                 .arg(QString::fromLatin1(fall.tabelle)));
        if (fall.wirft) {
            EXPECT_ANY_THROW(Speicherung(gruppe, stand).Ausfuehren()) << fall.name;
        } else {
            const TSpeicherErgebnis ergebnis = Speicherung(gruppe, stand).Ausfuehren();
            EXPECT_FALSE(ergebnis.Ok()) << fall.name;
            EXPECT_EQ(ergebnis.FehlgeschlagenerSchritt(), fall.fehlgeschlagen) << fall.name;
            EXPECT_EQ(ergebnis.Grund(),
                      QStringLiteral("eine Prüfung in der Datenbank hat die Änderung abgelehnt (\"gesperrt\")"))
                << fall.name;
            EXPECT_EQ(ergebnis.GespeicherteSchritte(), fall.gespeichert) << fall.name;
            EXPECT_EQ(ergebnis.OffeneSchritte(), fall.offen) << fall.name;
        }
        EXPECT_EQ(Stand(), fall.stand) << fall.name;
        EXPECT_EQ(Offen(gruppe, stand), QString::fromLatin1(fall.offenBleibt)) << fall.name;

        Exec("DROP TRIGGER sperre");
        const TSpeicherErgebnis wieder = Speicherung(gruppe, stand).Ausfuehren();
        EXPECT_TRUE(wieder.Ok()) << fall.name << ": " << wieder.Meldung().toStdString();
        EXPECT_EQ(Stand(), QStringLiteral("0 5001:3:-,5002:1:- 1")) << fall.name;
        EXPECT_EQ(Offen(gruppe, stand), QStringLiteral("00")) << fall.name;
    }
}

} // namespace
} // namespace verko::test
