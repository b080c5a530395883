#pragma once
// TAttributTyp: a user-defined pupil attribute type of the school. So far only its place in the school's list.
#include "model/BaseObject.h"

class TAttributTyp : public TBaseObject {
    Q_OBJECT

public:
    Q_INVOKABLE TAttributTyp();
    ~TAttributTyp() override;
};
