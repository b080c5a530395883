/*
 * Serves a pupil's year record inside a group and builds the follow-up record when the pupil moves
 * on. Group, branch and school form are reached through the record's parent; without a group some
 * getters throw and others return empty values. JahrgangsdatenVersetzen drives the promotion: it
 * creates the record for the target group, copies the pupil and then carries over support entries,
 * functions, lending data, memberships, level and enrolments, partly governed by the options.
 * BelegungenUebernehmen does the last step and may add courses to the target branch.
 */
#include "model/AktiveJahrgangsdaten.h"

#include "base/Exception.h"
#include "base/Log.h"
#include "model/AktiveBelegung.h"
#include "model/ApplicationData.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BelegungenListe.h"
#include "model/FachVorgabe.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/JahrgangsdatenGremien.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Konferenzteilnahme.h"
#include "model/Kurs.h"
#include "model/KurseListe.h"
#include "model/Lehrmittelausleihe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/Schule.h"
#include "model/SchulelternschaftenListe.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/SchulvorstandTeilnahmenListe.h"

namespace {

const QString kGruppeNil = QStringLiteral("Die Gruppe der Jahrgangsdaten ist nil.");

TLogger ObjectModelLog() {
    return TLogger::Get(QStringLiteral("ObjectModel"));
}

QString SchuelerCaption(const TSchueler* schueler) {
    return schueler ? schueler->Caption() : QString();
}

// The level a record keeps in the base field: the combined-class level of a group's record, the grade level of a
// pupil's record.
int StufeFeld(const TJahrgangsdaten& jgd) {
    // GetJahrgangsstufe would not do for a group's record: it returns the group's level, not the
    // record's own, and throws without a group.
    if (const auto* aktiv = qobject_cast<const TAktiveJahrgangsdaten*>(&jgd))
        return aktiv->JahrgangsstufeKombi();
    if (const auto* schuelerJgd = qobject_cast<const TSchuelerJahrgangsdaten*>(&jgd))
        return schuelerJgd->Jahrgangsstufe();
    return 0;
}

// The group a record belongs to as seen from a group's list; a pupil's record knows none.
TGruppe* GruppeVon(const TJahrgangsdaten& jgd) {
    const auto* aktiv = qobject_cast<const TAktiveJahrgangsdaten*>(&jgd);
    return aktiv ? aktiv->GetGruppe() : nullptr;
}

// Gives a null identifier when the branch or its school year is missing, so the caller can compare
// without checking first.
TOID SchuljahrIdVon(const TSchulgliederung* schulgliederung) {
    const TSchuljahr* schuljahr = schulgliederung ? schulgliederung->GetSchuljahr() : nullptr;
    return schuljahr ? schuljahr->OID() : TOID();
}

// Step 7 of the promotion: the level inside a combined class or entry stage of the target.
int KombiStufe(int alt, TJahrgangsdatenStatus status, TVersetzungsOptionen optionen, bool gleichesSchuljahr,
               bool& gesetzt) {
    // Example for alt 2: promoted normally gives 3; jgdsUeberspringen or jgdsAufruecken gives 4,
    // or 3 within the same school year; repeating gives 2; jgdsZuruecktreten gives 2, or 1 within
    // the same school year. When gesetzt stays false the returned 0 is no level and must not be
    // stored.
    int neu = 0;
    gesetzt = false;
    if (optionen.Enthaelt(voVersetzt)) {
        if (status == jgdsUeberspringen || status == jgdsAufruecken)
            neu = alt + 2 - (gleichesSchuljahr ? 1 : 0);
        else
            neu = alt + 1;
        gesetzt = true;
    }
    // Tested independently of voVersetzt: if both options are given, the three statuses below
    // replace the value computed above.
    if (optionen.Enthaelt(voNichtVersetzt)) {
        if (status == jgdsNichtVersetzung || status == jgdsWiederholung) {
            neu = alt;
            gesetzt = true;
        } else if (status == jgdsZuruecktreten) {
            neu = alt - (gleichesSchuljahr ? 1 : 0);
            gesetzt = true;
        }
    }
    return neu;
}

} // namespace

// FSchueler starts out pointing at the record's own pupil object. It is initialised from
// FEigenerSchueler, which therefore has to be declared before it in the class.
TAktiveJahrgangsdaten::TAktiveJahrgangsdaten()
    : FEigenerSchueler(std::make_unique<TSchueler>()), FSchueler(FEigenerSchueler.get()) {}

