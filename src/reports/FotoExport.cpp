#include "reports/FotoExport.h"

#include "base/CodePage.h"
#include "base/DateTime.h"
#include "base/DelphiDateFormat.h"
#include "base/Exception.h"
#include "base/Helper.h"
#include "base/ZielDatei.h"
#include "model/ConfigHelper.h"
#include "model/Filter.h"
#include "model/Options.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/FileUtils.h"
#include "persistence/ZipArchive.h"
#include "reports/ReportDaten.h"
#include "reports/ReportDatenModul.h"
#include "reports/ViewExport.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <memory>

namespace {

bool FotoExportSteuerEintrag(const QString& eintrag) {
    for (const char* wort : {"Trennzeichen", "DatumFormat", "Ausblenden", "ReadOnly"}) {
        if (eintrag.contains(QLatin1String(wort)))
            return true;
    }
    return false;
}

TDateTime FotoExportDatum(const QVariant& wert) {
    if (wert.isNull() || !wert.isValid())
        return TDateTime();
    if (wert.metaType().id() == QMetaType::QDateTime)
        return TDateTime::FromDateTime(wert.toDateTime());
    return TDateTime::FromDate(wert.toDate());
}

// The extension a photo keeps: its own for JPEG, BMP and PNG; other pictures that decode are converted to PNG.
// Empty for data that is no picture.
QString FotoEndung(const QByteArray& bytes, QByteArray& daten) {
    daten = bytes;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8)
        return QStringLiteral(".jpg");
    if (bytes.startsWith("BM"))
        return QStringLiteral(".bmp");
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral(".png");
    const QImage bild = QImage::fromData(bytes);
    if (bild.isNull())
        return QString();
    daten.clear();
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    if (!bild.save(&puffer, "PNG"))
        return QString();
    return QStringLiteral(".png");
}

// The names the export has written, so that equal names get a counter instead of overwriting each other. Names
// are compared ignoring case, as the receivers' file systems do.
class TFotoNamen {
public:
    // The name itself when it is new, else the first free "name_2", "name_3" ...; `doppelt` tells which.
    QString Frei(const QString& name, const QString& endung, bool& doppelt) {
        doppelt = false;
        QString kandidat = name;
        for (int zaehler = 2; FNamen.contains((kandidat + endung).toLower()); ++zaehler) {
            kandidat = name + QStringLiteral("_%1").arg(zaehler);
            doppelt = true;
        }
        FNamen.insert((kandidat + endung).toLower());
        return kandidat;
    }

private:
    QSet<QString> FNamen;
};

// The photo of the current row written below `ordner`; its name relative to `ordner` with the extension, or an
// empty text when the row has no photo or it cannot be written (no picture data, a failure to save).
QString FotoExportSchreiben(const IReportDaten& daten, const TFotoExportKonfiguration& konfiguration,
                            bool verzProGruppe, bool ansi, const QString& ordner, TFotoNamen& namen,
                            TFotoExportBilanz& bilanz) {
    const QVariant bild = daten.FieldValue(QStringLiteral("SchuelerBild"));
    if (bild.isNull()) {
        ++bilanz.OhneDatei;
        return QString();
    }
    try {
        QByteArray bytes;
        const QString endung = FotoEndung(bild.toByteArray(), bytes);
        if (endung.isEmpty()) {
            ++bilanz.OhneDatei;
            return QString();
        }
        QString name = FotoExportName(konfiguration, daten, verzProGruppe);
        // An ANSI list can only name what Windows-1252 holds: the file gets the same name as the list shows.
        if (ansi)
            name = FotoExportAnsiName(name);
        bool doppelt = false;
        name = namen.Frei(name, endung, doppelt);
        const QString datei = ordner + QLatin1Char('/') + name + endung;
        if (!QDir().mkpath(QFileInfo(datei).path())) {
            ++bilanz.OhneDatei;
            return QString();
        }
        // A photo is personal data: private, and whole or not there (an earlier file of the name stays).
        ZielDateiSchreiben(datei, bytes);
        ++bilanz.Exportiert;
        if (doppelt)
            ++bilanz.Doppelt;
        return name + endung;
    } catch (const std::exception&) {
        // A photo that cannot be exported leaves the pupil without one; the export goes on.
        ++bilanz.OhneDatei;
        return QString();
    }
}

// Wipes the listed files below the folder (the loose copies of a ZIP export).
void FotoExportWegraeumen(const QString& ordner, const QStringList& dateien) {
    for (const QString& datei : dateien) {
        const QString pfad = ordner + QLatin1Char('/') + datei;
        if (QFileInfo::exists(pfad))
            DateiSicherLoeschen(pfad, 1);
    }
}

} // namespace

TFotoExportKonfiguration LeseFotoExportKonfiguration(tConfig& global) {
    TConfigHelper helper(global);
    TFotoExportKonfiguration konfiguration;
    konfiguration.Eintraege = helper.GetFotoFileNameStringList();
    konfiguration.Trennzeichen = helper.GetTrennzeichen();
    const QString datumFormat = helper.GetDatumFormat();
    if (!datumFormat.isEmpty())
        konfiguration.DatumFormat = datumFormat;
    konfiguration.Ausblenden = helper.GetAusblenden();
    return konfiguration;
}

QString FotoExportAnsiName(const QString& name) {
    QString result;
    for (const char32_t zeichen : name.toUcs4()) {
        const QString text = QString::fromUcs4(&zeichen, 1);
        result += IsCp1252Text(text) ? text : QStringLiteral("_");
    }
    return result;
}

QString TFotoExportBilanz::Text() const {
    return QStringLiteral("%1 Fotos exportiert, %2 ohne Datei, %3 Namen doppelt")
        .arg(Exportiert)
        .arg(OhneDatei)
        .arg(Doppelt);
}

