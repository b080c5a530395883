#pragma once
// TVerantwortlicheFindenListe: the guardians of the pupils of the same family, proposed when a guardian is added
// to a pupil: every guardian of a pupil that has a guardian with the pupil's surname at one of the pupil's
// addresses (street and postcode). The list creates and owns its guardians; each carries only its identifier.
#include "model/PersonenListe.h"
#include "model/Verantwortlicher.h"

#include <memory>

class TSchueler;
class TSchuelerVerantwortlicherListe;

class TVerantwortlicheFindenListe
    : public TTypedObjectList<TVerantwortlicheFindenListe, TVerantwortlicher, TPersonenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TVerantwortlicheFindenListe() = default;

    // The search fields of one read.
    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value) { FNachname = value; }
    QString Strasse() const { return FStrasse; }
    void SetStrasse(const QString& value) { FStrasse = value; }
    QString PLZ() const { return FPLZ; }
    void SetPLZ(const QString& value) { FPLZ = value; }

    // The candidates for the pupil (or a person with the pupil's links): one read per address (in list order),
    // accumulated without duplicates, then every guardian the pupil's links already hold taken out. A pupil without
    // addresses gives an empty list. Failures reach the caller, the list freed.
    static std::unique_ptr<TVerantwortlicheFindenListe> ErzeugenFuer(const TSchueler& schueler);
    static std::unique_ptr<TVerantwortlicheFindenListe> ErzeugenFuer(const TPerson& schueler,
                                                                     const TSchuelerVerantwortlicherListe& links);

private:
    QString FNachname;
    QString FStrasse;
    QString FPLZ;
};
