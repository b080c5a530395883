/*
 * Counts and finds items by their flags, walking FItems anew at each call, so nothing is cached.
 */
#include "model/MyJGDList.h"

#include <algorithm>

int TMyJGDList::CountExtern() const {
    return int(std::count_if(FItems.begin(), FItems.end(), [](const auto& item) { return item->bExtern; }));
}

int TMyJGDList::CountGruppe0() const {
    return int(std::count_if(FItems.begin(), FItems.end(), [](const auto& item) { return item->bGruppe0; }));
}

// Searches from the back; null when no item has bExtern set. The list keeps ownership.
const TMyJGD* TMyJGDList::LastExtern() const {
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((*it)->bExtern)
            return it->get();
    return nullptr;
}
