#pragma once
// The export filters of the report preview: each writes a prepared page model into a file and proposes the file
// name of its last export. The program has one instance of each (ReportExportFilter()), listed in the preview's
// export menu by their descriptions; the report data module clears their proposed names whenever the name of the
// shown report changes.
#include "base/Exception.h"
#include "reports/PageModel.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <memory>
#include <vector>

class QIODevice;
class TZielDatei;

// An export that could not write its file; the message is for the user.
class EReportExportFehler : public Exception {
public:
    using Exception::Exception;
};

class TReportExportFilter {
public:
    virtual ~TReportExportFilter() = default;
    // The menu text, e.g. "PDF-Datei".
    virtual QString GetDescription() const = 0;
    // The extension without the dot.
    virtual QString Extension() const = 0;
    // The filter of the save dialog.
    QString DateiFilter() const;
    // Writes every page of the model into the file; EReportExportFehler when it cannot be written. FileName becomes
    // the name without folder.
    void Export(const TPageModel& model, const QString& fileName);

    // The file name the save dialog proposes: the last export's, without folder; empty after the report changed.
    QString FileName;
    // The document's title, for the formats that carry one (the PDF's title); the preview sets the shown report's
    // name before each export.
    QString Titel;

protected:
    virtual void Schreibe(const TPageModel& model, const QString& fileName) = 0;
};

// Every page painted by TPagePainter into a PDF file of the model's page size and orientation.
class TPdfExport : public TReportExportFilter {
public:
    QString GetDescription() const override;
    QString Extension() const override { return QStringLiteral("pdf"); }

protected:
    void Schreibe(const TPageModel& model, const QString& fileName) override;
};

// The program's CSV filter: per page a matrix whose rows and columns are bounded by the edges of the page's
// texts; each text is written once, at its first cell, in double quotes as it is (a quote inside is not doubled),
// its line breaks removed, in Windows-1252 (CP850 with OemCodepage); values of a row are separated by Separator,
// each row ends with CR LF, also an empty one, and every page has one row more than its texts fill (the grid line
// under the last row).
class TVerkofrxCSVExport : public TReportExportFilter {
public:
    TVerkofrxCSVExport();
    ~TVerkofrxCSVExport() override;

    QString GetDescription() const override;
    QString Extension() const override { return QStringLiteral("csv"); }

    QString Separator = QStringLiteral(";");
    bool OemCodepage = false;
    // Opens the written file with the desktop's program for it (QDesktopServices, never a shell).
    bool OpenAfterExport = false;

    // The engine's side, for one export: Start on a stream handed in (not owned) or, without one, on the file
    // (false when there is neither a name nor a stream, or the file cannot be created); per page StartPage, an
    // ExportObject for each item, FinishPage; Finish at the end.
    bool Start(const QString& fileName, QIODevice* stream = nullptr);
    void StartPage();
    void ExportObject(const TPageItem& item);
    void FinishPage();
    // False when the file could not be written whole (it is then not created).
    bool Finish();

protected:
    void Schreibe(const TPageModel& model, const QString& fileName) override;

private:
    QByteArray Kodiert(const QString& text) const;

    const QByteArray CRLFAnsi;
    std::vector<TPageText> FMyMatrix; // the texts of the page being finished
    QIODevice* MyExp = nullptr;
    std::unique_ptr<TZielDatei> FEigeneDatei;
    QString FDateiName;
    QString FFehler;
};

// The program's filters in menu order: PDF, CSV.
const std::vector<TReportExportFilter*>& ReportExportFilter();
TVerkofrxCSVExport& VerkofrxCSVExport();
