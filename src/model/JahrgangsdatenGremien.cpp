/*
 * Carries the committee memberships of a pupil and the pupil's guardians through a promotion: it
 * closes them in the group and branch being left, takes them over into the ones being entered, and
 * saves the touched objects together. One object works for one record and one pupil; the record
 * supplies the end date and, through its group, the branch. The methods that set end dates work on
 * the lists of the record's own group and branch, so the record must already carry its end date.
 * Most take-overs receive the source list as an argument and find the target through the record.
 * Persons and groups are matched by identifier, and lists are read when first needed. The options
 * decide in each step whether anything happens, and SpeichernNachVersetzung is given the changed
 * objects at the end.
 */
#include "model/JahrgangsdatenGremien.h"

#include "base/Exception.h"
#include "base/Log.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/Fach.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/ModelExceptions.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "model/Verantwortlicher.h"

#include <algorithm>
#include <vector>

namespace {

TLogger Log() {
    return TLogger::Get(QStringLiteral("ObjectModel"));
}

// The callers have already put the text together by then, so the level check spares the logging
// call, not the building of the string.
void Debug(const QString& text) {
    TLogger logger = Log();
    if (logger.IsDebugEnabled())
        logger.Debug(text);
}

// Compares identifiers, not addresses, because the same person can exist as several objects, such
// as the group's own copy of a pupil. A missing person on either side gives false, so a membership
// without a person matches nobody.
bool GleichePerson(const TPerson* a, const TPerson* b) {
    return a && b && a->OID() == b->OID();
}

// The items as they are now: the walks below add to lists that may be the walked one.
template <class TListe> auto Schnappschuss(const TListe& liste) {
    // Holds the list's pointers, not copies of the items: changes made through the snapshot reach
    // the real memberships, and the items still belong to the list. Items added to the list later
    // do not appear in it.
    std::vector<decltype(*liste.begin())> items;
    for (auto* item : liste)
        items.push_back(item);
    return items;
}

// Memberships in the group end when the option asks for it and the pupil moves neither into the
// next school year nor within the same group.
bool EndDatumGremien(TVersetzungsOptionen o) {
    return o.Enthaelt(voEndDatumBeiGremienSetzen) && !o.Enthaelt(voZielNaechstesSchuljahr) &&
           !o.Enthaelt(voZielGleicheGruppe);
}

// Branch bodies need one condition more than group bodies. With voEndDatumBeiGremienSetzen and
// voZielGleicheSchulgliederung set, the class conference and the group's parent body get an end
// date, while school board, overall conference, subject conferences and the branch's parent body
// stay open.
bool EndDatumGliederung(TVersetzungsOptionen o) {
    return EndDatumGremien(o) && !o.Enthaelt(voZielGleicheSchulgliederung);
}

// A new group object that stands for the existing group: its identifier only, clean, so that a membership naming
// it writes nothing but the identifier.
std::unique_ptr<TGruppe> GruppenReferenz(const TGruppe& gruppe) {
    auto referenz = std::make_unique<TGruppe>();
    referenz->OID() = gruppe.OID();
    referenz->SetObjectState(posClean);
    return referenz;
}

// For the log lines of bodies in which both the pupil and the guardians can sit; the parent bodies
// name the guardians alone.
const QString cUndVerantwortliche = QStringLiteral(" und seiner Verantwortlichen");

} // namespace

// Record and pupil are held by reference and must outlive this object. Nothing compares the two,
// so the caller has to pass the pupil to whom the record belongs.
TJahrgangsdatenGremien::TJahrgangsdatenGremien(TAktiveJahrgangsdaten& jahrgangsdaten, TSchueler& schueler)
    : FJahrgangsdaten(jahrgangsdaten), FSchueler(schueler) {}

// Asks the record on every call, so a group assigned later takes effect at once. A missing group
// ends the step with an exception, which is why the callers use the result without a null test.
TGruppe& TJahrgangsdatenGremien::Gruppe() const {
    TGruppe* gruppe = FJahrgangsdaten.GetGruppe();
    if (!gruppe)
        throw Exception(QStringLiteral("Die Gruppe der Jahrgangsdaten ist nil."));
    return *gruppe;
}

// Goes through the group, so a missing group is reported before a missing branch.
TSchulgliederung& TJahrgangsdatenGremien::Schulgliederung() const {
    TSchulgliederung* gliederung = Gruppe().GetSchulgliederung();
    if (!gliederung)
        throw Exception(QStringLiteral("Das Schulgliederung der Jahrgangsdaten ist nil."));
    return *gliederung;
}

