/*
 * Collects the name parts in a fixed order, joins them as delimited text, turns the separators
 * into hyphens and lets THelper clean the result.
 */
#include "model/FotoDateiname.h"

#include "base/Helper.h"
#include "base/StringList.h"

#include <QtCore/QStringList>

QString FotoDateiname(const QString& akadTitel, const QString& namenszusatz, const QString& nachname,
                      const QString& rufname, const QString& geburtsdatum, TGeschlecht geschlecht) {
    QStringList teile;
    if (!akadTitel.isEmpty())
        teile << akadTitel;
    if (!namenszusatz.isEmpty())
        teile << namenszusatz;
    // These three go in even when empty, unlike title and suffix, so their places stay fixed.
    teile << nachname << rufname << geburtsdatum;
    teile << (geschlecht == gMaennlich  ? QStringLiteral("m")
              : geschlecht == gWeiblich ? QStringLiteral("w")
                                        : QStringLiteral("u"));
    // Joined as delimited text (quotes around parts with blanks or "_"), which the cleaning then drops again.
    QString name = TStringList::JoinDelimited(teile, QLatin1Char('_'));
    // Underscores inside a part change as well: "Meier_Schulz" becomes "Meier-Schulz".
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    return THelper::FilenameStringReplace(name);
}
