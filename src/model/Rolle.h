#pragma once
// tRolle: a role of program users; its identifier is the role number. The program reads roles but never creates,
// changes or deletes one.
#include "model/BaseBenutzer.h"

class tRolle : public TBaseBenutzer {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)

public:
    Q_INVOKABLE tRolle();
    ~tRolle() override;

    QString Bezeichnung() const { return fBezeichnung; }
    void SetBezeichnung(const QString& value);

    QString Caption() const override { return fBezeichnung; }
    // True when the designation holds nothing but blanks.
    bool IsEmpty() const override;
    // Empties errors; unless marked for deletion, a designation of blanks only is an error.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<tRolle> Clone() const { return CloneAs<tRolle>(); }

private:
    QString fBezeichnung;
};
