// The exchange export over the awkward stored data plus an earlier school year of history (guardians with contacts,
// procedures, enrolments and special needs in both years, a photo): the file is byte for byte the golden file kept
// beside this test, and neither the export's SELECTs nor its visitor runs grow with the pupils or the years it
// writes.
#include "exchange/db/RecordingProgress.h"
#include "persistence/CatalogueDbTest.h"
#include "support/AwkwardStoredData.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"

#include "base/FileVersion.h"
#include "db/SqlVorauslesen.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/Options.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtSql/QSqlQuery>
#include <map>

namespace verko::test {
namespace {

class ExportLesenOhneFragen : public IImportEntscheidung {
public:
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler&, const TXMLSchueler&) override { return vbAbort; }
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten&) override { return jdUeberspringen; }
};

QByteArray ExportLesenFoto() {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 10));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class ExportLesenTest : public CatalogueDbTest {
protected:
    ExportLesenTest() {
        qputenv("VERKO_DATA_DIR", QByteArray(VERKO_XSD_DIR));
        auto& db = const_cast<TestDatabase&>(Db());
        awkward::Klasse(db);
        awkward::Kurs(db);
        awkward::SeltsameKlasse(db);
        awkward::Epochendatum(db);
        // The book-loan date of the shared fixture follows the day of the run; the file must not.
        Exec("UPDATE schueler SET LehrmittelBUTDatum = '2026-01-15' WHERE LehrmittelBUTDatum IS NOT NULL");
        Exec("INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (31, 'Lernen'), (32, 'Sprache')");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (72, 'Englisch', 'E'), (73, 'Mathematik', 'M')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (190, '2024/25', 0)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (191, 10, 190)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (192, '6c', 6, 191)");
        // Guardians of 7c with a contact each, the earlier year of every pupil of 7c and 7d with enrolments kept by
        // subject and name, special needs in both years, procedures and a photo.
        for (const awkward::TPupil& p : awkward::kKlasse) {
            const int v = p.Id + 20000;
            Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, 'Elter%2', '%3', "
                                "'w')")
                     .arg(v)
                     .arg(p.Id - 1000)
                     .arg(QString::fromUtf8(p.Nachname)));
            Exec(QStringLiteral("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) VALUES (%1, 1, 1)")
                     .arg(v));
            Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
                                "(%1, %2, %3)")
                     .arg(v + 1000)
                     .arg(p.Id)
                     .arg(v));
            Exec(QStringLiteral("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe) VALUES (%1, %2, 0, "
                                "'05141 %3', 1), (%4, %5, 1, 'k%3@example.org', 0)")
                     .arg(v + 2000)
                     .arg(v)
                     .arg(p.Id)
                     .arg(v + 3000)
                     .arg(p.Id));
            Exec(QStringLiteral("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES (%1, "
                                "'Auslandsaufenthalt', '2025-01-01', '2025-03-31', %2)")
                     .arg(p.Id + 30000)
                     .arg(p.Id));
        }
        QSqlQuery alle(Db().Raw());
        EXPECT_TRUE(alle.exec(QStringLiteral("SELECT SchuelerId FROM jahrgangsdaten WHERE GruppeId IN (211, 212)")));
        std::vector<int> schueler;
        while (alle.next())
            schueler.push_back(alle.value(0).toInt());
        for (const int s : schueler) {
            const int jgd = s + 40000;
            Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) VALUES (%1, "
                                "%2, 192, 1, '2025-07-31')")
                     .arg(jgd)
                     .arg(s));
            Exec(QStringLiteral("INSERT INTO belegung (Id, JahrgangsdatenId, FachId, KursBezeichnung) VALUES (%1, %2, "
                                "73, 'M 6'), (%3, %2, 72, 'E 6')")
                     .arg(jgd + 10000)
                     .arg(jgd)
                     .arg(jgd + 20000));
            Exec(QStringLiteral("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (%1, %2, 32), "
                                "(%3, %4, 31)")
                     .arg(jgd + 30000)
                     .arg(jgd)
                     .arg(jgd + 40000)
                     .arg(s + 4000));
        }
        QSqlQuery bild(Db().Raw());
        bild.prepare(QStringLiteral("INSERT INTO bild (Id, Data) VALUES (1004, ?)"));
        bild.addBindValue(ExportLesenFoto());
        EXPECT_TRUE(bild.exec());
        FreeAppData();
    }
    ~ExportLesenTest() override { qunsetenv("VERKO_DATA_DIR"); }

    std::vector<TOID> Schueler(const QString& bedingung) const {
        QSqlQuery q(Db().Raw());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT SchuelerId FROM jahrgangsdaten WHERE ") + bedingung +
                           QStringLiteral(" ORDER BY SchuelerId")));
        std::vector<TOID> ids;
        while (q.next())
            ids.push_back(TOID(q.value(0).toLongLong()));
        return ids;
    }

    QByteArray Export(const std::vector<TOID>& ids) {
        const QString datei = FDir.filePath(QStringLiteral("export.xml"));
        QString meldung;
        TVerkoXMLUmgebung umgebung{FUi, FEntscheidung, FProgress};
        TVerkoXMLMapper::Write(ids, datei, meldung, true, ieaExportProgress, umgebung);
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Export abgeschlossen."))) << meldung.toStdString();
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The SELECTs of one export.
    int Selects(const std::vector<TOID>& ids) {
        FreeAppData();
        AppData();
        ClearLog();
        Export(ids);
        int anzahl = 0;
        for (const QString& zeile : SqlLog())
            if (!zeile.contains(QStringLiteral("[Params]")) &&
                zeile.contains(QStringLiteral("SELECT"), Qt::CaseInsensitive))
                ++anzahl;
        return anzahl;
    }

    // The runs of the framework's visitor groups in one export, per group ("StandardTask_Read: 3").
    QStringList Laeufe(const std::vector<TOID>& ids) {
        FreeAppData();
        AppData();
        ClearLog();
        Export(ids);
        std::map<QString, int> jeGruppe;
        for (const QString& zeile : LogOf(lsVisitor))
            if (zeile.endsWith(QStringLiteral("\" begins")))
                ++jeGruppe[zeile.section(u'"', 1, 1)];
        QStringList laeufe;
        for (const auto& [gruppe, anzahl] : jeGruppe)
            laeufe << QStringLiteral("%1: %2").arg(gruppe).arg(anzahl);
        return laeufe;
    }

    // The pupils' elements of an exchange file, in order, each as written.
    static QByteArrayList Elemente(const QByteArray& datei) {
        QByteArrayList elemente;
        QByteArray element;
        for (const QByteArray& zeile : datei.split('\n')) {
            if (zeile.startsWith("  <schueler"))
                element.clear();
            element += zeile + '\n';
            if (zeile == "  </schueler>")
                elemente << element;
        }
        return elemente;
    }

    SchulnummerOption FSchulnummer{QStringLiteral("123")};
    ScriptedUserInteraction FUi;
    ExportLesenOhneFragen FEntscheidung;
    RecordingProgress FProgress;
    QTemporaryDir FDir;
};

