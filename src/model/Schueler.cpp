/*
 * Implements the pupil: its fields, its owned lists, the save and the address block of a letter.
 * References to catalogue entries are held as identifiers and looked up in the application data by
 * the getters. A save first gives a new pupil its ident number and, if asked, a year record, then
 * stores it, and at last brings the school years in memory into line: memberships of deleted
 * Verantwortliche are marked deleted and other objects of the same pupil take over the saved
 * state. Letters are built from the first two guardians, or from the pupil when there is none.
 */
#include "model/Schueler.h"
#include "model/KontakteListe.h"
#include "model/TextLaengen.h"

#include "base/Log.h"
#include "model/AbschlussArt.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/ApplicationData.h"
#include "model/AttributWerteListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/Foerderung.h"
#include "model/Herkunft.h"
#include "model/IdentFactory.h"
#include "model/Jahrgangsdaten.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/LandIso.h"
#include "model/Lehrmittelausleihe.h"
#include "model/ModelHelpers.h"
#include "model/Nachbarschule.h"
#include "model/ObjectHelpers.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/PersonFachkonferenzteilnahmeRefListe.h"
#include "model/PersonGesamtkonferenzteilnahmeRefListe.h"
#include "model/PersonKlassenkonferenzteilnahmeRefListe.h"
#include "model/PersonSchulvorstandteilnahmeRefListe.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schulform.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/Sprache.h"
#include "model/Verantwortlicher.h"
#include "model/VerantwortlicherElternschaftRef.h"
#include "opf/Visitor.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <unordered_set>

namespace {

// The starting text of the five caption members, which both constructors set alike.
const QString cKeineAngabe = QStringLiteral("keine Angabe");

// Keeps the identifier and not the pointer, so the pupil does not depend on the catalogue object
// staying alive; nullptr clears the reference.
void SetzeOID(TOID& ziel, const TtiObject* eintrag) {
    if (eintrag)
        ziel = eintrag->OID();
    else
        ziel.SetNull();
}

// Catalogue lookups never raise: a list that cannot be read finds nothing.
template <class F> auto Nachschlagen(F&& finde) -> decltype(finde()) {
    try {
        return finde();
    } catch (const std::exception&) {
        // The result type is that of finde, so finde has to return a pointer for nullptr to fit.
        return nullptr;
    }
}

// Both bounds are allowed. The setters call this before they assign, so a rejected value leaves
// the field and the dirty mark as they were.
void PruefeEmpfehlung(int value) {
    if (value < empfKeine || value > empfIGS)
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für eine Empfehlung.").arg(value));
}

// The values are matched to TPersonNamen by position: a change in the order of its members has to
// be repeated here.
TPersonNamen NamenVon(const TPerson& person) {
    return {person.Nachname(), person.Rufname(), person.Namenszusatz(), person.AdelsTitel(), person.AkadTitel()};
}

// ---- letter address --------------------------------------------------------------------------------------------

// The person's first address that is not deleted and is the main residence, else its first that is not deleted.
const TAdresse* AnschriftAdresse(const TPerson& person) {
    // Holds the fallback while the loop goes on, since a main residence further down still wins.
    // With a deleted main residence, a plain address and a second main residence, the last is
    // returned; without that last one, the plain address is.
    const TAdresse* erste = nullptr;
    for (const TtiObject* item : *person.Adressen()) {
        auto* adresse = static_cast<const TAdresse*>(item);
        if (adresse->Deleted())
            continue;
        if (adresse->Hauptwohnsitz())
            return adresse;
        if (!erste)
            erste = adresse;
    }
    return erste;
}

// A missing address still takes two lines, as placeholders. An address without a place gives the
// street alone, so the block is then one line shorter.
void AdressZeilen(const TAdresse* adresse, QStringList& zeilen) {
    if (!adresse) {
        zeilen << QStringLiteral("[Straße unbekannt]") << QStringLiteral("[PLZ,Ort unbekannt]");
        return;
    }
    zeilen << adresse->Strasse();
    if (const TOrt* ort = adresse->Ort())
        zeilen << ort->PLZ() + QLatin1Char(' ') + ort->Name();
}

// Empty for any other gender: a single block then starts with an empty line, while the joint block
// leaves the missing part out through UndVerbunden.
QString Anrede(const TPerson& person) {
    switch (person.Geschlecht()) {
    case gMaennlich:
        return QStringLiteral("Herrn");
    case gWeiblich:
        return QStringLiteral("Frau");
    default:
        return QString();
    }
}

// Never empty, as even an unknown gender gets the neutral form. A woman with the Namenszusatz
// "von" and the surname "Berg" gives "Sehr geehrte Frau von Berg,"; titles are not used here.
QString Briefanrede(const TPerson& person) {
    QString text;
    switch (person.Geschlecht()) {
    case gMaennlich:
        text = QStringLiteral("Sehr geehrter Herr ");
        break;
    case gWeiblich:
        text = QStringLiteral("Sehr geehrte Frau ");
        break;
    default:
        text = QStringLiteral("Sehr geehrte(r) ");
        break;
    }
    if (!person.Namenszusatz().isEmpty())
        text += person.Namenszusatz() + QLatin1Char(' ');
    return text + person.Nachname() + QLatin1Char(',');
}

// Two chosen addresses count as one when both are missing; with places on both, street and place must agree;
// otherwise the street texts decide.
bool GleicheAdresse(const TAdresse* a, const TAdresse* b) {
    if (!a || !b)
        return !a && !b;
    const TOrt* ortA = a->Ort();
    const TOrt* ortB = b->Ort();
    // Places are compared as pointers, so this relies on both addresses pointing to the same TOrt
    // object for the same place.
    if (ortA && ortB)
        return a->Strasse() == b->Strasse() && ortA == ortB;
    return a->Strasse() == b->Strasse();
}

// Leaves out " und " when one side is empty: "Frau" and "Herrn" give "Frau und Herrn", "" and
// "Herrn" give "Herrn".
QString UndVerbunden(const QString& a, const QString& b) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral(" und ") + b;
}

