/*
 * Turns a person search result into view changes and a tree path. PersonenSuchAenderungen says as
 * bit flags what the view must change, and PersonenSuchPfadFuer then expects the view number that
 * holds after those changes. Both depend on MitGruppe to tell pupils with a group from those
 * without. Nothing here touches the tree or keeps state.
 */
#include "shell/PersonenSuchPfad.h"

namespace {

// All three must be set; a single missing one sends the pupil to the list without assignment.
bool MitGruppe(const TPersonenSuchErgebnis& e) {
    return SuchIdGesetzt(e.SchuljahrId) && SuchIdGesetzt(e.SchulgliederungId) && SuchIdGesetzt(e.GruppeId);
}

// Missing or another one than the view's.
bool Abweichend(const TOID& id, const QString& gespeichert) {
    return !SuchIdGesetzt(id) || id.AsString() != gespeichert.trimmed();
}

} // namespace

// The null test comes first, so AsInteger is only asked of an identifier that has a value.
bool SuchIdGesetzt(const TOID& id) {
    return !id.IsNull() && id.AsInteger() != -1;
}

unsigned PersonenSuchAenderungen(const TPersonenSuchErgebnis& e, const TSuchAnsicht& ansicht) {
    unsigned aenderungen = aaKeine;
    if (e.Art == TPersonenSuchErgebnis::Schueler && MitGruppe(e)) {
        // In view 1 a pupil of year 12 fits a stored "12" and needs no change; a stored "11" or a
        // missing SJID does.
        if ((ansicht.Ansicht == 1 && Abweichend(e.SJID, ansicht.Schuljahr)) ||
            (ansicht.Ansicht == 2 && Abweichend(e.SGID, ansicht.Schulgliederung)) ||
            (ansicht.Ansicht == 3 && (!SuchIdGesetzt(e.SJID) || e.SJID != ansicht.AktuellesSchuljahr)))
            aenderungen |= aaAllesZeigen;
    } else if (e.Art != TPersonenSuchErgebnis::Keine && (ansicht.Ansicht == 1 || ansicht.Ansicht == 2)) {
        aenderungen |= aaAllesZeigen;
    }
    // Adds to the flags above, so both bits can be set, giving 3.
    if (e.Art != TPersonenSuchErgebnis::Keine && e.Abgaenger && !e.GruppeKomplett)
        aenderungen |= aaAbgaengerZeigen;
    return aenderungen;
}

TSuchPfad PersonenSuchPfadFuer(const TPersonenSuchErgebnis& e, int ansicht, const TSuchPfadKontext& k) {
    const auto schule = std::make_pair(QStringLiteral("TSchule"), k.Schule);
    const auto jahre = std::make_pair(QStringLiteral("TSchuljahrListe"), k.SchuljahrListe);
    const auto jahr = std::make_pair(QStringLiteral("TSchuljahr"), e.SchuljahrId);
    const TSuchPfad gruppe = {{QStringLiteral("TSchulgliederung"), e.SchulgliederungId},
                              {QStringLiteral("TGruppe"), e.GruppeId},
                              {QStringLiteral("TAktiveJahrgangsdaten"), e.JahrgangsdatenId}};
    TSuchPfad pfad;
    switch (e.Art) {
    case TPersonenSuchErgebnis::Keine:
        return pfad;
    case TPersonenSuchErgebnis::Schueler:
        if (!MitGruppe(e))
            return {schule,
                    {QStringLiteral("TSchuelerOhneZuordnungListe"), k.SchuelerOhneZuordnungListe},
                    {QStringLiteral("TSchueler"), e.PersonId}};
        // View 2 adds no prefix: the path then starts at TSchulgliederung.
        if (ansicht == 0)
            pfad = {schule, jahre, jahr};
        else if (ansicht == 1)
            pfad = {jahr};
        else if (ansicht == 3)
            pfad = {schule, jahr};
        break;
    case TPersonenSuchErgebnis::Lehrer:
        return {schule, {QStringLiteral("TLehrerListe"), k.LehrerListe}, {QStringLiteral("TLehrer"), e.PersonId}};
    case TPersonenSuchErgebnis::Verantwortlicher:
        pfad = {schule, jahre, jahr};
        break;
    }
    pfad.insert(pfad.end(), gruppe.begin(), gruppe.end());
    return pfad;
}
