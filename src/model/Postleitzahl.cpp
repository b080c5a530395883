/*
 * Pads with QString::arg; 0 leaves before that, as padding would give "00000".
 */
#include "model/Postleitzahl.h"

QString PLZAlsText(int plz) {
    if (plz == 0)
        return QString();
    return QStringLiteral("%1").arg(plz, 5, 10, QLatin1Char('0'));
}
