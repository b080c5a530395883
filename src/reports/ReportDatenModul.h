#pragma once
// TReportDatenModul: the one report data module of the program (ReportDatenModul()), created by the program's
// start before the main window and freed at its end. It owns its own database session (MyConnection), on which it
// builds the report view: one flat row per pupil-year record with every reportable fact of the pupil, the group,
// the branch, the school, the first two guardians and every pupil attribute, as the temporary tables verko1 and
// verko. Report templates, the free list, the CSV and photo exports read verko on that session; the filter, sort
// and selection dialogs list its columns through the lookups here.
//
// The session is closed at rest. A report run connects at its start and disconnects at its end; outside a run,
// qryVerko (InitVerkoSQLView) and tblFilter connect implicitly, and their callers disconnect afterwards. Each
// connect is a new server session without temporary tables, so connect and disconnect set TempTablesExists false.
//
// The dialogs and actions that later give the module its report runs live in files of their own; this one
// includes no widgets. Only the user-interface thread uses the module.
#include "base/StringList.h"
#include "db/SqlQuery.h"
#include "model/DirectConnection.h"
#include "model/FilterTypes.h"
#include "reports/FilterTabelle.h"
#include "reports/ReportConnection.h"
#include "reports/VerkoViewSQL.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <vector>

class IFotoExportDialoge;
struct TFotoExportBilanz;
class TFilter;
class TReportErstellenForm;
struct TExportAuswahl;
class tConfig;
class tFreierReport;

// A column of verko as the server describes it after a build.
struct TVerkoSpalte {
    QString Name;
    TSqlFieldType Typ;
};

class TReportDatenModul {
public:
    explicit TReportDatenModul(TDirectConnectionSource source = CurrentDirectConnectionParams);
    ~TReportDatenModul();
    TReportDatenModul(const TReportDatenModul&) = delete;
    TReportDatenModul& operator=(const TReportDatenModul&) = delete;

    // --- Components ---
    TReportConnection& MyConnection() { return FMyConnection; }
    // The view script and, once opened, the view's rows.
    TSqlQuery& qryVerko() { return FqryVerko; }
    // Id, Bezeichnung, Typ, Vorgabewert, Deleted of every attribute type, by name.
    TSqlQuery& qryAttribute() { return FqryAttribute; }
    // The branches of every school year but the null year: SchuljahrId, SchulgliederungId, Bezeichnung, Kennzahl,
    // Kuerzel, by year and school-form short name.
    TSqlQuery& qrySchulgliederungen() { return FqrySchulgliederungen; }
    // Id and Bezeichnung of the groups of the branches last opened, by grade and designation.
    TSqlQuery& qryGruppen() { return FqryGruppen; }
    TFilterTabelle& tblFilter() { return FtblFilter; }

    // Each connects when the session is closed, and (re)opens its query.
    void OpenAttribute();
    void OpenSchulgliederungen();
    // The groups of these branches (the null group left out); without a branch the query is closed and stays empty.
    void OpenGruppen(const QList<qint64>& schulgliederungIds);

