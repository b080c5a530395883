#pragma once
// TOptions: what a workstation needs before it reaches the database, and what it remembers between runs. The values
// live in two INI files named "Verko.ini": a global one shared by the users of the machine and a local one per
// user; "/config=<file>" makes one file serve as both. Main program, converter and maintenance tool share this
// code and the files; the tool kind never writes them.
//
// Folders on Linux: local $XDG_CONFIG_HOME/Verko/ (~/.config/Verko/); global /var/lib/verko/Verko/ when that folder
// exists (a school-wide installation), else $XDG_DATA_HOME/Verko/ (~/.local/share/Verko/). A new local file, which
// can hold the program user's password, is readable by its user only; a new global file may be read and written
// by whom its folder allows.
//
// The installation may name the passphrase of the password text form in the global file ([Install] Passphrase);
// it is taken before any password is decrypted.
#include "base/DateTime.h"
#include "base/Exception.h"
#include "base/FileVersion.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

enum TKHXProgram : int { npVerko, npTalbrun, npTirasol, npVerkoTool, npKHX };
enum TVerkoInstallArt : int { diaVerkoInstaller, diaKHXInstaller };

// A configuration folder that cannot be created, or a "/config=" file that does not exist.
class EOptionsError : public Exception {
public:
    using Exception::Exception;
};

class TOptions {
public:
    // `arguments`: the command line without the program itself.
    explicit TOptions(TKHXProgram kind, QStringList arguments = QStringList());

    // "VerkoTool" (with or without ".exe", any case) is the maintenance tool, every other name the main program.
    static TKHXProgram ProgramKindFromFileName(const QString& fileName);
    // The school-wide folder of the global file, used when it exists; the environment variable
    // VERKO_MACHINE_CONFIG_DIR (an absolute path) names another one.
    static QString MachineConfigFolder();

    void Read();
    // The file name is ignored by both kinds; callers pass an empty text.
    void Write(const QString& fileName = QString());

    TKHXProgram Kind() const { return FKind; }
    QString AppName() const { return QStringLiteral("Verko"); }

