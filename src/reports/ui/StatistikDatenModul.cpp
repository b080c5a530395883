/*
 * Carries out the statistics exports behind the menu commands: it finds the running school year,
 * asks for the half-year, displays the data for review and writes them to a text file in a chosen
 * folder. A triggered action runs its work through Befehl, which closes the shared database
 * connection when the work ends or throws; the next access through MyConnection, qryRelimp or
 * KlimpDaten opens it again. Query objects and the progress window therefore outlive a single
 * command. RelimpExport and KlimpExport take the same path, and cancelling a dialog on the way
 * ends them without a file.
 */
#include "reports/ui/StatistikDatenModul.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "model/Schuljahr.h"
#include "reports/KlimpDaten.h"
#include "reports/StatistikFileWriter.h"
#include "reports/StatistikFortschritt.h"
#include "reports/ui/KlimpDatenForm.h"
#include "reports/ui/RelimpDatenForm.h"
#include "reports/ui/StatistikHalbjahresWahl.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ProgressDialog.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

namespace {

// NewAction stores this as the Tag of every action it makes, so the commands all depend on the
// same right.
constexpr int cRechtStatistik = 8;

// One row per grade and Schulgliederung. A CASE without ELSE yields NULL, which COUNT skips, so a
// subject without groups gives 0. Rows are not filtered by subject, so a grade with none of these
// subjects still appears, with zeros. The year matches in either spelling, and a group with Von 1
// and Bis 2 is counted for H = 1 as well as for H = 2.
const char* const cRelimpSQL =
    "SELECT LPAD(u.Schulgliederung, 2, '0') AS Schulform, u.Jahrgangsstufe AS Jahrgangsstufe,\n"
    "       COUNT(CASE WHEN u.Fach = 'RE' THEN 1 END) AS Evangelisch,\n"
    "       COUNT(CASE WHEN u.Fach = 'RK' THEN 1 END) AS Katholisch,\n"
    "       COUNT(CASE WHEN u.Fach = 'WN' THEN 1 END) AS WerteNormen,\n"
    "       COUNT(CASE WHEN u.Fach = 'PL' THEN 1 END) AS Philosophie,\n"
    "       COUNT(CASE WHEN u.Fach = 'IS' THEN 1 END) AS Islamisch,\n"
    "       COUNT(CASE WHEN u.Fach = 'KR' THEN 1 END) AS Kooperativ\n"
    "FROM unterrichtsgruppen u\n"
    "WHERE (u.Schuljahr = :SJ OR u.Schuljahr = :SJ4) AND (u.Von = :H OR u.Bis = :H)\n"
    "GROUP BY u.Jahrgangsstufe, u.Schulgliederung\n"
    "ORDER BY u.Schulgliederung, u.Jahrgangsstufe";

// The subjects of the file's columns, in their order, with the query's column names.
const char* const cRelimpFaecher[] = {"Evangelisch", "Katholisch", "WerteNormen",
                                      "Philosophie", "Islamisch",  "Kooperativ"};

// An empty folder stays empty, because callers read that as "cancelled" or "none stored"; adding
// the separator would turn it into the root folder.
QString MitTrenner(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

} // namespace

TFensterFortschritt::TFensterFortschritt(TProgressDialog& dialog) : FDialog(dialog) {}

void TFensterFortschritt::SetMax(int maximum) {
    FDialog.SetMax(maximum);
}

void TFensterFortschritt::SetPosition(int position) {
    FDialog.SetPosition(position);
    QCoreApplication::processEvents();
}

// Set by the first instance constructed and cleared only by that instance's destructor, so a
// further instance neither replaces it nor resets it.
TStatistikDatenModul* TStatistikDatenModul::FInstance = nullptr;

// Keeps a reference to the options, which must therefore outlive the module. The actions are only
// created here; their rights are applied later by CheckRechte.
TStatistikDatenModul::TStatistikDatenModul(TOptions& options, IUserInteraction* user,
                                           TDirectConnectionSource connection, QObject* parent)
    : QObject(parent), FOptions(options), FUser(user), FConnectionSource(std::move(connection)) {
    setObjectName("StatistikDatenModul");
    // FUser points either to the caller's object or to FOwnUser, so the code below never has to
    // test it for null.
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>();
        FUser = FOwnUser.get();
    }
    if (!FConnectionSource)
        FConnectionSource = [&options] { return DirectConnectionParams(options); };
    // DialogOwner is asked when the dialog opens, not here, so the dialog belongs to the window
    // active at that moment.
    FolderDialog = [this](const QString& caption, const QString& start) {
        return QFileDialog::getExistingDirectory(DialogOwner(), caption, start, QFileDialog::ShowDirsOnly);
    };
    OpenDialog1 = [this](const QString& caption, const QString& folder) {
        QFileDialog dialog(DialogOwner(), caption, folder);
        // The statistics program writes the name in capitals; other copies may have changed its case.
        dialog.setNameFilter(QStringLiteral("Lehrer-Datei (LVEXP*.TXT lvexp*.txt)"));
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.selectFile(QStringLiteral("LVEXP.TXT"));
        // Cancelling is reported as an empty string, the same result that a replacement for this
        // function has to give.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    FProgress = std::make_unique<TProgressDialog>();

    actKlimp = NewAction("actKlimp", QStringLiteral("Daten der &Gruppen exportieren..."), 120);
    actRelimp = NewAction("actRelimp", QStringLiteral("Daten zum &Religionsunterricht exportieren..."), 120);
    actAbsolventen = NewAction("actAbsolventen", QStringLiteral("Daten der &Absolventen exportieren..."), 120);
    actLvexp = NewAction("actLvexp", QStringLiteral("Lehrerverzeichnisdaten importieren..."), 121);
    // The inner lambda picks the overload without arguments, which determines year and half-year
    // itself. Each command goes through Befehl, so none of them leaves the connection open.
    connect(actKlimp, &QAction::triggered, this, [this] { Befehl([this] { KlimpExport(); }); });
    connect(actRelimp, &QAction::triggered, this, [this] { Befehl([this] { RelimpExport(); }); });
    connect(actAbsolventen, &QAction::triggered, this, [this] { Befehl([this] { AbsolventenHinweisUndExport(); }); });
    connect(actLvexp, &QAction::triggered, this, [this] { Befehl([this] { LvexpImport(); }); });
    if (!FInstance)
        FInstance = this;
}

TStatistikDatenModul::~TStatistikDatenModul() {
    if (FInstance == this)
        FInstance = nullptr;
}

// The module is the parent of the action, so Qt deletes it together with the module.
QAction* TStatistikDatenModul::NewAction(const char* name, const QString& caption, int helpContext) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Tag", cRechtStatistik);
    action->setProperty("HelpContext", helpContext);
    action->setProperty("Category", QStringLiteral("Statistik"));
    return action;
}

