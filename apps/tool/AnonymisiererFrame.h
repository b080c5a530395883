#pragma once
// TAnonymisiererFrame ("Anonymisierter Daten-Export"): writes a backup of the whole school database in which
// names, birth days, ident numbers, streets and contacts are replaced. It works on the live database: the current
// data are backed up into a temporary file beside the target, anonymised in one transaction, backed up into the
// target, and restored from the temporary file, which is then wiped. Once the anonymisation has committed, the
// restore runs whatever the export did; the temporary file stays (and is named) only when the restore failed or
// nothing was anonymised.
#include "persistence/BackupDatenModul.h"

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

// The backup module's plain backup and restore, as the export uses them; tests script them.
class IAnonymisiererSicherung {
public:
    virtual ~IAnonymisiererSicherung() = default;
    // The file written: `path` with the extension ".sql", or `path` itself as a ZIP archive without password.
    virtual QString Backup(TbdmSicherungsart kind, const QString& path, bool zip, const QString& password,
                           const QString& userName) = 0;
    virtual void Restore(TbdmSicherungsart kind, const QString& path, const QString& password,
                         const QString& userName) = 0;
};

// The real one, on the tool's backup module.
class TAnonymisiererSicherung : public IAnonymisiererSicherung {
public:
    explicit TAnonymisiererSicherung(TBackupDatenModul& backup) : FBackup(backup) {}
    QString Backup(TbdmSicherungsart kind, const QString& path, bool zip, const QString& password,
                   const QString& userName) override;
    void Restore(TbdmSicherungsart kind, const QString& path, const QString& password,
                 const QString& userName) override;

private:
    TBackupDatenModul& FBackup;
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

private:
    void AnonymisiereDaten();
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
