/*
 * Applies the guardian rules to the pupil's links in memory. Counting walks the links, a new
 * guardian is derived from them and the pupil's addresses, and a removal marks one link deleted.
 * Only the removal asks the user, and nothing is saved here: the new guardian goes back to the
 * caller not yet linked.
 */
#include "model/VerantwortlichenRegeln.h"

#include "base/UserInteraction.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/PersonFachkonferenzteilnahmeRefListe.h"
#include "model/PersonGesamtkonferenzteilnahmeRefListe.h"
#include "model/PersonKlassenkonferenzteilnahmeRefListe.h"
#include "model/PersonSchulvorstandteilnahmeRefListe.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Verantwortlicher.h"
#include "model/VerantwortlicherElternschaftRef.h"

#include <utility>

namespace VerantwortlichenRegeln {

int AnzahlErziehungsberechtigte(const TSchueler& schueler) {
    int anzahl = 0;
    // A link may lack its guardian object, so that is tested before the guardian's own flags.
    for (TSchuelerVerantwortlicher* link : *schueler.Verantwortliche())
        if (!link->Deleted() && link->Verantwortlicher() && !link->Verantwortlicher()->Deleted() &&
            link->Verantwortlicher()->Erziehungsberechtigt())
            ++anzahl;
    return anzahl;
}

std::unique_ptr<TVerantwortlicher> NeuerVerantwortlicher(const TSchueler& schueler) {
    std::unique_ptr<TVerantwortlicher> neu = TBaseObject::CreateNew<TVerantwortlicher>();
    neu->SetNachname(schueler.Nachname());
    for (TAdresse* adresse : *schueler.Adressen())
        if (!adresse->Deleted() && adresse->Hauptwohnsitz()) {
            // A separate object rather than the pupil's own, so that a later edit of one address
            // leaves the other alone.
            std::unique_ptr<TAdresse> kopie = TBaseObject::CreateNew<TAdresse>();
            kopie->SetStrasse(adresse->Strasse());
            kopie->SetOrtId(adresse->OrtId());
            kopie->SetOPNV(adresse->OPNV());
            kopie->SetWohnsitzNr(adresse->WohnsitzNr());
            neu->Adressen()->Add(std::move(kopie));
        }
    const TSchuelerVerantwortlicherListe& links = *schueler.Verantwortliche();
    // Looks at the first link only; in other cases the constructor's mother and female stand.
    if (links.Count() > 0 && links.First()->Verantwortlicher() &&
        links.First()->Verantwortlicher()->Art() == vaMutter) {
        // Kind and sex are set together because SetArt does not adjust the sex.
        neu->SetArt(vaVater);
        neu->SetGeschlecht(gMaennlich);
    }
    // The new guardian is not linked and so not counted: with one holder it keeps the default
    // custody, with two it gets none.
    if (AnzahlErziehungsberechtigte(schueler) >= 2)
        neu->SetErziehungsberechtigt(false);
    return neu;
}

bool VerantwortlichenEntfernen(TSchueler& schueler, TVerantwortlicher& v, IUserInteraction& user) {
    TSchuelerVerantwortlicher* link = nullptr;
    // Compares objects, not identifiers, so the caller must pass the guardian object held by this
    // pupil's own link.
    for (TSchuelerVerantwortlicher* l : *schueler.Verantwortliche())
        if (l->Verantwortlicher() == &v)
            link = l;
    if (!link)
        return false;
    // Other pupils still need this guardian, so the memberships stay and no question is asked.
    if (v.ExistsSchuelerExceptOf(&schueler)) {
        link->SetDeleted(true);
        return true;
    }
    // Must come before the counting, since the reference lists are read on demand.
    v.EnsureChildrenLoaded();
    const std::pair<QString, TtiObjectList*> listen[] = {
        {QStringLiteral("Gesamtkonferenzteilnahmen ("), v.GesamtkonferenzteilnahmeReferenzen()},
        {QStringLiteral("Schulvorstand ("), v.SchulvorstandteilnahmeReferenzen()},
        {QStringLiteral("Fachkonferenzteilnahmen ("), v.FachkonferenzteilnahmeReferenzen()},
        {QStringLiteral("Elternschaften ("), v.ElternschaftsReferenzen()},
        {QStringLiteral("Klassenkonferenzteilnahmen ("), v.KlassenkonferenzteilnahmeReferenzen()}};
    QString zeilen;
    for (const auto& [text, liste] : listen) {
        // The opening bracket comes from the table above, so two parent bodies of Anna Meyer give
        // "Elternschaften (Meyer, Anna): 2".
        if (liste->Count() > 0)
            zeilen += text + v.Nachname() + QStringLiteral(", ") + v.Rufname() + QStringLiteral("): ") +
                      QString::number(liste->Count()) + QStringLiteral("\n");
        else
            liste->Clear();
    }
    // No memberships means no question, and the link goes at once.
    bool loeschen = zeilen.isEmpty();
    if (!loeschen)
        loeschen = user.Ask(QStringLiteral("abhängige Mitgliedschaften"),
                            QStringLiteral("Folgende Mitgliedschaften werden ebenfalls gelöscht:\r\r") + zeilen +
                                QStringLiteral("\rWollen Sie fortfahren?"),
                            TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No) == TUserAnswer::Yes;
    if (loeschen)
        link->SetDeleted(true);
    // Tested after the link is marked. A guardian marked deleted keeps its lists, because a save
    // reaches the parent-body references through them.
    if (!v.Deleted())
        // Read again when needed: what was loaded for the question is not kept.
        for (const auto& [text, liste] : listen)
            if (liste->ObjectState() != posEmpty)
                liste->Clear();
    return loeschen;
}

} // namespace VerantwortlichenRegeln
