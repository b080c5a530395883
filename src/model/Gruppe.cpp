/*
 * Keeps a school group and the work done on it: looking up teachers, site and branch, counting
 * pupils, validating, enforcing subject rules and moving pupils on. Teachers and site are held as
 * identifiers and resolved through the application's lists at each call, while the child lists
 * belong to the group. The parent branch supplies the school year, the sibling groups and the
 * functions of a grade level, so several checks fall away without it. A move into a new group
 * first prepares that group and then runs the same loop as a move into an existing one. Only
 * GruppenfunktionenSpeichern saves; the other changes stay in memory.
 */
#include "model/Gruppe.h"
#include "model/TextLaengen.h"

#include "base/Log.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/FachVorgabenListe.h"
#include "model/GruppenListe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/JGDSListeForKlassensprecher.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/KurseListe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/Standort.h"
#include "model/StandortListe.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <vector>

namespace {

// A group without that teacher needs no look-up: walks over groups (Dirty, Save) ask for both teachers, and the
// teacher list is read only when there is someone to find in it.
TLehrer* FindeLehrer(const TOID& oid) {
    if (oid.IsNull())
        return nullptr;
    TApplicationData& appData = AppData();
    if (appData.LehrerListe()->ObjectState() == posEmpty)
        appData.ReadLehrerListe();
    return appData.LehrerListe()->Find(oid);
}

// Keeps the identifier and not the pointer, so the group does not depend on how long the passed
// object lives. A null object clears the reference.
void SetzeId(TOID& ziel, const TtiObject* value) {
    if (value)
        ziel = value->OID();
    else
        ziel.SetNull();
}

// A list in any other state, posEmpty for instance, counts as unread, and the pupil-function
// checks then skip it instead of judging incomplete data.
bool IstGelesen(const TtiObject& liste) {
    return liste.ObjectState() == posUpdate || liste.ObjectState() == posClean;
}

// 0 stands for an unknown year. It fails the comparisons with 2010 and 2016, so a group without
// branch or school year skips the checks that depend on the year.
int StartJahr(const TSchulgliederung* schulgliederung) {
    const TSchuljahr* schuljahr = schulgliederung ? schulgliederung->GetSchuljahr() : nullptr;
    return schuljahr ? schuljahr->GetSchuljahr4() : 0;
}

} // namespace

TGruppe::TGruppe()
    : FElternschaften(MakeOwned<TGruppenelternschaftenListe>()),
      FKlassenkonferenzteilnahmen(MakeOwned<TKlassenkonferenzTeilnahmenListe>()),
      FFachVorgaben(MakeOwned<TFachVorgabenListe>()), FJahrgangsdaten(MakeOwned<TAktiveJahrgangsdatenListe>()),
      fJGDSListeForKlassensprecher(MakeOwned<TJGDSListeForKlassensprecher>()) {}

TGruppe::~TGruppe() = default;

void TGruppe::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

TLehrer* TGruppe::GetLehrer1() const {
    return FindeLehrer(FLehrer1Id);
}

TLehrer* TGruppe::GetLehrer2() const {
    return FindeLehrer(FLehrer2Id);
}

void TGruppe::SetLehrer1(TLehrer* value) {
    SetzeId(FLehrer1Id, value);
    SetDirty(true);
}

void TGruppe::SetLehrer2(TLehrer* value) {
    SetzeId(FLehrer2Id, value);
    SetDirty(true);
}

