/*
 * Admits pupils into a group in two phases, first in memory and then in one save run. Aufnahme
 * reads each pupil's year records, builds a new record with its own copy of the pupil, carries
 * data over from the last record and hands the result to the group. AufnahmeSpeichern then
 * collects what was changed, which sits in two places: new records and pupil copies hang on the
 * group, deletion marks on the pupils' own record lists. It therefore has to follow Aufnahme with
 * the same group and the same pupil list.
 */
#include "model/SchuelerListe.h"

#include "base/Log.h"
#include "base/StringList.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Belegung.h"
#include "model/BelegungenListe.h"
#include "model/Gruppe.h"
#include "model/Herkunft.h"
#include "model/JGDSonderpaed.h"
#include "model/JGDSonderpaedListe.h"
#include "model/ObjectHelpers.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"

#include <QtCore/QDate>

TSchuelerListe::TSchuelerListe() = default;

TSchuelerListe::~TSchuelerListe() = default;

bool TSchuelerListe::IstErsteKlasse(const QString& gruppenBezeichnung) {
    // The size test comes first because at(1) must not run on a shorter text; an empty designation
    // or a bare "1" gives false.
    return gruppenBezeichnung.size() >= 2 && gruppenBezeichnung.at(0) == QLatin1Char('1') &&
           !gruppenBezeichnung.at(1).isDigit();
}

void TSchuelerListe::AufnahmeDatenSetzen(TSchueler& schueler, const TGruppe& gruppe, THerkunft* aHerkunft,
                                         QList<int> wiederholteStufen, int anzahlJahrgangsdaten) {
    const TSchulgliederung* schulgliederung = gruppe.GetSchulgliederung();
    // Without a branch there is no school form, and the designation alone decides about the
    // enrolment year.
    const TSchulform* schulform = schulgliederung ? schulgliederung->GetSchulform() : nullptr;
    if (IstErsteKlasse(gruppe.Bezeichnung()) || (schulform && schulform->Kuerzel() == QStringLiteral("SKG")))
        schueler.SetErstEinschulJahr(QDate::currentDate().year());

    schueler.SetHerkunft(aHerkunft);
    // The codes are compared as texts, character by character: "110" lies in the range too, "2"
    // does not. The count covers the records that existed before this admission, so a first-time
    // pupil comes with 0.
    if (aHerkunft && aHerkunft->Kennzahl() >= QStringLiteral("11") && aHerkunft->Kennzahl() <= QStringLiteral("18") &&
        anzahlJahrgangsdaten <= 1 && !wiederholteStufen.contains(gruppe.Jahrgangsstufe()))
        wiederholteStufen << gruppe.Jahrgangsstufe();

    TStringList stufen;
    // The caller's list may hold a grade twice, and the text list takes it once. Sorting as texts
    // puts "10" before "9", so 9, 10, 9 ends as "10,9".
    for (int stufe : wiederholteStufen)
        if (stufen.IndexOf(QString::number(stufe)) < 0)
            stufen.Add(QString::number(stufe));
    stufen.Sort();
    schueler.SetWiederholer(stufen.CommaText());

    // The pupil passed in is a copy of an existing one, so leaving data from an earlier departure
    // must not live on in the new admission.
    schueler.SetAbgangsdatum(TDateTime());
    schueler.SetNachSchule(QString());
    schueler.SetNachSchulform(nullptr);
}