// Null while no window of the application is active; a dialog then opens without a parent.
QWidget* TStatistikDatenModul::DialogOwner() const {
    return QApplication::activeWindow();
}

void TStatistikDatenModul::Befehl(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        // An exception can leave the progress window showing, so it is hidden before the exception
        // travels on to the caller.
        FProgress->hide();
        CloseConnection();
        throw;
    }
    CloseConnection();
}

// The connection object is created once and afterwards only reopened. FqryRelimp and FKlimp are
// built on it, so it must not be replaced while they exist.
TSqlConnection& TStatistikDatenModul::MyConnection() {
    if (!FConnection)
        FConnection = std::make_unique<TSqlConnection>();
    if (!FConnection->IsOpen())
        FConnection->Open(FConnectionSource());
    return *FConnection;
}

// Closes the users of the connection first and the connection last. Each pointer may still be
// null, since these objects are made on first use; they are kept, with their SQL, for the next
// command.
void TStatistikDatenModul::CloseConnection() {
    for (auto* query : {&FqryRelimp, &FqryCreateTmpAbsolventen, &FqryAbsolimp, &FqryAbsolventen, &FqryAbgaengerOhneCode,
                        &FqryAbsolventenAlle})
        if (*query)
            (*query)->Close();
    if (FKlimp)
        FKlimp->Close();
    if (FConnection)
        FConnection->Close();
}

