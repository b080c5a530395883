// The view script as golden texts over a table of cases, and the small rules of its columns. The golden files hold
// the script with LF line ends (the script's own are CR LF); VERKO_UPDATE_GOLDEN=1 writes them anew, to be read
// and checked by hand before they are committed. The first build's file holds the whole script; the others show
// the block of the computed and fixed columns and the view's own joins, which every case must share with the
// first build, as one marker line.
#include "ReportsTestSupport.h"
#include "reports/VerkoViewSQL.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <functional>

namespace verko::test {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

std::vector<TVerkoAttribut> Attribute() {
    std::vector<TVerkoAttribut> attribute = {
        {9001, QStringLiteral("Geschwister"), 2, {}}, {9002, QStringLiteral("Hobby"), 0, {}},
        {9003, QStringLiteral("Hobby!"), 0, {}},      {9004, QStringLiteral("Note"), 3, {}},
        {9005, QStringLiteral("Schwimmer#"), 1, {}},  {9006, QStringLiteral("Sonderfeld"), 7, {}},
    };
    SetzeAttributSpalten(attribute);
    return attribute;
}

const QString kWhereJoins = QStringLiteral("LEFT OUTER JOIN kontakt ske on (ske.PersonID= p.ID and ske.Art = 1)");
const QString kVirtJoins = QStringLiteral(
    "LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)\r\nLEFT OUTER JOIN verantwortlicher v ON "
    "(v.Id=sv.VerantwortlicherId)\r\n");
const QString kConditions = QStringLiteral("(( ske.Adresse LIKE :F0 ))\r\n AND (ja.Status = 0)");
const QString kSelection = QStringLiteral(" ( -- SG_Begin\r\n (sg.Id=210) \r\n ) -- SG_End");

TEST(VerkoViewScript, GoldenTexts) {
    const struct {
        const char* file;
        std::function<void(TVerkoViewInput&)> setUp;
    } cases[] = {
        // The first build of a session: the helper script, no attribute, no condition.
        {"view_first_build", [](TVerkoViewInput&) {}},
        {"view_attributes", [](TVerkoViewInput& in) { in.Attribute = Attribute(); }},
        // Structure only without conditions: the filter's joins still make the rows distinct, nothing else
        // applies.
        {"view_structure_only",
         [](TVerkoViewInput& in) {
             in.cTemp = true;
             in.WhereJoins = kWhereJoins;
             in.Conditions = kConditions;
             in.BerichtsFilter = kSelection;
             in.AbgaengerAusblenden = true;
             in.SortFields = QStringLiteral(" SchuelerNachname ");
         }},
        {"view_everything",
         [](TVerkoViewInput& in) {
             in.cCond = true;
             in.Attribute = Attribute();
             in.WhereJoins = kWhereJoins;
             in.VirtJoins = kVirtJoins;
             in.Conditions = kConditions;
             in.BerichtsFilter = kSelection;
             in.AbgaengerAusblenden = true;
             in.SortFields = QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerGeschlecht DESC ");
         }},
        {"view_virt_joins_and_condition",
         [](TVerkoViewInput& in) {
             in.cCond = true;
             in.VirtJoins = kVirtJoins;
             in.Conditions = QStringLiteral("(( v.Art = :F0 ))");
         }},
        {"view_leavers_only",
         [](TVerkoViewInput& in) {
             in.cCond = true;
             in.AbgaengerAusblenden = true;
         }},
        {"view_selection_only",
         [](TVerkoViewInput& in) {
             in.cCond = true;
             in.cTemp = true;
             in.BerichtsFilter = kSelection;
         }},
        {"view_nothing_to_apply", [](TVerkoViewInput& in) { in.cCond = true; }},
    };
    const bool update = qEnvironmentVariableIsSet("VERKO_UPDATE_GOLDEN");
    QString shared; // the first build's block of fixed columns and joins
    for (const auto& c : cases) {
        TVerkoViewInput input;
        input.Version = QStringLiteral("Version 1.2.3.4/2.11");
        const bool first = QLatin1String(c.file) == QLatin1String("view_first_build");
        input.MitHilfstabellen = first;
        c.setUp(input);
        QString script = GetVerkoSQLView(input);
        EXPECT_FALSE(QString(script).remove(kCrLf).contains(QLatin1Char('\n'))) << c.file << ": a bare line feed";
        const qsizetype begin = script.indexOf(QLatin1String("(b.Data IS NOT NULL) AS SchuelerBildVorhanden,"));
        const QString last = QStringLiteral("LEFT OUTER JOIN temp_sonderpaed spae ON (spae.JahrgangsdatenID = ja.id)");
        const qsizetype end = script.indexOf(last);
        ASSERT_TRUE(begin > 0 && end > begin) << c.file;
        const QString block = script.mid(begin, end + last.size() - begin);
        if (first)
            shared = block;
        else
            script.replace(begin, block.size(), QStringLiteral("-- <the fixed columns and joins of view_first_build>"));
        EXPECT_EQ(block, shared) << c.file;
        const QString path = SourcePath(QStringLiteral("tests/reports/golden/%1.sql").arg(QLatin1String(c.file)));
        QFile file(path);
        if (update) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
            file.write(QString(script).replace(kCrLf, QStringLiteral("\n")).toUtf8());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(script, QString::fromUtf8(file.readAll()).replace(QLatin1Char('\n'), kCrLf)) << c.file;
    }
}

TEST(VerkoViewScript, HelperScriptIsTheFirstBuildsOnly) {
    TVerkoViewInput input;
    const QString helper = GetTempTablesSQL();
    EXPECT_TRUE(GetVerkoSQLView(input).contains(helper));
    input.MitHilfstabellen = false;
    EXPECT_FALSE(GetVerkoSQLView(input).contains(QLatin1String("CREATE TEMPORARY TABLE temp_adr")));
    // Every table name in lower case: the statements name verko, verko1 and the helper tables so.
    for (const QString& name : {QStringLiteral("Verko1"), QStringLiteral("Verko "), QStringLiteral("TEMP_SONDERPAED"),
                                QStringLiteral("Kontakt "), QStringLiteral("AttributWert")})
        EXPECT_FALSE(GetVerkoSQLView(TVerkoViewInput{}).contains(name)) << name.toStdString();
}

TEST(VerkoViewScript, AttributeColumnsAndTypes) {
    const struct {
        const char* name;
        const char* column;
    } cases[] = {
        {"Hobby", "EigenschaftHobby"},
        {"Hobby!", "EigenschaftHobby_2"},
        {"hobby", "Eigenschafthobby_3"},
        {"Größe in m", "EigenschaftGroesse_in_m"},
        {"Hobby 2", "EigenschaftHobby_2_2"},
        {"Hobby_3", "EigenschaftHobby3"},
        {"#", "Eigenschaft"},
        {"Schwimmer#", "EigenschaftSchwimmer"},
    };
    std::vector<TVerkoAttribut> attribute;
    for (const auto& c : cases)
        attribute.push_back({0, QString::fromUtf8(c.name), 0, {}});
    SetzeAttributSpalten(attribute);
    for (std::size_t i = 0; i < attribute.size(); ++i)
        EXPECT_EQ(attribute[i].Spalte, QString::fromLatin1(cases[i].column)) << cases[i].name;

    const char* const attributTypes[] = {"text", "boolean", "int(11)", "float"};
    for (int typ = 0; typ < 4; ++typ)
        EXPECT_EQ(AttributSpaltenTyp(typ), QString::fromLatin1(attributTypes[typ]));
    EXPECT_EQ(AttributSpaltenTyp(-1), QStringLiteral("text"));
    EXPECT_EQ(AttributSpaltenTyp(4), QStringLiteral("text"));
    const char* const viewTypes[] = {"boolean", "int(11)", "float", "datetime", "varchar(64)"};
    for (int typ = 0; typ < 5; ++typ)
        EXPECT_EQ(ViewSpaltenTyp(typ), QString::fromLatin1(viewTypes[typ]));
}

TEST(VerkoViewScript, TheFurtherHelperTablesAndVerko1AreNamedByTheirReaders) {
    const struct {
        const char* text;
        TVerkoZusatztabellen genannt; // Adr3, Verantwortliche, Verantwortliche0, Verantwortliche2, Verko1
    } cases[] = {
        {"SELECT * FROM verko", {}},
        {"SELECT * FROM temp_verantwortliche1 WHERE ix2 < 2", {}},
        {"SELECT * FROM TEMP_ADR3 a3", {true, false, false, false, false}},
        {"SELECT * FROM temp_verantwortliche v", {false, true, false, false, false}},
        {"SELECT * FROM temp_verantwortliche0, temp_verantwortliche2", {false, false, true, true, false}},
        {"SELECT * FROM Verko1 JOIN verko1x", {false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        const TVerkoZusatztabellen z = TVerkoZusatztabellen::GenanntIn({QString::fromLatin1(c.text)});
        EXPECT_EQ(z.Adr3, c.genannt.Adr3) << c.text;
        EXPECT_EQ(z.Verantwortliche, c.genannt.Verantwortliche) << c.text;
        EXPECT_EQ(z.Verantwortliche0, c.genannt.Verantwortliche0) << c.text;
        EXPECT_EQ(z.Verantwortliche2, c.genannt.Verantwortliche2) << c.text;
        EXPECT_EQ(z.Verko1, c.genannt.Verko1) << c.text;
    }

    // A build that knows its readers: the further tables are dropped but not made, guardian 2 comes from the ranked
    // table itself, and the rows go into verko sorted and numbered in that order (an invisible column).
    TVerkoViewInput input;
    input.Zusatztabellen = TVerkoZusatztabellen();
    input.Verantwortliche2Vorhanden = false;
    input.Verko1 = false;
    input.SortFields = QStringLiteral(" SchuelerNachname DESC ");
    const QString script = GetVerkoSQLView(input);
    for (const char* table : {"temp_adr3", "temp_verantwortliche", "temp_verantwortliche0", "temp_verantwortliche2"}) {
        EXPECT_TRUE(script.contains(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(QLatin1String(table))));
        EXPECT_FALSE(script.contains(QStringLiteral("CREATE TEMPORARY TABLE %1 (").arg(QLatin1String(table))));
    }
    EXPECT_TRUE(script.contains(QLatin1String("LEFT OUTER JOIN temp_verantwortliche1 vp2 ON")));
    EXPECT_TRUE(script.contains(QLatin1String("Create Temporary Table verko (`SchuelerBildVorhanden`")));
    EXPECT_TRUE(script.contains(QLatin1String(
        "Create Temporary Table verko (`SchuelerBildVorhanden` boolean,\r\n`SchuelerSchulbesuchsjahr` int(11),\r\n"
        "VerkoReihe bigint INVISIBLE AUTO_INCREMENT, UNIQUE KEY (VerkoReihe)) (SELECT verko0.* FROM (SELECT\r\n")));
    EXPECT_TRUE(script.endsWith(QLatin1String("\r\n) verko0\r\nOrder by  SchuelerNachname DESC \r\n ) ; \r\n"
                                              "Select * from verko; ")));
    EXPECT_FALSE(script.contains(QLatin1String("ALTER TABLE")));
    EXPECT_FALSE(script.contains(QLatin1String("from verko1")));
    // Structure only with an order: the two rows are taken before they are sorted, so through verko1.
    input.cTemp = true;
    EXPECT_TRUE(GetVerkoSQLView(input).contains(
        QLatin1String("Create Temporary Table verko ( VerkoReihe bigint INVISIBLE AUTO_INCREMENT, UNIQUE KEY "
                      "(VerkoReihe) ) ( Select * from verko1 Order by  SchuelerNachname DESC  ) ;\r\nSelect * from "
                      "verko; ")));
    // The view's own tables are there: only the wanted further ones, each after its drop.
    input.MitHilfstabellen = false;
    input.Zusatztabellen->Adr3 = true;
    const QString later = GetVerkoSQLView(input);
    EXPECT_TRUE(later.contains(QLatin1String("DROP TEMPORARY TABLE IF EXISTS temp_adr3;\r\nCREATE TEMPORARY TABLE "
                                             "temp_adr3 (")));
    EXPECT_FALSE(later.contains(QLatin1String("CREATE TEMPORARY TABLE temp_adr (")));
}

} // namespace
} // namespace verko::test
