#pragma once
// TBewertungZugriff: one half-year mark of an enrolment as an object with the published properties "Art" and
// "Wert", so that the in-place mark editor reads and writes it by name. It refers to the enrolment (not owned) and
// lives as long as the editor that uses it.
#include "model/Belegung.h"
#include "opf/Object.h"

#include <QtCore/QPointer>

class TBewertungZugriff : public TtiObject {
    Q_OBJECT
    Q_PROPERTY(int Art READ Art WRITE SetArt)
    Q_PROPERTY(int Wert READ Wert WRITE SetWert)

public:
    TBewertungZugriff(TBelegung& belegung, int halbjahr) : FBelegung(&belegung), FHalbjahr(halbjahr) {}

    int Art() const { return FBelegung ? FBelegung->Bewertung(FHalbjahr).Art() : baKeine; }
    void SetArt(int value) {
        if (FBelegung)
            FBelegung->Bewertung(FHalbjahr).SetArt(TBewertungsArt(value));
    }
    int Wert() const { return FBelegung ? FBelegung->Bewertung(FHalbjahr).Wert() : 0; }
    void SetWert(int value) {
        if (FBelegung)
            FBelegung->Bewertung(FHalbjahr).SetWert(value);
    }

private:
    QPointer<TBelegung> FBelegung;
    int FHalbjahr;
};
