// The statistics module's part of the leavers export: the previous school year, the review dialog and the file.
#include "reports/AbsolventenExport.h"
#include "reports/StatistikFileWriter.h"
#include "reports/StatistikFortschritt.h"
#include "reports/ui/AbsolimpDatenForm.h"
#include "reports/ui/StatistikDatenModul.h"

#include "base/UserInteraction.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/Schuljahr.h"
#include "shell/ModalDialog.h"
#include "shell/ProgressDialog.h"

// The SQL is set just once, when the pointer is still empty; later calls get the same object back
// and ignore sql, so a parameter or an open result set on it carries over from one use to the
// next.
TSqlQuery& TStatistikDatenModul::Abfrage(std::unique_ptr<TSqlQuery>& query, const QString& sql) {
    if (!query) {
        query = std::make_unique<TSqlQuery>(MyConnection());
        query->SetSQL(sql);
    }
    // The result is dropped: the call is made for its effect alone, so a query that exists already
    // also passes through the connection getter before it is handed out.
    MyConnection();
    return *query;
}

// Its text takes the parameter PJ, which ErzeugeTmpAbsolventen sets before each run.
TSqlQuery& TStatistikDatenModul::qryCreateTmpAbsolventen() {
    return Abfrage(FqryCreateTmpAbsolventen, absolventen::CreateTmpAbsolventenSQL());
}

// AbsolventenExport opens this one object and SchreibeAbsolimp later reads it through the member,
// so its open state is shared between the two.
TSqlQuery& TStatistikDatenModul::qryAbsolimp() {
    return Abfrage(FqryAbsolimp, absolventen::AbsolimpSQL());
}

TSqlQuery& TStatistikDatenModul::qryAbsolventen() {
    return Abfrage(FqryAbsolventen, absolventen::AbsolventenSQL());
}

TSqlQuery& TStatistikDatenModul::qryAbgaengerOhneCode() {
    return Abfrage(FqryAbgaengerOhneCode, absolventen::AbgaengerOhneCodeSQL());
}

TSqlQuery& TStatistikDatenModul::qryAbsolventenAlle() {
    return Abfrage(FqryAbsolventenAlle, absolventen::AbsolventenAlleSQL());
}

// Builds the working table for the year pj. The drop comes first, because an export calls this up
// to twice and the table of an earlier run must make way for the create.
void TStatistikDatenModul::ErzeugeTmpAbsolventen(const QString& pj) {
    TSqlQuery drop(MyConnection());
    drop.SetSQL(absolventen::DropTmpAbsolventenSQL());
    drop.ExecSQL();
    TSqlQuery& create = qryCreateTmpAbsolventen();
    create.SetParamAsString(QStringLiteral("PJ"), pj);
    create.ExecSQL();
}

void TStatistikDatenModul::AbsolventenHinweisUndExport() {
    FUser->Inform(QString(),
                  QStringLiteral("Bitte überprüfen Sie, ob die Schüler, bei denen als Abschluss \"keiner\" eingetragen "
                                 "ist, auch schon einer erworben werden konnte. Geht ein Schüler ab, bevor ein "
                                 "Abschluss erworben werden konnte, sollte das Feld für den Abschluss leer sein."));
    AbsolventenExport();
}