TEST_F(ExportLesenTest, TheFileOfAwkwardDataWithHistoryIsTheGoldenFile) {
    const std::vector<TOID> ids = Schueler(QStringLiteral("GruppeId IN (211, 212)"));
    ASSERT_EQ(ids.size(), 27u);
    const QByteArray geschrieben = Export(ids);
    const QString golden = QStringLiteral(VERKO_EXCHANGE_GOLDEN_DIR "/awkward-export.xml");
    QFile f(golden);
    // The root names the program's and the schema's versions, which move on without the data changing.
    const QByteArray erwartet = (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray())
                                    .replace("@PROGRAMMVERSION@", GetExeVersion(false).toUtf8())
                                    .replace("@DBVERSION@", Options().GetDBVersionAsString().toUtf8());
    ASSERT_FALSE(geschrieben.isEmpty());
    if (geschrieben != erwartet) {
        QFile ist(FDir.filePath(QStringLiteral("ist.xml")));
        FDir.setAutoRemove(false);
        if (ist.open(QIODevice::WriteOnly))
            ist.write(geschrieben);
        ADD_FAILURE() << "the file differs from " << golden.toStdString()
                      << "; written: " << ist.fileName().toStdString();
    }
}

// Two pupils with one earlier year, every pupil with it, and every pupil with a third year: the same statements.
TEST_F(ExportLesenTest, TheSelectsDoNotGrowWithThePupilsOrTheYears) {
    Export(Schueler(QStringLiteral("SchuelerId = 1001"))); // the versions are read once for the session
    const int zwei = Selects(Schueler(QStringLiteral("SchuelerId IN (1001, 1002)")));
    const std::vector<TOID> alle = Schueler(QStringLiteral("GruppeId IN (211, 212)"));
    const int jeder = Selects(alle);
    Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (180, '2023/24', 0)");
    Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (181, 10, 180)");
    Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (182, '5c', 5, 181)");
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) SELECT SchuelerId + 60000, "
         "SchuelerId, 182, 1, '2024-07-31' FROM jahrgangsdaten WHERE GruppeId IN (211, 212)");
    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, FachId, KursBezeichnung) SELECT Id + 10000, Id, 73, 'M 5' "
         "FROM jahrgangsdaten WHERE GruppeId = 182");
    const int dreiJahre = Selects(alle);
    EXPECT_GT(zwei, 0);
    EXPECT_EQ(jeder, zwei) << "27 pupils against 2";
    EXPECT_EQ(dreiJahre, jeder) << "three years against two";
}

