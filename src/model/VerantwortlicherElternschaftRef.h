#pragma once
// TVerantwortlicherElternschaftRef: a guardian's view of one of its parent-body memberships (its identifier is the
// membership's), and TVerantwortlicherElternschaftRefListe, the guardian's list of them. Read on demand and never
// written, except that a reference marked deleted deletes its membership's row when its guardian is saved.
#include "model/BaseObject.h"
#include "model/BaseObjectList.h"
#include "model/TypedObjectList.h"

class TVerantwortlicherElternschaftRef : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString SchulgliederungBezeichnung READ SchulgliederungBezeichnung WRITE SetSchulgliederungBezeichnung)
    Q_PROPERTY(QString GruppenBezeichnung READ GruppenBezeichnung WRITE SetGruppenBezeichnung)

public:
    Q_INVOKABLE TVerantwortlicherElternschaftRef() = default;

    // The school form's designation of the membership's branch; empty for a group-level membership.
    QString SchulgliederungBezeichnung() const { return FSchulgliederungBezeichnung; }
    void SetSchulgliederungBezeichnung(const QString& value) { FSchulgliederungBezeichnung = value; }
    QString GruppenBezeichnung() const { return FGruppenBezeichnung; }
    void SetGruppenBezeichnung(const QString& value) { FGruppenBezeichnung = value; }

    // The match test of a search over the object tree: a membership (TElternschaft) with this identifier.
    void FindeElternschaft(const TtiObject* object, bool& found) const;

private:
    QString FSchulgliederungBezeichnung;
    QString FGruppenBezeichnung;
};

class TVerantwortlicherElternschaftRefListe
    : public TTypedObjectList<TVerantwortlicherElternschaftRefListe, TVerantwortlicherElternschaftRef,
                              TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TVerantwortlicherElternschaftRefListe() = default;
};