// ---- the other objects of a pupil ------------------------------------------------------------------------------

// Collects the other objects of one pupil below a tree. The walk stays inside what each object owns, so a year
// record's pupil, which the record holds without owning it, is never entered: the collector looks at it from the
// record. Each object is taken once, the saved pupil never.
class TSchuelerSammler : public TtiVisitor {
public:
    explicit TSchuelerSammler(const TSchueler& schueler) : FSchueler(schueler) {}
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override { return IsOwnedBranch(parent, candidate); }
    void Execute(TtiObject* visited) override {
        Pruefe(visited);
        // The pupil of a year record is not owned by it, so the walk does not visit it and it has
        // to be checked from here.
        if (const auto* jgd = qobject_cast<const TJahrgangsdaten*>(visited))
            Pruefe(jgd->GetSchueler());
    }
    // QPointer turns null when its pupil is destroyed. NachDemSpeichern needs that, because
    // assigning to one collected pupil can destroy another.
    std::vector<QPointer<TSchueler>> Gefunden;

private:
    void Pruefe(TtiObject* object) {
        bool gefunden = false;
        FSchueler.FindeSchueler(object, gefunden);
        // The identifier must match but the object must be another one. The insert comes last, so
        // that the set takes in matches alone; its second value is false for an object seen
        // before.
        if (!gefunden || object == &FSchueler || !FGesehen.insert(object).second)
            return;
        // The cast is sound because FindeSchueler reports a hit for TSchueler objects alone.
        Gefunden.emplace_back(static_cast<TSchueler*>(object));
    }

    // A reference, not a copy: the saved pupil has to outlive the collector.
    const TSchueler& FSchueler;
    std::unordered_set<const TtiObject*> FGesehen;
};

// Every reference of the list that the save deleted drops the membership it shows from the school years in memory.
template <class TListe, class TFinde>
void GeloeschteTeilnahmenEntfernen(const TListe* referenzen, TSchuljahrListe& schuljahre, TFinde finde) {
    if (!referenzen)
        return;
    for (const auto* referenz : *referenzen) {
        if (referenz->ObjectState() != posDeleted)
            continue;
        // The caller's finde knows how its kind of reference recognises the membership. The object
        // found is marked here but stays in the tree; a reference without a match in memory
        // changes nothing.
        if (TtiObject* teilnahme =
                FindInHierarchy(schuljahre, [&](const TtiObject* object) { return finde(*referenz, object); }))
            teilnahme->SetObjectState(posDeleted);
    }
}

} // namespace

