/*
 * Saves a group in up to three steps with a fixed order: the group itself, the grade level in its
 * year records, and the parent body of its branch. Ausfuehren() collects the outcome of each step
 * and returns at the first later step that fails, while an exception from the first one passes
 * through to the caller. The caller's stand carries over between runs, so a level that could not
 * be written is tried again by the next run.
 */
#include "model/GruppeSpeicherung.h"

#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/JahrgangsdatenGruppeRoutinen.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"

namespace {

void JahrgangsdatenNeuLesen(const TGruppe& gruppe) {
    for (TAktiveJahrgangsdaten* jahrgangsdaten : *gruppe.Jahrgangsdaten())
        jahrgangsdaten->ZumNeulesenMarkieren();
}

} // namespace

TGruppeSpeicherung::TGruppeSpeicherung(TGruppe& gruppe, TJahrgangsdatenStand& stand,
                                       TDirectConnectionSource verbindung)
    : FGruppe(gruppe), FStand(stand), FVerbindung(std::move(verbindung)) {}

bool TGruppeSpeicherung::JahrgangsdatenOffen(const TGruppe& gruppe, const TJahrgangsdatenStand& stand) {
    return gruppe.Kombiklasse() != stand.Kombiklasse || gruppe.Eingangsstufe() != stand.Eingangsstufe;
}

TSpeicherErgebnis TGruppeSpeicherung::Ausfuehren() {
    // Both values describe the group before Save() and have to be taken first, because the save
    // may change what they read.
    const bool neu = FGruppe.ObjectState() == posCreate;
    const bool jahrgangsdatenGeaendert = FGruppe.Jahrgangsdaten()->Dirty();
    FGruppe.Save();
    // The saved year records hold the row versions the save gave them: they are read again when next used.
    if (jahrgangsdatenGeaendert)
        JahrgangsdatenNeuLesen(FGruppe);
    TSpeicherErgebnis ergebnis;
    ergebnis.Gespeichert(QStringLiteral("Gruppe \"%1\"").arg(FGruppe.Bezeichnung()));

    TSchulgliederung* gliederung = FGruppe.GetSchulgliederung();
    TSchulelternschaftenListe* elternschaft = gliederung ? gliederung->Elternschaften() : nullptr;
    const QString elternschaftText = QStringLiteral("Elternschaft der Schulgliederung");
    // Taken before the year records are written, so that a failure there can also name the parent
    // body as not stored.
    const bool elternschaftOffen = elternschaft && elternschaft->Dirty();

    // A new group has no year records yet.
    if (JahrgangsdatenOffen(FGruppe, FStand) && !neu) {
        const QString was = QStringLiteral("Jahrgangsstufe in den Jahrgangsdaten der Gruppe \"%1\"")
                                .arg(FGruppe.Bezeichnung());
        try {
            // A change from Kombiklasse to Eingangsstufe differs from the stand as well, so it
            // comes here and writes true again.
            SetzeJahrgangsdatenGruppe(FGruppe, FGruppe.Kombiklasse() || FGruppe.Eingangsstufe(), FVerbindung());
        } catch (const std::exception& e) {
            ergebnis.Fehlgeschlagen(was, e);
            if (elternschaftOffen)
                ergebnis.NichtGespeichert(elternschaftText);
            return ergebnis;
        }
        ergebnis.Gespeichert(was);
        // The records in memory hold the old grade level and row version.
        JahrgangsdatenNeuLesen(FGruppe);
    }
    // A new group, or one with nothing owed, gets here too. After a failed write the return above
    // skips this line, so the stand keeps the old flags.
    FStand = {FGruppe.Kombiklasse(), FGruppe.Eingangsstufe()};

    if (elternschaftOffen) {
        try {
            elternschaft->Save();
        } catch (const std::exception& e) {
            ergebnis.Fehlgeschlagen(elternschaftText, e);
            return ergebnis;
        }
        ergebnis.Gespeichert(elternschaftText);
    }
    return ergebnis;
}
