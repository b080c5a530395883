#pragma once
// TOberstufenExportSchuelerListe: the pupils of one branch (SchulgliederungID of the person list) and one grade
// level with a current year record, read by key for the upper-school export.
#include "model/SchuelerListe.h"

class TOberstufenExportSchuelerListe : public TSchuelerListe {
    Q_OBJECT

public:
    Q_INVOKABLE TOberstufenExportSchuelerListe() = default;
};
