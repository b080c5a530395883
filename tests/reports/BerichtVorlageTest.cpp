// Report templates of the program's own format: loading against the schema, the checks of their datasets, and the
// script functions.
#include "ReportsTestSupport.h"

#include "reports/BerichtFunktionen.h"
#include "reports/BerichtVorlage.h"

#include <gtest/gtest.h>

namespace {

// The schema among the program data while a test runs.
class BerichtVorlageTest : public ::testing::Test {
protected:
    // SetUp runs before each TEST_F, so the variable is in place before the first template loads.
    // The plain TESTs further down load no template and therefore need no fixture.
    void SetUp() override { qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR); }
};

// Both arguments go in as raw XML, datasets first and bands after them, so a caller has to write
// well-formed markup. The two-argument arg() fills %1 and %2 in a single pass, so a "%2" inside
// the datasets would not be replaced again. The declaration names no encoding, which means UTF-8
// in XML and matches toUtf8().
QByteArray Vorlage(const QString& datenmengen, const QString& baender = QString()) {
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n<bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\" "
               "name=\"Test\"><seite format=\"A5\" ausrichtung=\"quer\" rand-links=\"12.5\"/>%1%2"
               "</bericht>")
        .arg(datenmengen, baender)
        .toUtf8();
}

// Loads the bytes for the error alone and drops the template. The path is only a label here, since
// the content is already in memory. An exception of another type is not caught and fails the
// calling test.
QString Fehler(const QByteArray& bytes) {
    try {
        TReportTemplate::LoadFromBytes(bytes, QStringLiteral("/vorlagen/Liste.fr3"));
    } catch (const EReportTemplateError& e) {
        return e.Message();
    }
    // An accepted template gives this marker, which does not begin like the loader's messages, so
    // a case that expects a refusal fails on it. The depth cases compare with the same text to
    // prove that a template loads.
    return QStringLiteral("<kein Fehler>");
}

// One document exercises the page, two linked datasets, a group, three kinds of object and a
// detail band, so the indexes used below rely on the order in which the elements are written.
TEST_F(BerichtVorlageTest, LoadsPageDatasetsBandsAndObjectsInDocumentOrder) {
    const TReportTemplate t = TReportTemplate::LoadFromBytes(
        Vorlage(QStringLiteral("<datenmenge name=\"S\">SELECT * FROM verko</datenmenge>"
                               "<datenmenge name=\"E\" master=\"S\">SELECT * FROM v WHERE Id = :Id;</datenmenge>"),
                QStringLiteral("<stammdaten daten=\"S\"><gruppe ausdruck=\"[S.GruppeID]\" neueseite=\"true\">"
                               "<kopf hoehe=\"8\"/></gruppe><zeile hoehe=\"5\" wachsen=\"true\">"
                               "<linie x1=\"0\" y1=\"0\" x2=\"100\" y2=\"0\"/>"
                               "<text x=\"0\" y=\"0\" breite=\"40\" hoehe=\"5\" fett=\"1\" ausrichtung=\"rechts\" "
                               "wachsen=\"true\">[S.Name]</text>"
                               "<bild name=\"Verko_SchulLogo\" x=\"1\" y=\"1\" breite=\"2\" hoehe=\"2\"/></zeile>"
                               "<detaildaten daten=\"e\"><zeile hoehe=\"4\"/></detaildaten></stammdaten>")),
        QStringLiteral("/v/Liste.fr3"));
    EXPECT_TRUE(t.A5);
    EXPECT_TRUE(t.Quer);
    EXPECT_DOUBLE_EQ(t.RandLinks, 12.5);
    // The document gives no upper margin, so 10 is what a template gets without the attribute,
    // while the left margin keeps its fraction.
    EXPECT_DOUBLE_EQ(t.RandOben, 10);
    ASSERT_EQ(t.Datenmengen.size(), 2u);
    EXPECT_EQ(t.Datenmengen[1].Master, "S");
    ASSERT_EQ(t.Gruppen.size(), 1u);
    EXPECT_TRUE(t.Gruppen[0].NeueSeite);
    // The brackets round a group's expression are removed on loading: "[S.GruppeID]" becomes
    // "S.GruppeID". A text object keeps them, as the check on "[S.Name]" shows, because fixed
    // words may stand beside an expression there.
    EXPECT_EQ(t.Gruppen[0].Ausdruck, "S.GruppeID");
    EXPECT_TRUE(t.Gruppen[0].Kopf.Vorhanden);
    // A band that the template leaves out is still a member and can be read; only Vorhanden tells
    // that it was not given.
    EXPECT_FALSE(t.Gruppen[0].Fuss.Vorhanden);
    ASSERT_EQ(t.Stammzeile.Objekte.size(), 3u);
    EXPECT_EQ(t.Stammzeile.Objekte[0].Art, TBerichtObjektArt::Linie);
    EXPECT_EQ(t.Stammzeile.Objekte[1].Text, "[S.Name]");
    // The optional keeps "not stated" apart from "not bold". The attribute is written as "1" here
    // and as "true" for the growing row, and both forms must read as true.
    EXPECT_EQ(t.Stammzeile.Objekte[1].Schrift.Fett, std::optional<bool>(true));
    EXPECT_EQ(t.Stammzeile.Objekte[1].Ausrichtung, TBerichtAusrichtung::Rechts);
    EXPECT_EQ(t.Stammzeile.Objekte[2].Name, kSchulLogoName);
    EXPECT_TRUE(t.Stammzeile.Wachsen);
    // The detail band names its dataset "e" although it is declared as "E", so this load also
    // proves that dataset names are matched regardless of case.
    EXPECT_EQ(t.Details.size(), 1u);
}

