#pragma once
// tNachbarschule: a neighbouring school that pupils come from ("von") or go to ("nach"); the parents' wish and
// decision on the next school point to one. The entry named "Keine" (any case) stands for no school at all.
// Deleting a neighbouring school removes its row.
#include "model/BaseObject.h"

class tNachbarschule : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString SchulFormName READ SchulFormName WRITE SetSchulFormName)
    Q_PROPERTY(QString VonNach READ VonNach WRITE SetVonNach)

public:
    Q_INVOKABLE tNachbarschule();
    ~tNachbarschule() override;

    // The name begins with the short name of the school form (TNachbarschulenListe::IstSchulformNameErlaubt).
    // Both setters store only: whoever changes them marks the entry dirty.
    QString SchulFormName() const { return fSchulformName; }
    void SetSchulFormName(const QString& value) { fSchulformName = value; }
    QString VonNach() const { return fVonNach; }
    void SetVonNach(const QString& value) { fVonNach = value; }

    QString Caption() const override { return fSchulformName; }
    // A text longer than its column is refused by name.
    bool IsValid(TtiObjectErrors& errors) const override;

private:
    QString fSchulformName;
    QString fVonNach;
};
