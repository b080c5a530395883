#pragma once
// TtiVisitorUpdate: the save family. On each accepted object: PrepareStatement, FillParams, ExecSQL (logged with
// its parameters), CheckRowsAffected with the rows affected when the query reports them, then CleanUp. Object
// states change only in Final, after the group run committed: a save visitor that changes the state of its object
// on the way raises EtiOPFProgrammerException, because a rolled-back run would leave that object looking saved and
// a retry would never write it.
#include "opf/ObjectVisitor.h"

class TtiVisitorUpdate : public TtiObjectVisitor {
public:
    void Execute(TtiObject* visited) final;

protected:
    // Default nothing; the guarded update raises when not exactly one row changed.
    virtual void CheckRowsAffected(qint64 rowsAffected);
};
