/*
 * Runs the two export commands: each builds its exporter, goes through the window's steps and lets
 * Exportiere pick the overload for the node's class. A step whose function is empty counts as
 * agreed.
 */
#include "exchange/HolvanExportBefehle.h"

#include "exchange/LehrmittelExporter.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"

namespace {

void Exportiere(THolvanExporter& exporter, TtiObject* knoten) {
    if (auto* schulgliederung = qobject_cast<TSchulgliederung*>(knoten))
        exporter.Exportieren(schulgliederung);
    else if (auto* schuljahr = qobject_cast<TSchuljahr*>(knoten))
        exporter.Exportieren(schuljahr);
}

// Runs the refresh when the scope ends, also by an exception.
struct TAmEnde {
    std::function<void()> Aktion;
    // Aktion must not throw: a destructor is noexcept by default, so an exception leaving it would
    // end the program.
    ~TAmEnde() {
        if (Aktion)
            Aktion();
    }
};

} // namespace

void actHolvanExportExecute(TtiObject* knoten, TExportBefehlUmgebung& umgebung) {
    THolvanExporter exporter(umgebung.UI, umgebung.Dateien, umgebung.Fortschritt);
    // Set up before the frame release, so that the early return below refreshes too; the lending
    // command sets it up after the release instead.
    TAmEnde aktualisieren{umgebung.Aktualisieren};
    if (umgebung.FrameFreigeben && !umgebung.FrameFreigeben())
        return;
    Exportiere(exporter, knoten);
}

void actHolvanLehrmittelExportExecute(TtiObject* knoten, TExportBefehlUmgebung& umgebung) {
    if (umgebung.AenderungenPruefen && !umgebung.AenderungenPruefen())
        return;
    TLehrmittelExporter exporter(umgebung.UI, umgebung.Dateien, umgebung.Fortschritt);
    if (umgebung.FrameFreigeben && !umgebung.FrameFreigeben())
        return;
    TAmEnde aktualisieren{umgebung.Aktualisieren};
    Exportiere(exporter, knoten);
}