void TJahrgangsdatenGremien::LeseVerantwortliche() {
    ReadIfEmpty(*FSchueler.Verantwortliche());
}

// Searches the guardians as they are loaded and does not read them itself: without
// LeseVerantwortliche beforehand, an unread list would match nobody. The result is the object from
// the pupil's own list, not the one passed in; nullptr means the member is not a guardian of this
// pupil.
TVerantwortlicher* TJahrgangsdatenGremien::VerantwortlicherVon(const TPerson* mitglied) const {
    for (const TSchuelerVerantwortlicher* link : *FSchueler.Verantwortliche())
        if (GleichePerson(link->Verantwortlicher(), mitglied))
            return link->Verantwortlicher();
    return nullptr;
}

bool TJahrgangsdatenGremien::IstSchueler(const TPerson* mitglied) const {
    return GleichePerson(&FSchueler, mitglied);
}

// ---------------------------------------------------------------------------------------------------------------
// End dates

bool TJahrgangsdatenGremien::IstOffen(TDateTime bis) const {
    // Open means without an end or ending after the record does. With a record ending on 31 July,
    // a membership until 31 August is shortened and one without an end is closed, while one that
    // ended on 15 March or on 31 July itself keeps its date.
    return bis.IsEmpty() || bis > FJahrgangsdaten.EndDatum();
}

// Changes the memberships in place. Both lists have to be loaded before the walk, the memberships
// to have something to close and the guardians to recognise whose they are. Deleted entries are
// left alone.
void TJahrgangsdatenGremien::BeendeElternschaften(TElternschaftenListe& liste) {
    ReadIfEmpty(liste);
    LeseVerantwortliche();
    for (TElternschaft* elternschaft : liste)
        if (!elternschaft->Deleted() && IstOffen(elternschaft->Bis()) &&
            VerantwortlicherVon(elternschaft->Verantwortlicher()))
            elternschaft->SetBis(FJahrgangsdaten.EndDatum());
}

// Works like BeendeElternschaften, but the pupil can be a member here too, so either the pupil or
// one of the guardians qualifies.
void TJahrgangsdatenGremien::BeendeKonferenz(TKonferenzteilnahmenListe& liste) {
    ReadIfEmpty(liste);
    LeseVerantwortliche();
    for (TKonferenzteilnahme* teilnahme : liste)
        if (!teilnahme->Deleted() && IstOffen(teilnahme->Bis()) &&
            (IstSchueler(teilnahme->Person()) || VerantwortlicherVon(teilnahme->Person())))
            teilnahme->SetBis(FJahrgangsdaten.EndDatum());
}

// Loads the branch itself before one of its lists is requested. The take-overs use
// Schulgliederung() instead and read just the list they need.
TSchulgliederung& TJahrgangsdatenGremien::GelesenesSchulgliederung() const {
    TSchulgliederung& gliederung = Schulgliederung();
    ReadIfEmpty(gliederung);
    return gliederung;
}

void TJahrgangsdatenGremien::GruppenelternschaftenEndDatumSetzen(TVersetzungsOptionen AOptionen) {
    if (!EndDatumGremien(AOptionen))
        return;
    // The group is the record's own, so this has to run on the record being left. The log line
    // below is written even if no membership was open.
    BeendeElternschaften(*Gruppe().Elternschaften());
    Debug(QStringLiteral("Versetzung: Enddatum bei Elternschaften der Verantwortlichen des Schülers ") +
          FSchueler.Caption());
}

void TJahrgangsdatenGremien::KlassenkonferenzEndDatumSetzen(TVersetzungsOptionen AOptionen) {
    if (!EndDatumGremien(AOptionen))
        return;
    // Closes the pupil's own membership along with those of the guardians, under the same
    // condition as the group's parent body.
    BeendeKonferenz(*Gruppe().Klassenkonferenzteilnahmen());
    Debug(QStringLiteral("Versetzung: Enddatum bei Klassenkonferenzteilnahme des Schülers ") + FSchueler.Caption() +
          cUndVerantwortliche);
}

