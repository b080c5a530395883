// Pupils in memory: the new pupil's defaults and provisional ident number, the setters' rules, the year of school
// attendance, the validation, ident-number validity, the first-grade test and the data of an admission, and the
// letter address of a pupil's family, and that a change of a linked guardian is a change of the pupil.
#include "support/QStringPrinter.h"
#include "support/SchulnummerOption.h"

#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/Herkunft.h"
#include "model/IdentFactory.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"

#include <QtCore/QDate>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// An object with an identifier of its own, so that its setters never ask the identifier generator.
template <class T> std::unique_ptr<T> Neu(int id) {
    // The identifier goes in first and the state last. From posClean, a setter that changes
    // something leaves posUpdate, so a test that needs a clean object after further setters has to
    // set posClean again.
    auto object = std::make_unique<T>();
    object->OID().SetAsInteger(id);
    object->SetObjectState(posClean);
    return object;
}

// Application data is shared by the whole process. It is freed before each test so that nothing
// from an earlier one is found, and again afterwards so that nothing is left for the next.
class SchuelerTest : public ::testing::Test {
protected:
    SchuelerTest() { FreeAppData(); }
    ~SchuelerTest() override { FreeAppData(); }
};

// The expected text is 1000, the school number filled with zeros to five places, then seven x:
// 1000 + 00123 + xxxxxxx, 16 characters.
TEST_F(SchuelerTest, ANewPupilCarriesTheProvisionalIdentNumberAndItsDefaults) {
    SchulnummerOption schulnummer(QStringLiteral("123"));
    TSchueler schueler;
    EXPECT_EQ(schueler.IdentNummer(), "100000123xxxxxxx");
    // The length of 16 would pass; the x in place of digits make the number invalid until a real
    // one is assigned.
    EXPECT_FALSE(TIdentFactory::IsValidIdentNummer(schueler.IdentNummer()));
    EXPECT_EQ(schueler.ObjectState(), posEmpty) << "the defaults mark nothing dirty";
    EXPECT_EQ(schueler.AktuellesSchuljahr(), -1) << "no running school year can be had without a database";
    EXPECT_EQ(schueler.JgdCount(), -1);
    EXPECT_EQ(schueler.GruppenBezeichnung, "keine Angabe");
    EXPECT_EQ(schueler.KlassenLehrer2Bezeichnung, "keine Angabe");
    // Both lists exist from construction and name the pupil as their owner, so they can be filled
    // without being created first.
    EXPECT_EQ(schueler.Jahrgangsdaten()->Owner(), &schueler);
    EXPECT_EQ(schueler.Verantwortliche()->Owner(), &schueler);

    // The number is read from the option at the time of the call. Seven digits exceed the five
    // places, so nothing is filled up or cut off and the result grows to 18 characters.
    SchulnummerOption lang(QStringLiteral("1234567"));
    EXPECT_EQ(TSchueler::ProvisorischeIdentNummer(), "10001234567xxxxxxx") << "a longer number stays whole";
}

TEST_F(SchuelerTest, SettersKeepTheirRules) {
    auto schueler = Neu<TSchueler>(1);
    // The range check has to come before the value is stored and the state is changed. Otherwise
    // the two checks after it would find a new recommendation or posUpdate.
    EXPECT_THROW(schueler->SetEmpfehlung(5), ERangeError);
    EXPECT_THROW(schueler->SetTrendEmpfehlung(7), ERangeError);
    EXPECT_EQ(schueler->Empfehlung(), empfKeine) << "a refused value is not stored";
    EXPECT_EQ(schueler->ObjectState(), posClean);
    // That 5 throws at all is asserted above; this block only reads the message, which must name
    // the refused value.
    try {
        schueler->SetEmpfehlung(5);
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), "Der Wert 5 liegt außerhalb des gültigen Bereichs für eine Empfehlung.");
    }
    schueler->SetEmpfehlung(empfIGS);
    EXPECT_EQ(schueler->Empfehlung(), empfIGS);

    // A two-digit year is completed with 2000, so 12 becomes 2012. 0 is exempt and stays 0, as it
    // means that no first enrolment is known.
    schueler->SetErstEinschulJahr(12);
    EXPECT_EQ(schueler->ErstEinschulJahr(), 2012);
    schueler->SetErstEinschulJahr(0);
    EXPECT_EQ(schueler->ErstEinschulJahr(), 0);

    // The setters above have marked the pupil, so the state is reset; only then does posUpdate
    // prove that this one setter marks a change.
    schueler->SetObjectState(posClean);
    schueler->SetWiederholer(QStringLiteral("5,7"));
    EXPECT_EQ(schueler->ObjectState(), posUpdate);
    schueler->SetObjectState(posClean);
    schueler->SetWiederholer(QStringLiteral("5,7"));
    EXPECT_EQ(schueler->ObjectState(), posClean) << "the same text again marks nothing";

    // The state is still posClean from the step before. If this setter marked the pupil, merely
    // viewing another school year would make it due for saving.
    schueler->SetAktuellesSchuljahr(2017);
    EXPECT_EQ(schueler->ObjectState(), posClean) << "the viewed school year is no data of the pupil";
}

