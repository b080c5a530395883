#pragma once
// TSchulformVorgabensListe: the school's presets, deleted ones included.
#include "model/BaseObjectList.h"
#include "model/SchulformVorgaben.h"
#include "model/TypedObjectList.h"

class TSchulformVorgabensListe
    : public TTypedObjectList<TSchulformVorgabensListe, TSchulformVorgaben, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchulformVorgabensListe();
    ~TSchulformVorgabensListe() override;

    // The last preset in list order for that form, deleted ones included; nullptr for none or no form. The
    // school-form editor revives a deleted preset through it rather than adding a second one.
    TSchulformVorgaben* FindFromSchulform(const TSchulform* schulform) const;

    // The list's run writes only the first changed preset (the preset update ends its walk); the others are then
    // saved each on its own, so that one save writes them all.
    void Save() override;
};
