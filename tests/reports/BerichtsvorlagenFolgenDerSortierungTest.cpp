// Every shipped template that lists pupils prints them in the order the report dialog asks, for each of its order
// choices, over a class of twelve whose rows were stored in an order unlike any of them, and also when the server
// hands the view's rows back in that stored order (as it may: a table's rows have no order).
#include "support/AwkwardStoredData.h"
#include "ReportsTestSupport.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/BerichtEngine.h"
#include "reports/BerichtVorlage.h"
#include "reports/BerichtsAuswahl.h"
#include "reports/ReportDatenModul.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace verko::test {
namespace {

class BerichtsvorlagenFolgenDerSortierungTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR);
        awkward::Klasse(db);
        awkward::Kurs(db);
        modul.SetFilterD(&filter);
    }

    // The surnames of the class in the order the template prints them first.
    QStringList GedruckteFolge(const QString& vorlage, const QString& sortFields) {
        // As a report run builds the view: the structure first, then only what the templates read.
        modul.SetTempTablesExists(false);
        modul.SetVerkoLeser(QStringList());
        modul.SetBerichtsFilter(QString());
        modul.SetSortFields(QString());
        modul.OpenVerkoSQLView(true, true);
        modul.SetBerichtsFilter(QStringLiteral(" (sg.Id = 210) "));
        modul.SetSortFields(sortFields);
        modul.OpenVerkoSQLView(false, true);
        InSpeicherfolge();
        TPageModel seiten;
        TReportEngine(modul).Prepare(
            TReportTemplate::LoadFromFile(QDir(QStringLiteral(VERKO_BERICHTE_DIR)).filePath(vorlage)), seiten);
        QStringList texte;
        for (int i = 0; i < seiten.Count(); ++i)
            texte << seiten.Page(i).Texts();
        std::vector<std::pair<qsizetype, QString>> erste;
        for (const awkward::TPupil& p : awkward::kKlasse) {
            const QString name = QString::fromUtf8(p.Nachname);
            const auto it =
                std::find_if(texte.cbegin(), texte.cend(), [&](const QString& text) { return text.contains(name); });
            if (it != texte.cend())
                erste.emplace_back(it - texte.cbegin(), name);
        }
        std::sort(erste.begin(), erste.end());
        QStringList folge;
        for (const auto& [stelle, name] : erste)
            folge << name;
        return folge;
    }

    // The server owes a table's rows no order: here they come back in the order the pupils were stored, every
    // column of the view (the invisible ones too) as it was built.
    void InSpeicherfolge() {
        TSqlConnection& verbindung = modul.MyConnection().Connection();
        TSqlQuery spalten(verbindung);
        spalten.SetSQL(QStringLiteral("SHOW COLUMNS FROM verko"));
        spalten.Open();
        QStringList namen;
        for (; !spalten.Eof(); spalten.Next())
            namen << QLatin1Char('`') + spalten.FieldValueByIndex(0).toString() + QLatin1Char('`');
        const QString liste = namen.join(QLatin1Char(','));
        TSqlQuery q(verbindung);
        q.SetSQL(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS verko_folge;\r\n"
                                "CREATE TEMPORARY TABLE verko_folge LIKE verko;\r\n"
                                "INSERT INTO verko_folge (%1) SELECT %1 FROM verko ORDER BY JahrgangsdatenId;\r\n"
                                "DROP TEMPORARY TABLE verko;\r\n"
                                "ALTER TABLE verko_folge RENAME TO verko;")
                     .arg(liste));
        q.ExecSQL();
    }

    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
};

TEST_F(BerichtsvorlagenFolgenDerSortierungTest, EachTemplatePrintsTheClassInEveryOrderOfTheDialog) {
    const QStringList vorlagen = {"Schülerlisten/Klassenliste.fr3",     "Schülerlisten/Karos-Liste.fr3",
                                  "Schülerlisten/Adressen-Kontakt.fr3", "Schülerlisten/BuTUebersicht.fr3",
                                  "Belegungen/Fach-Karos.fr3",          "Texte/Schulbesuchsbescheinigung.fr3"};
    const struct {
        const char* auswahl;
        TBerichtsSortierung sortierung;
        QStringList kriterien; // of the individual order
        QStringList folge;
    } faelle[] = {
        {"Gruppe, Nachname",
         bsNachname,
         {},
         {"Albers", "Becker", "Fischer", "Hoffmann", "Koch", "Krause", "Müller", "Neumann", "Richter", "Schmidt",
          "Wagner", "Zimmer"}},
        {"Gruppe, Vorname",
         bsVorname,
         {},
         {"Hoffmann", "Neumann", "Schmidt", "Becker", "Richter", "Müller", "Krause", "Zimmer", "Fischer", "Albers",
          "Wagner", "Koch"}},
        {"Gruppe, weiblich",
         bsWeiblich,
         {},
         {"Albers", "Fischer", "Hoffmann", "Krause", "Müller", "Schmidt", "Becker", "Koch", "Neumann", "Richter",
          "Wagner", "Zimmer"}},
        {"Gruppe, männlich",
         bsMaennlich,
         {},
         {"Becker", "Koch", "Neumann", "Richter", "Wagner", "Zimmer", "Albers", "Fischer", "Hoffmann", "Krause",
          "Müller", "Schmidt"}},
        {"Individuell: Geburtsdatum",
         bsIndividuell,
         {"SchuelerGeburtsdatum", "", ""},
         {"Koch", "Albers", "Schmidt", "Zimmer", "Müller", "Wagner", "Neumann", "Hoffmann", "Krause", "Becker",
          "Richter", "Fischer"}},
        {"Individuell: Geschlecht, Geburtsdatum",
         bsIndividuell,
         {"SchuelerGeschlecht", "SchuelerGeburtsdatum", ""},
         {"Koch", "Zimmer", "Wagner", "Neumann", "Becker", "Richter", "Albers", "Schmidt", "Müller", "Hoffmann",
          "Krause", "Fischer"}},
    };
    for (const QString& vorlage : vorlagen) {
        for (const auto& fall : faelle) {
            SCOPED_TRACE((vorlage + QStringLiteral(": ") + QString::fromUtf8(fall.auswahl)).toStdString());
            EXPECT_EQ(GedruckteFolge(vorlage, BerichtsSortFields(fall.sortierung, fall.kriterien)), fall.folge);
        }
    }
}

} // namespace
} // namespace verko::test
