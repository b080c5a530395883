/*
 * Searches once per address of the pupil, collecting the hits in one list, and then strikes out
 * the guardians already linked.
 */
#include "model/VerantwortlicheFindenListe.h"

#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/Ort.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"

std::unique_ptr<TVerantwortlicheFindenListe>
TVerantwortlicheFindenListe::ErzeugenFuer(const TPerson& schueler, const TSchuelerVerantwortlicherListe& links) {
    auto liste = std::make_unique<TVerantwortlicheFindenListe>();
    for (const TAdresse* adresse : *schueler.Adressen()) {
        // Without this reset the list would count as read after the first address.
        liste->SetObjectState(posEmpty);
        liste->FNachname = schueler.Nachname();
        liste->FStrasse = adresse->Strasse();
        const TOrt* ort = adresse->Ort();
        liste->FPLZ = ort ? ort->PLZ() : QString();
        liste->Read();
    }
    // Runs backwards because Delete shifts the later items: removing index 1 of 3 moves only index
    // 2, which is already checked.
    for (int i = liste->Count() - 1; i >= 0; --i) {
        const TOID& id = liste->Items(i)->OID();
        for (const TSchuelerVerantwortlicher* link : links) {
            if (link->Verantwortlicher() && link->Verantwortlicher()->OID() == id) {
                liste->Delete(i);
                // Item i is gone now; a further match would delete its neighbour.
                break;
            }
        }
    }
    return liste;
}

std::unique_ptr<TVerantwortlicheFindenListe> TVerantwortlicheFindenListe::ErzeugenFuer(const TSchueler& schueler) {
    return ErzeugenFuer(schueler, *schueler.Verantwortliche());
}
