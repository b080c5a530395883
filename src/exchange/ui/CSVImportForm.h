#pragma once
// TfoCSVImport: the window of the CSV import. On the left the mapping grid of the 52 target fields and the list of
// CSV columns not yet mapped, on the right the CSV table; the user drags CSV columns onto target fields, answers
// the value mapping dialog for coded fields, and runs "Validieren" or "Import". The rules live in TCSVImport; the
// window shows them and asks the user.
//
// The main program's CSV command opens it through ReadCSV (modal; 1 when pupils were built and accepted, which are
// then in the application data's temporary pupil list). The converter uses the window as its main window and
// changes what the virtual operations say.
#include "exchange/CSVImport.h"
#include "exchange/ui/CSVZuordnungsForm.h"
#include "exchange/ui/CSVZuordnungsWidgets.h"

#include <QtWidgets/QDialog>

#include <memory>
#include <optional>

class IUserInteraction;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;
class TCSVSchueler;
class TCSVTabellenModell;

class TfoCSVImport : public QDialog {
    Q_OBJECT

public:
    // `ui` answers the questions and shows the messages (not owned; a message-box one of its own when null).
    explicit TfoCSVImport(QWidget* AOwner = nullptr, IUserInteraction* ui = nullptr);
    ~TfoCSVImport() override;

    // The main program's entry: the window without owner on the file, shown modally. Result the modal result,
    // 1 (QDialog::Accepted) when the pupils were built and accepted. The caller empties the temporary pupil list
    // before and writes it with TCSVXMLMapper::Write after.
    static int ReadCSV(const QString& AFileName);

    const QString& Filename() const { return fFilename; }
    // The file opened one second after the first activation.
    void SetFilename(const QString& value) { fFilename = value; }
    const QString& FileKopie() const { return FImport.FileKopie(); }
    const QString& MappingFilename() const { return FImport.MappingFilename(); }
    TCSVImport& Import() { return FImport; }
    const TCSVImport& Import() const { return FImport; }

    // Opens a CSV file: reads it and offers its default mapping file. Nothing for a missing file.
    void CSVOeffnen(const QString& fileName);
    // Reads a file into the table; false when it cannot be read (the user was told).
    bool Lese(const QString& strFileName);
    void ZuordnungLaden(const QString& fileName);
    void ZuordnungSpeichern();
    void ZuordnungZuruecksetzen();
    // Does nothing here; the converter connects the database.
    virtual void DBConnect() {}
    // "Import" (bImport) and "Validieren": the run and its outcome dialogs.
    virtual void StarteImport(bool bImport);
    // Focuses the message's row in the CSV table; nothing for no message or a negative row.
    void SelectCSVSchueler(const TCSVSchueler* cSchueler);

    // The drop handlers of the mapping grid and the list (the drag and drop and the tests call them). A drop from
    // the list takes the list's selected entry.
    bool AkzeptiertAblage(int feld) const;
    void AufGridAblegen(int zielFeld, TCSVZiehQuelle quelle, int quellFeld, bool kopieren);
    void AufListeAblegen(int quellFeld);
    // The second step of a drop onto a value-mapped field, run by tiAfterDrop.
    void NachAblegen();
    bool AblageAussteht() const { return FAblage.has_value(); }

    // The grid's context command for the field of row `feld`: "Wert-Zuordnung [%s] anpassen...".
    void WertZuordnungAnpassen(int feld);

    // The window's user interaction, for windows of the converter.
    IUserInteraction& UI() { return *FUI; }

protected:
    bool event(QEvent* event) override;
    // The caption after reading a file (the converter's differs).
    virtual QString Titel(const QString& csvDatei) const;
    // After a run changed the value columns.
    void AnsichtAktualisieren();
    bool NeueOrteOhneRueckfrage() const;

    QMenuBar* MainMenu;
    QAction* actOeffnen;
    QMenu* mnuLetzteCSV;
    QAction* actLetzteCSV;
    QAction* actCancel;
    QPushButton* btValidate;
    QPushButton* btImport;
    QPushButton* btCancel;

private:
    void BaueFenster();
    void Starttimer();
    void SetzeMapping(int feld, const QString& csvSpalte);
    void FillListBox();
    void LoadMapping();
    void PrepareCSVView();
    void ZeigeMappingDatei();
    void ListeEinfuegen(const QString& spalte);
    void ListeEntfernen(const QString& spalte);
    bool InListe(const QString& spalte) const;
    void GridKontextmenue(const QPoint& pos);
    void ZuordnungOeffnenDialog();
    template <typename F> void Sicher(F&& f);

    TCSVImport FImport;
    std::unique_ptr<IUserInteraction> FEigeneUI;
    IUserInteraction* FUI;
    TCSVWertZuordnungDialog FWertDialog;
    QString fFilename;
    int fLoadParam = 0;
    int fCell = -1; // the grid row of the last context click

    struct TAblage {
        TCSVZiehQuelle Quelle;
        int QuellFeld;
        int ZielFeld;
        QString CSVFeld;
        bool Kopiert;
    };
    std::optional<TAblage> FAblage; // one pending drop; a second one replaces it

    TCSVZuordnungsGrid* sg;
    TCSVWerteListe* lbCSVFields;
    QStackedWidget* FAnsicht;
    QLabel* lbKeineDatei;
    QTableView* tvCSV;
    TCSVTabellenModell* FModell;
    QLabel* labMappingFilename;
    QWidget* pnlEinstellungen;
    QLineEdit* EdSeparator;
    QCheckBox* cbVerantwAdresseKopieren;
    QAction* actZuordnungOeffnen;
    QAction* actZuordnungSpeichern;
    QAction* actZuordnungZuruecksetzen;
    QMenu* mnuLetzteZuordnungen;
    QAction* actUTF8Import;
    QAction* actNeueOrte;
    QAction* actHilfe;
    QMenu* pmZuordnung;
    QAction* actWertZuordnungAnpassen;
    QAction* actWertZuordnungLeeren;
    QTimer* tiStart;
    QTimer* tiAfterDrop;
};
