#pragma once
// TAktiveJahrgangsdaten: a year record as seen from its group, an item of the group's year-record list. So far
// only its place in the class family; what it adds to the year record comes with the year records.
#include "model/Jahrgangsdaten.h"

class TAktiveJahrgangsdaten : public TJahrgangsdaten {
    Q_OBJECT

public:
    Q_INVOKABLE TAktiveJahrgangsdaten();
    ~TAktiveJahrgangsdaten() override;
};