    // --- State ---
    // Per active attribute, after the last view build: column ";" name without "#"; the name as stored; the column
    // with the attribute's type code as its object.
    const TStringList& EigenschaftenListe() const { return FEigenschaftenListe; }
    const TStringList& EigenschaftenListe2() const { return FEigenschaftenListe2; }
    const TStringList& AttributTypTypListe() const { return FAttributTypTypListe; }
    // The view's own helper tables exist on the current session. False also forgets the further ones and verko1,
    // so that a reader gets them built anew.
    bool TempTablesExists() const { return FTempTablesExists; }
    void SetTempTablesExists(bool value);
    // The further helper tables and verko1 that exist on the current session (built for a reader that names them).
    const TVerkoZusatztabellen& Zusatztabellen() const { return FZusatztabellen; }
    // The SQL texts that will read the view's tables besides verko, when they are known: a report run gives none at
    // its start (its templates ask for theirs through ZusatztabellenBereitstellen), and a view build then makes
    // only the further helper tables that these texts and its own joins name, and verko straight. Unset (outside a
    // run, the default): every helper table and verko1 are built, for any reader.
    const std::optional<QStringList>& VerkoLeser() const { return FVerkoLeser; }
    void SetVerkoLeser(std::optional<QStringList> texte) { FVerkoLeser = std::move(texte); }
    // The ORDER BY list of verko (column names of the view, each with ASC or DESC); empty: no order.
    const QString& SortFields() const { return FSortFields; }
    void SetSortFields(const QString& value) { FSortFields = value; }
    // The description of the filter of the last selection dialog.
    const QString& FilterString() const { return FFilterString; }
    void SetFilterString(const QString& value) { FFilterString = value; }
    // The stored filter the main window last activated.
    const QString& FilterName() const { return FFilterName; }
    void SetFilterName(const QString& value) { FFilterName = value; }
    // The open selection dialog while a report run lasts, else nullptr; the run that creates it frees it.
    TReportErstellenForm* Ref() const { return FRef; }
    void SetRef(TReportErstellenForm* value) { FRef = value; }
    // The selection's extra condition (branches and groups, or one pupil-year record), built from identifiers.
    const QString& BerichtsFilter() const { return FBerichtsFilter; }
    void SetBerichtsFilter(const QString& value) { FBerichtsFilter = value; }
    // The filter whose joins and condition the view uses; not owned. Set to nullptr (also at creation) it is the
    // application filter, so the view never reads the filter of a dialog that is gone.
    TFilter& FilterD() const;
    void SetFilterD(TFilter* filter) { FFilterD = filter; }
    // The name the preview shows (PreviewFilenameFuer); writing it clears the names the export filters propose.
    const QString& PreviewFilename() const { return FPreviewFilename; }
    void SetPreviewFilename(const QString& value);
    // The free list while it is shown, else nullptr; not owned.
    tFreierReport* Rep() const { return FRep; }
    void SetRep(tFreierReport* value) { FRep = value; }

    // --- The report view ---
    // The helper script (addresses, special needs, the two ranked guardians).
    QString GetTempTablesSQL() const;
    // The view script: structure only (cTemp: at most two rows), with or without the filter's joins and
    // condition, the selection and the leavers exclusion (cCond). Connects when the session is closed (the active
    // attributes are read on it), writes the filter's contact joins into its WhereJoins, refills the attribute
    // lists, and takes the helper script when the helper tables do not exist yet (they count as existing from
    // then on). With the debug switch the script is also written to "SQL/Verko_Virtuell.sql" in the user's cache
    // folder. Any failure sets TempTablesExists false and is passed on.
    QString GetVerkoSQLView(bool cTemp, bool cCond);
    // Builds the view on the module's session: closes qryVerko, sets the script, binds the clause values of
    // FilterD and opens it; qryVerko then holds verko's rows and columns. Failures set TempTablesExists false and
    // are passed on.
    void OpenVerkoSQLView(bool cTemp, bool cCond);
    // Builds on the session the further helper tables and verko1 that these SQL texts (a template's datasets) name
    // and that are not there yet: the view builds only those its own joins name. verko1 is copied from verko once a
    // view was built. Nothing runs when all are there. Failures set TempTablesExists false and are passed on.
    void ZusatztabellenBereitstellen(const QStringList& sqlTexte);
    // The structure-only view without conditions: the columns of verko (VerkoSpalten) are current afterwards.
    void InitVerkoSQLView();
    // The columns of the last view opened on qryVerko.
    std::vector<TVerkoSpalte> VerkoSpalten() const;
    // A truth-value column (the server's tinyint(1)).
    static bool IstWahrheitsSpalte(const TSqlFieldType& typ);
    // The debug copy of the view script: "SQL/Verko_Virtuell.sql" in the user's cache folder of Verko. Writing it
    // is best effort: a folder or file that cannot be written leaves the report run alone.
    static QString DebugDateiName();
    static void SchreibeDebugDatei(const QString& script);