TStandort* TGruppe::GetStandort() const {
    if (FStandortID.IsNull())
        return nullptr;
    // An exception here ends as nullptr, just like a site that is not found. The teacher look-up
    // differs: FindeLehrer lets exceptions through to the caller.
    try {
        return AppData().StandortListe()->Find(FStandortID);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TGruppe::SetStandort(TStandort* value) {
    SetzeId(FStandortID, value);
    SetDirty(true);
}

void TGruppe::SetGanztagsunterricht(bool value) {
    FGanztagsunterricht = value;
    SetDirty(true);
}

void TGruppe::SetJahrgangsstufe(int value) {
    FJahrgangsstufe = value;
    SetDirty(true);
}

void TGruppe::SetIntegrationsklasse(bool value) {
    FIntegrationsklasse = value;
    SetDirty(true);
}

void TGruppe::SetSprachlernklasse(bool value) {
    FSprachlernklasse = value;
    SetDirty(true);
}

void TGruppe::SetEingangsstufe(bool value) {
    FEingangsstufe = value;
    SetDirty(true);
}

void TGruppe::SetKlassenverbandart(TKlassenverbandArt value) {
    FKlassenverbandart = value;
    // The speaker list has to follow each change of the kind, so code that changes it should come
    // through this setter and not write the field directly.
    fJGDSListeForKlassensprecher->SetKlassenverbandart(value);
    SetDirty(true);
}

void TGruppe::SetRaum(const QString& value) {
    fRaum = value;
    SetDirty(true);
}

void TGruppe::SetKombiklasse(bool value) {
    fKombiklasse = value;
    SetDirty(true);
}

TSchulgliederung* TGruppe::GetSchulgliederung() const {
    // The cast gives nullptr for a parent of another type as well as for a missing one, so callers
    // have to test the result.
    return qobject_cast<TSchulgliederung*>(GetParent(*this));
}

TKurseListe* TGruppe::GetKurse() const {
    const TSchulgliederung* schulgliederung = GetSchulgliederung();
    return schulgliederung ? schulgliederung->Kurse() : nullptr;
}

void TGruppe::InitialisiereKlassenverbandart() {
    const TSchulgliederung* schulgliederung = GetSchulgliederung();
    // The kind is derived only for a group that is still new; a group already stored keeps the
    // kind it was saved with.
    if (ObjectState() != posCreate || !schulgliederung)
        return;
    // The branch is asked for its level only once it is loaded. Otherwise the group keeps its
    // present kind, which is kvaSEK1 unless it was set before.
    if (schulgliederung->ObjectState() != posUpdate && schulgliederung->ObjectState() != posClean)
        return;
    SetKlassenverbandart(schulgliederung->IstSEK2() ? kvaSEK2 : kvaSEK1);
}

bool TGruppe::SindAlleAbgegangen() const {
    // An empty list would run through the loop and report that everyone has left, so it is
    // answered first. Nothing is read here: a list without loaded records gives false too.
    if (FJahrgangsdaten->Count() == 0)
        return false;
    for (const TAktiveJahrgangsdaten* jahrgangsdaten : *FJahrgangsdaten)
        if (!jahrgangsdaten->Deleted() && jahrgangsdaten->Status() == jgdsNormal)
            return false;
    return true;
}

namespace {

// A pupil away today under a time-limited procedure (exchange, stay abroad, absence, leave).
bool IstAbwesend(const TSchueler& schueler) {
    TBefristeteVorgaengeListe& vorgaenge = *schueler.BefristeteVorgaenge();
    ReadIfEmpty(vorgaenge);
    return vorgaenge.IstAktuellAbgaenger();
}

} // namespace

int TGruppe::ZaehleSchueler(TGeschlecht geschlecht) const {
    if (FJahrgangsdaten->ObjectState() == posEmpty)
        FJahrgangsdaten->ReadPK();
    // Fetched once before the loop, so that one count uses the same setting for all records.
    const bool ohneAbgaenger = AppData().AbgaengerAusblenden();
    int anzahl = 0;
    for (const TAktiveJahrgangsdaten* jahrgangsdaten : *FJahrgangsdaten) {
        const TSchueler* schueler = jahrgangsdaten->GetSchueler();
        // The order of the tests matters. The status comes first, so procedures are read only for
        // pupils with a current record, and the null test has to stand before IstAbwesend
        // dereferences the pupil.
        if (ohneAbgaenger && (jahrgangsdaten->Status() != jgdsNormal || !schueler || IstAbwesend(*schueler)))
            continue;
        // For gUnbestimmt this test is skipped, so with leavers shown a record without a pupil
        // still counts in the total but under neither sex. Ten records with five boys, four girls
        // and one missing pupil give 10, 5 and 4.
        if (geschlecht != gUnbestimmt && (!schueler || schueler->Geschlecht() != geschlecht))
            continue;
        ++anzahl;
    }
    return anzahl;
}

int TGruppe::AnzahlSchueler() const {
    return ZaehleSchueler(gUnbestimmt);
}

int TGruppe::AnzahlSchuelerMaennlich() const {
    return ZaehleSchueler(gMaennlich);
}

int TGruppe::AnzahlSchuelerWeiblich() const {
    return ZaehleSchueler(gWeiblich);
}

// Gathers the messages of all checks instead of stopping at the first. The results of the partial
// checks can be ignored because they write into errors, and the answer depends only on whether
// errors is empty at the end.
bool TGruppe::IsValid(TtiObjectErrors& errors) const {
    TBaseObject::IsValid(errors);
    if (ObjectState() != posDelete && ObjectState() != posDeleted) {
        if (FBezeichnung.trimmed().isEmpty())
            errors.AddError(QStringLiteral("Bezeichnung"),
                            QStringLiteral("Gruppe: Es wurde keine Bezeichnung angegeben."));
        TextLaengenPruefen(*this, QStringLiteral("Gruppe"), errors);
        if (FJahrgangsstufe < 0 || FJahrgangsstufe > 13)
            errors.AddError(QStringLiteral("Jahrgangsstufe"),
                            QStringLiteral("Gruppe: Die Jahrgangsstufe muss zwischen 0 und %1 liegen.").arg(13));
    }
    FFachVorgaben->IsValid(errors);
    if (const TSchulgliederung* schulgliederung = GetSchulgliederung()) {
        for (const TGruppe* andere : *schulgliederung->Gruppen()) {
            // The group is excluded by address and also by identifier, so a copy being edited does
            // not clash with its own original in the branch's list. Names are compared exactly:
            // "5a" and "5A" may stand side by side.
            if (andere == this || andere->OID() == OID() || andere->Bezeichnung() != FBezeichnung)
                continue;
            errors.AddError(
                QStringLiteral("Bezeichnung"),
                QStringLiteral("Gruppe: Eine Gruppe mit der Bezeichnung \"%1\" existiert bereits.").arg(FBezeichnung));
            // One message is enough, however many groups share the name.
            break;
        }
    }
    IsGruppenfunktionenValid(errors);
    return errors.IsEmpty();
}

// The result covers everything in errors, including messages that were there before the call, so
// pass an empty list to learn about the pupil functions alone.
bool TGruppe::IsGruppenfunktionenValid(TtiObjectErrors& errors) const {
    const TSchulgliederung* schulgliederung = GetSchulgliederung();
    const int startJahr = StartJahr(schulgliederung);
    if ((FKlassenverbandart == kvaSEK1 || FKlassenverbandart == kvaSEK2Klassenverband) && startJahr > 2010 &&
        IstGelesen(*fJGDSListeForKlassensprecher)) {
        int sprecher = 0;
        for (const TJGD* jgd : *fJGDSListeForKlassensprecher)
            if (jgd->Klassensprecher() == jgkKlassensprecher && jgd->Status() == jgdsNormal)
                ++sprecher;
        if (sprecher > 1)
            errors.AddError(
                GetSchulfunktionCaption(jgkKlassensprecher, kvaSEK1),
                QStringLiteral("Es kann nur einen Klassensprecher und Stellvertreter geben (OVSG § 72 und 76)."));
    }
    // Here the branch's list is counted, not the group's own, so groups of this kind with the same
    // grade level get the same result.
    if (FKlassenverbandart == kvaSEK2 && startJahr > 2016 && schulgliederung &&
        IstGelesen(*schulgliederung->GetJGDSListeForFunktionen())) {
        int vertreter = 0;
        int schueler = 0;
        for (const TJGD* jgd : *schulgliederung->GetJGDSListeForFunktionen()) {
            if (jgd->JGDStufe() != FJahrgangsstufe || jgd->Status() != jgdsNormal)
                continue;
            if (jgd->Klassensprecher() == jgkKlassensprecher)
                ++vertreter;
            if (!jgd->Deleted())
                ++schueler;
        }
        // The integer division drops the remainder and the added 1 covers the block that has been
        // started: 45 pupils give 45 / 20 = 2, plus 1, so 3 representatives. Below 20 pupils, even
        // with none, one is allowed.
        const int erlaubt = schueler / 20 + 1;
        if (vertreter > erlaubt)
            errors.AddError(GetSchulfunktionCaption(jgkKlassensprecher, kvaSEK2),
                            QStringLiteral("Zu viele Schülervertreter. \rAktuelle Anzahl Vertreter %1. Erlaubt sind "
                                           "%2  bei %3 Schüler(innen).\rIn Jahrgangstufen, die nicht im "
                                           "Klassenverband organisiert, sind 1 Vertreter je 20 Schüler(innen) "
                                           "erlaubt.")
                                .arg(vertreter)
                                .arg(erlaubt)
                                .arg(schueler));
    }
    return errors.IsEmpty();
}

bool TGruppe::IsGruppenfunktionenValid(QString& meldungen) const {
    // A fresh error list keeps the result to this group, whatever meldungen already holds. A
    // caller can therefore collect the messages of several groups in one string.
    TtiObjectErrors errors;
    const bool gueltig = IsGruppenfunktionenValid(errors);
    if (!errors.IsEmpty())
        meldungen += (meldungen.isEmpty() ? QString() : QStringLiteral("\n")) + errors.Text(QStringLiteral("\n"));
    return gueltig;
}

bool TGruppe::GruppenfunktionenSpeichern() {
    QString meldungen;
    const bool gueltig = IsGruppenfunktionenValid(meldungen);
    fJGDSListeForKlassensprecher->Save();
    return gueltig;
}

namespace {

// A mark of a deleted subject-only enrolment, kept for the enrolment the rules make again.
struct TGemerkteBewertung {
    // Compared by address to find the record again; it is not owned.
    const TJahrgangsdaten* Jahrgangsdaten;
    TOID FachId;
    // Counted from 1 like Von and Bis, whereas Bewertung and SetBewertung take an index from 0,
    // hence the halbjahr - 1 at the calls.
    int Halbjahr;
    TBewertung Bewertung;
};

} // namespace

void TGruppe::FachvorgabenDurchsetzen() {
    // Rules, year records and enrolments have to be loaded before the rules run. An enrolment read
    // only afterwards would be missing from vorher and be mistaken for one the rules have made.
    ReadIfEmpty(*FFachVorgaben);
    ReadIfEmpty(*FJahrgangsdaten);
    FJahrgangsdaten->BelegungenLesen();
    std::vector<TGemerkteBewertung> gemerkt;
    std::vector<const TBelegung*> vorher;
    for (TAktiveJahrgangsdaten* jahrgangsdaten : *FJahrgangsdaten) {
        ReadIfEmpty(*jahrgangsdaten->Belegungen());
        for (TBelegung* belegung : *jahrgangsdaten->Belegungen()) {
            // Noted before any test, so enrolments with a course and deleted ones are included.
            // The last loop recognises new enrolments solely by their absence from this list.
            vorher.push_back(belegung);
            if (!belegung->GetKursbezeichnung().isEmpty())
                continue;
            // An enrolment that was already deleted contributes no marks, so a mark given up
            // earlier does not come back.
            if (!belegung->Deleted())
                for (int halbjahr = belegung->Von(); halbjahr <= belegung->Bis(); ++halbjahr)
                    if (belegung->Bewertung(halbjahr - 1).IsSet())
                        gemerkt.push_back(
                            {jahrgangsdaten, belegung->FachId(), halbjahr, belegung->Bewertung(halbjahr - 1)});
            belegung->SetDeleted(true);
        }
    }
    // Has to follow the marking: the rules add what is missing, and the old enrolments without a
    // course must count as deleted by then.
    FFachVorgaben->Durchsetzen();
    if (gemerkt.empty())
        return;
    for (TAktiveJahrgangsdaten* jahrgangsdaten : *FJahrgangsdaten)
        for (TBelegung* belegung : *jahrgangsdaten->Belegungen()) {
            // Existing enrolments keep their marks untouched; only those made by the rules are
            // filled.
            if (std::find(vorher.begin(), vorher.end(), belegung) != vorher.end())
                continue;
            // A new enrolment running from half-year 1 to 2 looks for a noted mark for each of
            // them. If only half-year 2 had one, it is set at index 1 and index 0 stays as the
            // rules left it. Record, subject and half-year must all match, and the first match
            // wins.
            for (int halbjahr = belegung->Von(); halbjahr <= belegung->Bis(); ++halbjahr)
                for (const TGemerkteBewertung& merk : gemerkt)
                    if (merk.Jahrgangsdaten == jahrgangsdaten && merk.FachId == belegung->FachId() &&
                        merk.Halbjahr == halbjahr) {
                        belegung->SetBewertung(halbjahr - 1, merk.Bewertung);
                        break;
                    }
        }
}

void TGruppe::FachvorgabenUebernehmen(TGruppe& quelle) {
    ReadIfEmpty(*quelle.FachVorgaben());
    const TLogger logger = TLogger::Get(QStringLiteral("ObjectModel"));
    for (const TFachVorgabe* vorgabe : *quelle.FachVorgaben()) {
        // The test runs against the list as it grows, so rules copied earlier in this loop are
        // taken into account as well.
        if (vorgabe->Deleted() || FFachVorgaben->BeinhaltenFachVorgabe(*vorgabe))
            continue;
        std::unique_ptr<TFachVorgabe> kopie = vorgabe->Clone();
        // The copy has to be saved as a new rule of this group and not as a change to the rule of
        // the source.
        ForceAsCreate(*kopie);
        FFachVorgaben->Add(std::move(kopie));
        if (logger.IsDebugEnabled()) {
            const TFach* fach = vorgabe->GetFach();
            logger.Debug(QStringLiteral("Versetzung: Fachvorgabe \"%1\" zur Gruppe \"%2\" hinzugefügt.")
                             .arg(fach ? fach->Bezeichnung() : QStringLiteral("<unbekanntes Fach>"), FBezeichnung));
        }
    }
}

// Uses no data of the group it is called on: the records may come from several groups, and the
// target is passed in.
void TGruppe::Versetzung(TJahrgangsdatenListe& jahrgangsdaten, TGruppe& ziel, TJahrgangsdatenStatus lStatus,
                         TVersetzungsOptionen AOptionen, int cJahrgangsstufeBeiKombi) {
    ReadIfIncomplete(ziel);
    const TLogger logger = TLogger::Get(QStringLiteral("ObjectModel"));
    // The enrolments the records take along, read per source group in one statement, not one per pupil.
    if (AOptionen.Enthaelt(voBelegungenKursUebernehmen) || AOptionen.Enthaelt(voBelegungenOhneKursUebernehmen)) {
        // Each source list is collected once. Fifty pupils from two groups lead to two reads.
        // Records whose owner is not such a list are passed over here.
        std::vector<TAktiveJahrgangsdatenListe*> quellen;
        for (TJahrgangsdaten* quelle : jahrgangsdaten)
            if (auto* liste = qobject_cast<TAktiveJahrgangsdatenListe*>(quelle->Owner()))
                if (std::find(quellen.begin(), quellen.end(), liste) == quellen.end())
                    quellen.push_back(liste);
        for (TAktiveJahrgangsdatenListe* liste : quellen)
            liste->BelegungenLesen();
    }
    for (TJahrgangsdaten* quelle : jahrgangsdaten) {
        ReadIfIncomplete(*quelle);
        std::unique_ptr<TAktiveJahrgangsdaten> neu =
            TAktiveJahrgangsdaten::JahrgangsdatenVersetzen(*quelle, ziel, lStatus, AOptionen);
        if (AOptionen.Enthaelt(voJahrgangsstufeBeiKombiSetzen))
            neu->SetJahrgangsstufeKombi(cJahrgangsstufeBeiKombi);
        // neu is empty after the move, so the address is kept for the handler below.
        TAktiveJahrgangsdaten* hinzugefuegt = neu.get();
        try {
            ziel.Jahrgangsdaten()->Add(std::move(neu), true);
        } catch (...) {
            // The record that failed goes; the ones added before it stay.
            ziel.Jahrgangsdaten()->Remove(hinzugefuegt);
            // Passed on so that the caller learns the move stopped part way; the records after the
            // failed one are not tried.
            throw;
        }
        if (logger.IsDebugEnabled())
            logger.Debug(QStringLiteral("Versetzung: Jahrgangsdaten für Schüler \"%1\" der Gruppe \"%2\" hinzugefügt.")
                             .arg(quelle->Caption(), ziel.Bezeichnung()));
    }
}

std::unique_ptr<TGruppe> TGruppe::Versetzung(TJahrgangsdatenListe& jahrgangsdaten, TSchulgliederung& ziel,
                                             const QString& ABezeichnung, TJahrgangsdatenStatus lStatus,
                                             int AJahrgangsstufe, bool AGanztagsunterricht, bool AEingangsstufe,
                                             bool AIntegrationsklasse, bool ASprachlernklasse, bool AKombiKlasse,
                                             TVersetzungsOptionen AOptionen, int cJahrgangsstufeBeiKombi) {
    // The branch is given at creation because InitialisiereKlassenverbandart below looks it up
    // through the parent.
    std::unique_ptr<TGruppe> neu = CreateNew<TGruppe>(&ziel);
    neu->SetBezeichnung(ABezeichnung);
    neu->SetJahrgangsstufe(AJahrgangsstufe);
    neu->SetGanztagsunterricht(AGanztagsunterricht);
    neu->SetEingangsstufe(AEingangsstufe);
    neu->SetIntegrationsklasse(AIntegrationsklasse);
    neu->SetSprachlernklasse(ASprachlernklasse);
    neu->SetKombiklasse(AKombiKlasse);
    // Takes effect because the group is still in state posCreate; with a branch that is not loaded
    // the default kvaSEK1 remains.
    neu->InitialisiereKlassenverbandart();
    if (AOptionen.Enthaelt(voLehrkraftUebernehmen)) {
        // Copying the identifiers directly avoids a look-up, so the teacher list need not be read.
        neu->FLehrer1Id = FLehrer1Id;
        neu->FLehrer2Id = FLehrer2Id;
    }
    // The rules have to be in place before the records move, because adding a record enforces the
    // subject rules of the target.
    if (AOptionen.Enthaelt(voFaechervorgabenInNeueGruppeUebernehmen))
        neu->FachvorgabenUebernehmen(*this);
    // If this throws, neu and the records already added to it are freed, and the caller receives
    // no partly filled group.
    Versetzung(jahrgangsdaten, *neu, lStatus, AOptionen, cJahrgangsstufeBeiKombi);
    return neu;
}

void TGruppe::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // The cast is unchecked, so source has to be a TGruppe.
    const auto& quelle = static_cast<const TGruppe&>(source);
    // Identifiers are copied as they are, without resolving teachers or site through the
    // application's lists.
    FLehrer1Id = quelle.FLehrer1Id;
    FLehrer2Id = quelle.FLehrer2Id;
    FStandortID = quelle.FStandortID;
    FElternschaften->Assign(*quelle.FElternschaften);
    FKlassenkonferenzteilnahmen->Assign(*quelle.FKlassenkonferenzteilnahmen);
    FFachVorgaben->Assign(*quelle.FFachVorgaben);
    // A flat copy leaves the target's year records as they were. The class-speaker list is not
    // assigned here in either case.
    if (!IsAssignFlat())
        FJahrgangsdaten->Assign(*quelle.FJahrgangsdaten);
}
