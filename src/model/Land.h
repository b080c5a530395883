#pragma once
// TLand: a country of the statistics ("000" is Germany, "998" a country not yet clarified); the ISO
// countries are counted as one.
#include "model/KennzahlBezeichnungenListe.h"

class TLand : public TKennzahlBezeichnung {
    Q_OBJECT

public:
    Q_INVOKABLE TLand() = default;
    std::unique_ptr<TLand> Clone() const { return CloneAs<TLand>(); }
};

class TLaenderListe : public TTypedObjectList<TLaenderListe, TLand, TKennzahlBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TLaenderListe() = default;
    const QMetaObject* GetItemClass() const override { return &TLand::staticMetaObject; }
    // The country with the code "000" and "998", compared exactly; nullptr when missing.
    TLand* GetDeutschland() const;
    TLand* GetUngeklaert() const;
};
