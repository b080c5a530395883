// The one table of text widths against the schema the program creates its databases from, and the validation
// that names a too-long field.
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/TextLaengen.h"
#include "model/Verantwortlicher.h"
#include "opf/ObjectErrors.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(TextLaengen, EveryWidthIsTheSchemasAndEveryPropertyExists) {
    TestDatabase db;
    for (const TTextSpalte& spalte : TextSpalten()) {
        const QVariant breite = db.Scalar(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                                         "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND "
                                                         "COLUMN_NAME = '%2'")
                                              .arg(QLatin1String(spalte.Tabelle), QLatin1String(spalte.Spalte)));
        EXPECT_EQ(breite.toInt(), spalte.Laenge) << spalte.Tabelle << "." << spalte.Spalte;
    }
    // A property name the class does not have would never be checked.
    EXPECT_EQ(MaxTextLaenge(TSchueler::staticMetaObject, QStringLiteral("Nachname")), 100) << "found on the base class";
    EXPECT_EQ(MaxTextLaenge(TSchueler::staticMetaObject, QStringLiteral("Bemerkungen")), 0) << "a TEXT column";
    for (const TTextSpalte& spalte : TextSpalten())
        if (qstrcmp(spalte.Klasse, "TSchueler") == 0 || qstrcmp(spalte.Klasse, "TPerson") == 0) {
            EXPECT_GE(TSchueler::staticMetaObject.indexOfProperty(spalte.Eigenschaft), 0) << spalte.Eigenschaft;
        }
}

TEST(TextLaengen, AFamilysTooLongTextsAreNamedAndTheWidthItselfPasses) {
    TSchueler tom;
    tom.SetNachname(QString(100, u'a'));
    tom.SetNamenszusatz(QString(60, u'z'));
    auto link = std::make_unique<TSchuelerVerantwortlicher>();
    auto anna = std::make_unique<TVerantwortlicher>();
    auto adresse = std::make_unique<TAdresse>();
    adresse->SetStrasse(QString(256, u's'));
    anna->Adressen()->Add(std::move(adresse));
    anna->SetRufname(QString(99, u'r') + QChar(0x1F600)); // one character beyond the 16-bit units: 100 characters
    link->SetVerantwortlicher(std::move(anna));
    tom.Verantwortliche()->Add(std::move(link));

    TtiObjectErrors errors;
    EXPECT_FALSE(tom.TexteMitFamiliePassen(errors));
    QStringList texte;
    for (const TtiObjectError& e : errors)
        texte << e.ErrorProperty + QStringLiteral(" | ") + e.ErrorMessage;
    EXPECT_EQ(texte, (QStringList{
                         "Namenszusatz | Person: Der Text im Feld \"Namenszusatz\" ist 60 Zeichen lang, erlaubt sind "
                         "höchstens 50 Zeichen.",
                         "Strasse | Adresse: Der Text im Feld \"Strasse\" ist 256 Zeichen lang, erlaubt sind höchstens "
                         "255 Zeichen.",
                     }));
}

} // namespace
} // namespace verko::test
