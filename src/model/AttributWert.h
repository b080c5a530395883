#pragma once
// TAttributWert: a pupil's value of one attribute type, as text. The type is held as its identifier and looked up
// in the school's type list on each read. A value the pupil list reads for a type without a stored row carries
// the type's default, has a null identifier and stays clean; setting its value makes it a new object that the
// next save inserts.
#include "model/BaseObject.h"

class TAttributTyp;
class TSchueler;
Q_MOC_INCLUDE("model/AttributTyp.h")

class TAttributWert : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TAttributTyp* Typ READ Typ WRITE SetTyp STORED false)
    Q_PROPERTY(QString Wert READ Wert WRITE SetWert)

public:
    // Null type identifier, empty value.
    Q_INVOKABLE TAttributWert();
    ~TAttributWert() override;

    // The school's type with the stored identifier; nullptr when it is not in the school's list.
    TAttributTyp* Typ() const;
    // The type's identifier (null for nullptr); marks dirty.
    void SetTyp(TAttributTyp* value);
    const TOID& TypId() const { return FTypId; }
    // The readers' way in: stores the identifier without marking dirty.
    void SetTypId(const TOID& value) { FTypId = value; }

    QString Wert() const { return FWert; }
    // A clean value without identifier (one read without a stored row) becomes a new object first, except while
    // a copy runs; then marks dirty.
    void SetWert(const QString& value);

    // The owning pupil: the parent object when that is a pupil, else nullptr.
    TSchueler* Schueler() const;

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    TOID FTypId;
    QString FWert;
};