// A guardian of two exported siblings and of a pupil left out, with two addresses and a contact: each sibling's copy
// carries all of that guardian's rows, and the guardian of the pupil left out brings none of its own into the file.
TEST_F(ExportLesenTest, AGuardianOfSiblingsCarriesItsRowsWithEachOfThem) {
    Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (29000, 'Geteilt', 'Wagner', 'w')");
    Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) VALUES (29000, 1, 0)");
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (29001, 1001, 29000), "
         "(29002, 1002, 29000), (29003, 1003, 29000)");
    Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (29004, 29000, 'Teilweg 1', 1, "
         "700), (29005, 29000, 'Teilweg 2', 0, 700)");
    Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe) VALUES (29006, 29000, 1, "
         "'geteilt@example.org', 0)");
    const QByteArray datei = Export(Schueler(QStringLiteral("SchuelerId IN (1001, 1002)")));
    ASSERT_FALSE(datei.isEmpty());
    const struct {
        const char* Text;
        int Anzahl;
    } erwartet[] = {
        {"<rufname>Geteilt</rufname>", 2},
        {"<strasse>Teilweg 1</strasse>", 2},
        {"<strasse>Teilweg 2</strasse>", 2},
        {"<text>geteilt@example.org</text>", 2},
        {"<text>05141 1001</text>", 1},
        {"<text>05141 1002</text>", 1},
        {"<text>05141 1003</text>", 0}, // the guardian of the pupil left out
    };
    for (const auto& e : erwartet)
        EXPECT_EQ(datei.count(e.Text), e.Anzahl) << e.Text;
}

