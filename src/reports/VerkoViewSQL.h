#pragma once
// The texts of the report view: the helper script that precomputes addresses (the first of each kind per person),
// special needs, the persons' contacts and the two ranked guardians into temporary tables with set-based statements, and the view script that builds the tables verko1 (the selected rows) and
// verko (verko1 in the chosen order) from them and selects verko. Both only build text; the report data module
// runs them on its own session, where the temporary tables live until the session ends.
//
// Statements are joined by CR LF. The view pastes no value: the filter's clause values stay parameters of its
// condition, which the module binds; the selection (BerichtsFilter) is built from identifiers by the selection
// dialog and the sort order from the view's column names.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

// One active pupil attribute (a row of attributtyp that is not deleted) and its column of the view.
struct TVerkoAttribut {
    qint64 Id = 0;
    QString Bezeichnung; // as stored
    int Typ = 0;         // 0 text, 1 truth value, 2 whole number, 3 real number; any other code is a text column
    QString Spalte;      // "Eigenschaft" + the identifier form of the name, made unique
};

// The column names of the attributes, in the given order (by name): "Eigenschaft" + the identifier form of the
// name; a form that an earlier attribute already gave (compared without regard to case, as the server compares
// column names) gets "_2", "_3" ..., so that the view still builds.
void SetzeAttributSpalten(std::vector<TVerkoAttribut>& attribute);

// What one build of the view depends on.
struct TVerkoViewInput {
    QString Version;              // the application's version text for the first line
    bool MitHilfstabellen = true; // the helper tables do not exist yet on the session: the helper script goes first
    std::vector<TVerkoAttribut> Attribute; // with their columns set
    QString WhereJoins;                    // the filter's joins of its contact fields (GetFeldJoins)
    QString VirtJoins;      // the joins its condition needs beyond the view's own (BuildFilterSQLForVirt)
    QString Conditions;     // the filter's condition for the report view, as the callers put it
    QString BerichtsFilter; // the selection's extra condition
    bool AbgaengerAusblenden = false;
    QString SortFields; // the ORDER BY list of verko; empty: none
    bool cTemp = false; // structure only: at most two rows
    bool cCond = false; // apply the filter joins, the selection, the condition and the leavers exclusion
};

// The helper script.
QString GetTempTablesSQL();
// The view script.
QString GetVerkoSQLView(const TVerkoViewInput& input);

// The column type of an attribute's column, by its type code ("varchar(64)" outside 0 to 3).
QString AttributSpaltenTyp(int typ);
// The column type of a catalogue field type (TMyFieldType).
QString ViewSpaltenTyp(int myFieldType);
