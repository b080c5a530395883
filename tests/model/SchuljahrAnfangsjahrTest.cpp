// A second school year of a start year the school already has is refused, naming the year that has it.
#include "CatalogueTestSupport.h"
#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/SchuljahrListe.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

using SchuljahrAnfangsjahrTest = AppDataTest;

// The application's list as a read leaves it: years with identifiers 1, 2, ... in the given order.
void VorhandeneJahre(std::initializer_list<const char*> namen) {
    auto jahre = std::make_unique<TSchuljahrListe>();
    qint64 oid = 1;
    for (const char* name : namen)
        jahre->Add(Gelesen<TSchuljahr>(oid++, [&](TSchuljahr& jahr) { jahr.SetBezeichnung(QString::fromUtf8(name)); }));
    jahre->SetObjectState(posClean);
    AppData().SchuljahrListe()->Assign(*jahre);
}

// A year the editor has just created: an identifier of its own, not yet stored.
std::unique_ptr<TSchuljahr> NeuesJahr(const char* name) {
    auto neu = Gelesen<TSchuljahr>(1000, [&](TSchuljahr& jahr) { jahr.SetBezeichnung(QString::fromUtf8(name)); });
    neu->SetObjectState(posCreate);
    return neu;
}

TEST_F(SchuljahrAnfangsjahrTest, NewYearOfAnExistingStartYearIsRefusedNamingThatYear) {
    const struct {
        const char* Neu;
        std::initializer_list<const char*> Vorhanden;
        const char* Fehler; // empty: accepted
    } cases[] = {
        {"2026/27",
         {"2025/26", "2026/27"},
         "Das Schuljahr \"2026/27\" mit dem Anfangsjahr 2026 ist bereits vorhanden."},
        {"27/28", {"2027/28"}, "Das Schuljahr \"2027/28\" mit dem Anfangsjahr 2027 ist bereits vorhanden."},
        {"2027/2028", {"26/27", "27/28"}, "Das Schuljahr \"27/28\" mit dem Anfangsjahr 2027 ist bereits vorhanden."},
        {" 27 / 28 ", {"2027/28"}, "Das Schuljahr \"2027/28\" mit dem Anfangsjahr 2027 ist bereits vorhanden."},
        {"2027/29", {"2027/28"}, "Das Schuljahr \"2027/28\" mit dem Anfangsjahr 2027 ist bereits vorhanden."},
        {"2028/29", {"2026/27", "2027/28"}, ""},
        {"28/29", {"2027/28", "Altbestand"}, ""},
        {"2026/27", {}, ""},
        {"201/202", {"01/02"}, ""},
    };
    for (const auto& c : cases) {
        VorhandeneJahre(c.Vorhanden);
        std::unique_ptr<TSchuljahr> neu = NeuesJahr(c.Neu);
        TtiObjectErrors errors;
        const bool gueltig = neu->IsValid(errors);
        if (*c.Fehler == 0) {
            EXPECT_TRUE(gueltig) << c.Neu;
            continue;
        }
        const QString text = QStringLiteral("Schuljahr: ") + QString::fromUtf8(c.Fehler);
        EXPECT_FALSE(gueltig) << c.Neu;
        ASSERT_EQ(errors.Count(), 1) << c.Neu;
        EXPECT_EQ(errors.Items(0).ErrorProperty, QStringLiteral("Bezeichnung")) << c.Neu;
        EXPECT_EQ(errors.Items(0).ErrorMessage, text) << c.Neu;
        // A road that saves without asking IsValid is refused before anything is written.
        try {
            neu->Save();
            ADD_FAILURE() << c.Neu << ": saved";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), text) << c.Neu;
        }
    }
}

// A year already in the list is not its own duplicate (the editor's copy carries the listed year's identifier),
// and a deleted year holds its start year no more.
TEST_F(SchuljahrAnfangsjahrTest, TheYearItselfAndDeletedYearsDoNotCount) {
    VorhandeneJahre({"2026/27", "2027/28"});
    std::unique_ptr<TSchuljahr> kopie = AppData().SchuljahrListe()->Items(1)->Clone();
    kopie->SetBezeichnung(QStringLiteral("27/28"));
    TtiObjectErrors errors;
    EXPECT_TRUE(kopie->IsValid(errors)) << (errors.Count() ? errors.Items(0).ErrorMessage.toStdString() : "");

    std::unique_ptr<TSchuljahr> neu = NeuesJahr("26/27");
    TtiObjectErrors vorher;
    EXPECT_FALSE(neu->IsValid(vorher));
    AppData().SchuljahrListe()->Items(0)->SetObjectState(posDeleted);
    TtiObjectErrors nachher;
    EXPECT_TRUE(neu->IsValid(nachher));
}

} // namespace
} // namespace verko::test
