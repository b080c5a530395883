#pragma once
// TEinsatzIn: one school form a teacher is deployed in. Its identifier is its teacher's, so all entries of one
// teacher carry the same identifier; teacher and school form together identify an entry (and a row of
// `einsatzin`). Nothing is published: the walk over a teacher never reaches the deployments, which are read and
// saved only through their own list.
#include "model/BaseObject.h"

class TLehrer;
class TSchulform;

class TEinsatzIn : public TBaseObject {
    Q_OBJECT

public:
    Q_INVOKABLE TEinsatzIn();
    ~TEinsatzIn() override;

    const TOID& SchulformID() const { return FSchulformID; }
    // Read visitors: the stored identifier as it is.
    void SetSchulformID(const TOID& value);
    // The school form of the application data's list; nullptr when there is none or the lookup fails. The setter
    // stores the identifier (null for nullptr) and marks dirty.
    TSchulform* Schulform() const;
    void SetSchulform(TSchulform* value);
    // The teacher that holds the list; nullptr outside one.
    TLehrer* Lehrer() const;

    std::unique_ptr<TEinsatzIn> Clone() const { return CloneAs<TEinsatzIn>(); }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    TOID FSchulformID;
};