namespace {

// The pupil's last record is the placeholder of a pupil without group.
bool IstPlatzhalter(const TSchuelerJahrgangsdaten& jgd) {
    // The status has to be normal in either case: a record with another status is no placeholder,
    // even at grade 0.
    return jgd.Status() == jgdsNormal &&
           (jgd.GetGruppenbezeichnung() == QStringLiteral("OhneGruppe") || jgd.GetJahrgangsstufe() == 0);
}

// One pupil's admission; the new record goes to the group's list only at the end.
void SchuelerAufnehmen(TSchueler& schueler, TGruppe& gruppe, int aKombiJahrgangsstufe, THerkunft* aHerkunft,
                       TDateTime aAufnahmeDatum) {
    TSchuelerJahrgangsdatenListe& liste = *schueler.Jahrgangsdaten();
    // Must come before the counting and the look at the last record; an unread list would make the
    // pupil look like one without any school career.
    ReadIfEmpty(liste);

    // The copy is saved in full with the admission; a pupil known by key only would blank its other columns.
    ReadIfIncomplete(schueler);
    // The group is passed as owner, but until Add takes the record this pointer frees it when a
    // step in between raises.
    std::unique_ptr<TAktiveJahrgangsdaten> neu = TtiObject::CreateNew<TAktiveJahrgangsdaten>(&gruppe);
    TSchueler& kopie = *neu->GetSchueler();
    // Assign comes before the setters, as it would overwrite them. From here on the admission data
    // goes to the copy, and the pupil in the caller's list keeps its own values.
    kopie.Assign(schueler);
    kopie.SetAufnahmedatum(aAufnahmeDatum);

    QList<int> wiederholt;
    int anzahl = 0;
    // Counts the records not marked deleted and gathers each repeated grade once. Records for
    // grade 3 (normal), 3 (jgdsWiederholung) and 4 (normal) give a count of 3 and the list {3}.
    for (const TSchuelerJahrgangsdaten* jgd : liste) {
        if (jgd->Deleted())
            continue;
        ++anzahl;
        const TJahrgangsdatenStatus status = jgd->Status();
        if ((status == jgdsNichtVersetzung || status == jgdsWiederholung || status == jgdsZuruecktreten) &&
            jgd->GetJahrgangsstufe() > 0 && !wiederholt.contains(jgd->GetJahrgangsstufe()))
            wiederholt << jgd->GetJahrgangsstufe();
    }

    // A pupil without records has no last one; nothing is carried over then, and there is no
    // placeholder to remove.
    TSchuelerJahrgangsdaten* letzter = liste.Count() > 0 ? liste.Items(liste.Count() - 1) : nullptr;
    if (letzter) {
        neu->SetLehrmittelausleiheDatum(letzter->LehrmittelausleiheDatum());
        neu->SetLehrmittelausleihe(letzter->Lehrmittelausleihe());
        neu->SetLehrmittelBezahlt(letzter->LehrmittelBezahlt());
        neu->SetLehrmittelGezahlterBetrag(letzter->LehrmittelGezahlterBetrag());
        neu->SetFoerderung(letzter->Foerderung());
        neu->SetFoerderungAb(letzter->FoerderungAb());
        neu->SetFoerderbedarfDeutschAb(letzter->FoerderbedarfDeutschAb());
        neu->SetProfil(letzter->Profil());
        neu->SetProfil2(letzter->Profil2());
        // The entries are read first, then added anew from their content, so the old record keeps
        // its own entries and the new one gets separate ones.
        ReadIfEmpty(*letzter->JGDSonderpaedListe());
        for (const TJGDSonderpaed* eintrag : *letzter->JGDSonderpaedListe())
            neu->JGDSonderpaedListe()->AddSonderpaed(eintrag->Sonderpaed());

        // Runs after the carrying over, because the entries marked here are the ones just taken
        // into the new record. The enrolments are read before the loop; unread ones would not be
        // marked and would be missed by the deletion.
        if (IstPlatzhalter(*letzter)) {
            TBelegungenListe& belegungen = *letzter->Belegungen();
            ReadIfEmpty(belegungen);
            for (TBelegung* belegung : belegungen)
                belegung->SetDeleted(true);
            for (TJGDSonderpaed* eintrag : *letzter->JGDSonderpaedListe())
                eintrag->SetDeleted(true);
            // Deleted in the admission's save run, not at once: a failed admission keeps the pupil's placeholder,
            // so the pupil stays among those without group.
            letzter->SetDeleted(true);
        }
    }

    TSchuelerListe::AufnahmeDatenSetzen(kopie, gruppe, aHerkunft, wiederholt, anzahl);

    // The wanted level counts only from 1 up to one above the group's grade. For a group of grade
    // 1, a 2 is kept, while 0 or 3 falls back to 1.
    if (gruppe.Kombiklasse() || gruppe.Eingangsstufe())
        neu->SetJahrgangsstufeKombi(aKombiJahrgangsstufe > 0 && aKombiJahrgangsstufe < gruppe.Jahrgangsstufe() + 2
                                        ? aKombiJahrgangsstufe
                                        : gruppe.Jahrgangsstufe());

    // Kept as a plain pointer because neu may already be empty when Add raises; the handler needs
    // it to take the record out of the group again.
    TAktiveJahrgangsdaten* hinzugefuegt = neu.get();
    try {
        gruppe.Jahrgangsdaten()->Add(std::move(neu), true);
    } catch (...) {
        gruppe.Jahrgangsdaten()->Remove(hinzugefuegt);
        throw;
    }
    const TLogger logger = TLogger::Get(QStringLiteral("ObjectModel"));
    if (logger.IsDebugEnabled())
        logger.Debug(QStringLiteral("Versetzung: Jahrgangsdaten für Schüler \"%1\" der Gruppe \"%2\" hinzugefügt.")
                         .arg(schueler.Caption(), gruppe.Bezeichnung()));
}

} // namespace