// For a pupil entered anew: it starts with German nationality and the provisional ident number,
// which GenerateIdent replaces on the first save unless a valid one has been set.
TSchueler::TSchueler()
    : KlassenLehrer1Bezeichnung(cKeineAngabe), KlassenLehrer2Bezeichnung(cKeineAngabe),
      GruppenBezeichnung(cKeineAngabe), SchulgliederungBezeichnung(cKeineAngabe), SchulformBezeichnung(cKeineAngabe) {
    // When the country list cannot be read or has no entry for Germany, the nationality is left as
    // it is and the pupil is still created.
    if (const TLandIso* deutschland = Nachschlagen([] { return AppData().LaenderIso()->Deutschland(); }))
        InitStaatsangehoerigkeitID(deutschland->OID());
    InitIdentNummer(ProvisorischeIdentNummer());
}

// Sets the captions alone, without the catalogue lookup and the provisional number of the default
// constructor.
TSchueler::TSchueler(TZumLesen)
    : KlassenLehrer1Bezeichnung(cKeineAngabe), KlassenLehrer2Bezeichnung(cKeineAngabe),
      GruppenBezeichnung(cKeineAngabe), SchulgliederungBezeichnung(cKeineAngabe), SchulformBezeichnung(cKeineAngabe) {}

TSchueler::~TSchueler() = default;

TAttributWerteListe* TSchueler::Attribute() const {
    return FAttribute.Get(*this);
}

// Asking for the list makes it if need be, which is why Dirty and TexteMitFamiliePassen ask Made()
// first.
TSchuelerVerantwortlicherListe* TSchueler::Verantwortliche() const {
    return FSchuelerVerantwortlicherListe.Get(*this);
}

namespace {

bool PersonTextePassen(const TPerson& person, TtiObjectErrors& errors) {
    bool passen = TextLaengenPruefen(person, QStringLiteral("Person"), errors);
    // The check stands left of && here and below, so it runs even after an earlier failure and
    // errors collects the findings of all addresses and contacts, not just the first.
    for (const TtiObject* adresse : *person.Adressen())
        passen = TextLaengenPruefen(*adresse, QStringLiteral("Adresse"), errors) && passen;
    for (const TtiObject* kontakt : *person.Kontakte())
        passen = TextLaengenPruefen(*kontakt, QStringLiteral("Kontakt"), errors) && passen;
    return passen;
}

} // namespace

bool TSchueler::TexteMitFamiliePassen(TtiObjectErrors& errors) const {
    bool passen = PersonTextePassen(*this, errors);
    // Without a link list no Verantwortlicher can have been edited through this pupil, so there
    // are no family texts to check.
    if (FSchuelerVerantwortlicherListe.Made())
        for (const TSchuelerVerantwortlicher* link : *Verantwortliche())
            if (const TVerantwortlicher* v = link->Verantwortlicher())
                passen = PersonTextePassen(*v, errors) && passen;
    return passen;
}

// A change to a linked Verantwortlicher makes the pupil count as changed too, even when the
// pupil's own fields are untouched.
bool TSchueler::Dirty() const {
    if (TPerson::Dirty())
        return true;
    // A link list not made yet holds no change; making it here is cheap (no query).
    if (!FSchuelerVerantwortlicherListe.Made())
        return false;
    for (const TSchuelerVerantwortlicher* link : *Verantwortliche())
        if (const TVerantwortlicher* v = link->Verantwortlicher(); v && v->Dirty())
            return true;
    return false;
}

TBefristeteVorgaengeListe* TSchueler::BefristeteVorgaenge() const {
    return FBefristeteVorgaenge.Get(*this);
}

TSchuelerJahrgangsdatenListe* TSchueler::Jahrgangsdaten() const {
    return FJahrgangsdaten.Get(*this);
}

void TSchueler::SetAbgangsdatum(TDateTime value) {
    FAbgangsdatum = value;
    SetDirty(true);
}