void TJahrgangsdatenGremien::SchulelternschaftenEndDatumSetzen(TVersetzungsOptionen AOptionen) {
    if (!EndDatumGliederung(AOptionen))
        return;
    // Every membership of a guardian in the branch, whatever group it came through.
    BeendeElternschaften(*GelesenesSchulgliederung().Elternschaften());
    Debug(QStringLiteral("Versetzung: Enddatum bei Schulelternschaften  der Verantwortlichen des Schülers ") +
          FSchueler.Caption());
}

void TJahrgangsdatenGremien::SchulvorstandEndDatumSetzen(TVersetzungsOptionen AOptionen) {
    if (!EndDatumGliederung(AOptionen))
        return;
    // Depends on the branch condition, as do the two methods below: a pupil who changes group
    // within the branch stays on the school board.
    BeendeKonferenz(*GelesenesSchulgliederung().GetSchulvorstandteilnahmen());
    Debug(QStringLiteral("Versetzung: Enddatum bei Schulvorstandteilnahmen des Schülers ") + FSchueler.Caption() +
          cUndVerantwortliche);
}

void TJahrgangsdatenGremien::GesamtkonferenzEndDatumSetzen(TVersetzungsOptionen AOptionen) {
    if (!EndDatumGliederung(AOptionen))
        return;
    BeendeKonferenz(*GelesenesSchulgliederung().GetGesamtkonferenzteilnahmen());
    Debug(QStringLiteral("Versetzung: Enddatum bei Gesamtkonferenzteilnahmen des Schülers ") + FSchueler.Caption() +
          cUndVerantwortliche);
}

void TJahrgangsdatenGremien::FachkonferenzenEndDatumSetzen(TVersetzungsOptionen AOptionen) {
    if (!EndDatumGliederung(AOptionen))
        return;
    // The subject is not tested, so a person who sits in the conferences of several subjects gets
    // the end date in each of them.
    BeendeKonferenz(*GelesenesSchulgliederung().GetFachkonferenzteilnahmen());
    Debug(QStringLiteral("Versetzung: Enddatum bei Fachkonferenzteilnahmen des Schülers ") + FSchueler.Caption() +
          cUndVerantwortliche);
}

// ---------------------------------------------------------------------------------------------------------------
// Take-over of the school board and the overall conference

namespace {

// Loading of the school-board and overall-conference take-over: the target list first; false when the source was
// already loaded and no committee option is set.
bool LadeQuelleUndZiel(TtiObject& quelle, TtiObject& ziel, TVersetzungsOptionen o) {
    // If source and target are the same list, this read has already filled it, and the options
    // decide below.
    ReadIfEmpty(ziel);
    // A source read just now is walked even without a committee option. No membership is then
    // taken over, but the walk still raises an exception for one without a person.
    if (ReadIfEmpty(quelle)) {
        return true;
    }
    // One of the two options is enough to go on; whether pupil or guardians are really taken over
    // is tested for each membership.
    return o.Enthaelt(voSchuelerGremien) || o.Enthaelt(voVerantwortlichenGremien);
}

// The general option for functions and the one for committees must both be set. With
// voSchuelerGremien alone the lists are loaded and walked, but nothing of the pupil's is taken
// over.
bool SchuelerGremien(TVersetzungsOptionen o) {
    return o.Enthaelt(voSchuelerfunktionenUebernehmen) && o.Enthaelt(voSchuelerGremien);
}

bool VerantwortlichenGremien(TVersetzungsOptionen o) {
    return o.Enthaelt(voVerantwortlichenfunktionenUebernehmen) && o.Enthaelt(voVerantwortlichenGremien);
}

} // namespace

