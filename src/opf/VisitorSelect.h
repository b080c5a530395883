#pragma once
// TtiVisitorSelect: the read family. On each accepted object: PrepareStatement, FillParams, Open (logged with its
// parameters), then for each row while the query is not at its end and ContinueScan holds: BeforeRow,
// MapRowToObject, AfterRow, next row; Close (also when a step failed), then CleanUp.
#include "opf/ObjectVisitor.h"

class TtiVisitorSelect : public TtiObjectVisitor {
public:
    void Execute(TtiObject* visited) final;

protected:
    virtual void BeforeRow();
    // Copies the current row into the model; every read visitor overrides it.
    virtual void MapRowToObject();
    virtual void AfterRow();
    // True: the statement's rows are mapped as the server sends them (TtiQuery::OpenStreamed), for a reader of
    // many rows whose statement has whole numbers and texts only.
    virtual bool StreamsRows() const { return false; }
};
