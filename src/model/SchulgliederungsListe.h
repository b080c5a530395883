#pragma once
// TSchulgliederungsListe: the branches of one school year, owned by the year. Reading the years never reads it;
// it is read only as the object of a read of its own.
#include "model/BaseObjectList.h"
#include "model/Schulgliederung.h"
#include "model/TypedObjectList.h"

#include <functional>

class TSchulgliederungsListe : public TTypedObjectList<TSchulgliederungsListe, TSchulgliederung, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchulgliederungsListe();
    ~TSchulgliederungsListe() override;

    // The first branch for which the find method answers true; nullptr when none.
    TSchulgliederung* Find(const std::function<void(const TtiObject*, bool&)>& finde) const;
    using TTypedObjectList::Find;

    // Reads the list with the read mode PersonEditable set to bFull for this read; afterwards, also when the read
    // fails, the mode is as it was before. In full (promotion, admission, copy, course assignment, exchange) the
    // branches' courses are read along; for the navigation tree (bFull false) they are not.
    void Read(bool bFull);
    using TBaseObjectList::Read;
};
