#pragma once
// TKontakt: one contact entry of a person (telephone number, e-mail address, bank data or fax number). The kind is
// the class: each subclass answers GetArt with its constant and adds nothing else; contacts read from the database
// are created as the subclass of their stored kind (CreateKontakt).
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

class TPerson;

class TKontakt : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Adresse READ Adresse WRITE SetAdresse)
    Q_PROPERTY(bool NurIntern READ NurIntern WRITE SetNurIntern)
    Q_PROPERTY(int Berichtsstufe READ Berichtsstufe WRITE SetBerichtsstufe)
    Q_PROPERTY(bool Hauptkontakt READ Hauptkontakt WRITE SetHauptkontakt)

public:
    // Empty text, report level 0, both flags false.
    TKontakt();
    ~TKontakt() override;

    QString Adresse() const { return FAdresse; }
    void SetAdresse(const QString& value);
    // Internal only: reports and exports leave the contact out.
    bool NurIntern() const { return fNurIntern; }
    void SetNurIntern(bool value);
    // 0 to 9; the report view takes the contacts of level 0. Any other value raises "Die Berichtsstufe muss
    // zwischen 0 und 9 liegen." and is not stored.
    int Berichtsstufe() const { return fBerichtsstufe; }
    void SetBerichtsstufe(int value);
    // The main contact of its kind.
    bool Hauptkontakt() const { return fHauptkontakt; }
    void SetHauptkontakt(bool value);

    TKontaktArt Art() const { return GetArt(); }
    virtual TKontaktArt GetArt() const = 0;
    // The person that owns the contact list; nullptr outside one.
    TPerson* Person() const;

    // The text, trimmed, is empty.
    bool IsEmpty() const override;
    // Empties errors; unless marked for deletion, a blank text is an error on "Adresse".
    bool IsValid(TtiObjectErrors& errors) const override;

    // Bank contacts only (any other kind gives ""): ECantConvertIsIBAN ("<text> ist bereits korrekte IBAN") when
    // the text already is a valid IBAN; otherwise the IBAN of the bank code and account number the bank-code
    // service recognises in the text, "" when it recognises none.
    QString BankToIBAN() const;
    // Bank contacts only: the IBAN of the given bank code and account number, through the bank-code service.
    QString BankToIBAN(const QString& cBLZ, const QString& cKto) const;

private:
    QString FAdresse;
    bool fNurIntern = false;
    int fBerichtsstufe = 0;
    bool fHauptkontakt = false;
};

class TTelefonKontakt : public TKontakt {
    Q_OBJECT

public:
    Q_INVOKABLE TTelefonKontakt() = default;
    TKontaktArt GetArt() const override { return kaTelefon; }
};

class TEMailKontakt : public TKontakt {
    Q_OBJECT

public:
    Q_INVOKABLE TEMailKontakt() = default;
    TKontaktArt GetArt() const override { return kaEMail; }
};

class TBankKontakt : public TKontakt {
    Q_OBJECT

public:
    Q_INVOKABLE TBankKontakt() = default;
    TKontaktArt GetArt() const override { return kaBank; }
};

class TFaxKontakt : public TKontakt {
    Q_OBJECT

public:
    Q_INVOKABLE TFaxKontakt() = default;
    TKontaktArt GetArt() const override { return kaFax; }
};

// A new contact of the class of the stored kind (0 telephone, 1 e-mail, 2 bank, 3 fax); any other kind raises
// "Unbekannte Kontaktart %d für Kontakt %s" with the kind and the contact's text.
std::unique_ptr<TKontakt> CreateKontakt(int art, const QString& adresse);
