/*
 * Picks the operators for a comparison set in a switch, then one loop writes them into the
 * caller's list, so the order inside each brace list is the order of the items.
 */
#include "model/VergleichsTypeHelper.h"

#include "base/StringList.h"
#include "model/Filter.h"

#include <vector>

int TVergleichsTypeHelper::FillOperatoren(TStringList& list, TVergleichsType vglType) {
    std::vector<TOperation> ops;
    switch (vglType) {
    // The operator vector stays empty here, so the caller's list ends up cleared and the result is
    // 0.
    case vglNone:
        break;
    case vglAlle:
        ops = {opGleich,         opBeginntMit,    opEnthaelt, opGroesserAls, opKleinerAls,
               opGroesserGleich, opKleinerGleich, opUngleich, opLeer,        opNichtLeer};
        break;
    case vglBool:
    case vglVorbelegung:
        ops = {opGleich, opUngleich};
        break;
    case vglNumeric:
        ops = {opGleich, opUngleich, opGroesserAls, opKleinerAls, opGroesserGleich, opKleinerGleich};
        break;
    case vglDatum:
        ops = {opGleich,         opUngleich,      opGroesserAls, opKleinerAls,
               opGroesserGleich, opKleinerGleich, opLeer,        opNichtLeer};
        break;
    case vglVorbelegung2:
        ops = {opGleich, opUngleich, opLeer, opNichtLeer};
        break;
    case vglVorbelegungLernmittel:
        ops = {opGleich, opEnthaelt, opUngleich, opLeer, opNichtLeer};
        break;
    // Same five operators as for vglVorbelegungLernmittel, but with opEnthaelt as the first item.
    case vglVorbelegungSonderpaed:
        ops = {opEnthaelt, opGleich, opUngleich, opLeer, opNichtLeer};
        break;
    }
    list.Clear();
    // The operator is stored as an int, so whoever reads an item's object has to cast it back to
    // TOperation.
    for (const TOperation op : ops)
        list.AddObject(TFilter::GetOpName(op), QVariant(int(op)));
    return list.Count();
}
