/*
 * Sets up the result object before its read; the constructor with identifiers delegates to the
 * default one, which creates the owned subject list.
 */
#include "model/VerantwortlicheKonferenzteilnahmen.h"

TVerantwortlicheKonferenzteilnahmen::TVerantwortlicheKonferenzteilnahmen()
    : FFachkonferenz(MakeOwned<TFachRefListe>()) {}

TVerantwortlicheKonferenzteilnahmen::TVerantwortlicheKonferenzteilnahmen(const TOID& personId, const TOID& gruppeId)
    : TVerantwortlicheKonferenzteilnahmen() {
    FPersonId = personId;
    FGruppeId = gruppeId;
}

TVerantwortlicheKonferenzteilnahmen::~TVerantwortlicheKonferenzteilnahmen() = default;
