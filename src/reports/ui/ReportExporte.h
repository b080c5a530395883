#pragma once
// "Daten bereitstellen" and the photo export of the report selection dialog: the encoding question, the save
// dialog "dlgExportCSV", the ZIP password, the export through the report data module (ExportCSV, ExportFotos) and
// the report of the written file. InstallReportExporte gives the program's selection dialogs these two with the
// program's windows; tests give TReportExporte dialogs of their own.
#include "base/DateTime.h"
#include "reports/ViewExport.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;
class TReportErstellenForm;

// The filter of both save dialogs; index 1 is ZIP, 2 CSV.
inline const QString kReportExportFilter = QStringLiteral("ZIP-Datei|*.zip|CSV-Datei|*.csv");

// One save dialog "dlgExportCSV" (with the filter above and an overwrite prompt).
struct TReportExportSpeichern {
    QString Titel;
    QString Ordner;
    QString Dateiname;   // the proposal; the chosen file on OK
    QString DefaultExt;  // without the point
    int FilterIndex = 1; // 1-based; the chosen filter on OK
};

// The windows of an export; the program shows QFileDialog, TFormZipPassword, TProgressDialog and
// TMessageDlgExplorer, tests script them. `owner` is the window the dialogs belong to.
class IReportExportDialoge {
public:
    virtual ~IReportExportDialoge() = default;
    // True on OK with Dateiname and FilterIndex set.
    virtual bool Speichern(QWidget* owner, TReportExportSpeichern& dialog) = 0;
    // TFormZipPassword.InputPassword for a new archive: 1 with a password, 5 without, 2 cancelled.
    virtual int InputPassword(QWidget* owner, const QString& purpose, QString& password) = 0;
    // MeldeExportErfolgreich, with photos MeldeExportMitFotosErfolgreich; `bilanz` (the photo counts) follows on a
    // line of its own when not empty.
    virtual void MeldeExport(QWidget* owner, const QString& caption, const QString& fileName, bool mitFotos,
                             const QString& bilanz) = 0;
    // The progress window of the photo export (pmExportFoto, on top); each step lets pending events run.
    virtual void FortschrittZeigen(QWidget* owner, int maximum) = 0;
    virtual void FortschrittSetzen(int position) = 0;
    virtual void FortschrittSchliessen() = 0;
};

// The program's windows: QFileDialog, TFormZipPassword, TProgressDialog, TMessageDlgExplorer.
std::unique_ptr<IReportExportDialoge> ReportExportDialogeDesProgramms();

// What the exports read besides the dialog; each empty member means the program's own.
struct TReportExportUmgebung {
    IReportExportDialoge* Dialoge = nullptr;
    std::function<QString()> Schulname; // the school's name
    std::function<TDateTime()> Heute;
};

class TReportExporte {
public:
    explicit TReportExporte(TReportExportUmgebung umgebung = {});
    ~TReportExporte();
    TReportExporte(const TReportExporte&) = delete;
    TReportExporte& operator=(const TReportExporte&) = delete;

    // "Daten bereitstellen": the view as a CSV file or in a ZIP archive; true when a file was written and reported.
    bool DatenBereitstellen(TReportErstellenForm& form);
    // The photo export button; true when the photos were exported and reported.
    bool FotosExportieren(TReportErstellenForm& form);

    // What the exports read of the dialog.
    static TExportAuswahl Auswahl(TReportErstellenForm& form);
    // The question whether the receiving program reads UTF-8; true for Yes.
    static bool FrageUnicode(TReportErstellenForm& form);

private:
    // The messages' window: the dialog when it shows, else the window it belongs to.
    static QWidget* Besitzer(TReportErstellenForm& form);

    TReportExportUmgebung FUmgebung;
    std::unique_ptr<IReportExportDialoge> FEigeneDialoge;
};

// The pupil-transport file's name (without extension): "<school>_<year>_<yyyymmdd>", without a year
// "<school>_<yyyymmdd>", made safe as a file name with every backslash "_".
QString WegmatrixExportName(const QString& schulname, const QString& schuljahrWegmatrix, TDateTime heute);
// ZIP mode: the ZIP filter and a file ending in ".zip" (any case).
bool ReportExportZipModus(const TReportExportSpeichern& dialog);

// The save dialog as the program shows it, for the tests.
void ReportExportDialogEinrichten(QFileDialog& fileDialog, const TReportExportSpeichern& dialog);

// The program's exports for every selection dialog, with the program's windows.
void InstallReportExporte();
