/*
 * Holds what year records have in common: pupil functions, status, catalogue references, dates and
 * payments. The setters for single values store and mark dirty, while SetKatalogIds fills four
 * references without doing so. Catalogue entries are kept as identifiers and looked up in the
 * application data on each access. Pupil, group and school getters throw here and need overrides
 * in a derived class; the captions and the address are built on them.
 */
#include "model/Jahrgangsdaten.h"

#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/Foerderung.h"
#include "model/JGDSonderpaedListe.h"
#include "model/Lehrmittelausleihe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Profil.h"
#include "model/Schueler.h"

namespace {

// Lets the catalogue setters take nullptr to clear a reference: it turns into a
// default-constructed identifier.
TOID IdOf(const TtiObject* value) {
    return value ? value->OID() : TOID();
}

} // namespace

TJahrgangsdaten::TJahrgangsdaten()
    : FLehrmittelausleiheDatum(TDateTime::Now()) {}

// The tag parameter selects a constructor that does not ask the clock, so the loan date keeps its
// member default.
TJahrgangsdaten::TJahrgangsdaten(TZumLesen) {}

TJahrgangsdaten::~TJahrgangsdaten() = default;

TBelegungenListe* TJahrgangsdaten::Belegungen() const {
    return FBelegungen.Get(*this);
}

TJGDSonderpaedListe* TJahrgangsdaten::JGDSonderpaedListe() const {
    return FJGDSonderpaedListe.Get(*this);
}

