// The school register's answer: the document's stripping and parsing of the answer's bytes, the flattening into
// lines and the fields taken from them as tables, the service's address, and the comparison with a school in
// memory (clean, changed, another school number, the register's values equal or empty).
#include "exchange/JSONSchule.h"
#include "base/CodePage.h"
#include "model/Options.h"
#include "model/Schule.h"
#include "support/QStringPrinter.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The answer as the download hands it on: its bytes, one character each.
QString Antwort(const char* utf8) {
    // FromCp1252 makes one character of each byte, so the two UTF-8 bytes of an ü arrive as two
    // characters. The document has to turn them back into bytes before it parses, a step that real
    // Unicode text would not exercise.
    return FromCp1252(QByteArray(utf8));
}

TEST(JSONDocumentTest, StripsWhiteSpaceOutsideStringsAndParsesTheAnswersBytes) {
    struct Case {
        const char* name;
        const char* text;
        const char* stripped;
    };
    // The last two rows pin down where a string ends. If an escaped quote closed it, the double
    // blank between c and d would be squeezed out. If only the character before a quote were
    // looked at, the quote after the escaped backslash would seem escaped too, and the blanks
    // around the following comma would stay.
    const Case cases[] = {
        {"blanks and line breaks between tokens", "{ \"a\" :\r\n [ 1 , 2 ] }\r\n", "{\"a\":[1,2]}"},
        {"blanks inside a string stay", "{\"a\" : \"x  y\"}", "{\"a\":\"x  y\"}"},
        {"an escaped quote ends no string", "{\"a\": \"b \\\"c  d\\\"  e\" , \"f\" : 1}",
         "{\"a\":\"b \\\"c  d\\\"  e\",\"f\":1}"},
        {"an escaped backslash before the closing quote", "{\"a\": \"x\\\\\" , \"b\" : 2}",
         "{\"a\":\"x\\\\\",\"b\":2}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TJSONDocument::StripNonJson(QString::fromUtf8(c.text)), QString::fromUtf8(c.stripped)) << c.name;

    TJSONDocument doc;
    int changes = 0;
    doc.OnChange = [&changes] { ++changes; };
    doc.SetJsonText(Antwort("{ \"name\" : \"M\xC3\xBCller  Schule \\\"Nord\\\"\" }"));
    ASSERT_TRUE(doc.IsActive());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(doc.RootValue().toObject().value("name").toString(), QStringLiteral("Müller  Schule \"Nord\""));
    // The size is that of the stripped UTF-8 text: the four blanks outside the strings are gone,
    // the double blank inside stays and ü counts as two bytes, which makes 35 instead of the 39
    // bytes handed in.
    EXPECT_EQ(doc.EstimatedByteSize(), QByteArray("{\"name\":\"M\xC3\xBCller  Schule \\\"Nord\\\"\"}").size());
    doc.SetJsonText(doc.JsonText());
    EXPECT_EQ(changes, 1) << "the same text changes nothing";

    doc.SetJsonText(QStringLiteral("{kein json"));
    EXPECT_FALSE(doc.IsActive());
    EXPECT_EQ(doc.EstimatedByteSize(), 0);
    doc.SetJsonText(QStringLiteral("42"));
    EXPECT_EQ(doc.RootValue().toDouble(), 42.0) << "a single value is a tree too";

    doc.SetRootValue(QJsonObject{{"b", true}});
    EXPECT_EQ(doc.JsonText(), QStringLiteral("{\"b\":true}"));
    // The steps above moved the counter by an amount this test does not fix, so the check compares
    // with the count just before.
    const int vorher = changes;
    doc.SetRootValue(QJsonObject{{"b", true}});
    EXPECT_EQ(changes, vorher) << "the same tree changes nothing";

    EXPECT_EQ(TJSONDocument::UnQuote(QStringLiteral("\"abc\"")), QStringLiteral("abc"));
    EXPECT_TRUE(TJSONDocument::IsSimpleJsonValue(QJsonValue(QJsonValue::Null)));
    EXPECT_TRUE(TJSONDocument::IsSimpleJsonValue(QJsonValue(1.5)));
    EXPECT_FALSE(TJSONDocument::IsSimpleJsonValue(QJsonArray{}));
}

// LoadJson turns the tree into lines of the form key=value, and the fields are looked up in those
// lines. That is why a name inside a nested object can answer for the school's own.
TEST(JSONSchuleTest, FlattensTheAnswerAndTakesTheFields) {
    struct Case {
        const char* name;
        const char* json;
        QStringList items;
        bool success;
        const char* schulname;
        const char* ort;
        int plz;
    };
    // Containers leave a line of their own and their content follows without a prefix. Array
    // elements are called Schulgliederung plus their index whatever the array's key is, and a
    // nested array counts from 0 again, so Schulgliederung0=x can follow Schulgliederung1= [].
    // QJsonObject sorts its keys, so the order of the text, z before aSchulgliederung, cannot come
    // from the tree alone. Lookups ignore letter case and stop at the first hit: ORT=Hannover
    // beats ort=Celle. The string "true" keeps its quotes in its line and so is no success.
    const Case cases[] = {
        {"success, a name and an array of two texts",
         R"({"success":true,"schulnr":"12345","name":"Schule am Berg","aSchulgliederung":["GS","HS"]})",
         {"success=true", "schulnr=12345", "name=Schule am Berg", "aSchulgliederung= []", "Schulgliederung0=GS",
          "Schulgliederung1=HS"},
         true,
         "Schule am Berg",
         "",
         0},
        {"success as a string keeps its quotes",
         R"({"success":"true","name":"X"})",
         {"success=\"true\"", "name=X"},
         false,
         "X",
         "",
         0},
        {"success TRUE in any case", R"({"SUCCESS":true})", {"SUCCESS=true"}, true, "", "", 0},
        {"ORT and ort fill Ort",
         R"({"ORT":"Hannover","ort":"Celle"})",
         {"ORT=Hannover", "ort=Celle"},
         false,
         "",
         "Hannover",
         0},
        {"numbers, truth values and null as their JSON text",
         R"({"plz":30159,"x":null,"y":false,"z":1.5})",
         {"plz=30159", "x=null", "y=false", "z=1.5"},
         false,
         "",
         "",
         30159},
        {"a postcode that is no number gives 0", R"({"plz":"30 159"})", {"plz=30 159"}, false, "", "", 0},
        {"objects nest without a prefix; success's object adds nothing",
         R"({"success":{"a":"b"},"adresse":{"Ort":"Celle","plz":"29221"}})",
         {"adresse= {}", "Ort=Celle", "plz=29221"},
         false,
         "",
         "Celle",
         29221},
        {"the text's order, and the first line wins",
         R"({"z":"1","aSchulgliederung":[{"name":"innen"},["x"]],"name":"aussen"})",
         {"z=1", "aSchulgliederung= []", "Schulgliederung0= {}", "name=innen", "Schulgliederung1= []",
          "Schulgliederung0=x", "name=aussen"},
         false,
         "innen",
         "",
         0},
        {"an array at the root",
         R"(["a",{"k":"v"}])",
         {"[]", "Schulgliederung0=a", "Schulgliederung1= {}", "k=v"},
         false,
         "",
         "",
         0},
        {"a single text at the root", R"("allein")", {"allein"}, false, "", "", 0},
        {"a repeated key counts once, with the value kept",
         R"({"name":"a","x":{"k":"v"},"name":"b"})",
         {"name=b", "x= {}", "k=v"},
         false,
         "b",
         "",
         0},
    };
    for (const Case& c : cases) {
        // A new reader for each case, because lines outlive a failed load and could stand in for a
        // missing result.
        TJSONSchule schule;
        schule.JSONDocument().SetJsonText(Antwort(c.json));
        schule.LoadJson();
        EXPECT_EQ(schule.Items(), c.items) << c.name;
        EXPECT_EQ(schule.Success(), c.success) << c.name;
        EXPECT_EQ(schule.Schulname(), QString::fromUtf8(c.schulname)) << c.name;
        EXPECT_EQ(schule.Ort(), QString::fromUtf8(c.ort)) << c.name;
        EXPECT_EQ(schule.PLZ(), c.plz) << c.name;
    }
}

// LoadJson leaves the lines alone when the document has no tree. After a failed answer Success()
// therefore still speaks for the earlier one, and a caller that wants a blank start has to call
// ClearAll.
TEST(JSONSchuleTest, AnAnswerThatDoesNotParseKeepsTheLastAnswersLines) {
    TJSONSchule schule;
    schule.JSONDocument().SetJsonText(QStringLiteral("<html>Fehler</html>"));
    schule.LoadJson();
    EXPECT_TRUE(schule.Items().isEmpty());
    EXPECT_FALSE(schule.Success());

    schule.JSONDocument().SetJsonText(Antwort(R"({"success":true,"name":"Alt"})"));
    schule.LoadJson();
    schule.JSONDocument().SetJsonText(QStringLiteral("<html>Fehler</html>"));
    schule.LoadJson();
    EXPECT_EQ(schule.Items(), QStringList({"success=true", "name=Alt"}));
    EXPECT_TRUE(schule.Success());
    EXPECT_EQ(schule.Schulname(), QStringLiteral("Alt"));

    schule.ClearAll();
    EXPECT_TRUE(schule.Items().isEmpty());
    EXPECT_FALSE(schule.Success());
    EXPECT_EQ(schule.PLZ(), 0);
}

// Options of their own file with a school number and the register's server.
std::unique_ptr<TOptions> Optionen(const QTemporaryDir& dir, const QString& schulnummer, const QString& server) {
    const QString datei = dir.filePath(QStringLiteral("Verko.ini"));
    QFile ini(datei);
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has a result.
    // Truncate drops what an earlier call wrote to the same file.
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(
        QStringLiteral("[Schule]\r\nSchulnummer=%1\r\nSchulregisterAdresse=%2\r\n").arg(schulnummer, server).toUtf8());
    // Closing flushes the buffered bytes, which Read must find in the file.
    ini.close();
    auto options = std::make_unique<TOptions>(npVerko, QStringList{QStringLiteral("/config=") + datei});
    options->Read();
    return options;
}

TEST(JSONSchuleTest, TheServicesAddressBelowTheConfiguredServer) {
    struct Case {
        const char* server;
        const char* url;
    };
    // No server gives an empty address. A server without a scheme gets https, a trailing slash is
    // not doubled, and a given scheme and port stay as they are, so plain http is not raised to
    // https.
    const Case cases[] = {
        {"", ""},
        {"register.example", "https://register.example/db/schulen/schule_json.php?schulnr=00123"},
        {"https://register.example/", "https://register.example/db/schulen/schule_json.php?schulnr=00123"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/db/schulen/schule_json.php?schulnr=00123"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const auto options = Optionen(dir, QStringLiteral("123"), QString::fromUtf8(c.server));
        TJSONSchule schule;
        // The reader takes the number in its form for paths: 123 from the options file becomes
        // 00123, and the query carries it with these zeros.
        schule.SetSchulnummer(options->GetSchulnummerForPfad());
        EXPECT_EQ(schule.GetURL(*options), QString::fromUtf8(c.url)) << c.server;
    }
}

TEST(JSONSchuleTest, AbgleichTakesOverWhatDiffersIntoACleanSchoolOfTheSameNumber) {
    const char* register_ = R"({"success":true,"schulnr":"00123","name":"Schule am Berg","strasse":"Bergweg 1",
        "plz":"30159","Ort":"Hannover","land":"Ostervalmland","telefon":"0511 1","fax":"0511 2",
        "email":"post@schule.example","homepage":"www.schule.example","schultraeger":"Stadt Hannover"})";
    struct Case {
        const char* name;
        const char* schulnummer; // of the options
        const char* json;        // the register's answer; null: none loaded
        bool geaendert;          // the school has an unsaved change
        bool gleich;             // the school holds the register's values already
        // ajsKonflikt means that some value differed and was taken over, ajsIstAktuell that the
        // comparison found nothing to change, and ajsKeinAbgleich that a condition for comparing
        // was not met.
        TAbgleichJSONSchule erwartet;
        const char* nameDanach;
    };
    // A comparison needs a successful answer, a school without unsaved changes and an options'
    // number equal to the reader's 00123, where 123 and 00123 count as equal. Answers without a
    // schulnr are compared all the same, so the answer need not carry the number. Empty values and
    // a postcode of 0 do not erase what the school holds: Alte Schule stays and the result is
    // ajsIstAktuell.
    const Case cases[] = {
        {"clean, every value differs", "123", register_, false, false, ajsKonflikt, "Schule am Berg"},
        {"the options' number written with its zeros", "00123", register_, false, false, ajsKonflikt, "Schule am Berg"},
        {"every value equal", "123", register_, false, true, ajsIstAktuell, "Schule am Berg"},
        {"unsaved changes: no comparison", "123", register_, true, false, ajsKeinAbgleich, "geändert"},
        {"another school number", "124", register_, false, false, ajsKeinAbgleich, "Alte Schule"},
        {"no success", "123", R"({"success":false,"name":"Schule am Berg"})", false, false, ajsKeinAbgleich,
         "Alte Schule"},
        {"nothing loaded yet", "123", nullptr, false, false, ajsKeinAbgleich, "Alte Schule"},
        {"empty values and a postcode of 0 change nothing", "123",
         R"({"success":true,"name":"","plz":"0","Ort":"","telefon":""})", false, false, ajsIstAktuell, "Alte Schule"},
        {"a name that differs in letter case only", "123", R"({"success":true,"name":"ALTE SCHULE"})", false, false,
         ajsKonflikt, "ALTE SCHULE"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const auto options = Optionen(dir, QString::fromUtf8(c.schulnummer), QStringLiteral("register.example"));
        TJSONSchule reader;
        reader.SetSchulnummer(QStringLiteral("00123"));
        if (c.json) {
            reader.JSONDocument().SetJsonText(Antwort(c.json));
            reader.LoadJson();
        }
        TSchule schule;
        schule.OID() = TOID(1);
        // These ten values match register_ exactly, the postcode as a number against the answer's
        // text. One of them off would turn ajsIstAktuell into ajsKonflikt.
        if (c.gleich) {
            schule.SetName(QStringLiteral("Schule am Berg"));
            schule.SetAdresse(QStringLiteral("Bergweg 1"));
            schule.SetPLZ(30159);
            schule.SetOrt(QStringLiteral("Hannover"));
            schule.SetLand(QStringLiteral("Ostervalmland"));
            schule.SetTelefon(QStringLiteral("0511 1"));
            schule.SetFax(QStringLiteral("0511 2"));
            schule.SetEmail(QStringLiteral("post@schule.example"));
            schule.SetHomepage(QStringLiteral("www.schule.example"));
            schule.SetSchultraeger(QStringLiteral("Stadt Hannover"));
        } else {
            schule.SetName(QStringLiteral("Alte Schule"));
            schule.SetPLZ(29221);
            schule.SetOrt(QStringLiteral("Celle"));
            schule.SetTelefon(QStringLiteral("05141 9"));
        }
        // The setters mark the school as changed, so the clean state has to come after them. The
        // extra SetName for geaendert follows later still, to make it dirty again.
        schule.SetObjectState(posClean);
        if (c.geaendert)
            schule.SetName(QStringLiteral("geändert"));

        EXPECT_EQ(reader.Abgleich(&schule, *options), c.erwartet) << c.name;
        EXPECT_EQ(schule.Name(), QString::fromUtf8(c.nameDanach)) << c.name;
        // Values taken over count as an unsaved change: the school is dirty after ajsKonflikt and
        // still has to be saved, while ajsIstAktuell leaves it clean.
        EXPECT_EQ(schule.Dirty(), c.erwartet == ajsKonflikt || c.geaendert) << c.name;
    }

    // Every field of the register reaches its property.
    const auto options = Optionen(dir, QStringLiteral("123"), QStringLiteral("register.example"));
    TJSONSchule reader;
    reader.SetSchulnummer(QStringLiteral("00123"));
    reader.JSONDocument().SetJsonText(Antwort(register_));
    reader.LoadJson();
    // This school starts without values, so each text found afterwards must have come from the
    // answer. The loop above looks only at the name.
    TSchule schule;
    schule.OID() = TOID(1);
    schule.SetObjectState(posClean);
    ASSERT_EQ(reader.Abgleich(&schule, *options), ajsKonflikt);
    EXPECT_EQ(QStringList({schule.Name(), schule.Adresse(), schule.PLZText(), schule.Ort(), schule.Land(),
                           schule.Telefon(), schule.Fax(), schule.Email(), schule.Homepage(), schule.Schultraeger()}),
              QStringList({"Schule am Berg", "Bergweg 1", "30159", "Hannover", "Ostervalmland", "0511 1", "0511 2",
                           "post@schule.example", "www.schule.example", "Stadt Hannover"}));
}

} // namespace
} // namespace verko::test
