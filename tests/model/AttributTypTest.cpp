// Attribute types, special-needs kinds and loan kinds: their checks, the range of the kind, what counts as empty.
#include "model/AttributTyp.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/Sonderpaed.h"
#include "support/QStringPrinter.h"

#include "base/Exception.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Runs the object's own check and returns the message texts in the order they were added. The
// result of IsValid is not looked at, so an empty list stands for a valid object and callers
// compare with an empty QStringList.
QStringList Fehler(const TtiObject& object) {
    TtiObjectErrors errors;
    object.IsValid(errors);
    QStringList texts;
    for (int i = 0; i < errors.Count(); ++i)
        texts << errors.Items(i).ErrorMessage;
    return texts;
}

// The expected texts put the limit at 53 identifier characters behind "Eigenschaft", counted after
// umlauts are spelled out. 27 times Ä is 27 characters as typed but 54 as "Ae", which is 1 too
// many, the same excess as 53 letters a plus a b.
TEST(AttributTypTest, DesignationIsRequiredAndItsIdentifierMustFitTheReportField) {
    const QString lang53(53, QLatin1Char('a'));
    struct Case {
        const char* name;
        QString bezeichnung;
        bool loeschen;
        QStringList fehler;
    } cases[] = {
        {"53 characters", lang53, false, {}},
        {"27 umlauts give 54 identifier characters",
         QString(27, QChar(0xC4)),
         false,
         {QStringLiteral("Attribut: Die Bezeichnung\r\n\"%1\"\r\nwird in Berichten zu\r\n\"Eigenschaft%2\"\r\n und "
                         "somit um 1 Zeichen zu lang.")
              .arg(QString(27, QChar(0xC4)), QStringLiteral("Ae").repeated(27))}},
        {"54 characters",
         lang53 + "b",
         false,
         {QStringLiteral("Attribut: Die Bezeichnung\r\n\"%1b\"\r\nwird in Berichten zu\r\n\"Eigenschaft%1b\"\r\n und "
                         "somit um 1 Zeichen zu lang.")
              .arg(lang53)}},
        {"blanks only", "   ", false, {QStringLiteral("Attribut: Es wurde keine Bezeichnung angegeben.")}},
        {"marked for deletion", "   ", true, {}},
    };
    for (const Case& c : cases) {
        TAttributTyp typ;
        typ.SetObjectState(posClean);
        typ.SetBezeichnung(c.bezeichnung);
        // Marked after the designation is set, so the same three blanks that give an error in the
        // case before must give none here.
        if (c.loeschen)
            typ.SetDeleted(true);
        EXPECT_EQ(Fehler(typ), c.fehler) << c.name;
    }
}

TEST(AttributTypTest, AKindOutsideTheRangeIsRefusedAndKeepsTheOldOne) {
    TAttributTyp typ;
    EXPECT_TRUE(typ.IsEmpty());
    typ.SetObjectState(posClean);
    // This kind must survive the refused call below. Setting it is also enough to make the type
    // count as not empty, although it has no designation.
    typ.SetTyp(attFloat);
    EXPECT_FALSE(typ.IsEmpty()) << "another kind than text";
    try {
        // The setter has to check the number before it stores it. The failure line after it is
        // reached only when nothing is thrown.
        typ.SetTyp(4);
        ADD_FAILURE() << "no range error";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), "Der Wert 4 liegt außerhalb des gültigen Bereichs für einen Attributtypen.");
    }
    EXPECT_EQ(typ.Typ(), attFloat);
}

// " Lernen" and "lernen " count as the same designation, so outer blanks and letter case do not
// matter in the comparison. Each of the two entries reports itself once, in its own spelling
// without the blanks, which makes two errors for one pair.
TEST(SonderpaedTest, DuplicateDesignationsAreReportedOnceNamingTheEntryUnderTest) {
    TSonderpaedListe liste;
    const char* namen[] = {" Lernen", "lernen ", "Sehen", ""};
    for (int i = 0; i < 4; ++i) {
        auto art = std::make_unique<TSonderpaed>();
        // The identifiers run from 10 to 13, so the search for 12 at the end must return the third
        // entry, index 2.
        art->OID() = TOID(10 + i);
        art->SetBezeichnung(QString::fromLatin1(namen[i]));
        liste.Add(std::move(art));
    }
    TtiObjectErrors errors;
    EXPECT_FALSE(liste.IsValid(errors));
    ASSERT_EQ(errors.Count(), 2);
    EXPECT_EQ(errors.Items(0).ErrorMessage, "SonderPaed: Eine Bezeichnung \"Lernen\" ist mehrfach vorhanden.");
    EXPECT_EQ(errors.Items(0).ErrorProperty, "SonderPaed");
    EXPECT_EQ(errors.Items(1).ErrorMessage, "SonderPaed: Eine Bezeichnung \"lernen\" ist mehrfach vorhanden.");
    EXPECT_EQ(Fehler(*liste.Items(2)), QStringList()) << "a single designation";
    EXPECT_EQ(Fehler(*liste.Items(3)), QStringList()) << "an empty designation is not reported";
    EXPECT_EQ(liste.Find(qint64(12)), liste.Items(2));
}

TEST(LehrmittelausleiheTest, TheFixedKeysAndWhatIsEmpty) {
    TLehrmittelausleihenListe liste;
    EXPECT_EQ(liste.GetKeine(), nullptr);
    auto keine = std::make_unique<TLehrmittelausleihe>();
    EXPECT_TRUE(keine->IsEmpty());
    // GetKeine finds its entry by the identifier 500, not by a flag or a position; the other fixed
    // entry stays nullptr as long as its own key is not in the list.
    keine->OID() = TOID(500);
    keine->SetLeihtAus(false);
    EXPECT_FALSE(keine->IsEmpty());
    liste.Add(std::move(keine));
    EXPECT_EQ(liste.GetKeine(), liste.Items(0));
    EXPECT_EQ(liste.GetStandardBeiBUT(), nullptr);
    // The clone must hold its own objects: the entry is found again under the same key, at another
    // address and with the lending flag carried over.
    std::unique_ptr<TLehrmittelausleihenListe> kopie = liste.Clone();
    ASSERT_EQ(kopie->Count(), 1);
    EXPECT_NE(kopie->GetKeine(), liste.GetKeine());
    EXPECT_FALSE(kopie->GetKeine()->LeihtAus());
}

} // namespace
} // namespace verko::test
