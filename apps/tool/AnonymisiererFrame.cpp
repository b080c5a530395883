/*
 * Exports the school's data in anonymised form and shows the progress. A click on the export
 * button runs Exportiere, which normally anonymises a copy of the database, saves that and deletes
 * it. Where no copy can be made, ExportiereImBestand dumps the school database, anonymises it in
 * place, exports it and restores it from the dump. Both roads share AnonymisiereDaten, Sichere and
 * Abschluss, and both change the log option for the run and put it back. Errors are collected as
 * texts, so that the clean-up runs before the result is shown.
 */
#include "tool/AnonymisiererFrame.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/Options.h"
#include "persistence/FileUtils.h"
#include "tool/ToolDatenModul.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

QLabel* InfoText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Puts the option back after the export's backup, without marking the options changed: the run set it for
// itself only.
class TLogMitsichernZurueck {
public:
    // Must be created before AnonymisiereDaten changes the option, since it remembers the values
    // found here.
    explicit TLogMitsichernZurueck(TOptions& options)
        : FOptions(options), FWert(options.LogMitsichern()), FGeaendert(options.GlobalChanged()) {}
    ~TLogMitsichernZurueck() { Zurueck(); }
    // Works once; after an early call the destructor does nothing more, so a later change to the
    // option is not overwritten.
    void Zurueck() {
        if (FFertig)
            return;
        FFertig = true;
        // The changed flag goes back last, so that it also covers a change noted while the option
        // itself is being set.
        FOptions.SetLogMitsichern(FWert);
        FOptions.SetGlobalChanged(FGeaendert);
    }

private:
    TOptions& FOptions;
    bool FWert;
    bool FGeaendert;
    bool FFertig = false;
};

} // namespace

QString TAnonymisiererSicherung::Backup(TbdmSicherungsart kind, const QString& datenbank, const QString& path,
                                        bool zip, const QString& password, const QString& userName) {
    // A copy, so that the other database name applies to this one backup and the program's own
    // options keep theirs.
    TOptions options = FOptions;
    options.SetDatabaseName(datenbank);
    TBackupDatenModul backup(options, FUser, FAdmin, FDialogs);
    QString saved;
    backup.Backup(kind, path, saved, zip ? 5 : 0, QString(), password, userName);
    // The name comes from the backup itself. Callers must use it for messages and for deleting,
    // not the path they asked for.
    return saved;
}

void TAnonymisiererSicherung::Restore(TbdmSicherungsart kind, const QString& datenbank, const QString& path,
                                      const QString& password, const QString& userName) {
    // As in Backup, the database name is set in a copy of the options.
    TOptions options = FOptions;
    options.SetDatabaseName(datenbank);
    TBackupDatenModul backup(options, FUser, FAdmin, FDialogs);
    backup.Restore(kind, path, QString(), password, userName);
}

