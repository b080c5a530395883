#pragma once
// TJSONSchule: the school's master data as the state school register's web service sends them. The answer's tree
// is flattened into "key=value" lines (Items), from which the fields are taken; Abgleich takes the register's
// values over into a school object, which the caller saves or drops.
//
// The flattened value of a string is its text; a number, true, false or null is recorded as its JSON text
// ("plz": 12345 gives "12345"). Only under "success" does a string keep its quotes, so that only a JSON true
// counts as success.
#include "exchange/JSONDocument.h"
#include "model/ModelTypes.h"

#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

class TOptions;
class TSchule;

class TJSONSchule {
public:
    TJSONSchule() = default;

    // The school number that the next query asks for and Abgleich compares.
    const QString& Schulnummer() const { return fJsonSchulnummer; }
    void SetSchulnummer(const QString& value) { fJsonSchulnummer = value; }
    bool Success() const { return fSuccess; }
    TJSONDocument& JSONDocument() { return FJSONDocument; }
    const QStringList& Items() const { return FItems; }

    // The service's address for Schulnummer below the register's server of the options ("[Schule]
    // SchulregisterAdresse", https when it names no scheme); empty when no server is configured.
    QString GetURL(const TOptions& options) const;
    // Flattens the document's tree into Items and takes the fields from them. Without a tree Items keep the last
    // answer's lines. Raises EUnknownJsonValueDescendant for a value of no known kind.
    void LoadJson();
    // Empties Items and every field.
    void ClearAll();
    // Takes every non-empty register value that differs (letter case counts) into the school through its setters,
    // when the school is clean, the options' school number is the one asked for and the answer said success.
    TAbgleichJSONSchule Abgleich(TSchule* cSchule, const TOptions& options) const;

    const QString& Schulname() const { return FSchulname; }
    const QString& Strasse() const { return FStrasse; }
    int PLZ() const { return FPLZ; }
    const QString& Land() const { return FLand; }
    const QString& Ort() const { return FOrt; }
    const QString& Telefon() const { return FTelefon; }
    const QString& Fax() const { return FFax; }
    const QString& EMail() const { return FEMail; }
    const QString& Homepage() const { return FHomepage; }
    const QString& Schultraeger() const { return FSchultraeger; }

private:
    // `order` (may be null) is the value's order in the text.
    void FlattenPair(const QString& key, const QJsonValue& value, const TJsonOrder* order);
    void FlattenObject(const QJsonObject& object, const TJsonOrder* order);
    void FlattenElement(int index, const QJsonValue& value, const TJsonOrder* order);
    void FlattenArray(const QJsonArray& array, const TJsonOrder* order);
    QString Wert(const QString& key) const;
    void Extrahiere();

    QString fJsonSchulnummer;
    bool fSuccess = false;
    bool fValidated = false;
    TJSONDocument FJSONDocument;
    QStringList FItems;
    QString FSchulnummer;
    QString FSchulname;
    QString FStrasse;
    int FPLZ = 0;
    QString FLand;
    QString FOrt;
    QString FTelefon;
    QString FFax;
    QString FEMail;
    QString FHomepage;
    QString FSchultraeger;
};

// The program's reader, created on first use; it lives until the program ends.
TJSONSchule& JSONSchule();