TSqlQuery& TStatistikDatenModul::qryRelimp() {
    if (!FqryRelimp) {
        FqryRelimp = std::make_unique<TSqlQuery>(MyConnection());
        FqryRelimp->SetSQL(QString::fromUtf8(cRelimpSQL));
    }
    // Needed from the second command on: the query already exists then, but Befehl has closed its
    // connection.
    MyConnection();
    return *FqryRelimp;
}

TKlimpDaten& TStatistikDatenModul::KlimpDaten() {
    if (!FKlimp)
        FKlimp = std::make_unique<TKlimpDaten>(MyConnection());
    // Reopens the connection for selections that were created by an earlier command.
    MyConnection();
    return *FKlimp;
}

TProgressDialog& TStatistikDatenModul::ProgressDialog() {
    return *FProgress;
}

QList<QAction*> TStatistikDatenModul::StatistikMenuActions() const {
    return {actKlimp, actRelimp, actAbsolventen, nullptr, actLvexp};
}

void TStatistikDatenModul::CheckRechte(const IRechteProvider* rechte) {
    for (QAction* action : alStatistik()) {
        // Puts every action back to visible and enabled first, so that the outcome of an earlier
        // call, perhaps for other rights, does not carry over.
        action->setVisible(true);
        action->setEnabled(true);
        SetzeRecht(*action, rechte);
    }
}

QString TStatistikDatenModul::GetLaufendesSchuljahr() {
    TSqlQuery query(MyConnection());
    query.SetSQL(QStringLiteral("SELECT Bezeichnung FROM schuljahr WHERE Aktuell = 1"));
    query.Open();
    // Only the first row counts if several years are marked. The name in it may be empty, which
    // SchuljahrUndHalbjahr checks for.
    if (query.Eof())
        throw EKeinLaufendesSchuljahrError();
    return query.FieldAsString(QStringLiteral("Bezeichnung"));
}

QString TStatistikDatenModul::GetSchuljahr4(TDateTime date) {
    int year = 0, month = 0, day = 0;
    date.DecodeDate(year, month, day);
    // January to June belong to the year that began the summer before: 15 March 2024 gives start
    // 2023 and "2023/2024", 1 July 2024 gives "2024/2025".
    const int start = month < 7 ? year - 1 : year;
    return QStringLiteral("%1/%2").arg(start, 4, 10, QLatin1Char('0')).arg(start + 1, 4, 10, QLatin1Char('0'));
}

int TStatistikDatenModul::GetHalbjahr(TDateTime date) {
    const int month = date.ToDate().month();
    // 31 March gives 2, 1 April gives 1, 31 October gives 1 and 1 November gives 2. The limits
    // differ from the July change in GetSchuljahr4.
    return month >= 4 && month <= 10 ? 1 : 2;
}

TDateTime TStatistikDatenModul::LetzterStichtag(TDateTime heute) {
    return statistik::LetzterStichtag(heute);
}

TDateTime TStatistikDatenModul::Stichtag(TDateTime heute) {
    return statistik::Stichtag(heute);
}

QString TStatistikDatenModul::Schuljahr4Von(const QString& schuljahr) {
    const int start = TSchuljahr::Jahr4Stellen(TSchuljahr::TranslateBezeichnung(schuljahr));
    // December lies after the July change, so the start year is kept: 2023 becomes 1 December 2023
    // and then "2023/2024".
    return GetSchuljahr4(TDateTime::EncodeDate(start, 12, 1));
}

int TStatistikDatenModul::WaehleHalbjahr(const QString& schuljahr, TDateTime heute) {
    TFormStatistikHalbjahresWahl dialog(DialogOwner());
    dialog.setWindowTitle(QStringLiteral("Halbjahr ") + schuljahr);
    dialog.SetHalbjahr(GetHalbjahr(heute));
    if (dialog.exec() != mrOk)
        return -1;
    return dialog.Halbjahr();
}

