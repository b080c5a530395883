/*
 * Builds the SQL script of the report view, runs it on a session of its own and keeps a record of
 * the temporary tables that session holds. GetVerkoSQLView makes the script from filter,
 * attributes and sorting, OpenVerkoSQLView runs it, and ZusatztabellenBereitstellen adds tables
 * that a reader names later. Connects, disconnects and failures reset the shared record, so that
 * the next build creates the tables again. Building the script also reads the attributes into the
 * lists from which the attribute lookups answer, so these depend on an earlier build. A scope
 * object creates and removes the module that the free functions hand out.
 */
#include "reports/ReportDatenModul.h"

#include "base/Exception.h"
#include "base/Zeilenende.h"
#include "model/ApplicationData.h"
#include "model/Config.h"
#include "model/Filter.h"
#include "model/FilterEnvironment.h"
#include "model/Options.h"
#include "model/TempFieldDefs.h"
#include "reports/ReportExport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <array>
#include <memory>

namespace {

// The first eight are also hidden from the free list.
const std::array<const char*, 43> kHiddenFields = {
    "Id",
    "Data",
    "SchuelerAbschlussBezeichnung",
    "SchuelerAbschlussID",
    "SchuelerBild",
    "SchuelerElternEntscheidungID",
    "SchuelerElternWunschID",
    "SchuelerVerkehrsspracheID",
    "SchuelerTelefon2",
    "Verantw2AkadTitel",
    "Verantw2Art",
    "Verantw2EMail",
    "Verantw2Erziehungsberechtigt",
    "Verantw2Umgangsberechtigt",
    "Verantw2Geburtsdatum",
    "Verantw2Geschlecht",
    "Verantw2Id",
    "Verantw2Nachname",
    "Verantw2Namenszusatz",
    "Verantw2Ortsname",
    "Verantw2PLZ",
    "Verantw2Strasse",
    "Verantw2Telefon1",
    "Verantw2Telefon2",
    "Verantw2Bankverbindung",
    "Verantw2Fax",
    "Verantw2Titel",
    "Verantw2Vorname",
    "VerantwTelefon2",
    "Verantw1Telefon2",
    "SerienbriefAnredeErz1",
    "SerienbriefAnredeErz2",
    "SerienbriefAnredeNamen",
    "SerienbriefFrauHerrn",
    "SchuelerHerkunftBezeichnung",
    "LehrerID1",
    "LehrerID2",
    "Lehrervorname1",
    "Lehrernachname1",
    "Lehrervorname2",
    "Lehrernachname2",
    "JahrgangsdatenProfil2",
    "GruppeStandort",
};
// The shorter list is the start of the longer one, so the order of the array matters: a name
// inserted among the first eight would push SchuelerVerkehrsspracheID out of it.
constexpr int kHiddenFreierBericht = 8;

bool InHidden(const QString& name, int count) {
    for (int i = 0; i < count; ++i) {
        if (name.compare(QLatin1String(kHiddenFields[std::size_t(i)]), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The client library's type number of a tiny integer.
constexpr int kMysqlTypeTiny = 1;

// The static inside the function is constructed at the first call, whatever the order in which
// other statics are set up.
std::unique_ptr<TReportDatenModul>& Instance() {
    static std::unique_ptr<TReportDatenModul> instance;
    return instance;
}

} // namespace

TReportDatenModul::TReportDatenModul(TDirectConnectionSource source)
    : FMyConnection(std::move(source)), FqryVerko(FMyConnection.Connection()),
      FqryAttribute(FMyConnection.Connection()), FqrySchulgliederungen(FMyConnection.Connection()),
      FqryGruppen(FMyConnection.Connection()), FtblFilter(FMyConnection) {
    // Temporary tables end with their session, so the record of them is cleared on both sides of a
    // change of session.
    FMyConnection.SetBeforeConnect([this] { SetTempTablesExists(false); });
    FMyConnection.SetAfterDisconnect([this] { SetTempTablesExists(false); });
    FqryAttribute.SetSQL(QStringLiteral("SELECT Id, Bezeichnung, Typ, Vorgabewert, Deleted FROM attributtyp ORDER BY "
                                        "Bezeichnung COLLATE utf8mb4_unicode_ci"));
    FqrySchulgliederungen.SetSQL(QStringLiteral(
        "SELECT sj.Id AS SchuljahrId, sg.Id AS SchulgliederungId, sj.Bezeichnung, sf.Kennzahl, sf.Kuerzel FROM "
        "schuljahr sj INNER JOIN schulgliederung sg ON (sg.SchuljahrId = sj.Id) INNER JOIN schulform sf ON "
        "(sg.SchulformId = sf.Id) WHERE sj.id <> -1 ORDER BY sj.Bezeichnung, sf.Kuerzel"));
}

// Disconnecting here runs the handler, which writes to the module's fields, while all of them
// still exist. An exception must not leave a destructor, or the program ends.
TReportDatenModul::~TReportDatenModul() {
    try {
        FMyConnection.Disconnect();
    } catch (...) {
        // A session that fails to close is gone with the module anyway.
    }
}

void TReportDatenModul::OpenAttribute() {
    FMyConnection.EnsureConnected();
    FqryAttribute.Close();
    FqryAttribute.Open();
}

void TReportDatenModul::OpenSchulgliederungen() {
    FMyConnection.EnsureConnected();
    FqrySchulgliederungen.Close();
    FqrySchulgliederungen.Open();
}

// Without ids the query stays closed, and no connection is made: an empty list would give the
// invalid condition "( )". The ids 3 and 7 give two terms joined by OR, one per line; the brackets
// around them keep the later "and" valid for both.
void TReportDatenModul::OpenGruppen(const QList<qint64>& schulgliederungIds) {
    FqryGruppen.Close();
    if (schulgliederungIds.isEmpty())
        return;
    QStringList terms;
    for (const qint64 id : schulgliederungIds)
        terms << QStringLiteral(" (SchulgliederungId=%1) ").arg(id);
    FMyConnection.EnsureConnected();
    FqryGruppen.SetSQL(QStringLiteral("SELECT Id, Bezeichnung FROM gruppe WHERE  ( %1 ) and  (id <> -1)  ORDER BY "
                                      "Jahrgangsstufe, Bezeichnung")
                           .arg(terms.join(QStringLiteral(" OR ") + kCrLf)));
    FqryGruppen.Open();
}

// A filter set on the module takes precedence over the application's filter.
TFilter& TReportDatenModul::FilterD() const {
    return FFilterD ? *FFilterD : AppData().Filter();
}

// A name ending in .fp3, in any case, stays whole with its folder. Others lose the folder and the
// last suffix only: "/tmp/Liste.2.pdf" gives "Liste.2".
QString PreviewFilenameFuer(const QString& value) {
    if (value.endsWith(QLatin1String(".fp3"), Qt::CaseInsensitive))
        return value;
    return QFileInfo(value).completeBaseName();
}

void TReportDatenModul::SetPreviewFilename(const QString& value) {
    FPreviewFilename = PreviewFilenameFuer(value);
    // An export dialog must not offer the file of the last report.
    for (TReportExportFilter* filter : ReportExportFilter())
        filter->FileName.clear();
}

// False clears the whole record: further tables, view and selection text. True sets only the flag,
// and the caller has to enter what it built.
void TReportDatenModul::SetTempTablesExists(bool value) {
    FTempTablesExists = value;
    if (!value) {
        FZusatztabellen = TVerkoZusatztabellen();
        FVerkoVorhanden = false;
        FHilfstabellenUmfang.clear();
    }
}

QString TReportDatenModul::GetTempTablesSQL() const {
    return ::GetTempTablesSQL();
}

// Appends the attributes that are not deleted to the caller's vector and rebuilds the three lists
// from it. The lists are therefore as old as the last call.
void TReportDatenModul::LeseAttribute(std::vector<TVerkoAttribut>& attribute) {
    OpenAttribute();
    for (FqryAttribute.First(); !FqryAttribute.Eof(); FqryAttribute.Next()) {
        if (FqryAttribute.FieldAsBoolean(QStringLiteral("Deleted")))
            continue;
        TVerkoAttribut attribut;
        attribut.Id = FqryAttribute.FieldAsInt64(QStringLiteral("Id"));
        attribut.Bezeichnung = FqryAttribute.FieldAsString(QStringLiteral("Bezeichnung"));
        attribut.Typ = FqryAttribute.FieldAsInteger(QStringLiteral("Typ"));
        attribute.push_back(attribut);
    }
    FqryAttribute.Close();
    // Works on the complete vector and has to come before the loop below, which reads each
    // attribute's Spalte; the loop above leaves that field unset.
    SetzeAttributSpalten(attribute);
    FEigenschaftenListe.Clear();
    FEigenschaftenListe2.Clear();
    FAttributTypTypListe.Clear();
    for (const TVerkoAttribut& attribut : attribute) {
        // An entry is the column, a semicolon and the name without "#": column "A1" with the name
        // "Bus#1" gives "A1;Bus1". FEigenschaftenListe2 keeps the name unchanged.
        FEigenschaftenListe.Add(attribut.Spalte + QLatin1Char(';') +
                                QString(attribut.Bezeichnung).remove(QLatin1Char('#')));
        FEigenschaftenListe2.Add(attribut.Bezeichnung);
        FAttributTypTypListe.AddObject(attribut.Spalte, attribut.Typ);
    }
}

// Returns the script without running it, yet already records its tables as existing. The caller
// must therefore run it on this session or, when that fails, call SetTempTablesExists(false), as
// OpenVerkoSQLView does; otherwise the next script would leave out tables that are not there.
QString TReportDatenModul::GetVerkoSQLView(bool cTemp, bool cCond) {
    try {
        // Connecting first: a connect ends the helper tables, whose existence decides the script.
        FMyConnection.EnsureConnected();
        TFilter& filter = FilterD();
        // The joins are set anew for each build, and are read into the input only after
        // BuildFilterSQLForVirt has worked on the same filter.
        filter.WhereJoins() = filter.GetFeldJoins().split(kCrLf, Qt::SkipEmptyParts);
        TVerkoViewInput input;
        input.VirtJoins = filter.BuildFilterSQLForVirt();
        // On the session itself: a connection of its own would cost a connect per build.
        input.Version = AppData().VersionAsString(FMyConnection.Connection());
        LeseAttribute(input.Attribute);
        input.WhereJoins = filter.WhereJoins().join(kCrLf);
        input.Conditions = filter.Conditions().join(kCrLf);
        input.BerichtsFilter = FBerichtsFilter;
        input.AbgaengerAusblenden = FilterEnvironment()->AbgaengerAusblenden();
        input.SortFields = FSortFields;
        input.cTemp = cTemp;
        input.cCond = cCond;
        // The helper tables hold the rows of the pupils this build chooses; tables of other pupils are built anew.
        input.AufAuswahl = true;
        // The parameter values belong to the selection text: the same SQL with a parameter at 5
        // and then at 6 can choose different pupils, and the text alone would not show it.
        QString umfang = ::GetAuswahlSQL(input);
        if (!umfang.isEmpty()) {
            for (const TFilterParam& param : filter.Params())
                umfang += kCrLf + param.Name + QLatin1Char('=') + param.Value.toString();
        }
        // Another selection makes the existing helper tables useless, and the further tables with
        // them, so both count as missing from here on.
        if (FTempTablesExists && umfang != FHilfstabellenUmfang) {
            FTempTablesExists = false;
            FZusatztabellen = TVerkoZusatztabellen();
        }
        input.MitHilfstabellen = !FTempTablesExists;
        // With known readers only the further tables that they and the view's own joins and conditions name (a
        // template asks for its own through ZusatztabellenBereitstellen, which also copies verko1); else all.
        TVerkoZusatztabellen gewuenscht = TVerkoZusatztabellen::Alle();
        if (FVerkoLeser)
            gewuenscht = TVerkoZusatztabellen::GenanntIn(*FVerkoLeser + QStringList{input.WhereJoins, input.VirtJoins,
                                                                                     input.Conditions,
                                                                                     input.BerichtsFilter});
        // Only tables not yet in the session are built: if two are wanted and one exists, the
        // script creates the other. verko1 is the exception. As a copy of the view it goes by what
        // is wanted, not by what is missing, because an existing copy would still hold the rows of
        // the previous view.
        TVerkoZusatztabellen fehlend = gewuenscht.Ohne(FZusatztabellen);
        input.Verko1 = gewuenscht.Verko1;
        fehlend.Verko1 = false;
        input.Zusatztabellen = fehlend;
        // True for a table from an earlier build as well as for one that this script creates.
        input.Verantwortliche2Vorhanden = FZusatztabellen.Verantwortliche2 || fehlend.Verantwortliche2;
        const QString script = ::GetVerkoSQLView(input);
        // The record changes only once the script is complete. Its verko1 entry is overwritten
        // rather than added to, since a copy from an earlier view no longer counts.
        FTempTablesExists = true;
        FHilfstabellenUmfang = umfang;
        FZusatztabellen |= fehlend;
        FZusatztabellen.Verko1 = BautVerko1(input);
        if (Options().DebugParam())
            SchreibeDebugDatei(script);
        return script;
    } catch (...) {
        // A failure may come after part of the record was changed, so all of it is dropped and the
        // next build starts from nothing.
        SetTempTablesExists(false);
        throw;
    }
}

// Runs the script with the filter's parameters, which are bound after SetSQL because they belong
// to the new text. FVerkoVorhanden is set only after Open has succeeded; from then on verko1 can
// be copied from the view.
void TReportDatenModul::OpenVerkoSQLView(bool cTemp, bool cCond) {
    try {
        FqryVerko.Close();
        FqryVerko.SetSQL(GetVerkoSQLView(cTemp, cCond));
        FilterD().BindParams(FqryVerko);
        FqryVerko.Open();
        FVerkoVorhanden = true;
    } catch (...) {
        // The script may have stopped after it dropped helper tables.
        SetTempTablesExists(false);
        throw;
    }
}

// Creates the further tables that the given SQL texts name and the session lacks. When nothing is
// missing it returns without touching the connection, so it can be called before each reader.
void TReportDatenModul::ZusatztabellenBereitstellen(const QStringList& sqlTexte) {
    TVerkoZusatztabellen fehlend = TVerkoZusatztabellen::GenanntIn(sqlTexte).Ohne(FZusatztabellen);
    // Without a view there is no verko to copy: the reader fails on verko1 as on any missing table.
    fehlend.Verko1 = fehlend.Verko1 && FVerkoVorhanden;
    if (fehlend.Keine())
        return;
    try {
        FMyConnection.EnsureConnected();
        QStringList script;
        TVerkoZusatztabellen tabellen = fehlend;
        tabellen.Verko1 = false;
        // Without helper tables the script builds them together with the further ones. The
        // selection text is empty in that case, so a later view build with a selection sees a
        // difference and builds them anew. With helper tables only the further ones are added, and
        // the flag tells whether the existing ones were built for a selection.
        if (!FTempTablesExists)
            script << ::GetTempTablesSQL(tabellen);
        else if (!tabellen.Keine())
            script << GetZusatztabellenSQL(tabellen, !FHilfstabellenUmfang.isEmpty());
        if (fehlend.Verko1)
            script << GetVerko1KopieSQL();
        TSqlQuery query(FMyConnection.Connection());
        query.SetSQL(script.join(kCrLf));
        query.ExecSQL();
        // Recorded only after the script has run, unlike in GetVerkoSQLView, which leaves the
        // running to its caller.
        FTempTablesExists = true;
        FZusatztabellen |= fehlend;
    } catch (...) {
        SetTempTablesExists(false);
        throw;
    }
}

void TReportDatenModul::InitVerkoSQLView() {
    OpenVerkoSQLView(true, false);
}

std::vector<TVerkoSpalte> TReportDatenModul::VerkoSpalten() const {
    std::vector<TVerkoSpalte> spalten;
    for (int i = 0; i < FqryVerko.ColumnCount(); ++i)
        spalten.push_back({FqryVerko.FieldName(i), FqryVerko.FieldType(i)});
    return spalten;
}

// The length separates truth values from small numbers: a column tinyint(1) is a truth value, a
// tinyint(4) is not.
bool TReportDatenModul::IstWahrheitsSpalte(const TSqlFieldType& typ) {
    return typ.NativeType == kMysqlTypeTiny && typ.Length == 1;
}

QString TReportDatenModul::DebugDateiName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Verko/SQL/Verko_Virtuell.sql");
}

// A folder or file that cannot be created is passed over silently, so that the debug copy never
// stops a report. Each call replaces the previous script.
void TReportDatenModul::SchreibeDebugDatei(const QString& script) {
    const QString name = DebugDateiName();
    if (!QDir().mkpath(QFileInfo(name).path()))
        return;
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(script.toUtf8());
}

bool TReportDatenModul::IsHiddenField(const QString& aFieldName) {
    return InHidden(aFieldName, int(kHiddenFields.size()));
}

bool TReportDatenModul::IsHiddenFieldFreierBericht(const QString& aFieldName) {
    return InHidden(aFieldName, kHiddenFreierBericht);
}

// A field without a definition, or with an empty alias, keeps its own name, so the result can be
// used without a check.
QString TReportDatenModul::GetVerkoAlias1(const QString& cFldName) {
    const TTempFieldDef* def = FindTempFieldDef(cFldName);
    return def && !def->VerkoAlias.isEmpty() ? def->VerkoAlias.toString() : cFldName;
}

QString TReportDatenModul::GetVerkoAlias2(const QString& cFldName) {
    const TTempFieldDef* def = FindTempFieldDef(cFldName);
    return def && !def->VerkoAlias2.isEmpty() ? def->VerkoAlias2.toString() : cFldName;
}

// The fixed field definitions come first, and only a name unknown to them is looked up among the
// attributes. There type 1 compares as a truth value, 2 and 3 as numbers and other types as
// vglAlle; -1 means that no attribute has this column.
TVergleichsType TReportDatenModul::FindVergleichsType(const QString& cFldName) const {
    if (cFldName.isEmpty())
        return vglNone;
    if (const TTempFieldDef* def = FindTempFieldDef(cFldName))
        return def->VglType;
    switch (FindAttributTyp(cFldName)) {
    case -1:
        return vglNone;
    case 1:
        return vglBool;
    case 2:
    case 3:
        return vglNumeric;
    default:
        return vglAlle;
    }
}

// Looks up the column name, not the caption, in the list that LeseAttribute fills.
int TReportDatenModul::FindAttributTyp(const QString& cFldName) const {
    const int index = FAttributTypTypListe.IndexOf(cFldName);
    return index < 0 ? -1 : FAttributTypTypListe.Objects(index).toInt();
}

QString TReportDatenModul::FindEigenSchaftsfeld(const QString& cFldName) const {
    if (cFldName.isEmpty())
        return QString();
    for (const QString& entry : FEigenschaftenListe.Items()) {
        // The section from index 1 runs to the end of the entry, so a name that itself holds a
        // semicolon comes back whole: "A1;Bus;Bahn" gives "Bus;Bahn".
        if (entry.contains(cFldName))
            return entry.section(QLatin1Char(';'), 1);
    }
    return QString();
}

// Leads from the displayed text back to the column: for the entry "A1;Bus" the text Eigenschaft:
// "Bus" gives "A1". The text must match exactly and carry the name without "#", as the list holds
// it; otherwise the result is empty.
QString TReportDatenModul::FindEigenSchaftsKurzname(const QString& cFldName) const {
    for (const QString& entry : FEigenschaftenListe.Items()) {
        if (QStringLiteral("Eigenschaft: \"%1\"").arg(entry.section(QLatin1Char(';'), 1)) == cFldName)
            return entry.section(QLatin1Char(';'), 0, 0);
    }
    return QString();
}

QString TReportDatenModul::AktuelleSortierung() {
    return AktuelleSortierung(AppData().ConfigMitarbeiter());
}

QString TReportDatenModul::AktuelleSortierung(tConfig& config) {
    // A missing setting reads as 0 and, like any number other than 1 and 2, gives "abc".
    switch (config.Read(QStringLiteral("SortOrder"), 0)) {
    case 1:
        return QStringLiteral("wm");
    case 2:
        return QStringLiteral("mw");
    default:
        return QStringLiteral("abc");
    }
}

// Throws unless a TReportDatenModulScope is alive; code that may run without one asks
// ReportDatenModulVorhanden first.
TReportDatenModul& ReportDatenModul() {
    if (!Instance())
        throw Exception(QStringLiteral("Das Berichtsmodul ist nicht angelegt."));
    return *Instance();
}

bool ReportDatenModulVorhanden() {
    return Instance() != nullptr;
}

// Only one scope may live at a time: a second would replace the first one's module, and whichever
// ended first would remove it for both.
TReportDatenModulScope::TReportDatenModulScope() {
    Instance() = std::make_unique<TReportDatenModul>();
}

// Destroys the module and with it the session; references obtained from ReportDatenModul() are
// invalid afterwards.
TReportDatenModulScope::~TReportDatenModulScope() {
    Instance().reset();
}
