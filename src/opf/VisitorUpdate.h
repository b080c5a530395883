#pragma once
// TtiVisitorUpdate: the save family. On each accepted object: PrepareStatement, FillParams, ExecSQL (logged with
// its parameters), CheckRowsAffected with the rows affected when the query reports them, then CleanUp. Object
// states change only in Final, after the group run committed.
#include "opf/ObjectVisitor.h"

class TtiVisitorUpdate : public TtiObjectVisitor {
public:
    void Execute(TtiObject* visited) final;

protected:
    // Default nothing; the guarded update raises when not exactly one row changed.
    virtual void CheckRowsAffected(qint64 rowsAffected);
};
