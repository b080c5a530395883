#pragma once
// The target fields of the CSV import and the value columns the import adds to the CSV table. A field is known by
// its number (its position in the list); its name is what the user sees and what the mapping file stores.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

struct TCSVZielfeld {
    QString Name;
    bool IstPflichtfeld = false;
};

// The 52 target fields, in their fixed order.
const std::vector<TCSVZielfeld>& CSVZielfelder();
// The 13 value columns, in the order they are appended to the table's header.
const QStringList& CSVBerechneteFelder();
// The value column that serves a field, or empty: a field with a value column is value-mapped.
QString BerechnetesFeld(int feld);
// The number of the field with that name, or -1.
int CSVZielfeldNummer(const QString& name);
// A field's name as it is now for a name an earlier version stored in a mapping file; any other name unchanged.
QString CSVFeldnameHeute(const QString& name);

inline constexpr int CSVZielfeldAnzahl = 52;
// The name of an empty CSV value in the value maps and the mapping file.
inline const QString CSVLeeresFeld = QStringLiteral("LEERES__FELD");
inline const QString CSVAuswahlSpalte = QStringLiteral("CheckBox_");
