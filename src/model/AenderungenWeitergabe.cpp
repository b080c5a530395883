/*
 * Compares a pupil with its earlier copy and turns the differences into Yes/No questions.
 * Ausfuehren handles the addresses first and the name afterwards; both steps load the guardian
 * links on demand. In the name step FBehandelt collects the identifiers of pupils already covered,
 * so a sibling reached through two guardians is asked about once.
 */
#include "model/AenderungenWeitergabe.h"

#include "base/UserInteraction.h"
#include "model/AdressenListe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Ort.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/VerantwortlicheFindenListe.h"
#include "model/VerantwortlicherSchuelerRef.h"

#include <algorithm>

namespace {

const QString kZeile = QStringLiteral("\r\n");

// Blanks at the ends and letter case do not count: a change from "meyer" to "Meyer " raises no
// question and is passed on to nobody.
bool GleichGetrimmt(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// "PLZ Ort" of an address's place; empty without place, whose address then shows its street alone.
QString OrtZeile(const TAdresse& adresse) {
    const TOrt* ort = adresse.Ort();
    return ort ? ort->PLZ() + QLatin1Char(' ') + ort->Name() : QString();
}

} // namespace

TAenderungenWeitergabe::TAenderungenWeitergabe(TSchueler& schueler, const TSchueler& kopie, IUserInteraction& user)
    : FSchueler(schueler), FKopie(kopie), FUser(user) {
    GeschwisterSpeichern = [](const TOID& id, const QString& nachname, const QString& namenszusatz) {
        TSchueler geschwister;
        NachKennungLesen(geschwister, id);
        geschwister.SetNachname(nachname);
        geschwister.SetNamenszusatz(namenszusatz);
        geschwister.Save();
        geschwister.OID().SetNull();
    };
}

bool TAenderungenWeitergabe::VonNamensaenderungAusgenommen(int art) {
    return art == vaVormund || art == vaJugendamt || art == vaPflegeMutter || art == vaPflegeVater;
}

void TAenderungenWeitergabe::Ausfuehren() {
    // Only this entry point looks at the dirty flag; the two steps do their comparisons regardless
    // when they are called directly.
    if (!FSchueler.Dirty())
        return;
    // The pointers are gathered first, so the loop that asks questions does not run on the live
    // list's iterators.
    std::vector<TAdresse*> adressen;
    for (TAdresse* adresse : *FSchueler.Adressen())
        adressen.push_back(adresse);
    for (TAdresse* adresse : adressen)
        AdresseAnVerantwortlicheUebertragen(*adresse);
    NamensaenderungUebertragen();
}

void TAenderungenWeitergabe::AdresseAnVerantwortlicheUebertragen(TAdresse& a) {
    // An address without a counterpart in the copy is new, so there is no old state that a
    // guardian address could have been equal to.
    const TAdresse* o = FKopie.Adressen()->Find(a.OID());
    if (!o)
        return;
    TSchuelerVerantwortlicherListe& links = *FSchueler.Verantwortliche();
    ReadIfEmpty(links);
    if (GleichGetrimmt(o->Strasse(), a.Strasse()) && o->OrtId() == a.OrtId())
        return;
    TtiObjectErrors fehler;
    // Place and street must both be present before the address is offered to anyone; the messages
    // collected in fehler are not shown.
    const bool gueltig = a.IsValid(fehler);
    for (TSchuelerVerantwortlicher* link : links) {
        TVerantwortlicher* v = link->Verantwortlicher();
        if (!v || v->Deleted())
            continue;
        ReadIfEmpty(*v->Adressen());
        std::vector<TAdresse*> gleiche;
        QString zeilen;
        for (TAdresse* va : *v->Adressen()) {
            // The comparison is with the old address o, not with a: guardian addresses that
            // already differed before the change stay out. With "Hauptstr. 1" as the old street,
            // "hauptstr. 1 " at the same place identifier matches, "Hauptstr. 2" does not.
            if (va->Deleted() || !GleichGetrimmt(va->Strasse(), o->Strasse()) || va->OrtId() != o->OrtId())
                continue;
            gleiche.push_back(va);
            if (const QString ort = OrtZeile(*va); !ort.isEmpty())
                zeilen += ort + kZeile;
            zeilen += va->Strasse() + kZeile;
        }
        if (gleiche.empty() || !gueltig)
            continue;
        // One question covers all matching addresses of a guardian, listed in zeilen, so a Yes
        // below changes every entry of gleiche.
        const QString text = QStringLiteral("Es wurden ehemals gleiche Adressangaben bei folgendem Verantwortlichen "
                                            "gefunden:\r\n") +
                             kZeile + VerantwortlichenArtCaption(v->Art()) + QStringLiteral(": ") + v->Nachname() +
                             QStringLiteral(", ") + v->Rufname() + kZeile + zeilen + kZeile + kZeile +
                             QStringLiteral("Sollen diese entsprechend Ihrer Änderungen angepasst werden?") + kZeile +
                             kZeile + OrtZeile(a) + kZeile + a.Strasse();
        if (FUser.Ask(QString(), text, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) != TUserAnswer::Yes)
            continue;
        for (TAdresse* va : gleiche) {
            va->SetStrasse(a.Strasse());
            va->SetOrtId(a.OrtId());
            va->SetDirty(true);
        }
    }
}

// Compares the given name with the pupil's current one and returns one question line per differing
// part. An empty result means there is nothing to ask, and the callers rely on that to skip the
// dialog.
QString TAenderungenWeitergabe::NamensFragen(const QString& nachname, const QString& namenszusatz) const {
    QString fragen;
    if (!GleichGetrimmt(nachname, FSchueler.Nachname()))
        fragen += QStringLiteral("\r\nSoll der Nachname zu \"%1\" geändert werden?").arg(FSchueler.Nachname());
    if (!GleichGetrimmt(namenszusatz, FSchueler.Namenszusatz()))
        fragen +=
            kZeile + QStringLiteral("Soll der Namenszusatz zu \"%1\" geändert werden?").arg(FSchueler.Namenszusatz());
    return fragen;
}

void TAenderungenWeitergabe::NamensaenderungUebertragen() {
    const QString alterNachname = FKopie.Nachname();
    // A blank old surname does not count as a change, so filling in a name for the first time
    // triggers nothing by itself; the suffix is compared separately and can still start the offer.
    const bool nachnameGeaendert =
        !alterNachname.trimmed().isEmpty() && !GleichGetrimmt(alterNachname, FSchueler.Nachname());
    if (!nachnameGeaendert && GleichGetrimmt(FKopie.Namenszusatz(), FSchueler.Namenszusatz()))
        return;
    // Starts afresh on each run, otherwise siblings covered in an earlier run would be skipped.
    FBehandelt.clear();
    TSchuelerVerantwortlicherListe& links = *FSchueler.Verantwortliche();
    ReadIfEmpty(links);
    for (TSchuelerVerantwortlicher* link : links) {
        TVerantwortlicher* v = link->Verantwortlicher();
        if (!v || v->Deleted() || VonNamensaenderungAusgenommen(v->Art()))
            continue;
        const QString fragen = NamensFragen(v->Nachname(), v->Namenszusatz());
        if (!fragen.isEmpty()) {
            const QString text = kZeile + VerantwortlichenArtCaption(v->Art()) + QStringLiteral(": ") +
                                 v->CaptionMitSchueler() + kZeile + fragen;
            if (FUser.Ask(QStringLiteral("Namensänderung: Verantwortliche"), text, TUserAnswer::Yes | TUserAnswer::No,
                          TUserAnswer::Yes) == TUserAnswer::Yes) {
                v->SetNachname(FSchueler.Nachname());
                v->SetNamenszusatz(FSchueler.Namenszusatz());
                // Set on the first Yes and not reset here, so it covers all runs of this object.
                FVerantwortlicheGeaendert = true;
            }
        }
        // Runs whatever the answer was, and also when the guardian already bears the new name,
        // because a sibling's name may still differ.
        GeschwisterFragen(*v);
    }
    // The family found under the old name and addresses: only their other pupils are asked about.
    std::unique_ptr<TVerantwortlicheFindenListe> kandidaten = TVerantwortlicheFindenListe::ErzeugenFuer(FKopie);
    // Should a guardian from the loop above turn up again, its pupils are already in FBehandelt
    // and no question is repeated. The found guardians are owned by kandidaten and are gone on
    // return.
    for (TVerantwortlicher* v : *kandidaten) {
        // A candidate carries only its identifier; its kind decides.
        VollstaendigLesen(*v);
        if (!v->Deleted() && !VonNamensaenderungAusgenommen(v->Art()))
            GeschwisterFragen(*v);
    }
}

void TAenderungenWeitergabe::GeschwisterFragen(TVerantwortlicher& verantwortlicher) {
    TVerantwortlicherSchuelerRefListe& refs = *verantwortlicher.SchuelerReferenzen();
    ReadIfEmpty(refs);
    for (TVerantwortlicherSchuelerRef* r : refs) {
        const qint64 id = r->OID().AsInteger();
        // The pupil itself is among its guardian's references and must not be offered its own
        // change.
        if (std::find(FBehandelt.begin(), FBehandelt.end(), id) != FBehandelt.end() || r->OID() == FSchueler.OID())
            continue;
        const QString fragen = NamensFragen(r->Nachname(), r->Namenszusatz());
        if (fragen.isEmpty())
            continue;
        const QString text = QStringLiteral("\r\nSchüler: ") + r->Caption() + kZeile + fragen;
        if (FUser.Ask(QStringLiteral("Namensänderung: Geschwister"), text, TUserAnswer::Yes | TUserAnswer::No,
                      TUserAnswer::Yes) == TUserAnswer::Yes)
            GeschwisterSpeichern(r->OID(), FSchueler.Nachname(), FSchueler.Namenszusatz());
    }
    // Entered after the loop and regardless of the answers, so a No is final for this run: if
    // guardian A refers to siblings 12 and 13 and guardian B to 12 and 14, B leads only to a
    // question about 14.
    for (TVerantwortlicherSchuelerRef* r : refs)
        FBehandelt.push_back(r->OID().AsInteger());
}
