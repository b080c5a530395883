#pragma once
// TCSVKonverterForm: the CSV import window as the converter's main window. It connects the database itself
// (without login dialog), opens CSV files from its menu, and its run writes the built pupils into an exchange file
// or a ZIP container chosen in a save dialog instead of importing them.
#include "csvkonverter/KonverterAusgabe.h"
#include "exchange/ui/CSVImportForm.h"

#include <functional>

class TBackupDatenModul;

class TCSVKonverterForm : public TfoCSVImport {
    Q_OBJECT

public:
    // `backup` packs the ZIP containers (not owned; may be null until set).
    explicit TCSVKonverterForm(IUserInteraction* ui = nullptr, TBackupDatenModul* backup = nullptr);

    void DBConnect() override;
    void StarteImport(bool bImport) override;

    // The save dialog: false when cancelled; `filterIndex` 1 ZIP, 2 XML.
    std::function<bool(const QString& vorschlag, QString& datei, int& filterIndex)> SpeicherDialog;
    // The open dialog of "CSV-Datei öffnen..."; empty when cancelled.
    std::function<QString()> OeffnenDialog;
    // The output step; its services can be replaced (tests script the password and let parts fail).
    TKonverterAusgabe& Ausgabe() { return FAusgabe; }
    // The proposal of the next save dialog: the CSV file's name, later the last target's, with ".zip".
    QString Vorschlag() const;

protected:
    QString Titel(const QString& csvDatei) const override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TKonverterAusgabe FAusgabe;
    bool FGezeigt = false;
    bool FVerbunden = false;
    QString FLetztesZiel;
};
