/*
 * Manages the memberships of a parent body and keeps a guardian from being entered twice. Add,
 * Finde and RemoveVerantwortlichen match persons by identifier, so a clone counts as the same
 * guardian. Removal only marks a membership deleted, and Add and Finde pass over marked ones.
 * Derived lists must supply AddVerantwortlichen and the item class.
 */
#include "model/ElternschaftenListe.h"

#include "model/ListenPersonen.h"
#include "model/ModelExceptions.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Verantwortlicher.h"

TElternschaftenListe::TElternschaftenListe() = default;

TElternschaftenListe::~TElternschaftenListe() = default;

void TElternschaftenListe::Read() {
    ListeMitPersonenLesen(*this, [this] { TTypedObjectList::Read(); });
}

TElternschaft* TElternschaftenListe::AddVerantwortlichen(std::unique_ptr<TVerantwortlicher>, TGruppe*,
                                                         IUserInteraction&) {
    throw EAbstractError();
}

void TElternschaftenListe::RemoveVerantwortlichen(const TVerantwortlicher& verantwortlicher) {
    // An empty list is read first, since the loop can mark only memberships that are loaded.
    ReadIfEmpty(*this);
    for (TElternschaft* elternschaft : *this)
        if (elternschaft->Verantwortlicher() && elternschaft->Verantwortlicher()->OID() == verantwortlicher.OID())
            elternschaft->SetDeleted(true);
}

const QMetaObject* TElternschaftenListe::GetItemClass() const {
    throw EAbstractError();
}

int TElternschaftenListe::Add(std::unique_ptr<TElternschaft> item) {
    // An item without a guardian skips the duplicate check and goes straight to the base list.
    if (const TVerantwortlicher* neu = item ? item->Verantwortlicher() : nullptr) {
        for (const TElternschaft* elternschaft : *this) {
            // A guardian whose membership is marked deleted can therefore be entered again.
            if (elternschaft->Deleted() || !elternschaft->Verantwortlicher())
                continue;
            if (elternschaft->Verantwortlicher()->OID() == neu->OID()) {
                const QString name = neu->Caption();
                // Thrown before the item is moved on, so the list is unchanged and the rejected
                // membership is freed with its guardian.
                throw EPersonBereitsInKonferenz(
                    QStringLiteral("Der Verantwortliche \"%1\" kann der Elternschaft nicht hinzugefügt werden, weil "
                                   "er bereits daran teilnimmt.")
                        .arg(name),
                    name);
            }
        }
    }
    return TTypedObjectList::Add(std::move(item));
}

TElternschaft* TElternschaftenListe::Finde(const TPerson* person) const {
    if (!person)
        return nullptr;
    for (TElternschaft* elternschaft : *this)
        if (!elternschaft->Deleted() && elternschaft->Verantwortlicher() &&
            elternschaft->Verantwortlicher()->OID() == person->OID())
            return elternschaft;
    return nullptr;
}
