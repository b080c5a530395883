#pragma once
// TBefristeteVorgaengeListe: a pupil's time-limited procedures (stays abroad, leave ...), owned by the pupil. So far
// only its place in the pupil; the procedures and their rows come with the procedures.
#include "model/BaseObjectList.h"

class TBefristeteVorgaengeListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TBefristeteVorgaengeListe() = default;
};