TEST_F(BerichtVorlageTest, RefusesWhatIsNoTemplateOrNoSingleSelect) {
    // The messages name the file without its folder. The same prefix therefore fits both the bytes
    // loaded as /vorlagen/Liste.fr3 and the missing /nicht/da/Liste.fr3 at the end of the test.
    const QString praefix = QStringLiteral("Die Berichtsvorlage \"Liste.fr3\" kann nicht verwendet werden: ");
    const struct {
        QByteArray bytes;
        const char* grund;
    } faelle[] = {
        {"<bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\"><seite>", "keine gültige Vorlage"},
        {"<?xml version=\"1.0\"?><TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\"/></TfrxReport>",
         "keine gültige Vorlage"},
        {Vorlage(QStringLiteral("<datenmenge name=\"S\">DELETE FROM verko</datenmenge>")),
         "Die Datenmenge \"S\" ist nicht genau eine SELECT-Abfrage."},
        {Vorlage(QStringLiteral("<datenmenge name=\"S\">SELECT 1; DROP TABLE schueler</datenmenge>")),
         "Die Datenmenge \"S\" ist nicht genau eine SELECT-Abfrage."},
        {Vorlage(QStringLiteral("<datenmenge name=\"S\">SELECT * FROM verko INTO OUTFILE '/tmp/x'</datenmenge>")),
         "nicht genau eine SELECT-Abfrage"},
        {Vorlage(QStringLiteral("<datenmenge name=\"S\">SELECT 1 /*!; DELETE FROM schueler */</datenmenge>")),
         "nicht genau eine SELECT-Abfrage"},
        {Vorlage(QStringLiteral("<datenmenge name=\"S\" master=\"X\">SELECT 1</datenmenge>")),
         "Die Stammdatenmenge \"X\" der Datenmenge \"S\" fehlt."},
        {Vorlage(QStringLiteral("<datenmenge name=\"S\">SELECT 1</datenmenge>"),
                 QStringLiteral("<stammdaten daten=\"T\"><zeile hoehe=\"5\"/></stammdaten>")),
         "Die Datenmenge \"T\" ist nicht angegeben."},
        {Vorlage(QStringLiteral("<datenmenge name=\"S\">SELECT 1</datenmenge><datenmenge name=\"E\">SELECT 2"
                                "</datenmenge>"),
                 QStringLiteral("<stammdaten daten=\"S\"><zeile hoehe=\"5\"/><detaildaten daten=\"E\"><zeile "
                                "hoehe=\"5\"/></detaildaten></stammdaten>")),
         "Die Detaildatenmenge \"E\" hat nicht \"S\" als Stammdatenmenge."},
        {Vorlage(QString(), QStringLiteral("<seitenfuss hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"5\" "
                                           "hoehe=\"5\">[Seite(1)]</text></seitenfuss>")),
         "Der Ausdruck \"Seite(1)\" ist fehlerhaft: die Funktion oder der Name \"Seite\" ist unbekannt."},
        {Vorlage(QStringLiteral("<datenmenge name=\"S\">SELECT 1</datenmenge>"),
                 QStringLiteral("<stammdaten daten=\"S\"><gruppe ausdruck=\"S.a +\"/><zeile hoehe=\"5\"/>"
                                "</stammdaten>")),
         "Der Ausdruck \"S.a +\" ist fehlerhaft"},
    };
    for (const auto& fall : faelle) {
        const QString fehler = Fehler(fall.bytes);
        // The prefix is checked at the start and the reason anywhere behind it, because several
        // reasons are only fragments of the full message.
        EXPECT_TRUE(fehler.startsWith(praefix)) << fehler.toStdString();
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(fall.grund))) << fehler.toStdString();
    }
    // Nesting without end would exhaust the stack: brackets, signs, "not", arguments and a long operator chain are
    // refused by their depth, with the template named and the expression shortened; 200 levels still read.
    const auto text = [](const QString& ausdruck) {
        // A page footer needs no dataset, so the expression is the only thing in the template that
        // can be refused. It is inserted unescaped and must not contain "<" or "&".
        return Vorlage(QString(), QStringLiteral("<seitenfuss hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"5\" "
                                                 "hoehe=\"5\">[%1]</text></seitenfuss>")
                                      .arg(ausdruck));
    };
    // Each row nests by another route of the grammar. The chain 1+1+1... holds no bracket at all
    // and is still refused for its depth. The last row has 199 pairs round the 1 and must load,
    // which pins the accepting side of the limit.
    const struct {
        const char* name;
        QString ausdruck;
        bool zuTief;
    } tiefen[] = {
        {"brackets", QString(10000, u'(') + "1" + QString(10000, u')'), true},
        {"signs", QString(10000, u'-') + "1", true},
        {"not", QString("not ").repeated(10000) + "True", true},
        {"arguments", QString("Trim(").repeated(5000) + "'a'" + QString(5000, u')'), true},
        {"chain", "1" + QString("+1").repeated(10000), true},
        {"200 brackets", QString(199, u'(') + "1" + QString(199, u')'), false},
    };
    for (const auto& fall : tiefen) {
        const QString fehler = Fehler(text(fall.ausdruck));
        // An accepted expression has no message to examine, so the checks for a refusal are
        // skipped.
        if (!fall.zuTief) {
            EXPECT_EQ(fehler, QStringLiteral("<kein Fehler>")) << fall.name;
            continue;
        }
        EXPECT_TRUE(fehler.startsWith(praefix)) << fall.name << ": " << fehler.toStdString();
        EXPECT_TRUE(fehler.contains(QStringLiteral("ist tiefer als 200 Ebenen geschachtelt")))
            << fall.name << ": " << fehler.toStdString();
        // The shortest refused expression, the row of signs, has 10,001 characters, so a message
        // below 300 cannot be quoting it in full.
        EXPECT_LT(fehler.size(), 300) << fall.name;
    }
    // A missing file is an error of its own.
    try {
        TReportTemplate::LoadFromFile(QStringLiteral("/nicht/da/Liste.fr3"));
        // Reached only when the load returns; without it, a load that throws nothing would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const EReportTemplateError& e) {
        EXPECT_TRUE(e.Message().startsWith(praefix + QStringLiteral("Die Datei kann nicht gelesen werden")));
    }
    // As the report runs load: an empty template.
    const TReportTemplate leer = TReportTemplate::LoadFromFile(QStringLiteral("/nicht/da/Liste.fr3"), false);
    // With false as the second argument the missing file raises no error. The template keeps the
    // full path it was asked for, but has no dataset and no title band.
    EXPECT_EQ(leer.FileName, "/nicht/da/Liste.fr3");
    EXPECT_TRUE(leer.Datenmengen.empty());
    EXPECT_FALSE(leer.Titel.Vorhanden);
}

