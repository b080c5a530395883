#pragma once
// TSchuelerOhneZuordnungListe: the pupils without group (a current year record of group -1), read by key with the
// number of each pupil's year records.
#include "model/SchuelerListe.h"

class TSchuelerOhneZuordnungListe : public TSchuelerListe {
    Q_OBJECT

public:
    Q_INVOKABLE TSchuelerOhneZuordnungListe() = default;
    QString Caption() const override { return QStringLiteral("Schüler (ohne Gruppenzuordnung)"); }
};
