#pragma once
// tRecht: a right of program users; its identifier is the right's number, which commands, frames and dialogs name
// in their Tag. The program reads rights per user but never writes one.
#include "model/BaseBenutzer.h"

class tRecht : public TBaseBenutzer {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(QString Beschreibung READ Beschreibung WRITE SetBeschreibung)

public:
    Q_INVOKABLE tRecht();
    ~tRecht() override;

    QString Bezeichnung() const { return fBezeichnung; }
    void SetBezeichnung(const QString& value);
    QString Beschreibung() const { return fBeschreibung; }
    void SetBeschreibung(const QString& value);

    QString Caption() const override { return fBezeichnung; }
    // True when the designation holds nothing but blanks.
    bool IsEmpty() const override;
    // Empties errors; unless marked for deletion, a designation of blanks only is an error.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<tRecht> Clone() const { return CloneAs<tRecht>(); }

private:
    QString fBezeichnung;
    QString fBeschreibung;
};
