#pragma once
// TVisOwnedQryDeleteLogical: the guarded logical delete of the tables with a Deleted column. It accepts objects of
// its class in posDelete and runs
//   UPDATE table SET UpdateCount = :NewUpdateCount, Deleted = True WHERE (Id = :Id) AND (UpdateCount = :UpdateCount)
// with the guard of TVisOwnedQryUpdateCheck. A subclass names the table and the class it deletes; the object
// becomes posDeleted after the commit.
#include "persistence/VisOwnedQryUpdateCheck.h"

class TVisOwnedQryDeleteLogical : public TVisOwnedQryUpdateCheck {
protected:
    // The lower-case table name, fixed text of the subclass.
    virtual QString TableName() const = 0;
    void PrepareStatement() override;
};