    // --- Exports of the selection dialog ---
    // The view of the run (FilterD's conditions; cTemp false, cCond true) as a CSV file (ViewExport.h): UTF-8 with
    // a byte order mark, else Windows-1252. 1 when done; failures raise. The view is closed afterwards in every
    // outcome; a file already created keeps what was written.
    int ExportCSV(const QString& AFileName, bool cUnicode, const TExportAuswahl& auswahl);
    // Every photo of the view's pupils as a file named by the selected photo file-name configuration of `global`,
    // beside the CSV list of the chosen fields with "Fotodatei" (FotoExport.h); with cDoZip all in one archive,
    // on request protected by a password. 1 when done, 2 when the password question was cancelled; `bilanz`
    // (when given) gets the counts of a finished export.
    int ExportFotos(const QString& AFileName, bool cDoZip, bool cUnicode, const TExportAuswahl& auswahl,
                    tConfig& global, IFotoExportDialoge& dialoge, TFotoExportBilanz* bilanz = nullptr);

    // --- Lookups of the dialogs ---
    // One of the 43 columns the filter and sort dialogs do not offer (letter case ignored).
    static bool IsHiddenField(const QString& aFieldName);
    // One of the 8 columns the free list does not offer.
    static bool IsHiddenFieldFreierBericht(const QString& aFieldName);
    // The catalogue row's VerkoAlias, respectively VerkoAlias2; the name itself when no row matches or the found
    // field is empty.
    static QString GetVerkoAlias1(const QString& cFldName);
    static QString GetVerkoAlias2(const QString& cFldName);
    // The catalogue's comparison set of the field, or for an attribute column one of its type (truth value:
    // vglBool; numbers: vglNumeric; text: vglAlle); vglNone for any other name.
    TVergleichsType FindVergleichsType(const QString& cFldName) const;
    // The type code of an attribute column (letter case ignored); -1 when the name is none.
    int FindAttributTyp(const QString& cFldName) const;
    // The attribute name (without "#") of the first attribute entry that contains the text; empty when none.
    QString FindEigenSchaftsfeld(const QString& cFldName) const;
    // The attribute column for the filter dialog's display text of an attribute (Eigenschaft: "name"); empty when
    // none.
    QString FindEigenSchaftsKurzname(const QString& cFldName) const;
    // "wm" when the logged-in user's setting "SortOrder" is 1, "mw" when 2, else "abc".
    static QString AktuelleSortierung();
    static QString AktuelleSortierung(tConfig& config);

private:
    void LeseAttribute(std::vector<TVerkoAttribut>& attribute);

    TReportConnection FMyConnection;
    TSqlQuery FqryVerko;
    TSqlQuery FqryAttribute;
    TSqlQuery FqrySchulgliederungen;
    TSqlQuery FqryGruppen;
    TFilterTabelle FtblFilter;

    TStringList FEigenschaftenListe;
    TStringList FEigenschaftenListe2;
    TStringList FAttributTypTypListe;
    bool FTempTablesExists = false;
    TVerkoZusatztabellen FZusatztabellen;
    // The pupils the session's helper tables are limited to: the statements that chose them with the values of the
    // filter's parameters; empty: the whole school.
    QString FHilfstabellenUmfang;
    std::optional<QStringList> FVerkoLeser;
    bool FVerkoVorhanden = false; // a view was built on the session since the helper tables were
    QString FSortFields;
    QString FFilterString;
    QString FFilterName;
    TReportErstellenForm* FRef = nullptr;
    QString FBerichtsFilter;
    TFilter* FFilterD = nullptr;
    QString FPreviewFilename;
    tFreierReport* FRep = nullptr;
};

// The name the preview shows for a file: a prepared report (".fp3", any case) whole, any other file its name without
// folder and extension.
QString PreviewFilenameFuer(const QString& value);

// The program's module; Exception when there is none.
TReportDatenModul& ReportDatenModul();
bool ReportDatenModulVorhanden();

// Creates the program's module for as long as it lives (the main block, before the main window).
class TReportDatenModulScope {
public:
    TReportDatenModulScope();
    ~TReportDatenModulScope();
    TReportDatenModulScope(const TReportDatenModulScope&) = delete;
    TReportDatenModulScope& operator=(const TReportDatenModulScope&) = delete;
};
