#pragma once
// The texts of the report view: the helper script that precomputes addresses (the first of each kind per person),
// special needs, the persons' contacts and the two ranked guardians into temporary tables with set-based
// statements, and the view script that builds the tables verko1 (the selected rows) and verko (verko1 in the chosen
// order) from them and selects verko. Both only build text; the report data module runs them on its own session,
// where the temporary tables live until the session ends.
//
// The view itself reads the first main and secondary address, the special needs, the contacts and the ranked
// guardians. The further helper tables (all addresses, every guardian link, the ranked guardians without their
// second rank and its copy) and verko1 are read only by templates and by some filter joins; a build that knows its
// readers builds them only for those that name them (TVerkoZusatztabellen), and a later reader gets them then.
// Without that knowledge every table is built, as the designer needs it (its datasets are free text).
//
// A view of fewer pupils than the school (a selection, or a filter whose condition reads no helper table) can have
// its helper tables limited to them (TVerkoViewInput::AufAuswahl): temp_auswahl holds the pupils its condition takes
// (in every year they attended), temp_auswahlperson them and each guardian linked to them, and every helper table
// holds the rows of those alone, so that one group's view does not read the addresses, contacts and guardians of the
// whole school and of every year kept. The view's rows are the same.
//
// Statements are joined by CR LF. The view pastes no value: the filter's clause values stay parameters of its
// condition, which the module binds; the selection (BerichtsFilter) is built from identifiers by the selection
// dialog and the sort order from the view's column names.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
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

// The helper tables that only templates and filter joins read, and verko1; each flag: the table is wanted.
struct TVerkoZusatztabellen {
    bool Adr3 = false;             // temp_adr3: every address
    bool Verantwortliche = false;  // temp_verantwortliche: every guardian link, once per contact row
    bool Verantwortliche0 = false; // temp_verantwortliche0: the first two guardians without ix2
    bool Verantwortliche2 = false; // temp_verantwortliche2: the copy of temp_verantwortliche1
    bool Verko1 = false;           // verko1 beside verko

    static TVerkoZusatztabellen Alle();
    // The tables that these SQL texts name (as a whole word, letter case ignored).
    static TVerkoZusatztabellen GenanntIn(const QStringList& texte);
    bool Keine() const { return !(Adr3 || Verantwortliche || Verantwortliche0 || Verantwortliche2 || Verko1); }
    // Wanted here and not in `vorhanden`.
    TVerkoZusatztabellen Ohne(const TVerkoZusatztabellen& vorhanden) const;
    TVerkoZusatztabellen& operator|=(const TVerkoZusatztabellen& other);
};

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
    // The helper tables of templates and filter joins to build now (Verko1 aside): unset, all of them with the
    // helper script and none without it. Given, they are built with the helper script or, when that is left out
    // (the view's own tables exist), on their own.
    std::optional<TVerkoZusatztabellen> Zusatztabellen;
    // temp_verantwortliche2 exists on the session after the helper statements: guardian 2 is read from it; else
    // from temp_verantwortliche1 a second time (the server reopens a temporary table within one statement).
    bool Verantwortliche2Vorhanden = true;
    // A reader of verko1 may come (unknown readers): the rows go to verko1 and verko is its ordered copy. Without
    // one they go into verko straight, sorted by the select; the structure-only build with an order keeps the
    // two steps, because its two rows are taken before they are sorted.
    bool Verko1 = true;
    // The helper tables are limited to the pupils of GetAuswahlSQL (when it chooses any): built so with the helper
    // script, and the further ones built on their own follow the session's tables.
    bool AufAuswahl = false;
};

// The helper script: the view's own tables and every further one.
QString GetTempTablesSQL();
// The view's own helper tables and the wanted further ones (Verko1 aside).
QString GetTempTablesSQL(const TVerkoZusatztabellen& zusatz);
// The same limited to the pupils that `auswahl` (the statements of GetAuswahlSQL) chooses; empty: the whole school.
QString GetTempTablesSQL(const TVerkoZusatztabellen& zusatz, const QString& auswahl);
// The wanted further tables alone, for a session that holds the view's own (Verko1 aside), limited to the
// session's temp_auswahl when its tables are.
QString GetZusatztabellenSQL(const TVerkoZusatztabellen& zusatz, bool aufAuswahl = false);
// The statements that build temp_auswahl and temp_auswahlperson for the input's condition, or empty when it takes
// the whole school or nothing narrower can be said before the helper tables exist (no selection, and a filter that
// reads them or whose "or" the selection would not bind). They name the filter's parameters as the view does.
QString GetAuswahlSQL(const TVerkoViewInput& input);
// verko1 as a copy of verko, for a reader that names it after a build that went straight into verko.
QString GetVerko1KopieSQL();
// Whether the view script of this input builds verko1.
bool BautVerko1(const TVerkoViewInput& input);
// The view script.
QString GetVerkoSQLView(const TVerkoViewInput& input);

// The column type of an attribute's column, by its type code ("varchar(64)" outside 0 to 3).
QString AttributSpaltenTyp(int typ);
// The column type of a catalogue field type (TMyFieldType).
QString ViewSpaltenTyp(int myFieldType);