TEST(BerichtSelectTest, TellsASingleSelectFromOtherStatements) {
    // Semicolons and keywords count only as SQL, not inside quotes, backticks or comments, and a
    // single closing semicolon is allowed. FOR UPDATE and LOCK IN SHARE MODE are refused because
    // they take locks although they begin as a SELECT. A statement that opens with WITH is refused
    // too.
    const struct {
        const char* sql;
        bool select;
    } faelle[] = {
        {"SELECT * FROM verko", true},
        {"  select Name from verko where Name = 'a;b' ;", true},
        {"SELECT `into` FROM t -- UPDATE\n", true},
        {"SELECT 'INTO' FROM t", true},
        {"WITH x AS (SELECT 1) SELECT * FROM x", false},
        {"UPDATE schueler SET Name = ''", false},
        {"SELECT 1; SELECT 2", false},
        {"SELECT * FROM schueler FOR UPDATE", false},
        {"SELECT * FROM schueler LOCK IN SHARE MODE", false},
        {"", false},
        {"CALL p()", false},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(IstEinzelnesSelect(QString::fromLatin1(fall.sql)), fall.select) << fall.sql;
}

TEST(BerichtFunktionenTest, DecodesEveryTableAtItsEndsAndPastThem) {
    // The three callbacks supply what no table can: the school number, the current filter and the
    // current order. Fixed answers let the calls after the loop be compared exactly.
    TFunctions f({[] { return QStringLiteral("12345"); }, [] { return QStringLiteral("Geschlecht = weiblich"); },
                  [] { return QStringLiteral("wm"); }});
    // Each row gives the text of code 0, the highest code and its text. Where the first text is
    // empty, as for d_Geschlecht, code 0 is a regular entry that prints nothing.
    const struct {
        const char* name;
        const char* erster;
        int letzter;
        const char* letzterText;
    } faelle[] = {
        {"d_Attributtyp", "Zeichenkette", 3, "Reelle Zahl"},
        {"d_Belegungsart", "Pflicht", 5, "Förderunterricht"},
        {"d_Bewertungsart", "keine", 3, "unbekannt"},
        {"d_Elternschaftsfkt", "Teilnehmer(in)", 3, "Beisitzer(in)"},
        {"d_Empfehlung", "Keine", 4, "IGS"},
        {"d_Fachkategorie", "Sonstige", 4, "Islam"},
        {"d_Fremdsprachentyp", "Nicht zutreffend", 5, "Sonstige"},
        {"d_Geschlecht", "", 2, "weiblich"},
        {"d_Kontaktart", "Telefon", 3, "Fax"},
        {"d_Kursniveau", "gnd.", 5, "-"},
        {"d_Status", "Normal", 12, "Überweisung innerhalb der Schule"},
        {"d_Verantwortlichenart", "Mutter", 16, "Gastvater"},
        {"d_Klassensprecher", "", 2, "Stellv. Klassensprecher(in)"},
        {"d_Schuelersprecher", "", 2, "Stellv. Schülersprecher(in)"},
        {"d_Kreisschuelerrat", "", 2, "Stellv. Kreisschülerrat/rätin"},
        {"d_Stadtschuelerrat", "", 2, "Stellv. Stadtschülerrat/rätin"},
    };
    for (const auto& fall : faelle) {
        const QString name = QString::fromLatin1(fall.name);
        EXPECT_EQ(f.CallMethod(name, {0}), QString::fromUtf8(fall.erster)) << fall.name;
        // The name in capitals must find the same table, so function names ignore case.
        EXPECT_EQ(f.CallMethod(name.toUpper(), {fall.letzter}), QString::fromUtf8(fall.letzterText)) << fall.name;
        EXPECT_EQ(f.CallMethod(name, {-1}), QString()) << fall.name;
        EXPECT_EQ(f.CallMethod(name, {fall.letzter + 1}), QString()) << fall.name;
        // Text that is no number must give an empty result. Converted unchecked it would become 0
        // and print the first entry, "Zeichenkette" for d_Attributtyp.
        EXPECT_EQ(f.CallMethod(name, {QStringLiteral("x")}), QString()) << fall.name;
        EXPECT_EQ(f.CallMethod(name, {}), QString()) << fall.name;
        const TBerichtFunktion* funktion = TFunctions::Funktion(name);
        ASSERT_NE(funktion, nullptr);
        EXPECT_EQ(funktion->Deklaration, QStringLiteral("function %1(i: Integer): String").arg(name));
    }
    // A number that arrives as text is accepted as a code, here one from the middle of the table.
    EXPECT_EQ(f.CallMethod(QStringLiteral("d_status"), {QStringLiteral("10")}), "Wechseln der Gruppe");
    EXPECT_EQ(f.CallMethod(QStringLiteral("D_SCHULNUMMER"), {}), "12345");
    EXPECT_EQ(f.CallMethod(QStringLiteral("aktuellerfilter"), {}), "Geschlecht = weiblich");
    EXPECT_EQ(f.CallMethod(QStringLiteral("AktuelleSortierung"), {}), "wm");
    EXPECT_EQ(f.CallMethod(QStringLiteral("d_Unbekannt"), {1}), QString());
}

TEST(BerichtFunktionenTest, ListsTheFunctionsAndConstantsForTheDesigner) {
    const std::vector<TBerichtFunktion>& funktionen = TFunctions::Funktionen();
    // The sixteen tables decoded in the test above and the three functions without an argument
    // make 19. ASSERT stops here on another size, since the indexes 12 and 18 are read next.
    ASSERT_EQ(funktionen.size(), 19u);
    EXPECT_EQ(funktionen[12].Kategorie, "Verko-Schulinformationen");
    EXPECT_EQ(funktionen[12].Deklaration, "function d_Schulnummer: String");
    EXPECT_EQ(funktionen[18].Beschreibung, "Gibt die aktuell verwendete Sortierung zurück (abc, wm, mw).");
    for (const TBerichtFunktion& f : funktionen) {
        // The entry is recognised by its address, so the loop must run over references; a copy
        // would never equal &funktionen[12].
        EXPECT_EQ(f.Kategorie, &f == &funktionen[12] ? "Verko-Schulinformationen" : "Verko-Dekodierungen")
            << f.Name.toStdString();
    }
    EXPECT_EQ(TFunctions::Aufzaehlungen().size(), 17u);
    EXPECT_EQ(TFunctions::Konstante(QStringLiteral("aaErwSek1Realschule")), std::optional<int>(4));
    EXPECT_EQ(TFunctions::Konstante(QStringLiteral("JGDSUEBERWEISUNG")), std::optional<int>(9));
    // The constant matches the decoding table, where code 16 of d_Verantwortlichenart is
    // "Gastvater". An unknown name gives nullopt, which cannot be mistaken for a constant with the
    // value 0.
    EXPECT_EQ(TFunctions::Konstante(QStringLiteral("vaGastVater")), std::optional<int>(16));
    EXPECT_EQ(TFunctions::Konstante(QStringLiteral("jgdsWechsel")), std::nullopt);
}

} // namespace