    // Database login (global file).
    const QString& ServerName() const { return FServerName; }
    void SetServerName(const QString& value);
    int ServerPort() const { return FServerPort; }
    void SetServerPort(int value);
    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& value);
    const QString& UserName() const { return FUserName; }
    void SetUserName(const QString& value);
    const QString& UserPassword() const { return FUserPassword; } // clear text in memory only
    void SetUserPassword(const QString& value);

    // The school's number (global file, [Schule] Schulnummer): asked at the first start and changed in the options
    // dialog, as the installation did elsewhere. Setting it marks the global file changed; a statistics folder that
    // still is the default of the old number becomes the new number's.
    const QString& Schulnummer() const { return FSchulnummer; }
    void SetSchulnummer(const QString& value);
    // The global file carries the number (also an empty one) or it was set: the first start has nothing to ask.
    bool SchulnummerErfasst() const { return FSchulnummerErfasst; }

    // Installation values (global file, never written by the program).
    // The state school register's web server, scheme and host ("[Schule] SchulregisterAdresse"); empty: none is
    // configured, and nothing is asked of the register.
    const QString& SchulregisterAdresse() const { return FSchulregisterAdresse; }
    // The web pages of the help menu: the support forum ("[Hilfe] ForumAdresse") and the state's school
    // administration page ("[Hilfe] SchulverwaltungAdresse"); empty: the command opens nothing.
    const QString& ForumAdresse() const { return FForumAdresse; }
    const QString& SchulverwaltungAdresse() const { return FSchulverwaltungAdresse; }
    TVerkoInstallArt VerkoInstallArt() const { return FVerkoInstallArt; }
    const QString& KHXInstallerExe() const { return FKHXInstallerExe; }
    QString WebUpdateLink() const;       // always ends with "/"
    QString WebUpdateMitLogLink() const; // always ends with "/"

    // Updater and data protection (global file).
    TDateTime WebNextCheck() const { return FWebNextCheck; }
    void SetWebNextCheck(TDateTime value);
    TDateTime WebNextSilentCheck() const { return FWebNextSilentCheck; }
    void SetWebNextSilentCheck(TDateTime value);
    int WebVersion() const { return FWebVersion; }
    void SetWebVersion(int value) { FWebVersion = value; }
    int WebVersionBerichte() const { return FWebVersionBerichte; }
    TDateTime WebDatumBerichte() const { return FWebDatumBerichte; }
    int LogBereinigenMonate() const { return FLogBereinigenMonate; }
    void SetLogBereinigenMonate(int value); // clamped into 0..24
    bool LogMitsichern() const { return FLogMitsichern; }
    void SetLogMitsichern(bool value);

    // Local file.
    const QString& ReportPath() const { return FReportPath; }
    void SetReportPath(const QString& value);
    const QString& CustomReportPath() const { return FCustomReportPath; }
    void SetCustomReportPath(const QString& value);
    bool DatabaseIsService() const { return FDatabaseIsService; }
    void SetDatabaseIsService(bool value);
    const QString& DatabasePath() const { return FDatabasePath; }
    void SetDatabasePath(const QString& value);
    const QString& BackupPath() const { return FBackupPath; }
    void SetBackupPath(const QString& value);
    const QString& SerienBriefPath() const { return FSerienBriefPath; }
    void SetSerienBriefPath(const QString& value);
    const QString& FotoExportDir() const { return FFotoExportDir; }
    void SetFotoExportDir(const QString& value);
    const QString& Schuljahr() const { return FSchuljahr; }
    void SetSchuljahr(const QString& value); // also empties Schulgliederung, clears NurLaufendesSchuljahr
    const QString& Schulgliederung() const { return FSchulgliederung; }
    void SetSchulgliederung(const QString& value); // also clears NurLaufendesSchuljahr
    bool NurLaufendesSchuljahr() const { return FNurLaufendesSchuljahr; }
    void SetNurLaufendesSchuljahr(bool value); // also empties Schuljahr and Schulgliederung
    bool AbgaengerAusblenden() const { return FAbgaengerAusblenden; }
    void SetAbgaengerAusblenden(bool value);
    bool BaumMitKuerzel() const { return FBaumMitKuerzel; }
    void SetBaumMitKuerzel(bool value);
    const QString& LetzterWohnort() const { return FLetzterWohnort; }
    void SetLetzterWohnort(const QString& value);
    const QString& LetzterGeburtsort() const { return FLetzterGeburtsort; }
    void SetLetzterGeburtsort(const QString& value);
    const QString& MainFormState() const { return FMainFormState; }
    void SetMainFormState(const QString& value);
    const QString& FilterName() const { return FFilterName; }
    void SetFilterName(const QString& value);
    const QString& BenutzerName() const { return FBenutzerName; }
    void SetBenutzerName(const QString& value); // does not mark the options changed
    bool StoreBenutzerPassword() const { return FStoreBenutzerPassword; }
    void SetStoreBenutzerPassword(bool value);
    const QString& BenutzerPassword() const { return FBenutzerPassword; }
    void SetBenutzerPassword(const QString& value); // marks changed only while the password is stored
    bool BenutzerAutoLogon() const { return FBenutzerAutoLogon; }
    void SetBenutzerAutoLogon(bool value);
    const QString& StatistikExportDir() const { return FStatistikExportDir; }
    void SetStatistikExportDir(const QString& value);

    // Run-time values, in no file.
    bool AutoLogon() const { return FAutoLogon; }
    void SetAutoLogon(bool value);
    int DBVersionMajor() const { return FDBVersionMajor; }
    int DBVersionMinor() const { return FDBVersionMinor; }
    int BenutzerID() const { return FBenutzerID; }
    void SetBenutzerID(int value) { FBenutzerID = value; }
    int RollenID() const { return FRollenID; }
    void SetRollenID(int value) { FRollenID = value; }
    int SuchstringMindestlaenge() const { return FSuchstringMindestlaenge; }
    void SetSuchstringMindestlaenge(int value) { FSuchstringMindestlaenge = value; }
    bool DebugParam() const { return FDebugParam; }
    int WebcamIndex() const { return FWebcamIndex; }
    void SetWebcamIndex(int value) { FWebcamIndex = value; }
    bool ConfigParameter() const { return FConfigParameter; }
    bool SocketError() const { return FSocketError; }
    void SetSocketError(bool value) { FSocketError = value; }
    bool Changed() const { return FChanged; }
    void SetChanged(bool value) { FChanged = value; }
    bool GlobalChanged() const { return FGlobalChanged; }
    // Puts the mark back after a setting that was changed for one run only.
    void SetGlobalChanged(bool value) { FGlobalChanged = value; }
    const TFileVersion& ExeVersion() const { return FExeVersion; }
    const QString& LoginSection() const { return FLoginSection; }

    // "server:port:database:2:12:major:minor:release", the persistence layer's database name.
    QString ConnectionString() const;
    QString GetDBVersionAsString() const;
    QString GetSchulnummerForPfad() const; // left-padded with "0" to at least 5 characters
    bool Testschulnummer() const;
    // The database runs on this machine: ServerName is "localhost", or its IPv4 address is one of this machine's.
    bool IsServer() const;
    // The rule of IsServer over a given list of this machine's addresses.
    static bool IsServerName(const QString& serverName, const QStringList& localAddresses);
    // Every IPv4 address of this machine's interfaces and of a look-up of its own host name.
    static QStringList LocalAddresses();
    void LeseVersionen();
    bool PruefeBerichteIni();
    // Folders with a trailing "/". The file names raise EOptionsError when the "/config=" file is missing.
    QString GetLocalConfigPath() const;
    QString GetGlobalConfigPath() const;
    QString GetLocalConfigFilename() const;
    QString GetGlobalConfigFilename() const;
    // At each program start, whatever an earlier version left (it wrote them 0644): the local file and a global file
    // in the user's own folder become 0600; a global file of the school-wide folder, or the one file "/config="
    // names, keeps of the group's and the others' bits only those its folder grants them, as a new file gets.
    // Missing files stay missing; the files that could not be tightened.
    QStringList DateienSchuetzen() const;
    // The arguments the maintenance tool is started with: all of this process's, when "/config=" was given.
    QStringList GetVerkoToolParamsToSend() const;
    // A freedesktop launcher "Verko<Schulnummer>.desktop" on the user's desktop that starts this program with
    // "/config=" and the local file; its file name, or an empty text when it cannot be written.
    QString VerknuepfungErstellen() const;
    bool IsAdmin() const { return FRollenID == 1 || FRollenID == 2; }
    bool IsBenutzer() const { return FRollenID == 1 || FRollenID == 2 || FRollenID == 3 || FRollenID == 5; }

