// The import of an exchange file saves its pupils together, several in one run. What it stores is compared, every
// column of every table, with what saving each pupil on its own (TSchuelerXMLMapper::XMLToObj, one run each)
// stores from the same file into the same receiving database: the awkward stored pupils with their history,
// siblings sharing a guardian the file brings, and a guardian the receiving school stores already. The statements
// of an import do not grow with its pupils.
#include "exchange/db/RecordingProgress.h"
#include "persistence/CatalogueDbTest.h"
#include "support/AwkwardStoredData.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"

#include "exchange/SchuelerXMLMapper.h"
#include "exchange/VerkoXML.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/ModelExceptions.h"
#include "model/Schueler.h"
#include "opf/OPFManager.h"

#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <functional>
#include <map>

namespace verko::test {
namespace {

class KeineKonflikte : public IImportEntscheidung {
public:
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler&, const TXMLSchueler&) override { return vbUeberschreiben; }
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten&) override { return jdZusaetzlich; }
};

class ImportStapelTest : public CatalogueDbTest {
protected:
    ImportStapelTest() {
        qputenv("VERKO_DATA_DIR", QByteArray(VERKO_XSD_DIR));
        auto& db = const_cast<TestDatabase&>(Db());
        awkward::Klasse(db);
        awkward::SeltsameKlasse(db);
        awkward::Namensvarianten(db);
        awkward::Epochendatum(db);
        // History: closed records of earlier years beside the current ones.
        for (int id = 1001; id <= 1006; ++id)
            Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, Schulname, Schulgliederungbezeichnung, "
                                "Gruppenbezeichnung, Jahrgangsstufe, Status, EndDatum) VALUES (%1, %2, 'GS Brelstad', "
                                "'Grundschule', '4%3', 4, 1, '2021-07-20'), (%4, %2, 'Lindenschule', 'Oberschule', "
                                "'6c', 6, 1, '2024-07-10')")
                     .arg(id + 6000)
                     .arg(id)
                     .arg(QChar(u'a' + (id % 2)))
                     .arg(id + 7000));
        // Siblings: 1001 and 1002 share a mother the file brings; 1003 and 1004 share a father whom the receiving
        // school stores already, twice (the first of the two is the one taken).
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (3001, 'Greta', 'Wagner', 'w'), "
             "(3002, 'Jürgen', 'Becker', 'm')");
        Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) VALUES (3001, 1, 1, 1), "
             "(3002, 1, 0, 2)");
        Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (3101, 3001, 'Hauptstraße 1', 1, "
             "700), (3102, 3002, 'Am Anger 4', 1, 700)");
        Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Hauptkontakt) VALUES (3201, 3001, 0, '0511 1', 1), "
             "(3202, 3002, 1, 'becker@example.org', 0)");
        Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (3301, 1001, 3001), "
             "(3302, 1002, 3001), (3303, 1003, 3002), (3304, 1004, 3002)");
        FDatei = FDir.filePath(QStringLiteral("schueler.xml"));
    }
    ~ImportStapelTest() override { qunsetenv("VERKO_DATA_DIR"); }

    std::vector<TOID> AlleSchueler() const {
        QSqlQuery q(Db().Raw());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Id FROM schueler ORDER BY Id")));
        std::vector<TOID> ids;
        while (q.next())
            ids.push_back(TOID(q.value(0).toLongLong()));
        return ids;
    }

    void Schreiben(const std::vector<TOID>& ids) {
        ScriptedUserInteraction ui;
        KeineKonflikte entscheidung;
        TNoExportProgress progress;
        TVerkoXMLUmgebung umgebung{ui, entscheidung, progress};
        QString meldung;
        TVerkoXMLMapper::Write(ids, FDatei, meldung, false, ieaExportNoProgress, umgebung);
        ASSERT_FALSE(meldung.isEmpty()) << ui.Transcript().toStdString();
        FreeAppData();
    }

    // The receiving school: the same catalogues, no pupils, Jürgen Becker stored twice, the identifiers and ident
    // numbers starting where they start for every road.
    void Empfaenger() {
        for (const char* t : {"belegung", "jgdsonderpaed", "attributwert", "befristetervorgang", "jahrgangsdaten",
                              "schuelerverantwortlicher", "kontakt", "adresse", "bild", "schueler", "verantwortlicher",
                              "ident"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Exec("DELETE FROM person WHERE Id NOT IN (SELECT Id FROM lehrer)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (3002, 'Jürgen', 'Becker', 'm'), "
             "(3003, 'Jürgen', 'Becker', 'm')");
        Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) VALUES (3002, 1, 0, 2), "
             "(3003, 0, 0, 2)");
        Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (3102, 3002, 'Am Anger 4', 1, "
             "700), (3103, 3003, 'Am Anger 4', 1, 700)");
        Exec("UPDATE next_oid SET OID = 900");
        TtiOPFManager::Get().OIDGenerator().Reset();
        FreeAppData();
    }

    // Each pupil of the file saved on its own run, as the import did pupil by pupil.
    void EinzelnImportieren() {
        ScriptedUserInteraction ui;
        KeineKonflikte entscheidung;
        TXMLImportKontext kontext{ui, entscheidung};
        const IXMLVerko xml = LoadVerkoFile(FDatei, VerkoSchemaFile());
        for (const IXMLSchueler& element : xml->Items()) {
            auto schueler = TtiObject::CreateNew<TSchueler>();
            try {
                TSchuelerXMLMapper::XMLToObj(*schueler, element, true, kontext);
            } catch (const ETextZuLang&) {
                // refused with its message; the others are imported
            }
        }
        FreeAppData();
    }

    QStringList Importieren(ScriptedUserInteraction& ui) {
        KeineKonflikte entscheidung;
        TNoExportProgress progress;
        TVerkoXMLUmgebung umgebung{ui, entscheidung, progress};
        ClearLog();
        TVerkoXMLMapper::Read(nullptr, FDatei, umgebung);
        const QStringList log = SqlLog();
        FreeAppData();
        return log;
    }

    // A stored value as text; the moment of the import itself (a new record's date and time of today) as "jetzt",
    // since the two roads run one after the other.
    static QString Wert(const QVariant& wert, bool null) {
        if (null)
            return QStringLiteral("NULL");
        if (wert.typeId() == QMetaType::QDateTime) {
            const QDateTime zeit = wert.toDateTime();
            if (zeit.date() == QDate::currentDate() && zeit.time() != QTime(0, 0))
                return QStringLiteral("jetzt");
        }
        return wert.toString();
    }

    // Every row of every table but the identifier generator's, each as its values in column order (the random
    // guid left out), sorted; by table.
    std::map<QString, QStringList> Tabellen() const {
        std::map<QString, QStringList> tabellen;
        QSqlQuery namen(Db().Raw());
        EXPECT_TRUE(namen.exec(QStringLiteral("SHOW TABLES")));
        while (namen.next()) {
            const QString name = namen.value(0).toString();
            if (name.compare(QLatin1String("next_oid"), Qt::CaseInsensitive) == 0)
                continue;
            QSqlQuery zeilen(Db().Raw());
            EXPECT_TRUE(zeilen.exec(QStringLiteral("SELECT * FROM `%1`").arg(name)))
                << zeilen.lastError().text().toStdString();
            QStringList& liste = tabellen[name];
            while (zeilen.next()) {
                QStringList werte;
                const QSqlRecord record = zeilen.record();
                for (int i = 0; i < record.count(); ++i)
                    if (record.fieldName(i).compare(QLatin1String("guid"), Qt::CaseInsensitive) != 0)
                        werte << Wert(zeilen.value(i), zeilen.isNull(i));
                liste << werte.join(QLatin1Char('|'));
            }
            liste.sort();
        }
        return tabellen;
    }

    // The framework's statements in a log (their parameter lines left out).
    static int Anweisungen(const QStringList& log) {
        int anzahl = 0;
        for (const QString& zeile : log)
            if (!zeile.contains(QLatin1String("[Params]")))
                ++anzahl;
        return anzahl;
    }

    // The statements of importing the first `kleiner` and then all of `ids`, each written to a file of its own
    // (named after `name`) before either is imported into the emptied receiving database; `danach` looks at what
    // each import stored.
    std::map<std::size_t, int>
    AnweisungenBeiAnzahl(const std::vector<TOID>& ids, std::size_t kleiner, const QString& name,
                         const std::function<void(std::size_t, const ScriptedUserInteraction&)>& danach) {
        const QString datei = FDatei;
        std::map<std::size_t, QString> dateien;
        for (const std::size_t anzahl : {kleiner, ids.size()}) {
            FDatei = FDir.filePath(QStringLiteral("%1%2.xml").arg(name).arg(anzahl));
            dateien[anzahl] = FDatei;
            Schreiben(std::vector<TOID>(ids.begin(), ids.begin() + qsizetype(anzahl)));
        }
        std::map<std::size_t, int> anweisungen;
        for (const auto& [anzahl, pfad] : dateien) {
            FDatei = pfad;
            Empfaenger();
            ScriptedUserInteraction ui;
            anweisungen[anzahl] = Anweisungen(Importieren(ui));
            danach(anzahl, ui);
        }
        FDatei = datei;
        return anweisungen;
    }

    SchulnummerOption FSchulnummer{QStringLiteral("123")};
    QTemporaryDir FDir;
    QString FDatei;
};

