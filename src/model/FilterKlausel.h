#pragma once
// One clause of a record filter: a catalogue field (or a user-defined pupil attribute), a comparison and a value.
// The value the user typed never becomes SQL text: the predicate names it as a parameter (":Filter<n>Wert" ...)
// whose typed value comes with it, for the query to bind with the driver's escaping.
#include "model/FilterTypes.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <vector>

// A parameter of a filter text; Value is a QString, bool, qlonglong or double.
struct TFilterParam {
    QString Name;
    QVariant Value;
};
using TFilterParams = std::vector<TFilterParam>;

class TFilterKlausel {
public:
    TFilterKlausel() = default;

    // Empties Feldname and Inhalt and sets Vergleich to opOhne; FeldTyp and AnzeigeWert stay.
    void Clear();
    bool IsEmpty() const { return FFeldname.isEmpty() || FVergleich == opOhne; }

    // A catalogue name, or Eigenschaft: "name" for a user-defined attribute.
    const QString& Feldname() const { return FFeldname; }
    void SetFeldname(const QString& value) { FFeldname = value; }
    TOperation Vergleich() const { return FVergleich; }
    void SetVergleich(TOperation value) { FVergleich = value; }
    // As the user entered it (German dates and decimals) or a preset entry's identifier; checked only by SQLWert.
    const QString& Inhalt() const { return FInhalt; }
    void SetInhalt(const QString& value) { FInhalt = value; }
    TFilterFeldTyp FeldTyp() const { return FFeldTyp; }
    void SetFeldTyp(TFilterFeldTyp value) { FFeldTyp = value; }
    const QString& AnzeigeWert() const { return FAnzeigeWert; }
    void SetAnzeigeWert(const QString& value) { FAnzeigeWert = value; }

    // The text read as a value of FeldTyp: a QString (texts, and dates as "yyyy-MM-dd"), bool, qlonglong or double.
    // EConvertError with the German message when the text does not fit the type.
    QVariant SQLWert(const QString& text) const;

    // The predicate of this clause in slot cFilterIx (0..3), empty for an empty or unusable clause. isForFilter
    // chooses the list form of attribute clauses (joined aliases) over the report form (subselects). The values
    // the predicate names are appended to params when given.
    QString GetOriginalFilter(int cFilterIx, bool isForFilter, TFilterParams* params = nullptr) const;

    // Parameter names of slot cFilterIx: the value (or pattern) and, for attribute clauses, the attribute's name.
    static QString WertParam(int cFilterIx);
    static QString AttributParam(int cFilterIx);
    static QString AttributRauteParam(int cFilterIx);
    // The aliases of the attribute type and value rows that an attribute clause in slot cFilterIx uses.
    static QString AttributTypAlias(int cFilterIx);
    static QString AttributWertAlias(int cFilterIx);

private:
    QString AttributFilter(int cFilterIx, bool isForFilter, const QString& name, TFilterParams* params) const;

    QString FFeldname;
    TOperation FVergleich = opOhne;
    QString FInhalt;
    TFilterFeldTyp FFeldTyp = fftUnbekannt;
    QString FAnzeigeWert;
};

// The LIKE pattern of a text: backslash, "%" and "_" escaped so that the text matches as it stands.
QString LikeEscape(const QString& text);
