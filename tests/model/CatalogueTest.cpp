/*
 * Checks catalogue entries and their lists: codes and designations, places, neighbouring schools,
 * countries with their ISO codes, and the lookup of health insurers. Entries are built in memory
 * and handed to a list that owns them; error lists are compared as text. Duplicate codes show only
 * among entries of one list, so the entry has to be in it before it is checked. The ISO entries
 * find their country through the shared AppData, which therefore has to receive the list of
 * countries first. Creating a new place needs a test database for its identifier.
 */
#include "base/Exception.h"
#include "model/CatalogueTestSupport.h"
#include "model/Konfession.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/NachbarschulenListe.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "opf/OpfTestSupport.h"

#include <QtCore/QStringList>

namespace verko::test {
namespace {

std::unique_ptr<TKonfession> Konfession(qint64 oid, const QString& kennzahl, const QString& bezeichnung = "x") {
    return Gelesen<TKonfession>(oid, [&](TKonfession& k) {
        k.SetKennzahl(kennzahl);
        k.SetBezeichnung(bezeichnung);
    });
}

std::unique_ptr<TLand> Land(qint64 oid, const QString& kennzahl, const QString& bezeichnung) {
    return Gelesen<TLand>(oid, [&](TLand& l) {
        l.SetKennzahl(kennzahl);
        l.SetBezeichnung(bezeichnung);
    });
}

// Keeps the order of the errors, so the comparisons also fix which check reports first.
QStringList Messages(const TtiObjectErrors& errors) {
    QStringList messages;
    for (const TtiObjectError& error : errors)
        messages << error.ErrorProperty + QStringLiteral(": ") + error.ErrorMessage;
    return messages;
}

// The message quotes the code of the entry being checked, not that of its twin: for "01" and " 01
// " the two entries report different texts.
QString Duplicate(const QString& kennzahl) {
    return QStringLiteral("Kennzahl: BezeichnungenListe: Eine Bezeichnung mit der Kennzahl \"%1\" ist mehrfach "
                          "vorhanden.")
        .arg(kennzahl);
}

const QString cKeineKennzahl = QStringLiteral("Kennzahl: Bezeichnung mit Kennzahl: Es wurde keine Kennzahl angegeben.");

// Two codes are the same if they match after trimming and without regard to the case of ASCII
// letters. Umlauts are not folded, so "ä" and "Ä" may stand side by side. Searching by code
// follows other rules, see FindByKennzahl below.
TEST(KennzahlBezeichnung, DuplicateCodesAreReportedByBothEntries) {
    struct Case {
        const char* name;
        QString a, b;
        bool duplicate;
    };
    const Case cases[] = {
        {"blanks around the code", QStringLiteral("01"), QStringLiteral(" 01 "), true},
        {"ASCII case", QStringLiteral("ab"), QStringLiteral("AB"), true},
        {"umlaut case", QStringLiteral("ä"), QStringLiteral("Ä"), false},
        {"different codes", QStringLiteral("01"), QStringLiteral("02"), false},
    };
    for (const Case& c : cases) {
        TKonfessionenListe liste;
        liste.Add(Konfession(1, c.a));
        liste.Add(Konfession(2, c.b));
        for (int i = 0; i < 2; ++i) {
            // Each entry gets a fresh list because the code check adds to what is there; a shared
            // one would carry the message of entry 0 into the comparison for entry 1.
            TtiObjectErrors errors;
            const bool valid = liste.Items(i)->IsValid(errors);
            const QStringList expected =
                c.duplicate ? QStringList{Duplicate(liste.Items(i)->Kennzahl())} : QStringList{};
            EXPECT_EQ(Messages(errors), expected) << c.name << ", entry " << i;
            EXPECT_EQ(valid, !c.duplicate) << c.name;
        }
    }
}

TEST(KennzahlBezeichnung, EmptyCodesAndDesignations) {
    TKonfessionenListe liste;
    liste.Add(Konfession(1, QString()));
    liste.Add(Konfession(2, QStringLiteral(" ")));
    TKonfession* ohneKennzahl = liste.Items(0);

    TtiObjectErrors errors;
    EXPECT_FALSE(ohneKennzahl->IsValid(errors));
    // An empty code and a code of one blank are equal after trimming, so this entry reports the
    // duplicate first and then the missing code.
    EXPECT_EQ(Messages(errors), (QStringList{Duplicate(QString()), cKeineKennzahl}));

    ohneKennzahl->SetObjectState(posDelete);
    errors.Clear();
    ohneKennzahl->IsValid(errors);
    EXPECT_EQ(Messages(errors), QStringList{Duplicate(QString())}) << "marked for deletion: only the duplicate";

    // The duplicate message goes in once, the other errors stay: the code check does not empty the list.
    TtiObjectErrors shared;
    // Traced: one earlier error, then the first check adds the duplicate and the missing code,
    // which makes three. The second check finds its duplicate message already there and adds only
    // the missing code again, which makes four.
    shared.Add(QStringLiteral("vorher"));
    liste.Items(1)->IsValid(shared);
    liste.Items(1)->IsValid(shared);
    EXPECT_EQ(shared.Count(), 4) << Messages(shared).join(" | ").toStdString();

    auto ohneBezeichnung = Konfession(3, QStringLiteral("7"), QString());
    errors.Clear();
    EXPECT_TRUE(ohneBezeichnung->IsValid(errors)) << "a code entry needs no designation";

    // An insurer is checked for its designation instead of a code, and blanks alone count as none.
    auto kasse = Gelesen<TKrankenkasse>(4, [](TKrankenkasse& k) { k.SetBezeichnung(QStringLiteral("  ")); });
    errors.Add(QStringLiteral("vorher"));
    EXPECT_FALSE(kasse->IsValid(errors));
    EXPECT_EQ(Messages(errors),
              QStringList{QStringLiteral("Bezeichnung: Bezeichnung: Es wurde keine Bezeichnung angegeben.")})
        << "the designation check empties the list first";
    // The list still holds the message from the call before. The result is true all the same,
    // because the check empties the list before it looks at the state.
    kasse->SetObjectState(posDelete);
    EXPECT_TRUE(kasse->IsValid(errors));
}

TEST(KennzahlBezeichnung, FindByKennzahl) {
    TLaenderListe liste;
    liste.Add(Land(1, QStringLiteral(" 000"), QStringLiteral("Deutschland?")));
    liste.Add(Land(2, QStringLiteral("AB"), QStringLiteral("Abland")));
    liste.Add(Land(3, QStringLiteral("998"), QStringLiteral("ungeklärt")));
    liste.Items(2)->SetObjectState(posDeleted);

    // The search compares the code as stored, without trimming, although the duplicate check
    // trims. The entry " 000" is therefore not found under "000", and GetDeutschland returns null.
    EXPECT_EQ(liste.FindByKennzahl(QStringLiteral("000"), false), nullptr);
    EXPECT_EQ(liste.GetDeutschland(), nullptr);
    EXPECT_EQ(liste.FindByKennzahl(QStringLiteral("ab"), false), nullptr);
    EXPECT_EQ(liste.FindByKennzahl(QStringLiteral("ab"), true), liste.Items(1));
    EXPECT_EQ(liste.GetUngeklaert(), liste.Items(2)) << "deleted entries are found";
    // The last argument switches off case sensitivity for code and designation together. With
    // false in the next line, the matching code "AB" is not enough, since "ABLAND" differs from
    // "Abland".
    EXPECT_EQ(liste.FindByKennzahlAndBezeichnung(QStringLiteral("ab"), QStringLiteral("ABLAND"), true), liste.Items(1));
    EXPECT_EQ(liste.FindByKennzahlAndBezeichnung(QStringLiteral("AB"), QStringLiteral("ABLAND"), false), nullptr);
}

TEST(Ort, CaptionAndCheck) {
    struct Case {
        QString plz, name, ortsteil, landkreis, caption;
        QStringList errors;
    };
    const QString keinePlz = QStringLiteral("PLZ: Ort: Es wurde keine Postleitzahl angegeben.");
    const QString keinOrt = QStringLiteral("Name: Ort: Es wurde kein Wohnort angegeben.");
    // Caption and check treat blanks differently. The caption adds a bracket for any text that is
    // not empty, so a district of one blank gives "( )", and the blank between postcode and name
    // stays even if one is missing. The check trims, so a postcode of one blank is reported as
    // missing. In the last case postcode, separator, name and the blank before the bracket make
    // four blanks.
    const Case cases[] = {
        {"12345", "Musterort", "Nord", "Land Süd", "12345 Musterort (Nord) (Land Süd)", {}},
        {"", "Musterort", "", "", " Musterort", {keinePlz}},
        {"12345", "", " ", "", "12345  ( )", {keinOrt}},
        {" ", " ", "", "Kreis", "    (Kreis)", {keinePlz, keinOrt}},
    };
    for (const Case& c : cases) {
        TOrt ort;
        ort.OID().SetAsInteger(1);
        ort.SetPLZ(c.plz);
        ort.SetName(c.name);
        ort.SetOrtsteil(c.ortsteil);
        ort.SetLandkreis(c.landkreis);
        EXPECT_EQ(ort.Caption(), c.caption);
        TtiObjectErrors errors;
        EXPECT_EQ(ort.IsValid(errors), c.errors.isEmpty()) << c.caption.toStdString();
        EXPECT_EQ(Messages(errors), c.errors) << c.caption.toStdString();
    }
}

// New places take their identifier from the generator, so this case runs on a test database.
TEST(OrteListe, FindCreate) {
    OpfTestDatabase db;
    TOrteListe liste;
    liste.SetObjectState(posClean);
    liste.Add(Gelesen<TOrt>(1, [](TOrt& o) {
        o.SetPLZ(QStringLiteral("12345"));
        o.SetName(QStringLiteral("Musterort"));
        o.SetOrtsteil(QStringLiteral("Nord"));
        o.SetLandkreis(QStringLiteral("Süd"));
    }));
    liste.Items(0)->SetObjectState(posDeleted);

    EXPECT_EQ(liste.FindCreate("12345", "MUSTERORT", "nord", "SÜD"), liste.Items(0))
        << "other letter case, umlauts included, and a deleted place still match";

    // The trailing blank makes this a different postcode, so a new place is created and added to
    // the list, already with an identifier. The caption then shows two blanks, one stored with the
    // postcode and one as separator.
    TOrt* neu = liste.FindCreate("12345 ", "Musterort", "Nord", "Süd");
    ASSERT_EQ(liste.Count(), 2) << "the postcode is compared exactly";
    EXPECT_EQ(neu, liste.Items(1));
    EXPECT_EQ(neu->ObjectState(), posCreate);
    EXPECT_FALSE(neu->OID().IsNull());
    EXPECT_EQ(neu->Caption(), "12345  Musterort (Nord) (Süd)");

    // The place is checked before it can stay in the list: the exception carries the message of
    // the check without its property name, and the count is still two afterwards.
    try {
        liste.FindCreate("", "Musterort", "", "");
        ADD_FAILURE() << "a place without postcode is refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Angaben zu einem Ort enthielten Fehler. Ort: Es wurde keine Postleitzahl angegeben.");
    }
    EXPECT_EQ(liste.Count(), 2);
}

TEST(OrteListe, IsValidCollectsEachMessageOnce) {
    TOrteListe liste;
    // All three places lack a postcode, yet the list reports the identical text only once.
    for (qint64 oid : {1, 2, 3})
        liste.Add(Gelesen<TOrt>(oid, [](TOrt& o) { o.SetName(QStringLiteral("Ort")); }));
    liste.Items(2)->SetObjectState(posDeleted);
    TtiObjectErrors errors;
    EXPECT_FALSE(liste.IsValid(errors));
    EXPECT_EQ(Messages(errors), QStringList{"PLZ: Ort: Es wurde keine Postleitzahl angegeben."});
    // A list marked for deletion is valid although the places in it have not changed.
    liste.SetObjectState(posDelete);
    errors.Clear();
    EXPECT_TRUE(liste.IsValid(errors));
}

TEST(Nachbarschule, IstSchulformNameErlaubt) {
    const QString rule =
        QStringLiteral("Der Schulformname muss mit BBS, GS, GYM, HS, IGS, KGS, KITA, OBS, RS oder SKG beginnen.");
    struct Case {
        QString name;
        bool allowed;
    };
    // The abbreviation has to be at the very start and in capitals, so "gs Musterort" and " GS
    // Musterort" are refused. The word "keine" is the exception: it is accepted in any case, but
    // only as the whole name, which is why "Keine Schule" fails.
    const Case cases[] = {
        {"GS Musterort", true},  {"keine", true},          {"KEINE", true},         {"SKG", true}, {"KITA Sonne", true},
        {"gs Musterort", false}, {" GS Musterort", false}, {"Keine Schule", false}, {"", false},   {"   ", false}};
    for (const Case& c : cases) {
        // The message starts with old text to show that it is written in both outcomes: emptied
        // for an allowed name, set to the rule for a refused one.
        QString message = QStringLiteral("alt");
        EXPECT_EQ(TNachbarschulenListe::IstSchulformNameErlaubt(c.name, message), c.allowed) << c.name.toStdString();
        EXPECT_EQ(message, c.allowed ? QString() : rule) << c.name.toStdString();
    }
}

TEST(Nachbarschule, DeletedEntriesAndKeine) {
    TNachbarschulenListe liste;
    auto schule = [](qint64 oid, const QString& name) {
        auto s = std::make_unique<tNachbarschule>();
        s->OID().SetAsInteger(oid);
        s->SetSchulFormName(name);
        s->SetObjectState(posClean);
        return s;
    };
    liste.Add(schule(1, QStringLiteral("KEINE")));
    liste.Add(schule(2, QStringLiteral("GS Nord")));
    liste.Add(schule(3, QStringLiteral("gs nord")));
    liste.Items(0)->SetObjectState(posDeleted);
    liste.Items(1)->SetObjectState(posDeleted);

    EXPECT_EQ(liste.ItemKeine(), liste.Items(0)) << "deleted entries count for ItemKeine";
    // The search by name passes over deleted entries, unlike ItemKeine and the search by
    // identifier. "Keine" matches only the deleted first entry and gives null; "GS NORD" skips the
    // deleted second entry and reaches the third.
    EXPECT_EQ(liste.FindeBySchulformName(QStringLiteral("Keine")), nullptr);
    EXPECT_EQ(liste.FindeBySchulformName(QStringLiteral("GS NORD")), liste.Items(2));
    EXPECT_EQ(liste.Find(TOID(2)), liste.Items(1));
    EXPECT_EQ(liste.Find(TOID()), nullptr);
    // This comparison is case-sensitive, so only "gs nord" begins with the letter.
    EXPECT_EQ(liste.Find([](const tNachbarschule* s) { return s->SchulFormName().startsWith('g'); }), liste.Items(2));

    tNachbarschule eintrag;
    eintrag.SetSchulFormName(QStringLiteral("RS Süd"));
    eintrag.SetVonNach(QStringLiteral("nach"));
    // Whoever changes such an entry has to set its state as well, as the lambda above does after
    // its setters.
    EXPECT_EQ(eintrag.ObjectState(), posEmpty) << "its setters do not mark it dirty";
}

// Supplies a list of countries in AppData for the ISO entries. The three pointers own nothing;
// they point into the list that was handed over last, and Laender sets them anew on each call.
// FDeutschland is null when the list was built without Germany.
class LandIsoTest : public AppDataTest {
protected:
    TLand* FDeutschland = nullptr;
    TLand* FAbland = nullptr;
    TLand* FUngeklaert = nullptr;

