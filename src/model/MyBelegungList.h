#pragma once
// tMyBelegungList: the enrolment rows of the course assignment, at most one per year record and course. The list
// owns the rows it holds and frees them with itself.
#include "model/MyBelegung.h"

#include <memory>
#include <vector>

class tMyBelegungList {
public:
    tMyBelegungList() = default;

    // The position of the first row with the same JahrgangsdatenId and KursId; -1 when there is none.
    int Find(const tMyBelegung& cBelegung) const;
    // False, and the row stays with the caller, when a row of the same year record and course is there already;
    // otherwise the list takes the row over and the result is true.
    bool Add(std::unique_ptr<tMyBelegung>& cBelegung);
    // Frees the row at the position and removes it.
    void Delete(int cIx);
    int Count() const { return int(fList.size()); }
    tMyBelegung* GetBelegung(int cIx) const { return fList.at(std::size_t(cIx)).get(); }

private:
    std::vector<std::unique_ptr<tMyBelegung>> fList;
};
