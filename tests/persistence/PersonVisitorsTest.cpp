// Persons with their addresses, contacts and picture through the program's visitors on the test server: a round
// trip of everything a person owns, what the read switches leave unread, the trimming asymmetry of insert and
// update, the guarded update, and rows the read refuses.
#include "CatalogueDbTest.h"

#include "model/AdressenListe.h"
#include "model/Bild.h"
#include "model/BildHelper.h"
#include "model/KontakteListe.h"
#include "model/ModelExceptions.h"
#include "model/Ort.h"
#include "model/Person.h"
#include "opf/UngueltigeWerte.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

namespace verko::test {
namespace {

// Draws a plain 6 by 4 image and returns it as the bytes of an image file, encoded into memory.
// The round trip compares the stored picture with a second call, so it relies on the same format
// giving the same bytes each time.
QByteArray Encoded(const char* format) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class PersonVisitorsTest : public CatalogueDbTest {
protected:
    PersonVisitorsTest() {
        // SaveNewPerson looks these two places up by their Ids, so they have to be in the table
        // before a test body starts.
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159'), (71, 'Celle', '29221')");
    }

    // A new person with two addresses, two contacts (added in the reverse order of their report levels) and a
    // JPEG picture, saved.
    TOID SaveNewPerson() {
        auto person = TtiObject::CreateNew<TPerson>();
        // The blank at the end is deliberate, here and in the place of birth: the insert has to
        // remove both.
        person->SetNachname("Meyer ");
        person->SetRufname("Anna");
        person->SetVornamen("Anna Lena");
        person->SetAdelsTitel("von");
        person->SetGeschlecht(gWeiblich);
        person->SetGeburtsdatum(TDateTime::EncodeDate(2010, 5, 17));
        person->SetGeburtsort("Celle ");
        auto haupt = TtiObject::CreateNew<TAdresse>();
        haupt->SetStrasse("Am Markt 1");
        // The place is set before the address moves into the list, since the local pointer is
        // empty afterwards.
        haupt->SetOrt(AppData().FindOrt(TOID(70)));
        person->Adressen()->Add(std::move(haupt));
        auto zweit = TtiObject::CreateNew<TAdresse>();
        zweit->SetStrasse("Bahnhofstr. 2");
        // Number 2 makes this the second residence, and the round trip finds it again by that.
        zweit->SetWohnsitzNr(2);
        zweit->SetOPNV("Linie 5");
        zweit->SetOrt(AppData().FindOrt(TOID(71)));
        person->Adressen()->Add(std::move(zweit));
        auto mail = TtiObject::CreateNew<TEMailKontakt>();
        mail->SetAdresse("anna@example.org");
        // The telephone added below keeps its default level. It has to come back ahead of this
        // level 3, although it was added later.
        mail->SetBerichtsstufe(3);
        mail->SetNurIntern(true);
        person->Kontakte()->Add(std::move(mail));
        auto telefon = TtiObject::CreateNew<TTelefonKontakt>();
        telefon->SetAdresse("0511 4711");
        telefon->SetHauptkontakt(true);
        person->Kontakte()->Add(std::move(telefon));
        person->Bild()->SetBild(Encoded("JPG"), btJPG);
        // The identifier exists before the save. It is copied because the person object ends with
        // this method.
        const TOID oid = person->OID();
        // Called for its effect: it uses up the statements recorded so far, so that the next call
        // returns those of the save alone.
        Writes();
        person->Save();
        EXPECT_FALSE(person->Dirty());
        return oid;
    }

    static std::unique_ptr<TPerson> ReadPerson(const TOID& oid) {
        auto person = std::make_unique<TPerson>();
        // The read finds its row by this identifier, so it is set first. An exception from the
        // read passes through to the caller, which RowsTheReadRefuses depends on.
        person->OID() = oid;
        person->Read();
        return person;
    }
};

TEST_F(PersonVisitorsTest, APersonWithAddressesContactsAndPictureRoundTrips) {
    const TOID oid = SaveNewPerson();
    // The two addresses and the two contacts go in one statement each; their rows are read back below.
    EXPECT_EQ(Writes(),
              QStringList({"INSERT INTO person", "INSERT INTO bild", "INSERT INTO adresse", "INSERT INTO kontakt"}));
    const QString id = oid.AsString();
    // CONCAT_WS skips NULL columns, so a column that was not written would shorten the text and
    // fail the comparison. The final 1 shows that the row got a guid, although the test sets none.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Nachname, Geburtsort, Geschlecht, Titel, DATE(Geburtsdatum), "
                     "guid IS NOT NULL) FROM person WHERE Id = " +
                     id),
              "Meyer|Celle|w|von|2010-05-17|1")
        << "the insert trims the texts";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM bild WHERE Id = " + id), "1") << "the picture row has the person's Id";

