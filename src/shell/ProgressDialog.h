#pragma once
// TProgressDialog: the modeless progress window of exports, imports, ZIP and dump runs. The mode sets the caption
// and the text under the bar; callers set Modus, Min and Max, show it, and advance Position.
#include <QtWidgets/QDialog>

class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

enum TProgressMode { pmNix, pmExport, pmImport, pmZip, pmUnzip, pmExportFoto, pmMySQLDump, pmMySQLRestore };

class TProgressDialog : public QDialog {
    Q_OBJECT

public:
    explicit TProgressDialog(QWidget* owner = nullptr);

    int Min() const;
    void SetMin(int value);
    int Max() const;
    void SetMax(int value);
    int Position() const;
    // Moves the bar and renews the text (pmNix leaves it as it is).
    void SetPosition(int value);
    TProgressMode Modus() const { return FModus; }
    // Sets the caption by the mode; pmNix leaves it as it is.
    void SetModus(TProgressMode value);
    bool CanAbort() const { return FCanAbort; }
    // Shows or hides "Abbrechen"; the window is 93 pixels high without it, 119 with it.
    void SetCanAbort(bool value);
    // True once "Abbrechen" was clicked (the result is then mrAbort).
    bool Aborted() const;

    // Escape does not hide the window: only the run that owns it ends it.
    void reject() override {}

protected:
    // Escape asks to stop as "Abbrechen" does, while the button is offered.
    void keyPressEvent(QKeyEvent* event) override;

Q_SIGNALS:
    void AbortRequested();

private:
    QLabel* FProzent;
    QProgressBar* FBar;
    QPushButton* FAbbrechen;
    TProgressMode FModus = pmNix;
    bool FCanAbort = true;
};