void TSchueler::SetAufnahmedatum(TDateTime value) {
    FAufnahmedatum = value;
    SetDirty(true);
}

void TSchueler::SetBerufswunsch(const QString& value) {
    FBerufswunsch = value;
    SetDirty(true);
}

void TSchueler::SetEmpfehlung(int value) {
    PruefeEmpfehlung(value);
    FEmpfehlung = value;
    SetDirty(true);
}

void TSchueler::SetTrendEmpfehlung(int value) {
    PruefeEmpfehlung(value);
    FTrendEmpfehlung = value;
    SetDirty(true);
}

void TSchueler::SetErstEinschulJahr(int value) {
    // 0 stands for a year not given and must stay 0, because GetSBesuchsjahr tests for it; other
    // values are stored as four-digit years.
    FErstEinschulJahr = value == 0 ? 0 : TSchuljahr::Jahr4Stellen(value);
    SetDirty(true);
}

void TSchueler::SetFoerderbedarfAb(TDateTime value) {
    FFoerderbedarfAb = value;
    SetDirty(true);
}

void TSchueler::SetNachSchule(const QString& value) {
    FNachSchule = value;
    SetDirty(true);
}

void TSchueler::SetVonSchule(const QString& value) {
    FVonSchule = value;
    SetDirty(true);
}

void TSchueler::SetZuzugsjahr(int value) {
    FZuzugsjahr = value;
    SetDirty(true);
}

void TSchueler::SetFahrschueler(bool value) {
    FFahrschueler = value;
    SetDirty(true);
}

void TSchueler::SetBemerkungen(const QString& value) {
    FBemerkungen = value;
    SetDirty(true);
}

void TSchueler::SetWiederholer(const QString& value) {
    // Unlike the setters above, an unchanged value does not mark the pupil dirty.
    if (value == fWiederholer)
        return;
    fWiederholer = value;
    SetDirty(true);
}

void TSchueler::SetLehrmittelBUT(int value) {
    fLehrmittelBUT = value;
    SetDirty(true);
}

void TSchueler::SetLehrmittelBUTDatum(TDateTime value) {
    fLehrmittelBUTDatum = value;
    SetDirty(true);
}

void TSchueler::SetGespraechsDatum(TDateTime value) {
    FGespraechsDatum = value;
    SetDirty(true);
}

void TSchueler::SetGespraechsDatum2(TDateTime value) {
    FGespraechsDatum2 = value;
    SetDirty(true);
}

// Looked up anew on each call, like the other catalogue getters below. nullptr can mean no
// identifier, an unknown one or a list that could not be read; FAbschlussId itself is not changed
// by a failed lookup.
TAbschlussArt* TSchueler::Abschluss() const {
    return Nachschlagen([this] { return AppData().FindAbschlussArt(FAbschlussId); });
}

void TSchueler::SetAbschluss(TAbschlussArt* value) {
    SetzeOID(FAbschlussId, value);
    SetDirty(true);
}

TLandIso* TSchueler::Geburtsland() const {
    return Nachschlagen([this] { return AppData().FindLandIso(FGeburtslandId); });
}

void TSchueler::SetGeburtsland(TLandIso* value) {
    SetzeOID(FGeburtslandId, value);
    SetDirty(true);
}

TSprache* TSchueler::Verkehrssprache() const {
    return Nachschlagen([this] { return AppData().FindSprache(FVerkehrsspracheId); });
}

void TSchueler::SetVerkehrssprache(TSprache* value) {
    SetzeOID(FVerkehrsspracheId, value);
    SetDirty(true);
}

TKrankenkasse* TSchueler::Krankenkasse() const {
    return Nachschlagen([this] { return AppData().FindKrankenkasse(FKrankenkasseId); });
}

void TSchueler::SetKrankenkasse(TKrankenkasse* value) {
    SetzeOID(FKrankenkasseId, value);
    SetDirty(true);
}

TSchulform* TSchueler::NachSchulform() const {
    return Nachschlagen([this] { return AppData().FindSchulform(FNachSchulformId); });
}

void TSchueler::SetNachSchulform(TSchulform* value) {
    SetzeOID(FNachSchulformId, value);
    SetDirty(true);
}

