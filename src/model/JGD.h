#pragma once
// TJGD: the light year record of the pupil-function lists of a group and of a branch; only its function columns
// are ever written back.
#include "model/AktiveJahrgangsdaten.h"

class TJGD : public TAktiveJahrgangsdaten {
    Q_OBJECT

public:
    Q_INVOKABLE TJGD();
    ~TJGD() override;
};