    void Laender(bool mitDeutschland) {
        auto laender = std::make_unique<TLaenderListe>();
        if (mitDeutschland)
            laender->Add(Land(10, QStringLiteral("000"), QStringLiteral("Deutschland")));
        laender->Add(Land(11, QStringLiteral("123"), QStringLiteral("Abland")));
        laender->Add(Land(12, QStringLiteral("998"), QStringLiteral("ungeklärt")));
        // The pointers have to be fetched before the list is moved away, because laender is empty
        // afterwards.
        FDeutschland = laender->GetDeutschland();
        FAbland = static_cast<TLand*>(laender->FindByKennzahl(QStringLiteral("123"), false));
        FUngeklaert = laender->GetUngeklaert();
        AppData().Uebernehmen(std::move(laender));
    }
    static std::unique_ptr<TLandIso> Iso(qint64 oid, const QString& code, const QString& bezeichnung,
                                         const QString& bezeichnung2, TLand* land) {
        return Gelesen<TLandIso>(oid, [&](TLandIso& i) {
            i.SetCode(code);
            i.SetBezeichnung(bezeichnung);
            i.SetBezeichnung2(bezeichnung2);
            i.SetLand(land);
        });
    }
};

// The default is looked up in the current catalogue: an entry with nothing set returns the
// catalogue's own Germany, and once that is missing it has neither a country nor a country
// identifier.
TEST_F(LandIsoTest, NewEntryCountsAsGermanyWhenThereIsOne) {
    Laender(true);
    EXPECT_EQ(TLandIso().GetLand(), FDeutschland);
    FreeAppData();
    Laender(false);
    EXPECT_EQ(TLandIso().GetLand(), nullptr);
    EXPECT_TRUE(TLandIso().LandID().IsNull());
}

TEST_F(LandIsoTest, Caption) {
    Laender(true);
    // With a second designation that one comes first, followed by a slash and two blanks before
    // the dash; without it there is a single blank. The bracket with name and code of the country
    // appears only if the country can be resolved.
    EXPECT_EQ(Iso(1, "AB", "Abland", "Abcountry", FAbland)->Caption(), "Abcountry/Abland  - AB [Abland - 123]");
    EXPECT_EQ(Iso(2, "AB", "Abland", "", nullptr)->Caption(), "Abland - AB");
    auto fremd = Iso(3, "CD", "Cdland", "", nullptr);
    // The country passed in lives only until the end of this statement. GetLand must therefore
    // look in the catalogue, where identifier 99 does not occur.
    fremd->SetLand(Land(99, QStringLiteral("555"), QStringLiteral("nicht im Katalog")).get());
    EXPECT_EQ(fremd->GetLand(), nullptr) << "a country that is not in the catalogue is none";
    EXPECT_EQ(fremd->Caption(), "Cdland - CD");
}

TEST_F(LandIsoTest, FindersAndReplaceLandID) {
    Laender(true);
    TLaenderIsoListe liste;
    liste.Add(Iso(1, "de", "Deutschland", "", FDeutschland));
    liste.Add(Iso(2, "AB", "Abland", "Abcountry", FAbland));
    liste.Add(Iso(3, "AC", "Acland", "", FAbland));
    liste.Add(Iso(4, "XX", "Ohne", "", nullptr));
    liste.Add(Iso(5, "ZZ", "Unklar", "", FUngeklaert));

    EXPECT_EQ(liste.FindByCode(QStringLiteral("DE")), liste.Items(0));
    EXPECT_EQ(liste.FindByCode(QStringLiteral("ä")), nullptr);
    // Both designations are searched: "ABCOUNTRY" matches the second one of this entry, in other
    // letter case.
    EXPECT_EQ(liste.FindByBezeichnung(QStringLiteral("ABCOUNTRY")), liste.Items(1));
    EXPECT_EQ(liste.FindByBezeichnung(QStringLiteral(" Abland")), nullptr) << "no trimming";
    // Two entries belong to this country, and the first in list order is returned.
    EXPECT_EQ(liste.FindByLand(FAbland), liste.Items(1));
    // Null is not a search for entries without a country, or the entry "XX" would be the result.
    EXPECT_EQ(liste.FindByLand(nullptr), nullptr);
    EXPECT_EQ(liste.Deutschland(), liste.Items(0));
    EXPECT_EQ(liste.Ungeklaert(), liste.Items(4));

    // Only the two entries that pointed to the replaced country become posUpdate. The entry that
    // had the new country from the start stays posClean, so it is not written needlessly.
    liste.ReplaceLandID(FAbland, FUngeklaert);
    const TPerObjectState expected[] = {posClean, posUpdate, posUpdate, posClean, posClean};
    for (int i = 0; i < liste.Count(); ++i)
        EXPECT_EQ(liste.Items(i)->ObjectState(), expected[i]) << liste.Items(i)->Code().toStdString();
    EXPECT_EQ(liste.Items(1)->GetLand(), FUngeklaert);
    EXPECT_EQ(liste.Items(3)->GetLand(), nullptr) << "an entry without country is skipped";
}

TEST_F(LandIsoTest, CloneKeepsTheCountry) {
    Laender(true);
    auto iso = Iso(1, "AB", "Abland", "", FAbland);
    // The country is compared by address: the copy resolves to the same catalogue object and has
    // no country of its own.
    EXPECT_EQ(iso->Clone()->GetLand(), FAbland);
}

TEST_F(LandIsoTest, CountriesThatCannotBeReadLeaveNoCountry) {
    Laender(true);
    auto iso = Iso(1, "AB", "Abland", "", FAbland);
    // A fresh application data with no visitor group to read the countries: the lookup raises inside GetLand.
    FreeAppData();
    auto liste = std::make_unique<TLaenderIsoListe>();
    AppData().Uebernehmen(std::move(liste));
    // GetLand does not pass the exception on but answers with null, and the caption simply drops
    // its bracket. The entry did have a country set, so null here does not mean that none was
    // assigned.
    EXPECT_EQ(iso->GetLand(), nullptr);
    EXPECT_EQ(iso->Caption(), "Abland - AB");
}

TEST_F(AppDataTest, DeletedEntriesResolveAndTheIndexFollowsTheList) {
    auto kassen = std::make_unique<TKrankenkassenListe>();
    for (qint64 oid : {21, 22, 23})
        kassen->Add(Gelesen<TKrankenkasse>(
            oid, [&](TKrankenkasse& k) { k.SetBezeichnung(QStringLiteral("Kasse %1").arg(oid)); }));
    kassen->Items(1)->SetObjectState(posDeleted);
    // The plain pointer is kept because the list is moved into AppData next; it serves to change
    // the list from outside later on.
    TKrankenkassenListe* liste = kassen.get();
    AppData().Uebernehmen(std::move(kassen));

    ASSERT_EQ(AppData().Krankenkassen(), liste);
    ASSERT_NE(AppData().FindKrankenkasse(TOID(22)), nullptr);
    EXPECT_EQ(AppData().FindKrankenkasse(TOID(22))->Caption(), "Kasse 22") << "a deleted entry still shows";
    EXPECT_EQ(AppData().FindKrankenkasse(TOID()), nullptr);
    EXPECT_EQ(AppData().FindKrankenkasse(TOID(24)), nullptr);

    // The lookups above have already used the index, so changes to the list from here on show
    // whether it keeps up. After this step and the next the list holds 22, 23 and 24.
    liste->Remove(liste->Items(0));
    liste->Add(Gelesen<TKrankenkasse>(24, [](TKrankenkasse& k) { k.SetBezeichnung(QStringLiteral("neu")); }));
    EXPECT_EQ(AppData().FindKrankenkasse(TOID(21)), nullptr) << "a removed entry is gone from the index";
    ASSERT_NE(AppData().FindKrankenkasse(TOID(24)), nullptr);
    EXPECT_EQ(AppData().FindKrankenkasse(TOID(24))->Caption(), "neu");
    // The first entry is now the one with identifier 22. Changing its identifier directly, without
    // any call to the list, must make it disappear under 22 and turn up under 25.
    liste->Items(0)->OID().SetAsInteger(25);
    EXPECT_EQ(AppData().FindKrankenkasse(TOID(22)), nullptr) << "an entry that changed its identifier";
    EXPECT_EQ(AppData().FindKrankenkasse(TOID(25)), liste->Items(0));

    // AppData takes over catalogue lists; a single entry is refused with an exception.
    EXPECT_THROW(AppData().Uebernehmen(std::make_unique<TKrankenkasse>()), Exception);
}

} // namespace
} // namespace verko::test
