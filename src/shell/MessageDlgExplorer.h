#pragma once
// TMessageDlgExplorer: a message about a file just written, with buttons that put its path on the clipboard or
// show its folder in the file manager. All three buttons close the dialog with mrOk.
#include "shell/ModalDialog.h"

class QLabel;

class TMessageDlgExplorer : public TModalDialog {
    Q_OBJECT

public:
    explicit TMessageDlgExplorer(QWidget* owner = nullptr);

    void SetText(const QString& text);
    const QString& FileName() const { return fFileName; }
    void SetFileName(const QString& fileName) { fFileName = fileName; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int context) { FHelpContext = context; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PfadInZwischenablage();
    void ImExplorerAnzeigen();

    QLabel* FText;
    QString fFileName;
    int FHelpContext = 0;
};

int ZeigeMeldungMitPfad(QWidget* owner, const QString& text, const QString& caption, int helpContext,
                        const QString& fileName);
// "Die Daten wurden erfolgreich exportiert:\r\n<file>"
int MeldeExportErfolgreich(QWidget* owner, const QString& caption, const QString& fileName, int helpContext);
// "Die Daten und Fotos wurden erfolgreich exportiert:\r\n<file>"
int MeldeExportMitFotosErfolgreich(QWidget* owner, const QString& caption, const QString& fileName, int helpContext);
