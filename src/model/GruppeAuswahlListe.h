#pragma once
// tGruppeAuswahlListe: the groups in which the children of a guardian (or one pupil) are placed, for choosing the
// group of a parent-body member. Its items are reduced groups (identifier and name). Made for one read: a second
// read of the same list needs it emptied first.
#include "model/BaseObjectList.h"
#include "model/Gruppe.h"
#include "model/TypedObjectList.h"

class tGruppeAuswahlListe : public TTypedObjectList<tGruppeAuswahlListe, TGruppe, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE tGruppeAuswahlListe() = default;

    // Identifiers as plain numbers; -1 means not given. With a guardian the groups of the guardian's children,
    // else those of the pupil; without a branch only the running school year's normal-status records count.
    int fVerantwortlicher = -1;
    int fSchueler = -1;
    int fSchulgliederung = -1;
};
