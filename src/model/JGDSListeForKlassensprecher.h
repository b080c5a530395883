#pragma once
// TJGDSListeForKlassensprecher: the year records of a group's pupils, for editing the class speakers. The group
// reads it only on request.
#include "model/JGDListe.h"

class TJGDSListeForKlassensprecher : public TTypedObjectList<TJGDSListeForKlassensprecher, TJGD, TJGDListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TJGDSListeForKlassensprecher() = default;
};
