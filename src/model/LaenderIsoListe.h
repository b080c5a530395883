#pragma once
// TLaenderIsoListe: the ISO countries, with finders by name, code and statistics country.
#include "model/BaseObjectList.h"
#include "model/LandIso.h"
#include "model/TypedObjectList.h"

class TLaenderIsoListe : public TTypedObjectList<TLaenderIsoListe, TLandIso, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TLaenderIsoListe();
    ~TLaenderIsoListe() override;

    // Names and codes are compared after upper-casing the ASCII letters, untrimmed; deleted entries count.
    // The first entry whose Bezeichnung, or else whose Bezeichnung2, equals the text.
    TLandIso* FindByBezeichnung(const QString& bezeichnung) const;
    TLandIso* FindByCode(const QString& code) const;
    // The first entry whose country equals land by its published values; entries without a country never match,
    // and nullptr finds nothing.
    TLandIso* FindByLand(const TLand* land) const;
    // FindByLand with the application data's country of that code (exact).
    TLandIso* FindByLandKennzahl(const QString& kennzahl) const;
    TLandIso* Deutschland() const; // counted as "000"
    TLandIso* Ungeklaert() const;  // counted as "998"
    // Every entry counted as oldLand is counted as newLand from now on (SetLand, so it becomes dirty); entries
    // without a country are left alone. The key-catalogue import calls it for a country that left the catalogue.
    void ReplaceLandID(const TLand* oldLand, TLand* newLand);
};
