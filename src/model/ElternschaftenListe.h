#pragma once
// TElternschaftenListe: the memberships of one parent body; TSchulelternschaftenListe (a branch's parents' council)
// and TGruppenelternschaftenListe (a group's parent body) are the lists the model uses. A guardian takes part at
// most once: Add refuses a second membership of a guardian whose first one is not deleted.
#include "model/BaseObjectList.h"
#include "model/Elternschaft.h"
#include "model/TypedObjectList.h"

#include <memory>

class IUserInteraction;
class TGruppe;
class TPerson;
class TVerantwortlicher;

class TElternschaftenListe : public TTypedObjectList<TElternschaftenListe, TElternschaft, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TElternschaftenListe();
    ~TElternschaftenListe() override;

    // The framework's read; after the read of the unread list, its members for the whole list at once
    // (model/ListenPersonen.h).
    void Read() override;

    // A new membership of the list's level (posCreate, new identifier) holding the guardian, added with the
    // duplicate test. When the test refuses it, the new membership and the guardian handed in are freed and the
    // exception reaches the caller. The base list raises EAbstractError.
    virtual TElternschaft* AddVerantwortlichen(std::unique_ptr<TVerantwortlicher> verantwortlicher, TGruppe* gruppe,
                                               IUserInteraction& ui);
    // Reads the list first when it is unread, then marks every membership of that guardian deleted.
    virtual void RemoveVerantwortlichen(const TVerantwortlicher& verantwortlicher);
    // The class of the list's items; the base list raises EAbstractError.
    virtual const QMetaObject* GetItemClass() const;

    // EPersonBereitsInKonferenz "Der Verantwortliche "%s" kann der Elternschaft nicht hinzugefügt werden, weil er
    // bereits daran teilnimmt." (the guardian's caption) when a membership that is not deleted has a guardian with
    // the identifier of the new one's; the refused membership is freed. Memberships without guardian are not
    // compared. The result is the new item's index.
    int Add(std::unique_ptr<TElternschaft> item);
    // The first membership, not deleted, whose guardian has the person's identifier; nullptr for nullptr or none.
    TElternschaft* Finde(const TPerson* person) const;
    bool NimmtTeil(const TPerson* person) const { return Finde(person) != nullptr; }
};
