/*
 * Keeps a teacher's school forms as entries that are compared by the identifier of the form they
 * resolve to. Entries whose form cannot be resolved are passed over by both searches.
 */
#include "model/EinsatzInListe.h"

#include "model/Schulform.h"

TEinsatzInListe::TEinsatzInListe() = default;

TEinsatzInListe::~TEinsatzInListe() = default;

int TEinsatzInListe::AddSchulform(TSchulform* AObject) {
    auto eintrag = std::make_unique<TEinsatzIn>();
    if (Owner())
        eintrag->OID() = Owner()->OID();
    eintrag->SetSchulform(AObject);
    return Add(std::move(eintrag));
}

void TEinsatzInListe::DeleteSchulform(const TSchulform* cSchulform) {
    if (!cSchulform)
        return;
    // With entries A, B, A, deleting A marks index 2 and leaves index 0 alone. The marked entry
    // stays in the list.
    for (int i = Count() - 1; i >= 0; --i) {
        const TSchulform* form = Items(i)->Schulform();
        if (form && form->OID() == cSchulform->OID()) {
            Items(i)->SetObjectState(posDelete);
            return;
        }
    }
}

TSchulform* TEinsatzInListe::FindSchulform(const TSchulform* cSchulform) const {
    if (!cSchulform)
        return nullptr;
    for (int i = Count() - 1; i >= 0; --i) {
        TSchulform* form = Items(i)->Schulform();
        if (form && form->OID() == cSchulform->OID())
            return form;
    }
    return nullptr;
}
