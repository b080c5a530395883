#pragma once
// TSchulformVorgaben: the school's preset for one school form it runs: the full textbook-loan fee of each grade
// level 1 to 13 and whether deputies sit in the school parents' and pupils' councils. The school owns its presets;
// un-choosing a form marks its stored preset deleted (the row is marked, not removed).
#include "model/BaseObject.h"

class TSchulform;

class TSchulformVorgaben : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(double LAS1 READ LAS1 WRITE SetLAS1)
    Q_PROPERTY(double LAS2 READ LAS2 WRITE SetLAS2)
    Q_PROPERTY(double LAS3 READ LAS3 WRITE SetLAS3)
    Q_PROPERTY(double LAS4 READ LAS4 WRITE SetLAS4)
    Q_PROPERTY(double LAS5 READ LAS5 WRITE SetLAS5)
    Q_PROPERTY(double LAS6 READ LAS6 WRITE SetLAS6)
    Q_PROPERTY(double LAS7 READ LAS7 WRITE SetLAS7)
    Q_PROPERTY(double LAS8 READ LAS8 WRITE SetLAS8)
    Q_PROPERTY(double LAS9 READ LAS9 WRITE SetLAS9)
    Q_PROPERTY(double LAS10 READ LAS10 WRITE SetLAS10)
    Q_PROPERTY(double LAS11 READ LAS11 WRITE SetLAS11)
    Q_PROPERTY(double LAS12 READ LAS12 WRITE SetLAS12)
    Q_PROPERTY(double LAS13 READ LAS13 WRITE SetLAS13)
    Q_PROPERTY(bool StellVInSchulElternRat READ StellVInSchulElternRat WRITE SetStellVInSchulElternRat)
    Q_PROPERTY(bool StellVInSchuelerRat READ StellVInSchuelerRat WRITE SetStellVInSchuelerRat)

public:
    Q_INVOKABLE TSchulformVorgaben();
    ~TSchulformVorgaben() override;

    // The school form by identifier (null at first); the form itself comes from the application data's list,
    // which is read when it has not been read yet. nullptr when it is not there.
    const TOID& SchulformId() const { return FSchulformId; }
    // The readers' way in: stores the identifier without marking the preset dirty.
    void SetSchulformId(const TOID& value);
    TSchulform* Schulform() const;
    // Stores the form's identifier (null for nullptr) and marks the preset dirty.
    void SetSchulform(TSchulform* value);
    // The short name of the school form; empty when the form is not found.
    QString Bezeichnung() const;

    // The full fee of grade level 1 to 13; any other level reads 0, and setting it changes nothing.
    double GetLehrmittelausleiheSatz(int jahrgangsstufe) const;
    void SetLehrmittelausleiheSatz(int jahrgangsstufe, double value);
    double LAS1() const { return GetLehrmittelausleiheSatz(1); }
    void SetLAS1(double value) { SetLehrmittelausleiheSatz(1, value); }
    double LAS2() const { return GetLehrmittelausleiheSatz(2); }
    void SetLAS2(double value) { SetLehrmittelausleiheSatz(2, value); }
    double LAS3() const { return GetLehrmittelausleiheSatz(3); }
    void SetLAS3(double value) { SetLehrmittelausleiheSatz(3, value); }
    double LAS4() const { return GetLehrmittelausleiheSatz(4); }
    void SetLAS4(double value) { SetLehrmittelausleiheSatz(4, value); }
    double LAS5() const { return GetLehrmittelausleiheSatz(5); }
    void SetLAS5(double value) { SetLehrmittelausleiheSatz(5, value); }
    double LAS6() const { return GetLehrmittelausleiheSatz(6); }
    void SetLAS6(double value) { SetLehrmittelausleiheSatz(6, value); }
    double LAS7() const { return GetLehrmittelausleiheSatz(7); }
    void SetLAS7(double value) { SetLehrmittelausleiheSatz(7, value); }
    double LAS8() const { return GetLehrmittelausleiheSatz(8); }
    void SetLAS8(double value) { SetLehrmittelausleiheSatz(8, value); }
    double LAS9() const { return GetLehrmittelausleiheSatz(9); }
    void SetLAS9(double value) { SetLehrmittelausleiheSatz(9, value); }
    double LAS10() const { return GetLehrmittelausleiheSatz(10); }
    void SetLAS10(double value) { SetLehrmittelausleiheSatz(10, value); }
    double LAS11() const { return GetLehrmittelausleiheSatz(11); }
    void SetLAS11(double value) { SetLehrmittelausleiheSatz(11, value); }
    double LAS12() const { return GetLehrmittelausleiheSatz(12); }
    void SetLAS12(double value) { SetLehrmittelausleiheSatz(12, value); }
    double LAS13() const { return GetLehrmittelausleiheSatz(13); }
    void SetLAS13(double value) { SetLehrmittelausleiheSatz(13, value); }

    bool StellVInSchulElternRat() const { return FStellVInSchulElternRat; }
    void SetStellVInSchulElternRat(bool value);
    bool StellVInSchuelerRat() const { return FStellVInSchuelerRat; }
    void SetStellVInSchuelerRat(bool value);

    QString Caption() const override { return Bezeichnung(); }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    TOID FSchulformId;
    double FLehrmittelausleiheSatz[13] = {};
    bool FStellVInSchulElternRat = false;
    bool FStellVInSchuelerRat = false;
};