// Shared path of the school board and the overall conference, which differ in their lists and
// texts. A pupil staying in the branch keeps the membership and just gets the new group; a pupil
// changing branch gets a copy in the target. Guardians' memberships are copied in both cases.
template <class TListe>
void TJahrgangsdatenGremien::BranchKonferenzUebernehmen(TListe& quelle, TListe& ziel, TVersetzungsOptionen o,
                                                        const TBranchTexte& texte) {
    if (!LadeQuelleUndZiel(quelle, ziel, o))
        return;
    // One reference serves all memberships of this run and lives until the method returns.
    const std::unique_ptr<TGruppe> referenz = GruppenReferenz(Gruppe());
    // Adds a copy naming the record's group; a person already in the target is dropped.
    const auto kopieHinzufuegen = [&](const auto& teilnahme, const QString& wer, const QString& schonDa) {
        auto kopie = teilnahme.Clone();
        // The clone has to count as a new object, so that it is saved as a membership of its own
        // beside the one it came from.
        ForceAsCreate(*kopie);
        kopie->SetGruppeID(referenz.get());
        // The success line stands after Add, so it is written only for a copy that was accepted.
        // Any exception other than EPersonBereitsInKonferenz leaves the method and ends the
        // take-over.
        try {
            ziel.Add(std::move(kopie));
            Debug(wer + QStringLiteral(" übertragen."));
        } catch (const EPersonBereitsInKonferenz&) {
            Debug(wer + schonDa);
        }
    };
    // Since the snapshot is taken first, a copy added during the walk is not visited and copied
    // again.
    for (auto* teilnahme : Schnappschuss(quelle)) {
        // Tested before the person, so a deleted membership that has lost its person does not stop
        // the promotion.
        if (teilnahme->Deleted())
            continue;
        // Stops the whole take-over. Memberships handled earlier in the walk keep their changes in
        // memory.
        if (!teilnahme->Person())
            throw Exception(texte.OhnePerson);
        if (SchuelerGremien(o) && IstSchueler(teilnahme->Person())) {
            const QString wer = texte.Schueler + FSchueler.Caption();
            // Within the branch the pupil is already a member, so the existing entry is pointed to
            // the new group instead of being copied.
            if (o.Enthaelt(voZielGleicheSchulgliederung)) {
                teilnahme->SetGruppeID(referenz.get());
                Debug(wer + QStringLiteral(" Gruppe angepasst."));
            } else {
                kopieHinzufuegen(*teilnahme, wer, texte.SchuelerSchonDa);
            }
        }
        if (VerantwortlichenGremien(o)) {
            LeseVerantwortliche();
            for (const TSchuelerVerantwortlicher* link : *FSchueler.Verantwortliche())
                if (GleichePerson(link->Verantwortlicher(), teilnahme->Person()))
                    kopieHinzufuegen(*teilnahme, texte.Verantwortlicher + link->Verantwortlicher()->Caption(),
                                     texte.VerantwortlicherSchonDa);
        }
    }
}

void TJahrgangsdatenGremien::SchulvorstandteilnahmenUebernehmen(TSchulvorstandTeilnahmenListe& ASchulvorstandteilnahmen,
                                                                TVersetzungsOptionen AOptionen) {
    // The texts are assigned by position: missing person, start of the pupil's line, start of the
    // guardian's line, then the endings for a pupil and for a guardian who is already a member. A
    // reordering of the fields of TBranchTexte has to be repeated here and in the method below.
    static const TBranchTexte texte{
        QStringLiteral("Ein Teilnehmer wurde aus dem Schulvorstand der Schulgliederung gelöscht."),
        QStringLiteral("Versetzung: Mitgliedschaft im Schulvorstand für Schüler "),
        QStringLiteral("Versetzung: Mitgliedschaft im Schulvorstand für Verantwortlichen "),
        QStringLiteral(" verworfen. Der Schüler ist bereits Mitglied."),
        QStringLiteral(" verworfen. Der Verantwortlichen ist bereits Mitglied.")};
    // The argument is the source; the target is the list of the branch to which the record's group
    // belongs, so the record must already be the one in the new group.
    BranchKonferenzUebernehmen(ASchulvorstandteilnahmen, *Schulgliederung().GetSchulvorstandteilnahmen(), AOptionen,
                               texte);
}

void TJahrgangsdatenGremien::GesamtkonferenzteilnahmenUebernehmen(
    TGesamtkonferenzTeilnahmenListe& AGesamtkonferenzteilnahmen, TVersetzungsOptionen AOptionen) {
    static const TBranchTexte texte{
        QStringLiteral("Ein Teilnehmer wurde aus der Gesamtkonferenz des Schulgliederungs gelöscht."),
        QStringLiteral("Versetzung: Gesamtkonferenzteilnahme für Schüler "),
        QStringLiteral("Versetzung: Gesamtkonferenzteilnahme für Verantwortlichen "),
        QStringLiteral(" verworfen, weil der Schüler bereits teilnimmt."),
        QStringLiteral(" verworfen, weil der Verantwortliche bereits teilnimmt.")};
    BranchKonferenzUebernehmen(AGesamtkonferenzteilnahmen, *Schulgliederung().GetGesamtkonferenzteilnahmen(), AOptionen,
                               texte);
}

// ---------------------------------------------------------------------------------------------------------------
// Take-over of the subject conferences

