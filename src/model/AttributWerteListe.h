#pragma once
// TAttributWerteListe: a pupil's attribute values, owned by the pupil. So far only its place in the pupil; the
// values and their rows come with the pupil attributes.
#include "model/BaseObjectList.h"

class TAttributWerteListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TAttributWerteListe() = default;
};
