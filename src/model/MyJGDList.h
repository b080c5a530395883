#pragma once
// TMyJGD and TMyJGDList: a light copy of a pupil's year records as GetMyJGDList reads them straight from the
// database, newest first, for the take-back of a group change, which must see the records as stored and not as
// the object model holds them. The list owns its items.
#include "model/ModelTypes.h"

#include <memory>
#include <vector>

class TMyJGD {
public:
    int jgdID = 0;
    int GruppeID = -2; // -2: the record has no group
    bool bExtern = false;
    bool bGruppe0 = false; // the record's group has the designation "0"
    TJahrgangsdatenStatus Status = jgdsNormal;
};

class TMyJGDList {
public:
    void Add(std::unique_ptr<TMyJGD> item) { FItems.push_back(std::move(item)); }
    void Clear() { FItems.clear(); }
    const TMyJGD* Items(int index) const { return FItems.at(index).get(); }

    int CountExtern() const;
    int CountGruppe0() const;
    // The last item in list order (the oldest) without group; nullptr when there is none.
    const TMyJGD* LastExtern() const;
    int MyCount() const { return int(FItems.size()); }

private:
    std::vector<std::unique_ptr<TMyJGD>> FItems;
};
