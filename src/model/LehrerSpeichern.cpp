/*
 * Stores a teacher in up to three steps and notes the outcome of each in a TSpeicherErgebnis. Two
 * members carry work from one run to the next: the identifiers of new subject-hours rows and the
 * deployment flag. Each is cleared only after its own step has stored, so a run that ends early
 * can be repeated on the same object. The rows must be collected before the teacher's save, since
 * they are recognised by their state posCreate.
 */
#include "model/LehrerSpeichern.h"

#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/EinsatzInListe.h"
#include "model/Fach.h"
#include "model/FachStunden.h"
#include "model/FachStundenListe.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/Lehrer.h"
#include "model/ObjectHelpers.h"
#include "model/Schulform.h"
#include "model/SchulformVorgaben.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"

#include <algorithm>

namespace {

const QString kKonferenzSchritt = QStringLiteral("Fachkonferenzteilnahmen der neuen Fächer");
const QString kEinsatzSchritt = QStringLiteral("Einsatz in Schulformen");

} // namespace

TLehrerSpeichern::TLehrerSpeichern(TLehrer& lehrer) : FLehrer(lehrer) {}

QString TLehrerSpeichern::LehrerSchritt() const {
    return QStringLiteral("Lehrkraft \"%1\"").arg(FLehrer.Caption());
}

TSpeicherErgebnis TLehrerSpeichern::Ausfuehren() {
    TSpeicherErgebnis ergebnis;
    // The rows are new only until the teacher's save has stored them; their memberships follow afterwards.
    const TFachStundenListe* zeilen = FLehrer.FachStunden();
    // After a failed save a row can still be posCreate while its identifier is already held from
    // the earlier run; the search keeps it from being entered twice.
    for (int i = 0; i < zeilen->Count(); ++i)
        if (const TFachStunden* zeile = zeilen->Items(i); zeile->ObjectState() == posCreate &&
            std::find(FFachStundenOffen.begin(), FFachStundenOffen.end(), zeile->OID()) == FFachStundenOffen.end())
            FFachStundenOffen.push_back(zeile->OID());

    // Reports the steps that were not reached, and of these only the ones with work pending. The
    // argument is false when the conference step itself failed, because that step is then already
    // reported as failed.
    const auto offenLassen = [&](bool abKonferenzen) {
        if (abKonferenzen && !FFachStundenOffen.empty())
            ergebnis.NichtGespeichert(kKonferenzSchritt);
        if (FEinsatzOffen)
            ergebnis.NichtGespeichert(kEinsatzSchritt);
    };

    try {
        FLehrer.Save();
    } catch (const Exception& fehler) {
        ergebnis.Fehlgeschlagen(LehrerSchritt(), fehler.Message());
        offenLassen(true);
        return ergebnis;
    }
    ergebnis.Gespeichert(LehrerSchritt());
    AppData().AktualisiereLehrerListeSichtbar();

    if (!FFachStundenOffen.empty()) {
        try {
            FachkonferenzteilnahmenAnlegen();
        } catch (const Exception& fehler) {
            ergebnis.Fehlgeschlagen(kKonferenzSchritt, fehler.Message());
            offenLassen(false);
            return ergebnis;
        }
        // The identifiers go all at once: a failure at the third of five rows keeps all five, and
        // the next run goes through them again.
        FFachStundenOffen.clear();
        ergebnis.Gespeichert(kKonferenzSchritt);
    }

    if (FEinsatzOffen) {
        try {
            FLehrer.EinsatzInListe()->Save();
        } catch (const Exception& fehler) {
            ergebnis.Fehlgeschlagen(kEinsatzSchritt, fehler.Message());
            return ergebnis;
        }
        FEinsatzOffen = false;
        ergebnis.Gespeichert(kEinsatzSchritt);
    }
    return ergebnis;
}

// Leads from each row through its preset to the school form, then visits every branch of the
// current year with that form: a form with two branches has two membership lists to check. A row
// that is no longer found, or that lacks a preset, form or subject, is skipped.
void TLehrerSpeichern::FachkonferenzteilnahmenAnlegen() {
    TSchuljahr* schuljahr = AppData().AktuellesSchuljahr();
    if (!schuljahr)
        return;
    TSchulgliederungsListe* gliederungen = schuljahr->Schulgliederungen();
    ReadIfEmpty(*gliederungen);
    for (const TOID& id : FFachStundenOffen) {
        const auto* zeile = static_cast<const TFachStunden*>(FLehrer.FachStunden()->Find(id));
        const TSchulformVorgaben* regel = zeile ? zeile->SchulformVorgabe() : nullptr;
        TFach* fach = zeile ? zeile->Fach() : nullptr;
        const TSchulform* form = regel ? regel->Schulform() : nullptr;
        if (!form || !fach)
            continue;
        for (int i = 0; i < gliederungen->Count(); ++i) {
            TSchulgliederung* gliederung = gliederungen->Items(i);
            if (gliederung->SchulformId() != form->OID())
                continue;
            TFachkonferenzteilnahmenListe* liste = gliederung->GetFachkonferenzteilnahmen();
            ReadIfEmpty(*liste);
            // A membership a failed earlier run added is still in the list, unstored: the list's save writes it now.
            if (liste->ExistiertUndNimmtNichtTeil(&FLehrer, fach)) {
                // A teacher comes into the conference through no group.
                TGruppe keineGruppe;
                liste->AddPerson(FLehrer, fach->OID(), keineGruppe);
            }
            if (liste->Dirty())
                liste->Save();
        }
    }
}
