#pragma once
// TStatistikDatenModul: the home of the state-statistics exports and the teacher import. Its commands fill the
// main window's menu "&Statistik"; it owns a database connection of its own (the working tables of the exports
// live on its one session), the queries of the exports and the progress window, and offers what the exports
// share: the running school year, the half-year choice, the reporting dates, the transfer folder and the school
// number. The program creates one instance, StatistikDatenModul(), at its start.
#include "base/DateTime.h"
#include "model/DirectConnection.h"
#include "model/RechteProvider.h"
#include "reports/StatistikFortschritt.h"
#include "shell/StatistikMenuModul.h"

#include <QtCore/QObject>
#include <functional>
#include <memory>

class IUserInteraction;
class QAction;
class QWidget;
class TOptions;
class TProgressDialog;
class TSqlConnection;
class TSqlQuery;
class TStatistikFileReader;
class TStatistikFileWriter;
class TFach;
class TLehrer;
class TKlimpDaten;

// The progress window as the statistics files report to it; pending events run after each step.
class TFensterFortschritt : public IStatistikFortschritt {
public:
    explicit TFensterFortschritt(TProgressDialog& dialog);
    void SetMax(int maximum) override;
    void SetPosition(int position) override;

private:
    TProgressDialog& FDialog;
};

class TStatistikDatenModul : public QObject, public IStatistikMenuModul {
    Q_OBJECT

public:
    // `user` (not owned) answers the questions and takes the messages; null: message boxes. `connection` names the
    // database; by default the login of `options` at the time the connection opens.
    explicit TStatistikDatenModul(TOptions& options, IUserInteraction* user = nullptr,
                                  TDirectConnectionSource connection = {}, QObject* parent = nullptr);
    ~TStatistikDatenModul() override;

    // The program's instance; null before the start made it.
    static TStatistikDatenModul* Instance() { return FInstance; }

    // Opened on demand; every command closes it when it ends.
    TSqlConnection& MyConnection();
    void CloseConnection();
    TSqlQuery& qryRelimp();
    // The selections of the group file, on this connection.
    TKlimpDaten& KlimpDaten();
    TProgressDialog& ProgressDialog();

    // alStatistik in the order of the menu (a null entry for the separator).
    QList<QAction*> StatistikMenuActions() const override;
    QList<QAction*> alStatistik() const { return {actKlimp, actRelimp, actAbsolventen, actLvexp}; }
    // The rights rule on every command: enabled only with Tag 0, right 1 or right Tag; disabled ones are hidden.
    void CheckRechte(const IRechteProvider* rechte) override;
    void CheckRechte() { CheckRechte(RechteProvider()); }

    // The name of the school year marked running; EKeinLaufendesSchuljahrError when there is none.
    QString GetLaufendesSchuljahr();
    // "%.4d/%.4d" of the school year the date lies in (July starts a year).
    static QString GetSchuljahr4(TDateTime date);
    // 1 for April to October, 2 for November to March.
    static int GetHalbjahr(TDateTime date);
    // The start and end of the current reporting window.
    static TDateTime LetzterStichtag(TDateTime heute = TDateTime::Today());
    static TDateTime Stichtag(TDateTime heute = TDateTime::Today());
    // SJ4 of a school-year name: GetSchuljahr4 of 1 December of its start year.
    static QString Schuljahr4Von(const QString& schuljahr);

    // 1 or 2 as chosen, -1 when the dialog was closed otherwise; preselected by today's half-year.
    int WaehleHalbjahr(const QString& schuljahr, TDateTime heute = TDateTime::Today());
    // The transfer folder with a trailing "/", or empty on cancel; a changed folder is stored in the options.
    QString WaehleTransferverzeichnis();
    // The school number of the options, five digits.
    QString GetSchulnummer() const;

