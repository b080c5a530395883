// The school frame: the "#" rule and the shown defaults as tables (without a database), and on the test server
// the school with logo and lists saved and discarded, an unusable logo file that keeps the old logo, the attribute
// types' revival and the repeated "_2" rename, the deputy question asked once for several school forms with the
// deputies joining the branch's school parent body, and the default loan kind set only on the filtered current
// records, refused without right 3, ending in the main window's refresh.
#include "EditingDbTest.h"
#include "Lesefolge.h"

#include "base/AktualisierenEvent.h"
#include "editing/SchuleEditFrame.h"
#include "model/ApplicationData.h"
#include "model/AttributTypenListe.h"
#include "model/DirectConnection.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/Options.h"
#include "model/Schule.h"
#include "model/SchulformVorgabensListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/VerkoLog.h"
#include "shell/UrlRecorder.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace verko::test {
namespace {

// Both rules are static functions of the frame, so the tables run without a frame or a database.
TEST(SchuleEditRegelnTest, TheHashRuleAndTheShownDefaults) {
    struct Hash {
        const char* vorher;
        const char* nachher;
        bool geaendert;
    };
    // Only a "#" at the very end of the text survives; each earlier one becomes "_". So "No#te#"
    // gives "No_te#" and "a##" gives "a_#", while "#" alone is already the last character and
    // stays. In " #a#b " the blanks at both ends go too, and since "b" ends the text both signs
    // are replaced: "_a_b".
    const Hash hashes[] = {
        {"Note#", "Note#", false}, {"No#te#", "No_te#", true}, {" #a#b ", "_a_b", true}, {"#", "#", false},
        {"", "", false},           {"a##", "a_#", true},       {"ohne", "ohne", false}};
    for (const Hash& c : hashes) {
        // Starts false for every row, so a replacement reported for one text cannot carry over to
        // the next. The call fills it by reference, which is why it is compared only after the
        // text.
        bool geaendert = false;
        EXPECT_EQ(TSchuleEditFrame::DoppelkreuzErsetzt(QString::fromUtf8(c.vorher), geaendert),
                  QString::fromUtf8(c.nachher))
            << c.vorher;
        EXPECT_EQ(geaendert, c.geaendert) << c.vorher;
    }
    struct Vorgabe {
        TAttributTypTyp typ;
        const char* wert;
        const char* text;
    };
    // A boolean is shown in German only for the exact words "true" and "false"; another word such
    // as "ja" shows as empty text. The type decides, not the word: the same "true" in a string
    // attribute is shown unchanged.
    const Vorgabe vorgaben[] = {{attBoolean, "true", "wahr"},
                                {attBoolean, "false", "falsch"},
                                {attBoolean, "ja", ""},
                                {attString, "true", "true"},
                                {attInteger, "12", "12"}};
    for (const Vorgabe& c : vorgaben) {
        TAttributTyp attribut;
        attribut.OID() = TOID(1);
        attribut.SetTyp(c.typ);
        attribut.SetVorgabewert(QString::fromUtf8(c.wert));
        EXPECT_EQ(TSchuleEditFrame::VorgabewertText(attribut), QString::fromUtf8(c.text)) << c.wert;
    }
}

// Counts what the frame posts to its main window (the frame itself while it has no parent).
class TSchuleHauptfenster : public QObject {
public:
    int Aktualisieren = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Everything but the refresh event is passed on, so the frame goes on working normally
        // while it is being watched.
        if (event->type() != kAktualisierenEvent)
            return false;
        ++Aktualisieren;
        // Returning true ends the event here: it is counted, and the frame itself never gets it.
        return true;
    }
};

