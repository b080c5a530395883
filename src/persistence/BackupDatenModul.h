#pragma once
// TBackupDatenModul backs the whole school database up into one SQL dump, optionally packed into a ZIP archive
// with a password, and restores such a file into the database. Across a restore it keeps copies of the program's
// user tables (benutzer, rolle, recht, rollerecht, konfig) and puts them back; while a restore runs the database
// is marked -1.-1, which keeps other instances out, and a restore that fails leaves that mark. The dump's own
// statements on `info` are held back and run last, into a staging table that replaces `info` in one RENAME after
// everything else went in: whatever stops a restore (a crash, a killed client, a lost server), the dump's
// version never stands in a database that holds only part of the dump. A file without this program's `info`
// table is refused before the database is touched.
//
// Dumps are written by mariadb-dump, without the stored function (an ordinary account may not read it, and its
// DEFINER clause would bind the restore to one account), with `info` as the last table and a closing line of this
// program's own that names its zone ("-- Dump completed on <time> UTC"). Dumps and archives go into a private
// temporary file beside the target that replaces an earlier file of that name only once whole (TZielDatei). A
// restore reads the old program's component dumps (recognised by "MyDAC" in their first 30 bytes, UTF-16 LE) with
// TSqlScript and every other dump with the mariadb client; DEFINER clauses of other programs' dumps are left out,
// and the stored function is made anew after the data. Before the database is marked, the restore tries every
// kind of step it runs on scratch objects of its own and refuses when the account lacks a right. The account goes
// to the client programs through a TClientOptionFile. Plain dumps of a ZIP backup, extracted dumps and filtered
// copies lie only in a private temporary folder (TPrivaterOrdner) while the run needs them.
#include "base/DateTime.h"
#include "base/Exception.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class IUserInteraction;
class TAdminConnectionFactory;
class TOptions;
class TPrivaterOrdner;
class TSqlConnection;

// A dump that was cut before its end: refused before the database is touched.
class EDumpUnvollstaendig : public Exception {
public:
    using Exception::Exception;
};

// A file without this program's `info` table (a dump of another database, a file of comments): refused before the
// database is touched.
class EKeineVerkoSicherung : public Exception {
public:
    using Exception::Exception;
};

enum TbdmSicherungsart : int { bdmAuto, bdmExe, bdmDevart, bdmAsk, bdmUnknown };
enum TZipModus : int { zmZip, zmUnzip };

// "<purpose>: <name>\r\nVerko-Version=<program version with build>\r\nDB-Version=<expected database version>\r\n
// Schulnummer=<school number>": the comment of the backup and export archives.
QString ExportZipComment(const TOptions& options, const QString& purpose, const QString& name);

// The display text of a kind ("Automatische Erkennung", "MySQLDump.exe (alt)", ...).
QString SicherungsartText(TbdmSicherungsart kind);

// The dialogs of backup and restore: the shell's file dialogs, TFormZipPassword, TZusatzWarnungForm, the progress
// dialog and the wait window; tests script them.
class IBackupDialogs {
public:
    enum class TProgressStep { Dump, Restore, Zip, Unzip };
    // The first filter of the save dialog is ZIP (index 0), the second SQL (index 1).
    static constexpr int ZipFilter = 0;

    virtual ~IBackupDialogs() = default;
    // False when cancelled.
    virtual bool SaveBackupFile(const QString& folder, const QString& proposedName, QString& fileName,
                                int& filterIndex) = 0;
    virtual bool OpenBackupFile(const QString& folder, QString& fileName) = 0;
    // TFormZipPassword.InputPassword: 1 OK (the password entered), 5 "Kein Passwort" (empty), 2 cancel (unchanged).
    virtual int InputPassword(TZipModus mode, const QString& purpose, QString& password) = 0;
    // True when confirmed.
    virtual bool ZeigeZusatzWarnung(const QString& caption, const QString& text) = 0;
    virtual void ShowProgress(TProgressStep step) = 0;
    virtual void SetProgress(int position, int maximum) = 0;
    virtual void HideProgress() = 0;
    virtual void ShowWait(const QString& text) = 0;
    virtual void HideWait() = 0;
};

