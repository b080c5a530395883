/*
 * Writes the school first and then, one at a time, the changed branches of the running school
 * year. Between the two steps the deputies are joined in memory, which can leave further branches
 * dirty, so the branches to write are gathered only after that. A branch that cannot be stored is
 * recorded in the returned outcome, whereas an exception from the school's own save goes straight
 * to the caller.
 */
#include "model/SchuleSpeicherung.h"

#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/ObjectHelpers.h"
#include "model/Schule.h"
#include "model/SchulformVorgaben.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace {

// The running year's branches as far as they are read: a list nobody read holds no change.
std::vector<TSchulgliederung*> GeaenderteGliederungen() {
    std::vector<TSchulgliederung*> geaendert;
    TSchuljahr* jahr = AppData().AktuellesSchuljahr();
    if (!jahr || jahr->Schulgliederungen()->ObjectState() == posEmpty)
        return geaendert;
    // The collected pointers are borrowed from the year's list and are valid only while it keeps
    // its branches.
    for (TSchulgliederung* gliederung : *jahr->Schulgliederungen())
        if (gliederung->Dirty())
            geaendert.push_back(gliederung);
    return geaendert;
}

QString GliederungName(const TSchulgliederung& gliederung) {
    return QStringLiteral("Schulgliederung \"%1\"").arg(gliederung.Caption());
}

} // namespace

TSchuleSpeicherung::TSchuleSpeicherung(TSchule& schule, QList<TSchulformVorgaben*> stellvertreterFormen,
                                       IUserInteraction& user)
    : FSchule(schule), FStellvertreterFormen(std::move(stellvertreterFormen)), FUser(user) {}

bool TSchuleSpeicherung::HatOffeneSchritte() {
    return !GeaenderteGliederungen().empty();
}

void TSchuleSpeicherung::StellvertreterUebernehmen() {
    // Without a running school year there are no branches to apply it to.
    TSchuljahr* jahr = AppData().AktuellesSchuljahr();
    // Without presets the method returns before the branches are read.
    if (FStellvertreterFormen.isEmpty() || !jahr)
        return;
    TSchulgliederungsListe* gliederungen = jahr->Schulgliederungen();
    // Unlike GeaenderteGliederungen, this step loads an unread list, because the setting has to
    // reach the branches of a form even if nobody has opened them yet.
    ReadIfEmpty(*gliederungen);
    for (TSchulgliederung* gliederung : *gliederungen) {
        ReadIfEmpty(*gliederung);
        // One matching preset is enough, so a branch is handled once even if several presets name
        // its form.
        const bool betroffen = std::any_of(FStellvertreterFormen.begin(), FStellvertreterFormen.end(),
                                           [gliederung](const TSchulformVorgaben* vorgabe) {
                                               return vorgabe->SchulformId() == gliederung->SchulformId();
                                           });
        if (betroffen)
            gliederung->GruppenElternschaftenAutoInElternratSetzen({efStellV}, FUser);
    }
}

TSpeicherErgebnis TSchuleSpeicherung::Ausfuehren() {
    TSpeicherErgebnis ergebnis;
    // This stands outside the try block: if it throws, no deputy has been joined and no branch
    // written.
    FSchule.Save();
    ergebnis.Gespeichert(QStringLiteral("Schule \"%1\"").arg(FSchule.Name()));
    StellvertreterUebernehmen();
    const std::vector<TSchulgliederung*> gliederungen = GeaenderteGliederungen();
    for (size_t i = 0; i < gliederungen.size(); ++i) {
        try {
            gliederungen[i]->Save();
        } catch (const std::exception& e) {
            ergebnis.Fehlgeschlagen(GliederungName(*gliederungen[i]), e);
            // The rest is listed but not tried. With three changed branches of which the second
            // fails, the first is reported as stored, the second as failed with its reason and the
            // third as not stored.
            for (size_t k = i + 1; k < gliederungen.size(); ++k)
                ergebnis.NichtGespeichert(GliederungName(*gliederungen[k]));
            return ergebnis;
        }
        ergebnis.Gespeichert(GliederungName(*gliederungen[i]));
    }
    return ergebnis;
}
