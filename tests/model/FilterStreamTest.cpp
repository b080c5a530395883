// The stored form of a record filter: the document it writes, what reading makes of stored documents, and the
// round trips through a row of table `filter` and a ".vlx" file.
#include "base/Exception.h"
#include "model/Filter.h"
#include "model/FilterXML.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "support/Xmllint.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace verko::test {
namespace {

// The schema is taken from the source tree, so tests that pass this path do not depend on the
// lookup by VERKO_DATA_DIR, which has a test of its own below.
QString Schema() {
    return SourcePath(QStringLiteral("xsd/filter.xsd"));
}

// Returns the bytes that SaveToStream writes. The QByteArray shares or copies the buffer's
// content, so it stays valid after the local buffer is gone.
QByteArray Save(const TFilter& filter) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    filter.SaveToStream(buffer);
    return buffer.data();
}

// Reads a document from memory. What the reader reports goes to `ui`, while an Exception it raises
// passes through to the test.
void Load(TFilter& filter, const QByteArray& document, IUserInteraction& ui) {
    QBuffer buffer;
    // Must come before open(): QBuffer ignores setData() on an open device, and the reader would
    // then see an empty stream.
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    filter.LoadFromStream(buffer, ui, Schema());
}

// Fills one clause in place through the reference that GetFilterKlausel returns. Nothing is
// checked here, so tests can also build clauses the writer leaves out, such as one with content
// but no field name.
void SetKlausel(TFilter& filter, int index, const QString& feldname, TFilterFeldTyp typ, TOperation op,
                const QString& inhalt, const QString& anzeige) {
    TFilterKlausel& k = filter.GetFilterKlausel(index);
    k.SetFeldname(feldname);
    k.SetFeldTyp(typ);
    k.SetVergleich(op);
    k.SetInhalt(inhalt);
    k.SetAnzeigeWert(anzeige);
}

// The clauses and flags in one comparable text.
QString Describe(const TFilter& filter) {
    QStringList parts{filter.Und() ? QStringLiteral("und") : QStringLiteral("oder"),
                      filter.MitAbgaengern() ? QStringLiteral("mit") : QStringLiteral("ohne")};
    // Every clause appears, including empty ones, so an expected text needs an entry for each
    // position and a clause that moved shows up as a difference. IslamFilter() is not part of the
    // text and has to be checked separately.
    for (int i = 0; i < TFilter::Count(); ++i) {
        const TFilterKlausel& k = filter.GetFilterKlausel(i);
        // The five-argument arg() replaces all places in one pass, so a percent sign followed by a
        // digit inside a name or content is not taken for another placeholder.
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(k.Feldname(), FilterFeldTypName(k.FeldTyp()), OperationName(k.Vergleich()), k.Inhalt(),
                          k.AnzeigeWert());
    }
    return parts.join(QLatin1Char('|'));
}

// What Describe gives for a clause without name, content or display value. It has to follow the
// format used there: five parts, four slashes.
const QString kEmptyClause = QStringLiteral("/fftUnbekannt/opOhne//");

QByteArray Document(const QByteArray& body, const QByteArray& version = "1.0",
                    const QByteArray& ns = kFilterNamespace) {
    return "<?xml version=\"1.0\"?>\n<filter xmlns=\"" + ns + "\" version=\"" + version + "\">\n" + body +
           "</filter>\n";
}

