#pragma once
// TFilter: the record filter of the navigation tree, the counts, the bulk updates and the reports: four clauses
// joined all by AND or all by OR, and whether leavers are included. It builds MySQL scripts for the list kinds;
// the clause values travel as parameters (Params, BindParams), never as SQL text.
//
// Running a list kind on a connection (what a read visitor does while the application filter is active):
//     query.SetSQL(filter.BuildFilterSQL(fbSchulgliederung));
//     filter.BindParams(query);
//     query.SetParamAsInteger("SchuljahrId", schuljahrId);
//     query.Open();     // the last result set holds the rows
// or, in one call, filter.OpenFilterSQL(query, fbSchulgliederung, {{"SchuljahrId", schuljahrId}}).
#include "model/FilterKlausel.h"
#include "model/FilterTypes.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>

class IUserInteraction;
class QIODevice;
class TSqlQuery;

// The alias of a catalogue field that needs a join of its own, and that join (empty for most fields).
struct TFilterJoin {
    QString Prefix;
    QString Join;
};

class TFilter {
public:
    explicit TFilter(tFilterOrt filterOrt = ffoUnbekannt);

    // Empties the four clauses, joins by AND and excludes leavers; Active and the string lists stay.
    void Clear();
    static constexpr int Count() { return 4; }
    // ERangeError "Zu viele Filterklauseln" outside 0..3.
    TFilterKlausel& GetFilterKlausel(int index);
    const TFilterKlausel& GetFilterKlausel(int index) const;

    // The display name of a comparison; ERangeError "Unbekannter Vergleich für Filter" for an unknown value.
    static QString GetOpName(TOperation op);
    // The clauses in words, joined by " UND " or " ODER ".
    QString Beschreibung() const;

    // Catalogue lookups. FindEigenschaftsWert: the attribute name of Eigenschaft: "name", else empty.
    // FldInOrigFld: the SQL expression of the field. GetSQLWhere: its extra condition with the alias filled in.
    static QString FindEigenschaftsWert(const QString& feldname);
    static QString FldInOrigFld(const QString& feldname);
    static QString GetSQLWhere(const QString& feldname);

    // --- Stored definitions (the document of FilterXML.h; table `filter` and ".vlx" files) ---
    // Writes the filter's document; Exception "Fehler beim Analysieren des Filters:" when it cannot be written.
    void SaveToStream(QIODevice& stream) const;
    // Reads a document from the stream's current position, validated against schemaFile. A document that does
    // not parse or validate, or is of another version, is shown to the user and leaves the filter unchanged; a
    // missing schema and a document that holds no filter raise.
    void LoadFromStream(QIODevice& stream, IUserInteraction& ui, const QString& schemaFile);
    void LoadFromStream(QIODevice& stream, IUserInteraction& ui);

    // True after a load that rewrote old content; the caller then stores the filter again.
    bool IslamFilter() const { return FIslamFilter; }
    tFilterOrt FilterOrt() const { return FFilterOrt; }
    bool Und() const { return FUnd; }
    void SetUnd(bool value) { FUnd = value; }
    bool MitAbgaengern() const { return FMitAbgaengern; }
    void SetMitAbgaengern(bool value) { FMitAbgaengern = value; }
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    // The aliases GetFeldJoins joined last.
    const QStringList& Prefixes() const { return FPrefixes; }
    // Slots the report code fills with the filter's joins and condition; the filter never reads them.
    QStringList& WhereJoins() { return FWhereJoins; }
    QStringList& Conditions() { return FConditions; }

    // --- SQL ---
    // The condition of the whole filter; empty when leavers are included and no clause is usable.
    // cIsFilter: the list form (true) or the report form (false) of attribute clauses.
    QString GetFeldConditions(bool cIsFilter) const;
    static TFilterJoin FindJoinClause(const QString& cFldName);
    // The joins of the contact fields the clauses name, one per line; rewrites Prefixes.
    QString GetFeldJoins();
    // The complete script of a list kind; leavers are hidden as the filter environment says.
    QString BuildFilterSQL(tFilterBereich cBereich) const;
    QString BuildFilterSQL(tFilterBereich cBereich, bool abgaengerAusblenden) const;
    // Selects the year-record (or pupil) ids of the filter: cUpdateSQL is the head ("Select Id from
    // Jahrgangsdaten j "), cZusatzWhere an extra condition begun with " and " (may be empty).
    QString BuildUpdateSQL(const QString& cUpdateSQL, const QString& cZusatzWhere) const;
    // The joins the report view lacks for the filter's condition; call GetFeldJoins first.
    QString BuildFilterSQLForVirt() const;
    // Conditions that drop pupils who are temporarily away (abroad, exchange, absence, leave) today.
    static QString BuildFilterBefristeteVorgaenge_Schuljahr();
    static QString BuildFilterBefristeteVorgaenge_SchulGliederung();
    static QString BuildFilterBefristeteVorgaenge_SchulGliederung_Gruppe();
    static QString BuildFilterBefristeteVorgaenge_Gruppe();
    static QString BuildFilterBefristeteVorgaenge_Kurs();
    static QString BuildFilterBefristeteVorgaenge_Kurs2();

    // The values of the clauses' parameters (EConvertError as SQLWert); every filter text above names only these.
    TFilterParams Params() const;
    // Binds those of Params that the query's text names.
    void BindParams(TSqlQuery& query) const;
    // Sets the list kind's script, binds the filter's parameters and the caller's (SchuljahrId ...), and opens it
    // on the query's connection; the rows are the query's last result set.
    void OpenFilterSQL(TSqlQuery& query, tFilterBereich cBereich, const TFilterParams& listParams) const;

private:
    QString FeldConditions(bool cIsFilter, TFilterParams* params) const;
    QString PupilJoins(const QString& condition) const;

    bool FIslamFilter = false;
    tFilterOrt FFilterOrt;
    std::array<TFilterKlausel, 4> FKlauseln;
    bool FUnd = true;
    bool FMitAbgaengern = false;
    bool FActive = false;
    QStringList FPrefixes;
    QStringList FWhereJoins;
    QStringList FConditions;
};

// Binds one typed value (QString, bool, integer or double; a null QVariant binds NULL).
void BindFilterParam(TSqlQuery& query, const TFilterParam& param);
