// The group frame on the test server: the grade level of the pupils' year records follows the combined-class and
// entry-stage flags only after the group row is stored (none when that save meets a concurrent change), the
// question before clearing a flag, the branch's school parent body kept in step with the group's chairs and
// deputies, the class conference's add rule, and the registration with the main window's frame choice.
#include "EditingDbTest.h"
#include "Lesefolge.h"

#include "controls/ObjectAwareCheckBox.h"
#include "editing/EditingFrames.h"
#include "editing/GruppeEditFrame.h"
#include "editing/PersonSelectForm.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Gruppenelternschaft.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/ModelExceptions.h"
#include "model/PersonenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/Verantwortlicher.h"
#include "shell/DetailFrameFactories.h"
#include "support/ScriptedUserInteraction.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

namespace verko::test {
namespace {

// The frame's pages as pictures when VERKO_SCREENSHOT names a folder: <folder>/<name><page>.png.
void StrukturScreenshots(QWidget& frame, QTabWidget& seiten, const char* name) {
    if (!qEnvironmentVariableIsSet("VERKO_SCREENSHOT"))
        return;
    for (int i = 0; i < seiten.count(); ++i) {
        seiten.setCurrentIndex(i);
        frame.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT") + QLatin1Char('/') + QLatin1String(name) +
                          QString::number(i + 1) + QStringLiteral(".png"));
    }
    seiten.setCurrentIndex(0);
}

// Branch 611 holds the combined class 5a (621) and the plain class 6a (622). Year records 5001 and
// 5002 belong to 621 and start with different versions and grade levels; 5003 belongs to 622 and
// has to stay at version 7 and level 6 throughout. The frame works on a group from the application
// data, so the destructor detaches it before the members and the base class are torn down.
class GruppeEditFrameTest : public EditingDbTest {
protected:
    GruppeEditFrameTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        Exec("INSERT INTO schulformvorgaben (Id, Schulform, StellVInSchulElternRat) VALUES (20, 14, 0)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, SchulgliederungId, Jahrgangsstufe, Kombiklasse) "
             "VALUES (621, 0, '5a', 611, 5, 1), (622, 0, '6a', 611, 6, 0)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (1001, 'Meyer', 'Anna', 'w'), "
             "(1002, 'Brandt', 'Ben', 'm'), (3001, 'Meyer', 'Jana', 'w'), (3002, 'Brandt', 'Tom', 'm'), "
             "(3003, 'Cohen', 'Eli', 'm')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002)");
        Exec("INSERT INTO verantwortlicher (Id) VALUES (3001), (3002), (3003)");
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, Jahrgangsstufe) VALUES "
             "(5001, 2, 1001, 621, 0, 4), (5002, 0, 1002, 621, 0, 5), (5003, 7, 1002, 622, 0, 6)");
    }
    ~GruppeEditFrameTest() override { frame.SetContent(nullptr); }

    // Walks from the year list to the branch and reads a list only while it is posEmpty. Later
    // calls therefore find the lists already loaded, unsaved changes included, until FreeAppData()
    // is called.
    TSchulgliederung* Gliederung() {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        return gliederungen->Find(TOID(611));
    }
    TGruppe* Gruppe(qint64 id) {
        TGruppenListe* gruppen = Gliederung()->Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        return gruppen->Find(TOID(id));
    }
    // Gives one entry per year record as id:version:grade level, for example 5001:2:4. IFNULL is
    // needed because CONCAT with a NULL gives NULL, and GROUP_CONCAT would then leave the record
    // out instead of showing it as 5001:3:-.
    QString Jahrgangsstufen() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', UpdateCount, ':', IFNULL(Jahrgangsstufe, '-')) ORDER BY Id) "
                      "FROM jahrgangsdaten");
    }
    // Lists the branch's council as guardian:group. GROUP_CONCAT over no rows is NULL; the outer
    // IFNULL turns that into the empty string expected for an empty council.
    QString Schulelternrat() const {
        return Scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT(VerantwortlicherId, ':', IFNULL(GruppeId, '-')) ORDER BY "
                      "VerantwortlicherId), '') FROM elternschaft WHERE SchulgliederungId = 611");
    }
    // Puts a stored guardian into the group's parent body. The new object gets its Id and the
    // state posPK before Read() loads the rest, then moves into the call that adds it; the
    // function is set on the entry that comes back.
    TGruppenelternschaft* Mitglied(TGruppe& gruppe, qint64 verantwortlicherId, TZuordnungsListenFunktion funktion) {
        auto v = std::make_unique<TVerantwortlicher>();
        v->OID().SetAsInteger(verantwortlicherId);
        v->SetObjectState(posPK);
        v->Read();
        auto* e = static_cast<TGruppenelternschaft*>(
            gruppe.Elternschaften()->AddVerantwortlichen(std::move(v), &gruppe, user));
        e->SetFunktion(funktion);
        return e;
    }

    // Declared before frame, which gets its address and is therefore destroyed first.
    ScriptedUserInteraction user;
    TGruppeEditFrame frame{&user};
};

