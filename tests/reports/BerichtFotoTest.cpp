// Letters with a photo per row prepared on the test server: the prepared pages keep the large photos in a private
// temporary file that goes with the pages, paint exactly as the stored photos do, need no more memory for more
// photos, and a file that cannot take them fails the report with the field and the row named.
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "reports/BerichtEngine.h"
#include "reports/PagePainter.h"
#include "support/TestDatabase.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <csignal>
#include <malloc.h>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace verko::test;

namespace {

// An image of random pixels (it does not compress) in the given format.
QByteArray Rauschen(int breite, int hoehe, const char* format, quint32 saat) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    QRandomGenerator zufall(saat);
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x)
            bild.setPixel(x, y, zufall.generate() | 0xff000000u);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, format, 95);
    return bytes;
}

// VmHWM or VmRSS of the process in bytes.
qint64 StatusBytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// The high-water mark of the resident memory starts again from the current size.
bool PeakZuruecksetzen() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

class BerichtFotoTest : public ::testing::Test {
protected:
    void SetUp() override {
        FConnection.Open(SqlParamsFor(FDb));
        Exec(QStringLiteral("CREATE TEMPORARY TABLE urkunde (Id int PRIMARY KEY, Name varchar(20), Foto longblob)"));
        // The spill files of the test go to a folder of its own.
        ASSERT_TRUE(FTemp.isValid());
        FAlterTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", FTemp.path().toLocal8Bit());
    }

    void TearDown() override { qputenv("TMPDIR", FAlterTemp); }

    void Exec(const QString& sql) {
        TSqlQuery q(FConnection);
        q.SetSQL(sql);
        q.ExecSQL();
    }

    void Zeile(int id, const std::optional<QByteArray>& foto) {
        TSqlQuery q(FConnection);
        q.SetSQL(QStringLiteral("INSERT INTO urkunde (Id, Name, Foto) VALUES (:Id, :Name, :Foto)"));
        q.SetParam(QStringLiteral("Id"), id);
        q.SetParamAsString(QStringLiteral("Name"), QStringLiteral("Kind %1").arg(id));
        if (foto)
            q.SetParamAsBlob(QStringLiteral("Foto"), *foto);
        else
            q.SetParamIsNull(QStringLiteral("Foto"));
        q.ExecSQL();
    }

    // The rows 2 .. count as copies of row 1, made on the server.
    void Kopien(int count) {
        Exec(QStringLiteral("INSERT INTO urkunde (Id, Name, Foto) WITH RECURSIVE r(i) AS (SELECT 2 UNION ALL SELECT "
                            "i + 1 FROM r WHERE i < %1) SELECT i, CONCAT('Kind ', i), (SELECT Foto FROM urkunde WHERE "
                            "Id = 1) FROM r")
                 .arg(count));
    }

    std::map<int, QByteArray> GespeicherteFotos() {
        std::map<int, QByteArray> fotos;
        TSqlQuery q(FConnection);
        q.SetSQL(QStringLiteral("SELECT Id, Foto FROM urkunde ORDER BY Id"));
        q.Open();
        for (; !q.Eof(); q.Next())
            fotos[int(q.FieldAsInteger(QStringLiteral("Id")))] = q.FieldAsBlob(QStringLiteral("Foto"));
        return fotos;
    }

    // One letter per row: its name and photo.
    static TReportTemplate Vorlage() {
        return TReportTemplate::LoadFromBytes(
            QByteArrayLiteral(
                "<?xml version=\"1.0\"?><bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\"><seite/>"
                "<datenmenge name=\"U\">SELECT Id, Name, Foto FROM urkunde ORDER BY Id</datenmenge><stammdaten "
                "daten=\"U\"><zeile hoehe=\"250\" neueseite=\"true\"><text x=\"0\" y=\"0\" breite=\"150\" "
                "hoehe=\"10\">Urkunde für [U.Name] ([LENGTH(U.Foto)])</text><bild x=\"140\" y=\"20\" breite=\"35\" hoehe=\"45\" "
                "feld=\"U.Foto\"/></zeile></stammdaten></bericht>"),
            QStringLiteral("Urkunde.fr3"));
    }

