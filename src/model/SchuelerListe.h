#pragma once
// TSchuelerListe: a list of pupils, the base of the application data's pupil lists. The admission of pupils into a
// group lives here.
#include "model/PersonenListe.h"
#include "model/Schueler.h"

#include <QtCore/QList>

class TGruppe;
class THerkunft;

class TSchuelerListe : public TTypedObjectList<TSchuelerListe, TSchueler, TPersonenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchuelerListe();
    ~TSchuelerListe() override;

    // Admission's test of a first-grade group: the designation begins with "1", has at least two characters and
    // its second is not a digit ("1a", "1 b"; not "10a", "11", "12b" of the upper grades).
    static bool IstErsteKlasse(const QString& gruppenBezeichnung);
    // The pupil's data an admission into the group sets, once its year record is prepared: the first enrolment
    // year (the current calendar year for a first-grade group or a group of a branch of school form "SKG"), the
    // origin, the repeated grades (wiederholteStufen, plus the group's grade level when the origin's code lies
    // between "11" and "18" in text order and the pupil has at most one year record), sorted as texts into
    // Wiederholer, and the leaving data cleared.
    static void AufnahmeDatenSetzen(TSchueler& schueler, const TGruppe& gruppe, THerkunft* aHerkunft,
                                    QList<int> wiederholteStufen, int anzahlJahrgangsdaten);
};