QString FotoExportName(const TFotoExportKonfiguration& konfiguration, const IReportDaten& daten, bool verzProGruppe) {
    QStringList teile;
    for (const QString& eintrag : konfiguration.Eintraege) {
        if (FotoExportSteuerEintrag(eintrag))
            continue;
        if (eintrag.contains(QLatin1String("datum"))) {
            teile << FormatDateTime(konfiguration.DatumFormat, FotoExportDatum(daten.FieldValue(eintrag)));
            continue;
        }
        const QString wert = daten.FieldText(eintrag);
        if (wert.isEmpty() && konfiguration.Ausblenden)
            continue;
        teile << wert;
    }
    // The parts' quotes would go again in FilenameStringReplace, so they are joined as they are.
    QString name = teile.join(konfiguration.Trennzeichen);
    if (verzProGruppe)
        name = daten.FieldText(QStringLiteral("SchulformBezeichnung")) + QLatin1Char('\\') +
               daten.FieldText(QStringLiteral("GruppeBezeichnung")) + QLatin1Char('\\') + name;
    name = THelper::FilenameStringReplace(name);

    QStringList segmente;
    for (QString segment : name.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            segment = QStringLiteral("_");
        segmente << segment;
    }
    return segmente.join(QLatin1Char('/'));
}

int TReportDatenModul::ExportFotos(const QString& AFileName, bool cDoZip, bool cUnicode, const TExportAuswahl& auswahl,
                                   tConfig& global, IFotoExportDialoge& dialoge, TFotoExportBilanz* bilanz) {
    const TFotoExportKonfiguration konfiguration = LeseFotoExportKonfiguration(global);
    TFotoExportBilanz zaehler;
    QString passwort;
    if (cDoZip) {
        const int antwort = dialoge.InputPassword(passwort);
        if (antwort != 1 && antwort != 5)
            return 2;
        if (antwort == 5)
            passwort.clear();
    }

    const QFileInfo ziel(AFileName);
    const QString zielOrdner = ziel.absolutePath();
    const QString basis = ziel.completeBaseName();
    const QString csvName = basis + QStringLiteral(".csv");
    // In ZIP mode the loose files are only a step to the archive: they go into a private folder.
    std::unique_ptr<QTemporaryDir> privat;
    QString ordner = zielOrdner;
    if (cDoZip) {
        privat = std::make_unique<QTemporaryDir>();
        if (!privat->isValid())
            throw ECSVExportFehler(QStringLiteral("Der temporäre Ordner für den Foto-Export kann nicht angelegt "
                                                  "werden. %1")
                                       .arg(privat->errorString()));
        ordner = privat->path();
    }
    QStringList zipListe;
    struct TAufraeumen {
        TSqlQuery& query;
        const QString& ordner;
        const QStringList& liste;
        bool zip;
        ~TAufraeumen() {
            if (zip)
                FotoExportWegraeumen(ordner, liste);
            query.Close();
        }
    } aufraeumen{FqryVerko, ordner, zipListe, cDoZip};

    OpenVerkoSQLView(false, true);
    {
        TCSVExportDatei datei(ordner + QLatin1Char('/') + csvName, cUnicode);
        if (cDoZip)
            zipListe << csvName;
        QStringList kopf = auswahl.FeldListe;
        if (ExportMitFilterSpalte(auswahl))
            kopf << QStringLiteral("Filter");
        kopf << QStringLiteral("Fotodatei");
        datei.Zeile(kopf);

        const int anzahl = FqryVerko.RecordCount();
        struct TFortschritt {
            IFotoExportDialoge& dialoge;
            ~TFortschritt() { dialoge.FortschrittSchliessen(); }
        } fortschritt{dialoge};
        dialoge.FortschrittZeigen(anzahl);
        TExportAuswahl felder = auswahl;
        felder.ReportArt = raFreieListe; // the chosen fields as they are
        TSqlReportDaten daten(FqryVerko);
        TFotoNamen namen;
        int position = 0;
        for (daten.First(); !daten.Eof(); daten.Next()) {
            QStringList werte = ExportFeldWerte(daten, felder);
            const QString foto =
                FotoExportSchreiben(daten, konfiguration, auswahl.VerzProGruppe, !cUnicode, ordner, namen, zaehler);
            if (cDoZip && !foto.isEmpty() && !zipListe.contains(foto))
                zipListe << foto;
            werte << foto;
            datei.Zeile(werte);
            if (position < anzahl)
                dialoge.FortschrittSetzen(++position);
        }
        datei.Schliessen();
    }
    if (bilanz)
        *bilanz = zaehler;
    if (!cDoZip)
        return 1;

    // The CSV last, as the list of the archive has it.
    zipListe.move(0, zipListe.size() - 1);
    const QString zipName = basis + QStringLiteral(".zip");
    const QString zipDatei = zielOrdner + QLatin1Char('/') + zipName;
    const QString kommentar =
        ExportZipComment(Options(), QStringLiteral("Foto-Export"), zielOrdner + QLatin1Char('/') + csvName);
    // The archive is packed into a private temporary file beside the target that replaces an earlier archive
    // only when it is complete.
    TZielDatei archiv(zipDatei);
    if (passwort.isEmpty()) {
        TZipArchive::PackFiles(ordner, zipListe, archiv.Pfad(), QString(), kommentar);
    } else {
        const QString innen = ordner + QLatin1Char('/') + zipName;
        TZipArchive::PackFiles(ordner, zipListe, innen, QString(), kommentar);
        zipListe << zipName; // wiped with the rest
        TZipArchive::PackFiles(ordner, {zipName}, archiv.Pfad(), passwort, kommentar);
    }
    archiv.Commit();
    return 1;
}