// Seeds one school with two school forms, RS (14) and GYM (15), whose settings are rows 20 and 21.
// The running year 601 has a branch of each, 611 and 612; last year, 600, has only the RS branch
// 613. Groups 5a and 5x hang on 611 and 613, so a test can tell current records from old ones by
// their group alone. Rows are inserted before those that refer to them, and the school is fetched
// and handed to the frame last.
class SchuleEditTest : public EditingDbTest {
protected:
    SchuleEditTest() {
        Exec("UPDATE schule SET Name = 'Testschule' WHERE Id = 1");
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (14, 'Realschule', 'RS'), (15, 'Gymnasium', "
             "'GYM')");
        Exec("INSERT INTO schulformvorgaben (Id, Schulform) VALUES (20, 14), (21, 15)");
        // Only 601 is marked as current; 600 is there so that tests can show that last year's
        // records are left alone.
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2023/24', 0), (601, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 601), (612, 15, 601), "
             "(613, 14, 600)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId) VALUES (621, '5a', 611), (623, '5x', 613)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (201, 'Meyer', 'Anna', 'w'), "
             "(202, 'Meyer', 'Bernd', 'm'), (203, 'Alt', 'Otto', 'm')");
        // These rows share their Id with the person rows above, so 201 means Anna in both tables
        // and in VerantwortlicherId below.
        Exec("INSERT INTO verantwortlicher (Id, Art) VALUES (201, 0), (202, 1), (203, 0)");
        // Anna is deputy of 5a, Bernd a member; Otto deputy in last year's group.
        Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, Funktion) VALUES (701, 201, 621, 1), "
             "(702, 202, 621, 0), (703, 203, 623, 1)");
        // "keine" lends nothing (LeihtAus 0), the other two do. The loan tests move records to
        // "halb" (502) from 500 and 501.
        Exec("INSERT INTO lehrmittelausleihe (Id, Bezeichnung, Prozent, LeihtAus) VALUES (500, 'keine', 0, 0), "
             "(501, 'voll', 100, 1), (502, 'halb', 50, 1)");
        schule = AppData().Schule();
        frame.SetContent(schule);
    }
    // Drops what a test left unsaved before the frame lets go of the school. The fixture holds the
    // school only as a plain pointer and does not delete it.
    ~SchuleEditTest() override {
        frame.Zuruecksetzen();
        frame.SetContent(nullptr);
    }
    TSchulformVorgaben* Vorgabe(qint64 id) { return schule->SchulformVorgaben()->Find(TOID(id)); }
    // Adds a new type to the school's list and names it afterwards. No check for a duplicate name
    // is requested here: tests that want the renaming or the revival call AttributBearbeitet
    // themselves.
    TAttributTyp* NeuesAttribut(const QString& bezeichnung) {
        auto neu = TtiObject::CreateNew<TAttributTyp>();
        // Taken before the move, because the list receives the owning pointer and neu is empty
        // after that.
        TAttributTyp* attribut = neu.get();
        schule->Attribute()->Add(std::move(neu));
        attribut->SetBezeichnung(bezeichnung);
        return attribut;
    }
    // Writes a small image whose file name follows the format: "JPG" gives logo.jpg, "BMP" gives
    // logo.bmp. The file lives as long as the fixture's temporary directory.
    QString Bild(const char* format) {
        const QString datei = dir.filePath(QStringLiteral("logo.") + QString::fromLatin1(format).toLower());
        QImage bild(40, 20, QImage::Format_RGB32);
        // A QImage made from a size alone has undefined pixels, so it is filled before it is
        // written.
        bild.fill(Qt::darkGreen);
        EXPECT_TRUE(bild.save(datei, format));
        return datei;
    }

    // Declared before the frame, which keeps its address: members are destroyed in reverse order,
    // so the frame goes first.
    ScriptedUserInteraction user;
    TSchule* schule = nullptr;
    TSchuleEditFrame frame{&user};
    QTemporaryDir dir;
};

