#pragma once
// The messages of one CSV import run: one per problem of a row, with the pupil it concerns and the row's index.
#include "model/BaseObject.h"
#include "model/BaseObjectList.h"
#include "model/TypedObjectList.h"

class TSchueler;

enum TMeldungsart : int { maUebergehen, maFehler };

class TCSVSchueler : public TBaseObject {
    Q_OBJECT

public:
    TCSVSchueler(TSchueler* schueler, int zeile, const QString& meldung, TMeldungsart art);
    int Zeile = 0;
    const QString& Meldung() const { return FMeldung; }
    TMeldungsart Meldungsart() const { return FMeldungsart; }
    TSchueler* Schueler() const { return FSchueler; }
    QString MeldungsartAsString() const;

private:
    TSchueler* FSchueler = nullptr; // not owned
    QString FMeldung;
    TMeldungsart FMeldungsart = maUebergehen;
};

class TCSVSchuelerListe : public TTypedObjectList<TCSVSchuelerListe, TCSVSchueler, TBaseObjectList> {
    Q_OBJECT

public:
    TCSVSchuelerListe() = default;
    TCSVSchueler* AddSchuelerMeldung(TSchueler* AObject, int cZeile, const QString& cMeldung, TMeldungsart cArt);
    int CountFehler() const;
    int CountUebergehen() const;
    // Every message followed by a line break, in list order.
    QString Text() const;
};
