#pragma once
// TSchuelerVerantwortlicher: the link of one pupil to one guardian, an item of the pupil's link list (the pupil is
// its parent); its identifier is the link row's. The link holds and frees its guardian object but is not its
// Owner: the guardian may belong to other pupils too, so marking the link deleted does not mark the guardian.
// Whether the guardian goes with the link is decided by the state change itself: when the link becomes posDelete
// and the database links the guardian to no other pupil, the guardian is marked deleted, and saving the pupil
// deletes it with the link.
#include "model/BaseObject.h"
#include "model/Verantwortlicher.h"

#include <memory>

class TSchuelerVerantwortlicher : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TVerantwortlicher* Verantwortlicher READ Verantwortlicher)

public:
    Q_INVOKABLE TSchuelerVerantwortlicher();
    ~TSchuelerVerantwortlicher() override;

    // nullptr when the link has no guardian.
    TVerantwortlicher* Verantwortlicher() const { return FVerantwortlicher.get(); }
    // The link holds the guardian from now on and frees the one held before; the guardian's Owner is cleared, and
    // the link is not marked dirty.
    void SetVerantwortlicher(std::unique_ptr<TVerantwortlicher> value);

    // The framework's state change; then, when the link has just become posDelete and holds a guardian that is not
    // deleted, the guardian is marked deleted unless the database links it to another pupil than the link's
    // parent. Before it is marked, what it owns is read where still unread (addresses, contacts, membership
    // references), so that its deletion removes those rows too. "Ungültige Typumwandlung" when the parent is no
    // pupil; database failures reach the caller, with the link already in its new state.
    void SetObjectState(TPerObjectState state) override;

protected:
    // Both with a guardian: this one's is assigned from the source's; only this one: it is freed; only the
    // source: this link gets a clone of it.
    void AssignClassProps(const TtiObject& source) override;

private:
    std::unique_ptr<TVerantwortlicher> FVerantwortlicher;
};
