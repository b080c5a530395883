#pragma once
// TKonferenzteilnahmenListe: the memberships of one committee, owned by the branch or the group the committee
// belongs to (its ZuordnungsEbene). A person sits in a committee once (in a subject conference once per subject):
// the kind lists' Add refuses a second membership with EPersonBereitsInKonferenz; memberships marked deleted do
// not count. The readers append with the framework's plain Add and check nothing.
#include "model/BaseObjectList.h"
#include "model/Konferenzteilnahme.h"
#include "model/TypedObjectList.h"

#include <functional>
#include <memory>

class TPerson;

class TKonferenzteilnahmenListe
    : public TTypedObjectList<TKonferenzteilnahmenListe, TKonferenzteilnahme, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TKonferenzteilnahmenListe();
    ~TKonferenzteilnahmenListe() override;

    // The framework's read; after the read of the unread list, its members for the whole list at once
    // (model/ListenPersonen.h).
    void Read() override;

    // The list's owner: the branch or the group.
    TtiObject* GetZuordnungsEbene() const { return Owner(); }
    // A new membership of the person (a clean copy of it) added with the duplicate check; the result is the new
    // membership. Only the class-conference list has one of this form; the others raise EAbstractError.
    virtual TKonferenzteilnahme* AddPerson(const TPerson& person);
    // Reads the list first when it is unread, then marks every membership of the person deleted (a stored one
    // becomes posDelete, a new one posDeleted). Memberships without person are skipped.
    virtual void RemovePerson(const TPerson& person);

    // The first membership in list order, not marked deleted, whose person has the person's identifier; nullptr
    // for nullptr or none.
    TKonferenzteilnahme* Finde(const TPerson* person) const;
    bool NimmtTeil(const TPerson* person) const { return Finde(person) != nullptr; }

protected:
    // The duplicate check of the kinds' Add: the first membership, not deleted, both with a person of the same
    // identifier and gleich true raises EPersonBereitsInKonferenz with the message built from the new member's
    // caption.
    void PruefeDoppelt(const TKonferenzteilnahme& neu, const std::function<QString(const QString&)>& meldung,
                       const std::function<bool(const TKonferenzteilnahme&)>& gleich = {}) const;
    // Marks deleted every membership of the person that passes the filter (none given: all), reading first.
    void MarkiereGeloescht(const TPerson& person, const std::function<bool(const TKonferenzteilnahme&)>& filter = {});

public:
    // The person copy a new membership holds: a clone, clean throughout.
    static std::unique_ptr<TPerson> PersonenKopie(const TPerson& person);
};