// Clearing the flag empties the grade levels of the group's year records, but as a follow-up to
// the stored group row. A refused save must leave the records alone and keep the change pending,
// so that the same frame can carry it out on the next attempt.
TEST_F(GruppeEditFrameTest, ClearingTheCombinedClassWritesNoGradeLevelsOnlyAfterTheGroupRow) {
    TGruppe* gruppe = Gruppe(621);
    frame.SetContent(gruppe);
    StrukturScreenshots(frame, *frame.findChild<QTabWidget*>("pcKlasse"), "Gruppe");
    auto* kombi = frame.findChild<TObjectAwareCheckBox*>("oacbKombiklasse");
    ASSERT_TRUE(kombi->isChecked());
    user.Answer(TUserAnswer::Yes);
    kombi->click();
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Wollen Sie wirklich alle Kombiklassen- bzw. Eingangstufendaten für die Gruppe 5a "
                             "löschen?\r\n(Aktion wird mit dem Speichern ausgeführt.)"));
    EXPECT_EQ(user.Calls()[0].defaultButton, TUserAnswer::No);
    EXPECT_FALSE(gruppe->Kombiklasse());

    // Another program changed the group meanwhile: the save is refused and the year records stay as they are.
    Exec("UPDATE gruppe SET UpdateCount = 5 WHERE Id = 621");
    // The group was read with version 0 and its row now has 5, so the save has to notice that the
    // versions differ.
    EXPECT_THROW(frame.Speichern(), EConcurrentDataModification);
    EXPECT_EQ(Jahrgangsstufen(), QStringLiteral("5001:2:4,5002:0:5,5003:7:6"));

    Exec("UPDATE gruppe SET UpdateCount = 0 WHERE Id = 621");
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT Kombiklasse FROM gruppe WHERE Id = 621"), QStringLiteral("0"));
    // 5001 goes from version 2 to 3 and 5002 from 0 to 1, both with the level emptied; 5003 of the
    // other class is untouched.
    EXPECT_EQ(Jahrgangsstufen(), QStringLiteral("5001:3:-,5002:1:-,5003:7:6")) << "each changed row's version raised";

    // Setting the entry stage writes the group's grade level; a record already at that level is not touched.
    Exec("UPDATE jahrgangsdaten SET Jahrgangsstufe = 5 WHERE Id = 5002");
    // The group moves from 5 to 3, so the 5 just put into 5002 differs as well. 5001 goes from
    // empty to 3 and 5002 from 5 to 3, each with its version raised by one.
    gruppe->SetJahrgangsstufe(3);
    gruppe->SetEingangsstufe(true);
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Jahrgangsstufen(), QStringLiteral("5001:4:3,5002:2:3,5003:7:6"));
    frame.SetContent(nullptr);
}

