// Loading with validation: errors carry the line as xmllint reports it, the schema is checked first, and outside
// documents never pull in entities or DTDs.
#include "base/XMLTools.h"
#include "support/Xmllint.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <map>
#include <vector>

namespace verko::test {
namespace {

// A list of any number of integers, none included. Elements are qualified, so both the root and
// its entries must be in the target namespace to be valid.
const char* const kSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="http://test.example/Liste"
           targetNamespace="http://test.example/Liste" elementFormDefault="qualified">
  <xs:element name="liste">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="eintrag" type="xs:int" minOccurs="0" maxOccurs="unbounded"/>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

// Gives each test a directory of its own, removed again together with the fixture, and the helpers
// that fill it.
class XMLToolsTest : public ::testing::Test {
protected:
    // Writes a file and returns its full path. An existing file of that name is replaced, which
    // the loops below use. The local QFile closes on return, so the content is on disk before a
    // reader opens the path.
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = FDir.filePath(name);
        QFile file(path);
        // An ASSERT would not compile here, since it returns without a value; the test carries on
        // after a failure.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QString Schema() { return Write(QStringLiteral("liste.xsd"), kSchema); }

    // Ten good lines and then what the case puts in line 12.
    static QByteArray DocumentWithLine12(const QByteArray& line12) {
        QByteArray doc = "<?xml version=\"1.0\"?>\n<liste xmlns=\"http://test.example/Liste\">\n";
        for (int i = 3; i <= 11; ++i)
            doc += "  <eintrag>" + QByteArray::number(i) + "</eintrag>\n";
        return doc + line12 + "\n</liste>\n";
    }