THerkunft* TSchueler::Herkunft() const {
    return Nachschlagen([this] { return AppData().FindHerkunft(FHerkunftId); });
}

void TSchueler::SetHerkunft(THerkunft* value) {
    SetzeOID(FHerkunftId, value);
    SetDirty(true);
}

tNachbarschule* TSchueler::ElternWunsch() const {
    // An identifier of 0 or below counts as no school, just as a null one does, and is not looked
    // up. The null test comes first so that AsInteger is asked of a real value.
    if (fElternwunschID.IsNull() || fElternwunschID.AsInteger() <= 0)
        return nullptr;
    return Nachschlagen([this] { return AppData().FindNachbarschule(fElternwunschID); });
}

void TSchueler::SetElternWunsch(tNachbarschule* value) {
    SetzeOID(fElternwunschID, value);
    SetDirty(true);
}

tNachbarschule* TSchueler::ElternEntscheidung() const {
    if (fElternEntscheidungID.IsNull() || fElternEntscheidungID.AsInteger() <= 0)
        return nullptr;
    return Nachschlagen([this] { return AppData().FindNachbarschule(fElternEntscheidungID); });
}

void TSchueler::SetElternEntscheidung(tNachbarschule* value) {
    SetzeOID(fElternEntscheidungID, value);
    SetDirty(true);
}

// Takes the identifier as it is, without asking the catalogue, so it can be set before the entry
// can be found; the same goes for the other identifier setters below.
void TSchueler::SetAbschlussId(const TOID& value) {
    FAbschlussId = value;
    SetDirty(true);
}

void TSchueler::SetGeburtslandId(const TOID& value) {
    FGeburtslandId = value;
    SetDirty(true);
}

void TSchueler::SetVerkehrsspracheId(const TOID& value) {
    FVerkehrsspracheId = value;
    SetDirty(true);
}

void TSchueler::SetKrankenkasseId(const TOID& value) {
    FKrankenkasseId = value;
    SetDirty(true);
}

void TSchueler::SetNachSchulformId(const TOID& value) {
    FNachSchulformId = value;
    SetDirty(true);
}

void TSchueler::SetHerkunftId(const TOID& value) {
    FHerkunftId = value;
    SetDirty(true);
}

void TSchueler::SetElternWunschID(const TOID& value) {
    fElternwunschID = value;
    SetDirty(true);
}

void TSchueler::SetElternEntscheidungID(const TOID& value) {
    fElternEntscheidungID = value;
    SetDirty(true);
}

TSchuelerJahrgangsdaten* TSchueler::Last() const {
    return Jahrgangsdaten()->GetLast();
}

