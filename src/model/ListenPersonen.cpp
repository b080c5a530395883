/*
 * Finds the persons behind the entries of four kinds of list and loads those that are still
 * unread. PersonenDerListeLesen first lets the registered list readers work on the whole list, and
 * then uses ListenPersonen to see which objects remain posEmpty. That order matters, because the
 * state after the first pass decides what the second one reads.
 */
#include "model/ListenPersonen.h"

#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ElternschaftenListe.h"
#include "model/ExportSchuelerListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/KonferenzteilnahmenListe.h"
#include "model/Schueler.h"
#include "model/Verantwortlicher.h"
#include "opf/OPFManager.h"

// Keeps the order of the entries and does not remove duplicates: a person with two participations
// appears twice. A list of another kind gives an empty vector.
std::vector<TPerson*> ListenPersonen(const TtiObjectList& liste) {
    std::vector<TPerson*> personen;
    // Compares the exact class, whereas the qobject_cast branches below also accept derived lists.
    // A class derived from this one is therefore not handled here.
    if (liste.metaObject() == &TAktiveJahrgangsdatenListe::staticMetaObject) {
        for (const TAktiveJahrgangsdaten* jgd : static_cast<const TAktiveJahrgangsdatenListe&>(liste))
            if (TSchueler* schueler = jgd->GetSchueler(); schueler && !schueler->OID().IsNull())
                personen.push_back(schueler);
    } else if (const auto* export_ = qobject_cast<const TExportSchuelerListe*>(&liste)) {
        for (TSchueler* schueler : *export_)
            personen.push_back(schueler);
    } else if (const auto* teilnahmen = qobject_cast<const TKonferenzteilnahmenListe*>(&liste)) {
        for (const TKonferenzteilnahme* teilnahme : *teilnahmen)
            if (TPerson* person = teilnahme->Person())
                personen.push_back(person);
    } else if (const auto* elternschaften = qobject_cast<const TElternschaftenListe*>(&liste)) {
        for (const TElternschaft* elternschaft : *elternschaften)
            if (TVerantwortlicher* verantwortlicher = elternschaft->Verantwortlicher())
                personen.push_back(verantwortlicher);
    }
    return personen;
}

void PersonenDerListeLesen(TtiObjectList& liste) {
    if (liste.Count() == 0)
        return;
    TtiVisitorManager& manager = TtiOPFManager::Get().VisitorManager();
    // The group is optional; if it is not registered, the unread objects are all left to the
    // standard read below.
    if (manager.IsGroupRegistered(cListenTaskRead))
        manager.Execute(cListenTaskRead, liste);
    std::vector<TtiObject*> uebrig;
    for (TPerson* person : ListenPersonen(liste))
        if (person->ObjectState() == posEmpty)
            uebrig.push_back(person);
    // The records' special-needs lists were left to the list readers as well; one still unread is read by itself.
    if (liste.metaObject() == &TAktiveJahrgangsdatenListe::staticMetaObject)
        for (TtiObject* jgd : liste)
            if (TJGDSonderpaedListe* sonderpaed = static_cast<TAktiveJahrgangsdaten*>(jgd)->JGDSonderpaedListe();
                sonderpaed && sonderpaed->ObjectState() == posEmpty)
                uebrig.push_back(sonderpaed);
    // The leftovers are handed over together in one call, and no call is made when the first pass
    // has read everything.
    if (!uebrig.empty())
        manager.Execute(cStandardTaskRead, uebrig);
}
