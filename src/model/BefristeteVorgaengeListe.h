#pragma once
// TBefristeteVorgaengeListe: a pupil's time-limited procedures, owned by the pupil.
#include "model/BaseObjectList.h"
#include "model/BefristeterVorgang.h"
#include "model/TypedObjectList.h"

class TBefristeteVorgaengeListe
    : public TTypedObjectList<TBefristeteVorgaengeListe, TBefristeterVorgang, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TBefristeteVorgaengeListe();
    ~TBefristeteVorgaengeListe() override;

    // Whether one of the procedures makes the pupil currently absent.
    bool IstAktuellAbgaenger() const;
    // " (Befr. Vorgang:  <word>)" for one current word, " (Befr. Vorgänge:  <comma text>)" for several; empty
    // when no current procedure names a word.
    QString AktuellAbgaengerGrund() const;
};
