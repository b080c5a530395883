// Persons with their addresses, contacts and picture: the checks of a person and its items, the address kinds,
// the single main contact, the age, the picture's identifier and copies, and what marking deleted reaches.
#include "model/Person.h"
#include "model/AdressenListe.h"
#include "model/Bild.h"
#include "model/CatalogueTestSupport.h"
#include "model/Konfession.h"
#include "model/KontakteListe.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/VerkoIBAN.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

namespace verko::test {
namespace {

// A new item with an identifier, so that marking it dirty draws none from the generator.
template <class T> std::unique_ptr<T> Neu(qint64 oid) {
    auto object = std::make_unique<T>();
    object->OID().SetAsInteger(oid);
    return object;
}

// The starting person passes IsValid with no contacts or addresses, as the "names and sex" case
// shows, so an error in another case comes from what that case changes.
std::unique_ptr<TPerson> Person(const QString& nachname, const QString& rufname, int geschlecht) {
    auto person = Neu<TPerson>(100);
    person->SetNachname(nachname);
    person->SetRufname(rufname);
    person->SetGeschlecht(geschlecht);
    return person;
}

// The raw pointer is taken before the move, since the unique_ptr is empty afterwards. From then on
// the person's list owns the contact, so the result may be used only while the person lives. The
// identifier is set before the text for the reason given at Neu.
TKontakt* AddKontakt(TPerson& person, std::unique_ptr<TKontakt> kontakt, qint64 oid, const QString& text) {
    kontakt->OID().SetAsInteger(oid);
    kontakt->SetAdresse(text);
    TKontakt* result = kontakt.get();
    person.Kontakte()->Add(std::move(kontakt));
    return result;
}

// Turns each error into one "property: message" string and keeps the order, so a whole list can be
// compared in one step and a wrong order also fails.
QStringList Errors(const TtiObjectErrors& errors) {
    QStringList result;
    for (const TtiObjectError& error : errors)
        result << error.ErrorProperty + QStringLiteral(": ") + error.ErrorMessage;
    return result;
}

// Encodes a small red image in memory. The picture test calls this twice and compares the bytes,
// so it relies on the encoder giving the same result for the same image.
QByteArray Jpeg() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class PersonTest : public AppDataTest {};

TEST_F(PersonTest, ChecksNamesSexAndEveryContactAndAddressNotDeleted) {
    const QString kontaktLeer =
        QStringLiteral("Kontakte, Adresse: Kontakt: Es wurden keine Kontaktinformationen angegeben.");
    struct Case {
        const char* name;
        std::function<void(TPerson&)> build;
        // Holds the expected errors in order. An empty list also means that IsValid must return
        // true.
        QStringList errors;
    } cases[] = {
        {"names and sex", [](TPerson&) {}, {}},
        {"no sex",
         [](TPerson& p) { p.SetGeschlecht(gUnbestimmt); },
         {"Geschlecht: Person: Es wurde kein Geschlecht angegeben."}},
        {"blank names",
         [](TPerson& p) {
             // A single space and an empty string both count as missing, and the surname is
             // reported before the first name.
             p.SetNachname(" ");
             p.SetRufname("");
         },
         {"Nachname: Person: Es wurde kein Nachname angegeben.", "Rufname: Person: Es wurde kein Rufname angegeben."}},
        {"two blank contacts",
         [](TPerson& p) {
             // Both blank contacts must be reported, so the same text is expected twice: the check
             // does not stop at the first faulty item.
             AddKontakt(p, std::make_unique<TTelefonKontakt>(), 1, " ");
             AddKontakt(p, std::make_unique<TEMailKontakt>(), 2, "");
         },
         {kontaktLeer, kontaktLeer}},
        {"blank contact before a filled one",
         [](TPerson& p) {
             // The filled contact comes last, so a check that kept only the result of the last
             // item would miss the blank one.
             AddKontakt(p, std::make_unique<TTelefonKontakt>(), 1, "");
             AddKontakt(p, std::make_unique<TTelefonKontakt>(), 2, "0511 123");
         },
         {kontaktLeer}},
        {"deleted blank contact",
         [](TPerson& p) { AddKontakt(p, std::make_unique<TFaxKontakt>(), 1, "")->SetObjectState(posDelete); },
         {}},
        {"address without place and street",
         [](TPerson& p) { p.Adressen()->Add(Neu<TAdresse>(3)); },
         {"Adressen, Ort: Adresse: Es wurde kein Ort angegeben.",
          "Adressen, Straße: Adresse: Es wurde keine Straße angegeben."}},
        {"person marked for deletion",
         [](TPerson& p) {
             // The blank name and the blank contact would each give an error on a live person.
             // Once the person itself is marked for deletion, neither is reported.
             p.SetNachname("");
             AddKontakt(p, std::make_unique<TTelefonKontakt>(), 1, "");
             p.SetObjectState(posDelete);
         },
         {}},
    };
    for (const Case& c : cases) {
        auto person = Person("Meyer", "Anna", gWeiblich);
        c.build(*person);
        TtiObjectErrors errors;
        // This entry stands for the result of an earlier check. None of the expected lists
        // contains it, so IsValid has to empty the list before adding its own errors.
        errors.Add(QStringLiteral("from before"));
        EXPECT_EQ(person->IsValid(errors), c.errors.isEmpty()) << c.name;
        EXPECT_EQ(Errors(errors), c.errors) << c.name;
    }
}

TEST_F(PersonTest, RangesOfSexAndReportLevelKeepTheOldValue) {
    auto person = Person("Meyer", "Anna", gWeiblich);
    try {
        // The setter must throw before it stores anything, because the value is read again after
        // the catch and must still be gWeiblich.
        person->SetGeschlecht(3);
        ADD_FAILURE() << "3 taken";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Der Wert 3 liegt außerhalb des gültigen Bereichs für ein Geschlecht."));
    }
    EXPECT_EQ(person->Geschlecht(), gWeiblich);

    TTelefonKontakt kontakt;
    kontakt.OID().SetAsInteger(1);
    // Nine is the upper limit and must be accepted. The loop then tries the nearest values outside
    // the range, -1 and 10, and each must leave the 9 in place.
    kontakt.SetBerichtsstufe(9);
    for (int stufe : {-1, 10}) {
        try {
            kontakt.SetBerichtsstufe(stufe);
            ADD_FAILURE() << stufe << " taken";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Die Berichtsstufe muss zwischen 0 und 9 liegen.")) << stufe;
        }
        EXPECT_EQ(kontakt.Berichtsstufe(), 9) << stufe;
    }
}

TEST_F(PersonTest, ResidenceSettersClearOnlyTheirOwnKind) {
    struct Case {
        const char* name;
        // In the numbers used here 1 is the main residence, 2 the second and 0 a further one.
        // Switching a kind off gives 0 only if the address has that kind: from 2,
        // SetHauptwohnsitz(false) leaves 2, while SetZweitwohnsitz(false) gives 0. Switching a
        // kind on replaces whatever was there.
        int von;
        bool haupt; // SetHauptwohnsitz, else SetZweitwohnsitz
        bool value;
        int nach;
    } cases[] = {
        {"second, main off", 2, true, false, 2},  {"second, second off", 2, false, false, 0},
        {"second, main on", 2, true, true, 1},    {"main, main off", 1, true, false, 0},
        {"main, second off", 1, false, false, 1}, {"further, second on", 0, false, true, 2},
    };
    for (const Case& c : cases) {
        TAdresse adresse;
        adresse.OID().SetAsInteger(1);
        adresse.SetWohnsitzNr(c.von);
        c.haupt ? adresse.SetHauptwohnsitz(c.value) : adresse.SetZweitwohnsitz(c.value);
        EXPECT_EQ(adresse.WohnsitzNr(), c.nach) << c.name;
    }
}

TEST_F(PersonTest, AnAddressAtTheLastPlaceEnteredCountsAsEmpty) {
    auto orte = std::make_unique<TOrteListe>();
    orte->Add(Gelesen<TOrt>(70, [](TOrt& o) { o.SetName("Hannover"); }));
    orte->Add(Gelesen<TOrt>(71, [](TOrt& o) { o.SetName("Celle"); }));
    // The catalogue has to be in place before IsEmpty is called, because the result depends on
    // whether the address's place is found there. Identifier 99 is missing from it, and such an
    // address counts as empty just like one without a place.
    AppData().Uebernehmen(std::move(orte));
    // Remembered here and put back at the end, because the option is not part of the address and
    // would otherwise keep the value of the last case.
    const QString vorher = Options().LetzterWohnort();
    struct Case {
        const char* name;
        // The option is text that has to hold an identifier. With "Hannover" it matches no place,
        // not even place 70 of that name, so the address counts as filled.
        QString letzterWohnort;
        qint64 ort; // 0: none
        QString strasse;
        bool leer;
    } cases[] = {
        {"last place, nothing else", "70", 70, "", true},
        {"last place with a street", "70", 70, "Am Markt 1", false},
        {"another place", "70", 71, "", false},
        {"no place", "70", 0, " ", true},
        {"option holds no identifier", "Hannover", 70, "", false},
        {"place not in the list", "70", 99, "", true},
    };
    for (const Case& c : cases) {
        Options().SetLetzterWohnort(c.letzterWohnort);
        TAdresse adresse;
        adresse.OID().SetAsInteger(1);
        // With 0 the place is left unset instead of being given the identifier 0.
        if (c.ort)
            adresse.SetOrtId(TOID(c.ort));
        adresse.SetStrasse(c.strasse);
        EXPECT_EQ(adresse.IsEmpty(), c.leer) << c.name;
    }
    Options().SetLetzterWohnort(vorher);
}

TEST_F(PersonTest, OnlyOneMainContactOfAKind) {
    auto person = Person("Meyer", "Anna", gWeiblich);
    // All three telephones are flagged as main contact. Setting the flag does not clear the others
    // by itself, otherwise the call below could not report two changes.
    TKontakt* telefon[3];
    for (int i = 0; i < 3; ++i) {
        telefon[i] = AddKontakt(*person, std::make_unique<TTelefonKontakt>(), i + 1, "0511");
        telefon[i]->SetHauptkontakt(true);
    }
    TKontakt* mail = AddKontakt(*person, std::make_unique<TEMailKontakt>(), 9, "a@b.de");
    mail->SetHauptkontakt(true);
    // The setters above have already changed the states. Resetting them lets the checks below show
    // which contacts SetzeEinzigenHauptkontakt itself touched.
    for (TKontakt* kontakt : *person->Kontakte())
        kontakt->SetObjectState(posClean);

    // The result is the number of contacts that lost the flag: telephones 0 and 1 give 2. The
    // cleared ones become posUpdate so that the change can be saved, while the e-mail contact is
    // of another kind and keeps both flag and state.
    EXPECT_EQ(person->Kontakte()->SetzeEinzigenHauptkontakt(telefon[2]), 2);
    EXPECT_FALSE(telefon[0]->Hauptkontakt());
    EXPECT_FALSE(telefon[1]->Hauptkontakt());
    EXPECT_EQ(telefon[0]->ObjectState(), posUpdate);
    EXPECT_TRUE(telefon[2]->Hauptkontakt());
    EXPECT_TRUE(mail->Hauptkontakt());
    EXPECT_EQ(mail->ObjectState(), posClean);
    // The given contact is no longer a main contact and the other telephones were cleared before,
    // so there is nothing left to change and the result is 0.
    telefon[2]->SetHauptkontakt(false);
    EXPECT_EQ(person->Kontakte()->SetzeEinzigenHauptkontakt(telefon[2]), 0);
}

TEST_F(PersonTest, AgeCountsWholePeriodsOf365AndAQuarterDays) {
    struct Case {
        const char* name;
        // The age is the number of days divided by 365.25, rounded down. From 1 March 2000 to 1
        // March 2010 there are 3652 days, or 9.9986 periods, so the tenth birthday still gives 9.
        // From 2003 to 2013 there are 3653 days, or 10.0014, which gives 10. An empty birth date
        // and one in the future both give 0, not a negative age.
        TDateTime geboren, jetzt;
        int alter;
    } cases[] = {
        {"ten years with two leap days", TDateTime::EncodeDate(2000, 3, 1), TDateTime::EncodeDate(2010, 3, 1), 9},
        {"ten years with three leap days", TDateTime::EncodeDate(2003, 3, 1), TDateTime::EncodeDate(2013, 3, 1), 10},
        {"one day short of a year", TDateTime::EncodeDate(2001, 5, 2), TDateTime::EncodeDate(2002, 5, 1), 0},
        {"empty birth date", TDateTime(), TDateTime::EncodeDate(2020, 1, 1), 0},
        {"born in the future", TDateTime::EncodeDate(2030, 1, 1), TDateTime::EncodeDate(2020, 1, 1), 0},
    };
    for (const Case& c : cases) {
        TPerson person;
        person.OID().SetAsInteger(1);
        person.SetGeburtsdatum(c.geboren);
        // The current time is passed in, so the result does not depend on the day the test runs.
        EXPECT_EQ(person.Alter(c.jetzt), c.alter) << c.name;
    }
}

TEST_F(PersonTest, CaptionAndBankContactConversion) {
    auto person = Person("Meyer", "Anna", gWeiblich);
    // The titles follow the names in the caption, with the title of nobility before the academic
    // one, all joined by a comma and a space.
    person->SetAdelsTitel("von");
    person->SetAkadTitel("Dr.");
    EXPECT_EQ(person->Caption(), QStringLiteral("Meyer, Anna, von, Dr."));

    // The text is a valid IBAN, yet a telephone contact gives an empty string: the kind of contact
    // decides, not its content. Only the bank contact below looks at the same text and throws.
    TKontakt* telefon = AddKontakt(*person, std::make_unique<TTelefonKontakt>(), 1, "DE89370400440532013000");
    EXPECT_EQ(telefon->BankToIBAN(), QString());
    // AddKontakt never sets the person, so the contact must find it through the list it was added
    // to.
    EXPECT_EQ(telefon->Person(), person.get());
    TKontakt* bank = AddKontakt(*person, std::make_unique<TBankKontakt>(), 2, "DE89370400440532013000");
    try {
        bank->BankToIBAN();
        ADD_FAILURE() << "a valid IBAN was converted";
    } catch (const ECantConvertIsIBAN& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DE89370400440532013000 ist bereits korrekte IBAN"));
    }
}

TEST_F(PersonTest, ThePictureCarriesItsPersonsIdentifierAndCopiesItsOwnBytes) {
    TPerson person;
    person.OID().SetAsInteger(4711);
    person.SetObjectState(posClean);
    TBild* bild = person.Bild();
    // A picture without bytes is posEmpty, even though its person is posClean. SetBild turns it
    // into posCreate.
    EXPECT_EQ(bild->ObjectState(), posEmpty);
    EXPECT_EQ(bild->BildTyp(), btLeer);
    bild->SetBild(Jpeg(), btJPG);
    EXPECT_EQ(bild->ObjectState(), posCreate);
    EXPECT_EQ(bild->OID(), TOID(4711)) << "the picture draws no identifier of its own";
    EXPECT_EQ(bild->GetOID(), TOID(4711));
    EXPECT_FALSE(bild->Image().isNull());

    {
        // The block destroys the clone before the original's bytes are checked again. If both
        // persons shared one picture, or the clone freed the original's, the check after the block
        // would show it.
        std::unique_ptr<TPerson> clone = person.Clone();
        ASSERT_NE(clone->Bild(), bild);
        EXPECT_EQ(clone->Bild()->BildTyp(), btJPG);
        EXPECT_EQ(clone->Bild()->Data(), bild->Data());
        // The copied picture must belong to the clone. With the old owner it would keep pointing
        // to the original person, whose identifier a picture carries.
        EXPECT_EQ(clone->Bild()->Owner(), clone.get());
    }
    EXPECT_EQ(bild->Data(), Jpeg()) << "freeing the clone leaves the original's picture";

    // Bytes whose kind is not known cannot be copied.
    TBild fremd;
    // SetBild stands outside the try, so it must accept bytes of an unknown kind. Only copying
    // them is refused.
    fremd.SetBild(QByteArray("GIF89a"), btUnbekannt);
    try {
        fremd.Clone();
        ADD_FAILURE() << "copied";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unbekanntes Bildformat"));
    }
}

TEST_F(PersonTest, ACloneKeepsOnlyAConfessionThatIsInTheCatalogue) {
    auto konfessionen = std::make_unique<TKonfessionenListe>();
    konfessionen->Add(Gelesen<TKonfession>(30, [](TKonfession& k) { k.SetBezeichnung("ev"); }));
    // The pointer is fetched before the list is moved away. The item stays where it is when
    // AppData takes over the list, so the pointer can be compared with what the person looks up.
    TKonfession* evangelisch = konfessionen->Items(0);
    AppData().Uebernehmen(std::move(konfessionen));

    auto person = Person("Meyer", "Anna", gWeiblich);
    person->SetKonfession(evangelisch);
    EXPECT_EQ(person->Konfession(), evangelisch);
    EXPECT_EQ(person->Clone()->KonfessionId(), TOID(30));
    // The person accepts an identifier that the catalogue lacks, but Konfession() then gives
    // nullptr. The clone drops such an identifier and ends up with a null one, whereas 30 was
    // copied above.
    person->SetKonfessionId(TOID(31));
    EXPECT_EQ(person->Konfession(), nullptr);
    person->SetGeburtsdatum(TDateTime::EncodeDate(2011, 2, 3));
    std::unique_ptr<TPerson> clone = person->Clone();
    EXPECT_TRUE(clone->KonfessionId().IsNull());
    EXPECT_EQ(clone->Geburtsdatum(), TDateTime::EncodeDate(2011, 2, 3)) << "dates are copied as published values";
    EXPECT_EQ(clone->Caption(), person->Caption());
    EXPECT_EQ(clone->ObjectState(), person->ObjectState());
}

TEST_F(PersonTest, MarkingDeletedReachesItemsAndPictureButNotTheLists) {
    auto person = Person("Meyer", "Anna", gWeiblich);
    AddKontakt(*person, std::make_unique<TTelefonKontakt>(), 1, "0511");
    person->Adressen()->Add(Neu<TAdresse>(2));
    person->Adressen()->Items(0)->SetStrasse("Am Markt 1");
    person->Bild()->SetBild(Jpeg(), btJPG);
    // Everything starts as posClean, including the two lists, so any other state below comes from
    // SetDeleted. The list type is spelled out because the pointers have different classes and
    // need their common base.
    for (TtiObject* object :
         std::initializer_list<TtiObject*>{person.get(), person->Kontakte(), person->Kontakte()->Items(0),
                                           person->Adressen(), person->Adressen()->Items(0), person->Bild()})
        object->SetObjectState(posClean);

    person->SetDeleted(true);
    EXPECT_EQ(person->ObjectState(), posDelete);
    EXPECT_EQ(person->Kontakte()->Items(0)->ObjectState(), posDelete);
    EXPECT_EQ(person->Adressen()->Items(0)->ObjectState(), posDelete);
    EXPECT_EQ(person->Bild()->ObjectState(), posDelete);
    // The lists only hold the items, so they stay posClean while their items are marked.
    EXPECT_EQ(person->Kontakte()->ObjectState(), posClean);
    EXPECT_EQ(person->Adressen()->ObjectState(), posClean);
}

} // namespace
} // namespace verko::test
