/*
 * Runs the repair routines in a fixed order through the interface, so the sequence and its
 * conditions live here and the database work in the implementation. The consistency repairs come
 * last, after the log purge.
 */
#include "shell/AktionenNachVerbinden.h"

#include "base/StringList.h"
#include "base/UserInteraction.h"

namespace {

// CheckIndexUndLehrerEinsatzInUndJGDSUndDoppelteLehrerFK: the consistency repairs.
void KonsistenzReparaturen(IAktionenNachVerbinden& schritte, IUserInteraction& ui) {
    schritte.EinsatzInFuellen();
    schritte.DoppelteFachkonferenzteilnahmenLoeschen();
    schritte.DeleteJahrgangsdatenOhneGruppeUndStatus0();
    // Both deletions run before either message appears, so a waiting message does not hold up the
    // second one.
    const int adressen = schritte.DeleteLeereAdressen();
    const int kontakte = schritte.DeleteLeereKontakte();
    if (adressen > 0)
        ui.Inform(QString(), QStringLiteral("Es wurden %1 unvollständige Adressen gelöscht.").arg(adressen));
    if (kontakte > 0)
        ui.Inform(QString(), QStringLiteral("Es wurden %1 unvollständige Kontakte gelöscht.").arg(kontakte));
    if (schritte.IndexAdresseVorhanden())
        schritte.Drop_Index_Adresse();
    TStringList doppelte;
    schritte.DoppelteHauptwohnsitzeListe(doppelte);
    // Duplicates are deleted only while the index is missing, and it is added only if that
    // succeeded.
    if (!schritte.IndexAttributWertVorhanden() && schritte.DeleteDoppelteAttributWerte())
        schritte.Add_Index_AttributWert();
    // Collected earlier, but shown last, when the repairs are done.
    if (doppelte.Count() > 0)
        schritte.ZeigeDoppelteDatensaetze(QStringLiteral("Kein eindeutiger Hauptwohnsitz bei folgenden Personen"),
                                          doppelte);
}

} // namespace

void AktionenNachVerbinden(IAktionenNachVerbinden& schritte, IUserInteraction& ui) {
    schritte.VersionsReparaturen();
    schritte.BereinigeBewertungsArtenInBelegungen();
    schritte.LogBereinigen();
    KonsistenzReparaturen(schritte, ui);
}
