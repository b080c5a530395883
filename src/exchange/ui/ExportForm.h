#pragma once
// TExportForm ("Schüler exportieren"): the pupils of one school branch by grade level, checked for the export.
// Choosing a grade reads its groups' year records anew and checks the leavers; the popup checks pupils by the status
// of their records; "Exportieren" hands the checked pupils to the main window's export command and leaves the window
// open.
//
// Re-reading a grade frees the year records its groups held before, so whoever shows objects of the branch (the
// navigation tree) must let go of them while the window is open.
#include "model/ModelTypes.h"
#include "opf/Oid.h"
#include "shell/ModalDialog.h"

#include <functional>
#include <memory>
#include <vector>

class QListWidget;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TAktiveJahrgangsdaten;
class TJahrgangsstufe;
class TSchulgliederung;

class TExportForm : public TModalDialog {
    Q_OBJECT

public:
    // The main window's export command: the pupils' identifiers in list order and the default file name.
    using TExportieren = std::function<void(const std::vector<TOID>& ASchuelerIDs, const QString& ADefaultFileName)>;

    TExportForm(TExportieren AExportieren, QWidget* owner = nullptr);
    ~TExportForm() override;

    // Fills the grade list of the branch (its groups read when still unread) and shows the window modally.
    int ShowModal(TSchulgliederung* ASchulgliederung);
    // The filling of ShowModal without showing the window.
    void Fuellen(TSchulgliederung& ASchulgliederung);

    // "Jahrgangstufe " (so spelled) and the grade in two digits.
    static QString JahrgangsstufenText(int AJahrgangsstufe);
    // The image of a record's status in the common list, -1 for none; whether the entry starts checked.
    static int StatusBild(TJahrgangsdatenStatus AStatus);
    // The status that a "... auswählen" entry of the popup selects, by its tag.
    static TJahrgangsdatenStatus StatusZuTag(int ATag);

    // The record of a list entry.
    static TAktiveJahrgangsdaten* Jahrgangsdaten(const QTreeWidgetItem* AItem);

    void lbJahrgangsstufenClick();
    void lvSchuelerColumnClick(int AColumn);
    void pmSchuelerPopup();
    void miAuswahlClick(int ATag);
    void miWechselClick(int ATag);
    void ExportierenClick();

protected:
    void done(int result) override;

private:
    void Sortieren();
    void FormClose();

    TExportieren FExportieren;
    QListWidget* lbJahrgangsstufen;
    QTreeWidget* lvSchueler;
    QMenu* pmSchueler;
    // The grade entries' group lists, which do not own the groups.
    std::vector<std::unique_ptr<TJahrgangsstufe>> FJahrgangsstufen;
    int FColumnToSort = 0;
    int FLastSorted = 0;
    bool FSortDirToggle = false;
    // Handed to the export command; nothing in the window fills it.
    QString FDefaultFileName;
};