TEST_F(ImportStapelTest, TheImportStoresEveryColumnAsSavingEachPupilOnItsOwnStores) {
    const std::vector<TOID> ids = AlleSchueler();
    ASSERT_GT(ids.size(), 30u);
    Schreiben(ids);

    Empfaenger();
    EinzelnImportieren();
    const std::map<QString, QStringList> einzeln = Tabellen();

    Empfaenger();
    ScriptedUserInteraction ui;
    Importieren(ui);
    const std::map<QString, QStringList> gemeinsam = Tabellen();

    ASSERT_EQ(gemeinsam.size(), einzeln.size());
    for (const auto& [tabelle, zeilen] : einzeln)
        EXPECT_EQ(gemeinsam.at(tabelle), zeilen) << tabelle.toStdString();
    // What the comparison stands on: the pupils came in, the siblings share the mother the file brought, and the
    // stored father was found.
    EXPECT_GT(gemeinsam.at(QStringLiteral("schueler")).size(), 30) << ui.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schuelerverantwortlicher sv JOIN person p ON p.Id = sv.VerantwortlicherId "
                     "WHERE p.Rufname = 'Greta' AND p.Nachname = 'Wagner'"),
              "2");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person WHERE Rufname = 'Greta' AND Nachname = 'Wagner'"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schuelerverantwortlicher WHERE VerantwortlicherId = 3002"), "2");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM kontakt WHERE PersonId = 3002 AND Adresse = 'becker@example.org'"), "1")
        << "the stored father took the file's contact";
}

