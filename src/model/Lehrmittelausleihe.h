#pragma once
// TLehrmittelausleihe: a kind of textbook loan (a share of the full fee, whether books are lent at all), an entry of
// the application data's catalogue. Kinds are deleted logically and stay in the catalogue.
#include "model/BaseObject.h"

class TLehrmittelausleihe : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(double Prozent READ Prozent WRITE SetProzent)
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(bool LeihtAus READ LeihtAus WRITE SetLeihtAus)

public:
    // 100 per cent, lends.
    Q_INVOKABLE TLehrmittelausleihe();
    ~TLehrmittelausleihe() override;

    double Prozent() const { return FProzent; }
    void SetProzent(double value);
    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    bool LeihtAus() const { return FLeihtAus; }
    void SetLeihtAus(bool value);

    QString Caption() const override { return FBezeichnung; }
    // A text longer than its column is refused by name.
    bool IsValid(TtiObjectErrors& errors) const override;
    // Designation blank, 100 per cent, lends.
    bool IsEmpty() const override;

private:
    double FProzent = 100;
    QString FBezeichnung;
    bool FLeihtAus = true;
};
