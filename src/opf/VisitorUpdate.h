#pragma once
// TtiVisitorUpdate: the save family. On each accepted object: PrepareStatement, FillParams, ExecSQL (logged with
// its parameters), CheckRowsAffected with the rows affected when the query reports them, then CleanUp. Object
// states change only in Final, after the group run committed: a save visitor that changes the state of its object
// on the way raises EtiOPFProgrammerException, because a rolled-back run would leave that object looking saved and
// a retry would never write it.
//
// A visitor that writes set-based (SetBased) keeps its one-row INSERTs and simple UPDATEs (TtiSetBasedRows) and
// sends them joined, one statement for the rows of its turn, when its turn ends (EndTurn, called by the visitor
// manager after the walk) or when a statement of another text comes: the same rows in the same order, in the
// same transaction. A joined statement the server refuses is followed by the rows' own statements, so the failure
// is that of the first row the server refuses, with that row's object as Visited(). CheckSetRowsAffected checks
// the rows a joined statement changed.
#include "opf/ObjectVisitor.h"
#include "opf/SetBasedRows.h"

// While one lives, every save visitor writes row by row, each row its own statement: the road whose rows a
// set-based write must store alike (the tests compare the two).
class TtiRowByRowScope {
public:
    TtiRowByRowScope();
    ~TtiRowByRowScope();
    TtiRowByRowScope(const TtiRowByRowScope&) = delete;
    TtiRowByRowScope& operator=(const TtiRowByRowScope&) = delete;
    static bool Active();
};

class TtiVisitorUpdate : public TtiObjectVisitor {
public:
    void Execute(TtiObject* visited) final;
    // Sends the rows still kept; nothing for a visitor that writes row by row.
    void EndTurn();

protected:
    // Default nothing; the guarded update raises when not exactly one row changed.
    virtual void CheckRowsAffected(qint64 rowsAffected);
    // Whether the visitor's rows are written set-based; default false.
    virtual bool SetBased() const { return false; }
    // The rows a joined statement of `rows` rows changed (for an UPDATE: the rows its keys matched); default
    // nothing. A set-based visitor whose CheckRowsAffected checks overrides it with the same rule for the set.
    virtual void CheckSetRowsAffected(qint64 rowsAffected, int rows);

private:
    // The kept rows, joined; each row by itself where the joined statement was refused.
    void SendRows();
    void SendRow(const TtiSetBasedRows::TRow& row);

    TtiSetBasedRows FRows;
};
