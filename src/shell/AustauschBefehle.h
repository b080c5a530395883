#pragma once
// TAustauschBefehle: the main window's commands that exchange pupil data as exchange files: the import of ZIP, XML
// and CSV files, the exports of all pupils, of a branch's selection, of one pupil and of a grade for the
// upper-school program, and the copy of a pupil's address to the clipboard dialog. The window owns the module; its
// actions join the window's rights pass.
//
// Temporary files (the XML of a ZIP export, the entry taken out of an imported ZIP, "CSVImport.xml") lie in a
// private folder of their own (mode 0700) and are deleted securely after use, also after a failure.
#include "base/DateTime.h"
#include "exchange/ExportZiel.h"
#include "opf/Oid.h"
#include "persistence/BackupDatenModul.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

class IExportProgress;
class IImportEntscheidung;
class QAction;
class QWidget;
class TAbschlussArt;
class TMainForm;
class TSchulform;
class TSchulgliederung;
class TtiObject;
struct TExportBefehlUmgebung;

// The file and password dialogs of the commands; tests script them.
class IAustauschDialoge {
public:
    virtual ~IAustauschDialoge() = default;
    // One existing file; false when cancelled.
    virtual bool Oeffnen(const QString& titel, const QString& filter, QString& datei) = 0;
    // The target; true with its name and 1-based filter index, false when cancelled.
    virtual bool Speichern(const QString& titel, TExportDateiDialog& dialog) = 0;
    // As TFormZipPassword::InputPassword: 1 with a password, 5 "Kein Passwort", 2 cancelled.
    virtual int Passwort(TZipModus modus, const QString& zweck, QString& passwort) = 0;
};

// The dialogs as file dialogs ("dlgImportXML", "dlgExportXML") and the ZIP password dialog over the window.
class TAustauschDialogeQt : public IAustauschDialoge {
public:
    explicit TAustauschDialogeQt(QWidget* owner) : FOwner(owner) {}
    bool Oeffnen(const QString& titel, const QString& filter, QString& datei) override;
    bool Speichern(const QString& titel, TExportDateiDialog& dialog) override;
    int Passwort(TZipModus modus, const QString& zweck, QString& passwort) override;

private:
    QWidget* FOwner;
};

// What the next-school dialog is filled with and gives back.
struct TZielSchuleAngaben {
    QString NachSchule;
    TSchulform* NachSchulform = nullptr;
    TDateTime Abgangsdatum;
    QString SchuelerName;
    TAbschlussArt* Abschluss = nullptr;
    // Given back after OK: the values are to be written to the pupil.
    bool WerteEintragen = false;
};

// The windows of the commands that live above the shell: the export selection, the next-school dialog, the CSV
// import window, the import's conflict dialogs and the progress window. The program hands the commands an
// implementation at start; tests script it.
class IAustauschModul {
public:
    using TExportieren = std::function<void(const std::vector<TOID>& ids, const QString& defaultFileName)>;
    virtual ~IAustauschModul() = default;
    // The export selection window for the branch (modal); it calls `exportieren` for each export.
    virtual void ExportAuswahl(QWidget* owner, TSchulgliederung& gliederung, const TExportieren& exportieren) = 0;
    // The next-school dialog; true on OK, with the values given back.
    virtual bool ZielSchule(QWidget* owner, TZielSchuleAngaben& angaben) = 0;
    // The CSV import window over the file (TCSVXMLMapper.ReadCSV): true on OK; the pupils it built are then in the
    // application data's temporary pupil list.
    virtual bool CSVImport(QWidget* owner, const QString& datei) = 0;
    virtual IImportEntscheidung& Entscheidung() = 0;
    virtual IExportProgress& Fortschritt() = 0;
    // The progress window of the exports to the other programs; by default none is shown.
    virtual IExportFortschritt& ExportFortschritt();
};

// The road an imported file takes: a ZIP archive by its first bytes whatever its name, else by its extension
// (ignoring case).
enum TImportWeg { iwKeiner, iwZip, iwXml, iwCsv };
// `nurCSV`: the hidden CSV command, which imports nothing for extensions other than zip, xml, csv and txt.
TImportWeg ImportWegFuer(const QString& datei, bool nurCSV);
// A proposed file name made of free text: every character a file name cannot hold becomes "_".
QString ExportDateinameAus(const QString& text);
// The name the export of all pupils proposes: "Schueler_<school>_<yyyymmdd>.zip" (without the school when it has
// no name); the second form reads the school of the application data and today.
QString SchuelerExportName(const QString& schulname, TDateTime heute);
QString SchuelerExportName();

class TAustauschBefehle : public QObject {
    Q_OBJECT

public:
    TAustauschBefehle(TMainForm& form);
    ~TAustauschBefehle() override;

    // The windows above the shell (not owned; null: the commands that need them do nothing).
    void SetModul(IAustauschModul* modul) { FModul = modul; }
    // The file and password dialogs (not owned; null: those over the window).
    void SetDialoge(IAustauschDialoge* dialoge);

    QAction* actAlleExportieren = nullptr;
    QAction* actSchuelerDatenImport = nullptr;
    QAction* actSchuelerDatenImportCSV = nullptr;
    QAction* actTirasolExport = nullptr;
    QAction* actHolvanExport = nullptr;
    QAction* actHolvanLehrmittelExport = nullptr;

    // The commands.
    void SchuelerDatenImport(bool nurCSV);
    void AlleExportieren();
    void AusgewaehlteExportieren(QAction* sender);
    void SchuelerExportieren(QAction* sender);
    void SchuelerAusJahrgangExportieren(QAction* sender);
    void TirasolExport(QAction* sender);
    // The branch or school year of the popup to the other program and to the lending program.
    void HolvanExport(QAction* sender);
    void HolvanLehrmittelExport(QAction* sender);
    void OberstufenSchuelerExportieren(int schulgliederungId, int jahrgang);
    void SchuelerZwischenablage(QAction* sender);
    void JahrgangsdatenZwischenablage(QAction* sender);

    // The routines of the commands, also called by the export selection window.
    void ExportiereSchuelerZip(const std::vector<TOID>& ids, const QString& defaultFileName);
    void ImportiereSchueler(const QString& datei);
    void ImportiereSchuelerZip(const QString& datei);
    void ImportiereSchuelerCSV(const QString& datei, bool cOnlyConvertToXML);
    // The first entry of the archive into `ordner` under its base name (replacing a file of that name); the file's
    // full name, empty when the archive holds no entry. A wrong password raises EZipError.
    static QString EntpackeErsteDatei(const QString& zipDatei, const QString& ordner, const QString& passwort);

private:
    void Importieren(const QString& datei, TImportWeg weg);
    void HolvanBefehl(QAction* sender, void (*befehl)(TtiObject*, TExportBefehlUmgebung&));

    TMainForm& FForm;
    IAustauschModul* FModul = nullptr;
    std::unique_ptr<TAustauschDialogeQt> FEigeneDialoge;
    IAustauschDialoge* FDialoge;
};
