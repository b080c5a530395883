#pragma once
// TLehrerListe: teachers; the application data holds every teacher of the database in one (deleted ones
// included, as posDeleted).
#include "model/Lehrer.h"
#include "model/PersonenListe.h"

class IUserInteraction;

class TLehrerListe : public TTypedObjectList<TLehrerListe, TLehrer, TPersonenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TLehrerListe();
    ~TLehrerListe() override;

    // "Lehrer && Mitarbeiter", as the navigation tree shows it.
    QString Caption() const override;
    // A short-name proposal for the teacher from the first two characters of the surname (all of a shorter one,
    // taken as they are): "" for an empty surname without asking the database, else GetUniqueKuerzel's proposal.
    QString GetGeneratedUniqueKuerzel(const TLehrer* ALehrer, IUserInteraction& ui) const;
};