int TSchueler::AktuellesSchuljahr() const {
    // -1 means that no year was set on this pupil, and the application's current year is used.
    // Without that one the result is -1 as well, which Schulbesuchsjahr turns into 0.
    if (FAktuellesSchuljahr != -1)
        return FAktuellesSchuljahr;
    try {
        const TSchuljahr* schuljahr = AppData().AktuellesSchuljahr();
        return schuljahr ? schuljahr->GetSchuljahr4() : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

int TSchueler::Schulbesuchsjahr() const {
    return GetSBesuchsjahr(AktuellesSchuljahr(), FErstEinschulJahr);
}

int TSchueler::GetSBesuchsjahr(int AAktuellesSchuljahr, int AErsteinschuljahr) {
    if (AAktuellesSchuljahr <= 0 || AErsteinschuljahr == 0)
        return 0;
    // The year of enrolment itself counts as 1: 2024 with enrolment in 2020 gives 2024 - 2020 + 1
    // = 5. An enrolment in 2025 gives 0, and one in 2026 gives -1, which is raised to 0.
    const int jahr = TSchuljahr::Jahr4Stellen(AAktuellesSchuljahr) - AErsteinschuljahr + 1;
    return jahr < 0 ? 0 : jahr;
}

bool TSchueler::IstAbgegangen() const {
    // The date is not compared with today, so a leaving date that lies ahead counts as well.
    return !FAbgangsdatum.IsEmpty();
}

QString TSchueler::IstAktuellAbgaengerAsString() const {
    if (BefristeteVorgaenge()->IstAktuellAbgaenger())
        return BefristeteVorgaenge()->AktuellAbgaengerGrund();
    return QString();
}

bool TSchueler::IstAbgegangen(TDateTime) const {
    return IstAbgegangen();
}

void TSchueler::FindeSchueler(const TtiObject* AObject, bool& AFound) const {
    // Same class and same identifier, not the same object, so a second copy of the pupil is found
    // too. The cast fails for nullptr, which keeps OID() from being called on it. AFound is
    // written in both cases.
    AFound = qobject_cast<const TSchueler*>(AObject) && AObject->OID() == OID();
}

QString TSchueler::ProvisorischeIdentNummer() {
    // Every pupil object starts with it (the thousands a tree or a list reads as well): made once per school number
    // and shared, not built again for each.
    thread_local QString schulnummer;
    thread_local QString nummer;
    const QString& aktuell = Options().Schulnummer();
    // The null test makes the first call build the number even when the school number is empty and
    // so equals the fresh schulnummer. A change of school number in the options leads to a
    // rebuild.
    if (nummer.isNull() || aktuell != schulnummer) {
        nummer = TIdentFactory::SchulPraefix() + QStringLiteral("xxxxxxx");
        // Noted after the build, so if that throws, the next call does not take the old number for
        // the new school's.
        schulnummer = aktuell;
    }
    return nummer;
}

void TSchueler::GenerateIdent() {
    // A valid number already set on a new pupil is kept, and a pupil that is not new never gets
    // another one.
    if (ObjectState() != posCreate || TIdentFactory::IsValidIdentNummer(IdentNummer()))
        return;
    SetIdentNummer(TIdentFactory::GetUniqueIdent());
    // The exception leaves Save before TBaseObject::Save, so a pupil without a valid number is not
    // stored.
    if (!TIdentFactory::IsValidIdentNummer(IdentNummer()))
        throw Exception(
            QStringLiteral("Es konnte keine gültige Identnummer erstellt werden : '%1'").arg(IdentNummer()));
}

// The new record belongs to the pupil's list; the returned pointer is for use, not for deletion.
// If a default entry cannot be looked up, its setter receives nullptr and the record is still
// added.
TSchuelerJahrgangsdaten* TSchueler::CreateNewJGD() {
    auto jgd = CreateNew<TSchuelerJahrgangsdaten>(Jahrgangsdaten());
    jgd->SetFoerderung(Nachschlagen([] { return AppData().FindFoerderung(TOID(300)); }));
    jgd->SetLehrmittelausleihe(Nachschlagen([] { return AppData().FindLehrmittelausleihe(TOID(500)); }));
    // Taken before the move, after which jgd is empty.
    TSchuelerJahrgangsdaten* neu = jgd.get();
    Jahrgangsdaten()->Add(std::move(jgd));
    return neu;
}

// The order matters: the ident number and year record must be there when the pupil is stored, and
// the follow-up in memory relies on the object states that the save leaves behind. If the save
// throws, the school years in memory stay untouched.
void TSchueler::Save(bool cWithNewJGDIfNotExist) {
    SpeichernVorbereiten(cWithNewJGDIfNotExist);
    TBaseObject::Save();
    NachDemSpeichern();
}

void TSchueler::SpeichernVorbereiten(bool cWithNewJGDIfNotExist) {
    if (ObjectState() == posCreate) {
        GenerateIdent();
        // Runs for new pupils alone, so an existing pupil without year records does not get one by
        // being saved.
        if (Jahrgangsdaten()->Count() == 0 && cWithNewJGDIfNotExist)
            CreateNewJGD();
    }
}

void TSchueler::NachDemSpeichern() {
    if (TSchuljahrListe* schuljahre = AppData().SchuljahrListe())
        MitgliedschaftenGeloeschterVerantwortlicherEntfernen(*schuljahre);

    // Copies are gathered first and changed afterwards, since Assign replaces parts of the very
    // tree that the walk goes through.
    TSchuelerSammler sammler(*this);
    if (TSchuljahrListe* schuljahre = AppData().SchuljahrListe())
        schuljahre->Iterate(sammler);
    const TLogger logger = TLogger::Get(QStringLiteral("ObjectModel"));
    for (TSchueler* kopie : sammler.Gefunden) {
        // A copy can go with the year records an earlier copy replaced.
        if (!kopie)
            continue;
        if (logger.IsDebugEnabled()) {
            const TtiObject* parent = GetParent(*kopie);
            logger.Debug(QStringLiteral("Weitere Schuelerref. nach Speichern: ") + kopie->OID().AsString() +
                         QStringLiteral(", Parent: ") +
                         (parent ? parent->ClassName() + QLatin1Char('[') + parent->OID().AsString() + QLatin1Char(']')
                                 : QStringLiteral("<nil>")));
        }
        // Copies the saved state into the other object, its lists included, so that views on the
        // school years do not go on showing old values.
        kopie->Assign(*this);
    }
}

void TSchueler::MitgliedschaftenGeloeschterVerantwortlicherEntfernen(TSchuljahrListe& schuljahre) {
    for (const TSchuelerVerantwortlicher* link : *Verantwortliche()) {
        const TVerantwortlicher* v = link->Verantwortlicher();
        // Looks for the state posDeleted, which marks what the save has deleted, so this has to
        // run after TBaseObject::Save.
        if (!v || v->ObjectState() != posDeleted)
            continue;
        GeloeschteTeilnahmenEntfernen(
            v->GesamtkonferenzteilnahmeReferenzen(), schuljahre,
            [](const auto& r, const TtiObject* o) { return r.FindeGesamtkonferenzTeilnahme(o); });
        // FindeElternschaft answers through an out parameter, so the lambda turns it into the
        // result that FindInHierarchy expects.
        GeloeschteTeilnahmenEntfernen(v->ElternschaftsReferenzen(), schuljahre, [](const auto& r, const TtiObject* o) {
            bool gefunden = false;
            r.FindeElternschaft(o, gefunden);
            return gefunden;
        });
        GeloeschteTeilnahmenEntfernen(
            v->FachkonferenzteilnahmeReferenzen(), schuljahre,
            [](const auto& r, const TtiObject* o) { return r.FindeFachkonferenzteilnahme(o); });
        GeloeschteTeilnahmenEntfernen(
            v->SchulvorstandteilnahmeReferenzen(), schuljahre,
            [](const auto& r, const TtiObject* o) { return r.FindeSchulvorstandTeilnahme(o); });
        GeloeschteTeilnahmenEntfernen(
            v->KlassenkonferenzteilnahmeReferenzen(), schuljahre,
            [](const auto& r, const TtiObject* o) { return r.FindeKlassenkonferenzTeilnahme(o); });
    }
}

bool TSchueler::IsValid(TtiObjectErrors& errors) const {
    TPerson::IsValid(errors);
    // A pupil marked for deletion needs no date of birth. The base's findings count through
    // errors.
    if (!Deleted() && Geburtsdatum().IsEmpty())
        errors.AddError(QStringLiteral("Geburtsdatum"),
                        QStringLiteral("Schüler: Es wurde kein Geburtsdatum angegeben."));
    return errors.IsEmpty();
}

void TSchueler::ErzeugeAnschrift(QStringList& AStrings, const QString& AGruppenbez) {
    AStrings.clear();
    // Completes a pupil that was read in part, before its names, addresses and links are used.
    ReadIfIncomplete(*this);

    const TVerantwortlicher* erster = nullptr;
    const TVerantwortlicher* zweiter = nullptr;
    // Takes the first two guardians in list order; deleted ones and those without custody are
    // passed over, and a third one does not appear in the letter.
    for (const TSchuelerVerantwortlicher* link : *Verantwortliche()) {
        const TVerantwortlicher* v = link->Verantwortlicher();
        if (!v || v->Deleted() || !v->Erziehungsberechtigt())
            continue;
        if (!erster)
            erster = v;
        else if (!zweiter)
            zweiter = v;
    }
    // Puts the woman first in a mixed pair: Herr, Frau becomes Frau, Herr. Two women, or a pair
    // without a woman in second place, keep the list order.
    if (erster && zweiter && erster->Geschlecht() != gWeiblich && zweiter->Geschlecht() == gWeiblich)
        std::swap(erster, zweiter);

    QString schuelerZeile = NamensZeile(Rufname(), Nachname(), AkadTitel(), AdelsTitel(), Namenszusatz());
    if (!AGruppenbez.isEmpty())
        schuelerZeile += QStringLiteral(", ") + AGruppenbez;

    // With a complete address this gives nine lines: form of address, name, street, place, two
    // empty ones, the pupil line, one empty one and the salutation.
    auto einzelBlock = [&](const TPerson& person) {
        AStrings << Anrede(person) << VollerName(NamenVon(person)).trimmed();
        AdressZeilen(AnschriftAdresse(person), AStrings);
        AStrings << QString() << QString() << schuelerZeile << QString() << Briefanrede(person);
    };

    // Without a guardian the letter goes to the pupil in person.
    if (!erster) {
        einzelBlock(*this);
        return;
    }
    if (!zweiter) {
        einzelBlock(*erster);
        return;
    }
    const TAdresse* adresse1 = AnschriftAdresse(*erster);
    const TAdresse* adresse2 = AnschriftAdresse(*zweiter);
    // Separate homes get two complete blocks in the same list, parted by two empty lines: with
    // complete addresses 9 + 2 + 9 = 20 lines.
    if (!GleicheAdresse(adresse1, adresse2)) {
        einzelBlock(*erster);
        AStrings << QString() << QString();
        einzelBlock(*zweiter);
        return;
    }
    AStrings << UndVerbunden(Anrede(*erster), Anrede(*zweiter));
    const TPersonNamen namen1 = NamenVon(*erster);
    const TPersonNamen namen2 = NamenVon(*zweiter);
    // Different surnames are written out, as in "Anna Berg und Peter Tal"; a shared one appears
    // once, as in "Anna und Peter Berg", with the Namenszusatz of the first person.
    if (erster->Nachname() != zweiter->Nachname())
        AStrings << VollerName(namen1) + QStringLiteral(" und ") + VollerName(namen2);
    else
        AStrings << TitelUndRufname(namen1) + QStringLiteral(" und ") + TitelUndRufname(namen2) + QLatin1Char(' ') +
                        NachnameMitZusatz(namen1);
    // The first address serves for both, as GleicheAdresse has matched them; if both are missing,
    // the placeholders appear once.
    AdressZeilen(adresse1, AStrings);
    AStrings << QString() << QString() << schuelerZeile << QString();
    const QString gruss1 = Briefanrede(*erster);
    QString gruss2 = Briefanrede(*zweiter);
    // The second salutation goes on after the first one's comma, so its capital S becomes small:
    // "Sehr geehrte Frau Berg," and then "sehr geehrter Herr Berg,". The test for empty texts
    // guards the access to the first character.
    if (!gruss1.isEmpty() && !gruss2.isEmpty())
        gruss2[0] = QLatin1Char('s');
    AStrings << gruss1 << gruss2;
}

void TSchueler::AssignClassProps(const TtiObject& source) {
    TPerson::AssignClassProps(source);
    // A source that is a person but no pupil hands over just the part that TPerson copies.
    auto* other = qobject_cast<const TSchueler*>(&source);
    if (!other)
        return;
    SetAbschluss(other->Abschluss());
    SetEmpfehlung(other->Empfehlung());
    SetGeburtsland(other->Geburtsland());
    SetVerkehrssprache(other->Verkehrssprache());
    SetKrankenkasse(other->Krankenkasse());
    SetNachSchulform(other->NachSchulform());
    SetHerkunft(other->Herkunft());
    SetElternEntscheidung(other->ElternEntscheidung());
    SetElternWunsch(other->ElternWunsch());
    // Assign fills the lists this pupil already has, so pointers to the lists stay valid while
    // their contents change.
    Attribute()->Assign(*other->Attribute());
    Verantwortliche()->Assign(*other->Verantwortliche());
    BefristeteVorgaenge()->Assign(*other->BefristeteVorgaenge());
    // A flat assignment leaves the target's year records alone. Otherwise they are replaced, and
    // pupils reached through the old ones can vanish, which NachDemSpeichern allows for.
    if (!IsAssignFlat())
        Jahrgangsdaten()->Assign(*other->Jahrgangsdaten());
}
