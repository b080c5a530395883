#pragma once
// TEinsatzInListe: the school forms a teacher is deployed in, owned by the teacher but not published, so that
// only the list's own Read and Save reach it (a list save, without the write-right check of a single object).
#include "model/BaseObjectList.h"
#include "model/EinsatzIn.h"
#include "model/TypedObjectList.h"

class TEinsatzInListe : public TTypedObjectList<TEinsatzInListe, TEinsatzIn, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TEinsatzInListe();
    ~TEinsatzInListe() override;

    // A new entry (posCreate) with the teacher's identifier for the school form; the index of the entry. An entry
    // for the same form already in the list is not looked for: callers look it up first (FindSchulform).
    int AddSchulform(TSchulform* AObject);
    // From the last entry to the first: the first whose school form resolves to cSchulform's identifier is marked
    // posDelete (the state set directly). At most one entry changes.
    void DeleteSchulform(const TSchulform* cSchulform);
    // From the last entry to the first, whatever its state: the school form of the first entry whose form resolves
    // to cSchulform's identifier; nullptr when none.
    TSchulform* FindSchulform(const TSchulform* cSchulform) const;
};
