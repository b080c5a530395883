/*
 * Builds the summary in two stages: the identifier constructor delegates to the default one, so
 * the group object already exists when its key is set and it is read.
 */
#include "model/SchuelerKonferenzteilnahmen.h"

#include "model/Gruppe.h"

TSchuelerKonferenzteilnahmen::TSchuelerKonferenzteilnahmen()
    : FFachkonferenz(MakeOwned<TFachRefListe>()), FGruppe(std::make_unique<TGruppe>()) {}

TSchuelerKonferenzteilnahmen::TSchuelerKonferenzteilnahmen(const TOID& personId, const TOID& gruppeId)
    : TSchuelerKonferenzteilnahmen() {
    FPersonId = personId;
    FGruppe->OID() = gruppeId;
    FGruppe->Read();
}

TSchuelerKonferenzteilnahmen::~TSchuelerKonferenzteilnahmen() = default;
