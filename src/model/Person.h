#pragma once
// TPerson: the common base of pupils, teachers and guardians: the name and birth data every kind of person shares.
// A person owns its addresses, its contacts, one picture and the lists of its memberships in conferences and the
// school board, for its whole life; confession and nationality are references into the application data's
// catalogues, held as identifiers.
#include "base/DateTime.h"
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

class TAdressenListe;
class TBild;
class TKonfession;
class TKontakteListe;
class TLandIso;
class TPersonFachkonferenzteilnahmeRefListe;
class TPersonGesamtkonferenzteilnahmeRefListe;
class TPersonKlassenkonferenzteilnahmeRefListe;
class TPersonSchulvorstandteilnahmeRefListe;

class TPerson : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TPersonGesamtkonferenzteilnahmeRefListe* GesamtkonferenzteilnahmeReferenzen READ
                   GesamtkonferenzteilnahmeReferenzen)
    Q_PROPERTY(
        TPersonSchulvorstandteilnahmeRefListe* SchulvorstandteilnahmeReferenzen READ SchulvorstandteilnahmeReferenzen)
    Q_PROPERTY(
        TPersonFachkonferenzteilnahmeRefListe* FachkonferenzteilnahmeReferenzen READ FachkonferenzteilnahmeReferenzen)
    Q_PROPERTY(TPersonKlassenkonferenzteilnahmeRefListe* KlassenkonferenzteilnahmeReferenzen READ
                   KlassenkonferenzteilnahmeReferenzen)
    Q_PROPERTY(TAdressenListe* Adressen READ Adressen)
    Q_PROPERTY(TBild* Bild READ Bild)
    Q_PROPERTY(TDateTime Geburtsdatum READ Geburtsdatum WRITE SetGeburtsdatum)
    Q_PROPERTY(int Geschlecht READ Geschlecht WRITE SetGeschlecht)
    Q_PROPERTY(TKontakteListe* Kontakte READ Kontakte)
    Q_PROPERTY(QString Rufname READ Rufname WRITE SetRufname)
    Q_PROPERTY(QString Nachname READ Nachname WRITE SetNachname)
    Q_PROPERTY(QString Vornamen READ Vornamen WRITE SetVornamen)
    Q_PROPERTY(QString Namenszusatz READ Namenszusatz WRITE SetNamenszusatz)
    Q_PROPERTY(QString AkadTitel READ AkadTitel WRITE SetAkadTitel)
    Q_PROPERTY(QString AdelsTitel READ AdelsTitel WRITE SetAdelsTitel)
    Q_PROPERTY(QString IdentNummer READ IdentNummer WRITE SetIdentNummer)
    Q_PROPERTY(QString Geburtsort READ Geburtsort WRITE SetGeburtsort)
    Q_PROPERTY(TLandIso* Staatsangehoerigkeit READ Staatsangehoerigkeit WRITE SetStaatsangehoerigkeit STORED false)
    Q_PROPERTY(TKonfession* Konfession READ Konfession WRITE SetKonfession STORED false)
    Q_PROPERTY(int Alter READ Alter)
    Q_MOC_INCLUDE("model/AdressenListe.h")
    Q_MOC_INCLUDE("model/Bild.h")
    Q_MOC_INCLUDE("model/Konfession.h")
    Q_MOC_INCLUDE("model/KontakteListe.h")
    Q_MOC_INCLUDE("model/LandIso.h")
    Q_MOC_INCLUDE("model/PersonFachkonferenzteilnahmeRefListe.h")
    Q_MOC_INCLUDE("model/PersonGesamtkonferenzteilnahmeRefListe.h")
    Q_MOC_INCLUDE("model/PersonKlassenkonferenzteilnahmeRefListe.h")
    Q_MOC_INCLUDE("model/PersonSchulvorstandteilnahmeRefListe.h")

