#pragma once
// TSchuelerListe: a list of pupils, the base of the application data's pupil lists. The admission of pupils into a
// group lives here.
#include "model/PersonenListe.h"
#include "model/Schueler.h"

#include <QtCore/QList>

#include <memory>

class TGruppe;
class THerkunft;
class TSchulgliederung;

class TSchuelerListe : public TTypedObjectList<TSchuelerListe, TSchueler, TPersonenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchuelerListe();
    ~TSchuelerListe() override;

    // Admits every pupil of the list into the group, in list order: a new year record with a copy of the pupil
    // (admission date set), the loan, support, profile and special-needs data of the pupil's last record, the
    // repeated grades, the placeholder record of a pupil without group marked for deletion (saved with the admission), the admission data
    // (AufnahmeDatenSetzen) on the copy, the level in a combined class or entry stage, and the record added to the
    // group with its subject rules enforced. The caller saves with AufnahmeSpeichern. A failure frees the record
    // being built and passes on; pupils admitted before stay in the group.
    static void Aufnahme(TSchuelerListe& ASchuelerListe, TGruppe& AZielGruppe, int aKombiJahrgangsstufe,
                         THerkunft* aHerkunft, TDateTime aAufnahmeDatum);
    // The same into a new group of the branch (owner set, neither added to the branch nor saved); a failure frees
    // the new group and passes on.
    static std::unique_ptr<TGruppe> Aufnahme(TSchuelerListe& ASchuelerListe, TSchulgliederung& AZielSchulgliederung,
                                             int aKombiJahrgangsstufe, THerkunft* aHerkunft, TDateTime aAufnahmeDatum,
                                             int AKombiKlasse, int ASprachlernklasse, bool AIntegrationsklasse,
                                             bool AEingangsstufe, bool AGanztagsunterricht, int AJahrgangsstufe,
                                             const QString& ABezeichnung);

    // The save after an admission, in one run: the group with its new year records, the pupil copies of those
    // records, which carry the admission data, and the admitted pupils' placeholder records marked for deletion.
    // A year record's save never writes the pupil it refers to, so the copies are saved here explicitly. A failure
    // writes nothing.
    static void AufnahmeSpeichern(TGruppe& AZielGruppe, TSchuelerListe& ASchuelerListe);

    // Admission's test of a first-grade group: the designation begins with "1", has at least two characters and
    // its second is not a digit ("1a", "1 b"; not "10a", "11", "12b" of the upper grades).
    static bool IstErsteKlasse(const QString& gruppenBezeichnung);
    // The pupil's data an admission into the group sets, once its year record is prepared: the first enrolment
    // year (the current calendar year for a first-grade group or a group of a branch of school form "SKG"), the
    // origin, the repeated grades (wiederholteStufen, plus the group's grade level when the origin's code lies
    // between "11" and "18" in text order and the pupil has at most one year record), sorted as texts into
    // Wiederholer, and the leaving data cleared.
    static void AufnahmeDatenSetzen(TSchueler& schueler, const TGruppe& gruppe, THerkunft* aHerkunft,
                                    QList<int> wiederholteStufen, int anzahlJahrgangsdaten);
};
