#pragma once
// TJGDSListeForFunktionen: the year records of a branch's pupils, for editing the pupil functions at branch level
// (school speaker, district, city and state pupil council). The branch reads it only on request.
#include "model/JGDListe.h"

class TJGDSListeForFunktionen : public TTypedObjectList<TJGDSListeForFunktionen, TJGD, TJGDListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TJGDSListeForFunktionen();
    ~TJGDSListeForFunktionen() override;
};
