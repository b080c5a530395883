#pragma once
// TformFilterEdit: the named filters of table `filter`: pick one and see its clauses, create, edit, rename, copy,
// delete, import and export them (".vlx" files), and hand the chosen name back through "&Aktivieren". While the
// dialog lives, its own filter FilterE is the report module's filter, so that the filter dialog lists the view's
// columns over it.
#include "model/Filter.h"
#include "shell/ModalDialog.h"

#include <functional>
#include <memory>

class IFilterKatalog;
class IUserInteraction;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class TReportDatenModul;
class TFilterTabelle;
class TSortedComboBox;

// Reads the stored filter of that name (the first row that has it) from the open table into the filter, and
// writes it back at once when the load rewrote old content; false when no row has the name. Reading errors of the
// document are shown by the filter's load and leave the filter as it was. The main window's filter commands load
// the filter to activate with this as well.
bool GespeichertenFilterLaden(TFilterTabelle& tabelle, const QString& name, TFilter& filter, IUserInteraction& ui);

// The file of an import (speichern false) or export (true); empty when the user cancelled.
using TFilterDateiWahl = std::function<QString(QWidget* owner, bool speichern)>;

class TformFilterEdit : public TModalDialog {
    Q_OBJECT

public:
    // Over the program's report module, with message boxes and file dialogs.
    explicit TformFilterEdit(QWidget* owner = nullptr);
    // Over `modul`; questions and messages to `ui`, catalogue values of the filter dialog from `katalog` (both
    // outlive the dialog), files from `dateiWahl`.
    TformFilterEdit(QWidget* owner, TReportDatenModul& modul, IUserInteraction& ui, const IFilterKatalog& katalog,
                    TFilterDateiWahl dateiWahl);
    ~TformFilterEdit() override;

    // The name box's text; writing selects the stored filter of that name (none when no entry has it) and loads it.
    QString AktiverFilter() const;
    void SetAktiverFilter(const QString& name);
    TFilter& FilterE() { return FFilterE; }

    // OK only through "&Aktivieren".
    int ShowModal() { return exec(); }

    // The commands of the list's context menu.
    void NeuerFilter();
    void FilterBearbeiten();
    void FilterUmbenennen();
    void FilterSpeichernUnter();
    void FilterLoeschen();
    void FilterImportieren();
    void FilterExportieren();
    // Stores FilterE under the selected name, or a name asked for (always when nameFragen); whether it was stored.
    bool Speichern(bool nameFragen);

    // The file dialogs of the import and the export.
    static QString DateiDialog(QWidget* owner, bool speichern);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Aufbauen();
    void NamenFuellen();
    void GewaehltenLaden();
    void BedingungenAktualisieren();
    void KlauselnZeigen();
    void AktivierenFreigeben();
    QAction* Befehl(const QString& caption, const QString& objectName, const QKeySequence& shortcut,
                    void (TformFilterEdit::*slot)());

    TReportDatenModul& FModul;
    std::unique_ptr<IUserInteraction> FEigeneMeldungen;
    std::unique_ptr<IFilterKatalog> FEigenerKatalog;
    IUserInteraction* FUi;
    const IFilterKatalog* FKatalog;
    TFilterDateiWahl FDateiWahl;
    TFilter FFilterE{ffoFilterEdit};
    TSortedComboBox* cbFilter;
    QTreeWidget* lvFilter;
    QLabel* lblLogic;
    QLabel* lblLogicValue;
    QLabel* lblAbgaenger;
    QPushButton* btnOk;
    QPushButton* btnAbbrechen;
    QMenu* pmFilter;
    bool FRechteGesetzt = false;
};
