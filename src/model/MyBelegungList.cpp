/*
 * Keeps the rows in the order they were added and searches them one by one before each append.
 */
#include "model/MyBelegungList.h"

int tMyBelegungList::Find(const tMyBelegung& cBelegung) const {
    for (std::size_t i = 0; i < fList.size(); ++i)
        if (fList[i]->JahrgangsdatenId == cBelegung.JahrgangsdatenId && fList[i]->KursId == cBelegung.KursId)
            return int(i);
    return -1;
}

bool tMyBelegungList::Add(std::unique_ptr<tMyBelegung>& cBelegung) {
    // The null test comes first because Find needs a row; null is refused like a duplicate.
    if (!cBelegung || Find(*cBelegung) >= 0)
        return false;
    fList.push_back(std::move(cBelegung));
    return true;
}

void tMyBelegungList::Delete(int cIx) {
    (void)fList.at(std::size_t(cIx)); // a position outside the list raises std::out_of_range
    // Erasing outside the vector would be undefined, hence the check above; a negative position
    // fails it as a huge unsigned number.
    fList.erase(fList.begin() + cIx);
}