class TBackupDatenModul {
public:
    TBackupDatenModul(TOptions& options, IUserInteraction& user, const TAdminConnectionFactory& admin,
                      IBackupDialogs& dialogs);

    // Stamps the last backup, with the options' account.
    bool ExecuteBackup(TbdmSicherungsart kind);
    // Proposes a file name in the backup folder, shows the save dialog and runs DoBackup; true when a backup was
    // written. A given account (user name or password not empty) is used instead of the options' one.
    bool ExecuteBackup(TbdmSicherungsart kind, bool stampLastBackup, const QString& password, const QString& userName);
    // "<database>_<yyyyMMdd>_<hhmm>", for every kind but bdmExe followed by "_" and the program user's name.
    QString ProposedFileName(TbdmSicherungsart kind, TDateTime now) const;
    // The backup into `fileName`; a ZIP backup when the ZIP filter was chosen and the name ends with ".zip".
    // Failures are shown here; the result says whether the backup was written.
    bool DoBackup(TbdmSicherungsart kind, const QString& fileName, int filterIndex, bool stampLastBackup,
                  const QString& password, const QString& userName);

    // Shows the open dialog and restores the file chosen; true when the restore itself ran without an error.
    bool ExecuteRestore(TbdmSicherungsart kind, bool keepBackupUsers);
    // The restore of one file after the open dialog: warning, account, mark, copies, restore, put-back.
    bool RestoreFile(TbdmSicherungsart kind, const QString& fileName, bool keepBackupUsers);

    // Without any dialog, for a run of its own (the anonymised export): a dump of the database at `path` with
    // the extension ".sql", or with `lZipCrypt` 1 or 5 an archive at `path` holding it (encrypted with
    // `zipPassword` only for 1); `savedFileName` is the file written. The account is the given one, else the
    // options'. Failures pass on.
    void Backup(TbdmSicherungsart kind, const QString& path, QString& savedFileName, int lZipCrypt,
                const QString& zipPassword, const QString& password, const QString& userName);
    // Restores `path` (an archive is extracted into a private folder first and wiped afterwards) without
    // marking the database or keeping its users aside; bdmAuto detects the dump's kind. Failures pass on.
    void Restore(TbdmSicherungsart kind, const QString& path, const QString& zipPassword, const QString& password,
                 const QString& userName);

    TDateTime LetztesBackup();
    bool BackupBenutzer();
    bool RestoreBenutzer();
    bool DeleteKopien();

    // `purpose` empty: the backup's comment "Verko-Datensicherung: <name>" with the versions and school number.
    void DoEnCryptZip(const QString& sourceFile, const QString& zipFile, const QString& password,
                      const QString& purpose, bool encrypt);
    // The one-line comment "Verko-Datensicherung: <name>".
    void DoEncryptXMLZip(const QString& sourceFile, const QString& zipFile, const QString& password, bool encrypt);
    QString ZipComment(const QString& fileName, const QString& purpose) const;

    static bool IsFileZipped(const QString& path);
    static TbdmSicherungsart RueckfrageSicherungsart() { return bdmDevart; }
    // bdmDevart for a dump of the old program's component ("MyDAC" in its first 30 bytes), else bdmExe.
    static TbdmSicherungsart DetectSicherungsart(const QString& dumpFile);
    // The open dialog in the backup folder; the display text of the chosen file's kind, empty when cancelled.
    QString ErmittleSicherungsart();
    // The dump's last line without "-- Dump completed on ".
    static QString LeseLetzteZeile(const QString& fileName);
    // Raises EDumpUnvollstaendig, naming `shownName` (the file the user chose), unless the dump ends with the
    // closing line "-- Dump completed" that both dump kinds write after their last statement.
    static void PruefeVollstaendigkeit(const QString& dumpFile, const QString& shownName);
    // The tables a dump holds: all of the schema but laufbahndaten, unterrichtsgruppen, the copies, the
    // put-back's temporary tables and the anonymised export's mark, and log unless LogMitsichern.
    QStringList DumpTableNames(const QStringList& schemaTables) const;

