#pragma once
// TKennzahlBezeichnung: an entry of a code catalogue (countries, denominations, languages, official titles, kinds
// of school-leaving qualification, teaching qualifications, origins). The code is the entry's key in the state's
// key catalogue; entries taken from that catalogue are relevant for the statistics (StatRel).
#include "model/Bezeichnung.h"

class TKennzahlBezeichnung : public TBezeichnung {
    Q_OBJECT
    Q_PROPERTY(QString Kennzahl READ Kennzahl WRITE SetKennzahl)
    Q_PROPERTY(bool StatRel READ StatRel WRITE SetStatRel)

public:
    Q_INVOKABLE TKennzahlBezeichnung();
    ~TKennzahlBezeichnung() override;

    QString Kennzahl() const { return FKennzahl; }
    void SetKennzahl(const QString& value);
    bool StatRel() const { return FStatRel; }
    void SetStatRel(bool value);

    // True when both the designation and the code hold nothing but blanks.
    bool IsEmpty() const override;
    // Replaces the designation rule (a code entry without designation is valid) and does not empty errors: a code
    // that another entry of the owning list has too (blanks and ASCII case ignored, deleted entries included) is
    // reported once per message; unless marked for deletion, a code of blanks only is an error.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TKennzahlBezeichnung> Clone() const { return CloneAs<TKennzahlBezeichnung>(); }

private:
    QString FKennzahl;
    bool FStatRel = false;
};
