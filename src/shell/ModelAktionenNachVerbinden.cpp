/*
 * Forwards the repair steps to free routines of the model and hands them the user interaction
 * where they take one. No method calls another or keeps a result, so the order of the steps is up
 * to the caller. Only ZeigeDoppelteDatensaetze opens a dialog itself.
 */
#include "shell/ModelAktionenNachVerbinden.h"

#include "base/StringList.h"
#include "model/HelperFotos.h"
#include "model/HelperJahrgangsdatenReparaturen.h"
#include "model/HelperReparaturen.h"
#include "model/LehrerRoutinen.h"
#include "model/Options.h"
#include "shell/FormDoppelteDatensaetze.h"

// Options and ui are kept as references, so both must outlive this object, and option values are
// read at the time of the call.
TModelAktionenNachVerbinden::TModelAktionenNachVerbinden(const TOptions& options, IUserInteraction& ui, QWidget* owner)
    : FOptions(options), FUser(ui), FOwner(owner) {}

void TModelAktionenNachVerbinden::VersionsReparaturen() {
    ReparaturenNachAnmeldung(FOptions, FUser);
}

void TModelAktionenNachVerbinden::BereinigeBewertungsArtenInBelegungen() {
    ::BewertungsArtenBereinigen();
}

void TModelAktionenNachVerbinden::LogBereinigen() {
    LoescheAlteLogEintraege(FOptions.LogBereinigenMonate(), true, FUser);
}

// The leading :: is needed wherever method and routine share a name: without it the name would
// find the member itself, which takes no such argument.
void TModelAktionenNachVerbinden::EinsatzInFuellen() {
    ::EinsatzInFuellen(FUser);
}

void TModelAktionenNachVerbinden::DoppelteFachkonferenzteilnahmenLoeschen() {
    ::DoppelteFachkonferenzteilnahmenLoeschen(FUser);
}

void TModelAktionenNachVerbinden::DeleteJahrgangsdatenOhneGruppeUndStatus0() {
    ::DeleteJahrgangsdatenOhneGruppeUndStatus0(-1, FUser);
}

int TModelAktionenNachVerbinden::DeleteLeereAdressen() {
    return ::DeleteLeereAdressen(FUser);
}

int TModelAktionenNachVerbinden::DeleteLeereKontakte() {
    return ::DeleteLeereKontakte(FUser);
}

bool TModelAktionenNachVerbinden::IndexAdresseVorhanden() {
    return ::IndexAdresseVorhanden(FUser);
}

void TModelAktionenNachVerbinden::Drop_Index_Adresse() {
    ::Drop_Index_Adresse(FUser);
}

void TModelAktionenNachVerbinden::DoppelteHauptwohnsitzeListe(TStringList& liste) {
    ::DoppelteHauptwohnsitzeListe(liste, FUser);
}

bool TModelAktionenNachVerbinden::IndexAttributWertVorhanden() {
    return ::IndexAttributWertVorhanden(FUser);
}

bool TModelAktionenNachVerbinden::DeleteDoppelteAttributWerte() {
    return ::DeleteDoppelteAttributWerte(FUser);
}

void TModelAktionenNachVerbinden::Add_Index_AttributWert() {
    ::Add_Index_AttributWert(FUser);
}

void TModelAktionenNachVerbinden::ZeigeDoppelteDatensaetze(const QString& bereich, const TStringList& liste) {
    TFormDoppelteDatensaetze dialog(FOwner);
    // One `bereich` with its list per dialog; exec blocks until the user closes it, and its result
    // is not used.
    dialog.Add(bereich, liste);
    dialog.exec();
}
