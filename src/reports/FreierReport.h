#pragma once
// tFreierReport: the program's own list report ("Freie Liste", course enrolments). It takes a title, the rows of
// a data query and the names of the columns to print, lays out pages of text and rules (FreierReportSeiten.h) with
// every column as wide as its widest value, a row per record with a rule above it, a page break at 85 % of the
// page height or at a change of GruppeID, a total and page numbers, shows them in the preview window and prints
// them on the current printer.
//
//     tFreierReport report(title, true, columns, modul.qryVerko());
//     report.fFilter = &filter; report.fSchule = schule; report.fJahrgang = jahre; report.fGruppenWechsel = true;
//     report.Show();
#include "reports/FreierReportSeiten.h"
#include "reports/ReportDaten.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QObject;
class TFilter;
class TSqlQuery;
class TReportDrucker;

class tFreierReport {
public:
    // owner: the application's main window, owner of the preview window (the widget layer takes the program's
    // main window when none is given). The query and the printer are the caller's and outlive the report; the
    // printer is the current one (ReportDrucker()) when none is given.
    tFreierReport(QString title, bool preview, const QStringList& strings, TSqlQuery& qu, QObject* owner = nullptr,
                  TReportDrucker* drucker = nullptr);
    tFreierReport(QString title, bool preview, const QStringList& strings, IReportDaten& qu, QObject* owner = nullptr,
                  TReportDrucker* drucker = nullptr);
    ~tFreierReport();

    // Lays out all pages.
    void Execute();
    // Execute, then the preview window, modally.
    void Show();
    // A second report without preview, with the same values, laid out for the printer and printed.
    void Drucken();
    // The same into a PDF file, in the current printer's orientation (no printer needed).
    void DruckenPdf(const QString& datei);
    // The pages anew (after the printer's orientation changed).
    void Reload();

    tSeiten& Seiten() { return *FSeiten; }
    const QString& fTitle() const { return FTitle; }

    // Set by the caller before showing; the filter is the caller's.
    const TFilter* fFilter = nullptr;
    QString fSchule;
    QString fJahrgang;
    bool fGruppenWechsel = false;

    // Whether an identifier (as text) is one of the leaving-qualification catalogue, of the neighbouring-school
    // catalogue; the application's catalogues unless set otherwise.
    std::function<bool(const QString&)> IstAbschlussArt;
    std::function<bool(const QString&)> IstNachbarschule;
    // The date of the page head; today unless set.
    QDate Datum;

    // The head of a column: its name with a known prefix shortened ("SchuelerNachname" -> "ShNachname").
    static QString AbgekuerzterSpaltenname(const QString& name);
    // The filter line of the page head; empty when no clause names a field.
    static QString FilterZeile(const TFilter* filter);
    // The text a column prints for the current row.
    QString AnzeigeText(const QString& column) const;

private:
    void DruckenAuf(TReportDrucker& drucker);
    void SeitenKopf(tSeite& seite);
    tSeite& NeueSeiteMitKopf();
    // The width the columns have on the page, and the width they take, in layout units.
    int Seitenbreite() const;
    int Gesamtbreite() const;
    // Fits the measured columns to the page: landscape first, then a share of the page for every column.
    void SpaltenEinpassen(tSeite& seite);
    // The text cut with "…" to the column's width.
    QString Gekuerzt(const QString& text, int spalte, bool kopf = false) const;

    QString FTitle;
    bool FPreview;
    QStringList FStrings;
    std::unique_ptr<TSqlReportDaten> FSqlDaten;
    IReportDaten& fqu;
    QObject* FOwner;
    TReportDrucker& FDrucker;
    std::unique_ptr<tSeiten> FSeiten;
    bool FQuer = false;     // the list turned to landscape to fit its columns
    bool FGekuerzt = false; // the columns are narrower than their widest texts
};
