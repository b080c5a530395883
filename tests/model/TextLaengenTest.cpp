// The one table of text widths against the schema the program creates its databases from. (The validation that
// names a too-long field is tested on the test server, through the pupil frame and the imports.)
#include "model/Schueler.h"
#include "model/TextLaengen.h"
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

} // namespace
} // namespace verko::test