    // The first steps of the group and the religious-education export: SJ the running year, SJ4 its four-digit
    // form, H the half-year the user chose. False when there is nothing to do (a running year without name, the
    // half-year choice cancelled).
    bool SchuljahrUndHalbjahr(QString& sj, QString& sj4, int& h);
    // SchuljahrUndHalbjahr, then the review and the file.
    void RelimpExport();
    // The religious-education export for a school year (name SJ and four-digit form SJ4) and half-year H.
    void RelimpExport(const QString& sj, const QString& sj4, int h);
    // The rows of the religious-education file for the query's current result.
    void SchreibeRelimp(TStatistikFileWriter& writer);

    // The leavers export: the previous school year of the running one, the review and ABSOLIMP.TXT.
    TSqlQuery& qryCreateTmpAbsolventen();
    TSqlQuery& qryAbsolimp();
    TSqlQuery& qryAbsolventen();
    TSqlQuery& qryAbgaengerOhneCode();
    TSqlQuery& qryAbsolventenAlle();
    // The command's work: the notice on the qualification "keiner" first, then the export.
    void AbsolventenHinweisUndExport();
    void AbsolventenExport();
    // The export for the previous school year, named PJ, four-digit PJ4.
    void AbsolventenExport(const QString& pj, const QString& pj4);
    // The blocks of the leavers file for the aggregate's current result.
    void SchreibeAbsolimp(TStatistikFileWriter& writer);

    // The teacher import from the statistics program's teacher file.
    void LvexpImport();
    // Checks the header and takes every teacher line over; false when the header was rejected.
    bool PruefeLvexpDatei(TStatistikFileReader& reader);
    // The teacher of exactly these data, or a new one after the question; null when the user declined.
    TLehrer* FindeOderLegeLehrerAn(const QString& nachname, const QString& rufname, int geschlecht,
                                   TDateTime geburtsdatum);
    // Takes the reader's current line over; true when the teacher changed and was saved.
    bool UebernehmeLvexpZeile(TLehrer& lehrer, const TStatistikFileReader& reader, int version);
    // The first subject of the school whose code equals the text exactly.
    static TFach* SucheFachNachKennzahl(const QString& kennzahl);
    // The state of one import: Yes to all was answered, teachers saved, teachers created.
    bool LehrerAnlegen = false;
    int ImportierteLehrer = 0;
    int AngelegteLehrer = 0;
    // The teacher file's open dialog; tests replace it. Arguments: caption, start folder; result the file or empty.
    std::function<QString(const QString&, const QString&)> OpenDialog1;

    // SchuljahrUndHalbjahr, then the group file.
    void KlimpExport();
    // The group file for a school year (SJ, SJ4) and half-year H; the reporting window from `heute`.
    void KlimpExport(const QString& sj, const QString& sj4, int h, TDateTime heute = TDateTime::Today());

    // The folder dialog; tests replace it. Arguments: caption, start folder; result the folder or empty.
    std::function<QString(const QString&, const QString&)> FolderDialog;

    QAction* actKlimp = nullptr;
    QAction* actRelimp = nullptr;
    QAction* actAbsolventen = nullptr;
    QAction* actLvexp = nullptr;

private:
    QAction* NewAction(const char* name, const QString& caption, int helpContext);
    // Runs a command's work; the connection is closed afterwards, also when it fails.
    void Befehl(const std::function<void()>& work);
    QWidget* DialogOwner() const;
    // The query in `query`, made with `sql` on first use, on the open connection.
    TSqlQuery& Abfrage(std::unique_ptr<TSqlQuery>& query, const QString& sql);
    void ErzeugeTmpAbsolventen(const QString& pj);
    void LiesLvexpZeilen(TStatistikFileReader& reader, int version);
    // Lets the main window refresh its tree as on F5.
    static void PostAktualisieren();

    static TStatistikDatenModul* FInstance;
    TOptions& FOptions;
    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    TDirectConnectionSource FConnectionSource;
    std::unique_ptr<TSqlConnection> FConnection;
    std::unique_ptr<TSqlQuery> FqryRelimp;
    std::unique_ptr<TSqlQuery> FqryCreateTmpAbsolventen, FqryAbsolimp, FqryAbsolventen, FqryAbgaengerOhneCode,
        FqryAbsolventenAlle;
    std::unique_ptr<TKlimpDaten> FKlimp;
    std::unique_ptr<TProgressDialog> FProgress;
};