// Finds the year before the running one and hands it to the overload that does the export. Without
// a running school year it returns silently; without a predecessor it warns and stops.
void TStatistikDatenModul::AbsolventenExport() {
    const QString sj = GetLaufendesSchuljahr();
    if (sj.isEmpty())
        return;
    // y is the year in which the running school year begins: with y = 2024 the year sought is
    // 2023/2024.
    const int y = TSchuljahr::Jahr4Stellen(TSchuljahr::TranslateBezeichnung(sj));
    QStringList names;
    TSqlQuery qryLetztesSchuljahr(MyConnection());
    // Every school year as the program knows them: the holder of the pupils without group (Id -1) is none.
    qryLetztesSchuljahr.SetSQL(QStringLiteral("SELECT Bezeichnung FROM schuljahr WHERE Id <> -1"));
    qryLetztesSchuljahr.Open();
    for (; !qryLetztesSchuljahr.Eof(); qryLetztesSchuljahr.Next())
        names << qryLetztesSchuljahr.FieldAsString(QStringLiteral("Bezeichnung"));
    qryLetztesSchuljahr.Close();
    QString pj, pj4;
    // Fills both forms of the year found: pj goes on to the queries and the closing message, pj4
    // only to the dialog's caption.
    if (!absolventen::SucheVorjahr(names, y, pj, pj4)) {
        // The year sought, in its four-digit form: the last name read would say nothing useful.
        const QString gesucht =
            QStringLiteral("%1/%2").arg(y - 1, 4, 10, QLatin1Char('0')).arg(y, 4, 10, QLatin1Char('0'));
        FUser->Warn(QString(), QStringLiteral("Das vorangegangene Schuljahr \"") + gesucht +
                                   QStringLiteral("\" wurde nicht gefunden!\rDer Absolventen-Export kann nicht "
                                                  "durchgeführt werden."));
        return;
    }
    AbsolventenExport(pj, pj4);
}

// Shows the leavers of pj for checking and writes the file only after OK and a chosen folder. The
// aggregate query is fetched before the try block so that the catch can close it too.
void TStatistikDatenModul::AbsolventenExport(const QString& pj, const QString& pj4) {
    TSqlQuery& aggregat = qryAbsolimp();
    auto dialog = std::make_unique<TAbsolimpDatenForm>(DialogOwner());
    try {
        ErzeugeTmpAbsolventen(pj);
        // The query may still be open from an earlier use; only a fresh Open reads the table just
        // built.
        aggregat.Close();
        aggregat.Open();
        dialog->setWindowTitle(dialog->windowTitle() + QStringLiteral(" (%1)").arg(pj4));
        dialog->Anzeigen(aggregat, qryAbgaengerOhneCode(), qryAbsolventenAlle(), qryAbsolventen(), pj);
        if (dialog->exec() == mrOk) {
            // The file name is appended without a separator, so the folder has to end with one. An
            // empty result ends the export with nothing written.
            const QString folder = WaehleTransferverzeichnis();
            if (!folder.isEmpty()) {
                // A failure on the way leaves an earlier file as it was: the writer puts the file in place at
                // its Close only.
                TStatistikFileWriter writer(folder + QStringLiteral("ABSOLIMP.TXT"), *FUser);
                FProgress->SetPosition(0);
                FProgress->SetModus(pmExport);
                FProgress->show();
                // The header line with the school number has to precede the records.
                writer.Write(QStringLiteral("HDR.ABSOLIMP.") + GetSchulnummer());
                // The table dates from before the dialog; building and reading it again brings
                // what was changed meanwhile into the file.
                ErzeugeTmpAbsolventen(pj);
                aggregat.Close();
                aggregat.Open();
                SchreibeAbsolimp(writer);
                // Closing comes before the success message, so a failure here leads to the catch
                // and no export is reported.
                writer.Close();
                FProgress->hide();
                FUser->Inform(QStringLiteral("Information"), QStringLiteral("Die Absolventendaten für das Schuljahr ") +
                                                                 pj + QStringLiteral(" wurden nach ") +
                                                                 writer.FileName() + QStringLiteral(" exportiert."));
            }
        }
    } catch (...) {
        // By now unwinding has already destroyed the writer. The progress window and the shared
        // query outlive this call and are reset here before the error goes on to the caller.
        FProgress->hide();
        aggregat.Close();
        throw;
    }
    aggregat.Close();
}

// Reads the member directly instead of through qryAbsolimp(), so the query must already exist and
// be open, as AbsolventenExport leaves it.
void TStatistikDatenModul::SchreibeAbsolimp(TStatistikFileWriter& writer) {
    TFensterFortschritt fortschritt(*FProgress);
    absolventen::SchreibeAbsolimp(*FqryAbsolimp, writer, &fortschritt);
}