// The year of the first enrolment counts as year one: 2017 - 2012 + 1 = 6, and 2017 with 2017
// gives 1. A missing year on either side, or an enrolment after the school year, gives 0 and not a
// negative number.
TEST_F(SchuelerTest, YearOfSchoolAttendance) {
    struct Case {
        const char* name;
        int schuljahr, ersteinschulung, erwartet;
    } cases[] = {
        {"sixth year", 2017, 2012, 6},          {"first year", 2017, 2017, 1},
        {"no first enrolment", 2017, 0, 0},     {"enrolment after the year", 2017, 2019, 0},
        {"two-digit school year", 17, 2012, 6}, {"no school year", 0, 2012, 0},
        {"unknown school year", -1, 2012, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSchueler::GetSBesuchsjahr(c.schuljahr, c.ersteinschulung), c.erwartet) << c.name;

    // The method of the object takes both years from the pupil itself. The school year has to be
    // set here, because a new pupil without a database has -1, for which the table expects 0.
    auto schueler = Neu<TSchueler>(1);
    schueler->SetAktuellesSchuljahr(2017);
    schueler->SetErstEinschulJahr(2012);
    EXPECT_EQ(schueler->Schulbesuchsjahr(), 6);
}

// Surname, first name and gender are filled in, so the missing birth date is the only thing left
// to report and the count of one is exact.
TEST_F(SchuelerTest, APupilNeedsABirthDateUnlessMarkedForDeletion) {
    auto schueler = Neu<TSchueler>(1);
    schueler->SetNachname(QStringLiteral("Meier"));
    schueler->SetRufname(QStringLiteral("Tom"));
    schueler->SetGeschlecht(gMaennlich);
    TtiObjectErrors errors;
    EXPECT_FALSE(schueler->IsValid(errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Items(0).ErrorProperty, "Geburtsdatum");
    EXPECT_EQ(errors.Items(0).ErrorMessage, "Schüler: Es wurde kein Geburtsdatum angegeben.");

    // The collector still went through the failed check and is passed on without Clear; only the
    // return value counts here.
    schueler->SetGeburtsdatum(TDateTime::EncodeDate(2010, 3, 4));
    EXPECT_TRUE(schueler->IsValid(errors));

    // This pupil has neither name nor birth date. The state posDelete alone lets it pass, so an
    // incomplete record can still be deleted.
    auto geloescht = Neu<TSchueler>(2);
    geloescht->SetObjectState(posDelete);
    EXPECT_TRUE(geloescht->IsValid(errors));
}

// Accepted are texts of digits only, 14 or 16 long. The lengths 15 and 17 show that this is a
// choice of two lengths and not a range.
TEST_F(SchuelerTest, ValidIdentNumbers) {
    struct Case {
        const char* name;
        const char* nummer;
        bool gueltig;
    } cases[] = {
        {"16 digits", "1000001231700042", true},    {"14 digits", "10000012317004", true},
        {"15 digits", "100000123170004", false},    {"a letter", "10000012317a0042", false},
        {"provisional", "100000123xxxxxxx", false}, {"empty", "", false},
        {"17 digits", "10000012317100042", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TIdentFactory::IsValidIdentNummer(QString::fromLatin1(c.nummer)), c.gueltig) << c.name;
}

// The name has to begin with 1 followed by something other than a digit. That keeps 10a to 13b
// out, and a bare "1" is not enough either.
TEST_F(SchuelerTest, FirstGradeGroups) {
    struct Case {
        const char* bezeichnung;
        bool ersteKlasse;
    } cases[] = {
        {"1a", true},   {"1 b", true}, {"1-c", true},  {"1", false},  {"10a", false},
        {"11a", false}, {"12", false}, {"13b", false}, {"2a", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSchuelerListe::IstErsteKlasse(QString::fromLatin1(c.bezeichnung)), c.ersteKlasse) << c.bezeichnung;
}

TEST_F(SchuelerTest, AdmissionSetsEnrolmentYearRepeatedGradesAndClearsTheLeaving) {
    // The first-grade row expects the current calendar year, so it is read from the clock; a fixed
    // number would hold for one year only.
    const int diesesJahr = QDate::currentDate().year();
    // The rows of the table keep a plain pointer to this origin, so it has to live until the loop
    // is done.
    auto herkunft = Neu<THerkunft>(40);
    herkunft->SetKennzahl(QStringLiteral("15"));
    // The repeated grades are sorted as texts and joined with commas. With origin 15 and at most
    // one record of year data, the grade of the new group is added: {5} in grade 8 gives "5,8"
    // with one record but stays "5" with two. As texts, "10" comes before "7", hence "10,7". Only
    // the group 1b replaces the enrolment year 2012.
    struct Case {
        const char* name;
        const char* gruppe;
        int stufe;
        THerkunft* herkunft;
        QList<int> wiederholt;
        int jgdAnzahl;
        int ersteinschulung;
        const char* wiederholer;
    } cases[] = {
        {"first grade", "1b", 1, nullptr, {7, 5}, 2, diesesJahr, "5,7"},
        {"tenth grade keeps the year", "10a", 10, nullptr, {7, 5}, 2, 2012, "5,7"},
        {"upper grade keeps the year", "11a", 11, nullptr, {}, 2, 2012, ""},
        {"origin 15, one record", "8c", 8, herkunft.get(), {5}, 1, 2012, "5,8"},
        {"origin 15, two records", "8c", 8, herkunft.get(), {5}, 2, 2012, "5"},
        {"grades sorted as texts", "10a", 10, herkunft.get(), {7}, 0, 2012, "10,7"},
    };
    // Each row gets a fresh pupil that already has an enrolment year, a leaving date and a next
    // school, so that keeping the first and clearing the others can be seen.
    for (const Case& c : cases) {
        auto gruppe = Neu<TGruppe>(30);
        gruppe->SetBezeichnung(QString::fromLatin1(c.gruppe));
        gruppe->SetJahrgangsstufe(c.stufe);
        auto schueler = Neu<TSchueler>(1);
        schueler->SetErstEinschulJahr(2012);
        schueler->SetAbgangsdatum(TDateTime::EncodeDate(2016, 7, 1));
        schueler->SetNachSchule(QStringLiteral("Gymnasium"));
        TSchuelerListe::AufnahmeDatenSetzen(*schueler, *gruppe, c.herkunft, c.wiederholt, c.jgdAnzahl);
        EXPECT_EQ(schueler->ErstEinschulJahr(), c.ersteinschulung) << c.name;
        EXPECT_EQ(schueler->Wiederholer(), QString::fromLatin1(c.wiederholer)) << c.name;
        EXPECT_TRUE(schueler->Abgangsdatum().IsEmpty()) << c.name;
        EXPECT_TRUE(schueler->NachSchule().isEmpty()) << c.name;
        // Admission without an origin leaves an empty identifier, which is compared with a default
        // TOID.
        EXPECT_EQ(schueler->HerkunftId(), c.herkunft ? c.herkunft->OID() : TOID()) << c.name;
    }
}

// ---- letter address ----------------------------------------------------------------------------------------------

class AnschriftTest : public SchuelerTest {
protected:
    // The base class has already freed the application data when this constructor runs, so the
    // list of places handed over here is the one in use.
    AnschriftTest() {
        auto orte = std::make_unique<TOrteListe>();
        orte->SetObjectState(posClean);
        // The order matters to the tests: Ort(0) is Celle and Ort(1) is Hannover.
        for (auto [id, plz, name] : {std::tuple{501, "29221", "Celle"}, std::tuple{502, "30159", "Hannover"}}) {
            auto ort = Neu<TOrt>(id);
            ort->SetPLZ(QString::fromLatin1(plz));
            ort->SetName(QString::fromLatin1(name));
            ort->SetObjectState(posClean);
            orte->Add(std::move(ort));
        }
        // The pointer is taken before the list is moved away; afterwards the unique_ptr is empty.
        FOrte = orte.get();
        AppData().Uebernehmen(std::move(orte));
        FSchueler = Neu<TSchueler>(1);
        FSchueler->SetRufname(QStringLiteral("Tom"));
        FSchueler->SetNachname(QStringLiteral("Meier"));
        FSchueler->SetGeschlecht(gMaennlich);
        FSchueler->SetObjectState(posClean);
    }

    // The place is only referred to, while the address itself passes to the person's list. A null
    // place is allowed and stands for an address without a town.
    static void Adresse(TPerson& person, int id, const char* strasse, TOrt* ort) {
        auto adresse = Neu<TAdresse>(id);
        adresse->SetStrasse(QString::fromLatin1(strasse));
        adresse->SetOrt(ort);
        person.Adressen()->Add(std::move(adresse));
    }

    // Links a guardian to the pupil. Ownership runs from the pupil's list to the link and from
    // there to the guardian, so the returned reference is valid only while this FSchueler exists.
    // The link takes the guardian's number plus 1000 (11 gives 1011), which keeps the identifiers
    // apart.
    TVerantwortlicher& Elternteil(int id, const char* rufname, const char* nachname, TGeschlecht geschlecht,
                                  bool erziehungsberechtigt = true) {
        auto v = Neu<TVerantwortlicher>(id);
        v->SetRufname(QString::fromLatin1(rufname));
        v->SetNachname(QString::fromLatin1(nachname));
        v->SetGeschlecht(geschlecht);
        v->SetErziehungsberechtigt(erziehungsberechtigt);
        TVerantwortlicher& ref = *v;
        auto link = Neu<TSchuelerVerantwortlicher>(id + 1000);
        link->SetVerantwortlicher(std::move(v));
        FSchueler->Verantwortliche()->Add(std::move(link));
        return ref;
    }

    QStringList Anschrift(const QString& gruppe = QStringLiteral("5a")) {
        // The line "alt" is in the list beforehand and in none of the expected results, so each
        // call also proves that the old content is replaced.
        QStringList zeilen{QStringLiteral("alt")};
        FSchueler->ErzeugeAnschrift(zeilen, gruppe);
        return zeilen;
    }

    TOrt* Ort(int index) const { return FOrte->Items(index); }

    TOrteListe* FOrte = nullptr;
    // As a member of the derived class the pupil is destroyed before the base destructor frees the
    // application data, so its addresses do not outlive the places they point to.
    std::unique_ptr<TSchueler> FSchueler;
};

TEST_F(AnschriftTest, MotherAndFatherAtOneAddressShareOneBlock) {
    // The father is linked first, so the mother's place at the front comes from the letter address
    // and not from the order of the list.
    TVerantwortlicher& vater = Elternteil(11, "Hans", "Meier", gMaennlich);
    TVerantwortlicher& mutter = Elternteil(12, "Eva", "Meier", gWeiblich);
    // These are two address objects with identifiers of their own; they share a block because
    // street and place agree.
    Adresse(vater, 21, "Lindenweg 3", Ort(0));
    Adresse(mutter, 22, "Lindenweg 3", Ort(0));
    EXPECT_EQ(Anschrift(), QStringList({"Frau und Herrn", "Eva und Hans Meier", "Lindenweg 3", "29221 Celle", "", "",
                                        "Tom Meier, 5a", "", "Sehr geehrte Frau Meier,", "sehr geehrter Herr Meier,"}))
        << "the mother first, the surname once, the second greeting with a small s";
}

TEST_F(AnschriftTest, TwoAddressesGiveTwoBlocks) {
    TVerantwortlicher& mutter = Elternteil(12, "Eva", "Meier", gWeiblich);
    TVerantwortlicher& vater = Elternteil(11, "Hans", "Schulz", gMaennlich);
    Adresse(mutter, 22, "Lindenweg 3", Ort(0));
    Adresse(vater, 21, "Lindenweg 3", Ort(1));
    // Without a group the pupil's line is the bare name, with no comma. Two empty lines part the
    // blocks, and each block repeats the pupil and has its own greeting with a capital S.
    EXPECT_EQ(Anschrift(QString()), QStringList({"Frau",
                                                 "Eva Meier",
                                                 "Lindenweg 3",
                                                 "29221 Celle",
                                                 "",
                                                 "",
                                                 "Tom Meier",
                                                 "",
                                                 "Sehr geehrte Frau Meier,",
                                                 "",
                                                 "",
                                                 "Herrn",
                                                 "Hans Schulz",
                                                 "Lindenweg 3",
                                                 "30159 Hannover",
                                                 "",
                                                 "",
                                                 "Tom Meier",
                                                 "",
                                                 "Sehr geehrter Herr Schulz,"}))
        << "the same street in another town is another address";
}

TEST_F(AnschriftTest, WithoutCustodialGuardianThePupilIsAddressed) {
    // Both guardians drop out for different reasons: the father has no custody, the mother is
    // marked for deletion though still in the list. The pupil then takes the place of the
    // addressee, and having no address gets the two placeholders.
    Elternteil(11, "Hans", "Meier", gMaennlich, false);
    TVerantwortlicher& geloescht = Elternteil(12, "Eva", "Meier", gWeiblich);
    geloescht.SetObjectState(posDelete);
    EXPECT_EQ(Anschrift(), QStringList({"Herrn", "Tom Meier", "[Straße unbekannt]", "[PLZ,Ort unbekannt]", "", "",
                                        "Tom Meier, 5a", "", "Sehr geehrter Herr Meier,"}));
}

TEST_F(AnschriftTest, TheMainResidenceIsChosenAndAPlaceIsOptional) {
    TVerantwortlicher& mutter = Elternteil(12, "Eva", "Schulz", gWeiblich);
    mutter.SetNamenszusatz(QStringLiteral("von"));
    Adresse(mutter, 22, "Zweitwohnung 1", Ort(1));
    // The first address in the list becomes residence number 2, so the second one must win by its
    // number and not by its position.
    mutter.Adressen()->Items(0)->SetWohnsitzNr(2);
    Adresse(mutter, 23, "Am Markt 2", nullptr);
    // An address without a place drops the town line entirely: after the street come only the two
    // usual empty lines, and no placeholder. The name addition stands before the surname in the
    // address and in the greeting.
    EXPECT_EQ(Anschrift(), QStringList({"Frau", "Eva von Schulz", "Am Markt 2", "", "", "Tom Meier, 5a", "",
                                        "Sehr geehrte Frau von Schulz,"}));
}

// The pupil's save writes its linked guardians, so a change of a guardian alone is a change of the pupil, whichever
// type the pupil is asked through; a clean family is not.
TEST_F(AnschriftTest, AChangeOfALinkedGuardianAloneIsAChangeOfThePupil) {
    // The row "nothing" is the control: it shows that building the family and resetting it leaves
    // no change behind, so the other rows owe their result to their own step.
    const struct {
        const char* name;
        std::function<void(TVerantwortlicher&)> aendern;
    } faelle[] = {
        {"nothing", [](TVerantwortlicher&) {}},
        {"the guardian's first name", [](TVerantwortlicher& v) { v.SetRufname(QStringLiteral("Eva-Maria")); }},
        {"the guardian's custody", [](TVerantwortlicher& v) { v.SetErziehungsberechtigt(false); }},
        {"the guardian's street",
         [](TVerantwortlicher& v) { v.Adressen()->Items(0)->SetStrasse(QStringLiteral("Neue Str. 1")); }},
        {"a contact added to the guardian",
         [](TVerantwortlicher& v) {
             auto kontakt = Neu<TTelefonKontakt>(40);
             kontakt->SetAdresse(QStringLiteral("05141 1"));
             v.Kontakte()->Add(std::move(kontakt));
         }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A new pupil in each turn also destroys the previous family, so changes of one row cannot
        // reach the next.
        FSchueler = Neu<TSchueler>(1);
        TVerantwortlicher& mutter = Elternteil(12, "Eva", "Meier", gWeiblich);
        Adresse(mutter, 22, "Am Markt 2", Ort(0));
        // The helpers' setters left the address and the guardian marked. Both are reset, because a
        // guardian counts as changed through an address it holds as well.
        mutter.Adressen()->Items(0)->SetObjectState(posClean);
        mutter.SetObjectState(posClean);
        ASSERT_FALSE(mutter.Dirty());

        fall.aendern(mutter);
        // For the street and the contact the change lies in an object the guardian holds, so Dirty
        // has to look into the guardian's lists and not only at its own state.
        const bool erwartet = mutter.Dirty();
        EXPECT_EQ(erwartet, std::string(fall.name) != "nothing");
        EXPECT_EQ(FSchueler->ObjectState(), posClean) << "the pupil's own fields are untouched";
        EXPECT_EQ(FSchueler->Dirty(), erwartet);
        // The same pupil is asked through its base types. A Dirty that merely hid the base method
        // instead of overriding it would give another answer here.
        EXPECT_EQ(static_cast<const TPerson&>(*FSchueler).Dirty(), erwartet);
        EXPECT_EQ(static_cast<const TtiObject&>(*FSchueler).Dirty(), erwartet);
    }
}

} // namespace
} // namespace verko::test
