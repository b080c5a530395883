#pragma once
// The export name of a person's photo, without extension, for pupils and staff alike: academic title and name suffix
// when given, surname, call name, the birth date as the caller's frame shows it, and "m", "w" or "u", joined with
// "-" and cleaned as a file name ("Dr.-Meier-Eva-03-02-09-w").
#include "model/ModelTypes.h"

#include <QtCore/QString>

QString FotoDateiname(const QString& akadTitel, const QString& namenszusatz, const QString& nachname,
                      const QString& rufname, const QString& geburtsdatum, TGeschlecht geschlecht);
