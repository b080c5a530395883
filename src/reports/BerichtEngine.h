#pragma once
// TReportEngine: prepares a report template (BerichtVorlage.h) into the shared page model. The datasets run on the
// given connection (the report data module's, where verko and its helper tables live); the master band prints one
// band per row of its dataset with its group headers and footers and the detail bands of each row, the page
// header and footer on every page. The page count needs a second pass: the layout runs twice. A single-line text
// stays inside its box (cut with "...", or shrunk when the template asks); a group header marked "wiederholen"
// stands again on every page its group goes on; a growing text taller than a page goes on over the next pages.
//
//     TReportTemplate vorlage = TReportTemplate::LoadFromFile(datei);
//     TPageModel seiten;
//     TReportEngine(ReportDatenModul()).Prepare(vorlage, seiten);
#include "reports/BerichtFunktionen.h"
#include "reports/BerichtVorlage.h"
#include "reports/PageModel.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <optional>

class TReportDatenModul;
class TSqlConnection;

class TReportEngine {
public:
    explicit TReportEngine(TSqlConnection& connection, TFunctions funktionen = TFunctions());
    // On the module's connection, connected when it is closed.
    explicit TReportEngine(TReportDatenModul& modul, TFunctions funktionen = TFunctions());

    // The picture for "Verko_SchulLogo"; unless set, the logo of the school table on the connection.
    void SetSchulLogo(const QByteArray& bytes) { FSchulLogo = bytes; }
    // The date of the expression Date; today unless set.
    QDate Datum;
    // Model pixels per inch.
    double Dpi = 600;

    // Runs the datasets and lays out the pages into the model (emptied first). EReportTemplateError naming the
    // template for an SQL error, an unknown field, function or parameter, or an expression that fails.
    void Prepare(const TReportTemplate& vorlage, TPageModel& model);

private:
    TSqlConnection* FConnection = nullptr;
    TReportDatenModul* FModul = nullptr;
    TFunctions FFunktionen;
    std::optional<QByteArray> FSchulLogo;
};
