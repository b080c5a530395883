/*
 * Builds a file-name pattern and a matching example from a list of fields. FotoDateiname walks the
 * fields once and extends both texts together, taking each sample value from FotoBeispielWert.
 */
#include "reports/FotoDateiname.h"

#include "base/DelphiDateFormat.h"
#include "model/TempFieldDefs.h"

#include <exception>

QString FotoBeispielWert(const QString& feld, const QString& datumFormat, TDateTime heute) {
    const TTempFieldDef* def = FindTempFieldDef(feld);
    if (!def)
        return QString();
    // The date is used only when the catalogue has no sample text of its own.
    if (def->strExample.isEmpty() && def->dateExample)
        return FormatDateTime(datumFormat, heute);
    return def->strExample.toString();
}

TFotoDateiname FotoDateiname(const QStringList& felder, const QString& trennzeichen, const QString& datumFormat,
                             bool ausblenden, TDateTime heute) {
    TFotoDateiname name;
    const QString doppelt = trennzeichen + trennzeichen;
    for (const QString& feld : felder) {
        const QString feldMuster = QStringLiteral("<%1>").arg(feld);
        name.Muster += name.Muster.isEmpty() ? feldMuster : trennzeichen + feldMuster;
        const QString wert = FotoBeispielWert(feld, datumFormat, heute);
        // An empty value at the start adds no separator after it: "" and "Anna" give "Anna".
        name.Beispiel += name.Beispiel.isEmpty() ? wert : trennzeichen + wert;
        // An empty separator must not enter the loop, since every text contains the empty text and
        // it would never end.
        if (ausblenden && !trennzeichen.isEmpty()) {
            // "Meier", "" and "Anna" with "-" first give "Meier--Anna", then "Meier-Anna". One
            // pass can leave a doubled separator, as "---" becomes "--", hence the loop.
            while (name.Beispiel.contains(doppelt))
                name.Beispiel.replace(doppelt, trennzeichen);
        }
    }
    return name;
}

QString DatumsBeispiel(const QString& datumFormat, TDateTime heute) {
    try {
        return FormatDateTime(datumFormat, heute);
    } catch (const std::exception&) {
        return QStringLiteral("Error");
    }
}