    std::unique_ptr<TPerson> person = ReadPerson(oid);
    EXPECT_EQ(State(*person), "posClean 0/1");
    EXPECT_EQ(person->Caption(), "Meyer, Anna, von");
    EXPECT_EQ(person->Vornamen(), "Anna Lena");
    EXPECT_EQ(person->Geschlecht(), gWeiblich);
    EXPECT_EQ(person->Geburtsdatum(), TDateTime::EncodeDate(2010, 5, 17));

    ASSERT_EQ(person->Adressen()->Count(), 2);
    // The order of the addresses is not part of the test, so the second residence is picked from
    // whichever place it has.
    TAdresse* zweit =
        person->Adressen()->Items(0)->Zweitwohnsitz() ? person->Adressen()->Items(0) : person->Adressen()->Items(1);
    EXPECT_EQ(zweit->Strasse(), "Bahnhofstr. 2");
    EXPECT_EQ(zweit->OPNV(), "Linie 5");
    EXPECT_EQ(zweit->Ort()->Name(), "Celle");
    EXPECT_EQ(zweit->Person(), person.get());
    for (TAdresse* adresse : *person->Adressen())
        EXPECT_EQ(adresse->ObjectState(), posClean);

    ASSERT_EQ(person->Kontakte()->Count(), 2);
    TKontakt* erster = person->Kontakte()->Items(0);
    TKontakt* zweiter = person->Kontakte()->Items(1);
    // qobject_cast gives null for another class, so this checks that the read built the class that
    // fits the stored kind.
    EXPECT_TRUE(qobject_cast<TTelefonKontakt*>(erster)) << "ordered by report level, created by kind";
    EXPECT_TRUE(erster->Hauptkontakt());
    EXPECT_TRUE(qobject_cast<TEMailKontakt*>(zweiter));
    EXPECT_EQ(zweiter->Adresse(), "anna@example.org");
    EXPECT_EQ(zweiter->Berichtsstufe(), 3);
    EXPECT_TRUE(zweiter->NurIntern());

    EXPECT_EQ(State(*person->Bild()), "posClean 0/1");
    EXPECT_EQ(person->Bild()->BildTyp(), btJPG);
    // The bytes come back exactly as they were handed over, not encoded anew.
    EXPECT_EQ(person->Bild()->Data(), Encoded("JPG"));
    // The last call to Writes was right after the save, so this covers the whole read.
    EXPECT_EQ(Writes(), QStringList()) << "reading writes nothing";
}

