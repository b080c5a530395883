#pragma once
// TVerkoIBAN: the process-wide bank-code service. It loads the central bank's bank-code file once (fixed-width
// lines: characters 1-8 the bank code, 140-150 the BIC), recognises bank code and account number in free text,
// and builds and checks German IBANs. The bank-data dialog and the contact's BankToIBAN share its state: bank code,
// account number, IBAN and the two lists hold the results of the last operation.
#include "base/Exception.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// A conversion that failed; the message is one of the recognition texts or "IBAN %s ungültig".
class EIBANError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// The bank-code file is missing: "Datei mit den Bankleitzahlen nicht gefunden: "<path>"".
class EBLZFileNotFound : public Exception {
public:
    using Exception::Exception;
};

// The bank-code file is there but holds no bank-code records (empty, another encoding, other data): it names the
// file and its first bad line. A kind of EBLZFileNotFound, because every caller goes on as without the file.
class EBLZFileUngueltig : public EBLZFileNotFound {
public:
    using EBLZFileNotFound::EBLZFileNotFound;
};

// Raised by the contact when its text already is a valid IBAN.
class ECantConvertIsIBAN : public Exception {
public:
    using Exception::Exception;
};

enum TBankSearchArt { bsaBLZ, bsaBIC };

class TVerkoIBAN {
public:
    static constexpr const char* DefaultBLZFileName = "BLZ_20150309.txt";

    // `blzFileSwitch` is the file the main program's switch "/blz <file>" names (empty without it); it is used
    // when it exists as named or relative to one of `programFolders`. Otherwise the default file there is used.
    // Raises EBLZFileNotFound when the file does not exist, EBLZFileUngueltig when it is empty or a line is not a
    // record of 168 characters beginning with an eight-digit bank code.
    explicit TVerkoIBAN(const QString& blzFileSwitch = {}, const QStringList& programFolders = ProgramDataFolders());

    // Where program data lies: next to the executable, then the installed share/verko folder.
    static QStringList ProgramDataFolders();
    // The switch "/blz" for the shared service. The service held so far is dropped, so that the next
    // VerkoIBAN() reads the file the switch now names (and a test case starts from a fresh service).
    static void SetBLZFileSwitch(const QString& fileName);
    // The bank-code file the shared service reads or would read, without loading it: the dialog names it even
    // when it is missing.
    static QString SharedBLZFile();
    // The file named by the first "/blz" (any letter case) of a command line without the program itself: the
    // argument after it; empty when there is no such switch or nothing follows it.
    static QString BLZFileSwitchFromArguments(const QStringList& arguments);

    // The bank-code file in use; found anew whenever the held path no longer names an existing file.
    QString BLZFile();
    // The lines of the file as loaded at creation.
    const QStringList& Lines() const { return FLines; }

    const QString& BLZ() const { return FBLZ; }
    void SetBLZ(const QString& value);
    const QString& Kontonummer() const { return FKontonummer; }
    void SetKontonummer(const QString& value);

    // Computed from bank code and account number when neither is empty and no IBAN was set or computed since
    // their last change; otherwise the stored one.
    QString IBAN();
    // Raises EIBANError "IBAN %s ungültig" for a non-empty text that is no valid IBAN; an empty text clears it.
    void SetIBAN(const QString& value);
    // Characters 140 to 150 of the first line of the bank list, as stored (right-padded); empty without banks.
    QString BIC() const;

    const QStringList& NummernListe() const { return FNummernListe; }
    const QStringList& BankenListe() const { return FBankenListe; }

    // The German IBAN of a bank code and account number; the service's state stays as it is. A German IBAN has
    // room for an eight-digit bank code and an account number of at most ten digits: anything else raises
    // EIBANError, rather than giving a text of the wrong length.
    static QString BankToIBAN(const QString& blz, const QString& konto);
    // Without split: the whole text is an IBAN (of its country's length where that is known). With split: one of
    // the comma-separated parts of the text, trimmed and with blanks removed, is (so an IBAN written in groups of
    // four counts).
    static bool CheckIBAN(const QString& text, bool split);
    // Recognises bank code and account number in a free text (with split) or the text's digits as one bank
    // code (without); false for an empty text, otherwise true or EIBANError.
    bool Autoscan(const QString& text, bool split);
    // Appends every line whose bank code (or BIC) equals the search value, or, without a search value, those
    // of each number of `numbers`; the one number that matches no line becomes the account number. The bank
    // code of the first match becomes BLZ. Raises EIBANError when the recognition is ambiguous or finds nothing.
    // Returns the number of lines in `bankList`, which it never empties.
    int FillBankenListe(QStringList& bankList, const QStringList& numbers, const QString& searchValue,
                        TBankSearchArt kind);
    // Appends the digit runs of the text to `list` (NummernListe when null) and returns the list's count. Blanks
    // inside a run are skipped (bank codes are often written "370 400 44"); any other character, the separator
    // too, ends it. Runs are kept as digit strings of any length, so ten-digit account numbers are found.
    int ConvertStrToNumbers(const QString& text, QChar separator = QLatin1Char(','), QStringList* list = nullptr);
    static QString NurZiffern(const QString& text);

private:
    // The file the switch names (as named, or relative to one of the folders), else the default file in the
    // first folder that has it, else the default file's path in the first folder.
    static QString FindBLZFile(const QString& blzFileSwitch, const QStringList& programFolders);
    QStringList MatchingLines(const QString& value, TBankSearchArt kind) const;

    QString FBLZFileSwitch;
    QStringList FProgramFolders;
    QString FBLZFile;
    QStringList FLines;
    QStringList FNummernListe;
    QStringList FBankenListe;
    QString FKontonummer;
    QString FBLZ;
    QString FIBAN;
    bool FIBANGesetzt = false; // IBAN set or computed since the last change of bank code or account number
};

// The shared service, created on first use. A failed creation (missing file) stores nothing, so the next call
// tries again. UI thread only.
TVerkoIBAN& VerkoIBAN();
