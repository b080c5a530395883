/*
 * Keeps a person from joining the conference of one subject twice and answers who sits in which.
 * AddPerson completes a membership and passes it to Add, which gives PruefeDoppelt one callback
 * that words the message and one that compares the subjects. RemovePerson only marks memberships,
 * so NimmtTeil has to skip deleted ones.
 */
#include "model/FachkonferenzteilnahmenListe.h"

#include "model/Fach.h"
#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"
#include "model/Person.h"

TFachkonferenzteilnahmenListe::TFachkonferenzteilnahmenListe() = default;

TFachkonferenzteilnahmenListe::~TFachkonferenzteilnahmenListe() = default;

int TFachkonferenzteilnahmenListe::Add(std::unique_ptr<TFachkonferenzteilnahme> item) {
    if (item) {
        // Resolved once for both callbacks; if it is nullptr, the second one answers false for
        // every membership.
        const TFach* fach = item->GetFach();
        PruefeDoppelt(
            *item,
            [&](const QString& name) {
                return QStringLiteral("Die Person \"%1\" kann der Konferenz für das Fach \"%2\" nicht hinzugefügt "
                                      "werden, weil sie bereits daran teilnimmt.")
                    .arg(name, fach ? fach->Bezeichnung() : QString());
            },
            [&](const TKonferenzteilnahme& vorhanden) {
                const TFach* anderes = static_cast<const TFachkonferenzteilnahme&>(vorhanden).GetFach();
                return fach && anderes && anderes->OID() == fach->OID();
            });
    }
    return TKonferenzteilnahmenListe::Add(std::move(item));
}

TFachkonferenzteilnahme* TFachkonferenzteilnahmenListe::AddPerson(const TPerson& person, const TOID& fachId,
                                                                  TGruppe& gruppe) {
    // Has to come before Add, because the duplicate check can compare only with memberships
    // already in the list.
    ReadIfEmpty(*this);
    auto teilnahme = TtiObject::CreateNew<TFachkonferenzteilnahme>();
    teilnahme->SetPerson(PersonenKopie(person));
    teilnahme->SetFachId(fachId);
    teilnahme->SetGruppeID(&gruppe);
    // Taken before the move, which leaves teilnahme empty.
    TFachkonferenzteilnahme* result = teilnahme.get();
    Add(std::move(teilnahme));
    return result;
}

void TFachkonferenzteilnahmenListe::RemovePerson(const TPerson& person, const TOID& fachId) {
    MarkiereGeloescht(person, [&](const TKonferenzteilnahme& teilnahme) {
        // Compares identifiers rather than resolved subjects, so a membership whose subject can no
        // longer be found is still matched.
        return static_cast<const TFachkonferenzteilnahme&>(teilnahme).FachId() == fachId;
    });
}

bool TFachkonferenzteilnahmenListe::NimmtTeil(const TPerson* person, const TFach* fach) const {
    if (!person || !fach)
        return false;
    for (const TFachkonferenzteilnahme* teilnahme : *this) {
        if (teilnahme->Deleted() || !teilnahme->Person() || teilnahme->Person()->OID() != person->OID())
            continue;
        const TFach* eigenes = teilnahme->GetFach();
        if (eigenes && eigenes->OID() == fach->OID())
            return true;
    }
    return false;
}

bool TFachkonferenzteilnahmenListe::ExistiertUndNimmtNichtTeil(const TPerson* person, const TFach* fach) const {
    // NimmtTeil is false for a missing person, so the answer then rests on the subject alone.
    return fach && fach->Fachkonferenz() && !NimmtTeil(person, fach);
}
