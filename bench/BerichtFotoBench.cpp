// Certificates with the pupil's passport photo (600x800 JPEG) for every pupil of the current year, prepared into the
// page model, on the shared benchmark school at its four sizes (500, 2,000 and 8,000 pupils, 2,000 with ten years
// kept). Baseline: the same rows with their photos read once and held. Per size the time of both and the peak memory
// (VmHWM, reset before each measurement) of both. The engine reads the rows one at a time and puts each photo's JPEG
// bytes into the report's temporary picture file as it comes; the pages keep their place there and a page's photo is
// read back and decoded only while it is painted. The goal is a peak under 150 MB for 2,000 certificates. A size as
// the argument ("2000", "2000x10") runs that size alone.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target bericht_foto_bench
//   build/bench/bericht_foto_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "reports/BerichtEngine.h"
#include "reports/PagePainter.h"
#include "support/TestDatabase.h"

#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstdio>
#include <malloc.h>
#include <stdexcept>
#include <vector>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

constexpr double kZielMb = 150;

// The high-water mark of the resident memory starts again from the current size, once the heap has given back
// what the previous run freed.
void PeakZuruecksetzen() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        throw std::runtime_error("cannot reset the peak memory (/proc/self/clear_refs)");
}

// VmHWM or VmRSS of /proc/self/status in MB.
double StatusMb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read /proc/self/status");
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    throw std::runtime_error("no memory figure in /proc/self/status");
}

// The current year's pupils with their photos, in the certificates' order.
QString ZeilenSql(int jahr) {
    return QStringLiteral("SELECT p.Id, p.Rufname, p.Nachname, b.Data AS Foto FROM jahrgangsdaten ja INNER JOIN gruppe "
                          "g ON (g.Id = ja.GruppeId) INNER JOIN schulgliederung sg ON (sg.Id = g.SchulgliederungId) "
                          "INNER JOIN person p ON (p.Id = ja.SchuelerId) LEFT OUTER JOIN bild b ON (b.Id = p.Id) "
                          "WHERE sg.SchuljahrId = %1 ORDER BY p.Nachname, p.Id")
        .arg(jahr);
}

struct TLauf {
    double Sekunden = 0;
    double PeakMb = 0;
};

TLauf Baseline(TSqlConnection& connection, int jahr, int schueler, qint64& fotoBytes) {
    PeakZuruecksetzen();
    const auto start = Clock::now();
    TSqlQuery query(connection);
    query.SetSQL(ZeilenSql(jahr));
    query.Open();
    std::vector<QByteArray> fotos;
    for (; !query.Eof(); query.Next())
        fotos.push_back(query.FieldAsBlob(QStringLiteral("Foto")));
    TLauf lauf{Seit(start), StatusMb("VmHWM:")};
    if (int(fotos.size()) != schueler)
        throw std::runtime_error("the baseline did not read the current year's pupils");
    fotoBytes = 0;
    for (const QByteArray& foto : fotos)
        fotoBytes += foto.size();
    return lauf;
}

TLauf Urkunden(TSqlConnection& connection, const TReportTemplate& vorlage, int schueler) {
    PeakZuruecksetzen();
    const auto start = Clock::now();
    TReportEngine engine(connection);
    TPageModel model;
    engine.Prepare(vorlage, model);
    // One page painted, as the preview does: its photo is read back and decoded for that painting only.
    QImage seite(827, 1170, QImage::Format_RGB32);
    QPainter painter(&seite);
    TPagePainter::Paint(painter, model.Page(model.Count() - 1), model.Dpi(), 100.0 / model.Dpi());
    painter.end();
    TLauf lauf{Seit(start), StatusMb("VmHWM:")};
    if (model.Count() != schueler)
        throw std::runtime_error("not one page per pupil");
    return lauf;
}

