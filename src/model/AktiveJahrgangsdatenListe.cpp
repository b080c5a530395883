/*
 * Loads and checks a group's year records, and applies the group's subject rules to them. Reading
 * works in bulk where it can: a registered visitor group runs over an object that spans several
 * unread lists, and the base class's read steps in where that is not possible. The object state
 * posEmpty stands for "unread" throughout and decides whether a step reads at all. The rules reach
 * a record either when it is added or when one rule is passed over the whole list.
 */
#include "model/AktiveJahrgangsdatenListe.h"

#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/FachVorgabenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/KurseListe.h"
#include "model/ListenPersonen.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "opf/OPFManager.h"

TAktiveJahrgangsdatenListe::TAktiveJahrgangsdatenListe() = default;

TAktiveJahrgangsdatenListe::~TAktiveJahrgangsdatenListe() = default;

// The meta-object comparison matches this exact class, not descendants, so a derived list gets the
// plain base read without the pass over persons.
void TAktiveJahrgangsdatenListe::Read() {
    // The function lists' pupils are clean copies that their own readers fill.
    if (metaObject() != &staticMetaObject) {
        TTypedObjectList::Read();
        return;
    }
    ListeMitPersonenLesen(*this, [this] { TTypedObjectList::Read(); });
}

namespace {

// Where the group list's unread key lists are read together: the school year's branch list when every branch of
// the year has its groups read (the tree opening them all), else the branch's own group list.
TtiObjectList* MitGruppenLesen(TGruppenListe& gruppen) {
    // Example: with three branches of which one still has an unread group list, the result is the
    // caller's own group list; once all three are read, it is the list of branches. A group list
    // without a branch, or a branch outside a branch list, also yields the group list itself.
    const auto* gliederung = qobject_cast<const TSchulgliederung*>(gruppen.Owner());
    auto* gliederungen = gliederung ? qobject_cast<TSchulgliederungsListe*>(gliederung->Owner()) : nullptr;
    if (!gliederungen)
        return &gruppen;
    for (const TSchulgliederung* andere : *gliederungen)
        if (andere->Gruppen()->ObjectState() == posEmpty)
            return &gruppen;
    return gliederungen;
}

} // namespace

void TAktiveJahrgangsdatenListe::ReadPK() {
    // The record filter's statement is one group's.
    if (ObjectState() == posEmpty && metaObject() == &staticMetaObject && !AppData().FilterAktiv())
        if (const auto* gruppe = qobject_cast<const TGruppe*>(Owner()))
            if (auto* gruppen = qobject_cast<TGruppenListe*>(gruppe->Owner())) {
                TtiVisitorManager& manager = TtiOPFManager::Get().VisitorManager();
                if (manager.IsGroupRegistered(cListenTaskReadPK))
                    manager.Execute(cListenTaskReadPK, *MitGruppenLesen(*gruppen));
            }
    // The state is tested a second time because the joint run may have filled this list already.
    // It is still posEmpty when the run was skipped (filter active, derived class, no group list,
    // visitors not registered), and then the list reads its own keys.
    if (ObjectState() == posEmpty)
        TTypedObjectList::ReadPK();
}

void TAktiveJahrgangsdatenListe::BelegungenLesen() {
    const auto* gruppe = qobject_cast<const TGruppe*>(Owner());
    if (!gruppe)
        return;
    // Records in state posCreate are left out: they have no stored enrolments, so their empty
    // lists must not trigger a run.
    bool ungelesen = false;
    for (const TAktiveJahrgangsdaten* jahrgangsdaten : *this)
        ungelesen = ungelesen || (jahrgangsdaten->ObjectState() != posCreate &&
                                  jahrgangsdaten->Belegungen()->ObjectState() == posEmpty);
    if (!ungelesen)
        return;
    if (TSchulgliederung* gliederung = gruppe->GetSchulgliederung())
        ReadIfEmpty(*gliederung->Kurse());
    TtiVisitorManager& manager = TtiOPFManager::Get().VisitorManager();
    const QString lesen = QStringLiteral("BelegungenTask_Read");
    if (manager.IsGroupRegistered(lesen))
        manager.Execute(lesen, *this);
}

int TAktiveJahrgangsdatenListe::Add(std::unique_ptr<TAktiveJahrgangsdaten> item, bool vorgabenDurchsetzen) {
    // The bare pointer is taken before the move, since item is empty afterwards and the rules
    // below still need the record.
    TAktiveJahrgangsdaten* jahrgangsdaten = item.get();
    const int index = TTypedObjectList::Add(std::move(item));
    if (!vorgabenDurchsetzen)
        return index;
    if (auto* gruppe = qobject_cast<TGruppe*>(Owner())) {
        TFachVorgabenListe& vorgaben = *gruppe->FachVorgaben();
        ReadIfEmpty(vorgaben);
        for (const TFachVorgabe* vorgabe : vorgaben)
            if (!vorgabe->Deleted())
                jahrgangsdaten->FachvorgabeDurchsetzen(*vorgabe);
    }
    return index;
}

void TAktiveJahrgangsdatenListe::FachvorgabeDurchsetzen(const TFachVorgabe& vorgabe) {
    if (vorgabe.Deleted())
        return;
    for (TAktiveJahrgangsdaten* jahrgangsdaten : *this)
        jahrgangsdaten->FachvorgabeDurchsetzen(vorgabe);
}

// Stops at the first mark found, so the enrolments of later records may stay unread. Unread
// enrolments are read here record by record; a preceding BelegungenLesen() fetches them in one run
// instead.
bool TAktiveJahrgangsdatenListe::BewertungenVorhanden() {
    ReadIfEmpty(*this);
    for (TAktiveJahrgangsdaten* jahrgangsdaten : *this) {
        TBelegungenListe& belegungen = *jahrgangsdaten->Belegungen();
        ReadIfEmpty(belegungen);
        for (const TBelegung* belegung : belegungen)
            if (belegung->Bewertung(0).IsSet() || belegung->Bewertung(1).IsSet())
                return true;
    }
    return false;
}
