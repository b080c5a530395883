#pragma once
// TFachRef: a subject named only by its identifier, an item of a committee summary's subject-conference list;
// TFachRefListe owns such items.
#include "model/BaseObject.h"
#include "model/BaseObjectList.h"
#include "model/TypedObjectList.h"

class TFachRef : public TBaseObject {
    Q_OBJECT

public:
    Q_INVOKABLE TFachRef() = default;
};

class TFachRefListe : public TTypedObjectList<TFachRefListe, TFachRef, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TFachRefListe() = default;

    // Whether a reference with the subject's identifier is in the list.
    bool Enthaelt(const TOID& fachId) const { return Find(fachId) != nullptr; }
};
