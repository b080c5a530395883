// The stream reader against the load of the whole document: the same children, and for a bad file the same fault
// (code, reason, line, column, source text) as the load with its validation names, a namespace move included.
#include "base/XMLTools.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <libxml/tree.h>

namespace verko::test {
namespace {

// Most of the faults below come from these rules: minLength refuses an empty name, xs:int refuses
// "zwei", the enumeration refuses art="c", and the root must have a version. With
// elementFormDefault="qualified" the children belong to the target namespace too, so a moved
// document passes only if they moved along with the root.
const char* const kListenSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="http://test.example/Liste"
           targetNamespace="http://test.example/Liste" elementFormDefault="qualified">
  <xs:element name="liste">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="eintrag" minOccurs="0" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="name">
                <xs:simpleType><xs:restriction base="xs:string"><xs:minLength value="1"/></xs:restriction></xs:simpleType>
              </xs:element>
              <xs:element name="zahl" type="xs:int"/>
              <xs:element name="notiz" type="xs:string" minOccurs="0"/>
            </xs:sequence>
            <xs:attribute name="art">
              <xs:simpleType><xs:restriction base="xs:string"><xs:enumeration value="a"/><xs:enumeration value="b"/></xs:restriction></xs:simpleType>
            </xs:attribute>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
      <xs:attribute name="version" type="xs:string" use="required"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

const char* const kUnserRaum = "http://test.example/Liste";
// Same path as kUnserRaum on another host, so the move in Umzug() applies to it. The schema knows
// only kUnserRaum: a file in this namespace is valid only once moved.
const char* const kAlterRaum = "http://alter.host.example/Liste";

// What a read of the file gives: the children (namespace, name and text of each) or the fault.
struct TErgebnis {
    bool Fehler = false;
    int Code = 0;
    QString Reason;
    QString Src;
    int Line = 0;
    int Column = 0;
    int FilePos = 0;
    QStringList Kinder;
    QString Wurzel; // namespace and version of the document element
};

QString Beschreibung(const TXmlElement& e) {
    return e.NamespaceUri() + QLatin1Char('|') + e.LocalName() + QLatin1Char('|') + e.Text();
}

void Fehler(TErgebnis& r, const EValidateXMLError& e) {
    r.Fehler = true;
    r.Code = e.ErrorCode();
    r.Reason = e.Reason();
    r.Src = e.SrcText();
    r.Line = e.Line();
    r.Column = e.LinePos();
    r.FilePos = e.FilePos();
}

// Stands in the namespace of TErgebnis so that gtest finds it by argument-dependent lookup and
// prints readable results when a comparison fails.
std::ostream& operator<<(std::ostream& os, const TErgebnis& r) {
    if (r.Fehler)
        return os << "fault " << r.Code << " line " << r.Line << " column " << r.Column << " at " << r.FilePos
                  << ": " << r.Reason.toStdString() << " [" << r.Src.toStdString() << "]";
    return os << "root " << r.Wurzel.toStdString() << ", children " << r.Kinder.join(QStringLiteral("; ")).toStdString();
}

bool operator==(const TErgebnis& a, const TErgebnis& b) {
    if (a.Fehler != b.Fehler)
        return false;
    // Two faults are equal whatever was read before them: the load returns no children for a bad
    // file, while the stream may already have given some.
    if (a.Fehler)
        return a.Code == b.Code && a.Reason == b.Reason && a.Src == b.Src && a.Line == b.Line &&
               a.Column == b.Column && a.FilePos == b.FilePos;
    return a.Kinder == b.Kinder && a.Wurzel == b.Wurzel;
}

class XmlStromLeserTest : public ::testing::Test {
protected:
    // WriteOnly truncates, so a case can reuse the name of the one before without a rest of longer
    // content. The QFile closes when the function returns, which flushes the bytes before a caller
    // opens the path.
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = FDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static TXmlNamensraumUmzug Umzug() {
        return {QStringLiteral("liste"), QStringLiteral("/Liste"), QString::fromLatin1(kUnserRaum)};
    }

