#pragma once
// TAlleSchuelerListe: every pupil of the database, read by key.
#include "model/SchuelerListe.h"

class TAlleSchuelerListe : public TSchuelerListe {
    Q_OBJECT

public:
    Q_INVOKABLE TAlleSchuelerListe() = default;
};
