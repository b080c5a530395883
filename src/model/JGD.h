#pragma once
// TJGD: the light year record of the pupil-function lists of a group and of a branch; only its function columns
// are ever written back. Its pupil copy carries identifier, surname and first name only. In a branch's list its
// parent is the branch, so it keeps its group's name itself.
#include "model/AktiveJahrgangsdaten.h"

class TJGD : public TAktiveJahrgangsdaten {
    Q_OBJECT

public:
    Q_INVOKABLE TJGD();
    ~TJGD() override;

    // The stored group name; setting it marks nothing dirty.
    QString GetGruppenbezeichnung() const override { return fGruppenBezeichnung; }
    void SetGruppenbezeichnung(const QString& value) { fGruppenBezeichnung = value; }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    QString fGruppenBezeichnung;
};
