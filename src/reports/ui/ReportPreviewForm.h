#pragma once
// TReportPreviewForm ("Vorschau"): the standard preview of prepared report templates and prepared files. A tool
// bar (print, open and save prepared files, export by filter, page setup, zoom, find, page navigation, edit,
// close) over the pages, painted by TPagePainter one under the other. Export and edit are offered only to a user
// with right 3 when the form is made, so each showing sets them for its user.
#include "reports/PageModel.h"

#include <QtGui/QPageSize>
#include <QtWidgets/QDialog>
#include <functional>

class Exception;
class IRechteProvider;
class IUserInteraction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TReportExportFilter;
class TVorschauSeiten;

class TReportPreviewForm : public QDialog {
    Q_OBJECT

public:
    // The file dialogs of the form: caption, proposed file, filter; an empty result when cancelled.
    using TDateiWahl = std::function<QString(const QString& caption, const QString& datei, const QString& filter)>;
    // Prepares the report again for the page chosen in the page setup.
    using TNeuAufbereiten = std::function<void(TPageModel& model, QPageSize size, QPageLayout::Orientation)>;

    // model: the pages shown, kept by the caller; rights: the user's (the program's provider when nullptr); ui shows
    // errors (message boxes when none).
    TReportPreviewForm(TPageModel& model, QWidget* parent = nullptr, const IRechteProvider* rights = nullptr,
                       IUserInteraction* ui = nullptr);
    ~TReportPreviewForm() override;

    // The caption becomes "Vorschau [name]" for a non-empty name.
    void SetPreviewFilename(const QString& name);
    // Without it the page setup is not offered (a prepared file cannot be laid out again).
    void SetNeuAufbereiten(TNeuAufbereiten neu);
    // Without it (or without right 3) the edit button is not offered; it runs the designer on the shown template.
    void SetBearbeiten(std::function<void()> bearbeiten);
    TDateiWahl OeffnenDialog;
    TDateiWahl SpeichernDialog;
    // The folder the file dialogs start in; empty: the user's documents folder (StandardExportOrdner), made when
    // missing, as for every other export.
    QString Ordner;

    // The actions of the buttons, for the menu and tests.
    void Drucken();
    // The pages as a PDF file, for every user who sees the report (no printer needed).
    void PdfSpeichern();
    void Oeffnen();
    void Speichern();
    void Exportieren(TReportExportFilter& filter);
    void SeiteEinrichten();
    void Suchen();
    void GeheZuSeite(int index);
    void SetZoom(double zoom);
    void GanzeSeite();
    void Seitenbreite();
    double Zoom() const { return FZoom; }
    int AktuelleSeite() const;
    const TPageModel& Seiten() const { return FModel; }
    // Shows the model's pages again after the caller changed them.
    void SeitenGeaendert();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString StartOrdner() const;
    // The shown report's name without folder and extension: the title of its files.
    QString Berichtsname() const;
    // The proposal of a save dialog: that name with the extension in the start folder ("Bericht" without a name).
    QString Vorschlag(const QString& endung) const;
    void Zeige(const Exception& error);
    void Fehler(const QString& text);

    TPageModel& FModel;
    // The shown report's name, as SetPreviewFilename gave it.
    QString FName;
    IUserInteraction* FUi;
    bool FDarfExportieren;
    TNeuAufbereiten FNeuAufbereiten;
    std::function<void()> FBearbeiten;
    double FZoom = 1.0;
    int FFitModus = 2; // 0 none, 1 whole page, 2 page width
    int FTrefferSeite = -1;
    int FTrefferItem = -1;

    QToolButton* btnPrint;
    QToolButton* btnPdf;
    QToolButton* btnOpen;
    QToolButton* btnSave;
    QToolButton* btnExport;
    QToolButton* btnPageSetup;
    QToolButton* btnWholePage;
    QToolButton* btnPageWidth;
    QToolButton* btnZoomOut;
    QToolButton* btnZoomIn;
    QLineEdit* edFind;
    QToolButton* btnFind;
    QToolButton* btnFirst;
    QToolButton* btnPrior;
    QSpinBox* edPage;
    QLabel* lbPageCount;
    QToolButton* btnNext;
    QToolButton* btnLast;
    QToolButton* btnEdit;
    QToolButton* btnClose;
    QScrollArea* sb;
    TVorschauSeiten* FSeiten;

    friend class TVorschauSeiten;
};
