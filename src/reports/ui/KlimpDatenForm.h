#pragma once
// TKlimpDatenForm: the review of the groups before KLIMP.TXT is written: the rows of the working table, and for the
// row in focus the details that go into its grade block on seven pages. Pupils without denomination are counted
// over all rows and named in a red hint; the export stays possible.
#include "shell/ModalDialog.h"

#include <QtCore/QStringList>
#include <memory>

class IUserInteraction;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TKlimpDaten;
class tFSPList;

class TKlimpDatenForm : public TModalDialog {
    Q_OBJECT

public:
    // `daten` holds the prepared selections; `user` takes the language warnings. Neither is owned.
    TKlimpDatenForm(TKlimpDaten& daten, IUserInteraction& user, QWidget* owner = nullptr);
    ~TKlimpDatenForm() override;

    // Fills the group list from the open group query and shows the first row's details; `schuljahr` names the year
    // in the notice for no rows.
    void Anzeigen(const QString& schuljahr);

    int fRelFehlerCount = 0;
    QTreeWidgetItem* LastSelectedNode = nullptr;

    QTreeWidget* vstKlassen;
    QWidget* pnlKeineKlassen;
    QLabel* lbKeineKlassen;
    QSplitter* splitter;
    QTabWidget* pcKlassenDetails;
    QWidget* tsReligion;
    QWidget* tsWeitereJahrgangsdaten;
    QWidget* tsHerkunft;
    QWidget* tsStaatsangehoerigkeiten;
    QWidget* tsFremdsprachen;
    QWidget* tsGeburtsjahrgaenge;
    QWidget* tsZusaetzlicheJahrgangsdaten;
    // The counts of the religion page: RE, RK, WN, PL, IS, KR, none.
    QLabel* lbReligion[7];
    QTreeWidget* vstWeitereJahrgangsdaten;
    QTreeWidget* vstHerkunft;
    QWidget* pnlKeineHerkunft;
    QTreeWidget* vstStaatsangehoerigkeiten;
    QWidget* pnlKeineStaatsangehoerigkeiten;
    QTreeWidget* vstFremdsprachen;
    QWidget* pnlKeineFremdsprachen;
    QTreeWidget* vstGeburtsjahrgaenge;
    QTreeWidget* vstZusaetzlicheJahrgangsdaten;
    QLabel* lbExportHint;
    QPushButton* btnSpeichern;
    QPushButton* btnAbbrechen;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AuswahlGeaendert(QTreeWidgetItem* item);
    void FuelleSeiten(int gruppeId, int abwStufe);
    void FuelleFremdsprachen();

    TKlimpDaten& FDaten;
    IUserInteraction& FUser;
    std::unique_ptr<tFSPList> fspList;
    // The language warnings shown since the last refill.
    QStringList fFehlerListe;
};
