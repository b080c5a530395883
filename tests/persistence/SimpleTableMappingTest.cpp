/*
 * Checks how a catalogue class is mapped to its database table, working from the Qt meta-object
 * alone. There are two families, designation classes and code-and-designation classes, and each
 * has a predicate and a table-name lookup. One table of cases drives all four functions: where a
 * case holds a name, the predicate must be true and the lookup must give that name, and where it
 * holds nullptr, the predicate must be false and the lookup must throw. A last step repeats part
 * of this with an object in place of its meta-object.
 */
#include "persistence/SimpleTableMapping.h"
#include "model/AbschlussArt.h"
#include "model/Dienstbezeichnung.h"
#include "model/Foerderung.h"
#include "model/Konfession.h"
#include "model/Krankenkasse.h"
#include "model/Land.h"
#include "model/Lehramt.h"
#include "model/Profil.h"
#include "model/Sonderpaed.h"
#include "model/Sprache.h"

#include "base/Exception.h"

#include <gtest/gtest.h>

namespace verko::test {

// A school's own kind of profile, as a later catalogue might derive one.
class TSchulProfil : public TProfil {
    Q_OBJECT

public:
    // Q_INVOKABLE makes the constructor reachable through QMetaObject::newInstance, which finds no
    // constructor that is not marked this way.
    Q_INVOKABLE TSchulProfil() = default;
};

namespace {

// TSchulProfil has a class name of its own but must still give "profil", so the mapping has to
// follow the inheritance chain and not just compare the class's own name. TBezeichnung belongs to
// neither family and must be refused by both lookups.
TEST(SimpleTableMappingTest, CatalogueClassesGiveTheirTables) {
    struct Case {
        const QMetaObject* cls;
        const char* bezeichnung;         // nullptr: not a designation class
        const char* kennzahlBezeichnung; // nullptr: not a code-and-designation class
    } cases[] = {
        {&TKrankenkasse::staticMetaObject, "krankenkasse", nullptr},
        {&TFoerderung::staticMetaObject, "foerderung", nullptr},
        {&TProfil::staticMetaObject, "profil", nullptr},
        {&TSchulProfil::staticMetaObject, "profil", nullptr},
        {&TSonderpaed::staticMetaObject, "sonderpaed", nullptr},
        {&TLand::staticMetaObject, nullptr, "land"},
        {&TKonfession::staticMetaObject, nullptr, "konfession"},
        {&TSprache::staticMetaObject, nullptr, "sprache"},
        {&TDienstbezeichnung::staticMetaObject, nullptr, "dienstbezeichnung"},
        {&TAbschlussArt::staticMetaObject, nullptr, "abschlussart"},
        {&TLehramt::staticMetaObject, nullptr, "lehramt"},
        {&TBezeichnung::staticMetaObject, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.cls->className());
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(IstBezeichnungKlasse(*c.cls), c.bezeichnung != nullptr);
        EXPECT_EQ(IstKennzahlBezeichnungKlasse(*c.cls), c.kennzahlBezeichnung != nullptr);
        if (c.bezeichnung) {
            EXPECT_EQ(BezeichnungTabellenname(*c.cls), c.bezeichnung);
        } else {
            try {
                BezeichnungTabellenname(*c.cls);
                // ADD_FAILURE records the failure without throwing, so the handler below runs for
                // an Exception from the lookup and not for this line.
                ADD_FAILURE() << "gave a table";
            } catch (const Exception& e) {
                // className() carries the namespace; section("::", -1) keeps what follows the last
                // "::", so the message is expected to name the bare class. A name without "::"
                // stays whole.
                EXPECT_EQ(e.Message(), QStringLiteral("Für die Klasse %1 konnte kein Tabellenname bestimmt werden.")
                                           .arg(name.section("::", -1)));
            }
        }
        if (c.kennzahlBezeichnung) {
            EXPECT_EQ(KennzahlBezeichnungTabellenname(*c.cls), c.kennzahlBezeichnung);
        } else {
            EXPECT_THROW(KennzahlBezeichnungTabellenname(*c.cls), Exception);
        }
    }
    // The overloads that take an object have to agree with those that take its meta-object, again
    // with a derived class that uses its base's table.
    const TSchulProfil object;
    EXPECT_EQ(BezeichnungTabellenname(object), "profil");
    EXPECT_FALSE(IstKennzahlBezeichnungKlasse(object));
}

} // namespace
} // namespace verko::test

#include "SimpleTableMappingTest.moc"