    TReportEngine Engine() {
        TReportEngine engine(FConnection);
        engine.Dpi = 150;
        return engine;
    }

    static QImage Gemalt(const TPage& seite, double dpi) {
        QImage bild(620, 877, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter painter(&bild);
        TPagePainter::Paint(painter, seite, dpi, 0.5);
        painter.end();
        return bild;
    }

    // What the temporary folder holds, folders and their files.
    QStringList TempDateien() const {
        QStringList namen;
        QDirIterator it(FTemp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            namen << QDir(FTemp.path()).relativeFilePath(it.next());
        return namen;
    }

    static unsigned Modus(const QString& pfad) {
        struct stat status {};
        return ::stat(QFile::encodeName(pfad).constData(), &status) == 0 ? status.st_mode & 0777 : 0;
    }

    TestDatabase FDb;
    TSqlConnection FConnection;
    QTemporaryDir FTemp;
    QByteArray FAlterTemp;
};

TEST_F(BerichtFotoTest, PagesPaintTheStoredPhotosFromAPrivateFileThatGoesWithThem) {
    // Large JPEG and PNG photos, a small one, none, and bytes that hold no picture.
    const QByteArray kein = QByteArray(40000, 'x');
    const std::optional<QByteArray> fotos[] = {
        Rauschen(150, 200, "JPG", 1), Rauschen(120, 160, "PNG", 2), Rauschen(8, 6, "PNG", 3), std::nullopt, kein,
        Rauschen(150, 200, "JPG", 4),
    };
    for (int i = 0; i < int(std::size(fotos)); ++i)
        Zeile(i + 1, fotos[i]);
    const std::map<int, QByteArray> gespeichert = GespeicherteFotos();

    auto model = std::make_unique<TPageModel>();
    Engine().Prepare(Vorlage(), *model);
    ASSERT_EQ(model->Count(), int(std::size(fotos)));
    QString datei;
    for (int i = 0; i < model->Count(); ++i) {
        SCOPED_TRACE(i + 1);
        const TPage& seite = model->Page(i);
        // The page as it was painted from the photo's bytes in memory.
        TPage erwartet;
        bool bild = false;
        for (const TPageItem& item : seite.Items()) {
            if (const auto* p = std::get_if<TPagePicture>(&item)) {
                bild = true;
                TPagePicture kopie = *p;
                kopie.Store.reset();
                kopie.Data = gespeichert.at(i + 1);
                erwartet.Add(kopie);
                EXPECT_EQ(p->Bytes(), gespeichert.at(i + 1));
                EXPECT_EQ(p->Store != nullptr, gespeichert.at(i + 1).size() > 16 * 1024) << "kept in the file";
                if (p->Store)
                    datei = p->Store->DateiName();
            } else {
                erwartet.Add(item);
            }
        }
        // No picture where the row holds none or bytes that are no picture; an expression reads the bytes.
        EXPECT_EQ(bild, fotos[i] && fotos[i] != kein);
        if (fotos[i] == kein) {
            EXPECT_EQ(seite.Texts().value(0), QStringLiteral("Urkunde für Kind %1 (40000)").arg(i + 1));
        }
        const QImage gemalt = Gemalt(seite, model->Dpi());
        EXPECT_TRUE(gemalt == Gemalt(erwartet, model->Dpi())) << "painted otherwise than the stored photo";
        if (bild) {
            EXPECT_FALSE(gemalt == Gemalt(TPage(), model->Dpi())) << "the photo is painted";
        }
    }
    ASSERT_FALSE(datei.isEmpty());
    // A private file in a private folder of the temporary folder.
    const QFileInfo info(datei);
    EXPECT_EQ(QFileInfo(info.absolutePath()).absolutePath(), QFileInfo(FTemp.path()).absoluteFilePath());
    EXPECT_EQ(Modus(datei), 0600u);
    EXPECT_EQ(Modus(info.absolutePath()), 0700u);
    EXPECT_EQ(TempDateien().size(), 2) << TempDateien().join(QLatin1Char(' ')).toStdString();
    model.reset();
    EXPECT_TRUE(TempDateien().isEmpty()) << "the file goes with the pages";
}

// Four times the photos take (nearly) no more memory: the growth stays far below their bytes.
TEST_F(BerichtFotoTest, MorePhotosNeedNoMoreMemory) {
    Zeile(1, Rauschen(400, 300, "PNG", 7));
    const qint64 fotoBytes = GespeicherteFotos().at(1).size();
    ASSERT_GT(fotoBytes, 300 * 1024);
    const auto spitze = [&](int count) {
        Exec(QStringLiteral("DELETE FROM urkunde WHERE Id > 1"));
        Kopien(count);
        if (!PeakZuruecksetzen())
            return qint64(-1);
        const qint64 vorher = StatusBytes("VmRSS:");
        TPageModel model;
        Engine().Prepare(Vorlage(), model);
        EXPECT_EQ(model.Count(), count);
        return StatusBytes("VmHWM:") - vorher;
    };
    spitze(16); // the first run loads what every run needs
    const qint64 wenige = spitze(16);
    const qint64 viele = spitze(64);
    if (wenige < 0 || viele < 0)
        GTEST_SKIP() << "the peak memory cannot be reset here";
    EXPECT_LT(viele - wenige, 48 * fotoBytes / 8) << "16 photos: " << wenige << " bytes, 64 photos: " << viele;
}

// A file that takes no more (a full disk, here a size limit) or cannot be made fails the report with the field
// and the row named; no page stays and no file is left.
TEST_F(BerichtFotoTest, AFileThatCannotTakeThePhotosFailsTheReport) {
    Zeile(1, Rauschen(150, 200, "PNG", 5));
    Kopien(6);
    const qint64 fotoBytes = GespeicherteFotos().at(1).size();
    const struct {
        const char* fall;
        std::optional<rlim_t> grenze;
        const char* grund;
    } faelle[] = {
        {"full", rlim_t(3 * fotoBytes + fotoBytes / 2), "Das Feld \"U.Foto\" im Datensatz 4 lässt sich nicht "
                                                        "zwischenspeichern, der Bericht wurde nicht erstellt"},
        {"no folder", std::nullopt, "Das Feld \"U.Foto\" im Datensatz 1 lässt sich nicht zwischenspeichern, der "
                                    "Bericht wurde nicht erstellt: Die temporäre Bilddatei lässt sich nicht anlegen"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        TPageModel model;
        Engine().Prepare(Vorlage(), model);
        ASSERT_EQ(model.Count(), 6);
        rlimit alt{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &alt), 0);
        const auto altesSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (f.grenze) {
            rlimit neu = alt;
            neu.rlim_cur = *f.grenze;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &neu), 0);
        } else {
            // A file where the folder should be.
            QFile keinOrdner(QDir(FTemp.path()).filePath(QStringLiteral("kein-ordner")));
            ASSERT_TRUE(keinOrdner.open(QIODevice::WriteOnly));
            qputenv("TMPDIR", keinOrdner.fileName().toLocal8Bit());
        }
        QString meldung;
        try {
            Engine().Prepare(Vorlage(), model);
        } catch (const EReportTemplateError& e) {
            meldung = e.Message();
        }
        setrlimit(RLIMIT_FSIZE, &alt);
        std::signal(SIGXFSZ, altesSignal);
        qputenv("TMPDIR", FTemp.path().toLocal8Bit());
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.grund))) << meldung.toStdString();
        EXPECT_EQ(model.Count(), 0) << "no half report";
        QFile::remove(QDir(FTemp.path()).filePath(QStringLiteral("kein-ordner")));
        EXPECT_TRUE(TempDateien().isEmpty());
    }
}

} // namespace
