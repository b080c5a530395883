/*
 * Stores the fields of a site and checks them on request. The setters take any value and mark the
 * object dirty even when nothing changed; IsValid judges the values later and skips both of its
 * checks for a site marked deleted.
 */
#include "model/Standort.h"
#include "model/TextLaengen.h"

#include "model/Postleitzahl.h"

TStandort::TStandort() = default;

TStandort::~TStandort() = default;

void TStandort::SetNr(int value) {
    FNr = value;
    SetDirty(true);
}

void TStandort::SetName(const QString& value) {
    FName = value;
    SetDirty(true);
}

void TStandort::SetAdresse(const QString& value) {
    FAdresse = value;
    SetDirty(true);
}

void TStandort::SetPLZ(int value) {
    FPLZ = value;
    SetDirty(true);
}

QString TStandort::PLZText() const {
    return PLZAlsText(FPLZ);
}

void TStandort::SetOrt(const QString& value) {
    FOrt = value;
    SetDirty(true);
}

void TStandort::SetTelefon(const QString& value) {
    FTelefon = value;
    SetDirty(true);
}

void TStandort::SetFax(const QString& value) {
    FFax = value;
    SetDirty(true);
}

void TStandort::SetEmail(const QString& value) {
    FEmail = value;
    SetDirty(true);
}

bool TStandort::IsValid(TtiObjectErrors& errors) const {
    // A name of blanks only counts as missing; the stored text itself is not trimmed.
    if (!Deleted() && FName.trimmed().isEmpty())
        errors.AddError(QStringLiteral("Name"), QStringLiteral("Standort: Es wurde kein Name angegeben."));
    if (!Deleted())
        TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Standort"), {"Name"}), errors);
    // Errors that the caller had collected before also make this false.
    return errors.IsEmpty();
}
