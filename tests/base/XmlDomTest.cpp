// Element names, values and attributes written through the document views come back as they were given, on both
// sides of the short plain-ASCII texts that are converted without a copy of their own: at and past the length
// limit, with letters outside ASCII, characters beyond the basic plane, a NUL and markup characters; the texts with
// a character below the blank are counted, on both sides too. An element's own save gives the bytes of libxml2's
// indented dump of that node.
#include "base/XmlDom.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

namespace {

TEST(XmlDom, NamesValuesAndAttributesComeBackAsGiven) {
    const QString a127 = QString(127, u'a');
    const QString a128 = QString(128, u'a');
    const struct {
        const char* Fall;
        QString Name;
        QString Wert;
        bool UnterLeerzeichen = false; // a character below the blank
    } faelle[] = {
        {"short", QStringLiteral("rufname"), QStringLiteral("Paul")},
        {"longest short text", QStringLiteral("bemerkung"), a127},
        {"one past it", QStringLiteral("bemerkung"), a128},
        {"long name", QStringLiteral("n") + a128, QStringLiteral("x")},
        {"umlaut in the last place of a short text", QStringLiteral("nachname"), QString(126, u'b') + u'ü'},
        {"name outside ASCII", QStringLiteral("größe"), QStringLiteral("1,80 m")},
        {"beyond the basic plane", QStringLiteral("text"), QStringLiteral("Emoji \U0001F600 Ende")},
        {"NUL inside", QStringLiteral("text"), QStringLiteral("vor") + QChar(0) + QStringLiteral("nach"), true},
        {"markup", QStringLiteral("text"), QStringLiteral(" a<&>\"' ")},
        {"tab", QStringLiteral("text"), QStringLiteral("a\tb"), true},
        {"line break in a long text", QStringLiteral("text"), a128 + QStringLiteral("\r\n"), true},
        {"U+001F after an umlaut", QStringLiteral("text"), QStringLiteral("ü\x1f"), true},
    };
    for (const auto& f : faelle) {
        auto doc = TXmlDocument::Create(QStringLiteral("wurzel"), QStringLiteral("urn:test"));
        TXmlElement wurzel = doc->Root();
        TXmlNodeList kinder(wurzel, TXmlNodeListKind::Children);
        const std::uint64_t vorher = XmlTexteMitZeichenUnterLeerzeichen();
        kinder.Set(f.Name, QStringLiteral("erst"));
        kinder.Set(f.Name, f.Wert); // the same node again, not a second one
        TXmlElement attribute = wurzel.AppendChild(QStringLiteral("k"));
        TXmlNodeList attributListe(attribute, TXmlNodeListKind::Attributes);
        attributListe.Set(f.Name, f.Wert);
        EXPECT_EQ(XmlTexteMitZeichenUnterLeerzeichen() - vorher, f.UnterLeerzeichen ? 2u : 0u) << f.Fall;

        EXPECT_EQ(wurzel.ChildCount(f.Name), 1) << f.Fall;
        EXPECT_EQ(wurzel.Child(f.Name).LocalName(), f.Name) << f.Fall;
        EXPECT_EQ(kinder.Get(f.Name), f.Wert.left(f.Wert.indexOf(QChar(0)))) << f.Fall; // libxml2 ends at a NUL
        EXPECT_EQ(attribute.Attribute(f.Name), f.Wert.left(f.Wert.indexOf(QChar(0)))) << f.Fall;
    }
}

// Trees with whatever the saves treat differently: empty elements, texts and attribute values with markup, line
// breaks, tabs, control and non-ASCII characters, an element holding text and elements (written without
// indentation below it), long texts (one longer than the room an element's save keeps) and a short one after them,
// and what the element's save leaves to libxml2 (a non-ASCII attribute value, nesting past 30 levels).
TEST(XmlDom, AnElementsSaveIsLibxml2sDumpOfIt) {
    const QString kniffligerText = QStringLiteral("a<b>&c]]>\r\n\td\"e'f\x01 ü \U0001F600 ");
    const struct {
        const char* Fall;
        std::function<void(TXmlElement&)> Bauen;
    } faelle[] = {
        {"empty", [](TXmlElement&) {}},
        {"nested with empty children",
         [](TXmlElement& e) {
             TXmlElement person = e.AppendChild(QStringLiteral("person"));
             person.AppendChild(QStringLiteral("rufname")).SetText(QStringLiteral("Paul"));
             person.AppendChild(QStringLiteral("vorname"));
             person.AppendChild(QStringLiteral("adressen")).AppendChild(QStringLiteral("adresse"));
             e.AppendChild(QStringLiteral("identnummer"));
         }},
        {"awkward text", [&](TXmlElement& e) { e.AppendChild(QStringLiteral("text")).SetText(kniffligerText); }},
        {"attributes",
         [](TXmlElement& e) {
             TXmlElement k = e.AppendChild(QStringLiteral("kontakt"));
             k.SetAttribute(QStringLiteral("typ"), QStringLiteral("a&b<c>d\"e'f\ng\rh\ti"));
             k.SetAttribute(QStringLiteral("leer"), QString());
             k.AppendChild(QStringLiteral("text")).SetText(QStringLiteral("x"));
         }},
        {"text and elements in one element",
         [](TXmlElement& e) {
             TXmlElement gemischt = e.AppendChild(QStringLiteral("gemischt"));
             gemischt.SetText(QStringLiteral("vorn"));
             TXmlElement innen = gemischt.AppendChild(QStringLiteral("innen"));
             innen.AppendChild(QStringLiteral("tief")).AppendChild(QStringLiteral("leer"));
             innen.AppendChild(QStringLiteral("wert")).SetText(QStringLiteral("1"));
             e.AppendChild(QStringLiteral("danach")).SetText(QStringLiteral("2"));
         }},
        {"long text",
         [](TXmlElement& e) { e.AppendChild(QStringLiteral("bild")).SetText(QString(20000, u'Q') + u'&'); }},
        {"longer than a photo",
         [](TXmlElement& e) { e.AppendChild(QStringLiteral("bild")).SetText(QString(70000, u'R') + u'<'); }},
        {"short after long", [](TXmlElement& e) { e.AppendChild(QStringLiteral("k")).SetText(QStringLiteral("z")); }},
        {"attribute outside ASCII",
         [](TXmlElement& e) { e.AppendChild(QStringLiteral("k")).SetAttribute(QStringLiteral("a"), QStringLiteral("ü")); }},
        {"deeper than 30 levels",
         [](TXmlElement& e) {
             TXmlElement tief = e;
             for (int i = 0; i < 34; ++i)
                 tief = tief.AppendChild(QStringLiteral("s"));
             tief.SetText(QStringLiteral("unten"));
         }},
    };
    for (const auto& f : faelle) {
        auto doc = TXmlDocument::Create(QStringLiteral("wurzel"), QStringLiteral("urn:test"));
        TXmlElement element = doc->Root().AppendChild(QStringLiteral("schueler"));
        f.Bauen(element);
        // libxml2's own dump of the node at the same depth, indented, the text as UTF-8.
        QByteArray erwartet;
        xmlOutputBufferPtr ausgabe = xmlOutputBufferCreateIO(
            [](void* ziel, const char* daten, int laenge) {
                static_cast<QByteArray*>(ziel)->append(daten, laenge);
                return laenge;
            },
            nullptr, &erwartet, nullptr);
        xmlNodeDumpOutput(ausgabe, element.Handle()->doc, element.Handle(), 1, 1, "UTF-8");
        xmlOutputBufferClose(ausgabe);
        ASSERT_FALSE(erwartet.isEmpty()) << f.Fall;
        QByteArray geschrieben;
        element.SaveTo([&geschrieben](const char* daten, int laenge) { geschrieben.append(daten, laenge); }, 1);
        EXPECT_EQ(geschrieben.toStdString(), erwartet.toStdString()) << f.Fall;
    }
}

// A save started by the writer of another save (a writer that hands each part on through a document of its own)
// leaves both as they are saved alone.
TEST(XmlDom, ASaveInsideAnotherSavesWriterLeavesBothWhole) {
    auto doc = TXmlDocument::Create(QStringLiteral("wurzel"), QStringLiteral("urn:test"));
    TXmlElement aussen = doc->Root().AppendChild(QStringLiteral("aussen"));
    aussen.AppendChild(QStringLiteral("name")).SetText(QStringLiteral("Außen & mehr"));
    TXmlElement innen = doc->Root().AppendChild(QStringLiteral("innen"));
    innen.AppendChild(QStringLiteral("wert")).SetText(QString(300, u'i'));
    const auto allein = [](const TXmlElement& element) {
        QByteArray bytes;
        element.SaveTo([&bytes](const char* daten, int laenge) { bytes.append(daten, laenge); }, 1);
        return bytes;
    };
    const QByteArray aussenAllein = allein(aussen);
    const QByteArray innenAllein = allein(innen);

    QByteArray aussenGeschrieben, innenGeschrieben;
    aussen.SaveTo(
        [&](const char* daten, int laenge) {
            innen.SaveTo([&](const char* d, int l) { innenGeschrieben.append(d, l); }, 1);
            aussenGeschrieben.append(daten, laenge);
        },
        1);
    EXPECT_EQ(aussenGeschrieben.toStdString(), aussenAllein.toStdString());
    EXPECT_EQ(innenGeschrieben.toStdString(), innenAllein.toStdString());
}

} // namespace
