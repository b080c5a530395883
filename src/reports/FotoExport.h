#pragma once
// The photo export of the report view (TReportDatenModul::ExportFotos): each pupil's photo as a picture file
// whose name is composed from the row by the selected photo file-name configuration, and a CSV list of the chosen
// fields with the photo's file name ("Fotodatei") per pupil. In ZIP mode the list and the photos are written into
// a private temporary folder, packed into one archive beside the chosen file and wiped; with a password that
// archive is packed once more, encrypted, so that the file handed on is an encrypted archive around the plain one.
#include <QtCore/QString>
#include <QtCore/QStringList>

class IReportDaten;
class tConfig;

// The selected photo file-name configuration as the export reads it, with its defaults.
struct TFotoExportKonfiguration {
    // The configuration's entries: view columns in the order of the name's parts and the name=value settings.
    QStringList Eintraege;
    QChar Trennzeichen = QLatin1Char('-');
    QString DatumFormat = QStringLiteral("dd.mm.yy");
    bool Ausblenden = false; // empty values are left out with their separator
};
TFotoExportKonfiguration LeseFotoExportKonfiguration(tConfig& global);

// A photo's name for the current row, relative to the export folder and without extension: the column parts
// (columns whose name holds "datum" formatted by DatumFormat, a missing date as the date value 0) joined by the
// separator, with "Je Gruppe ein Verz." the branch's and the group's designation in front, made safe as a file
// name. A backslash in it makes a subfolder; "/" stands between folders, empty folder names are dropped, and a
// folder or file named "." or ".." becomes "_", so that no name leaves the export folder.
QString FotoExportName(const TFotoExportKonfiguration& konfiguration, const IReportDaten& daten, bool verzProGruppe);
// The name with every character that Windows-1252 lacks replaced by "_": an ANSI list names the file as written.
QString FotoExportAnsiName(const QString& name);

// What a photo export wrote: photos written (JPEG, BMP and PNG with their own extension, other pictures as PNG),
// pupils without a photo file (no photo or data that is no picture), and photos whose name was taken already and
// got a counter ("name_2").
struct TFotoExportBilanz {
    int Exportiert = 0;
    int OhneDatei = 0;
    int Doppelt = 0;
    // "n Fotos exportiert, m ohne Datei, k Namen doppelt".
    QString Text() const;
};

// The password question and the progress window of a photo export; the shell shows TFormZipPassword and
// TProgressDialog, tests script them.
class IFotoExportDialoge {
public:
    virtual ~IFotoExportDialoge() = default;
    // TFormZipPassword for "Foto-Export": 1 with the password entered, 5 without one, anything else cancels.
    virtual int InputPassword(QString& password) = 0;
    // The progress window in photo-export mode, 0 of `maximum`, on top.
    virtual void FortschrittZeigen(int maximum) = 0;
    // Moves the bar and lets the program handle its pending events.
    virtual void FortschrittSetzen(int position) = 0;
    virtual void FortschrittSchliessen() = 0;
};