TAktiveJahrgangsdaten::TAktiveJahrgangsdaten(TZumLesen zumLesen)
    : TJahrgangsdaten(zumLesen), FEigenerSchueler(std::make_unique<TSchueler>(zumLesen)),
      FSchueler(FEigenerSchueler.get()) {}

TAktiveJahrgangsdaten::~TAktiveJahrgangsdaten() = default;

void TAktiveJahrgangsdaten::SetJahrgangsstufeKombi(int value) {
    FJahrgangsstufe = value;
    SetDirty(true);
}

// Only redirects the pointer: the record does not take ownership of value, and its own pupil
// object lives on in FEigenerSchueler.
void TAktiveJahrgangsdaten::SetSchueler(TSchueler* value) {
    FSchueler = value;
    SetDirty(true);
}

// The group is derived from the parent and not stored; nullptr when the parent is missing or is no
// group.
TGruppe* TAktiveJahrgangsdaten::GetGruppe() const {
    return qobject_cast<TGruppe*>(GetParent(*this));
}

// Throws for any argument, nullptr included, because the group follows from the record's parent.
void TAktiveJahrgangsdaten::SetGruppe(TGruppe*) {
    throw Exception(QStringLiteral("Diesen Jahrgangsdaten kann keine Gruppe zugewiesen werden."));
}

// Shared by the getters that have no sensible answer without a group; GetSchulgliederung tests for
// itself and returns nullptr instead.
TGruppe& TAktiveJahrgangsdaten::GruppeOderFehler() const {
    TGruppe* gruppe = GetGruppe();
    if (!gruppe)
        throw Exception(kGruppeNil);
    return *gruppe;
}

TSchulgliederung* TAktiveJahrgangsdaten::GetSchulgliederung() const {
    const TGruppe* gruppe = GetGruppe();
    return gruppe ? gruppe->GetSchulgliederung() : nullptr;
}

int TAktiveJahrgangsdaten::GetJahrgangsstufe() const {
    return GruppeOderFehler().Jahrgangsstufe();
}

TSchulform* TAktiveJahrgangsdaten::GetSchulform() const {
    const TSchulgliederung* schulgliederung = GetSchulgliederung();
    if (!schulgliederung)
        throw Exception(QStringLiteral("Das Schulgliederung der Jahrgangsdaten ist nil."));
    return schulgliederung->GetSchulform();
}

// Takes the lending percentage of the rate that the school's settings hold for the branch's school
// form. The amount is zero when nothing is borrowed, the record has no branch, or no settings
// entry fits the school form.
Currency TAktiveJahrgangsdaten::GetLehrmittelausleiheZuZahlen() const {
    const TLehrmittelausleihe* ausleihe = Lehrmittelausleihe();
    const TGruppe* gruppe = GetGruppe();
    const TSchulgliederung* schulgliederung = gruppe ? gruppe->GetSchulgliederung() : nullptr;
    if (!ausleihe || !ausleihe->LeihtAus() || !schulgliederung)
        return Currency();
    const TSchulform* schulform = schulgliederung->GetSchulform();
    const TSchulformVorgaben* vorgabe = nullptr;
    // School forms are compared by object address, not by identifier, so both sides must refer to
    // the same instance; the first match is used.
    for (const TSchulformVorgaben* kandidat : *AppData().Schule()->SchulformVorgaben())
        if (schulform && kandidat->Schulform() == schulform) {
            vorgabe = kandidat;
            break;
        }
    if (!vorgabe)
        return Currency();
    // A combined class or entry stage mixes levels, so the record's own level selects the rate
    // there; elsewhere the group's level applies to everyone.
    const int stufe =
        gruppe->Kombiklasse() || gruppe->Eingangsstufe() ? JahrgangsstufeKombi() : gruppe->Jahrgangsstufe();
    // Prozent is a whole percentage: 50 with a rate of 60 gives 50 * 60 / 100 = 30.
    return Currency::FromDouble(ausleihe->Prozent() * vorgabe->GetLehrmittelausleiheSatz(stufe) / 100.0);
}

QString TAktiveJahrgangsdaten::GetSchulname() const {
    const TSchule* schule = AppData().Schule();
    return schule ? schule->Name() : QString();
}

QString TAktiveJahrgangsdaten::GetGruppenbezeichnung() const {
    return GruppeOderFehler().Bezeichnung();
}