// The result ends in "/", so the exports can append their file name directly.
QString TStatistikDatenModul::WaehleTransferverzeichnis() {
    const QString gespeichert = MitTrenner(FOptions.StatistikExportDir());
    const QString gewaehlt = MitTrenner(
        FolderDialog(QStringLiteral("Bitte wählen Sie das Transferverzeichnis von Quendra aus:"), gespeichert));
    if (gewaehlt.isEmpty())
        return QString();
    // Compares cleaned paths, so a different spelling such as a doubled separator does not cause
    // the options to be written again.
    if (QDir::cleanPath(gewaehlt) != QDir::cleanPath(gespeichert)) {
        FOptions.SetStatistikExportDir(gewaehlt);
        FOptions.Write();
    }
    return gewaehlt;
}

QString TStatistikDatenModul::GetSchulnummer() const {
    return FOptions.GetSchulnummerForPfad();
}

// The steps build on each other: the name gives sj4, and sj4 is the caption of the half-year
// dialog. After a cancelled choice sj and sj4 are filled although the result is false, so callers
// must look at the result first.
bool TStatistikDatenModul::SchuljahrUndHalbjahr(QString& sj, QString& sj4, int& h) {
    sj = GetLaufendesSchuljahr();
    if (sj.isEmpty())
        return false;
    sj4 = Schuljahr4Von(sj);
    h = WaehleHalbjahr(sj4);
    return h != -1;
}

void TStatistikDatenModul::RelimpExport() {
    QString sj, sj4;
    int h = -1;
    if (SchuljahrUndHalbjahr(sj, sj4, h))
        RelimpExport(sj, sj4, h);
}

// Runs the query for the review and, once dialog and folder are confirmed, a second time for the
// file. Every way out closes the query, and a failure also hides the progress window before it is
// passed on.
void TStatistikDatenModul::RelimpExport(const QString& sj, const QString& sj4, int h) {
    TSqlQuery& query = qryRelimp();
    TRelimpDatenForm dialog(DialogOwner());
    try {
        // Closed first because an earlier result may still be open when the new parameters are
        // set.
        query.Close();
        query.SetParamAsString(QStringLiteral("SJ"), sj);
        query.SetParamAsString(QStringLiteral("SJ4"), sj4);
        query.SetParamAsInteger(QStringLiteral("H"), h);
        query.Open();
        dialog.Anzeigen(query, sj);
        dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" (%1 - %2. Halbjahr)").arg(sj4).arg(h));
        if (dialog.exec() == mrOk) {
            const QString folder = WaehleTransferverzeichnis();
            if (!folder.isEmpty()) {
                TStatistikFileWriter writer(folder + QStringLiteral("RELIMP.TXT"), *FUser);
                FProgress->SetPosition(0);
                FProgress->SetModus(pmExport);
                FProgress->show();
                writer.Write(QStringLiteral("HDR.RELIMP.") + GetSchulnummer());
                writer.NewLine();
                // The file is written from a fresh run, not from the rows the review went through.
                // Only SJ is set again; SJ4 and H must still hold the values given above.
                query.Close();
                query.SetParamAsString(QStringLiteral("SJ"), sj);
                query.Open();
                SchreibeRelimp(writer);
                // Closed before the message, so the user is told of the export only after the file
                // is finished.
                writer.Close();
                FProgress->hide();
                FUser->Inform(QStringLiteral("Information"),
                              QStringLiteral("Die Religionsunterrichtsdaten für das Schuljahr ") + sj +
                                  QStringLiteral(" wurden nach ") + writer.FileName() + QStringLiteral(" exportiert."));
            }
        }
    } catch (...) {
        FProgress->hide();
        query.Close();
        throw;
    }
    query.Close();
}