    QTemporaryDir FDir;
};

TEST_F(XMLToolsTest, AValidDocumentIsLoaded) {
    const QString schema = Schema();
    auto doc = std::make_shared<TXmlDocument>();
    QBuffer buffer;
    buffer.setData(DocumentWithLine12("  <eintrag>12</eintrag>"));
    buffer.open(QIODevice::ReadOnly);
    ValidateXMLStream(*doc, buffer, schema);
    EXPECT_EQ(doc->Root().ChildCount(QStringLiteral("eintrag")), 10);
    EXPECT_EQ(doc->Root().Children(QStringLiteral("eintrag")).back().Text(), QStringLiteral("12"));
}

TEST_F(XMLToolsTest, AnErrorNamesTheLineXmllintNamesWithItsTextAndColumn) {
    const QString schema = Schema();
    struct Case {
        const char* name;
        QByteArray line12;
        // The expected column, counted from 1: two blanks before the tag give 3, four give 5. With
        // 0 the test only demands some positive column.
        int column;
    } cases[] = {
        {"schema violation", "  <eintrag>zwölf</eintrag>", 3},
        {"element the schema does not know", "    <fremd/>", 5},
        {"not well-formed", "  <eintrag>12</eintrg>", 0},
    };
    for (const Case& c : cases) {
        const QByteArray content = DocumentWithLine12(c.line12);
        const QString file = Write(QStringLiteral("kaputt.xml"), content);
        // xmllint checks the same file against the same schema, so the expected line comes from a
        // second source and not just from the table.
        const XmllintResult oracle = RunXmllint(file, schema);
        ASSERT_TRUE(oracle.Started) << "xmllint (libxml2-utils) is needed";
        // The document must be faulty for xmllint too, otherwise there would be no line of its own
        // to compare.
        EXPECT_FALSE(oracle.Valid()) << c.name;
        auto doc = std::make_shared<TXmlDocument>();
        try {
            ValidateXMLFile(*doc, file, schema);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EValidateXMLError& e) {
            EXPECT_EQ(e.Line(), 12) << c.name;
            EXPECT_EQ(e.Line(), oracle.FirstLine()) << c.name << "\n" << oracle.Output.toStdString();
            EXPECT_NE(e.ErrorCode(), 0) << c.name;
            EXPECT_EQ(e.URL(), file) << c.name;
            EXPECT_EQ(e.SrcText(), QString::fromUtf8(c.line12)) << c.name;
            if (c.column > 0) {
                EXPECT_EQ(e.LinePos(), c.column) << c.name;
            }
            EXPECT_GT(e.LinePos(), 0) << c.name;
            EXPECT_EQ(e.FilePos(), QString::fromUtf8(content).indexOf(QString::fromUtf8(c.line12)) + e.LinePos() - 1)
                << c.name;
            EXPECT_FALSE(e.Reason().isEmpty()) << c.name;
            // The arg call with three texts fills %1 to %3 in one pass, so that one inserted text
            // is not searched for the next placeholder; %4 is left for the column.
            EXPECT_EQ(e.Message(), QStringLiteral("Fehler beim Parsen der XML-Datei \"%1\"\r\n  Ursache: %2\r\n  "
                                                  "Quelle: %3\r\n  Zeile 12, Spalte %4")
                                       .arg(file, e.Reason(), e.SrcText())
                                       .arg(e.LinePos()))
                << c.name;
        }
    }
}

// Three schemas are refused with the same message: one that was not written, one that is
// well-formed but has no target namespace, and one that breaks off inside its first tag.
TEST_F(XMLToolsTest, AMissingOrUnusableSchemaIsReportedBeforeTheDocumentIsRead) {
    const QString noNamespace =
        Write(QStringLiteral("ohne.xsd"), "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
    const QString broken = Write(QStringLiteral("kaputt.xsd"), "<xs:schema");
    for (const QString& schema : {FDir.filePath(QStringLiteral("fehlt.xsd")), noNamespace, broken}) {
        QBuffer buffer;
        // Had this been parsed first, the error would be an EValidateXMLError, which the first
        // handler below counts as a failure.
        buffer.setData("nicht einmal XML");
        buffer.open(QIODevice::ReadOnly);
        auto doc = std::make_shared<TXmlDocument>();
        try {
            ValidateXMLStream(*doc, buffer, schema);
            ADD_FAILURE() << "no error for " << schema.toStdString();
        } catch (const EValidateXMLError&) {
            ADD_FAILURE() << "the document was read before the schema " << schema.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Die XML-Schemadatei %1 konnte nicht gefunden werden. Ihre "
                                                  "Verko-Installation scheint beschädigt zu sein.")
                                       .arg(schema));
        }
        // The position still at 0 shows that not a single byte was taken from the document.
        EXPECT_EQ(buffer.pos(), 0);
    }
}

// Three ways to pull in a file are tried: an entity naming it directly, an external DTD, and a
// parameter entity that loads the DTD from within the internal subset.
TEST_F(XMLToolsTest, ExternalEntitiesAndDoctypesAreNeitherExpandedNorRead) {
    const QString schema = Schema();
    const QString secret = Write(QStringLiteral("geheim.txt"), "4711");
    // Defines aussen, which the second and third documents use but do not define themselves. Its
    // value 4712 can reach the result only if this file was read, just as 4711 can only come from
    // the text file.
    const QString dtd = Write(QStringLiteral("liste.dtd"), "<!ENTITY aussen \"4712\">");
    const QByteArray documents[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE liste [<!ENTITY xxe SYSTEM \"file://" + secret.toUtf8() +
            "\">]>\n<liste xmlns=\"http://test.example/Liste\"><eintrag>&xxe;</eintrag></liste>\n",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE liste SYSTEM \"file://" + dtd.toUtf8() +
            "\">\n<liste xmlns=\"http://test.example/Liste\"><eintrag>&aussen;</eintrag></liste>\n",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE liste [<!ENTITY % p SYSTEM \"file://" + dtd.toUtf8() +
            "\"> %p;]>\n<liste xmlns=\"http://test.example/Liste\"><eintrag>&aussen;</eintrag></liste>\n",
    };
    for (const QByteArray& content : documents) {
        auto doc = std::make_shared<TXmlDocument>();
        QBuffer buffer;
        buffer.setData(content);
        buffer.open(QIODevice::ReadOnly);
        try {
            ValidateXMLStream(*doc, buffer, schema);
        } catch (const EValidateXMLError&) {
            // Refusing the document is as good as keeping the reference.
        }
        // Looks at what the document holds after either outcome, so a refusal must not leave file
        // content behind in the tree.
        const QByteArray parsed = doc->SaveToBytes();
        EXPECT_FALSE(parsed.contains("4711")) << parsed.constData();
        EXPECT_FALSE(parsed.contains("4712")) << parsed.constData();
    }
}

TEST_F(XMLToolsTest, OnlyAnHttpNamespaceWithThePathMovesIntoOurs) {
    const QString ours = QStringLiteral("http://test.example/Liste");
    struct Case {
        const char* root;
        const char* uri;
        // Whether the root ends up in our namespace. The host may differ, but scheme, path and
        // root name must match exactly: https, a slash at the end or another root name is enough
        // to leave the document alone.
        bool moves;
    } cases[] = {
        {"liste", "http://alter.host.example/Liste", true},   {"liste", "http://test.example/Liste", true},
        {"liste", "https://alter.host.example/Liste", false}, {"liste", "http://alter.host.example/Liste/", false},
        {"liste", "http://alter.host.example/Andere", false}, {"liste", "urn:Liste", false},
        {"andere", "http://alter.host.example/Liste", false},
    };
    for (const Case& c : cases) {
        const QByteArray content =
            QByteArray("<") + c.root + " xmlns=\"" + c.uri + "\"><eintrag>1</eintrag></" + c.root + ">";
        auto doc = std::make_shared<TXmlDocument>();
        // Handed to the validation as a step on the parsed tree. It must run before the schema
        // check, since a document from the other host becomes valid only through the move.
        const auto move = [&](TXmlDocument& parsed) {
            MoveRootIntoNamespace(parsed, QStringLiteral("liste"), QStringLiteral("/Liste"), ours);
        };
        bool valid = true;
        try {
            ValidateXMLBytes(*doc, content, QString(), Schema(), move);
        } catch (const EValidateXMLError&) {
            valid = false;
        }
        // The schema knows only our namespace, so being valid and being moved must coincide. The
        // second row is in our namespace from the start and has to stay there.
        EXPECT_EQ(valid, c.moves) << c.uri;
        EXPECT_EQ(doc->Root().NamespaceUri() == ours, c.moves) << c.uri;
        // The entry must move along with the root; a root moved alone would leave its children in
        // the old namespace.
        EXPECT_EQ(doc->Root().Child(QStringLiteral("eintrag")).NamespaceUri() == ours, c.moves) << c.uri;
    }
}

// A document validated in parts while it is written (each part with the head and tail as a document of its own,
// checked side by side) finds what a check of the whole document finds: the first fault in document order, its
// line counted in the whole document as xmllint counts it, with that line's text.
TEST_F(XMLToolsTest, ADocumentCheckedInPartsNamesTheFirstFaultByItsLineInTheWholeDocument) {
    const QString schema = Schema();
    const QByteArray kopf = "<?xml version=\"1.0\"?>\n<liste xmlns=\"http://test.example/Liste\">\n";
    const QByteArray fuss = "</liste>\n";
    constexpr int kZeilenJeTeil = 3;
    constexpr int kTeile = 6;
    // Lines 3 to 20 hold the entries, three to a part; `ersetzt` puts other lines in their place.
    const auto teile = [&](const std::map<int, QByteArray>& ersetzt) {
        std::vector<QByteArray> ergebnis;
        // Declared outside both loops, because the numbering runs on from one part to the next.
        int zeile = 3;
        for (int t = 0; t < kTeile; ++t) {
            QByteArray teil;
            for (int i = 0; i < kZeilenJeTeil; ++i, ++zeile) {
                // A replacement must stay a single line, or the numbers of the lines after it no
                // longer match the keys.
                const auto anders = ersetzt.find(zeile);
                teil += (anders != ersetzt.end() ? anders->second
                                                 : "  <eintrag>" + QByteArray::number(zeile) + "</eintrag>") +
                        "\n";
            }
            ergebnis.push_back(teil);
        }
        return ergebnis;
    };
    struct Case {
        const char* name;
        std::map<int, QByteArray> ersetzt;
        QByteArray kopf;
        int zeile; // 0: valid
    } cases[] = {
        {"valid", {}, kopf, 0},
        {"schema violation in the fourth part", {{13, "  <eintrag>dreizehn</eintrag>"}}, kopf, 13},
        {"the first of two faulty parts counts", {{17, "  <fremd/>"}, {8, "  <eintrag>x</eintrag>"}}, kopf, 8},
        {"two faults in one part", {{20, "  <eintrag>a</eintrag>"}, {19, "  <eintrag>b</eintrag>"}}, kopf, 19},
        {"a part that is not well-formed", {{10, "  <eintrag>10</eintrg>"}}, kopf, 10},
        {"a fault in the first line of a part", {{6, "  <eintrag/>"}}, kopf, 6},
        {"a fault in the head",
         {},
         "<?xml version=\"1.0\"?>\n<liste xmlns=\"http://test.example/Liste\" fremd=\"1\">\n",
         2},
    };
    for (const Case& c : cases) {
        const std::vector<QByteArray> stuecke = teile(c.ersetzt);
        QByteArray ganz = c.kopf;
        for (const QByteArray& teil : stuecke)
            ganz += teil;
        ganz += fuss;
        const QString datei = Write(QStringLiteral("teile.xml"), ganz);
        const XmllintResult oracle = RunXmllint(datei, schema);
        ASSERT_TRUE(oracle.Started) << "xmllint (libxml2-utils) is needed";
        EXPECT_EQ(oracle.Valid(), c.zeile == 0) << c.name << "\n" << oracle.Output.toStdString();

        TXmlStromPruefung pruefung(schema, datei);
        // The frame is given before the parts. The parts carry no line number, so they have to be
        // passed in document order for the lines to be counted correctly.
        pruefung.Rahmen(c.kopf, fuss);
        for (const QByteArray& teil : stuecke)
            pruefung.Teil(teil);
        try {
            // The fault is expected here and not from Teil, which stands outside the try: an
            // exception there would fail the test. The function supplies the text of the whole
            // document.
            pruefung.Finish([&] { return ganz; });
            EXPECT_EQ(c.zeile, 0) << c.name << ": no error";
        } catch (const EValidateXMLError& e) {
            EXPECT_EQ(e.Line(), c.zeile) << c.name;
            EXPECT_EQ(e.Line(), oracle.FirstLine()) << c.name << "\n" << oracle.Output.toStdString();
            // Lines count from 1 and the split list from 0. value() gives an empty text for an
            // index outside the list, as when a case expected to be valid throws and c.zeile - 1
            // is -1.
            EXPECT_EQ(e.SrcText(), QString::fromUtf8(ganz.split('\n').value(c.zeile - 1))) << c.name;
            EXPECT_FALSE(e.Reason().isEmpty()) << c.name;
        }
    }
}

// Without a frame the one part is the whole document; without parts the frame is.
TEST_F(XMLToolsTest, ADocumentCheckedAsOnePartOrAsItsFrameAlone) {
    const QString schema = Schema();
    const QByteArray kopf = "<?xml version=\"1.0\"?>\n<liste xmlns=\"http://test.example/Liste\">\n";
    {
        TXmlStromPruefung pruefung(schema, QString());
        // No Rahmen call precedes this, so the part brings its own head and tail, and its lines
        // count from 1.
        pruefung.Teil(DocumentWithLine12("  <eintrag>12</eintrag>"));
        EXPECT_NO_THROW(pruefung.Finish({}));
    }
    {
        TXmlStromPruefung pruefung(schema, QString());
        pruefung.Teil(DocumentWithLine12("  <eintrag>zwölf</eintrag>"));
        try {
            // The function passed may be empty; the line of the fault is still known.
            pruefung.Finish({});
            ADD_FAILURE() << "no error";
        } catch (const EValidateXMLError& e) {
            EXPECT_EQ(e.Line(), 12);
        }
    }
    {
        TXmlStromPruefung pruefung(schema, QString());
        pruefung.Rahmen(kopf, "</liste>\n");
        // Valid, because the schema allows a list without entries.
        EXPECT_NO_THROW(pruefung.Finish({}));
    }
    {
        TXmlStromPruefung pruefung(schema, QString());
        pruefung.Rahmen(kopf, "</list>\n");
        try {
            pruefung.Finish({});
            ADD_FAILURE() << "no error for a tail that does not close the root";
        } catch (const EValidateXMLError& e) {
            EXPECT_EQ(e.Line(), 3);
        }
    }
}

// Called twice, because a repeated check must pass as well as the first.
TEST(XMLToolsCheck, TheLibraryValidatesSchemas) {
    EXPECT_NO_THROW(CheckMSXML6Installed());
    EXPECT_NO_THROW(CheckMSXML6Installed());
}

} // namespace
} // namespace verko::test
