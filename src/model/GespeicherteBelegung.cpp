/*
 * Answers both course texts of an enrolment from one stored string, so designation and caption are
 * the same.
 */
#include "model/GespeicherteBelegung.h"

#include "model/ModelHelpers.h"

TGespeicherteBelegung::TGespeicherteBelegung() = default;

TGespeicherteBelegung::~TGespeicherteBelegung() = default;

QString TGespeicherteBelegung::GetKursbezeichnung() const {
    return FKursbezeichnung;
}

QString TGespeicherteBelegung::GetKursCaption() const {
    return FKursbezeichnung;
}

void TGespeicherteBelegung::SetKursBezeichnung(const QString& value) {
    FKursbezeichnung = value;
    SetDirty(true);
}

// Number and year only select the level scheme; the inherited overload does the conversion.
void TGespeicherteBelegung::ConvertNiveau(int cKennzahl, int cJahr) {
    TBelegung::ConvertNiveau(NeueKursNiveaus(cKennzahl, cJahr));
}
