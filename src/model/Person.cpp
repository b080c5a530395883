/*
 * Keeps the data shared by all kinds of person and ties it to the lists and the picture a person
 * owns. The setters store a value and mark the person dirty without comparing it to the old one.
 * Confession and nationality are kept as identifiers and looked up in the application data at each
 * call of their getters. Validation and assignment reach the owned objects through the same
 * getters as outside callers, and count on them never giving null.
 */
#include "model/Person.h"
#include "model/TextLaengen.h"

#include "model/AdressenListe.h"
#include "model/ApplicationData.h"
#include "model/Bild.h"
#include "model/Konfession.h"
#include "model/KontakteListe.h"
#include "model/LandIso.h"
#include "model/ModelHelpers.h"
#include "model/PersonFachkonferenzteilnahmeRefListe.h"
#include "model/PersonGesamtkonferenzteilnahmeRefListe.h"
#include "model/PersonKlassenkonferenzteilnahmeRefListe.h"
#include "model/PersonSchulvorstandteilnahmeRefListe.h"

#include <cmath>

namespace {

// 24 * 60 * 60 * 1000 milliseconds; Alter uses it to turn a difference in days into milliseconds.
constexpr double cMSecsPerDay = 86400000.0;

// Checks each item of the list that is not deleted against an error list of its own and adds its errors with the
// prefix in front of their property, in list order.
void CheckItems(const TtiObjectList& list, const QString& prefix, TtiObjectErrors& errors) {
    for (const TtiObject* item : list) {
        if (item->Deleted())
            continue;
        // An IsValid may empty the list it is given, as TPerson's own does, so a shared list could
        // lose errors gathered before. The return value is not needed, since the errors themselves
        // are copied.
        TtiObjectErrors itemErrors;
        item->IsValid(itemErrors);
        for (const TtiObjectError& error : itemErrors)
            errors.Add({error.ErrorMessage, error.ErrorCode, prefix + error.ErrorProperty});
    }
}

} // namespace

TPerson::TPerson() = default;

TPerson::~TPerson() = default;

// Const, although the list handed out can be changed through the pointer. The same holds for the
// other getters of owned objects below.
TPersonGesamtkonferenzteilnahmeRefListe* TPerson::GesamtkonferenzteilnahmeReferenzen() const {
    return FGesamtkonferenzteilnahmeReferenzen.Get(*this);
}

TPersonSchulvorstandteilnahmeRefListe* TPerson::SchulvorstandteilnahmeReferenzen() const {
    return FSchulvorstandteilnahmeReferenzen.Get(*this);
}

TPersonFachkonferenzteilnahmeRefListe* TPerson::FachkonferenzteilnahmeReferenzen() const {
    return FFachkonferenzteilnahmeReferenzen.Get(*this);
}

TPersonKlassenkonferenzteilnahmeRefListe* TPerson::KlassenkonferenzteilnahmeReferenzen() const {
    return FKlassenkonferenzteilnahmeReferenzen.Get(*this);
}

TAdressenListe* TPerson::Adressen() const {
    return FAdressen.Get(*this);
}

TKontakteListe* TPerson::Kontakte() const {
    return FKontakte.Get(*this);
}

TBild* TPerson::Bild() const {
    return FBild.Get(*this);
}

TPerson* TPerson::OfListItem(const TtiObject& item) {
    // Goes up two levels: the item's owner is the list, and the list's owner is the person. The
    // cast also gives nullptr if the list has no owner or belongs to something other than a
    // person.
    const TtiObject* list = item.Owner();
    return list ? qobject_cast<TPerson*>(list->Owner()) : nullptr;
}

void TPerson::SetBild(std::unique_ptr<TBild> value) {
    // Null is replaced by a new, blank picture, so that callers which dereference Bild() without a
    // test, such as AssignClassProps, keep working.
    if (!value)
        value = std::make_unique<TBild>();
    // The owner must be set before the move, as value is null after it.
    value->SetOwner(this);
    FBild.Reset(std::move(value));
    SetDirty(true);
}

void TPerson::SetGeburtsdatum(TDateTime value) {
    FGeburtsdatum = value;
    SetDirty(true);
}

void TPerson::SetGeschlecht(int value) {
    // Tested before the cast, so the field cannot take a number outside the enumeration's range.
    // With 3 the exception leaves both the old value and the dirty mark as they were.
    if (value < gUnbestimmt || value > gWeiblich)
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für ein Geschlecht.").arg(value));
    FGeschlecht = static_cast<TGeschlecht>(value);
    SetDirty(true);
}

void TPerson::SetRufname(const QString& value) {
    fRufname = value;
    SetDirty(true);
}

void TPerson::SetNachname(const QString& value) {
    FNachname = value;
    SetDirty(true);
}

void TPerson::SetVornamen(const QString& value) {
    FVornamen = value;
    SetDirty(true);
}

