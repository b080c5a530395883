#pragma once
// The Cologne phonetic code with ä, ö, ü and ß, and the automatic matchings of the value mapping: exact, phonetic
// and one value for all. Each only adds or replaces entries of the map (CSV value = program value).
#include "base/StringList.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

QString KoelnerPhonetik(const QString& text);

// Each CSV value gets the first offered value equal to it ignoring case, written as offered.
void AutomZuordnung(const QStringList& csvWerte, const QStringList& verkoWerte, TStringList& mapping);
// Each CSV value gets the first offered value with the same phonetic code.
void PhonetischeZuordnung(const QStringList& csvWerte, const QStringList& verkoWerte, TStringList& mapping);
// Every CSV value gets the one offered value.
void WertAllenZuordnen(const QStringList& csvWerte, const QString& verkoWert, TStringList& mapping);
