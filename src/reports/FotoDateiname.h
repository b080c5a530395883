#pragma once
// The name pattern and the example of a photo file-name configuration: the chosen view columns joined by the
// separator, as the photo export names each exported photo. The example takes each field's sample value from the
// field catalogue (a date field without sample shows today in the chosen date format).
#include "base/DateTime.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

struct TFotoDateiname {
    QString Muster;   // "<SchuelerNachname>-<SchuelerRufname>"
    QString Beispiel; // "Meier-Anna"
};

// `ausblenden`: empty values leave no doubled separator behind.
TFotoDateiname FotoDateiname(const QStringList& felder, const QString& trennzeichen, const QString& datumFormat,
                             bool ausblenden, TDateTime heute);

// The catalogue's sample value of a field (looked up by its first or second name, ignoring case); empty for an
// unknown field.
QString FotoBeispielWert(const QString& feld, const QString& datumFormat, TDateTime heute);

// Today in the date format, or "Error" when the format cannot be applied.
QString DatumsBeispiel(const QString& datumFormat, TDateTime heute);
