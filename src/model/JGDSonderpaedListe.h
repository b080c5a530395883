#pragma once
// TJGDSonderpaedListe: the special-needs kinds of one year record, at most one entry per kind, owned by the year
// record. Entries are added and removed only through AddSonderpaed and DeleteSonderpaed, which reuse an entry of
// the same kind that is marked for deletion or already deleted instead of creating a second one.
#include "model/BaseObjectList.h"
#include "model/JGDSonderpaed.h"
#include "model/TypedObjectList.h"

class TJGDSonderpaedListe : public TTypedObjectList<TJGDSonderpaedListe, TJGDSonderpaed, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TJGDSonderpaedListe();
    ~TJGDSonderpaedListe() override;

    // The first entry of the kind (entries whose kind is not in the catalogue never match); with beachteDeleted
    // false, nullptr when that first match is posDeleted.
    TJGDSonderpaed* FindSonderpaed(const TSonderpaed* sonderpaed, bool beachteDeleted) const;
    // A new entry owned by the year record when there is none; one marked for deletion becomes clean again; one
    // whose deletion was saved is inserted again by the next save; any other stays as it is.
    void AddSonderpaed(TSonderpaed* sonderpaed);
    // A stored entry is marked for deletion; one never stored counts as deleted at once.
    void DeleteSonderpaed(const TSonderpaed* sonderpaed);
};
