#pragma once
// TFachStundenListe: a teacher's hours per subject and school-form preset, owned by the teacher.
#include "model/BaseObjectList.h"
#include "model/FachStunden.h"
#include "model/TypedObjectList.h"

class TFachStundenListe : public TTypedObjectList<TFachStundenListe, TFachStunden, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TFachStundenListe();
    ~TFachStundenListe() override;

    // The first item whose subject and preset both resolve and have the identifiers of cFach and
    // cSchulformvorgabe; nullptr when none.
    TFachStunden* FindFachstunde(const TFach* cFach, const TSchulformVorgaben* cSchulformvorgabe) const;
    // A list marked for deletion is valid. Otherwise each item that is not deleted is checked on its own and its
    // errors are appended to errors, which is not emptied first. True when errors holds none.
    bool IsValid(TtiObjectErrors& errors) const override;
};