TEST_F(SchuleEditTest, TheSchoolWithLogoAndListsIsSavedAndDiscarded) {
    EXPECT_EQ(frame.findChild<QTabWidget*>("pcSchule")->tabText(2), QStringLiteral("Lernmittelausleihesätze &3"));
    frame.LogoLaden(Bild("JPG"));
    ASSERT_TRUE(schule->HatLogo());
    NeuesAttribut(QStringLiteral("Bus"));
    Vorgabe(21)->SetLAS5(12.5);
    // One save has to write all three changes: the logo on the school's own row, the new attribute
    // type and the changed loan rate in row 21.
    ASSERT_TRUE(frame.Speichern());
    EXPECT_NE(Scalar("SELECT LENGTH(Logo) FROM schule WHERE Id = 1"), QStringLiteral("0"));
    EXPECT_EQ(Scalar("SELECT Bezeichnung FROM attributtyp"), QStringLiteral("Bus"));
    EXPECT_EQ(Scalar("SELECT LAS5 FROM schulformvorgaben WHERE Id = 21"), QStringLiteral("12.5"));
    // Taken after the save, so it is the stored JPG. Both the refused file and the discard below
    // must lead back to exactly these bytes.
    const QByteArray gespeichert = schule->Logo();

    // A file the frame cannot use keeps the logo; a bitmap goes through the compression.
    frame.LogoLaden(dir.filePath(QStringLiteral("logo.png")));
    // No logo.png was ever written to the directory. Its message is the only call so far, which
    // also shows that loading the JPG and saving went without one.
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Unbekanntes Grafikformat."));
    EXPECT_EQ(schule->Logo(), gespeichert);
    int komprimiert = 0;
    // Stands in for the compression step. Returning false means it was not confirmed, so the frame
    // must ignore the byte array and take the bitmap as it is.
    frame.BildKomprimieren = [&](const QImage&, QByteArray&) {
        ++komprimiert;
        return false;
    };
    frame.LogoLaden(Bild("BMP"));
    EXPECT_EQ(komprimiert, 1);
    EXPECT_EQ(schule->LogoTyp(), btBMP) << "without OK the bitmap itself";

    // Discarded: the stored logo and lists come back, the school is unchanged.
    frame.LogoLoeschen();
    schule->SetName(QStringLiteral("Andere"));
    // Two unsaved logo changes lie behind this point, the bitmap and then its deletion. The
    // discard must go back past both to the JPG of the last save, not just undo the latest step.
    frame.Zuruecksetzen();
    EXPECT_EQ(schule->Logo(), gespeichert);
    EXPECT_EQ(schule->Name(), QStringLiteral("Testschule"));
    EXPECT_FALSE(frame.IstGeaendert());
}

TEST_F(SchuleEditTest, AttributeTypesAreRevivedOrRenamedUntilUnique) {
    NeuesAttribut(QStringLiteral("Bus"));
    NeuesAttribut(QStringLiteral("Bus_2"));
    TAttributTyp* alt = NeuesAttribut(QStringLiteral("Chor"));
    ASSERT_TRUE(frame.Speichern());
    // Saved once as a live type and again as a deleted one, so "Chor" is known to the list as
    // deleted when the name turns up again below.
    alt->SetDeleted(true);
    ASSERT_TRUE(frame.Speichern());

    TAttributTyp* dritter = NeuesAttribut(QStringLiteral("Bus"));
    frame.AttributBearbeitet(*dritter);
    // The suffix goes onto the name tried last, it does not count up: "Bus" is taken, "Bus_2" is
    // taken as well, "Bus_2_2" is free. Each step gives its own message, hence two calls.
    EXPECT_EQ(dritter->Bezeichnung(), QStringLiteral("Bus_2_2"));
    ASSERT_EQ(user.Calls().size(), 2u) << "one message per rename";
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Bezeichnung \"Bus\" existiert schon. \r\nBezeichnung wird umbenannt zu \"Bus_2\"."));

    // This name belongs to a deleted type, so there is no renaming: the old object is marked for
    // revival and the new one is given up.
    TAttributTyp* wieder = NeuesAttribut(QStringLiteral("Chor"));
    frame.AttributBearbeitet(*wieder);
    EXPECT_EQ(wieder->ObjectState(), posDeleted) << "the new one is dropped";
    EXPECT_TRUE(alt->fUndelete);
    ASSERT_TRUE(frame.Speichern());
    // "Chor" appears once and with Deleted 0, so the old row was revived and no second one was
    // inserted.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Bezeichnung, ':', Deleted) ORDER BY Bezeichnung) FROM attributtyp"),
              QStringLiteral("Bus:0,Bus_2:0,Bus_2_2:0,Chor:0"));
    EXPECT_FALSE(alt->fUndelete) << "cleared after the save";
}