TEST(FilterStream, TheWrittenDocumentIsFixedAndValidatesWithXmllint) {
    TFilter filter;
    filter.SetUnd(false);
    filter.SetMitAbgaengern(true);
    // The content needs both conversions: ü is expected as the two UTF-8 bytes C3 BC, and the
    // three markup characters as entities. The quotation marks in clause 2 stay as they are, since
    // element text does not need them escaped.
    SetKlausel(filter, 0, QStringLiteral("SchuelerNachname"), fftString, opBeginntMit, QStringLiteral("Mü<&>"),
               QStringLiteral("Mü<&>"));
    // A name and a comparison are enough for a clause to be written. Its empty content and display
    // value still appear, as empty elements.
    SetKlausel(filter, 2, QStringLiteral("Eigenschaft: \"Hobby\""), fftString, opGleich, QString(), QString());
    // Not written: no field name, or no comparison.
    SetKlausel(filter, 1, QString(), fftString, opGleich, QStringLiteral("x"), QStringLiteral("x"));
    SetKlausel(filter, 3, QStringLiteral("SchuelerRufname"), fftString, opOhne, QStringLiteral("y"), QString());
    const QByteArray written = Save(filter);
    const QByteArray ns = kFilterNamespace;
    // The whole text is compared, so indentation, element order and the schema attributes are
    // fixed as well. A deliberate change of the writer has to be repeated here.
    EXPECT_EQ(written.toStdString(), ("<?xml version=\"1.0\"?>\n"
                                      "<filter xmlns=\"" +
                                      ns +
                                      "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                      "xsi:schemaLocation=\"" +
                                      ns +
                                      " filter.xsd\" version=\"1.0\">\n"
                                      "  <mitabgaengern>true</mitabgaengern>\n"
                                      "  <verknuepfung>oder</verknuepfung>\n"
                                      "  <bedingung>\n"
                                      "    <feldname>SchuelerNachname</feldname>\n"
                                      "    <feldtyp>fftString</feldtyp>\n"
                                      "    <vergleich>opBeginntMit</vergleich>\n"
                                      "    <inhalt>M\xc3\xbc&lt;&amp;&gt;</inhalt>\n"
                                      "    <anzeigewert>M\xc3\xbc&lt;&amp;&gt;</anzeigewert>\n"
                                      "  </bedingung>\n"
                                      "  <bedingung>\n"
                                      "    <feldname>Eigenschaft: \"Hobby\"</feldname>\n"
                                      "    <feldtyp>fftString</feldtyp>\n"
                                      "    <vergleich>opGleich</vergleich>\n"
                                      "    <inhalt/>\n"
                                      "    <anzeigewert/>\n"
                                      "  </bedingung>\n"
                                      "</filter>\n")
                                         .toStdString());

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("f.vlx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(written);
    // Closing flushes what QFile still buffers; xmllint opens the file by its name and would
    // otherwise find it incomplete.
    file.close();
    const XmllintResult oracle = RunXmllint(file.fileName(), Schema());
    EXPECT_TRUE(oracle.Valid()) << oracle.Output.toStdString();

    ScriptedUserInteraction ui;
    TFilter back;
    Load(back, written, ui);
    // Clauses left out on writing leave no gap: clause 2 of the original comes back as clause 1,
    // and positions 2 and 3 are empty.
    EXPECT_EQ(Describe(back), QStringLiteral("oder|mit|SchuelerNachname/fftString/opBeginntMit/Mü<&>/Mü<&>|"
                                             "Eigenschaft: \"Hobby\"/fftString/opGleich//|") +
                                  kEmptyClause + QLatin1Char('|') + kEmptyClause);
    EXPECT_FALSE(back.IslamFilter());
}

// A filter nobody has filled writes its two flags but no clause at all, so the reader has to
// produce the empty clauses itself.
TEST(FilterStream, ACleredFilterReadsBackAsFourEmptyClauses) {
    TFilter filter;
    const QByteArray written = Save(filter);
    EXPECT_TRUE(written.contains("<mitabgaengern>false</mitabgaengern>"));
    EXPECT_TRUE(written.contains("<verknuepfung>und</verknuepfung>"));
    EXPECT_FALSE(written.contains("bedingung"));
    TFilter back;
    // The target starts with the opposite of everything in the document: a used last clause and
    // both flags turned. The test passes only if loading resets what the document does not
    // mention.
    SetKlausel(back, 3, QStringLiteral("SchuelerRufname"), fftString, opGleich, QStringLiteral("x"), QString());
    back.SetMitAbgaengern(true);
    back.SetUnd(false);
    ScriptedUserInteraction ui;
    Load(back, written, ui);
    EXPECT_EQ(Describe(back), QStringLiteral("und|ohne|") + QStringList(4, kEmptyClause).join(QLatin1Char('|')));
}

// Deviations the reader accepts without a word to the user. Letter case is ignored for the member
// names and for TRUE, but not for the link word, where capital UND ends up as "oder". An empty
// field name drops type and contents but keeps the comparison; opOhne drops everything but the
// field name.
TEST(FilterStream, WhatReadingMakesOfStoredDocuments) {
    struct Case {
        const char* name;
        QByteArray document;
        QString expected;
    } cases[] = {
        {"UND in capitals reads as OR; children in any order, names in any case",
         Document("<bedingung><inhalt>3</inhalt><vergleich>OPGROESSERALS</vergleich><feldtyp>FFTINTEGER</feldtyp>"
                  "<feldname>Jahrgangsstufe</feldname><anzeigewert>drei</anzeigewert></bedingung>"
                  "<verknuepfung>UND</verknuepfung><mitabgaengern>TRUE</mitabgaengern>"),
         QStringLiteral("oder|mit|Jahrgangsstufe/fftInteger/opGroesserAls/3/drei|") +
             QStringList(3, kEmptyClause).join(QLatin1Char('|'))},
        {"an empty field name gives an empty clause with an empty content",
         Document("<mitabgaengern>1</mitabgaengern><verknuepfung>und</verknuepfung><bedingung><feldname/>"
                  "<feldtyp>fftString</feldtyp><vergleich>opGleich</vergleich><inhalt>x</inhalt>"
                  "<anzeigewert>x</anzeigewert></bedingung>"),
         QStringLiteral("und|mit|/fftUnbekannt/opGleich//|") + QStringList(3, kEmptyClause).join(QLatin1Char('|'))},
        {"a clause without comparison keeps its field name only",
         Document("<mitabgaengern>0</mitabgaengern><verknuepfung>oder</verknuepfung><bedingung>"
                  "<feldname>SchuelerRufname</feldname><feldtyp>fftString</feldtyp><vergleich>opOhne</vergleich>"
                  "<inhalt>x</inhalt><anzeigewert>x</anzeigewert></bedingung>"),
         QStringLiteral("oder|ohne|SchuelerRufname/fftUnbekannt/opOhne//|") +
             QStringList(3, kEmptyClause).join(QLatin1Char('|'))},
        {"a document of an earlier installation's host",
         Document("<mitabgaengern>false</mitabgaengern><verknuepfung>und</verknuepfung>", "1.0",
                  "http://www.alter-hersteller.example/Verkofilter"),
         QStringLiteral("und|ohne|") + QStringList(4, kEmptyClause).join(QLatin1Char('|'))},
    };
    for (const Case& c : cases) {
        TFilter filter;
        ScriptedUserInteraction ui;
        Load(filter, c.document, ui);
        EXPECT_EQ(Describe(filter), c.expected) << c.name;
        // Each case has its own `ui`, so a report is attributed to the document that caused it.
        EXPECT_TRUE(ui.Calls().empty()) << c.name << "\n" << ui.Transcript().toStdString();
    }
}

// The stored code A becomes 5, in the content and in the display value, where "Islam" is replaced
// too. IslamFilter() tells the caller that the loaded filter differs from the stored one.
TEST(FilterStream, AnOldReligionCodeIsRewrittenOnceAndReported) {
    const QByteArray stored = Document(
        "<mitabgaengern>false</mitabgaengern><verknuepfung>und</verknuepfung><bedingung>"
        "<feldname>SchuelerKonfessionKennzahl</feldname><feldtyp>fftString</feldtyp><vergleich>opGleich</vergleich>"
        "<inhalt>A</inhalt><anzeigewert>Islam</anzeigewert></bedingung>");
    TFilter filter;
    ScriptedUserInteraction ui;
    Load(filter, stored, ui);
    EXPECT_TRUE(filter.IslamFilter());
    EXPECT_EQ(filter.GetFilterKlausel(0).Inhalt(), QStringLiteral("5"));
    EXPECT_EQ(filter.GetFilterKlausel(0).AnzeigeWert(), QStringLiteral("5"));
    // The caller stores it again; the next load rewrites nothing.
    const QByteArray again = Save(filter);
    TFilter next;
    Load(next, again, ui);
    EXPECT_FALSE(next.IslamFilter());
    EXPECT_EQ(Describe(next), Describe(filter));
    // The same object still carries the flag from its first load; loading a document that needs no
    // rewriting has to clear it.
    Load(filter, again, ui);
    EXPECT_FALSE(filter.IslamFilter());
}

TEST(FilterStream, ABadDocumentIsShownAndChangesNothing) {
    const QByteArray bad[] = {
        // A member name the enumeration does not have; each fault in line 3.
        Document("<bedingung><vergleich>opIrgendwie</vergleich></bedingung>\n<mitabgaengern>true</mitabgaengern>\n"),
        // Not well-formed.
        Document("<verknuepfung>und</verknuepfng>\n<mitabgaengern>true</mitabgaengern>\n"),
        Document("<mitabgaengern>ja</mitabgaengern>\n"),
    };
    for (const QByteArray& document : bad) {
        TFilter filter;
        // A clause at position 1 and the flag at its default make a partial load visible: the
        // first two documents also contain a mitabgaengern of true, which would turn "ohne" into
        // "mit".
        SetKlausel(filter, 1, QStringLiteral("SchuelerRufname"), fftString, opGleich, QStringLiteral("x"),
                   QStringLiteral("x"));
        const QString before = Describe(filter);
        ScriptedUserInteraction ui;
        Load(filter, document, ui);
        EXPECT_EQ(Describe(filter), before);
        // Asserted, because the lines below index the first call. One bad document gives exactly
        // one message.
        ASSERT_EQ(ui.Calls().size(), 1u) << document.constData();
        // The message is a single text with carriage returns between its lines: two sentences, an
        // empty line, then file, line, column, text and reason, eight in all.
        const QStringList lines = ui.Calls()[0].text.split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), 8) << ui.Calls()[0].text.toStdString();
        EXPECT_EQ(ui.Calls()[0].kind, TUserCallKind::Error);
        EXPECT_EQ(lines[0], QStringLiteral("Beim Einlesen der XML-Daten ist ein Fehler aufgetreten."));
        EXPECT_EQ(lines[1], QStringLiteral("Entweder sind die Daten beschädigt, oder Sie verwenden möglicherweise "
                                           "nicht die aktuelle Version von Verko."));
        EXPECT_EQ(lines[2], QString());
        // The document comes from a QBuffer here, and the label is expected with nothing after its
        // tab.
        EXPECT_EQ(lines[3], QStringLiteral("Datei:\t"));
        EXPECT_EQ(lines[4], QStringLiteral("Zeile:\t3")) << document.constData();
        EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Spalte:\t")));
        EXPECT_TRUE(lines[6].startsWith(QStringLiteral("Text:\t<")));
        // The label with its tab is 7 characters long, so a greater size means that some reason
        // follows. Its wording is left open.
        EXPECT_TRUE(lines[7].startsWith(QStringLiteral("Grund:\t")) && lines[7].size() > 7);
    }
}

