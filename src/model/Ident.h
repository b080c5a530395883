#pragma once
// TIdent: one row of the ident-number sequence table: the last sequence number issued in a two-digit year. Rows
// are held only while a sequence is moved on; their saves carry no write-right check, as the issue of a number
// carries none.
#include "model/BaseObject.h"

class TIdent : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(int Sequenz READ Sequenz WRITE SetSequenz)
    Q_PROPERTY(int Jahr READ Jahr WRITE SetJahr)

public:
    Q_INVOKABLE TIdent();
    ~TIdent() override;

    int Sequenz() const { return FSequenz; }
    void SetSequenz(int value);
    // Does not mark dirty.
    int Jahr() const { return FJahr; }
    void SetJahr(int value) { FJahr = value; }

    // "IdentTask_Read" and "IdentTask_Write".
    void Read() override;
    void Save() override;

    // Moves the stored sequence of the number's year up to the number's sequence when the number is one of this
    // school ("1000" and the padded school number) and both parts are numbers; a lower or equal number changes
    // nothing. The pupil imports call it for every number they bring.
    static void UpdateSequenceByIdentnummer(const QString& AIdentNummer);

private:
    int FSequenz = 0;
    int FJahr = 0;
};
