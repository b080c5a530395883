#pragma once
// The comparisons the filter dialog offers for a field's comparison set.
#include "model/FilterTypes.h"

class TStringList;

class TVergleichsTypeHelper {
public:
    // Clears the list and adds the display name of each offered comparison with its TOperation as the item's
    // object; returns the number of items.
    static int FillOperatoren(TStringList& list, TVergleichsType vglType);
};