    // The dump's completion time in the server time of `connection`, through a scratch row 999 of `info`; 0 when
    // it cannot be read. The last line is UTC when it says so (this program's dumps), else local time (the line
    // the client programs write).
    // `table` is the table with the columns of `info` that takes the scratch row (the restore's staging table).
    TDateTime ErmittleBackupZeitpunkt(const QString& dumpFile, TSqlConnection& connection,
                                      const QString& table = QStringLiteral("info"));

    // The statement without its DEFINER clauses; inserts stay as they are.
    static QString OhneDefiner(const QString& statement);
    // Whether the file holds the word DEFINER or definer anywhere (false when it cannot be read); read in blocks, as
    // a dump can be of any size.
    static bool HatDefiner(const QString& fileName);

    bool BenutzerGesichert() const { return FBBenutzerGesichert; }
    TDateTime BackupZeitpunkt() const { return fdtBackupZeitpunkt; }

private:
    // The last line that is not empty; `ganz` is false when it may be only the end of a longer one.
    static QString LetzteZeile(const QString& fileName, bool& ganz);
    void Backup(TbdmSicherungsart kind, const QString& target, bool zipMode, const QString& zipPassword,
                const QString& password, const QString& userName);
    void Dump(TbdmSicherungsart kind, const QString& dumpFile, const QString& password, const QString& userName);
    // Checks that `dumpFile` holds this program's `info` table and sets its statements aside in `infoStufe`
    // (aimed at the staging table); the file to run, for the client program a copy in `folder` without them.
    // Raises before anything is touched.
    QString BereiteDumpVor(TbdmSicherungsart kind, const QString& dumpFile, const QString& shownName,
                           TPrivaterOrdner& folder, QStringList& infoStufe) const;
    // Runs the prepared dump, then its `info` statements into the staging table, whose version it returns (and
    // raises when it is not a valid one); `info` itself is left as it was. `sourceDump` is the dump as read.
    int Restore(TbdmSicherungsart kind, const QString& dumpFile, const QString& sourceDump,
                const QStringList& infoStufe, const QString& password, const QString& userName);
    // The staging table becomes `info` in one RENAME: the last step of a restore.
    void InfoEinsetzen();
    // Drops the staging tables after a failure (best effort).
    void VerwerfeInfoStufe();
    void ResetLogNachRestore(TDateTime time);
    // `kopienVerbrauchen`: the copies are renamed into place (and are gone afterwards) instead of copied again.
    bool RestoreBenutzer(bool kopienVerbrauchen);
    // Tries each kind of statement the restore runs on scratch objects in the schema; raises with the missing right
    // and the server's text when one fails. Nothing of the school's data is touched.
    void PruefeRechte(const QString& userName, const QString& password) const;
    QStringList SchemaTableNames(const QString& userName, const QString& password) const;
    // The schema's tables in lower case, under the restore's account when one is set.
    QStringList TabellenKleingeschrieben() const;
    // Whether the copies of all four user tables are there; raises when the tables cannot be listed.
    bool BenutzerKopienVorhanden() const;
    static bool BenutzerKopienVorhanden(const QStringList& tables);
    // The connection of one step: the given admin account when set, else the options' one.
    void OpenConnection(TSqlConnection& connection) const;

    TOptions& FOptions;
    IUserInteraction& FUser;
    const TAdminConnectionFactory& FAdmin;
    IBackupDialogs& FDialogs;
    QString FAdminUserName;
    QString FAdminPassword;
    bool FBBenutzerGesichert = false;
    TDateTime fdtBackupZeitpunkt;
};