TEST_F(ImportStapelTest, TheStatementsOfAnImportDoNotGrowWithItsPupils) {
    std::vector<TOID> ids = AlleSchueler();
    ASSERT_GT(ids.size(), 30u);
    std::map<std::size_t, int> anweisungen = AnweisungenBeiAnzahl(
        ids, 5, QStringLiteral("schueler"), [this](std::size_t anzahl, const ScriptedUserInteraction& ui) {
            EXPECT_GE(Scalar("SELECT COUNT(*) FROM schueler").toInt(), int(anzahl) - 5)
                << ui.Transcript().toStdString();
        });
    // The larger file may write a table the smaller one leaves alone (one statement each), nothing more.
    constexpr int kTabellenDesImports = 11;
    EXPECT_LE(anweisungen[ids.size()], anweisungen[5] + kTabellenDesImports)
        << "5 pupils: " << anweisungen[5] << ", " << ids.size() << " pupils: " << anweisungen[ids.size()];
}

// Guardians the file brings anew, of the same names and place as one held back but at other streets, cannot be one
// another: the batch is not saved early for them, and each is stored as a guardian of its own.
TEST_F(ImportStapelTest, GuardiansOfTheSameNamesAtOtherStreetsNeitherSplitTheBatchNorBecomeOne) {
    std::vector<TOID> ids = AlleSchueler();
    ASSERT_GT(ids.size(), 30u);
    // Only these guardians: none shared by siblings, none the receiving school stores.
    Exec("DELETE FROM schuelerverantwortlicher");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const qint64 id = 4000 + qint64(i);
        Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, 'Greta', 'Wagner', "
                            "'w')")
                 .arg(id));
        Exec(QStringLiteral("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) VALUES "
                            "(%1, 1, 1, 1)")
                 .arg(id));
        Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (%1, %2, "
                            "'Weg %3', 1, 700)")
                 .arg(id + 1000)
                 .arg(id)
                 .arg(i + 1));
        Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (%1, "
                            "%2, %3)")
                 .arg(id + 2000)
                 .arg(ids[i].AsString())
                 .arg(id));
    }
    const QString gretas =
        QStringLiteral("SELECT COUNT(*) FROM person WHERE Rufname = 'Greta' AND Nachname = 'Wagner'");
    std::map<std::size_t, int> anweisungen = AnweisungenBeiAnzahl(
        ids, 1, QStringLiteral("wagner"), [&](std::size_t anzahl, const ScriptedUserInteraction& ui) {
            if (anzahl == ids.size()) {
                EXPECT_EQ(Scalar(gretas), QString::number(ids.size())) << ui.Transcript().toStdString();
            }
        });
    constexpr int kTabellenDesImports = 11;
    EXPECT_LE(anweisungen[ids.size()], anweisungen[1] + kTabellenDesImports)
        << "1 pupil: " << anweisungen[1] << ", " << ids.size() << " pupils: " << anweisungen[ids.size()];
}

} // namespace
} // namespace verko::test
