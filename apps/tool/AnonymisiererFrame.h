#pragma once
// TAnonymisiererFrame ("Anonymisierter Daten-Export"): writes a backup of the whole school database in which
// names, birth days, ident numbers, streets, contacts and every other personal column are replaced. Where the
// account may create databases the live data are never changed: they are copied into a scratch database on the
// server, the copy is anonymised in one transaction and backed up into the target, and the copy is dropped; a run
// that breaks off, or a killed tool, leaves the school's data as they were. Elsewhere the data are anonymised in
// place between a plain dump and its restore, under a mark that the next start of the tool or the main program
// finds when the run was killed (anonymisierungsmarke).
#include "persistence/BackupDatenModul.h"

#include <functional>

#include <QtWidgets/QWidget>

class IUserInteraction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class TOptions;
class TToolDatenModul;

class TAdminConnectionFactory;

// The backup module's backup of one database, as the export uses it; tests script it.
class IAnonymisiererSicherung {
public:
    virtual ~IAnonymisiererSicherung() = default;
    // A backup of the database `datenbank` of the options' server. The file written: `path` with the extension
    // ".sql", or `path` itself as a ZIP archive without password.
    virtual QString Backup(TbdmSicherungsart kind, const QString& datenbank, const QString& path, bool zip,
                           const QString& password, const QString& userName) = 0;
    // The restore of the database `datenbank` from the plain dump `path`; raises on failure.
    virtual void Restore(TbdmSicherungsart kind, const QString& datenbank, const QString& path, const QString& password,
                         const QString& userName) = 0;
};

// The real one: a backup module of its own on a copy of the options that names the database.
class TAnonymisiererSicherung : public IAnonymisiererSicherung {
public:
    TAnonymisiererSicherung(const TOptions& options, IUserInteraction& user, const TAdminConnectionFactory& admin,
                            IBackupDialogs& dialogs)
        : FOptions(options), FUser(user), FAdmin(admin), FDialogs(dialogs) {}
    QString Backup(TbdmSicherungsart kind, const QString& datenbank, const QString& path, bool zip,
                   const QString& password, const QString& userName) override;
    void Restore(TbdmSicherungsart kind, const QString& datenbank, const QString& path, const QString& password,
                 const QString& userName) override;

private:
    const TOptions& FOptions;
    IUserInteraction& FUser;
    const TAdminConnectionFactory& FAdmin;
    IBackupDialogs& FDialogs;
};

class TAnonymisiererFrame : public QWidget {
    Q_OBJECT

public:
    TAnonymisiererFrame(TToolDatenModul& daten, TOptions& options, IUserInteraction& user, IBackupDialogs& dialogs,
                        IAnonymisiererSicherung& sicherung, QWidget* parent = nullptr);

    // The file name part has at least two characters, all of "A"-"Z", "a"-"z", "0"-"9", "-", "." and "_"; the
    // name is absolute and its folder exists.
    static bool PruefeDateiname(const QString& fileName);
    // The bar's position after `k` of the anonymising steps, started at `start`, with `n` = 4 + the ticked boxes.
    static int Fortschritt(int start, int k, int n);

    void Exportiere(const QString& ziel);
    void Statusmeldung(const QString& text);

    // The folder in which the main program "Verko" must lie: the tool's own (tests give another).
    void SetProgrammOrdner(const QString& folder) { FProgrammOrdner = folder; }
    // Test hooks: after the copy was made, and after it was anonymised (where a killed tool would stop).
    std::function<void()> NachKopie;
    std::function<void()> NachAnonymisierung;

private:
    // `live`: on the school database itself.
    void AnonymisiereDaten(bool live);
    // The road of an account that may not create the copy: a plain dump of the original data (0600, named in
    // every message that keeps it), the mark, the anonymisation in place, the export, the restore, the dump wiped
    // and the mark removed. A failed restore keeps dump and mark and never ends in the success box.
    void ExportiereImBestand(const QString& ziel, TbdmSicherungsart art, const QString& benutzer,
                             const QString& passwort);
    // The export of the anonymised `datenbank` into `ziel`; the file written.
    QString Sichere(const QString& datenbank, const QString& ziel, TbdmSicherungsart art, const QString& benutzer,
                    const QString& passwort);
    // The closing messages of a run whose data are the school's own again.
    void Abschluss(bool anonymFehler, const QString& fehler, const QString& geschrieben);
    void SetFortschritt(int position);
    void btnExportClick();
    void btnLoockupClick();
    void ledDateinameChange();
    void VerbindeAenderung(bool verbunden);

    TToolDatenModul& FDaten;
    TOptions& FOptions;
    IUserInteraction& FUser;
    IBackupDialogs& FDialogs;
    IAnonymisiererSicherung& FSicherung;
    QString FProgrammOrdner;
    // The save dialog's last choice; without one the first filter and no name, as a fresh dialog has.
    QString FDialogDateiname;
    int FDialogFilter = IBackupDialogs::ZipFilter;
    QMetaObject::Connection FAenderung;

    QLineEdit* ledDateiname;
    QPushButton* btnLoockup;
    QPushButton* btnExport;
    QCheckBox* cbxFotosLoeschen;
    QCheckBox* cbxLogNichtSichern;
    QProgressBar* ProgressBar;
    QLabel* lblStatus;
    QListWidget* lbStatus;
};
