/*
 * Ties a conference membership to a subject by its identifier and to a group by an owned copy. The
 * subject is looked up in the school's list on each GetFach call, while changes of the group go
 * through the shared SetzeKonferenzGruppe helpers.
 */
#include "model/Fachkonferenzteilnahme.h"

#include "model/ApplicationData.h"
#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/Gruppe.h"
#include "model/Schule.h"

TFachkonferenzteilnahme::TFachkonferenzteilnahme() {
    SetzeKonferenzGruppeAusZeile(fGruppeID, TOID());
}

TFachkonferenzteilnahme::~TFachkonferenzteilnahme() = default;

TFach* TFachkonferenzteilnahme::GetFach() const {
    if (FFachId.IsNull())
        return nullptr;
    try {
        return AppData().Schule()->Faecher()->Find(FFachId);
    } catch (const std::exception&) {
        // An exception from the look-up ends here, so callers such as the duplicate check only
        // test for nullptr.
        return nullptr;
    }
}

void TFachkonferenzteilnahme::SetFach(TFach* value) {
    if (value)
        FFachId = value->OID();
    else
        FFachId.SetNull();
    SetDirty(true);
}

void TFachkonferenzteilnahme::SetGruppeID(TGruppe* value) {
    SetzeKonferenzGruppe(*this, fGruppeID, value);
}

void TFachkonferenzteilnahme::SetGruppeIdFromRow(const TOID& gruppeId) {
    SetzeKonferenzGruppeAusZeile(fGruppeID, gruppeId);
}

void TFachkonferenzteilnahme::AssignClassProps(const TtiObject& source) {
    TKonferenzteilnahme::AssignClassProps(source);
    // A source of another type leaves the present identifier as it was.
    if (auto* other = qobject_cast<const TFachkonferenzteilnahme*>(&source))
        FFachId = other->FFachId;
}