TEST_F(PersonVisitorsTest, UpdatesAreGuardedAndKeepTheBlankOfThePlaceOfBirth) {
    const TOID oid = SaveNewPerson();
    std::unique_ptr<TPerson> person = ReadPerson(oid);
    // The blanks here test the difference between the two statements: the update trims the surname
    // but keeps the blank of the place of birth, which the insert had removed.
    person->SetGeburtsort("Hannover ");
    person->SetNachname(" Meier");
    person->Kontakte()->Items(0)->SetAdresse("0511 0815");
    person->Bild()->SetBild(Encoded("BMP"), btBMP);
    // This just marks the address. Its row goes when the person is saved.
    person->Adressen()->Items(0)->SetDeleted(true);
    Writes();
    person->Save();
    // The address was marked last and is also written last, because the registration table puts
    // the updates of person, picture and contact ahead of the deletion of addresses.
    EXPECT_EQ(Writes(), QStringList({"UPDATE person", "UPDATE bild", "UPDATE kontakt", "DELETE FROM adresse"}));
    EXPECT_EQ(State(*person), "posClean 1/2");
    // There is no WHERE, as the test has stored a single person. The brackets make the blank at
    // the end visible in the result.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Nachname, CONCAT('[', Geburtsort, ']')) FROM person"),
              "1|Meier|[Hannover ]");
    EXPECT_EQ(person->Adressen()->Count(), 2) << "a deleted address stays in its list";
    EXPECT_EQ(person->Adressen()->Items(0)->ObjectState(), posDeleted);

    // A new object shows what the database holds: the deleted address, still listed in the old
    // object, is gone here.
    std::unique_ptr<TPerson> wieder = ReadPerson(oid);
    EXPECT_EQ(wieder->Bild()->BildTyp(), btBMP);
    EXPECT_EQ(wieder->Adressen()->Count(), 1);
    EXPECT_EQ(wieder->Kontakte()->Items(0)->Adresse(), "0511 0815");

    // Another program changed the row since: nothing of this save is written, the changes stay for a retry.
    Exec("UPDATE person SET UpdateCount = 7 WHERE Id = " + oid.AsString());
    wieder->SetRufname("Lena");
    wieder->Kontakte()->Items(0)->SetAdresse("0511 1");
    // The object was read while UpdateCount was 1 and the row now says 7, so the person's update
    // is refused and the save throws.
    EXPECT_THROW(wieder->Save(), EConcurrentDataModification);
    // The contact comes after the person in the save order, so its old number shows that the save
    // did not go on past the refusal.
    EXPECT_EQ(Scalar("SELECT Adresse FROM kontakt WHERE Hauptkontakt = 1"), "0511 0815");
    EXPECT_EQ(wieder->ObjectState(), posUpdate);
    EXPECT_EQ(wieder->Kontakte()->Items(0)->ObjectState(), posUpdate);
}

TEST_F(PersonVisitorsTest, TheSwitchesLeaveAddressesAndContactsUnread) {
    const TOID oid = SaveNewPerson();
    std::unique_ptr<TPerson> person;
    {
        // The switch holds as long as this object lives. The inner block ends it before the
        // address list is read by itself further down.
        const TLesemodus ohneAdressen(ELesemodus::AdressenKontakte, false);
        person = ReadPerson(oid);
    }
    EXPECT_EQ(person->Nachname(), "Meyer");
    EXPECT_EQ(person->Adressen()->Count(), 0);
    // posEmpty marks a list that has not been read, which a count of 0 alone could not tell from a
    // person without addresses.
    EXPECT_EQ(person->Adressen()->ObjectState(), posEmpty);
    EXPECT_EQ(person->Kontakte()->ObjectState(), posEmpty);
    person->Adressen()->Read();
    EXPECT_EQ(person->Adressen()->Count(), 2) << "read when the list itself is read";

    std::unique_ptr<TPerson> flach;
    {
        // With this switch off the read still succeeds, but leaves the surname at its empty
        // default.
        const TLesemodus nurSchluessel(ELesemodus::PersonEditable, false);
        flach = ReadPerson(oid);
    }
    EXPECT_EQ(flach->Nachname(), "") << "no person detail while the tree is read";
}