    // The reference result: the whole document is loaded and validated, with the move handed in as
    // a callback. The move must take effect before the schema is applied, or the kAlterRaum cases
    // marked valid would fail.
    TErgebnis Geladen(const QString& file) {
        TErgebnis r;
        auto doc = std::make_shared<TXmlDocument>();
        try {
            ValidateXMLFile(*doc, file, FSchema, [](TXmlDocument& d) {
                MoveRootIntoNamespace(d, Umzug().RootName, Umzug().Path, Umzug().NamespaceUri);
            });
        } catch (const EValidateXMLError& e) {
            Fehler(r, e);
            return r;
        }
        const TXmlElement root = doc->Root();
        r.Wurzel = root.NamespaceUri() + QLatin1Char('|') + root.Attribute(QStringLiteral("version"));
        // The line breaks and indentation between the entries are text nodes among the root's
        // children, so the type check is needed to keep them out of the list.
        for (xmlNodePtr n = root.Handle()->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                r.Kinder << Beschreibung(TXmlElement(doc, n));
        return r;
    }

    // Reads the file child by child: the root, then Naechstes until it gives null, then Pruefen.
    // Construction is inside the try because a fault can already be thrown there. With "wieder"
    // the given reader is rewound and read with validation instead of a new one.
    TErgebnis Gestroemt(const QString& file, TXmlStromLeser* wieder = nullptr) {
        TErgebnis r;
        try {
            // Built even when "wieder" is given, so the file must still exist at this point in
            // either case.
            TXmlStromLeser eigener(file, FSchema, Umzug());
            TXmlStromLeser& leser = wieder ? *wieder : eigener;
            if (wieder)
                leser.VonVorn(true);
            const TXmlElement root = leser.Wurzel();
            if (root) {
                r.Wurzel = root.NamespaceUri() + QLatin1Char('|') + root.Attribute(QStringLiteral("version"));
                EXPECT_EQ(root.Handle()->children, nullptr) << "the root comes without its children";
            }
            while (const std::shared_ptr<TXmlDocument> kind = leser.Naechstes())
                r.Kinder << Beschreibung(kind->Root());
            // Needed after the loop: Naechstes can end with null on a broken file, and without
            // this call such a fault would pass as a shorter list of children.
            leser.Pruefen();
        } catch (const EValidateXMLError& e) {
            Fehler(r, e);
        }
        return r;
    }

    // Must be declared before FSchema: members are initialised in this order, and FSchema's
    // initialiser already writes the schema file into this folder through Write.
    QTemporaryDir FDir;
    QString FSchema = Write(QStringLiteral("liste.xsd"), kListenSchema);
};

QByteArray Liste(const QByteArray& eintraege, const char* uri = kUnserRaum, const QByteArray& attribute = " version=\"1\"") {
    return "<?xml version=\"1.0\"?>\n<liste xmlns=\"" + QByteArray(uri) + "\"" + attribute + ">\n" + eintraege +
           "</liste>\n";
}

const QByteArray kGuterEintrag = "  <eintrag art=\"a\">\n    <name>Anna</name>\n    <zahl>1</zahl>\n  </eintrag>\n";

TEST_F(XmlStromLeserTest, ReadsWhatTheLoadReadsAndNamesEveryFaultAsTheLoadNamesIt) {
    // Far beyond the lines a node keeps for itself (65,535).
    QByteArray viele;
    for (int i = 0; i < 17000; ++i)
        viele += kGuterEintrag;
    // The flag "gueltig" states what the load itself must find, so two readers that go wrong alike
    // do not pass. Two cases cut by count: left(60) stops one character short of the end of the
    // root's namespace (22 for the declaration line, 14 up to the opening quote, 24 of 25), and
    // mid(22) drops the declaration line so that a DOCTYPE can come before the root.
    const struct {
        const char* fall;
        QByteArray bytes;
        bool gueltig = false;
    } faelle[] = {
        {"valid", Liste(kGuterEintrag + kGuterEintrag), true},
        {"no children", Liste(""), true},
        {"bad value, seen at the end tag", Liste(kGuterEintrag + "  <eintrag>\n    <name>B</name>\n    <zahl>zwei</zahl>\n  </eintrag>\n")},
        {"missing child, seen at the end tag of a parent of several lines",
         Liste(kGuterEintrag + "  <eintrag>\n    <name>B</name>\n\n  </eintrag>\n")},
        {"empty element for a string of at least one character", Liste("  <eintrag><name/><zahl>1</zahl></eintrag>\n")},
        {"unexpected element", Liste("  <eintrag>\n    <name>B</name>\n    <fremd/>\n  </eintrag>\n")},
        {"bad attribute value", Liste("  <eintrag art=\"c\">\n    <name>B</name>\n    <zahl>1</zahl>\n  </eintrag>\n")},
        {"unknown attribute", Liste("  <eintrag farbe=\"rot\"><name>B</name><zahl>1</zahl></eintrag>\n")},
        {"missing required attribute of the root", Liste(kGuterEintrag, kUnserRaum, "")},
        {"unknown root", "<?xml version=\"1.0\"?>\n<andere xmlns=\"http://test.example/Liste\"/>\n"},
        {"root in no namespace", "<liste version=\"1\"><eintrag/></liste>"},
        {"a validation fault before a parse error", Liste("  <eintrag><name>B</name><zahl>x</zahl></eintrag>\n" + kGuterEintrag +
                                                        "  <eintrag><name>C</nam></eintrag>\n")},
        {"mismatched end tag", Liste(kGuterEintrag + "  <eintrag><name>C</nam></eintrag>\n")},
        {"truncated", Liste(kGuterEintrag).left(60)},
        {"undefined entity", Liste("  <eintrag><name>&fehlt;</name><zahl>1</zahl></eintrag>\n")},
        {"undefined prefix", Liste("  <x:eintrag><name>B</name><zahl>1</zahl></x:eintrag>\n")},
        {"empty file", ""},
        {"blanks only", "  \n \n"},
        {"declaration only", "<?xml version=\"1.0\"?>\n"},
        {"not XML", "nicht einmal XML"},
        {"content after the root", Liste(kGuterEintrag) + "<noch/>\n"},
        {"earlier host's namespace", Liste(kGuterEintrag + kGuterEintrag, kAlterRaum), true},
        {"earlier host's namespace with a prefix",
         "<l:liste xmlns:l=\"" + QByteArray(kAlterRaum) + "\" version=\"2\"><l:eintrag art=\"a\"><l:name>A</l:name>"
                                                    "<l:zahl>1</l:zahl></l:eintrag></l:liste>", true},
        {"a prefixed attribute moves with the namespace",
         "<l:liste xmlns:l=\"" + QByteArray(kAlterRaum) + "\" version=\"2\"><l:eintrag l:art=\"a\"><l:name>A</l:name>"
                                                    "<l:zahl>1</l:zahl></l:eintrag></l:liste>"},
        {"a child declaring the earlier namespace again keeps it",
         Liste(kGuterEintrag + "  <eintrag xmlns=\"" + QByteArray(kAlterRaum) + "\"><name>B</name><zahl>1</zahl></eintrag>\n", kAlterRaum)},
        {"a child's own prefix for the earlier namespace keeps it",
         Liste("  <v:eintrag xmlns:v=\"" + QByteArray(kAlterRaum) + "\"><v:name>B</v:name><v:zahl>1</v:zahl></v:eintrag>\n",
               kAlterRaum)},
        {"an https namespace does not move", Liste(kGuterEintrag, "https://alter.host.example/Liste")},
        {"many lines, valid", Liste(viele), true},
        {"an internal entity, which the validation refuses",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE liste [<!ENTITY n \"Anna\">]>\n" + Liste(kGuterEintrag).mid(22).replace(
                                                                                 "Anna", "&n;")},
        {"an attribute of the xml namespace",
         Liste("  <eintrag xml:lang=\"de\"><name>A</name><zahl>1</zahl></eintrag>\n"), false},
        {"many lines, bad value", Liste(viele + "  <eintrag>\n    <name>B</name>\n    <zahl>zwei</zahl>\n  </eintrag>\n")},
        {"many lines, missing child", Liste(viele + "  <eintrag>\n    <name>B</name>\n  </eintrag>\n")},

        {"many lines, empty element", Liste(viele + "  <eintrag><name/><zahl>1</zahl></eintrag>\n")},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const QString datei = Write(QStringLiteral("liste.xml"), fall.bytes);
        const TErgebnis geladen = Geladen(datei);
        // Checked before the comparison, and fatal: a load that is wrong about the case is no
        // measure for the stream, so the remaining cases are not run.
        ASSERT_EQ(geladen.Fehler, !fall.gueltig) << geladen;
        EXPECT_EQ(Gestroemt(datei), geladen);
    }
}

// Beyond the lines a node keeps, the load counts an element without children by the text after it, which ends a
// line later; the stream names the element's own line.
TEST_F(XmlStromLeserTest, BeyondTheLinesANodeKeepsAnElementWithoutChildrenIsNamedByItsOwnLine) {
    QByteArray viele;
    for (int i = 0; i < 17000; ++i)
        viele += kGuterEintrag;
    const QString datei =
        Write(QStringLiteral("liste.xml"), Liste(viele + "  <eintrag>\n    <fremd/>\n  </eintrag>\n"));
    const TErgebnis geladen = Geladen(datei);
    const TErgebnis gestroemt = Gestroemt(datei);
    ASSERT_TRUE(geladen.Fehler);
    ASSERT_TRUE(gestroemt.Fehler);
    // Two lines of declaration and root, 68,000 of valid entries, then the eintrag line and the
    // fremd line: 68,004. The load counts 68,005, so the two results cannot be compared as a whole
    // here.
    EXPECT_EQ(gestroemt.Line, 2 + 4 * 17000 + 2);
    EXPECT_EQ(geladen.Line, gestroemt.Line + 1);
    EXPECT_EQ(gestroemt.Src, QStringLiteral("    <fremd/>"));
    EXPECT_EQ(gestroemt.Column, 5);
    EXPECT_EQ(gestroemt.Reason, geladen.Reason);
    EXPECT_EQ(gestroemt.Code, geladen.Code);
}

TEST_F(XmlStromLeserTest, ReadsTheSameFileAgainWithOrWithoutValidation) {
    const QString datei = Write(QStringLiteral("liste.xml"),
                                Liste(kGuterEintrag + "  <eintrag><name>B</name><zahl>zwei</zahl></eintrag>\n" + kGuterEintrag));
    TXmlStromLeser leser(datei, FSchema);
    const TErgebnis erst = Gestroemt(datei, &leser);
    ASSERT_TRUE(erst.Fehler) << erst;
    EXPECT_EQ(erst.Line, 7);
    // The column is that of the zahl start tag, counted from 1: 25 characters stand before it in
    // the line, so it is 26.
    EXPECT_EQ(erst.Column, erst.Src.indexOf(QStringLiteral("<zahl>")) + 1) << erst;
    // Without validation the same bytes give their three children and no fault, even once the file is gone.
    QFile::remove(datei);
    // The reader has just met a fault, and rewinding must clear it. With validation off "zwei" is
    // plain text in a well-formed file, so the bad entry comes out as a child too. Nothing from
    // here on may need the path again.
    leser.VonVorn(false);
    int kinder = 0;
    while (leser.Naechstes())
        ++kinder;
    EXPECT_NO_THROW(leser.Pruefen());
    EXPECT_EQ(kinder, 3);
}

// Read ahead on a thread of its own the children are the same, and a reader left in the middle of a file whose
// children fill what it reads ahead ends without waiting for anyone.
TEST_F(XmlStromLeserTest, ReadingAheadGivesTheSameChildrenAndEndsWhenLeftInTheMiddle) {
    QByteArray viele;
    // The numbers make the texts differ, "Anna 0" to "Anna 1999", so a child lost, doubled or out
    // of order shows in the comparison.
    for (int i = 0; i < 2000; ++i)
        viele += QByteArray(kGuterEintrag).replace("Anna", "Anna " + QByteArray::number(i));
    const QString datei = Write(QStringLiteral("liste.xml"), Liste(viele, kAlterRaum));
    const TErgebnis geladen = Geladen(datei);
    ASSERT_FALSE(geladen.Fehler) << geladen;
    ASSERT_EQ(geladen.Kinder.size(), 2000);
    TXmlStromLeser leser(datei, FSchema, Umzug());
    // The first round reads ahead with validation, the second without. Both use the same reader on
    // a file in kAlterRaum, so rewinding and the namespace move are covered as well.
    for (int lauf = 0; lauf < 2; ++lauf) {
        leser.VonVorn(lauf == 0, true);
        TErgebnis voraus;
        const TXmlElement root = leser.Wurzel();
        ASSERT_TRUE(root);
        voraus.Wurzel = root.NamespaceUri() + QLatin1Char('|') + root.Attribute(QStringLiteral("version"));
        while (const std::shared_ptr<TXmlDocument> kind = leser.Naechstes())
            voraus.Kinder << Beschreibung(kind->Root());
        EXPECT_NO_THROW(leser.Pruefen());
        EXPECT_EQ(voraus, geladen);
    }
    // Leaves after none, one and 500 of the 2,000 children. Each reader is destroyed at the end of
    // its round with children still untaken, so a destructor that waited for them to be taken
    // would hang the test instead of failing it.
    for (const int genommen : {0, 1, 500}) {
        TXmlStromLeser mitten(datei, FSchema, Umzug());
        mitten.VonVorn(false, true);
        for (int i = 0; i < genommen; ++i)
            ASSERT_TRUE(mitten.Naechstes());
    }
    // A fault is found ahead as in place.
    const QString kaputt = Write(QStringLiteral("kaputt.xml"), Liste(viele + "  <eintrag><name>B</nam></eintrag>\n"));
    TXmlStromLeser leser2(kaputt, QString());
    leser2.VonVorn(false, true);
    // Drains the reader up to the broken entry, where null has to come instead of an exception,
    // which would end the test here. The fault is then told by Wohlgeformt and thrown by Pruefen.
    while (leser2.Naechstes()) {
    }
    EXPECT_FALSE(leser2.Wohlgeformt());
    EXPECT_THROW(leser2.Pruefen(), EValidateXMLError);
}

TEST_F(XmlStromLeserTest, AFileThatCannotBeOpenedIsAFaultAfterTheSchemaIsLoaded) {
    try {
        TXmlStromLeser leser(FDir.filePath(QStringLiteral("fehlt.xml")), FSchema);
        ADD_FAILURE() << "no fault";
    } catch (const EValidateXMLError& e) {
        EXPECT_EQ(e.URL(), FDir.filePath(QStringLiteral("fehlt.xml")));
        EXPECT_FALSE(e.Reason().isEmpty());
    }
    EXPECT_THROW(TXmlStromLeser(FDir.filePath(QStringLiteral("fehlt.xml")), FDir.filePath(QStringLiteral("fehlt.xsd"))),
                 Exception);
    // EXPECT_THROW accepts derived types too, so a fault about the XML file could pass above as an
    // Exception. Both files are missing; catching EValidateXMLError first shows which of them was
    // complained about.
    try {
        TXmlStromLeser(FDir.filePath(QStringLiteral("fehlt.xml")), FDir.filePath(QStringLiteral("fehlt.xsd")));
    } catch (const EValidateXMLError&) {
        ADD_FAILURE() << "the file was looked at before the schema";
    } catch (const Exception&) {
    }
}

} // namespace
} // namespace verko::test
