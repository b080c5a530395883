#pragma once
// TAdresse: one postal address of a person. The place (postcode and town) is an entry of the application data's
// place list, referred to by identifier.
#include "model/BaseObject.h"

class TOrt;
class TPerson;

class TAdresse : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString OPNV READ OPNV WRITE SetOPNV)
    Q_PROPERTY(int WohnsitzNr READ WohnsitzNr WRITE SetWohnsitzNr)
    Q_PROPERTY(TOrt* Ort READ Ort WRITE SetOrt STORED false)
    Q_PROPERTY(QString Strasse READ Strasse WRITE SetStrasse)
    Q_MOC_INCLUDE("model/Ort.h")

public:
    // A main residence (WohnsitzNr 1) without place, street or transport note.
    Q_INVOKABLE TAdresse();
    ~TAdresse() override;

    // Public-transport note (line, stop).
    QString OPNV() const { return FOPNV; }
    void SetOPNV(const QString& value);
    // 0 further address, 1 main residence, 2 second residence.
    int WohnsitzNr() const { return FWohnsitzNr; }
    void SetWohnsitzNr(int value);
    // The entry of the application data's place list with the stored identifier; nullptr when there is none or the
    // lookup fails. The setter stores the place's identifier (null for nullptr).
    TOrt* Ort() const;
    void SetOrt(TOrt* value);
    const TOID& OrtId() const { return FOrtId; }
    // Read visitors: the stored identifier as it is.
    void SetOrtId(const TOID& value);
    QString Strasse() const { return FStrasse; }
    void SetStrasse(const QString& value);

    bool Hauptwohnsitz() const { return FWohnsitzNr == 1; }
    // True makes it the main residence; false makes a main residence a further address and leaves 0 and 2.
    void SetHauptwohnsitz(bool value);
    bool Zweitwohnsitz() const { return FWohnsitzNr == 2; }
    // The same with the second residence.
    void SetZweitwohnsitz(bool value);

    // The person that owns the address list; nullptr outside one.
    TPerson* Person() const;

    // No street and no transport note (both trimmed), and no place, or the place is the last one entered (the
    // option LetzterWohnort, which the address input offers for new addresses), as far as that option holds an
    // identifier.
    bool IsEmpty() const override;
    // Empties errors; unless marked for deletion, a missing place is an error on "Ort" and a blank street one on
    // "Straße".
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TAdresse> Clone() const { return CloneAs<TAdresse>(); }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    QString FOPNV;
    int FWohnsitzNr = 1;
    TOID FOrtId;
    QString FStrasse;
};
