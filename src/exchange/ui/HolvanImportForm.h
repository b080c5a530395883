#pragma once
// THolvanImportForm: the start dialog of the import from the other program: the folder, its year tables, the
// options and the code page. The extra warning of the repair import is asked through the function the caller
// gives (the shell's extra-warning dialog), so that this folder stays below the shell.
#include "exchange/HolvanImportFortschritt.h"

#include <QtWidgets/QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class THolvanImportForm : public QDialog {
    Q_OBJECT

public:
    // True when the user confirms the warning (caption, text).
    using TZusatzWarnung = std::function<bool(const QString&, const QString&)>;

    THolvanImportForm(QWidget* parent, TZusatzWarnung zusatzWarnung);

    QString ImportDir() const { return FImportDir; }
    // Sets the field and the edit text, then checks the folder.
    void SetImportDir(const QString& value);
    THolvanImportOptions ImportOptions() const { return FImportOptions; }
    // Sets the field and the check boxes of bits 0, 2, 4 and 7.
    void SetImportOptions(THolvanImportOptions value);
    // The selected entries of the year list.
    QStringList ImportFiles() const;
    TDataCodePage CodePage() const;

    // The folder check: whether the edit names a folder; "Import starten" and the red note follow it.
    bool PruefeVerzeichnis();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FuelleJahrgaenge();
    void VerzeichnisGeaendert();
    void VerzeichnisWaehlen();
    void ReparaturGeklickt(bool an);
    void Starten();
    static bool Angehakt(const QCheckBox* box);

    TZusatzWarnung FZusatzWarnung;
    QString FImportDir;
    THolvanImportOptions FImportOptions;
    QLineEdit* edtHolvanVerzeichnis;
    QPushButton* btnVerzeichnisWahl;
    QLabel* lblVerzeichnisUngueltig;
    QListWidget* lbxJahrgaenge;
    QCheckBox* cbxLehrer;
    QCheckBox* cbxSchueler;
    QCheckBox* cbxVerbose;
    QCheckBox* cbxReparatur;
    QRadioButton* rbOEM;
    QRadioButton* rbANSI;
    QPushButton* btnStarten;
    QPushButton* btnAbbrechen;
};
