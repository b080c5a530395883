#pragma once
// TWartungsBefehle: the main window's commands that protect and maintain the data and the installation: backup and
// restore, photo deletion, the certificate check, the maintenance tool, the options and account dialogs, the
// program-user login, the update searches, the help and its documents, the web pages and the character table; and
// the status bar's texts. The window owns the module; its actions join the window's rights pass.
#include "base/DateTime.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <functional>

class QAction;
class QWidget;
class TMainForm;
class TOptions;
class TtiObject;

// What the status bar shows.
struct TStatusleistenDaten {
    int BenutzerId = 999;
    QString BenutzerName;
    QString DatenbankName;
    bool IsServer = false;
    QString DatenbankPfad, DatenbankBenutzer, ServerName;
    QString ProgrammVersion; // major.minor
    int DBMajor = 0, DBMinor = 0, BerichtVersion = 0;
    bool Recht5 = false;
    TDateTime LetztesBackup; // 0: none recorded
    TDateTime Jetzt;
};
// The six panels' texts; panel 1 is drawn by the program and stays empty.
std::array<QString, 6> StatusleistenTexte(const TStatusleistenDaten& daten);

// The help id of the object kind of a tree node; 0 for any other and for none.
int HilfeKontextFuerObjekt(const TtiObject* object);
// The help page of a help id: "hilfe/<id>.html" of the program data, "hilfe/index.html" for 0; empty when the
// page is not installed.
QString HilfeSeite(int helpId);

class TWartungsBefehle : public QObject {
    Q_OBJECT

public:
    // The photo deletion dialog over the window; its number of deleted photos.
    using TFotosLoeschenDialog = std::function<int(QWidget* owner)>;
    // Opens an address in the browser or a document with its program; false when that failed.
    using TOeffnen = std::function<bool(const QString& adresseOderDatei)>;

    TWartungsBefehle(TMainForm& form, TOptions& options);
    ~TWartungsBefehle() override;

    QAction* actDatensicherungDevart = nullptr;
    QAction* actDatensicherung = nullptr;
    QAction* actDatenwiederherstellung = nullptr;
    QAction* actFotosLoeschen = nullptr;
    QAction* actButPruefen = nullptr;
    QAction* actVerkoTool = nullptr;
    QAction* actOptionen = nullptr;
    QAction* actBenutzerverwaltung = nullptr;
    QAction* actAnmelden = nullptr;
    QAction* actBenutzerAnmelden = nullptr;
    QAction* actWebBerichtUpdate = nullptr;
    QAction* actWebUpdateMitLog = nullptr;
    QAction* actWebUpdate = nullptr;
    QAction* actInhalt = nullptr;
    QAction* actHilfePDF = nullptr;
    QAction* actBerichtsbeschreibungenCHM = nullptr;
    QAction* actBerichtsbeschreibungen = nullptr;
    QAction* actVersionshinweiseBerichte = nullptr;
    QAction* actVerkoForum = nullptr;
    QAction* actSorvoWWW = nullptr;
    QAction* actHCFrameHilfe = nullptr;
    QAction* acZeichentabelle = nullptr;
    QAction* actKHXInstaller = nullptr;
    QAction* HelpContextAction1 = nullptr;
    QAction* actHilfeFastReport = nullptr;
    QAction* actHilfeFastReportDev = nullptr;

    void SetFotosLoeschenDialog(TFotosLoeschenDialog dialog) { FFotosLoeschen = std::move(dialog); }
    void SetOeffnen(TOeffnen oeffnen) { FOeffnen = std::move(oeffnen); }
    // The maintenance tool's program file (default: "VerkoTool" beside the running program).
    void SetVerkoToolProgramm(const QString& programm) { FVerkoTool = programm; }
    QString VerkoToolProgramm() const;
    // The character-map programs looked for on the PATH, in order.
    void SetZeichentabellen(const QStringList& programme) { FZeichentabellen = programme; }
    // The database server is the program's own local one (not a service, on this machine).
    bool EigenerLokalerServer() const;
    // After the login: "&Datenbankverwalter..." is hidden on the program's own local server.
    void LokalenServerBeachten();

    // The commands.
    void Datensicherung(bool alt);
    void Datenwiederherstellung();
    // Restores a backup; `benutzerAusSicherung` takes the backup's program users instead of keeping the current.
    void DatenWiederherstellen(bool benutzerAusSicherung);
    void FotosLoeschen();
    void DoBUTpruefen();
    void VerkoToolStarten();
    void Optionen();
    void Benutzerverwaltung();
    void Anmelden();
    void BenutzerAnmelden();
    void BerichtsUpdatesSuchen();
    void ProgrammUpdatesSuchen(bool mitLog);
    // The help page of a help id in the browser; without the help installed, a message says so.
    void HilfeZeigen(int helpId);
    // A document of the program or report folder with its program; a failure shows nothing.
    void DokumentOeffnen(const QString& datei);
    void WebSeiteOeffnen(const QString& adresse);
    // The help button: the frame's help id, else that of the focused node's object.
    void FrameHilfe();
    bool FrameHilfeMoeglich() const;
    void Zeichentabelle();
    // The installer the options name (KHXInstallerExe), started in its folder; missing, the command says so.
    void KHXInstallerStarten();

    // The update handler of the help button.
    void Aktualisiere();
    // The status bar of the window.
    void AktualisiereStatusleiste();
    TStatusleistenDaten StatusleistenDaten() const;
    // Whether a stored filter of that name exists in table `filter`.
    static bool FilterVorhanden(const QString& name);

private:
    QAction* Neu(const char* name, const QString& caption, int tag, int helpContext = 0, int image = -1);

    TMainForm& FForm;
    TOptions& FOptions;
    TFotosLoeschenDialog FFotosLoeschen;
    TOeffnen FOeffnen;
    QString FVerkoTool;
    QStringList FZeichentabellen{QStringLiteral("gucharmap"), QStringLiteral("kcharselect")};
};
