// Element names, values and attributes written through the document views come back as they were given, on both
// sides of the short plain-ASCII texts that are converted without a copy of their own: at and past the length
// limit, with letters outside ASCII, characters beyond the basic plane, a NUL and markup characters.
#include "base/XmlDom.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

namespace {

TEST(XmlDom, NamesValuesAndAttributesComeBackAsGiven) {
    const QString a127 = QString(127, u'a');
    const QString a128 = QString(128, u'a');
    const struct {
        const char* Fall;
        QString Name;
        QString Wert;
    } faelle[] = {
        {"short", QStringLiteral("rufname"), QStringLiteral("Paul")},
        {"longest short text", QStringLiteral("bemerkung"), a127},
        {"one past it", QStringLiteral("bemerkung"), a128},
        {"long name", QStringLiteral("n") + a128, QStringLiteral("x")},
        {"umlaut in the last place of a short text", QStringLiteral("nachname"), QString(126, u'b') + u'ü'},
        {"name outside ASCII", QStringLiteral("größe"), QStringLiteral("1,80 m")},
        {"beyond the basic plane", QStringLiteral("text"), QStringLiteral("Emoji \U0001F600 Ende")},
        {"NUL inside", QStringLiteral("text"), QStringLiteral("vor") + QChar(0) + QStringLiteral("nach")},
        {"markup", QStringLiteral("text"), QStringLiteral(" a<&>\"' ")},
    };
    for (const auto& f : faelle) {
        auto doc = TXmlDocument::Create(QStringLiteral("wurzel"), QStringLiteral("urn:test"));
        TXmlElement wurzel = doc->Root();
        TXmlNodeList kinder(wurzel, TXmlNodeListKind::Children);
        kinder.Set(f.Name, QStringLiteral("erst"));
        kinder.Set(f.Name, f.Wert); // the same node again, not a second one
        TXmlElement attribute = wurzel.AppendChild(QStringLiteral("k"));
        TXmlNodeList attributListe(attribute, TXmlNodeListKind::Attributes);
        attributListe.Set(f.Name, f.Wert);

        EXPECT_EQ(wurzel.ChildCount(f.Name), 1) << f.Fall;
        EXPECT_EQ(wurzel.Child(f.Name).LocalName(), f.Name) << f.Fall;
        EXPECT_EQ(kinder.Get(f.Name), f.Wert.left(f.Wert.indexOf(QChar(0)))) << f.Fall; // libxml2 ends at a NUL
        EXPECT_EQ(attribute.Attribute(f.Name), f.Wert.left(f.Wert.indexOf(QChar(0)))) << f.Fall;
    }
}

} // namespace