TEST_F(SchuleEditTest, TheDeputyQuestionIsAskedOnceAndTheDeputiesJoinTheCurrentBranchesCouncil) {
    Vorgabe(20)->SetStellVInSchulElternRat(true);
    Vorgabe(21)->SetStellVInSchulElternRat(true);
    // Lists the school forms whose option has been switched on since the last save, here both;
    // they share the single question of the save.
    EXPECT_EQ(frame.NeuStellvertreterImSchulelternrat().size(), 2);
    // The answer is queued before the save, because the question comes up inside Speichern.
    user.Answer(TUserAnswer::Yes);
    ASSERT_TRUE(frame.Speichern());
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Stellvertreter automatisch in Schulelternrat"));
    // Only Anna qualifies: she has Funktion 1 in 5a, which belongs to branch 611 of the running
    // year. Bernd has Funktion 0, Otto's group belongs to last year's branch 613, and 612 has no
    // group here, so nobody joins there.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(SchulgliederungId, ':', VerantwortlicherId)) FROM elternschaft "
                     "WHERE SchulgliederungId IS NOT NULL"),
              QStringLiteral("611:201"))
        << "Anna joins this year's RS council; the member and last year's deputy do not";

    // Switching an option off asks nothing.
    Vorgabe(21)->SetStellVInSchulElternRat(false);
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(user.Calls().size(), 1u);
}