// The trigger blocks jahrgangsdaten but not gruppe, so the group row is stored while the year
// records are refused. Unlike the concurrent change, which throws, this is told to the user and
// Speichern() returns false. The owed grade levels have to outlast the group's own successful
// save.
TEST_F(GruppeEditFrameTest, ARefusedGradeLevelOfTheYearRecordsIsToldKeptAndWrittenByTheNextSave) {
    TGruppe* gruppe = Gruppe(621);
    frame.SetContent(gruppe);
    user.Answer(TUserAnswer::Yes);
    frame.findChild<TObjectAwareCheckBox*>("oacbKombiklasse")->click();
    Exec("CREATE TRIGGER sperre BEFORE UPDATE ON jahrgangsdaten FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'gesperrt'");

    EXPECT_FALSE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT Kombiklasse FROM gruppe WHERE Id = 621"), QStringLiteral("0")) << "the group is stored";
    EXPECT_EQ(Jahrgangsstufen(), QStringLiteral("5001:2:4,5002:0:5,5003:7:6"));
    const QStringList fehler = user.Texts(TUserCallKind::Error);
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].startsWith(QStringLiteral("Jahrgangsstufe in den Jahrgangsdaten der Gruppe \"5a\" konnte "
                                                    "nicht gespeichert werden: eine Prüfung in der Datenbank hat die "
                                                    "Änderung abgelehnt (\"gesperrt\")")))
        << fehler[0].toStdString();
    EXPECT_TRUE(frame.IstGeaendert()) << "what is owed keeps the frame changed";

    Exec("DROP TRIGGER sperre");
    // The flag is already stored, so this save is about the owed levels. The versions rise by one
    // in total, 2 to 3 and 0 to 1, so the refused attempt left nothing behind.
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Jahrgangsstufen(), QStringLiteral("5001:3:-,5002:1:-,5003:7:6"));
    EXPECT_FALSE(frame.IstGeaendert());
    frame.SetContent(nullptr);
}

// The click clears the box and brings up the question, so No has to tick the box again and leave
// the group's flag set.
TEST_F(GruppeEditFrameTest, NoToTheQuestionTicksTheFlagAgain) {
    TGruppe* gruppe = Gruppe(621);
    frame.SetContent(gruppe);
    auto* kombi = frame.findChild<TObjectAwareCheckBox*>("oacbKombiklasse");
    user.Answer(TUserAnswer::No);
    kombi->click();
    EXPECT_TRUE(gruppe->Kombiklasse());
    EXPECT_TRUE(kombi->isChecked());
    frame.Zuruecksetzen();
    EXPECT_FALSE(frame.IstGeaendert());
}

// Each case adds chair 3001, deputy 3002 and participant 3003, then demotes the deputy, then
// removes the chair, saving after each step. With StellVInSchulElternRat at 1 the council goes
// from 3001 and 3002 to 3001 to empty; at 0 the deputy is never in it, so the demotion changes
// nothing.
TEST_F(GruppeEditFrameTest, TheBranchCouncilFollowsTheGroupsChairAndDeputy) {
    struct Fall {
        bool stellvertreter;
        const char* nachAufnahme;
        const char* nachFunktionswechsel; // the deputy becomes a participant
        const char* nachEntfernen;        // the chair is removed
    } faelle[] = {
        {false, "3001:621", "3001:621", ""},
        {true, "3001:621,3002:621", "3001:621", ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.stellvertreter ? "deputies sit in the council" : "deputies do not");
        Exec("DELETE FROM elternschaft");
        Exec(QStringLiteral("UPDATE schulformvorgaben SET StellVInSchulElternRat = %1").arg(int(fall.stellvertreter)));
        // Objects loaded in the first run have to go, so that the second reads the changed setting
        // and the emptied table. The frame let go of its group at the end of the loop body and so
        // holds none of them here.
        FreeAppData();
        TGruppe* gruppe = Gruppe(621);
        frame.SetContent(gruppe);
        frame.findChild<QTabWidget*>("pcKlasse")->setCurrentIndex(1);
        Mitglied(*gruppe, 3001, efVorsitzender);
        Mitglied(*gruppe, 3002, efStellV);
        Mitglied(*gruppe, 3003, efTeilnehmer);
        ASSERT_TRUE(frame.Speichern());
        EXPECT_EQ(Schulelternrat(), QString::fromLatin1(fall.nachAufnahme));

        for (TGruppenelternschaft* e : *gruppe->Elternschaften())
            if (e->Verantwortlicher()->OID().AsInteger() == 3002)
                e->SetFunktion(efTeilnehmer);
        ASSERT_TRUE(frame.Speichern());
        EXPECT_EQ(Schulelternrat(), QString::fromLatin1(fall.nachFunktionswechsel));

        // The chair's entry is marked as deleted here, and the save that follows has to clear the
        // council too.
        for (TGruppenelternschaft* e : *gruppe->Elternschaften())
            if (e->Verantwortlicher()->OID().AsInteger() == 3001)
                e->SetDeleted(true);
        ASSERT_TRUE(frame.Speichern());
        EXPECT_EQ(Schulelternrat(), QString::fromLatin1(fall.nachEntfernen));
        frame.SetContent(nullptr);
    }
}