void TJahrgangsdatenGremien::FachkonferenzteilnahmenUebernehmen(TFachkonferenzteilnahmenListe& AFachkonferenzteilnahmen,
                                                                TGruppe& AQuellGruppe, TVersetzungsOptionen AOptionen) {
    // Resolved first, so a missing group or branch raises its exception before anything is read.
    TFachkonferenzteilnahmenListe& ziel = *Schulgliederung().GetFachkonferenzteilnahmen();
    ReadIfEmpty(AFachkonferenzteilnahmen);
    // Here it is the target that counts: if it was already loaded and no committee option is set,
    // there is nothing to do. The source has been read by then in either case.
    if (!ReadIfEmpty(ziel) && !AOptionen.Enthaelt(voSchuelerGremien) && !AOptionen.Enthaelt(voVerantwortlichenGremien))
        return;
    const std::unique_ptr<TGruppe> referenz = GruppenReferenz(Gruppe());
    const auto fachText = [](const TFachkonferenzteilnahme& t) {
        // A membership may have no subject; the log text then ends without a name.
        const TFach* fach = t.GetFach();
        return QStringLiteral("Versetzung: Fachkonferenzteilnahme für Fach ") + (fach ? fach->Caption() : QString());
    };
    // Every failure while adding a copy drops the copy.
    const auto kopieHinzufuegen = [&](const TFachkonferenzteilnahme& teilnahme, const QString& wer) {
        // Cloning, preparing and adding all lie inside the try, so one membership that cannot be
        // copied does not keep the others from being taken over.
        try {
            auto kopie = teilnahme.Clone();
            ForceAsCreate(*kopie);
            kopie->SetGruppeID(referenz.get());
            ziel.Add(std::move(kopie));
            Debug(wer + QStringLiteral(" übertragen."));
        } catch (const std::exception&) {
        }
    };
    // Changes the existing membership instead of adding one. A refusal because the person already
    // sits in the conference is logged and the walk goes on; unlike with the copies, other
    // exceptions leave the method.
    const auto gruppeAnpassen = [&](TFachkonferenzteilnahme& teilnahme, const QString& verworfen) {
        try {
            teilnahme.SetGruppeID(referenz.get());
        } catch (const EPersonBereitsInKonferenz& e) {
            Debug(verworfen + e.Message());
        }
    };
    for (TFachkonferenzteilnahme* teilnahme : Schnappschuss(AFachkonferenzteilnahmen)) {
        if (teilnahme->Deleted())
            continue;
        if (!teilnahme->Person())
            throw Exception(
                QStringLiteral("Ein Teilnehmer wurde aus der Fachkonferenz des Schulgliederungs gelöscht."));
        if (SchuelerGremien(AOptionen) && IstSchueler(teilnahme->Person())) {
            // The pupil's membership gets the new group whatever group it named before; the source
            // group is compared for guardians only.
            if (AOptionen.Enthaelt(voZielGleicheSchulgliederung))
                gruppeAnpassen(*teilnahme,
                               QStringLiteral("Versetzung: Fachkonferenzteilnahme eines Schülers verworfen. "));
            else
                kopieHinzufuegen(*teilnahme,
                                 fachText(*teilnahme) + QStringLiteral(" für Schüler ") + FSchueler.Caption());
        }
        if (VerantwortlichenGremien(AOptionen)) {
            LeseVerantwortliche();
            // A guardian may sit in the conference through another group, for instance that of a
            // sibling. If the pupil leaves 8a within the branch, a membership naming 8a is changed
            // to the new group. One naming 7b, or no group, is left as it is, and a copy with the
            // new group is tried instead.
            for (const TSchuelerVerantwortlicher* link : *FSchueler.Verantwortliche()) {
                if (!GleichePerson(link->Verantwortlicher(), teilnahme->Person()))
                    continue;
                // The group through which the member came, compared by identifier.
                if (AOptionen.Enthaelt(voZielGleicheSchulgliederung) && teilnahme->GruppeID() &&
                    teilnahme->GruppeID()->OID() == AQuellGruppe.OID())
                    gruppeAnpassen(
                        *teilnahme,
                        QStringLiteral("Versetzung: Fachkonferenzteilnahme eines Verantwortlichen verworfen. "));
                else
                    kopieHinzufuegen(*teilnahme, fachText(*teilnahme) + QStringLiteral(" für Verantwortlichen ") +
                                                     link->Verantwortlicher()->Caption());
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Take-over of the class conference

void TJahrgangsdatenGremien::KlassenKonferenzTeilnahmenUebernehmen(TGruppe& aGruppe,
                                                                   TKlassenkonferenzTeilnahmenListe& aKlassenkonferenz,
                                                                   const TJahrgangsdaten& AJGDatenSource,
                                                                   TVersetzungsOptionen AOptionen) {
    Q_UNUSED(AJGDatenSource);
    ReadIfEmpty(aKlassenkonferenz);
    // The roles of the arguments differ from the methods above: the list passed in is the target,
    // and the source is the conference of the group passed in.
    TKlassenkonferenzTeilnahmenListe& quelle = *aGruppe.Klassenkonferenzteilnahmen();
    // An unread source list would hide every membership.
    ReadIfEmpty(quelle);
    // The old function comes along; a failure there is dropped.
    const auto funktionUebernehmen = [](TKonferenzteilnahme* neu, const TKonferenzteilnahme& alt) {
        // The membership has already been added at this point, so a failure costs the function,
        // not the membership.
        try {
            neu->SetFunktion(alt.Funktion());
        } catch (const std::exception&) {
        }
    };
    if (AOptionen.Enthaelt(voKlassenkonferenzteilnahmenSchuelerUebernehmen)) {
        // The old membership serves as proof and as the source of the function. The new one is
        // created by AddPerson rather than cloned, so this code carries over neither the old dates
        // nor the old group. NimmtTeil is asked first to avoid adding the pupil twice.
        const TKonferenzteilnahme* alt = quelle.Finde(&FSchueler);
        if (alt && !aKlassenkonferenz.NimmtTeil(&FSchueler))
            funktionUebernehmen(aKlassenkonferenz.AddPerson(FSchueler), *alt);
    }
    if (AOptionen.Enthaelt(voKlassenkonferenzteilnahmenVerantwortlicheUebernehmen)) {
        LeseVerantwortliche();
        for (const TSchuelerVerantwortlicher* link : *FSchueler.Verantwortliche()) {
            const TVerantwortlicher* verantwortlicher = link->Verantwortlicher();
            // A link can be without its guardian; it is passed over, as there is nobody to look
            // up.
            if (!verantwortlicher)
                continue;
            const TKonferenzteilnahme* alt = quelle.Finde(verantwortlicher);
            // Both tests come before the clone, so a guardian is copied only when a membership
            // will really be added.
            if (!alt || aKlassenkonferenz.NimmtTeil(verantwortlicher))
                continue;
            // The membership's copy of the guardian is clean throughout (AddPerson), contacts included, so saving
            // the membership never writes the guardian's contacts again.
            std::unique_ptr<TVerantwortlicher> kopie = verantwortlicher->Clone();
            funktionUebernehmen(aKlassenkonferenz.AddPerson(*kopie), *alt);
        }
    }
    // The source list carries the end dates the promotion set on it; it is written with the promotion's own save
    // (SpeichernNachVersetzung), in the same transaction as the new memberships, not on its own.
}

// ---------------------------------------------------------------------------------------------------------------
// Take-over of the parent bodies

void TJahrgangsdatenGremien::GruppenelternschaftenUebernehmen(TGruppenelternschaftenListe& AElternschaftenListe,
                                                              const TJahrgangsdaten& AJGDatenSource,
                                                              TVersetzungsOptionen AOptionen) {
    Q_UNUSED(AJGDatenSource);
    // Both options are required, and the test comes before the group is resolved, so without them
    // a missing group raises nothing.
    if (!AOptionen.Enthaelt(voVerantwortlichenfunktionenUebernehmen) ||
        !AOptionen.Enthaelt(voElternschaftenUebernehmen))
        return;
    TGruppenelternschaftenListe& ziel = *Gruppe().Elternschaften();
    ReadIfEmpty(ziel);
    // The source list is walked as it stands and is not read here; the caller must have loaded it,
    // or nothing is taken over.
    for (const TGruppenelternschaft* elternschaft : Schnappschuss(AElternschaftenListe)) {
        if (elternschaft->Deleted())
            continue;
        LeseVerantwortliche();
        const TVerantwortlicher* verantwortlicher = VerantwortlicherVon(elternschaft->Verantwortlicher());
        // Passes over members who are not this pupil's guardians and guardians already in the
        // target. The catch below remains for a refusal by Add itself.
        if (!verantwortlicher || ziel.Finde(verantwortlicher))
            continue;
        std::unique_ptr<TGruppenelternschaft> kopie = elternschaft->Clone();
        ForceAsCreate(*kopie);
        // The dates belong to the term in the old group. An end date set by
        // GruppenelternschaftenEndDatumSetzen would otherwise come along and close the new
        // membership from the start.
        kopie->SetVon(TDateTime());
        kopie->SetBis(TDateTime());
        try {
            ziel.Add(std::move(kopie));
            Debug(QStringLiteral("Gruppenelternschaft ") + verantwortlicher->Caption() +
                  QStringLiteral(" übertragen."));
        } catch (const EPersonBereitsInKonferenz& e) {
            Debug(QStringLiteral("Versetzung: Gruppenelternschaft für ") + e.PersonName() +
                  QStringLiteral(" verworfen. Der Verantwortliche ist bereits Mitglied."));
        }
    }
}

void TJahrgangsdatenGremien::SchulelternschaftenUebernehmen(TSchulelternschaftenListe& AQuellElternschaftenListe,
                                                            TGruppe& AQuellGruppe) {
    // There is no options argument, so the decision whether to take over lies with the caller. As
    // with the group's parent body, the caller also has to load the source list.
    TSchulelternschaftenListe& ziel = *Schulgliederung().Elternschaften();
    ReadIfEmpty(ziel);
    const std::unique_ptr<TGruppe> referenz = GruppenReferenz(Gruppe());
    for (const TSchulelternschaft* elternschaft : Schnappschuss(AQuellElternschaftenListe)) {
        if (elternschaft->Deleted())
            continue;
        LeseVerantwortliche();
        const TVerantwortlicher* verantwortlicher = VerantwortlicherVon(elternschaft->Verantwortlicher());
        // Only memberships held through the source group move along. With 8a as the source, a
        // guardian's membership through 7b stays where it is and yields no copy. The test for a
        // missing group must stand before the comparison, which dereferences it.
        if (!verantwortlicher || !elternschaft->GruppeID() || elternschaft->GruppeID()->OID() != AQuellGruppe.OID() ||
            ziel.Finde(verantwortlicher))
            continue;
        std::unique_ptr<TSchulelternschaft> kopie = elternschaft->Clone();
        ForceAsCreate(*kopie);
        // Both dates start empty, as for the group's parent body, and the copy names the new group
        // instead of the one through which the original came.
        kopie->SetVon(TDateTime());
        kopie->SetBis(TDateTime());
        kopie->SetGruppeID(referenz.get());
        try {
            ziel.Add(std::move(kopie));
            Debug(QStringLiteral("Schulelternschaft ") + verantwortlicher->Caption() + QStringLiteral(" übertragen."));
        } catch (const EPersonBereitsInKonferenz& e) {
            Debug(QStringLiteral("Versetzung: Schulelternschaft für ") + e.PersonName() +
                  QStringLiteral(" verworfen. Der Verantwortliche ist bereits Mitglied."));
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Saves

void TJahrgangsdatenGremien::SpeichernNachVersetzung(std::initializer_list<TtiObject*> objekte) {
    // Callers may pass nullptr or the same object twice, for example when source and target are
    // one list. Each object goes into the save once, in the order of its first appearance: A,
    // nullptr, B, A becomes A, B.
    std::vector<TtiObject*> lauf;
    for (TtiObject* objekt : objekte)
        if (objekt && std::find(lauf.begin(), lauf.end(), objekt) == lauf.end())
            lauf.push_back(objekt);
    try {
        // All objects go into a single call, so that closed and new memberships are stored
        // together.
        TBaseObject::Save(lauf);
    } catch (const std::exception& e) {
        QStringList namen;
        // Both values are passed to one arg call, so a percent sign followed by a digit in a
        // caption is not taken for a placeholder. The same holds for the error text below.
        for (const TtiObject* objekt : lauf)
            namen << QStringLiteral("%1 \"%2\"").arg(objekt->ClassName(), objekt->Caption());
        Log().Error(QStringLiteral("Versetzung: %1 wurden nicht gespeichert: %2")
                        .arg(namen.join(QStringLiteral(", ")), ExceptionText(e)));
        // Passes on the original exception with its type after logging, so the caller learns that
        // the promotion was not stored. The objects keep their changes in memory; nothing is
        // reverted here.
        throw;
    }
}