TEST_F(SchuleEditTest, ARefusedBranchIsToldAndKeptForTheNextSaveWhileTheSchoolIsStored) {
    // A deputy in a group of each branch of the running year; the first branch's parent body refuses new members.
    Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId) VALUES (622, '5g', 612)");
    Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (204, 'Kurz', 'Carla', 'w')");
    Exec("INSERT INTO verantwortlicher (Id, Art) VALUES (204, 0)");
    Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, Funktion) VALUES (704, 204, 622, 1)");
    // Refuses only members of branch 611. Group memberships leave SchulgliederungId null, so the
    // condition is not met for them, and 612 would be accepted.
    Exec("CREATE TRIGGER sperre BEFORE INSERT ON elternschaft FOR EACH ROW BEGIN IF NEW.SchulgliederungId = 611 "
         "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'; END IF; END");
    // GROUP_CONCAT over no rows yields NULL, which is compared as an empty string below; the ORDER
    // BY fixes the order once both branches have a member.
    const auto mitglieder = [this] {
        return Scalar("SELECT GROUP_CONCAT(CONCAT(SchulgliederungId, ':', VerantwortlicherId) ORDER BY "
                      "SchulgliederungId) FROM elternschaft WHERE SchulgliederungId IS NOT NULL");
    };
    Vorgabe(20)->SetStellVInSchulElternRat(true);
    Vorgabe(21)->SetStellVInSchulElternRat(true);
    // One answer serves both saves of this test; the second must manage without a question.
    user.Answer(TUserAnswer::Yes);

    // The save reports failure although the school is already written: the branches are saved
    // after it, and their failure does not take the school back.
    EXPECT_FALSE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT StellVInSchulElternRat FROM schulformvorgaben WHERE Id = 20"), QStringLiteral("1"))
        << "the school is stored";
    EXPECT_EQ(mitglieder(), QString()) << "the refused branch stops the run before the second one";
    const QStringList fehler = user.Texts(TUserCallKind::Error);
    ASSERT_EQ(fehler.size(), 1) << user.Transcript().toStdString();
    TSchuljahr* jahr = AppData().AktuellesSchuljahr();
    ASSERT_NE(jahr, nullptr);
    // The captions come from the model, so the expected texts follow whatever Caption builds for a
    // branch.
    const QString rs = jahr->Schulgliederungen()->Find(TOID(611))->Caption();
    const QString gym = jahr->Schulgliederungen()->Find(TOID(612))->Caption();
    EXPECT_TRUE(fehler[0].startsWith(QStringLiteral("Schulgliederung \"%1\" konnte nicht gespeichert werden: ").arg(rs)))
        << fehler[0].toStdString();
    EXPECT_TRUE(fehler[0].contains(QStringLiteral("\"gesperrt\""))) << fehler[0].toStdString();
    EXPECT_TRUE(fehler[0].contains(QStringLiteral("Gespeichert ist: Schule \"Testschule\".")))
        << fehler[0].toStdString();
    // The second branch was never tried, yet it must be listed as well, because it is still owed.
    EXPECT_TRUE(fehler[0].contains(
        QStringLiteral("Nicht gespeichert ist: Schulgliederung \"%1\", Schulgliederung \"%2\".").arg(rs, gym)))
        << fehler[0].toStdString();
    EXPECT_TRUE(frame.IstGeaendert()) << "what is owed keeps the frame changed";

    Exec("DROP TRIGGER sperre");
    ASSERT_TRUE(frame.Speichern());
    // With the trigger gone, the retry catches up on both branches: Anna joins 611 and Carla 612,
    // although the options themselves were stored by the first save.
    EXPECT_EQ(mitglieder(), QStringLiteral("611:201,612:204"));
    EXPECT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    EXPECT_EQ(user.Texts(TUserCallKind::Ask).size(), 1) << "the retry asks nothing again";
    EXPECT_FALSE(frame.IstGeaendert());
}

TEST_F(SchuleEditTest, TheDefaultLoanKindGoesOnTheFilteredCurrentRecordsOnly) {
    Exec("INSERT INTO person (Id, Rufname, Nachname) VALUES (1001, 'A', 'A'), (1002, 'B', 'B'), (1003, 'C', 'C')");
    Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003)");
    // 801 and 803 are in this year's 5a with Status 0, 802 is in last year's group with Status 1.
    // Only the first two may change, whichever kind they had before: 501 and 500 both become 502.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, LehrmittelausleiheId) VALUES "
         "(801, 1001, 621, 0, 501), (802, 1002, 623, 1, 501), (803, 1003, 621, 0, 500)");
    // The bulk update writes the audit log.
    SetVerkoLog(std::make_unique<tVerkoLog>(CurrentDirectConnectionParams()));
    TSchuleHauptfenster hauptfenster;
    // The frame has no parent here and so posts the refresh to itself; the filter sees it there
    // first.
    frame.installEventFilter(&hauptfenster);
    auto* button = frame.findChild<QPushButton*>("btnZahlartUebertragen");
    EXPECT_FALSE(button->isEnabled()) << "no default kind";
    auto* art = frame.findChild<QComboBox*>("oalccbStandardLehrmittelausleihe");
    const int halb = art->findText(QStringLiteral("halb"));
    ASSERT_GE(halb, 0);
    art->setCurrentIndex(halb);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so the
    // test emits it itself to make the frame take over the choice.
    Q_EMIT art->activated(halb);
    EXPECT_TRUE(button->isEnabled());

    // The refusal has to come before the question. No answer is queued yet, and the empty call
    // list shows that nothing was asked.
    FRechte.Granted = false;
    frame.ZahlartUebertragen();
    EXPECT_TRUE(user.Calls().empty()) << "without right 3 nothing is asked or changed";
    FRechte.Granted = true;

    user.Answer(TUserAnswer::Yes);
    frame.ZahlartUebertragen();
    ASSERT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Lernmittel markieren"));
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Sind sie sicher, dass Sie in allen aktiven Datensätzen die Zahlart "
                                                   "auf \"halb\" setzen möchten?"));
    // The transfer saves the school first, so the new default kind is stored without a separate
    // call of Speichern.
    EXPECT_EQ(Scalar("SELECT StandardLehrmittelausleiheId FROM schule WHERE Id = 1"), QStringLiteral("502"));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', LehrmittelausleiheId) ORDER BY Id) FROM jahrgangsdaten"),
              QStringLiteral("801:502,802:501,803:502"));
    // The refresh is posted, not sent, so it reaches the filter only once the frame's pending
    // events are delivered.
    QCoreApplication::sendPostedEvents(&frame);
    EXPECT_EQ(hauptfenster.Aktualisieren, 1);
    frame.removeEventFilter(&hauptfenster);
    // The log is set globally, not in the fixture, so it is taken away again for the tests that
    // follow.
    SetVerkoLog(nullptr);
}