// Uses FqryRelimp directly, so qryRelimp() must have created it and the query must be open;
// RelimpExport sees to both.
void TStatistikDatenModul::SchreibeRelimp(TStatistikFileWriter& writer) {
    TSqlQuery& query = *FqryRelimp;
    FProgress->SetMax(query.RecordCount());
    int row = 0;
    for (query.First(); !query.Eof(); query.Next()) {
        FProgress->SetPosition(++row);
        // The window is driven directly here, without TFensterFortschritt, so pending events have
        // to be processed explicitly to keep it painted.
        QCoreApplication::processEvents();
        // The query pads this to two characters as text; it is turned back into a number for the
        // writer, so "05" becomes 5.
        writer.Write(query.FieldAsString(QStringLiteral("Schulform")).toInt(), 2, true);
        writer.Write(query.FieldAsInteger(QStringLiteral("Jahrgangsstufe")), 2, true);
        // Each name must match a column alias in cRelimpSQL, and their order fixes the order of
        // the file's columns.
        for (const char* fach : cRelimpFaecher) {
            const int anzahl = query.FieldAsInteger(QLatin1String(fach));
            writer.Write(anzahl, 2, false);
            // Twice the number of groups follows each count: 3 groups give 3 and then 6.0.
            writer.Write(4, anzahl * 2.0);
        }
        writer.NewLine();
    }
}

void TStatistikDatenModul::KlimpExport() {
    QString sj, sj4;
    int h = -1;
    if (SchuljahrUndHalbjahr(sj, sj4, h))
        KlimpExport(sj, sj4, h);
}

void TStatistikDatenModul::KlimpExport(const QString& sj, const QString& sj4, int h, TDateTime heute) {
    TKlimpDaten& daten = KlimpDaten();
    try {
        // The dialog works on daten and lives inside the try block, so at its normal end and on an
        // exception it is destroyed before daten is closed.
        TKlimpDatenForm dialog(daten, *FUser, DialogOwner());
        daten.Vorbereiten(sj, sj4, h, heute);
        TSqlQuery& vorjahr = daten.qryTestLetztesSchuljahr();
        vorjahr.Close();
        vorjahr.Open();
        // A previous year without data is allowed, but it leads to the question below; only an
        // explicit Yes continues.
        const bool vorjahrVorhanden = vorjahr.FieldAsInteger(QStringLiteral("Anzahl")) > 0;
        vorjahr.Close();
        if (!vorjahrVorhanden &&
            FUser->Ask(QString(),
                       QStringLiteral("Das Schuljahr \"%1\" ist als das \"Laufende Schuljahr\" markiert. Es liegen "
                                      "jedoch keine Daten für das vorangegangene Schuljahr \"%2\" vor. Stellen Sie "
                                      "sicher, dass das laufende Schuljahr korrekt gewählt ist! Wenn Sie fortfahren "
                                      "werden die Angaben zur Herkunft der Schülerinnen und Schüler ausschließlich aus "
                                      "den Einträgen erzeugt, die Sie unter \"Allgemein 2\" mit dem Feld \"Herkunft "
                                      "(für Statistik)\" gewählt haben. \r\rMöchten Sie fortfahren?")
                           .arg(sj, KlimpVorjahresName(sj)),
                       TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) != TUserAnswer::Yes) {
            // This return skips the Close at the end of the method, so the selections are closed
            // here.
            daten.Close();
            return;
        }
        // Opened only after the question, so a declined export does not load the groups.
        daten.OeffneGruppen();
        dialog.Anzeigen(sj);
        dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" (%1 - %2. Halbjahr)").arg(sj4).arg(h));
        if (dialog.exec() == mrOk) {
            const QString folder = WaehleTransferverzeichnis();
            if (!folder.isEmpty()) {
                TStatistikFileWriter writer(folder + QStringLiteral("KLIMP.TXT"), *FUser);
                FProgress->SetPosition(0);
                FProgress->SetModus(pmExport);
                FProgress->show();
                // Adapts the progress window to the interface SchreibeKlimpDatei reports to; it
                // only refers to the window, which the module owns.
                TFensterFortschritt fortschritt(*FProgress);
                SchreibeKlimpDatei(daten, writer, GetSchulnummer(), &fortschritt);
                writer.Close();
                FProgress->hide();
                FUser->Inform(QStringLiteral("Information"), QStringLiteral("Die Klassendaten für das Schuljahr ") +
                                                                 sj + QStringLiteral(" wurden nach ") +
                                                                 writer.FileName() + QStringLiteral(" exportiert."));
            }
        }
    } catch (...) {
        FProgress->hide();
        daten.Close();
        throw;
    }
    daten.Close();
}
