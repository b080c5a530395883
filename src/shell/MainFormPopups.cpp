// The handlers that the tree's popups run each time they open: the node's object is read when it holds nothing yet,
// and the entries are enabled by the object's state, the user's rights and the counts of the database. The rights
// pass decided beforehand which entries are shown at all.
#include "shell/MainForm.h"

#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/FachVorgabe.h"
#include "model/FachVorgabenListe.h"
#include "model/Gruppe.h"
#include "model/Jahrgangsdaten.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/TreeRowCounts.h"
#include "shell/GruppenBefehle.h"
#include "shell/PopupRegeln.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

// The object of the node the popup was opened for, read when it holds nothing yet; nullptr for another class.
template <class T> T* PopupObjekt(TVirtualObjectTree& tree, QMenu* popup) {
    // The cast gives nullptr both for no object and for an object of another class. The handlers
    // then return and leave the entries as AktualisiereBefehle set them.
    auto* objekt = qobject_cast<T*>(tree.GetPopupObject(popup));
    if (objekt)
        ReadIfEmpty(*objekt);
    return objekt;
}

// Reaches only entries that are children of the popup, as NewEintrag makes them. Shared commands
// are set through their own pointers instead. A name that is not found changes nothing.
void Freigeben(QObject* popup, const char* name, bool enabled) {
    if (auto* entry = popup->findChild<QAction*>(QLatin1String(name)))
        entry->setEnabled(enabled);
}

// A count the database could not give counts as unknown (-1).
int Zaehlen(int (*zaehler)(int, const TSqlConnectionParams&), const TOID& id) {
    // Every exception is caught, so a failing database does not keep the popup from opening.
    // Callers also pass -1 when they do not ask for a count at all.
    try {
        return zaehler(int(id.AsInteger()), CurrentDirectConnectionParams());
    } catch (...) {
        return -1;
    }
}

bool SchuljahrAktuell(const TSchuljahr* schuljahr) {
    return schuljahr && schuljahr->Aktuell();
}

} // namespace

// Six of the nine popups have rules that depend on their node; the lists of years and teachers and
// the single teacher have none here. Each popup must already exist, and its slot for
// AktualisiereBefehle is connected earlier, so these handlers run second.
void TMainForm::BuildPopupHandler() {
    connect(pmSchuljahr, &QMenu::aboutToShow, this, &TMainForm::pmSchuljahrPopup);
    connect(pmSchulgliederung, &QMenu::aboutToShow, this, &TMainForm::pmSchulgliederungPopup);
    connect(pmGruppe, &QMenu::aboutToShow, this, &TMainForm::pmGruppePopup);
    connect(pmJahrgangsdaten, &QMenu::aboutToShow, this, &TMainForm::pmJahrgangsdatenPopup);
    connect(pmSchuelerOhneGruppeListe, &QMenu::aboutToShow, this, &TMainForm::pmSchuelerOhneGruppeListePopup);
    connect(pmSchueler, &QMenu::aboutToShow, this, &TMainForm::pmSchuelerPopup);
}

void TMainForm::pmSchuljahrPopup() {
    auto* schuljahr = PopupObjekt<TSchuljahr>(*FTree, pmSchuljahr);
    if (!schuljahr)
        return;
    const bool r3 = HatRecht(3);
    const bool aktuell = schuljahr->Aktuell();
    Freigeben(pmSchuljahr, "miLaufendesSchuljahr", PopupRegeln::LaufendesSchuljahr(r3, aktuell));
    // The count costs a database query, so it is made only when the right is there and the year is
    // current. In the other cases the rule gets -1.
    Freigeben(pmSchuljahr, "miSchuljahrEntfernen",
              PopupRegeln::Entfernen(r3, aktuell, r3 && aktuell ? Zaehlen(AnzahlSchulgliederungen, schuljahr->OID())
                                                                 : -1));
}

void TMainForm::pmSchulgliederungPopup() {
    auto* gliederung = PopupObjekt<TSchulgliederung>(*FTree, pmSchulgliederung);
    if (!gliederung)
        return;
    const bool r3 = HatRecht(3);
    const bool r7 = HatRecht(7);
    // The branch has no such state of its own: whether it counts as current is read from its
    // school year, and a missing year counts as not current.
    const bool aktuell = SchuljahrAktuell(gliederung->GetSchuljahr());
    Freigeben(pmSchulgliederung, "miSchulgliederungEntfernen",
              PopupRegeln::Entfernen(r3, aktuell, r3 && aktuell ? Zaehlen(AnzahlGruppen, gliederung->OID()) : -1));
    // Looked up in the whole window because the command is not an entry of this popup; without it
    // the step is skipped.
    if (auto* tirasol = findChild<QAction*>(QStringLiteral("actTirasolExport")))
        tirasol->setEnabled(r3 && aktuell);
    const bool sek2 = gliederung->IstSEK2();
    // Enabling and showing follow different rights, 3 and 7. Both are set on each opening because
    // the same action serves every branch, and the last one opened may have been of another kind.
    FGruppen->actSEK2Klassenverband->setEnabled(PopupRegeln::Sek2Frei(r3, sek2, aktuell));
    FGruppen->actSEK2Klassenverband->setVisible(PopupRegeln::Sek2Sichtbar(r7, sek2));
}