TEST_F(SchuleEditTest, HighlightingEndsWithTheSaveAndAFailedSaveStopsTheTransfer) {
    auto* hervorheben = frame.findChild<QAction*>("actAenderungenHervorheben");
    EXPECT_FALSE(hervorheben->isEnabled()) << "the school is unchanged";
    // The empty name does two things: it changes the school, which enables the highlighting, and
    // it makes the school invalid, so the save inside the transfer fails.
    schule->SetName(QString());
    frame.SetAenderungenHervorheben(true);
    EXPECT_EQ(hervorheben->text(), QStringLiteral("Hervorhebung deaktivieren"));
    EXPECT_TRUE(hervorheben->isEnabled());

    // The invalid school is not saved: the transfer stops before any record changes.
    Exec("INSERT INTO person (Id, Rufname, Nachname) VALUES (1001, 'A', 'A')");
    Exec("INSERT INTO schueler (Id) VALUES (1001)");
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, LehrmittelausleiheId) VALUES "
         "(801, 1001, 621, 0, 501)");
    schule->SetStandardLehrmittelausleihe(AppData().Lehrmittelausleihen()->Find(502));
    user.Answer(TUserAnswer::Yes);
    frame.ZahlartUebertragen();
    // The first call is the question, answered with Yes; the second is the error of the failed
    // save. Record 801 keeping kind 501 shows that the save comes before the bulk update.
    ASSERT_EQ(user.Calls().size(), 2u) << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[1].kind, TUserCallKind::Error);
    EXPECT_EQ(Scalar("SELECT LehrmittelausleiheId FROM jahrgangsdaten WHERE Id = 801"), QStringLiteral("501"));
    // Highlighting ends with the attempt to save, even when that attempt fails.
    EXPECT_FALSE(hervorheben->isChecked()) << "the save switched the highlighting off";
    EXPECT_EQ(hervorheben->text(), QStringLiteral("Änderungen hervorheben"));
}

TEST_F(SchuleEditTest, WithoutARunningYearTheDeputyAutomationDoesNothing) {
    // Branches go before the years they refer to. What is left is a school whose options can be
    // switched on but which has no running year.
    Exec("DELETE FROM schulgliederung");
    Exec("DELETE FROM schuljahr");
    Vorgabe(20)->SetStellVInSchulElternRat(true);
    user.Answer(TUserAnswer::Yes);
    ASSERT_TRUE(frame.Speichern());
    // A missing year is no error: the save succeeds and stores the option, and only the joining of
    // deputies is left out.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM elternschaft WHERE SchulgliederungId IS NOT NULL"), QStringLiteral("0"));
    EXPECT_EQ(Scalar("SELECT StellVInSchulElternRat FROM schulformvorgaben WHERE Id = 20"), QStringLiteral("1"));
}