// The same two persons are chosen in two runs, and each has to end up in the conference once,
// giving 2 entries and not 4.
TEST_F(GruppeEditFrameTest, AClassConferenceMemberIsAddedOnceWithAFreshGuardian) {
    TGruppe* gruppe = Gruppe(621);
    frame.SetContent(gruppe);
    frame.findChild<QTabWidget*>("pcKlasse")->setCurrentIndex(2);
    int laeufe = 0;
    // Takes the place of the picker dialog: it chooses by Id from the list the picker offers and
    // returns true to accept the choice.
    frame.PersonenWaehlen = [&laeufe](TPersonSelectForm& picker) {
        ++laeufe;
        // The guardian and the pupil of the group, chosen twice over two runs.
        for (int i = 0; i < picker.PersonenListe()->Count(); ++i) {
            TtiObject* person = picker.PersonenListe()->Items(i);
            if (person->OID().AsInteger() == 3001 || person->OID().AsInteger() == 1001)
                static_cast<TtiObjectList*>(picker.SelectedPersons())->Add(person);
        }
        return true;
    };
    // Ties guardian 3001 to pupil 1001 of the group, and is stored before the first picker opens.
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (9001, 1001, 3001)");
    frame.KonferenzTeilnehmerHinzufuegen();
    frame.KonferenzTeilnehmerHinzufuegen();
    // Shows that the second run did take place; otherwise 2 entries would prove nothing about
    // repeats.
    EXPECT_EQ(laeufe, 2);
    TKlassenkonferenzTeilnahmenListe* liste = gruppe->Klassenkonferenzteilnahmen();
    ASSERT_EQ(liste->Count(), 2) << "a person already taking part is skipped";
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(PersonId ORDER BY PersonId) FROM klassenkonferenz WHERE GruppeId = 621"),
              QStringLiteral("1001,3001"));
}

// Looks up the factory for dfkGruppe and checks both the class it is registered with and the frame
// it really creates, since the two are separate entries of the factory.
TEST_F(GruppeEditFrameTest, GroupNodesShowTheGroupFrame) {
    RegisterEditingFrames();
    const TDetailFrameFactory* factory = DetailFrameFactory(dfkGruppe);
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->Klasse, &TGruppeEditFrame::staticMetaObject);
    std::unique_ptr<QWidget> erzeugt(factory->Erzeugen(user));
    EXPECT_TRUE(qobject_cast<TGruppeEditFrame*>(erzeugt.get()));
}

// At the program's default window size every page shows all its controls and Tab follows the reading order.
TEST_F(GruppeEditFrameTest, TabFollowsTheReadingOrderOnEveryPage) {
    frame.SetContent(Gruppe(621));
    frame.resize(1280, 800);
    frame.show();
    // Tab needs a window that is on screen, so the check of the order waits until the frame is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* seiten = frame.findChild<QTabWidget*>(QStringLiteral("pcKlasse"));
    ASSERT_TRUE(seiten);
    const QStringList fehler =
        LesefolgeFehler(frame, *seiten, QStringLiteral("gruppe"), [&] { return frame.IstGeaendert(); });
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
    EXPECT_FALSE(frame.IstGeaendert()) << "Tab changes nothing";
}

} // namespace
} // namespace verko::test
