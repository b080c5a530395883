#pragma once
// TLandIso: an ISO country, the nationality of persons and the country of birth of pupils. Each is counted as a
// country of the statistics (Land), which it refers to by identifier and looks up in the application data's
// countries catalogue. Deleting an ISO country marks its row deleted; the entry stays in the list.
#include "model/BaseObject.h"

class TLand;

class TLandIso : public TBaseObject {
    Q_OBJECT
    Q_MOC_INCLUDE("model/Land.h")
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(QString Bezeichnung2 READ Bezeichnung2 WRITE SetBezeichnung2)
    Q_PROPERTY(QString Code READ Code WRITE SetCode)
    // A reference, so that the list editors reach the country by name.
    Q_PROPERTY(TLand* Land READ GetLand WRITE SetLand STORED false)

public:
    // Counted as Germany (the country "000" of the application data's catalogue), or as none when that country
    // is missing; so a new ISO country reads the countries catalogue when it has not been read yet.
    Q_INVOKABLE TLandIso();
    ~TLandIso() override;

    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    QString Bezeichnung2() const { return FBezeichnung2; }
    void SetBezeichnung2(const QString& value);
    QString Code() const { return FCode; }
    void SetCode(const QString& value);
    // A text longer than its column is refused by name.
    bool IsValid(TtiObjectErrors& errors) const override;

    // The country of the catalogue with the stored identifier; nullptr for none or one not in the catalogue. When
    // the catalogue cannot be read, the country of the list's Ungeklaert entry stands in (nothing for that entry
    // itself, and nothing when that fails too).
    TLand* GetLand() const;
    // Stores the country's identifier (null for nullptr) and marks the entry dirty.
    void SetLand(TLand* land);
    const TOID& LandID() const { return FLandID; }

    // "Bezeichnung2/Bezeichnung " (or Bezeichnung), then " - Code", then " [land - Kennzahl]" with a country.
    QString Caption() const override;
    // True when the three texts hold nothing but blanks. An ISO country has no check of its own.
    bool IsEmpty() const override;

    std::unique_ptr<TLandIso> Clone() const { return CloneAs<TLandIso>(); }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    QString FBezeichnung;
    QString FBezeichnung2;
    QString FCode;
    TOID FLandID;
};
