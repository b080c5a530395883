/*
 * Hands out the SQL text of one filter, which the constructor creates for ffoApplication and this
 * object owns alone. The getters that depend on the active state go through one helper, which asks
 * the filter at each call, so switching it on or off takes effect with the next getter and nothing
 * is cached here. The static getters pass straight to static functions of TFilter and touch no
 * object.
 */
#include "model/FilterSkripte.h"

#include "model/Filter.h"

TFilterSkripte::TFilterSkripte() : FFilter(std::make_unique<TFilter>(ffoApplication)) {}

// Defined here, where TFilter is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
TFilterSkripte::~TFilterSkripte() = default;

bool TFilterSkripte::FilterAktiv() const {
    return FFilter->Active();
}

void TFilterSkripte::SetFilterAktiv(bool value) {
    FFilter->SetActive(value);
}

namespace {

// Tests the state before building, so an inactive filter yields a null QString and BuildFilterSQL
// is not run at all. Callers can take isEmpty() as the sign to use their own statement.
QString FilterSQL(const TFilter& filter, tFilterBereich bereich) {
    return filter.Active() ? filter.BuildFilterSQL(bereich) : QString();
}

} // namespace

QString TFilterSkripte::GetFilterSchulgliederung() const {
    return FilterSQL(*FFilter, fbSchulgliederung);
}

QString TFilterSkripte::GetFilterGruppen() const {
    return FilterSQL(*FFilter, fbGruppe);
}

QString TFilterSkripte::GetFilterGruppeNull() const {
    return FilterSQL(*FFilter, fbGruppeNull);
}

QString TFilterSkripte::GetFilterJahrgangsdaten() const {
    return FilterSQL(*FFilter, fbJahrgangsdaten);
}

QString TFilterSkripte::GetFilterSchuelerOhnegruppe() const {
    return FilterSQL(*FFilter, fbSchuelerOhneGruppe);
}

QString TFilterSkripte::GetFilterKursJahrgangsdaten() const {
    return FilterSQL(*FFilter, fbKursJahrgangsdaten);
}

QString TFilterSkripte::GetFilterKursBelegungCount() const {
    return FilterSQL(*FFilter, fbKursBelegungCount);
}

QString TFilterSkripte::GetFilterKursBelegungCount2() const {
    return FilterSQL(*FFilter, fbKursBelegungCount2);
}

QString TFilterSkripte::GetFilterSchuelerFotosLoeschen() const {
    return FilterSQL(*FFilter, fbSchuelerFotoLoeschen);
}

// Static like the five below it: the result does not depend on FilterAktiv().
QString TFilterSkripte::GetFilterBefristeteVorgaenge_Schuljahr() {
    return TFilter::BuildFilterBefristeteVorgaenge_Schuljahr();
}

QString TFilterSkripte::GetFilterBefristeteVorgaenge_SchulGliederung() {
    return TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung();
}

QString TFilterSkripte::GetFilterBefristeteVorgaenge_SchulGliederung_Gruppe() {
    return TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung_Gruppe();
}

QString TFilterSkripte::GetFilterBefristeteVorgaenge_Gruppe() {
    return TFilter::BuildFilterBefristeteVorgaenge_Gruppe();
}

QString TFilterSkripte::GetFilterBefristeteVorgaenge_Kurs() {
    return TFilter::BuildFilterBefristeteVorgaenge_Kurs();
}

QString TFilterSkripte::GetFilterBefristeteVorgaenge_Kurs2() {
    return TFilter::BuildFilterBefristeteVorgaenge_Kurs2();
}
