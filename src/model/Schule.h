#pragma once
// TSchule: the school, of which the database holds exactly one: its master data, its logo, its head and standard
// textbook-loan kind (both held as identifiers), and three lists that belong to the school as a whole and that it
// owns: the pupil attribute types, the subjects and the presets of the school forms it runs. The application data
// creates it on first use and reads it at once, the lists in the same run.
//
// The logo is held as the bytes of its own file format (JPEG or Windows bitmap), as table `schule` stores it; it
// is not a framework object and is not walked or copied by Assign.
#include "model/BaseObject.h"
#include "model/Bild.h"

#include <QtCore/QByteArray>
#include <memory>

class TAttributTypenListe;
class TFaecherListe;
class TLehrer;
class TLehrmittelausleihe;
class TSchulformVorgabensListe;
Q_MOC_INCLUDE("model/AttributTypenListe.h")
Q_MOC_INCLUDE("model/FaecherListe.h")
Q_MOC_INCLUDE("model/Lehrer.h")
Q_MOC_INCLUDE("model/Lehrmittelausleihe.h")
Q_MOC_INCLUDE("model/SchulformVorgabensListe.h")

class TSchule : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TAttributTypenListe* Attribute READ Attribute)
    Q_PROPERTY(TFaecherListe* Faecher READ Faecher)
    Q_PROPERTY(QString IdentNummer READ IdentNummer WRITE SetIdentNummer)
    Q_PROPERTY(TSchulformVorgabensListe* SchulformVorgaben READ SchulformVorgaben)
    Q_PROPERTY(QString Land READ Land WRITE SetLand)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Ort READ Ort WRITE SetOrt)
    Q_PROPERTY(int PLZ READ PLZ WRITE SetPLZ)
    Q_PROPERTY(QString Adresse READ Adresse WRITE SetAdresse)
    Q_PROPERTY(QString Homepage READ Homepage WRITE SetHomepage)
    Q_PROPERTY(QString Telefon READ Telefon WRITE SetTelefon)
    Q_PROPERTY(QString Fax READ Fax WRITE SetFax)
    Q_PROPERTY(QString Email READ Email WRITE SetEmail)
    Q_PROPERTY(QString Bank READ Bank WRITE SetBank)
    Q_PROPERTY(QByteArray Logo READ Logo)
    Q_PROPERTY(int AnzahlStandorte READ AnzahlStandorte WRITE SetAnzahlStandorte)
    Q_PROPERTY(TLehrer* Schulleiter READ GetSchulleiter WRITE SetSchulleiter STORED false)
    Q_PROPERTY(QString Schultraeger READ Schultraeger WRITE SetSchultraeger)
    Q_PROPERTY(TLehrmittelausleihe* StandardLehrmittelausleihe READ GetStandardLehrmittelausleihe WRITE
                   SetStandardLehrmittelausleihe STORED false)

public:
    // State "Ostervalmland", one site, no logo, the three lists empty and owned by the school.
    Q_INVOKABLE TSchule();
    ~TSchule() override;

    TAttributTypenListe* Attribute() const { return FAttribute.get(); }
    TFaecherListe* Faecher() const { return FFaecher.get(); }
    TSchulformVorgabensListe* SchulformVorgaben() const { return FSchulformVorgaben.get(); }
    // The selected foreign-language subjects of the subject list (deleted ones included), a list that does not own
    // them. Built once per school object, on the first call after the subjects were read; asked before, it stays
    // empty for the life of the object.
    TFaecherListe* GetFremdsprachenFaecher() const;

    QString IdentNummer() const { return FIdentNummer; }
    void SetIdentNummer(const QString& value);
    QString Land() const { return FLand; }
    void SetLand(const QString& value);
    QString Name() const { return FName; }
    void SetName(const QString& value);
    QString Ort() const { return FOrt; }
    void SetOrt(const QString& value);
    int PLZ() const { return FPLZ; }
    void SetPLZ(int value);
    // The postcode as it is shown and exported: five digits (see Postleitzahl.h).
    QString PLZText() const;
    QString Adresse() const { return FAdresse; }
    void SetAdresse(const QString& value);
    QString Homepage() const { return FHomepage; }
    void SetHomepage(const QString& value);
    QString Telefon() const { return FTelefon; }
    void SetTelefon(const QString& value);
    QString Fax() const { return FFax; }
    void SetFax(const QString& value);
    QString Email() const { return FEmail; }
    void SetEmail(const QString& value);
    QString Bank() const { return FBank; }
    void SetBank(const QString& value);
    int AnzahlStandorte() const { return FAnzahlStandorte; }
    void SetAnzahlStandorte(int value);
    QString Schultraeger() const { return FSchultraeger; }
    void SetSchultraeger(const QString& value);

    // The logo's bytes (empty without logo) and their kind (btJPG, btBMP; btLeer without logo).
    const QByteArray& Logo() const { return FLogo; }
    TBildTyp LogoTyp() const { return FLogoTyp; }
    bool HatLogo() const { return !FLogo.isEmpty(); }
    // Replaces the logo (empty bytes remove it) and marks the school dirty.
    void SetLogo(const QByteArray& daten, TBildTyp typ);

    const TOID& SchulleiterID() const { return FSchulleiterID; }
    // The readers' way in: stores the identifier without marking the school dirty.
    void SetSchulleiterID(const TOID& value) { FSchulleiterID = value; }
    // The head from the application's teacher list, which is read (by key) when it is still unread; nullptr for
    // the null identifier, 0, or one that is not there.
    TLehrer* GetSchulleiter() const;
    // Stores the teacher's identifier (null for nullptr) and marks the school dirty.
    void SetSchulleiter(TLehrer* value);
    const TOID& StandardLehrmittelausleiheID() const { return FStandardLehrmittelausleiheID; }
    void SetStandardLehrmittelausleiheID(const TOID& value) { FStandardLehrmittelausleiheID = value; }
    // The kind from the application data's textbook-loan kinds; nullptr for the null identifier, 0, or one that is
    // not there.
    TLehrmittelausleihe* GetStandardLehrmittelausleihe() const;
    // Stores the kind's identifier (null for nullptr) and marks the school dirty.
    void SetStandardLehrmittelausleihe(TLehrmittelausleihe* value);

    // "Schule " followed by the name.
    QString Caption() const override { return QStringLiteral("Schule ") + FName; }
    // Framework checks; unless marked for deletion a name is required ("Name"); then the attribute types' checks.
    // True when errors is empty.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TSchule> Clone() const { return CloneAs<TSchule>(); }

protected:
    // The identifiers and the three lists; not the logo and not the foreign-language subset.
    void AssignClassProps(const TtiObject& source) override;

private:
    std::unique_ptr<TAttributTypenListe> FAttribute;
    std::unique_ptr<TFaecherListe> FFaecher;
    mutable std::unique_ptr<TFaecherListe> FFremdsprachenFaecher;
    QString FIdentNummer;
    std::unique_ptr<TSchulformVorgabensListe> FSchulformVorgaben;
    QString FLand;
    QString FName;
    QString FOrt;
    int FPLZ = 0;
    QString FAdresse;
    QString FHomepage;
    QString FTelefon;
    QString FFax;
    QString FEmail;
    QString FBank;
    QByteArray FLogo;
    TBildTyp FLogoTyp = btLeer;
    int FAnzahlStandorte = 1;
    TOID FSchulleiterID;
    QString FSchultraeger;
    TOID FStandardLehrmittelausleiheID;
};
