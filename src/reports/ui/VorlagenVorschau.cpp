/*
 * Shows a report in the preview, either prepared from a template or loaded from an already
 * prepared file. Both paths fill a page model, publish the file name in the module for as long as
 * the preview lasts, and hand the pages to the form. For a template, callbacks let the form
 * prepare the pages again after a change of paper or after editing in the designer.
 */
#include "reports/ui/VorlagenVorschau.h"

#include "model/Options.h"
#include "reports/BerichtEngine.h"
#include "reports/BerichtVorlage.h"
#include "reports/ReportDatenModul.h"
#include "reports/VorschauDatei.h"
#include "reports/ui/ReportDesignerForm.h"

#include <QtCore/QFileInfo>

namespace {

// Clears the module's name at the end of the showing, also when it fails.
class TPreviewFilenameScope {
public:
    TPreviewFilenameScope(TReportDatenModul* modul, const QString& datei) : FModul(modul) {
        if (FModul)
            FModul->SetPreviewFilename(datei);
    }
    ~TPreviewFilenameScope() {
        if (FModul)
            FModul->SetPreviewFilename(QString());
    }
    // Not copyable, since the destructor of a copy would clear the name while the preview is still
    // showing.
    TPreviewFilenameScope(const TPreviewFilenameScope&) = delete;
    TPreviewFilenameScope& operator=(const TPreviewFilenameScope&) = delete;

private:
    // Not owned; null makes the scope do nothing.
    TReportDatenModul* FModul;
};

} // namespace

QStringList VerkoSpaltenNamen(const TReportDatenModul& modul) {
    QStringList namen;
    for (const TVerkoSpalte& spalte : modul.VerkoSpalten())
        namen << spalte.Name;
    return namen;
}

// The callbacks keep references to vorlage, seiten and other locals, so these are declared before
// the form and the form must not be used after this function returns.
void ZeigeVorlage(const QString& datei, TReportEngine& engine, TReportDatenModul* modul, QWidget* parent,
                  IUserInteraction* ui, const IRechteProvider* rights,
                  const std::function<void(TReportPreviewForm&)>& zeigen) {
    TReportTemplate vorlage = TReportTemplate::LoadFromFile(datei, false);
    const TPreviewFilenameScope scope(modul, datei);
    TPageModel seiten;
    engine.Prepare(vorlage, seiten);

    TReportPreviewForm form(seiten, parent, rights, ui);
    // The preview's save and export dialogs start in the documents folder; the designer saves templates among
    // the reports.
    const QString ordner = Options().ReportPath();
    form.SetPreviewFilename(modul ? modul->PreviewFilename() : PreviewFilenameFuer(datei));
    form.SetNeuAufbereiten([&vorlage, &engine](TPageModel& model, QPageSize size, QPageLayout::Orientation o) {
        // Changes the loaded template only, not its file. Any size other than A5 sets A5 to false.
        vorlage.A5 = size.id() == QPageSize::A5;
        vorlage.Quer = o == QPageLayout::Landscape;
        engine.Prepare(vorlage, model);
    });
    form.SetBearbeiten([&] {
        TReportDesignerForm designer(engine, datei, &form, ui, rights);
        designer.Ordner = ordner;
        // The run's view: its columns are listed, and the designer's preview reads the current selection.
        if (modul)
            designer.SetVerkoSpalten(VerkoSpaltenNamen(*modul));
        designer.exec();
        // Without a file on disk there is nothing to reload, and the preview keeps its present
        // pages.
        if (!QFileInfo::exists(designer.Datei()))
            return;
        // Reads the file the designer ended with, which need not be datei. The assignment also
        // replaces the paper settings chosen in the preview by those of the file.
        vorlage = TReportTemplate::LoadFromFile(designer.Datei(), false);
        engine.Prepare(vorlage, seiten);
        // Must follow Prepare, because the form shows this same page model and has to learn that
        // its content changed.
        form.SeitenGeaendert();
    });
    if (zeigen)
        zeigen(form);
    else
        form.exec();
}

void ZeigeVorschauDatei(const QString& datei, TReportDatenModul* modul, QWidget* parent, IUserInteraction* ui,
                        const IRechteProvider* rights, const std::function<void(TReportPreviewForm&)>& zeigen) {
    TPageModel seiten;
    // Loaded before the scope is set up, so a file that cannot be read leaves the module's name
    // untouched.
    LadeVorschauDatei(seiten, datei);
    const TPreviewFilenameScope scope(modul, datei);
    TReportPreviewForm form(seiten, parent, rights, ui);
    form.SetPreviewFilename(modul ? modul->PreviewFilename() : PreviewFilenameFuer(datei));
    if (zeigen)
        zeigen(form);
    else
        form.exec();
}
