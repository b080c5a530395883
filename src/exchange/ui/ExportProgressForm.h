#pragma once
// TExportProgressForm: the small progress window of exchange-file export and import and of the CSV import's file
// writer. The label shows the prefix, the count and the maximum and a message; once a kind is set the bar gives
// way to "Bitte warten ...".
#include "exchange/ExportZiel.h"
#include "exchange/ImportExportTypes.h"

#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;

class TExportProgressForm : public QDialog {
    Q_OBJECT

public:
    TExportProgressForm(QWidget* AOwner, bool AExporting);

    bool Exporting() const { return FExporting; }
    void SetExporting(bool value);
    TImportExportArt ImportExportArt() const { return FImportExportArt; }
    void SetImportExportArt(TImportExportArt value);

    void SetMax(int Value);
    // Count, message, bar; pending window messages are processed so that the window repaints.
    void Progress(int Value, const QString& Msg);
    // The message becomes "Msg [Msg2]".
    void Progress2(int Value, const QString& Msg, const QString& Msg2);

    // Prefix + " %d / %d" without message; prefix + " %d / %d - %s" with one when count or maximum is not 0;
    // otherwise the message alone.
    static QString LabelText(const QString& AActionStr, int ACount, int AMax, const QString& AMsg);

    // Only the run that owns the window ends it.
    void reject() override {}

private:
    void UpdateLabel();

    QLabel* FExportiere;
    QProgressBar* FBar;
    QLabel* FWarten;
    int FMax = 0;
    int FCount = 0;
    QString FMsg;
    QString FActionStr;
    bool FExporting = true;
    TImportExportArt FImportExportArt = ieaExportProgress;
};

// The progress sink of the mapper as this window: created at Open over the active window, application-modal while
// it shows, freed at Close. The kinds without progress hide the mouse cursor.
class TExportProgressWindow : public IExportProgress {
public:
    TExportProgressWindow() = default;
    ~TExportProgressWindow() override;
    TExportProgressWindow(const TExportProgressWindow&) = delete;
    TExportProgressWindow& operator=(const TExportProgressWindow&) = delete;

    void Open(bool AExporting) override;
    void SetImportExportArt(TImportExportArt AArt) override;
    void Show() override;
    void SetMax(int AValue) override;
    void Progress(int AValue, const QString& AMsg) override;
    void Progress2(int AValue, const QString& AMsg, const QString& AMsg2) override;
    void HideCursor(bool AHide) override;
    void Close() override;

    // The open window, null between runs.
    TExportProgressForm* Form() const { return FForm; }

private:
    TExportProgressForm* FForm = nullptr;
    bool FCursorHidden = false;
};

// The progress of an export to the other programs as the same window: opened in export mode with the caption
// "%s [%s]" (its caption, the file's name) and the first message "Export vorbereiten..." at 0.
class TExportFortschrittFenster : public IExportFortschritt {
public:
    void Oeffnen(const QString& dateiname) override;
    void SetMax(int wert) override { FFenster.SetMax(wert); }
    void Fortschritt(int wert, const QString& meldung) override { FFenster.Progress(wert, meldung); }
    void Fortschritt2(int wert, const QString& meldung, const QString& meldung2) override {
        FFenster.Progress2(wert, meldung, meldung2);
    }
    void Schliessen() override { FFenster.Close(); }

    TExportProgressForm* Form() const { return FFenster.Form(); }

private:
    TExportProgressWindow FFenster;
};
