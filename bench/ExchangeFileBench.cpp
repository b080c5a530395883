// The exchange file of the shared benchmark school (BenchSchule.h: 500, 2,000 and 8,000 pupils, and 2,000 with ten
// years kept), all pupils of the current year: the export through the mapper with output validation as the main
// window's export runs it, and the import of that file into the database emptied of its pupils and guardians.
//
// Baselines. Export: one set-based SELECT per table of the rows the file holds (persons with photos, pupils,
// guardian links, guardians, addresses, contacts, procedures, year records with groups, enrolments with courses,
// special needs) over the same pupils, keyed by a temporary table of their ids, every value fetched, on one
// connection; plus writing a file of the export's size to disk (flushed). Import: a plain libxml2 parse of the
// same file, plus multi-row INSERTs of the same rows (those the export's baseline reads) into empty copies of the
// tables, on one connection. The goals: each road at most 3 times its baseline, peak memory (VmHWM, reset before
// each road) of the export and of the import at most 150 MB at 8,000 pupils, growth at most 1.15 per four times the pupils, ten years
// at most 1.2 times one.
//
// Needs a running test server (its template database is copied for each size); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target exchange_file_bench
//   build/bench/exchange_file_bench [--import | --export] [size ...]
// "--import" measures only the import: the file is exported once, untimed, and imported three times (the median
// counts), each into the database emptied of its pupils and guardians again. "--export": the export side only.
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchAnmeldung.h"
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "persistence/MySQLTestSupport.h"
#include "persistence/RegVisitors.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlField>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <libxml/parser.h>
#include <malloc.h>
#include <stdexcept>
#include <unistd.h>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

class TSchreibrecht : public IRechteProvider {
public:
    bool HatRecht(int recht) const override { return recht == 3; }
};

class TKeineKonflikte : public IImportEntscheidung {
public:
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler&, const TXMLSchueler&) override { return vbUeberspringen; }
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten&) override { return jdUeberspringen; }
};