TReportTemplate Vorlage(int jahr) {
    const QByteArray xml =
        (QStringLiteral(
             "<?xml version=\"1.0\"?><bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\"><seite/>"
             "<datenmenge name=\"U\">") +
         ZeilenSql(jahr).toHtmlEscaped() +
         QStringLiteral(
             "</datenmenge><stammdaten daten=\"U\"><zeile hoehe=\"250\" neueseite=\"true\"><text x=\"0\" y=\"0\" "
             "breite=\"150\" hoehe=\"10\" groesse=\"16\">Urkunde für [U.Rufname] [U.Nachname]</text><bild x=\"140\" "
             "y=\"20\" breite=\"35\" hoehe=\"45\" feld=\"U.Foto\"/><text x=\"0\" y=\"80\" breite=\"170\" "
             "hoehe=\"40\" umbruch=\"true\">[U.Rufname] hat im Schuljahr mit Erfolg teilgenommen.</text></zeile>"
             "</stammdaten><seitenfuss hoehe=\"6\"><text x=\"0\" y=\"0\" breite=\"190\" hoehe=\"5\" "
             "ausrichtung=\"rechts\">Seite [Page]/[TotalPages]</text></seitenfuss></bericht>"))
            .toUtf8();
    return TReportTemplate::LoadFromBytes(xml, QStringLiteral("Urkunde.fr3"));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QGuiApplication app(argc, argv);
    constexpr int kLaeufe = 3;
    verko::bench::TWachstum wachstum(QStringLiteral("certificates with a photo each, prepared"));
    struct TSpeicher {
        QString Groesse;
        double FotoMb, VorherMb, BasisMb, UrkundenMb;
    };
    std::vector<TSpeicher> speicher;
    bool zielErreicht = true;
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            // A size named as the argument ("2000", "2000x10") runs alone.
            if (argc > 1 && groesse.Name() != QString::fromLocal8Bit(argv[1]))
                continue;
            verko::test::TestDatabase db;
            verko::bench::TBenchOptionen optionen;
            optionen.Fotos = true;
            const verko::bench::TBenchSchule schule = verko::bench::BaueSchule(db, groesse, optionen);
            TSqlConnection connection;
            connection.Open(verko::test::SqlParamsFor(db));
            const int jahr = schule.Schuljahre.last();
            const TReportTemplate vorlage = Vorlage(jahr);
            std::vector<double> zeiten, basis, peaks, basisPeaks;
            qint64 fotoBytes = 0;
            malloc_trim(0);
            const double vorher = StatusMb("VmRSS:");
            for (int lauf = 0; lauf < kLaeufe; ++lauf) {
                const TLauf b = Baseline(connection, jahr, int(schule.SchuelerAktuell.size()), fotoBytes);
                basis.push_back(b.Sekunden);
                basisPeaks.push_back(b.PeakMb);
                const TLauf u = Urkunden(connection, vorlage, int(schule.SchuelerAktuell.size()));
                zeiten.push_back(u.Sekunden);
                peaks.push_back(u.PeakMb);
            }
            wachstum.Messung(groesse, Median(zeiten), Median(basis));
            speicher.push_back(
                {groesse.Name(), double(fotoBytes) / 1048576.0, vorher, Median(basisPeaks), Median(peaks)});
            if (groesse.Schueler == 2000 && Median(peaks) >= kZielMb)
                zielErreicht = false;
            std::printf("%s: %.0f ms (baseline %.0f ms), peak %.1f MB (baseline %.1f MB), photos %.1f MB\n",
                        qPrintable(groesse.Name()), 1000 * Median(zeiten), 1000 * Median(basis), Median(peaks),
                        Median(basisPeaks), double(fotoBytes) / 1048576.0);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    wachstum.Drucken();
    std::printf("\npeak memory (VmHWM) [MB], goal under %.0f MB for 2,000 certificates\n", kZielMb);
    std::printf("  %-9s %10s %10s %10s %12s %8s\n", "size", "photos", "before", "baseline", "certificates", "ratio");
    for (const TSpeicher& s : speicher)
        std::printf("  %-9s %10.1f %10.1f %10.1f %12.1f %8.2f\n", qPrintable(s.Groesse), s.FotoMb, s.VorherMb,
                    s.BasisMb, s.UrkundenMb, s.UrkundenMb / s.BasisMb);
    std::printf("  goal at 2000: %s\n", zielErreicht ? "met" : "MISSED");
    return zielErreicht ? 0 : 2;
}
