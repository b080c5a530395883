#pragma once
// TJGDSonderpaed: one kind of special needs assigned to a year record (its parent). Entries are only inserted and
// deleted, never updated; the year record's list adds and removes them (TJGDSonderpaedListe).
#include "model/BaseObject.h"

class TSonderpaed;
Q_MOC_INCLUDE("model/Sonderpaed.h")

class TJGDSonderpaed : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TSonderpaed* Sonderpaed READ Sonderpaed WRITE SetSonderpaed STORED false)

public:
    // Null kind identifier.
    Q_INVOKABLE TJGDSonderpaed();
    ~TJGDSonderpaed() override;

    // The kind from the application data's special-needs list; nullptr when it is not there or the lookup fails.
    TSonderpaed* Sonderpaed() const;
    // The kind's identifier (null for nullptr); marks dirty.
    void SetSonderpaed(TSonderpaed* value);
    const TOID& SonderpaedID() const { return FSonderpaedID; }

    // The kind's caption; empty when the kind is not found.
    QString Caption() const override;

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    TOID FSonderpaedID;
};