// The peak resident memory since the last reset, in MB; the reset makes the next peak the next road's own.
double SpitzeMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith("VmHWM:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void SpitzeZuruecksetzen() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The tables of the pupils' rows: name, and the condition over the temporary table `ids` (pupils) and `vs`
// (their guardians).
struct TTabelle {
    const char* Name;
    const char* Select;
};
const TTabelle kTabellen[] = {
    {"person", "SELECT p.* FROM person p WHERE p.Id IN (SELECT Id FROM ids) OR p.Id IN (SELECT Id FROM vs)"},
    {"bild", "SELECT b.* FROM bild b WHERE b.Id IN (SELECT Id FROM ids) OR b.Id IN (SELECT Id FROM vs)"},
    {"schueler", "SELECT s.* FROM schueler s JOIN ids ON ids.Id = s.Id"},
    {"schuelerverantwortlicher", "SELECT sv.* FROM schuelerverantwortlicher sv JOIN ids ON ids.Id = sv.SchuelerId"},
    {"verantwortlicher", "SELECT v.* FROM verantwortlicher v JOIN vs ON vs.Id = v.Id"},
    {"adresse", "SELECT a.* FROM adresse a WHERE a.PersonId IN (SELECT Id FROM ids) OR a.PersonId IN (SELECT Id FROM "
                "vs)"},
    {"kontakt", "SELECT k.* FROM kontakt k WHERE k.PersonId IN (SELECT Id FROM ids) OR k.PersonId IN (SELECT Id FROM "
                "vs)"},
    {"befristetervorgang", "SELECT b.* FROM befristetervorgang b JOIN ids ON ids.Id = b.SchuelerId"},
    {"jahrgangsdaten", "SELECT j.* FROM jahrgangsdaten j JOIN ids ON ids.Id = j.SchuelerId LEFT JOIN gruppe g ON g.Id "
                       "= j.GruppeId LEFT JOIN schulgliederung sg ON sg.Id = g.SchulgliederungId"},
    {"belegung", "SELECT b.* FROM belegung b JOIN jahrgangsdaten j ON j.Id = b.JahrgangsdatenId JOIN ids ON ids.Id = "
                 "j.SchuelerId LEFT JOIN kurs k ON k.Id = b.KursId"},
    {"jgdsonderpaed", "SELECT x.* FROM jgdsonderpaed x JOIN jahrgangsdaten j ON j.Id = x.JahrgangsdatenID JOIN ids "
                      "ON ids.Id = j.SchuelerId"},
};

// The temporary tables of the pupils' and their guardians' ids on the connection.
void Ids(TSqlConnection& connection, const QVector<int>& schueler) {
    TSqlQuery query(connection);
    query.SetSQL(QStringLiteral("CREATE TEMPORARY TABLE ids (Id INT PRIMARY KEY)"));
    query.ExecSQL();
    for (qsizetype von = 0; von < schueler.size(); von += 1000) {
        QStringList zeilen;
        for (qsizetype i = von; i < std::min(schueler.size(), von + 1000); ++i)
            zeilen << QStringLiteral("(%1)").arg(schueler[i]);
        query.SetSQL(QStringLiteral("INSERT INTO ids VALUES ") + zeilen.join(QLatin1Char(',')));
        query.ExecSQL();
    }
    query.SetSQL(QStringLiteral("CREATE TEMPORARY TABLE vs (Id INT PRIMARY KEY) SELECT DISTINCT sv.VerantwortlicherId "
                                "AS Id FROM schuelerverantwortlicher sv JOIN ids ON ids.Id = sv.SchuelerId"));
    query.ExecSQL();
}

// The export's baseline: the SELECTs (every value fetched), then a file of the export's size written and flushed.
double LeseBaseline(const TSqlConnectionParams& params, const QVector<int>& schueler, qint64 groesse,
                    const QString& datei) {
    TSqlConnection connection;
    connection.Open(params);
    Ids(connection, schueler);
    const auto start = Clock::now();
    for (const TTabelle& t : kTabellen) {
        TSqlQuery query(connection);
        query.SetSQL(QString::fromLatin1(t.Select));
        query.Open();
        for (; !query.Eof(); query.Next())
            for (int i = 0; i < query.FieldCount(); ++i)
                (void)query.FieldRefByIndex(i);
    }
    const int fd = ::open(QFile::encodeName(datei).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const QByteArray block(64 * 1024, 'x');
    for (qint64 geschrieben = 0; fd >= 0 && geschrieben < groesse; geschrieben += block.size())
        if (::write(fd, block.constData(), size_t(std::min<qint64>(block.size(), groesse - geschrieben))) < 0)
            break;
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return Seit(start);
}

// The rows of the pupils' tables as multi-row INSERT statements into the copies "x_<table>".
QStringList Einfuegungen(const TSqlConnectionParams& params, const QVector<int>& schueler) {
    TSqlConnection connection;
    connection.Open(params);
    Ids(connection, schueler);
    QStringList statements;
    for (const TTabelle& t : kTabellen) {
        TSqlQuery query(connection);
        query.SetSQL(QString::fromLatin1(t.Select));
        query.Open();
        QStringList zeilen;
        const auto senden = [&] {
            if (!zeilen.isEmpty())
                statements << QStringLiteral("INSERT INTO x_%1 VALUES ").arg(QLatin1String(t.Name)) +
                                  zeilen.join(QLatin1Char(','));
            zeilen.clear();
        };
        for (; !query.Eof(); query.Next()) {
            QStringList werte;
            for (int i = 0; i < query.FieldCount(); ++i) {
                const QVariant& wert = query.FieldRefByIndex(i);
                QSqlField feld(QString(), wert.metaType());
                feld.setValue(wert);
                werte << connection.Driver()->formatValue(feld);
            }
            zeilen << QLatin1Char('(') + werte.join(QLatin1Char(',')) + QLatin1Char(')');
            if (zeilen.size() == 1000)
                senden();
        }
        senden();
    }
    return statements;
}

// The import's baseline: the file parsed by libxml2, then the INSERTs into emptied copies of the tables.
double ImportBaseline(const TSqlConnectionParams& params, const QString& datei, const QStringList& einfuegungen) {
    TSqlConnection connection;
    connection.Open(params);
    TSqlQuery query(connection);
    for (const TTabelle& t : kTabellen) {
        query.SetSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS x_%1 LIKE %1").arg(QLatin1String(t.Name)));
        query.ExecSQL();
        query.SetSQL(QStringLiteral("DELETE FROM x_%1").arg(QLatin1String(t.Name)));
        query.ExecSQL();
    }
    query.SetSQL(QLatin1String(verko::bench::kPurgeAbwarten));
    query.ExecSQL();
    const auto start = Clock::now();
    const QByteArray name = QFile::encodeName(datei);
    xmlDocPtr doc = xmlReadFile(name.constData(), nullptr, XML_PARSE_NONET);
    xmlFreeDoc(doc);
    for (const QString& sql : einfuegungen) {
        query.SetSQL(sql);
        query.ExecSQL();
    }
    return Seit(start);
}

// The pupils and guardians with everything stored of them, so that an import finds none of them.
void PersonenLeeren(const verko::test::TestDatabase& db) {
    db.Exec(QStringLiteral("CREATE TEMPORARY TABLE weg (Id INT PRIMARY KEY) SELECT Id FROM schueler UNION SELECT Id "
                           "FROM verantwortlicher"));
    for (const char* sql :
         {"DELETE FROM belegung WHERE JahrgangsdatenId IN (SELECT Id FROM jahrgangsdaten WHERE SchuelerId IN (SELECT "
          "Id FROM weg))",
          "DELETE FROM jgdsonderpaed WHERE JahrgangsdatenID IN (SELECT Id FROM jahrgangsdaten WHERE SchuelerId IN "
          "(SELECT Id FROM weg))",
          "DELETE FROM jahrgangsdaten WHERE SchuelerId IN (SELECT Id FROM weg)",
          "DELETE FROM befristetervorgang WHERE SchuelerId IN (SELECT Id FROM weg)",
          "DELETE FROM attributwert WHERE SchuelerId IN (SELECT Id FROM weg)", "DELETE FROM schuelerverantwortlicher",
          "DELETE FROM adresse WHERE PersonId IN (SELECT Id FROM weg)",
          "DELETE FROM kontakt WHERE PersonId IN (SELECT Id FROM weg)",
          "DELETE FROM bild WHERE Id IN (SELECT Id FROM weg)", "DELETE FROM schueler", "DELETE FROM verantwortlicher",
          "DELETE FROM ident", "DELETE FROM person WHERE Id IN (SELECT Id FROM weg)", "DROP TEMPORARY TABLE weg",
          verko::bench::kPurgeAbwarten})
        db.Exec(QString::fromLatin1(sql));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kLaeufe = 3;
    TSchreibrecht rechte;
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("schueler.xml"));
    const QString baselineDatei = dir.filePath(QStringLiteral("baseline.bin"));
    verko::bench::TWachstum exportWachstum(QStringLiteral("export of the current year's pupils (goal <= 3x baseline)"));
    verko::bench::TWachstum importWachstum(QStringLiteral("import of that file (goal <= 3x baseline)"));
    QStringList speicher;
    // Arguments name the sizes to run ("2000", "2000x10"); none: all four. "--import" and "--export" run one side.
    QStringList nur = app.arguments().mid(1);
    const bool nurImport = nur.removeAll(QStringLiteral("--import")) > 0;
    const bool nurExport = nur.removeAll(QStringLiteral("--export")) > 0;
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            if (!nur.isEmpty() && !nur.contains(groesse.Name()))
                continue;
            // What the last size freed goes back to the system, so that the next peak is the next size's own.
            malloc_trim(0);
            verko::test::MySQLTestDatabase db;
            const verko::bench::TBenchSchule schule = verko::bench::BaueSchule(db.Db(), groesse);
            verko::bench::OptionenAufTestdatenbank(db.Db());
            RegisterVisitors();
            SetRechteProvider(&rechte);
            const TSqlConnectionParams params = verko::test::SqlParamsFor(db.Db());
            std::vector<TOID> ids;
            for (const int id : schule.SchuelerAktuell)
                ids.push_back(TOID(id));

            std::vector<double> schreiben, lesen;
            double spitze = 0;
            for (int lauf = 0; lauf < (nurImport ? 1 : kLaeufe); ++lauf) {
                FreeAppData();
                verko::test::ScriptedUserInteraction ui;
                TKeineKonflikte entscheidung;
                TNoExportProgress progress;
                TVerkoXMLUmgebung umgebung{ui, entscheidung, progress};
                QString meldung;
                SpitzeZuruecksetzen();
                const double vorher = SpitzeMB();
                const auto start = Clock::now();
                TVerkoXMLMapper::Write(ids, datei, meldung, true, ieaExportNoProgress, umgebung);
                schreiben.push_back(Seit(start));
                spitze = std::max(spitze, SpitzeMB() - vorher);
                if (meldung.isEmpty())
                    throw std::runtime_error("the export failed: " + ui.Transcript().toStdString());
                if (nurImport)
                    break;
                lesen.push_back(LeseBaseline(params, schule.SchuelerAktuell, QFileInfo(datei).size(), baselineDatei));
            }
            if (!nurImport)
                exportWachstum.Messung(groesse, Median(schreiben), Median(lesen));
            speicher << QStringLiteral("  %1: export peak %2 MB above the %3 MB before it, file %4 MB")
                            .arg(groesse.Name())
                            .arg(spitze, 0, 'f', 1)
                            .arg(SpitzeMB(), 0, 'f', 1)
                            .arg(double(QFileInfo(datei).size()) / 1e6, 0, 'f', 1);
            if (!nurImport)
                std::printf("%s: export %.1f ms (baseline %.1f ms), peak +%.1f MB\n", qPrintable(groesse.Name()),
                            1000 * Median(schreiben), 1000 * Median(lesen), spitze);
            std::fflush(stdout);
            if (nurExport) {
                FreeAppData();
                SetRechteProvider(nullptr);
                continue;
            }

            const QStringList einfuegungen = Einfuegungen(params, schule.SchuelerAktuell);
            std::vector<double> importe, basen;
            double importSpitze = 0;
            double vorImport = 0;
            for (int lauf = 0; lauf < (nurImport ? kLaeufe : 1); ++lauf) {
                basen.push_back(ImportBaseline(params, datei, einfuegungen));
                PersonenLeeren(db.Db());
                FreeAppData();
                verko::test::ScriptedUserInteraction ui;
                TKeineKonflikte entscheidung;
                TNoExportProgress progress;
                TVerkoXMLUmgebung umgebung{ui, entscheidung, progress};
                malloc_trim(0);
                SpitzeZuruecksetzen();
                vorImport = SpitzeMB();
                const auto start = Clock::now();
                TVerkoXMLMapper::Read(nullptr, datei, umgebung);
                importe.push_back(Seit(start));
                importSpitze = std::max(importSpitze, SpitzeMB() - vorImport);
                if (db.Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM schueler")).toInt() != int(ids.size()))
                    throw std::runtime_error("the import did not store every pupil: " + ui.Transcript().toStdString());
            }
            speicher << QStringLiteral("  %1: import peak %2 MB above the %3 MB before it")
                            .arg(groesse.Name())
                            .arg(importSpitze, 0, 'f', 1)
                            .arg(vorImport, 0, 'f', 1);
            importWachstum.Messung(groesse, Median(importe), Median(basen));
            std::printf("%s: import %.1f ms (baseline %.1f ms)\n", qPrintable(groesse.Name()), 1000 * Median(importe),
                        1000 * Median(basen));
            std::fflush(stdout);
            FreeAppData();
            SetRechteProvider(nullptr);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!nurImport)
        exportWachstum.Drucken();
    std::printf("%s\n", qPrintable(speicher.join(QLatin1Char('\n'))));
    if (!nurExport)
        importWachstum.Drucken();
    return 0;
}
