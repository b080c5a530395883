#pragma once
// TJahrgangsdatenGremien: what a promotion does to the committee memberships and parent bodies of one pupil. The
// end-date operations run on the pupil's old year record (after its EndDatum is set) and end the memberships that
// hang on the old group or branch; the take-over operations run on the new record and carry the memberships the
// options ask for into the new group and branch. The object works on a year record of a group and on the pupil
// that record shows; it holds neither (the caller keeps both alive while it runs).
//
// Nothing here saves, except the take-over of the class conference, which saves the source group's class
// conference at once (its end dates included); everything else is written by the caller's saves (SpeichernNach-
// Versetzung). Each save that fails reaches the caller as its exception.
#include "base/DateTime.h"
#include "model/VersetzungsOptionen.h"

#include <QtCore/QString>
#include <initializer_list>
#include <memory>

class TAktiveJahrgangsdaten;
class TElternschaftenListe;
class TFachkonferenzteilnahmenListe;
class TGesamtkonferenzTeilnahmenListe;
class TGruppe;
class TGruppenelternschaftenListe;
class TJahrgangsdaten;
class TKlassenkonferenzTeilnahmenListe;
class TKonferenzteilnahmenListe;
class TPerson;
class TSchueler;
class TSchulelternschaftenListe;
class TSchulgliederung;
class TSchulvorstandTeilnahmenListe;
class TtiObject;
class TVerantwortlicher;

class TJahrgangsdatenGremien {
public:
    // The record (its group, branch and EndDatum) and the pupil it shows.
    TJahrgangsdatenGremien(TAktiveJahrgangsdaten& jahrgangsdaten, TSchueler& schueler);

    // End dates, on the old record: each sets Bis := the record's EndDatum on the memberships of the pupil (and of
    // its guardians) that are not deleted and are open at that date (Bis 0 or later). Only with
    // voEndDatumBeiGremienSetzen and neither voZielNaechstesSchuljahr nor voZielGleicheGruppe; the branch ones
    // also not with voZielGleicheSchulgliederung. Unread lists are read first.
    void GruppenelternschaftenEndDatumSetzen(TVersetzungsOptionen AOptionen);
    void KlassenkonferenzEndDatumSetzen(TVersetzungsOptionen AOptionen);
    void SchulelternschaftenEndDatumSetzen(TVersetzungsOptionen AOptionen);
    void SchulvorstandEndDatumSetzen(TVersetzungsOptionen AOptionen);
    void GesamtkonferenzEndDatumSetzen(TVersetzungsOptionen AOptionen);
    void FachkonferenzenEndDatumSetzen(TVersetzungsOptionen AOptionen);

    // Take-over, on the new record, from the source branch's lists into the record's branch: the pupil's
    // memberships with voSchuelerfunktionenUebernehmen and voSchuelerGremien (in the same branch the existing
    // membership just names the new group), the guardians' with voVerantwortlichenfunktionenUebernehmen and
    // voVerantwortlichenGremien, each as a new membership naming the record's group. A person already in the
    // target is dropped with a debug line; a source membership without person raises Exception "Ein Teilnehmer
    // wurde aus dem Schulvorstand der Schulgliederung gelöscht." (the overall and the subject conference alike).
    void GesamtkonferenzteilnahmenUebernehmen(TGesamtkonferenzTeilnahmenListe& AGesamtkonferenzteilnahmen,
                                              TVersetzungsOptionen AOptionen);
    void SchulvorstandteilnahmenUebernehmen(TSchulvorstandTeilnahmenListe& ASchulvorstandteilnahmen,
                                            TVersetzungsOptionen AOptionen);
    // As above; in the same branch a guardian's membership that came through the source group names the new group
    // instead of being copied. Failures while adding a copy drop that copy.
    void FachkonferenzteilnahmenUebernehmen(TFachkonferenzteilnahmenListe& AFachkonferenzteilnahmen,
                                            TGruppe& AQuellGruppe, TVersetzungsOptionen AOptionen);
    // The pupil (voKlassenkonferenzteilnahmenSchuelerUebernehmen) and the guardians
    // (voKlassenkonferenzteilnahmenVerantwortlicheUebernehmen) who sit in the source group's class conference and
    // not yet in the target list join the target with their old function. The source group's class conference,
    // with the end dates the promotion set on it, is written with the promotion's save (SpeichernNachVersetzung),
    // so that it and the new memberships are stored together or not at all.
    void KlassenKonferenzTeilnahmenUebernehmen(TGruppe& aGruppe, TKlassenkonferenzTeilnahmenListe& aKlassenkonferenz,
                                               const TJahrgangsdaten& AJGDatenSource, TVersetzungsOptionen AOptionen);
    // With voVerantwortlichenfunktionenUebernehmen and voElternschaftenUebernehmen: the guardians' memberships of
    // the source group's parent body join the record's group's body as new memberships without dates; a guardian
    // already there is skipped.
    void GruppenelternschaftenUebernehmen(TGruppenelternschaftenListe& AElternschaftenListe,
                                          const TJahrgangsdaten& AJGDatenSource, TVersetzungsOptionen AOptionen);
    // The guardians' memberships of the source branch's council that came through the source group join the
    // record's branch's council, naming the record's group. The caller checks the options as for the group body.
    void SchulelternschaftenUebernehmen(TSchulelternschaftenListe& AQuellElternschaftenListe, TGruppe& AQuellGruppe);

    // The save of a promotion: the objects given (in this order: the source group's class conference, the target
    // group, the target and the source branch, the source group; nullptr and repeats skipped) are written in one
    // save run, in one transaction (TBaseObject::Save over several objects). A failure is logged with the objects'
    // captions and passes on as it was raised; nothing of the run is written and every object keeps its state and
    // its changes, so the caller discards them by reading the school year again rather than saving any of these
    // objects on its own, which would write part of the promotion.
    static void SpeichernNachVersetzung(std::initializer_list<TtiObject*> objekte);

private:
    // The texts of the school-board and the overall-conference take-over.
    struct TBranchTexte {
        QString OhnePerson;
        QString Schueler;
        QString Verantwortlicher;
        QString SchuelerSchonDa;
        QString VerantwortlicherSchonDa;
    };
    template <class TListe>
    void BranchKonferenzUebernehmen(TListe& quelle, TListe& ziel, TVersetzungsOptionen o, const TBranchTexte& texte);

    TGruppe& Gruppe() const;
    TSchulgliederung& Schulgliederung() const;
    // The pupil's guardian links read when still unread.
    void LeseVerantwortliche();
    // The guardian of one of the pupil's links that is the member; nullptr when none is.
    TVerantwortlicher* VerantwortlicherVon(const TPerson* mitglied) const;
    bool IstSchueler(const TPerson* mitglied) const;
    // Bis is 0 or after the record's end date.
    bool IstOffen(TDateTime bis) const;
    TSchulgliederung& GelesenesSchulgliederung() const;
    // The end-date step over a parent body (guardians only) and over a committee (the pupil or its guardians).
    void BeendeElternschaften(TElternschaftenListe& liste);
    void BeendeKonferenz(TKonferenzteilnahmenListe& liste);

    TAktiveJahrgangsdaten& FJahrgangsdaten;
    TSchueler& FSchueler;
};
