#pragma once
// TStandort: a site at which the school teaches; groups refer to one. Sites are kept in the application data's
// site list and edited in a list editor of their own.
#include "model/BaseObject.h"

class TStandort : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(int Nr READ Nr WRITE SetNr)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Adresse READ Adresse WRITE SetAdresse)
    Q_PROPERTY(int PLZ READ PLZ WRITE SetPLZ)
    Q_PROPERTY(QString Ort READ Ort WRITE SetOrt)
    Q_PROPERTY(QString Telefon READ Telefon WRITE SetTelefon)
    Q_PROPERTY(QString Fax READ Fax WRITE SetFax)
    Q_PROPERTY(QString Email READ Email WRITE SetEmail)

public:
    // Number 1, postcode 0, empty texts.
    Q_INVOKABLE TStandort();
    ~TStandort() override;

    int Nr() const { return FNr; }
    void SetNr(int value);
    QString Name() const { return FName; }
    void SetName(const QString& value);
    QString Adresse() const { return FAdresse; }
    void SetAdresse(const QString& value);
    int PLZ() const { return FPLZ; }
    void SetPLZ(int value);
    // The postcode as it is shown and exported: five digits (see Postleitzahl.h).
    QString PLZText() const;
    QString Ort() const { return FOrt; }
    void SetOrt(const QString& value);
    QString Telefon() const { return FTelefon; }
    void SetTelefon(const QString& value);
    QString Fax() const { return FFax; }
    void SetFax(const QString& value);
    QString Email() const { return FEmail; }
    void SetEmail(const QString& value);

    QString Caption() const override { return FName; }
    // Unless marked for deletion: a name is required ("Name").
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TStandort> Clone() const { return CloneAs<TStandort>(); }

private:
    int FNr = 1;
    QString FName;
    QString FAdresse;
    int FPLZ = 0;
    QString FOrt;
    QString FTelefon;
    QString FFax;
    QString FEmail;
};