// The text is the Bezeichnung of the branch's school year, not of the branch itself; it is empty
// when either is missing.
QString TAktiveJahrgangsdaten::GetSchulgliederungbezeichnung() const {
    const TSchulgliederung* schulgliederung = GetSchulgliederung();
    const TSchuljahr* schuljahr = schulgliederung ? schulgliederung->GetSchuljahr() : nullptr;
    return schuljahr ? schuljahr->Bezeichnung() : QString();
}

// Returns the reason as text, and an empty string for a pupil who is not currently leaving or has
// no such list.
QString TAktiveJahrgangsdaten::IstAktuellAbgaengerAsString() const {
    const TSchueler* schueler = GetSchueler();
    const TBefristeteVorgaengeListe* vorgaenge = schueler ? schueler->BefristeteVorgaenge() : nullptr;
    return vorgaenge && vorgaenge->IstAktuellAbgaenger() ? vorgaenge->AktuellAbgaengerGrund() : QString();
}

QString TAktiveJahrgangsdaten::FunktionAsCaption() const {
    return GetSchulfunktionCaption(Klassensprecher(), fKlassenverbandart);
}

QString TAktiveJahrgangsdaten::FunktionAsShortCaption() const {
    return GetSchulfunktionCaption(Klassensprecher(), fKlassenverbandart);
}

// Adds an enrolment for those half-years of the required subject that are not covered yet.
// Existing enrolments are neither changed nor extended, so a second call with the same requirement
// finds everything covered and adds nothing.
void TAktiveJahrgangsdaten::FachvorgabeDurchsetzen(const TFachVorgabe& vorgabe) {
    if (vorgabe.FachId().IsNull() || vorgabe.Deleted())
        return;
    TBelegungenListe& belegungen = *Belegungen();
    ReadIfEmpty(belegungen);
    bool erstesBelegt = false;
    bool zweitesBelegt = false;
    for (const TBelegung* belegung : belegungen) {
        // Deleted enrolments do not cover a half-year, so a requirement can bring a removed
        // subject back.
        if (belegung->Deleted() || belegung->FachId().IsNull() || belegung->FachId() != vorgabe.FachId())
            continue;
        erstesBelegt = erstesBelegt || belegung->Von() == 1;
        zweitesBelegt = zweitesBelegt || belegung->Bis() == 2;
    }
    // An uncovered half-year keeps its bound, a covered or unwanted one moves the bound inwards.
    // For a requirement from 1 to 2: nothing covered gives 1 to 2, the first covered gives 2 to 2,
    // the second covered gives 1 to 1, and both covered gives 2 to 1, which the test below takes
    // as nothing to do.
    const int von = vorgabe.Von() == 1 && !erstesBelegt ? 1 : 2;
    const int bis = vorgabe.Bis() == 2 && !zweitesBelegt ? 2 : 1;
    if (bis < von)
        return;
    std::unique_ptr<TAktiveBelegung> neu = CreateNew<TAktiveBelegung>();
    neu->SetFachId(vorgabe.FachId());
    // Bis first: the new enrolment starts as 1 to 2, and Von must not be clamped by the old Bis.
    neu->SetBis(bis);
    neu->SetVon(von);
    neu->SetFremdsprachenTyp(vorgabe.FremdsprachenTyp());
    belegungen.Add(std::move(neu));
}