private:
    void ReadGlobal();
    void ReadLocal();
    void WriteLocal();
    void WriteGlobal();
    void CheckFolders() const;
    void ReadBerichteVersion();
    QString ConfigFileName(const QString& folder) const;

    TKHXProgram FKind;
    QStringList FArguments;
    QString FConfigFile; // from "/config="
    QString FLoginSection;

    QString FServerName, FDatabaseName, FUserName, FUserPassword;
    int FServerPort = 3306;
    QString FGlobalServerName, FGlobalDatabaseName, FGlobalUserName, FGlobalUserPassword;
    int FGlobalServerPort = 3306;
    QString FGlobalReportPath, FGlobalCustomReportPath, FGlobalDatabasePath;
    bool FGlobalDatabaseIsService = false;

    QString FSchulnummer;
    bool FSchulnummerErfasst = false;
    QString FSchulregisterAdresse;
    QString FForumAdresse, FSchulverwaltungAdresse;
    TVerkoInstallArt FVerkoInstallArt = diaVerkoInstaller;
    QString FKHXInstallerExe, FWebUpdateLink, FWebUpdateMitLogLink;
    TDateTime FWebNextCheck, FWebNextSilentCheck, FWebDatumBerichte;
    int FWebVersion = 0;
    int FWebVersionBerichte = 0;
    int FLogBereinigenMonate = 24;
    bool FLogMitsichern = false;

    QString FReportPath, FCustomReportPath, FDatabasePath, FBackupPath, FSerienBriefPath, FFotoExportDir;
    bool FDatabaseIsService = false;
    QString FSchuljahr, FSchulgliederung;
    bool FNurLaufendesSchuljahr = false;
    bool FAbgaengerAusblenden = true;
    bool FBaumMitKuerzel = false;
    QString FLetzterWohnort, FLetzterGeburtsort, FMainFormState, FFilterName, FBenutzerName, FBenutzerPassword;
    bool FStoreBenutzerPassword = false;
    bool FBenutzerAutoLogon = false;
    QString FStatistikExportDir;

    bool FAutoLogon = false;
    int FDBVersionMajor = 2;
    int FDBVersionMinor = 12;
    TFileVersion FExeVersion;
    int FBenutzerID = -1;
    int FRollenID = 0;
    int FSuchstringMindestlaenge = 2;
    bool FDebugParam = false;
    int FWebcamIndex = -1;
    bool FConfigParameter = false;
    bool FSocketError = false;
    bool FChanged = false;
    // No INI file names a report folder: ReportPath is the shipped one, which Write leaves unnamed.
    bool FReportPathMitgeliefert = false;
    bool FGlobalChanged = false;
};

// The one TOptions of the process, created and read on first use with the kind from the running file's name. At
// process end it is written when Changed is set.
TOptions& Options();