void TSchuelerListe::Aufnahme(TSchuelerListe& ASchuelerListe, TGruppe& AZielGruppe, int aKombiJahrgangsstufe,
                              THerkunft* aHerkunft, TDateTime aAufnahmeDatum) {
    for (TSchueler* schueler : ASchuelerListe)
        SchuelerAufnehmen(*schueler, AZielGruppe, aKombiJahrgangsstufe, aHerkunft, aAufnahmeDatum);
}

void TSchuelerListe::AufnahmeSpeichern(TGruppe& AZielGruppe, TSchuelerListe& ASchuelerListe) {
    // Everything goes into one vector and one Save call, so that the group, the placeholders and
    // the pupil copies succeed or fail together; separate saves would lose that.
    std::vector<TtiObject*> lauf{&AZielGruppe};
    for (TSchueler* schueler : ASchuelerListe)
        lauf.push_back(schueler->Jahrgangsdaten());
    // Only records still in state posCreate bring their pupil along; pupils of records the group
    // already had are not written again.
    for (TAktiveJahrgangsdaten* jgd : *AZielGruppe.Jahrgangsdaten())
        if (jgd->ObjectState() == posCreate && jgd->GetSchueler())
            lauf.push_back(jgd->GetSchueler());
    // A branch marked for a guarded update goes into the same run: its version check fails the whole admission.
    if (TSchulgliederung* gliederung = AZielGruppe.GetSchulgliederung(); gliederung && gliederung->Dirty())
        lauf.push_back(gliederung);
    TBaseObject::Save(lauf);
}

std::unique_ptr<TGruppe> TSchuelerListe::Aufnahme(TSchuelerListe& ASchuelerListe,
                                                  TSchulgliederung& AZielSchulgliederung, int aKombiJahrgangsstufe,
                                                  THerkunft* aHerkunft, TDateTime aAufnahmeDatum, int AKombiKlasse,
                                                  int ASprachlernklasse, bool AIntegrationsklasse, bool AEingangsstufe,
                                                  bool AGanztagsunterricht, int AJahrgangsstufe,
                                                  const QString& ABezeichnung) {
    // The unique_ptr frees the new group when anything below raises.
    std::unique_ptr<TGruppe> gruppe = TtiObject::CreateNew<TGruppe>(&AZielSchulgliederung);
    // The properties are set before the admission below because it reads them: designation and
    // grade for the enrolment year and the repeated grades, the combined class and entry stage
    // flags for the level.
    gruppe->SetBezeichnung(ABezeichnung);
    gruppe->SetJahrgangsstufe(AJahrgangsstufe);
    gruppe->SetGanztagsunterricht(AGanztagsunterricht);
    gruppe->SetEingangsstufe(AEingangsstufe);
    gruppe->SetIntegrationsklasse(AIntegrationsklasse);
    // Both values arrive as numbers, and anything other than 0 counts as yes.
    gruppe->SetSprachlernklasse(ASprachlernklasse != 0);
    gruppe->SetKombiklasse(AKombiKlasse != 0);
    gruppe->InitialisiereKlassenverbandart();
    Aufnahme(ASchuelerListe, *gruppe, aKombiJahrgangsstufe, aHerkunft, aAufnahmeDatum);
    return gruppe;
}