// Clones each enrolment that is not deleted and decides through nehmen whether the clone joins
// this record. Enrolments with a course need voBelegungenKursUebernehmen, those without need
// voBelegungenOhneKursUebernehmen. Courses are looked up in this record's branch, so the record
// must already know its group.
void TAktiveJahrgangsdaten::BelegungenUebernehmen(TBelegungenListe& ABelegungenListe, TVersetzungsOptionen AOptionen) {
    ReadIfEmpty(ABelegungenListe);
    TSchulgliederung* schulgliederung = GetSchulgliederung();
    TKurseListe* kurse = schulgliederung ? schulgliederung->Kurse() : nullptr;
    if (kurse)
        ReadIfEmpty(*kurse);
    const TLogger logger = ObjectModelLog();
    for (const TBelegung* quelle : ABelegungenListe) {
        if (quelle->Deleted())
            continue;
        // The clone still refers to the source's course, since AssignClassProps copies the
        // reference; that is why Kurs() below yields the old branch's course.
        std::unique_ptr<TBelegung> kopie = quelle->Clone();
        ForceAsCreate(*kopie);
        bool nehmen = false;
        auto* aktiv = qobject_cast<TAktiveBelegung*>(kopie.get());
        if (!aktiv) {
            // An enrolment with a stored course name has no course to look after.
            nehmen = true;
        } else if (AOptionen.Enthaelt(voBelegungenKursUebernehmen) && aktiv->Kurs()) {
            TKurs* quellKurs = aktiv->Kurs();
            // A course without GrWechsel does not go along, and its enrolment is dropped with it
            // rather than kept as a bare subject.
            nehmen = quellKurs->GrWechsel();
            if (nehmen) {
                // Remembered before the course is replaced, because the subject is read through
                // the course and might be lost with it.
                const TOID fachId = aktiv->FachId();
                TKurs* zielKurs = kurse ? kurse->FindeKursFuerBelegung(aktiv) : nullptr;
                if (!zielKurs && kurse) {
                    // The new course belongs to the target branch and is saved with it (the promotion's save
                    // takes the branch); the enrolment only refers to it and never writes it.
                    std::unique_ptr<TKurs> neuerKurs = quellKurs->Clone();
                    ForceAsCreate(*neuerKurs);
                    // The plain pointer has to be taken before the move, which leaves neuerKurs
                    // empty; the course list owns the course from then on.
                    zielKurs = neuerKurs.get();
                    kurse->Add(std::move(neuerKurs));
                    if (logger.IsDebugEnabled())
                        logger.Debug(
                            QStringLiteral("Versetzung: Kurs \"%1\" in Schulgliederung \"%2\" für Schüler "
                                           "\"%3\" angelegt.")
                                .arg(zielKurs->Caption(), schulgliederung->Caption(), SchuelerCaption(GetSchueler())));
                }
                // Setting the target course also replaces the enrolment's half-years, subject,
                // kind and level with that course's values. zielKurs is null only when there is no
                // course list; the enrolment then goes on with the remembered subject alone.
                aktiv->SetKurs(zielKurs);
                if (!aktiv->Kurs())
                    aktiv->SetFachId(fachId);
            }
        } else {
            // Also reached by an enrolment with a course when the course option is off; the test
            // for Kurs() then drops it.
            nehmen = AOptionen.Enthaelt(voBelegungenOhneKursUebernehmen) && !aktiv->Kurs();
        }
        if (!nehmen)
            continue;
        // The caption is taken before the move, because kopie is empty once the list has the
        // enrolment.
        const QString text = logger.IsDebugEnabled() ? kopie->Caption() : QString();
        Belegungen()->Add(std::move(kopie));
        if (logger.IsDebugEnabled())
            logger.Debug(QStringLiteral("Belegung \"%1\" für Schüler \"%2\" übernommen.")
                             .arg(text, SchuelerCaption(GetSchueler())));
    }
}

void TAktiveJahrgangsdaten::SchuelerfunktionenGruppeUebernehmen(const TJahrgangsdaten& AJGDatenSource) {
    SetKlassensprecher(AJGDatenSource.Klassensprecher());
}

void TAktiveJahrgangsdaten::SchuelerfunktionenSchulgliederungUebernehmen(const TJahrgangsdaten& AJGDatenSource) {
    SetSchuelersprecher(AJGDatenSource.Schuelersprecher());
}

void TAktiveJahrgangsdaten::SchuelerfunktionenAusserhalbUebernehmen(const TJahrgangsdaten& AJGDatenSource) {
    SetKreisschuelerrat(AJGDatenSource.Kreisschuelerrat());
    SetStadtschuelerrat(AJGDatenSource.Stadtschuelerrat());
}

