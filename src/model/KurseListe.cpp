/*
 * Finds the course of this list that fits an enrolment, and duplicates half-year courses for the
 * other half-year. The form taking a half-year picks the courses and leaves the copying to the
 * form taking one course, which adds the copy to this same list.
 */
#include "model/KurseListe.h"

#include "model/AktiveBelegung.h"
#include "model/KursBelegungCount.h"
#include "model/KursBelegungRefListe.h"
#include "model/ObjectHelpers.h"

TKurseListe::TKurseListe() = default;

TKurseListe::~TKurseListe() = default;

TKurs* TKurseListe::FindeKursFuerBelegung(const TAktiveBelegung* belegung) const {
    if (!belegung)
        return nullptr;
    const TKurs* belegterKurs = belegung->Kurs();
    if (!belegterKurs)
        return nullptr;
    // With a course the enrolment's subject is the course's.
    for (TKurs* kurs : *this)
        if (kurs->Bezeichnung() == belegterKurs->Bezeichnung() && kurs->FachId() == belegterKurs->FachId() &&
            belegung->Von() >= kurs->Von() && kurs->Bis() >= belegung->Bis())
            return kurs;
    return nullptr;
}

void TKurseListe::HalbjahresKurseKopieren(int halbjahr) {
    // The count is taken before copying because the list grows in the loop. A copy of a course 2
    // to 2 is again 2 to 2, so with a live count it would be copied in turn without end.
    const int anzahl = Count();
    for (int i = 0; i < anzahl; ++i) {
        const TKurs& kurs = *Items(i);
        if (kurs.Von() == halbjahr && kurs.Bis() == halbjahr)
            HalbjahresKurseKopieren(kurs);
    }
}

TKurs* TKurseListe::HalbjahresKurseKopieren(const TKurs& kurs) {
    if (!kurs.GetSchulgliederung())
        return nullptr;
    std::unique_ptr<TKurs> kopie = kurs.Clone();
    ForceAsCreate(*kopie);
    // The clone brings along the source's counts and enrolment references. They are reset because
    // the new course has no enrolments, and a reference carries the identifier of a real
    // enrolment, which deleting it would delete.
    kopie->SetBelegungszahl(0);
    kopie->BelegungCount()->SetBelegungCount(0);
    kopie->BelegungsReferenzen()->Clear();
    // The computation the branch editor relies on: Bis first, then Von to it, both through the clamping setters.
    kopie->SetBis(kurs.Bis() == 1 ? 2 : 1);
    // Traced through the clamping: 1 to 1 becomes 1 to 2, then 2 to 2. For 2 to 2, SetBis(1) is
    // raised to Von, so it stays 2 to 2. For 1 to 2, Bis becomes 1 and Von stays 1.
    kopie->SetVon(kopie->Bis());
    // Taken before the move, which leaves kopie empty.
    TKurs* neu = kopie.get();
    Add(std::move(kopie));
    return neu;
}