// A version other than 1.0 gets a short message with the version found, not the eight-line one.
// The flag is set to true beforehand and the document says false, so an applied document would
// show.
TEST(FilterStream, AnotherVersionIsNamedAndChangesNothing) {
    TFilter filter;
    filter.SetMitAbgaengern(true);
    ScriptedUserInteraction ui;
    Load(filter, Document("<mitabgaengern>false</mitabgaengern>", "1.1"), ui);
    EXPECT_TRUE(filter.MitAbgaengern());
    EXPECT_EQ(ui.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Die Version der Filterdefinition wird nicht unterstützt (Version 1.1).")});
}

// These cases raise an Exception and leave `ui` untouched, unlike a damaged filter, which is
// reported and returns normally.
TEST(FilterStream, NoFilterOrNoSchemaRaises) {
    TFilter filter;
    ScriptedUserInteraction ui;
    // Wrong root name in a namespace that is accepted for `filter`, right root name in a foreign
    // namespace, and right root name in none. Name and namespace must both fit, and the message is
    // the same for all three.
    const QByteArray notOurs[] = {
        "<?xml version=\"1.0\"?><verko xmlns=\"http://www.alter-hersteller.example/Verkofilter\" version=\"1.0\"/>",
        "<?xml version=\"1.0\"?><filter xmlns=\"urn:irgendwas\" version=\"1.0\"/>",
        "<?xml version=\"1.0\"?><filter version=\"1.0\"/>",
    };
    for (const QByteArray& document : notOurs) {
        try {
            Load(filter, document, ui);
            // Reached only if Load returns. ADD_FAILURE records the failure without leaving the
            // loop, so the remaining documents are still tried.
            ADD_FAILURE() << "no error for " << document.constData();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Die gespeicherten Daten enthalten keinen Verko-Berichtsfilter."));
        }
    }
    QBuffer buffer;
    // The document itself is valid, which leaves the missing schema as the only cause for the
    // error.
    buffer.setData(Save(filter));
    buffer.open(QIODevice::ReadOnly);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("filter.xsd"));
    try {
        filter.LoadFromStream(buffer, ui, missing);
        ADD_FAILURE() << "no error without the schema";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Die XML-Schemadatei %1 konnte nicht").arg(missing)));
    }
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

TEST(FilterStream, TheSchemaIsFoundAmongTheProgramData) {
    // The environment belongs to the whole process, so the old value is kept and put back at the
    // end. The checks in between are EXPECTs because a failed ASSERT would return before that.
    const QByteArray previous = qgetenv("VERKO_DATA_DIR");
    qputenv("VERKO_DATA_DIR", SourcePath(QStringLiteral("xsd")).toUtf8());
    EXPECT_EQ(FilterSchemaFile(), SourcePath(QStringLiteral("xsd/filter.xsd")));
    TFilter filter;
    filter.SetMitAbgaengern(true);
    QBuffer buffer;
    buffer.setData(Save(filter));
    buffer.open(QIODevice::ReadOnly);
    ScriptedUserInteraction ui;
    TFilter back;
    // No schema path is passed, so this load depends on the lookup checked above.
    back.LoadFromStream(buffer, ui);
    EXPECT_TRUE(back.MitAbgaengern());
    // qgetenv gives an empty array for an unset variable as well as for an empty one; both end up
    // unset.
    if (previous.isEmpty())
        qunsetenv("VERKO_DATA_DIR");
    else
        qputenv("VERKO_DATA_DIR", previous);
}

// The column holds text while the document is bytes, so the conversion must be one-to-one: if two
// byte values shared a character, the way back could not tell them apart.
TEST(FilterStream, EveryByteSurvivesTheColumnText) {
    QByteArray all;
    // The counter is an int because a char could not reach 256. The zero byte is included, and
    // QByteArray keeps it.
    for (int i = 0; i < 256; ++i)
        all += char(i);
    EXPECT_EQ(FilterTextToDocument(FilterDocumentToText(all)), all);
    // The UTF-8 of Á, Í, Ï, Ð and Ý ends in the bytes Windows-1252 leaves undefined.
    EXPECT_EQ(FilterDocumentToText("\xc3\x81\xc3\x8d"), QString::fromUtf16(u"\u00c3\u0081\u00c3\u008d"));
}

TEST(FilterStreamDatabase, AFilterSurvivesATableRowAndAVlxFile) {
    TestDatabase db;
    TFilter filter;
    filter.SetUnd(false);
    // These letters are chosen for their UTF-8 bytes, which include the ones Windows-1252 leaves
    // undefined; a lossy step anywhere on the way would damage them.
    SetKlausel(filter, 0, QStringLiteral("SchuelerNachname"), fftString, opGleich, QStringLiteral("ÁÍÏÐÝ"),
               QStringLiteral("ÁÍÏÐÝ äöü€"));
    SetKlausel(filter, 1, QStringLiteral("Eigenschaft: \"Ðýrfinnur\""), fftRefUndString, opEnthaelt,
               QStringLiteral("Í"), QStringLiteral("Ï"));
    const QByteArray document = Save(filter);

    QSqlQuery insert(db.Raw());
    insert.prepare(QStringLiteral("INSERT INTO filter (Bezeichnung, Text) VALUES (?, ?)"));
    insert.addBindValue(QStringLiteral("Isländisch"));
    // Binding the converted text leaves quoting to the driver, so the quotation marks in the
    // document need no treatment.
    insert.addBindValue(FilterDocumentToText(document));
    ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    QSqlQuery select(db.Raw());
    ASSERT_TRUE(select.exec(QStringLiteral("SELECT Text FROM filter WHERE Bezeichnung = 'Isländisch'")));
    ASSERT_TRUE(select.next());
    const QByteArray stored = FilterTextToDocument(select.value(0).toString());
    // Comparing bytes before parsing separates damage done by the column or the conversion from a
    // fault in the reader.
    EXPECT_EQ(stored, document);

    ScriptedUserInteraction ui;
    TFilter fromRow;
    Load(fromRow, stored, ui);
    EXPECT_EQ(Describe(fromRow), Describe(filter));

    QTemporaryDir dir;
    QFile vlx(dir.filePath(QStringLiteral("Isländisch.vlx")));
    ASSERT_TRUE(vlx.open(QIODevice::WriteOnly));
    // Written from the filter read out of the row, so the file continues the same chain. The file
    // receives the document's bytes directly, without the text conversion the column needs.
    fromRow.SaveToStream(vlx);
    vlx.close();
    // Opening again starts at the beginning of the file; the close before it has flushed the
    // document.
    ASSERT_TRUE(vlx.open(QIODevice::ReadOnly));
    TFilter fromFile;
    fromFile.LoadFromStream(vlx, ui, Schema());
    EXPECT_EQ(Describe(fromFile), Describe(filter));
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
