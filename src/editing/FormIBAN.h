#pragma once
// TFormIBAN: the bank-details dialog in which the user turns an old bank account text (account number and bank
// code) into an IBAN by hand. It keeps no bank state of its own: bank code, account number, IBAN and BIC are
// those of the shared IBAN service. The caller sets BankverbindungAlt, runs it modally and on mrOk reads IBAN.
//
// "Übernehmen" is enabled only once "IBAN generieren" produced an IBAN in this dialog, and IBAN is that one: the
// shared service outlives the dialog, and what it holds before is another conversion's result.
#include "shell/ModalDialog.h"

#include <QtCore/QStringList>
#include <memory>

class IUserInteraction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TLabeledCombobox;
class TLabeledElEdit;

class TFormIBAN : public TModalDialog {
    Q_OBJECT

public:
    // `user` (not owned) shows the dialog's own error; null: message boxes on the dialog.
    explicit TFormIBAN(QWidget* owner = nullptr, IUserInteraction* user = nullptr);
    ~TFormIBAN() override;

    QString BankverbindungAlt() const;
    void SetBankverbindungAlt(const QString& value);
    QString BLZ() const;
    void SetBLZ(const QString& value);
    QString Kontonummer() const;
    void SetKontonummer(const QString& value);
    // The IBAN generated in this dialog; empty until "IBAN generieren" produced one.
    QString IBAN() const { return FErzeugteIBAN; }
    // Writes the service's IBAN (EIBANError "IBAN %s ungültig" for an invalid one).
    void SetIBAN(const QString& value);
    QString BIC() const;

    // The German IBAN of a bank code and account number; the service's state stays as it is.
    static QString BankToIBAN(const QString& blz, const QString& konto);
    static bool CheckIBAN(const QString& text);

    // The bank lines the bank search collected.
    const QStringList& Banken() const { return FBanken; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Autoscan();
    void ToBLZ();
    void ToKontonummer();
    void SearchBanken();
    void IBANGenerate();
    void IBANCheck();
    void ZeigeBanken(const QStringList& banken);
    void AktualisiereMarkierung();
    IUserInteraction& User();

    TLabeledElEdit* edBankverbindung;
    QPushButton* btAutoscan;
    QPushButton* btToBLZ;
    QPushButton* btToKontonummer;
    TLabeledElEdit* edBLZ;
    QPushButton* btSearchBanken;
    TLabeledElEdit* edKontonummer;
    TLabeledCombobox* cbBanken;
    QPushButton* btIBANGenerate;
    TLabeledElEdit* edIBAN;
    TLabeledElEdit* edBIC;
    QLineEdit* edMaskIBAN;
    QPushButton* btIBANCheck;
    QLabel* labIBANCheckResult;
    QPushButton* btCancel;
    QPushButton* btOK;
    QStatusBar* sbMain;

    QStringList FNummern;
    QStringList FBanken;
    QString FErzeugteIBAN;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
};
