/*
 * Holds the school's master data in memory and marks the object dirty on each plain setter call,
 * without comparing old and new values. The head and the standard loan kind are kept as
 * identifiers and looked up in the application data on every call, so no pointer to them is stored
 * here. The foreign-language subjects are a second list derived on demand from the subject list,
 * and they borrow its entries. Validation and assignment pass on to the owned lists after the base
 * class has done its part.
 */
#include "model/Schule.h"
#include "model/TextLaengen.h"

#include "model/ApplicationData.h"
#include "model/AttributTypenListe.h"
#include "model/FaecherListe.h"
#include "model/LehrerListe.h"
#include "model/Lehrmittelausleihe.h"
#include "model/Postleitzahl.h"
#include "model/SchulformVorgabensListe.h"

namespace {

// An identifier of 0 counts as unset just like null, so the getters below can answer nullptr
// without touching the application data. The null test comes first, so AsInteger is asked only of
// an identifier that has a value.
bool IstLeer(const TOID& oid) {
    return oid.IsNull() || oid.AsInteger() == 0;
}

} // namespace

TSchule::TSchule()
    : FAttribute(MakeOwned<TAttributTypenListe>()), FFaecher(MakeOwned<TFaecherListe>()),
      FFremdsprachenFaecher(MakeOwned<TFaecherListe>()), FSchulformVorgaben(MakeOwned<TSchulformVorgabensListe>()),
      FLand(QStringLiteral("Ostervalmland")) {
    // The entries belong to FFaecher. If this list owned them as well, both would delete the same
    // subjects.
    FFremdsprachenFaecher->SetOwnsObjects(false);
}

TSchule::~TSchule() = default;

TFaecherListe* TSchule::GetFremdsprachenFaecher() const {
    // The state posEmpty serves as the "not built yet" mark; in any other state the list is
    // returned as it stands, so a later change of a subject's selection does not alter it.
    if (FFremdsprachenFaecher->ObjectState() != posEmpty)
        return FFremdsprachenFaecher.get();
    // The subset counts as built even when adding fails: it is never built a second time.
    struct TAlsGebaut {
        TFaecherListe& Liste;
        ~TAlsGebaut() { Liste.SetObjectState(posClean); }
    } alsGebaut{*FFremdsprachenFaecher};
    // The qualified Add below takes the framework list's version for a plain pointer, which suits
    // a list that only borrows its subjects.
    if (FFaecher->ObjectState() == posClean)
        for (TFach* fach : *FFaecher)
            if (fach->Kategorie() == fkFremdsprache && fach->Ausgewaehlt())
                FFremdsprachenFaecher->TtiObjectList::Add(static_cast<TtiObject*>(fach));
    return FFremdsprachenFaecher.get();
}

void TSchule::SetIdentNummer(const QString& value) {
    FIdentNummer = value;
    SetDirty(true);
}

void TSchule::SetLand(const QString& value) {
    FLand = value;
    SetDirty(true);
}

void TSchule::SetName(const QString& value) {
    FName = value;
    SetDirty(true);
}

void TSchule::SetOrt(const QString& value) {
    FOrt = value;
    SetDirty(true);
}

void TSchule::SetPLZ(int value) {
    FPLZ = value;
    SetDirty(true);
}

QString TSchule::PLZText() const {
    return PLZAlsText(FPLZ);
}

void TSchule::SetAdresse(const QString& value) {
    FAdresse = value;
    SetDirty(true);
}

void TSchule::SetHomepage(const QString& value) {
    FHomepage = value;
    SetDirty(true);
}

void TSchule::SetTelefon(const QString& value) {
    FTelefon = value;
    SetDirty(true);
}

void TSchule::SetFax(const QString& value) {
    FFax = value;
    SetDirty(true);
}

void TSchule::SetEmail(const QString& value) {
    FEmail = value;
    SetDirty(true);
}

void TSchule::SetBank(const QString& value) {
    FBank = value;
    SetDirty(true);
}

void TSchule::SetAnzahlStandorte(int value) {
    FAnzahlStandorte = value;
    SetDirty(true);
}

void TSchule::SetSchultraeger(const QString& value) {
    FSchultraeger = value;
    SetDirty(true);
}

void TSchule::SetLogo(const QByteArray& daten, TBildTyp typ) {
    FLogo = daten;
    // Bytes and kind are kept consistent: empty bytes force btLeer whatever the caller passes, so
    // an empty array with btJPG still ends as btLeer.
    FLogoTyp = daten.isEmpty() ? btLeer : typ;
    SetDirty(true);
}

TLehrer* TSchule::GetSchulleiter() const {
    if (IstLeer(FSchulleiterID))
        return nullptr;
    TApplicationData& appData = AppData();
    if (appData.LehrerListe()->ObjectState() == posEmpty)
        appData.ReadLehrerListe();
    return appData.LehrerListe()->Find(FSchulleiterID);
}

void TSchule::SetSchulleiter(TLehrer* value) {
    // Only the identifier is copied; the teacher object itself is not held.
    if (value)
        FSchulleiterID = value->OID();
    else
        FSchulleiterID.SetNull();
    SetDirty(true);
}

TLehrmittelausleihe* TSchule::GetStandardLehrmittelausleihe() const {
    if (IstLeer(FStandardLehrmittelausleiheID))
        return nullptr;
    return AppData().FindLehrmittelausleihe(FStandardLehrmittelausleiheID);
}

void TSchule::SetStandardLehrmittelausleihe(TLehrmittelausleihe* value) {
    if (value)
        FStandardLehrmittelausleiheID = value->OID();
    else
        FStandardLehrmittelausleiheID.SetNull();
    SetDirty(true);
}

bool TSchule::IsValid(TtiObjectErrors& errors) const {
    TBaseObject::IsValid(errors);
    // The name is trimmed for the test, so one made up of blanks counts as missing.
    if (!Deleted() && FName.trimmed().isEmpty())
        errors.AddError(QStringLiteral("Name"), QStringLiteral("Schule: Es wurde kein Name angegeben."));
    if (!Deleted())
        TextLaengenPruefen(*this, QStringLiteral("Schule"), errors);
    // This runs for a deleted school too. Its own result can be ignored because the findings land
    // in the same errors object, which decides the return value.
    FAttribute->IsValid(errors);
    return errors.IsEmpty();
}

void TSchule::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // The unchecked cast requires that source really is a TSchule.
    const auto& quelle = static_cast<const TSchule&>(source);
    FSchulleiterID = quelle.FSchulleiterID;
    FStandardLehrmittelausleiheID = quelle.FStandardLehrmittelausleiheID;
    // The contents are assigned into the existing list objects, so pointers handed out by
    // Attribute(), Faecher() and SchulformVorgaben() still point to this school's lists
    // afterwards.
    FAttribute->Assign(*quelle.FAttribute);
    FFaecher->Assign(*quelle.FFaecher);
    FSchulformVorgaben->Assign(*quelle.FSchulformVorgaben);
}
