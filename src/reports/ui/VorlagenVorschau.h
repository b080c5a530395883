#pragma once
// Showing a template, the last step of a report run: the template loaded (a missing file as an empty template),
// the module's PreviewFilename set to the file, so that the caption names it, the report prepared and shown in the
// standard preview (modal), PreviewFilename cleared afterwards, also on an error. The page setup prepares the
// template again for the chosen paper; the edit button (right 3) opens the designer on the file, with the view's
// columns and on the run's engine, and shows the template again afterwards. The preview's save and export dialogs
// start in the user's documents folder.
#include "reports/ui/ReportPreviewForm.h"

#include <QtCore/QStringList>
#include <functional>

class TReportDatenModul;
class TReportEngine;

// The column names of the module's view verko, as the designer lists them.
QStringList VerkoSpaltenNamen(const TReportDatenModul& modul);

// EReportTemplateError when the template cannot be loaded or prepared. modul may be nullptr (the caption is then
// formed the same way); zeigen replaces the modal showing (tests).
void ZeigeVorlage(const QString& datei, TReportEngine& engine, TReportDatenModul* modul, QWidget* parent = nullptr,
                  IUserInteraction* ui = nullptr, const IRechteProvider* rights = nullptr,
                  const std::function<void(TReportPreviewForm&)>& zeigen = {});

// "Vorschau-Datei öffnen...": the prepared file shown in the standard preview, the module's PreviewFilename the
// whole file name while it is shown. EVorschauDateiFehler when the file is not a prepared file of this program.
void ZeigeVorschauDatei(const QString& datei, TReportDatenModul* modul, QWidget* parent = nullptr,
                        IUserInteraction* ui = nullptr, const IRechteProvider* rights = nullptr,
                        const std::function<void(TReportPreviewForm&)>& zeigen = {});
