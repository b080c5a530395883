#pragma once
// TOrteListe: the places that addresses point to; the CSV import finds or adds the place of an address here.
#include "model/BaseObjectList.h"
#include "model/Ort.h"
#include "model/TypedObjectList.h"

class TOrteListe : public TTypedObjectList<TOrteListe, TOrt, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TOrteListe();
    ~TOrteListe() override;

    // The first place, deleted ones included, with exactly this postcode and with part of town, town and county
    // equal by the German rules of case. Without one, a new place (posCreate, not owned yet) with these texts is
    // checked: valid, it is added to the list (the next save writes it) and returned; invalid, it is dropped and
    // an Exception "Angaben zu einem Ort enthielten Fehler. " followed by its messages is raised.
    TOrt* FindCreate(const QString& plz, const QString& ortsname, const QString& ortsteil, const QString& landkreis);
    // Unless the list is marked for deletion: each place not marked deleted is checked on its own, and its
    // messages are appended to errors in list order, none twice. True when errors is empty afterwards.
    bool IsValid(TtiObjectErrors& errors) const override;
};
