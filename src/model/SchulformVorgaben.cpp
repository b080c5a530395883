/*
 * Stores the school's settings for one school form and refers to that form by identifier only. The
 * form and its short name are looked up in the application data on each call, so a renamed form
 * shows its new name without any change here.
 */
#include "model/SchulformVorgaben.h"

#include "model/ApplicationData.h"
#include "model/Schulform.h"

TSchulformVorgaben::TSchulformVorgaben() = default;

TSchulformVorgaben::~TSchulformVorgaben() = default;

void TSchulformVorgaben::SetSchulformId(const TOID& value) {
    FSchulformId = value;
}

TSchulform* TSchulformVorgaben::Schulform() const {
    return AppData().FindSchulform(FSchulformId);
}

void TSchulformVorgaben::SetSchulform(TSchulform* value) {
    if (value)
        FSchulformId = value->OID();
    else
        FSchulformId.SetNull();
    SetDirty(true);
}

QString TSchulformVorgaben::Bezeichnung() const {
    const TSchulform* form = Schulform();
    return form ? form->Kuerzel() : QString();
}

double TSchulformVorgaben::GetLehrmittelausleiheSatz(int jahrgangsstufe) const {
    if (jahrgangsstufe < 1 || jahrgangsstufe > 13)
        return 0;
    // Grade levels count from 1 and the array from 0: level 1 reads index 0, level 13 index 12.
    // The range test above keeps the index inside the 13 entries.
    return FLehrmittelausleiheSatz[jahrgangsstufe - 1];
}

void TSchulformVorgaben::SetLehrmittelausleiheSatz(int jahrgangsstufe, double value) {
    if (jahrgangsstufe < 1 || jahrgangsstufe > 13)
        return;
    FLehrmittelausleiheSatz[jahrgangsstufe - 1] = value;
    SetDirty(true);
}

void TSchulformVorgaben::SetStellVInSchulElternRat(bool value) {
    FStellVInSchulElternRat = value;
    SetDirty(true);
}

void TSchulformVorgaben::SetStellVInSchuelerRat(bool value) {
    FStellVInSchuelerRat = value;
    SetDirty(true);
}

void TSchulformVorgaben::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // The identifier is not among the declared properties and is copied here by hand; a source of
    // another class leaves it unchanged.
    if (auto* other = qobject_cast<const TSchulformVorgaben*>(&source))
        FSchulformId = other->FSchulformId;
}
