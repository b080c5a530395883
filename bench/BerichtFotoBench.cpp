// Peak memory of 2,000 certificates with a passport photo each, prepared into the page model, against the baseline
// of reading the same 2,000 rows with their photos once. The page model keeps each photo as its JPEG bytes (shared
// with the row) and decodes it only while a page is painted; the target is a peak under 150 MB.
//
// Needs a running test server (its template database is copied for the fixture):
//   bash tests/support/testdb.sh start /tmp/benchdb /work/main
//   cmake --build build --target bericht_foto_bench
//   export QT_QPA_PLATFORM=offscreen VERKO_TEST_DB_INFO=/tmp/benchdb/conn.env VERKO_DATA_DIR=xsd
//   build/bench/bericht_foto_bench
//   bash tests/support/testdb.sh stop /tmp/benchdb
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "reports/BerichtEngine.h"
#include "reports/PagePainter.h"
#include "support/TestDatabase.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kSchueler = 2000;

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// A passport photo of 300 x 400 pixels with some noise, so that every JPEG differs and none is tiny.
QByteArray Foto(int nummer) {
    QImage bild(300, 400, QImage::Format_RGB32);
    QRandomGenerator zufall{quint32(nummer)};
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            bild.setPixel(x, y, qRgb(120 + int(zufall.bounded(40)), 90 + (x + nummer) % 60, 80 + y % 50));
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "JPG", 75);
    return bytes;
}

qint64 Fixture(TSqlConnection& connection) {
    TSqlQuery q(connection);
    q.SetSQL(QStringLiteral("CREATE TABLE urkunde (Nr int, Name varchar(40), Foto mediumblob)"));
    q.ExecSQL();
    qint64 bytes = 0;
    q.SetSQL(QStringLiteral("INSERT INTO urkunde VALUES (:Nr, :Name, :Foto)"));
    for (int i = 0; i < kSchueler; ++i) {
        const QByteArray foto = Foto(i);
        bytes += foto.size();
        q.SetParamAsInteger(QStringLiteral("Nr"), i);
        q.SetParamAsString(QStringLiteral("Name"), QStringLiteral("Schüler %1").arg(i));
        q.SetParamAsBlob(QStringLiteral("Foto"), foto);
        q.ExecSQL();
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    try {
        verko::test::TestDatabase db;
        TSqlConnection connection;
        connection.Open(verko::test::SqlParamsFor(db));
        const qint64 fotoBytes = Fixture(connection);
        const double start = PeakMb();

        // Baseline: the rows with their photos, read once and held.
        double baseline = 0;
        {
            TSqlQuery query(connection);
            query.SetSQL(QStringLiteral("SELECT * FROM urkunde ORDER BY Nr"));
            query.Open();
            std::vector<QByteArray> fotos;
            for (; !query.Eof(); query.Next())
                fotos.push_back(query.FieldAsBlob(QStringLiteral("Foto")));
            baseline = PeakMb();
        }

        const QByteArray xml =
            QStringLiteral(
                "<?xml version=\"1.0\"?><bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\"><seite/>"
                "<datenmenge name=\"U\">SELECT * FROM urkunde ORDER BY Nr</datenmenge><stammdaten daten=\"U\"><zeile "
                "hoehe=\"250\" neueseite=\"true\"><text x=\"0\" y=\"0\" breite=\"150\" hoehe=\"10\" groesse=\"16\">"
                "Urkunde für [U.Name]</text><bild x=\"140\" y=\"20\" breite=\"35\" hoehe=\"45\" feld=\"U.Foto\"/>"
                "<text x=\"0\" y=\"80\" breite=\"170\" hoehe=\"40\" umbruch=\"true\">[U.Name] hat im Schuljahr mit "
                "Erfolg teilgenommen.</text></zeile></stammdaten><seitenfuss hoehe=\"6\"><text x=\"0\" y=\"0\" "
                "breite=\"190\" hoehe=\"5\" ausrichtung=\"rechts\">Seite [Page]/[TotalPages]</text></seitenfuss>"
                "</bericht>")
                .toUtf8();
        const TReportTemplate vorlage = TReportTemplate::LoadFromBytes(xml, QStringLiteral("Urkunde.fr3"));
        TReportEngine engine(connection);
        TPageModel model;
        engine.Prepare(vorlage, model);
        // One page painted, as the preview does: its photo is decoded for that painting only.
        QImage seite(827, 1170, QImage::Format_RGB32);
        QPainter painter(&seite);
        TPagePainter::Paint(painter, model.Page(kSchueler - 1), model.Dpi(), 100.0 / model.Dpi());
        painter.end();
        const double peak = PeakMb();

        std::printf("photos: %d, %.1f MB as JPEG\n", kSchueler, double(fotoBytes) / 1048576.0);
        std::printf("pages prepared: %d\n", model.Count());
        std::printf("peak before reading: %.1f MB\n", start);
        std::printf("baseline (rows with photos read once): peak %.1f MB\n", baseline);
        std::printf("certificates prepared: peak %.1f MB (x%.2f of the baseline), target under 150 MB: %s\n", peak,
                    peak / baseline, peak < 150 ? "met" : "MISSED");
        return peak < 150 ? 0 : 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