// Three hundred pupils more, each with a guardian of its own with two contacts and one shared with a sibling (pupils
// 2 and 3 share one, 4 and 5 ..., so that a pair spans the first block's end), with addresses: an export of them all
// reads the blocks after the first ahead, and writes each pupil as exports of at most a hundred at a time do, which
// read nothing ahead.
TEST_F(ExportLesenTest, AnExportOfSeveralBlocksReadsThemAheadAndWritesWhatExportsOfOneBlockWrite) {
    Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) SELECT 60000 + seq, CONCAT('Kind', seq), "
         "CONCAT('Reihe', seq DIV 2), IF(seq % 2, 'm', 'w') FROM seq_1_to_300");
    Exec("INSERT INTO schueler (Id) SELECT 60000 + seq FROM seq_1_to_300");
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) SELECT 61000 + seq, 60000 + seq, 212, 0 "
         "FROM seq_1_to_300");
    Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) SELECT 70000 + seq, CONCAT('Geteilt', seq), "
         "CONCAT('Reihe', seq), 'w' FROM seq_0_to_150");
    Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) SELECT 80000 + seq, CONCAT('Eigen', seq), "
         "CONCAT('Reihe', seq DIV 2), 'm' FROM seq_1_to_300");
    Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) SELECT 70000 + seq, 1, 0 FROM seq_0_to_150");
    Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) SELECT 80000 + seq, seq % 2, 1 "
         "FROM seq_1_to_300");
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) SELECT 62000 + seq, 60000 + seq, "
         "70000 + seq DIV 2 FROM seq_1_to_300");
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) SELECT 63000 + seq, 60000 + seq, "
         "80000 + seq FROM seq_1_to_300");
    Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) SELECT 64000 + seq, 60000 + seq, "
         "CONCAT('Kinderweg ', seq), 1, 700 FROM seq_1_to_300");
    Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) SELECT 65000 + seq, 70000 + seq, "
         "CONCAT('Elternweg ', seq), 1, 700 FROM seq_0_to_150");
    Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe) SELECT 66000 + seq, 80000 + seq, 0, "
         "CONCAT('0511 ', seq), 1 FROM seq_1_to_300");
    Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe) SELECT 67000 + seq, 80000 + seq, 1, "
         "CONCAT('e', seq, '@example.org'), 0 FROM seq_1_to_300");
    const std::vector<TOID> ids = Schueler(QStringLiteral("GruppeId IN (211, 212)"));
    ASSERT_EQ(ids.size(), 327u);

    const std::uint64_t vorher = TSqlVorauslesen::Genommen();
    const QByteArrayList ganz = Elemente(Export(ids));
    EXPECT_GT(TSqlVorauslesen::Genommen(), vorher) << "no block was read ahead";
    const std::uint64_t nachher = TSqlVorauslesen::Genommen();
    QByteArrayList stueckweise;
    for (std::size_t von = 0; von < ids.size(); von += 100)
        stueckweise << Elemente(Export(
            std::vector<TOID>(ids.begin() + qsizetype(von), ids.begin() + qsizetype(std::min(ids.size(), von + 100)))));
    EXPECT_EQ(TSqlVorauslesen::Genommen(), nachher) << "an export of one block read ahead";
    ASSERT_EQ(ganz.size(), 327);
    ASSERT_EQ(stueckweise.size(), 327);
    for (int i = 0; i < ganz.size(); ++i)
        ASSERT_EQ(ganz[i], stueckweise[i]) << "pupil " << i + 1;
    EXPECT_EQ(ganz.join().count("<rufname>Geteilt"), 300);
    EXPECT_EQ(ganz.join().count("<text>0511 "), 300);
}

// A pupil given twice is written twice, each time with its records, enrolments and guardians once, as alone.
TEST_F(ExportLesenTest, APupilGivenTwiceIsWrittenTwiceAsItIsAlone) {
    const QByteArrayList allein = Elemente(Export({TOID(1001)}));
    const QByteArrayList zweimal = Elemente(Export({TOID(1001), TOID(1002), TOID(1001)}));
    ASSERT_EQ(allein.size(), 1);
    ASSERT_EQ(zweimal.size(), 3);
    EXPECT_EQ(zweimal[0], allein[0]);
    EXPECT_EQ(zweimal[2], allein[0]);
    EXPECT_EQ(allein[0].count("<jahrgangsdaten>"), 2) << "this year's record and last year's";
}

// Two pupils against every pupil, each with guardians and a photo or none: the visitor groups run as often, so
// that nothing below the pupils is read or looked at one object at a time.
TEST_F(ExportLesenTest, TheVisitorRunsDoNotGrowWithThePupils) {
    Export(Schueler(QStringLiteral("SchuelerId = 1001"))); // the versions are read once for the session
    const QStringList zwei = Laeufe(Schueler(QStringLiteral("SchuelerId IN (1001, 1002)")));
    const QStringList jeder = Laeufe(Schueler(QStringLiteral("GruppeId IN (211, 212)")));
    EXPECT_FALSE(zwei.isEmpty());
    EXPECT_EQ(jeder, zwei) << "27 pupils against 2";
}

} // namespace
} // namespace verko::test
