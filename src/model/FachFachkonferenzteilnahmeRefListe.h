#pragma once
// TFachFachkonferenzteilnahmeRefListe: a subject's references to the subject-conference memberships held for it.
// So far only the class and its ownership by the subject; the committee memberships fill in the references and
// their readers.
#include "model/BaseObjectList.h"

class TFachFachkonferenzteilnahmeRefListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TFachFachkonferenzteilnahmeRefListe() = default;
};