// The caller owns the returned record, but the target side changes too: the target group's class
// conference list is handed on for filling, its branch may gain courses and the group may take
// over subject requirements. Discarding the result does not undo any of that. The source's lists
// are loaded where needed.
std::unique_ptr<TAktiveJahrgangsdaten> TAktiveJahrgangsdaten::JahrgangsdatenVersetzen(TJahrgangsdaten& source,
                                                                                      TGruppe& zielGruppe,
                                                                                      TJahrgangsdatenStatus status,
                                                                                      TVersetzungsOptionen optionen) {
    const TLogger logger = ObjectModelLog();
    // Null for a pupil's own record, and then the branch is null as well; the steps below that
    // need either one test for it.
    TGruppe* quellGruppe = GruppeVon(source);
    TSchulgliederung* quellGliederung = quellGruppe ? quellGruppe->GetSchulgliederung() : nullptr;

    // The record needs its group from the start, because BelegungenUebernehmen finds the target
    // branch's course list through it.
    std::unique_ptr<TAktiveJahrgangsdaten> neu = CreateNew<TAktiveJahrgangsdaten>(&zielGruppe);
    // The copy stands for the pupil and starts clean, whatever the source's copy held unsaved: the pupil is written
    // through the pupil, never through a year record (the record refers to it).
    if (const TSchueler* schueler = source.GetSchueler()) {
        neu->FSchueler->Assign(*schueler);
        KonferenzKopieSauber(*neu->FSchueler);
    }
    const QString schuelerCaption = SchuelerCaption(neu->GetSchueler());
    if (logger.IsDebugEnabled())
        logger.Debug(QStringLiteral("Versetzung: Jahrgangsdaten für Schüler \"%1\" angelegt (Id %2).")
                         .arg(schuelerCaption, neu->OID().AsString()));

    if (optionen.Enthaelt(voSonderPaedUebernehmen)) {
        TJGDSonderpaedListe& sonderpaed = *source.JGDSonderpaedListe();
        ReadIfEmpty(sonderpaed);
        // Only the entry's Sonderpaed is passed on; the entry object stays in the source's list.
        for (const TJGDSonderpaed* eintrag : sonderpaed)
            neu->JGDSonderpaedListe()->AddSonderpaed(eintrag->Sonderpaed());
    }

    // The outer option is the main switch: the three inner options have no effect without it, and
    // it copies nothing without at least one of them.
    if (optionen.Enthaelt(voSchuelerfunktionenUebernehmen)) {
        if (optionen.Enthaelt(voSchuelervertreterGruppe))
            neu->SchuelerfunktionenGruppeUebernehmen(source);
        if (optionen.Enthaelt(voSchuelervertreterSchulgliederung))
            neu->SchuelerfunktionenSchulgliederungUebernehmen(source);
        if (optionen.Enthaelt(voSchuelerfunktionAusserhalb))
            neu->SchuelerfunktionenAusserhalbUebernehmen(source);
        if (logger.IsDebugEnabled())
            logger.Debug(QStringLiteral("Versetzung: Funktionen für Schüler \"%1\" übernommen.").arg(schuelerCaption));
    }

    // The lending, support and profile values below go along in every promotion; no option governs
    // them.
    neu->SetLehrmittelausleihe(source.Lehrmittelausleihe());
    neu->SetLehrmittelausleiheDatum(source.LehrmittelausleiheDatum());
    neu->SetLehrmittelBezahlt(source.LehrmittelBezahlt());
    neu->SetLehrmittelGezahlterBetrag(source.LehrmittelGezahlterBetrag());
    neu->SetFoerderung(source.Foerderung());
    neu->SetFoerderungAb(source.FoerderungAb());
    neu->SetFoerderbedarfDeutschAb(source.FoerderbedarfDeutschAb());
    neu->SetProfil(source.Profil());
    neu->SetProfil2(source.Profil2());

    // The memberships of the pupil and its guardians; the options are checked inside. Only a record of a group in
    // a branch has memberships to take along.
    if (quellGruppe && quellGliederung && neu->GetSchueler()) {
        TJahrgangsdatenGremien gremien(*neu, *neu->GetSchueler());
        // Each membership list is loaded before it is handed on, because an unread list would look
        // like one without members.
        ReadIfEmpty(*quellGliederung->GetGesamtkonferenzteilnahmen());
        gremien.GesamtkonferenzteilnahmenUebernehmen(*quellGliederung->GetGesamtkonferenzteilnahmen(), optionen);
        ReadIfEmpty(*quellGliederung->GetSchulvorstandteilnahmen());
        gremien.SchulvorstandteilnahmenUebernehmen(*quellGliederung->GetSchulvorstandteilnahmen(), optionen);
        ReadIfEmpty(*quellGliederung->GetFachkonferenzteilnahmen());
        gremien.FachkonferenzteilnahmenUebernehmen(*quellGliederung->GetFachkonferenzteilnahmen(), *quellGruppe,
                                                   optionen);
        ReadIfEmpty(*quellGruppe->Klassenkonferenzteilnahmen());
        gremien.KlassenKonferenzTeilnahmenUebernehmen(*quellGruppe, *zielGruppe.Klassenkonferenzteilnahmen(), source,
                                                      optionen);
        // The parent representatives need both options; the other memberships above are passed the
        // options and go by them alone.
        if (optionen.Enthaelt(voVerantwortlichenfunktionenUebernehmen) &&
            optionen.Enthaelt(voElternschaftenUebernehmen)) {
            ReadIfEmpty(*quellGruppe->Elternschaften());
            ReadIfEmpty(*quellGliederung->Elternschaften());
            gremien.GruppenelternschaftenUebernehmen(*quellGruppe->Elternschaften(), source, optionen);
            gremien.SchulelternschaftenUebernehmen(*quellGliederung->Elternschaften(), *quellGruppe);
        }
    }
    if (optionen.Enthaelt(voVerantwortlichenfunktionenUebernehmen) && logger.IsDebugEnabled())
        logger.Debug(QStringLiteral("Versetzung: Elternschaften für Schüler \"%1\" übernommen.").arg(schuelerCaption));

    // Only these groups need a level in the record itself; for others GetJahrgangsstufe answers
    // with the group's level.
    if (zielGruppe.Kombiklasse() || zielGruppe.Eingangsstufe()) {
        // A source without a branch yields a null identifier here and so counts as a different
        // school year from a target that has one, which avoids the reduction by one in KombiStufe.
        const bool gleichesSchuljahr =
            SchuljahrIdVon(quellGliederung) == SchuljahrIdVon(zielGruppe.GetSchulgliederung());
        bool gesetzt = false;
        const int stufe = KombiStufe(StufeFeld(source), status, optionen, gleichesSchuljahr, gesetzt);
        // Without a computed level the new record keeps its initial value and does not receive the
        // 0 that KombiStufe returns in that case.
        if (gesetzt)
            neu->SetJahrgangsstufeKombi(stufe);
    }

    if (optionen.Enthaelt(voBelegungenKursUebernehmen) || optionen.Enthaelt(voBelegungenOhneKursUebernehmen)) {
        // The branch's courses are loaded before the enrolments, because an enrolment only points
        // to a course object in that list and needs it to exist when it is read.
        if (source.Belegungen()->ObjectState() == posEmpty) {
            if (quellGliederung)
                ReadIfEmpty(*quellGliederung->Kurse());
            source.Belegungen()->Read();
        }
        neu->BelegungenUebernehmen(*source.Belegungen(), optionen);
        // Works on the groups, not on the record, and runs once per promoted record, so the same
        // pair of groups can come up repeatedly. It is left out when
        // voFaechervorgabenInNeueGruppeUebernehmen is set.
        if (optionen.Enthaelt(voBelegungenOhneKursUebernehmen) &&
            !optionen.Enthaelt(voFaechervorgabenInNeueGruppeUebernehmen) && quellGruppe)
            zielGruppe.FachvorgabenUebernehmen(*quellGruppe);
        if (logger.IsDebugEnabled())
            logger.Debug(QStringLiteral("Versetzung: Funktionen für Schüler \"%1\": Belegungen übernommen.")
                             .arg(schuelerCaption));
    }

    if (logger.IsDebugEnabled())
        logger.Debug(QStringLiteral("Versetzung: Jahrgangsdaten für Schüler \"%1\" für Gruppe \"%2\" erstellt.")
                         .arg(schuelerCaption, zielGruppe.Bezeichnung()));
    return neu;
}

void TAktiveJahrgangsdaten::AssignClassProps(const TtiObject& source) {
    TJahrgangsdaten::AssignClassProps(source);
    // A source of another record type supplies the base values only.
    const auto* quelle = qobject_cast<const TAktiveJahrgangsdaten*>(&source);
    if (!quelle)
        return;
    fJGDStufe = quelle->fJGDStufe;
    fKlassenverbandart = quelle->fKlassenverbandart;
    // Copies the pupil's contents into the object this record points to and does not take over the
    // pointer. If SetSchueler has pointed it at a shared pupil, that shared object is overwritten.
    // A flat assignment leaves the pupil alone, and two records with the same pupil object need no
    // copy.
    if (!IsAssignFlat() && FSchueler && quelle->FSchueler && FSchueler != quelle->FSchueler)
        FSchueler->Assign(*quelle->FSchueler);
}
