// The rule for control characters in the objects' texts: which characters a one-line field and a remark refuse,
// where the message points, what is left when they are taken out (also after a NUL), and that the validation
// every entry road runs names each field.
#include "model/Steuerzeichen.h"
#include "model/Lehrer.h"
#include "model/Schueler.h"
#include "opf/ObjectErrors.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(Steuerzeichen, OneLineFieldsTakeNoneAndRemarksKeepTheirLines) {
    const QString nul(QChar(0));
    const struct {
        const char* name;
        QString text;
        bool mehrzeilig;
        QString meldung; // empty: the text may be stored
        QString ohne;    // the text without what the field refuses
    } faelle[] = {
        {"plain text", QStringLiteral("Müller-Lüdenscheidt"), false, QString(), QStringLiteral("Müller-Lüdenscheidt")},
        {"the last control character", QStringLiteral("a\x1f"), false,
         QStringLiteral("X: Der Text im Feld \"F\" enthält an Stelle 2 ein Steuerzeichen (U+001F), das nicht "
                        "gespeichert werden kann."),
         QStringLiteral("a")},
        {"a blank and DEL are no control characters of C0", QStringLiteral("a b\x7f"), false, QString(),
         QStringLiteral("a b\x7f")},
        {"a NUL: what follows it stays", QStringLiteral("Null") + nul + QStringLiteral("byte"), false,
         QStringLiteral("X: Der Text im Feld \"F\" enthält an Stelle 5 ein Steuerzeichen (Nullzeichen), das nicht "
                        "gespeichert werden kann."),
         QStringLiteral("Nullbyte")},
        {"counted in characters, not UTF-16 units", QStringLiteral("\U0001F600\r"), false,
         QStringLiteral("X: Der Text im Feld \"F\" enthält an Stelle 2 ein Steuerzeichen (Wagenrücklauf), das nicht "
                        "gespeichert werden kann."),
         QStringLiteral("\U0001F600")},
        {"a tab in a name", QStringLiteral("Vor\tname"), false,
         QStringLiteral("X: Der Text im Feld \"F\" enthält an Stelle 4 ein Steuerzeichen (Tabulator), das nicht "
                        "gespeichert werden kann."),
         QStringLiteral("Vorname")},
        {"line breaks and tabs of a remark", QStringLiteral("Zeile 1\r\nZeile\t2\n"), true, QString(),
         QStringLiteral("Zeile 1\r\nZeile\t2\n")},
        {"U+0001 in a remark", QStringLiteral("Zeile 1\n\x01"), true,
         QStringLiteral("X: Der Text im Feld \"F\" enthält an Stelle 9 ein Steuerzeichen (U+0001), das nicht "
                        "gespeichert werden kann."),
         QStringLiteral("Zeile 1\n")},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(SteuerzeichenMeldung(QStringLiteral("X"), QStringLiteral("F"), fall.text, fall.mehrzeilig),
                  fall.meldung);
        EXPECT_EQ(OhneSteuerzeichen(fall.text, fall.mehrzeilig), fall.ohne);
    }
}

TEST(Steuerzeichen, TheValidationNamesEveryFieldAndTheExportCopyLosesThem) {
    EXPECT_TRUE(MehrzeiligerText(TSchueler::staticMetaObject, QStringLiteral("Bemerkungen")));
    EXPECT_TRUE(MehrzeiligerText(TLehrer::staticMetaObject, QStringLiteral("Bemerkung")));
    EXPECT_FALSE(MehrzeiligerText(TSchueler::staticMetaObject, QStringLiteral("Rufname")));

    TSchueler schueler{TZumLesen{}};
    schueler.OID().SetAsInteger(1); // as read, so that no test needs the generator
    schueler.SetRufname(QStringLiteral("Vor\tname"));
    schueler.SetNachname(QStringLiteral("Stör\x01zeichen"));
    schueler.SetGeschlecht(gWeiblich);
    schueler.SetBemerkungen(QStringLiteral("Zeile 1\nZeile 2"));
    // The fields whose control characters the validation names (other checks of the pupil aside).
    const auto felder = [&schueler] {
        TtiObjectErrors fehler;
        schueler.IsValid(fehler);
        QStringList namen;
        for (const TtiObjectError& f : fehler)
            if (f.ErrorMessage.contains(QStringLiteral("Steuerzeichen")))
                namen << f.ErrorProperty;
        return namen;
    };
    EXPECT_EQ(felder(), (QStringList{QStringLiteral("Rufname"), QStringLiteral("Nachname")}));

    EXPECT_EQ(SteuerzeichenEntfernen(schueler), (QStringList{QStringLiteral("Rufname"), QStringLiteral("Nachname")}));
    EXPECT_EQ(schueler.Caption(), QStringLiteral("Störzeichen, Vorname"));
    EXPECT_EQ(schueler.Bemerkungen(), QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_TRUE(felder().isEmpty());
}

} // namespace
} // namespace verko::test