void TJahrgangsdaten::SetKreisschuelerrat(TJGDKreisschuelerrat value) {
    FKreisschuelerrat = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetSchuelersprecher(TJGDSchuelersprecher value) {
    FSchuelersprecher = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetStadtschuelerrat(TJGDStadtschuelerrat value) {
    FStadtschuelerrat = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetLandesschuelerrat(bool value) {
    FLandesschuelerrat = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetStatus(TJahrgangsdatenStatus value) {
    // Checked before anything is stored, so a rejected value changes neither the status nor the
    // dirty mark. The test relies on these two being the lowest and highest enumerators; a status
    // added beyond them is refused until the bound moves.
    if (int(value) < int(jgdsNormal) || int(value) > int(jgdsUeberweisungInnerhalbSchule))
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für einen Jahrgangsdatenstatus.")
                .arg(int(value)));
    FStatus = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetKlassensprecher(TJGDKlassensprecher value) {
    FKlassensprecher = value;
    SetDirty(true);
}

TFoerderung* TJahrgangsdaten::Foerderung() const {
    try {
        return AppData().FindFoerderung(FFoerderungId);
    } catch (const std::exception&) {
        // A failed lookup looks the same to callers as a missing entry. The identifier stays
        // stored, so a later call can still find it.
        return nullptr;
    }
}

void TJahrgangsdaten::SetFoerderung(TFoerderung* value) {
    // Only the identifier is kept; the record does not hold on to the object passed in.
    FFoerderungId = IdOf(value);
    SetDirty(true);
}

TLehrmittelausleihe* TJahrgangsdaten::Lehrmittelausleihe() const {
    try {
        return AppData().FindLehrmittelausleihe(FLehrmittelausleiheId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TJahrgangsdaten::SetLehrmittelausleihe(TLehrmittelausleihe* value) {
    FLehrmittelausleiheId = IdOf(value);
    SetDirty(true);
}

TProfil* TJahrgangsdaten::Profil() const {
    try {
        return AppData().FindProfil(FProfilID);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TJahrgangsdaten::SetProfil(TProfil* value) {
    FProfilID = IdOf(value);
    SetDirty(true);
}

TProfil* TJahrgangsdaten::Profil2() const {
    try {
        // Both profiles come from the same catalogue and differ only in the identifier looked up.
        return AppData().FindProfil(FProfil2ID);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TJahrgangsdaten::SetProfil2(TProfil* value) {
    FProfil2ID = IdOf(value);
    SetDirty(true);
}

// Sets the references without marking the record dirty, unlike the single setters. All four
// parameters have the same type, so the compiler does not notice swapped arguments.
void TJahrgangsdaten::SetKatalogIds(const TOID& foerderungId, const TOID& lehrmittelausleiheId, const TOID& profilId,
                                    const TOID& profil2Id) {
    FFoerderungId = foerderungId;
    FLehrmittelausleiheId = lehrmittelausleiheId;
    FProfilID = profilId;
    FProfil2ID = profil2Id;
}

void TJahrgangsdaten::SetFoerderungAb(TDateTime value) {
    FFoerderungAb = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetLehrmittelausleiheDatum(TDateTime value) {
    FLehrmittelausleiheDatum = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetLehrmittelBezahlt(bool value) {
    FLehrmittelBezahlt = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetLehrmittelGezahlterBetrag(Currency value) {
    FLehrmittelGezahlterBetrag = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetEndDatum(TDateTime value) {
    FEndDatum = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetFoerderbedarfDeutschAb(TDateTime value) {
    FFoerderbedarfDeutschAb = value;
    SetDirty(true);
}

void TJahrgangsdaten::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // The cast is unchecked, so the source must be a TJahrgangsdaten. Fields are then copied
    // directly, without the setters and their dirty marks. Pupil functions, status and dates are
    // not among the fields copied here.
    const auto& quelle = static_cast<const TJahrgangsdaten&>(source);
    FJahrgangsstufe = quelle.FJahrgangsstufe;
    FFoerderungId = quelle.FFoerderungId;
    FLehrmittelausleiheId = quelle.FLehrmittelausleiheId;
    FProfilID = quelle.FProfilID;
    FProfil2ID = quelle.FProfil2ID;
    FLehrmittelGezahlterBetrag = quelle.FLehrmittelGezahlterBetrag;
    // The special-needs entries are copied in a flat assignment too; only the Belegungen are left
    // out of one.
    JGDSonderpaedListe()->Assign(*quelle.JGDSonderpaedListe());
    if (!IsAssignFlat())
        Belegungen()->Assign(*quelle.Belegungen());
}

TSchueler* TJahrgangsdaten::GetSchueler() const {
    // Throwing at run time means that a derived class lacking an override still compiles and fails
    // only when the getter is called. The same holds for the other methods here that throw
    // EAbstractError.
    throw EAbstractError();
}

void TJahrgangsdaten::SetSchueler(TSchueler*) {
    throw EAbstractError();
}

TGruppe* TJahrgangsdaten::GetGruppe() const {
    throw EAbstractError();
}

void TJahrgangsdaten::SetGruppe(TGruppe*) {
    throw EAbstractError();
}

TSchulgliederung* TJahrgangsdaten::GetSchulgliederung() const {
    throw EAbstractError();
}

int TJahrgangsdaten::GetJahrgangsstufe() const {
    throw EAbstractError();
}

TSchulform* TJahrgangsdaten::GetSchulform() const {
    throw EAbstractError();
}

Currency TJahrgangsdaten::GetLehrmittelausleiheZuZahlen() const {
    throw EAbstractError();
}

bool TJahrgangsdaten::HatSchulgliederungsfunktion() const {
    // The class speaker is left out, because that function belongs to the group and is covered by
    // HatGruppenfunktion.
    return FSchuelersprecher != jssKeineFunktion || FStadtschuelerrat != jssrKeineFunktion ||
           FKreisschuelerrat != jskrKeineFunktion || FLandesschuelerrat;
}

bool TJahrgangsdaten::HatGruppenfunktion() const {
    // TJGDListe::GetAnzahlVertreterSek2 counts representatives with this test.
    return FKlassensprecher != jgkKeineFunktion;
}

QString TJahrgangsdaten::GetSchulname() const {
    throw EAbstractError();
}

QString TJahrgangsdaten::GetGruppenbezeichnung() const {
    throw EAbstractError();
}

QString TJahrgangsdaten::GetSchulgliederungbezeichnung() const {
    throw EAbstractError();
}

QString TJahrgangsdaten::Caption() const {
    // Needs a derived class that overrides GetSchueler, otherwise this throws. A record without a
    // pupil gets an empty caption.
    const TSchueler* schueler = GetSchueler();
    return schueler ? schueler->Caption() + QStringLiteral(" - weitere Daten") : QString();
}

QString TJahrgangsdaten::GetShortCaption() const {
    const TSchueler* schueler = GetSchueler();
    return schueler ? schueler->Caption() : QString();
}

void TJahrgangsdaten::ErzeugeAnschrift(QStringList& AStrings) {
    // Runs first so that the record is complete before its pupil and group name are used. Without
    // a pupil AStrings stays as it was.
    ReadIfIncomplete(*this);
    if (TSchueler* schueler = GetSchueler())
        schueler->ErzeugeAnschrift(AStrings, GetGruppenbezeichnung());
}