TEST_F(PersonVisitorsTest, WithoutAPictureRowTheFirstPictureIsInserted) {
    const TOID oid = SaveNewPerson();
    Exec("DELETE FROM bild");
    std::unique_ptr<TPerson> person = ReadPerson(oid);
    EXPECT_EQ(person->Bild()->ObjectState(), posEmpty);
    EXPECT_EQ(person->Bild()->BildTyp(), btLeer);
    person->Bild()->SetBild(Encoded("JPG"), btJPG);
    // A picture that was never read goes to posCreate and not to posUpdate. An update would find
    // no row to change here.
    EXPECT_EQ(person->Bild()->ObjectState(), posCreate);
    Writes();
    person->Save();
    // The person itself was not changed, so the picture's insert is the one statement of this
    // save.
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO bild"}));
    EXPECT_EQ(Scalar("SELECT Id FROM bild"), oid.AsString());
}

TEST_F(PersonVisitorsTest, RowsTheReadRefuses) {
    // Each case spoils a row after a valid save, since the change has to reach the table without
    // passing through the model.
    struct Case {
        const char* name;
        const char* change;
        const char* message; // %1: the person's identifier
    } cases[] = {
        {"PNG picture", "UPDATE bild SET Data = UNHEX('89504E470D0A1A0A0000')",
         "Bildtyp PNG für Person mit der Id %1 wird nicht unterstützt."},
        {"unknown contact kind", "UPDATE kontakt SET Art = 7 WHERE Hauptkontakt = 1",
         "Unbekannte Kontaktart 7 für Kontakt 0511 4711"},
        {"report level 10", "UPDATE kontakt SET Berichtsstufe = 10 WHERE Hauptkontakt = 1",
         "Die Berichtsstufe muss zwischen 0 und 9 liegen."},
    };
    // Every pass saves a person of its own and empties the tables at its end. The UPDATE
    // statements name no person, so rows left from an earlier case would be changed along with the
    // new ones.
    for (const Case& c : cases) {
        const TOID oid = SaveNewPerson();
        Exec(QString::fromUtf8(c.change));
        try {
            ReadPerson(oid);
            ADD_FAILURE() << c.name << ": read";
        } catch (const Exception& e) {
            // Comparing just the beginning lets the message carry further text after the expected
            // sentence.
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.message).arg(oid.AsString())))
                << c.name << ": " << e.Message().toStdString();
        }
        // Reached after a refusal and after an unexpected success alike, so a failed case does not
        // disturb the next one.
        Exec("DELETE FROM kontakt");
        Exec("DELETE FROM adresse");
        Exec("DELETE FROM bild");
        Exec("DELETE FROM person");
    }
}

// A sex the name table lacks (case matters) no longer refuses the read: the person reads as of no stated sex, and
// the read's one message names the person and the field.
TEST_F(PersonVisitorsTest, ASexInCapitalsReadsAsNotGivenWithAMessage) {
    const TOID oid = SaveNewPerson();
    // The save stored a lower-case w, the form the name table knows.
    Exec("UPDATE person SET Geschlecht = 'W'");
    ScriptedUserInteraction user;
    UngueltigeWerte::SetUserInteraction(&user);
    const std::unique_ptr<TPerson> person = ReadPerson(oid);
    // The pointer is shared by the whole program and `user` is local to this test, so it must be
    // taken back before the test ends.
    UngueltigeWerte::SetUserInteraction(nullptr);
    EXPECT_EQ(person->Geschlecht(), gUnbestimmt);
    EXPECT_EQ(person->Adressen()->Count(), 2) << "the rest of the person is read";
    // Comparing the whole list also proves that there was exactly one warning.
    EXPECT_EQ(user.Texts(TUserCallKind::Warn),
              QStringList{UngueltigeWerte::Meldung(
                  {QStringLiteral("Meyer, Anna (Id %1): ungültiger Wert \"W\" für Feld \"Geschlecht\"")
                       .arg(oid.AsString())})});
}

} // namespace
} // namespace verko::test
