/*
 * Looks up two special countries by fixed code; the casts rely on TLand entries.
 */
#include "model/Land.h"

TLand* TLaenderListe::GetDeutschland() const {
    return static_cast<TLand*>(FindByKennzahl(QStringLiteral("000"), false));
}

TLand* TLaenderListe::GetUngeklaert() const {
    return static_cast<TLand*>(FindByKennzahl(QStringLiteral("998"), false));
}