TAnonymisiererFrame::TAnonymisiererFrame(TToolDatenModul& daten, TOptions& options, IUserInteraction& user,
                                         IBackupDialogs& dialogs, IAnonymisiererSicherung& sicherung, QWidget* parent)
    : QWidget(parent), FDaten(daten), FOptions(options), FUser(user), FDialogs(dialogs), FSicherung(sicherung),
      FProgrammOrdner(QCoreApplication::applicationDirPath()) {
    setObjectName("AnonymisiererFrame");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(InfoText(
        QStringLiteral("Der anonymisierte Daten-Export erzeugt eine Datei, die sämtliche Daten der Schule in "
                       "anonymisierter Form enthält. Diese Datei können Sie im Falle von Problemen zur Analyse zur "
                       "Verfügung stellen, ohne zuordenbare persönliche Daten preiszugeben."),
        this));
    auto* warnung =
        InfoText(QStringLiteral("Bitte erstellen Sie aus Sicherheitsgründen zuvor stets eine Datensicherung in Verko !"),
                 this);
    QFont fett = warnung->font();
    fett.setBold(true);
    warnung->setFont(fett);
    layout->addWidget(warnung);
    layout->addWidget(InfoText(QStringLiteral("Zur Info: Die Protokolldaten in der Log-Tabelle enthalten "
                                              "schützenswerte Daten und können nicht anonymisiert werden."),
                               this));
    layout->addSpacing(8);

    auto* beschriftung = new QLabel(QStringLiteral("&Ausgabedatei"), this);
    layout->addWidget(beschriftung);
    auto* zeile = new QHBoxLayout;
    ledDateiname = new QLineEdit(this);
    ledDateiname->setObjectName("ledDateiname");
    beschriftung->setBuddy(ledDateiname);
    btnLoockup = new QPushButton(QStringLiteral("..."), this);
    btnLoockup->setObjectName("btnLoockup");
    btnLoockup->setFixedWidth(btnLoockup->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    btnExport = new QPushButton(QStringLiteral("Export"), this);
    btnExport->setObjectName("btnExport");
    btnExport->setDefault(true);
    // Matches the empty field, which PruefeDateiname rejects; from here on ledDateinameChange
    // decides.
    btnExport->setEnabled(false);
    zeile->addWidget(ledDateiname, 1);
    zeile->addWidget(btnLoockup);
    zeile->addWidget(btnExport);
    layout->addLayout(zeile);

    cbxFotosLoeschen = new QCheckBox(QStringLiteral("Fotos nicht sichern"), this);
    cbxFotosLoeschen->setObjectName("cbxFotosLoeschen");
    // Photos show who the persons are: they stay out unless the user asks for them.
    cbxFotosLoeschen->setChecked(true);
    cbxLogNichtSichern = new QCheckBox(QStringLiteral("Log-Tabelle nicht sichern "), this);
    cbxLogNichtSichern->setObjectName("cbxLogNichtSichern");
    cbxLogNichtSichern->setChecked(true);
    layout->addWidget(cbxFotosLoeschen);
    layout->addWidget(cbxLogNichtSichern);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->hide();
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->hide();
    lbStatus = new QListWidget(this);
    lbStatus->setObjectName("lbStatus");
    layout->addWidget(ProgressBar);
    layout->addWidget(lblStatus);
    layout->addWidget(lbStatus, 1);

    connect(btnLoockup, &QPushButton::clicked, this, &TAnonymisiererFrame::btnLoockupClick);
    connect(btnExport, &QPushButton::clicked, this, &TAnonymisiererFrame::btnExportClick);
    // Qt honours a default button in dialogs only: Enter in the field exports.
    connect(ledDateiname, &QLineEdit::returnPressed, this, [this] {
        if (btnExport->isEnabled())
            btnExport->click();
    });
    VerbindeAenderung(true);
}

// Accepts a full path whose folder exists and whose file name has at least two characters, all of
// them ASCII letters, digits, '-', '.' or '_'. "/tmp/export.sql" passes; "export.sql" (relative),
// "/tmp/a" (too short) and "/tmp/Schüler.sql" (the ü) do not. Whether the file already exists
// plays no part.
bool TAnonymisiererFrame::PruefeDateiname(const QString& fileName) {
    if (!QDir::isAbsolutePath(fileName))
        return false;
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    if (name.size() < 2)
        return false;
    // Only the file name is checked this strictly; the folder may contain spaces or umlauts as
    // long as it exists.
    for (const QChar c : name) {
        const bool erlaubt = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                             c == u'-' || c == u'.' || c == u'_';
        if (!erlaubt)
            return false;
    }
    return QFileInfo(info.path()).isDir();
}

// Spreads n steps evenly between start and 60. With start 25 and n 6, step 1 gives 25 + 35/6 =
// 30.8, so 31, and step 6 gives 60. With n 4, step 2 gives 42.5, which becomes 42. n must not be
// 0.
int TAnonymisiererFrame::Fortschritt(int start, int k, int n) {
    // Rounded half to even, as the bar's positions always were.
    return int(std::nearbyint(start + double(k) * (60 - start) / n));
}

// Switches the check of the file name field on and off. The connection is kept in FAenderung, so
// that exactly this one is cut and the field's Enter connection stays.
void TAnonymisiererFrame::VerbindeAenderung(bool verbunden) {
    if (verbunden)
        FAenderung = connect(ledDateiname, &QLineEdit::textChanged, this, &TAnonymisiererFrame::ledDateinameChange);
    else
        disconnect(FAenderung);
}

void TAnonymisiererFrame::ledDateinameChange() {
    btnExport->setEnabled(PruefeDateiname(ledDateiname->text()));
}

// Opens the save dialog in the folder of the typed path if that exists, else in the backup folder
// of the options. Cancelling leaves the field and the remembered choice untouched.
void TAnonymisiererFrame::btnLoockupClick() {
    const QFileInfo aktuell(ledDateiname->text());
    const QString ordner = !ledDateiname->text().isEmpty() && QFileInfo(aktuell.path()).isDir() ? aktuell.path()
                                                                                                 : FOptions.BackupPath();
    QString dateiname;
    int filter = FDialogFilter;
    if (!FDialogs.SaveBackupFile(ordner, ledDateiname->text().isEmpty() ? QString() : aktuell.fileName(), dateiname,
                                 filter))
        return;
    // Sichere later needs both the chosen name and the filter to decide between ZIP and plain
    // dump; the field alone does not tell.
    FDialogDateiname = dateiname;
    FDialogFilter = filter;
    // Changing the text triggers the name check, which enables or disables the export button.
    ledDateiname->setText(dateiname);
}

// The status messages process events during the run, so the button is disabled and the field's
// change signal is cut: otherwise a text change could enable the button again and allow a second
// export inside the first. Afterwards the button's state is worked out anew from the text.
void TAnonymisiererFrame::btnExportClick() {
    btnExport->setEnabled(false);
    VerbindeAenderung(false);
    try {
        Exportiere(ledDateiname->text());
    } catch (const std::exception& e) {
        // An exception that leaves Exportiere may have skipped its own hiding of the progress
        // display.
        ProgressBar->hide();
        lblStatus->hide();
        FUser.Error(QString(), ExceptionText(e));
    }
    VerbindeAenderung(true);
    ledDateinameChange();
}

void TAnonymisiererFrame::Statusmeldung(const QString& text) {
    lbStatus->addItem(text);
    lbStatus->setCurrentRow(lbStatus->count() - 1);
    lblStatus->setText(text);
    // The export runs on the UI thread, so the window repaints only through calls like this one.
    // User input is held back, so no click can start anything in the middle of the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TAnonymisiererFrame::SetFortschritt(int position) {
    ProgressBar->setValue(position);
}

// Sets the log option for the backup that follows and passes the two boxes on to the data module.
// Each status call back moves the bar one step. The caller must hold a TLogMitsichernZurueck,
// because nothing here puts the option back. `live` is true when the school database itself is
// anonymised.
void TAnonymisiererFrame::AnonymisiereDaten(bool live) {
    FOptions.SetLogMitsichern(!cbxLogNichtSichern->isChecked());
    const bool fotos = cbxFotosLoeschen->isChecked();
    const bool log = cbxLogNichtSichern->isEnabled() && cbxLogNichtSichern->isChecked();
    // Both callers have set the bar to 25 by now, so the steps run from 25 to 60.
    const int start = ProgressBar->value();
    // The number of status messages the bar is divided by: four, plus one for the photos and one
    // for the log table, so six with both boxes ticked. If the data module reports a different
    // number, the bar misses 60 here until the caller sets it.
    const int n = 4 + (fotos ? 1 : 0) + (cbxLogNichtSichern->isChecked() ? 1 : 0);
    int k = 0;
    FDaten.AnonymisiereDaten(
        fotos, log,
        [&](const QString& status) {
            Statusmeldung(status);
            SetFortschritt(Fortschritt(start, ++k, n));
        },
        live);
}

// The normal road: copy, anonymise the copy, save it, delete it, then report. The school database
// is only read from for the copy unless the road changes to ExportiereImBestand. Errors of
// copying, anonymising and saving end up in `fehler` and do not leave the method early, so that
// the deletion is still reached.
void TAnonymisiererFrame::Exportiere(const QString& ziel) {
    // Checked before anything is created, so a refusal leaves nothing to clean up.
    if (!QFileInfo(QDir(FProgrammOrdner).filePath(QStringLiteral("Verko"))).isFile()) {
        FUser.Error(QString(), QStringLiteral("Diese Anwendung muss im Verzeichnis liegen, in der auch die Verko.exe "
                                              "liegt. \r\nBitte verschieben sie diese Anwendung und starten das "
                                              "Programm erneut."));
        return;
    }
    const QString kopie = FDaten.AnonymKopie();
    const TbdmSicherungsart art = TBackupDatenModul::RueckfrageSicherungsart();
    const QString benutzer = FOptions.UserName();
    const QString passwort = FOptions.UserPassword();

    lbStatus->clear();
    Statusmeldung(QStringLiteral("Initialisieren..."));
    lblStatus->show();
    ProgressBar->show();
    SetFortschritt(0);
    // The marks of the bar on this road: 5 started, 25 copied, 60 anonymised, 75 saved, 90 and 100
    // after the copy is deleted.
    SetFortschritt(5);

    QString fehler;        // what stopped the run
    bool anonymFehler = false;
    QString geschrieben;   // the file the export wrote
    bool ohneKopie = false;
    try {
        Statusmeldung(QStringLiteral("Original-Daten kopieren nach \"%1\"...").arg(kopie));
        try {
            FDaten.LegeAnonymKopieAn(!cbxLogNichtSichern->isChecked());
        } catch (const EAnonymKopieNichtMoeglich& e) {
            Statusmeldung(e.Message());
            // Not an error but a change of road: it must not reach the outer handler, which would
            // fill `fehler` and end the export.
            ohneKopie = true;
        }
    } catch (const std::exception& e) {
        fehler = ExceptionText(e);
    }
    if (ohneKopie) {
        // This account has no room for a copy: the school database itself, under the mark.
        ExportiereImBestand(ziel, art, benutzer, passwort);
        return;
    }
    // After a failed copy this part is skipped, but the deletion below still runs, in case part of
    // the copy was created.
    if (fehler.isEmpty()) {
        try {
            SetFortschritt(25);
            Statusmeldung(QStringLiteral("Original-Daten kopiert."));
            if (NachKopie)
                NachKopie();

            // Lives to the end of the try block and thus beyond Sichere, whose backup needs the
            // changed log option.
            TLogMitsichernZurueck logZurueck(FOptions);
            Statusmeldung(QStringLiteral("Kopie anonymisieren..."));
            try {
                AnonymisiereDaten(false);
            } catch (...) {
                // Notes in which phase the run failed, because Abschluss words this case
                // differently; the rethrow leaves the text to the outer handler.
                anonymFehler = true;
                throw;
            }
            SetFortschritt(60);
            Statusmeldung(QStringLiteral("Anonymisierung durchgeführt."));
            if (NachAnonymisierung)
                NachAnonymisierung();

            geschrieben = Sichere(kopie, ziel, art, benutzer, passwort);
        } catch (const std::exception& e) {
            fehler = ExceptionText(e);
        }
    }

    Statusmeldung(QStringLiteral("Kopie \"%1\" löschen...").arg(kopie));
    QString loeschFehler;
    // A failed deletion must not hide the result of the export: its text is kept, shown as a
    // warning, and Abschluss still follows.
    try {
        FDaten.LoescheAnonymKopie();
    } catch (const std::exception& e) {
        loeschFehler = ExceptionText(e);
    }
    SetFortschritt(90);
    SetFortschritt(100);
    Statusmeldung(QStringLiteral("Fertig."));
    ProgressBar->hide();
    lblStatus->hide();

    if (!loeschFehler.isEmpty())
        FUser.Warn(QString(), QStringLiteral("Die Kopie der Daten in der Datenbank \"%1\" konnte nicht gelöscht "
                                             "werden:\r%2\r\rBitte löschen Sie diese Datenbank manuell.")
                                  .arg(kopie, loeschFehler));
    Abschluss(anonymFehler, fehler, geschrieben);
}

// Saves the given database to the target and returns the name the backup reports. Shared by both
// roads: one passes the copy's name, the other the school database's.
QString TAnonymisiererFrame::Sichere(const QString& datenbank, const QString& ziel, TbdmSicherungsart art,
                                     const QString& benutzer, const QString& passwort) {
    // A name typed by hand is a plain dump; so is a ZIP choice whose name no longer ends in ".zip".
    const bool zip = FDialogFilter == IBackupDialogs::ZipFilter && TBackupDatenModul::IsFileZipped(FDialogDateiname) &&
                     TBackupDatenModul::IsFileZipped(ziel);
    Statusmeldung(zip ? QStringLiteral("anonymisierte Daten exportieren und zippen...")
                      : QStringLiteral("anonymisierte Daten exportieren..."));
    const QString geschrieben = FSicherung.Backup(art, datenbank, ziel, zip, passwort, benutzer);
    SetFortschritt(75);
    Statusmeldung(QStringLiteral("anonymisierte Daten gesichert."));
    return geschrieben;
}

// Reports one of three outcomes, in the status list and as a message. anonymFehler is tested
// first, because `fehler` is filled in that case too; with both unset the export succeeded and
// `geschrieben` names the file.
void TAnonymisiererFrame::Abschluss(bool anonymFehler, const QString& fehler, const QString& geschrieben) {
    if (anonymFehler) {
        Statusmeldung(QStringLiteral("Beim Anonymisieren ist ein Fehler mit der folgenden Meldung aufgetreten:"));
        Statusmeldung(fehler);
        FUser.Error(QString(),
                    QStringLiteral("Beim Anonymisieren ist ein Fehler mit der folgenden Meldung aufgetreten:\r") +
                        fehler);
    } else if (!fehler.isEmpty()) {
        // Nothing was exported; the school's data are as they were.
        Statusmeldung(fehler);
        FUser.Error(QString(), fehler);
    } else {
        Statusmeldung(QStringLiteral("Die anonymisierten Daten wurden erfolgreich nach "));
        Statusmeldung(geschrieben + QStringLiteral(" exportiert."));
        FUser.Inform(QString(), QStringLiteral("Die anonymisierten Daten wurden erfolgreich nach ") + geschrieben +
                                    QStringLiteral(" exportiert."));
    }
}

// The road without a copy, where the order protects the data: dump the originals, set the mark,
// anonymise, export, restore, and only then remove the mark and the dump. Until the restore has
// succeeded the dump holds the original data, so no step before that may delete it once
// anonymising has begun.
void TAnonymisiererFrame::ExportiereImBestand(const QString& ziel, TbdmSicherungsart art, const QString& benutzer,
                                              const QString& passwort) {
    const QFileInfo zielInfo(ziel);
    // The dump lies beside the target, in the folder PruefeDateiname has checked: for
    // "/tmp/export.sql" the path is "/tmp/Temp_export.sql".
    const QString temp = QDir(zielInfo.path()).filePath(QStringLiteral("Temp_") + zielInfo.fileName());
    Statusmeldung(QStringLiteral("Original-Daten sichern in \"%1\"...").arg(temp));
    QString dump;
    try {
        dump = FSicherung.Backup(art, FOptions.DatabaseName(), temp, false, passwort, benutzer);
        // The original data: for the user's eyes only, whatever the folder's default.
        QFile::setPermissions(dump, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        SetFortschritt(25);
        Statusmeldung(QStringLiteral("Original-Daten gesichert."));
        // Before anything is anonymised: a killed run leaves this mark, and the next start offers the restore.
        FDaten.SetzeAnonymMarke(dump);
    } catch (const std::exception& e) {
        // Nothing was changed.
        if (!dump.isEmpty())
            DateiSicherLoeschen(dump, 1);
        ProgressBar->hide();
        lblStatus->hide();
        Statusmeldung(ExceptionText(e));
        FUser.Error(QString(), ExceptionText(e));
        return;
    }

    // True once AnonymisiereDaten has returned, and it stays true when the export after it fails;
    // the restore depends on this flag alone, not on `fehler`.
    bool anonymisiert = false;
    bool anonymFehler = false;
    QString fehler;
    QString geschrieben;
    {
        // The block ends before the restore, so the log option is back to the user's value by
        // then.
        TLogMitsichernZurueck logZurueck(FOptions);
        try {
            Statusmeldung(QStringLiteral("Original-Daten anonymisieren..."));
            try {
                AnonymisiereDaten(true);
            } catch (...) {
                // Separates a failed anonymisation from a failed export for Abschluss, as in
                // Exportiere.
                anonymFehler = true;
                throw;
            }
            anonymisiert = true;
            SetFortschritt(60);
            Statusmeldung(QStringLiteral("Anonymisierung durchgeführt."));
            if (NachAnonymisierung)
                NachAnonymisierung();
            geschrieben = Sichere(FOptions.DatabaseName(), ziel, art, benutzer, passwort);
        } catch (const std::exception& e) {
            fehler = ExceptionText(e);
        }
    }

    // A failed anonymisation was rolled back: the data are as they were. Otherwise they come from the dump.
    QString restoreFehler;
    if (anonymisiert) {
        Statusmeldung(QStringLiteral("Original-Daten wiederherstellen..."));
        try {
            FSicherung.Restore(bdmAuto, FOptions.DatabaseName(), dump, passwort, benutzer);
        } catch (const std::exception& e) {
            // Kept instead of thrown: the text decides below whether mark and dump may go, and
            // which message ends the run.
            restoreFehler = ExceptionText(e);
        }
    }
    SetFortschritt(90);
    // Also true when no restore was needed. After a failed restore this whole part is skipped, so
    // the mark and the dump remain for another attempt.
    if (restoreFehler.isEmpty()) {
        if (anonymisiert)
            Statusmeldung(QStringLiteral("Original-Daten aus \"%1\" wiederhergestellt.").arg(dump));
        try {
            FDaten.EntferneAnonymMarke();
        } catch (const std::exception& e) {
            FUser.Warn(QString(), ExceptionText(e));
        }
        Statusmeldung(QStringLiteral("Löschen der temporärer Datei \"%1\".").arg(dump));
        DateiSicherLoeschen(dump, 1);
        // The file on disk decides, not a result of the deletion: a dump left behind holds the
        // original data, so the user has to hear of it.
        if (QFileInfo::exists(dump))
            FUser.Warn(QString(), QStringLiteral("Die temporäre Datei\r\"%1\"\rkonnte nicht gelöscht werden!!!\r\rSie "
                                                 "enthält die Original-Daten und muss daher gelöscht werden.\rBitte "
                                                 "löschen sie die Datei manuell.")
                                      .arg(dump));
    }
    SetFortschritt(100);
    Statusmeldung(QStringLiteral("Fertig."));
    ProgressBar->hide();
    lblStatus->hide();
    if (!restoreFehler.isEmpty()) {
        // The mark stays: the next start of the tool or the main program offers the restore again.
        Statusmeldung(restoreFehler);
        FUser.Error(QString(), QStringLiteral("Das automatische Herstellen Ihrer Daten nach der Anonymisierung ist mit "
                                              "folgender Meldung fehlgeschlagen:\r\r") +
                                   restoreFehler + QStringLiteral("\r\r") +
                                   QStringLiteral("Ein Backup Ihrer Daten befindet sich in der Datei ") + dump +
                                   QStringLiteral("\r\rBitte laden Sie diese Daten selbst mittels der üblichen "
                                                  "Verko-Datenwiederherstellung."));
        // Abschluss is skipped: after a failed restore the user gets this message and not one
        // about the export's success.
        return;
    }
    // The data are back in place here, but the export itself may still have failed; `fehler` then
    // carries the reason.
    Abschluss(anonymFehler, fehler, geschrieben);
}
