#pragma once
// TIBAN computes and checks IBAN check digits (ISO 13616, modulo 97) from a country code, a bank code and an
// account number. It raises nothing: unknown countries and characters that have no digit value only set ErrorCode.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The layout of one country's IBAN. Positions are 1-based; nStartBLZ is always 5, nStartKTO is 5 + nLenBLZ.
struct TIBANMetrics {
    qint16 nLenIBAN = 0;
    qint16 nStartBLZ = 0;
    qint16 nLenBLZ = 0;
    qint16 nStartKTO = 0;
    qint16 nLenKTO = 0;
    qint16 nStartChk = 0; // national check digits, 0 when the country has none
    qint16 nLenChk = 0;
    // Edit mask in the Windows world's notation (">" upper case, "l" letter, "9" digit, "a" letter or digit,
    // then ";0;_"): kept as the table has it, InputMask() gives the QLineEdit form.
    QString nMask;
    qint32 nErrorCode = 0; // 0, or TIBAN::ErrUnknownCountry

    // The mask for QLineEdit::setInputMask: every position optional as in the original notation, "_" as blank.
    QString InputMask() const;
};

class TIBAN {
public:
    static constexpr int ErrCountryTooShort = -100;
    static constexpr int ErrUnknownCountry = -190;
    // A bank code or account number holding a character that is neither a digit nor a capital letter.
    static constexpr int ErrInvalidCharacter = -120;

    TIBAN() = default;

    // The metrics of a country code (two capital letters); an unknown one gives nErrorCode -190, the rest zero.
    static TIBANMetrics MetricsFor(const QString& country);
    // ISO 13616: 5 to 34 characters, exactly the country's length where it is known (CountryLength), digits and
    // capital letters only, the rearranged number modulo 97 is 1.
    static bool checkIban(const QString& iban);
    // The registered IBAN length of a country code; 0 for a country this program does not know.
    static int CountryLength(const QString& country);
    // Modulo 97 of a digit string in which a capital letter counts as its two digits (A = 10 ... Z = 35);
    // -1 when the text holds any other character.
    static int Mod97(const QString& text);

    const QString& BankAccount() const { return FBankAccount; }
    void SetBankAccount(const QString& value) { FBankAccount = value; }
    const QString& Konto() const { return FBankAccount; }
    void SetKonto(const QString& value) { FBankAccount = value; }

    const QString& BankCode() const { return FBankCode; }
    void SetBankCode(const QString& value) { FBankCode = value; }
    const QString& BLZ() const { return FBankCode; }
    void SetBLZ(const QString& value) { FBankCode = value; }

    const QString& Country() const { return FCountry; }
    // Takes the first two characters, upper-cased and trimmed, and loads their metrics; fewer than two
    // characters set ErrorCode -100 and leave the metrics empty.
    void SetCountry(const QString& value);
    const QString& Land() const { return FCountry; }
    void SetLand(const QString& value) { SetCountry(value); }

    const TIBANMetrics& Metrics() const { return FMetrics; }
    int ErrorCode() const { return FErrorCode; }

    // Country + check digits + bank code (unchanged) + account number left-padded with "0" to the country's
    // account length. Empty, with ErrorCode set, when the country is not usable or a character has no value.
    QString IBAN();

private:
    QString FBankAccount;
    QString FBankCode;
    QString FCountry;
    TIBANMetrics FMetrics;
    int FErrorCode = 0;
};