void TMainForm::pmGruppePopup() {
    auto* gruppe = PopupObjekt<TGruppe>(*FTree, pmGruppe);
    if (!gruppe)
        return;
    const bool r3 = HatRecht(3);
    const TSchulgliederung* gliederung = gruppe->GetSchulgliederung();
    // Either link may be missing, the branch or its year; both cases end as not current, and the
    // count is then not asked for.
    const bool aktuell = SchuljahrAktuell(gliederung ? gliederung->GetSchuljahr() : nullptr);
    const int anzahl = r3 && aktuell ? Zaehlen(AnzahlJahrgangsdaten, gruppe->OID()) : -1;
    Freigeben(pmGruppe, "miGruppeEntfernen", PopupRegeln::GruppeEntfernen(r3, aktuell, anzahl, gruppe->Bezeichnung()));
    // Counts the presets not marked for deletion: three presets with one marked give 2, and a list
    // whose presets are all marked leaves the copy entry disabled.
    int vorgaben = 0;
    if (TFachVorgabenListe* liste = gruppe->FachVorgaben()) {
        ReadIfEmpty(*liste);
        for (const TFachVorgabe* vorgabe : *liste)
            if (!vorgabe->Deleted())
                ++vorgaben;
    }
    Freigeben(pmGruppe, "miFachvorgabenKopieren", r3 && vorgaben > 0);
    Freigeben(pmGruppe, "miFachvorgabenEinfuegen", r3 && FGruppen->FachVorgabenSpeicher());
    // This action is shared with the popup of the yearly data. Each of the two handlers sets state
    // and help context anew, 77 here and 97 there, so nothing carries over from the popup opened
    // before.
    FGruppen->actGruppenwechsel->setEnabled(r3);
    FGruppen->actGruppenwechsel->setProperty("HelpContext", 77);
}

void TMainForm::pmJahrgangsdatenPopup() {
    auto* jgd = PopupObjekt<TJahrgangsdaten>(*FTree, pmJahrgangsdaten);
    if (!jgd)
        return;
    const bool r3 = HatRecht(3);
    const TSchulgliederung* gliederung = jgd->GetSchulgliederung();
    Freigeben(pmJahrgangsdaten, "miJahrgangsdatenEntfernen",
              r3 && SchuljahrAktuell(gliederung ? gliederung->GetSchuljahr() : nullptr));
    FGruppen->actGruppenwechsel->setEnabled(PopupRegeln::GruppenwechselJahrgangsdaten(r3, jgd->Status() == jgdsNormal));
    FGruppen->actGruppenwechsel->setProperty("HelpContext", 97);
}

void TMainForm::pmSchuelerOhneGruppeListePopup() {
    // Does not go through PopupObjekt, because the list is filled with ReadPK and only when its
    // state is posEmpty.
    auto* liste = qobject_cast<TSchuelerOhneZuordnungListe*>(FTree->GetPopupObject(pmSchuelerOhneGruppeListe));
    if (!liste)
        return;
    // Disabled before the reading, so that the command stays off if ReadPK throws.
    FGruppen->actAufnahme->setEnabled(false);
    if (liste->ObjectState() == posEmpty)
        liste->ReadPK();
    bool schueler = false;
    // Stops at the first pupil not marked for deletion; an empty list, or one with marked pupils
    // only, leaves the command disabled.
    for (int i = 0; i < liste->Count() && !schueler; ++i)
        schueler = !liste->Items(i)->Deleted();
    FGruppen->actAufnahme->setEnabled(HatRecht(3) && schueler);
}

void TMainForm::pmSchuelerPopup() {
    // Only the class of the node matters for the rule, but the call also reads the pupil when it
    // is still empty.
    if (!PopupObjekt<TSchueler>(*FTree, pmSchueler))
        return;
    FGruppen->actAufnahme->setEnabled(false);
    FGruppen->actAufnahme->setEnabled(HatRecht(3));
}