TEST(SchuleRegisterTest, TheRegistersPagesOpenOnlyWithItsAddress) {
    struct Case {
        const char* name;
        const char* ini;
        bool frei;
        QStringList urls;
        bool meldung;
    };
    // The address alone decides whether the actions are enabled. The number 123 is padded to five
    // digits in the first URL, "00123", while the second page takes no number. With 44404 the
    // actions stay enabled, but each gives a message instead of opening a page.
    const Case cases[] = {
        {"no address", "[Schule]\nSchulnummer=123\n", false, {}, false},
        {"address and number",
         "[Schule]\nSchulnummer=123\nSchulregisterAdresse=https://register.example/\n",
         true,
         {"https://register.example/db/schulen/schule.php?schulnr=00123",
          "https://register.example/db/schulen/daten_mail.php"},
         false},
        {"test number", "[Schule]\nSchulnummer=44404\nSchulregisterAdresse=https://register.example\n", true, {}, true},
    };
    // The provider is registered globally by address, so this object must outlive every frame of
    // the loop; it is unregistered at the end before it goes out of scope.
    TSchreibrecht schreibrecht;
    SetRechteProvider(&schreibrecht);
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QFile ini(dir.filePath("Verko.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(c.ini);
        // Closing flushes the text to disk; the options read the file by its path afterwards.
        ini.close();
        TOptions optionen(npVerko, QStringList{QStringLiteral("/config=") + ini.fileName()});
        optionen.Read();
        ScriptedUserInteraction user;
        TSchuleEditFrame frame(&user);
        frame.SetOptionen(optionen);
        // Set up before the actions are triggered, so that the pages they open are collected here
        // for the comparison.
        TUrlRecorder browser(QStringLiteral("https"));
        auto* pruefen = frame.findChild<QAction*>("actSorvoDatenPruefen");
        auto* mitteilen = frame.findChild<QAction*>("actSchuldatenAenderungSorvoMitteilen");
        EXPECT_EQ(pruefen->isEnabled(), c.frei) << c.name;
        EXPECT_EQ(mitteilen->isEnabled(), c.frei) << c.name;
        EXPECT_EQ(frame.findChild<QAction*>("actSorvoDatenUebernehmen")->isEnabled(), c.frei) << c.name;
        // Both actions are triggered in every case, also when disabled: without an address neither
        // a page nor a message may result.
        pruefen->trigger();
        mitteilen->trigger();
        QStringList urls;
        for (const QUrl& url : browser.urls)
            urls << url.toString();
        EXPECT_EQ(urls, c.urls) << c.name;
        // Two messages for the reserved number, one for each triggered action.
        EXPECT_EQ(user.Calls().size(), c.meldung ? 2u : 0u) << c.name;
        if (c.meldung) {
            EXPECT_TRUE(user.Calls()[0].text.startsWith(QStringLiteral("Die Schulnummer 44404 ist reserviert")));
        }
    }
    SetRechteProvider(nullptr);
}

// At the program's default window size every page shows all its controls and Tab follows the reading order.
TEST_F(SchuleEditTest, TabFollowsTheReadingOrderOnEveryPage) {
    frame.resize(1280, 800);
    frame.show();
    // Focus can only be followed through a window that is really on screen, so the test waits for
    // it before any Tab.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* seiten = frame.findChild<QTabWidget*>(QStringLiteral("pcSchule"));
    ASSERT_TRUE(seiten);
    // The check returns its findings as text, so an empty list means success and a failure prints
    // them all. The callback lets it ask on the way whether the frame counts as changed.
    const QStringList fehler =
        LesefolgeFehler(frame, *seiten, QStringLiteral("schule"), [&] { return frame.IstGeaendert(); });
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
    EXPECT_FALSE(frame.IstGeaendert()) << "Tab changes nothing";
}

} // namespace
} // namespace verko::test