public:
    // The owned lists (each owning its items) and the picture; birth date 0, gUnbestimmt, empty texts, no
    // confession and no nationality.
    Q_INVOKABLE TPerson();
    ~TPerson() override;

    TPersonGesamtkonferenzteilnahmeRefListe* GesamtkonferenzteilnahmeReferenzen() const;
    TPersonSchulvorstandteilnahmeRefListe* SchulvorstandteilnahmeReferenzen() const;
    TPersonFachkonferenzteilnahmeRefListe* FachkonferenzteilnahmeReferenzen() const;
    TPersonKlassenkonferenzteilnahmeRefListe* KlassenkonferenzteilnahmeReferenzen() const;
    TAdressenListe* Adressen() const;
    TKontakteListe* Kontakte() const;
    TBild* Bild() const;
    // Puts the picture in place of the held one, which is freed; the person becomes its owner. Marks dirty.
    void SetBild(std::unique_ptr<TBild> value);

    // 0 is the empty date.
    TDateTime Geburtsdatum() const { return FGeburtsdatum; }
    void SetGeburtsdatum(TDateTime value);
    TGeschlecht Geschlecht() const { return FGeschlecht; }
    // ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für ein Geschlecht." outside 0 to 2; the
    // value is not stored then.
    void SetGeschlecht(int value);
    QString Rufname() const { return fRufname; }
    void SetRufname(const QString& value);
    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value);
    QString Vornamen() const { return FVornamen; }
    void SetVornamen(const QString& value);
    QString Namenszusatz() const { return FNamenszusatz; }
    void SetNamenszusatz(const QString& value);
    QString AkadTitel() const { return FAkadTitel; }
    void SetAkadTitel(const QString& value);
    QString AdelsTitel() const { return FAdelsTitel; }
    void SetAdelsTitel(const QString& value);
    // The pupil ident number; empty for persons without one.
    QString IdentNummer() const { return FIdentNummer; }
    void SetIdentNummer(const QString& value);
    QString Geburtsort() const { return FGeburtsort; }
    void SetGeburtsort(const QString& value);

    // The catalogue entries with the stored identifiers; nullptr when there is none or the lookup fails. The
    // setters store the entry's identifier (null for nullptr).
    TLandIso* Staatsangehoerigkeit() const;
    void SetStaatsangehoerigkeit(TLandIso* value);
    TKonfession* Konfession() const;
    void SetKonfession(TKonfession* value);
    const TOID& StaatsangehoerigkeitID() const { return FStaatsangehoerigkeitID; }
    const TOID& KonfessionId() const { return FKonfessionId; }
    // Read visitors: the stored identifiers as they are.
    void SetStaatsangehoerigkeitID(const TOID& value);
    void SetKonfessionId(const TOID& value);

    // Whole periods of 365.25 days from the birth date to now; 0 for the empty date and for one in the future.
    int Alter() const;
    int Alter(TDateTime jetzt) const;

    // "Nachname, Rufname, Namenszusatz, AdelsTitel, AkadTitel", empty fields left out.
    QString Caption() const override;
    // Empties errors; a person marked for deletion is valid. Otherwise surname, first name and sex are required,
    // and every contact and address that is not deleted is checked, its errors added with "Kontakte, " or
    // "Adressen, " in front of their property.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TPerson> Clone() const { return CloneAs<TPerson>(); }

    // The person that holds the list the item is in (an address, a contact); nullptr when there is none.
    static TPerson* OfListItem(const TtiObject& item);

protected:
    // The default sex of a new person of a subclass (a guardian is female), without dirty marking.
    void InitGeschlecht(TGeschlecht value) { FGeschlecht = value; }
    // A default nationality of a new person of a subclass: the identifier only, without dirty marking.
    void InitStaatsangehoerigkeitID(const TOID& value) { FStaatsangehoerigkeitID = value; }
    // A provisional ident number of a new person of a subclass, without dirty marking.
    void InitIdentNummer(const QString& value) { FIdentNummer = value; }
    // The addresses, contacts and picture from the source's, confession and nationality through the setters from
    // what the source's getters give (an identifier without entry is not copied), then the four reference lists.
    void AssignClassProps(const TtiObject& source) override;

private:
    TtiLazyChild<TPersonGesamtkonferenzteilnahmeRefListe> FGesamtkonferenzteilnahmeReferenzen;
    TtiLazyChild<TPersonSchulvorstandteilnahmeRefListe> FSchulvorstandteilnahmeReferenzen;
    TtiLazyChild<TPersonFachkonferenzteilnahmeRefListe> FFachkonferenzteilnahmeReferenzen;
    TtiLazyChild<TPersonKlassenkonferenzteilnahmeRefListe> FKlassenkonferenzteilnahmeReferenzen;
    TtiLazyChild<TAdressenListe> FAdressen;
    TtiLazyChild<TBild> FBild;
    TDateTime FGeburtsdatum;
    TGeschlecht FGeschlecht = gUnbestimmt;
    TtiLazyChild<TKontakteListe> FKontakte;
    QString fRufname;
    QString FNachname;
    QString FVornamen;
    QString FNamenszusatz;
    QString FAkadTitel;
    QString FAdelsTitel;
    QString FIdentNummer;
    QString FGeburtsort;
    TOID FStaatsangehoerigkeitID;
    TOID FKonfessionId;
};
