#pragma once
// A small model class for the by-name property tests: one published property of each kind, a read-only one and
// one of no kind the controls accept. The integer and string setters refuse one value each with a German message,
// as model setters do; every accepted write is counted.
#include "base/Currency.h"
#include "base/DateTime.h"
#include "opf/Object.h"

#include <QtCore/QByteArray>

namespace verko::test {

enum TTestFarbe { tfRot, tfGruen, tfBlau };

class TPropertyTestObject : public TtiObject {
    Q_OBJECT
    Q_PROPERTY(int Zahl READ Zahl WRITE SetZahl)
    Q_PROPERTY(TTestFarbe Farbe READ Farbe WRITE SetFarbe)
    Q_PROPERTY(bool Aktiv READ Aktiv WRITE SetAktiv)
    Q_PROPERTY(double Anteil READ Anteil WRITE SetAnteil)
    Q_PROPERTY(TDateTime Datum READ Datum WRITE SetDatum)
    Q_PROPERTY(Currency Betrag READ Betrag WRITE SetBetrag)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(TPropertyTestObject* Partner READ Partner WRITE SetPartner)
    Q_PROPERTY(qint64 Gross READ Gross WRITE SetGross)
    Q_PROPERTY(QByteArray Daten READ Daten WRITE SetDaten)
    Q_PROPERTY(QString NurLesen READ NurLesen)

public:
    static constexpr int kVerboteneZahl = 13;
    static inline const QString kVerbotenerName = QStringLiteral("verboten");
    static inline const QString kZahlFehler = QStringLiteral("Die Zahl 13 ist nicht erlaubt.");
    static inline const QString kNameFehler = QStringLiteral("Dieser Name ist nicht erlaubt.");

    Q_INVOKABLE TPropertyTestObject() = default;
    explicit TPropertyTestObject(const QString& name) : FName(name) {}

    int Zahl() const { return FZahl; }
    void SetZahl(int value);
    TTestFarbe Farbe() const { return FFarbe; }
    void SetFarbe(TTestFarbe value) {
        Count();
        FFarbe = value;
    }
    bool Aktiv() const { return FAktiv; }
    void SetAktiv(bool value) {
        Count();
        FAktiv = value;
    }
    double Anteil() const { return FAnteil; }
    void SetAnteil(double value) {
        Count();
        FAnteil = value;
    }
    TDateTime Datum() const { return FDatum; }
    void SetDatum(TDateTime value) {
        Count();
        FDatum = value;
    }
    Currency Betrag() const { return FBetrag; }
    void SetBetrag(Currency value) {
        Count();
        FBetrag = value;
    }
    QString Name() const { return FName; }
    void SetName(const QString& value);
    TPropertyTestObject* Partner() const { return FPartner; }
    void SetPartner(TPropertyTestObject* value) {
        Count();
        FPartner = value;
    }
    qint64 Gross() const { return FGross; }
    void SetGross(qint64 value) {
        Count();
        FGross = value;
    }
    QByteArray Daten() const { return FDaten; }
    void SetDaten(const QByteArray& value) {
        Count();
        FDaten = value;
    }
    QString NurLesen() const { return QStringLiteral("fest"); }

    QString Caption() const override { return FName; }
    // Accepted writes through a setter since construction (or the last reset).
    int Writes() const { return FWrites; }
    void ResetWrites() { FWrites = 0; }

private:
    void Count() { ++FWrites; }

    int FZahl = 0;
    TTestFarbe FFarbe = tfRot;
    bool FAktiv = false;
    double FAnteil = 0;
    TDateTime FDatum;
    Currency FBetrag;
    QString FName;
    TPropertyTestObject* FPartner = nullptr; // not owned
    qint64 FGross = 0;
    QByteArray FDaten;
    int FWrites = 0;
};

} // namespace verko::test
