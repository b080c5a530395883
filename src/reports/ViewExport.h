#pragma once
// The report view as CSV, for mail merge, the free list's columns, the pupil-transport file and the list beside
// exported photos: the header, the values of one row and the file they go into. The report data module's
// ExportCSV and ExportFotos write through these; a test reaches them with rows of its own.
//
// Line format: values joined by ";"; a value holding a ";", a double quote, a blank or a control character is put
// in double quotes with inner quotes doubled; a line of one empty value is two double quotes. Every line, the
// header too, ends with CR LF; the file is UTF-8 with a byte order mark or Windows-1252.
#include "base/Exception.h"
#include "reports/BerichtsAuswahl.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class IReportDaten;
class TZielDatei;
class TFilter;

// A CSV file that cannot be created or written; the message is for the user.
class ECSVExportFehler : public Exception {
public:
    using Exception::Exception;
};

// What the exports read of the selection dialog of the run (its ReportArt, FeldListe, FilterR, VerzProGruppe).
struct TExportAuswahl {
    TReportArt ReportArt = raNormal;
    QStringList FeldListe;
    const TFilter* Filter = nullptr; // the dialog's filter; nullptr: none
    bool VerzProGruppe = false;
};

// One line without its line end.
QString CSVExportZeile(const QStringList& werte);

// True when a clause of the filter names a field: the header then ends with "Filter" and each row with the
// filter's description.
bool ExportMitFilterSpalte(const TExportAuswahl& auswahl);
// The chosen fields (free list and pupil-transport file), then "Filter"; otherwise the other program's 43 names.
QStringList ExportKopfzeile(const TExportAuswahl& auswahl);
// The values of the current row for that header.
QStringList ExportWerte(const IReportDaten& daten, const TExportAuswahl& auswahl);
// The values of the chosen fields of the current row (an empty name gives an empty value), then the filter's
// description when the header has "Filter".
QStringList ExportFeldWerte(const IReportDaten& daten, const TExportAuswahl& auswahl);

// "STRASSE", "STRASSE2" and "KL_LEHRER" (the class teachers' surnames, ", " between two) of the current row;
// Exception "Feldinhalt für '%s' ist nicht definiert" for any other name.
QString GetFieldData(const QString& AHolvanAlias, const IReportDaten& daten);

// Written into a private temporary file beside the target (TZielDatei) that replaces it at Schliessen; without
// that, or after a failure, an existing file stays as it was. The byte order mark comes first in UTF-8.
class TCSVExportDatei {
public:
    TCSVExportDatei(const QString& fileName, bool unicode);
    ~TCSVExportDatei();
    void Zeile(const QStringList& werte);
    // Flushes to disk and puts the file in place (0600); a failure to write raises.
    void Schliessen();

private:
    void Schreibe(const QByteArray& bytes);

    QString FName;
    std::unique_ptr<TZielDatei> FZiel;
    bool FUnicode;
};
