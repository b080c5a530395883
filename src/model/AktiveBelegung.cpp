/*
 * Lets an enrolment follow a course while still holding values of its own. SetKurs copies the
 * course's data into the base fields, while GetFach and the caption getters ask the course
 * directly. SetKurs and SetFach call each other; the recursion ends because a null course skips
 * the copying.
 */
#include "model/AktiveBelegung.h"

#include "model/Fach.h"
#include "model/Kurs.h"
#include "model/Lehrer.h"

TAktiveBelegung::TAktiveBelegung() = default;

TAktiveBelegung::~TAktiveBelegung() = default;

TKurs* TAktiveBelegung::Kurs() const {
    return FKurs.data();
}

void TAktiveBelegung::SetKurs(TKurs* value) {
    if (value && value != FKurs) {
        SetVon(value->Von());
        SetBis(value->Bis());
        TFach* fach = value->GetFach();
        // Changing from a course in subject A to one in subject B makes SetFach drop the old
        // course through SetKurs(nullptr) before B is stored.
        if (GetFach() != fach)
            SetFach(fach);
        SetArt(value->Art());
        SetNiveau(value->Niveau());
    }
    // Must come after the copying: with the new course already in place, GetFach would return its
    // subject, the comparison above would find no difference and the base field would keep the old
    // subject.
    FKurs = value;
    SetDirty(true);
}

TFach* TAktiveBelegung::GetFach() const {
    if (FKurs)
        return FKurs->GetFach();
    return TBelegung::GetFach();
}

void TAktiveBelegung::SetFach(TFach* value) {
    // A null subject does not remove the course, so GetFach goes on returning the course's
    // subject.
    if (FKurs && value && value->OID() != FKurs->FachId())
        SetKurs(nullptr);
    TBelegung::SetFach(value);
}

void TAktiveBelegung::SetVon(int value) {
    TBelegung::SetVon(value);
}

void TAktiveBelegung::SetBis(int value) {
    TBelegung::SetBis(value);
}

QString TAktiveBelegung::GetKursbezeichnung() const {
    return FKurs ? FKurs->Bezeichnung() : QString();
}

QString TAktiveBelegung::GetKursCaption() const {
    return FKurs ? FKurs->Caption() : QString();
}

QString TAktiveBelegung::GetLehrerCaption() const {
    const TLehrer* lehrer = FKurs ? FKurs->GetLehrer() : nullptr;
    return lehrer ? lehrer->Kuerzel() : QString();
}

bool TAktiveBelegung::IsEmpty() const {
    return GetFachbezeichnung().trimmed().isEmpty() && GetKursbezeichnung().trimmed().isEmpty() && Von() == 1 &&
           Bis() == 2 && Art() == baPflicht && Bewertung(0).Wert() == 0 && Bewertung(1).Wert() == 0 &&
           FremdsprachenTyp() == fstNichtZutreffend && Niveau() == knGrundlegend;
}

bool TAktiveBelegung::IsValid(TtiObjectErrors& errors) const {
    // Entries that are already in errors count towards the result, since the list is not emptied
    // here.
    if (ObjectState() == posDelete || ObjectState() == posDeleted)
        return errors.IsEmpty();
    if (!GetFach() && !FKurs) {
        const QString text = QStringLiteral("Belegung: Es wurde weder ein Fach, noch ein Kurs angegeben.");
        errors.AddError(QStringLiteral("Fach"), text);
        errors.AddError(QStringLiteral("Kurs"), text);
    }
    if (FKurs) {
        const auto nichtAngeboten = [&](int halbjahr) {
            errors.AddError(QStringLiteral("Kurs"),
                            QStringLiteral("Belegung: Der Kurs \"%1\" wird nicht zum %2. Halbjahr angeboten.")
                                .arg(FKurs->Bezeichnung())
                                .arg(halbjahr));
        };
        // A course from 2 to 2 with an enrolment from 1 to 2 gives an error for half-year 1; a
        // course from 1 to 1 gives one for half-year 2 below.
        if (FKurs->Von() > Von())
            nichtAngeboten(Von());
        if (FKurs->Bis() < Bis())
            nichtAngeboten(Bis());
    }
    return errors.IsEmpty();
}

void TAktiveBelegung::AssignClassProps(const TtiObject& source) {
    TBelegung::AssignClassProps(source);
    // Sets the reference directly, because SetKurs would overwrite the half-years, kind and level
    // just copied. The cast is unchecked, so the source must be a TAktiveBelegung.
    FKurs = static_cast<const TAktiveBelegung&>(source).FKurs;
}
