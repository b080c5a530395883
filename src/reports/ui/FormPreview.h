#pragma once
// TFormPreview ("Vorschau"): the preview window of the list report. A tool bar (fit height or width, portrait
// or landscape, the printer, "&Drucken", close) over the scroll box `sb` with the pages one under the other.
// Fitting rescales the pages; turning them lays the report out again. Closing posts the main window's refresh.
#include "reports/FreierReportSeiten.h"
#include "reports/ReportDrucker.h"

#include <QtWidgets/QDialog>
#include <functional>
#include <memory>
#include <vector>

class IUserInteraction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

class TFormPreview : public QDialog, public IFreierReportVorschau {
    Q_OBJECT

public:
    // parent: the main window, which receives the refresh and must outlive the report (the report's page set
    // deletes the window); ui shows print errors (message boxes when none).
    TFormPreview(tFreierReport& report, tSeiten& seiten, QWidget* parent, IUserInteraction* ui = nullptr);
    ~TFormPreview() override;

    // IFreierReportVorschau
    int ClientWidth() const override;
    int ClientHeight() const override;
    int ScreenDpi() const override;
    const ITextMessung& Canvas() const override { return FCanvas; }
    void BeginnUpdate() override;
    void EndUpdate() override;
    void SeitenGeaendert() override;
    void ShowModal() override;

    const QString& fprinterName() const { return FPrinterName; }
    // The save dialog of "Als PDF speichern": the proposed file in, the chosen one out (empty: cancelled).
    std::function<QString(const QString& vorschlag)> PdfDateiWahl;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFit();
    void OnOrientation();
    void OnPrinterChanged(int index);
    void OnDrucken();
    void OnPdf();
    void Fehler(const QString& text);
    void PlaceWaitLabel();

    tFreierReport& fReport;
    tSeiten& fSeiten;
    IUserInteraction* FUi;
    TDeviceTextMessung FCanvas;
    QString FPrinterName;
    int FUpdateDepth = 0;

    QWidget* FToolBar;
    QToolButton* sbHeight;
    QToolButton* sbWidth;
    QToolButton* sbPortrait;
    QToolButton* sbLandscape;
    QComboBox* cbPrinter;
    QPushButton* BitBtn1;
    QPushButton* btnPdf;
    QPushButton* btnClose;
    QScrollArea* sb;
    QWidget* FPages;
    QLabel* lbWait;
    std::vector<QWidget*> FPaintBoxes;
};

// Lets every list report show its pages in a TFormPreview; ui shows print errors (message boxes when none).
void InstallFormPreview(IUserInteraction* ui = nullptr);