void TPerson::SetNamenszusatz(const QString& value) {
    FNamenszusatz = value;
    SetDirty(true);
}

void TPerson::SetAkadTitel(const QString& value) {
    FAkadTitel = value;
    SetDirty(true);
}

void TPerson::SetAdelsTitel(const QString& value) {
    FAdelsTitel = value;
    SetDirty(true);
}

void TPerson::SetIdentNummer(const QString& value) {
    FIdentNummer = value;
    SetDirty(true);
}

void TPerson::SetGeburtsort(const QString& value) {
    FGeburtsort = value;
    SetDirty(true);
}

TLandIso* TPerson::Staatsangehoerigkeit() const {
    // A failed lookup ends here, so reading the property does not throw a standard exception. The
    // stored identifier stays untouched and can still be read through StaatsangehoerigkeitID.
    try {
        return AppData().FindLandIso(FStaatsangehoerigkeitID);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TPerson::SetStaatsangehoerigkeit(TLandIso* value) {
    // Only the identifier is kept, not the pointer, so the person neither owns the entry nor
    // depends on its lifetime.
    if (value)
        FStaatsangehoerigkeitID = value->OID();
    else
        FStaatsangehoerigkeitID.SetNull();
    SetDirty(true);
}

TKonfession* TPerson::Konfession() const {
    try {
        return AppData().FindKonfession(FKonfessionId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TPerson::SetKonfession(TKonfession* value) {
    if (value)
        FKonfessionId = value->OID();
    else
        FKonfessionId.SetNull();
    SetDirty(true);
}

void TPerson::SetStaatsangehoerigkeitID(const TOID& value) {
    FStaatsangehoerigkeitID = value;
    SetDirty(true);
}

void TPerson::SetKonfessionId(const TOID& value) {
    FKonfessionId = value;
    SetDirty(true);
}

int TPerson::Alter() const {
    return Alter(TDateTime::Now());
}

int TPerson::Alter(TDateTime jetzt) const {
    if (FGeburtsdatum.IsEmpty() || FGeburtsdatum > jetzt)
        return 0;
    // Adding 0.5 before floor rounds to whole milliseconds, so that tiny floating-point errors in
    // the day difference cannot tip the result. Eighteen periods are 6574.5 days: 6574 days give
    // 17, 6575 give 18.
    const double msecs = std::floor((jetzt - FGeburtsdatum) * cMSecsPerDay + 0.5);
    return int(std::floor(msecs / (365.25 * cMSecsPerDay)));
}

QString TPerson::Caption() const {
    return PersonNameKommaListe({FNachname, fRufname, FNamenszusatz, FAdelsTitel, FAkadTitel});
}

bool TPerson::IsValid(TtiObjectErrors& errors) const {
    errors.Clear();
    if (Deleted())
        return true;
    if (FNachname.trimmed().isEmpty())
        errors.AddError(QStringLiteral("Nachname"), QStringLiteral("Person: Es wurde kein Nachname angegeben."));
    if (fRufname.trimmed().isEmpty())
        errors.AddError(QStringLiteral("Rufname"), QStringLiteral("Person: Es wurde kein Rufname angegeben."));
    if (FGeschlecht == gUnbestimmt)
        errors.AddError(QStringLiteral("Geschlecht"), QStringLiteral("Person: Es wurde kein Geschlecht angegeben."));
    // The properties of the derived classes (pupil, teacher) are checked here as well.
    TextLaengenPruefen(*this, QStringLiteral("Person"), errors);
    // The prefixes keep equal property names apart: an error on a property X appears as "Kontakte,
    // X" or "Adressen, X".
    CheckItems(*Kontakte(), QStringLiteral("Kontakte, "), errors);
    CheckItems(*Adressen(), QStringLiteral("Adressen, "), errors);
    return errors.IsEmpty();
}

void TPerson::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // A source that is not a person contributes only what the base class assigns.
    auto* other = qobject_cast<const TPerson*>(&source);
    if (!other)
        return;
    // The contents are assigned into this person's own objects; pointers are not taken over, so
    // each person goes on owning its own lists and picture.
    Adressen()->Assign(*other->Adressen());
    Kontakte()->Assign(*other->Kontakte());
    Bild()->Assign(*other->Bild());
    // Both setters mark this person dirty, even where the source has no entry and the identifier
    // becomes null.
    SetKonfession(other->Konfession());
    SetStaatsangehoerigkeit(other->Staatsangehoerigkeit());
    GesamtkonferenzteilnahmeReferenzen()->Assign(*other->GesamtkonferenzteilnahmeReferenzen());
    SchulvorstandteilnahmeReferenzen()->Assign(*other->SchulvorstandteilnahmeReferenzen());
    FachkonferenzteilnahmeReferenzen()->Assign(*other->FachkonferenzteilnahmeReferenzen());
    KlassenkonferenzteilnahmeReferenzen()->Assign(*other->KlassenkonferenzteilnahmeReferenzen());
}
